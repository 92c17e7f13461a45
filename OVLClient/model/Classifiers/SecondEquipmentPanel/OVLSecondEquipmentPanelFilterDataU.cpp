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

void TOVLSecondEquipmentPanelFilterData::BeforeFilterItems() {
  FFilteredByVoltage->Clear();
  FFilteredBySecondEquipmentName->Clear();
  FAllManagementOrganizationMap->Clear();
  if (FExportFilteringMode) {
    if (const auto* functions = ClassifiersController()->Get<TOVLSecondEquipments>())
      for (int i = 0; i < functions->GetItemCount(); ++i) {
        const TOVLSecondEquipment* function = functions->GetItem(i);
        const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel();
        if (!device) continue;
        if (FSecondEquipmentNames.ContainsItem(function->GetSecondEquipmentName()))
          FFilteredBySecondEquipmentName->Add(device->GetHashCode());
        for (const TOVLPrimaryEquipment* equipment : function->GetPrimaryEquipments())
          if (equipment && FVoltages.ContainsItem(equipment->GetVoltage()))
            FFilteredByVoltage->Add(device->GetHashCode());
      }
    OVLFillAllManagementOrganizationMap(FAllManagementOrganizationMap);
  }
  UpdateMaps();
}

void TOVLSecondEquipmentPanelFilterData::UpdateMaps() {
  FOrganizationsMap = TCollections::CreateDictionary<QUuid, IList<TOVLOrganization*>>();
  FSecondEquipmentPanelToRegistrationGroupIdMap = TCollections::CreateDictionary<QUuid, IHashSet<int>>();
  const auto* functions = ClassifiersController()->Get<TOVLSecondEquipments>();
  if (!functions) return;
  // The organisation lists stay short; a set beside each keeps "only when not yet in the list" a lookup.
  QHash<QUuid, QSet<const TOVLOrganization*>> listed;
  for (int i = 0; i < functions->GetItemCount(); ++i) {
    const TOVLSecondEquipment* function = functions->GetItem(i);
    const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel();
    if (!device) continue;
    const QUuid& key = device->GetGUID();
    IHashSet<int> groups;
    if (!FSecondEquipmentPanelToRegistrationGroupIdMap->TryGetValue(key, groups)) {
      groups = TCollections::CreateHashSet<int>();
      FSecondEquipmentPanelToRegistrationGroupIdMap->Add(key, groups);
    }
    if (function->GetSecondEquipmentName() && function->GetSecondEquipmentName()->GetRegistrationGroup())
      groups->Add(function->GetSecondEquipmentName()->GetRegistrationGroup()->GetID());
    IList<TOVLOrganization*> organizations;
    if (!FOrganizationsMap->TryGetValue(key, organizations)) {
      organizations = TCollections::CreateList<TOVLOrganization*>();
      FOrganizationsMap->Add(key, organizations);
    }
    QSet<const TOVLOrganization*>& seen = listed[key];
    auto add = [&](TOVLOrganization* AnOrganization) {
      if (AnOrganization && !seen.contains(AnOrganization)) {
        seen.insert(AnOrganization);
        organizations->Add(AnOrganization);
      }
    };
    for (const TOVLPrimaryEquipment* equipment : function->GetPrimaryEquipments()) {
      if (!equipment) continue;
      for (TOVLOrganization* organization : equipment->GetDispathersAuthorityList()) add(organization);
      add(equipment->GetDispathersManagement());
      for (TOVLOrganization* organization : equipment->GetTechnologicalAuthorityList()) add(organization);
      add(equipment->GetTechnologicalManagement());
    }
  }
}

int TOVLSecondEquipmentPanelFilterData::ServiceLifeYears(const TOVLSecondEquipmentPanel* ADevice) {
  if (ADevice->GetStartDate().Value() <= 0) return -1;
  const TDateTime end = ADevice->GetStopDate().Value() > 0 ? ADevice->GetStopDate() : TDateTime::Today();
  constexpr qint64 KDay = 86400000;
  const qint64 startMs = static_cast<qint64>(std::floor(ADevice->GetStartDate().Value())) * KDay;
  const qint64 endMs = static_cast<qint64>(std::floor(end.Value())) * KDay + KDay - 1 + 60000;
  const qint64 span = endMs > startMs ? endMs - startMs : startMs - endMs;
  return static_cast<int>(static_cast<double>(span) / (365.25 * KDay));
}

bool TOVLSecondEquipmentPanelFilterData::DoFilterItem(TBaseClassifierItem* AnItem) {
  if (AnItem && AnItem == FJustAddedItem) return DoFilterNewItem(AnItem);
  if (const auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnItem)) return DeviceTest(device);
  if (FViewAllTree) return true;
  if (AnItem && AnItem->Is<TOVLEnergyObject>()) return FEnergyObjects.ContainsItem(AnItem);
  if (AnItem && AnItem->Is<TOVLTESNEnterprise>()) return FTESNEnterprise.ContainsItem(AnItem);
  if (AnItem && (AnItem->Is<TOVLOrganization>() || AnItem->Is<TOVLPrimaryEquipment>())) return false;
  InternalError("TOVLSecondEquipmentPanelFilterData.DoFilterItem");
}

bool TOVLSecondEquipmentPanelFilterData::ExportTest(const TOVLSecondEquipmentPanel* ADevice) const {
  if (!IsListEmpty(&FVoltages) && !FFilteredByVoltage->Contains(ADevice->GetHashCode())) return false;
  if (!IsListEmpty(&FSecondEquipmentNames) &&
      !FFilteredBySecondEquipmentName->Contains(ADevice->GetHashCode()))
    return false;
  return DeviceExportTest(ADevice);
}

bool TOVLSecondEquipmentPanelFilterData::DeviceTest(const TOVLSecondEquipmentPanel* ADevice) const {
  if (!FEnabled) return true;
  if (FExportFilteringMode) {
    if (!ExportTest(ADevice)) return false;
  } else if (!IsListEmpty(&FOperationZone)) {
    IList<TOVLOrganization*> organizations;
    if (!FOrganizationsMap->TryGetValue(ADevice->GetGUID(), organizations) ||
        !ContainsAny(FOperationZone, *organizations))
      return false;
  }
  if (!FilterIdent(FIdentifier, ADevice->GetShortName()) ||
      !(ADevice->IsMounted() || FShowDismountedEquipment))
    return false;
  if (!NoEntriesOrContains(FTechnologicalAccounting, ADevice->GetTechnologicalAccounting())) return false;
  if (const TOVLEnergyObject* object = ADevice->GetEnergyObject())
    if (!EmptyOrContains(FTESNEnterprise, object->GetTESNEnterprise()) ||
        !EmptyOrContains(FManagingOrganization, object->GetManagingOrganization()))
      return false;
  if (!NoEntriesOrContains(FEnergyObjects, ADevice->GetEnergyObject())) return false;
  if (FExecutions.GetCount() > 0 && ADevice->GetPanelName() &&
      !FExecutions.ContainsItem(ADevice->GetPanelName()->GetExecution()))
    return false;
  if (FRegistrationGroups.GetCount() > 0) {
    IHashSet<int> groups;
    if (!FSecondEquipmentPanelToRegistrationGroupIdMap->TryGetValue(ADevice->GetGUID(), groups)) return false;
    bool found = false;
    for (const TBaseClassifierItem* group : FRegistrationGroups)
      if (group && groups->Contains(group->GetID())) {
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
  if (FServiceLifeRangeComparer) {
    const int years = ServiceLifeYears(ADevice);
    if (years < 0 || !FServiceLifeRangeComparer(years, FServiceLifeLimit)) return false;
  }
  if (!EmptyOrContains(FTechnologicalManagement, ADevice->GetTechnologyManagement())) return false;
  return IsListEmpty(&FTechnologicalAuthority) ||
         ContainsAny(FTechnologicalAuthority, ADevice->GetTechnologicalAuthority());
}
