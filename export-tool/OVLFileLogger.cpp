#include "OVLFileLogger.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// The locale's long time format without its time-zone part: the log shows local wall-clock time.
QString TimeFormat(const QLocale& locale) {
  static const QRegularExpression zone(u"\\s*t+"_s);
  QString format = locale.timeFormat(QLocale::LongFormat);
  format.remove(zone);
  return format.trimmed();
}

}  // namespace

TFileLogger::TFileLogger(const QString& fileName) : FFileName(fileName) {}

QString TFileLogger::FormatLine(const QDateTime& moment, const QString& message) {
  const QLocale locale = QLocale::system();
  QString stamp = locale.toString(moment.date(), QLocale::ShortFormat);
  if (moment.time() != QTime(0, 0)) stamp += u' ' + locale.toString(moment.time(), TimeFormat(locale));
  return u'[' + stamp + u"] "_s + message;
}

void TFileLogger::LogFile(const QString& message) const {
  QFile file(FFileName);
  // A log that cannot be written must not stop the copy; the console still shows every message.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  file.write((FormatLine(QDateTime::currentDateTime(), message) + u'\n').toUtf8());
}

bool TFileLogger::CanWrite(QString& reason) const {
  QFile file(FFileName);
  if (file.open(QIODevice::WriteOnly | QIODevice::Append)) return true;
  reason = file.errorString();
  return false;
}
