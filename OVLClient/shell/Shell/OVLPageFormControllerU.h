#pragma once

// The page-form controller: the registries of page, group and side-form classes, the navigation bar
// built from them, and the activation of one page at a time inside a hosting context. A modal window
// pushes a context of its own (its own instances of pages) and pops it when it closes, giving the main
// view back unchanged.
//
//   OVLPageFormController()->BeginPageHosting(view, true);   // the host view, when it is shown
//   OVLPageFormController()->BuildMenu(mainWindow);          // once, while the splash is up
//   OVLPageFormController()->ActivatePage(page);             // close the active page, show this one
//   OVLPageFormController()->RefreshCommands();              // after a selection or data change
//   OVLPageFormController()->EndPageHosting();               // the host view, when it closes
//
// Page classes are sorted by SortOrder, groups by SortIndex, both stably, so equal orders keep the
// registration order. Window thread only.

#include "Common/CommonClassesU.h"
#include "Shell/PageFormsU.h"

#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QObject;
class QWidget;
class TContextCommandRoot;

// The toolbar of a hosting window.
class IUIToolbarBuilder {
 public:
  virtual ~IUIToolbarBuilder() = default;
  using TClick = std::function<void(QObject* ASender)>;
  // A button, or an item of the drop-down AParent.
  virtual QAction* AddItem(const QString& ACaption, const QString& AResourceID, const QString& AHint,
                           QAction* AParent, TClick AOnClick, const QKeySequence& AShortCut) = 0;
  virtual QAction* AddGroup(const QString& ACaption, const QString& AResourceID) = 0;
  virtual void ClearItems() = 0;
  virtual void SetToolbarVisible(bool AVisible) = 0;
};

struct TPageFormHostInfo {
  QWidget* EditorHostComponent = nullptr;
  QWidget* FilterHostComponent = nullptr;
  QWidget* ExtendedFilterHostComponent = nullptr;
  QWidget* HostComponent = nullptr;
  QWidget* HostForm = nullptr;
};

struct THostFormsInfo {
  TCustomPageForm* MainForm = nullptr;
  TCustomFilterForm* FilterForm = nullptr;
  TCustomExtendedFilterForm* ExtendedFilterForm = nullptr;
  TCustomEditValuesForm* EditValuesForm = nullptr;
};

// A window that hosts pages: the page host view of the main window, the modal page window.
class IPageFormHosting {
 public:
  virtual ~IPageFormHosting() = default;
  virtual IUIToolbarBuilder* GetToolbarBuilder() = 0;
  virtual QWidget* GetMainFormViewContainer() = 0;
  virtual QWidget* GetMainEditViewContainer() = 0;
  virtual void GetInfo(TPageFormHostInfo& AInfo) = 0;
  virtual void RefreshCommands() = 0;
  virtual void SetHostFormInfo(const THostFormsInfo& AInfo) = 0;
  virtual void UpdateUI() = 0;
};

// The navigation bar as the controller fills it.
class IUIMenuBuilder {
 public:
  virtual ~IUIMenuBuilder() = default;
  virtual int AddGroup(const QString& AName) = 0;
  // -1 when no group has AGroupID.
  virtual int AddItem(const QString& AName, const QString& AResourceID, TCustomPageForm* AnItemObject,
                      int AGroupID, bool AnEnabled) = 0;
};

// One hosting context: the forms created in it (freed with it) and the ones shown now.
class TOVLPageFormContext final {
 public:
  TOVLPageFormContext(IPageFormHosting* AHost, bool AIsNeedUpdateActiveFormUI);
  ~TOVLPageFormContext();
  TOVLPageFormContext(const TOVLPageFormContext&) = delete;
  TOVLPageFormContext& operator=(const TOVLPageFormContext&) = delete;

  // Owned; QPointer because a host that is destroyed first takes its children with it.
  std::vector<QPointer<TCustomEditValuesForm>> FEditValuesForms;
  std::vector<QPointer<TCustomFilterForm>> FFilterPages;
  std::vector<QPointer<TCustomExtendedFilterForm>> FExtendedFilterPages;
  std::vector<QPointer<TCustomPageForm>> FPages;
  QPointer<TCustomEditValuesForm> ActiveEditValuesPage;
  QPointer<TCustomFilterForm> ActiveFilterPage;
  QPointer<TCustomExtendedFilterForm> ActiveExtendedFilterPage;
  QPointer<TCustomPageForm> ActivePage;
  std::unique_ptr<TContextCommandRoot> CommandsRoot;
  IPageFormHosting* Host;
  bool FIsNeedUpdateActiveFormUI;
};

class TOVLPageFormController final : public TBaseSingleton {
  OVL_SINGLETON(TOVLPageFormController)
 public:
  // Registration (the screens libraries' registration functions call these through the bases).
  void RegisterPage(TPageFormClassRef AClass);
  void UnRegisterPage(TClass AClass);
  void RegisterGroup(TPageFormGroupClassRef AClass);
  void UnRegisterGroup(TClass AClass);
  void RegisterFilterForm(const TServicedFormClass<TCustomFilterForm>* AClass);
  void UnRegisterFilterForm(TClass AClass);
  void RegisterExtendedFilterForm(const TServicedFormClass<TCustomExtendedFilterForm>* AClass);
  void UnRegisterExtendedFilterForm(TClass AClass);
  void RegisterEditValuesForm(const TServicedFormClass<TCustomEditValuesForm>* AClass);
  void UnRegisterEditValuesForm(TClass AClass);

  // Class lookups, whatever the context.
  TPageFormClassRef GetPageClass(int AnIndex) const { return FPagesClasses.at(static_cast<size_t>(AnIndex)); }
  int GetPagesClassesCount() const { return static_cast<int>(FPagesClasses.size()); }
  TPageFormGroupClassRef GetGroupClass(int AnIndex) const {
    return FGroupsClasses.at(static_cast<size_t>(AnIndex));
  }
  int GetGroupsClassCount() const { return static_cast<int>(FGroupsClasses.size()); }
  int GetFilterFormClassesCount() const { return static_cast<int>(FFilterPageClasses.size()); }
  int GetExtendedFilterFormClassesCount() const {
    return static_cast<int>(FExtendedFilterPageClasses.size());
  }
  int GetEditValuesFormClassesCount() const { return static_cast<int>(FEditValuesFormClasses.size()); }
  // The first page class serving exactly AClass.
  TPageFormClassRef GetPageClassByServicedClass(TClass AClass) const;
  bool FindFilterFormClassByServicedClass(TClass AClass, int& AnIndex) const;
  bool FindExtendedFilterFormClassByServicedClass(TClass AClass, int& AnIndex) const;
  bool FindEditValuesFormClassByServicedClass(TClass AClass, int& AnIndex) const;

  // Instances of the top context; with no context none is found and none created.
  TCustomPageForm* GetPage(int AnIndex) const;
  int GetPageCount() const;
  TCustomFilterForm* GetFilterForm(int AnIndex) const;
  int GetFilterFormCount() const;
  TCustomExtendedFilterForm* GetExtendedFilterForm(int AnIndex) const;
  int GetExtendedFilterFormCount() const;
  TCustomEditValuesForm* GetEditValuesForm(int AnIndex) const;
  int GetEditValuesFormCount() const;
  // The first page of that class or derived from it.
  bool Find(TClass APageClass, int& AnIndex) const;
  TCustomPageForm* GetPageByClass(TClass APageClass) const;
  // Created on first use; none when no form of that kind serves exactly AClass.
  TCustomPageForm* GetPageByServicedClass(TClass AClass);
  TCustomFilterForm* GetFilterFormByServicedClass(TClass AClass);
  TCustomExtendedFilterForm* GetExtendedFilterFormByServicedClass(TClass AClass);
  TCustomEditValuesForm* GetEditValuesFormByServicedClass(TClass AClass);
  TCustomPageForm* AddPage(TPageFormClassRef AClass);

  TCustomPageForm* GetActivePage() const;
  TCustomFilterForm* GetActiveFilterPage() const;
  TCustomExtendedFilterForm* GetActiveExtendedFilterPage() const;
  TCustomEditValuesForm* GetActiveEditValuesPage() const;
  TContextCommandRoot* GetCommandsRoot() const;
  IPageFormHosting* GetHosting() const;
  int GetContextCount() const { return static_cast<int>(FContext.size()); }

  TBasePageFormGroup* GetGroup(int AnIndex) const { return FGroups.at(static_cast<size_t>(AnIndex)).get(); }
  int GetGroupCount() const { return static_cast<int>(FGroups.size()); }
  TBasePageFormGroup* GetGroupByID(int AnID) const;
  bool FindGroupByClass(TClass AGroupClass, int& AnIndex) const;

  // Groups, then every page (an instance each); entries only for editing pages with a group.
  void BuildMenu(IUIMenuBuilder* ABuilder);
  // The same in steps, for a caller that builds the menu between other work: the groups, then one page a
  // step, in the order BuildMenu makes them; false once every page is made. AStatus: the step reports
  // its progress as BuildMenu does.
  void BeginMenu(IUIMenuBuilder* ABuilder);
  bool BuildNextMenuItem(IUIMenuBuilder* ABuilder, bool AStatus);
  void ActivatePage(TCustomPageForm* APage);
  void ActivatePage(int AnIndex);
  void ActivatePage(TClass APageClass);
  void CloseActivePage();
  void BeginPageHosting(IPageFormHosting* AHosting, bool AIsNeedUpdateActiveFormUI);
  void EndPageHosting();
  void BuildToolbar();
  // Every linked control, in groups too, takes its command's enabled state.
  void RefreshCommands();
  bool ExecuteCommandByActionID(const QUuid& AnID);
  void OnToolbarItemClick(QObject* ASender);

  // Where BuildMenu reports its progress; the splash screen unless replaced (tests record it).
  void SetStatusHandler(std::function<void(const QString&)> AHandler) { FStatus = std::move(AHandler); }

 protected:
  TOVLPageFormController() = default;
  void InitializeInstance() override;
  void FinalizeInstance() override;
  void DoShutdown() override;

 private:
  TOVLPageFormContext* Top() const { return FContext.empty() ? nullptr : FContext.back().get(); }
  void BuildMenuGroups(IUIMenuBuilder* ABuilder);
  void ShowNew(TCustomPageForm* APage);
  void Status(const QString& AText) const;

  std::vector<const TServicedFormClass<TCustomEditValuesForm>*> FEditValuesFormClasses;
  std::vector<const TServicedFormClass<TCustomFilterForm>*> FFilterPageClasses;
  std::vector<const TServicedFormClass<TCustomExtendedFilterForm>*> FExtendedFilterPageClasses;
  std::vector<TPageFormClassRef> FPagesClasses;
  std::vector<TPageFormGroupClassRef> FGroupsClasses;
  std::vector<std::unique_ptr<TBasePageFormGroup>> FGroups;
  std::vector<std::unique_ptr<TOVLPageFormContext>> FContext;
  std::function<void(const QString&)> FStatus;
  size_t FNextMenuPage = 0;  // the page class BuildNextMenuItem makes next
};

TOVLPageFormController* OVLPageFormController();

// The text of a page whose data failed to load.
QString OVLDatabaseErrorText();
