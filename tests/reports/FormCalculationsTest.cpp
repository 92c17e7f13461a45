// The device filter, the delegate rule of the device-to-group map, the idle periods within a report
// period and the coefficient formulas of the regulatory forms.

#include "reports/FormReportsFixture.h"

#include "Reports/Common/OVLIdlePeriodUtilsU.h"
#include "Reports/Common/OVLSecondEquipmentPanelFilterU.h"
#include "Reports/Common/ReportCalculationsU.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace {

// The year comes last and defaults to 2026, so At(1, 31, 18) is 31 January 2026, 18:00. A date in
// another year has to spell out hour and minute first, as in At(12, 31, 23, 0, 2025).
TDateTime At(int AMonth, int ADay, int AHour = 0, int AMinute = 0, int AYear = 2026) {
  return TDateTime::EncodeDateTime(AYear, AMonth, ADay, AHour, AMinute);
}

class FormCalculationsTest : public FormReportsFixture {};

TEST_F(FormCalculationsTest, TheDeviceFilterChecksTheServicePeriodAndTheChosenGroupItems) {
  Data.SetStartDate(At(1, 1));
  Data.SetEndDate(At(1, 31, 18));
  TOVLSecondEquipmentPanel* device = DeviceOn(u"Ш"_s, First);
  // An empty set of filter kinds gives a filter without conditions, and such a filter lets the
  // device through.
  const auto none = TOVLSecondEquipmentPanelFilter::GetFilter({});
  EXPECT_EQ(none->GetCount(), 0);
  EXPECT_TRUE(none->IsSuitable(device, &Data));

  // A default TDateTime stands for a date that is not set. ReportEnd varies by case because its
  // time of day decides some of them.
  struct TCase {
    const char* Name;
    TDateTime Start, Stop, ReportEnd;
    bool Expected;
  };
  // Both bounds are inclusive and compared with their time of day. A start at 12:00 on 31 January
  // passes against an end at 18:00 but fails against an end at 00:00 of the same day, so the end
  // is not widened to the whole day here. A stop exactly at 1 January 00:00 still touches the
  // period, while one an hour earlier does not.
  const std::vector<TCase> cases = {
      {"no service dates", {}, {}, At(1, 31, 18), true},
      {"started at noon of the end day, the report ending later that day",
       At(1, 31, 12),
       {},
       At(1, 31, 18),
       true},
      {"started at noon of the end day, the report ending at its midnight",
       At(1, 31, 12),
       {},
       At(1, 31),
       false},
      {"stopped before the start", {}, At(12, 31, 23, 0, 2025), At(1, 31), false},
      {"stopped on the start", {}, At(1, 1), At(1, 31), true},
  };
  const auto byDate = TOVLSecondEquipmentPanelFilter::GetFilter({sepftDate});
  // One device and one parameter object serve all cases, so each pass sets both service dates and
  // the report end again; a value left over from the previous case would change the result.
  for (const TCase& c : cases) {
    device->SetStartDate(c.Start);
    device->SetStopDate(c.Stop);
    Data.SetEndDate(c.ReportEnd);
    EXPECT_EQ(byDate->IsSuitable(device, &Data), c.Expected) << c.Name;
  }

  // A chosen object under an unchosen system passes; with nothing of its chain chosen it fails.
  const auto byGroup = TOVLSecondEquipmentPanelFilter::GetFilter({sepftEnergyObject});
  // The service dates left by the last case lie within the period, so the results from here on
  // depend on the chosen items alone.
  Choose({First});
  EXPECT_TRUE(byGroup->IsSuitable(device, &Data));
  Choose({RootSystem});
  EXPECT_TRUE(byGroup->IsSuitable(device, &Data));
  Choose({Second});
  EXPECT_FALSE(byGroup->IsSuitable(device, &Data));
  // A missing list of chosen items fails the device; it does not mean "no restriction".
  Data.SetEnergyObjectGroupItems(nullptr);
  EXPECT_FALSE(byGroup->IsSuitable(device, &Data));
}

// The delegate of the tests: РЗ, РА, РАС and ТА are report groups of their own, СА a side group, any other
// group leaves the device out.
class FormProviderTest : public FormCalculationsTest {
 protected:
  // The result tells whether the group is accepted at all, ASide whether it is accepted without
  // deciding the report group. Names are compared whole: УСА is not СА and gives false, and so
  // does the empty name of a function without standard function. AReportGroup is filled even on
  // rejection, so it counts only when the result is true.
  static bool Rule(const QString& AGroup, bool& ASide, QString& AReportGroup) {
    ASide = AGroup == u"СА";
    AReportGroup = AGroup;
    return ASide || QStringList{u"РЗ"_s, u"РА"_s, u"РАС"_s, u"ТА"_s}.contains(AGroup);
  }
  QString GroupOf(const TPanelToRegGroupMap& AMap, TOVLSecondEquipmentPanel* ADevice) {
    const QString* group = AMap.Find(ADevice);
    return group ? *group : u"<none>"_s;
  }
};

TEST_F(FormProviderTest, DevicesOfSeveralReportGroupsAreMultiFunctionalWhenAllowed) {
  // Each entry of Groups becomes one function of the device, an empty string being a function
  // without standard function. The two expected texts differ only where several report groups
  // meet.
  struct TCase {
    const char* Name;
    QStringList Groups;
    QString WithMfu, WithoutMfu;
  };
  // Equal groups collapse into one, so РЗ twice stays РЗ. Two different ones, РА and РАС, give МФУ
  // if that is allowed and otherwise leave the device out. СА is ignored next to ТА, but alone it
  // yields no group. A single rejected function removes the device even when an accepted one came
  // before it.
  const std::vector<TCase> cases = {
      {"one group", {u"РЗ"_s, u"РЗ"_s}, u"РЗ"_s, u"РЗ"_s},
      {"РА and РАС", {u"РА"_s, u"РАС"_s}, u"МФУ"_s, u"<none>"_s},
      {"a side group does not decide", {u"СА"_s, u"ТА"_s}, u"ТА"_s, u"ТА"_s},
      {"only side groups", {u"СА"_s}, u"<none>"_s, u"<none>"_s},
      {"a rejected group after an accepted one", {u"РЗ"_s, u"УСА"_s}, u"<none>"_s, u"<none>"_s},
      {"a function without standard function", {u"РЗ"_s, QString()}, u"<none>"_s, u"<none>"_s},
  };
  std::vector<TOVLSecondEquipmentPanel*> devices;
  // Devices are created in the order of the cases: the loop below pairs them by index, and the
  // check of the map's order relies on it too.
  for (const TCase& c : cases) devices.push_back(DeviceWith(QString::fromUtf8(c.Name), First, c.Groups));
  // The two empty arguments are the device filter and the function filter; left empty they exclude
  // nothing. The last argument allows МФУ.
  const TPanelToRegGroupMap withMfu =
      TOVLSecondEquipmentPanelProvider::GetPanelToRegGroupMap(Rule, {}, {}, true);
  const TPanelToRegGroupMap withoutMfu =
      TOVLSecondEquipmentPanelProvider::GetPanelToRegGroupMap(Rule, {}, {}, false);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(GroupOf(withMfu, devices[i]), cases[i].WithMfu) << cases[i].Name;
    EXPECT_EQ(GroupOf(withoutMfu, devices[i]), cases[i].WithoutMfu) << cases[i].Name;
  }
  // Devices come in the order of their first function: the fixture's two, then the cases'.
  QList<TOVLSecondEquipmentPanel*> order;
  for (const auto& [device, group] : withMfu) order << device;
  // The last three devices are absent because a device left out has no entry at all, not an entry
  // with an empty group.
  EXPECT_EQ(order, (QList<TOVLSecondEquipmentPanel*>{DeviceA, DeviceB, devices[0], devices[1], devices[2]}));
}

TEST_F(FormProviderTest, TheFiltersPassOverFunctionsAndLeaveDevicesOut) {
  // With both functions counted this device would be МФУ. Getting РАС below therefore proves that
  // a function passed over has no say in the group, and that it does not reject the device as an
  // unknown group would.
  TOVLSecondEquipmentPanel* mixed = DeviceOn(u"Смешанное"_s, First);
  TOVLSecondEquipment* ra = FunctionOf(mixed, u"РА"_s);
  FunctionOf(mixed, u"РАС"_s);
  // The РА function passed over: the device has one group left.
  TPanelToRegGroupMap map = TOVLSecondEquipmentPanelProvider::GetPanelToRegGroupMap(
      Rule, {}, [&](const TOVLSecondEquipment* AFunction) { return AFunction != ra; }, true);
  EXPECT_EQ(GroupOf(map, mixed), u"РАС"_s);
  map = TOVLSecondEquipmentPanelProvider::GetPanelToRegGroupMap(
      Rule, [&](const TOVLSecondEquipmentPanel* APanel) { return APanel != mixed; }, {}, true);
  EXPECT_EQ(GroupOf(map, mixed), u"<none>"_s);
  // The device filter takes out only the device it refuses; the others keep their group.
  EXPECT_EQ(GroupOf(map, DeviceA), u"РЗ"_s);
}

TEST(ReportCalculationsTest, TheCoefficientFormulas) {
  // Listed names the kinds that weigh against the right actuations. Kinds that are counted but not
  // listed must not influence the result.
  struct TCase {
    const char* Name;
    int Right, Fake, Fail, Excessive;
    QList<TActuationType> Listed;
    double Expected;  // NaN: no value
  };
  const double nan = std::nan("");
  // The value is right / (right + listed kinds). Three right and one failing give 3 / (3 + 1) =
  // 0.75, the 5 fake and 7 excessive ones being ignored; with all kinds listed it is 2 / (2 + 1 +
  // 1 + 0) = 0.5. Without right actuations 0 / 2 is a true zero, whereas an empty divisor gives
  // NaN, meaning no value.
  const std::vector<TCase> cases = {
      {"nothing counted", 0, 0, 0, 0, {atFail}, nan},
      {"no right actuation", 0, 0, 2, 0, {atFail}, 0},
      {"three right and one failing", 3, 5, 1, 7, {atFail}, 0.75},
      {"every listed kind", 2, 1, 1, 0, {atFake, atFail, atExcessive}, 0.5},
  };
  for (const TCase& c : cases) {
    auto counters = TIntegerParameters::CreateWithEnum<TActuationType>();
    counters.IncCount(atRight, c.Right);
    counters.IncCount(atFake, c.Fake);
    counters.IncCount(atFail, c.Fail);
    counters.IncCount(atExcessive, c.Excessive);
    const long double k = TReportCalculations::CalculateK(counters, c.Listed);
    // NaN is unequal even to itself, so the case without a value needs its own check.
    if (std::isnan(c.Expected))
      EXPECT_TRUE(std::isnan(k)) << c.Name;
    else
      EXPECT_DOUBLE_EQ(static_cast<double>(k), c.Expected) << c.Name;
  }
  auto counters = TIntegerParameters::CreateWithEnum<TActuationType>();
  counters.IncCount(atRight, 9);
  counters.IncCount(atExcessive, 1);
  // K1 is on a scale of 100 and counts excessive actuations against the right ones: 9 / (9 + 1) *
  // 100 = 90.
  EXPECT_DOUBLE_EQ(static_cast<double>(TReportCalculations::CalculateK1(counters)), 90);
}

// Idle time within a report period against hours counted by hand; the readiness coefficient of a device
// over 1 to 31 January 2026 (744 hours).
TEST_F(FormCalculationsTest, IdleTimeIsClippedToThePeriodAndCountedOnce) {
  struct TPeriod {
    TDateTime Start, Stop;
  };
  // The report end is 31 January in all cases, so only its start varies. TotalHours is the part of
  // the report period in which the device was in service, the divisor of the coefficient.
  struct TCase {
    const char* Name;
    TDateTime ReportStart;
    TDateTime DeviceStart, DeviceStop;
    std::vector<TPeriod> Idle;
    double IdleHours, TotalHours;
  };
  // The end date counts as a whole day, up to 1 February 00:00, hence 31 * 24 = 744. A start on 10
  // January at 12:00 leaves 12 + 21 * 24 = 516 hours, a stop on 20 January at 12:00 leaves 19 * 24
  // + 12 = 468. Overlaps are merged: 2 to 4 and 3 to 5 January are 72 hours, not 96. In the case
  // of part minutes, 0.5 / 86400 of a day is half a second, which is cut off to leave 30 minutes.
  const std::vector<TCase> cases = {
      {"twelve hours on one day", At(1, 1), {}, {}, {{At(1, 10, 8), At(1, 10, 20)}}, 12, 744},
      {"from before the start", At(1, 1), {}, {}, {{At(12, 25, 0, 0, 2025), At(1, 5)}}, 96, 744},
      {"beyond the end: the whole last day counts", At(1, 1), {}, {}, {{At(1, 30), At(2, 3)}}, 48, 744},
      {"across midnight", At(1, 1), {}, {}, {{At(1, 15, 22), At(1, 16, 2)}}, 4, 744},
      {"ended before a mid-day start on that day",
       At(1, 10, 12),
       {},
       {},
       {{At(1, 10, 6), At(1, 10, 9)}},
       0,
       516},
      {"over a mid-day start", At(1, 10, 12), {}, {}, {{At(1, 10, 6), At(1, 10, 15)}}, 3, 516},
      {"reversed in the book", At(1, 1), {}, {}, {{At(1, 12), At(1, 10)}}, 0, 744},
      {"stopped at noon: the idle morning of that day counts",
       At(1, 1),
       {},
       At(1, 20, 12),
       {{At(1, 20, 6), At(1, 20, 18)}},
       6,
       468},
      {"started later", At(1, 1), At(1, 11), {}, {{At(1, 5), At(1, 12)}}, 24, 504},
      {"overlapping periods", At(1, 1), {}, {}, {{At(1, 2), At(1, 4)}, {At(1, 3), At(1, 5)}}, 72, 744},
      {"part minutes are not counted",
       At(1, 1),
       {},
       {},
       {{At(1, 2, 0, 0), TDateTime(At(1, 2, 0, 30).Value() + 0.5 / 86400)}},
       0.5,
       744},
      {"idle the whole time", At(1, 1), {}, {}, {{At(12, 1, 0, 0, 2025), At(3, 1)}}, 744, 744},
  };
  for (const TCase& c : cases) {
    // A new device for each case keeps the idle periods of earlier cases out of the sum.
    TOVLSecondEquipmentPanel* device = DeviceOn(QString::fromUtf8(c.Name), First);
    device->SetStartDate(c.DeviceStart);
    device->SetStopDate(c.DeviceStop);
    for (const TPeriod& period : c.Idle) Idle(device, period.Start, period.Stop);
    TReportCofficientValue readiness;
    TReportCalculations::CalculateKgotovn(device, readiness, c.ReportStart, At(1, 31));
    ASSERT_TRUE(readiness.GetHasValue()) << c.Name;
    // Started later, for example, gives (504 - 24) / 504. The tolerance must stay this tight: half
    // a second out of 744 hours shifts the result by only about 2e-7, and a looser one would hide
    // a part minute that was counted.
    EXPECT_NEAR(static_cast<double>(readiness.GetValue()), (c.TotalHours - c.IdleHours) / c.TotalHours, 1e-12)
        << c.Name;
  }
}

TEST_F(FormCalculationsTest, ThePeriodsOfADeviceAreClippedToTheFullBounds) {
  TOVLSecondEquipmentPanel* device = DeviceOn(u"Ш"_s, First);
  Idle(device, At(12, 25, 0, 0, 2025), At(1, 12));  // clipped to the start
  Idle(device, At(1, 10, 6), At(1, 10, 9));         // ends before the mid-day start: dropped
  Idle(device, At(1, 31, 6), At(2, 3));             // clipped to the end
  Idle(device, At(2, 5), At(2, 6));                 // after the end: dropped
  const auto text = [](const TReportIdlePeriods& APeriods) {
    QStringList lines;
    for (const TReportIdlePeriod& period : APeriods)
      lines << period.StartDate.ToString(u"dd.MM HH:mm"_s) + u"-"_s +
                   period.StopDate.ToString(u"dd.MM HH:mm"_s);
    return lines;
  };
  // GetPeriods takes both bounds with their time of day, so the last period is cut at 18:00 of the
  // end day.
  EXPECT_EQ(text(TIdlePeriodUtils::GetPeriods(device, At(1, 10, 12), At(1, 31, 18))),
            (QStringList{u"10.01 12:00-12.01 00:00"_s, u"31.01 06:00-31.01 18:00"_s}));
  // This variant moves the end to the following midnight: 31 January becomes 1 February 00:00. The
  // period from 5 February still lies behind it.
  EXPECT_EQ(text(TIdlePeriodUtils::GetPeriodsWithNextEndDay(device, At(1, 11), At(1, 31))),
            (QStringList{u"11.01 00:00-12.01 00:00"_s, u"31.01 06:00-01.02 00:00"_s}));
  // Bounds in the wrong order give zero hours, not minus 24.
  EXPECT_EQ(TIdlePeriodUtils::GetHours(At(1, 2), At(1, 1)), 0);
}

TEST_F(FormCalculationsTest, ReadinessPrintsWithFiveDecimalsAndIsZeroWithoutAPeriod) {
  TOVLSecondEquipmentPanel* device = DeviceOn(u"Ш"_s, First);
  Idle(device, At(1, 10, 8), At(1, 10, 20));
  TReportCofficientValue readiness;
  TReportCalculations::CalculateKgotovn(device, readiness, At(1, 1), At(1, 31));
  EXPECT_EQ(TReportValueFormatter::GetFormattedValue(readiness), u"0,98387"_s);  // 732 / 744

  // Started after the report's end: nothing of the period remains.
  device->SetStartDate(At(3, 1));
  // The same result object is passed again, so the call has to replace the earlier 0,98387.
  TReportCalculations::CalculateKgotovn(device, readiness, At(1, 1), At(1, 31));
  EXPECT_TRUE(readiness.GetHasValue());
  // A period of no length yields a real zero instead of a missing value or a division by zero.
  // Zero prints as a bare "0", without the five decimals.
  EXPECT_EQ(TReportValueFormatter::GetFormattedValue(readiness), u"0"_s);
}

}  // namespace
