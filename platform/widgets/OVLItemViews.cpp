#include "platform/widgets/OVLItemViews.h"

#include "platform/widgets/OVLWidgetStrings.h"

#include <QAbstractItemView>
#include <QDate>
#include <QDateTime>
#include <QHoverEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>

// ---- TOVLViewProxyModel ----------------------------------------------------------------------------

TOVLViewProxyModel::TOVLViewProxyModel(QObject* AParent) : QSortFilterProxyModel(AParent) {
  setDynamicSortFilter(true);
  setSortCaseSensitivity(Qt::CaseInsensitive);
  // A new sort or filter pass orders again (an item's sort order may have changed since).
  const auto forget = [this] { FRankIds.clear(); };
  connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
  connect(this, &QAbstractItemModel::modelAboutToBeReset, this, forget);
}

void TOVLViewProxyModel::setSourceModel(QAbstractItemModel* ASourceModel) {
  for (const auto& connection : FSourceConnections) disconnect(connection);
  FSourceConnections.clear();
  ClearSortKeys();
  // Connected before the base class connects its own handlers, so that the cached keys are dropped
  // before the proxy re-sorts what changed.
  if (ASourceModel != nullptr) {
    const auto clear = [this] { ClearSortKeys(); };
    FSourceConnections << connect(ASourceModel, &QAbstractItemModel::dataChanged, this, clear)
                       << connect(ASourceModel, &QAbstractItemModel::modelAboutToBeReset, this, clear)
                       << connect(ASourceModel, &QAbstractItemModel::rowsAboutToBeInserted, this, clear)
                       << connect(ASourceModel, &QAbstractItemModel::rowsAboutToBeRemoved, this, clear)
                       << connect(ASourceModel, &QAbstractItemModel::rowsAboutToBeMoved, this, clear)
                       << connect(ASourceModel, &QAbstractItemModel::layoutAboutToBeChanged, this, clear);
  }
  QSortFilterProxyModel::setSourceModel(ASourceModel);
}

void TOVLViewProxyModel::sort(int AColumn, Qt::SortOrder AnOrder) {
  FUserSortColumn = AColumn;
  // The compare function orders the nodes also while no column is chosen.
  if (HasCompareFunction() && AColumn < 0) {
    AColumn = 0;
    AnOrder = Qt::AscendingOrder;
  }
  if (AColumn != sortColumn()) ClearSortKeys();
  FRankIds.clear();
  QSortFilterProxyModel::sort(AColumn, AnOrder);
}

void TOVLViewProxyModel::SetCompareFunction(TOVLNodeCompareFunction ACompare) {
  FCompare = std::move(ACompare);
  FOrderKey = nullptr;
  const int column = FUserSortColumn;
  const Qt::SortOrder order = column >= 0 ? sortOrder() : Qt::AscendingOrder;
  sort(column, order);
  invalidate();
}

void TOVLViewProxyModel::SetOrderKeyFunction(TOVLNodeOrderKeyFunction AKey) {
  FOrderKey = std::move(AKey);
  FCompare = nullptr;
  ClearSortKeys();
  const int column = FUserSortColumn;
  const Qt::SortOrder order = column >= 0 ? sortOrder() : Qt::AscendingOrder;
  sort(column, order);
  invalidate();
}

int TOVLViewProxyModel::CompareSortValues(const QModelIndex& ALeft, const QModelIndex& ARight) const {
  if (!ALeft.isValid() || !ARight.isValid()) return ALeft.row() - ARight.row();
  return CompareKeys(ALeft, ARight);
}

void TOVLViewProxyModel::ClearSortKeys() {
  FKeys.clear();
  FRankIds.clear();
}

// QString::toCaseFolded, done here for texts of Latin and Russian letters and caseless signs (dashes,
// quotes, "№"): letters fold by a fixed offset, the signs stay, and the general case mapping costs more
// than the rest of building a sort key. Any other character takes the general mapping.
QString OVLFoldCase(QString AText) {
  const auto fold = [](char16_t AChar) -> char16_t {
    if (AChar >= u'A' && AChar <= u'Z') return char16_t(AChar + 0x20);
    if (AChar >= u'\u0410' && AChar <= u'\u042F') return char16_t(AChar + 0x20);  // А..Я
    if (AChar >= u'\u0400' && AChar <= u'\u040F') return char16_t(AChar + 0x50);  // Ѐ..Џ
    return AChar;
  };
  // Only letters fold to more than one character, so a sign that folds to itself alone stays as it is.
  const auto simple = [](char16_t AChar) {
    if (AChar < 0x80 || (AChar >= 0x400 && AChar <= 0x45F)) return true;
    if (QChar::isSurrogate(AChar) || QChar::isLetter(AChar)) return false;
    return QChar::toCaseFolded(AChar) == AChar;
  };
  qsizetype first = 0;
  const qsizetype size = AText.size();
  const char16_t* chars = reinterpret_cast<const char16_t*>(AText.constData());
  while (first < size && simple(chars[first]) && fold(chars[first]) == chars[first]) ++first;
  if (first == size) return AText;
  // A text the caller handed over folds in place; a shared one is copied here once.
  char16_t* out = reinterpret_cast<char16_t*>(AText.data());
  for (qsizetype i = first; i < size; ++i) {
    // Folding is idempotent, so the general mapping may start from the letters folded so far.
    if (!simple(out[i])) return AText.toCaseFolded();
    out[i] = fold(out[i]);
  }
  return AText;
}

TOVLSortKey OVLSortKey(QVariant AValue) {
  TOVLSortKey key;
  switch (AValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
      key.IsNumber = true;
      key.Number = AValue.toDouble();
      break;
    case QMetaType::QDate:
      key.IsNumber = true;
      key.Number = double(AValue.toDate().toJulianDay());
      break;
    case QMetaType::QDateTime:
      key.IsNumber = true;
      key.Number = double(AValue.toDateTime().toMSecsSinceEpoch());
      break;
    default:
      key.Text = AValue.toString();
      // Let go of the value's own copy so that the text folds without another one.
      AValue = QVariant();
      key.Text = OVLFoldCase(std::move(key.Text));
  }
  return key;
}

int OVLCompareSortKeys(const TOVLSortKey& ALeft, const TOVLSortKey& ARight) {
  if (ALeft.IsNumber != ARight.IsNumber) return ALeft.IsNumber ? -1 : 1;
  if (ALeft.IsNumber) return ALeft.Number < ARight.Number ? -1 : (ARight.Number < ALeft.Number ? 1 : 0);
  return ALeft.Text.compare(ARight.Text);
}

void TOVLViewProxyModel::EnsureSlots(const QModelIndex& ALeft, const QModelIndex& ARight) const {
  // Grown before any slot is referred to: a reference into the cache must outlive the other lookup.
  const auto rows = size_t(std::max(ALeft.row(), ARight.row())) + 1;
  if (FKeys.size() < rows) FKeys.resize(std::max(rows, FKeys.size() * 2));
}

TOVLViewProxyModel::TSortKey& TOVLViewProxyModel::Slot(const QModelIndex& ASourceIndex) const {
  TSortKey& key = FKeys[size_t(ASourceIndex.row())];
  const quintptr id = ASourceIndex.internalId();
  if (key.Id != id) {
    key.Known = false;
    key.OrderKnown = false;
    key.Id = id;
  }
  return key;
}

TOVLViewProxyModel::TSortKey& TOVLViewProxyModel::SlotFor(const QModelIndex& ASourceIndex) const {
  TSortKey& key = Slot(ASourceIndex);
  if (!key.Known) {
    key.Key = OVLSortKey(ASourceIndex.data(sortRole()));
    key.Known = true;
  }
  return key;
}

const TOVLNodeOrderKey& TOVLViewProxyModel::OrderKeyFor(const QModelIndex& ASourceIndex) const {
  TSortKey& key = Slot(ASourceIndex);
  if (!key.OrderKnown) {
    key.Order = FOrderKey(ToNode(ASourceIndex));
    key.OrderKnown = true;
  }
  return key.Order;
}

int TOVLViewProxyModel::CompareOrder(const QModelIndex& ALeft, const QModelIndex& ARight) const {
  // Siblings never share a slot; other pairs keep the left key aside while the right one is read.
  EnsureSlots(ALeft, ARight);
  const bool shared = ALeft.row() == ARight.row() && ALeft.internalId() != ARight.internalId();
  std::optional<TSortKey> kept;
  if (shared) {
    OrderKeyFor(ALeft);
    if (Slot(ALeft).Order.ByCells) SlotFor(ALeft);
    kept = Slot(ALeft);
  }
  OrderKeyFor(ARight);
  if (Slot(ARight).Order.ByCells) SlotFor(ARight);
  if (!shared) {
    OrderKeyFor(ALeft);
    if (Slot(ALeft).Order.ByCells) SlotFor(ALeft);
  }
  return CompareOrderKeys(shared ? *kept : Slot(ALeft), Slot(ARight));
}

// Both keys read, the cell keys too where the order goes by cells.
int TOVLViewProxyModel::CompareOrderKeys(const TSortKey& ALeft, const TSortKey& ARight) const {
  return OVLCompareNodeOrderKeys(ALeft.Order, ALeft.Key, ARight.Order, ARight.Key,
                                 UserSortColumn() >= 0 && sortOrder() == Qt::DescendingOrder);
}

int OVLCompareNodeOrderKeys(const TOVLNodeOrderKey& ALeft, const TOVLSortKey& ALeftCell,
                            const TOVLNodeOrderKey& ARight, const TOVLSortKey& ARightCell,
                            bool ADescendingCells) {
  const auto sign = [](int AValue) { return AValue < 0 ? -1 : (AValue > 0 ? 1 : 0); };
  if (ALeft.Rank != ARight.Rank) return ALeft.Rank < ARight.Rank ? -1 : 1;
  if (ALeft.ByCells && ARight.ByCells) {
    const int cells = sign(OVLCompareSortKeys(ALeftCell, ARightCell));
    return ADescendingCells ? -cells : cells;
  }
  if (ALeft.ByCells != ARight.ByCells) return 0;
  if (ALeft.Ordered && ARight.Ordered) {
    if (ALeft.Order != ARight.Order) return ALeft.Order < ARight.Order ? -1 : 1;
    return sign(ALeft.OrderText.compare(ARight.OrderText));
  }
  return sign(ALeft.Text.compare(ARight.Text));
}

bool TOVLViewProxyModel::EnsureRanks(const QModelIndex& ALeft, const QModelIndex& ARight) const {
  const auto placed = [this](const QModelIndex& AnIndex) {
    const auto row = size_t(AnIndex.row());
    return row < FRankIds.size() && FRankIds[row] == AnIndex.internalId();
  };
  if (placed(ALeft) && placed(ARight)) return true;
  const QAbstractItemModel* source = sourceModel();
  const QModelIndex parent = ALeft.parent();
  if (!source || parent != ARight.parent()) return false;
  // The rows the base sorts: those its filter lets through, in the source's order. Orders that are not
  // transitive (stored orders mixed with texts) then come out as the base's own sort would make them.
  const int rows = source->rowCount(parent);
  std::vector<int> order;
  std::vector<QModelIndex> nodes(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    if (!filterAcceptsRow(row, parent)) continue;
    nodes[size_t(row)] = source->index(row, ALeft.column(), parent);
    order.push_back(row);
  }
  if (order.empty()) return false;
  FRankIds.clear();
  EnsureSlots(source->index(rows - 1, ALeft.column(), parent), ALeft);
  for (int row : order) {
    OrderKeyFor(nodes[size_t(row)]);
    if (Slot(nodes[size_t(row)]).Order.ByCells) SlotFor(nodes[size_t(row)]);
  }
  std::stable_sort(order.begin(), order.end(), [this](int ALeftRow, int ARightRow) {
    return CompareOrderKeys(FKeys[size_t(ALeftRow)], FKeys[size_t(ARightRow)]) < 0;
  });
  FRanks.assign(static_cast<size_t>(rows), 0);
  FRankIds.assign(static_cast<size_t>(rows), std::numeric_limits<quintptr>::max());
  for (size_t position = 0; position < order.size(); ++position) {
    const auto row = size_t(order[position]);
    FRanks[row] = int(position);
    FRankIds[row] = nodes[row].internalId();
  }
  return placed(ALeft) && placed(ARight);
}

int TOVLViewProxyModel::CompareKeys(const QModelIndex& ALeft, const QModelIndex& ARight) const {
  EnsureSlots(ALeft, ARight);
  // Two indexes in one slot (never siblings): the left key is kept aside while the right one is read.
  if (ALeft.row() == ARight.row() && ALeft.internalId() != ARight.internalId()) {
    const TOVLSortKey left = SlotFor(ALeft).Key;
    return OVLCompareSortKeys(left, SlotFor(ARight).Key);
  }
  return OVLCompareSortKeys(SlotFor(ALeft).Key, SlotFor(ARight).Key);
}

bool TOVLViewProxyModel::lessThan(const QModelIndex& ALeft, const QModelIndex& ARight) const {
  // The base class can hand over indexes of a sort column it could not map; they keep their order.
  if (!ALeft.isValid() || !ARight.isValid()) return ALeft.row() < ARight.row();
  // The base sorts descending by swapping the arguments; the compare function decides that itself.
  if (FOrderKey) {
    if (EnsureRanks(ALeft, ARight)) {
      const int left = FRanks[size_t(ALeft.row())];
      const int right = FRanks[size_t(ARight.row())];
      return sortOrder() == Qt::AscendingOrder ? left < right : right < left;
    }
    return sortOrder() == Qt::AscendingOrder ? CompareOrder(ALeft, ARight) < 0
                                             : CompareOrder(ARight, ALeft) < 0;
  }
  if (FCompare) {
    const QModelIndex left = ToNode(ALeft);
    const QModelIndex right = ToNode(ARight);
    return sortOrder() == Qt::AscendingOrder ? FCompare(left, right) < 0 : FCompare(right, left) < 0;
  }
  return CompareKeys(ALeft, ARight) < 0;
}

void TOVLViewProxyModel::SetRecordFilter(TOVLRecordFilter AFilter) {
  FRecordFilter = std::move(AFilter);
  invalidate();
}

void TOVLViewProxyModel::SetKeyFunction(TOVLNodeKeyFunction AKey) {
  FKeyFunction = std::move(AKey);
  if (!FHiddenKeys.isEmpty()) invalidate();
}

QModelIndex TOVLViewProxyModel::ToNode(const QModelIndex& AnIndex) const {
  return FDecorator != nullptr && AnIndex.model() == FDecorator ? FDecorator->mapToSource(AnIndex) : AnIndex;
}

QModelIndex TOVLViewProxyModel::FromNode(const QModelIndex& ANode) const {
  return FDecorator != nullptr && ANode.isValid() && ANode.model() != FDecorator
             ? FDecorator->mapFromSource(ANode)
             : ANode;
}

quint64 TOVLViewProxyModel::KeyOf(const QModelIndex& ASourceIndex) const {
  const QModelIndex node = ToNode(ASourceIndex);
  if (!node.isValid()) return 0;
  if (FKeyFunction) return FKeyFunction(node);
  return node.internalId() != 0 ? quint64(node.internalId()) : quint64(node.row()) + 1;
}

void TOVLViewProxyModel::SetNodeHidden(quint64 AKey, bool AHidden) {
  const bool changed = AHidden ? !FHiddenKeys.contains(AKey) : FHiddenKeys.contains(AKey);
  if (!changed) return;
  if (AHidden)
    FHiddenKeys.insert(AKey);
  else
    FHiddenKeys.remove(AKey);
  invalidate();
}

void TOVLViewProxyModel::SetHiddenKeys(QSet<quint64> AKeys) {
  // Filtering again drops every mapping, and with it the sort and the open nodes of the view.
  if (AKeys == FHiddenKeys) return;
  FHiddenKeys = std::move(AKeys);
  invalidate();
}

bool TOVLViewProxyModel::Passes(int ASourceRow, const QModelIndex& ASourceParent) const {
  if (!FHiddenKeys.isEmpty() &&
      FHiddenKeys.contains(KeyOf(sourceModel()->index(ASourceRow, 0, ASourceParent))))
    return false;
  if (!FRecordFilter || FRecordFilter(ASourceRow, ToNode(ASourceParent))) return true;
  // A group stays when one of its children is shown.
  const QModelIndex node = sourceModel()->index(ASourceRow, 0, ASourceParent);
  const int children = sourceModel()->rowCount(node);
  for (int child = 0; child < children; ++child)
    if (Passes(child, node)) return true;
  return false;
}

bool TOVLViewProxyModel::filterAcceptsRow(int ASourceRow, const QModelIndex& ASourceParent) const {
  if (FHiddenKeys.isEmpty() && !FRecordFilter) return true;
  return Passes(ASourceRow, ASourceParent);
}

// ---- TOVLViewFooter ---------------------------------------------------------------------------------

TOVLViewFooter::TOVLViewFooter(QAbstractItemView* AView, QHeaderView* AHeader)
    : QWidget(AView), FView(AView), FHeader(AHeader) {
  setObjectName(QStringLiteral("Footer"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  const auto refresh = [this] { update(); };
  connect(AHeader, &QHeaderView::sectionMoved, this, refresh);
  connect(AHeader, &QHeaderView::sectionResized, this, refresh);
  connect(AHeader, &QHeaderView::geometriesChanged, this, refresh);
  connect(AHeader, &QHeaderView::sectionCountChanged, this, refresh);
  connect(AView->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
}

void TOVLViewFooter::SetText(const QString& AText) {
  if (AText == FText) return;
  FText = AText;
  update();
}

int TOVLViewFooter::Column() const {
  for (int visual = 0; visual < FHeader->count(); ++visual) {
    const int logical = FHeader->logicalIndex(visual);
    if (!FHeader->isSectionHidden(logical)) return logical;
  }
  return -1;
}

QRect TOVLViewFooter::TextRect() const {
  const int column = Column();
  if (column < 0) return {};
  const int left = FHeader->sectionViewportPosition(column) + FView->viewport()->x() - pos().x();
  return QRect(left, 0, FHeader->sectionSize(column), height());
}

void TOVLViewFooter::PlaceUnderViewport() {
  const QRect area = FView->viewport()->geometry();
  setGeometry(area.left(), area.bottom() + 1, area.width(), Height);
}

void TOVLViewFooter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, 0, width(), 0);
  const QRect rect = TextRect();
  if (rect.isEmpty()) return;
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(rect.adjusted(4, 1, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(FText, Qt::ElideRight, rect.width() - 8));
}

// ---- TOVLHotTrackDelegate ---------------------------------------------------------------------------

TOVLHotTrackDelegate::TOVLHotTrackDelegate(QObject* AParent, HotRowFunction AIsHot)
    : QStyledItemDelegate(AParent), FIsHot(std::move(AIsHot)) {}

void TOVLHotTrackDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AnOption,
                                 const QModelIndex& AIndex) const {
  if (!(AnOption.state & QStyle::State_Selected) && FIsHot && FIsHot(AIndex)) {
    QColor hot = AnOption.palette.color(QPalette::Highlight);
    hot.setAlpha(40);
    APainter->fillRect(AnOption.rect, hot);
  }
  QStyledItemDelegate::paint(APainter, AnOption, AIndex);
}

void OVLFitColumnsToCaptions(QHeaderView* AHeader) {
  if (AHeader == nullptr) return;
  // A centred caption cut on both sides reads as neither word.
  AHeader->setTextElideMode(Qt::ElideRight);
  for (int column = 0; column < AHeader->count(); ++column)
    if (!AHeader->isSectionHidden(column))
      AHeader->resizeSection(column,
                             std::max(AHeader->sectionSize(column), AHeader->sectionSizeHint(column)));
}

void OVLPaintNoData(QAbstractItemView* AView) {
  if (AView->model() == nullptr || AView->model()->rowCount() > 0) return;
  QPainter painter(AView->viewport());
  painter.setPen(AView->palette().color(QPalette::PlaceholderText));
  painter.drawText(AView->viewport()->rect().adjusted(0, 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                   OVLGridString(TOVLGridText::NoData));
}

std::optional<QPoint> OVLHoverPosition(const QEvent* AEvent) {
  switch (AEvent->type()) {
    case QEvent::HoverMove:
    case QEvent::HoverEnter:
      return static_cast<const QHoverEvent*>(AEvent)->position().toPoint();
    case QEvent::HoverLeave:
      return QPoint(-1, -1);
    default:
      return std::nullopt;
  }
}
