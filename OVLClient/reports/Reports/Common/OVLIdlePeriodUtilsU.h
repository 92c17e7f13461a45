#pragma once

// The idle periods of a device within a report period, clipped to it, and the hours between two moments.
//
//   auto periods = TIdlePeriodUtils::GetPeriods(device, start, end);    // each within [start, end]
//   TIdlePeriodUtils::GetHours(periods.front().StartDate, periods.front().StopDate);
//
// Runs on the build task.

#include "Common/DateTimeU.h"

#include <vector>

class TOVLSecondEquipmentPanel;

struct TReportIdlePeriod {
  TDateTime StartDate;
  TDateTime StopDate;
};
using TReportIdlePeriods = std::vector<TReportIdlePeriod>;

class TIdlePeriodUtils final {
 public:
  TIdlePeriodUtils() = delete;

  // The device's idle periods in list order, each clipped to [AStartDate, AnEndDate] (full date-times);
  // periods that leave nothing inside, or whose stop is not after their start, are dropped.
  static TReportIdlePeriods GetPeriods(const TOVLSecondEquipmentPanel* APanel, TDateTime AStartDate,
                                       TDateTime AnEndDate);
  // GetPeriods up to one day after AnEndDate.
  static TReportIdlePeriods GetPeriodsWithNextEndDay(const TOVLSecondEquipmentPanel* APanel,
                                                     TDateTime AStartDate, TDateTime AnEndDate);
  // The whole minutes from AStart to AStop (a part minute not counted) in hours; 0 when AStop is not later.
  static double GetHours(TDateTime AStart, TDateTime AStop);
  // The hours covered by the periods, a span covered by several periods counted once.
  static double GetCoveredHours(const TReportIdlePeriods& APeriods);
};
