/*
 * Decides which devices and tree nodes pass the filter of the devices page. A pass starts with
 * BeforeFilterItems, which drops what the previous pass derived and, in export mode, walks the
 * functions once to build sets of matching devices. DoFilterItem then routes each item by its
 * class, and a device goes through DeviceTest, which stops at the first criterion it fails.
 * Criteria that depend on a device's functions read facts that UpdateMaps gathers on first use and
 * keeps until the next BeforeFilterItems, so changes to the functions during a pass go unseen.
 */
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelFilterDataU.h"

#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"

#include <cmath>

TOVLSecondEquipmentPanelFilterData::TOVLSecondEquipmentPanelFilterData() { Clear(); }

void TOVLSecondEquipmentPanelFilterData::Clear() {
  ClearSharedCriteria();
  for (TFilterItemList* list : {&FTechnologicalManagement, &FTechnologicalAuthority, &FSETypes, &FPanelNames})
    list->Clear();
  FServiceLifeRangeComparer = nullptr;
  FServiceLifeLimit = 0;
  FFilteredByVoltage->Clear();
  FFilteredBySecondEquipmentName->Clear();
  FAllManagementOrganizationMap->Clear();
}

// Must run before the first DoFilterItem of a pass. The sets let a device be tested by one hash
// lookup instead of a walk over all functions; outside export mode they stay empty and are not
// read.
void TOVLSecondEquipmentPanelFilterData::BeforeFilterItems() {
  FFilteredByVoltage->Clear();
  FFilteredBySecondEquipmentName->Clear();
  FAllManagementOrganizationMap->Clear();
  if (FExportFilteringMode) {
    PrepareAllManagement();
    if (const auto* functions = ClassifiersController()->Get<TOVLSecondEquipments>())
      for (int i = 0; i < functions->GetItemCount(); ++i) {
        const TOVLSecondEquipment* function = functions->GetItem(i);
        const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel();
        if (!device) continue;
        if (FSecondEquipmentNames.ContainsItem(function->GetSecondEquipmentName()))
          FFilteredBySecondEquipmentName->Add(device->GetHashCode());
        // One piece of equipment with a selected voltage is enough: a device whose functions
        // protect equipment of 110 and 220 passes when only 220 is selected.
        for (const TOVLPrimaryEquipment* equipment : function->GetPrimaryEquipments())
          if (equipment && FVoltages.ContainsItem(equipment->GetVoltage()))
            FFilteredByVoltage->Add(device->GetHashCode());
      }
  }
  FDeviceFacts.clear();
  FDeviceFactsDue = true;
}

void TOVLSecondEquipmentPanelFilterData::UpdateMaps() const {
  if (!FDeviceFactsDue) return;
  // Lowered before the book is looked up, so without a functions book the facts stay empty for the
  // whole pass and the lookup is not repeated. The criteria that read them then reject every
  // device.
  FDeviceFactsDue = false;
  const auto* functions = ClassifiersController()->Get<TOVLSecondEquipments>();
  if (!functions) return;
  // Gathered by device first (a device has several functions), then keyed by GUID once per device.
  QHash<const TOVLSecondEquipmentPanel*, TDeviceFacts> byDevice;
  for (const auto& item : functions->Items()) {
    const auto* function = static_cast<const TOVLSecondEquipment*>(item.get());
    const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel();
    if (!device) continue;
    // The pointer is good only until the next insertion into byDevice, which may move the entries;
    // it is used within this iteration alone.
    TDeviceFacts* facts = &byDevice[device];
    if (function->GetSecondEquipmentName() && function->GetSecondEquipmentName()->GetRegistrationGroup()) {
      const int group = function->GetSecondEquipmentName()->GetRegistrationGroup()->GetID();
      if (!facts->RegistrationGroupIds.contains(group)) facts->RegistrationGroupIds.append(group);
    }
    auto add = [&](const TOVLOrganization* AnOrganization) {
      if (AnOrganization && !facts->Organizations.contains(AnOrganization))
        facts->Organizations.append(AnOrganization);
    };
    for (const TOVLPrimaryEquipment* equipment : function->GetPrimaryEquipments()) {
      if (!equipment) continue;
      for (TOVLOrganization* organization : equipment->GetDispathersAuthorityList()) add(organization);
      add(equipment->GetDispathersManagement());
      for (TOVLOrganization* organization : equipment->GetTechnologicalAuthorityList()) add(organization);
      add(equipment->GetTechnologicalManagement());
    }
  }
  FDeviceFacts.reserve(byDevice.size());
  for (auto it = byDevice.begin(); it != byDevice.end(); ++it) {
    // The index operator creates an empty entry for a new GUID, and an empty entry can simply take
    // the gathered facts by move. Otherwise the two are united: groups {3} and {3, 7} under one
    // GUID become 3 and 7, each once.
    TDeviceFacts& facts = FDeviceFacts[{it.key()->GetGUID()}];
    if (facts.RegistrationGroupIds.isEmpty() && facts.Organizations.isEmpty()) {
      facts = std::move(it.value());
      continue;
    }
    // Two devices with one GUID share their facts.
    for (int group : it.value().RegistrationGroupIds)
      if (!facts.RegistrationGroupIds.contains(group)) facts.RegistrationGroupIds.append(group);
    for (const TOVLOrganization* organization : it.value().Organizations)
      if (!facts.Organizations.contains(organization)) facts.Organizations.append(organization);
  }
}

int TOVLSecondEquipmentPanelFilterData::ServiceLifeYears(const TOVLSecondEquipmentPanel* ADevice) {
  // Dates count in days and 0 means not set, so nothing can be measured without a start.
  if (ADevice->GetStartDate().Value() <= 0) return -1;
  const TDateTime end = ADevice->GetStopDate().Value() > 0 ? ADevice->GetStopDate() : TDateTime::Today();
  constexpr qint64 KDay = 86400000;
  const qint64 startMs = static_cast<qint64>(std::floor(ADevice->GetStartDate().Value())) * KDay;
  // The last millisecond of the stop day plus one minute. The minute keeps full years from being
  // truncated: with dates 1460 days apart the span is just over 1461 days, which is 4 years of
  // 365.25 days, while one millisecond short of 1461 days would give 3.
  const qint64 endMs = static_cast<qint64>(std::floor(end.Value())) * KDay + KDay - 1 + 60000;
  // Taken without sign, so a stop date before the start still gives a count of zero or more, and
  // -1 keeps its single meaning of no start date.
  const qint64 span = endMs > startMs ? endMs - startMs : startMs - endMs;
  return static_cast<int>(static_cast<double>(span) / (365.25 * KDay));
}

// The order matters: the item just added is accepted before any criterion is looked at, and
// devices are tested even when the whole tree is shown, since FViewAllTree covers only the other
// nodes.
bool TOVLSecondEquipmentPanelFilterData::DoFilterItem(TBaseClassifierItem* AnItem) {
  if (AnItem && AnItem == FJustAddedItem) return DoFilterNewItem(AnItem);
  if (const auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnItem)) return DeviceTest(device);
  if (FViewAllTree) return true;
  if (AnItem && AnItem->Is<TOVLEnergyObject>()) return FEnergyObjects.ContainsItem(AnItem);
  if (AnItem && AnItem->Is<TOVLTESNEnterprise>()) return FTESNEnterprise.ContainsItem(AnItem);
  if (AnItem && (AnItem->Is<TOVLOrganization>() || AnItem->Is<TOVLPrimaryEquipment>())) return false;
  InternalError("TOVLSecondEquipmentPanelFilterData.DoFilterItem");
}

// A criterion that is set while its set came out empty rejects every device: no function matched
// it. The remaining export criteria are left to DeviceExportTest.
bool TOVLSecondEquipmentPanelFilterData::ExportTest(const TOVLSecondEquipmentPanel* ADevice) const {
  if (!IsListEmpty(&FVoltages) && !FFilteredByVoltage->Contains(ADevice->GetHashCode())) return false;
  if (!IsListEmpty(&FSecondEquipmentNames) &&
      !FFilteredBySecondEquipmentName->Contains(ADevice->GetHashCode()))
    return false;
  return DeviceExportTest(ADevice);
}

// All active criteria must hold together, while within one list a single match is enough. A
// disabled filter accepts every device, dismounted ones included.
bool TOVLSecondEquipmentPanelFilterData::DeviceTest(const TOVLSecondEquipmentPanel* ADevice) const {
  if (!FEnabled) return true;
  if (FExportFilteringMode) {
    if (!ExportTest(ADevice)) return false;
  } else if (!IsListEmpty(&FOperationZone)) {
    UpdateMaps();
    const auto facts = FDeviceFacts.constFind({ADevice->GetGUID()});
    if (facts == FDeviceFacts.constEnd() || !ContainsAny(FOperationZone, facts->Organizations)) return false;
  }
  if (!FilterShortName(FIdentifier, *ADevice) || !(ADevice->IsMounted() || FShowDismountedEquipment))
    return false;
  if (!NoEntriesOrContains(FTechnologicalAccounting, ADevice->GetTechnologicalAccounting())) return false;
  // A device without an energy object skips these two criteria; the energy object criterion below
  // still applies to it.
  if (const TOVLEnergyObject* object = ADevice->GetEnergyObject())
    if (!EmptyOrContains(FTESNEnterprise, object->GetTESNEnterprise()) ||
        !EmptyOrContains(FManagingOrganization, object->GetManagingOrganization()))
      return false;
  if (!NoEntriesOrContains(FEnergyObjects, ADevice->GetEnergyObject())) return false;
  // A device without a factory name is not rejected by execution.
  if (FExecutions.GetCount() > 0 && ADevice->GetPanelName() &&
      !FExecutions.ContainsItem(ADevice->GetPanelName()->GetExecution()))
    return false;
  if (FRegistrationGroups.GetCount() > 0) {
    UpdateMaps();
    const auto facts = FDeviceFacts.constFind({ADevice->GetGUID()});
    if (facts == FDeviceFacts.constEnd()) return false;
    bool found = false;
    for (const TBaseClassifierItem* group : FRegistrationGroups)
      if (group && facts->RegistrationGroupIds.contains(group->GetID())) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  if (!NoEntriesOrContains(FPanelNames, ADevice->GetPanelName())) return false;
  if (FSETypes.GetCount() > 0 && !ContainsAny(FSETypes, ADevice->GetSecondEquipmentTypes())) return false;
  if (!EmptyOrContains(FDispatchingManagement, ADevice->GetDispatchersManagement())) return false;
  if (!IsListEmpty(&FDispatchingAuthority) &&
      !ContainsAny(FDispatchingAuthority, ADevice->GetDispatchersAuthority()))
    return false;
  // A device of unknown age is rejected before the comparer is asked, because a comparer such as
  // "less than 10 years" would accept -1.
  if (FServiceLifeRangeComparer) {
    const int years = ServiceLifeYears(ADevice);
    if (years < 0 || !FServiceLifeRangeComparer(years, FServiceLifeLimit)) return false;
  }
  if (!EmptyOrContains(FTechnologicalManagement, ADevice->GetTechnologyManagement())) return false;
  return IsListEmpty(&FTechnologicalAuthority) ||
         ContainsAny(FTechnologicalAuthority, ADevice->GetTechnologicalAuthority());
}
