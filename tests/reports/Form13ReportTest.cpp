// Form 13: which devices take part and in which column, their readiness coefficients and means, the
// idle-period table, the log line of a multi-functional device left out, and the handler's cross view,
// datasets and variables.

#include "reports/FormReportsFixture.h"

#include "Common/FileLoggerU.h"
#include "Common/OVLExceptionsU.h"
#include "Reports/FormReports/OVLForm13ReportU.h"
#include "Reports/FormReports/OVLFormReportsRegistrationU.h"
#include "Reports/OVLReportTemplatesU.h"
#include "platform/report/OVLReport.h"
#include "platform/report/OVLReportExport.h"
#include "platform/report/OVLReportPainter.h"
#include "reports/ReportRendering.h"

#include <QRegularExpression>
#include <QStandardPaths>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks Form 13 from the choice of devices up to the printed form. Tests put devices with named
// functions on two energy objects, mark idle periods and call Build(), which copies the period
// from the fixture's Data, passes the chosen registration groups and builds the report data; rows
// and columns are then compared as text. The period is 1 to 4 January 2026, with the last day
// counted in full, so a coefficient is worked out over 96 hours. Devices and idle periods must
// exist before Build(), and a change made afterwards needs another Build().
class Form13ReportTest : public FormReportsFixture {
 protected:
  void SetUp() override {
    FormReportsFixture::SetUp();
    Data.SetStartDate(Day(2026, 1, 1, 0));
    Data.SetEndDate(Day(2026, 1, 4, 0));
  }

  // A standard function of that short name in the registration group.
  TOVLSecondEquipmentName* NameOf(const QString& AShortName, const QString& ARegGroup) {
    const QString key = AShortName;
    if (TOVLSecondEquipmentName* found = FNames.value(key)) return found;
    auto* name = OVLNamedItem<TOVLSecondEquipmentName>(FStandards.Add(), AShortName, NextID());
    name->SetRegistrationGroup(StandardOf(ARegGroup)->GetRegistrationGroup());
    FNames.insert(key, name);
    return name;
  }
  // A device on the object with one function per (standard function name, registration group).
  TOVLSecondEquipmentPanel* Device(const QString& AName, TOVLEnergyObject* AnObject,
                                   std::initializer_list<std::pair<const char*, const char*>> AFunctions) {
    TOVLSecondEquipmentPanel* device = DeviceOn(AName, AnObject);
    // Functions are created and remembered in the order given. That order matters to the form, and
    // it lets a test find the function a log line should name by its index.
    for (const auto& [name, group] : AFunctions)
      FunctionsOf[device] << OVLNewFunction(
          *Functions, device, NameOf(QString::fromUtf8(name), QString::fromUtf8(group)), {Bus}, NextID());
    return device;
  }
  std::unique_ptr<TOVLReportItemList> Groups(const QStringList& ACodes) {
    auto list = std::make_unique<TOVLReportItemList>();
    for (const QString& code : ACodes) list->AddItem(StandardOf(code)->GetRegistrationGroup());
    return list;
  }
  // The fixture's period and chosen items on AData, the registration groups chosen, then built.
  void Build(TOVLForm13ReportData& AData, const QStringList& AGroups,
             TOVLTreeSelectionMode AMode = tsmAllBranch) {
    BuildView();
    AData.SetStartDate(Data.GetStartDate());
    AData.SetEndDate(Data.GetEndDate());
    AData.SetEnergyObjectGroupType(Data.GetEnergyObjectGroupType());
    AData.SetHierarchyView(&View);
    AData.SetEnergyObjectGroupItems(List({First, Second}));
    AData.SetTreeSelectionMode(AMode);
    AData.SetRegistrationGroups(Groups(AGroups));
    AData.Build();
  }
  // One text per row, "number|name" and then key=value for each active column. Names are trimmed
  // because the form indents them by level.
  static QStringList Lines(const TOVLForm13ReportData& AData) {
    QStringList lines;
    for (int i = 0; i < AData.GetRowCount(); ++i) {
      QStringList values{AData.GetValue(i, u"NumberRow"_s).toString() + u"|"_s +
                         AData.GetValue(i, u"IdentRow"_s).toString().trimmed()};
      for (const QString& key : AData.GetColumnKeys())
        values << key + u"="_s + AData.GetValue(i, key).toString();
      lines << values.join(u' ');
    }
    return lines;
  }
  // The column the device's row has a value in; "" without a row.
  static QString ColumnOf(const TOVLForm13ReportData& AData, const TOVLSecondEquipmentPanel* ADevice) {
    // Finds the device by its display text and returns the first column that is not "-". A row
    // with nothing but "-" gives "?", so it is not mistaken for a device without a row.
    for (int i = 0; i < AData.GetRowCount(); ++i) {
      if (AData.GetValue(i, u"IdentRow"_s).toString().trimmed() != OVLGetDisplayText(ADevice)) continue;
      for (const QString& key : AData.GetColumnKeys())
        if (AData.GetValue(i, key).toString() != u"-") return key;
      return u"?"_s;
    }
    return {};
  }

  QHash<const TOVLSecondEquipmentPanel*, QList<TOVLSecondEquipment*>> FunctionsOf;

 private:
  QHash<QString, TOVLSecondEquipmentName*> FNames;
};

TEST_F(Form13ReportTest, TheActiveColumnsComeFromTheChosenRegistrationGroups) {
  struct TCase {
    QStringList Groups;
    QStringList Columns;
  };
  // The column order is fixed and does not follow the order of choice: СМПР, РАС, РА still puts
  // the three regulator columns first. One recorder group is enough to add the multi-functional
  // column МФУ; РЗ or an empty choice gives no column and the explaining text.
  const TCase cases[] = {
      {{u"РА"_s}, {u"АРЧМ"_s, u"АРН"_s, u"АРВ"_s}},
      {{u"ОМП"_s}, {u"ОМП"_s, u"МФУ"_s}},
      {{u"СМПР"_s, u"РАС"_s, u"РА"_s}, {u"АРЧМ"_s, u"АРН"_s, u"АРВ"_s, u"РАС"_s, u"СМПР"_s, u"МФУ"_s}},
      {{u"РЗ"_s}, {}},
      {{}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Groups.join(u',').toStdString());
    TOVLForm13ReportData data;
    Build(data, c.Groups);
    EXPECT_EQ(data.GetColumnKeys(), c.Columns);
    EXPECT_EQ(data.GetHasAnyRegGroup(), !c.Columns.isEmpty());
    EXPECT_EQ(data.GetNoDataText(),
              c.Columns.isEmpty() ? u"Не задана ни одна из подходящих групп учета"_s : QString());
    if (c.Columns.contains(u"МФУ"_s)) {
      // The title contains its own padding and line break, which the printed head relies on, so
      // both are compared exactly.
      EXPECT_EQ(data.GetColumnTitle(u"МФУ"_s), u"    МФУ   \r\n   РАСП*  "_s);
    }
    EXPECT_TRUE(data.GetColumnTitle(u"АРЧМ"_s).isNull() == !c.Columns.contains(u"АРЧМ"_s));
  }
}

// Each device's functions in book order decide its column; the devices that do not fit one are left out,
// a multi-functional one with a line in OVLClient.log.
TEST_F(Form13ReportTest, ADeviceTakesTheColumnOfItsFunctionsOrIsLeftOut) {
  QTemporaryDir folder;
  const QString logPath = folder.filePath(u"OVLClient.log"_s);
  // The logger is global. The old one is kept and put back right after the build, before the first
  // ASSERT, which could leave the test early.
  const auto previous = OVLSetFileLogger(std::make_shared<TFileLogger>(logPath));
  struct TCase {
    TOVLSecondEquipmentPanel* Device;
    QString Column;  // "": no row
  };
  // Regulator functions allow one regulator column per device, so a second regulator or another
  // name excludes it. Equal recorder functions stay in their own column, and two different ones
  // make it МФУ. Position matters for the log: ОМП followed by АРВ is left out silently, while
  // РАС, ОМП, АРВ is already multi-functional when АРВ is met and gets a line.
  const TCase cases[] = {
      {Device(u"Рег"_s, First, {{"АРВ", "РА"}}), u"АРВ"_s},
      {Device(u"Два рег"_s, First, {{"АРВ", "РА"}, {"АРН", "РА"}}), {}},
      {Device(u"Рег и ОМП"_s, First, {{"ОМП", "ОМП"}, {"АРВ", "РА"}}), {}},
      {Device(u"Рег. событий"_s, First, {{"РАС", "РАС"}, {"РАС", "РАС"}}), u"РАС"_s},
      {Device(u"Совм"_s, First, {{"РАС", "РАС"}, {"ОМП", "ОМП"}}), u"МФУ"_s},
      {Device(u"Совм и рег"_s, First, {{"РАС", "РАС"}, {"ОМП", "ОМП"}, {"АРВ", "РА"}}), {}},
      {Device(u"Два МФУ"_s, Second, {{"МФУ-1", "РАС"}, {"МФУ-2", "РАС"}}), {}},
      {Device(u"Рег и прочее"_s, Second, {{"АРВ", "РА"}, {"Контроль", "РА"}}), {}},
      {Device(u"Прочее и рег"_s, Second, {{"Контроль", "РА"}, {"АРВ", "РА"}}), {}},
      // СМПР is not chosen: nothing of the device is suitable.
      {Device(u"Векторы"_s, Second, {{"СМПР", "СМПР"}}), {}},
      // An unsuitable device writes no line even when its functions do not fit.
      {Device(u"Не то МФУ"_s, Second, {{"МФУ в РЗ", "РЗ"}, {"АРВ в РЗ", "РЗ"}}), {}},
  };
  TOVLForm13ReportData data;
  Build(data, {u"РА"_s, u"РАС"_s, u"ОМП"_s});
  OVLSetFileLogger(previous);
  for (const TCase& c : cases)
    EXPECT_EQ(ColumnOf(data, c.Device), c.Column) << OVLGetDisplayText(c.Device).toStdString();

  QFile file(logPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Lines end in CR LF. Skipping empty parts drops the piece after the last line end, which would
  // otherwise count as a line.
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
  // Eight of the eleven devices have no row, but only two of them were multi-functional when a
  // function did not fit.
  ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
  // Builds the end of the expected message; the start of the line is not compared. The arg()
  // overload with several values replaces all the places at once, so a percent sign in a name
  // would not be taken for one.
  const auto line = [this](const TCase& ACase, int AFunction, const QString& AColumn) {
    const TOVLSecondEquipment* function = FunctionsOf.value(ACase.Device).value(AFunction);
    return u" - [TOVLForm13ReportData]: МФУ устройство \"%1\" попала функция \"%2\" со стандартным "
           u"наименованием не подходящим под МФУ: \"%3\". Устройство будет исключено из отчета."_s.arg(
               OVLGetDisplayText(ACase.Device), function->GetShortName(), AColumn);
  };
  // Case 5 fails at its third function, index 2, a regulator after two recorders. Case 6 fails at
  // its second, index 1, a further МФУ name.
  EXPECT_TRUE(lines[0].endsWith(line(cases[5], 2, u"АРВ"_s))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith(line(cases[6], 1, u"МФУ"_s))) << lines[1].toStdString();

  // With РА alone the recorders and their combinations are out of the form.
  TOVLForm13ReportData regime;
  Build(regime, {u"РА"_s});
  EXPECT_EQ(ColumnOf(regime, cases[0].Device), u"АРВ"_s);
  // РАС and ОМП are not chosen now, so the combined device has nothing suitable and no row. The
  // device with two regulators stays out in either choice.
  EXPECT_EQ(ColumnOf(regime, cases[4].Device), QString());
  EXPECT_EQ(ColumnOf(regime, cases[1].Device), QString());
}

// 1 to 4 January: 96 hours.
TEST_F(Form13ReportTest, TheReadinessIsTheShareOfTheHoursNotIdleAndGroupsShowTheMeans) {
  TOVLSecondEquipmentPanel* half = Device(u"Половина"_s, First, {{"АРВ", "РА"}});
  // Two of the four days: 1 - 48 / 96 = 0,50000.
  Idle(half, Day(2026, 1, 2, 0), Day(2026, 1, 4, 0));
  TOVLSecondEquipmentPanel* always = Device(u"Всегда"_s, First, {{"АРВ", "РА"}});
  TOVLSecondEquipmentPanel* quarter = Device(u"Четверть"_s, Second, {{"АРВ", "РА"}});
  // One day idle: 1 - 24 / 96 = 0,75000.
  Idle(quarter, Day(2026, 1, 2, 0), Day(2026, 1, 3, 0));
  // In service from 3 January: 48 hours, 24 of them idle.
  TOVLSecondEquipmentPanel* mounted = Device(u"Новый"_s, Second, {{"АРЧМ", "РА"}});
  // The hours before the start date do not count, so the base is 48 hours and not 96: 1 - 24 / 48
  // = 0,50000. Over the full period it would be 0,75000.
  mounted->SetStartDate(Day(2026, 1, 3, 0));
  Idle(mounted, Day(2026, 1, 3, 0), Day(2026, 1, 4, 0));
  // Out of service before the period.
  Device(u"Снят"_s, Second, {{"АРВ", "РА"}})->SetStopDate(Day(2025, 12, 1));

  TOVLForm13ReportData data;
  Build(data, {u"РА"_s});
  // A mean takes in only the devices with a value in that column. ПС-1 has (0,5 + 1) / 2 = 0,75
  // and the form as a whole (0,5 + 1 + 0,75) / 3 = 0,75 for АРВ. In АРЧМ the "-" of the other
  // devices is not a zero, so the mean stays 0,50000. Full readiness prints as 1 without decimals,
  // and the stopped device has neither a row nor a share in a mean.
  EXPECT_EQ(Lines(data).join(u'\n').toStdString(),
            (QStringList{
                 u"1.1.1.|ПС-1 АРЧМ=- АРН=- АРВ=0,75000"_s,
                 u"1.1.1.1.|" + OVLGetDisplayText(half) + u" АРЧМ=- АРН=- АРВ=0,50000"_s,
                 u"1.1.1.2.|" + OVLGetDisplayText(always) + u" АРЧМ=- АРН=- АРВ=1"_s,
                 u"1.1.2.|ПС-2 АРЧМ=0,50000 АРН=- АРВ=0,75000"_s,
                 u"1.1.2.1.|" + OVLGetDisplayText(quarter) + u" АРЧМ=- АРН=- АРВ=0,75000"_s,
                 u"1.1.2.2.|" + OVLGetDisplayText(mounted) + u" АРЧМ=0,50000 АРН=- АРВ=-"_s,
                 u"|Среднее значение: АРЧМ=0,50000 АРН=- АРВ=0,75000"_s,
             })
                .join(u'\n')
                .toStdString());

  TOVLForm13ReportData groups;
  // The devices are no longer listed, but the means must be the same as above, as they are still
  // worked out from the devices.
  Build(groups, {u"РА"_s}, tsmSingleItem);
  EXPECT_EQ(Lines(groups).join(u'\n').toStdString(),
            (QStringList{
                 u"1.1.1.|ПС-1 АРЧМ=- АРН=- АРВ=0,75000"_s,
                 u"1.1.2.|ПС-2 АРЧМ=0,50000 АРН=- АРВ=0,75000"_s,
                 u"|Среднее значение: АРЧМ=0,50000 АРН=- АРВ=0,75000"_s,
             })
                .join(u'\n')
                .toStdString());
}

TEST_F(Form13ReportTest, TheIdlePeriodsListEachDeviceThatHasAnyInOrderOfStart) {
  TOVLSecondEquipmentPanel* twice = Device(u"Дважды"_s, First, {{"РАС", "РАС"}});
  // Added before the earlier period, so the expected text shows that periods are sorted by their
  // start.
  Idle(twice, Day(2026, 1, 3, 10), Day(2026, 1, 3, 12));
  // Begins before the reporting period and is cut to it: the table shows it from 01.01.2026 00:00.
  Idle(twice, Day(2025, 12, 30, 8), Day(2026, 1, 2, 9));
  Idle(twice, Day(2025, 12, 1, 8), Day(2025, 12, 2, 9));  // before the period
  Device(u"Исправный"_s, First, {{"РАС", "РАС"}});
  // Starting on the last day of the period: in the table, up to the midnight after it.
  TOVLSecondEquipmentPanel* late = Device(u"Поздний"_s, Second, {{"ОМП", "ОМП"}});
  // The end date is set to the midnight that starts 4 January, yet this period begins at 20:00
  // that day and is listed. It is cut at 05.01.2026 00:00, so the last day counts to its end.
  Idle(late, Day(2026, 1, 4, 20), Day(2026, 1, 9, 0));

  TOVLForm13ReportData data;
  Build(data, {u"РАС"_s, u"ОМП"_s});
  const auto& rows = data.GetDownStateRows();
  // Only devices with an idle period inside the dates are listed, and they are numbered without
  // gaps: the device that was never idle takes no number.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Number, 1);
  EXPECT_EQ(rows[0].Ident, OVLGetDisplayText(twice));
  EXPECT_EQ(rows[0].Period, u"01.01.2026 00:00 - 02.01.2026 09:00,\r\n03.01.2026 10:00 - 03.01.2026 12:00"_s);
  EXPECT_EQ(rows[1].Number, 2);
  EXPECT_EQ(rows[1].Ident, OVLGetDisplayText(late));
  EXPECT_EQ(rows[1].Period, u"04.01.2026 20:00 - 05.01.2026 00:00"_s);

  // A rebuild replaces the table.
  Data.SetEndDate(Day(2026, 1, 2, 0));
  Build(data, {u"РАС"_s, u"ОМП"_s});
  // With the period ending on 2 January, the device idle from the 4th drops out. Had the new row
  // been appended to the old two, there would be three.
  ASSERT_EQ(data.GetDownStateRows().size(), 1u);
}

class Form13HandlerTest : public Form13ReportTest {
 protected:
  void SetUp() override {
    Form13ReportTest::SetUp();
    OVLRegisterFormReports();
    // The cast itself is not checked, so the lookup by this very class has to ensure the type. A
    // failed ASSERT here also keeps the test body from running on a null pointer.
    Handler =
        static_cast<TOVLForm13Report*>(OVLReportController()->GetItemByClass(TOVLForm13Report::ClassInfo()));
    ASSERT_NE(Handler, nullptr);
    // The data object is the handler's own. Tests build it directly, and the handler then serves
    // cross view, variables and datasets from it.
    ReportData = ObjectCast<TOVLForm13ReportData>(Handler->GetReportData());
    ASSERT_NE(ReportData, nullptr);
  }
  void TearDown() override {
    OVLUnregisterFormReports();
    Form13ReportTest::TearDown();
  }
  // Writes each value as "row levels / column levels = first cell", with the levels joined by "|",
  // so the order of filling is compared as well.
  static QStringList Cells(const TfrxCrossView& ACross) {
    QStringList cells;
    const auto joined = [](const QVariantList& AValues) {
      QStringList texts;
      for (const QVariant& value : AValues) texts << value.toString();
      return texts.join(u'|');
    };
    for (const auto& value : ACross.Values())
      cells << joined(value.Rows) + u" / "_s + joined(value.Columns) + u" = "_s +
                   value.Cells.value(0).toString();
    return cells;
  }

  TOVLForm13Report* Handler = nullptr;
  TOVLForm13ReportData* ReportData = nullptr;
};

TEST_F(Form13HandlerTest, TheCrossViewHoldsARowPerItemAndAColumnPerActiveKind) {
  TOVLSecondEquipmentPanel* device = Device(u"Рег"_s, First, {{"АРН", "РА"}});
  Idle(device, Day(2026, 1, 1, 0), Day(2026, 1, 2, 0));
  Build(*ReportData, {u"РА"_s}, tsmSingleItem);
  TfrxCrossView cross;
  cross.SetName(u"CrossReport13"_s);
  // Two row levels hold number and name; two column levels hold the common band title and the kind
  // of device.
  cross.SetRowLevels(2);
  cross.SetColumnLevels(2);
  Handler->FillCrossView(&cross);
  EXPECT_TRUE(cross.Visible());
  const QString band = u"Коэффициенты готовности"_s;
  // Idle for 24 of 96 hours, so 0,75000 for the object and for the mean. ПС-2 is chosen too but
  // has no device and gets no row. The padding around names and titles is part of the values.
  EXPECT_EQ(Cells(cross).join(u'\n').toStdString(),
            (QStringList{
                 u"1.1.1.|    ПС-1 / "_s + band + u"|   АРЧМ    = -"_s,
                 u"1.1.1.|    ПС-1 / "_s + band + u"|    АРН    = 0,75000"_s,
                 u"1.1.1.|    ПС-1 / "_s + band + u"|    АРВ    = -"_s,
                 u"|Среднее значение: / "_s + band + u"|   АРЧМ    = -"_s,
                 u"|Среднее значение: / "_s + band + u"|    АРН    = 0,75000"_s,
                 u"|Среднее значение: / "_s + band + u"|    АРВ    = -"_s,
             })
                .join(u'\n')
                .toStdString());

  // Columns without rows: their heads over one empty row.
  Build(*ReportData, {u"ОМП"_s});
  // The same cross view is filled again, so values from the call before must be gone and not mixed
  // with the new ones.
  Handler->FillCrossView(&cross);
  EXPECT_EQ(Cells(cross).join(u'\n').toStdString(),
            (QStringList{u"| / "_s + band + u"|    ОМП    = "_s,
                         u"| / "_s + band + u"|    МФУ   \r\n   РАСП*   = "_s})
                .join(u'\n')
                .toStdString());

  // No column: hidden, and the form says why.
  Build(*ReportData, {u"РЗ"_s});
  // Filling has to clear the old values as well as hide the view, which was visible until now.
  Handler->FillCrossView(&cross);
  EXPECT_FALSE(cross.Visible());
  EXPECT_TRUE(cross.Values().empty());
  EXPECT_EQ(Handler->GetVar(u"NoData"_s).toString(), u"Не задана ни одна из подходящих групп учета"_s);

  TfrxCrossView other;
  other.SetName(u"Cross"_s);
  // Only the view that the form knows by name is filled. Another one raises an assertion instead
  // of being left empty without notice.
  EXPECT_THROW(Handler->FillCrossView(&other), EAssertionFailed);
}

TEST_F(Form13HandlerTest, TheDatasetsAndVariablesOfTheForm) {
  TOVLSecondEquipmentPanel* device = Device(u"Рег"_s, First, {{"АРН", "РА"}});
  Idle(device, Day(2026, 1, 1, 6), TDateTime::EncodeDateTime(2026, 1, 1, 7, 30));
  ReportData->SetExecutorName(u"Петров"_s);
  ReportData->SetExecutorPhone(u"12-34"_s);
  Build(*ReportData, {u"РА"_s});
  EXPECT_EQ(Handler->GetVar(u"Date1"_s).toString(), u"01.01.2026"_s);
  EXPECT_EQ(Handler->GetVar(u"Date2"_s).toString(), u"04.01.2026"_s);
  // The comma is added by the handler, so that the phone number can follow the name in the form.
  EXPECT_EQ(Handler->GetVar(u"Executor"_s).toString(), u"Петров,"_s);
  EXPECT_EQ(Handler->GetVar(u"ExecutorPhone"_s).toString(), u"12-34"_s);
  EXPECT_EQ(Handler->GetVar(u"NoData"_s).toString(), QString());
  // Here the variable's value is its own name, not an invalid value.
  EXPECT_EQ(Handler->GetVar(u"Подпись"_s).toString(), u"Подпись"_s);
  EXPECT_EQ(Handler->GetUserDataSet(u"MasterData"_s), nullptr);
  EXPECT_NE(Handler->GetUserDataSet(u"MasterDataNote"_s), nullptr);

  TfrxUserDataSet* periods = Handler->GetUserDataSet(u"MasterData1"_s);
  ASSERT_NE(periods, nullptr);
  // A repeated request returns the same dataset object, so a caller may keep the pointer while the
  // report asks for it again.
  EXPECT_EQ(Handler->GetUserDataSet(u"MasterData1"_s), periods);
  periods->First();
  ASSERT_FALSE(periods->Eof());
  EXPECT_EQ(periods->Value(u"Number"_s).toInt(), 1);
  EXPECT_EQ(periods->Value(u"Ident"_s).toString(), OVLGetDisplayText(device));
  EXPECT_EQ(periods->Value(u"Period"_s).toString(), u"01.01.2026 06:00 - 01.01.2026 07:30"_s);
  // An unknown field gives an invalid value, and the position in the dataset is still usable
  // afterwards.
  EXPECT_FALSE(periods->Value(u"Other"_s).isValid());
  periods->Next();
  EXPECT_TRUE(periods->Eof());
}

// A device idle for a quarter of the period, through the real template.
TEST_F(Form13HandlerTest, TheFormRendersToPdfAndSpreadsheet) {
  if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty() ||
      QStandardPaths::findExecutable(u"unzip"_s).isEmpty())
    GTEST_SKIP() << "pdftotext or unzip missing";
  // Set only after the skip check, since GTEST_SKIP() returns from the test and the reset at the
  // end would not run.
  OVLSetReportTemplateRoot(QStringLiteral(OVL_SOURCE_DIR));
  TOVLSecondEquipmentPanel* device = Device(u"Рег"_s, First, {{"АРВ", "РА"}});
  Idle(device, Day(2026, 1, 2, 0), Day(2026, 1, 3, 0));
  ReportData->SetExecutorName(u"Петров"_s);
  Build(*ReportData, {u"РА"_s});
  QTemporaryDir dir;
  TfrxReport paged;
  OVLPrepareThroughTemplate(Handler, paged, false);
  // Messages raised while the template was being prepared are collected in this log, so an empty
  // log means that none was reported.
  EXPECT_EQ(paged.PrepareLog().join(u'\n').toStdString(), "");
  const QString pdf = dir.filePath(u"form13.pdf"_s);
  TfrxExportToPdf(paged.PreparedReport(), pdf);
  // The -layout option fills the gaps between columns with runs of spaces. simplified() reduces
  // them to one, so the number and name of a table row can be matched together as "1 Рег".
  const QString text = OVLToolOutput(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).simplified();
  for (const QString& expected : {u"ПС-1"_s, u"0,75000"_s, u"Среднее значение:"_s, u"1 Рег"_s,
                                  u"02.01.2026 00:00 - 03.01.2026 00:00"_s, u"Петров"_s})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in:\n" << text.toStdString();

  TfrxReport endless;
  OVLPrepareThroughTemplate(Handler, endless, true);
  const QString xlsx = dir.filePath(u"form13.xlsx"_s);
  TfrxExportToXlsx(endless.PreparedReport(), xlsx);
  const QString strings = OVLToolOutput(u"unzip"_s, {u"-p"_s, xlsx, u"xl/sharedStrings.xml"_s});
  const QString sheet = OVLToolOutput(u"unzip"_s, {u"-p"_s, xlsx, u"xl/worksheets/sheet1.xml"_s});
  EXPECT_TRUE(strings.contains(u"02.01.2026 00:00 - 03.01.2026 00:00"_s)) << strings.toStdString();
  EXPECT_TRUE(strings.contains(u"Петров"_s));
  // The cell must hold the number 0.75, with a point as the file format requires, and not the
  // printed text 0,75000. As in Form 11A, the pattern skips cells that refer to shared strings.
  EXPECT_TRUE(
      QRegularExpression(u"<c r=\"[A-Z]+[0-9]+\"(?![^>]*t=\"s\")[^>]*><v>0.75</v>"_s).match(sheet).hasMatch())
      << sheet.toStdString();
  // The checks after the root was set are all EXPECTs, which do not leave the test, so a failed
  // one still lets this reset run.
  OVLSetReportTemplateRoot({});
}

}  // namespace
