#include "Classifiers/ClassifierItemCounterU.h"

void TGuidClassifierItemCounter::Add(const TBaseClassifierItem* AnItem) {
  if (!AnItem || AnItem->ClassType() != FClass) return;
  if (const auto* guidItem = ObjectCast<TBaseNameClassifierItemWithGuid>(AnItem))
    FItems.insert({guidItem->GetGUID()});
}
