#pragma once

// Filter criteria of the primary-equipment page (see BaseFilterDataU.h for the calling order and the two
// kinds of inactive criteria). In a tree the equipment under an energy-object node is judged by that
// energy object; in a grid by any of its energy objects.

#include "Classifiers/BaseFilterDataU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"

#include <QUuid>

using TGuidToEnergyObjectMap = IDictionary<QUuid, TOVLEnergyObject*>;

// The energy objects of a list keyed by GUID, and back (the panels and the export page fill the
// primary-equipment filter's energy objects with them). No list / no map gives an empty result.
class TGuidMapHelpers final {
 public:
  template <class T>
  static IDictionary<QUuid, T*> CreateGuidToItemMap(const IBaseClassifierItemList* AItems) {
    auto result = TCollections::CreateDictionary<QUuid, T*>();
    if (AItems)
      for (int i = 0; i < AItems->GetCount(); ++i)
        if (auto* object = ObjectCast<TOVLEnergyObject>(AItems->GetItemIntf(i)))
          if (T* item = ObjectCast<T>(object)) result->AddOrSetValue(object->GetGUID(), item);
    return result;
  }
  template <class T>
  static std::unique_ptr<TOVLBaseItemList<T>> GetValuesFromGuidToItemMap(const IDictionary<QUuid, T*>& AMap) {
    auto result = std::make_unique<TOVLBaseItemList<T>>(false);
    if (AMap)
      for (auto it = AMap->begin(); it != AMap->end(); ++it) result->AddItem(it.value());
    return result;
  }
};

class TOVLPrimaryEquipmentFilterData final : public TBaseFilterData {
 public:
  TOVLPrimaryEquipmentFilterData();

  // In export mode: the equipment of the functions whose devices have the chosen technological
  // accounting, or one of the chosen organisations in any management or authority role.
  void BeforeFilterItems() override;
  // The lists, the identifier, the energy-object map and both precomputed sets; not the flags.
  void Clear() override;
  bool DoFilterItem(TBaseClassifierItem* AnItem) override { return DoFilterItemExtended(AnItem, nullptr); }
  bool DoFilterItemExtended(TBaseClassifierItem* AnItem, THierarchyViewItem* AInfo) override;
  bool DoFilterNewItem(TBaseClassifierItem* AnItem) override;

  void SetEquipmentGroup(const IBaseClassifierItemList& AList) { CopyList(FEquipmentGroup, AList); }
  void SetManagingOrganization(const IBaseClassifierItemList& AList) {
    CopyList(FManagingOrganization, AList);
  }
  void SetOperationZone(const IBaseClassifierItemList& AList) { CopyList(FOperationZone, AList); }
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
  void SetTESNEnterprise(const IBaseClassifierItemList& AList) { CopyList(FTESNEnterprise, AList); }
  void SetVoltage(const IBaseClassifierItemList& AList) { CopyList(FVoltages, AList); }

  void SetIdentifier(const QString& AValue) { FIdentifier = AValue; }
  void SetViewAllTree(bool AValue) { FViewAllTree = AValue; }
  void SetIsShowEmptyFields(bool AValue) { FIsShowEmptyFields = AValue; }
  void SetEnergyObjects(const TGuidToEnergyObjectMap& AValue) {
    FEnergyObjects = AValue ? AValue : TCollections::CreateDictionary<QUuid, TOVLEnergyObject*>();
  }
  const TGuidToEnergyObjectMap& GetEnergyObjects() const { return FEnergyObjects; }

 private:
  bool ExportTest(const TOVLPrimaryEquipment* AnEquipment) const;
  bool OperationZoneTest(const TOVLPrimaryEquipment* AnEquipment) const;
  bool EnergyObjectsTest(const TOVLPrimaryEquipment* AnEquipment, const THierarchyViewItem* AInfo) const;
  bool EquipmentTest(const TOVLPrimaryEquipment* AnEquipment, const THierarchyViewItem* AInfo) const;

  QString FIdentifier;
  TFilterItemList FTESNEnterprise;
  TFilterItemList FManagingOrganization;
  TFilterItemList FOperationZone;
  TFilterItemList FDispatchingManagement;
  TFilterItemList FDispatchingAuthority;
  TFilterItemList FEquipmentGroup;
  TFilterItemList FVoltages;
  TFilterItemList FTechnologicalAccounting;
  TFilterItemList FAllManagement;
  bool FViewAllTree = false;
  bool FIsShowEmptyFields = false;
  TGuidToEnergyObjectMap FEnergyObjects = TCollections::CreateDictionary<QUuid, TOVLEnergyObject*>();
  IHashSet<int> FFilteredByTechnologicalAccounting = TCollections::CreateHashSet<int>();
  IHashSet<int> FFilteredByAllManagement = TCollections::CreateHashSet<int>();
};
