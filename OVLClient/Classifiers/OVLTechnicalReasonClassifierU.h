#pragma once

// Technical reasons of wrong actuations: a tree whose roots are unique among the roots (items below
// the roots may share short names); retirable.

#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLTechnicalReason final : public TBaseNameHierarchyClassifierItem, public IActuable {
  OVL_CLASS(TOVLTechnicalReason)
 public:
  void Assign(const TBaseClassifierItem& ASource) override;
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
  bool GetActual() const override { return FActual; }
  void SetActual(bool AValue) { FActual = AValue; }

 private:
  bool FActual = false;
};

class TOVLTechnicalReasons final : public TBaseNameHierarchyClassifier {
  OVL_CLASS(TOVLTechnicalReasons)
 public:
  TClass GetItemClass() const override;
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  // The root item at that position.
  TOVLTechnicalReason* GetItem(int AIndex) const;
};
