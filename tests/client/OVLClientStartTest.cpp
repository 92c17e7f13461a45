// Starts the built OVLClient headless on a throwaway database and lets it close itself.

#include "support/OVLTestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray ReadAll(const QString& APath) {
  QFile file(APath);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ClientStart : public TOVLDatabaseTest {};

}  // namespace

// A copy of the executable in a folder of its own, so the log beside it belongs to this run; the settings
// file is named with -ini and kept elsewhere.
TEST_P(ClientStart, OpensTheDatabaseLogsTheStartAndEndsCleanly) {
  QTemporaryDir program, settings;
  ASSERT_TRUE(program.isValid() && settings.isValid());
  const QString exe = program.filePath(u"OVLClient"_s);
  ASSERT_TRUE(QFile::copy(QStringLiteral(OVL_CLIENT_EXE), exe));
  QFile::setPermissions(exe, QFile::permissions(QStringLiteral(OVL_CLIENT_EXE)));
  const QString ini = settings.filePath(u"own.ini"_s);
  {
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString(u"[DBConnection]\r\nConnectionString="_s + Database().ConnectionString() + u"\r\n"_s)
                   .toUtf8());
  }

  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  env.insert(u"OVL_TEST_QUIT_AFTER_MS"_s, u"200"_s);
  env.insert(u"HOME"_s, settings.path());
  env.insert(u"XDG_CONFIG_HOME"_s, settings.filePath(u"config"_s));
  env.insert(u"XDG_DATA_HOME"_s, settings.filePath(u"data"_s));
  process.setProcessEnvironment(env);
  process.start(exe, {u"-ini"_s, ini});
  ASSERT_TRUE(process.waitForFinished(60000)) << "the client did not close (a message box waiting?)";
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

  const QByteArray log = ReadAll(program.filePath(u"OVLClient.log"_s));
  ASSERT_TRUE(log.startsWith("\xEF\xBB\xBF"));
  const QStringList lines = QString::fromUtf8(log.mid(3)).split(u"\r\n"_s, Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1) << log.toStdString();  // nothing raised, nothing else reported
  static const QRegularExpression startLine(
      uR"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d - ===== Запуск приложения\. Версия \[(.*)\] =====$)"_s);
  const QRegularExpressionMatch match = startLine.match(lines[0]);
  ASSERT_TRUE(match.hasMatch()) << lines[0].toStdString();
  EXPECT_EQ(match.captured(1), QStringLiteral(OVL_CLIENT_VERSION));
  // The settings file named on the command line was read, and none was made beside the executable.
  EXPECT_FALSE(QFile::exists(program.filePath(u"OVLClient.ini"_s)));
}

OVL_INSTANTIATE_DB_SUITE(ClientStart);
