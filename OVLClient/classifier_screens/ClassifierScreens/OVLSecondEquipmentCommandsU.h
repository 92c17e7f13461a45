#pragma once

// The toolbar of the device functions page. A function is created under a primary equipment node (or a
// function's node, taking its equipment) or in the list; it is created with that equipment and
// remembers the energy object it was made at, so that the page selects it there.

#include "ClassifierScreens/OVLComplexClassifierCommandsU.h"

class TOVLSecondEquipmentCreateNewItemCommand final : public TOVLComplexClassifierCreateNewItemCommand {
 public:
  QUuid ActionID() const override { return COVLSecondEquipmentCreateNewItemActionID; }
  // Not on the management tab; a primary equipment item or a function selected, or the list tab.
  bool Enabled() const override;

 protected:
  TBaseClassifierItem* CreateNewItem(TCustomComplexPageForm* APageForm) override;
};

class TOVLSecondEquipmentDeleteItemCommand final : public TOVLComplexClassifierDeleteItemCommand {
 public:
  QUuid ActionID() const override { return COVLSecondEquipmentDeleteItemActionID; }
  bool Enabled() const override;

 protected:
  void OnBeforeDelete(TBaseClassifierItem* AnItem) override;
  void SelectItemBeforeDelete(TBaseClassifierItem* AnItem) override;
};

class TOVLSecondEquipmentsMergeWithCommand final : public TOVLComplexClassifierMergeWithCommand {
 protected:
  TClass ItemClass() const override;
  bool Merge(TBaseClassifierItem* AnItem) override;
};

// Opens the selected primary equipment, energy object, organisation or energy system in its own book.
class TOVLSecondEquipmentEditElementCommand final : public TOVLComplexClassifierEditElementCommand {
 protected:
  bool DoGetEnabled(TBaseClassifierItem* AnItem) const override;
};

class TOVLSecondEquipmentUIHelper final : public TCustomUIHelper {
  OVL_CLASS(TOVLSecondEquipmentUIHelper)
 public:
  using TCustomUIHelper::TCustomUIHelper;
  static TClass PairClass();
  void BuildCommands(TCustomContextCommandGroup* ARoot, int AContext) override;
};
