/*
 * Describes organisations and their tree to the class registry, and implements copying, comparing
 * and naming of an organisation. The organisation type is a plain reference: copying shares it,
 * while comparing looks into it. Descriptions are built on the first ClassInfo call and kept for
 * the life of the program.
 */
#include "Classifiers/OVLOrganizationsClassifierU.h"

TClass TOVLOrganization::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLOrganization>(
      QStringLiteral("TOVLOrganization"), TBaseSortedNameHierarchyClassifierItem::ClassInfo(), [](auto& c) {
        c.HierarchyClassifierItemDALSupport(QStringLiteral("Organization"));
        // The link is stored as the type's ID in OrganizationTypeID, but exchange files name the
        // type by its ShortName.
        c.Property(QStringLiteral("OrganizationType"), &TOVLOrganization::GetOrganizationType,
                   &TOVLOrganization::SetOrganizationType)
            .ForeignPropertyDALSupport(QStringLiteral("OrganizationTypeID"))
            .PropertyName(QStringLiteral("Тип организации"))
            .PropertyInfo(QStringLiteral("Тип организации"), 3)
            .ClassifierXMLImportLinkedObject(QStringLiteral("OrganizationType"), QStringLiteral("ShortName"))
            .UndoField();
      });
  return &info;
}

void TOVLOrganization::Assign(const TBaseClassifierItem& ASource) {
  // The source is converted before anything is written, so a conversion that throws leaves this
  // organisation as it was.
  const auto& source = OVLAssignSource<TOVLOrganization>(ASource);
  TBaseSortedNameHierarchyClassifierItem::Assign(ASource);
  FOrganizationType = source.FOrganizationType;
}

bool TOVLOrganization::IsEqual(const TBaseClassifierItem* AValue) const {
  if (!TBaseSortedNameHierarchyClassifierItem::IsEqual(AValue)) return false;
  const auto* other = ObjectCast<TOVLOrganization>(AValue);
  if (!other) return false;
  // Settles the cases with a missing type before the pointer is followed: none and none give true,
  // a type and none give false.
  if (!FOrganizationType || !other->FOrganizationType) return !FOrganizationType && !other->FOrganizationType;
  // Types are compared by content, so two different type objects can still make the organisations
  // equal.
  return FOrganizationType->IsEqual(other->FOrganizationType);
}

QString TOVLOrganization::GetItemName() const { return QStringLiteral("Организация"); }

void TOVLOrganization::SetShortName(const QString& AValue) {
  // The result of the check is not looked at, so only an exception from it keeps the name below
  // from being stored.
  OVLCheckUniqueShortName(this, AValue, TShortNameComparison::CaseBlind, TShortNameScope::AllItems, true,
                          OVLUniqueShortNameMessage(QStringLiteral("Организация \""), AValue));
  StoreShortName(AValue);
}

QString TOVLOrganization::GetOrganizationTypeShortName() const { return GetShortNameSafe(FOrganizationType); }

TClass TOVLOrganizations::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TOVLOrganizations>(
      QStringLiteral("TOVLOrganizations"), TBaseSortedNameHierarchyClassifier::ClassInfo(),
      [](auto& c) { c.HierarchyClassifierDALSupport(QStringLiteral("Organization")); });
  return &info;
}

QString TOVLOrganizations::GetClassifierName() const { return QStringLiteral("Организации"); }

QString TOVLOrganizations::GetItemHintPart() const { return QStringLiteral("организацию"); }
