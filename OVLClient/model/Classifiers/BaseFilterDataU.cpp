/*
 * Works out which tree nodes a page shows. OVLGetShownViewItems lets the filter prepare its
 * criteria, then VisitNode walks each root's subtree and settles the children before their parent,
 * so the filter is asked only about nodes left without a shown child. The voltage filter at the
 * end plugs its own item test into the same scheme.
 */
#include "Classifiers/BaseFilterDataU.h"

#include <functional>
#include <stdexcept>
#include <string>

bool TBaseFilterData::DoFilterNodeItem(THierarchyViewItem* ANode) {
  return ANode ? DoFilterItemExtended(ANode->GetClassifierItem(), ANode) : false;
}

bool TBaseFilterData::FilterIdent(const QString& ATextToFind, const QString& AIdent) {
  return ATextToFind.isEmpty() || AIdent.contains(ATextToFind, Qt::CaseInsensitive);
}

void TBaseFilterData::CopyList(TFilterItemList& ATarget, const IBaseClassifierItemList& ASource) {
  // ASource must be a different list from ATarget, because it is read only after this clear.
  ATarget.Clear();
  for (int i = 0; i < ASource.GetCount(); ++i) ATarget.AddItem(ASource.GetItemIntf(i));
}

void TBaseFilterData::InternalError(const char* AWhere) {
  throw std::logic_error(std::string(AWhere) + ": an item of a class these views never show");
}

namespace {

// Whether the node is shown; every shown node below it (and it) goes into AShown.
bool VisitNode(THierarchyViewItem* ANode, TBaseFilterData& AFilter, QSet<const THierarchyViewItem*>& AShown) {
  bool anyChild = false;
  const int count = ANode->GetCount();
  // The recursive call stands left of ||, so it runs even when an earlier child is shown; swapped,
  // the later siblings' subtrees would be skipped and missing from AShown.
  for (int i = 0; i < count; ++i) anyChild = VisitNode(ANode->GetItem(i), AFilter, AShown) || anyChild;
  const bool result = anyChild || AFilter.DoFilterNodeItem(ANode);
  if (result) AShown.insert(ANode);
  return result;
}

}  // namespace

QSet<const THierarchyViewItem*> OVLGetShownViewItems(const THierarchyView& AView, TBaseFilterData& AFilter) {
  AFilter.BeforeFilterItems();
  QSet<const THierarchyViewItem*> shown;
  for (int i = 0; i < AView.GetRootCount(); ++i) VisitNode(AView.GetRootItem(i), AFilter, shown);
  return shown;
}

TOVLVoltageFilterData::TOVLVoltageFilterData() : TBaseFilterData(false) { Clear(); }

bool TOVLVoltageFilterData::DoFilterItem(TBaseClassifierItem* AnItem) {
  return !FExportFilteringMode || IsListEmpty(&FVoltages) || FVoltages.ContainsItem(AnItem);
}
