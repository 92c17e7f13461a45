#pragma once

// Voltage levels carried by energy objects and primary equipment: a value and a unit. The key of a
// level is its unit (case-blind) with exactly its value; the book keeps a hash index of the keys.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

#include <QHash>
#include <QList>
#include <QPair>

class TOVLVoltageClassifierItem final : public TBaseClassifierItem {
  OVL_CLASS(TOVLVoltageClassifierItem)
 public:
  // Tag and book, then the unit and the value through their setters (so the key check runs).
  void Assign(const TBaseClassifierItem& ASource) override;
  // The same unit exactly and the same value.
  bool IsEqual(const TBaseClassifierItem* AValue) const override;
  // A value other than 0 and a unit that is not blank.
  bool IsRequiredFieldFilling() const override;
  // The value as a number text, a blank and the unit ("110 кВ").
  QString ConvertToString() const override;
  QString GetItemName() const override;

  const QString& GetVoltageUnit() const { return FVoltageUnit; }
  void SetVoltageUnit(const QString& AValue);
  double GetVoltageValue() const { return FVoltageValue; }
  void SetVoltageValue(double AValue);
  // The exchange key of the level: the value as a number text.
  QString GetIdent() const;

 private:
  void CheckUniqueConstraint(const QString& AUnit, double AValue, bool AForce = false) const;

  QString FVoltageUnit;
  double FVoltageValue = 0;
  bool FUnitUnchecked = false;  // a read stored a new unit; the value's setter checks it
};

class TOVLVoltageClassifier final : public TOVLClassifierOf<TOVLVoltageClassifierItem, TBaseClassifier> {
  OVL_CLASS(TOVLVoltageClassifier)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;

  // Whether a level of this book other than AExcept has AUnit (case-blind) and exactly AValue.
  bool IsKeyTaken(const QString& AUnit, double AValue, const TOVLVoltageClassifierItem* AExcept) const;

 protected:
  void ItemsChanged() override;

 private:
  friend class TOVLVoltageClassifierItem;
  using TKey = QPair<QString, double>;
  static TKey KeyOf(const QString& AUnit, double AValue);
  // A level of this book changed its unit or value.
  void KeyChanged(const TOVLVoltageClassifierItem* AnItem, const QString& AOldUnit, double AOldValue);
  void EnsureKeyIndex() const;

  mutable QHash<TKey, QList<const TOVLVoltageClassifierItem*>> FKeyIndex;
  mutable bool FKeyIndexBuilt = false;
  mutable int FIndexedCount = 0;
};
