#pragma once

// The modal editor of one event card: create, copy, edit or view. It works on working copies of the
// function cards, short circuits, device and complex cards and attachments, and writes them back in one
// transaction on "OK" or "Применить"; a failed save leaves the database and memory as before. The event
// card commands drive it:
//
//   TOVLEventCardEdValueForm editor(nullptr, card, /*copy attachments*/ false, /*new*/ true);
//   editor.SetCanEditCard(lockTaken);
//   editor.RegisterFuncCard([&](TFuncCardMod* ACopy) { ... });   // copy command, before exec()
//   int result = editor.exec();                                   // mrOk, mrCancel or mrClose
//   if (result == TOVLEventCardEdValueForm::mrOk || editor.WasApplied()) ...
//
// An editor that may edit a stored card renews the card's lock (taken by the command) while it is open
// and releases it when it closes; a new card is locked after its first save. Window thread only.

#include "EventCards/OVLCardModsU.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class TOVLAttachmentsDataSource;
class TOVLEventCardLockRenewer;
class TOVLGridView;
class TOVLPrimaryEquipment;
class TframeFunctionCards;
class TframeSECards;
class TframeSETypeCards;

class TOVLEventCardEdValueForm : public QDialog {
  Q_OBJECT
 public:
  // The modal results the commands read from exec().
  enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrClose = 8 };
  // The tabs of pgeEvent, in order.
  enum TTab { tabMain, tabFunctionCards, tabDeviceCards, tabComplexCards };

  // The card is required (std::logic_error). Create: (card, false, true); edit: (card, false, false);
  // copy: (clone, true, true).
  TOVLEventCardEdValueForm(QWidget* AnOwner, TOVLEventCard* AnEventCard, bool ACopyAttachmentsMode,
                           bool AForCreateNew);
  ~TOVLEventCardEdValueForm() override;

  // False: read-only view, "OK" and "Применить" disabled and nothing saved.
  void SetCanEditCard(bool AValue);
  bool CanEditCard() const { return FCanEditCard; }
  // True after a successful "Применить".
  bool WasApplied() const { return FWasApplied; }
  // Adds one new function card, filled by AFill, to the table of its repeated flag.
  TFuncCardMod* RegisterFuncCard(const std::function<void(TFuncCardMod*)>& AFill);

  TOVLEventCard* EventCard() const { return FOriginalItem; }

  // The required fields still missing: true, or false with the message.
  bool Validate(QString& AMessage);
  // "Применить": true when the card was saved.
  bool Apply();
  // The tab guard: whether the page may change to ATab (a warning when it may not).
  bool CanChangeTab(int ATab);
  // "Выбрать".
  void SelectPrimaryEquipment();
  // The attachment commands.
  void AddAttachment();
  void DeleteAttachment();
  void DownloadAttachment();

  // The primary equipment choice; tests replace it. True when an item was chosen.
  using TPrimaryEquipmentSelector = std::function<bool(TOVLPrimaryEquipment*& AnEquipment)>;
  static void SetPrimaryEquipmentSelector(TPrimaryEquipmentSelector ASelector);

  // The controls, for the commands and the tests.
  QTabWidget* Pages() const { return pgeEvent; }
  QLineEdit* InternalNumberEdit() const { return edInternalNumber; }
  QLineEdit* DateEdit() const { return dtTimestampDate; }
  QTimeEdit* TimeEdit() const { return tmTimestampTime; }
  QLineEdit* PrimaryEquipmentEdit() const { return edPrimaryEquipment; }
  QPushButton* SelectPrimaryEquipmentButton() const { return btnSelectPrimaryEquipment; }
  QPlainTextEdit* DescriptionMemo() const { return memDescription; }
  QLineEdit* LetterTitleEdit() const { return edLetterTitle; }
  QPlainTextEdit* LetterAbstractMemo() const { return memLetterAbstract; }
  QCheckBox* NeedCorrectBox() const { return chkNeedCorrect; }
  QPushButton* ApplyButton() const { return btnApply; }
  QPushButton* OkButton() const { return btnOK; }
  QPushButton* CancelButton() const { return btnCancel; }
  TOVLGridView* AttachmentsGrid() const { return FAttachmentsGrid; }
  TOVLAttachmentsDataSource* Attachments() const { return FAttachmentsDataSource.get(); }
  QAction* AddAttachmentAction() const { return actAddAttachment; }
  QAction* DownloadAttachmentAction() const { return actDownloadAttachment; }
  QAction* DeleteAttachmentAction() const { return actDeleteAttachment; }
  TframeFunctionCards* FunctionCards() const { return FFrameFunctionCards; }
  TframeSECards* DeviceCards() const { return FFrameSECards; }
  TframeSETypeCards* ComplexCards() const { return FFrameSETypeCards; }
  // The short-circuit working list the short-circuit dialog edits.
  TShortCircuitModList& ShortCircuits() { return FInternalShortCircuits; }
  // The modal result "Отмена" ends with: Cancel, Close after a successful "Применить".
  int CancelResult() const { return FCancelResult; }
  // Whether this editor holds the card's lock now.
  bool HoldsLock() const;

  // OK, Cancel (Close) and the window's close button end here; a refused OK keeps the dialog open.
  void done(int AResult) override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* AnEvent) override;
  // The hint of the actuation-count edit: narrow, beside the edit, shown for 5 s.
  bool eventFilter(QObject* AWatched, QEvent* AnEvent) override;
  void closeEvent(QCloseEvent* AnEvent) override;

 private:
  void BuildControls();
  void InitializeSecondEquipmentTab();
  void UpdateControls();
  void UpdateCaption();
  void UpdatePrimaryEquipmentControls();
  void UpdateControlsState();
  void UpdateAttachmentButtons();
  void RebuildEquipmentCards(bool AnUpdateEstimation);
  void PageChanged(int AnIndex);
  void NeedCorrectToggled(bool AChecked);
  bool EditShortCircuit(TFuncCardMod* ACard);
  TDateTime EnteredTimestamp() const;
  // The save of every step in one transaction; raises the first failure with memory put back.
  void SaveCardsData();
  void SaveAttachments();
  void SaveShortCircuits(class TOVLCardSaveScope& AScope);
  // The lock of a stored card: renewed from now on; false (with the message) when another holds it.
  bool EnsureLock();
  void LockLost();
  void ReleaseLock();
  void ClearWorkingCopies();

  TOVLEventCard* FOriginalItem;
  bool FForCreateNew;
  bool FCopyAttachmentsMode = false;
  bool FCanEditCard = true;
  bool FWasApplied = false;
  bool FRepeatedActionProcessed = false;
  bool FLockLost = false;
  bool FPageChanging = false;
  bool FNeedCorrectChanging = false;
  int FCancelResult = mrCancel;
  int FCurrentPage = tabMain;
  TOVLPrimaryEquipment* FSelectedPrimaryEquipment = nullptr;
  TShortCircuitModList FInternalShortCircuits;
  std::unique_ptr<TOVLAttachmentsDataSource> FAttachmentsDataSource;
  std::unique_ptr<TOVLEventCardLockRenewer> FLockRenewer;
  std::unique_ptr<TOVLEventCardLockRenewer> FLostLockRenewer;  // abandoned when the lock was lost

  QTabWidget* pgeEvent = nullptr;
  QLineEdit* edInternalNumber = nullptr;
  QLineEdit* dtTimestampDate = nullptr;
  QTimeEdit* tmTimestampTime = nullptr;
  QLineEdit* edExternalNumber = nullptr;
  QLineEdit* edPrimaryEquipment = nullptr;
  QLineEdit* edEnergyObject = nullptr;
  QLineEdit* edVoltage = nullptr;
  QPushButton* btnSelectPrimaryEquipment = nullptr;
  QPlainTextEdit* memDescription = nullptr;
  QLineEdit* edLetterTitle = nullptr;
  QPlainTextEdit* memLetterAbstract = nullptr;
  TOVLGridView* FAttachmentsGrid = nullptr;
  QAction* actAddAttachment = nullptr;
  QAction* actDownloadAttachment = nullptr;
  QAction* actDeleteAttachment = nullptr;
  QCheckBox* chkNeedCorrect = nullptr;
  QPushButton* btnApply = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  TframeFunctionCards* FFrameFunctionCards = nullptr;
  TframeSECards* FFrameSECards = nullptr;
  TframeSETypeCards* FFrameSETypeCards = nullptr;
};
