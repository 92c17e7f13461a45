#pragma once

// The four ways an organisation relates to equipment and devices, with their short texts.

#include <QString>

enum TOVLManagementType : int {
  mtDispathersManagement,
  mtDispathersAuthority,
  mtTechnologicalManagement,
  mtTechnologicalAuthority,
};

// "ДУ", "ДВ", "ТУ", "ТВ"; "-" for any other value.
QString ManagementTypeToString(TOVLManagementType AValue);
