#pragma once

// The filtered view of the event card book that the events page shows: one row per shown card, naming
// the card by its position in the book and the positions of its visible function, device and complex
// cards in the card's own lists.
//
//   OVLEventCardDataProvider()->ApplyFilter(
//       [&](const TOVLEventCard* ACard) { return filter.DoFilterEventCard(ACard); }, &extendedFilter);
//   for (int row = 0; row < provider->GetRecordCount(); ++row) show(provider->GetEventCard(row));
//
// Rows refer to positions, so the view holds only while the book keeps its cards and their sub-card
// lists: a card added to or removed from the book, or a detailing (every read of the book), makes it
// stale. The provider observes the book: the view of all cards follows it row by row, a filtered view is
// dropped (no rows) and the change handler is told, so that the page applies its filters again. Its own
// observers (the events grid) are told every change of the rows; applying filters is a reset. A row never
// answers with a card other than the one it was built for. Window thread only.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLGapIndexU.h"
#include "Common/CommonClassesU.h"

#include <QList>

#include <functional>
#include <vector>

class TOVLEventCard;
class TOVLEventCards;
class TOVLFunctionCard;
class TOVLSecondEquipmentCard;
class TOVLSecondEquipmentTypeCard;
class TOVLEventCardExtendedFilterData;

// One row: the card's position in the book and the visible positions of its sub-cards, ascending.
// In the view of all cards the row's position is the card's, and RealCardIndex is renumbered only
// when the rows are compacted.
struct TEventCardData {
  int RealCardIndex = -1;
  QList<int> FuncCards;
  QList<int> SECards;
  QList<int> SETypeCards;
  const TOVLEventCard* Card = nullptr;  // the card the row was built for
};

using TFilterEventCardProc = std::function<bool(const TOVLEventCard*)>;
using TFilterFuncCardProc = std::function<bool(const TOVLFunctionCard*)>;
using TSecondEquipmentCardProc = std::function<bool(const TOVLSecondEquipmentCard*)>;
using TSecondEquipmentTypeCardProc = std::function<bool(const TOVLSecondEquipmentTypeCard*)>;

class TOVLEventCardDataProvider final : public TBaseSingleton, private IOVLItemsObserver {
  OVL_SINGLETON(TOVLEventCardDataProvider)
 public:
  // Told of the rows' changes: card rows at the top level, the visible function cards of a card's row
  // under that card.
  void AddObserver(IOVLItemsObserver* AnObserver) { FObservers.Add(AnObserver); }
  void RemoveObserver(IOVLItemsObserver* AnObserver) { FObservers.Remove(AnObserver); }

  int GetRecordCount() const;
  // The card of the row; null for a row out of range, and for a row of a stale view.
  TOVLEventCard* GetEventCard(int AnEventCardIndex) const;
  // The first card of the book with that ID, shown or not; null when none.
  TOVLEventCard* GetEventCardById(int AId) const;
  int GetFunctionCardsCount(int AnEventCardIndex) const;
  TOVLFunctionCard* GetFunctionCard(int AnEventCardIndex, int AFunctionCardIndex) const;
  int GetSecondEquipmentCardsCount(int AnEventCardIndex) const;
  TOVLSecondEquipmentCard* GetSecondEquipmentCard(int AnEventCardIndex, int AnIndex) const;
  int GetSecondEquipmentTypeCardsCount(int AnEventCardIndex) const;
  TOVLSecondEquipmentTypeCard* GetSecondEquipmentTypeCard(int AnEventCardIndex, int AnIndex) const;
  // Every sub-card of the row's card becomes visible.
  void UpdateEventCardData(int AnEventCardIndex);

  // One row per card of the book, in book order, every sub-card visible.
  void ApplyNoFilter();
  // The cards AFilterEventCardProc passes, in book order. With the extended filter enabled its test
  // decides too and names the visible function cards; otherwise all function cards are visible and no
  // device or complex card until the predicates below are applied.
  void ApplyFilter(const TFilterEventCardProc& AFilterEventCardProc,
                   const TOVLEventCardExtendedFilterData* AFilterData);
  void ApplyFuncCardFilter(const TFilterFuncCardProc& AFilterFuncCardProc);
  void ApplySecondEquipmentCardFilter(const TSecondEquipmentCardProc& ASecondEquipmentCardProc);
  void ApplySecondEquipmentTypeCardFilter(const TSecondEquipmentTypeCardProc& ASecondEquipmentTypeCardProc);
  // Drops the rows whose visible sub-cards cannot satisfy the extended filter.
  void RemoveEventsWithoutFuncCards(const TOVLEventCardExtendedFilterData* AFilterEx);
  // The row of the last card of the book equal in content (IsEqual) to AEventCard; -1 when not shown.
  int GetIndexByEventCard(const TOVLEventCard* AEventCard) const;

  // Whether the rows still describe the book (see the unit comment); a stale view answers as empty.
  bool IsActual() const;
  // Called when a stale filtered view was dropped.
  void SetOnChanged(std::function<void()> AHandler) { FOnChanged = std::move(AHandler); }

 protected:
  TOVLEventCardDataProvider() = default;
  void DoStartup() override;

 private:
  // The event card book's changes.
  void ItemsAboutToBeInserted(TBaseClassifierItem* AParent, int AFirst, int ALast) override;
  void ItemsInserted() override;
  void ItemsAboutToBeRemoved(TBaseClassifierItem* AParent, int AFirst, int ALast) override;
  void ItemsRemoved() override;
  void ItemsAboutToBeMoved(TBaseClassifierItem*, int, int, TBaseClassifierItem*, int) override {}
  void ItemsMoved() override { BookChangedWholesale(); }
  void ItemsAboutToBeReset() override {}
  void ItemsReset() override { BookChangedWholesale(); }
  void ObservedDestroyed() override;
  // The view of all cards is rebuilt, a filtered one with rows dropped; told as a reset.
  void BookChangedWholesale();
  // Drops the filtered view's rows (told as a reset) and calls the change handler when it had rows.
  void DropFilteredRows();
  void RebuildAll();
  void TellReset(const std::function<void()>& AChange);

  TOVLEventCards* EventCards() const;
  int RowCount() const { return static_cast<int>(FFilterEventCard.size()) - FRowGaps.Holes(); }
  void ClearRows() const;
  // Closes the gaps removals left, so that the rows can be walked in order.
  void CompactRows() const;
  // The row when the view is actual and the index in range, else null.
  const TEventCardData* Row(int AnEventCardIndex) const;
  void Stamp();
  // Brings a stale view up to date (rebuild of the all-cards view, or dropping the filtered one).
  void Revalidate() const;

  // The rows; a removed card's row leaves a gap (Card null), so that a removal costs the same in a view
  // of any size.
  mutable std::vector<TEventCardData> FFilterEventCard;
  mutable TOVLGapIndex FRowGaps;
  mutable const TOVLEventCards* FBook = nullptr;
  mutable quint64 FBookVersion = 0;
  mutable quint64 FDetailCount = 0;
  mutable bool FShowsAll = false;
  std::function<void()> FOnChanged;
  TOVLItemsObservers FObservers;
  mutable TOVLObservedBook FObserved{this};
  // Rows AFirst..ALast of the view of all cards announced as leaving or coming; -1 when none.
  int FPendingFirst = -1;
  int FPendingLast = -1;
};

TOVLEventCardDataProvider* OVLEventCardDataProvider();
