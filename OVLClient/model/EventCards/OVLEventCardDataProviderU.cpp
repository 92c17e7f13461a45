/*
 * Presents the event card book as numbered rows, each holding the positions of the function,
 * device and complex cards to show, so a list view can ask by row and sub-card index. The rows
 * come either from a rebuild over the whole book or from a filter pass, after which the sub-card
 * filters narrow the position lists and empty rows can be dropped. Book notifications arrive in
 * about-to and done pairs and are turned into row changes for the observers, or into a full reset.
 * Getters first compare a stamp of book, structure version and detail count, and renew or drop
 * stale rows before answering.
 */
#include "EventCards/OVLEventCardDataProviderU.h"

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "EventCards/OVLDataDetailerU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLEventCardFilterDataU.h"

#include <algorithm>
#include <array>

OVL_DEFINE_CLASS(TOVLEventCardDataProvider, TBaseSingleton)

TOVLEventCardDataProvider* OVLEventCardDataProvider() { return TOVLEventCardDataProvider::Instance(); }

namespace {

// Rows that show every position of a card share one list per count: a list per row and kind was an
// allocation each, hundreds of thousands at one listing of a large installation. A row that narrows its
// list gets a list of its own then.
QList<int> AllPositions(int ACount) {
  constexpr int KShared = 32;
  if (ACount <= 0) return {};
  // Positions are 0 to ACount - 1: a count of 3 gives 0, 1, 2.
  const auto build = [ACount] {
    QList<int> result;
    result.reserve(ACount);
    for (int i = 0; i < ACount; ++i) result.append(i);
    return result;
  };
  if (ACount > KShared) return build();
  // One slot per count from 0 to 32, hence the extra element. Counts of zero or less have already
  // returned, so an empty slot can only mean a list not built yet. The returned QList shares its
  // data with the slot until one of them is modified, and then detaches.
  thread_local std::array<QList<int>, KShared + 1> shared;
  QList<int>& list = shared[static_cast<size_t>(ACount)];
  if (list.isEmpty()) list = build();
  return list;
}

// Tests every card of the list, not only the positions a row shows at the moment, so the result
// replaces an earlier narrowing instead of refining it. AProc is called without a check for being
// set.
template <class TList, class TProc>
QList<int> PassingPositions(const TList& AList, const TProc& AProc) {
  QList<int> result;
  for (int i = 0; i < AList.GetCount(); ++i)
    if (AProc(AList[i])) result.append(i);
  return result;
}

// AnIndex counts visible cards, the result is looked up at the stored position: with positions 0,
// 2, 5, index 1 gives the card at 2. The second range check covers a card whose list has become
// shorter since the row was made; it then yields nullptr.
template <class TList>
typename TList::TItem* VisibleAt(const TList& AList, const QList<int>& APositions, int AnIndex) {
  if (AnIndex < 0 || AnIndex >= APositions.size()) return nullptr;
  const int position = APositions.at(AnIndex);
  return position >= 0 && position < AList.GetCount() ? AList[position] : nullptr;
}

}  // namespace

void TOVLEventCardDataProvider::DoStartup() {
  ClearRows();
  Stamp();
}

void TOVLEventCardDataProvider::TellReset(const std::function<void()>& AChange) {
  FObservers.Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsAboutToBeReset(); });
  AChange();
  FObservers.Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsReset(); });
}

// The gap bookkeeping describes slots of the row vector, so both are emptied together. Const
// because the getters renew the rows too.
void TOVLEventCardDataProvider::ClearRows() const {
  FFilterEventCard.clear();
  FRowGaps.Clear();
}

// Closes the gaps left by removals, so that slot and row number are the same again. Code that
// walks the vector directly calls this first, as a gap has no card to dereference.
void TOVLEventCardDataProvider::CompactRows() const {
  if (FRowGaps.Empty()) return;
  FFilterEventCard.erase(std::remove_if(FFilterEventCard.begin(), FFilterEventCard.end(),
                                        [](const TEventCardData& ARow) { return !ARow.Card; }),
                         FFilterEventCard.end());
  FRowGaps.Clear();
  // Only a view of all cards can be renumbered by slot; filtered rows keep the book positions they
  // were given. With cards 0 to 3 and card 1 removed, the rows still say 0, 2, 3 while the book
  // now counts 0, 1, 2, which the loop restores.
  if (!FShowsAll) return;
  for (size_t i = 0; i < FFilterEventCard.size(); ++i)
    FFilterEventCard[i].RealCardIndex = static_cast<int>(i);
}

void TOVLEventCardDataProvider::DropFilteredRows() {
  // Taken before the rows are cleared; afterwards the count would no longer tell whether there was
  // anything to lose.
  const bool hadRows = RowCount() > 0;
  TellReset([this] {
    ClearRows();
    Stamp();
  });
  if (hadRows && FOnChanged) FOnChanged();
}

// A view of all cards can be rebuilt from the book alone. A filtered one cannot, since the filter
// procedures are not kept, so its rows are dropped and FOnChanged is called. With no filtered rows
// only the stamp is renewed.
void TOVLEventCardDataProvider::BookChangedWholesale() {
  if (FShowsAll)
    TellReset([this] { RebuildAll(); });
  else if (RowCount() > 0)
    DropFilteredRows();
  else
    Stamp();
}

void TOVLEventCardDataProvider::ItemsAboutToBeInserted(TBaseClassifierItem* AParent, int AFirst, int ALast) {
  // A value of -1 tells ItemsInserted that this change was not accepted as a simple append and has
  // to be handled wholesale.
  FPendingFirst = -1;
  // A card added at the end of a view of all cards in step with the book is one more row.
  if (AParent || !FShowsAll || !IsActual() || AFirst != RowCount()) return;
  FPendingFirst = AFirst;
  FPendingLast = ALast;
  FObservers.Tell(
      [&](IOVLItemsObserver& AnObserver) { AnObserver.ItemsAboutToBeInserted(nullptr, AFirst, ALast); });
}

// Runs once the book already holds the new cards, so they can be read at their final positions.
// The stamp is renewed before the observers are told, otherwise their first read would find the
// rows outdated and rebuild them.
void TOVLEventCardDataProvider::ItemsInserted() {
  if (FPendingFirst < 0) {
    BookChangedWholesale();
    return;
  }
  for (int i = FPendingFirst; i <= FPendingLast; ++i) {
    const TOVLEventCard* card = FBook->GetItem(i);
    FFilterEventCard.push_back({i, AllPositions(card->GetFunctionCards().GetCount()),
                                AllPositions(card->GetSecondEquipmentCards().GetCount()),
                                AllPositions(card->GetSecondEquipmentTypeCards().GetCount()), card});
    FRowGaps.SlotAppended(FFilterEventCard.size());
  }
  FPendingFirst = -1;
  Stamp();
  FObservers.Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsInserted(); });
}

void TOVLEventCardDataProvider::ItemsAboutToBeRemoved(TBaseClassifierItem* AParent, int AFirst, int ALast) {
  FPendingFirst = -1;
  // In a view of all cards in step with the book the row of a card is its position.
  if (AParent || !FShowsAll || !IsActual() || ALast >= RowCount()) return;
  FPendingFirst = AFirst;
  FPendingLast = ALast;
  FObservers.Tell(
      [&](IOVLItemsObserver& AnObserver) { AnObserver.ItemsAboutToBeRemoved(nullptr, AFirst, ALast); });
}

void TOVLEventCardDataProvider::ItemsRemoved() {
  if (FPendingFirst < 0) {
    BookChangedWholesale();
    return;
  }
  // The rows leave gaps instead of moving the later ones up; the later rows' positions follow.
  for (int i = FPendingFirst; i <= FPendingLast; ++i) {
    // The same position is asked for on each pass because marking a gap moves the later rows down
    // by one. Removing rows 1 and 2 clears slot 1 first; position 1 then leads to slot 2.
    const int slot = FRowGaps.SlotOfPosition(FPendingFirst);
    FFilterEventCard[static_cast<size_t>(slot)] = TEventCardData();
    FRowGaps.MarkGap(slot, FFilterEventCard.size());
  }
  // Gaps at the end are cut off at once, so the last slot, if there is one, holds a card.
  while (!FFilterEventCard.empty() && !FFilterEventCard.back().Card) {
    FFilterEventCard.pop_back();
    FRowGaps.TrailingGapDropped();
  }
  // Compaction moves rows and renumbers them, so it waits until there are more than 64 gaps and
  // they make up over half the slots: 65 gaps in 129 slots trigger it, 65 in 130 do not.
  if (FRowGaps.Holes() > 64 && static_cast<size_t>(FRowGaps.Holes()) * 2 > FFilterEventCard.size())
    CompactRows();
  FPendingFirst = -1;
  Stamp();
  FObservers.Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsRemoved(); });
}

void TOVLEventCardDataProvider::ObservedDestroyed() {
  // The link to the book is given up before anything else, and FBook is cleared with the rows, so
  // no pointer into the destroyed book is kept.
  FObserved.Forget();
  TellReset([this] {
    ClearRows();
    FBook = nullptr;
  });
}

TOVLEventCards* TOVLEventCardDataProvider::EventCards() const {
  return ClassifiersController()->Get<TOVLEventCards>();
}

// Records the state the rows belong to and follows the current book for its notifications. Has to
// run whenever the rows have been brought in step, or the next getter treats them as outdated.
void TOVLEventCardDataProvider::Stamp() {
  FBook = EventCards();
  FObserved.Follow(const_cast<TOVLEventCards*>(FBook));
  FBookVersion = FBook ? FBook->GetStructureVersion() : 0;
  FDetailCount = TOVLDataDetailer::GetDetailCount();
}

bool TOVLEventCardDataProvider::IsActual() const {
  const TOVLEventCards* book = EventCards();
  // The book is compared by address first, so the version is read from the registered book and
  // FBook is never dereferenced here.
  return book == FBook && (!book || book->GetStructureVersion() == FBookVersion) &&
         TOVLDataDetailer::GetDetailCount() == FDetailCount;
}

// Called from const getters, so it sends no reset to the observers. Filtered rows cannot be
// recreated and end up empty.
void TOVLEventCardDataProvider::Revalidate() const {
  if (IsActual()) return;
  // Only what the book could not tell (another book registered): rebuilt or dropped quietly.
  auto* self = const_cast<TOVLEventCardDataProvider*>(this);
  if (FShowsAll) {
    self->RebuildAll();
    return;
  }
  const bool hadRows = RowCount() > 0;
  ClearRows();
  // Stamped before FOnChanged, so that a handler reading the rows finds them current and does not
  // come back in here.
  self->Stamp();
  if (hadRows && FOnChanged) FOnChanged();
}

// The pointer goes into the row vector and holds only until the rows next change.
const TEventCardData* TOVLEventCardDataProvider::Row(int AnEventCardIndex) const {
  Revalidate();
  if (AnEventCardIndex < 0 || AnEventCardIndex >= RowCount()) return nullptr;
  return &FFilterEventCard[static_cast<size_t>(FRowGaps.SlotOfPosition(AnEventCardIndex))];
}

int TOVLEventCardDataProvider::GetRecordCount() const {
  Revalidate();
  return RowCount();
}

TOVLEventCard* TOVLEventCardDataProvider::GetEventCard(int AnEventCardIndex) const {
  const TEventCardData* row = Row(AnEventCardIndex);
  // In a view of all cards the row number is the book position; RealCardIndex may lag behind there
  // after removals, until the rows are compacted. Filtered rows rely on RealCardIndex.
  const int position = FShowsAll ? AnEventCardIndex : (row ? row->RealCardIndex : -1);
  if (!row || !FBook || position < 0 || position >= FBook->GetItemCount()) return nullptr;
  TOVLEventCard* card = FBook->GetItem(position);
  // The book's card must be the very object the row was made for; a mismatch gives nullptr instead
  // of another card.
  return card == row->Card ? card : nullptr;
}

// Searches the book, not the rows, so a card hidden by the filter is found too. The scan is linear
// and the first match wins.
TOVLEventCard* TOVLEventCardDataProvider::GetEventCardById(int AId) const {
  const TOVLEventCards* book = EventCards();
  if (!book) return nullptr;
  for (int i = 0; i < book->GetItemCount(); ++i)
    if (book->GetItem(i)->GetID() == AId) return book->GetItem(i);
  return nullptr;
}

int TOVLEventCardDataProvider::GetFunctionCardsCount(int AnEventCardIndex) const {
  const TEventCardData* row = Row(AnEventCardIndex);
  return row ? static_cast<int>(row->FuncCards.size()) : 0;
}

TOVLFunctionCard* TOVLEventCardDataProvider::GetFunctionCard(int AnEventCardIndex,
                                                             int AFunctionCardIndex) const {
  const TOVLEventCard* card = GetEventCard(AnEventCardIndex);
  // The row needs no null check: GetEventCard returns a card only if the row exists.
  return card ? VisibleAt(card->GetFunctionCards(), Row(AnEventCardIndex)->FuncCards, AFunctionCardIndex)
              : nullptr;
}

int TOVLEventCardDataProvider::GetSecondEquipmentCardsCount(int AnEventCardIndex) const {
  const TEventCardData* row = Row(AnEventCardIndex);
  return row ? static_cast<int>(row->SECards.size()) : 0;
}

TOVLSecondEquipmentCard* TOVLEventCardDataProvider::GetSecondEquipmentCard(int AnEventCardIndex,
                                                                           int AnIndex) const {
  const TOVLEventCard* card = GetEventCard(AnEventCardIndex);
  return card ? VisibleAt(card->GetSecondEquipmentCards(), Row(AnEventCardIndex)->SECards, AnIndex) : nullptr;
}

int TOVLEventCardDataProvider::GetSecondEquipmentTypeCardsCount(int AnEventCardIndex) const {
  const TEventCardData* row = Row(AnEventCardIndex);
  return row ? static_cast<int>(row->SETypeCards.size()) : 0;
}

TOVLSecondEquipmentTypeCard* TOVLEventCardDataProvider::GetSecondEquipmentTypeCard(int AnEventCardIndex,
                                                                                   int AnIndex) const {
  const TOVLEventCard* card = GetEventCard(AnEventCardIndex);
  return card ? VisibleAt(card->GetSecondEquipmentTypeCards(), Row(AnEventCardIndex)->SETypeCards, AnIndex)
              : nullptr;
}

// Counts the card's sub-cards afresh and shows all of them, which undoes any narrowing by the
// sub-card filters for this row.
void TOVLEventCardDataProvider::UpdateEventCardData(int AnEventCardIndex) {
  const TOVLEventCard* card = GetEventCard(AnEventCardIndex);
  if (!card) return;
  TellReset([&] {
    TEventCardData& row = *const_cast<TEventCardData*>(Row(AnEventCardIndex));
    row.FuncCards = AllPositions(card->GetFunctionCards().GetCount());
    row.SECards = AllPositions(card->GetSecondEquipmentCards().GetCount());
    row.SETypeCards = AllPositions(card->GetSecondEquipmentTypeCards().GetCount());
  });
}

void TOVLEventCardDataProvider::ApplyNoFilter() {
  TellReset([this] { RebuildAll(); });
}

// Tells no observers: callers that need a reset wrap it in TellReset, while Revalidate uses it
// quietly.
void TOVLEventCardDataProvider::RebuildAll() {
  ClearRows();
  Stamp();
  // Set before the check for a book, so that a view of all cards without one fills itself as soon
  // as a book is registered and a getter notices.
  FShowsAll = true;
  if (!FBook) return;
  FFilterEventCard.reserve(static_cast<size_t>(FBook->GetItemCount()));
  for (int i = 0; i < FBook->GetItemCount(); ++i) {
    const TOVLEventCard* card = FBook->GetItem(i);
    FFilterEventCard.push_back({i, AllPositions(card->GetFunctionCards().GetCount()),
                                AllPositions(card->GetSecondEquipmentCards().GetCount()),
                                AllPositions(card->GetSecondEquipmentTypeCards().GetCount()), card});
  }
}

void TOVLEventCardDataProvider::ApplyFilter(const TFilterEventCardProc& AFilterEventCardProc,
                                            const TOVLEventCardExtendedFilterData* AFilterData) {
  FObservers.Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsAboutToBeReset(); });
  // The destructor sends the closing ItemsReset on every way out, including the early return
  // without a book and an exception from a filter.
  struct TEnd {
    const TOVLItemsObservers& Observers;
    ~TEnd() {
      Observers.Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsReset(); });
    }
  } end{FObservers};
  ClearRows();
  Stamp();
  FShowsAll = false;
  if (!FBook) return;
  const bool extended = AFilterData && AFilterData->GetEnabled();
  QList<int> indexes;
  const int count = FBook->GetItemCount();
  // The cards lie all over the heap and the page's test reads a few fields of each, then its primary
  // equipment and that one's list of energy objects: each is fetched some cards ahead of its test, the
  // card first, its equipment once the card has come, the list once the equipment has.
  constexpr int cardAhead = 12;
  constexpr int equipmentAhead = 8;
  constexpr int listAhead = 4;
  const auto lines = [](const void* AnObject) {
    const char* address = static_cast<const char*>(AnObject);
    for (int line = 0; line < 4; ++line) __builtin_prefetch(address + 64 * line);
  };
  const auto equipmentOf = [this](int AIndex) { return FBook->GetItem(AIndex)->GetPrimaryEquipment(); };
  // The main loop starts fetching at card 12, so the first twelve are requested here.
  for (int i = 0; i < std::min(cardAhead, count); ++i) lines(FBook->GetItem(i));
  FFilterEventCard.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    if (i + cardAhead < count) lines(FBook->GetItem(i + cardAhead));
    if (i + equipmentAhead < count)
      if (const TOVLPrimaryEquipment* equipment = equipmentOf(i + equipmentAhead)) lines(equipment);
    if (i + listAhead < count)
      if (const TOVLPrimaryEquipment* equipment = equipmentOf(i + listAhead);
          equipment && !equipment->GetEnergyObjectsList().IsEmpty())
        __builtin_prefetch(&*equipment->GetEnergyObjectsList().begin());
    const TOVLEventCard* card = FBook->GetItem(i);
    // An unset procedure lets every card through.
    if (AFilterEventCardProc && !AFilterEventCardProc(card)) continue;
    if (!extended) {
      // Device and complex positions start out empty in both branches; they are filled by
      // ApplySecondEquipmentCardFilter and ApplySecondEquipmentTypeCardFilter, which therefore
      // have to follow.
      FFilterEventCard.push_back({i, AllPositions(card->GetFunctionCards().GetCount()), {}, {}, card});
    } else if (AFilterData->DoFilterEventCard(card, indexes)) {
      FFilterEventCard.push_back({i, indexes, {}, {}, card});
    }
  }
}

// Narrows the function cards within the rows; a row left with none stays until
// RemoveEventsWithoutFuncCards. As the whole card list is tested again, the positions chosen by an
// extended filter in ApplyFilter are replaced.
void TOVLEventCardDataProvider::ApplyFuncCardFilter(const TFilterFuncCardProc& AFilterFuncCardProc) {
  Revalidate();
  CompactRows();
  TellReset([&] {
    for (TEventCardData& row : FFilterEventCard)
      row.FuncCards = PassingPositions(row.Card->GetFunctionCards(), AFilterFuncCardProc);
  });
}

// Unlike ApplyFuncCardFilter, this changes the rows without a reset to the observers.
void TOVLEventCardDataProvider::ApplySecondEquipmentCardFilter(
    const TSecondEquipmentCardProc& ASecondEquipmentCardProc) {
  Revalidate();
  CompactRows();
  for (TEventCardData& row : FFilterEventCard)
    row.SECards = PassingPositions(row.Card->GetSecondEquipmentCards(), ASecondEquipmentCardProc);
}

void TOVLEventCardDataProvider::ApplySecondEquipmentTypeCardFilter(
    const TSecondEquipmentTypeCardProc& ASecondEquipmentTypeCardProc) {
  Revalidate();
  CompactRows();
  for (TEventCardData& row : FFilterEventCard)
    row.SETypeCards = PassingPositions(row.Card->GetSecondEquipmentTypeCards(), ASecondEquipmentTypeCardProc);
}

// Belongs after the sub-card filters, because it judges by the position lists they leave: straight
// after ApplyFilter the device lists are empty, and a device filter would drop every row.
void TOVLEventCardDataProvider::RemoveEventsWithoutFuncCards(
    const TOVLEventCardExtendedFilterData* AFilterEx) {
  Revalidate();
  CompactRows();
  if (!AFilterEx) return;
  const bool function = AFilterEx->HasFuncFilter();
  const bool device = AFilterEx->HasSEFilter();
  const bool complex = AFilterEx->HasSeTypeFilter();
  const bool estimated = AFilterEx->HasEstimatedFilter();
  const auto dropped = [&](const TEventCardData& ARow) {
    const bool noFunction = ARow.FuncCards.isEmpty();
    const bool noDevice = ARow.SECards.isEmpty();
    const bool noComplex = ARow.SETypeCards.isEmpty();
    // A complex filter needs both a function and a complex card, so a row with complex cards alone
    // is dropped. The estimation filter is milder: one remaining card of any kind keeps the row.
    return (noFunction && function) || (noDevice && device) || ((noFunction || noComplex) && complex) ||
           (estimated && noFunction && noDevice && noComplex);
  };
  TellReset([&] {
    const size_t count = FFilterEventCard.size();
    FFilterEventCard.erase(std::remove_if(FFilterEventCard.begin(), FFilterEventCard.end(), dropped),
                           FFilterEventCard.end());
    // Rows no longer stand at their cards' positions: the view is a filtered one now.
    if (FFilterEventCard.size() != count) FShowsAll = false;
  });
}

// Returns the row number of a card, or -1 if it is not in the book or its row is filtered out.
// Compacting first makes the slots equal to row numbers and RealCardIndex current, and the binary
// search needs both.
int TOVLEventCardDataProvider::GetIndexByEventCard(const TOVLEventCard* AEventCard) const {
  Revalidate();
  CompactRows();
  if (!AEventCard || !FBook) return -1;
  int position = -1;
  // Walks from the end and stops at the first hit, so among several equal cards the last one in
  // the book is taken.
  for (int i = FBook->GetItemCount() - 1; i >= 0 && position < 0; --i)
    if (FBook->GetItem(i)->IsEqual(AEventCard)) position = i;
  if (position < 0) return -1;
  // Rows are in book order.
  const auto found =
      std::lower_bound(FFilterEventCard.begin(), FFilterEventCard.end(), position,
                       [](const TEventCardData& ARow, int AValue) { return ARow.RealCardIndex < AValue; });
  return found != FFilterEventCard.end() && found->RealCardIndex == position
             ? static_cast<int>(found - FFilterEventCard.begin())
             : -1;
}
