/*
 * Picks the folders for the client's files by testing the candidates on each call. Only the
 * override is remembered.
 */
#include "Common/OVLPathsU.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// A function-local static exists from its first use, whatever the order of static initialisation.
QString& OverriddenFolder() {
  static QString folder;
  return folder;
}
}  // namespace

QString OVLProgramFolder() {
  if (!OverriddenFolder().isEmpty()) return OverriddenFolder();
  const QString exeFolder = QCoreApplication::applicationDirPath();
  if (!exeFolder.isEmpty() && QFileInfo(exeFolder).isWritable()) return exeFolder;
  QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // Qt only names this location and does not create it, so the folder is made here.
  QDir().mkpath(dataFolder);
  return dataFolder;
}

void OVLSetProgramFolder(const QString& APath) { OverriddenFolder() = QDir::cleanPath(APath); }

QString OVLShippedDataFolder(const QString& AName) {
  const QString besideExe = QCoreApplication::applicationDirPath() + u'/' + AName;
  if (QFileInfo(besideExe).isDir()) return besideExe;
  const QString shared =
      QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("OVLClient/") + AName,
                             QStandardPaths::LocateDirectory);
  // When neither folder exists, the path beside the executable is returned, so callers must still
  // handle a missing folder.
  return shared.isEmpty() ? besideExe : QDir::cleanPath(shared);
}
