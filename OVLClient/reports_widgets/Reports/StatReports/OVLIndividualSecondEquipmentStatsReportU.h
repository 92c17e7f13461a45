#pragma once

// "Показатели функционирования отдельных устройств" (sort number 6 in Отчёты): one row per chosen device
// function name with the actuations of its function cards split by the kind of actuation, and a chart of
// them.

#include "Reports/Common/OVLActuationsBySecondEquipmentU.h"
#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "Reports/StatReports/OVLStatReportU.h"

#include <optional>

class TOVLIndividualSecondEquipmentStatsData final : public TOVLSEReportData {
  OVL_CLASS(TOVLIndividualSecondEquipmentStatsData)
 public:
  // The rows anew: the chosen functions' names in their order, those without actuations left out.
  void Build() override;

  const TOVLActuationsBySecondEquipmentStatList& GetActuationsList() const { return FActuationsList; }
  // The sum over the rows of one kind, or of every kind without AType.
  int GetTotal(std::optional<TActuationType> AType = std::nullopt) const;

 private:
  TOVLActuationsBySecondEquipmentStatList FActuationsList;
};

// "MasterData": "A" the name, "Number", "B" every kind, "C" right, "E" false, "G" excessive, "I" failure,
// "K" allowed, "M" not found out.
class TOVLIndividualSecondEquipmentStatsDataSet final
    : public TOVLUserDataSet2<TOVLIndividualSecondEquipmentStatsData> {
 public:
  using TOVLUserDataSet2::TOVLUserDataSet2;
  int GetCount() override { return static_cast<int>(FReportData->GetActuationsList().size()); }
  // EAssertionFailed for another field or a row outside the rows.
  QVariant GetVar(const QString& AName, int AnIndex) override;
};

class TOVLIndividualSecondEquipmentStatsReport final
    : public TOVLStatReportOf<TOVLIndividualSecondEquipmentStatsData,
                              TOVLIndividualSecondEquipmentStatsDataSet> {
  OVL_CLASS(TOVLIndividualSecondEquipmentStatsReport)
 public:
  QString GetFastReportPath() override {
    return QStringLiteral("fr/OVLIndividualSecondEquipmentStatsReport.fr3");
  }
  QVariant GetVar(const QString& AName) override;
};

class TOVLIndividualSecondEquipmentStatsChartReport final
    : public TOVLStatChartReportOf<TOVLIndividualSecondEquipmentStatsReport,
                                   TOVLIndividualSecondEquipmentStatsData,
                                   TOVLIndividualSecondEquipmentStatsDataSet> {
  OVL_CLASS(TOVLIndividualSecondEquipmentStatsChartReport)
 public:
  QString GetFastReportPath() override {
    return QStringLiteral("fr/OVLIndividualSecondEquipmentStatsChartReport.fr3");
  }

 protected:
  QList<TSeries> Series() const override;
};

class TOVLIndividualSecondEquipmentStatsReportForm final : public TOVLReportForm {
  OVL_CLASS(TOVLIndividualSecondEquipmentStatsReportForm)
 public:
  using TOVLReportForm::TOVLReportForm;
  static TClass ServicedClass() { return TOVLIndividualSecondEquipmentStatsReport::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Показатели функционирования отдельных устройств"); }
  static QString ResourceID() { return QStringLiteral("IDB_DEFAULT_REPORT_32X32"); }
  static int SortOrder() { return 6; }
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
  TClass ServicedChartReportClass() override {
    return TOVLIndividualSecondEquipmentStatsChartReport::ClassInfo();
  }
};
