#pragma once

// The filter panel of the devices page: the table of selections of the complex panels plus the service
// life, a comparison of the device's whole years in service with a limit typed in years.

#include "ClassifierScreens/OVLComplexFilterFormU.h"

#include <functional>

class QComboBox;

class TOVLSecondEquipmentPanelFilterForm final : public TOVLComplexFilterForm {
  OVL_CLASS(TOVLSecondEquipmentPanelFilterForm)
 public:
  explicit TOVLSecondEquipmentPanelFilterForm(QWidget* AParent = nullptr);
  static TClass ServicedClass();

  // The comparison of the condition list's entry (-1: none chosen) of (years, limit).
  static std::function<bool(int, int)> ServiceLifeComparer(int AnIndex);

  QComboBox* ServiceLifeCondition() const { return cmbServiceLife; }
  QLineEdit* ServiceLifeLimit() const { return edtServiceLife; }

 protected:
  void FillFilterData(TBaseFilterData* AFilterData) override;
  void DoResetFilterFields() override;
  void ApplyUserDefaults() override;
  bool eventFilter(QObject* AWatched, QEvent* AnEvent) override;

 private:
  QComboBox* cmbServiceLife = nullptr;
  QLineEdit* edtServiceLife = nullptr;
};
