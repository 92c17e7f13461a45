#pragma once

// The view of the devices page: power systems or owners with their energy objects and the devices on
// each, organisations with the devices they manage or hold authority over, or energy objects.

#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/ViewHelpersU.h"

enum class TOVLSecondEquipmentPanelGroupType {
  ByTESNEnterprise,
  ByManagingOrganization,
  ByAuthority,
  ByEnergyObject
};

class TOVLSecondEquipmentPanelView final : public THierarchyView {
 public:
  // AItemFilter (may be none) is used by ByEnergyObject only, for the energy objects and the devices. A
  // value outside the four fails an assertion (std::logic_error) and leaves the view empty.
  void Fill(TOVLSecondEquipmentPanelGroupType AGroupType,
            const TIsFilterItemPredicate& AItemFilter = nullptr);
  using THierarchyView::Fill;
};

// Every device; any other item whose required fields are filled.
bool DefaultSecondEquipmentPanelParentItemFilter(TBaseClassifierItem* AnItem,
                                                 THierarchyViewItem* AParentViewItem);
// A device under an energy-object node only when it stands on that object, any other device everywhere,
// any other item whose required fields are filled.
bool IsParentEnergyObject(TBaseClassifierItem* AnItem, THierarchyViewItem* AParentViewItem);

// The parent entries of the groupings. The first two take energy objects and devices, the third devices.
void AddParentByTESNEnterprise(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem);
void AddParentByManagingOrganization(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem);
void AddParentByAuthority(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem);
// Devices under their energy object; everything else nowhere.
void AddParentByEnegryObject(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem);
