#pragma once

// A small tree of reference-book items with a sort order per node, from which the reliability forms build
// their own row trees. It is a type of its own, apart from the report item trees of Common/TreeNodeU.h
// (which carry levels): hence its namespace.
//
//   auto root = ovl_sorted_tree::TTreeNode::Create();                 // no item, sort order -1
//   auto node = root->GetOrCreateChild(object, 2);                   // again: the same node, order kept
//   for (const auto& child : root->GetOrderedChilds()) ...           // ascending by sort order
//
// A node holds its children; the parent link is weak, so a tree lives as long as its root is held.
// Children come in the order they were first created. Built and read on one thread at a time.

#include "Classifiers/BaseClassifierU.h"
#include "Reports/Common/OVLOrderedMapU.h"

#include <QList>

#include <memory>

namespace ovl_sorted_tree {

class ITreeNode;
using ITreeNodePtr = std::shared_ptr<ITreeNode>;

class ITreeNode {
 public:
  virtual ~ITreeNode() = default;
  virtual QList<ITreeNodePtr> GetChilds() const = 0;
  virtual ITreeNodePtr GetParent() const = 0;
  virtual TBaseClassifierItem* GetItem() const = 0;
  virtual bool GetHasChilds() const = 0;
  virtual bool GetHasParent() const = 0;
  // The child of AnItem, created with sort order 0 when missing.
  virtual ITreeNodePtr GetOrCreateChild(TBaseClassifierItem* AnItem) = 0;
  // The child of AnItem, created with ASortOrder when missing; an existing child keeps its own order.
  virtual ITreeNodePtr GetOrCreateChild(TBaseClassifierItem* AnItem, int ASortOrder) = 0;
  virtual int GetSortOrder() const = 0;
  // The children ascending by sort order; equal orders keep their creation order.
  virtual QList<ITreeNodePtr> GetOrderedChilds() const = 0;
};

// Ascending by sort order.
bool TreeNodeSortOrderComparer(const ITreeNodePtr& ALeft, const ITreeNodePtr& ARight);

class TTreeNode final : public ITreeNode, public std::enable_shared_from_this<TTreeNode> {
 public:
  // A root: no item, no parent, sort order -1.
  static std::shared_ptr<TTreeNode> Create();
  static std::shared_ptr<TTreeNode> Create(TBaseClassifierItem* AnItem, int ASortOrder,
                                           const ITreeNodePtr& AParent);

  QList<ITreeNodePtr> GetChilds() const override;
  ITreeNodePtr GetParent() const override { return FParent.lock(); }
  TBaseClassifierItem* GetItem() const override { return FItem; }
  bool GetHasChilds() const override { return !FChilds.IsEmpty(); }
  bool GetHasParent() const override { return !FParent.expired(); }
  ITreeNodePtr GetOrCreateChild(TBaseClassifierItem* AnItem) override { return GetOrCreateChild(AnItem, 0); }
  ITreeNodePtr GetOrCreateChild(TBaseClassifierItem* AnItem, int ASortOrder) override;
  int GetSortOrder() const override { return FSortOrder; }
  QList<ITreeNodePtr> GetOrderedChilds() const override;

  TTreeNode(TBaseClassifierItem* AnItem, int ASortOrder, const ITreeNodePtr& AParent)
      : FItem(AnItem), FSortOrder(ASortOrder), FParent(AParent) {}

 private:
  TBaseClassifierItem* FItem;
  int FSortOrder;
  std::weak_ptr<ITreeNode> FParent;
  TOVLOrderedMap<TBaseClassifierItem*, ITreeNodePtr> FChilds;
};

}  // namespace ovl_sorted_tree
