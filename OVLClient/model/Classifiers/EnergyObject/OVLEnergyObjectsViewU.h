#pragma once

// The grouped view of energy objects used by the energy-object page and the popups: power systems or
// organisations with the energy objects under each.
//
//   TOVLEnergyObjectsView view;
//   view.Fill(TOVLEnergyObjectsGroupType::ByTESNEnterprise);   // power systems, objects under their own

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/ViewHelpersU.h"

enum class TOVLEnergyObjectsGroupType {
  ByTESNEnterprise,
  ByManagingOrganization,
  ByDispatchingOrganization,
  SelectByTESNEnterprise
};

class TOVLEnergyObjectsView final : public THierarchyView {
 public:
  void Fill(TOVLEnergyObjectsGroupType AGroupType);
  using THierarchyView::Fill;
};

// Kept children of the first three groupings: an energy object always, any other item when its required
// fields are filled.
bool DefaultEnergyObjecttParentItemFilter(TBaseClassifierItem* AnItem, THierarchyViewItem* AParentViewItem);
// For other views: the object's required fields are filled and its power system (managing, dispatching
// organisation) is the node's item. AnItem must be an energy object (std::logic_error otherwise).
bool OVLIsRelatedToTESNEnterpriseWithRequiredField(TBaseClassifierItem* AnItem,
                                                   THierarchyViewItem* AParentViewItem);
bool OVLIsRelatedToManagingOrganizationWithRequiredField(TBaseClassifierItem* AnItem,
                                                         THierarchyViewItem* AParentViewItem);
bool OVLIsRelatedToDispatchingOrganizationWithRequiredField(TBaseClassifierItem* AnItem,
                                                            THierarchyViewItem* AParentViewItem);
// Keys for the related-books fill with the three predicates above: the object's power system (managing,
// dispatching organisation). AnItem must be an energy object (std::logic_error otherwise).
void OVLTESNEnterpriseOfEnergyObject(TBaseClassifierItem* AnItem, TParentItems& AParents);
void OVLManagingOrganizationOfEnergyObject(TBaseClassifierItem* AnItem, TParentItems& AParents);
void OVLDispatchingOrganizationOfEnergyObject(TBaseClassifierItem* AnItem, TParentItems& AParents);

// Casts for the view steps, whose callers guarantee the class: std::logic_error naming AWhere otherwise.
template <class T>
T* OVLViewCast(TBaseClassifierItem* AnItem, const char* AWhere);
[[noreturn]] void OVLViewContractViolation(const char* AWhere);

template <class T>
T* OVLViewCast(TBaseClassifierItem* AnItem, const char* AWhere) {
  T* result = ObjectCast<T>(AnItem);
  if (!result) OVLViewContractViolation(AWhere);
  return result;
}
