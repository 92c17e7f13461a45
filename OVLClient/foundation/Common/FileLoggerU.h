#pragma once

// The application log: one UTF-8 text file with a byte-order mark, one entry per call,
//   "dd.mm.yyyy HH:NN:SS - message" followed by CR LF.
// Each entry opens, appends and closes the file, so any thread may log and a killed process loses
// nothing written before. A file that is busy (another entry holds it) or cannot be opened drops the
// entry: logging never raises to its caller and never stops the program. A file without the mark or of
// 10485760 bytes or more is moved aside as <name>-dd-mm-yyyy-HH-NN-SS.log and a new file is started.
//
//   OVLFileLogger()->Log(u"Настройки сброшены"_s);
//   OVLFileLogger()->LogFmt(u"Загружено %d записей"_s, {count});
//   OVLFileLogger()->Log(ClassInfo(), u"message");     // "[TOVLFoo]: message"

#include "Common/OVLClassInfoU.h"

#include <QString>
#include <QVariantList>

#include <memory>

class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual void Log(const QString& AMessage) = 0;
  // Format(AMessageFmt, AParams), then Log.
  void LogFmt(const QString& AMessageFmt, const QVariantList& AParams);
  // "[" + class name + "]: " + AMessage.
  void Log(TClass AClass, const QString& AMessage);
  void LogFmt(TClass AClass, const QString& AMessageFmt, const QVariantList& AParams);
};

class TFileLogger final : public ILogger {
 public:
  // The size at which the file is moved aside before the next entry.
  static constexpr qint64 MaxLogFileSize = 10485760;

  explicit TFileLogger(QString ALogFilePath);
  const QString& LogFilePath() const { return FLogFilePath; }
  using ILogger::Log;
  void Log(const QString& AMessage) override;

  // The name the file would be moved to at the moment AStamp (same folder).
  QString RotatedFilePath(const QDateTime& AStamp) const;

 private:
  QString FLogFilePath;
};

// The one logger of the process; created on first use as a TFileLogger on OVLClient.log in the
// program folder.
std::shared_ptr<ILogger> OVLFileLogger();
// Replaces the process logger (tests); returns the previous one. Null restores the default on next use.
std::shared_ptr<ILogger> OVLSetFileLogger(std::shared_ptr<ILogger> ALogger);
