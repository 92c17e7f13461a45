/*
 * Guards the deletion and change of classifier records that other records refer to, and lists
 * those records in a panel. The delete service searches for links first: a linked record is
 * refused with an offer to show the links, an unlinked one leads to a yes/no question. The
 * linked-cards service does the same for changes, but counts event cards and their sub-cards
 * alone. Both hand their finds to the links display controller, while the panel form groups copies
 * of the records by book. The delete service remembers in FClassifierItem whose links it showed,
 * and uses that to refresh or hide the panel around a later deletion.
 */
#include "ClassifierScreens/ClassifierItemDeleteDialogU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "ModelServices/ClassifierItemLinksSearcherU.h"
#include "OVLUndoControllerU.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <map>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TClassifierItemDeleteDialogService, TBaseSingleton)
OVL_DEFINE_CLASS(TClassifierItemLinkedCardsDialogService, TBaseSingleton)

namespace {

struct TDialogTexts {
  QString Caption, Message, Action, Cancel;
};

// There is no default branch, so a value outside the three kinds drops out of the switch and
// raises.
TDialogTexts TextsOf(TClassifierItemDeleteDialogKind AKind) {
  switch (AKind) {
    case ciddkConfirmation:
      return {u"Удаление элемента справочника"_s, u"Удалить выбранную запись?"_s, u"Да"_s, u"Нет"_s};
    case ciddkShowLinked:
      return {u"Удаление элемента справочника"_s, u"Удаление записи невозможно: имеются связанные записи."_s,
              u"Показать"_s, u"Отменить"_s};
    case ciddkShowLinkedCards:
      return {u"Изменение элемента справочника"_s,
              u"Изменение устройства VOR невозможна: имеются связанные карточки событий."_s, u"Показать"_s,
              u"Отменить"_s};
  }
  throw EAssertionFailed(u"Неподдерживаемый тип формы."_s);
}

// The search's return value is not used: callers go by whether the list is empty. The list holds
// plain pointers and owns none of the records.
QList<TBaseClassifierItem*> FindLinkedItems(TBaseClassifierItem* AnItem) {
  QList<TBaseClassifierItem*> linked;
  CreateLinkedClassifierItemSearcher()->TryGetLinkedItemsList(AnItem, linked);
  return linked;
}

// A null item matches nothing, but two items that both lack a book count as being in the same one.
bool SameBook(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) {
  return ALeft && ARight && ALeft->GetClassifier() == ARight->GetClassifier();
}

// A copy that keeps the record's class, ID and text after the record itself changes or goes.
std::unique_ptr<TBaseClassifierItem> CopyOfRecord(const TBaseClassifierItem* ARecord) {
  if (auto* card = dynamic_cast<const TOVLEventCard*>(ARecord)) return card->CopyCardForExport();
  auto copy = ARecord->Clone();
  // The ID is set explicitly, so that the copy stands for the same record whatever Clone does with
  // it.
  copy->SetID(ARecord->GetID());
  return copy;
}

// A record without a book gets an empty name, and so lands in a panel group with an empty caption.
QString BookNameOf(const TBaseClassifierItem* AnItem) {
  return AnItem->GetClassifier() ? AnItem->GetClassifier()->GetClassifierName() : QString();
}

}  // namespace

// --- dialog

TClassifierItemDeleteDialog::TClassifierItemDeleteDialog(QWidget* AOwner,
                                                         TClassifierItemDeleteDialogKind AKind)
    : QDialog(AOwner, Qt::Tool), FKind(AKind) {
  const TDialogTexts texts = TextsOf(AKind);
  setObjectName(u"ClassifierItemDeleteDialog"_s);
  setWindowTitle(texts.Caption);
  setFixedSize(348, 94);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* panel = new QWidget(this);
  // A plain child widget does not paint its palette's Window colour unless this is on; without it
  // the white set below would not show.
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, Qt::white);
  panel->setPalette(palette);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(10, 10, 10, 10);
  FMessage = new QLabel(texts.Message, panel);
  FMessage->setObjectName(u"lblMessage"_s);
  FMessage->setWordWrap(true);
  FMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  panelLayout->addWidget(FMessage);
  layout->addWidget(panel, 1);
  auto* buttons = new QWidget(this);
  buttons->setFixedHeight(40);
  auto* buttonsLayout = new QHBoxLayout(buttons);
  buttonsLayout->setContentsMargins(0, 7, 10, 7);
  buttonsLayout->addStretch(1);
  FAction = new QPushButton(texts.Action, buttons);
  FAction->setObjectName(u"btnAction"_s);
  FAction->setFixedSize(75, 26);
  // Enter presses the action button, which in the confirmation dialog means agreeing to the
  // deletion.
  FAction->setDefault(true);
  FCancel = new QPushButton(texts.Cancel, buttons);
  FCancel->setObjectName(u"btnCancel"_s);
  FCancel->setFixedSize(75, 26);
  FCancel->setToolTip(u"Отменить"_s);
  buttonsLayout->addWidget(FAction);
  buttonsLayout->addSpacing(25);
  buttonsLayout->addWidget(FCancel);
  layout->addWidget(buttons);
  connect(FAction, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Blocks in a nested event loop until the user answers. Closing the window or pressing Esc rejects
// the dialog, so it counts as the cancel button.
bool TClassifierItemDeleteDialog::ShowDialog(QWidget* AOwner, TClassifierItemDeleteDialogKind AKind) {
  TClassifierItemDeleteDialog dialog(AOwner, AKind);
  return dialog.exec() == QDialog::Accepted;
}

bool TClassifierItemDeleteDialog::ShowConfirmationDialog(QWidget* AOwner) {
  return ShowDialog(AOwner, ciddkConfirmation);
}
bool TClassifierItemDeleteDialog::ShowLinkedItemsDialog(QWidget* AOwner) {
  return ShowDialog(AOwner, ciddkShowLinked);
}
bool TClassifierItemDeleteDialog::ShowLinkedCardsDialog(QWidget* AOwner) {
  return ShowDialog(AOwner, ciddkShowLinkedCards);
}

// --- delete service

TClassifierItemDeleteDialogService* ClassifierItemDeleteDialogService() {
  return TClassifierItemDeleteDialogService::Instance();
}

// True means no record refers to the item. On false the user has already been told, so callers
// just stop. The item is remembered in FClassifierItem only when the user chose to see the links;
// a cancelled box leaves the earlier one in place.
bool TClassifierItemDeleteDialogService::CheckNotLinked(TBaseClassifierItem* AnItem) {
  const QList<TBaseClassifierItem*> linked = FindLinkedItems(AnItem);
  if (linked.isEmpty()) return true;
  if (TClassifierItemDeleteDialog::ShowLinkedItemsDialog()) {
    FClassifierItem = AnItem;
    ClassifierItemLinksDisplayController()->Show(AnItem, linked);
  }
  return false;
}

// Also hides when no item is remembered, because ShowLinkedCards asks the controller for a panel
// without setting FClassifierItem. If the remembered item is the one being deleted, the panel
// stays up during the question and AfterConfirmation hides it.
void TClassifierItemDeleteDialogService::HidePanelsBeforeConfirmation(TBaseClassifierItem* ADeletingItem) {
  // Another item of the same book may lose its last reference through this deletion's refresh; an item
  // of another book keeps its panel.
  if (!FClassifierItem || (SameBook(FClassifierItem, ADeletingItem) &&
                           FClassifierItem->GetHashCode() != ADeletingItem->GetHashCode()))
    ClassifierItemLinksDisplayController()->Hide();
}

// Runs after the user's yes and before the caller deletes. With no remembered item it does
// nothing; for an item of another book the links are searched and shown again, and the item stays
// remembered; for one of the same book, the deleted record included, the panel ends up hidden.
void TClassifierItemDeleteDialogService::AfterConfirmation(TBaseClassifierItem* ADeletingItem) {
  if (FClassifierItem != ADeletingItem) UpdateLinkedItemsView();
  if (FClassifierItem && SameBook(FClassifierItem, ADeletingItem)) {
    ClassifierItemLinksDisplayController()->Hide();
    // The record may be destroyed once the caller goes on, so the pointer to it must not be kept.
    FClassifierItem = nullptr;
  }
}

// Deletes nothing itself: true tells the caller to go ahead. The link check precedes the question,
// so a linked record is refused without asking for confirmation.
bool TClassifierItemDeleteDialogService::ShowDeleteClassifierItemConfirmDialog(
    TBaseClassifierItem* ADeletingItem) {
  if (!ADeletingItem) throw EAssertionFailed(u"Не задан удаляемый элемент справочника"_s);
  if (!CheckNotLinked(ADeletingItem)) return false;
  HidePanelsBeforeConfirmation(ADeletingItem);
  if (!TClassifierItemDeleteDialog::ShowConfirmationDialog()) return false;
  AfterConfirmation(ADeletingItem);
  return true;
}

bool TClassifierItemDeleteDialogService::ShowDeleteClassifierItemConfirmDialog(
    const QList<TBaseClassifierItem*>& ADeletingItems) {
  // An empty list is answered with false and no dialog, which also keeps first() below valid.
  if (ADeletingItems.isEmpty()) return false;
  // The first linked item refuses the whole list: with three items of which the second is linked,
  // the user sees one refusal, the third is not checked and false is returned.
  for (TBaseClassifierItem* item : ADeletingItems) {
    if (!item) throw EAssertionFailed(u"Не задан удаляемый элемент справочника"_s);
    if (!CheckNotLinked(item)) return false;
  }
  // The first item stands for the list in the panel handling, which compares books; this covers
  // the others as long as they share its book.
  TBaseClassifierItem* first = ADeletingItems.first();
  HidePanelsBeforeConfirmation(first);
  if (!TClassifierItemDeleteDialog::ShowConfirmationDialog()) return false;
  AfterConfirmation(first);
  return true;
}

void TClassifierItemDeleteDialogService::UpdateLinkedItemsView() {
  if (!FClassifierItem) return;
  ClassifierItemLinksDisplayController()->Show(FClassifierItem, FindLinkedItems(FClassifierItem));
}

// --- linked cards service

TClassifierItemLinkedCardsDialogService* ClassifierItemLinkedCardsDialogService() {
  return TClassifierItemLinkedCardsDialogService::Instance();
}

// Null gives false, since dynamic_cast of a null pointer yields null.
bool OVLIsCardItem(const TBaseClassifierItem* AnItem) {
  return dynamic_cast<const TOVLEventCard*>(AnItem) || dynamic_cast<const TOVLBaseCard*>(AnItem);
}

// The result has the opposite sense to the delete service: true means cards are linked and the
// change must stop, whether or not the user asked to see them.
bool TClassifierItemLinkedCardsDialogService::ShowLinkedCards(TBaseClassifierItem* AnItem) {
  if (!AnItem) throw EAssertionFailed(u"Не задан элемент справочника"_s);
  QList<TBaseClassifierItem*> cards;
  for (TBaseClassifierItem* linked : FindLinkedItems(AnItem))
    if (OVLIsCardItem(linked)) cards << linked;
  // Records that are not cards do not stop a change, and an empty card list is nothing to show.
  if (cards.isEmpty()) return false;
  if (TClassifierItemDeleteDialog::ShowLinkedCardsDialog())
    ClassifierItemLinksDisplayController()->Show(AnItem, cards);
  return true;
}

// --- linked-records panel

namespace {
// Two label minimums and two 20-pixel buttons, 215 in total: the header width that the link text
// cannot use.
constexpr int KFixedHeaderWidth = 130 + 45 + 20 + 20;
// Holds the address of the record copy behind a row. Group rows do not set it, which is how a
// double click tells the two apart.
constexpr int KCopyRole = Qt::UserRole + 1;

class TLinkLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> FOnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* AnEvent) override {
    // The handler runs before the base class call, so it must not destroy the label.
    if (AnEvent->button() == Qt::LeftButton && FOnClick) FOnClick();
    QLabel::mouseReleaseEvent(AnEvent);
  }
};
}  // namespace

TClassifierItemLinkedItemsForm::TClassifierItemLinkedItemsForm(QWidget* AOwner, TNavigateTo ANavigateTo)
    : QWidget(AOwner), FNavigateTo(std::move(ANavigateTo)) {
  setObjectName(u"ClassifierItemLinkedItemsForm"_s);
  setWindowTitle(QApplication::applicationName());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* header = new QWidget(this);
  header->setFixedHeight(20);
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  headerLayout->setSpacing(0);
  // At least the design widths; wider fonts must not clip the texts.
  auto* before = new QLabel(u"Связанные со значением "_s, header);
  before->setObjectName(u"lblBefore"_s);
  before->setMinimumWidth(130);
  auto* link = new TLinkLabel(header);
  link->setObjectName(u"lblLink"_s);
  link->setCursor(Qt::PointingHandCursor);
  QFont font = link->font();
  font.setUnderline(true);
  link->setFont(font);
  QPalette palette = link->palette();
  palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
  link->setPalette(palette);
  // FItem is read at the moment of the click, so one handler serves whichever item is shown. It is
  // the record itself and not a copy, so it has to stay alive as long as the link can be clicked.
  link->FOnClick = [this] {
    if (FItem && FNavigateTo) FNavigateTo(FItem);
  };
  FLink = link;
  auto* after = new QLabel(u" записи:"_s, header);
  after->setObjectName(u"lblAfter"_s);
  after->setMinimumWidth(45);
  FCollapse = new QToolButton(header);
  FCollapse->setObjectName(u"btnCollapse"_s);
  FCollapse->setFixedSize(20, 20);
  FCollapse->setAutoRaise(true);
  FCollapse->setToolTip(u"Свернуть список"_s);
  FHide = new QToolButton(header);
  FHide->setObjectName(u"btnHide"_s);
  FHide->setFixedSize(20, 20);
  FHide->setAutoRaise(true);
  FHide->setToolTip(u"Скрыть окно"_s);
  FHide->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  headerLayout->addWidget(before);
  headerLayout->addWidget(FLink);
  headerLayout->addWidget(after);
  headerLayout->addStretch(1);
  headerLayout->addWidget(FCollapse);
  headerLayout->addWidget(FHide);
  layout->addWidget(header);

  FModel = new QStandardItemModel(this);
  FGrid = new QTreeView(this);
  FGrid->setObjectName(u"grdLinkedItems"_s);
  FGrid->setModel(FModel);
  FGrid->setHeaderHidden(true);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setAlternatingRowColors(true);
  FGrid->setStyleSheet(u"QTreeView { alternate-background-color: #F5F5F5; background: white; }"_s);
  // A double click is used for navigation, so it must not fold a group as well.
  FGrid->setExpandsOnDoubleClick(false);
  layout->addWidget(FGrid, 1);
  connect(FGrid, &QTreeView::doubleClicked, this, [this](const QModelIndex& AnIndex) {
    // On a group row the role is unset and the pointer comes out null, so nothing happens. On a
    // record row FNavigateTo receives the panel's copy, not the record in the book.
    auto* copy = static_cast<TBaseClassifierItem*>(AnIndex.data(KCopyRole).value<void*>());
    if (copy && FNavigateTo) FNavigateTo(copy);
  });
  connect(FCollapse, &QToolButton::clicked, this, &TClassifierItemLinkedItemsForm::ToggleMinimized);
  connect(FHide, &QToolButton::clicked, this, &TClassifierItemLinkedItemsForm::DoHideItems);
  UpdateCollapseImage();
  // The panel starts hidden and appears through DoShowItems, which also sets the flags and tells
  // the host.
  hide();
}

TClassifierItemLinkedItemsForm::~TClassifierItemLinkedItemsForm() = default;

void TClassifierItemLinkedItemsForm::DoShowItems(TBaseClassifierItem* AnItem,
                                                 const QList<TBaseClassifierItem*>& ALinkedItems) {
  FItem = AnItem;
  // The rows hold plain pointers into FCopies, so they must go before the copies they point to are
  // freed.
  FModel->clear();
  FCopies.clear();
  // Group rows in book order of first appearance; records sorted by text within a book.
  std::map<QString, QStandardItem*> groups;
  // The map is sorted by name, so the order of appearance is kept here: records from books B, A, B
  // give group B with two rows, then group A with one.
  QList<QStandardItem*> order;
  for (TBaseClassifierItem* record : ALinkedItems) {
    auto copy = CopyOfRecord(record);
    const QString book = BookNameOf(record);
    // Groups are keyed by the book's name, so books with equal names share one. The null
    // placeholder is replaced right below when the name is new.
    auto [it, added] = groups.try_emplace(book, nullptr);
    if (added) {
      it->second = new QStandardItem(book);
      it->second->setBackground(palette().color(QPalette::Inactive, QPalette::Highlight).lighter(160));
      order << it->second;
    }
    auto* row = new QStandardItem(copy->ConvertToString());
    row->setData(QVariant::fromValue(static_cast<void*>(copy.get())), KCopyRole);
    it->second->appendRow(row);
    // Moving the unique_ptr does not move the object, so the address stored in the row stays valid
    // until the next DoShowItems.
    FCopies.push_back(std::move(copy));
  }
  for (QStandardItem* group : order) {
    group->sortChildren(0);
    // From here the model owns the group and its rows; until then nothing else would free them.
    FModel->appendRow(group);
  }
  FGrid->expandAll();

  // The old state is saved before it is overwritten, so that the host hears of real changes only.
  // A hidden panel reports being shown, even if it was minimized before; a visible minimized one
  // reports being expanded; a visible expanded one reports nothing.
  const bool wasShowed = FShowed;
  const bool wasMinimized = FMinimized;
  FShowed = true;
  FMinimized = false;
  FGrid->show();
  show();
  UpdateCollapseImage();
  if (!wasShowed) {
    if (FOnShowedChanged) FOnShowedChanged(true);
  } else if (wasMinimized && FOnMinimizedChanged) {
    FOnMinimizedChanged(false);
  }
  FLink->setText(AnItem ? OVLGetDisplayText(AnItem) : QString());
  // The full width the text asks for is remembered, so that a link narrowed in a small window can
  // grow back on a later resize.
  FItemLinkWidth = FLink->sizeHint().width();
  FitLinkLabel();
}

void TClassifierItemLinkedItemsForm::DoHideItems() {
  if (!FShowed) return;
  // Cleared before anything else is called, so a nested call returns at the check above and the
  // host is told once.
  FShowed = false;
  hide();
  // The hosts only resize; forgetting the item belongs to every way the panel gets hidden.
  if (TClassifierItemDeleteDialogService::HasInstance())
    ClassifierItemDeleteDialogService()->DeleteClassifierLinkFormClosed();
  if (FOnShowedChanged) FOnShowedChanged(false);
}

// Folds away the grid alone. The header stays, so the user can still expand or close the panel,
// and the host is left to adjust the size through the callback.
void TClassifierItemLinkedItemsForm::ToggleMinimized() {
  FMinimized = !FMinimized;
  FGrid->setVisible(!FMinimized);
  UpdateCollapseImage();
  if (FOnMinimizedChanged) FOnMinimizedChanged(FMinimized);
}

// Reads the model, so groups and texts come in the order the panel displays them.
QList<QPair<QString, QStringList>> TClassifierItemLinkedItemsForm::GetGroups() const {
  QList<QPair<QString, QStringList>> result;
  for (int row = 0; row < FModel->rowCount(); ++row) {
    QStandardItem* group = FModel->item(row);
    QStringList texts;
    for (int child = 0; child < group->rowCount(); ++child) texts << group->child(child)->text();
    result.append({group->text(), texts});
  }
  return result;
}

QString TClassifierItemLinkedItemsForm::GetLinkText() const { return FLink->text(); }

void TClassifierItemLinkedItemsForm::resizeEvent(QResizeEvent* AnEvent) {
  QWidget::resizeEvent(AnEvent);
  FitLinkLabel();
}

// Gives the link its full width if there is room, otherwise what the header leaves. In a 400-pixel
// panel with 215 taken, a 300-pixel text gets 185; in a 200-pixel panel the difference is negative
// and the link gets 0. The labels are looked up by the object names set in the constructor, so the
// names must be changed in both places.
void TClassifierItemLinkedItemsForm::FitLinkLabel() {
  const auto* before = findChild<QLabel*>(u"lblBefore"_s);
  const auto* after = findChild<QLabel*>(u"lblAfter"_s);
  // Wider fonts can push the labels past their minimums: label hints of 150 and 60 plus 40 for the
  // two buttons reserve 250 instead of 215.
  const int fixed = std::max(KFixedHeaderWidth, before->sizeHint().width() + after->sizeHint().width() + 40);
  FLink->setFixedWidth(std::max(0, std::min(FItemLinkWidth, width() - fixed)));
}

void TClassifierItemLinkedItemsForm::UpdateCollapseImage() {
  // The icon shows what a click will do next: unfold when minimized, fold otherwise.
  FCollapse->setIcon(
      style()->standardIcon(FMinimized ? QStyle::SP_TitleBarUnshadeButton : QStyle::SP_TitleBarShadeButton));
}
