/*
 * Detail items carry the key of a master row, and their book answers which entries belong to one
 * master through a hash from key to entries. The hash is filled on the first lookup; after that,
 * adding, removing or re-keying an entry patches it in place. While it is marked invalid these
 * updates do nothing, because the next lookup rebuilds it from the book's items.
 */
#include "Classifiers/BaseDetailClassesU.h"

#include "Common/OVLExceptionsU.h"

#include <algorithm>

TClass TBaseDetailClassifierItem::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TBaseDetailClassifierItem>(
      QStringLiteral("TBaseDetailClassifierItem"), TBaseClassifierItem::ClassInfo(), [](auto& c) {
        c.Property(QStringLiteral("MasterKeyID"), &TBaseDetailClassifierItem::GetMasterKeyID,
                   &TBaseDetailClassifierItem::SetMasterKeyID);
      });
  return &info;
}

void TBaseDetailClassifierItem::Assign(const TBaseClassifierItem& ASource) {
  TBaseClassifierItem::Assign(ASource);
  const auto* source = ObjectCast<TBaseDetailClassifierItem>(&ASource);
  if (!source)
    throw EConvertError(
        QStringLiteral("Invalid class typecast: %1 to TBaseDetailClassifierItem").arg(ASource.ClassName()));
  SetID(source->GetID());
  // Goes through the setter, so a book that holds this item can refile it.
  SetMasterKeyID(source->FMasterKeyID);
}

bool TBaseDetailClassifierItem::IsEqual(const TBaseClassifierItem* AValue) const {
  const auto* other = ObjectCast<TBaseDetailClassifierItem>(AValue);
  return other && TBaseClassifierItem::IsEqual(AValue) && GetID() == other->GetID() &&
         FMasterKeyID == other->FMasterKeyID;
}

void TBaseDetailClassifierItem::SetMasterKeyID(int AValue) {
  if (FMasterKeyID == AValue) return;
  // Kept because the index still files the item under the old key once the field has changed.
  const int oldMasterKeyID = FMasterKeyID;
  FMasterKeyID = AValue;
  if (auto* book = ObjectCast<TBaseDetailClassifierCore>(GetClassifier()))
    book->MasterKeyChanged(this, oldMasterKeyID);
}

OVL_DEFINE_CLASS(TBaseDetailClassifierCore, TBaseClassifier)

const QList<TBaseClassifierItem*>& TBaseDetailClassifierCore::ItemsOfMaster(int AMasterKeyID) const {
  if (!FMasterIndexValid) {
    FByMaster.clear();
    for (const auto& item : Items())
      if (const auto* detail = ObjectCast<TBaseDetailClassifierItem>(item.get()))
        FByMaster[detail->GetMasterKeyID()].append(item.get());
    FMasterIndexValid = true;
  }
  // Lets an unknown key return a reference without adding an empty list to the hash. The returned
  // reference is good only until the index next changes.
  static const QList<TBaseClassifierItem*> none;
  const auto it = FByMaster.constFind(AMasterKeyID);
  return it == FByMaster.constEnd() ? none : *it;
}

void TBaseDetailClassifierCore::IndexEntry(TBaseClassifierItem* AnItem, int AMasterKeyID) const {
  QList<TBaseClassifierItem*>& entries = FByMaster[AMasterKeyID];
  // Book order: an added entry is the last one, a re-keyed one goes between its neighbours.
  const auto at = std::upper_bound(entries.begin(), entries.end(), AnItem, &TBaseClassifier::IsBefore);
  entries.insert(at, AnItem);
}

void TBaseDetailClassifierCore::UnindexEntry(TBaseClassifierItem* AnItem, int AMasterKeyID) const {
  // Unlike operator[], find creates no entry for a key that is absent.
  const auto it = FByMaster.find(AMasterKeyID);
  if (it == FByMaster.end()) return;
  it->removeOne(AnItem);
  if (it->isEmpty()) FByMaster.erase(it);
}

void TBaseDetailClassifierCore::SubtreeAdded(TBaseClassifierItem* AnItem) {
  if (!FMasterIndexValid) return;
  if (const auto* detail = ObjectCast<TBaseDetailClassifierItem>(AnItem))
    IndexEntry(AnItem, detail->GetMasterKeyID());
}

void TBaseDetailClassifierCore::SubtreeRemoved(TBaseClassifierItem* AnItem) {
  // The current key is enough to find the entry, since each key change in the book has already
  // moved it.
  if (!FMasterIndexValid) return;
  if (const auto* detail = ObjectCast<TBaseDetailClassifierItem>(AnItem))
    UnindexEntry(AnItem, detail->GetMasterKeyID());
}

void TBaseDetailClassifierCore::MasterKeyChanged(const TBaseClassifierItem* AnItem, int AOldMasterKeyID) {
  // Copies name their book without being in it: they are not followed.
  if (!FMasterIndexValid || !HoldsItem(AnItem)) return;
  auto* item = const_cast<TBaseClassifierItem*>(AnItem);
  // The item already carries its new key here. Going from 5 to 7, it leaves list 5, which is
  // erased if now empty, and then enters list 7.
  UnindexEntry(item, AOldMasterKeyID);
  IndexEntry(item, static_cast<const TBaseDetailClassifierItem*>(AnItem)->GetMasterKeyID());
}
