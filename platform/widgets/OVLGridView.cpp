#include "platform/widgets/OVLGridView.h"

#include <QAction>
#include <QHeaderView>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

TOVLGridView::TOVLGridView(QWidget* AParent)
    : QTableView(AParent), FProxy(new TOVLGridProxyModel(this)), FFooter(nullptr) {
  setModel(FProxy);
  // Unsorted until the user or a restored layout asks for a column.
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  setSortingEnabled(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setAlternatingRowColors(false);
  setWordWrap(false);
  // Typing searches (incremental search); F2 and a double click edit.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  // Fixed row heights: the vertical header never measures rows, so a large model opens at once.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setVisible(false);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_Hover);
  setItemDelegate(
      new TOVLHotTrackDelegate(this, [this](const QModelIndex& AIndex) { return AIndex.row() == FHotRow; }));
  FFooter = new TOVLViewFooter(this, horizontalHeader());
  FFooter->hide();
  const auto update = [this] { UpdateFooter(); };
  connect(FProxy, &QAbstractItemModel::modelReset, this, update);
  // A reset drops the focus without telling: the next focus is a change again.
  connect(FProxy, &QAbstractItemModel::modelReset, this, [this] { FFocusedRecord = -1; });
  connect(FProxy, &QAbstractItemModel::rowsInserted, this, update);
  connect(FProxy, &QAbstractItemModel::rowsRemoved, this, update);
  connect(FProxy, &QAbstractItemModel::layoutChanged, this, update);
}

void TOVLGridView::OfferColumnChoice(std::set<int> ANotOffered) {
  QHeaderView* header = horizontalHeader();
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QWidget::customContextMenuRequested, this,
          [this, header, ANotOffered = std::move(ANotOffered)](const QPoint& APos) {
            QMenu menu(this);
            for (int column = 0; column < model()->columnCount(); ++column) {
              if (ANotOffered.count(column)) continue;
              QAction* action = menu.addAction(model()->headerData(column, Qt::Horizontal).toString());
              action->setCheckable(true);
              action->setChecked(!header->isSectionHidden(column));
              connect(action, &QAction::toggled, header,
                      [header, column](bool AShown) { header->setSectionHidden(column, !AShown); });
            }
            menu.exec(header->mapToGlobal(APos));
          });
}

void TOVLGridView::FitColumnsToCaptions() { OVLFitColumnsToCaptions(horizontalHeader()); }

void TOVLGridView::SetDataSource(QAbstractItemModel* ASource) {
  FSource = ASource;
  if (FDecorator != nullptr) FDecorator->setSourceModel(ASource);
  FProxy->setSourceModel(FDecorator != nullptr ? static_cast<QAbstractItemModel*>(FDecorator) : ASource);
  UpdateFooter();
}

void TOVLGridView::SetColumnDecorator(QAbstractProxyModel* ADecorator) {
  FDecorator = ADecorator;
  SetDataSource(FSource);
}

int TOVLGridView::RecordCount() const { return DataSource() != nullptr ? DataSource()->rowCount() : 0; }
int TOVLGridView::RowCount() const {
  FProxy->Wake();
  return FProxy->rowCount();
}

int TOVLGridView::RecordIndexOfRow(int ARowIndex) const {
  FProxy->Wake();
  return FProxy->RecordOfRow(ARowIndex);
}

int TOVLGridView::RowIndexOfRecord(int ARecordIndex) const {
  FProxy->Wake();
  return FProxy->RowOfRecord(ARecordIndex);
}

int TOVLGridView::FocusedRecordIndex() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? FProxy->RecordOfRow(current.row()) : -1;
}

void TOVLGridView::SetFocusedRecordIndex(int ARecordIndex) {
  SetFocusedRowIndex(RowIndexOfRecord(ARecordIndex));
}

int TOVLGridView::FocusedRowIndex() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void TOVLGridView::SetFocusedRowIndex(int ARowIndex) {
  if (ARowIndex < 0 || ARowIndex >= RowCount()) {
    selectionModel()->clear();
    return;
  }
  const int column = qMax(0, currentIndex().column());
  const QModelIndex index = FProxy->index(ARowIndex, column);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  scrollTo(index);
}

QList<int> TOVLGridView::SelectedRecordIndexes() const {
  QList<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows << index.row();
  std::sort(rows.begin(), rows.end());
  QList<int> records;
  records.reserve(rows.size());
  for (int row : rows) records << RecordIndexOfRow(row);
  return records;
}

int TOVLGridView::TopRowIndex() const { return RowCount() > 0 ? verticalScrollBar()->value() : -1; }

void TOVLGridView::SetTopRowIndex(int ARowIndex) {
  FProxy->Wake();
  executeDelayedItemsLayout();
  verticalScrollBar()->setValue(qMax(0, ARowIndex));
}

void TOVLGridView::SetRecordFilter(TOVLRecordFilter AFilter) {
  // A dormant grid has no rows, so no focus or selection to keep.
  if (FProxy->IsDormant()) {
    FProxy->SetRecordFilter(std::move(AFilter));
    return;
  }
  // The filter resets the row map; focus and selection are records, so they come back by record.
  const int focused = FocusedRecordIndex();
  const QList<int> selected = SelectedRecordIndexes();
  const int column = qMax(0, currentIndex().column());
  {
    TOVLEventGuard guard(this);
    FProxy->SetRecordFilter(std::move(AFilter));
    QItemSelection selection;
    for (int record : selected)
      if (const int row = RowIndexOfRecord(record); row >= 0)
        selection.select(FProxy->index(row, 0), FProxy->index(row, FProxy->columnCount() - 1));
    selectionModel()->select(selection, QItemSelectionModel::Select);
    if (const int row = RowIndexOfRecord(focused); row >= 0)
      selectionModel()->setCurrentIndex(FProxy->index(row, column), QItemSelectionModel::NoUpdate);
  }
  const int now = FocusedRecordIndex();
  if (now != FFocusedRecord) {
    FFocusedRecord = now;
    if (!IsEventsBlocked()) emit FocusedRecordChanged(now);
  }
}

void TOVLGridView::SetFooterVisible(bool AVisible) {
  FFooter->setVisible(AVisible);
  updateGeometries();
  UpdateFooter();
}

bool TOVLGridView::IsFooterVisible() const { return !FFooter->isHidden(); }

void TOVLGridView::SetFooterTextFunction(std::function<QString(int)> AFunction) {
  FFooterText = std::move(AFunction);
  UpdateFooter();
}

void TOVLGridView::UpdateFooter() {
  if (FFooter->isHidden()) return;
  // Not RowCount: the footer follows the resets and never wakes the grid.
  const int shown = FProxy->rowCount();
  FFooter->SetText(FFooterText ? FFooterText(shown) : QString::number(shown));
}

void TOVLGridView::SetRowLinesFunction(std::function<int(int ARecordIndex)> ALines) {
  const bool first = !FRowLines;
  FRowLines = std::move(ALines);
  if (first && FRowLines) {
    const auto update = [this] { UpdateRowHeights(); };
    connect(FProxy, &QAbstractItemModel::modelReset, this, update);
    connect(FProxy, &QAbstractItemModel::layoutChanged, this, update);
    connect(FProxy, &QAbstractItemModel::rowsInserted, this, update);
    connect(FProxy, &QAbstractItemModel::rowsRemoved, this, update);
    connect(FProxy, &QAbstractItemModel::dataChanged, this, update);
  }
  UpdateRowHeights();
}

void TOVLGridView::UpdateRowHeights() {
  if (!FRowLines) return;
  if (!isVisible()) {
    FRowHeightsStale = true;
    return;
  }
  ApplyRowHeights();
}

void TOVLGridView::ApplyRowHeights() {
  FRowHeightsStale = false;
  QHeaderView* rows = verticalHeader();
  const int single = rows->defaultSectionSize();
  const int line = fontMetrics().lineSpacing();
  // One pass over the shown rows; a row whose height stays is not touched.
  for (int row = 0, count = RowCount(); row < count; ++row) {
    const int lines = qMax(1, FRowLines(RecordIndexOfRow(row)));
    const int height = single + (lines - 1) * line;
    if (rows->sectionSize(row) != height) rows->resizeSection(row, height);
  }
}

void TOVLGridView::keyboardSearch(const QString& ASearch) {
  // The base searches in the current cell's column: start from the search column of the same row.
  const QModelIndex current = currentIndex();
  if (FSearchColumn >= 0 && FSearchColumn < FProxy->columnCount() && current.column() != FSearchColumn) {
    const int row = current.isValid() ? current.row() : 0;
    if (row < RowCount())
      selectionModel()->setCurrentIndex(FProxy->index(row, FSearchColumn), QItemSelectionModel::NoUpdate);
  }
  QTableView::keyboardSearch(ASearch);
}

void TOVLGridView::currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) {
  QTableView::currentChanged(ACurrent, APrevious);
  // Moving between the cells of one row, or a sort that moves the row, is no change of record.
  const int record = ACurrent.isValid() ? FProxy->RecordOfRow(ACurrent.row()) : -1;
  if (record == FFocusedRecord) return;
  FFocusedRecord = record;
  if (!IsEventsBlocked()) emit FocusedRecordChanged(record);
}

void TOVLGridView::paintEvent(QPaintEvent* AEvent) {
  QTableView::paintEvent(AEvent);
  OVLPaintNoData(this);
}

void TOVLGridView::showEvent(QShowEvent* AEvent) {
  FProxy->Wake();
  if (FRowHeightsStale) ApplyRowHeights();
  QTableView::showEvent(AEvent);
}

void TOVLGridView::resizeEvent(QResizeEvent* AEvent) {
  QTableView::resizeEvent(AEvent);
  FFooter->PlaceUnderViewport();
}

bool TOVLGridView::viewportEvent(QEvent* AEvent) {
  if (const std::optional<QPoint> mouse = OVLHoverPosition(AEvent)) {
    const int row = mouse->x() >= 0 ? rowAt(mouse->y()) : -1;
    if (row != FHotRow) {
      FHotRow = row;
      viewport()->update();
    }
  }
  return QTableView::viewportEvent(AEvent);
}

// The view sets its viewport margins for its headers here; the footer takes its room below them.
void TOVLGridView::updateGeometries() {
  QTableView::updateGeometries();
  const QMargins margins = viewportMargins();
  const int bottom = FFooter != nullptr && !FFooter->isHidden() ? TOVLViewFooter::Height : 0;
  if (margins.bottom() != bottom) setViewportMargins(margins.left(), margins.top(), margins.right(), bottom);
  if (FFooter != nullptr) FFooter->PlaceUnderViewport();
}
