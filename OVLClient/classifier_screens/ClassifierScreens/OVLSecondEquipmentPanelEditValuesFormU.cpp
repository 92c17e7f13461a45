/*
 * Edits one device through working values: the controls, FEnergyObject, two copied authority lists
 * and the idle period copies held by the frame. LoadControls fills them from the device,
 * CheckControls validates them, and ApplyControls writes the fields and notes what differed.
 * SaveItem then applies the idle periods and the functions' dates and stores everything in one
 * transaction, rolling the noted date changes back if that throws. PushUndo and AfterSave finish a
 * successful save: they record the undo step and bring the complexes and the periods book into
 * line. The members that collect changes are reset at the start of ApplyControls, so the steps
 * depend on this order.
 */
#include "ClassifierScreens/OVLSecondEquipmentPanelEditValuesFormU.h"

#include "ClassifierScreens/OVLClassifierScreensFunctionsU.h"
#include "ClassifierScreens/OVLIdlePeriodsFrameU.h"
#include "ClassifierScreens/OVLItemListModelU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLTransactionalSaveU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/SecondEquipmentDateAutoFillServiceU.h"
#include "Common/OVLMessagesU.h"
#include "Common/OVLUserSettingsU.h"
#include "DAL/OVLDALU.h"
#include "OVLUndoControllerU.h"
#include "OVLUndoRecordsU.h"
#include "Shell/Popup/OVLPopupCheckGridFormU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLSecondEquipmentPanelEdValueForm, TComplexEditValuesFormBase)

namespace {

QString ShortName(const TBaseClassifierItem* AnItem) { return OVLGetDisplayText(AnItem); }

// Strips blanks at the front only; DeriveIdentifier needs the blank at the end of a piece as the
// separator before the next one.
QString TrimmedLeft(const QString& AText) {
  qsizetype start = 0;
  while (start < AText.size() && AText.at(start).isSpace()) ++start;
  return AText.mid(start);
}

// Nothing for "-", else the text framed by blanks.
QString Piece(const QString& AText) { return AText.trimmed() == u"-"_s ? QString() : u' ' + AText + u' '; }

// An empty edit becomes a default TDateTime, which stands for "no date" in all the comparisons of
// this form.
TDateTime DateOf(const TOVLDateEdit* AnEdit) {
  return AnEdit->IsEmpty() ? TDateTime() : TDateTime::FromQDate(AnEdit->Date());
}

// The counterpart of DateOf: the default value clears the edit, so an unset date survives loading
// and applying unchanged.
void ShowDate(TOVLDateEdit* AnEdit, TDateTime AValue) {
  if (AValue == TDateTime())
    AnEdit->Clear();
  else
    AnEdit->SetDate(AValue.ToQDate());
}

}  // namespace

// Creates the controls first, then the rows, then the popups, and connects the handlers that
// refresh the identifier last. Those handlers read several controls at once, so all of them must
// exist before the first one can fire.
TOVLSecondEquipmentPanelEdValueForm::TOVLSecondEquipmentPanelEdValueForm(QWidget* AParent)
    : TOVLComplexEditValuesForm(u"Устройство VOR"_s, AParent) {
  setObjectName(u"TOVLSecondEquipmentPanelEdValueForm"_s);
  QFormLayout* fields = FieldsLayout();
  PutCaptionsAboveFields();
  edtCode = OVLNewLineEdit(this, u"edtCode"_s);
  pedPanelName = OVLNewPopupEdit(this, u"pedPanelName"_s);
  edtShortName = OVLNewLineEdit(this, u"edtShortName"_s);
  edtName = OVLNewLineEdit(this, u"edtName"_s);
  edtExecution = OVLNewLineEdit(this, u"edtExecution"_s);
  edtEnergyObject = OVLNewLineEdit(this, u"edtEnergyObject"_s);
  btnEnergyObject = new QToolButton(this);
  btnEnergyObject->setObjectName(u"btnEnergyObject"_s);
  btnEnergyObject->setText(u"..."_s);
  btnEnergyObject->setToolTip(u"Выбрать энергообъект"_s);
  dteStartDate = new TOVLDateEdit(this);
  dteStartDate->setObjectName(u"dteStartDate"_s);
  dteStopDate = new TOVLDateEdit(this);
  dteStopDate->setObjectName(u"dteStopDate"_s);
  cmbKit = new QComboBox(this);
  cmbKit->setObjectName(u"cmbKit"_s);
  // Filled before currentIndexChanged is connected below: adding the first entry to an empty combo
  // box selects it and emits that signal.
  cmbKit->addItems(KitValues());
  pedDispatchersManagement = OVLNewPopupEdit(this, u"pedDispatchersManagement"_s);
  pedTechnologyManagement = OVLNewPopupEdit(this, u"pedTechnologyManagement"_s);
  pedComplexes = OVLNewPopupEdit(this, u"pedComplexes"_s);
  pedTechnologicalAccounting = OVLNewPopupEdit(this, u"pedTechnologicalAccounting"_s);

  // The models start without a list; LoadControls gives them the form's working copies and
  // ClearControls takes them away again.
  FDispatchersAuthorityModel = new TOVLItemListModel({{u"Идентификатор"_s, ShortName}}, this);
  FTechnologicalAuthorityModel = new TOVLItemListModel({{u"Идентификатор"_s, ShortName}}, this);
  grdDispatchersAuthority = NewListGrid(u"grdDispatchersAuthority"_s, FDispatchersAuthorityModel);
  grdTechnologicalAuthority = NewListGrid(u"grdTechnologicalAuthority"_s, FTechnologicalAuthorityModel);
  QToolButton* addDispatcher =
      NewListButton(u"btnAddDispatchersAuthority"_s, u"Добавить организацию"_s, true);
  QToolButton* deleteDispatcher =
      NewListButton(u"btnDeleteDispatchersAuthority"_s, u"Удалить организацию"_s, false);
  QToolButton* addTechnological =
      NewListButton(u"btnAddTechnologicalAuthority"_s, u"Добавить организацию"_s, true);
  QToolButton* deleteTechnological =
      NewListButton(u"btnDeleteTechnologicalAuthority"_s, u"Удалить организацию"_s, false);
  connect(addDispatcher, &QToolButton::clicked, this, [this] { AddDispatchersAuthority(); });
  connect(deleteDispatcher, &QToolButton::clicked, this, [this] { DeleteDispatchersAuthority(); });
  connect(addTechnological, &QToolButton::clicked, this, [this] { AddTechnologicalAuthority(); });
  connect(deleteTechnological, &QToolButton::clicked, this, [this] { DeleteTechnologicalAuthority(); });
  connect(btnEnergyObject, &QToolButton::clicked, this, [this] { ChooseEnergyObject(); });

  // The edit and its button share one container because a form row takes a single field widget.
  auto* object = new QWidget(this);
  auto* objectRow = new QHBoxLayout(object);
  objectRow->setContentsMargins(0, 0, 0, 0);
  objectRow->addWidget(edtEnergyObject, 1);
  objectRow->addWidget(btnEnergyObject);
  frmIdlePeriods = new TframeIdlePeriods(this);
  frmIdlePeriods->setObjectName(u"frmIdlePeriods"_s);
  // The rows are checked against the dates as they are typed, not as stored.
  connect(dteStartDate, &TOVLDateEdit::DateChanged, this,
          [this] { frmIdlePeriods->SetEquipmentStartDate(StartDate()); });
  connect(dteStopDate, &TOVLDateEdit::DateChanged, this,
          [this] { frmIdlePeriods->SetEquipmentEndDate(StopDate()); });

  fields->addRow(u"Код"_s, edtCode);
  fields->addRow(u"Заводское наименование\nустройства VOR *"_s, pedPanelName);
  fields->addRow(u"Идентификатор *"_s, edtShortName);
  fields->addRow(u"Наименование"_s, edtName);
  fields->addRow(u"Вид исполнения"_s, edtExecution);
  fields->addRow(u"Энергообъект *"_s, object);
  fields->addRow(u"Дата начала\nэксплуатации"_s, dteStartDate);
  fields->addRow(u"Дата вывода\nиз эксплуатации"_s, dteStopDate);
  fields->addRow(u"Комплект"_s, cmbKit);
  fields->addRow(u"Диспетчерское\nуправление"_s, pedDispatchersManagement);
  fields->addRow(u"Технологическое\nуправление"_s, pedTechnologyManagement);
  fields->addRow(u"Комплексы VOR"_s, pedComplexes);
  fields->addRow(u"Тех. учет и анализ\nосуществляется:"_s, pedTechnologicalAccounting);
  fields->addRow(u"Диспетчерское\nведение"_s,
                 NewListBox(grdDispatchersAuthority, addDispatcher, deleteDispatcher));
  fields->addRow(u"Технологическое\nведение"_s,
                 NewListBox(grdTechnologicalAuthority, addTechnological, deleteTechnological));
  fields->addRow(frmIdlePeriods);

  FPanelNamePopup =
      AttachPopup(new TOVLPopupGrid(this, TOVLPanelNames::ClassInfo(), OVLIsRequirementFieldFilling, false,
                                    OVLSimpleComparison, false, false),
                  pedPanelName);
  FComplexesPopup = AttachPopup(
      new TOVLPopupCheckGrid(this, ClassifiersController()->Get<TOVLSecondEquipmentTypeClassifier>(),
                             OVLIsRequirementFieldFilling, false, OVLSimpleComparison),
      pedComplexes);
  // The filter limits the choice to dispatching organizations; the technology popup below uses the
  // managing ones. The two authority lists are filled with the same pair of filters.
  FDispatchersManagementPopup = AttachPopup(
      new TOVLPopupTreeList(
          this, TOVLOrganizations::ClassInfo(),
          [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsDispatchingOrganization(AnItem); }, true,
          OVLSimpleComparison),
      pedDispatchersManagement);
  FTechnologyManagementPopup =
      AttachPopup(new TOVLPopupTreeList(
                      this, TOVLOrganizations::ClassInfo(),
                      [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsManagingOrganization(AnItem); },
                      true, OVLSimpleComparison),
                  pedTechnologyManagement);
  FTechnologicalAccountingPopup =
      AttachPopup(new TOVLPopupGrid(this, TOVLTechnologicalAccountings::ClassInfo(),
                                    OVLIsRequirementFieldFilling, false, OVLSimpleComparison, false, false),
                  pedTechnologicalAccounting);

  // A new panel name affects two derived fields: the execution, which belongs to the panel name,
  // and the identifier, which contains its text.
  FPanelNamePopup->SetOnChange([this](TOVLPopup*) {
    RefreshExecution();
    RefreshIdentifier();
  });
  FComplexesPopup->SetOnChange([this](TOVLPopup*) { RefreshIdentifier(); });
  FTechnologicalAccountingPopup->SetOnChange([this](TOVLPopup*) { RefreshIdentifier(); });
  connect(edtName, &QLineEdit::textChanged, this, [this] { RefreshIdentifier(); });
  connect(cmbKit, &QComboBox::currentIndexChanged, this, [this] { RefreshIdentifier(); });
  KeepWidth();
  // Puts the form into its state without a device. It stands last because clearing and disabling
  // touch the controls, models and popups created above.
  UpdateControls(nullptr);
}

TOVLSecondEquipmentPanelEdValueForm::~TOVLSecondEquipmentPanelEdValueForm() = default;

// The first entry, "-", means no kit; the others follow in number order, so "3к" has index 3.
// KitText, LoadControls and ClearControls rely on "-" being at index 0.
const QStringList& TOVLSecondEquipmentPanelEdValueForm::KitValues() {
  static const QStringList values{u"-"_s,  u"1к"_s, u"2к"_s, u"3к"_s, u"4к"_s, u"5к"_s,
                                  u"6к"_s, u"7к"_s, u"8к"_s, u"9к"_s, u"10к"_s};
  return values;
}

QString TOVLSecondEquipmentPanelEdValueForm::DeriveIdentifier(const QString& AName, const QString& AKit,
                                                              const QString& APanelName) {
  // Each piece brings its own trailing blank, so an omitted one leaves no gap. Name "A", kit "2к"
  // and panel "B" give "A 2к (B)"; with kit "-" the result is "A (B)", and with an empty name "2к
  // (B)". The three texts go into a single arg call, which replaces the markers in one pass, so a
  // "%1" inside a name is not expanded again.
  return u"%1%2(%3)"_s.arg(TrimmedLeft(Piece(AName)), TrimmedLeft(Piece(AKit)), Piece(APanelName).trimmed());
}

QString TOVLSecondEquipmentPanelEdValueForm::KitText() const {
  // "-" at index 0 is stored as an empty string. An entry that LoadControls appended for a foreign
  // value has an index above 0 and is returned as it is.
  return cmbKit->currentIndex() > 0 ? cmbKit->currentText() : QString();
}

TDateTime TOVLSecondEquipmentPanelEdValueForm::StartDate() const { return DateOf(dteStartDate); }
TDateTime TOVLSecondEquipmentPanelEdValueForm::StopDate() const { return DateOf(dteStopDate); }

// Works from what the controls show, not from the device, so the identifier follows unsaved input.
// Without a selected device there is nothing to derive and the field is emptied.
void TOVLSecondEquipmentPanelEdValueForm::RefreshIdentifier() {
  if (!GetHasSelectedItem()) {
    edtShortName->clear();
    return;
  }
  edtShortName->setText(DeriveIdentifier(edtName->text(), cmbKit->currentText(), pedPanelName->Text()));
}

void TOVLSecondEquipmentPanelEdValueForm::RefreshExecution() {
  // Taken from the popup's selection, so the execution changes with the choice and does not wait
  // for OK.
  const auto* name = ObjectCast<TOVLPanelName>(FPanelNamePopup->GetSelectedItem());
  edtExecution->setText(name && name->GetExecution() ? name->GetExecution()->GetShortName() : QString());
}

// Resets both models whichever list changed, so the four add and delete actions can share it.
void TOVLSecondEquipmentPanelEdValueForm::ListsChanged() {
  FDispatchersAuthorityModel->Reset();
  FTechnologicalAuthorityModel->Reset();
}

// These are the frame's working copies, not the device's periods; the two are matched by ID when
// they are applied.
const QList<TOVLIdlePeriod*>& TOVLSecondEquipmentPanelEdValueForm::IdlePeriods() const {
  return frmIdlePeriods->GetIdlePeriods();
}

void TOVLSecondEquipmentPanelEdValueForm::LoadIdlePeriods() {
  // Null tells the frame that there is no device. The dates passed next come from the edits, so
  // callers must have set or cleared those before calling this.
  frmIdlePeriods->SetIdlePeriods(GetHasSelectedItem() ? &GetItem()->GetIdlePeriods() : nullptr);
  frmIdlePeriods->SetEquipmentStartDate(StartDate());
  frmIdlePeriods->SetEquipmentEndDate(StopDate());
}

TOVLIdlePeriod* TOVLSecondEquipmentPanelEdValueForm::AddIdlePeriod() {
  frmIdlePeriods->AddIdlePeriod();
  // Relies on the frame appending the new copy at the end of its list.
  return IdlePeriods().last();
}

void TOVLSecondEquipmentPanelEdValueForm::DeleteIdlePeriod(TOVLIdlePeriod* APeriod) {
  // A period that is not among the working copies is ignored. Otherwise its position in the list
  // is used as the grid row, because the frame deletes the current row and takes no argument.
  const auto row = IdlePeriods().indexOf(APeriod);
  if (row < 0) return;
  frmIdlePeriods->Grid()->setCurrentIndex(frmIdlePeriods->DataSource()->index(static_cast<int>(row), 0));
  frmIdlePeriods->DeleteIdlePeriod();
}

void TOVLSecondEquipmentPanelEdValueForm::LoadControls() {
  TOVLSecondEquipmentPanel* device = GetItem();
  // The blockers keep the name and kit edits from recomputing the identifier while half of the
  // controls still show the previous device. It is computed once at the end, when all are loaded.
  const QSignalBlocker name(edtName);
  const QSignalBlocker kit(cmbKit);
  edtCode->setText(device->GetCode());
  FPanelNamePopup->ResetControl();
  OVLLoadPopup(FPanelNamePopup, device->GetPanelName());
  edtName->setText(device->GetName());
  RefreshExecution();
  // The working choice of energy object; the device keeps its own until ApplyControls compares the
  // two.
  FEnergyObject = device->GetEnergyObject();
  edtEnergyObject->setText(OVLGetDisplayText(FEnergyObject));
  ShowDate(dteStartDate, device->GetStartDate());
  ShowDate(dteStopDate, device->GetStopDate());
  // A set of an older installation outside the list is offered as it is, so that OK keeps it.
  while (cmbKit->count() > KitValues().size()) cmbKit->removeItem(cmbKit->count() - 1);
  // Drops the entry appended for the previous device first, then looks the stored value up. An
  // empty value gives index 0 and "3к" index 3; "12к" is not found, is appended behind the eleven
  // fixed entries and selected at index 11.
  const QString stored = device->GetKitValue().trimmed();
  int kitIndex = stored.isEmpty() ? 0 : static_cast<int>(KitValues().indexOf(stored));
  if (kitIndex < 0) {
    cmbKit->addItem(stored);
    kitIndex = cmbKit->count() - 1;
  }
  cmbKit->setCurrentIndex(kitIndex);
  OVLLoadPopup(FDispatchersManagementPopup, device->GetDispatchersManagement());
  OVLLoadPopup(FTechnologyManagementPopup, device->GetTechnologyManagement());
  FComplexesPopup->UpdateControlNoChange();
  {
    // The change handler is taken off while the device's complexes are ticked and put back
    // afterwards, so loading does not count as a change by the user.
    const TOVLPopup::TChangeHandler handler = FComplexesPopup->OnChange();
    FComplexesPopup->SetOnChange({});
    TOVLSelectedItems complexes;
    for (TOVLSecondEquipmentType* complex : device->GetSecondEquipmentTypes()) complexes.AddItem(complex);
    if (auto* grid = qobject_cast<TOVLPopupCheckGrid*>(FComplexesPopup)) grid->SetSelectedItems(&complexes);
    FComplexesPopup->SetOnChange(handler);
  }
  // Copies, so adding and deleting rows in the grids does not reach the device before OK.
  OVLCopyEntries(device->GetDispatchersAuthority(), FDispatchersAuthorities);
  OVLCopyEntries(device->GetTechnologicalAuthority(), FTechnologicalAuthorities);
  FDispatchersAuthorityModel->SetList(&FDispatchersAuthorities);
  FTechnologicalAuthorityModel->SetList(&FTechnologicalAuthorities);
  // Must follow the two date edits above, since it passes their values to the frame.
  LoadIdlePeriods();
  FTechnologicalAccountingPopup->ResetControl();
  OVLLoadPopup(FTechnologicalAccountingPopup, device->GetTechnologicalAccounting());
  RefreshIdentifier();
}

// Leaves no reference to the former device in the form: the working lists are emptied and the
// models detached from them.
void TOVLSecondEquipmentPanelEdValueForm::ClearControls() {
  TComplexEditValuesFormBase::ClearControls();
  FEnergyObject = nullptr;
  dteStartDate->Clear();
  dteStopDate->Clear();
  cmbKit->setCurrentIndex(0);
  FDispatchersAuthorities.Clear();
  FTechnologicalAuthorities.Clear();
  FDispatchersAuthorityModel->SetList(nullptr);
  FTechnologicalAuthorityModel->SetList(nullptr);
  // Called after the dates are cleared, so the frame gets unset limits along with its list.
  LoadIdlePeriods();
  edtShortName->clear();
}

void TOVLSecondEquipmentPanelEdValueForm::EnableControls(bool AnEnabled) {
  // The base runs first because the lines below override it: the derived fields must stay
  // read-only even when the form is enabled.
  TComplexEditValuesFormBase::EnableControls(AnEnabled);
  // Derived or shown, never typed.
  edtShortName->setReadOnly(true);
  edtEnergyObject->setReadOnly(true);
  edtCode->setReadOnly(true);
  edtCode->setEnabled(false);
  edtExecution->setReadOnly(true);
  edtExecution->setEnabled(false);
  btnEnergyObject->setEnabled(AnEnabled);
  dteStartDate->setEnabled(AnEnabled);
  dteStopDate->setEnabled(AnEnabled);
  cmbKit->setEnabled(AnEnabled);
  frmIdlePeriods->UpdateEnabledState(AnEnabled);
}

void TOVLSecondEquipmentPanelEdValueForm::ChooseEnergyObject() {
  TOVLEnergyObject* object = nullptr;
  // The checks run from left to right, so the selection dialog does not open without a device. A
  // refused dialog or the same object leaves everything as it is.
  if (!GetHasSelectedItem() || !SelectEnergyObject(object) || object == FEnergyObject) return;
  // Held in the form; ApplyControls passes it to the device.
  FEnergyObject = object;
  edtEnergyObject->setText(OVLGetDisplayText(object));
}

void TOVLSecondEquipmentPanelEdValueForm::AddDispatchersAuthority() {
  // Works on the form's copy of the list; the callback lets the grids show the added rows.
  AddAuthorities(FDispatchersAuthorities, OVLIsDispatchingOrganization, [this] { ListsChanged(); });
}

void TOVLSecondEquipmentPanelEdValueForm::DeleteDispatchersAuthority() {
  // The grids are refreshed if a focused row was really removed from the working copy.
  if (GetHasSelectedItem() && OVLDeleteFocusedEntry(grdDispatchersAuthority, FDispatchersAuthorities))
    ListsChanged();
}

void TOVLSecondEquipmentPanelEdValueForm::AddTechnologicalAuthority() {
  AddAuthorities(FTechnologicalAuthorities, OVLIsManagingOrganization, [this] { ListsChanged(); });
}

void TOVLSecondEquipmentPanelEdValueForm::DeleteTechnologicalAuthority() {
  if (GetHasSelectedItem() && OVLDeleteFocusedEntry(grdTechnologicalAuthority, FTechnologicalAuthorities))
    ListsChanged();
}

// The lists as the device holds them before OK.
std::unique_ptr<TComplexUndoItem> TOVLSecondEquipmentPanelEdValueForm::CreateUndoItem() {
  TOVLSecondEquipmentPanel* device = GetItem();
  // Has to run before ApplyControls overwrites the device. The lists are saved explicitly beside
  // the item; changes to single idle periods are recorded separately in FUndo by ApplyIdlePeriods.
  auto undoItem = std::make_unique<TComplexUndoItem>(device);
  undoItem->SaveAuthorityList(cltSecondDispatchersAuthority, device->GetDispatchersAuthority());
  undoItem->SaveAuthorityList(cltSecondTechnologicalAuthority, device->GetTechnologicalAuthority());
  undoItem->SavePanelSecondEquipmentTypes(device->GetSecondEquipmentTypes());
  undoItem->SavePanelIdlePeriods(device->GetIdlePeriods());
  return undoItem;
}

QStringList TOVLSecondEquipmentPanelEdValueForm::IdlePeriodErrors() const {
  const QList<TOVLIdlePeriod*>& periods = IdlePeriods();
  // Checks the working copies against the typed dates, so a period that no longer fits a changed
  // start or stop date is found before anything is stored.
  return TOVLIdlePeriodsCheck(periods, StartDate(), StopDate()).GetValidationErrors();
}

// Every message at once; nothing has been changed when it refuses.
bool TOVLSecondEquipmentPanelEdValueForm::CheckControls() {
  QString text;
  if (!FPanelNamePopup->GetSelectedItem())
    text += u"Не заполнены обязательные поля: \n  Заводское наименование устройства VOR\n\n"_s;
  QStringList inputErrors;
  // The order is checked when both dates are set; equal dates pass. With the start on the 10th, a
  // stop on the 9th is refused and one on the 10th is accepted.
  if (StartDate() != TDateTime() && StopDate() != TDateTime() && StopDate().Value() < StartDate().Value())
    inputErrors << u"Дата вывода из эксплуатации не может быть раньше даты начала эксплуатации"_s;
  inputErrors << IdlePeriodErrors();
  if (!inputErrors.isEmpty()) text += u"Ошибки ввода:\n"_s + inputErrors.join(u'\n') + u'\n';
  while (text.startsWith(u'\n') || text.startsWith(u'\r')) text.remove(0, 1);
  while (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
  // The line breaks left at the ends were cut off just above. If only the panel name is missing,
  // its text ends in two breaks and both go, so the message closes with its last word.
  if (text.isEmpty()) return true;
  OVLShowErrorMessage(text);
  return false;
}

// Writes the changed fields into the device and returns whether anything differs, idle periods
// included. The periods themselves are compared here but not written: that is left to SaveItem.
bool TOVLSecondEquipmentPanelEdValueForm::ApplyControls() {
  TOVLSecondEquipmentPanel* device = GetItem();
  // Starts a fresh record for this OK. Entries left from an earlier attempt would otherwise be
  // saved, undone or rolled back together with the new ones.
  FUndo = std::make_unique<TAggregateUndoItem>();
  FDroppedPeriods.clear();
  FAddedPeriods.clear();
  FChangedPeriods.clear();
  FChangedFunctions.clear();
  FComplexesBefore.clear();
  FTreeChanged = false;
  FDatesChanged = false;
  // Evaluated before the dates are set below, while IsMounted still answers for the device as it
  // was. A mounted device given yesterday as its stop date sets the flag, one given tomorrow does
  // not. AfterSave turns it into FDismounting, so a failed save reports no dismounting.
  FWillDismount = device->IsMounted() && StopDate() != TDateTime() && StopDate() < TDateTime::Now();
  bool changed = false;
  if (edtName->text() != device->GetName()) {
    device->SetName(edtName->text());
    changed = true;
  }
  if (StartDate() != device->GetStartDate()) {
    device->SetStartDate(StartDate());
    FDatesChanged = true;
  }
  if (StopDate() != device->GetStopDate()) {
    device->SetStopDate(StopDate());
    FDatesChanged = true;
  }
  // FDatesChanged is also kept on its own because FillFunctionDates has nothing to do when the
  // dates stayed the same.
  changed |= FDatesChanged;
  changed |= OVLApplyPopup<TOVLPanelName>(FPanelNamePopup, device->GetPanelName(),
                                          [device](auto* AValue) { device->SetPanelName(AValue); });
  // Only the device's side here: the complexes follow once the save held.
  TOVLSecondEquipmentPanel::TSecondEquipmentTypeList chosen;
  // No selection object at all counts as no complexes, the same as an empty one.
  if (const TOVLSelectedItems* items = FComplexesPopup->GetSelectedItems())
    for (TBaseClassifierItem* item : *items)
      if (auto* complex = ObjectCast<TOVLSecondEquipmentType>(item)) chosen.AddItem(complex);
  if (!OVLSameEntries(chosen, device->GetSecondEquipmentTypes())) {
    // The old complexes must be noted before the next line overwrites the device's list; AfterSave
    // needs them to find those that lost the device.
    for (TOVLSecondEquipmentType* complex : device->GetSecondEquipmentTypes()) FComplexesBefore << complex;
    OVLCopyEntries(chosen, device->GetSecondEquipmentTypes());
    changed = true;
  }
  if (KitText() != device->GetKitValue()) {
    device->SetKitValue(KitText());
    changed = true;
  }
  // Energy object, managements and authorities are tracked apart from the other fields, since the
  // page's trees group devices by such links. The result goes both to FTreeChanged and to the
  // general flag.
  bool tree = false;
  if (FEnergyObject != device->GetEnergyObject()) {
    device->SetEnergyObject(FEnergyObject);
    tree = true;
  }
  tree |=
      OVLApplyPopup<TOVLOrganization>(FDispatchersManagementPopup, device->GetDispatchersManagement(),
                                      [device](auto* AValue) { device->SetDispatchersManagement(AValue); });
  tree |=
      OVLApplyPopup<TOVLOrganization>(FTechnologyManagementPopup, device->GetTechnologyManagement(),
                                      [device](auto* AValue) { device->SetTechnologyManagement(AValue); });
  // Compares the working copy with the device's list, writes it over if they differ and reports
  // that.
  tree |= OVLApplyEntries(FDispatchersAuthorities, device->GetDispatchersAuthority());
  tree |= OVLApplyEntries(FTechnologicalAuthorities, device->GetTechnologicalAuthority());
  FTreeChanged = tree;
  changed |= tree;
  // The periods differ when a row went, came or has other dates.
  {
    // Working copies by ID. A copy without a positive ID is a new row and is a difference by
    // itself.
    QHash<int, const TOVLIdlePeriod*> working;
    bool periods = false;
    for (const TOVLIdlePeriod* copy : IdlePeriods()) {
      if (copy->GetID() > 0)
        working.insert(copy->GetID(), copy);
      else
        periods = true;
    }
    for (const TOVLIdlePeriod* period : device->GetIdlePeriods()) {
      // With stored periods 5 and 7 and copies 5 and 7, only the dates decide. If 7 was deleted in
      // the grid, the lookup gives null and that alone marks a change.
      const TOVLIdlePeriod* copy = working.value(period->GetID());
      periods |= !copy || !copy->IsEqualByDates(period);
    }
    // Catches the opposite case: a copy with an ID that the device's list does not contain.
    periods |= working.size() != device->GetIdlePeriods().GetCount();
    changed |= periods;
  }
  changed |= OVLApplyPopup<TOVLTechnologicalAccounting>(
      FTechnologicalAccountingPopup, device->GetTechnologicalAccounting(),
      [device](auto* AValue) { device->SetTechnologicalAccounting(AValue); });
  return changed;
}

// Merges the working copies into the real period objects by ID and sorts them into changed, added
// and dropped. With stored periods 5 and 7 and copies 5, with new dates, and an unsaved one,
// period 5 is changed, one is added and 7 is dropped. Existing objects are reused, not replaced,
// so other references to them stay valid.
bool TOVLSecondEquipmentPanelEdValueForm::ApplyIdlePeriods() {
  TOVLSecondEquipmentPanel* device = GetItem();
  auto* book = ClassifiersController()->Get<TOVLIdlePeriods>();
  QHash<int, TOVLIdlePeriod*> current;
  for (TOVLIdlePeriod* period : device->GetIdlePeriods()) current.insert(period->GetID(), period);
  QSet<int> kept;
  TOVLSecondEquipmentPanel::TIdlePeriodList result;
  for (const TOVLIdlePeriod* copy : IdlePeriods()) {
    // A copy whose ID is not among the device's periods gives null as well and is treated like a
    // new row.
    TOVLIdlePeriod* period = copy->GetID() > 0 ? current.value(copy->GetID()) : nullptr;
    if (period) {
      kept.insert(period->GetID());
      if (!period->IsEqualByDates(copy)) {
        // The undo item and the old dates must be taken before the setters run. The first serves a
        // later undo by the user, the second the rollback if the save fails.
        FUndo->Add(std::make_unique<TComplexUndoItem>(period));
        FChangedPeriods.append({period, period->GetStartDate(), period->GetStopDate()});
        period->SetStartDate(copy->GetStartDate());
        period->SetStopDate(copy->GetStopDate());
      }
    } else {
      // New periods enter the book before the save; FAddedPeriods remembers them so that a failure
      // can take them out again.
      period = static_cast<TOVLIdlePeriod*>(book->Add());
      period->SetID(0);
      period->SetStartDate(copy->GetStartDate());
      period->SetStopDate(copy->GetStopDate());
      // Ties the new period to this device by ID.
      period->SetSecondEquipmentPanelID(device->GetID());
      FAddedPeriods.append(period);
    }
    result.AddItem(period);
  }
  for (TOVLIdlePeriod* period : device->GetIdlePeriods())
    if (!kept.contains(period->GetID())) {
      // The dropped period is noted while it still exists. It stays in the book for now: its row
      // goes inside the transaction, and AfterSave removes the object.
      FUndo->Add(std::make_unique<TDeleteUndoItem>(period, true));
      FDroppedPeriods.append(period);
    }
  // Refilled in the order of the working copies, so the device's list matches what the grid
  // showed.
  device->GetIdlePeriods().Clear();
  device->GetIdlePeriods().AddRange(result.GetEnumerable());
  return !FAddedPeriods.isEmpty() || !FDroppedPeriods.isEmpty() || !FChangedPeriods.isEmpty();
}

// Rolls back what the two preparing steps noted: periods and functions get their former dates, and
// the added periods leave the book. It then empties the records so that nothing later acts on
// them.
void TOVLSecondEquipmentPanelEdValueForm::UndoIdlePeriods() {
  for (const TPeriodChange& change : FChangedPeriods) {
    change.Period->SetStartDate(change.Start);
    change.Period->SetStopDate(change.Stop);
  }
  for (const TFunctionChange& change : FChangedFunctions) {
    change.Function->SetStartDate(change.Start);
    change.Function->SetStopDate(change.Stop);
  }
  if (auto* book = ClassifiersController()->Get<TOVLIdlePeriods>())
    for (TOVLIdlePeriod* period : FAddedPeriods) book->DeleteItem(period);
  FAddedPeriods.clear();
  FChangedPeriods.clear();
  FChangedFunctions.clear();
  FDroppedPeriods.clear();
}

// The device's functions take its new dates where theirs lie outside them.
void TOVLSecondEquipmentPanelEdValueForm::FillFunctionDates() {
  TOVLSecondEquipmentPanel* device = GetItem();
  // Two conditions: a date really changed in this OK, and the user has switched the auto-fill on.
  if (!FDatesChanged || !OVLUserSettings()->AutoFillSecondEquipmentDates()) return;
  auto* functions = ClassifiersController()->Get<TOVLSecondEquipments>();
  if (!functions) return;
  for (int i = 0; i < functions->GetCount(); ++i) {
    TOVLSecondEquipment* function = functions->GetItem(i);
    // Functions are matched by the GUID of their device, not by pointer; those without a device
    // are passed over first.
    if (!function->GetSecondEquipmentPanel() ||
        function->GetSecondEquipmentPanel()->GetGUID() != device->GetGUID())
      continue;
    TDateTime start = function->GetStartDate();
    TDateTime stop = function->GetStopDate();
    // The function's dates are copied into locals, which the service adjusts in place. The
    // function itself stays untouched until the result is known to differ.
    TSecondEquipmentDateAutoFillService::FillDates(device->GetStartDate(), device->GetStopDate(), start,
                                                   stop);
    if (start == function->GetStartDate() && stop == function->GetStopDate()) continue;
    // Taken before the setters, for the same reason as with the periods: both records must hold
    // the former dates.
    FUndo->Add(std::make_unique<TComplexUndoItem>(function));
    FChangedFunctions.append({function, function->GetStartDate(), function->GetStopDate()});
    function->SetStartDate(start);
    function->SetStopDate(stop);
  }
}

// One transaction: the dropped periods' rows, the device with its link rows and periods, the functions
// whose dates followed the device's.
void TOVLSecondEquipmentPanelEdValueForm::SaveItem(TBaseClassifierItem* AnItem) {
  try {
    // Both steps must come before the list of items is built, because they fill FAddedPeriods,
    // FDroppedPeriods and FChangedFunctions.
    ApplyIdlePeriods();
    FillFunctionDates();
    // The device comes first and the new periods follow it.
    std::vector<TBaseClassifierItem*> items{AnItem};
    for (TOVLIdlePeriod* period : FAddedPeriods) items.push_back(period);
    // The callback deletes the dropped rows when there is a connection; the modified marks are set
    // in either case.
    OVLSaveInTransaction(items, [this, AnItem](TDbConnection* AConnection) {
      if (AConnection)
        for (TOVLIdlePeriod* period : FDroppedPeriods) OVLDALService()->DeleteObject(period);
      AnItem->SetModified(true);
      for (const TFunctionChange& change : FChangedFunctions) change.Function->SetModified(true);
    });
  } catch (...) {
    // The transaction covers the database, not the objects in memory, so the noted changes are
    // reverted by hand. FUndo is dropped because a failed save must leave no undo step, and the
    // error goes on to the caller.
    UndoIdlePeriods();
    FUndo.reset();
    throw;
  }
}

void TOVLSecondEquipmentPanelEdValueForm::PushUndo(std::unique_ptr<TComplexUndoItem> AnUndoItem) {
  // Moving FUndo out leaves the member empty. If there is none, an empty aggregate is used, so the
  // device's own item is always recorded.
  auto aggregate = std::move(FUndo);
  if (!aggregate) aggregate = std::make_unique<TAggregateUndoItem>();
  // Periods, function dates and the device go into one aggregate, so the user takes the whole OK
  // back in a single step.
  for (TOVLIdlePeriod* period : FAddedPeriods) aggregate->Add(std::make_unique<TAddUndoItem>(period, true));
  aggregate->Add(std::move(AnUndoItem));
  OVLUndoController()->AddAggregateUndoItem(std::move(aggregate));
}

// Completes in memory what had to wait for a successful save: the complexes' side of the link, the
// removal of dropped periods and the dismounting flag.
void TOVLSecondEquipmentPanelEdValueForm::AfterSave() {
  TOVLSecondEquipmentPanel* device = GetItem();
  // With complexes A and B before and B and C now, A loses the device here, while the loop below
  // skips B, which already holds it, and adds it to C. If the choice did not change,
  // FComplexesBefore is empty and nothing is removed.
  for (TOVLSecondEquipmentType* complex : FComplexesBefore)
    if (!device->GetSecondEquipmentTypes().ContainsItem(complex))
      complex->GetSecondEquipments().RemoveItem(device);
  if (!FComplexesBefore.isEmpty() || device->GetSecondEquipmentTypes().GetCount() > 0)
    for (TOVLSecondEquipmentType* complex : device->GetSecondEquipmentTypes())
      if (!complex->GetSecondEquipments().ContainsItem(device))
        complex->GetSecondEquipments().AddItem(device);
  // Waits until now because a failed save would still need these objects.
  if (auto* book = ClassifiersController()->Get<TOVLIdlePeriods>())
    for (TOVLIdlePeriod* period : FDroppedPeriods) book->DeleteItem(period);
  // The records are emptied so that the form keeps no pointers to periods that have just left the
  // book.
  FDroppedPeriods.clear();
  FAddedPeriods.clear();
  FChangedPeriods.clear();
  FChangedFunctions.clear();
  FComplexesBefore.clear();
  // Once set, the flag survives further saves in this form, even of other devices, until the
  // devices page clears it on closing.
  FDismounting = FDismounting || FWillDismount;
}

// The working copies are reloaded from the device by the controls' reload.
void TOVLSecondEquipmentPanelEdValueForm::DiscardChanges() {}
