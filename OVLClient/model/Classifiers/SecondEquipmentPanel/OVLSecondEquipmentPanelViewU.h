#pragma once

// The view of the devices page: power systems or owners with their energy objects and the devices on
// each, organisations with the devices they manage or hold authority over, or energy objects.

#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/ViewHelpersU.h"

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
  // The grouping by energy object of a page with an extended filter method: the energy objects it takes
  // as roots, under each the devices it takes there. Only a device's own energy object offers it, so
  // AFilterMethod must take a device (or set the stop flag) under no other energy object.
  void FillByEnergyObject(const TovlExtendedFilterMethod& AFilterMethod, bool AByEnergoObject);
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
// AnItem under each organisation of ADevice: the dispatch and the technology management, then the
// dispatch and the technological authority lists (the grouping by authority of devices and functions).
void OVLAddParentByDeviceAuthority(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem,
                                   const TOVLSecondEquipmentPanel* ADevice);
// Devices under their energy object; everything else nowhere.
void AddParentByEnegryObject(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem);
// Key of the keyed fills: a device under its energy object (nothing for other items).
void OVLEnergyObjectOfDevice(TBaseClassifierItem* AnItem, TParentItems& AParents);
