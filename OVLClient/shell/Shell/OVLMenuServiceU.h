#pragma once

// What screens deep inside the client need of the main window without knowing it: lock the navigation
// bar and the closing of the window while a long operation runs, and jump to the page of an item.
//
//   OVLIUIMenuControl()->EnableMenu(false);  OVLApplicationCloseControl()->EnableClose(false);
//   ... build the report ...
//   OVLNavigationService()->NavigateTo(functionCard);   // opens События with its event card selected
//
// The main window registers its implementations once, from its constructor. Window thread only.

class TBaseClassifierItem;
class TCustomPageForm;

class IApplicationCloseControl {
 public:
  virtual ~IApplicationCloseControl() = default;
  virtual void EnableClose(bool AnEnabled) = 0;
};
class IUIMenuControl {
 public:
  virtual ~IUIMenuControl() = default;
  virtual void EnableMenu(bool AnEnabled) = 0;
};
class IUIMenuNavigation {
 public:
  virtual ~IUIMenuNavigation() = default;
  // Opens the page through its navigation entry.
  virtual void NavigateByItemObject(TCustomPageForm* APage) = 0;
};
class INavigationService {
 public:
  virtual ~INavigationService() = default;
  // Opens the page of the item and selects the item there.
  virtual void NavigateTo(TBaseClassifierItem* AnItem) = 0;
};
class IUIMenuServiceRegistrator {
 public:
  virtual ~IUIMenuServiceRegistrator() = default;
  // Each kind once; a second registration is a programming error. None unregisters (a window closing).
  virtual void RegisterApplicationCloseControl(IApplicationCloseControl* AnImpl) = 0;
  virtual void RegisterUIMenuControl(IUIMenuControl* AnImpl) = 0;
  virtual void RegisterUIMenuNavigation(IUIMenuNavigation* AnImpl) = 0;
};

IApplicationCloseControl* OVLApplicationCloseControl();
IUIMenuControl* OVLIUIMenuControl();
INavigationService* OVLNavigationService();
IUIMenuServiceRegistrator* OVLUIMenuServiceRegistrator();
