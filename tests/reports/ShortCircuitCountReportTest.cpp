// The damages of primary equipment: the short circuits of the cards counted by their place per chosen
// item, the same damage recorded from both ends of a line once, and rows without damage left out.

#include "reports/ReportsFixture.h"

#include "Reports/StatReports/OVLShortCircuitCountReportU.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// GoogleTest finds PrintTo through argument-dependent lookup, so it stands in the global namespace
// beside QString. Inside the unnamed namespace below, failure messages would not pick it up.
inline void PrintTo(const QString& AText, std::ostream* AStream) {
  *AStream << '"' << AText.toStdString() << '"';
}

namespace {

// SetUp prepares one report for the year 2026, the tests add cards, and Rows() builds the report
// and renders it as text for a single comparison.
class ShortCircuitCountReportTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    Report = TOVLReport::NewInstance(TOVLShortCircuitCountReport::ClassInfo());
    Params()->SetStartDate(Day(2026, 1, 1));
    Params()->SetEndDate(Day(2026, 12, 31));
    // The system comes out as row "1." and the two objects as "1.1." and "1.2." beneath it; a
    // chosen item without damage gets no row.
    Params()->SetEnergyObjectGroupItems(List({System, First, Second}));
  }
  void TearDown() override {
    // The report is released before the base fixture takes down the data the report was built on.
    Report.reset();
    ReportsFixture::TearDown();
  }
  TOVLBaseReportData* Params() const { return Report->GetReportData(); }
  // Every row as "Number A: letter=count" of its non-zero columns, then the totals.
  std::string Rows() {
    // Building inside Rows() means that each call reflects the cards as they are now, so a test
    // may change counts and call it again.
    Params()->Build();
    QStringList rows;
    TfrxUserDataSet* rowsSet = Report->GetUserDataSet(u"MasterData"_s);
    const auto counts = [](const std::function<int(const QString&)>& ACount) {
      QStringList parts;
      // Zero columns are dropped to keep expectations short: B=2 and I=2 with the rest zero gives
      // "B2 I2", and all zeros give an empty text.
      for (const QString& column : TOVLShortCircuitCountData::Columns())
        if (ACount(column) != 0) parts << column + QString::number(ACount(column));
      return parts.join(u' ');
    };
    for (rowsSet->First(); !rowsSet->Eof(); rowsSet->Next())
      rows << rowsSet->Value(u"Number"_s).toString() + u' ' + rowsSet->Value(u"A"_s).toString() + u": "_s +
                  counts([rowsSet](const QString& AColumn) { return rowsSet->Value(AColumn).toInt(); });
    // The totals are read from the report's variables, such as TotalB, and not summed from the
    // rows. Summing would count a damage twice, since it appears both in the enterprise row and in
    // the object row.
    rows << u"Итого: "_s + counts([this](const QString& AColumn) {
              return Report->GetVar(u"Total"_s + AColumn).toInt();
            });
    return rows.join(u'\n').toStdString();
  }
  // An event card at that minute on the equipment.
  TOVLEventCard* EventOn(TOVLPrimaryEquipment* AnEquipment, int AMinute) {
    // The minute goes straight into the time, so it must lie between 0 and 59. Two events made
    // here differ by exactly the difference of their minutes.
    TOVLEventCard* event = Event(TDateTime::EncodeDateTime(2026, 6, 1, 10, AMinute));
    event->SetPrimaryEquipment(AnEquipment);
    return event;
  }

  std::unique_ptr<TOVLReport> Report;
};

TEST_F(ShortCircuitCountReportTest, EachPlaceCountsItsRecordedCountInItsColumns) {
  struct TCase {
    QString Place;
    QString Form;
    std::string Expected;
  };
  const TCase cases[] = {
      {u"ЛЭП"_s, {}, "1. Свердл: B2 I2\n1.1.   ПС-1: B2 I2\nИтого: B2 I2"},
      {u"АПВ"_s, {}, "1. Свердл: J2\n1.1.   ПС-1: J2\nИтого: J2"},
      {u"РПВ"_s, {}, "1. Свердл: K2\n1.1.   ПС-1: K2\nИтого: K2"},
      {u"ЭлгВ"_s, {}, "1. Свердл: E2 I2\n1.1.   ПС-1: E2 I2\nИтого: E2 I2"},
      {u"ВЛ"_s, {}, "1. Свердл: H2 I2\n1.1.   ПС-1: H2 I2\nИтого: H2 I2"},  // any other place
      {u"Без КЗ"_s, {}, "Итого: "},                                         // routed, counted nowhere
      {u"Внешнее КЗ"_s, {}, "Итого: "},
      {u"ЛЭП"_s, u"Нет КЗ"_s, "Итого: "}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Place.toStdString() + ' ' + c.Form.toStdString());
    TOVLShortCircuit* circuit = ShortCircuitOf(Event(Day(2026, 3, 3)), c.Place, 2, FunctionA, c.Form);
    EXPECT_EQ(Rows(), c.Expected);
    circuit->SetShortCircuitCount(0);  // out of the way of the next case
  }
}

TEST_F(ShortCircuitCountReportTest, RowsWithoutDamageLeaveTheReportAndItsItemList) {
  // This card meets the other conditions but has a count of zero; each of the next two cards fails
  // on a different condition, so none of the three may produce a row.
  ShortCircuitOf(Event(Day(2026, 3, 3)), u"ЛЭП"_s, 0, FunctionA);
  ShortCircuitOf(Event(Day(2026, 3, 3)), u"ШИ"_s, 1, nullptr);    // no function card refers to it
  ShortCircuitOf(Event(Day(2027, 3, 3)), u"ШИ"_s, 1, FunctionA);  // outside the period
  EXPECT_EQ(Rows(), "Итого: ");
  EXPECT_EQ(Report->GetVar(u"NoData"_s).toString(), u"Нет данных"_s);
  EXPECT_EQ(Report->GetVar(u"GroupItemList"_s).toString(), QString());

  // The same place as in the two cards above, now inside the period and referred to by a function
  // card, so exactly one damage appears.
  ShortCircuitOf(Event(Day(2026, 3, 3)), u"ШИ"_s, 1, FunctionA);
  EXPECT_EQ(Rows(), "1. Свердл: F1 I1\n1.1.   ПС-1: F1 I1\nИтого: F1 I1");
  EXPECT_EQ(Report->GetVar(u"NoData"_s).toString(), QString());
  // The second object was chosen too, but it has no damage, so the description covers the system
  // and the first object alone.
  EXPECT_EQ(Report->GetVar(u"GroupItemList"_s).toString(),
            OVLReportGetGroupItemDescription(List({System, First}).get()));
}

TEST_F(ShortCircuitCountReportTest, TheEndsOfALineRecordOneDamageWithinFiveMinutes) {
  struct TCase {
    int Minutes;
    bool OtherEnd;  // else the same line item
    std::string Expected;
  };
  // The two records hold 1 and 3. Merged they give 3, the count of the later and larger record,
  // and not the sum 4. Five minutes still merge and six do not; two records on the same line item
  // stay separate however close they are.
  const TCase cases[] = {{3, true, "1. Свердл: B3 I3\n1.1.   ПС-1: B3 I3\nИтого: B3 I3"},
                         {5, true, "1. Свердл: B3 I3\n1.1.   ПС-1: B3 I3\nИтого: B3 I3"},
                         {6, true, "1. Свердл: B4 I4\n1.1.   ПС-1: B4 I4\nИтого: B4 I4"},
                         {3, false, "1. Свердл: B4 I4\n1.1.   ПС-1: B4 I4\nИтого: B4 I4"}};
  int line = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Minutes);
    // Each case on a line of its own: the line item at each end, named alike but for the letter case.
    TOVLPrimaryEquipment* atFirst = NewEquipment(u"Л-%1"_s.arg(++line), {First});
    TOVLPrimaryEquipment* atSecond = NewEquipment(u"л-%1"_s.arg(line), {Second});
    TOVLShortCircuit* first = ShortCircuitOf(EventOn(atFirst, 0), u"ЛЭП"_s, 1, FunctionA);
    // Both records hang on cards of FunctionA, so the damage stays in the row of ПС-1 even when
    // the equipment belongs to the second object.
    TOVLShortCircuit* second =
        ShortCircuitOf(EventOn(c.OtherEnd ? atSecond : atFirst, c.Minutes), u"ЛЭП"_s, 3, FunctionA);
    EXPECT_EQ(Rows(), c.Expected);
    first->SetShortCircuitCount(0);
    second->SetShortCircuitCount(0);
  }
}

TEST_F(ShortCircuitCountReportTest, AmongManyDamagesOfALineItsOtherEndIsFoundByTime) {
  struct TCase {
    int Minutes;
    std::string Total;
  };
  // Seventy damages an hour apart on one end, one on the other end near the fortieth.
  const TCase cases[] = {{3, "Итого: B74 I74"}, {6, "Итого: B75 I75"}};
  int line = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Minutes);
    TOVLPrimaryEquipment* atFirst = NewEquipment(u"ВЛ-%1"_s.arg(++line), {First});
    TOVLPrimaryEquipment* atSecond = NewEquipment(u"вл-%1"_s.arg(line), {Second});
    QList<TOVLShortCircuit*> circuits;
    for (int hour = 0; hour < 70; ++hour) {
      // Integer division turns the running hour into day and hour: 69 becomes 3 March, 21:00.
      TOVLEventCard* event = Event(Day(2026, 3, 1 + hour / 24, hour % 24));
      event->SetPrimaryEquipment(atFirst);
      circuits << ShortCircuitOf(event, u"ЛЭП"_s, 1, FunctionA);
    }
    // A day is 1.0 in TDateTime, so minutes are divided by 1440.0. Hour 40 is 2 March, 16:00, and
    // three minutes later is 16:03.
    TOVLEventCard* other = Event(Day(2026, 3, 1 + 40 / 24, 40 % 24) + c.Minutes / 1440.0);
    other->SetPrimaryEquipment(atSecond);
    circuits << ShortCircuitOf(other, u"ЛЭП"_s, 5, FunctionA);
    const std::string rows = Rows();
    // Takes the last line, which holds the totals. Without a line break rfind returns npos, and
    // npos + 1 wraps to 0, so the whole text is compared.
    EXPECT_EQ(rows.substr(rows.rfind('\n') + 1), c.Total) << rows;
    for (TOVLShortCircuit* circuit : circuits) circuit->SetShortCircuitCount(0);
  }
}

TEST_F(ShortCircuitCountReportTest, ADamageReachedAtTwoObjectsCountsOnceInTheirEnterprise) {
  TOVLSecondEquipmentPanel* atSecond = NewDevice(u"ШЭ-3"_s);
  // The panel's object decides where its function counts, so this function leads to ПС-2 while
  // FunctionA leads to ПС-1.
  atSecond->SetEnergyObject(Second);
  TOVLSecondEquipment* function = NewFunction(atSecond);
  TOVLEventCard* event = Event(Day(2026, 3, 3));
  TOVLShortCircuit* circuit = ShortCircuitOf(event, u"ТТ"_s, 1, FunctionA);
  // A second function card of the same event refers to the same short circuit. Each object shows
  // it once, and the enterprise row and the total stay at 1 instead of adding up to 2.
  FunctionCardOf(event, function, u"П"_s)->SetShortCircuit(circuit);
  EXPECT_EQ(Rows(), "1. Свердл: G1 I1\n1.1.   ПС-1: G1 I1\n1.2.   ПС-2: G1 I1\nИтого: G1 I1");
}

TEST_F(ShortCircuitCountReportTest, TheChartShowsTheTenColumnsInLetterOrder) {
  auto chart = TOVLReport::NewInstance(TOVLShortCircuitCountChartReport::ClassInfo());
  TOVLChartDataSet* series = ObjectCast<TOVLStatChartReport>(chart.get())->ChartDataSet();
  series->SetSwapAxesFlag(false);
  // An assertion that stops the test, because the titles below are read by index. The columns
  // start at B, so index 7 is I, the overall count, and index 9 is K.
  ASSERT_EQ(series->GetSeriesCount(), 10);
  EXPECT_EQ(series->GetSeriesTitle(0), u"Линии"_s);
  EXPECT_EQ(series->GetSeriesTitle(7), u"Всего"_s);
  EXPECT_EQ(series->GetSeriesTitle(9), u"Повреждения линий при ручном опробовании"_s);
}

}  // namespace
