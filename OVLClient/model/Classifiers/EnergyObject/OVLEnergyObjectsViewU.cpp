#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"

#include <stdexcept>

void OVLViewContractViolation(const char* AWhere) {
  throw std::logic_error(std::string(AWhere) + ": an item of an unexpected class");
}

namespace {

bool RequiredFields(TBaseClassifierItem* AnItem) { return OVLIsRequirementFieldFilling(AnItem); }

using TParentOf = TBaseClassifierItem* (*)(const TOVLEnergyObject*);

TAddParentPredicate AddUnder(TParentOf AParentOf) {
  return [AParentOf](TChildrenMap& AMap, TBaseClassifierItem* AnItem) {
    auto* object = OVLViewCast<TOVLEnergyObject>(AnItem, "TOVLEnergyObjectsView.AddParent");
    THierarchyView::AddParent(AMap, object, AParentOf(object));
  };
}

TBaseClassifierItem* PowerSystemOf(const TOVLEnergyObject* AObject) { return AObject->GetTESNEnterprise(); }
TBaseClassifierItem* ManagingOf(const TOVLEnergyObject* AObject) {
  return AObject->GetManagingOrganization();
}
TBaseClassifierItem* DispatchingOf(const TOVLEnergyObject* AObject) {
  return AObject->GetDispatchingOrganization();
}

void KeyOf(TBaseClassifierItem* AnItem, TParentItems& AParents, TParentOf AParentOf, const char* AWhere) {
  AParents.push_back(AParentOf(OVLViewCast<TOVLEnergyObject>(AnItem, AWhere)));
}

bool IsRelatedWithRequiredField(TBaseClassifierItem* AnItem, THierarchyViewItem* AParentViewItem,
                                TParentOf AParentOf, const char* AWhere) {
  auto* object = OVLViewCast<TOVLEnergyObject>(AnItem, AWhere);
  if (!AParentViewItem) OVLViewContractViolation(AWhere);
  return object->IsRequiredFieldFilling() && AParentOf(object) == AParentViewItem->GetClassifierItem();
}

}  // namespace

bool DefaultEnergyObjecttParentItemFilter(TBaseClassifierItem* AnItem, THierarchyViewItem*) {
  return AnItem->Is<TOVLEnergyObject>() || AnItem->IsRequiredFieldFilling();
}

bool OVLIsRelatedToTESNEnterpriseWithRequiredField(TBaseClassifierItem* AnItem,
                                                   THierarchyViewItem* AParentViewItem) {
  return IsRelatedWithRequiredField(AnItem, AParentViewItem, PowerSystemOf,
                                    "OVLIsRelatedToTESNEnterpriseWithRequiredField");
}

bool OVLIsRelatedToManagingOrganizationWithRequiredField(TBaseClassifierItem* AnItem,
                                                         THierarchyViewItem* AParentViewItem) {
  return IsRelatedWithRequiredField(AnItem, AParentViewItem, ManagingOf,
                                    "OVLIsRelatedToManagingOrganizationWithRequiredField");
}

bool OVLIsRelatedToDispatchingOrganizationWithRequiredField(TBaseClassifierItem* AnItem,
                                                            THierarchyViewItem* AParentViewItem) {
  return IsRelatedWithRequiredField(AnItem, AParentViewItem, DispatchingOf,
                                    "OVLIsRelatedToDispatchingOrganizationWithRequiredField");
}

void OVLTESNEnterpriseOfEnergyObject(TBaseClassifierItem* AnItem, TParentItems& AParents) {
  KeyOf(AnItem, AParents, PowerSystemOf, "OVLTESNEnterpriseOfEnergyObject");
}

void OVLManagingOrganizationOfEnergyObject(TBaseClassifierItem* AnItem, TParentItems& AParents) {
  KeyOf(AnItem, AParents, ManagingOf, "OVLManagingOrganizationOfEnergyObject");
}

void OVLDispatchingOrganizationOfEnergyObject(TBaseClassifierItem* AnItem, TParentItems& AParents) {
  KeyOf(AnItem, AParents, DispatchingOf, "OVLDispatchingOrganizationOfEnergyObject");
}

void TOVLEnergyObjectsView::Fill(TOVLEnergyObjectsGroupType AGroupType) {
  const QList<TClass> children{TOVLEnergyObjects::ClassInfo()};
  switch (AGroupType) {
    case TOVLEnergyObjectsGroupType::ByTESNEnterprise:
      Fill(TOVLTESNEnterprises::ClassInfo(), children, RequiredFields,
           TIsChildPredicate{DefaultEnergyObjecttParentItemFilter}, AddUnder(PowerSystemOf));
      break;
    case TOVLEnergyObjectsGroupType::ByManagingOrganization:
      Fill(TOVLOrganizations::ClassInfo(), children, OVLIsManagingOrganization,
           TIsChildPredicate{DefaultEnergyObjecttParentItemFilter}, AddUnder(ManagingOf));
      break;
    case TOVLEnergyObjectsGroupType::ByDispatchingOrganization:
      Fill(TOVLOrganizations::ClassInfo(), children, OVLIsDispatchingOrganization,
           TIsChildPredicate{DefaultEnergyObjecttParentItemFilter}, AddUnder(DispatchingOf));
      break;
    case TOVLEnergyObjectsGroupType::SelectByTESNEnterprise:
      Fill(TOVLTESNEnterprises::ClassInfo(), children, RequiredFields,
           TIsChildPredicate{[](TBaseClassifierItem* AnItem, THierarchyViewItem*) {
             return AnItem->IsRequiredFieldFilling();
           }},
           AddUnder(PowerSystemOf));
      break;
  }
}
