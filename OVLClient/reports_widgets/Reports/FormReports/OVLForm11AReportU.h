#pragma once

// Form 11A, "Данные технического учета": the handler with its five table datasets, the form's variables
// and the frames of the group cells of table 1.1, and the page in Отчёты:
//
//   auto* handler = OVLReportController()->GetItem<TOVLForm11AReport>();
//   handler->GetReportData()->Build();                 // the four parts, in order
//   handler->GetUserDataSet(u"Dataset2"_s);            // table 2.1
//
// Window thread only; the report data were built before on the report task.

#include "Reports/Common/ReportRowsU.h"
#include "Reports/Forms/OVLForm11AReportDataU.h"
#include "Reports/OVLEstimatedCardReportFormU.h"
#include "Reports/OVLReportFormU.h"
#include "Reports/OVLReportU.h"
#include "Reports/OVLUserDataSetsU.h"

#include <memory>
#include <vector>

namespace ovl_form11a {

// A table data object (not owned) served row by row.
template <class TData, class TTable>
class TBaseTableDataDataset : public TOVLUserDataSet {
 public:
  explicit TBaseTableDataDataset(const TTable* ATableData) : FTableData(ATableData) {}
  int GetCount() override { return FTableData->GetRowCount(); }
  QVariant GetVar(const QString& AName, int AnIndex) override { return FTableData->GetValue(AName, AnIndex); }

 private:
  const TTable* FTableData;
};

using TTable2Part1Dataset = TBaseTableDataDataset<TOVLForm11AData, TTable2Part1TableData>;
using TDataset2_1 = TBaseTableDataDataset<TOVLBaseReportData, TTableData2_1>;
using TDataset2_2 = TBaseTableDataDataset<TOVLBaseReportData, TTableData2_2>;
using TDataset3_1 = TBaseTableDataDataset<TOVLBaseReportData, TTableData3_1>;

// Table 1.1, its lines rebuilt from the two card lists on every first move.
class TTable1Part1Dataset final : public TOVLCustomUserDataSet {
 public:
  TTable1Part1Dataset(const TTable1Part1FunctionCardData* AFunctionCardData,
                      const TTable1Part1SecondEquipmentCardData* ASecondEquipmentCardData)
      : FFunctionCardData(AFunctionCardData), FSecondEquipmentCardData(ASecondEquipmentCardData) {}

  // The frame sides (TTable1Part1Border bits) of a group cell on the current line; 0 outside the lines.
  int GetCellBorder(const QString& ABorderField) const;
  int GetLineCount() const { return static_cast<int>(FRows.size()); }

 protected:
  void OnFirstHandler() override;
  void OnNextHandler() override;
  void OnPriorHandler() override;
  void OnCheckEOFHandler(bool& AEof) override { AEof = FIndex >= GetLineCount(); }
  void OnGetValueHandler(const QString& AVarName, QVariant& AValue) override;

 private:
  const TTable1Part1FunctionCardData* FFunctionCardData;
  const TTable1Part1SecondEquipmentCardData* FSecondEquipmentCardData;
  std::vector<TDataRow> FRows;
  int FIndex = 0;
};

}  // namespace ovl_form11a

class TOVLForm11AReport final : public TOVLReport {
  OVL_CLASS(TOVLForm11AReport)
 public:
  QString GetFastReportPath() override { return QStringLiteral("fr/OVLForm11AReport.fr3"); }
  TClass GetServicedReportDataClass() override { return TOVLForm11AData::ClassInfo(); }
  // The report data with its four parts, and the datasets "Dataset1", "Dataset12", "Dataset2" to "Dataset4".
  void Create() override;
  // "MasterDataNote": the note of the chosen parameters; else the dataset of that name.
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override;
  // "Date1", "Date2", "UserOrganization" (the user's organisation, empty without one); unassigned for any
  // other name.
  QVariant GetVar(const QString& AName) override;
  TOVLReportSettingsPageTypeList GetSettingsPages() override;
  // A memo of table 1.1 printing a group cell (event: A1, A2; operation zone: A3; energy object: A4;
  // primary equipment: A5) takes the frame of that group on the current line.
  void OnBeforePrint(TfrxReportComponent* ASender) override;

 private:
  TDatasetProvider FDatasets;
  std::vector<std::unique_ptr<TfrxUserDataSet>> FOwnedDatasets;
  ovl_form11a::TTable1Part1Dataset* FTable11 = nullptr;
};

class TOVLForm11AReportForm final
    : public TOVLHandlerReportForm<TOVLForm11AReport, TOVLEstimatedCardReportForm> {
  OVL_CLASS(TOVLForm11AReportForm)
 public:
  using TOVLHandlerReportForm::TOVLHandlerReportForm;
  static QString GetName() { return QStringLiteral("Данные технического учета"); }
  static int SortOrder() { return 21; }
};
