/*
 * Runs the filter panels: the indicator that shows on or off, the OK and Clear buttons, and the
 * delayed apply. An apply takes three steps: a posted restart message starts a one-shot timer, its
 * timeout posts an apply message, and that message calls TurnFilterOn. Both messages carry the
 * value of FGeneration at posting and are ignored when it no longer matches, which lets a reset
 * cancel what is still queued. The tree and grid panels at the end work on the active page and
 * save its view state around filtering.
 */
#include "Shell/CustomFilterFormU.h"

#include "Shell/ComplexPageUIHelpersU.h"
#include "Shell/OVLFunctionsU.h"
#include "Shell/OVLPageFormControllerU.h"

#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLPostedMessages.h"
#include "platform/widgets/OVLTreeList.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TCustomFilterForm, TBaseServicedForm)
OVL_DEFINE_CLASS(TTreeCustomFilterForm, TCustomFilterForm)
OVL_DEFINE_CLASS(TGridCustomFilterForm, TCustomFilterForm)

QString OVLFilterOnText() { return u"Фильтр включён"_s; }
QString OVLFilterOffText() { return u"Фильтр выключен"_s; }
QString OVLApplyFilterHint() { return u"Применить фильтр"_s; }
QString OVLCancelFilterHint() { return u"Отменить фильтр"_s; }

// ---- TOVLFilterIndicatorForm -------------------------------------------------------------------------

TOVLFilterIndicatorForm::TOVLFilterIndicatorForm(QWidget* AParent) : QFrame(AParent) {
  setObjectName(u"OVLFilterIndicatorForm"_s);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(4);
  FImageOn = new QLabel(this);
  FImageOn->setObjectName(u"imgFilterIndicatorOn"_s);
  FImageOn->setPixmap(TOVLImages::Pixmap(u"FILTER_ON_16X16"_s));
  FImageOff = new QLabel(this);
  FImageOff->setObjectName(u"imgFilterIndicatorOff"_s);
  FImageOff->setPixmap(TOVLImages::Pixmap(u"FILTER_OFF_16X16"_s));
  FLabel = new QLabel(OVLFilterOffText(), this);
  FLabel->setObjectName(u"lblFilterIndicator"_s);
  row->addWidget(FImageOn);
  row->addWidget(FImageOff);
  row->addWidget(FLabel, 1);
  // Matches the label's initial text, so the form starts out in the off state.
  FImageOn->hide();
}

void TOVLFilterIndicatorForm::AttachToPanel(QWidget* APanel) {
  if (!APanel) throw std::logic_error("TOVLFilterIndicatorForm.AttachToPanel: APanel = nil");
  if (auto* frame = qobject_cast<QFrame*>(APanel)) frame->setFrameShape(QFrame::NoFrame);
  if (auto* box = qobject_cast<QGroupBox*>(APanel)) {
    box->setTitle({});
    box->setFlat(true);
  }
  // A layout already on the panel is reused, because a widget can have just one.
  QLayout* layout = APanel->layout();
  if (!layout) {
    layout = new QHBoxLayout(APanel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  setParent(APanel);
  layout->addWidget(this);
  // Qt hides a widget when its parent changes, so it has to be shown again explicitly.
  show();
  TurnIndicatorOff();
}

void TOVLFilterIndicatorForm::DetachFromPanel() {
  hide();
  if (QWidget* panel = parentWidget(); panel && panel->layout()) panel->layout()->removeWidget(this);
  // From here on no parent deletes the form; whoever detaches it must do so.
  setParent(nullptr);
}

void TOVLFilterIndicatorForm::TurnIndicatorOn() {
  FLabel->setText(OVLFilterOnText());
  FImageOff->hide();
  FImageOn->show();
}

void TOVLFilterIndicatorForm::TurnIndicatorOff() {
  FLabel->setText(OVLFilterOffText());
  FImageOn->hide();
  FImageOff->show();
}

// The label's text is the state itself. The on and off texts must stay different, and setting the
// label elsewhere would change the answer.
bool TOVLFilterIndicatorForm::IsTurnedOn() const { return FLabel->text() == OVLFilterOnText(); }

// ---- TCustomFilterForm -------------------------------------------------------------------------------

TCustomFilterForm::TCustomFilterForm(QWidget* AParent) : TBaseServicedForm(AParent) {
  FApplyFilterTimer = new QTimer(this);
  FApplyFilterTimer->setObjectName(u"tmrApplyFilter"_s);
  FApplyFilterTimer->setSingleShot(true);
  FApplyFilterTimer->setInterval(TOVLTimerIntervals::FilterApply());
  connect(FApplyFilterTimer, &QTimer::timeout, this, &TCustomFilterForm::OnApplyFilterTimer);
  // The host panel is the derived panel's: the indicator is attached once that panel exists.
  FFilterIndicator = new TOVLFilterIndicatorForm(this);
  // Until it is attached the indicator is a child outside any layout and would otherwise appear in
  // the panel's corner.
  FFilterIndicator->hide();
}

TCustomFilterForm::~TCustomFilterForm() {
  FApplyFilterTimer->stop();
  // The pointer reads null if the host panel was destroyed first and took the indicator with it,
  // which prevents a second delete.
  if (FFilterIndicator) {
    FFilterIndicator->DetachFromPanel();
    delete FFilterIndicator.data();
  }
}

void TCustomFilterForm::UnRegister(TClass AClass) {
  if (TOVLPageFormController::HasInstance()) OVLPageFormController()->UnRegisterFilterForm(AClass);
}

TOVLFilterIndicatorForm* TCustomFilterForm::FilterIndicator() {
  if (!FIndicatorAttached && FFilterIndicator) {
    // Set before attaching, so a call that comes back here while the indicator is being shown does
    // not attach it twice. The host panel comes from the derived class, hence the first use and
    // not the constructor.
    FIndicatorAttached = true;
    FFilterIndicator->AttachToPanel(GetFilterIndicatorHostPanel());
  }
  return FFilterIndicator;
}

void TCustomFilterForm::showEvent(QShowEvent* AnEvent) {
  FilterIndicator();
  TBaseServicedForm::showEvent(AnEvent);
}

void TCustomFilterForm::BeginUpdate() { ++FUpdateCount; }

void TCustomFilterForm::EndUpdate() {
  // Calls nest: after two BeginUpdate calls the first EndUpdate lowers the count to 1 and does
  // nothing, the second reaches 0 and runs DoFilterUpdate. An EndUpdate without a matching begin
  // leaves the count at 0 but still runs the update.
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount == 0) DoFilterUpdate();
}

void TCustomFilterForm::PrepareFilter() {
  FilterIndicator();
  BeginUpdate();
  DoUpdateFilterControls();
  DoFillFilterData();
  // The count is zeroed directly instead of through EndUpdate, so controls and criteria are filled
  // without running DoFilterUpdate. This also ends any outer BeginUpdate.
  FUpdateCount = 0;
}

void TCustomFilterForm::ResetFilterFields() {
  BeginUpdate();
  DoResetFilterFields();
  EndUpdate();
}

void TCustomFilterForm::OnButtonOkClick(QAbstractButton* AnOkButton) {
  if (!AnOkButton) return;
  // Qt has already toggled a checkable button when it reports the click, so this is the new state.
  if (AnOkButton->isChecked())
    VisualFilterOn(AnOkButton);
  else
    VisualFilterOff(AnOkButton);
}

void TCustomFilterForm::OnButtonClearClick(QAbstractButton* AnOkButton) {
  ResetFilterFields();
  if (AnOkButton) {
    AnOkButton->setChecked(false);
    AnOkButton->setToolTip(OVLApplyFilterHint());
  }
  // The reset may have asked for an apply (a change handler of the panel): the indicator says off, so
  // the page is shown unfiltered and nothing waiting applies the criteria again.
  ResetFilter();
}

void TCustomFilterForm::VisualFilterOn(QAbstractButton* AButton) {
  if (AButton) {
    AButton->setChecked(true);
    AButton->setToolTip(OVLCancelFilterHint());
  }
  // The indicator says on at once, while the filter itself is applied after the message and the
  // timer.
  TurnFilterIndicator(true);
  OVLPostMessage(this, OVL_WM_FILTER_RESTART, FGeneration);
}

void TCustomFilterForm::VisualFilterOff(QAbstractButton* AButton) {
  if (AButton) {
    AButton->setChecked(false);
    AButton->setToolTip(OVLApplyFilterHint());
  }
  ResetFilter();
}

// Leaves button and indicator as they are. Several calls in quick succession each restart the
// timer, so three fast changes lead to one apply.
void TCustomFilterForm::StartDelayedApply() { OVLPostMessage(this, OVL_WM_FILTER_RESTART, FGeneration); }

void TCustomFilterForm::ResetFilter() {
  // Stopping the timer covers an apply that is still waiting, dropping the pending ones covers
  // messages already in the queue. Both come before TurnFilterOff, or a late apply would switch
  // the filter on again.
  ResetFilterTimer();
  DropPendingApplies();
  TurnFilterIndicator(false);
  TurnFilterOff();
  OVLSetScreenCursorBusy(false);
}

void TCustomFilterForm::TurnFilterIndicator(bool ATurnOn) {
  TOVLFilterIndicatorForm* indicator = FilterIndicator();
  if (!indicator) return;
  if (ATurnOn)
    indicator->TurnIndicatorOn();
  else
    indicator->TurnIndicatorOff();
}

void TCustomFilterForm::ResetFilterTimer() { FApplyFilterTimer->stop(); }

bool TCustomFilterForm::IsTurnedOn() {
  TOVLFilterIndicatorForm* indicator = FilterIndicator();
  return indicator && indicator->IsTurnedOn();
}

bool TCustomFilterForm::event(QEvent* AnEvent) {
  if (auto* message = TOVLMessageEvent::Cast(AnEvent, OVL_WM_FILTER_RESTART)) {
    OnFilterMessage(message->WParam());
    return true;
  }
  if (auto* message = TOVLMessageEvent::Cast(AnEvent, OVL_WM_FILTER_APPLY)) {
    OnDoApplyFilterMessage(message->WParam());
    return true;
  }
  return TBaseServicedForm::event(AnEvent);
}

void TCustomFilterForm::OnFilterMessage(qintptr AGeneration) {
  // A message posted under generation 4 is ignored once the panel has moved on to 5.
  if (AGeneration != FGeneration) return;
  FApplyFilterTimer->stop();
  // Read again at each start, so a changed interval takes effect without a new panel.
  FApplyFilterTimer->setInterval(TOVLTimerIntervals::FilterApply());
  FApplyFilterTimer->start();
}

void TCustomFilterForm::OnApplyFilterTimer() {
  FApplyFilterTimer->stop();
  // Posted and not applied directly: a reset between the timeout and the delivery can still cancel
  // it through the generation.
  OVLPostMessage(this, OVL_WM_FILTER_APPLY, FGeneration);
}

void TCustomFilterForm::OnDoApplyFilterMessage(qintptr AGeneration) {
  if (AGeneration != FGeneration) return;
  TurnFilterOn();
  OVLSetScreenCursorBusy(false);
}

void TurnOffActiveFormFilter() {
  TOVLPageFormController* controller = OVLPageFormController();
  TCustomPageForm* page = controller->GetActivePage();
  if (!page) return;
  // The panel is found through the active page's serviced class; a page without one is left as it
  // is.
  if (TCustomFilterForm* panel = controller->GetFilterFormByServicedClass(page->GetServicedClass())) {
    panel->TurnFilterOff();
    panel->TurnFilterIndicator(false);
  }
}

// ---- tree and grid panels ------------------------------------------------------------------------------

void TTreeCustomFilterForm::TurnFilterOn() {
  DoFilterTree([this](const QModelIndex& ANode) { return FilterNode(ANode); });
}

// Goes the same way as switching on, with a default test in place of FilterNode, so selection and
// view state are kept here too.
void TTreeCustomFilterForm::TurnFilterOff() { DoFilterTree(DefaultTreeListFilter); }

void TTreeCustomFilterForm::DoFilterTree(const std::function<bool(const QModelIndex&)>& AFilterFunc) {
  auto* page = dynamic_cast<TCustomTreeListPageForm*>(OVLPageFormController()->GetActivePage());
  TOVLTreeList* tree = page ? page->GetTreeView() : nullptr;
  // Without an active tree page this does nothing, unlike GetGridView, which throws.
  if (!tree) return;
  TTreeListUIHelper helper(tree, 0, page);
  // The state is read before the nodes are filtered and put back after EndUpdate, when the tree
  // has its new set of visible nodes.
  const std::shared_ptr<ISelectionViewState> state = helper.GetSelectionState();
  helper.BeginUpdate();
  OVLFilterTreeList(tree, AFilterFunc);
  helper.EndUpdate();
  helper.RestoreSelectionState(state, true);
}

TOVLGridView* TGridCustomFilterForm::GetGridView() const {
  auto* page = dynamic_cast<TCustomGridPageForm*>(OVLPageFormController()->GetActivePage());
  if (!page) throw std::logic_error("TGridCustomFilterForm.GetGridView: the active page is not a grid page");
  return page->GetGridView();
}

std::unique_ptr<TGridUIHelper> TGridCustomFilterForm::GetHelper() const {
  TOVLGridView* grid = GetGridView();
  if (!grid) return nullptr;
  // A new helper is made per call, so what lasts from SaveSelection to RestoreSelection is
  // FSelectionViewState alone.
  return std::make_unique<TGridUIHelper>(
      grid, dynamic_cast<TCustomClassifierPageForm*>(OVLPageFormController()->GetActivePage()));
}

void TGridCustomFilterForm::SaveSelection() {
  if (std::unique_ptr<TGridUIHelper> helper = GetHelper()) FSelectionViewState = helper->GetSelectionState();
}

void TGridCustomFilterForm::RestoreSelection() {
  if (!FSelectionViewState) return;
  if (std::unique_ptr<TGridUIHelper> helper = GetHelper())
    helper->RestoreSelectionState(FSelectionViewState, true);
  // A saved state is used once: a second RestoreSelection without a new save returns at the top.
  FSelectionViewState.reset();
}
