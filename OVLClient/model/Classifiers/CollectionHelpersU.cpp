/*
 * Copies and searches item lists through their common interface. Null entries are legal: GetIds
 * and TryGetItem step over them, while Assign carries them across.
 */
#include "Classifiers/CollectionHelpersU.h"

QList<int> TCollectionHelpers::GetIds(const IBaseClassifierItemList& AItems) {
  QList<int> ids;
  ids.reserve(AItems.GetCount());
  for (int i = 0; i < AItems.GetCount(); ++i)
    if (const TBaseClassifierItem* item = AItems.GetItemIntf(i)) ids.append(item->GetID());
  return ids;
}

bool TCollectionHelpers::TryGetItem(const IBaseClassifierItemList& AList, int AID,
                                    TBaseClassifierItem*& AItem) {
  // A failed search therefore leaves null in AItem, not the caller's earlier value.
  AItem = nullptr;
  for (int i = 0; i < AList.GetCount(); ++i) {
    TBaseClassifierItem* item = AList.GetItemIntf(i);
    if (item && item->GetID() == AID) {
      AItem = item;
      return true;
    }
  }
  return false;
}

void TCollectionHelpers::Assign(const IBaseClassifierItemList& ASource, IBaseClassifierItemList& ADest,
                                bool ACloneItems) {
  if (&ASource == &ADest) return;  // clearing first would lose the entries
  ADest.Clear();
  for (int i = 0; i < ASource.GetCount(); ++i) {
    TBaseClassifierItem* item = ASource.GetItemIntf(i);
    // The clone is released from its smart pointer, so from here on only ADest can free it. A null
    // entry has nothing to clone and is added as it is.
    if (ACloneItems && item)
      ADest.AddItemIntf(item->Clone().release());
    else
      ADest.AddItemIntf(item);
  }
}
