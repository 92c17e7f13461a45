#pragma once

// The check column «Экспортировать» of the export page: a proxy over a hosted page's grid or tree data
// source that shows the source's columns read-only and adds one check column after them. The column
// reads and writes the exported set of the export helper; the object behind a row is the one the source
// gives for OVLClassifierItemRole. It is placed between the data source and the view
// (SetColumnDecorator of the grid and the tree list), so the hosted page keeps its own model, nodes and
// record indexes:
//
//   auto* check = new TOVLExportCheckProxyModel(grid);
//   grid->SetColumnDecorator(check);
//   check->SetCascadeClass(TOVLPrimaryEquipment::ClassInfo());   // a line's mark marks its functions
//
// Toggling a mark changes only the set: the grid is repainted, never re-sorted or re-filtered for it.
// Window thread only.

#include "Common/CommonClassesU.h"

#include "platform/widgets/OVLGridProxyModel.h"

#include <QIdentityProxyModel>

#include <functional>

class TOVLExportCheckProxyModel final : public QIdentityProxyModel, public IOVLRecordSorter {
  Q_OBJECT
 public:
  explicit TOVLExportCheckProxyModel(QObject* AParent = nullptr);

  // The check column: the one after the source's columns.
  int CheckColumn() const;
  // The object behind a node of the source (a row for a flat source); none for an empty row.
  TObject* ObjectOfNode(const QModelIndex& ASourceIndex) const;
  TObject* ObjectOfRecord(int ARecordIndex) const;
  // A mark set on a row whose object is of AClass goes to the rows below it too (none: to no row).
  void SetCascadeClass(TClass AClass) { FCascadeClass = AClass; }
  // Called after a mark changed (the page repaints its grid).
  void SetOnChanged(std::function<void()> AnOnChanged) { FOnChanged = std::move(AnOnChanged); }
  // The role a sort by the source's columns reads when the source does not order its records itself.
  void SetSortRole(int ARole) { FSortRole = ARole; }

  int rowCount(const QModelIndex& AParent = {}) const override;
  bool hasChildren(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = {}) const override;
  QModelIndex sibling(int ARow, int AColumn, const QModelIndex& AnIndex) const override;
  QModelIndex mapToSource(const QModelIndex& AProxyIndex) const override;
  QVariant data(const QModelIndex& AnIndex, int ARole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& AnIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& AnIndex) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;
  // By the check state for the check column (unchecked first), else as the source orders them.
  void SortRecords(int AColumn, std::vector<int>& ARecords) override;

 private:
  std::function<void()> FOnChanged;
  TClass FCascadeClass = nullptr;
  int FSortRole = Qt::DisplayRole;
};
