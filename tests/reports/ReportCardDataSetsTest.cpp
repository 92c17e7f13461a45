// The event-card and function-card datasets: every card of the registered event-card book in report
// order, rebuilt on each first move, skipping what the dataset filters out.

#include "cards/CardsModelFixture.h"

#include "Reports/OVLUserDataSetsU.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Walks the two card datasets from First to Eof and compares the sequence of values they give.
// Small subclasses supply filter and value: a card is left out when its ID or number equals
// Skipped, and the initial -1 matches none of the cards made here. The fixture registers the
// event-card book, and the tests add cards to it out of order, so that the expected lists show the
// sorting.
class TEventIDs final : public TOVLEventCardUserDataSet {
 public:
  bool FilterEventCard(TOVLEventCard* ACard) override { return ACard->GetID() != Skipped; }
  QVariant GetVar(const QString&, TOVLEventCard* ACard) override { return ACard->GetID(); }
  int Skipped = -1;
};

class TFunctionCardNumbers final : public TOVLFuncCardUserDataSet {
 public:
  bool FilterFuncCard(TOVLFunctionCard* ACard) override { return ACard->GetNumber() != Skipped; }
  QVariant GetVar(const QString&, TOVLFunctionCard* ACard) override { return ACard->GetNumber(); }
  int Skipped = -1;
};

class ReportCardDataSetsTest : public CardsModelFixture {
 protected:
  void SetUp() override {
    CardsModelFixture::SetUp();
    TBaseClassifier::Register<TOVLEventCards>();
    Book = ClassifiersController()->Get<TOVLEventCards>();
    // No device: the function card that sorts before the device's within its event.
    Loose = OVLNewFunction(*Functions, nullptr, Standard, {Bus}, NextID());
  }
  void TearDown() override {
    // Cards holds plain pointers to cards added through the book, so their function cards are
    // cleared before the book is unregistered.
    for (TOVLEventCard* card : Cards) card->GetFunctionCards().Clear();
    TBaseClassifier::Unregister<TOVLEventCards>();
    CardsModelFixture::TearDown();
  }
  TOVLEventCard* Card(int AID, int AHour) {
    auto* card = static_cast<TOVLEventCard*>(Book->Add());
    card->SetID(AID);
    card->SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 1, AHour, 0));
    Cards.append(card);
    return card;
  }
  void FunctionCard(TOVLEventCard* AnEvent, TOVLSecondEquipment* AFunction, int ANumber) {
    NewFunctionCard(AnEvent, AFunction)->SetNumber(ANumber);
  }
  static QList<int> Walk(TfrxUserDataSet& ADataSet) {
    QList<int> values;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) values << ADataSet.Value(u"X"_s).toInt();
    return values;
  }

  TOVLEventCards* Book = nullptr;
  TOVLSecondEquipment* Loose = nullptr;
  QList<TOVLEventCard*> Cards;
};

TEST_F(ReportCardDataSetsTest, EventCardsByTimeThenIDRebuiltOnEveryFirstMove) {
  Card(5, 12);
  Card(9, 8);
  Card(3, 12);
  TEventIDs events;
  EXPECT_EQ(Walk(events), (QList<int>{9, 3, 5}));
  events.Skipped = 3;
  Card(1, 1);
  // Card 1 was added after the first walk and still comes first, at one o'clock; 9 follows at
  // eight and 5 at twelve.
  EXPECT_EQ(Walk(events), (QList<int>{1, 9, 5}));
  EXPECT_THROW(events.Prior(), EAssertionFailed);
}

TEST_F(ReportCardDataSetsTest, FunctionCardsByEventThenCardsWithoutDeviceThenNumber) {
  TOVLEventCard* later = Card(5, 12);
  TOVLEventCard* earlier = Card(9, 8);
  FunctionCard(later, FunctionA, 2);
  FunctionCard(later, FunctionB, 1);
  FunctionCard(later, Loose, 3);
  FunctionCard(earlier, FunctionA, 7);
  TFunctionCardNumbers cards;
  // The event at eight comes first with 7. Within the later event the card of Loose, 3, precedes 1
  // and 2 despite its higher number.
  EXPECT_EQ(Walk(cards), (QList<int>{7, 3, 1, 2}));
  cards.Skipped = 3;
  EXPECT_EQ(Walk(cards), (QList<int>{7, 1, 2}));
  // The walk ended past the last card; there the value is null and no error is raised.
  EXPECT_TRUE(cards.Value(u"X"_s).isNull());
}

}  // namespace
