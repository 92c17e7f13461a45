#pragma once

// Devices of relay protection and automation: each stands on an energy object, has a factory name,
// service dates, the organisations that manage it and hold authority over it, the complexes it belongs
// to and its idle periods. The short name is derived, never typed:
//
//   device->SetName(u"ШЭ-1"_s); device->SetKitValue(u"К1"_s); device->SetPanelName(panelName);
//   device->GetShortName();     // "ШЭ-1 К1 (ШЭ2607)"
//   device->SetModified(true);  // validates, then row, complex links and idle periods in one transaction
//
// The four lists refer to items of other books and own nothing. Window thread only.

#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLUnlinkingClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/DateTimeU.h"
#include "Common/OVLRarePartU.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class TOVLEnergyObject;
class TOVLOrganization;
class TOVLPanelName;
class TOVLTechnologicalAccounting;

class TOVLSecondEquipmentPanel final : public TBaseNameClassifierItemWithGuid {
  OVL_CLASS(TOVLSecondEquipmentPanel)
 public:
  using TSecondEquipmentTypeList = TOVLBaseItemList<TOVLSecondEquipmentType>;
  using TIdlePeriodList = TOVLBaseItemList<TOVLIdlePeriod>;

  // The GUID-named copy, the dates and references, then the four lists take the source's entries.
  void Assign(const TBaseClassifierItem& ASource) override;
  std::unique_ptr<TBaseClassifierItem> Clone() const override;
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  // A non-blank short name, a factory name and an energy object.
  bool IsRequiredFieldFilling() const override;
  // Does not validate (the edit forms do). In one transaction: the row, the authority link rows, the
  // complexes (new ones saved, ones no book holds handed to the complexes book, which then owns them), the
  // complex link rows and the idle periods (items of the idle-period book). A failure leaves the database as
  // it was and gives the device, its new complexes and idle periods their IDs back.
  void Save() override;
  // EBaseClassifierItem for a missing factory name, then a missing energy object.
  void Validate() override;
  QString GetItemName() const override;
  // The name; a blank and the kit value unless it is blank or "-"; a blank and the factory name's short
  // name in parentheses when it has a non-blank one.
  QString GetShortName() const override;
  // The short name appended to AText.
  void AppendShortName(QString& AText) const;
  // The diagnostic text "SecondEquipment: , ID = ...".
  QString ToString() const;
  // The short date text of a service date, empty for 0 (not set).
  static QString DateToText(TDateTime AValue);

  TDateTime GetStartDate() const { return FStartDate; }
  void SetStartDate(TDateTime AValue) { FStartDate = AValue; }
  TDateTime GetStopDate() const { return FRare->StopDate; }
  void SetStopDate(TDateTime AValue) { FRare.Set(&TRare::StopDate, AValue); }
  TOVLOrganization* GetDispatchersManagement() const { return FDispatchersManagement; }
  void SetDispatchersManagement(TOVLOrganization* AValue) { FDispatchersManagement = AValue; }
  TOVLOrganization* GetTechnologyManagement() const { return FTechnologyManagement; }
  void SetTechnologyManagement(TOVLOrganization* AValue) { FTechnologyManagement = AValue; }
  TOVLEnergyObject* GetEnergyObject() const { return FEnergyObject; }
  void SetEnergyObject(TOVLEnergyObject* AValue) { FEnergyObject = AValue; }
  TOVLPanelName* GetPanelName() const { return FPanelName; }
  void SetPanelName(TOVLPanelName* AValue) { FPanelName = AValue; }
  const QString& GetKitValue() const { return FKitValue; }
  void SetKitValue(const QString& AValue) { FKitValue = AValue; }
  TOVLTechnologicalAccounting* GetTechnologicalAccounting() const { return FTechnologicalAccounting; }
  void SetTechnologicalAccounting(TOVLTechnologicalAccounting* AValue) { FTechnologicalAccounting = AValue; }

  TOVLAuthorityList& GetDispatchersAuthority() { return FDispatchersAuthority; }
  const TOVLAuthorityList& GetDispatchersAuthority() const { return FDispatchersAuthority; }
  TOVLAuthorityList& GetTechnologicalAuthority() { return FTechnologicalAuthority; }
  const TOVLAuthorityList& GetTechnologicalAuthority() const { return FTechnologicalAuthority; }
  TSecondEquipmentTypeList& GetSecondEquipmentTypes() { return FSecondEquipmentTypes; }
  const TSecondEquipmentTypeList& GetSecondEquipmentTypes() const { return FSecondEquipmentTypes; }
  TIdlePeriodList& GetIdlePeriods() { return FRare.Edit().IdlePeriods; }
  const TIdlePeriodList& GetIdlePeriods() const { return FRare->IdlePeriods; }

  // Add to the list without duplicates; a missing item is ignored.
  void AddDispatchersAuthority(TOVLOrganization* AValue);
  void AddTechnologicalAuthority(TOVLOrganization* AValue);
  void AddSecondEquipmentType(TOVLSecondEquipmentType* AValue);
  void AddIdlePeriod(TOVLIdlePeriod* AValue);

  // The entry at that position; EArgumentOutOfRangeException outside the list.
  TOVLOrganization* GetDispatchersAuthorityItem(int AIndex) const;
  TOVLOrganization* GetTechnologicalAuthorityItem(int AIndex) const;
  TOVLSecondEquipmentType* GetSecondEquipmentTypesItem(int AIndex) const;
  int GetDispatchersAuthorityItemCount() const { return FDispatchersAuthority.GetCount(); }
  int GetTechnologicalAuthorityItemCount() const { return FTechnologicalAuthority.GetCount(); }
  int GetSecondEquipmentTypesItemCount() const { return FSecondEquipmentTypes.GetCount(); }
  // The list's text: the short names joined by ", ".
  QString GetDispatchersAuthorityItemsAsString() const;
  QString GetTechnologicalAuthorityItemsAsString() const;
  QString GetSecondEquipmentTypesItemsAsString() const;

  // Display readers.
  QString GetEnergyObjectShortName() const;  // or "Не определено"
  QString GetPanelNameShortName() const;     // or "-"
  QString GetExecutionShortName() const;  // "-" without factory name, "Не определено" without execution
  QString GetTESNEnterpriseShortName()
      const;  // "-" without energy object, else its power system or "Не определено"
  QString GetManagingOrganizationShortName()
      const;  // "-" without energy object, else its owner or "Не определено"
  QString GetDispatchersManagementShortName() const;  // or "Не определено"
  QString GetTechnologyManagementShortName() const;   // or "Не определено"
  QString GetStartDateAsString() const;               // short date text, empty for 0
  QString GetStopDateAsString() const;

  // In service now: no stop date, or the current time strictly before it.
  bool IsMounted() const;
  // The organisation is in either authority list or is the dispatch or the technology management.
  bool IsLinkedWithOrganization(const TOVLOrganization* AOrganization) const;
  // Energy object code or "-", "/", execution short name or "-", "/", factory name short name or "-",
  // ".", the device's short name.
  QString GetCode() const;

 private:
  TDateTime FStartDate;
  TOVLOrganization* FDispatchersManagement = nullptr;
  TOVLAuthorityList FDispatchersAuthority;
  TOVLOrganization* FTechnologyManagement = nullptr;
  TOVLAuthorityList FTechnologicalAuthority;
  TSecondEquipmentTypeList FSecondEquipmentTypes;
  TOVLEnergyObject* FEnergyObject = nullptr;
  TOVLPanelName* FPanelName = nullptr;
  QString FKitValue;
  TOVLTechnologicalAccounting* FTechnologicalAccounting = nullptr;
  // What few devices have: idle periods, a stop date.
  struct TRare {
    TIdlePeriodList IdlePeriods;
    TDateTime StopDate;
  };
  TOVLRarePart<TRare> FRare;
};

class TOVLSecondEquipmentPanels final
    : public TOVLClassifierOf<TOVLSecondEquipmentPanel, TOVLUnlinkingClassifier<TBaseNameClassifier>> {
  OVL_CLASS(TOVLSecondEquipmentPanels)
 public:
  using TLinkMap = QHash<int, QList<int>>;

  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  // The ordinary read, then the idle periods anew and the complex links on both sides.
  void Read() override;
  // "SecondEquipmentPanels: ItemCount = n" and a line break, then each device's text and a line break.
  QString ToString() const;

  // Device ID -> complex IDs of the link table, in row order (empty without a database connection).
  static TLinkMap GetPanelToTypeMap();
  // Refills each device's idle periods from the idle-period book, in its order.
  void UpdateItemIdlePeriods();
  // Empties each device's complex list and refills it from AMap with the complexes book's items, adding
  // the device to each complex's device list; IDs that match no complex are skipped.
  void FillSecondEquipmentTypes(const TLinkMap& AMap);

 protected:
  // A device leaving the book leaves the device lists of every complex of the book first.
  void ItemLeaving(TBaseClassifierItem* AnItem) override;
  // The items leave every list of the other book in one pass over it.
  void ItemsLeaving(const QSet<TBaseClassifierItem*>& AItems) override;
};
