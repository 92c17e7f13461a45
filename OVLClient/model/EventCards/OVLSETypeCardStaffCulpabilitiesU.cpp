/*
 * Describes the complex card staff culpability entry and its classifier under the shared name
 * SecondEquipmentTypeCard_StaffCulpabilities; each description is built by the first ClassInfo
 * call and returned by address afterwards, and the entry's also receives the name
 * SecondEquipmentTypeCardID.
 */
#include "EventCards/OVLSETypeCardStaffCulpabilitiesU.h"

TClass TOVLSETypeCardStaffCulpability::ClassInfo() {
  static const TClassInfo info = OVLDescribeStaffCulpabilityEntry<TOVLSETypeCardStaffCulpability>(
      QStringLiteral("TOVLSETypeCardStaffCulpability"),
      QStringLiteral("SecondEquipmentTypeCard_StaffCulpabilities"),
      QStringLiteral("SecondEquipmentTypeCardID"));
  return &info;
}

TClass TOVLSETypeCardStaffCulpabilityClassifier::ClassInfo() {
  static const TClassInfo info = OVLDescribeStaffCulpabilityBook<TOVLSETypeCardStaffCulpabilityClassifier>(
      QStringLiteral("TOVLSETypeCardStaffCulpabilityClassifier"),
      QStringLiteral("SecondEquipmentTypeCard_StaffCulpabilities"));
  return &info;
}

QString TOVLSETypeCardStaffCulpabilityClassifier::GetClassifierName() const {
  return QStringLiteral("Организационные причины в карточке комплексов VOR");
}
