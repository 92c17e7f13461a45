#pragma once

// Helpers for the in-memory books of model tests: each makes an item in a book, fills what the tests look
// at and gives it the ID the fixture hands out, since item lists tell entries apart by book and ID.
//
//   auto* type = OVLNamedItem<TOVLOrganizationType>(FTypes.Add(), u"Владелец"_s, NextID());
//   TOVLPrimaryEquipment* line = OVLNewEquipment(Equipments, u"Л-1"_s, Lines, Kv220, {A, B}, NextID());

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"

#include <QString>

#include <initializer_list>

// A new item of a book (from Add, AddRootItem or AddChild) with its short name and ID.
template <class T>
T* OVLNamedItem(TBaseClassifierItem* AnItem, const QString& AShortName, int AID) {
  auto* item = static_cast<T*>(AnItem);
  item->SetShortName(AShortName);
  item->SetID(AID);
  return item;
}

inline TOVLVoltageClassifierItem* OVLNewVoltage(TOVLVoltageClassifier& ABook, double AValue, int AID) {
  auto* voltage = static_cast<TOVLVoltageClassifierItem*>(ABook.Add());
  voltage->SetVoltageUnit(QStringLiteral("кВ"));
  voltage->SetVoltageValue(AValue);
  voltage->SetID(AID);
  return voltage;
}

inline TOVLEnergyObject* OVLNewEnergyObject(TOVLEnergyObjects& ABook, const QString& AShortName,
                                            const QString& AName, TOVLEnergyObjectType* AType,
                                            TOVLTESNEnterprise* ASystem, TOVLOrganization* AnOwner,
                                            TOVLOrganization* ADispatcher,
                                            TOVLVoltageClassifierItem* AVoltage, int AID) {
  auto* object = static_cast<TOVLEnergyObject*>(ABook.Add());
  object->SetShortName(AShortName);
  object->SetName(AName);
  object->SetEnergyObjectType(AType);
  object->SetTESNEnterprise(ASystem);
  object->SetManagingOrganization(AnOwner);
  object->SetDispatchingOrganization(ADispatcher);
  object->SetVoltage(AVoltage);
  object->SetID(AID);
  return object;
}

inline TOVLPrimaryEquipment* OVLNewEquipment(TOVLPrimaryEquipments& ABook, const QString& AShortName,
                                             TOVLEquipmentGroup* AGroup, TOVLVoltageClassifierItem* AVoltage,
                                             std::initializer_list<TOVLEnergyObject*> AObjects, int AID) {
  auto* equipment = static_cast<TOVLPrimaryEquipment*>(ABook.Add());
  equipment->SetShortName(AShortName);
  equipment->SetEquipmentGroup(AGroup);
  equipment->SetVoltage(AVoltage);
  for (TOVLEnergyObject* object : AObjects) equipment->AddEnergyObject(object);
  equipment->SetID(AID);
  return equipment;
}

inline TOVLSecondEquipmentPanel* OVLNewDevice(TOVLSecondEquipmentPanels& ABook, const QString& AName,
                                              TOVLPanelName* APanelName, TOVLEnergyObject* AnObject,
                                              int AID) {
  auto* device = static_cast<TOVLSecondEquipmentPanel*>(ABook.Add());
  device->SetName(AName);
  device->SetPanelName(APanelName);
  device->SetEnergyObject(AnObject);
  device->SetID(AID);
  return device;
}

inline TOVLSecondEquipment* OVLNewFunction(TOVLSecondEquipments& ABook, TOVLSecondEquipmentPanel* ADevice,
                                           TOVLSecondEquipmentName* AStandard,
                                           std::initializer_list<TOVLPrimaryEquipment*> AnEquipment,
                                           int AID) {
  auto* function = static_cast<TOVLSecondEquipment*>(ABook.Add());
  function->SetSecondEquipmentPanel(ADevice);
  function->SetSecondEquipmentName(AStandard);
  for (TOVLPrimaryEquipment* equipment : AnEquipment) function->AddPrimaryEquipment(equipment);
  function->SetID(AID);
  return function;
}

// The books of idle periods, complexes, devices and functions in the book registry, where their reads and
// links look each other up; OVLUnregisterDeviceBooks takes them out again, the last registered first.
inline void OVLRegisterDeviceBooks() {
  TBaseClassifier::Register<TOVLIdlePeriods>();
  TBaseClassifier::Register<TOVLSecondEquipmentTypeClassifier>();
  TBaseClassifier::Register<TOVLSecondEquipmentPanels>();
  TBaseClassifier::Register<TOVLSecondEquipments>();
}

inline void OVLUnregisterDeviceBooks() {
  TBaseClassifier::Unregister<TOVLSecondEquipments>();
  TBaseClassifier::Unregister<TOVLSecondEquipmentPanels>();
  TBaseClassifier::Unregister<TOVLSecondEquipmentTypeClassifier>();
  TBaseClassifier::Unregister<TOVLIdlePeriods>();
}
