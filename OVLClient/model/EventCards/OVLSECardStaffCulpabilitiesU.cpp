/*
 * Describes the device card staff culpability entry and its classifier under the shared name
 * SecondEquipmentCard_StaffCulpabilities; each description is built by the first ClassInfo call
 * and reused by later ones, and the entry's also receives SecondEquipmentCardID.
 */
#include "EventCards/OVLSECardStaffCulpabilitiesU.h"

TClass TOVLSECardStaffCulpability::ClassInfo() {
  static const TClassInfo info = OVLDescribeStaffCulpabilityEntry<TOVLSECardStaffCulpability>(
      QStringLiteral("TOVLSECardStaffCulpability"), QStringLiteral("SecondEquipmentCard_StaffCulpabilities"),
      QStringLiteral("SecondEquipmentCardID"));
  return &info;
}

TClass TOVLSECardStaffCulpabilityClassifier::ClassInfo() {
  static const TClassInfo info = OVLDescribeStaffCulpabilityBook<TOVLSECardStaffCulpabilityClassifier>(
      QStringLiteral("TOVLSECardStaffCulpabilityClassifier"),
      QStringLiteral("SecondEquipmentCard_StaffCulpabilities"));
  return &info;
}

QString TOVLSECardStaffCulpabilityClassifier::GetClassifierName() const {
  return QStringLiteral("Организационные причины в карточке устройств VOR");
}
