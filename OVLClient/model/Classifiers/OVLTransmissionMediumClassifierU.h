#pragma once

// Transmission media of device functions. New media start actual. The short name is checked even
// while the no-check flag is set.

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLTransmissionMedium final : public TOVLActuableItem<TBaseNameClassifierItem, true> {
  OVL_CLASS(TOVLTransmissionMedium)
 public:
  void Assign(const TBaseClassifierItem& ASource) override;
  // Names, the same class and the same actual flag.
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
};

class TOVLTransmissionMediums final : public TOVLClassifierOf<TOVLTransmissionMedium, TBaseNameClassifier> {
  OVL_CLASS(TOVLTransmissionMediums)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
