#pragma once

// Helpers of the settings tests: files in a temporary folder and a second process that holds the
// exclusive lock of a file.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

inline QByteArray ReadFileBytes(const QString& APath) {
  QFile file(APath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline void WriteFileBytes(const QString& APath, const QByteArray& AData) {
  QFile file(APath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(AData), AData.size());
}

inline QString FixturePath(const QString& AName) {
  return QStringLiteral(OVL_TEST_FIXTURES "/settings/") + AName;
}

// Another process that opens the file and holds flock(LOCK_EX) on it until Release or destruction.
class TLockHolderProcess final {
 public:
  explicit TLockHolderProcess(const QString& APath) {
    FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The shell opens the file on descriptor 9, locks it and becomes sleep, which keeps the descriptor.
    FProcess.start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"),
                    QStringLiteral("exec 9>>\"$0\" && flock -x 9 && echo locked && exec sleep 60"), APath});
    FLocked = FProcess.waitForReadyRead(10000) && FProcess.readAll().startsWith("locked");
  }
  ~TLockHolderProcess() { Release(); }
  bool Locked() const { return FLocked; }
  void Release() {
    if (FProcess.state() != QProcess::NotRunning) {
      FProcess.kill();
      FProcess.waitForFinished(10000);
    }
  }

 private:
  QProcess FProcess;
  bool FLocked = false;
};

// Limits the size of files this process may write, so that writing more fails (works as root too).
class TFileSizeLimit final {
 public:
  explicit TFileSizeLimit(rlim_t ABytes) {
    getrlimit(RLIMIT_FSIZE, &FOld);
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = FOld;
    limit.rlim_cur = ABytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit FOld{};
  void (*FOldHandler)(int) = nullptr;
};
