#pragma once

// The filter panel of the device functions page: thirteen fields; "Отображать выведенные функции VOR"
// is on after every preparation and reset, so nothing is hidden until the user asks.

#include "ClassifierScreens/OVLComplexFilterFormU.h"

class TOVLSecondEquipmentFilterForm final : public TOVLComplexFilterForm {
  OVL_CLASS(TOVLSecondEquipmentFilterForm)
 public:
  explicit TOVLSecondEquipmentFilterForm(QWidget* AParent = nullptr);
  static TClass ServicedClass();

 protected:
  void FillFilterData(TBaseFilterData* AFilterData) override;
  void ApplyUserDefaults() override;
};
