/*
 * Checks how the client opens its database at start-up: which version it accepts, what it tells
 * the user and the log when it refuses, and that a refused database leaves the core without a
 * connection. Most cases go through StartWith, which closes the previous connection, sets the
 * string and starts again, while scoped sinks collect messages and log entries for comparison. The
 * core is one object for the whole process, so a case must not rely on the state an earlier one
 * left. CoreDBTest cases run on a real test database of each backend; CoreStart cases need no
 * database server.
 */
#include "Common/OVLConnectionSettingsU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLSettingsFileU.h"
#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestDatabase.h"
#include "support/OVLTestLogger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Ends in a blank, and the sentence appended to it below starts with one, so the joined texts have
// two blanks in that place.
const QString NotSet =
    u"Номер версии базы данных не установлен. Возможно база данных повреждена или имеет неверный формат. "_s;

QStringList Shown(TScopedMessageSink& ASink) {
  QStringList texts;
  for (const TMessage& m : ASink->Messages()) texts << m.Text;
  return texts;
}

// Opens the client's database as the start-up does, on the given connection string.
void StartWith(const QString& AConnectionString) {
  // Closes whatever an earlier case left open, so that GetConnection() afterwards tells the
  // outcome of this string alone.
  OVLCore()->ShutDownDB();
  OVLCore()->SetConnectionString(AConnectionString);
  OVLCore()->StartUPDB();
}

class CoreDBTest : public TOVLDatabaseTest {};

// Each case is checked twice: by CheckDBVersion on a connection of its own, then by a whole
// start-up on the same database, which must show the same text.
TEST_P(CoreDBTest, VersionCheckTexts) {
  struct Case {
    QString Script;
    bool Valid;
    QString Message;
  };
  // "SELECT 1" changes nothing and so gives the valid case. Versions 90 and 92 lie just below and
  // just above the expected 91: the older one asks to update the database, the newer one to update
  // the program.
  const QList<Case> cases = {
      {u"SELECT 1"_s, true, {}},
      {u"DELETE FROM \"VersionInfo\""_s, false, NotSet},
      {u"UPDATE \"VersionInfo\" SET \"Updated\" = NULL"_s, false,
       NotSet + u" Обратитесь к администратору комплекса."_s},
      {u"UPDATE \"VersionInfo\" SET \"Updated\" = 90"_s, false,
       u"Данная версия программного комплекса предназначена для работы с базой данных версии 91. Версия "
       u"выбранной "
       "базы  данных 90.\r\n\r\nНеобходимо либо обновить выбранную базу данных, либо выбрать другую базу "
       "данных. "
       "Обратитесь к администратору комплекса."_s},
      {u"UPDATE \"VersionInfo\" SET \"Updated\" = 92"_s, false,
       u"Данная версия программного комплекса предназначена для работы с базой данных версии 91. Версия "
       u"выбранной "
       "базы  данных 92.\r\n\r\nНеобходимо либо обновить комплекс, либо выбрать другую базу данных. "
       "Обратитесь к администратору комплекса."_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Script.toStdString());
    // The scripts damage the version row, so each case gets a new database.
    TOVLTestDatabase database(GetParam());
    database.RunScript(c.Script);
    auto connection = database.Connect();
    // Starts non-empty to show that the check overwrites the text, also with an empty one when the
    // version is right.
    QString message = u"stale"_s;
    EXPECT_EQ(TOVLCore::CheckDBVersion(connection.get(), message), c.Valid);
    EXPECT_EQ(message, c.Message);

    // The start-up shows the same text once, and a database of another version is then not used.
    TScopedMessageSink sink;
    StartWith(database.ConnectionString());
    EXPECT_EQ(Shown(sink), c.Valid ? QStringList() : QStringList{c.Message});
    EXPECT_EQ(OVLCore()->GetConnection() != nullptr, c.Valid);
    if (!c.Valid) {
      // GetConnection() is null here, and a query on it must end in an exception with the
      // service's own text.
      try {
        TOVLDALService::ExecuteQuery(OVLDALService()->GetConnection(), u"SELECT * FROM \"Voltage\""_s);
        ADD_FAILURE() << "a database of another version must not be read";
      } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), TOVLDALService::NoConnectionText);
      }
    }
    // The core has to let go of the database before the test database object ends with this pass
    // of the loop.
    OVLCore()->ShutDownDB();
  }
}

TEST_P(CoreDBTest, DatabaseWithoutVersionTableIsReportedAndNotUsed) {
  Database().RunScript(u"DROP TABLE \"VersionInfo\""_s);
  QString message;
  EXPECT_FALSE(TOVLCore::CheckDBVersion(&Connection(), message));
  // Only the beginning is compared; what follows it is left open.
  EXPECT_TRUE(message.startsWith(NotSet + u" Обратитесь к администратору комплекса."_s))
      << message.toStdString();
  TScopedMessageSink sink;
  StartWith(Database().ConnectionString());
  EXPECT_EQ(sink->Messages().size(), 1);
  EXPECT_EQ(OVLCore()->GetConnection(), nullptr);
}

// A database another process holds at start is not taken for a damaged one; the error is logged.
TEST_P(CoreDBTest, DatabaseLockedByAnotherProcessAtStartIsNamed) {
  if (GetParam() != TDbBackend::SQLite) GTEST_SKIP() << "a lock on the whole file is SQLite's";
  // The fixture's own connection plays the other process and holds the lock until the ROLLBACK
  // below.
  Connection().Exec(u"BEGIN EXCLUSIVE"_s);
  // A short wait in milliseconds makes the start-up give up on the lock quickly.
  TDbConnection::SetSQLiteBusyTimeout(100);
  TScopedMessageSink sink;
  TScopedTestLogger log;
  StartWith(Database().ConnectionString());
  // The timeout is static, so without this line the 100 ms would carry over into later tests.
  TDbConnection::SetSQLiteBusyTimeout(10000);
  const QString expected =
      u"База данных занята другим процессом, поэтому номер её версии прочитать не удалось.\r\nЗавершите "
      "работу этого процесса и перезапустите ПК \"Тэкрон\".\r\n\r\ndatabase is locked"_s;
  EXPECT_EQ(Shown(sink), QStringList{expected});
  // The log puts the error class in front of the very text the user was shown.
  EXPECT_EQ(log.Entries(), QStringList{u"Ошибка подключения к базе данных: EDBVersion: "_s + expected});
  EXPECT_EQ(OVLCore()->GetConnection(), nullptr);
  Connection().Exec(u"ROLLBACK"_s);
  OVLCore()->ShutDownDB();
}

TEST_P(CoreDBTest, ConnectionPageTestOpensAndClosesAConnection) {
  OVLCore();  // the core installs the opener when it is created at start-up
  // Begins non-empty, so a success has to clear it.
  QString error = u"stale"_s;
  EXPECT_TRUE(TOVLConnectionSettings::TestConnection(Database().ConnectionString(), error));
  EXPECT_TRUE(error.isEmpty());
}

OVL_INSTANTIATE_DB_SUITE(CoreDBTest);

// Nothing is expected to listen on port 1 of the local machine, so the connection fails without a
// server being set up.
TEST(CoreStart, ServerThatIsDownGivesExactlyOneMessage) {
  TScopedMessageSink sink;
  TScopedTestLogger log;
  StartWith(
      u"Provider=PostgreSQL;Data Source=127.0.0.1:1;Password=secret;Initial Catalog=OVL;"
      "Persist Security Info=True;User ID=vor;"_s);
  const QStringList shown = Shown(sink);
  // An assertion that stops the test, because shown[0] is read next.
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(u"Соединение с базой данных не установлено.\r\n\r\nОшибка: "_s));
  // The fixed beginning is 53 characters long, so more than 60 means at least 8 characters of
  // reason.
  EXPECT_GT(shown[0].size(), 60);  // the server's reason follows
  // The connection string carries this password, and the text shown must not repeat it.
  EXPECT_FALSE(shown[0].contains(u"secret"_s));
  EXPECT_EQ(OVLCore()->GetConnection(), nullptr);
  // The log has what the user saw, with the class of the error.
  EXPECT_EQ(log.Entries(),
            QStringList{u"Ошибка подключения к базе данных: EDbError (Connection): "_s + shown[0]});

  QString error;
  OVLCore();
  EXPECT_FALSE(TOVLConnectionSettings::TestConnection(
      u"Provider=PostgreSQL;Data Source=127.0.0.1:1;Initial Catalog=OVL;User ID=vor;"_s, error));
  EXPECT_FALSE(error.isEmpty());
}

// Each refusal must give exactly one message, one log entry and no connection. A file missing from
// an existing folder and a missing folder have different texts.
TEST(CoreStart, FileChecksAndRefusedProviders) {
  QTemporaryDir folder;
  const QString existing = folder.filePath(u"exists.sdf"_s);
  {
    // An empty file is enough: it shows that the provider is refused although the file is there.
    // It is closed at the end of the block.
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  struct Case {
    QString ConnectionString;
    QString Message;
  };
  const QList<Case> cases = {
      {u""_s, u"Не найден файл базы данных"_s},
      {u"Provider=SQLite;Data Source="_s + folder.filePath(u"missing.sqlite"_s) + u";"_s,
       u"Не найден файл базы данных"_s},
      {u"Provider=SQLite;Data Source="_s + folder.filePath(u"no/such/folder/OVL.sqlite"_s) + u";"_s,
       u"Невозможно открыть базу данных.\rПроверьте настройки подключения к базе данных."_s},
      {u"Provider=Microsoft.SQLSERVER.CE.OLEDB.3.5;Data Source="_s + existing + u";"_s,
       u"Соединение с базой данных не установлено.\r\n\r\nОшибка: Поставщик данных "
       "\"Microsoft.SQLSERVER.CE.OLEDB.3.5\" не поддерживается."_s},
      // A provider that is wrong or missing is named, whether the file is there or not.
      {u"Provider=SQLLite;Data Source="_s + folder.filePath(u"missing.sqlite"_s) + u";"_s,
       u"Соединение с базой данных не установлено.\r\n\r\nОшибка: Поставщик данных \"SQLLite\" не "
       "поддерживается."_s},
      {u"Data Source="_s + folder.filePath(u"missing.sqlite"_s) + u";"_s,
       u"Соединение с базой данных не установлено.\r\n\r\nОшибка: В строке подключения не указан поставщик "
       "данных (Provider)."_s},
      {u"Data Source "_s + existing,
       u"Соединение с базой данных не установлено.\r\n\r\nОшибка: В строке подключения не указан поставщик "
       "данных (Provider)."_s},
      {u"Provider=;Data Source="_s + existing + u";"_s,
       u"Соединение с базой данных не установлено.\r\n\r\nОшибка: В строке подключения не указан поставщик "
       "данных (Provider)."_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ConnectionString.toStdString());
    TScopedMessageSink sink;
    TScopedTestLogger log;
    StartWith(c.ConnectionString);
    EXPECT_EQ(Shown(sink), QStringList{c.Message});
    EXPECT_EQ(OVLCore()->GetConnection(), nullptr);
    ASSERT_EQ(log.Entries().size(), 1);
    // The class name after the prefix differs between cases, so only its first letter "E" is
    // compared.
    EXPECT_TRUE(log.Entries()[0].startsWith(u"Ошибка подключения к базе данных: E"_s));
    EXPECT_TRUE(log.Entries()[0].contains(c.Message));
  }
  EXPECT_FALSE(QFile::exists(folder.filePath(u"missing.sqlite"_s)));  // never created by the client
}

// A stored password that does not decrypt here is said to be unreadable; it never goes to the server.
TEST(CoreStart, PasswordThatCannotBeDecryptedIsAskedForAgain) {
  QTemporaryDir folder;
  const QString ini = folder.filePath(u"OVLClient.ini"_s);
  // Two key files play two users: the password is saved under the first key and loaded under the
  // second.
  TOVLConnectionSettings::SetProtectionKeyFile(folder.filePath(u"mine/protect.key"_s));
  OVLConfig(ini);
  OVLConnectionSettings()->SetConnString(
      u"Provider=PostgreSQL;Data Source=127.0.0.1:1;Password=secret;Initial Catalog=OVL;User ID=vor;"_s);
  OVLSaveSettings();
  TOVLConnectionSettings::SetProtectionKeyFile(folder.filePath(u"other/protect.key"_s));
  OVLConfig(ini);
  TScopedMessageSink sink;
  TScopedTestLogger log;
  // StartWith is not used here because it would set a string; this start has to work with the
  // settings loaded from the ini file.
  OVLCore()->ShutDownDB();
  OVLCore()->StartUPDB();
  const QString expected =
      u"Сохранённый пароль подключения к базе данных не удалось прочитать: он сохранён другим пользователем "
      "или на другом компьютере либо повреждён.\r\nВведите пароль заново на странице подключения к базе "
      "данных."_s;
  EXPECT_EQ(Shown(sink), QStringList{expected});
  EXPECT_EQ(log.Entries(), QStringList{u"Ошибка подключения к базе данных: EDataProtection: "_s + expected});
  EXPECT_EQ(OVLCore()->GetConnection(), nullptr);
  // The ini file, the key file and the connection string are shared by the process, so they are
  // put back for later tests.
  OVLCloseConfigIniFile();
  TOVLConnectionSettings::SetProtectionKeyFile({});
  OVLConnectionSettings()->SetConnString({});
}

// Nothing is connected here: the string is only taken apart. "db.local:5433" gives the host and
// port 5433, and the readable name has neither user nor password.
TEST(CoreStart, ReadableNameIsDataSourceAndCatalog) {
  OVLCore()->SetConnectionString(
      u"Provider=PostgreSQL;Data Source=db.local:5433;Initial Catalog=OVL;User ID=vor;Password=x;"_s);
  EXPECT_EQ(OVLCore()->GetDataSourceReadableName(), u"db.local:5433/OVL"_s);
  TDbConnectionParams params;
  QString error;
  ASSERT_TRUE(TOVLCore::ConnectionParams(OVLCore()->GetConnectionString(), params, error));
  EXPECT_EQ(params.Host, u"db.local"_s);
  EXPECT_EQ(params.Port, 5433);
  EXPECT_EQ(params.Database, u"OVL"_s);
  EXPECT_EQ(params.User, u"vor"_s);
}

}  // namespace
