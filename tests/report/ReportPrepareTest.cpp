/*
 * Prepares reports from a template file and from small inline templates, and checks the pages that
 * come out: page breaks, repeated headers, hidden and stretched bands, master and detail data,
 * child bands and pictures. The fixture ties the Rows template to a dataset and to a handler for
 * variables. Its tests fill the rows first, then set hooks or options, and then prepare. Most
 * results are read straight from the prepared pages; where a PDF is read back, the Poppler tools
 * are needed.
 */
#include "ReportTestSupport.h"

#include "platform/report/OVLReportPainter.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets its own fixture, so the rows and the counters always start empty.
class ReportPrepare : public ::testing::Test {
 protected:
  void SetUp() override {
    Report.LoadFromFile(TestFixture(u"Rows.fr3"_s));
    // The dataset is attached while still empty, which works because its rows are read only when
    // the report is prepared.
    Report.AddDataSet(&Rows);
    Report.OnGetValue = [this](const QString& AName, QVariant& AValue) {
      // The count is taken for every name asked, also for one that gets no value below.
      ++Asked[AName];
      if (AName == u"ReportTitle") AValue = u"Действия устройств VOR"_s;
      if (AName == u"RowsTotal") AValue = RowCount;
    };
  }
  void Fill(int ACount) {
    RowCount = ACount;
    for (int I = 1; I <= ACount; ++I) Rows.AddRow({u"Устройство %1"_s.arg(I), I * 10});
  }

  TfrxReport Report;
  TTableDataSet Rows{u"MasterData"_s, {u"Name"_s, u"Count"_s}};
  int RowCount = 0;
  QHash<QString, int> Asked;
};

}  // namespace

TEST_F(ReportPrepare, ThreeRowsGiveAPdfWithTitleHeaderRowsInOrderAndFooter) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  Fill(3);
  Report.PrepareReport();
  ASSERT_EQ(Report.PreparedReport().PageCount(), 1);
  QTemporaryDir Dir;
  const QString Pdf = Dir.filePath(u"rows.pdf"_s);
  TfrxExportToPdf(Report.PreparedReport(), Pdf);

  const QString Text = PdfText(Pdf);
  qsizetype At = -1;
  for (const QString& Expected :
       {u"Действия устройств VOR"_s, u"Наименование"_s, u"Количество"_s, u"Устройство 1"_s, u"Устройство 2"_s,
        u"Устройство 3"_s, u"Всего записей: 3"_s, u"Страница 1 из 1"_s}) {
    // Searching past the last match checks the order along with the presence; a text that is
    // missing gives -1 and fails.
    const qsizetype Next = Text.indexOf(Expected, At + 1);
    EXPECT_GT(Next, At) << Expected.toStdString() << " missing or out of order in:\n" << Text.toStdString();
    At = std::max(At, Next);
  }
}

TEST_F(ReportPrepare, SixtyRowsBreakToASecondPageWithTheHeaderReprinted) {
  Fill(60);
  Report.PrepareReport();
  const TfrxPreparedReport& Prepared = Report.PreparedReport();
  ASSERT_EQ(Prepared.PageCount(), 2);
  const QStringList First = Prepared.PageText(0).split(u'\n');
  const QStringList Second = Prepared.PageText(1).split(u'\n');
  EXPECT_EQ(First.count(u"Наименование"_s), 1);
  // The lines below index into the list, so a short page must stop the test here.
  ASSERT_GE(Second.size(), 3);
  EXPECT_EQ(Second[0], u"Наименование"_s);
  EXPECT_EQ(Second[1], u"Количество"_s);
  // The rows go on where the first page stopped, and nothing is lost or repeated.
  const int OnFirst = int(First.filter(u"Устройство "_s).size());
  // If 40 rows fit on the first page, the second has to begin with number 41, right after the two
  // header texts.
  EXPECT_EQ(Second[2], u"Устройство %1"_s.arg(OnFirst + 1));
  // The trailing space and the capital letter keep the report title out of the count.
  EXPECT_EQ(OnFirst + Second.filter(u"Устройство "_s).size(), 60);
  // The first page already names the total of two, though that is known only when the last row has
  // been placed.
  EXPECT_EQ(First.last(), u"Страница 1 из 2"_s);
  EXPECT_EQ(Second.last(), u"Страница 2 из 2"_s);
  // The data footer comes once, after the last row, and only the page footer stands below it.
  EXPECT_EQ(Second[Second.size() - 2], u"Всего записей: 60"_s);
  EXPECT_TRUE(First.contains(u"Действия устройств VOR"_s));
  EXPECT_FALSE(Second.contains(u"Действия устройств VOR"_s));

  if (!HavePoppler()) return;
  QTemporaryDir Dir;
  const QString Pdf = Dir.filePath(u"rows.pdf"_s);
  TfrxExportToPdf(Prepared, Pdf);
  const QString Page2 = PdfText(Pdf, 2, 2);
  EXPECT_TRUE(Page2.contains(u"Наименование"_s)) << Page2.toStdString();
  EXPECT_TRUE(Page2.contains(u"Страница 2 из 2"_s));
}

TEST_F(ReportPrepare, EveryVariableOccurrenceIsAskedOncePerPrint) {
  Fill(3);
  Report.PrepareReport();
  EXPECT_EQ(Asked.value(u"ReportTitle"_s), 1);
  EXPECT_EQ(Asked.value(u"RowsTotal"_s), 1);
  // A second read of a row, say for measuring it before printing, would show up here as more than
  // 6.
  EXPECT_EQ(Rows.Reads, 6);  // two fields of three rows
  // The page number comes from the engine itself, and the handler is not asked for it.
  EXPECT_FALSE(Asked.contains(u"Page#"_s));
}

TEST_F(ReportPrepare, BeforePrintSeesEveryObjectAndMayHideIt) {
  Fill(2);
  QStringList Seen;
  // The hook runs before each printing of an object, so one that stands in a data band is seen
  // once for every row.
  Report.OnBeforePrint = [&](TfrxReportComponent* AObject) {
    Seen.append(AObject->Name());
    if (AObject->Name() == u"RowCount") AObject->SetVisible(false);
    if (AObject->Name() == u"Footer1") AObject->SetVisible(false);
  };
  Report.PrepareReport();
  EXPECT_EQ(Seen.count(u"MasterData"_s), 2);
  EXPECT_EQ(Seen.count(u"RowName"_s), 2);
  EXPECT_EQ(Seen.count(u"FooterTotal"_s), 0);  // a hidden band does not print its objects
  const QString Text = Report.PreparedReport().PageText(0);
  EXPECT_FALSE(Text.contains(u"Всего записей"_s));
  // The line breaks on both sides make 10 match only as a text of its own; it is the count of the
  // first row.
  EXPECT_FALSE(Text.contains(u"\n10\n"_s));
  EXPECT_TRUE(Text.contains(u"Устройство 2"_s));
}

TEST_F(ReportPrepare, EndlessPagesHoldEverythingOnOnePageWithTheHeaderOnce) {
  Fill(60);
  Report.SetEndlessPages();
  Report.PrepareReport();
  ASSERT_EQ(Report.PreparedReport().PageCount(), 1);
  const QString Text = Report.PreparedReport().PageText(0);
  EXPECT_EQ(Text.count(u"Наименование"_s), 1);
  EXPECT_TRUE(Text.contains(u"Устройство 60"_s));
  // Sixty rows of 20 already need 1200, and the page has to grow past that to hold the title,
  // header and footers.
  EXPECT_GT(Report.PreparedReport().Pages[0].Size.height(), 60 * 20);
  EXPECT_TRUE(Text.endsWith(u"Страница 1 из 1"_s));
}

TEST(ReportBands, AMasterIsSkippedWhenItsDetailIsEmptyOnlyWhereTheTemplateAsks) {
  struct TCase {
    const char* PrintIfDetailEmpty;
    QString Expected;
  };
  // Group B has no items: with False it is left out altogether, with True it prints alone between
  // the others.
  for (const TCase& Case : {TCase{"False", u"A\na1\na2\nC\nc1"_s}, TCase{"True", u"A\na1\na2\nB\nC\nc1"_s}}) {
    TfrxReport Report;
    Report.LoadFromData(
        QByteArray(
            "<TfrxReport><TfrxReportPage Name=\"P\">"
            "<TfrxMasterData Name=\"Groups\" Top=\"0\" Height=\"20\" Width=\"300\" PrintIfDetailEmpty=\"") +
        Case.PrintIfDetailEmpty +
        "\"><TfrxMemoView Name=\"G\" Width=\"300\" Height=\"20\" "
        "Text=\"[Groups.&#34;Name&#34;]\"/></TfrxMasterData>"
        "<TfrxDetailData Name=\"Items\" Top=\"40\" Height=\"20\" Width=\"300\">"
        "<TfrxMemoView Name=\"I\" Left=\"20\" Width=\"280\" Height=\"20\" Text=\"[Items.&#34;Name&#34;]\"/>"
        "</TfrxDetailData></TfrxReportPage></TfrxReport>");
    TTableDataSet Groups(u"Groups"_s, {u"Name"_s});
    for (const char* G : {"A", "B", "C"}) Groups.AddRow({QString::fromLatin1(G)});
    // The detail follows the current group, as the handlers' datasets do.
    TfrxUserDataSet Items;
    Items.SetUserName(u"Items"_s);
    // B is missing here on purpose, so looking it up gives an empty list.
    const QHash<QString, QStringList> ByGroup{{u"A"_s, {u"a1"_s, u"a2"_s}}, {u"C"_s, {u"c1"_s}}};
    int Index = 0;
    // The group is looked up at every call, not stored, because the master moves on between calls.
    auto Current = [&] { return ByGroup.value(Groups.Value(u"Name"_s).toString()); };
    // The detail is started again for every master row, so the position has to go back to zero
    // here.
    Items.OnFirst = [&] { Index = 0; };
    Items.OnNext = [&] { ++Index; };
    // For A the items at 0 and 1 are printed and Index 2 ends the list; for B the end is reached
    // at once.
    Items.OnCheckEOF = [&](bool& AEof) { AEof = Index >= Current().size(); };
    Items.OnGetValue = [&](const QString&, QVariant& AValue) { AValue = Current().value(Index); };
    Report.AddDataSet(&Groups);
    Report.AddDataSet(&Items);
    // Adding the same dataset again must change nothing, as the count of two below shows.
    Report.AddDataSet(&Items);
    EXPECT_EQ(Report.DataSets().size(), 2u);
    Report.PrepareReport();
    EXPECT_EQ(Report.PreparedReport().PageText(0), Case.Expected) << Case.PrintIfDetailEmpty;
  }
}

TEST(ReportBands, AStretchedBandGrowsWithAWrappingMemoAndTheNextBandMovesDown) {
  TfrxReport Report;
  Report.LoadFromData(
      "<TfrxReport><TfrxReportPage Name=\"P\">"
      "<TfrxReportTitle Name=\"T\" Top=\"0\" Height=\"20\" Width=\"300\" Stretched=\"True\">"
      "<TfrxMemoView Name=\"Long\" Width=\"100\" Height=\"20\" StretchMode=\"smActualHeight\" "
      "Text=\"[Long]\"/>"
      "<TfrxMemoView Name=\"Side\" Left=\"100\" Width=\"100\" Height=\"20\" StretchMode=\"smMaxHeight\" "
      "Text=\"x\"/>"
      "</TfrxReportTitle>"
      "<TfrxReportSummary Name=\"S\" Top=\"100\" Height=\"20\" Width=\"300\">"
      "<TfrxMemoView Name=\"End\" Width=\"100\" Height=\"20\" Text=\"end\"/></TfrxReportSummary>"
      "</TfrxReportPage></TfrxReport>");
  // The handler answers any name with a text far too long for a memo 100 wide.
  Report.OnGetValue = [](const QString&, QVariant& AValue) {
    AValue = u"одно два три четыре пять шесть семь восемь девять десять одиннадцать двенадцать"_s;
  };
  Report.PrepareReport();
  const auto& Boxes = Report.PreparedReport().Pages[0].Boxes;
  // The boxes come in the order of the template: the long memo, its neighbour, then the summary.
  ASSERT_EQ(Boxes.size(), 3u);
  // More than 60 means that a memo designed 20 high has at least tripled.
  EXPECT_GT(Boxes[0].Rect.height(), 60);
  // The neighbour holds a single letter but is stretched down to the bottom of the grown memo.
  EXPECT_DOUBLE_EQ(Boxes[1].Rect.bottom(), Boxes[0].Rect.bottom());
  // The summary starts where the title ended, not at the 100 its Top names.
  EXPECT_DOUBLE_EQ(Boxes[2].Rect.top(), Boxes[0].Rect.bottom());
}

TEST_F(ReportPrepare, ProgressReportsTheStartEveryPageAndTheEnd) {
  Fill(60);
  QStringList Events;
  Report.OnProgressStart = [&] { Events.append(u"start"_s); };
  Report.OnProgress = [&](int APage) { Events.append(QString::number(APage)); };
  Report.OnProgressStop = [&] { Events.append(u"end"_s); };
  Report.PrepareReport();
  EXPECT_EQ(Events, (QStringList{u"start"_s, u"1"_s, u"2"_s, u"end"_s}));
  // The end is reported also when a handler fails in the middle.
  Events.clear();
  // The footer prints after all the rows, so the failure comes when much of the work is already
  // done.
  Report.OnBeforePrint = [](TfrxReportComponent* AObject) {
    if (AObject->Name() == u"Footer1") throw EfrxReportError(u"сбой"_s);
  };
  // The error must reach the caller, and the end must still be reported on the way out.
  EXPECT_THROW(Report.PrepareReport(), EfrxReportError);
  EXPECT_EQ(Events.last(), u"end"_s);
}

TEST_F(ReportPrepare, PrintingGoesThroughTheSamePainterAsThePdf) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils are not installed";
  Fill(60);
  Report.PrepareReport();
  QTemporaryDir Dir;
  QPrinter Printer(QPrinter::HighResolution);
  // Printing to a file keeps the test independent of any real printer.
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(Dir.filePath(u"printed.pdf"_s));
  // Pages are counted from zero here, so the range 1 to 1 is the second page alone.
  TfrxPrint(Report.PreparedReport(), Printer, 1, 1);
  const QString Text = PdfText(Dir.filePath(u"printed.pdf"_s));
  EXPECT_TRUE(Text.contains(u"Страница 2 из 2"_s)) << Text.toStdString();
  EXPECT_FALSE(Text.contains(u"Страница 1 из 2"_s));
}

TEST(ReportBands, LinesAndPicturesPrintWhereTheyStandAndABrokenPictureIsLeftOut) {
  // The image is 4 by 2 and its view 40 by 20, so the two sizes cannot be confused below.
  QImage Image(4, 2, QImage::Format_RGB32);
  Image.fill(Qt::red);
  QByteArray Png;
  QBuffer Buffer(&Png);
  Buffer.open(QIODevice::WriteOnly);
  Image.save(&Buffer, "PNG");
  TfrxReport Report;
  Report.LoadFromData(
      QByteArray("<TfrxReport><TfrxReportPage Name=\"P\" LeftMargin=\"0\" TopMargin=\"0\">"
                 "<TfrxReportTitle Name=\"T\" Top=\"0\" Height=\"40\" Width=\"300\">"
                 "<TfrxLineView Name=\"L\" Left=\"10\" Top=\"30\" Width=\"200\" Height=\"0\"/>"
                 "<TfrxPictureView Name=\"Good\" Left=\"220\" Top=\"0\" Width=\"40\" Height=\"20\" "
                 "Picture.Data=\"") +
      Png.toHex() +
      "\"/><TfrxPictureView Name=\"Bad\" Left=\"0\" Top=\"0\" Width=\"4\" Height=\"4\" "
      "Picture.Data=\"00ff\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>");
  Report.PrepareReport();
  const auto& Boxes = Report.PreparedReport().Pages[0].Boxes;
  // The third object's data is not an image, so it leaves no box and does not stop the print.
  ASSERT_EQ(Boxes.size(), 2u);
  EXPECT_EQ(Boxes[0].Kind, TfrxPreparedBox::TKind::Line);
  // With both margins at zero the box has the template's own coordinates. A line keeps its box
  // although its height is 0.
  EXPECT_EQ(Boxes[0].Rect, QRectF(10, 30, 200, 0));
  EXPECT_EQ(Boxes[1].Kind, TfrxPreparedBox::TKind::Image);
  EXPECT_EQ(Boxes[1].Rect, QRectF(220, 0, 40, 20));
  // The box keeps the picture in its own size; only the rectangle carries the size on paper.
  EXPECT_EQ(Boxes[1].Image->size(), QSize(4, 2));
}

TEST_F(ReportPrepare, PageHeadersAndFootersCanStayOffTheFirstAndLastPages) {
  // The page owns the new band, and Header is only a pointer for setting it up.
  auto* Header = Report.ReportPages().front()->AddObject(TfrxReportComponent::Create(u"TfrxPageHeader"_s));
  Header->SetName(u"PageHeader1"_s);
  Header->SetHeight(20);
  auto Text = std::make_unique<TfrxMemoView>();
  Text->SetWidth(300);
  Text->SetHeight(20);
  Text->SetText(u"Шапка"_s);
  // The memo is filled in before this line because the band takes it over and Text is empty
  // afterwards.
  Header->AddObject(std::move(Text));
  Fill(60);
  struct TRun {
    const char* Object;
    const char* Attribute;
    bool HeaderOnFirst, FooterOnFirst, FooterOnLast;
  };
  for (const TRun& Run : {TRun{"PageHeader1", "PrintOnFirstPage", false, true, true},
                          TRun{"PageFooter1", "PrintOnFirstPage", true, false, true},
                          TRun{"PageFooter1", "PrintOnLastPage", true, true, false}}) {
    // The same report is used for all three runs, so what the run before switched off is put back
    // first, leaving one restriction at a time.
    Report.FindObject(u"PageHeader1"_s)->RemoveAttribute(u"PrintOnFirstPage");
    Report.FindObject(u"PageFooter1"_s)->RemoveAttribute(u"PrintOnFirstPage");
    Report.FindObject(u"PageFooter1"_s)->RemoveAttribute(u"PrintOnLastPage");
    Report.FindObject(QString::fromLatin1(Run.Object))
        ->SetAttribute(QString::fromLatin1(Run.Attribute), u"False"_s);
    Report.PrepareReport();
    ASSERT_EQ(Report.PreparedReport().PageCount(), 2) << Run.Object << Run.Attribute;
    const QStringList First = Report.PreparedReport().PageText(0).split(u'\n');
    const QStringList Last = Report.PreparedReport().PageText(1).split(u'\n');
    EXPECT_EQ(First.contains(u"Шапка"_s), Run.HeaderOnFirst) << Run.Object << Run.Attribute;
    // No run keeps the header off the last page, so it is expected there each time.
    EXPECT_TRUE(Last.contains(u"Шапка"_s));
    EXPECT_EQ(First.contains(u"Страница 1 из 2"_s), Run.FooterOnFirst) << Run.Object << Run.Attribute;
    EXPECT_EQ(Last.contains(u"Страница 2 из 2"_s), Run.FooterOnLast) << Run.Object << Run.Attribute;
  }
}

// The chain goes from T to C1 to C2, and C2 names C1 again; following the names without
// remembering the printed bands would never end.
TEST(ReportBands, ChildBandsFollowTheirParentAndALoopOfChildrenPrintsEachOnce) {
  TfrxReport Report;
  Report.LoadFromData(
      "<TfrxReport><TfrxReportPage Name=\"P\">"
      "<TfrxReportTitle Name=\"T\" Top=\"0\" Height=\"20\" Width=\"300\" Child=\"C1\">"
      "<TfrxMemoView Name=\"M0\" Width=\"100\" Height=\"20\" Text=\"title\"/></TfrxReportTitle>"
      "<TfrxChild Name=\"C1\" Top=\"40\" Height=\"20\" Width=\"300\" Child=\"C2\">"
      "<TfrxMemoView Name=\"M1\" Width=\"100\" Height=\"20\" Text=\"one\"/></TfrxChild>"
      "<TfrxChild Name=\"C2\" Top=\"80\" Height=\"20\" Width=\"300\" Child=\"C1\">"
      "<TfrxMemoView Name=\"M2\" Width=\"100\" Height=\"20\" Text=\"two\"/></TfrxChild>"
      "</TfrxReportPage></TfrxReport>");
  Report.PrepareReport();
  EXPECT_EQ(Report.PreparedReport().PageText(0), u"title\none\ntwo"_s);
}
