#pragma once

// The fixed edition mark that follows the file version, after one blank, wherever the version is shown.

#include <QString>

class TOVLVersionPostfix final {
 public:
  static QString GetVersionPosfix() { return QStringLiteral("ВК7"); }
  static bool GetHasVersionPosfix() { return !GetVersionPosfix().trimmed().isEmpty(); }
};
