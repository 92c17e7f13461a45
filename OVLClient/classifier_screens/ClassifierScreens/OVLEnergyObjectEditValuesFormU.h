#pragma once

// The edit-values form of the energy objects page: identifier, name, type, power system, owner,
// operation zone and voltage of the selected object. The object's setters refuse a key another object
// holds; its check refuses a missing reference.

#include "ClassifierScreens/OVLComplexEditValuesFormU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"

class QLineEdit;
class TOVLPopup;
class TOVLPopupEdit;

class TOVLEnergyObjectsEdValueForm final : public TOVLComplexEditValuesForm<TOVLEnergyObject> {
  OVL_CLASS(TOVLEnergyObjectsEdValueForm)
 public:
  explicit TOVLEnergyObjectsEdValueForm(QWidget* AParent = nullptr);
  static TClass ServicedClass() { return TOVLEnergyObjects::ClassInfo(); }

  TOVLPopup* TypePopup() const { return FTypePopup; }
  TOVLPopup* TESNEnterprisePopup() const { return FTESNEnterprisePopup; }
  TOVLPopup* ManagingOrganizationPopup() const { return FManagingPopup; }
  TOVLPopup* DispatchingOrganizationPopup() const { return FDispatchingPopup; }
  TOVLPopup* VoltagePopup() const { return FVoltagePopup; }

 protected:
  void LoadControls() override;
  bool ApplyControls() override;

 private:
  QLineEdit* edtCode;
  QLineEdit* edtShortName;
  QLineEdit* edtName;
  TOVLPopupEdit* pedEnergyObjectType;
  TOVLPopupEdit* pedTESNEnterprise;
  TOVLPopupEdit* pedManagingOrganization;
  TOVLPopupEdit* pedDispatchingOrganization;
  TOVLPopupEdit* pedVoltage;
  TOVLPopup* FTypePopup;
  TOVLPopup* FTESNEnterprisePopup;
  TOVLPopup* FManagingPopup;
  TOVLPopup* FDispatchingPopup;
  TOVLPopup* FVoltagePopup;
};
