#pragma once

// Counts the distinct GUIDs of the items of exactly one GUID item class.

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Common/OVLGuidU.h"

#include <QUuid>

#include <vector>

class TGuidClassifierItemCounter final {
 public:
  explicit TGuidClassifierItemCounter(TClass AClass) : FClass(AClass) {}
  // Counted when AnItem is of exactly the counted class and a GUID item.
  void Add(const TBaseClassifierItem* AnItem);
  int GetCount() const { return FCount; }

 private:
  void Grow();

  // Open addressing: a tree pass adds each shown item, often a million; the null GUID is a free slot and
  // counted apart.
  std::vector<QUuid> FSlots;
  int FCount = 0;
  bool FHasNull = false;
  TClass FClass;
};
