#pragma once

// "Показатели работы устройств" (sort number 2 in Отчёты): the function cards of a period counted per
// chosen territory, organisation or energy object and its ancestors, split by the kind of actuation, with
// the share of each kind, and a chart of the counts.

#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/ReportUtilsU.h"
#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "Reports/StatReports/OVLStatReportU.h"

class TOVLSecondEquipmentStatsData final
    : public TOVLFuncCardBuildedReportData<TOVLSEBuildedReportTableItem> {
  OVL_CLASS(TOVLSecondEquipmentStatsData)
 public:
  // The rows anew: one per chosen group item that some counted card lies under, in the chosen order.
  void Build() override;

  const TOVLItemNumbers& GetItemNumbers() const { return FItemNumbers; }
  const TOVLReportItemList& GetSelectedEnergyObjectGroupList() const {
    return FSelectedEnergyObjectGroupList;
  }

 protected:
  // B for every card, and the column of its kind of actuation.
  void AddCardValue(TOVLSEBuildedReportTableItem* ARow, TOVLBaseEstimatedCard* ACard) override;

 private:
  TOVLItemNumbers FItemNumbers;
  TOVLReportItemList FSelectedEnergyObjectGroupList;
};

// "MasterData": "A", "Number", the counts "B", "C", "E", "G", "I" and their percents of B "CP" ... "IP".
class TOVLSecondEquipmentStatsDataSet final : public TOVLUserDataSet2<TOVLSecondEquipmentStatsData> {
 public:
  using TOVLUserDataSet2::TOVLUserDataSet2;
  int GetCount() override { return static_cast<int>(FReportData->GetTableData().size()); }
  // EAssertionFailed for another field or a row outside the rows.
  QVariant GetVar(const QString& AName, int AnIndex) override;
};

class TOVLSecondEquipmentStatsReport final
    : public TOVLStatReportOf<TOVLSecondEquipmentStatsData, TOVLSecondEquipmentStatsDataSet> {
  OVL_CLASS(TOVLSecondEquipmentStatsReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLSecondEquipmentStatsReport.fr3"); }
  QVariant GetVar(const QString& AName) override;
};

class TOVLSecondEquipmentStatsChartReport final
    : public TOVLStatChartReportOf<TOVLSecondEquipmentStatsReport, TOVLSecondEquipmentStatsData,
                                   TOVLSecondEquipmentStatsDataSet> {
  OVL_CLASS(TOVLSecondEquipmentStatsChartReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLSecondEquipmentStatsChartReport.fr3"); }

 protected:
  QList<TSeries> Series() const override;
};

class TOVLSecondEquipmentStatsReportForm final : public TOVLReportForm {
  OVL_CLASS(TOVLSecondEquipmentStatsReportForm)
 public:
  using TOVLReportForm::TOVLReportForm;
  static TClass ServicedClass() { return TOVLSecondEquipmentStatsReport::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Показатели работы устройств"); }
  static QString ResourceID() { return QStringLiteral("IDB_DEFAULT_REPORT_32X32"); }
  static int SortOrder() { return 2; }
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
  TClass ServicedChartReportClass() override { return TOVLSecondEquipmentStatsChartReport::ClassInfo(); }
};
