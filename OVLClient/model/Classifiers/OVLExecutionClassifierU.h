/*
 * Declares a flat book and its item class: the item overrides the short-name setter to add the
 * uniqueness rule, and TOVLClassifierOf gives the book its typed item access.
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

class TOVLExecutions final : public TOVLClassifierOf<TOVLExecution, TBaseNameClassifier> {
  OVL_CLASS(TOVLExecutions)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
};
