#pragma once

// The program folder: where the client keeps the files that live "beside the executable" (its log,
// ClientSettings.ini, OVLGroupTable.ini ...). It is the executable's folder when that is writable, else
// the per-user data folder. Tests point it at a temporary folder.

#include <QString>

// Absolute path without a trailing slash. Needs the application object.
QString OVLProgramFolder();
// Tests only; an empty path restores the default.
void OVLSetProgramFolder(const QString& APath);

// The folder of shipped read-only data ("fr", "Help"): beside the executable when it is there, else in the
// installed share folder (OVLClient/<AName>), else beside the executable. Absolute, no trailing slash.
QString OVLShippedDataFolder(const QString& AName);
