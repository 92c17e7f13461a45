#pragma once

// The handlers of the coefficient and reliability forms: the note dataset, the form variables and one
// cross view per table, rows of numbered, indented items by registration-group columns. A form names its
// template and its report data; a form with several tables picks the table by the cross view's name:
//
//   class TMyForm final : public TOVLCoefficientFormReport { ... GetFastReportPath,
//   GetServicedReportDataClass };
//
// Window thread only; the report data were built before on the report task.

#include "Reports/Forms/OVLCoefficientsReportDataU.h"
#include "Reports/Forms/OVLReliabilityReportDataU.h"
#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportU.h"

class TOVLCoefficientFormReport : public TOVLReport {
  OVL_CLASS(TOVLCoefficientFormReport)
 public:
  // "MasterDataNote": the note of the chosen parameters; nothing for any other name.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  // "Date1", "Date2", "Executor" (with a comma before a phone), "ExecutorPhone", "NoData"; any other name
  // prints itself.
  QVariant GetVar(const QString& AName) override;
  // The table of the cross view: a cell per row and column; the column heads and one empty row without
  // rows; hidden without columns.
  void FillCrossView(TfrxCrossView* ACross) override;
  TOVLReportSettingsPageTypeList GetSettingsPages() override;

 protected:
  // The table a cross view prints; none leaves the cross view alone.
  virtual TOVLCoefficientsReportData* TableOf(const TfrxCrossView* ACross) const;
  // The table whose "NoData" the template prints.
  virtual TOVLCoefficientsReportData* MainTable() const;
  // The row key the grand-total column prints; empty: the cross view's own totals.
  virtual QString TotalKey() const { return KSecondEquipmentPanelColumn; }
  // Whether the report progress follows the rows as they fill.
  virtual bool ShowsFillProgress() const { return false; }
};

// Form 14: K1 of the functions.
class TOVLForm14Report final : public TOVLCoefficientFormReport {
  OVL_CLASS(TOVLForm14Report)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLK1.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLForm14ReportData::ClassInfo(); }
};

// Forms 15 to 17: one coefficient per device.
class TOVLSecondEquipmentPanelCofficientReport : public TOVLCoefficientFormReport {
  OVL_CLASS(TOVLSecondEquipmentPanelCofficientReport)

 protected:
  bool ShowsFillProgress() const override { return true; }
};

class TOVLForm15Report final : public TOVLSecondEquipmentPanelCofficientReport {
  OVL_CLASS(TOVLForm15Report)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLForm15Report.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLForm15ReportData::ClassInfo(); }
};

class TOVLForm16Report final : public TOVLSecondEquipmentPanelCofficientReport {
  OVL_CLASS(TOVLForm16Report)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLForm16Report.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLForm16ReportData::ClassInfo(); }
};

class TOVLForm17Report final : public TOVLSecondEquipmentPanelCofficientReport {
  OVL_CLASS(TOVLForm17Report)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLForm17Report.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLForm17ReportData::ClassInfo(); }
};

// Forms 18 and 19: the cross views "<Prefix>1", "<Prefix>2"... print the tables in their order.
class TOVLReliabilityFormReport : public TOVLCoefficientFormReport {
  OVL_CLASS(TOVLReliabilityFormReport)

 protected:
  TOVLCoefficientsReportData* TableOf(const TfrxCrossView* ACross) const override;
  TOVLCoefficientsReportData* MainTable() const override;
  virtual QString CrossPrefix() const = 0;
};

class TOVLForm18Report final : public TOVLReliabilityFormReport {
  OVL_CLASS(TOVLForm18Report)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLForm18Report.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLForm18ReportData::ClassInfo(); }

 protected:
  QString CrossPrefix() const override { return QStringLiteral("Report18Cross"); }
  QString TotalKey() const override { return TOVLReliabilityTableData::KTotalRowKey; }
};

// Without a cell hook: a grand-total column, when the template has one, is the cross view's own.
class TOVLForm19Report final : public TOVLReliabilityFormReport {
  OVL_CLASS(TOVLForm19Report)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLForm19Report.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLForm19ReportData::ClassInfo(); }

 protected:
  QString CrossPrefix() const override { return QStringLiteral("Report19Cross"); }
  QString TotalKey() const override { return {}; }
};

// The page of a form.
template <class TReport>
using TOVLCoefficientReportForm = TOVLHandlerReportForm<TReport>;

class TOVLForm14ReportForm final : public TOVLCoefficientReportForm<TOVLForm14Report> {
  OVL_CLASS(TOVLForm14ReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() { return QStringLiteral("Показатели работы функций и устройств VOR (К1)"); }
  static int SortOrder() { return 24; }
};

class TOVLForm15ReportForm final : public TOVLCoefficientReportForm<TOVLForm15Report> {
  OVL_CLASS(TOVLForm15ReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() { return QStringLiteral("Показатели общей надежности устройств VOR (R)"); }
  static int SortOrder() { return 25; }
};

class TOVLForm16ReportForm final : public TOVLCoefficientReportForm<TOVLForm16Report> {
  OVL_CLASS(TOVLForm16ReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() { return QStringLiteral("Показатели надежности срабатывания устройств VOR (D)"); }
  static int SortOrder() { return 26; }
};

class TOVLForm17ReportForm final : public TOVLCoefficientReportForm<TOVLForm17Report> {
  OVL_CLASS(TOVLForm17ReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() {
    return QStringLiteral("Показатели надежности несрабатывания устройств VOR (S)");
  }
  static int SortOrder() { return 27; }
};

class TOVLForm18ReportForm final : public TOVLCoefficientReportForm<TOVLForm18Report> {
  OVL_CLASS(TOVLForm18ReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() {
    return QStringLiteral(
        "Усредненное число срабатываний функций VOR, реализованных в устройствах VOR (f1, f2, f3)");
  }
  static int SortOrder() { return 28; }
};

class TOVLForm19ReportForm final : public TOVLCoefficientReportForm<TOVLForm19Report> {
  OVL_CLASS(TOVLForm19ReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() {
    return QStringLiteral(
        "Усредненное число срабатываний устройств VOR в зависимости от использованной элементной базы "
        "(f4, f5, f6, f7)");
  }
  static int SortOrder() { return 29; }
};
