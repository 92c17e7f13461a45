/*
 * Declares two panels that differ in their fields, criteria and user defaults, while the common
 * behaviour stays in the base form. ServicedClass names the book a panel belongs to; the two
 * protected overrides supply the criteria and the starting selection.
 */
#pragma once

// The filter panels of the energy objects and primary equipment pages.

#include "ClassifierScreens/OVLComplexFilterFormU.h"

class TOVLEnergyObjectsFilterForm final : public TOVLComplexFilterForm {
  OVL_CLASS(TOVLEnergyObjectsFilterForm)
 public:
  explicit TOVLEnergyObjectsFilterForm(QWidget* AParent = nullptr);
  static TClass ServicedClass();

 protected:
  void FillFilterData(TBaseFilterData* AFilterData) override;
  void ApplyUserDefaults() override;
};

class TOVLPrimaryEquipmentFilterForm final : public TOVLComplexFilterForm {
  OVL_CLASS(TOVLPrimaryEquipmentFilterForm)
 public:
  explicit TOVLPrimaryEquipmentFilterForm(QWidget* AParent = nullptr);
  static TClass ServicedClass();

 protected:
  void FillFilterData(TBaseFilterData* AFilterData) override;
  void ApplyUserDefaults() override;
};
