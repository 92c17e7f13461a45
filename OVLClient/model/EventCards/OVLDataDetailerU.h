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
#include <numeric>
#include <span>
#include <vector>

class TCardHelper final {
 public:
  TCardHelper() = delete;

  // Event card -> its position in the event card book. Keyed by the event card object rather than its
  // ID, so that unsaved event cards (ID 0) do not share their sub-cards.
  using TEventCardIndex = QHash<const TOVLEventCard*, int>;
  static TEventCardIndex GetEventCardIndex(const TBaseClassifier& AnEventCards);

  // The cards of kind TCard of one book grouped by event card, each group in book order.
  template <class TCard>
  class TGroups final {
   public:
    // The cards of the event card at that position of the index (none without a book).
    std::span<TCard* const> Of(int AnEventCard) const {
      if (FStarts.empty()) return {};
      const int start = FStarts[AnEventCard];
      return std::span<TCard* const>(FCards).subspan(start, FStarts[AnEventCard + 1] - start);
    }

   private:
    friend class TCardHelper;
    std::vector<TCard*> FCards;
    std::vector<int> FStarts;  // the group at position i is FCards[FStarts[i], FStarts[i + 1])
  };

  // The cards of event cards outside AnIndex are left out. The groups share one array filled by a
  // counting pass and a placing pass: a hash of lists costs an allocation per event card.
  template <class TCard>
  static TGroups<TCard> GetEventCardGroups(const TEventCardIndex& AnIndex, const TBaseClassifier* ABook) {
    TGroups<TCard> result;
    if (!ABook || AnIndex.isEmpty()) return result;
    std::vector<int> positions(ABook->Items().size(), -1);  // of each item's event card, -1 for none
    result.FStarts.assign(static_cast<std::size_t>(AnIndex.size()) + 1, 0);
    // The rows of one event card mostly come together: the look-up of the previous card is reused.
    const TOVLEventCard* previous = nullptr;
    int previousPosition = -1;
    std::size_t i = 0;
    for (const auto& item : ABook->Items()) {
      auto* card = ObjectCast<TCard>(item.get());
      const TOVLEventCard* eventCard = card ? card->GetEventCard() : nullptr;
      if (eventCard && eventCard != previous) {
        previous = eventCard;
        previousPosition = AnIndex.value(eventCard, -1);
      }
      const int position = eventCard ? previousPosition : -1;
      positions[i++] = position;
      if (position >= 0) ++result.FStarts[position + 1];
    }
    std::partial_sum(result.FStarts.begin(), result.FStarts.end(), result.FStarts.begin());
    result.FCards.resize(result.FStarts.back());
    std::vector<int> next(result.FStarts.begin(), result.FStarts.end() - 1);
    i = 0;
    for (const auto& item : ABook->Items())
      if (const int position = positions[i++]; position >= 0)  // a TCard, as the first pass found
        result.FCards[next[position]++] = static_cast<TCard*>(item.get());
    return result;
  }
  // Replaces the cards of ACards with those of the group (distinct cards of one book).
  template <class TCard>
  static void Fill(TOVLCardList<TCard>& ACards, std::span<TCard* const> AGroup) {
    ACards.AssignDistinct(AGroup);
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
