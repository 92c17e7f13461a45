// The rules the card editor applies to its function card working copies: the open-time rules of a card
// never processed (split by actuation count, auto-reclosing "ПН", the short circuit of a repeated
// protection, a different place), the repeated status while editing, the second table's visibility,
// numbering, and the panel's number and comment texts. None of them may touch a stored card.

#include "EventCards/OVLFuncCardRulesU.h"

#include "cards/CardsModelFixture.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Runs the card rules against an event card held in memory and checks both the working copies they
// return and the stored cards they start from. Tests fill Event through Stored(), make copies with
// Open() or the separate Make calls, and compare them as strings from Summary(). Circuits is
// shared by these steps: the function card copies point into it, and opening may append to it.
// Where a test needs the stored circuits copied, MakeShortCircuitMods therefore has to run before
// the function card copies are made. StoredState() taken before and after an open shows whether
// anything leaked into the stored cards.
class FuncCardRulesTest : public CardsModelFixture {
 protected:
  void SetUp() override {
    CardsModelFixture::SetUp();
    // The place classifier has to be registered before the controller can be asked for it, and the
    // places below are added to that instance.
    TBaseClassifier::Register<TOVLShortCircuitPlaces>();
    Places = ClassifiersController()->Get<TOVLShortCircuitPlaces>();
    Vl = NewPlace(u"ВЛ"_s);
    Kl = NewPlace(u"КЛ"_s);
    Apv = NewPlace(u"АПВ"_s);
    // Goes into the classifier and also into the Estimation map, whose short-name key lets a test
    // take the entry out again.
    Estimation[u"ПН"_s] = OVLNamedItem<TOVLEstimation>(Estimations->Add(), u"ПН"_s, NextID());
    auto* automation = OVLNamedItem<TOVLRegistrationGroup>(FGroupsOfFunctions.Add(), u"А"_s, NextID());
    auto* reclosing = OVLNamedItem<TOVLSecondEquipmentName>(FStandards.Add(), u"АПВ"_s, NextID());
    reclosing->SetRegistrationGroup(automation);
    // The reclosing function sits on DeviceA, so its cards can affect other cards of that device
    // but not those of another one.
    Reclosing = OVLNewFunction(*Functions, DeviceA, reclosing, {Bus}, NextID());
    Event = NewEventCard(NextID());
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the classifier registered here goes before the base fixture tears
    // down.
    TBaseClassifier::Unregister<TOVLShortCircuitPlaces>();
    CardsModelFixture::TearDown();
  }

  TOVLShortCircuitPlace* NewPlace(const QString& AShortName) {
    return OVLNamedItem<TOVLShortCircuitPlace>(Places->Add(), AShortName, NextID());
  }
  // A stored function card of the event card; with a place it has a stored short circuit of form К1.
  TOVLFunctionCard* Stored(TOVLSecondEquipment* AFunction, int ANumber, const QString& AnEstimation,
                           TOVLShortCircuitPlace* APlace = nullptr, int ACount = 1) {
    TOVLFunctionCard* card = NewFunctionCard(Event, AFunction, false, AnEstimation);
    card->SetID(NextID());
    // A GUID of its own lets the split test prove that new copies do not reuse the one of their
    // source.
    card->SetGUID(QUuid::createUuid());
    card->SetNumber(ANumber);
    card->SetActuationCount(ACount);
    if (APlace) {
      TOVLShortCircuit* circuit = NewShortCircuit(Event);
      circuit->SetID(NextID());
      circuit->SetShortCircuitForm(Form);
      circuit->SetShortCircuitPlace(APlace);
      card->SetShortCircuit(circuit);
    }
    return card;
  }
  // Circuits is passed along so that a circuit created during the open lands in the fixture's
  // list, where the tests can inspect it.
  TFuncCardModList Open() {
    return TOVLFuncCardRules::GetRecalculatedRepeatActionFunctionCardList(*Event, Circuits);
  }
  // The pointers are borrowed: they stay valid only while ACopies keeps its elements, so take them
  // again after the list is rebuilt.
  static QList<TFuncCardMod*> Pointers(const TFuncCardModList& ACopies) {
    QList<TFuncCardMod*> result;
    for (const auto& copy : ACopies) result.append(copy.get());
    return result;
  }
  // "number:count:repeated:operation" of every copy.
  static QStringList Summary(const TFuncCardModList& ACopies) {
    QStringList result;
    // The last part is the operation as a number. In the expected strings 0 stands on untouched
    // copies, 2 on changed copies of stored cards and 1 on newly created ones.
    for (const auto& copy : ACopies)
      result << u"%1:%2:%3:%4"_s.arg(copy->GetNumber())
                    .arg(copy->GetActuationCount())
                    .arg(copy->GetRepeatedAction() ? u"R"_s : u"-"_s)
                    .arg(static_cast<int>(copy->GetOperation()));
    return result;
  }
  // What the stored cards hold, to show that opening changed none of them.
  QStringList StoredState() const {
    QStringList result;
    for (const TOVLFunctionCard* card : Event->GetFunctionCards())
      result << u"%1/%2/%3/%4/%5/%6"_s.arg(card->GetID())
                    .arg(card->GetNumber())
                    .arg(card->GetActuationCount())
                    .arg(card->GetRepeatedAction())
                    .arg(card->GetShortCircuitPlaceShortName())
                    .arg(card->GetGUID().toString());
    // The circuit count is added so that a circuit inserted into the stored event card shows up
    // even when no card refers to it.
    result << QString::number(Event->GetShortCircuits().GetCount());
    return result;
  }

  TOVLShortCircuitPlaces* Places = nullptr;
  TOVLShortCircuitPlace* Vl = nullptr;
  TOVLShortCircuitPlace* Kl = nullptr;
  TOVLShortCircuitPlace* Apv = nullptr;
  TOVLSecondEquipment* Reclosing = nullptr;
  TOVLEventCard* Event = nullptr;
  TShortCircuitModList Circuits;
};

TEST_F(FuncCardRulesTest, ACardWithThreeActuationsSplitsIntoNewCardsNumberedPastTheLargest) {
  TOVLFunctionCard* three = Stored(FunctionA, 5, u"П"_s, nullptr, 3);
  Stored(FunctionB, 7, u"П"_s);
  const QStringList before = StoredState();
  TFuncCardModList copies = Open();

  // Card 5 keeps one of its three actuations and becomes an update. The other two turn into new
  // cards numbered after the largest number, 7, giving 8 and 9, not 6.
  EXPECT_EQ(Summary(copies), (QStringList{u"5:1:-:2"_s, u"7:1:-:0"_s, u"8:1:-:1"_s, u"9:1:-:1"_s}));
  EXPECT_EQ(copies[0]->GetOriginalFuncCard(), three);
  QSet<QUuid> guids{three->GetGUID()};
  // Starts at 2 because the first two copies belong to stored cards; only the split ones follow.
  for (size_t i = 2; i < copies.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(copies[i]->GetID(), 0);
    EXPECT_EQ(copies[i]->GetOriginalFuncCard(), nullptr) << "a split copy must not write into its source";
    EXPECT_FALSE(guids.contains(copies[i]->GetGUID()));
    // Remembering each GUID makes the check cover the split copies against each other as well as
    // against the source.
    guids.insert(copies[i]->GetGUID());
  }
  EXPECT_EQ(StoredState(), before);
}

TEST_F(FuncCardRulesTest, ASplitCopyHasCulpabilityEntriesOfItsOwn) {
  TOVLFunctionCard* three = Stored(FunctionA, 1, u"НО"_s, nullptr, 2);
  TOVLBaseStaffCulpability* entry = AddCulpability(three, Cause, DefaultCategory, nullptr);
  // A nonzero ID makes the later check for 0 on the split copy meaningful.
  entry->SetID(41);
  TFuncCardModList copies = Open();

  ASSERT_EQ(copies.size(), 2u);
  for (const auto& copy : copies) {
    ASSERT_EQ(copy->GetStaffCulpabilities().GetCount(), 1);
    // Comparing addresses shows that the copies own separate entries, so editing one cannot change
    // the stored entry.
    EXPECT_NE(copy->GetStaffCulpabilities().GetItem(0), entry);
  }
  EXPECT_EQ(copies[1]->GetStaffCulpabilities().GetItem(0)->GetID(), 0);
  EXPECT_EQ(entry->GetID(), 41);
}

TEST_F(FuncCardRulesTest, AutoReclosingWithPnMakesTheLaterCardOfTheDeviceRepeated) {
  Stored(FunctionA, 1, u"П"_s);
  Stored(Reclosing, 2, u"ПН"_s);
  Stored(FunctionA, 3, u"П"_s);
  Stored(FunctionB, 4, u"П"_s);  // another device
  const QStringList before = StoredState();
  TFuncCardModList copies = Open();

  // Card 1 precedes the reclosing card 2 and stays as it is, card 3 follows it on the same device
  // and becomes repeated, and card 4 follows too but belongs to another device.
  EXPECT_EQ(Summary(copies), (QStringList{u"1:1:-:0"_s, u"2:1:-:0"_s, u"3:1:R:2"_s, u"4:1:-:0"_s}));
  EXPECT_EQ(StoredState(), before);
  EXPECT_TRUE(TOVLFuncCardRules::IsRepeatedFunctionCardTableVisible(Pointers(copies), 0));
}

TEST_F(FuncCardRulesTest, ARepeatedProtectionGetsANewShortCircuitAtTheReclosingPlace) {
  TOVLFunctionCard* partner = Stored(FunctionA, 1, u"П"_s, Vl);
  Stored(Reclosing, 2, u"ПН"_s);
  TOVLFunctionCard* repeated = Stored(FunctionA, 3, u"П"_s, Vl);
  // Copies the two stored circuits first, so the one added by the open is the third and last in
  // the list.
  Circuits = TOVLFuncCardRules::MakeShortCircuitMods(*Event);
  const QStringList before = StoredState();
  TOVLShortCircuit* partnerCircuit = partner->GetShortCircuit();
  const int partnerCircuitID = partnerCircuit->GetID();
  TFuncCardModList copies = Open();

  ASSERT_EQ(Circuits.size(), 3u);
  TShortCircuitMod* added = Circuits.back().get();
  EXPECT_EQ(added->GetOperation(), opInsert);
  EXPECT_EQ(added->GetID(), 0);
  EXPECT_EQ(added->GetOriginalShortCircuit(), nullptr);
  // The place changes from ВЛ to the АПВ entry, while the form stays the one both stored circuits
  // have.
  EXPECT_EQ(added->GetShortCircuitPlace(), Apv);
  EXPECT_EQ(added->GetShortCircuitForm(), Form);
  EXPECT_EQ(copies[2]->GetShortCircuit(), added);
  EXPECT_EQ(copies[2]->GetOperation(), opUpdate);
  // The partner's short circuit and the stored card's list stay as they were, also on Cancel.
  EXPECT_EQ(partnerCircuit->GetID(), partnerCircuitID);
  EXPECT_EQ(partnerCircuit->GetShortCircuitPlace(), Vl);
  EXPECT_EQ(repeated->GetShortCircuit()->GetShortCircuitPlace(), Vl);
  EXPECT_EQ(StoredState(), before);
}

TEST_F(FuncCardRulesTest, ARepeatedProtectionWithoutTheReclosingPlaceStopsTheOpen) {
  // The new circuit's place is looked up in this classifier, so removing the entry makes the open
  // throw.
  Places->DeleteItem(Apv);
  Stored(FunctionA, 1, u"П"_s, Vl);
  Stored(Reclosing, 2, u"ПН"_s);
  Stored(FunctionA, 3, u"П"_s, Vl);
  // Caught by hand because the text shown to the user is checked, not just the exception type.
  try {
    Open();
    FAIL() << "the open went on";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"Не найден элемент справочника мест короткого замыкания с идентификатором \"АПВ\""_s);
  }
}

TEST_F(FuncCardRulesTest, ALaterCardOfTheSameFunctionAtAnotherPlaceIsRepeated) {
  struct TCase {
    const char* Name;
    TOVLShortCircuitPlace* LaterPlace;
    QString LaterEstimation;
    bool Repeated;
  };
  // The first card is always at ВЛ with an estimation. A later card at КЛ is repeated only if it
  // has an estimation too; one at ВЛ is not, although its circuit is a different object.
  const TCase cases[] = {
      {"another place", Kl, u"П"_s, true},
      {"the same place", Vl, u"П"_s, false},
      {"no estimation", Kl, QString(), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh event card per case keeps the cards of earlier cases out of the comparison.
    Event = NewEventCard(NextID());
    Stored(FunctionA, 1, u"П"_s, Vl);
    Stored(FunctionA, 2, c.LaterEstimation, c.LaterPlace);
    Circuits.clear();
    TFuncCardModList copies = Open();
    EXPECT_FALSE(copies[0]->GetRepeatedAction());
    EXPECT_EQ(copies[1]->GetRepeatedAction(), c.Repeated);
  }
}

TEST_F(FuncCardRulesTest, EditingMarksTheLaterOfTwoCardsWithDifferentShortCircuits) {
  Stored(FunctionA, 1, u"П"_s, Vl);
  Stored(FunctionA, 2, u"П"_s, Kl);
  Event->SetRepeatedActionProcessed(true);
  Circuits = TOVLFuncCardRules::MakeShortCircuitMods(*Event);
  TFuncCardModList copies = TOVLFuncCardRules::MakeFuncCardMods(*Event, Circuits);
  const QList<TFuncCardMod*> first = Pointers(copies);

  EXPECT_EQ(TOVLFuncCardRules::UpdateFunctionCardsRepeatedActionStatus(first[1], first, false), nullptr)
      << "the second table already holds a card";
  // The edited card is the first one, yet the later one is marked and returned, so the caller
  // learns which card has changed status.
  EXPECT_EQ(TOVLFuncCardRules::UpdateFunctionCardsRepeatedActionStatus(first[0], first, true), first[1]);
  EXPECT_TRUE(first[1]->GetRepeatedAction());
  // Marking a copy as repeated does not by itself make it an update.
  EXPECT_EQ(first[1]->GetOperation(), opNone);
  EXPECT_EQ(copies[0]->GetShortCircuit(), Circuits[0].get()) << "copies refer to the short-circuit copies";
}

TEST_F(FuncCardRulesTest, TheSecondTableShowsForPnOnReclosingOrWhenItHoldsCards) {
  Stored(FunctionA, 1, u"П"_s);
  TFuncCardModList copies = TOVLFuncCardRules::MakeFuncCardMods(*Event, Circuits);
  EXPECT_FALSE(TOVLFuncCardRules::IsRepeatedFunctionCardTableVisible(Pointers(copies), 0));
  // The second argument alone is enough: with 1 card already in the second table it shows whatever
  // the first table holds.
  EXPECT_TRUE(TOVLFuncCardRules::IsRepeatedFunctionCardTableVisible(Pointers(copies), 1));
  // With ПН gone from the classifier, a reclosing card with another estimation must still give a
  // plain false.
  Estimations->DeleteItem(Estimation.take(u"ПН"_s));
  Stored(Reclosing, 2, u"П"_s);
  copies = TOVLFuncCardRules::MakeFuncCardMods(*Event, Circuits);
  EXPECT_FALSE(TOVLFuncCardRules::IsRepeatedFunctionCardTableVisible(Pointers(copies), 0));
}

TEST_F(FuncCardRulesTest, NewNumbersFollowTheLargestOfStoredCardsAndBothTables) {
  Stored(FunctionA, 4, u"П"_s);
  EXPECT_EQ(TOVLFuncCardRules::GenerateFuncCardNumber(Event, {}, {}), 5);
  TFuncCardMod later;
  later.SetNumber(9);
  // The stored maximum is 4, but the unsaved copy holds 9, so the next number is 10.
  EXPECT_EQ(TOVLFuncCardRules::GenerateFuncCardNumber(Event, {}, {&later}), 10);
  // With no event card and both lists empty, numbering starts at 1.
  EXPECT_EQ(TOVLFuncCardRules::GenerateFuncCardNumber(nullptr, {}, {}), 1);
}

TEST(FuncCardPanelTexts, NumbersOfThePanel) {
  EXPECT_EQ(TOVLFuncCardRules::ParseNonNegativeInteger(u"0"_s), 0);
  EXPECT_EQ(TOVLFuncCardRules::ParseNonNegativeInteger(u" 12 "_s), 12);
  // Empty text is rejected here, whereas the capacity parser below reads it as 0.
  for (const QString& bad : {u"-1"_s, u""_s, u"1.5"_s, u"два"_s})
    EXPECT_FALSE(TOVLFuncCardRules::ParseNonNegativeInteger(bad).has_value()) << bad.toStdString();
  EXPECT_EQ(TOVLFuncCardRules::ParseCapacity(u""_s), 0.0);
  EXPECT_EQ(TOVLFuncCardRules::ParseCapacity(u".5"_s), 0.5);
  EXPECT_EQ(TOVLFuncCardRules::ParseCapacity(u"12.25"_s), 12.25);
  EXPECT_FALSE(TOVLFuncCardRules::ParseCapacity(u"12..2"_s).has_value());
}

TEST_F(FuncCardRulesTest, TheDescriptionRebuildReplacesTheReasonLinesAndKeepsTheUsersText) {
  TOVLFunctionCard* card = Stored(FunctionA, 1, u"НО"_s);
  AddCulpability(card, Cause, DefaultCategory, nullptr);
  card->AddTechnicalReason(Reason);
  const QList<TOVLBaseStaffCulpability*> entries = card->GetStaffCulpabilities().ToArray();
  const QString rebuilt =
      TOVLFuncCardRules::RebuildComment(u"Отключилась линия"_s, true, entries, card->GetTechnicalReasons());
  // The reason lines go on top, organisational before technical, and the user's text follows on
  // its own line.
  EXPECT_EQ(rebuilt, u"Орг.причины: (Ошибка, 00)\nТехн. причины: Старение\nОтключилась линия"_s);
  // Again: the old lines go, the new ones come once.
  EXPECT_EQ(TOVLFuncCardRules::RebuildComment(rebuilt, true, entries, card->GetTechnicalReasons()), rebuilt);
  // Reasons off (a non-negative estimation): only the user's own text stays.
  EXPECT_EQ(TOVLFuncCardRules::RebuildComment(rebuilt, false, entries, card->GetTechnicalReasons()),
            u"Отключилась линия"_s);
  // With reasons switched on but none present, the text must come back without an empty heading or
  // extra line break.
  TOVLBaseItemList<TOVLTechnicalReason> none;
  EXPECT_EQ(TOVLFuncCardRules::RebuildComment(u"Текст"_s, true, {}, none), u"Текст"_s);
}

}  // namespace
