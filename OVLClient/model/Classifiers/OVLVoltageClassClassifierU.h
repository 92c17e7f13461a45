#pragma once

// Voltage classes: six fixed ranges of kilovolts used to group equipment and events. The book has no
// table; FillDefaultValues fills it once, right after it is registered. Voltages between the ranges
// belong to no class; reports then take the class without voltage (both bounds 0).

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"

class TOVLVoltageClassClassifierItem final : public TBaseClassifierItem {
  OVL_CLASS(TOVLVoltageClassClassifierItem)
 public:
  // "3-35 кВ" when the bounds differ, "330 кВ" when equal and above 0, else "Без класса напряжения".
  QString ConvertToString() const override;
  QString GetItemName() const override;

  double GetMaxVoltage() const { return FMaxVoltage; }
  void SetMaxVoltage(double AValue) { FMaxVoltage = AValue; }
  double GetMinVoltage() const { return FMinVoltage; }
  void SetMinVoltage(double AValue) { FMinVoltage = AValue; }

 private:
  double FMaxVoltage = 0;
  double FMinVoltage = 0;
};

class TOVLVoltageClassClassifier final
    : public TOVLClassifierOf<TOVLVoltageClassClassifierItem, TBaseClassifier> {
  OVL_CLASS(TOVLVoltageClassClassifier)
 public:
  QString GetClassifierName() const override;
  QString GetItemHintPart() const override;

  // Adds the six classes to the registered book (IDs 0).
  static void FillDefaultValues();
  // The first class whose bounds are both 0, or none.
  TOVLVoltageClassClassifierItem* GetUndefinedVoltageClassItem() const;
};
