#pragma once

// Energy object types: a tree; short names are unique in the whole tree.

#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLEnergyObjectType final : public TBaseNameHierarchyClassifierItem {
  OVL_CLASS(TOVLEnergyObjectType)
 public:
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
};

class TOVLEnergyObjectTypes final
    : public TOVLClassifierOf<TOVLEnergyObjectType, TBaseNameHierarchyClassifier> {
  OVL_CLASS(TOVLEnergyObjectTypes)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
