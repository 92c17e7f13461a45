// Which device functions the report function filter keeps.

#include "reports/ReportsFixture.h"

#include "Reports/Common/OVLSecondEquipmentFilterU.h"

namespace {

using SecondEquipmentFilterTest = ReportsFixture;

// Name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. An empty Start or Stop means the function has no such date.
struct TServiceCase {
  const char* Name;
  TDateTime Start, Stop;  // of the function
  bool Date, EndDate;     // passes the date and the end-date test of the period 01.05.2026 - 31.12.2026
};

// GoogleTest finds this overload by the argument's type and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const TServiceCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }

// The hour defaults to midnight; cases that depend on the time of day pass it.
TDateTime D(int AYear, int AMonth, int ADay, int AHour = 0) {
  return TDateTime::EncodeDateTime(AYear, AMonth, ADay, AHour, 0);
}

// ReportsFixture takes no parameter, so the interface is added beside it to supply GetParam.
class ServicePeriodTest : public ReportsFixture, public ::testing::WithParamInterface<TServiceCase> {};

TEST_P(ServicePeriodTest, DateAndEndDate) {
  const TServiceCase& c = GetParam();
  FunctionA->SetStartDate(c.Start);
  FunctionA->SetStopDate(c.Stop);
  Data.SetStartDate(D(2026, 5, 1));
  Data.SetEndDate(D(2026, 12, 31));
  EXPECT_EQ(TOVLSecondEquipmentFilter::FilterByDate(FunctionA, &Data), c.Date);
  EXPECT_EQ(TOVLSecondEquipmentFilter::FilterByEndDate(FunctionA, &Data), c.EndDate);
}

// The two tests treat the end day differently. A stop at 18:00 on 31.12 fails the end-date test
// although the period's end is set to midnight, so that day counts as a whole. A start at 18:00 on
// the same day fails the date test but passes the end-date test.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServicePeriodTest,
    ::testing::Values(TServiceCase{"NoDates", {}, {}, true, true},
                      TServiceCase{"StoppedWithinThePeriod", D(2026, 3, 1), D(2026, 6, 1), true, false},
                      TServiceCase{"StoppedOnTheEndDay", D(2026, 3, 1), D(2026, 12, 31, 18), true, false},
                      TServiceCase{"StoppedAfterTheEndDay", D(2026, 3, 1), D(2027, 1, 1), true, true},
                      TServiceCase{"StoppedBeforeThePeriod", D(2026, 1, 1), D(2026, 4, 30), false, false},
                      TServiceCase{"StartedOnTheEndDayLater", D(2026, 12, 31, 18), {}, false, true},
                      TServiceCase{"StartedAfterThePeriod", D(2027, 1, 2), {}, false, false}),
    [](const ::testing::TestParamInfo<TServiceCase>& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(SecondEquipmentFilterTest, WithoutKindsEveryFunctionInBookOrder) {
  QList<int> steps;
  const auto functions = TOVLSecondEquipmentFilter::GetSecondEquipments(
      &Data, {}, [&steps](int APercent) { steps.append(APercent); });
  EXPECT_EQ(functions->ToArray(), QList<TOVLSecondEquipment*>({FunctionA, FunctionB}));
  // Progress is reported before each function as index * 100 / count: 0 * 100 / 2 = 0, then 1 *
  // 100 / 2 = 50. A caller must not wait for 100.
  EXPECT_EQ(steps, QList<int>({0, 50}));
}

TEST_F(SecondEquipmentFilterTest, KindsTestTheListsTheyHoldAndAbsentListsHoldNothing) {
  // No panel names are set yet. Asking for a kind whose list is absent keeps nothing; to skip a
  // test, leave its kind out.
  EXPECT_TRUE(TOVLSecondEquipmentFilter::GetSecondEquipments(&Data, {seftPanelName})->IsEmpty());
  Data.SetPanelNames(List({PanelName}));
  Data.SetEnergyObjectGroupItems(List({System}));
  Data.SetExecutions(List({Execution}));
  Data.SetEnergyObjectTypes(List({Type}));
  Data.SetVoltages(List({Kv110}));
  const TSecondEquipmentFilterTypes all{
      seftDate,         seftEndDate,          seftPanelName,        seftExecution, seftHasSecondEquipmentName,
      seftEnergyObject, seftEnergyObjectType, seftOrganizationsOVL, seftVoltage};
  // A function must pass every kind asked for, so a count of 2 shows that none of the nine rejects
  // either function.
  EXPECT_EQ(TOVLSecondEquipmentFilter::GetSecondEquipments(&Data, all)->GetCount(), 2);
  // The functions serve the bus (110 kV); a list of other voltages keeps none of them.
  Data.SetVoltages(List({Kv220}));
  EXPECT_TRUE(TOVLSecondEquipmentFilter::GetSecondEquipments(&Data, {seftVoltage})->IsEmpty());
  // Under another power system than theirs.
  Data.SetEnergyObjectGroupItems(List({Second}));
  // The voltage list still holds only 220 kV, but it plays no part because its kind is not asked
  // for.
  EXPECT_TRUE(TOVLSecondEquipmentFilter::GetSecondEquipments(&Data, {seftEnergyObject})->IsEmpty());
}

TEST_F(SecondEquipmentFilterTest, TheChainStopsAtTheFirstFailureAndTheCallersPredicateIsLast) {
  QStringList calls;
  TOVLSecondEquipmentCustomFilter chain;
  chain
      .AppendFilter([&calls](const TOVLSecondEquipment*, const TOVLBaseReportData*) {
        calls.append(u"first"_s);
        return false;
      })
      .AppendFilter([&calls](const TOVLSecondEquipment*, const TOVLBaseReportData*) {
        calls.append(u"second"_s);
        return true;
      });
  // The log holds only "first": the second filter would accept, but it is never called once the
  // first refuses.
  EXPECT_FALSE(chain.IsSuitable(FunctionA, &Data));
  EXPECT_EQ(calls, QStringList({u"first"_s}));
  // An empty chain accepts everything.
  EXPECT_TRUE(TOVLSecondEquipmentCustomFilter().IsSuitable(FunctionA, &Data));

  // Each kind adds one filter to the chain.
  EXPECT_EQ(TOVLSecondEquipmentFilter::GetFilter({seftDate, seftVoltage})->GetCount(), 2);
  // The empty third argument means no progress callback. The predicate narrows what the kinds let
  // through, here from two functions to FunctionB.
  const auto kept = TOVLSecondEquipmentFilter::GetSecondEquipments(
      &Data, {seftHasSecondEquipmentName}, {},
      [this](const TOVLSecondEquipment* AFunction, const TOVLBaseReportData*) {
        return AFunction == FunctionB;
      });
  EXPECT_EQ(kept->ToArray(), QList<TOVLSecondEquipment*>({FunctionB}));
}

}  // namespace
