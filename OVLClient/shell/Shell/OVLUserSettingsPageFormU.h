#pragma once

// The page "Настройки": the user's organisation, energy system, time zone and five options of display
// and card filling. "Применить" writes them to the settings file, "Отменить" shows the stored values
// again. Window thread only.

#include "Common/OVLUserSettingsU.h"
#include "Shell/PageFormsU.h"

class QAction;
class QCheckBox;
class QComboBox;
class TBaseClassifierItem;
class TOVLPopupEdit;
class TOVLPopupTreeList;

class TOVLUserSettingsPageForm final : public TCustomPageForm {
  OVL_CLASS(TOVLUserSettingsPageForm)
 public:
  explicit TOVLUserSettingsPageForm(QWidget* AParent = nullptr);
  ~TOVLUserSettingsPageForm() override;

  static TClass ServicedClass() { return TOVLUserSettings::ClassInfo(); }
  static QString GetName();
  static TClass GetPageFormGroupClass() { return TOVLAdministrationPageFormGroup::ClassInfo(); }
  static QString ResourceID();
  static int SortOrder() { return 1; }
  // The zones offered, in their order, and the text of one.
  static QList<int> TimeZones();
  static QString TimeZoneText(int AValue);

  void UpdateUI() override;

  TBaseClassifierItem* GetUserOrganization() const;
  TBaseClassifierItem* GetUserTESNEnterprise() const;
  int GetUserTimeZone() const;
  bool GetHighlightDismountedEquipment() const;
  bool GetAutoFillSecondEquipmentDates() const;
  bool GetSaveFilterState() const;
  bool GetNotShowDismountedSecondEquipmentInFunctionCard() const;
  bool GetAutoFillEstimationInCards() const;

  // The actions of the page's buttons.
  void Apply();
  void Cancel();

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AnEvent) override;

 private:
  void UpdateControls();

  TOVLPopupEdit* pedOrganization;
  TOVLPopupEdit* pedTESNEnterprise;
  TOVLPopupTreeList* FOrganizationPopup;
  TOVLPopupTreeList* FTESNEnterprisePopup;
  QComboBox* cbTimeZone;
  QCheckBox* chkHighlightDismountedEquipment;
  QCheckBox* chkAutoFillSecondEquipmentDates;
  QCheckBox* chkSaveFilterState;
  QCheckBox* chkNotShowDismountedSecondEquipmentInFunctionCard;
  QCheckBox* chkAutoFillEstimationInCards;
  QAction* actApply;
  QAction* actCancel;
};
