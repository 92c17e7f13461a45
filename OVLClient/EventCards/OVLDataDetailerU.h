#pragma once

// Card detailing after a read. The six card books are read as flat tables and a sub-card knows its event
// card only through its EventCard reference; the detailer fills every event card's five sub-card lists
// and completes what the function cards imply: a device card for every device and repeated-action flag
// that has function cards, no device card without function cards, and a complex card for every complex
// of those devices. Cards it creates exist in memory only (ID 0) until the card editor saves them; device
// cards it removes keep their database rows.
//
//   OVLRegisterDataDetailer();                    // once at start: the data service calls DoDataDetail
//   TOVLDataDetailer::DoDataDetail(eventCards);    // what the service does after reading the book
//
// A sub-card book read on its own (not as part of the event card book's read) may have freed sub-cards
// that event cards still list, so it is followed by a detailing of the event card book as well.
// Window thread only.

#include "Classifiers/BaseClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"

#include <QHash>
#include <QList>

#include <memory>

class TCardHelper final {
 public:
  TCardHelper() = delete;

  // Event card -> its cards of kind TCard in ABook, each list in book order. Keyed by the event card
  // object rather than its ID, so that unsaved event cards (ID 0) do not share their sub-cards.
  template <class TCard>
  static QHash<const TOVLEventCard*, QList<TCard*>> GetEventCardMap(const TBaseClassifier* ABook) {
    QHash<const TOVLEventCard*, QList<TCard*>> result;
    if (!ABook) return result;
    for (const auto& item : ABook->Items())
      if (auto* card = ObjectCast<TCard>(item.get()); card && card->GetEventCard())
        result[card->GetEventCard()].append(card);
    return result;
  }
  // Empties ACards, then adds the cards the map holds for AnEventCard.
  template <class TCard>
  static void Fill(const TOVLEventCard* AnEventCard, TOVLCardList<TCard>& ACards,
                   const QHash<const TOVLEventCard*, QList<TCard*>>& AnEventCardToCardMap) {
    ACards.Clear();
    const auto found = AnEventCardToCardMap.constFind(AnEventCard);
    if (found == AnEventCardToCardMap.cend()) return;
    for (TCard* card : found.value()) ACards.Add(card);
  }
  // Appends ACard to the list and hands it to the book (nothing is saved).
  template <class TCard>
  static TCard* Add(TBaseClassifier* AClassifier, TOVLCardList<TCard>& ACards, std::unique_ptr<TCard> ACard) {
    TCard* card = static_cast<TCard*>(AClassifier->AddItem(std::move(ACard)));
    ACards.Add(card);
    return card;
  }
  // Whether a complex card of the list refers to that very complex.
  static bool SecondEquipmentTypeExists(const TOVLCardList<TOVLSecondEquipmentTypeCard>& ACards,
                                        const TOVLSecondEquipmentType* ASecondEquipmentType);
};

class TOVLDataDetailer final {
 public:
  TOVLDataDetailer() = delete;

  // Objects need no detailing.
  static void DoDataDetail(TObject* AObject) { (void)AObject; }
  // The event card book (or a subclass) is detailed, and so is it after one of its sub-card books was
  // read; any other book is left alone.
  static void DoDataDetail(TBaseClassifier* AClassifier);
  // Fills every card's lists from the registered sub-card books, then completes each card (FillCards).
  static void DoDetailEventCards(TOVLEventCards* AnEventCards);
  // Completes one card whose lists are filled: the device and complex cards its function cards imply.
  static void FillCards(TOVLEventCard* AnEventCard);

  // Counts the detailings run so far: a view that remembers positions in the cards' sub-card lists must
  // not trust them after this changed.
  static quint64 GetDetailCount();
};

// Installs TOVLDataDetailer as the data service's handler of every book read.
void OVLRegisterDataDetailer();
