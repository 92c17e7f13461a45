/*
 * Draws a chart object of a report into an image with Qt Charts. Children of two types are paired
 * by position, the first series with the first data item and so on; ReadPoints walks the item's
 * dataset and Render turns the points into bars or pies. Where Qt would cut or drop category
 * labels or legend entries, the two WhenCrowded functions work out a layout before rendering,
 * Render widens the chart's margins by that much, and the two Draw functions paint into the free
 * strip afterwards. Their sizes are in chart units, which the painter scales.
 */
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
#include <optional>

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

// Adds a copy: ALike stays with the caller, and the returned object belongs to the chart.
TfrxChartSeries* TfrxChartView::AddSeries(const TfrxChartSeries& ALike) {
  return static_cast<TfrxChartSeries*>(AddObject(ALike.Clone()));
}

// Render gives the item to the series with the same index, so data must be added in the order of
// the series.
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
  // [Sales."Sum"] gives Sum; a bare Sum does not match and is only trimmed.
  static const QRegularExpression Pattern(uR"re(^\s*\[?\s*(?:.+?)\."(.*)"\s*\]?\s*$)re"_s);
  const QRegularExpressionMatch M = Pattern.match(ASource);
  return M.hasMatch() ? M.captured(1) : ASource.trimmed();
}

// For [Sales."Sum"] the dot is at index 6, and the text before it without its bracket gives Sales.
// A bare field name gives an empty text, for which FindDataSet returns null.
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
  // The first one found wins: the item's own pointer, its dataset name, the dataset in the value
  // source, the chart's dataset. With none the series has no points.
  TfrxUserDataSet* DataSet = AItem->DataSet;
  if (!DataSet && Report) DataSet = Report->FindDataSet(AItem->DataSetName());
  if (!DataSet && Report) DataSet = Report->FindDataSet(DataSetOf(AItem->YSource()));
  if (!DataSet) DataSet = AChart.DataSet();
  if (!DataSet) return Points;
  const QString LabelField = FieldOf(AItem->XSource());
  const QString ValueField = FieldOf(AItem->YSource());
  // The walk moves the dataset's own cursor and leaves it at the end.
  for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
    Points.Labels.append(TfrxValueToText(DataSet->Value(LabelField)));
    double Value = 0;
    // A value that is not a number becomes 0 instead of being left out, which would shift later
    // values against their labels.
    if (!TfrxToNumber(DataSet->Value(ValueField), Value)) Value = 0;
    Points.Values.append(Value);
  }
  return Points;
}

// Many categories under the bars would each keep just "…", and the chart library hides some of its
// turned labels: then the chart draws the labels itself, upright, in a font small enough for a label to
// fit its slot across, each cut to a third of the chart's height.
struct TUprightLabels {
  QStringList Texts;
  QFont Font;
  QColor Colour;
  double Length = 0;  // of the longest label
};

std::optional<TUprightLabels> UprightLabelsWhenCrowded(const QBarCategoryAxis& AAxis,
                                                       const QStringList& ACategories, const QSizeF& ASize) {
  if (ACategories.isEmpty()) return std::nullopt;
  QFontMetricsF Metrics(AAxis.labelsFont());
  double Widest = 0;
  for (const QString& Category : ACategories) Widest = std::max(Widest, Metrics.horizontalAdvance(Category));
  // The plot takes about 60 % of the width beside a legend; labels keep some padding.
  const double Slot = ASize.width() * 0.6 / static_cast<double>(ACategories.size() + 1);
  // Labels that fit across stay with Qt: a chart 400 wide with 11 categories has a slot of 400 *
  // 0.6 / 12 = 20, so a widest label of up to 16 needs no turning.
  if (Widest <= Slot * 0.8) return std::nullopt;
  TUprightLabels Labels;
  Labels.Font = AAxis.labelsFont();
  Labels.Colour = AAxis.labelsBrush().color();
  // A line taller than its slot would run into its neighbour, so the font shrinks, though not
  // below 4 points: 9 points with a height of 24 and a slot of 20 give 9 * 18 / 24 = 6.75. A font
  // sized in pixels reports -1 points and is left alone. The lengths below need the renewed
  // metrics.
  if (Metrics.height() > Slot * 0.9 && Labels.Font.pointSizeF() > 0) {
    Labels.Font.setPointSizeF(std::max(4.0, Labels.Font.pointSizeF() * Slot * 0.9 / Metrics.height()));
    Metrics = QFontMetricsF(Labels.Font);
  }
  for (const QString& Category : ACategories) {
    Labels.Texts.append(Metrics.elidedText(Category, Qt::ElideRight, ASize.height() / 3));
    Labels.Length = std::max(Labels.Length, Metrics.horizontalAdvance(Labels.Texts.back()));
  }
  return Labels;
}

void DrawUprightLabels(QPainter& APainter, const TUprightLabels& ALabels, const QRectF& APlot) {
  // The plot now has its final width, so this slot replaces the earlier estimate. Texts is not
  // empty here, as an empty category list yields no TUprightLabels.
  const double Slot = APlot.width() / static_cast<double>(ALabels.Texts.size());
  const double Height = QFontMetricsF(ALabels.Font).height();
  APainter.setFont(ALabels.Font);
  APainter.setPen(ALabels.Colour);
  for (qsizetype I = 0; I < ALabels.Texts.size(); ++I) {
    APainter.save();
    // Moves the origin to the middle of the slot: with the plot at 40, 200 wide and 4 labels, the
    // second is centred at 40 + 1.5 * 50 = 115.
    APainter.translate(APlot.left() + (static_cast<double>(I) + 0.5) * Slot, APlot.bottom() + Height / 2);
    APainter.rotate(-90);
    // Turned, x runs up: the text ends just under the axis.
    APainter.drawText(QRectF(-ALabels.Length, -Height / 2, ALabels.Length, Height),
                      Qt::AlignRight | Qt::AlignVCenter, ALabels.Texts[I]);
    APainter.restore();
  }
}

// Qt's legend shows only the entries that fit in the chart's height and drops the rest: with many
// series the chart lays the entries out in columns at the right itself.
struct TColumnLegend {
  QFont Font;
  QStringList Texts;
  QList<QColor> Colours;
  int Rows = 0;
  int Columns = 0;
  double ColumnWidth = 0;
  double Line = 0;
};

std::optional<TColumnLegend> ColumnLegendWhenCrowded(const QList<QBarSet*>& ASets, const QFont& AFont,
                                                     const QSizeF& ASize) {
  if (ASets.size() < 2) return std::nullopt;
  // The title and the margins take about a fifth of the height.
  const double Room = ASize.height() * 0.8;
  const double MaxWidth = ASize.width() * 0.45;
  QFont Font = AFont;
  // Each round either returns or makes the font smaller, and shrinking stops at 5.5 points or
  // less: 10, 8.5, 7.2, 6.1, 5.2.
  for (;;) {
    const QFontMetricsF Metrics(Font);
    const double Line = Metrics.height() * 1.2;
    const int Rows = std::max(1, static_cast<int>(Room / Line));
    // One column fits: Qt's legend shows every entry.
    if (Font == AFont && ASets.size() <= Rows) return std::nullopt;
    // Rounded up: 25 entries at 10 rows need (25 + 9) / 10 = 3 columns.
    const int Columns = static_cast<int>((ASets.size() + Rows - 1) / Rows);
    double Widest = 0;
    for (const QBarSet* Set : ASets) Widest = std::max(Widest, Metrics.horizontalAdvance(Set->label()));
    const double Swatch = Metrics.height() * 1.5;
    const double ColumnWidth = std::min(Widest + Swatch + Metrics.averageCharWidth(), MaxWidth / Columns);
    // Narrower than a swatch and a few letters: a smaller font, down to the least readable size.
    if (ColumnWidth < Swatch + 12 * Metrics.averageCharWidth() && Font.pointSizeF() > 5.5) {
      Font.setPointSizeF(std::max(5.0, Font.pointSizeF() * 0.85));
      continue;
    }
    TColumnLegend Legend;
    Legend.Font = Font;
    Legend.Rows = Rows;
    Legend.Columns = Columns;
    Legend.ColumnWidth = ColumnWidth;
    Legend.Line = Line;
    for (QBarSet* Set : ASets) {
      Legend.Texts.append(Metrics.elidedText(Set->label(), Qt::ElideRight, ColumnWidth - Swatch));
      // Taken from the sets, so Render must have given them their final colours before.
      Legend.Colours.append(Set->color());
    }
    return Legend;
  }
}

void DrawColumnLegend(QPainter& APainter, const TColumnLegend& ALegend, const QSizeF& ASize) {
  const QFontMetricsF Metrics(ALegend.Font);
  const double Side = Metrics.height() * 0.7;
  const qsizetype Shown = std::min<qsizetype>(ALegend.Texts.size(), ALegend.Rows);
  const double Top = (ASize.height() - static_cast<double>(Shown) * ALegend.Line) / 2;
  const double Left = ASize.width() - ALegend.Columns * ALegend.ColumnWidth;
  APainter.setFont(ALegend.Font);
  for (qsizetype I = 0; I < ALegend.Texts.size(); ++I) {
    // Filled column by column: with 10 rows, entry 12 goes to column 1, row 2, counted from 0.
    const double X = Left + static_cast<double>(I / ALegend.Rows) * ALegend.ColumnWidth;
    const double Y = Top + static_cast<double>(I % ALegend.Rows) * ALegend.Line;
    APainter.fillRect(QRectF(X, Y + (ALegend.Line - Side) / 2, Side, Side), ALegend.Colours[I]);
    APainter.setPen(Qt::black);
    // The text starts 1.12 line heights in, less than the 1.5 kept for the swatch when the labels
    // were cut, so they fit.
    APainter.drawText(QRectF(X + Side * 1.6, Y, ALegend.ColumnWidth - Side * 1.6, ALegend.Line),
                      Qt::AlignLeft | Qt::AlignVCenter, ALegend.Texts[I]);
  }
}

}  // namespace

// AScale is image pixels per chart unit: 200 by 100 at scale 2 gives 400 by 200 pixels. QChart is
// a graphics widget, so a QApplication must exist.
QImage TfrxChartView::Render(double AScale) const {
  const QSizeF Size(std::max(1.0, Width()), std::max(1.0, Height()));
  const std::vector<TfrxChartSeries*> AllSeries = Series();
  const std::vector<TfrxSeriesItem*> Data = SeriesData();

  // The chart takes over the series and axes added to it, and Scene takes over the chart at
  // addItem(), so nothing is deleted by hand.
  auto* Chart = new QChart;
  Chart->setAnimationOptions(QChart::NoAnimation);
  Chart->setBackgroundRoundness(0);
  Chart->setTitle(Title());
  Chart->legend()->setVisible(ShowLegend());
  Chart->legend()->setAlignment(Qt::AlignBottom);

  QStringList Categories;
  std::optional<TUprightLabels> Upright;
  std::optional<TColumnLegend> OwnLegend;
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
    // One series object holds the sets of all bar series, so the first active one decides
    // direction and stacking for the rest.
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
    // Values meet categories by position, so the longest list of labels is taken to cover each
    // bar.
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
    // The 20 colours repeat: set 20, counted from 0, gets the colour of index 0 again. A set with
    // its own colour still uses up its index.
    for (qsizetype I = 0; I < Sets.size(); ++I) {
      if (!Sets[I]->property("ovlOwnColour").toBool())
        Sets[I]->setColor(KPalette[static_cast<size_t>(I) % std::size(KPalette)]);
      Sets[I]->setBorderColor(Sets[I]->color());
    }
    if (AxisVisible()) {
      auto* CategoryAxis = new QBarCategoryAxis;
      auto* ValueAxis = new QValueAxis;
      ValueAxis->setLabelFormat(u"%g"_s);
      // Added first, so that the labels are measured in the theme's font.
      Chart->addAxis(CategoryAxis, Horizontal ? Qt::AlignLeft : Qt::AlignBottom);
      CategoryAxis->append(Categories);
      if (!Horizontal) Upright = UprightLabelsWhenCrowded(*CategoryAxis, Categories, Size);
      if (Upright) {
        // Qt's labels are turned off and the bottom margin grows by the longest label plus one
        // line height, the strip where DrawUprightLabels paints.
        CategoryAxis->setLabelsVisible(false);
        QMarginsF Margins = Chart->margins();
        Margins.setBottom(Margins.bottom() + Upright->Length + QFontMetricsF(Upright->Font).height());
        Chart->setMargins(Margins.toMargins());
      }
      Chart->addAxis(ValueAxis, Horizontal ? Qt::AlignBottom : Qt::AlignLeft);
      // An axis has to belong to the chart before a series can be attached to it, and attaching
      // gives the value axis its range, which applyNiceNumbers() then rounds.
      Bars->attachAxis(CategoryAxis);
      Bars->attachAxis(ValueAxis);
      // Round steps: counts read 0, 10, 20 rather than 15.75, 31.5.
      ValueAxis->applyNiceNumbers();
    }
    // Legend entries that do not fit in one row below would each keep a few letters: then they go one
    // a line at the right.
    const QFontMetricsF Metrics(Chart->legend()->font());
    // Estimates the legend as a single row, allowing four line heights per entry for its marker
    // and gaps.
    double LegendWidth = 0;
    for (const QBarSet* Set : Sets)
      LegendWidth += Metrics.horizontalAdvance(Set->label()) + 4 * Metrics.height();
    // Below, it would cover upright labels.
    if (LegendWidth > Size.width() || Upright) {
      Chart->legend()->setAlignment(Qt::AlignRight);
      Chart->legend()->setMaximumWidth(Size.width() * 0.3);
      if (ShowLegend()) OwnLegend = ColumnLegendWhenCrowded(Sets, Chart->legend()->font(), Size);
    }
    if (OwnLegend) {
      Chart->legend()->setVisible(false);
      QMarginsF Margins = Chart->margins();
      Margins.setRight(Margins.right() + OwnLegend->Columns * OwnLegend->ColumnWidth);
      Chart->setMargins(Margins.toMargins());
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
    // The target is already in pixels, so the painter is scaled only afterwards; before, AScale
    // would count twice. The overlays then work in chart units, and plotArea() is read once the
    // layout has settled.
    Scene.render(&Painter, QRectF(QPointF(0, 0), Size * AScale), Scene.sceneRect());
    Painter.scale(AScale, AScale);
    if (Upright) DrawUprightLabels(Painter, *Upright, Chart->plotArea());
    if (OwnLegend) DrawColumnLegend(Painter, *OwnLegend, Size);
  }
  return Image;
}
