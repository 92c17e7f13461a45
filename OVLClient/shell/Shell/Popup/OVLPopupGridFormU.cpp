/*
 * Fills two single-choice popups from a classifier book: a flat grid and a tree, each with its own
 * model. Items run from the book through the filter and the comparison into the model, and no row
 * exists until the first fill, normally by UpdateControl. A click or Enter puts the chosen item
 * into FSelectedItems, closes the drop-down and refreshes the edit text. A null item in that list
 * means the empty entry was chosen, while an empty list means no choice at all. The grid applies
 * its search by refilling the model; the tree keeps its model and only hides nodes in the view.
 */
#include "Shell/Popup/OVLPopupGridFormU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "platform/widgets/OVLTreeList.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The type is tested before the cast because the event filters pass in events of every kind. Qt
// reports the main Enter key as Key_Return and the keypad one as Key_Enter.
bool IsEnterKey(const QEvent* AEvent) {
  if (AEvent->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(AEvent)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QToolButton* NewBookButton(QWidget* AParent) {
  QToolButton* button =
      OVLNewPopupButton(AParent, QStringLiteral("btnClassifierPopup"), QStringLiteral("Открыть справочник"),
                        QStringLiteral("document-open"));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return button;
}

// Power systems, enterprises and organisations carry their images; other items none.
QIcon NodeImage(const TBaseClassifierItem* AnItem) {
  // A power system and an enterprise are the same type here, told apart only by GetIsEnterprise.
  // Any other type falls through to the empty icon at the end.
  if (const auto* system = ObjectCast<TOVLTESNEnterprise>(AnItem))
    return TOVLImages::Icon(system->GetIsEnterprise() ? QStringLiteral("CLASSIFIER_ENTERPRISE")
                                                      : QStringLiteral("CLASSIFIER_TES"));
  if (ObjectCast<TOVLOrganization>(AnItem))
    return TOVLImages::Icon(QStringLiteral("CLASSIFIER_ORGANIZATION"));
  return {};
}

// Draws the hot-tracked row with the selection colours.
class THighlightDelegate final : public QStyledItemDelegate {
 public:
  // The row is asked for at every paint instead of being stored, so moving the highlight needs
  // nothing but a repaint. A result of -1 matches no row.
  THighlightDelegate(QObject* AParent, std::function<int()> AHighlightedRow)
      : QStyledItemDelegate(AParent), FHighlightedRow(std::move(AHighlightedRow)) {}
  void paint(QPainter* APainter, const QStyleOptionViewItem& AnOption,
             const QModelIndex& AIndex) const override {
    // The option arrives const, so the selected state is set on a copy. The view's real selection
    // stays as it is.
    QStyleOptionViewItem option(AnOption);
    if (AIndex.row() == FHighlightedRow()) option.state |= QStyle::State_Selected;
    QStyledItemDelegate::paint(APainter, option, AIndex);
  }

 private:
  std::function<int()> FHighlightedRow;
};

// A tree whose clicks are reported after the view has handled them, so that an expand or a collapse
// by the same click is known.
class TChoiceTree final : public TOVLTreeList {
 public:
  using TOVLTreeList::TOVLTreeList;
  std::function<void()> OnClicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* AEvent) override {
    // The base handler goes first: an expand or collapse it performs clears the popup's FCanClose
    // through the tree's signals before OnClicked reads that flag.
    TOVLTreeList::mouseReleaseEvent(AEvent);
    if (AEvent->button() == Qt::LeftButton && OnClicked) OnClicked();
  }
};
}  // namespace

// ---- grid data source
// --------------------------------------------------------------------------------------

TOVLPopupGridDataSource::TOVLPopupGridDataSource(TClass AClassifierClass, TOVLItemFilter AFilter,
                                                 TOVLItemComparison AComparer)
    : TOVLPopupListModel(false),
      FClassifierClass(AClassifierClass),
      FComparer(std::move(AComparer)),
      FFilter(std::move(AFilter)),
      FList(std::make_unique<TOVLSelectedItems>()) {
  Q_ASSERT(AClassifierClass);
}

// Rebuilds the list from the book with the given search text. The empty entry is a null item put
// in after the sort, so it stays at row 0 and the comparison never receives it.
void TOVLPopupGridDataSource::DoFill(bool AnAllowNullFlag, const QString& ASearchText) {
  Q_ASSERT(FList);
  // Opened before the old list is dropped, so the views discard their indexes first. The reset
  // ends when the function returns or an exception leaves it.
  const TResetScope reset(*this);
  FSearchText = ASearchText;
  FList = std::make_unique<TOVLSelectedItems>();
  TBaseClassifier* book = ClassifiersController()->Get(FClassifierClass);
  Q_ASSERT(book);
  OVLGetItemListFiltered(
      book,
      [this](TBaseClassifierItem* AnItem) {
        // The caller's filter decides first, and a text is made only for items it lets through and
        // only while a search is active.
        if (FFilter && !FFilter(AnItem)) return false;
        if (FSearchText.isEmpty()) return true;
        // The search looks at the same text the grid shows: with full names on, a word found only
        // in the full name matches; with them off it does not. Case is ignored, so "abc" finds
        // "ABC-1".
        const QString text = FDisplayFullItemName ? OVLGetDisplayFullText(AnItem) : OVLGetDisplayText(AnItem);
        return text.contains(FSearchText, Qt::CaseInsensitive);
      },
      *FList);
  OVLSortItemList(*FList, FComparer);
  // An active search never offers the empty choice.
  if (AnAllowNullFlag && FSearchText.isEmpty()) FList->InsertItem(0, nullptr);
}

// For the empty entry the item is null, so its text is whatever the display text functions give
// for null.
QString TOVLPopupGridDataSource::GetText(int ARow) const {
  TBaseClassifierItem* item = FList->GetItem(ARow);
  return FDisplayFullItemName ? OVLGetDisplayFullText(item) : OVLGetDisplayText(item);
}

// The column is ignored because the check column is hidden and a single text column remains. Roles
// other than the display role get an invalid value, which leaves the view its defaults.
QVariant TOVLPopupGridDataSource::CellValue(int ARecord, int, int ARole) const {
  return ARole == Qt::DisplayRole ? QVariant(GetText(ARecord)) : QVariant();
}

// ---- grid ------------------------------------------------------------------------------------------------

TOVLPopupGrid::TOVLPopupGrid(QWidget* AnOwner, TClass AClassifierClass, TOVLItemFilter AFilter,
                             bool AnAllowNullFlag, TOVLItemComparison AComparer, bool AClassifierPopupVisible,
                             bool ADontClearSelectedItemOnMouseDown)
    : TOVLPopup(AnOwner),
      FDataSource(std::make_unique<TOVLPopupGridDataSource>(AClassifierClass, std::move(AFilter),
                                                            std::move(AComparer))),
      FAllowNullFlag(AnAllowNullFlag),
      FSelectedItems(std::make_unique<TOVLSelectedItems>()),
      FClassifierPopupVisible(AClassifierPopupVisible),
      FDontClearSelectedItemOnMouseDown(ADontClearSelectedItemOnMouseDown) {
  QVBoxLayout* layout = OVLNewPopupLayout(this);
  grdDataView = new TOVLGridView(this);
  grdDataView->setObjectName(QStringLiteral("grdDataView"));
  grdDataView->horizontalHeader()->hide();
  grdDataView->setShowGrid(false);
  grdDataView->setSortingEnabled(false);
  grdDataView->setSelectionMode(QAbstractItemView::SingleSelection);
  grdDataView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdDataView->setTabKeyNavigation(false);
  // FHighlightedRecordIndex counts records of the source while the delegate compares view rows,
  // hence the conversion. With hot tracking off, -1 marks nothing.
  grdDataView->setItemDelegate(new THighlightDelegate(grdDataView, [this] {
    return FAllowHotTrack ? grdDataView->RowIndexOfRecord(FHighlightedRecordIndex) : -1;
  }));
  // The source is set before the column calls below, since they address columns that the header
  // has only once a model is attached.
  grdDataView->SetDataSource(FDataSource.get());
  grdDataView->setColumnHidden(TOVLPopupGridDataSource::KCheckColumn, true);
  grdDataView->horizontalHeader()->setSectionResizeMode(TOVLPopupGridDataSource::KIdentifierColumn,
                                                        QHeaderView::Stretch);
  // Mouse events of an item view arrive at its viewport and key events at the view itself, so the
  // filter is installed on both.
  grdDataView->viewport()->installEventFilter(this);
  layout->addWidget(grdDataView, 1);
  edtSearch = OVLNewPopupSearchEdit(this, QStringLiteral("edtSearch"));
  grdDataView->installEventFilter(this);
  layout->addWidget(edtSearch);
  btnClassifierPopup = NewBookButton(this);
  btnClassifierPopup->setVisible(false);
  layout->addWidget(btnClassifierPopup);
  // Each change refills at once, without the apply timer. Trimming makes a search of blanks only
  // count as empty, which lists everything and allows the empty entry again.
  connect(edtSearch, &QLineEdit::textChanged, this, [this](const QString& AText) {
    FSearchText = AText.trimmed();
    Fill();
  });
  connect(btnClassifierPopup, &QToolButton::clicked, this, [this] {
    ShowClassifierPage(FDataSource->ClassifierClass(), GetSelectedItem(), FIsActiveViewItemForPageForm);
  });
  SetKeyboardOrder(edtSearch, grdDataView);
}

// The view is a child widget and is deleted only by the QWidget base, after the members are gone.
// Detaching it here keeps it from reading the destroyed FDataSource.
TOVLPopupGrid::~TOVLPopupGrid() { grdDataView->SetDataSource(nullptr); }

// The highlight is an index into the old list and could mark a different item after the refill, so
// it is dropped.
void TOVLPopupGrid::Fill() {
  FDataSource->DoFill(FAllowNullFlag, FSearchText);
  FHighlightedRecordIndex = -1;
}

// Null is a real choice only with FAllowNullFlag: the selection then holds one null item,
// otherwise it stays empty. Raises no change callback itself.
void TOVLPopupGrid::SetSelectedItem(TBaseClassifierItem* AnItem) {
  grdDataView->SetFocusedRecordIndex(-1);
  FSelectedItems->Clear();
  if (AnItem || FAllowNullFlag) {
    const int row = FDataSource->IndexOf(AnItem);
    if (row >= 0) grdDataView->SetFocusedRecordIndex(row);
    // Added even when no row was found, for example because the search hides the item; only the
    // focus is missing then.
    FSelectedItems->AddItem(AnItem);
  }
  UpdateEditText();
}

// Leaves the selection empty even with FAllowNullFlag, unlike SetSelectedItem(nullptr), which then
// stores the null item.
void TOVLPopupGrid::ClearSelection() {
  grdDataView->SetFocusedRecordIndex(-1);
  FSelectedItems->Clear();
  UpdateEditText();
}

void TOVLPopupGrid::UpdateControl() {
  // Read before the selection is cleared, as it comes from that very list.
  TBaseClassifierItem* chosen = GetSelectedItem();
  const bool hadChoice = !FSelectedItems->IsEmpty();
  FSelectedItems->Clear();
  grdDataView->SetFocusedRecordIndex(-1);
  // The refill uses the current search text too, so a choice that the search does not match is
  // dropped just like one the filter rejects.
  Fill();
  // A choice that no longer passes the filter becomes an empty one.
  if (hadChoice && (FDataSource->IndexOf(chosen) >= 0 || !chosen))
    SetSelectedItem(chosen);
  else
    SetSelectedItem(nullptr);
  // The constructor hides the button, so it can appear only from the first UpdateControl on.
  btnClassifierPopup->setVisible(FClassifierPopupVisible);
}

// Refills while keeping the focus on the same item rather than the same row: an item focused at
// row 5 that lands at row 2 is focused at row 2. Without a focused item, or on the empty entry, no
// focus is restored. FSelectedItems is not touched.
void TOVLPopupGrid::UpdateData() {
  const int focused = grdDataView->FocusedRecordIndex();
  TBaseClassifierItem* current = focused >= 0 ? FDataSource->GetItem(focused) : nullptr;
  Fill();
  const int row = FDataSource->IndexOf(current);
  if (current && row >= 0) grdDataView->SetFocusedRecordIndex(row);
}

// Clearing a non-empty edit emits textChanged, which refills the grid. An edit that is already
// empty emits nothing, so the list then stays as it is.
void TOVLPopupGrid::ResetControl() { edtSearch->clear(); }

// The refill is needed beyond new captions, because the search matches against the text form in
// use and may now let other items through.
void TOVLPopupGrid::SetDisplayFullItemName(bool AValue) {
  FDataSource->SetDisplayFullItemName(AValue);
  UpdateData();
}

// AnyRow tells a hit on a row from a click beside the rows, as AnItem is null for the empty entry
// too. A hit replaces the selection; a miss clears it, or keeps it with
// FDontClearSelectedItemOnMouseDown. In each case the popup closes and Change is raised.
void TOVLPopupGrid::Choose(TBaseClassifierItem* AnItem, bool AnyRow) {
  if (!FDontClearSelectedItemOnMouseDown || AnyRow) {
    FSelectedItems->Clear();
    if (AnyRow) FSelectedItems->AddItem(AnItem);
  }
  // The selection must be final by now, since the edit takes its text from it at the close.
  CloseDropDown();
  UpdateEditText();
  Change();
}

void TOVLPopupGrid::SetHighlighted(int ARow) {
  // Mouse moves within one row end here, which saves a repaint for each of them.
  if (ARow == FHighlightedRecordIndex) return;
  FHighlightedRecordIndex = ARow;
  // Takes the focus off another row so that two rows are not marked at once. With ARow at -1 the
  // pointer is over no row and the focus stays.
  if (ARow >= 0 && grdDataView->FocusedRecordIndex() != ARow) grdDataView->SetFocusedRecordIndex(-1);
  grdDataView->viewport()->update();
}

bool TOVLPopupGrid::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == grdDataView->viewport()) {
    if (AEvent->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(AEvent);
      // Below the last row rowAt gives -1; a negative record then reaches Choose as a miss, with
      // no item read from the source.
      const int record = grdDataView->RecordIndexOfRow(grdDataView->rowAt(mouse->position().toPoint().y()));
      Choose(record >= 0 ? FDataSource->GetItem(record) : nullptr, record >= 0);
      // The press is consumed, so the grid does not move its own focus or selection for it.
      return true;
    }
    if (AEvent->type() == QEvent::MouseMove && FAllowHotTrack) {
      auto* mouse = static_cast<QMouseEvent*>(AEvent);
      SetHighlighted(grdDataView->RecordIndexOfRow(grdDataView->rowAt(mouse->position().toPoint().y())));
    }
  } else if (IsEnterKey(AEvent)) {
    // The row the keyboard moved to, else the top row (what the search left first).
    const int focused = AWatched == grdDataView ? grdDataView->FocusedRecordIndex() : -1;
    // The focus counts only when Enter came from the grid. From elsewhere row 0 is taken: the
    // first match during a search, or the empty entry when it is allowed and the search is empty.
    if (focused >= 0)
      Choose(FDataSource->GetItem(focused), true);
    else if (FDataSource->GetRecordCount() > 0)
      Choose(FDataSource->GetItem(0), true);
    // Enter is consumed even when the list is empty; nothing is chosen then and the popup stays
    // open.
    return true;
  }
  return TOVLPopup::eventFilter(AWatched, AEvent);
}

// ---- tree ---------------------------------------------------------------------------------------------

TOVLPopupTreeListDataSource::TOVLPopupTreeListDataSource(TClass AClassifierClass,
                                                         TShouldCopyPredicate AFilter, bool AnAllowNullFlag,
                                                         TGetDisplayValueFunc AOnGetDisplayValueFunc)
    : FFilter(std::move(AFilter)),
      FClassifierClass(AClassifierClass),
      FAllowNullFlag(AnAllowNullFlag),
      FOnGetDisplayValueFunc(std::move(AOnGetDisplayValueFunc)) {
  // Fill casts the book to TBaseHierarchyClassifier without a check, so the class must descend
  // from it.
  Q_ASSERT(AClassifierClass && AClassifierClass->InheritsFrom(TBaseHierarchyClassifier::ClassInfo()));
}

TOVLPopupTreeListDataSource::~TOVLPopupTreeListDataSource() = default;

// Fills FView from the book, then wraps its items in nodes of its own that add the sorted order,
// row numbers and the empty entry. All earlier indexes become invalid.
void TOVLPopupTreeListDataSource::Fill(const TOVLItemComparison& AComparer) {
  beginResetModel();
  // Ends the reset on every way out, including an exception during the fill; without it the views
  // would stay in the middle of a reset.
  struct TEndReset {
    TOVLPopupTreeListDataSource* FSource;
    ~TEndReset() { FSource->endResetModel(); }
  } endReset{this};
  // FRoots and FFirstNodes hold plain pointers to nodes owned by FNodes, so the three are emptied
  // together, before FView replaces the items the nodes point to.
  FRoots.clear();
  FFirstNodes.clear();
  FNodes.clear();
  auto* book = static_cast<TBaseHierarchyClassifier*>(ClassifiersController()->Get(FClassifierClass));
  FView.Fill(book, FFilter, QString(), false, {}, {});
  const auto newNode = [this](THierarchyViewItem* AViewItem, TNode* AParent) {
    // Each node is allocated on its own so that its address survives the growth of FNodes;
    // parents, children and model indexes all keep that address.
    FNodes.push_back(std::make_unique<TNode>());
    TNode* node = FNodes.back().get();
    node->ViewItem = AViewItem;
    node->Parent = AParent;
    return node;
  };
  // Works on its own copy of the list, so the order inside FView is unchanged. Without a
  // comparison that order is used, and equal items keep it as well.
  const auto sorted = [&](QList<THierarchyViewItem*> ANodes) {
    if (AComparer)
      std::stable_sort(ANodes.begin(), ANodes.end(), [&](THierarchyViewItem* a, THierarchyViewItem* b) {
        return AComparer(a->GetClassifierItem(), b->GetClassifierItem()) < 0;
      });
    return ANodes;
  };
  std::function<void(THierarchyViewItem*, TNode*, std::vector<TNode*>&)> add =
      [&](THierarchyViewItem* AViewItem, TNode* AParent, std::vector<TNode*>& ASiblings) {
        TNode* node = newNode(AViewItem, AParent);
        // The row is the number of siblings already added: the first gets 0, the third 2. It must
        // match the position in ASiblings, because parent and IndexOfItem build indexes from it.
        node->Row = int(ASiblings.size());
        ASiblings.push_back(node);
        FFirstNodes.insert(AViewItem->GetClassifierItem(), node);  // depth first: a later one never wins
        for (THierarchyViewItem* child : sorted(AViewItem->GetEnumerator())) add(child, node, node->Children);
      };
  // The empty entry is a root without a view item. It goes in before the sorted roots, so the
  // first real root gets row 1.
  if (FAllowNullFlag) FRoots.push_back(newNode(nullptr, nullptr));
  QList<THierarchyViewItem*> roots;
  for (int i = 0; i < FView.GetRootCount(); ++i) roots.append(FView.GetRootItem(i));
  for (THierarchyViewItem* root : sorted(roots)) add(root, nullptr, FRoots);
}

// An invalid index stands for the invisible root, as usual in Qt models.
const std::vector<TOVLPopupTreeListDataSource::TNode*>& TOVLPopupTreeListDataSource::ChildrenOf(
    const QModelIndex& AParent) const {
  return AParent.isValid() ? NodeOf(AParent)->Children : FRoots;
}

// Null both for an invalid index and for the empty entry; IsEmptyEntry tells the two apart.
TBaseClassifierItem* TOVLPopupTreeListDataSource::ItemOf(const QModelIndex& ANode) const {
  const TNode* node = ANode.isValid() ? NodeOf(ANode) : nullptr;
  return node && node->ViewItem ? node->ViewItem->GetClassifierItem() : nullptr;
}

bool TOVLPopupTreeListDataSource::IsEmptyEntry(const QModelIndex& ANode) const {
  return ANode.isValid() && !NodeOf(ANode)->ViewItem;
}

bool TOVLPopupTreeListDataSource::HasChildren(const QModelIndex& ANode) const {
  return ANode.isValid() && !NodeOf(ANode)->Children.empty();
}

// An item without a node, like null, gives an invalid index, so callers must test the result
// before they focus it.
QModelIndex TOVLPopupTreeListDataSource::IndexOfItem(const TBaseClassifierItem* AnItem) const {
  TNode* node = AnItem ? FFirstNodes.value(AnItem) : nullptr;
  return node ? createIndex(node->Row, 0, node) : QModelIndex();
}

QModelIndex TOVLPopupTreeListDataSource::index(int ARow, int AColumn, const QModelIndex& AParent) const {
  // Checks row and column against rowCount and columnCount, which keeps the access below within
  // the list.
  if (!hasIndex(ARow, AColumn, AParent)) return {};
  return createIndex(ARow, AColumn, ChildrenOf(AParent).at(size_t(ARow)));
}

QModelIndex TOVLPopupTreeListDataSource::parent(const QModelIndex& AChild) const {
  const TNode* node = AChild.isValid() ? NodeOf(AChild) : nullptr;
  // Root nodes have no parent node and report an invalid parent, which puts them at the top level.
  if (!node || !node->Parent) return {};
  return createIndex(node->Parent->Row, 0, node->Parent);
}

int TOVLPopupTreeListDataSource::rowCount(const QModelIndex& AParent) const {
  // Qt trees hang children on column 0 only.
  if (AParent.column() > 0) return 0;
  return int(ChildrenOf(AParent).size());
}

int TOVLPopupTreeListDataSource::columnCount(const QModelIndex&) const { return 1; }

QString TOVLPopupTreeListDataSource::NodeText(const TNode* ANode, int AColumn) const {
  if (!ANode->ViewItem) return QStringLiteral("-");
  TBaseClassifierItem* item = ANode->ViewItem->GetClassifierItem();
  Q_ASSERT(item);
  // A display function takes over the text of every column, and FDisplayFullItemName then has no
  // effect. The empty entry never reaches it.
  if (FOnGetDisplayValueFunc) {
    QVariant value;
    FOnGetDisplayValueFunc(item, AColumn, value);
    return value.toString();
  }
  if (AColumn != 0) return {};
  return FDisplayFullItemName ? OVLGetDisplayFullText(item) : OVLGetDisplayText(item);
}

QVariant TOVLPopupTreeListDataSource::data(const QModelIndex& AIndex, int ARole) const {
  if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return {};
  const TNode* node = NodeOf(AIndex);
  switch (ARole) {
    case Qt::DisplayRole:
      return NodeText(node, AIndex.column());
    case Qt::DecorationRole:
      return node->ViewItem ? NodeImage(node->ViewItem->GetClassifierItem()) : QVariant();
    case Qt::ForegroundRole:
      // Grey marks the parents that cannot be chosen; the condition must stay the same as in
      // flags.
      return !FAllowSelectParent && !node->Children.empty() ? QColor(Qt::gray) : QVariant();
    case OVLClassifierItemRole:
      return node->ViewItem ? ObjectToVar(node->ViewItem->GetClassifierItem()) : QVariant();
    default:
      return {};
  }
}

Qt::ItemFlags TOVLPopupTreeListDataSource::flags(const QModelIndex& AIndex) const {
  if (!AIndex.isValid()) return Qt::NoItemFlags;
  // Still enabled, so that the node can be expanded although it cannot be selected.
  if (!FAllowSelectParent && !NodeOf(AIndex)->Children.empty()) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

TOVLPopupTreeList::TOVLPopupTreeList(QWidget* AnOwner, TClass AClassifierClass, TShouldCopyPredicate AFilter,
                                     bool AnAllowNullFlag, TOVLItemComparison AComparer,
                                     TGetDisplayValueFunc AOnGetDisplayValueFunc)
    : TOVLPopup(AnOwner),
      FDataSource(std::make_unique<TOVLPopupTreeListDataSource>(
          AClassifierClass, std::move(AFilter), AnAllowNullFlag, std::move(AOnGetDisplayValueFunc))),
      FSelectedItems(std::make_unique<TOVLSelectedItems>()),
      FComparer(std::move(AComparer)) {
  QVBoxLayout* layout = OVLNewPopupLayout(this);
  auto* tree = new TChoiceTree(this);
  lstTreeList = tree;
  lstTreeList->setObjectName(QStringLiteral("lstTreeList"));
  lstTreeList->setHeaderHidden(true);
  lstTreeList->header()->setStretchLastSection(true);
  lstTreeList->setSortingEnabled(false);
  lstTreeList->setSelectionMode(QAbstractItemView::SingleSelection);
  lstTreeList->setExpandsOnDoubleClick(false);
  lstTreeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstTreeList->SetDataSource(FDataSource.get());
  // The same rule as in the model's flags, applied to the focus. The flag is read at each call, so
  // a later SetAllowSelectParent takes effect without setting the function again.
  lstTreeList->SetFocusableFunction(
      [this](const QModelIndex& ANode) { return FAllowSelectParent || !FDataSource->HasChildren(ANode); });
  lstTreeList->installEventFilter(this);
  layout->addWidget(lstTreeList, 1);
  edtSearch = OVLNewPopupSearchEdit(this, QStringLiteral("edtSearch"));
  layout->addWidget(edtSearch);
  btnClassifierPopup = NewBookButton(this);
  layout->addWidget(btnClassifierPopup);
  SetKeyboardOrder(edtSearch, lstTreeList);
  // The click that expands or collapses a node chooses nothing.
  connect(lstTreeList, &TOVLTreeList::expanded, this, [this] { FCanClose = false; });
  connect(lstTreeList, &TOVLTreeList::collapsed, this, [this] { FCanClose = false; });
  tree->OnClicked = [this] { Clicked(); };
  // Filters the nodes in the view and leaves the model alone, so indexes and the choice survive
  // typing. Expanding afterwards brings matches inside collapsed branches into sight.
  connect(edtSearch, &QLineEdit::textChanged, this, [this](const QString& AText) {
    OVLFilterTreeList(lstTreeList, 0, AText);
    lstTreeList->expandAll();
  });
  connect(btnClassifierPopup, &QToolButton::clicked, this,
          [this] { ShowClassifierPage(FDataSource->ClassifierClass(), GetSelectedItem()); });
}

// As in the grid, the view is destroyed after FDataSource and must let go of it first.
TOVLPopupTreeList::~TOVLPopupTreeList() { lstTreeList->SetDataSource(nullptr); }

// The popup's flag steers the focus, the source's flag the colours and item flags, so both must
// change together. The repaint shows the new colours.
void TOVLPopupTreeList::SetAllowSelectParent(bool AValue) {
  FAllowSelectParent = AValue;
  FDataSource->SetAllowSelectParent(AValue);
  lstTreeList->viewport()->update();
}

// Null always leaves the selection empty here, even when the tree lists an empty entry; only
// choosing that entry stores a null item.
void TOVLPopupTreeList::SetSelectedItem(TBaseClassifierItem* AnItem) {
  lstTreeList->SetFocusedNode({});
  FSelectedItems->Clear();
  if (AnItem) {
    const QModelIndex node = FDataSource->IndexOfItem(AnItem);
    if (node.isValid()) {
      // Opens the ancestors from the nearest one up to the root, so that the node is visible when
      // it gets the focus.
      for (QModelIndex parent = node.parent(); parent.isValid(); parent = parent.parent())
        lstTreeList->SetNodeExpanded(parent, true);
      lstTreeList->SetFocusedNode(node);
    }
    FSelectedItems->AddItem(AnItem);  // kept although no node shows it
  }
  UpdateEditText();
}

void TOVLPopupTreeList::ClearSelection() {
  FSelectedItems->Clear();
  lstTreeList->SetFocusedNode({});
  UpdateEditText();
}

// Reloads the tree and puts the earlier choice back. Unlike in the grid, a choice the filter no
// longer lets through is kept.
void TOVLPopupTreeList::UpdateControl() {
  TBaseClassifierItem* chosen = GetSelectedItem();
  FSelectedItems->Clear();
  // The focus is released before Fill destroys the nodes that the view's indexes point to.
  lstTreeList->SetFocusedNode({});
  FDataSource->Fill(FComparer);
  // A model reset loses which rows were hidden or expanded, so the search and the expansion are
  // applied again.
  OVLFilterTreeList(lstTreeList, 0, edtSearch->text());
  lstTreeList->expandAll();
  FCanClose = true;
  SetSelectedItem(chosen);
}

void TOVLPopupTreeList::ResetControl() { edtSearch->clear(); }

// A click on a node's arrow first clears FCanClose through the expanded or collapsed signal; this
// call then only sets it again and returns. The next plain click finds it true and chooses.
void TOVLPopupTreeList::Clicked() {
  if (!FCanClose) {
    FCanClose = true;
    return;
  }
  ChooseFocused();
}

void TOVLPopupTreeList::ChooseFocused() {
  FSelectedItems->Clear();
  const QModelIndex node = lstTreeList->FocusedNode();
  // For the empty entry ItemOf gives null, so the selection holds one null item. Without a focused
  // node it stays empty, and the popup closes all the same.
  if (node.isValid()) FSelectedItems->AddItem(FDataSource->ItemOf(node));
  CloseDropDown();
  UpdateEditText();
}

bool TOVLPopupTreeList::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (IsEnterKey(AEvent)) {
    // From the search: the first node it left, unless the keyboard already focused one.
    if (!lstTreeList->FocusedNode().isValid()) {
      const QModelIndex first = lstTreeList->VisibleNodeAt(0);
      if (first.isValid()) lstTreeList->SetFocusedNode(first);
    }
    // Asked again because the search may have left no node to focus; nothing is chosen then and
    // the popup stays open.
    if (lstTreeList->FocusedNode().isValid()) ChooseFocused();
    // A dialog around the tree still gets its Enter.
    return false;
  }
  return TOVLPopup::eventFilter(AWatched, AEvent);
}

// Every showing starts with the tree expanded and an empty search, whatever the last use left
// behind.
void TOVLPopupTreeList::showEvent(QShowEvent* AEvent) {
  lstTreeList->expandAll();
  // Set after the expansion, so that an expanded signal raised by it could not swallow the first
  // click.
  FCanClose = true;
  edtSearch->clear();
  TOVLPopup::showEvent(AEvent);
}
