#pragma once

// Filter criteria of the devices page (see BaseFilterDataU.h for the calling order and the two kinds of
// inactive criteria). The criteria over the functions of a device (registration groups, the organisations
// of the protected equipment) are reduced once per pass to maps by device GUID.

#include "Classifiers/BaseFilterDataU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentFilterDataU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/OVLGuidU.h"

#include <QUuid>
#include <QVarLengthArray>

#include <functional>

// (service life in years, limit) -> whether the device passes.
using TServiceLifeComparer = std::function<bool(int AYears, int ALimit)>;

class TOVLSecondEquipmentPanelFilterData final : public TOVLDeviceFilterDataBase {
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

  void SetTechnologicalAuthority(const IBaseClassifierItemList& AList) {
    CopyList(FTechnologicalAuthority, AList);
  }
  void SetTechnologicalManagement(const IBaseClassifierItemList& AList) {
    CopyList(FTechnologicalManagement, AList);
  }
  void SetEnergyObjects(const IBaseClassifierItemList& AList) { CopyList(FEnergyObjects, AList); }
  void SetSETypes(const IBaseClassifierItemList& AList) { CopyList(FSETypes, AList); }
  void SetPanelNames(const IBaseClassifierItemList& AList) { CopyList(FPanelNames, AList); }

  void SetServiceLifeLimit(int AValue) { FServiceLifeLimit = AValue; }
  void SetServiceLifeRangeComparer(TServiceLifeComparer AValue) {
    FServiceLifeRangeComparer = std::move(AValue);
  }

 private:
  // Gathers the facts of the devices once after BeforeFilterItems, at the first test that reads them:
  // only the operation zone and registration group criteria do, and most passes name neither.
  void UpdateMaps() const;
  bool DeviceTest(const TOVLSecondEquipmentPanel* ADevice) const;
  bool ExportTest(const TOVLSecondEquipmentPanel* ADevice) const;

  int FServiceLifeLimit = 0;
  TServiceLifeComparer FServiceLifeRangeComparer;
  TFilterItemList FTechnologicalManagement;
  TFilterItemList FTechnologicalAuthority;
  TFilterItemList FSETypes;
  TFilterItemList FPanelNames;
  // What the device's functions say of it: the registration groups of their standards and the
  // organisations of their primary equipment, each once, in the order met. Both stay a few entries.
  struct TDeviceFacts {
    QVarLengthArray<int, 4> RegistrationGroupIds;
    QVarLengthArray<const TOVLOrganization*, 8> Organizations;
  };
  // By device GUID, filled once per pass.
  mutable QHash<TOVLGuidKey, TDeviceFacts> FDeviceFacts;
  mutable bool FDeviceFactsDue = false;
  IHashSet<int> FFilteredByVoltage = TCollections::CreateHashSet<int>();
  IHashSet<int> FFilteredBySecondEquipmentName = TCollections::CreateHashSet<int>();
};
