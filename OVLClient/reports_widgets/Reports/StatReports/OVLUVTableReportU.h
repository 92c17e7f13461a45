#pragma once

// "Объем управляющих воздействий" (sort number 18 in Отчёты) and its instance "Объем управляющих
// воздействий (диаграмма по ОЭС)" (19): the actuations and control-action volumes of the device-type groups
// of OVLGroupTable.ini per unified power system, computed when the template first reads "MasterData"
// (or the chart tab asks for its chart), not on the build task. Both print fr/OVLUVTableReport.fr3; the
// first charts the volume per group, the second each group's right and wrong actuations per power system.

#include "Reports/Common/OVLControlActionsU.h"
#include "Reports/Common/OVLSEGroupTableU.h"
#include "Reports/OVLBaseReportDataU.h"
#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "Reports/StatReports/OVLStatReportU.h"

#include <functional>
#include <memory>

class TOVLUVReportData final : public TOVLExtendedReportData {
  OVL_CLASS(TOVLUVReportData)
};

// Rows read forward only: a row count, the value of a field in a row, and what the first move does.
class TOVLForwardDataSet final : public TOVLCustomUserDataSet {
 public:
  TOVLForwardDataSet(std::function<int()> ACount, std::function<QVariant(int, const QString&)> AValue,
                     std::function<void()> AnOnFirst = {})
      : FCount(std::move(ACount)), FValue(std::move(AValue)), FOnFirst(std::move(AnOnFirst)) {}
  int GetIndex() const { return FIndex; }

 protected:
  void OnFirstHandler() override;
  void OnNextHandler() override;
  void OnPriorHandler() override;
  void OnCheckEOFHandler(bool& AEof) override { AEof = FIndex >= FCount(); }
  void OnGetValueHandler(const QString& AVarName, QVariant& AValue) override;

 private:
  std::function<int()> FCount;
  std::function<QVariant(int, const QString&)> FValue;
  std::function<void()> FOnFirst;
  int FIndex = 0;
};

class TOVLUVTableReport : public TOVLReport {
  OVL_CLASS(TOVLUVTableReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLUVTableReport.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLUVReportData::ClassInfo(); }
  // The group table (read, or written with the defaults), then the datasets.
  void Create() override;
  // "MasterData" (groups; the figures are computed on its first move), "SubMasterData" (the power
  // systems of the current group), "ASummaryDS" and "BSummaryDS" (the summary); EAssertionFailed else.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  QVariant GetVar(const QString& AName) override;

  // Computes the figures from the cards in memory with the parameters last written.
  void BuildData();
  // The figures computed again; their chart items.
  TfrxUserDataSet* GetChartTable();
  // The chart items ("Ident", "Value") and the power systems with one column per group ident ("АЧР_R"), over
  // the figures last computed.
  TfrxUserDataSet* GetChartItems() { return FChartTable.get(); }
  TfrxUserDataSet* GetPSTable() { return FPSTable.get(); }
  const TOVLSEGroupTable& GetGroupTable() const { return FSEGroupTable; }
  const TOVLControlActionFigures& GetFigures() const { return FFigures; }

 protected:
  virtual TOVLSEGroupTable DefaultGroupTable() const { return TOVLSEGroupTable::Defaults(); }

 private:
  TOVLSEGroupTable FSEGroupTable;
  TOVLControlActionFigures FFigures;
  std::unique_ptr<TOVLForwardDataSet> FSummary;
  std::unique_ptr<TOVLForwardDataSet> FChartTable;
  std::unique_ptr<TOVLForwardDataSet> FPSTable;
  std::unique_ptr<TOVLForwardDataSet> FDataset;
  std::unique_ptr<TOVLForwardDataSet> FSubDataSet;
};

// The second instance: its own table, whose generator-tripping names lack АЗГ when it writes the file.
class TOVLUVPSTableReport final : public TOVLUVTableReport {
  OVL_CLASS(TOVLUVPSTableReport)

 protected:
  TOVLSEGroupTable DefaultGroupTable() const override { return TOVLSEGroupTable::Defaults(false); }
};

// A chart over a table of the registered control-actions handler, which computes its figures before the
// chart dataset is handed out.
class TOVLUVCustomChartReport : public TOVLStatChartReport {
  OVL_CLASS(TOVLUVCustomChartReport)
 public:
  TClass GetServicedReportDataClass() override { return TOVLUVReportData::ClassInfo(); }
  TfrxUserDataSet* GetUserDataSetByIndex(int AnIndex) override;

 protected:
  TOVLUVTableReport* Handler() const;
  QString LabelField() const override { return QStringLiteral("Ident"); }
  std::unique_ptr<TfrxUserDataSet> CreateRowDataSet() override;
  // The handler's table the chart reads.
  virtual TfrxUserDataSet* SourceTable(TOVLUVTableReport* AHandler) const = 0;
};

class TOVLUVChartReport final : public TOVLUVCustomChartReport {
  OVL_CLASS(TOVLUVChartReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLUVChartReport.fr3"); }

 protected:
  TClass ServicedReportClass() const override { return TOVLUVTableReport::ClassInfo(); }
  QList<TSeries> Series() const override;
  TfrxUserDataSet* SourceTable(TOVLUVTableReport* AHandler) const override;
};

class TOVLUVPSChartReport final : public TOVLUVCustomChartReport {
  OVL_CLASS(TOVLUVPSChartReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLUVPSChartReport.fr3"); }

 protected:
  TClass ServicedReportClass() const override { return TOVLUVPSTableReport::ClassInfo(); }
  // A right and a wrong series per group of the handler's table as read at start.
  QList<TSeries> Series() const override;
  TfrxUserDataSet* SourceTable(TOVLUVTableReport* AHandler) const override { return AHandler->GetPSTable(); }
};

class TOVLUVTableReportFrm final : public TOVLReportForm {
  OVL_CLASS(TOVLUVTableReportFrm)
 public:
  using TOVLReportForm::TOVLReportForm;
  static TClass ServicedClass() { return TOVLUVTableReport::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Объем управляющих воздействий"); }
  static QString ResourceID() { return QStringLiteral("IDB_DEFAULT_REPORT_32X32"); }
  static int SortOrder() { return 18; }
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
  TClass ServicedChartReportClass() override { return TOVLUVChartReport::ClassInfo(); }
};

class TOVLUVPSTableReportFrm final : public TOVLReportForm {
  OVL_CLASS(TOVLUVPSTableReportFrm)
 public:
  using TOVLReportForm::TOVLReportForm;
  static TClass ServicedClass() { return TOVLUVPSTableReport::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Объем управляющих воздействий (диаграмма по ОЭС)"); }
  static QString ResourceID() { return QStringLiteral("IDB_DEFAULT_REPORT_32X32"); }
  static int SortOrder() { return 19; }
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
  TClass ServicedChartReportClass() override { return TOVLUVPSChartReport::ClassInfo(); }
};
