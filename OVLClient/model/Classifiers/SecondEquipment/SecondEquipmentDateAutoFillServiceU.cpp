/*
 * Fits a function's start and stop into its device's service span, each end on its own and by date
 * alone: a start of 5 March against a device start of 10 March 14:30 becomes 10 March.
 */
#include "Classifiers/SecondEquipment/SecondEquipmentDateAutoFillServiceU.h"

#include "Common/DateUtilsU.h"

void TSecondEquipmentDateAutoFillService::FillDates(TDateTime APanelStartDate, TDateTime APanelStopDate,
                                                    TDateTime& AStartDate, TDateTime& AStopDate) {
  AStartDate = AStartDate.DatePart();
  AStopDate = AStopDate.DatePart();
  if (APanelStartDate != TDateTime() &&
      (!TDateUtils::HasDate(AStartDate) || AStartDate < APanelStartDate.DatePart()))
    AStartDate = APanelStartDate.DatePart();
  if (APanelStopDate != TDateTime() &&
      (!TDateUtils::HasDate(AStopDate) || AStopDate > APanelStopDate.DatePart()))
    AStopDate = APanelStopDate.DatePart();
}
