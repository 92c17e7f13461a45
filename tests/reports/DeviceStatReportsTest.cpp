// The device statistics: per group item with its ancestors, per function name, and per chosen function,
// device or complex, counted from the cards of the fixture with every estimation code.

#include "reports/ReportsFixture.h"

#include "Reports/StatReports/OVLExtendedSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLIndividualSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLSecondEquipmentStatsReportU.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds a PrintTo overload by argument-dependent lookup, so this one has to stay in the
// global namespace beside QString. Inside the unnamed namespace below it would not be found. With
// it, a failed comparison prints the text in quotes instead of a list of characters.
inline void PrintTo(const QString& AText, std::ostream* AStream) {
  *AStream << '"' << AText.toStdString() << '"';
}

namespace {

// Each test makes a handler with NewReport, puts cards on functions with Card, sets the choice on
// the handler's data and calls Build. The results are read back as text through Rows and Vars, so
// one comparison covers whole rows. A changed choice or period shows up after the next Build.
class DeviceStatReportsTest : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    // A code no kind of actuation stands for.
    Estimation[u"Х"_s] = OVLNamedItem<TOVLEstimation>(Estimations->Add(), u"Х"_s, NextID());
  }
  // The handlers go before the base TearDown, because their data was given lists of the fixture's
  // objects. Left to the member's destructor, they would live on until after that TearDown.
  void TearDown() override {
    for (auto& report : Reports) report.reset();
    ReportsFixture::TearDown();
  }
  // A handler of that class with the fixture's whole year as its period.
  template <class T>
  T* NewReport() {
    // Reports owns the instance and the caller gets a borrowed pointer, valid until TearDown. The
    // cast in the return holds because the instance is created from T's own class info.
    Reports.push_back(TOVLReport::NewInstance(T::ClassInfo()));
    TOVLBaseReportData* data = Reports.back()->GetReportData();
    data->SetStartDate(Day(2026, 1, 1));
    data->SetEndDate(Day(2026, 12, 31));
    return static_cast<T*>(Reports.back().get());
  }
  // Every call makes an event of its own on 5 May 2026, inside the period NewReport sets. The
  // count is set on the card afterwards, so a test can tell reports that count cards from reports
  // that add up actuations.
  TOVLFunctionCard* Card(TOVLSecondEquipment* AFunction, const QString& AnEstimation, int ACount = 1) {
    TOVLFunctionCard* card = FunctionCardOf(Event(Day(2026, 5, 5)), AFunction, AnEstimation);
    card->SetActuationCount(ACount);
    return card;
  }
  // The named fields of every row, "name=value" joined by ", ".
  // Lines compared as one text, so a failure prints them readably.
  static std::string Text(const QStringList& ALines) { return ALines.join(u'\n').toStdString(); }
  // Walks the dataset's own cursor from the first row to the end and leaves it there, so a caller
  // that reads values afterwards has to call First again. An empty dataset gives an empty text.
  // One row with A, B and E reads "A=ПС-1, B=1, E=1".
  static std::string Rows(TfrxUserDataSet* ADataSet, const QStringList& AFields) {
    QStringList rows;
    for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
      QStringList fields;
      for (const QString& field : AFields) fields << field + u'=' + ADataSet->Value(field).toString();
      rows << fields.join(u", "_s);
    }
    return Text(rows);
  }
  // Writes one "name=value" per line. A variable the report does not know gives an invalid
  // QVariant, which also turns into empty text, so "NoData=" alone cannot tell empty from unknown.
  // Tests that care about the difference check isValid instead.
  static std::string Vars(TOVLReport* AReport, const QStringList& ANames) {
    QStringList vars;
    for (const QString& name : ANames) vars << name + u'=' + AReport->GetVar(name).toString();
    return Text(vars);
  }

  // Owns the handlers made by NewReport. Holding pointers, it can grow without moving a handler
  // that a test already uses.
  std::vector<std::unique_ptr<TOVLReport>> Reports;
};

// ---- device performance ----------------------------------------------------------------------------

TEST_F(DeviceStatReportsTest, PerformanceCountsEachCardOnceByItsKindAtItsObjectAndAncestors) {
  // FunctionA acts at ПС-1, which lies below Свердл, and both are chosen along with Second. Each
  // card is therefore expected in two rows, at its own object and at the ancestor.
  auto* report = NewReport<TOVLSecondEquipmentStatsReport>();
  TOVLBaseReportData* data = report->GetReportData();
  data->SetEnergyObjectGroupItems(List({System, First, Second}));
  for (const QString& code : {u"П"_s, u"ПУ1"_s, u"НЛ"_s, u"НО"_s, u"НИ"_s, u"Н"_s, u"Д"_s, u"??"_s, u"Х"_s})
    Card(FunctionA, code, code == u"П" ? 3 : 1);  // a card adds 1 whatever its count
  Card(FunctionA, {});                            // no estimation: not even in B
  Card(FunctionA, u"П сигнал"_s);                 // signal estimations are left out
  data->Build();

  // The percents are shares of the row's B with two decimals and a comma: 2 of 9 is 22,22 and 4 of
  // 9 is 44,44. Nesting shows in the number, "1.1." below "1.", and in the two blanks before the
  // name.
  TfrxUserDataSet* rows = report->GetUserDataSet(u"MasterData"_s);
  const QStringList fields{u"Number"_s, u"A"_s, u"B"_s,  u"C"_s, u"CP"_s, u"E"_s,
                           u"EP"_s,     u"G"_s, u"GP"_s, u"I"_s, u"IP"_s};
  // The unmapped code counts in B only; Second received no card and has no row.
  EXPECT_EQ(Rows(rows, fields),
            Text(QStringList{u"Number=1., A=Свердл, B=9, C=2, CP=22,22, E=4, EP=44,44, G=1, "
                             u"GP=11,11, I=1, IP=11,11"_s,
                             u"Number=1.1., A=  ПС-1, B=9, C=2, CP=22,22, E=4, EP=44,44, G=1, GP=11,11, I=1, "
                             u"IP=11,11"_s}));
  // TotalB is 9 and not 18: the two rows show the same cards, so a total must not be the sum of
  // the rows.
  EXPECT_EQ(
      Vars(report, {u"TotalB"_s, u"TotalC"_s, u"TotalE"_s, u"TotalG"_s, u"TotalI"_s, u"TotalCP"_s,
                    u"TotalIP"_s, u"NoData"_s, u"GroupType"_s}),
      Text(QStringList{u"TotalB=9"_s, u"TotalC=2"_s, u"TotalE=4"_s, u"TotalG=1"_s, u"TotalI=1"_s,
                       u"TotalCP=22,22"_s, u"TotalIP=11,11"_s, u"NoData="_s, u"GroupType=по территории"_s}));
  // Only items that received a card have rows; the kinds never exceed the total.
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const int b = rows->Value(u"B"_s).toInt();
    EXPECT_GE(b, 1);
    int kinds = 0;
    for (const QString& column : {u"C"_s, u"E"_s, u"G"_s, u"I"_s}) kinds += rows->Value(column).toInt();
    EXPECT_LE(kinds, b);
  }
  // An unknown name is answered in two ways: GetVar returns an invalid value, while the dataset
  // and GetUserDataSet throw. K is a column of the individual and extended reports, not of this
  // one.
  EXPECT_FALSE(report->GetVar(u"TotalK"_s).isValid());
  EXPECT_THROW(rows->Value(u"K"_s), EAssertionFailed);
  EXPECT_THROW(report->GetUserDataSet(u"Chart"_s), EAssertionFailed);
}

TEST_F(DeviceStatReportsTest, PerformanceCountsNothingOutsideTheChosenItems) {
  auto* report = NewReport<TOVLSecondEquipmentStatsReport>();
  TOVLBaseReportData* data = report->GetReportData();
  // This device stands at Second, which is left out of the choice below, while FunctionA's card
  // belongs to First.
  TOVLSecondEquipmentPanel* far = NewDevice(u"ШЭ-3"_s);
  far->SetEnergyObject(Second);
  Card(NewFunction(far), u"П"_s);
  Card(FunctionA, u"НЛ"_s);
  data->SetEnergyObjectGroupItems(List({First}));
  data->Build();
  // The card at Second counts nowhere, not even in the total.
  EXPECT_EQ(Rows(report->GetUserDataSet(u"MasterData"_s), {u"A"_s, u"B"_s, u"E"_s}),
            Text(QStringList{u"A=ПС-1, B=1, E=1"_s}));
  EXPECT_EQ(report->GetVar(u"TotalB"_s).toInt(), 1);

  // Chosen but nothing counted: no rows, zero percents, and still something to show.
  data->SetStartDate(Day(2020, 1, 1));
  // The same handler is built again for a year without cards, so rows and totals of the first
  // Build must not survive.
  data->SetEndDate(Day(2020, 12, 31));
  data->Build();
  EXPECT_EQ(report->GetUserDataSet(u"MasterData"_s)->Eof(), true);
  // With a total of 0 the percent is given as 0 rather than divided. NoData stays empty because it
  // depends on whether items were chosen, not on whether cards were found.
  EXPECT_EQ(Vars(report, {u"TotalB"_s, u"TotalCP"_s, u"NoData"_s}),
            Text(QStringList{u"TotalB=0"_s, u"TotalCP=0"_s, u"NoData="_s}));

  // Nothing chosen: no data.
  data->SetEnergyObjectGroupItems(nullptr);
  data->Build();
  EXPECT_EQ(report->GetVar(u"NoData"_s).toString(), u"Нет данных"_s);
}

TEST_F(DeviceStatReportsTest, PerformanceByOperationZonesNeedsTheDevicesDispatchers) {
  auto* report = NewReport<TOVLSecondEquipmentStatsReport>();
  TOVLBaseReportData* data = report->GetReportData();
  // With this grouping a card is placed by the dispatchers of its device instead of by the energy
  // object.
  data->SetEnergyObjectGroupType(TOVLEnergyObjectsGroupType::ByDispatchingOrganization);
  data->SetEnergyObjectGroupItems(List({Dispatcher}));
  TOVLSecondEquipmentPanel* managed = NewDevice(u"ШЭ-4"_s);
  // Management and authority are two separate links to a dispatcher, and either one is enough.
  // Each device has just one of them, so B=2 shows that both are followed.
  managed->SetDispatchersManagement(Dispatcher);
  TOVLSecondEquipmentPanel* authorised = NewDevice(u"ШЭ-5"_s);
  authorised->AddDispatchersAuthority(Dispatcher);
  Card(FunctionA, u"П"_s);  // DeviceA has neither
  Card(NewFunction(managed), u"П"_s);
  Card(NewFunction(authorised), u"Д"_s);
  data->Build();
  EXPECT_EQ(Rows(report->GetUserDataSet(u"MasterData"_s), {u"A"_s, u"B"_s, u"C"_s, u"G"_s}),
            Text(QStringList{u"A=ОДУ, B=2, C=1, G=1"_s}));
  EXPECT_EQ(report->GetVar(u"GroupType"_s).toString(), u"по операционным зонам"_s);
}

// ---- individual statistics ---------------------------------------------------------------------------

TEST_F(DeviceStatReportsTest, IndividualAddsActuationCountsPerFunctionName) {
  // Unlike the performance report, this one adds the actuation counts of the cards and has one row
  // per function name.
  auto* report = NewReport<TOVLIndividualSecondEquipmentStatsReport>();
  TOVLBaseReportData* data = report->GetReportData();
  TOVLSecondEquipment* twin = NewFunction(DeviceA);  // the same short name as FunctionA: one row
  TOVLSecondEquipmentPanel* unnamed = NewDevice(u"ШЭ-6"_s);
  // Without a factory name the device's function cannot get a row text of the form "ДЗ ШЭ-1
  // (ШЭ2607)", and its 7 actuations must not reach the total either.
  unnamed->SetPanelName(nullptr);
  TOVLSecondEquipment* noFactoryName = NewFunction(unnamed);
  Card(FunctionA, u"П"_s, 3);
  Card(twin, u"П"_s);
  Card(FunctionA, u"НЛ"_s);
  Card(FunctionA, u"Н"_s, 2);
  Card(FunctionA, u"??"_s);
  Card(FunctionA, {}, 5);          // no estimation: nowhere
  Card(FunctionB, {}, 4);          // FunctionB's cards all lack an estimation: no row
  Card(noFactoryName, u"П"_s, 7);  // a device without factory name: nowhere
  data->SetSecondEquipments(List({FunctionB, FunctionA, twin, noFactoryName}));
  data->Build();
  EXPECT_EQ(Rows(report->GetUserDataSet(u"MasterData"_s),
                 {u"Number"_s, u"A"_s, u"B"_s, u"C"_s, u"E"_s, u"G"_s, u"I"_s, u"K"_s, u"M"_s}),
            Text(QStringList{u"Number=1, A=ДЗ ШЭ-1 (ШЭ2607), B=8, C=4, E=1, G=0, I=0, K=0, M=1"_s}));
  // B holds the negative ones too, which no typed total shows.
  EXPECT_EQ(Vars(report, {u"TotalB"_s, u"TotalC"_s, u"TotalE"_s, u"TotalM"_s, u"NoData"_s}),
            Text(QStringList{u"TotalB=8"_s, u"TotalC=4"_s, u"TotalE=1"_s, u"TotalM=1"_s, u"NoData="_s}));
  // The individual report has no percent columns, so asking for one throws.
  EXPECT_THROW(report->GetUserDataSet(u"MasterData"_s)->Value(u"CP"_s), EAssertionFailed);

  // An empty list counts as nothing chosen, and the total of 8 from the Build before must fall
  // back to 0.
  data->SetSecondEquipments(List({}));
  data->Build();
  EXPECT_EQ(report->GetVar(u"NoData"_s).toString(), u"Нет данных"_s);
  EXPECT_EQ(report->GetVar(u"TotalB"_s).toInt(), 0);
}

// ---- extended statistics -----------------------------------------------------------------------------

TEST_F(DeviceStatReportsTest, ExtendedSplitsTheWrongActuationsOfEachChosenItem) {
  auto* report = NewReport<TOVLExtendedSecondEquipmentStatsReport>();
  TOVLBaseReportData* data = report->GetReportData();
  TOVLSecondEquipment* negativeOnly = NewFunction(NewDevice(u"ШЭ-7"_s));
  for (const QString& code : {u"П"_s, u"ПН"_s, u"НЛ"_s, u"НО"_s, u"НИ"_s, u"Д"_s, u"Н"_s, u"??"_s, u"Х"_s})
    Card(FunctionA, code, code == u"П" ? 2 : 1);
  Card(FunctionA, u"НО"_s, 0);  // no actuation: counts nothing
  Card(FunctionB, u"??"_s);     // only "??": no row
  Card(negativeOnly, u"Н"_s);   // a row of zeros
  data->SetCardViewItems(List({FunctionA, FunctionB, negativeOnly}));
  data->Build();
  EXPECT_EQ(
      Rows(report->GetUserDataSet(u"MasterData"_s),
           {u"RowNumber"_s, u"RowIdent"_s, u"B"_s, u"C"_s, u"E"_s, u"G"_s, u"I"_s, u"K"_s, u"M"_s}),
      Text(QStringList{u"RowNumber=1, RowIdent=ДЗ ШЭ-1 (ШЭ2607), B=7, C=3, E=3, G=1, I=1, K=1, M=1"_s,
                       u"RowNumber=2, RowIdent=ДЗ ШЭ-7 (ШЭ2607), B=0, C=0, E=0, G=0, I=0, K=0, M=0"_s}));
  EXPECT_EQ(Vars(report, {u"NoData"_s, u"Date1"_s}), Text(QStringList{u"NoData="_s, u"Date1=01.01.2026"_s}));
  for (const QString& name : {u"U"_s, u"GroupType"_s, u"TotalB"_s})
    EXPECT_FALSE(report->GetVar(name).isValid()) << name.toStdString();
  // GetUserDataSet knows the note's dataset here and returns null for "Cross", where the
  // performance report throws on a name it does not know.
  EXPECT_NE(report->GetUserDataSet(u"MasterDataNote"_s), nullptr);
  EXPECT_EQ(report->GetUserDataSet(u"Cross"_s), nullptr);

  data->SetCardViewItems(List({}));
  data->Build();
  EXPECT_EQ(report->GetVar(u"NoData"_s).toString(), u"Нет данных"_s);
}

TEST_F(DeviceStatReportsTest, ExtendedNarrowsDeviceCardsByFactoryNameAndCountsOnlyChosenItems) {
  auto* report = NewReport<TOVLExtendedSecondEquipmentStatsReport>();
  TOVLBaseReportData* data = report->GetReportData();
  auto* otherName = static_cast<TOVLPanelName*>(FPanelNames.Add());
  otherName->SetShortName(u"ШЭ2710"_s);
  otherName->SetID(NextID());
  DeviceB->SetPanelName(otherName);
  // If rows were matched by their text instead of by the chosen object, this device's card would
  // raise DeviceA's row to 2.
  TOVLSecondEquipmentPanel* namesake = NewDevice(u"ШЭ-1"_s);  // DeviceA's text, never chosen
  for (TOVLSecondEquipmentPanel* device : {DeviceA, DeviceB, namesake}) {
    TOVLSecondEquipmentCard* card = DeviceCardOf(Event(Day(2026, 6, 1)), device);
    card->SetEstimation(Estimation.value(u"П"_s));
  }
  Card(FunctionA, u"П"_s);
  Card(FunctionB, u"П"_s);
  // DeviceB has the other factory name, so its row disappears from the device view. In the
  // function view both rows stay, which shows that this choice narrows device cards alone.
  data->SetPanelNames(List({PanelName}));

  struct TCase {
    TOVLCardViewType View;
    std::initializer_list<TBaseClassifierItem*> Chosen;
    QStringList Rows;
  };
  const QString a = OVLGetDisplayText(DeviceA), b = OVLGetDisplayText(DeviceB);
  const QString fa = OVLGetDisplayText(FunctionA), fb = OVLGetDisplayText(FunctionB);
  for (const TCase& c : {TCase{cvSecondEquipmentCard, {DeviceA, DeviceB}, {u"RowIdent="_s + a + u", B=1"_s}},
                         TCase{cvFunctionCard,
                               {FunctionA, FunctionB},
                               {u"RowIdent="_s + fa + u", B=1"_s, u"RowIdent="_s + fb + u", B=1"_s}}}) {
    // One handler serves both views in turn, so the second case also checks that nothing of the
    // first view is left over.
    data->SetCardViewType(c.View);
    data->SetCardViewItems(List(c.Chosen));
    data->Build();
    EXPECT_EQ(Rows(report->GetUserDataSet(u"MasterData"_s), {u"RowIdent"_s, u"B"_s}), Text(c.Rows))
        << int(c.View);
  }
}

// ---- chart companions --------------------------------------------------------------------------------

TEST_F(DeviceStatReportsTest, ChartCompanionsShowTheirSeriesAndTheHandlersVariables) {
  // The controllers find handlers and charts by class among the registered ones. Registration
  // outlasts the test object, hence the unregistering at the end of the test.
  TOVLReport::Register<TOVLSecondEquipmentStatsReport>();
  TOVLReport::Register<TOVLIndividualSecondEquipmentStatsReport>();
  TOVLReport::Register<TOVLExtendedSecondEquipmentStatsReport>();
  TOVLReport::Register<TOVLSecondEquipmentStatsChartReport>();
  TOVLReport::Register<TOVLIndividualSecondEquipmentStatsChartReport>();
  TOVLReport::Register<TOVLExtendedSecondEquipmentStatsChartReport>();
  struct TCase {
    TClass Report;
    TClass Chart;
    QStringList Series;
  };
  const QString all = u"Общее количество действий"_s, right = u"В том числе \"правильно\""_s;
  const TCase cases[] = {
      {TOVLSecondEquipmentStatsReport::ClassInfo(),
       TOVLSecondEquipmentStatsChartReport::ClassInfo(),
       {all, right, u"В том числе \"неправильно\""_s, u"В том числе \"допущено\""_s,
        u"В том числе \"не выяснено\""_s}},
      {TOVLIndividualSecondEquipmentStatsReport::ClassInfo(),
       TOVLIndividualSecondEquipmentStatsChartReport::ClassInfo(),
       {all, right, u"В том числе \"ложно\""_s, u"В том числе \"излишне\""_s, u"В том числе \"отказ\""_s}},
      {TOVLExtendedSecondEquipmentStatsReport::ClassInfo(),
       TOVLExtendedSecondEquipmentStatsChartReport::ClassInfo(),
       {all, right, u"В том числе \"неправильно\", всего"_s, u"В том числе \"неправильно\", ложно"_s,
        u"В том числе \"неправильно\", излишне"_s, u"В том числе \"неправильно\", отказ"_s,
        u"В том числе \"допущено\""_s}}};
  // One card with two actuations separates the two ways of counting: the performance chart shows
  // 1, the other two show 2.
  Card(FunctionA, u"П"_s, 2);
  for (const TCase& c : cases) {
    TOVLReport* handler = OVLReportController()->GetItemByClass(c.Report);
    TOVLReport* chart = OVLChartReportController()->GetItemByClass(c.Chart);
    ASSERT_TRUE(handler && chart);
    // The name is set on the handler's data and read through the chart further down, so it can
    // arrive there just by the chart asking its handler.
    handler->GetReportData()->SetExecutorName(u"Иванов"_s);
    TOVLBaseReportData* data = chart->GetReportData();
    // Chart and handler have separate data, so the period and the choice have to be set on the
    // chart's own.
    EXPECT_NE(data, handler->GetReportData());
    data->SetStartDate(Day(2026, 1, 1));
    data->SetEndDate(Day(2026, 12, 31));
    // All three kinds of choice are filled because the three reports each read a different one.
    data->SetEnergyObjectGroupItems(List({First}));
    data->SetSecondEquipments(List({FunctionA}));
    data->SetCardViewItems(List({FunctionA}));
    data->Build();
    auto* series = ObjectCast<TOVLStatChartReport>(chart)->ChartDataSet();
    ASSERT_EQ(chart->GetUserDataSetByIndex(0), series);
    EXPECT_EQ(chart->GetUserDataSet(u"Chart"_s), series);
    EXPECT_EQ(chart->GetUserDataSet(u"MasterData"_s), nullptr);
    EXPECT_THROW(chart->GetUserDataSetByIndex(1), EAssertionFailed);
    // With the axes not swapped, the counted kinds are the series and the chosen items the rows.
    // One chosen item therefore gives one row, and X1 is its value in the first series.
    series->SetSwapAxesFlag(false);
    QStringList titles;
    for (int i = 0; i < series->GetSeriesCount(); ++i) titles << series->GetSeriesTitle(i);
    EXPECT_EQ(Text(titles), Text(c.Series));
    ASSERT_EQ(series->GetRowCount(), 1) << c.Chart->Name().toStdString();
    series->First();
    EXPECT_EQ(series->Value(u"X1"_s).toInt(),
              c.Report == TOVLSecondEquipmentStatsReport::ClassInfo() ? 1 : 2);
    EXPECT_EQ(chart->GetVar(u"Executor"_s).toString(), u"Иванов"_s);
  }
  // The charts are unregistered before the handlers they take their variables from, in reverse to
  // the registering.
  for (const TCase& c : cases) TOVLReport::Unregister(c.Chart);
  for (const TCase& c : cases) TOVLReport::Unregister(c.Report);
}

}  // namespace
