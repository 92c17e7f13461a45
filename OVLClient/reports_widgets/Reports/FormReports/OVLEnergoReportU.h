#pragma once

// The handlers and pages of the statutory forms 17-энерго and 18-энерго and of form 12B. The energo forms
// print only variables (and 17-энерго one cross view by chosen standard function); 12B prints its two
// tables through "Dataset1" and "Dataset2". Window thread only; 17-энерго and 12B build on the report
// task, 18-энерго gathers in OnBeforeBuild.

#include "Reports/Common/ReportRowsU.h"
#include "Reports/Forms/OVLEnergoFormsDataU.h"
#include "Reports/Forms/OVLForm12BDataU.h"
#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportU.h"

#include <memory>
#include <vector>

class TBaseReportSettingsPage;

class TOVL17EnergoReport final : public TOVLReport {
  OVL_CLASS(TOVL17EnergoReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVL17EnergoReport.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVL17EnergoData::ClassInfo(); }
  TfrxUserDataSet* GetUserDataSet(const QString&) override { return nullptr; }
  // The header texts, "NoData", the cells "A.." and "B.."; unassigned for any other name.
  QVariant GetVar(const QString& AName) override;
  // Six rows per chosen standard function; hidden when none is chosen.
  void FillCrossView(TfrxCrossView* ACross) override;
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
};

class TOVL18EnergoReport final : public TOVLReport {
  OVL_CLASS(TOVL18EnergoReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVL18EnergoReport.fr3"); }
  QString GetFastReportXLSPath() override { return QStringLiteral("fr/OVL18EnergoReportXLS.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVL18EnergoData::ClassInfo(); }
  TfrxUserDataSet* GetUserDataSet(const QString&) override { return nullptr; }
  // The header texts and the 137 cells as decimal texts; an empty text for any other name.
  QVariant GetVar(const QString& AName) override;
  void FillCrossView(TfrxCrossView*) override {}
  // Gathers the functions and function cards the cells count.
  void OnBeforeBuild() override;
  TOVLReportSettingsPageTypeList GetSettingsPages() override;

  const TOVL18EnergoCells& Cells() const { return FCells; }

 private:
  TOVL18EnergoCells FCells;
};

class TOVLForm12BReport final : public TOVLReport {
  OVL_CLASS(TOVLForm12BReport)
 public:
  ~TOVLForm12BReport() override;
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLForm12BReport.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLForm12BData::ClassInfo(); }
  // The report data, then "Dataset1" over table 1 and "Dataset2" over table 2.
  void Create() override;
  // "MasterDataNote", "Dataset1", "Dataset2"; nothing for any other name.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  // "Date1", "Date2", "Note", "UserOrganization"; unassigned for any other name.
  QVariant GetVar(const QString& AName) override;
  void FillCrossView(TfrxCrossView*) override {}
  TOVLReportSettingsPageTypeList GetSettingsPages() override;

 private:
  TDatasetProvider FDatasets;
  std::vector<std::unique_ptr<TfrxUserDataSet>> FOwnedDatasets;
};

// The grouping page of an energo form reads "Энергообъект".
void OVLCaptionEnergoGroupViewPage(IReportSettingsPage* APage);

// The page of an energo form.
template <class TReport>
class TOVLEnergoReportForm : public TOVLHandlerReportForm<TReport> {
 public:
  explicit TOVLEnergoReportForm(QWidget* AParent = nullptr) : TOVLHandlerReportForm<TReport>(AParent) {
    this->FOnAfterCreateSettingsPage = [this](IReportSettingsPage* APage) { AfterCreateSettingsPage(APage); };
  }

 protected:
  virtual void AfterCreateSettingsPage(IReportSettingsPage* APage) { OVLCaptionEnergoGroupViewPage(APage); }
};

class TOVL17EnergoReportForm final : public TOVLEnergoReportForm<TOVL17EnergoReport> {
  OVL_CLASS(TOVL17EnergoReportForm)
 public:
  explicit TOVL17EnergoReportForm(QWidget* AParent = nullptr);
  static QString GetName() { return QStringLiteral("Форма №17-энерго"); }
  static int SortOrder() { return 16; }

 protected:
  // The standard-names page offers only names of the form's registration groups.
  void AfterCreateSettingsPage(IReportSettingsPage* APage) override;

 private:
  QHash<QString, bool> FRegistrationGroupForReportMap;
};

class TOVL18EnergoReportForm final : public TOVLEnergoReportForm<TOVL18EnergoReport> {
  OVL_CLASS(TOVL18EnergoReportForm)
 public:
  using TOVLEnergoReportForm::TOVLEnergoReportForm;
  static QString GetName() { return QStringLiteral("Форма №18-энерго"); }
  static int SortOrder() { return 17; }
};

class TOVLForm12BReportForm final : public TOVLHandlerReportForm<TOVLForm12BReport> {
  OVL_CLASS(TOVLForm12BReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() { return QStringLiteral("Результаты анализа функционирования"); }
  static int SortOrder() { return 22; }
};
