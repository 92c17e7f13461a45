/*
 * Carries out the toolbar commands of the reference-book pages and registers them in sets for flat
 * grids, trees and sorted trees. The commands do not keep a page: they look up the active one when
 * they run and take the book, the view and the focused item from it. A change goes to the book
 * first, then the view is refreshed, and focus is put back by item or ID because rows may have
 * been rebuilt. The undo controller is shared by all the sets: adding and deleting push records
 * onto it, while merging and reloading clear it. The toolbar is refreshed after the undo stack has
 * changed, so that it shows the new state.
 */
#include "ClassifierScreens/OVLClassifierCommandsU.h"

#include "ClassifierScreens/ClassifierItemDeleteDialogU.h"
#include "ClassifierScreens/OVLTreeNodeHelperU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "DAL/OVLClassifierExtensionU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "ModelServices/OVLObjectsMergerU.h"
#include "Common/OVLCoreU.h"
#include "OVLUndoControllerU.h"
#include "platform/db/OVLDbConnection.h"
#include "Shell/CustomComplexPageFormU.h"
#include "Shell/CustomFilterFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLTreeList.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>

#include <optional>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLSimpleClassifierCollectionUIHelper, TCustomUIHelper)
OVL_DEFINE_CLASS(TOVLSimpleClassifierMergedCollectionUIHelper, TOVLSimpleClassifierCollectionUIHelper)
OVL_DEFINE_CLASS(TOVLHSimpleClassifierCollectionUIHelper, TCustomUIHelper)
OVL_DEFINE_CLASS(TOVLHSortedClsCollectionUIHelper, TOVLHSimpleClassifierCollectionUIHelper)

namespace {

// The function-local static is built on first use, so the exporter can be set during start-up
// whatever the order of static initialisation. Until it is set it is empty, and the export
// commands then do nothing.
TOVLClassifierViewExporter& Exporter() {
  static TOVLClassifierViewExporter exporter;
  return exporter;
}

void RefreshCommands() { OVLPageFormController()->RefreshCommands(); }

// Posts an open in-place edit before the rows change under it.
void EndPendingEdit(QAbstractItemView* AView) {
  // Only a focused widget strictly inside the viewport counts as an open editor. Focus on the
  // viewport itself or elsewhere in the window means there is nothing to post.
  QWidget* editor = QApplication::focusWidget();
  if (!editor || editor == AView->viewport() || !AView->viewport()->isAncestorOf(editor)) return;
  // Both slots are protected in QAbstractItemView, so they are called by name through the
  // meta-object. The commit has to come first because closing gives up the editor and the text in
  // it; NoHint keeps the view from opening an editor on a neighbouring cell.
  QMetaObject::invokeMethod(AView, "commitData", Q_ARG(QWidget*, editor));
  QMetaObject::invokeMethod(AView, "closeEditor", Q_ARG(QWidget*, editor),
                            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

// Takes only an index, and finds the page itself, so that it can be handed to MoveFocusedNode as a
// plain callback. It therefore answers for the active page only.
TBaseClassifierItem* TreeItemOf(const QModelIndex& ANode) {
  TCustomTreeListPageForm* page = OVLActiveTreePage();
  return page ? page->GetClassifierItem(ANode) : nullptr;
}

// Gives null for a null tree and also for a tree over another kind of data source, so callers test
// the result and skip the refresh.
TOVLCustomSimpleHierarchyClassifierDataSource* TreeSourceOf(TOVLTreeList* ATree) {
  return ATree ? qobject_cast<TOVLCustomSimpleHierarchyClassifierDataSource*>(ATree->DataSource()) : nullptr;
}

TOVLCustomSimpleClassifierDataSource* GridSourceOf(TOVLGridView* AGrid) {
  return AGrid ? qobject_cast<TOVLCustomSimpleClassifierDataSource*>(AGrid->DataSource()) : nullptr;
}

// The shown state after adding below the focused level: pending edit closed, rows refreshed, new item
// focused.
void ShowAddedTreeItem(TCustomTreeListPageForm* APage, TBaseHierarchyClassifierItem* AnItem) {
  // The edit is closed before DataChanged because the refresh may drop the row being edited, and
  // the levels are expanded before Select so that a new child is not left under a closed parent. A
  // null AnItem, which is what a refused add passes, clears the focus.
  TOVLTreeList* tree = APage->GetTreeView();
  EndPendingEdit(tree);
  if (auto* source = TreeSourceOf(tree)) source->DataChanged();
  APage->ExpandTreeView();
  if (AnItem)
    APage->Select(AnItem, nullptr, true, 0);
  else
    tree->SetFocusedNode({});
}

// Deletes after the undo record; a refused delete takes its record back so a later undo cannot make a
// duplicate, and the row and its links stay as they were (one transaction).
template <class TDelete>
void DeleteWithUndo(TBaseClassifierItem* AnItem, TDelete ADelete) {
  // The record has to be taken while the item still exists, so it comes before the delete and is
  // withdrawn on failure. When A, B and C are deleted in turn and B fails, the record of A stays,
  // that of B is removed and C is not reached, because the exception goes on to the caller.
  OVLUndoController()->AddDeleteUndoAction(AnItem);
  try {
    ADelete();
  } catch (...) {
    OVLUndoController()->RemoveLastDeleteUndoAction();
    throw;
  }
}

// The records of the selected rows; the focused one when the grid marks none.
QList<int> SelectedRecords(TCustomGridPageForm* APage) {
  // A null page or a page without a grid gives an empty list, so callers may pass the active page
  // unchecked and test only the list. The numbers are record indexes of the book, not rows on the
  // screen.
  QList<int> records;
  if (!APage || !APage->GetGridView()) return records;
  if (APage->TryGetSelectedItems(records) && !records.isEmpty()) return records;
  records.clear();
  if (const int focused = APage->GetGridView()->FocusedRecordIndex(); focused >= 0) records << focused;
  return records;
}

void ExpandAll(TOVLTreeList* ATree, bool AnExpand) {
  if (!ATree) return;
  if (AnExpand)
    ATree->expandAll();
  else
    ATree->collapseAll();
}

// The Delete key of a grid page runs the toolbar's delete command: confirmation, undo record and all.
class TGridDeleteKeyFilter final : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true stops the key from reaching the grid. Presses with a modifier, such as
  // Shift+Delete, are passed on untouched.
  bool eventFilter(QObject* AWatched, QEvent* AnEvent) override {
    if (AnEvent->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(AnEvent)->key() != Qt::Key_Delete ||
        static_cast<QKeyEvent*>(AnEvent)->modifiers() != Qt::NoModifier)
      return QObject::eventFilter(AWatched, AnEvent);
    // Books whose grid keeps the key off: it does nothing at all.
    TCustomGridPageForm* page = OVLActiveGridPage();
    if (page && !page->IsDeleteKeyEnabled()) return true;
    OVLPageFormController()->ExecuteCommandByActionID(COVLSimpleClassifierDeleteActionID);
    return true;
  }
};

// Runs each time the flat command set is built, so the search by name keeps filters from piling up
// on a grid that already has one. The grid is the filter's parent and destroys it along with
// itself.
void InstallGridDeleteKey() {
  TCustomGridPageForm* page = OVLActiveGridPage();
  TOVLGridView* grid = page ? page->GetGridView() : nullptr;
  // Found by name: the filter has no meta-object of its own to find it by class.
  const QString name = u"GridDeleteKeyFilter"_s;
  if (!grid || grid->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  auto* filter = new TGridDeleteKeyFilter(grid);
  filter->setObjectName(name);
  grid->installEventFilter(filter);
}

}  // namespace

void OVLSetClassifierViewExporter(TOVLClassifierViewExporter AnExporter) {
  Exporter() = std::move(AnExporter);
}

// Null when there is no active page or when it is not a grid page. The flat commands rely on this
// to do nothing on other pages.
TCustomGridPageForm* OVLActiveGridPage() {
  return dynamic_cast<TCustomGridPageForm*>(OVLPageFormController()->GetActivePage());
}

TCustomTreeListPageForm* OVLActiveTreePage() {
  return dynamic_cast<TCustomTreeListPageForm*>(OVLPageFormController()->GetActivePage());
}

// Editing opens in the first column whichever one was current: from row 4, column 2 it moves to
// row 4, column 0 under the same parent. Select has to come first, since the cell is worked out
// from the current index it leaves.
void OVLSelectForEditing(TCustomTreeListPageForm* APage, TBaseClassifierItem* AnItem) {
  if (!APage || !AnItem) return;
  APage->Select(AnItem);
  TOVLTreeList* tree = APage->GetTreeView();
  const QModelIndex current = tree ? tree->currentIndex() : QModelIndex();
  if (!current.isValid()) return;
  const QModelIndex cell = current.siblingAtColumn(0);
  tree->setCurrentIndex(cell);
  tree->edit(cell);
}

TBaseClassifier* OVLActiveClassifier() {
  auto* page = dynamic_cast<TCustomClassifierPageForm*>(OVLPageFormController()->GetActivePage());
  return page ? page->GetClassifier() : nullptr;
}

// --- extension

TBaseHierarchyClassifierItem* TOVLUIClassifierExtension::AddRootHierarchyClassifierItem() {
  // Despite the name, the new item goes to the level of the focused one. With focus on a child of
  // X the result is another child of X; with focus on a top-level item, or with no focus, it is a
  // new root item. Null means the active page has no tree or its book is not hierarchical, and
  // nothing was added.
  TCustomTreeListPageForm* page = OVLActiveTreePage();
  if (!page || !page->GetTreeView()) return nullptr;
  auto* book = dynamic_cast<TBaseHierarchyClassifier*>(page->GetClassifier());
  if (!book) return nullptr;
  TOVLTreeList* tree = page->GetTreeView();
  const QModelIndex focused = tree->FocusedNode();
  TBaseHierarchyClassifierItem* added = nullptr;
  // A sibling of the focused item: a child of its parent, or a root item of the book.
  auto* parent = dynamic_cast<TBaseHierarchyClassifierItem*>(page->GetClassifierItem(focused.parent()));
  if (focused.isValid() && parent)
    added = parent->AddChild();
  else
    added = book->AddRootItem();
  ShowAddedTreeItem(page, added);
  return added;
}

// With nothing focused this adds a root item instead of a child. Null is returned when the add was
// refused with a message, so callers must test the result before they push an undo record.
TBaseHierarchyClassifierItem* TOVLUIClassifierExtension::AddChildHierarchyClassifierItem() {
  TCustomTreeListPageForm* page = OVLActiveTreePage();
  if (!page || !page->GetTreeView()) return nullptr;
  auto* book = dynamic_cast<TBaseHierarchyClassifier*>(page->GetClassifier());
  if (!book) return nullptr;
  const QModelIndex focused = page->GetTreeView()->FocusedNode();
  TBaseHierarchyClassifierItem* added = nullptr;
  if (!focused.isValid()) {
    added = book->AddRootItem();
  } else if (auto* item = dynamic_cast<TBaseHierarchyClassifierItem*>(page->GetClassifierItem(focused))) {
    // Two conditions guard the parent. With ID 0 or -3 it is refused; with ID 12 and an empty
    // short name it is refused too; with ID 12 and a short name it gets the child. Items of a kind
    // without a short name are judged by the ID alone.
    auto* named = dynamic_cast<TBaseNameHierarchyClassifierItem*>(item);
    // A child needs a saved parent to refer to.
    // Unsaved items carry no ID or a temporary negative one.
    if (item->GetID() > 0 && (!named || !named->GetShortName().isEmpty())) {
      added = item->AddChild();
    } else {
      TMessageService::Show(
          {TMessageIcon::Error, TMessageButtons::Ok, u"VOR"_s,
           u"Нельзя создать подчиненную запись для несохранненой или неполностью заполненной "
           u"записи.\nЗаполните запись"_s,
           true});
    }
  }
  // Also runs after a refusal, with null, and then clears the tree's focus. The command that calls
  // this method remembers the focused item beforehand for that reason.
  ShowAddedTreeItem(page, added);
  return added;
}

TOVLGridView* TOVLUIClassifierExtension::GetCurrentGrid() {
  TCustomGridPageForm* page = OVLActiveGridPage();
  return page ? page->GetGridView() : nullptr;
}

// Looks through a hosting page to the page inside it, which OVLActiveTreePage does not do, so
// expanding, collapsing and exporting also work there. If the active component of a four-view page
// is not a tree, the result is null and those commands do nothing.
TOVLTreeList* TOVLUIClassifierExtension::GetCurrentTreeView() {
  TCustomPageForm* page = OVLPageFormController()->GetActivePage();
  if (page && page->GetHostedPage()) {
    // A hosting page: the tree of its hosted page, or the active tree list of a four-view page.
    page = page->GetHostedPage();
    if (auto* complex = dynamic_cast<TCustomComplexPageForm*>(page))
      return qobject_cast<TOVLTreeList*>(complex->GetActiveUIComponent());
  }
  auto* treePage = dynamic_cast<TCustomTreeListPageForm*>(page);
  return treePage ? treePage->GetTreeView() : nullptr;
}

TBaseHierarchyClassifierItem* TOVLUIClassifierExtension::GetCurrentHierarchyClassifierItem() {
  TCustomTreeListPageForm* page = OVLActiveTreePage();
  if (!page || !page->GetTreeView()) return nullptr;
  return dynamic_cast<TBaseHierarchyClassifierItem*>(
      page->GetClassifierItem(page->GetTreeView()->FocusedNode()));
}

// --- extended hint

void TOVLSimpleClassifierExtendedHintCommand::DoInitialize(int AParam) {
  (void)AParam;
  // The caption has to be set first because the hint is built from it. The hint also takes its
  // second part from the book that is active at this moment; without a book it is the caption
  // alone.
  InitializeCaption();
  TBaseClassifier* book = OVLActiveClassifier();
  FHint = book ? FCaption + u" "_s + book->GetItemHintPart() : FCaption;
}

// --- flat commands

void TOVLSimpleClassifierCreateNewCommand::InitializeCaption() { FCaption = u"Добавить"_s; }

void TOVLSimpleClassifierCreateNewCommand::Execute() {
  TCustomGridPageForm* page = OVLActiveGridPage();
  if (!page) return;
  // A filter could hide the new empty row the user is about to fill in.
  TurnOffActiveFormFilter();
  TBaseClassifier* book = page->GetClassifier();
  TBaseClassifierItem* item = book->Add();
  TOVLGridView* grid = page->GetGridView();
  if (grid) {
    EndPendingEdit(grid);
    // The grid must learn of the new record before it is asked to focus it, or the index found
    // below would have no row.
    if (auto* source = GridSourceOf(grid)) source->DataChanged();
    OVLUndoController()->AddAddUndoAction(item);
    RefreshCommands();
    int index = -1;
    if (book->Find(item, index)) {
      grid->SetFocusedRecordIndex(index);
      // Find gives the position in the book, while the proxy counts rows as shown. If the new item
      // is record 7 and sorting puts it in row 2, the cell to edit is row 2, column 0.
      const QModelIndex cell = grid->Proxy()->index(grid->RowIndexOfRecord(index), 0);
      grid->setCurrentIndex(cell);
      grid->edit(cell);
    }
  }
}

void TOVLSimpleClassifierDeleteCommand::InitializeCaption() { FCaption = u"Удалить"_s; }

void TOVLSimpleClassifierDeleteCommand::Execute() {
  TCustomGridPageForm* page = OVLActiveGridPage();
  if (!page || !page->GetGridView()) return;
  const QList<int> records = SelectedRecords(page);
  if (records.isEmpty()) return;
  TOVLGridView* grid = page->GetGridView();
  const int focusedRow = grid->FocusedRowIndex();
  TBaseClassifier* book = page->GetClassifier();
  // Record numbers are turned into items before anything is deleted, because each deletion shifts
  // the numbers after it. With records 2 and 5 selected, number 5 would mean a different item once
  // record 2 is gone.
  QList<TBaseClassifierItem*> items;
  for (int record : records) items << book->GetItem(record);
  if (!ClassifierItemDeleteDialogService()->ShowDeleteClassifierItemConfirmDialog(items)) return;
  try {
    for (TBaseClassifierItem* item : items)
      DeleteWithUndo(item, [item] { TOVLClassifierExtension::DeleteClassifierItem(item, true); });
  } catch (...) {
    // Items deleted before the failure are already gone from the book, so the grid is refreshed on
    // this path too before the exception goes on.
    if (auto* source = GridSourceOf(grid)) source->DataChanged();
    throw;
  }
  if (auto* source = GridSourceOf(grid)) source->DataChanged();
  // Keeps the focus at the same height in the list. If row 9 of 10 rows is deleted, 9 rows remain
  // and min(9, 8) gives row 8; no earlier focus (-1) becomes row 0; an emptied grid gives min(0,
  // -1), which is -1, no row.
  grid->SetFocusedRowIndex(std::min(std::max(focusedRow, 0), grid->RowCount() - 1));
  RefreshCommands();
}

void TOVLSimpleClassifierMergeCommand::DoInitialize(int) { FCaption = u"Объединить"_s; }

bool TOVLSimpleClassifierMergeCommand::Enabled() const {
  TCustomGridPageForm* page = OVLActiveGridPage();
  // A null page yields an empty list, so the page is used only after the list has been tested. Of
  // several selected rows the first alone decides, and it is also the one Execute merges.
  const QList<int> records = SelectedRecords(page);
  if (records.isEmpty()) return false;
  TBaseClassifierItem* item = page->GetClassifier()->GetItem(records.first());
  return item && item->IsRequiredFieldFilling();
}

void TOVLSimpleClassifierMergeCommand::Execute() {
  TCustomGridPageForm* page = OVLActiveGridPage();
  const QList<int> records = SelectedRecords(page);
  if (records.isEmpty()) return;
  // A merge rewrites references the undo records know nothing of: the stack goes, cancelled or not.
  struct TClearUndo {
    TCustomGridPageForm* Page;
    // Runs when Merge returns and also when it throws. The stack is cleared before the toolbar is
    // refreshed, so the undo command is seen without anything to undo.
    ~TClearUndo() {
      OVLUndoController()->Clear();
      RefreshCommands();
      if (auto* source = GridSourceOf(Page->GetGridView())) source->DataChanged();
    }
  } clear{page};
  OVLObjectsMerger()->Merge(page->GetClassifier()->GetItem(records.first()));
}

void TOVLSimpleClassifierUndoCommand::DoInitialize(int) {
  FCaption = u"Отменить"_s;
  FHint = u"Отменить последнее действие"_s;
}

bool TOVLSimpleClassifierUndoCommand::Enabled() const { return OVLUndoController()->HasUndoActions(); }

void TOVLSimpleClassifierUndoCommand::Execute() {
  TCustomGridPageForm* page = OVLActiveGridPage();
  TOVLGridView* grid = page ? page->GetGridView() : nullptr;
  const int focusedRow = grid ? grid->FocusedRowIndex() : -1;
  // Null means there is no item to select. The focus then stays at the earlier row, cut to the
  // last one: row 9 with 9 rows left becomes row 8. The row is read before the undo because the
  // undo may change the number of rows.
  TBaseClassifierItem* item = OVLUndoController()->UndoLastAction();
  if (page) {
    page->UpdateUI();
    if (item)
      page->Select(item);
    else if (grid)
      grid->SetFocusedRowIndex(std::min(focusedRow, grid->RowCount() - 1));
  }
  RefreshCommands();
}

void TOVLSimpleClassifierReloadCommand::DoInitialize(int) {
  FCaption = u"Обновить"_s;
  FHint = u"Обновить данные справочников"_s;
}

void TOVLSimpleClassifierReloadCommand::Execute() {
  // The stack goes before the data is read again, so that no record taken from the old data can be
  // applied to the new.
  OVLUndoController()->Clear();
  auto* page = OVLPageFormController()->GetActivePage();
  if (!page) return;
  auto* grid = dynamic_cast<TCustomGridPageForm*>(page);
  // The selection comes back also when the reload fails; the item is found again by its ID.
  const std::shared_ptr<ISelectionData> selection = grid ? grid->GetSelection() : nullptr;
  // The ID is kept instead of the pointer because the reload may replace the item. 0 stands for no
  // selection, and an item whose ID is no longer in the book is left unselected.
  const int selectedId = selection && selection->GetItem() ? selection->GetItem()->GetID() : 0;
  struct TRestore {
    TCustomGridPageForm* Page;
    int ID;
    ~TRestore() {
      if (!Page || ID == 0) return;
      if (TBaseClassifierItem* item = Page->GetClassifier()->GetItemByID(ID)) Page->Select(item);
    }
  } restore{grid, selectedId};
  // Data first, then the view that shows it. The restore object above selects the item when the
  // method is left, after the rows have been rebuilt or while an exception passes through.
  page->UpdateData(true);
  page->UpdateUI();
  RefreshCommands();
}

void TOVLSimpleExportCommandGroup::DoInitialize(int) { FCaption = u"Экспорт"_s; }

void TOVLClassifierExportCommand::DoInitialize(int) {
  FCaption = ToExcel() ? u"Экспорт в Excel"_s : u"Экспорт в HTML"_s;
}

// Shared by the four export commands below: a subclass names the view through GetView and the
// format through ToExcel. No view or no exporter means no action and no message.
void TOVLClassifierExportCommand::Execute() {
  QAbstractItemView* view = GetView();
  if (!view || !Exporter()) return;
  Exporter()(view, ToExcel());
}

QAbstractItemView* TOVLSimpleClassifierExportToExcelItemCommand::GetView() const {
  return TOVLUIClassifierExtension::GetCurrentGrid();
}
QAbstractItemView* TOVLSimpleClassifierExportToHtmlItemCommand::GetView() const {
  return TOVLUIClassifierExtension::GetCurrentGrid();
}

// --- tree commands

void TOVLHSimpleClassifierCreateNewCommand::InitializeCaption() { FCaption = u"Добавить"_s; }

void TOVLHSimpleClassifierCreateNewCommand::Execute() {
  TCustomTreeListPageForm* page = OVLActiveTreePage();
  if (!page) return;
  TurnOffActiveFormFilter();
  // Null means nothing was added, so neither an undo record nor an editor is wanted. The record is
  // pushed before editing starts, so an undo takes back the whole new row.
  if (TBaseHierarchyClassifierItem* item = TOVLUIClassifierExtension::AddRootHierarchyClassifierItem()) {
    OVLUndoController()->AddAddUndoAction(item);
    RefreshCommands();
    OVLSelectForEditing(page, item);
  }
}

void TOVLHSimpleClassifierCreateNewChildCommand::DoInitialize(int) {
  FCaption = u"Добавить подчиненный элемент"_s;
}

void TOVLHSimpleClassifierCreateNewChildCommand::Execute() {
  TCustomTreeListPageForm* page = OVLActiveTreePage();
  if (!page || !page->GetTreeView()) return;
  // By item: the rows are rebuilt on the way.
  TBaseClassifierItem* focused = page->GetClassifierItem(page->GetTreeView()->FocusedNode());
  // The add pushes the undo record here, not in the extension, so other callers of
  // AddChildHierarchyClassifierItem have to push their own.
  if (TBaseHierarchyClassifierItem* item = TOVLUIClassifierExtension::AddChildHierarchyClassifierItem()) {
    OVLUndoController()->AddAddUndoAction(item);
    RefreshCommands();
    OVLSelectForEditing(page, item);
  } else if (focused) {
    // Refused: the unsaved or unfilled row is the one to complete.
    OVLSelectForEditing(page, focused);
  }
}

void TOVLHSimpleClassifierDeleteItemCommand::InitializeCaption() { FCaption = u"Удалить"_s; }

void TOVLHSimpleClassifierDeleteItemCommand::Execute() {
  TCustomTreeListPageForm* page = OVLActiveTreePage();
  if (!page || !page->GetTreeView()) return;
  TOVLTreeList* tree = page->GetTreeView();
  // Chosen before anything changes; kept by item, since the node itself may go.
  TBaseClassifierItem* next = page->GetClassifierItem(TOVLTreeNodeHelper::GetNextFocusedNodeForDelete(tree));
  const int nextId = next ? next->GetID() : 0;
  auto* item = dynamic_cast<TBaseHierarchyClassifierItem*>(page->GetClassifierItem(tree->FocusedNode()));
  if (!item) return;
  // Posting the edit before the question makes sure that the dialog and the undo record deal with
  // the item as last typed, and that no editor is open on a row about to go.
  EndPendingEdit(tree);
  if (!ClassifierItemDeleteDialogService()->ShowDeleteClassifierItemConfirmDialog(item)) return;
  if (next == item) next = nullptr;
  DeleteWithUndo(item, [item] { TOVLClassifierExtension::DeleteHierarchyClassifierItem(item, true); });
  page->UpdateUI();
  page->ExpandTreeView();
  // After the deletion the neighbour is looked up again by its ID; one without an ID (0) can be
  // reached only through its pointer. If there is none, the first row in display order gets the
  // focus: the proxy's row 0 is mapped back to the source model, whose indexes the helper takes.
  TBaseClassifierItem* focus = next && nextId != 0 ? page->GetClassifier()->GetItemByID(nextId) : next;
  if (focus)
    page->Select(focus);
  else
    TOVLTreeNodeHelper::SetFocusedNode(tree, tree->ToSource(tree->Proxy()->index(0, 0)));
  RefreshCommands();
}

void TOVLHSimpleClassifierUndoCommand::DoInitialize(int) {
  FCaption = u"Отменить"_s;
  FHint = u"Отменить последнее действие"_s;
}

bool TOVLHSimpleClassifierUndoCommand::Enabled() const { return OVLUndoController()->HasUndoActions(); }

void TOVLHSimpleClassifierUndoCommand::Execute() {
  TCustomTreeListPageForm* page = OVLActiveTreePage();
  TOVLTreeList* tree = page ? page->GetTreeView() : nullptr;
  // Picked before the undo, because undoing an add removes the focused node and its neighbours
  // could no longer be worked out from it.
  TBaseClassifierItem* fallback =
      tree ? page->GetClassifierItem(TOVLTreeNodeHelper::GetNextFocusedNodeForDelete(tree)) : nullptr;
  const int fallbackId = fallback ? fallback->GetID() : 0;
  TBaseClassifierItem* item = OVLUndoController()->UndoLastAction();
  // A hook for subclasses. It runs before the page is refreshed, so what it changes is seen in the
  // rebuilt tree, and it has to accept a null item.
  OnAfterUndo(item);
  if (page && tree) {
    page->UpdateUI();
    page->ExpandTreeView();
    TBaseClassifier* book = page->GetClassifier();
    TBaseClassifierItem* focus = nullptr;
    if (item) {
      // The returned item is looked up in the book of the active page. If its ID is not there, its
      // parent is selected instead. Without an item the neighbour chosen earlier is used, and with
      // neither the first row.
      focus = book->GetItemByID(item->GetID());
      if (!focus)
        if (auto* tree_item = dynamic_cast<TBaseHierarchyClassifierItem*>(item))
          focus = tree_item->GetParent();
    } else if (fallbackId != 0) {
      focus = book->GetItemByID(fallbackId);
    }
    if (focus)
      page->Select(focus);
    else
      TOVLTreeNodeHelper::SetFocusedNode(tree, tree->ToSource(tree->Proxy()->index(0, 0)));
  }
  RefreshCommands();
}

void TOVLHSimpleClassifierExpandAllCommand::DoInitialize(int) { FCaption = u"Развернуть все"_s; }
void TOVLHSimpleClassifierExpandAllCommand::Execute() {
  ExpandAll(TOVLUIClassifierExtension::GetCurrentTreeView(), true);
}

void TOVLHSimpleClassifierCollapseAllCommand::DoInitialize(int) { FCaption = u"Свернуть все"_s; }
void TOVLHSimpleClassifierCollapseAllCommand::Execute() {
  ExpandAll(TOVLUIClassifierExtension::GetCurrentTreeView(), false);
}

void TOVLHSimpleClassifierReloadCommand::DoInitialize(int) {
  FCaption = u"Обновить"_s;
  FHint = u"Обновить данные справочников"_s;
}

void TOVLHSimpleClassifierReloadCommand::Execute() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The destructor puts the cursor back on every way out, including an exception from the reload.
  // Override cursors form a stack in Qt, so each set needs exactly one restore.
  struct TRestoreCursor {
    ~TRestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  OVLUndoController()->Clear();
  if (TCustomPageForm* page = OVLPageFormController()->GetActivePage()) {
    page->UpdateData(true);
    page->UpdateUI();
  }
  RefreshCommands();
}

// Going through GetCurrentTreeView lets the export follow the tree of a hosted page; a null view
// makes Execute return at once.
QAbstractItemView* TOVLHSimpleClassifierExportToExcelItemCommand::GetView() const {
  return TOVLUIClassifierExtension::GetCurrentTreeView();
}
QAbstractItemView* TOVLHSimpleClassifierExportToHtmlItemCommand::GetView() const {
  return TOVLUIClassifierExtension::GetCurrentTreeView();
}

TOVLTreeList* TOVLHSortedClassifierMoveItemCommand::GetActiveTreeList() const {
  TCustomTreeListPageForm* page = OVLActiveTreePage();
  return page ? page->GetTreeView() : nullptr;
}

// Up and down share this method and differ only in what MoveDown returns. The helper gets
// TreeItemOf so that it can turn nodes into items without knowing the page.
void TOVLHSortedClassifierMoveItemCommand::Execute() {
  if (TOVLTreeList* tree = GetActiveTreeList())
    TOVLTreeNodeHelper::MoveFocusedNode(tree, MoveDown(), TreeItemOf);
}

void TOVLHSortedClassifierUpItemCommand::DoInitialize(int) { FCaption = u"Переместить вверх"_s; }
void TOVLHSortedClassifierDownItemCommand::DoInitialize(int) { FCaption = u"Переместить вниз"_s; }

void TOVLHSimpleClassifierMergeWithCommand::DoInitialize(int) { FCaption = u"Объединить"_s; }

bool TOVLHSimpleClassifierMergeWithCommand::Enabled() const {
  TBaseClassifierItem* item = TOVLUIClassifierExtension::GetCurrentHierarchyClassifierItem();
  return item && item->IsRequiredFieldFilling();
}

// Clears the stack for the same reason as the flat merge: after references are rewritten, older
// records no longer match the data. The refresh follows so that the toolbar shows the empty stack.
void TOVLHSimpleClassifierMergeWithCommand::ClearUndo() {
  OVLUndoController()->Clear();
  RefreshCommands();
}

void TOVLHSimpleClassifierCopyCommand::InitializeCaption() { FCaption = u"Копировать"_s; }

void TOVLHSimpleClassifierCopyCommand::DoInitialize(int AParam) {
  // The base call sets the caption and a hint that names the book's item; the plain hint has to be
  // set afterwards or it would be overwritten.
  TOVLHSimpleClassifierExtendedHintCommand::DoInitialize(AParam);
  FHint = u"Копировать"_s;
  FShortCut = QKeySequence(Qt::CTRL | Qt::Key_D);
}

bool TOVLHSimpleClassifierCopyCommand::Enabled() const {
  TCustomTreeListPageForm* page = OVLActiveTreePage();
  return page && page->GetTreeView() && page->GetTreeView()->FocusedNode().isValid();
}

void TOVLHSimpleClassifierCopyCommand::Execute() {
  TCustomTreeListPageForm* page = OVLActiveTreePage();
  if (!page || !page->GetTreeView()) return;
  auto* item = dynamic_cast<TBaseHierarchyClassifierItem*>(
      page->GetClassifierItem(page->GetTreeView()->FocusedNode()));
  auto* book = dynamic_cast<TBaseHierarchyClassifier*>(page->GetClassifier());
  if (!item || !book) return;
  auto* parent = dynamic_cast<TBaseHierarchyClassifierItem*>(item->GetParent());
  // The copy goes to the same level as its original: below the same parent, or among the root
  // items when there is no parent.
  TBaseHierarchyClassifierItem* copy = parent ? parent->AddChild() : book->AddRootItem();
  copy->Assign(*item);
  // The suffix is added after Assign, which would overwrite it, and before SetModified, which
  // saves the copy. A short name "Насос" is thus stored as "Насос копия". Items without these
  // names keep what Assign gave them.
  if (auto* named = dynamic_cast<TBaseNameHierarchyClassifierItem*>(copy)) {
    named->SetShortName(named->GetShortName() + u" копия"_s);
    named->SetName(named->GetName() + u" копия"_s);
  }
  // Saved at once; a copy pushes no undo record.
  copy->SetModified(true);
  page->UpdateUI();
  page->ExpandTreeView();
  RefreshCommands();
}

// --- complex building blocks

namespace {
// The book's side of a deletion whose row is gone: from its parent, or from the book's items.
void RemoveFromBook(TBaseClassifierItem* AnItem) {
  // An item with a parent is removed through the parent, because Find and DeleteRootItem deal with
  // root items only. A root item or a flat item is first found by position, and if it is not found
  // nothing is removed. Callers should not use the item after this call, since removal may destroy
  // it.
  TBaseClassifier* book = AnItem->GetClassifier();
  auto* treeItem = dynamic_cast<TBaseHierarchyClassifierItem*>(AnItem);
  if (treeItem && treeItem->GetParent()) {
    treeItem->GetParent()->DeleteChild(treeItem);
    return;
  }
  int index = -1;
  if (auto* treeBook = dynamic_cast<TBaseHierarchyClassifier*>(book); treeBook && treeItem) {
    if (treeBook->Find(AnItem, index)) treeBook->DeleteRootItem(index);
  } else if (book && book->Find(AnItem, index)) {
    book->Delete(index);
  }
}
}  // namespace

void TOVLComplexClassifierDeleteItemCommand::InitializeCaption() { FCaption = u"Удалить"_s; }

void TOVLComplexClassifierDeleteItemCommand::Execute() {
  auto* page = dynamic_cast<TCustomClassifierPageForm*>(OVLPageFormController()->GetActivePage());
  if (!page) return;
  const std::shared_ptr<ISelectionData> selection = page->GetSelection();
  TBaseClassifierItem* item = selection ? selection->GetItem() : nullptr;
  if (!item || !ClassifierItemDeleteDialogService()->ShowDeleteClassifierItemConfirmDialog(item)) return;
  // The record is taken before OnBeforeDelete changes the links, and pushed only once the delete held.
  auto record = std::make_unique<TComplexDeleteUndoItem>(item);
  // Called while the item is still in the book and on the page, so that a subclass can work out a
  // new selection from its surroundings.
  SelectItemBeforeDelete(item);
  TDbConnection* connection = OVLCore()->GetConnection();
  {
    // Link changes and the row's deletion share one transaction. If either throws, Commit is not
    // reached, the item stays in the book and no undo record is pushed; the unique pointer frees
    // the unused record. Without a connection the same steps run with no transaction.
    std::optional<TDbTransaction> transaction;
    if (connection) transaction.emplace(*connection);
    OnBeforeDelete(item);
    // The false goes with the separate RemoveFromBook call below, which waits until the commit has
    // succeeded. The flat and tree delete commands pass true and make no such call.
    TOVLClassifierExtension::DeleteClassifierItem(item, false);
    if (transaction) transaction->Commit();
  }
  RemoveFromBook(item);
  // Ownership of the record passes to the undo controller here, so the local pointer is empty
  // afterwards.
  OVLUndoController()->AddComplexUndoAction(std::move(record));
  page->UpdateUI();
  RefreshCommands();
}

// --- sets

void TOVLSimpleClassifierCollectionUIHelper::BuildCommands(TCustomContextCommandGroup* ARoot, int) {
  // Acts on the page that is active while the set is being built, and does nothing if that is not
  // a grid page.
  InstallGridDeleteKey();
  ARoot->CreateCommand<TOVLSimpleClassifierCreateNewCommand>();
  ARoot->CreateCommand<TOVLSimpleClassifierDeleteCommand>();
  // A virtual step between delete and undo, so that a derived helper can add merging at this place
  // without repeating the whole list.
  BuildMergeCommand(ARoot);
  ARoot->CreateCommand<TOVLSimpleClassifierUndoCommand>();
  ARoot->CreateCommand<TOVLSimpleClassifierReloadCommand>();
  auto* exports = ARoot->CreateCommandGroup<TOVLSimpleExportCommandGroup>();
  exports->CreateCommand<TOVLSimpleClassifierExportToExcelItemCommand>();
  exports->CreateCommand<TOVLSimpleClassifierExportToHtmlItemCommand>();
}

void TOVLSimpleClassifierMergedCollectionUIHelper::BuildMergeCommand(TCustomContextCommandGroup* ARoot) {
  ARoot->CreateCommand<TOVLSimpleClassifierMergeCommand>();
}

void TOVLHSimpleClassifierCollectionUIHelper::BuildCommands(TCustomContextCommandGroup* ARoot, int) {
  ARoot->CreateCommand<TOVLHSimpleClassifierCreateNewCommand>();
  ARoot->CreateCommand<TOVLHSimpleClassifierCreateNewChildCommand>();
  ARoot->CreateCommand<TOVLHSimpleClassifierDeleteItemCommand>();
  ARoot->CreateCommand<TOVLHSimpleClassifierUndoCommand>();
  ARoot->CreateCommand<TOVLHSimpleClassifierExpandAllCommand>();
  ARoot->CreateCommand<TOVLHSimpleClassifierCollapseAllCommand>();
  ARoot->CreateCommand<TOVLHSimpleClassifierReloadCommand>();
  auto* exports = ARoot->CreateCommandGroup<TOVLHSimpleExportCommandGroup>();
  exports->CreateCommand<TOVLHSimpleClassifierExportToExcelItemCommand>();
  exports->CreateCommand<TOVLHSimpleClassifierExportToHtmlItemCommand>();
}

// The base set is built first and the two move commands are added after it, so changes to the
// common tree commands reach sorted trees as well.
void TOVLHSortedClsCollectionUIHelper::BuildCommands(TCustomContextCommandGroup* ARoot, int AContext) {
  TOVLHSimpleClassifierCollectionUIHelper::BuildCommands(ARoot, AContext);
  ARoot->CreateCommand<TOVLHSortedClassifierUpItemCommand>();
  ARoot->CreateCommand<TOVLHSortedClassifierDownItemCommand>();
}
