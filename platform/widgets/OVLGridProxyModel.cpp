/*
 * Shows a flat source table sorted and filtered through two maps: FRows leads from a view row to
 * its source record, FRowOfRecord leads back. Rebuild fills both from the cached order of
 * SortedRecords and the record filter. It emits nothing itself, so callers announce the change: as
 * a model reset when the source's shape or the filter changes, or through Relayout when sorting or
 * values change. FSortedColumn names the column the cached order belongs to, -1 for none, and must
 * be cleared before a rebuild once the values may differ.
 */
#include "platform/widgets/OVLGridProxyModel.h"

#include <algorithm>
#include <numeric>
#include <thread>
#include <utility>

namespace {

// A text key of the sort: the eight code units after the prefix all texts share, packed so that integer
// order is code-unit order, and how many code units follow that prefix. Most comparisons end on the
// packed units without touching the texts.
struct TTextEntry {
  // Four units of 16 bits fill Head and the next four fill Tail.
  static constexpr qsizetype Packed = 8;
  quint64 Head = 0;
  quint64 Tail = 0;
  qsizetype Length = 0;
  int Record = 0;
};

TTextEntry TextEntry(const QString& AText, qsizetype ACommon, int ARecord) {
  TTextEntry entry;
  entry.Record = ARecord;
  entry.Length = AText.size() - ACommon;
  const char16_t* chars = reinterpret_cast<const char16_t*>(AText.constData()) + ACommon;
  const qsizetype length = std::min(entry.Length, TTextEntry::Packed);
  for (qsizetype i = 0; i < TTextEntry::Packed; ++i) {
    // Missing units become zeros at the low end, so a shorter text sorts before its continuation.
    // With no common prefix "ab" gives Head 0x0061006200000000 and Tail 0. Length still separates
    // a padded zero from a real one.
    const quint64 unit = i < length ? quint64(chars[i]) : 0;
    if (i < 4)
      entry.Head = (entry.Head << 16) | unit;
    else
      entry.Tail = (entry.Tail << 16) | unit;
  }
  return entry;
}

// The length of the prefix every text key shares.
qsizetype CommonTextPrefix(const std::vector<TOVLSortKey>& AKeys) {
  const QString* first = nullptr;
  qsizetype common = 0;
  for (const TOVLSortKey& key : AKeys) {
    if (key.IsNumber) continue;
    if (!first) {
      first = &key.Text;
      common = first->size();
      continue;
    }
    const qsizetype limit = std::min(common, key.Text.size());
    qsizetype i = 0;
    while (i < limit && key.Text.at(i) == first->at(i)) ++i;
    common = i;
    if (common == 0) break;
  }
  return common;
}

}  // namespace

TOVLGridProxyModel::TOVLGridProxyModel(QObject* AParent) : QAbstractProxyModel(AParent) {}

void TOVLGridProxyModel::setSourceModel(QAbstractItemModel* ASourceModel) {
  beginResetModel();
  // The previous source may live on, and its signals must no longer rebuild this map.
  for (const auto& connection : FSourceConnections) disconnect(connection);
  FSourceConnections.clear();
  QAbstractProxyModel::setSourceModel(ASourceModel);
  if (ASourceModel != nullptr) {
    using M = QAbstractItemModel;
    const auto begin = [this] { BeginSourceReset(); };
    const auto end = [this] { EndSourceReset(); };
    // Every change of the source's shape rebuilds the map: the data sources announce their changes as
    // resets, and a rebuild is one pass.
    FSourceConnections << connect(ASourceModel, &M::modelAboutToBeReset, this, begin)
                       << connect(ASourceModel, &M::modelReset, this, end)
                       << connect(ASourceModel, &M::rowsAboutToBeInserted, this, begin)
                       << connect(ASourceModel, &M::rowsInserted, this, end)
                       << connect(ASourceModel, &M::rowsAboutToBeRemoved, this, begin)
                       << connect(ASourceModel, &M::rowsRemoved, this, end)
                       << connect(ASourceModel, &M::rowsAboutToBeMoved, this, begin)
                       << connect(ASourceModel, &M::rowsMoved, this, end)
                       << connect(ASourceModel, &M::columnsAboutToBeInserted, this, begin)
                       << connect(ASourceModel, &M::columnsInserted, this, end)
                       << connect(ASourceModel, &M::columnsAboutToBeRemoved, this, begin)
                       << connect(ASourceModel, &M::columnsRemoved, this, end)
                       << connect(ASourceModel, &M::layoutAboutToBeChanged, this, begin)
                       << connect(ASourceModel, &M::layoutChanged, this, end)
                       << connect(ASourceModel, &M::dataChanged, this, &TOVLGridProxyModel::SourceDataChanged)
                       << connect(ASourceModel, &M::headerDataChanged, this, &M::headerDataChanged);
  }
  // The cached order describes the previous source's records.
  FSortedColumn = -1;
  Rebuild();
  endResetModel();
}

void TOVLGridProxyModel::BeginSourceReset() {
  // Each beginResetModel needs exactly one endResetModel, so an announcement arriving inside
  // another must not open a second reset.
  if (FResetting) return;
  FResetting = true;
  beginResetModel();
}

void TOVLGridProxyModel::EndSourceReset() {
  // Record numbers may have shifted, so the cached order cannot be reused even for the same
  // column.
  FSortedColumn = -1;
  Rebuild();
  if (!FResetting) return;
  FResetting = false;
  endResetModel();
}

void TOVLGridProxyModel::SetRecordFilter(TOVLRecordFilter AFilter) {
  beginResetModel();
  FFilter = std::move(AFilter);
  // The cached order covers all records before filtering, so a new filter costs one pass and no
  // sort.
  Rebuild();
  endResetModel();
}

const std::vector<int>& TOVLGridProxyModel::SortedRecords() {
  // The cache is always ascending; the direction is applied in Rebuild, so reversing a sort does
  // not sort again. The caller must have checked that FSortColumn is a real column.
  if (FSortedColumn == FSortColumn) return FSorted;
  const int count = sourceModel() != nullptr ? sourceModel()->rowCount() : 0;
  if (auto* sorter = dynamic_cast<IOVLRecordSorter*>(sourceModel())) {
    FSorted.resize(size_t(count));
    // The source's own sorter starts from the records in their natural order, 0 to count - 1.
    std::iota(FSorted.begin(), FSorted.end(), 0);
    sorter->SortRecords(FSortColumn, FSorted);
    FSortedColumn = FSortColumn;
    return FSorted;
  }
  // The values are read here, on the window thread; only the comparisons run in parallel.
  std::vector<TOVLSortKey> keys;
  keys.reserve(size_t(count));
  for (int record = 0; record < count; ++record)
    keys.push_back(OVLSortKey(sourceModel()->index(record, FSortColumn).data(FSortRole)));
  // Numbers before texts; equal keys keep the records' own order.
  std::vector<int> numbers;
  std::vector<TTextEntry> texts;
  texts.reserve(size_t(count));
  const qsizetype common = CommonTextPrefix(keys);
  for (int record = 0; record < count; ++record) {
    const TOVLSortKey& key = keys[size_t(record)];
    if (key.IsNumber)
      numbers.push_back(record);
    else
      texts.push_back(TextEntry(key.Text, common, record));
  }
  const auto numberLess = [&keys](int ALeft, int ARight) {
    const int order = OVLCompareSortKeys(keys[size_t(ALeft)], keys[size_t(ARight)]);
    return order != 0 ? order < 0 : ALeft < ARight;
  };
  std::stable_sort(numbers.begin(), numbers.end(), numberLess);
  // The record number breaks every tie, so no two entries are equal. That makes the unstable
  // std::sort repeatable and the result independent of the number of slices.
  const auto textLess = [&keys, common](const TTextEntry& ALeft, const TTextEntry& ARight) {
    if (ALeft.Head != ARight.Head) return ALeft.Head < ARight.Head;
    if (ALeft.Tail != ARight.Tail) return ALeft.Tail < ARight.Tail;
    // Both texts end within the packed code units: the shorter one is its prefix.
    if (ALeft.Length <= TTextEntry::Packed && ARight.Length <= TTextEntry::Packed) {
      if (ALeft.Length != ARight.Length) return ALeft.Length < ARight.Length;
      return ALeft.Record < ARight.Record;
    }
    // Reached when the packed units match and at least one text goes on. With no common prefix,
    // "Contract" and "Contract 2" agree in all 8 units; the remainders are empty and " 2", so the
    // shorter comes first. The min keeps the start within a text that ends earlier.
    const qsizetype from = common + TTextEntry::Packed;
    const int order = QStringView(keys[size_t(ALeft.Record)].Text)
                          .mid(std::min(from, keys[size_t(ALeft.Record)].Text.size()))
                          .compare(QStringView(keys[size_t(ARight.Record)].Text)
                                       .mid(std::min(from, keys[size_t(ARight.Record)].Text.size())));
    return order != 0 ? order < 0 : ALeft.Record < ARight.Record;
  };
  // Large sources are sorted in a few slices at once and merged.
  constexpr size_t SliceMinimum = 50000;
  // Slicing starts at 100000 texts and uses one to four slices, depending on the processor.
  // hardware_concurrency may return 0 when it does not know, which qBound raises to 1.
  const size_t slices =
      texts.size() >= 2 * SliceMinimum ? size_t(qBound(1u, std::thread::hardware_concurrency(), 4u)) : 1;
  std::vector<size_t> bounds;
  // Neighbouring slices share a bound, so none overlap and no text is left out: 100001 texts in 4
  // slices give 0, 25000, 50000, 75000 and 100001.
  for (size_t slice = 0; slice <= slices; ++slice) bounds.push_back(texts.size() * slice / slices);
  const auto at = [&texts](size_t AIndex) { return texts.begin() + qsizetype(AIndex); };
  {
    // Each worker writes only its own slice and merely reads the keys. The window thread sorts the
    // first slice itself, and all workers must be joined before merging, which moves entries
    // across slices.
    std::vector<std::thread> workers;
    for (size_t slice = 1; slice < slices; ++slice)
      workers.emplace_back([&, slice] { std::sort(at(bounds[slice]), at(bounds[slice + 1]), textLess); });
    std::sort(at(0), at(bounds[1]), textLess);
    for (std::thread& worker : workers) worker.join();
  }
  // Everything before bounds[slice] is already in order, so each step adds one more sorted slice
  // to it.
  for (size_t slice = 1; slice < slices; ++slice)
    std::inplace_merge(at(0), at(bounds[slice]), at(bounds[slice + 1]), textLess);
  FSorted = std::move(numbers);
  FSorted.reserve(size_t(count));
  for (const TTextEntry& entry : texts) FSorted.push_back(entry.Record);
  FSortedColumn = FSortColumn;
  return FSorted;
}

void TOVLGridProxyModel::Wake() {
  if (!FDormant) return;
  FDormant = false;
  // If no rebuild was asked for during dormancy, the map is still valid and the views need no
  // reset.
  if (!std::exchange(FStale, false)) return;
  beginResetModel();
  Rebuild();
  endResetModel();
}

void TOVLGridProxyModel::Rebuild() {
  // A dormant model shows no rows and spends no time on sorting or filtering; FStale records that
  // Wake has a map to build.
  if (FDormant) {
    FRows.clear();
    FRowOfRecord.clear();
    FStale = true;
    return;
  }
  const int count = sourceModel() != nullptr ? sourceModel()->rowCount() : 0;
  FRows.clear();
  // Every record has a slot, and -1 marks one the filter leaves out. With 4 unsorted records and
  // record 1 filtered out, FRows is 0, 2, 3 and FRowOfRecord is 0, -1, 1, 2.
  FRowOfRecord.assign(size_t(count), -1);
  const auto add = [this](int ARecord) {
    if (FFilter && !FFilter(ARecord, QModelIndex())) return;
    FRowOfRecord[size_t(ARecord)] = int(FRows.size());
    FRows.push_back(ARecord);
  };
  // Without a valid sort column the records keep the source's order.
  if (FSortColumn < 0 || FSortColumn >= columnCount()) {
    for (int record = 0; record < count; ++record) add(record);
    return;
  }
  const std::vector<int>& sorted = SortedRecords();
  // Descending order walks the same list backwards, so texts come before numbers and equal keys
  // appear in reverse record order.
  if (FSortOrder == Qt::AscendingOrder)
    std::for_each(sorted.begin(), sorted.end(), add);
  else
    std::for_each(sorted.rbegin(), sorted.rend(), add);
}

void TOVLGridProxyModel::Relayout() {
  // The new map is built aside; the old one stays in place while the views are told what comes.
  std::vector<int> rows = FRows;
  std::vector<int> rowOfRecord = FRowOfRecord;
  Rebuild();
  // Rebuild wrote the new map into the members; the swap puts the old one back and leaves the new
  // one in the locals.
  std::swap(FRows, rows);
  std::swap(FRowOfRecord, rowOfRecord);
  // A layout change may not alter the number of rows, so a different count has to be a reset,
  // which drops the views' selection and persistent indexes.
  if (rows.size() != FRows.size()) {
    beginResetModel();
    FRows = std::move(rows);
    FRowOfRecord = std::move(rowOfRecord);
    endResetModel();
    return;
  }
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& index : before) {
    // Goes from the old row to its record through the members and on to the new row through the
    // local map. If record 5 moves from row 0 to row 3, its index follows it. A record that has
    // left the filter while another entered gets an invalid index.
    const int record = RecordOfRow(index.row());
    const int row = record >= 0 ? rowOfRecord[size_t(record)] : -1;
    after << (row >= 0 ? createIndex(row, index.column()) : QModelIndex());
  }
  FRows = std::move(rows);
  FRowOfRecord = std::move(rowOfRecord);
  // The new map must be in place before this and before layoutChanged, as views query the model
  // again on that signal.
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TOVLGridProxyModel::sort(int AColumn, Qt::SortOrder AnOrder) {
  // A repeated request would only make the views lay themselves out again for nothing.
  if (AColumn == FSortColumn && AnOrder == FSortOrder) return;
  FSortColumn = AColumn;
  FSortOrder = AnOrder;
  Relayout();
}

void TOVLGridProxyModel::SourceDataChanged(const QModelIndex& ATopLeft, const QModelIndex& ABottomRight,
                                           const QList<int>& ARoles) {
  const bool sortChanged = FSortColumn >= ATopLeft.column() && FSortColumn <= ABottomRight.column();
  // Must happen before Relayout, which would otherwise reuse the order of the old values.
  if (sortChanged) FSortedColumn = -1;
  // A changed value may move its record or take it out of the filter.
  if (sortChanged || FFilter) Relayout();
  if (FRows.empty()) return;
  if (ATopLeft.row() == ABottomRight.row()) {
    // Looked up after Relayout, so it is the record's new row; a record now filtered out has none
    // and is not announced.
    const int row = RowOfRecord(ATopLeft.row());
    if (row >= 0) emit dataChanged(index(row, ATopLeft.column()), index(row, ABottomRight.column()), ARoles);
    return;
  }
  // Neighbouring records may be scattered over the view once sorted, so the whole range of rows is
  // reported.
  emit dataChanged(index(0, ATopLeft.column()), index(int(FRows.size()) - 1, ABottomRight.column()), ARoles);
}

int TOVLGridProxyModel::RecordOfRow(int ARow) const {
  return ARow >= 0 && size_t(ARow) < FRows.size() ? FRows[size_t(ARow)] : -1;
}

int TOVLGridProxyModel::RowOfRecord(int ARecord) const {
  return ARecord >= 0 && size_t(ARecord) < FRowOfRecord.size() ? FRowOfRecord[size_t(ARecord)] : -1;
}

QModelIndex TOVLGridProxyModel::mapToSource(const QModelIndex& AProxyIndex) const {
  if (!AProxyIndex.isValid() || sourceModel() == nullptr) return {};
  const int record = RecordOfRow(AProxyIndex.row());
  return record >= 0 ? sourceModel()->index(record, AProxyIndex.column()) : QModelIndex();
}

QModelIndex TOVLGridProxyModel::mapFromSource(const QModelIndex& ASourceIndex) const {
  // The table is flat, so an index below another source item has no counterpart here.
  if (!ASourceIndex.isValid() || ASourceIndex.parent().isValid()) return {};
  const int row = RowOfRecord(ASourceIndex.row());
  return row >= 0 ? createIndex(row, ASourceIndex.column()) : QModelIndex();
}

QModelIndex TOVLGridProxyModel::index(int ARow, int AColumn, const QModelIndex& AParent) const {
  if (AParent.isValid() || ARow < 0 || size_t(ARow) >= FRows.size() || AColumn < 0 ||
      AColumn >= columnCount())
    return {};
  return createIndex(ARow, AColumn);
}

QModelIndex TOVLGridProxyModel::sibling(int ARow, int AColumn, const QModelIndex&) const {
  return index(ARow, AColumn);
}

QModelIndex TOVLGridProxyModel::parent(const QModelIndex&) const { return {}; }

int TOVLGridProxyModel::rowCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : int(FRows.size());
}

int TOVLGridProxyModel::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() || sourceModel() == nullptr ? 0 : sourceModel()->columnCount();
}

bool TOVLGridProxyModel::hasChildren(const QModelIndex& AParent) const {
  return !AParent.isValid() && !FRows.empty();
}

QVariant TOVLGridProxyModel::headerData(int ASection, Qt::Orientation AnOrientation, int ARole) const {
  if (sourceModel() == nullptr) return {};
  if (AnOrientation == Qt::Horizontal) return sourceModel()->headerData(ASection, AnOrientation, ARole);
  // Rows are numbered by their place in the view, not by record: the top row stays 1 however the
  // table is sorted.
  if (ARole == Qt::DisplayRole) return ASection + 1;
  return {};
}
