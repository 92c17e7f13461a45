#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"

#include "ClassifierScreens/ClassifierItemDeleteDialogU.h"
#include "ClassifierScreens/OVLClassifierCommandsU.h"
#include "ClassifierScreens/OVLSimpleClassifierFiltersU.h"
#include "ClassifierScreens/OVLSimpleClassifierPagesU.h"
#include "ClassifierScreens/OVLHierarchySelectClassifierFormU.h"
#include "ClassifierScreens/OVLObjectsMergeFormU.h"
#include "ClassifierScreens/OVLTreeNodeHelperU.h"
#include "Shell/ComplexPageUIHelpersU.h"
#include "Shell/OVLFunctionsU.h"
#include "Shell/OVLMainFormU.h"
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
  QPointer<TClassifierItemLinkedItemsForm> FPanel;
};

// The merger's dialogs: each request opens its dialog over the main window, preselected with the page's item.
class TOVLObjectsMergeDialogs final : public IOVLObjectsMergeDialogs {
 public:
  bool Execute(const TOVLMergeDialogRequest& ARequest, TBaseClassifierItem*& AFirst,
               TBaseClassifierItem*& ASecond) override {
    AFirst = nullptr;
    ASecond = nullptr;
    switch (ARequest.Kind) {
      case TOVLMergeDialogKind::Objects: {
        TOVLObjectsMergeFrm dialog(ARequest.ClassifierClass, ARequest.Filter);
        return RunObjects(dialog, ARequest, AFirst, ASecond);
      }
      case TOVLMergeDialogKind::PanelNames: {
        TOVLPanelNamesMergeFrm dialog(ARequest.ClassifierClass, ARequest.Filter);
        return RunObjects(dialog, ARequest, AFirst, ASecond);
      }
      default:
        return false;
    }
  }

 private:
  static bool RunObjects(TOVLObjectsMergeFrm& ADialog, const TOVLMergeDialogRequest& ARequest,
                         TBaseClassifierItem*& AFirst, TBaseClassifierItem*& ASecond) {
    if (!ARequest.GroupCaption.isEmpty() || !ARequest.FirstCaption.isEmpty() ||
        !ARequest.SecondCaption.isEmpty())
      ADialog.SetCaptions(ARequest.GroupCaption, ARequest.FirstCaption, ARequest.SecondCaption);
    ADialog.SetFirstObject(ARequest.FirstObject);
    if (ADialog.exec() != QDialog::Accepted) return false;
    ADialog.GetObjects(AFirst, ASecond);
    return true;
  }
};

}  // namespace

void OVLInstallClassifierViewExporter() {
  // The export commands of the pages write the view as shown; a grid's footer stays out of the file.
  OVLSetClassifierViewExporter([](QAbstractItemView* AView, bool AToExcel) {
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
        panel->FOnShowedChanged = ACallbacks.OnShowedChanged;
        panel->FOnMinimizedChanged = ACallbacks.OnMinimizedChanged;
        return TLinkedItemsPanel{panel, std::make_shared<TLinkedItemsPanelService>(panel)};
      });
  OVLInstallClassifierViewExporter();
  RegisterSimpleClassifierPages();
  RegisterSimpleClassifierFilters();
  OVLSetNextFocusedNodeForDelete(TOVLTreeNodeHelper::GetNextFocusedNodeForDelete);
  OVLSetObjectsMergeDialogs(std::make_shared<TOVLObjectsMergeDialogs>());
  OVLSetHierarchySelectClassifierFormFactory(
      [](QWidget* AOwner, bool ASingleSelection, const TOVLItemFilter& AFilter, TClass AClassifierClass,
         const QString& ACaption) -> std::unique_ptr<IOVLHierarchySelectClassifierForm> {
        return std::make_unique<TOVLHierarchySelectClassifierForm>(AOwner, ASingleSelection, AFilter,
                                                                   AClassifierClass, ACaption);
      });
}

void UnregisterClassifierScreensClasses() {
  UnregisterSimpleClassifierFilters();
  UnregisterSimpleClassifierPages();
  OVLSetClassifierViewExporter({});
}
