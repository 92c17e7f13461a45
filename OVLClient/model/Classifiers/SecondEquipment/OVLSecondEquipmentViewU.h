#pragma once

// The grouped view of device functions: power systems or owners with their energy objects, the primary
// equipment on each and the functions protecting it; organisations with the functions of the devices
// they manage or hold authority over; or energy objects with their equipment and functions. A function is
// shown only below the energy object of its own device.

#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/ViewHelpersU.h"

enum class TOVLSecondEquipmentGroupType {
  ByTESNEnterprise,
  ByManagingOrganization,
  ByAuthority,
  ByEnergyObject
};

class TOVLSecondEquipmentView final : public THierarchyView {
 public:
  // AItemFilter (may be none) is used by ByEnergyObject only; a value outside the four clears the view.
  void Fill(TOVLSecondEquipmentGroupType AGroupType, const TIsFilterItemPredicate& AItemFilter = nullptr);
  using THierarchyView::Fill;
};

// A function under a primary-equipment node: the function protects it, and its device (when it has one)
// stands on the energy object of the node above. Another item: its required fields; a function under
// any other node: true.
bool IsParentPrimaryEquipment(TBaseClassifierItem* AnItem, THierarchyViewItem* AParentViewItem);
// True for a function, otherwise the item's required fields.
bool DefaultSecondEquipmentParentItemFilter(TBaseClassifierItem* AnItem, THierarchyViewItem* AParentViewItem);
// Keys of the level fill over energy objects, primary equipment and functions: primary equipment under
// each of its energy objects, a function under each of its primary equipment (nothing for other items).
void OVLEnergyObjectsOfPrimaryEquipment(TBaseClassifierItem* AnItem, TParentItems& AParents);
void OVLPrimaryEquipmentOfFunction(TBaseClassifierItem* AnItem, TParentItems& AParents);
