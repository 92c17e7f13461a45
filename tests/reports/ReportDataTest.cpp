// The report parameter object and the built row tables.

#include "reports/ReportsFixture.h"

#include "Classifiers/OVLExecutionClassifierU.h"
#include "Reports/Common/ReportUtilsU.h"

namespace {

using ReportDataTest = ReportsFixture;

// Counts one per object added to a row.
class TCountingData final : public TOVLExtendedReportData {
 public:
  // The object is ignored, so a null one will do, and N on a row tells how many times that row was
  // given a value.
  void AddObjectValue(TOVLSEBuildedReportTableItem* ARow, TObject*) override { ARow->AddColValue(u"N"_s, 1); }
};

// The object is added to its own row and to the rows of its two ancestors. All three must read 1
// whichever way the flag stands; the flag changes only the total.
TEST_F(ReportDataTest, AnObjectIsCountedOnceInTheTotalUnlessTheFlagSaysOtherwise) {
  for (bool includeParents : {true, false}) {
    TCountingData data;
    data.SetEnergyObjectGroupItems(List({RootSystem, System, First}));
    data.InitTableData(*data.GetEnergyObjectGroupItems());
    data.SetTotalByColsIncludeParents(includeParents);
    data.AddObjectValueWithParents(&data, First);
    for (const TBaseClassifierItem* item :
         {static_cast<TBaseClassifierItem*>(RootSystem), static_cast<TBaseClassifierItem*>(System),
          static_cast<TBaseClassifierItem*>(First)})
      EXPECT_EQ(data.FindTableDataItem(item)->GetColValue(u"N"_s).toInt(), 1);
    // One object reaches three rows. With the flag on the total takes it once and reads 1; with it
    // off the total takes it once per row and reads 3.
    EXPECT_EQ(data.GetTotalTableItem()->GetColValue(u"N"_s).toInt(), includeParents ? 1 : 3);
  }
}

// The table has a gap: the middle ancestor has no row. The walk up must step over it and still
// reach the root system, which therefore counts 1.
TEST_F(ReportDataTest, AncestorsOutsideTheChosenItemsAreSkipped) {
  TCountingData data;
  data.SetEnergyObjectGroupItems(List({RootSystem, First}));
  data.InitTableData(QList<TBaseClassifierItem*>({RootSystem, First}));
  data.AddObjectValueWithParents(&data, First);
  EXPECT_EQ(data.FindTableDataItem(RootSystem)->GetColValue(u"N"_s).toInt(), 1);
  // Looking up an item without a row gives null and does not create the row.
  EXPECT_EQ(data.FindTableDataItem(System), nullptr);
}

// A column that was not written reads as the number 0, which lets AddColValue start from it: 0,
// then 2, then 5. SetColValue stores a value as it is, text included.
TEST_F(ReportDataTest, RowColumnsSumTextAndDefault) {
  TOVLSEBuildedReportTableItem row(First);
  EXPECT_EQ(row.GetColValue(u"A"_s), QVariant(0));
  row.AddColValue(u"A"_s, 2);
  row.AddColValue(u"A"_s, 3);
  EXPECT_EQ(row.GetColValue(u"A"_s), QVariant(5));
  row.SetColValue(u"Name"_s, u"ПС-1"_s);
  EXPECT_EQ(row.GetColValue(u"Name"_s), QVariant(u"ПС-1"_s));
  // Nothing was written to column B, so the given default comes back where the plain getter would
  // answer 0.
  EXPECT_EQ(row.GetColValueOrDefault(u"B"_s, u"-"_s), QVariant(u"-"_s));
}

// The book is registered for this test alone. A failed EXPECT does not leave the function, so the
// Unregister at the end is still reached.
TEST_F(ReportDataTest, InitFromABookWithoutItemsGivesAnEmptyTableAndAFreshTotal) {
  TBaseClassifier::Register<TOVLExecutions>();
  TCountingData data;
  data.InitTableData(QList<TBaseClassifierItem*>({First}));
  // Brings the first total to 1, so that the 0 expected after the second InitTableData shows a new
  // total and not one that was empty all along.
  data.AddObjectValue(data.GetTotalTableItem(), nullptr);
  data.InitTableData(TOVLExecutions::ClassInfo());
  EXPECT_TRUE(data.GetTableData().empty());
  EXPECT_EQ(data.GetTotalTableItem()->GetColValue(u"N"_s), QVariant(0));
  // The total row stands for no classifier item, so code that walks rows by item has to allow for
  // null here.
  EXPECT_EQ(data.GetTotalTableItem()->GetClassifierItem(), nullptr);
  TBaseClassifier::Unregister<TOVLExecutions>();
}

// Grouping types and card views treat a value without a text differently: the first raises an
// error, the second returns an empty string.
TEST_F(ReportDataTest, GroupingAndCardViewTexts) {
  const struct {
    TOVLEnergyObjectsGroupType Type;
    const char* Text;
  } groupings[] = {{TOVLEnergyObjectsGroupType::ByTESNEnterprise, "по территории"},
                   {TOVLEnergyObjectsGroupType::ByManagingOrganization, "по принадлежности"},
                   {TOVLEnergyObjectsGroupType::ByDispatchingOrganization, "по операционным зонам"}};
  for (const auto& grouping : groupings) {
    Data.SetEnergyObjectGroupType(grouping.Type);
    EXPECT_EQ(Data.EnergyObjectGroupTypeToString(), QString::fromUtf8(grouping.Text));
  }
  Data.SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::SelectByTESNEnterprise);
  EXPECT_EQ(MessageOf([this] { Data.EnergyObjectGroupTypeToString(); }),
            u"Неверный тип группировки энергообъектов"_s);

  Data.SetCardViewType(cvSecondEquipmentTypeCard);
  EXPECT_EQ(Data.GetCardViewTypeDisplayText(), u"комплексам VOR"_s);
  EXPECT_EQ(Data.CardViewTypeToStr(), u"Комплексы VOR"_s);
  // The cast makes a view outside the handled ones; the getter must fall through to the empty
  // string without raising.
  Data.SetCardViewType(static_cast<TOVLCardViewType>(5));
  EXPECT_EQ(Data.GetCardViewTypeDisplayText(), QString());
}

TEST_F(ReportDataTest, TheCustomParametersCarryFormAndExtendedParameters) {
  TOVLCustomReportData custom;
  // These two are ASSERT and not EXPECT because the form's part is dereferenced just below.
  ASSERT_NE(custom.GetEnergoData(), nullptr);
  ASSERT_NE(custom.GetExtendedData(), nullptr);
  custom.GetEnergoData()->SetPanelNames(List({PanelName}));
  EXPECT_EQ(custom.GetPanelNames(), nullptr);  // the form's own list, apart from the base's
}

// A complex card counts at the energy object of every device card of its event card.
class TCardCountingData final : public TOVLCardBuildedReportData<TOVLSEBuildedReportTableItem> {
 public:
  void Build() override {}

 protected:
  void AddCardValue(TOVLSEBuildedReportTableItem* ARow, TOVLBaseEstimatedCard*) override {
    ARow->AddColValue(u"N"_s, 1);
  }
};

// Both device cards lead to the first energy object, so it is listed twice for the complex card
// and its row counts 2. A function card of the same event gives the object once.
TEST_F(ReportDataTest, AComplexCardCountsOncePerDeviceCardOfItsEvent) {
  TOVLEventCard* event = Event(Day(2026, 3, 10));
  DeviceCardOf(event, DeviceA);
  DeviceCardOf(event, DeviceB);  // both devices stand on the first energy object
  TOVLSecondEquipmentTypeCard* complex = ComplexCardOf(event, ComplexB);
  TCardCountingData data;
  data.SetEnergyObjectGroupItems(List({First}));
  data.InitTableData(*data.GetEnergyObjectGroupItems());
  // The repeated entry matters: each entry adds one to the row, so removing duplicates here would
  // turn the 2 below into 1.
  EXPECT_EQ(data.GetEnergyObjects(complex), QList<TOVLEnergyObject*>({First, First}));
  data.AddObjectValueWithParents(complex);
  EXPECT_EQ(data.FindTableDataItem(First)->GetColValue(u"N"_s).toInt(), 2);
  EXPECT_EQ(data.GetEnergyObjects(FunctionCardOf(event, FunctionA)), QList<TOVLEnergyObject*>({First}));
  // An energy object is not a card, so the call raises an error whose text is the method's name.
  EXPECT_EQ(MessageOf([&] { data.GetEnergyObjects(First); }), u"GetEnergyObjects"_s);
}

}  // namespace
