/*
 * Shows one table of function cards with a toolbar that creates, deletes and moves them. The
 * commands work on the card of the focused grid row and then call the owner's callbacks, which
 * renumber, regroup and refresh. UpdateCommands runs again on focus changes and keeps the last
 * known visibility of the second table, because the move command of the first table depends on it.
 */
#include "EventScreens/OVLFunctionCardListFrameU.h"

#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLGridView.h"

#include <QAction>
#include <QHeaderView>
#include <QToolBar>
#include <QVBoxLayout>

TfrmFunctionCardListViewFrame::TfrmFunctionCardListViewFrame(QWidget* AParent, bool ARepeatAction)
    : QWidget(AParent), FRepeatAction(ARepeatAction) {
  setObjectName(ARepeatAction ? QStringLiteral("frmRepeatedFunctionCards")
                              : QStringLiteral("frmFunctionCards"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FToolBar = new QToolBar(this);
  FToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FCreateAction = FToolBar->addAction(QStringLiteral("Создать"));
  FDeleteAction = FToolBar->addAction(QStringLiteral("Удалить"));
  FMoveAction = FToolBar->addAction(ARepeatAction ? QStringLiteral("Переместить в первую таблицу")
                                                  : QStringLiteral("Переместить во вторую таблицу"));
  FCreateAction->setObjectName(QStringLiteral("actCreate"));
  FDeleteAction->setObjectName(QStringLiteral("actDelete"));
  FMoveAction->setObjectName(QStringLiteral("actMove"));
  connect(FCreateAction, &QAction::triggered, this, &TfrmFunctionCardListViewFrame::CreateCard);
  connect(FDeleteAction, &QAction::triggered, this, &TfrmFunctionCardListViewFrame::DeleteCard);
  connect(FMoveAction, &QAction::triggered, this, &TfrmFunctionCardListViewFrame::MoveCard);
  layout->addWidget(FToolBar);

  FGrid = new TOVLGridView(this);
  FGrid->setObjectName(ARepeatAction ? QStringLiteral("gvRepeatedFunctionCards")
                                     : QStringLiteral("gvFunctionCards"));
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The second table keeps the first one's layout: its columns are not the user's to arrange.
  FGrid->setSortingEnabled(!ARepeatAction);
  FGrid->horizontalHeader()->setSectionsMovable(!ARepeatAction);
  if (ARepeatAction) FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  layout->addWidget(FGrid, 1);
  // Passes the remembered flag on purpose: the default argument is true and would enable the first
  // table's move while the second table is hidden.
  connect(FGrid, &TOVLGridView::FocusedRecordChanged, this, [this] { UpdateCommands(FSecondTableVisible); });
  UpdateCommands();
}

// Null unbinds the frame. The field is set before the grid, so a focus signal sent while the grid
// binds already reads the new source.
void TfrmFunctionCardListViewFrame::SetDataSource(TOVLFuncCardDataSource* ADataSource) {
  FDataSource = ADataSource;
  FGrid->SetDataSource(ADataSource);
  FGrid->FitColumnsToCaptions();
  for (int column :
       {TOVLFuncCardDataSource::cShortCircuitForm, TOVLFuncCardDataSource::cShortCircuitPlace,
        TOVLFuncCardDataSource::cActuationCount, TOVLFuncCardDataSource::cTechnicalReasons,
        TOVLFuncCardDataSource::cControlActionCapacity, TOVLFuncCardDataSource::cSecondEquipmentName})
    FGrid->setColumnHidden(column, true);
  UpdateCommands(FSecondTableVisible);
}

TFuncCardMod* TfrmFunctionCardListViewFrame::FocusedCard() const {
  return FDataSource ? FDataSource->GetCard(FGrid->FocusedRecordIndex()) : nullptr;
}

void TfrmFunctionCardListViewFrame::FocusCard(const TFuncCardMod* ACard) {
  FGrid->SetFocusedRecordIndex(FDataSource && ACard ? FDataSource->IndexOf(ACard) : -1);
}

// With a focused row in the first table and the second table hidden, delete is enabled and move is
// not; in the second table the move needs just the focused row.
void TfrmFunctionCardListViewFrame::UpdateCommands(bool ASecondTableVisible) {
  FSecondTableVisible = ASecondTableVisible;
  const bool bound = FDataSource != nullptr;
  const bool focused = bound && FocusedCard() != nullptr;
  FCreateAction->setEnabled(bound);
  FDeleteAction->setEnabled(focused);
  FMoveAction->setEnabled(focused && (FRepeatAction || ASecondTableVisible));
}

void TfrmFunctionCardListViewFrame::CreateCard() {
  if (!FDataSource) return;
  // The number is asked for before the card exists, so the generator sees the present cards
  // without the new one.
  TFuncCardMod* card = FDataSource->CreateCard(OnGetNewCardNumber ? OnGetNewCardNumber() : 1);
  FocusCard(card);
  if (OnUpdateExternalControlState) OnUpdateExternalControlState(TOVLExternalControlAction::uecaCreate);
}

void TfrmFunctionCardListViewFrame::DeleteCard() {
  TFuncCardMod* card = FocusedCard();
  if (!card) return;
  const TMessageAnswer answer =
      TMessageService::Show({TMessageIcon::Information, TMessageButtons::YesNo, QStringLiteral("VOR"),
                             QStringLiteral("Удалить выбранную запись?")});
  if (answer != TMessageAnswer::Yes) return;
  // The focus leaves the row while the card still exists, so focus handlers can still write to it;
  // only then is it deleted.
  FGrid->SetFocusedRecordIndex(-1);
  FDataSource->DeleteCard(card);
  UpdateCommands(FSecondTableVisible);
  if (OnUpdateExternalControlState) OnUpdateExternalControlState(TOVLExternalControlAction::uecaDelete);
}

// Only flips the card's flag, to true from the first table and to false from the second; the row
// changes tables when OnReplaceCardItem regroups the sources. The enabled state is tested again
// because the method can also be called without the action.
void TfrmFunctionCardListViewFrame::MoveCard() {
  TFuncCardMod* card = FocusedCard();
  if (!card || !FMoveAction->isEnabled()) return;
  card->SetRepeatedAction(!FRepeatAction);
  if (OnReplaceCardItem) OnReplaceCardItem(card);
  if (OnUpdateExternalControlState) OnUpdateExternalControlState(TOVLExternalControlAction::uecaMove);
}
