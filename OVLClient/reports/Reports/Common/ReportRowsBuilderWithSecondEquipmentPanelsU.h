#pragma once

// The rows of the coefficient forms with one coefficient per device, in the column of the device's
// registration group, and the device's coefficient in the total column.
//
//   TDataRowList rows = TReportRowsBuilderWithSecondEquipmentPanels::BuildRows(
//       data, [](const TIntegerParameters& P, const QString&) { return TReportCalculations::CalculateK(P,
//       {atFail}); }, {u"РЗ"_s, u"СА"_s, u"МФУ"_s});
//
// Runs on the build task.

#include "Reports/Common/OVLPanelGroupRulesU.h"
#include "Reports/Common/ReportRowsBuilderU.h"

#include <QSet>
#include <QString>
#include <QStringList>

// A device's column so far and the standard function names of its functions.
struct TPanelColumnState {
  QString Column;
  QSet<const TBaseClassifierItem*> SecondEquipmentNames;
};

// The column rule of the coefficient forms: a device whose functions belong to one column group takes that
// column; ПА and УПАСК together count as ПА; two other groups make the device "МФУ"; the optional groups
// never give a column; a group that is neither a column, optional nor РА leaves the device out.
class TCoefficientPanelColumnRule final : public TPanelGroupRule<TPanelColumnState> {
 public:
  explicit TCoefficientPanelColumnRule(const QStringList& AColumns);
  bool AddFunction(const TOVLSecondEquipment* AFunction, TPanelColumnState& AState) const override;

  // The column a device with column AColumn has after a function of group ARegGroup (a valid group).
  static QString NextColumn(const QString& AColumn, const QString& ARegGroup);
  static bool IsOptionalGroup(const QString& ARegGroup);

 private:
  QSet<QString> FValidGroups;
};

class TReportRowsBuilderWithSecondEquipmentPanels final {
 public:
  TReportRowsBuilderWithSecondEquipmentPanels() = delete;
  // AColumns: the keys of the form's registration-group columns, in order.
  static TDataRowList BuildRows(const TOVLBaseReportData* AReportData,
                                const TCalculateFunction& ACalculationFunction, const QStringList& AColumns);
};
