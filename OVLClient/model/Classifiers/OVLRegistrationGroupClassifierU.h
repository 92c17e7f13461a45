#pragma once

// Registration groups: the accounting groups of standard functions ("РЗ" ...); a group can be retired.

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLRegistrationGroup final : public TOVLActuableItem<TBaseNameClassifierItem, false> {
  OVL_CLASS(TOVLRegistrationGroup)
 public:
  void Assign(const TBaseClassifierItem& ASource) override;
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
};

class TOVLRegistrationGroups final : public TOVLClassifierOf<TOVLRegistrationGroup, TBaseNameClassifier> {
  OVL_CLASS(TOVLRegistrationGroups)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
