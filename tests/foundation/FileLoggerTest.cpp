/*
 * Checks a file logger by comparing the raw bytes of the log and the names in its folder with
 * exact expectations. The fixture gives a test its own temporary folder and pins TClock to one
 * moment, so the time prefix of an entry and the name of a rotated file are both predictable. The
 * clock is shared by the process and is therefore cleared again in TearDown. The tests write
 * through a logger, read the file back as bytes, and so also see the byte order mark and the CRLF
 * line ends.
 */
#include "Common/DateTimeU.h"
#include "Common/FileLoggerU.h"
#include "Common/OVLExceptionsU.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The three bytes of the UTF-8 byte order mark; mid(3) and the "- 3" in the size test below rest
// on this length.
const QByteArray Bom("\xEF\xBB\xBF");

// A file that cannot be opened reads as empty, so a caller cannot tell a missing log from an empty
// one.
QByteArray ReadAll(const QString& APath) {
  QFile f(APath);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& APath, const QByteArray& AData) {
  // The file is closed and flushed when f goes out of scope, before the logger under test opens
  // the same path.
  QFile f(APath);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(AData);
}

class FileLogger : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FPath = FDir.filePath(QStringLiteral("OVLClient.log"));
    // One-digit minutes and seconds, so the expected texts also prove the padding with zeros.
    TClock::SetTestClock([] { return QDateTime(QDate(2026, 12, 26), QTime(14, 5, 9)); });
  }
  void TearDown() override { TClock::SetTestClock({}); }
  // In name order '-' sorts before '.', so a rotated file is listed ahead of OVLClient.log.
  QStringList Files() const { return QDir(FDir.path()).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir FDir;
  QString FPath;
};

}  // namespace

TEST_F(FileLogger, NewFileStartsWithTheMarkAndEachEntryIsOneTimedLine) {
  TFileLogger logger(FPath);
  logger.Log(QStringLiteral("Первая"));
  logger.Log(TObject::ClassInfo(), QStringLiteral("вторая\r\nстрока"));
  logger.LogFmt(QStringLiteral("%d из %d"), {1, 2});
  const QByteArray data = ReadAll(FPath);
  ASSERT_TRUE(data.startsWith(Bom));
  EXPECT_EQ(QString::fromUtf8(data.mid(3)),
            QStringLiteral("26.12.2026 14:05:09 - Первая\r\n"
                           "26.12.2026 14:05:09 - [TObject]: вторая\r\nстрока\r\n"
                           "26.12.2026 14:05:09 - 1 из 2\r\n"));
}

TEST_F(FileLogger, RealClockLineHasTheTimeFormat) {
  // Drops the clock pinned by SetUp; the entry then carries the real time and only its pattern can
  // be checked.
  TClock::SetTestClock({});
  TFileLogger logger(FPath);
  logger.Log(QStringLiteral("x"));
  const QString text = QString::fromUtf8(ReadAll(FPath).mid(3));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d - x\r\n$"))
                  .match(text)
                  .hasMatch())
      << qPrintable(text);
}

TEST_F(FileLogger, FullOrUnmarkedFileIsMovedAsideBeforeTheNextEntry) {
  struct TCase {
    const char* Name;
    QByteArray Content;
    bool Rotated;
  };
  // With the mark added this is exactly MaxLogFileSize. One byte less is still appended to,
  // although the 27-byte entry then takes the file 26 bytes over the limit: the size is judged
  // before writing.
  const QByteArray body(TFileLogger::MaxLogFileSize - 3, 'x');
  const TCase cases[] = {
      {"exactly the limit", Bom + body, true},
      {"one byte below", Bom + body.left(body.size() - 1), false},
      {"no mark", QByteArray("old entry\r\n"), true},
      {"empty file", QByteArray(), true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one rotated name, and a leftover file would prevent the rotation.
    // removeRecursively also removes the folder itself, hence mkpath.
    QDir(FDir.path()).removeRecursively();
    QDir().mkpath(FDir.path());
    WriteAll(FPath, c.Content);
    TFileLogger logger(FPath);
    logger.Log(QStringLiteral("new"));
    const QString rotated = FDir.filePath(QStringLiteral("OVLClient-26-12-2026-14-05-09.log"));
    const QByteArray entry("26.12.2026 14:05:09 - new\r\n");
    if (c.Rotated) {
      EXPECT_EQ(Files(), QStringList({QStringLiteral("OVLClient-26-12-2026-14-05-09.log"),
                                      QStringLiteral("OVLClient.log")}));
      EXPECT_EQ(ReadAll(rotated), c.Content);
      EXPECT_EQ(ReadAll(FPath), Bom + entry);
    } else {
      EXPECT_EQ(Files(), QStringList({QStringLiteral("OVLClient.log")}));
      EXPECT_EQ(ReadAll(FPath), c.Content + entry);
    }
  }
}

// When the rotated name is taken the log stays where it is, and the entry is appended even though
// the file has no mark.
TEST_F(FileLogger, AnOlderRotatedFileOfTheSameSecondIsNeverReplaced) {
  const QString rotated = FDir.filePath(QStringLiteral("OVLClient-26-12-2026-14-05-09.log"));
  WriteAll(rotated, "earlier");
  WriteAll(FPath, "no mark\r\n");
  TFileLogger(FPath).Log(QStringLiteral("new"));
  EXPECT_EQ(ReadAll(rotated), QByteArray("earlier"));
  EXPECT_EQ(ReadAll(FPath), QByteArray("no mark\r\n26.12.2026 14:05:09 - new\r\n"));
}

TEST_F(FileLogger, BusyOrUnopenableFileDropsTheEntryWithoutRaising) {
  TFileLogger logger(FPath);
  logger.Log(QStringLiteral("first"));
  const QByteArray before = ReadAll(FPath);
  const int holder = ::open(QFile::encodeName(FPath).constData(), O_RDWR);
  ASSERT_GE(holder, 0);
  // flock locks belong to the open file description, so this second descriptor blocks the logger
  // even within one process; close releases it.
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  EXPECT_NO_THROW(logger.Log(QStringLiteral("dropped")));
  ::close(holder);
  EXPECT_EQ(ReadAll(FPath), before);

  EXPECT_NO_THROW(
      TFileLogger(FDir.filePath(QStringLiteral("missing/dir/OVLClient.log"))).Log(QStringLiteral("x")));
  EXPECT_NO_THROW(TFileLogger(FDir.path()).Log(QStringLiteral("x")));  // a folder, not a file
}

TEST_F(FileLogger, ProcessLoggerCanBeReplaced) {
  auto own = std::make_shared<TFileLogger>(FPath);
  // The setter hands back the logger it replaces, which is put back so that other tests in the
  // process keep theirs.
  auto previous = OVLSetFileLogger(own);
  EXPECT_EQ(OVLFileLogger(), own);
  OVLSetFileLogger(previous);
  EXPECT_NE(OVLFileLogger(), own);
}
