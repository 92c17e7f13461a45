#pragma once

// The export tool's log: each message becomes one line "[date time] message", appended to the file,
// which is opened and closed again for every line so that a crash loses nothing already logged.
//
//   TFileLogger logger(dir.filePath(u"ovlexport.log"_s));
//   logger.LogFile(u"Command line parameters:"_s);

#include <QDateTime>
#include <QString>

class TFileLogger final {
 public:
  explicit TFileLogger(const QString& fileName);

  void LogFile(const QString& message) const;
  // False, with the reason, when the log file cannot be opened for appending (the lines would be lost).
  bool CanWrite(QString& reason) const;

  const QString& FileName() const { return FFileName; }

  // The "[%s] %s" line for a moment: the date and time in the regional format, the time left out at
  // exactly midnight.
  static QString FormatLine(const QDateTime& moment, const QString& message);

 private:
  QString FFileName;
};
