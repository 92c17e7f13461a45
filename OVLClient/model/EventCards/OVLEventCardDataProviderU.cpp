#include "EventCards/OVLEventCardDataProviderU.h"

#include "Classifiers/BaseClassifierU.h"
#include "EventCards/OVLDataDetailerU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLEventCardFilterDataU.h"

#include <algorithm>

OVL_DEFINE_CLASS(TOVLEventCardDataProvider, TBaseSingleton)

TOVLEventCardDataProvider* OVLEventCardDataProvider() { return TOVLEventCardDataProvider::Instance(); }

namespace {

QList<int> AllPositions(int ACount) {
  QList<int> result;
  result.reserve(ACount);
  for (int i = 0; i < ACount; ++i) result.append(i);
  return result;
}

template <class TList, class TProc>
QList<int> PassingPositions(const TList& AList, const TProc& AProc) {
  QList<int> result;
  for (int i = 0; i < AList.GetCount(); ++i)
    if (AProc(AList[i])) result.append(i);
  return result;
}

template <class TList>
typename TList::TItem* VisibleAt(const TList& AList, const QList<int>& APositions, int AnIndex) {
  if (AnIndex < 0 || AnIndex >= APositions.size()) return nullptr;
  const int position = APositions.at(AnIndex);
  return position >= 0 && position < AList.GetCount() ? AList[position] : nullptr;
}

}  // namespace

void TOVLEventCardDataProvider::DoStartup() {
  FFilterEventCard.clear();
  Stamp();
}

void TOVLEventCardDataProvider::TellReset(const std::function<void()>& AChange) {
  FObservers.Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsAboutToBeReset(); });
  AChange();
  FObservers.Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsReset(); });
}

void TOVLEventCardDataProvider::DropFilteredRows() {
  const bool hadRows = !FFilterEventCard.empty();
  TellReset([this] {
    FFilterEventCard.clear();
    Stamp();
  });
  if (hadRows && FOnChanged) FOnChanged();
}

void TOVLEventCardDataProvider::BookChangedWholesale() {
  if (FShowsAll)
    TellReset([this] { RebuildAll(); });
  else if (!FFilterEventCard.empty())
    DropFilteredRows();
  else
    Stamp();
}

void TOVLEventCardDataProvider::ItemsAboutToBeInserted(TBaseClassifierItem* AParent, int AFirst, int ALast) {
  FPendingFirst = -1;
  // A card added at the end of a view of all cards in step with the book is one more row.
  if (AParent || !FShowsAll || !IsActual() || AFirst != static_cast<int>(FFilterEventCard.size())) return;
  FPendingFirst = AFirst;
  FPendingLast = ALast;
  FObservers.Tell(
      [&](IOVLItemsObserver& AnObserver) { AnObserver.ItemsAboutToBeInserted(nullptr, AFirst, ALast); });
}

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
  }
  FPendingFirst = -1;
  Stamp();
  FObservers.Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsInserted(); });
}

void TOVLEventCardDataProvider::ItemsAboutToBeRemoved(TBaseClassifierItem* AParent, int AFirst, int ALast) {
  FPendingFirst = -1;
  // In a view of all cards in step with the book the row of a card is its position.
  if (AParent || !FShowsAll || !IsActual() || ALast >= static_cast<int>(FFilterEventCard.size())) return;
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
  // One pass: the later rows move up and name their card's new position (a row's position is its
  // card's while every card is shown).
  const size_t count = static_cast<size_t>(FPendingLast - FPendingFirst + 1);
  for (size_t i = static_cast<size_t>(FPendingFirst); i + count < FFilterEventCard.size(); ++i) {
    FFilterEventCard[i] = std::move(FFilterEventCard[i + count]);
    FFilterEventCard[i].RealCardIndex = static_cast<int>(i);
  }
  FFilterEventCard.resize(FFilterEventCard.size() - count);
  FPendingFirst = -1;
  Stamp();
  FObservers.Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsRemoved(); });
}

void TOVLEventCardDataProvider::ObservedDestroyed() {
  FObserved.Forget();
  TellReset([this] {
    FFilterEventCard.clear();
    FBook = nullptr;
  });
}

TOVLEventCards* TOVLEventCardDataProvider::EventCards() const {
  return ClassifiersController()->Get<TOVLEventCards>();
}

void TOVLEventCardDataProvider::Stamp() {
  FBook = EventCards();
  FObserved.Follow(const_cast<TOVLEventCards*>(FBook));
  FBookVersion = FBook ? FBook->GetStructureVersion() : 0;
  FDetailCount = TOVLDataDetailer::GetDetailCount();
}

bool TOVLEventCardDataProvider::IsActual() const {
  const TOVLEventCards* book = EventCards();
  return book == FBook && (!book || book->GetStructureVersion() == FBookVersion) &&
         TOVLDataDetailer::GetDetailCount() == FDetailCount;
}

void TOVLEventCardDataProvider::Revalidate() const {
  if (IsActual()) return;
  // Only what the book could not tell (another book registered): rebuilt or dropped quietly.
  auto* self = const_cast<TOVLEventCardDataProvider*>(this);
  if (FShowsAll) {
    self->RebuildAll();
    return;
  }
  const bool hadRows = !FFilterEventCard.empty();
  FFilterEventCard.clear();
  self->Stamp();
  if (hadRows && FOnChanged) FOnChanged();
}

const TEventCardData* TOVLEventCardDataProvider::Row(int AnEventCardIndex) const {
  Revalidate();
  if (AnEventCardIndex < 0 || AnEventCardIndex >= static_cast<int>(FFilterEventCard.size())) return nullptr;
  return &FFilterEventCard[static_cast<size_t>(AnEventCardIndex)];
}

int TOVLEventCardDataProvider::GetRecordCount() const {
  Revalidate();
  return static_cast<int>(FFilterEventCard.size());
}

TOVLEventCard* TOVLEventCardDataProvider::GetEventCard(int AnEventCardIndex) const {
  const TEventCardData* row = Row(AnEventCardIndex);
  if (!row || !FBook || row->RealCardIndex < 0 || row->RealCardIndex >= FBook->GetItemCount()) return nullptr;
  TOVLEventCard* card = FBook->GetItem(row->RealCardIndex);
  return card == row->Card ? card : nullptr;
}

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

void TOVLEventCardDataProvider::UpdateEventCardData(int AnEventCardIndex) {
  const TOVLEventCard* card = GetEventCard(AnEventCardIndex);
  if (!card) return;
  TellReset([&] {
    TEventCardData& row = FFilterEventCard[static_cast<size_t>(AnEventCardIndex)];
    row.FuncCards = AllPositions(card->GetFunctionCards().GetCount());
    row.SECards = AllPositions(card->GetSecondEquipmentCards().GetCount());
    row.SETypeCards = AllPositions(card->GetSecondEquipmentTypeCards().GetCount());
  });
}

void TOVLEventCardDataProvider::ApplyNoFilter() {
  TellReset([this] { RebuildAll(); });
}

void TOVLEventCardDataProvider::RebuildAll() {
  FFilterEventCard.clear();
  Stamp();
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
  struct TEnd {
    const TOVLItemsObservers& Observers;
    ~TEnd() {
      Observers.Tell([](IOVLItemsObserver& AnObserver) { AnObserver.ItemsReset(); });
    }
  } end{FObservers};
  FFilterEventCard.clear();
  Stamp();
  FShowsAll = false;
  if (!FBook) return;
  const bool extended = AFilterData && AFilterData->GetEnabled();
  QList<int> indexes;
  for (int i = 0; i < FBook->GetItemCount(); ++i) {
    const TOVLEventCard* card = FBook->GetItem(i);
    if (AFilterEventCardProc && !AFilterEventCardProc(card)) continue;
    if (!extended) {
      FFilterEventCard.push_back({i, AllPositions(card->GetFunctionCards().GetCount()), {}, {}, card});
    } else if (AFilterData->DoFilterEventCard(card, indexes)) {
      FFilterEventCard.push_back({i, indexes, {}, {}, card});
    }
  }
}

void TOVLEventCardDataProvider::ApplyFuncCardFilter(const TFilterFuncCardProc& AFilterFuncCardProc) {
  Revalidate();
  TellReset([&] {
    for (TEventCardData& row : FFilterEventCard)
      row.FuncCards = PassingPositions(row.Card->GetFunctionCards(), AFilterFuncCardProc);
  });
}

void TOVLEventCardDataProvider::ApplySecondEquipmentCardFilter(
    const TSecondEquipmentCardProc& ASecondEquipmentCardProc) {
  Revalidate();
  for (TEventCardData& row : FFilterEventCard)
    row.SECards = PassingPositions(row.Card->GetSecondEquipmentCards(), ASecondEquipmentCardProc);
}

void TOVLEventCardDataProvider::ApplySecondEquipmentTypeCardFilter(
    const TSecondEquipmentTypeCardProc& ASecondEquipmentTypeCardProc) {
  Revalidate();
  for (TEventCardData& row : FFilterEventCard)
    row.SETypeCards = PassingPositions(row.Card->GetSecondEquipmentTypeCards(), ASecondEquipmentTypeCardProc);
}

void TOVLEventCardDataProvider::RemoveEventsWithoutFuncCards(
    const TOVLEventCardExtendedFilterData* AFilterEx) {
  Revalidate();
  if (!AFilterEx) return;
  const bool function = AFilterEx->HasFuncFilter();
  const bool device = AFilterEx->HasSEFilter();
  const bool complex = AFilterEx->HasSeTypeFilter();
  const bool estimated = AFilterEx->HasEstimatedFilter();
  const auto dropped = [&](const TEventCardData& ARow) {
    const bool noFunction = ARow.FuncCards.isEmpty();
    const bool noDevice = ARow.SECards.isEmpty();
    const bool noComplex = ARow.SETypeCards.isEmpty();
    return (noFunction && function) || (noDevice && device) || ((noFunction || noComplex) && complex) ||
           (estimated && noFunction && noDevice && noComplex);
  };
  TellReset([&] {
    FFilterEventCard.erase(std::remove_if(FFilterEventCard.begin(), FFilterEventCard.end(), dropped),
                           FFilterEventCard.end());
  });
}

int TOVLEventCardDataProvider::GetIndexByEventCard(const TOVLEventCard* AEventCard) const {
  Revalidate();
  if (!AEventCard || !FBook) return -1;
  int position = -1;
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
