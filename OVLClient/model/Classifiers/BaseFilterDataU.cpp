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
  ATarget.Clear();
  for (int i = 0; i < ASource.GetCount(); ++i) ATarget.AddItem(ASource.GetItemIntf(i));
}

void TBaseFilterData::InternalError(const char* AWhere) {
  throw std::logic_error(std::string(AWhere) + ": an item of a class these views never show");
}

QSet<const THierarchyViewItem*> OVLGetShownViewItems(const THierarchyView& AView, TBaseFilterData& AFilter) {
  AFilter.BeforeFilterItems();
  QSet<const THierarchyViewItem*> shown;
  std::function<bool(THierarchyViewItem*)> visit = [&](THierarchyViewItem* ANode) {
    bool anyChild = false;
    for (int i = 0; i < ANode->GetCount(); ++i) anyChild = visit(ANode->GetItem(i)) || anyChild;
    const bool result = anyChild || AFilter.DoFilterNodeItem(ANode);
    if (result) shown.insert(ANode);
    return result;
  };
  for (int i = 0; i < AView.GetRootCount(); ++i) visit(AView.GetRootItem(i));
  return shown;
}

TOVLVoltageFilterData::TOVLVoltageFilterData() : TBaseFilterData(false) { Clear(); }

bool TOVLVoltageFilterData::DoFilterItem(TBaseClassifierItem* AnItem) {
  return !FExportFilteringMode || IsListEmpty(&FVoltages) || FVoltages.ContainsItem(AnItem);
}
