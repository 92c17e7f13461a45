#pragma once

// The energy objects page: by territory, by ownership, by operation zone, and the list.

#include "ClassifierScreens/OVLComplexClassifierPageFormU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Shell/PageFormsU.h"

// One grouping of the energy objects, with the view it owns and where a dropped object moves.
class TOVLEnergyObjectsViewDataSource final : public TOVLComplexViewDataSource {
  Q_OBJECT
 public:
  explicit TOVLEnergyObjectsViewDataSource(TOVLEnergyObjectsGroupType AGroupType, QObject* AParent = nullptr);
  TOVLEnergyObjectsGroupType GetGroupType() const { return FGroupType; }
  void Fill() { FView.Fill(FGroupType); }

 protected:
  bool DoAllowMoveItem(TBaseClassifierItem* AnItem) const override;
  bool DoCanMoveItemTo(TBaseClassifierItem* AnItem, TBaseClassifierItem* ATargetItem) const override;
  void DoUpdateClassifiersLink(TBaseClassifierItem* AnItem, TBaseClassifierItem* AnOldParentItem,
                               TBaseClassifierItem* ANewParentItem) override;

 private:
  TOVLEnergyObjectsGroupType FGroupType;
  TOVLEnergyObjectsView FView;
};

class TOVLEnergyObjectsClassifierForm final : public TOVLComplexClassifierPageForm {
  OVL_CLASS(TOVLEnergyObjectsClassifierForm)
 public:
  TOVLEnergyObjectsClassifierForm();
  ~TOVLEnergyObjectsClassifierForm() override;

  static TClass ServicedClass() { return TOVLEnergyObjects::ClassInfo(); }
  static QString GetName() { return QStringLiteral("Энергообъекты"); }
  static TClass GetPageFormGroupClass() { return TOVLClassifiersPageFormGroup::ClassInfo(); }
  static QString ResourceID() { return QStringLiteral("IDB_ENERGY_OBJECT_32X32"); }
  static int SortOrder() { return 5; }

  TOVLEnergyObjectsViewDataSource* Source(TOVLEnergyObjectsGroupType AGroupType);

 protected:
  // Inside a selection dialog the territory shows only complete objects, every node expanded.
  void showEvent(QShowEvent* AnEvent) override;

 private:
  TOVLEnergyObjectsViewDataSource* FTerritory;
  TOVLEnergyObjectsViewDataSource* FOwnership;
  TOVLEnergyObjectsViewDataSource* FZone;
  TOVLEnergyObjectsViewDataSource* FSelectTerritory;
};
