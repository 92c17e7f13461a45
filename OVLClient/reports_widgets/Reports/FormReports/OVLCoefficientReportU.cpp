/*
 * Prints coefficient tables through cross views and answers the variables around them.
 * FillCrossView asks the virtual TableOf which table belongs to a view, then copies its rows and
 * columns into cells; the reliability forms override that choice to serve several tables from one
 * report data object. Grand-total cells are filled later, at print time, by a hook that looks the
 * table up again, so the report and its data must still be there when the view prints.
 */
#include "Reports/FormReports/OVLCoefficientReportU.h"

#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/ReportVariablesU.h"
#include "Reports/OVLReportProgressBarU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "platform/report/OVLReport.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLCoefficientFormReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLForm14Report, TOVLCoefficientFormReport)
OVL_DEFINE_CLASS(TOVLSecondEquipmentPanelCofficientReport, TOVLCoefficientFormReport)
OVL_DEFINE_CLASS(TOVLForm15Report, TOVLSecondEquipmentPanelCofficientReport)
OVL_DEFINE_CLASS(TOVLForm16Report, TOVLSecondEquipmentPanelCofficientReport)
OVL_DEFINE_CLASS(TOVLForm17Report, TOVLSecondEquipmentPanelCofficientReport)
OVL_DEFINE_CLASS(TOVLReliabilityFormReport, TOVLCoefficientFormReport)
OVL_DEFINE_CLASS(TOVLForm18Report, TOVLReliabilityFormReport)
OVL_DEFINE_CLASS(TOVLForm19Report, TOVLReliabilityFormReport)
OVL_DEFINE_CLASS(TOVLForm14ReportForm, TOVLReportForm)
OVL_DEFINE_CLASS(TOVLForm15ReportForm, TOVLReportForm)
OVL_DEFINE_CLASS(TOVLForm16ReportForm, TOVLReportForm)
OVL_DEFINE_CLASS(TOVLForm17ReportForm, TOVLReportForm)
OVL_DEFINE_CLASS(TOVLForm18ReportForm, TOVLReportForm)
OVL_DEFINE_CLASS(TOVLForm19ReportForm, TOVLReportForm)

TfrxUserDataSet* TOVLCoefficientFormReport::GetUserDataSet(const QString& AName) {
  // Table rows do not pass through datasets here; they reach the template through FillCrossView.
  return AName == u"MasterDataNote" ? OVLFillNoteDataSet(this) : nullptr;
}

QVariant TOVLCoefficientFormReport::GetVar(const QString& AName) {
  static const TOVLReportVariables KVars({u"Date1"_s, u"Date2"_s, u"ExecutorPhone"_s});
  const TOVLBaseReportData* data = GetReportData();
  // Answered from MainTable, which may be absent; the text is then empty.
  if (AName == u"NoData") {
    const TOVLCoefficientsReportData* table = MainTable();
    return table ? table->GetNoDataText() : QString();
  }
  if (AName == u"Executor") return GetExecutorName(data);
  QVariant value;
  if (KVars.TryGetVar(
          data, AName, [] { return true; }, value))
    return value;
  return AName;
}

TOVLReportSettingsPageTypeList TOVLCoefficientFormReport::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspVoltage, rspEnergyObjectType, rspGroupView, rspExecution,
                             rspOrganizationsOVL, rspPanelNameOVL, rspSE, rspSecondEquipmentNames,
                             rspExecutorName});
}

// The view is ignored: every cross view of a single-table form prints the same table.
TOVLCoefficientsReportData* TOVLCoefficientFormReport::TableOf(const TfrxCrossView*) const {
  return MainTable();
}

TOVLCoefficientsReportData* TOVLCoefficientFormReport::MainTable() const {
  return ObjectCast<TOVLCoefficientsReportData>(GetReportData());
}

void TOVLCoefficientFormReport::FillCrossView(TfrxCrossView* ACross) {
  TOVLCoefficientsReportData* table = TableOf(ACross);
  if (!table) return;
  ACross->ClearValues();
  const QString totalKey = TotalKey();
  // Reset first, so a hook set by an earlier fill does not survive when TotalKey is empty.
  ACross->OnBeforePrintCell = nullptr;
  if (!totalKey.isEmpty())
    // The grand-total column is the device coefficient of the row, not a sum of the row's cells.
    ACross->OnBeforePrintCell = [this, ACross, totalKey](TfrxMemoView* AMemo, int ARowIndex, const QVariant&,
                                                         const QVariantList&, const QVariantList&, int,
                                                         int AColumnIndex) {
      // Ordinary cells have indexes below the column count and keep their text. With three
      // columns, indexes 0 to 2 return here and index 3, the grand total, is replaced.
      if (AColumnIndex < ACross->ColumnCount()) return;
      const TOVLCoefficientsReportData* rows = TableOf(ACross);
      // The view's row index is used directly as the table's row number, so the view must keep the
      // rows in the order they were added.
      AMemo->SetText(rows ? rows->GetValue(ARowIndex, totalKey).toString() : QString());
    };
  if (!table->GetHasAnyRegGroup()) {
    ACross->SetVisible(false);
    return;
  }
  // Set explicitly because an earlier fill may have hidden the view.
  ACross->SetVisible(true);
  const QStringList keys = table->GetColumnKeys();
  const QString band = table->GetColumnBandTitle();
  if (!table->GetHasData()) {
    // One row with blank heads and blank cells is enough to make the column heads print.
    for (const QString& key : keys)
      ACross->AddValue({u""_s, u""_s}, {band, table->GetColumnTitle(key)}, {u""_s});
    return;
  }
  const int count = table->GetRowCount();
  for (int i = 0; i < count; ++i) {
    if (ShowsFillProgress()) {
      // Lets the window repaint during a long fill while holding back clicks and keys. Other
      // events, such as timers, can still run inside this loop. Forms with progress do this before
      // a row, the others after it.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      OVLReportProgressBar()->SetProgress(static_cast<float>(i), static_cast<float>(count), 0, 100);
    }
    const QVariantList rowHeaders{table->GetValue(i, KNumberRowKey), table->GetValue(i, KIdentRowKey)};
    for (const QString& key : keys)
      ACross->AddValue(rowHeaders, {band, table->GetColumnTitle(key)}, {table->GetValue(i, key)});
    if (!ShowsFillProgress()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

// The view's name selects the table: "Report18Cross2" without the prefix "Report18Cross" leaves
// "2", which is table index 1. A name with another prefix or without a number after it gives null,
// and FillCrossView then returns before touching the view.
TOVLCoefficientsReportData* TOVLReliabilityFormReport::TableOf(const TfrxCrossView* ACross) const {
  const auto* data = ObjectCast<TOVLReliabilityReportData>(GetReportData());
  const QString prefix = CrossPrefix();
  const QString name = ACross->Name();
  if (!data || !name.startsWith(prefix)) return nullptr;
  bool ok = false;
  const int index = name.mid(prefix.size()).toInt(&ok);
  return ok ? data->GetData(index - 1) : nullptr;
}

// The first table stands for the whole form, so "NoData" prints its text whatever the other tables
// hold.
TOVLCoefficientsReportData* TOVLReliabilityFormReport::MainTable() const {
  const auto* data = ObjectCast<TOVLReliabilityReportData>(GetReportData());
  return data ? data->GetData(0) : nullptr;
}
