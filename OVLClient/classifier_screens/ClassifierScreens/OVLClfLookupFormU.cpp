#include "ClassifierScreens/OVLClfLookupFormU.h"

#include "Shell/OVLPageFormControllerU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "Shell/Popup/OVLPopupFormU.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLTreeList.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TOVLClfLookupForm::TOVLClfLookupForm(QWidget* AOwner) : QWidget(AOwner, Qt::Popup | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(u"OVLClfLookupForm"_s);
  resize(226, 299);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  FMainPanel = new QWidget(this);
  auto* mainLayout = new QVBoxLayout(FMainPanel);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FMainPanel, 1);
  auto* bottom = new QWidget(this);
  bottom->setFixedHeight(33);
  auto* buttons = new QHBoxLayout(bottom);
  buttons->setContentsMargins(4, 4, 4, 4);
  buttons->addStretch();
  btnOk = new QPushButton(u"OK"_s, bottom);
  btnCancel = new QPushButton(u"Отмена"_s, bottom);
  for (QPushButton* button : {btnOk, btnCancel}) {
    button->setFixedSize(75, 25);
    buttons->addWidget(button);
  }
  btnOk->setDefault(true);
  layout->addWidget(bottom);
  connect(btnOk, &QPushButton::clicked, this, &TOVLClfLookupForm::Ok);
  connect(btnCancel, &QPushButton::clicked, this, &TOVLClfLookupForm::Cancel);
}

TOVLClfLookupForm::~TOVLClfLookupForm() = default;

void TOVLClfLookupForm::Show(TClass AClassifierClass, int, int) {
  TPageFormClassRef pageClass = OVLPageFormController()->GetPageClassByServicedClass(AClassifierClass);
  if (!pageClass) return;
  TCustomPageForm* page = pageClass->Create();
  page->SetPageClass(pageClass);
  page->setParent(FMainPanel);
  FMainPanel->layout()->addWidget(page);
  FPage = page;
  page->UpdateData(false);
  page->UpdateUI();
  page->show();
  ShowAtPointer();
  Preselect();
}

void TOVLClfLookupForm::ShowTree(TClass AClassifierClass, int, int, TShouldCopyPredicate AFilter) {
  auto* popup = new TOVLPopupTreeList(nullptr, AClassifierClass, std::move(AFilter), true, {});
  popup->AttachToPanel(FMainPanel);
  popup->UpdateControlNoChange();
  FPopup = popup;
  ShowAtPointer();
  Preselect();
}

void TOVLClfLookupForm::ShowGrid(TClass AClassifierClass, int, int, TOVLItemFilter AFilter) {
  auto* popup = new TOVLPopupGrid(nullptr, AClassifierClass, std::move(AFilter), true, {}, false, false);
  popup->SetAllowHotTrack(false);
  popup->SetDisplayFullItemName(true);
  popup->AttachToPanel(FMainPanel);
  popup->UpdateControlNoChange();
  FPopup = popup;
  ShowAtPointer();
  Preselect();
}

void TOVLClfLookupForm::ShowAtPointer() {
  // 20 pixels up and left of the pointer, then kept inside the work area.
  QPoint origin = QCursor::pos() - QPoint(20, 20);
  if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()) ? QGuiApplication::screenAt(QCursor::pos())
                                                                  : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    if (origin.x() + width() > area.right()) origin.setX(area.right() - width());
    if (origin.y() + height() > area.bottom()) origin.setY(area.bottom() - height());
    origin.setX(std::max(origin.x(), area.left()));
    origin.setY(std::max(origin.y(), area.top()));
  }
  move(origin);
  show();
}

void TOVLClfLookupForm::Preselect() {
  if (auto* grid = FPage ? FPage->findChild<TOVLGridView*>() : nullptr)
    grid->sortByColumn(0, Qt::AscendingOrder);
  if (auto* tree = FPage ? FPage->findChild<TOVLTreeList*>() : nullptr)
    tree->sortByColumn(0, Qt::AscendingOrder);
  if (!FValue) return;
  if (auto* page = dynamic_cast<TCustomClassifierPageForm*>(FPage.data())) {
    TBaseClassifier* book = page->GetClassifier();
    TBaseClassifierItem* item = book ? book->GetItemByID(FValue->GetID()) : nullptr;
    if (item) {
      if (auto* tree = page->findChild<TOVLTreeList*>()) tree->expandAll();
      page->Select(item);
      return;
    }
  }
  if (FPopup) {
    if (auto* tree = FPopup->findChild<QTreeView*>()) tree->expandAll();
    FPopup->SetSelectedItem(FValue);
  }
}

void TOVLClfLookupForm::Ok() {
  FValue = nullptr;
  if (auto* page = dynamic_cast<TCustomClassifierPageForm*>(FPage.data())) {
    const std::shared_ptr<ISelectionData> selection = page->GetSelection();
    FValue = selection ? selection->GetItem() : nullptr;
  }
  if (FPopup) FValue = FPopup->GetSelectedItem();
  // The callback may free the owner's rows: the window is gone from view first.
  FClosing = true;
  hide();
  if (FOnApply) FOnApply(this);
  close();
}

void TOVLClfLookupForm::Cancel() {
  FClosing = true;
  close();
}

void TOVLClfLookupForm::keyPressEvent(QKeyEvent* AnEvent) {
  if (AnEvent->key() == Qt::Key_Escape) {
    Cancel();
    return;
  }
  if (AnEvent->key() == Qt::Key_Return || AnEvent->key() == Qt::Key_Enter) {
    Ok();
    return;
  }
  QWidget::keyPressEvent(AnEvent);
}

bool TOVLClfLookupForm::event(QEvent* AnEvent) {
  // A click elsewhere ends the lookup without a choice.
  if (AnEvent->type() == QEvent::WindowDeactivate && !FClosing && isVisible()) {
    FClosing = true;
    close();
  }
  return QWidget::event(AnEvent);
}
