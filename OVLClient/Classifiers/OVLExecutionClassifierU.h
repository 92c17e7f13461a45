/*
 * Pairs a named item type with the flat book that holds it. Both carry run-time class descriptors,
 * and the book's GetItem returns the entry already typed, so callers need no cast.
 */
#pragma once

// Executions of devices (the technology a device is built on).

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLExecution final : public TBaseNameClassifierItem {
  OVL_CLASS(TOVLExecution)
 public:
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
};

class TOVLExecutions final : public TBaseNameClassifier {
  OVL_CLASS(TOVLExecutions)
 public:
  TClass GetItemClass() const override;
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  TOVLExecution* GetItem(int AIndex) const;
};
