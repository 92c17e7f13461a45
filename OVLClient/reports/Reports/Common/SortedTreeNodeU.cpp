/*
 * Builds and reads the sorted tree: children are kept in creation order, keyed by their item, and
 * sorted only in the copy that GetOrderedChilds returns.
 */
#include "Reports/Common/SortedTreeNodeU.h"

#include <algorithm>

namespace ovl_sorted_tree {

bool TreeNodeSortOrderComparer(const ITreeNodePtr& ALeft, const ITreeNodePtr& ARight) {
  return ALeft->GetSortOrder() < ARight->GetSortOrder();
}

std::shared_ptr<TTreeNode> TTreeNode::Create() { return std::make_shared<TTreeNode>(nullptr, -1, nullptr); }

std::shared_ptr<TTreeNode> TTreeNode::Create(TBaseClassifierItem* AnItem, int ASortOrder,
                                             const ITreeNodePtr& AParent) {
  // Sets only the child's link to its parent; the parent lists the node only when it is made
  // through GetOrCreateChild.
  return std::make_shared<TTreeNode>(AnItem, ASortOrder, AParent);
}

QList<ITreeNodePtr> TTreeNode::GetChilds() const {
  QList<ITreeNodePtr> result;
  result.reserve(FChilds.GetCount());
  for (const auto& [item, child] : FChilds) result.append(child);
  return result;
}

ITreeNodePtr TTreeNode::GetOrCreateChild(TBaseClassifierItem* AnItem, int ASortOrder) {
  bool added = false;
  ITreeNodePtr& child = FChilds.GetOrAdd(AnItem, added);
  // Fills the slot that GetOrAdd has just made. shared_from_this needs this node to be held by a
  // shared_ptr already, as Create ensures; on a node built any other way it throws
  // std::bad_weak_ptr.
  if (added) child = Create(AnItem, ASortOrder, shared_from_this());
  return child;
}

QList<ITreeNodePtr> TTreeNode::GetOrderedChilds() const {
  QList<ITreeNodePtr> result = GetChilds();
  std::stable_sort(result.begin(), result.end(), TreeNodeSortOrderComparer);
  return result;
}

}  // namespace ovl_sorted_tree
