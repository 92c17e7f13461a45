/*
 * Runs the dialog that edits one event card and stores it together with its function, device and
 * complex cards, short circuits and attachments. Function cards and short circuits are edited as
 * working copies carrying a pending operation, and the original objects follow at the save.
 * "Применить" and OK take the same steps: write back the selected function card, validate, check
 * the edit lock, then save inside a scope that can roll back. Complex cards are derived from
 * function and device cards, so these are rebuilt first. A renewer holds the lock of a stored card
 * while the dialog is open; losing it disables saving.
 */
#include "EventScreens/OVLEventCardEdValueFormU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Common/DateUtilsU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLFormatU.h"
#include "Common/OVLMessagesU.h"
#include "DAL/OVLDALU.h"
#include "DataSources/OVLAttachmentsDataSourceU.h"
#include "EventCards/EventCardValidatorU.h"
#include "EventCards/OVLCardSaveScopeU.h"
#include "EventCards/OVLEventCardLocksManagerU.h"
#include "EventCards/OVLFuncCardRulesU.h"
#include "EventScreens/OVLEquipmentCardFramesU.h"
#include "EventScreens/OVLFunctionCardListFrameU.h"
#include "EventScreens/OVLFunctionCardsFrameU.h"
#include "EventScreens/OVLSEPopupTreeListU.h"
#include "EventScreens/OVLSelectShortCircuitDialogU.h"
#include "Shell/OVLPopupFormControllerU.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/widgets/OVLGridView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QString KDateFormat = QStringLiteral("dd.MM.yyyy");
const QString KEmptyAttachmentsText =
    QStringLiteral("Для того, чтобы добавить файл к событию нажмите на скрепку ...");

// One selector for all dialogs, created on first use. While it is empty, SelectPrimaryEquipment
// opens the shell's own dialog.
TOVLEventCardEdValueForm::TPrimaryEquipmentSelector& PrimaryEquipmentSelector() {
  static TOVLEventCardEdValueForm::TPrimaryEquipmentSelector selector;
  return selector;
}

// Display-only edits keep their text selectable, on a grey background with grey text.
void MakeReadOnly(QLineEdit* AnEdit) {
  AnEdit->setReadOnly(true);
  QPalette palette = AnEdit->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  palette.setColor(QPalette::Text, QColor(0x50, 0x50, 0x50));
  AnEdit->setPalette(palette);
}

// The attachment grid says how to add a file while it is empty.
class TAttachmentsGrid final : public TOVLGridView {
 public:
  using TOVLGridView::TOVLGridView;

 protected:
  void paintEvent(QPaintEvent* AnEvent) override {
    // Its own text instead of the grid's "no data".
    QTableView::paintEvent(AnEvent);  // NOLINT(bugprone-parent-virtual-call)
    if (RecordCount() > 0) return;
    // In a scroll area the painting has to go to the viewport, not to the widget itself.
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // The text keeps 4 pixels from the left and right edges and 12 from the top: a viewport of 200
    // by 100 leaves it 192 by 88 to wrap in.
    painter.drawText(viewport()->rect().adjusted(4, 12, -4, 0),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, KEmptyAttachmentsText);
  }
};

}  // namespace

void TOVLEventCardEdValueForm::SetPrimaryEquipmentSelector(TPrimaryEquipmentSelector ASelector) {
  PrimaryEquipmentSelector() = std::move(ASelector);
}

TOVLEventCardEdValueForm::TOVLEventCardEdValueForm(QWidget* AnOwner, TOVLEventCard* AnEventCard,
                                                   bool ACopyAttachmentsMode, bool AForCreateNew)
    : QDialog(AnOwner), FOriginalItem(AnEventCard), FForCreateNew(AForCreateNew) {
  // Checked before anything reads the card, since the code below dereferences it freely.
  if (!AnEventCard) throw std::logic_error("TOVLEventCardEdValueForm: no event card");
  setObjectName(QStringLiteral("OVLEventCardEdValueForm"));
  BuildControls();

  // The device cards drive the complex cards' estimations.
  FFrameSECards->OnCardChanged = [this] {
    // Passes the current device cards on, because an estimation edited there changes what the
    // complex cards derive.
    FFrameSETypeCards->UpdateSecondEquipmenTypeCardEstimation(FFrameSECards->GetCardList());
  };
  FFrameFunctionCards->OnUpdateCards = [this](bool AnUpdate) {
    RebuildEquipmentCards(AnUpdate);
    UpdateControlsState();
  };
  FFrameFunctionCards->OnEditShortCircuit = [this](TFuncCardMod* ACard) { return EditShortCircuit(ACard); };
  for (TfrmFunctionCardListViewFrame* frame :
       {FFrameFunctionCards->FirstFrame(), FFrameFunctionCards->SecondFrame()}) {
    // The handler already set on the frame is kept and called first; plain assignment would cut it
    // off.
    auto previous = frame->OnUpdateExternalControlState;
    frame->OnUpdateExternalControlState = [this, previous](TOVLExternalControlAction AnAction) {
      if (previous) previous(AnAction);
      UpdateControlsState();
    };
  }

  // Editing is allowed at first. A caller that could not get the lock calls SetCanEditCard(false)
  // before showing the dialog.
  SetCanEditCard(true);
  FCopyAttachmentsMode = ACopyAttachmentsMode;
  FSelectedPrimaryEquipment = AnEventCard->GetPrimaryEquipment();

  FAttachmentsDataSource = std::make_unique<TOVLAttachmentsDataSource>(AnEventCard);
  FAttachmentsGrid->SetDataSource(FAttachmentsDataSource.get());
  connect(FAttachmentsGrid, &TOVLGridView::FocusedRecordChanged, this, [this] { UpdateAttachmentButtons(); });
  // Leaving the grid for anything but its commands drops the selection.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AnOld, QWidget* ANow) {
    // A null ANow means that the focus left the application, and then the focused row stays. It
    // also stays when focus moves to a button of the attachment tool bar, because those actions
    // work on that row. pgeEvent is null while the destructor deletes the tabs, and the grid must
    // not be touched then.
    if (!pgeEvent || AnOld != FAttachmentsGrid || !ANow || ANow == FAttachmentsGrid) return;
    if (ANow->parentWidget() && ANow->parentWidget()->objectName() == QStringLiteral("tbAttachments")) return;
    FAttachmentsGrid->SetFocusedRecordIndex(-1);
    UpdateAttachmentButtons();
  });

  try {
    InitializeSecondEquipmentTab();
  } catch (...) {
    // The grid must not outlive its data source while the dialog is torn down.
    FAttachmentsGrid->SetDataSource(nullptr);
    throw;
  }
  // Comes after the function cards frame received the card, because filling the controls rebuilds
  // the device and complex cards from that frame's cards.
  UpdateControls();
  FFrameFunctionCards->ActuationCountEdit()->installEventFilter(this);
  pgeEvent->setCurrentIndex(tabMain);
}

bool TOVLEventCardEdValueForm::eventFilter(QObject* AWatched, QEvent* AnEvent) {
  // Events of a tab being torn down pass untouched (the tab is gone once pgeEvent is cleared).
  if (AnEvent->type() != QEvent::ToolTip || !pgeEvent) return QDialog::eventFilter(AWatched, AnEvent);
  QLineEdit* edit = FFrameFunctionCards->ActuationCountEdit();
  if (AWatched != edit) return QDialog::eventFilter(AWatched, AnEvent);
  const auto* help = static_cast<QHelpEvent*>(AnEvent);
  // The tip is moved right by a fifth of the edit's width, 20 pixels for an edit of 100, and stays
  // for 5000 ms. Its text is escaped because it is put inside HTML markup; returning true keeps
  // the standard tip from appearing as well.
  const QPoint at = help->globalPos() + QPoint(edit->width() / 5, 0);
  QToolTip::showText(at,
                     QStringLiteral("<div style=\"width: 200px\">") + edit->toolTip().toHtmlEscaped() +
                         QStringLiteral("</div>"),
                     edit, {}, 5000);
  return true;
}

TOVLEventCardEdValueForm::~TOVLEventCardEdValueForm() {
  // The grid lets go of its data source before the members are destroyed, and the lock is released
  // while the renewer still exists.
  FAttachmentsGrid->SetDataSource(nullptr);
  ReleaseLock();
  FFrameFunctionCards->ActuationCountEdit()->removeEventFilter(this);
  // The frames show the working copies: they go first.
  QTabWidget* pages = pgeEvent;
  // Cleared before the delete: removing the tabs can still raise focus changes and events, and
  // both handlers take a null pgeEvent as the sign to stay out. The tabs are deleted here and not
  // by the base class, which would come after the working copies in the members are gone.
  pgeEvent = nullptr;
  delete pages;
}

void TOVLEventCardEdValueForm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  pgeEvent = new QTabWidget(this);
  pgeEvent->setObjectName(QStringLiteral("pgeEvent"));
  layout->addWidget(pgeEvent, 1);

  // ---- "Основное" ----
  auto* main = new QWidget(pgeEvent);
  main->setObjectName(QStringLiteral("tsMain"));
  auto* mainLayout = new QVBoxLayout(main);
  auto* header = new QFormLayout();
  mainLayout->addLayout(header);
  edInternalNumber = new QLineEdit(main);
  edInternalNumber->setObjectName(QStringLiteral("edInternalNumber"));
  MakeReadOnly(edInternalNumber);
  auto* timestamp = new QWidget(main);
  auto* timestampLayout = new QHBoxLayout(timestamp);
  timestampLayout->setContentsMargins(0, 0, 0, 0);
  dtTimestampDate = new QLineEdit(timestamp);
  dtTimestampDate->setObjectName(QStringLiteral("dtTimestampDate"));
  // With this mask the edit's text keeps its dots even when no digit was typed, so an empty date
  // reads as ".." and does not parse. EnteredTimestamp then counts the day as 0.
  dtTimestampDate->setInputMask(QStringLiteral("99.99.9999;_"));
  dtTimestampDate->setMaximumWidth(110);
  tmTimestampTime = new QTimeEdit(timestamp);
  tmTimestampTime->setObjectName(QStringLiteral("tmTimestampTime"));
  tmTimestampTime->setDisplayFormat(QStringLiteral("HH:mm"));
  timestampLayout->addWidget(dtTimestampDate);
  timestampLayout->addWidget(tmTimestampTime);
  timestampLayout->addStretch(1);
  edExternalNumber = new QLineEdit(main);
  edExternalNumber->setObjectName(QStringLiteral("edExternalNumber"));
  MakeReadOnly(edExternalNumber);
  header->addRow(QStringLiteral("Внутренний номер"), edInternalNumber);
  header->addRow(QStringLiteral("Дата и время события *"), timestamp);
  header->addRow(QStringLiteral("Внешний номер"), edExternalNumber);

  auto* equipment = new QWidget(main);
  auto* equipmentLayout = new QHBoxLayout(equipment);
  equipmentLayout->setContentsMargins(0, 0, 0, 0);
  edPrimaryEquipment = new QLineEdit(equipment);
  edPrimaryEquipment->setObjectName(QStringLiteral("edPrimaryEquipment"));
  MakeReadOnly(edPrimaryEquipment);
  btnSelectPrimaryEquipment = new QPushButton(QStringLiteral("Выбрать"), equipment);
  btnSelectPrimaryEquipment->setObjectName(QStringLiteral("btnSelectPrimaryEquipment"));
  // Without this a push button in a dialog can become the default one when focused, and Enter
  // would press it instead of OK.
  btnSelectPrimaryEquipment->setAutoDefault(false);
  equipmentLayout->addWidget(edPrimaryEquipment, 1);
  equipmentLayout->addWidget(btnSelectPrimaryEquipment);
  edEnergyObject = new QLineEdit(main);
  edEnergyObject->setObjectName(QStringLiteral("edEnergyObject"));
  MakeReadOnly(edEnergyObject);
  edVoltage = new QLineEdit(main);
  edVoltage->setObjectName(QStringLiteral("edVoltage"));
  MakeReadOnly(edVoltage);
  header->addRow(QStringLiteral("Первичное оборудование"), equipment);
  header->addRow(QStringLiteral("Энергообъект"), edEnergyObject);
  header->addRow(QStringLiteral("Напряжение"), edVoltage);
  connect(btnSelectPrimaryEquipment, &QPushButton::clicked, this, [this] { SelectPrimaryEquipment(); });

  auto* description = new QGroupBox(QStringLiteral("Описание события"), main);
  auto* descriptionLayout = new QVBoxLayout(description);
  memDescription = new QPlainTextEdit(description);
  memDescription->setObjectName(QStringLiteral("memDescription"));
  memDescription->setTabChangesFocus(true);
  descriptionLayout->addWidget(memDescription);
  mainLayout->addWidget(description, 2);

  auto* lower = new QHBoxLayout();
  mainLayout->addLayout(lower, 2);
  auto* letter = new QGroupBox(QStringLiteral("Информационное письмо"), main);
  auto* letterLayout = new QFormLayout(letter);
  edLetterTitle = new QLineEdit(letter);
  edLetterTitle->setObjectName(QStringLiteral("edLetterTitle"));
  memLetterAbstract = new QPlainTextEdit(letter);
  memLetterAbstract->setObjectName(QStringLiteral("memLetterAbstract"));
  memLetterAbstract->setTabChangesFocus(true);
  letterLayout->addRow(QStringLiteral("Название письма"), edLetterTitle);
  letterLayout->addRow(memLetterAbstract);
  lower->addWidget(letter, 3);

  auto* attachments = new QGroupBox(QStringLiteral("Вложения"), main);
  auto* attachmentsLayout = new QVBoxLayout(attachments);
  auto* toolBar = new QToolBar(attachments);
  // The focus handler in the constructor looks for this object name; renaming the tool bar would
  // make a click on its buttons drop the focused attachment first.
  toolBar->setObjectName(QStringLiteral("tbAttachments"));
  toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  actAddAttachment =
      toolBar->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Добавить"));
  actAddAttachment->setObjectName(QStringLiteral("actAddAttachment"));
  actAddAttachment->setToolTip(QStringLiteral("Добавить файл к событию"));
  actDownloadAttachment =
      toolBar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Загрузить"));
  actDownloadAttachment->setObjectName(QStringLiteral("actDownloadAttachment"));
  actDownloadAttachment->setToolTip(QStringLiteral("Загрузить выбраный файл"));
  actDeleteAttachment =
      toolBar->addAction(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Удалить"));
  actDeleteAttachment->setObjectName(QStringLiteral("actDeleteAttachment"));
  actDeleteAttachment->setToolTip(QStringLiteral("Удалить выбранный файл из карты события"));
  connect(actAddAttachment, &QAction::triggered, this, [this] { AddAttachment(); });
  connect(actDownloadAttachment, &QAction::triggered, this, [this] { DownloadAttachment(); });
  connect(actDeleteAttachment, &QAction::triggered, this, [this] { DeleteAttachment(); });
  FAttachmentsGrid = new TAttachmentsGrid(attachments);
  FAttachmentsGrid->setObjectName(QStringLiteral("gvAttachments"));
  FAttachmentsGrid->horizontalHeader()->setStretchLastSection(true);
  attachmentsLayout->addWidget(toolBar);
  attachmentsLayout->addWidget(FAttachmentsGrid, 1);
  lower->addWidget(attachments, 2);
  // The order in which the tabs are added has to agree with the tab constants used by CanChangeTab
  // and UpdateControlsState.
  pgeEvent->addTab(main, QStringLiteral("Основное"));

  // ---- the card tabs ----
  FFrameFunctionCards = new TframeFunctionCards(pgeEvent);
  pgeEvent->addTab(FFrameFunctionCards, QStringLiteral("Карточки функций VOR"));
  FFrameSECards = new TframeSECards(pgeEvent);
  pgeEvent->addTab(FFrameSECards, QStringLiteral("Карточки устройств VOR"));
  FFrameSETypeCards = new TframeSETypeCards(pgeEvent);
  pgeEvent->addTab(FFrameSETypeCards, QStringLiteral("Карточки комплексов VOR"));
  // Connected after all tabs were added: adding the first one changes the current index, and
  // PageChanged reaches into frames that have to exist by then.
  connect(pgeEvent, &QTabWidget::currentChanged, this, &TOVLEventCardEdValueForm::PageChanged);

  // ---- bottom panel ----
  auto* bottom = new QHBoxLayout();
  layout->addLayout(bottom);
  chkNeedCorrect = new QCheckBox(QStringLiteral("Требует корректировки"), this);
  chkNeedCorrect->setObjectName(QStringLiteral("chkNeedCorrect"));
  connect(chkNeedCorrect, &QCheckBox::toggled, this, &TOVLEventCardEdValueForm::NeedCorrectToggled);
  btnApply = new QPushButton(QStringLiteral("Применить"), this);
  btnApply->setObjectName(QStringLiteral("btnApply"));
  btnApply->setAutoDefault(false);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  bottom->addWidget(chkNeedCorrect);
  bottom->addStretch(1);
  bottom->addWidget(btnApply);
  bottom->addWidget(btnOK);
  bottom->addWidget(btnCancel);
  connect(btnApply, &QPushButton::clicked, this, [this] { Apply(); });
  // OK goes straight to done(), which validates and saves. Cancel passes FCancelResult, which
  // changes once "Применить" has succeeded.
  connect(btnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(FCancelResult); });

  setTabOrder(dtTimestampDate, tmTimestampTime);
  setTabOrder(tmTimestampTime, btnSelectPrimaryEquipment);
  setTabOrder(btnSelectPrimaryEquipment, memDescription);
  setTabOrder(memDescription, edLetterTitle);
  setTabOrder(edLetterTitle, memLetterAbstract);
  setTabOrder(memLetterAbstract, FAttachmentsGrid);
  resize(1100, 720);
}

void TOVLEventCardEdValueForm::InitializeSecondEquipmentTab() {
  FRepeatedActionProcessed = true;
  // The short circuit copies are made before the frame gets a pointer to their container. The
  // equipment is passed as a function, so the frame sees a later choice without being told.
  FInternalShortCircuits = TOVLFuncCardRules::MakeShortCircuitMods(*FOriginalItem);
  FFrameFunctionCards->SetEventCard(FOriginalItem, &FInternalShortCircuits,
                                    [this] { return FSelectedPrimaryEquipment; });
}

void TOVLEventCardEdValueForm::SetCanEditCard(bool AValue) {
  FCanEditCard = AValue;
  btnOK->setEnabled(AValue);
  btnApply->setEnabled(AValue);
  // Turning editing off gives the lock back as well. Turning it on takes no lock; showEvent and
  // EnsureLock see to that.
  if (!AValue) ReleaseLock();
}

TFuncCardMod* TOVLEventCardEdValueForm::RegisterFuncCard(const std::function<void(TFuncCardMod*)>& AFill) {
  auto copy = std::make_unique<TFuncCardMod>();
  if (AFill) AFill(copy.get());
  // SaveShortCircuits passes over circuits whose operation is opNone, so they are marked as
  // modified when a card is registered from outside.
  for (const auto& circuit : FInternalShortCircuits) circuit->MarkModified();
  TOVLFuncCardDataSource* first = FFrameFunctionCards->First();
  TOVLFuncCardDataSource* second = FFrameFunctionCards->Second();
  // The number is worked out over the cards of both tables, before the new card joins one of them.
  const int number =
      TOVLFuncCardRules::GenerateFuncCardNumber(FOriginalItem, first->GetCards(), second->GetCards());
  // A repeated action belongs in the second table. The table takes ownership, and the pointer
  // returned to the caller is a view of its card.
  TOVLFuncCardDataSource* table = copy->GetRepeatedAction() ? second : first;
  TFuncCardMod* result = table->RegisterFuncCard(std::move(copy), number);
  FFrameFunctionCards->UpdateFunctionCardTablesVisibility();
  RebuildEquipmentCards(true);
  UpdateControlsState();
  return result;
}

// ---- showing the card ----------------------------------------------------------------------------------

void TOVLEventCardEdValueForm::UpdateControls() {
  const TOVLEventCard* card = FOriginalItem;
  edInternalNumber->setText(card->GetID() == 0 ? QStringLiteral("(не присвоен)")
                                               : QString::number(card->GetID()));
  const TDateTime stamp = card->GetTimestamp();
  // A timestamp whose day part is 0 stands for no date and leaves the edit empty, which Validate
  // later reports as missing.
  dtTimestampDate->setText(stamp.DatePart().Value() == 0 ? QString() : stamp.ToQDate().toString(KDateFormat));
  const QTime time = stamp.ToQTime();
  // Seconds are cut off: 10:15:42 is shown as 10:15, and that is also what a save writes back.
  tmTimestampTime->setTime(QTime(time.hour(), time.minute()));
  edExternalNumber->setText(card->GetExternalNumber());
  memDescription->setPlainText(card->GetDescription());
  edLetterTitle->setText(card->GetLetterTitle());
  memLetterAbstract->setPlainText(card->GetLetterAbstract());
  // The flag keeps NeedCorrectToggled from validating, and possibly complaining, while the box is
  // filled by code.
  FNeedCorrectChanging = true;
  chkNeedCorrect->setChecked(card->GetNeedCorrect());
  FNeedCorrectChanging = false;
  UpdatePrimaryEquipmentControls();
  // The two frames receive the card before the rebuild fills their lists. The false leaves the
  // estimations as stored, since opening a card must not change them.
  FFrameSECards->SetEventCard(FOriginalItem);
  FFrameSETypeCards->SetEventCard(FOriginalItem);
  RebuildEquipmentCards(false);
  UpdateAttachmentButtons();
  UpdateCaption();
  UpdateControlsState();
}

void TOVLEventCardEdValueForm::UpdatePrimaryEquipmentControls() {
  const TOVLPrimaryEquipment* equipment = FSelectedPrimaryEquipment;
  edPrimaryEquipment->setText(equipment ? equipment->GetShortName() : QStringLiteral("-"));
  const QString objects = equipment ? equipment->GetEnergyObjectsAsString() : QString();
  edEnergyObject->setText(objects);
  edEnergyObject->setToolTip(objects);
  edVoltage->setText(equipment ? equipment->GetVoltageAsString() : QString());
}

void TOVLEventCardEdValueForm::UpdateCaption() {
  // Built from the entered date and the chosen equipment rather than from the card, so it can run
  // ahead of the last save. A date that does not parse is left out.
  const QDate date = QDate::fromString(dtTimestampDate->text(), KDateFormat);
  QString caption = QStringLiteral("Событие от ") + (date.isValid() ? date.toString(KDateFormat) : QString());
  if (FSelectedPrimaryEquipment)
    caption += QStringLiteral(" (") + FSelectedPrimaryEquipment->GetEnergyObjectsAsString() +
               QStringLiteral(", ") + FSelectedPrimaryEquipment->GetShortName() + u')';
  setWindowTitle(caption);
}

void TOVLEventCardEdValueForm::UpdateControlsState() {
  // Equipment can be changed only while neither table holds a function card. The device and
  // complex tabs need a card in the first table, the same condition that CanChangeTab checks.
  const bool hasFirst = FFrameFunctionCards->First() && FFrameFunctionCards->First()->GetRecordCount() > 0;
  const bool hasAny = !FFrameFunctionCards->GetAllCards().isEmpty();
  btnSelectPrimaryEquipment->setEnabled(!hasAny);
  pgeEvent->setTabEnabled(tabDeviceCards, hasFirst);
  pgeEvent->setTabEnabled(tabComplexCards, hasFirst);
}

void TOVLEventCardEdValueForm::UpdateAttachmentButtons() {
  const bool focused = FAttachmentsGrid->FocusedRecordIndex() >= 0;
  actDownloadAttachment->setEnabled(focused);
  actDeleteAttachment->setEnabled(focused);
}

void TOVLEventCardEdValueForm::RebuildEquipmentCards(bool AnUpdateEstimation) {
  const QList<TFuncCardMod*> cards = FFrameFunctionCards->GetAllCards();
  // Device cards come first because the next call takes their list as input; in the other order
  // the complex cards would be built from the previous device cards.
  FFrameSECards->SetSecondEquipments(cards, AnUpdateEstimation);
  FFrameSETypeCards->SetSecondEquipmentTypes(TOVLSecondEquipmentTypeCardDataSource::ComplexesOf(cards),
                                             FFrameSECards->GetCardList(), AnUpdateEstimation,
                                             EnteredTimestamp().DatePart());
}

TDateTime TOVLEventCardEdValueForm::EnteredTimestamp() const {
  const QDate date = QDate::fromString(dtTimestampDate->text(), KDateFormat);
  const QTime time = tmTimestampTime->time();
  // The time becomes a fraction of a day: 18:00 is 1080 minutes, and 1080 / 1440 gives 0.75. With
  // an invalid date the result is this fraction alone, so its day part is 0.
  const double dayPart = (time.hour() * 60 + time.minute()) / 1440.0;
  return TDateTime((date.isValid() ? TDateTime::FromQDate(date).Value() : 0) + dayPart);
}

// ---- user commands -------------------------------------------------------------------------------------

void TOVLEventCardEdValueForm::SelectPrimaryEquipment() {
  // The choice is made in a local, so cancelling or choosing nothing leaves the current equipment
  // untouched.
  TOVLPrimaryEquipment* equipment = FSelectedPrimaryEquipment;
  bool chosen = false;
  if (PrimaryEquipmentSelector()) {
    chosen = PrimaryEquipmentSelector()(equipment);
  } else {
    TBaseClassifierItem* energyObject = nullptr;
    chosen = OVLPopupFormController()->SelectPrimaryEquipment(equipment, energyObject);
  }
  if (!chosen || !equipment) return;
  FSelectedPrimaryEquipment = equipment;
  UpdatePrimaryEquipmentControls();
  UpdateCaption();
  // The function popup depends on the equipment and has to be refreshed after the field was set.
  if (TOVLSEPopupTreeList* popup = FFrameFunctionCards->FunctionPopup()) popup->UpdateControl();
}

bool TOVLEventCardEdValueForm::EditShortCircuit(TFuncCardMod* ACard) {
  // The dialog works directly on the editor's short circuit copies; the database sees the result
  // at the next save.
  TOVLSelectShortCircuitDlg dialog(this, FOriginalItem, ACard, &FInternalShortCircuits);
  return dialog.exec() == QDialog::Accepted;
}

void TOVLEventCardEdValueForm::PageChanged(int AnIndex) {
  // The tab widget has already switched when this runs, so a refusal means switching back. That
  // raises the same signal again, and the flag stops the nested call from checking, and warning, a
  // second time.
  if (FPageChanging) return;
  if (!CanChangeTab(AnIndex)) {
    FPageChanging = true;
    pgeEvent->setCurrentIndex(FCurrentPage);
    FPageChanging = false;
    return;
  }
  FCurrentPage = AnIndex;
}

bool TOVLEventCardEdValueForm::CanChangeTab(int ATab) {
  const QString heading = TEventCardValidator::ValidationHeading + QStringLiteral("\r\n");
  if (ATab == tabFunctionCards) {
    if (FSelectedPrimaryEquipment) return true;
    OVLShowWarningMessage(heading + QStringLiteral("\"Первичное оборудование\""));
    return false;
  }
  if (ATab != tabDeviceCards && ATab != tabComplexCards) return true;
  TOVLFuncCardDataSource* first = FFrameFunctionCards->First();
  if (!first || first->GetRecordCount() == 0) {
    OVLShowWarningMessage(QStringLiteral("Отсутствуют карточки функций для первого срабатывания."));
    return false;
  }
  // What is typed for the selected function card is written into its working copy first; otherwise
  // the checks below would judge old values.
  FFrameFunctionCards->WriteBackSelected();
  QString lines;
  for (TFuncCardMod* card : FFrameFunctionCards->GetAllCards())
    TEventCardValidator::ValidateFunctionCard(card, lines);
  // The complex tab also requires complete device cards, since complex cards are derived from
  // them.
  if (ATab == tabComplexCards)
    TEventCardValidator::ValidateSecondEquipmentCards(FFrameSECards->GetCardList(), lines);
  if (!lines.isEmpty()) {
    OVLShowWarningMessage(heading + lines);
    return false;
  }
  // Brings both lists up to date with the function cards just checked before the tab is shown.
  RebuildEquipmentCards(false);
  return true;
}

void TOVLEventCardEdValueForm::NeedCorrectToggled(bool AChecked) {
  // Only a user clearing the box matters. The mark can go when the whole card validates; otherwise
  // it is set again under the flag, so that this does not call the handler once more.
  if (FNeedCorrectChanging || AChecked) return;
  QString message;
  if (Validate(message)) return;
  FNeedCorrectChanging = true;
  chkNeedCorrect->setChecked(true);
  FNeedCorrectChanging = false;
  OVLShowErrorMessage(message);
}

bool TOVLEventCardEdValueForm::Validate(QString& AMessage) {
  AMessage.clear();
  const QDate typed = QDate::fromString(dtTimestampDate->text(), KDateFormat);
  // A date outside the range ends the check with a message of its own. An incomplete date is not
  // caught here but joins the collected lines below.
  if (typed.isValid() && !TDateUtils::IsInRange(typed)) {
    AMessage = TDateUtils::OutOfRangeMessage(QStringLiteral("Дата и время события"));
    return false;
  }
  QString lines;
  const QList<TFuncCardMod*> cards = FFrameFunctionCards->GetAllCards();
  if (cards.isEmpty())
    lines += QStringLiteral("Отсутствуют карточки функций для первого срабатывания.\r\n");
  else
    for (TFuncCardMod* card : cards) TEventCardValidator::ValidateFunctionCard(card, lines);
  // The device and complex lists are rebuilt before they are checked, so validating also refreshes
  // those two tabs.
  RebuildEquipmentCards(false);
  TEventCardValidator::ValidateSecondEquipmentCards(FFrameSECards->GetCardList(), lines);
  TEventCardValidator::ValidateSecondEquipmentTypeCards(FFrameSETypeCards->GetCardList(), lines);
  if (EnteredTimestamp().DatePart().Value() == 0) lines += QStringLiteral("\"Дата и время события\"\r\n");
  if (!FSelectedPrimaryEquipment) lines += QStringLiteral("\"Первичное оборудование\"\r\n");
  if (lines.isEmpty()) return true;
  // All missing fields are reported in one message under a single heading. When the result is
  // true, AMessage is empty.
  AMessage = TEventCardValidator::ValidationHeading + QStringLiteral("\r\n") + lines;
  return false;
}

bool TOVLEventCardEdValueForm::Apply() {
  if (!FCanEditCard) return false;
  // The selected card is written back before validation, and the lock is checked last, right
  // before the save, to keep the time between check and write short.
  if (!FFrameFunctionCards->WriteBackSelected()) return false;
  QString message;
  if (!Validate(message)) {
    OVLShowErrorMessage(message);
    return false;
  }
  if (!EnsureLock()) return false;
  try {
    SaveCardsData();
  } catch (const Exception& e) {
    OVLShowErrorMessage(e.Message());
    return false;
  }
  // What was applied can no longer be cancelled, so the Cancel button and Escape answer mrClose
  // from now on.
  FCancelResult = mrClose;
  FWasApplied = true;
  // The save may have appended function card comments to the description. The edits must show the
  // stored text, because the next save takes the description from memDescription again.
  memDescription->setPlainText(FOriginalItem->GetDescription());
  if (FFrameFunctionCards->SelectedCard())
    if (auto* eventDescription =
            FFrameFunctionCards->findChild<QPlainTextEdit*>(QStringLiteral("memDescription")))
      eventDescription->setPlainText(FOriginalItem->GetDescription());
  UpdateCaption();
  return true;
}

void TOVLEventCardEdValueForm::done(int AResult) {
  if (AResult == mrOk && FCanEditCard) {
    // The early returns in this branch skip QDialog::done, so the dialog stays open with the
    // user's input after a failed check or save.
    if (!FFrameFunctionCards->WriteBackSelected()) return;
    QString message;
    if (!Validate(message)) {
      OVLShowErrorMessage(message);
      return;
    }
    if (!EnsureLock()) return;
    try {
      SaveCardsData();
    } catch (const Exception& e) {
      OVLShowErrorMessage(e.Message());
      return;
    }
  } else if (AResult != mrOk) {
    // Cancel, and Close after "Применить": what was not applied is dropped.
    ClearWorkingCopies();
  }
  // Reached on every closing path, including OK in a read-only dialog, which neither saves nor
  // clears anything.
  ReleaseLock();
  QDialog::done(AResult);
}

void TOVLEventCardEdValueForm::reject() { done(FCancelResult); }

void TOVLEventCardEdValueForm::closeEvent(QCloseEvent* AnEvent) {
  // The window's close button is Cancel, also after "Применить".
  AnEvent->ignore();
  done(mrCancel);
}

void TOVLEventCardEdValueForm::showEvent(QShowEvent* AnEvent) {
  QDialog::showEvent(AnEvent);
  // The width is known only once the dialog is shown. A viewport of 300 gives a column of 290, and
  // one of 15 gives the minimum of 10.
  FAttachmentsGrid->setColumnWidth(0, std::max(10, FAttachmentsGrid->viewport()->width() - 10));
  // The edit command took the lock of a stored card: it is renewed while the editor is open.
  if (FCanEditCard && FOriginalItem->GetID() > 0 && !FLockRenewer && !FLockLost)
    FLockRenewer = std::make_unique<TOVLEventCardLockRenewer>(FOriginalItem->GetID());
  if (FLockRenewer)
    connect(FLockRenewer.get(), &TOVLEventCardLockRenewer::LockLost, this,
            &TOVLEventCardEdValueForm::LockLost, Qt::UniqueConnection);
}

void TOVLEventCardEdValueForm::ClearWorkingCopies() {
  // The controls let go of their card first, then the function cards go, and last the short
  // circuits those cards may point to.
  FFrameFunctionCards->UpdateFuncCardControls(nullptr);
  FFrameFunctionCards->Clear();
  FInternalShortCircuits.clear();
}

// ---- attachments ---------------------------------------------------------------------------------------

void TOVLEventCardEdValueForm::AddAttachment() {
  const QString fileName =
      TFileDialogService::GetOpenFileName({QString(), QStringLiteral("*.*|*.*"), {}, {}});
  if (fileName.isEmpty()) return;
  // AddFile returns the new record's index, which gets the focus so that the download and delete
  // actions apply to it.
  FAttachmentsGrid->SetFocusedRecordIndex(FAttachmentsDataSource->AddFile(fileName));
  UpdateAttachmentButtons();
}

void TOVLEventCardEdValueForm::DeleteAttachment() {
  const int record = FAttachmentsGrid->FocusedRecordIndex();
  if (record < 0) return;
  const TOVLEventCardAttachment* attachment = FAttachmentsDataSource->GetAttachment(record);
  if (OVLYesNoMessage(QStringLiteral("Удалить файл \"%s\" из карты события"),
                      {attachment->GetDescription()}) != OVLIdYes)
    return;
  // Marks the entry in the data source; the row in the database goes in SaveAttachments.
  FAttachmentsDataSource->DeleteRecord(record);
  FAttachmentsGrid->SetFocusedRecordIndex(-1);
  UpdateAttachmentButtons();
}

void TOVLEventCardEdValueForm::DownloadAttachment() {
  const int record = FAttachmentsGrid->FocusedRecordIndex();
  if (record < 0) return;
  const TOVLEventCardAttachment* attachment = FAttachmentsDataSource->GetAttachment(record);
  const QString fileName = TFileDialogService::GetSaveFileName(
      {QString(), QStringLiteral("*.*|*.*"), {}, attachment->GetDescription()});
  if (fileName.isEmpty()) return;
  // The callback may arrive after the dialog has closed, so it holds a guarded pointer and does
  // nothing once the dialog is gone. A completed download is not announced; only a failure shows a
  // message.
  QPointer<TOVLEventCardEdValueForm> self(this);
  TOVLEventCardAttachment::SaveToFile(
      *attachment, fileName, [self](const std::shared_ptr<IAsyncResult>& AResult) {
        if (!self || !AResult || AResult->GetIsCompleted()) return;
        OVLShowErrorMessage(Format(QStringLiteral("Ошибка при загрузке и сохранении вложения: %s"),
                                   {AResult->GetErrorMessage()}));
      });
}

// ---- the lock ------------------------------------------------------------------------------------------

bool TOVLEventCardEdValueForm::HoldsLock() const { return FLockRenewer && FLockRenewer->IsHeld(); }

bool TOVLEventCardEdValueForm::EnsureLock() {
  const int id = FOriginalItem->GetID();
  if (id == 0) return true;  // a new card is locked once it is stored
  if (!FLockLost && !FLockRenewer) FLockRenewer = std::make_unique<TOVLEventCardLockRenewer>(id);
  bool held = false;
  try {
    // Checked at the database: another client may have taken over a lock gone stale since the last tick.
    held = !FLockLost && FLockRenewer->IsHeld() && TOVLEventCardLocksManager::UpdateLock(id);
  } catch (const Exception& e) {
    // A database error says nothing about who holds the lock. The save is refused, but the dialog
    // stays editable and the user can try again.
    OVLShowErrorMessage(e.Message());
    return false;
  }
  if (held) return true;
  LockLost();
  return false;
}

void TOVLEventCardEdValueForm::LockLost() {
  // Both the renewer's signal and EnsureLock lead here; the flag makes sure that the message
  // appears once.
  if (FLockLost) return;
  FLockLost = true;
  if (FLockRenewer) {
    FLockRenewer->disconnect(this);
    // Possibly called from the renewer's own signal, so it is not freed here; kept until the editor goes,
    // it never outlives the editor's connection nor touches the database again.
    FLockRenewer->Abandon();
    FLostLockRenewer = std::move(FLockRenewer);
  }
  // FLockRenewer is null by now, so the ReleaseLock inside this call returns at once and does not
  // delete a lock that now belongs to another client.
  SetCanEditCard(false);
  OVLShowErrorMessage(
      Format(QStringLiteral("Событие №%d заблокировано другим пользователем: блокировка этого "
                            "окна потеряна. Изменения не могут быть сохранены."),
             {FOriginalItem->GetID()}));
}

void TOVLEventCardEdValueForm::ReleaseLock() {
  if (!FLockRenewer) return;
  // Disconnected before the release so that giving the lock up cannot be reported as losing it.
  // Repeated calls do nothing, because the renewer is reset at the end.
  FLockRenewer->disconnect(this);
  try {
    FLockRenewer->Release();
  } catch (const Exception&) {
    // an unreleased lock goes stale on its own
  }
  FLockRenewer.reset();
}

// ---- the save ------------------------------------------------------------------------------------------

void TOVLEventCardEdValueForm::SaveCardsData() {
  TOVLEventCard* card = FOriginalItem;
  TOVLCardSaveScope scope;
  // The card's state is recorded before the first setter, so that a rollback can restore it in
  // memory.
  scope.RememberEventCard(*card);

  // 1-5: the card's own fields and its row.
  card->SetRepeatedActionProcessed(FRepeatedActionProcessed);
  card->SetTimestamp(EnteredTimestamp());
  card->SetPrimaryEquipment(FSelectedPrimaryEquipment);
  TFuncCardMod* selected = FFrameFunctionCards->SelectedCard();
  QString description = memDescription->toPlainText();
  // A new card's text "A" with first-table comments "B" and "C" becomes "A\r\nB\r\nC\r\n". On a
  // stored card a newly inserted selected card adds its comment after a blank line, giving
  // "A\r\n\r\nB", or just "B" when the text was empty.
  if (FForCreateNew) {
    description += QStringLiteral("\r\n");
    for (TFuncCardMod* copy : FFrameFunctionCards->First()->GetCards())
      description += copy->GetComment() + QStringLiteral("\r\n");
  } else if (selected && selected->GetOperation() == opInsert) {
    if (!description.isEmpty()) description += QStringLiteral("\r\n\r\n");
    description += selected->GetComment();
  }
  card->SetDescription(description);
  card->SetLetterTitle(edLetterTitle->text());
  card->SetLetterAbstract(memLetterAbstract->toPlainText());
  card->SetNeedCorrect(chkNeedCorrect->isChecked());
  card->SetModified(true);

  SaveAttachments();
  // Short circuits are saved before the function cards, which are handed these copies and need the
  // IDs and stored objects set on them here.
  SaveShortCircuits(scope);
  FFrameFunctionCards->First()->SaveFuncCards(FInternalShortCircuits, &scope);
  FFrameFunctionCards->Second()->SaveFuncCards(FInternalShortCircuits, &scope);
  FFrameSECards->Save();
  FFrameSETypeCards->Save();
  scope.Commit();

  // Memory only from here: nothing of this can fail half-way.
  FFrameSECards->SetEventCard(card);
  FFrameSETypeCards->SetEventCard(card);
  FAttachmentsDataSource->Rebuild();
  // Saved once, the copied attachments are the card's own: a second save must not copy them again.
  FCopyAttachmentsMode = false;
  // Remembered before the flag is cleared. With the flag off, the next save does not append the
  // comments of all first-table cards again.
  const bool wasNew = FForCreateNew;
  FForCreateNew = false;
  if (wasNew && !FLockRenewer && card->GetID() > 0) {
    try {
      // The card has an ID now, so the lock is taken and renewed for as long as the dialog stays
      // open after "Применить". If OK started the save, done() releases it right away.
      if (TOVLEventCardLocksManager::TryOpenEventCard(card->GetID())) {
        FLockRenewer = std::make_unique<TOVLEventCardLockRenewer>(card->GetID());
        connect(FLockRenewer.get(), &TOVLEventCardLockRenewer::LockLost, this,
                &TOVLEventCardEdValueForm::LockLost);
      }
    } catch (const Exception&) {
      // the card is saved; the next save checks the lock again
    }
  }
  UpdateAttachmentButtons();
  UpdateControlsState();
}

namespace {

// An attachment of a copied card that never had a row leaves its book (when it is in one).
void RemoveUnsavedAttachment(TOVLEventCardAttachment* AnAttachment) {
  if (TBaseClassifier* book = AnAttachment->GetClassifier()) book->DeleteItem(AnAttachment);
}

}  // namespace

void TOVLEventCardEdValueForm::SaveAttachments() {
  TOVLEventCard* card = FOriginalItem;
  auto* book = ClassifiersController()->Get<TOVLEventCardAttachments>();
  if (!book) throw std::logic_error("TOVLEventCardEdValueForm.SaveAttachments: no attachment book");
  TOVLCardList<TOVLEventCardAttachment>& list = card->GetAttachments();
  // The list is rebuilt in the order of the entries; a deleted attachment drops out by not being
  // added again.
  list.Clear();
  for (const TOVLAttachmentsDataSource::TEntry& entry : FAttachmentsDataSource->Entries()) {
    TOVLEventCardAttachment* attachment = entry.Attachment;
    if (FCopyAttachmentsMode) {
      // The copy's own unsaved attachment objects give way to the rows made from them.
      const bool replaced = entry.Operation != opInsert && attachment->GetID() == 0;
      if (entry.Operation == opDelete) {
        if (replaced) RemoveUnsavedAttachment(attachment);
        continue;
      }
      auto created = std::make_unique<TOVLEventCardAttachment>();
      created->SetEventCard(card);
      created->SetDescription(attachment->GetDescription());
      // A file added in this dialog is still read from its path. An attachment taken over from the
      // copied card has its content in memory and is marked with StreamPath instead.
      if (entry.Operation == opInsert) {
        created->SetAttachmentPath(attachment->GetAttachmentPath());
      } else {
        created->SetAttachmentPath(TOVLEventCardAttachment::StreamPath);
        created->SetAttachment(attachment->GetAttachment());
      }
      auto* stored = static_cast<TOVLEventCardAttachment*>(book->AddItem(std::move(created)));
      stored->Save();
      list.Add(stored);
      // Comes last, after description and content were taken from the object.
      if (replaced) RemoveUnsavedAttachment(attachment);
      continue;
    }
    switch (entry.Operation) {
      case opInsert: {
        // The added attachment stays the data source's; the book holds the stored copy.
        std::unique_ptr<TBaseClassifierItem> copy = attachment->Clone();
        copy->SetID(0);
        auto* stored = static_cast<TOVLEventCardAttachment*>(book->AddItem(std::move(copy)));
        stored->SetEventCard(card);
        stored->Save();
        list.Add(stored);
        break;
      }
      case opNone:
      case opUpdate:
        list.Add(attachment);
        break;
      case opDelete:
        // An attachment without a row needs no database call; leaving its book is enough.
        if (attachment->GetID() > 0) OVLDALService()->DeleteObject(attachment);
        if (TBaseClassifier* owner = attachment->GetClassifier()) owner->DeleteItem(attachment);
        break;
    }
  }
}

void TOVLEventCardEdValueForm::SaveShortCircuits(TOVLCardSaveScope& AScope) {
  TOVLEventCard* card = FOriginalItem;
  auto* book = ClassifiersController()->Get<TOVLShortCircuits>();
  if (!book) throw std::logic_error("TOVLEventCardEdValueForm.SaveShortCircuits: no short circuit book");
  // All copies are recorded before the first one changes. Operation and original are captured by
  // value, since the loop below overwrites both.
  for (const auto& circuit : FInternalShortCircuits) {
    TShortCircuitMod* copy = circuit.get();
    AScope.RememberItem(copy);
    AScope.OnRollback([copy, operation = copy->GetOperation(), original = copy->GetOriginalShortCircuit()] {
      copy->SetOperation(operation);
      copy->SetOriginalShortCircuit(original);
    });
  }
  // Runs backwards because the delete case erases element i. With three circuits, erasing index 1
  // moves the former index 2 there, and that one has already been handled.
  for (int i = static_cast<int>(FInternalShortCircuits.size()) - 1; i >= 0; --i) {
    TShortCircuitMod* copy = FInternalShortCircuits[static_cast<size_t>(i)].get();
    TOVLShortCircuit* stored = copy->GetOriginalShortCircuit();
    TModOperation operation = copy->GetOperation();
    // A modified circuit with no stored original, as a new one can be, has nothing to update and
    // is inserted.
    if (operation == opUpdate && !stored) operation = opInsert;
    switch (operation) {
      case opInsert: {
        auto created = std::make_unique<TOVLShortCircuit>();
        created->TOVLShortCircuit::Assign(*copy);
        created->SetID(0);
        created->SetEventCard(card);
        auto* saved = static_cast<TOVLShortCircuit*>(book->AddItem(std::move(created)));
        card->GetShortCircuits().Add(saved);
        saved->Save();
        // The working copy takes over the new ID and the stored object, and its operation is
        // reset. A second save then skips it or updates this row instead of inserting another.
        copy->SetID(saved->GetID());
        copy->SetOperation(opNone);
        copy->SetOriginalShortCircuit(saved);
        break;
      }
      case opUpdate:
        copy->ApplyChanges();
        stored->Save();
        copy->SetOperation(opNone);
        break;
      case opDelete: {
        // A stored circuit with an ID leaves the card's list, the database and its book, in that
        // order. One without an ID leaves just the list, and a circuit that was never stored has
        // only its working copy to drop.
        if (stored && copy->GetID() > 0) {
          card->GetShortCircuits().Remove(stored);
          OVLDALService()->DeleteObject(stored);
          if (TBaseClassifier* owner = stored->GetClassifier()) owner->DeleteItem(stored);
        } else if (stored) {
          card->GetShortCircuits().Remove(stored);
        }
        // The function cards that still point at it lose it; it is freed only with the save.
        auto kept = std::make_shared<std::unique_ptr<TShortCircuitMod>>(
            std::move(FInternalShortCircuits[static_cast<size_t>(i)]));
        FInternalShortCircuits.erase(FInternalShortCircuits.begin() + i);
        AScope.OnRollback([this, kept, i] {
          FInternalShortCircuits.insert(FInternalShortCircuits.begin() + i, std::move(*kept));
        });
        break;
      }
      case opNone:
        break;
    }
  }
}
