#pragma once

// Energy objects: the sites of the grid. Each belongs to a power system, has an owner (the managing
// organisation), a dispatching organisation, a type and a voltage level; all five refer to items owned by
// other books.
//
// Objects are unique by short name (case-blind) together with the same voltage, power system, type and
// owner; the dispatching organisation is not part of the key. Only SetShortName compares the new short
// name: the other key setters compare the object's full name in its place, so a database that already
// holds equal keys loads unchanged.
//
//   auto* objects = ClassifiersController()->Get<TOVLEnergyObjects>();
//   auto* object = objects->GetItem(0);
//   object->GetCode();                  // "ОЭС.Урал/Владелец/ОДУ/ПС-1"
//   object->SetShortName(u"ПС-2"_s);    // EOVLDBUniqueConstraint when the key is taken
//
// Window thread only.

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

#include <QString>

class TOVLEnergyObjectType;
class TOVLTESNEnterprise;
class TOVLOrganization;
class TOVLVoltageClassifierItem;

class TOVLEnergyObject final : public TBaseNameClassifierItemWithGuid {
  OVL_CLASS(TOVLEnergyObject)
 public:
  // The named copy (name, short name, GUID), then type, power system, owner, dispatcher and voltage
  // through their setters, so the key check and the kind tests run; a copy meant to become a new item
  // of the same book is made with the no-check flag set.
  void Assign(const TBaseClassifierItem& ASource) override;
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  // Short name, power system, owner and dispatcher; type and voltage are not required here.
  bool IsRequiredFieldFilling() const override;
  // EBaseClassifierItem for the first missing of type, power system, owner, dispatcher, voltage.
  void Validate() override;
  QString GetItemName() const override;
  // The diagnostic text "EnergyObject: ID = ..., ...".
  QString ToString() const;

  void SetShortName(const QString& AValue) override;

  TOVLEnergyObjectType* GetEnergyObjectType() const { return FEnergyObjectType; }
  void SetEnergyObjectType(TOVLEnergyObjectType* AValue);
  TOVLTESNEnterprise* GetTESNEnterprise() const { return FTESNEnterprise; }
  // Outside a book the value is stored without the key check and the first-level test.
  void SetTESNEnterprise(TOVLTESNEnterprise* AValue);
  TOVLOrganization* GetManagingOrganization() const { return FManagingOrganization; }
  void SetManagingOrganization(TOVLOrganization* AValue);
  TOVLOrganization* GetDispatchingOrganization() const { return FDispatchingOrganization; }
  // Not part of the key: only the dispatch-kind test runs (it logs, never refuses).
  void SetDispatchingOrganization(TOVLOrganization* AValue);
  TOVLVoltageClassifierItem* GetVoltage() const { return FVoltage; }
  void SetVoltage(TOVLVoltageClassifierItem* AValue);

  // Display readers: the referenced item's short name, or "Не определено".
  QString GetTESNEnterpriseShortName() const;
  QString GetManagingOrganizationShortName() const;
  QString GetDispatchingOrganizationShortName() const;
  QString GetEnergyObjectTypeShortName() const;
  // The voltage value as a number text, a blank and the unit, or "Не определено".
  QString GetVoltageAsString() const;

  // True when AOrganization is this object's owner or dispatcher (the very item).
  bool IsLinkedWithOrganization(const TOVLOrganization* AOrganization) const;

  // The power system path from the root ("." between), "/" when there is one, the owner's short name
  // or "-", "/", the dispatcher's short name or "-", "/", the object's own short name.
  QString GetCode() const;

 private:
  // Refuses the key (AShortName, AVoltage, AManagingOrganization, AType, ATESNEnterprise) when another
  // object of the book holds it.
  void CheckUniqueConstraint(const QString& AShortName, const TOVLVoltageClassifierItem* AVoltage,
                             const TOVLOrganization* AManagingOrganization, const TOVLEnergyObjectType* AType,
                             const TOVLTESNEnterprise* ATESNEnterprise) const;
  // The kind tests: they only write the application log.
  void CheckFirstLevelTESNEnterprise(const TOVLTESNEnterprise* AValue) const;
  void CheckOrganizationKind(const TOVLOrganization* AValue, const QString& ATypeShortName,
                             const QString& ARoleText) const;

  TOVLEnergyObjectType* FEnergyObjectType = nullptr;
  TOVLTESNEnterprise* FTESNEnterprise = nullptr;
  TOVLOrganization* FManagingOrganization = nullptr;
  TOVLOrganization* FDispatchingOrganization = nullptr;
  TOVLVoltageClassifierItem* FVoltage = nullptr;
};

class TOVLEnergyObjects final : public TOVLClassifierOf<TOVLEnergyObject, TBaseNameClassifier> {
  OVL_CLASS(TOVLEnergyObjects)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  // "EnergyObjects: ItemCount = n" and a line break, then each item's text and a line break.
  QString ToString() const;
};
