#pragma once

// Staff categories of culpable personnel. New categories start actual (column "IsActual"). The short
// name is checked even while the no-check flag is set.

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLStaffCategory final : public TOVLActuableItem<TBaseNameClassifierItem, true> {
  OVL_CLASS(TOVLStaffCategory)
 public:
  void Assign(const TBaseClassifierItem& ASource) override;
  // Names, the same class and the same actual flag.
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
  bool IsActual() const { return FActual; }
};

class TOVLStaffCategories final : public TOVLClassifierOf<TOVLStaffCategory, TBaseNameClassifier> {
  OVL_CLASS(TOVLStaffCategories)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
