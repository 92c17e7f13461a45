// Attribute differences: rows per compared property, decisions, groups, child rows and the resolved flag.

#include "ExchangeInstallation.h"
#include "Import/OVLImportAttributeListU.h"

#include <gtest/gtest.h>

namespace {

// The base fixture's records serve as the stored side and mostly locally built objects as the
// imported side, so a test controls exactly which property differs. Building a
// TImportAttributeList over an item lays out the rows and settles iopConflictsResolved on that
// item. A change made directly on the item or a child is followed by UpdateImportItem before the
// flag is read again, while ChangeAttributeDiffAction refreshes it by itself.
class ImportAttributeListTest : public ExchangeInstallationFixture {
 protected:
  // An item pairing AnImported with AStored under AStatus.
  static void Pair(TOVLImportItem& AnItem, TObject* AnImported, TObject* AStored,
                   TOVLImportObjectStatus AStatus) {
    AnItem.SetImportObject(AnImported);
    AnItem.SetOriginalObject(AStored);
    AnItem.SetStatus(AStatus);
  }
};

// Keeping the stored value counts as a decision just like taking the imported one: daUseOriginal
// on the differing row is enough to turn isConflict into isConflictResolved, although nothing will
// change in the database.
TEST_F(ImportAttributeListTest, AFlatItemDiffersInItsNameAndIsDecidedByAnyDecision) {
  TOVLExecution imported;
  imported.SetShortName(u"Шкаф"_s);
  imported.SetName(u"Другое"_s);
  TOVLImportItem item;
  // Only Name differs from Cabinet: the short names match and the stored name is empty, so row 0
  // compares equal and row 1 carries the conflict.
  Pair(item, &imported, Cabinet, istExistDifferent);
  TImportAttributeList list(item);
  ASSERT_EQ(list.Items().size(), 2u);
  const TAttributeDifference* shortName = list.TryGetAttributeByVisibleIndex(0);
  TAttributeDifference* name = list.TryGetAttributeByVisibleIndex(1);
  ASSERT_TRUE(shortName && name);
  EXPECT_EQ(shortName->AttributeName, u"Идентификатор"_s);
  EXPECT_TRUE(shortName->IsValuesEqual());
  EXPECT_EQ(name->PropertyName, u"Name"_s);
  EXPECT_EQ(name->OriginalValue, QString());
  EXPECT_EQ(name->ImportedValue, u"Другое"_s);
  // Despite its name, HasConflictInChilds is also set on a plain row whose own values differ; no
  // child item exists here.
  EXPECT_TRUE(name->HasConflictInChilds);
  EXPECT_FALSE(item.HasParam(iopConflictsResolved));
  EXPECT_EQ(item.GetVisualStatus(), isConflict);
  list.ChangeAttributeDiffAction(*name, daUseOriginal);
  EXPECT_TRUE(item.HasParam(iopConflictsResolved));
  EXPECT_EQ(item.GetVisualStatus(), isConflictResolved);
  // A list built again shows the decision made before.
  TImportAttributeList again(item);
  // The decision is kept in the item and not just in the row, otherwise a rebuilt list would start
  // from daNone again.
  EXPECT_EQ(again.TryGetAttributeByVisibleIndex(1)->DiffAction, daUseOriginal);
}

// With no stored object there is nothing to choose row by row, so the original column is empty and
// the item's own DiffAction decides. Until it is set, the item stays unresolved.
TEST_F(ImportAttributeListTest, ANewItemIsDecidedByItsOwnDecision) {
  TOVLExecution imported;
  imported.SetShortName(u"Новое"_s);
  TOVLImportItem item;
  item.SetImportObject(&imported);
  item.SetStatus(istNotExist);
  TImportAttributeList list(item);
  EXPECT_EQ(list.TryGetAttributeByVisibleIndex(0)->OriginalValue, QString());
  EXPECT_FALSE(item.HasParam(iopConflictsResolved));
  item.SetDiffAction(daUseImported);
  // SetDiffAction is called on the item, past the list, so the list has to recompute the flag
  // before it is checked.
  list.UpdateImportItem();
  EXPECT_TRUE(item.HasParam(iopConflictsResolved));
}

// For a tree class the parent follows the two name rows, at index 2. Its texts come from the
// parent's ConvertToString, and a missing parent gives an empty string.
TEST_F(ImportAttributeListTest, ATreeItemShowsItsParentRow) {
  TOVLEquipmentGroup imported;
  imported.SetShortName(u"ВЛ"_s);
  imported.SetName(u"Воздушные линии"_s);
  TOVLImportItem item;
  Pair(item, &imported, Overhead, istExistDifferent);
  TImportAttributeList list(item);
  ASSERT_EQ(list.ParentRecordIndex(), 2);
  const TAttributeDifference* parent = list.TryGetAttributeByVisibleIndex(2);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->OriginalValue, Lines->ConvertToString());
  EXPECT_EQ(parent->ImportedValue, QString());
  imported.SetParent(Lines);
  // A new list is built because the first one took its texts before SetParent. The temporary lives
  // until the comparison ends, so the row pointer is still valid while it is read.
  EXPECT_EQ(TImportAttributeList(item).TryGetAttributeByVisibleIndex(2)->ImportedValue,
            Lines->ConvertToString());
}

// Walks one child through three statuses under the same card. The card's flag depends on its
// children as well as on its own rows: a differing child blocks it, a new child does not, and a
// child that is only in the database blocks it until a decision is made.
TEST_F(ImportAttributeListTest, AnOpenSubCardKeepsItsEventCardOpen) {
  TOVLImportItem item;
  // Card is paired with itself so that none of its own rows can differ and each change of the flag
  // comes from the child.
  Pair(item, Card, Card, istExistDifferent);
  TOVLFunctionCard changed;
  changed.Assign(*FunctionCard);
  changed.SetComment(u"Иначе"_s);
  TOVLImportItem* child = item.AddChildItem(std::make_unique<TOVLImportItem>());
  child->SetImportObject(&changed);
  child->SetOriginalObject(FunctionCard);
  child->SetStatus(istExistDifferent);
  TImportAttributeList list(item);
  // No row of the card itself differs, yet the conflicting child keeps it open.
  EXPECT_FALSE(child->HasParam(iopConflictsResolved));
  EXPECT_FALSE(item.HasParam(iopConflictsResolved));
  // A new child never keeps its card open.
  child->SetStatus(istNotExist);
  list.UpdateImportItem();
  EXPECT_TRUE(item.HasParam(iopConflictsResolved));
  // A stored sub-card missing from the file keeps it open until it is decided.
  child->SetStatus(istExistLocal);
  // A sub-card absent from the file has no import object, only the stored one, so the earlier
  // pairing must be undone along with the status change.
  child->SetImportObject(nullptr);
  list.UpdateImportItem();
  EXPECT_FALSE(item.HasParam(iopConflictsResolved));
  child->SetDiffAction(daDelete);
  list.UpdateImportItem();
  EXPECT_TRUE(item.HasParam(iopConflictsResolved));
  EXPECT_TRUE(TImportAttributeList::HasConflict(*child) == false);
}

// Rows 1 to 3 form one group: a choice on row 1 is copied to rows 2 and 3, while row 4, just
// outside, stays at daNone. Without this a card could take its energy object from one side and its
// equipment or device from the other.
TEST_F(ImportAttributeListTest, AChoiceOnAGroupedRowDecidesTheWholeGroup) {
  TOVLFunctionCard changed;
  changed.Assign(*FunctionCard);
  TOVLImportItem item;
  Pair(item, &changed, FunctionCard, istExistDifferent);
  TImportAttributeList list(item);
  QStringList captions;
  // The order number goes into the text, so a moved row fails the check just as a renamed one
  // does. Other tests and callers address rows by these indexes.
  for (const auto& [order, row] : list.Items())
    captions.append(u"%1 %2"_s.arg(order).arg(row->AttributeName));
  EXPECT_EQ(
      captions,
      (QStringList{u"0 Номер карточки"_s, u"1 Энергообъект"_s, u"2 Первичное оборудование"_s,
                   u"3 Заводское наименование устройства VOR"_s, u"4 Функция устройства VOR"_s, u"5 Оценка"_s,
                   u"6 Технические причины"_s, u"7 Организационные причины"_s, u"8 Категория персонала"_s,
                   u"9 Организация виновник"_s, u"10 Повторная работа"_s, u"11 Вид КЗ"_s, u"12 Место КЗ"_s,
                   u"13 Описание работы функции VOR"_s, u"14 Объем управляющих воздействий"_s}));
  list.ChangeAttributeDiffAction(*list.TryGetAttributeByVisibleIndex(1), daUseImported);
  for (int order : {1, 2, 3})
    EXPECT_EQ(list.TryGetAttributeByVisibleIndex(order)->DiffAction, daUseImported) << order;
  EXPECT_EQ(list.TryGetAttributeByVisibleIndex(4)->DiffAction, daNone);
  TOVLDiffAction action = daNone;
  // The group's choice must also reach the item, under the property name of a row the user did not
  // touch. Since action starts as daNone, the expected value can come only from the lookup.
  ASSERT_TRUE(item.TryGetAttributeDiffAction(u"PanelNameShortName"_s, action));
  EXPECT_EQ(action, daUseImported);
}

// The row for a kind of sub-card holds no values of its own. It shows the same conflict text in
// both columns when a child item of that kind is in conflict, and stays empty otherwise, as row 9
// does because the item has no device child.
TEST_F(ImportAttributeListTest, AnEventCardShowsAConflictRowForItsConflictingFunctionCards) {
  TOVLFunctionCard changed;
  changed.Assign(*FunctionCard);
  changed.SetComment(u"Иначе"_s);
  TOVLImportItem item;
  Pair(item, Card, Card, istExistDifferent);
  TOVLImportItem* child = item.AddChildItem(std::make_unique<TOVLImportItem>());
  Pair(*child, &changed, FunctionCard, istExistDifferent);
  TImportAttributeList list(item);
  const TAttributeDifference* functions = list.TryGetAttributeByVisibleIndex(8);
  ASSERT_NE(functions, nullptr);
  EXPECT_EQ(functions->AttributeName, u"Карточки функций VOR"_s);
  EXPECT_EQ(functions->OriginalValue, u"Конфликт"_s);
  EXPECT_EQ(functions->ImportedValue, u"Конфликт"_s);
  EXPECT_TRUE(functions->HasConflictInChilds);
  const TAttributeDifference* devices = list.TryGetAttributeByVisibleIndex(9);
  ASSERT_NE(devices, nullptr);
  EXPECT_EQ(devices->OriginalValue, QString());
  EXPECT_FALSE(devices->HasConflictInChilds);
}

// A read settles the flag without building the rows; it must come out as the list would set it.
TEST_F(ImportAttributeListTest, TheSettledFlagIsTheOneTheListSets) {
  TOVLFunctionCard changed;
  changed.Assign(*FunctionCard);
  changed.SetComment(u"Иначе"_s);
  // One combination of card and child. ChildDecided records a decision on the child's Comment
  // attribute, whereas ChildAction is the decision on the child as a whole. ChildDiffers selects
  // the edited copy as the imported side; otherwise the stored function card is paired with
  // itself.
  struct TCase {
    const char* Name;
    TOVLImportObjectStatus Status, ChildStatus;
    TOVLDiffAction Action, ChildAction;
    bool ChildDecided, ChildDiffers;
  };
  const TCase cases[] = {
      {"equal child", istExistDifferent, istExistAnalogue, daNone, daNone, false, false},
      {"differing child", istExistDifferent, istExistDifferent, daNone, daNone, false, true},
      {"decided child", istExistDifferent, istExistDifferent, daNone, daNone, true, true},
      {"checked child", istExistDifferent, istExistDifferent, daNone, daChecked, false, true},
      {"new card", istNotExist, istNotExist, daChecked, daChecked, false, true},
      {"new card undecided", istNotExist, istNotExist, daNone, daChecked, false, true},
      {"local child", istExistDifferent, istExistLocal, daNone, daNone, false, true},
      {"deleted local child", istExistDifferent, istExistLocal, daNone, daDelete, false, true},
      {"depends", istDependsDifferent, istExistAnalogue, daNone, daNone, false, false},
  };
  for (const TCase& test : cases) {
    TOVLImportObjectParams flags[2];
    TOVLImportObjectParams childFlags[2];
    // Pass 0 builds the list and pass 1 calls SettleConflictsResolved. Each pass makes its own
    // item and child, so flags left by one route cannot help the other.
    for (int settled = 0; settled < 2; ++settled) {
      TOVLImportItem item;
      Pair(item, Card, Card, test.Status);
      item.SetDiffAction(test.Action);
      TOVLImportItem* child = item.AddChildItem(std::make_unique<TOVLImportItem>());
      Pair(*child, test.ChildDiffers ? &changed : FunctionCard, FunctionCard, test.ChildStatus);
      child->SetDiffAction(test.ChildAction);
      if (test.ChildDecided) child->SetAttributeDiffAction(u"Comment"_s, daUseImported);
      if (settled)
        TImportAttributeList::SettleConflictsResolved(item);
      else
        TImportAttributeList list(item);
      // The list is already destroyed here, so what is compared is what its constructor left on
      // the item.
      flags[settled] = item.GetParams();
      childFlags[settled] = child->GetParams();
    }
    // Only agreement of the two routes is checked, not which value is right; the expected values
    // are covered by the tests above. A new rule for the flag therefore has to be added to both
    // routes. The child's flags are compared too, since settling the card also settles its
    // children.
    EXPECT_EQ(flags[1], flags[0]) << test.Name;
    EXPECT_EQ(childFlags[1], childFlags[0]) << test.Name;
  }
}

}  // namespace
