/*
 * Builds the main window and the view that hosts pages in it, and drives the program's start. A
 * navigation click or jump goes from the window to the view, which hands the page to the page form
 * controller; the controller calls back for the host widgets, the toolbar and the state of the
 * panels. A view pushes a hosting context when it is shown and ends it on closing or destruction,
 * and the controller looks pages up in the topmost context. On its first show the window loads the
 * books, builds the menu and opens the first page of the starting group.
 */
#include "Shell/OVLMainFormU.h"

#include "Classifiers/BaseClassifierU.h"
#include "Common/MemoryIniFileU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLMessagesU.h"
#include "Common/OVLPathsU.h"
#include "OVLUndoControllerU.h"
#include "Shell/CustomFilterFormU.h"
#include "Shell/OVLShellServicesU.h"
#include "Shell/OVLSplashScreenU.h"
#include "Shell/UIHelperU.h"

#include "platform/db/OVLDbConnection.h"  // the core holds a connection
#include "platform/db/OVLDbReadAhead.h"
#include "platform/widgets/OVLDockPanels.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLLayoutStorage.h"
#include "platform/widgets/OVLNavigationBar.h"
#include "platform/widgets/OVLTreeList.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The only buttons a view outside edit mode (a select dialog) keeps: expand, collapse and export.
const QList<QUuid>& ViewModeActionIDs() {
  // UpdateToolbarControlState compares the id of a command link with this list. A linked button
  // whose id is missing here is hidden outside edit mode, so a new command meant for the select
  // dialogs needs its id added.
  static const QList<QUuid> ids{
      QUuid(u"{0DDF4593-30C1-4415-A5F5-5A627212C3E1}"_s), QUuid(u"{E58A8416-647E-4BD2-893C-4CEA5FE31662}"_s),
      QUuid(u"{2B472994-4D17-4C2A-911D-156EDD526AE8}"_s), QUuid(u"{F48DC40C-7DE6-4AE6-97DB-E01C25D836A4}"_s),
      QUuid(u"{5840B8A8-6DBC-4420-A04B-1B2F439F1791}"_s), QUuid(u"{5BAFAB92-B6BB-4899-896F-653CE7023AAE}"_s)};
  return ids;
}

// The layout installs itself on the widget through its constructor, so callers may drop the
// returned pointer. Hosts such as FPageArea depend on that: the controller places a form by adding
// it to the layout it finds on the host, and without one the form would become a child that
// nothing sizes.
QVBoxLayout* ColumnLayout(QWidget* AWidget) {
  auto* layout = new QVBoxLayout(AWidget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

TICDockablePanel* NewPanel(TICMultidock* ADock, const QString& AName, const QString& ACaption) {
  auto* panel = new TICDockablePanel(ACaption);
  panel->setObjectName(AName);
  ADock->InsertControl(panel);
  return panel;
}

}  // namespace

// ---- TClientViewForm ---------------------------------------------------------------------------------

TClientViewForm::TClientViewForm(QWidget* AParent, bool AIsNeedUpdateActiveFormUI, bool AShowFilter,
                                 bool AnEditMode)
    : QWidget(AParent),
      FEditMode(AnEditMode),
      FShowFilter(AShowFilter),
      FIsNeedUpdateActiveFormUI(AIsNeedUpdateActiveFormUI) {
  // The tree built here is a row of FMainPanel and the right dock. FMainPanel stacks the filters,
  // the toolbar strip and a vertical splitter with the page above the linked items, and the
  // splitter alone has a stretch, so it takes the spare height.
  setObjectName(u"ClientViewForm"_s);
  setMinimumSize(600, 400);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  FMainPanel = new QWidget(this);
  FMainPanel->setObjectName(u"pnlMain"_s);
  QVBoxLayout* column = ColumnLayout(FMainPanel);

  auto* filters = new QWidget(FMainPanel);
  filters->setObjectName(u"pnlFilters"_s);
  QVBoxLayout* filterColumn = ColumnLayout(filters);
  FFilterDock = new TICMultidock(filters);
  FFilterDock->setObjectName(u"mltdMainTopFilters"_s);
  FFilterPanel = NewPanel(FFilterDock, u"dpnlFilters"_s, u"Фильтр"_s);
  FExtendedFilterDock = new TICMultidock(filters);
  FExtendedFilterDock->setObjectName(u"mltdExtendedFilter"_s);
  FExtendedFilterPanel = NewPanel(FExtendedFilterDock, u"dpnlExtendedFilter"_s, u"Расширенный фильтр"_s);
  filterColumn->addWidget(FFilterDock);
  filterColumn->addWidget(FExtendedFilterDock);
  column->addWidget(filters);

  FToolbarDock = new QWidget(FMainPanel);
  FToolbarDock->setObjectName(u"dctrToolbarMain"_s);
  ColumnLayout(FToolbarDock);
  FToolbar = new QToolBar(FToolbarDock);
  FToolbar->setObjectName(u"tlbrMain"_s);
  FToolbar->setMovable(false);
  FToolbar->setFloatable(false);
  FToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FToolbar->setIconSize(QSize(16, 16));
  FToolbarDock->layout()->addWidget(FToolbar);
  column->addWidget(FToolbarDock);

  auto* splitter = new QSplitter(Qt::Vertical, FMainPanel);
  splitter->setObjectName(u"splLinked"_s);
  FPageArea = new QWidget(splitter);
  FPageArea->setObjectName(u"pnlPage"_s);
  ColumnLayout(FPageArea);
  FLinkedItemsPanel = new QWidget(splitter);
  FLinkedItemsPanel->setObjectName(u"pnlLinkedItems"_s);
  ColumnLayout(FLinkedItemsPanel);
  FLinkedItemsPanel->hide();
  splitter->addWidget(FPageArea);
  splitter->addWidget(FLinkedItemsPanel);
  splitter->setChildrenCollapsible(false);
  column->addWidget(splitter, 1);
  row->addWidget(FMainPanel, 1);

  FRightDock = new TICMultidock(this);
  FRightDock->setObjectName(u"mltdRightValueEditors"_s);
  FRightDock->SetPosition(TICDockPosition::Right);
  FValueEditorPanel = NewPanel(FRightDock, u"dpnlValueEditor"_s, u"Значения"_s);
  // The user sizes the panel within these bounds; each edit-values form keeps the width it was left at.
  FValueEditorPanel->setMinimumWidth(220);
  FValueEditorPanel->setMaximumWidth(500);
  FRightDock->SetResizable(true);
  // The new width goes to the form shown at that moment, and UpdateUI reads it back when that form
  // returns. If the panel is dragged to 340 on one page, another page's form brings its own width,
  // and going back sets 340 again.
  connect(FRightDock, &TICMultidock::PanelsResized, this, [this](int AnExtent) {
    if (FForms.EditValuesForm) FForms.EditValuesForm->SetKeptWidth(AnExtent);
  });
  row->addWidget(FRightDock);
  CreateLinkedItemsPanel();
  // No page yet: the docks and the toolbar stay hidden until one brings its forms.
  UpdateUI();
}

namespace {

// A function-local static is constructed on first use, so a registration function can store the
// factory at any point of start-up without depending on the order in which globals are
// initialised.
TLinkedItemsPanelFactory& LinkedItemsPanelFactory() {
  static TLinkedItemsPanelFactory factory;
  return factory;
}

}  // namespace

// A view reads the factory once, in its constructor. Installing one later affects views made
// afterwards and leaves existing views without a panel.
void TClientViewForm::SetLinkedItemsPanelFactory(TLinkedItemsPanelFactory AFactory) {
  LinkedItemsPanelFactory() = std::move(AFactory);
}

// With no factory installed FLinkedItems stays empty: the panel below the page remains hidden, and
// the checks of FLinkedItems.Service elsewhere skip the registration.
void TClientViewForm::CreateLinkedItemsPanel() {
  if (!LinkedItemsPanelFactory()) return;
  TLinkedItemsPanelCallbacks callbacks;
  // The hook must run before the navigation. The navigation service looks the page up in the
  // topmost hosting context, so while a select dialog is still hosting, the page would be found or
  // made in the dialog's context instead of the main window's.
  callbacks.NavigateTo = [this](TBaseClassifierItem* AnItem) {
    if (FOnBeforeNavigate) FOnBeforeNavigate();
    OVLNavigationService()->NavigateTo(AnItem);
  };
  // The height cap left by minimising is lifted before the sizes are set, otherwise the splitter
  // could not give the panel more than the cap. With a splitter 800 high and a remembered height
  // of 200 the page gets 600 and the panel 200.
  callbacks.OnShowedChanged = [this](bool AShown) {
    FLinkedItemsPanel->setVisible(AShown);
    if (AShown) FLinkedItemsPanel->setMaximumHeight(QWIDGETSIZE_MAX);
    if (auto* splitter = qobject_cast<QSplitter*>(FLinkedItemsPanel->parentWidget()); splitter && AShown)
      splitter->setSizes({splitter->height() - FPanelLinkedItemsLastHeight, FPanelLinkedItemsLastHeight});
  };
  callbacks.OnMinimizedChanged = [this](bool AMinimized) {
    if (AMinimized) {
      // The height has to be read before the cap is applied. Read afterwards, it would be the
      // height of the minimised strip, and the next time the panel is shown it would open at that
      // size.
      FPanelLinkedItemsLastHeight = FLinkedItemsPanel->height();
      FLinkedItemsPanel->setMaximumHeight(20);
    } else {
      FLinkedItemsPanel->setMaximumHeight(QWIDGETSIZE_MAX);
    }
  };
  FLinkedItems = LinkedItemsPanelFactory()(this, callbacks);
  if (FLinkedItems.Widget) FLinkedItemsPanel->layout()->addWidget(FLinkedItems.Widget);
}

// The hosting must end here in the body, while the child widgets still exist. EndPageHosting takes
// the page and its side forms out of this view and frees them with their context; left until the
// base destructor, they would be deleted as children of the view. After a normal close FHosting is
// already false and that step is skipped.
TClientViewForm::~TClientViewForm() {
  if (FLinkedItems.Service && TClassifierItemLinksDisplayController::HasInstance())
    ClassifierItemLinksDisplayController()->UnRegisterDisplayService(FLinkedItems.Service);
  if (FHosting) {
    FHosting = false;
    OVLPageFormController()->EndPageHosting();
  }
}

// These two containers are what the controller stops repainting during a page change. The value
// panel sits in the right dock, outside FMainPanel, so holding back one of them would not cover
// the other.
QWidget* TClientViewForm::GetMainFormViewContainer() { return FMainPanel; }
QWidget* TClientViewForm::GetMainEditViewContainer() { return FValueEditorPanel; }

// The hosts of the side forms are the client areas inside the dock panels, so the panel captions
// stay around the forms. The page itself goes straight into FPageArea.
void TClientViewForm::GetInfo(TPageFormHostInfo& AInfo) {
  AInfo.EditorHostComponent = FValueEditorPanel->ClientArea();
  AInfo.FilterHostComponent = FFilterPanel->ClientArea();
  AInfo.ExtendedFilterHostComponent = FExtendedFilterPanel->ClientArea();
  AInfo.HostComponent = FPageArea;
  AInfo.HostForm = this;
}

void TClientViewForm::RefreshCommands() { OVLPageFormController()->RefreshCommands(); }

// UpdateUI decides which docks to show from the forms stored here, so the controller calls this
// first and UpdateUI after it.
void TClientViewForm::SetHostFormInfo(const THostFormsInfo& AInfo) {
  FForms = AInfo;
  if (FOnHostFormInfo) FOnHostFormInfo(AInfo);
}

void TClientViewForm::UpdateUI() {
  // The value panel: only in edit mode, and only with an edit-values form.
  if (FEditMode && FForms.EditValuesForm) {
    // The width is set before the form is shown, so the panel opens at the width kept for this
    // form rather than at that of the previous page's form.
    FValueEditorPanel->SetClientExtent(FForms.EditValuesForm->KeptWidth());
    if (FOnEditFormResult)
      FForms.EditValuesForm->FOnFormResult = [this](TCustomEditValuesForm* AForm, int) {
        AForm->FOnFormResult = nullptr;
        if (FOnEditFormResult) FOnEditFormResult();
      };
    FForms.EditValuesForm->show();
    if (!FValueEditorPanel->isVisible()) FRightDock->Restore(FValueEditorPanel);
    FRightDock->setEnabled(true);
    FRightDock->show();
  } else {
    FRightDock->setEnabled(false);
    FRightDock->hide();
  }
  // A dock appears when the page has a form for it and the view was created with filters on. With
  // FShowFilter false the form is still told to show, but inside a hidden dock that leaves it
  // invisible; it exists all the same, and the controller still prepares it.
  const auto side = [this](TICMultidock* ADock, QWidget* AForm) {
    if (AForm) {
      ADock->setVisible(FShowFilter);
      ADock->setEnabled(FShowFilter);
      AForm->show();
    } else {
      ADock->hide();
      ADock->setEnabled(false);
    }
  };
  side(FFilterDock, FForms.FilterForm);
  side(FExtendedFilterDock, FForms.ExtendedFilterForm);
  UpdateToolbarControlState();
}

void TClientViewForm::UpdateToolbarControlState() {
  // A toolbar without visible actions hides the whole strip, so a view with no page, as at the end
  // of the constructor, leaves no empty band above the page area.
  bool anyVisible = false;
  for (QAction* action : FToolbar->actions()) anyVisible = anyVisible || action->isVisible();
  FToolbarDock->setVisible(anyVisible);
  if (FEditMode) return;
  // The buttons are reached through the command links and not through the toolbar's actions,
  // because drop-down items belong to their menus and are not among the toolbar's own actions. The
  // links exist once the controller has built the toolbar, which it does before it calls UpdateUI.
  TCommandUIController* links = AppCommandUIController();
  for (int i = 0; i < links->GetLinkCount(); ++i) {
    TControlActionLink* link = links->GetLink(i);
    if (auto* action = qobject_cast<QAction*>(link->Control());
        action && !ViewModeActionIDs().contains(link->ActionID()))
      action->setVisible(false);
  }
}

// The action goes into the parent's menu when AParent carries one, as the actions returned by
// AddGroup do, and otherwise onto the toolbar. A resource id without an image gives a button
// without an icon. The handler receives the action itself, which lets one handler serve all
// buttons by looking up the link of its sender.
QAction* TClientViewForm::AddItem(const QString& ACaption, const QString& AResourceID, const QString& AHint,
                                  QAction* AParent, TClick AOnClick, const QKeySequence& AShortCut) {
  QIcon icon;
  if (!AResourceID.isEmpty() && TOVLImages::Contains(AResourceID)) icon = TOVLImages::Icon(AResourceID);
  QAction* action = nullptr;
  if (AParent && AParent->menu()) {
    action = AParent->menu()->addAction(icon, ACaption);
  } else {
    action = FToolbar->addAction(icon, ACaption);
  }
  if (!AHint.isEmpty()) action->setToolTip(AHint);
  action->setShortcut(AShortCut);
  action->setShortcutContext(Qt::WindowShortcut);
  // Shortcuts of drop-down items work while the menu is closed too.
  if (AParent) addAction(action);
  connect(action, &QAction::triggered, this, [action, AOnClick] {
    if (AOnClick) AOnClick(action);
  });
  return action;
}

// The returned action is the menu's own, so passing it back to AddItem as the parent leads to this
// menu. A group has no command of its own, hence InstantPopup: a press anywhere on the button
// opens the menu.
QAction* TClientViewForm::AddGroup(const QString& ACaption, const QString& AResourceID) {
  auto* menu = new QMenu(ACaption, FToolbar);
  QAction* action = menu->menuAction();
  if (!AResourceID.isEmpty() && TOVLImages::Contains(AResourceID))
    action->setIcon(TOVLImages::Icon(AResourceID));
  FToolbar->addAction(action);
  if (auto* button = qobject_cast<QToolButton*>(FToolbar->widgetForAction(action)))
    button->setPopupMode(QToolButton::InstantPopup);
  return action;
}

// The loop runs over a copy of the action list, so removing actions inside it is allowed. Menu
// items were also added to the form for their shortcuts and have to be removed there as well.
// Deleting a menu takes its items and its menu action with it, so a separate deletion is needed
// for plain buttons alone. Deletion is deferred, so an action still delivering its signal is not
// destroyed under it.
void TClientViewForm::ClearItems() {
  for (QAction* action : FToolbar->actions()) {
    FToolbar->removeAction(action);
    if (QMenu* menu = action->menu()) {
      for (QAction* item : menu->actions()) removeAction(item);
      menu->deleteLater();
    } else {
      action->deleteLater();
    }
  }
}

void TClientViewForm::SetToolbarVisible(bool AVisible) { FToolbar->setVisible(AVisible); }

// Asking for the page already shown does nothing, so a repeated click neither reloads the data nor
// clears the undo history.
void TClientViewForm::ActivatePage(TCustomPageForm* APage) {
  TOVLPageFormController* controller = OVLPageFormController();
  if (!APage || controller->GetActivePage() == APage) return;
  // Editing in the active page ends, keeping the value.
  if (TCustomPageForm* active = controller->GetActivePage()) {
    if (auto* grid = active->findChild<TOVLGridView*>()) grid->setFocus();
    if (auto* tree = active->findChild<TOVLTreeList*>()) tree->setFocus();
  }
  // The three kinds of data error listed here are shown and end here, so the caller goes on as
  // after a success. Other exceptions pass through to NavigateByItemLink, which restores the
  // cursor and rethrows.
  try {
    controller->ActivatePage(APage);
  } catch (const EOVLDBIntegrityError& e) {
    OVLShowErrorMessage(e.Message());
  } catch (const EOVLDBUniqueConstraint& e) {
    OVLShowErrorMessage(e.Message());
  } catch (const EBaseClassifierItem& e) {
    OVLShowErrorMessage(e.Message());
  }
}

// Hosting starts on show and not in the constructor, because the newest context is the one the
// controller works on: a view built but not yet shown must not take over from the view in use.
// FHosting stops later show events, such as those after a restore from the minimised state, from
// pushing a second context.
void TClientViewForm::showEvent(QShowEvent* AEvent) {
  QWidget::showEvent(AEvent);
  if (FHosting) return;
  FHosting = true;
  if (FLinkedItems.Service)
    ClassifierItemLinksDisplayController()->RegisterDisplayService(FLinkedItems.Service);
  OVLPageFormController()->BeginPageHosting(this, FIsNeedUpdateActiveFormUI);
}

void TClientViewForm::closeEvent(QCloseEvent* AEvent) {
  if (FLinkedItems.Service && TClassifierItemLinksDisplayController::HasInstance())
    ClassifierItemLinksDisplayController()->UnRegisterDisplayService(FLinkedItems.Service);
  if (FHosting) {
    // The flag is cleared before the call so that nothing triggered by it, nor the destructor
    // later, ends the hosting twice. A second call would pop the context of another view. Showing
    // the view again after a close starts a fresh context.
    FHosting = false;
    OVLPageFormController()->EndPageHosting();
  }
  QWidget::closeEvent(AEvent);
}

// ---- TMainForm ---------------------------------------------------------------------------------------

TMainForm::TMainForm(QWidget* AParent) : QMainWindow(AParent) {
  setObjectName(u"MainForm"_s);
  setWindowTitle(u"VOR"_s);
  setMinimumSize(600, 400);
  // The service refuses a second implementation while one is registered, so two main windows
  // cannot exist at once. The destructor clears the three slots, which allows a new window to be
  // made after the old one is gone.
  OVLUIMenuServiceRegistrator()->RegisterApplicationCloseControl(this);
  OVLUIMenuServiceRegistrator()->RegisterUIMenuControl(this);
  OVLUIMenuServiceRegistrator()->RegisterUIMenuNavigation(this);

  auto* central = new QWidget(this);
  QVBoxLayout* column = ColumnLayout(central);
  auto* top = new QWidget(central);
  top->setObjectName(u"pnlTop"_s);
  auto* topRow = new QHBoxLayout(top);
  topRow->setContentsMargins(4, 0, 4, 0);
  topRow->addStretch();
  auto* help = new QToolButton(top);
  help->setObjectName(u"btnHelp"_s);
  help->setText(u"Справка"_s);
  help->setToolTip(u"Справка"_s);
  help->setAutoRaise(true);
  topRow->addWidget(help);
  connect(help, &QToolButton::clicked, this, [] {
    TOVLUrlService::OpenUrl(QUrl::fromLocalFile(OVLShippedDataFolder(u"Help"_s) + u"/index.html"_s));
  });
  column->addWidget(top);

  auto* splitter = new QSplitter(Qt::Horizontal, central);
  splitter->setObjectName(u"spltLeft"_s);
  auto* navigation = new QWidget(splitter);
  navigation->setObjectName(u"pnlNavigation"_s);
  ColumnLayout(navigation);
  FNavigation = new TOVLNavigationBar(navigation);
  FNavigation->setObjectName(u"sdbNavigation"_s);
  navigation->layout()->addWidget(FNavigation);
  auto* main = new QWidget(splitter);
  main->setObjectName(u"pnlMain"_s);
  ColumnLayout(main);
  // The three flags mean that the page underneath is refreshed when this hosting ends, that the
  // filter panels may appear, and that editing is on. A view made with the last flag false keeps
  // just the buttons of ViewModeActionIDs.
  FClientViewForm = new TClientViewForm(main, true, true, true);
  main->layout()->addWidget(FClientViewForm);
  splitter->addWidget(navigation);
  splitter->addWidget(main);
  // The stretch goes to the page side: when the window is widened the navigation bar keeps its
  // width and the page takes the rest.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({185, 1000});
  column->addWidget(splitter, 1);
  setCentralWidget(central);

  FStatusVersion = new QLabel(u"Версия: "_s + TOVLSplashScreen::VersionText(), this);
  statusBar()->setObjectName(u"stbrMain"_s);
  statusBar()->addWidget(FStatusVersion);

  // A click opens that entry's page, while switching to another group opens the first page of the
  // group. Code that switches the group for another purpose has to block the second signal, as
  // NavigateByItemObject does.
  connect(FNavigation, &TOVLNavigationBar::ItemClicked, this, &TMainForm::NavigateByItemLink);
  connect(FNavigation, &TOVLNavigationBar::ActiveGroupChanged, this, &TMainForm::OpenFirstLink);
}

TMainForm::~TMainForm() {
  // The view ends the main hosting context before the window's own parts go.
  delete FClientViewForm;
  FClientViewForm = nullptr;
  OVLUIMenuServiceRegistrator()->RegisterApplicationCloseControl(nullptr);
  OVLUIMenuServiceRegistrator()->RegisterUIMenuControl(nullptr);
  OVLUIMenuServiceRegistrator()->RegisterUIMenuNavigation(nullptr);
}

int TMainForm::AddGroup(const QString& AName) { return FNavigation->AddGroup(AName); }

// Both maps are filled here: class name to entry for jumps, entry to page for clicks. Keying by
// class name lets a page instance from another hosting context find the same entry. The page is
// held by a QPointer, so an entry whose page has been deleted yields null and NavigateByItemLink
// does nothing. A refused entry returns -1 and is not mapped.
int TMainForm::AddItem(const QString& AName, const QString& AResourceID, TCustomPageForm* AnItemObject,
                       int AGroupID, bool AnEnabled) {
  const QIcon icon = TOVLImages::Contains(AResourceID) ? TOVLImages::Icon(AResourceID) : QIcon();
  const int id = FNavigation->AddItem(AName, icon, AGroupID, AnEnabled);
  if (id < 0) return -1;
  FItemObjectToBarItemMap.insert(AnItemObject->ClassName(), id);
  FBarItemToItemObjectMap.insert(id, AnItemObject);
  return id;
}

void TMainForm::EnableMenu(bool AnEnabled) { FNavigation->setEnabled(AnEnabled); }

void TMainForm::EnableClose(bool AnEnabled) { FEnableClose = AnEnabled; }

// A page without a navigation entry is ignored. The groups are searched because the bar has to
// open the one containing the entry before the entry is selected.
void TMainForm::NavigateByItemObject(TCustomPageForm* APage) {
  if (!APage) return;
  const auto it = FItemObjectToBarItemMap.constFind(APage->ClassName());
  if (it == FItemObjectToBarItemMap.constEnd()) return;
  TOVLPageFormController* controller = OVLPageFormController();
  for (int i = 0; i < controller->GetGroupCount(); ++i) {
    const int group = controller->GetGroup(i)->GetID();
    if (FNavigation->GroupItems(group).contains(*it)) {
      // Without the blocker the group change would run OpenFirstLink, which would load and show
      // the group's first page before the wanted one. The block ends with this scope, so the later
      // selection is signalled as usual.
      const QSignalBlocker blocker(FNavigation);
      FNavigation->SetActiveGroup(group);
      break;
    }
  }
  FNavigation->SelectItem(*it);
  NavigateByItemLink(*it);
}

void TMainForm::NavigateByItemLink(int ALink) {
  if (ALink < 0 || !FNavigation->IsItemEnabled(ALink)) return;
  TCustomPageForm* page = FBarItemToItemObjectMap.value(ALink);
  if (!page) return;
  // Override cursors form a stack, so this push needs exactly one restore on the normal path and
  // one on the exception path. Otherwise the wait cursor would stay after the page is open.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    FClientViewForm->ActivatePage(page);
    setWindowTitle(GetCaption(page->PageClass()->Name));
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
}

QString TMainForm::GetCaption(const QString& APageName) {
  // Both values go into a single arg call, which replaces the markers in one pass. With chained
  // calls a data source named "Base %2" would have its own %2 replaced by the page name.
  return QString(u"VOR [%1] - %2"_s).arg(OVLCore()->GetDataSourceReadableName(), APageName);
}

// An empty group, or one whose first entry is disabled, opens nothing; later entries are not
// tried.
void TMainForm::OpenFirstLink(int AGroupID) {
  const QList<int> links = FNavigation->GroupItems(AGroupID);
  if (links.isEmpty() || !FNavigation->IsItemEnabled(links.first())) return;
  FNavigation->SelectItem(links.first());
  NavigateByItemLink(links.first());
}

// Qt shows child widgets before the window receives this event, so the view has already begun
// hosting and the pages made by Start have a context to go into. FStarted is set before Start
// because opening a page processes events, and another show event must not begin a second start.
void TMainForm::showEvent(QShowEvent* AEvent) {
  QMainWindow::showEvent(AEvent);
  if (FStarted) return;
  FStarted = true;
  Start();
}

void TMainForm::Start() {
  // Every page's grids restore their layouts from one reading of the settings file; a reading whose
  // lock was given up is not reused, so the next grid asks again as it would alone.
  const TDisplaySettingStoreService::TReadOnce settingsOnce([](const TCustomIniFile& AnIni) {
    const auto* memory = dynamic_cast<const TMemoryIniFile*>(&AnIni);
    return memory == nullptr || !memory->LoadCancelled();
  });
  OVLSplashScreen()->ShowSplashScreen();
  // While this flag is set the controller does not suspend repainting during page changes, and
  // UpdateData of a page is called with true. It therefore has to stay set until the first page
  // has been opened.
  OVLCore()->SetIsProgramLoading(true);
  try {
    TOVLPageFormController* pages = OVLPageFormController();
    // The groups come first because an entry is added under the id that its group received from
    // the bar.
    pages->BeginMenu(this);
    OVLSplashScreen()->UpdateStatusStr(u"Загрузка данных ..."_s);
    // Every book is read once, in registration order; a book's reader reads the books it refers to
    // first, and those are not read again. The pages need no data: they are made, in the menu's order,
    // while the load waits for its workers' rows, and what is left after it.
    std::exception_ptr pageError;
    if (OVLCore()->GetConnection()) {
      try {
        // Ends before a failure of the load is shown.
        TDbWaitWork pagesMeanwhile([this, pages, &pageError] {
          try {
            return pages->BuildNextMenuItem(this, false);
          } catch (...) {
            // The exception is kept and not thrown through the wait inside the load, where the
            // handler below would report it as a database error. Returning false ends the making
            // of pages during the load, and the exception is rethrown once the load is over.
            pageError = std::current_exception();
            return false;
          }
        });
        for (int i = 0; i < ClassifiersController()->GetItemCount(); ++i) {
          TBaseClassifier* book = ClassifiersController()->GetItem(i);
          // A book that another book's reader has already filled has items by now and is skipped.
          if (book->GetFlatItemCount() == 0) book->Update();
        }
      } catch (const std::exception&) {
        // A failed load is reported and the start goes on, so the menu is still completed and a
        // page can still be opened.
        OVLShowErrorMessage(OVLDatabaseErrorText());
      }
    }
    if (pageError) std::rethrow_exception(pageError);
    // This finishes the pages the load left over. Without a connection that is the whole menu, and
    // if the load got through them all the first call returns false.
    while (pages->BuildNextMenuItem(this, true)) {
    }
    // With a server database the events; otherwise the administration, where the connection is set.
    const TClass groupClass = OVLCore()->GetConnectionType() == dbstExpress
                                  ? TOVLEventsPageFormGroup::ClassInfo()
                                  : TOVLAdministrationPageFormGroup::ClassInfo();
    int index = -1;
    if (OVLPageFormController()->FindGroupByClass(groupClass, index)) {
      const int group = OVLPageFormController()->GetGroup(index)->GetID();
      // If the group is already active, setting it again would be no change to signal, so its
      // first page is opened directly. In the other case the group change leads to OpenFirstLink.
      if (FNavigation->ActiveGroup() == group)
        OpenFirstLink(group);
      else
        FNavigation->SetActiveGroup(group);
    }
  } catch (...) {
    OVLCore()->SetIsProgramLoading(false);
    OVLSplashScreen()->HideSplashScreen();
    TOVLSplashScreen::ReleaseInstance();
    throw;
  }
  OVLCore()->SetIsProgramLoading(false);
  OVLSplashScreen()->HideSplashScreen();
  TOVLSplashScreen::ReleaseInstance();
}

// While closing is locked the request is dropped and the view stays untouched. Otherwise the view
// closes first, which ends its hosting and frees its pages while the window is still whole.
void TMainForm::closeEvent(QCloseEvent* AEvent) {
  if (!FEnableClose) {
    AEvent->ignore();
    return;
  }
  if (FClientViewForm) FClientViewForm->close();
  QMainWindow::closeEvent(AEvent);
}
