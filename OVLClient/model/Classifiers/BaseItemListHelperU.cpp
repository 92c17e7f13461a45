/*
 * Decides whether a criterion list restricts anything, and lets every item through when it does
 * not.
 */
#include "Classifiers/BaseItemListHelperU.h"

bool TBaseItemListHelper::IsFilterListEmpty(const IBaseClassifierItemList* AList) {
  return !AList || AList->GetCount() == 0 || (AList->GetCount() == 1 && !AList->GetItemIntf(0));
}

bool TBaseItemListHelper::IsContainsInFilter(const TBaseClassifierItem* AnItem,
                                             const IBaseClassifierItemList* AList) {
  // Emptiness is tested first, so a null list is never dereferenced.
  return IsFilterListEmpty(AList) || AList->ContainsItem(AnItem);
}
