#pragma once

// The filter panel of the export page: it narrows the page hosted on the active tab, so that "Выделить
// все" marks a region, a power system, an organisation or a period at once. It filters nothing itself:
// it fills the hosted page's own filter data (or filters a hosted tree or grid directly) and lets the
// page filter. Which fields a hosted page uses is a set of bits; the others are disabled.
//
//   panel->EnableFilterFields(page);        // the export page, whenever a tab is shown
//   panel->TurnFilterOn();                  // after the panel base's delay, on the active tab's page
//
// Its selections are shared with the other panels through the filter-state service. Window thread only.

#include "Shell/CustomFilterFormU.h"

#include "Export/OVLExportHelperU.h"

class QCheckBox;
class QLineEdit;
class QToolButton;
class TOVLPopup;
class TOVLPopupCheckGrid;
class TOVLPopupCheckGridVoltage;
class TOVLPopupCheckTreeList;
class TOVLPopupEdit;
class TOVLPopupGrid;

enum TEnableField {
  efTESNEnterprise,
  efEnergyObject,
  efManagingOrganization,
  efDates,
  efSETypes,
  efVoltage,
  efSecondEquipmentName,
  efTechnologicalAccounting,
  efAllManagement,
  efOperationZone,
  efCount
};
using TEnableFieldsSet = unsigned;
constexpr TEnableFieldsSet OVLFieldBit(TEnableField AField) { return 1u << AField; }

class TOVLExportPageFilterForm final : public TCustomFilterForm {
  OVL_CLASS(TOVLExportPageFilterForm)
 public:
  explicit TOVLExportPageFilterForm(QWidget* AParent = nullptr);
  ~TOVLExportPageFilterForm() override;
  static TClass ServicedClass() { return TOVLExportHelper::ClassInfo(); }

  void TurnFilterOn() override;
  void TurnFilterOff() override;
  // The fields the hosted page uses are enabled, the others disabled; the buttons while any is enabled.
  void EnableFilterFields(TCustomPageForm* APage);
  // The fields a hosted page uses (none for a page the panel does not narrow).
  static TEnableFieldsSet FieldsOf(const TCustomPageForm* APage);
  bool AreDatesValid() const;

  QCheckBox* chkNeedCorrect;
  TOVLPopupEdit* pedTESNEnterprise;
  QLineEdit* dtStartDate;
  QLineEdit* dtEndDate;
  TOVLPopupEdit* pedManagingOrganization;
  TOVLPopupEdit* pedOperationZone;
  TOVLPopupEdit* pedAllManagement;
  TOVLPopupEdit* pedEnergyObject;
  TOVLPopupEdit* pedSEType;
  TOVLPopupEdit* pedVoltage;
  TOVLPopupEdit* pedSecondEquipmentName;
  TOVLPopupEdit* pedTechnologicalAccounting;
  TOVLPopupCheckTreeList* FTESNEnterprisePopup;
  TOVLPopupCheckTreeList* FManagingOrganizationPopup;
  TOVLPopupCheckTreeList* FOperationZonePopup;
  TOVLPopupCheckTreeList* FAllManagementPopup;
  TOVLPopupCheckGrid* FEnergyObjectPopup;
  TOVLPopupCheckGrid* FSETypePopup;
  TOVLPopupCheckGridVoltage* FVoltagePopup;
  TOVLPopupCheckGrid* FSecondEquipmentNamePopup;
  TOVLPopupGrid* FTechnologicalAccountingPopup;
  QToolButton* btnOK;
  QToolButton* btnClear;
  QWidget* pnlFilterIndicator;

 protected:
  QWidget* GetFilterIndicatorHostPanel() override { return pnlFilterIndicator; }
  void DoFilterUpdate() override { OnValueChange(nullptr); }
  void DoUpdateFilterControls() override;
  void DoResetFilterFields() override;
  void hideEvent(QHideEvent* AnEvent) override;

 private:
  void OnValueChange(QObject* ASender);
  void StoreSelections();
  void RestoreSelections();
  void ApplyUserDefaults();
  QList<TOVLPopup*> Popups() const;
  // The hosted page of the export page's active tab, while the export page is the active page.
  TCustomPageForm* HostedPage() const;
};
