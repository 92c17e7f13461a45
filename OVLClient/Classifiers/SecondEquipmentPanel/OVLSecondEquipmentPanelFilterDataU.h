#pragma once

// Filter criteria of the devices page (see BaseFilterDataU.h for the calling order and the two kinds of
// inactive criteria). The criteria over the functions of a device (registration groups, the organisations
// of the protected equipment) are reduced once per pass to maps by device GUID.

#include "Classifiers/BaseFilterDataU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentFilterDataU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"

#include <QUuid>

#include <functional>

// (service life in years, limit) -> whether the device passes.
using TServiceLifeComparer = std::function<bool(int AYears, int ALimit)>;

class TOVLSecondEquipmentPanelFilterData final : public TBaseFilterData {
 public:
  TOVLSecondEquipmentPanelFilterData();

  // The device maps always; in export mode also the sets by voltage and function name and the device
  // organisation lists.
  void BeforeFilterItems() override;
  void Clear() override;
  bool DoFilterItem(TBaseClassifierItem* AnItem) override;
  bool DoFilterNewItem(TBaseClassifierItem*) override { return true; }

  // Whole years from the start of the start day to one minute after the end of the stop day (today
  // without a stop date); -1 for a device without a start date.
  static int ServiceLifeYears(const TOVLSecondEquipmentPanel* ADevice);

  void SetManagingOrganization(const IBaseClassifierItemList& AList) {
    CopyList(FManagingOrganization, AList);
  }
  void SetAllManagement(const IBaseClassifierItemList& AList) { CopyList(FAllManagement, AList); }
  void SetDispatchingAuthority(const IBaseClassifierItemList& AList) {
    CopyList(FDispatchingAuthority, AList);
  }
  void SetDispatchingManagement(const IBaseClassifierItemList& AList) {
    CopyList(FDispatchingManagement, AList);
  }
  void SetTechnologicalAccounting(const IBaseClassifierItemList& AList) {
    CopyList(FTechnologicalAccounting, AList);
  }
  void SetTechnologicalAuthority(const IBaseClassifierItemList& AList) {
    CopyList(FTechnologicalAuthority, AList);
  }
  void SetTechnologicalManagement(const IBaseClassifierItemList& AList) {
    CopyList(FTechnologicalManagement, AList);
  }
  void SetEnergyObjects(const IBaseClassifierItemList& AList) { CopyList(FEnergyObjects, AList); }
  void SetExecutions(const IBaseClassifierItemList& AList) { CopyList(FExecutions, AList); }
  void SetTESNEnterprise(const IBaseClassifierItemList& AList) { CopyList(FTESNEnterprise, AList); }
  void SetVoltage(const IBaseClassifierItemList& AList) { CopyList(FVoltages, AList); }
  void SetSecondEquipmentNames(const IBaseClassifierItemList& AList) {
    CopyList(FSecondEquipmentNames, AList);
  }
  void SetSETypes(const IBaseClassifierItemList& AList) { CopyList(FSETypes, AList); }
  void SetOperationZone(const IBaseClassifierItemList& AList) { CopyList(FOperationZone, AList); }
  void SetPanelNames(const IBaseClassifierItemList& AList) { CopyList(FPanelNames, AList); }
  void SetRegistrationGroups(const IBaseClassifierItemList& AList) { CopyList(FRegistrationGroups, AList); }

  void SetIdentifier(const QString& AValue) { FIdentifier = AValue; }
  void SetServiceLifeLimit(int AValue) { FServiceLifeLimit = AValue; }
  void SetServiceLifeRangeComparer(TServiceLifeComparer AValue) {
    FServiceLifeRangeComparer = std::move(AValue);
  }
  void SetViewAllTree(bool AValue) { FViewAllTree = AValue; }
  void SetShowDismountedEquipment(bool AValue) { FShowDismountedEquipment = AValue; }

 private:
  void UpdateMaps();
  bool DeviceTest(const TOVLSecondEquipmentPanel* ADevice) const;
  bool ExportTest(const TOVLSecondEquipmentPanel* ADevice) const;

  QString FIdentifier;
  int FServiceLifeLimit = 0;
  TServiceLifeComparer FServiceLifeRangeComparer;
  TFilterItemList FTESNEnterprise;
  TFilterItemList FManagingOrganization;
  TFilterItemList FDispatchingManagement;
  TFilterItemList FDispatchingAuthority;
  TFilterItemList FTechnologicalManagement;
  TFilterItemList FTechnologicalAuthority;
  TFilterItemList FEnergyObjects;
  TFilterItemList FSETypes;
  TFilterItemList FExecutions;
  TFilterItemList FRegistrationGroups;
  TFilterItemList FPanelNames;
  TFilterItemList FOperationZone;
  TFilterItemList FTechnologicalAccounting;
  IDictionary<QUuid, IList<TOVLOrganization*>> FOrganizationsMap =
      TCollections::CreateDictionary<QUuid, IList<TOVLOrganization*>>();
  IDictionary<QUuid, IHashSet<int>> FSecondEquipmentPanelToRegistrationGroupIdMap =
      TCollections::CreateDictionary<QUuid, IHashSet<int>>();
  TFilterItemList FVoltages;
  TFilterItemList FSecondEquipmentNames;
  TFilterItemList FAllManagement;
  TAllManagementOrganizationMap FAllManagementOrganizationMap =
      TCollections::CreateDictionary<const TBaseClassifierItem*, IList<TOVLOrganization*>>();
  bool FViewAllTree = false;
  bool FShowDismountedEquipment = true;
  IHashSet<int> FFilteredByVoltage = TCollections::CreateHashSet<int>();
  IHashSet<int> FFilteredBySecondEquipmentName = TCollections::CreateHashSet<int>();
};
