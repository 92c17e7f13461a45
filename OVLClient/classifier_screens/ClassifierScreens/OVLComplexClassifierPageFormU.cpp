#include "ClassifierScreens/OVLComplexClassifierPageFormU.h"

#include "ClassifierScreens/OVLClassifierScreensFunctionsU.h"
#include "ClassifierScreens/OVLTreeNodeHelperU.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLLayoutStorage.h"
#include "platform/widgets/OVLTreeList.h"

#include <QEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

OVL_DEFINE_CLASS(TOVLComplexClassifierPageForm, TCustomComplexPageForm)

TOVLComplexClassifierPageForm::TOVLComplexClassifierPageForm(TClass ALeafClass, QWidget* AParent)
    : TCustomComplexPageForm(AParent), FLeafClass(ALeafClass) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pcViews = new QTabWidget(this);
  pcViews->setObjectName(QStringLiteral("pcViews"));
  layout->addWidget(pcViews);
}

TOVLComplexClassifierPageForm::~TOVLComplexClassifierPageForm() {
  for (const TTreeTab& tab : FTrees) tab.Tree->removeEventFilter(this);
  if (!FLayoutsRestored) return;
  for (const TTreeTab& tab : FTrees) TDisplaySettingStoreService::Store(tab.Tree, this, tab.Tree);
  if (FGrid) TDisplaySettingStoreService::Store(FGrid, this, FGrid);
}

void TOVLComplexClassifierPageForm::AddTreeTab(const QString& ACaption, const QString& AName,
                                               TOVLCustomSimpleHierarchyViewDataSource* ASource,
                                               std::function<void()> AFill) {
  auto* tree = new TOVLTreeList(pcViews);
  tree->setObjectName(AName);
  tree->SetDataSource(ASource);
  const int index = static_cast<int>(FTrees.size());
  FTrees.append({tree, ASource, std::move(AFill)});
  pcViews->addTab(tree, ACaption);
  tree->installEventFilter(this);
  // Items of the book before the grouping nodes of the same parent; groups by their stored order.
  tree->Proxy()->SetOrderKeyFunction([this, index](const QModelIndex& ANode) {
    TOVLCustomSimpleHierarchyViewDataSource* source = FTrees.at(index).Source;
    return THierarchyViewItemComparer::HierarchyViewClassifierItemKey(
        ANode, FLeafClass, [source](const QModelIndex& AnIndex) { return source->GetRecordNode(AnIndex); });
  });
  connect(tree, &TOVLTreeList::FocusedNodeChanged, this, [this] { RefreshCommandsAndEditValues(); });
  connect(tree, &TOVLTreeList::NodeExpandedChanged, this,
          [this, index](const QModelIndex& ANode, bool AnExpanded) {
            SetNodeExpanded(ANode, index, AnExpanded);
          });
}

void TOVLComplexClassifierPageForm::AddGridTab(const QString& ACaption, const QString& AName,
                                               TOVLComplexGridDataSource* ASource) {
  FGrid = new TOVLGridView(pcViews);
  FGrid->setObjectName(AName);
  // The page is made at the start, hidden, before its book is read.
  FGrid->SetDormantUntilShown();
  FGridSource = ASource;
  FGrid->SetDataSource(ASource);
  FGrid->SetRecordFilter(
      [this](int ARecord, const QModelIndex&) { return DoFilterDataControllerRecord(ARecord); });
  pcViews->addTab(FGrid, ACaption);
  connect(FGrid, &TOVLGridView::FocusedRecordChanged, this, [this] { RefreshCommandsAndEditValues(); });
}

void TOVLComplexClassifierPageForm::FinishTabs() {
  for (const TTreeTab& tab : FTrees) OVLSetDefaultColumnWidths(tab.Tree, tab.Source->columnCount());
  if (FGrid) OVLSetDefaultColumnWidths(FGrid, FGridSource->columnCount());
  for (const TTreeTab& tab : FTrees) TDisplaySettingStoreService::Restore(tab.Tree, this, tab.Tree);
  if (FGrid) TDisplaySettingStoreService::Restore(FGrid, this, FGrid);
  FLayoutsRestored = true;
  pcViews->setCurrentIndex(0);
  FActiveIndex = 0;
  connect(pcViews, &QTabWidget::currentChanged, this, &TOVLComplexClassifierPageForm::TabChanged);
}

void TOVLComplexClassifierPageForm::SetTreeSource(int AnIndex,
                                                  TOVLCustomSimpleHierarchyViewDataSource* ASource,
                                                  std::function<void()> AFill) {
  TTreeTab& tab = FTrees[AnIndex];
  if (tab.Source == ASource) return;
  tab.Source = ASource;
  tab.Fill = std::move(AFill);
  tab.Tree->SetDataSource(ASource);
}

QAbstractItemView* TOVLComplexClassifierPageForm::GetActiveUIComponent() {
  if (FActiveIndex >= 0 && FActiveIndex < FTrees.size()) return FTrees[FActiveIndex].Tree;
  if (IsGridActive() && FGrid) return FGrid;
  throw std::logic_error("TOVLComplexClassifierPageForm.GetActiveUIComponent: unknown view tab");
}

bool TOVLComplexClassifierPageForm::CanItemExpand(TBaseClassifierItem* AnItem) {
  return AnItem && !AnItem->InheritsFrom(FLeafClass);
}

TOVLTreeList* TOVLComplexClassifierPageForm::Tree(int AnIndex) {
  RefillIfStale(AnIndex);
  return FTrees.at(AnIndex).Tree;
}

TOVLCustomSimpleHierarchyViewDataSource* TOVLComplexClassifierPageForm::TreeSource(int AnIndex) {
  RefillIfStale(AnIndex);
  return FTrees.at(AnIndex).Source;
}

void TOVLComplexClassifierPageForm::UpdateDataSources() {
  const int refilledAhead = std::exchange(FRefilledForTabChange, -1);
  for (int i = 0; i < FTrees.size(); ++i) {
    if (i != FActiveIndex) FTrees[i].Tree->SetFocusedNode({});
    if (i != FActiveIndex && CanWaitToRefill(i))
      FTrees[i].Stale = true;
    else if (i != FActiveIndex || i != refilledAhead)
      Refill(i);
  }
  if (FGridSource) FGridSource->DataChanged();
}

void TOVLComplexClassifierPageForm::Refill(int AnIndex) {
  TTreeTab& tab = FTrees[AnIndex];
  tab.Stale = false;
  if (tab.Fill) tab.Fill();
  tab.Source->DataChanged();
}

void TOVLComplexClassifierPageForm::RefillIfStale(int AnIndex) {
  if (FTrees.at(AnIndex).Stale) Refill(AnIndex);
}

void TOVLComplexClassifierPageForm::RefillIfStale(const TOVLCustomSimpleHierarchyViewDataSource* ASource) {
  for (int i = 0; i < FTrees.size(); ++i)
    if (FTrees[i].Source == ASource) RefillIfStale(i);
}

// A page in a selection dialog or under the export's check column is read by more than its tabs.
bool TOVLComplexClassifierPageForm::CanWaitToRefill(int AnIndex) const {
  return GetFormType() == TCustomFormType::cftMain && !FTrees.at(AnIndex).Tree->ColumnDecorator();
}

// A tab change shows its tree (and may give it the focus) before the page is told: a tree the data
// changed for is refilled here already, and the change's own refill is that one. Its nodes open in the
// change's filter pass, as for the refill there.
bool TOVLComplexClassifierPageForm::eventFilter(QObject* AWatched, QEvent* AnEvent) {
  if (AnEvent->type() == QEvent::Show)
    for (int i = 0; i < FTrees.size(); ++i) {
      if (FTrees[i].Tree != AWatched) continue;
      if (!FTrees[i].Stale) break;
      if (pcViews->currentIndex() == i && i != FActiveIndex) {
        FTrees[i].Tree->HoldExpandRestore(true);
        FRefilledForTabChange = i;
      }
      Refill(i);
      // The tree was left without a focused node; after the reset the view forgets that, and the focus
      // a tab change hands it would focus the first row, which the filter pass then keeps as selected.
      FTrees[i].Tree->setCurrentIndex({});
      break;
    }
  return TCustomComplexPageForm::eventFilter(AWatched, AnEvent);
}

void TOVLComplexClassifierPageForm::AddFooter() {
  if (TBaseComplexPageFormUIHelper* helper = UIHelper())
    helper->AddSummaryFooter(
        [this](const QVariant& AValue, QString& AText) { GetSummaryText(AValue, AText); }, FLeafClass);
}

// The views are refilled first: their nodes may name items the book no longer holds. The filter then
// runs over the refilled views without announcing the change a second time.
void TOVLComplexClassifierPageForm::UpdateUI() {
  AddFooter();
  // The filter pass expands the active tree node by node: opening it again at the refill's reset first
  // would map and sort every node for nothing.
  TOVLTreeList* active =
      FActiveIndex >= 0 && FActiveIndex < FTrees.size() ? FTrees[FActiveIndex].Tree : nullptr;
  if (active) active->HoldExpandRestore(true);
  try {
    if (!ViewsJustFilled()) UpdateDataSources();
    DoFilter(false);
  } catch (...) {
    if (active) active->HoldExpandRestore(false);
    throw;
  }
  if (active) active->HoldExpandRestore(false);
}

void TOVLComplexClassifierPageForm::SetViewsUpdating(bool AnUpdating) {
  for (const TTreeTab& tab : FTrees) tab.Tree->setUpdatesEnabled(!AnUpdating);
  if (FGrid) FGrid->setUpdatesEnabled(!AnUpdating);
}

// The selection is taken from the view left, then looked for in the view shown.
void TOVLComplexClassifierPageForm::TabChanged(int AnIndex) {
  SaveSelection();
  SetViewsUpdating(true);
  FActiveIndex = AnIndex;
  try {
    UpdateUI();
  } catch (...) {
    SetViewsUpdating(false);
    throw;
  }
  SetViewsUpdating(false);
  RefreshView();
  RestoreSelection(false);
  RefreshCommandsAndEditValues();
  AddFooter();
}
