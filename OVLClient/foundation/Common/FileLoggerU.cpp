/*
 * Writes log entries to a file, with an exclusive lock on the file itself keeping writers apart.
 * TFileLogger holds only the path; each Log call opens its own TLockedFile, decides between
 * appending and rotating while it has the lock, and lets go at the end. The process-wide logger
 * pointer is guarded separately, by a mutex that is not held during writing.
 */
#include "Common/FileLoggerU.h"

#include "Common/DateTimeU.h"
#include "Common/OVLFormatU.h"
#include "Common/OVLPathsU.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace {

const QByteArray UTF8Preamble("\xEF\xBB\xBF");

// An open log file descriptor holding the exclusive lock; closed (and so unlocked) on destruction.
class TLockedFile final {
 public:
  TLockedFile() = default;
  ~TLockedFile() { Close(); }
  TLockedFile(const TLockedFile&) = delete;
  TLockedFile& operator=(const TLockedFile&) = delete;

  // Opens or creates APath without waiting: a file another entry holds counts as not opened.
  bool Open(const QString& APath, bool& ACreated) {
    const QByteArray path = QFile::encodeName(APath);
    ACreated = false;
    // O_EXCL makes creation atomic, so only one of several simultaneous openers gets ACreated
    // true. O_CLOEXEC keeps a started program from inheriting the descriptor and with it the lock.
    FHandle = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (FHandle >= 0)
      ACreated = true;
    else if (errno == EEXIST)
      FHandle = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (FHandle < 0) return false;
    // The lock belongs to this one open of the file, so two threads of the same process exclude
    // each other just as two processes do.
    if (::flock(FHandle, LOCK_EX | LOCK_NB) != 0) {
      Close();
      return false;
    }
    return true;
  }

  void Close() {
    if (FHandle >= 0) ::close(FHandle);
    FHandle = -1;
  }

  // The -1 of a failed fstat is below MaxLogFileSize, so it does not trigger a rotation.
  qint64 Size() const {
    struct stat st {};
    return ::fstat(FHandle, &st) == 0 ? static_cast<qint64>(st.st_size) : -1;
  }

  // An existing file shorter than three bytes, even an empty one, counts as having no mark.
  bool StartsWithPreamble() const {
    char head[3];
    return ::pread(FHandle, head, sizeof head, 0) == 3 && QByteArray(head, 3) == UTF8Preamble;
  }

  bool Append(const QByteArray& AData) {
    if (::lseek(FHandle, 0, SEEK_END) < 0) return false;
    const char* data = AData.constData();
    qint64 left = AData.size();
    // write may take only part of the data: if 60 of 100 bytes go out, the next round sends the
    // remaining 40 from data + 60. An interrupted call has written nothing and is repeated.
    while (left > 0) {
      const ssize_t written = ::write(FHandle, data, static_cast<size_t>(left));
      if (written < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      data += written;
      left -= written;
    }
    return true;
  }

 private:
  int FHandle = -1;
};

std::mutex& LoggerMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<ILogger>& ProcessLogger() {
  static std::shared_ptr<ILogger> logger;
  return logger;
}

}  // namespace

void ILogger::LogFmt(const QString& AMessageFmt, const QVariantList& AParams) {
  Log(Format(AMessageFmt, AParams));
}

// A null AClass gives the prefix "[]: ".
void ILogger::Log(TClass AClass, const QString& AMessage) {
  Log(QLatin1Char('[') + (AClass ? AClass->Name() : QString()) + QStringLiteral("]: ") + AMessage);
}

void ILogger::LogFmt(TClass AClass, const QString& AMessageFmt, const QVariantList& AParams) {
  Log(AClass, Format(AMessageFmt, AParams));
}

TFileLogger::TFileLogger(QString ALogFilePath) : FLogFilePath(std::move(ALogFilePath)) {}

QString TFileLogger::RotatedFilePath(const QDateTime& AStamp) const {
  const QFileInfo info(FLogFilePath);
  // completeBaseName cuts only the last suffix: "a.b.log" becomes "a.b", then the stamp, then
  // ".log".
  return info.path() + QLatin1Char('/') + info.completeBaseName() +
         AStamp.toString(QStringLiteral("-dd-MM-yyyy-HH-mm-ss")) + QLatin1Char('.') + info.suffix();
}

void TFileLogger::Log(const QString& AMessage) {
  const QDateTime now = TClock::Now();
  const QByteArray entry = (now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" - ") +
                            AMessage + QStringLiteral("\r\n"))
                               .toUtf8();
  TLockedFile file;
  bool created = false;
  if (!file.Open(FLogFilePath, created)) return;  // busy or not writable: the entry is lost
  if (created) {
    file.Append(UTF8Preamble + entry);
    return;
  }
  // The size is tested before the entry is added, so a file of 10485759 bytes still takes one
  // whole entry and may end above the limit.
  if (file.StartsWithPreamble() && file.Size() < MaxLogFileSize) {
    file.Append(entry);
    return;
  }
  // Moved aside while still held, so no other entry slips in between. The move never replaces an
  // older rotated file of the same second; when it fails the entry goes to the current file.
  if (!QFile::rename(FLogFilePath, RotatedFilePath(now))) {
    file.Append(entry);
    return;
  }
  // The lock went along with the renamed file. Another writer may create the new file first;
  // created is then false and the mark is not written twice.
  file.Close();
  TLockedFile fresh;
  if (fresh.Open(FLogFilePath, created)) fresh.Append(created ? UTF8Preamble + entry : entry);
}

std::shared_ptr<ILogger> OVLFileLogger() {
  // Held across the creation too, so two first callers get the same logger.
  std::lock_guard lock(LoggerMutex());
  auto& logger = ProcessLogger();
  if (!logger) logger = std::make_shared<TFileLogger>(OVLProgramFolder() + QStringLiteral("/OVLClient.log"));
  return logger;
}

std::shared_ptr<ILogger> OVLSetFileLogger(std::shared_ptr<ILogger> ALogger) {
  std::lock_guard lock(LoggerMutex());
  std::swap(ProcessLogger(), ALogger);
  return ALogger;
}
