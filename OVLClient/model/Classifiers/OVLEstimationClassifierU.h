#pragma once

// Estimations of actuations; their short names are the estimation codes ("П", "ПУ", "НЛ" ...).

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Common/CollectionsU.h"

class TOVLEstimation final : public TBaseNameClassifierItem {
  OVL_CLASS(TOVLEstimation)
 public:
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
};

class TOVLEstimations final : public TOVLClassifierOf<TOVLEstimation, TBaseNameClassifier> {
  OVL_CLASS(TOVLEstimations)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  // A new map from each estimation's exact short name to the estimation, filled in book order; two
  // estimations with exactly the same short name raise the dictionary's duplicate-key error.
  IDictionary<QString, TOVLEstimation*> GetIdentMap() const;
};
