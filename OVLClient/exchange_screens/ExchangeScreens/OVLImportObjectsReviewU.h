#pragma once

// The review of one class of an exchange file: the rows of the import review grid filtered by status,
// decisions per cell (double click), column and row (popup menu), the parent choice, the import of one
// or of every checked row, and the export of the resolved conflicts for another installation. The
// import page opens it modally for the chosen class; decisions go straight into the import items.
//
//   TOVLViewImportObjectsForm review(&page, hideExisting, TOVLEnergyObject::ClassInfo());
//   review.exec();
//
// Window thread only.

#include "ExchangeScreens/OVLImportReviewGridU.h"

#include <QDialog>
#include <QSortFilterProxyModel>

class QCheckBox;
class QMenu;
class QPushButton;
class QTreeView;

// The rows the status check boxes let through, in the order of the sort column.
class TOVLImportObjectsFilter final : public QSortFilterProxyModel {
 public:
  explicit TOVLImportObjectsFilter(TOVLViewImportObjectsDataSource& ARows, QObject* AParent = nullptr);
  void SetShown(QList<TOVLImportStatus> AStatuses);
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;

 protected:
  bool filterAcceptsRow(int ASourceRow, const QModelIndex& ASourceParent) const override;
  bool lessThan(const QModelIndex& ALeft, const QModelIndex& ARight) const override;

 private:
  TOVLViewImportObjectsDataSource& FRows;
  QList<TOVLImportStatus> FShown;
};

class TOVLViewImportObjectsForm final : public QDialog {
 public:
  TOVLViewImportObjectsForm(QWidget* AParent, bool ADoNotShowExisting, TClass AnItemClass);
  ~TOVLViewImportObjectsForm() override;

  TOVLViewImportObjectsDataSource& Rows() const { return *FRows; }
  // The rows of the visible nodes, in tree order (source row numbers).
  QList<int> VisibleRows() const;
  QCheckBox* StatusCheckBox(int AnIndex) const;  // 0 not needed, 1 ready, 2 conflicted, 3 imported
  QPushButton* ImportButton() const { return btnImportAll; }
  QPushButton* ExportConflictsButton() const { return btnExportConflicts; }
  // For event cards, the card class a band stands for; empty for other classes.
  const TOVLViewImportObjectsDataSource::TCardClassLookup& CardLookup() const { return FCardLookup; }

  void DoFilter();
  void UpdateButtons();
  // A double click on a source row's value column.
  void ValueDoubleClicked(int ARow, int AColumn);
  // The check column's header: every row's mark flips to the new select-all state.
  void ToggleAllChecked();
  void ImportAll();
  void ImportCurrent(int ARow);
  void SelectParent(int ARow);
  void ExportConflicts();
  // "TOVLViewImportObjectsForm" followed by the item class name.
  QString LayoutName() const;
  // One section per column; a negative index is repaired (saved and logged); true when every column
  // had its section and the widths were applied.
  bool RestoreTreeSettings();
  void StoreTreeSettings();
  bool LayoutChanged() const { return FLayoutChanged; }
  void done(int AResult) override;
  // The popup over a source row (-1 none) and column, as it would open; for tests and the view.
  QMenu* PreparePopup(int ARow, int AColumn, bool AOnHeader);

 protected:
  void showEvent(QShowEvent* AnEvent) override;

 private:
  // The dependency question, at most once per command; false when the user did not answer Yes.
  bool ConfirmOrder(const QList<int>& ARows);
  void AfterChange();

  TClass FItemClass;
  TOVLViewImportObjectsDataSource* FRows;
  TOVLViewImportObjectsDataSource::TCardClassLookup FCardLookup;
  TOVLImportObjectsFilter* FFilter;
  QTreeView* lstImportObjects;
  QList<QCheckBox*> FStatusChecks;
  QPushButton* btnExportConflicts;
  QPushButton* btnImportAll;
  QMenu* pmImport;
  bool FSelectAll = false;
  bool FColumnsSized = false;
  bool FSizing = false;
  bool FLayoutChanged = false;
  int FPopupRow = -1;
  int FPopupColumn = -1;
};

// The review handler of the import page.
void OVLShowImportObjectsReview(QWidget* AParent, bool AHideExisting, TClass AnItemClass);
