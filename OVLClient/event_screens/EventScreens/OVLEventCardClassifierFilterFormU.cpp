/*
 * Builds the filter panel, watches its controls and turns their contents into criteria on the
 * active events page. A change in a control reaches OnValueChange, which remembers the popup
 * selections and hands over to the base's delayed apply; TurnFilterOn then copies the fields into
 * the page's own filter data and asks the page to filter by it. The page is looked up at each use
 * and not held, so without an active events page the criteria go nowhere. Popup selections are
 * shared through the filter state service, whereas numbers, dates and the check box start afresh
 * at each update of the controls.
 */
#include "EventScreens/OVLEventCardClassifierFilterFormU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Common/OVLUserSettingsU.h"
#include "EventScreens/OVLEventCardClassifierPageFormU.h"
#include "EventScreens/OVLEventCardFilterControlsU.h"
#include "Shell/FilterStateServiceU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/Popup/OVLPopupCheckGridFormU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"

#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLEventCardFilterForm, TCustomFilterForm)

TOVLEventCardFilterForm::TOVLEventCardFilterForm(QWidget* AParent) : TCustomFilterForm(AParent) {
  setObjectName(u"OVLEventCardFilterForm"_s);
  edID = OVLNewDigitsEdit(this, u"edID"_s);
  edExternalNumber = OVLNewDigitsEdit(this, u"edExternalNumber"_s);
  dtStartDate = OVLNewDateEdit(this, u"dtStartDate"_s);
  dtEndDate = OVLNewDateEdit(this, u"dtEndDate"_s);
  chkNeedCorrect = new QCheckBox(u"С учетом требующих корректировки"_s, this);
  chkNeedCorrect->setObjectName(u"chkNeedCorrect"_s);
  chkNeedCorrect->setChecked(true);
  pedTESNEnterprise = OVLNewFilterPopupEdit(this, u"pedTESNEnterprise"_s);
  pedManagingOrganization = OVLNewFilterPopupEdit(this, u"pedManagingOrganization"_s);
  pedDispatchingOrganization = OVLNewFilterPopupEdit(this, u"pedDispatchingOrganization"_s);
  pedEnergyObject = OVLNewFilterPopupEdit(this, u"pedEnergyObject"_s);
  pedVoltage = OVLNewFilterPopupEdit(this, u"pedVoltage"_s);
  pedPrimaryEquipment = OVLNewFilterPopupEdit(this, u"pedPrimaryEquipment"_s);

  auto* systems = ClassifiersController()->Get<TOVLTESNEnterprises>();
  auto* organizations = ClassifiersController()->Get<TOVLOrganizations>();
  const auto filled = [](TBaseHierarchyClassifierItem* AnItem) {
    return OVLIsRequirementFieldFilling(AnItem);
  };
  FTESNEnterprisePopup = new TOVLPopupCheckTreeList(this, systems, filled, {}, {});
  FManagingOrganizationPopup = new TOVLPopupCheckTreeList(
      this, organizations,
      [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsManagingOrganization(AnItem); }, {}, {});
  FDispatchingOrganizationPopup = new TOVLPopupCheckTreeList(
      this, organizations,
      [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsDispatchingOrganization(AnItem); }, {}, {});
  FEnergyObjectPopup =
      new TOVLPopupCheckGrid(this, ClassifiersController()->Get<TOVLEnergyObjects>(), {}, false, {});
  FVoltagePopup = new TOVLPopupCheckGridVoltage(this, false);
  FPrimaryEquipmentPopup =
      new TOVLPopupCheckGrid(this, ClassifiersController()->Get<TOVLPrimaryEquipments>(), {}, false, {});
  // One table drives the wiring below. A popup added here must also join the lists in the
  // destructor, DoResetFilterFields and DoUpdateFilterControls, and the fill, store and restore
  // methods.
  const std::pair<TOVLPopup*, TOVLPopupEdit*> popups[] = {
      {FTESNEnterprisePopup, pedTESNEnterprise},
      {FManagingOrganizationPopup, pedManagingOrganization},
      {FDispatchingOrganizationPopup, pedDispatchingOrganization},
      {FEnergyObjectPopup, pedEnergyObject},
      {FVoltagePopup, pedVoltage},
      {FPrimaryEquipmentPopup, pedPrimaryEquipment}};
  for (const auto& [popup, edit] : popups) {
    popup->AttachToPopupEdit(edit);
    popup->SetOnChange([this](TOVLPopup* ASender) { OnValueChange(ASender); });
  }

  const TOVLFilterButtons buttonsOf = OVLNewFilterButtons(this);
  btnOK = buttonsOf.OK;
  btnClear = buttonsOf.Clear;
  pnlFilterIndicator = buttonsOf.IndicatorPanel;
  connect(btnOK, &QToolButton::clicked, this, [this] { OnButtonOkClick(btnOK); });
  // The reset fields still restrict (a card needs primary equipment): they apply after the usual delay,
  // as when the page opens, with the button up and the indicator off.
  connect(btnClear, &QToolButton::clicked, this, [this] {
    OnButtonClearClick(btnOK);
    StartDelayedApply();
  });

  // textChanged also fires when code changes the text, so clearing a filled edit in a reset or an
  // update reaches OnValueChange too; GetCanRaiseOnChange decides there whether it counts.
  for (QLineEdit* edit : {edID, edExternalNumber, dtStartDate, dtEndDate})
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { OnValueChange(edit); });
  connect(chkNeedCorrect, &QCheckBox::toggled, this, [this] { OnValueChange(chkNeedCorrect); });

  // Three columns of equal width, each a label and its control.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  // AColumn counts label and control pairs, not grid columns: pair 2 has its label in grid column
  // 4 and its control in column 5. This is why the stretch below goes to columns 1, 3 and 5.
  const auto place = [&](int ARow, int AColumn, QWidget* AControl, const QString& ACaption) {
    OVLPlaceCaptioned(grid, ARow, AColumn, AControl, ACaption);
  };
  place(0, 0, edID, u"Внутренний\r\nномер"_s);
  place(0, 1, pedTESNEnterprise, u"Энергосистема"_s);
  place(0, 2, pedEnergyObject, u"Энергообъект"_s);
  place(1, 0, edExternalNumber, u"Внешний\r\nномер"_s);
  place(1, 1, pedManagingOrganization, u"Владелец / эксп. организация"_s);
  place(1, 2, pedVoltage, u"Напряжение"_s);
  auto* dates = new QWidget(this);
  auto* datesRow = new QHBoxLayout(dates);
  datesRow->setContentsMargins(0, 0, 0, 0);
  auto* from = new QLabel(u"с"_s, dates);
  from->setBuddy(dtStartDate);
  auto* to = new QLabel(u"по"_s, dates);
  to->setBuddy(dtEndDate);
  datesRow->addWidget(from);
  datesRow->addWidget(dtStartDate, 1);
  datesRow->addWidget(to);
  datesRow->addWidget(dtEndDate, 1);
  place(2, 0, dates, u"Дата события"_s);
  place(2, 1, pedDispatchingOrganization, u"Субъект оперативно-\nдиспетчерского управления"_s);
  place(2, 2, pedPrimaryEquipment, u"Первичное\r\nоборудование"_s);
  // Placed by real grid columns: the check box starts under the second control and spans columns 1
  // to 3, which leaves column 5 to the buttons.
  grid->addWidget(chkNeedCorrect, 3, 1, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnOK);
  buttons->addWidget(btnClear);
  buttons->addWidget(pnlFilterIndicator, 1);
  grid->addLayout(buttons, 3, 5);
  for (int column : {1, 3, 5}) grid->setColumnStretch(column, 1);
  // Tab runs down each column before moving to the next one. Each call links on from the widget
  // placed by the call before, so the calls must stay in this order.
  setTabOrder(edID, edExternalNumber);
  setTabOrder(edExternalNumber, dtStartDate);
  setTabOrder(dtStartDate, dtEndDate);
  setTabOrder(dtEndDate, pedTESNEnterprise);
  setTabOrder(pedTESNEnterprise, pedManagingOrganization);
  setTabOrder(pedManagingOrganization, pedDispatchingOrganization);
  setTabOrder(pedDispatchingOrganization, pedEnergyObject);
  setTabOrder(pedEnergyObject, pedVoltage);
  setTabOrder(pedVoltage, pedPrimaryEquipment);
  setTabOrder(pedPrimaryEquipment, chkNeedCorrect);
  setTabOrder(chkNeedCorrect, btnOK);
  setTabOrder(btnOK, btnClear);
}

// This body runs before the QWidget destructor deletes the child edits, so each edit still exists
// when its popup is detached.
TOVLEventCardFilterForm::~TOVLEventCardFilterForm() {
  // Each popup lives in its edit's drop-down frame: it goes first, while its edit is still whole.
  for (TOVLPopup* popup : std::initializer_list<TOVLPopup*>{FTESNEnterprisePopup, FManagingOrganizationPopup,
                                                            FDispatchingOrganizationPopup, FEnergyObjectPopup,
                                                            FVoltagePopup, FPrimaryEquipmentPopup}) {
    popup->DetachFromPopupEdit();
    delete popup;
  }
}

// Gives null when there is no page controller and also when another kind of page is active.
// Callers must test the result each time, since the active page can change while the panel lives.
TOVLEventCardClassifierForm* TOVLEventCardFilterForm::EventsPage() const {
  if (!TOVLPageFormController::HasInstance()) return nullptr;
  return dynamic_cast<TOVLEventCardClassifierForm*>(OVLPageFormController()->GetActivePage());
}

// Spaces go first, so an untouched mask shrinks to ".." and counts as empty. "05.03.2024" becomes
// QDate(2024, 3, 5) and passes; "31.02.2024" splits well but is no calendar date. Letters convert
// to 0, which QDate rejects as a day, month or year.
bool TOVLEventCardFilterForm::IsDateTextValid(const QString& AText) {
  QString text = AText;
  text.remove(u' ');
  if (text.isEmpty() || text == u".."_s) return true;
  const QStringList parts = text.split(u'.');
  // The year length matters while the user types: "12.05.202" would otherwise pass as a date in
  // the year 202 and be applied too early.
  if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty() || parts[2].size() != 4) return false;
  return QDate(parts[2].toInt(), parts[1].toInt(), parts[0].toInt()).isValid();
}

bool TOVLEventCardFilterForm::AreDatesValid() const {
  return IsDateTextValid(dtStartDate->text()) && IsDateTextValid(dtEndDate->text());
}

void TOVLEventCardFilterForm::DoFillFilterData() {
  TOVLEventCardClassifierForm* page = EventsPage();
  if (!page) return;
  TOVLEventCardFilterData& criteria = *page->FFilterData;
  criteria.SetNeedCorrect(chkNeedCorrect->isChecked());
  // toInt gives 0 for an empty text and for a number too large for int, so 0 is what the criterion
  // receives when no usable number is typed. The external number stays text and keeps its leading
  // zeros.
  criteria.SetInternalNumber(edID->text().toInt());
  criteria.SetExternalNumber(edExternalNumber->text());
  criteria.SetStartDate(OVLDateOfText(dtStartDate->text()));
  criteria.SetEndDate(OVLDateOfText(dtEndDate->text()));
  criteria.SetTESNEnterprise(FTESNEnterprisePopup->GetSelectedItems());
  criteria.SetManagingOrganization(FManagingOrganizationPopup->GetSelectedItems());
  criteria.SetDispatchingOrganization(FDispatchingOrganizationPopup->GetSelectedItems());
  criteria.SetEnergyObject(FEnergyObjectPopup->GetSelectedItems());
  criteria.SetVoltage(FVoltagePopup->GetSelectedItems());
  criteria.SetPrimaryEquipment(FPrimaryEquipmentPopup->GetSelectedItems());
  // The page reads this flag in DoUpdateUI to decide whether the simple filter takes part; without
  // it the criteria set above would be ignored.
  criteria.SetEnabled(true);
}

void TOVLEventCardFilterForm::TurnFilterOn() {
  TOVLEventCardClassifierForm* page = EventsPage();
  if (!page) return;
  // The page filters with the very object filled here, so the fields must be copied before
  // ApplyFilter.
  DoFillFilterData();
  page->ApplyFilter();
}

// Drops just the enabled flag: the criteria and the fields keep their contents, and an extended
// filter on the page goes on working. The button and indicator are reset even when no events page
// is active.
void TOVLEventCardFilterForm::TurnFilterOff() {
  if (TOVLEventCardClassifierForm* page = EventsPage()) {
    page->FFilterData->SetEnabled(false);
    page->ApplyFilter();
  }
  btnOK->setChecked(false);
  btnOK->setToolTip(OVLApplyFilterHint());
  ResetFilterTimer();
  TurnFilterIndicator(false);
}

// Typing "1" as the start date gives "1..", which is not valid, so the pending apply is dropped
// and nothing is stored. A finished end date waits in the same way while the start date is half
// typed. A null sender passes straight to storing and applying.
void TOVLEventCardFilterForm::OnValueChange(QObject* ASender) {
  if (!GetCanRaiseOnChange()) return;
  if ((ASender == dtStartDate || ASender == dtEndDate) && !AreDatesValid()) {
    // Half-typed dates apply nothing until both are dates or empty again.
    ResetFilterTimer();
    return;
  }
  StoreSelections();
  VisualFilterOn(btnOK);
}

void TOVLEventCardFilterForm::StoreSelections() {
  TFilterStateService* state = FilterStateService();
  if (!state->GetAllowStore()) return;
  // The lists are dereferenced, so each popup must return a list here even when nothing is chosen.
  state->SetTESNEnterprises(*FTESNEnterprisePopup->GetSelectedItems());
  state->SetManagingOrganizations(*FManagingOrganizationPopup->GetSelectedItems());
  // The operation-zone list holds this panel's dispatching organisations.
  state->SetOperationZones(*FDispatchingOrganizationPopup->GetSelectedItems());
  state->SetEnergyObjects(*FEnergyObjectPopup->GetSelectedItems());
  state->SetVoltages(*FVoltagePopup->GetSelectedItems());
  state->SetPrimaryEquipments(*FPrimaryEquipmentPopup->GetSelectedItems());
}

// Mirrors StoreSelections pair by pair, including the zones that stand for dispatching
// organisations. Storing must be off when this starts: a change reported by the first popup would
// otherwise save the still empty popups over the lists not yet restored.
void TOVLEventCardFilterForm::RestoreSelections() {
  TFilterStateService* state = FilterStateService();
  FTESNEnterprisePopup->SetSelectedItems(&state->GetTESNEnterprises());
  FManagingOrganizationPopup->SetSelectedItems(&state->GetManagingOrganizations());
  FDispatchingOrganizationPopup->SetSelectedItems(&state->GetOperationZones());
  FEnergyObjectPopup->SetSelectedItems(&state->GetEnergyObjects());
  FVoltagePopup->SetSelectedItems(&state->GetVoltages());
  FPrimaryEquipmentPopup->SetSelectedItems(&state->GetPrimaryEquipments());
}

// Runs when there is no remembered state to restore. A user without an enterprise or organisation
// gets no choice for it, and an organisation that is both managing and dispatching is selected in
// both trees.
void TOVLEventCardFilterForm::ApplyUserDefaults() {
  auto* system = dynamic_cast<TBaseClassifierItem*>(OVLUserSettings()->GetUserTESNEnterprise());
  if (system) FTESNEnterprisePopup->SelectBranch(system);
  auto* organization = dynamic_cast<TBaseClassifierItem*>(OVLUserSettings()->GetUserOrganization());
  if (!organization) return;
  if (OVLIsManagingOrganization(organization)) FManagingOrganizationPopup->SelectBranch(organization);
  if (OVLIsDispatchingOrganization(organization)) FDispatchingOrganizationPopup->SelectBranch(organization);
}

// Returns the fields to their empty state with the check box on. Unlike DoUpdateFilterControls it
// neither refreshes the popups' contents nor brings back remembered choices or user defaults.
void TOVLEventCardFilterForm::DoResetFilterFields() {
  chkNeedCorrect->setChecked(true);
  for (QLineEdit* edit : {edID, edExternalNumber, dtStartDate, dtEndDate}) edit->clear();
  for (TOVLPopup* popup : std::initializer_list<TOVLPopup*>{FTESNEnterprisePopup, FManagingOrganizationPopup,
                                                            FDispatchingOrganizationPopup, FEnergyObjectPopup,
                                                            FVoltagePopup, FPrimaryEquipmentPopup})
    popup->ClearSelection();
}

void TOVLEventCardFilterForm::DoUpdateFilterControls() {
  TFilterStateService* state = FilterStateService();
  // Nothing is remembered while the controls are refilled.
  state->SetAllowStore(false);
  chkNeedCorrect->setChecked(true);
  for (QLineEdit* edit : {edID, edExternalNumber, dtStartDate, dtEndDate}) edit->clear();
  for (TOVLPopup* popup : std::initializer_list<TOVLPopup*>{
           FPrimaryEquipmentPopup, FTESNEnterprisePopup, FManagingOrganizationPopup,
           FDispatchingOrganizationPopup, FEnergyObjectPopup, FVoltagePopup}) {
    {
      // Cleared right after: only the cleared choice is shown.
      const TOVLEditTextHold hold(popup);
      popup->UpdateControl();
    }
    // Stands outside the scope of the text hold, so that the edit can show the cleared choice.
    popup->ClearSelection();
  }
  btnOK->setChecked(false);
  btnOK->setToolTip(OVLApplyFilterHint());
  // Comes after the clearing above, so that an apply started by those changes does not stay
  // pending.
  ResetFilterTimer();
  TurnFilterIndicator(false);
  // Must come last, because the loop above clears the popups. Remembered selections win; the
  // user's own enterprise and organisation are offered when nothing could be restored.
  if (!state->RestoreFilterState([this] { RestoreSelections(); })) ApplyUserDefaults();
}

void TOVLEventCardFilterForm::hideEvent(QHideEvent* AnEvent) {
  // A panel that is hidden, for example on a change of page, must not apply its filter later, when
  // another page may be active.
  ResetFilterTimer();
  TCustomFilterForm::hideEvent(AnEvent);
}
