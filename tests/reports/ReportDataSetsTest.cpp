// The datasets templates read (rows, chart view of a table, the parameter note) and the binding of a
// loaded template to a handler's datasets by name.

#include "Reports/OVLReportBindingU.h"
#include "Reports/OVLReportU.h"
#include "Reports/OVLUserDataSetsU.h"

#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "OVLUndoRecordsU.h"

#include "platform/report/OVLReport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Three source rows of two value columns.
class TTableDataSet final : public TOVLUserDataSet {
 public:
  int GetCount() override { return 3; }
  // Right counts from 10 and any other name but Name from 100, so a value tells its row and
  // column: 11 is row 1 of Right, 101 is row 1 of Fail.
  QVariant GetVar(const QString& AName, int AnIndex) override {
    if (AName == u"Name") return QStringList{u"110 кВ"_s, u"220 кВ"_s, u"500 кВ"_s}.value(AnIndex);
    return (AName == u"Right" ? 10 : 100) + AnIndex;
  }
};

// Reads the named fields of each row as text joined by "|". The dataset is left past its last row,
// a position the tests go on to use.
QStringList Walk(TfrxUserDataSet& ADataSet, const QStringList& AFields) {
  QStringList rows;
  for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
    QStringList values;
    for (const QString& field : AFields) values << ADataSet.Value(field).toString();
    rows << values.join(u'|');
  }
  return rows;
}

TEST(UserDataSetTest, RowsWalkByIndexAndRefuseValuesPastTheEnd) {
  TTableDataSet rows;
  EXPECT_EQ(Walk(rows, {u"Name"_s, u"Right"_s}),
            (QStringList{u"110 кВ|10"_s, u"220 кВ|11"_s, u"500 кВ|12"_s}));
  EXPECT_TRUE(rows.Eof());
  // The walk stopped past the third row. There is no value there and no row to move on to, but
  // Prior leads back to the last row; on the first row Prior is refused in turn.
  EXPECT_THROW(rows.Value(u"Name"_s), EAssertionFailed);
  EXPECT_THROW(rows.Next(), EAssertionFailed);
  rows.Prior();
  EXPECT_EQ(rows.Value(u"Name"_s).toString(), u"500 кВ"_s);
  rows.First();
  EXPECT_THROW(rows.Prior(), EAssertionFailed);
}

class ChartDataSetTest : public ::testing::Test {
 protected:
  TTableDataSet Source;
  // Field names and titles are paired by position, and Name labels the rows. Source is declared
  // first because Chart takes its address and members are initialised in the order of declaration.
  TOVLChartDataSet Chart{&Source, {u"Right"_s, u"Fail"_s}, {u"Правильные"_s, u"Отказы"_s}, u"Name"_s};

  QStringList Series() const {
    QStringList titles;
    for (int i = 0; i < Chart.GetSeriesCount(); ++i) titles << Chart.GetSeriesTitle(i);
    return titles;
  }
  QStringList Rows() const {
    QStringList labels;
    for (int i = 0; i < Chart.GetRowCount(); ++i) labels << Chart.GetRowLabel(i);
    return labels;
  }
};

TEST_F(ChartDataSetTest, SeriesAreColumnsOrSourceRowsAndSwappingTwiceGivesTheFirstViewBack) {
  Chart.SetSwapAxesFlag(false);
  const QStringList series = Series(), rows = Rows();
  EXPECT_EQ(series, (QStringList{u"Правильные"_s, u"Отказы"_s}));
  EXPECT_EQ(rows, (QStringList{u"110 кВ"_s, u"220 кВ"_s, u"500 кВ"_s}));
  // X fields count the series from 1: X1 reads Right, X2 reads Fail, so the second row gives 11
  // and 101.
  EXPECT_EQ(Walk(Chart, {u"Label"_s, u"X1"_s, u"X2"_s}),
            (QStringList{u"110 кВ|10|100"_s, u"220 кВ|11|101"_s, u"500 кВ|12|102"_s}));

  Chart.SetSwapAxesFlag(true);
  EXPECT_EQ(Series(), rows);
  EXPECT_EQ(Rows(), series);
  // Swapped, X1 to X3 stand for the source rows and each chart row for one column: Отказы reads
  // Fail of rows 0 and 2, giving 100 and 102.
  EXPECT_EQ(Walk(Chart, {u"Label"_s, u"X1"_s, u"X3"_s}),
            (QStringList{u"Правильные|10|12"_s, u"Отказы|100|102"_s}));

  // Switched off in the swapped view, where series 0 is 110 кВ and row 1 is Отказы. Changing the
  // flag turns everything on again, so neither choice reaches the other view.
  Chart.SetSeriesEnabled(0, false);
  Chart.SetRowEnabled(1, false);
  Chart.SetSwapAxesFlag(false);
  EXPECT_EQ(Series(), series);
  EXPECT_EQ(Rows(), rows);
  for (int i = 0; i < Chart.GetSeriesCount(); ++i) EXPECT_TRUE(Chart.GetSeriesEnabled(i));
  for (int i = 0; i < Chart.GetRowCount(); ++i) EXPECT_TRUE(Chart.GetRowEnabled(i));
}

TEST_F(ChartDataSetTest, DisabledRowsAreSkippedAndUnknownFieldsAreProgrammingErrors) {
  Chart.SetSwapAxesFlag(false);
  Chart.SetRowEnabled(0, false);
  Chart.SetRowEnabled(2, false);
  EXPECT_EQ(Walk(Chart, {u"Label"_s, u"X2"_s}), QStringList{u"220 кВ|101"_s});
  Chart.SetSwapAxesFlag(true);
  Chart.SetRowEnabled(0, false);
  EXPECT_EQ(Walk(Chart, {u"Label"_s}), QStringList{u"Отказы"_s});
  Chart.First();
  // Label is valid, and so is X with a series number from 1. First is called beforehand so that
  // the position is valid and the field name alone causes the error.
  for (const QString& field : {u"Y1"_s, u"X"_s, u"X0"_s}) EXPECT_THROW(Chart.Value(field), EAssertionFailed);
  EXPECT_THROW(Chart.Prior(), EAssertionFailed);
  EXPECT_THROW(TOVLChartDataSet(&Source, {u"Right"_s}, {}, u"Name"_s), EAssertionFailed);
}

// ---- note ----------------------------------------------------------------------------------------------

class NoteDataSetTest : public ::testing::Test {
 protected:
  void SetUp() override { TBaseClassifier::Register<TOVLStaffCategories>(); }
  void TearDown() override {
    Items.clear();
    TBaseClassifier::Unregister<TOVLStaffCategories>();
  }
  // Texts follow the book's count, so they start at "1 кВ" only in a newly registered book;
  // AWithBlank gives the second item a lone space. The items are made by the book, which has to
  // stay registered while the list is read.
  std::unique_ptr<TOVLReportItemList> Voltages(int ACount, bool AWithBlank = false) {
    auto* book = ClassifiersController()->Get<TOVLStaffCategories>();
    auto list = std::make_unique<TOVLReportItemList>();
    for (int i = 0; i < ACount; ++i) {
      auto* item = static_cast<TOVLStaffCategory*>(book->Add());
      item->SetID(book->GetItemCount());
      item->SetShortName(AWithBlank && i == 1 ? u" "_s : u"%1 кВ"_s.arg(book->GetItemCount()));
      list->AddItem(item);
    }
    return list;
  }
  QStringList Items;
  TNoteDataSet Note;
  TOVLBaseReportData Data;
};

TEST_F(NoteDataSetTest, ListParametersPrintNoneOneOrTheFirstHundredNonBlankTexts) {
  struct TCase {
    const char* Name;
    int Count;
    bool WithBlank;
    // Absent passes no list at all, while Count 0 passes an empty one; the note prints "-" for the
    // former and nothing after the colon for the latter.
    bool Absent;
    QString Expected;
  };
  const TCase cases[] = {
      {"absent", 0, false, true, u"Напряжение: -"_s},
      {"empty", 0, false, false, u"Напряжение: "_s},
      {"one", 1, false, false, u"Напряжение: 1 кВ"_s},
      {"blank skipped", 3, true, false, u"Напряжение: 1 кВ; 3 кВ"_s},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TBaseClassifier::Unregister<TOVLStaffCategories>();
    TBaseClassifier::Register<TOVLStaffCategories>();
    Data.SetVoltages(test.Absent ? nullptr : Voltages(test.Count, test.WithBlank));
    Note.Fill(&Data, {rspVoltage});
    EXPECT_EQ(Note.GetNote(), QStringList{test.Expected});
  }
  for (const int count : {100, 101}) {
    SCOPED_TRACE(count);
    TBaseClassifier::Unregister<TOVLStaffCategories>();
    TBaseClassifier::Register<TOVLStaffCategories>();
    Data.SetVoltages(Voltages(count));
    Note.Fill(&Data, {rspVoltage});
    const QString line = Note.GetNote().value(0);
    // Both end after the hundredth text.
    EXPECT_TRUE(line.endsWith(u"; 100 кВ ..."_s)) << line.right(30).toStdString();
    // A hundred texts need 99 separators. The closing " ..." is tied to reaching the hundredth
    // text, not to having more of them.
    EXPECT_EQ(line.count(u"; "_s), 99);
  }
}

TEST_F(NoteDataSetTest, LinesFollowTheKindsInOrderAndAnUnknownFieldIsAnError) {
  Data.SetStartDate(TDateTime::EncodeDate(2026, 1, 1));
  Data.SetEndDate(TDateTime::EncodeDate(2026, 12, 31));
  Data.SetCardViewType(cvSecondEquipmentCard);
  // Five kinds give four lines: the date kind makes two, an unset destination or manager makes
  // none, while an unset executor still prints "-".
  Note.Fill(&Data, {rspExecutorName, rspDate, rspDestinationName, rspCardView, rspManagerName});
  EXPECT_EQ(Note.GetNote(),
            (QStringList{u"Исполнитель: -"_s, u"Начальная дата: 01.01.2026"_s, u"Конечная дата: 31.12.2026"_s,
                         u"Вид представления: Устройства VOR"_s}));
  EXPECT_EQ(Walk(Note, {u"Note"_s}).size(), 4);
  Data.SetExecutorName(u"Иванов И. И."_s);
  Data.SetExecutorPhone(u"12-34"_s);
  Note.Fill(&Data, {rspExecutorName});
  EXPECT_EQ(Note.GetNote(), QStringList{u"Исполнитель: Иванов И. И. 12-34"_s});
  Note.First();
  try {
    Note.Value(u"Text"_s);
    ADD_FAILURE() << "no error";
  } catch (const ENoteDataSet& e) {
    EXPECT_EQ(e.Message(), u"Неизвестное поле: Text"_s);
  }
}

// ---- binding -------------------------------------------------------------------------------------------

class TBindingReport final : public TOVLReport {
 public:
  TBindingReport() { Create(); }
  TfrxUserDataSet* GetUserDataSet(const QString& AName) override {
    // Counts the requests per name, so a test can see that an unknown name is asked for just once.
    // The null returned for it leaves the band without a dataset.
    ++Lookups[AName];
    if (AName == u"Rows") return &Rows;
    if (AName == u"Chart") return &Chart;
    return nullptr;
  }
  QVariant GetVar(const QString& AName) override { return AName == u"NoData" ? NoData : QVariant(); }
  QHash<QString, int> Lookups;
  QString NoData;
  TTableDataSet Rows;
  TOVLChartDataSet Chart{&Rows, {u"Right"_s, u"Fail"_s}, {u"Правильные"_s, u"Отказы"_s}, u"Name"_s};
};

// Object names carry the binding: the band Rows and the view Rows_builtIn lead to the dataset
// Rows, the view Chart to the chart dataset, and Unknown to none. The two series in Chart are
// patterns for formatting, one for each kind; a test below relies on there being no horizontal
// one.
constexpr char KBindingTemplate[] = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport>
<TfrxReportPage Name="Page1">
<TfrxReportTitle Name="Title" Height="40" Top="0">
<TfrxMemoView Name="Empty" Left="0" Top="0" Width="200" Height="20" Text="Нет данных: [NODATA]"/>
</TfrxReportTitle>
<TfrxMasterData Name="Rows" Height="20" Top="40">
<TfrxMemoView Name="Cell" Left="0" Top="0" Width="200" Height="20" Text="[Rows.&#34;Name&#34;]"/>
</TfrxMasterData>
<TfrxMasterData Name="Unknown" Height="20" Top="80" RowCount="1">
<TfrxChartView Name="Rows_builtIn" Left="0" Top="0" Width="200" Height="100"/>
<TfrxChartView Name="Chart" Left="200" Top="0" Width="300" Height="200">
<TfrxChartSeries Name="BarTemplate" Kind="Bar"/>
<TfrxChartSeries Name="PieTemplate" Kind="Pie"/>
</TfrxChartView>
</TfrxMasterData>
</TfrxReportPage>
</TfrxReport>
)";

class BindingTest : public ::testing::Test {
 protected:
  // Options has to mirror Handler.Chart: the same titles and row labels in the same order, with
  // one flag for each. The second series is off so that a test can find it inactive in the chart.
  void SetUp() override {
    Report.LoadFromData(KBindingTemplate);
    Handler.Chart.SetSwapAxesFlag(false);
    Options.SeriesTitles = {u"Правильные"_s, u"Отказы"_s};
    Options.SeriesEnabled = {true, false};
    Options.RowLabels = {u"110 кВ"_s, u"220 кВ"_s, u"500 кВ"_s};
    Options.RowsEnabled = {true, true, true};
  }
  TfrxChartView* ChartView(const QString& AName) {
    return dynamic_cast<TfrxChartView*>(Report.FindObject(AName));
  }

  TfrxReport Report;
  TBindingReport Handler;
  TOVLChartOptions Options;
};

TEST_F(BindingTest, BandsAndChartsBindByNameAndEachDatasetIsListedOnce) {
  OVLBindReport(&Handler, &Report, &Handler.Chart, Options);
  EXPECT_EQ(dynamic_cast<TfrxBand*>(Report.FindObject(u"Rows"_s))->DataSet(), &Handler.Rows);
  EXPECT_EQ(dynamic_cast<TfrxBand*>(Report.FindObject(u"Unknown"_s))->DataSet(), nullptr);
  // "_builtIn" binds the dataset under its own name; a plain chart name under "<name>_DataSet".
  EXPECT_EQ(ChartView(u"Rows_builtIn"_s)->DataSet(), &Handler.Rows);
  EXPECT_EQ(ChartView(u"Chart"_s)->DataSet(), &Handler.Chart);
  EXPECT_EQ(Handler.Rows.UserName(), u"Rows"_s);
  EXPECT_EQ(Handler.Chart.UserName(), u"Chart_DataSet"_s);
  // Rows serves both a band and a chart view, yet the report lists it once.
  ASSERT_EQ(Report.DataSets().size(), 2u);
  EXPECT_EQ(Report.FindDataSet(u"Rows"_s), &Handler.Rows);
  EXPECT_EQ(Report.FindDataSet(u"Chart_DataSet"_s), &Handler.Chart);
  EXPECT_EQ(Report.FindObject(u"Rows"_s)->Name(), u"Rows"_s);
  EXPECT_EQ(Handler.Lookups.value(u"Unknown"_s), 1);
}

TEST_F(BindingTest, NoDataMemosShowOnlyForABlankFreeNoDataValue) {
  // Null, blanks only and real text. The report is not loaded again between passes, so the memo
  // hidden by the first two has to be made visible by the third.
  for (const QString& value : {QString(), u"  "_s, u"Нет карточек"_s}) {
    Handler.NoData = value;
    OVLBindReport(&Handler, &Report, nullptr, Options);
    EXPECT_EQ(Report.FindObject(u"Empty"_s)->Visible(), !value.trimmed().isEmpty()) << value.toStdString();
  }
}

TEST_F(BindingTest, ChartViewGetsOneSeriesPerDatasetSeriesFormattedLikeTheChosenTemplate) {
  Options.Stacked = true;
  Options.ShowMarks = true;
  Options.ShowLegend = false;
  OVLBindReport(&Handler, &Report, &Handler.Chart, Options);
  TfrxChartView* chart = ChartView(u"Chart"_s);
  const std::vector<TfrxChartSeries*> series = chart->Series();
  ASSERT_EQ(series.size(), 2u);
  EXPECT_EQ(series[0]->Title(), u"Правильные"_s);
  EXPECT_TRUE(series[0]->Active());
  EXPECT_FALSE(series[1]->Active());
  for (TfrxChartSeries* one : series) {
    // ChartType was left at its default, which picks the bar pattern; stacking and marks come from
    // the options.
    EXPECT_EQ(one->Kind(), TfrxChartSeries::TKind::Bar);
    EXPECT_TRUE(one->Stacked());
    EXPECT_TRUE(one->MarksVisible());
  }
  const std::vector<TfrxSeriesItem*> data = chart->SeriesData();
  // The inactive second series has its data entry too. The sources name the dataset by its user
  // name, with Label for X and the numbered field for Y.
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[1]->XSource(), u"Chart_DataSet.\"Label\""_s);
  EXPECT_EQ(data[1]->YSource(), u"Chart_DataSet.\"X2\""_s);
  EXPECT_TRUE(chart->AxisVisible());
  EXPECT_FALSE(chart->ShowLegend());

  // Binding has changed the series of the loaded chart, so the template is loaded afresh before
  // each further bind.
  Report.LoadFromData(KBindingTemplate);
  Options.ChartType = TOVLChartType::Pie;
  OVLBindReport(&Handler, &Report, &Handler.Chart, Options);
  EXPECT_EQ(ChartView(u"Chart"_s)->Series()[0]->Kind(), TfrxChartSeries::TKind::Pie);
  // Options.Stacked is still true but is not applied to a pie, which shows no axes either.
  EXPECT_FALSE(ChartView(u"Chart"_s)->Series()[0]->Stacked());
  EXPECT_FALSE(ChartView(u"Chart"_s)->AxisVisible());

  // No template series for the type, or lists that do not match the data: programming errors.
  Report.LoadFromData(KBindingTemplate);
  Options.ChartType = TOVLChartType::HorizontalBar;
  EXPECT_THROW(OVLBindReport(&Handler, &Report, &Handler.Chart, Options), EAssertionFailed);
  Report.LoadFromData(KBindingTemplate);
  Options.ChartType = TOVLChartType::Bar;
  // Both lists are shortened, so they still agree with each other and the mismatch is with the
  // dataset's three rows.
  Options.RowLabels.removeLast();
  Options.RowsEnabled.removeLast();
  EXPECT_THROW(OVLBindReport(&Handler, &Report, &Handler.Chart, Options), EAssertionFailed);
}

}  // namespace
