#pragma once

// The page "Импорт" of Администрирование: loads an exchange file through the import helper, lists its
// classes in the recommended import order with their counts, conflicts and status, hands one class to the
// review window, imports everything once no conflict is left and saves the file back with the decisions
// taken so far. The items live in the import helper, never in the page.
//
//   page->OpenFile(path);          // what "Выбрать файл" does after its dialog
//   page->ImportAll();             // refused while a class has conflicts
//
// The review window of a class is registered by its library (OVLSetImportReviewHandler); without one
// the page offers no review. Window thread only.

#include "Shell/PageFormsU.h"

#include "Common/OVLClassInfoU.h"
#include "Import/OVLImportItemU.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;
class TOVLImportForm;

// One row of the class list.
struct TOVLImportCollectionInfo {
  TClass Class = nullptr;
  QString FName;  // the page of the class's book; empty when no page serves it
  int FOrder = 0;
  int FItemsCount = 0;
  int FConflictCount = 0;
  TOVLImportStatus FConflictStatus = isNoNeedImport;
};

class TImportCollectionsDataSource final : public QAbstractTableModel {
 public:
  enum TColumn { colOrder, colName, colCount, colConflicts, colCountOfColumns };
  using QAbstractTableModel::QAbstractTableModel;

  void SetRows(std::vector<TOVLImportCollectionInfo> ARows);
  const std::vector<TOVLImportCollectionInfo>& Rows() const { return FRows; }
  const TOVLImportCollectionInfo* Row(int ARow) const;

  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;

 private:
  std::vector<TOVLImportCollectionInfo> FRows;
};

// The review of one class: the page, "Не показывать существующие" and the class; runs modally.
using TOVLImportReviewHandler = std::function<void(TOVLImportForm& APage, bool AHideExisting, TClass AClass)>;
void OVLSetImportReviewHandler(TOVLImportReviewHandler AHandler);

class TOVLImportForm final : public TCustomPageForm {
  OVL_CLASS(TOVLImportForm)
 public:
  explicit TOVLImportForm(QWidget* AParent = nullptr);
  ~TOVLImportForm() override;

  static TClass ServicedClass();
  static QString GetName();
  static TClass GetPageFormGroupClass() { return TOVLAdministrationPageFormGroup::ClassInfo(); }
  static QString ResourceID();
  static int SortOrder() { return 2; }
  bool IsClassifierChangingPage() const override { return true; }

  // Empties the page and the import helper.
  void UpdateUI() override;
  void UpdateDataFromHelper(bool AHideExisting);
  bool HasConflicts() const;
  bool HasItemsToImport() const;
  // The status of a class from the visual statuses of its items.
  static TOVLImportStatus GetCollectionStatus(const QList<TOVLImportItem*>& AnItems);
  // The page of the class's book; empty when none.
  static QString CollectionName(TClass AClass);

  // The actions of the page.
  void ChooseFile();
  // Loads and verifies AFileName; false when the file was refused (the page is then empty).
  bool OpenFile(const QString& AFileName);
  void ImportAll();
  void SaveImportFile();
  void ViewCollectionItems();

  const TImportCollectionsDataSource& Collections() const { return *FDataSource; }
  bool HideExisting() const;
  void SetHideExisting(bool AValue);
  QString FileName() const;
  // The class of the selected row; none without a selection.
  TClass SelectedClass() const;
  void SelectRow(int ARow);

 private:
  void ResetPage();
  void Rebuild();
  void SelectionChanged();
  void UpdateContextMenu();
  void LoadWithProgress(const QString& AFileName);
  QList<TOVLImportItem*> AllItems() const;

  QLineEdit* edtFileName;
  QPushButton* btnChooseFile;
  QCheckBox* chkHideExisting;
  QTreeView* tvCollections;
  QProgressBar* pbLoading;
  QAction* actView;
  QAction* actContextView;
  QAction* actImportAll;
  QAction* actSaveImportFile;
  TImportCollectionsDataSource* FDataSource;
};

// Writes the items with their decisions as an exchange file (through the export helper's set, emptied
// before and after); an error is shown. True when the file was written.
bool OVLWriteImportItems(const QList<TOVLImportItem*>& AnItems, const QString& AFileName);

// Registers the page and the dependencies dialog of the one-item importer.
void RegisterImportScreens();
