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

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QTreeView;

// The rows the status check boxes let through, in the order of the sort column.
class TOVLImportObjectsFilter final : public QSortFilterProxyModel {
 public:
  explicit TOVLImportObjectsFilter(TOVLViewImportObjectsDataSource& ARows, QObject* AParent = nullptr);
  // Which source rows are shown; re-applied at once.
  void SetRowTest(std::function<bool(int ARow)> ATest);

 protected:
  bool filterAcceptsRow(int ASourceRow, const QModelIndex& ASourceParent) const override;
  bool lessThan(const QModelIndex& ALeft, const QModelIndex& ARight) const override;

 private:
  TOVLViewImportObjectsDataSource& FRows;
  std::function<bool(int)> FRowTest;
};

class TOVLBandedHeader;
class TOVLViewImportCardsForm;

// What both review windows share: the grid with its banded header, the status check boxes, sorting,
// select-all, band marks, the decision commands of the popup and the stored layout. A window adds its
// buttons (ButtonRow), its caption and what its popup and double click do besides.
class TOVLViewImportCustomForm : public QDialog {
 public:
  TOVLViewImportCustomForm(QWidget* AParent, TClass AnItemClass, const QList<TOVLImportItem*>& AnItems,
                           bool AWithImportEntries);
  ~TOVLViewImportCustomForm() override;

  TOVLViewImportObjectsDataSource& Rows() const { return *FRows; }
  // The rows of the visible nodes, in tree order (source row numbers).
  QList<int> VisibleRows() const;
  QCheckBox* StatusCheckBox(int AnIndex) const;  // 0 not needed, 1 ready, 2 conflicted, 3 imported
  QPushButton* ExportConflictsButton() const { return btnExportConflicts; }
  QTreeView* Tree() const { return lstImportObjects; }
  TOVLBandedHeader* Header() const { return FHeader; }
  // For event cards, the card class a band stands for; empty for other classes.
  const TOVLViewImportObjectsDataSource::TCardClassLookup& CardLookup() const { return FCardLookup; }

  void DoFilter();
  virtual void UpdateButtons() = 0;
  // A double click on a source row's value column.
  virtual void ValueDoubleClicked(int ARow, int AColumn) = 0;
  // The check column's header: every row's mark flips to the new select-all state.
  void ToggleAllChecked();
  // A click on a band of the header (by header band: 0 is the check and status band).
  void BandClicked(int AHeaderBand);
  virtual QString LayoutName() const = 0;
  // One section per column; a negative index is repaired (saved and logged); true when every column
  // had its section and the widths were applied.
  bool RestoreTreeSettings();
  void StoreTreeSettings();
  bool LayoutChanged() const { return FLayoutChanged; }
  void done(int AResult) override;
  // The popup over a source row (-1 none) and column, as it would open; for tests and the view.
  virtual QMenu* PreparePopup(int ARow, int AColumn, bool AOnHeader);

 protected:
  void showEvent(QShowEvent* AnEvent) override;
  void keyPressEvent(QKeyEvent* AnEvent) override;
  virtual QList<TOVLImportStatus> ShownStatuses() const;
  virtual bool RowShown(int ARow) const;
  virtual void ImportCurrent(int) {}
  virtual void SelectParent(int) {}
  virtual void ShowDependencies(int) {}
  void AfterChange();
  QAction* PopupAction(int AnIndex) const;
  QHBoxLayout* ButtonRow() const { return FButtons; }

  TClass FItemClass;
  TOVLViewImportObjectsDataSource* FRows;
  TOVLViewImportObjectsDataSource::TCardClassLookup FCardLookup;
  TOVLImportObjectsFilter* FFilter;
  QTreeView* lstImportObjects;
  TOVLBandedHeader* FHeader;
  QList<QCheckBox*> FStatusChecks;
  QPushButton* btnExportConflicts;
  QHBoxLayout* FButtons;
  QMenu* pmImport;

 private:
  bool FSelectAll = false;
  bool FColumnsSized = false;
  bool FSizing = false;
  bool FLayoutChanged = false;
  int FPopupRow = -1;
  int FPopupColumn = -1;
};

// The review of one class; for event cards, a double click on a card band opens the review of those
// sub-cards, one window per card class.
class TOVLViewImportObjectsForm final : public TOVLViewImportCustomForm {
 public:
  TOVLViewImportObjectsForm(QWidget* AParent, bool ADoNotShowExisting, TClass AnItemClass);
  ~TOVLViewImportObjectsForm() override;

  QPushButton* ImportButton() const { return btnImportAll; }
  void UpdateButtons() override;
  void ValueDoubleClicked(int ARow, int AColumn) override;
  void ImportAll();
  void ImportCurrent(int ARow) override;
  void SelectParent(int ARow) override;
  // The dependencies dialog of the row's item (a message when it has none).
  void ShowDependencies(int ARow) override;
  void ExportConflicts();
  // The card window of a class for a row: the open one brought to the front, else a new one.
  TOVLViewImportCardsForm* OpenCardWindow(int ARow, TClass ACardClass);
  TOVLViewImportCardsForm* CardWindow(TClass ACardClass) const;
  // "TOVLViewImportObjectsForm" followed by the item class name.
  QString LayoutName() const override;
  void done(int AResult) override;
  QMenu* PreparePopup(int ARow, int AColumn, bool AOnHeader) override;

 private:
  // The dependency question, at most once per command; false when the user did not answer Yes.
  bool ConfirmOrder(const QList<int>& ARows);
  // Writes the clones' merged results with their decisions.
  void ExportClones(std::vector<std::unique_ptr<TOVLImportItem>> AClones);
  void CardWindowClosed(TClass ACardClass);

  QPushButton* btnImportAll;
  std::map<TClass, TOVLViewImportCardsForm*> FCardWindows;
};

// The review handler of the import page.
void OVLShowImportObjectsReview(QWidget* AParent, bool AHideExisting, TClass AnItemClass);
