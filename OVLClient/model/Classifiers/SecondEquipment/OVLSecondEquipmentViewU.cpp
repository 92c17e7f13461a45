/*
 * Builds the grouped trees of device functions by choosing, for each group type, the root book,
 * the books filled below it, the filters and a callback that enters items under their parents.
 * Control passes from the Fill that takes a group type to the inherited Fill, and the callback
 * records parent and child pairs in a TChildrenMap. The two territory groupings share one callback
 * and differ in which organisation they read from an energy object. IsParentPrimaryEquipment makes
 * the device and object check on view nodes instead of on the map.
 */
#include "Classifiers/SecondEquipment/OVLSecondEquipmentViewU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentViewU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelViewU.h"

// Items are compared by pointer, so the view and the function must refer to the same objects. With
// a function protecting equipment E whose device stands on object A, the node of E under A passes
// and the node of E under B fails.
bool IsParentPrimaryEquipment(TBaseClassifierItem* AnItem, THierarchyViewItem* AParentViewItem) {
  auto* function = ObjectCast<TOVLSecondEquipment>(AnItem);
  if (!function) return AnItem->IsRequiredFieldFilling();
  auto* equipment =
      AParentViewItem ? ObjectCast<TOVLPrimaryEquipment>(AParentViewItem->GetClassifierItem()) : nullptr;
  // A null parent node ends up here too, so a function without a parent node passes.
  if (!equipment) return true;
  if (!function->GetPrimaryEquipments().ContainsItem(equipment)) return false;
  const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel();
  if (!device) return true;
  // Just the node directly above the equipment is looked at. Equipment standing at the root has
  // none, so a function with a device fails there, while one without a device has already passed.
  const THierarchyViewItem* above = AParentViewItem->GetParent();
  return above && above->GetClassifierItem() == device->GetEnergyObject();
}

bool DefaultSecondEquipmentParentItemFilter(TBaseClassifierItem* AnItem, THierarchyViewItem*) {
  return AnItem->Is<TOVLSecondEquipment>() || AnItem->IsRequiredFieldFilling();
}

// Parents are appended and what AParents already holds stays, so a caller that reuses the list
// must empty it.
void OVLEnergyObjectsOfPrimaryEquipment(TBaseClassifierItem* AnItem, TParentItems& AParents) {
  if (auto* equipment = ObjectCast<TOVLPrimaryEquipment>(AnItem))
    for (TOVLEnergyObject* object : equipment->GetEnergyObjectsList()) AParents.push_back(object);
}

void OVLPrimaryEquipmentOfFunction(TBaseClassifierItem* AnItem, TParentItems& AParents) {
  if (auto* function = ObjectCast<TOVLSecondEquipment>(AnItem))
    for (TOVLPrimaryEquipment* equipment : function->GetPrimaryEquipments()) AParents.push_back(equipment);
}

namespace {

void AddFunctionUnderEquipment(TChildrenMap& AMap, TOVLSecondEquipment* AFunction) {
  for (TOVLPrimaryEquipment* equipment : AFunction->GetPrimaryEquipments())
    THierarchyView::AddParent(AMap, AFunction, equipment);
}

// A function with a device stands under its equipment only where that hangs under the device's object.
void AddFunctionUnderEquipmentOfItsObject(TChildrenMap& AMap, TOVLSecondEquipment* AFunction) {
  // Read once, because the device is the same for every equipment of the function. With a device
  // on object A and equipment standing on A and B, the function is entered below A alone; without
  // a device it is entered under the equipment itself, wherever that stands.
  const TOVLSecondEquipmentPanel* device = AFunction->GetSecondEquipmentPanel();
  for (TOVLPrimaryEquipment* equipment : AFunction->GetPrimaryEquipments())
    if (!device)
      THierarchyView::AddParent(AMap, AFunction, equipment);
    else if (equipment)
      AMap.AddUnderOnly(equipment, AFunction, device->GetEnergyObject());
}

// Energy objects under AParentOf, equipment under its energy objects, functions under their equipment.
template <class F>
TAddParentPredicate AddByTerritory(F AParentOf) {
  // The predicate is called after this function has returned, so AParentOf is captured by value.
  // The first two casts pick out energy objects and equipment; whatever is left must be a
  // function, and the text passed to OVLViewCast names the place of the cast.
  return [AParentOf](TChildrenMap& AMap, TBaseClassifierItem* AnItem) {
    if (auto* object = ObjectCast<TOVLEnergyObject>(AnItem))
      THierarchyView::AddParent(AMap, object, AParentOf(object));
    else if (auto* equipment = ObjectCast<TOVLPrimaryEquipment>(AnItem))
      OVLAddPrimaryEquipmentUnderEnergyObjects(AMap, equipment);
    else
      AddFunctionUnderEquipmentOfItsObject(
          AMap, OVLViewCast<TOVLSecondEquipment>(AnItem, "TOVLSecondEquipmentView.AddParent"));
  };
}

}  // namespace

void TOVLSecondEquipmentView::Fill(TOVLSecondEquipmentGroupType AGroupType,
                                   const TIsFilterItemPredicate& AItemFilter) {
  // The books stand in the order of the levels below the root: objects, their equipment, then the
  // functions.
  const QList<TClass> threeBooks{TOVLEnergyObjects::ClassInfo(), TOVLPrimaryEquipments::ClassInfo(),
                                 TOVLSecondEquipments::ClassInfo()};
  switch (AGroupType) {
    case TOVLSecondEquipmentGroupType::ByTESNEnterprise:
      // The territory fills enter a function only under the equipment of its own list and, with a device,
      // only under the equipment's nodes below the device's energy object (AddByTerritory): the parent
      // test need not read each function's device and its object again per node.
      Fill(TOVLTESNEnterprises::ClassInfo(), threeBooks, OVLIsRequirementFieldFilling,
           TIsChildPredicate{DefaultSecondEquipmentParentItemFilter},
           AddByTerritory([](TOVLEnergyObject* AObject) { return AObject->GetTESNEnterprise(); }));
      return;
    case TOVLSecondEquipmentGroupType::ByManagingOrganization:
      // The owners are narrowed by OVLIsManagingOrganization, where the power systems above need
      // just their required fields. The levels below the root are built in the same way.
      Fill(TOVLOrganizations::ClassInfo(), threeBooks, OVLIsManagingOrganization,
           TIsChildPredicate{DefaultSecondEquipmentParentItemFilter},
           AddByTerritory([](TOVLEnergyObject* AObject) { return AObject->GetManagingOrganization(); }));
      return;
    case TOVLSecondEquipmentGroupType::ByAuthority:
      // One book is filled here, so functions stand straight under the organisations, with no
      // energy object or equipment between.
      Fill(TOVLOrganizations::ClassInfo(), {TOVLSecondEquipments::ClassInfo()}, OVLIsRequirementFieldFilling,
           TIsChildPredicate{DefaultSecondEquipmentParentItemFilter},
           [](TChildrenMap& AMap, TBaseClassifierItem* AnItem) {
             auto* function = OVLViewCast<TOVLSecondEquipment>(AnItem, "TOVLSecondEquipmentView.AddParent");
             // The organisations come from the device, so a function without one gets no parent
             // from this callback.
             if (const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel())
               OVLAddParentByDeviceAuthority(AMap, function, device);
           });
      return;
    case TOVLSecondEquipmentGroupType::ByEnergyObject:
      // The caller's filter fills both filter arguments, while the parent test stays the default
      // one.
      Fill(TOVLEnergyObjects::ClassInfo(),
           {TOVLPrimaryEquipments::ClassInfo(), TOVLSecondEquipments::ClassInfo()}, AItemFilter, AItemFilter,
           TIsChildPredicate{DefaultSecondEquipmentParentItemFilter},
           [](TChildrenMap& AMap, TBaseClassifierItem* AnItem) {
             if (auto* equipment = ObjectCast<TOVLPrimaryEquipment>(AnItem))
               OVLAddPrimaryEquipmentUnderEnergyObjects(AMap, equipment);
             else
               AddFunctionUnderEquipment(
                   AMap, OVLViewCast<TOVLSecondEquipment>(AnItem, "TOVLSecondEquipmentView.AddParent"));
           });
      return;
  }
  // Each case returns, so this runs just for a value outside the enum. Without it the tree of the
  // previous grouping would stay on view.
  Clear();
}
