/*
 * Flattens the tree of a source model into the rows of a table model, so that a row number leads
 * to a node and back without a list of the shown rows. A node whose children have been read owns
 * an entry, and those children own a run of neighbouring slots in parallel arrays. Building fills
 * in row counts in the source's order; sorting waits until a row or position is asked for, and
 * adds running totals that the row lookup searches. Changes to rows, filter, hidden keys or order
 * run between a begin and an end step, which carry persistent indexes over by node. Opening or
 * closing a single node adjusts the counts on the way up to the root instead.
 */
#include "platform/widgets/OVLTreeRows.h"

#include <QAbstractProxyModel>
#include <QVarLengthArray>

#include <algorithm>
#include <numeric>

TOVLTreeRowModel::TOVLTreeRowModel(QObject* AParent) : QAbstractTableModel(AParent) {
  // Entry 0 stands for the invisible root and has to exist from the start: rowCount reads its Rows
  // even before a source is set. Rebuild puts it back for the same reason before it tests FSource.
  FEntries.emplace_back();
}

// Swaps the models inside one reset. The old connections go first, so that the former source no
// longer triggers a rebuild, and the told hidden nodes go because they are indexes of that source.
// Hidden and expanded keys stay and are applied to the new source by Rebuild.
void TOVLTreeRowModel::SetSource(QAbstractItemModel* ASource, QAbstractProxyModel* ADecorator) {
  beginResetModel();
  for (const auto& connection : FConnections) disconnect(connection);
  FConnections.clear();
  FSource = ASource;
  FDecorator = ADecorator;
  FHiddenNodes.reset();
  Connect();
  Rebuild();
  endResetModel();
}

// Row changes of the source are passed on as layout changes, not as inserted or removed rows,
// since one source row may stand for no row here or for a whole open subtree. Column changes
// become resets, because a layout change does not tell a view of a new column count.
void TOVLTreeRowModel::Connect() {
  if (!FSource) return;
  QAbstractItemModel* source = FSource;
  // The nodes told hidden may be gone after any structural change: the keys decide again.
  const auto beginLayout = [this] { BeginLayout(); };
  // Rebuild has to come before EndLayout, which looks up the new rows of the saved nodes in the
  // new entries. The begin half runs while the source is still unchanged, so the old rows can
  // still be resolved to nodes.
  const auto endLayout = [this] {
    FHiddenNodes.reset();
    Rebuild();
    EndLayout();
  };
  const auto beginReset = [this] { beginResetModel(); };
  const auto endReset = [this] {
    FHiddenNodes.reset();
    Rebuild();
    endResetModel();
  };
  FConnections << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, beginReset)
               << connect(source, &QAbstractItemModel::modelReset, this, endReset)
               << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, beginLayout)
               << connect(source, &QAbstractItemModel::layoutChanged, this, endLayout)
               << connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, beginLayout)
               << connect(source, &QAbstractItemModel::rowsInserted, this, endLayout)
               << connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, beginLayout)
               << connect(source, &QAbstractItemModel::rowsRemoved, this, endLayout)
               << connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, beginLayout)
               << connect(source, &QAbstractItemModel::rowsMoved, this, endLayout)
               << connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, beginReset)
               << connect(source, &QAbstractItemModel::columnsInserted, this, endReset)
               << connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, beginReset)
               << connect(source, &QAbstractItemModel::columnsRemoved, this, endReset)
               << connect(source, &QAbstractItemModel::headerDataChanged, this,
                          &QAbstractItemModel::headerDataChanged)
               << connect(source, &QAbstractItemModel::dataChanged, this,
                          &TOVLTreeRowModel::OnSourceDataChanged);
}

// ---- the pass over every node ------------------------------------------------------------------------

void TOVLTreeRowModel::Rebuild() {
  FEntries.clear();
  FSlotSub.clear();
  FSlotRows.clear();
  FSlotRank.clear();
  FSlotKey.clear();
  FCacheRow = -1;
  FEntries.emplace_back();
  if (!FSource) return;
  // Decided once per rebuild and kept, since entries built later by SubOf use the same answer.
  // With no expanded keys, or when the restore test says no, nodes start closed and no key is
  // computed for the expand state.
  FRestoring = !FExpandedKeys.isEmpty() && (!FRestoreTest || FRestoreTest());
  BuildEntry(0);
}

// The children of one node. A closed child's own children wait until they are asked for, unless its
// shown state depends on them (a record filter keeps a failing node for a descendant that passes).
void TOVLTreeRowModel::BuildEntry(int AnEntry) {
  const QModelIndex parent = FEntries[size_t(AnEntry)].Index;
  const int count = FSource->rowCount(parent);
  // The whole run of slots is taken before any child is built, so siblings stay side by side and a
  // child is found at First + row. A root with three children gets slots 0 to 2; if its second
  // child is built next and has two children, they get slots 3 and 4.
  const int first = int(FSlotSub.size());
  const size_t end = size_t(first + count);
  FSlotSub.resize(end, KLeaf);
  FSlotRows.resize(end, 0);
  FSlotRank.resize(end, -1);
  FSlotKey.resize(end, 0);
  FEntries[size_t(AnEntry)].First = first;
  FEntries[size_t(AnEntry)].Count = count;
  const QModelIndex parentNode = FRecordFilter ? ToNode(parent) : QModelIndex();
  int visible = 0;
  int rows = 0;
  for (int row = 0; row < count; ++row) {
    const size_t slot = size_t(first + row);
    const QModelIndex child = FSource->index(row, 0, parent);
    std::optional<quint64> key;
    // Nodes told hidden decide alone when they are present, which saves computing a key per child.
    // A skipped child keeps KLeaf and a row count of 0, so its subtree is never entered and
    // PlaceOf finds no place for anything below it.
    if (FHiddenNodes) {
      if (FHiddenNodes->contains(ToNode(child))) continue;
    } else if (!FHiddenKeys.isEmpty()) {
      key = KeyOf(child);
      // Kept so that ApplyExpandState need not compute the key a second time; 0 means not known.
      FSlotKey[slot] = *key;
      if (FHiddenKeys.contains(*key)) continue;
    }
    bool passes = !FRecordFilter || FRecordFilter(row, parentNode);
    if (FSource->rowCount(child) > 0) {
      const bool open = FRestoring && FExpandedKeys.contains(key ? *key : KeyOf(child));
      // A child to be opened needs its own row count now, and with a filter its visibility may
      // hang on its descendants. In both cases it is built before its own slot is filled.
      if (open || FRecordFilter) {
        const int sub = NewEntry(AnEntry, row, child);
        FEntries[size_t(sub)].Expanded = open;
        BuildEntry(sub);
        const TEntry& built = FEntries[size_t(sub)];
        // A node that fails stays for a child that passes.
        passes = passes || built.Visible > 0;
        // The slot counts the node itself plus what it shows below. A node whose children make up
        // 5 rows counts 6 when open and 1 when closed, while a failing node without a visible
        // child keeps 0, which means not shown throughout this class.
        if (passes) FSlotRows[slot] = 1 + (built.Expanded ? built.Rows : 0);
      } else {
        FSlotSub[slot] = KUnbuilt;
        FSlotRows[slot] = 1;
      }
    } else if (passes) {
      FSlotRows[slot] = 1;
    }
    if (passes) {
      ++visible;
      rows += FSlotRows[slot];
    }
  }
  // Fetched only here, after the loop, because building the children adds entries to FEntries.
  TEntry& entry = FEntries[size_t(AnEntry)];
  entry.Visible = visible;
  entry.Rows = rows;
}

// Links a new entry to its parent's slot but leaves it without children, so the caller has to run
// BuildEntry on it next. Level and slot are read from the parent before the new entry is added.
int TOVLTreeRowModel::NewEntry(int AParent, int ARow, const QModelIndex& AnIndex) {
  const int sub = int(FEntries.size());
  const int level = FEntries[size_t(AParent)].Level + 1;
  const int slot = FEntries[size_t(AParent)].First + ARow;
  TEntry& entry = FEntries.emplace_back();
  entry.Index = AnIndex;
  entry.Parent = AParent;
  entry.Slot = slot;
  entry.Level = level;
  FSlotSub[size_t(slot)] = sub;
  return sub;
}

// Gives the entry holding the children of the node at a place, or the negative KLeaf for a node
// that has none or is hidden. It is const for its callers, yet may add entries and slots.
int TOVLTreeRowModel::SubOf(const TPlace& APlace) const {
  const size_t slot = size_t(FEntries[size_t(APlace.Entry)].First + APlace.Row);
  int sub = FSlotSub[slot];
  if (sub != KUnbuilt) return sub;
  // A closed node's children are read the first time they are asked for.
  auto* self = const_cast<TOVLTreeRowModel*>(this);
  sub = self->NewEntry(APlace.Entry, APlace.Row, SourceAt(APlace, 0));
  self->BuildEntry(sub);
  return sub;
}

// Reads the children of the shown nodes that were left unread, at the cost of visiting the whole
// tree. ApplyExpandState needs this because its callback may open any of them.
void TOVLTreeRowModel::BuildAll() {
  // Entries built here come after the one being walked, so the walk reaches them too.
  for (size_t entry = 0; entry < FEntries.size(); ++entry)
    for (int row = 0; row < FEntries[entry].Count; ++row) {
      const size_t slot = size_t(FEntries[entry].First + row);
      if (FSlotSub[slot] == KUnbuilt && FSlotRows[slot] > 0) SubOf({int(entry), row});
    }
}

// The rows again after many nodes opened or closed: children come after their parents in the entries.
void TOVLTreeRowModel::Recount() {
  FCacheRow = -1;
  // Going backwards means a child's total is final before its parent adds it up.
  for (size_t e = FEntries.size(); e-- > 0;) {
    TEntry& entry = FEntries[e];
    int rows = 0;
    for (int slot = entry.First, end = entry.First + entry.Count; slot < end; ++slot) {
      if (FSlotRows[size_t(slot)] == 0) continue;
      if (const int sub = FSlotSub[size_t(slot)]; sub >= 0) {
        const TEntry& child = FEntries[size_t(sub)];
        FSlotRows[size_t(slot)] = 1 + (child.Expanded ? child.Rows : 0);
      }
      rows += FSlotRows[size_t(slot)];
    }
    entry.Rows = rows;
    // Opening and closing do not change which children pass or how they sort, so Order stays valid
    // and just the running totals are renewed.
    if (entry.Ordered)
      for (size_t position = 0; position < entry.Order.size(); ++position)
        entry.Starts[position + 1] =
            entry.Starts[position] + FSlotRows[size_t(entry.First + entry.Order[position])];
  }
}

// ---- order ----------------------------------------------------------------------------------------------

int TOVLTreeRowModel::sortColumn() const {
  // With a compare function and no column chosen by the user, column 0 is reported in ascending
  // order. Order then has a real column to build the compared indexes from.
  return HasCompareFunction() && FUserSortColumn < 0 ? 0 : FUserSortColumn;
}

Qt::SortOrder TOVLTreeRowModel::sortOrder() const {
  return HasCompareFunction() && FUserSortColumn < 0 ? Qt::AscendingOrder : FUserSortOrder;
}

// The children that pass, in the source's order, sorted stably: the order a sorting proxy gives them.
void TOVLTreeRowModel::Order(int AnEntry) {
  if (FEntries[size_t(AnEntry)].Ordered) return;
  // Just the children with a row count take part, so Order ends up with as many elements as the
  // entry's Visible.
  const TEntry& entry = FEntries[size_t(AnEntry)];
  std::vector<int> rows;
  rows.reserve(size_t(entry.Visible));
  for (int row = 0; row < entry.Count; ++row)
    if (FSlotRows[size_t(entry.First + row)] > 0) rows.push_back(row);
  std::vector<int> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  const int column = sortColumn();
  const QModelIndex parent = entry.Index;
  // An order key goes before a compare function, and that before the plain cell values. Keys are
  // read once per child up front, so the sort itself does not go back to the model; cell values
  // are read just for keys that ask for them.
  if (FOrderKey) {
    std::vector<TOVLNodeOrderKey> keys(rows.size());
    std::vector<TOVLSortKey> cells(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const QModelIndex cell = FSource->index(rows[i], column, parent);
      keys[i] = FOrderKey(ToNode(cell));
      if (keys[i].ByCells) cells[i] = OVLSortKey(cell.data(FSortRole));
    }
    const bool descending = FUserSortColumn >= 0 && FUserSortOrder == Qt::DescendingOrder;
    std::stable_sort(order.begin(), order.end(), [&](int ALeft, int ARight) {
      return OVLCompareNodeOrderKeys(keys[size_t(ALeft)], cells[size_t(ALeft)], keys[size_t(ARight)],
                                     cells[size_t(ARight)], descending) < 0;
    });
  } else if (FCompare) {
    std::vector<QModelIndex> nodes(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) nodes[i] = ToNode(FSource->index(rows[i], column, parent));
    // Opens the cache that CompareSortValues uses when the compare function calls it during this
    // sort. It is closed right after, so later comparisons read current values again.
    FOrdering = AnEntry;
    FOrderingKeys.assign(size_t(entry.Count), std::nullopt);
    std::stable_sort(order.begin(), order.end(), [&](int ALeft, int ARight) {
      return FCompare(nodes[size_t(ALeft)], nodes[size_t(ARight)]) < 0;
    });
    FOrdering = -1;
    FOrderingKeys.clear();
  } else if (column >= 0) {
    std::vector<TOVLSortKey> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
      keys[i] = OVLSortKey(FSource->index(rows[i], column, parent).data(FSortRole));
    // Descending swaps the arguments instead of reversing the result, so children with equal
    // values keep the source's order in both directions.
    if (FUserSortOrder == Qt::AscendingOrder)
      std::stable_sort(order.begin(), order.end(), [&](int ALeft, int ARight) {
        return OVLCompareSortKeys(keys[size_t(ALeft)], keys[size_t(ARight)]) < 0;
      });
    else
      std::stable_sort(order.begin(), order.end(), [&](int ALeft, int ARight) {
        return OVLCompareSortKeys(keys[size_t(ARight)], keys[size_t(ALeft)]) < 0;
      });
  } else if (FUserSortOrder == Qt::DescendingOrder) {
    // Without a sort column there is nothing to compare, and descending simply turns the source's
    // order around.
    std::reverse(order.begin(), order.end());
  }
  TEntry& sorted = FEntries[size_t(AnEntry)];
  sorted.Order.resize(order.size());
  sorted.Starts.resize(order.size() + 1);
  sorted.Starts[0] = 0;
  // Starts holds the first row of each child relative to the entry, with the total at the end. If
  // row 2 is closed and comes first, and row 1 is open over two rows and comes second, Order is
  // {2, 1} and Starts is {0, 1, 4}.
  for (size_t position = 0; position < order.size(); ++position) {
    const int row = rows[size_t(order[position])];
    const size_t slot = size_t(sorted.First + row);
    sorted.Order[position] = row;
    FSlotRank[slot] = int(position);
    sorted.Starts[position + 1] = sorted.Starts[position] + FSlotRows[slot];
  }
  sorted.Ordered = true;
}

// Drops the orders between the two layout steps; the row counts stay as they are. Nothing is
// sorted here except what EndLayout needs to place the saved indexes.
void TOVLTreeRowModel::Reorder() {
  BeginLayout();
  Unorder();
  EndLayout();
}

// FSlotRank keeps its old values, so a rank may be read only after Order has run for its entry
// again.
void TOVLTreeRowModel::Unorder() {
  for (TEntry& entry : FEntries) {
    entry.Ordered = false;
    entry.Order = {};
    entry.Starts = {};
  }
  FCacheRow = -1;
}

int TOVLTreeRowModel::CompareSortValues(const QModelIndex& ALeft, const QModelIndex& ARight) const {
  // An invalid index has row -1 and so comes before a valid one: invalid against row 3 gives -4.
  if (!ALeft.isValid() || !ARight.isValid()) return ALeft.row() - ARight.row();
  // While a parent's children are ordered their cells are read once each.
  const auto keyOf = [this](const QModelIndex& AnIndex) {
    // The cache is looked up by row alone. While a sort runs, the indexes passed in must therefore
    // be the siblings being ordered, in the column being sorted.
    if (FOrdering < 0 || size_t(AnIndex.row()) >= FOrderingKeys.size())
      return OVLSortKey(AnIndex.data(FSortRole));
    std::optional<TOVLSortKey>& key = FOrderingKeys[size_t(AnIndex.row())];
    if (!key) key = OVLSortKey(AnIndex.data(FSortRole));
    return *key;
  };
  return OVLCompareSortKeys(keyOf(ALeft), keyOf(ARight));
}

void TOVLTreeRowModel::sort(int AColumn, Qt::SortOrder AnOrder) {
  FUserSortColumn = AColumn;
  FUserSortOrder = AnOrder;
  Reorder();
}

void TOVLTreeRowModel::setSortRole(int ARole) {
  if (ARole == FSortRole) return;
  FSortRole = ARole;
  Reorder();
}

void TOVLTreeRowModel::SetCompareFunction(TOVLNodeCompareFunction ACompare) {
  FCompare = std::move(ACompare);
  // The two ways to order exclude each other. Order tests FOrderKey first, so one left behind
  // would keep the new compare function from being used.
  FOrderKey = nullptr;
  Reorder();
}

void TOVLTreeRowModel::SetOrderKeyFunction(TOVLNodeOrderKeyFunction AKey) {
  FOrderKey = std::move(AKey);
  FCompare = nullptr;
  Reorder();
}

// ---- filter and keys -------------------------------------------------------------------------------------

void TOVLTreeRowModel::invalidate() {
  // The saved rows have to be read from the old entries, so BeginLayout comes before Rebuild.
  BeginLayout();
  Rebuild();
  EndLayout();
}

void TOVLTreeRowModel::SetRecordFilter(TOVLRecordFilter AFilter) {
  FRecordFilter = std::move(AFilter);
  invalidate();
}

void TOVLTreeRowModel::SetKeyFunction(TOVLNodeKeyFunction AKey) {
  FKeyFunction = std::move(AKey);
  // Hidden keys were matched with the old function's keys, so the tree is built again when there
  // are any. Expanded keys are looked up with the new function at the next rebuild.
  if (!FHiddenKeys.isEmpty()) invalidate();
}

// Gives 0 for an invalid node. Without a key function the internal id is used, or row + 1 when
// that id is 0, so that a valid node does not get 0: row 0 gives key 1.
quint64 TOVLTreeRowModel::KeyOf(const QModelIndex& ANode) const {
  const QModelIndex node = ToNode(ANode);
  if (!node.isValid()) return 0;
  if (FKeyFunction) return FKeyFunction(node);
  return node.internalId() != 0 ? quint64(node.internalId()) : quint64(node.row()) + 1;
}

void TOVLTreeRowModel::SetNodeHidden(quint64 AKey, bool AHidden) {
  if (AHidden == FHiddenKeys.contains(AKey)) return;
  // A set of told nodes would outrank the keys in BuildEntry and hide this change, so it is
  // dropped.
  FHiddenNodes.reset();
  if (AHidden)
    FHiddenKeys.insert(AKey);
  else
    FHiddenKeys.remove(AKey);
  invalidate();
}

void TOVLTreeRowModel::SetHiddenKeys(QSet<quint64> AKeys) {
  if (AKeys == FHiddenKeys) return;
  FHiddenKeys = std::move(AKeys);
  FHiddenNodes.reset();
  invalidate();
}

// Takes the hidden nodes along with their keys, so that the rebuild can test the nodes directly.
// With unchanged keys the tree already shows the result and is not rebuilt.
void TOVLTreeRowModel::SetHiddenKeys(QSet<quint64> AKeys, QSet<QModelIndex> AHiddenNodes) {
  const bool same = AKeys == FHiddenKeys;
  FHiddenKeys = std::move(AKeys);
  FHiddenNodes = std::move(AHiddenNodes);
  if (!same) invalidate();
}

// Maps an index of the decorator to the data source and returns any other as it is, so applying it
// twice does no harm. KeyOf and PlaceOf rely on this to take either kind.
QModelIndex TOVLTreeRowModel::ToNode(const QModelIndex& AnIndex) const {
  return FDecorator != nullptr && AnIndex.model() == FDecorator ? FDecorator->mapToSource(AnIndex) : AnIndex;
}

QModelIndex TOVLTreeRowModel::FromNode(const QModelIndex& ANode) const {
  return FDecorator != nullptr && ANode.isValid() && ANode.model() != FDecorator
             ? FDecorator->mapFromSource(ANode)
             : ANode;
}

// ---- rows and nodes --------------------------------------------------------------------------------------

TOVLTreeRowModel::TPlace TOVLTreeRowModel::PlaceOf(const QModelIndex& ANode) const {
  // Finds the entry and row that hold a node, open or not. Nodes of another model, nodes below a
  // hidden one and rows out of range give an empty place, whose Entry is negative.
  if (!ANode.isValid() || !FSource) return {};
  const QModelIndex node = ToNode(ANode);
  const QAbstractItemModel* nodes = FDecorator != nullptr ? FDecorator->sourceModel() : FSource;
  if (node.model() != nodes) return {};
  QVarLengthArray<int, 32> path;
  for (QModelIndex step = node; step.isValid(); step = step.parent()) path.append(step.row());
  int entry = 0;
  // The path was gathered from the node upwards, so its last element is the top node and the walk
  // down starts there. Closed ancestors on the way are built by SubOf.
  for (qsizetype level = path.size() - 1; level >= 0; --level) {
    const TEntry& at = FEntries[size_t(entry)];
    const int row = path[level];
    if (row < 0 || row >= at.Count) return {};
    if (level == 0) return {entry, row};
    entry = SubOf({entry, row});
    if (entry < 0) return {};
  }
  return {};
}

// Turns a row into a place by going down from the root, ordering just the entries it passes
// through. The last answer is kept, as a view asks for many cells and roles of one row in turn;
// whatever changes rows or order has to set FCacheRow to -1.
TOVLTreeRowModel::TPlace TOVLTreeRowModel::Locate(int ARow) {
  if (ARow < 0 || ARow >= FEntries[0].Rows) return {};
  if (ARow == FCacheRow) return FCachePlace;
  int entry = 0;
  int base = 0;
  for (;;) {
    Order(entry);
    const TEntry& at = FEntries[size_t(entry)];
    // The last start not above the wanted row belongs to the child that holds it. With Starts {0,
    // 1, 4}, row 2 falls to position 1, whose start is 1, so the search goes on inside that child
    // with base 2. Starts begins at 0 and ends above the wanted row, so a position is always
    // found.
    const auto found = std::upper_bound(at.Starts.begin(), at.Starts.end(), ARow - base);
    const auto position = size_t(found - at.Starts.begin()) - 1;
    const int row = at.Order[position];
    const int start = base + at.Starts[position];
    if (start == ARow) {
      FCacheRow = ARow;
      FCachePlace = {entry, row};
      return FCachePlace;
    }
    entry = FSlotSub[size_t(at.First + row)];
    base = start + 1;
  }
}

// The reverse of Locate: gives -1 for a node that is hidden, filtered out or below a closed one.
int TOVLTreeRowModel::RowOfPlace(const TPlace& APlace) {
  if (APlace.Entry < 0 || FSlotRows[size_t(FEntries[size_t(APlace.Entry)].First + APlace.Row)] == 0)
    return -1;
  // Shown only through open ancestors; checked before any of them is ordered.
  for (int entry = APlace.Entry; entry != 0; entry = FEntries[size_t(entry)].Parent)
    if (!FEntries[size_t(entry)].Expanded) return -1;
  int row = 0;
  int entry = APlace.Entry;
  int slot = FEntries[size_t(entry)].First + APlace.Row;
  for (;;) {
    // Adds the rows before the node among its siblings, then one for the parent's own row, and
    // repeats this one level up. For the first child in an open node that starts at row 1 this is
    // 0 + 1 + 1, so row 2.
    Order(entry);
    const TEntry& at = FEntries[size_t(entry)];
    row += at.Starts[size_t(FSlotRank[size_t(slot)])];
    if (entry == 0) return row;
    row += 1;
    slot = at.Slot;
    entry = at.Parent;
  }
}

// Carries a changed row count from a slot up towards the root. The caller has already changed the
// count of ASlot itself; here the entry's total and the starts of the siblings after it follow.
void TOVLTreeRowModel::AddRows(int AnEntry, int ASlot, int ADelta) {
  FCacheRow = -1;
  for (int entry = AnEntry, slot = ASlot;;) {
    TEntry& at = FEntries[size_t(entry)];
    at.Rows += ADelta;
    if (at.Ordered)
      for (size_t position = size_t(FSlotRank[size_t(slot)]) + 1; position < at.Starts.size(); ++position)
        at.Starts[position] += ADelta;
    // A closed node's slot counts just the node, so the change stops there. Its entry has the new
    // total ready for when it is opened.
    if (entry == 0 || !at.Expanded) return;
    slot = at.Slot;
    FSlotRows[size_t(slot)] += ADelta;
    entry = at.Parent;
  }
}

QModelIndex TOVLTreeRowModel::SourceAt(const TPlace& APlace, int AColumn) const {
  if (APlace.Entry < 0) return {};
  return FSource->index(APlace.Row, AColumn, FEntries[size_t(APlace.Entry)].Index);
}

int TOVLTreeRowModel::RowOf(const QModelIndex& ANode) { return RowOfPlace(PlaceOf(ANode)); }

QModelIndex TOVLTreeRowModel::NodeAt(int ARow) { return ToNode(SourceAt(Locate(ARow), 0)); }

// The cast is needed because Locate may order entries and fills the row cache, while the model's
// const methods come through here.
QModelIndex TOVLTreeRowModel::SourceIndex(const QModelIndex& AnIndex) const {
  if (!AnIndex.isValid() || AnIndex.model() != this) return {};
  return SourceAt(const_cast<TOVLTreeRowModel*>(this)->Locate(AnIndex.row()), AnIndex.column());
}

QModelIndex TOVLTreeRowModel::IndexOf(const QModelIndex& ANode, int AColumn) {
  const int row = RowOf(ANode);
  return row >= 0 ? index(row, AColumn) : QModelIndex();
}

int TOVLTreeRowModel::LevelAt(int ARow) {
  const TPlace place = Locate(ARow);
  return place.Entry >= 0 ? FEntries[size_t(place.Entry)].Level + 1 : 0;
}

// For a closed node this reads the children, since it must know whether one of them passes and not
// merely whether the source has any.
bool TOVLTreeRowModel::HasChildrenAt(int ARow) {
  const TPlace place = Locate(ARow);
  if (place.Entry < 0) return false;
  const int sub = SubOf(place);
  return sub >= 0 && FEntries[size_t(sub)].Visible > 0;
}

// Does not ask whether the ancestors are open: a node below a closed parent counts as shown here,
// while RowOf gives -1 for it.
bool TOVLTreeRowModel::IsShown(const QModelIndex& ANode) const {
  const TPlace place = PlaceOf(ANode);
  return place.Entry >= 0 && FSlotRows[size_t(FEntries[size_t(place.Entry)].First + place.Row)] > 0;
}

bool TOVLTreeRowModel::HasShownChildren(const QModelIndex& ANode) const {
  if (!ANode.isValid()) return FEntries[0].Visible > 0;
  const TPlace place = PlaceOf(ANode);
  if (place.Entry < 0) return false;
  const int sub = SubOf(place);
  return sub >= 0 && FEntries[size_t(sub)].Visible > 0 && IsShown(ANode);
}

int TOVLTreeRowModel::ShownChildCount(const QModelIndex& ANode) {
  if (!ANode.isValid()) return FEntries[0].Visible;
  if (!IsShown(ANode)) return 0;
  const int sub = SubOf(PlaceOf(ANode));
  return sub >= 0 ? FEntries[size_t(sub)].Visible : 0;
}

QModelIndex TOVLTreeRowModel::ShownChild(const QModelIndex& ANode, int APosition) {
  int entry = 0;
  if (ANode.isValid()) {
    if (!IsShown(ANode)) return {};
    entry = SubOf(PlaceOf(ANode));
    if (entry < 0) return {};
  }
  // Positions follow the display order, so the children are sorted first, also those of a closed
  // node.
  Order(entry);
  const TEntry& at = FEntries[size_t(entry)];
  if (APosition < 0 || size_t(APosition) >= at.Order.size()) return {};
  return ToNode(FSource->index(at.Order[size_t(APosition)], 0, at.Index));
}

int TOVLTreeRowModel::ShownPosition(const QModelIndex& ANode) {
  const TPlace place = PlaceOf(ANode);
  if (place.Entry < 0 || FSlotRows[size_t(FEntries[size_t(place.Entry)].First + place.Row)] == 0) return -1;
  Order(place.Entry);
  return FSlotRank[size_t(FEntries[size_t(place.Entry)].First + place.Row)];
}

std::vector<TOVLTreeRowModel::TPlace> TOVLTreeRowModel::PathOf(const TPlace& APlace) const {
  std::vector<TPlace> path;
  if (APlace.Entry < 0) return path;
  path.push_back(APlace);
  for (int entry = APlace.Entry; entry != 0; entry = FEntries[size_t(entry)].Parent) {
    const TEntry& at = FEntries[size_t(entry)];
    // Slot minus the parent's First gives the node's row within its parent again.
    path.push_back({at.Parent, at.Slot - FEntries[size_t(at.Parent)].First});
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// Compares display order without row numbers, so it also works for nodes below closed ones. The
// paths are followed from the top to the first level where they part, and the ranks there decide.
// An index without a place has an empty path and comes before one that has a place.
bool TOVLTreeRowModel::IsBefore(const QModelIndex& ALeft, const QModelIndex& ARight) {
  const std::vector<TPlace> left = PathOf(PlaceOf(ALeft));
  const std::vector<TPlace> right = PathOf(PlaceOf(ARight));
  for (size_t level = 0; level < left.size() && level < right.size(); ++level) {
    if (left[level].Row == right[level].Row) continue;
    const int entry = left[level].Entry;
    Order(entry);
    const int first = FEntries[size_t(entry)].First;
    return FSlotRank[size_t(first + left[level].Row)] < FSlotRank[size_t(first + right[level].Row)];
  }
  // One holds the other: the parent comes first.
  return left.size() < right.size();
}

void TOVLTreeRowModel::ForEachShown(const std::function<bool(const QModelIndex&)>& AVisit,
                                    bool AThroughCollapsed) const {
  if (FSource) VisitShown(0, AVisit, AThroughCollapsed);
}

// Visits nodes in the source's order, not the display order, so nothing has to be sorted. A false
// from AVisit ends the whole walk, not just the current branch. Entries are looked up anew each
// time, because SubOf may add some.
bool TOVLTreeRowModel::VisitShown(int AnEntry, const std::function<bool(const QModelIndex&)>& AVisit,
                                  bool AThroughCollapsed) const {
  for (int row = 0; row < FEntries[size_t(AnEntry)].Count; ++row) {
    const size_t slot = size_t(FEntries[size_t(AnEntry)].First + row);
    if (FSlotRows[slot] == 0) continue;
    if (!AVisit(ToNode(FSource->index(row, 0, FEntries[size_t(AnEntry)].Index)))) return false;
    // A node whose children are unread is closed, so it can be passed over without reading them
    // unless closed nodes are to be walked as well.
    if (FSlotSub[slot] == KLeaf || (!AThroughCollapsed && FSlotSub[slot] == KUnbuilt)) continue;
    const int sub = SubOf({AnEntry, row});
    if ((AThroughCollapsed || FEntries[size_t(sub)].Expanded) && !VisitShown(sub, AVisit, AThroughCollapsed))
      return false;
  }
  return true;
}

// ---- expand state --------------------------------------------------------------------------------------

void TOVLTreeRowModel::RememberExpanded(quint64 AKey, bool AExpanded) {
  if (AExpanded)
    FExpandedKeys.insert(AKey);
  else
    FExpandedKeys.remove(AKey);
}

bool TOVLTreeRowModel::IsExpanded(const QModelIndex& ANode) const {
  const TPlace place = PlaceOf(ANode);
  if (place.Entry < 0) return false;
  // Reads the slot directly instead of calling SubOf: a node whose children are unread is closed,
  // and asking must not read them.
  const int sub = FSlotSub[size_t(FEntries[size_t(place.Entry)].First + place.Row)];
  return sub >= 0 && FEntries[size_t(sub)].Expanded;
}

int TOVLTreeRowModel::RowsBelow(const QModelIndex& ANode) const {
  const TPlace place = PlaceOf(ANode);
  if (place.Entry < 0) return 0;
  const int sub = FSlotSub[size_t(FEntries[size_t(place.Entry)].First + place.Row)];
  return sub >= 0 && FEntries[size_t(sub)].Expanded ? FEntries[size_t(sub)].Rows : 0;
}

// Returns true when the state changed. The remembered keys are not touched here; without a call to
// RememberExpanded the next rebuild brings back the old state.
bool TOVLTreeRowModel::SetExpanded(const QModelIndex& ANode, bool AExpanded) {
  const TPlace place = PlaceOf(ANode);
  if (place.Entry < 0) return false;
  const int slot = FEntries[size_t(place.Entry)].First + place.Row;
  const int sub = SubOf(place);
  if (sub < 0 || FEntries[size_t(sub)].Expanded == AExpanded) return false;
  // A node that is not shown counts for no rows, so its flag changes without touching any totals.
  if (FSlotRows[size_t(slot)] == 0) {
    FEntries[size_t(sub)].Expanded = AExpanded;
    return true;
  }
  const int row = RowOfPlace(place);
  const int delta = FEntries[size_t(sub)].Rows;
  // Rows are announced only when the node is on a row itself and has something to show; below a
  // closed ancestor just the counts change. Opening a node on row 4 with 3 rows below it inserts
  // rows 5 to 7.
  const bool rowsChange = row >= 0 && delta > 0;
  if (rowsChange) {
    if (AExpanded)
      beginInsertRows({}, row + 1, row + delta);
    else
      beginRemoveRows({}, row + 1, row + delta);
  }
  FEntries[size_t(sub)].Expanded = AExpanded;
  const int change = AExpanded ? delta : -delta;
  FSlotRows[size_t(slot)] += change;
  AddRows(place.Entry, slot, change);
  if (rowsChange) {
    if (AExpanded)
      endInsertRows();
    else
      endRemoveRows();
  }
  // The node's own row is reported as well, even when no rows came or went.
  if (row >= 0) emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
  return true;
}

// Asks AState about the nodes that can be opened and returns true if it answered for each of them.
// The changes go out as a single layout change, and rows are counted once at the end instead of
// per node.
bool TOVLTreeRowModel::ApplyExpandState(const std::function<std::optional<bool>(const QModelIndex&)>& AState,
                                        const std::function<void(const QModelIndex&, bool)>& AChanged) {
  bool everyNode = true;
  BeginLayout();
  BuildAll();
  // Starts at 1 because entry 0 is the root, which has no node of its own.
  for (size_t e = 1; e < FEntries.size(); ++e) {
    TEntry& entry = FEntries[e];
    // Only nodes the user could open: shown, with shown children.
    if (FSlotRows[size_t(entry.Slot)] == 0 || entry.Visible == 0) continue;
    const QModelIndex node = ToNode(entry.Index);
    const std::optional<bool> expanded = AState(node);
    if (!expanded) {
      everyNode = false;
      continue;
    }
    const quint64 known = FSlotKey[size_t(entry.Slot)];
    RememberExpanded(known != 0 ? known : KeyOf(node), *expanded);
    if (FEntries[e].Expanded == *expanded) continue;
    FEntries[e].Expanded = *expanded;
    // Runs before Recount, so row numbers and counts are not up to date inside this callback.
    if (AChanged) AChanged(node, *expanded);
  }
  Recount();
  EndLayout();
  return everyNode;
}

// ---- changes that keep the nodes ---------------------------------------------------------------------

void TOVLTreeRowModel::BeginLayout() {
  // Begin and end calls may nest, for instance when the filter changes while the source is between
  // its own two signals; just the outermost pair saves indexes and emits.
  if (FLayoutDepth++ > 0) return;
  emit layoutAboutToBeChanged();
  // Persistent indexes are saved as node and column, since their row numbers lose their meaning
  // with the change. The nodes are persistent indexes too, so the source keeps them right while
  // its rows move.
  FSavedIndexes = persistentIndexList();
  FSavedRows.clear();
  for (const QModelIndex& index : std::as_const(FSavedIndexes))
    FSavedRows.emplace_back(QPersistentModelIndex(NodeAt(index.row())), index.column());
}

void TOVLTreeRowModel::EndLayout() {
  // An end without a begin is ignored, as when the source was connected between its two signals.
  if (FLayoutDepth == 0 || --FLayoutDepth > 0) return;
  FCacheRow = -1;
  QModelIndexList moved;
  moved.reserve(FSavedIndexes.size());
  for (const auto& [node, column] : FSavedRows) {
    // A node that was removed, hidden or closed away has no row any more, and its persistent index
    // becomes invalid.
    const int row = node.isValid() ? RowOf(node) : -1;
    moved << (row >= 0 ? index(row, column) : QModelIndex());
  }
  changePersistentIndexList(FSavedIndexes, moved);
  FSavedIndexes.clear();
  FSavedRows.clear();
  emit layoutChanged();
}

void TOVLTreeRowModel::OnSourceDataChanged(const QModelIndex& ATopLeft, const QModelIndex& ABottomRight,
                                           const QList<int>& ARoles) {
  if (!ATopLeft.isValid()) return;
  const bool sortsBy = sortColumn() >= ATopLeft.column() && sortColumn() <= ABottomRight.column() &&
                       (ARoles.isEmpty() || ARoles.contains(FSortRole));
  // With a filter any changed value may show or hide nodes, also ancestors kept for a descendant,
  // so the whole tree is tested again.
  if (FRecordFilter) {
    // The test may answer otherwise now.
    invalidate();
  } else if (sortsBy && (sortColumn() >= 0)) {
    const QModelIndex first = ATopLeft.siblingAtColumn(0);
    const TPlace place = PlaceOf(first);
    // Just the changed siblings need sorting again, and if they were never ordered there is
    // nothing to drop. BeginLayout comes first, so that it still reads the saved rows in the old
    // order.
    if (place.Entry >= 0 && FEntries[size_t(place.Entry)].Ordered) {
      BeginLayout();
      TEntry& entry = FEntries[size_t(place.Entry)];
      entry.Ordered = false;
      entry.Order = {};
      entry.Starts = {};
      FCacheRow = -1;
      EndLayout();
    }
  }
  // Each source row needs its own lookup, because neighbours there may lie far apart here. Beyond
  // 257 rows a single signal for the whole table replaces the lookups: rows 0 to 256 are still
  // told one by one, rows 0 to 257 are not.
  if (ABottomRight.row() - ATopLeft.row() > 256) {
    if (rowCount() > 0)
      emit dataChanged(index(0, ATopLeft.column()), index(rowCount() - 1, ABottomRight.column()), ARoles);
    return;
  }
  for (int row = ATopLeft.row(); row <= ABottomRight.row(); ++row) {
    const int shown = RowOf(ATopLeft.sibling(row, 0));
    if (shown >= 0)
      emit dataChanged(index(shown, ATopLeft.column()), index(shown, ABottomRight.column()), ARoles);
  }
}

// ---- the item model ------------------------------------------------------------------------------------

int TOVLTreeRowModel::rowCount(const QModelIndex& AParent) const {
  // The rows are flat to the view, so an index has no children here; depth is given by LevelAt
  // instead.
  return AParent.isValid() ? 0 : FEntries[0].Rows;
}

int TOVLTreeRowModel::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() || !FSource ? 0 : FSource->columnCount();
}

QVariant TOVLTreeRowModel::data(const QModelIndex& AnIndex, int ARole) const {
  const QModelIndex source = SourceIndex(AnIndex);
  return source.isValid() ? source.data(ARole) : QVariant();
}

bool TOVLTreeRowModel::setData(const QModelIndex& AnIndex, const QVariant& AValue, int ARole) {
  const QModelIndex source = SourceIndex(AnIndex);
  return source.isValid() && FSource->setData(source, AValue, ARole);
}

Qt::ItemFlags TOVLTreeRowModel::flags(const QModelIndex& AnIndex) const {
  const QModelIndex source = SourceIndex(AnIndex);
  // Tells the view that a row has no child indexes, even where its node has children in the
  // source.
  return source.isValid() ? FSource->flags(source) | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

QVariant TOVLTreeRowModel::headerData(int ASection, Qt::Orientation AnOrientation, int ARole) const {
  // Columns are numbered as in the source, so sections pass straight through. Vertical headers get
  // the default row numbers, as a source row says nothing about the row shown.
  if (AnOrientation == Qt::Horizontal && FSource) return FSource->headerData(ASection, AnOrientation, ARole);
  return QAbstractTableModel::headerData(ASection, AnOrientation, ARole);
}

bool TOVLTreeRowModel::setHeaderData(int ASection, Qt::Orientation AnOrientation, const QVariant& AValue,
                                     int ARole) {
  return AnOrientation == Qt::Horizontal && FSource &&
         FSource->setHeaderData(ASection, AnOrientation, AValue, ARole);
}
