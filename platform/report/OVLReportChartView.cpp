#include "platform/report/OVLReportChartView.h"

#include "platform/report/OVLReport.h"
#include "platform/report/OVLReportValues.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBarSeries>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QPainter>
#include <QPieSeries>
#include <QRegularExpression>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

TfrxChartSeries::TKind TfrxChartSeries::Kind() const {
  const QString K = Attribute(u"Kind");
  if (K == u"HorizontalBar") return TKind::HorizontalBar;
  if (K == u"Pie") return TKind::Pie;
  return TKind::Bar;
}

void TfrxChartSeries::SetKind(TKind AKind) {
  SetAttribute(u"Kind", AKind == TKind::Pie             ? u"Pie"_s
                        : AKind == TKind::HorizontalBar ? u"HorizontalBar"_s
                                                        : u"Bar"_s);
}

std::vector<TfrxChartSeries*> TfrxChartView::Series() const {
  std::vector<TfrxChartSeries*> List;
  for (const auto& O : Objects())
    if (auto* S = dynamic_cast<TfrxChartSeries*>(O.get())) List.push_back(S);
  return List;
}

std::vector<TfrxSeriesItem*> TfrxChartView::SeriesData() const {
  std::vector<TfrxSeriesItem*> List;
  for (const auto& O : Objects())
    if (auto* S = dynamic_cast<TfrxSeriesItem*>(O.get())) List.push_back(S);
  return List;
}

TfrxChartSeries* TfrxChartView::FindSeries(const QString& AName) const {
  for (TfrxChartSeries* S : Series())
    if (S->Name() == AName) return S;
  return nullptr;
}

void TfrxChartView::ClearSeries() {
  for (TfrxChartSeries* S : Series()) TakeObject(S);
  for (TfrxSeriesItem* S : SeriesData()) TakeObject(S);
}

TfrxChartSeries* TfrxChartView::AddSeries(const TfrxChartSeries& ALike) {
  return static_cast<TfrxChartSeries*>(AddObject(ALike.Clone()));
}

TfrxSeriesItem* TfrxChartView::AddSeriesData(const QString& ADataSetName, const QString& AXSource,
                                             const QString& AYSource) {
  auto Item = std::make_unique<TfrxSeriesItem>();
  Item->SetAttribute(u"DataSet", ADataSetName);
  Item->SetAttribute(u"XSource", AXSource);
  Item->SetAttribute(u"YSource", AYSource);
  return static_cast<TfrxSeriesItem*>(AddObject(std::move(Item)));
}

namespace {

// The field of a Dataset."Field" source; a bare name is a field name.
QString FieldOf(const QString& ASource) {
  static const QRegularExpression Pattern(uR"re(^\s*\[?\s*(?:.+?)\."(.*)"\s*\]?\s*$)re"_s);
  const QRegularExpressionMatch M = Pattern.match(ASource);
  return M.hasMatch() ? M.captured(1) : ASource.trimmed();
}

QString DataSetOf(const QString& ASource) {
  const qsizetype Dot = ASource.indexOf(u".\"");
  QString Name = Dot > 0 ? ASource.left(Dot) : QString();
  Name.remove(u'[');
  return Name.trimmed();
}

struct TPoints {
  QStringList Labels;
  QList<double> Values;
};

TPoints ReadPoints(const TfrxChartView& AChart, const TfrxSeriesItem* AItem) {
  TPoints Points;
  if (!AItem) return Points;
  TfrxReport* Report = AChart.Report();
  TfrxUserDataSet* DataSet = AItem->DataSet;
  if (!DataSet && Report) DataSet = Report->FindDataSet(AItem->DataSetName());
  if (!DataSet && Report) DataSet = Report->FindDataSet(DataSetOf(AItem->YSource()));
  if (!DataSet) DataSet = AChart.DataSet();
  if (!DataSet) return Points;
  const QString LabelField = FieldOf(AItem->XSource());
  const QString ValueField = FieldOf(AItem->YSource());
  for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
    Points.Labels.append(TfrxValueToText(DataSet->Value(LabelField)));
    double Value = 0;
    if (!TfrxToNumber(DataSet->Value(ValueField), Value)) Value = 0;
    Points.Values.append(Value);
  }
  return Points;
}

}  // namespace

QImage TfrxChartView::Render(double AScale) const {
  const QSizeF Size(std::max(1.0, Width()), std::max(1.0, Height()));
  const std::vector<TfrxChartSeries*> AllSeries = Series();
  const std::vector<TfrxSeriesItem*> Data = SeriesData();

  auto* Chart = new QChart;
  Chart->setAnimationOptions(QChart::NoAnimation);
  Chart->setBackgroundRoundness(0);
  Chart->setTitle(Title());
  Chart->legend()->setVisible(ShowLegend());
  Chart->legend()->setAlignment(Qt::AlignBottom);

  QStringList Categories;
  QAbstractBarSeries* Bars = nullptr;
  bool Horizontal = false;
  for (size_t I = 0; I < AllSeries.size(); ++I) {
    const TfrxChartSeries* S = AllSeries[I];
    if (!S->Active()) continue;
    const TPoints Points = ReadPoints(*this, I < Data.size() ? Data[I] : nullptr);
    if (S->Kind() == TfrxChartSeries::TKind::Pie) {
      auto* Pie = new QPieSeries;
      for (qsizetype P = 0; P < Points.Values.size(); ++P) Pie->append(Points.Labels[P], Points.Values[P]);
      Pie->setLabelsVisible(S->MarksVisible());
      Chart->addSeries(Pie);
      continue;
    }
    if (!Bars) {
      Horizontal = S->Kind() == TfrxChartSeries::TKind::HorizontalBar;
      if (Horizontal)
        Bars = S->Stacked() ? static_cast<QAbstractBarSeries*>(new QHorizontalStackedBarSeries)
                            : new QHorizontalBarSeries;
      else
        Bars = S->Stacked() ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries) : new QBarSeries;
    }
    auto* Set = new QBarSet(S->Title());
    for (double V : Points.Values) Set->append(V);
    const QColor Color = TfrxParseColor(S->Attribute(u"Color"), QColor());
    if (Color.isValid()) {
      Set->setColor(Color);
      Set->setProperty("ovlOwnColour", true);
    }
    Bars->append(Set);
    Bars->setLabelsVisible(S->MarksVisible());
    if (Points.Labels.size() > Categories.size()) Categories = Points.Labels;
  }
  if (Bars) {
    Chart->addSeries(Bars);
    // The theme runs into pale tints after a few series, which vanish on white; and its light border
    // would hide bars thinner than itself: distinct full colours, each bar its own colour to the edge.
    static const QColor KPalette[] = {
        QColor(31, 119, 180),  QColor(255, 127, 14), QColor(44, 160, 44),   QColor(214, 39, 40),
        QColor(148, 103, 189), QColor(140, 86, 75),  QColor(227, 119, 194), QColor(127, 127, 127),
        QColor(188, 189, 34),  QColor(23, 190, 207), QColor(0, 0, 128),     QColor(128, 0, 0),
        QColor(0, 128, 128),   QColor(128, 128, 0),  QColor(255, 0, 255),   QColor(0, 200, 0),
        QColor(70, 70, 200),   QColor(200, 150, 0),  QColor(0, 90, 40),     QColor(90, 0, 90)};
    const QList<QBarSet*> Sets = Bars->barSets();
    for (qsizetype I = 0; I < Sets.size(); ++I) {
      if (!Sets[I]->property("ovlOwnColour").toBool())
        Sets[I]->setColor(KPalette[static_cast<size_t>(I) % std::size(KPalette)]);
      Sets[I]->setBorderColor(Sets[I]->color());
    }
    if (AxisVisible()) {
      auto* CategoryAxis = new QBarCategoryAxis;
      CategoryAxis->append(Categories);
      auto* ValueAxis = new QValueAxis;
      ValueAxis->setLabelFormat(u"%g"_s);
      Chart->addAxis(CategoryAxis, Horizontal ? Qt::AlignLeft : Qt::AlignBottom);
      Chart->addAxis(ValueAxis, Horizontal ? Qt::AlignBottom : Qt::AlignLeft);
      Bars->attachAxis(CategoryAxis);
      Bars->attachAxis(ValueAxis);
      // Round steps: counts read 0, 10, 20 rather than 15.75, 31.5.
      ValueAxis->applyNiceNumbers();
    }
    // Legend entries that do not fit in one row below would each keep a few letters: then they go one
    // a line at the right.
    const QFontMetricsF Metrics(Chart->legend()->font());
    double LegendWidth = 0;
    for (const QBarSet* Set : Sets)
      LegendWidth += Metrics.horizontalAdvance(Set->label()) + 4 * Metrics.height();
    if (LegendWidth > Size.width()) {
      Chart->legend()->setAlignment(Qt::AlignRight);
      Chart->legend()->setMaximumWidth(Size.width() * 0.3);
    }
  }

  QGraphicsScene Scene;
  Scene.addItem(Chart);
  Chart->setGeometry(QRectF(QPointF(0, 0), Size));
  Scene.setSceneRect(QRectF(QPointF(0, 0), Size));
  QImage Image((Size * AScale).toSize(), QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::white);
  {
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    Scene.render(&Painter, QRectF(QPointF(0, 0), Size * AScale), Scene.sceneRect());
  }
  return Image;
}
