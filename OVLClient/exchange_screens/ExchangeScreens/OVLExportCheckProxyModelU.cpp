#include "ExchangeScreens/OVLExportCheckProxyModelU.h"

#include "Common/OVLRttiFunctionsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "Export/OVLExportHelperU.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

TOVLExportCheckProxyModel::TOVLExportCheckProxyModel(QObject* AParent) : QIdentityProxyModel(AParent) {}

int TOVLExportCheckProxyModel::CheckColumn() const {
  return sourceModel() != nullptr ? sourceModel()->columnCount() : 0;
}

TObject* TOVLExportCheckProxyModel::ObjectOfNode(const QModelIndex& ASourceIndex) const {
  return ASourceIndex.isValid() ? VarToObject(ASourceIndex.siblingAtColumn(0).data(OVLClassifierItemRole))
                                : nullptr;
}

TObject* TOVLExportCheckProxyModel::ObjectOfRecord(int ARecordIndex) const {
  return sourceModel() != nullptr ? ObjectOfNode(sourceModel()->index(ARecordIndex, 0)) : nullptr;
}

int TOVLExportCheckProxyModel::rowCount(const QModelIndex& AParent) const {
  // A check cell stands for its row and has no rows below it.
  if (AParent.isValid() && AParent.column() == CheckColumn()) return 0;
  return QIdentityProxyModel::rowCount(AParent);
}

bool TOVLExportCheckProxyModel::hasChildren(const QModelIndex& AParent) const {
  return rowCount(AParent) > 0 && columnCount(AParent) > 0;
}

int TOVLExportCheckProxyModel::columnCount(const QModelIndex& AParent) const {
  if (AParent.isValid() && AParent.column() == CheckColumn()) return 0;
  return sourceModel() == nullptr ? 0 : sourceModel()->columnCount(mapToSource(AParent)) + 1;
}

QModelIndex TOVLExportCheckProxyModel::index(int ARow, int AColumn, const QModelIndex& AParent) const {
  if (sourceModel() != nullptr && AColumn == CheckColumn()) {
    // The check cell carries the node of its row, as the identity proxy's own cells do.
    const QModelIndex node = sourceModel()->index(ARow, 0, mapToSource(AParent));
    return node.isValid() ? createIndex(ARow, AColumn, node.internalPointer()) : QModelIndex();
  }
  return QIdentityProxyModel::index(ARow, AColumn, AParent);
}

QModelIndex TOVLExportCheckProxyModel::sibling(int ARow, int AColumn, const QModelIndex& AnIndex) const {
  return index(ARow, AColumn, AnIndex.parent());
}

QModelIndex TOVLExportCheckProxyModel::mapToSource(const QModelIndex& AProxyIndex) const {
  // The check cell stands for its row: views that ask for the source of the focused cell get the row.
  if (AProxyIndex.isValid() && AProxyIndex.model() == this && AProxyIndex.column() == CheckColumn())
    return createSourceIndex(AProxyIndex.row(), 0, AProxyIndex.internalPointer());
  return QIdentityProxyModel::mapToSource(AProxyIndex);
}

QVariant TOVLExportCheckProxyModel::data(const QModelIndex& AnIndex, int ARole) const {
  if (AnIndex.isValid() && AnIndex.column() == CheckColumn()) {
    if (ARole != Qt::CheckStateRole) return {};
    return OVLExportHelper()->IsObjectExported(ObjectOfNode(mapToSource(AnIndex))) ? Qt::Checked
                                                                                   : Qt::Unchecked;
  }
  return QIdentityProxyModel::data(AnIndex, ARole);
}

bool TOVLExportCheckProxyModel::setData(const QModelIndex& AnIndex, const QVariant& AValue, int ARole) {
  if (!AnIndex.isValid() || AnIndex.column() != CheckColumn() || ARole != Qt::CheckStateRole) return false;
  const QModelIndex node = mapToSource(AnIndex);
  TObject* object = ObjectOfNode(node);
  if (object == nullptr) return false;
  const bool checked = AValue.toInt() == Qt::Checked;
  const auto mark = [checked](TObject* AnObject) {
    if (checked)
      OVLExportHelper()->AddExportedObject(AnObject);
    else
      OVLExportHelper()->DeleteExportedObject(AnObject);
  };
  mark(object);
  if (FCascadeClass != nullptr && object->InheritsFrom(FCascadeClass))
    for (int row = 0, count = sourceModel()->rowCount(node); row < count; ++row)
      if (TObject* child = ObjectOfNode(sourceModel()->index(row, 0, node))) mark(child);
  // No dataChanged: it would re-filter a filtered grid for one mark.
  if (FOnChanged) FOnChanged();
  return true;
}

Qt::ItemFlags TOVLExportCheckProxyModel::flags(const QModelIndex& AnIndex) const {
  if (!AnIndex.isValid()) return Qt::NoItemFlags;
  if (AnIndex.column() == CheckColumn())
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
  // The hosted page's own columns are read-only here.
  return QIdentityProxyModel::flags(AnIndex) & ~Qt::ItemIsEditable;
}

QVariant TOVLExportCheckProxyModel::headerData(int ASection, Qt::Orientation AnOrientation, int ARole) const {
  if (AnOrientation == Qt::Horizontal && ASection == CheckColumn())
    return ARole == Qt::DisplayRole ? QVariant(u"Экспортировать"_s) : QVariant();
  return QIdentityProxyModel::headerData(ASection, AnOrientation, ARole);
}

void TOVLExportCheckProxyModel::SortRecords(int AColumn, std::vector<int>& ARecords) {
  if (AColumn == CheckColumn()) {
    std::stable_sort(ARecords.begin(), ARecords.end(), [this](int ALeft, int ARight) {
      return !OVLExportHelper()->IsObjectExported(ObjectOfRecord(ALeft)) &&
             OVLExportHelper()->IsObjectExported(ObjectOfRecord(ARight));
    });
    return;
  }
  if (auto* sorter = dynamic_cast<IOVLRecordSorter*>(sourceModel())) {
    sorter->SortRecords(AColumn, ARecords);
    return;
  }
  std::vector<TOVLSortKey> keys(ARecords.size());
  for (int record : ARecords)
    keys[size_t(record)] = OVLSortKey(sourceModel()->index(record, AColumn).data(FSortRole));
  std::stable_sort(ARecords.begin(), ARecords.end(), [&keys](int ALeft, int ARight) {
    return OVLCompareSortKeys(keys[size_t(ALeft)], keys[size_t(ARight)]) < 0;
  });
}
