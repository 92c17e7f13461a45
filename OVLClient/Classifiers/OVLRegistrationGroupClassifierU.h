/*
 * Pairs a named item with its flat book and adds a flag to the item, which code knowing only
 * IActuable can read through GetActual.
 */
#pragma once

// Registration groups: the accounting groups of standard functions ("РЗ" ...); a group can be retired.

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLRegistrationGroup final : public TBaseNameClassifierItem, public IActuable {
  OVL_CLASS(TOVLRegistrationGroup)
 public:
  void Assign(const TBaseClassifierItem& ASource) override;
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
  bool GetActual() const override { return FActual; }
  void SetActual(bool AValue) { FActual = AValue; }

 private:
  // A new group is not actual until the flag is set, unlike a staff category, which starts actual.
  bool FActual = false;
};

class TOVLRegistrationGroups final : public TBaseNameClassifier {
  OVL_CLASS(TOVLRegistrationGroups)
 public:
  TClass GetItemClass() const override;
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  TOVLRegistrationGroup* GetItem(int AIndex) const;
};
