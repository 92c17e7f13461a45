/*
 * Finds the item behind an estimated card by following pointers one link at a time. TryGetFunction
 * and TryGetSecondEquipment branch on the class of the card; the other lookups build on these two,
 * the standard function and registration group through the function, the energy object, its type,
 * the panel name and the execution through the device. Each TryGet nulls its out parameter first
 * and fills it through Answer, and all but TryGetPanelName have a Get twin that goes through Found
 * and returns just the pointer. Nothing is stored between calls.
 */
#include "EventCards/OVLEventCardHelpersU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"

namespace {

// Last link of a chain. The pointer is stored even when it is null, so flag and out parameter
// agree: true exactly when AResult is not null.
template <class T>
bool Answer(T* AValue, T*& AResult) {
  AResult = AValue;
  return AValue != nullptr;
}

// The item a TryGet finds, null when the chain breaks.
template <class T>
T* Found(bool (*ATryGet)(const TOVLBaseEstimatedCard*, T*&), const TOVLBaseEstimatedCard* ACard) {
  // The flag can be ignored because each TryGet leaves null in the out parameter when it answers
  // false.
  T* result = nullptr;
  ATryGet(ACard, result);
  return result;
}

}  // namespace

// A function card names its function itself. A device or complex card does not, so the first
// matching function card of the same event card stands for it; with several functions on one
// device the answer depends on the order of that list.
bool TOVLEstimatedCardHelpers::TryGetFunction(const TOVLBaseEstimatedCard* ACard,
                                              TOVLSecondEquipment*& AFunction) {
  // Cleared before the early returns, so that a caller who reuses a variable does not read the
  // item of the previous card.
  AFunction = nullptr;
  if (const auto* card = ObjectCast<TOVLFunctionCard>(ACard))
    return Answer(card->GetSecondEquipment(), AFunction);
  // Needed by the two branches below, which look for sibling cards; a card outside an event card
  // gives false there.
  const TOVLEventCard* eventCard = ACard ? ACard->GetEventCard() : nullptr;
  if (const auto* card = ObjectCast<TOVLSecondEquipmentCard>(ACard)) {
    if (!card->GetSecondEquipment() || !eventCard) return false;
    const QList<TOVLFunctionCard*> cards = eventCard->GetFunctionCards(card->GetSecondEquipment()->GetID());
    // One card is asked: if the first has no function the answer is false, even when a later one
    // has.
    return !cards.isEmpty() && Answer(cards.first()->GetSecondEquipment(), AFunction);
  }
  if (const auto* card = ObjectCast<TOVLSecondEquipmentTypeCard>(ACard)) {
    if (!card->GetSecondEquipmentType() || !eventCard) return false;
    // Same search, keyed by the ID of the complex instead of the ID of the device.
    const QList<TOVLFunctionCard*> cards =
        eventCard->GetFunctionCardsBySEType(card->GetSecondEquipmentType()->GetID());
    return !cards.isEmpty() && Answer(cards.first()->GetSecondEquipment(), AFunction);
  }
  return false;
}

TOVLSecondEquipment* TOVLEstimatedCardHelpers::GetFunction(const TOVLBaseEstimatedCard* ACard) {
  return Found(&TryGetFunction, ACard);
}

// A function card reaches its device through its function, a device card holds it directly, and a
// complex card takes it from the first device card of its complex in the same event card.
bool TOVLEstimatedCardHelpers::TryGetSecondEquipment(const TOVLBaseEstimatedCard* ACard,
                                                     TOVLSecondEquipmentPanel*& ASecondEquipment) {
  ASecondEquipment = nullptr;
  if (const auto* card = ObjectCast<TOVLFunctionCard>(ACard))
    return card->GetSecondEquipment() &&
           Answer(card->GetSecondEquipment()->GetSecondEquipmentPanel(), ASecondEquipment);
  if (const auto* card = ObjectCast<TOVLSecondEquipmentCard>(ACard))
    return Answer(card->GetSecondEquipment(), ASecondEquipment);
  if (const auto* card = ObjectCast<TOVLSecondEquipmentTypeCard>(ACard)) {
    const TOVLEventCard* eventCard = card->GetEventCard();
    if (!card->GetSecondEquipmentType() || !eventCard) return false;
    const QList<TOVLSecondEquipmentCard*> cards =
        eventCard->GetSecondEquipmentCards(card->GetSecondEquipmentType()->GetID());
    // No fallback to the second card here either, so a first card without a device ends the
    // search.
    return !cards.isEmpty() && Answer(cards.first()->GetSecondEquipment(), ASecondEquipment);
  }
  return false;
}

TOVLSecondEquipmentPanel* TOVLEstimatedCardHelpers::GetSecondEquipment(const TOVLBaseEstimatedCard* ACard) {
  return Found(&TryGetSecondEquipment, ACard);
}

bool TOVLEstimatedCardHelpers::TryGetFunctionName(const TOVLBaseEstimatedCard* ACard,
                                                  TOVLSecondEquipmentName*& AFunctionName) {
  AFunctionName = nullptr;
  TOVLSecondEquipment* function = nullptr;
  // The && stops at a failed first link, so the local is dereferenced when it is known to be
  // non-null. The chained lookups below use the same pattern.
  return TryGetFunction(ACard, function) && Answer(function->GetSecondEquipmentName(), AFunctionName);
}

TOVLSecondEquipmentName* TOVLEstimatedCardHelpers::GetFunctionName(const TOVLBaseEstimatedCard* ACard) {
  return Found(&TryGetFunctionName, ACard);
}

bool TOVLEstimatedCardHelpers::TryGetEnergyObject(const TOVLBaseEstimatedCard* ACard,
                                                  TOVLEnergyObject*& AnEnergyObject) {
  AnEnergyObject = nullptr;
  TOVLSecondEquipmentPanel* device = nullptr;
  return TryGetSecondEquipment(ACard, device) && Answer(device->GetEnergyObject(), AnEnergyObject);
}

TOVLEnergyObject* TOVLEstimatedCardHelpers::GetEnergyObject(const TOVLBaseEstimatedCard* ACard) {
  return Found(&TryGetEnergyObject, ACard);
}

bool TOVLEstimatedCardHelpers::TryGetPanelName(const TOVLBaseEstimatedCard* ACard,
                                               TOVLPanelName*& APanelName) {
  APanelName = nullptr;
  TOVLSecondEquipmentPanel* device = nullptr;
  return TryGetSecondEquipment(ACard, device) && Answer(device->GetPanelName(), APanelName);
}

bool TOVLEstimatedCardHelpers::TryGetExecution(const TOVLBaseEstimatedCard* ACard,
                                               TOVLExecution*& AnExecution) {
  AnExecution = nullptr;
  TOVLPanelName* panelName = nullptr;
  // For a function card the whole chain is function, device, panel name, execution; a null at one
  // of these four gives false.
  return TryGetPanelName(ACard, panelName) && Answer(panelName->GetExecution(), AnExecution);
}

TOVLExecution* TOVLEstimatedCardHelpers::GetExecution(const TOVLBaseEstimatedCard* ACard) {
  return Found(&TryGetExecution, ACard);
}

bool TOVLEstimatedCardHelpers::TryGetRegistrationGroup(const TOVLBaseEstimatedCard* ACard,
                                                       TOVLRegistrationGroup*& ARegistrationGroup) {
  ARegistrationGroup = nullptr;
  TOVLSecondEquipmentName* name = nullptr;
  return TryGetFunctionName(ACard, name) && Answer(name->GetRegistrationGroup(), ARegistrationGroup);
}

TOVLRegistrationGroup* TOVLEstimatedCardHelpers::GetRegistrationGroup(const TOVLBaseEstimatedCard* ACard) {
  return Found(&TryGetRegistrationGroup, ACard);
}

bool TOVLEstimatedCardHelpers::TryGetEnergyObjectType(const TOVLBaseEstimatedCard* ACard,
                                                      TOVLEnergyObjectType*& AnEnergyObjectType) {
  AnEnergyObjectType = nullptr;
  TOVLEnergyObject* object = nullptr;
  // The device is not asked directly here: the energy object lookup already covers a missing
  // device, leaving one more link to test.
  return TryGetEnergyObject(ACard, object) && Answer(object->GetEnergyObjectType(), AnEnergyObjectType);
}

TOVLEnergyObjectType* TOVLEstimatedCardHelpers::GetEnergyObjectType(const TOVLBaseEstimatedCard* ACard) {
  return Found(&TryGetEnergyObjectType, ACard);
}
