#pragma once

// The main window: the navigation bar of page groups on the left, the page host view on the right, the
// version in the status bar. The page host view shows the active page under its toolbar, the filter and
// extended-filter panels above the toolbar, the edit-values form docked on the right ("Значения") and the
// linked-items panel below the page. The same view class serves the modal select dialogs, with filter
// panels or editing switched off.
//
//   TMainForm window;      // registers itself with the menu service
//   window.show();         // splash, menu, data, first page (События, or Администрирование without a
//                          // server database)
//
// Window thread only.

#include "Shell/ClassifierItemLinksDisplayServiceU.h"
#include "Shell/OVLMenuServiceU.h"
#include "Shell/OVLPageFormControllerU.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TICDockablePanel;
class TICMultidock;
class TOVLNavigationBar;

// The linked-items panel belongs to the reference-book screens, which install its factory from their
// registration function; the view hosts it below the page and registers it with the broadcaster while
// the view is open. The panel reports through the callbacks (true = shown, true = minimised).
struct TLinkedItemsPanelCallbacks {
  std::function<void(TBaseClassifierItem*)> NavigateTo;
  std::function<void(bool)> OnShowedChanged;
  std::function<void(bool)> OnMinimizedChanged;
};
struct TLinkedItemsPanel {
  QWidget* Widget = nullptr;
  IClassifierItemLinksDisplayService Service;
};
using TLinkedItemsPanelFactory =
    std::function<TLinkedItemsPanel(QWidget* AOwner, const TLinkedItemsPanelCallbacks&)>;

class TClientViewForm final : public QWidget, public IPageFormHosting, public IUIToolbarBuilder {
  Q_OBJECT
 public:
  static void SetLinkedItemsPanelFactory(TLinkedItemsPanelFactory AFactory);

  TClientViewForm(QWidget* AParent, bool AIsNeedUpdateActiveFormUI, bool AShowFilter, bool AnEditMode);
  ~TClientViewForm() override;

  // IPageFormHosting
  IUIToolbarBuilder* GetToolbarBuilder() override { return this; }
  QWidget* GetMainFormViewContainer() override;
  QWidget* GetMainEditViewContainer() override;
  void GetInfo(TPageFormHostInfo& AInfo) override;
  void RefreshCommands() override;
  void SetHostFormInfo(const THostFormsInfo& AInfo) override;
  void UpdateUI() override;

  // IUIToolbarBuilder
  QAction* AddItem(const QString& ACaption, const QString& AResourceID, const QString& AHint,
                   QAction* AParent, TClick AOnClick, const QKeySequence& AShortCut) override;
  QAction* AddGroup(const QString& ACaption, const QString& AResourceID) override;
  void ClearItems() override;
  void SetToolbarVisible(bool AVisible) override;

  // Finishes editing in the active page and shows this one; the known data errors are shown.
  void ActivatePage(TCustomPageForm* APage);
  QToolBar* Toolbar() const { return FToolbar; }
  const THostFormsInfo& HostForms() const { return FForms; }

  // What a modal window around the view adds: it learns of the forms placed in it, the edit-values
  // form's OK or Cancel reaches it (set: the form's result is taken over while it is shown here), and it
  // goes away before a linked record is opened in the main window.
  std::function<void(const THostFormsInfo&)> FOnHostFormInfo;
  std::function<void()> FOnEditFormResult;
  std::function<void()> FOnBeforeNavigate;

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  void UpdateToolbarControlState();
  void CreateLinkedItemsPanel();

  TICMultidock* FRightDock;
  TICDockablePanel* FValueEditorPanel;
  QWidget* FMainPanel;
  TICMultidock* FFilterDock;
  TICDockablePanel* FFilterPanel;
  TICMultidock* FExtendedFilterDock;
  TICDockablePanel* FExtendedFilterPanel;
  QWidget* FToolbarDock;
  QToolBar* FToolbar;
  QWidget* FPageArea;
  QWidget* FLinkedItemsPanel;
  TLinkedItemsPanel FLinkedItems;
  int FPanelLinkedItemsLastHeight = 200;
  THostFormsInfo FForms;
  bool FHosting = false;
  bool FEditMode;
  bool FShowFilter;
  bool FIsNeedUpdateActiveFormUI;
};

class TMainForm final : public QMainWindow,
                        public IUIMenuBuilder,
                        public IUIMenuControl,
                        public IUIMenuNavigation,
                        public IApplicationCloseControl {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* AParent = nullptr);
  ~TMainForm() override;

  // IUIMenuBuilder
  int AddGroup(const QString& AName) override;
  int AddItem(const QString& AName, const QString& AResourceID, TCustomPageForm* AnItemObject, int AGroupID,
              bool AnEnabled) override;
  void EnableMenu(bool AnEnabled) override;
  void EnableClose(bool AnEnabled) override;
  void NavigateByItemObject(TCustomPageForm* APage) override;
  void NavigateByItemLink(int ALink);
  // "VOR [<data source>] - <page>".
  static QString GetCaption(const QString& APageName);

  TOVLNavigationBar* NavigationBar() const { return FNavigation; }
  TClientViewForm* ClientView() const { return FClientViewForm; }
  bool IsCloseEnabled() const { return FEnableClose; }

 protected:
  void showEvent(QShowEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  void Start();
  void OpenFirstLink(int AGroupID);

  TOVLNavigationBar* FNavigation;
  TClientViewForm* FClientViewForm;
  QLabel* FStatusVersion;
  QHash<QString, int> FItemObjectToBarItemMap;
  QHash<int, QPointer<TCustomPageForm>> FBarItemToItemObjectMap;
  bool FStarted = false;
  bool FEnableClose = true;
};
