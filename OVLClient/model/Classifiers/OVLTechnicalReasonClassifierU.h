#pragma once

// Technical reasons of wrong actuations: a tree whose roots are unique among the roots (items below
// the roots may share short names); retirable.

#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLTechnicalReason final : public TOVLActuableItem<TBaseNameHierarchyClassifierItem, false> {
  OVL_CLASS(TOVLTechnicalReason)
 public:
  void Assign(const TBaseClassifierItem& ASource) override;
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
};

class TOVLTechnicalReasons final
    : public TOVLClassifierOf<TOVLTechnicalReason, TBaseNameHierarchyClassifier> {
  OVL_CLASS(TOVLTechnicalReasons)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
