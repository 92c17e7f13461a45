/*
 * Connects lower layers to the shell through handlers and small adapter objects.
 * RegisterShellServices sets up layout storage, its log and the splash status;
 * RegisterShellClasses registers page groups, the shell's pages and the popup hooks. The handlers
 * run later and look up their singletons at call time, so registering them needs no page
 * controller or splash screen yet.
 */
#include "Shell/OVLShellRegistrationU.h"

#include "Common/FileLoggerU.h"
#include "Common/MemoryIniFileU.h"
#include "Common/OVLPathsU.h"
#include "DAL/OVLDALU.h"
#include "Shell/OVLClassifierPopupForm.h"
#include "Shell/OVLConnectionPageFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLPopupFormControllerU.h"
#include "Shell/OVLUserSettingsPageFormU.h"
#include "Shell/OVLSplashScreenU.h"
#include "Shell/PageFormsU.h"
#include "Shell/Popup/OVLPopupFormU.h"
#include "OVLUndoControllerU.h"
#include "DataSources/OVLCustomDataSourcesU.h"

#include "platform/widgets/OVLLayoutStorage.h"

using namespace Qt::StringLiterals;

void RegisterShellServices() {
  TDisplaySettingStoreService::SetClientSettingsFileName(OVLProgramFolder() + u"/ClientSettings.ini"_s);
  TDisplaySettingStoreService::SetIniFactory([](const QString& AFileName) -> std::unique_ptr<TCustomIniFile> {
    return std::make_unique<TMemoryIniFile>(AFileName);
  });
  TDisplaySettingStoreService::SetLog([](const QString& ALine) { OVLFileLogger()->Log(ALine); });
  // Load progress may arrive when no splash screen exists; the HasInstance test drops the status
  // then instead of asking for an instance.
  TOVLDALService::SetSplashStatusHandler([](const QString& AStatus) {
    if (TOVLSplashScreen::HasInstance()) OVLSplashScreen()->UpdateStatusStr(AStatus);
  });
}

namespace {

// The undo stack undoes records without a book of their own against the active page's book.
class TActivePageClassifier final : public IOVLActivePageClassifier {
 public:
  // Null stands for three cases alike: no controller yet, no active page or served class, and a
  // served class that does not descend from TBaseClassifier.
  TClass GetActivePageClassifierClass() const override {
    if (!TOVLPageFormController::HasInstance()) return nullptr;
    TCustomPageForm* page = OVLPageFormController()->GetActivePage();
    return page && page->GetServicedClass() &&
                   page->GetServicedClass()->InheritsFrom(TBaseClassifier::ClassInfo())
               ? page->GetServicedClass()
               : nullptr;
  }
};

// A cell edit refreshes the toolbar's enabled states.
class TCommandsRefresher final : public IOVLCommandsRefresher {
 public:
  // Does nothing until the page controller exists, so an edit made earlier does not call for one.
  void RefreshCommands() override {
    if (TOVLPageFormController::HasInstance()) OVLPageFormController()->RefreshCommands();
  }
};

}  // namespace

void RegisterShellClasses() {
  TBasePageFormGroup::Register<TOVLEventsPageFormGroup>();
  TBasePageFormGroup::Register<TOVLReportsPageFormGroup>();
  TBasePageFormGroup::Register<TOVLClassifiersPageFormGroup>();
  TBasePageFormGroup::Register<TOVLAdministrationPageFormGroup>();
  TCustomPageForm::Register<TOVLConnectionPageForm>();
  TCustomPageForm::Register<TOVLUserSettingsPageForm>();
  OVLSetActivePageClassifier(std::make_shared<TActivePageClassifier>());
  // The popups' book buttons: the modal page window of the book, and the complexes' editor.
  OVLPopupWindowHooks().ShowClassifierPopupForm =
      [](TClass AClassifierClass, TBaseClassifierItem* AnItem,
         const std::function<bool(TBaseClassifierItem*)>& APredicate) {
        // exec blocks until the window is closed, so the window can live on the stack. The
        // predicate has to be in place before that; an empty one is not passed on.
        TOVLClassifierPopupForm window(nullptr, AClassifierClass, AnItem, true, false);
        if (APredicate) window.SetIsActiveViewItem(APredicate);
        window.exec();
      };
  OVLPopupWindowHooks().EditSecondEquipmentTypeObject = [] {
    OVLPopupFormController()->EditSecondEquipmentTypeObject();
  };
  OVLSetCommandsRefresher(std::make_shared<TCommandsRefresher>());
}
