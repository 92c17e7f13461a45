#pragma once

// Membership tests of the criteria lists of filters: an empty criterion means no restriction.

#include "Classifiers/OVLBaseItemListU.h"

class TBaseItemListHelper final {
 public:
  // True for none, no entries, or exactly one entry that is empty.
  static bool IsFilterListEmpty(const IBaseClassifierItemList* AList);
  static bool IsContainsInFilter(const TBaseClassifierItem* AnItem, const IBaseClassifierItemList* AList);
};
