/*
 * Counts distinct GUIDs in a hash table with linear probing. Add rejects unsuitable items, then
 * parks the GUID and prefetches its slot; Flush enters the parked ones when the batch is full or
 * when GetCount needs the total. GetCount is const, hence the mutable table and count.
 */
#include "Classifiers/ClassifierItemCounterU.h"

#include <algorithm>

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
  // Keeps the table at most half full even if all waiting GUIDs are new, so the probing in Enter
  // ends. With 64 slots the 32nd GUID still fits (2 * 32 = 64) and the next one doubles the table.
  // The empty table also grows here, before the mask below is taken from its size.
  if (2 * (static_cast<size_t>(FCount) + FPendingCount + 1) > FSlots.size()) Grow();
  const size_t hash = qHash(TOVLGuidKey{guid});
  __builtin_prefetch(&FSlots[hash & (FSlots.size() - 1)]);
  FPending[FPendingCount++] = {guid, hash};
  if (FPendingCount == KBatch) Flush();
}

void TGuidClassifierItemCounter::Reserve(int ACount) {
  // Reserve(100) needs 2 * (100 + 16 + 1) = 234 slots and gets 256; a negative count is taken as
  // 0.
  size_t size = 64;
  while (size < 2 * (static_cast<size_t>(std::max(ACount, 0)) + KBatch + 1)) size *= 2;
  if (size > FSlots.size()) Rehash(size);
}

int TGuidClassifierItemCounter::GetCount() const {
  Flush();
  return FCount;
}

void TGuidClassifierItemCounter::Flush() const {
  for (size_t i = 0; i < FPendingCount; ++i) Enter(FPending[i]);
  FPendingCount = 0;
}

void TGuidClassifierItemCounter::Enter(const TPending& AGuid) const {
  const size_t mask = FSlots.size() - 1;
  for (size_t slot = AGuid.Hash & mask;; slot = (slot + 1) & mask) {
    if (FSlots[slot] == AGuid.Guid) return;
    if (FSlots[slot].isNull()) {
      FSlots[slot] = AGuid.Guid;
      ++FCount;
      return;
    }
  }
}

// Sized for the GUIDs entered and those waiting, so a batch always finds free slots.
void TGuidClassifierItemCounter::Grow() const { Rehash(std::max<size_t>(64, 2 * FSlots.size())); }

// The waiting GUIDs keep their hashes: only the slots they are entered in move.
void TGuidClassifierItemCounter::Rehash(size_t ASize) const {
  std::vector<QUuid> old = std::move(FSlots);
  FSlots.assign(ASize, QUuid());
  const size_t mask = FSlots.size() - 1;
  for (const QUuid& guid : old) {
    if (guid.isNull()) continue;
    size_t slot = qHash(TOVLGuidKey{guid}) & mask;
    while (!FSlots[slot].isNull()) slot = (slot + 1) & mask;
    FSlots[slot] = guid;
  }
}
