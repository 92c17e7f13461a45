/*
 * Clips a device's idle periods to a report period and measures them in whole minutes expressed as
 * hours. Periods from GetPeriods may overlap, so GetCoveredHours merges them before GetHours
 * measures each merged span.
 */
#include "Reports/Common/OVLIdlePeriodUtilsU.h"

#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"

#include <algorithm>

namespace {

qint64 MSecs(TDateTime AValue) {
  qint64 day = 0;
  int msecs = 0;
  AValue.SplitToDayAndMSecs(day, msecs);
  return day * 86400000LL + msecs;
}

}  // namespace

TReportIdlePeriods TIdlePeriodUtils::GetPeriods(const TOVLSecondEquipmentPanel* APanel, TDateTime AStartDate,
                                                TDateTime AnEndDate) {
  TReportIdlePeriods result;
  if (!APanel) return result;
  for (const TOVLIdlePeriod* period : APanel->GetIdlePeriods()) {
    const TDateTime start = std::max(period->GetStartDate(), AStartDate);
    const TDateTime stop = std::min(period->GetStopDate(), AnEndDate);
    // Periods that only touch the boundary, or lie outside it, end up with start not before stop.
    if (!(start < stop)) continue;
    result.push_back({start, stop});
  }
  return result;
}

TReportIdlePeriods TIdlePeriodUtils::GetPeriodsWithNextEndDay(const TOVLSecondEquipmentPanel* APanel,
                                                              TDateTime AStartDate, TDateTime AnEndDate) {
  return GetPeriods(APanel, AStartDate, AnEndDate + 1);
}

double TIdlePeriodUtils::GetHours(TDateTime AStart, TDateTime AStop) {
  // The part minute is cut from the difference, not from each moment: 10:00:30 to 11:31:00 is 90
  // minutes, or 1.5 hours.
  const qint64 minutes = (MSecs(AStop) - MSecs(AStart)) / 60000;
  return minutes > 0 ? static_cast<double>(minutes) / 60 : 0;
}

double TIdlePeriodUtils::GetCoveredHours(const TReportIdlePeriods& APeriods) {
  // Sorting pointers leaves the caller's list in its order.
  std::vector<const TReportIdlePeriod*> sorted;
  sorted.reserve(APeriods.size());
  for (const TReportIdlePeriod& period : APeriods) sorted.push_back(&period);
  std::sort(sorted.begin(), sorted.end(),
            [](const TReportIdlePeriod* ALeft, const TReportIdlePeriod* ARight) {
              return ALeft->StartDate < ARight->StartDate;
            });
  double hours = 0;
  for (size_t i = 0; i < sorted.size();) {
    TDateTime start = sorted[i]->StartDate;
    TDateTime stop = sorted[i]->StopDate;
    // Needs the order by start. Touching periods are joined as well, so part minutes are cut once
    // per span: 1–3, 2–5 and 7–8 o'clock give 4 + 1 = 5 hours.
    for (++i; i < sorted.size() && sorted[i]->StartDate <= stop; ++i)
      stop = std::max(stop, sorted[i]->StopDate);
    hours += GetHours(start, stop);
  }
  return hours;
}
