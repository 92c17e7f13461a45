#pragma once

// The client's settings file: OVLClient.ini in the program folder (OVLPathsU), or the file named after
// "-ini".
// It holds the connection string (section "DBConnection") and the user settings. The core owns the
// file object through these routines:
//
//   OVLConfig(OVLGetConfigFileName());
//   ...
//   OVLSaveSettings();            // after the connection page applied a new connection
//
// Window thread only.

#include <QString>
#include <QStringList>

class TCustomIniFile;

// The path after the first "-ini" that has one (case-sensitive); else the executable's file name with
// its extension replaced by ".ini", in AProgramFolder. AArguments includes the program name at 0 or not;
// both work.
QString OVLGetConfigFileName(const QStringList& AArguments, const QString& AExecutablePath,
                             const QString& AProgramFolder);
// The same for the running client.
QString OVLGetConfigFileName();

// Frees the settings file object, opens a new one on AFileName and loads the connection string into
// OVLConnectionSettings; a missing key is written with an empty value. Raises EIniFileException when
// the file cannot be written.
void OVLConfig(const QString& AFileName);
// Writes the current connection string, its password protected, when the settings file is open.
void OVLSaveSettings();
// The settings file object; opened on the first call (from the process arguments) when OVLConfig has
// not run.
TCustomIniFile* OVLGetConfigIniFile();
void OVLCloseConfigIniFile();
