#pragma once

// Small in-memory books for the energy-object and primary-equipment tests: two power systems (a root and
// its child), an owner and a dispatcher with their organisation types, a type, two voltages and two
// equipment groups ("ЛЭП" with a child). The books are local, not registered. Every item gets an ID of
// its own, since item lists tell entries apart by book and ID.

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "support/OVLModelFixtureSupport.h"
#include "support/OVLTestLogger.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

class EnergyModelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    FLog.emplace();

    OwnerType = NewOrganizationType(u"Владелец или эксплуатирующая организация"_s);
    DispatcherType = NewOrganizationType(u"Субъект оперативно-диспетчерского управления"_s);
    Owner = NewOrganization(u"Владелец"_s, u"ПАО Владелец"_s, OwnerType);
    Dispatcher = NewOrganization(u"ОДУ"_s, u"ОДУ Урала"_s, DispatcherType);

    RootSystem = static_cast<TOVLTESNEnterprise*>(FSystems.AddRootItem());
    RootSystem->SetShortName(u"ОЭС"_s);
    RootSystem->SetName(u"ОЭС Урала"_s);
    System = static_cast<TOVLTESNEnterprise*>(RootSystem->AddChild());
    System->SetShortName(u"Свердл"_s);
    System->SetName(u"Свердловская энергосистема"_s);

    Type = static_cast<TOVLEnergyObjectType*>(FTypes.AddRootItem());
    Type->SetShortName(u"ПС"_s);
    Type->SetName(u"Подстанция"_s);

    Kv110 = NewVoltage(110);
    Kv220 = NewVoltage(220);

    Lines = static_cast<TOVLEquipmentGroup*>(FGroups.AddRootItem());
    Lines->SetShortName(u"ЛЭП"_s);
    Line110 = static_cast<TOVLEquipmentGroup*>(Lines->AddChild());
    Line110->SetShortName(u"ВЛ"_s);
    for (TBaseClassifierItem* item :
         {static_cast<TBaseClassifierItem*>(RootSystem), static_cast<TBaseClassifierItem*>(System),
          static_cast<TBaseClassifierItem*>(Type), static_cast<TBaseClassifierItem*>(Lines),
          static_cast<TBaseClassifierItem*>(Line110)})
      item->SetID(NextID());
  }

  void TearDown() override { FLog.reset(); }

  TOVLOrganizationType* NewOrganizationType(const QString& AShortName) {
    return OVLNamedItem<TOVLOrganizationType>(FOrganizationTypes.Add(), AShortName, NextID());
  }

  TOVLOrganization* NewOrganization(const QString& AShortName, const QString& AName,
                                    TOVLOrganizationType* AType) {
    auto* organization = OVLNamedItem<TOVLOrganization>(FOrganizations.AddRootItem(), AShortName, NextID());
    organization->SetName(AName);
    organization->SetOrganizationType(AType);
    return organization;
  }

  TOVLVoltageClassifierItem* NewVoltage(double AValue) { return OVLNewVoltage(FVoltages, AValue, NextID()); }

  // An energy object of the fixture's book with every reference set, under the child power system.
  TOVLEnergyObject* NewObject(const QString& AShortName, const QString& AName = {}) {
    return OVLNewEnergyObject(Objects, AShortName, AName.isEmpty() ? AShortName + u" полное"_s : AName, Type,
                              System, Owner, Dispatcher, Kv110, NextID());
  }

  // The message of the error AAction raises; empty when it raises none.
  static QString MessageOf(const std::function<void()>& AAction) {
    try {
      AAction();
    } catch (const Exception& e) {
      return e.Message();
    }
    return {};
  }

  QStringList& LogLines() { return FLog->Entries(); }
  int NextID() { return ++FLastID; }

  TOVLOrganizationTypes FOrganizationTypes;
  TOVLOrganizations FOrganizations;
  TOVLTESNEnterprises FSystems;
  TOVLEnergyObjectTypes FTypes;
  TOVLVoltageClassifier FVoltages;
  TOVLEquipmentGroups FGroups;
  TOVLEnergyObjects Objects;
  TOVLPrimaryEquipments Equipments;

  TOVLOrganizationType* OwnerType = nullptr;
  TOVLOrganizationType* DispatcherType = nullptr;
  TOVLOrganization* Owner = nullptr;
  TOVLOrganization* Dispatcher = nullptr;
  TOVLTESNEnterprise* RootSystem = nullptr;
  TOVLTESNEnterprise* System = nullptr;
  TOVLEnergyObjectType* Type = nullptr;
  TOVLVoltageClassifierItem* Kv110 = nullptr;
  TOVLVoltageClassifierItem* Kv220 = nullptr;
  TOVLEquipmentGroup* Lines = nullptr;
  TOVLEquipmentGroup* Line110 = nullptr;

 private:
  int FLastID = 100;
  std::optional<TScopedTestLogger> FLog;
};
