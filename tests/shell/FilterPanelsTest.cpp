// The filter panel base (apply cycle, clear, indicator) and the remembered filter selections, on a
// stand-in panel that counts what the base asks of it.

#include "Classifiers/OVLVoltageClassifierU.h"
#include "Common/OVLUserSettingsU.h"
#include "Shell/CustomFilterFormU.h"
#include "Shell/FilterStateServiceU.h"

#include "platform/widgets/OVLPostedMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives a panel through its two buttons and Change(), pumps the Qt event loop for real time, then
// reads counters, button state and the indicator label. KInterval is the apply interval in
// milliseconds that the panel fixture installs, so waits are written as fractions or multiples of
// it. The second half checks a shared service that remembers chosen classifier items. It depends
// on global user settings and the classifiers controller, which its fixture puts back or clears.
// After Clear, the service keeps a list only once RestoreFilterState has run with the setting on.
constexpr int KInterval = 60;

// Runs the event loop for about AMilliseconds.
void Wait(int AMilliseconds) {
  // Pumps events instead of sleeping, because timers and posted messages are delivered only while
  // the loop runs.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < AMilliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // One last pass delivers what the final round of the loop may have posted, such as a message
  // queued by a timer that just fired.
  QApplication::processEvents();
}

class TTestFilterForm final : public TCustomFilterForm {
 public:
  TTestFilterForm() {
    auto* column = new QVBoxLayout(this);
    FIndicatorPanel = new QFrame(this);
    FIndicatorPanel->setFrameShape(QFrame::Box);
    Ok = new QToolButton(this);
    Ok->setObjectName(u"btnOk"_s);
    // A checkable button flips its state before clicked is emitted, so OnButtonOkClick already
    // sees the new state.
    Ok->setCheckable(true);
    Clear = new QToolButton(this);
    Clear->setObjectName(u"btnClear"_s);
    column->addWidget(FIndicatorPanel);
    column->addWidget(Ok);
    column->addWidget(Clear);
    connect(Ok, &QToolButton::clicked, this, [this] { OnButtonOkClick(Ok); });
    // Passes Ok, not Clear: it is the apply button whose check mark and tooltip a clear has to
    // reset.
    connect(Clear, &QToolButton::clicked, this, [this] { OnButtonClearClick(Ok); });
  }
  // A change of a control, as a concrete panel's handler makes it.
  void Change() {
    // A change made while an update is open is dropped here, not kept for later.
    if (GetCanRaiseOnChange()) VisualFilterOn(Ok);
  }

  QToolButton* Ok;
  QToolButton* Clear;
  QFrame* FIndicatorPanel;
  // Call counts of the hooks below; the tests compare exact numbers, so a surplus call fails just
  // like a missing one.
  int FilterOn = 0, FilterOff = 0, Updates = 0, ControlsUpdates = 0, Fills = 0, Resets = 0;
  // The panel's own update handler asks for an apply, as panels whose reset changes their controls do.
  bool ApplyOnUpdate = false;

  void TurnFilterOn() override { ++FilterOn; }
  void TurnFilterOff() override { ++FilterOff; }

 protected:
  QWidget* GetFilterIndicatorHostPanel() override { return FIndicatorPanel; }
  void DoFilterUpdate() override {
    ++Updates;
    if (ApplyOnUpdate) VisualFilterOn(Ok);
  }
  void DoUpdateFilterControls() override { ++ControlsUpdates; }
  void DoFillFilterData() override { ++Fills; }
  void DoResetFilterFields() override { ++Resets; }
};

// Panel is a member, so it is constructed before SetUp installs the interval; a panel that read
// the interval in its constructor would miss it.
class FilterPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { TOVLTimerIntervals::SetFilterApply(KInterval); }
  // The interval is static state and would otherwise carry over into later tests.
  void TearDown() override { TOVLTimerIntervals::Reset(); }
  // Needs the indicator label to exist already, since the result of findChild is dereferenced
  // directly.
  QString IndicatorText() { return Panel.findChild<QLabel*>(u"lblFilterIndicator"_s)->text(); }
  TTestFilterForm Panel;
};

TEST_F(FilterPanelTest, ABurstOfChangesAppliesOnceOneIntervalAfterTheLast) {
  QElapsedTimer clock;
  clock.start();
  // Changes come 20 ms apart, less than the 60 ms interval, so each must restart the countdown for
  // the filter to stay unapplied until after the loop.
  for (int i = 0; i < 3; ++i) {
    Panel.Change();
    Wait(KInterval / 3);
  }
  // The last change happened before the final 20 ms wait, hence the subtraction. Wait can overrun,
  // which makes this estimate slightly late; the 5 ms allowance in the check below absorbs that.
  const qint64 lastChange = clock.elapsed() - KInterval / 3;
  EXPECT_EQ(Panel.FilterOn, 0);
  EXPECT_EQ(IndicatorText(), u"Фильтр включён"_s);
  EXPECT_TRUE(Panel.Ok->isChecked());
  EXPECT_EQ(Panel.Ok->toolTip(), u"Отменить фильтр"_s);
  while (Panel.FilterOn == 0 && clock.elapsed() < 5000) Wait(2);
  EXPECT_EQ(Panel.FilterOn, 1);
  EXPECT_GE(clock.elapsed() - lastChange, KInterval - 5);
  // Two further intervals would reveal a second apply left over from the earlier changes.
  Wait(KInterval * 2);
  EXPECT_EQ(Panel.FilterOn, 1);
  EXPECT_TRUE(Panel.IsTurnedOn());
}

TEST_F(FilterPanelTest, ClearTurnsOffAtOnceAndDropsEveryWaitingApply) {
  struct TCase {
    const char* Name;
    bool ApplyOnUpdate;  // the reset itself posts a restart
    bool TimerFired;     // the apply message is already queued
  } cases[] = {{"pending timer", false, false},
               {"restart posted by the reset", true, false},
               {"apply already queued", false, true},
               {"both", true, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh panel per case starts all counters at 0; it still uses the interval set by the
    // fixture.
    TTestFilterForm panel;
    panel.ApplyOnUpdate = c.ApplyOnUpdate;
    panel.Change();
    // The timer is started through a posted message, so events must be pumped once before it can
    // be seen active.
    QApplication::processEvents();
    ASSERT_TRUE(panel.ApplyFilterTimer()->isActive());
    // Emitting timeout by hand runs its slots at once, without the 60 ms wait. No events are
    // pumped between here and the click, so what those slots post is still queued when the clear
    // runs.
    if (c.TimerFired) {
      // The timer fires and queues the apply, which the clear below comes before.
      QMetaObject::invokeMethod(panel.ApplyFilterTimer(), "timeout", Qt::DirectConnection);
    }
    panel.Clear->click();
    EXPECT_EQ(panel.Resets, 1);
    EXPECT_EQ(panel.findChild<QLabel*>(u"lblFilterIndicator"_s)->text(), u"Фильтр выключен"_s);
    EXPECT_FALSE(panel.Ok->isChecked());
    EXPECT_EQ(panel.Ok->toolTip(), u"Применить фильтр"_s);
    EXPECT_FALSE(panel.ApplyFilterTimer()->isActive());
    // Checked before any wait: the turn-off has to happen inside the click itself.
    EXPECT_EQ(panel.FilterOff, 1);
    // 180 ms is long enough for an apply that survived the clear to show up in FilterOn.
    Wait(KInterval * 3);
    EXPECT_EQ(panel.FilterOn, 0);
    EXPECT_FALSE(panel.IsTurnedOn());
  }
}

TEST_F(FilterPanelTest, TheApplyButtonTogglesBetweenPendingAndOff) {
  Panel.Ok->click();
  // The panel counts as turned on as soon as the cycle starts, before TurnFilterOn has been
  // called.
  EXPECT_TRUE(Panel.IsTurnedOn());
  EXPECT_EQ(Panel.Ok->toolTip(), u"Отменить фильтр"_s);
  Panel.Ok->click();
  EXPECT_FALSE(Panel.IsTurnedOn());
  EXPECT_EQ(Panel.Ok->toolTip(), u"Применить фильтр"_s);
  // Releasing the button calls TurnFilterOff even though the pending apply never ran.
  EXPECT_EQ(Panel.FilterOff, 1);
  Wait(KInterval * 3);
  EXPECT_EQ(Panel.FilterOn, 0);
  // A change after the release starts a new cycle that applies.
  Panel.Change();
  Wait(KInterval * 3);
  EXPECT_EQ(Panel.FilterOn, 1);
}

TEST_F(FilterPanelTest, UpdatesNestAndPrepareRunsNoUpdateHandler) {
  Panel.PrepareFilter();
  EXPECT_EQ(Panel.ControlsUpdates, 1);
  EXPECT_EQ(Panel.Fills, 1);
  EXPECT_EQ(Panel.Updates, 0);
  EXPECT_TRUE(Panel.GetCanRaiseOnChange());

  // Depth goes 0, 1, 2. The first EndUpdate brings it to 1 and stays silent; the second reaches 0
  // and runs the update handler once.
  Panel.BeginUpdate();
  Panel.BeginUpdate();
  EXPECT_FALSE(Panel.GetCanRaiseOnChange());
  Panel.Change();
  EXPECT_FALSE(Panel.IsTurnedOn());
  Panel.EndUpdate();
  EXPECT_EQ(Panel.Updates, 0);
  Panel.EndUpdate();
  EXPECT_EQ(Panel.Updates, 1);
  // An unbalanced end stays at depth 0.
  Panel.EndUpdate();
  EXPECT_TRUE(Panel.GetCanRaiseOnChange());
}

TEST(FilterIndicatorTest, AttachesToAPanelAndShowsTheState) {
  TOVLFilterIndicatorForm indicator;
  EXPECT_THROW(indicator.AttachToPanel(nullptr), std::logic_error);
  QFrame panel;
  panel.setFrameShape(QFrame::Panel);
  // Turned on before attaching to show that AttachToPanel resets the state to off.
  indicator.TurnIndicatorOn();
  indicator.AttachToPanel(&panel);
  EXPECT_EQ(panel.frameShape(), QFrame::NoFrame);
  EXPECT_EQ(indicator.parentWidget(), &panel);
  EXPECT_FALSE(indicator.IsTurnedOn());
  indicator.TurnIndicatorOn();
  EXPECT_TRUE(indicator.IsTurnedOn());
  // isHidden is used because the panel is never shown, so isVisible would be false for both
  // images.
  EXPECT_FALSE(indicator.findChild<QLabel*>(u"imgFilterIndicatorOn"_s)->isHidden());
  EXPECT_TRUE(indicator.findChild<QLabel*>(u"imgFilterIndicatorOff"_s)->isHidden());
  // Also needed for the cleanup: panel is destroyed before indicator, and a QWidget deletes its
  // children, while indicator lives on the stack.
  indicator.DetachFromPanel();
  EXPECT_EQ(indicator.parentWidget(), nullptr);
  EXPECT_TRUE(indicator.isHidden());
}

class FilterStateServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The setting is global, so its value is kept here and written back in TearDown.
    FSaved = OVLUserSettings()->SaveFilterState();
    TBaseClassifier::Register<TOVLVoltageClassifier>();
    Voltages = ClassifiersController()->Get<TOVLVoltageClassifier>();
    FVoltage = Voltages->Add();
    FVoltage->SetID(1);
    FOther = Voltages->Add();
    FOther->SetID(2);
    FChosen.AddItem(FVoltage);
    FChosen.AddItem(FOther);
  }
  void TearDown() override {
    OVLUserSettings()->SetSaveFilterState(FSaved);
    // The service and FChosen let go of the items before the controller clears the classifiers
    // they came from.
    FilterStateService()->Clear();
    FChosen.Clear();
    ClassifiersController()->Clear();
  }
  TOVLVoltageClassifier* Voltages = nullptr;
  TBaseClassifierItem* FVoltage = nullptr;
  TBaseClassifierItem* FOther = nullptr;
  TOVLBaseItemList<TBaseClassifierItem> FChosen;
  bool FSaved = false;
};

TEST_F(FilterStateServiceTest, StoresOnlyWithTheSettingOnAndAfterTheFirstRestore) {
  TFilterStateService* service = FilterStateService();
  int restores = 0;
  const auto restore = [&] { ++restores; };

  OVLUserSettings()->SetSaveFilterState(false);
  service->Clear();
  service->SetVoltages(FChosen);
  EXPECT_EQ(service->GetVoltages().GetCount(), 0);
  // With the setting off, a restore neither runs the callback nor opens the service for storing,
  // however often it is called.
  EXPECT_FALSE(service->RestoreFilterState(restore));
  EXPECT_FALSE(service->RestoreFilterState(restore));
  EXPECT_EQ(restores, 0);
  service->SetVoltages(FChosen);
  EXPECT_EQ(service->GetVoltages().GetCount(), 0);

  OVLUserSettings()->SetSaveFilterState(true);
  service->Clear();
  // Without a user energy system or organisation nothing is kept before the first panel restored.
  service->SetEnergyObjects(FChosen);
  EXPECT_EQ(service->GetEnergyObjects().GetCount(), 0);
  // The first restore after Clear runs the callback but returns false; it also unlocks storing.
  // Later restores return true.
  EXPECT_FALSE(service->RestoreFilterState(restore));
  EXPECT_EQ(restores, 1);
  service->SetEnergyObjects(FChosen);
  service->SetVoltages(FChosen);
  EXPECT_EQ(service->GetEnergyObjects().GetCount(), 2);
  EXPECT_TRUE(service->Get(TFilterStateService::Voltages).ContainsItem(FOther));
  EXPECT_TRUE(service->RestoreFilterState(restore));
  EXPECT_EQ(restores, 2);
  // Handing the remembered list back keeps it.
  service->SetVoltages(service->GetVoltages());
  // The list passed in may be the service's own, so a setter that emptied its list before copying
  // would leave 0 here.
  EXPECT_EQ(service->GetVoltages().GetCount(), 2);

  service->Clear();
  for (int list = 0; list < TFilterStateService::ListCount; ++list)
    EXPECT_EQ(service->Get(TFilterStateService::TList(list)).GetCount(), 0) << list;
  // Clear withdraws the permission to store as well, so the next restore counts as a first one
  // again and returns false.
  EXPECT_FALSE(service->GetAllowStore());
  EXPECT_FALSE(service->RestoreFilterState(restore));
  EXPECT_TRUE(service->RestoreFilterState(restore));
}

TEST_F(FilterStateServiceTest, ARememberedItemIsTheBooksCurrentOne) {
  TFilterStateService* service = FilterStateService();
  OVLUserSettings()->SetSaveFilterState(true);
  service->Clear();
  // Called only to unlock storing; no callback is needed, and the result does not matter.
  service->RestoreFilterState({});
  FChosen.AddItem(nullptr);
  service->SetVoltages(FChosen);
  ASSERT_EQ(service->GetVoltages().GetCount(), 3);
  // The book reads an item again (a new object under the same ID) and loses another.
  Voltages->DeleteItem(FVoltage);
  FChosen.RemoveItem(FVoltage);
  TBaseClassifierItem* reread = Voltages->Add();
  reread->SetID(1);
  Voltages->DeleteItem(FOther);
  // Three entries were stored: ID 1, ID 2 and null. ID 1 now resolves to the new object, ID 2 no
  // longer exists and drops out, and null stays, which leaves two in their old order.
  const TFilterStateService::TItemList& remembered = service->GetVoltages();
  ASSERT_EQ(remembered.GetCount(), 2);
  EXPECT_EQ(remembered.GetItem(0), reread);
  // The empty entry of a criterion is kept.
  EXPECT_EQ(remembered.GetItem(1), nullptr);
}

}  // namespace
