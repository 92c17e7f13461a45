#pragma once

// Primary equipment: the power equipment that relay protection guards. An item stands on one or more
// energy objects, belongs to an equipment group, has a voltage level, and is under the dispatch and
// technological management and authority of organisations.
//
// The three lists (energy objects, dispatcher authority, technological authority) are stored in link
// tables, not in the item's row; they refer to items of other books, own nothing, hold no duplicates
// and compare regardless of order:
//
//   equipment->AddEnergyObject(substation);     // twice: still one entry
//   equipment->GetCode();                       // "<energy object codes>/ЛЭП.Л-1.110"
//   equipment->IsLEP();                         // the group or one of its ancestors is "ЛЭП"
//
// Window thread only.

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"

#include <QString>

class TOVLEquipmentGroup;
class TOVLVoltageClassifierItem;

// The organisations holding the dispatch or technological authority of equipment and devices.
class TOVLAuthorityList final : public TOVLBaseItemList<TOVLOrganization> {
 public:
  using TOVLBaseItemList<TOVLOrganization>::TOVLBaseItemList;
};

class TOVLPrimaryEquipment final : public TBaseNameClassifierItemWithGuid {
  OVL_CLASS(TOVLPrimaryEquipment)
 public:
  using TEnergyObjectList = TOVLBaseItemList<TOVLEnergyObject>;

  // The named copy with the GUID, the four references straight into the fields (no checks), then the
  // three lists emptied and refilled in the source's order.
  void Assign(const TBaseClassifierItem& ASource) override;
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  // A non-blank short name, an equipment group and at least one energy object.
  bool IsRequiredFieldFilling() const override;
  // EBaseClassifierItem for the first missing of equipment group, voltage, energy object.
  void Validate() override;
  QString GetItemName() const override;
  // Saved through the data access service, the row and the rows of the three link tables are written in
  // one transaction: the owner's link rows are replaced by the lists as they are in memory. A failure
  // leaves the database as it was and a new item without an ID.
  void Save() override;

  TOVLOrganization* GetDispathersManagement() const { return FDispathersManagement; }
  void SetDispathersManagement(TOVLOrganization* AValue) { FDispathersManagement = AValue; }
  TOVLEquipmentGroup* GetEquipmentGroup() const { return FEquipmentGroup; }
  void SetEquipmentGroup(TOVLEquipmentGroup* AValue) { FEquipmentGroup = AValue; }
  TOVLOrganization* GetTechnologicalManagement() const { return FTechnologicalManagement; }
  void SetTechnologicalManagement(TOVLOrganization* AValue) { FTechnologicalManagement = AValue; }
  TOVLVoltageClassifierItem* GetVoltage() const { return FVoltage; }
  void SetVoltage(TOVLVoltageClassifierItem* AValue) { FVoltage = AValue; }

  TOVLAuthorityList& GetDispathersAuthorityList() { return FDispathersAuthorityList; }
  const TOVLAuthorityList& GetDispathersAuthorityList() const { return FDispathersAuthorityList; }
  TOVLAuthorityList& GetTechnologicalAuthorityList() { return FTechnologicalAuthorityList; }
  const TOVLAuthorityList& GetTechnologicalAuthorityList() const { return FTechnologicalAuthorityList; }
  TEnergyObjectList& GetEnergyObjectsList() { return FEnergyObjectsList; }
  const TEnergyObjectList& GetEnergyObjectsList() const { return FEnergyObjectsList; }

  // A missing item is ignored; an item already listed (same book and ID) is not added again.
  void AddEnergyObject(TOVLEnergyObject* AValue);
  void AddDispathersAuthority(TOVLOrganization* AValue);
  void AddTechnologicalAuthority(TOVLOrganization* AValue);
  // Remove the entry at that position; EArgumentOutOfRangeException outside the list.
  void DeleteEnergyObject(int AIndex);
  void DeleteDispathersAuthority(int AIndex);
  void DeleteTechnologicalAuthority(int AIndex);
  // Whether the item (same book and ID) is listed; the second form also gives its position or -1.
  bool FindEnergyObject(const TOVLEnergyObject* AValue) const;
  bool FindEnergyObject(const TOVLEnergyObject* AValue, int& AIndex) const;
  bool FindDispathersAuthority(const TOVLOrganization* AValue) const;
  bool FindDispathersAuthority(const TOVLOrganization* AValue, int& AIndex) const;
  bool FindTechnologicalAuthority(const TOVLOrganization* AValue) const;
  bool FindTechnologicalAuthority(const TOVLOrganization* AValue, int& AIndex) const;
  // The entry at that position; EArgumentOutOfRangeException outside the list.
  TOVLEnergyObject* GetEnergyObject(int AIndex) const;
  TOVLOrganization* GetDispathersAuthorityItem(int AIndex) const;
  TOVLOrganization* GetTechnologicalAuthorityItem(int AIndex) const;
  int GetEnergyObjectCount() const { return FEnergyObjectsList.GetCount(); }
  int GetDispathersAuthorityItemCount() const { return FDispathersAuthorityList.GetCount(); }
  int GetTechnologicalAuthorityItemCount() const { return FTechnologicalAuthorityList.GetCount(); }
  // The short names joined by ", "; empty for an empty list.
  QString GetEnergyObjectsAsString() const;
  QString GetDispathersAuthorityItemsAsString() const;
  QString GetTechnologicalAuthorityItemsAsString() const;

  // Display readers: the short name, or "-".
  QString GetEquipmentGroupShortName() const;
  QString GetDispathersManagementCompanyShortName() const;
  QString GetTechnologicalManagementCompaneShortName() const;
  // The voltage value as a number text, a blank and the unit; "-" / "Не определено" without a voltage.
  QString GetVoltageString() const;
  QString GetVoltageAsString() const;

  // True when the equipment group or one of its ancestors has the short name "ЛЭП" (upper-cased by the
  // user's locale). The reports tell power lines from other equipment by it.
  bool IsLEP() const;
  // True when AOrganization is in either authority list or is the dispatch or technological management.
  bool IsLinkedWithOrganization(const TOVLOrganization* AOrganization) const;
  // Each energy object's code and "/", the group's short name (or "Не задана"), ".", the short name,
  // ".", the voltage value (or "Не задано").
  QString GetCode() const;

 private:
  TOVLAuthorityList FDispathersAuthorityList;
  TOVLOrganization* FDispathersManagement = nullptr;
  TOVLEquipmentGroup* FEquipmentGroup = nullptr;
  TEnergyObjectList FEnergyObjectsList;
  TOVLAuthorityList FTechnologicalAuthorityList;
  TOVLOrganization* FTechnologicalManagement = nullptr;
  TOVLVoltageClassifierItem* FVoltage = nullptr;
};

class TOVLPrimaryEquipments final : public TOVLClassifierOf<TOVLPrimaryEquipment, TBaseNameClassifier> {
  OVL_CLASS(TOVLPrimaryEquipments)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
