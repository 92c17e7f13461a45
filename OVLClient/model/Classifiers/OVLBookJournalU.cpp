#include "Classifiers/OVLBookJournalU.h"

#include "Classifiers/BaseClassifierU.h"

namespace {
thread_local TOVLBookJournal* ActiveJournal = nullptr;
}  // namespace

TOVLBookJournal::TOVLBookJournal() {
  if (ActiveJournal) return;  // joins the outer journal
  FOwner = true;
  ActiveJournal = this;
}

TOVLBookJournal::~TOVLBookJournal() {
  if (FOwner && !FEnded) Rollback();
}

TOVLBookJournal* TOVLBookJournal::Active() { return ActiveJournal; }

void TOVLBookJournal::End() {
  FEnded = true;
  if (FOwner && ActiveJournal == this) ActiveJournal = nullptr;
}

void TOVLBookJournal::Commit() {
  if (!FOwner || FEnded) return;
  End();
  FEntries.clear();
}

void TOVLBookJournal::Rollback() {
  if (!FOwner || FEnded) return;
  End();
  // Newest first: an item added and deleted again comes back, then leaves; rows stay valid this way.
  std::vector<std::unique_ptr<TBaseClassifierItem>> added;
  for (auto it = FEntries.rbegin(); it != FEntries.rend(); ++it) {
    if (it->Added) {
      if (std::unique_ptr<TBaseClassifierItem> item = it->Book->ExtractItem(it->Added))
        added.push_back(std::move(item));
      continue;
    }
    it->Book->AddItem(std::move(it->Deleted));
    const int last = it->Book->GetItemCount() - 1;
    if (it->Row >= 0 && it->Row < last) it->Book->MoveItem(last, it->Row);
  }
  FEntries.clear();
  // Freed only once every deleted item is back: an added item may be referred to by those until then.
  added.clear();
}

void TOVLBookJournal::ItemAdded(TBaseClassifier* ABook, TBaseClassifierItem* AnItem) {
  FEntries.push_back({ABook, AnItem, nullptr, -1});
}

void TOVLBookJournal::ItemDeleted(TBaseClassifier* ABook, std::unique_ptr<TBaseClassifierItem> AnItem,
                                  int ARow) {
  FEntries.push_back({ABook, nullptr, std::move(AnItem), ARow});
}
