#pragma once

// What the report page's wizard needs of a settings page, and where it gets its pages from.
//
// A settings page is a widget that shows one kind of report parameter. It implements IReportSettingsPage:
//   - GetPageWidget: the widget itself (the wizard puts it on a hidden tab of its own);
//   - GetCaption: the caption of the parameter list and of the tab;
//   - ResetControls: its defaults, after which it needs an update;
//   - UpdateControls: refills its controls when it needs an update (the wizard calls it each time the
//     page is chosen); SetIsNeedUpdate marks it (the data were reloaded) or clears it (after a reset);
//   - SetAllowNotActual: the state of "Отображать неактуальные значения классификатора";
//   - Validate: False with its own message (one line, no line break) when its input is not acceptable;
//   - FillReportData: writes its values into the report parameter object (window thread, before the
//     build task starts).
// A changeable page answers IsChangeable and is told PageLoaded once the wizard has been reset; a
// dependent page names the kinds it follows in GetDependedOnPageTypes and is handed each such page of the
// same wizard through AddDependingOnPage (the handed page is always changeable).
//
// The settings-page registry installs the factory at start-up:
//
//   OVLSetReportSettingsPageFactory([](TOVLReportSettingsPageType AKind, QWidget* AOwner) {
//     return OVLReportSettingsController()->CreateSettingsPage(AKind, AOwner);
//   });
//
// The page is created as a child of AOwner, filling it; the owner (the wizard's tab) frees it.

#include "Reports/OVLReportSettingsPageTypeU.h"

#include <QString>

#include <functional>

class QWidget;
class TOVLBaseReportData;

class IReportSettingsPage {
 public:
  virtual ~IReportSettingsPage() = default;

  virtual QWidget* GetPageWidget() = 0;
  virtual QString GetCaption() const = 0;
  virtual TOVLReportSettingsPageType GetSettingsPageType() const = 0;
  virtual void ResetControls() = 0;
  virtual void UpdateControls() = 0;
  virtual void SetIsNeedUpdate(bool AValue) = 0;
  virtual void SetAllowNotActual(bool AValue) = 0;
  virtual bool Validate(QString& AMessage) = 0;
  virtual void FillReportData(TOVLBaseReportData* AReportData) = 0;

  virtual bool IsChangeable() const { return false; }
  virtual void PageLoaded() {}
  virtual TOVLReportSettingsPageTypes GetDependedOnPageTypes() const { return {}; }
  virtual void AddDependingOnPage(IReportSettingsPage* /*APage*/) {}
};

// Creates the page of that kind on AOwner; throws when no page serves the kind.
using TReportSettingsPageFactory =
    std::function<IReportSettingsPage*(TOVLReportSettingsPageType AKind, QWidget* AOwner)>;

// An empty factory removes it; without one every wizard page fails to be created.
void OVLSetReportSettingsPageFactory(TReportSettingsPageFactory AFactory);
IReportSettingsPage* OVLCreateReportSettingsPage(TOVLReportSettingsPageType AKind, QWidget* AOwner);
