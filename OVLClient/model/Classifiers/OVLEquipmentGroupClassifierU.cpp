/*
 * Ties an item class and its tree book to the storage name "EquipmentGroup" through descriptors
 * built on first use, and gives both their display texts. A new short name passes the shared
 * uniqueness check before it is stored, so the exception for a taken name leaves the old one in
 * place.
 */
#include "Classifiers/OVLEquipmentGroupClassifierU.h"

TClass TOVLEquipmentGroup::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLEquipmentGroup>(
      QStringLiteral("TOVLEquipmentGroup"), TBaseNameHierarchyClassifierItem::ClassInfo(),
      [](auto& c) { c.HierarchyClassifierItemDALSupport(QStringLiteral("EquipmentGroup")); });
  return &info;
}

QString TOVLEquipmentGroup::GetItemName() const { return QStringLiteral("Комплекс оборудования"); }

void TOVLEquipmentGroup::SetShortName(const QString& AValue) {
  // AllItems with CaseBlind makes "Насос" and "насос" clash even when they sit in different
  // branches of the tree.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, true,
                          OVLUniqueShortNameMessage(QStringLiteral("Комплекс оборудования \""), AValue));
  StoreShortName(AValue);
}

TClass TOVLEquipmentGroups::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLEquipmentGroups>(
      QStringLiteral("TOVLEquipmentGroups"), TBaseNameHierarchyClassifier::ClassInfo(),
      [](auto& c) { c.HierarchyClassifierDALSupport(QStringLiteral("EquipmentGroup")); });
  return &info;
}

QString TOVLEquipmentGroups::GetClassifierName() const { return QStringLiteral("Комплексы оборудования"); }

QString TOVLEquipmentGroups::GetItemHintPart() const { return QStringLiteral("комплекс оборудования"); }
