/*
 * Loads one chart template and checks the chart built from it at three levels: the cloned series,
 * the bitmap from Render, and a page exported to PDF and turned back into an image. SetUpChart
 * first replaces the template's series, then each drawing test adds a dataset whose name and
 * fields match the sources set there. The drawing tests judge the picture by counting pixels:
 * strong saturation stands for bars and pie, dark pixels for text.
 */
#include "ReportTestSupport.h"

#include "platform/report/OVLReportPainter.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets the chart up as the report page does: series cloned from the template of the chosen kind,
// one per value column of the chart dataset.
void SetUpChart(TfrxChartView& AChart, const QString& ATemplate, const QStringList& ATitles, bool AStacked) {
  // ASSERT_NE leaves by a plain return, so this helper has to return void.
  const TfrxChartSeries* Like = AChart.FindSeries(ATemplate);
  ASSERT_NE(Like, nullptr);
  // The copy is taken before ClearSeries because Like points at one of the series about to be
  // cleared.
  const std::unique_ptr<TfrxReportComponent> Format = Like->Clone();
  AChart.ClearSeries();
  for (int I = 1; I <= ATitles.size(); ++I) {
    // Fields count from 1 and titles from 0: the first pass binds X1 and uses ATitles[0].
    AChart.AddSeriesData(u"Chart_DataSet"_s, u"Chart_DataSet.\"Label\""_s, u"Chart_DataSet.\"X%1\""_s.arg(I));
    // Clone returns the base component type; the cast holds because the object copied was a
    // TfrxChartSeries.
    TfrxChartSeries* Series = AChart.AddSeries(static_cast<const TfrxChartSeries&>(*Format));
    Series->SetTitle(ATitles[I - 1]);
    Series->SetStacked(AStacked);
  }
}

}  // namespace

TEST(ReportChart, SeriesAreClonedFromTheTemplateAndReadLabelAndXFields) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Chart.fr3"_s));
  auto* Chart = dynamic_cast<TfrxChartView*>(Report.FindObject(u"Chart"_s));
  ASSERT_NE(Chart, nullptr);
  SetUpChart(*Chart, u"BarTemplate"_s, {u"Правильно"_s, u"Неправильно"_s, u"Излишне"_s}, false);
  ASSERT_EQ(Chart->Series().size(), 3u);
  EXPECT_EQ(Chart->Series()[1]->Title(), u"Неправильно"_s);
  EXPECT_TRUE(Chart->Series()[1]->MarksVisible());  // the template's format
  // The sources follow the order of the titles, so index 2 belongs to the third title and reads
  // X3.
  EXPECT_EQ(Chart->SeriesData()[2]->YSource(), u"Chart_DataSet.\"X3\""_s);
}

TEST(ReportChart, AThreeSeriesChartIsDrawnIntoThePdf) {
  // The page is rasterised by an external tool, so without it there is nothing to look at.
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Chart.fr3"_s));
  auto* Chart = dynamic_cast<TfrxChartView*>(Report.FindObject(u"Chart"_s));
  ASSERT_NE(Chart, nullptr);
  SetUpChart(*Chart, u"BarTemplate"_s, {u"Правильно"_s, u"Неправильно"_s, u"Излишне"_s}, false);
  // The dataset name and the column names must match the strings that SetUpChart composes, here
  // Label and X1 to X3.
  TTableDataSet Data(u"Chart_DataSet"_s, {u"Label"_s, u"X1"_s, u"X2"_s, u"X3"_s});
  Data.AddRow({u"2023"_s, 12, 3, 1});
  Data.AddRow({u"2024"_s, 15, 2, 4});
  Data.AddRow({u"2025"_s, 9, 6, 2});
  Report.AddDataSet(&Data);
  Report.PrepareReport();

  const QString Folder = QStringLiteral(OVL_BINARY_DIR "/tests/report/output");
  QDir().mkpath(Folder);
  const QString Pdf = Folder + u"/chart.pdf"_s;
  TfrxExportToPdf(Report.PreparedReport(), Pdf);
  QProcess Render;
  // With -singlefile the tool adds no page number, so the picture is exactly chart.png, the name
  // opened below.
  Render.start(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"60"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s,
                               u"-singlefile"_s, Pdf, Folder + u"/chart"_s});
  // Waits up to 30 seconds; a tool that can't start or doesn't finish in that time fails the test
  // here, before an image is read.
  ASSERT_TRUE(Render.waitForFinished(30000));
  const QImage Page(Folder + u"/chart.png"_s);
  ASSERT_FALSE(Page.isNull());
  // Three bar colours of the default theme must show in the upper part of the page.
  QSet<QRgb> Colours;
  for (int Y = 0; Y < Page.height() / 2; ++Y)
    for (int X = 0; X < Page.width(); ++X) {
      const QColor C = Page.pixelColor(X, Y);
      // Saturation drops white, grey and black text, and value drops near-black. The mask clears
      // the low four bits of each channel, so close shades count once: 0x4A and 0x43 both become
      // 0x40.
      if (C.saturation() > 120 && C.value() > 60) Colours.insert(C.rgb() & 0xF0F0F0);
    }
  EXPECT_GE(Colours.size(), 3u);
}

TEST(ReportChart, EveryTemplateKindDrawsItsData) {
  struct TCase {
    const char* Template;
    bool Stacked;
  };
  // A fresh report is loaded for each case, because SetUpChart clears the templates that the next
  // case has to find.
  for (const TCase& Case : {TCase{"BarTemplate", true}, TCase{"HorizontalBarTemplate", false},
                            TCase{"HorizontalBarTemplate", true}, TCase{"PieTemplate", false}}) {
    TfrxReport Report;
    Report.LoadFromFile(TestFixture(u"Chart.fr3"_s));
    auto* Chart = dynamic_cast<TfrxChartView*>(Report.FindObject(u"Chart"_s));
    ASSERT_NE(Chart, nullptr);
    SetUpChart(*Chart, QString::fromLatin1(Case.Template), {u"Правильно"_s}, Case.Stacked);
    TTableDataSet Data(u"Chart_DataSet"_s, {u"Label"_s, u"X1"_s});
    Data.AddRow({u"2024"_s, 5});
    // The second value is text with a decimal comma, so a chart has to cope with a number and a
    // string in one column.
    Data.AddRow({u"2025"_s, u"7,5"_s});
    Report.AddDataSet(&Data);
    const QImage Image = Chart->Render(1);
    ASSERT_EQ(Image.size(), QSize(700, 420));
    int Coloured = 0;
    // Every second pixel of every second row is sampled: 350 by 210 gives 73500 samples, of which
    // 2000 is under three percent.
    for (int Y = 0; Y < Image.height(); Y += 2)
      for (int X = 0; X < Image.width(); X += 2)
        if (Image.pixelColor(X, Y).saturation() > 120) ++Coloured;
    EXPECT_GT(Coloured, 2000) << Case.Template << (Case.Stacked ? " stacked" : "");
    EXPECT_EQ(Data.Reads, 4) << Case.Template;  // label and value of two rows, read once
  }
}

TEST(ReportChart, CrowdedCategoriesKeepEveryLabelReadableUnderItsBar) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Chart.fr3"_s));
  auto* Chart = dynamic_cast<TfrxChartView*>(Report.FindObject(u"Chart"_s));
  ASSERT_NE(Chart, nullptr);
  SetUpChart(*Chart, u"BarTemplate"_s, {u"Правильно"_s}, false);
  constexpr int KCategories = 62;
  TTableDataSet Data(u"Chart_DataSet"_s, {u"Label"_s, u"X1"_s});
  for (int I = 0; I < KCategories; ++I) Data.AddRow({u"ПС Подстанция %1"_s.arg(I + 1), 10});
  Report.AddDataSet(&Data);
  const QImage Image = Chart->Render(1);
  auto coloured = [&Image](int X, int Y) { return Image.pixelColor(X, Y).saturation() > 120; };
  // Labels lack strong colour, so the first saturated pixel met from the bottom up belongs to a
  // bar. Both loops stop as soon as Baseline is set; -1 means that none was found.
  int Baseline = -1;  // the lowest row of the bars
  for (int Y = Image.height() - 1; Y >= 0 && Baseline < 0; --Y)
    for (int X = 0; X < Image.width() && Baseline < 0; ++X)
      if (coloured(X, Y)) Baseline = Y;
  // Above zero also makes the row Baseline - 1, read below, a valid one.
  ASSERT_GT(Baseline, 0);
  std::vector<int> Centres;
  for (int X = 0; X < Image.width(); ++X) {
    if (!coloured(X, Baseline - 1)) continue;
    // One unbroken run of coloured pixels is one bar, and X moves to its end so that it isn't
    // counted twice. A run from 40 to 46 gives the centre 43. Bars that touched would merge into
    // one run and fail the count below.
    const int Start = X;
    while (X + 1 < Image.width() && coloured(X + 1, Baseline - 1)) ++X;
    Centres.push_back((Start + X) / 2);
  }
  ASSERT_EQ(Centres.size(), size_t(KCategories));
  // Under each bar, the first and the last too, an upright label longer than an ellipsis.
  for (size_t I = 0; I < Centres.size(); ++I) {
    // Counts the rows below the bar that hold a dark pixel within three columns of its centre.
    // Upright text fills many such rows, while a missing label fills none.
    int TextRows = 0;
    for (int Y = Baseline + 2; Y < Image.height(); ++Y) {
      bool Dark = false;
      for (int X = std::max(0, Centres[I] - 3); X <= std::min(Image.width() - 1, Centres[I] + 3); ++X)
        Dark = Dark || Image.pixelColor(X, Y).value() < 200;
      TextRows += Dark ? 1 : 0;
    }
    EXPECT_GE(TextRows, 25) << "category " << I + 1;
  }
}

TEST(ReportChart, ALegendOfManySeriesShowsEveryEntryWithItsName) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Chart.fr3"_s));
  auto* Chart = dynamic_cast<TfrxChartView*>(Report.FindObject(u"Chart"_s));
  ASSERT_NE(Chart, nullptr);
  constexpr int KSeries = 62;
  QStringList Titles;
  QStringList Fields{u"Label"_s};
  QVariantList Row{u"Все"_s};
  for (int I = 1; I <= KSeries; ++I) {
    Titles << u"Комплекс оборудования %1"_s.arg(I);
    Fields << u"X%1"_s.arg(I);
    Row << 10;
  }
  SetUpChart(*Chart, u"BarTemplate"_s, Titles, false);
  TTableDataSet Data(u"Chart_DataSet"_s, Fields);
  Data.AddRow(Row);
  Report.AddDataSet(&Data);
  const QImage Image = Chart->Render(1);

  // Swatches: small solid squares of one colour (the bars are tall and thin, text is antialiased).
  const int W = Image.width();
  const int H = Image.height();
  // One flag per pixel, stored row by row at Y * W + X, keeps a region from being examined twice.
  std::vector<bool> Seen(static_cast<size_t>(W * H), false);
  int Swatches = 0;
  int Named = 0;
  for (int Y0 = 0; Y0 < H; ++Y0)
    for (int X0 = 0; X0 < W; ++X0) {
      const QRgb Colour = Image.pixel(X0, Y0);
      // Near-white pixels are background and start no region.
      if (Seen[static_cast<size_t>(Y0 * W + X0)] || qGray(Colour) > 240) continue;
      int Left = X0, Right = X0, Top = Y0, Bottom = Y0, Count = 0;
      // Flood fill over pixels of exactly one colour, joined by their sides. The explicit stack
      // keeps a large region from running the call stack deep.
      std::vector<QPoint> Stack{QPoint(X0, Y0)};
      Seen[static_cast<size_t>(Y0 * W + X0)] = true;
      while (!Stack.empty()) {
        const QPoint P = Stack.back();
        Stack.pop_back();
        ++Count;
        Left = std::min(Left, P.x()), Right = std::max(Right, P.x());
        Top = std::min(Top, P.y()), Bottom = std::max(Bottom, P.y());
        for (const QPoint& D : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint N = P + D;
          if (N.x() < 0 || N.y() < 0 || N.x() >= W || N.y() >= H) continue;
          if (Seen[static_cast<size_t>(N.y() * W + N.x())] || Image.pixel(N.x(), N.y()) != Colour) continue;
          // Marked when pushed, not when popped, so a pixel enters the stack once and Count is the
          // true area of the region.
          Seen[static_cast<size_t>(N.y() * W + N.x())] = true;
          Stack.push_back(N);
        }
      }
      const int Width = Right - Left + 1;
      const int Height = Bottom - Top + 1;
      // Keeps regions of 3 to 20 pixels a side, nearly square and without holes. A 10 by 10 box
      // needs all 100 pixels; with 96, as a letter or rounded shape might have, it is dropped.
      if (Width < 3 || Height < 3 || Width > 20 || Height > 20 || std::abs(Width - Height) > 2 ||
          Count != Width * Height)
        continue;
      ++Swatches;
      // Its name beside it: dark text pixels within a few letters to the right.
      int Dark = 0;
      // Looks only at the rows of the swatch, from two pixels past its right edge: with Right at
      // 100, columns 102 to 139. More than five dark pixels count as a name.
      for (int Y = Top; Y <= Bottom; ++Y)
        for (int X = Right + 2; X < std::min(W, Right + 40); ++X)
          Dark += Image.pixelColor(X, Y).value() < 128;
      Named += Dark > 5 ? 1 : 0;
    }
  // Equality catches both a dropped legend entry and a stray square taken for one.
  EXPECT_EQ(Swatches, KSeries);
  EXPECT_EQ(Named, KSeries);
}
