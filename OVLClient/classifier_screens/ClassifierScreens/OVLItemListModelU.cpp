/*
 * Serves a borrowed item list as a flat table, asking the list for its count and items at each
 * call instead of keeping copies. Rows turn into items in GetRecordItem, and each column's Text
 * function turns an item into its cell, so the list must outlive its use by the model.
 */
#include "ClassifierScreens/OVLItemListModelU.h"

TOVLItemListModel::TOVLItemListModel(QList<TOVLItemListColumn> AColumns, QObject* AParent)
    : QAbstractTableModel(AParent), FColumns(std::move(AColumns)) {}

void TOVLItemListModel::SetList(const IBaseClassifierItemList* AList) {
  beginResetModel();
  FList = AList;
  endResetModel();
}

void TOVLItemListModel::Reset() {
  beginResetModel();
  endResetModel();
}

// Null without a list or outside it: with 3 entries, rows -1 and 3 both give null, which data()
// shows as an empty cell.
TBaseClassifierItem* TOVLItemListModel::GetRecordItem(int ARow) const {
  return FList && ARow >= 0 && ARow < FList->GetCount() ? FList->GetItemIntf(ARow) : nullptr;
}

int TOVLItemListModel::rowCount(const QModelIndex& AParent) const {
  return AParent.isValid() || !FList ? 0 : FList->GetCount();
}

int TOVLItemListModel::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TOVLItemListModel::data(const QModelIndex& AIndex, int ARole) const {
  if (ARole != Qt::DisplayRole || !AIndex.isValid() || AIndex.column() >= FColumns.size()) return {};
  TBaseClassifierItem* item = GetRecordItem(AIndex.row());
  return item ? QVariant(FColumns[AIndex.column()].Text(item)) : QVariant();
}

QVariant TOVLItemListModel::headerData(int ASection, Qt::Orientation AnOrientation, int ARole) const {
  if (AnOrientation != Qt::Horizontal || ARole != Qt::DisplayRole || ASection < 0 ||
      ASection >= FColumns.size())
    return {};
  return FColumns[ASection].Caption;
}
