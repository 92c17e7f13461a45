#include "Classifiers/ClassifierItemCounterU.h"

void TGuidClassifierItemCounter::Add(const TBaseClassifierItem* AnItem) {
  if (!AnItem || AnItem->ClassType() != FClass) return;
  const auto* guidItem = ObjectCast<TBaseNameClassifierItemWithGuid>(AnItem);
  if (!guidItem) return;
  const QUuid& guid = guidItem->GetGUID();
  if (guid.isNull()) {
    if (!FHasNull) ++FCount;
    FHasNull = true;
    return;
  }
  if (2 * (static_cast<size_t>(FCount) + 1) > FSlots.size()) Grow();
  const size_t mask = FSlots.size() - 1;
  for (size_t slot = qHash(TOVLGuidKey{guid}) & mask;; slot = (slot + 1) & mask) {
    if (FSlots[slot] == guid) return;
    if (FSlots[slot].isNull()) {
      FSlots[slot] = guid;
      ++FCount;
      return;
    }
  }
}

void TGuidClassifierItemCounter::Grow() {
  std::vector<QUuid> old = std::move(FSlots);
  FSlots.assign(std::max<size_t>(64, 2 * old.size()), QUuid());
  const size_t mask = FSlots.size() - 1;
  for (const QUuid& guid : old) {
    if (guid.isNull()) continue;
    size_t slot = qHash(TOVLGuidKey{guid}) & mask;
    while (!FSlots[slot].isNull()) slot = (slot + 1) & mask;
    FSlots[slot] = guid;
  }
}
