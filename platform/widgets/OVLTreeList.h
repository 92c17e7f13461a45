#pragma once

// The tree list of the screens: a QTreeView over a tree data source, through a sort-and-filter proxy of
// its own. The public operations take and give indexes of the data source (nodes), never of the proxy.
// A node keeps its identity through resets by its key (SetNodeKeyFunction: an item's address or hash),
// so hidden nodes and the expand state survive DataChanged of the source.
//
//   auto* tree = new TOVLTreeList(page);
//   tree->SetDataSource(source);
//   tree->SetNodeKeyFunction([](const QModelIndex& node) { return HashOf(ItemOf(node)); });
//   tree->ApplyExpandState([&](const QModelIndex& node) { return remembered.value(key, true); });
//   tree->SetNodeVisible(node, false);                  // stays hidden after source->DataChanged()
//   const int offset = tree->VisibleIndexOf(tree->FocusedNode()) - tree->TopVisibleIndex();
//   ...
//   tree->SetTopVisibleIndex(tree->VisibleIndexOf(node) - offset);
//
// Visible indexes count the shown rows from the top (through expanded nodes only). Rows have one
// height, so positions are arithmetic, not walks. Window thread only.

#include "platform/widgets/OVLItemViews.h"

#include <QTreeView>

#include <functional>
#include <optional>

class TOVLTreeList : public QTreeView, public TOVLGuardedView {
  Q_OBJECT
 public:
  explicit TOVLTreeList(QWidget* AParent = nullptr);

  void SetDataSource(QAbstractItemModel* ASource);
  QAbstractItemModel* DataSource() const { return FSource; }
  // A proxy with the data source's nodes that adds columns of its own (a check column, say) between the
  // data source and the tree; not owned, null removes it. Every operation still takes and gives the data
  // source's nodes, and the key, filter and compare functions are given them too.
  void SetColumnDecorator(QAbstractProxyModel* ADecorator);
  QAbstractProxyModel* ColumnDecorator() const { return FDecorator; }
  TOVLViewProxyModel* Proxy() const { return FProxy; }

  // Identity of a node across resets; by default the index's internal id (the node's address).
  void SetNodeKeyFunction(TOVLNodeKeyFunction AKey);
  quint64 KeyOf(const QModelIndex& ANode) const { return FProxy->KeyOf(ANode); }

  // The focused node (invalid without focus). Setting focuses without selecting, scrolls it into view,
  // and raises FocusedNodeChanged unless an event guard holds it; an invalid node clears the focus and
  // the selection.
  QModelIndex FocusedNode() const;
  void SetFocusedNode(const QModelIndex& ANode);
  QModelIndexList SelectedNodes() const;

  // Hidden nodes hide their subtrees; they stay hidden through resets of the source.
  void SetNodeVisible(const QModelIndex& ANode, bool AVisible);
  bool IsNodeVisible(const QModelIndex& ANode) const;
  // The node test of a filter (null shows every node); a node that fails stays when a descendant passes.
  void SetNodeFilter(TOVLRecordFilter AFilter);

  // Expand state, remembered by key: it survives resets and filtering.
  bool IsNodeExpanded(const QModelIndex& ANode) const;
  void SetNodeExpanded(const QModelIndex& ANode, bool AExpanded);
  // One pass over every node with children: the answer expands or collapses it, no answer leaves it.
  void ApplyExpandState(const std::function<std::optional<bool>(const QModelIndex& ANode)>& AState);
  QSet<quint64> ExpandedKeys() const { return FExpandedKeys; }
  // While held, a reset of the source leaves the open nodes to an ApplyExpandState that answers every node
  // (the refill of a page, which expands the tree itself); released without one, the keys open them again.
  void HoldExpandRestore(bool AHold);

  // Shown rows: count, position of a node (-1 when it is not shown), node at a position.
  int VisibleCount() const;
  int VisibleIndexOf(const QModelIndex& ANode) const;
  QModelIndex VisibleNodeAt(int AVisibleIndex) const;
  // The row at the top of the viewport, and scrolling to put another there (kept in range).
  int TopVisibleIndex() const;
  void SetTopVisibleIndex(int AVisibleIndex);
  QModelIndex TopNode() const { return VisibleNodeAt(TopVisibleIndex()); }
  void SetTopNode(const QModelIndex& ANode) { SetTopVisibleIndex(VisibleIndexOf(ANode)); }

  // Nodes the keyboard and the mouse pass over (group headers, say); null makes every node focusable.
  void SetFocusableFunction(std::function<bool(const QModelIndex& ANode)> AFocusable);

  // Tab and Shift+Tab step through the cells of a row, then on to the next (previous) row, also while a
  // cell is edited; off, Tab leaves the tree as usual.
  void SetTabMovesToNextCell(bool AValue);

  void SetFooterVisible(bool AVisible);
  bool IsFooterVisible() const;
  void SetFooterText(const QString& AText);
  TOVLViewFooter* Footer() const { return FFooter; }

  QModelIndex ToSource(const QModelIndex& AViewIndex) const {
    return FProxy->ToNode(FProxy->mapToSource(AViewIndex));
  }
  QModelIndex FromSource(const QModelIndex& ANode) const {
    return FProxy->mapFromSource(FProxy->FromNode(ANode));
  }
  QModelIndex HotNode() const { return ToSource(FHotIndex); }

 signals:
  void FocusedNodeChanged(const QModelIndex& ANode);
  // A node was expanded or collapsed (by the user or by code); held back by an event guard.
  void NodeExpandedChanged(const QModelIndex& ANode, bool AExpanded);

 protected:
  void currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) override;
  QModelIndex moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers AModifiers) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void updateGeometries() override;
  bool viewportEvent(QEvent* AEvent) override;

 private:
  bool IsFocusable(const QModelIndex& AViewIndex) const;
  int RowHeight() const;
  void RestoreExpandState();
  // True when the tree is on a hidden tab of a shown window: the restore then waits for showEvent.
  bool DeferredWhileHidden();
  void RememberExpanded(const QModelIndex& ANode, bool AExpanded);

  TOVLViewProxyModel* FProxy;
  QAbstractItemModel* FSource = nullptr;
  QAbstractProxyModel* FDecorator = nullptr;
  TOVLViewFooter* FFooter;
  QSet<quint64> FExpandedKeys;
  std::function<bool(const QModelIndex&)> FFocusable;
  QPersistentModelIndex FHotIndex;
  bool FRestoring = false;
  bool FRestorePending = false;
  bool FRestoreHeld = false;
  bool FTabToNextCell = false;
};
