#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"

#include "ClassifierScreens/ClassifierItemDeleteDialogU.h"
#include "ClassifierScreens/OVLClassifierCommandsU.h"
#include "ClassifierScreens/OVLSimpleClassifierFiltersU.h"
#include "ClassifierScreens/OVLSimpleClassifierPagesU.h"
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

}  // namespace

void RegisterClassifierScreensClasses() {
  TClientViewForm::SetLinkedItemsPanelFactory(
      [](QWidget* AOwner, const TLinkedItemsPanelCallbacks& ACallbacks) {
        auto* panel = new TClassifierItemLinkedItemsForm(AOwner, ACallbacks.NavigateTo);
        panel->FOnShowedChanged = ACallbacks.OnShowedChanged;
        panel->FOnMinimizedChanged = ACallbacks.OnMinimizedChanged;
        return TLinkedItemsPanel{panel, std::make_shared<TLinkedItemsPanelService>(panel)};
      });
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
  RegisterSimpleClassifierPages();
  RegisterSimpleClassifierFilters();
  OVLSetNextFocusedNodeForDelete(TOVLTreeNodeHelper::GetNextFocusedNodeForDelete);
}
