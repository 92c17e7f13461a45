/*
 * Builds the chart in Create(): the series become two parallel lists, and a chart dataset is laid
 * over the row dataset. Variables are not computed here but fetched from the registered table
 * report.
 */
#include "Reports/StatReports/OVLStatChartReportU.h"

#include "OVLUndoRecordsU.h"

OVL_DEFINE_CLASS(TOVLStatChartReport, TOVLChartReport)

void TOVLStatChartReport::Create() {
  TOVLReport::Create();
  // Needs the base Create() first, as the rows are made over the report's data. FChart receives a
  // raw pointer to FRows, which must therefore live as long as the chart is used.
  FRows = CreateRowDataSet();
  QStringList captions;
  QStringList columns;
  for (const TSeries& series : Series()) {
    captions.append(series.Caption);
    columns.append(series.Column);
  }
  FChart = std::make_unique<TOVLChartDataSet>(FRows.get(), columns, captions, LabelField());
}

TfrxUserDataSet* TOVLStatChartReport::GetUserDataSet(const QString& AName) {
  return AName == u"Chart" ? FChart.get() : nullptr;
}

TfrxUserDataSet* TOVLStatChartReport::GetUserDataSetByIndex(int AnIndex) {
  if (AnIndex != 0) throw EAssertionFailed(QStringLiteral("Неверный номер набора данных диаграммы"));
  return FChart.get();
}

QVariant TOVLStatChartReport::GetVar(const QString& AName) {
  TOVLReport* handler = OVLReportController()->GetItemByClass(ServicedReportClass());
  return handler ? handler->GetVar(AName) : QVariant();
}
