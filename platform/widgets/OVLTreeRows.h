#pragma once

// The rows a tree list shows, as a flat list: the visible nodes of a tree data source in display order,
// through the expanded ones only. One pass after a reset or a filter change counts the rows of each
// node's shown subtree; a parent's children are ordered (their keys read once) only when a row below it
// is first asked for, and a row is found by descending through the counts. Expanding or collapsing
// inserts or removes that node's rows, so the view's current row and selection stay.
//
//   TOVLTreeRowModel rows;
//   rows.SetSource(source, nullptr);
//   rows.SetExpanded(node, true);            // rows of node's children come in below it
//   const QModelIndex shown = rows.NodeAt(3);
//   rows.RowOf(shown);                       // 3
//
// Nodes are indexes of the data source; with a column decorator (a proxy adding columns) the rows
// present the decorator's cells and the key, filter and compare functions still get the data source's
// nodes. Sorting, filtering and hidden keys are those of TOVLViewProxyModel, in the same order exactly.
// Window thread only.

#include "platform/widgets/OVLItemViews.h"

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QSet>

#include <functional>
#include <optional>
#include <vector>

class TOVLTreeRowModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TOVLTreeRowModel(QObject* AParent = nullptr);

  // ASource is what the rows present (the decorator when there is one); ADecorator maps it to the data
  // source's nodes (null: the source is the data source).
  void SetSource(QAbstractItemModel* ASource, QAbstractProxyModel* ADecorator);
  QAbstractItemModel* sourceModel() const { return FSource; }

  int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& AnIndex, int ARole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& AnIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& AnIndex) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;
  bool setHeaderData(int ASection, Qt::Orientation AnOrientation, const QVariant& AValue,
                     int ARole = Qt::EditRole) override;
  void sort(int AColumn, Qt::SortOrder AnOrder = Qt::AscendingOrder) override;

  // ---- the order and the filter (as TOVLViewProxyModel's) ----
  void SetRecordFilter(TOVLRecordFilter AFilter);
  bool HasRecordFilter() const { return bool(FRecordFilter); }
  void SetCompareFunction(TOVLNodeCompareFunction ACompare);
  void SetOrderKeyFunction(TOVLNodeOrderKeyFunction AKey);
  bool HasCompareFunction() const { return bool(FCompare) || bool(FOrderKey); }
  int UserSortColumn() const { return FUserSortColumn; }
  // The column and order the children are sorted by: the compare function orders by column 0 ascending
  // while the user chose none; -1 keeps the source's order.
  int sortColumn() const;
  Qt::SortOrder sortOrder() const;
  int CompareSortValues(const QModelIndex& ALeft, const QModelIndex& ARight) const;
  void setSortRole(int ARole);
  int sortRole() const { return FSortRole; }
  void SetKeyFunction(TOVLNodeKeyFunction AKey);
  quint64 KeyOf(const QModelIndex& ANode) const;
  void SetNodeHidden(quint64 AKey, bool AHidden);
  void SetHiddenKeys(QSet<quint64> AKeys);
  // The same, told also which nodes of the source as it is now those keys hide (a filter pass that has
  // just made the keys knows them): until the source changes, the nodes are looked up instead of keys.
  void SetHiddenKeys(QSet<quint64> AKeys, QSet<QModelIndex> AHiddenNodes);
  const QSet<quint64>& HiddenKeys() const { return FHiddenKeys; }
  // Filters and orders again (an item's order or its test may have changed); rows keep their nodes.
  void invalidate();

  // An index of the source as the data source's node, and back.
  QModelIndex ToNode(const QModelIndex& AnIndex) const;
  QModelIndex FromNode(const QModelIndex& ANode) const;

  // ---- rows and nodes ----
  // The row showing ANode (-1 when it is filtered out, hidden or under a collapsed node).
  int RowOf(const QModelIndex& ANode);
  // The node of a row (column 0; invalid outside), and the source's cell of a row's index.
  QModelIndex NodeAt(int ARow);
  QModelIndex SourceIndex(const QModelIndex& AnIndex) const;
  QModelIndex IndexOf(const QModelIndex& ANode, int AColumn = 0);
  // Depth of a row's node (0 at the top), whether it has shown children and is expanded.
  int LevelAt(int ARow);
  bool HasChildrenAt(int ARow);
  // Whether a node passes the filter and is not hidden, its ancestors too (expanded or not).
  bool IsShown(const QModelIndex& ANode) const;
  // The shown children of a node in display order, expanded or not (invalid: the top nodes).
  int ShownChildCount(const QModelIndex& ANode);
  QModelIndex ShownChild(const QModelIndex& ANode, int APosition);
  bool HasShownChildren(const QModelIndex& ANode) const;
  // A shown node's position among its parent's shown children (-1 when it is not shown).
  int ShownPosition(const QModelIndex& ANode);
  // Whether ALeft comes before ARight in display order (open or not); both shown.
  bool IsBefore(const QModelIndex& ALeft, const QModelIndex& ARight);
  // Every shown node in the source's order (cheaper than display order: nothing is sorted), parents
  // before their children; AThroughCollapsed also visits the children of closed nodes. False from
  // AVisit stops.
  void ForEachShown(const std::function<bool(const QModelIndex& ANode)>& AVisit,
                    bool AThroughCollapsed) const;

  // ---- expand state, kept by key through resets and filtering ----
  bool IsExpanded(const QModelIndex& ANode) const;
  // Rows shown below an open node for its subtree (0 when it is closed).
  int RowsBelow(const QModelIndex& ANode) const;
  // False when nothing changed (a leaf, or the node already so).
  bool SetExpanded(const QModelIndex& ANode, bool AExpanded);
  // One pass over the shown nodes with children; the answer opens or closes a node, none leaves it.
  // AChanged hears of each node that changed. Returns whether every node was answered.
  bool ApplyExpandState(const std::function<std::optional<bool>(const QModelIndex& ANode)>& AState,
                        const std::function<void(const QModelIndex& ANode, bool AExpanded)>& AChanged = {});
  const QSet<quint64>& ExpandedKeys() const { return FExpandedKeys; }
  void SetExpandedKeys(QSet<quint64> AKeys) { FExpandedKeys = std::move(AKeys); }
  void RememberExpanded(quint64 AKey, bool AExpanded);
  // Asked at each rebuild whether the keys open the nodes now (false: they wait, every node closed).
  void SetRestoreTest(std::function<bool()> ATest) { FRestoreTest = std::move(ATest); }

 private:
  struct TEntry {
    QModelIndex Index;  // the node (source, column 0); invalid for the root
    int Parent = -1;
    int Slot = -1;    // the node's slot among its parent's children
    int First = 0;    // slot of the first child
    int Count = 0;    // children in the source
    int Level = -1;   // of the node; the root's children are at 0
    int Visible = 0;  // shown children
    int Rows = 0;     // rows of the shown children's subtrees
    bool Expanded = false;
    bool Ordered = false;
    std::vector<int> Order;   // source rows of the shown children, in display order
    std::vector<int> Starts;  // rows before each of them (one more: the total)
  };
  struct TPlace {
    int Entry = -1;  // the parent's entry
    int Row = -1;    // the node's row in the source
  };

  void Connect();
  void Rebuild();
  void BuildEntry(int AnEntry);
  int NewEntry(int AParent, int ARow, const QModelIndex& AnIndex);
  // Builds the entries of every shown node with children.
  void BuildAll();
  void Recount();
  void Order(int AnEntry);
  // Every parent orders its children again when next asked (the view's rows follow their nodes).
  void Reorder();
  void Unorder();
  // Where a node stands (its parent's entry and its source row); Entry -1 when unknown.
  TPlace PlaceOf(const QModelIndex& ANode) const;
  TPlace Locate(int ARow);
  // The entry of the node at a place (built when it was not yet); KLeaf for a leaf or a hidden node.
  int SubOf(const TPlace& APlace) const;
  QModelIndex SourceAt(const TPlace& APlace, int AColumn) const;
  int RowOfPlace(const TPlace& APlace);
  void AddRows(int AnEntry, int ASlot, int ADelta);
  // The (entry, source row) of each level from the top down to the place.
  std::vector<TPlace> PathOf(const TPlace& APlace) const;
  bool VisitShown(int AnEntry, const std::function<bool(const QModelIndex&)>& AVisit,
                  bool AThroughCollapsed) const;
  // A change that keeps the rows' nodes: the view's persistent indexes follow them.
  void BeginLayout();
  void EndLayout();
  void OnSourceDataChanged(const QModelIndex& ATopLeft, const QModelIndex& ABottomRight,
                           const QList<int>& ARoles);

  QAbstractItemModel* FSource = nullptr;
  QAbstractProxyModel* FDecorator = nullptr;
  QList<QMetaObject::Connection> FConnections;
  std::vector<TEntry> FEntries;
  static constexpr int KLeaf = -1;
  static constexpr int KUnbuilt = -2;  // a closed node with children, not read yet
  std::vector<int> FSlotSub;           // entry of a slot's node when it has children, KLeaf or KUnbuilt
  std::vector<int> FSlotRows;          // rows of a slot's node with its shown subtree; 0 when not shown
  std::vector<int> FSlotRank;          // position in the parent's order, when the parent is ordered
  std::vector<quint64> FSlotKey;       // a slot's node key where a rebuild read it (0: not read)
  int FCacheRow = -1;                  // the row located last
  TPlace FCachePlace;
  int FLayoutDepth = 0;
  std::vector<std::pair<QPersistentModelIndex, int>> FSavedRows;  // node, column
  QModelIndexList FSavedIndexes;

  TOVLRecordFilter FRecordFilter;
  TOVLNodeCompareFunction FCompare;
  TOVLNodeOrderKeyFunction FOrderKey;
  TOVLNodeKeyFunction FKeyFunction;
  QSet<quint64> FHiddenKeys;
  std::optional<QSet<QModelIndex>> FHiddenNodes;  // the nodes the keys hide, while the source stays
  QSet<quint64> FExpandedKeys;
  std::function<bool()> FRestoreTest;
  bool FRestoring = false;  // the last rebuild opened the nodes by their keys
  int FUserSortColumn = -1;
  Qt::SortOrder FUserSortOrder = Qt::AscendingOrder;
  int FSortRole = Qt::DisplayRole;
  // Cell keys of the children being ordered, by source row, for CompareSortValues.
  mutable int FOrdering = -1;
  mutable std::vector<std::optional<TOVLSortKey>> FOrderingKeys;
};
