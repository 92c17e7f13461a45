// The handlers and pages of the coefficient and reliability forms: the cross views they fill, the grand
// total their cell hook prints, their variables, and each form through its real template to PDF and
// to a spreadsheet.

#include "reports/FormReportsFixture.h"
#include "reports/ReportRendering.h"

#include "Reports/FormReports/OVLCoefficientReportU.h"
#include "Reports/FormReports/OVLFormReportsRegistrationU.h"
#include "Reports/OVLReportBindingU.h"
#include "Reports/OVLReportTemplatesU.h"
#include "platform/report/OVLReport.h"
#include "platform/report/OVLReportExport.h"
#include "platform/report/OVLReportPainter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// ПС-1 holds a relay device (a right, a failing and a false card; its function's card two right
// actuations) and an automation device (one right card; its function's card one).
class FormReportsTest : public FormReportsFixture {
 protected:
  // Registers the forms before any test body looks one up through Handler, and builds the view
  // last, because BuildView copies the power systems and energy objects that exist at that moment.
  // Function cards and device cards are separate counts here: the function of Relay has one card
  // with two actuations, while Relay itself gets three cards.
  void SetUp() override {
    FormReportsFixture::SetUp();
    OVLSetReportTemplateRoot(QStringLiteral(OVL_SOURCE_DIR));
    OVLRegisterFormReports();
    Relay = DeviceOn(u"Р"_s, First);
    Auto = DeviceOn(u"А"_s, First);
    FunctionCard(FunctionOf(Relay, u"РЗ"_s), u"П"_s)->SetActuationCount(2);
    FunctionCard(FunctionOf(Auto, u"СА"_s), u"П"_s);
    // One card per estimation makes the ratio of Relay depend on the form: П against all three
    // cards is 1/3, П against П and one of the others is 1/2.
    for (const char* estimation : {"П", "НО", "НЛ"}) DeviceCard(Relay, QString::fromUtf8(estimation));
    DeviceCard(Auto, u"П"_s);
    BuildView();
  }
  // Undoes SetUp in reverse order. The registration and the template root are set through free
  // functions, not in the fixture object, so they would outlast the test.
  void TearDown() override {
    OVLUnregisterFormReports();
    OVLSetReportTemplateRoot({});
    FormReportsFixture::TearDown();
  }
  template <class T>
  T* Handler() {
    // The cast is unchecked and holds because the lookup uses the class info of T itself; T has to
    // be one of the forms registered in SetUp.
    return static_cast<T*>(OVLReportController()->GetItemByClass(T::ClassInfo()));
  }
  // The handler's parameters: the year, ПС-1 chosen, whole branches; then built.
  void Build(TOVLReport* AHandler, bool AnyCard = true) {
    TOVLBaseReportData* data = AHandler->GetReportData();
    data->SetStartDate(Day(2026, 1, 1));
    data->SetEndDate(Day(2026, 12, 31));
    data->SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
    data->SetHierarchyView(&View);
    // With ПС-1 alone chosen a table has one object row, numbered 1.1.1. by its place in the tree
    // in form 15, but 1. in form 18.
    data->SetEnergyObjectGroupItems(List({First}));
    data->SetTreeSelectionMode(tsmSingleItem);
    data->SetSEs(List({Relay, Auto}));
    data->SetExecutorName(u"Петров"_s);
    data->SetExecutorPhone(u"12-34"_s);
    // An empty list, as opposed to no call at all, chooses no standard function, so no card counts
    // and the table gets no rows.
    if (!AnyCard) data->SetSecondEquipmentNames(std::make_unique<TOVLReportItemList>());
    // Runs once all parameters are in place. A test that needs a further parameter has to set it
    // before calling this helper, as the form 14 test does with its registration groups.
    data->Build();
  }
  // Number and caption by band title and column caption, a grand-total column, no total row.
  static void ShapeAsTheTemplates(TfrxCrossView& ACross) {
    // The two column levels become the first two lines of the grid, so data starts at index 2. A
    // total row would add a line and upset the line counts the tests assert.
    ACross.SetRowLevels(2);
    ACross.SetColumnLevels(2);
    ACross.SetShowRowTotal(false);
  }
  static QStringList Grid(TOVLReport* AHandler, TfrxCrossView& ACross) {
    // Expects a handler that has been built and a cross view that has been shaped; the fill writes
    // the cells, and the grid then turns them into text lines.
    AHandler->FillCrossView(&ACross);
    return TfrxCrossGrid(ACross).ToLines();
  }

  TOVLSecondEquipmentPanel *Relay = nullptr, *Auto = nullptr;
};

// Relay has one П card out of three and shows as 0,33333 under РЗ; Auto has a single П card and
// shows as 1 under СА. The last cell is (1/3 + 1) / 2 = 0,66667.
TEST_F(FormReportsTest, TheGrandTotalColumnShowsTheRowsOwnCoefficient) {
  auto* handler = Handler<TOVLForm15Report>();
  Build(handler);
  TfrxCrossView cross;
  ShapeAsTheTemplates(cross);
  const QStringList lines = Grid(handler, cross);
  // Two head lines, the ПС-1 row and the mean row; the devices get no rows of their own in
  // single-item mode.
  ASSERT_EQ(lines.size(), 4);
  // The cells would sum to 1,33333; the total is the mean of the two devices.
  EXPECT_EQ(lines[2], u"1.1.1. |     ПС-1 | 0,33333 | 1 | - | - | - | - | 0,66667"_s);
  // The only chosen object holds both devices, so the mean row repeats its values. The number cell
  // of this row stays empty.
  EXPECT_EQ(lines[3], u" | Среднее значение: | 0,33333 | 1 | - | - | - | - | 0,66667"_s);
  // The band title keeps its CRLF breaks in the grid text, so the expectation has to spell them
  // out.
  EXPECT_TRUE(lines[0].contains(u"Показатель\r\nобщей надежности (R)\r\nустройств"_s))
      << lines[0].toStdString();
}

TEST_F(FormReportsTest, AnEmptyTablePrintsItsHeadsAndOneEmptyRow) {
  auto* handler = Handler<TOVLForm16Report>();
  Build(handler, false);
  TfrxCrossView cross;
  ShapeAsTheTemplates(cross);
  const QStringList lines = Grid(handler, cross);
  ASSERT_EQ(lines.size(), 3);
  // Captions are matched with their layout: РЗ is padded with three spaces on each side, and МФУ
  // carries a second line.
  EXPECT_TRUE(lines[1].contains(u"   РЗ   "_s) && lines[1].contains(u"МФУ\r\nVOR *"_s))
      << lines[1].toStdString();
  // Eight separators enclose nine cells: number, caption, six columns and the grand total. Spaces
  // are removed first because the grid pads its separators.
  EXPECT_EQ(QString(lines[2]).remove(u' '), u"||||||||"_s);
  EXPECT_TRUE(cross.Visible());
}

TEST_F(FormReportsTest, WithoutAnyColumnTheCrossViewIsHiddenAndNoDataTellsWhy) {
  auto* handler = Handler<TOVLForm14Report>();
  // Has to precede Build, which leaves the registration groups alone. РАС is no column of this
  // form, so choosing it by itself leaves the table without columns.
  handler->GetReportData()->SetRegistrationGroups(List({StandardOf(u"РАС"_s)->GetRegistrationGroup()}));
  Build(handler);
  TfrxCrossView cross;
  handler->FillCrossView(&cross);
  EXPECT_FALSE(cross.Visible());
  EXPECT_TRUE(cross.Values().empty());
  // The message appears when no chosen group suits the form; with columns present the same
  // variable is empty, as the next test checks.
  EXPECT_EQ(handler->GetVar(u"NoData"_s).toString(), u"Не задана ни одна из подходящих групп учета"_s);
}

TEST_F(FormReportsTest, TheFormsServeTheirVariablesAndPrintAnyOtherNameAsItIs) {
  // The handlers have different types, and a braced list in a range-for needs one common element
  // type, hence the casts to the base class.
  for (TOVLReport* handler : {static_cast<TOVLReport*>(Handler<TOVLForm14Report>()),
                              static_cast<TOVLReport*>(Handler<TOVLForm17Report>()),
                              static_cast<TOVLReport*>(Handler<TOVLForm19Report>())}) {
    SCOPED_TRACE(handler->ClassName().toStdString());
    Build(handler);
    EXPECT_EQ(handler->GetVar(u"Date1"_s).toString(), u"01.01.2026"_s);
    EXPECT_EQ(handler->GetVar(u"Date2"_s).toString(), u"31.12.2026"_s);
    // Build passes the name without a comma; the handler appends it, and the phone is a variable
    // of its own.
    EXPECT_EQ(handler->GetVar(u"Executor"_s).toString(), u"Петров,"_s);
    EXPECT_EQ(handler->GetVar(u"ExecutorPhone"_s).toString(), u"12-34"_s);
    EXPECT_EQ(handler->GetVar(u"NoData"_s).toString(), QString());
    EXPECT_EQ(handler->GetVar(u"Организация"_s).toString(), u"Организация"_s);
    // The table reaches the report through FillCrossView, so there is no data set for its rows,
    // while the one for the note must exist.
    EXPECT_EQ(handler->GetUserDataSet(u"Rows"_s), nullptr);
    EXPECT_NE(handler->GetUserDataSet(u"MasterDataNote"_s), nullptr);
  }
}

// Columns count function cards, the total counts device cards. In the second table the cells 2 and
// 1 would average 1.5, yet each device has one П card, so the total is 1. In the third the
// function cards give 0, but one card of Relay spread over two devices gives 0.5.
TEST_F(FormReportsTest, Form18PicksItsTableByTheCrossViewsNameAndTotalsTheDeviceCards) {
  auto* handler = Handler<TOVLForm18Report>();
  Build(handler);
  struct TCase {
    const char* Name;
    QString Row;  // "" : left alone
  };
  const TCase cases[] = {
      {"Report18Cross1", u"1. | ПС-1 | 2.00000 | 1.00000 | - | - | - | 1.50000"_s},
      {"Report18Cross2", u"1. | ПС-1 | 2.00000 | 1.00000 | - | - | - | 1.00000"_s},
      {"Report18Cross3", u"1. | ПС-1 | 0.00000 | 0.00000 | - | - | - | 0.50000"_s},
      {"Report18Cross4", QString()},
      {"Cross", QString()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new cross view for each case keeps the values of one table from passing for those of the
    // next. Its name must be set before the fill, since the handler picks the table by it.
    TfrxCrossView cross;
    cross.SetName(QString::fromUtf8(c.Name));
    ShapeAsTheTemplates(cross);
    handler->FillCrossView(&cross);
    if (c.Row.isEmpty()) {
      EXPECT_TRUE(cross.Values().empty());
      continue;
    }
    const QStringList lines = TfrxCrossGrid(cross).ToLines();
    // Two head lines and three rows: unlike form 15, this form lists the devices in single-item
    // mode too, and it has no mean row.
    ASSERT_EQ(lines.size(), 5) << "ПС-1 and its two devices";
    EXPECT_EQ(lines[2], c.Row);
  }
}

TEST_F(FormReportsTest, EachFormRendersToPdfAndSpreadsheetWithFiveDecimals) {
  if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty() ||
      QStandardPaths::findExecutable(u"unzip"_s).isEmpty())
    GTEST_SKIP() << "pdftotext or unzip missing";
  struct TCase {
    TOVLReport* Handler;
    QStringList PdfTexts;
    // Spreadsheet values use a dot and carry no trailing zeros: 0,50000 on the page is 0.5 here,
    // and 2.00000 is 2.
    QString Number;  // a value the table prints, as the spreadsheet holds it
  };
  const TCase cases[] = {
      {Handler<TOVLForm14Report>(),
       {u"Показатели работы функций и устройств VOR (К1)"_s, u"ПС-1"_s, u"66,67"_s},
       u"100"_s},
      {Handler<TOVLForm15Report>(),
       {u"Показатели общей надежности устройств VOR (R)"_s, u"0,66667"_s, u"Среднее значение:"_s},
       u"0.66667"_s},
      {Handler<TOVLForm16Report>(),
       {u"Показатели надежности срабатывания устройств VOR (D)"_s, u"0,50000"_s},
       u"0.5"_s},
      {Handler<TOVLForm17Report>(),
       {u"Показатели надежности несрабатывания устройств VOR (S)"_s, u"0,50000"_s},
       u"0.5"_s},
      {Handler<TOVLForm18Report>(),
       {u"Усредненное число срабатываний функций VOR"_s, u"(f3)"_s, u"1.50000"_s},
       u"1.5"_s},
      {Handler<TOVLForm19Report>(), {u"элементной базы (f4, f5, f6, f7)"_s, u"(f7)"_s, u"2.00000"_s}, u"2"_s},
  };
  QTemporaryDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Handler->ClassName().toStdString());
    Build(c.Handler);
    TfrxReport paged;
    OVLPrepareThroughTemplate(c.Handler, paged, false);
    EXPECT_EQ(paged.PrepareLog().join(u'\n').toStdString(), "");
    const QString pdf = dir.filePath(c.Handler->ClassName() + u".pdf"_s);
    TfrxExportToPdf(paged.PreparedReport(), pdf);
    // The layout option fills columns with runs of spaces; simplified() reduces them to single
    // ones, so captions of several words can be found.
    const QString text = OVLToolOutput(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).simplified();
    for (const QString& expected : c.PdfTexts)
      EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in:\n" << text.toStdString();
    EXPECT_TRUE(text.contains(u"Петров"_s));

    TfrxReport endless;
    // The second preparation reuses the data built above; only the last argument differs from the
    // paged one.
    OVLPrepareThroughTemplate(c.Handler, endless, true);
    const QString xlsx = dir.filePath(c.Handler->ClassName() + u".xlsx"_s);
    TfrxExportToXlsx(endless.PreparedReport(), xlsx);
    // An xlsx file is a zip archive that keeps texts, cell values and number formats in separate
    // parts; unzip -p writes one part to standard output.
    const QString strings = OVLToolOutput(u"unzip"_s, {u"-p"_s, xlsx, u"xl/sharedStrings.xml"_s});
    const QString sheet = OVLToolOutput(u"unzip"_s, {u"-p"_s, xlsx, u"xl/worksheets/sheet1.xml"_s});
    const QString styles = OVLToolOutput(u"unzip"_s, {u"-p"_s, xlsx, u"xl/styles.xml"_s});
    EXPECT_TRUE(strings.contains(u"Петров"_s)) << "the executor stays in the spreadsheet";
    // The lookahead rejects cells of type "s", whose value is an index into the shared strings.
    // Without it the expected 2 of form 19 could match the third string instead of a number.
    const QRegularExpression number(
        u"<c r=\"[A-Z]+[0-9]+\"(?![^>]*t=\"s\")[^>]*><v>%1</v>"_s.arg(QRegularExpression::escape(c.Number)));
    EXPECT_TRUE(number.match(sheet).hasMatch()) << sheet.toStdString();
    // Form 14 is exempt, as it prints values such as 66,67. The comparison works only while
    // Handler returns the same object for a class on every call.
    if (c.Handler != Handler<TOVLForm14Report>()) {
      EXPECT_TRUE(styles.contains(u"0.00000"_s)) << "five fixed decimals: " << styles.toStdString();
    }
  }
}

}  // namespace
