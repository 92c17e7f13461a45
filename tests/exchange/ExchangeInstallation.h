/*
 * Builds one connected set of classifier items and event cards, so that tests start from data in
 * which nearly every link is filled. SetUp runs from the plain books through objects, equipment
 * and devices to the cards, because each step links to pointers stored by earlier ones. Named and
 * AddLine do the repeated work of filling an item or a culpability line, and Installation hands
 * the result out as one list. Tests share the items through the fixture's pointers, so a change
 * made through one is seen by everything linked to that item.
 */
#pragma once

// A small installation in memory that uses every exchange writer and reader: each book's items, an
// event card with a sub-card of each kind and one card without an ID; the user's zone is 2 hours.

#include "ExchangeTestSupport.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Import/OVLImportItemU.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A small installation that uses every writer: each book's items, an event card with a sub-card of
// each kind, and one without an ID.
class ExchangeInstallationFixture : public ExchangeFixture {
 protected:
  // The order matters: a setter given a pointer that is still null would leave the link empty
  // without a compile error. A new item therefore goes after everything it refers to and before
  // everything that refers to it.
  void SetUp() override {
    ExchangeFixture::SetUp();
    OVLUserSettings()->SetUserTimeZone(2);

    Group =
        Named<TOVLRegistrationGroup>(Book<TOVLRegistrationGroups>()->Add(), u"РЗ"_s, u"Релейная защита"_s);
    StandardName = Named<TOVLSecondEquipmentName>(Book<TOVLSecondEquipmentNames>()->Add(), u"ДЗ"_s,
                                                  u"Дистанционная защита"_s);
    StandardName->SetRegistrationGroup(Group);
    // This item is described by a unit and a value, so it bypasses Named and must take its ID from
    // the shared counter by hand.
    Kv04 = static_cast<TOVLVoltageClassifierItem*>(Book<TOVLVoltageClassifier>()->Add());
    Kv04->SetVoltageUnit(u"кВ"_s);
    // 0.4 has no exact binary form, so comparing it after a trip through text depends on how the
    // number is written and parsed.
    Kv04->SetVoltageValue(0.4);
    Kv04->SetID(++FNextID);
    Lines = Named<TOVLEquipmentGroup>(Book<TOVLEquipmentGroups>()->AddRootItem(), u"ЛЭП"_s, u"Линии"_s);
    Overhead = Named<TOVLEquipmentGroup>(Lines->AddChild(), u"ВЛ"_s, u"Воздушные линии"_s);
    OwnerType = Named<TOVLOrganizationType>(Book<TOVLOrganizationTypes>()->Add(), u"Владелец"_s,
                                            u"Владелец или эксплуатирующая организация"_s);
    // Replaces the 106 that Named has just given. Fixed IDs in this fixture stay below 101, where
    // the counter starts, so they cannot meet a generated one.
    OwnerType->SetID(3);
    Owner = Named<TOVLOrganization>(Book<TOVLOrganizations>()->AddRootItem(), u"МРСК"_s, u"МРСК Центра"_s);
    Owner->SetOrganizationType(OwnerType);
    // A child is created through its parent, so Owner has to exist first. Branch passes no full
    // name, which leaves its name empty.
    Branch = Named<TOVLOrganization>(Owner->AddChild(), u"Филиал"_s);
    Substation = Named<TOVLEnergyObjectType>(Book<TOVLEnergyObjectTypes>()->AddRootItem(), u"ПС"_s);
    System = Named<TOVLTESNEnterprise>(Book<TOVLTESNEnterprises>()->AddRootItem(), u"ОЭС"_s);
    Grid = Named<TOVLTESNEnterprise>(System->AddChild(), u"ПЭС"_s, u"Предприятие сетей"_s);
    Grid->SetIsEnterprise(true);
    Cabinet = Named<TOVLExecution>(Book<TOVLExecutions>()->Add(), u"Шкаф"_s);
    PanelName = Named<TOVLPanelName>(Book<TOVLPanelNames>()->Add(), u"ШЭ2607"_s);
    PanelName->SetExecution(Cabinet);
    PanelName->SetProducer(Owner);
    Right = Named<TOVLEstimation>(Book<TOVLEstimations>()->Add(), u"П"_s, u"Правильное"_s);
    Cause = Named<TOVLStaffCulpability>(Book<TOVLStaffCulpabilitys>()->AddRootItem(), u"Ошибка"_s);
    Reason = Named<TOVLTechnicalReason>(Book<TOVLTechnicalReasons>()->AddRootItem(), u"Старение"_s);
    // The reason is marked as not actual, yet the function card below still refers to it, which
    // covers a link to such an item.
    Reason->SetActual(false);
    Place = Named<TOVLShortCircuitPlace>(Book<TOVLShortCircuitPlaces>()->Add(), u"ЛЭП"_s);
    Form = Named<TOVLShortCircuitForm>(Book<TOVLShortCircuitForms>()->Add(), u"К1"_s);
    Medium = Named<TOVLTransmissionMedium>(Book<TOVLTransmissionMediums>()->Add(), u"ВЧ"_s);
    Category = Named<TOVLStaffCategory>(Book<TOVLStaffCategories>()->Add(), u"00"_s, u"Не определена"_s);
    Accounting = Named<TOVLTechnologicalAccounting>(Book<TOVLTechnologicalAccountings>()->Add(), u"РДУ"_s);

    Object = Named<TOVLEnergyObject>(Book<TOVLEnergyObjects>()->Add(), u"ПС-1"_s, u"Подстанция 1"_s);
    // Guid gets a different number for each object, 1 to 8 across SetUp. A new object with a GUID
    // needs the next free number, or two objects would share an identity.
    Object->SetGUID(Guid(1));
    Object->SetEnergyObjectType(Substation);
    Object->SetTESNEnterprise(Grid);
    Object->SetManagingOrganization(Owner);
    Object->SetVoltage(Kv04);
    // The sparse counterpart of Object: a short name, an ID and a GUID, with no full name and no
    // links.
    Unnamed = Named<TOVLEnergyObject>(Book<TOVLEnergyObjects>()->Add(), u"ПС-2"_s);
    Unnamed->SetGUID(Guid(2));

    Line = Named<TOVLPrimaryEquipment>(Book<TOVLPrimaryEquipments>()->Add(), u"Л-1"_s, u"Линия 1"_s);
    Line->SetGUID(Guid(3));
    Line->SetEquipmentGroup(Overhead);
    Line->SetDispathersManagement(Owner);
    // Two energy objects on one line make this a list with more than one entry, one filled and one
    // sparse.
    Line->AddEnergyObject(Object);
    Line->AddEnergyObject(Unnamed);
    Line->AddDispathersAuthority(Branch);

    Complex = Named<TOVLSecondEquipmentType>(Book<TOVLSecondEquipmentTypeClassifier>()->Add(), u"КА"_s);
    Complex->SetStartDate(TDateTime::EncodeDateTime(2010, 5, 1, 0, 0));

    Device =
        Named<TOVLSecondEquipmentPanel>(Book<TOVLSecondEquipmentPanels>()->Add(), u"ШЭ-1"_s, u"Шкаф 1"_s);
    Device->SetGUID(Guid(4));
    Device->SetStartDate(TDateTime::EncodeDate(2012, 7, 15));
    Device->SetPanelName(PanelName);
    Device->SetEnergyObject(Object);
    Device->SetTechnologyManagement(Branch);
    Device->SetKitValue(u"1"_s);
    Device->SetTechnologicalAccounting(Accounting);
    Device->AddTechnologicalAuthority(Owner);
    Device->AddSecondEquipmentType(Complex);
    Idle = static_cast<TOVLIdlePeriod*>(Book<TOVLIdlePeriods>()->Add());
    // The period crosses midnight: it runs from 9:30 on 10 January to 2:00 on the next day, 16.5
    // hours in all.
    Idle->SetStartDate(TDateTime::EncodeDateTime(2020, 1, 10, 9, 30));
    Idle->SetStopDate(TDateTime::EncodeDateTime(2020, 1, 11, 2, 0));
    Idle->SetID(++FNextID);
    Device->AddIdlePeriod(Idle);

    Function = Named<TOVLSecondEquipment>(Book<TOVLSecondEquipments>()->Add(), u"ДЗ-1"_s, u"Дистанционная"_s);
    Function->SetGUID(Guid(5));
    Function->SetIsPairEquipment(true);
    Function->SetSecondEquipmentPanel(Device);
    Function->SetSecondEquipmentName(StandardName);
    Function->SetTransmissionMedium(Medium);
    Function->SetFrequencyValue(u"50"_s);
    Function->SetStartDate(TDateTime::EncodeDate(2012, 7, 15));
    Function->AddPrimaryEquipment(Line);

    Card = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
    Card->SetID(57);
    Card->SetGUID(Guid(6));
    Card->SetExternalNumber(u"A-12"_s);
    Card->SetTimestamp(TDateTime::EncodeDateTime(2024, 3, 1, 10, 0));
    Card->SetPrimaryEquipment(Line);
    // Angle brackets, an ampersand, quotes, a line break and Cyrillic letters share one text, so
    // lost or doubled escaping shows up in a comparison.
    Card->SetDescription(u"Отключение <Л-1> & \"АПВ\"\r\nвторая строка"_s);
    Card->SetNeedCorrect(false);
    Circuit = static_cast<TOVLShortCircuit*>(Book<TOVLShortCircuits>()->Add());
    Circuit->SetID(9);
    Circuit->SetEventCard(Card);
    Circuit->SetShortCircuitForm(Form);
    Circuit->SetShortCircuitPlace(Place);
    // The link is set in both directions by hand: the circuit names its card, and the card lists
    // the circuit. The other sub-cards below are added to their lists in the same way.
    Card->GetShortCircuits().Add(Circuit);
    FunctionCard = static_cast<TOVLFunctionCard*>(Book<TOVLFunctionCards>()->Add());
    FunctionCard->SetGUID(Guid(7));
    FunctionCard->SetEventCard(Card);
    FunctionCard->SetNumber(1);
    FunctionCard->SetSecondEquipment(Function);
    FunctionCard->SetComment(u"Сработала"_s);
    FunctionCard->SetControlActionCapacity(12.5);
    FunctionCard->SetShortCircuit(Circuit);
    FunctionCard->SetEstimation(Right);
    FunctionCard->AddTechnicalReason(Reason);
    // The three lines differ in what they leave null: the first has every part, the second lacks
    // the culpability, and the third has nothing else.
    AddLine(FunctionCard, Cause, Category, Branch);
    AddLine(FunctionCard, nullptr, Category, Owner);  // left out: no culpability
    AddLine(FunctionCard, Cause, nullptr, nullptr);
    Card->GetFunctionCards().Add(FunctionCard);
    // This card takes its event card and device in the constructor, so it is built first and then
    // handed to the book, which receives ownership; the returned pointer is only borrowed.
    DeviceCard = static_cast<TOVLSecondEquipmentCard*>(Book<TOVLSecondEquipmentCardClassifier>()->AddItem(
        std::make_unique<TOVLSecondEquipmentCard>(Card, Device, false)));
    DeviceCard->SetEstimation(Right);
    Card->GetSecondEquipmentCards().Add(DeviceCard);
    ComplexCard =
        static_cast<TOVLSecondEquipmentTypeCard*>(Book<TOVLSecondEquipmentTypeCardClassifier>()->AddItem(
            std::make_unique<TOVLSecondEquipmentTypeCard>(Card, Complex)));
    // Contrasts with the device card above, which carries an estimation: this one has none and is
    // flagged instead.
    ComplexCard->SetNotEstimate(true);
    Card->GetSecondEquipmentTypeCards().Add(ComplexCard);

    // SetID is deliberately absent here; giving this card an ID would remove the case of a card
    // without one. It also has no sub-cards and no equipment.
    NewCard = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
    NewCard->SetGUID(Guid(8));
    NewCard->SetExternalNumber(u"A-13"_s);
    NewCard->SetTimestamp(TDateTime::EncodeDateTime(2024, 3, 2, 2, 0));  // midnight in Moscow
  }

  // A named item with an ID of its own: item lists tell entries apart by book and ID.
  template <class T>
  T* Named(TBaseClassifierItem* AnItem, const QString& AShortName, const QString& AName = {}) {
    // The cast is unchecked: T must be the type that the book really creates. A wrong T derived
    // from the same base compiles and then gives undefined behaviour.
    auto* item = static_cast<T*>(AnItem);
    item->SetShortName(AShortName);
    item->SetName(AName);
    // The counter is raised before use, so the first item, Group, gets 101 and the next one 102.
    item->SetID(++FNextID);
    return item;
  }

  // Null is accepted for any of the three links and stored as given. The card takes ownership of
  // the finished line.
  static void AddLine(TOVLBaseEstimatedCard* ACard, TOVLStaffCulpability* ACause,
                      TOVLStaffCategory* ACategory, TOVLOrganization* AnOrganization) {
    auto line = std::make_unique<TOVLFunctionCardStaffCulpability>();
    line->SetStaffCulpability(ACause);
    line->SetStaffCategory(ACategory);
    line->SetOrganization(AnOrganization);
    ACard->AdoptStaffCulpability(std::move(line));
  }

  // The function card keeps only its staff-culpability lines that name a culpability: the others do not
  // travel in a file.
  void DropLinesWithoutCulpability() {
    // Owns the clones until the method returns, while the list below holds bare pointers to them.
    // Those pointers stay valid when the vector grows, since only the owners move, but they must
    // not be used after the return.
    std::vector<std::unique_ptr<TBaseClassifierItem>> kept;
    QList<TBaseClassifierItem*> lines;
    // Lines are cloned before the replacement, so the new set does not depend on the card's old
    // lines staying alive. After SetUp, three lines become two: the one without a culpability is
    // skipped and the order of the rest is kept.
    for (TOVLBaseStaffCulpability* line : FunctionCard->GetStaffCulpabilities())
      if (line->GetStaffCulpability()) lines.append(kept.emplace_back(line->Clone()).get());
    FunctionCard->ReplaceStaffCulpabilities(lines);
  }

  // Every object of the installation in book order, the technological accounting too (it has no writer).
  QList<const TObject*> Installation() const {
    // The short circuit and the function, device and complex cards are not entries of their own;
    // they are reached through the lists of Card. An item added to SetUp must be added here too,
    // or users of the list will miss it.
    return {Group,      StandardName, Kv04,    Lines,   Overhead,  OwnerType, Owner, Branch,
            Substation, System,       Grid,    Cabinet, PanelName, Right,     Cause, Reason,
            Place,      Form,         Idle,    Medium,  Function,  Category,  Card,  NewCard,
            Accounting, Object,       Unnamed, Line,    Device,    Complex};
  }

  // The last ID given out, shared by all books, so generated IDs are unique across the whole
  // installation and not just within one book.
  int FNextID = 100;
  // These pointers are null until SetUp fills them, and the fixture never deletes what they point
  // to.
  TOVLRegistrationGroup* Group = nullptr;
  TOVLSecondEquipmentName* StandardName = nullptr;
  TOVLVoltageClassifierItem* Kv04 = nullptr;
  TOVLEquipmentGroup* Lines = nullptr;
  TOVLEquipmentGroup* Overhead = nullptr;
  TOVLOrganizationType* OwnerType = nullptr;
  TOVLOrganization* Owner = nullptr;
  TOVLOrganization* Branch = nullptr;
  TOVLEnergyObjectType* Substation = nullptr;
  TOVLTESNEnterprise* System = nullptr;
  TOVLTESNEnterprise* Grid = nullptr;
  TOVLExecution* Cabinet = nullptr;
  TOVLPanelName* PanelName = nullptr;
  TOVLEstimation* Right = nullptr;
  TOVLStaffCulpability* Cause = nullptr;
  TOVLTechnicalReason* Reason = nullptr;
  TOVLShortCircuitPlace* Place = nullptr;
  TOVLShortCircuitForm* Form = nullptr;
  TOVLTransmissionMedium* Medium = nullptr;
  TOVLStaffCategory* Category = nullptr;
  TOVLTechnologicalAccounting* Accounting = nullptr;
  TOVLEnergyObject* Object = nullptr;
  TOVLEnergyObject* Unnamed = nullptr;
  TOVLPrimaryEquipment* Line = nullptr;
  TOVLSecondEquipmentType* Complex = nullptr;
  TOVLSecondEquipmentPanel* Device = nullptr;
  TOVLIdlePeriod* Idle = nullptr;
  TOVLSecondEquipment* Function = nullptr;
  TOVLEventCard* Card = nullptr;
  TOVLShortCircuit* Circuit = nullptr;
  TOVLFunctionCard* FunctionCard = nullptr;
  TOVLSecondEquipmentCard* DeviceCard = nullptr;
  TOVLSecondEquipmentTypeCard* ComplexCard = nullptr;
  TOVLEventCard* NewCard = nullptr;
};
