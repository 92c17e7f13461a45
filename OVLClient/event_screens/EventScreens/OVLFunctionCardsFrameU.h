#pragma once

// The tab "Карточки функций VOR" of the card editor: the two function card tables (the second one,
// "Повторная работа", shown only when it is needed) and the property panel of the selected working
// copy. The editor hands in its card and short-circuit working list and takes the copies back:
//
//   auto* tab = new TframeFunctionCards(editor);
//   tab->SetEventCard(card, &circuits, [&] { return editorEquipment; });   // open-time rules included
//   tab->OnUpdateCards = [&](bool AnUpdate) { RebuildDeviceAndComplexCards(AnUpdate); };
//   if (tab->WriteBackSelected()) { tab->First()->SaveFuncCards(circuits);
//   tab->Second()->SaveFuncCards(circuits); }
//
// Nothing reaches the stored cards before the editor saves. Window thread only.

#include "DataSources/OVLFuncCardDataSourceU.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QToolButton;
class TOVLPopupCheckTreeList;
class TOVLPopupEdit;
class TOVLPopupGrid;
class TOVLPopupTreeList;
class TOVLPrimaryEquipment;
class TOVLSEPopupTreeList;
class TframeCardStaffCulpabilities;
class TfrmFunctionCardListViewFrame;

class TframeFunctionCards final : public QWidget {
  Q_OBJECT
 public:
  explicit TframeFunctionCards(QWidget* AParent = nullptr);
  ~TframeFunctionCards() override;

  // The card's copies: through the open-time rules while the card's repeated actuations were never
  // processed (their short circuits join AShortCircuits), else one copy per stored card.
  // AnEquipment gives the editor's primary equipment (the function popup's tree follows it).
  void SetEventCard(TOVLEventCard* AnEventCard, TShortCircuitModList* AShortCircuits,
                    std::function<TOVLPrimaryEquipment*()> AnEquipment);
  TOVLFuncCardDataSource* First() const { return FFirst.get(); }
  TOVLFuncCardDataSource* Second() const { return FSecond.get(); }
  TfrmFunctionCardListViewFrame* FirstFrame() const { return FFirstFrame; }
  TfrmFunctionCardListViewFrame* SecondFrame() const { return FSecondFrame; }
  // Every copy, first table then second.
  QList<TFuncCardMod*> GetAllCards() const;
  // The focused copy of the first table, else of the second; none without focus.
  TFuncCardMod* SelectedCard() const;
  void SelectCard(TFuncCardMod* ACard);

  // ---- the panel ----
  // Fills the panel from the copy; none clears and disables it.
  void UpdateFuncCardControls(TFuncCardMod* ACard);
  // Writes the panel into the copy (required); false after the message of the first bad number.
  bool ModifyFuncCard(TFuncCardMod* ACard);
  // The selected copy written back; false when a number was refused.
  bool WriteBackSelected();
  void BeginChanges();
  void EndChanges();
  // "Обновить описание".
  void RebuildComment();
  // The second table's visibility follows its cards and the "АПВ" + "ПН" rule.
  bool IsRepeatedFunctionCardTableVisible() const;
  void UpdateFunctionCardTablesVisibility();
  // Both tables take what belongs to them; the second table's visibility is recomputed.
  void RaiseFunctionCardDataChanged();
  // Empties both tables (the editor's Cancel).
  void Clear();
  // A focus change of one of the two grids; any other view is a programming error (Exception).
  void FocusedRecordChanged(QObject* AView);
  // The second table takes the first one's column order (matched by caption), visibility, widths and
  // sort order; nothing while the second table is hidden.
  void CopyFirstTableLayout();

  // The device and complex cards are to be rebuilt, with or without estimation update.
  std::function<void(bool AnUpdateEstimation)> OnUpdateCards;
  // The short-circuit dialog for the selected copy; true after OK.
  std::function<bool(TFuncCardMod* ACard)> OnEditShortCircuit;

  // The panel's controls, for the editor and the tests.
  QLineEdit* NumberEdit() const { return edtNumber; }
  QLineEdit* StageEdit() const { return edtStage; }
  QLineEdit* ActuationCountEdit() const { return edtActuationCount; }
  QLineEdit* CapacityEdit() const { return edtCapacity; }
  QLineEdit* ShortCircuitFormEdit() const { return edtShortCircuitForm; }
  QToolButton* ShortCircuitButton() const { return btnShortCircuit; }
  QLineEdit* ShortCircuitPlaceEdit() const { return edtShortCircuitPlace; }
  QLineEdit* ShortCircuitCountEdit() const { return edtShortCircuitCount; }
  QPlainTextEdit* CommentMemo() const { return memComment; }
  TOVLPopupGrid* EstimationPopup() const { return FEstimationPopup; }
  TOVLPopupCheckTreeList* ReasonsPopup() const { return FReasonsPopup; }
  TOVLPopupEdit* ReasonsEdit() const { return edtReasons; }
  TOVLSEPopupTreeList* FunctionPopup() const { return FFunctionPopup; }
  // Attached to no edit: it carries the card's single staff culpability from the fill to the write-back.
  TOVLPopupTreeList* StaffCulpabilityPopup() const { return FStaffCulpabilityPopup; }
  TframeCardStaffCulpabilities* Culpabilities() const { return FCulpabilities; }
  QLabel* RepeatedCaption() const { return lblRepeated; }
  QWidget* Panel() const { return FPanel; }

 private:
  void BuildPanel();
  void FocusChanged(bool AnInSecond);
  void MarkSelectedModified();
  void EstimationChanged();
  void FunctionChanged();
  void RefreshShortCircuitControls(const TFuncCardMod* ACard);
  void RecomputeRepeatedStatus();
  bool IsNegativeWithoutD() const;

  TOVLEventCard* FEventCard = nullptr;
  TShortCircuitModList* FShortCircuits = nullptr;
  std::function<TOVLPrimaryEquipment*()> FEquipment;
  std::unique_ptr<TOVLFuncCardDataSource> FFirst;
  std::unique_ptr<TOVLFuncCardDataSource> FSecond;
  TfrmFunctionCardListViewFrame* FFirstFrame;
  TfrmFunctionCardListViewFrame* FSecondFrame;
  QSplitter* FTables;
  QLabel* lblRepeated;
  QWidget* FPanel = nullptr;
  QLineEdit* edtNumber = nullptr;
  QLineEdit* edtPrimaryEquipment = nullptr;
  QLineEdit* edtPanelName = nullptr;
  TOVLPopupEdit* edtFunction = nullptr;
  QLineEdit* edtStage = nullptr;
  QLineEdit* edtActuationCount = nullptr;
  QLineEdit* edtCapacity = nullptr;
  TOVLPopupEdit* edtEstimation = nullptr;
  TOVLPopupEdit* edtReasons = nullptr;
  QLineEdit* edtShortCircuitForm = nullptr;
  QToolButton* btnShortCircuit = nullptr;
  QLineEdit* edtShortCircuitPlace = nullptr;
  QLineEdit* edtShortCircuitCount = nullptr;
  QPlainTextEdit* memComment = nullptr;
  QPlainTextEdit* memDescription = nullptr;
  QPushButton* btnRebuildComment = nullptr;
  TOVLSEPopupTreeList* FFunctionPopup = nullptr;
  TOVLPopupGrid* FEstimationPopup = nullptr;
  TOVLPopupCheckTreeList* FReasonsPopup = nullptr;
  TOVLPopupTreeList* FStaffCulpabilityPopup = nullptr;
  TframeCardStaffCulpabilities* FCulpabilities = nullptr;
  bool FRecordChanging = false;
  int FUpdateCounter = -1;
  bool FFocusHandling = false;
};
