/*
 * Describes the entry and book classes for the culpabilities of function cards and numbers the
 * entries made in the editor. Both descriptors name the same table, so a change of its name has to
 * be made in both.
 */
#include "EventCards/OVLCardStaffCulpabilitiesU.h"

TClass TOVLFunctionCardStaffCulpability::ClassInfo() {
  static const TClassInfo info = OVLDescribeStaffCulpabilityEntry<TOVLFunctionCardStaffCulpability>(
      QStringLiteral("TOVLFunctionCardStaffCulpability"), QStringLiteral("FunctionCard_StaffCulpabilities"),
      QStringLiteral("FunctionCardID"));
  return &info;
}

TClass TOVLFunctionCardStaffCulpabilityClassifier::ClassInfo() {
  static const TClassInfo info = OVLDescribeStaffCulpabilityBook<TOVLFunctionCardStaffCulpabilityClassifier>(
      QStringLiteral("TOVLFunctionCardStaffCulpabilityClassifier"),
      QStringLiteral("FunctionCard_StaffCulpabilities"));
  return &info;
}

QString TOVLFunctionCardStaffCulpabilityClassifier::GetClassifierName() const {
  return QStringLiteral("Организационные причины в карточке функций VOR");
}

std::unique_ptr<TOVLBaseStaffCulpability>
TOVLFunctionCardStaffCulpabilityController::CreateDetailClassifierItem() {
  std::unique_ptr<TOVLBaseStaffCulpability> entry =
      TOVLStaffCulpabilityControllerT::CreateDetailClassifierItem();
  // Post-decrement: the first entry takes -1 and leaves -2 for the next.
  entry->SetID(FNewItemId--);
  return entry;
}
