// The connection page and the user settings page over a real database of each backend and a settings
// file in a temporary folder, with scripted message and file-dialog services.

#include "Common/OVLCoreU.h"
#include "Common/OVLSettingsFileU.h"
#include "Common/OVLUserSettingsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Shell/FilterStateServiceU.h"
#include "Shell/OVLConnectionPageFormU.h"
#include "Shell/OVLUserSettingsPageFormU.h"

#include "platform/ini/OVLIniFiles.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestInstallation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Object names of the page's five check boxes, for findChild. A name that does not match gives a
// null pointer, which the loops below use without a check.
const char* const KChecks[] = {"chkHighlightDismountedEquipment", "chkAutoFillSecondEquipmentDates",
                               "chkSaveFilterState", "chkNotShowDismountedSecondEquipmentInFunctionCard",
                               "chkAutoFillEstimationInCards"};

// Two organisations and one energy system. The tests rely on these rows: organisation ID 2 and
// energy system ID 1 are selected by number, and the first organisation serves as a filter choice.
const char16_t KSeed[] =
    uR"(
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder") VALUES (1, 'Южные сети', 'ЮС', 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder") VALUES (2, 'Северные сети', 'СС', 2);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "SortOrder", "IsEnterprise") VALUES (1, 'Энергосистема', 'ЭС', 1, FALSE);
)";

class AdministrationPagesTest : public TOVLInstallationTest {
 protected:
  AdministrationPagesTest()
      : TOVLInstallationTest(QString::fromUtf16(KSeed), {u"Organization"_s, u"TESNEnterprise"_s}) {}
  // Prepares the state that the pages work on, in order: the books, a protection key file in the
  // temporary folder, the settings file, the user settings read from it, and finally the database
  // connection. The connection string must be set before StartUPDB, which connects with it.
  // Returning early when nothing is installed does not stop the test body, so each test repeats
  // the IsInstalled check.
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    ReadBooks();
    TOVLConnectionSettings::SetProtectionKeyFile(FDir.filePath(u"protect.key"_s));
    OVLConfig(IniPath());
    OVLUserSettings()->SetIniFile(OVLGetConfigIniFile());
    OVLUserSettings()->ReadSettings();
    OVLCore()->SetConnectionString(Database().ConnectionString());
    OVLCore()->StartUPDB();
  }
  // The user settings let go of the file object before OVLCloseConfigIniFile closes it; otherwise
  // they would keep a pointer to it into the next test. The key file is set for the whole class
  // and is reset as well.
  void TearDown() override {
    OVLUserSettings()->SetIniFile(nullptr);
    OVLCloseConfigIniFile();
    TOVLConnectionSettings::SetProtectionKeyFile({});
    TOVLInstallationTest::TearDown();
  }
  QString IniPath() const { return FDir.filePath(u"OVLClient.ini"_s); }
  // A missing file reads as empty text, so comparing before and after also works when nothing has
  // been saved yet.
  QString IniText() const {
    QFile file(IniPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  // The one message shown since the last call.
  QString Shown() {
    // EXPECT is used because ASSERT cannot leave a function that returns a value. The test
    // therefore goes on after a wrong count, and the next line must not take the last message of
    // an empty list.
    EXPECT_EQ(FMessages->Messages().size(), 1);
    const QString text = FMessages->Messages().isEmpty() ? QString() : FMessages->Messages().last().Text;
    // Clearing here lets the next call expect exactly one message again.
    FMessages->Clear();
    return text;
  }
  static QString ShownString(const TOVLConnectionPageForm& APage) {
    return APage.findChild<QLineEdit*>(u"edtConnectionString"_s)->text();
  }

  QTemporaryDir FDir;
  TScopedMessageSink FMessages;
  TScopedFileDialogSink FDialogs;
};

TEST_P(AdministrationPagesTest, ConnectionTestsTellTheCurrentAGoodAndABadDatabaseApart) {
  if (!IsInstalled()) return;
  TOVLConnectionPageForm page;
  // Fills the page from the connection string the core holds.
  page.UpdateData(true);
  EXPECT_EQ(page.GetConnectionString(), Database().ConnectionString());
  // The string is the one in use and the connection is open, so the page only reports that and
  // makes no new connection.
  page.CheckConnection();
  EXPECT_EQ(Shown(), u"Соединение с данной базой данных уже установлено"_s);

  TOVLTestDatabase other(GetParam());
  const TDbConnectionParams& params = other.Params();
  const TDBProvider provider =
      GetParam() == TDbBackend::SQLite ? TDBProvider::SQLite : TDBProvider::PostgreSQL;
  // One argument serves both kinds: the file path for SQLite, and host and port, such as
  // "host:5432", for PostgreSQL.
  const QString server =
      provider == TDBProvider::SQLite ? params.Database : params.Host + u':' + QString::number(params.Port);
  page.SetConnectionSettings(server, params.Database, params.User, params.Password, provider);
  page.CheckConnection();
  EXPECT_EQ(Shown(), u"Соединение с базой данных установлено успешно."_s);

  // The current string while the start failed to connect is tested for real.
  page.UpdateData(true);
  // The string on the page is still the current one, but no connection is open any more, so the
  // answer must come from a real attempt and not from the comparison of strings.
  OVLCore()->ShutDownDB();
  page.CheckConnection();
  EXPECT_EQ(Shown(), u"Соединение с базой данных установлено успешно."_s);
  // Connects again so that the rest of the test and TearDown find the usual state.
  OVLCore()->StartUPDB();

  // An embedding page's own test replaces the default one.
  page.SetOnTestConnection([](const QString& AConnString, QString& AError) {
    // The text is appended to the page's own message as it is, so it brings its own line break.
    // Naming the provider proves that the handler received the string built from the fields.
    AError =
        u"\r\nцель: "_s + TOVLConnectionSettings::GetValueFromConnectionString(AConnString, u"Provider"_s);
    return false;
  });
  page.SetConnectionSettings(server, params.Database, params.User, params.Password, provider);
  page.CheckConnection();
  EXPECT_EQ(Shown(), u"Соединение с базой данных не установлено.\r\nцель: "_s +
                         (provider == TDBProvider::SQLite ? u"SQLite"_s : u"PostgreSQL"_s));
}

TEST_P(AdministrationPagesTest, ABadSQLiteFileFailsTheTestWithItsReasonAndIsNeverCreated) {
  if (!IsInstalled()) return;
  const QString missing = FDir.filePath(u"missing.sqlite"_s);
  const QString text = FDir.filePath(u"notes.txt"_s);
  {
    // The block closes the file, so its text is on disk before the page tries to open it.
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("these are not the tables you are looking for\n");
  }
  TOVLTestDatabase older(TDbBackend::SQLite);
  // A proper database whose stored version number is changed to 90, so it opens but does not fit
  // the program.
  older.Connect()->Exec(u"UPDATE \"VersionInfo\" SET \"Updated\" = 90"_s);

  // Reason is text that must appear in the message. Only the version row has one, the number 90;
  // for the others the common opening is the real check, since any string contains an empty one.
  struct TCase {
    const char* Name;
    QString File;
    QString Reason;
  } cases[] = {
      {"missing", missing, {}},
      {"not a database", text, {}},
      {"another version", older.Params().Database, u"90"_s},
  };
  TOVLConnectionPageForm page;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    page.SetConnectionSettings(c.File, {}, {}, {}, TDBProvider::SQLite);
    page.CheckConnection();
    const QString shown = Shown();
    EXPECT_TRUE(
        shown.startsWith(u"Соединение с базой данных не установлено.\r\nНеудачная попытка подключения."_s))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(c.Reason)) << shown.toStdString();
  }
  // SQLite by default creates a missing file when it opens one, which would leave an empty
  // database behind after a mere test.
  EXPECT_FALSE(QFile::exists(missing));

  // A failed Apply changes neither the settings file nor the connection.
  const QString before = IniText();
  page.SetConnectionSettings(missing, {}, {}, {}, TDBProvider::SQLite);
  // Apply tests the connection first and stops when that fails. The checks below cover what it
  // must leave alone: the file, the string in the core, the open connection and the restart flag.
  page.Apply();
  EXPECT_TRUE(Shown().startsWith(u"Соединение с базой данных не установлено."_s));
  EXPECT_EQ(IniText(), before);
  EXPECT_EQ(OVLCore()->GetConnectionString(), Database().ConnectionString());
  EXPECT_NE(OVLCore()->GetConnection(), nullptr);
  EXPECT_FALSE(OVLNeedsRestart());
}

TEST_P(AdministrationPagesTest, ApplySavesTheProtectedStringAndRestarts) {
  if (!IsInstalled()) return;
  TOVLTestDatabase other(GetParam());
  const TDbConnectionParams& params = other.Params();
  const bool file = GetParam() == TDbBackend::SQLite;
  TOVLConnectionPageForm page;
  page.SetConnectionSettings(file ? params.Database : params.Host + u':' + QString::number(params.Port),
                             params.Database, params.User, params.Password,
                             file ? TDBProvider::SQLite : TDBProvider::PostgreSQL);
  // Taken before Apply, to be compared with what the core and the settings file hold afterwards.
  const QString applied = page.GetConnectionString();
  page.Apply();
  EXPECT_EQ(Shown(),
            u"Для применения настроек необходимо перезапустить программу.\rПрограмма будет перезапущена."_s);
  EXPECT_TRUE(OVLNeedsRestart());
  // The old database is closed: nothing read from it is used again before the fresh start.
  EXPECT_EQ(OVLCore()->GetConnection(), nullptr);
  // The core already holds the new string although nothing is connected; the connection is made at
  // the next start.
  EXPECT_EQ(OVLCore()->GetConnectionString(), applied);

  // A separate reader looks at the file itself and not at an object the page may have written
  // through.
  TIniFile stored(IniPath());
  const QString saved = stored.ReadString(u"DBConnection"_s, u"ConnectionString"_s, {});
  // Removing the protection must give back the exact string. This needs the key file that was set
  // in SetUp.
  EXPECT_EQ(TOVLConnectionSettings::UnprotectConnectionString(saved), applied);
  // A SQLite database may have no password, and then there is nothing to hide: the comparison
  // would set an empty text against an empty one and fail.
  if (!params.Password.isEmpty()) {
    EXPECT_NE(TOVLConnectionSettings::GetValueFromConnectionString(saved, u"Password"_s), params.Password);
  }
}

// A first start (no string) offers the embedded file without a warning; a refused kind is named in red.
TEST_P(AdministrationPagesTest, AnEmptyStringOffersTheEmbeddedFileAndARefusedKindIsWarned) {
  if (!IsInstalled()) return;
  const struct {
    const char* Name;
    QString ConnectionString;
    bool Warned;
  } cases[] = {
      {"empty", QString(), false},
      {"blank", u"  "_s, false},
      {"old compact file", u"Provider=Microsoft.SQLSERVER.CE.OLEDB.3.5;Data Source=C:\\OVL.sdf;"_s, true},
  };
  // The loop replaces the string in the core, so the real one is kept and put back at the end.
  const QString saved = OVLCore()->GetConnectionString();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    OVLCore()->SetConnectionString(c.ConnectionString);
    TOVLConnectionPageForm page;
    page.UpdateData(true);
    // The page itself is never shown, so isVisible would be false for each of its children.
    // isVisibleTo asks whether the label would appear if the page did.
    EXPECT_EQ(page.findChild<QLabel*>(u"lblCEWarning"_s)->isVisibleTo(&page), c.Warned);
    // An empty or blank string selects the SQLite file and shows the file name field. A string of
    // the refused kind selects PostgreSQL, and the field stays hidden.
    EXPECT_EQ(page.findChild<QComboBox*>(u"cbProvider"_s)->currentText(),
              c.Warned ? u"Сервер PostgreSQL"_s : u"Файл базы данных SQLite"_s);
    EXPECT_EQ(page.findChild<QLineEdit*>(u"edtFileName"_s)->isVisibleTo(&page), !c.Warned);
  }
  OVLCore()->SetConnectionString(saved);
}

TEST_P(AdministrationPagesTest, TheRealBaseWarningComparesNormalisedIdentities) {
  if (!IsInstalled()) return;
  TOVLConnectionPageForm page;
  // Sets the page up as one embedded in another: no Apply button, and a warning when the chosen
  // database is the one in use. The check also adds the hint to the database name label.
  page.SetShowApplyButton(false);
  page.SetUseRealBaseCheck(true);
  EXPECT_TRUE(
      page.findChild<QLabel*>(u"lblDBName"_s)->text().endsWith(u" (укажите пустую БД со структурой)"_s));
  const TDbConnectionParams& params = Database().Params();
  // Evaluated anew at each call, so it shows the label's state after the latest
  // SetConnectionSettings.
  const auto warned = [&] { return page.findChild<QLabel*>(u"lblRealBase1"_s)->isVisibleTo(&page); };
  if (GetParam() == TDbBackend::SQLite) {
    const QFileInfo file(params.Database);
    // The extra "/./" changes the text of the path but not the file it leads to, so the warning
    // must still appear.
    page.SetConnectionSettings(file.absolutePath() + u"/./" + file.fileName(), {}, {}, {},
                               TDBProvider::SQLite);
    EXPECT_TRUE(warned());
    // One more letter makes the path lead to a different file. That file need not exist for the
    // comparison.
    page.SetConnectionSettings(params.Database + u'x', {}, {}, {}, TDBProvider::SQLite);
    EXPECT_FALSE(warned());
  } else {
    const QString host = params.Host.toUpper();
    // Host and database name are given in capitals and with another user; neither case nor user
    // makes it a different database.
    page.SetConnectionSettings(host + u':' + QString::number(params.Port), params.Database.toUpper(),
                               u"other"_s, {}, TDBProvider::PostgreSQL);
    EXPECT_TRUE(warned());
    QString changed = params.Database;
    // Changes just the last letter and makes sure that it really differs: a name ending in x gets
    // y, and any other gets x.
    changed[changed.size() - 1] = changed.back() == u'x' ? u'y' : u'x';
    page.SetConnectionSettings(host + u':' + QString::number(params.Port), changed, {}, {},
                               TDBProvider::PostgreSQL);
    EXPECT_FALSE(warned());
  }
  // The query used by the embedding page has to agree with the label.
  EXPECT_TRUE(page.IsRealBaseSelected() == warned());
  // Hidden apply: the embedding page applies nothing through it.
  page.Apply();
  EXPECT_TRUE(FMessages->Messages().isEmpty());
}

TEST_P(AdministrationPagesTest, UserSettingsShowApplyAndCancel) {
  if (!IsInstalled()) return;
  TOVLUserSettingsPageForm page;
  page.UpdateUI();
  auto* zone = page.findChild<QComboBox*>(u"cbTimeZone"_s);
  QStringList offered;
  // The list is read from the control in display order, so both the wording and the sequence of
  // the zones are checked.
  for (int i = 0; i < zone->count(); ++i) offered << zone->itemText(i);
  // MSK+1 is not in the list, and the last part of this test depends on that. In a fresh file the
  // zone is the default -1, which the page shows as MSK-1.
  EXPECT_EQ(offered, (QStringList{u"MSK-1"_s, u"MSK"_s, u"MSK+2"_s, u"MSK+3"_s, u"MSK+4"_s, u"MSK+5"_s,
                                  u"MSK+6"_s, u"MSK+7"_s, u"MSK+8"_s}));
  // A fresh file.
  EXPECT_EQ(zone->currentText(), u"MSK-1"_s);
  EXPECT_EQ(page.GetUserOrganization(), nullptr);
  EXPECT_EQ(page.GetUserTESNEnterprise(), nullptr);
  for (const char* name : KChecks)
    EXPECT_FALSE(page.findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked()) << name;

  // Cancel after changing every control restores them.
  zone->setCurrentIndex(zone->findText(u"MSK+3"_s));
  for (const char* name : KChecks) page.findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(true);
  // Nothing has been applied yet, so Cancel goes back to the stored values and the controls return
  // to their first state.
  page.Cancel();
  EXPECT_EQ(zone->currentText(), u"MSK-1"_s);
  for (const char* name : KChecks)
    EXPECT_FALSE(page.findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked()) << name;

  zone->setCurrentIndex(zone->findText(u"MSK+3"_s));
  page.findChild<QCheckBox*>(u"chkSaveFilterState"_s)->setChecked(true);
  page.Apply();
  {
    TIniFile stored(IniPath());
    EXPECT_EQ(stored.ReadInteger(u"UserSettings"_s, u"UserTimeZone"_s, 0), 3);
    // The default passed to each read is the opposite of the expected value, here and in the next
    // line, so a key missing from the file would fail the check.
    EXPECT_TRUE(stored.ReadBool(u"UserSettings"_s, u"SaveFilterState"_s, false));
    EXPECT_FALSE(stored.ReadBool(u"UserSettings"_s, u"AutoFillEstimationInCards"_s, true));
  }
  // A second page shows that the values come from the shared settings and not from the controls of
  // the first.
  TOVLUserSettingsPageForm reopened;
  reopened.UpdateUI();
  EXPECT_EQ(reopened.findChild<QComboBox*>(u"cbTimeZone"_s)->currentText(), u"MSK+3"_s);
  EXPECT_TRUE(reopened.GetSaveFilterState());

  // The stored organisation and energy system are chosen and stored back by ID.
  OVLUserSettings()->SetUserOrganizationID(2);
  OVLUserSettings()->SetUserTESNEnterpriseID(1);
  reopened.UpdateUI();
  // ASSERT stops the test here, because the next line uses the pointer.
  ASSERT_NE(reopened.GetUserOrganization(), nullptr);
  EXPECT_EQ(reopened.GetUserOrganization()->GetID(), 2);
  ASSERT_NE(reopened.GetUserTESNEnterprise(), nullptr);
  EXPECT_EQ(reopened.GetUserTESNEnterprise()->GetID(), 1);
  // Applies without any change: the items shown must turn back into the same IDs. The reads below
  // use the default 0, which differs from both.
  reopened.Apply();
  EXPECT_EQ(TIniFile(IniPath()).ReadInteger(u"UserSettings"_s, u"UserOrganization"_s, 0), 2);
  EXPECT_EQ(TIniFile(IniPath()).ReadInteger(u"UserSettings"_s, u"UserTESNEnterprise"_s, 0), 1);

  // A hand-edited zone that is not offered opens and is kept by Apply.
  OVLUserSettings()->SetUserTimeZone(1);
  reopened.UpdateUI();
  // The stored 1 is not among the offered zones but must still be displayed. If the page fell back
  // to another entry, Apply would overwrite the user's value with it.
  EXPECT_EQ(reopened.findChild<QComboBox*>(u"cbTimeZone"_s)->currentText(), u"MSK+1"_s);
  reopened.Apply();
  EXPECT_EQ(TIniFile(IniPath()).ReadInteger(u"UserSettings"_s, u"UserTimeZone"_s, 0), 1);
}

TEST_P(AdministrationPagesTest, UserSettingsApplyAndCancelForgetTheFilterSelections) {
  if (!IsInstalled()) return;
  TOVLUserSettingsPageForm page;
  page.UpdateUI();
  // Saving of the filter state is switched on and applied first, so the selections are dropped
  // below even though the user wants them kept.
  page.findChild<QCheckBox*>(u"chkSaveFilterState"_s)->setChecked(true);
  page.Apply();
  TFilterStateService* service = FilterStateService();
  TOVLBaseItemList<TBaseClassifierItem> chosen;
  chosen.AddItem(ClassifiersController()->Get(TOVLOrganizations::ClassInfo())->GetItem(0));
  // Runs the same check for both ways of closing the page, starting each time from a newly set
  // selection.
  for (const auto& close :
       {std::function<void()>([&] { page.Apply(); }), std::function<void()>([&] { page.Cancel(); })}) {
    service->RestoreFilterState({});
    service->SetManagingOrganizations(chosen);
    // Makes sure that the selection is in place; otherwise the zero count after closing would
    // prove nothing.
    ASSERT_EQ(service->GetManagingOrganizations().GetCount(), 1);
    close();
    EXPECT_EQ(service->GetManagingOrganizations().GetCount(), 0);
    // Apart from the current selection, no saved state may be left that could be restored.
    EXPECT_FALSE(service->RestoreFilterState({}));
  }
}

TEST_P(AdministrationPagesTest, ThePagesFocusTheirFirstFieldWhenShown) {
  if (!IsInstalled()) return;
  TOVLUserSettingsPageForm settings;
  TOVLConnectionPageForm connection;
  const std::pair<QWidget*, QWidget*> cases[] = {
      {&settings, settings.findChild<QWidget*>(u"pedOrganization"_s)},
      {&connection, connection.findChild<QWidget*>(u"cbProvider"_s)}};
  // Focus goes to the page itself, and the page has to pass it on to its first field.
  for (const auto& [page, first] : cases) {
    page->show();
    // Qt reports a focus widget only for the active window, so the page must be activated as well
    // as shown.
    QApplication::setActiveWindow(page);
    page->setFocus();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << page->objectName().toStdString();
    // The first field may be a compound control whose inner editor takes the focus, so a child of
    // it is accepted too.
    EXPECT_TRUE(focused == first || first->isAncestorOf(focused)) << focused->objectName().toStdString();
    // Hidden before the next round, so that the focus found there belongs to the next page.
    page->hide();
  }
}

// Runs the tests above once for each backend. The two tests below are plain ones and need no
// database.
OVL_INSTANTIATE_DB_SUITE(AdministrationPagesTest);

TEST(ConnectionPage, TheShownStringMasksThePassword) {
  TOVLConnectionPageForm page;
  // The password contains a semicolon, which also separates the parts of a connection string. It
  // must therefore be quoted, or the value would end after "s3cr".
  page.SetConnectionSettings(u"db.local"_s, u"OVL"_s, u"vor"_s, u"s3cr;et"_s);
  EXPECT_EQ(page.GetConnectionString(),
            TOVLConnectionSettings::BuildConnectionString(u"db.local"_s, u"OVL"_s, u"vor"_s, u"s3cr;et"_s));
  EXPECT_TRUE(page.GetConnectionString().contains(u"Password=\"s3cr;et\";"_s));
  const QString shown = page.findChild<QLineEdit*>(u"edtConnectionString"_s)->text();
  // Looks for the first part only, so a mask that hid just the text after the semicolon would fail
  // as well. The real password stays in GetConnectionString, which is what gets tested and saved.
  EXPECT_FALSE(shown.contains(u"s3cr"_s)) << shown.toStdString();
  EXPECT_TRUE(shown.contains(u"User ID=vor;"_s));
  EXPECT_EQ(page.findChild<QLineEdit*>(u"edtPassword"_s)->echoMode(), QLineEdit::Password);
}

TEST(ConnectionPage, SameDatabaseIdentities) {
  const auto pg = [](const QString& AServer, const QString& ADatabase) {
    return TOVLConnectionSettings::BuildConnectionString(AServer, ADatabase, u"vor"_s, u"p"_s);
  };
  QTemporaryDir dir;
  const QString file = dir.filePath(u"OVL.sqlite"_s);
  // The file has to exist for the link to lead somewhere. The temporary QFile closes it at the end
  // of the statement.
  QFile(file).open(QIODevice::WriteOnly);
  // A symbolic link: a second name for the same file, recognised only if links are followed.
  QFile::link(file, dir.filePath(u"alias.sqlite"_s));
  const auto lite = [](const QString& APath) {
    return TOVLConnectionSettings::BuildConnectionString(APath, {}, {}, {}, TDBProvider::SQLite);
  };
  // A server without a port means PostgreSQL's usual 5432, so "db.local" equals "DB.Local:5432"
  // but not "db.local:5433". The path through "sub/.." must match although no folder "sub" exists,
  // so it has to be reduced as text. Different providers never match, even with the same server
  // text, and a string of an unsupported kind does not match even itself.
  struct TCase {
    QString One;
    QString Other;
    bool Same;
  } cases[] = {
      {pg(u"db.local"_s, u"OVL"_s), pg(u"DB.Local:5432"_s, u"ovl"_s), true},
      {pg(u"db.local:5433"_s, u"OVL"_s), pg(u"db.local"_s, u"OVL"_s), false},
      {pg(u"db.local"_s, u"OVL"_s), pg(u"db.local"_s, u"OVL2"_s), false},
      {pg(u"db.local"_s, u"OVL"_s), pg(u"db.other"_s, u"OVL"_s), false},
      {lite(file), lite(dir.filePath(u"alias.sqlite"_s)), true},
      {lite(file), lite(dir.path() + u"/sub/../OVL.sqlite"_s), true},
      {lite(file), lite(dir.filePath(u"OVL2.sqlite"_s)), false},
      {lite(file), pg(file, u"OVL"_s), false},
      {u"Provider=Microsoft.SQLSERVER.CE.OLEDB.3.5;Data Source=a;"_s,
       u"Provider=Microsoft.SQLSERVER.CE.OLEDB.3.5;Data Source=a;"_s, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TOVLCore::IsSameDatabase(c.One, c.Other), c.Same)
        << c.One.toStdString() << " / " << c.Other.toStdString();
}

}  // namespace
