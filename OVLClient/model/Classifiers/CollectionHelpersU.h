#pragma once

// Class operations over item lists of any item class.

#include "Classifiers/OVLBaseItemListU.h"

#include <memory>

class TCollectionHelpers final {
 public:
  // The IDs of the non-empty entries, in order.
  static QList<int> GetIds(const IBaseClassifierItemList& AItems);
  // The first non-empty entry with that ID.
  static bool TryGetItem(const IBaseClassifierItemList& AList, int AID, TBaseClassifierItem*& AItem);
  // Clears ADest, then adds every entry of ASource in order (duplicates skipped), or a Clone of each
  // when ACloneItems (ADest should own its entries then).
  static void Assign(const IBaseClassifierItemList& ASource, IBaseClassifierItemList& ADest,
                     bool ACloneItems = false);
  // A new non-owning list with the entries of AList, in order.
  template <class T>
  static std::unique_ptr<TOVLBaseItemList<T>> CreateList(const TOVLBaseItemList<T>& AList) {
    auto result = std::make_unique<TOVLBaseItemList<T>>(false);
    result->AddRange(&AList);
    return result;
  }
};
