#pragma once

// The filter panel above the events page: numbers, a date range, power systems, organisations, energy
// objects, voltages, primary equipment and whether cards that need correction are shown. It fills the
// active events page's simple filter data and applies them after the panel base's delay; the six
// popup selections are remembered in the filter state memory. Window thread only.

#include "EventCards/OVLEventCardClassifierU.h"
#include "Shell/CustomFilterFormU.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TOVLEventCardClassifierForm;
class TOVLPopup;
class TOVLPopupCheckGrid;
class TOVLPopupCheckGridVoltage;
class TOVLPopupCheckTreeList;
class TOVLPopupEdit;

class TOVLEventCardFilterForm final : public TCustomFilterForm {
  OVL_CLASS(TOVLEventCardFilterForm)
 public:
  explicit TOVLEventCardFilterForm(QWidget* AParent = nullptr);
  ~TOVLEventCardFilterForm() override;

  static TClass ServicedClass() { return TOVLEventCards::ClassInfo(); }

  void TurnFilterOn() override;
  void TurnFilterOff() override;
  // Whether both date texts are dates or empty ("  .  .    " is empty; the year has four digits).
  bool AreDatesValid() const;
  static bool IsDateTextValid(const QString& AText);

  QLineEdit* edID;
  QLineEdit* edExternalNumber;
  QLineEdit* dtStartDate;
  QLineEdit* dtEndDate;
  QCheckBox* chkNeedCorrect;
  TOVLPopupEdit* pedTESNEnterprise;
  TOVLPopupEdit* pedManagingOrganization;
  TOVLPopupEdit* pedDispatchingOrganization;
  TOVLPopupEdit* pedEnergyObject;
  TOVLPopupEdit* pedVoltage;
  TOVLPopupEdit* pedPrimaryEquipment;
  TOVLPopupCheckTreeList* FTESNEnterprisePopup;
  TOVLPopupCheckTreeList* FManagingOrganizationPopup;
  TOVLPopupCheckTreeList* FDispatchingOrganizationPopup;
  TOVLPopupCheckGrid* FEnergyObjectPopup;
  TOVLPopupCheckGridVoltage* FVoltagePopup;
  TOVLPopupCheckGrid* FPrimaryEquipmentPopup;
  QToolButton* btnOK;
  QToolButton* btnClear;
  QWidget* pnlFilterIndicator;

 protected:
  QWidget* GetFilterIndicatorHostPanel() override { return pnlFilterIndicator; }
  void DoFilterUpdate() override { OnValueChange(nullptr); }
  void DoUpdateFilterControls() override;
  void DoFillFilterData() override;
  void DoResetFilterFields() override;
  void hideEvent(QHideEvent* AnEvent) override;

 private:
  // The change of any control (none: the end of an update).
  void OnValueChange(QObject* ASender);
  void StoreSelections();
  void RestoreSelections();
  void ApplyUserDefaults();
  // The events page when it is the active page.
  TOVLEventCardClassifierForm* EventsPage() const;
};
