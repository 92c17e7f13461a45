/*
 * Owns the one settings file object and lends it to the connection and user settings. Opening,
 * replacing and closing all go through ReplaceConfigIniFile, which also hands the new pointer to
 * the user settings. The file is opened either by OVLConfig with a given name or on first demand
 * with the name worked out from the process arguments.
 */
#include "Common/OVLSettingsFileU.h"

#include "Common/FileLoggerU.h"
#include "Common/OVLConnectionSettingsU.h"
#include "Common/OVLFormatU.h"
#include "Common/OVLMessagesU.h"
#include "Common/OVLPathsU.h"
#include "Common/OVLUserSettingsU.h"

#include "platform/ini/OVLIniFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

std::unique_ptr<TIniFile>& ConfigIniFile() {
  static std::unique_ptr<TIniFile> file;
  return file;
}

// The bytes of a settings file that did not decode cleanly are kept beside it before it is rewritten; the
// user is told where.
std::unique_ptr<TIniFile> OpenConfigIniFile(const QString& AFileName) {
  auto file = std::make_unique<TIniFile>(AFileName);
  // Writes the same text to the log and the screen, so a record remains after the box is closed.
  file->SetBackupHandler([](const QString& AName, const QString& ABackupName) {
    const QString message =
        Format(QStringLiteral("Файл настроек \"%s\" не удалось прочитать без искажений: он записан в "
                              "неизвестной кодировке или повреждён.\r\nПрежнее содержимое файла сохранено в "
                              "файле \"%s\", файл настроек записан заново."),
               {QDir::toNativeSeparators(AName), QDir::toNativeSeparators(ABackupName)});
    OVLFileLogger()->Log(message);
    OVLShowWarningMessage(message);
  });
  return file;
}

// The user settings keep a pointer to the file object; never leave it dangling.
void ReplaceConfigIniFile(std::unique_ptr<TIniFile> AFile) {
  ConfigIniFile() = std::move(AFile);
  // HasInstance is asked first so that swapping the file does not itself create the user settings.
  if (TOVLUserSettings::HasInstance()) OVLUserSettings()->SetIniFile(ConfigIniFile().get());
}

}  // namespace

QString OVLGetConfigFileName(const QStringList& AArguments, const QString& AExecutablePath,
                             const QString& AProgramFolder) {
  // The bound i + 1 makes a trailing "-ini" without a path count as absent.
  for (qsizetype i = 0; i + 1 < AArguments.size(); ++i) {
    if (AArguments.at(i) == QStringLiteral("-ini")) return AArguments.at(i + 1);
  }
  const QFileInfo info(AExecutablePath);
  const QString suffix = info.suffix();
  QString name = info.fileName();
  // The extra 1 removes the dot: "OVLClient.exe" loses 4 characters and becomes "OVLClient.ini". A
  // name such as ".client" has no base name and is kept whole, giving ".client.ini".
  if (!suffix.isEmpty() && !info.completeBaseName().isEmpty()) name.chop(suffix.size() + 1);
  return QDir(AProgramFolder).filePath(name + QStringLiteral(".ini"));
}

QString OVLGetConfigFileName() {
  return OVLGetConfigFileName(QCoreApplication::arguments(), QCoreApplication::applicationFilePath(),
                              OVLProgramFolder());
}

void OVLConfig(const QString& AFileName) {
  // The old object is destroyed before the new one is made, so two of them never work on the same
  // file. If opening throws, no file is open.
  ReplaceConfigIniFile(nullptr);
  ReplaceConfigIniFile(OpenConfigIniFile(AFileName));
  OVLConnectionSettings()->ReadFromSettingsFile(*ConfigIniFile());
}

void OVLSaveSettings() {
  if (ConfigIniFile()) OVLConnectionSettings()->WriteToSettingsFile(*ConfigIniFile());
}

TCustomIniFile* OVLGetConfigIniFile() {
  if (!ConfigIniFile()) {
    // Unlike OVLConfig, this path does not load the connection settings.
    ReplaceConfigIniFile(OpenConfigIniFile(OVLGetConfigFileName()));
  }
  return ConfigIniFile().get();
}

// A later OVLGetConfigIniFile opens a file again, under the name from the process arguments rather
// than the one last given to OVLConfig.
void OVLCloseConfigIniFile() { ReplaceConfigIniFile(nullptr); }
