#pragma once

// The reports by factory device name (sort numbers 30 to 32 in Отчёты): the statistics of the device
// cards and its twins over staff culpabilities and technical reasons.

#include "Reports/Forms/OVLByPanelNameDataU.h"
#include "Reports/OVLEstimatedCardReportFormU.h"
#include "Reports/OVLReportU.h"

#include <memory>

class TOVLByPanelNameDataSet;

// What the three handlers share: the row dataset, the note, the pages and the period.
class TOVLByPanelNameReport : public TOVLReport {
  OVL_CLASS(TOVLByPanelNameReport)
 public:
  ~TOVLByPanelNameReport() override;
  // "MasterDataNote": the note; any other name: the row dataset, created on the first request.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  // "Date1", "Date2"; unassigned for any other name.
  QVariant GetVar(const QString& AName) override;
  void FillCrossView(TfrxCrossView*) override {}
  TOVLReportSettingsPageTypeList GetSettingsPages() override;

 protected:
  bool HasDataset() const { return FDataset != nullptr; }
  TOVLByPanelNameData* Data() const;

 private:
  std::unique_ptr<TOVLByPanelNameDataSet> FDataset;
};

class TOVLPanelStatsByPanelNameReport final : public TOVLByPanelNameReport {
  OVL_CLASS(TOVLPanelStatsByPanelNameReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLPanelStatsByPanelNameReport.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLPanelStatsByPanelNameData::ClassInfo(); }
};

// A twin: "HasData" and the total line ("T", a code's count, "PT", "P" and a code's percent).
class TOVLByPanelNameTwinReport : public TOVLByPanelNameReport {
  OVL_CLASS(TOVLByPanelNameTwinReport)
 public:
  // "Date1", "Date2"; "-" for any other name before the dataset exists; "HasData"; else the total value.
  QVariant GetVar(const QString& AName) override;
  // A row per factory name and "Итого", a column per code met: the percents of the cards; hidden without
  // rows.
  void FillCrossView(TfrxCrossView* ACross) override;
};

class TOVLPanelStaffCulpabilityByPanelNameReport final : public TOVLByPanelNameTwinReport {
  OVL_CLASS(TOVLPanelStaffCulpabilityByPanelNameReport)
 public:
  QString GetFastReportPath() override {
    return QStringLiteral("fr/OVLPanelStaffCulpabilityByPanelNameReport.fr3");
  }
  TClass GetServicedReportDataClass() override {
    return TOVLPanelStaffCulpabilityByPanelNameData::ClassInfo();
  }
};

class TOVLPanelTechnicalReasonByPanelNameReport final : public TOVLByPanelNameTwinReport {
  OVL_CLASS(TOVLPanelTechnicalReasonByPanelNameReport)
 public:
  QString GetFastReportPath() override {
    return QStringLiteral("fr/OVLPanelTechnicalReasonByPanelNameReport.fr3");
  }
  TClass GetServicedReportDataClass() override {
    return TOVLPanelTechnicalReasonByPanelNameData::ClassInfo();
  }
};

class TPanelStatsByPanelNameReportForm final
    : public TOVLHandlerReportForm<TOVLPanelStatsByPanelNameReport, TOVLEstimatedCardReportForm> {
  OVL_CLASS(TPanelStatsByPanelNameReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() {
    return QStringLiteral("Распределение показателей работы устройств VOR по типам устройств VOR");
  }
  static int SortOrder() { return 30; }
};

class TPanelStaffCulpabilityByPanelNameReportForm final
    : public TOVLHandlerReportForm<TOVLPanelStaffCulpabilityByPanelNameReport, TOVLEstimatedCardReportForm> {
  OVL_CLASS(TPanelStaffCulpabilityByPanelNameReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() {
    return QStringLiteral(
        "Распределение случаев неправильной работы устройств VOR по видам организационных причин и типам "
        "устройств VOR");
  }
  static int SortOrder() { return 31; }
};

class TPanelTechnicalReasonByPanelNameReportForm final
    : public TOVLHandlerReportForm<TOVLPanelTechnicalReasonByPanelNameReport, TOVLEstimatedCardReportForm> {
  OVL_CLASS(TPanelTechnicalReasonByPanelNameReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() {
    return QStringLiteral(
        "Распределение случаев неправильной работы устройств VOR по видам технических причин и типам "
        "устройств VOR");
  }
  static int SortOrder() { return 32; }
};
