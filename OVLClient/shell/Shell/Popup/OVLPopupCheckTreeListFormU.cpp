/*
 * Backs a popup that shows a classifier hierarchy as a tree with a tick per node, and a variant
 * that also ticks whole levels from a combo box. The data source owns the node view and the list
 * of selected items; a node counts as ticked when its item is in that list. A user's tick enters
 * through setData, changes the list by the current selection mode and is signalled to the popup,
 * which repaints the nodes and reports the change. Calls from code change the list directly and
 * then use Refresh. The level combo box and the ticks follow each other, with a guard counter to
 * stop one from setting off the other. UpdateControl has to run first, as it fills the view.
 */
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Shell/OVLImagesU.h"
#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLTreeList.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int KNameColumn = TOVLPopupCheckTreeListDataSource::KNameColumn;
constexpr int KCheckColumn = TOVLPopupCheckTreeListDataSource::KCheckColumn;

// The tree list of the popup: Space ticks or unticks the focused node.
class TCheckTreeView final : public TOVLTreeList {
 public:
  using TOVLTreeList::TOVLTreeList;

 protected:
  // Space with a modifier, or with no check to toggle, goes on to the base class.
  void keyPressEvent(QKeyEvent* AEvent) override {
    if (AEvent->key() == Qt::Key_Space && AEvent->modifiers() == Qt::NoModifier &&
        OVLToggleFocusedCheck(this, KCheckColumn))
      return;
    TOVLTreeList::keyPressEvent(AEvent);
  }
};

// Qt stacks override cursors, so scopes may nest, and the destructor restores the cursor on an
// exception too.
struct TWaitCursor {
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Appends the node's item before those of its children, so a branch comes out in top-down order.
void AddBranch(THierarchyViewItem* ANode, QList<TBaseClassifierItem*>& AItems) {
  AItems.append(ANode->GetClassifierItem());
  for (THierarchyViewItem* child : ANode->GetEnumerator()) AddBranch(child, AItems);
}

// A root has depth 0 and its grandchild 2. The level entries carry the same numbers as tags, so
// the two countings must stay in step.
int DepthOf(const THierarchyViewItem* ANode) {
  int depth = 0;
  for (const THierarchyViewItem* p = ANode->GetParent(); p; p = p->GetParent()) ++depth;
  return depth;
}

bool IsEnergyObject(const TBaseClassifierItem* AnItem) { return ObjectCast<TOVLEnergyObject>(AnItem); }
}  // namespace

// ---- data source -------------------------------------------------------------------------------------

TOVLPopupCheckTreeListDataSource::TOVLPopupCheckTreeListDataSource(
    TBaseHierarchyClassifier* ATree, TShouldCopyPredicate AShouldCopyPredicate,
    QList<TBaseClassifier*> AListOfRelatedClassifiers, TIsRelatedPredicate AnIsRelatedPredicate,
    TOVLTreeSelectionMode ASelectionMode, bool AShowEmptyItem, QString AEmptyItemTitle)
    : FSelectedItems(std::make_unique<TOVLSelectedItems>()),
      FTree(ATree),
      FShouldCopyPredicate(std::move(AShouldCopyPredicate)),
      FListOfRelatedClassifiers(std::move(AListOfRelatedClassifiers)),
      FIsRelatedPredicate(std::move(AnIsRelatedPredicate)),
      FSelectionMode(ASelectionMode),
      FShowEmptyItem(AShowEmptyItem),
      FEmptyItemTitle(std::move(AEmptyItemTitle)) {
  Q_ASSERT(ATree);
}

// Node pointers taken before this call must not be used after it. UpdateControl follows it with
// Rebuild so that the tree list takes up the new nodes.
void TOVLPopupCheckTreeListDataSource::DoFill() {
  TWaitCursor wait;
  FSelectedItems->Clear();  // the old view's nodes and empty entry die with the fill
  FView.Fill(FTree, FShouldCopyPredicate, FEmptyItemTitle, FShowEmptyItem, FIsRelatedPredicate,
             FListOfRelatedClassifiers, FParentKeys);
}

// Takes every node of the view, including those the search hides, unlike the popup's
// SelectAllVisible. The selection list is replaced by a new object, so a pointer to the former one
// is dead afterwards.
void TOVLPopupCheckTreeListDataSource::SelectAll() {
  TWaitCursor wait;
  auto list = std::make_unique<TOVLSelectedItems>();
  for (int i = 0; i < FView.GetFlatCount(); ++i) list->AddItem(FView.GetFlatItem(i)->GetClassifierItem());
  FSelectedItems = std::move(list);
}

void TOVLPopupCheckTreeListDataSource::ClearSelection() { FSelectedItems->Clear(); }

// A null root gives an empty selection.
void TOVLPopupCheckTreeListDataSource::SelectBranch(THierarchyViewItem* ARootItem) {
  QList<TBaseClassifierItem*> items;
  if (ARootItem) AddBranch(ARootItem, items);
  SetSelection(items);
}

void TOVLPopupCheckTreeListDataSource::SetSelection(const QList<TBaseClassifierItem*>& AnItems) {
  auto list = std::make_unique<TOVLSelectedItems>();
  list->AddRange(AnItems);
  FSelectedItems = std::move(list);
}

// Puts the selection into tree order by walking the view and keeping the ticked items: with nodes
// A, B, C, ticking C and then A gives A, C. Items that have no node in the view drop out. Like
// SelectAll, it replaces the list object.
void TOVLPopupCheckTreeListDataSource::SortSelectedItems() {
  // Bulk changes switch sorting off, because each call walks the whole view.
  if (!FAllowSortSelectedItems) return;
  auto list = std::make_unique<TOVLSelectedItems>();
  for (int i = 0; i < FView.GetFlatCount(); ++i) {
    TBaseClassifierItem* item = FView.GetFlatItem(i)->GetClassifierItem();
    if (FSelectedItems->ContainsItem(item)) list->AddItem(item);
  }
  FSelectedItems = std::move(list);
}

void TOVLPopupCheckTreeListDataSource::SetSelectionMode(TOVLTreeSelectionMode AValue) {
  Q_ASSERT(AValue == tsmSingleItem || AValue == tsmAllBranch);
  FSelectionMode = AValue;
}

// Recurses through all descendants, whatever their ticks were; sorting is left to the caller.
void TOVLPopupCheckTreeListDataSource::SetBranch(THierarchyViewItem* ANode, bool AValue) {
  TBaseClassifierItem* item = ANode->GetClassifierItem();
  if (AValue)
    FSelectedItems->AddItem(item);
  else
    FSelectedItems->RemoveItem(item);
  for (THierarchyViewItem* child : ANode->GetEnumerator()) SetBranch(child, AValue);
}

// Emits nothing, so code can use it without setting off the popup's NodeTicked; setData adds the
// signal for user input. Sorting follows only a tick, since removing an item leaves the others in
// order. In branch mode, a node with two leaf children changes three items.
void TOVLPopupCheckTreeListDataSource::SetValue(THierarchyViewItem* ANode, bool AValue) {
  Q_ASSERT(ANode && ANode->GetClassifierItem());
  switch (FSelectionMode) {
    case tsmSingleItem:
      if (AValue) {
        FSelectedItems->AddItem(ANode->GetClassifierItem());
        SortSelectedItems();
      } else {
        FSelectedItems->RemoveItem(ANode->GetClassifierItem());
      }
      break;
    case tsmAllBranch:
      // The view, not the tree list: nodes hidden by the search follow their parent too.
      SetBranch(ANode, AValue);
      if (AValue) SortSelectedItems();
      break;
  }
}

QString TOVLPopupCheckTreeListDataSource::NodeText(const THierarchyViewItem* ANode) const {
  TBaseClassifierItem* item = ANode->GetClassifierItem();
  // The empty entry shows the title given for it, not the display text of its item.
  if (FShowEmptyItem && item == FView.GetEmptyItem()) return FEmptyItemTitle;
  return FDisplayFullItemName ? OVLGetDisplayFullText(item) : OVLGetDisplayText(item);
}

QVariant TOVLPopupCheckTreeListDataSource::GetValueForViewItem(TBaseClassifierItem* AnItem,
                                                               TBaseClassifierItem*, int AColumn,
                                                               THierarchyViewItem* ANode) const {
  if (AColumn == KNameColumn) return NodeText(ANode);
  if (AColumn == KCheckColumn) return FSelectedItems->ContainsItem(AnItem);
  return QString();
}

// These are copies of the popup's own settings and nothing is repainted here; Rebuild and Refresh
// pass them in before they announce the nodes.
void TOVLPopupCheckTreeListDataSource::SetAppearance(bool AHighlightNoActual, bool AllowSelectParent) {
  FHighlightNoActual = AHighlightNoActual;
  FAllowSelectParent = AllowSelectParent;
}

// A dataChanged range has to lie under a single parent, so each set of siblings gets a signal of
// its own. Two roots, one of them with three children, make two signals.
void TOVLPopupCheckTreeListDataSource::Announce(const QModelIndex& AParent) {
  const int count = rowCount(AParent);
  // Without rows, the last index would be asked for at row -1.
  if (count == 0) return;
  emit dataChanged(index(0, KNameColumn, AParent), index(count - 1, KCheckColumn, AParent));
  for (int row = 0; row < count; ++row) {
    const QModelIndex node = index(row, KNameColumn, AParent);
    if (GetRecordNode(node)->GetCount() > 0) Announce(node);
  }
}

void TOVLPopupCheckTreeListDataSource::AnnounceNodesChanged() { Announce({}); }

QVariant TOVLPopupCheckTreeListDataSource::data(const QModelIndex& AIndex, int ARole) const {
  if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return {};
  THierarchyViewItem* node = GetRecordNode(AIndex);
  TBaseClassifierItem* item = node->GetClassifierItem();
  if (AIndex.column() == KCheckColumn) {
    if (ARole == Qt::CheckStateRole) return FSelectedItems->ContainsItem(item) ? Qt::Checked : Qt::Unchecked;
    // GetValueForViewItem answers this column with a bool; returning nothing here keeps it from
    // being drawn as text beside the check box.
    if (ARole == Qt::DisplayRole || ARole == Qt::EditRole) return {};
  } else if (ARole == Qt::ForegroundRole) {
    // Gray for a parent that cannot be selected is tested first, so it wins over the colour for
    // items that are not actual.
    if (!FAllowSelectParent && node->GetCount() > 0) return QColor(Qt::gray);
    if (FHighlightNoActual && item != EmptyItem() && !OVLIsActual(item)) return OVLNoActualColor();
    return {};
  } else if (ARole == Qt::DecorationRole) {
    const QList<QIcon>& images = TOVLImages::ClassifierImages();
    const int image = OVLGetImageIndexByClassifierItem(item);
    // An image index outside the list gives no icon.
    return image >= 0 && image < images.size() ? images.at(image) : QVariant();
  }
  return TOVLCustomSimpleHierarchyViewDataSource::data(AIndex, ARole);
}

// With parent selection off, a parent loses only the selectable flag; it stays enabled and can
// still be ticked. The checkable flag is set for both columns, but setData accepts a change in the
// check column alone.
Qt::ItemFlags TOVLPopupCheckTreeListDataSource::flags(const QModelIndex& AIndex) const {
  if (!AIndex.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
  if (FAllowSelectParent || GetRecordNode(AIndex)->GetCount() == 0) flags |= Qt::ItemIsSelectable;
  return flags;
}

bool TOVLPopupCheckTreeListDataSource::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) {
  if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid) || AIndex.column() != KCheckColumn ||
      ARole != Qt::CheckStateRole)
    return false;
  THierarchyViewItem* node = GetRecordNode(AIndex);
  // Only the full checked state ticks the node; a partial one would count as unticked.
  SetValue(node, Qt::CheckState(AValue.toInt()) == Qt::Checked);
  // Sent after the selection has changed. No dataChanged is emitted here because a branch tick can
  // alter many nodes; the popup's Refresh announces them all.
  emit NodeTicked(node);
  return true;
}

// ---- popup ---------------------------------------------------------------------------------------------

const QStringList& TOVLPopupCheckTreeList::TreeListSelectionModeItems() {
  // The order must follow the values of TOVLTreeSelectionMode, because the combo index is cast
  // straight to that type and back.
  static const QStringList items{QStringLiteral("По одной единице"), QStringLiteral("Ветка целиком")};
  return items;
}

TOVLPopupCheckTreeList::TOVLPopupCheckTreeList(QWidget* AnOwner, TBaseHierarchyClassifier* ATree,
                                               TShouldCopyPredicate AShouldCopyPredicate,
                                               QList<TBaseClassifier*> AListOfRelatedClassifiers,
                                               TIsRelatedPredicate AnIsRelatedPredicate, bool AShowEmptyItem,
                                               const QString& AEmptyItemTitle)
    : TOVLPopup(AnOwner) {
  QVBoxLayout* layout = OVLNewPopupLayout(this);
  FTopToolbar = new QWidget(this);
  auto* top = new QGridLayout(FTopToolbar);
  top->setContentsMargins(0, 0, 0, 0);
  top->setHorizontalSpacing(4);
  top->setVerticalSpacing(2);
  top->setColumnStretch(1, 1);
  top->addWidget(new QLabel(QStringLiteral("Режим выбора"), FTopToolbar), 0, 0);
  cmbSelectionMode = new QComboBox(FTopToolbar);
  cmbSelectionMode->setObjectName(QStringLiteral("cmbSelectionMode"));
  cmbSelectionMode->addItems(TreeListSelectionModeItems());
  // The index is set before the data source exists, and the data source takes its first mode from
  // it. The slot that forwards later changes is connected only after both are ready.
  cmbSelectionMode->setCurrentIndex(0);
  // Shrinks with a narrow panel instead of pushing the row out of it.
  cmbSelectionMode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cmbSelectionMode->setMinimumContentsLength(8);
  top->addWidget(cmbSelectionMode, 0, 1);
  layout->addWidget(FTopToolbar);

  lstTreeList = new TCheckTreeView(this);
  lstTreeList->setObjectName(QStringLiteral("lstTreeList"));
  lstTreeList->setHeaderHidden(true);
  lstTreeList->setSortingEnabled(false);
  lstTreeList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstTreeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(lstTreeList, 1);
  edSearch = OVLNewPopupSearchEdit(this, QStringLiteral("edSearch"));
  layout->addWidget(edSearch);

  // The select buttons, then expand and collapse all in the same row.
  QWidget* bottom = OVLNewPopupSelectButtons(
      this, [this] { SelectAllClick(); }, [this] { ClearAllClick(); });
  // The cast is unchecked, so the button row has to be laid out by a QHBoxLayout.
  auto* row = static_cast<QHBoxLayout*>(bottom->layout());
  QToolButton* expand = OVLNewPopupButton(bottom, QStringLiteral("btnExpandAll"),
                                          QStringLiteral("Развернуть"), QStringLiteral("list-add"));
  QToolButton* collapse = OVLNewPopupButton(bottom, QStringLiteral("btnCollapseAll"),
                                            QStringLiteral("Свернуть"), QStringLiteral("list-remove"));
  connect(expand, &QToolButton::clicked, this, [this] { lstTreeList->expandAll(); });
  connect(collapse, &QToolButton::clicked, this, [this] { lstTreeList->collapseAll(); });
  SetKeyboardOrder(edSearch, lstTreeList);
  row->insertWidget(2, expand);
  row->insertWidget(3, collapse);
  layout->addWidget(bottom);

  FDataSource = std::make_unique<TOVLPopupCheckTreeListDataSource>(
      ATree, std::move(AShouldCopyPredicate), std::move(AListOfRelatedClassifiers),
      std::move(AnIsRelatedPredicate), TOVLTreeSelectionMode(cmbSelectionMode->currentIndex()),
      AShowEmptyItem, AEmptyItemTitle);

  lstTreeList->SetDataSource(FDataSource.get());
  lstTreeList->header()->setStretchLastSection(false);
  // With no minimum width, the check column can stay at its fixed 20 pixels whatever the style
  // would ask for.
  lstTreeList->header()->setMinimumSectionSize(0);
  lstTreeList->header()->setSectionResizeMode(KNameColumn, QHeaderView::Stretch);
  lstTreeList->header()->setSectionResizeMode(KCheckColumn, QHeaderView::Fixed);
  lstTreeList->header()->resizeSection(KCheckColumn, 20);
  // The same rule as in the data source's flags(), but read from the popup's own field; the two
  // must agree, or a node could take the focus and not the selection.
  lstTreeList->SetFocusableFunction([this](const QModelIndex& ANode) {
    return FAllowSelectParent || FDataSource->GetRecordNode(ANode)->GetCount() == 0;
  });

  // A new mode governs later ticks only; what is already selected stays.
  connect(cmbSelectionMode, &QComboBox::currentIndexChanged, this,
          [this](int AIndex) { FDataSource->SetSelectionMode(TOVLTreeSelectionMode(AIndex)); });
  connect(edSearch, &QLineEdit::textChanged, this, [this] { SearchTextChanged(); });
  connect(FDataSource.get(), &TOVLPopupCheckTreeListDataSource::NodeTicked, this,
          [this](THierarchyViewItem* ANode) {
            // Refresh raises this counter, so a tick signalled while the nodes are being announced
            // is not taken for the user's.
            if (FUpdating) return;
            // The highlight goes; the focused node stays, so the keyboard goes on from it.
            lstTreeList->clearSelection();
            NodeTicked(ANode);
          });
}

// FDataSource is destroyed before the child widgets, so the tree list must drop its pointer to it
// here.
TOVLPopupCheckTreeList::~TOVLPopupCheckTreeList() { lstTreeList->SetDataSource(nullptr); }

// The cast holds because the constructor gives the toolbar a QGridLayout. Row 0 is taken by the
// selection mode, and a derived class adds its rows from 1 on.
QGridLayout* TOVLPopupCheckTreeList::TopToolbarLayout() const {
  return static_cast<QGridLayout*>(FTopToolbar->layout());
}

// The whole tree is refreshed and not just this node, as a branch tick changes its descendants
// too.
void TOVLPopupCheckTreeList::NodeTicked(THierarchyViewItem*) {
  Refresh();
  UpdateEditText();
  Change();
}

// For use after a fill, when the nodes themselves are new; Refresh is enough when only ticks or
// appearance have changed.
void TOVLPopupCheckTreeList::Rebuild() {
  FDataSource->SetAppearance(FHighlightNoActual, FAllowSelectParent);
  FDataSource->DataChanged();
}

// A counter and not a flag, so that nested refreshes lift the guard only when the outermost one
// ends. Collapsed branches are opened again each time.
void TOVLPopupCheckTreeList::Refresh() {
  ++FUpdating;
  FDataSource->SetAppearance(FHighlightNoActual, FAllowSelectParent);
  FDataSource->AnnounceNodesChanged();
  lstTreeList->expandAll();
  --FUpdating;
}

// A null item clears the selection. The edit text is updated but Change is not called, which the
// click handlers do for the user's actions.
void TOVLPopupCheckTreeList::SetSelectedItem(TBaseClassifierItem* AnItem) {
  FDataSource->SetSelection(AnItem ? QList<TBaseClassifierItem*>{AnItem} : QList<TBaseClassifierItem*>{});
  Refresh();
  UpdateEditText();
}

void TOVLPopupCheckTreeList::SetSelectedItems(const TOVLSelectedItems* AnItems) {
  QList<TBaseClassifierItem*> items;
  if (AnItems)
    for (TBaseClassifierItem* item : *AnItems)
      if (item) items.append(item);
  FDataSource->SetSelection(items);
  Refresh();
  UpdateEditText();
}

// Sets the tick of each node the search leaves visible; hidden nodes keep theirs. Single-item mode
// is forced for the loop, because in branch mode a visible parent would carry its hidden children
// along.
void TOVLPopupCheckTreeList::SelectAllVisible(bool AValue) {
  const TOVLTreeSelectionMode mode = FDataSource->SelectionMode();
  FDataSource->SetSelectionMode(tsmSingleItem);
  // Sorting after each tick would walk the view once per node: 1000 nodes would mean a million
  // membership tests. One sort at the end does the same.
  FDataSource->SetAllowSortSelectedItems(false);
  try {
    THierarchyView& view = FDataSource->View();
    for (int i = 0; i < view.GetFlatCount(); ++i) {
      THierarchyViewItem* node = view.GetFlatItem(i);
      if (lstTreeList->IsNodeVisible(FDataSource->IndexOfNode(node))) FDataSource->SetValue(node, AValue);
    }
  } catch (...) {
    // The mode and the sorting switch are put back before the exception goes on, or later ticks by
    // the user would work in the wrong mode and unsorted.
    FDataSource->SetSelectionMode(mode);
    FDataSource->SetAllowSortSelectedItems(true);
    throw;
  }
  FDataSource->SetSelectionMode(mode);
  // This has to come before SortSelectedItems, which returns at once while sorting is off.
  FDataSource->SetAllowSortSelectedItems(true);
  FDataSource->SortSelectedItems();
  Refresh();
}

void TOVLPopupCheckTreeList::SelectAll() { SelectAllVisible(true); }

void TOVLPopupCheckTreeList::SelectAllClick() {
  SelectAllVisible(true);
  UpdateEditText();
  Change();
}

void TOVLPopupCheckTreeList::ClearAllClick() {
  SelectAllVisible(false);
  UpdateEditText();
  Change();
}

void TOVLPopupCheckTreeList::ClearSelection() {
  edSearch->clear();
  // Lifts the filter right away, so that the refresh below works on the full tree.
  ApplySearch();
  FDataSource->ClearSelection();
  Refresh();
  UpdateEditText();
}

// The steps depend on each other: the fill empties the selection, Rebuild hands the new nodes to
// the tree list, SelectAll ticks them all, hidden or not, and ApplySearch filters the new nodes by
// the text still in the box.
void TOVLPopupCheckTreeList::UpdateControl() {
  FDataSource->DoFill();
  Rebuild();
  FDataSource->SelectAll();
  ApplySearch();
  Refresh();
  UpdateEditText();
  Change();
}

// The selection is left alone; only the mode and the search text go back to their start.
void TOVLPopupCheckTreeList::ResetControl() {
  SetTreeSelectionMode(tsmSingleItem);
  edSearch->clear();
}

// Looks for the first node in flat order that holds the item. If there is none, or the item is not
// in the tree, root stays null and the selection ends up empty.
void TOVLPopupCheckTreeList::SelectBranch(TBaseClassifierItem* ARootItem) {
  THierarchyView& view = FDataSource->View();
  THierarchyViewItem* root = nullptr;
  for (int i = 0; i < view.GetFlatCount() && !root; ++i)
    if (view.GetFlatItem(i)->GetClassifierItem() == ARootItem) root = view.GetFlatItem(i);
  FDataSource->ClearSelection();
  FDataSource->SelectBranch(root);
  Refresh();
  UpdateEditText();
}

bool TOVLPopupCheckTreeList::IsEmptyItemSelected() const {
  TBaseClassifierItem* empty = FDataSource->EmptyItem();
  return empty && FDataSource->SelectedItems()->IndexOf(empty) >= 0;
}

void TOVLPopupCheckTreeList::SetDisplayFullItemName(bool AValue) {
  FDataSource->SetDisplayFullItemName(AValue);
  Refresh();
}

// Refresh passes the new value on to the data source, so that focus and flags change together.
void TOVLPopupCheckTreeList::SetAllowSelectParent(bool AValue) {
  FAllowSelectParent = AValue;
  Refresh();
}

void TOVLPopupCheckTreeList::SetHighlightNoActual(bool AValue) {
  FHighlightNoActual = AValue;
  Refresh();
}

TOVLTreeSelectionMode TOVLPopupCheckTreeList::TreeSelectionMode() const {
  return TOVLTreeSelectionMode(cmbSelectionMode->currentIndex());
}

// Goes through the combo box, whose signal sets the mode in the data source, so that the two do
// not drift apart.
void TOVLPopupCheckTreeList::SetTreeSelectionMode(TOVLTreeSelectionMode AValue) {
  cmbSelectionMode->setCurrentIndex(int(AValue));
}

// Filters only what the tree list shows; the selection is untouched. Expanding comes after the
// filter, so that matches deep in the tree are in sight.
void TOVLPopupCheckTreeList::ApplySearch() {
  OVLFilterTreeList(lstTreeList, KNameColumn, edSearch->text());
  lstTreeList->expandAll();
}

void TOVLPopupCheckTreeList::showEvent(QShowEvent* AEvent) {
  lstTreeList->expandAll();
  TOVLPopup::showEvent(AEvent);
}

// ---- levels ----------------------------------------------------------------------------------------------

TOVLPopupCheckTreeListWithLevels::TOVLPopupCheckTreeListWithLevels(
    QWidget* AnOwner, TBaseHierarchyClassifier* ATree, TShouldCopyPredicate AShouldCopyPredicate,
    QList<TBaseClassifier*> AListOfRelatedClassifiers, TIsRelatedPredicate AnIsRelatedPredicate,
    TTreeListLevels ALevels)
    : TOVLPopupCheckTreeList(AnOwner, ATree, std::move(AShouldCopyPredicate),
                             std::move(AListOfRelatedClassifiers), std::move(AnIsRelatedPredicate)),
      FLevels(std::move(ALevels)) {
  QGridLayout* top = TopToolbarLayout();
  top->addWidget(new QLabel(QStringLiteral("Уровень"), TopToolbar()), 1, 0);
  ccmbLevel = new TOVLCheckComboBox(TopToolbar());
  ccmbLevel->setObjectName(QStringLiteral("ccmbLevel"));
  ccmbLevel->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ccmbLevel->setMinimumContentsLength(8);
  top->addWidget(ccmbLevel, 1, 1);
  connect(ccmbLevel, &TOVLCheckComboBox::CheckedChanged, this, [this] {
    // While the code itself sets the marks, FMarking is above zero and the signal is ignored;
    // otherwise marking a level would tick all of its nodes.
    if (!FMarking) LevelsChanged();
  });
}

void TOVLPopupCheckTreeListWithLevels::UpdateControl() {
  // The base call fills the view, from which the depth is measured below.
  TOVLPopupCheckTreeList::UpdateControl();
  TBaseHierarchyClassifier* tree = DataSource()->Tree();
  const TClass itemClass = tree->GetItemClass();
  // Only the book's own items make levels; related items hung below them do not.
  std::function<int(THierarchyViewItem*)> depthOf = [&](THierarchyViewItem* ANode) {
    // The count stops at the first foreign item and does not look beneath it. Two levels of the
    // tree's own items with energy objects under them give a depth of 2.
    if (!ANode->GetClassifierItem()->InheritsFrom(itemClass)) return 0;
    int deepest = 0;
    for (THierarchyViewItem* child : ANode->GetEnumerator()) deepest = std::max(deepest, depthOf(child));
    return deepest + 1;
  };
  int depth = 0;
  for (int i = 0; i < View().GetRootCount(); ++i) depth = std::max(depth, depthOf(View().GetRootItem(i)));

  ++FMarking;
  ccmbLevel->ClearItems();
  // Each entry stores its depth as its tag, and -1 stands for energy objects. If FLevels leaves
  // out depth 1, the entry at position 1 has tag 2 and reads as level 3. Depths beyond tllFour get
  // no entry.
  for (int i = 0; i < depth && i <= tllFour; ++i)
    if (FLevels.contains(TTreeListLevel(i))) ccmbLevel->AddItem(QStringLiteral("%1 уровень").arg(i + 1), i);
  if (FLevels.contains(tllEnergyObject)) ccmbLevel->AddItem(QStringLiteral("Энергообъекты"), -1);
  --FMarking;
  MarkLevels();
}

// One selected node is enough: with a single root ticked out of five, the first level shows as
// checked. A negative tag matches energy objects at any depth, other tags match the tree's own
// items at exactly that depth.
bool TOVLPopupCheckTreeListWithLevels::IsLevelSelected(int ATag) const {
  auto* source = DataSource();
  const TOVLSelectedItems* selection = source->SelectedItems();
  // With everything selected, the answer is yes for each entry and the walk is spared.
  if (source->IsAllItemsSelected()) return true;
  if (selection->IsEmpty()) return false;
  const TClass itemClass = source->Tree()->GetItemClass();
  THierarchyView& view = source->View();
  for (int i = 0; i < view.GetFlatCount(); ++i) {
    THierarchyViewItem* node = view.GetFlatItem(i);
    TBaseClassifierItem* item = node->GetClassifierItem();
    const bool ofLevel =
        ATag < 0 ? IsEnergyObject(item)
                 : !IsEnergyObject(item) && item->InheritsFrom(itemClass) && DepthOf(node) == ATag;
    if (ofLevel && selection->ContainsItem(item)) return true;
  }
  return false;
}

void TOVLPopupCheckTreeListWithLevels::MarkLevels() {
  // By each entry's own level: with a level left out, positions no longer are depths.
  ++FMarking;
  for (int i = 0; i < ccmbLevel->Count(); ++i)
    ccmbLevel->SetChecked(i, IsLevelSelected(ccmbLevel->ItemData(i).toInt()));
  --FMarking;
  // The marks are recorded as the baseline that LevelsChanged compares with to find which entry
  // the user has switched.
  FLevelStates.clear();
  for (int i = 0; i < ccmbLevel->Count(); ++i) FLevelStates.append(ccmbLevel->IsChecked(i));
}

// Works only on entries whose mark differs from the recorded one, so a level ticked in part stays
// as it is. Going from checked, unchecked to checked, checked adds the nodes of the second entry
// and leaves the first alone. Nodes hidden by the search are changed as well.
void TOVLPopupCheckTreeListWithLevels::LevelsChanged() {
  auto* source = DataSource();
  const TClass itemClass = source->Tree()->GetItemClass();
  THierarchyView& view = source->View();
  QList<bool> states;
  for (int i = 0; i < ccmbLevel->Count(); ++i) states.append(ccmbLevel->IsChecked(i));
  // Valid only up to SortSelectedItems below, which replaces the list.
  TOVLSelectedItems* selection = source->SelectedItems();
  for (int entry = 0; entry < states.size(); ++entry) {
    // An entry with no recorded state counts as unchecked before.
    const bool before = entry < FLevelStates.size() && FLevelStates.at(entry);
    if (states.at(entry) == before) continue;
    const int tag = ccmbLevel->ItemData(entry).toInt();
    for (int i = 0; i < view.GetFlatCount(); ++i) {
      THierarchyViewItem* node = view.GetFlatItem(i);
      TBaseClassifierItem* item = node->GetClassifierItem();
      const bool ofLevel =
          tag < 0 ? IsEnergyObject(item)
                  : !IsEnergyObject(item) && item->InheritsFrom(itemClass) && DepthOf(node) == tag;
      if (!ofLevel) continue;
      if (!before)
        selection->AddItem(item);
      else
        selection->RemoveItem(item);
    }
  }
  source->SortSelectedItems();
  // Stored before the change is announced, so the next comparison starts from these marks.
  FLevelStates = states;
  Refresh();
  UpdateEditText();
  Change();
}

// A single tick can be the first or the last of its level, so the marks are worked out again.
void TOVLPopupCheckTreeListWithLevels::NodeTicked(THierarchyViewItem* AViewItem) {
  TOVLPopupCheckTreeList::NodeTicked(AViewItem);
  MarkLevels();
}

// The guard matters here: if this change reached LevelsChanged, it would tick or untick whole
// levels, including nodes the search hides. The baseline is set to the same value, so the next
// click is compared with what the combo box shows.
void TOVLPopupCheckTreeListWithLevels::SetLevelsChecked(bool AValue) {
  ++FMarking;
  ccmbLevel->SetAllChecked(AValue);
  --FMarking;
  FLevelStates.clear();
  for (int i = 0; i < ccmbLevel->Count(); ++i) FLevelStates.append(AValue);
}

void TOVLPopupCheckTreeListWithLevels::SelectAll() {
  TOVLPopupCheckTreeList::SelectAll();
  SetLevelsChecked(true);
}

void TOVLPopupCheckTreeListWithLevels::ClearSelection() {
  TOVLPopupCheckTreeList::ClearSelection();
  SetLevelsChecked(false);
}

void TOVLPopupCheckTreeListWithLevels::SelectAllClick() {
  TOVLPopupCheckTreeList::SelectAllClick();
  SetLevelsChecked(true);
}

void TOVLPopupCheckTreeListWithLevels::ClearAllClick() {
  TOVLPopupCheckTreeList::ClearAllClick();
  SetLevelsChecked(false);
}

void TOVLPopupCheckTreeListWithLevels::changeEvent(QEvent* AEvent) {
  // isEnabled() also turns false when an ancestor is disabled, so the combo box follows the
  // effective state.
  if (AEvent->type() == QEvent::EnabledChange) ccmbLevel->setEnabled(isEnabled());
  TOVLPopupCheckTreeList::changeEvent(AEvent);
}
