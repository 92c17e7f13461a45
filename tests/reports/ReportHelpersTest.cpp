// The shared report routines: grouping, numbering, dates, percentages, voltage classes, descriptions.

#include "reports/ReportsFixture.h"

#include "Classifiers/OVLVoltageClassClassifierU.h"
#include "Reports/Common/OVLReportHelpersU.h"

namespace {

using ReportHelpersTest = ReportsFixture;

// A number is the parent's number plus the item's place among its listed siblings, so the order of
// the list decides the numbers.
TEST_F(ReportHelpersTest, NumbersFollowTheNearestListedParentInListOrder) {
  // A second child of the root beside System. It is listed after System and so becomes 1.2.
  auto* other = static_cast<TOVLTESNEnterprise*>(RootSystem->AddChild());
  other->SetShortName(u"Пермь"_s);
  other->SetID(NextID());
  TOVLItemNumbers numbers;
  // This entry is missing from the expected map: filling starts by dropping what the map held.
  numbers.insert(Bus, u"stale"_s);
  // The line stands on both objects: numbered under the first one met.
  const auto items = List({RootSystem, System, other, First, Second, Line});
  OVLFillItemNumbers(TOVLEnergyObjectsGroupType::ByTESNEnterprise, *items, numbers);
  const TOVLItemNumbers expected{{RootSystem, u"1."_s}, {System, u"1.1."_s},   {other, u"1.2."_s},
                                 {First, u"1.1.1."_s},  {Second, u"1.1.2."_s}, {Line, u"1.1.1.1."_s}};
  EXPECT_EQ(numbers, expected);

  // Equipment whose energy objects are not listed gets no number; top items count from 1.
  OVLFillItemNumbers(TOVLEnergyObjectsGroupType::ByTESNEnterprise, *List({System, Owner, Bus}), numbers);
  // System was 1.1. before; with its parent off the list it is a top item and becomes 1. Bus is
  // the one left without a number.
  EXPECT_EQ(numbers, TOVLItemNumbers({{System, u"1."_s}, {Owner, u"2."_s}}));
  EXPECT_EQ(GetFormatedRowNumber(u"1."_s, 2), u"1.2."_s);
}

TEST_F(ReportHelpersTest, ParentsLevelsAndIndentsClimbThroughTheChosenItems) {
  // System, which lies between these two, is left out on purpose, so climbing has to pass over it.
  const auto items = List({RootSystem, First});
  const auto grouping = TOVLEnergyObjectsGroupType::ByTESNEnterprise;
  // Without a list the answer is the direct parent, one step up.
  EXPECT_EQ(OVLReportGetParent(grouping, FunctionA), DeviceA);
  EXPECT_EQ(OVLReportGetParent(grouping, DeviceA), First);
  EXPECT_EQ(OVLReportGetParent(grouping, First), System);
  // The grouping picks the branch: the same object hangs under a system in one and under its owner
  // in the other.
  EXPECT_EQ(OVLReportGetParent(TOVLEnergyObjectsGroupType::ByManagingOrganization, First), Owner);
  // With a list the answer is the nearest ancestor that is in it, here past System.
  EXPECT_EQ(OVLReportGetParent(grouping, First, items.get()), RootSystem);
  EXPECT_EQ(OVLReportGetParent(grouping, FunctionA, items.get()), First);
  EXPECT_EQ(OVLReportGetParent(grouping, RootSystem, items.get()), nullptr);
  // Only listed ancestors count: First and RootSystem make 2, the device between is skipped.
  EXPECT_EQ(OVLReportGetLevel(grouping, FunctionA, items.get()), 2);
  // Level 2 gives four spaces.
  EXPECT_EQ(OVLReportGetIndent(grouping, FunctionA, items.get()), u"    "_s);
  EXPECT_THROW(OVLReportGetParent(grouping, Line), EAssertionFailed);
  // A null list passed explicitly is an error, unlike leaving the list out.
  EXPECT_THROW(OVLReportGetParent(grouping, First, nullptr), EAssertionFailed);
  EXPECT_THROW(OVLReportGetEnergyObjectParent(TOVLEnergyObjectsGroupType::SelectByTESNEnterprise, First),
               EAssertionFailed);
  // The selection grouping gives null here, where asking for a parent with it asserts.
  EXPECT_EQ(GetGroupItemByType(First, TOVLEnergyObjectsGroupType::SelectByTESNEnterprise), nullptr);
}

TEST_F(ReportHelpersTest, GroupItemFiltersReachTheObjectThroughItsAncestors) {
  const auto grouping = TOVLEnergyObjectsGroupType::ByTESNEnterprise;
  // An object passes for itself and for its ancestors, but not for its neighbour Second.
  EXPECT_TRUE(OVLReportFilterByGroupItem(First, grouping, First));
  EXPECT_FALSE(OVLReportFilterByGroupItem(First, grouping, Second));
  EXPECT_TRUE(OVLReportFilterByGroupItem(First, grouping, RootSystem));
  // Owner is no ancestor in the system grouping; the next line finds it once the grouping follows
  // the organizations.
  EXPECT_FALSE(OVLReportFilterByGroupItem(First, grouping, Owner));
  EXPECT_TRUE(OVLReportFilterByGroupItem(First, TOVLEnergyObjectsGroupType::ByManagingOrganization, Owner));
  EXPECT_THROW(OVLReportFilterByGroupItem(First, grouping, Line), EAssertionFailed);
  // One match is enough: Second does not fit, RootSystem does.
  EXPECT_TRUE(OVLReportFilterByGroupItemTotal(First, grouping, List({Second, RootSystem}).get()));
  EXPECT_THROW(OVLReportFilterByGroupItemTotal(First, grouping, nullptr), EAssertionFailed);
  EXPECT_TRUE(IsSuitableEnergyObject(First, List({RootSystem}).get(), grouping));
  EXPECT_FALSE(IsSuitableEnergyObject(First, List({Second}).get(), grouping));
}

TEST_F(ReportHelpersTest, DatesCountByWholeDays) {
  // Both bounds carry 10:00. If times were compared, 1:00 on the first day and 23:00 on the last
  // would drop out.
  const TDateTime start = Day(2026, 5, 10, 10);
  const TDateTime end = Day(2026, 5, 20, 10);
  // An empty date passes the filter.
  EXPECT_TRUE(OVLReportFilterByDate(TDateTime(), start, end));
  EXPECT_TRUE(OVLReportFilterByDate(Day(2026, 5, 10, 1), start, end));
  EXPECT_TRUE(OVLReportFilterByDate(Day(2026, 5, 20, 23), start, end));
  EXPECT_FALSE(OVLReportFilterByDate(Day(2026, 5, 21, 0), start, end));
  // The whole part of the value is the day, so 0.75 is a time without a date and counts as empty.
  EXPECT_TRUE(IsDateEmpty(TDateTime(0.75)));
  EXPECT_FALSE(IsDateEmpty(start));

  QString message;
  // The start is an hour after the end, but on the same day, so the period is valid.
  EXPECT_TRUE(OVLReportValidateDate(Day(2026, 5, 10, 10), Day(2026, 5, 10, 9), message));
  EXPECT_FALSE(OVLReportValidateDate(Day(2026, 5, 10, 10), Day(2026, 5, 9, 10), message));
  EXPECT_EQ(message, u"Неправильно указанные параметры:\r\nНачальная дата позже конечной даты\r\n"_s);
  EXPECT_FALSE(OVLReportValidateDate(TDateTime(), TDateTime(), message));
  // The text is replaced, not added to: nothing remains of the message from the call before.
  EXPECT_EQ(message, u"Неправильно указанные параметры:\r\nНачальная дата\r\nКонечная дата\r\n"_s);
}

TEST_F(ReportHelpersTest, PercentTextsUseAPoint) {
  EXPECT_EQ(OVLReportGetPercent(1, 3, 2), u"33.33"_s);
  // 66.67 is rounded to 67, and with no decimals there is no point either.
  EXPECT_EQ(OVLReportGetPercent(2, 3, 0), u"67"_s);
  // A zero total gives a dash instead of a division.
  EXPECT_EQ(OVLReportGetPercent(1, 0, 2), u"-"_s);
  // This variant also gives a dash for a zero part.
  EXPECT_EQ(OVLReportGetPercentOrDefault(0, 3, 2), u"-"_s);
  EXPECT_EQ(OVLReportGetPercentOrDefault(1, 0, 2), u"-"_s);
  EXPECT_EQ(OVLReportGetPercentOrDefault(3, 3, 1), u"100.0"_s);
}

TEST_F(ReportHelpersTest, VoltageClasses) {
  EXPECT_EQ(OVLReportGetVoltageClassDisplayText(6), u"750-1150 кВ"_s);
  EXPECT_EQ(OVLReportGetVoltageClassDisplayText(3), u"220 кВ"_s);
  EXPECT_EQ(OVLReportGetVoltageClassDisplayText(0), u"6-10 кВ"_s);
  EXPECT_TRUE(OVLReportFilterByVoltageClass(Kv110, 2));
  EXPECT_FALSE(OVLReportFilterByVoltageClass(Kv110, 3));
  EXPECT_FALSE(OVLReportFilterByVoltageClass(nullptr, 2));
  TOVLVoltageClassifierItem* volts = NewVoltage(154);
  // The number 154 would fit the 110 to 154 class made below; the unit В instead of кВ keeps it
  // out.
  volts->SetVoltageUnit(u"В"_s);
  EXPECT_FALSE(OVLReportFilterByVoltageClass(volts, 2));

  // Registration is static and not tied to the fixture, so the last line of the test undoes it.
  TBaseClassifier::Register<TOVLVoltageClassClassifier>();
  auto* book = ClassifiersController()->Get<TOVLVoltageClassClassifier>();
  const auto newClass = [book](double AMin, double AMax) {
    auto* item = static_cast<TOVLVoltageClassClassifierItem*>(book->Add());
    item->SetMinVoltage(AMin);
    item->SetMaxVoltage(AMax);
    return item;
  };
  // The class with the range 0 to 0 is the answer for a missing voltage or one in another unit.
  TOVLVoltageClassClassifierItem* undefined = newClass(0, 0);
  TOVLVoltageClassClassifierItem* high = newClass(110, 154);
  // Also covers 110, yet the lookup returns the class added before it. As 110 is that class's
  // minimum, the bounds count as inside.
  newClass(100, 220);
  EXPECT_EQ(OVLGetVoltageClass2(Kv110), high);
  EXPECT_EQ(OVLGetVoltageClass2(volts), undefined);
  EXPECT_EQ(OVLGetVoltageClass2(nullptr), undefined);
  // A proper voltage that fits no range gives null, not the undefined class.
  EXPECT_EQ(OVLGetVoltageClass2(NewVoltage(500)), nullptr);
  TBaseClassifier::Unregister<TOVLVoltageClassClassifier>();
}

TEST_F(ReportHelpersTest, ActuationTypeByTheExactShortName) {
  const struct {
    const char* Code;
    TActuationType Type;
  } cases[] = {{"ПУ2", atRight},  {"НЛ", atFake},    {"НО", atFail},  {"Д", atAllow},
               {"Н", atNegative}, {"??", atUnknown}, {"НЛ ", atNone}, {"П сигнал", atNone}};
  TOVLEstimations book;
  for (const auto& c : cases) {
    auto* estimation = OVLNamedItem<TOVLEstimation>(book.Add(), QString::fromUtf8(c.Code), NextID());
    TOVLFunctionCard* card = FunctionCardOf(nullptr, FunctionA);
    card->SetEstimation(estimation);
    EXPECT_EQ(OVLGetActuationType(card), c.Type) << c.Code;
  }
  // A card without an estimation gives atNone too.
  EXPECT_EQ(OVLGetActuationType(FunctionCardOf(nullptr, FunctionA)), atNone);
}

TEST_F(ReportHelpersTest, ListsEstimationsAndCulpabilities) {
  // A null list means no restriction and contains everything; an empty one contains nothing.
  EXPECT_TRUE(TReportHelpers::IsListContains(nullptr, First));
  EXPECT_FALSE(TReportHelpers::IsListContains(List({}).get(), First));
  EXPECT_TRUE(TReportHelpers::IsListContains(List({First}).get(), First));
  EXPECT_FALSE(TReportHelpers::IsListContains(List({First}).get(), nullptr));

  TOVLFunctionCard* card = FunctionCardOf(nullptr, FunctionA, u"Д"_s);
  EXPECT_FALSE(TReportHelpers::IsNegativeEstimation(card));  // the card model's wider set holds "Д"
  card->SetEstimation(Estimation[u"НО"_s]);
  EXPECT_TRUE(TReportHelpers::IsNegativeEstimation(card));
  AddCulpability(card, Cause, DefaultCategory, Owner);
  EXPECT_TRUE(TReportHelpers::IsSuitableStaffCulpability(card, {u"Ошибка"_s}));
  // The comparison is case-sensitive.
  EXPECT_FALSE(TReportHelpers::IsSuitableStaffCulpability(card, {u"ошибка"_s}));

  // Returns the index of the match, or -1 when there is none.
  EXPECT_EQ(OVLReportSearchInArr(u"b"_s, {u"a"_s, u"b"_s}), 1);
  EXPECT_EQ(OVLReportSearchInArr(u"B"_s, {u"a"_s, u"b"_s}), -1);
  EXPECT_TRUE(OVLReportFindInArr(u"a"_s, OVLReportCopyArr({u"a"_s})));
}

TEST_F(ReportHelpersTest, ExecutorAndProducers) {
  Data.SetExecutorName(u"Иванов И.И."_s);
  EXPECT_EQ(GetExecutorName(&Data), u"Иванов И.И."_s);
  // A phone made of blanks counts as no phone.
  Data.SetExecutorPhone(u"  "_s);
  EXPECT_EQ(GetExecutorName(&Data), u"Иванов И.И."_s);
  Data.SetExecutorPhone(u"123"_s);
  // The phone adds only the comma; its digits are not part of this text.
  EXPECT_EQ(GetExecutorName(&Data), u"Иванов И.И.,"_s);

  Data.SetOrganizationOVL(List({}));
  EXPECT_TRUE(IsSecondEquipmentContainsInOrganizationOVL(&Data, DeviceA));  // no producer
  // The producer is set on the panel name, and the answer for DeviceA changes with it. Its owner
  // must now be in the list, which is still empty.
  PanelName->SetProducer(Owner);
  EXPECT_FALSE(IsSecondEquipmentContainsInOrganizationOVL(&Data, DeviceA));
  Data.SetOrganizationOVL(List({Owner}));
  EXPECT_TRUE(IsSecondEquipmentContainsInOrganizationOVL(&Data, DeviceA));
}

TEST_F(ReportHelpersTest, AFullyChosenBranchIsNamedOnceByItsTop) {
  EXPECT_EQ(OVLReportGetGroupItemDescription(nullptr), QString());
  auto* other = static_cast<TOVLTESNEnterprise*>(RootSystem->AddChild());
  other->SetShortName(u"Пермь"_s);
  other->SetID(NextID());
  // Energy objects are no tree items and are left out.
  EXPECT_EQ(OVLReportGetGroupItemDescription(List({System, RootSystem, other, First}).get()),
            u"Свердл; ОЭС; Пермь"_s);
  // With the top first and both its children chosen, its name stands for the branch. In the list
  // above System came before it, and all three were named.
  EXPECT_EQ(OVLReportGetGroupItemDescription(List({RootSystem, System, other}).get()), u"ОЭС"_s);
  // System is not chosen, so the branch is incomplete and both items are named.
  EXPECT_EQ(OVLReportGetGroupItemDescription(List({RootSystem, other}).get()), u"ОЭС; Пермь"_s);
}

}  // namespace
