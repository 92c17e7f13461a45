#include "Shell/Popup/OVLPopupFormU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "OVLUndoControllerU.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "platform/widgets/OVLPostedMessages.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int KMaxJoinedItems = 50;
}

TOVLPopup::TOVLPopup(QWidget* AnOwner) : QWidget(AnOwner), FApplyFilterTimer(new QTimer(this)) {
  setWindowFlag(Qt::FramelessWindowHint);
  FApplyFilterTimer->setSingleShot(true);
  FApplyFilterTimer->setTimerType(Qt::PreciseTimer);
  connect(FApplyFilterTimer, &QTimer::timeout, this, [this] { ApplySearch(); });
}

TOVLPopup::~TOVLPopup() {
  FApplyFilterTimer->stop();
  if (FPopupEdit) disconnect(FPopupEdit, nullptr, this, nullptr);
  FOnChange = nullptr;
}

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
  if (FPopupEdit->PopupControl() == this) FPopupEdit->SetPopupControl(nullptr);
  FPopupEdit = nullptr;
}

void TOVLPopup::AttachToPanel(QWidget* APanel) {
  Q_ASSERT(APanel && !FPanel && !FPopupEdit && !parentWidget());
  FPanel = APanel;
  auto* layout = APanel->layout() ? APanel->layout() : new QVBoxLayout(APanel);
  layout->setContentsMargins(0, 0, 0, 0);
  setParent(APanel);
  layout->addWidget(this);
  show();
}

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

void TOVLPopup::UpdateControlNoChange() {
  TChangeHandler handler = std::move(FOnChange);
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

void TOVLPopup::UpdateEditText() {
  if (FPopupEdit) FPopupEdit->SetText(GetDisplayText());
}

void TOVLPopup::SearchTextChanged() { OVLPostMessage(this, OVL_WM_POPUP_SEARCH); }

bool TOVLPopup::event(QEvent* AEvent) {
  if (TOVLMessageEvent::Cast(AEvent, OVL_WM_POPUP_SEARCH)) {
    FApplyFilterTimer->stop();
    FApplyFilterTimer->start(TOVLTimerIntervals::FilterApply());
    return true;
  }
  return QWidget::event(AEvent);
}

void TOVLPopup::ShowClassifierPage(TClass AClass, TBaseClassifierItem* AnItem,
                                   const std::function<bool(TBaseClassifierItem*)>& AFocusPredicate) {
  const auto& show = OVLPopupWindowHooks().ShowClassifierPopupForm;
  if (!show) return;
  show(AClass, AnItem, AFocusPredicate);
  // The page may have edited the book: what the stack recorded there is not this screen's to undo.
  OVLUndoController()->Clear();
  UpdateControl();
}

TOVLPopupWindowHooks& OVLPopupWindowHooks() {
  static TOVLPopupWindowHooks hooks;
  return hooks;
}

QColor OVLNoActualColor() { return QColor(128, 0, 0); }

void OVLGetItemListFiltered(TBaseClassifier* ABook, const TOVLItemFilter& AFilter, TOVLSelectedItems& AList) {
  Q_ASSERT(ABook);
  const bool tree = ABook->InheritsFrom(TBaseHierarchyClassifier::ClassInfo());
  const int count = tree ? ABook->GetFlatItemCount() : ABook->GetItemCount();
  for (int i = 0; i < count; ++i) {
    TBaseClassifierItem* item = tree ? ABook->GetFlatItem(i) : ABook->GetItem(i);
    if (AFilter && !AFilter(item)) continue;
    if (tree && !OVLIsRequirementFieldFilling(item)) continue;
    AList.AddItem(item);
  }
}

void OVLSortItemList(TOVLSelectedItems& AList, const TOVLItemComparison& AComparison) {
  if (!AComparison) return;
  QList<TBaseClassifierItem*> items = AList.ToArray();
  std::stable_sort(items.begin(), items.end(),
                   [&](TBaseClassifierItem* a, TBaseClassifierItem* b) { return AComparison(a, b) < 0; });
  AList.Clear();
  AList.AddRange(items);
}

namespace {
bool FilterNode(QTreeWidgetItem* ANode, int AColumn, const QString& AText) {
  bool shown = AText.isEmpty() || ANode->text(AColumn).contains(AText, Qt::CaseInsensitive);
  for (int i = 0; i < ANode->childCount(); ++i) shown = FilterNode(ANode->child(i), AColumn, AText) || shown;
  ANode->setHidden(!shown);
  return shown;
}
}  // namespace

void OVLFilterTreeList(QTreeWidget* ATree, int AColumn, const QString& AText) {
  const QString text = AText.trimmed().isEmpty() ? QString() : AText;
  ATree->setUpdatesEnabled(false);
  for (int i = 0; i < ATree->topLevelItemCount(); ++i) FilterNode(ATree->topLevelItem(i), AColumn, text);
  ATree->setUpdatesEnabled(true);
}

bool OVLIsTreeNodeShown(const QTreeWidgetItem* ANode) {
  for (; ANode; ANode = ANode->parent())
    if (ANode->isHidden()) return false;
  return true;
}

QVBoxLayout* OVLNewPopupLayout(QWidget* APopup) {
  auto* layout = new QVBoxLayout(APopup);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  return layout;
}

QTreeWidget* OVLNewPopupCheckList(QWidget* AParent, const QString& AName, int AColumnCount) {
  auto* list = new QTreeWidget(AParent);
  list->setObjectName(AName);
  list->setHeaderHidden(true);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setColumnCount(AColumnCount);
  list->header()->setStretchLastSection(false);
  list->header()->setSectionResizeMode(0, QHeaderView::Fixed);
  list->header()->resizeSection(0, 25);
  list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  return list;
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
  selectAll->setToolTip(QStringLiteral("Отметить все показанные"));
  clearAll->setToolTip(QStringLiteral("Снять отметки с показанных"));
  row->addWidget(selectAll);
  row->addWidget(clearAll);
  row->addStretch();
  return panel;
}
