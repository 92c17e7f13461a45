/*
 * Exports one small prepared report to XLSX and to RTF, then reads the written files back to check
 * what reached them. Prepared builds the report from a template and three rows. The spreadsheet
 * test unpacks the archive with the unzip program and looks cells up by reference, while the RTF
 * test strips the markup and searches the text in printed order. Both work in a temporary
 * directory that goes away with the test.
 */
#include "ReportTestSupport.h"

#include "platform/report/OVLReportExport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Report and Rows end with this call, so the prepared report is handed back by value.
TfrxPreparedReport Prepared(bool AEndless) {
  TfrxReport Report;
  Report.LoadFromFile(TestFixture(u"Export.fr3"_s));
  TTableDataSet Rows(u"MasterData"_s, {u"Name"_s, u"Value"_s});
  Rows.AddRow({u"ДЗ-1"_s, u"0,5"_s});
  Rows.AddRow({u"ДФЗ-2"_s, u"1"_s});
  Rows.AddRow({u"007"_s, u"-"_s});
  Report.AddDataSet(&Rows);
  if (AEndless) Report.SetEndlessPages();
  Report.PrepareReport();
  return Report.PreparedReport();
}

// An unzip that cannot start or finds no such member gives an empty string, which a caller has to
// check for.
QString Unzipped(const QString& AArchive, const QString& AMember) {
  QProcess Unzip;
  Unzip.start(u"unzip"_s, {u"-p"_s, AArchive, AMember});
  Unzip.waitForFinished(30000);
  return QString::fromUtf8(Unzip.readAllStandardOutput());
}

// The value of the cell at a reference: the number, or the shared string it points to.
QString CellValue(const QString& ASheet, const QStringList& AStrings, const QString& ARef, bool* AIsText) {
  const QRegularExpression Cell(uR"re(<c r="%1"([^>]*)>(?:<f>[^<]*</f>)?<v>([^<]*)</v>)re"_s.arg(ARef));
  const QRegularExpressionMatch M = Cell.match(ASheet);
  // AIsText keeps its earlier value when the cell is not there.
  if (!M.hasMatch()) return u"<none>"_s;
  *AIsText = M.captured(1).contains(u"t=\"s\""_s);
  return *AIsText ? AStrings.value(M.captured(2).toInt()) : M.captured(2);
}

// Plain text of RTF: groups and control words dropped, \uN? decoded, cells and rows as breaks.
QString RtfPlainText(const QByteArray& ARtf, bool* ABalanced) {
  // Plain characters are kept only directly inside the outermost group, so those of nested groups
  // such as a font table drop out.
  QString Text;
  int Depth = 0;
  for (qsizetype I = 0; I < ARtf.size(); ++I) {
    const char C = ARtf[I];
    if (C == '{') {
      ++Depth;
    } else if (C == '}') {
      --Depth;
    } else if (C == '\\') {
      // An escaped brace or backslash is text and must not touch Depth.
      if (I + 1 < ARtf.size() && QByteArray("\\{}").contains(ARtf[I + 1])) {
        Text += QLatin1Char(ARtf[++I]);
        continue;
      }
      qsizetype J = I + 1;
      while (J < ARtf.size() && std::isalpha(uchar(ARtf[J]))) ++J;
      const QByteArray Word = ARtf.mid(I + 1, J - I - 1);
      qsizetype K = J;
      while (K < ARtf.size() && (ARtf[K] == '-' || std::isdigit(uchar(ARtf[K])))) ++K;
      const int Number = ARtf.mid(J, K - J).toInt();
      if (K < ARtf.size() && ARtf[K] == ' ') ++K;
      if (Word == "u") {
        // The number is a signed 16-bit value, so code units above 32767 arrive negative: -4000
        // becomes 61536, while 1044 is simply Д.
        Text += QChar(ushort(qint16(Number)));
        if (K < ARtf.size() && ARtf[K] == '?') ++K;
      } else if (Word == "cell" || Word == "row" || Word == "par") {
        Text += u'\n';
      }
      // The loop's own increment then lands on K, the first character after the control word.
      I = K - 1;
    } else if (Depth == 1 && C != '\n' && C != '\r') {
      Text += QLatin1Char(C);
    }
  }
  *ABalanced = Depth == 0;
  return Text;
}

}  // namespace

TEST(ReportExport, ASpreadsheetHasMergedHeadersNumbersAsNumbersAndTextsAsTexts) {
  QTemporaryDir Dir;
  const QString File = Dir.filePath(u"Отчёт.xlsx"_s);
  TfrxExportToXlsx(Prepared(true), File);
  const QString Sheet = Unzipped(File, u"xl/worksheets/sheet1.xml"_s);
  ASSERT_FALSE(Sheet.isEmpty()) << "unzip found no sheet";
  QStringList Strings;
  const QString Shared = Unzipped(File, u"xl/sharedStrings.xml"_s);
  // A cell points to its string by position, so this list relies on one t element per shared
  // string.
  static const QRegularExpression Item(u"<t[^>]*>([^<]*)</t>"_s);
  for (auto It = Item.globalMatch(Shared); It.hasNext();) Strings.append(It.next().captured(1));

  // Columns: margin, name (to 400), group (to 520); rows: margin, title, two header rows, three data rows.
  EXPECT_TRUE(Sheet.contains(u"<mergeCell ref=\"B2:C2\"/>"_s)) << Sheet.toStdString();  // the title over both
  EXPECT_TRUE(Sheet.contains(u"<mergeCell ref=\"B3:B4\"/>"_s));  // "Устройство" over two rows
  bool IsText = false;
  EXPECT_EQ(CellValue(Sheet, Strings, u"B3"_s, &IsText), u"Устройство"_s);
  EXPECT_TRUE(IsText);
  EXPECT_EQ(CellValue(Sheet, Strings, u"C3"_s, &IsText), u"РЗ"_s);
  struct TCase {
    const char* Ref;
    const char* Value;
    bool Text;
  };
  // Row 5 is the first data row: its 0,5 has to arrive as the number 0.5, while 007 in row 7 keeps
  // its zeros as text.
  for (const TCase& Case : {TCase{"C5", "0.5", false}, TCase{"C6", "1", false}, TCase{"B7", "007", true},
                            TCase{"C7", "-", true}, TCase{"B5", "ДЗ-1", true}}) {
    EXPECT_EQ(CellValue(Sheet, Strings, QString::fromLatin1(Case.Ref), &IsText),
              QString::fromUtf8(Case.Value))
        << Case.Ref;
    EXPECT_EQ(IsText, Case.Text) << Case.Ref;
  }
  EXPECT_FALSE(Sheet.contains(u"rowBreaks"_s));     // one endless page: no page breaks
  EXPECT_FALSE(Sheet.contains(u"<row r=\"8\""_s));  // and no row for the paper below the last line
}

TEST(ReportExport, RtfHoldsEveryTextInTableRowsAndBalancedGroups) {
  QTemporaryDir Dir;
  const QString File = Dir.filePath(u"report.rtf"_s);
  TfrxExportToRtf(Prepared(false), File);
  QFile Rtf(File);
  ASSERT_TRUE(Rtf.open(QIODevice::ReadOnly));
  const QByteArray Data = Rtf.readAll();
  EXPECT_TRUE(Data.startsWith("{\\rtf1"));
  // The \trowd that opens a table row has no backslash right before "row", so it does not add to
  // this count.
  EXPECT_EQ(Data.count("\\row"), 6);  // the title, two header lines, three rows
  bool Balanced = false;
  const QString Text = RtfPlainText(Data, &Balanced);
  EXPECT_TRUE(Balanced);
  qsizetype At = -1;
  for (const QString& Expected : {u"Коэффициенты готовности"_s, u"Устройство"_s, u"РЗ"_s, u"Кготовн"_s,
                                  u"ДЗ-1"_s, u"0,5"_s, u"ДФЗ-2"_s, u"007"_s}) {
    const qsizetype Next = Text.indexOf(Expected, At + 1);
    EXPECT_GT(Next, At) << Expected.toStdString() << " in:\n" << Text.toStdString();
    // A missing text gives -1 and leaves At alone, so the later ones are still searched from the
    // last one found.
    At = std::max(At, Next);
  }

  // Opening the file in a word processor is an extra check; without libreoffice the test ends here
  // as passed.
  if (QStandardPaths::findExecutable(u"libreoffice"_s).isEmpty()) return;
  QProcess Convert;
  Convert.start(u"libreoffice"_s,
                {u"--headless"_s, u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, Dir.path(), File});
  ASSERT_TRUE(Convert.waitForFinished(120000));
  if (HavePoppler()) {
    EXPECT_TRUE(PdfText(Dir.filePath(u"report.pdf"_s)).contains(u"ДФЗ-2"_s));
  }
}
