// The device-type group table of OVLGroupTable.ini and the control-actions reports over it: actuations and
// volumes per group and unified power system, the summary of the standard groups, the volume shares and
// the actuations per power system for the chart by power system.

#include "reports/ReportsFixture.h"

#include "Reports/Common/OVLSEGroupTableU.h"
#include "Reports/StatReports/OVLStatReportsRegistrationU.h"
#include "Reports/StatReports/OVLUVTableReportU.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Flattens a table to one string so that a single comparison covers group order, section names,
// type names and device names at once. A group with section A2, type ОН and names ИУ ОН and УОН
// becomes "A2:ОН=ИУ ОН|УОН". Groups are joined by blanks in table order, and an empty table gives
// an empty string.
QString Describe(const TOVLSEGroupTable& ATable) {
  QStringList groups;
  for (int i = 0; i < ATable.GetCount(); ++i) {
    const TOVLDeviceTypeGroup& group = ATable.GetDeviceTypeGroup(i);
    groups << group.GetIdent() + u':' + group.GetTypeName() + u'=' + group.GetOVLNames().join(u'|');
  }
  return groups.join(u' ');
}

// Replaces the whole group table file, so nothing of an earlier text survives between cases.
// ASSERT_TRUE needs a function returning void, and on failure it leaves only this function: the
// calling test runs on after the failure is recorded.
void Write(const QString& AText) {
  QFile file(OVLGroupTableFileName());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(AText.toUtf8());
}

class GroupTableTest : public ReportsFixture {
 protected:
  // A file that cannot be opened reads as an empty string, so the checks on its text then fail
  // with a message instead of stopping the test.
  QString FileText() {
    QFile file(OVLGroupTableFileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
};

TEST_F(GroupTableTest, WithoutTheFileTheDefaultsAreWrittenAndReadBack) {
  // This first call runs before the test has written any file; the text checked next is what the
  // call itself left on disk.
  const TOVLSEGroupTable first = OVLReadGroupTable(TOVLSEGroupTable::Defaults());
  EXPECT_TRUE(FileText().contains(u"GroupSections=A1,A2,A3,A4"_s)) << FileText().toStdString();
  EXPECT_TRUE(FileText().contains(u"Values=ИУОН,ИУ ОН,ЦУОН,САОН,УОН"_s)) << FileText().toStdString();
  // The second reader finds the file: its own defaults (without АЗГ) do not apply.
  const TOVLSEGroupTable second = OVLReadGroupTable(TOVLSEGroupTable::Defaults(false));
  EXPECT_EQ(Describe(second), Describe(first));
  // Index 2 is the third group. Defaults(false) leaves АЗГ out, so finding the name here proves
  // that the table came from the file.
  EXPECT_EQ(second.GetDeviceTypeGroup(2).GetOVLNames().last(), u"АЗГ"_s);
}

TEST_F(GroupTableTest, TheFileDecidesOrderNamesAndGroups) {
  struct TCase {
    const char* Text;
    const char* Table;
  };
  // The first text defines A1 before A2 but lists "A2,A1", and the table follows the list, not the
  // order of the sections. In the last text the list stands under [Other]; the result is an empty
  // table, so the defaults do not step in once a file exists.
  const TCase cases[] = {
      {"[DefineGroups]\nGroupSections=A2,A1\n[A1]\nIdent=АЧР\nValues=АЧР\n[A2]\nIdent=ОН\nValues=ИУ ОН,УОН\n",
       "A2:ОН=ИУ ОН|УОН A1:АЧР=АЧР"},
      // Blanks separate entries too, quotes keep them; a section without Ident names itself; a missing
      // section is skipped.
      {"[DefineGroups]\nGroupSections= B1 \"B 2\", B3\n[B1]\nValues=X\n[B 2]\nIdent=Y\nValues=Y1,Y 2\n",
       "B1:B1=X B 2:Y=Y1|Y 2"},
      {"[Other]\nGroupSections=A1\n[A1]\nIdent=АЧР\n", ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Write(QString::fromUtf8(c.Text));
    // Describe gives a std::string on the left, so the expected const char* is compared by
    // content, not by pointer.
    EXPECT_EQ(Describe(OVLReadGroupTable(TOVLSEGroupTable::Defaults())).toStdString(), c.Table);
  }
}

TEST_F(GroupTableTest, NamesMatchExactlyAndTheFirstGroupWins) {
  // "ИУ ОН" stands in both groups and resolves to index 0, the one added first, while "УОН" is
  // found only in the second. Leaving out the blank or changing the case gives -1, the result for
  // no match.
  TOVLSEGroupTable table;
  table.Add({u"A1"_s, u"ОН"_s, {u"ИУ ОН"_s}});
  table.Add({u"A2"_s, u"ОН2"_s, {u"ИУ ОН"_s, u"УОН"_s}});
  EXPECT_EQ(table.FindGroup(u"ИУ ОН"_s), 0);
  EXPECT_EQ(table.FindGroup(u"УОН"_s), 1);
  EXPECT_EQ(table.FindGroup(u"ИУОН"_s), -1);
  EXPECT_EQ(table.FindGroup(u"иу он"_s), -1);
  // Each group yields two adjacent names, _R and then _W, in group order. The chart by power
  // system uses these names as its columns, so two groups give four.
  EXPECT_EQ(table.GetGroupNames(), QStringList({u"ОН_R"_s, u"ОН_W"_s, u"ОН2_R"_s, u"ОН2_W"_s}));
  EXPECT_EQ(table.GetGroupDescriptions().first(), u"ОН правильно"_s);
  EXPECT_EQ(table.GetGroupValueIdents(), QStringList({u"Value0"_s, u"Value1"_s}));
}

class ControlActionsReportTest : public ReportsFixture {
 protected:
  // The report types must be registered before GetItem can look up Handler. The parameters go in
  // last and hold for each test of this fixture unless the test sets others.
  void SetUp() override {
    ReportsFixture::SetUp();
    // ПС-1 lies in "ОЭС Урала" through two enterprises below it.
    Ural = OVLNamedItem<TOVLTESNEnterprise>(FSystems.AddRootItem(), u"ОЭС Урала"_s, NextID());
    auto* region = OVLNamedItem<TOVLTESNEnterprise>(Ural->AddChild(), u"Регион"_s, NextID());
    District = OVLNamedItem<TOVLTESNEnterprise>(region->AddChild(), u"Район"_s, NextID());
    First->SetTESNEnterprise(District);
    OVLRegisterStatReports();
    Handler = OVLReportController()->GetItem<TOVLUVTableReport>();
    Params(Handler);
  }
  // Undoes SetUp in reverse: the reports are unregistered while the base fixture's objects still
  // exist, and the base is torn down last.
  void TearDown() override {
    OVLUnregisterStatReports();
    ReportsFixture::TearDown();
  }
  // Limits a handler to the year 2026 and the single object First. It takes the handler as an
  // argument because some tests fill one other than Handler. An actuation of 1 May 2026 falls
  // inside the period; 1 May 2025 and 1 January 2027 fall outside.
  void Params(TOVLReport* AHandler) {
    TOVLBaseReportData* data = AHandler->GetReportData();
    data->SetStartDate(Day(2026, 1, 1));
    data->SetEndDate(Day(2026, 12, 31));
    data->SetEnergyObjectGroupItems(List({First}));
  }
  // Adds one function card dated 1 May 2026 with the given estimation, count and volume. The card
  // is returned so that a caller can still change its event, for example move it out of the period
  // or set the need of correction.
  TOVLFunctionCard* Actuation(const QString& AStandard, const QString& AnEstimation, int ACount,
                              double AVolume) {
    // value() gives null for a standard not used yet. The name record is then created once and
    // kept in the map, so repeated calls with "АЧР" share one name while each call still gets its
    // own function on DeviceA.
    auto* name = FunctionName.value(AStandard);
    if (!name) {
      name = OVLNamedItem<TOVLSecondEquipmentName>(FStandards.Add(), AStandard, NextID());
      FunctionName[AStandard] = name;
    }
    TOVLSecondEquipment* function = NewFunction(DeviceA);
    function->SetSecondEquipmentName(name);
    TOVLFunctionCard* card = FunctionCardOf(Event(Day(2026, 5, 1)), function, AnEstimation);
    card->SetActuationCount(ACount);
    card->SetControlActionCapacity(AVolume);
    return card;
  }
  // Walks a dataset from its first row to the end and joins the chosen fields with blanks, for
  // example "ОЭС Урала 2 30 0 0". It moves the dataset's own cursor and leaves it at the end, so a
  // caller must not be in the middle of walking the same dataset.
  static QStringList Rows(TfrxUserDataSet* ADataSet, const QStringList& AFields) {
    QStringList rows;
    for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
      QStringList values;
      for (const QString& field : AFields) values << ADataSet->Value(field).toString();
      rows << values.join(u' ');
    }
    return rows;
  }

  TOVLTESNEnterprise* Ural = nullptr;
  TOVLTESNEnterprise* District = nullptr;
  TOVLUVTableReport* Handler = nullptr;
};

TEST_F(ControlActionsReportTest, RightAndWrongActuationsReachTheirTablesAndEveryGroupCharts) {
  Actuation(u"АЧР"_s, u"П"_s, 2, 30);
  Actuation(u"ИУОН"_s, u"НО"_s, 1, 10);
  TfrxUserDataSet* master = Handler->GetUserDataSet(u"MasterData"_s);
  TfrxUserDataSet* sub = Handler->GetUserDataSet(u"SubMasterData"_s);
  QStringList groups;
  // The detail dataset is read anew inside the loop because its rows depend on the master's
  // current group. Reading it after the loop would not give the rows group by group. A group
  // without rows leaves just its name and a colon.
  for (master->First(); !master->Eof(); master->Next())
    groups << master->Value(u"GroupName"_s).toString() + u": "_s +
                  Rows(sub, {u"PowerSystem"_s, u"RightCount"_s, u"RightUV"_s, u"WrongRefuseCount"_s,
                             u"WrongRefuseUV"_s})
                      .join(u"; "_s);
  // "ИУОН" is counted under ОН, the group whose list holds that name. Its estimation НО puts 1
  // actuation and volume 10 into the refusal columns, and the right columns stay 0.
  EXPECT_EQ(groups.join(u'\n').toStdString(), "АЧР: ОЭС Урала 2 30 0 0\nОН: ОЭС Урала 0 0 1 10\nАЗГ: \nОГ: ");
  // The summary has one row per power system and a pair of columns per group: the 2 right
  // actuations of АЧР are in A1Right and the wrong one of ОН is in A2Wrong.
  EXPECT_EQ(Rows(Handler->GetUserDataSet(u"ASummaryDS"_s),
                 {u"PowerSystem"_s, u"A1Right"_s, u"A1Wrong"_s, u"A2Right"_s, u"A2Wrong"_s, u"A3Right"_s})
                .join(u'\n')
                .toStdString(),
            "ОЭС Урала 2 0 0 1 0");
  // This compares pointers: both names serve one dataset object, so walking it under one name also
  // moves it under the other.
  EXPECT_EQ(Handler->GetUserDataSet(u"BSummaryDS"_s), Handler->GetUserDataSet(u"ASummaryDS"_s));
  // Shares are taken of right and wrong volumes together: 30 + 10 = 40, so 30 gives 75% and 10
  // gives 25%. Groups without volume keep their rows, with the percentage padded to two places.
  EXPECT_EQ(Rows(Handler->GetChartTable(), {u"Ident"_s, u"Value"_s}).join(u'\n').toStdString(),
            "АЧР (МВт) 75% 30\nОН (МВт) 25% 10\nАЗГ (МВт)  0% 0\nОГ (МВт)  0% 0");
  // Seven power systems; every group has both columns, a wrong-only group too.
  EXPECT_EQ(Rows(Handler->GetPSTable(), {u"Ident"_s, u"АЧР_R"_s, u"АЧР_W"_s, u"ОН_R"_s, u"ОН_W"_s})
                .join(u'\n')
                .toStdString(),
            "ОЭС Востока 0 0 0 0\nОЭС Сибири 0 0 0 0\nОЭС Урала 2 0 0 1\nОЭС Средней Волги 0 0 0 0\n"
            "ОЭС Юга 0 0 0 0\nОЭС Центра 0 0 0 0\nОЭС Северо-Запада 0 0 0 0");
}

TEST_F(ControlActionsReportTest, CardsOutsideTheFiguresAddNothing) {
  struct TCase {
    const char* Name;
    std::function<void()> Arrange;
    const char* Groups;  // the rows of each group: power system, right count, false count
    const char* Chart;
  };
  // A row and a figure are separate things here: the Д card has 3 actuations and volume 5, yet it
  // leaves a row with zero counts and no chart volume. When the total volume is 0 the percentages
  // are 0 too. In the last case volume 4 is the whole total, hence 100.
  const TCase cases[] = {
      {"a Д card makes a row of zeros", [this] { Actuation(u"АЧР"_s, u"Д"_s, 3, 5); },
       "АЧР: ОЭС Урала 0 0|ОН: |АЗГ: |ОГ: ", "АЧР 0 0|ОН 0 0|АЗГ 0 0|ОГ 0 0"},
      {"a function of no group", [this] { Actuation(u"ДЗ"_s, u"П"_s, 1, 5); },
       "АЧР: |ОН: |АЗГ: |ОГ: ", "АЧР 0 0|ОН 0 0|АЗГ 0 0|ОГ 0 0"},
      {"outside the period",
       [this] { Actuation(u"АЧР"_s, u"П"_s, 1, 5)->GetEventCard()->SetTimestamp(Day(2025, 5, 1)); },
       "АЧР: |ОН: |АЗГ: |ОГ: ", "АЧР 0 0|ОН 0 0|АЗГ 0 0|ОГ 0 0"},
      {"an object in no power system", [this] { First->SetTESNEnterprise(System); },
       "АЧР: |ОН: |АЗГ: |ОГ: ", "АЧР 0 0|ОН 0 0|АЗГ 0 0|ОГ 0 0"},
      {"a false actuation with a need of correction counts",
       [this] { Actuation(u"АЧР"_s, u"НЛ"_s, 1, 4)->GetEventCard()->SetNeedCorrect(true); },
       "АЧР: ОЭС Урала 0 1|ОН: |АЗГ: |ОГ: ", "АЧР 100 4|ОН 0 0|АЗГ 0 0|ОГ 0 0"}};
  // The cases share one fixture and one card book, so each pass has to undo its effect at the end.
  // A new case that changes anything else must be undone there as well.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Arrange();
    Actuation(u"АЧР"_s, u"П"_s, 1, 0)->GetEventCard()->SetTimestamp(Day(2027, 1, 1));  // never counted
    QStringList groups;
    TfrxUserDataSet* master = Handler->GetUserDataSet(u"MasterData"_s);
    for (master->First(); !master->Eof(); master->Next())
      groups << master->Value(u"GroupName"_s).toString() + u": "_s +
                    Rows(Handler->GetUserDataSet(u"SubMasterData"_s),
                         {u"PowerSystem"_s, u"RightCount"_s, u"WrongFalseCount"_s})
                        .join(u"; "_s);
    EXPECT_EQ(groups.join(u'|').toStdString(), c.Groups);
    QStringList chart;
    for (const TChartItem& item : Handler->GetFigures().GetChart())
      chart << item.FGroupName + u' ' + QString::number(item.FPercent) + u' ' +
                   QString::number(item.FSumUValue);
    EXPECT_EQ(chart.join(u'|').toStdString(), c.Chart);
    // The cards stay in the book, but without an estimation they add no row and no figure.
    // Otherwise the Д card of the first case would still give АЧР a row in the second.
    for (int i = 0; i < FunctionCardBook->GetItemCount(); ++i)
      static_cast<TOVLFunctionCard*>(FunctionCardBook->GetItem(i))->SetEstimation(nullptr);
    // Puts back the enterprise that the fourth case replaced; without it the last case would find
    // no "ОЭС Урала" row.
    First->SetTESNEnterprise(District);
  }
}

TEST_F(ControlActionsReportTest, AWrongActuationOfAnotherGroupChartsButStaysOutOfTheSummary) {
  // The file is written before the local handler is created, so its Create and BuildData both run
  // with the two-group table in place. Handler was already fetched in SetUp, before this text
  // existed.
  Write(
      u"[DefineGroups]\nGroupSections=A1,A5\n[A1]\nIdent=АЧР\nValues=АЧР\n[A5]\nIdent=САОН\nValues=САОН\n"_s);
  TOVLUVTableReport own;
  own.Create();
  Params(&own);
  Actuation(u"САОН"_s, u"НИ"_s, 2, 8);
  own.BuildData();
  // The only card belongs to section A5, and it opens no summary row. In the chart its volume 8 is
  // the whole total, hence 100%.
  EXPECT_TRUE(own.GetFigures().GetSummary().isEmpty());
  EXPECT_EQ(own.GetFigures().GetChart().first().Ident(), u"САОН (МВт) 100%"_s);
  // Index 2 is "ОЭС Урала" in the fixed order of the seven power systems. The value is the
  // actuation count 2, not the volume 8.
  EXPECT_EQ(own.GetFigures().FindGroup(u"САОН_W"_s)->FPSValues[2], 2);
}

TEST_F(ControlActionsReportTest, DatasetsReadForwardOnlyAndServeTheirNames) {
  TfrxUserDataSet* master = Handler->GetUserDataSet(u"MasterData"_s);
  master->First();
  // Misuse is reported by an exception: stepping back, an unknown dataset name and an unknown
  // field each throw. GetVar differs, since "NoData" comes back as an invalid QVariant.
  EXPECT_THROW(master->Prior(), EAssertionFailed);
  EXPECT_THROW(Handler->GetUserDataSet(u"Chart"_s), EAssertionFailed);
  EXPECT_THROW(master->Value(u"A"_s), EAssertionFailed);
  EXPECT_FALSE(Handler->GetVar(u"NoData"_s).isValid());
  EXPECT_EQ(Handler->GetVar(u"Date1"_s).toString(), u"01.01.2026"_s);
}

TEST_F(ControlActionsReportTest, TheChartByPowerSystemHasARightAndAWrongSeriesPerGroup) {
  auto* chart = OVLChartReportController()->GetItem<TOVLUVPSChartReport>();
  // The parameters go to the table report by power system, not to the chart. The chart's values
  // and its Date2 below show that it takes its period and data from there.
  Params(OVLReportController()->GetItem<TOVLUVPSTableReport>());
  Actuation(u"АЧР"_s, u"П"_s, 2, 30);
  auto* series = static_cast<TOVLChartDataSet*>(chart->GetUserDataSetByIndex(0));
  // The flag is cleared before anything is counted. In this layout the series are the groups, 4 ×
  // 2 = 8, and the rows are the 7 power systems.
  series->SetSwapAxesFlag(false);
  ASSERT_EQ(series->GetSeriesCount(), 8);
  EXPECT_EQ(series->GetSeriesTitle(0), u"АЧР правильно"_s);
  EXPECT_EQ(series->GetSeriesTitle(7), u"ОГ неправильно"_s);
  ASSERT_EQ(series->GetRowCount(), 7);
  EXPECT_EQ(series->GetRowLabel(2), u"ОЭС Урала"_s);
  QStringList values;
  // Field names count from one while series titles count from zero: X1 is series 0, АЧР right, and
  // X2 is series 1, АЧР wrong. The pair "2/0" comes third, matching row label 2.
  for (series->First(); !series->Eof(); series->Next())
    values << series->Value(u"X1"_s).toString() + u'/' + series->Value(u"X2"_s).toString();
  EXPECT_EQ(values.join(u' ').toStdString(), "0/0 0/0 2/0 0/0 0/0 0/0 0/0");
  auto* volumes = static_cast<TOVLChartDataSet*>(
      OVLChartReportController()->GetItem<TOVLUVChartReport>()->GetUserDataSetByIndex(0));
  volumes->SetSwapAxesFlag(false);
  EXPECT_EQ(volumes->GetRowLabel(0), u"АЧР (МВт) 100%"_s);
  EXPECT_EQ(chart->GetVar(u"Date2"_s).toString(), u"31.12.2026"_s);
}

}  // namespace
