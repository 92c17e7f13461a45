/*
 * Feeds values into cross views and checks the table that comes out, first as a grid of texts and
 * then as printed pages. AddValue takes row headers, column headers and cell values; TfrxCrossGrid
 * lays them out with headers and totals, calling the cell hook if one is set. The grid therefore
 * has to be built after the values, options and hook are in place. The page test fills its view
 * from the report's print event instead.
 */
#include "ReportTestSupport.h"

#include "platform/report/OVLReportPainter.h"

#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two levels on each side match the two-element header lists that FillVoltages passes.
std::unique_ptr<TfrxCrossView> TwoLevelCross() {
  auto Cross = std::make_unique<TfrxCrossView>();
  Cross->SetRowLevels(2);
  Cross->SetColumnLevels(2);
  return Cross;
}

// Values that arrive out of their group order, as the report builders add them column by column.
void FillVoltages(TfrxCrossView& ACross) {
  // The 110 кВ column comes before the second 35 кВ one, and А returns after Б, so column grouping
  // and row order are both put to the test.
  ACross.AddValue({u"А"_s, u"РЗ"_s}, {u"35 кВ"_s, u"Кол-во"_s}, {3});
  ACross.AddValue({u"А"_s, u"РЗ"_s}, {u"110 кВ"_s, u"Кол-во"_s}, {5});
  ACross.AddValue({u"Б"_s, u"СА"_s}, {u"35 кВ"_s, u"Кол-во"_s}, {4});
  ACross.AddValue({u"А"_s, u"РЗ"_s}, {u"35 кВ"_s, u"%"_s}, {u"-"_s});
  ACross.AddValue({u"А"_s, u"ПА"_s}, {u"35 кВ"_s, u"Кол-во"_s}, {2});
}

}  // namespace

TEST(ReportCrossView, ColumnsGatherUnderTheirOuterHeaderAndRowsKeepTheirArrivalOrder) {
  auto Cross = TwoLevelCross();
  FillVoltages(*Cross);
  const TfrxCrossGrid Grid(*Cross);
  // Columns regroup: % moves next to the other 35 кВ column. Rows don't: the second А stays below
  // Б. The dash adds nothing to a total, so the first row gives 3 + 5 = 8, the first column 3 + 4
  // + 2 = 9, and the corner 9 + 5 = 14.
  EXPECT_EQ(Grid.ToLines(), (QStringList{
                                u" |  | 35 кВ |  | 110 кВ | Итого"_s,
                                u" |  | Кол-во | % | Кол-во | "_s,
                                u"А | РЗ | 3 | - | 5 | 8"_s,
                                u"Б | СА | 4 |  |  | 4"_s,
                                u"А | ПА | 2 |  |  | 2"_s,
                                u"Итого |  | 9 |  | 5 | 14"_s,
                            }));
  // An outer column header spans its inner ones.
  EXPECT_EQ(Grid.Text(4, 0), u"А"_s);
  // Column 3 is covered by the 35 кВ header that starts at column 2. Text answers with the
  // spanning text, while ToLines shows the covered place empty.
  EXPECT_EQ(Grid.Text(0, 3), u"35 кВ"_s);
  // Both counts leave out headers and totals.
  EXPECT_EQ(Cross->RowCount(), 3);
  EXPECT_EQ(Cross->ColumnCount(), 3);
  ASSERT_EQ(Cross->Values().size(), 5u);
  // Values keeps the order of the AddValue calls, not of the grid; index 3 is the dash, added
  // fourth.
  EXPECT_EQ(Cross->Values()[3].Cells, QVariantList{u"-"_s});
}

TEST(ReportCrossView, RepeatedTextsInACellAreKeptOnlyWhenDuplicatesAreAllowed) {
  struct TCase {
    bool AllowDuplicates;
    QVariantList Values;
    QString Expected;
  };
  // Texts are joined by line breaks and numbers are summed, whichever way the flag stands: 0.5 and
  // 0.25 give 0,75, with a decimal comma.
  const TCase Cases[] = {
      {true, {u"x"_s, u"x"_s, u"y"_s}, u"x\nx\ny"_s},
      {false, {u"x"_s, u"x"_s, u"y"_s}, u"x\ny"_s},
      {false, {1, 2}, u"3"_s},
      {true, {0.5, 0.25}, u"0,75"_s},
  };
  for (const TCase& Case : Cases) {
    TfrxCrossView Cross;
    Cross.SetAllowDuplicates(Case.AllowDuplicates);
    // Without totals the grid is one header row, one header column and a single data cell at 1, 1.
    Cross.SetShowColumnTotal(false);
    Cross.SetShowRowTotal(false);
    // The same row and column key each time puts all the values into one cell.
    for (const QVariant& V : Case.Values) Cross.AddValue({u"r"_s}, {u"c"_s}, {V});
    EXPECT_EQ(TfrxCrossGrid(Cross).Text(1, 1), Case.Expected) << Case.Expected.toStdString();
  }
}

TEST(ReportCrossView, TheCellHookSeesEveryCellWithItsIndexesAndMaySetItsText) {
  auto Cross = TwoLevelCross();
  FillVoltages(*Cross);
  QList<QPair<int, int>> Totals;
  Cross->OnBeforePrintCell = [&](TfrxMemoView* AMemo, int ARow, const QVariant& AValue,
                                 const QVariantList& AColumns, const QVariantList& ARows, int, int AColumn) {
    // Hook indexes count data cells from 0, so the index equal to ColumnCount is the total column.
    if (AColumn == Cross->ColumnCount()) {
      Totals.append({ARow, AColumn});
      AMemo->SetText(u"k%1"_s.arg(ARow));
    } else if (ARow == 0 && AColumn == 2) {
      EXPECT_EQ(AColumns, (QVariantList{u"110 кВ"_s, u"Кол-во"_s}));
      EXPECT_EQ(ARows, (QVariantList{u"А"_s, u"РЗ"_s}));
      EXPECT_EQ(AValue, QVariant(5));
    }
  };
  // Building the grid is what runs the hook; Totals is filled by the time this line is done.
  const TfrxCrossGrid Grid(*Cross);
  // Three data rows and the total row, index 3, each report column 3.
  EXPECT_EQ(Totals, (QList<QPair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
  // Grid positions include the two header rows and two header columns, so hook cell 0, 3 is found
  // at 2, 5.
  EXPECT_EQ(Grid.Text(2, 5), u"k0"_s);
  EXPECT_EQ(Grid.Text(5, 5), u"k3"_s);
  EXPECT_EQ(Grid.Text(5, 2), u"9"_s);
}

TEST(ReportCrossView, ABigCrossViewSplitsAcrossPagesRepeatingItsHeadersAndPrintsTheHookText) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Cross.fr3"_s));
  const int Rows = 70, Columns = 12;
  int Fills = 0;
  Report.OnBeforePrint = [&](TfrxReportComponent* AObject) {
    // The event comes for other components too; only a cross view is filled.
    auto* Cross = dynamic_cast<TfrxCrossView*>(AObject);
    if (!Cross) return;
    ++Fills;
    // Gives 840 values. Column 5 falls under Класс 3 as Вид 1, and each cell has its own number,
    // such as 205 for row 2, column 5.
    for (int R = 0; R < Rows; ++R)
      for (int C = 0; C < Columns; ++C)
        Cross->AddValue({R + 1, u"Функция %1"_s.arg(R + 1)},
                        {u"Класс %1"_s.arg(C / 2 + 1), u"Вид %1"_s.arg(C % 2)}, {R * 100 + C});
    // Cross is captured by value, since this hook runs after the enclosing call has returned and
    // its local pointer is gone.
    Cross->OnBeforePrintCell = [Cross](TfrxMemoView* AMemo, int ARow, const QVariant&, const QVariantList&,
                                       const QVariantList&, int, int AColumn) {
      // The row test leaves the grand total in the corner as it is.
      if (AColumn == Cross->ColumnCount() && ARow < Cross->RowCount())
        AMemo->SetText(u"Коэф. %1"_s.arg(ARow + 1));
    };
  };
  Report.PrepareReport();
  EXPECT_EQ(Fills, 1);
  const TfrxPreparedReport& Prepared = Report.PreparedReport();
  // 70 rows take two pages; 12 columns of 70 beside 200 of row headers take two slices of width.
  ASSERT_EQ(Prepared.PageCount(), 4);
  // Pages run down the rows first, then across: 0 and 1 are the left slice, 2 and 3 the right.
  // Even pages therefore hold the first row and odd pages the last.
  for (int P = 0; P < Prepared.PageCount(); ++P) {
    const QStringList Texts = Prepared.PageText(P).split(u'\n');
    EXPECT_TRUE(Texts.contains(u"Вид 0"_s)) << "page " << P;
    EXPECT_TRUE(Texts.contains(u"Функция %1"_s.arg(P % 2 == 0 ? 1 : Rows))) << "page " << P;
  }
  // The last page is the bottom of the right slice, where the total column and the total row meet.
  const QStringList Last = Prepared.PageText(3).split(u'\n');
  EXPECT_TRUE(Last.contains(u"Коэф. 70"_s));
  EXPECT_TRUE(Last.contains(u"Всего"_s));
  // A cross view forgets its values once printed, so the next print starts empty.
  EXPECT_TRUE(static_cast<TfrxCrossView*>(Report.FindObject(u"CrossA"_s))->Values().empty());

  // A plain return, not a skip, because the checks above have already run and count.
  if (!HavePoppler()) return;
  QTemporaryDir Dir;
  const QString Pdf = Dir.filePath(u"cross.pdf"_s);
  TfrxExportToPdf(Prepared, Pdf);
  const QString Text = PdfText(Pdf);
  EXPECT_TRUE(Text.contains(u"Коэф. 1"_s)) << Text.left(2000).toStdString();
  EXPECT_TRUE(Text.contains(u"Распределение по классам напряжения"_s));
}

TEST(ReportCrossView, EqualNeighboursDownADataColumnMergeOrPrintOnceAsTheViewAsks) {
  struct TCase {
    const char* Attribute;
    const char* Value;
    QStringList Lines;
  };
  // The first two cases give the same lines, and only the Text check below tells them apart. The
  // third row holds another value, so a merge must stop before it.
  const TCase Cases[] = {
      {"Duplicates", "dmMerge", {u" | Устройство"_s, u"С1 | ДЗ-1"_s, u"С2 | "_s, u"Пуск | ДФЗ-2"_s}},
      {"SuppressRepeated", "True", {u" | Устройство"_s, u"С1 | ДЗ-1"_s, u"С2 | "_s, u"Пуск | ДФЗ-2"_s}},
      {"Duplicates", "dmShow", {u" | Устройство"_s, u"С1 | ДЗ-1"_s, u"С2 | ДЗ-1"_s, u"Пуск | ДФЗ-2"_s}},
  };
  for (const TCase& Case : Cases) {
    TfrxCrossView Cross;
    Cross.SetShowColumnTotal(false);
    Cross.SetShowRowTotal(false);
    Cross.SetAttribute(QString::fromLatin1(Case.Attribute), QString::fromLatin1(Case.Value));
    Cross.AddValue({u"С1"_s}, {u"Устройство"_s}, {u"ДЗ-1"_s});
    Cross.AddValue({u"С2"_s}, {u"Устройство"_s}, {u"ДЗ-1"_s});
    Cross.AddValue({u"Пуск"_s}, {u"Устройство"_s}, {u"ДФЗ-2"_s});
    const TfrxCrossGrid Grid(Cross);
    EXPECT_EQ(Grid.ToLines(), Case.Lines) << Case.Value;
    // Merged, the first cell spans both rows; printed once, the second stays a cell of its own.
    EXPECT_EQ(Grid.Text(2, 1), QString::fromUtf8(std::strcmp(Case.Value, "True") == 0 ? "" : "ДЗ-1"))
        << Case.Value;
  }
}
