// The two archive reports: the table (events with their counted function cards, descriptions in lines and
// the totals by kind) and the descriptions (events selected while the template reads them), on the cards of
// the fixture.

#include "reports/ReportsFixture.h"

#include "Reports/Common/ReportUtilsU.h"
#include "Reports/StatReports/OVLEventCardDetailReportU.h"
#include "Reports/StatReports/OVLEventCardTableReportU.h"

#include <gtest/gtest.h>

namespace {

// Owns the reports through unique_ptr, so the plain pointers the tests hold stay valid when the
// vector grows. They are cleared before the base tear-down, while the fixture's objects are still
// there.
class ArchiveReportsTest : public ReportsFixture {
 protected:
  void TearDown() override {
    Reports.clear();
    ReportsFixture::TearDown();
  }
  // The cast relies on NewInstance creating the very class whose ClassInfo it was given. The
  // period is the whole of 2026, so a card dated in another year falls outside it. Building is
  // left to the test, since the description report is read without it.
  template <class T>
  T* NewReport() {
    Reports.push_back(TOVLReport::NewInstance(T::ClassInfo()));
    TOVLBaseReportData* data = Reports.back()->GetReportData();
    data->SetStartDate(Day(2026, 1, 1));
    data->SetEndDate(Day(2026, 12, 31));
    return static_cast<T*>(Reports.back().get());
  }
  // ACount is the number of actuations on the card, not a number of cards. The card's own number
  // comes from the event's card count once the card is made, so numbers follow the order of
  // creation.
  TOVLFunctionCard* Card(TOVLEventCard* AnEvent, TOVLSecondEquipment* AFunction, const QString& AnEstimation,
                         int ACount = 1) {
    TOVLFunctionCard* card = FunctionCardOf(AnEvent, AFunction, AnEstimation);
    card->SetActuationCount(ACount);
    card->SetNumber(AnEvent->GetFunctionCards().GetCount());
    return card;
  }
  // Every record of the dataset, its fields "name=value" joined by ", ", one line per record.
  static std::string Rows(TfrxUserDataSet* ADataSet, const QStringList& AFields) {
    QStringList rows;
    for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
      QStringList fields;
      for (const QString& field : AFields) fields << field + u'=' + ADataSet->Value(field).toString();
      rows << fields.join(u", "_s);
    }
    return rows.join(u'\n').toStdString();
  }
  // The table as the template reads it: each event, then its function lines and its description lines.
  static std::string Table(TOVLReport* AReport, const QStringList& AFunctionFields) {
    // The three datasets act as cursors over one report: the function and description sets have no
    // event argument and follow the record on which the event set stands. They must therefore be
    // restarted with First after each step of the outer loop, and not read ahead of it.
    TfrxUserDataSet* events = AReport->GetUserDataSet(u"MasterData"_s);
    TfrxUserDataSet* functions = AReport->GetUserDataSet(u"SubMasterData"_s);
    TfrxUserDataSet* lines = AReport->GetUserDataSet(u"DescriptionData"_s);
    QStringList out;
    for (events->First(); !events->Eof(); events->Next()) {
      out << u"event "_s + events->Value(u"A0"_s).toString();
      for (functions->First(); !functions->Eof(); functions->Next()) {
        QStringList fields;
        for (const QString& field : AFunctionFields)
          fields << u'[' + functions->Value(field).toString() + u']';
        out << fields.join(u' ');
      }
      for (lines->First(); !lines->Eof(); lines->Next())
        out << u"text ["_s + lines->Value(u"Description"_s).toString() + u']';
    }
    return out.join(u'\n').toStdString();
  }

  std::vector<std::unique_ptr<TOVLReport>> Reports;
};

// ---- table ---------------------------------------------------------------------------------------------

TEST_F(ArchiveReportsTest, TableTotalsByKindCountAFailureOnceWhateverItsCount) {
  // The two failure cards carry counts of 5 and 3 yet add one each, so TotalFail is 2. TotalWrong
  // is 2 failures + 2 false + 0 excessive = 4, and Total is 3 right + 4 wrong + 4 allowed = 11.
  // The card with 7 actuations appears in none of them.
  auto* report = NewReport<TOVLEventCardTableReport>();
  TOVLEventCard* event = Event(Day(2026, 3, 1));
  Card(event, FunctionA, u"НО"_s, 5);
  Card(event, FunctionA, u"НО"_s, 3);
  Card(Event(Day(2026, 3, 2)), FunctionB, u"П"_s, 3);
  Card(Event(Day(2026, 3, 3)), FunctionB, u"НЛ"_s, 2);
  Card(Event(Day(2026, 3, 4)), FunctionB, u"Д"_s, 4);
  Card(Event(Day(2026, 3, 5)), FunctionB, u"Н"_s, 7);  // a kind no total counts
  report->GetReportData()->Build();

  struct TTotal {
    const char* Name;
    int Value;
  };
  // TotalMisspelt shows that an unknown total name reads as 0 instead of raising an error, so a
  // typing slip in a template would go unnoticed.
  for (const TTotal& total : {TTotal{"TotalFail", 2}, TTotal{"TotalRight", 3}, TTotal{"TotalFake", 2},
                              TTotal{"TotalAllow", 4}, TTotal{"TotalExcessive", 0}, TTotal{"TotalWrong", 4},
                              TTotal{"Total", 11}, TTotal{"TotalMisspelt", 0}})
    EXPECT_EQ(report->GetVar(QString::fromUtf8(total.Name)).toInt(), total.Value) << total.Name;
  EXPECT_EQ(report->GetVar(u"NoData"_s).toString(), QString());
  // A failure prints 0 actuations, the number itself rather than a text.
  TfrxUserDataSet* functions = report->GetUserDataSet(u"SubMasterData"_s);
  // The event set is placed first because the function set lists the cards of the current event,
  // here the one with the two failures.
  report->GetUserDataSet(u"MasterData"_s)->First();
  functions->First();
  EXPECT_EQ(functions->Value(u"B8"_s), QVariant(0));
  // An unknown dataset name fails an assertion, while a bare B, with no digits after the letter,
  // ends in a conversion error.
  EXPECT_THROW(report->GetUserDataSet(u"Chart"_s), EAssertionFailed);
  EXPECT_THROW(functions->Value(u"B"_s), EConvertError);
}

TEST_F(ArchiveReportsTest, TableWithoutCardsSaysNoDataAndEveryTotalIsZero) {
  auto* report = NewReport<TOVLEventCardTableReport>();
  Card(Event(Day(2025, 3, 1)), FunctionA, u"П"_s, 3);  // outside the period
  report->GetReportData()->Build();
  EXPECT_EQ(report->GetVar(u"NoData"_s).toString(), u"Нет данных"_s);
  EXPECT_EQ(report->GetVar(u"Total"_s).toInt(), 0);
  EXPECT_EQ(Table(report, {u"B3"_s}), "");
}

TEST_F(ArchiveReportsTest, TableEventBlockAndFunctionLines) {
  auto* report = NewReport<TOVLEventCardTableReport>();
  // The missing enterprise keeps its place in the list: A2 is "Свердл, " with nothing after the
  // separator, so the names still line up with the two objects in A3.
  Second->SetTESNEnterprise(nullptr);  // an object without enterprise prints empty
  TOVLEventCard* event = Event(TDateTime::EncodeDateTime(2026, 3, 1, 7, 5));
  event->SetDescription(QString());
  TOVLFunctionCard* right = Card(event, FunctionA, u"П"_s, 2);
  // Both cards get the same reason and culpability, so the estimation alone explains why the first
  // line prints dashes and the second prints the causes.
  right->AddTechnicalReason(Reason);  // causes of a right actuation do not print
  AddCulpability(right, Cause, DefaultCategory, nullptr);
  TOVLFunctionCard* wrong = Card(event, FunctionB, u"НЛ"_s, 1);
  wrong->AddTechnicalReason(Reason);
  AddCulpability(wrong, Cause, DefaultCategory, nullptr);
  report->GetReportData()->Build();

  TfrxUserDataSet* events = report->GetUserDataSet(u"MasterData"_s);
  EXPECT_EQ(
      Rows(events, {u"A0"_s, u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A9"_s}),
      u"A0=%1, A1=01.03.2026\n07:05, A2=Свердл, , A3=ПС-1, ПС-2, A4=Л-1, 110 (кВ), A9="_s.arg(event->GetID())
          .toStdString());
  // The device of FunctionA is in two complexes, one per line; the next device starts another span.
  const QString complexes = u"КА\nКБ"_s;
  // The spaces just inside the brackets belong to the values: they are the marker that tells
  // neighbouring devices apart. FunctionA's device has it in B1 and B2, the next device has not.
  EXPECT_EQ(Table(report, {u"B0"_s, u"B1"_s, u"B2"_s, u"B4"_s, u"B5"_s, u"B6"_s, u"B7"_s, u"B8"_s, u"B9"_s}),
            QString(u"event %1\n"_s.arg(event->GetID()) +
                    u"[ПС-1] [ %1 ] [ Шкаф ] [П] [-] [-] [-] [2] []\n"_s.arg(complexes) +
                    u"[ПС-1] [КБ] [Шкаф] [НЛ] [Старение] [Ошибка] [00] [1] []\n"_s + u"text []"_s)
                .toStdString());
}

TEST_F(ArchiveReportsTest, TableSpansMarkDevicesAndStartAlikeOnASecondBuild) {
  auto* report = NewReport<TOVLEventCardTableReport>();
  TOVLEventCard* event = Event(Day(2026, 3, 1));
  // A second function on DeviceA gives two neighbouring lines with the same device, which must
  // share one marker. The marker flips when the device changes, not when a new line or event
  // begins.
  TOVLSecondEquipment* secondOfA = NewFunction(DeviceA);
  Card(event, FunctionA, u"П"_s);
  Card(event, secondOfA, u"П"_s);
  Card(event, FunctionB, u"П"_s);
  Card(Event(Day(2026, 3, 2)), FunctionB, u"П"_s);
  Card(Event(Day(2026, 3, 3)), NewFunction(NewDevice(u"ШЭ-3"_s)), u"П"_s);
  report->GetReportData()->Build();
  const std::string first = Table(report, {u"B2"_s});
  // One device shares a marker, the next device gets the other; the span runs on into the next event.
  EXPECT_EQ(
      first,
      (u"event %1\n[ Шкаф ]\n[ Шкаф ]\n[Шкаф]\ntext []\nevent %2\n[Шкаф]\ntext []\nevent %3\n[ Шкаф ]\ntext []"_s)
          .arg(event->GetID())
          .arg(EventCardBook->GetItem(1)->GetID())
          .arg(EventCardBook->GetItem(2)->GetID())
          .toStdString());
  // The print ended on a third device with the marker set: a new print starts from the first device again.
  report->GetReportData()->Build();
  // A marker carried over from the first print would flip at DeviceA and turn the opening "[ Шкаф
  // ]" into "[Шкаф]".
  EXPECT_EQ(Table(report, {u"B2"_s}), first);
}

TEST_F(ArchiveReportsTest, DescriptionsBreakIntoLinesOfWholeWords) {
  const QString shortWords = QStringList(60, u"слов"_s).join(u' ');  // 299 characters
  const QString longWord(130, u'ж');
  struct TCase {
    QString Text;
    QList<int> Widths;  // of each line, its leading space included
  };
  // Each short word takes 5 characters with its space, so 23 words fill 115, twice, and the
  // remaining 14 give 70. A word of 130 is not cut: it gets a line of 131 to itself, and " а б"
  // follows with 4. Blank text gives no lines at all, and quotation marks are dropped, leaving 22.
  const TCase cases[] = {
      {shortWords, {115, 115, 70}},
      {longWord + u" а б"_s, {131, 4}},
      {u"  \t\r\n "_s, {}},
      {u"\"в кавычках одно\" слово"_s, {22}},
  };
  for (const TCase& c : cases) {
    const QStringList lines = TReportUtils::WholeWordDelimAddToList(c.Text);
    QList<int> widths;
    for (const QString& line : lines) {
      EXPECT_TRUE(line.startsWith(u' ')) << line.toStdString();
      widths << static_cast<int>(line.size());
    }
    EXPECT_EQ(widths, c.Widths) << c.Text.toStdString();
  }
  // value(0) yields an empty string when the list is empty, so a wrong split fails the comparison
  // instead of reading out of range.
  EXPECT_EQ(TReportUtils::WholeWordDelimAddToList(u"\"в кавычках одно\" слово"_s).value(0),
            u" в кавычках одно слово"_s);
}

// ---- descriptions --------------------------------------------------------------------------------------

TEST_F(ArchiveReportsTest, DescriptionsNumberOnlyEventsWithSelectedFunctionRows) {
  auto* report = NewReport<TOVLEventCardDetailReport>();
  TOVLBaseReportData* data = report->GetReportData();
  // With this one estimation selected, three events pass but two have function rows to print. The
  // middle event must not use up a number, so the late one prints as "2 / 2".
  data->SetEstimations(List({Estimation.value(u"НЛ"_s)}));
  TOVLEventCard* early = Event(Day(2026, 2, 1));
  early->SetExternalNumber(u"17"_s);
  Card(early, FunctionA, u"НЛ"_s);
  TOVLEventCard* none = Event(Day(2026, 2, 2));
  Card(none, FunctionA, u"П"_s);  // passes the event test, lists no function
  TOVLEventCard* late = Event(Day(2026, 2, 3));
  Card(late, FunctionB, u"НЛ"_s);
  TOVLSecondEquipmentPanel* bare = NewDevice(u"ШЭ-9"_s);
  // This card has the selected estimation, so the missing factory name is the one thing that keeps
  // it off the late event's line.
  bare->SetPanelName(nullptr);
  Card(late, NewFunction(bare), u"НЛ"_s);  // a device without factory name is never listed

  TfrxUserDataSet* events = report->GetUserDataSet(u"MasterData"_s);
  TfrxUserDataSet* functions = report->GetUserDataSet(u"DetailData"_s);
  QStringList printed;
  for (int pass = 0; pass < 2; ++pass) {  // a preview, then an export: the same numbers
    printed.clear();
    for (events->First(); !events->Eof(); events->Next()) {
      functions->First();
      if (functions->Eof()) continue;  // the template prints events with function rows only
      // The late event was given no external number and prints "-" in its place, where the early
      // one prints 17.
      QString line = events->Value(u"ItemNumber"_s).toString() + u' ' +
                     events->Value(u"ExternalNumber"_s).toString() + u':';
      for (; !functions->Eof(); functions->Next())
        line += u' ' + functions->Value(u"SecondEquipment"_s).toString() + u'/' +
                functions->Value(u"Estimation"_s).toString() + u'/' +
                functions->Value(u"EnergyObject"_s).toString();
      printed << line;
    }
    EXPECT_EQ(printed.join(u'\n').toStdString(),
              (u"1 / 2 17: %1/НЛ/ПС-1\n2 / 2 -: %2/НЛ/ПС-1"_s)
                  .arg(OVLGetDisplayText(FunctionA), OVLGetDisplayText(FunctionB))
                  .toStdString());
  }
  // The dataset still counts the event without function rows, so GetCount gives 3 while the
  // printed numbering runs to 2.
  EXPECT_EQ(static_cast<TOVLEventCardDataSet*>(events)->GetCount(), 3);
  EXPECT_THROW(report->GetUserDataSet(u"MasterDataNote"_s), EAssertionFailed);
  // Both sets stand on a record before the read, which leaves the unknown field name as the cause
  // of the assertion.
  events->First();
  functions->First();
  EXPECT_THROW(functions->Value(u"Number"_s), EAssertionFailed);
}

TEST_F(ArchiveReportsTest, DescriptionsFieldsOfTheEvent) {
  auto* report = NewReport<TOVLEventCardDetailReport>();
  // Placing Second directly under the root makes the two objects differ in GroupItem:
  // "ОЭС\nСвердл;" for the one and "ОЭС;" for the other, each closed by a semicolon.
  Second->SetTESNEnterprise(RootSystem);
  TOVLEventCard* event = Event(TDateTime::EncodeDateTime(2026, 6, 9, 23, 4));
  event->SetDescription(u"Отключение"_s);
  Card(event, FunctionA, u"НЛ"_s);  // no short circuit
  TOVLFunctionCard* second = Card(event, FunctionB, u"НЛ"_s);
  TOVLShortCircuit* circuit = NewShortCircuit(event);
  circuit->SetShortCircuitForm(Form);
  // The circuit hangs on the second card alone, so the event's form has to be found past a first
  // card that has none.
  second->SetShortCircuit(circuit);

  TfrxUserDataSet* events = report->GetUserDataSet(u"MasterData"_s);
  EXPECT_EQ(Rows(events, {u"Date"_s, u"Time"_s, u"GroupItem"_s, u"PrimaryEquipment"_s, u"ShortCircuitForm"_s,
                          u"Description"_s}),
            (u"Date=09.06.2026, Time=23:04, GroupItem=ОЭС\nСвердл;ОЭС;, PrimaryEquipment=Л-1, "
             u"ShortCircuitForm=%1, Description=Отключение"_s)
                .arg(Form->GetName())
                .toStdString());
  events->First();
  EXPECT_THROW(events->Value(u"Number"_s), EAssertionFailed);
}

TEST_F(ArchiveReportsTest, DescriptionsSayNoDataWhenTheChosenCardsNeverActed) {
  auto* report = NewReport<TOVLEventCardDetailReport>();
  // A count of 0 separates the two questions: the card still selects its event, so a row exists,
  // but without an actuation the NoData text shows.
  Card(Event(Day(2026, 2, 1)), FunctionA, u"НЛ"_s, 0);
  EXPECT_EQ(report->GetVar(u"NoData"_s).toString(), u"Нет данных"_s);
  TfrxUserDataSet* events = report->GetUserDataSet(u"MasterData"_s);
  events->First();
  EXPECT_FALSE(events->Eof()) << "the rows print all the same";
  // No Build comes between the new card and the next read, so NoData must be worked out from the
  // current cards when it is asked for. An unknown variable gives an invalid QVariant.
  Card(Event(Day(2026, 2, 2)), FunctionB, u"П"_s, 1);
  EXPECT_EQ(report->GetVar(u"NoData"_s).toString(), QString());
  EXPECT_FALSE(report->GetVar(u"Unknown"_s).isValid());
}

}  // namespace
