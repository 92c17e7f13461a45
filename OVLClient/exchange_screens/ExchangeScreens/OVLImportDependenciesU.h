#pragma once

// The dialog "Зависимости импортируемого объекта": what an item of an exchange file still needs before
// it can be imported, with each entry's class page, text and messages. "Импортировать всё" imports them
// class by class in import priority order; the context entry "Импортировать" imports one. The one-item
// importer opens it through the handler the import screens register. Window thread only.

#include "Import/OVLImportItemU.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QList>

class QAction;
class QTreeView;

class TOVLImportDependenciesDataSource final : public QAbstractTableModel {
 public:
  enum TColumn { colElement, colValue, colStatus, colCountOfColumns };
  using QAbstractTableModel::QAbstractTableModel;

  // The items are not owned.
  void SetItems(QList<TOVLImportItem*> AnItems);
  const QList<TOVLImportItem*>& Items() const { return FItems; }
  // The messages of an item joined by ";", an entry with blanks in double quotation marks.
  static QString StatusText(const TOVLImportItem& AnItem);

  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;

 private:
  QList<TOVLImportItem*> FItems;
};

class TOVLImportDependenciesViewFrm final : public QDialog {
 public:
  explicit TOVLImportDependenciesViewFrm(const QList<TOVLImportItem*>& AnItems, QWidget* AParent = nullptr);

  // "Импортировать всё": refused while an item is in conflict; the dialog then stays open.
  bool ImportAll();
  // "Импортировать" of the context menu, for the selected item.
  void ImportSelected();
  void SelectRow(int ARow);
  const TOVLImportDependenciesDataSource& DataSource() const { return *FDataSource; }
  QAction* FirstContextAction() const { return actFirst; }

 private:
  TOVLImportItem* SelectedItem() const;
  void UpdateContextMenu();

  QTreeView* tvItems;
  TOVLImportDependenciesDataSource* FDataSource;
  QAction* actFirst;
  QAction* actImport;
};

// The handler the one-item importer calls: the dialog, modally.
void OVLShowImportDependencies(const QList<TOVLImportItem*>& AnItems);
