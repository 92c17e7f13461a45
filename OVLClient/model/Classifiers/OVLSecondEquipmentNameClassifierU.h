#pragma once

// Standard functions of devices; each belongs to a registration group (required).

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"

class TOVLSecondEquipmentName final : public TBaseNameClassifierItem {
  OVL_CLASS(TOVLSecondEquipmentName)
 public:
  void Assign(const TBaseClassifierItem& ASource) override;
  // Names, then the groups: both missing, or equal by IsEqual.
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  bool IsRequiredFieldFilling() const override;
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;

  // A reference into the registration-group book; not owned.
  TOVLRegistrationGroup* GetRegistrationGroup() const { return FRegistrationGroup; }
  void SetRegistrationGroup(TOVLRegistrationGroup* AValue) { FRegistrationGroup = AValue; }
  // The group's short name, "Не определено" without a group.
  QString GetRegistrationGroupShortName() const;

 private:
  TOVLRegistrationGroup* FRegistrationGroup = nullptr;
};

class TOVLSecondEquipmentNames final : public TOVLClassifierOf<TOVLSecondEquipmentName, TBaseNameClassifier> {
  OVL_CLASS(TOVLSecondEquipmentNames)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
