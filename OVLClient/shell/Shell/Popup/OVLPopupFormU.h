#pragma once

// The base of every selection popup: a borderless form that either drops down from a popup edit (the
// edit shows the chosen items as text) or stays embedded in a panel. Whatever list it shows, it hands
// its result over the same way: SelectedItems (owned by the popup: read it, copy what you keep),
// SelectedItem, DisplayText and one change callback.
//
//   auto* popup = new TOVLPopupCheckGridVoltage(form, false);
//   popup->AttachToPopupEdit(edit);
//   popup->SetOnChange([this](TOVLPopup*) { ApplyFilter(); });
//   popup->UpdateControlNoChange();
//   ...
//   for (TBaseClassifierItem* item : *popup->GetSelectedItems()) ...
//
// The multi-choice popups apply their search text one filter interval (TOVLTimerIntervals) after the
// last keystroke: each change posts OVL_WM_POPUP_SEARCH to the popup, which restarts its timer.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPopupEdit.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractItemView;
class QLineEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TOVLTreeList;

using TOVLSelectedItems = TOVLBaseItemList<TBaseClassifierItem>;
// Negative, zero or positive as ALeft sorts before, with or after ARight.
using TOVLItemComparison =
    std::function<int(const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight)>;
// The item is offered.
using TOVLItemFilter = std::function<bool(TBaseClassifierItem* AnItem)>;

class TOVLPopup : public QWidget {
  Q_OBJECT
 public:
  using TChangeHandler = std::function<void(TOVLPopup* ASender)>;

  explicit TOVLPopup(QWidget* AnOwner = nullptr);
  ~TOVLPopup() override;

  // The popup becomes the edit's drop-down; the edit's text follows the display text at every close.
  void AttachToPopupEdit(TOVLPopupEdit* APopupEdit);
  void DetachFromPopupEdit();
  // The popup fills the panel and stays visible.
  void AttachToPanel(QWidget* APanel);
  void DetachFromPanel();
  bool PopupEditAttached() const { return !FPopupEdit.isNull(); }
  TOVLPopupEdit* PopupEdit() const { return FPopupEdit; }

  virtual void SetSelectedItem(TBaseClassifierItem* AnItem) = 0;
  // Owned by the popup; how long one list stays valid differs by popup.
  virtual const TOVLSelectedItems* GetSelectedItems() = 0;
  virtual TBaseClassifierItem* GetSelectedItem();
  virtual void SelectAll() = 0;
  virtual void ClearSelection() = 0;
  // Reloads the list from the books.
  virtual void UpdateControl() = 0;
  // Back to the initial search text and modes.
  virtual void ResetControl() = 0;
  // UpdateControl without the change callback (restored also when the update fails).
  void UpdateControlNoChange();
  // While held, the edit keeps its text: a form that refills a popup and clears it right after shows
  // the cleared text only (the text of a refilled list reads every tick of it).
  void HoldEditText(bool AHeld) { FEditTextHeld = AHeld; }

  // "<Несколько значений>" beyond 50 items while truncated; else the short texts joined by ";".
  QString GetDisplayText();
  bool TruncatedDisplayText() const { return FTruncatedDisplayText; }
  void SetTruncatedDisplayText(bool AValue) { FTruncatedDisplayText = AValue; }

  void SetOnChange(TChangeHandler AHandler) { FOnChange = std::move(AHandler); }
  const TChangeHandler& OnChange() const { return FOnChange; }
  void RaiseOnChange() { Change(); }

  // Closes the drop-down when attached to an edit.
  void CloseDropDown();

 protected:
  virtual void Change();
  // The edit shows the current display text.
  void UpdateEditText();
  // How many items GetSelectedItems would give, -1 when only the list tells: the display text of a long
  // selection needs no list made.
  virtual int SelectedCount() { return -1; }
  // The search edit changed: restart the apply timer through the posted message.
  void SearchTextChanged();
  // The timer fired: apply the search text to the list.
  virtual void ApplySearch() {}
  // The search edit takes the focus the popup gets; Tab and Down go on from it into the list.
  void SetKeyboardOrder(QLineEdit* ASearchEdit, QAbstractItemView* AList);
  // Opens the whole page of AClass in a modal window for AnItem, then clears the undo stack and reloads.
  void ShowClassifierPage(TClass AClass, TBaseClassifierItem* AnItem,
                          const std::function<bool(TBaseClassifierItem*)>& AFocusPredicate = {});

  bool event(QEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
  // Enter that no list took closes the drop-down: the ticks made are the choice.
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  QPointer<TOVLPopupEdit> FPopupEdit;
  QPointer<QWidget> FPanel;
  TChangeHandler FOnChange;
  bool FTruncatedDisplayText = true;
  bool FEditTextHeld = false;
  QTimer* FApplyFilterTimer;
  QPointer<QLineEdit> FSearchEdit;
  QPointer<QAbstractItemView> FList;
};

// Holds the popup's edit text for as long as it lives, also when the update raises.
class TOVLEditTextHold {
 public:
  explicit TOVLEditTextHold(TOVLPopup* APopup) : FPopup(APopup) { FPopup->HoldEditText(true); }
  ~TOVLEditTextHold() { FPopup->HoldEditText(false); }
  TOVLEditTextHold(const TOVLEditTextHold&) = delete;
  TOVLEditTextHold& operator=(const TOVLEditTextHold&) = delete;

 private:
  TOVLPopup* FPopup;
};

// The windows the popups open, provided by the screens above the shell at start-up; none set: the
// buttons do nothing.
struct TOVLPopupWindowHooks {
  // The modal page window of a book with the item to show; returns when the window is closed.
  std::function<void(TClass AClassifierClass, TBaseClassifierItem* AnItem,
                     const std::function<bool(TBaseClassifierItem*)>& AFocusPredicate)>
      ShowClassifierPopupForm;
  // The device complex editor of the popup-form controller.
  std::function<void()> EditSecondEquipmentTypeObject;
};
TOVLPopupWindowHooks& OVLPopupWindowHooks();

// ---- shared by the lists of the popups -------------------------------------------------------------

// The colour of names of items that are retired.
QColor OVLNoActualColor();
// The book's items that pass the filter: a tree book depth first (parents first, required fields
// filled), a flat book in its order.
void OVLGetItemListFiltered(TBaseClassifier* ABook, const TOVLItemFilter& AFilter, TOVLSelectedItems& AList);
// A refill without filter, order or empty entry lists what OVLGetItemListFiltered lists without a
// filter: whether the list holds exactly that already (and would be built again as it is).
bool OVLListHoldsTheBookAsIs(const TOVLSelectedItems& AList, const TBaseClassifier& ABook);
// Sorts the list by the comparison (stable).
void OVLSortItemList(TOVLSelectedItems& AList, const TOVLItemComparison& AComparison);
// Shows every node for an empty or blank text, else the nodes whose column text contains it (case
// ignored) and their ancestors. One pass, one relayout.
void OVLFilterTreeList(TOVLTreeList* ATree, int AColumn, const QString& AText);

// The flat models of the popups' grids: a row per record; with ticks, column 0 is the record's tick
// and the other columns' values come from the subclass, without, every column's do.
class TOVLPopupListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TOVLPopupListModel(bool ACheckable) : FCheckable(ACheckable) {}

  // The views read every row again (ticks and texts; the row count is unchanged).
  void AnnounceRowsChanged();

  int rowCount(const QModelIndex& AParent = {}) const override;
  int columnCount(const QModelIndex& AParent = {}) const override;
  QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
  // A tick of column 0 goes to TickRecord.
  bool setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole = Qt::EditRole) override;

 protected:
  virtual int RecordCount() const = 0;
  virtual int ColumnCount() const = 0;
  virtual TBaseClassifierItem* RecordItem(int ARecord) const = 0;
  virtual QVariant CellValue(int ARecord, int AColumn, int ARole) const = 0;
  virtual bool IsRecordTicked(int) const { return false; }
  virtual void TickRecord(int, bool) {}
  // A model that lists its rows when first read: until then no view has read a row.
  virtual bool RowsListed() const { return true; }

  // Announces a reset of the views for its lifetime, ended also when the refill raises.
  class TResetScope final {
   public:
    explicit TResetScope(TOVLPopupListModel& AModel) : FModel(AModel) { FModel.beginResetModel(); }
    ~TResetScope() { FModel.endResetModel(); }
    TResetScope(const TResetScope&) = delete;
    TResetScope& operator=(const TResetScope&) = delete;

   private:
    TOVLPopupListModel& FModel;
  };

 private:
  bool FCheckable;
};

// ---- the parts the popup forms share -------------------------------------------------------------

// The form's column of controls, tight margins.
QVBoxLayout* OVLNewPopupLayout(QWidget* APopup);
// The flat check list of the popups: no header, no lines, column 0 a check box of 25 pixels and column 1
// the stretched text; Space ticks or unticks the focused row.
class TOVLPopupCheckGridView : public TOVLGridView {
  Q_OBJECT
 public:
  TOVLPopupCheckGridView(QWidget* AParent, const QString& AName);
  // Shows the source and sizes its columns.
  void Bind(QAbstractItemModel* ASource);
  // The text over an empty grid; the grids' usual one when empty.
  void SetNoDataText(const QString& AText) { FNoDataText = AText; }

 protected:
  void keyPressEvent(QKeyEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  QString FNoDataText;
};
// Space on a check column: the focused row's check box in AColumn toggles through the view's model.
bool OVLToggleFocusedCheck(QAbstractItemView* AView, int AColumn);
QLineEdit* OVLNewPopupSearchEdit(QWidget* AParent, const QString& AName);
QToolButton* OVLNewPopupButton(QWidget* AParent, const QString& AName, const QString& AText,
                               const QString& AnIcon);
// The select-all and clear-all buttons in a row of their own, a stretch last.
QWidget* OVLNewPopupSelectButtons(QWidget* AParent, const std::function<void()>& ASelectAll,
                                  const std::function<void()>& AClearAll);
