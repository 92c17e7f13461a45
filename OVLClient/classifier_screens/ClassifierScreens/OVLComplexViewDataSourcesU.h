#pragma once

// The models behind the views of the complex pages, driven by a column table: a tree over a hierarchy
// view, whose leaf rows (items of the page's book) show one value per column and whose parent rows show
// their short name in the first column only, and a grid over the book itself. A caption ending in " *"
// marks a required column: a leaf row (a grid cell) without its value is drawn in the invalid-data style.
//
//   auto* source = new TOVLComplexViewDataSource(TOVLEnergyObject::ClassInfo(), KColumns, view, page);
//   tree->SetDataSource(source);
//   view->Fill(...); source->DataChanged();

#include "Classifiers/BaseClassifierU.h"
#include "DataSources/OVLCustomDataSourcesU.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class THierarchyView;

// One column: its caption and the value of a leaf item under its parent row's item (none in a grid).
struct TOVLViewColumn {
  QString Caption;
  std::function<QVariant(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem)> Value;
};
using TOVLViewColumns = QList<TOVLViewColumn>;

// The light pink background with black text of rows or cells that miss a required value.
QVariant OVLInvalidDataBackground();
// The silver text of items out of service.
QVariant OVLDismountedForeground();

class TOVLComplexViewDataSource : public TOVLCustomSimpleHierarchyViewDataSource {
  Q_OBJECT
 public:
  // AParentBlank: the text of a parent row's other columns; AnOutOfRange: the value asked for a column
  // beyond the table. The view is not owned.
  TOVLComplexViewDataSource(TClass ALeafClass, TOVLViewColumns AColumns, THierarchyView* AView,
                            QObject* AParent = nullptr, QString AParentBlank = QStringLiteral(" "),
                            QString AnOutOfRange = QString());

  TClass LeafClass() const { return FLeafClass; }
  const TOVLViewColumns& Columns() const { return FColumns; }
  // Whether the leaf row misses a required value.
  bool IsRowInvalid(THierarchyViewItem* ANode) const;
  // A complete leaf row of an item out of service is drawn in silver; no item is by default.
  virtual bool IsItemDismounted(const TBaseClassifierItem* AnItem) const {
    (void)AnItem;
    return false;
  }

  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;

 protected:
  THierarchyView* GetView() const override { return FView; }
  int GetColumnCount() const override { return static_cast<int>(FColumns.size()); }
  QVariant GetValueForViewItem(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem, int AColumn,
                               THierarchyViewItem* ANode) const override;

 private:
  TClass FLeafClass;
  TOVLViewColumns FColumns;
  THierarchyView* FView;
  QString FParentBlank;
  QString FOutOfRange;
};

class TOVLComplexGridDataSource : public TOVLCustomSimpleClassifierDataSource {
  Q_OBJECT
 public:
  TOVLComplexGridDataSource(TClass AClassifierClass, TOVLViewColumns AColumns, QObject* AParent = nullptr);
  const TOVLViewColumns& Columns() const { return FColumns; }

  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;

 protected:
  TClass GetClassifierClass() const override { return FClassifierClass; }
  int GetColumnCount() const override { return static_cast<int>(FColumns.size()); }
  // "???" for a column beyond the table.
  QVariant DoGetValueByIndex(int ARecordIndex, int AColumn) const override;

 private:
  TClass FClassifierClass;
  TOVLViewColumns FColumns;
};
