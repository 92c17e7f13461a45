/*
 * Describes the standard functions and their book for storage, and ties a function to its
 * registration group. The group is held as a plain pointer: it is saved through the column
 * "RegistrationGroupID", found by short name on XML import, and shared by copies. Equality and the
 * required-field test extend the base class's answer with the group.
 */
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"

TClass TOVLSecondEquipmentName::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLSecondEquipmentName>(
      QStringLiteral("TOVLSecondEquipmentName"), TBaseNameClassifierItem::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(QStringLiteral("SecondEquipmentNames"));
        // The XML import finds the group by its "ShortName", so a group's short name serves as its
        // key in import files.
        c.Property(QStringLiteral("RegistrationGroup"), &TOVLSecondEquipmentName::GetRegistrationGroup,
                   &TOVLSecondEquipmentName::SetRegistrationGroup)
            .ForeignPropertyDALSupport(QStringLiteral("RegistrationGroupID"))
            .PropertyName(QStringLiteral("Группа учёта"))
            .PropertyInfo(QStringLiteral("Группа учёта"), 2)
            .ClassifierXMLImportLinkedObject(QStringLiteral("RegistrationGroup"), QStringLiteral("ShortName"))
            .UndoField();
      });
  return &info;
}

void TOVLSecondEquipmentName::Assign(const TBaseClassifierItem& ASource) {
  const auto& source = OVLAssignSource<TOVLSecondEquipmentName>(ASource);
  TBaseNameClassifierItem::Assign(ASource);
  // Copies the pointer, so both items refer to one group object afterwards.
  FRegistrationGroup = source.FRegistrationGroup;
}

bool TOVLSecondEquipmentName::IsEqual(const TBaseClassifierItem* AValue) const {
  if (!TBaseNameClassifierItem::IsEqual(AValue)) return false;
  const auto* other = ObjectCast<TOVLSecondEquipmentName>(AValue);
  if (!other) return false;
  // Settles the cases with a missing group before the dereference below: both missing gives true,
  // one missing gives false.
  if (!FRegistrationGroup || !other->FRegistrationGroup)
    return !FRegistrationGroup && !other->FRegistrationGroup;
  // Compares the groups by content, so two distinct group objects that are equal still make the
  // functions equal.
  return FRegistrationGroup->IsEqual(other->FRegistrationGroup);
}

bool TOVLSecondEquipmentName::IsRequiredFieldFilling() const {
  // An item with complete names but no group still counts as unfilled.
  return TBaseNameClassifierItem::IsRequiredFieldFilling() && FRegistrationGroup;
}

QString TOVLSecondEquipmentName::GetItemName() const { return QStringLiteral("Стандартная функция VOR"); }

void TOVLSecondEquipmentName::SetShortName(const QString& AValue) {
  // Runs before the store, so a throw from the check keeps the old name. Names differing in case
  // alone count as duplicates.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, true,
                          OVLUniqueShortNameMessage(QStringLiteral("Наименование устройств VOR \""), AValue));
  StoreShortName(AValue);
}

QString TOVLSecondEquipmentName::GetRegistrationGroupShortName() const {
  return GetShortNameSafe(FRegistrationGroup);
}

TClass TOVLSecondEquipmentNames::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLSecondEquipmentNames>(
      QStringLiteral("TOVLSecondEquipmentNames"), TBaseNameClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(QStringLiteral("SecondEquipmentNames")); });
  return &info;
}

QString TOVLSecondEquipmentNames::GetClassifierName() const {
  return QStringLiteral("Стандартные функции VOR");
}

QString TOVLSecondEquipmentNames::GetItemHintPart() const {
  return QStringLiteral("наименование устройства");
}
