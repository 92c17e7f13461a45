/*
 * Describes the tree of organisational reasons and its book for storage, XML import and undo, and
 * guards the short names. Item and book use the hierarchy variants of the storage calls, in line
 * with their hierarchy base classes. The actual flag is copied after the base class's data.
 */
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"

TClass TOVLStaffCulpability::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLStaffCulpability>(
      QStringLiteral("TOVLStaffCulpability"), TBaseNameHierarchyClassifierItem::ClassInfo(), [](auto& c) {
        c.HierarchyClassifierItemDALSupport(QStringLiteral("StaffCulpability"));
        c.Property(QStringLiteral("Actual"), &TOVLStaffCulpability::GetActual,
                   &TOVLStaffCulpability::SetActual)
            .PropertyMapping(QStringLiteral("Actual"))
            .PropertyName(QStringLiteral("Актуальность"))
            .PropertyInfo(QStringLiteral("Актуальность"), 3)
            .ClassifierXMLImport(QStringLiteral("Actual"))
            .UndoField();
      });
  return &info;
}

void TOVLStaffCulpability::Assign(const TBaseClassifierItem& ASource) {
  // Obtained before anything is written, so a throw here leaves the item as it was.
  const auto& source = OVLAssignSource<TOVLStaffCulpability>(ASource);
  TBaseNameHierarchyClassifierItem::Assign(ASource);
  FActual = source.FActual;
}

QString TOVLStaffCulpability::GetItemName() const { return QStringLiteral("Организационная причина"); }

void TOVLStaffCulpability::SetShortName(const QString& AValue) {
  // AllItems compares across every level of the tree: a reason under one branch blocks the same
  // short name, in any case, under another. The true lets the no-check flag switch this off.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, true,
                          OVLUniqueShortNameMessage(QStringLiteral("Организационная причина \""), AValue));
  StoreShortName(AValue);
}

TClass TOVLStaffCulpabilitys::ClassInfo() {
  // The book's storage name repeats the item's, "StaffCulpability", without the plural of the
  // class name.
  static const TClassInfo info = TClassInfo::Describe<TOVLStaffCulpabilitys>(
      QStringLiteral("TOVLStaffCulpabilitys"), TBaseNameHierarchyClassifier::ClassInfo(),
      [](auto& c) { c.HierarchyClassifierDALSupport(QStringLiteral("StaffCulpability")); });
  return &info;
}

QString TOVLStaffCulpabilitys::GetClassifierName() const { return QStringLiteral("Организационные причины"); }

QString TOVLStaffCulpabilitys::GetItemHintPart() const { return QStringLiteral("причина"); }
