// The distributions of device cards by factory device name: the statistics with its total row and the
// twins over staff culpabilities and technical reasons with their total line.

#include "reports/FormReportsFixture.h"
#include "reports/ReportRendering.h"

#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Reports/FormReports/OVLByPanelNameReportU.h"
#include "Reports/FormReports/OVLFormReportsRegistrationU.h"
#include "Reports/OVLReportTemplatesU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "platform/report/OVLReport.h"
#include "platform/report/OVLReportExport.h"
#include "platform/report/OVLReportPainter.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Drives the three registered reports over cards of two factory names and compares their rows and
// variables as text. SetUp registers the reports and prepares the two names and the actual codes,
// and the tests then add cards. Built takes a handler from the report controller, gives it the
// year 2026 and builds it, so whatever a test wants counted must exist before that call. Rows then
// reads the handler's dataset, which also makes the total variables of the twins available. The
// last test sends the same handlers through their templates into files.
class ByPanelNameReportsTest : public FormReportsFixture {
 protected:
  void SetUp() override {
    FormReportsFixture::SetUp();
    OVLRegisterFormReports();
    TypeB = PanelName;  // "ШЭ2607"
    // Made after TypeB although its label sorts before it, so an expected table that begins with
    // ШЭ2606 cannot come from the order of creation.
    TypeA = NewPanelName(u"ШЭ2606"_s);
    DeviceA->SetPanelName(TypeA);
    DeviceB->SetPanelName(TypeB);
    Other = OVLNamedItem<TOVLStaffCulpability>(FCauses.AddRootItem(), u"Схема"_s, NextID());
    // Only actual codes produce rows and counts in the twins. A code left not actual would drop
    // its cards from "T", as code 13 does in the culpability test.
    for (auto* code : {Cause, Other}) code->SetActual(true);
    for (auto* code : {Reason, OtherReason}) code->SetActual(true);
  }
  void TearDown() override {
    // The reports go before the base fixture tears down, the reverse of SetUp.
    OVLUnregisterFormReports();
    FormReportsFixture::TearDown();
  }
  TOVLPanelName* NewPanelName(const QString& AShortName) {
    return OVLNamedItem<TOVLPanelName>(FPanelNames.Add(), AShortName, NextID());
  }
  // T must be a class OVLRegisterFormReports has put into the controller, as the handler is looked
  // up by its ClassInfo and cast without a check. The tests never delete the handler they get.
  template <class T>
  T* Built() {
    auto* handler = static_cast<T*>(OVLReportController()->GetItemByClass(T::ClassInfo()));
    TOVLBaseReportData* data = handler->GetReportData();
    data->SetStartDate(TDateTime::EncodeDate(2026, 1, 1));
    data->SetEndDate(TDateTime::EncodeDate(2026, 12, 31));
    data->Build();
    return handler;
  }
  // As std::string, a failed comparison of several lines is printed by gtest as readable text with
  // a line by line diff.
  static std::string Lines(const QStringList& ALines) { return ALines.join(u'\n').toStdString(); }
  // Every row of the dataset as "field=value" for the fields asked.
  static std::string Rows(TOVLReport* AHandler, const QStringList& AFields) {
    auto* rows = dynamic_cast<TOVLUserDataSet*>(AHandler->GetUserDataSet(u"MasterData"_s));
    QStringList lines;
    for (int i = 0; i < rows->GetCount(); ++i) {
      QStringList cells;
      // An unassigned field is an invalid QVariant and prints as nothing after "=", while a field
      // the report fills with "-" prints as "-". The two cases therefore stay apart in the
      // expected text.
      for (const QString& field : AFields) cells << field + u'=' + rows->GetVar(field, i).toString();
      lines << cells.join(u' ');
    }
    return lines.join(u'\n').toStdString();
  }

  TOVLPanelName* TypeA = nullptr;
  TOVLPanelName* TypeB = nullptr;
  TOVLStaffCulpability* Other = nullptr;
};

// A zero count and its percent both print as "-". Percents are taken of the row's own "T": the
// second row has N 2 of T 3, so 66,67. The total row divides the summed counts instead of
// averaging the rows: R is 2 of 7, 28,57, where the mean of 50 and nothing would be 25. The card
// without estimation raises "T" to 3 but no other column.
TEST_F(ByPanelNameReportsTest, StatisticsCountsEachKindOfActuationPerFactoryNameWithATotalRow) {
  for (const QString& code : {u"П"_s, u"ПУ1"_s, u"НЛ"_s, u"Д"_s}) DeviceCard(DeviceA, code);
  DeviceCard(DeviceB, u"НО"_s);
  DeviceCard(DeviceB, u"НИ"_s);
  DeviceCardOf(Event(Day(2026, 3, 11)), DeviceB);  // no estimation: "T" only
  DeviceCard(DeviceB, u"Н"_s);                     // left out by the criteria
  DeviceCard(DeviceB, u"П сигнал"_s);              // left out by the criteria
  TOVLSecondEquipmentPanel* unnamed = NewDevice(u"ШЭ-3"_s);
  unnamed->SetPanelName(nullptr);
  DeviceCard(unnamed, u"П"_s);  // no factory name: nowhere, not in the total
  auto* handler = Built<TOVLPanelStatsByPanelNameReport>();
  EXPECT_EQ(Rows(handler, {u"PN"_s, u"T"_s, u"R"_s, u"RP"_s, u"N"_s, u"NP"_s, u"NL"_s, u"NLP"_s, u"NO"_s,
                           u"NI"_s, u"D"_s, u"DP"_s}),
            Lines({u"PN=ШЭ2606 T=4 R=2 RP=50 N=1 NP=25 NL=1 NLP=25 NO=- NI=- D=1 DP=25"_s,
                   u"PN=ШЭ2607 T=3 R=- RP=- N=2 NP=66,67 NL=- NLP=- NO=1 NI=1 D=- DP=-"_s,
                   u"PN=Всего случаев работы устройств T=7 R=2 RP=28,57 N=3 NP=42,86 NL=1 NLP=14,29 "
                   u"NO=1 NI=1 D=1 DP=14,29"_s}));
}

TEST_F(ByPanelNameReportsTest, WithoutCardsEveryReportServesOneLineOfUnassignedFieldsAndNoTotals) {
  auto* stats = Built<TOVLPanelStatsByPanelNameReport>();
  auto* rows = dynamic_cast<TOVLUserDataSet*>(stats->GetUserDataSet(u"MasterData"_s));
  // Stops the test here, because the next lines dereference the pointer.
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->GetCount(), 1);
  EXPECT_FALSE(rows->GetVar(u"PN"_s, 0).isValid());
  EXPECT_FALSE(rows->GetVar(u"T"_s, 0).isValid());
  auto* twin = Built<TOVLPanelStaffCulpabilityByPanelNameReport>();
  // Before the dataset exists every variable but the period reads "-".
  EXPECT_EQ(twin->GetVar(u"HasData"_s).toString(), u"-"_s);
  EXPECT_EQ(twin->GetVar(u"Date1"_s).toString(), u"01.01.2026"_s);
  // Called only for its effect: asking for the dataset is what computes the variables, so
  // "HasData" turns from "-" into false. The totals stay "-" rather than 0.
  twin->GetUserDataSet(u"MasterData"_s);
  EXPECT_EQ(twin->GetVar(u"HasData"_s), QVariant(false));
  for (const QString& name : {u"T"_s, u"PT"_s, u"Ошибка"_s, u"PОшибка"_s})
    EXPECT_EQ(twin->GetVar(name).toString(), u"-"_s) << name.toStdString();
}

// "T" counts cards with at least one actual culpability, while a code's column counts records, so
// a cell can exceed 100 %. The totals again divide sums: code 11 has 1 + 2 = 3 records on 2 cards,
// 150 %, and code 12 has 1 on 2, 50 %.
TEST_F(ByPanelNameReportsTest, StaffCulpabilityTwinCountsCardsAndCulpabilitiesAsPercents) {
  // Codes 11 and 12 on one card: T 1 and "100 %" for each.
  TOVLSecondEquipmentCard* both = DeviceCard(DeviceA, u"НЛ"_s);
  // The short names become the names of the dataset fields and, with "P" in front, of the percent
  // variables. They have to be set before the report is built.
  Cause->SetShortName(u"11"_s);
  Other->SetShortName(u"12"_s);
  AddCulpability(both, Cause, DefaultCategory, nullptr);
  AddCulpability(both, Other, DefaultCategory, nullptr);
  // The same culpability twice on a card of the other type: 200 %.
  TOVLSecondEquipmentCard* twice = DeviceCard(DeviceB, u"НО"_s);
  AddCulpability(twice, Cause, DefaultCategory, nullptr);
  AddCulpability(twice, Cause, DefaultCategory, nullptr);
  // A card whose only culpability is not actual creates nothing, nor counts in "T".
  TOVLStaffCulpability* old = OVLNamedItem<TOVLStaffCulpability>(FCauses.AddRootItem(), u"13"_s, NextID());
  old->SetActual(false);
  AddCulpability(DeviceCardOf(Event(Day(2026, 5, 1)), NewDevice(u"ШЭ-4"_s)), old, DefaultCategory, nullptr);
  DeviceCard(DeviceB, u"НЛ"_s);  // no culpability
  auto* handler = Built<TOVLPanelStaffCulpabilityByPanelNameReport>();
  EXPECT_EQ(Rows(handler, {u"PN"_s, u"T"_s, u"11"_s, u"12"_s}),
            Lines({u"PN=ШЭ2606 T=1 11=100 % 12=100 %"_s, u"PN=ШЭ2607 T=1 11=200 % 12=-"_s}));
  // Rows above has already asked for "MasterData"; without that these variables would still read
  // "-". Code 13 has no count and reads "-" as well.
  QStringList totals;
  for (const QString& name : {u"HasData"_s, u"T"_s, u"11"_s, u"12"_s, u"13"_s, u"PT"_s, u"P11"_s, u"P12"_s})
    totals << name + u'=' + handler->GetVar(name).toString();
  EXPECT_EQ(Lines(totals), Lines({u"HasData=true"_s, u"T=2"_s, u"11=3"_s, u"12=1"_s, u"13=-"_s, u"PT=100 %"_s,
                                  u"P11=150 %"_s, u"P12=50 %"_s}));
}

// The first card carries both reasons yet adds only 1 to "T". Of the 2 cards, both have "Старение"
// and one has "Обрыв", hence 100 % and 50 %. ШЭ2606 has no card here and so no row.
TEST_F(ByPanelNameReportsTest, TechnicalReasonTwinReadsTheReasonsOfTheCards) {
  TOVLSecondEquipmentCard* card = DeviceCard(DeviceB, u"НЛ"_s);
  card->AddTechnicalReason(Reason);
  card->AddTechnicalReason(OtherReason);
  DeviceCard(DeviceB, u"НО"_s)->AddTechnicalReason(Reason);
  auto* handler = Built<TOVLPanelTechnicalReasonByPanelNameReport>();
  EXPECT_EQ(Rows(handler, {u"PN"_s, u"T"_s, u"Старение"_s, u"Обрыв"_s}),
            Lines({u"PN=ШЭ2607 T=2 Старение=100 % Обрыв=50 %"_s}));
  EXPECT_EQ(handler->GetVar(u"PОбрыв"_s).toString(), u"50 %"_s);
}

// Ordinal order compares character codes: Latin Z comes before Cyrillic, and capital Ш before
// small ш, so "шэ0" is last of the three despite its 0. The names are created in the opposite
// order. The total label would sort before "ШЭ1", yet it stays at the end because it is not sorted
// with the rows.
TEST_F(ByPanelNameReportsTest, RowsStandInOrdinalOrderOfTheirLabels) {
  TOVLPanelName* lower = NewPanelName(u"шэ0"_s);
  TOVLPanelName* upper = NewPanelName(u"ШЭ1"_s);
  TOVLPanelName* latin = NewPanelName(u"Z1"_s);
  for (TOVLPanelName* name : {lower, upper, latin}) {
    TOVLSecondEquipmentPanel* device = NewDevice(u"Шкаф "_s + name->GetShortName());
    device->SetPanelName(name);
    DeviceCard(device, u"П"_s);
  }
  const std::string labels = Rows(Built<TOVLPanelStatsByPanelNameReport>(), {u"PN"_s});
  EXPECT_EQ(labels, Lines({u"PN=Z1"_s, u"PN=ШЭ1"_s, u"PN=шэ0"_s, u"PN=Всего случаев работы устройств"_s}));
}

TEST_F(ByPanelNameReportsTest, EachReportRendersItsRowsToPdfAndSpreadsheet) {
  // The check stands before the template root is changed, so a skipped test leaves that setting
  // alone.
  if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty() ||
      QStandardPaths::findExecutable(u"unzip"_s).isEmpty())
    GTEST_SKIP() << "pdftotext or unzip missing";
  OVLSetReportTemplateRoot(QStringLiteral(OVL_SOURCE_DIR));
  TOVLSecondEquipmentCard* card = DeviceCard(DeviceA, u"НЛ"_s);
  AddCulpability(card, Cause, DefaultCategory, nullptr);
  card->AddTechnicalReason(Reason);
  struct TCase {
    TOVLReport* Handler;
    QStringList Texts;
  };
  // The handlers are built while this array is initialised, so the card needs its culpability and
  // its reason before this point.
  const TCase cases[] = {
      {Built<TOVLPanelStatsByPanelNameReport>(), {u"ШЭ2606"_s, u"Всего случаев работы устройств"_s}},
      {Built<TOVLPanelStaffCulpabilityByPanelNameReport>(), {u"ШЭ2606"_s, u"Ошибка"_s, u"100 %"_s}},
      {Built<TOVLPanelTechnicalReasonByPanelNameReport>(), {u"ШЭ2606"_s, u"Старение"_s, u"100 %"_s}}};
  QTemporaryDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Handler->ClassName().toStdString());
    TfrxReport paged;
    OVLPrepareThroughTemplate(c.Handler, paged, false);
    const QString pdf = dir.filePath(c.Handler->ClassName() + u".pdf"_s);
    TfrxExportToPdf(paged.PreparedReport(), pdf);
    // The last "-" sends the text to standard output. simplified() turns line breaks and the
    // padding of -layout into single spaces, so a label of several words is found even where the
    // page wraps it.
    const QString text = OVLToolOutput(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).simplified();
    TfrxReport endless;
    OVLPrepareThroughTemplate(c.Handler, endless, true);
    const QString xlsx = dir.filePath(c.Handler->ClassName() + u".xlsx"_s);
    TfrxExportToXlsx(endless.PreparedReport(), xlsx);
    // A workbook keeps its shared cell texts in this entry, and -p prints it without unpacking the
    // archive. An expected text must therefore be stored as a shared string to be found.
    const QString strings = OVLToolOutput(u"unzip"_s, {u"-p"_s, xlsx, u"xl/sharedStrings.xml"_s});
    for (const QString& expected : c.Texts) {
      EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in:\n" << text.toStdString();
      EXPECT_TRUE(strings.contains(expected)) << expected.toStdString() << " in:\n" << strings.toStdString();
    }
  }
  // The root outlives the handlers' use here, so it is set back for later tests. The loop checks
  // with EXPECT, not ASSERT, so a failed text still gets this far.
  OVLSetReportTemplateRoot({});
}

}  // namespace
