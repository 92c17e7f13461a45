/*
 * Builds the settings page in code and carries values between its controls and the shared
 * user-settings object. Refreshing goes one way, with UpdateControls copying the stored settings
 * into the controls. Apply goes the other way: it reads the controls through the getters, stores
 * the values and writes them out. Until Apply runs, edits live only in the controls, so Cancel can
 * undo them by refreshing again. Both buttons also clear the shared filter state, and an applied
 * change of time zone ends in a restart.
 */
#include "Shell/OVLUserSettingsPageFormU.h"

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Shell/FilterStateServiceU.h"
#include "Shell/OVLShellServicesU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"

#include "platform/widgets/OVLPopupEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLUserSettingsPageForm, TCustomPageForm)

namespace {

// Expects an item, not null: one without a short name of its own falls back to its general text,
// so a mixed list can still be sorted and compared.
QString ShortName(const TBaseClassifierItem* AnItem) {
  const auto* named = dynamic_cast<const TBaseNameClassifierItem*>(AnItem);
  return named ? named->GetShortName() : AnItem->ConvertToString();
}

// Short names, letter case ignored.
int SimpleComparison(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) {
  return ShortName(ALeft).compare(ShortName(ARight), Qt::CaseInsensitive);
}

// Makes the drop-down tree for one edit. The filter admits only items that
// OVLIsRequirementFieldFilling accepts, and siblings are ordered by SimpleComparison. The edit
// must already exist, because the popup is attached to it here; the page's destructor undoes both
// steps.
TOVLPopupTreeList* NewPopup(QWidget* AnOwner, TClass ABookClass, TOVLPopupEdit* AnEdit) {
  auto* popup = new TOVLPopupTreeList(
      AnOwner, ABookClass,
      [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsRequirementFieldFilling(AnItem); }, true,
      SimpleComparison);
  popup->AttachToPopupEdit(AnEdit);
  return popup;
}

}  // namespace

QString TOVLUserSettingsPageForm::GetName() { return u"Настройки"_s; }

QString TOVLUserSettingsPageForm::ResourceID() { return u"IDB_USER_SETTINGS_PAGE_32X32"_s; }

// UpdateControls takes the length of this list as the number of permanent entries in the combo
// box. The value 1 is not offered, so a stored 1 is shown through the extra entry added there.
QList<int> TOVLUserSettingsPageForm::TimeZones() { return {-1, 0, 2, 3, 4, 5, 6, 7, 8}; }

// The minus sign comes from the number itself, so only positive values need a written plus: 3
// gives "MSK+3", -1 gives "MSK-1" and 0 gives plain "MSK".
QString TOVLUserSettingsPageForm::TimeZoneText(int AValue) {
  if (AValue > 0) return u"MSK+%1"_s.arg(AValue);
  if (AValue < 0) return u"MSK%1"_s.arg(AValue);
  return u"MSK"_s;
}

TOVLUserSettingsPageForm::TOVLUserSettingsPageForm(QWidget* AParent) : TCustomPageForm(AParent) {
  setObjectName(u"UserSettingsForm"_s);
  auto* column = new QVBoxLayout(this);

  auto* user = new QGroupBox(u" Пользователь комплекса "_s, this);
  auto* userGrid = new QGridLayout(user);
  userGrid->setColumnStretch(1, 1);
  // Adds one labelled line to the user group and hands the control back with its concrete type, so
  // the result can be assigned straight to the matching field.
  const auto row = [&](auto* ABox, const char* AName, const QString& ALabel, int ARow) {
    auto* box = ABox;
    box->setObjectName(QString::fromLatin1(AName));
    auto* label = new QLabel(ALabel, user);
    label->setBuddy(box);
    userGrid->addWidget(label, ARow, 0);
    userGrid->addWidget(box, ARow, 1);
    return box;
  };
  pedOrganization = row(new TOVLPopupEdit(user), "pedOrganization", u"Организация"_s, 0);
  pedTESNEnterprise = row(new TOVLPopupEdit(user), "pedTESNEnterprise", u"Энергосистема"_s, 1);
  cbTimeZone = row(new QComboBox(user), "cbTimeZone", u"Часовой пояс"_s, 2);
  // The popups come after the two edits, since NewPopup attaches each one to its edit at once.
  FOrganizationPopup = NewPopup(this, TOVLOrganizations::ClassInfo(), pedOrganization);
  FTESNEnterprisePopup = NewPopup(this, TOVLTESNEnterprises::ClassInfo(), pedTESNEnterprise);
  // The number travels as item data and the text is for display only; GetUserTimeZone and findData
  // work with the data.
  for (const int zone : TimeZones()) cbTimeZone->addItem(TimeZoneText(zone), zone);
  column->addWidget(user);

  auto* display = new QGroupBox(u" Настройки отображения "_s, this);
  auto* displayGrid = new QGridLayout(display);
  displayGrid->setColumnStretch(0, 1);
  displayGrid->setColumnStretch(1, 1);
  int index = 0;
  const auto check = [&](const char* AName, const QString& ACaption) {
    // A check box does not wrap its text: the caption is a wrapping label that toggles it.
    auto* cell = new QWidget(display);
    auto* cellLayout = new QHBoxLayout(cell);
    cellLayout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QCheckBox(cell);
    box->setObjectName(QString::fromLatin1(AName));
    // The box carries no text of its own, so the caption is given to it separately for screen
    // readers and as a tooltip.
    box->setAccessibleName(ACaption);
    box->setToolTip(ACaption);
    auto* label = new QLabel(ACaption, cell);
    label->setWordWrap(true);
    label->setBuddy(box);
    // A buddy link does not make a mouse click on the label toggle the box. The page filters the
    // label's events instead and finds the box through this property, stored as a QObject pointer
    // because eventFilter reads it back as that type.
    label->installEventFilter(this);
    label->setProperty("ovlCheckBox", QVariant::fromValue(static_cast<QObject*>(box)));
    cellLayout->addWidget(box, 0, Qt::AlignTop);
    cellLayout->addWidget(label, 1);
    // Fills two columns row by row: the third box has index 2 and lands in row 1, column 0; the
    // fifth has index 4 and lands in row 2, column 0.
    displayGrid->addWidget(cell, index / 2, index % 2);
    ++index;
    return box;
  };
  chkHighlightDismountedEquipment =
      check("chkHighlightDismountedEquipment",
            u"Выделять выведенные из эксплуатации устройства VOR и выведенные функции VOR другим цветом"_s);
  chkAutoFillSecondEquipmentDates =
      check("chkAutoFillSecondEquipmentDates",
            u"Заполнять даты ввода и вывода у всех функций, включенных в устройство"_s);
  chkSaveFilterState = check("chkSaveFilterState", u"Сохранять значения фильтров"_s);
  chkNotShowDismountedSecondEquipmentInFunctionCard =
      check("chkNotShowDismountedSecondEquipmentInFunctionCard",
            u"Не отображать выведенные функции при заполнении карточек функций VOR"_s);
  chkAutoFillEstimationInCards =
      check("chkAutoFillEstimationInCards",
            u"Автоматически заполнять оценку действия в карточках устройств и комплексов VOR"_s);
  column->addWidget(display);

  actApply = new QAction(u"Применить"_s, this);
  actApply->setObjectName(u"actApply"_s);
  connect(actApply, &QAction::triggered, this, &TOVLUserSettingsPageForm::Apply);
  actCancel = new QAction(u"Отменить"_s, this);
  actCancel->setObjectName(u"actCancel"_s);
  connect(actCancel, &QAction::triggered, this, &TOVLUserSettingsPageForm::Cancel);
  auto* buttons = new QHBoxLayout();
  for (QAction* action : {actApply, actCancel}) {
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(110);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  column->addLayout(buttons);
  column->addStretch();
  // The page takes the focus when it is shown: it goes to the first field.
  setFocusProxy(pedOrganization);
}

bool TOVLUserSettingsPageForm::eventFilter(QObject* AWatched, QEvent* AnEvent) {
  if (AnEvent->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(AnEvent)->button() == Qt::LeftButton) {
    // Objects without the property yield a null box and fall through to the base class. For a
    // caption label the release is consumed after the box has taken the focus and toggled, as if
    // the box itself had been clicked.
    if (auto* box = qobject_cast<QCheckBox*>(AWatched->property("ovlCheckBox").value<QObject*>())) {
      box->setFocus();
      box->toggle();
      return true;
    }
  }
  return TCustomPageForm::eventFilter(AWatched, AnEvent);
}

// Runs before the QWidget base destroys the page's child widgets, so both edits still exist while
// their popups let go of them. Detaching must come before the delete, or an edit would be left
// tied to a destroyed popup.
TOVLUserSettingsPageForm::~TOVLUserSettingsPageForm() {
  for (TOVLPopupTreeList* popup : {FOrganizationPopup, FTESNEnterprisePopup}) {
    popup->DetachFromPopupEdit();
    delete popup;
  }
}

void TOVLUserSettingsPageForm::UpdateUI() {
  TCustomPageForm::UpdateUI();
  UpdateControls();
}

// Copies the stored settings into the controls, discarding unsaved edits. It serves both the page
// refresh and Cancel. Each popup is refreshed before its selection is set, so the item is selected
// in up-to-date contents.
void TOVLUserSettingsPageForm::UpdateControls() {
  TOVLUserSettings* settings = OVLUserSettings();
  FOrganizationPopup->UpdateControl();
  FOrganizationPopup->SetSelectedItem(dynamic_cast<TBaseClassifierItem*>(settings->GetUserOrganization()));
  FTESNEnterprisePopup->UpdateControl();
  FTESNEnterprisePopup->SetSelectedItem(
      dynamic_cast<TBaseClassifierItem*>(settings->GetUserTESNEnterprise()));
  // A hand-edited zone outside the list is kept as an entry of its own, so Apply stores it unchanged.
  const int zone = settings->UserTimeZone();
  while (cbTimeZone->count() > TimeZones().size()) cbTimeZone->removeItem(cbTimeZone->count() - 1);
  // With 10 stored, findData gives -1 and "MSK+10" is appended at index 9, after the nine
  // permanent entries. The loop above removes such an entry on the next refresh, so extras do not
  // pile up and a zone no longer stored disappears.
  int found = cbTimeZone->findData(zone);
  if (found < 0) {
    cbTimeZone->addItem(TimeZoneText(zone), zone);
    found = cbTimeZone->count() - 1;
  }
  cbTimeZone->setCurrentIndex(found);
  chkHighlightDismountedEquipment->setChecked(settings->HighlightDismountedEquipment());
  chkAutoFillSecondEquipmentDates->setChecked(settings->AutoFillSecondEquipmentDates());
  chkSaveFilterState->setChecked(settings->SaveFilterState());
  chkNotShowDismountedSecondEquipmentInFunctionCard->setChecked(
      settings->NotShowDismountedSecondEquipmentInFunctionCard());
  chkAutoFillEstimationInCards->setChecked(settings->AutoFillEstimationInCards());
}

// This getter and those below report what the controls show now, which may differ from the stored
// settings until Apply has run.
TBaseClassifierItem* TOVLUserSettingsPageForm::GetUserOrganization() const {
  return FOrganizationPopup->GetSelectedItem();
}
TBaseClassifierItem* TOVLUserSettingsPageForm::GetUserTESNEnterprise() const {
  return FTESNEnterprisePopup->GetSelectedItem();
}
// Gives 0, the same as plain MSK, when no entry is current; Apply therefore checks the current
// index before it trusts the value.
int TOVLUserSettingsPageForm::GetUserTimeZone() const { return cbTimeZone->currentData().toInt(); }
bool TOVLUserSettingsPageForm::GetHighlightDismountedEquipment() const {
  return chkHighlightDismountedEquipment->isChecked();
}
bool TOVLUserSettingsPageForm::GetAutoFillSecondEquipmentDates() const {
  return chkAutoFillSecondEquipmentDates->isChecked();
}
bool TOVLUserSettingsPageForm::GetSaveFilterState() const { return chkSaveFilterState->isChecked(); }
bool TOVLUserSettingsPageForm::GetNotShowDismountedSecondEquipmentInFunctionCard() const {
  return chkNotShowDismountedSecondEquipmentInFunctionCard->isChecked();
}
bool TOVLUserSettingsPageForm::GetAutoFillEstimationInCards() const {
  return chkAutoFillEstimationInCards->isChecked();
}

void TOVLUserSettingsPageForm::Apply() {
  TOVLUserSettings* settings = OVLUserSettings();
  settings->SetUserOrganization(GetUserOrganization());
  settings->SetUserTESNEnterprise(GetUserTESNEnterprise());
  // Every date in memory was shifted by the zone it was read with, and a save shifts it back by the
  // zone in force: another zone is only taken up by a fresh start, which reads everything again.
  const bool zoneChanged = cbTimeZone->currentIndex() >= 0 && GetUserTimeZone() != settings->UserTimeZone();
  // The comparison above has to come before this assignment, as afterwards both sides would be
  // equal and a change would go unnoticed. With no current entry the stored zone is left alone
  // rather than overwritten with 0.
  if (cbTimeZone->currentIndex() >= 0) settings->SetUserTimeZone(GetUserTimeZone());
  settings->SetHighlightDismountedEquipment(GetHighlightDismountedEquipment());
  settings->SetAutoFillSecondEquipmentDates(GetAutoFillSecondEquipmentDates());
  settings->SetSaveFilterState(GetSaveFilterState());
  settings->SetNotShowDismountedSecondEquipmentInFunctionCard(
      GetNotShowDismountedSecondEquipmentInFunctionCard());
  settings->SetAutoFillEstimationInCards(GetAutoFillEstimationInCards());
  // The settings are written before the restart is announced, so that the next start reads the new
  // zone.
  settings->WriteUserSettings();
  // The panels start again from the user's settings.
  FilterStateService()->Clear();
  if (zoneChanged) TOVLRestartService::AnnounceAndQuit();
}

// Writes nothing to the settings: the controls return to the stored values, and the filter state
// is dropped just as after Apply.
void TOVLUserSettingsPageForm::Cancel() {
  UpdateControls();
  FilterStateService()->Clear();
}
