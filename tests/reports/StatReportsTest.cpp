// The distributions of wrong actuations by device: the rows built from the cards of the chosen view, and
// the cross view of rows by leaf codes with the totals the report computes itself, and their charts.

#include "reports/ReportsFixture.h"

#include "Reports/StatReports/OVLStaffCulpabilityBySecondEquipmentReportU.h"
#include "Reports/StatReports/OVLTechnicalReasonBySecondEquipmentReportU.h"
#include "Reports/OVLUserDataSetsU.h"
#include "platform/report/OVLReport.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable failures.
inline void PrintTo(const QString& AText, std::ostream* AStream) {
  *AStream << '"' << AText.toStdString() << '"';
}

namespace {

// Culpability codes: group "1" with "1.1" and the retired "1.2", and the single code "5".
class StatReportsTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    // The book must be registered before the controller can hand it out on the next line, and its
    // codes must exist before the tests attach them to cards.
    TBaseClassifier::Register<TOVLStaffCulpabilitys>();
    auto* book = ClassifiersController()->Get<TOVLStaffCulpabilitys>();
    Group = Code(book->AddRootItem(), u"1"_s);
    Leaf = Code(Group->AddChild(), u"1.1"_s);
    Retired = Code(Group->AddChild(), u"1.2"_s);
    // Code() marks each new item as actual, so the retired one is switched off afterwards.
    Retired->SetActual(false);
    Single = Code(book->AddRootItem(), u"5"_s);
    Report = TOVLReport::NewInstance(TOVLStaffCulpabilityBySecondEquipmentReport::ClassInfo());
    Params()->SetStartDate(Day(2026, 1, 1));
    Params()->SetEndDate(Day(2026, 12, 31));
  }
  void TearDown() override {
    // Taken down in reverse order of SetUp: the report first, then the book, then the base data.
    Report.reset();
    TBaseClassifier::Unregister<TOVLStaffCulpabilitys>();
    ReportsFixture::TearDown();
  }
  TOVLStaffCulpability* Code(TBaseClassifierItem* AnItem, const QString& AShortName) {
    auto* code = OVLNamedItem<TOVLStaffCulpability>(AnItem, AShortName, NextID());
    code->SetActual(true);
    return code;
  }
  TOVLBaseReportData* Params() const { return Report->GetReportData(); }
  // A wrong actuation of the function with these culpabilities.
  TOVLFunctionCard* Wrong(TOVLSecondEquipment* AFunction, int ACount,
                          std::initializer_list<TOVLStaffCulpability*> ACodes) {
    // The date lies inside the period set in SetUp, so the tests using this helper vary only the
    // function, the count and the codes.
    TOVLFunctionCard* card = FunctionCardOf(Event(Day(2026, 3, 10)), AFunction, u"НЛ"_s);
    card->SetActuationCount(ACount);
    // An empty list leaves the card without culpabilities, which the technical reason test relies
    // on.
    for (TOVLStaffCulpability* code : ACodes) AddCulpability(card, code, DefaultCategory, nullptr);
    return card;
  }
  // Reads the rows of the last Build and does not build by itself, so a test must call Build
  // first.
  QStringList Rows() const {
    QStringList rows;
    // The cast is unchecked. It holds because Report is created in SetUp as a report by second
    // equipment.
    const auto& list = static_cast<TOVLBySecondEquipmentData*>(Params())->GetRowStatList();
    for (int i = 0; i < list.GetCount(); ++i) {
      QStringList counts;
      for (const auto& [key, value] : *list.GetItem(i)) counts << u"%1=%2"_s.arg(key).arg(value.toInt());
      // Sorting makes the text independent of the order in which the row yields its keys. A dot
      // sorts before an equals sign, which is why "1.1=2" comes before "1=2" in the expectations.
      counts.sort();
      rows << list.GetItem(i)->GetRowIdent() + u": "_s + counts.join(u", "_s);
    }
    return rows;
  }

  // Plain pointers to items obtained from the book, which this fixture does not delete. They are
  // not to be used after the book is unregistered.
  TOVLStaffCulpability *Group = nullptr, *Leaf = nullptr, *Retired = nullptr, *Single = nullptr;
  std::unique_ptr<TOVLReport> Report;
};

TEST_F(StatReportsTest, CodesCountTheActuationsOfTheirCardsItem) {
  // The count of 2 goes in full to each actual code of the card and is not shared out among them:
  // 1.1=2 and 1=2.
  Wrong(FunctionA, 2, {Leaf, Group, Retired});
  Wrong(FunctionB, 1, {Leaf});
  Wrong(FunctionA, 0, {Leaf});     // no actuation: nothing
  Wrong(FunctionB, 3, {Retired});  // only a retired code: no row
  Params()->Build();
  const QString a = OVLGetDisplayText(FunctionA), b = OVLGetDisplayText(FunctionB);
  EXPECT_EQ(Rows(), (QStringList{a + u": 1.1=2, 1=2"_s, b + u": 1.1=1"_s}));
  EXPECT_EQ(Report->GetVar(u"NoData"_s).toString(), QString());

  // Retired codes allowed: they count as well.
  Params()->SetAllowNotActual(true);
  // A second Build on the same data starts afresh: 1.1 stays at 2 instead of growing to 4, and the
  // retired code now adds 1.2=2 and, for the other function, 1.2=3.
  Params()->Build();
  EXPECT_EQ(Rows(), (QStringList{a + u": 1.1=2, 1.2=2, 1=2"_s, b + u": 1.1=1, 1.2=3"_s}));
}

TEST_F(StatReportsTest, TheCrossViewHasLeafColumnsAndTheReportsOwnTotals) {
  // The card counts 2 for the leaf and 2 for the group, so its row total is 4 although the columns
  // show only the 2. With the 1 of the other function the table total is 5, while the column
  // totals remain 2 and 1.
  Wrong(FunctionA, 2, {Leaf, Group});
  Wrong(FunctionB, 1, {Single});
  Params()->Build();
  TfrxCrossView cross;  // as the template has it
  // The two row levels carry the row number and the function's name, the two column levels the
  // common heading and the code.
  cross.SetRowLevels(2);
  cross.SetColumnLevels(2);
  Report->FillCrossView(&cross);
  EXPECT_TRUE(cross.Visible());
  const QString a = OVLGetDisplayText(FunctionA), b = OVLGetDisplayText(FunctionB);
  // The group code has no column but counts in its row's and the table's totals.
  EXPECT_EQ(TfrxCrossGrid(cross).ToLines().join(u'\n').toStdString(),
            (QStringList{u" |  | Коды организационных причин |  | Итого"_s, u" |  | 1.1 | 5 | "_s,
                         u"1 | "_s + a + u" | 2 | 0 | 4"_s, u"2 | "_s + b + u" | 0 | 1 | 1"_s,
                         u"Итого |  | 2 | 1 | 5"_s})
                .join(u'\n')
                .toStdString());
}

TEST_F(StatReportsTest, WithoutCountedCardsTheCrossViewHides) {
  // With no cards in the period the view has nothing to show; it must be hidden, and the NoData
  // text takes its place.
  Params()->Build();
  TfrxCrossView cross;
  Report->FillCrossView(&cross);
  EXPECT_FALSE(cross.Visible());
  EXPECT_EQ(Report->GetVar(u"NoData"_s).toString(), u"Нет данных"_s);
}

TEST_F(StatReportsTest, TheTechnicalReasonTwinCountsTheCardsReasons) {
  auto twin = TOVLReport::NewInstance(TOVLTechnicalReasonBySecondEquipmentReport::ClassInfo());
  // The twin is a report of its own, so the period given to the fixture's report does not reach
  // it.
  twin->GetReportData()->SetStartDate(Day(2026, 1, 1));
  twin->GetReportData()->SetEndDate(Day(2026, 12, 31));
  // The card has no culpability, so whatever the twin counts comes from the technical reason.
  TOVLFunctionCard* card = Wrong(FunctionA, 2, {});
  // A code that is not actual is left out by default, so the shared reason is made actual first.
  Reason->SetActual(true);
  card->AddTechnicalReason(Reason);
  twin->GetReportData()->Build();
  const auto& rows = static_cast<TOVLBySecondEquipmentData*>(twin->GetReportData())->GetRowStatList();
  ASSERT_EQ(rows.GetCount(), 1);
  // Values are looked up by the code's display text; the card's 2 actuations are the expected
  // value.
  EXPECT_EQ(rows.GetItem(0)->GetValue(OVLGetDisplayText(Reason)).toInt(), 2);
  EXPECT_EQ(twin->GetVar(u"ViewType"_s).toString(), u"функциям устройств VOR"_s);
  // An invalid value means that the variable is not set at all, which is different from being set
  // to an empty text.
  EXPECT_FALSE(twin->GetVar(u"CardViewType"_s).isValid());
}

TEST_F(StatReportsTest, TheChartHasASeriesPerActualLeafCodeAndARowPerReportRow) {
  // Of the three codes only the leaf 1.1 becomes a series. The group's 2 actuations appear nowhere
  // in the chart, unlike in the totals of the cross view.
  Wrong(FunctionA, 2, {Leaf, Retired, Group});
  Wrong(FunctionB, 1, {Single});
  auto chart = TOVLReport::NewInstance(TOVLStaffCulpabilityBySecondEquipmentChartReport::ClassInfo());
  TOVLBaseReportData* data = chart->GetReportData();
  data->SetStartDate(Day(2026, 1, 1));
  data->SetEndDate(Day(2026, 12, 31));
  data->SetAllowNotActual(true);  // the chart still shows no retired code
  data->Build();
  auto* series = static_cast<TOVLChartDataSet*>(chart->GetUserDataSet(u"Chart"_s));
  // The chart's data set is also the first one by index, so both ways of reaching it must give the
  // same object.
  ASSERT_EQ(chart->GetUserDataSetByIndex(0), series);
  series->SetSwapAxesFlag(false);
  auto lines = [series] {
    QStringList result;
    // Renders a row as its label followed by title=value pairs. Series are indexed from 0 but
    // their fields are named from X1, hence i + 1: series 0, "1.1", is read from "X1".
    for (series->First(); !series->Eof(); series->Next()) {
      QStringList line{series->Value(u"Label"_s).toString()};
      for (int i = 0; i < series->GetSeriesCount(); ++i)
        line << series->GetSeriesTitle(i) + u'=' + series->Value(u"X%1"_s.arg(i + 1)).toString();
      result << line.join(u' ');
    }
    return result;
  };
  const QString a = OVLGetDisplayText(FunctionA), b = OVLGetDisplayText(FunctionB);
  EXPECT_EQ(lines(), (QStringList{a + u" 1.1=2 5=0"_s, b + u" 1.1=0 5=1"_s}));

  // Read once: a leaf added later is no series until the program starts again.
  Code(Single->AddChild(), u"5.1"_s);
  series->SetSwapAxesFlag(false);
  EXPECT_EQ(series->GetSeriesCount(), 2);
}

TEST_F(StatReportsTest, EachDeviceChartReadsTheSeriesOfItsOwnBook) {
  // SetUp registers only the culpability book, so this test registers the second book and takes it
  // away again at its end.
  TBaseClassifier::Register<TOVLTechnicalReasons>();
  auto* reasons = ClassifiersController()->Get<TOVLTechnicalReasons>();
  auto* reason = OVLNamedItem<TOVLTechnicalReason>(reasons->AddRootItem(), u"2.1"_s, NextID());
  reason->SetActual(true);
  // A retired root code beside the actual one: it must not turn up among the series.
  OVLNamedItem<TOVLTechnicalReason>(reasons->AddRootItem(), u"01"_s, NextID())->SetActual(false);
  struct TCase {
    TClass Chart;
    QStringList Series;
  };
  // Each chart must list the actual leaves of its own book: 1.1 and 5 from SetUp, without the
  // group 1 and the retired 1.2, and 2.1 from the book filled here. A root code without children
  // counts as a leaf.
  for (const TCase& c :
       {TCase{TOVLStaffCulpabilityBySecondEquipmentChartReport::ClassInfo(), {u"1.1"_s, u"5"_s}},
        TCase{TOVLTechnicalReasonBySecondEquipmentChartReport::ClassInfo(), {u"2.1"_s}}}) {
    SCOPED_TRACE(c.Chart->Name().toStdString());
    auto chart = TOVLReport::NewInstance(c.Chart);
    TOVLChartDataSet* series = ObjectCast<TOVLStatChartReport>(chart.get())->ChartDataSet();
    series->SetSwapAxesFlag(false);
    QStringList titles;
    for (int i = 0; i < series->GetSeriesCount(); ++i) titles << series->GetSeriesTitle(i);
    EXPECT_EQ(titles, c.Series);
  }
  TBaseClassifier::Unregister<TOVLTechnicalReasons>();
}

TEST_F(StatReportsTest, ADeviceChartOfABookWithoutActualCodesSaysSoInsteadOfFailingItsCheck) {
  TBaseClassifier::Register<TOVLTechnicalReasons>();
  auto* reasons = ClassifiersController()->Get<TOVLTechnicalReasons>();
  // The book is not empty, but its single code is retired, so no series remains for the chart.
  OVLNamedItem<TOVLTechnicalReason>(reasons->AddRootItem(), u"01"_s, NextID())->SetActual(false);
  auto chart = TOVLReport::NewInstance(TOVLTechnicalReasonBySecondEquipmentChartReport::ClassInfo());
  QString message;
  bool assertion = false;
  // Handlers are tried in order, so the one for the assertion stands before the general one, which
  // would also take a derived class. If nothing is raised, the message stays empty and the
  // comparison below fails.
  try {
    ObjectCast<TOVLStatChartReport>(chart.get())->ChartDataSet();
  } catch (const EAssertionFailed&) {
    assertion = true;
  } catch (const Exception& e) {
    message = e.Message();
  }
  EXPECT_FALSE(assertion);
  EXPECT_EQ(message, u"В справочнике нет действующих кодов: диаграмму построить нельзя"_s);
  TBaseClassifier::Unregister<TOVLTechnicalReasons>();
}

}  // namespace
