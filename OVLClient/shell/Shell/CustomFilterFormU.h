#pragma once

// The filter panels of the pages: the base that every panel derives from, with its apply cycle and the
// small frame that shows whether the filter is on.
//
// The apply cycle: a change of a criterion presses the apply button (VisualFilterOn), which posts
// OVL_WM_FILTER_RESTART; each restart starts the apply timer again; when it fires it posts
// OVL_WM_FILTER_APPLY, which applies the filter (TurnFilterOn). A burst of changes applies once, one
// interval (TOVLTimerIntervals::FilterApply) after the last. Releasing the apply button or the clear
// button turns the filter off at once and drops every apply still waiting in the queue.
//
//   class TOVLVoltageFilterForm final : public TCustomFilterForm {
//     ...
//     QWidget* GetFilterIndicatorHostPanel() override { return FIndicatorPanel; }
//     void OnChange() { if (GetCanRaiseOnChange()) VisualFilterOn(FOkButton); }
//   };
//   connect(okButton, &QToolButton::clicked, this, [this] { OnButtonOkClick(FOkButton); });
//   connect(clearButton, &QToolButton::clicked, this, [this] { OnButtonClearClick(FOkButton); });
//
// The apply button is a checkable button (down = filter on). Window thread only.

#include "Shell/PageFormsU.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QTimer;
class TGridUIHelper;
class TOVLGridView;

// The indicator: its label reads "Фильтр включён" with the on image, or "Фильтр выключен" with the off one.
class TOVLFilterIndicatorForm final : public QFrame {
  Q_OBJECT
 public:
  explicit TOVLFilterIndicatorForm(QWidget* AParent = nullptr);

  // The panel (required) loses its frame and caption and holds the indicator alone, filling it; the
  // indicator starts off.
  void AttachToPanel(QWidget* APanel);
  void DetachFromPanel();
  void TurnIndicatorOn();
  void TurnIndicatorOff();
  bool IsTurnedOn() const;

 private:
  QLabel* FLabel;
  QLabel* FImageOn;
  QLabel* FImageOff;
};

QString OVLFilterOnText();
QString OVLFilterOffText();
// The hints of the apply button: while it is up, and while it is down.
QString OVLApplyFilterHint();
QString OVLCancelFilterHint();

class TCustomFilterForm : public TBaseServicedForm {
  OVL_CLASS(TCustomFilterForm)
 public:
  explicit TCustomFilterForm(QWidget* AParent = nullptr);
  ~TCustomFilterForm() override;

  template <class T>
  static void Register();
  static void UnRegister(TClass AClass);

  // Nested updates of the controls; the outermost EndUpdate runs DoFilterUpdate. While an update runs
  // GetCanRaiseOnChange is false and the panels ignore their controls' change signals.
  void BeginUpdate();
  void EndUpdate();
  bool GetCanRaiseOnChange() const { return FUpdateCount == 0; }

  // Before the page is shown with this panel: the controls and the page's filter data are filled, and
  // no DoFilterUpdate runs.
  void PrepareFilter();
  void ResetFilterFields();

  // The click of the apply button (already toggled by the click) and of the clear button.
  void OnButtonOkClick(QAbstractButton* AnOkButton);
  void OnButtonClearClick(QAbstractButton* AnOkButton);
  // Down, indicator on, apply after the interval.
  void VisualFilterOn(QAbstractButton* AButton);
  // Up, and the filter off at once.
  void VisualFilterOff(QAbstractButton* AButton);
  // Timer stopped, indicator off, the page unfiltered; waiting applies are dropped.
  void ResetFilter();
  void TurnFilterIndicator(bool ATurnOn);
  void ResetFilterTimer();

  virtual bool IsTurnedOn();
  virtual void TurnFilterOn() = 0;
  virtual void TurnFilterOff() = 0;

  TOVLFilterIndicatorForm* FilterIndicator();
  QTimer* ApplyFilterTimer() const { return FApplyFilterTimer; }

 protected:
  // The panel control that holds the indicator; asked once, when the indicator is first needed.
  virtual QWidget* GetFilterIndicatorHostPanel() = 0;
  // The outermost update ended.
  virtual void DoFilterUpdate() = 0;
  // Refresh the controls (popups, lists) from the model.
  virtual void DoUpdateFilterControls() {}
  // Copy the controls' values into the page's filter data.
  virtual void DoFillFilterData() {}
  // Every control back to its unrestricted value.
  virtual void DoResetFilterFields() = 0;
  // The delayed apply of the current criteria, without the button or the indicator changing.
  void StartDelayedApply();

  bool event(QEvent* AnEvent) override;
  void showEvent(QShowEvent* AnEvent) override;

 private:
  void OnFilterMessage(qintptr AGeneration);
  void OnApplyFilterTimer();
  void OnDoApplyFilterMessage(qintptr AGeneration);
  // Messages and timer runs of an older generation are stale: a clear or a reset came after them.
  void DropPendingApplies() { ++FGeneration; }

  QPointer<TOVLFilterIndicatorForm> FFilterIndicator;
  QTimer* FApplyFilterTimer;
  int FUpdateCount = 0;
  qintptr FGeneration = 0;
  bool FIndicatorAttached = false;
};

template <class T>
void TCustomFilterForm::Register() {
  OVLRegisterFilterFormClass(OVLServicedFormClassOf<TCustomFilterForm, T>());
}

// The panel of a plain tree page: FilterNode decides each node of the active page's tree (a node with a
// shown child is shown); the focused item keeps its place under the same parent.
class TTreeCustomFilterForm : public TCustomFilterForm {
  OVL_CLASS(TTreeCustomFilterForm)
 public:
  using TCustomFilterForm::TCustomFilterForm;
  void TurnFilterOn() override;
  void TurnFilterOff() override;

 protected:
  // ANode is a node of the tree's data source.
  virtual bool FilterNode(const QModelIndex& ANode) = 0;
  void DoFilterTree(const std::function<bool(const QModelIndex& ANode)>& AFilterFunc);
};

// The panel of a grid page, which remembers the grid's selection around its filtering.
class TGridCustomFilterForm : public TCustomFilterForm {
  OVL_CLASS(TGridCustomFilterForm)
 public:
  using TCustomFilterForm::TCustomFilterForm;
  // The grid of the active page, which must be a grid page.
  TOVLGridView* GetGridView() const;
  // A view object over that grid; the caller owns it.
  std::unique_ptr<TGridUIHelper> GetHelper() const;
  void SaveSelection();
  // Back to the saved state (once), when one was saved.
  void RestoreSelection();

 private:
  std::shared_ptr<ISelectionViewState> FSelectionViewState;
};

// The registered filter panel of the active page's serviced class, when there is one, turns its filter
// and its indicator off (a new item would otherwise be hidden by the filter).
void TurnOffActiveFormFilter();
