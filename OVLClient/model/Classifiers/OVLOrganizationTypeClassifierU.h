#pragma once

// Organisation types. Two short names carry meaning (owner or operator; dispatch control body, see
// OVLFunctionsU); the comparison of short names folds the Latin letters only. The ID is the key of a
// type in exchange files, so the class declares it again with its exchange element.

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLOrganizationType final : public TBaseNameClassifierItem {
  OVL_CLASS(TOVLOrganizationType)
 public:
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
};

class TOVLOrganizationTypes final : public TOVLClassifierOf<TOVLOrganizationType, TBaseNameClassifier> {
  OVL_CLASS(TOVLOrganizationTypes)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
