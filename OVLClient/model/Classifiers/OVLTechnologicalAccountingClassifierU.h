#pragma once

// Technological accounting: who keeps the technical records of a device. Short names may repeat.

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLTechnologicalAccounting final : public TBaseNameClassifierItem {
  OVL_CLASS(TOVLTechnologicalAccounting)
 public:
  QString GetItemName() const override;
};

class TOVLTechnologicalAccountings final
    : public TOVLClassifierOf<TOVLTechnologicalAccounting, TBaseNameClassifier> {
  OVL_CLASS(TOVLTechnologicalAccountings)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  TOVLTechnologicalAccounting* GetItems(int AIndex) const;
};
