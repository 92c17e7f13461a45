/*
 * Keeps the registered page, group and side-form classes and, for each open host view, a context
 * with the form instances made from them. Contexts form a stack: lookups, activation and the
 * toolbar work on the top one, so a select dialog has its own pages while those of the main window
 * wait below. Activating a page closes the previous one, finds the side forms for the same
 * serviced class, places them in the host, refreshes the data and rebuilds the toolbar. A toolbar
 * click goes through a control link to an action id, and from there to the command tree of the top
 * context.
 */
#include "Shell/OVLPageFormControllerU.h"

#include "Common/OVLCoreU.h"
#include "platform/db/OVLDbConnection.h"  // the core holds a connection
#include "Common/OVLMessagesU.h"
#include "OVLUndoControllerU.h"
#include "Shell/ContextCommandU.h"
#include "Shell/CustomComplexPageFormU.h"
#include "Shell/CustomFilterFormU.h"
#include "Shell/OVLClassifierChangesCheckerU.h"
#include "Shell/OVLSplashScreenU.h"
#include "Shell/UIHelperU.h"

#include "platform/widgets/OVLPostedMessages.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLPageFormController, TBaseSingleton)
OVL_DEFINE_CLASS(TOVLClassifierChangesChecker, TBaseSingleton)

TOVLClassifierChangesChecker* OVLClassifierChangesChecker() {
  return TOVLClassifierChangesChecker::Instance();
}

QString OVLDatabaseErrorText() {
  return u"Ошибка при работе с базой данных. Возможно, база повреждена или имеет неверный формат."_s;
}

namespace {

// Removes the first entry with this class; a class that was not registered is passed over quietly.
template <class TList>
void RemoveClass(TList& AList, TClass AClass) {
  const auto it = std::find_if(AList.begin(), AList.end(), [&](const auto* c) { return c->Class == AClass; });
  if (it != AList.end()) AList.erase(it);
}

// The match is exact, so a class derived from a serviced class is not found. The first entry wins,
// and in the page list, which is kept sorted, that is the one with the lowest SortOrder. AnIndex
// is -1 when nothing matches.
template <class TList>
bool FindByServicedClass(const TList& AList, TClass AClass, int& AnIndex) {
  for (size_t i = 0; i < AList.size(); ++i) {
    if (AList[i]->ServicedClass == AClass) {
      AnIndex = static_cast<int>(i);
      return true;
    }
  }
  AnIndex = -1;
  return false;
}

// The instance of exactly that form class in the list, made and appended when missing.
template <class TForm, class TList, class TClassList>
TForm* FormByServicedClass(TList& AForms, const TClassList& AClasses, TClass AClass, Qt::Alignment) {
  int index = -1;
  if (!FindByServicedClass(AClasses, AClass, index)) return nullptr;
  const auto* formClass = AClasses[static_cast<size_t>(index)];
  // An existing instance is reused, so a side form keeps its state, such as the width of the value
  // panel, when its page is opened again. Empty entries are skipped.
  for (const auto& form : AForms)
    if (form && form->ClassType() == formClass->Class) return form.data();
  TForm* form = formClass->Create();
  form->SetServicedClass(formClass->ServicedClass);
  // The form stays hidden until ShowNew has placed it in a host; shown before that, a form without
  // a parent would appear as a window of its own.
  form->hide();
  AForms.emplace_back(form);
  return form;
}

// Deletes from the end of the list. An entry may already be null, and deleting null does nothing.
template <class TList>
void FreeForms(TList& AForms) {
  while (!AForms.empty()) {
    delete AForms.back().data();
    AForms.pop_back();
  }
}

// Drawing is held back while a page changes, except at start when nothing is shown yet.
void SetRedraw(QWidget* AControl, bool AnOn) {
  // Both calls of a pair have to see the same loading flag, or painting could stay switched off.
  // The main window changes the flag before and after the first page is opened, not during it.
  if (!AControl || OVLCore()->GetIsProgramLoading()) return;
  AControl->setUpdatesEnabled(AnOn);
  if (AnOn) AControl->update();
}

}  // namespace

// ---- TOVLPageFormContext -----------------------------------------------------------------------------

TOVLPageFormContext::TOVLPageFormContext(IPageFormHosting* AHost, bool AIsNeedUpdateActiveFormUI)
    : Host(AHost), FIsNeedUpdateActiveFormUI(AIsNeedUpdateActiveFormUI) {}

// The command tree goes first, so no command outlives the forms it was built beside. The forms
// need explicit deletion because CloseActivePage takes away their parent, which leaves no parent
// widget to free them.
TOVLPageFormContext::~TOVLPageFormContext() {
  CommandsRoot.reset();
  FreeForms(FEditValuesForms);
  FreeForms(FFilterPages);
  FreeForms(FExtendedFilterPages);
  FreeForms(FPages);
}

// ---- registration ------------------------------------------------------------------------------------

void TOVLPageFormController::InitializeInstance() { TBaseSingleton::InitializeInstance(); }

// Contexts go before the class lists, because the pages in them still refer to their class
// records.
void TOVLPageFormController::FinalizeInstance() {
  FContext.clear();
  while (!FGroups.empty()) FGroups.pop_back();
  FEditValuesFormClasses.clear();
  FFilterPageClasses.clear();
  FExtendedFilterPageClasses.clear();
  FPagesClasses.clear();
  FGroupsClasses.clear();
  TBaseSingleton::FinalizeInstance();
}

void TOVLPageFormController::DoShutdown() {
  while (!FContext.empty()) FContext.pop_back();
  TBaseSingleton::DoShutdown();
}

// The sort is stable, so pages with equal SortOrder keep their order of registration: A with 20,
// then B and C with 10, give B, C, A. FNextMenuPage is an index into this list, so registering a
// page while the menu is being built could shift the list and repeat an entry.
void TOVLPageFormController::RegisterPage(TPageFormClassRef AClass) {
  FPagesClasses.push_back(AClass);
  std::stable_sort(FPagesClasses.begin(), FPagesClasses.end(),
                   [](TPageFormClassRef A, TPageFormClassRef B) { return A->SortOrder < B->SortOrder; });
}

void TOVLPageFormController::UnRegisterPage(TClass AClass) { RemoveClass(FPagesClasses, AClass); }

void TOVLPageFormController::RegisterGroup(TPageFormGroupClassRef AClass) {
  FGroupsClasses.push_back(AClass);
  std::stable_sort(
      FGroupsClasses.begin(), FGroupsClasses.end(),
      [](TPageFormGroupClassRef A, TPageFormGroupClassRef B) { return A->SortIndex < B->SortIndex; });
}

void TOVLPageFormController::UnRegisterGroup(TClass AClass) { RemoveClass(FGroupsClasses, AClass); }

void TOVLPageFormController::RegisterFilterForm(const TServicedFormClass<TCustomFilterForm>* AClass) {
  FFilterPageClasses.push_back(AClass);
}
void TOVLPageFormController::UnRegisterFilterForm(TClass AClass) { RemoveClass(FFilterPageClasses, AClass); }
void TOVLPageFormController::RegisterExtendedFilterForm(
    const TServicedFormClass<TCustomExtendedFilterForm>* AClass) {
  FExtendedFilterPageClasses.push_back(AClass);
}
void TOVLPageFormController::UnRegisterExtendedFilterForm(TClass AClass) {
  RemoveClass(FExtendedFilterPageClasses, AClass);
}
void TOVLPageFormController::RegisterEditValuesForm(const TServicedFormClass<TCustomEditValuesForm>* AClass) {
  FEditValuesFormClasses.push_back(AClass);
}
void TOVLPageFormController::UnRegisterEditValuesForm(TClass AClass) {
  RemoveClass(FEditValuesFormClasses, AClass);
}

// ---- class lookups -----------------------------------------------------------------------------------

TPageFormClassRef TOVLPageFormController::GetPageClassByServicedClass(TClass AClass) const {
  int index = -1;
  return FindByServicedClass(FPagesClasses, AClass, index) ? FPagesClasses[static_cast<size_t>(index)]
                                                           : nullptr;
}

bool TOVLPageFormController::FindFilterFormClassByServicedClass(TClass AClass, int& AnIndex) const {
  return FindByServicedClass(FFilterPageClasses, AClass, AnIndex);
}
bool TOVLPageFormController::FindExtendedFilterFormClassByServicedClass(TClass AClass, int& AnIndex) const {
  return FindByServicedClass(FExtendedFilterPageClasses, AClass, AnIndex);
}
bool TOVLPageFormController::FindEditValuesFormClassByServicedClass(TClass AClass, int& AnIndex) const {
  return FindByServicedClass(FEditValuesFormClasses, AClass, AnIndex);
}

// ---- instance lookups --------------------------------------------------------------------------------

TCustomPageForm* TOVLPageFormController::GetPage(int AnIndex) const {
  // Without a hosting context the result is null, whereas a bad index in an existing context
  // throws out_of_range; a negative index becomes a huge one and throws too. The other indexed
  // getters below follow the same rule.
  return Top() ? Top()->FPages.at(static_cast<size_t>(AnIndex)).data() : nullptr;
}
int TOVLPageFormController::GetPageCount() const {
  return Top() ? static_cast<int>(Top()->FPages.size()) : 0;
}
TCustomFilterForm* TOVLPageFormController::GetFilterForm(int AnIndex) const {
  return Top() ? Top()->FFilterPages.at(static_cast<size_t>(AnIndex)).data() : nullptr;
}
int TOVLPageFormController::GetFilterFormCount() const {
  return Top() ? static_cast<int>(Top()->FFilterPages.size()) : 0;
}
TCustomExtendedFilterForm* TOVLPageFormController::GetExtendedFilterForm(int AnIndex) const {
  return Top() ? Top()->FExtendedFilterPages.at(static_cast<size_t>(AnIndex)).data() : nullptr;
}
int TOVLPageFormController::GetExtendedFilterFormCount() const {
  return Top() ? static_cast<int>(Top()->FExtendedFilterPages.size()) : 0;
}
TCustomEditValuesForm* TOVLPageFormController::GetEditValuesForm(int AnIndex) const {
  return Top() ? Top()->FEditValuesForms.at(static_cast<size_t>(AnIndex)).data() : nullptr;
}
int TOVLPageFormController::GetEditValuesFormCount() const {
  return Top() ? static_cast<int>(Top()->FEditValuesForms.size()) : 0;
}

// Pages of derived classes match as well, and the first in sort order is taken.
// GetPageByServicedClass differs: it goes through the registered class and wants an instance of
// exactly that class.
bool TOVLPageFormController::Find(TClass APageClass, int& AnIndex) const {
  AnIndex = -1;
  if (!Top()) return false;
  for (size_t i = 0; i < Top()->FPages.size(); ++i) {
    const TCustomPageForm* page = Top()->FPages[i].data();
    if (page && page->InheritsFrom(APageClass)) {
      AnIndex = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

TCustomPageForm* TOVLPageFormController::GetPageByClass(TClass APageClass) const {
  int index = -1;
  return Find(APageClass, index) ? GetPage(index) : nullptr;
}

// The page is made on demand in the top context, so a dialog gets an instance separate from the
// one in the main window. Null means that no page class serves AClass or that nothing is hosting.
TCustomPageForm* TOVLPageFormController::GetPageByServicedClass(TClass AClass) {
  TPageFormClassRef pageClass = GetPageClassByServicedClass(AClass);
  if (!pageClass || !Top()) return nullptr;
  for (const auto& page : Top()->FPages)
    if (page && page->ClassType() == pageClass->Class) return page.data();
  return AddPage(pageClass);
}

TCustomFilterForm* TOVLPageFormController::GetFilterFormByServicedClass(TClass AClass) {
  return Top() ? FormByServicedClass<TCustomFilterForm>(Top()->FFilterPages, FFilterPageClasses, AClass,
                                                        Qt::AlignTop)
               : nullptr;
}
TCustomExtendedFilterForm* TOVLPageFormController::GetExtendedFilterFormByServicedClass(TClass AClass) {
  return Top() ? FormByServicedClass<TCustomExtendedFilterForm>(
                     Top()->FExtendedFilterPages, FExtendedFilterPageClasses, AClass, Qt::AlignTop)
               : nullptr;
}
TCustomEditValuesForm* TOVLPageFormController::GetEditValuesFormByServicedClass(TClass AClass) {
  return Top() ? FormByServicedClass<TCustomEditValuesForm>(Top()->FEditValuesForms, FEditValuesFormClasses,
                                                            AClass, Qt::AlignCenter)
               : nullptr;
}

TCustomPageForm* TOVLPageFormController::AddPage(TPageFormClassRef AClass) {
  if (!Top() || !AClass) return nullptr;
  TCustomPageForm* page = AClass->Create();
  // The class record has to be set before the sort below, whose comparison reads SortOrder from
  // it.
  page->SetPageClass(AClass);
  page->hide();
  auto& pages = Top()->FPages;
  pages.emplace_back(page);
  // Pages may be made out of menu order, on demand, so the list is sorted after each addition. The
  // positions of other pages can shift, and an index taken earlier may then mean another page.
  std::stable_sort(pages.begin(), pages.end(), [](const auto& A, const auto& B) {
    return A->PageClass()->SortOrder < B->PageClass()->SortOrder;
  });
  return page;
}

TCustomPageForm* TOVLPageFormController::GetActivePage() const {
  return Top() ? Top()->ActivePage.data() : nullptr;
}
TCustomFilterForm* TOVLPageFormController::GetActiveFilterPage() const {
  return Top() ? Top()->ActiveFilterPage.data() : nullptr;
}
TCustomExtendedFilterForm* TOVLPageFormController::GetActiveExtendedFilterPage() const {
  return Top() ? Top()->ActiveExtendedFilterPage.data() : nullptr;
}
TCustomEditValuesForm* TOVLPageFormController::GetActiveEditValuesPage() const {
  return Top() ? Top()->ActiveEditValuesPage.data() : nullptr;
}
TContextCommandRoot* TOVLPageFormController::GetCommandsRoot() const {
  return Top() ? Top()->CommandsRoot.get() : nullptr;
}
IPageFormHosting* TOVLPageFormController::GetHosting() const { return Top() ? Top()->Host : nullptr; }

TBasePageFormGroup* TOVLPageFormController::GetGroupByID(int AnID) const {
  for (const auto& group : FGroups)
    if (group->GetID() == AnID) return group.get();
  return nullptr;
}

bool TOVLPageFormController::FindGroupByClass(TClass AGroupClass, int& AnIndex) const {
  AnIndex = -1;
  if (!AGroupClass) return false;
  for (size_t i = 0; i < FGroups.size(); ++i) {
    if (FGroups[i]->InheritsFrom(AGroupClass)) {
      AnIndex = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

// ---- menu --------------------------------------------------------------------------------------------

void TOVLPageFormController::Status(const QString& AText) const {
  // A status callback takes precedence over the splash screen. The splash screen is used only if
  // it already exists, so building a menu without one does not bring it up.
  if (FStatus)
    FStatus(AText);
  else if (TOVLSplashScreen::HasInstance())
    OVLSplashScreen()->UpdateStatusStr(AText);
}

void TOVLPageFormController::BuildMenu(IUIMenuBuilder* ABuilder) {
  // Builds the menu in one go. The main window calls the two steps itself so that it can make
  // pages while the data is loading.
  BeginMenu(ABuilder);
  while (BuildNextMenuItem(ABuilder, true)) {
  }
}

void TOVLPageFormController::BeginMenu(IUIMenuBuilder* ABuilder) {
  BuildMenuGroups(ABuilder);
  FNextMenuPage = 0;
}

void TOVLPageFormController::BuildMenuGroups(IUIMenuBuilder* ABuilder) {
  Status(u"Создание групп элементов"_s);
  // The group instances belong to the bar being built: a new main window starts with its own.
  FGroups.clear();
  for (TPageFormGroupClassRef groupClass : FGroupsClasses) {
    // The id comes from the bar and is stored in the group instance, which is how a group class is
    // later traced back to its place in the bar.
    const int id = ABuilder->AddGroup(groupClass->Name);
    FGroups.emplace_back(groupClass->Create(id));
  }
}

// Makes one page per call and returns whether more remain: with three classes the calls return
// true, true, false, and false from then on.
bool TOVLPageFormController::BuildNextMenuItem(IUIMenuBuilder* ABuilder, bool AStatus) {
  const size_t count = FPagesClasses.size();
  if (FNextMenuPage >= count) return false;
  // The position moves on before the page is made, so a page whose creation throws is not tried
  // again by the next call.
  const size_t i = FNextMenuPage++;
  if (AStatus) Status(QString(u"Создание меню: %1/%2"_s).arg(i).arg(count));
  TPageFormClassRef pageClass = FPagesClasses[i];
  TCustomPageForm* page = AddPage(pageClass);
  int groupIndex = -1;
  // The page is made in any case. It gets no entry when its class is not for editing or its group
  // is not registered, but it can still be found by its serviced class.
  if (page && pageClass->IsEditing && FindGroupByClass(pageClass->GroupClass, groupIndex))
    ABuilder->AddItem(pageClass->Name, pageClass->ResourceID, page, GetGroup(groupIndex)->GetID(), true);
  return FNextMenuPage < count;
}

// ---- activation --------------------------------------------------------------------------------------

void TOVLPageFormController::ActivatePage(TCustomPageForm* APage) {
  // The overloads by index and by class rely on this check: a class without a page instance
  // arrives here as null and throws.
  if (!APage) throw std::logic_error("TOVLPageFormController.ActivatePage: APage = nil");
  IPageFormHosting* host = GetHosting();
  QWidget* pageContainer = host ? host->GetMainFormViewContainer() : nullptr;
  QWidget* editContainer = host ? host->GetMainEditViewContainer() : nullptr;
  SetRedraw(pageContainer, false);
  SetRedraw(editContainer, false);
  // Repainting has to be switched on again on both paths, otherwise a failed page change would
  // leave the host frozen on the screen.
  try {
    CloseActivePage();
    ShowNew(APage);
  } catch (...) {
    SetRedraw(pageContainer, true);
    SetRedraw(editContainer, true);
    throw;
  }
  SetRedraw(pageContainer, true);
  SetRedraw(editContainer, true);
}

void TOVLPageFormController::ActivatePage(int AnIndex) { ActivatePage(GetPage(AnIndex)); }

void TOVLPageFormController::ActivatePage(TClass APageClass) { ActivatePage(GetPageByClass(APageClass)); }

// The forms are closed and detached but not deleted, since the context keeps them for the next
// visit. Detaching matters when the host is destroyed, because Qt would delete forms that were
// still its children. The active pointers are left as they are: ShowNew overwrites them, and
// EndPageHosting drops the context.
void TOVLPageFormController::CloseActivePage() {
  TOVLPageFormContext* context = Top();
  if (!context) return;
  const QList<QWidget*> forms{context->ActivePage.data(), context->ActiveEditValuesPage.data(),
                              context->ActiveFilterPage.data(), context->ActiveExtendedFilterPage.data()};
  for (QWidget* form : forms) {
    if (!form) continue;
    form->close();
    form->setParent(nullptr);
  }
}

namespace {

// A missing form or host is skipped, which covers pages without side forms. Changing the parent
// leaves a widget hidden, so the forms need a show call afterwards, made in ShowNew and in
// UpdateUI of the host.
void PlaceForm(QWidget* AForm, QWidget* AHost) {
  if (!AForm || !AHost) return;
  AForm->setParent(AHost);
  if (QLayout* layout = AHost->layout()) layout->addWidget(AForm);
}

}  // namespace

void TOVLPageFormController::ShowNew(TCustomPageForm* APage) {
  TOVLPageFormContext* context = Top();
  if (!context) return;
  // 1. Books may change on this page: the event card list rebuilds when shown next.
  if (APage->IsClassifierChangingPage()) OVLClassifierChangesChecker()->FIsNeedUpdateEventCards = true;
  // 2, 3.
  context->ActivePage = APage;
  // The serviced class ties the four forms together. A class with no registered filter form, for
  // example, gives a null filter here, and the host then hides that dock.
  const TClass serviced = APage->GetServicedClass();
  context->ActiveEditValuesPage = GetEditValuesFormByServicedClass(serviced);
  context->ActiveFilterPage = GetFilterFormByServicedClass(serviced);
  context->ActiveExtendedFilterPage = GetExtendedFilterFormByServicedClass(serviced);
  // 4.
  TPageFormHostInfo hostInfo;
  context->Host->GetInfo(hostInfo);
  PlaceForm(context->ActiveEditValuesPage, hostInfo.EditorHostComponent);
  PlaceForm(context->ActiveFilterPage, hostInfo.FilterHostComponent);
  PlaceForm(context->ActiveExtendedFilterPage, hostInfo.ExtendedFilterHostComponent);
  PlaceForm(APage, hostInfo.HostComponent);
  // 5. Undo never crosses a page change.
  OVLUndoController()->Clear();
  // 6, 7. The database is read only for the page shown at start.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The error is held until the end, so the user gets a laid-out page and a working toolbar even
  // when the data could not be read.
  std::exception_ptr error;
  try {
    APage->UpdateData(OVLCore()->GetIsProgramLoading());
  } catch (...) {
    error = std::current_exception();
  }
  // 8. The page is laid out and shown even when its data failed to load.
  THostFormsInfo formsInfo{APage, context->ActiveFilterPage, context->ActiveExtendedFilterPage,
                           context->ActiveEditValuesPage};
  // The toolbar must be complete before UpdateUI of the host runs, because the host decides from
  // its actions whether to show the strip and which buttons to hide.
  BuildToolbar();
  auto* complex = dynamic_cast<TCustomComplexPageForm*>(APage);
  if (context->ActiveFilterPage) {
    // A complex page filters its views in UpdateUI right after: resetting the panel filters nothing
    // itself (each pass over a large tree takes as long as that one).
    if (complex) complex->SetFilterHeld(true);
    // The hold has to be released on the exception path too, or the page would go on ignoring its
    // filter.
    try {
      context->ActiveFilterPage->PrepareFilter();
    } catch (...) {
      if (complex) complex->SetFilterHeld(false);
      throw;
    }
    if (complex) complex->SetFilterHeld(false);
  }
  // Nothing has changed the books since UpdateData refilled the views (each refill of a large
  // installation's trees takes as long as the filter pass).
  if (complex && !error) complex->SetViewsJustFilled(true);
  // The mark is valid for this one UpdateUI call and is removed on both paths. Left on, it would
  // tell a later refresh that the views were fresh after the books had changed. It is not set when
  // UpdateData failed, since the views may then be incomplete.
  try {
    APage->UpdateUI();
  } catch (...) {
    if (complex) complex->SetViewsJustFilled(false);
    throw;
  }
  if (complex) complex->SetViewsJustFilled(false);
  QCoreApplication::processEvents();
  // The event processing above can run handlers that begin or end a hosting. The host is told
  // about the forms only if this context is still the top one.
  if (Top() == context) {
    context->Host->SetHostFormInfo(formsInfo);
    context->Host->UpdateUI();
  }
  APage->show();
  APage->OnOpenFromMainMenu();
  APage->setFocus();
  if (context->ActiveEditValuesPage) context->ActiveEditValuesPage->show();
  QApplication::restoreOverrideCursor();
  // By now the wait cursor is gone, so the message appears with the normal one. An error recorded
  // by the page is shown here, while an exception from UpdateData goes on to the caller.
  if (APage->GetDBError()) OVLShowErrorMessage(OVLDatabaseErrorText());
  if (error) std::rethrow_exception(error);
}

// The context below keeps its pages and active forms untouched until this one ends. The host is
// kept as a plain pointer, so it has to call EndPageHosting before it is destroyed.
void TOVLPageFormController::BeginPageHosting(IPageFormHosting* AHosting, bool AIsNeedUpdateActiveFormUI) {
  if (!AHosting) throw std::logic_error("TOVLPageFormController.BeginPageHosting: AHosting = nil");
  FContext.push_back(std::make_unique<TOVLPageFormContext>(AHosting, AIsNeedUpdateActiveFormUI));
}

void TOVLPageFormController::EndPageHosting() {
  CloseActivePage();
  // The flag belongs to the hosting that is ending, so it must be read before the pop; afterwards
  // Top() is the outer context.
  const bool needUpdate = Top() ? Top()->FIsNeedUpdateActiveFormUI : true;
  if (!FContext.empty()) FContext.pop_back();
  TOVLPageFormContext* context = Top();
  if (!context) return;
  if (needUpdate && context->ActivePage) context->ActivePage->UpdateUI();
  // The message is posted rather than handled at once, so the outer edit form refreshes from the
  // event loop, after the closing in progress has finished.
  if (context->ActiveEditValuesPage) OVLPostMessage(context->ActiveEditValuesPage, OVL_WM_UPDATE_EDIT_VALUES);
  // The command links are shared by all hostings, and the one that ended had replaced them with
  // its own. The outer toolbar has to be built again for its buttons to find their commands.
  BuildToolbar();
}

// ---- toolbar -----------------------------------------------------------------------------------------

void TOVLPageFormController::BuildToolbar() {
  TOVLPageFormContext* context = Top();
  if (!context) return;
  TCustomPageForm* page = context->ActivePage;
  TCustomUIHelper* helper = page ? OVLUIHelperCache()->GetHelperByClass(page->GetServicedClass()) : nullptr;
  IUIToolbarBuilder* builder = context->Host->GetToolbarBuilder();
  // The toolbar is hidden while it is emptied and refilled, so the user does not see it grow
  // button by button.
  builder->SetToolbarVisible(false);
  builder->ClearItems();
  AppCommandUIController()->ClearLinks();
  // The previous page's tree goes in every case, so none of its commands stays runnable.
  context->CommandsRoot.reset();
  // A page whose class has no helper, or a context without an active page, ends up with an empty
  // toolbar and no command tree.
  if (helper) {
    context->CommandsRoot = std::make_unique<TContextCommandRoot>();
    TContextCommandRoot* root = context->CommandsRoot.get();
    helper->BuildCommands(root, 2);
    const auto click = [this](QObject* ASender) { OnToolbarItemClick(ASender); };
    // Two levels are built: top-level commands become buttons and groups become drop-downs. The
    // children of a group are added as plain items without a further check for nested groups.
    for (int i = 0; i < root->GetItemCount(); ++i) {
      TCustomContextCommand* command = root->GetItem(i);
      if (auto* group = dynamic_cast<TCustomContextCommandGroup*>(command)) {
        QAction* sub = builder->AddGroup(group->GetCaption(), group->ResourceID());
        for (int j = 0; j < group->GetItemCount(); ++j) {
          TCustomContextCommand* child = group->GetItem(j);
          QAction* control = builder->AddItem(child->GetCaption(), child->ResourceID(), {}, sub, click,
                                              child->GetShortCut());
          // The link pairs the control with an action id, which is what the click handler and
          // RefreshCommands use to find the command.
          AppCommandUIController()->CreateLink(control, child->ActionID());
        }
      } else {
        QAction* control = builder->AddItem(command->GetCaption(), command->ResourceID(), command->GetHint(),
                                            nullptr, click, command->GetShortCut());
        AppCommandUIController()->CreateLink(control, command->ActionID());
      }
    }
  }
  // The enabled states are set once all the links exist, because RefreshCommands walks the links
  // and not the command tree.
  RefreshCommands();
  builder->SetToolbarVisible(true);
}

void TOVLPageFormController::RefreshCommands() {
  TContextCommandRoot* root = GetCommandsRoot();
  if (!root) return;
  TCommandUIController* links = AppCommandUIController();
  for (int i = 0; i < links->GetLinkCount(); ++i) {
    TControlActionLink* link = links->GetLink(i);
    TCustomContextCommand* command = nullptr;
    auto* action = qobject_cast<QAction*>(link->Control());
    // Only the enabled state is updated here. A link whose control is not an action, or whose id
    // is not in the current tree, is left as it is.
    if (action && root->FindCommand(link->ActionID(), command)) action->setEnabled(command->Enabled());
  }
}

// Returns false when there is no command tree, so a shortcut or caller that comes while no page is
// active has no effect.
bool TOVLPageFormController::ExecuteCommandByActionID(const QUuid& AnID) {
  TContextCommandRoot* root = GetCommandsRoot();
  return root && root->ExecuteByActionID(AnID);
}

// The command is looked up by id at the moment of the click, and no button holds a pointer to it,
// so rebuilding the tree leaves no button pointing at a deleted command.
void TOVLPageFormController::OnToolbarItemClick(QObject* ASender) {
  if (TControlActionLink* link = AppCommandUIController()->GetLinkByControl(ASender))
    ExecuteCommandByActionID(link->ActionID());
}

TOVLPageFormController* OVLPageFormController() { return TOVLPageFormController::Instance(); }

// ---- registration entry points of the bases ------------------------------------------------------------

void OVLRegisterPageClass(TPageFormClassRef AClass) { OVLPageFormController()->RegisterPage(AClass); }
void OVLRegisterGroupClass(TPageFormGroupClassRef AClass) { OVLPageFormController()->RegisterGroup(AClass); }
void OVLRegisterFilterFormClass(const TServicedFormClass<TCustomFilterForm>* AClass) {
  OVLPageFormController()->RegisterFilterForm(AClass);
}
void OVLRegisterExtendedFilterFormClass(const TServicedFormClass<TCustomExtendedFilterForm>* AClass) {
  OVLPageFormController()->RegisterExtendedFilterForm(AClass);
}
void OVLRegisterEditValuesFormClass(const TServicedFormClass<TCustomEditValuesForm>* AClass) {
  OVLPageFormController()->RegisterEditValuesForm(AClass);
}
