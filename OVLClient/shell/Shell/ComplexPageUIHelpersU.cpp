/*
 * Keeps focus, scroll position, filter and footer of a classifier page's tree or grid in step with
 * its data. Filtering a tree stores the focused item's hash, announces a data change if asked,
 * walks the nodes to find the hidden ones and the footer count, applies the expand state and looks
 * the item up again. A selection state carries an item, its ancestors and the row's distance from
 * the top. The grid helper works with record numbers of the page's book instead of nodes. Moves
 * meant to stay quiet run under a TOVLEventGuard.
 */
#include "Shell/ComplexPageUIHelpersU.h"

#include "Classifiers/BaseFilterDataU.h"
#include "Classifiers/ClassifierItemCounterU.h"
#include "Classifiers/OVLExpandDataControllerU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "Shell/OVLFunctionsU.h"

#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLTreeList.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <optional>
#include <stdexcept>

namespace {

// Holds the function that picks the node to focus before a deletion. It is empty until
// OVLSetNextFocusedNodeForDelete is called, so users test it first.
TNextFocusedNodeForDelete& NextFocusedNodeForDelete() {
  static TNextFocusedNodeForDelete function;
  return function;
}

// The first shown node in display order whose item AnItemMatches accepts and AnAccepts takes;
// AThroughCollapsed also looks under closed nodes. A view's own nodes are walked for the items (no index
// is made for the others), other data sources' shown nodes in the source's order; only the places of the
// matches are compared, so nothing else is sorted.
QModelIndex FirstShown(const TOVLTreeList* ATree, bool AThroughCollapsed,
                       const std::function<bool(const TBaseClassifierItem*)>& AnItemMatches,
                       const std::function<bool(const QModelIndex& ANode)>& AnAccepts) {
  TOVLTreeRowModel* rows = ATree->Proxy();
  QModelIndex first;
  // Keeps the earliest accepted node seen so far. The acceptance test runs first, so positions are
  // compared only for real candidates.
  const auto consider = [&](const QModelIndex& ANode) {
    if (AnAccepts(ANode) && (!first.isValid() || rows->IsBefore(ANode, first))) first = ANode;
  };
  const auto* source = qobject_cast<const TOVLCustomSimpleHierarchyViewDataSource*>(ATree->DataSource());
  if (!source) {
    rows->ForEachShown(
        [&](const QModelIndex& ANode) {
          const TBaseClassifierItem* item = TTreeListUIHelper::GetClassifierItemFromNode(ANode);
          if (item && AnItemMatches(item)) consider(ANode);
          return true;
        },
        AThroughCollapsed);
    return first;
  }
  // A stack of nodes still to visit. It yields them in an order unlike the one on screen, which
  // does no harm because consider compares display positions.
  std::vector<const THierarchyViewItem*> pending;
  for (int row = 0, count = source->GetChildCount(nullptr); row < count; ++row)
    pending.push_back(source->GetChildRecordHandle(nullptr, row));
  while (!pending.empty()) {
    const THierarchyViewItem* node = pending.back();
    pending.pop_back();
    if (!node) continue;
    if (const TBaseClassifierItem* item = node->GetClassifierItem(); item && AnItemMatches(item)) {
      const QModelIndex index = source->IndexOfNode(node);
      // IsShown is enough when closed parents may be looked under; otherwise the node must have a
      // row at present, and a row number below 0 means that it has none.
      if (AThroughCollapsed ? rows->IsShown(index) : rows->RowOf(index) >= 0) consider(index);
    }
    for (int row = 0, count = node->GetCount(); row < count; ++row) pending.push_back(node->GetItem(row));
  }
  return first;
}

// Zero stands for "no item"; RestoreSelection relies on this and does not search for it.
int HashOf(const TBaseClassifierItem* AnItem) { return AnItem ? AnItem->GetHashCode() : 0; }

}  // namespace

void TBaseComplexPageFormUIHelper::BeginViewUpdate(QAbstractItemView* AView) {
  // Calls nest: only the outermost one switches painting off. After two begins the first end
  // leaves the count at 1 and the second brings it to 0 and repaints.
  if (FUpdateCount++ == 0) AView->setUpdatesEnabled(false);
}

void TBaseComplexPageFormUIHelper::EndViewUpdate(QAbstractItemView* AView) {
  // An end without a begin is ignored, so the count cannot fall below zero.
  if (FUpdateCount == 0 || --FUpdateCount > 0) return;
  AView->setUpdatesEnabled(true);
  RefreshView();
}

void OVLSetNextFocusedNodeForDelete(TNextFocusedNodeForDelete AFunction) {
  NextFocusedNodeForDelete() = std::move(AFunction);
}

// ---- TTreeListUIHelper -------------------------------------------------------------------------------

TTreeListUIHelper::TTreeListUIHelper(TOVLTreeList* ATreeList, int ATreeListIndex,
                                     TCustomClassifierPageForm* APageForm)
    : FTreeList(ATreeList), FPageForm(APageForm), FTreeListIndex(ATreeListIndex) {
  if (!FTreeList) throw std::logic_error("TTreeListUIHelper.Create: ATreeList = nil");
}

TTreeListUIHelper::~TTreeListUIHelper() = default;

TBaseClassifierItem* TTreeListUIHelper::GetClassifierItemFromNode(const QModelIndex& ANode) {
  if (!ANode.isValid()) return nullptr;
  // A view's node holds its item: the passes over every node box no value for it.
  if (const auto* view = qobject_cast<const TOVLCustomSimpleHierarchyViewDataSource*>(ANode.model()))
    if (const THierarchyViewItem* node = view->GetRecordNode(ANode)) return node->GetClassifierItem();
  return OVLNodeItem(ANode);
}

// The focus may be in any column, while the node functions here work with column 0. An invalid
// index stays invalid.
QModelIndex TTreeListUIHelper::GetSelectedNode() const { return FTreeList->FocusedNode().siblingAtColumn(0); }

void TTreeListUIHelper::BeginUpdate() { BeginViewUpdate(FTreeList); }
void TTreeListUIHelper::EndUpdate() { EndViewUpdate(FTreeList); }
void TTreeListUIHelper::RefreshView() { FTreeList->viewport()->update(); }

void TTreeListUIHelper::UpdateUI() { UpdateUIWithFilter(nullptr); }

void TTreeListUIHelper::SelectedNodeMakeVisible() {
  const QModelIndex index = FTreeList->currentIndex();
  if (index.isValid()) FTreeList->scrollTo(index);
}

void TTreeListUIHelper::FocusAndSelect(const QModelIndex& ANode, bool ARaiseEvent, bool ATakeFocus) {
  // Optional, so that the guard can be made on a condition and still last until the function
  // returns.
  std::optional<TOVLEventGuard> guard;
  if (!ARaiseEvent) guard.emplace(FTreeList);
  // The focus moves before the validity test below, so an invalid node clears the focus but leaves
  // the selected rows as they are.
  FTreeList->SetFocusedNode(ANode);
  // The selection model works with the indexes of the view's own row model, so the source index
  // has to be mapped first.
  const QModelIndex index = FTreeList->FromSource(ANode);
  if (!index.isValid()) return;
  FTreeList->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  if (ATakeFocus) FTreeList->setFocus();
}

bool TTreeListUIHelper::FilterParent(TBaseClassifierItem*, TBaseClassifierItem*) { return true; }

// A null item clears the focus, but an item that is not found leaves it where it was. The search
// covers rows under open parents only and compares with IsEqual, so another object for the same
// item matches.
void TTreeListUIHelper::Select(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem,
                               int AFindOptions, bool ARaiseEvent) {
  if (!AnItem) {
    FocusAndSelect({}, ARaiseEvent, false);
    return;
  }
  const auto equal = [AnItem](const TBaseClassifierItem* AnOther) { return AnOther->IsEqual(AnItem); };
  const QModelIndex found = FirstShown(FTreeList, false, equal, [&](const QModelIndex& ANode) {
    TBaseClassifierItem* item = GetClassifierItemFromNode(ANode);
    if (!item || !item->IsEqual(AnItem) || !AcceptsSelectNode(ANode, item)) return false;
    if (AParentItem) {
      const QModelIndex parent = ANode.parent();
      // A root node cannot satisfy a request that names a parent item.
      if (!parent.isValid()) return false;
      TBaseClassifierItem* parentItem = GetClassifierItemFromNode(parent);
      const bool sameParent = parentItem == AParentItem;
      // The option reverses the parent test. For an item that stands under A and B, with A given,
      // the node under A is taken without the option and the node under B with it. Parents are
      // compared as pointers.
      if ((AFindOptions & cifoSelectFirstAnotherParentItem) ? sameParent : !sameParent) return false;
      if (!FilterParent(item, parentItem)) return false;
    }
    return true;
  });
  if (found.isValid()) FocusAndSelect(found, ARaiseEvent, true);
}

bool TTreeListUIHelper::AcceptsSelectNode(const QModelIndex&, TBaseClassifierItem*) const { return true; }

void TTreeListUIHelper::SelectParent() {
  const QModelIndex node = GetSelectedNode();
  if (!node.isValid()) return;
  TOVLEventGuard guard(FTreeList);
  // The parent of a root node is an invalid index, so at the top level this clears the focus.
  FTreeList->SetFocusedNode(node.parent());
}

std::shared_ptr<ISelectionData> TTreeListUIHelper::GetSelection() {
  const QModelIndex node = GetSelectedNode();
  // A focused node that is filtered out or otherwise not visible counts as no selection.
  if (!node.isValid() || !FTreeList->IsNodeVisible(node)) return CreateSelectionData(nullptr);
  TBaseClassifierItem* item = GetClassifierItemFromNode(node);
  if (!item) throw std::logic_error("TTreeListUIHelper.GetSelection: a focused node without item");
  QList<TBaseClassifierItem*> parents;
  // Ancestors are gathered from the nearest one up to the root; RestoreSelectionState takes the
  // first entry as the direct parent.
  for (QModelIndex parent = node.parent(); parent.isValid(); parent = parent.parent())
    if (TBaseClassifierItem* parentItem = GetClassifierItemFromNode(parent)) parents.append(parentItem);
  return CreateSelectionData(item, parents);
}

std::shared_ptr<ISelectionViewState> TTreeListUIHelper::GetSelectionState() {
  const QModelIndex node = GetSelectedNode();
  if (!node.isValid()) return CreateSelectionViewState(0, nullptr);
  const std::shared_ptr<ISelectionData> selection = GetSelection();
  // The distance in rows from the top of the view: a node in row 12 with row 10 on top gives 2.
  const int offset = FTreeList->VisibleIndexOf(node) - FTreeList->TopVisibleIndex();
  return CreateSelectionViewState(offset, selection->GetItem(), selection->GetParents());
}

void TTreeListUIHelper::RestoreSelectionState(const std::shared_ptr<ISelectionViewState>& AState,
                                              bool ACheckParent) {
  QModelIndex found;
  if (AState && AState->GetItem()) {
    // Matching by hash finds the item even when the new view holds a different object for it, and
    // the search also looks under closed nodes.
    const int hash = AState->GetItem()->GetHashCode();
    found = FirstShown(
        FTreeList, true, [hash](const TBaseClassifierItem* AnItem) { return AnItem->GetHashCode() == hash; },
        [](const QModelIndex&) { return true; });
    if (ACheckParent && found.isValid()) {
      TBaseClassifierItem* parent = GetClassifierItemFromNode(found.parent());
      const QList<TBaseClassifierItem*>& ancestors = AState->GetParents();
      // No stored ancestors means that the item stood at the root, so the found node must have no
      // parent item either. Otherwise the direct parent must be the same object as before, or the
      // match is dropped.
      const bool stands = ancestors.isEmpty() ? parent == nullptr : parent == ancestors.first();
      if (!stands) found = QModelIndex();
    }
  }
  // Selected as well: the page's item may be found here only by its own state (under another parent
  // than on the view left), and a row the view selected meanwhile must not stay selected beside it.
  FocusAndSelect(found, false, false);
  // AState needs no null test inside this branch, since a node can be found only when there was a
  // state with an item.
  if (found.isValid()) {
    // The node opens its parents so that it can be shown where it was.
    for (QModelIndex parent = found.parent(); parent.isValid(); parent = parent.parent())
      FTreeList->SetNodeExpanded(parent, true);
    // The visible index is asked after the parents are open, as opening them moves rows. With the
    // node in row 12 and a stored distance of 2, row 10 goes on top; in row 1 the result would be
    // -1, so it is held at 0.
    FTreeList->SetTopVisibleIndex(std::max(0, FTreeList->VisibleIndexOf(found) - AState->GetNodeTop()));
  } else {
    FTreeList->SetTopVisibleIndex(0);
  }
}

void TTreeListUIHelper::StoreSelection() {
  // A hash is kept rather than a pointer or index, so nothing stored here can dangle when the data
  // is announced as changed.
  FSelectedItemHashCode = HashOf(GetClassifierItemFromNode(GetSelectedNode()));
}

void TTreeListUIHelper::RestoreSelection() {
  QModelIndex found;
  const int hash = FSelectedItemHashCode;
  // If nothing was stored or the item is no longer shown, the focus is not touched.
  if (hash != 0)
    found = FirstShown(
        FTreeList, true, [hash](const TBaseClassifierItem* AnItem) { return AnItem->GetHashCode() == hash; },
        [](const QModelIndex&) { return true; });
  if (found.isValid()) FocusAndSelect(found, false, false);
}

void TTreeListUIHelper::UpdateUIWithFilter(const TTreeNodeFilterFunction& AFilterFunction) {
  // The hash must be taken before the change is announced, while the focused node can still be
  // read.
  StoreSelection();
  {
    TOVLEventGuard guard(FTreeList);
    OVLAnnounceDataChange(FTreeList->DataSource());
    ExpandTreeView(FTreeListIndex, AFilterFunction);
  }
  RestoreSelection();
}

void TTreeListUIHelper::DoFilter(TBaseFilterData* AFilterData, bool AUpdateDataAndFilter) {
  if (!AFilterData) return;
  // Gives the filter data its chance to prepare before the first node is tested.
  AFilterData->BeforeFilterItems();
  auto* viewSource = qobject_cast<TOVLCustomSimpleHierarchyViewDataSource*>(FTreeList->DataSource());
  // The test for plain indexes. Nodes of a hierarchy view go to DoFilterNodeItem, others are
  // judged by their classifier item, and a node without an item does not pass.
  const TTreeNodeFilterFunction test = [AFilterData, viewSource](const QModelIndex& ANode) {
    if (viewSource)
      if (THierarchyViewItem* viewItem = viewSource->GetRecordNode(ANode))
        return AFilterData->DoFilterNodeItem(viewItem);
    TBaseClassifierItem* item = GetClassifierItemFromNode(ANode);
    return item && AFilterData->DoFilterItem(item);
  };
  // The same test for the view's own nodes, which spares ExpandTreeView from making an index for
  // each one.
  const auto nodeTest = [AFilterData](THierarchyViewItem* ANode) {
    return AFilterData->DoFilterNodeItem(ANode);
  };
  BeginUpdate();
  const QAbstractItemModel* source = FTreeList->DataSource();
  // With no rows yet there is nothing to walk, so the data change is announced whatever
  // AUpdateDataAndFilter says, and the filter runs over the rows that this brings.
  if (!source || source->rowCount() == 0) {
    UpdateUIWithFilter(test);
    EndUpdate();
    return;
  }
  StoreSelection();
  {
    // Focus, expand and sort stay quiet for the whole pass: the view lays out and sorts once.
    TOVLEventGuard guard(FTreeList);
    // The former setting is put back afterwards, so a tree that was not sorted does not become
    // sorted by filtering.
    const bool sorting = FTreeList->isSortingEnabled();
    FTreeList->setSortingEnabled(false);
    if (AUpdateDataAndFilter) OVLAnnounceDataChange(FTreeList->DataSource());
    ExpandTreeView(FTreeListIndex, test, nodeTest);
    // Must come after ExpandTreeView, because the search looks only at nodes that the new filter
    // shows.
    RestoreSelection();
    FTreeList->setSortingEnabled(sorting);
  }
  EndUpdate();
}

void TTreeListUIHelper::ExpandTreeView(int AComplexIndex, const TTreeNodeFilterFunction& AFilterFunction) {
  ExpandTreeView(AComplexIndex, AFilterFunction, {});
}

namespace {

// The visibility pass of ExpandTreeView over the nodes of one kind: indexes of any tree model, or a
// hierarchy view's own nodes (read directly; an index is made only where a key or a hidden node asks).
// Post-order for the visibility (a node with a shown child is shown), with the ancestors' state passed
// down so that only nodes the user can reach are counted.
template <class TNode, class TAccess>
bool VisitForVisibility(const TNode& ANode, bool AnAncestorsShown, TAccess& AnAccess) {
  // The key walks up the node's ancestors: made only when a hidden set asks for it.
  std::optional<quint64> key;
  const auto keyOf = [&] {
    if (!key) key = AnAccess.KeyOf(ANode);
    return *key;
  };
  // Asked only without a filter of its own (or on a failure): the key costs a walk up.
  const auto shownBefore = [&] {
    return AnAccess.HiddenBefore.isEmpty() || !AnAccess.HiddenBefore.contains(keyOf());
  };
  try {
    const bool filtering = AnAccess.HasFilter();
    // Under a new filter the old hidden state has no say, so the node passes as shown down to its
    // children.
    const bool ownShownBefore = filtering ? true : shownBefore();
    bool childShown = false;
    // The recursive call stands to the left of ||, so it runs for each child even after one was
    // found shown. The other way round, later siblings would be neither hidden nor counted.
    for (int row = 0, rows = AnAccess.ChildCount(ANode); row < rows; ++row)
      childShown =
          VisitForVisibility(AnAccess.Child(ANode, row), AnAncestorsShown && ownShownBefore, AnAccess) ||
          childShown;
    // With a filter, a node that fails the test stays visible if one of its children passes, so
    // the path to a match is kept; the test is skipped in that case. Without a filter the former
    // state decides.
    const bool shown = filtering ? childShown || AnAccess.Test(ANode) : ownShownBefore;
    if (!shown && filtering) {
      // The node is recorded twice: the key goes into the set that HiddenKeys later gives back,
      // the index spares the tree a search.
      AnAccess.Hidden.insert(keyOf());
      AnAccess.HiddenNodes.insert(AnAccess.IndexOf(ANode));
    }
    // Under a filter a shown node makes all its ancestors shown, so it can be counted at once.
    // Without one, a node under a hidden ancestor must be left out of the footer's count.
    if (shown && (filtering || AnAncestorsShown))
      if (TBaseClassifierItem* item = AnAccess.ItemOf(ANode)) AnAccess.Counter.Add(item);
    return shown;
  } catch (const std::exception&) {
    // One node's failure stays with that node.
    return shownBefore();
  }
}

// What the pass gathers, whatever its nodes.
struct TVisibilityPass {
  // The members are references to locals of ExpandTreeView, so a pass must not outlive that call.
  // Copies of this struct write to the same sets and counter.
  const QSet<quint64>& HiddenBefore;
  QSet<quint64>& Hidden;
  // The nodes the pass hides, so that the tree need not make every node's key to find them again.
  QSet<QModelIndex>& HiddenNodes;
  TGuidClassifierItemCounter& Counter;
  const TOVLTreeList* Tree;
};

// Gives VisitForVisibility its operations for any item model. The names and meanings must stay the
// same as in TViewNodePass, since the template uses both.
struct TIndexPass : TVisibilityPass {
  const QAbstractItemModel* Source;
  const TTreeNodeFilterFunction& Filter;
  bool HasFilter() const { return bool(Filter); }
  int ChildCount(const QModelIndex& ANode) const { return Source->rowCount(ANode); }
  QModelIndex Child(const QModelIndex& ANode, int ARow) const { return Source->index(ARow, 0, ANode); }
  bool Test(const QModelIndex& ANode) const { return Filter(ANode); }
  quint64 KeyOf(const QModelIndex& ANode) const { return Tree->KeyOf(ANode); }
  QModelIndex IndexOf(const QModelIndex& ANode) const { return ANode; }
  TBaseClassifierItem* ItemOf(const QModelIndex& ANode) const {
    return TTreeListUIHelper::GetClassifierItemFromNode(ANode);
  }
};

// The same operations on the hierarchy view's nodes. An index is made only in KeyOf and IndexOf,
// that is, for a key or a hidden node.
struct TViewNodePass : TVisibilityPass {
  const TOVLCustomSimpleHierarchyViewDataSource* Source;
  const std::function<bool(THierarchyViewItem*)>& Filter;
  bool HasFilter() const { return bool(Filter); }
  int ChildCount(THierarchyViewItem* ANode) const { return ANode->GetCount(); }
  THierarchyViewItem* Child(THierarchyViewItem* ANode, int ARow) const { return ANode->GetItem(ARow); }
  bool Test(THierarchyViewItem* ANode) const { return Filter(ANode); }
  quint64 KeyOf(THierarchyViewItem* ANode) const { return Tree->KeyOf(IndexOf(ANode)); }
  QModelIndex IndexOf(THierarchyViewItem* ANode) const { return Source->IndexOfNode(ANode); }
  TBaseClassifierItem* ItemOf(THierarchyViewItem* ANode) const { return ANode->GetClassifierItem(); }
};

}  // namespace

// Works out which nodes are shown, counts those of the leaf class, then opens or closes nodes by
// the page's stored state. Without a filter function the hidden nodes stay as they are and only
// the count and the expand state are renewed. AViewNodeFilter has an effect only together with
// AFilterFunction.
void TTreeListUIHelper::ExpandTreeView(
    int AComplexIndex, const TTreeNodeFilterFunction& AFilterFunction,
    const std::function<bool(THierarchyViewItem* ANode)>& AViewNodeFilter) {
  const QAbstractItemModel* source = FTreeList->DataSource();
  if (!source) return;
  TExpandMap state;
  // The map stays empty without a page form or when the page's class is not a classifier; all
  // nodes that have an item are then opened.
  if (FPageForm && FPageForm->GetServicedClass() &&
      FPageForm->GetServicedClass()->InheritsFrom(TBaseClassifier::ClassInfo()))
    state = OVLExpandDataController()->GetExpandedData(FPageForm->GetServicedClass(), AComplexIndex);
  TGuidClassifierItemCounter counter(FLeafItemClass);
  // The footer counts the page's own items: the pass meets most of the book.
  if (FLeafItemClass && FPageForm)
    if (const TBaseClassifier* book = FPageForm->GetClassifier()) counter.Reserve(book->GetItemCount());
  OVLSetScreenCursorBusy(true);
  BeginUpdate();
  TOVLEventGuard guard(FTreeList);
  TOVLTreeRowModel* proxy = FTreeList->Proxy();
  // Kept apart from the set being filled, because the walk asks for the former state while it
  // gathers the new one.
  const QSet<quint64> hiddenBefore = proxy->HiddenKeys();
  QSet<quint64> hidden = AFilterFunction ? QSet<quint64>() : hiddenBefore;
  QSet<QModelIndex> hiddenNodes;
  const TVisibilityPass gathered{hiddenBefore, hidden, hiddenNodes, counter, FTreeList};
  const auto* view = qobject_cast<const TOVLCustomSimpleHierarchyViewDataSource*>(source);
  if (view) {
    // The view's nodes are tested as they are; a test of indexes is given the node's index.
    const std::function<bool(THierarchyViewItem*)> byIndex = [&](THierarchyViewItem* ANode) {
      return AFilterFunction(view->IndexOfNode(ANode));
    };
    std::function<bool(THierarchyViewItem*)> test;
    // Left empty without a filter function, which is how HasFilter knows that the former state is
    // to be kept.
    if (AFilterFunction) test = AViewNodeFilter ? AViewNodeFilter : byIndex;
    TViewNodePass pass{gathered, view, test};
    // Root nodes have no ancestors that could hide them, so the walk starts with true.
    for (int row = 0, rows = view->GetChildCount(nullptr); row < rows; ++row)
      VisitForVisibility(view->GetChildRecordHandle(nullptr, row), true, pass);
  } else {
    TIndexPass pass{gathered, source, AFilterFunction};
    for (int row = 0, rows = source->rowCount(); row < rows; ++row)
      VisitForVisibility(source->index(row, 0), true, pass);
  }
  // Done after the whole walk and before the expand state is applied, so the tree changes its
  // visible rows in one step.
  if (AFilterFunction) proxy->SetHiddenKeys(std::move(hidden), std::move(hiddenNodes));
  // A node without an item is closed. One with an item follows the map by its hash, and an item
  // the map does not know yet is opened and entered as open.
  FTreeList->ApplyExpandState([&](const QModelIndex& ANode) -> std::optional<bool> {
    const THierarchyViewItem* node = view && ANode.model() == view ? view->GetRecordNode(ANode) : nullptr;
    TBaseClassifierItem* item = node ? node->GetClassifierItem() : GetClassifierItemFromNode(ANode);
    if (!item) return false;
    if (!state) return true;
    bool expanded = true;
    if (!state->TryGetValue(item->GetHashCode(), expanded)) {
      expanded = true;
      state->Add(item->GetHashCode(), true);
    }
    return expanded;
  });
  // Stored before PlaceFooter, which writes this number into the footer text.
  FLeafItemCount = counter.GetCount();
  EndUpdate();
  if (FFooter) PlaceFooter();
}

void TTreeListUIHelper::SelectFirstRow() {
  // Row 0 of the proxy is the first row as sorted and filtered, not the first of the source, so it
  // has to be mapped back. No guard is set, so the view's events are raised.
  const QModelIndex first = FTreeList->Proxy()->index(0, 0);
  if (first.isValid()) FTreeList->SetFocusedNode(FTreeList->ToSource(first));
}

void TTreeListUIHelper::SelectItemBeforeDelete() {
  // Without a registered function the focus stays on the node about to go.
  if (!NextFocusedNodeForDelete()) return;
  const QModelIndex next = NextFocusedNodeForDelete()(FTreeList);
  TOVLEventGuard guard(FTreeList);
  FTreeList->SetFocusedNode(next);
}

void TTreeListUIHelper::AddSummaryFooter(TGetSummaryText AGetSummaryText, TClass AClass) {
  // The class is used by the next ExpandTreeView pass. Until then the footer shows the count of
  // the last pass.
  FLeafItemClass = AClass;
  FGetSummaryText = std::move(AGetSummaryText);
  FFooter = true;
  FTreeList->SetFooterVisible(true);
  PlaceFooter();
}

void TTreeListUIHelper::PlaceFooter() {
  // The footer stands under the first visible column wherever the columns move.
  QString text = QString::number(FLeafItemCount);
  // The function receives the plain number as text and may replace it; without a function the
  // number itself is shown.
  if (FGetSummaryText) FGetSummaryText(QVariant(FLeafItemCount), text);
  FTreeList->SetFooterText(text);
}

int TTreeListUIHelper::CountVisibleNode() const { return FTreeList->VisibleCount(); }

QString TTreeListUIHelper::GetVisibleNodesCount() const { return QString::number(CountVisibleNode()); }

// ---- TGridUIHelper -----------------------------------------------------------------------------------

TGridUIHelper::TGridUIHelper(TOVLGridView* AGrid, TCustomClassifierPageForm* APageForm)
    : FGrid(AGrid), FPageForm(APageForm) {
  // The grid is required, while the page form may be null; Book then returns null and the item
  // lookups find nothing.
  if (!FGrid) throw std::logic_error("TGridUIHelper.Create: AGrid = nil");
}

TGridUIHelper::~TGridUIHelper() = default;

TBaseClassifier* TGridUIHelper::Book() const { return FPageForm ? FPageForm->GetClassifier() : nullptr; }

void TGridUIHelper::BeginUpdate() { BeginViewUpdate(FGrid); }
void TGridUIHelper::EndUpdate() { EndViewUpdate(FGrid); }
void TGridUIHelper::RefreshView() { FGrid->viewport()->update(); }

void TGridUIHelper::UpdateUI() {
  TOVLEventGuard guard(FGrid);
  OVLAnnounceDataChange(FGrid->DataSource());
}

void TGridUIHelper::SelectedNodeMakeVisible() {
  const QModelIndex index = FGrid->currentIndex();
  if (index.isValid()) FGrid->scrollTo(index);
}

void TGridUIHelper::Select(TBaseClassifierItem* AnItem, TBaseClassifierItem*, int, bool ARaiseEvent) {
  std::optional<TOVLEventGuard> guard;
  if (!ARaiseEvent) guard.emplace(FGrid);
  // Cleared before any test, so an early return or a failed search leaves no record focused. The
  // tree's Select differs here: it keeps the old focus when nothing is found.
  FGrid->SetFocusedRecordIndex(-1);
  TBaseClassifier* book = Book();
  if (!AnItem || !book) return;
  // An item of another book has no row here: nothing is focused, so an OK cannot take row 0 for it.
  if (AnItem->ClassName() != book->GetItemClass()->Name()) return;
  for (int i = 0, count = book->GetItemCount(); i < count; ++i) {
    // Compares pointers, so the very object of the book is needed; an equal copy is not found. The
    // position in the book serves as the record index.
    if (book->GetItem(i) == AnItem) {
      FGrid->SetFocusedRecordIndex(i);
      return;
    }
  }
}

void TGridUIHelper::SelectParent() {
  TOVLEventGuard guard(FGrid);
  // A flat grid has no parent rows, so the focus is simply cleared.
  FGrid->SetFocusedRecordIndex(-1);
}

TBaseClassifierItem* TGridUIHelper::GetClassifierItemFromRow(int ARowIndex) const {
  TBaseClassifier* book = Book();
  // A row is a place on screen and a record is a place in the book. Sorting and filtering make
  // them differ, hence the mapping before the book is read.
  const int record = FGrid->RecordIndexOfRow(ARowIndex);
  // Both counts are checked, as either may be the smaller one. A record index below zero or beyond
  // them gives null.
  return book && record >= 0 && record < book->GetFlatItemCount() && record < book->GetItemCount()
             ? book->GetItem(record)
             : nullptr;
}

int TGridUIHelper::GetSelectedRow() const { return FGrid->FocusedRowIndex(); }

std::shared_ptr<ISelectionData> TGridUIHelper::GetSelection() {
  return CreateSelectionData(GetClassifierItemFromRow(GetSelectedRow()));
}

std::shared_ptr<ISelectionViewState> TGridUIHelper::GetSelectionState() {
  const int row = GetSelectedRow();
  // The distance from the top row, as for the tree: row 7 with row 5 on top gives 2. With no
  // focused row it is 0 and the item is null.
  return CreateSelectionViewState(row >= 0 ? row - FGrid->TopRowIndex() : 0, GetClassifierItemFromRow(row));
}

void TGridUIHelper::RestoreSelectionState(const std::shared_ptr<ISelectionViewState>& AState, bool) {
  // A missing state or item clears the focus, and the scroll position is then left alone. The
  // parent check has no meaning in a grid and is ignored.
  Select(AState ? AState->GetItem() : nullptr, nullptr, 0, false);
  const int row = GetSelectedRow();
  // The item may now be in another row, so its new row is used: row 9 with a distance of 2 puts
  // row 7 on top, and a result below zero becomes 0.
  if (row >= 0 && AState) FGrid->SetTopRowIndex(std::max(0, row - AState->GetNodeTop()));
}

void TGridUIHelper::DoFilter(TBaseFilterData* AFilterData, bool) {
  if (AFilterData) AFilterData->BeforeFilterItems();
  // The item is taken before the reset, because row numbers may mean other records afterwards.
  // Null filter data skips the preparation, but the grid is refreshed all the same.
  TBaseClassifierItem* selected = GetClassifierItemFromRow(GetSelectedRow());
  TOVLEventGuard guard(FGrid);
  // The reset runs the page's record filter again over every record.
  OVLAnnounceDataChange(FGrid->DataSource());
  FGrid->SetFocusedRecordIndex(-1);
  TBaseClassifier* book = Book();
  if (!selected || !book) return;
  // Finds the item again by identity and focuses it quietly under the guard above; if it has left
  // the book, nothing is focused.
  for (int i = 0, count = book->GetItemCount(); i < count; ++i) {
    if (book->GetItem(i) == selected) {
      FGrid->SetFocusedRecordIndex(i);
      return;
    }
  }
}

void TGridUIHelper::SelectFirstRow() {
  // Sets a row index, not a record index, so the row shown on top is meant whatever the sort
  // order.
  if (FGrid->RowCount() > 0) FGrid->SetFocusedRowIndex(0);
}

void TGridUIHelper::SelectItemBeforeDelete() {
  const int row = GetSelectedRow();
  if (row < 0) return;
  const int last = FGrid->RowCount() - 1;
  // Normally the row above is taken. With 5 rows, row 4 goes to 3, row 2 to 1 and row 0 to 1. The
  // last row is tested before row 0, so a single row gives -1 and no focus instead of a row 1 that
  // does not exist.
  int next = row - 1;
  if (row == last)
    next = last - 1;
  else if (row == 0)
    next = 1;
  TOVLEventGuard guard(FGrid);
  FGrid->SetFocusedRowIndex(next);
}

void TGridUIHelper::AddSummaryFooter(TGetSummaryText AGetSummaryText, TClass) {
  FGetSummaryText = std::move(AGetSummaryText);
  // The grid passes the number of shown rows each time it needs the text, so no count is stored
  // here. The function captures this helper, which must therefore live as long as the grid may
  // call it.
  FGrid->SetFooterTextFunction([this](int AShownCount) {
    QString text = QString::number(AShownCount);
    if (FGetSummaryText) FGetSummaryText(QVariant(AShownCount), text);
    return text;
  });
  FGrid->SetFooterVisible(true);
}
