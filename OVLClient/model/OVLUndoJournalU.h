#pragma once

// What a running undo changed in memory, to be put back when it fails, and what waits for its end.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLBaseItemListU.h"

#include <QVariant>

#include <functional>
#include <vector>

// While it lives the item's setters skip their uniqueness checks: the value set back was valid before.
class TUniqueCheckOff final {
 public:
  explicit TUniqueCheckOff(TBaseClassifierItem* AnItem)
      : FItem(AnItem), FFlag(AnItem->GetNoUseCheckUniqueConstraint()) {
    FItem->SetUpdateNoUseCheckUniqueConstraint(true);
  }
  ~TUniqueCheckOff() { FItem->SetUpdateNoUseCheckUniqueConstraint(FFlag); }
  TUniqueCheckOff(const TUniqueCheckOff&) = delete;
  TUniqueCheckOff& operator=(const TUniqueCheckOff&) = delete;

 private:
  TBaseClassifierItem* FItem;
  bool FFlag;
};

class TUndoJournal final {
 public:
  TUndoJournal() = default;
  TUndoJournal(const TUndoJournal&) = delete;
  TUndoJournal& operator=(const TUndoJournal&) = delete;

  void OnRollback(std::function<void()> AnAction) { FRollback.push_back(std::move(AnAction)); }
  void OnCommit(std::function<void()> AnAction) { FCommit.push_back(std::move(AnAction)); }

  template <class T>
  void Keep(T& AField) {
    OnRollback([&AField, old = AField] { AField = old; });
  }
  void KeepID(TBaseClassifierItem* AnItem) {
    OnRollback([AnItem, id = AnItem->GetID()] { AnItem->SetID(id); });
  }
  // The property's present value goes back without the setters' uniqueness checks: it was valid.
  void KeepProperty(TBaseClassifierItem* AnItem, const TPropertyInfo* AProperty) {
    if (!AProperty || AProperty->IsReadOnly() || AProperty->IsList()) return;
    const QVariant old = AProperty->GetValue(AnItem);
    OnRollback([AnItem, AProperty, old] {
      const TUniqueCheckOff unchecked(AnItem);
      AProperty->SetValue(AnItem, old);
    });
  }
  template <class T>
  void KeepList(TOVLBaseItemList<T>& AList) {
    OnRollback([&AList, items = AList.ToArray()] {
      AList.Clear();
      for (T* item : items) AList.AddItem(item);
    });
  }

  // Last change first; one failing step does not keep the others from running.
  void Rollback() {
    for (auto it = FRollback.rbegin(); it != FRollback.rend(); ++it) {
      try {
        (*it)();
      } catch (...) {
      }
    }
    FRollback.clear();
    FCommit.clear();
  }
  void Commit() {
    FRollback.clear();
    for (auto& action : FCommit) action();
    FCommit.clear();
  }

 private:
  std::vector<std::function<void()>> FRollback;
  std::vector<std::function<void()>> FCommit;
};
