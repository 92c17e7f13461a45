#pragma once

// Fits a device function's service dates into its device's: the screens apply it when the user setting
// AutoFillSecondEquipmentDates is on.
//
//   TSecondEquipmentDateAutoFillService::FillDates(panel->GetStartDate(), panel->GetStopDate(), start, stop);

#include "Common/DateTimeU.h"

class TSecondEquipmentDateAutoFillService final {
 public:
  // Both function dates lose their time. A function start without a date or before the device's start
  // becomes the device's start date; a function stop without a date or after the device's stop becomes
  // the device's stop date. A device date of 0 (not set) changes nothing.
  static void FillDates(TDateTime APanelStartDate, TDateTime APanelStopDate, TDateTime& AStartDate,
                        TDateTime& AStopDate);
};
