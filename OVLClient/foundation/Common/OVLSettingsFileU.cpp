#include "Common/OVLSettingsFileU.h"

#include "Common/OVLConnectionSettingsU.h"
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

// The user settings keep a pointer to the file object; never leave it dangling.
void ReplaceConfigIniFile(std::unique_ptr<TIniFile> AFile) {
  ConfigIniFile() = std::move(AFile);
  if (TOVLUserSettings::HasInstance()) OVLUserSettings()->SetIniFile(ConfigIniFile().get());
}

}  // namespace

QString OVLGetConfigFileName(const QStringList& AArguments, const QString& AExecutablePath,
                             const QString& AProgramFolder) {
  for (qsizetype i = 0; i + 1 < AArguments.size(); ++i) {
    if (AArguments.at(i) == QStringLiteral("-ini")) return AArguments.at(i + 1);
  }
  const QFileInfo info(AExecutablePath);
  const QString suffix = info.suffix();
  QString name = info.fileName();
  if (!suffix.isEmpty() && !info.completeBaseName().isEmpty()) name.chop(suffix.size() + 1);
  return QDir(AProgramFolder).filePath(name + QStringLiteral(".ini"));
}

QString OVLGetConfigFileName() {
  return OVLGetConfigFileName(QCoreApplication::arguments(), QCoreApplication::applicationFilePath(),
                              OVLProgramFolder());
}

void OVLConfig(const QString& AFileName) {
  ReplaceConfigIniFile(nullptr);
  ReplaceConfigIniFile(std::make_unique<TIniFile>(AFileName));
  OVLConnectionSettings()->ReadFromSettingsFile(*ConfigIniFile());
}

void OVLSaveSettings() {
  if (ConfigIniFile()) OVLConnectionSettings()->WriteToSettingsFile(*ConfigIniFile());
}

TCustomIniFile* OVLGetConfigIniFile() {
  if (!ConfigIniFile()) {
    ReplaceConfigIniFile(std::make_unique<TIniFile>(OVLGetConfigFileName()));
  }
  return ConfigIniFile().get();
}

void OVLCloseConfigIniFile() { ReplaceConfigIniFile(nullptr); }
