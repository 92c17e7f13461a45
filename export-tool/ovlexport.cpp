// ovlexport: copies the tables of an old single-file database into an empty server database, once, when
// an installation moves to the server.
//
//   ovlexport /OldDataBasePath:OVL.sqlite /Server:localhost:5432 /Database:OVL /User:ovl /Password:...
//
// Exit code: 0 after a complete copy, 1 when the run failed or was refused (the target is left as it
// was), -1 for a wrong command line (an empty switch value included).

#include "OVLExportUtils.h"
#include "OVLFileLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList kSwitches = {u"OldDataBasePath"_s, u"Server"_s, u"Database"_s, u"User"_s, u"Password"_s};
const QString kPasswordSwitch = u"Password"_s;

void WriteConsole(const QString& line) {
  const QByteArray bytes = (line + u'\n').toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fflush(stdout);
}

bool StartsLikeSwitch(const QString& parameter) {
  return parameter.startsWith(u'/') || parameter.startsWith(u'-');
}

// "/Name:value", "-name value"...: the name in any letter case right after "/" or "-"; one ":" after it
// is dropped; a bare switch takes the next parameter unless that one is a switch itself.
std::optional<QString> SwitchValue(const QStringList& parameters, const QString& name) {
  for (qsizetype i = 0; i < parameters.size(); ++i) {
    const QString& parameter = parameters[i];
    if (!StartsLikeSwitch(parameter) || parameter.size() < name.size() + 1) continue;
    if (QStringView(parameter).mid(1, name.size()).compare(name, Qt::CaseInsensitive) != 0) continue;
    const QString rest = parameter.mid(name.size() + 1);
    if (rest.startsWith(u':')) return rest.mid(1);
    if (!rest.isEmpty()) return rest;
    if (i + 1 < parameters.size() && !StartsLikeSwitch(parameters[i + 1])) return parameters[i + 1];
    return QString();
  }
  return std::nullopt;
}

void WriteUsage() {
  QString format = u"Format: ovlexport"_s;
  const QStringList placeholders = {u"[Path]"_s, u"[Server Name]"_s, u"[Database Name]"_s, u"[Username]"_s,
                                    u"[Password]"_s};
  for (qsizetype i = 0; i < kSwitches.size(); ++i) format += u" /%1:%2"_s.arg(kSwitches[i], placeholders[i]);
  WriteConsole(format);
  const QStringList samples = {u"OVL.sqlite"_s, u"localhost"_s, u"OVL"_s, u"ovl"_s, u"xqv"_s};
  QString example = u"  Example: ovlexport"_s;
  for (qsizetype i = 0; i < kSwitches.size(); ++i) example += u" /%1:%2"_s.arg(kSwitches[i], samples[i]);
  WriteConsole(example);
}

// The program folder when it is writable, else the per-user data folder.
QString LogFolder() {
  const QString programFolder = QCoreApplication::applicationDirPath();
  if (QFileInfo(programFolder).isWritable()) return programFolder;
  const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(dataFolder);
  return dataFolder;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList parameters = QCoreApplication::arguments().mid(1);
  if (parameters.size() != kSwitches.size()) {
    WriteUsage();
    return -1;
  }

  QHash<QString, QString> values;
  for (const QString& name : kSwitches) {
    const std::optional<QString> value = SwitchValue(parameters, name);
    if (!value) {
      WriteConsole(u"Not define command line parameter: %1"_s.arg(name));
      return -1;
    }
    // "/User" with nothing after it would run as the system's user, an empty path opens a new database.
    if (value->isEmpty()) {
      WriteConsole(u"Empty command line parameter: %1"_s.arg(name));
      return -1;
    }
    values.insert(name, *value);
  }

  const TFileLogger logger(QDir(LogFolder()).filePath(u"ovlexport.log"_s));
  if (QString reason; !logger.CanWrite(reason))
    WriteConsole(u"Log file [%1] can't be written (%2); messages go to the console only."_s.arg(
        QDir::toNativeSeparators(logger.FileName()), reason));
  logger.LogFile(u"Command line parameters:"_s);
  for (const QString& name : kSwitches)
    logger.LogFile(
        u"  %1=%2"_s.arg(name, name == kPasswordSwitch ? TOVLDataExport::PasswordMask() : values[name]));

  TOVLDataExport exporter(values[u"OldDataBasePath"_s], values[u"Server"_s], values[u"User"_s],
                          values[kPasswordSwitch], values[u"Database"_s], [&logger](const QString& message) {
                            WriteConsole(message);
                            logger.LogFile(message);
                          });
  const bool copied =
      exporter.ExportData([](QStringList& tables) { tables = TOVLDataExport::DefaultTables(); });
  return copied ? 0 : 1;
}
