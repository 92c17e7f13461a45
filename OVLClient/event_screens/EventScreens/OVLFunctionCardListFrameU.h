#pragma once

// One function card table of the card editor with its toolbar "Создать", "Удалить" and "Переместить во
// вторую таблицу" ("Переместить в первую таблицу" on the second). The frame works on the table's data
// source; the editor answers its events:
//
//   auto* frame = new TfrmFunctionCardListViewFrame(tab, false);
//   frame->SetDataSource(&first);
//   frame->OnGetNewCardNumber = [&] { return TOVLFuncCardRules::GenerateFuncCardNumber(card, ...); };
//   frame->OnReplaceCardItem = [&](TFuncCardMod* ACard) { Synchronize(); FocusByGuid(ACard); };
//   frame->OnUpdateExternalControlState = [&](TOVLExternalControlAction) { RefreshControls(); };
//
// Window thread only.

#include "DataSources/OVLFuncCardDataSourceU.h"

#include <QWidget>

#include <functional>

class QAction;
class QToolBar;
class TOVLGridView;

enum class TOVLExternalControlAction { uecaCreate, uecaDelete, uecaMove };

class TfrmFunctionCardListViewFrame final : public QWidget {
  Q_OBJECT
 public:
  TfrmFunctionCardListViewFrame(QWidget* AParent, bool ARepeatAction);

  void SetDataSource(TOVLFuncCardDataSource* ADataSource);
  TOVLFuncCardDataSource* DataSource() const { return FDataSource; }
  TOVLGridView* Grid() const { return FGrid; }
  QAction* CreateAction() const { return FCreateAction; }
  QAction* DeleteAction() const { return FDeleteAction; }
  QAction* MoveAction() const { return FMoveAction; }
  // The focused copy, none without a focused row.
  TFuncCardMod* FocusedCard() const;
  void FocusCard(const TFuncCardMod* ACard);
  // Enables the three commands; on the first table the move also needs the second table shown.
  void UpdateCommands(bool ASecondTableVisible = true);

  // The commands.
  void CreateCard();
  void DeleteCard();
  void MoveCard();

  // The new card's number (1 when unset); the moved card; after every command.
  std::function<int()> OnGetNewCardNumber;
  std::function<void(TFuncCardMod* ACard)> OnReplaceCardItem;
  std::function<void(TOVLExternalControlAction AnAction)> OnUpdateExternalControlState;

 private:
  bool FRepeatAction;
  bool FSecondTableVisible = true;
  TOVLFuncCardDataSource* FDataSource = nullptr;
  TOVLGridView* FGrid;
  QToolBar* FToolBar;
  QAction* FCreateAction;
  QAction* FDeleteAction;
  QAction* FMoveAction;
};
