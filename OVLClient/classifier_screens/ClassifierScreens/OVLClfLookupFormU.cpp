/*
 * Shows a borderless window for picking one item of a reference book and hands the choice to a
 * callback. The three show methods put the book's registered page or a popup list into pnlMain and
 * end in Place, which positions and activates the window and marks the current value. FForm tracks
 * the hosted widget, and its type decides how Preselect marks the value and how OkClick reads the
 * choice. FValue is thus the input until OK and the result afterwards. FClosing is set by OK,
 * cancel and deactivation alike, so that losing the activation does not start a second close.
 */
#include "ClassifierScreens/OVLClfLookupFormU.h"

#include "Shell/OVLPageFormControllerU.h"
#include "Shell/PageFormsU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLTreeList.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The right and bottom edges are start plus size because QRect::right() and bottom() give one
// pixel less. With a 226 x 299 window, the pointer at (1900, 1000) and a 1920 x 1040 work area at
// the origin, (1880, 980) is pulled back to (1694, 741). The left and top tests come last, so a
// window larger than the area keeps its top left corner in view.
QPoint OVLLookupWindowPosition(const QPoint& ACursor, const QSize& ASize, const QRect& AWorkArea) {
  QPoint position = ACursor - QPoint(20, 20);
  const int right = AWorkArea.x() + AWorkArea.width();
  const int bottom = AWorkArea.y() + AWorkArea.height();
  if (position.x() + ASize.width() > right) position.setX(right - ASize.width());
  if (position.y() + ASize.height() > bottom) position.setY(bottom - ASize.height());
  if (position.x() < AWorkArea.x()) position.setX(AWorkArea.x());
  if (position.y() < AWorkArea.y()) position.setY(AWorkArea.y());
  return position;
}

TOVLClfLookupForm::TOVLClfLookupForm(QWidget* AOwner) : QFrame(AOwner, Qt::Window | Qt::FramelessWindowHint) {
  // Not a tool window: one would share its owner's activation, and a click on the page must close it.
  setObjectName(u"OVLClfLookupForm"_s);
  // Closing only schedules the deletion for the event loop, so a handler that calls close() can
  // still finish.
  setAttribute(Qt::WA_DeleteOnClose);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  resize(226, 299);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  pnlMain = new QWidget(this);
  pnlMain->setObjectName(u"pnlMain"_s);
  auto* mainLayout = new QVBoxLayout(pnlMain);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pnlMain, 1);
  auto* bottom = new QWidget(this);
  bottom->setObjectName(u"pnlBottom"_s);
  bottom->setFixedHeight(33);
  auto* row = new QHBoxLayout(bottom);
  row->setContentsMargins(4, 4, 4, 4);
  row->addStretch(1);
  btnOK = new QPushButton(u"OK"_s, bottom);
  btnOK->setObjectName(u"btnOK"_s);
  btnOK->setFixedSize(75, 25);
  btnOK->setDefault(true);
  btnCancel = new QPushButton(u"Отмена"_s, bottom);
  btnCancel->setObjectName(u"btnCancel"_s);
  btnCancel->setFixedSize(75, 25);
  row->addWidget(btnOK);
  row->addWidget(btnCancel);
  layout->addWidget(bottom);
  connect(btnOK, &QPushButton::clicked, this, &TOVLClfLookupForm::OkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TOVLClfLookupForm::CancelClick);
}

TOVLClfLookupForm::~TOVLClfLookupForm() = default;

void TOVLClfLookupForm::Host(QWidget* AContent) {
  FreeContent();
  FForm = AContent;
  pnlMain->layout()->addWidget(AContent);
  AContent->show();
}

void TOVLClfLookupForm::FreeContent() {
  delete FForm.data();
  FForm = nullptr;
}

TCustomClassifierPageForm* TOVLClfLookupForm::HostedPage() const {
  return dynamic_cast<TCustomClassifierPageForm*>(FForm.data());
}

void TOVLClfLookupForm::Show(TClass AClassifierClass, int, int) {
  TPageFormClassRef pageClass = OVLPageFormController()->GetPageClassByServicedClass(AClassifierClass);
  if (!pageClass) return;
  TCustomPageForm* page = pageClass->Create();
  page->SetPageClass(pageClass);
  page->setParent(pnlMain);
  Host(page);
  // The page is filled before Place, because Preselect looks the current value up in the page's
  // book.
  page->UpdateData(false);
  page->UpdateUI();
  Place();
}

void TOVLClfLookupForm::ShowTree(TClass AClassifierClass, int, int, const TOVLItemFilter& AFilter) {
  TShouldCopyPredicate filter;
  // The two predicate types take different item types, hence the wrapper. An empty filter is left
  // empty: a wrapper around it would count as set and throw when called.
  if (AFilter) filter = [AFilter](TBaseHierarchyClassifierItem* AnItem) { return AFilter(AnItem); };
  auto* list = new TOVLPopupTreeList(nullptr, AClassifierClass, std::move(filter), false, {});
  FreeContent();
  list->AttachToPanel(pnlMain);
  FForm = list;
  list->UpdateControlNoChange();
  Place();
}

void TOVLClfLookupForm::ShowGrid(TClass AClassifierClass, int, int, const TOVLItemFilter& AFilter) {
  auto* list = new TOVLPopupGrid(nullptr, AClassifierClass, AFilter, false, {}, false, false);
  list->SetAllowHotTrack(false);
  list->SetDisplayFullItemName(true);
  FreeContent();
  list->AttachToPanel(pnlMain);
  FForm = list;
  list->UpdateControlNoChange();
  // A click chooses without closing anything: the chosen row stays marked until OK.
  list->SetOnChange([list](TOVLPopup*) { list->SetSelectedItem(list->GetSelectedItem()); });
  Place();
}

void TOVLClfLookupForm::Place() {
  const QPoint cursor = QCursor::pos();
  QScreen* screen = QGuiApplication::screenAt(cursor);
  // A pointer outside every screen falls back to the primary one. With no screen at all the area
  // is the window's own size at the origin, which puts the window at (0, 0).
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect workArea = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size());
  move(OVLLookupWindowPosition(cursor, frameGeometry().size(), workArea));
  show();
  raise();
  activateWindow();
  Preselect();
}

void TOVLClfLookupForm::Preselect() {
  TCustomClassifierPageForm* page = HostedPage();
  auto* gridPage = dynamic_cast<TCustomGridPageForm*>(page);
  auto* treePage = dynamic_cast<TCustomTreeListPageForm*>(page);
  if (TOVLGridView* grid = gridPage ? gridPage->GetGridView() : nullptr)
    grid->sortByColumn(0, Qt::AscendingOrder);
  if (TOVLTreeList* tree = treePage ? treePage->GetTreeView() : nullptr)
    tree->sortByColumn(0, Qt::AscendingOrder);
  if (!FValue) return;
  if (page) {
    // The page selects its own book's item with the same ID, not the FValue pointer itself; the
    // popup lists below are given the pointer.
    TBaseClassifier* book = page->GetClassifier();
    if (TBaseClassifierItem* item = book ? book->GetItemByID(FValue->GetID()) : nullptr) {
      if (TOVLTreeList* tree = treePage ? treePage->GetTreeView() : nullptr) tree->expandAll();
      page->Select(item, nullptr, false, 0);
    }
    return;
  }
  if (auto* tree = qobject_cast<TOVLPopupTreeList*>(FForm.data())) {
    tree->TreeList()->expandAll();
    tree->SetSelectedItem(FValue);
  } else if (auto* grid = qobject_cast<TOVLPopupGrid*>(FForm.data())) {
    grid->SetSelectedItem(FValue);
  }
}

void TOVLClfLookupForm::OkClick() {
  // Cleared first, so OK with nothing focused reports no item instead of the old value; the
  // callback runs in that case too.
  FValue = nullptr;
  TCustomClassifierPageForm* page = HostedPage();
  if (auto* gridPage = dynamic_cast<TCustomGridPageForm*>(page)) {
    TOVLGridView* grid = gridPage->GetGridView();
    const int record = grid ? grid->FocusedRecordIndex() : -1;
    if (record >= 0 && gridPage->GetClassifier()) FValue = gridPage->GetClassifier()->GetItem(record);
  } else if (auto* treePage = dynamic_cast<TCustomTreeListPageForm*>(page)) {
    TOVLTreeList* tree = treePage->GetTreeView();
    const QModelIndex node = tree ? tree->FocusedNode() : QModelIndex();
    if (node.isValid())
      if (auto* item = dynamic_cast<TBaseHierarchyClassifierItem*>(treePage->GetClassifierItem(node)))
        FValue = item;
  } else if (auto* list = qobject_cast<TOVLPopup*>(FForm.data())) {
    FValue = list->GetSelectedItem();
  }
  // Set before the callback: a dialog opened there would take the activation, and changeEvent
  // would then free the content and close the window under it.
  FClosing = true;
  if (FOnApply) FOnApply(this);
  close();
}

void TOVLClfLookupForm::CancelClick() {
  FClosing = true;
  close();
}

void TOVLClfLookupForm::changeEvent(QEvent* AEvent) {
  QFrame::changeEvent(AEvent);
  // A click elsewhere takes the activation: the pick is abandoned.
  if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && !FClosing) {
    FClosing = true;
    FreeContent();
    close();
  }
}

// QFrame has no default button handling as QDialog does, so Enter and Esc are mapped here. They
// arrive only when the focused child leaves the key unhandled.
void TOVLClfLookupForm::keyPressEvent(QKeyEvent* AEvent) {
  switch (AEvent->key()) {
    case Qt::Key_Escape:
      CancelClick();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      OkClick();
      return;
    default:
      QFrame::keyPressEvent(AEvent);
  }
}
