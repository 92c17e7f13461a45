/*
 * Checks how connection strings are built, read, masked and classified, and how they travel to the
 * settings file and back with the password protected. The storage tests follow one cycle:
 * OVLConfig reads the ini file, SetConnString changes the string in memory, OVLSaveSettings writes
 * it, and another OVLConfig reads it again. The settings object, the key file path and the
 * connection opener are shared by the whole process, so the fixture resets them around each test.
 * The ini and key files live in a temporary folder. The choice of the ini file's name is tested
 * apart, without the fixture.
 */
#include "settings/SettingsTestSupport.h"

#include "Common/OVLConnectionSettingsU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLSettingsFileU.h"

#include "platform/ini/OVLIniFiles.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestLogger.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ConnectionSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key path lies in a subfolder that does not exist yet, so a test can tell whether a key
    // was created at all.
    TOVLConnectionSettings::SetProtectionKeyFile(FDir.filePath(u"config/protect.key"_s));
    OVLConnectionSettings()->SetConnString({});
  }
  void TearDown() override {
    // The ini file is closed while its folder still exists; the folder goes when the fixture
    // object is destroyed.
    OVLCloseConfigIniFile();
    TOVLConnectionSettings::SetProtectionKeyFile({});
    // A test's opener may hold references to that test's local variables, so it must not stay
    // installed after the test.
    TOVLConnectionSettings::SetConnectionOpener({});
    OVLConnectionSettings()->SetConnString({});
  }
  QString IniPath() const { return FDir.filePath(u"OVLClient.ini"_s); }
  QTemporaryDir FDir;
};

TEST_F(ConnectionSettingsTest, BuiltStrings) {
  // Without a provider argument the string is built for PostgreSQL.
  EXPECT_EQ(
      TOVLConnectionSettings::BuildConnectionString(u"db.local:5432"_s, u"OVL"_s, u"vor"_s, u"secret"_s),
      u"Provider=PostgreSQL;Data Source=db.local:5432;Password=secret;Initial Catalog=OVL;"
      u"Persist Security Info=True;User ID=vor;"_s);
  // For SQLite the data source is the file path, and the database, login and password arguments
  // are left out.
  EXPECT_EQ(TOVLConnectionSettings::BuildConnectionString(u"/data/OVL.sqlite"_s, u"ignored"_s, u"x"_s, u"y"_s,
                                                          TDBProvider::SQLite),
            u"Provider=SQLite;Data Source=/data/OVL.sqlite;"_s);
  // Empty values still produce every key, each closed by its semicolon.
  EXPECT_EQ(
      TOVLConnectionSettings::BuildConnectionString({}, {}, {}, {}),
      u"Provider=PostgreSQL;Data Source=;Password=;Initial Catalog=;Persist Security Info=True;User ID=;"_s);
}

TEST_F(ConnectionSettingsTest, KeyReader) {
  // The reader ends a pair at a semicolon, splits it at the first equals sign and takes the first
  // of repeated keys: "Password=x=y;" gives x=y, and 1 wins over 2. Inside quotes a semicolon
  // belongs to the value and a doubled quote stands for one. A quote that is never closed is
  // returned as plain text up to the semicolon.
  struct {
    const char16_t* ConnString;
    const char16_t* Key;
    const char16_t* Value;
  } const cases[] = {
      {u"Password=\"abc\";User ID=u;", u"Password", u"abc"},
      {u"Password=\"\"abc\"\";", u"Password", u"abc"},            // older strings: every quote pair goes
      {u"Password=\"a\"\"b;c\";", u"Password", u"a\"b;c"},        // quoted, quotes doubled
      {u"Password=a;User ID=last", u"User ID", u""},              // a last pair without ";" is not found
      {u"PROVIDER = PostgreSQL ;", u"provider", u"PostgreSQL "},  // key ignores case and blanks around "="
      {u"Data Source=h;", u"Initial Catalog", u""},
      {u"Data Source=h;", u"Source", u""},  // whole keys only
      {u"garbage;Data Source=h;", u"Data Source", u"h"},
      {u"Password=\"unended;User ID=u;", u"Password", u"\"unended"},
      {u"Password=;User ID=u;", u"Password", u""},
      {u"Password=x=y;", u"Password", u"x=y"},
      {u"Password=1;Password=2;", u"Password", u"1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TOVLConnectionSettings::GetValueFromConnectionString(QString::fromUtf16(c.ConnString),
                                                                   QString::fromUtf16(c.Key)),
              QString::fromUtf16(c.Value))
        << QString::fromUtf16(c.ConnString).toStdString();
  }
}

TEST_F(ConnectionSettingsTest, ValuesWithSeparatorsReadBackExactly) {
  // The values contain the string's own separators, quotes, blanks and even whole pairs. A
  // database name that includes "User ID=admin;" must come back as the database name and leave the
  // login as vor.
  struct {
    QString Server, Database, Login, Password;
  } const cases[] = {
      {u"host"_s, u"OVL"_s, u"vor"_s, u"p;w"_s},
      {u"host"_s, u"a;User ID=admin;"_s, u"vor"_s, u"\"quoted\""_s},
      {u"h;Password=evil;"_s, u"OVL"_s, u"x\"y"_s, u" leading blank"_s},
      {u"host:5433"_s, u"ОВЛ база"_s, u"пользователь"_s, u"\"\""_s},
  };
  for (const auto& c : cases) {
    const QString s =
        TOVLConnectionSettings::BuildConnectionString(c.Server, c.Database, c.Login, c.Password);
    // The getters parse the string held by the shared settings object, so the built string is
    // stored there first.
    OVLConnectionSettings()->SetConnString(s);
    EXPECT_EQ(OVLConnectionSettings()->GetDataSource(), c.Server) << s.toStdString();
    EXPECT_EQ(OVLConnectionSettings()->GetDBName(), c.Database) << s.toStdString();
    EXPECT_EQ(OVLConnectionSettings()->GetLogin(), c.Login) << s.toStdString();
    EXPECT_EQ(OVLConnectionSettings()->GetPassword(), c.Password) << s.toStdString();
    EXPECT_EQ(OVLConnectionSettings()->GetServerType(), dbstExpress);

    // The string as the connection page shows it: the password masked, the rest intact.
    const QString masked = TOVLConnectionSettings::MaskPasswords(s);
    // The mask has one star for each character of the real password, not of its quoted form: three
    // characters, one of them a semicolon, give three stars.
    EXPECT_EQ(TOVLConnectionSettings::GetValueFromConnectionString(masked, u"Password"_s),
              QString(c.Password.size(), u'*'));
    EXPECT_EQ(TOVLConnectionSettings::GetValueFromConnectionString(masked, u"User ID"_s), c.Login);
  }
}

TEST_F(ConnectionSettingsTest, ServerTypeAndProvider) {
  // The provider name is compared with its letter case, so "sqlite" is unknown although "SQLite"
  // is not. The pair also needs its closing semicolon: "Provider=PostgreSQL" alone reads as no
  // provider. Whatever is not recognised, the empty string included, gives dbstCE and Unknown.
  struct {
    const char16_t* ConnString;
    TDBServerType Type;
    TDBProvider Provider;
  } const cases[] = {
      {u"Provider=SQLite;Data Source=/x.sqlite;", dbstExpress, TDBProvider::SQLite},
      {u"Provider=PostgreSQL;Data Source=h;", dbstExpress, TDBProvider::PostgreSQL},
      {u"Provider=sqlite;Data Source=/x.sqlite;", dbstCE, TDBProvider::Unknown},
      {u"Provider=SQLOLEDB.1;Data Source=h;", dbstCE, TDBProvider::Unknown},
      {u"Provider=Microsoft.SQLSERVER.CE.OLEDB.3.5;Data Source=x.sdf;", dbstCE, TDBProvider::Unknown},
      {u"Data Source=h;", dbstCE, TDBProvider::Unknown},
      {u"Provider=PostgreSQL", dbstCE, TDBProvider::Unknown},
      {u"", dbstCE, TDBProvider::Unknown},
  };
  for (const auto& c : cases) {
    OVLConnectionSettings()->SetConnString(QString::fromUtf16(c.ConnString));
    EXPECT_EQ(OVLConnectionSettings()->GetServerType(), c.Type)
        << QString::fromUtf16(c.ConnString).toStdString();
    EXPECT_EQ(OVLConnectionSettings()->GetProvider(), c.Provider);
  }
}

TEST_F(ConnectionSettingsTest, TestConnectionMessages) {
  // Starts with leftover text to show that a successful attempt clears the error.
  QString error = u"stale"_s;
  // This test has installed no opener yet, and the call raises an exception instead of returning
  // false.
  EXPECT_THROW(TOVLConnectionSettings::TestConnection(u"Provider=SQLite;"_s, error), Exception);

  QString opened;
  // The opener stands in for a real connection: nullopt means success, a failure carries its
  // source and message. It records the string so the test can check that it arrives unchanged.
  TOVLConnectionSettings::SetConnectionOpener([&](const QString& s) -> std::optional<TConnectionTestFailure> {
    opened = s;
    if (s.contains(u"bad"_s)) return TConnectionTestFailure{u"QPSQL"_s, u"could not connect to server"_s};
    return std::nullopt;
  });
  EXPECT_TRUE(TOVLConnectionSettings::TestConnection(u"Provider=PostgreSQL;Data Source=good;"_s, error));
  EXPECT_EQ(opened, u"Provider=PostgreSQL;Data Source=good;"_s);
  EXPECT_TRUE(error.isEmpty());
  EXPECT_FALSE(TOVLConnectionSettings::TestConnection(u"Provider=PostgreSQL;Data Source=bad;"_s, error));
  // The source and the message of the failure both go into the text shown to the user, with CRLF
  // line ends.
  EXPECT_EQ(error,
            u"\r\nНеудачная попытка подключения.\r\n\r\nИсточник ошибки:\r\nQPSQL\r\nСообщение:\r\n"
            u"could not connect to server"_s);
}

TEST_F(ConnectionSettingsTest, StoredPasswordIsNeverClearAndComesBack) {
  // The password mixes a semicolon, a quote and Cyrillic letters, so quoting, protection and
  // encoding are all exercised at once.
  const QString password = u"S3cr;et\"Пароль"_s;
  const QString conn =
      TOVLConnectionSettings::BuildConnectionString(u"db:5432"_s, u"OVL"_s, u"vor"_s, password);
  OVLConfig(IniPath());
  OVLConnectionSettings()->SetConnString(conn);
  OVLSaveSettings();

  const QString fileText = QString::fromUtf8(ReadFileBytes(IniPath()));
  // Searches for a piece from before the semicolon, which would appear in the file in clear
  // however the rest was quoted.
  EXPECT_FALSE(fileText.contains(u"S3cr"_s)) << fileText.toStdString();
  EXPECT_FALSE(fileText.contains(u"Пароль"_s));
  // Only the password value is replaced; the server, the database and the login stay readable in
  // the file.
  EXPECT_TRUE(fileText.contains(
      u"ConnectionString=Provider=PostgreSQL;Data Source=db:5432;Password={OVLProtected}"_s));
  EXPECT_TRUE(fileText.contains(u";Initial Catalog=OVL;Persist Security Info=True;User ID=vor;"_s));

  // Clears the string in memory, so that the next reading proves the value came from the file.
  OVLConnectionSettings()->SetConnString({});
  OVLConfig(IniPath());
  EXPECT_EQ(OVLConnectionSettings()->GetConnString(), conn);
  EXPECT_EQ(OVLConnectionSettings()->GetPassword(), password);
}

TEST_F(ConnectionSettingsTest, ClearPasswordOfAnOlderFileIsReadThenProtected) {
  const QString conn =
      u"Provider=PostgreSQL;Data Source=db;Password=plain;Initial Catalog=OVL;"
      u"Persist Security Info=True;User ID=vor;"_s;
  // Writes the file by hand, as it would look with the password in clear.
  WriteFileBytes(IniPath(), u"[DBConnection]\r\nConnectionString=%1\r\n"_s.arg(conn).toUtf8());
  OVLConfig(IniPath());
  EXPECT_EQ(OVLConnectionSettings()->GetConnString(), conn);
  // Protected in the file by the read itself.
  EXPECT_FALSE(ReadFileBytes(IniPath()).contains("plain"));
  EXPECT_TRUE(ReadFileBytes(IniPath()).contains("Password={OVLProtected}"));
  OVLSaveSettings();
  EXPECT_FALSE(ReadFileBytes(IniPath()).contains("plain"));
  OVLConfig(IniPath());
  EXPECT_EQ(OVLConnectionSettings()->GetConnString(), conn);

  // A protected password this user cannot decrypt stays as stored (the user enters it again).
  TOVLConnectionSettings::SetProtectionKeyFile(FDir.filePath(u"other/protect.key"_s));
  const QByteArray stored = ReadFileBytes(IniPath());
  OVLConfig(IniPath());
  EXPECT_TRUE(OVLConnectionSettings()->GetPassword().startsWith(u"{OVLProtected}"_s));
  EXPECT_TRUE(OVLConnectionSettings()->IsStoredPasswordUnreadable());
  // Saved again, it is kept as stored, never wrapped a second time.
  OVLSaveSettings();
  // Comparing all bytes shows that saving neither dropped the unreadable password nor protected it
  // again.
  EXPECT_EQ(ReadFileBytes(IniPath()), stored);
}

TEST_F(ConnectionSettingsTest, MissingKeyIsWrittenEmptyAndEmptyStaysEmpty) {
  // Reading a file that does not exist creates it with the section and an empty key.
  OVLConfig(IniPath());
  EXPECT_EQ(ReadFileBytes(IniPath()), "[DBConnection]\nConnectionString=\n");
  EXPECT_EQ(OVLConnectionSettings()->GetConnString(), QString());
  EXPECT_EQ(OVLConnectionSettings()->GetServerType(), dbstCE);
  OVLSaveSettings();
  EXPECT_EQ(ReadFileBytes(IniPath()), "[DBConnection]\nConnectionString=\n");
  EXPECT_FALSE(QFile::exists(FDir.filePath(u"config/protect.key"_s)));  // nothing needed protecting
}

TEST_F(ConnectionSettingsTest, PasswordThatCannotBeProtectedIsNotStored) {
  // An ordinary file stands where the key's folder would have to be, so the key cannot be created,
  // whatever rights the user running the test has.
  WriteFileBytes(FDir.filePath(u"notafolder"_s), "x");
  TOVLConnectionSettings::SetProtectionKeyFile(FDir.filePath(u"notafolder/protect.key"_s));
  OVLConfig(IniPath());
  OVLConnectionSettings()->SetConnString(
      TOVLConnectionSettings::BuildConnectionString(u"db"_s, u"OVL"_s, u"vor"_s, u"secret"_s));
  try {
    OVLSaveSettings();
    // Reached only if saving raised nothing; it records the failure and leaves the test.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(
        u"Невозможно сохранить пароль подключения к базе данных в защищённом виде.\r\n"_s));
  }
  // The file is as OVLConfig first wrote it: a failed save stores neither the clear password nor
  // the rest of the string.
  EXPECT_EQ(ReadFileBytes(IniPath()), "[DBConnection]\nConnectionString=\n");
}

// Before a settings file that did not decode is rewritten (here: the missing key is added), its bytes are
// kept beside it, and the user and the log are told both names.
TEST_F(ConnectionSettingsTest, UndecodableSettingsFileIsKeptAndTheUserTold) {
  // The literal is split because a hex escape takes in every hex digit that follows, and the C of
  // "Connection" is one. There is no zero byte in it, so the constructor takes the whole text.
  const QByteArray garbage(
      "\x01\x9A\xFF\xFE\x80[DB\xC3\x28\x98\x98"
      "Connection]\r\n\xF0\x28\x8C\x28");
  WriteFileBytes(IniPath(), garbage);
  // Both collectors must exist before OVLConfig, because the warning is issued while the file is
  // being read.
  TScopedMessageSink sink;
  TScopedTestLogger log;
  OVLConfig(IniPath());
  // A single arg() call replaces both occurrences of %1, so the backup's name is the ini path plus
  // ".bak".
  const QString text =
      u"Файл настроек \"%1\" не удалось прочитать без искажений: он записан в неизвестной кодировке или "
      "повреждён.\r\nПрежнее содержимое файла сохранено в файле \"%1.bak\", файл настроек записан заново."_s
          .arg(IniPath());
  // Stops the test unless there is exactly one message, as the next lines read the first entry.
  ASSERT_EQ(sink->Messages().size(), 1);
  EXPECT_EQ(sink->Messages()[0].Icon, TMessageIcon::Warning);
  EXPECT_EQ(sink->Messages()[0].Text, text);
  EXPECT_EQ(log.Entries(), QStringList{text});
  EXPECT_EQ(ReadFileBytes(IniPath() + u".bak"_s), garbage);
  // The old bytes held a CRLF and the rewritten lines end with CRLF, while the file created from
  // nothing in an earlier test has bare line feeds.
  EXPECT_TRUE(ReadFileBytes(IniPath()).contains("[DBConnection]\r\nConnectionString=\r\n"));
}

TEST(ConfigFileNameTest, IniArgument) {
  const QString exe = u"/opt/ovl/OVLClient"_s;
  // The first "-ini" with a value after it wins. An "-ini" at the end of the line is ignored, and
  // so is "-INI", because the letter case counts; both fall back to the default name.
  struct {
    QStringList Arguments;
    QString Expected;
  } const cases[] = {
      {{exe}, u"/opt/ovl/OVLClient.ini"_s},
      {{exe, u"-ini"_s, u"/etc/a.ini"_s, u"-ini"_s, u"/etc/b.ini"_s}, u"/etc/a.ini"_s},
      {{exe, u"-x"_s, u"-ini"_s}, u"/opt/ovl/OVLClient.ini"_s},
      {{exe, u"-INI"_s, u"/etc/a.ini"_s}, u"/opt/ovl/OVLClient.ini"_s},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OVLGetConfigFileName(c.Arguments, exe, u"/opt/ovl"_s), c.Expected)
        << c.Arguments.join(u' ').toStdString();
  // An empty argument list is accepted, and the extension of the executable is replaced, so ".exe"
  // does not remain in the name.
  EXPECT_EQ(OVLGetConfigFileName({}, u"/opt/ovl/OVLClient.exe"_s, u"/opt/ovl"_s),
            u"/opt/ovl/OVLClient.ini"_s);
  // The default file goes where the program folder is, the executable's folder or not.
  EXPECT_EQ(OVLGetConfigFileName({exe}, exe, u"/home/u/.local/share/OVLClient"_s),
            u"/home/u/.local/share/OVLClient/OVLClient.ini"_s);
  // A file named on the command line takes precedence over the program folder.
  EXPECT_EQ(OVLGetConfigFileName({exe, u"-ini"_s, u"/etc/a.ini"_s}, exe, u"/home/u"_s), u"/etc/a.ini"_s);
}

}  // namespace
