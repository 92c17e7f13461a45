#pragma once

// The command set of the devices page.

#include "ClassifierScreens/OVLComplexClassifierCommandsU.h"

class TOVLSecondEquipmentPanelCreateNewItemCommand final : public TOVLComplexClassifierCreateNewItemCommand {
 public:
  QUuid ActionID() const override { return COVLSecondEquipmentPanelCreateNewItemActionID; }
  // On the devices page, not on the management tab, with an energy object or a device selected.
  bool Enabled() const override;

 protected:
  // On a tree the new device stands on the selected energy object (a device's own one).
  TBaseClassifierItem* CreateNewItem(TCustomComplexPageForm* APageForm) override;
};

class TOVLSecondEquipmentPanelDeleteItemCommand final : public TOVLComplexClassifierDeleteItemCommand {
 public:
  QUuid ActionID() const override { return COVLSecondEquipmentPanelDeleteItemActionID; }
  bool Enabled() const override;

 protected:
  // The authority and complex link rows go in the delete's transaction; the complexes let the device
  // go when it leaves the book.
  void OnBeforeDelete(TBaseClassifierItem* AnItem) override;
  void SelectItemBeforeDelete(TBaseClassifierItem* AnItem) override;
};

class TOVLSecondEquipmentPanelsMergeWithCommand final : public TOVLComplexClassifierMergeWithCommand {
 protected:
  TClass ItemClass() const override;
  bool Merge(TBaseClassifierItem* AnItem) override;
};

class TOVLSecondEquipmentPanelEditElementCommand final : public TOVLComplexClassifierEditElementCommand {
 protected:
  bool DoGetEnabled(TBaseClassifierItem* AnItem) const override;
};

class TOVLSecondEquipmentPanelUIHelper final : public TCustomUIHelper {
  OVL_CLASS(TOVLSecondEquipmentPanelUIHelper)
 public:
  using TCustomUIHelper::TCustomUIHelper;
  static TClass PairClass();
  void BuildCommands(TCustomContextCommandGroup* ARoot, int AContext) override;
};
