// The short-circuit dialog as the card editor opens it: the function card's short circuit focused, the
// toolbar's create and delete, OK refused while a place is missing, Cancel leaving the editor's list and
// the function card as they were.

#include "EventScreens/OVLSelectShortCircuitDialogU.h"

#include "cards/CardsModelFixture.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLGridView.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The tests drive the dialog through its own actions and buttons, over one event card with two
// stored short circuits. Each stored one is wrapped in a TShortCircuitMod, and the dialog gets the
// list and the function card by pointer. The outcome is therefore read from these two after the
// click: the operation mark of each list entry and the short circuit the function card points to.
class ShortCircuitDialogTest : public CardsModelFixture {
 protected:
  void SetUp() override {
    CardsModelFixture::SetUp();
    // Both books are registered after the base set-up and removed before the base tear-down, in
    // reverse order.
    TBaseClassifier::Register<TOVLShortCircuitForms>();
    TBaseClassifier::Register<TOVLShortCircuitPlaces>();
    auto* places = ClassifiersController()->Get<TOVLShortCircuitPlaces>();
    Line = OVLNamedItem<TOVLShortCircuitPlace>(places->Add(), u"ВЛ"_s, NextID());
    Event = NewEventCard(NextID());
    // Two short circuits, so that opening on index 1 can be told from simply focusing the first
    // row.
    for (int i = 0; i < 2; ++i) {
      TOVLShortCircuit* stored = NewShortCircuit(Event);
      stored->SetID(NextID());
      stored->SetShortCircuitPlace(Line);
      Circuits.push_back(std::make_unique<TShortCircuitMod>(stored));
    }
    // The function card points to an entry owned by Circuits; Circuits is declared first and so is
    // destroyed last.
    FuncCard.SetShortCircuit(Circuits[1].get());
  }
  void TearDown() override {
    TBaseClassifier::Unregister<TOVLShortCircuitPlaces>();
    TBaseClassifier::Unregister<TOVLShortCircuitForms>();
    CardsModelFixture::TearDown();
  }

  TOVLShortCircuitPlace* Line = nullptr;
  TOVLEventCard* Event = nullptr;
  TShortCircuitModList Circuits;
  TFuncCardMod FuncCard;
  TScopedMessageSink Messages;
};

TEST_F(ShortCircuitDialogTest, OpensOnTheFunctionCardsShortCircuit) {
  TOVLSelectShortCircuitDlg dialog(nullptr, Event, &FuncCard, &Circuits);
  EXPECT_EQ(dialog.windowTitle(), u"Короткие замыкания"_s);
  EXPECT_EQ(dialog.Grid()->FocusedRecordIndex(), 1);
  EXPECT_EQ(dialog.CreateAction()->text(), u"Создать"_s);
  EXPECT_EQ(dialog.DeleteAction()->toolTip(), u"Удалить"_s);
  EXPECT_THROW(TOVLSelectShortCircuitDlg(nullptr, Event, nullptr, &Circuits), std::logic_error);
}

TEST_F(ShortCircuitDialogTest, OkStaysOpenWhileANewRecordHasNoPlace) {
  TOVLSelectShortCircuitDlg dialog(nullptr, Event, &FuncCard, &Circuits);
  dialog.CreateAction()->trigger();
  EXPECT_EQ(dialog.Grid()->RecordCount(), 3);
  dialog.findChild<QPushButton*>(u"btnOK"_s)->click();
  // Rejected is also the result of a QDialog that was never closed; the message below shows that
  // the click was handled and refused.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_EQ(Messages->Messages()[0].Text, u"Не заполнено обязательное поле:\nМесто КЗ"_s);
  // The grid has three records while the editor's list still has two: the new record does not
  // reach the list before an accepted OK.
  EXPECT_EQ(Circuits.size(), 2u);
}

TEST_F(ShortCircuitDialogTest, DeleteThenOkWithoutFocusLeavesTheCardWithoutShortCircuit) {
  TOVLSelectShortCircuitDlg dialog(nullptr, Event, &FuncCard, &Circuits);
  dialog.DeleteAction()->trigger();
  dialog.Grid()->SetFocusedRecordIndex(-1);
  dialog.DeleteAction()->trigger();  // nothing focused: nothing more
  dialog.findChild<QPushButton*>(u"btnOK"_s)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // A deleted entry stays in the list and is only marked, so index 1 is still valid here.
  EXPECT_EQ(Circuits[1]->GetOperation(), opDelete);
  EXPECT_EQ(Circuits[0]->GetOperation(), opNone);
  EXPECT_EQ(FuncCard.GetShortCircuit(), nullptr);
}

TEST_F(ShortCircuitDialogTest, CancelChangesNothing) {
  {
    TOVLSelectShortCircuitDlg dialog(nullptr, Event, &FuncCard, &Circuits);
    // Record 0 is edited and record 1 deleted, so both kinds of change have to be dropped. The
    // block destroys the dialog before the checks.
    dialog.DataSource()->SetValue(0, TOVLShortCircuitDataSource::cShortCircuitCount, 5);
    dialog.DeleteAction()->trigger();
    dialog.findChild<QPushButton*>(u"btnCancel"_s)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_EQ(Circuits[0]->GetShortCircuitCount(), 1);
  EXPECT_EQ(Circuits[0]->GetOperation(), opNone);
  EXPECT_EQ(Circuits[1]->GetOperation(), opNone);
  EXPECT_EQ(FuncCard.GetShortCircuit(), Circuits[1].get());
}

}  // namespace
