/*
 * Turns a management type into its short text; the dash after the switch catches values cast from
 * outside the enumeration.
 */
#include "Classifiers/SecondEquipment/ManagementTypeU.h"

QString ManagementTypeToString(TOVLManagementType AValue) {
  switch (AValue) {
    case mtDispathersManagement:
      return QStringLiteral("ДУ");
    case mtDispathersAuthority:
      return QStringLiteral("ДВ");
    case mtTechnologicalManagement:
      return QStringLiteral("ТУ");
    case mtTechnologicalAuthority:
      return QStringLiteral("ТВ");
  }
  return QStringLiteral("-");
}
