/*
 * Turns a column table into the cells, headers and colours of a tree model and a grid model. Cell
 * values come from the table's Value functions, while data() answers the two colour roles itself
 * and leaves other roles to the base class. Colours follow from the same values: the validators
 * get a column's caption with its value and decide whether it is acceptable. The tree judges a
 * whole leaf row, the grid a single cell.
 */
#include "ClassifierScreens/OVLComplexViewDataSourcesU.h"

#include "ClassifierScreens/OVLTreeNodeHelperU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/ViewHelpersU.h"

#include <QBrush>
#include <QColor>

// Wrapped in a QBrush, the type Qt's item views expect for the background and foreground roles.
QVariant OVLInvalidDataBackground() { return QBrush(QColor(255, 220, 225)); }

QVariant OVLDismountedForeground() { return QBrush(QColor(192, 192, 192)); }

TOVLComplexViewDataSource::TOVLComplexViewDataSource(TClass ALeafClass, TOVLViewColumns AColumns,
                                                     THierarchyView* AView, QObject* AParent,
                                                     QString AParentBlank, QString AnOutOfRange)
    : TOVLCustomSimpleHierarchyViewDataSource(AParent),
      FLeafClass(ALeafClass),
      FColumns(std::move(AColumns)),
      FView(AView),
      FParentBlank(std::move(AParentBlank)),
      FOutOfRange(std::move(AnOutOfRange)) {}

// The order of the checks matters: the range test protects the index into FColumns, and the class
// test ensures that Value functions get leaf items only. With three columns, a parent row gives
// its name for column 0, the blank for 1 and 2, and FOutOfRange for 3.
QVariant TOVLComplexViewDataSource::GetValueForViewItem(TBaseClassifierItem* AnItem,
                                                        TBaseClassifierItem* AParentItem, int AColumn,
                                                        THierarchyViewItem* /*ANode*/) const {
  if (AColumn < 0 || AColumn >= FColumns.size()) return FOutOfRange;
  if (!AnItem) return FParentBlank;
  if (!AnItem->InheritsFrom(FLeafClass))
    return AColumn == 0 ? QVariant(OVLGetDisplayText(AnItem)) : FParentBlank;
  return FColumns[AColumn].Value(AnItem, AParentItem);
}

// Stops at the first unacceptable value. data() calls this for both colour roles of a cell, so a
// complete row of 5 columns can cost 5 × 2 × 5 = 50 value reads per repaint; Value functions
// should stay cheap.
bool TOVLComplexViewDataSource::IsRowInvalid(THierarchyViewItem* ANode) const {
  TBaseClassifierItem* item = ANode ? ANode->GetClassifierItem() : nullptr;
  if (!item || !item->InheritsFrom(FLeafClass)) return false;
  for (int column = 0; column < FColumns.size(); ++column)
    if (!TTreeValidatorHelpers::IsNodeValueCorrect(true, FColumns[column].Caption, GetValue(ANode, column),
                                                   true))
      return true;
  return false;
}

QVariant TOVLComplexViewDataSource::data(const QModelIndex& AIndex, int ARole) const {
  if (ARole == Qt::BackgroundRole || ARole == Qt::ForegroundRole) {
    if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return {};
    THierarchyViewItem* node = GetRecordNode(AIndex);
    // Tested before the dismounted state, so an item out of service that misses a required value
    // is black on pink, not silver.
    if (IsRowInvalid(node))
      return ARole == Qt::BackgroundRole ? OVLInvalidDataBackground() : QVariant(QBrush(Qt::black));
    TBaseClassifierItem* item = node ? node->GetClassifierItem() : nullptr;
    if (ARole == Qt::ForegroundRole && item && item->InheritsFrom(FLeafClass) && IsItemDismounted(item))
      return OVLDismountedForeground();
    // An empty variant leaves the colour to the view's defaults.
    return {};
  }
  return TOVLCustomSimpleHierarchyViewDataSource::data(AIndex, ARole);
}

QVariant TOVLComplexViewDataSource::headerData(int ASection, Qt::Orientation AnOrientation, int ARole) const {
  if (AnOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection >= 0 &&
      ASection < FColumns.size())
    return FColumns[ASection].Caption;
  return TOVLCustomSimpleHierarchyViewDataSource::headerData(ASection, AnOrientation, ARole);
}

TOVLComplexGridDataSource::TOVLComplexGridDataSource(TClass AClassifierClass, TOVLViewColumns AColumns,
                                                     QObject* AParent)
    : TOVLCustomSimpleClassifierDataSource(AParent),
      FClassifierClass(AClassifierClass),
      FColumns(std::move(AColumns)) {}

// The grid has no parent rows, so a Value function used here must cope with a null parent item.
QVariant TOVLComplexGridDataSource::DoGetValueByIndex(int ARecordIndex, int AColumn) const {
  if (AColumn < 0 || AColumn >= FColumns.size()) return QStringLiteral("???");
  return FColumns[AColumn].Value(GetRecordItem(ARecordIndex), nullptr);
}

QVariant TOVLComplexGridDataSource::data(const QModelIndex& AIndex, int ARole) const {
  if (ARole == Qt::BackgroundRole || ARole == Qt::ForegroundRole) {
    // checkIndex tests the index against the model's own dimensions; the column is also compared
    // with the table because FColumns is indexed directly below.
    if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid) || AIndex.column() >= FColumns.size()) return {};
    const QVariant value = GetValueByIndex(AIndex.row(), AIndex.column());
    // Judged cell by cell: one missing value colours that cell and leaves the rest of its row
    // alone.
    if (TGridValidatorHelpers::IsGridCellValueCorrect(true, FColumns[AIndex.column()].Caption,
                                                      AIndex.column(), static_cast<int>(FColumns.size()),
                                                      value))
      return {};
    return ARole == Qt::BackgroundRole ? OVLInvalidDataBackground() : QVariant(QBrush(Qt::black));
  }
  return TOVLCustomSimpleClassifierDataSource::data(AIndex, ARole);
}

// Captions are shown as written in the table, including a trailing " *"; other roles, the vertical
// header and sections beyond the table go to the base class.
QVariant TOVLComplexGridDataSource::headerData(int ASection, Qt::Orientation AnOrientation, int ARole) const {
  if (AnOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection >= 0 &&
      ASection < FColumns.size())
    return FColumns[ASection].Caption;
  return TOVLCustomSimpleClassifierDataSource::headerData(ASection, AnOrientation, ARole);
}
