/*
 * Implements the shared behaviour behind pages, side forms and navigation groups: loading a
 * reference book, showing it in a grid or tree, and translating between view positions and book
 * items. A reload updates the book first and then announces the change to the view's data source,
 * so views follow the data and not the reverse. Tree pages also keep each node's expand state in a
 * shared controller, keyed by serviced class and item hash, and reapply it after a reload or a
 * move. The drag-and-drop page changes the book itself on a drop and refreshes the tree through
 * the same path. Layouts are restored by the create hooks and stored by the destructors, which
 * need the view to be still alive.
 */
#include "Shell/PageFormsU.h"

#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLExpandDataControllerU.h"
#include "Common/OVLMessagesU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "OVLUndoControllerU.h"
#include "Shell/OVLPageFormControllerU.h"

#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLLayoutStorage.h"
#include "platform/widgets/OVLTreeList.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TBaseServicedForm, TObject)
OVL_DEFINE_CLASS(TCustomPageForm, TBaseServicedForm)
OVL_DEFINE_CLASS(TCustomClassifierPageForm, TCustomPageForm)
OVL_DEFINE_CLASS(TCustomGridPageForm, TCustomClassifierPageForm)
OVL_DEFINE_CLASS(TCustomTreeListPageForm, TCustomClassifierPageForm)
OVL_DEFINE_CLASS(TCustomTreeListDragDropPageForm, TCustomTreeListPageForm)
OVL_DEFINE_CLASS(TCustomExtendedFilterForm, TBaseServicedForm)
OVL_DEFINE_CLASS(TCustomEditValuesForm, TBaseServicedForm)
OVL_DEFINE_CLASS(TBasePageFormGroup, TObject)
OVL_DEFINE_CLASS(TOVLEventsPageFormGroup, TBasePageFormGroup)
OVL_DEFINE_CLASS(TOVLReportsPageFormGroup, TBasePageFormGroup)
OVL_DEFINE_CLASS(TOVLClassifiersPageFormGroup, TBasePageFormGroup)
OVL_DEFINE_CLASS(TOVLAdministrationPageFormGroup, TBasePageFormGroup)

QString TOVLEventsPageFormGroup::GetName() { return u"События"_s; }
QString TOVLReportsPageFormGroup::GetName() { return u"Отчёты"_s; }
QString TOVLClassifiersPageFormGroup::GetName() { return u"Справочники"_s; }
QString TOVLAdministrationPageFormGroup::GetName() { return u"Администрирование"_s; }

// ---- selection ---------------------------------------------------------------------------------------

namespace {

// One class serves both interfaces, because the view state extends the selection data. The items
// are plain pointers into the books and are not owned, so a selection must not be used after its
// items are destroyed.
class TSelectionViewState final : public ISelectionViewState {
 public:
  TSelectionViewState(int ANodeTop, TBaseClassifierItem* AnItem, QList<TBaseClassifierItem*> AParents)
      : FItem(AnItem), FParents(std::move(AParents)), FNodeTop(ANodeTop) {}
  TBaseClassifierItem* GetItem() const override { return FItem; }
  const QList<TBaseClassifierItem*>& GetParents() const override { return FParents; }
  int GetNodeTop() const override { return FNodeTop; }

 private:
  TBaseClassifierItem* FItem;
  QList<TBaseClassifierItem*> FParents;
  int FNodeTop;
};

}  // namespace

std::shared_ptr<ISelectionData> CreateSelectionData(TBaseClassifierItem* AnItem,
                                                    const QList<TBaseClassifierItem*>& AParents) {
  // A plain selection is a view state with top offset 0, handed out through the narrower
  // interface. A null item is allowed and means that nothing is selected; callers still get an
  // object.
  return std::make_shared<TSelectionViewState>(0, AnItem, AParents);
}

std::shared_ptr<ISelectionViewState> CreateSelectionViewState(int ANodeTop, TBaseClassifierItem* AnItem,
                                                              const QList<TBaseClassifierItem*>& AParents) {
  return std::make_shared<TSelectionViewState>(ANodeTop, AnItem, AParents);
}

// ---- forms -------------------------------------------------------------------------------------------

TBaseServicedForm::TBaseServicedForm(QWidget* AParent) : QWidget(AParent) {}

TCustomPageForm::TCustomPageForm(QWidget* AParent) : TBaseServicedForm(AParent) {}

// A null class clears the serviced class too. A name set by the page's own constructor wins;
// otherwise the class name without its first letter is used, so TOVLVoltagePageForm becomes
// OVLVoltagePageForm. Layouts are stored and restored under this name, and changing it loses the
// link to those already saved.
void TCustomPageForm::SetPageClass(TPageFormClassRef AValue) {
  FPageClass = AValue;
  SetServicedClass(AValue ? AValue->ServicedClass : nullptr);
  // The form's name is the ident of its layouts.
  if (AValue && objectName().isEmpty()) setObjectName(AValue->Class->Name().mid(1));
}

void TCustomPageForm::Unregister(TClass APageClass) {
  // Without a live controller there is nothing to remove, and the check keeps this call from
  // touching the singleton then. The UnRegister methods below follow the same rule.
  if (TOVLPageFormController::HasInstance()) OVLPageFormController()->UnRegisterPage(APageClass);
}

void TCustomPageForm::DoUpdateData(bool AReloadFromDatabase, const std::function<void()>& AProc) {
  // Without a reload the error flag keeps its value from the last attempt. With one it is cleared
  // first, so it always tells about the latest load. Only exceptions derived from std::exception
  // are turned into the flag; others pass to the caller.
  if (!AReloadFromDatabase) return;
  FDBError = false;
  try {
    AProc();
  } catch (const std::exception&) {
    FDBError = true;
  }
}

TBaseClassifier* TCustomClassifierPageForm::GetClassifier() const {
  return ClassifiersController()->Get(GetServicedClass());
}

void TCustomExtendedFilterForm::UnRegister(TClass AClass) {
  if (TOVLPageFormController::HasInstance()) OVLPageFormController()->UnRegisterExtendedFilterForm(AClass);
}
void TCustomEditValuesForm::UnRegister(TClass AClass) {
  if (TOVLPageFormController::HasInstance()) OVLPageFormController()->UnRegisterEditValuesForm(AClass);
}
void TBasePageFormGroup::UnRegister(TClass AClass) {
  if (TOVLPageFormController::HasInstance()) OVLPageFormController()->UnRegisterGroup(AClass);
}

TCustomEditValuesForm::TCustomEditValuesForm(QWidget* AParent) : TBaseServicedForm(AParent) {}

void TCustomEditValuesForm::RaiseOnFormResult(int ACode) {
  if (FOnFormResult) FOnFormResult(this, ACode);
}

void TCustomEditValuesForm::KeepWidth() {
  // A form its constructor did not size opens as wide as its fields ask, at least this wide, so that the
  // codes and names of the books show whole.
  constexpr int KDesignWidth = 300;
  // WA_Resized is set once a widget has been given an explicit size, so a form sized in its
  // constructor keeps it. Otherwise a size hint of 240 opens at 300 and one of 420 opens at 420.
  // The height stays as it is.
  if (!testAttribute(Qt::WA_Resized)) resize(std::max(KDesignWidth, sizeHint().width()), height());
  FWidthKeeper = new TOVLEditFormWidthKeeper(this, ClassName());
}

// Before KeepWidth has run there is no keeper: the actual width is reported, and SetKeptWidth has
// no effect.
int TCustomEditValuesForm::KeptWidth() const { return FWidthKeeper ? FWidthKeeper->Width() : width(); }

void TCustomEditValuesForm::SetKeptWidth(int AWidth) {
  if (FWidthKeeper) FWidthKeeper->SetWidth(AWidth);
}

// ---- grid page ---------------------------------------------------------------------------------------

TCustomGridPageForm::~TCustomGridPageForm() {
  // The layout is stored only if it was restored before, so a page that never reached
  // RestoreLayout does not overwrite the saved layout with a default one. The grid can still be
  // found here because child widgets are destroyed later, by the base destructor.
  if (FLayoutRestored)
    if (TOVLGridView* grid = GetGridView()) TDisplaySettingStoreService::Store(grid, objectName());
}

// Searches the whole child tree on each call and gives null while the page has no grid, which is
// why callers test the result.
TOVLGridView* TCustomGridPageForm::GetGridView() const { return findChild<TOVLGridView*>(); }

void TCustomGridPageForm::RestoreLayout() {
  if (TOVLGridView* grid = GetGridView()) {
    TDisplaySettingStoreService::Restore(grid, objectName());
    FLayoutRestored = true;
  }
}

void OVLAnnounceDataChange(QAbstractItemModel* ASource) {
  // The three source classes are tried one after another, each having its own DataChanged. A null
  // model or another type matches none of them and is ignored.
  if (auto* flat = qobject_cast<TOVLCustomSimpleClassifierDataSource*>(ASource))
    flat->DataChanged();
  else if (auto* tree = qobject_cast<TOVLCustomSimpleHierarchyClassifierDataSource*>(ASource))
    tree->DataChanged();
  else if (auto* view = qobject_cast<TOVLCustomSimpleHierarchyViewDataSource*>(ASource))
    view->DataChanged();
}

void TCustomGridPageForm::UpdateData(bool AReloadFromDatabase) {
  DoUpdateData(AReloadFromDatabase, [this] {
    if (TBaseClassifier* book = GetClassifier()) book->Update();
  });
  // The view is told even when the reload failed or was not asked for, so it shows whatever the
  // book holds now. Unlike UpdateUI, this runs without an event guard, so signals caused by the
  // refresh reach their listeners.
  if (TOVLGridView* grid = GetGridView()) OVLAnnounceDataChange(grid->DataSource());
}

void TCustomGridPageForm::UpdateUI() {
  if (TOVLGridView* grid = GetGridView()) {
    TOVLEventGuard guard(grid);
    OVLAnnounceDataChange(grid->DataSource());
  }
}

void TCustomGridPageForm::OnOpenFromMainMenu() {
  TCustomClassifierPageForm::OnOpenFromMainMenu();
  // Uses the row index, the position as displayed, and not the record index: the top row after
  // sorting need not be record 0.
  if (TOVLGridView* grid = GetGridView(); grid && grid->RowCount() > 0) grid->SetFocusedRowIndex(0);
}

void TCustomGridPageForm::Select(TBaseClassifierItem* AnItem, TBaseClassifierItem*, bool ARaiseEvent, int) {
  TOVLGridView* grid = GetGridView();
  TBaseClassifier* book = GetClassifier();
  if (!grid || !book) return;
  std::optional<TOVLEventGuard> guard;
  if (!ARaiseEvent) guard.emplace(grid);
  // The focus is cleared first, so an item the book does not hold leaves no row focused instead of
  // the previous one. The match is the first item that IsSame accepts, and its position in the
  // book is directly the record index.
  grid->SetFocusedRecordIndex(-1);
  for (int i = 0; i < book->GetItemCount(); ++i) {
    if (TBaseClassifierItem::IsSame(book->GetItem(i), AnItem)) {
      grid->SetFocusedRecordIndex(i);
      break;
    }
  }
}

std::shared_ptr<ISelectionData> TCustomGridPageForm::GetSelection() {
  TOVLGridView* grid = GetGridView();
  TBaseClassifier* book = GetClassifier();
  // The index is checked against the book's current count, since the grid's focus may refer to a
  // record the book no longer has. An index out of range gives an empty selection, not an error.
  const int record = grid ? grid->FocusedRecordIndex() : -1;
  TBaseClassifierItem* item =
      book && record >= 0 && record < book->GetItemCount() ? book->GetItem(record) : nullptr;
  return CreateSelectionData(item);
}

bool TCustomGridPageForm::TryGetSelectedItems(QList<int>& AList) const {
  TOVLGridView* grid = GetGridView();
  if (!grid) return false;
  AList = grid->SelectedRecordIndexes();
  return !AList.isEmpty();
}

// ---- tree page ---------------------------------------------------------------------------------------

TCustomTreeListPageForm::~TCustomTreeListPageForm() {
  if (FAttached)
    if (TOVLTreeList* tree = GetTreeView()) TDisplaySettingStoreService::Store(tree, objectName());
}

TOVLTreeList* TCustomTreeListPageForm::GetTreeView() const { return findChild<TOVLTreeList*>(); }

TBaseClassifierItem* TCustomTreeListPageForm::GetClassifierItem(const QModelIndex& ANode) const {
  if (!ANode.isValid()) return nullptr;
  // Only a hierarchy classifier source is understood here. A node of another model gives null, so
  // a page with a different source has to override this method.
  if (auto* source = qobject_cast<const TOVLCustomSimpleHierarchyClassifierDataSource*>(ANode.model()))
    return source->GetRecordItem(ANode);
  return nullptr;
}

void TCustomTreeListPageForm::AttachTreeView() {
  TOVLTreeList* tree = GetTreeView();
  // Repeated calls stop here; otherwise the signal below would be connected twice. With no tree
  // yet the flag stays false, so a later call can still attach.
  if (!tree || FAttached) return;
  FAttached = true;
  TDisplaySettingStoreService::Restore(tree, objectName());
  // The key is the item's hash, the same value the expand map uses, so it identifies the item and
  // not its row. The cast through quint32 keeps negative hashes within 32 bits: -1 becomes
  // 4294967295. Nodes without an item fall back to the model's internal id.
  tree->SetNodeKeyFunction([this](const QModelIndex& ANode) -> quint64 {
    TBaseClassifierItem* item = GetClassifierItem(ANode);
    return item ? static_cast<quint64>(static_cast<quint32>(item->GetHashCode())) : ANode.internalId();
  });
  // Writes each expand or collapse into the shared map at once, so ExpandTreeView finds the latest
  // state. Nodes without an item are not remembered.
  connect(tree, &TOVLTreeList::NodeExpandedChanged, this, [this](const QModelIndex& ANode, bool AExpanded) {
    if (TBaseClassifierItem* item = GetClassifierItem(ANode))
      OVLExpandDataController()
          ->GetExpandedData(GetServicedClass())
          ->AddOrSetValue(item->GetHashCode(), AExpanded);
  });
}

void TCustomTreeListPageForm::UpdateData(bool AReloadFromDatabase) {
  // The class test limits the reload to pages that serve a reference book. For other pages the
  // error flag stays untouched, but the tree is still announced and expanded.
  if (AReloadFromDatabase && GetServicedClass() &&
      GetServicedClass()->InheritsFrom(TBaseClassifier::ClassInfo())) {
    FDBError = false;
    try {
      if (TBaseClassifier* book = GetClassifier()) book->Update();
    } catch (const std::exception&) {
      FDBError = true;
    }
  }
  if (TOVLTreeList* tree = GetTreeView()) OVLAnnounceDataChange(tree->DataSource());
  // Comes after the announcement: the expand state has to be applied to the nodes as they are
  // after the refresh.
  ExpandTreeView();
}

void TCustomTreeListPageForm::UpdateUI() {
  if (TOVLTreeList* tree = GetTreeView()) {
    TOVLEventGuard guard(tree);
    OVLAnnounceDataChange(tree->DataSource());
  }
}

void TCustomTreeListPageForm::OnOpenFromMainMenu() {
  TCustomClassifierPageForm::OnOpenFromMainMenu();
  if (TOVLTreeList* tree = GetTreeView(); tree && tree->VisibleCount() > 0)
    tree->SetFocusedNode(tree->VisibleNodeAt(0));
}

namespace {

// Depth first from the top: the first node whose item is AnItem.
QModelIndex FindNode(const QAbstractItemModel* AModel, const QModelIndex& AParent,
                     const std::function<bool(const QModelIndex&)>& AMatch) {
  // A node is tested before its children, and a branch is searched to the bottom before the next
  // sibling. No match gives an invalid index, which Select passes on to clear the focus.
  for (int row = 0; row < AModel->rowCount(AParent); ++row) {
    const QModelIndex node = AModel->index(row, 0, AParent);
    if (AMatch(node)) return node;
    const QModelIndex found = FindNode(AModel, node, AMatch);
    if (found.isValid()) return found;
  }
  return {};
}

}  // namespace

void TCustomTreeListPageForm::Select(TBaseClassifierItem* AnItem, TBaseClassifierItem*, bool ARaiseEvent,
                                     int) {
  TOVLTreeList* tree = GetTreeView();
  if (!tree || !tree->DataSource()) return;
  // The parent argument is not used, so an item shown under several parents is found at its first
  // place from the top.
  const QModelIndex node = FindNode(tree->DataSource(), {}, [&](const QModelIndex& ANode) {
    return TBaseClassifierItem::IsSame(GetClassifierItem(ANode), AnItem);
  });
  SelectTreeListNode(tree, node, ARaiseEvent, true);
}

void SelectTreeListNode(TOVLTreeList* ATree, const QModelIndex& ANode, bool ARaiseEvent, bool AFocusTree) {
  std::optional<TOVLEventGuard> guard;
  // The guard lives to the end of the function and so covers the focus change below it. Keyboard
  // focus moves to the tree only for a valid node.
  if (!ARaiseEvent) guard.emplace(ATree);
  ATree->SetFocusedNode(ANode);
  if (ANode.isValid() && AFocusTree) ATree->setFocus();
}

std::shared_ptr<ISelectionData> TCustomTreeListPageForm::GetSelection() {
  TOVLTreeList* tree = GetTreeView();
  if (!tree) return CreateSelectionData(nullptr);
  QModelIndex node = tree->FocusedNode();
  // With no focused node the first selected one is taken and made the focused node, so this getter
  // can move the focus, and it does so without an event guard.
  if (!node.isValid() && !tree->SelectedNodes().isEmpty()) {
    node = tree->SelectedNodes().first();
    tree->SetFocusedNode(node);
  }
  TBaseClassifierItem* item = GetClassifierItem(node);
  if (!item) return CreateSelectionData(nullptr);
  QList<TBaseClassifierItem*> parents;
  // Walks from the direct parent up to the root, which gives the nearest-first order. Ancestors
  // without an item are skipped, so the list may be shorter than the node's depth.
  for (QModelIndex p = node.parent(); p.isValid(); p = p.parent())
    if (TBaseClassifierItem* parent = GetClassifierItem(p)) parents.append(parent);
  return CreateSelectionData(item, parents);
}

bool TCustomTreeListPageForm::HasSelectedNode() const {
  TOVLTreeList* tree = GetTreeView();
  return tree && tree->FocusedNode().isValid();
}

void TCustomTreeListPageForm::ExpandTreeView() {
  TOVLTreeList* tree = GetTreeView();
  if (!tree || !tree->DataSource() || !GetServicedClass() ||
      !GetServicedClass()->InheritsFrom(TBaseClassifier::ClassInfo()))
    return;
  // The map is shared with the handler connected in AttachTreeView. An item seen for the first
  // time is entered as expanded, and one the user collapsed stays collapsed. For a node without an
  // item, no value is returned and so no state is asked for.
  TExpandMap state = OVLExpandDataController()->GetExpandedData(GetServicedClass());
  tree->ApplyExpandState([&](const QModelIndex& ANode) -> std::optional<bool> {
    TBaseClassifierItem* item = GetClassifierItem(ANode);
    if (!item) return std::nullopt;
    bool expanded = true;
    if (!state->TryGetValue(item->GetHashCode(), expanded)) {
      expanded = true;
      state->Add(item->GetHashCode(), true);
    }
    return expanded;
  });
}

// ---- drag-and-drop tree page -------------------------------------------------------------------------

bool TCustomTreeListDragDropPageForm::IsCanDragDrop(TBaseClassifierItem*, TBaseClassifierItem*) {
  return true;
}

bool TCustomTreeListDragDropPageForm::IsDragDropAccepted(const QModelIndex& ADragged,
                                                         const QModelIndex& ATarget) {
  if (!ADragged.isValid()) return false;
  // An invalid target means the root. Given A > B > C, C may go onto A or to the root but not onto
  // B, its present parent. A cannot go onto C, because the walk up from C meets A. A top-level
  // item dropped on empty space is refused too, as both its parent and the target are invalid.
  if (ATarget == ADragged || ATarget == ADragged.parent()) return false;
  for (QModelIndex p = ATarget.parent(); p.isValid(); p = p.parent())
    if (p == ADragged) return false;
  return IsCanDragDrop(GetClassifierItem(ADragged), GetClassifierItem(ATarget));
}

namespace {

// Sorts the children of the given parent, or the top level of the book when there is none. Parents
// and books that are not of the sorted kinds keep their order.
void ResortAt(TBaseHierarchyClassifierItem* AParent, TBaseClassifier* ABook) {
  if (AParent) {
    if (auto* sorted = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(AParent))
      sorted->UpdateSortedItems();
  } else if (auto* sorted = ObjectCast<TBaseSortedNameHierarchyClassifier>(ABook)) {
    sorted->UpdateSortedItems();
  }
}

QString ShortNameOf(TBaseHierarchyClassifierItem* AnItem) {
  return GetShortNameSafe(ObjectCast<TBaseNameHierarchyClassifierItem>(AnItem));
}

}  // namespace

bool TCustomTreeListDragDropPageForm::MoveItem(TBaseHierarchyClassifierItem* AnItem,
                                               TBaseHierarchyClassifierItem* ATarget) {
  if (!AnItem) return false;
  TBaseClassifier* book = AnItem->GetClassifier();
  TBaseHierarchyClassifierItem* oldParent = AnItem->GetParent();
  if (ATarget) {
    if (OVLYesNoMessage(u"Переместить \"%s\" под \"%s\" ?"_s, {ShortNameOf(AnItem), ShortNameOf(ATarget)}) !=
        OVLIdYes)
      return false;
  } else {
    if (OVLYesNoMessage(u"Переместить \"%s\" в корень дерева ?"_s, {ShortNameOf(AnItem)}) != OVLIdYes)
      return false;
    // A root item stays where it is.
    if (!oldParent) return false;
  }
  // Recorded after the user agreed and before anything changes, while the item still has its old
  // parent.
  OVLUndoController()->AddChangeParentUndoAction(AnItem);
  std::unique_ptr<TBaseHierarchyClassifierItem> owned;
  if (oldParent) {
    owned = oldParent->ExtractChild(AnItem);
  } else {
    // Between the extraction and the insertion, owned is the item's only owner, and AnItem stays
    // valid as a plain pointer to it. The cast down is correct because the extracted object is
    // AnItem itself, already known as a hierarchy item.
    owned.reset(static_cast<TBaseHierarchyClassifierItem*>(book->ExtractItem(AnItem).release()));
  }
  // The group it left is sorted now; the group it joins is sorted only after the insertion and the
  // new parent are in place, so that the item takes part in that sort.
  ResortAt(oldParent, book);
  if (ATarget)
    ATarget->InsertChild(std::move(owned));
  else
    book->Insert(std::unique_ptr<TBaseClassifierItem>(owned.release()));
  AnItem->SetParent(ATarget);
  AnItem->SetModified(true);
  ResortAt(ATarget, book);
  // Marks the new parent as expanded before ExpandTreeView runs below, so the moved item is
  // visible even if that branch had been collapsed.
  if (ATarget)
    OVLExpandDataController()
        ->GetExpandedData(GetServicedClass())
        ->AddOrSetValue(ATarget->GetHashCode(), true);
  if (TOVLTreeList* tree = GetTreeView()) OVLAnnounceDataChange(tree->DataSource());
  ExpandTreeView();
  // After a move to the root the item is selected again, with the focus signal held back.
  if (!ATarget) Select(AnItem, nullptr, false, 0);
  OVLPageFormController()->RefreshCommands();
  return true;
}

void TCustomTreeListDragDropPageForm::AttachTreeView() {
  TCustomTreeListPageForm::AttachTreeView();
  if (TOVLTreeList* tree = GetTreeView()) {
    tree->setDragEnabled(true);
    tree->setAcceptDrops(true);
    tree->setDropIndicatorShown(true);
    tree->setDragDropMode(QAbstractItemView::DragDrop);
    // Qt delivers the drag and drop events of a scrolling view to its viewport, so the filter goes
    // there and not on the tree itself.
    tree->viewport()->installEventFilter(this);
  }
}

bool TCustomTreeListDragDropPageForm::eventFilter(QObject* AWatched, QEvent* AnEvent) {
  TOVLTreeList* tree = GetTreeView();
  if (!tree || AWatched != tree->viewport()) return TCustomTreeListPageForm::eventFilter(AWatched, AnEvent);
  switch (AnEvent->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Drag-enter and drag-move events both derive from QDropEvent in Qt 6, so one cast serves
      // both. The dragged node is taken once, on entry, from the focused node; the persistent
      // index follows later model changes.
      auto* event = static_cast<QDropEvent*>(AnEvent);
      if (AnEvent->type() == QEvent::DragEnter) FDraggedNode = tree->FocusedNode();
      // The position gives an index of the view, which ToSource maps to the data source. Column 0
      // is used because the comparisons in IsDragDropAccepted also compare columns. Empty space
      // gives an invalid index, meaning the root.
      const QModelIndex target = tree->ToSource(tree->indexAt(event->position().toPoint()));
      if (IsDragDropAccepted(FDraggedNode, target.siblingAtColumn(0)))
        event->acceptProposedAction();
      else
        event->ignore();
      return true;
    }
    case QEvent::Drop: {
      // The tree's own move never runs: the item moves in the book, the view follows the data.
      auto* event = static_cast<QDropEvent*>(AnEvent);
      const QModelIndex target =
          tree->ToSource(tree->indexAt(event->position().toPoint())).siblingAtColumn(0);
      // With a move action, Qt's item view would remove the dragged rows from the model when the
      // drag ends; the ignore action prevents that, as MoveItem does the whole change.
      event->setDropAction(Qt::IgnoreAction);
      event->accept();
      auto* item = ObjectCast<TBaseHierarchyClassifierItem>(GetClassifierItem(FDraggedNode));
      auto* parent = ObjectCast<TBaseHierarchyClassifierItem>(GetClassifierItem(target));
      // Both nodes have been resolved to items by now, so the index can be dropped before MoveItem
      // asks its question and refreshes the source.
      FDraggedNode = QPersistentModelIndex();
      if (item) MoveItem(item, parent);
      return true;
    }
    default:
      return TCustomTreeListPageForm::eventFilter(AWatched, AnEvent);
  }
}
