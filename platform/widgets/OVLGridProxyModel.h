#pragma once

// The row map between a grid and its flat data source: view row -> record (source row) and back, with a
// record filter and a sort by one column. A sort reads the sort column once per record and keeps the
// order for that column, so filtering a sorted grid and sorting it again are passes over the order, not
// new sorts. A filter change or a reset of the source rebuilds the map (one reset of the proxy); a sort
// keeps focus and selection on their records.
//
//   TOVLGridProxyModel proxy;
//   proxy.setSourceModel(source);
//   proxy.sort(1);                                     // by column 1, ascending
//   proxy.SetRecordFilter([](int ARecord, const QModelIndex&) { return ARecord % 2 == 0; });
//   const int record = proxy.RecordOfRow(0);

#include "platform/widgets/OVLItemViews.h"

#include <QAbstractProxyModel>

#include <vector>

// A data source that orders its records itself (a comparer with caches of its own) instead of by the
// values of the sort column; the proxy asks it once per sort.
class IOVLRecordSorter {
 public:
  virtual ~IOVLRecordSorter() = default;
  // ARecords holds every record once; sorts them ascending by AColumn.
  virtual void SortRecords(int AColumn, std::vector<int>& ARecords) = 0;
};

class TOVLGridProxyModel final : public QAbstractProxyModel {
  Q_OBJECT
 public:
  explicit TOVLGridProxyModel(QObject* AParent = nullptr);

  void setSourceModel(QAbstractItemModel* ASourceModel) override;

  // Null shows every record.
  void SetRecordFilter(TOVLRecordFilter AFilter);
  bool HasRecordFilter() const { return bool(FFilter); }
  // A dormant proxy puts its map off: it shows no rows, and a reset, filter or sort of the source only
  // marks the map to be built. Wake builds it (one reset) and ends the dormancy. A grid is dormant until
  // it is first shown or its rows are asked, so the resets of a hidden page's source cost nothing.
  void SetDormant() { FDormant = true; }
  bool IsDormant() const { return FDormant; }
  void Wake();
  // -1 outside the map.
  int RecordOfRow(int ARow) const;
  int RowOfRecord(int ARecord) const;
  int SortColumn() const { return FSortColumn; }
  Qt::SortOrder SortOrder() const { return FSortOrder; }
  void SetSortRole(int ARole) { FSortRole = ARole; }
  int SortRole() const { return FSortRole; }

  void sort(int AColumn, Qt::SortOrder AnOrder = Qt::AscendingOrder) override;
  QModelIndex mapToSource(const QModelIndex& AProxyIndex) const override;
  QModelIndex mapFromSource(const QModelIndex& ASourceIndex) const override;
  QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = {}) const override;
  QModelIndex parent(const QModelIndex& AChild) const override;
  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  bool hasChildren(const QModelIndex& AParent = {}) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;
  QModelIndex sibling(int ARow, int AColumn, const QModelIndex& AnIndex) const override;

 private:
  // The records in the order of the sort column, ascending; built once per column and source state.
  const std::vector<int>& SortedRecords();
  void Rebuild();
  // Rebuilds under layoutAboutToBeChanged / layoutChanged, focus and selection following their records;
  // with another row count it resets instead.
  void Relayout();
  void BeginSourceReset();
  void EndSourceReset();
  void SourceDataChanged(const QModelIndex& ATopLeft, const QModelIndex& ABottomRight,
                         const QList<int>& ARoles);

  TOVLRecordFilter FFilter;
  int FSortColumn = -1;
  Qt::SortOrder FSortOrder = Qt::AscendingOrder;
  int FSortRole = Qt::DisplayRole;
  std::vector<int> FRows;         // row -> record
  std::vector<int> FRowOfRecord;  // record -> row, -1 when filtered out
  std::vector<int> FSorted;       // records by the sort column, ascending
  int FSortedColumn = -1;
  bool FResetting = false;
  bool FDormant = false;
  // A rebuild was put off while dormant.
  bool FStale = false;
  QList<QMetaObject::Connection> FSourceConnections;
};
