#pragma once

// The energy fixture plus what devices and their functions refer to: an execution, a factory name, a
// registration group with a standard function, and two pieces of primary equipment (one of them a line
// between two energy objects). The books of idle periods, devices, complexes and functions are the
// registered ones, since their reads and links look each other up in the book registry.

#include "energy/EnergyModelFixture.h"

#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/DateTimeU.h"

class DevicesModelFixture : public EnergyModelFixture {
 protected:
  void SetUp() override {
    EnergyModelFixture::SetUp();
    OVLRegisterDeviceBooks();
    Periods = ClassifiersController()->Get<TOVLIdlePeriods>();
    Complexes = ClassifiersController()->Get<TOVLSecondEquipmentTypeClassifier>();
    Devices = ClassifiersController()->Get<TOVLSecondEquipmentPanels>();
    Functions = ClassifiersController()->Get<TOVLSecondEquipments>();

    Execution = static_cast<TOVLExecution*>(FExecutions.Add());
    Execution->SetShortName(u"Шкаф"_s);
    PanelName = static_cast<TOVLPanelName*>(FPanelNames.Add());
    PanelName->SetShortName(u"ШЭ2607"_s);
    PanelName->SetExecution(Execution);
    Group = static_cast<TOVLRegistrationGroup*>(FGroupsOfFunctions.Add());
    Group->SetShortName(u"РЗ"_s);
    Standard = static_cast<TOVLSecondEquipmentName*>(FStandards.Add());
    Standard->SetShortName(u"ДЗ"_s);
    Standard->SetRegistrationGroup(Group);
    for (TBaseClassifierItem* item :
         {static_cast<TBaseClassifierItem*>(Execution), static_cast<TBaseClassifierItem*>(PanelName),
          static_cast<TBaseClassifierItem*>(Group), static_cast<TBaseClassifierItem*>(Standard)})
      item->SetID(NextID());

    First = NewObject(u"ПС-1"_s);
    Second = NewObject(u"ПС-2"_s);
    Bus = NewEquipment(u"СШ"_s, {First});
    Line = NewEquipment(u"Л-1"_s, {First, Second});
  }

  void TearDown() override {
    TClock::SetTestClock({});
    OVLUnregisterDeviceBooks();
    EnergyModelFixture::TearDown();
  }

  static void SetNow(int AYear, int AMonth, int ADay, int AHour = 12, int AMinute = 0) {
    const QDateTime now(QDate(AYear, AMonth, ADay), QTime(AHour, AMinute));
    TClock::SetTestClock([now] { return now; });
  }

  TOVLPrimaryEquipment* NewEquipment(const QString& AShortName,
                                     std::initializer_list<TOVLEnergyObject*> AObjects) {
    return OVLNewEquipment(Equipments, AShortName, Line110, Kv110, AObjects, NextID());
  }

  // A device of the registered book on the first energy object, with the fixture's factory name.
  TOVLSecondEquipmentPanel* NewDevice(const QString& AName, const QString& AKit = {}) {
    TOVLSecondEquipmentPanel* device = OVLNewDevice(*Devices, AName, PanelName, First, NextID());
    device->SetKitValue(AKit);
    return device;
  }

  TOVLSecondEquipmentType* NewComplex(const QString& AShortName) {
    auto* complex = OVLNamedItem<TOVLSecondEquipmentType>(Complexes->Add(), AShortName, NextID());
    complex->SetName(AShortName + u" полное"_s);
    return complex;
  }

  TOVLSecondEquipment* NewFunction(TOVLSecondEquipmentPanel* ADevice) {
    return OVLNewFunction(*Functions, ADevice, Standard, {Bus}, NextID());
  }

  TOVLExecutions FExecutions;
  TOVLPanelNames FPanelNames;
  TOVLRegistrationGroups FGroupsOfFunctions;
  TOVLSecondEquipmentNames FStandards;

  TOVLIdlePeriods* Periods = nullptr;
  TOVLSecondEquipmentTypeClassifier* Complexes = nullptr;
  TOVLSecondEquipmentPanels* Devices = nullptr;
  TOVLSecondEquipments* Functions = nullptr;
  TOVLExecution* Execution = nullptr;
  TOVLPanelName* PanelName = nullptr;
  TOVLRegistrationGroup* Group = nullptr;
  TOVLSecondEquipmentName* Standard = nullptr;
  TOVLEnergyObject* First = nullptr;
  TOVLEnergyObject* Second = nullptr;
  TOVLPrimaryEquipment* Bus = nullptr;
  TOVLPrimaryEquipment* Line = nullptr;
};
