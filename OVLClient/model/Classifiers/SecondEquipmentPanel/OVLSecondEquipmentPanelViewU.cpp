/*
 * Builds the trees of the devices page under power systems, organisations or energy objects. Fill
 * picks, for a grouping, the book of root items, the books of child items, the predicates that
 * admit them and a callback that enters each child under its parents in the children map. The
 * callbacks set the shape of the tree: in the groupings by power system and by owner a device
 * hangs on its energy object and the object on the root, while by authority a device hangs
 * directly on each organisation concerned.
 */
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelViewU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"

#include <stdexcept>

// Devices are admitted even when incomplete, so that they can still be seen in the tree; other
// items need their required fields. The item must not be null.
bool DefaultSecondEquipmentPanelParentItemFilter(TBaseClassifierItem* AnItem, THierarchyViewItem*) {
  return AnItem->Is<TOVLSecondEquipmentPanel>() || AnItem->IsRequiredFieldFilling();
}

// Restricts a device only below an energy object node, where it must be that very object's device.
// With no parent node, or a parent of another class, the device is accepted.
bool IsParentEnergyObject(TBaseClassifierItem* AnItem, THierarchyViewItem* AParentViewItem) {
  if (auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnItem)) {
    TBaseClassifierItem* parent = AParentViewItem ? AParentViewItem->GetClassifierItem() : nullptr;
    return !parent || !parent->Is<TOVLEnergyObject>() || device->GetEnergyObject() == parent;
  }
  return AnItem->IsRequiredFieldFilling();
}

namespace {

// The parent getter is a template parameter because the groupings return pointers to different
// classes. Anything that is not an energy object must be a device; AWhere names the calling
// function for that cast.
template <class F>
void AddObjectOrDevice(TChildrenMap& AMap, TBaseClassifierItem* AnItem, F AParentOf, const char* AWhere) {
  if (auto* object = ObjectCast<TOVLEnergyObject>(AnItem)) {
    THierarchyView::AddParent(AMap, object, AParentOf(object));
    return;
  }
  auto* device = OVLViewCast<TOVLSecondEquipmentPanel>(AnItem, AWhere);
  THierarchyView::AddParent(AMap, device, device->GetEnergyObject());
}

}  // namespace

void AddParentByTESNEnterprise(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem) {
  AddObjectOrDevice(
      AChildrenMap, AnItem, [](TOVLEnergyObject* AObject) { return AObject->GetTESNEnterprise(); },
      "AddParentByTESNEnterprise");
}

void AddParentByManagingOrganization(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem) {
  AddObjectOrDevice(
      AChildrenMap, AnItem, [](TOVLEnergyObject* AObject) { return AObject->GetManagingOrganization(); },
      "AddParentByManagingOrganization");
}

// AnItem is separate from ADevice so that another item can be placed under the organisations of a
// device. One organisation may be passed several times, for instance as dispatch management and
// again from an authority list, and an unset management is passed as null.
void OVLAddParentByDeviceAuthority(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem,
                                   const TOVLSecondEquipmentPanel* ADevice) {
  THierarchyView::AddParent(AChildrenMap, AnItem, ADevice->GetDispatchersManagement());
  THierarchyView::AddParent(AChildrenMap, AnItem, ADevice->GetTechnologyManagement());
  for (TOVLOrganization* organization : ADevice->GetDispatchersAuthority())
    THierarchyView::AddParent(AChildrenMap, AnItem, organization);
  for (TOVLOrganization* organization : ADevice->GetTechnologicalAuthority())
    THierarchyView::AddParent(AChildrenMap, AnItem, organization);
}

void AddParentByAuthority(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem) {
  auto* device = OVLViewCast<TOVLSecondEquipmentPanel>(AnItem, "AddParentByAuthority");
  OVLAddParentByDeviceAuthority(AChildrenMap, device, device);
}

// Items of other classes are passed over without a cast error, because the grouping by energy
// object also feeds primary equipment through this callback.
void AddParentByEnegryObject(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem) {
  if (auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnItem))
    THierarchyView::AddParent(AChildrenMap, device, device->GetEnergyObject());
}

// AItemFilter takes effect only in the grouping by energy object, where it serves for both roots
// and children; the other groupings use fixed predicates.
void TOVLSecondEquipmentPanelView::Fill(TOVLSecondEquipmentPanelGroupType AGroupType,
                                        const TIsFilterItemPredicate& AItemFilter) {
  const QList<TClass> objectsAndDevices{TOVLEnergyObjects::ClassInfo(),
                                        TOVLSecondEquipmentPanels::ClassInfo()};
  switch (AGroupType) {
    case TOVLSecondEquipmentPanelGroupType::ByTESNEnterprise:
      Fill(TOVLTESNEnterprises::ClassInfo(), objectsAndDevices, OVLIsRequirementFieldFilling,
           IsParentEnergyObject, AddParentByTESNEnterprise);
      return;
    case TOVLSecondEquipmentPanelGroupType::ByManagingOrganization:
      Fill(TOVLOrganizations::ClassInfo(), objectsAndDevices, OVLIsManagingOrganization,
           TIsChildPredicate{DefaultSecondEquipmentPanelParentItemFilter}, AddParentByManagingOrganization);
      return;
    case TOVLSecondEquipmentPanelGroupType::ByAuthority:
      Fill(TOVLOrganizations::ClassInfo(), {TOVLSecondEquipmentPanels::ClassInfo()},
           OVLIsRequirementFieldFilling, TIsChildPredicate{DefaultSecondEquipmentPanelParentItemFilter},
           AddParentByAuthority);
      return;
    case TOVLSecondEquipmentPanelGroupType::ByEnergyObject:
      Fill(TOVLEnergyObjects::ClassInfo(),
           {TOVLPrimaryEquipments::ClassInfo(), TOVLSecondEquipmentPanels::ClassInfo()}, AItemFilter,
           AItemFilter, TIsChildPredicate{}, AddParentByEnegryObject);
      return;
  }
  // Reached only with a value that no case matches. The view is emptied before the throw, so the
  // tree of the previous grouping does not remain on display.
  Clear();
  throw std::logic_error("TOVLSecondEquipmentPanelView.Fill: unknown group type");
}

// A device without an energy object still adds one entry, a null; items of other classes add none.
void OVLEnergyObjectOfDevice(TBaseClassifierItem* AnItem, TParentItems& AParents) {
  if (auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnItem))
    AParents.push_back(device->GetEnergyObject());
}

void TOVLSecondEquipmentPanelView::FillByEnergyObject(const TovlExtendedFilterMethod& AFilterMethod,
                                                      bool AByEnergoObject) {
  // The parent callbacks follow the order of the books: energy objects have none, and devices name
  // their energy object.
  FillUltimate({TOVLEnergyObjects::ClassInfo(), TOVLSecondEquipmentPanels::ClassInfo()}, AFilterMethod,
               AByEnergoObject, {nullptr, OVLEnergyObjectOfDevice});
}
