// Import items: the status shown to the user, the derived flags, messages, child lookup and the deep copy
// made for a conflict export.

#include "ExchangeTestSupport.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Import/OVLImportItemU.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One row of the status table: the first three fields are set on an item, the rest are what its
// getters must answer. Ready and NotNeeded are not opposites: an analogue has both true, and an
// open conflict has both false.
struct TVisualCase {
  TOVLImportObjectStatus Status;
  TOVLImportObjectParams Params;
  TOVLDiffAction DiffAction;
  TOVLImportStatus Visual;
  bool Ready;
  bool NotNeeded;
  bool ConflictOrResolved;
};

// The decision matters in this table only for istExistLocal, where daDelete turns isNotChanged
// into isDeleteLocal and takes the item out of the conflict group. An analogue ignores both
// daDelete and the resolved flag. For the two differing statuses only iopConflictsResolved changes
// the picture: it makes the item ready, yet it still counts as conflict or resolved. iopNeedParent
// alone leaves the conflict open.
TEST(ImportItemTest, VisualStatusFollowsStatusParamsAndDecision) {
  const TVisualCase cases[] = {
      {istExistAnalogue, {}, daNone, isNoNeedImport, true, true, false},
      {istExistAnalogue, iopConflictsResolved, daDelete, isNoNeedImport, true, true, false},
      {istNotExist, {}, daNone, isReadyToImport, true, false, false},
      {istImportComplete, {}, daNone, isImportComplete, false, true, false},
      {istExistLocal, {}, daNone, isNotChanged, false, false, true},
      {istExistLocal, {}, daChecked, isNotChanged, false, false, true},
      {istExistLocal, {}, daDelete, isDeleteLocal, false, false, false},
      {istExistDifferent, {}, daNone, isConflict, false, false, true},
      {istExistDifferent, iopNeedParent, daNone, isConflict, false, false, true},
      {istExistDifferent, iopConflictsResolved, daNone, isConflictResolved, true, false, true},
      {istDependsDifferent, {}, daNone, isConflict, false, false, true},
      {istDependsDifferent, iopConflictsResolved, daNone, isConflictResolved, true, false, true},
  };
  for (const TVisualCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "status " << c.Status << ", params " << c.Params.toInt()
                                      << ", decision " << c.DiffAction);
    // A fresh item per row keeps flags and decisions of the previous row from leaking in.
    TOVLImportItem item;
    item.SetStatus(c.Status);
    item.SetParams(c.Params);
    item.SetDiffAction(c.DiffAction);
    EXPECT_EQ(item.GetVisualStatus(), c.Visual);
    // The image index is the numeric value of the visual status, so reordering TOVLImportStatus
    // also changes which picture an item gets.
    EXPECT_EQ(TOVLImportItem::GetImportImageIndex(item), static_cast<int>(c.Visual));
    EXPECT_EQ(item.GetIsItemReadyToImport(), c.Ready);
    EXPECT_EQ(item.GetNotNeedImport(), c.NotNeeded);
    EXPECT_EQ(item.GetHasConflictOrResolved(), c.ConflictOrResolved);
  }
}

// The default status is istExistAnalogue, so an item nobody has given a status is shown as needing
// no import instead of as new or conflicting.
TEST(ImportItemTest, ANewItemNeedsNoImportUntilVerified) {
  TOVLImportItem item;
  EXPECT_EQ(item.GetStatus(), istExistAnalogue);
  EXPECT_EQ(item.GetVisualStatus(), isNoNeedImport);
  EXPECT_EQ(item.GetDiffAction(), daNone);
  EXPECT_FALSE(item.GetHasErrorMessage());
  EXPECT_EQ(item.GetParams(), TOVLImportObjectParams());
  EXPECT_TRUE(item.GetAttributeDiffActions().isEmpty());
}

// AddMessage drops a text the item already has, so three calls leave two messages. SetMessage
// replaces the whole list, which brings the count down to one.
TEST(ImportItemTest, MessagesAreKeptOnce) {
  TOVLImportItem item;
  item.AddMessage(u"Запись уже существует"_s);
  item.AddMessage(u"Запись уже существует"_s);
  item.AddMessage(u"Другое"_s);
  EXPECT_EQ(item.GetMessages()->GetCount(), 2);
  item.SetMessage(u"Импорт завершен"_s);
  EXPECT_EQ(item.GetMessages()->GetCount(), 1);
  EXPECT_TRUE(item.GetMessages()->Contains(u"Импорт завершен"_s));
}

TEST(ImportItemTest, DecisionNamesReadBackAndNothingElse) {
  for (TOVLDiffAction action : {daNone, daUseOriginal, daUseImported, daMerge, daDelete, daChecked}) {
    // For daNone the preset value equals the expected one, so in that round only the returned true
    // proves that the name was recognised.
    TOVLDiffAction read = daNone;
    ASSERT_TRUE(OVLTryParseDiffAction(OVLDiffActionName(action), read))
        << OVLDiffActionName(action).toStdString();
    EXPECT_EQ(read, action);
  }
  // Preset to a value other than the default so that the last check can tell an untouched output
  // from one reset to daNone. Names are matched with case, hence the refusal of DANONE.
  TOVLDiffAction read = daMerge;
  EXPECT_FALSE(OVLTryParseDiffAction(u"daUnknown"_s, read));
  EXPECT_FALSE(OVLTryParseDiffAction(u"DANONE"_s, read));
  EXPECT_EQ(read, daMerge);
}

// Attribute decisions are keyed by property name: three calls leave two entries, and Name holds
// the later daUseImported. A second entry for the same name would leave two contradicting
// decisions.
TEST(ImportItemTest, ADecisionRecordedAgainReplacesItInPlace) {
  TOVLImportItem item;
  item.SetAttributeDiffAction(u"Name"_s, daUseOriginal);
  item.SetAttributeDiffAction(u"ShortName"_s, daUseImported);
  item.SetAttributeDiffAction(u"Name"_s, daUseImported);
  const TOVLImportItem::TDiffActions expected = {{u"Name"_s, daUseImported}, {u"ShortName"_s, daUseImported}};
  EXPECT_EQ(item.GetAttributeDiffActions(), expected);
}

// These tests create cards and book records, so they need the registered books of the fixture; the
// tests above use bare items without objects.
class ImportItemCardTest : public ExchangeFixture {};

// A child's class is taken from its import object or, when it has none, from its original object.
// Of the three children the device card is filtered out, and the other two come back in the order
// they were added.
TEST_F(ImportItemCardTest, ChildrenByClassComeFromTheFileOrTheDatabaseOnly) {
  TOVLFunctionCard fromFile;
  TOVLFunctionCard fromDatabase;
  TOVLSecondEquipmentCard device;
  TOVLImportItem card;
  card.AddChildItem(std::make_unique<TOVLImportItem>())->SetImportObject(&fromFile);
  card.AddChildItem(std::make_unique<TOVLImportItem>())->SetImportObject(&device);
  card.AddChildItem(std::make_unique<TOVLImportItem>())->SetOriginalObject(&fromDatabase);
  const QList<TOVLImportItem*> functions = card.GetChildItemsByClass(TOVLFunctionCard::ClassInfo());
  ASSERT_EQ(functions.size(), 2);
  EXPECT_EQ(functions[0]->GetImportObject(), &fromFile);
  EXPECT_EQ(functions[1]->GetOriginalObject(), &fromDatabase);
  EXPECT_EQ(card.GetChildItems().size(), 3u);
}

// The cards are copied in depth, but what they refer to is shared: the function card in the copy
// is a new object, while its estimation is the same book record. This lets an export change the
// copies without touching the books.
TEST_F(ImportItemCardTest, ACloneHoldsCopiesOfTheCardsAndLeavesTheOriginalsAlone) {
  auto* estimation = static_cast<TOVLEstimation*>(Book<TOVLEstimations>()->Add());
  estimation->SetShortName(u"П"_s);
  auto* imported = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
  imported->SetDescription(u"из файла"_s);
  auto* function = static_cast<TOVLFunctionCard*>(Book<TOVLFunctionCards>()->Add());
  // The link is set from both sides: the function card knows its event card, and the event card
  // lists it. The copy is later checked through the event card's list.
  function->SetEventCard(imported);
  function->SetEstimation(estimation);
  imported->GetFunctionCards().Add(function);
  auto* stored = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
  stored->SetDescription(u"в базе"_s);

  TOVLImportItem item;
  item.SetImportObject(imported);
  item.SetOriginalObject(stored);
  item.SetStatus(istExistDifferent);
  item.IncludeParam(iopConflictsResolved);
  item.SetAttributeDiffAction(u"Description"_s, daUseImported);
  item.AddMessage(u"Есть различия"_s);
  // The function card is reachable twice, through the event card's list and through this child
  // item. The clone must replace it in both places, or the child would still point at the
  // original.
  TOVLImportItem* child = item.AddChildItem(std::make_unique<TOVLImportItem>());
  child->SetImportObject(function);
  child->SetDiffAction(daChecked);

  std::unique_ptr<TOVLImportItem> clone = item.CloneForExport();
  auto* copy = ObjectCast<TOVLEventCard>(clone->GetImportObject());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, imported);
  EXPECT_EQ(copy->GetDescription(), u"из файла"_s);
  ASSERT_EQ(copy->GetFunctionCards().GetCount(), 1);
  EXPECT_NE(copy->GetFunctionCards()[0], function);
  // Same pointer on purpose: a reference to a classifier record is carried over, not cloned.
  EXPECT_EQ(copy->GetFunctionCards()[0]->GetEstimation(), estimation);
  auto* storedCopy = ObjectCast<TOVLEventCard>(clone->GetOriginalObject());
  ASSERT_NE(storedCopy, nullptr);
  EXPECT_NE(storedCopy, stored);
  // The copy repeats the values of a stored card that still exists, so its uniqueness check has to
  // be switched off.
  EXPECT_TRUE(storedCopy->GetNoUseCheckUniqueConstraint());
  EXPECT_EQ(clone->GetStatus(), istExistDifferent);
  EXPECT_TRUE(clone->HasParam(iopConflictsResolved));
  EXPECT_EQ(clone->GetAttributeDiffActions(), item.GetAttributeDiffActions());
  EXPECT_TRUE(clone->GetMessages()->Contains(u"Есть различия"_s));
  ASSERT_EQ(clone->GetChildItems().size(), 1u);
  EXPECT_EQ(clone->GetChildItems()[0]->GetDiffAction(), daChecked);
  EXPECT_NE(clone->GetChildItems()[0]->GetImportObject(), function);

  // Different pointers alone would not rule out shared data, so the copy and its nested card are
  // edited and the sources read again.
  copy->SetDescription(u"изменено"_s);
  copy->GetFunctionCards()[0]->SetEstimation(nullptr);
  EXPECT_EQ(imported->GetDescription(), u"из файла"_s);
  EXPECT_EQ(function->GetEstimation(), estimation);
  EXPECT_EQ(stored->GetDescription(), u"в базе"_s);
  // Still only the imported and the stored card: cloning must not register its copies in the book,
  // where they would appear as extra records.
  EXPECT_EQ(Book<TOVLEventCards>()->GetItemCount(), 2);
}

}  // namespace
