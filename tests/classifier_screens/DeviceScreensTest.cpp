// The devices page, its filter panel, commands and edit-values form in the main window over a seeded
// database: what the tabs show and how, which devices the filter keeps, what create and delete write, and
// what the form's OK writes, records and refuses (a refusal leaves every table as it was).

#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "ClassifierScreens/OVLIdlePeriodsFrameU.h"
#include "ClassifierScreens/OVLPrimaryEquipmentClassifierFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentPanelClassifierFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentPanelCommandsU.h"
#include "ClassifierScreens/OVLSecondEquipmentPanelEditValuesFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentPanelFilterFormU.h"
#include "ComplexBooksFixture.h"
#include "DeleteDialogScript.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelFilterDataU.h"
#include "Common/DateTimeU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLTreeList.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

// Readable texts in the failures of this file.
static void PrintTo(const QString& AText, std::ostream* AStream) { *AStream << AText.toStdString(); }

namespace {

// Executions Шкаф (1); factory names X (1, Шкаф) and Y (2); accounting РЗА (1); complexes К1 (1), К2 (2).
// Devices: Шкаф 2к (1) on ПС-1, managed by ОДУ (also in its dispatcher authority with РДУ) and Владелец,
// technological authority Филиал, in К1; Старый (2) on ПС-3; Новый (3) on ПС-1 with Y. A function Ф (1)
// of Шкаф. Dates are set in SetUp.
const char16_t KDeviceSeed[] =
    uR"sql(
  INSERT INTO "Execution" ("ID", "Name", "Identifier") VALUES (1, 'Шкаф', 'Шкаф');
  INSERT INTO "PanelName" ("ID", "Name", "Identifier", "Actual", "ExecutionID") VALUES (1, 'X', 'X', TRUE, 1);
  INSERT INTO "PanelName" ("ID", "Name", "Identifier", "Actual", "ExecutionID") VALUES (2, 'Y', 'Y', TRUE, NULL);
  INSERT INTO "TechnologicalAccounting" ("ID", "Name", "Identifier") VALUES (1, 'РЗА', 'РЗА');
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (1, 'Комплекс 1', 'К1');
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (2, 'Комплекс 2', 'К2');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "GUID", "PanelNameID", "EnergyObjectID", "DispatchersManagementID", "TechnologyManagementID", "KitValue", "TechnologicalAccountingID") VALUES (1, 'Шкаф', 'Шкаф 2к (X)', '{33333333-0000-0000-0000-000000000001}', 1, 1, 3, 1, '2к', 1);
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "GUID", "PanelNameID", "EnergyObjectID") VALUES (2, 'Старый', 'Старый (X)', '{33333333-0000-0000-0000-000000000002}', 1, 3);
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "GUID", "PanelNameID", "EnergyObjectID") VALUES (3, 'Новый', 'Новый (Y)', '{33333333-0000-0000-0000-000000000003}', 2, 1);
  INSERT INTO "SecondEquipmentPanel_DispatchersAuthority" ("SecondEquipmentPanelID", "OrganizationID") VALUES (1, 3);
  INSERT INTO "SecondEquipmentPanel_DispatchersAuthority" ("SecondEquipmentPanelID", "OrganizationID") VALUES (1, 4);
  INSERT INTO "SecondEquipmentPanel_TechnologicalAuthority" ("SecondEquipmentPanelID", "OrganizationID") VALUES (1, 2);
  INSERT INTO "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID", "SecondEquipmentTypeID") VALUES (1, 1);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "GUID", "SecondEquipmentPanelID") VALUES (1, 'Ф', 'Ф', '{44444444-0000-0000-0000-000000000001}', 1);
)sql";

// The tables that the seed fills with main records, and IdlePeriod, whose records are added in
// SetUp instead.
const QStringList KDeviceTables = {u"Execution"_s,
                                   u"PanelName"_s,
                                   u"TechnologicalAccounting"_s,
                                   u"SecondEquipmentType"_s,
                                   u"SecondEquipmentPanel"_s,
                                   u"SecondEquipment"_s,
                                   u"IdlePeriod"_s};

// Hour and minute default to midnight, which suits the start and stop dates of devices. Idle
// periods pass an hour.
TDateTime Date(int AYear, int AMonth, int ADay, int AHour = 0, int AMinute = 0) {
  return TDateTime::EncodeDateTime(AYear, AMonth, ADay, AHour, AMinute);
}

// Runs the real main window over the seeded books. Tests open the page through the page
// controller, select a device, act through the commands or the form, and then compare the
// database, the books and the undo count.
class DeviceScreensTest : public TComplexBooksTest {
 protected:
  DeviceScreensTest() : TComplexBooksTest(QString::fromUtf16(KDeviceSeed), KDeviceTables) {}
  static void SetUpTestSuite() {
    TComplexBooksTest::SetUpTestSuite();
    // GoogleTest can run this more than once in a process, for example with a repeat count, and
    // the classes are to be registered once.
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterShellClasses();
    RegisterClassifierScreensClasses();
  }
  void SetUp() override {
    // Today is fixed at 15 June 2026, before the base class sets anything up. Service life and
    // "past" stop dates depend on it: from 1 January 2000 to that day is 26 full years.
    TClock::SetTestClock([] { return QDateTime(QDate(2026, 6, 15), QTime(12, 0)); });
    TComplexBooksTest::SetUp();
    if (!IsInstalled()) return;
    Device(1)->SetStartDate(Date(2000, 1, 1));
    Device(1)->SetModified(true);
    Device(2)->SetStartDate(Date(2010, 1, 1));
    // With this stop date the device is dismounted as of the fixed today, after five full years in
    // service. The colour and filter tests rely on both facts.
    Device(2)->SetStopDate(Date(2015, 6, 1));
    Device(2)->SetModified(true);
    // Deliberately a year earlier than the start of its device, so the stop date test can see the
    // start being moved up to 2000.
    Function(1)->SetStartDate(Date(1999, 1, 1));
    Function(1)->SetModified(true);
    // Two idle periods of Шкаф.
    auto* periods = ClassifiersController()->Get<TOVLIdlePeriods>();
    // Gives 10:00 to 12:00 and 14:00 to 16:00 on the same day. The gap lets a test shorten the
    // first period without touching the second.
    for (int hour : {10, 14}) {
      auto* period = static_cast<TOVLIdlePeriod*>(periods->Add());
      period->SetStartDate(Date(2020, 3, 1, hour));
      period->SetStopDate(Date(2020, 3, 1, hour + 2));
      period->SetSecondEquipmentPanelID(1);
      period->SetModified(true);
      // The period carries the device's ID, and the device's own list gets the period as well; the
      // form and the checks below read that list.
      Device(1)->AddIdlePeriod(period);
    }
    // Forget the edits made above, so that the undo counts in the tests start from zero.
    OVLUndoController()->Clear();
    FWindow = std::make_unique<TMainForm>();
    FWindow->resize(1300, 760);
    FWindow->show();
  }
  void TearDown() override {
    if (FWindow) FWindow->close();
    // The window goes before the base class tears down, because its pages show items of the books.
    FWindow.reset();
    // The selector and the test clock are static state that would otherwise reach into the next
    // test.
    TComplexEditValuesFormBase::SetEnergyObjectSelector({});
    TClock::SetTestClock({});
    TComplexBooksTest::TearDown();
  }

  // Looks the device up anew at each call, so it gives null once the device has been deleted. A
  // pointer kept from before a delete would not show that.
  static TOVLSecondEquipmentPanel* Device(int AnID) {
    return static_cast<TOVLSecondEquipmentPanel*>(
        ClassifiersController()->Get<TOVLSecondEquipmentPanels>()->GetItemByID(AnID));
  }
  static TOVLSecondEquipment* Function(int AnID) {
    return static_cast<TOVLSecondEquipment*>(
        ClassifiersController()->Get<TOVLSecondEquipments>()->GetItemByID(AnID));
  }
  TOVLSecondEquipmentPanelClassifierForm* OpenPage() {
    // Activates the page and then asks for the active one. If another page is active the cast
    // gives null, which the tests stop on at once.
    OVLPageFormController()->ActivatePage(TOVLSecondEquipmentPanelClassifierForm::ClassInfo());
    return dynamic_cast<TOVLSecondEquipmentPanelClassifierForm*>(OVLPageFormController()->GetActivePage());
  }
  static TOVLSecondEquipmentPanelEdValueForm* Form() {
    // The form is found by the book it serves, not by the page that is open.
    return dynamic_cast<TOVLSecondEquipmentPanelEdValueForm*>(
        OVLPageFormController()->GetEditValuesFormByServicedClass(TOVLSecondEquipmentPanels::ClassInfo()));
  }
  static bool Run(const QUuid& AnID) { return OVLPageFormController()->ExecuteCommandByActionID(AnID); }

  // Every row of every table, in key order: the database as a whole.
  QStringList AllTables() {
    // Each backend lists its tables in its own way. The SQLite query leaves out names that begin
    // with sqlite, which SQLite keeps for its own tables.
    const QString list =
        GetParam() == TDbBackend::SQLite
            ? u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY 1"_s
            : u"SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' ORDER BY 1"_s;
    QStringList result;
    for (const QString& table : Rows(list)) {
      // Link tables have no key: their rows are compared as a set.
      QStringList rows = Rows(u"SELECT * FROM \"%1\""_s.arg(table));
      rows.sort();
      // The table name in front of each row tells apart equal rows of different tables, and names
      // the table when a comparison fails.
      for (const QString& row : rows) result << table + u':' + row;
    }
    return result;
  }
  // The node rows of the device in a tree: its parent's first column, "/", its first column.
  static QStringList ParentsOf(const QAbstractItemModel* AModel, const QString& AShortName,
                               const QModelIndex& AParent = {}) {
    QStringList result;
    for (int row = 0; row < AModel->rowCount(AParent); ++row) {
      const QModelIndex node = AModel->index(row, 0, AParent);
      // Adds an entry for each place where the device stands, so a device listed twice under one
      // parent appears twice. A match at the top level has no parent and gives an empty text.
      if (node.data().toString() == AShortName) result << AParent.data().toString();
      result << ParentsOf(AModel, AShortName, node);
    }
    return result;
  }
  static QModelIndex Find(const QAbstractItemModel* AModel, const QString& AShortName,
                          const QModelIndex& AParent = {}) {
    // Searches depth first and stops at the first match, which is enough where a device stands
    // once. ParentsOf is the one to use when it may stand in several places.
    for (int row = 0; row < AModel->rowCount(AParent); ++row) {
      const QModelIndex node = AModel->index(row, 0, AParent);
      if (node.data().toString() == AShortName) return node;
      if (const QModelIndex found = Find(AModel, AShortName, node); found.isValid()) return found;
    }
    return {};
  }

  std::unique_ptr<TMainForm> FWindow;
};

TEST_P(DeviceScreensTest, TabsGroupTheDevicesAndShowTheirColumns) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  QStringList tabs;
  // The order matters as well as the texts: other tests pick a tab by its index, such as 3 for the
  // list.
  for (int i = 0; i < page->Tabs()->count(); ++i) tabs << page->Tabs()->tabText(i);
  EXPECT_EQ(tabs, (QStringList{u"По территории"_s, u"По принадлежности"_s, u"По управлению/ведению"_s,
                               u"Список"_s}));
  // The tester checks the model as soon as it is built. In Fatal mode a broken index or parent
  // ends the whole run instead of failing one test.
  for (int i = 0; i < page->GetTreeCount(); ++i)
    QAbstractItemModelTester tester(page->TreeSource(i),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);

  const QAbstractItemModel* territory = page->TreeSource(0);
  ASSERT_EQ(territory->columnCount(), 9);
  const QModelIndex node = Find(territory, u"Шкаф 2к (X)"_s);
  ASSERT_TRUE(node.isValid());
  QStringList cells;
  // Column 0 is the name that was searched for, so the comparison starts at 1. The empty cell in
  // sixth place is the stop date, which this device does not have.
  for (int column = 1; column < 9; ++column) cells << node.siblingAtColumn(column).data().toString();
  EXPECT_EQ(cells,
            (QStringList{u"Шкаф"_s, u"ОЭС.Свердл/Владелец/ОДУ/ПС-1/Шкаф/X.Шкаф 2к (X)"_s, u"X"_s, u"Шкаф"_s,
                         u"01.01.2000"_s, QString(), u"{33333333-0000-0000-0000-000000000001}"_s, u"РЗА"_s}))
      << cells.join(u'|').toStdString();
  EXPECT_EQ(ParentsOf(territory, u"Шкаф 2к (X)"_s), QStringList{u"ПС-1"_s});
  EXPECT_EQ(ParentsOf(page->TreeSource(1), u"Старый (X)"_s), QStringList{u"ПС-3"_s});
  // Managed by ОДУ and in its authority list: once under ОДУ, once under each other organisation.
  QStringList organizations = ParentsOf(page->TreeSource(2), u"Шкаф 2к (X)"_s);
  // The order of the branches is not under test, so the names are sorted. ОДУ comes from both the
  // management field and the authority list, yet must appear once.
  organizations.sort();
  EXPECT_EQ(organizations, (QStringList{u"Владелец"_s, u"ОДУ"_s, u"РДУ"_s, u"Филиал"_s}));
  // The model shows columns 0 to 8. Value 9 lies beyond them and is read straight from the data
  // source.
  EXPECT_EQ(page->TreeSource(0)->GetValue(page->TreeSource(0)->GetRecordNode(node), 9).toString(),
            u"Не определено"_s);

  const QAbstractItemModel* grid = page->GridSource();
  ASSERT_EQ(grid->columnCount(), 12);
  EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), u"Полное наименование"_s);
  EXPECT_EQ(grid->headerData(9, Qt::Horizontal).toString(), u"Энергообъект *"_s);
  // Finds the row by its first cell, since the order of the list is not assumed.
  int row = 0;
  while (row < grid->rowCount() && grid->index(row, 0).data().toString() != u"Шкаф 2к (X)"_s) ++row;
  ASSERT_LT(row, grid->rowCount());
  EXPECT_EQ(grid->index(row, 9).data().toString(), u"ПС-1"_s);
  EXPECT_EQ(grid->index(row, 10).data().toString(), u"ОДУ"_s);
  EXPECT_EQ(grid->index(row, 11).data().toString(), u"Владелец"_s);

  try {
    // The cast makes a value that no grouping has. Filling must throw, and the number must appear
    // in the message; returning quietly is the failure.
    TOVLSecondEquipmentPanelViewDataSource source(static_cast<TOVLSecondEquipmentPanelGroupType>(9));
    source.Fill();
    ADD_FAILURE() << "an unknown grouping is refused";
  } catch (const TUnknownSecondEquipmentPanelGroupType& AnError) {
    EXPECT_EQ(QString::fromUtf8(AnError.what()),
              u"Отображение иерархии панелей VOR в виде 9 не поддерживается."_s);
  }
}

TEST_P(DeviceScreensTest, ADismountedDeviceIsSilverInTheTreesOnlyWhileHighlighted) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // A node without a brush of its own gives an invalid colour, equal to QColor(). That is how the
  // checks below say "no special style".
  const auto foreground = [&](const QAbstractItemModel* AModel, const QModelIndex& ANode) {
    const QVariant value = AModel->data(ANode, Qt::ForegroundRole);
    return value.isValid() ? value.value<QBrush>().color() : QColor();
  };
  const QColor silver(192, 192, 192);
  {
    // The braces end this setting before the next one is made, so the two never overlap.
    TScopedUserSetting<bool> highlight(&TOVLUserSettings::HighlightDismountedEquipment,
                                       &TOVLUserSettings::SetHighlightDismountedEquipment, true);
    EXPECT_EQ(foreground(page->TreeSource(0), Find(page->TreeSource(0), u"Старый (X)"_s)), silver);
    EXPECT_EQ(foreground(page->TreeSource(0), Find(page->TreeSource(0), u"Шкаф 2к (X)"_s)), QColor())
        << "a device in service";
    const QAbstractItemModel* grid = page->GridSource();
    for (int row = 0; row < grid->rowCount(); ++row)
      EXPECT_EQ(foreground(grid, grid->index(row, 0)), QColor()) << "the list draws no dismounted style";
  }
  TScopedUserSetting<bool> plain(&TOVLUserSettings::HighlightDismountedEquipment,
                                 &TOVLUserSettings::SetHighlightDismountedEquipment, false);
  // The same page is asked again without being reopened, so the colour has to follow the setting
  // as it now stands.
  EXPECT_EQ(foreground(page->TreeSource(0), Find(page->TreeSource(0), u"Старый (X)"_s)), QColor());
}

TEST_P(DeviceScreensTest, TheServiceLifeAndDismountedFieldsChooseTheDevices) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  auto* panel =
      dynamic_cast<TOVLSecondEquipmentPanelFilterForm*>(OVLPageFormController()->GetActiveFilterPage());
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsChecked(u"chbShowDismounted"_s)) << "dismounted devices are shown by default";
  EXPECT_EQ(panel->ServiceLifeCondition()->currentIndex(), -1);
  EXPECT_EQ(panel->ServiceLifeLimit()->text(), u"0"_s);
  // Шкаф: 26 years; Старый: 5 years (2010 to 2015); Новый: no start date.
  const auto kept = [&] {
    // Switch the filter on first, then ask its data about each device. This tests the decision
    // itself, whatever rows the tabs show. The names come out in order of ID, as in the expected
    // lists.
    panel->TurnFilterOn();
    QStringList result;
    for (int id : {1, 2, 3})
      if (page->GetFilterData()->DoFilterItem(Device(id))) result << Device(id)->GetName();
    return result;
  };
  // The expected lists fit conditions 0 to 4 as less, at most, equal, at least and greater. With
  // limit 5, condition 4 keeps only 26 years, while 3 keeps 5 years too. Index -1 means no
  // condition, so the limit of 100 is ignored. Новый has no start date and drops out under any
  // condition. An empty limit works as 0, so both dated devices pass.
  const struct {
    int Condition;
    QString Limit;
    QStringList Kept;
  } cases[] = {{-1, u"100"_s, {u"Шкаф"_s, u"Старый"_s, u"Новый"_s}},
               {4, u"5"_s, {u"Шкаф"_s}},
               {3, u"5"_s, {u"Шкаф"_s, u"Старый"_s}},
               {2, u"5"_s, {u"Старый"_s}},
               {1, u"5"_s, {u"Старый"_s}},
               {0, u"26"_s, {u"Старый"_s}},
               {4, u""_s, {u"Шкаф"_s, u"Старый"_s}}};
  for (const auto& test : cases) {
    panel->ServiceLifeCondition()->setCurrentIndex(test.Condition);
    panel->ServiceLifeLimit()->setText(test.Limit);
    EXPECT_EQ(kept(), test.Kept) << test.Condition << " " << test.Limit.toStdString();
  }
  // Clearing the condition also matters for the next step: while one is set, Новый would be
  // dropped for its missing start date.
  QTest::keyClick(panel->ServiceLifeCondition(), Qt::Key_Delete);
  EXPECT_EQ(panel->ServiceLifeCondition()->currentIndex(), -1) << "Delete clears the condition";
  // Now only dismounting decides. Старый goes because it stopped in 2015, and Новый comes back.
  panel->CheckBox(u"chbShowDismounted"_s)->setChecked(false);
  EXPECT_EQ(kept(), (QStringList{u"Шкаф"_s, u"Новый"_s}));
}

TEST_P(DeviceScreensTest, CreateStandsTheNewDeviceOnTheSelectedDevicesEnergyObject) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // The selection supplies the energy object of the new device: Device(1) stands on object 1, so
  // the new row must carry 1.
  page->Select(Device(1), nullptr, false, 0);
  ASSERT_TRUE(Run(COVLSecondEquipmentPanelCreateNewItemActionID));
  auto* book = ClassifiersController()->Get<TOVLSecondEquipmentPanels>();
  EXPECT_EQ(book->GetItemCount(), 4);
  // The seed ends at ID 3, so any higher ID belongs to the row just created. Finding it also shows
  // that the command saves at once.
  const QStringList rows =
      Rows(u"SELECT \"EnergyObjectID\" FROM \"SecondEquipmentPanel\" WHERE \"ID\" > 3"_s);
  EXPECT_EQ(rows, QStringList{u"1"_s});
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);

  page->Tabs()->setCurrentIndex(TOVLSecondEquipmentPanelClassifierForm::KAuthorityTab);
  // Starts as null because FindCommand hands the command back through this argument; the assertion
  // below then notices when none was found.
  TCustomContextCommand* create = nullptr;
  OVLPageFormController()->GetCommandsRoot()->FindCommand(COVLSecondEquipmentPanelCreateNewItemActionID,
                                                          create);
  ASSERT_NE(create, nullptr);
  EXPECT_FALSE(create->Enabled()) << "no create on the management tab";
}

TEST_P(DeviceScreensTest, DeleteDropsAuthorityAndComplexRowsOnlyWithTheRow) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // Fetched before the delete, to check that the complex's own list in memory follows the
  // database.
  auto* complex = ItemOf<TOVLSecondEquipmentType, TOVLSecondEquipmentTypeClassifier>(1);
  page->Tabs()->setCurrentIndex(3);
  page->Select(Device(1), nullptr, false, 0);
  // Its periods go first; the function's row still refers to it where the books no longer see it, so
  // the database refuses the delete and nothing of the device may be gone.
  Connection().Exec(u"DELETE FROM \"IdlePeriod\""_s, {});
  ClassifiersController()->Get<TOVLIdlePeriods>()->Update();
  Device(1)->GetIdlePeriods().Clear();
  // Only the link in memory is cut. The row of the function still points to device 1, so the check
  // for linked records passes and the database has the last word.
  Function(1)->SetSecondEquipmentPanel(nullptr);
  // Taken after the preparations above, so that any difference comes from the delete command
  // alone.
  const QStringList before = AllTables();
  TDialogAnswer answer;
  AnswerDialogs(answer);
  EXPECT_ANY_THROW(Run(COVLSecondEquipmentPanelDeleteItemActionID));
  EXPECT_EQ(answer.Shown, 1);
  // Covers the link tables too: authority and complex rows must still be there after the refusal,
  // not only the device.
  EXPECT_EQ(AllTables(), before);
  EXPECT_TRUE(complex->GetSecondEquipments().ContainsItem(Device(1)));
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);

  // Removes the last reference in the database, so the same command now succeeds.
  Connection().Exec(u"UPDATE \"SecondEquipment\" SET \"SecondEquipmentPanelID\" = NULL"_s, {});
  page->Select(Device(1), nullptr, false, 0);
  AnswerDialogs(answer);
  ASSERT_TRUE(Run(COVLSecondEquipmentPanelDeleteItemActionID));
  EXPECT_EQ(Device(1), nullptr);
  EXPECT_TRUE(Rows(u"SELECT * FROM \"SecondEquipmentPanel_DispatchersAuthority\""_s).isEmpty());
  EXPECT_TRUE(Rows(u"SELECT * FROM \"SecondEquipmentPanel_TechnologicalAuthority\""_s).isEmpty());
  EXPECT_TRUE(Rows(u"SELECT * FROM \"SecondEquipmentType_SecondEquipmentPanels\""_s).isEmpty());
  // The complex must forget the device in memory as well, or its list would keep an item that no
  // longer exists.
  EXPECT_EQ(complex->GetSecondEquipments().GetCount(), 0);
}

TEST_P(DeviceScreensTest, TheIdentifierIsDerivedFromNameSetAndFactoryName) {
  // A set of "-" counts as none. An empty name leaves no space in front, and outer spaces are
  // dropped: "  Шкаф", "10к" and " X " give "Шкаф 10к (X)". The function is static, so no
  // installation is needed here.
  const struct {
    QString Name, Kit, PanelName, Identifier;
  } cases[] = {{u"Шкаф"_s, u"2к"_s, u"X"_s, u"Шкаф 2к (X)"_s},
               {u"Шкаф"_s, u"-"_s, u"X"_s, u"Шкаф (X)"_s},
               {QString(), u"2к"_s, u"X"_s, u"2к (X)"_s},
               {u"  Шкаф"_s, u"10к"_s, u" X "_s, u"Шкаф 10к (X)"_s}};
  for (const auto& test : cases)
    EXPECT_EQ(TOVLSecondEquipmentPanelEdValueForm::DeriveIdentifier(test.Name, test.Kit, test.PanelName),
              test.Identifier);
}

TEST_P(DeviceScreensTest, OkKeepsUnchangedIdlePeriodsAndWritesOnlyWhatChanged) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // The third argument is true in the tests that go on to work in the form, and false in those
  // that run a command on the page.
  page->Select(Device(1), nullptr, true, 0);
  TOVLSecondEquipmentPanelEdValueForm* form = Form();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->GetItem(), Device(1));
  EXPECT_EQ(form->ShortNameEdit()->text(), u"Шкаф 2к (X)"_s);
  // The IDs are kept to prove later that the rows were updated in place, not deleted and written
  // again.
  const QStringList periods = Rows(u"SELECT \"ID\" FROM \"IdlePeriod\" ORDER BY 1"_s);
  ASSERT_EQ(periods.size(), 2);
  EXPECT_EQ(form->IdlePeriodsFrame()->DataSource()->rowCount(), 2) << "the form shows the device's periods";

  const QStringList before = AllTables();
  form->OkButton()->click();
  // Compares the whole database, so even a rewrite of link rows under other values would show.
  EXPECT_EQ(AllTables(), before) << "OK without a change writes nothing";
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);

  // One period moved, one new: the moved one keeps its row.
  form->IdlePeriods().at(0)->SetStopDate(Date(2020, 3, 1, 11));
  TOVLIdlePeriod* added = form->AddIdlePeriod();
  added->SetStartDate(Date(2021, 1, 1, 8));
  added->SetStopDate(Date(2021, 1, 1, 9));
  // The first entry stands for no set. The identifier follows at once, from "Шкаф 2к (X)" to "Шкаф
  // (X)", before OK is pressed.
  form->KitCombo()->setCurrentIndex(0);
  EXPECT_EQ(form->ShortNameEdit()->text(), u"Шкаф (X)"_s);
  form->OkButton()->click();
  // A refusal would show a message, so an empty list means that OK went through. The texts are
  // printed to explain a failure.
  EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(u'\n').toStdString();
  const QStringList after = Rows(u"SELECT \"ID\" FROM \"IdlePeriod\" ORDER BY 1"_s);
  ASSERT_EQ(after.size(), 3);
  // The first two IDs are the old ones, so the moved period and the untouched one kept their rows.
  // The third is the new period.
  EXPECT_EQ(after.mid(0, 2), periods);
  EXPECT_EQ(Rows(u"SELECT \"KitValue\", \"Identifier\" FROM \"SecondEquipmentPanel\" WHERE \"ID\" = 1"_s),
            QStringList{u"|Шкаф (X)"_s});
  EXPECT_EQ(Device(1)->GetIdlePeriods().GetCount(), 3);
  // The changed device, the moved period and the new one make a single undo step.
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);

  // Dropping one deletes its row only.
  form->DeleteIdlePeriod(form->IdlePeriods().at(1));
  // The form is still open after the first OK and is used again. Position 1 is the second period,
  // so the IDs left are the first and the third.
  form->OkButton()->click();
  EXPECT_EQ(Rows(u"SELECT \"ID\" FROM \"IdlePeriod\" ORDER BY 1"_s), (QStringList{after[0], after[2]}));
  EXPECT_EQ(OVLUndoController()->GetCount(), 2);
}

TEST_P(DeviceScreensTest, ASetOutsideTheListIsKeptByAnOkThatChangesSomethingElse) {
  if (!IsInstalled()) return;
  // This value is not among those the form offers, so the combo box has to take it in for this
  // device alone.
  Device(3)->SetKitValue(u"К1"_s);
  Device(3)->SetModified(true);
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->Select(Device(3), nullptr, true, 0);
  TOVLSecondEquipmentPanelEdValueForm* form = Form();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->KitCombo()->currentText(), u"К1"_s);
  // A change elsewhere makes OK write the row. The set must then be written back as it was, not
  // emptied or replaced by a listed one.
  form->NameEdit()->setText(u"Новейший"_s);
  form->OkButton()->click();
  EXPECT_EQ(Rows(u"SELECT \"KitValue\", \"Name\" FROM \"SecondEquipmentPanel\" WHERE \"ID\" = 3"_s),
            QStringList{u"К1|Новейший"_s});
  page->Select(Device(1), nullptr, true, 0);
  // The extra entry must not stay behind when the form moves on to another device.
  EXPECT_EQ(form->KitCombo()->count(), TOVLSecondEquipmentPanelEdValueForm::KitValues().size())
      << "the next device is offered the list only";
}

TEST_P(DeviceScreensTest, ARefusedOkLeavesEveryTableAndTheDeviceAsTheyWere) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  TOVLSecondEquipmentPanel* device = Device(1);
  page->Select(device, nullptr, true, 0);
  TOVLSecondEquipmentPanelEdValueForm* form = Form();
  ASSERT_NE(form, nullptr);
  const QStringList before = AllTables();
  // Compares the database, the device, the book of periods and the undo history with the state
  // before any edit. The label tells which of the three refusals broke it.
  const auto unchanged = [&](const char* AStep) {
    EXPECT_EQ(AllTables(), before) << AStep;
    EXPECT_EQ(device->GetName(), u"Шкаф"_s) << AStep;
    EXPECT_EQ(device->GetDispatchersAuthority().GetCount(), 2) << AStep;
    EXPECT_EQ(device->GetIdlePeriods().GetCount(), 2) << AStep;
    // The form was told 11:00 but the device must still say 12:00. Edits in the form may reach the
    // device only through an OK that succeeds.
    EXPECT_EQ(device->GetIdlePeriods().GetItem(0)->GetStopDate(), Date(2020, 3, 1, 12)) << AStep;
    EXPECT_EQ(ClassifiersController()->Get<TOVLIdlePeriods>()->GetItemCount(), 2) << AStep;
    EXPECT_EQ(device->GetEnergyObject(), EnergyObject(1)) << AStep;
    EXPECT_EQ(OVLUndoController()->GetCount(), 0) << AStep;
  };
  // Edits of every kind, then refusals at each step.
  const auto edit = [&] {
    // Touches a plain field, an existing period, a new period and an authority list, so each
    // refusal has something of every sort to undo.
    form->NameEdit()->setText(u"Другой"_s);
    form->IdlePeriods().at(0)->SetStopDate(Date(2020, 3, 1, 11));
    TOVLIdlePeriod* added = form->AddIdlePeriod();
    added->SetStartDate(Date(2021, 1, 1, 8));
    added->SetStopDate(Date(2021, 1, 1, 9));
    auto* grid = form->findChild<QTableView*>(u"grdDispatchersAuthority"_s);
    // Deleting acts on the current row of the grid, so one has to be made current first.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    form->DeleteDispatchersAuthority();
  };

  // The check: a missing factory name first, then the date order, in one message.
  edit();
  form->PanelNamePopup()->SetSelectedItem(nullptr);
  // The start lies after the stop, which gives the second half of the message. Both faults must
  // arrive together, so the user is not sent back twice.
  form->StartDateEdit()->SetDate(QDate(2020, 1, 1));
  form->StopDateEdit()->SetDate(QDate(2019, 1, 1));
  form->OkButton()->click();
  ASSERT_EQ(MessageTexts().size(), 1);
  EXPECT_TRUE(MessageTexts()[0].startsWith(
      u"Не заполнены обязательные поля: \n  Заводское наименование устройства VOR\n\nОшибки ввода:\n"_s))
      << MessageTexts()[0].toStdString();
  unchanged("check");

  // The device's own check, after everything was put in: no energy object.
  FMessages->Clear();
  device->SetEnergyObject(nullptr);
  // Cancel drops the edits of the first refusal and loads the device again, now without an energy
  // object. The edits are then made anew.
  form->CancelButton()->click();
  edit();
  form->OkButton()->click();
  EXPECT_EQ(MessageTexts(), QStringList{u"Необходимо задать энергообъект"_s});
  // The test itself took the energy object away, so it gives it back before comparing; the
  // comparison expects object 1.
  device->SetEnergyObject(EnergyObject(1));
  unchanged("validate");
  form->CancelButton()->click();

  // The database refuses inside the save: an organisation no row has, after the row and the periods.
  FMessages->Clear();
  edit();
  auto* ghost = static_cast<TOVLOrganization*>(ClassifiersController()->Get<TOVLOrganizations>()->Add());
  ghost->SetShortName(u"Призрак"_s);
  // No row has this ID, so the database must reject the link row. The books know the organisation,
  // which lets the edit get past the earlier checks.
  ghost->SetID(999);
  // The accessor gives a read-only list. The cast puts the organisation in directly, without the
  // form's own way of adding one.
  const_cast<TOVLAuthorityList&>(form->TechnologicalAuthorities()).AddItem(ghost);
  form->OkButton()->click();
  // Only the number of messages is checked, since the wording comes from the database and differs
  // between backends.
  EXPECT_EQ(MessageTexts().size(), 1) << "the database error is shown";
  unchanged("database");
  // Take the organisation out of the form's list before it leaves the book, so the form does not
  // hold on to a deleted item.
  const_cast<TOVLAuthorityList&>(form->TechnologicalAuthorities()).RemoveItem(ghost);
  ClassifiersController()->Get<TOVLOrganizations>()->DeleteItem(ghost);
}

TEST_P(DeviceScreensTest, APastStopDateFillsTheFunctionsOrAsksForTheirDismountingOnClose) {
  if (!IsInstalled()) return;
  for (const bool autoFill : {true, false}) {
    SCOPED_TRACE(autoFill ? "auto-fill" : "by hand");
    TScopedUserSetting<bool> setting(&TOVLUserSettings::AutoFillSecondEquipmentDates,
                                     &TOVLUserSettings::SetAutoFillSecondEquipmentDates, autoFill);
    FMessages->Clear();
    // The loop runs twice over the same books, and the first round changes these dates. Without
    // the reset the second round would start from a function already moved to 2000 and stopped.
    Function(1)->SetStartDate(Date(1999, 1, 1));
    Function(1)->SetStopDate(TDateTime());
    Function(1)->SetModified(true);
    Device(1)->SetStopDate(TDateTime());
    Device(1)->SetModified(true);
    // The end of each round leaves another page active, so the device page is opened again every
    // time.
    auto* page = OpenPage();
    ASSERT_NE(page, nullptr);
    page->Select(Device(1), nullptr, true, 0);
    TOVLSecondEquipmentPanelEdValueForm* form = Form();
    ASSERT_NE(form, nullptr);
    // Two weeks before the fixed today, so the device counts as dismounted as soon as OK is
    // pressed.
    form->StopDateEdit()->SetDate(QDate(2026, 6, 1));
    form->OkButton()->click();
    ASSERT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(u'\n').toStdString();
    // Set in both modes. Whether a reminder follows depends on the functions, and is settled only
    // when the page is left.
    EXPECT_TRUE(form->GetDismounting());
    const QString stop = Function(1)->GetStopDateAsString();
    const QString start = Function(1)->GetStartDateAsString();
    EXPECT_EQ(stop, autoFill ? u"01.06.2026"_s : QString());
    // With auto-fill the function takes the device's stop date, and its start moves from 1999 to
    // the device's 2000. By hand, both dates stay as they were.
    EXPECT_EQ(start, autoFill ? u"01.01.2000"_s : u"01.01.1999"_s) << "clamped to the device's start";
    // Going to another page closes the form, and this is the moment when the reminder may appear.
    // With auto-fill there is nothing left to do by hand, so no message is expected.
    OVLPageFormController()->ActivatePage(TOVLPrimaryEquipmentClassifierForm::ClassInfo());
    EXPECT_EQ(
        MessageTexts(),
        autoFill
            ? QStringList()
            : QStringList{u"Был произведен демонтаж устройства. Произведите демонтаж его функций вручную"_s});
    // The flag is cleared on leaving, so the reminder is not repeated for a later device.
    EXPECT_FALSE(form->GetDismounting());
  }
}

TEST_P(DeviceScreensTest, TheFormFitsTheValuePanelOfAScreenSizedWindow) {
  if (!IsInstalled()) return;
  FWindow->resize(1366, 768);
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->Select(Device(1), nullptr, true, 0);
  // One layout pass can post events for another, so several rounds are needed before the sizes
  // settle. Measuring earlier could read sizes that are about to change.
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ExpectTheFormFitsItsPanel(Form());
}

// At the default panel width the idle periods show all three captions without scrolling sideways.
TEST_P(DeviceScreensTest, TheIdlePeriodsShowTheirCaptionsWholeAtTheDefaultWidth) {
  // The window is wider here than in the test above, which leaves the value panel at its default
  // width while the captions are measured.
  if (!IsInstalled()) return;
  FWindow->resize(1600, 800);
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->Select(Device(1), nullptr, true, 0);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  auto* frame = Form()->findChild<TframeIdlePeriods*>();
  ASSERT_NE(frame, nullptr);
  ExpectCaptionsWhole(frame);
  // A maximum of 0 means there is nothing to scroll to sideways: all columns fit in the visible
  // width.
  EXPECT_EQ(frame->Grid()->horizontalScrollBar()->maximum(), 0);
  ExpectTheFormFitsItsPanel(Form());
}

// Runs the suite once for each backend it supplies. GetParam in AllTables tells which one is in
// use.
OVL_INSTANTIATE_DB_SUITE(DeviceScreensTest);

}  // namespace
