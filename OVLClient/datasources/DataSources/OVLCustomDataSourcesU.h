#pragma once

// The bases of every page's grid and tree-list model: one over a flat book, one over a tree book, one
// over a hierarchy view, and the undo-recording variants of the first two, whose cell edits go through
// TSetValueDataSourceHelper (undo record, convert and set, save at once). A page derives its model,
// adds its columns and values, and shows it in a QTableView / QTreeView:
//
//   class TExecutionsDataSource final : public TOVLCustomSimpleClassifierUndoDataSource {
//    protected:
//     TClass GetClassifierClass() const override { return TOVLExecutions::ClassInfo(); }
//     int GetColumnCount() const override { return 2; }
//     QVariant DoGetValueByIndex(int ARow, int AColumn) const override { ... }
//   };
//   auto source = TOVLCustomSimpleClassifierUndoDataSource::Create<TExecutionsDataSource>();
//   grid->setModel(source.get());        // an edit in the grid: setData -> SetValue, saved at once
//
// The models hold no data of their own: they read the books and views on every call. The book models
// observe their book and announce its insertions, removals, moves and resets to the views themselves;
// whoever refills a view calls DataChanged (a reset) afterwards. Window thread only.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLBookRegistryGenerationU.h"
#include "Common/CollectionsU.h"
#include "Common/OVLClassInfoU.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class THierarchyView;
class THierarchyViewItem;

// Roles every data source answers besides the display and edit roles.
enum TOVLDataSourceRole : int {
  // The book item of the row (TBaseClassifierItem*, through ObjectToVar); none for an empty row.
  OVLClassifierItemRole = Qt::UserRole + 1,
};

// The shell's toolbar refresh (the page-form controller's RefreshCommands), called after every cell
// edit; the shell registers it at start-up.
class IOVLCommandsRefresher {
 public:
  virtual ~IOVLCommandsRefresher() = default;
  virtual void RefreshCommands() = 0;
};
void OVLSetCommandsRefresher(std::shared_ptr<IOVLCommandsRefresher> ARefresher);

// A view's edit must not raise into Qt: runs AnEdit and shows its error (message service) instead;
// false when it failed.
bool OVLEditShowingErrors(const std::function<void()>& AnEdit);

// The one path by which a cell edit reaches the model. Columns are mapped to properties of the book's
// item class; SetValue records the old value for undo, converts the cell value to the property's kind,
// sets it and saves the item at once. A failed set or save puts the old value back, leaves the undo
// stack as it was and passes the error on.
class TSetValueDataSourceHelper final {
 public:
  TSetValueDataSourceHelper();
  TSetValueDataSourceHelper(const TSetValueDataSourceHelper&) = delete;
  TSetValueDataSourceHelper& operator=(const TSetValueDataSourceHelper&) = delete;

  // Maps column AnIndex to the property APropertyName of AClass (std::logic_error when it has none).
  void AddItemProperty(TClass AClass, int AnIndex, const QString& APropertyName);
  int GetCount() const { return FClassifierItemProperties->GetCount(); }
  // The property of the column; EListError for an unmapped column.
  const TPropertyInfo& GetProperty(int AColumnID) const {
    return *FClassifierItemProperties->GetItem(AColumnID);
  }
  bool HasProperty(int AColumnID) const { return FClassifierItemProperties->ContainsKey(AColumnID); }

  // Maps the columns once, through AFill; EAssertionFailed "Не определен набор полей для <class of
  // ASource>" when it mapped none (and the next call tries again).
  void Initialize(const QObject& ASource, const std::function<void()>& AFill);

  void SetValue(TBaseClassifierItem* AnItem, int AColumnID, const QVariant& AValue);

  // The cell value as a value of the property's kind (the lookup columns carry the chosen item).
  static QVariant ConvertCellValue(const TPropertyInfo& AProperty, const QVariant& AValue);

 private:
  IDictionary<int, const TPropertyInfo*> FClassifierItemProperties;
  bool FInitialized = false;
};

// ---- flat book --------------------------------------------------------------------------------------

// Rows are the book's items in book order; the record handle is the row.
class TOVLCustomSimpleClassifierDataSource : public QAbstractTableModel, protected IOVLItemsObserver {
  Q_OBJECT
 public:
  explicit TOVLCustomSimpleClassifierDataSource(QObject* AParent = nullptr);
  ~TOVLCustomSimpleClassifierDataSource() override;

  // The first registered book of GetClassifierClass.
  TBaseClassifier* GetClassifier() const;
  int GetRecordCount() const;
  // The item of the row; none outside the book.
  TBaseClassifierItem* GetRecordItem(int ARecordIndex) const;
  // A new unsaved item (ID 0) at the end of the book; its first cell edit saves it. The new row.
  int AppendRecord();
  // The same as AppendRecord: the position is ignored.
  int InsertRecord(int ARecordIndex);
  // Deletes the item's row in the database, then removes the item from the book and frees it. A refused
  // delete (other rows refer to it) raises and leaves the item in place.
  void DeleteRecord(int ARecordIndex);
  // Unassigned for a row at or beyond the book's count, else DoGetValueByIndex.
  QVariant GetValueByIndex(int ARecordIndex, int AColumn) const;
  // The column ID of a column: its index.
  virtual int GetDefaultItemID(int AColumn) const { return AColumn; }
  // Views read everything again.
  void DataChanged();

  int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;

 protected:
  virtual TClass GetClassifierClass() const;
  virtual int GetColumnCount() const { return 1; }
  // Concrete data sources answer per column; this one fails an assertion.
  virtual QVariant DoGetValueByIndex(int ARecordIndex, int AColumn) const;

  // The book's changes, as rows of the table (children of tree items are no rows here).
  void ItemsAboutToBeInserted(TBaseClassifierItem* AParent, int AFirst, int ALast) override;
  void ItemsInserted() override;
  void ItemsAboutToBeRemoved(TBaseClassifierItem* AParent, int AFirst, int ALast) override;
  void ItemsRemoved() override;
  void ItemsAboutToBeMoved(TBaseClassifierItem* ASourceParent, int AFirst, int ALast,
                           TBaseClassifierItem* ADestinationParent, int ADestinationRow) override;
  void ItemsMoved() override;
  void ItemsAboutToBeReset() override { beginResetModel(); }
  void ItemsReset() override { endResetModel(); }
  void ObservedDestroyed() override;

 private:
  mutable TOVLObservedBook FObserved{this};
  mutable TOVLKeptBook FBook;
  bool PopPassedOn();
  // Per announced change, whether it was passed on (changes below the top level are not).
  std::vector<bool> FPassedOn;
};

class TOVLCustomSimpleClassifierUndoDataSource : public TOVLCustomSimpleClassifierDataSource {
  Q_OBJECT
 public:
  explicit TOVLCustomSimpleClassifierUndoDataSource(QObject* AParent = nullptr);

  // Constructs T and maps its columns (FillItemProperties cannot run from the base constructor).
  template <class T, class... A>
  static std::unique_ptr<T> Create(A&&... AArgs) {
    auto source = std::make_unique<T>(std::forward<A>(AArgs)...);
    source->Initialize();
    return source;
  }
  // Maps the columns; EAssertionFailed "Не определен набор полей для <class>" when none is mapped.
  void Initialize();

  // The cell edit of the row's item through the set-value helper; errors pass on.
  void SetValue(int ARecordIndex, int AColumn, const QVariant& AValue);
  // The grid's entry: SetValue, and an error is shown (message service) instead of raised.
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

 protected:
  // Named books: column 0 "ShortName", column 1 "Name". Subclasses add theirs with AddItemProperty.
  virtual void FillItemProperties();
  void AddItemProperty(int AnIndex, const QString& APropertyName);

 private:
  TSetValueDataSourceHelper FHelper;
};

// ---- tree book --------------------------------------------------------------------------------------

// The book's roots at the top level, each item's children below it; the record handle is the item.
class TOVLCustomSimpleHierarchyClassifierDataSource : public QAbstractItemModel, protected IOVLItemsObserver {
  Q_OBJECT
 public:
  explicit TOVLCustomSimpleHierarchyClassifierDataSource(QObject* AParent = nullptr);
  ~TOVLCustomSimpleHierarchyClassifierDataSource() override;

  // The first registered book of GetClassifierClass; EAssertionFailed when it is not a tree book.
  TBaseHierarchyClassifier* GetClassifier() const;
  // Roots for none, else the item's children.
  int GetChildCount(const TBaseHierarchyClassifierItem* AParent) const;
  // Children in book order; sorted books hand them out in their stored order.
  virtual TBaseHierarchyClassifierItem* GetChildRecordHandle(const TBaseHierarchyClassifierItem* AParent,
                                                             int AnIndex) const;
  // A new unsaved root item; its first cell edit saves it.
  TBaseHierarchyClassifierItem* AppendRecord();
  // The item of an index (none for the invalid index) and the index of an item.
  TBaseHierarchyClassifierItem* GetRecordItem(const QModelIndex& AIndex) const;
  QModelIndex IndexOfItem(const TBaseHierarchyClassifierItem* AnItem, int AColumn = 0) const;
  // Concrete data sources answer per column; this one gives an unassigned value.
  virtual QVariant GetValue(TBaseHierarchyClassifierItem* AnItem, int AColumn) const;
  virtual int GetDefaultItemID(int AColumn) const { return AColumn; }
  void DataChanged();

  QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& AChild) const override;
  int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;

 protected:
  virtual TClass GetClassifierClass() const;
  virtual int GetColumnCount() const { return 1; }

  void ItemsAboutToBeInserted(TBaseClassifierItem* AParent, int AFirst, int ALast) override;
  void ItemsInserted() override { endInsertRows(); }
  void ItemsAboutToBeRemoved(TBaseClassifierItem* AParent, int AFirst, int ALast) override;
  void ItemsRemoved() override { endRemoveRows(); }
  void ItemsAboutToBeMoved(TBaseClassifierItem* ASourceParent, int AFirst, int ALast,
                           TBaseClassifierItem* ADestinationParent, int ADestinationRow) override;
  void ItemsMoved() override { endMoveRows(); }
  void ItemsAboutToBeReset() override { beginResetModel(); }
  void ItemsReset() override;
  void ObservedDestroyed() override;

 private:
  int RowOf(const TBaseHierarchyClassifierItem* AnItem) const;
  QModelIndex IndexOfParent(TBaseClassifierItem* AParent) const;
  // Item -> its position among its siblings, rebuilt when a lookup finds it stale.
  mutable QHash<const TBaseHierarchyClassifierItem*, int> FRows;
  mutable TOVLObservedBook FObserved{this};
  mutable TOVLKeptBook FBook;
};

class TOVLCustomSimpleHierarchyClassifierUndoDataSource
    : public TOVLCustomSimpleHierarchyClassifierDataSource {
  Q_OBJECT
 public:
  explicit TOVLCustomSimpleHierarchyClassifierUndoDataSource(QObject* AParent = nullptr);

  template <class T, class... A>
  static std::unique_ptr<T> Create(A&&... AArgs) {
    auto source = std::make_unique<T>(std::forward<A>(AArgs)...);
    source->Initialize();
    return source;
  }
  void Initialize();

  void SetValue(TBaseHierarchyClassifierItem* AnItem, int AColumn, const QVariant& AValue);
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

 protected:
  // Named tree books: column 0 "ShortName", column 1 "Name".
  virtual void FillItemProperties();
  void AddItemProperty(int AnIndex, const QString& APropertyName);

 private:
  TSetValueDataSourceHelper FHelper;
};

// ---- hierarchy view ---------------------------------------------------------------------------------

// The view's roots at the top level, each node's children below it; the record handle is the node.
// The view is refilled by the page, which calls DataChanged afterwards (nodes die with every fill).
class TOVLCustomSimpleHierarchyViewDataSource : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit TOVLCustomSimpleHierarchyViewDataSource(QObject* AParent = nullptr);

  // Roots for none, else the node's children.
  int GetChildCount(const THierarchyViewItem* AParent) const;
  THierarchyViewItem* GetChildRecordHandle(const THierarchyViewItem* AParent, int AnIndex) const;
  // The node must be given (assertion). The node's item, its parent node's item (none for a root),
  // the column and the node go to DoGetValueForViewItem.
  QVariant GetValue(THierarchyViewItem* ANode, int AColumn) const;
  QString GetDisplayText(THierarchyViewItem* ANode, int AColumn) const;

  THierarchyViewItem* GetRecordNode(const QModelIndex& AIndex) const;
  QModelIndex IndexOfNode(const THierarchyViewItem* ANode, int AColumn = 0) const;

  // Dragging: may this item be dragged, may it be dropped on that item. All must be given.
  bool AllowMoveItem(TBaseClassifierItem* AnItem) const;
  bool CanMoveItemTo(TBaseClassifierItem* AnItem, TBaseClassifierItem* ATargetItem) const;
  // DoUpdateClassifiersLink changes the item's references, the item is saved at once, the view's
  // contents are read again (the page refills the view first when the grouping follows the links).
  // A failed save puts the old references back and shows the error; the result tells whether it moved.
  bool MoveItemTo(TBaseClassifierItem* AnItem, TBaseClassifierItem* AnOldParentItem,
                  TBaseClassifierItem* ANewParentItem);

  void DataChanged();

  QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& AChild) const override;
  int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;

 protected:
  virtual THierarchyView* GetView() const = 0;
  virtual int GetColumnCount() const { return 1; }
  // Empty text here.
  virtual QVariant GetValueForViewItem(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem,
                                       int AColumn, THierarchyViewItem* ANode) const;
  // The value here.
  virtual QVariant GetDisplayTextForViewItem(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem,
                                             int AColumn, THierarchyViewItem* ANode) const;
  virtual QVariant DoGetValueForViewItem(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem,
                                         int AColumn, THierarchyViewItem* ANode, bool ADisplayText) const;
  // Nothing here.
  virtual void DoUpdateClassifiersLink(TBaseClassifierItem* AnItem, TBaseClassifierItem* AnOldParentItem,
                                       TBaseClassifierItem* ANewParentItem);
  // False here.
  virtual bool DoCanMoveItemTo(TBaseClassifierItem* AnItem, TBaseClassifierItem* ATargetItem) const;
  virtual bool DoAllowMoveItem(TBaseClassifierItem* AnItem) const;

 private:
  int RowOf(const THierarchyViewItem* ANode) const;
};
