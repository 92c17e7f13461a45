#pragma once

// The selections made in the filter panels, remembered so that the next panel shown starts with them.
// The lists are shared by every panel: energy systems chosen on one page are offered again by the next
// page's panel. They refer to items owned by their books.
//
//   // a panel's change handler, while GetCanRaiseOnChange():
//   FilterStateService()->SetEnergyObjects(FEnergyObjectsPopup->SelectedItems());
//   // a panel being prepared:
//   if (!FilterStateService()->RestoreFilterState([&] { FPopup->SetSelected(
//           FilterStateService()->GetEnergyObjects()); }))
//     ApplyUserDefaults();                        // the user's energy system and organisation
//
// Nothing is stored unless the user setting SaveFilterState is on; after start or Clear, the first
// restore answers false (the panel applies the user defaults) and every later one true. An entry is
// remembered by its book and ID, so a list read back holds the book's current item: a book read again
// or an item deleted meanwhile leaves no stale entry behind. Window thread only.

#include "Classifiers/OVLBaseItemListU.h"
#include "Common/CommonClassesU.h"

#include <QList>

#include <array>
#include <functional>

class TFilterStateService final : public TBaseSingleton {
  OVL_SINGLETON(TFilterStateService)
 public:
  using TItemList = TOVLBaseItemList<TBaseClassifierItem>;

  // The remembered lists, in their established order.
  enum TList {
    TESNEnterprises,
    ManagingOrganizations,
    DispatchingOrganizations,
    PrimaryEquipments,
    Voltages,
    EnergyObjects,
    OperationZones,
    DispatchingAuthorities,
    Executions,
    RegistrationGroups,
    PanelNames,
    SecondEquipments,
    SecondEquipmentNames,
    AllManagements,
    StaffCategories,
    EquipmentTypes,
    ShortCircuitPlaces,
    Estimations,
    TechnicalReasons,
    StaffCulpabilities,
    ShortCircuitForms,
    ListCount
  };

  // SaveFilterState is on and storing is allowed now.
  bool GetAllowStore() const;
  // Panels switch storing off while they refill, reset, are prepared or hidden; a restore switches it on.
  void SetAllowStore(bool AValue) { FAllowStore = AValue; }
  const TItemList& Get(TList AList) const;
  // Copies AValue into the remembered list while GetAllowStore; otherwise nothing.
  void Set(TList AList, const IBaseClassifierItemList& AValue);

  // With SaveFilterState off: false, and ARestoreFilterState does not run. Otherwise it runs, storing
  // is allowed from now on, and the answer is whether a restore happened before (since start or Clear).
  bool RestoreFilterState(const std::function<void()>& ARestoreFilterState);
  // Empties every list; storing stays allowed only when the user settings name an energy system or an
  // organisation; the next restore answers false.
  void Clear();

  const TItemList& GetTESNEnterprises() const { return Get(TESNEnterprises); }
  const TItemList& GetManagingOrganizations() const { return Get(ManagingOrganizations); }
  const TItemList& GetDispatchingOrganizations() const { return Get(DispatchingOrganizations); }
  const TItemList& GetPrimaryEquipments() const { return Get(PrimaryEquipments); }
  const TItemList& GetVoltages() const { return Get(Voltages); }
  const TItemList& GetEnergyObjects() const { return Get(EnergyObjects); }
  const TItemList& GetOperationZones() const { return Get(OperationZones); }
  const TItemList& GetDispatchingAuthorities() const { return Get(DispatchingAuthorities); }
  const TItemList& GetExecutions() const { return Get(Executions); }
  const TItemList& GetRegistrationGroups() const { return Get(RegistrationGroups); }
  const TItemList& GetPanelNames() const { return Get(PanelNames); }
  const TItemList& GetSecondEquipments() const { return Get(SecondEquipments); }
  const TItemList& GetSecondEquipmentNames() const { return Get(SecondEquipmentNames); }
  const TItemList& GetAllManagements() const { return Get(AllManagements); }
  const TItemList& GetStaffCategories() const { return Get(StaffCategories); }
  const TItemList& GetEquipmentTypes() const { return Get(EquipmentTypes); }
  const TItemList& GetShortCircuitPlaces() const { return Get(ShortCircuitPlaces); }
  const TItemList& GetEstimations() const { return Get(Estimations); }
  const TItemList& GetTechnicalReasons() const { return Get(TechnicalReasons); }
  const TItemList& GetStaffCulpabilities() const { return Get(StaffCulpabilities); }
  const TItemList& GetShortCircuitForms() const { return Get(ShortCircuitForms); }

  void SetTESNEnterprises(const IBaseClassifierItemList& AValue) { Set(TESNEnterprises, AValue); }
  void SetManagingOrganizations(const IBaseClassifierItemList& AValue) { Set(ManagingOrganizations, AValue); }
  void SetDispatchingOrganizations(const IBaseClassifierItemList& AValue) {
    Set(DispatchingOrganizations, AValue);
  }
  void SetPrimaryEquipments(const IBaseClassifierItemList& AValue) { Set(PrimaryEquipments, AValue); }
  void SetVoltages(const IBaseClassifierItemList& AValue) { Set(Voltages, AValue); }
  void SetEnergyObjects(const IBaseClassifierItemList& AValue) { Set(EnergyObjects, AValue); }
  void SetOperationZones(const IBaseClassifierItemList& AValue) { Set(OperationZones, AValue); }
  void SetDispatchingAuthorities(const IBaseClassifierItemList& AValue) {
    Set(DispatchingAuthorities, AValue);
  }
  void SetExecutions(const IBaseClassifierItemList& AValue) { Set(Executions, AValue); }
  void SetRegistrationGroups(const IBaseClassifierItemList& AValue) { Set(RegistrationGroups, AValue); }
  void SetPanelNames(const IBaseClassifierItemList& AValue) { Set(PanelNames, AValue); }
  void SetSecondEquipments(const IBaseClassifierItemList& AValue) { Set(SecondEquipments, AValue); }
  void SetSecondEquipmentNames(const IBaseClassifierItemList& AValue) { Set(SecondEquipmentNames, AValue); }
  void SetAllManagements(const IBaseClassifierItemList& AValue) { Set(AllManagements, AValue); }
  void SetStaffCategories(const IBaseClassifierItemList& AValue) { Set(StaffCategories, AValue); }
  void SetEquipmentTypes(const IBaseClassifierItemList& AValue) { Set(EquipmentTypes, AValue); }
  void SetShortCircuitPlaces(const IBaseClassifierItemList& AValue) { Set(ShortCircuitPlaces, AValue); }
  void SetEstimations(const IBaseClassifierItemList& AValue) { Set(Estimations, AValue); }
  void SetTechnicalReasons(const IBaseClassifierItemList& AValue) { Set(TechnicalReasons, AValue); }
  void SetStaffCulpabilities(const IBaseClassifierItemList& AValue) { Set(StaffCulpabilities, AValue); }
  void SetShortCircuitForms(const IBaseClassifierItemList& AValue) { Set(ShortCircuitForms, AValue); }

 protected:
  TFilterStateService() = default;
  void InitializeInstance() override;
  void FinalizeInstance() override;

 private:
  // An entry: the item's book class and ID; no book for the empty entry a criterion may hold.
  struct TEntry {
    TClass Book = nullptr;
    int ID = 0;
  };
  std::array<QList<TEntry>, ListCount> FEntries;
  // The lists handed out, rebuilt from the entries on each read.
  mutable std::array<std::unique_ptr<TItemList>, ListCount> FLists;
  bool FAllowStore = false;
  bool FIsInitializedWithUserSettings = false;
};

TFilterStateService* FilterStateService();
