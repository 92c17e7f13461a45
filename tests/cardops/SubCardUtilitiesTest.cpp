// The device-card rules the card editor applies to its copies, what an estimated card of each kind is
// about, and the grouping of a sub-card book by event card that the detailing fills the lists from.

#include "cards/CardsModelFixture.h"

#include "Common/OVLUserSettingsU.h"
#include "EventCards/OVLDataDetailerU.h"
#include "EventCards/OVLEventCardHelpersU.h"
#include "EventCards/OVLSecondEquipmentCardUtilitiesU.h"

namespace {

using TUtilities = TOVLSecondEquipmentCardUtilities<TOVLFunctionCard>;

// The auto-fill setting is reached through OVLUserSettings(), outside the fixture, so a value one
// test sets would otherwise reach the next. SetUp therefore remembers it and TearDown puts it
// back.
class SubCardUtilitiesTest : public CardsModelFixture {
 protected:
  void SetUp() override {
    CardsModelFixture::SetUp();
    // Read before the test body can switch the setting, so that TearDown restores the value found
    // and not the one the test chose.
    FPreviousAutoFill = OVLUserSettings()->AutoFillEstimationInCards();
    Event = NewEventCard(1);
  }
  void TearDown() override {
    OVLUserSettings()->SetAutoFillEstimationInCards(FPreviousAutoFill);
    CardsModelFixture::TearDown();
  }

  TOVLEventCard* Event = nullptr;

 private:
  bool FPreviousAutoFill = false;
};

// A link needs the device card and the function to name the same device and the two repeated flags
// to be equal. A null function or a missing device on one side gives no link.
TEST_F(SubCardUtilitiesTest, CardsAreLinkedBySameDeviceAndFlag) {
  TOVLSecondEquipment* withoutDevice = NewFunction(nullptr);
  TOVLSecondEquipmentCard deviceCard(Event, DeviceA, false);
  TOVLSecondEquipmentCard noDeviceCard(Event, nullptr, false);
  // The rows after the first each change one thing about the linked pair, so a failure points at
  // the condition that broke.
  struct TCase {
    const char* Name;
    TOVLSecondEquipment* Function;
    bool Repeated;
    const TOVLSecondEquipmentCard* Card;
    bool Linked;
  } const cases[] = {
      {"same device and flag", FunctionA, false, &deviceCard, true},
      {"other flag", FunctionA, true, &deviceCard, false},
      {"other device", FunctionB, false, &deviceCard, false},
      {"function without device", withoutDevice, false, &deviceCard, false},
      {"no function", nullptr, false, &deviceCard, false},
      {"device card without device", FunctionA, false, &noDeviceCard, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // With a null event card the function card goes into the fixture's book only, so no event
    // card's list grows between the cases.
    TOVLFunctionCard* card = NewFunctionCard(nullptr, c.Function, c.Repeated);
    EXPECT_EQ(TUtilities::IsCardsLinked(c.Card, card), c.Linked);
  }
}

// Function cards are grouped by device and repeated flag, and each group should end up with one
// copy. Here FunctionA with both flags gives two groups, hence two copies.
TEST_F(SubCardUtilitiesTest, EditorCopiesFollowTheirFunctionCards) {
  OVLUserSettings()->SetAutoFillEstimationInCards(true);
  QList<TOVLFunctionCard*> functions{NewFunctionCard(nullptr, FunctionA, false, u"НО"_s),
                                     NewFunctionCard(nullptr, FunctionA, true, u"П"_s)};
  // The editor's own copies: an owning list, nothing goes into a book.
  TOVLBaseItemList<TOVLSecondEquipmentCard> copies(true);
  // DeviceB has no function card in the list above, so this copy must go. The list is built as an
  // owning one, so the test must not delete the pointer or use it after the call.
  auto* unused = new TOVLSecondEquipmentCard(Event, DeviceB, false);
  copies.AddItem(unused);
  // Taken before the call so that the later comparison shows that no copy was added to the
  // fixture's book of device cards.
  const int booked = DeviceCards.GetItemCount();

  TUtilities::ModifySecondEquipmentCardsByFunctionCards(copies, functions, Event);

  ASSERT_EQ(copies.GetCount(), 2);
  EXPECT_EQ(copies[0]->GetSecondEquipment(), DeviceA);
  EXPECT_FALSE(copies[0]->GetRepeatedAction());
  EXPECT_EQ(copies[0]->GetEstimationShortName(), u"НО"_s);
  EXPECT_TRUE(copies[1]->GetRepeatedAction());
  EXPECT_EQ(copies[1]->GetEstimationShortName(), u"П"_s);
  EXPECT_EQ(DeviceCards.GetItemCount(), booked);
  EXPECT_TRUE(Event->GetSecondEquipmentCards().IsEmpty()) << "the event card's own list is not touched";
  EXPECT_TRUE(LogLines().isEmpty());

  // Without function cards every copy goes, and none is made.
  TUtilities::ModifySecondEquipmentCardsByFunctionCards(copies, QList<TOVLFunctionCard*>(), Event);
  EXPECT_TRUE(copies.IsEmpty());
}

// DeviceA belongs to both complexes and DeviceB only to ComplexB. Two device cards therefore fit
// the card of ComplexB, and the expected answer is DeviceB, whose card was added first and which
// has a function card.
TEST_F(SubCardUtilitiesTest, EstimatedCardsTellWhatTheyAreAbout) {
  TOVLFunctionCard* function = NewFunctionCard(Event, FunctionB);
  TOVLSecondEquipmentCard* device = NewDeviceCard(Event, DeviceB);
  TOVLSecondEquipmentTypeCard* complex = NewComplexCard(Event, ComplexB);
  TOVLSecondEquipmentTypeCard* lonely = NewComplexCard(Event, ComplexA);
  TOVLSecondEquipmentCard* otherDevice = NewDeviceCard(Event, DeviceA);
  using THelpers = TOVLEstimatedCardHelpers;

  // The casts give the braced list a single element type, without which the loop could not deduce
  // one from three different card classes.
  for (const TOVLBaseEstimatedCard* card :
       {static_cast<TOVLBaseEstimatedCard*>(function), static_cast<TOVLBaseEstimatedCard*>(device),
        static_cast<TOVLBaseEstimatedCard*>(complex)}) {
    SCOPED_TRACE(card->ClassName().toStdString());
    EXPECT_EQ(THelpers::GetFunction(card), FunctionB);
    EXPECT_EQ(THelpers::GetSecondEquipment(card), DeviceB);
    EXPECT_EQ(THelpers::GetFunctionName(card), Standard);
    EXPECT_EQ(THelpers::GetRegistrationGroup(card), Group);
    EXPECT_EQ(THelpers::GetEnergyObject(card), First);
    EXPECT_EQ(THelpers::GetEnergyObjectType(card), Type);
    EXPECT_EQ(THelpers::GetExecution(card), Execution);
  }
  // Device A is in complex A but has no function card: the device is found, the function is not.
  TOVLSecondEquipment* found = FunctionA;
  // The variable starts out as FunctionA, so the null check after the call proves that a failed
  // search overwrites its output.
  EXPECT_FALSE(THelpers::TryGetFunction(otherDevice, found));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(THelpers::GetSecondEquipment(lonely), DeviceA);
  EXPECT_EQ(THelpers::GetFunction(lonely), nullptr);
  // A complex without a device card of its own yields nothing.
  Event->GetSecondEquipmentCards().Remove(otherDevice);
  // Preset to a real device for the same reason: a failed search has to reset it to null.
  TOVLSecondEquipmentPanel* panel = DeviceB;
  EXPECT_FALSE(THelpers::TryGetSecondEquipment(lonely, panel));
  EXPECT_EQ(panel, nullptr);
  TOVLSecondEquipmentTypeCard noComplex(Event, nullptr);
  EXPECT_EQ(THelpers::GetSecondEquipment(&noComplex), nullptr);
}

TEST_F(SubCardUtilitiesTest, SubCardsAreGroupedByEventCardInBookOrder) {
  using TGroup = QList<TOVLShortCircuit*>;
  // A span has no equality operator, so the group is copied into a list that EXPECT_EQ can
  // compare.
  const auto group = [](std::span<TOVLShortCircuit* const> ACards) {
    return TGroup(ACards.begin(), ACards.end());
  };
  TOVLEventCard* second = NewEventCard(2);
  TOVLEventCard* empty = NewEventCard(3);
  TOVLEventCard outsider;  // in no book of the index
  // The rows of one card need not come together.
  TOVLShortCircuit* a1 = NewShortCircuit(Event);
  TOVLShortCircuit* b1 = NewShortCircuit(second);
  TOVLShortCircuit* a2 = NewShortCircuit(Event);
  NewShortCircuit(nullptr);
  TOVLShortCircuit* elsewhere = NewShortCircuit(&outsider);
  TOVLShortCircuit* b2 = NewShortCircuit(second);
  TOVLShortCircuit* a3 = NewShortCircuit(Event);

  const TCardHelper::TEventCardIndex index = TCardHelper::GetEventCardIndex(EventCards);
  const auto groups = TCardHelper::GetEventCardGroups<TOVLShortCircuit>(index, &ShortCircuits);
  EXPECT_EQ(group(groups.Of(index.value(Event))), (TGroup{a1, a2, a3}));
  EXPECT_EQ(group(groups.Of(index.value(second))), (TGroup{b1, b2}));
  EXPECT_EQ(group(groups.Of(index.value(empty))), TGroup());

  TOVLShortCircuits none;
  const auto noGroups = TCardHelper::GetEventCardGroups<TOVLShortCircuit>(index, &none);
  EXPECT_EQ(group(noGroups.Of(index.value(Event))), TGroup());
  // A null book is accepted like an empty one and gives an empty group at position 0.
  EXPECT_TRUE(group(TCardHelper::GetEventCardGroups<TOVLShortCircuit>(index, nullptr).Of(0)).isEmpty());
  // The outsider is a local of this test while the short circuit lives in the fixture's book,
  // which is destroyed later. Clearing the reference keeps the circuit from pointing at a dead
  // event card.
  elsewhere->SetEventCard(nullptr);  // the outsider goes first
}

}  // namespace
