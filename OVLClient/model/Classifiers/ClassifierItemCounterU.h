#pragma once

// Counts the distinct GUIDs of the items of exactly one GUID item class.

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Common/OVLGuidU.h"

#include <QSet>
#include <QUuid>

class TGuidClassifierItemCounter final {
 public:
  explicit TGuidClassifierItemCounter(TClass AClass) : FClass(AClass) {}
  // Counted when AnItem is of exactly the counted class and a GUID item.
  void Add(const TBaseClassifierItem* AnItem);
  int GetCount() const { return static_cast<int>(FItems.size()); }

 private:
  QSet<TOVLGuidKey> FItems;
  TClass FClass;
};
