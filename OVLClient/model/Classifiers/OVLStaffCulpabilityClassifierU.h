#pragma once

// Staff culpabilities (organisational reasons of wrong actuations): a tree, unique in the whole tree;
// retirable.

#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLStaffCulpability final : public TOVLActuableItem<TBaseNameHierarchyClassifierItem, false> {
  OVL_CLASS(TOVLStaffCulpability)
 public:
  void Assign(const TBaseClassifierItem& ASource) override;
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
};

class TOVLStaffCulpabilitys final
    : public TOVLClassifierOf<TOVLStaffCulpability, TBaseNameHierarchyClassifier> {
  OVL_CLASS(TOVLStaffCulpabilitys)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
