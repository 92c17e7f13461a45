/*
 * Routes the work of a page with several views to a helper object for whichever view control is
 * active, and links that page with its filter panel and its edit-values form. Calls pass through
 * UIHelper, which makes a helper on first use and keeps it. A filter panel writes its controls
 * into the criteria held by the page, sets their enabled flag and calls the page's DoFilter. After
 * an edit, OVLUpdateComplexPageForm saves the selection, refreshes or unfilters the views and then
 * restores the selection, in that order, because a refill can lose the focused node.
 */
#include "Shell/CustomComplexPageFormU.h"

#include "Classifiers/BaseFilterDataU.h"
#include "Classifiers/OVLExpandDataControllerU.h"
#include "Classifiers/ViewHelpersU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "Shell/OVLFunctionsU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/Popup/OVLPopupFormU.h"

#include "platform/widgets/OVLDockPanels.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "platform/widgets/OVLTreeList.h"

#include <QAbstractButton>

#include <stdexcept>

OVL_DEFINE_CLASS(TCustomComplexPageForm, TCustomClassifierPageForm)
OVL_DEFINE_CLASS(TCustomComplexFilterForm, TCustomFilterForm)

namespace {

// A node's identity through refills of the views: the hashes of its item and of its ancestors' items, so
// an item shown under two parents has two keys, and hidden and expanded nodes stay so.
quint64 NodePathKey(const QModelIndex& ANode) {
  quint64 key = 1469598103934665603ULL;
  // Each value is xored in before the multiplication, so order counts: 5 under 7 mixes 5 then 7,
  // while 7 under 5 mixes 7 then 5. The cast to quint32 keeps a negative hash code from filling
  // the upper 32 bits by sign extension.
  const auto mix = [&key](int AValue) { key = (key ^ static_cast<quint32>(AValue)) * 1099511628211ULL; };
  // The nodes of a view know their parents and items: the walk up makes no index. A node without an item
  // is keyed by its row, which only the model knows.
  if (const auto* view = qobject_cast<const TOVLCustomSimpleHierarchyViewDataSource*>(ANode.model())) {
    const THierarchyViewItem* node = view->GetRecordNode(ANode);
    for (; node && node->GetClassifierItem(); node = node->GetParent())
      mix(node->GetClassifierItem()->GetHashCode());
    // A null node means the walk went past the topmost ancestor and found an item at each step, so
    // the key is complete. If there was no record node to begin with, this is the bare start
    // value.
    if (!node) return key;
    // The walk stopped at a node without an item. The partial key is dropped and the path is mixed
    // again from ANode, or the lower nodes would count twice.
    key = 1469598103934665603ULL;
  }
  for (QModelIndex node = ANode; node.isValid(); node = node.parent()) {
    const TBaseClassifierItem* item = OVLNodeItem(node);
    // A node without an item in third place mixes 2, so its key changes when a sibling is inserted
    // before it.
    mix(item ? item->GetHashCode() : node.row());
  }
  return key;
}

}  // namespace

// ---- TCustomComplexPageForm ----------------------------------------------------------------------------

TCustomComplexPageForm::TCustomComplexPageForm(QWidget* AParent) : TCustomClassifierPageForm(AParent) {}

// The concrete page's destructor has already run here and freed the criteria, so nothing added to
// this one may read FFilterData or call the pure virtual methods.
TCustomComplexPageForm::~TCustomComplexPageForm() = default;

std::unique_ptr<TBaseComplexPageFormUIHelper> TCustomComplexPageForm::CreateHelper(
    QAbstractItemView* AComponent) {
  if (auto* tree = qobject_cast<TOVLTreeList*>(AComponent)) {
    tree->SetNodeKeyFunction(NodePathKey);
    // GetTreeViewIndex speaks of the active view, not of AComponent. The index fits because
    // UIHelper calls this for the active control; a call for another tree would tie its helper to
    // the wrong index.
    return std::make_unique<TTreeListUIHelper>(tree, GetTreeViewIndex(), this);
  }
  if (auto* grid = qobject_cast<TOVLGridView*>(AComponent))
    return std::make_unique<TGridUIHelper>(grid, this);
  // Another kind of control gets no helper. UIHelper stores the null as well and does not try
  // again, so its callers must test the result.
  return nullptr;
}

TBaseComplexPageFormUIHelper* TCustomComplexPageForm::UIHelper() {
  QAbstractItemView* component = GetActiveUIComponent();
  if (!component) return nullptr;
  // Entries are keyed by the control's address and stay until the page is destroyed, so a view
  // control should live as long as its page.
  auto found = FUIHelpers.find(component);
  if (found == FUIHelpers.end()) found = FUIHelpers.emplace(component, CreateHelper(component)).first;
  return found->second.get();
}

// Without an active view the cast gives null and the answer is ctGrid, so ctGrid does not prove
// that a grid exists.
TComplexUIComponentType TCustomComplexPageForm::GetActiveUIComponentType() {
  return qobject_cast<TOVLTreeList*>(GetActiveUIComponent()) ? TComplexUIComponentType::ctTreeList
                                                             : TComplexUIComponentType::ctGrid;
}

// The helper is looked up anew in each call. The active view must not change between BeginUpdate
// and EndUpdate, or the second call reaches a different view than the first.
void TCustomComplexPageForm::BeginUpdate() {
  if (auto* helper = UIHelper()) helper->BeginUpdate();
}
void TCustomComplexPageForm::EndUpdate() {
  if (auto* helper = UIHelper()) helper->EndUpdate();
}
void TCustomComplexPageForm::RefreshView() {
  if (auto* helper = UIHelper()) helper->RefreshView();
}
void TCustomComplexPageForm::SelectParent() {
  if (auto* helper = UIHelper()) helper->SelectParent();
}
void TCustomComplexPageForm::SelectItemBeforeDelete() {
  if (auto* helper = UIHelper()) helper->SelectItemBeforeDelete();
}
void TCustomComplexPageForm::DeselectAll() { Select(nullptr, nullptr, true, 0); }

void TCustomComplexPageForm::Select(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem,
                                    bool ARaiseEvent, int AFindOptions) {
  // The helper takes the find options before the event flag, the reverse of this method. Since
  // bool and int convert into each other silently, a mix-up would still compile.
  if (auto* helper = UIHelper()) helper->Select(AnItem, AParentItem, AFindOptions, ARaiseEvent);
}

std::shared_ptr<ISelectionData> TCustomComplexPageForm::GetSelection() {
  TBaseComplexPageFormUIHelper* helper = UIHelper();
  return helper ? helper->GetSelection() : CreateSelectionData(nullptr);
}

void TCustomComplexPageForm::NavigateTo(TBaseClassifierItem* AnItem) {
  Select(AnItem, nullptr, false, 0);
  UpdateEditValueForm();
  // The selection raised no event: the toolbar still has the states of the row focused before.
  if (TOVLPageFormController::HasInstance()) OVLPageFormController()->RefreshCommands();
}

void TCustomComplexPageForm::DoFilter(bool AUpdateDataAndFilter) {
  if (FFilterHeld) return;
  TBaseComplexPageFormUIHelper* helper = UIHelper();
  if (!helper) return;
  // The enabled flag is not tested here: the panel's TurnFilterOff clears it and relies on this
  // same call to bring the hidden items back.
  if (FFilterData) helper->DoFilter(FFilterData, AUpdateDataAndFilter);
  helper->SelectedNodeMakeVisible();
  OVLSetScreenCursorBusy(false);
  UpdateEditValueForm();
}

void TCustomComplexPageForm::UpdateUI() { DoFilter(true); }

// The views are refilled whether or not a reload was asked for, so a change made to the book in
// memory shows up too.
void TCustomComplexPageForm::UpdateData(bool AReloadFromDatabase) {
  DoUpdateData(AReloadFromDatabase, [this] {
    if (TBaseClassifier* book = GetClassifier()) book->Update();
  });
  UpdateDataSources();
}

void TCustomComplexPageForm::OnOpenFromMainMenu() {
  TCustomClassifierPageForm::OnOpenFromMainMenu();
  if (auto* helper = UIHelper()) helper->SelectFirstRow();
}

bool TCustomComplexPageForm::DoFilterDataControllerRecord(int ARecordIndex) const {
  if (!FFilterData || !FFilterData->GetEnabled()) return true;
  // The lookup is repeated only when the kept book does not fit the serviced class; this test runs
  // once per row, so a lookup each time would be costly.
  if (!FRecordBook.IsFor(GetServicedClass())) FRecordBook.Keep(GetServicedClass(), GetClassifier());
  TBaseClassifier* book = FRecordBook.Book;
  // A record that can't be matched to an item is shown, not hidden: with 5 items in the book, the
  // indexes -1 and 5 both pass.
  if (!book || ARecordIndex < 0 || ARecordIndex >= book->GetItemCount()) return true;
  return FFilterData->DoFilterItem(book->GetItem(ARecordIndex));
}

void TCustomComplexPageForm::SaveSelection() {
  TBaseComplexPageFormUIHelper* helper = UIHelper();
  // Without an active view both fields are cleared, so RestoreSelection can't bring back a
  // selection from an earlier call. The busy cursor set below lasts until RestoreSelection or
  // DoFilter ends it.
  FSelectionState = helper ? helper->GetSelectionState() : nullptr;
  FSelection = helper ? helper->GetSelection() : nullptr;
  OVLSetScreenCursorBusy(true);
}

void TCustomComplexPageForm::RestoreSelection(bool ACheckParent) {
  TBaseComplexPageFormUIHelper* helper = UIHelper();
  if (helper) {
    // The view must show the current data before the saved state is applied to it. The explicit
    // Select comes last and raises no event, so callers update the commands and the edit-values
    // form themselves.
    helper->RefreshView();
    helper->RestoreSelectionState(FSelectionState, ACheckParent);
    if (FSelection) {
      const QList<TBaseClassifierItem*>& parents = FSelection->GetParents();
      helper->Select(FSelection->GetItem(), parents.isEmpty() ? nullptr : parents.first(), 0, false);
    }
  }
  OVLSetScreenCursorBusy(false);
}

void TCustomComplexPageForm::RefreshCommandsAndEditValues() {
  OVLPageFormController()->RefreshCommands();
  UpdateEditValueForm();
}

void TCustomComplexPageForm::UpdateEditValueForm() {
  // The form is found by serviced class, not by page: a popup page of the same class would
  // otherwise push its selection into the form that belongs to the main page.
  if (FFormType != TCustomFormType::cftMain) return;
  if (TCustomEditValuesForm* form =
          OVLPageFormController()->GetEditValuesFormByServicedClass(GetServicedClass()))
    form->UpdateControls(GetSelection());
}

void TCustomComplexPageForm::ShowEditValueForm() {
  TCustomEditValuesForm* form = OVLPageFormController()->GetEditValuesFormByServicedClass(GetServicedClass());
  if (!form) return;
  for (QWidget* parent = form->parentWidget(); parent; parent = parent->parentWidget()) {
    // The search ends at the nearest dockable panel, even when that panel is floating and there is
    // nothing to restore.
    if (auto* panel = qobject_cast<TICDockablePanel*>(parent)) {
      if (panel->Docked() && panel->ICMultiDock()) panel->ICMultiDock()->Restore(panel);
      return;
    }
  }
}

void TCustomComplexPageForm::showEvent(QShowEvent* AnEvent) {
  TCustomClassifierPageForm::showEvent(AnEvent);
  if (FFormType != TCustomFormType::cftMain) return;
  OVLPageFormController()->RefreshCommands();
  UpdateEditValueForm();
  ShowEditValueForm();
}

void TCustomComplexPageForm::SetNodeExpanded(const QModelIndex& ANode, int AComplexIndex, bool AIsExpanded) {
  TBaseClassifierItem* item = GetClassifierItemFromNode(ANode);
  if (!item || !CanItemExpand(item)) return;
  // The state is stored by the item's hash code alone, not by its path as in NodePathKey. An item
  // under two parents shares one entry: expanding it under the first stores true, collapsing it
  // under the second overwrites that with false.
  OVLExpandDataController()
      ->GetExpandedData(GetServicedClass(), AComplexIndex)
      ->AddOrSetValue(item->GetHashCode(), AIsExpanded);
}

void TCustomComplexPageForm::ExpandTreeView(int AComplexIndex) {
  if (GetActiveUIComponentType() != TComplexUIComponentType::ctTreeList) return;
  if (auto* helper = dynamic_cast<TTreeListUIHelper*>(UIHelper()))
    helper->ExpandTreeView(AComplexIndex, nullptr);
}

bool TCustomComplexPageForm::TryGetActiveTreeListDataSource(
    TOVLCustomSimpleHierarchyViewDataSource*& ADataSource) {
  ADataSource = nullptr;
  // A tree with another kind of data source also gives false, and ADataSource is then null.
  if (auto* tree = qobject_cast<TOVLTreeList*>(GetActiveUIComponent()))
    ADataSource = qobject_cast<TOVLCustomSimpleHierarchyViewDataSource*>(tree->DataSource());
  return ADataSource != nullptr;
}

TBaseClassifierItem* TCustomComplexPageForm::GetClassifierItemFromNode(const QModelIndex& ANode) {
  return TTreeListUIHelper::GetClassifierItemFromNode(ANode);
}

void TCustomComplexPageForm::GetSummaryText(const QVariant&, QString& AText) {
  // For a grid the cast fails and AText keeps the text the caller passed in.
  if (auto* helper = dynamic_cast<TTreeListUIHelper*>(UIHelper()))
    AText = QString::number(helper->GetLeafItemCount());
}

// ---- TCustomComplexFilterForm --------------------------------------------------------------------------

TCustomComplexFilterForm::TCustomComplexFilterForm(QWidget* AParent) : TCustomFilterForm(AParent) {}

bool TCustomComplexFilterForm::TryGetActivePage(TCustomComplexPageForm*& AForm) const {
  // The linked page is held by a QPointer, so once it is destroyed this reads null and the active
  // page takes its place.
  AForm = FLinkedPageForm;
  if (!AForm) AForm = dynamic_cast<TCustomComplexPageForm*>(OVLPageFormController()->GetActivePage());
  return AForm != nullptr;
}

void TCustomComplexFilterForm::DoFillFilterData() {
  TCustomComplexPageForm* page = nullptr;
  if (TryGetActivePage(page) && page->GetFilterData()) FillFilterData(page->GetFilterData());
}

void TCustomComplexFilterForm::TurnFilterOn() {
  // The criteria are filled before they are enabled and applied, so the page filters by what the
  // panel shows now and not by values from the last apply.
  DoFillFilterData();
  TCustomComplexPageForm* page = nullptr;
  if (!TryGetActivePage(page)) return;
  if (page->GetFilterData()) page->GetFilterData()->SetEnabled(true);
  page->DoFilter(true);
}

void TCustomComplexFilterForm::TurnFilterOff() {
  TCustomComplexPageForm* page = nullptr;
  if (!TryGetActivePage(page)) return;
  // Only the flag changes; the values stay in the criteria until the next fill.
  if (page->GetFilterData()) page->GetFilterData()->SetEnabled(false);
  page->DoFilter(true);
}

void TCustomComplexFilterForm::UpdatePopupEdit(TOVLPopupEdit* AControl) {
  if (!AControl) return;
  if (auto* popup = qobject_cast<TOVLPopup*>(AControl->PopupControl())) popup->UpdateControl();
}

// ---- edit-values forms ---------------------------------------------------------------------------------

void OVLUpdateComplexPageForm(TCustomEditValuesForm* AForm, const std::shared_ptr<ISelectionData>& ASelection,
                              bool ACheckParent, bool AUpdateTree) {
  TOVLPageFormController* controller = OVLPageFormController();
  auto* page = dynamic_cast<TCustomComplexPageForm*>(controller->GetActivePage());
  // Thrown before SaveSelection, so the busy cursor is not left on.
  if (!page) throw std::logic_error("TCustomComplexEditValuesForm.UpdatePageForm: no complex page is active");
  page->SaveSelection();
  TBaseFilterData* filter = page->GetFilterData();
  TBaseClassifierItem* item = ASelection ? ASelection->GetItem() : nullptr;
  // The other branch also takes a page without criteria, a disabled filter and an empty selection,
  // not just an item that fails the test.
  if (filter && filter->GetEnabled() && item && filter->DoFilterItem(item)) {
    if (AUpdateTree)
      page->UpdateUI();
    else
      page->RefreshView();
  } else {
    // The changed item would be hidden: the filter goes off instead, so the item stays in sight.
    QAbstractButton* okButton = nullptr;
    if (TCustomFilterForm* panel = controller->GetActiveFilterPage()) {
      for (QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
        // The button is recognised by part of its object name in any case, so btnOkFilter matches
        // too. Renaming a panel's button away from this pattern leads to the plain UpdateUI below.
        if (button->objectName().contains(QStringLiteral("btnOk"), Qt::CaseInsensitive)) {
          okButton = button;
          // For a complex filter panel this ends in TurnFilterOff and the page's DoFilter(true),
          // which is why UpdateUI is skipped once a button was found.
          panel->VisualFilterOff(button);
          break;
        }
      }
    }
    // Without a filter panel nothing else shows the change.
    if (!okButton) page->UpdateUI();
  }
  page->RestoreSelection(ACheckParent);
  if (AForm) AForm->UpdateControls(ASelection);
  controller->RefreshCommands();
  OVLSetScreenCursorBusy(false);
}
