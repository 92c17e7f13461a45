/*
 * Builds the run-time descriptors of an item class and of its tree book, both bound to the storage
 * name "EnergyObjectType", and supplies their Russian texts. The item's setter checks first and
 * stores second: a refused name throws before the item changes, while a duplicate met during
 * loading returns from the check and is stored.
 */
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"

TClass TOVLEnergyObjectType::ClassInfo() {
  // Built on the first call and kept for the rest of the run, so the returned pointer stays valid.
  static const TClassInfo info = TClassInfo::Describe<TOVLEnergyObjectType>(
      QStringLiteral("TOVLEnergyObjectType"), TBaseNameHierarchyClassifierItem::ClassInfo(),
      [](auto& c) { c.HierarchyClassifierItemDALSupport(QStringLiteral("EnergyObjectType")); });
  return &info;
}

QString TOVLEnergyObjectType::GetItemName() const { return QStringLiteral("Тип энергообъекта"); }

void TOVLEnergyObjectType::SetShortName(const QString& AValue) {
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, true,
                          OVLUniqueShortNameMessage(QStringLiteral("Тип энергообъекта \""), AValue));
  StoreShortName(AValue);
}

TClass TOVLEnergyObjectTypes::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLEnergyObjectTypes>(
      QStringLiteral("TOVLEnergyObjectTypes"), TBaseNameHierarchyClassifier::ClassInfo(),
      [](auto& c) { c.HierarchyClassifierDALSupport(QStringLiteral("EnergyObjectType")); });
  return &info;
}

QString TOVLEnergyObjectTypes::GetClassifierName() const { return QStringLiteral("Типы энергообъектов"); }

QString TOVLEnergyObjectTypes::GetItemHintPart() const { return QStringLiteral("тип энергообъекта"); }
