/*
 * Decides which primary equipment, and which tree nodes above it, pass the chosen criteria.
 * BeforeFilterItems has to run ahead of an export pass, because it collects the hash codes that
 * ExportTest later looks up. DoFilterItemExtended then routes an item by its type, and equipment
 * goes on to EquipmentTest and its helpers. For equipment the criteria are joined by AND, and an
 * empty list drops out of the test.
 */
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentFilterDataU.h"

#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"

using namespace Qt::StringLiterals;

TOVLPrimaryEquipmentFilterData::TOVLPrimaryEquipmentFilterData() : TBaseFilterData(true) { Clear(); }

void TOVLPrimaryEquipmentFilterData::Clear() {
  FIdentifier.clear();
  for (TFilterItemList* list :
       {&FTESNEnterprise, &FManagingOrganization, &FOperationZone, &FDispatchingManagement,
        &FDispatchingAuthority, &FEquipmentGroup, &FVoltages, &FTechnologicalAccounting, &FAllManagement})
    list->Clear();
  // The map is emptied, not reset to null, because the tests call it without a null check.
  FEnergyObjects->Clear();
  FFilteredByTechnologicalAccounting->Clear();
  FFilteredByAllManagement->Clear();
}

// Both sets are cleared before the mode is checked, so hash codes of an earlier export pass cannot
// leak into the next one.
void TOVLPrimaryEquipmentFilterData::BeforeFilterItems() {
  FFilteredByTechnologicalAccounting->Clear();
  FFilteredByAllManagement->Clear();
  if (!FExportFilteringMode) return;
  const auto* functions = ClassifiersController()->Get<TOVLSecondEquipments>();
  // Without the book of functions both sets stay empty, and ExportTest then rejects all equipment
  // as soon as either list is filled.
  if (!functions) return;
  for (int i = 0; i < functions->GetItemCount(); ++i) {
    const TOVLSecondEquipment* function = functions->GetItem(i);
    const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel();
    if (!device) continue;
    // The two flags feed separate sets, so equipment may meet the accounting criterion through one
    // device and the management criterion through another.
    const bool byAccounting = FTechnologicalAccounting.ContainsItem(device->GetTechnologicalAccounting());
    const bool byManagement = FAllManagement.ContainsItem(device->GetDispatchersManagement()) ||
                              ContainsAny(FAllManagement, device->GetDispatchersAuthority()) ||
                              FAllManagement.ContainsItem(device->GetTechnologyManagement()) ||
                              ContainsAny(FAllManagement, device->GetTechnologicalAuthority());
    for (const TOVLPrimaryEquipment* equipment : function->GetPrimaryEquipments()) {
      if (!equipment) continue;
      if (byAccounting) FFilteredByTechnologicalAccounting->Add(equipment->GetHashCode());
      if (byManagement) FFilteredByAllManagement->Add(equipment->GetHashCode());
    }
  }
}

// In export mode the operation zone is compared with the dispatching organisation of the energy
// objects, not with the organisations of the equipment itself. One matching energy object is
// enough; equipment without energy objects fails a filled zone.
bool TOVLPrimaryEquipmentFilterData::ExportTest(const TOVLPrimaryEquipment* AnEquipment) const {
  if (!IsListEmpty(&FTechnologicalAccounting) &&
      !FFilteredByTechnologicalAccounting->Contains(AnEquipment->GetHashCode()))
    return false;
  if (!IsListEmpty(&FAllManagement) && !FFilteredByAllManagement->Contains(AnEquipment->GetHashCode()))
    return false;
  if (IsListEmpty(&FOperationZone)) return true;
  for (const TOVLEnergyObject* object : AnEquipment->GetEnergyObjectsList())
    if (object && FOperationZone.ContainsItem(object->GetDispatchingOrganization())) return true;
  return false;
}

// Outside export mode one match in any of the four roles is enough, whether management or
// authority, dispatch or technological.
bool TOVLPrimaryEquipmentFilterData::OperationZoneTest(const TOVLPrimaryEquipment* AnEquipment) const {
  return IsListEmpty(&FOperationZone) ||
         FOperationZone.ContainsItem(AnEquipment->GetDispathersManagement()) ||
         ContainsAny(FOperationZone, AnEquipment->GetDispathersAuthorityList()) ||
         FOperationZone.ContainsItem(AnEquipment->GetTechnologicalManagement()) ||
         ContainsAny(FOperationZone, AnEquipment->GetTechnologicalAuthorityList());
}

bool TOVLPrimaryEquipmentFilterData::EnergyObjectsTest(const TOVLPrimaryEquipment* AnEquipment,
                                                       const THierarchyViewItem* AInfo) const {
  if (FEnergyObjects->GetCount() == 0) return true;
  const THierarchyViewItem* parent = AInfo ? AInfo->GetParent() : nullptr;
  // Under an energy-object node only that node's object counts. With equipment on A and B and only
  // B chosen, the entry under A is hidden and the one under B stays. Without such a parent the
  // loop below accepts any listed object.
  if (const auto* object = parent ? ObjectCast<TOVLEnergyObject>(parent->GetClassifierItem()) : nullptr)
    return FEnergyObjects->ContainsKey(object->GetGUID());
  for (const TOVLEnergyObject* object : AnEquipment->GetEnergyObjectsList())
    if (object && FEnergyObjects->ContainsKey(object->GetGUID())) return true;
  return false;
}

bool TOVLPrimaryEquipmentFilterData::EquipmentTest(const TOVLPrimaryEquipment* AnEquipment,
                                                   const THierarchyViewItem* AInfo) const {
  if (FExportFilteringMode ? !ExportTest(AnEquipment) : !OperationZoneTest(AnEquipment)) return false;
  const bool identifier = FilterShortName(FIdentifier, *AnEquipment);
  if (!EnergyObjectsTest(AnEquipment, AInfo)) return false;
  if (!EmptyOrContains(FEquipmentGroup, AnEquipment->GetEquipmentGroup()) ||
      !EmptyOrContains(FVoltages, AnEquipment->GetVoltage()))
    return false;
  // With FIsShowEmptyFields set, equipment that has no dispatch management passes although a list
  // is chosen. The authority test below treats an empty authority list the same way.
  const bool management = IsListEmpty(&FDispatchingManagement) ||
                          FDispatchingManagement.ContainsItem(AnEquipment->GetDispathersManagement()) ||
                          (FIsShowEmptyFields && !AnEquipment->GetDispathersManagement());
  const bool authority = IsListEmpty(&FDispatchingAuthority) ||
                         ContainsAny(FDispatchingAuthority, AnEquipment->GetDispathersAuthorityList()) ||
                         (FIsShowEmptyFields && AnEquipment->GetDispathersAuthorityItemCount() == 0);
  if (!management || !authority) return false;
  const auto& objects = AnEquipment->GetEnergyObjectsList();
  if (!IsListEmpty(&FTESNEnterprise)) {
    bool found = false;
    for (const TOVLEnergyObject* object : objects) {
      // Climbs from the energy object's own system to the root, so choosing a parent system also
      // selects equipment of the systems below it.
      for (const TBaseHierarchyClassifierItem* system = object ? object->GetTESNEnterprise() : nullptr;
           system && !found; system = system->GetParent())
        found = FTESNEnterprise.ContainsItem(system);
      if (found) break;
    }
    if (!found) return false;
  }
  // Equipment without energy objects skips this criterion, whereas a filled FTESNEnterprise above
  // has already rejected it.
  if (objects.GetCount() > 0 && !IsListEmpty(&FManagingOrganization)) {
    bool found = false;
    for (const TOVLEnergyObject* object : objects)
      if (object && object->GetManagingOrganization() &&
          FManagingOrganization.ContainsItem(object->GetManagingOrganization())) {
        found = true;
        break;
      }
    if (!found) return false;
  }
  return identifier;
}

bool TOVLPrimaryEquipmentFilterData::DoFilterItemExtended(TBaseClassifierItem* AnItem,
                                                          THierarchyViewItem* AInfo) {
  // A just added item takes the shorter test first, whatever its type, so the remaining criteria
  // do not hide it.
  if (AnItem && AnItem == FJustAddedItem) return DoFilterNewItem(AnItem);
  if (const auto* equipment = ObjectCast<TOVLPrimaryEquipment>(AnItem))
    return !FEnabled || EquipmentTest(equipment, AInfo);
  // Reached by tree nodes only, since equipment has returned above. The flag shows such nodes
  // without looking at the criteria below.
  if (FViewAllTree) return true;
  if (const auto* organization = ObjectCast<TOVLOrganization>(AnItem))
    return organization->GetOrganizationTypeShortName() == u"Владелец или эксплуатирующая организация"_s;
  if (const auto* object = ObjectCast<TOVLEnergyObject>(AnItem))
    return FEnergyObjects->ContainsKey(object->GetGUID());
  if (AnItem && AnItem->Is<TOVLTESNEnterprise>()) return FTESNEnterprise.ContainsItem(AnItem);
  InternalError("TOVLPrimaryEquipmentFilterData.DoFilterItemExtended");
}

// Checks only the energy objects and the dispatch management. New equipment that has no energy
// object yet is not held back by the first of them; the null view item makes any of its objects
// count.
bool TOVLPrimaryEquipmentFilterData::DoFilterNewItem(TBaseClassifierItem* AnItem) {
  if (!FEnabled) return true;
  const auto* equipment = ObjectCast<TOVLPrimaryEquipment>(AnItem);
  if (!equipment) return true;
  if (equipment->GetEnergyObjectCount() > 0 && !EnergyObjectsTest(equipment, nullptr)) return false;
  return IsListEmpty(&FDispatchingManagement) ||
         FDispatchingManagement.ContainsItem(equipment->GetDispathersManagement());
}
