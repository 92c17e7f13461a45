#pragma once

// Form 13 (readiness, sort number 23 in Отчёты): the readiness coefficients in the cross view
// "CrossReport13" and the idle periods of the devices in the band "MasterData1".

#include "Reports/FormReports/OVLCoefficientReportU.h"
#include "Reports/Forms/OVLForm13ReportDataU.h"

#include <memory>

class TOVLDownStateDataset;

class TOVLForm13Report final : public TOVLCoefficientFormReport {
  OVL_CLASS(TOVLForm13Report)
 public:
  ~TOVLForm13Report() override;
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLForm13Report.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLForm13ReportData::ClassInfo(); }
  // "MasterDataNote": the note; "MasterData1": the idle periods; nothing for any other name.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  TOVLReportSettingsPageTypeList GetSettingsPages() override;

 protected:
  // A cross view of another name is a template error (EAssertionFailed).
  TOVLCoefficientsReportData* TableOf(const TfrxCrossView* ACross) const override;
  QString TotalKey() const override { return {}; }

 private:
  std::unique_ptr<TOVLDownStateDataset> FDownStateDataset;
};

class TOVLForm13ReportForm final : public TOVLHandlerReportForm<TOVLForm13Report> {
  OVL_CLASS(TOVLForm13ReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() {
    return QStringLiteral(
        "Коэффициенты готовности устройств режимной автоматики, устройств РАС, СМПР, ОМП (Кготовн)");
  }
  static int SortOrder() { return 23; }
};
