// Starts the built OVLClient headless on a throwaway database and lets it close itself.

#include "support/OVLTestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray ReadAll(const QString& APath) {
  QFile file(APath);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ClientStart : public TOVLDatabaseTest {
 protected:
  void SetUp() override {
    TOVLDatabaseTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(FProgram.isValid() && FHome.isValid());
    FExe = FProgram.filePath(u"OVLClient"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(OVL_CLIENT_EXE), FExe));
    QFile::setPermissions(FExe, QFile::permissions(QStringLiteral(OVL_CLIENT_EXE)));
  }

  void TearDown() override {
    // A folder left read-only would outlive the run.
    QFile::setPermissions(FProgram.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TOVLDatabaseTest::TearDown();
  }

  // The per-user data folder of the client under the test's home.
  QString DataFolder() const { return FHome.filePath(u"data/OVLClient"_s); }

  void WriteSettings(const QString& APath) {
    QDir().mkpath(QFileInfo(APath).path());
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString(u"[DBConnection]\r\nConnectionString="_s + Database().ConnectionString() + u"\r\n"_s)
                   .toUtf8());
  }

  // Runs the client until it closes itself, with the test's home as its per-user folders.
  void Run(const QString& AProgram, const QStringList& AArguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"OVL_TEST_QUIT_AFTER_MS"_s, u"200"_s);
    env.insert(u"HOME"_s, FHome.path());
    env.insert(u"XDG_CONFIG_HOME"_s, FHome.filePath(u"config"_s));
    env.insert(u"XDG_DATA_HOME"_s, FHome.filePath(u"data"_s));
    process.setProcessEnvironment(env);
    process.start(AProgram, AArguments);
    const bool finished = process.waitForFinished(30000);
    if (!finished) process.kill();
    ASSERT_TRUE(finished) << "the client did not close (a message box waiting?)";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  }

  // The log holds the start line with the client's version and nothing else.
  static void ExpectStartLogged(const QString& ALogPath) {
    const QByteArray log = ReadAll(ALogPath);
    ASSERT_TRUE(log.startsWith("\xEF\xBB\xBF")) << ALogPath.toStdString();
    const QStringList lines = QString::fromUtf8(log.mid(3)).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << log.toStdString();  // nothing raised, nothing else reported
    static const QRegularExpression startLine(
        uR"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d - ===== Запуск приложения\. Версия \[(.*)\] =====$)"_s);
    const QRegularExpressionMatch match = startLine.match(lines[0]);
    ASSERT_TRUE(match.hasMatch()) << lines[0].toStdString();
    EXPECT_EQ(match.captured(1), QStringLiteral(OVL_CLIENT_VERSION));
  }

  QTemporaryDir FProgram, FHome;
  QString FExe;
};

}  // namespace

// A copy of the executable in a folder of its own, so the log beside it belongs to this run; the settings
// file is named with -ini and kept elsewhere.
TEST_P(ClientStart, OpensTheDatabaseLogsTheStartAndEndsCleanly) {
  const QString ini = FHome.filePath(u"own.ini"_s);
  WriteSettings(ini);
  Run(FExe, {u"-ini"_s, ini});
  ExpectStartLogged(FProgram.filePath(u"OVLClient.log"_s));
  // The settings file named on the command line was read, and none was made beside the executable.
  EXPECT_FALSE(QFile::exists(FProgram.filePath(u"OVLClient.ini"_s)));
  // The reports' table of device groups is the program folder's, as every file of the client.
  EXPECT_TRUE(QFile::exists(FProgram.filePath(u"OVLGroupTable.ini"_s)));
}

// An installed client run by an ordinary user keeps its settings file and log in the per-user data folder.
TEST_P(ClientStart, AReadOnlyProgramFolderLeavesItsFilesToTheUserDataFolder) {
  WriteSettings(QDir(DataFolder()).filePath(u"OVLClient.ini"_s));
  ASSERT_TRUE(QFile::setPermissions(FProgram.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                         QFile::ExeGroup | QFile::ReadOther |
                                                         QFile::ExeOther));
  QString program = FExe;
  QStringList arguments;
  if (geteuid() == 0) {
    // Root writes through the permission bits: the folder is made read-only by a mount of its own.
    if (QProcess::execute(u"unshare"_s, {u"-m"_s, u"true"_s}) != 0) GTEST_SKIP() << "no mount namespace";
    program = u"unshare"_s;
    arguments = {u"-m"_s,      u"--propagation"_s,
                 u"private"_s, u"sh"_s,
                 u"-c"_s,      u"mount --bind -o ro \"$1\" \"$1\" && exec \"$2\""_s,
                 u"sh"_s,      FProgram.path(),
                 FExe};
  }
  Run(program, arguments);
  ExpectStartLogged(QDir(DataFolder()).filePath(u"OVLClient.log"_s));
  EXPECT_EQ(QDir(FProgram.path()).entryList(QDir::Files), QStringList{u"OVLClient"_s});
  EXPECT_TRUE(QFile::exists(QDir(DataFolder()).filePath(u"OVLGroupTable.ini"_s)));
}

OVL_INSTANTIATE_DB_SUITE(ClientStart);

// «Справка» opens Help/index.html beside the executable: the build puts the guide there, and every picture
// and page it links to is there too.
TEST(UserGuide, StandsBesideTheClientWithEverythingItLinksTo) {
  const QString folder = QFileInfo(QStringLiteral(OVL_CLIENT_EXE)).absolutePath() + u"/Help"_s;
  const QByteArray page = ReadAll(folder + u"/index.html"_s);
  ASSERT_FALSE(page.isEmpty()) << folder.toStdString();
  static const QRegularExpression link(uR"((?:src|href)="([^"#:]+)[^"]*")"_s);
  int links = 0;
  for (const QRegularExpressionMatch& m : link.globalMatch(QString::fromUtf8(page))) {
    ++links;
    EXPECT_TRUE(QFileInfo(folder + u'/' + m.captured(1)).isFile()) << m.captured(1).toStdString();
  }
  EXPECT_GT(links, 0);
}
