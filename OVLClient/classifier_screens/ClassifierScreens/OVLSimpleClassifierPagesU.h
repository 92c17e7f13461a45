#pragma once

// The simple reference-book pages: one grid page and one tree page, each driven by a descriptor that
// names the book, the caption, the menu place, the columns and what the page does on show. A book whose
// page really differs (voltages, the sorted trees, the reference columns, the dates of complexes)
// derives from the generic page and overrides a hook; no page repeats another's code.
//
//   RegisterSimpleClassifierPages();      // every page class and its command set, once at start
//   auto* d = OVLFindSimplePageDescriptor(TOVLExecutions::ClassInfo());
//   OVLPageFormController()->ActivatePage(d->PageClass);
//
// Cell values come from the item's class properties; every edit goes through the undo-recording write
// of the data sources (undo record, save at once). Window thread only.

#include "Common/DateTimeU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "Shell/PageFormsU.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TBaseHierarchyClassifierItem;
class TOVLSecondEquipmentType;
class TOVLVoltageFilterData;
class TOVLSimpleGridPageForm;

enum class TOVLSimpleColumnKind {
  Text,      // typed text, trimmed before it is written
  Check,     // Boolean shown "Да" / "Нет", written at once when clicked
  Voltage,   // a number typed with "." whatever the locale
  Lookup,    // a reference chosen through the cell's button
  Date,      // a date without time, empty when not set
  Lines,     // read only: "* " + short name per entry of a list
  ReadOnly,  // shown, never written
};

struct TOVLSimpleColumn {
  TOVLSimpleColumn(QString ACaption, QString AProperty,
                   TOVLSimpleColumnKind AKind = TOVLSimpleColumnKind::Text, int AMaxLength = 0)
      : Caption(std::move(ACaption)), Property(std::move(AProperty)), Kind(AKind), MaxLength(AMaxLength) {}
  QString Caption;
  QString Property;
  TOVLSimpleColumnKind Kind = TOVLSimpleColumnKind::Text;
  int MaxLength = 0;  // 0: no limit
  // Lookup columns: the text without a reference, and whether the full name is shown.
  QString EmptyText = QStringLiteral("Не установлено");
  bool FullName = false;
  // A value the item's properties do not give (the device lines of complexes); read only.
  std::function<QVariant(TBaseClassifierItem*)> Read;
};

enum class TOVLSimplePageKind { Grid, Tree, DragDropTree };

// Which cells are drawn in the invalid-data style.
enum class TOVLSimpleMark {
  None,             // never
  EmptyIdentifier,  // the identifier cell when its text is empty
  EmptyText,        // any text cell whose text is empty
  Required,  // a required column ("*") whose text is empty, blank, "-", "Не определено" or "Не установлено"
};

enum class TOVLSimpleShow {
  Plain,              // no footer
  FooterEveryShow,    // the count footer, added on every show
  ReloadOnFirstShow,  // the first show re-reads the book, then the footer
  ReloadOnEveryShow,  // every show re-reads the book, then the footer
};

enum class TOVLSimpleCommandSet {
  Flat,
  FlatMerged,
  PanelNames,
  Tree,
  TreeMerged,
  TESNEnterprises,
  Organizations
};

struct TOVLSimplePageDescriptor {
  QString PageClassName;
  TClass BookClass = nullptr;
  QString Caption;
  QString ResourceID;
  int SortOrder = 0;
  TOVLSimplePageKind Kind = TOVLSimplePageKind::Grid;
  std::vector<TOVLSimpleColumn> Columns;
  TOVLSimpleMark Mark = TOVLSimpleMark::EmptyIdentifier;
  TOVLSimpleShow Show = TOVLSimpleShow::FooterEveryShow;
  TOVLSimpleCommandSet Commands = TOVLSimpleCommandSet::Flat;
  QString CommandSetClassName;
  bool IsEditing = true;  // false: registered, but no menu item
  bool ReadOnly = false;
  bool AllowAppend = false;        // Down on the last row adds a record
  bool AllowInsert = false;        // Insert adds a record
  bool AllowDelete = false;        // the Delete key deletes the focused record (with confirmation and undo)
  bool IncrementalSearch = false;  // typing finds the row by its identifier
  // One data source for every instance of the page, made at registration and freed with it.
  bool SharedDataSource = false;
  bool NodeImages = false;  // tree nodes show the image of their item's class
  bool CascadeActual = false;
  bool SortedTree = false;
  // Made at registration.
  TClass PageClass = nullptr;
  std::function<TCustomPageForm*(const TOVLSimplePageDescriptor&)> Create;
};

// The descriptors of every simple page, in sort order.
const std::vector<TOVLSimplePageDescriptor>& OVLSimplePageDescriptors();
const TOVLSimplePageDescriptor* OVLFindSimplePageDescriptor(TClass ABookClass);
// Page classes and command sets into their registries (again after a controller restart is fine), and
// out of them.
void RegisterSimpleClassifierPages();
void UnregisterSimpleClassifierPages();

inline const QColor KOVLInvalidDataColor{255, 240, 247};

// The value a column shows for an item (text, Boolean, or the referenced object's short name).
QVariant OVLSimpleCellValue(const TOVLSimpleColumn& AColumn, TBaseClassifierItem* AnItem);
bool OVLSimpleCellMarked(const TOVLSimplePageDescriptor& ADescriptor, int AColumn, const QVariant& AValue);

// ---- complexes in operation --------------------------------------------------------------------------

// The record test of the complexes grid. While Active is false only the dates count.
struct TOVLSecondEquipmentTypeFilter {
  bool Active = false;
  QString Identifier;
  bool ShowStopped = false;
  const TBaseClassifierItem* Device = nullptr;  // the chosen device; none: any
  TDateTime Today;                              // date part of the local time
};
// The complex is in operation on ToDay: not started later, not stopped earlier.
bool OVLSecondEquipmentTypeInOperation(const TOVLSecondEquipmentType* AnItem, TDateTime AToday);
bool OVLSecondEquipmentTypePasses(const TOVLSecondEquipmentType* AnItem,
                                  const TOVLSecondEquipmentTypeFilter& AFilter);
// "" when the dates may stand; else the refusal text.
QString OVLCheckSecondEquipmentTypeDates(TDateTime AStartDate, TDateTime AStopDate);

// ---- data sources ------------------------------------------------------------------------------------

// Roles the simple pages answer besides the base ones.
enum TOVLSimpleDataSourceRole : int {
  OVLSimpleSortRole = Qt::UserRole + 10,  // the raw value, so numbers sort as numbers
};

class TOVLSimpleGridDataSource : public TOVLCustomSimpleClassifierUndoDataSource {
  Q_OBJECT
 public:
  explicit TOVLSimpleGridDataSource(const TOVLSimplePageDescriptor& ADescriptor, QObject* AParent = nullptr);
  const TOVLSimplePageDescriptor& Descriptor() const { return FDescriptor; }
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;
  // A check for the write (the dates of complexes); "" lets it pass.
  std::function<QString(int ARecord, int AColumn, const QVariant& AValue)> FValidate;

 protected:
  TClass GetClassifierClass() const override { return FDescriptor.BookClass; }
  int GetColumnCount() const override { return static_cast<int>(FDescriptor.Columns.size()); }
  QVariant DoGetValueByIndex(int ARecordIndex, int AColumn) const override;
  void FillItemProperties() override;

 private:
  const TOVLSimplePageDescriptor& FDescriptor;
};

class TOVLSimpleTreeDataSource : public TOVLCustomSimpleHierarchyClassifierUndoDataSource {
  Q_OBJECT
 public:
  explicit TOVLSimpleTreeDataSource(const TOVLSimplePageDescriptor& ADescriptor, QObject* AParent = nullptr);
  const TOVLSimplePageDescriptor& Descriptor() const { return FDescriptor; }
  QVariant GetValue(TBaseHierarchyClassifierItem* AnItem, int AColumn) const override;
  TBaseHierarchyClassifierItem* GetChildRecordHandle(const TBaseHierarchyClassifierItem* AParent,
                                                     int AnIndex) const override;
  // The Actual flag of a cascading book: down the subtree, and up the ancestors when set; one write each.
  void SetActual(TBaseHierarchyClassifierItem* AnItem, int AColumn, bool AValue);
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
  QVariant headerData(int ASection, Qt::Orientation AnOrientation,
                      int ARole = Qt::DisplayRole) const override;

 protected:
  TClass GetClassifierClass() const override { return FDescriptor.BookClass; }
  int GetColumnCount() const override { return static_cast<int>(FDescriptor.Columns.size()); }
  void FillItemProperties() override;
  // A sorted tree shows children in their stored order, so every change of the book is a reset.
  void ItemsAboutToBeInserted(TBaseClassifierItem* AParent, int AFirst, int ALast) override;
  void ItemsInserted() override;
  void ItemsAboutToBeRemoved(TBaseClassifierItem* AParent, int AFirst, int ALast) override;
  void ItemsRemoved() override;
  void ItemsAboutToBeMoved(TBaseClassifierItem* ASourceParent, int AFirst, int ALast,
                           TBaseClassifierItem* ADestinationParent, int ADestinationRow) override;
  void ItemsMoved() override;

 private:
  void SetActualDown(TBaseHierarchyClassifierItem* AnItem, int AColumn, bool AValue);
  const std::vector<TBaseHierarchyClassifierItem*>& SortedChildren(
      const TBaseHierarchyClassifierItem* AParent) const;
  const TOVLSimplePageDescriptor& FDescriptor;
  // Children by stored sort order per parent (none: the roots), built on first use after each reset; the
  // book's own sorted lists lag behind an insertion while the views are told of it.
  mutable QHash<const TBaseHierarchyClassifierItem*, std::vector<TBaseHierarchyClassifierItem*>> FSorted;
};

// ---- pages -------------------------------------------------------------------------------------------

class TOVLSimpleGridPageForm : public TCustomGridPageForm {
 public:
  explicit TOVLSimpleGridPageForm(const TOVLSimplePageDescriptor& ADescriptor);
  TClass ClassType() const override { return FDescriptor.PageClass; }
  const TOVLSimplePageDescriptor& Descriptor() const { return FDescriptor; }
  TOVLSimpleGridDataSource* DataSource() const { return FSource; }
  // Builds the grid over the data source; the factory calls it once the object is complete.
  virtual void Initialize();
  void UpdateData(bool AReloadFromDatabase) override;
  void OnOpenFromMainMenu() override;
  bool IsDeleteKeyEnabled() const override { return FDescriptor.AllowDelete; }
  // The button of a reference cell of the record was pressed at AGlobalPos.
  virtual void LookupCell(int ARecord, int AColumn, const QPoint& AGlobalPos);

 protected:
  void showEvent(QShowEvent* AnEvent) override;
  // Parented to the page after the grid, so it outlives the grid's last look at it.
  virtual TOVLSimpleGridDataSource* CreateDataSource();
  bool eventFilter(QObject* AWatched, QEvent* AnEvent) override;
  const TOVLSimplePageDescriptor& FDescriptor;
  TOVLSimpleGridDataSource* FSource = nullptr;
  bool FShownOnce = false;
};

class TOVLSimpleTreePageForm : public TCustomTreeListDragDropPageForm {
 public:
  explicit TOVLSimpleTreePageForm(const TOVLSimplePageDescriptor& ADescriptor);
  TClass ClassType() const override { return FDescriptor.PageClass; }
  const TOVLSimplePageDescriptor& Descriptor() const { return FDescriptor; }
  TOVLSimpleTreeDataSource* DataSource() const { return FSource; }
  virtual void Initialize();
  virtual void LookupCell(TBaseHierarchyClassifierItem* AnItem, int AColumn, const QPoint& AGlobalPos);

 protected:
  void AttachTreeView() override;
  const TOVLSimplePageDescriptor& FDescriptor;
  TOVLSimpleTreeDataSource* FSource = nullptr;
};

// Power systems and organisations: stored sibling order, user sorts written back, drop rules, footer.
class TOVLSortedTreePageForm : public TOVLSimpleTreePageForm {
 public:
  using TOVLSimpleTreePageForm::TOVLSimpleTreePageForm;
  void Initialize() override;
  void OnOpenFromMainMenu() override;
  bool IsCanDragDrop(TBaseClassifierItem* AnItem, TBaseClassifierItem* ANewParent) override;
  void LookupCell(TBaseHierarchyClassifierItem* AnItem, int AColumn, const QPoint& AGlobalPos) override;
  // The organisation type of a root organisation and, in one transaction, of all its descendants.
  void ApplyOrganizationType(TBaseHierarchyClassifierItem* AnOrganization, TBaseClassifierItem* AType);
  // The first refusal text of a type change of the organisation's subtree; "" when none refuses.
  static QString CheckOrganizationTypeChange(TBaseHierarchyClassifierItem* AnOrganization);
  // Writes the displayed sibling order back as stored sort orders.
  void WriteSortOrder();
  void UpdateFooter();
};

// Complexes: the dates stand in order, and the grid lists the complexes its filter passes (while the
// filter panel is off: those in operation today).
class TOVLSecondEquipmentTypePageForm final : public TOVLSimpleGridPageForm {
 public:
  using TOVLSimpleGridPageForm::TOVLSimpleGridPageForm;
  void Initialize() override;
  void UpdateData(bool AReloadFromDatabase) override;
  // The grid shows what FFilter passes now.
  void ApplyFilter();
  TOVLSecondEquipmentTypeFilter FFilter;
};

// Organisations offered as producers: manufacturers and the organisations above them.
bool OVLIsProducerOrAboveProducer(TBaseHierarchyClassifierItem* AnItem);

// Re-reads the stored orders of a sorted tree book after they changed.
void OVLResortSortedTree(TBaseClassifier* ABook);
