/*
 * Judges the nodes of the energy-object page. In export mode BeforeFilterItems collects the hash
 * codes of the objects reached through equipment and devices, and ExportTest looks them up;
 * otherwise the object's own voltage is compared. DoFilterItem requires all criteria to hold
 * together, sends the just-added item to a separate test, and judges system and organisation nodes
 * by rules of their own.
 */
#include "Classifiers/EnergyObject/OVLEnergyObjectFilterDataU.h"

#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"

TOVLEnergyObjectFilterData::TOVLEnergyObjectFilterData() : TBaseFilterData(true) { Clear(); }

void TOVLEnergyObjectFilterData::Clear() {
  FIdentifier.clear();
  for (TFilterItemList* list : {&FObjectType, &FTESNEnterprise, &FManagingOrganization,
                                &FDispatchingOrganization, &FTechnologicalAccounting, &FVoltages})
    list->Clear();
  FFilteredByPrimaryEquipmentVoltage->Clear();
  FFilteredByTechnologicalAccounting->Clear();
}

void TOVLEnergyObjectFilterData::BeforeFilterItems() {
  // Cleared outside export mode too, so that no results of an earlier pass linger.
  FFilteredByPrimaryEquipmentVoltage->Clear();
  FFilteredByTechnologicalAccounting->Clear();
  if (!FExportFilteringMode) return;
  if (const auto* equipments = ClassifiersController()->Get<TOVLPrimaryEquipments>())
    for (int i = 0; i < equipments->GetItemCount(); ++i) {
      const TOVLPrimaryEquipment* equipment = equipments->GetItem(i);
      // An empty voltage list collects nothing here; ExportTest then ignores the set instead of
      // hiding every object.
      if (!FVoltages.ContainsItem(equipment->GetVoltage())) continue;
      for (const TOVLEnergyObject* object : equipment->GetEnergyObjectsList())
        if (object) FFilteredByPrimaryEquipmentVoltage->Add(object->GetHashCode());
    }
  if (const auto* devices = ClassifiersController()->Get<TOVLSecondEquipmentPanels>())
    for (int i = 0; i < devices->GetItemCount(); ++i) {
      const TOVLSecondEquipmentPanel* device = devices->GetItem(i);
      if (device->GetEnergyObject() &&
          FTechnologicalAccounting.ContainsItem(device->GetTechnologicalAccounting()))
        FFilteredByTechnologicalAccounting->Add(device->GetEnergyObject()->GetHashCode());
    }
}

// The voltage criterion here looks at the equipment, not at the object's own voltage: with 10
// chosen, an object of 110 passes if one piece of its equipment has 10.
bool TOVLEnergyObjectFilterData::ExportTest(const TOVLEnergyObject* AnObject) const {
  if (!IsListEmpty(&FVoltages) && !FFilteredByPrimaryEquipmentVoltage->Contains(AnObject->GetHashCode()))
    return false;
  return IsListEmpty(&FTechnologicalAccounting) ||
         FFilteredByTechnologicalAccounting->Contains(AnObject->GetHashCode());
}

bool TOVLEnergyObjectFilterData::DoFilterItem(TBaseClassifierItem* AnItem) {
  // FJustAddedItem is null by default, so without the first test a null item would be taken for
  // the just-added one.
  if (AnItem && AnItem == FJustAddedItem) return DoFilterNewItem(AnItem);
  if (const auto* object = ObjectCast<TOVLEnergyObject>(AnItem)) {
    // Switching the filter off frees only the energy objects; the other nodes still go through the
    // rules below.
    if (!FEnabled) return true;
    const bool voltage =
        FExportFilteringMode ? ExportTest(object) : EmptyOrContains(FVoltages, object->GetVoltage());
    return voltage && FilterShortName(FIdentifier, *object) &&
           EmptyOrContains(FTESNEnterprise, object->GetTESNEnterprise()) &&
           EmptyOrContains(FObjectType, object->GetEnergyObjectType()) &&
           EmptyOrContains(FDispatchingOrganization, object->GetDispatchingOrganization()) &&
           EmptyOrContains(FManagingOrganization, object->GetManagingOrganization());
  }
  if (FViewAllTree) return true;
  // In a tree pass a system gets here only without a shown child, so an empty one appears only if
  // it was chosen itself.
  if (AnItem && AnItem->Is<TOVLTESNEnterprise>()) return FTESNEnterprise.ContainsItem(AnItem);
  if (AnItem && AnItem->Is<TOVLOrganization>()) return false;
  InternalError("TOVLEnergyObjectFilterData.DoFilterItem");
}

bool TOVLEnergyObjectFilterData::DoFilterNewItem(TBaseClassifierItem* AnItem) {
  if (!FEnabled) return true;
  const auto* object = ObjectCast<TOVLEnergyObject>(AnItem);
  if (!object) return false;
  // The first reference that is set decides.
  const std::pair<const TBaseClassifierItem*, const TFilterItemList*> parts[] = {
      {object->GetTESNEnterprise(), &FTESNEnterprise},
      {object->GetManagingOrganization(), &FManagingOrganization},
      {object->GetDispatchingOrganization(), &FDispatchingOrganization}};
  // If the system is set but not among the chosen ones, the item is hidden even when its managing
  // organisation matches. Here a list with a single null entry counts as active, unlike in
  // DoFilterItem.
  for (const auto& [value, list] : parts)
    if (value) return list->GetCount() == 0 || list->ContainsItem(value);
  return false;
}
