#pragma once

// Short-circuit places. The short name is checked even while the no-check flag is set.

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLShortCircuitPlace final : public TBaseNameClassifierItem {
  OVL_CLASS(TOVLShortCircuitPlace)
 public:
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
};

class TOVLShortCircuitPlaces final : public TOVLClassifierOf<TOVLShortCircuitPlace, TBaseNameClassifier> {
  OVL_CLASS(TOVLShortCircuitPlaces)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  TOVLShortCircuitPlace* GetItems(int AIndex) const;
};
