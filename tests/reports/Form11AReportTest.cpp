// Form 11A's handler and page: its datasets and variables, the frames it gives the group cells of
// table 1.1, and the form through its real template to PDF and to a spreadsheet.

#include "reports/FormReportsFixture.h"
#include "reports/ReportRendering.h"

#include "Reports/FormReports/OVLForm11AReportU.h"
#include "Reports/FormReports/OVLFormReportsRegistrationU.h"
#include "platform/report/OVLReportExport.h"
#include "platform/report/OVLReportPainter.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ovl_form11a;

namespace {

// An event at ПС-1: the device card "НЛ" of a relay device of element base "МП" with two function
// cards of its protection, numbered 2 and 1.
class Form11AReportTest : public FormReportsFixture {
 protected:
  // The template root and the registration come first, because the handler is fetched from the
  // controller they prepare. The view is built once the device exists, and Build() runs last, when
  // the period, objects and voltages are set. Table 1.1 then has three lines: the device card and
  // its two function cards.
  void SetUp() override {
    FormReportsFixture::SetUp();
    OVLSetReportTemplateRoot(QStringLiteral(OVL_SOURCE_DIR));
    OVLRegisterFormReports();
    Execution->SetShortName(u"МП"_s);
    Relay = DeviceOn(u"Р"_s, First);
    TOVLSecondEquipment* protection = FunctionOf(Relay, u"РЗ"_s);
    TOVLEventCard* event = Event(Day(2026, 3, 10, 14));
    event->SetDescription(u"Гроза"_s);
    DeviceCardOf(event, Relay)->SetEstimation(Estimation.value(u"НЛ"_s));
    // The card numbered 2 is made before the one numbered 1, so the printed order shows whether
    // the number or the creation order decides.
    FunctionCardOf(event, protection, u"НЛ"_s)->SetNumber(2);
    FunctionCardOf(event, protection, u"П"_s)->SetNumber(1);
    BuildView();
    Handler = OVLReportController()->GetItem<TOVLForm11AReport>();
    TOVLBaseReportData* data = Handler->GetReportData();
    data->SetStartDate(Day(2026, 1, 1));
    data->SetEndDate(Day(2026, 12, 31));
    data->SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
    data->SetHierarchyView(&View);
    data->SetEnergyObjectGroupItems(List({System, First, Second}));
    data->SetVoltages(List({Kv110, Kv220}));
    data->Build();
  }
  // Registration and template root are global, so they are undone here or the next test would
  // start with them. The handler goes before the fixture, whose view and items its data was given.
  void TearDown() override {
    OVLUnregisterFormReports();
    OVLSetReportTemplateRoot({});
    FormReportsFixture::TearDown();
  }

  TOVLSecondEquipmentPanel* Relay = nullptr;
  TOVLForm11AReport* Handler = nullptr;
};

TEST_F(Form11AReportTest, TheHandlerServesItsVariablesPagesAndDatasets) {
  EXPECT_EQ(Handler->GetVar(u"Date1"_s).toString(), u"01.01.2026"_s);
  EXPECT_EQ(Handler->GetVar(u"Date2"_s).toString(), u"31.12.2026"_s);
  // The organization is an empty text when nothing is set, while Executor is not a variable of
  // this form and yields an invalid value.
  EXPECT_EQ(Handler->GetVar(u"UserOrganization"_s).toString(), QString());
  EXPECT_FALSE(Handler->GetVar(u"Executor"_s).isValid());
  EXPECT_EQ(Handler->GetSettingsPages(),
            (TOVLReportSettingsPageTypeList{rspDate, rspVoltage, rspEnergyObjectType, rspGroupView}));
  for (const char* name : {"Dataset1", "Dataset12", "Dataset2", "Dataset3", "Dataset4", "MasterDataNote"})
    EXPECT_NE(Handler->GetUserDataSet(QString::fromUtf8(name)), nullptr) << name;
  // An unknown dataset name gives a null pointer and no exception.
  EXPECT_EQ(Handler->GetUserDataSet(u"Other"_s), nullptr);
  EXPECT_EQ(TOVLForm11AReportForm::SortOrder(), 21);
}

TEST_F(Form11AReportTest, Table11LinesComeInOrderAndFrameTheGroupCellsOfTheCurrentLine) {
  auto* table = static_cast<TTable1Part1Dataset*>(Handler->GetUserDataSet(u"Dataset1"_s));
  // The handler finds the column of a memo from its bracketed text. A2 is framed with the event
  // and A5 with the equipment, while A9 belongs to no group.
  TfrxMemoView event;
  event.SetText(u"[Dataset1.\"A2\"]"_s);
  TfrxMemoView equipment;
  equipment.SetText(u"[Dataset1.\"A5\"]"_s);
  TfrxMemoView other;
  other.SetText(u"[Dataset1.\"A9\"]"_s);
  other.SetAttribute(u"Frame.Typ", u"15"_s);
  QStringList lines;
  // The second pass starts from memos that still carry the frames of the last line. It must give
  // the same result, so a frame has to be set anew on each line and not added to the old one. Only
  // the lines of this pass are compared.
  for (int pass = 0; pass < 2; ++pass) {
    lines.clear();
    for (table->First(); !table->Eof(); table->Next()) {
      for (TfrxMemoView* memo : {&event, &equipment, &other}) Handler->OnBeforePrint(memo);
      lines << table->Value(u"A8"_s).toString() + u" " + table->Value(u"A9"_s).toString() + u" " +
                   event.Attribute(u"Frame.Typ") + u" " + equipment.Attribute(u"Frame.Typ");
    }
  }
  // SetUp() creates the relay protection function last, so the last item of the collection is the
  // function both cards belong to.
  const QString function = Functions->GetItem(Functions->GetItemCount() - 1)->GetShortName();
  // The function cards by their number; the event's cell closes below its last line.
  EXPECT_EQ(lines, (QStringList{u" НЛ 7 15"_s, function + u" П 3 7"_s, function + u" НЛ 11 11"_s}))
      << lines.join(u'\n').toStdString();
  EXPECT_EQ(other.Attribute(u"Frame.Typ"), u"15"_s) << "other cells keep the template's frame";
  // After the loop the dataset stands behind its end, and one step back reaches the last line. НЛ
  // is also on the first line, so the event border settles it: 11 closes the cell at the bottom,
  // where the first line has 7.
  table->Prior();
  EXPECT_EQ(table->Value(u"A9"_s).toString(), u"НЛ"_s);
  EXPECT_EQ(table->GetCellBorder(u"EventCardBorders"_s), 11);
}

TEST_F(Form11AReportTest, TheFormRendersAllThreePartsToPdfAndSpreadsheet) {
  if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty() ||
      QStandardPaths::findExecutable(u"unzip"_s).isEmpty())
    GTEST_SKIP() << "pdftotext or unzip missing";
  QTemporaryDir dir;
  TfrxReport paged;
  // The last argument selects the layout: false prepares pages for the PDF, true the endless sheet
  // for the spreadsheet further down.
  OVLPrepareThroughTemplate(Handler, paged, false);
  const QString pdf = dir.filePath(u"form11a.pdf"_s);
  TfrxExportToPdf(paged.PreparedReport(), pdf);
  // The final "-" makes pdftotext write to standard output, which is what the helper returns.
  const QString text = OVLToolOutput(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
  for (const QString& expected :
       {u"Данные технического учета"_s, u"за период с 01.01.2026 по 31.12.2026"_s, u"Таблица 1.1"_s,
        u"Таблица 1.2"_s, u"Таблица 2.1"_s, u"Таблица 2.2"_s, u"Таблица 3.1"_s, u"Гроза"_s,
        u"Релейная защита"_s, u"Многофункциональные устройства VOR*"_s})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in:\n" << text.toStdString();
  // The event's date spans its three lines: printed once.
  EXPECT_EQ(text.count(u"10.03.2026"_s), 1) << text.toStdString();

  TfrxReport endless;
  OVLPrepareThroughTemplate(Handler, endless, true);
  const QString xlsx = dir.filePath(u"form11a.xlsx"_s);
  TfrxExportToXlsx(endless.PreparedReport(), xlsx);
  // A spreadsheet is a zip archive: texts are kept in sharedStrings.xml and the cells refer to
  // them by index, so texts and cells are read from separate entries.
  const QString strings = OVLToolOutput(u"unzip"_s, {u"-p"_s, xlsx, u"xl/sharedStrings.xml"_s});
  const QString sheet = OVLToolOutput(u"unzip"_s, {u"-p"_s, xlsx, u"xl/worksheets/sheet1.xml"_s});
  for (const QString& expected : {u"Гроза"_s, u"Релейная защита"_s, u"Таблица 3.1"_s})
    EXPECT_TRUE(strings.contains(expected)) << expected.toStdString();
  // The merged group cells of table 1.1 are merged ranges three rows high.
  static const QRegularExpression merged(u"<mergeCell ref=\"[A-Z]+([0-9]+):[A-Z]+([0-9]+)\"/>"_s);
  int tallRanges = 0;
  for (auto it = merged.globalMatch(sheet); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    // Both ends of a range are inclusive, so a difference of 2 means three rows: the device line
    // and its two function lines.
    if (match.captured(2).toInt() - match.captured(1).toInt() == 2) ++tallRanges;
  }
  EXPECT_EQ(tallRanges, 4) << "event, date, zone and object";
  // The count of table 2.1 is a number cell.
  static const QRegularExpression number(u"<c r=\"[A-Z]+[0-9]+\"(?![^>]*t=\"s\")[^>]*><v>1</v>"_s);
  // A cell marked t="s" holds an index into the shared strings, so its 1 could be any text. The
  // pattern rules such cells out and matches only a real number.
  EXPECT_TRUE(number.match(sheet).hasMatch());
}

}  // namespace
