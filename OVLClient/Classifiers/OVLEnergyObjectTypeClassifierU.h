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

class TOVLEnergyObjectTypes final : public TBaseNameHierarchyClassifier {
  OVL_CLASS(TOVLEnergyObjectTypes)
 public:
  TClass GetItemClass() const override;
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  // The root item at that position.
  TOVLEnergyObjectType* GetItem(int AIndex) const;
};
