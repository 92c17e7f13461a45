#pragma once

// "Показатели функционирования отдельных устройств (комплексов) VOR и реализованных в них функций VOR"
// (sort number 11 in Отчёты): one row per chosen device function, device or complex (by the card view)
// with right, wrong or allowed actuations, the wrong ones split into false, excessive and failure, and a
// chart of them.

#include "Reports/Common/ReportRowsU.h"
#include "Reports/OVLEstimatedCardReportFormU.h"
#include "Reports/OVLReportU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "Reports/StatReports/OVLStatReportU.h"

class TOVLExtendedSecondEquipmentStatsData final : public TRowStatListData {
  OVL_CLASS(TOVLExtendedSecondEquipmentStatsData)
 public:
  // The rows anew, by the display text of the cards' items, in the order of their first counted card:
  // "C" right, "G" false, "K" failure, "I" excessive, "M" allowed, "E" = G + K + I, "B" = C + E + M.
  void Build() override;
};

class TOVLExtendedSecondEquipmentStatsReport final
    : public TOVLStatReportOf<TOVLExtendedSecondEquipmentStatsData, TOVLRowStatListUserDataSet> {
  OVL_CLASS(TOVLExtendedSecondEquipmentStatsReport)
 public:
  QString GetFastReportPath() override {
    return QStringLiteral("fr/OVLExtendedSecondEquipmentStatsReport.fr3");
  }
  // "MasterData", "MasterDataNote"; nothing for another name.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  QVariant GetVar(const QString& AName) override;
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
};

class TOVLExtendedSecondEquipmentStatsChartReport final
    : public TOVLStatChartReportOf<TOVLExtendedSecondEquipmentStatsReport,
                                   TOVLExtendedSecondEquipmentStatsData, TOVLRowStatListUserDataSet> {
  OVL_CLASS(TOVLExtendedSecondEquipmentStatsChartReport)
 public:
  QString GetFastReportPath() override {
    return QStringLiteral("fr/OVLExtendedSecondEquipmentStatsChartReport.fr3");
  }

 protected:
  QList<TSeries> Series() const override;
  QString LabelField() const override { return QStringLiteral("RowIdent"); }
};

// The pages are the handler's, narrowed to the card view.
class TOVLExtendedSecondEquipmentStatsReportForm final : public TOVLEstimatedCardReportForm {
  OVL_CLASS(TOVLExtendedSecondEquipmentStatsReportForm)
 public:
  using TOVLEstimatedCardReportForm::TOVLEstimatedCardReportForm;
  static TClass ServicedClass() { return TOVLExtendedSecondEquipmentStatsReport::ClassInfo(); }
  static QString GetName() {
    return QStringLiteral(
        "Показатели функционирования отдельных устройств (комплексов) VOR и реализованных в них функций VOR");
  }
  static QString ResourceID() { return QStringLiteral("IDB_DEFAULT_REPORT_32X32"); }
  static int SortOrder() { return 11; }
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
  TClass ServicedChartReportClass() override {
    return TOVLExtendedSecondEquipmentStatsChartReport::ClassInfo();
  }
};
