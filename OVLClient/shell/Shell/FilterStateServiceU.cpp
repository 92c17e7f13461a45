/*
 * Keeps panel selections as pairs of book class and ID, and turns them back into live items on
 * demand. Set replaces one stored list while storing is allowed, Get rebuilds the matching item
 * list, and RestoreFilterState reopens storing after a panel has refilled itself.
 * InitializeInstance must run first, because Get dereferences the lists it creates.
 */
#include "Shell/FilterStateServiceU.h"

#include "Classifiers/BaseClassifierU.h"
#include "Common/OVLUserSettingsU.h"

OVL_DEFINE_CLASS(TFilterStateService, TBaseSingleton)

TFilterStateService* FilterStateService() { return TFilterStateService::Instance(); }

void TFilterStateService::InitializeInstance() {
  for (auto& list : FLists) list = std::make_unique<TItemList>(false);
  Clear();
}

void TFilterStateService::FinalizeInstance() {
  for (auto& list : FLists) list.reset();
}

bool TFilterStateService::GetAllowStore() const {
  return FAllowStore && OVLUserSettings()->SaveFilterState();
}

void TFilterStateService::Set(TList AList, const IBaseClassifierItemList& AValue) {
  if (!GetAllowStore()) return;
  QList<TEntry> entries;
  entries.reserve(AValue.GetCount());
  for (int i = 0; i < AValue.GetCount(); ++i) {
    const TBaseClassifierItem* item = AValue.GetItemIntf(i);
    // An item outside a book cannot be found again: it is not remembered.
    if (item && !item->GetClassifier()) continue;
    entries.append(item ? TEntry{item->GetClassifier()->ClassType(), item->GetID()} : TEntry{});
  }
  FEntries[AList] = std::move(entries);
}

// The reference points to a shared list that the next Get for the same AList clears and refills,
// so copy whatever must outlast that call.
const TFilterStateService::TItemList& TFilterStateService::Get(TList AList) const {
  TItemList& list = *FLists[AList];
  list.Clear();
  for (const TEntry& entry : FEntries[AList]) {
    if (!entry.Book) {
      list.AddItem(nullptr);
      continue;
    }
    TBaseClassifier* book = ClassifiersController()->Get(entry.Book);
    // An ID that is no longer found is skipped: stored IDs 3, 7, 9 with 7 deleted give back the
    // items 3 and 9.
    if (TBaseClassifierItem* item = book ? book->GetItemByID(entry.ID) : nullptr) list.AddItem(item);
  }
  return list;
}

bool TFilterStateService::RestoreFilterState(const std::function<void()>& ARestoreFilterState) {
  if (!OVLUserSettings()->SaveFilterState()) return false;
  // Runs before storing is switched on, so if it was off, Set calls triggered by the refill change
  // nothing.
  if (ARestoreFilterState) ARestoreFilterState();
  FAllowStore = true;
  const bool restoredBefore = FIsInitializedWithUserSettings;
  FIsInitializedWithUserSettings = true;
  return restoredBefore;
}

void TFilterStateService::Clear() {
  for (auto& entries : FEntries) entries.clear();
  for (auto& list : FLists)
    if (list) list->Clear();
  FAllowStore = OVLUserSettings()->GetHasFilterSettings();
  FIsInitializedWithUserSettings = false;
}
