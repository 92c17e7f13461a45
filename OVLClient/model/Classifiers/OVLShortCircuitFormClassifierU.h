/*
 * Declares the short-circuit kind and its book; the item replaces the short-name setter to add a
 * uniqueness check, and the book offers typed access by index.
 */
#pragma once

// Short-circuit forms (kinds of short circuit).

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLShortCircuitForm final : public TBaseNameClassifierItem {
  OVL_CLASS(TOVLShortCircuitForm)
 public:
  QString GetItemName() const override;
  void SetShortName(const QString& AValue) override;
};

class TOVLShortCircuitForms final : public TOVLClassifierOf<TOVLShortCircuitForm, TBaseNameClassifier> {
  OVL_CLASS(TOVLShortCircuitForms)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;
  // The pointer refers to the book's item, not to a copy, so changes through it show in the book.
  TOVLShortCircuitForm* GetItems(int AIndex) const;
};
