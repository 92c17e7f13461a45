/*
 * Connects a loaded report template to the data of its handler. OVLBindReport first shows or hides
 * the "NoData" memos, then looks up a data set by name for each data band and chart and registers
 * those it finds with the report. A chart fed by the page's own chart data set also goes through
 * OVLSetupChartView, which replaces its template series with one series per data series.
 */
#include "Reports/OVLReportBindingU.h"

#include "Reports/OVLReportU.h"
#include "Reports/OVLUserDataSetsU.h"

#include "OVLUndoRecordsU.h"

#include "platform/report/OVLReport.h"

using namespace Qt::StringLiterals;

QString OVLChartTemplateSeriesName(TOVLChartType AType) {
  switch (AType) {
    case TOVLChartType::HorizontalBar:
      return u"HorizontalBarTemplate"_s;
    case TOVLChartType::Pie:
      return u"PieTemplate"_s;
    case TOVLChartType::Bar:
      break;
  }
  return u"BarTemplate"_s;
}

namespace {

void Check(bool ACondition, const QString& AWhat) {
  if (!ACondition) throw EAssertionFailed(AWhat);
}

bool IsDataBand(TfrxReportComponent* AnObject) {
  auto* band = dynamic_cast<TfrxBand*>(AnObject);
  return band && band->IsData();
}

}  // namespace

// The titles and labels in AOptions must equal those of the data set in number, text and order,
// because the enabled flags are carried over by position; any mismatch throws before the chart
// itself is touched.
void OVLSetupChartView(TfrxChartView* AChart, TOVLChartDataSet* ADataSet, const QString& ADataSetName,
                       const TOVLChartOptions& AOptions) {
  const int seriesCount = ADataSet->GetSeriesCount();
  Check(AOptions.SeriesTitles.size() == seriesCount && AOptions.SeriesEnabled.size() == seriesCount,
        u"Список рядов диаграммы не соответствует данным"_s);
  Check(AOptions.RowLabels.size() == ADataSet->GetRowCount() &&
            AOptions.RowsEnabled.size() == ADataSet->GetRowCount(),
        u"Список категорий диаграммы не соответствует данным"_s);
  for (int i = 0; i < seriesCount; ++i) {
    Check(AOptions.SeriesTitles[i] == ADataSet->GetSeriesTitle(i),
          u"Ряды диаграммы не соответствуют данным"_s);
    ADataSet->SetSeriesEnabled(i, AOptions.SeriesEnabled[i]);
  }
  for (int i = 0; i < ADataSet->GetRowCount(); ++i) {
    Check(AOptions.RowLabels[i] == ADataSet->GetRowLabel(i),
          u"Категории диаграммы не соответствуют данным"_s);
    ADataSet->SetRowEnabled(i, AOptions.RowsEnabled[i]);
  }

  const QString templateName = OVLChartTemplateSeriesName(AOptions.ChartType);
  int matches = 0;
  // Exactly one series may bear the template name; none or two both throw.
  for (TfrxChartSeries* series : AChart->Series()) matches += series->Name() == templateName ? 1 : 0;
  Check(matches == 1, u"В диаграмме нет единственного шаблона ряда %1"_s.arg(templateName));
  // The template belongs to the chart and goes away with ClearSeries, so a clone is taken first
  // and every new series is modelled on it.
  const std::unique_ptr<TfrxReportComponent> format = AChart->FindSeries(templateName)->Clone();
  const auto& like = static_cast<const TfrxChartSeries&>(*format);
  const bool isPie = like.Kind() == TfrxChartSeries::TKind::Pie;
  AChart->ClearSeries();

  for (int i = 1; i <= seriesCount; ++i) {
    // Value columns count from 1 while data series count from 0: three series read X1, X2 and X3
    // and are named Series1 to Series3.
    TfrxSeriesItem* item = AChart->AddSeriesData(ADataSetName, ADataSetName + u".\"Label\""_s,
                                                 ADataSetName + u".\"X%1\""_s.arg(i));
    item->DataSet = ADataSet;
  }
  for (int i = 0; i < seriesCount; ++i) {
    TfrxChartSeries* series = AChart->AddSeries(like);
    series->SetName(u"Series%1"_s.arg(i + 1));
    // A disabled series is still added, only inactive, so positions keep matching the value
    // columns.
    series->SetActive(ADataSet->GetSeriesEnabled(i));
    series->SetTitle(ADataSet->GetSeriesTitle(i));
    series->SetMarksVisible(AOptions.ShowMarks);
    series->SetStacked(!isPie && AOptions.Stacked);
  }
  AChart->SetAxisVisible(!isPie);
  AChart->SetShowLegend(AOptions.ShowLegend);
}

void OVLBindReport(TOVLReport* AHandler, TfrxReport* AFrxReport, TOVLChartDataSet* APageChartDataSet,
                   const TOVLChartOptions& AOptions) {
  const std::vector<TfrxReportComponent*> objects = AFrxReport->AllObjects();
  // 1. "NoData" memos, once for the whole template.
  bool noDataAsked = false;
  bool showNoData = false;
  for (TfrxReportComponent* object : objects) {
    auto* memo = dynamic_cast<TfrxMemoView*>(object);
    if (!memo || !memo->Text().contains(u"NoData"_s, Qt::CaseInsensitive)) continue;
    // The handler is asked only when a matching memo exists, and only once; an answer of blanks
    // alone hides the memos.
    if (!noDataAsked) {
      showNoData = !AHandler->GetVar(u"NoData"_s).toString().trimmed().isEmpty();
      noDataAsked = true;
    }
    memo->SetVisible(showNoData);
  }

  // 2. Bands and charts by their names.
  AFrxReport->ClearDataSets();
  // When the handler has no data set for the key, the result is null and the caller leaves that
  // object's binding as it was. Otherwise the data set is renamed before it joins the report.
  const auto serve = [&](const QString& AKey, const QString& AName) -> TfrxUserDataSet* {
    TfrxUserDataSet* dataSet = AHandler->GetUserDataSet(AKey);
    if (!dataSet) return nullptr;
    dataSet->SetName(AName);
    dataSet->SetUserName(AName);
    AFrxReport->AddDataSet(dataSet);
    return dataSet;
  };
  // Setting a chart up replaces its series: the objects to bind are picked before anything changes.
  std::vector<TfrxReportComponent*> bound;
  for (TfrxReportComponent* object : objects)
    if (IsDataBand(object) || dynamic_cast<TfrxChartView*>(object)) bound.push_back(object);
  for (TfrxReportComponent* object : bound) {
    if (IsDataBand(object)) {
      if (TfrxUserDataSet* dataSet = serve(object->Name(), object->Name()))
        static_cast<TfrxBand*>(object)->SetDataSet(dataSet);
      continue;
    }
    auto* chart = dynamic_cast<TfrxChartView*>(object);
    if (!chart) continue;
    const QString name = chart->Name();
    // The suffix has 8 characters, so "Chart1_builtIn" asks for key "Chart1". Such a chart gets
    // its data set but keeps the series drawn in the template.
    if (name.endsWith(u"_builtIn"_s)) {
      const QString key = name.chopped(8);
      if (TfrxUserDataSet* dataSet = serve(key, key)) chart->SetDataSet(dataSet);
      continue;
    }
    // A plain "Chart1" asks for key "Chart1" and its data set is named "Chart1_DataSet".
    TfrxUserDataSet* dataSet = serve(name, name + u"_DataSet"_s);
    if (!dataSet) continue;
    chart->SetDataSet(dataSet);
    // Compared by address, so other charts keep their series. UserName is the name just given by
    // serve, which the column expressions need in order to find the data set.
    if (APageChartDataSet && dataSet == APageChartDataSet)
      OVLSetupChartView(chart, APageChartDataSet, dataSet->UserName(), AOptions);
  }
}
