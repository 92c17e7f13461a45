#pragma once

// Binding a loaded template to a handler, by name: data bands to the handler's dataset of the band's
// name, chart views to the dataset of their name ("<name>_builtIn" to the dataset <name> under its own
// name, any other chart under "<name>_DataSet"), memos holding "NoData" shown only when the handler's
// variable "NoData" is not blank. The page's chart dataset gets its chart set up from the chart tab.
//
//   OVLBindReport(handler, &frxReport, page->ChartReportDataSet(), page->ChartOptions());

#include <QList>
#include <QString>
#include <QStringList>

class TfrxChartView;
class TfrxReport;
class TOVLChartDataSet;
class TOVLReport;

enum class TOVLChartType { Bar, HorizontalBar, Pie };

// What the chart tab chose.
struct TOVLChartOptions {
  TOVLChartType ChartType = TOVLChartType::Bar;
  // One entry per series and per row of the chart dataset, in its order.
  QStringList SeriesTitles;
  QList<bool> SeriesEnabled;
  QStringList RowLabels;
  QList<bool> RowsEnabled;
  bool ShowLegend = true;
  bool Stacked = false;
  bool ShowMarks = false;
};

// The name of the template series of a chart type: "BarTemplate", "HorizontalBarTemplate", "PieTemplate".
QString OVLChartTemplateSeriesName(TOVLChartType AType);

// APageChartDataSet may be none (a report without chart).
void OVLBindReport(TOVLReport* AHandler, TfrxReport* AFrxReport, TOVLChartDataSet* APageChartDataSet,
                   const TOVLChartOptions& AOptions);

// Replaces the chart's series by one per series of ADataSet, formatted like the template series of the
// chosen type, fed from ADataSetName."Label" and ADataSetName."X<n>".
void OVLSetupChartView(TfrxChartView* AChart, TOVLChartDataSet* ADataSet, const QString& ADataSetName,
                       const TOVLChartOptions& AOptions);
