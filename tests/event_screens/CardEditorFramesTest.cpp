// The card editor's culpability grid and function card table frames, driven through their buttons and
// commands as a user would: rows added with the default category, the missing category's message, the
// disabled grid, the focus after a delete; cards created with the editor's numbers, the delete question,
// the move between the tables; columns as wide as their captions.

#include "EventScreens/OVLFunctionCardListFrameU.h"
#include "EventScreens/OVLStaffCulpabilitiesFrameU.h"

#include "EventCards/OVLFuncCardRulesU.h"
#include "cards/CardsModelFixture.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLGridView.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The sink collects the messages that the frames show, so the tests can read their text and
// nothing waits for a user.
class CardEditorFramesTest : public CardsModelFixture {
 protected:
  TScopedMessageSink Messages;
};

using TModel = TOVLStaffCulpabilityItemModel;

TEST_F(CardEditorFramesTest, TheAddButtonGivesARowWithTheDefaultCategory) {
  TframeCardStaffCulpabilities frame;
  frame.SetItems(7, TOVLStaffCulpabilityList());
  frame.AddButton()->click();
  frame.AddButton()->click();
  ASSERT_EQ(frame.Model().GetRecordCount(), 2);
  EXPECT_EQ(frame.Grid()->FocusedRecordIndex(), 1);
  // Rows not yet stored count downwards from -1, so the second one has -2 and cannot collide with
  // a stored, positive ID.
  EXPECT_EQ(frame.Model().GetRecord(1)->GetID(), -2);
  EXPECT_EQ(frame.Model().GetCellText(0, TModel::cStaffCategory), u"00"_s);
  EXPECT_EQ(frame.Model().GetCellText(0, TModel::cStaffCulpability), u"-"_s);
  EXPECT_EQ(frame.findChild<QLabel*>(u"lblTitle"_s)->text(), u"Организационные причины"_s);
}

TEST_F(CardEditorFramesTest, WithoutTheDefaultCategoryTheAddShowsItsMessage) {
  // Has to happen before the click, since the default category is looked up when a row is added.
  Categories->DeleteItem(DefaultCategory);
  TframeSECardStaffCulpabilities frame;
  frame.AddButton()->click();
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_EQ(Messages->Messages()[0].Text,
            u"В базе данных отсутствует значение справочника \"Категории персонала\" с "
            u"идентификатором \"00\", используемое по умолчанию."_s);
  EXPECT_EQ(frame.Model().GetRecordCount(), 0);
}

TEST_F(CardEditorFramesTest, ADisabledGridNeitherAddsNorDeletesNorEdits) {
  TframeSETypeCardStaffCulpabilities frame;
  // Adds one row while the grid is still enabled, so that there is something the refused delete
  // could remove.
  frame.AddButton()->click();
  frame.UpdateEnabledState(false);
  EXPECT_FALSE(frame.AddButton()->isEnabled());
  EXPECT_FALSE(frame.DeleteButton()->isEnabled());
  EXPECT_EQ(frame.Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
  // Called directly, because click() on a disabled button does nothing and would prove only the
  // state of the button. The methods must refuse by themselves.
  frame.AddRecord();
  frame.Grid()->SetFocusedRecordIndex(0);
  frame.DeleteRecord();
  EXPECT_EQ(frame.Model().GetRecordCount(), 1);
}

TEST_F(CardEditorFramesTest, DeletingFocusesTheRowThatMovedUpOrNone) {
  TframeCardStaffCulpabilities frame;
  for (int i = 0; i < 3; ++i) frame.AddButton()->click();
  // The rows have the IDs -1, -2 and -3. Deleting the middle one moves -3 up to index 1, which
  // keeps the focus. Deleting that one leaves nothing at index 1, and the focus goes to none
  // rather than back to row 0.
  frame.Grid()->SetFocusedRecordIndex(1);
  frame.DeleteButton()->click();
  EXPECT_EQ(frame.Grid()->FocusedRecordIndex(), 1);
  EXPECT_EQ(frame.Model().GetRecord(1)->GetID(), -3);
  frame.DeleteButton()->click();
  EXPECT_EQ(frame.Grid()->FocusedRecordIndex(), -1);
  EXPECT_EQ(frame.Model().GetRecordCount(), 1);
}

// Wires two card tables over one event card the way an editor would: each frame has its own data
// source, and the callbacks join the two. The flag false or true tells the first table from the
// second, in the sources as in the frames.
class FunctionCardFrameTest : public CardsModelFixture {
 protected:
  void SetUp() override {
    CardsModelFixture::SetUp();
    Event = NewEventCard(NextID());
    TOVLFunctionCard* stored = NewFunctionCard(Event, FunctionA);
    stored->SetID(NextID());
    // Sets the largest number in use, so the next card made must get 5.
    stored->SetNumber(4);
    First = std::make_unique<TOVLFuncCardDataSource>(Event, nullptr, false);
    Second = std::make_unique<TOVLFuncCardDataSource>(Event, nullptr, true);
    FirstFrame = std::make_unique<TfrmFunctionCardListViewFrame>(nullptr, false);
    SecondFrame = std::make_unique<TfrmFunctionCardListViewFrame>(nullptr, true);
    FirstFrame->SetDataSource(First.get());
    SecondFrame->SetDataSource(Second.get());
    for (TfrmFunctionCardListViewFrame* frame : {FirstFrame.get(), SecondFrame.get()}) {
      // The number is worked out from the event and from the cards of both tables, so a card just
      // created in one table counts for the next one created in the other.
      frame->OnGetNewCardNumber = [this] {
        return TOVLFuncCardRules::GenerateFuncCardNumber(Event, First->GetCards(), Second->GetCards());
      };
      // Notes which card was moved, then lets the sources exchange it; without Synchronize the
      // card would not appear in the other table.
      frame->OnReplaceCardItem = [this](TFuncCardMod* ACard) {
        Moved = ACard;
        TOVLFuncCardDataSource::Synchronize(*First, *Second);
      };
      frame->OnUpdateExternalControlState = [this](TOVLExternalControlAction AnAction) {
        Actions << AnAction;
      };
    }
  }

  TOVLEventCard* Event = nullptr;
  // Declared before the frames, so destroyed after them: the frames were given plain pointers to
  // these sources.
  std::unique_ptr<TOVLFuncCardDataSource> First, Second;
  std::unique_ptr<TfrmFunctionCardListViewFrame> FirstFrame, SecondFrame;
  TFuncCardMod* Moved = nullptr;
  QList<TOVLExternalControlAction> Actions;
  TScopedMessageSink Messages;
};

TEST_F(FunctionCardFrameTest, TwoCreatesNumberPastTheLargestAndFocusTheNewCard) {
  FirstFrame->CreateAction()->trigger();
  SecondFrame->CreateAction()->trigger();
  // The stored card has 4, the first create gives 5, and the second gives 6 although it happens in
  // the other table.
  EXPECT_EQ(First->GetCard(1)->GetNumber(), 5);
  EXPECT_EQ(Second->GetCard(0)->GetNumber(), 6);
  EXPECT_TRUE(Second->GetCard(0)->GetRepeatedAction());
  EXPECT_EQ(FirstFrame->FocusedCard(), First->GetCard(1));
  EXPECT_EQ(Actions, (QList{TOVLExternalControlAction::uecaCreate, TOVLExternalControlAction::uecaCreate}));
  EXPECT_EQ(FirstFrame->MoveAction()->text(), u"Переместить во вторую таблицу"_s);
  EXPECT_EQ(SecondFrame->MoveAction()->text(), u"Переместить в первую таблицу"_s);
}

TEST_F(FunctionCardFrameTest, DeleteAsksAndNoChangesNothing) {
  FirstFrame->Grid()->SetFocusedRecordIndex(0);
  // The answer is set before the trigger because the question is asked and answered within that
  // call.
  Messages->SetNextAnswer(TMessageAnswer::No);
  FirstFrame->DeleteAction()->trigger();
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_EQ(Messages->Messages()[0].Text, u"Удалить выбранную запись?"_s);
  EXPECT_EQ(Messages->Messages()[0].Caption, u"VOR"_s);
  EXPECT_EQ(First->GetRecordCount(), 1);

  Messages->SetNextAnswer(TMessageAnswer::Yes);
  FirstFrame->DeleteAction()->trigger();
  EXPECT_EQ(First->GetRecordCount(), 0);
  // The card had been stored, so the source remembers it among the deleted ones after it has left
  // the table.
  EXPECT_EQ(First->GetDeletedCards().size(), 1);
  EXPECT_FALSE(FirstFrame->DeleteAction()->isEnabled());
}

TEST_F(FunctionCardFrameTest, MoveGoesToTheOtherTableOnlyWhileTheSecondIsShown) {
  FirstFrame->Grid()->SetFocusedRecordIndex(0);
  // The argument says whether the second table is shown. A focused card alone is not enough to
  // enable the move.
  FirstFrame->UpdateCommands(false);
  EXPECT_FALSE(FirstFrame->MoveAction()->isEnabled());
  FirstFrame->UpdateCommands(true);
  ASSERT_TRUE(FirstFrame->MoveAction()->isEnabled());
  // Taken before the move, since the first table no longer has the card afterwards. The checks
  // below show that the same object changes tables and is marked as an update, not as a new card.
  TFuncCardMod* card = FirstFrame->FocusedCard();
  FirstFrame->MoveAction()->trigger();
  EXPECT_EQ(Moved, card);
  EXPECT_EQ(Second->IndexOf(card), 0);
  EXPECT_EQ(card->GetOperation(), opUpdate);
  EXPECT_EQ(First->GetRecordCount(), 0);
}

TEST_F(FunctionCardFrameTest, EveryColumnIsAsWideAsItsCaptionTheHiddenOnesOnceShown) {
  TframeCardStaffCulpabilities culpabilities;
  for (TOVLGridView* grid : {FirstFrame->Grid(), SecondFrame->Grid(), culpabilities.Grid()}) {
    QHeaderView* header = grid->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
      // Qt reports a width of 0 for a hidden section, so each column is shown before it is
      // measured.
      header->setSectionHidden(column, false);
      EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
          << grid->objectName().toStdString() << ": "
          << grid->model()->headerData(column, Qt::Horizontal).toString().toStdString();
    }
  }
}

}  // namespace
