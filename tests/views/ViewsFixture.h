/*
 * Gives view tests a ready set of linked items: books are registered and filled before each test
 * and unregistered after it. SetUp works from reference items through organisations, power systems
 * and energy objects to equipment, devices and functions, because each builder takes pointers to
 * items made earlier. The small builders share one ID counter and the local reference books. Free
 * helpers turn items and whole views into text or lists that tests can compare. The item and book
 * pointers are meant for use between SetUp and TearDown.
 */
#pragma once

// A small installation in the registered books, since views and filters look their books up in the
// registry: two power systems under a root, two owners (one with a branch), a dispatcher and an
// organisation without type; three energy objects (the third without dispatcher, so its required fields
// are not filled); a bus and a transformer on one object each and a line between the first two; three
// devices (the third dismounted) and five functions; one complex. Reference items that no view groups by
// (types, voltages, groups, factory names, standard functions) live in local books.

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Classifiers/ViewHelpersU.h"
#include "Common/DateTimeU.h"
#include "support/OVLModelFixtureSupport.h"
#include "support/OVLTestLogger.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

using namespace Qt::StringLiterals;

// The short name of a named item (the derived one of devices and functions), else the stored one.
inline QString TextOf(const TBaseClassifierItem* AnItem) {
  // A null item is not accepted: the cast would give null and the fallback would then dereference
  // AnItem.
  const auto* named = dynamic_cast<const TBaseNameClassifierItem*>(AnItem);
  return named ? named->GetShortName() : AnItem->GetStoredShortName();
}

// Items of several classes in one non-owning list (criteria, parent lists).
inline TOVLBaseItemList<TBaseClassifierItem> Items(std::initializer_list<TBaseClassifierItem*> AItems) {
  // Spelling out the base class lets one call mix classes, such as an energy object beside a
  // device, which a list of a derived type could not hold.
  TOVLBaseItemList<TBaseClassifierItem> list;
  for (TBaseClassifierItem* item : AItems) list.AddItem(item);
  return list;
}

// The view as indented short names, two blanks per level.
inline QStringList Dump(const THierarchyView& AView) {
  QStringList lines;
  const IList<THierarchyViewItem*> flat = AView.GetFlatItemList();
  for (THierarchyViewItem* node : *flat) {
    // Depth is the number of parents above the node, so a root gets no indent: ОЭС starts at
    // column 0, Свердл below it at 2 and ПС-А below that at 4.
    int depth = 0;
    for (const THierarchyViewItem* p = node->GetParent(); p; p = p->GetParent()) ++depth;
    lines.append(QString(2 * depth, u' ') + TextOf(node->GetClassifierItem()));
  }
  return lines;
}

// GoogleTest creates a new fixture object for each test, so pointers, local books and the ID
// counter start afresh. The registry lies outside the object, which is why SetUp and TearDown must
// stay paired.
class ViewsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TBaseClassifier::Register<TOVLTESNEnterprises>();
    TBaseClassifier::Register<TOVLOrganizations>();
    TBaseClassifier::Register<TOVLEnergyObjects>();
    TBaseClassifier::Register<TOVLPrimaryEquipments>();
    // Complexes, devices and functions have no Register call of their own here, so the Get calls
    // for them below depend on this one.
    OVLRegisterDeviceBooks();
    // The fixture fills the same books that the registry hands out, so items added through these
    // pointers are the ones a view finds there.
    Systems = ClassifiersController()->Get<TOVLTESNEnterprises>();
    Organizations = ClassifiersController()->Get<TOVLOrganizations>();
    Objects = ClassifiersController()->Get<TOVLEnergyObjects>();
    Equipments = ClassifiersController()->Get<TOVLPrimaryEquipments>();
    Complexes = ClassifiersController()->Get<TOVLSecondEquipmentTypeClassifier>();
    Devices = ClassifiersController()->Get<TOVLSecondEquipmentPanels>();
    Functions = ClassifiersController()->Get<TOVLSecondEquipments>();

    OwnerType =
        Named<TOVLOrganizationType>(FOrganizationTypes.Add(), u"Владелец или эксплуатирующая организация"_s);
    DispatcherType = Named<TOVLOrganizationType>(FOrganizationTypes.Add(),
                                                 u"Субъект оперативно-диспетчерского управления"_s);
    // Three organisations have the owner type, one the dispatcher type and one none, so a filter
    // for either type has something to leave out. Owner must precede Branch, which is added as its
    // child.
    Owner = NewOrganization(nullptr, u"Владелец"_s, OwnerType);
    Branch = NewOrganization(Owner, u"Филиал"_s, OwnerType);
    Grid = NewOrganization(nullptr, u"Сети"_s, OwnerType);
    Dispatcher = NewOrganization(nullptr, u"ОДУ"_s, DispatcherType);
    Other = NewOrganization(nullptr, u"Прочие"_s, nullptr);

    Root = NewSystem(nullptr, u"ОЭС"_s);
    Sverdl = NewSystem(Root, u"Свердл"_s);
    Perm = NewSystem(Root, u"Пермь"_s);

    ObjectType = Named<TOVLEnergyObjectType>(FObjectTypes.AddRootItem(), u"ПС"_s);
    // Must exist before the energy objects: NewObject gives Kv110 to each of them, whatever the
    // voltage of the equipment there.
    Kv110 = NewVoltage(110);
    Kv220 = NewVoltage(220);
    Lines = Named<TOVLEquipmentGroup>(FGroups.AddRootItem(), u"ЛЭП"_s);
    Buses = Named<TOVLEquipmentGroup>(FGroups.AddRootItem(), u"Шины"_s);
    Accounting = Named<TOVLTechnologicalAccounting>(FAccountings.Add(), u"РДУ"_s);
    Execution = Named<TOVLExecution>(FExecutions.Add(), u"Шкаф"_s);
    PanelName = Named<TOVLPanelName>(FPanelNames.Add(), u"ШЭ2607"_s);
    // NewDevice uses this one panel name for each device, so setting the execution here covers all
    // three.
    PanelName->SetExecution(Execution);
    RZ = Named<TOVLRegistrationGroup>(FRegistrationGroups.Add(), u"РЗ"_s);
    PA = Named<TOVLRegistrationGroup>(FRegistrationGroups.Add(), u"ПА"_s);
    DZ = Named<TOVLSecondEquipmentName>(FStandards.Add(), u"ДЗ"_s);
    // Functions reach their group through the standard one: F1, F2 and F4 come to РЗ by way of ДЗ,
    // F3 and F5 to ПА by way of АПВ.
    DZ->SetRegistrationGroup(RZ);
    APV = Named<TOVLSecondEquipmentName>(FStandards.Add(), u"АПВ"_s);
    APV->SetRegistrationGroup(PA);

    // The links overlap differently per grouping: ПС-А and ПС-В share a power system and an owner,
    // while ПС-А and ПС-Б share the dispatcher. A tree grouped by the wrong link therefore looks
    // different.
    A = NewObject(u"ПС-А"_s, Sverdl, Owner, Dispatcher);
    B = NewObject(u"ПС-Б"_s, Perm, Grid, Dispatcher);
    C = NewObject(u"ПС-В"_s, Sverdl, Owner, nullptr);

    Bus = NewEquipment(u"СШ"_s, Buses, Kv110, {A});
    // Belongs to two objects, so a tree of equipment by energy object shows it twice.
    Line = NewEquipment(u"Л-1"_s, Lines, Kv220, {A, B});
    Trafo = NewEquipment(u"Т-1"_s, Buses, Kv110, {B});
    // ОДУ is both management and authority here, so code that gathers the organisations of the
    // transformer meets a duplicate.
    Trafo->SetDispathersManagement(Dispatcher);
    Trafo->AddDispathersAuthority(Dispatcher);
    Trafo->AddDispathersAuthority(Grid);
    Trafo->SetTechnologicalManagement(Owner);
    Trafo->AddTechnologicalAuthority(Branch);

    D1 = NewDevice(u"ШЭ-1"_s, A);
    // Only this device gets organisations, accounting and a start date; the other two show how
    // views treat devices without them. ОДУ again appears in two roles.
    D1->SetDispatchersManagement(Dispatcher);
    D1->SetTechnologyManagement(Owner);
    D1->AddDispatchersAuthority(Dispatcher);
    D1->AddTechnologicalAuthority(Grid);
    D1->SetTechnologicalAccounting(Accounting);
    D1->SetStartDate(TDateTime::EncodeDate(2010, 7, 1));
    D2 = NewDevice(u"ШЭ-2"_s, B);
    D3 = NewDevice(u"ШЭ-3"_s, A);
    // The stop date does not detach the device from ПС-А: a tree that does not filter by date
    // still shows two devices there.
    D3->SetStopDate(TDateTime::EncodeDate(2001, 1, 1));

    // F1 and F2 share standard and equipment and differ only in the device, hence in the energy
    // object. Trees that go from object to equipment to function need both links to tell them
    // apart.
    F1 = NewFunction(D1, DZ, {Line});
    F2 = NewFunction(D2, DZ, {Line});
    F3 = NewFunction(D1, APV, {Bus});
    F4 = NewFunction(D3, DZ, {Bus});
    // Stopped on the same date as D3, the device it sits in.
    F4->SetStopDate(TDateTime::EncodeDate(2001, 1, 1));
    F5 = NewFunction(D2, APV, {Trafo});

    K1 = Named<TOVLSecondEquipmentType>(Complexes->Add(), u"К-1"_s);
    K1->SetID(NextID());
    // Only D1 belongs to the complex, so D2 and D3 remain as devices without one.
    D1->AddSecondEquipmentType(K1);
  }

  void TearDown() override {
    // Books go in the reverse order of registration: devices and functions point at equipment and
    // energy objects, which in turn point at organisations and power systems.
    OVLUnregisterDeviceBooks();
    TBaseClassifier::Unregister<TOVLPrimaryEquipments>();
    TBaseClassifier::Unregister<TOVLEnergyObjects>();
    TBaseClassifier::Unregister<TOVLOrganizations>();
    TBaseClassifier::Unregister<TOVLTESNEnterprises>();
  }

  template <class T, class I>
  T* Named(I* AnItem, const QString& AShortName) {
    T* item = OVLNamedItem<T>(AnItem, AShortName, NextID());
    // The full name differs from the short one (ПС becomes ПС полное), so a test can tell which of
    // the two a view shows.
    item->SetName(AShortName + u" полное"_s);
    return item;
  }

  TOVLOrganization* NewOrganization(TOVLOrganization* AParent, const QString& AShortName,
                                    TOVLOrganizationType* AType) {
    // A null parent makes a root item in the registered book; otherwise the new item becomes a
    // child of AParent.
    auto* organization =
        Named<TOVLOrganization>(AParent ? AParent->AddChild() : Organizations->AddRootItem(), AShortName);
    organization->SetOrganizationType(AType);
    return organization;
  }
  TOVLTESNEnterprise* NewSystem(TOVLTESNEnterprise* AParent, const QString& AShortName) {
    return Named<TOVLTESNEnterprise>(AParent ? AParent->AddChild() : Systems->AddRootItem(), AShortName);
  }
  TOVLVoltageClassifierItem* NewVoltage(double AValue) { return OVLNewVoltage(FVoltages, AValue, NextID()); }
  TOVLEnergyObject* NewObject(const QString& AShortName, TOVLTESNEnterprise* ASystem,
                              TOVLOrganization* AnOwner, TOVLOrganization* ADispatcher) {
    // Type and voltage are fixed, so objects differ only in name, system, owner, dispatcher and
    // ID. A null dispatcher is allowed and is how ПС-В gets its unfilled field.
    return OVLNewEnergyObject(*Objects, AShortName, AShortName + u" полное"_s, ObjectType, ASystem, AnOwner,
                              ADispatcher, Kv110, NextID());
  }
  TOVLPrimaryEquipment* NewEquipment(const QString& AShortName, TOVLEquipmentGroup* AGroup,
                                     TOVLVoltageClassifierItem* AVoltage,
                                     std::initializer_list<TOVLEnergyObject*> AObjects) {
    TOVLPrimaryEquipment* equipment =
        OVLNewEquipment(*Equipments, AShortName, AGroup, AVoltage, AObjects, NextID());
    // The builder above receives only the short name, so the full one is added here by the same
    // pattern as in Named.
    equipment->SetName(AShortName + u" полное"_s);
    return equipment;
  }
  TOVLSecondEquipmentPanel* NewDevice(const QString& AName, TOVLEnergyObject* AnObject) {
    // Reads PanelName, so it can be called only after SetUp has created that item.
    return OVLNewDevice(*Devices, AName, PanelName, AnObject, NextID());
  }
  TOVLSecondEquipment* NewFunction(TOVLSecondEquipmentPanel* ADevice, TOVLSecondEquipmentName* AStandard,
                                   std::initializer_list<TOVLPrimaryEquipment*> AnEquipment) {
    return OVLNewFunction(*Functions, ADevice, AStandard, AnEquipment, NextID());
  }
  // One counter serves all books, so IDs do not repeat even between classes. The first item gets
  // 101; an item inserted into SetUp shifts the IDs of those created after it.
  int NextID() { return ++FLastID; }

  // Declared first, so it is constructed before the local books and destroyed after them.
  TScopedTestLogger FLog;
  // These local books live as long as the fixture object, which GoogleTest destroys after
  // TearDown, so types, voltages and names still exist while the registered books are being
  // removed.
  TOVLOrganizationTypes FOrganizationTypes;
  TOVLEnergyObjectTypes FObjectTypes;
  TOVLVoltageClassifier FVoltages;
  TOVLEquipmentGroups FGroups;
  TOVLTechnologicalAccountings FAccountings;
  TOVLExecutions FExecutions;
  TOVLPanelNames FPanelNames;
  TOVLRegistrationGroups FRegistrationGroups;
  TOVLSecondEquipmentNames FStandards;

  // Borrowed from the registry and never deleted here; null until SetUp has fetched them.
  TOVLTESNEnterprises* Systems = nullptr;
  TOVLOrganizations* Organizations = nullptr;
  TOVLEnergyObjects* Objects = nullptr;
  TOVLPrimaryEquipments* Equipments = nullptr;
  TOVLSecondEquipmentTypeClassifier* Complexes = nullptr;
  TOVLSecondEquipmentPanels* Devices = nullptr;
  TOVLSecondEquipments* Functions = nullptr;

  TOVLOrganizationType *OwnerType = nullptr, *DispatcherType = nullptr;
  TOVLOrganization *Owner = nullptr, *Branch = nullptr, *Grid = nullptr, *Dispatcher = nullptr,
                   *Other = nullptr;
  TOVLTESNEnterprise *Root = nullptr, *Sverdl = nullptr, *Perm = nullptr;
  TOVLEnergyObjectType* ObjectType = nullptr;
  TOVLVoltageClassifierItem *Kv110 = nullptr, *Kv220 = nullptr;
  TOVLEquipmentGroup *Lines = nullptr, *Buses = nullptr;
  TOVLTechnologicalAccounting* Accounting = nullptr;
  TOVLExecution* Execution = nullptr;
  TOVLPanelName* PanelName = nullptr;
  TOVLRegistrationGroup *RZ = nullptr, *PA = nullptr;
  TOVLSecondEquipmentName *DZ = nullptr, *APV = nullptr;
  // Assigned in SetUp and owned by the books, like the other item pointers, so a test may change
  // an item through them but must not delete it.
  TOVLEnergyObject *A = nullptr, *B = nullptr, *C = nullptr;
  TOVLPrimaryEquipment *Bus = nullptr, *Line = nullptr, *Trafo = nullptr;
  TOVLSecondEquipmentPanel *D1 = nullptr, *D2 = nullptr, *D3 = nullptr;
  TOVLSecondEquipment *F1 = nullptr, *F2 = nullptr, *F3 = nullptr, *F4 = nullptr, *F5 = nullptr;
  TOVLSecondEquipmentType* K1 = nullptr;

 private:
  int FLastID = 100;
};
