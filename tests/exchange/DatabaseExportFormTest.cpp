// The page "Преобразование данных": its wizard, and an export started from it that keeps the page off
// until its end is told.

#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Common/OVLCoreU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "ExchangeScreens/OVLDatabaseExportForAnalyzeFormU.h"
#include "Import/OVLExchangeRegistrationU.h"
#include "Reports/OVLGroupViewExportSettingsPageU.h"
#include "Reports/OVLReportRegistrationU.h"
#include "Shell/OVLConnectionPageFormU.h"
#include "Shell/OVLMenuServiceU.h"
#include "platform/db/OVLDbDialect.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLEditors.h"
#include "support/OVLTestInstallation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Line 11 on the substation of energy system 7 in operation zone 5.
const char16_t* const KSeed =
    uR"(
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier")
    VALUES (1, 'Субъект оперативно-диспетчерского управления', 'Субъект оперативно-диспетчерского управления');
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "OrganizationTypeID") VALUES (5, 'ОДУ Урала', 'ОДУ-У', 1);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "IsEnterprise") VALUES (7, 'ОЭС Урала', 'ОЭС-У', FALSE);
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (6, 'кВ', 110);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "TESNEnterpriseID", "DispatchingOrganizationID", "VoltageID")
    VALUES (8, 'ПС Южная', 'ПС-Ю', 7, 5, 6);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "VoltageID") VALUES (11, 'Линия 1', 'Л-1', 6);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (11, 8);
  INSERT INTO "Execution" ("ID", "Name", "Identifier") VALUES (12, 'Шкаф', 'Шкаф');
  INSERT INTO "RegistrationGroup" ("ID", "Name", "Identifier", "Actual") VALUES (13, 'РЗ', 'РЗ', TRUE);
  INSERT INTO "PanelName" ("ID", "Name", "Identifier", "ExecutionID") VALUES (14, 'ШЭ2607', 'ШЭ2607', 12);
  INSERT INTO "SecondEquipmentNames" ("ID", "Name", "Identifier", "RegistrationGroupID") VALUES (15, 'ДЗ', 'ДЗ', 13);
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID")
    VALUES (16, 'ШЭ-1', 'ШЭ-1', 14, 8);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID", "SecondEquipmentNameID")
    VALUES (21, 'ДЗ', 'ДЗ', 16, 15);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (31, 'Первая', 11, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction")
    VALUES (41, 31, 1, 21, FALSE);
)";

// One object stands for both the menu and the closing of the program and keeps the last value told
// to each. Both flags start as true, so a false can only come from a call of the page.
class TFakeMenuControl final : public IUIMenuControl, public IApplicationCloseControl {
 public:
  void EnableMenu(bool AnEnabled) override { MenuEnabled = AnEnabled; }
  void EnableClose(bool AnEnabled) override { CloseEnabled = AnEnabled; }
  bool MenuEnabled = true;
  bool CloseEnabled = true;
};

// Builds the page over a seeded working database, once per backend. Tests reach its widgets by
// object name and press them as a user would; an export started this way ends through the event
// loop, which WaitForTheEnd keeps turning.
class DatabaseExportFormTest : public TOVLInstallationTest {
 protected:
  DatabaseExportFormTest() : TOVLInstallationTest(QString::fromUtf16(KSeed), {}) {}
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    // Without an installation Form stays null, which is why the tests begin with the same check.
    if (!IsInstalled()) return;
    // The books are filled before the page is built, because its settings are made of items from
    // these books, such as voltage 6 or function 21.
    ReadBooks();
    RegisterReportClasses();
    RegisterExchangeClasses();
    RegisterDatabaseExportForAnalyzePage();
    // The registrator is given the address of a member, so TearDown has to take it back before the
    // fixture is destroyed.
    OVLUIMenuServiceRegistrator()->RegisterUIMenuControl(&Menu);
    OVLUIMenuServiceRegistrator()->RegisterApplicationCloseControl(&Menu);
    Form = std::make_unique<TDatabaseExportForAnalyzeForm>();
    Form->resize(1000, 700);
    Form->show();
  }
  void TearDown() override {
    // The page goes first, while the menu controls are still registered and the books still exist.
    Form.reset();
    OVLUIMenuServiceRegistrator()->RegisterUIMenuControl(nullptr);
    OVLUIMenuServiceRegistrator()->RegisterApplicationCloseControl(nullptr);
    TOVLInstallationTest::TearDown();
  }
  // The frame names the working database itself.
  void TargetTheWorkingDatabase() {
    const QString working = OVLCore()->GetConnectionString();
    const auto value = [&](const QString& AKey) {
      return TOVLConnectionPageForm::GetValueFromConnectionString(working, AKey);
    };
    // The arguments are server or file, database, login, password and provider. The provider is
    // read from the same string, so the target matches the working database on either backend.
    Form->ConnectionForm()->SetConnectionSettings(value(u"Data Source"_s), value(u"Initial Catalog"_s),
                                                  value(u"User ID"_s), value(u"Password"_s),
                                                  TOVLConnectionSettings::GetProvider(working));
  }
  // Turns the event loop until the page reports the end, for at most 30 seconds. Merely sleeping
  // would block the thread on which the end is delivered. A failed ASSERT leaves this helper only;
  // the calling test goes on with its next line.
  void WaitForTheEnd() {
    QElapsedTimer timer;
    timer.start();
    while (Form->IsExportRunning() && timer.elapsed() < 30000) QCoreApplication::processEvents();
    ASSERT_FALSE(Form->IsExportRunning());
  }
  QLineEdit* Edit(const char* AName) { return Form->findChild<QLineEdit*>(QString::fromLatin1(AName)); }
  // isVisibleTo asks whether the label would be seen with the page shown, so the answer depends on
  // the label and the parents between it and the page, not on the state of the window.
  bool Warned() { return Form->findChild<QLabel*>(u"lblRealBase1"_s)->isVisibleTo(Form.get()); }

  TFakeMenuControl Menu;
  std::unique_ptr<TDatabaseExportForAnalyzeForm> Form;
};

// On PostgreSQL the frame takes over server, login and password but leaves the database name
// empty; on SQLite the file name is empty. Typing the missing part completes the address of the
// working database, and that has to bring up the warning.
TEST_P(DatabaseExportFormTest, TheFrameOffersTheWorkingServerAndWarnsOnTheWorkingDatabase) {
  if (!IsInstalled()) return;
  const QString working = OVLCore()->GetConnectionString();
  const auto value = [&](const QString& AKey) {
    return TOVLConnectionPageForm::GetValueFromConnectionString(working, AKey);
  };
  EXPECT_FALSE(Warned());
  if (GetParam() == TDbBackend::PostgreSQL) {
    EXPECT_EQ(Edit("edtServerName")->text(), value(u"Data Source"_s));
    EXPECT_EQ(Edit("edtLogin")->text(), value(u"User ID"_s));
    EXPECT_EQ(Edit("edtPassword")->text(), value(u"Password"_s));
    EXPECT_EQ(Edit("edtDBName")->text(), QString());
    // Key clicks pass through the edit's own key handling, so the warning is checked against
    // typing rather than against a value set by code.
    QTest::keyClicks(Edit("edtDBName"), value(u"Initial Catalog"_s));
  } else {
    EXPECT_EQ(Edit("edtFileName")->text(), QString());
    QTest::keyClicks(Edit("edtFileName"), value(u"Data Source"_s));
  }
  EXPECT_TRUE(Warned());
  // The password stays out of the string shown.
  if (GetParam() == TDbBackend::PostgreSQL) {
    EXPECT_FALSE(Edit("edtConnectionString")->text().contains(u"Password="_s + value(u"Password"_s)));
  }
}

TEST_P(DatabaseExportFormTest, TheSettingsTakeTheTickedItemsOfTheChosenGroupingOnly) {
  if (!IsInstalled()) return;
  // Page 2 is the third of the wizard, counted from zero. The cast gives null if another page
  // stands there, and the test stops before using it.
  auto* grouping = dynamic_cast<TGroupViewSettingsPage*>(Form->SettingsPage(2));
  ASSERT_NE(grouping, nullptr);
  // An absent list and an empty one both give no IDs here, so the test asks has_value separately.
  const auto ids = [](const auto& AList) {
    QList<int> result;
    if (AList)
      for (const auto* item : *AList) result << item->GetID();
    return result;
  };
  struct TCase {
    int Line;
    bool ByZones;
  };
  for (const TCase c : {TCase{1, true}, TCase{0, false}}) {
    grouping->GroupTypeBox()->setCurrentIndex(c.Line);
    Form->ResetControls();  // everything ticked, the grouping kept
    const auto settings = Form->BuildSettings();
    // The list of the grouping not chosen must be absent, not empty: in the selection of cards an
    // absent list does not restrict, while an empty one lets no card through.
    EXPECT_EQ(settings->GetOrganizations().has_value(), c.ByZones) << c.Line;
    EXPECT_EQ(settings->GetEnterprises().has_value(), !c.ByZones) << c.Line;
    EXPECT_EQ(c.ByZones ? ids(settings->GetOrganizations()) : ids(settings->GetEnterprises()),
              (c.ByZones ? QList<int>{5} : QList<int>{7}))
        << c.Line;
    EXPECT_EQ(ids(settings->GetVoltages()), QList<int>{6}) << c.Line;
    EXPECT_EQ(ids(settings->GetSecondEquipments()), QList<int>{21}) << c.Line;
    // Every card, as in the reports, unless the user takes the box off.
    EXPECT_TRUE(settings->GetNeedCorrect()) << c.Line;
  }
  Form->findChild<QCheckBox*>(u"chkCalcWithNeedCorrect"_s)->setChecked(false);
  EXPECT_FALSE(Form->BuildSettings()->GetNeedCorrect());
}

TEST_P(DatabaseExportFormTest, AReloadReadsTheCardsAgain) {
  if (!IsInstalled()) return;
  TBaseClassifier* cards = ClassifiersController()->Get<TOVLEventCards>();
  ASSERT_EQ(cards->GetItemCount(), 1);
  // The row is written past the books, straight into the working database, so the count in memory
  // can grow only by reading again.
  Connection().Exec(
      u"INSERT INTO \"EventCard\" (\"ID\", \"Description\", \"NeedCorrect\") VALUES (?, ?, ?)"_s,
      QVariantList{32, u"Вторая"_s, Connection().Dialect().BoolValue(false)});
  Form->UpdateData(false);
  EXPECT_EQ(cards->GetItemCount(), 1);
  Form->UpdateData(true);
  EXPECT_EQ(cards->GetItemCount(), 2);
}

// A cleared end date must stop the export before it touches the target. Card 500 is put there
// beforehand so that an emptied target would be noticed.
TEST_P(DatabaseExportFormTest, AnIncompletePeriodStartsNoExport) {
  if (!IsInstalled()) return;
  TScopedMessageSink messages;
  TOVLTestDatabase target(TDbBackend::SQLite);
  target.RunScript(
      u"INSERT INTO \"EventCard\" (\"ID\", \"Description\", \"NeedCorrect\") VALUES (500, 'Прежняя', FALSE);"_s);
  // For SQLite the file alone names the database; the database name, login and password stay
  // empty.
  Form->ConnectionForm()->SetConnectionSettings(
      TOVLConnectionPageForm::GetValueFromConnectionString(target.ConnectionString(), u"Data Source"_s),
      QString(), QString(), QString(), TDBProvider::SQLite);
  Form->findChild<TOVLDateEdit*>(u"edtEndDate"_s)->Clear();
  Form->findChild<QPushButton*>(u"btnExport"_s)->click();
  // The refusal comes within the click itself, so there is no run to wait for.
  EXPECT_FALSE(Form->IsExportRunning());
  ASSERT_EQ(messages->Messages().size(), 1);
  EXPECT_EQ(messages->Messages()[0].Text, u"Неправильно указанные параметры:\r\nКонечная дата\r\n\r\n"_s);
  auto query = target.Connect()->Exec(u"SELECT COUNT(*) FROM \"EventCard\""_s);
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 1);
}

TEST_P(DatabaseExportFormTest, TheWizardStopsAtItsEnds) {
  if (!IsInstalled()) return;
  auto* list = Form->findChild<QListWidget*>(u"lbParameters"_s);
  QStringList captions;
  for (int i = 0; i < list->count(); ++i) captions << list->item(i)->text();
  EXPECT_EQ(captions, (QStringList{u"Дата"_s, u"Напряжение"_s, u"Представление-Единица представления"_s,
                                   u"Группа учёта"_s, u"Вид исполнения"_s, u"Функции устройств VOR"_s}));
  EXPECT_EQ(Form->CurrentPageIndex(), 0);
  Form->PriorPage();
  EXPECT_EQ(Form->CurrentPageIndex(), 0);
  // Eight steps from page 0 would lead to 8; the wizard has six pages and must stay on index 5,
  // with the list of captions following it.
  for (int i = 0; i < 8; ++i) Form->NextPage();
  EXPECT_EQ(Form->CurrentPageIndex(), 5);
  EXPECT_EQ(list->currentRow(), 5);
  Form->CancelPages();
  EXPECT_EQ(Form->CurrentPageIndex(), 0);
}

TEST_P(DatabaseExportFormTest, TheButtonIsOffWhileTheExportRunsAndTheEndIsTold) {
  if (!IsInstalled()) return;
  TScopedMessageSink messages;
  // The target is SQLite for both backends, so in the PostgreSQL run the rows also cross from one
  // kind of database to the other.
  TOVLTestDatabase target(TDbBackend::SQLite);
  const QString file =
      TOVLConnectionPageForm::GetValueFromConnectionString(target.ConnectionString(), u"Data Source"_s);
  Form->ConnectionForm()->SetConnectionSettings(file, QString(), QString(), QString(), TDBProvider::SQLite);
  auto* button = Form->findChild<QPushButton*>(u"btnExport"_s);
  button->click();
  // No events are processed between the click and WaitForTheEnd, so the end of the run cannot be
  // told before these checks.
  EXPECT_TRUE(Form->IsExportRunning());
  EXPECT_FALSE(button->isEnabled());
  // No other page may change the books the worker reads, and the program may not close under it.
  EXPECT_FALSE(Menu.MenuEnabled);
  EXPECT_FALSE(Menu.CloseEnabled);
  button->click();  // nothing: the button is off
  WaitForTheEnd();
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(Menu.MenuEnabled);
  EXPECT_TRUE(Menu.CloseEnabled);
  // One message although the button was clicked twice: the second click started nothing.
  ASSERT_EQ(messages->Messages().size(), 1);
  EXPECT_EQ(messages->Messages()[0].Text, u"Экспорт базы данных завершен."_s);
  {
    // Function card 41 is the only one in the seed and must arrive under its own ID. The block
    // closes the query before the page is used again.
    QSqlQuery query = target.Connect()->Exec(u"SELECT \"ID\" FROM \"FunctionCard\""_s);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 41);
    EXPECT_FALSE(query.next());
  }

  // The working database as the target: refused, with the export's own words.
  messages->Clear();
  // The same page is used again with a new target. The messages were cleared above, so the count
  // below belongs to this run alone.
  TargetTheWorkingDatabase();
  button->click();
  // This refusal is told at the end of a started run, unlike the incomplete period, so it has to
  // be waited for.
  WaitForTheEnd();
  ASSERT_EQ(messages->Messages().size(), 1);
  EXPECT_TRUE(messages->Messages()[0].Text.startsWith(
      u"Экспорт базы данных не завершен. \r\nОшибка при экспорте в внешнюю базу данных.\r\nВыбрана боевая база."_s))
      << messages->Messages()[0].Text.toStdString();
  // The working database still has its card: the refusal came before the step that empties a
  // target.
  EXPECT_EQ(Count(u"EventCard"_s), 1);
}

// Parameterised tests run only through an instantiation, which gives GetParam its backend.
OVL_INSTANTIATE_DB_SUITE(DatabaseExportFormTest);

}  // namespace
