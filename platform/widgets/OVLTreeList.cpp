#include "platform/widgets/OVLTreeList.h"

#include <QHeaderView>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

TOVLTreeList::TOVLTreeList(QWidget* AParent)
    : QTreeView(AParent), FProxy(new TOVLViewProxyModel(this)), FFooter(nullptr) {
  setModel(FProxy);
  setUniformRowHeights(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  header()->setSortIndicator(-1, Qt::AscendingOrder);
  setSortingEnabled(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  setWordWrap(false);
  // Typing searches (incremental search); F2 and a double click edit.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  header()->setSectionsMovable(true);
  header()->setStretchLastSection(false);
  setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_Hover);
  setItemDelegate(new TOVLHotTrackDelegate(this, [this](const QModelIndex& AIndex) {
    return FHotIndex.isValid() && AIndex.row() == FHotIndex.row() && AIndex.parent() == FHotIndex.parent();
  }));
  FFooter = new TOVLViewFooter(this, header());
  FFooter->hide();

  connect(this, &QTreeView::expanded, this, [this](const QModelIndex& AIndex) {
    const QModelIndex node = ToSource(AIndex);
    FExpandedKeys.insert(KeyOf(node));
    if (!IsEventsBlocked()) emit NodeExpandedChanged(node, true);
  });
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& AIndex) {
    const QModelIndex node = ToSource(AIndex);
    FExpandedKeys.remove(KeyOf(node));
    if (!IsEventsBlocked()) emit NodeExpandedChanged(node, false);
  });
  // The view forgets its expanded nodes at a reset and when the filter takes rows out; the keys bring
  // them back.
  connect(FProxy, &QAbstractItemModel::modelReset, this, [this] {
    if (!DeferredWhileHidden()) RestoreExpandState();
  });
  connect(FProxy, &QAbstractItemModel::layoutChanged, this, [this] {
    if (!FRestoring && !DeferredWhileHidden()) RestoreExpandState();
  });
  connect(FProxy, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex& AParentIndex, int AFirst, int ALast) {
            if (FRestoring || FExpandedKeys.isEmpty() || DeferredWhileHidden()) return;
            scheduleDelayedItemsLayout();
            std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& AIndex) {
              if (FExpandedKeys.contains(KeyOf(ToSource(AIndex)))) setExpanded(AIndex, true);
              for (int row = 0, count = FProxy->rowCount(AIndex); row < count; ++row)
                walk(FProxy->index(row, 0, AIndex));
            };
            for (int row = AFirst; row <= ALast; ++row) walk(FProxy->index(row, 0, AParentIndex));
          });
}

void TOVLTreeList::SetDataSource(QAbstractItemModel* ASource) {
  FExpandedKeys.clear();
  FSource = ASource;
  if (FDecorator != nullptr) FDecorator->setSourceModel(ASource);
  FProxy->setSourceModel(FDecorator != nullptr ? static_cast<QAbstractItemModel*>(FDecorator) : ASource);
}

void TOVLTreeList::SetColumnDecorator(QAbstractProxyModel* ADecorator) {
  // The nodes stay the same, so does their expand state.
  const QSet<quint64> expanded = FExpandedKeys;
  FDecorator = ADecorator;
  FProxy->SetDecorator(ADecorator);
  SetDataSource(FSource);
  FExpandedKeys = expanded;
  RestoreExpandState();
}

void TOVLTreeList::SetNodeKeyFunction(TOVLNodeKeyFunction AKey) {
  FProxy->SetKeyFunction(std::move(AKey));
  FExpandedKeys.clear();
}

QModelIndex TOVLTreeList::FocusedNode() const { return ToSource(currentIndex()); }

void TOVLTreeList::SetFocusedNode(const QModelIndex& ANode) {
  const QModelIndex index = FromSource(ANode);
  if (!index.isValid()) {
    selectionModel()->clear();
    return;
  }
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  scrollTo(index);
}

QModelIndexList TOVLTreeList::SelectedNodes() const {
  QModelIndexList nodes;
  for (const QModelIndex& index : selectionModel()->selectedRows()) nodes << ToSource(index);
  return nodes;
}

void TOVLTreeList::SetNodeVisible(const QModelIndex& ANode, bool AVisible) {
  FProxy->SetNodeHidden(KeyOf(ANode), !AVisible);
}

bool TOVLTreeList::IsNodeVisible(const QModelIndex& ANode) const {
  if (!ANode.isValid()) return false;
  // The proxy still maps the children of a hidden node: a node is shown only when its ancestors are.
  for (QModelIndex node = ANode; node.isValid(); node = node.parent())
    if (!FromSource(node).isValid()) return false;
  return true;
}

void TOVLTreeList::SetNodeFilter(TOVLRecordFilter AFilter) { FProxy->SetRecordFilter(std::move(AFilter)); }

bool TOVLTreeList::IsNodeExpanded(const QModelIndex& ANode) const {
  return FExpandedKeys.contains(KeyOf(ANode));
}

void TOVLTreeList::SetNodeExpanded(const QModelIndex& ANode, bool AExpanded) {
  const QModelIndex index = FromSource(ANode);
  if (index.isValid()) setExpanded(index, AExpanded);
  // A hidden node opens as it was told once it is shown again; so does a node of a tree waiting to be
  // shown, whose view does not know yet which nodes are open.
  if (!index.isValid() || FRestorePending) RememberExpanded(ANode, AExpanded);
}

void TOVLTreeList::RememberExpanded(const QModelIndex& ANode, bool AExpanded) {
  if (AExpanded)
    FExpandedKeys.insert(KeyOf(ANode));
  else
    FExpandedKeys.remove(KeyOf(ANode));
}

void TOVLTreeList::ApplyExpandState(const std::function<std::optional<bool>(const QModelIndex&)>& AState) {
  // With a relayout pending, expanding only records the node: one layout for the whole pass.
  scheduleDelayedItemsLayout();
  const QAbstractItemModel* source = FProxy->sourceModel();
  bool everyNode = true;
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& AParent) {
    for (int row = 0, count = FProxy->rowCount(AParent); row < count; ++row) {
      const QModelIndex index = FProxy->index(row, 0, AParent);
      // The source answers for a leaf at once; the proxy would map (and sort) its empty child list.
      const QModelIndex node = ToSource(index);
      if (!source->hasChildren(node) || !FProxy->hasChildren(index)) continue;
      if (const std::optional<bool> expanded = AState(node)) {
        setExpanded(index, *expanded);
        if (FRestorePending) RememberExpanded(node, *expanded);
      } else {
        everyNode = false;
      }
      walk(index);
    }
  };
  walk(QModelIndex());
  // Every shown node now opens as its key says: a restore waiting for the tree to be shown would only
  // repeat this pass.
  if (everyNode) FRestorePending = false;
}

// Expanding maps, and so sorts, every open node: a tree on a tab not shown waits until it is shown.
bool TOVLTreeList::DeferredWhileHidden() {
  if (FRestoreHeld) {
    FRestorePending = true;
    return true;
  }
  if (isVisible() || !window()->isVisible()) return false;
  FRestorePending = true;
  return true;
}

void TOVLTreeList::HoldExpandRestore(bool AHold) {
  FRestoreHeld = AHold;
  if (AHold || !FRestorePending || DeferredWhileHidden()) return;
  RestoreExpandState();
}

// The page showing the tree usually refills it at once; the restore waits for that, so it runs once.
void TOVLTreeList::showEvent(QShowEvent* AEvent) {
  QTreeView::showEvent(AEvent);
  if (FRestorePending)
    QTimer::singleShot(0, this, [this] {
      if (FRestorePending) RestoreExpandState();
    });
}

void TOVLTreeList::RestoreExpandState() {
  FRestorePending = false;
  if (FExpandedKeys.isEmpty()) return;
  FRestoring = true;
  const QSet<quint64> keys = FExpandedKeys;
  ApplyExpandState([&](const QModelIndex& ANode) -> std::optional<bool> {
    if (keys.contains(KeyOf(ANode))) return true;
    return std::nullopt;
  });
  FRestoring = false;
}

int TOVLTreeList::RowHeight() const {
  const QModelIndex first = FProxy->index(0, 0);
  return first.isValid() ? visualRect(first).height() : 0;
}

int TOVLTreeList::VisibleIndexOf(const QModelIndex& ANode) const {
  const QModelIndex index = FromSource(ANode);
  if (!index.isValid()) return -1;
  const QRect rect = visualRect(index);
  const int height = RowHeight();
  if (rect.isEmpty() || height <= 0) return -1;
  return (rect.top() + verticalOffset()) / height;
}

QModelIndex TOVLTreeList::VisibleNodeAt(int AVisibleIndex) const {
  const int height = RowHeight();
  if (AVisibleIndex < 0 || height <= 0) return {};
  int column = -1;
  for (int visual = 0; visual < header()->count() && column < 0; ++visual)
    if (!header()->isSectionHidden(header()->logicalIndex(visual))) column = header()->logicalIndex(visual);
  if (column < 0) return {};
  const int x = header()->sectionViewportPosition(column) + 1;
  const int y = AVisibleIndex * height - verticalOffset() + height / 2;
  const QModelIndex index = indexAt(QPoint(x, y));
  return index.isValid() ? ToSource(index.siblingAtColumn(0)) : QModelIndex();
}

int TOVLTreeList::VisibleCount() const {
  // Positions are arithmetic, so the count is a binary search for the first position past the end.
  int low = 0;
  int high = 1;
  while (VisibleNodeAt(high - 1).isValid()) high *= 2;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (VisibleNodeAt(middle).isValid())
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

int TOVLTreeList::TopVisibleIndex() const {
  const_cast<TOVLTreeList*>(this)->executeDelayedItemsLayout();
  return FProxy->rowCount() > 0 ? verticalScrollBar()->value() : -1;
}

void TOVLTreeList::SetTopVisibleIndex(int AVisibleIndex) {
  executeDelayedItemsLayout();
  updateGeometries();
  verticalScrollBar()->setValue(qMax(0, AVisibleIndex));
}

void TOVLTreeList::SetFocusableFunction(std::function<bool(const QModelIndex&)> AFocusable) {
  FFocusable = std::move(AFocusable);
}

bool TOVLTreeList::IsFocusable(const QModelIndex& AViewIndex) const {
  return !FFocusable || !AViewIndex.isValid() || FFocusable(ToSource(AViewIndex.siblingAtColumn(0)));
}

void TOVLTreeList::SetTabMovesToNextCell(bool AValue) {
  FTabToNextCell = AValue;
  setTabKeyNavigation(AValue);
}

QModelIndex TOVLTreeList::moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers AModifiers) {
  if (FTabToNextCell && (ACursorAction == MoveNext || ACursorAction == MovePrevious)) {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return QTreeView::moveCursor(MoveHome, AModifiers);
    // Cells in the order the header shows them, hidden columns passed over.
    const bool forward = ACursorAction == MoveNext;
    QHeaderView* columns = header();
    for (int visual = columns->visualIndex(current.column()) + (forward ? 1 : -1);
         visual >= 0 && visual < columns->count(); visual += forward ? 1 : -1) {
      const int logical = columns->logicalIndex(visual);
      if (!columns->isSectionHidden(logical)) return current.siblingAtColumn(logical);
    }
    QModelIndex row = forward ? indexBelow(current) : indexAbove(current);
    while (row.isValid() && !IsFocusable(row)) row = forward ? indexBelow(row) : indexAbove(row);
    if (!row.isValid()) return current;
    for (int visual = forward ? 0 : columns->count() - 1; visual >= 0 && visual < columns->count();
         visual += forward ? 1 : -1) {
      const int logical = columns->logicalIndex(visual);
      if (!columns->isSectionHidden(logical)) return row.siblingAtColumn(logical);
    }
    return row;
  }
  QModelIndex next = QTreeView::moveCursor(ACursorAction, AModifiers);
  if (!FFocusable) return next;
  // Steps over unfocusable nodes in the direction of the move; stays put when none is left.
  const QModelIndex start = currentIndex();
  const bool up = ACursorAction == MoveUp || ACursorAction == MovePageUp || ACursorAction == MoveHome ||
                  ACursorAction == MovePrevious;
  while (next.isValid() && !IsFocusable(next)) {
    const QModelIndex step = up ? indexAbove(next) : indexBelow(next);
    if (!step.isValid()) return start;
    next = step;
  }
  return next;
}

void TOVLTreeList::mousePressEvent(QMouseEvent* AEvent) {
  const QModelIndex index = indexAt(AEvent->position().toPoint());
  if (index.isValid() && !IsFocusable(index)) {
    // The click opens or closes the group instead of focusing it.
    if (model()->hasChildren(index.siblingAtColumn(0)))
      setExpanded(index.siblingAtColumn(0), !isExpanded(index.siblingAtColumn(0)));
    AEvent->accept();
    return;
  }
  QTreeView::mousePressEvent(AEvent);
}

void TOVLTreeList::SetFooterVisible(bool AVisible) {
  FFooter->setVisible(AVisible);
  updateGeometries();
}

bool TOVLTreeList::IsFooterVisible() const { return !FFooter->isHidden(); }
void TOVLTreeList::SetFooterText(const QString& AText) { FFooter->SetText(AText); }

void TOVLTreeList::currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) {
  QTreeView::currentChanged(ACurrent, APrevious);
  if (ACurrent.siblingAtColumn(0) == APrevious.siblingAtColumn(0)) return;
  if (!IsEventsBlocked()) emit FocusedNodeChanged(ToSource(ACurrent.siblingAtColumn(0)));
}

void TOVLTreeList::paintEvent(QPaintEvent* AEvent) {
  QTreeView::paintEvent(AEvent);
  OVLPaintNoData(this);
}

void TOVLTreeList::resizeEvent(QResizeEvent* AEvent) {
  QTreeView::resizeEvent(AEvent);
  FFooter->PlaceUnderViewport();
}

bool TOVLTreeList::viewportEvent(QEvent* AEvent) {
  if (const std::optional<QPoint> mouse = OVLHoverPosition(AEvent)) {
    const QModelIndex hot = mouse->x() >= 0 ? indexAt(*mouse).siblingAtColumn(0) : QModelIndex();
    if (hot != QModelIndex(FHotIndex)) {
      FHotIndex = hot;
      viewport()->update();
    }
  }
  return QTreeView::viewportEvent(AEvent);
}

// The view sets its viewport margins for its headers here; the footer takes its room below them.
void TOVLTreeList::updateGeometries() {
  QTreeView::updateGeometries();
  const QMargins margins = viewportMargins();
  const int bottom = FFooter != nullptr && !FFooter->isHidden() ? TOVLViewFooter::Height : 0;
  if (margins.bottom() != bottom) setViewportMargins(margins.left(), margins.top(), margins.right(), bottom);
  if (FFooter != nullptr) FFooter->PlaceUnderViewport();
}
