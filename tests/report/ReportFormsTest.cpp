// What the statistical reports and regulatory forms need of the engine, each through a small template:
// the printed rows, cells and spreadsheet read back.

#include "ReportTestSupport.h"

#include "platform/report/OVLReportExport.h"
#include "platform/report/OVLReportPainter.h"

#include <QFile>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The prepared boxes of a page that print a text, top to bottom.
std::vector<const TfrxPreparedBox*> BoxesOf(const TfrxReport& AReport, const QString& AText, int APage = 0) {
  // The pointers lead into the report's own prepared pages, so they are good only until it is
  // prepared again or destroyed. The text has to match as a whole, not in part.
  std::vector<const TfrxPreparedBox*> Found;
  for (const auto& B : AReport.PreparedReport().Pages.at(APage).Boxes)
    if (B.Kind == TfrxPreparedBox::TKind::Text && B.Text == AText) Found.push_back(&B);
  return Found;
}

const TfrxPreparedBox& BoxOf(const TfrxReport& AReport, const QString& AText) {
  const auto Found = BoxesOf(AReport, AText);
  // A reference has no way to say "not found", so a missing or repeated text throws, and the test
  // framework reports that as a failure.
  if (Found.size() != 1) throw std::runtime_error("not one box: " + AText.toStdString());
  return *Found.front();
}

QString Unzipped(const QString& AArchive, const QString& AMember) {
  QProcess Unzip;
  Unzip.start(u"unzip"_s, {u"-p"_s, AArchive, AMember});
  Unzip.waitForFinished(30000);
  return QString::fromUtf8(Unzip.readAllStandardOutput());
}

// A cause table as the handlers add it: groups, their rows and a total line each, in printed order.
void FillCauses(TfrxCrossView& ACross) {
  // Rows of a group carry an empty outer key, and only its caption and total carry the group's.
  // That keeps the two "Всего:" rows apart, as a row is known by both keys. The leading spaces of
  // "  12" are not printed; they show up as an indent.
  const QList<std::pair<QString, QString>> Rows = {
      {u""_s, u"11"_s},       {u"Г1"_s, u"Группа 1"_s}, {u""_s, u"  12"_s}, {u""_s, u"  13"_s},
      {u"Г1"_s, u"Всего:"_s}, {u"Г2"_s, u"Группа 2"_s}, {u""_s, u"  21"_s}, {u"Г2"_s, u"Всего:"_s}};
  int N = 0;
  // The values run from 1 to 8 in the order of the rows, so a printed number tells its row: 5
  // belongs to the total of Г1.
  for (const auto& [Outer, Inner] : Rows) ACross.AddValue({Outer, Inner}, {u"РЗ"_s}, {++N});
  // The keys must be spelled as they were added, spaces included. The level given here puts "21"
  // deeper than "12", though both have two leading spaces.
  ACross.SetRowLevel({u""_s, u"  21"_s}, 2);
}

// The causes are added from the print hook, when the cross view is about to print, so the hook has
// to be set before PrepareReport. The caller owns the report and gets the same one back.
TfrxReport& PreparedCauses(TfrxReport& AReport) {
  AReport.LoadFromFile(TestFixture(u"CrossRows.fr3"_s));
  AReport.OnBeforePrint = [](TfrxReportComponent* AObject) {
    // The hook sees the other objects of the template too; the cast gives null for them and they
    // pass untouched.
    if (auto* Cross = dynamic_cast<TfrxCrossView*>(AObject)) FillCauses(*Cross);
  };
  AReport.PrepareReport();
  return AReport;
}

}  // namespace

TEST(ReportForms, CrossViewRowsPrintInTheOrderTheHandlerAddedThem) {
  TfrxReport Report;
  PreparedCauses(Report);
  QStringList Inner;
  // The left edge picks out the column of inner row headers: the outer keys begin further left,
  // the values further right.
  for (const auto& B : Report.PreparedReport().Pages.at(0).Boxes)
    if (B.Rect.left() > 40 && B.Rect.left() < 260 && !B.Text.isEmpty()) Inner << B.Text;
  // Sorting by text would put "Всего:" before "Группа 1" and "12", so this list holds only if the
  // order of adding is kept.
  EXPECT_EQ(Inner, (QStringList{u"11"_s, u"Группа 1"_s, u"12"_s, u"13"_s, u"Всего:"_s, u"Группа 2"_s, u"21"_s,
                                u"Всего:"_s}));
}

TEST(ReportForms, CrossRowHeadersAreLeftAlignedIndentedByLevelAndBoldOnlyWhereTheTemplateSays) {
  TfrxReport Report;
  PreparedCauses(Report);
  struct TCase {
    QString Text;
    double Indent;
  };
  // The indent grows by 10 with each level: none for "11" and the group caption, 10 for "12", 20
  // for "21", which was set to level 2.
  for (const TCase& Case :
       {TCase{u"11"_s, 0}, TCase{u"Группа 1"_s, 0}, TCase{u"12"_s, 10}, TCase{u"21"_s, 20}}) {
    const TfrxPreparedBox& Box = BoxOf(Report, Case.Text);
    EXPECT_TRUE(Box.Style->Alignment & Qt::AlignLeft) << Case.Text.toStdString();
    EXPECT_EQ(Box.Style->Indent, Case.Indent) << Case.Text.toStdString();
    EXPECT_FALSE(Box.Style->Font.bold()) << Case.Text.toStdString();
  }
  // The template makes the column headers bold; the total column's caption stands apart on its own.
  EXPECT_TRUE(BoxOf(Report, u"РЗ"_s).Style->Font.bold());
  // The whole-text match matters here: "Всего" is the column caption, and the row totals "Всего:"
  // with a colon must not be taken for it.
  const TfrxPreparedBox& Total = BoxOf(Report, u"Всего"_s);
  EXPECT_TRUE(Total.Style->Font.bold());
  EXPECT_TRUE(Total.Style->Alignment & Qt::AlignHCenter);
  // With a single column, the row's total equals its value, so 5 may stand on the page twice;
  // BoxOf would throw, and the first one is enough.
  EXPECT_TRUE(BoxesOf(Report, u"5"_s).front()->Style->Alignment & Qt::AlignRight);
}

TEST(ReportForms, TheSpreadsheetKeepsNumbersAsPrintedRowNumbersAsTextsAndMergedFramedCells) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Numbers.fr3"_s));
  TTableDataSet Rows(u"MasterData"_s, {u"Number"_s, u"Name"_s, u"Value"_s});
  // The digits after the comma are part of what is tested: 0,50000 should become the number 0.5
  // with a five-digit format. The trailing dot makes "1." a text.
  Rows.AddRow({u"1."_s, u"ДЗ-1"_s, u"0,50000"_s});
  Rows.AddRow({u"2."_s, u"ДФЗ-2"_s, u"12,5"_s});
  Rows.AddRow({u"3."_s, u"АПВ"_s, u"3"_s});
  Report.AddDataSet(&Rows);
  // On one endless page the sheet rows follow the bands without a gap, which the fixed cell
  // references below count on.
  Report.SetEndlessPages();
  Report.PrepareReport();
  QTemporaryDir Dir;
  const QString File = Dir.filePath(u"numbers.xlsx"_s);
  TfrxExportToXlsx(Report.PreparedReport(), File);
  const QString Sheet = Unzipped(File, u"xl/worksheets/sheet1.xml"_s);
  const QString Styles = Unzipped(File, u"xl/styles.xml"_s);
  ASSERT_FALSE(Sheet.isEmpty());

  // Style index -> number format code and whether the cell has a left and a right frame.
  QHash<int, QString> Formats{{0, u"General"_s}};
  // Only custom formats are listed in this element. Format 0 is built in and never appears there,
  // which is why it is put into Formats by hand.
  static const QRegularExpression NumFmt(uR"re(<numFmt numFmtId="(\d+)" formatCode="([^"]*)")re"_s);
  for (auto It = NumFmt.globalMatch(Styles); It.hasNext();) {
    const auto M = It.next();
    Formats.insert(M.captured(1).toInt(), M.captured(2));
  }
  // The search is limited to cellXfs because cellStyleXfs holds xf elements as well, and counting
  // those would shift every style index.
  const QString Xfs = Styles.section(u"<cellXfs"_s, 1).section(u"</cellXfs>"_s, 0, 0);
  // The pattern expects numFmtId as the first attribute and borderId somewhere after it in the
  // same tag.
  static const QRegularExpression Xf(uR"re(<xf numFmtId="(\d+)"[^>]*borderId="(\d+)")re"_s);
  QList<std::pair<QString, int>> XfList;
  for (auto It = Xf.globalMatch(Xfs); It.hasNext();) {
    const auto M = It.next();
    // The position in the list is the style index that a cell's s attribute names. A format
    // without a custom code is kept as its bare number, so it cannot pass for an expected code.
    XfList.append({Formats.value(M.captured(1).toInt(), M.captured(1)), M.captured(2).toInt()});
  }
  struct TCase {
    const char* Ref;
    const char* Value;  // the number, or "text"
    const char* Format;
  };
  // Columns: margin, number, name, value; rows: margin, caption, three rows.
  for (const TCase& Case : {TCase{"D3", "0.5", "0.00000"}, TCase{"D4", "12.5", "0.0"},
                            TCase{"D5", "3", "General"}, TCase{"B3", "text", "General"}}) {
    // The captures are 2 for the style index, 3 for the shared-string mark and 4 for the value.
    // The style and the mark are optional, but when both are there the style has to come first.
    const QRegularExpression Cell(
        uR"re(<c r="%1"( s="(\d+)")?( t="s")?><v>([^<]*)</v>)re"_s.arg(QString::fromLatin1(Case.Ref)));
    const auto M = Cell.match(Sheet);
    ASSERT_TRUE(M.hasMatch()) << Case.Ref << Sheet.toStdString();
    // For a text the value is only an index into the shared strings, so the word "text" is
    // compared in its place.
    EXPECT_EQ(M.captured(3).isEmpty() ? M.captured(4) : u"text"_s, QString::fromLatin1(Case.Value))
        << Case.Ref;
    // A cell without a style reads as index 0. An index past the end gives an empty format and
    // border 0, and both checks below then fail.
    const auto Style = XfList.value(M.captured(2).toInt());
    EXPECT_EQ(Style.first, QString::fromLatin1(Case.Format)) << Case.Ref;
    // Border 0 is taken as the one with no lines.
    EXPECT_NE(Style.second, 0) << Case.Ref << ": no frame";
  }
  EXPECT_TRUE(Sheet.contains(u"<mergeCell ref=\"B2:D2\"/>"_s)) << Sheet.toStdString();
}

TEST(ReportForms, EqualNeighboursMergeIntoOneCellAndAHandlerFramesCellsFromTheData) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Merge.fr3"_s));
  TTableDataSet Rows(u"MasterData"_s, {u"Device"_s, u"Function"_s, u"Event"_s, u"Frame"_s});
  // The last column holds frame sides as bits. The first step of ДЗ-1 has 4 for its top, the third
  // has 8 for its bottom, and all have 1 and 2 for the sides, which makes 7, 3 and 11; 15 is a
  // full frame.
  Rows.AddRow({u"ДЗ-1"_s, u"Ступень 1"_s, u"01.02.2026"_s, 1 | 2 | 4});
  Rows.AddRow({u"ДЗ-1"_s, u"Ступень 2"_s, u"01.02.2026"_s, 1 | 2});
  Rows.AddRow({u"ДЗ-1"_s, u"Ступень 3"_s, u"01.02.2026"_s, 1 | 2 | 8});
  Rows.AddRow({u"ДФЗ-2"_s, u"Пуск"_s, u"01.02.2026"_s, 15});
  Report.AddDataSet(&Rows);
  Report.OnBeforePrint = [&](TfrxReportComponent* AObject) {
    // The dataset stands on the row being printed, so the value read is that row's. Every row sets
    // the attribute anew and nothing is left over from the row before.
    if (AObject->Name() == u"Function")
      AObject->SetAttribute(u"Frame.Typ", QString::number(Rows.Value(u"Frame"_s).toInt()));
    if (auto* Cross = dynamic_cast<TfrxCrossView*>(AObject)) {
      // The first three functions give the same cell text and the last one a different text, so
      // three cells should merge and the fourth stay by itself.
      for (const QString& Function : {u"Ступень 1"_s, u"Ступень 2"_s, u"Ступень 3"_s, u"Пуск"_s})
        Cross->AddValue({Function}, {u"Устройство"_s}, {Function == u"Пуск" ? u"ДФЗ-2"_s : u"ДЗ-1"_s});
      // The cell hook frames one cell apart.
      Cross->OnBeforePrintCell = [](TfrxMemoView* AMemo, int ARow, const QVariant&, const QVariantList&,
                                    const QVariantList&, int, int) {
        // Rows are counted from zero, so 3 is the "Пуск" row, the one outside the merged cell.
        if (ARow == 3) AMemo->SetAttribute(u"Frame.Typ", u"8"_s);
      };
    }
  };
  Report.PrepareReport();

  const auto Devices = BoxesOf(Report, u"ДЗ-1"_s);
  // The count is asserted first because the lines below index into the vector.
  ASSERT_EQ(Devices.size(), 2u);  // the band's three rows as one cell, and the cross column's
  EXPECT_EQ(Devices[0]->Rect.height(), 60);
  EXPECT_EQ(Devices[0]->Style->FrameSides, 15);
  EXPECT_EQ(Devices[1]->Rect.height(), 60);  // the cross view's three equal cells
  const auto Others = BoxesOf(Report, u"ДФЗ-2"_s);
  ASSERT_EQ(Others.size(), 2u);
  // The hook's 8 reached only its own cell: the band's box comes first in Others, the cross view's
  // second, and the merged cell above it still has all four sides.
  EXPECT_EQ(Others[1]->Style->FrameSides, 8);
  EXPECT_EQ(Devices[1]->Style->FrameSides, 15);
  // The same event repeated prints once.
  EXPECT_EQ(BoxesOf(Report, u"01.02.2026"_s).size(), 1u);
  // Frames as the data gave them: the steps of one device joined, the last one closed below.
  const int Frames[] = {1 | 2 | 4, 1 | 2, 1 | 2 | 8};
  // The cross view uses the same function names as row keys, so front() is needed to take the
  // band's box, which comes earlier on the page.
  for (int I = 0; I < 3; ++I)
    EXPECT_EQ(BoxesOf(Report, u"Ступень %1"_s.arg(I + 1)).front()->Style->FrameSides, Frames[I]) << I;
}

// Sums are checked at three depths: ПС 1 gives 1 + 3 = 4, its zone adds the 5 of ПС 2 for 9, and
// with 12 from the other zone the whole comes to 21. The mean is 21 / 6 = 3,5.
TEST(ReportForms, NestedGroupsPrintTheirSubtotalsAGrandTotalAndLineNumbersPerGroup) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Groups.fr3"_s));
  TTableDataSet Rows(u"Rows"_s, {u"Zone"_s, u"Object"_s, u"Device"_s, u"Count"_s});
  // The rows come already ordered by zone and then by object, so each group is one unbroken run.
  Rows.AddRow({u"Северная"_s, u"ПС 1"_s, u"ДЗ-1"_s, 1});
  Rows.AddRow({u"Северная"_s, u"ПС 1"_s, u"ДЗ-2"_s, 3});
  Rows.AddRow({u"Северная"_s, u"ПС 2"_s, u"ДФЗ-1"_s, 5});
  Rows.AddRow({u"Южная"_s, u"ПС 3"_s, u"АПВ-1"_s, 2});
  Rows.AddRow({u"Южная"_s, u"ПС 3"_s, u"АПВ-2"_s, 4});
  Rows.AddRow({u"Южная"_s, u"ПС 3"_s, u"АПВ-3"_s, 6});
  Report.AddDataSet(&Rows);
  Report.PrepareReport();
  ASSERT_EQ(Report.PreparedReport().PageCount(), 1);
  // The line number starts again at 1 for each object, also within one zone. The word changes
  // between 3 ("мало") and 4 ("много"), and the last column is a quarter of the count: 5 gives
  // 1,25.
  EXPECT_EQ(Report.PreparedReport().PageText(0).split(u'\n'),
            (QStringList{u"Срабатывания по зонам и объектам"_s,
                         u"Зона: Северная"_s,
                         u"Объект: ПС 1"_s,
                         u"1."_s,
                         u"ДЗ-1"_s,
                         u"1"_s,
                         u"мало"_s,
                         u"0,25"_s,
                         u"2."_s,
                         u"ДЗ-2"_s,
                         u"3"_s,
                         u"мало"_s,
                         u"0,75"_s,
                         u"Итого по ПС 1: 4 в 2 устр."_s,
                         u"Объект: ПС 2"_s,
                         u"1."_s,
                         u"ДФЗ-1"_s,
                         u"5"_s,
                         u"много"_s,
                         u"1,25"_s,
                         u"Итого по ПС 2: 5 в 1 устр."_s,
                         u"Итого по зоне Северная: 9"_s,
                         u"Зона: Южная"_s,
                         u"Объект: ПС 3"_s,
                         u"1."_s,
                         u"АПВ-1"_s,
                         u"2"_s,
                         u"мало"_s,
                         u"0,50"_s,
                         u"2."_s,
                         u"АПВ-2"_s,
                         u"4"_s,
                         u"много"_s,
                         u"1,00"_s,
                         u"3."_s,
                         u"АПВ-3"_s,
                         u"6"_s,
                         u"много"_s,
                         u"1,50"_s,
                         u"Итого по ПС 3: 12 в 3 устр."_s,
                         u"Итого по зоне Южная: 12"_s,
                         u"Всего: 21; среднее 3,5, от 1 до 6"_s}));
  // An empty log means that no field, function or attribute of the template was left unsupported.
  EXPECT_TRUE(Report.PrepareLog().isEmpty()) << Report.PrepareLog().join(u'\n').toStdString();
}

TEST(ReportForms, AGroupHeaderAskedToIsReprintedOnEveryPageItsGroupContinuesOn) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Groups.fr3"_s));
  TTableDataSet Rows(u"Rows"_s, {u"Zone"_s, u"Object"_s, u"Device"_s, u"Count"_s});
  // The counts run from 0 to 79, so their sum is 79 * 80 / 2 = 3160.
  for (int I = 0; I < 80; ++I) Rows.AddRow({u"Северная"_s, u"ПС 1"_s, u"Устройство %1"_s.arg(I + 1), I});
  Report.AddDataSet(&Rows);
  Report.PrepareReport();
  const TfrxPreparedReport& Prepared = Report.PreparedReport();
  ASSERT_EQ(Prepared.PageCount(), 2);
  const QStringList Second = Prepared.PageText(1).split(u'\n');
  EXPECT_EQ(Second.first(), u"Объект: ПС 1"_s);  // the object's header again, the zone's not asked to
  EXPECT_FALSE(Second.contains(u"Зона: Северная"_s));
  // The subtotal covers the rows of both pages: breaking the page and reprinting the header must
  // not reset it.
  EXPECT_TRUE(Second.contains(u"Итого по ПС 1: 3160 в 80 устр."_s));
}

TEST(ReportForms, TheExpressionLanguage) {
  TfrxReport Report;
  TTableDataSet Rows(u"Rows"_s, {u"Value"_s, u"Text"_s, u"Date"_s});
  Rows.AddRow({u"0,5"_s, u"ДЗ"_s, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 30))});
  Report.AddDataSet(&Rows);
  // Nothing is prepared in this test, so the dataset has to be put on its first row by hand before
  // fields are read.
  Rows.First();
  // A name the handler does not know leaves AValue invalid, and that is how an unknown name is
  // told from an empty value.
  Report.OnGetValue = [](const QString& AName, QVariant& AValue) {
    if (AName == u"Total") AValue = 8;
    if (AName == u"Executor") AValue = u"Иванов"_s;
    if (AName == u"Date-1") AValue = u"вчера"_s;
  };
  struct TCase {
    const char* Expression;
    QVariant Expected;
  };
  // "Date-1" is asked for as one name before it could be read as a subtraction. In a date format
  // mm is the month, but after hh it means minutes. A field text with a decimal comma counts as a
  // number, so "0,5" * 4 is 2. Division by zero gives no value instead of an error.
  const TCase Cases[] = {
      {"1 + 2 * 3", 7},
      {"(1 + 2) * 3", 9},
      {"7 / 2", 3.5},
      {"7 div 2", 3},
      {"7 mod 2", 1},
      {"-Total + 1", -7},
      {"Rows.\"Value\" * 4", 2.0},
      {"'Исполнитель: ' + Executor", u"Исполнитель: Иванов"_s},
      {"Rows.\"Text\" + '-' + Total", u"ДЗ-8"_s},
      {"Total >= 8", true},
      {"Total <> 8", false},
      {"'абв' < 'где'", true},
      {"(Total > 1) and not (Total > 10)", true},
      {"IIF(Total > 10, 'много', 'мало')", u"мало"_s},
      {"IIF(Rows.\"Text\" = 'ДЗ', 1, 2)", 1},
      {"FormatFloat('0.00000', Rows.\"Value\")", u"0,50000"_s},
      {"FormatFloat('#,##0.00', 1234567.891)", u"1\u00A0234\u00A0567,89"_s},
      {"FormatFloat('0.##', 2)", u"2"_s},
      {"FormatFloat('0.0 %', 12.34)", u"12,3 %"_s},
      {"FormatDateTime('dd.mm.yyyy hh:nn', Rows.\"Date\")", u"07.03.2026 09:05"_s},
      {"FormatDateTime('hh:mm:ss', Rows.\"Date\")", u"09:05:30"_s},
      {"FormatDateTime('d.m.yy', '01.02.2026')", u"1.2.26"_s},
      {"Date-1", u"вчера"_s},
      {"Nobody", QVariant()},
      {"Total / 0", QVariant()},
  };
  for (const TCase& Case : Cases) {
    const QVariant Value = Report.Calc(QString::fromUtf8(Case.Expression));
    EXPECT_EQ(Value.isValid(), Case.Expected.isValid()) << Case.Expression;
    // Doubles are compared as numbers to allow for rounding. The rest is compared as text, so a
    // result of 7 passes whether it comes as an integer or as a real.
    if (Case.Expected.typeId() == QMetaType::Double) {
      EXPECT_DOUBLE_EQ(Value.toDouble(), Case.Expected.toDouble()) << Case.Expression;
    } else if (Case.Expected.isValid()) {
      EXPECT_EQ(Value.toString(), Case.Expected.toString()) << Case.Expression;
    }
  }
}

TEST(ReportForms, ACrossViewOverADatasetHasAColumnForEachValueTheDataHolds) {
  struct TCase {
    QStringList Reasons;
    QString Header;
  };
  // The reasons are not in alphabetical order, which would put "Монтаж" first, so the header also
  // shows that columns keep the order of the data.
  const TCase Cases[] = {
      {{u"Наладка"_s, u"Проект"_s}, u"Наладка\nПроект\nВсего"_s},
      {{u"Наладка"_s, u"Проект"_s, u"Монтаж"_s, u"Старение"_s},
       u"Наладка\nПроект\nМонтаж\nСтарение\nВсего"_s},
  };
  for (const TCase& Case : Cases) {
    // A new report for each case keeps the columns of the first from showing up in the second.
    TfrxReport Report;
    Report.LoadFromFile(TestFixture(u"Columns.fr3"_s));
    TTableDataSet Counts(u"Counts"_s, {u"PN"_s, u"Reason"_s, u"N"_s});
    for (int I = 0; I < Case.Reasons.size(); ++I) {
      // The first device gets 1, 2 and so on, the second 10 for every reason, so its row total is
      // ten times the number of columns.
      Counts.AddRow({u"ШЭ2607"_s, Case.Reasons[I], I + 1});
      Counts.AddRow({u"БЭ2704"_s, Case.Reasons[I], 10});
    }
    Report.AddDataSet(&Counts);
    Report.PrepareReport();
    const int N = int(Case.Reasons.size());
    const QString Page = Report.PreparedReport().PageText(0);
    EXPECT_TRUE(Page.startsWith(Case.Header)) << Page.toStdString();
    // For two reasons the line is БЭ2704, 10, 10, 20; for four it has four tens and ends in 40.
    EXPECT_TRUE(
        Page.contains(u"БЭ2704\n"_s + QStringList(N, u"10"_s).join(u'\n') + u'\n' + QString::number(10 * N)))
        << Page.toStdString();
    EXPECT_TRUE(Report.PrepareLog().isEmpty());
  }
}

TEST(ReportForms, RotatedHeaderCellsStandUpInThePageAndInTheSpreadsheet) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Rotated.fr3"_s));
  TTableDataSet Rows(u"MasterData"_s, {u"Count"_s});
  Rows.AddRow({3});
  Rows.AddRow({5});
  Report.AddDataSet(&Rows);
  Report.OnBeforePrint = [](TfrxReportComponent* AObject) {
    if (auto* Cross = dynamic_cast<TfrxCrossView*>(AObject))
      for (const QString& Reason : {u"Ошибки персонала"_s, u"Дефекты изготовления"_s})
        Cross->AddValue({u"ШЭ2607"_s}, {Reason}, {2});
  };
  Report.PrepareReport();
  EXPECT_EQ(BoxOf(Report, u"Количество срабатываний"_s).Style->Rotation, 90);
  // This text comes from the data through the cross view, while the one above it is looked up from
  // the band, so both ways of making a header are covered.
  const TfrxPreparedBox& Header = BoxOf(Report, u"Дефекты изготовления"_s);
  EXPECT_EQ(Header.Style->Rotation, 90);
  // The header row stands as tall as its longest text.
  EXPECT_GT(Header.Rect.height(), QFontMetricsF(Header.Style->Font).horizontalAdvance(Header.Text));
  // Only the column headers are turned; the row header stays level.
  EXPECT_EQ(BoxOf(Report, u"ШЭ2607"_s).Style->Rotation, 0);

  QTemporaryDir Dir;
  TfrxExportToXlsx(Report.PreparedReport(), Dir.filePath(u"rotated.xlsx"_s));
  // In the spreadsheet the angle is part of the cell style, so it is looked for in styles.xml and
  // not in the sheet.
  EXPECT_TRUE(
      Unzipped(Dir.filePath(u"rotated.xlsx"_s), u"xl/styles.xml"_s).contains(u"textRotation=\"90\""_s));
  // The checks above do not need the PDF tools, so the test returns here and is not skipped as a
  // whole.
  if (!HavePoppler()) return;
  TfrxExportToPdf(Report.PreparedReport(), Dir.filePath(u"rotated.pdf"_s));
  const QString Text = PdfText(Dir.filePath(u"rotated.pdf"_s));
  EXPECT_TRUE(Text.contains(u"ШЭ2607"_s)) << Text.toStdString();
}

TEST(ReportForms, WhatTheEngineCannotPrintIsKeptToldOnceAndPrintedAsAnUnknownField) {
  QFile File(TestFixture(u"Unknown.fr3"_s));
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  // The bytes are kept to compare with what the report saves at the end, after two passes of
  // printing: even the parts that are not supported must come back unchanged.
  const QByteArray Original = File.readAll();
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Unknown.fr3"_s));
  TTableDataSet Rows(u"Rows"_s, {u"Name"_s});
  for (const QString& Name : {u"ДЗ-1"_s, u"ДЗ-2"_s, u"ДЗ-3"_s}) Rows.AddRow({Name});
  Report.AddDataSet(&Rows);
  QStringList Told;
  Report.OnLog = [&](const QString& AMessage) { Told.append(AMessage); };
  // The second pass must tell the same list again: a message is held back within one print, not
  // for the life of the report.
  for (int Pass = 0; Pass < 2; ++Pass) {
    Told.clear();
    Report.PrepareReport();
    // Three rows run into Copy and Nobody three times each, yet each is told once.
    EXPECT_EQ(
        Told,
        (QStringList{
            u"Шаблон отчёта Unknown.fr3: полоса Watermark (TfrxOverlay) не поддерживается и не печатается"_s,
            u"Шаблон отчёта Unknown.fr3: атрибут DisplayFormat.FormatStr объекта RowName не поддерживается"_s,
            u"Шаблон отчёта Unknown.fr3: объект Code (TfrxBarCodeView) не поддерживается и не печатается"_s,
            u"Шаблон отчёта Unknown.fr3: выражение [Copy(Rows.\"Name\", 1, 2)] в RowShort не вычисляется: "
            u"неизвестная функция Copy"_s,
            u"Шаблон отчёта Unknown.fr3: неизвестное поле Nobody в RowOwner"_s,
        }));
    EXPECT_EQ(Report.PrepareLog(), Told);
  }
  const QStringList Page = Report.PreparedReport().PageText(0).split(u'\n');
  // The rest of the row still prints: the name appears in spite of its unsupported attribute, and
  // a failed expression shows its own source text.
  EXPECT_EQ(Page.mid(0, 3), (QStringList{u"ДЗ-1"_s, u"Неизвестное поле: Copy(Rows.\"Name\", 1, 2)"_s,
                                         u"Неизвестное поле: Nobody"_s}));
  // Told once does not mean printed once: every row shows the mark.
  EXPECT_EQ(Page.count(u"Неизвестное поле: Nobody"_s), 3);
  EXPECT_FALSE(Page.contains(u"Черновик"_s));
  // Kept as read.
  EXPECT_EQ(Report.SaveToData(), Original);
}
