#pragma once

// Equipment groups: the tree of kinds of primary equipment; short names are unique in the whole tree.

#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLEquipmentGroup final : public TBaseNameHierarchyClassifierItem {
  OVL_CLASS(TOVLEquipmentGroup)
 public:
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
};

class TOVLEquipmentGroups final : public TOVLClassifierOf<TOVLEquipmentGroup, TBaseNameHierarchyClassifier> {
  OVL_CLASS(TOVLEquipmentGroups)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
