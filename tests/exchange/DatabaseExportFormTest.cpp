// The page "Преобразование данных": its wizard, and an export started from it that keeps the page off
// until its end is told.

#include "Common/OVLCoreU.h"
#include "ExchangeScreens/OVLDatabaseExportForAnalyzeFormU.h"
#include "Import/OVLExchangeRegistrationU.h"
#include "Reports/OVLReportRegistrationU.h"
#include "Shell/OVLConnectionPageFormU.h"
#include "Shell/OVLMenuServiceU.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestInstallation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const char16_t* const KSeed =
    uR"(
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (6, 'кВ', 110);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "VoltageID") VALUES (11, 'Линия 1', 'Л-1', 6);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier") VALUES (21, 'ДЗ', 'ДЗ');
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (31, 'Первая', 11, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction")
    VALUES (41, 31, 1, 21, FALSE);
)";

class TFakeMenuControl final : public IUIMenuControl, public IApplicationCloseControl {
 public:
  void EnableMenu(bool AnEnabled) override { MenuEnabled = AnEnabled; }
  void EnableClose(bool AnEnabled) override { CloseEnabled = AnEnabled; }
  bool MenuEnabled = true;
  bool CloseEnabled = true;
};

class DatabaseExportFormTest : public TOVLInstallationTest {
 protected:
  DatabaseExportFormTest() : TOVLInstallationTest(QString::fromUtf16(KSeed), {}) {}
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    ReadBooks();
    RegisterReportClasses();
    RegisterExchangeClasses();
    RegisterDatabaseExportForAnalyzePage();
    OVLUIMenuServiceRegistrator()->RegisterUIMenuControl(&Menu);
    OVLUIMenuServiceRegistrator()->RegisterApplicationCloseControl(&Menu);
    Form = std::make_unique<TDatabaseExportForAnalyzeForm>();
    Form->resize(1000, 700);
    Form->show();
  }
  void TearDown() override {
    Form.reset();
    OVLUIMenuServiceRegistrator()->RegisterUIMenuControl(nullptr);
    OVLUIMenuServiceRegistrator()->RegisterApplicationCloseControl(nullptr);
    TOVLInstallationTest::TearDown();
  }
  TFakeMenuControl Menu;
  std::unique_ptr<TDatabaseExportForAnalyzeForm> Form;
};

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
  for (int i = 0; i < 8; ++i) Form->NextPage();
  EXPECT_EQ(Form->CurrentPageIndex(), 5);
  EXPECT_EQ(list->currentRow(), 5);
  Form->CancelPages();
  EXPECT_EQ(Form->CurrentPageIndex(), 0);
}

TEST_P(DatabaseExportFormTest, TheButtonIsOffWhileTheExportRunsAndTheEndIsTold) {
  if (!IsInstalled()) return;
  TScopedMessageSink messages;
  TOVLTestDatabase target(TDbBackend::SQLite);
  const QString file =
      TOVLConnectionPageForm::GetValueFromConnectionString(target.ConnectionString(), u"Data Source"_s);
  Form->ConnectionForm()->SetConnectionSettings(file, QString(), QString(), QString(), TDBProvider::SQLite);
  auto* button = Form->findChild<QPushButton*>(u"btnExport"_s);
  button->click();
  EXPECT_TRUE(Form->IsExportRunning());
  EXPECT_FALSE(button->isEnabled());
  // No other page may change the books the worker reads, and the program may not close under it.
  EXPECT_FALSE(Menu.MenuEnabled);
  EXPECT_FALSE(Menu.CloseEnabled);
  button->click();  // nothing: the button is off
  QElapsedTimer timer;
  timer.start();
  while (Form->IsExportRunning() && timer.elapsed() < 30000) QCoreApplication::processEvents();
  ASSERT_FALSE(Form->IsExportRunning());
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(Menu.MenuEnabled);
  EXPECT_TRUE(Menu.CloseEnabled);
  ASSERT_EQ(messages->Messages().size(), 1);
  EXPECT_EQ(messages->Messages()[0].Text, u"Экспорт базы данных завершен."_s);

  // The working database as the target: refused, with the export's own words.
  messages->Clear();
  Form->ConnectionForm()->SetConnectionSettings(TOVLConnectionPageForm::GetValueFromConnectionString(
                                                    OVLCore()->GetConnectionString(), u"Data Source"_s),
                                                QString(), QString(), QString(), TDBProvider::SQLite);
  button->click();
  timer.restart();
  while (Form->IsExportRunning() && timer.elapsed() < 30000) QCoreApplication::processEvents();
  ASSERT_EQ(messages->Messages().size(), 1);
  EXPECT_TRUE(messages->Messages()[0].Text.startsWith(
      u"Экспорт базы данных не завершен. \r\nОшибка при экспорте в внешнюю базу данных.\r\nВыбрана боевая база."_s))
      << messages->Messages()[0].Text.toStdString();
  EXPECT_EQ(Count(u"EventCard"_s), 1);
}

// The page works on the client's database whatever its kind; one backend is enough here.
INSTANTIATE_TEST_SUITE_P(Db, DatabaseExportFormTest, ::testing::Values(TDbBackend::SQLite),
                         OVLBackendParamName);

}  // namespace
