#pragma once

// Staff categories of culpable personnel. New categories start actual (column "IsActual"). The short
// name is checked even while the no-check flag is set.

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLStaffCategory final : public TBaseNameClassifierItem, public IActuable {
  OVL_CLASS(TOVLStaffCategory)
 public:
  void Assign(const TBaseClassifierItem& ASource) override;
  // Names, the same class and the same actual flag.
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
  bool IsActual() const { return FIsActual; }
  bool GetActual() const override { return FIsActual; }
  void SetActual(bool AValue) { FIsActual = AValue; }

 private:
  bool FIsActual = true;
};

class TOVLStaffCategories final : public TBaseNameClassifier {
  OVL_CLASS(TOVLStaffCategories)
 public:
  TClass GetItemClass() const override;
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  TOVLStaffCategory* GetItem(int AIndex) const;
};
