#include "platform/widgets/OVLTreeList.h"

#include <QApplication>
#include <QHeaderView>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

TOVLTreeList::TOVLTreeList(QWidget* AParent)
    : QTableView(AParent), FRows(new TOVLTreeRowModel(this)), FFooter(nullptr) {
  FIndentation = style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this);
  FRows->SetRestoreTest([this] { return !DeferredWhileHidden(); });
  setModel(FRows);
  setShowGrid(false);
  setCornerButtonEnabled(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  QHeaderView* columns = horizontalHeader();
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  columns->setHighlightSections(false);
  columns->setSectionsMovable(true);
  columns->setStretchLastSection(false);
  columns->setSortIndicator(-1, Qt::AscendingOrder);
  setSortingEnabled(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(false);
  // Typing searches (incremental search); F2 and a double click edit.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_Hover);
  setItemDelegate(new TOVLHotTrackDelegate(this, [this](const QModelIndex& AIndex) {
    return FHotIndex.isValid() && AIndex.row() == FHotIndex.row();
  }));
  FFooter = new TOVLViewFooter(this, horizontalHeader());
  FFooter->hide();
  const auto heights = [this] { UpdateRowHeight(); };
  connect(FRows, &QAbstractItemModel::modelReset, this, heights);
  connect(FRows, &QAbstractItemModel::layoutChanged, this, heights);
  connect(FRows, &QAbstractItemModel::rowsInserted, this, heights);
}

void TOVLTreeList::SetDataSource(QAbstractItemModel* ASource) {
  FRows->SetExpandedKeys({});
  FSource = ASource;
  if (FDecorator != nullptr) FDecorator->setSourceModel(ASource);
  FRows->SetSource(FDecorator != nullptr ? static_cast<QAbstractItemModel*>(FDecorator) : ASource,
                   FDecorator);
}

void TOVLTreeList::SetColumnDecorator(QAbstractProxyModel* ADecorator) {
  // The nodes stay the same, so does their expand state.
  const QSet<quint64> expanded = FRows->ExpandedKeys();
  FDecorator = ADecorator;
  SetDataSource(FSource);
  FRows->SetExpandedKeys(expanded);
  RestoreExpandState();
}

void TOVLTreeList::SetNodeKeyFunction(TOVLNodeKeyFunction AKey) {
  FRows->SetKeyFunction(std::move(AKey));
  FRows->SetExpandedKeys({});
}

QModelIndex TOVLTreeList::FromSource(const QModelIndex& ANode) const {
  if (!ANode.isValid()) return {};
  const int row = FRows->RowOf(ANode);
  return row >= 0 ? FRows->index(row, FRows->FromNode(ANode).column()) : QModelIndex();
}

QModelIndex TOVLTreeList::FocusedNode() const { return ToSource(currentIndex()); }

void TOVLTreeList::SetFocusedNode(const QModelIndex& ANode) {
  // A node under closed ones is shown by opening them, as a tree view scrolling to it does.
  if (ANode.isValid() && FRows->IsShown(ANode) && FRows->RowOf(ANode) < 0 && FItemsExpandable) {
    QList<QModelIndex> closed;
    for (QModelIndex parent = ANode.parent(); parent.isValid(); parent = parent.parent())
      if (!FRows->IsExpanded(parent)) closed.prepend(parent);
    for (const QModelIndex& parent : closed) SetNodeExpandedTold(parent, true);
  }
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
  FRows->SetNodeHidden(KeyOf(ANode), !AVisible);
}

bool TOVLTreeList::IsNodeVisible(const QModelIndex& ANode) const { return FRows->IsShown(ANode); }

void TOVLTreeList::SetNodeFilter(TOVLRecordFilter AFilter) { FRows->SetRecordFilter(std::move(AFilter)); }

bool TOVLTreeList::IsNodeExpanded(const QModelIndex& ANode) const {
  return FRows->ExpandedKeys().contains(KeyOf(ANode));
}

void TOVLTreeList::SetNodeExpanded(const QModelIndex& ANode, bool AExpanded) {
  // A hidden node opens as it was told once it is shown again.
  SetNodeExpandedTold(ANode, AExpanded);
  if (ANode.isValid()) FRows->RememberExpanded(KeyOf(ANode), AExpanded);
}

void TOVLTreeList::SetNodeExpandedTold(const QModelIndex& ANode, bool AExpanded) {
  const int row = FRows->RowOf(ANode);
  // The focus inside a subtree that closes goes to the node closing.
  if (!AExpanded && row >= 0 && currentIndex().row() > row &&
      currentIndex().row() <= row + FRows->RowsBelow(ANode))
    selectionModel()->setCurrentIndex(FRows->index(row, currentIndex().column()),
                                      QItemSelectionModel::NoUpdate);
  if (!FRows->SetExpanded(ANode, AExpanded)) return;
  FRows->RememberExpanded(KeyOf(ANode), AExpanded);
  if (!IsEventsBlocked()) emit NodeExpandedChanged(ANode, AExpanded);
  if (row >= 0) {
    const QModelIndex index = FRows->index(row, 0);
    if (AExpanded)
      emit expanded(index);
    else
      emit collapsed(index);
  }
}

void TOVLTreeList::ApplyExpandState(const std::function<std::optional<bool>(const QModelIndex&)>& AState) {
  const bool everyNode = FRows->ApplyExpandState(AState, [this](const QModelIndex& ANode, bool AExpanded) {
    if (!IsEventsBlocked()) emit NodeExpandedChanged(ANode, AExpanded);
  });
  // Every shown node now opens as its key says: a restore waiting for the tree to be shown would only
  // repeat this pass.
  if (everyNode) FRestorePending = false;
}

// A tree on a tab not shown opens its nodes when it is shown.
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

// The page showing the tree usually refills it at once; the restore waits for that, so it runs once. A
// tree hidden again meanwhile waits for its next show (its page may not have refilled it then).
void TOVLTreeList::showEvent(QShowEvent* AEvent) {
  QTableView::showEvent(AEvent);
  if (FRestorePending)
    QTimer::singleShot(0, this, [this] {
      if (FRestorePending && isVisible()) RestoreExpandState();
    });
}

void TOVLTreeList::RestoreExpandState() {
  FRestorePending = false;
  if (FRows->ExpandedKeys().isEmpty()) return;
  const QSet<quint64> keys = FRows->ExpandedKeys();
  FRows->ApplyExpandState([&](const QModelIndex& ANode) -> std::optional<bool> {
    if (keys.contains(KeyOf(ANode))) return true;
    return std::nullopt;
  });
}

bool TOVLTreeList::isExpanded(const QModelIndex& AViewIndex) const {
  return AViewIndex.isValid() && FRows->IsExpanded(FRows->NodeAt(AViewIndex.row()));
}

void TOVLTreeList::setExpanded(const QModelIndex& AViewIndex, bool AExpanded) {
  if (AViewIndex.isValid() && AViewIndex.model() == FRows) ToggleRow(AViewIndex.row(), AExpanded);
}

void TOVLTreeList::ToggleRow(int ARow, bool AExpanded) {
  const QModelIndex node = FRows->NodeAt(ARow);
  if (node.isValid()) SetNodeExpandedTold(node, AExpanded);
}

void TOVLTreeList::expandRecursively(const QModelIndex& AViewIndex) {
  if (!AViewIndex.isValid()) return;
  const QModelIndex top = FRows->NodeAt(AViewIndex.row());
  std::vector<QModelIndex> pending{top};
  while (!pending.empty()) {
    const QModelIndex node = pending.back();
    pending.pop_back();
    SetNodeExpandedTold(node, true);
    for (int child = 0, count = FRows->ShownChildCount(node); child < count; ++child)
      pending.push_back(FRows->ShownChild(node, child));
  }
}

void TOVLTreeList::expandAll() {
  FRows->ApplyExpandState([](const QModelIndex&) { return std::optional<bool>(true); });
}

void TOVLTreeList::expandToDepth(int ADepth) {
  FRows->ApplyExpandState([ADepth](const QModelIndex& ANode) -> std::optional<bool> {
    int level = 0;
    for (QModelIndex parent = ANode.parent(); parent.isValid(); parent = parent.parent()) ++level;
    return level <= ADepth;
  });
}

void TOVLTreeList::collapseAll() {
  FRows->ApplyExpandState([](const QModelIndex&) { return std::optional<bool>(false); });
}

void TOVLTreeList::setRootIsDecorated(bool AShow) {
  FRootDecorated = AShow;
  viewport()->update();
}

void TOVLTreeList::setIndentation(int AnIndentation) {
  FIndentation = AnIndentation;
  viewport()->update();
}

QModelIndex TOVLTreeList::indexBelow(const QModelIndex& AViewIndex) const {
  if (!AViewIndex.isValid() || AViewIndex.row() + 1 >= FRows->rowCount()) return {};
  return FRows->index(AViewIndex.row() + 1, AViewIndex.column());
}

QModelIndex TOVLTreeList::indexAbove(const QModelIndex& AViewIndex) const {
  if (!AViewIndex.isValid() || AViewIndex.row() <= 0) return {};
  return FRows->index(AViewIndex.row() - 1, AViewIndex.column());
}

int TOVLTreeList::TopVisibleIndex() const {
  const_cast<TOVLTreeList*>(this)->executeDelayedItemsLayout();
  return FRows->rowCount() > 0 ? verticalScrollBar()->value() : -1;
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

// ---- rows: height, indentation, indicator ------------------------------------------------------------

int TOVLTreeList::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

// One height for every row, the first row's, as a tree of uniform rows measures it.
void TOVLTreeList::UpdateRowHeight() {
  if (FRows->rowCount() == 0) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  int height = 0;
  for (int column = 0, columns = FRows->columnCount(); column < columns; ++column) {
    if (isColumnHidden(column)) continue;
    const QModelIndex index = FRows->index(0, column);
    if (QAbstractItemDelegate* delegate = itemDelegateForIndex(index))
      height = std::max(height, delegate->sizeHint(option, index).height());
  }
  if (height > 0 && height != RowHeight()) verticalHeader()->setDefaultSectionSize(height);
}

int TOVLTreeList::IndentOfRow(int ARow) const {
  return FIndentation * (FRows->LevelAt(ARow) + (FRootDecorated ? 1 : 0));
}

QRect TOVLTreeList::IndicatorRect(int ARow) const {
  const int level = FRows->LevelAt(ARow);
  if (!FRootDecorated && level == 0) return {};
  const int x = columnViewportPosition(0) + IndentOfRow(ARow) - FIndentation;
  return QRect(x, rowViewportPosition(ARow), FIndentation, RowHeight());
}

QRect TOVLTreeList::visualRect(const QModelIndex& AnIndex) const {
  QRect rect = QTableView::visualRect(AnIndex);
  if (AnIndex.isValid() && AnIndex.column() == 0 && !rect.isEmpty())
    rect.setLeft(std::min(rect.right(), rect.left() + IndentOfRow(AnIndex.row())));
  return rect;
}

int TOVLTreeList::sizeHintForColumn(int AColumn) const {
  int width = QTableView::sizeHintForColumn(AColumn);
  if (AColumn != 0 || FRows->rowCount() == 0) return width;
  // The rows measured are those shown; the deepest of them adds its indentation.
  const int first = std::max(0, rowAt(0));
  const int last = rowAt(viewport()->height()) < 0 ? FRows->rowCount() - 1 : rowAt(viewport()->height());
  int indent = 0;
  for (int row = first; row <= last; ++row) indent = std::max(indent, IndentOfRow(row));
  return width + indent;
}

// ---- painting ----------------------------------------------------------------------------------------

void TOVLTreeList::PaintRow(QPainter& APainter, const QStyleOptionViewItem& AnOption, int ARow, int AY,
                            int AHeight) {
  QHeaderView* columns = horizontalHeader();
  const QModelIndex current = currentIndex();
  const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid() && current.row() == ARow;
  const bool hot = FHotIndex.isValid() && FHotIndex.row() == ARow;
  QStyleOptionViewItem row = AnOption;
  if (alternatingRowColors() && ARow % 2 == 1) row.features |= QStyleOptionViewItem::Alternate;
  if (hot) row.state |= QStyle::State_MouseOver;
  const int count = columns->count();
  int firstVisual = -1;
  int lastVisual = -1;
  for (int visual = 0; visual < count; ++visual)
    if (!columns->isSectionHidden(columns->logicalIndex(visual))) {
      if (firstVisual < 0) firstVisual = visual;
      lastVisual = visual;
    }
  for (int visual = firstVisual; visual >= 0 && visual <= lastVisual; ++visual) {
    const int logical = columns->logicalIndex(visual);
    if (columns->isSectionHidden(logical)) continue;
    const int x = columnViewportPosition(logical);
    const int width = columnWidth(logical);
    if (x + width < 0 || x > viewport()->width()) continue;
    const QModelIndex index = FRows->index(ARow, logical);
    QStyleOptionViewItem cell = row;
    cell.rect = QRect(x, AY, width, AHeight);
    if (selectionModel()->isSelected(index)) cell.state |= QStyle::State_Selected;
    const Qt::ItemFlags flags = index.flags();
    if (!(flags & Qt::ItemIsEnabled)) {
      cell.state &= ~QStyle::State_Enabled;
      cell.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    cell.viewItemPosition = firstVisual == lastVisual ? QStyleOptionViewItem::OnlyOne
                            : visual == firstVisual   ? QStyleOptionViewItem::Beginning
                            : visual == lastVisual    ? QStyleOptionViewItem::End
                                                      : QStyleOptionViewItem::Middle;
    if (logical == 0) {
      const int indent = std::min(width, IndentOfRow(ARow));
      QStyleOptionViewItem branches = cell;
      branches.rect = QRect(x, AY, indent, AHeight);
      style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &branches, &APainter, this);
      if (branches.state & QStyle::State_Selected &&
          style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &branches, this))
        APainter.fillRect(branches.rect, branches.palette.brush(QPalette::Highlight));
      if (FRows->HasChildrenAt(ARow)) {
        const QRect indicator = IndicatorRect(ARow);
        if (!indicator.isEmpty()) {
          QStyleOption option;
          option.initFrom(this);
          option.rect = indicator;
          option.state = QStyle::State_Item | QStyle::State_Children | (cell.state & QStyle::State_Enabled) |
                         (cell.state & QStyle::State_Selected) |
                         (hot ? QStyle::State_MouseOver : QStyle::State_None);
          if (isExpanded(index)) option.state |= QStyle::State_Open;
          style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &APainter, this);
        }
      }
      cell.rect.setLeft(x + indent);
    }
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, &APainter, this);
    itemDelegateForIndex(index)->paint(&APainter, cell, index);
  }
  if (focus && firstVisual >= 0) {
    // One focus frame around the whole row.
    QStyleOptionFocusRect frame;
    frame.QStyleOption::operator=(row);
    frame.state |= QStyle::State_KeyboardFocusChange;
    const bool selected = selectionModel()->isRowSelected(ARow, QModelIndex());
    frame.backgroundColor =
        row.palette.color(row.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                          selected ? QPalette::Highlight : QPalette::Window);
    const int left = columnViewportPosition(columns->logicalIndex(firstVisual));
    const int right = columnViewportPosition(columns->logicalIndex(lastVisual)) +
                      columnWidth(columns->logicalIndex(lastVisual));
    frame.rect = QRect(left, AY, right - left, AHeight);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &APainter, this);
  }
}

void TOVLTreeList::paintEvent(QPaintEvent* AEvent) {
  {
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    const int rows = FRows->rowCount();
    const int height = RowHeight();
    if (rows > 0 && height > 0) {
      const QRect area = AEvent->rect();
      const int first = std::max(0, rowAt(area.top()));
      int last = rowAt(area.bottom());
      if (last < 0) last = rows - 1;
      for (int row = first; row <= last; ++row)
        PaintRow(painter, option, row, rowViewportPosition(row), height);
    }
  }
  OVLPaintNoData(this);
}

// ---- keyboard and mouse --------------------------------------------------------------------------------

QModelIndex TOVLTreeList::moveCursor(CursorAction ACursorAction, Qt::KeyboardModifiers AModifiers) {
  const QModelIndex current = currentIndex();
  if (FTabToNextCell && (ACursorAction == MoveNext || ACursorAction == MovePrevious)) {
    if (!current.isValid()) return QTableView::moveCursor(MoveHome, AModifiers);
    // Cells in the order the header shows them, hidden columns passed over.
    const bool forward = ACursorAction == MoveNext;
    QHeaderView* columns = horizontalHeader();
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
  QModelIndex next;
  const bool left = ACursorAction == (isRightToLeft() ? MoveRight : MoveLeft);
  const bool right = ACursorAction == (isRightToLeft() ? MoveLeft : MoveRight);
  if ((left || right) && current.isValid()) {
    // As a tree: Right opens a node, then steps into it; Left closes it, then goes to its parent.
    const int row = current.row();
    const bool children = FRows->HasChildrenAt(row);
    const bool open = children && isExpanded(current);
    const bool descend = style()->styleHint(QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren, nullptr, this);
    if (right && children && !open && FItemsExpandable) {
      ToggleRow(row, true);
      return currentIndex();
    }
    if (left && open && FItemsExpandable) {
      ToggleRow(row, false);
      return currentIndex();
    }
    if (descend && right && open) {
      next = indexBelow(current);
    } else if (descend && left) {
      const int parent = FRows->RowOf(FRows->NodeAt(row).parent());
      if (parent >= 0) next = FRows->index(parent, current.column());
    }
    if (!next.isValid()) {
      QScrollBar* bar = horizontalScrollBar();
      bar->setValue(bar->value() + (right ? bar->singleStep() : -bar->singleStep()));
      return current;
    }
  } else if (ACursorAction == MoveHome || ACursorAction == MoveEnd) {
    const int rows = FRows->rowCount();
    if (rows == 0) return {};
    next = FRows->index(ACursorAction == MoveHome ? 0 : rows - 1, current.isValid() ? current.column() : 0);
  } else {
    next = QTableView::moveCursor(ACursorAction, AModifiers);
  }
  if (!FFocusable) return next;
  // Steps over unfocusable nodes in the direction of the move; stays put when none is left.
  const bool up = ACursorAction == MoveUp || ACursorAction == MovePageUp || ACursorAction == MoveHome ||
                  ACursorAction == MovePrevious || left;
  while (next.isValid() && !IsFocusable(next)) {
    const QModelIndex step = up ? indexAbove(next) : indexBelow(next);
    if (!step.isValid()) return current;
    next = step;
  }
  return next;
}

void TOVLTreeList::keyPressEvent(QKeyEvent* AEvent) {
  const QModelIndex current = currentIndex();
  if (current.isValid() && FItemsExpandable) {
    switch (AEvent->key()) {
      case Qt::Key_Asterisk:
        expandRecursively(current);
        break;
      case Qt::Key_Plus:
        expand(current);
        break;
      case Qt::Key_Minus:
        collapse(current);
        break;
      default:
        break;
    }
  }
  QTableView::keyPressEvent(AEvent);
}

void TOVLTreeList::mousePressEvent(QMouseEvent* AEvent) {
  const QPoint position = AEvent->position().toPoint();
  const QModelIndex index = indexAt(position);
  if (index.isValid() && FItemsExpandable && FRows->HasChildrenAt(index.row()) &&
      IndicatorRect(index.row()).contains(position) && AEvent->button() == Qt::LeftButton) {
    // The indicator opens or closes the node; the focus stays where it is.
    ToggleRow(index.row(), !isExpanded(index));
    AEvent->accept();
    return;
  }
  if (index.isValid() && !IsFocusable(index)) {
    // The click opens or closes the group instead of focusing it.
    if (FRows->HasChildrenAt(index.row())) ToggleRow(index.row(), !isExpanded(index));
    AEvent->accept();
    return;
  }
  QTableView::mousePressEvent(AEvent);
}

void TOVLTreeList::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  const QPoint position = AEvent->position().toPoint();
  const QModelIndex index = indexAt(position);
  if (index.isValid() && FRows->HasChildrenAt(index.row()) && IndicatorRect(index.row()).contains(position)) {
    AEvent->accept();
    return;
  }
  if (index.isValid() && !IsFocusable(index)) {
    mousePressEvent(AEvent);
    return;
  }
  const QPersistentModelIndex pressed = index;
  QTableView::mouseDoubleClickEvent(AEvent);
  // Not edited: a double click opens or closes the node.
  if (!pressed.isValid() || state() != NoState || AEvent->button() != Qt::LeftButton) return;
  if (FItemsExpandable && FExpandsOnDoubleClick && FRows->HasChildrenAt(pressed.row()))
    ToggleRow(pressed.row(), !isExpanded(pressed));
}

void TOVLTreeList::SetFooterVisible(bool AVisible) {
  FFooter->setVisible(AVisible);
  updateGeometries();
}

bool TOVLTreeList::IsFooterVisible() const { return !FFooter->isHidden(); }
void TOVLTreeList::SetFooterText(const QString& AText) { FFooter->SetText(AText); }

void TOVLTreeList::currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) {
  QTableView::currentChanged(ACurrent, APrevious);
  if (ACurrent.siblingAtColumn(0) == APrevious.siblingAtColumn(0)) return;
  if (!IsEventsBlocked()) emit FocusedNodeChanged(ToSource(ACurrent.siblingAtColumn(0)));
}

void TOVLTreeList::resizeEvent(QResizeEvent* AEvent) {
  QTableView::resizeEvent(AEvent);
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
  return QTableView::viewportEvent(AEvent);
}

// The view sets its viewport margins for its headers here; the footer takes its room below them.
void TOVLTreeList::updateGeometries() {
  QTableView::updateGeometries();
  const QMargins margins = viewportMargins();
  const int bottom = FFooter != nullptr && !FFooter->isHidden() ? TOVLViewFooter::Height : 0;
  if (margins.bottom() != bottom) setViewportMargins(margins.left(), margins.top(), margins.right(), bottom);
  if (FFooter != nullptr) FFooter->PlaceUnderViewport();
}
