#pragma once

// The coefficient formulas of the regulatory forms over actuation counters, and the readiness coefficient
// of a device over a period.
//
//   auto counters = TIntegerParameters::CreateWithEnum<TActuationType>();
//   counters.IncCount(atRight, 3);  counters.IncCount(atFail, 1);
//   TReportCalculations::CalculateK(counters, {atFail});     // 0.75
//   TReportCalculations::CalculateK1(counters);              // 75
//
// Runs on the build task.

#include "Common/DateTimeU.h"
#include "EventCards/ActuationTypeEnumerationU.h"
#include "EventCards/EstimationHelpersU.h"
#include "Reports/Common/ReportRowsU.h"
#include "Reports/Common/ReportValueFormatterU.h"

#include <QList>

class TOVLSecondEquipmentPanel;

class TReportCalculations final {
 public:
  TReportCalculations() = delete;

  // R / (R + the counters of the listed types), R the right actuations: NaN when the sum is 0, else 0
  // without a right actuation.
  static long double CalculateK(const TIntegerParameters& AParameters,
                                const QList<TActuationType>& AnActuationTypes);
  // 100 * CalculateK over the false, failing and excessive actuations.
  static long double CalculatePercentK(const TIntegerParameters& AParameters);
  static long double CalculateK1(const TIntegerParameters& AParameters) {
    return CalculatePercentK(AParameters);
  }
  // Sets AValue to the share of the period, from AStartDate (or the device's later start) to the midnight
  // after AnEndDate's day (or the device's earlier stop), in which the device was not idle: within [0, 1],
  // and 0 when nothing of the period remains.
  static void CalculateKgotovn(const TOVLSecondEquipmentPanel* APanel, TReportCofficientValue& AValue,
                               TDateTime AStartDate, TDateTime AnEndDate);
};
