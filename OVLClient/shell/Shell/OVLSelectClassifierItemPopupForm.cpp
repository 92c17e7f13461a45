/*
 * Hosts one reference book's page in a modal dialog and captures the item focused there. The
 * constructors build only the frame: an empty page view, the buttons and the window size.
 * showEvent then asks the shared page controller for the book's page, activates it and selects the
 * starting item. OkClicked reads the active page's selection and accepts only an item of the
 * dialog's book. Both ways out pass through done, which sets the page's form type back, closes the
 * view and stores the size.
 */
#include "Shell/OVLSelectClassifierItemPopupForm.h"

#include "Common/OVLMessagesU.h"
#include "Shell/CustomComplexPageFormU.h"
#include "Shell/OVLFunctionsU.h"

#include "platform/widgets/OVLLayoutStorage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// One key for every book, so a size stored after choosing from one book is restored for the next.
const QString KSizeIdent = u"OVLSelectClassifierItemForm"_s;

// Null when no top-level widget bears that name; the dialog then has no parent and Build measures
// the primary screen.
QWidget* MainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == u"MainForm"_s) return widget;
  return nullptr;
}

// Evaluated among the arguments of the delegated constructor, so a null item, or one without a
// book, throws before any widget exists.
TClass BookClassOf(const TBaseClassifierItem* AnItem) {
  if (!AnItem || !AnItem->GetClassifier())
    throw std::logic_error("TOVLSelectClassifierItemForm.Create: no item to select");
  return AnItem->GetClassifier()->ClassType();
}

}  // namespace

TOVLSelectClassifierItemForm::TOVLSelectClassifierItemForm(TClass AClassifierClass,
                                                           TBaseClassifierItem* AClassifierParentItem,
                                                           const QString& AItemCaption,
                                                           TOVLSelectClassifierItemFormOptions AOptions,
                                                           bool AnIsNeedUpdateActiveFormUI,
                                                           std::function<void()> AOnAfterActivateForm)
    : QDialog(MainWindow()),
      FClassifierParentItem(AClassifierParentItem),
      FClassifierClass(AClassifierClass),
      FItemCaption(AItemCaption),
      FOptions(AOptions),
      FOnAfterActivateForm(std::move(AOnAfterActivateForm)),
      FIsNeedUpdateActiveFormUI(AnIsNeedUpdateActiveFormUI) {
  Build();
}

TOVLSelectClassifierItemForm::TOVLSelectClassifierItemForm(TBaseClassifierItem* AClassifierItem,
                                                           TBaseClassifierItem* AClassifierParentItem,
                                                           const QString& AItemCaption,
                                                           TOVLSelectClassifierItemFormOptions AOptions,
                                                           bool AnIsNeedUpdateActiveFormUI,
                                                           std::function<void()> AOnAfterActivateForm)
    : TOVLSelectClassifierItemForm(BookClassOf(AClassifierItem), AClassifierParentItem, AItemCaption,
                                   AOptions, AnIsNeedUpdateActiveFormUI, std::move(AOnAfterActivateForm)) {
  // A delegating constructor cannot initialise members itself, so the item is set after Build has
  // run. That is early enough, because only showEvent reads it.
  FClassifierItem = AClassifierItem;
}

void TOVLSelectClassifierItemForm::Build() {
  setObjectName(u"OVLSelectClassifierItemForm"_s);
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(GetAllowSelect() ? u"Выбор элемента в справочнике"_s
                                  : u"Редактирование элемента в справочнике"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* main = new QWidget(this);
  main->setObjectName(u"pnlMain"_s);
  auto* mainLayout = new QVBoxLayout(main);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  FClientViewForm = new TClientViewForm(main, FIsNeedUpdateActiveFormUI, !GetHideFilter(), GetAllowEdit());
  mainLayout->addWidget(FClientViewForm);
  column->addWidget(main, 1);

  auto* strip = new QWidget(this);
  strip->setObjectName(u"pnlButtons"_s);
  auto* buttons = new QHBoxLayout(strip);
  buttons->setContentsMargins(8, 8, 8, 8);
  buttons->addStretch();
  btnOk = new QPushButton(u"OK"_s, strip);
  btnOk->setObjectName(u"btnOk"_s);
  btnOk->setDefault(true);
  btnOk->setMinimumSize(75, 25);
  btnCancel = new QPushButton(u"Отмена"_s, strip);
  btnCancel->setObjectName(u"btnCancel"_s);
  btnCancel->setMinimumSize(75, 25);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  column->addWidget(strip);
  connect(btnOk, &QPushButton::clicked, this, &TOVLSelectClassifierItemForm::OkClicked);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The size the user left it at, else three quarters of the screen each way: the view holds no page
  // yet, so its own height says nothing of the tree and the buttons it will show.
  QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // Width comes from the full screen and height from the area left free by panels. A 1366 wide
  // screen gives 341 * 3 = 1023, and 1040 free pixels of height give 260 * 3 = 780.
  const int screenWidth = screen ? screen->geometry().width() : 1024;
  if (!TDisplaySettingStoreService::RestoreWindowSize(this, KSizeIdent))
    resize(WidthForScreen(screenWidth), (area.height() / 4) * 3);
  // Fits a size stored on a larger screen: a width of 2500 on a 1920 wide area becomes 1920. The
  // upper bound is never below the minimum hint, since std::clamp requires low <= high.
  resize(
      std::clamp(width(), minimumSizeHint().width(), std::max(minimumSizeHint().width(), area.width())),
      std::clamp(height(), minimumSizeHint().height(), std::max(minimumSizeHint().height(), area.height())));
}

// Covers a dialog destroyed without passing through done. The view is a child widget, still alive
// here because the base destructor deletes children later.
TOVLSelectClassifierItemForm::~TOVLSelectClassifierItemForm() { FClientViewForm->close(); }

void TOVLSelectClassifierItemForm::showEvent(QShowEvent* AnEvent) {
  QDialog::showEvent(AnEvent);
  // The view pushes the dialog's hosting context as it is shown.
  FClientViewForm->show();
  TOVLPageFormController* controller = OVLPageFormController();
  TCustomPageForm* page = controller->GetPageByServicedClass(FClassifierClass);
  // Every tab widget inside the page keeps just its tab 0. An edit-only dialog leaves the tabs as
  // they are.
  if (page && GetAllowSelect()) {
    // Selection works in the first view only.
    for (QTabWidget* tabs : page->findChildren<QTabWidget*>())
      for (int i = 0; i < tabs->count(); ++i) tabs->setTabVisible(i, i == 0);
  }
  // Set before activation, so the page is already in popup mode when it becomes active; done
  // returns it to cftMain.
  if (auto* complex = dynamic_cast<TCustomComplexPageForm*>(page))
    complex->SetFormType(TCustomFormType::cftPopup);
  if (page) FClientViewForm->ActivatePage(page);
  if (FOnAfterActivateForm) FOnAfterActivateForm();
  // Comes after activation because the page is taken from the controller as the active one.
  // Options from SetFindOptions therefore have to be set before the dialog is shown.
  if (FClassifierItem)
    if (auto* active = dynamic_cast<TCustomClassifierPageForm*>(controller->GetActivePage()))
      active->Select(FClassifierItem, FClassifierParentItem, true, FSelectOptions);
  btnOk->setVisible(GetAllowSelect());
  // Options 2 (edit only) read Закрыть, as there is no choice to cancel; 0, 1 and 3 read Отмена.
  btnCancel->setText(GetAllowSelect() || !GetAllowEdit() ? u"Отмена"_s : u"Закрыть"_s);
  OVLSetScreenCursorBusy(false);
}

void TOVLSelectClassifierItemForm::OkClicked() {
  auto* page = dynamic_cast<TCustomClassifierPageForm*>(OVLPageFormController()->GetActivePage());
  const std::shared_ptr<ISelectionData> selection = page ? page->GetSelection() : nullptr;
  TBaseClassifierItem* item = selection ? selection->GetItem() : nullptr;
  // The classes must be equal; an item whose book is a descendant of the dialog's class is turned
  // down as well.
  if (item && item->GetClassifier() && item->GetClassifier()->ClassType() == FClassifierClass) {
    FSelectedClassifierItem = item;
    // Both results are stored before accept, which runs done and closes the view. Without parents
    // in the selection the parent result is null.
    FSelectedClassifierParentItem =
        selection->GetParents().isEmpty() ? nullptr : selection->GetParents().first();
    accept();
    return;
  }
  OVLShowErrorMessage(u"Выберите "_s + FItemCaption);
}

void TOVLSelectClassifierItemForm::done(int AResult) {
  // Cancel, Escape and the close button leave no result behind, so callers can read the getters
  // after either outcome.
  if (AResult != QDialog::Accepted) {
    FSelectedClassifierItem = nullptr;
    FSelectedClassifierParentItem = nullptr;
  }
  // The active page is looked up before the view closes, while the dialog's page is still the one
  // expected there.
  if (auto* complex = dynamic_cast<TCustomComplexPageForm*>(OVLPageFormController()->GetActivePage()))
    complex->SetFormType(TCustomFormType::cftMain);
  FClientViewForm->close();
  TDisplaySettingStoreService::StoreWindowSize(this, KSizeIdent);
  QDialog::done(AResult);
}
