#pragma once

// Device cards that follow the function cards of an event card: one device card per device and
// repeated-action flag that has function cards, none without them.
//
//   using TUtilities = TOVLSecondEquipmentCardUtilities<TOVLFunctionCard>;
//   TUtilities::AddSecondEquipmentCardsByFunctionCards(card->GetSecondEquipmentCards(),
//   card->GetFunctionCards(), card);
//   TUtilities::RemoveSecondEquipmentCardByFunctionCard(card->GetSecondEquipmentCards(),
//   card->GetFunctionCards(), card);
//
// The model works on the cards of the books: new device cards go into the registered device card book
// (ID 0, nothing saved), removed ones leave it and are freed. The card editor works on its own copies:
// without the book flag the new cards are handed to the item list, which must then own its entries.

#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/FileLoggerU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLSecondEquipmentCardUtilitiesU.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace ovl_detail {
// "В карточке события № %d найдена карточка устройства \"%s\" для которой нет соответствующей карточки
// функции."
void LogUnusedSecondEquipmentCard(const TOVLEventCard& AnEventCard, const TOVLSecondEquipmentCard& ACard);
TBaseClassifier* SecondEquipmentCardBook();
}  // namespace ovl_detail

template <class T>
bool TOVLSecondEquipmentCardUtilities<T>::IsCardsLinked(const TOVLSecondEquipmentCard* ASecondEquipmentCard,
                                                        const T* AFunctionCard) {
  if (!ASecondEquipmentCard || !AFunctionCard) return false;
  const TOVLSecondEquipment* function = AFunctionCard->GetSecondEquipment();
  const TOVLSecondEquipmentPanel* device = function ? function->GetSecondEquipmentPanel() : nullptr;
  const TOVLSecondEquipmentPanel* cardDevice = ASecondEquipmentCard->GetSecondEquipment();
  if (!device || !cardDevice) return false;
  // The same object is the usual case and spares the deep comparison of two devices.
  return (device == cardDevice || device->IsEqual(cardDevice)) &&
         AFunctionCard->GetRepeatedAction() == ASecondEquipmentCard->GetRepeatedAction();
}

template <class T>
template <class TFunctionCards>
bool TOVLSecondEquipmentCardUtilities<T>::AddSecondEquipmentCards(
    TOVLBaseItemList<TOVLSecondEquipmentCard>& ASecondEquipmentCards, const TFunctionCards& AFunctionCards,
    bool AnAddToClassifier, TOVLEventCard* AnEventCard) {
  TBaseClassifier* book = AnAddToClassifier ? ovl_detail::SecondEquipmentCardBook() : nullptr;
  if (AnAddToClassifier && !book) throw std::logic_error("AddSecondEquipmentCards: no device card book");
  if (!AnAddToClassifier && !ASecondEquipmentCards.OwnsObjects())
    throw std::logic_error("AddSecondEquipmentCards: new cards need an owning list");
  bool result = false;
  for (const T* functionCard : AFunctionCards) {
    if (!functionCard || !functionCard->GetSecondEquipment()) continue;
    const bool linked = ASecondEquipmentCards.Any(
        [functionCard](TOVLSecondEquipmentCard* ACard) { return IsCardsLinked(ACard, functionCard); });
    if (linked) continue;
    auto card = std::make_unique<TOVLSecondEquipmentCard>(
        AnEventCard, functionCard->GetSecondEquipment()->GetSecondEquipmentPanel(),
        functionCard->GetRepeatedAction());
    if (book) {
      auto* added = static_cast<TOVLSecondEquipmentCard*>(book->AddItem(std::move(card)));
      if (ASecondEquipmentCards.ContainsItem(added)) {
        book->DeleteItem(added);
        continue;
      }
      ASecondEquipmentCards.AddItem(added);
    } else {
      if (ASecondEquipmentCards.ContainsItem(card.get())) continue;
      ASecondEquipmentCards.AddItem(card.release());
    }
    result = true;
  }
  return result;
}

template <class T>
template <class TFunctionCards>
void TOVLSecondEquipmentCardUtilities<T>::RemoveUnusedSecondEquipmentCards(
    TOVLBaseItemList<TOVLSecondEquipmentCard>& ASecondEquipmentCards, const TFunctionCards& AFunctionCards,
    TOVLEventCard* AnEventCard) {
  for (int i = ASecondEquipmentCards.GetCount() - 1; i >= 0; --i) {
    TOVLSecondEquipmentCard* card = ASecondEquipmentCards.GetItem(i);
    if (!card) continue;
    bool used = false;
    for (const T* functionCard : AFunctionCards)
      if (IsCardsLinked(card, functionCard)) {
        used = true;
        break;
      }
    if (used) continue;
    if (AnEventCard) {
      AnEventCard->GetSecondEquipmentCards().Remove(card);
      ovl_detail::LogUnusedSecondEquipmentCard(*AnEventCard, *card);
    }
    // A card of the book leaves it and is freed; an owning list frees its own copy itself.
    std::unique_ptr<TBaseClassifierItem> fromBook =
        card->GetClassifier() ? card->GetClassifier()->ExtractItem(card) : nullptr;
    if (fromBook && ASecondEquipmentCards.OwnsObjects()) (void)fromBook.release();
    ASecondEquipmentCards.Delete(i);
  }
}

template <class T>
template <class TFunctionCards>
void TOVLSecondEquipmentCardUtilities<T>::AddSecondEquipmentCardsByFunctionCards(
    TOVLCardList<TOVLSecondEquipmentCard>& ASecondEquipmentCards, const TFunctionCards& AFunctionCards,
    TOVLEventCard* AnEventCard) {
  if (std::begin(AFunctionCards) == std::end(AFunctionCards)) return;
  // A card as read nearly always has the device card of every function card: that is settled on the
  // plain list, without building the hashed copy (a missing book is still reported below).
  const bool allLinked =
      std::all_of(std::begin(AFunctionCards), std::end(AFunctionCards), [&](const T* AFunctionCard) {
        return !AFunctionCard || !AFunctionCard->GetSecondEquipment() ||
               std::any_of(ASecondEquipmentCards.begin(), ASecondEquipmentCards.end(),
                           [AFunctionCard](const TOVLSecondEquipmentCard* ACard) {
                             return IsCardsLinked(ACard, AFunctionCard);
                           });
      });
  if (allLinked && ovl_detail::SecondEquipmentCardBook()) return;
  auto items = TOVLBaseItemList<TOVLSecondEquipmentCard>::FromRange(ASecondEquipmentCards);
  if (!AddSecondEquipmentCards(items, AFunctionCards, true, AnEventCard)) return;
  ASecondEquipmentCards.Clear();
  for (TOVLSecondEquipmentCard* card : items) ASecondEquipmentCards.Add(card);
}

template <class T>
template <class TFunctionCards>
void TOVLSecondEquipmentCardUtilities<T>::RemoveSecondEquipmentCardByFunctionCard(
    TOVLCardList<TOVLSecondEquipmentCard>& ASecondEquipmentCards, const TFunctionCards& AFunctionCards,
    TOVLEventCard* AnEventCard) {
  if (ASecondEquipmentCards.IsEmpty()) return;
  const bool ownList = AnEventCard && &AnEventCard->GetSecondEquipmentCards() == &ASecondEquipmentCards;
  // The event card's own list with every device card in use is left as it is, without building the
  // hashed copy; any other list is brought in step below.
  const auto used = [&AFunctionCards](const TOVLSecondEquipmentCard* ACard) {
    return std::any_of(std::begin(AFunctionCards), std::end(AFunctionCards),
                       [ACard](const T* AFunctionCard) { return IsCardsLinked(ACard, AFunctionCard); });
  };
  if (ownList && std::all_of(ASecondEquipmentCards.begin(), ASecondEquipmentCards.end(), used)) return;
  auto items = TOVLBaseItemList<TOVLSecondEquipmentCard>::FromRange(ASecondEquipmentCards);
  RemoveUnusedSecondEquipmentCards(items, AFunctionCards, AnEventCard);
  // Without an event card to follow, the given list is brought in step here.
  if (!ownList) {
    const QList<TOVLSecondEquipmentCard*> kept = ASecondEquipmentCards.Items();
    ASecondEquipmentCards.Clear();
    for (TOVLSecondEquipmentCard* card : kept)
      if (items.IndexOf(card) >= 0) ASecondEquipmentCards.Add(card);
  }
}

template <class T>
template <class TFunctionCards>
void TOVLSecondEquipmentCardUtilities<T>::ModifySecondEquipmentCardsByFunctionCards(
    TOVLBaseItemList<TOVLSecondEquipmentCard>& ASecondEquipmentCards, const TFunctionCards& AFunctionCards,
    TOVLEventCard* AnEventCard, bool AUpdateCardsEstimation) {
  if (!ASecondEquipmentCards.IsEmpty())
    RemoveUnusedSecondEquipmentCards(ASecondEquipmentCards, AFunctionCards, nullptr);
  if (std::begin(AFunctionCards) != std::end(AFunctionCards) &&
      AddSecondEquipmentCards(ASecondEquipmentCards, AFunctionCards, false, AnEventCard))
    AUpdateCardsEstimation = true;
  if (AUpdateCardsEstimation) UpdateSecondEquipmenCardEstimation(ASecondEquipmentCards, AFunctionCards);
}
