/*
 * Implements the base behaviour of drop-down popups plus the list helpers, table model, grid and
 * small widgets that concrete popups build on. A popup lives in one host at a time, either a popup
 * edit or a panel, and has to be detached before it moves to the other. Typing in the search box
 * travels through a posted message to a single-shot timer, which finally calls ApplySearch(). When
 * the popup edit announces its closing, the text for the edit is made from the current selection.
 * The free functions fill, compare, sort and filter item lists apart from any popup.
 */
#include "Shell/Popup/OVLPopupFormU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "OVLUndoControllerU.h"
#include "Shell/OVLFunctionsU.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "platform/widgets/OVLPostedMessages.h"
#include "platform/widgets/OVLTreeList.h"

#include <QColor>
#include <QHBoxLayout>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {
// The limit is inclusive: 50 items are still joined into one text, 51 give the placeholder when
// truncation is on.
constexpr int KMaxJoinedItems = 50;
}

TOVLPopup::TOVLPopup(QWidget* AnOwner) : QWidget(AnOwner), FApplyFilterTimer(new QTimer(this)) {
  setWindowFlag(Qt::FramelessWindowHint);
  FApplyFilterTimer->setSingleShot(true);
  FApplyFilterTimer->setTimerType(Qt::PreciseTimer);
  connect(FApplyFilterTimer, &QTimer::timeout, this, [this] { ApplySearch(); });
}

// The base class drops connections only after this body and the members are gone, so the edit is
// disconnected here first. Otherwise a late ClosePopup would run UpdateEditText() on a
// half-destroyed popup.
TOVLPopup::~TOVLPopup() {
  FApplyFilterTimer->stop();
  if (FPopupEdit) disconnect(FPopupEdit, nullptr, this, nullptr);
  FOnChange = nullptr;
}

// Needs a popup with no host yet. The edit's closing signal is what later writes the selection
// back as text, so the connection must last as long as the attachment.
void TOVLPopup::AttachToPopupEdit(TOVLPopupEdit* APopupEdit) {
  Q_ASSERT(APopupEdit && !FPopupEdit && !FPanel);
  FPopupEdit = APopupEdit;
  APopupEdit->SetPopupMinWidth(250);
  APopupEdit->SetPopupWidth(APopupEdit->width());
  APopupEdit->SetPopupControl(this);
  connect(APopupEdit, &TOVLPopupEdit::ClosePopup, this, [this] { UpdateEditText(); });
  resize(APopupEdit->width(), height());
}

void TOVLPopup::DetachFromPopupEdit() {
  if (!FPopupEdit) return;
  Q_ASSERT(!FPanel);
  disconnect(FPopupEdit, nullptr, this, nullptr);
  // The edit may have been given another popup meanwhile; clearing unconditionally would remove
  // that one.
  if (FPopupEdit->PopupControl() == this) FPopupEdit->SetPopupControl(nullptr);
  FPopupEdit = nullptr;
}

// The popup must have no parent and no host. A layout already on the panel is reused, and its
// margins are set to zero for everything it holds.
void TOVLPopup::AttachToPanel(QWidget* APanel) {
  Q_ASSERT(APanel && !FPanel && !FPopupEdit && !parentWidget());
  FPanel = APanel;
  auto* layout = APanel->layout() ? APanel->layout() : new QVBoxLayout(APanel);
  layout->setContentsMargins(0, 0, 0, 0);
  setParent(APanel);
  layout->addWidget(this);
  // Changing the parent hides a widget, so it has to be shown again explicitly.
  show();
}

// Hiding comes first, because a visible widget without a parent would become a window of its own.
// Afterwards the popup has no parent, so the caller must delete it or attach it again.
void TOVLPopup::DetachFromPanel() {
  Q_ASSERT(FPanel && parentWidget() == FPanel && !FPopupEdit);
  hide();
  if (FPanel->layout()) FPanel->layout()->removeWidget(this);
  setParent(nullptr);
  FPanel = nullptr;
}

TBaseClassifierItem* TOVLPopup::GetSelectedItem() {
  const TOVLSelectedItems* items = GetSelectedItems();
  return items && !items->IsEmpty() ? items->GetItem(0) : nullptr;
}

// Runs UpdateControl() with the change handler taken out, so Change() stays silent meanwhile. The
// handler is put back on both the normal and the throwing path; one assigned during the update is
// overwritten.
void TOVLPopup::UpdateControlNoChange() {
  TChangeHandler handler = std::move(FOnChange);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  FOnChange = nullptr;
  try {
    UpdateControl();
  } catch (...) {
    FOnChange = std::move(handler);
    throw;
  }
  FOnChange = std::move(handler);
}

QString TOVLPopup::GetDisplayText() {
  // The count is asked first, so a large selection returns without the list being requested. The
  // list's own count is tested again below, in case SelectedCount() gave a smaller figure.
  if (FTruncatedDisplayText && SelectedCount() > KMaxJoinedItems)
    return QStringLiteral("<Несколько значений>");
  const TOVLSelectedItems* items = GetSelectedItems();
  if (!items) return {};
  if (FTruncatedDisplayText && items->GetCount() > KMaxJoinedItems)
    return QStringLiteral("<Несколько значений>");
  // The edit always shows short texts, whatever the list shows.
  return OVLPopupGetDisplayText(*items, false);
}

void TOVLPopup::CloseDropDown() {
  if (FPopupEdit && FPopupEdit->IsDroppedDown()) FPopupEdit->CloseUp(TOVLPopupCloseReason::Close);
}

void TOVLPopup::Change() {
  if (FOnChange) FOnChange(this);
}

// Does nothing in a panel, or while the text is held.
void TOVLPopup::UpdateEditText() {
  if (FPopupEdit && !FEditTextHeld) FPopupEdit->SetText(GetDisplayText());
}

void TOVLPopup::SearchTextChanged() { OVLPostMessage(this, OVL_WM_POPUP_SEARCH); }

bool TOVLPopup::event(QEvent* AEvent) {
  if (TOVLMessageEvent::Cast(AEvent, OVL_WM_POPUP_SEARCH)) {
    // Restarting the timer on each message delays the search until typing pauses: three quick
    // keystrokes lead to one ApplySearch(), a full interval after the last.
    FApplyFilterTimer->stop();
    FApplyFilterTimer->start(TOVLTimerIntervals::FilterApply());
    return true;
  }
  return QWidget::event(AEvent);
}

// Focus given to the popup goes to the search box, and Tab leads from there to the list. The event
// filter installed here is what makes the Down key work in eventFilter().
void TOVLPopup::SetKeyboardOrder(QLineEdit* ASearchEdit, QAbstractItemView* AList) {
  FSearchEdit = ASearchEdit;
  FList = AList;
  setFocusProxy(ASearchEdit);
  setTabOrder(ASearchEdit, AList);
  ASearchEdit->installEventFilter(this);
}

bool TOVLPopup::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FSearchEdit && FList && AEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Down) {
    // The list focuses its first row by itself when it has none.
    FList->setFocus(Qt::TabFocusReason);
    // Consumes the key, so the search box does not handle it as well.
    return true;
  }
  return QWidget::eventFilter(AWatched, AEvent);
}

void TOVLPopup::keyPressEvent(QKeyEvent* AEvent) {
  const bool enter = AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
  // Enter is taken only while the edit is dropped down; in a panel it goes on to the base class.
  if (enter && FPopupEdit && FPopupEdit->IsDroppedDown()) {
    FPopupEdit->CloseUp(TOVLPopupCloseReason::Enter);
    return;
  }
  QWidget::keyPressEvent(AEvent);
}

// Without an installed hook nothing happens, and the undo stack is kept.
void TOVLPopup::ShowClassifierPage(TClass AClass, TBaseClassifierItem* AnItem,
                                   const std::function<bool(TBaseClassifierItem*)>& AFocusPredicate) {
  const auto& show = OVLPopupWindowHooks().ShowClassifierPopupForm;
  if (!show) return;
  show(AClass, AnItem, AFocusPredicate);
  // The page may have edited the book: what the stack recorded there is not this screen's to undo.
  OVLUndoController()->Clear();
  // The selection and rows are brought up to date only after the page returns, since it may have
  // changed the items they show.
  UpdateControl();
}

// One shared instance, created on first use and returned by reference, so a hook installed through
// it is seen by all callers.
TOVLPopupWindowHooks& OVLPopupWindowHooks() {
  static TOVLPopupWindowHooks hooks;
  return hooks;
}

QColor OVLNoActualColor() { return QColor(128, 0, 0); }

namespace {

// What OVLGetItemListFiltered lists, in its order, each to AVisit until it answers false.
template <class TVisit>
void ForEachListed(const TBaseClassifier& ABook, const TOVLItemFilter& AFilter, TVisit AVisit) {
  // A hierarchy is walked through its flat list, which reaches nested items; other books through
  // their plain list. The required-field test below applies to hierarchies alone.
  const bool tree = ABook.InheritsFrom(TBaseHierarchyClassifier::ClassInfo());
  const int count = tree ? ABook.GetFlatItemCount() : ABook.GetItemCount();
  for (int i = 0; i < count; ++i) {
    TBaseClassifierItem* item = tree ? ABook.GetFlatItem(i) : ABook.GetItem(i);
    if (AFilter && !AFilter(item)) continue;
    if (tree && !OVLIsRequirementFieldFilling(item)) continue;
    if (!AVisit(item)) return;
  }
}

}  // namespace

// Appends to the list without clearing it. The reserved size is an upper bound, as the filter may
// reject items.
void OVLGetItemListFiltered(TBaseClassifier* ABook, const TOVLItemFilter& AFilter, TOVLSelectedItems& AList) {
  Q_ASSERT(ABook);
  const bool tree = ABook->InheritsFrom(TBaseHierarchyClassifier::ClassInfo());
  AList.Reserve(AList.GetCount() + (tree ? ABook->GetFlatItemCount() : ABook->GetItemCount()));
  ForEachListed(*ABook, AFilter, [&AList](TBaseClassifierItem* AnItem) {
    AList.AddItem(AnItem);
    return true;
  });
}

// True when the list holds exactly the book's listed items in the same order. For a book A, B, C,
// the list A, B fails at C, where the position 2 is past its end; the list A, B, C, D passes every
// step but fails the final count, 3 against 4. An empty list answers false even for an empty book.
bool OVLListHoldsTheBookAsIs(const TOVLSelectedItems& AList, const TBaseClassifier& ABook) {
  if (AList.IsEmpty()) return false;
  int at = 0;
  bool same = true;
  ForEachListed(ABook, {}, [&](TBaseClassifierItem* AnItem) {
    same = at < AList.GetCount() && AList.GetItem(at) == AnItem;
    ++at;
    return same;
  });
  return same && at == AList.GetCount();
}

// Without a comparison the order stays as it is. The order vector holds old positions in their new
// sequence: items C, A, B sorted by name give 1, 2, 0. The stable sort keeps items that compare
// equal in their previous order.
void OVLSortItemList(TOVLSelectedItems& AList, const TOVLItemComparison& AComparison) {
  if (!AComparison) return;
  const QList<TBaseClassifierItem*> items = AList.ToArray();
  // The simple comparison makes its texts once per item, not twice per comparison. The entries are put
  // in order in place: the list is not indexed a second time.
  using TPlain = int (*)(const TBaseClassifierItem*, const TBaseClassifierItem*);
  std::vector<int> order;
  // The target is found only if the comparison holds this plain function pointer itself; the same
  // function wrapped in a lambda takes the general path.
  if (const TPlain* plain = AComparison.target<TPlain>(); plain && *plain == &OVLSimpleComparison) {
    order = OVLSimpleComparisonOrder(items);
  } else {
    order.resize(size_t(items.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return AComparison(items[a], items[b]) < 0; });
  }
  AList.Reorder(order);
}

// Blank text, spaces included, unhides everything; other text is matched as a case-insensitive
// substring of the given column.
void OVLFilterTreeList(TOVLTreeList* ATree, int AColumn, const QString& AText) {
  if (AText.trimmed().isEmpty()) {
    ATree->Proxy()->SetHiddenKeys({});
    return;
  }
  OVLFilterTreeList(ATree, [&](const QModelIndex& ANode) {
    return ANode.siblingAtColumn(AColumn).data().toString().contains(AText, Qt::CaseInsensitive);
  });
}

// Skipped for an empty model, where the last row would be -1 and the index invalid.
void TOVLPopupListModel::AnnounceRowsChanged() {
  if (RowsListed() && rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Rows have no children: a valid parent must answer zero, or views would treat the table as a
// tree.
int TOVLPopupListModel::rowCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : RecordCount();
}

int TOVLPopupListModel::columnCount(const QModelIndex& AParent) const {
  return AParent.isValid() ? 0 : ColumnCount();
}

QVariant TOVLPopupListModel::data(const QModelIndex& AIndex, int ARole) const {
  if (!checkIndex(AIndex, CheckIndexOption::IndexIsValid)) return {};
  // The item is answered for any column, the tick column included, so this test must come before
  // the one for ticks.
  if (ARole == OVLClassifierItemRole) return ObjectToVar(RecordItem(AIndex.row()));
  if (FCheckable && AIndex.column() == 0)
    return ARole == Qt::CheckStateRole ? QVariant(IsRecordTicked(AIndex.row()) ? Qt::Checked : Qt::Unchecked)
                                       : QVariant();
  return CellValue(AIndex.row(), AIndex.column(), ARole);
}

Qt::ItemFlags TOVLPopupListModel::flags(const QModelIndex& AIndex) const {
  if (!AIndex.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (FCheckable && AIndex.column() == 0) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

// Accepts nothing but a tick in column 0 of a checkable model. A partial state counts as unticked,
// and the views are told after the record has changed.
bool TOVLPopupListModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) {
  if (!FCheckable || !checkIndex(AIndex, CheckIndexOption::IndexIsValid) || AIndex.column() != 0 ||
      ARole != Qt::CheckStateRole)
    return false;
  TickRecord(AIndex.row(), Qt::CheckState(AValue.toInt()) == Qt::Checked);
  emit dataChanged(AIndex, AIndex, {Qt::CheckStateRole});
  return true;
}

QVBoxLayout* OVLNewPopupLayout(QWidget* APopup) {
  auto* layout = new QVBoxLayout(APopup);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  return layout;
}

TOVLPopupCheckGridView::TOVLPopupCheckGridView(QWidget* AParent, const QString& AName)
    : TOVLGridView(AParent) {
  setObjectName(AName);
  horizontalHeader()->hide();
  setShowGrid(false);
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid for the next control instead of walking through its cells.
  setTabKeyNavigation(false);
}

// Column settings need existing sections, so they follow the binding and are skipped when the
// source is null.
void TOVLPopupCheckGridView::Bind(QAbstractItemModel* ASource) {
  SetDataSource(ASource);
  if (!ASource) return;
  // Lifts the style's minimum, which could be wider than the 25 pixels of the tick column.
  horizontalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  horizontalHeader()->resizeSection(0, 25);
  horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

// Space toggles the tick of the current row whichever column is current. With a modifier, or when
// there is nothing to toggle, the key goes to the base grid.
void TOVLPopupCheckGridView::keyPressEvent(QKeyEvent* AEvent) {
  if (AEvent->key() == Qt::Key_Space && AEvent->modifiers() == Qt::NoModifier &&
      OVLToggleFocusedCheck(this, 0))
    return;
  TOVLGridView::keyPressEvent(AEvent);
}

void TOVLPopupCheckGridView::paintEvent(QPaintEvent* AEvent) {
  if (FNoDataText.isEmpty()) {
    TOVLGridView::paintEvent(AEvent);
    return;
  }
  // With a hint text set, the direct base's painting is bypassed for the plain table's, and the
  // hint is drawn over it only when there are no rows.
  QTableView::paintEvent(AEvent);
  if (RowCount() > 0) return;
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
  painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, FNoDataText);
}

// Flips the tick in the current row and answers false if there is no current cell or its tick cell
// is disabled or not checkable, so the caller can pass the key on. A partial state becomes ticked.
bool OVLToggleFocusedCheck(QAbstractItemView* AView, int AColumn) {
  const QModelIndex current = AView->currentIndex();
  if (!current.isValid()) return false;
  const QModelIndex check = current.siblingAtColumn(AColumn);
  if (!(check.flags() & Qt::ItemIsUserCheckable) || !(check.flags() & Qt::ItemIsEnabled)) return false;
  const bool checked = Qt::CheckState(check.data(Qt::CheckStateRole).toInt()) == Qt::Checked;
  AView->model()->setData(check, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  return true;
}

QLineEdit* OVLNewPopupSearchEdit(QWidget* AParent, const QString& AName) {
  auto* edit = new QLineEdit(AParent);
  edit->setObjectName(AName);
  edit->setPlaceholderText(QStringLiteral("Поиск"));
  edit->setClearButtonEnabled(true);
  return edit;
}

QToolButton* OVLNewPopupButton(QWidget* AParent, const QString& AName, const QString& AText,
                               const QString& AnIcon) {
  auto* button = new QToolButton(AParent);
  button->setObjectName(AName);
  button->setText(AText);
  button->setToolTip(AText);
  button->setIcon(QIcon::fromTheme(AnIcon));
  button->setAutoRaise(true);
  return button;
}

// The panel is the context of both connections, so the callbacks stop with it; whatever they
// capture must live at least as long.
QWidget* OVLNewPopupSelectButtons(QWidget* AParent, const std::function<void()>& ASelectAll,
                                  const std::function<void()>& AClearAll) {
  auto* panel = new QWidget(AParent);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  QToolButton* selectAll = OVLNewPopupButton(panel, QStringLiteral("btnSelectAll"), QStringLiteral("Все"),
                                             QStringLiteral("edit-select-all"));
  QToolButton* clearAll = OVLNewPopupButton(panel, QStringLiteral("btnClearAll"), QStringLiteral("Ничего"),
                                            QStringLiteral("edit-clear"));
  QObject::connect(selectAll, &QToolButton::clicked, panel, ASelectAll);
  QObject::connect(clearAll, &QToolButton::clicked, panel, AClearAll);
  // Replaces the tooltip that OVLNewPopupButton() set from the caption, so it must come after the
  // button is made.
  selectAll->setToolTip(QStringLiteral("Отметить все показанные"));
  clearAll->setToolTip(QStringLiteral("Снять отметки с показанных"));
  row->addWidget(selectAll);
  row->addWidget(clearAll);
  row->addStretch();
  return panel;
}
