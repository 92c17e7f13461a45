#pragma once

// Filter criteria of the energy-object page (see BaseFilterDataU.h for the calling order and the two
// kinds of inactive criteria). Its views show power systems or organisations above the energy objects.

#include "Classifiers/BaseFilterDataU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"

class TOVLEnergyObjectFilterData final : public TBaseFilterData {
 public:
  TOVLEnergyObjectFilterData();

  // In export mode: the energy objects of the primary equipment of the chosen voltages and of the
  // devices of the chosen technological accounting.
  void BeforeFilterItems() override;
  // The lists, the identifier and both precomputed sets; not the flags.
  void Clear() override;
  bool DoFilterItem(TBaseClassifierItem* AnItem) override;
  bool DoFilterNewItem(TBaseClassifierItem* AnItem) override;

  void SetObjectType(const IBaseClassifierItemList& AList) { CopyList(FObjectType, AList); }
  void SetTechnologicalAccounting(const IBaseClassifierItemList& AList) {
    CopyList(FTechnologicalAccounting, AList);
  }
  void SetTESNEnterprise(const IBaseClassifierItemList& AList) { CopyList(FTESNEnterprise, AList); }
  void SetDispatchingOrganization(const IBaseClassifierItemList& AList) {
    CopyList(FDispatchingOrganization, AList);
  }
  void SetManagingOrganization(const IBaseClassifierItemList& AList) {
    CopyList(FManagingOrganization, AList);
  }
  void SetVoltage(const IBaseClassifierItemList& AList) { CopyList(FVoltages, AList); }

  void SetIdentifier(const QString& AValue) { FIdentifier = AValue; }
  void SetViewAllTree(bool AValue) { FViewAllTree = AValue; }

 private:
  bool ExportTest(const TOVLEnergyObject* AnObject) const;

  QString FIdentifier;
  TFilterItemList FObjectType;
  TFilterItemList FTESNEnterprise;
  TFilterItemList FManagingOrganization;
  TFilterItemList FDispatchingOrganization;
  TFilterItemList FTechnologicalAccounting;
  TFilterItemList FVoltages;
  bool FViewAllTree = false;
  IHashSet<int> FFilteredByPrimaryEquipmentVoltage = TCollections::CreateHashSet<int>();
  IHashSet<int> FFilteredByTechnologicalAccounting = TCollections::CreateHashSet<int>();
};
