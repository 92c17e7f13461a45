#pragma once

// Factory names of devices: an execution (required), a producer organisation, and the actual flag
// (new factory names start actual).

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"

class TOVLPanelName final : public TOVLActuableItem<TBaseNameClassifierItem, true> {
  OVL_CLASS(TOVLPanelName)
 public:
  void Assign(const TBaseClassifierItem& ASource) override;
  // Names, then the very same execution and producer (not equal copies).
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  bool IsRequiredFieldFilling() const override;
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;

  // References into the execution and organisation books; not owned.
  TOVLExecution* GetExecution() const { return FExecution; }
  void SetExecution(TOVLExecution* AValue) { FExecution = AValue; }
  TOVLOrganization* GetProducer() const { return FProducer; }
  void SetProducer(TOVLOrganization* AValue) { FProducer = AValue; }
  // The execution's short name, "Не определено" without one.
  QString GetExecutionShortName() const;

 private:
  TOVLExecution* FExecution = nullptr;
  TOVLOrganization* FProducer = nullptr;
};

class TOVLPanelNames final : public TOVLClassifierOf<TOVLPanelName, TBaseNameClassifier> {
  OVL_CLASS(TOVLPanelNames)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
