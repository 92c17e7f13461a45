#pragma once

// Organisations: a sorted tree; each organisation is typed by an organisation type, whose short name
// tells the roles (see OVLIsManagingOrganization / OVLIsDispatchingOrganization). Short names are
// unique in the whole tree. The sort order is stored in the column "SortOrder".

#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"

class TOVLOrganization final : public TBaseSortedNameHierarchyClassifierItem {
  OVL_CLASS(TOVLOrganization)
 public:
  void Assign(const TBaseClassifierItem& ASource) override;
  // Names, then the types: both missing, or equal by IsEqual.
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;

  // A reference into the organisation-type book; not owned.
  TOVLOrganizationType* GetOrganizationType() const { return FOrganizationType; }
  void SetOrganizationType(TOVLOrganizationType* AValue) { FOrganizationType = AValue; }
  // The type's short name, "Не определено" without a type.
  QString GetOrganizationTypeShortName() const;

 private:
  TOVLOrganizationType* FOrganizationType = nullptr;
};

class TOVLOrganizations final
    : public TOVLClassifierOf<TOVLOrganization, TBaseSortedNameHierarchyClassifier> {
  OVL_CLASS(TOVLOrganizations)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
