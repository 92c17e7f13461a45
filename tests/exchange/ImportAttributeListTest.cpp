// Attribute differences: rows per compared property, decisions, groups, child rows and the resolved flag.

#include "ExchangeInstallation.h"
#include "Import/OVLImportAttributeListU.h"

#include <gtest/gtest.h>

namespace {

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

TEST_F(ImportAttributeListTest, AFlatItemDiffersInItsNameAndIsDecidedByAnyDecision) {
  TOVLExecution imported;
  imported.SetShortName(u"Шкаф"_s);
  imported.SetName(u"Другое"_s);
  TOVLImportItem item;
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
  EXPECT_TRUE(name->HasConflictInChilds);
  EXPECT_FALSE(item.HasParam(iopConflictsResolved));
  EXPECT_EQ(item.GetVisualStatus(), isConflict);
  list.ChangeAttributeDiffAction(*name, daUseOriginal);
  EXPECT_TRUE(item.HasParam(iopConflictsResolved));
  EXPECT_EQ(item.GetVisualStatus(), isConflictResolved);
  // A list built again shows the decision made before.
  TImportAttributeList again(item);
  EXPECT_EQ(again.TryGetAttributeByVisibleIndex(1)->DiffAction, daUseOriginal);
}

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
  list.UpdateImportItem();
  EXPECT_TRUE(item.HasParam(iopConflictsResolved));
}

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
  EXPECT_EQ(TImportAttributeList(item).TryGetAttributeByVisibleIndex(2)->ImportedValue,
            Lines->ConvertToString());
}

TEST_F(ImportAttributeListTest, AnOpenSubCardKeepsItsEventCardOpen) {
  TOVLImportItem item;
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
  child->SetImportObject(nullptr);
  list.UpdateImportItem();
  EXPECT_FALSE(item.HasParam(iopConflictsResolved));
  child->SetDiffAction(daDelete);
  list.UpdateImportItem();
  EXPECT_TRUE(item.HasParam(iopConflictsResolved));
  EXPECT_TRUE(TImportAttributeList::HasConflict(*child) == false);
}

TEST_F(ImportAttributeListTest, AChoiceOnAGroupedRowDecidesTheWholeGroup) {
  TOVLImportItem item;
  Pair(item, Line, Line, istExistDifferent);
  TImportAttributeList list(item);
  // Two rows of one group, as the review has them for the sub-card texts.
  auto first = std::make_unique<TAttributeDifference>();
  first->PropertyName = u"EnergyObjectShortName"_s;
  first->Group = u"SecondEquipment"_s;
  auto second = std::make_unique<TAttributeDifference>();
  second->PropertyName = u"PrimaryEquipmentShortName"_s;
  second->Group = u"SecondEquipment"_s;
  TAttributeDifference* row = first.get();
  const_cast<std::map<int, std::unique_ptr<TAttributeDifference>>&>(list.Items())[100] = std::move(first);
  const_cast<std::map<int, std::unique_ptr<TAttributeDifference>>&>(list.Items())[101] = std::move(second);
  list.ChangeAttributeDiffAction(*row, daUseImported);
  TOVLDiffAction action = daNone;
  ASSERT_TRUE(item.TryGetAttributeDiffAction(u"PrimaryEquipmentShortName"_s, action));
  EXPECT_EQ(action, daUseImported);
  EXPECT_EQ(list.TryGetAttributeByVisibleIndex(101)->DiffAction, daUseImported);
}

}  // namespace
