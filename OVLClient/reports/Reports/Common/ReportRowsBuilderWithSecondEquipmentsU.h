#pragma once

// The rows of the coefficient forms with one coefficient per function, in the column of the function's
// registration group, and one per device in the total column; with whole-branch selection the devices
// hang under their group items and the functions under their devices.
//
//   TDataRowList rows = TReportRowsBuilderWithSecondEquipments::BuildRows(data, k1, {u"РЗ"_s, u"СА"_s});
//
// Runs on the build task.

#include "Reports/Common/ReportRowsBuilderU.h"

#include <QStringList>

class TReportRowsBuilderWithSecondEquipments final {
 public:
  TReportRowsBuilderWithSecondEquipments() = delete;
  static TDataRowList BuildRows(const TOVLBaseReportData* AReportData,
                                const TCalculateFunction& ACalculationFunction, const QStringList& AColumns);
};
