#include "ClassifierScreens/OVLSecondEquipmentEditValuesFormU.h"

#include "ClassifierScreens/ClassifierItemDeleteDialogU.h"
#include "ClassifierScreens/OVLClassifierScreensFunctionsU.h"
#include "ClassifierScreens/OVLFrequencyValueFrameU.h"
#include "ClassifierScreens/OVLItemListModelU.h"
#include "ClassifierScreens/OVLSecondEquipmentClassifierFormU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/SecondEquipment/SecondEquipmentDateAutoFillServiceU.h"
#include "Common/DateUtilsU.h"
#include "Common/OVLMessagesU.h"
#include "Common/OVLUserSettingsU.h"
#include "OVLUndoRecordsU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "platform/widgets/OVLPostedMessages.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLSecondEquipmentEdValueForm, TComplexEditValuesFormBase)

namespace {

TOVLSecondEquipmentEdValueForm::TPrimaryEquipmentSelector& PrimaryEquipmentSelector() {
  static TOVLSecondEquipmentEdValueForm::TPrimaryEquipmentSelector selector;
  return selector;
}

TDateTime DateOf(const TOVLDateEdit* AnEdit) { return TDateTime::FromQDate(AnEdit->Date()); }

void SetDateOf(TOVLDateEdit* AnEdit, TDateTime AValue) {
  AnEdit->SetDate(TDateUtils::HasDate(AValue) ? AValue.ToQDate() : QDate());
}

// A popup's text as the identifier takes it: trimmed, "-" for nothing.
QString PopupText(TOVLPopup* APopup) {
  const QString text = APopup->GetSelectedItem() ? APopup->GetDisplayText().trimmed() : QString();
  return text == u"-"_s ? QString() : text;
}

}  // namespace

void TOVLSecondEquipmentEdValueForm::SetPrimaryEquipmentSelector(TPrimaryEquipmentSelector ASelector) {
  PrimaryEquipmentSelector() = std::move(ASelector);
}

TOVLSecondEquipmentEdValueForm::TOVLSecondEquipmentEdValueForm(QWidget* AParent)
    : TOVLComplexEditValuesForm(u"Функция устройства VOR"_s, AParent) {
  setObjectName(u"TOVLSecondEquipmentEdValueForm"_s);
  QFormLayout* fields = FieldsLayout();
  PutCaptionsAboveFields();
  edtCode = OVLNewLineEdit(this, u"edtCode"_s);
  edtCode->setReadOnly(true);
  pedSecondEquipmentPanel = OVLNewPopupEdit(this, u"pedSecondEquipmentPanel"_s);
  pedSecondEquipmentName = OVLNewPopupEdit(this, u"pedSecondEquipmentName"_s);
  edtRegistrationGroup = OVLNewLineEdit(this, u"edtRegistrationGroup"_s);
  edtRegistrationGroup->setReadOnly(true);
  edtShortName = OVLNewLineEdit(this, u"edtShortName"_s);
  edtShortName->setReadOnly(true);
  edtName = OVLNewLineEdit(this, u"edtName"_s);
  // The identifier is derived, never typed: only the name is the base's to apply.
  SetNameEdits(nullptr, edtName);
  frameFrequencyValue = new TframeFrequencyValue(this);
  dteStartDate = new TOVLDateEdit(this);
  dteStartDate->setObjectName(u"dteStartDate"_s);
  dteStopDate = new TOVLDateEdit(this);
  dteStopDate->setObjectName(u"dteStopDate"_s);

  FPrimaryEquipmentsModel = new TOVLItemListModel(
      {{u"Идентификатор"_s, [](const TBaseClassifierItem* AnItem) { return OVLGetDisplayText(AnItem); }}},
      this);
  grdPrimaryEquipments = NewListGrid(u"grdPrimaryEquipments"_s, FPrimaryEquipmentsModel);

  actAddPrimaryEquipment =
      new QAction(TOVLImages::Icon(u"IDB_CREATE_16X16"_s), u"Добавить первичное оборудование"_s, this);
  actAddPrimaryEquipment->setObjectName(u"actAddPrimaryEquipment"_s);
  actDeletePrimaryEquipment =
      new QAction(TOVLImages::Icon(u"IDB_DELETE_16X16"_s), u"Удалить первичное оборудование"_s, this);
  actDeletePrimaryEquipment->setObjectName(u"actDeletePrimaryEquipment"_s);
  connect(actAddPrimaryEquipment, &QAction::triggered, this, [this] { AddPrimaryEquipment(); });
  connect(actDeletePrimaryEquipment, &QAction::triggered, this, [this] { DeletePrimaryEquipment(); });
  btnAddPrimaryEquipment = new QToolButton(this);
  btnAddPrimaryEquipment->setObjectName(u"btnAddPrimaryEquipment"_s);
  btnAddPrimaryEquipment->setDefaultAction(actAddPrimaryEquipment);
  btnDeletePrimaryEquipment = new QToolButton(this);
  btnDeletePrimaryEquipment->setObjectName(u"btnDeletePrimaryEquipment"_s);
  btnDeletePrimaryEquipment->setDefaultAction(actDeletePrimaryEquipment);
  QWidget* equipmentBox = NewListBox(grdPrimaryEquipments, btnAddPrimaryEquipment, btnDeletePrimaryEquipment);

  fields->addRow(u"Код"_s, edtCode);
  fields->addRow(u"Устройство VOR *"_s, pedSecondEquipmentPanel);
  fields->addRow(u"Стандартная функция VOR *"_s, pedSecondEquipmentName);
  fields->addRow(u"Группа учёта"_s, edtRegistrationGroup);
  fields->addRow(u"Идентификатор *"_s, edtShortName);
  fields->addRow(u"Полное наименование"_s, edtName);
  fields->addRow(u"Среда передачи информации,\nчастота ВЧ канала"_s, frameFrequencyValue);
  fields->addRow(u"Дата ввода"_s, dteStartDate);
  fields->addRow(u"Дата вывода"_s, dteStopDate);
  fields->addRow(u"Первичное оборудование *"_s, equipmentBox);

  auto* devicePopup = new TOVLPopupGrid(
      this, TOVLSecondEquipmentPanels::ClassInfo(),
      [this](TBaseClassifierItem* AnItem) { return IsDeviceOffered(AnItem); }, false, OVLSimpleComparison,
      true, false);
  devicePopup->SetDisplayFullItemName(true);
  // The devices book opens on the energy object the function stands on.
  devicePopup->SetIsActiveViewItemForPageForm(
      [this](TBaseClassifierItem* AnItem) { return FocusesEnergyObject(AnItem); });
  FDevicePopup = AttachPopup(devicePopup, pedSecondEquipmentPanel);
  FStandardFunctionPopup =
      AttachPopup(new TOVLPopupGrid(this, TOVLSecondEquipmentNames::ClassInfo(), OVLIsRequirementFieldFilling,
                                    true, OVLSimpleComparison, true, false),
                  pedSecondEquipmentName);
  FDevicePopup->SetOnChange([this](TOVLPopup*) { DeviceChanged(); });
  FStandardFunctionPopup->SetOnChange([this](TOVLPopup*) { StandardFunctionChanged(); });

  setTabOrder(pedSecondEquipmentPanel, pedSecondEquipmentName);
  setTabOrder(pedSecondEquipmentName, edtName);
  setTabOrder(edtName, frameFrequencyValue->MediumEdit());
  setTabOrder(frameFrequencyValue->MediumEdit(), frameFrequencyValue->FrequencyEdit());
  setTabOrder(frameFrequencyValue->FrequencyEdit(), dteStartDate);
  setTabOrder(dteStartDate, dteStopDate);
  setTabOrder(dteStopDate, grdPrimaryEquipments);
  setTabOrder(grdPrimaryEquipments, btnAddPrimaryEquipment);
  setTabOrder(btnAddPrimaryEquipment, btnDeletePrimaryEquipment);
  setTabOrder(btnDeletePrimaryEquipment, OkButton());
  setTabOrder(OkButton(), CancelButton());
  setMinimumWidth(280);
  KeepWidth();
  UpdateControls(nullptr);
}

// ---- loading

void TOVLSecondEquipmentEdValueForm::UpdateControls(const std::shared_ptr<ISelectionData>& ASelection) {
  const bool updating = FUpdatingControls;
  FUpdatingControls = true;
  try {
    // The parent energy object is the selection's: the device filter reads it while the popup reloads.
    FParentEnergyObject = nullptr;
    TComplexEditValuesFormBase::UpdateControls(ASelection);
  } catch (...) {
    FUpdatingControls = updating;
    throw;
  }
  FUpdatingControls = updating;
}

TOVLEnergyObject* TOVLSecondEquipmentEdValueForm::FindParentEnergyObject() const {
  if (const auto& selection = GetSelectionData())
    for (TBaseClassifierItem* parent : selection->GetParents())
      if (auto* object = ObjectCast<TOVLEnergyObject>(parent)) return object;
  if (const TOVLSecondEquipment* function = GetItem())
    for (const TOVLPrimaryEquipment* equipment : function->GetPrimaryEquipments())
      if (!equipment->GetEnergyObjectsList().IsEmpty()) return equipment->GetEnergyObjectsList().GetItem(0);
  return nullptr;
}

void TOVLSecondEquipmentEdValueForm::LoadControls() {
  TOVLSecondEquipment* item = GetItem();
  FParentEnergyObject = FindParentEnergyObject();
  OVLCopyEntries(item->GetPrimaryEquipments(), FPrimaryEquipments);
  FPrimaryEquipmentsModel->SetList(&FPrimaryEquipments);
  edtCode->setText(item->GetCode());
  edtShortName->setText(item->GetShortName());
  LoadNameEdits();
  frameFrequencyValue->SetTransmissionMedium(item->GetTransmissionMedium());
  frameFrequencyValue->SetFrequencyValue(item->GetFrequencyValue());
  SetDateOf(dteStartDate, item->GetStartDate());
  SetDateOf(dteStopDate, item->GetStopDate());
  FStandardFunctionPopup->ResetControl();
  OVLLoadPopup(FStandardFunctionPopup, item->GetSecondEquipmentName());
  RefreshRegistrationGroup();
  FDevicePopup->ResetControl();
  OVLLoadPopup(FDevicePopup, item->GetSecondEquipmentPanel());
}

void TOVLSecondEquipmentEdValueForm::ClearControls() {
  TComplexEditValuesFormBase::ClearControls();
  FPrimaryEquipments.Clear();
  FPrimaryEquipmentsModel->SetList(nullptr);
  frameFrequencyValue->SetTransmissionMedium(nullptr);
  frameFrequencyValue->SetFrequencyValue({});
  dteStartDate->Clear();
  dteStopDate->Clear();
  OVLLoadPopup(FStandardFunctionPopup, nullptr);
  OVLLoadPopup(FDevicePopup, nullptr);
}

void TOVLSecondEquipmentEdValueForm::EnableControls(bool AnEnabled) {
  TComplexEditValuesFormBase::EnableControls(AnEnabled);
  // Computed, never typed.
  for (QLineEdit* edit : {edtCode, edtRegistrationGroup, edtShortName}) edit->setReadOnly(true);
  edtCode->setEnabled(false);
  edtRegistrationGroup->setEnabled(false);
  frameFrequencyValue->UpdateEnabledState(AnEnabled);
  const bool equipment = AnEnabled && !FPairing;
  actAddPrimaryEquipment->setEnabled(equipment);
  actDeletePrimaryEquipment->setEnabled(equipment);
  btnAddPrimaryEquipment->setEnabled(equipment);
  btnDeletePrimaryEquipment->setEnabled(equipment);
  grdPrimaryEquipments->setEnabled(AnEnabled);
}

void TOVLSecondEquipmentEdValueForm::DisableControlsForEquipmentPairing() {
  FPairing = true;
  UpdateControls(nullptr);
}

bool TOVLSecondEquipmentEdValueForm::event(QEvent* AnEvent) {
  if (TOVLMessageEvent::Cast(AnEvent, OVL_WM_UPDATE_EDIT_VALUES)) {
    UpdateControls(GetSelectionData());
    return true;
  }
  return TOVLComplexEditValuesForm::event(AnEvent);
}

// ---- device filter and derived values

bool TOVLSecondEquipmentEdValueForm::IsDeviceOffered(const TBaseClassifierItem* ADevice) const {
  const auto* device = ObjectCast<TOVLSecondEquipmentPanel>(ADevice);
  const TOVLSecondEquipment* function = GetItem();
  auto* page = dynamic_cast<TOVLSecondEquipmentClassifierForm*>(OVLPageFormController()->GetActivePage());
  if (!device || !function || !page) return false;
  const TOVLEnergyObject* object = device->GetEnergyObject();
  const int tab = page->GetActiveIndex();
  if (tab == TOVLSecondEquipmentClassifierForm::KAuthorityTab ||
      tab == TOVLSecondEquipmentClassifierForm::KListTab) {
    if (tab == TOVLSecondEquipmentClassifierForm::KListTab && function->GetPrimaryEquipments().IsEmpty() &&
        !function->GetSecondEquipmentPanel())
      return true;
    for (const TOVLPrimaryEquipment* equipment : function->GetPrimaryEquipments())
      if (object && equipment->GetEnergyObjectsList().ContainsItem(object)) return true;
    return function->GetSecondEquipmentPanel() &&
           function->GetSecondEquipmentPanel()->GetEnergyObject() == object;
  }
  const auto& selection = GetSelectionData();
  return object && selection && selection->GetParents().contains(const_cast<TOVLEnergyObject*>(object));
}

bool TOVLSecondEquipmentEdValueForm::FocusesEnergyObject(const TBaseClassifierItem* AnItem) const {
  const auto* object = ObjectCast<TOVLEnergyObject>(AnItem);
  if (!object) return false;
  if (object == FParentEnergyObject) return true;
  for (const TOVLPrimaryEquipment* equipment : FPrimaryEquipments)
    if (equipment->GetEnergyObjectsList().ContainsItem(object)) return true;
  return false;
}

void TOVLSecondEquipmentEdValueForm::RefreshRegistrationGroup() {
  const auto* standard = ObjectCast<TOVLSecondEquipmentName>(FStandardFunctionPopup->GetSelectedItem());
  const TOVLRegistrationGroup* group = standard ? standard->GetRegistrationGroup() : nullptr;
  edtRegistrationGroup->setText(group && pedSecondEquipmentName->isEnabled() ? group->GetShortName()
                                                                             : QString());
}

void TOVLSecondEquipmentEdValueForm::DeriveIdentifier() {
  if (!GetHasSelectedItem()) {
    edtShortName->clear();
    return;
  }
  edtShortName->setText(
      QString(PopupText(FStandardFunctionPopup) + u' ' + PopupText(FDevicePopup)).trimmed());
}

void TOVLSecondEquipmentEdValueForm::StandardFunctionChanged() {
  RefreshRegistrationGroup();
  DeriveIdentifier();
}

void TOVLSecondEquipmentEdValueForm::DeviceChanged() {
  if (FUpdatingControls) return;
  DeriveIdentifier();
  const auto* device = ObjectCast<TOVLSecondEquipmentPanel>(FDevicePopup->GetSelectedItem());
  if (!device || !OVLUserSettings()->AutoFillSecondEquipmentDates()) return;
  TDateTime start = DateOf(dteStartDate);
  TDateTime stop = DateOf(dteStopDate);
  TSecondEquipmentDateAutoFillService::FillDates(device->GetStartDate(), device->GetStopDate(), start, stop);
  SetDateOf(dteStartDate, start);
  SetDateOf(dteStopDate, stop);
}

// ---- primary equipment

void TOVLSecondEquipmentEdValueForm::AddPrimaryEquipment() {
  if (!GetHasSelectedItem() || FPairing || !PrimaryEquipmentSelector()) return;
  QApplication::processEvents();
  QList<TOVLPrimaryEquipment*> chosen;
  if (!PrimaryEquipmentSelector()(this, FParentEnergyObject, chosen)) return;
  for (TOVLPrimaryEquipment* equipment : chosen)
    if (equipment && equipment->IsRequiredFieldFilling() && !FPrimaryEquipments.ContainsItem(equipment))
      FPrimaryEquipments.AddItem(equipment);
  FPrimaryEquipmentsModel->Reset();
}

void TOVLSecondEquipmentEdValueForm::DeletePrimaryEquipment() {
  if (!GetHasSelectedItem() || FPairing) return;
  if (OVLDeleteFocusedEntry(grdPrimaryEquipments, FPrimaryEquipments)) FPrimaryEquipmentsModel->Reset();
}

// ---- OK and Cancel

std::unique_ptr<TComplexUndoItem> TOVLSecondEquipmentEdValueForm::CreateUndoItem() {
  auto undoItem = std::make_unique<TComplexUndoItem>(GetItem());
  undoItem->SavePrimaryEquipmentList(GetItem()->GetPrimaryEquipments());
  return undoItem;
}

// Every input is checked before anything reaches the function; the function's own check (device,
// standard function, primary equipment) then runs on the applied values before the save writes them.
bool TOVLSecondEquipmentEdValueForm::CheckControls() {
  TOVLSecondEquipment* item = GetItem();
  auto* device = ObjectCast<TOVLSecondEquipmentPanel>(FDevicePopup->GetSelectedItem());
  auto* standard = FStandardFunctionPopup->GetSelectedItem();
  QString message;
  if (device && standard) {
    if (device != item->GetSecondEquipmentPanel() &&
        ClassifierItemLinkedCardsDialogService()->ShowLinkedCards(item))
      return false;
  } else {
    message = u"Не заполнены обязательные поля: "_s;
    if (!device) message += u"\n  Устройство VOR"_s;
    if (!standard) message += u"\n  Стандартная функция VOR"_s;
    message += u"\n\n"_s;
  }
  const TDateTime start = DateOf(dteStartDate);
  const TDateTime stop = DateOf(dteStopDate);
  if (TDateUtils::HasDate(start) && TDateUtils::HasDate(stop) && stop < start)
    message += u"Дата вывода не может быть раньше даты ввода.\n"_s;
  if (TframeFrequencyValue::IsFrequencyTooLarge(frameFrequencyValue->GetFrequencyValue()))
    message += u"Частота слишком велика (%1)."_s.arg(frameFrequencyValue->GetFrequencyValue()) + u'\n';
  else if (!frameFrequencyValue->Validate())
    message += u"Частота должна быть кратна 4 (%1)."_s.arg(frameFrequencyValue->GetFrequencyValue()) + u'\n';
  while (message.startsWith(u'\n')) message.remove(0, 1);
  while (message.endsWith(u'\n')) message.chop(1);
  if (message.isEmpty()) return true;
  OVLShowErrorMessage(message);
  return false;
}

bool TOVLSecondEquipmentEdValueForm::ApplyControls() {
  TOVLSecondEquipment* item = GetItem();
  bool changed = ApplyNameEdits();
  const TDateTime start = DateOf(dteStartDate);
  if (start != item->GetStartDate().DatePart()) {
    item->SetStartDate(start);
    changed = true;
  }
  const TDateTime stop = DateOf(dteStopDate);
  if (stop != item->GetStopDate().DatePart()) {
    item->SetStopDate(stop);
    changed = true;
  }
  // The function writes the link rows with its own row when it is saved.
  changed |= OVLApplyEntries(FPrimaryEquipments, item->GetPrimaryEquipments());
  changed |= OVLApplyPopup<TOVLSecondEquipmentPanel>(
      FDevicePopup, item->GetSecondEquipmentPanel(),
      [item](auto* AValue) { item->SetSecondEquipmentPanel(AValue); });
  TOVLTransmissionMedium* medium = frameFrequencyValue->GetTransmissionMedium();
  if (medium != item->GetTransmissionMedium()) {
    item->SetTransmissionMedium(medium);
    changed = true;
  }
  const QString frequency = frameFrequencyValue->GetFrequencyValue();
  if (frequency != item->GetFrequencyValue()) {
    item->SetFrequencyValue(frequency);
    changed = true;
  }
  changed |=
      OVLApplyPopup<TOVLSecondEquipmentName>(FStandardFunctionPopup, item->GetSecondEquipmentName(),
                                             [item](auto* AValue) { item->SetSecondEquipmentName(AValue); });
  return changed;
}

// The form never edits idle periods; the function's list is taken again from the idle-period book in
// memory (reading the book anew would free periods the devices' lists still refer to).
void TOVLSecondEquipmentEdValueForm::DiscardChanges() {
  TOVLSecondEquipment* item = GetItem();
  auto& periods = item->GetIdlePeriods();
  periods.Clear();
  if (const auto* book = ClassifiersController()->Get<TOVLIdlePeriods>())
    periods.AddRange(book->GetItems(item->GetID()));
}
