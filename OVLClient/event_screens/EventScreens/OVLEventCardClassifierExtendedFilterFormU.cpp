/*
 * Collects criteria from edits, popups and a description memo and hands them to the active events
 * page. A change runs OnValueChange, which stores the popup selections, checks the OK button and
 * posts a restart message; event() then starts the timer, whose timeout posts an apply message
 * that ends in TurnFilterOn. Two pieces of state steer this path: FCanRaiseOnChange mutes it while
 * code sets the controls, and FGeneration makes messages posted before a switch-off stale.
 * showEvent resets the controls and may restore remembered selections; hideEvent ends the storing
 * and the pending delay.
 */
#include "EventScreens/OVLEventCardClassifierExtendedFilterFormU.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLUserSettingsU.h"
#include "EventScreens/OVLEventCardClassifierPageFormU.h"
#include "EventScreens/OVLEventCardFilterControlsU.h"
#include "Shell/CustomFilterFormU.h"
#include "Shell/FilterStateServiceU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/Popup/OVLPopupCheckGridFormU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "Shell/Popup/PopupCheckGridForm2.h"

#include "platform/db/OVLDbConnection.h"  // the core holds a connection
#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "platform/widgets/OVLPostedMessages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLEventCardExtendedFilterForm, TCustomExtendedFilterForm)

namespace {

// Shared by the memo height, its scroll bar and the shortened text of LeaveDescription, so the
// three switch over at the same line count.
constexpr int KMaxVisibleLines = 5;

TPopupCheckGrid2* NewGrid(QWidget* AnOwner, TClass ABookClass) {
  auto* popup = new TPopupCheckGrid2(AnOwner, ABookClass, {}, {}, false, true);
  popup->DataSource()->SetOptions(pvoFullName);
  return popup;
}

TOVLPopupCheckTreeList* NewTree(QWidget* AnOwner, TBaseHierarchyClassifier* ABook) {
  auto* popup = new TOVLPopupCheckTreeList(AnOwner, ABook, {}, {}, {});
  popup->SetDisplayFullItemName(true);
  popup->SetAllowSelectParent(false);
  return popup;
}

// The empty text is handled apart because split would return one empty string for it. A trailing
// line break counts as a line: "a" followed by a break gives two.
QStringList LinesOf(const QString& AText) { return AText.isEmpty() ? QStringList() : AText.split(u'\n'); }

// The mode of the extended filter data for the combo box's item (none: no description filter).
TStringFilterMode ModeOf(int AnIndex) {
  // The cases follow the order in which the constructor adds the combo box items, so a reordered
  // or inserted item needs the same change here. An index of -1, no current item, ends in the
  // default.
  switch (AnIndex) {
    case 0:
      return TStringFilterMode::ContainsAnyWord;
    case 1:
      return TStringFilterMode::NotContainsAnyWord;
    case 2:
      return TStringFilterMode::ContainsAllWords;
    default:
      return TStringFilterMode::None;
  }
}

}  // namespace

TOVLEventCardExtendedFilterForm::TOVLEventCardExtendedFilterForm(QWidget* AParent)
    : TCustomExtendedFilterForm(AParent) {
  setObjectName(u"OVLEventCardExtendedFilterForm"_s);
  edFuncCardNumber = new QLineEdit(this);
  edFuncCardNumber->setObjectName(u"edFuncCardNumber"_s);
  // The pattern also accepts the empty text, so the field can be left blank; TurnFilterOn then
  // reads it as 0.
  edFuncCardNumber->setValidator(
      new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edFuncCardNumber));
  pedSecondEquipment = OVLNewFilterPopupEdit(this, u"pedSecondEquipment"_s);
  pedEquipmentType = OVLNewFilterPopupEdit(this, u"pedEquipmentType"_s);
  pedPanelName = OVLNewFilterPopupEdit(this, u"pedPanelName"_s);
  pedTechnicalReason = OVLNewFilterPopupEdit(this, u"pedTechnicalReason"_s);
  pedStaffCategory = OVLNewFilterPopupEdit(this, u"pedStaffCategory"_s);
  pedStaffCulpability = OVLNewFilterPopupEdit(this, u"pedStaffCulpability"_s);
  pedShortCircuitPlace = OVLNewFilterPopupEdit(this, u"pedShortCircuitPlace"_s);
  pedSecondEquipmentNames = OVLNewFilterPopupEdit(this, u"pedSecondEquipmentNames"_s);
  pedShortCircuitForm = OVLNewFilterPopupEdit(this, u"pedShortCircuitForm"_s);
  pedExecution = OVLNewFilterPopupEdit(this, u"pedExecution"_s);
  pedRegistrationGroup = OVLNewFilterPopupEdit(this, u"pedRegistrationGroup"_s);
  pedEstimation = OVLNewFilterPopupEdit(this, u"pedEstimation"_s);

  // This popup is a TOVLPopupCheckGrid and not a TPopupCheckGrid2, so it is built without NewGrid
  // and showEvent restores it in a branch of its own.
  FPanelNamePopup =
      new TOVLPopupCheckGrid(this, ClassifiersController()->Get<TOVLPanelNames>(), {}, true, {});
  FSecondEquipmentPopup = NewGrid(this, TOVLSecondEquipmentPanels::ClassInfo());
  FSecondEquipmentNamesPopup = NewGrid(this, TOVLSecondEquipmentNames::ClassInfo());
  FRegistrationGroupPopup = NewGrid(this, TOVLRegistrationGroups::ClassInfo());
  FExecutionPopup = NewGrid(this, TOVLExecutions::ClassInfo());
  FEstimationPopup = NewGrid(this, TOVLEstimations::ClassInfo());
  FShortCircuitFormPopup = NewGrid(this, TOVLShortCircuitForms::ClassInfo());
  FShortCircuitPlacePopup = NewGrid(this, TOVLShortCircuitPlaces::ClassInfo());
  FStaffCategoryPopup = NewGrid(this, TOVLStaffCategories::ClassInfo());
  FEquipmentTypePopup = NewGrid(this, TOVLSecondEquipmentTypeClassifier::ClassInfo());
  FTechnicalReasonPopup = NewTree(this, ClassifiersController()->Get<TOVLTechnicalReasons>());
  FStaffCulpabilityPopup = NewTree(this, ClassifiersController()->Get<TOVLStaffCulpabilitys>());
  // The order of these pairs does not matter, unlike that of Popups(): each pair only joins a
  // popup to its edit and to the change handler.
  const std::pair<TOVLPopup*, TOVLPopupEdit*> popups[] = {
      {FPanelNamePopup, pedPanelName},
      {FSecondEquipmentPopup, pedSecondEquipment},
      {FSecondEquipmentNamesPopup, pedSecondEquipmentNames},
      {FRegistrationGroupPopup, pedRegistrationGroup},
      {FExecutionPopup, pedExecution},
      {FEstimationPopup, pedEstimation},
      {FShortCircuitFormPopup, pedShortCircuitForm},
      {FShortCircuitPlacePopup, pedShortCircuitPlace},
      {FStaffCategoryPopup, pedStaffCategory},
      {FEquipmentTypePopup, pedEquipmentType},
      {FTechnicalReasonPopup, pedTechnicalReason},
      {FStaffCulpabilityPopup, pedStaffCulpability}};
  for (const auto& [popup, edit] : popups) {
    popup->AttachToPopupEdit(edit);
    popup->SetOnChange([this](TOVLPopup*) { OnValueChange(); });
  }
  // textChanged also fires when code clears the field, which is why ResetControls mutes
  // OnValueChange first.
  connect(edFuncCardNumber, &QLineEdit::textChanged, this, [this] { OnValueChange(); });

  cbDescriptionConditions = new QComboBox(this);
  cbDescriptionConditions->setObjectName(u"cbDescriptionConditions"_s);
  // Adding the first item makes index 0 current. The signal is connected further down, so this
  // initial change does not reach DescriptionConditionChanged.
  cbDescriptionConditions->addItems(
      {u"содержит хотя бы одно из слов"_s, u"не содержит ни одно из слов"_s, u"содержит все слова из"_s});
  mDescriptionSearchText = new QPlainTextEdit(this);
  mDescriptionSearchText->setObjectName(u"mDescriptionSearchText"_s);
  mDescriptionSearchText->setTabChangesFocus(true);
  mDescriptionSearchTextLabel = new QPlainTextEdit(this);
  mDescriptionSearchTextLabel->setObjectName(u"mDescriptionSearchTextLabel"_s);
  mDescriptionSearchTextLabel->setReadOnly(true);
  mDescriptionSearchTextLabel->setTabChangesFocus(true);
  mDescriptionSearchTextLabel->hide();
  for (QPlainTextEdit* memo : {mDescriptionSearchText, mDescriptionSearchTextLabel}) {
    // Without wrapping, one line of text takes one line on screen, which the height computed in
    // DescriptionTextChanged relies on.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // eventFilter needs the focus events of both memos to swap them.
    memo->installEventFilter(this);
  }
  connect(cbDescriptionConditions, &QComboBox::currentIndexChanged, this,
          &TOVLEventCardExtendedFilterForm::DescriptionConditionChanged);
  connect(mDescriptionSearchText, &QPlainTextEdit::textChanged, this,
          &TOVLEventCardExtendedFilterForm::DescriptionTextChanged);

  const TOVLFilterButtons buttonsOf = OVLNewFilterButtons(this);
  btnOK = buttonsOf.OK;
  btnClear = buttonsOf.Clear;
  pnlFilterIndicator = buttonsOf.IndicatorPanel;
  connect(btnClear, &QToolButton::clicked, this, &TOVLEventCardExtendedFilterForm::btnClearClick);
  connect(btnOK, &QToolButton::clicked, this, &TOVLEventCardExtendedFilterForm::btnOKClick);

  FApplyFilterTimer = new QTimer(this);
  FApplyFilterTimer->setObjectName(u"tmrApplyFilter"_s);
  FApplyFilterTimer->setSingleShot(true);
  connect(FApplyFilterTimer, &QTimer::timeout, this, [this] {
    FApplyFilterTimer->stop();
    // Posted with the current generation instead of applied here: if the filter is switched off
    // before the message is delivered, event() drops it.
    OVLPostMessage(this, OVL_WM_FILTER_APPLY, FGeneration);
  });

  // Six columns: label, value, label, value, label, value.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  const auto place = [&](int ARow, int AColumn, QWidget* AControl, const QString& ACaption) {
    // What OVLPlaceCaptioned returns is watched as well, because eventFilter takes a press on a
    // watched QLabel as leaving the description memo.
    OVLPlaceCaptioned(grid, ARow, AColumn, AControl, ACaption)->installEventFilter(this);
  };
  place(0, 0, edFuncCardNumber, u"Номер карточки\r\nVOR"_s);
  place(0, 1, pedSecondEquipment, u"Устройство VOR"_s);
  place(0, 2, pedEquipmentType, u"Комплекс VOR"_s);
  place(1, 0, pedPanelName, u"Заводское наименование устройства VOR"_s);
  place(1, 1, pedTechnicalReason, u"Техническая\r\nпричина"_s);
  place(1, 2, pedStaffCategory, u"Категория персонала"_s);
  place(2, 0, pedStaffCulpability, u"Организационная причина"_s);
  place(2, 1, pedShortCircuitPlace, u"Место КЗ"_s);
  place(2, 2, pedSecondEquipmentNames, u"Стандартная функция VOR"_s);
  place(3, 0, pedShortCircuitForm, u"Вид КЗ"_s);
  place(3, 1, pedExecution, u"Вид\r\nисполнения"_s);
  place(4, 0, pedRegistrationGroup, u"Группа учёта"_s);
  place(4, 1, pedEstimation, u"Оценка\r\nдействия"_s);
  auto* description = new QWidget(this);
  description->setObjectName(u"pnlDescription"_s);
  description->installEventFilter(this);
  auto* descriptionColumn = new QVBoxLayout(description);
  descriptionColumn->setContentsMargins(0, 0, 0, 0);
  descriptionColumn->setSpacing(2);
  descriptionColumn->addWidget(cbDescriptionConditions);
  descriptionColumn->addWidget(mDescriptionSearchText);
  descriptionColumn->addWidget(mDescriptionSearchTextLabel);
  descriptionColumn->addStretch(1);
  auto* descriptionLabel = new QLabel(u"Описание"_s, this);
  descriptionLabel->setBuddy(mDescriptionSearchText);
  descriptionLabel->installEventFilter(this);
  // Placed directly in the fifth and sixth grid columns. The value cell spans rows 3 and 4, where
  // place() puts controls at columns 0 and 1 only, so the memo has room to grow.
  grid->addWidget(descriptionLabel, 3, 4);
  grid->addWidget(description, 3, 5, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnClear);
  buttons->addWidget(btnOK);
  buttons->addWidget(pnlFilterIndicator, 1);
  grid->addLayout(buttons, 5, 5);
  // The extra width goes to the value columns; the caption columns keep to what their contents
  // need.
  for (int column : {1, 3, 5}) grid->setColumnStretch(column, 1);
  // The panel watches itself so that a press on its bare background also reaches the mouse branch
  // of eventFilter.
  installEventFilter(this);
  // Muted because the call below is meant just to set the first memo height. Index 0 is already
  // current in the combo box, so otherwise it would check the OK button and post a restart during
  // construction.
  FCanRaiseOnChange = false;
  DescriptionTextChanged();
  FCanRaiseOnChange = true;
}

// Qt destroys child widgets in the base destructor, after this body, so the edits still exist
// while the popups are detached.
TOVLEventCardExtendedFilterForm::~TOVLEventCardExtendedFilterForm() {
  FApplyFilterTimer->stop();
  // Each popup lives in its edit's drop-down frame: it goes first, while its edit is still whole.
  for (TOVLPopup* popup : Popups()) {
    popup->DetachFromPopupEdit();
    delete popup;
  }
}

// Creates the indicator at the first request. The pointer is a QPointer, so it turns null if the
// indicator is destroyed elsewhere, and the next call builds a new one.
TOVLFilterIndicatorForm* TOVLEventCardExtendedFilterForm::Indicator() {
  if (!FFilterIndicator) {
    FFilterIndicator = new TOVLFilterIndicatorForm(this);
    FFilterIndicator->AttachToPanel(pnlFilterIndicator);
  }
  return FFilterIndicator;
}

// Reads the indicator, not the page's criteria, and answers false as long as no indicator has been
// created.
bool TOVLEventCardExtendedFilterForm::IsTurnedOn() const {
  return FFilterIndicator && FFilterIndicator->IsTurnedOn();
}

// Returns null when there is no page controller yet or when the active page is of another class;
// TurnFilterOn and TurnFilterOff then do nothing.
TOVLEventCardClassifierForm* TOVLEventCardExtendedFilterForm::EventsPage() const {
  if (!TOVLPageFormController::HasInstance()) return nullptr;
  return dynamic_cast<TOVLEventCardClassifierForm*>(OVLPageFormController()->GetActivePage());
}

// StoreSelections and showEvent pair this list by index with arrays of their own: index 2 is the
// panel name popup here and the panel names list there. A new popup must be added at the same
// position in all three places.
QList<TOVLPopup*> TOVLEventCardExtendedFilterForm::Popups() const {
  return {FExecutionPopup,        FRegistrationGroupPopup,    FPanelNamePopup,
          FSecondEquipmentPopup,  FSecondEquipmentNamesPopup, FEstimationPopup,
          FShortCircuitFormPopup, FShortCircuitPlacePopup,    FStaffCategoryPopup,
          FEquipmentTypePopup,    FTechnicalReasonPopup,      FStaffCulpabilityPopup};
}

void TOVLEventCardExtendedFilterForm::TurnFilterOn() {
  TOVLEventCardClassifierForm* page = EventsPage();
  if (!page) return;
  // A reference to the page's own data: the setters below change what the page will filter by, and
  // ApplyFilter makes it take effect.
  TOVLEventCardExtendedFilterData& criteria = *page->FExtendedFilterData;
  // toInt returns 0 for an empty text and for a number beyond the range of int.
  criteria.SetFuncCardNumber(edFuncCardNumber->text().toInt());
  criteria.SetRegistrationGroup(FRegistrationGroupPopup->GetSelectedItems());
  criteria.SetExecution(FExecutionPopup->GetSelectedItems());
  criteria.SetPanelName(FPanelNamePopup->GetSelectedItems());
  criteria.SetSecondEquipment(FSecondEquipmentPopup->GetSelectedItems());
  criteria.SetEstimation(FEstimationPopup->GetSelectedItems());
  criteria.SetStaffCulpability(FStaffCulpabilityPopup->GetSelectedItems());
  criteria.SetTechnicalReason(FTechnicalReasonPopup->GetSelectedItems());
  criteria.SetShortCircuitForm(FShortCircuitFormPopup->GetSelectedItems());
  criteria.SetShortCircuitPlace(FShortCircuitPlacePopup->GetSelectedItems());
  criteria.SetStaffCategory(FStaffCategoryPopup->GetSelectedItems());
  criteria.SetEquipmentType(FEquipmentTypePopup->GetSelectedItems());
  criteria.SetSecondEquipmentName(FSecondEquipmentNamesPopup->GetSelectedItems());
  criteria.SetDescriptionFilterMode(ModeOf(cbDescriptionConditions->currentIndex()));
  criteria.SetDescriptionFilterString(mDescriptionSearchText->toPlainText());
  criteria.SetEnabled(true);
  page->ApplyFilter();
}

void TOVLEventCardExtendedFilterForm::TurnFilterOff() {
  TOVLEventCardClassifierForm* page = EventsPage();
  if (!page) return;
  TOVLEventCardExtendedFilterData& criteria = *page->FExtendedFilterData;
  // Taken before SetEnabled(false), since afterwards the data would no longer show whether they
  // had been in force.
  const bool tookPart = criteria.GetEnabled() && !criteria.IsEmpty();
  criteria.SetEnabled(false);
  // At start the panel is shown right after the page listed its cards: switching off criteria that
  // took no part in that listing would list the same cards again.
  if (!tookPart && OVLCore()->GetIsProgramLoading()) return;
  page->ApplyFilter();
}

void TOVLEventCardExtendedFilterForm::TurnVisualFilterOff() {
  // What was waiting to apply would switch the filter on again behind the released button.
  FApplyFilterTimer->stop();
  // Stopping the timer does not recall messages already in the queue. With a new generation they
  // no longer match: one posted under 7 is ignored once the counter is 8.
  ++FGeneration;
  TurnFilterOff();
  Indicator()->TurnIndicatorOff();
  btnOK->setToolTip(OVLApplyFilterHint());
  // setChecked does not emit clicked, so btnOKClick does not run and the filter is not switched
  // off a second time.
  btnOK->setChecked(false);
}

void TOVLEventCardExtendedFilterForm::btnOKClick() {
  // Serves the user's click, where Qt has already changed the checked state, and OnValueChange,
  // which checks the button itself. A call with the button already checked simply restarts the
  // delay.
  if (btnOK->isChecked()) {
    Indicator()->TurnIndicatorOn();
    btnOK->setToolTip(OVLCancelFilterHint());
    OVLPostMessage(this, OVL_WM_FILTER_RESTART, FGeneration);
  } else {
    FApplyFilterTimer->stop();
    ++FGeneration;
    TurnFilterOff();
    Indicator()->TurnIndicatorOff();
    btnOK->setToolTip(OVLApplyFilterHint());
  }
}

bool TOVLEventCardExtendedFilterForm::event(QEvent* AnEvent) {
  if (auto* message = TOVLMessageEvent::Cast(AnEvent, OVL_WM_FILTER_RESTART)) {
    // Changes in quick succession post several restarts of one generation, and each starts the
    // delay afresh. If the interval were 800 ms, changes at 0 and 300 ms would lead to one apply
    // at about 1100 ms.
    if (message->WParam() == FGeneration) {
      FApplyFilterTimer->stop();
      FApplyFilterTimer->setInterval(TOVLTimerIntervals::FilterApply());
      FApplyFilterTimer->start();
    }
    return true;
  }
  if (auto* message = TOVLMessageEvent::Cast(AnEvent, OVL_WM_FILTER_APPLY)) {
    if (message->WParam() == FGeneration) TurnFilterOn();
    // A stale message is consumed too, so it does not travel on to the base class.
    return true;
  }
  return TCustomExtendedFilterForm::event(AnEvent);
}

void TOVLEventCardExtendedFilterForm::StoreSelections() {
  TFilterStateService* state = FilterStateService();
  // Storing is allowed from the end of a restoring showEvent until hideEvent. Outside that time
  // the remembered selections stay as they are.
  if (!state->GetAllowStore()) return;
  const TFilterStateService::TList lists[] = {
      TFilterStateService::Executions,           TFilterStateService::RegistrationGroups,
      TFilterStateService::PanelNames,           TFilterStateService::SecondEquipments,
      TFilterStateService::SecondEquipmentNames, TFilterStateService::Estimations,
      TFilterStateService::ShortCircuitForms,    TFilterStateService::ShortCircuitPlaces,
      TFilterStateService::StaffCategories,      TFilterStateService::EquipmentTypes,
      TFilterStateService::TechnicalReasons,     TFilterStateService::StaffCulpabilities};
  const QList<TOVLPopup*> popups = Popups();
  // The loop runs over the popups and indexes lists with the same number, so the array must have
  // at least as many entries as Popups() returns.
  for (int i = 0; i < popups.size(); ++i) state->Set(lists[i], *popups[i]->GetSelectedItems());
}

// Common end of every control's change. The handler is called explicitly because setChecked does
// not emit clicked.
void TOVLEventCardExtendedFilterForm::OnValueChange() {
  if (!FCanRaiseOnChange) return;
  StoreSelections();
  btnOK->setChecked(true);
  btnOKClick();
}

void TOVLEventCardExtendedFilterForm::DescriptionConditionChanged() {
  // With a blank text the choice of condition makes no difference worth applying, so text of
  // spaces and line breaks alone starts nothing.
  if (!mDescriptionSearchText->toPlainText().trimmed().isEmpty()) OnValueChange();
}

void TOVLEventCardExtendedFilterForm::DescriptionTextChanged() {
  const QString text = mDescriptionSearchText->toPlainText();
  const QStringList lines = LinesOf(text);
  // No lines still give one visible line, three give three, and eight give five.
  const int visible = std::clamp(int(lines.size()), 1, KMaxVisibleLines);
  // The second test catches the first call: one visible line equals the initial FVisibleLines, yet
  // no fixed height has been set so far.
  if (visible != FVisibleLines || mDescriptionSearchText->maximumHeight() == QWIDGETSIZE_MAX) {
    FVisibleLines = visible;
    const int lineHeight = mDescriptionSearchText->fontMetrics().lineSpacing();
    // The frame and document margin are added at top and bottom. With a frame width of 1, a margin
    // of 4 and a line spacing of 15, three lines need 45 + 2 + 8 = 55 pixels, unless the combo box
    // is taller.
    const int frame = 2 * mDescriptionSearchText->frameWidth() +
                      int(mDescriptionSearchText->document()->documentMargin() * 2);
    for (QPlainTextEdit* memo : {mDescriptionSearchText, mDescriptionSearchTextLabel})
      memo->setFixedHeight(
          std::max(lineHeight * FVisibleLines + frame, cbDescriptionConditions->sizeHint().height()));
  }
  // Five lines fit without a bar; the sixth switches it on.
  mDescriptionSearchText->setVerticalScrollBarPolicy(
      lines.size() > KMaxVisibleLines ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  QString hint;
  for (const QString& line : lines) hint += line + u'\n';
  mDescriptionSearchText->setToolTip(hint);
  mDescriptionSearchTextLabel->setToolTip(hint);
  // Reached on every text change, even when the height stays the same. During construction and
  // resets the muting in OnValueChange stops it.
  if (cbDescriptionConditions->currentIndex() >= 0) OnValueChange();
}

// Works from the memo's current text alone, so repeated calls give the same result; eventFilter
// relies on this when one click triggers it twice.
void TOVLEventCardExtendedFilterForm::LeaveDescription() {
  const QString text = mDescriptionSearchText->toPlainText();
  const QStringList lines = LinesOf(text);
  if (lines.size() <= KMaxVisibleLines) {
    mDescriptionSearchTextLabel->setPlainText(text);
    mDescriptionSearchTextLabel->hide();
    mDescriptionSearchText->show();
    return;
  }
  QStringList shown = lines.mid(0, KMaxVisibleLines);
  qsizetype longest = 0;
  for (const QString& line : shown) longest = std::max(longest, line.size());
  QString& last = shown.last();
  // Makes room for the dots so that the last line does not outgrow the longest one shown. With a
  // longest line of 22 characters, a last line of 20 is cut to 16 and ends at 19, while one of 10
  // stays whole and ends at 13.
  if (last.size() >= longest - 4) last.chop(4);
  last += u"..."_s;
  mDescriptionSearchTextLabel->setPlainText(shown.join(u'\n'));
  // Replaces the tooltip set during typing, so the full text can be read while the shortened one
  // is shown.
  mDescriptionSearchTextLabel->setToolTip(text);
  mDescriptionSearchText->hide();
  mDescriptionSearchTextLabel->show();
}

void TOVLEventCardExtendedFilterForm::EnterDescriptionLabel() {
  mDescriptionSearchTextLabel->hide();
  // The memo must be visible before it is asked to take the focus.
  mDescriptionSearchText->show();
  mDescriptionSearchText->setFocus();
}

// Watches the memos, the captions, the description cell and the panel itself. No event is
// swallowed here: after any branch it goes on to the base class.
bool TOVLEventCardExtendedFilterForm::eventFilter(QObject* AWatched, QEvent* AnEvent) {
  if (AWatched == mDescriptionSearchText && AnEvent->type() == QEvent::FocusOut) {
    LeaveDescription();
  } else if (AWatched == mDescriptionSearchTextLabel && AnEvent->type() == QEvent::FocusIn) {
    EnterDescriptionLabel();
  } else if (AnEvent->type() == QEvent::MouseButtonPress &&
             (qobject_cast<QLabel*>(AWatched) || AWatched == this)) {
    // A click beside the memo leaves it as well.
    if (mDescriptionSearchText->hasFocus()) setFocus();
    // Taking the focus from the memo has already caused a FocusOut and thus one call; this one
    // covers a press while the memo had no focus.
    LeaveDescription();
  } else if (AnEvent->type() == QEvent::Resize && AWatched->objectName() == u"pnlDescription"_s &&
             !mDescriptionSearchText->hasFocus()) {
    LeaveDescription();
  }
  return TCustomExtendedFilterForm::eventFilter(AWatched, AnEvent);
}

// Ends with notifications on, whatever their state was before. A caller that wants to go on
// silently must mute them again, as showEvent does.
void TOVLEventCardExtendedFilterForm::ResetControls() {
  FCanRaiseOnChange = false;
  edFuncCardNumber->clear();
  mDescriptionSearchText->clear();
  // The text is empty by now, so this brings back the editable memo if the shortened one was
  // showing.
  LeaveDescription();
  cbDescriptionConditions->setCurrentIndex(0);
  for (TOVLPopup* popup : Popups()) popup->ClearSelection();
  FCanRaiseOnChange = true;
}

void TOVLEventCardExtendedFilterForm::btnClearClick() {
  ResetControls();
  // The cleared state is remembered, then the filter goes off at once.
  OnValueChange();
  // OnValueChange has just checked the button and posted a restart. This call raises the
  // generation, so that restart is dropped, and releases the button again.
  TurnVisualFilterOff();
}

void TOVLEventCardExtendedFilterForm::showEvent(QShowEvent* AnEvent) {
  TCustomExtendedFilterForm::showEvent(AnEvent);
  Indicator();
  TFilterStateService* state = FilterStateService();
  // Must come before any clearing: btnClearClick below goes through StoreSelections, which would
  // otherwise replace the remembered selections with empty ones.
  state->SetAllowStore(false);
  FCanRaiseOnChange = false;
  for (TOVLPopup* popup : Popups()) {
    // The controls are cleared below: only the cleared choice is shown.
    const TOVLEditTextHold hold(popup);
    popup->UpdateControl();
  }
  FCanRaiseOnChange = true;
  // Clearing resets the controls first.
  if (!OVLUserSettings()->SaveFilterState()) {
    // Storing stays off on this path, so later choices in the panel are not remembered either.
    btnClearClick();
    return;
  }
  // The card number and the description start empty at each show, since just the popup selections
  // are restored below.
  ResetControls();
  const TFilterStateService::TItemList* lists[] = {
      &state->GetExecutions(),        &state->GetRegistrationGroups(),   &state->GetPanelNames(),
      &state->GetSecondEquipments(),  &state->GetSecondEquipmentNames(), &state->GetEstimations(),
      &state->GetShortCircuitForms(), &state->GetShortCircuitPlaces(),   &state->GetStaffCategories(),
      &state->GetEquipmentTypes(),    &state->GetTechnicalReasons(),     &state->GetStaffCulpabilities()};
  const QList<TOVLPopup*> popups = Popups();
  bool restored = false;
  // ResetControls has switched the notifications on again; without this, each restored popup would
  // start an apply of its own.
  FCanRaiseOnChange = false;
  for (int i = 0; i < popups.size(); ++i) {
    // An empty list needs no call, because ResetControls has already cleared the popup.
    if (lists[i]->GetCount() == 0) continue;
    restored = true;
    if (auto* grid = dynamic_cast<TPopupCheckGrid2*>(popups[i]))
      grid->SetSelectedItems(lists[i]);
    else if (auto* tree = dynamic_cast<TOVLPopupCheckTreeList*>(popups[i]))
      tree->SetSelectedItems(lists[i]);
    else if (auto* flat = dynamic_cast<TOVLPopupCheckGrid*>(popups[i]))
      flat->SetSelectedItems(lists[i]);
  }
  FCanRaiseOnChange = true;
  // Allowed only after the loop, which reads the service's own lists; storing a half-restored
  // panel would overwrite those still to be read.
  state->SetAllowStore(true);
  // A restored selection is applied through the delay, as a change of the user's would be.
  if (restored) OnValueChange();
}

void TOVLEventCardExtendedFilterForm::hideEvent(QHideEvent* AnEvent) {
  // Changes made to the controls while the panel is hidden do not touch the remembered selections,
  // which the next showEvent can then restore.
  FilterStateService()->SetAllowStore(false);
  FApplyFilterTimer->stop();
  TCustomExtendedFilterForm::hideEvent(AnEvent);
}
