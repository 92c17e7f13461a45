#pragma once

// What the grid view and the tree list share: the sort-and-filter model between a view and its data
// source, the event guard, the count footer and the hot-track delegate.
//
//   TOVLEventGuard guard(grid);          // no FocusedRecordChanged until guard leaves the scope
//   grid->SetFocusedRecordIndex(42);
//
// TOVLViewProxyModel sorts by cached keys (each value of the sort column is read once per sort, not at
// every comparison) and filters by a record test plus a set of hidden node keys; both survive a reset of
// the source, since the proxy applies them again.

#include <QHash>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAbstractItemView;

// A view whose focus-changed signal an event guard can hold back.
class TOVLGuardedView {
 public:
  virtual ~TOVLGuardedView() = default;
  bool IsEventsBlocked() const { return FBlockCount > 0; }

 private:
  friend class TOVLEventGuard;
  int FBlockCount = 0;
};

// Holds back a view's focus-changed signal for its lifetime; guards nest.
class TOVLEventGuard final {
 public:
  explicit TOVLEventGuard(TOVLGuardedView* AView) : FView(AView) {
    if (FView != nullptr) ++FView->FBlockCount;
  }
  ~TOVLEventGuard() {
    if (FView != nullptr) --FView->FBlockCount;
  }
  TOVLEventGuard(const TOVLEventGuard&) = delete;
  TOVLEventGuard& operator=(const TOVLEventGuard&) = delete;

 private:
  TOVLGuardedView* FView;
};

// The value a view sorts by: numbers and dates by value, before texts; texts ignoring case.
struct TOVLSortKey {
  bool IsNumber = false;
  double Number = 0;
  QString Text;
};
TOVLSortKey OVLSortKey(QVariant AValue);
// The text as QString::toCaseFolded gives it.
QString OVLFoldCase(QString AText);
// Negative, zero or positive, as ALeft sorts before, with or after ARight.
int OVLCompareSortKeys(const TOVLSortKey& ALeft, const TOVLSortKey& ARight);

// A node's identity across resets of its model (an item's address or hash, never a row).
using TOVLNodeKeyFunction = std::function<quint64(const QModelIndex& ASourceIndex)>;
// The record test of a filter, on source rows.
using TOVLRecordFilter = std::function<bool(int ASourceRow, const QModelIndex& ASourceParent)>;
// The order of two sibling source nodes (indexes of the sort column): negative, zero or positive. It
// owns the whole order, descending sorts included.
using TOVLNodeCompareFunction = std::function<int(const QModelIndex& ALeft, const QModelIndex& ARight)>;

// A node's place among its siblings, read once per node and sort instead of once per comparison. Nodes
// sort by Rank; two of one rank with ByCells by the cells of the sort column (reversed in a descending
// sort), else, when both are Ordered, by Order and then OrderText, otherwise by Text. Texts compare by
// code units: fold them when making the key.
struct TOVLNodeOrderKey {
  int Rank = 0;
  bool ByCells = false;
  bool Ordered = false;
  int Order = 0;
  QString OrderText;
  QString Text;
};
using TOVLNodeOrderKeyFunction = std::function<TOVLNodeOrderKey(const QModelIndex& ASourceIndex)>;
// The order of two nodes by their keys, ACells being their cells of the sort column (read where the key
// goes by cells); ADescendingCells reverses the cells' order.
int OVLCompareNodeOrderKeys(const TOVLNodeOrderKey& ALeft, const TOVLSortKey& ALeftCell,
                            const TOVLNodeOrderKey& ARight, const TOVLSortKey& ARightCell,
                            bool ADescendingCells);

class TOVLViewProxyModel final : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit TOVLViewProxyModel(QObject* AParent = nullptr);

  void setSourceModel(QAbstractItemModel* ASourceModel) override;
  void sort(int AColumn, Qt::SortOrder AnOrder = Qt::AscendingOrder) override;

  // Null shows every record. In a tree a node that fails is still shown when one of its descendants
  // passes.
  void SetRecordFilter(TOVLRecordFilter AFilter);
  bool HasRecordFilter() const { return bool(FRecordFilter); }

  // With a compare function the nodes are always ordered by it: without a sort column chosen, as if
  // column 0 were sorted ascending. Null restores the plain value order.
  void SetCompareFunction(TOVLNodeCompareFunction ACompare);
  // The same with the order made of keys (the compare function, if any, is dropped).
  void SetOrderKeyFunction(TOVLNodeOrderKeyFunction AKey);
  bool HasCompareFunction() const { return bool(FCompare) || bool(FOrderKey); }
  // The column the user (or a restored layout) sorts by; -1 when none is chosen.
  int UserSortColumn() const { return HasCompareFunction() ? FUserSortColumn : sortColumn(); }
  // The value order of two cells of the sort column, as a plain sort would compare them.
  int CompareSortValues(const QModelIndex& ALeft, const QModelIndex& ARight) const;

  // Nodes hidden by key, whatever the filter says; a hidden node hides its subtree.
  void SetKeyFunction(TOVLNodeKeyFunction AKey);
  quint64 KeyOf(const QModelIndex& ASourceIndex) const;
  void SetNodeHidden(quint64 AKey, bool AHidden);
  void SetHiddenKeys(QSet<quint64> AKeys);
  const QSet<quint64>& HiddenKeys() const { return FHiddenKeys; }

  // A proxy between the data source and this one that adds columns (the tree list's column decorator;
  // null: none). The key, filter and compare functions are then still given indexes of the data source.
  void SetDecorator(QAbstractProxyModel* ADecorator) { FDecorator = ADecorator; }
  // An index of the decorator as the data source's node, and back; others pass unchanged.
  QModelIndex ToNode(const QModelIndex& AnIndex) const;
  QModelIndex FromNode(const QModelIndex& ANode) const;

 protected:
  bool filterAcceptsRow(int ASourceRow, const QModelIndex& ASourceParent) const override;
  bool lessThan(const QModelIndex& ALeft, const QModelIndex& ARight) const override;

 private:
  struct TSortKey {
    bool Known = false;
    bool OrderKnown = false;
    quintptr Id = 0;  // the internal id of the index the keys were read for
    TOVLSortKey Key;
    TOVLNodeOrderKey Order;
  };
  void EnsureSlots(const QModelIndex& ALeft, const QModelIndex& ARight) const;
  TSortKey& Slot(const QModelIndex& ASourceIndex) const;
  TSortKey& SlotFor(const QModelIndex& ASourceIndex) const;
  const TOVLNodeOrderKey& OrderKeyFor(const QModelIndex& ASourceIndex) const;
  int CompareKeys(const QModelIndex& ALeft, const QModelIndex& ARight) const;
  int CompareOrder(const QModelIndex& ALeft, const QModelIndex& ARight) const;
  int CompareOrderKeys(const TSortKey& ALeft, const TSortKey& ARight) const;
  // The position of each sibling of ANode in the order of the order keys; false when they cannot be
  // placed (the caller then compares the keys itself).
  bool EnsureRanks(const QModelIndex& ALeft, const QModelIndex& ARight) const;
  void ClearSortKeys();
  bool Passes(int ASourceRow, const QModelIndex& ASourceParent) const;

  TOVLRecordFilter FRecordFilter;
  TOVLNodeCompareFunction FCompare;
  TOVLNodeOrderKeyFunction FOrderKey;
  int FUserSortColumn = -1;
  TOVLNodeKeyFunction FKeyFunction;
  QSet<quint64> FHiddenKeys;
  QAbstractProxyModel* FDecorator = nullptr;
  // By row, tagged with the internal id: (id, row) names one index. A sort compares siblings only, so
  // their keys sit side by side; the next parent's children take the slots over.
  mutable std::vector<TSortKey> FKeys;
  // The order of the children of the parent sorted last, by row and tagged like the keys: made at the
  // first comparison among them with the keys read once, so the base's sort compares two numbers.
  mutable std::vector<int> FRanks;
  mutable std::vector<quintptr> FRankIds;
  QList<QMetaObject::Connection> FSourceConnections;
};

// The line under a view that shows a summary (by default the count of shown records) below the first
// visible column; it follows column moves, resizes and horizontal scrolling.
class TOVLViewFooter final : public QWidget {
  Q_OBJECT
 public:
  TOVLViewFooter(QAbstractItemView* AView, QHeaderView* AHeader);

  void SetText(const QString& AText);
  const QString& Text() const { return FText; }
  // Logical column the text stands under; -1 when no column is visible.
  int Column() const;
  // The x range of that column in the footer's coordinates.
  QRect TextRect() const;
  // Height of the footer, and its place just below the view's viewport (inside the viewport margins).
  static constexpr int Height = 20;
  void PlaceUnderViewport();

 protected:
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  QAbstractItemView* FView;
  QHeaderView* FHeader;
  QString FText;
};

// Paints the row under the mouse lightly, as the hot-tracked row of the established grids.
class TOVLHotTrackDelegate final : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using HotRowFunction = std::function<bool(const QModelIndex& AIndex)>;
  TOVLHotTrackDelegate(QObject* AParent, HotRowFunction AIsHot);
  void paint(QPainter* APainter, const QStyleOptionViewItem& AnOption,
             const QModelIndex& AIndex) const override;

 private:
  HotRowFunction FIsHot;
};

// The "no data" text over an empty view's viewport.
void OVLPaintNoData(QAbstractItemView* AView);
// Widens every shown section that is narrower than its caption (sort mark included) so that the
// caption reads whole; wider sections keep their width.
void OVLFitColumnsToCaptions(QHeaderView* AHeader);
// Where the mouse is for a hover event of a viewport: empty for other events, an invalid point when it left.
std::optional<QPoint> OVLHoverPosition(const QEvent* AEvent);
