/*
 * Builds the row and chart datasets on the first request for either the name "Chart" or index 0,
 * and hands out the same object afterwards. Report data must exist by then.
 */
#include "Reports/StatReports/OVLStatReportU.h"

#include "OVLUndoRecordsU.h"

OVL_DEFINE_CLASS(TOVLStatChartReport, TOVLChartReport)

TOVLChartDataSet* TOVLStatChartReport::ChartDataSet() {
  // FChart is assigned last, so if making the rows or reading the series throws, the next request
  // starts over.
  if (FChart) return FChart.get();
  FRows = CreateRowDataSet();
  QStringList captions;
  QStringList columns;
  // Caption and column stay paired by position: series {"Всего", "B"}, {"Правильно", "C"} give
  // captions [Всего, Правильно] and columns [B, C].
  for (const TSeries& series : Series()) {
    captions.append(series.Caption);
    columns.append(series.Column);
  }
  FChart = std::make_unique<TOVLChartDataSet>(FRows.get(), columns, captions, LabelField());
  return FChart.get();
}

TfrxUserDataSet* TOVLStatChartReport::GetUserDataSet(const QString& AName) {
  return AName == u"Chart" ? ChartDataSet() : nullptr;
}

TfrxUserDataSet* TOVLStatChartReport::GetUserDataSetByIndex(int AnIndex) {
  if (AnIndex != 0) throw EAssertionFailed(QStringLiteral("Неверный номер набора данных диаграммы"));
  return ChartDataSet();
}

QVariant TOVLStatChartReport::GetVar(const QString& AName) {
  TOVLReport* handler = OVLReportController()->GetItemByClass(ServicedReportClass());
  return handler ? handler->GetVar(AName) : QVariant();
}
