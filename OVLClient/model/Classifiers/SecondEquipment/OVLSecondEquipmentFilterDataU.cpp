/*
 * Decides which device functions, and which tree nodes around them, a filter pass keeps, and holds
 * the device tests shared through the base class. A pass starts with BeforeFilterItems, which in
 * export mode snapshots the organisations of the devices and then works out the devices reached by
 * the chosen ones. DoFilterItemExtended then judges an item: a just-added item and the tree
 * position come first, then FunctionTest runs the criteria for a function, ending with
 * TerritoryTest. Voltage, technological accounting and all-management criteria take effect in
 * export mode alone, and the operation zone is read from the device's energy object there but from
 * the primary equipment otherwise.
 */
#include "Classifiers/SecondEquipment/OVLSecondEquipmentFilterDataU.h"

#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"

// Duplicates stay in: a device with dispatch management A, dispatch authority B and technology
// management A gives A, B, A. That does no harm here, since the lists are used for membership
// tests.
IList<TOVLOrganization*> OVLGetDeviceOrganizations(const TOVLSecondEquipmentPanel* ADevice) {
  auto result = TCollections::CreateList<TOVLOrganization*>();
  if (ADevice->GetDispatchersManagement()) result->Add(ADevice->GetDispatchersManagement());
  for (TOVLOrganization* organization : ADevice->GetDispatchersAuthority()) result->Add(organization);
  if (ADevice->GetTechnologyManagement()) result->Add(ADevice->GetTechnologyManagement());
  for (TOVLOrganization* organization : ADevice->GetTechnologicalAuthority()) result->Add(organization);
  return result;
}

bool OVLDeviceHasOrganizationOf(const TAllManagementOrganizationMap& AMap, const TBaseClassifierItem* ADevice,
                                const TFilterItemList& AList) {
  IList<TOVLOrganization*> organizations;
  if (!ADevice || !AMap->TryGetValue(ADevice, organizations)) return false;
  for (TOVLOrganization* organization : *organizations)
    if (AList.ContainsItem(organization)) return true;
  return false;
}

void OVLFillAllManagementOrganizationMap(const TAllManagementOrganizationMap& AMap) {
  // Without a devices book the map is left as it was, so a caller that needs a fresh map clears it
  // first.
  const auto* devices = ClassifiersController()->Get<TOVLSecondEquipmentPanels>();
  if (!devices) return;
  for (int i = 0; i < devices->GetItemCount(); ++i)
    AMap->AddOrSetValue(devices->GetItem(i), OVLGetDeviceOrganizations(devices->GetItem(i)));
}

// The set of reached devices is not emptied here; dropping the valid flag is enough, because
// DeviceExportTest reads the set only while the flag is true.
void TOVLDeviceFilterDataBase::ClearSharedCriteria() {
  FIdentifier.clear();
  for (TFilterItemList* list :
       {&FTESNEnterprise, &FManagingOrganization, &FDispatchingManagement, &FDispatchingAuthority,
        &FEnergyObjects, &FRegistrationGroups, &FExecutions, &FSecondEquipmentNames, &FOperationZone,
        &FVoltages, &FTechnologicalAccounting, &FAllManagement})
    list->Clear();
  FShowDismountedEquipment = true;
  FViewAllTree = false;
  FAllManagementDevicesValid = false;
}

void TOVLDeviceFilterDataBase::PrepareAllManagement() {
  // Cleared before filling, because filling adds or overwrites keys but never removes one: a
  // device no longer in the book would otherwise keep its old entry.
  FAllManagementOrganizationMap->Clear();
  OVLFillAllManagementOrganizationMap(FAllManagementOrganizationMap);
  FAllManagementDevices.clear();
  // With no organisation chosen the set stays empty and invalid, which is not "no device passes":
  // DeviceExportTest skips the criterion in that case.
  FAllManagementDevicesValid = !IsListEmpty(&FAllManagement);
  if (!FAllManagementDevicesValid) return;
  for (auto it = FAllManagementOrganizationMap->begin(); it != FAllManagementOrganizationMap->end(); ++it)
    if (ContainsAny(FAllManagement, *it.value())) FAllManagementDevices.insert(it.key());
}

bool TOVLDeviceFilterDataBase::DeviceExportTest(const TOVLSecondEquipmentPanel* ADevice) const {
  // The prepared set answers with one lookup. If the chosen organisations were replaced after the
  // preparation, the flag is false and the device's list in the map is searched instead, so the
  // new choice still counts.
  if (!IsListEmpty(&FAllManagement) &&
      !(FAllManagementDevicesValid
            ? FAllManagementDevices.contains(ADevice)
            : OVLDeviceHasOrganizationOf(FAllManagementOrganizationMap, ADevice, FAllManagement)))
    return false;
  if (IsListEmpty(&FOperationZone)) return true;
  return ADevice->GetEnergyObject() &&
         FOperationZone.ContainsItem(ADevice->GetEnergyObject()->GetDispatchingOrganization());
}

TOVLSecondEquipmentFilterData::TOVLSecondEquipmentFilterData() { Clear(); }

void TOVLSecondEquipmentFilterData::Clear() {
  ClearSharedCriteria();
  FPanels.Clear();
}

void TOVLSecondEquipmentFilterData::BeforeFilterItems() {
  if (FExportFilteringMode) {
    PrepareAllManagement();
  } else {
    // The map is read in export mode alone, so outside it the entries are dropped rather than
    // rebuilt.
    FAllManagementOrganizationMap->Clear();
  }
}

namespace {

// Tolerates a missing node, and IsA a missing item, so the position checks below can go up past
// the root without testing each step.
TBaseClassifierItem* ItemOf(const THierarchyViewItem* ANode) {
  return ANode ? ANode->GetClassifierItem() : nullptr;
}
bool IsA(const TBaseClassifierItem* AnItem, TClass AClass) { return AnItem && AnItem->InheritsFrom(AClass); }

}  // namespace

bool TOVLSecondEquipmentFilterData::DoFilterItemExtended(TBaseClassifierItem* AnItem,
                                                         THierarchyViewItem* AInfo) {
  const THierarchyViewItem* parent = AInfo ? AInfo->GetParent() : nullptr;
  const THierarchyViewItem* grand = parent ? parent->GetParent() : nullptr;
  // Asked only where it decides: a pass meets hundreds of thousands of functions.
  auto underEquipmentUnderObject = [&] {
    return IsA(ItemOf(parent), TOVLPrimaryEquipment::ClassInfo()) &&
           IsA(ItemOf(grand), TOVLEnergyObject::ClassInfo());
  };
  const auto* function = ObjectCast<TOVLSecondEquipment>(AnItem);
  // A just-added item skips the criteria so that it does not vanish right after it is created.
  // With parent display requested and a parent node present, its position still decides.
  if (AnItem && AnItem == FJustAddedItem) {
    if (!FShowParentItemFromFilterList || !AInfo || !parent) return true;
    // Stricter than the check for ordinary functions below: a just-added function with no chosen
    // energy object is hidden here too, because null differs from the grandparent's item.
    if (function && underEquipmentUnderObject() && function->GetSeletedEnergyObject() != ItemOf(grand))
      return false;
    if (!FEnabled) return true;
    if (IsA(ItemOf(parent), TOVLPrimaryEquipment::ClassInfo()) &&
        FPrimaryEquipments.ContainsItem(ItemOf(parent)) && IsA(ItemOf(grand), TOVLEnergyObject::ClassInfo()))
      return FEnergyObjects.ContainsItem(ItemOf(grand));
    return true;
  }
  if (function) {
    // Placed before FunctionTest, which accepts everything while the filter is off. A function
    // without a chosen energy object is not restricted by position.
    if (function->GetSeletedEnergyObject() && underEquipmentUnderObject() &&
        function->GetSeletedEnergyObject() != ItemOf(grand))
      return false;
    return FunctionTest(function, AInfo);
  }
  if (FViewAllTree) return true;
  // With energy objects chosen but no primary equipment, an equipment node follows the energy
  // object directly above it. In the other cases equipment falls through to false.
  if (IsA(AnItem, TOVLPrimaryEquipment::ClassInfo()) && FPrimaryEquipments.GetCount() == 0 &&
      FEnergyObjects.GetCount() > 0)
    return IsA(ItemOf(parent), TOVLEnergyObject::ClassInfo()) && FEnergyObjects.ContainsItem(ItemOf(parent));
  if (IsA(AnItem, TOVLEnergyObject::ClassInfo())) return FEnergyObjects.ContainsItem(AnItem);
  if (IsA(AnItem, TOVLTESNEnterprise::ClassInfo())) return FTESNEnterprise.ContainsItem(AnItem);
  return false;
}

// One primary equipment of a chosen voltage is enough. A function without a device fails even when
// no criterion is set, since the remaining export tests read the device.
bool TOVLSecondEquipmentFilterData::ExportTest(const TOVLSecondEquipment* AFunction) const {
  if (!IsListEmpty(&FVoltages)) {
    bool found = false;
    for (const TOVLPrimaryEquipment* equipment : AFunction->GetPrimaryEquipments())
      if (equipment && FVoltages.ContainsItem(equipment->GetVoltage())) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  const TOVLSecondEquipmentPanel* device = AFunction->GetSecondEquipmentPanel();
  if (!device) return false;
  if (!EmptyOrContains(FTechnologicalAccounting, device->GetTechnologicalAccounting())) return false;
  return DeviceExportTest(device);
}

bool TOVLSecondEquipmentFilterData::OperationZoneTest(const TOVLSecondEquipment* AFunction) const {
  if (IsListEmpty(&FOperationZone)) return true;
  // One match in any of the four roles on any one equipment passes the function; with a zone
  // chosen, a function without equipment fails.
  for (const TOVLPrimaryEquipment* equipment : AFunction->GetPrimaryEquipments())
    if (equipment && (ContainsAny(FOperationZone, equipment->GetTechnologicalAuthorityList()) ||
                      FOperationZone.ContainsItem(equipment->GetTechnologicalManagement()) ||
                      FOperationZone.ContainsItem(equipment->GetDispathersManagement()) ||
                      ContainsAny(FOperationZone, equipment->GetDispathersAuthorityList())))
      return true;
  return false;
}

bool TOVLSecondEquipmentFilterData::TerritoryTest(const TOVLSecondEquipment* AFunction,
                                                  const THierarchyViewItem* AInfo) const {
  // Without equipment there is no territory to compare, so the function passes only while both
  // territory criteria are inactive.
  if (AFunction->GetPrimaryEquipmentItemCount() == 0)
    return IsListEmpty(&FTESNEnterprise) && IsListEmpty(&FManagingOrganization);
  // Finds the nearest enterprise node, starting at the function's own node; without a node, or
  // without such an ancestor, the branch check at the end is skipped.
  const THierarchyViewItem* system = AInfo;
  while (system && !IsA(system->GetClassifierItem(), TOVLTESNEnterprise::ClassInfo()))
    system = system->GetParent();
  bool anyObject = false;
  bool bySystem = IsListEmpty(&FTESNEnterprise);
  bool byOwner = IsListEmpty(&FManagingOrganization);
  // Once both hold, further objects change neither: each list lies in memory far from the last.
  const auto walk = [&] {
    for (const TOVLPrimaryEquipment* equipment : AFunction->GetPrimaryEquipments()) {
      if (!equipment) continue;
      for (const TOVLEnergyObject* object : equipment->GetEnergyObjectsList()) {
        if (!object) continue;
        anyObject = true;
        // The two criteria may be met by different objects: if object 1 has a chosen enterprise
        // and object 2 a chosen owner, bySystem turns true at the first, byOwner at the second,
        // and the function passes.
        bySystem = bySystem || FTESNEnterprise.ContainsItem(object->GetTESNEnterprise());
        byOwner = byOwner || FManagingOrganization.ContainsItem(object->GetManagingOrganization());
        // Leaves both loops at once, which is why the walk is a lambda.
        if (bySystem && byOwner) return;
      }
    }
  };
  walk();
  // A function may reach several enterprises and so stand in several branches. If it reaches E1
  // and E2 and E1 is chosen, the walk sets bySystem, but under the E2 node this line resets it and
  // hides the function there.
  if (bySystem && FTESNEnterprise.GetCount() > 0 && system)
    bySystem = FTESNEnterprise.ContainsItem(system->GetClassifierItem());
  // Equipment without any energy object fails here even when both criteria are inactive.
  return anyObject && bySystem && byOwner;
}

bool TOVLSecondEquipmentFilterData::FunctionTest(const TOVLSecondEquipment* AFunction,
                                                 const THierarchyViewItem* AInfo) const {
  if (!FEnabled) return true;
  // Exclusion wins over all criteria below, though not over a disabled filter or the just-added
  // rule.
  if (!FExcludeSecondEquipments.IsEmpty() && FExcludeSecondEquipments.ContainsItem(AFunction)) return false;
  if (FExportFilteringMode ? !ExportTest(AFunction) : !OperationZoneTest(AFunction)) return false;
  if (!FShowDismountedEquipment && !AFunction->IsMounted()) return false;
  if (!FilterShortName(FIdentifier, *AFunction)) return false;
  const TOVLSecondEquipmentPanel* device = AFunction->GetSecondEquipmentPanel();
  const TOVLSecondEquipmentName* standard = AFunction->GetSecondEquipmentName();
  // The energy object compared is the device's, not those of the primary equipment, which
  // TerritoryTest uses. A function without a device fails once an object is chosen.
  if (FEnergyObjects.GetCount() > 0 && !(device && FEnergyObjects.ContainsItem(device->GetEnergyObject())))
    return false;
  if (FRegistrationGroups.GetCount() > 0 &&
      !(standard && FRegistrationGroups.ContainsItem(standard->GetRegistrationGroup())))
    return false;
  if (!NoEntriesOrContains(FSecondEquipmentNames, standard)) return false;
  if (FExecutions.GetCount() > 0 &&
      !(device && device->GetPanelName() && FExecutions.ContainsItem(device->GetPanelName()->GetExecution())))
    return false;
  if (!NoEntriesOrContains(FPanels, device)) return false;
  if (!IsListEmpty(&FDispatchingManagement) &&
      !(device && FDispatchingManagement.ContainsItem(device->GetDispatchersManagement())))
    return false;
  if (!IsListEmpty(&FDispatchingAuthority) &&
      !(device && ContainsAny(FDispatchingAuthority, device->GetDispatchersAuthority())))
    return false;
  if (FPrimaryEquipments.GetCount() > 0 &&
      !ContainsAny(FPrimaryEquipments, AFunction->GetPrimaryEquipments()))
    return false;
  return TerritoryTest(AFunction, AInfo);
}
