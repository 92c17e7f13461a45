// The reclosing statistics: right and wrong actuations of the single- and three-phase reclosing functions
// per chosen item and primary equipment, and the primary-equipment events with the success of each end.

#include "reports/ReportsFixture.h"

#include "Reports/StatReports/OVLAPVStatsReportU.h"

#include <gtest/gtest.h>

#include <ostream>

// Without this overload gtest would treat a QString as a container and print its characters one by
// one, making a failed comparison hard to read.
inline void PrintTo(const QString& AText, std::ostream* AStream) {
  *AStream << '"' << AText.toStdString() << '"';
}

namespace {

// Prepares a line with a single-phase function at both ends, OAPVFirst on DeviceA and OAPVSecond
// on a new device placed at Second, plus a three-phase function on DeviceA. The report is created
// after the base set-up and released before the base tear-down, so it does not outlive the fixture
// it reads.
class APVStatsReportTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    Report = TOVLReport::NewInstance(TOVLAPVStatsReport::ClassInfo());
    Params()->SetStartDate(Day(2026, 1, 1));
    Params()->SetEndDate(Day(2026, 12, 31));
    Params()->SetEnergyObjectGroupItems(List({System, First, Second}));
    Line->SetGUID(QUuid::createUuid());
    TOVLSecondEquipmentPanel* atSecond = NewDevice(u"ШЭ-3"_s);
    atSecond->SetEnergyObject(Second);
    OAPVFirst = Reclosing(DeviceA, u"ОАПВ"_s);
    OAPVSecond = Reclosing(atSecond, u"ОАПВ"_s);
    TAPVFirst = Reclosing(DeviceA, u"ТАПВ"_s);
  }
  void TearDown() override {
    Report.reset();
    ReportsFixture::TearDown();
  }
  TOVLSecondEquipment* Reclosing(TOVLSecondEquipmentPanel* ADevice, const QString& AName) {
    TOVLSecondEquipment* function = NewFunction(ADevice);
    function->SetSecondEquipmentName(FunctionName.value(AName));
    return function;
  }
  TOVLBaseReportData* Params() const { return Report->GetReportData(); }
  // Makes a new event at 10:00 plus AMinute on one fixed day, so the difference between two calls
  // is the gap in minutes that decides whether they join.
  TOVLFunctionCard* CardAt(int AMinute, TOVLSecondEquipment* AFunction, const QString& AnEstimation) {
    return FunctionCardOf(Event(TDateTime::EncodeDateTime(2026, 6, 1, 10, AMinute)), AFunction, AnEstimation);
  }
  // The fields of every row, then of the total.
  std::string Rows(const QStringList& AFields) {
    // Builds anew on each call, so cards added or changed since the last one are taken into
    // account. With no records the result is the total line alone.
    Params()->Build();
    QStringList rows;
    TfrxUserDataSet* set = Report->GetUserDataSet(u"MasterData"_s);
    for (set->First(); !set->Eof(); set->Next()) {
      QStringList fields{set->Value(u"Number"_s).toString() + set->Value(u"A"_s).toString()};
      for (const QString& field : AFields) fields << field + u'=' + set->Value(field).toString();
      rows << fields.join(u' ');
    }
    QStringList total{u"Итого"_s};
    for (const QString& field : AFields)
      total << field + u'=' + Report->GetVar(u"Total"_s + field).toString();
    rows << total.join(u' ');
    return rows.join(u'\n').toStdString();
  }

  TOVLSecondEquipment *OAPVFirst = nullptr, *OAPVSecond = nullptr, *TAPVFirst = nullptr;
  std::unique_ptr<TOVLReport> Report;
};

TEST_F(APVStatsReportTest, TheEndsOfALineWithinFiveMinutesMakeOneEventSuccessfulOnlyWhenBothSucceed) {
  struct TCase {
    QString Second;
    int Minutes;
    std::string Total;
  };
  // At three minutes two successes count two actuations but one event (B=2, D=1). A failed second
  // end leaves one right actuation and spoils the shared event (B=1, D=0, F=1). At six minutes the
  // ends stay apart, giving D=2.
  const TCase cases[] = {{u"ПУ"_s, 3, "Итого B=2 D=1 E=100 F=0"},
                         {u"НЛ"_s, 3, "Итого B=1 D=0 E=0 F=1"},
                         {u"ПУ2"_s, 6, "Итого B=2 D=2 E=100 F=0"}};  // two events
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Second.toStdString());
    TOVLFunctionCard* first = CardAt(0, OAPVFirst, u"ПУ"_s);
    TOVLFunctionCard* second = CardAt(c.Minutes, OAPVSecond, c.Second);
    const std::string rows = Rows({u"B"_s, u"D"_s, u"E"_s, u"F"_s});
    // Cuts out the last line, the total. If there is no line break, rfind returns npos, and npos +
    // 1 wraps to 0, which keeps the whole text.
    EXPECT_EQ(rows.substr(rows.rfind('\n') + 1), c.Total) << rows;
    first->SetEstimation(nullptr);  // out of the next case
    second->SetEstimation(nullptr);
  }
}

// Past a few events a key finds the same event through its time spans: an end three minutes later, across
// a span's border, still joins its event.
TEST_F(APVStatsReportTest, ManyEventsOfALineStillJoinTheirEnds) {
  // Each day has ends at 10:04 and 10:07. The first ends give 20 right actuations and the even
  // days 10 more, so B=30, and the odd days give F=10. Ten of the twenty joined events succeed,
  // hence D=10 and E=50.
  for (int day = 1; day <= 20; ++day) {
    FunctionCardOf(Event(TDateTime::EncodeDateTime(2026, 6, day, 10, 4)), OAPVFirst, u"ПУ"_s);
    FunctionCardOf(Event(TDateTime::EncodeDateTime(2026, 6, day, 10, 7)), OAPVSecond,
                   day % 2 == 0 ? u"ПУ"_s : u"НЛ"_s);
  }
  const std::string rows = Rows({u"B"_s, u"D"_s, u"E"_s, u"F"_s});
  EXPECT_EQ(rows.substr(rows.rfind('\n') + 1), "Итого B=30 D=10 E=50 F=10") << rows;
}

TEST_F(APVStatsReportTest, RowsFollowTheChosenItemsWithTheEquipmentOfEachObject) {
  CardAt(0, OAPVFirst, u"ПУ"_s);
  CardAt(30, TAPVFirst, u"Д"_s);  // no actuation counted, an unsuccessful event
  // The cards lie thirty minutes apart and make two events, one successful, so E=50, while C stays
  // 100 because the second card adds no actuation. Second is chosen too but has no row, as no card
  // belongs to it.
  EXPECT_EQ(Rows({u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"H"_s, u"J"_s, u"K"_s, u"N"_s, u"P"_s, u"Q"_s}),
            "1. Свердл B=1 C=100 D=1 E=50 F=0 H=1 J=1 K=100 N=0 P=0 Q=0\n"
            "1.1.  ПС-1 B=1 C=100 D=1 E=50 F=0 H=1 J=1 K=100 N=0 P=0 Q=0\n"
            "1.1.1.   Л-1 B=1 C=100 D=1 E=50 F=0 H=1 J=1 K=100 N=0 P=0 Q=0\n"
            "Итого B=1 C=100 D=1 E=50 F=0 H=1 J=1 K=100 N=0 P=0 Q=0");
}

TEST_F(APVStatsReportTest, ANameWithBothKindsCountsAsSinglePhase) {
  auto* both = OVLNamedItem<TOVLSecondEquipmentName>(FStandards.Add(), u"ОАПВ/ТАПВ"_s, NextID());
  TOVLSecondEquipment* function = NewFunction(DeviceA);
  function->SetSecondEquipmentName(both);
  // The card lands in H and not in N, so a name matching both kinds is not counted twice.
  CardAt(0, function, u"П"_s);
  CardAt(9, Reclosing(DeviceA, u"АПВ"_s), u"П"_s);  // neither kind: left out
  const std::string rows = Rows({u"B"_s, u"H"_s, u"N"_s});
  EXPECT_EQ(rows.substr(rows.rfind('\n') + 1), "Итого B=1 H=1 N=0") << rows;
}

TEST_F(APVStatsReportTest, WithoutCardsTheTotalsReadZero) {
  // Ratios over nothing come out as 0 rather than empty. A name that is not a known total, such as
  // TotalOAPV, comes back as its own text.
  EXPECT_EQ(Rows({u"B"_s, u"C"_s, u"E"_s}), "Итого B=0 C=0 E=0");
  EXPECT_EQ(Report->GetVar(u"NoData"_s).toString(), QString());
  EXPECT_EQ(Report->GetVar(u"TotalOAPV"_s).toString(), u"TotalOAPV"_s);
}

}  // namespace
