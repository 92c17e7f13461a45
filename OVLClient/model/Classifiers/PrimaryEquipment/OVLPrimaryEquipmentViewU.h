#pragma once

// The three grouped views of primary equipment: by territory (power systems, their energy objects, the
// equipment on each), by proper place (owners, their energy objects, the equipment) and by dispatching
// (organisations with the equipment they manage or hold authority over). Equipment on two energy objects
// appears under both.

#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/ViewHelpersU.h"

class TOVLPrimaryEquipmentTerritoryView : public THierarchyView {
 public:
  void Fill();
  using THierarchyView::Fill;

 protected:
  // Kept tree nodes: their required fields are filled.
  virtual bool FilterItem(TBaseClassifierItem* AnItem);
  // An energy object under its power system; primary equipment under each of its energy objects.
  virtual void AddParentByTerritory(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem);
};

class TOVLPrimaryEquipmentToProperPlaceView final : public THierarchyView {
 public:
  void Fill();
  using THierarchyView::Fill;
};

class TOVLPrimaryEquipmentDispathingView final : public THierarchyView {
 public:
  void Fill();
  using THierarchyView::Fill;
};

// Kept children: primary equipment always, any other item when its required fields are filled.
bool DefaultPrimaryEquipmentParentItemFilter(TBaseClassifierItem* AnItem,
                                             THierarchyViewItem* AParentViewItem);
// Primary equipment under each of its energy objects (the add-parent step shared by the views over energy
// objects and equipment).
void OVLAddPrimaryEquipmentUnderEnergyObjects(TChildrenMap& AChildrenMap, TOVLPrimaryEquipment* AnEquipment);
