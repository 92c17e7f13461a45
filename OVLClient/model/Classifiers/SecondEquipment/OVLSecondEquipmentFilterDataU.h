#pragma once

// Filter criteria of the device-function page, also used by the function selection dialog (see
// BaseFilterDataU.h for the calling order and the two kinds of inactive criteria). In a tree a function
// is judged with its node: a function under a primary-equipment node under another energy object than the
// one chosen for it is hidden, also while the filter is off.

#include "Classifiers/BaseFilterDataU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"

// Device -> the organisations that manage it or hold authority over it.
using TAllManagementOrganizationMap = IDictionary<const TBaseClassifierItem*, IList<TOVLOrganization*>>;

// The organisation list of AllManagementOrganizationMap: the dispatch management when set, the dispatch
// authority, the technology management when set, the technological authority, in this order.
IList<TOVLOrganization*> OVLGetDeviceOrganizations(const TOVLSecondEquipmentPanel* ADevice);
// Whether some organisation of ADevice's list in AMap is in AList; a device without a list fails.
bool OVLDeviceHasOrganizationOf(const TAllManagementOrganizationMap& AMap, const TBaseClassifierItem* ADevice,
                                const TFilterItemList& AList);
// Every device of the devices book with its organisation list.
void OVLFillAllManagementOrganizationMap(const TAllManagementOrganizationMap& AMap);

// What the function and the device pages filter alike: the shared criteria with their setters, and the
// export-mode test of a device by organisation. Each page clears them in its own Clear.
class TOVLDeviceFilterDataBase : public TBaseFilterData {
 public:
  void SetManagingOrganization(const IBaseClassifierItemList& AList) {
    CopyList(FManagingOrganization, AList);
  }
  void SetAllManagement(const IBaseClassifierItemList& AList) {
    CopyList(FAllManagement, AList);
    FAllManagementDevicesValid = false;
  }
  void SetDispatchingAuthority(const IBaseClassifierItemList& AList) {
    CopyList(FDispatchingAuthority, AList);
  }
  void SetDispatchingManagement(const IBaseClassifierItemList& AList) {
    CopyList(FDispatchingManagement, AList);
  }
  void SetExecutions(const IBaseClassifierItemList& AList) { CopyList(FExecutions, AList); }
  void SetSecondEquipmentNames(const IBaseClassifierItemList& AList) {
    CopyList(FSecondEquipmentNames, AList);
  }
  void SetRegistrationGroups(const IBaseClassifierItemList& AList) { CopyList(FRegistrationGroups, AList); }
  void SetOperationZone(const IBaseClassifierItemList& AList) { CopyList(FOperationZone, AList); }
  void SetTechnologicalAccounting(const IBaseClassifierItemList& AList) {
    CopyList(FTechnologicalAccounting, AList);
  }
  void SetTESNEnterprise(const IBaseClassifierItemList& AList) { CopyList(FTESNEnterprise, AList); }
  void SetVoltage(const IBaseClassifierItemList& AList) { CopyList(FVoltages, AList); }

  void SetIdentifier(const QString& AValue) { FIdentifier = AValue; }
  void SetViewAllTree(bool AValue) { FViewAllTree = AValue; }
  void SetShowDismountedEquipment(bool AValue) { FShowDismountedEquipment = AValue; }

 protected:
  TOVLDeviceFilterDataBase() : TBaseFilterData(true) {}
  // The identifier and the lists below; shows dismounted items again and clears "view all tree".
  void ClearSharedCriteria();
  // The chosen organisations in any role of the device (from the device organisation lists), then the
  // dispatching organisation of its energy object.
  bool DeviceExportTest(const TOVLSecondEquipmentPanel* ADevice) const;
  // Fills the organisation map of every device and, for the chosen organisations, the devices they
  // reach, so that a pass tests each function or device with one lookup.
  void PrepareAllManagement();

  QString FIdentifier;
  TFilterItemList FTESNEnterprise;
  TFilterItemList FManagingOrganization;
  TFilterItemList FDispatchingManagement;
  TFilterItemList FDispatchingAuthority;
  TFilterItemList FEnergyObjects;
  TFilterItemList FRegistrationGroups;
  TFilterItemList FExecutions;
  TFilterItemList FSecondEquipmentNames;
  TFilterItemList FOperationZone;
  TFilterItemList FVoltages;
  TFilterItemList FTechnologicalAccounting;
  TFilterItemList FAllManagement;
  TAllManagementOrganizationMap FAllManagementOrganizationMap =
      TCollections::CreateDictionary<const TBaseClassifierItem*, IList<TOVLOrganization*>>();
  bool FViewAllTree = false;
  bool FShowDismountedEquipment = true;

 private:
  // The devices with an organisation of FAllManagement in their map list, while valid.
  QSet<const TBaseClassifierItem*> FAllManagementDevices;
  bool FAllManagementDevicesValid = false;
};

class TOVLSecondEquipmentFilterData final : public TOVLDeviceFilterDataBase {
 public:
  TOVLSecondEquipmentFilterData();

  // Rebuilds the device organisation lists in export mode.
  void BeforeFilterItems() override;
  // The criterion lists except the exclusion and primary-equipment lists; the identifier; shows
  // dismounted functions again and clears "view all tree".
  void Clear() override;
  bool DoFilterItem(TBaseClassifierItem* AnItem) override { return DoFilterItemExtended(AnItem, nullptr); }
  bool DoFilterItemExtended(TBaseClassifierItem* AnItem, THierarchyViewItem* AInfo) override;
  bool DoFilterNewItem(TBaseClassifierItem* AnItem) override { return DoFilterItemExtended(AnItem, nullptr); }

  void SetPanels(const IBaseClassifierItemList& AList) { CopyList(FPanels, AList); }
  // No list leaves the criterion empty.
  void SetPrimaryEquipments(const IBaseClassifierItemList* AList) { CopyOrEmpty(FPrimaryEquipments, AList); }
  void SetEnergyObjects(const IBaseClassifierItemList* AList) { CopyOrEmpty(FEnergyObjects, AList); }
  void SetExcludeSecondEquipments(const IBaseClassifierItemList* AList) {
    CopyOrEmpty(FExcludeSecondEquipments, AList);
  }
  void SetShowParentItemFromFilterList(bool AValue) { FShowParentItemFromFilterList = AValue; }

 private:
  static void CopyOrEmpty(TFilterItemList& ATarget, const IBaseClassifierItemList* AList) {
    if (AList)
      CopyList(ATarget, *AList);
    else
      ATarget.Clear();
  }
  bool FunctionTest(const TOVLSecondEquipment* AFunction, const THierarchyViewItem* AInfo) const;
  bool ExportTest(const TOVLSecondEquipment* AFunction) const;
  bool OperationZoneTest(const TOVLSecondEquipment* AFunction) const;
  bool TerritoryTest(const TOVLSecondEquipment* AFunction, const THierarchyViewItem* AInfo) const;

  TFilterItemList FPrimaryEquipments;
  TFilterItemList FExcludeSecondEquipments;
  TFilterItemList FPanels;
  bool FShowParentItemFromFilterList = false;
};
