#pragma once

// Small trees of items with levels, for the reports: a root without item at level 0, children created
// on demand per item, and routines that copy a hierarchy view into such a tree and filter it.
//
//   auto root = TTreeNodeHelper::CreateNode<TBaseClassifierItem>(nullptr, nullptr, 0);
//   auto child = TTreeNodeHelper::GetOrCreateChild<TBaseClassifierItem>(root, item);   // level 1
//
// A node holds its children; its parent link is weak, so a tree lives as long as its root (or the node
// of a subtree) is held. Built and read on one thread at a time.

#include "Common/CollectionsU.h"
#include "Common/OVLExceptionsU.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

template <class T>
class ITreeNode;
template <class T>
using ITreeNodePtr = std::shared_ptr<ITreeNode<T>>;

template <class T>
class ITreeNodeEditor {
 public:
  virtual ~ITreeNodeEditor() = default;
  // Appends the node unless it is a child already.
  virtual void AddChild(const ITreeNodePtr<T>& ANode) = 0;
  // Sets the parent link only.
  virtual void SetParent(const ITreeNodePtr<T>& AParent) = 0;
  // The child holding AnItem, created at the next level when there is none.
  virtual ITreeNodePtr<T> GetOrCreateChild(T* AnItem) = 0;
};

template <class T>
class ITreeNode {
 public:
  virtual ~ITreeNode() = default;
  // The live child list: changing it is allowed (the item map is rebuilt on its next use).
  virtual IList<ITreeNodePtr<T>> GetChilds() const = 0;
  virtual ITreeNodePtr<T> GetParent() const = 0;
  virtual T* GetItem() const = 0;
  virtual bool GetHasChilds() const = 0;
  virtual bool GetHasParent() const = 0;
  virtual bool GetHasChildItem(T* AnItem) = 0;
  virtual int GetLevel() const = 0;
};

template <class T>
class TTreeNode final : public ITreeNodeEditor<T>,
                        public ITreeNode<T>,
                        public std::enable_shared_from_this<TTreeNode<T>> {
 public:
  TTreeNode(T* AItem, int ALevel, const ITreeNodePtr<T>& AParent)
      : FItem(AItem),
        FChildNodes(TCollections::CreateList<ITreeNodePtr<T>>()),
        FParent(AParent),
        FLevel(ALevel) {
    FChildNodes->SetOnNotify([this](const ITreeNodePtr<T>&, TCollectionNotification) {
      if (!FOwnChange) FUpdateChildItemToNodeMap = true;
    });
  }

  void AddChild(const ITreeNodePtr<T>& ANode) override {
    if (!ANode || FChildNodes->Contains(ANode)) return;
    FChildNodes->Add(ANode);
  }
  void SetParent(const ITreeNodePtr<T>& AParent) override { FParent = AParent; }
  ITreeNodePtr<T> GetOrCreateChild(T* AnItem) override {
    UpdateMap();
    if (const auto it = FChildItemToNodeMap.constFind(AnItem); it != FChildItemToNodeMap.cend())
      return it.value();
    ITreeNodePtr<T> child = std::make_shared<TTreeNode<T>>(AnItem, FLevel + 1, this->shared_from_this());
    FOwnChange = true;
    FChildNodes->Add(child);
    FOwnChange = false;
    FChildItemToNodeMap.insert(AnItem, child);
    return child;
  }

  IList<ITreeNodePtr<T>> GetChilds() const override { return FChildNodes; }
  ITreeNodePtr<T> GetParent() const override { return FParent.lock(); }
  T* GetItem() const override { return FItem; }
  bool GetHasChilds() const override { return FChildNodes->GetCount() > 0; }
  bool GetHasParent() const override { return !FParent.expired(); }
  bool GetHasChildItem(T* AnItem) override {
    UpdateMap();
    return FChildItemToNodeMap.contains(AnItem);
  }
  int GetLevel() const override { return FLevel; }

 private:
  void UpdateMap() {
    if (!FUpdateChildItemToNodeMap) return;
    FChildItemToNodeMap.clear();
    for (const ITreeNodePtr<T>& child : *FChildNodes)
      if (!FChildItemToNodeMap.contains(child->GetItem()))
        FChildItemToNodeMap.insert(child->GetItem(), child);
    FUpdateChildItemToNodeMap = false;
  }

  T* FItem;
  QHash<T*, ITreeNodePtr<T>> FChildItemToNodeMap;
  IList<ITreeNodePtr<T>> FChildNodes;
  std::weak_ptr<ITreeNode<T>> FParent;
  bool FUpdateChildItemToNodeMap = false;
  bool FOwnChange = false;
  int FLevel;
};

class TTreeNodeHelper final {
 public:
  template <class T>
  static ITreeNodePtr<T> CreateNode(T* AItem, const ITreeNodePtr<T>& AParent, int ALevel) {
    ITreeNodePtr<T> node = std::make_shared<TTreeNode<T>>(AItem, ALevel, AParent);
    AddAsChild<T>(AParent, node);
    return node;
  }
  template <class T>
  static ITreeNodePtr<T> GetOrCreateChild(const ITreeNodePtr<T>& AParent, T* AnItem) {
    return Editor<T>(AParent)->GetOrCreateChild(AnItem);
  }
  // Nothing without a parent; a parent without the editor interface raises.
  template <class T>
  static void AddAsChild(const ITreeNodePtr<T>& AParent, const ITreeNodePtr<T>& AChild) {
    if (AParent) Editor<T>(AParent)->AddChild(AChild);
  }
  // The number of ancestors.
  template <class T>
  static int GetNodeLevel(const ITreeNodePtr<T>& ANode) {
    int level = 0;
    for (ITreeNodePtr<T> parent = ANode ? ANode->GetParent() : nullptr; parent; parent = parent->GetParent())
      ++level;
    return level;
  }

  // Copies the subtree of ASourceItem under AParent (required): each target item gets the level below
  // its parent node, recorded in AnItemToLevelMap (a later equal item overwrites it).
  template <class T, class S>
  static void FillMaps(S* ASourceItem, const ITreeNodePtr<T>& AParent,
                       const std::function<QList<S*>(S*)>& AGetLinkedItemsFunction,
                       QHash<T*, int>* AnItemToLevelMap, const std::function<T*(S*)>& AGetTargetTypedItem) {
    if (!AParent) throw std::logic_error("TTreeNodeHelper.FillMaps: no parent node");
    T* target = AGetTargetTypedItem(ASourceItem);
    const int level = GetNodeLevel<T>(AParent) + 1;
    if (AnItemToLevelMap) AnItemToLevelMap->insert(target, level);
    const ITreeNodePtr<T> node = CreateNode<T>(target, AParent, level);
    for (S* child : AGetLinkedItemsFunction(ASourceItem))
      FillMaps<T, S>(child, node, AGetLinkedItemsFunction, AnItemToLevelMap, AGetTargetTypedItem);
  }

  // A filtered copy: items AMatchFunction rejects are left out and their matching descendants hang under
  // the nearest matching ancestor with the levels of the full copy; ATerminateFunction stops the walk.
  template <class T, class S>
  static void ConvertWithFiltration(S* ASourceItem, const ITreeNodePtr<T>& AParent,
                                    const std::function<QList<S*>(S*)>& AGetLinkedItemsFunction,
                                    ITreeNodePtr<T>& AResult, const QHash<T*, int>* AnItemToLevelMap,
                                    const std::function<bool(S*)>& AMatchFunction,
                                    const std::function<bool()>& ATerminateFunction,
                                    const std::function<T*(S*)>& AGetTargetTypedItem) {
    AResult = AParent;
    if (ATerminateFunction && ATerminateFunction()) return;
    if (AMatchFunction(ASourceItem)) {
      T* target = AGetTargetTypedItem(ASourceItem);
      AResult = CreateNode<T>(target, AParent, AnItemToLevelMap ? AnItemToLevelMap->value(target, 0) : 0);
    }
    const ITreeNodePtr<T> parent = AResult;
    for (S* child : AGetLinkedItemsFunction(ASourceItem)) {
      ITreeNodePtr<T> ignored;
      ConvertWithFiltration<T, S>(child, parent, AGetLinkedItemsFunction, ignored, AnItemToLevelMap,
                                  AMatchFunction, ATerminateFunction, AGetTargetTypedItem);
    }
  }

 private:
  template <class T>
  static ITreeNodeEditor<T>* Editor(const ITreeNodePtr<T>& ANode) {
    auto* editor = dynamic_cast<ITreeNodeEditor<T>*>(ANode.get());
    if (!editor) throw Exception(QStringLiteral("Операция добавления дочернего узла не поддерживается"));
    return editor;
  }
};
