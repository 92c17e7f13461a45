#pragma once

// A flat book whose items are listed by items of other books (devices and complexes list each other,
// devices and functions list their idle periods). Every way an item leaves the book tells the subclass
// first, so that no list keeps a pointer to a freed item: the data access service drops items whose rows
// are gone with DeleteItemsByIDs, the screens with Delete or DeleteItemByID.

#include "Classifiers/OVLBaseNameClassifierU.h"

#include <QSet>

template <class TBase>
class TOVLUnlinkingClassifier : public TBase {
 public:
  void Delete(int AIndex) override {
    if (AIndex >= 0 && AIndex < this->GetItemCount()) ItemLeaving(this->GetItem(AIndex));
    TBase::Delete(AIndex);
  }
  void DeleteItemByID(int AId) override {
    for (int i = 0; i < this->GetItemCount(); ++i)
      if (this->GetItem(i)->GetID() == AId) {
        Delete(i);
        return;
      }
  }
  void DeleteItemsByIDs(const QSet<int>& AIds) override {
    if (AIds.isEmpty()) return;
    QSet<int> pending = AIds;  // the first item of each ID goes, as the base takes it
    QSet<TBaseClassifierItem*> leaving;
    for (int i = 0; i < this->GetItemCount(); ++i)
      if (pending.remove(this->GetItem(i)->GetID())) leaving.insert(this->GetItem(i));
    ItemsLeaving(leaving);
    TBase::DeleteItemsByIDs(AIds);
  }

 protected:
  // The item is about to be freed; it is still in the book.
  virtual void ItemLeaving(TBaseClassifierItem* AnItem) = 0;
  // Several items are about to be freed at once (a re-read dropped their rows). A subclass that looks
  // through a whole book for each item does it once for all of them here.
  virtual void ItemsLeaving(const QSet<TBaseClassifierItem*>& AItems) {
    for (TBaseClassifierItem* item : AItems) ItemLeaving(item);
  }
};
