#include "Shell/FilterStateServiceU.h"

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
  TItemList& target = *FLists[AList];
  // A panel may hand back the remembered list itself.
  if (&target == &AValue) return;
  target.Clear();
  for (int i = 0; i < AValue.GetCount(); ++i) target.AddItem(AValue.GetItemIntf(i));
}

bool TFilterStateService::RestoreFilterState(const std::function<void()>& ARestoreFilterState) {
  if (!OVLUserSettings()->SaveFilterState()) return false;
  if (ARestoreFilterState) ARestoreFilterState();
  FAllowStore = true;
  const bool restoredBefore = FIsInitializedWithUserSettings;
  FIsInitializedWithUserSettings = true;
  return restoredBefore;
}

void TFilterStateService::Clear() {
  for (auto& list : FLists)
    if (list) list->Clear();
  FAllowStore = OVLUserSettings()->GetHasFilterSettings();
  FIsInitializedWithUserSettings = false;
}
