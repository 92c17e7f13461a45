#pragma once

// The tree list of the screens: the shown nodes of a tree data source as rows of a table view, each
// drawn with its indentation and branch indicator. The public operations take and give indexes of the
// data source (nodes), never of the rows. A node keeps its identity through resets by its key
// (SetNodeKeyFunction: an item's address or hash), so hidden nodes and the expand state survive
// DataChanged of the source.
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
// Visible indexes count the shown rows from the top (through expanded nodes only): they are the rows
// of the view's model. Only the rows painted, searched or asked for are ordered and read, so a tree of
// a million open nodes opens at once. Window thread only.

#include "platform/widgets/OVLItemViews.h"
#include "platform/widgets/OVLTreeRows.h"

#include <QTableView>

#include <functional>
#include <optional>

class TOVLTreeList : public QTableView, public TOVLGuardedView {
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
  // The rows shown: the sort, filter and hidden keys of the tree.
  TOVLTreeRowModel* Proxy() const { return FRows; }

  // Identity of a node across resets; by default the index's internal id (the node's address).
  void SetNodeKeyFunction(TOVLNodeKeyFunction AKey);
  quint64 KeyOf(const QModelIndex& ANode) const { return FRows->KeyOf(ANode); }

  // The focused node (invalid without focus). Setting focuses without selecting, opens its parents,
  // scrolls it into view, and raises FocusedNodeChanged unless an event guard holds it; an invalid node
  // clears the focus and the selection.
  QModelIndex FocusedNode() const;
  void SetFocusedNode(const QModelIndex& ANode);
  QModelIndexList SelectedNodes() const;

  // Hidden nodes hide their subtrees; they stay hidden through resets of the source.
  void SetNodeVisible(const QModelIndex& ANode, bool AVisible);
  // Whether the node passes the filter and is not hidden, nor any of its ancestors (open or not).
  bool IsNodeVisible(const QModelIndex& ANode) const;
  // The node test of a filter (null shows every node); a node that fails stays when a descendant passes.
  void SetNodeFilter(TOVLRecordFilter AFilter);

  // The shown children of a node (invalid: the top nodes) in display order, open or not.
  int ChildCount(const QModelIndex& ANode) const { return FRows->ShownChildCount(ANode); }
  QModelIndex Child(const QModelIndex& ANode, int APosition) const {
    return FRows->ShownChild(ANode, APosition);
  }
  // A shown node's place among the shown children of its parent (-1 when it is not shown).
  int PositionOf(const QModelIndex& ANode) const { return FRows->ShownPosition(ANode); }

  // Expand state, remembered by key: it survives resets and filtering.
  bool IsNodeExpanded(const QModelIndex& ANode) const;
  void SetNodeExpanded(const QModelIndex& ANode, bool AExpanded);
  // One pass over every node with children: the answer expands or collapses it, no answer leaves it.
  void ApplyExpandState(const std::function<std::optional<bool>(const QModelIndex& ANode)>& AState);
  QSet<quint64> ExpandedKeys() const { return FRows->ExpandedKeys(); }
  // While held, a reset of the source leaves the open nodes to an ApplyExpandState that answers every node
  // (the refill of a page, which expands the tree itself); released without one, the keys open them again.
  void HoldExpandRestore(bool AHold);

  // Shown rows: count, position of a node (-1 when it is not shown), node at a position.
  int VisibleCount() const { return FRows->rowCount(); }
  int VisibleIndexOf(const QModelIndex& ANode) const { return FRows->RowOf(ANode); }
  QModelIndex VisibleNodeAt(int AVisibleIndex) const { return FRows->NodeAt(AVisibleIndex); }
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

  // A row of the view (any column) as the data source's node at that column, and back.
  QModelIndex ToSource(const QModelIndex& AViewIndex) const {
    return FRows->ToNode(FRows->SourceIndex(AViewIndex));
  }
  QModelIndex FromSource(const QModelIndex& ANode) const;
  QModelIndex HotNode() const { return ToSource(FHotIndex); }

  // ---- what a tree view offers, on rows of the view ----
  QHeaderView* header() const { return horizontalHeader(); }
  void setHeaderHidden(bool AHide) { horizontalHeader()->setHidden(AHide); }
  bool isHeaderHidden() const { return horizontalHeader()->isHidden(); }
  void setRootIsDecorated(bool AShow);
  bool rootIsDecorated() const { return FRootDecorated; }
  void setIndentation(int AnIndentation);
  int indentation() const { return FIndentation; }
  void setItemsExpandable(bool AnEnable) { FItemsExpandable = AnEnable; }
  bool itemsExpandable() const { return FItemsExpandable; }
  void setExpandsOnDoubleClick(bool AnEnable) { FExpandsOnDoubleClick = AnEnable; }
  bool expandsOnDoubleClick() const { return FExpandsOnDoubleClick; }
  // Rows always have one height; every column shows the focus of the current row.
  void setUniformRowHeights(bool) {}
  void setAllColumnsShowFocus(bool) {}
  bool isExpanded(const QModelIndex& AViewIndex) const;
  void setExpanded(const QModelIndex& AViewIndex, bool AExpanded);
  void expand(const QModelIndex& AViewIndex) { setExpanded(AViewIndex, true); }
  void collapse(const QModelIndex& AViewIndex) { setExpanded(AViewIndex, false); }
  void expandRecursively(const QModelIndex& AViewIndex);
  void expandAll();
  // Opens every node down to ADepth (0: the top nodes) and closes the deeper ones.
  void expandToDepth(int ADepth);
  void collapseAll();
  QModelIndex indexBelow(const QModelIndex& AViewIndex) const;
  QModelIndex indexAbove(const QModelIndex& AViewIndex) const;
  // The node's depth (0 at the top) and whether it shows children, for a row.
  int LevelOfRow(int ARow) const { return FRows->LevelAt(ARow); }
  bool RowHasChildren(int ARow) const { return FRows->HasChildrenAt(ARow); }
  QRect visualRect(const QModelIndex& AnIndex) const override;
  using QTableView::sizeHintForRow;
  int sizeHintForColumn(int AColumn) const override;

 signals:
  void FocusedNodeChanged(const QModelIndex& ANode);
  // A node was expanded or collapsed (by the user or by code); held back by an event guard.
  void NodeExpandedChanged(const QModelIndex& ANode, bool AExpanded);
  // A row was expanded or collapsed one at a time (by the user or by code), as a tree view tells it.
  void expanded(const QModelIndex& AViewIndex);
  void collapsed(const QModelIndex& AViewIndex);

 protected:
  void currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) override;
  QModelIndex moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers AModifiers) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void showEvent(QShowEvent* AEvent) override;
  void updateGeometries() override;
  bool viewportEvent(QEvent* AEvent) override;

 private:
  bool IsFocusable(const QModelIndex& AViewIndex) const;
  int RowHeight() const;
  void UpdateRowHeight();
  void RestoreExpandState();
  // True when the tree is on a hidden tab of a shown window: the restore then waits for showEvent.
  bool DeferredWhileHidden();
  // Room left of a row's first cell (levels and the root's indicator), and where its indicator is.
  int IndentOfRow(int ARow) const;
  QRect IndicatorRect(int ARow) const;
  void PaintRow(QPainter& APainter, const QStyleOptionViewItem& AnOption, int ARow, int AY, int AHeight);
  // Opens or closes a row's node with the signals a user's action raises.
  void ToggleRow(int ARow, bool AExpanded);
  void SetNodeExpandedTold(const QModelIndex& ANode, bool AExpanded);

  TOVLTreeRowModel* FRows;
  QAbstractItemModel* FSource = nullptr;
  QAbstractProxyModel* FDecorator = nullptr;
  TOVLViewFooter* FFooter;
  std::function<bool(const QModelIndex&)> FFocusable;
  QPersistentModelIndex FHotIndex;
  bool FRestorePending = false;
  bool FRestoreHeld = false;
  bool FTabToNextCell = false;
  bool FRootDecorated = true;
  bool FItemsExpandable = true;
  bool FExpandsOnDoubleClick = true;
  int FIndentation = 20;
};
