/*
 * Connects the reference-book screens to the shell by registering their classes and installing the
 * callbacks through which other code opens their dialogs. Registration hands over functions and
 * service objects, and the dialogs themselves are built only when a request arrives. A merge
 * request picks a dialog by its kind, shows it modally and returns the two chosen items through
 * reference parameters. The linked-items panel is reached through a small forwarding service
 * instead of a direct pointer. Unregistering takes the page classes out again and clears the view
 * exporter.
 */
#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"

#include "ClassifierScreens/ClassifierItemDeleteDialogU.h"
#include "ClassifierScreens/OVLComplexBookFilterFormsU.h"
#include "ClassifierScreens/OVLComplexClassifierCommandsU.h"
#include "ClassifierScreens/OVLEnergyObjectEditValuesFormU.h"
#include "ClassifierScreens/OVLEnergyObjectsClassifierFormU.h"
#include "ClassifierScreens/OVLPrimaryEquipmentClassifierFormU.h"
#include "ClassifierScreens/OVLPrimaryEquipmentEditValuesFormU.h"
#include "ClassifierScreens/OVLPEPopupU.h"
#include "ClassifierScreens/OVLSecondEquipmentClassifierFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentCommandsU.h"
#include "ClassifierScreens/OVLSecondEquipmentEditValuesFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentFilterFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentPanelClassifierFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentPanelCommandsU.h"
#include "ClassifierScreens/OVLSecondEquipmentPanelEditValuesFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentPanelFilterFormU.h"
#include "ClassifierScreens/OVLClassifierCommandsU.h"
#include "ClassifierScreens/OVLComplexObjectsMergeFormsU.h"
#include "ClassifierScreens/OVLSimpleClassifierFiltersU.h"
#include "ClassifierScreens/OVLSimpleClassifierPagesU.h"
#include "ClassifierScreens/OVLHierarchySelectClassifierFormU.h"
#include "ClassifierScreens/OVLObjectsMergeFormU.h"
#include "ClassifierScreens/OVLTreeNodeHelperU.h"
#include "Shell/ComplexPageUIHelpersU.h"
#include "Shell/OVLFunctionsU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPopupFormControllerU.h"
#include "platform/widgets/OVLGridView.h"

#include <QPointer>

namespace {

// The broadcaster's handle on a panel its window owns: it forwards while the panel lives.
class TLinkedItemsPanelService final : public IClassifierItemLinksDisplayServiceImpl {
 public:
  explicit TLinkedItemsPanelService(TClassifierItemLinkedItemsForm* APanel) : FPanel(APanel) {}
  void DoShowItems(TBaseClassifierItem* AnItem, const QList<TBaseClassifierItem*>& ALinkedItems) override {
    if (FPanel) FPanel->DoShowItems(AnItem, ALinkedItems);
  }
  void DoHideItems() override {
    if (FPanel) FPanel->DoHideItems();
  }

 private:
  // A QPointer turns null when its object is destroyed. The service is held by shared_ptr and can
  // outlive the panel, and a call that comes later then does nothing instead of reaching a deleted
  // widget.
  QPointer<TClassifierItemLinkedItemsForm> FPanel;
};

// The merger's dialogs: each request opens its dialog over the main window, preselected with the page's item.
class TOVLObjectsMergeDialogs final : public IOVLObjectsMergeDialogs {
 public:
  bool Execute(const TOVLMergeDialogRequest& ARequest, TBaseClassifierItem*& AFirst,
               TBaseClassifierItem*& ASecond) override {
    // Both results are cleared first, so a cancelled dialog or a kind without a case leaves null
    // in them and not the caller's earlier values.
    AFirst = nullptr;
    ASecond = nullptr;
    switch (ARequest.Kind) {
      case TOVLMergeDialogKind::Objects: {
        // The class and filter are constructor arguments here, so the dialog is built in the case
        // itself and handed on by reference.
        TOVLObjectsMergeFrm dialog(ARequest.ClassifierClass, ARequest.Filter);
        return RunObjects(dialog, ARequest, AFirst, ASecond);
      }
      case TOVLMergeDialogKind::PanelNames: {
        TOVLPanelNamesMergeFrm dialog(ARequest.ClassifierClass, ARequest.Filter);
        return RunObjects(dialog, ARequest, AFirst, ASecond);
      }
      // This kind and the three below use dialogs built without arguments. Of the request they
      // read only FirstObject; its class, filter and captions have no effect on them.
      case TOVLMergeDialogKind::EnergyObjects:
        return Run<TOVLEnergyObjectsMergeFrm>(ARequest, AFirst, ASecond,
                                              &TOVLEnergyObjectsMergeFrm::SetFirstEnergyObject,
                                              &TOVLEnergyObjectsMergeFrm::GetEnergyObjects);
      case TOVLMergeDialogKind::PrimaryEquipments:
        return Run<TOVLPrimaryEquipmentsMergeFrm>(ARequest, AFirst, ASecond,
                                                  &TOVLPrimaryEquipmentsMergeFrm::SetFirstPrimaryEquipment,
                                                  &TOVLPrimaryEquipmentsMergeFrm::GetPrimaryEquipments);
      case TOVLMergeDialogKind::SecondEquipments:
        return Run<TOVLSecondEquipmentsMergeFrm>(ARequest, AFirst, ASecond,
                                                 &TOVLSecondEquipmentsMergeFrm::SetFirstSecondEquipment,
                                                 &TOVLSecondEquipmentsMergeFrm::GetSecondEquipments);
      case TOVLMergeDialogKind::SecondEquipmentPanels:
        return Run<TOVLSecondEquipmentPanelsMergeFrm>(ARequest, AFirst, ASecond,
                                                      &TOVLSecondEquipmentPanelsMergeFrm::SetFirstPanel,
                                                      &TOVLSecondEquipmentPanelsMergeFrm::GetPanels);
    }
    // Reached only by a kind with no case above, since every case returns. The caller sees the
    // same result as after a cancel.
    return false;
  }

 private:
  static bool RunObjects(TOVLObjectsMergeFrm& ADialog, const TOVLMergeDialogRequest& ARequest,
                         TBaseClassifierItem*& AFirst, TBaseClassifierItem*& ASecond) {
    // One caption that is set is enough to pass all three, the empty ones included: with only
    // FirstCaption given, the dialog receives an empty group and second caption. With all three
    // empty, SetCaptions is not called and the dialog keeps what it had.
    if (!ARequest.GroupCaption.isEmpty() || !ARequest.FirstCaption.isEmpty() ||
        !ARequest.SecondCaption.isEmpty())
      ADialog.SetCaptions(ARequest.GroupCaption, ARequest.FirstCaption, ARequest.SecondCaption);
    return Run(ADialog, ARequest, AFirst, ASecond, &TOVLObjectsMergeFrm::SetFirstObject,
               &TOVLObjectsMergeFrm::GetObjects);
  }
  // Creates the dialog on the stack and passes it to the overload below, which takes it as an
  // extra first argument. The dialog lives until that call has read the chosen pair, then goes
  // with this scope.
  template <class TDialog>
  static bool Run(const TOVLMergeDialogRequest& ARequest, TBaseClassifierItem*& AFirst,
                  TBaseClassifierItem*& ASecond, void (TDialog::*ASetFirst)(TBaseClassifierItem*),
                  void (TDialog::*AGetPair)(TBaseClassifierItem*&, TBaseClassifierItem*&) const) {
    TDialog dialog;
    return Run(dialog, ARequest, AFirst, ASecond, ASetFirst, AGetPair);
  }
  template <class TDialog>
  static bool Run(TDialog& ADialog, const TOVLMergeDialogRequest& ARequest, TBaseClassifierItem*& AFirst,
                  TBaseClassifierItem*& ASecond, void (TDialog::*ASetFirst)(TBaseClassifierItem*),
                  void (TDialog::*AGetPair)(TBaseClassifierItem*&, TBaseClassifierItem*&) const) {
    (ADialog.*ASetFirst)(ARequest.FirstObject);
    // The first item is set before exec, so the dialog opens with it already in place. The pair is
    // read only after acceptance; on any other result AFirst and ASecond stay null, as Execute
    // left them.
    if (ADialog.exec() != QDialog::Accepted) return false;
    (ADialog.*AGetPair)(AFirst, ASecond);
    return true;
  }
};

}  // namespace

void OVLInstallClassifierViewExporter() {
  // The export commands of the pages write the view as shown; a grid's footer stays out of the file.
  OVLSetClassifierViewExporter([](QAbstractItemView* AView, bool AToExcel) {
    // Only the format is captured, by value, and the view comes as an argument. The same writer
    // can therefore be called directly or handed to the grid preparation, which passes it the view
    // to write.
    const auto write = [AToExcel](QAbstractItemView* AShown) {
      if (AToExcel)
        OVLExportToExcel(AShown);
      else
        OVLExportToHTML(AShown);
    };
    if (auto* grid = qobject_cast<TOVLGridView*>(AView))
      OVLPrepareToExportGrid(grid, write);
    else
      write(AView);
  });
}

void RegisterClassifierScreensClasses() {
  TClientViewForm::SetLinkedItemsPanelFactory(
      [](QWidget* AOwner, const TLinkedItemsPanelCallbacks& ACallbacks) {
        auto* panel = new TClassifierItemLinkedItemsForm(AOwner, ACallbacks.NavigateTo);
        // The two state callbacks are assigned after construction, whereas NavigateTo goes in
        // through the constructor.
        panel->FOnShowedChanged = ACallbacks.OnShowedChanged;
        panel->FOnMinimizedChanged = ACallbacks.OnMinimizedChanged;
        return TLinkedItemsPanel{panel, std::make_shared<TLinkedItemsPanelService>(panel)};
      });
  OVLInstallClassifierViewExporter();
  RegisterSimpleClassifierPages();
  RegisterSimpleClassifierFilters();
  OVLSetNextFocusedNodeForDelete(TOVLTreeNodeHelper::GetNextFocusedNodeForDelete);
  // One instance is enough for all merges: it has no fields, and each Execute builds a dialog of
  // its own.
  OVLSetObjectsMergeDialogs(std::make_shared<TOVLObjectsMergeDialogs>());
  // The form is returned as a unique_ptr to its interface, so whoever asks for it owns it and
  // decides when it is freed.
  OVLSetHierarchySelectClassifierFormFactory(
      [](QWidget* AOwner, bool ASingleSelection, const TOVLItemFilter& AFilter, TClass AClassifierClass,
         const QString& ACaption) -> std::unique_ptr<IOVLHierarchySelectClassifierForm> {
        return std::make_unique<TOVLHierarchySelectClassifierForm>(AOwner, ASingleSelection, AFilter,
                                                                   AClassifierClass, ACaption);
      });
  // From here on, each of the four complex books registers a page, a filter form, an edit form and
  // a command set. A book added here also needs its page taken out in
  // UnregisterClassifierScreensClasses.
  TCustomPageForm::Register<TOVLEnergyObjectsClassifierForm>();
  TCustomFilterForm::Register<TOVLEnergyObjectsFilterForm>();
  TCustomEditValuesForm::Register<TOVLEnergyObjectsEdValueForm>();
  TCustomUIHelper::Register<TOVLEnergyObjectsUIHelper>();
  TCustomPageForm::Register<TOVLPrimaryEquipmentClassifierForm>();
  TCustomFilterForm::Register<TOVLPrimaryEquipmentFilterForm>();
  TCustomEditValuesForm::Register<TOVLPrimaryEquipmentEdValueForm>();
  // The controller is looked up on each call, not captured now, so it need not exist yet when the
  // classes are registered. The energy object is passed by reference, which lets the selection
  // replace it. The owner widget is not used.
  TComplexEditValuesFormBase::SetEnergyObjectSelector([](QWidget*, TOVLEnergyObject*& AnEnergyObject) {
    return OVLPopupFormController()->SelectOrEditEnergyObject(AnEnergyObject);
  });
  TCustomUIHelper::Register<TOVLPrimaryEquipmentsUIHelper>();
  TCustomPageForm::Register<TOVLSecondEquipmentClassifierForm>();
  TCustomFilterForm::Register<TOVLSecondEquipmentFilterForm>();
  TCustomEditValuesForm::Register<TOVLSecondEquipmentEdValueForm>();
  TOVLSecondEquipmentEdValueForm::SetPrimaryEquipmentSelector(
      [](QWidget* AOwner, TOVLEnergyObject* AnEnergyObject, QList<TOVLPrimaryEquipment*>& AChosen) {
        TfmPEPopup dialog(AOwner);
        // The energy object is set before the dialog runs, so its data source already has it when
        // the choice begins.
        dialog.DataSource()->SetEnergyObject(AnEnergyObject);
        if (!dialog.Execute()) return false;
        // The chosen equipment is appended: entries already in AChosen stay, and nothing filters
        // out duplicates. A cancel returns earlier and leaves the list as it was.
        for (TOVLPrimaryEquipment* equipment : dialog.DataSource()->GetSelectedItems())
          AChosen.append(equipment);
        return true;
      });
  TCustomUIHelper::Register<TOVLSecondEquipmentUIHelper>();
  TCustomPageForm::Register<TOVLSecondEquipmentPanelClassifierForm>();
  TCustomFilterForm::Register<TOVLSecondEquipmentPanelFilterForm>();
  TCustomEditValuesForm::Register<TOVLSecondEquipmentPanelEdValueForm>();
  TCustomUIHelper::Register<TOVLSecondEquipmentPanelUIHelper>();
}

// Runs in the reverse order of registration: the complex pages from last to first, then the simple
// filters and pages, and the exporter at the end.
void UnregisterClassifierScreensClasses() {
  // The complex pages too: registered twice, a jump to an item would find the page class of the first
  // registration and open a page of its own beside the one shown.
  TCustomPageForm::Unregister(TOVLSecondEquipmentPanelClassifierForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLSecondEquipmentClassifierForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLPrimaryEquipmentClassifierForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLEnergyObjectsClassifierForm::ClassInfo());
  UnregisterSimpleClassifierFilters();
  UnregisterSimpleClassifierPages();
  // An empty function replaces the exporter that OVLInstallClassifierViewExporter put in place.
  OVLSetClassifierViewExporter({});
}
