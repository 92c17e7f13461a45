#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"

#include "ClassifierScreens/ClassifierItemDeleteDialogU.h"
#include "ClassifierScreens/OVLTreeNodeHelperU.h"
#include "Shell/ComplexPageUIHelpersU.h"
#include "Shell/OVLMainFormU.h"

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
  OVLSetNextFocusedNodeForDelete(TOVLTreeNodeHelper::GetNextFocusedNodeForDelete);
}
