#pragma once

// Counts the distinct GUIDs of the items of exactly one GUID item class.

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Common/OVLGuidU.h"

#include <QUuid>

#include <array>
#include <vector>

class TGuidClassifierItemCounter final {
 public:
  explicit TGuidClassifierItemCounter(TClass AClass) : FClass(AClass) {}
  // Counted when AnItem is of exactly the counted class and a GUID item.
  void Add(const TBaseClassifierItem* AnItem);
  // Room for about ACount GUIDs at once, so that a pass over a large book does not grow the table.
  void Reserve(int ACount);
  int GetCount() const;

 private:
  // A GUID waiting for its slot, with its hash.
  struct TPending {
    QUuid Guid;
    size_t Hash;
  };
  void Enter(const TPending& AGuid) const;
  void Flush() const;
  void Grow() const;
  // ASize: a power of two.
  void Rehash(size_t ASize) const;

  // Open addressing: a tree pass adds each shown item, often a million; the null GUID is a free slot and
  // counted apart. The table outgrows the caches, so GUIDs are entered a batch at a time, their slots
  // fetched as they come.
  static constexpr size_t KBatch = 16;
  mutable std::vector<QUuid> FSlots;
  mutable std::array<TPending, KBatch> FPending{};
  mutable size_t FPendingCount = 0;
  mutable int FCount = 0;
  bool FHasNull = false;
  TClass FClass;
};
