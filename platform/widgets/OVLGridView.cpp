#include "platform/widgets/OVLGridView.h"

#include <QHelpEvent>
#include <QHoverEvent>
#include <QScrollBar>

TOVLGridView::TOVLGridView(QWidget* AParent)
    : QTableView(AParent), FProxy(new TOVLViewProxyModel(this)), FFooter(nullptr) {
  setModel(FProxy);
  // Unsorted until the user or a restored layout asks for a column.
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  setSortingEnabled(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setAlternatingRowColors(false);
  setWordWrap(false);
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
  connect(FProxy, &QAbstractItemModel::rowsInserted, this, update);
  connect(FProxy, &QAbstractItemModel::rowsRemoved, this, update);
  connect(FProxy, &QAbstractItemModel::layoutChanged, this, update);
}

void TOVLGridView::SetDataSource(QAbstractItemModel* ASource) {
  FProxy->setSourceModel(ASource);
  UpdateFooter();
}

int TOVLGridView::RecordCount() const { return DataSource() != nullptr ? DataSource()->rowCount() : 0; }
int TOVLGridView::RowCount() const { return FProxy->rowCount(); }

int TOVLGridView::RecordIndexOfRow(int ARowIndex) const {
  if (ARowIndex < 0 || ARowIndex >= RowCount()) return -1;
  return FProxy->mapToSource(FProxy->index(ARowIndex, 0)).row();
}

int TOVLGridView::RowIndexOfRecord(int ARecordIndex) const {
  if (DataSource() == nullptr || ARecordIndex < 0 || ARecordIndex >= RecordCount()) return -1;
  return FProxy->mapFromSource(DataSource()->index(ARecordIndex, 0)).row();
}

int TOVLGridView::FocusedRecordIndex() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? FProxy->mapToSource(current).row() : -1;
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
  executeDelayedItemsLayout();
  verticalScrollBar()->setValue(qMax(0, ARowIndex));
}

void TOVLGridView::SetRecordFilter(TOVLRecordFilter AFilter) { FProxy->SetRecordFilter(std::move(AFilter)); }

void TOVLGridView::SetFooterVisible(bool AVisible) {
  FFooter->setVisible(AVisible);
  setViewportMargins(0, 0, 0, AVisible ? TOVLViewFooter::Height : 0);
  FFooter->PlaceUnderViewport();
  UpdateFooter();
}

bool TOVLGridView::IsFooterVisible() const { return !FFooter->isHidden(); }

void TOVLGridView::SetFooterTextFunction(std::function<QString(int)> AFunction) {
  FFooterText = std::move(AFunction);
  UpdateFooter();
}

void TOVLGridView::UpdateFooter() {
  if (FFooter->isHidden()) return;
  const int shown = RowCount();
  FFooter->SetText(FFooterText ? FFooterText(shown) : QString::number(shown));
}

void TOVLGridView::currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) {
  QTableView::currentChanged(ACurrent, APrevious);
  // Moving between the cells of one row, or a sort that moves the row, is no change of record.
  const int record = ACurrent.isValid() ? FProxy->mapToSource(ACurrent).row() : -1;
  if (record == FFocusedRecord) return;
  FFocusedRecord = record;
  if (!IsEventsBlocked()) emit FocusedRecordChanged(record);
}

void TOVLGridView::paintEvent(QPaintEvent* AEvent) {
  QTableView::paintEvent(AEvent);
  OVLPaintNoData(this);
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
