// The function card tab of the card editor over a card never processed: the open-time rules fill the
// two tables, the second one shows for auto-reclosing with "ПН", the panel shows and writes back the
// selected copy with the messages of bad numbers, and opening and cancelling leaves the card as stored.

#include "EventScreens/OVLFunctionCardsFrameU.h"

#include "EventCards/OVLFuncCardRulesU.h"
#include "EventScreens/OVLFunctionCardListFrameU.h"
#include "EventScreens/OVLStaffCulpabilitiesFrameU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "cards/CardsModelFixture.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLGridView.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Fixture for a tab opened on a single event card. Each test first stores the function cards it
// needs, then calls Open(), because the rules that split and distribute the cards run when the tab
// receives the event card.
class FunctionCardsTabTest : public CardsModelFixture {
 protected:
  void SetUp() override {
    CardsModelFixture::SetUp();
    // These three books come on top of those of the base fixture. They have to be registered
    // before the next statements, which fetch the short-circuit places through the controller.
    TBaseClassifier::Register<TOVLShortCircuitPlaces>();
    TBaseClassifier::Register<TOVLTechnicalReasons>();
    TBaseClassifier::Register<TOVLStaffCulpabilitys>();
    OVLNamedItem<TOVLShortCircuitPlace>(ClassifiersController()->Get<TOVLShortCircuitPlaces>()->Add(),
                                        u"АПВ"_s, NextID());
    // Stored() names an estimation by this short text, so the entry must exist before a test
    // stores a card with it.
    Estimation[u"ПН"_s] = OVLNamedItem<TOVLEstimation>(Estimations->Add(), u"ПН"_s, NextID());
    auto* automation = OVLNamedItem<TOVLRegistrationGroup>(FGroupsOfFunctions.Add(), u"А"_s, NextID());
    // A function named "АПВ" in group "А": together with the estimation "ПН" it makes the tab show
    // its second table.
    auto* reclosing = OVLNamedItem<TOVLSecondEquipmentName>(FStandards.Add(), u"АПВ"_s, NextID());
    reclosing->SetRegistrationGroup(automation);
    Reclosing = OVLNewFunction(*Functions, DeviceA, reclosing, {Bus}, NextID());
    Event = NewEventCard(NextID());
    Event->SetDescription(u"Отключение линии"_s);
  }
  void TearDown() override {
    // The tab goes first, while the event card, the books and the circuit list it works on still
    // exist; the books then leave in reverse order of registration.
    Tab.reset();
    TBaseClassifier::Unregister<TOVLStaffCulpabilitys>();
    TBaseClassifier::Unregister<TOVLTechnicalReasons>();
    TBaseClassifier::Unregister<TOVLShortCircuitPlaces>();
    CardsModelFixture::TearDown();
  }
  // Adds a card to the event as if it had been saved earlier: with its own ID, a number and a
  // user's comment.
  TOVLFunctionCard* Stored(TOVLSecondEquipment* AFunction, int ANumber, const QString& AnEstimation) {
    TOVLFunctionCard* card = NewFunctionCard(Event, AFunction, false, AnEstimation);
    card->SetID(NextID());
    card->SetNumber(ANumber);
    card->SetComment(u"Сработала"_s);
    return card;
  }
  void Open() {
    Tab = std::make_unique<TframeFunctionCards>();
    // The tab gets the address of Circuits and a callback that reads Bus when called, so the
    // fixture has to outlive the tab.
    Tab->SetEventCard(Event, &Circuits, [this] { return Bus; });
  }
  // One text per stored card, in stored order: ID, number, repeated flag and estimation. An added,
  // removed, reordered or renumbered card changes the list; the actuation count is not part of it.
  QStringList StoredState() const {
    QStringList result;
    for (const TOVLFunctionCard* card : Event->GetFunctionCards())
      result << u"%1/%2/%3/%4"_s.arg(card->GetID())
                    .arg(card->GetNumber())
                    .arg(card->GetRepeatedAction())
                    .arg(card->GetEstimationShortName());
    return result;
  }

  TOVLSecondEquipment* Reclosing = nullptr;
  TOVLEventCard* Event = nullptr;
  TShortCircuitModList Circuits;
  std::unique_ptr<TframeFunctionCards> Tab;
  TScopedMessageSink Messages;
};

TEST_F(FunctionCardsTabTest, ReclosingWithPnPutsTheLaterCardIntoTheShownSecondTable) {
  Stored(Reclosing, 1, u"ПН"_s);
  TOVLFunctionCard* later = Stored(FunctionA, 2, u"П"_s);
  Open();
  ASSERT_EQ(Tab->Second()->GetRecordCount(), 1);
  // The table holds a working copy; the link back to the stored card shows which one was moved.
  EXPECT_EQ(Tab->Second()->GetCard(0)->GetOriginalFuncCard(), later);
  // The tab is never shown on screen, so plain isVisible() would be false. isVisibleTo() tells
  // whether the widget would appear together with the tab.
  EXPECT_TRUE(Tab->RepeatedCaption()->isVisibleTo(Tab.get()));
  EXPECT_EQ(Tab->RepeatedCaption()->text(), u"Повторная работа"_s);
  EXPECT_TRUE(Tab->SecondFrame()->isVisibleTo(Tab.get()));
}

TEST_F(FunctionCardsTabTest, WithoutRepeatedCardsTheSecondTableStaysHidden) {
  Stored(FunctionA, 1, u"П"_s);
  Open();
  EXPECT_FALSE(Tab->SecondFrame()->isVisibleTo(Tab.get()));
  EXPECT_FALSE(Tab->FirstFrame()->MoveAction()->isEnabled());
}

TEST_F(FunctionCardsTabTest, OpeningAndCancellingChangesNothing) {
  Stored(Reclosing, 1, u"ПН"_s);
  TOVLFunctionCard* three = Stored(FunctionA, 2, u"П"_s);
  // On opening, this card is split by its actuations: 1 copy for reclosing plus 3 for this one
  // gives the 4 expected below.
  three->SetActuationCount(3);
  const QStringList before = StoredState();
  Open();
  EXPECT_EQ(Tab->GetAllCards().size(), 4);
  // Focusing a row loads the copy into the panel, so cancelling is tried with a card being edited.
  Tab->FirstFrame()->Grid()->SetFocusedRecordIndex(0);
  Tab->Clear();
  EXPECT_EQ(StoredState(), before);
  // Checked apart, as StoredState() leaves the count out: the split must not reach the stored
  // card.
  EXPECT_EQ(three->GetActuationCount(), 3);
  EXPECT_EQ(Event->GetShortCircuits().GetCount(), 0);
  EXPECT_TRUE(Circuits.empty());
}

TEST_F(FunctionCardsTabTest, ThePanelShowsTheFocusedCopyAndRefusesABadStage) {
  Stored(FunctionA, 5, u"П"_s);
  Open();
  // No row is focused after opening, so there is no copy to edit.
  EXPECT_FALSE(Tab->Panel()->isEnabled());
  Tab->FirstFrame()->Grid()->SetFocusedRecordIndex(0);
  EXPECT_TRUE(Tab->Panel()->isEnabled());
  // The stored number is kept: a lone card numbered 5 does not become 1.
  EXPECT_EQ(Tab->NumberEdit()->text(), u"5"_s);
  EXPECT_EQ(Tab->CommentMemo()->toPlainText(), u"Сработала"_s);
  EXPECT_EQ(Tab->ShortCircuitFormEdit()->text(), u"-"_s);

  Tab->StageEdit()->setText(u"-2"_s);
  EXPECT_FALSE(Tab->WriteBackSelected());
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_EQ(
      Messages->Messages()[0].Text,
      u"Некорректное значение номера ступени: \"-2\". Допустимо только целое, неотрицательное число."_s);
  // The refused text leaves the copy at the stage it had, 1.
  EXPECT_EQ(Tab->SelectedCard()->GetActuatedStageNumber(), 1);
}

TEST_F(FunctionCardsTabTest, RebuildingTheDescriptionWithAPositiveEstimationKeepsOnlyTheUsersText) {
  TOVLFunctionCard* card = Stored(FunctionA, 1, u"П"_s);
  // The first two lines have the form of generated cause lines, the third is the user's own. With
  // "П" no causes apply, so a rebuild leaves just the third.
  card->SetComment(u"Орг.причины: (Ошибка)\nТехн. причины: Старение\nСработала"_s);
  Open();
  Tab->FirstFrame()->Grid()->SetFocusedRecordIndex(0);
  EXPECT_FALSE(Tab->Culpabilities()->AddButton()->isEnabled()) << "no culpabilities for a right actuation";
  Tab->RebuildComment();
  EXPECT_EQ(Tab->CommentMemo()->toPlainText(), u"Сработала"_s);
}

TEST_F(FunctionCardsTabTest, CreatingAndMovingGoThroughBothTables) {
  Stored(Reclosing, 1, u"ПН"_s);
  Open();
  Tab->FirstFrame()->CreateAction()->trigger();
  ASSERT_EQ(Tab->First()->GetRecordCount(), 2);
  TFuncCardMod* created = Tab->First()->GetCard(1);
  // The new card continues the numbering after card 1.
  EXPECT_EQ(created->GetNumber(), 2);
  Tab->FirstFrame()->FocusCard(created);
  ASSERT_TRUE(Tab->FirstFrame()->MoveAction()->isEnabled()) << "the second table shows for reclosing with ПН";
  Tab->FirstFrame()->MoveAction()->trigger();
  // The same object changes tables, so the pointer taken above stays valid, and the moved card
  // remains selected.
  EXPECT_EQ(Tab->Second()->IndexOf(created), 0);
  EXPECT_EQ(Tab->SelectedCard(), created);
  // Moving must not turn the pending insert into another operation, as this card has no stored
  // original yet.
  EXPECT_EQ(created->GetOperation(), opInsert);
}

TEST_F(FunctionCardsTabTest, TheSingleStaffCulpabilityStaysWithItsOwnCard) {
  Stored(FunctionA, 1, u"НО"_s)->SetStaffCulpability(Cause);
  Stored(FunctionA, 2, u"НО"_s);
  Open();
  TOVLGridView* grid = Tab->FirstFrame()->Grid();
  grid->SetFocusedRecordIndex(0);
  // One popup serves whichever card is focused, so it has to be reloaded at every focus change or
  // a cause would leak into the next card.
  EXPECT_EQ(Tab->StaffCulpabilityPopup()->GetSelectedItem(), Cause);
  grid->SetFocusedRecordIndex(1);  // the first copy is written back, the second shown
  EXPECT_EQ(Tab->StaffCulpabilityPopup()->GetSelectedItem(), nullptr);
  // Writes the empty popup into the second copy; the first must still have its cause afterwards.
  ASSERT_TRUE(Tab->WriteBackSelected());
  grid->SetFocusedRecordIndex(0);
  EXPECT_EQ(Tab->First()->GetCard(0)->GetStaffCulpability(), Cause);
  EXPECT_EQ(Tab->First()->GetCard(1)->GetStaffCulpability(), nullptr);
  grid->SetFocusedRecordIndex(-1);
  EXPECT_EQ(Tab->StaffCulpabilityPopup()->GetSelectedItem(), nullptr);
}

TEST_F(FunctionCardsTabTest, AFocusChangeOfAnotherViewIsAProgrammingError) {
  Stored(FunctionA, 1, u"П"_s);
  Open();
  // A grid that belongs to neither of the tab's tables.
  TOVLGridView stranger;
  try {
    Tab->FocusedRecordChanged(&stranger);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& AnError) {
    EXPECT_EQ(AnError.Message(),
              u"Для объекта типа \"TOVLGridView\" нет обработки фокусной строки для сохранения свойств "
              u"карточки функции."_s);
  }
}

TEST_F(FunctionCardsTabTest, TheSecondTableFollowsTheLayoutOfTheFirst) {
  Stored(FunctionA, 1, u"П"_s);
  Stored(FunctionA, 2, u"П"_s);
  Open();
  // The second table must start hidden, otherwise the layout would not be taken over at the moment
  // of appearing.
  ASSERT_TRUE(Tab->SecondFrame()->isHidden());
  using S = TOVLFuncCardDataSource;
  QHeaderView* first = Tab->FirstFrame()->Grid()->horizontalHeader();
  QHeaderView* second = Tab->SecondFrame()->Grid()->horizontalHeader();
  // Arranged while the second table is hidden: it takes the layout when it appears.
  first->moveSection(first->visualIndex(S::cEstimation), 0);
  // One column is hidden and another shown, so both directions of the visibility have to be
  // carried over.
  first->setSectionHidden(S::cEnergyObject, true);
  first->setSectionHidden(S::cActuationCount, false);
  first->resizeSection(S::cNumber, 123);
  // Marking a copy as repeated gives the second table something to show once the data change is
  // raised.
  Tab->First()->GetCard(1)->SetRepeatedAction(true);
  Tab->RaiseFunctionCardDataChanged();
  ASSERT_FALSE(Tab->SecondFrame()->isHidden());
  EXPECT_EQ(second->visualIndex(S::cEstimation), 0);
  EXPECT_TRUE(second->isSectionHidden(S::cEnergyObject));
  EXPECT_FALSE(second->isSectionHidden(S::cActuationCount));
  EXPECT_EQ(second->sectionSize(S::cNumber), 123);

  // Arranged while it shows: it follows at once, sorting included.
  first->resizeSection(S::cPanelName, 77);
  first->moveSection(first->visualIndex(S::cNumber), 3);
  Tab->FirstFrame()->Grid()->sortByColumn(S::cSecondEquipment, Qt::DescendingOrder);
  EXPECT_EQ(second->sectionSize(S::cPanelName), 77);
  // Moving one section shifts its neighbours, so the whole visual order is compared.
  for (int visual = 0; visual < first->count(); ++visual)
    EXPECT_EQ(second->logicalIndex(visual), first->logicalIndex(visual)) << visual;
  EXPECT_EQ(Tab->SecondFrame()->Grid()->Proxy()->SortColumn(), S::cSecondEquipment);
  EXPECT_EQ(Tab->SecondFrame()->Grid()->Proxy()->SortOrder(), Qt::DescendingOrder);
}

}  // namespace
