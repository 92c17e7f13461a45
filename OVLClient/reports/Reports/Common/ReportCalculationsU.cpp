/*
 * Computes two kinds of coefficient without keeping any state: the share of right actuations among
 * chosen counters, and the share of a period in which a device was not idle. The first may return
 * NaN for "no value", the second sets a number in every case.
 */
#include "Reports/Common/ReportCalculationsU.h"

#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Reports/Common/OVLIdlePeriodUtilsU.h"

#include <algorithm>
#include <limits>

long double TReportCalculations::CalculateK(const TIntegerParameters& AParameters,
                                            const QList<TActuationType>& AnActuationTypes) {
  // Summed in long double: counters near the integer limit must not wrap.
  const long double right = AParameters.GetParameter(atRight);
  long double total = right;
  for (TActuationType type : AnActuationTypes) total += AParameters.GetParameter(type);
  // Tested before right: with all counters at 0 the next line would turn "no actuations" into the
  // worst result, 0.
  if (total == 0) return std::numeric_limits<long double>::quiet_NaN();
  if (right == 0) return 0;
  return right / total;
}

long double TReportCalculations::CalculatePercentK(const TIntegerParameters& AParameters) {
  // NaN stays NaN when multiplied, so "no value" passes through.
  return 100 * CalculateK(AParameters, {atFake, atFail, atExcessive});
}

void TReportCalculations::CalculateKgotovn(const TOVLSecondEquipmentPanel* APanel,
                                           TReportCofficientValue& AValue, TDateTime AStartDate,
                                           TDateTime AnEndDate) {
  TDateTime start = AStartDate;
  // The whole last day counts: an end of 5 March 14:00 becomes 6 March 00:00.
  TDateTime end = AnEndDate.DatePart() + 1;
  if (APanel) {
    // A date of 0 means not set; taken as a stop date it would pull end to 0 and leave no period.
    if (APanel->GetStartDate().Value() != 0) start = std::max(start, APanel->GetStartDate());
    if (APanel->GetStopDate().Value() != 0) end = std::min(end, APanel->GetStopDate());
  }
  const double total = TIdlePeriodUtils::GetHours(start, end);
  if (total <= 0) {
    AValue.SetValue(0);
    return;
  }
  const double idle = TIdlePeriodUtils::GetCoveredHours(TIdlePeriodUtils::GetPeriods(APanel, start, end));
  // 200 hours with 50 idle give 0.75; total is above 0 here, so the division is defined.
  AValue.SetValue(std::clamp((total - idle) / total, 0.0, 1.0));
}
