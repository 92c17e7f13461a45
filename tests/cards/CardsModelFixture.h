/*
 * Builds a small set of classifiers, devices and card books for tests to combine. SetUp registers
 * the staff categories and estimations with the classifiers controller, where the code under test
 * can look them up, while the remaining reasons, causes, forms, places and card books are members
 * of the fixture. The helpers create a card in its book and, when an event card is given, also
 * enter it in that card's own list, so the two agree. A derived fixture has to run this SetUp
 * before using the helpers, and its TearDown should end with this one.
 */
#pragma once

// The device fixture plus what cards refer to: the registered estimations by code, two technical reasons, a
// staff culpability, the registered staff categories (the default category "00" is looked up there), a short
// circuit form and place, two devices in two complexes with a function each, and local card books.

#include "devices/DevicesModelFixture.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLSECardStaffCulpabilitiesU.h"

#include <QHash>

class CardsModelFixture : public DevicesModelFixture {
 protected:
  void SetUp() override {
    DevicesModelFixture::SetUp();
    // Registration comes before Get, which fetches the registered instance that the helpers then
    // fill.
    TBaseClassifier::Register<TOVLStaffCategories>();
    Categories = ClassifiersController()->Get<TOVLStaffCategories>();
    DefaultCategory = NewCategory(u"00"_s);
    TBaseClassifier::Register<TOVLEstimations>();
    Estimations = ClassifiersController()->Get<TOVLEstimations>();
    // These are the codes the estimation book knows. A test that needs a code the book lacks has
    // to make its own estimation object.
    for (const QString& code : {u"П"_s, u"ПУ"_s, u"НО"_s, u"НЛ"_s, u"Д"_s, u"Н"_s})
      Estimation[code] = OVLNamedItem<TOVLEstimation>(Estimations->Add(), code, NextID());
    Reason = NewReason(u"Старение"_s);
    OtherReason = NewReason(u"Обрыв"_s);
    Cause = OVLNamedItem<TOVLStaffCulpability>(FCauses.AddRootItem(), u"Ошибка"_s, NextID());
    Form = OVLNamedItem<TOVLShortCircuitForm>(FForms.Add(), u"К1"_s, NextID());
    Place = OVLNamedItem<TOVLShortCircuitPlace>(FPlaces.Add(), u"ВЛ"_s, NextID());

    ComplexA = NewComplex(u"КА"_s);
    ComplexB = NewComplex(u"КБ"_s);
    DeviceA = NewDevice(u"ШЭ-1"_s);
    // DeviceA is in both complexes and DeviceB only in ComplexB. A card of ComplexA thus depends
    // on DeviceA alone, while a card of ComplexB can draw on both devices.
    DeviceA->AddSecondEquipmentType(ComplexA);
    DeviceA->AddSecondEquipmentType(ComplexB);
    DeviceB = NewDevice(u"ШЭ-2"_s);
    DeviceB->AddSecondEquipmentType(ComplexB);
    FunctionA = NewFunction(DeviceA);
    FunctionB = NewFunction(DeviceB);
  }

  void TearDown() override {
    // Unregistering runs in the reverse order of SetUp and before the base fixture's own teardown.
    TBaseClassifier::Unregister<TOVLEstimations>();
    TBaseClassifier::Unregister<TOVLStaffCategories>();
    DevicesModelFixture::TearDown();
  }

  TOVLStaffCategory* NewCategory(const QString& AShortName) {
    return OVLNamedItem<TOVLStaffCategory>(Categories->Add(), AShortName, NextID());
  }
  TOVLTechnicalReason* NewReason(const QString& AShortName) {
    return OVLNamedItem<TOVLTechnicalReason>(FReasons.AddRootItem(), AShortName, NextID());
  }

  TOVLEventCard* NewEventCard(int AID = 0) {
    auto* card = static_cast<TOVLEventCard*>(EventCards.Add());
    card->SetID(AID);
    return card;
  }
  // A null event card leaves the new card in the book only, and an empty code leaves it without an
  // estimation.
  TOVLFunctionCard* NewFunctionCard(TOVLEventCard* ACard, TOVLSecondEquipment* AFunction,
                                    bool ARepeated = false, const QString& AnEstimation = {}) {
    auto* card = static_cast<TOVLFunctionCard*>(FunctionCards.Add());
    card->SetEventCard(ACard);
    card->SetSecondEquipment(AFunction);
    card->SetRepeatedAction(ARepeated);
    // A code missing from the hash also ends as a null estimation, because value() returns the
    // default. A mistyped code therefore does not fail here.
    card->SetEstimation(AnEstimation.isEmpty() ? nullptr : Estimation.value(AnEstimation));
    if (ACard) ACard->GetFunctionCards().Add(card);
    return card;
  }
  TOVLSecondEquipmentCard* NewDeviceCard(TOVLEventCard* ACard, TOVLSecondEquipmentPanel* ADevice,
                                         bool ARepeated = false) {
    auto* card = static_cast<TOVLSecondEquipmentCard*>(
        DeviceCards.AddItem(std::make_unique<TOVLSecondEquipmentCard>(ACard, ADevice, ARepeated)));
    // The book has taken ownership through the unique_ptr, so the event card's list receives just
    // the pointer.
    if (ACard) ACard->GetSecondEquipmentCards().Add(card);
    return card;
  }
  TOVLSecondEquipmentTypeCard* NewComplexCard(TOVLEventCard* ACard, TOVLSecondEquipmentType* AComplex) {
    auto* card = static_cast<TOVLSecondEquipmentTypeCard*>(
        ComplexCards.AddItem(std::make_unique<TOVLSecondEquipmentTypeCard>(ACard, AComplex)));
    if (ACard) ACard->GetSecondEquipmentTypeCards().Add(card);
    return card;
  }
  // The circuit is entered twice, in the book and in the event card's list. Changing its event
  // card later with SetEventCard is a separate step from changing that list.
  TOVLShortCircuit* NewShortCircuit(TOVLEventCard* ACard) {
    auto* circuit = static_cast<TOVLShortCircuit*>(ShortCircuits.Add());
    circuit->SetEventCard(ACard);
    if (ACard) ACard->GetShortCircuits().Add(circuit);
    return circuit;
  }
  // A culpability entry kept by the card.
  TOVLBaseStaffCulpability* AddCulpability(TOVLBaseEstimatedCard* ACard, TOVLStaffCulpability* ACause,
                                           TOVLStaffCategory* ACategory, TOVLOrganization* AnOrganization) {
    // The same entry class serves for every kind of estimated card, so a device card also gets a
    // function card's entry.
    auto entry = std::make_unique<TOVLFunctionCardStaffCulpability>();
    entry->SetStaffCulpability(ACause);
    entry->SetStaffCategory(ACategory);
    entry->SetOrganization(AnOrganization);
    // The pointer is taken before the move, since the unique_ptr is null afterwards. The card owns
    // the entry, so the result is usable only as long as the card keeps it.
    TOVLBaseStaffCulpability* result = entry.get();
    ACard->AdoptStaffCulpability(std::move(entry));
    return result;
  }

  TOVLTechnicalReasons FReasons;
  TOVLStaffCulpabilitys FCauses;
  TOVLShortCircuitForms FForms;
  TOVLShortCircuitPlaces FPlaces;
  // Members are destroyed in reverse order of declaration: the sub-card books go first, then the
  // event cards, then the classifiers declared above. Keep new books below whatever their cards
  // refer to.
  TOVLEventCards EventCards;
  TOVLFunctionCards FunctionCards;
  TOVLSecondEquipmentCardClassifier DeviceCards;
  TOVLSecondEquipmentTypeCardClassifier ComplexCards;
  TOVLShortCircuits ShortCircuits;

  TOVLEstimations* Estimations = nullptr;
  TOVLStaffCategories* Categories = nullptr;
  TOVLStaffCategory* DefaultCategory = nullptr;
  // Indexing a non-const QHash with an unknown code inserts a null entry, whereas value() leaves
  // the hash alone.
  QHash<QString, TOVLEstimation*> Estimation;
  TOVLTechnicalReason* Reason = nullptr;
  TOVLTechnicalReason* OtherReason = nullptr;
  TOVLStaffCulpability* Cause = nullptr;
  TOVLShortCircuitForm* Form = nullptr;
  TOVLShortCircuitPlace* Place = nullptr;
  TOVLSecondEquipmentType* ComplexA = nullptr;
  TOVLSecondEquipmentType* ComplexB = nullptr;
  TOVLSecondEquipmentPanel* DeviceA = nullptr;
  TOVLSecondEquipmentPanel* DeviceB = nullptr;
  TOVLSecondEquipment* FunctionA = nullptr;
  TOVLSecondEquipment* FunctionB = nullptr;
};
