#pragma once

// The extended filter panel of the events page: what the cards hold (function cards' number, devices,
// functions, groups, executions, short circuits, estimations, culpabilities and reasons; complexes) and
// words of the description. It fills the active events page's extended filter data and applies them one
// interval after the last change, with a delay of its own; the twelve popup selections are remembered in
// the filter state memory. Window thread only.

#include "EventCards/OVLEventCardClassifierU.h"
#include "Shell/PageFormsU.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class TOVLEventCardClassifierForm;
class TOVLFilterIndicatorForm;
class TOVLPopup;
class TOVLPopupCheckGrid;
class TOVLPopupCheckTreeList;
class TOVLPopupEdit;
class TPopupCheckGrid2;

class TOVLEventCardExtendedFilterForm final : public TCustomExtendedFilterForm {
  OVL_CLASS(TOVLEventCardExtendedFilterForm)
 public:
  explicit TOVLEventCardExtendedFilterForm(QWidget* AParent = nullptr);
  ~TOVLEventCardExtendedFilterForm() override;

  static TClass ServicedClass() { return TOVLEventCards::ClassInfo(); }

  // Fills the page's extended filter data, enables them and applies them (the events page only).
  void TurnFilterOn();
  void TurnFilterOff();
  // The filter off, the indicator and the OK button with it, nothing left to apply later.
  void TurnVisualFilterOff();
  bool IsTurnedOn() const;

  void btnClearClick();
  void btnOKClick();

  // The visible lines of the description memos (1..5).
  int DescriptionVisibleLines() const { return FVisibleLines; }

  QLineEdit* edFuncCardNumber;
  TOVLPopupEdit* pedSecondEquipment;
  TOVLPopupEdit* pedEquipmentType;
  TOVLPopupEdit* pedPanelName;
  TOVLPopupEdit* pedTechnicalReason;
  TOVLPopupEdit* pedStaffCategory;
  TOVLPopupEdit* pedStaffCulpability;
  TOVLPopupEdit* pedShortCircuitPlace;
  TOVLPopupEdit* pedSecondEquipmentNames;
  TOVLPopupEdit* pedShortCircuitForm;
  TOVLPopupEdit* pedExecution;
  TOVLPopupEdit* pedRegistrationGroup;
  TOVLPopupEdit* pedEstimation;
  QComboBox* cbDescriptionConditions;
  QPlainTextEdit* mDescriptionSearchText;
  QPlainTextEdit* mDescriptionSearchTextLabel;
  QToolButton* btnClear;
  QToolButton* btnOK;
  QWidget* pnlFilterIndicator;

  TOVLPopupCheckGrid* FPanelNamePopup;
  TPopupCheckGrid2* FSecondEquipmentPopup;
  TPopupCheckGrid2* FSecondEquipmentNamesPopup;
  TPopupCheckGrid2* FRegistrationGroupPopup;
  TPopupCheckGrid2* FExecutionPopup;
  TPopupCheckGrid2* FEstimationPopup;
  TPopupCheckGrid2* FShortCircuitFormPopup;
  TPopupCheckGrid2* FShortCircuitPlacePopup;
  TPopupCheckGrid2* FStaffCategoryPopup;
  TPopupCheckGrid2* FEquipmentTypePopup;
  TOVLPopupCheckTreeList* FTechnicalReasonPopup;
  TOVLPopupCheckTreeList* FStaffCulpabilityPopup;
  QTimer* FApplyFilterTimer;
  bool FCanRaiseOnChange = true;

 protected:
  bool event(QEvent* AnEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AnEvent) override;
  void showEvent(QShowEvent* AnEvent) override;
  void hideEvent(QHideEvent* AnEvent) override;

 private:
  void OnValueChange();
  void DescriptionConditionChanged();
  void DescriptionTextChanged();
  // The memo shows up to five lines; more are shown, shortened, by the read-only memo while it is left.
  void LeaveDescription();
  void EnterDescriptionLabel();
  void StoreSelections();
  // Every control back to "any", with change notifications muted.
  void ResetControls();
  // The popups in the order of the filter state memory's lists.
  QList<TOVLPopup*> Popups() const;
  TOVLEventCardClassifierForm* EventsPage() const;
  TOVLFilterIndicatorForm* Indicator();

  QPointer<TOVLFilterIndicatorForm> FFilterIndicator;
  int FVisibleLines = 1;
  // Applies posted before a clear or a switch-off are stale.
  qintptr FGeneration = 0;
};
