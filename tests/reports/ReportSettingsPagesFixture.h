/*
 * Builds a filled set of books before a test and takes it down afterwards, so that settings pages
 * can be exercised without a database of their own. SetUp registers the books and pages and then
 * creates the items from the bottom up, keeping a pointer to those that tests refer to. MakeForm
 * puts pages on a hidden host widget, Page finds one of them by class, and OVLTexts turns what a
 * page offers or writes into strings to compare. The pages work on items of the books, so TearDown
 * deletes them before it unregisters and clears the books. A test that wants a second form has to
 * empty Pages itself.
 */
#pragma once

// The registered books the settings pages list, with a small installation: two power systems with an
// energy object each (ПС-1 of type ПС under "Свердл", ПС-2 of type ГЭС under "Пермь"), two pieces of
// primary equipment, two devices of one factory name with a function each, a device without factory name
// and a function without device; and a form of the settings pages of the kinds a test names, created,
// wired and reset as a report form does.

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLUserSettingsU.h"
#include "OVLUndoRecordsU.h"
#include "Reports/OVLDependentReportSettingsPagesU.h"
#include "platform/db/OVLDbConnection.h"
#include "support/OVLModelFixtureSupport.h"
#include "support/OVLTestLogger.h"

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace Qt::StringLiterals;

// Readable failures.
inline void PrintTo(const QString& AText, std::ostream* AStream) {
  *AStream << '"' << AText.toStdString() << '"';
}

inline QStringList OVLTexts(const IBaseClassifierItemList* AList) {
  // A null list gives the same empty result as a list without items, so a test that must tell the
  // two apart has to compare the pointer.
  QStringList texts;
  if (AList)
    for (int i = 0; i < AList->GetCount(); ++i) texts.append(OVLGetDisplayText(AList->GetItemIntf(i)));
  return texts;
}

class ReportSettingsPagesFixture : public ::testing::Test {
 protected:
  template <class T>
  T* Book() {
    // The book has to be registered before it is asked for, which SetUp does ahead of creating the
    // first item.
    return ClassifiersController()->Get<T>();
  }

  void SetUp() override {
    // The logger is in place before the first book is touched and is removed as the last step of
    // TearDown, so it covers the whole life of the books.
    FLog.emplace();
    // Starts from an empty controller, whatever ran earlier in the same process.
    ClassifiersController()->Clear();
    TBaseClassifier::Register<TOVLVoltageClassifier>();
    TBaseClassifier::Register<TOVLEstimations>();
    TBaseClassifier::Register<TOVLExecutions>();
    TBaseClassifier::Register<TOVLRegistrationGroups>();
    TBaseClassifier::Register<TOVLSecondEquipmentNames>();
    TBaseClassifier::Register<TOVLEnergyObjectTypes>();
    TBaseClassifier::Register<TOVLEquipmentGroups>();
    TBaseClassifier::Register<TOVLPanelNames>();
    TBaseClassifier::Register<TOVLOrganizationTypes>();
    TBaseClassifier::Register<TOVLOrganizations>();
    TBaseClassifier::Register<TOVLTESNEnterprises>();
    TBaseClassifier::Register<TOVLEnergyObjects>();
    TBaseClassifier::Register<TOVLPrimaryEquipments>();
    TBaseClassifier::Register<TOVLStaffCategories>();
    TBaseClassifier::Register<TOVLStaffCulpabilitys>();
    TBaseClassifier::Register<TOVLTechnicalReasons>();
    // Adds the books of devices and functions, which are not in the list above and are filled at
    // the end of this method.
    OVLRegisterDeviceBooks();
    OVLRegisterReportSettingsPages();

    // From here on the order follows the references: an item is created before the first one that
    // points to it, as types before organizations and organizations before energy objects.
    Kv110 = OVLNewVoltage(*Book<TOVLVoltageClassifier>(), 110, NextID());
    Kv220 = OVLNewVoltage(*Book<TOVLVoltageClassifier>(), 220, NextID());
    Substation =
        OVLNamedItem<TOVLEnergyObjectType>(Book<TOVLEnergyObjectTypes>()->AddRootItem(), u"ПС"_s, NextID());
    Plant =
        OVLNamedItem<TOVLEnergyObjectType>(Book<TOVLEnergyObjectTypes>()->AddRootItem(), u"ГЭС"_s, NextID());
    Lines = OVLNamedItem<TOVLEquipmentGroup>(Book<TOVLEquipmentGroups>()->AddRootItem(), u"ЛЭП"_s, NextID());
    Buses = OVLNamedItem<TOVLEquipmentGroup>(Book<TOVLEquipmentGroups>()->AddRootItem(), u"СШ"_s, NextID());
    ProducerType = OVLNamedItem<TOVLOrganizationType>(Book<TOVLOrganizationTypes>()->Add(),
                                                      u"Производитель техники VOR"_s, NextID());
    OwnerType = OVLNamedItem<TOVLOrganizationType>(Book<TOVLOrganizationTypes>()->Add(),
                                                   u"Владелец или эксплуатирующая организация"_s, NextID());
    DispatcherType = OVLNamedItem<TOVLOrganizationType>(
        Book<TOVLOrganizationTypes>()->Add(), u"Субъект оперативно-диспетчерского управления"_s, NextID());
    // The three organizations differ in type, so a page restricted to producers has exactly one of
    // them to offer.
    Producer = Organization(u"ЭКРА"_s, ProducerType);
    Owner = Organization(u"Владелец"_s, OwnerType);
    Dispatcher = Organization(u"ОДУ"_s, DispatcherType);
    Sverdl =
        OVLNamedItem<TOVLTESNEnterprise>(Book<TOVLTESNEnterprises>()->AddRootItem(), u"Свердл"_s, NextID());
    Perm = OVLNamedItem<TOVLTESNEnterprise>(Book<TOVLTESNEnterprises>()->AddRootItem(), u"Пермь"_s, NextID());
    First = OVLNewEnergyObject(*Book<TOVLEnergyObjects>(), u"ПС-1"_s, u"ПС-1 полное"_s, Substation, Sverdl,
                               Owner, Dispatcher, Kv110, NextID());
    Second = OVLNewEnergyObject(*Book<TOVLEnergyObjects>(), u"ПС-2"_s, u"ПС-2 полное"_s, Plant, Perm, Owner,
                                Dispatcher, Kv110, NextID());
    // The line runs between both energy objects at 110 kV, while the bus belongs to the second one
    // at 220 kV, so a choice of object or voltage can separate them.
    Line = OVLNewEquipment(*Book<TOVLPrimaryEquipments>(), u"Л-1"_s, Lines, Kv110, {First, Second}, NextID());
    Bus = OVLNewEquipment(*Book<TOVLPrimaryEquipments>(), u"СШ-2"_s, Buses, Kv220, {Second}, NextID());
    Cabinet = OVLNamedItem<TOVLExecution>(Book<TOVLExecutions>()->Add(), u"Шкаф"_s, NextID());
    Relay = OVLNamedItem<TOVLExecution>(Book<TOVLExecutions>()->Add(), u"Реле"_s, NextID());
    PanelName = OVLNamedItem<TOVLPanelName>(Book<TOVLPanelNames>()->Add(), u"ШЭ2607"_s, NextID());
    // The factory name uses the cabinet; the relay execution stays without a name, so a test can
    // add one and tell the two executions apart.
    PanelName->SetExecution(Cabinet);
    PanelName->SetProducer(Producer);
    Protection =
        OVLNamedItem<TOVLRegistrationGroup>(Book<TOVLRegistrationGroups>()->Add(), u"РЗ"_s, NextID());
    Automation =
        OVLNamedItem<TOVLRegistrationGroup>(Book<TOVLRegistrationGroups>()->Add(), u"РА"_s, NextID());
    Protection->SetActual(true);
    Automation->SetActual(true);
    Distance =
        OVLNamedItem<TOVLSecondEquipmentName>(Book<TOVLSecondEquipmentNames>()->Add(), u"ДЗ"_s, NextID());
    // Each standard function belongs to a different registration group, so unticking one group
    // removes exactly one function.
    Distance->SetRegistrationGroup(Protection);
    Shedding =
        OVLNamedItem<TOVLSecondEquipmentName>(Book<TOVLSecondEquipmentNames>()->Add(), u"АЧР"_s, NextID());
    Shedding->SetRegistrationGroup(Automation);
    // Both devices share the factory name but stand in different energy objects.
    DeviceA = OVLNewDevice(*Book<TOVLSecondEquipmentPanels>(), u"ШЭ-1"_s, PanelName, First, NextID());
    DeviceB = OVLNewDevice(*Book<TOVLSecondEquipmentPanels>(), u"ШЭ-2"_s, PanelName, Second, NextID());
    // The functions differ in device, standard function and equipment, which leaves no choice on
    // those pages that treats them alike.
    FunctionA = OVLNewFunction(*Book<TOVLSecondEquipments>(), DeviceA, Distance, {Line}, NextID());
    FunctionB = OVLNewFunction(*Book<TOVLSecondEquipments>(), DeviceB, Shedding, {Bus}, NextID());
  }

  void TearDown() override {
    // Left to Host, the pages would be destroyed with the fixture, after the books they list have
    // been cleared.
    qDeleteAll(Pages);
    Pages.clear();
    OVLUnregisterReportSettingsPages();
    OVLUnregisterDeviceBooks();
    ClassifiersController()->Clear();
    // The flag is shared by all tests of the process, so it is switched off here in case a test
    // left it on.
    OVLCore()->SetIsProgramLoading(false);
    FLog.reset();
  }

  TOVLOrganization* Organization(const QString& AShortName, TOVLOrganizationType* AType) {
    auto* organization =
        OVLNamedItem<TOVLOrganization>(Book<TOVLOrganizations>()->AddRootItem(), AShortName, NextID());
    // The short name serves as the name too, so a comparison does not depend on which of the two
    // is shown.
    organization->SetName(AShortName);
    organization->SetOrganizationType(AType);
    return organization;
  }

  // The pages of the kinds in order, as a report form shows them: created, wired, reset.
  void MakeForm(const TOVLReportSettingsPageTypeList& AKinds) {
    // Pages are appended to those already present. Without clearing the list first, a second call
    // would wire the old and the new pages together.
    for (TOVLReportSettingsPageType kind : AKinds)
      Pages.append(OVLReportSettingsController()->CreateSettingsPage(kind, &Host));
    // The pages are connected before the reset sets their controls for the first time.
    OVLWireSettingsPages(Pages);
    OVLResetSettingsPages(Pages);
  }
  template <class T>
  T* Page() const {
    // The first match in form order wins, and nullptr is returned if the form has no such page, so
    // the kind must have been named in MakeForm.
    for (TBaseReportSettingsPage* page : Pages)
      if (auto* typed = ObjectCast<T>(page)) return typed;
    return nullptr;
  }
  // One sequence runs through all books, so no two items share a number: the 110 kV item gets 1,
  // the 220 kV item 2. GoogleTest creates a new fixture for each test, so the numbers start over.
  int NextID() { return ++FLastID; }

  // Parent widget of the pages; it is never shown.
  QWidget Host;
  QList<TBaseReportSettingsPage*> Pages;
  TOVLVoltageClassifierItem *Kv110 = nullptr, *Kv220 = nullptr;
  TOVLEnergyObjectType *Substation = nullptr, *Plant = nullptr;
  TOVLEquipmentGroup *Lines = nullptr, *Buses = nullptr;
  TOVLOrganizationType *ProducerType = nullptr, *OwnerType = nullptr, *DispatcherType = nullptr;
  TOVLOrganization *Producer = nullptr, *Owner = nullptr, *Dispatcher = nullptr;
  TOVLTESNEnterprise *Sverdl = nullptr, *Perm = nullptr;
  TOVLEnergyObject *First = nullptr, *Second = nullptr;
  TOVLPrimaryEquipment *Line = nullptr, *Bus = nullptr;
  TOVLExecution *Cabinet = nullptr, *Relay = nullptr;
  TOVLPanelName* PanelName = nullptr;
  TOVLRegistrationGroup *Protection = nullptr, *Automation = nullptr;
  TOVLSecondEquipmentName *Distance = nullptr, *Shedding = nullptr;
  TOVLSecondEquipmentPanel *DeviceA = nullptr, *DeviceB = nullptr;
  TOVLSecondEquipment *FunctionA = nullptr, *FunctionB = nullptr;

 private:
  int FLastID = 0;
  // Optional, so that the logger starts in SetUp and ends in TearDown instead of living as long as
  // the fixture object.
  std::optional<TScopedTestLogger> FLog;
};
