#pragma once

// A chart filled from datasets while the report prepares. The template holds series (TfrxChartSeries:
// Kind "Bar", "HorizontalBar" or "Pie", Title, Active, MarksVisible, Stacked, Color) and, for series i,
// the i-th series data item (TfrxSeriesItem: DataSet, XSource = label field, YSource = value field,
// both written Dataset."Field").
//
//   const TfrxChartSeries* Like = Chart->FindSeries(u"BarTemplate"_s);
//   auto Format = Like->Clone();
//   Chart->ClearSeries();
//   for (int I = 1; I <= Count; ++I) {
//     Chart->AddSeriesData(u"Chart"_s, u"Chart.\"Label\""_s, u"Chart.\"X%1\""_s.arg(I));
//     TfrxChartSeries* S = Chart->AddSeries(static_cast<const TfrxChartSeries&>(*Format));
//     S->SetTitle(Titles[I - 1]);
//   }

#include "platform/report/OVLReportComponents.h"

#include <QImage>

class TfrxChartSeries final : public TfrxReportComponent {
 public:
  TfrxChartSeries() : TfrxReportComponent(QStringLiteral("TfrxChartSeries")) {}
  enum class TKind { Bar, HorizontalBar, Pie };
  TKind Kind() const;
  void SetKind(TKind AKind);
  QString Title() const { return Attribute(u"Title"); }
  void SetTitle(const QString& AValue) { SetAttribute(u"Title", AValue); }
  bool Active() const { return BoolAttribute(u"Active", true); }
  void SetActive(bool AValue) { SetBoolAttribute(u"Active", AValue, true); }
  bool MarksVisible() const { return BoolAttribute(u"MarksVisible", false); }
  void SetMarksVisible(bool AValue) { SetBoolAttribute(u"MarksVisible", AValue, false); }
  // Bars of several series stacked instead of side by side.
  bool Stacked() const { return BoolAttribute(u"Stacked", false); }
  void SetStacked(bool AValue) { SetBoolAttribute(u"Stacked", AValue, false); }
};

class TfrxSeriesItem final : public TfrxReportComponent {
 public:
  TfrxSeriesItem() : TfrxReportComponent(QStringLiteral("TfrxSeriesItem")) {}
  QString DataSetName() const { return Attribute(u"DataSet"); }
  QString XSource() const { return Attribute(u"XSource"); }
  QString YSource() const { return Attribute(u"YSource"); }
  TfrxUserDataSet* DataSet = nullptr;  // when set, used instead of the name
};

class TfrxChartView final : public TfrxView {
 public:
  TfrxChartView() : TfrxView(QStringLiteral("TfrxChartView")) {}

  TfrxUserDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TfrxUserDataSet* ADataSet) { FDataSet = ADataSet; }

  QString Title() const { return Attribute(u"Title"); }
  void SetTitle(const QString& AValue) { SetAttribute(u"Title", AValue); }
  bool ShowLegend() const { return BoolAttribute(u"ShowLegend", true); }
  void SetShowLegend(bool AValue) { SetBoolAttribute(u"ShowLegend", AValue, true); }
  // Axes (and walls) around bars; a pie has none.
  bool AxisVisible() const { return BoolAttribute(u"AxisVisible", true); }
  void SetAxisVisible(bool AValue) { SetBoolAttribute(u"AxisVisible", AValue, true); }

  std::vector<TfrxChartSeries*> Series() const;
  std::vector<TfrxSeriesItem*> SeriesData() const;
  TfrxChartSeries* FindSeries(const QString& AName) const;
  // Removes every series and every series data item.
  void ClearSeries();
  TfrxChartSeries* AddSeries(const TfrxChartSeries& ALike);
  TfrxSeriesItem* AddSeriesData(const QString& ADataSetName, const QString& AXSource,
                                const QString& AYSource);

  // Reads the series data and draws the chart at AScale times its template size.
  QImage Render(double AScale) const;

 private:
  TfrxUserDataSet* FDataSet = nullptr;
};
