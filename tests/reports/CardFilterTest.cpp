// Which estimated cards the report card filter keeps.

#include "reports/ReportsFixture.h"

#include "Classifiers/ViewHelpersU.h"
#include "Reports/Common/OVLCardFilterU.h"

#include <algorithm>
#include <functional>

namespace {

// Four function cards: 1 and 3 on function A (device A), 2 and 4 on function B (device B).
//   1: 10.03.2026, "НЛ", a staff culpability (cause, default category), a technical reason
//   2: 20.05.2026, "П"
//   3: no time, no estimation
//   4: 20.05.2026, "Н"
class CardFilterFixture : public ReportsFixture {
 protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    // The order of the appends gives the cards their numbers: Cards[0] is card 1.
    Cards.append(FunctionCardOf(Event(Day(2026, 3, 10)), FunctionA, u"НЛ"_s));
    AddCulpability(Cards[0], Cause, DefaultCategory, Owner);
    Cards[0]->AddTechnicalReason(Reason);
    // Cards 2 and 4 share this event. Whatever a case sets on the event of one, such as the need
    // for correction, also affects the other.
    TOVLEventCard* may = Event(Day(2026, 5, 20));
    Cards.append(FunctionCardOf(may, FunctionB, u"П"_s));
    Cards.append(FunctionCardOf(Event(TDateTime()), FunctionA));
    Cards.append(FunctionCardOf(may, FunctionB, u"Н"_s));
  }

  // The numbers (1-based) of the function cards that pass.
  QList<int> Passing(TCardFilterTypeSet AFilters) {
    // The numbers come in the order the filter returns the cards, so the expected lists check
    // order as well as membership. A card that is not in Cards would show as 0, since indexOf
    // gives -1.
    QList<int> numbers;
    for (TOVLBaseEstimatedCard* card : TOVLCardFilter::GetCards(&Data, cvFunctionCard, AFilters))
      numbers.append(static_cast<int>(Cards.indexOf(static_cast<TOVLFunctionCard*>(card))) + 1);
    return numbers;
  }

  QList<TOVLFunctionCard*> Cards;

 public:
  // What the case table below sets up.
  using ReportsFixture::Bus;
  using ReportsFixture::Cause;
  using ReportsFixture::Data;
  using ReportsFixture::Day;
  using ReportsFixture::DeviceB;
  using ReportsFixture::Estimation;
  using ReportsFixture::First;
  using ReportsFixture::FunctionA;
  using ReportsFixture::FunctionB;
  using ReportsFixture::Kv110;
  using ReportsFixture::Kv220;
  using ReportsFixture::Lines;
  using ReportsFixture::List;
  using ReportsFixture::NewCategory;
  using ReportsFixture::OtherReason;
  using ReportsFixture::PanelName;
  using ReportsFixture::Reason;
  using ReportsFixture::RootSystem;
  using ReportsFixture::Second;
  // The setups in the table are free lambdas, outside the class hierarchy, and reach the protected
  // list only through this.
  QList<TOVLFunctionCard*>& CardList() { return Cards; }
};

struct TCardFilterCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores.
  const char* Name;
  TCardFilterTypeSet Filters;
  // May be empty when the criteria alone make the case. It runs on a fixture set up anew for the
  // case, so changes do not leak into the next one.
  std::function<void(CardFilterFixture&)> Setup;
  QList<int> Expected;
};

// gtest finds this by argument lookup. Without it, a failing case would be shown as the raw bytes
// of the structure.
void PrintTo(const TCardFilterCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }

// Only the table runs through this class. The tests with their own bodies use CardFilterFixture
// directly and so run once, without a parameter.
class CardFilterTest : public CardFilterFixture, public ::testing::WithParamInterface<TCardFilterCase> {};

TEST_P(CardFilterTest, KeepsTheCardsThatPass) {
  // Calling an empty std::function throws, hence the check.
  if (GetParam().Setup) GetParam().Setup(*this);
  EXPECT_EQ(Passing(GetParam().Filters), GetParam().Expected);
}

using F = CardFilterFixture;
const QList<int> All{1, 2, 3, 4};
const QList<int> None{};

// A list that was never set passes all cards, an empty one none, as the function and voltage cases
// show; the producer list is different, as even an empty one passes all. A list has no effect
// unless its criterion is in the set. The "OrNone" cases join two criteria by "or": with the cause
// listed, card 1 passes for its record and cards 2 to 4 for having none. With another reason
// listed, card 1 fails, since it has a reason but not that one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardFilterTest,
    ::testing::Values(
        TCardFilterCase{"NoCriteria", {}, {}, All},
        TCardFilterCase{"FunctionListAbsent", {cftFunction}, {}, All},
        TCardFilterCase{
            "FunctionListEmpty", {cftFunction}, [](F& f) { f.Data.SetSecondEquipments(F::List({})); }, None},
        TCardFilterCase{"FunctionListGiven",
                        {cftFunction},
                        [](F& f) { f.Data.SetSecondEquipments(F::List({f.FunctionA})); },
                        {1, 3}},
        TCardFilterCase{
            "ListWithoutItsCriterion", {}, [](F& f) { f.Data.SetSecondEquipments(F::List({})); }, All},
        TCardFilterCase{"DeviceList", {cftSE}, [](F& f) { f.Data.SetSEs(F::List({f.DeviceB})); }, {2, 4}},
        TCardFilterCase{"CardViewItems",
                        {cftCardView},
                        [](F& f) { f.Data.SetCardViewItems(F::List({f.FunctionB})); },
                        {2, 4}},
        TCardFilterCase{"PeriodKeepsCardsWithoutTime",
                        {cftDate},
                        [](F& f) {
                          // The end is the very day of card 1, which makes it the edge case. Cards
                          // 2 and 4 fall in May and fail, and card 3 passes because it has no time
                          // to test.
                          f.Data.SetStartDate(F::Day(2026, 3, 1, 0));
                          f.Data.SetEndDate(F::Day(2026, 3, 10, 0));  // the whole end day counts
                        },
                        {1, 3}},
        TCardFilterCase{"VoltageListAbsent", {cftVoltage}, {}, All},
        TCardFilterCase{
            "VoltageListEmpty", {cftVoltage}, [](F& f) { f.Data.SetVoltages(F::List({})); }, None},
        TCardFilterCase{
            "VoltageOfTheLine", {cftVoltage}, [](F& f) { f.Data.SetVoltages(F::List({f.Kv110})); }, All},
        TCardFilterCase{
            "OtherVoltage", {cftVoltage}, [](F& f) { f.Data.SetVoltages(F::List({f.Kv220})); }, None},
        TCardFilterCase{"EquipmentGroupIsExact",
                        {cftEquipmentGroup},
                        [](F& f) { f.Data.SetEquipmentGroups(F::List({f.Lines})); },
                        None},
        TCardFilterCase{"PrimaryEquipment",
                        {cftPrimaryEquipment},
                        [](F& f) { f.Data.SetPrimaryEquipments(F::List({f.Bus})); },
                        None},
        TCardFilterCase{"WrongEstimation", {cftWrongEstimation}, {}, {1}},
        TCardFilterCase{"EstimationListFailsCardsWithoutOne",
                        {cftEstimation},
                        [](F& f) {
                          // Card 1 has "НЛ", which is not listed, and card 3 has no estimation at
                          // all. A missing estimation fails this criterion, while it passes
                          // cftNoNEstimation.
                          f.Data.SetEstimations(F::List({f.Estimation[u"П"_s], f.Estimation[u"Н"_s]}));
                        },
                        {2, 4}},
        TCardFilterCase{"NoNEstimation", {cftNoNEstimation}, {}, {1, 2, 3}},
        TCardFilterCase{"StaffCulpability",
                        {cftStaffCulpability},
                        [](F& f) { f.Data.SetStaffCulpabilities(F::List({f.Cause})); },
                        {1}},
        TCardFilterCase{"StaffCulpabilityOrNone",
                        {cftStaffCulpability, cftEmptyStaffCulpability},
                        [](F& f) { f.Data.SetStaffCulpabilities(F::List({f.Cause})); },
                        All},
        TCardFilterCase{"StaffCategoryOfOtherCategory",
                        {cftStaffCategory},
                        [](F& f) { f.Data.SetStaffCategories(F::List({f.NewCategory(u"01"_s)})); },
                        None},
        TCardFilterCase{"TechnicalReason",
                        {cftTechnicalReason},
                        [](F& f) { f.Data.SetTechnicalReasons(F::List({f.Reason})); },
                        {1}},
        TCardFilterCase{"TechnicalReasonOrNone",
                        {cftTechnicalReason, cftEmptyTechnicalReason},
                        [](F& f) { f.Data.SetTechnicalReasons(F::List({f.OtherReason})); },
                        {2, 3, 4}},
        TCardFilterCase{
            "PanelName", {cftPanelName}, [](F& f) { f.Data.SetPanelNames(F::List({f.PanelName})); }, All},
        TCardFilterCase{
            "PanelNameEmptyList", {cftPanelName}, [](F& f) { f.Data.SetPanelNames(F::List({})); }, None},
        TCardFilterCase{"ProducerAbsentPasses",
                        {cftOrganizationsOVL},
                        [](F& f) { f.Data.SetOrganizationOVL(F::List({})); },
                        All},
        TCardFilterCase{"GroupItemAncestor",
                        {cftEnergyObjectGroupType},
                        [](F& f) { f.Data.SetEnergyObjectGroupItems(F::List({f.RootSystem})); },
                        All},
        TCardFilterCase{"GroupItemElsewhere",
                        {cftEnergyObjectGroupType},
                        [](F& f) { f.Data.SetEnergyObjectGroupItems(F::List({f.Second})); },
                        None},
        TCardFilterCase{"EnergyObjectList",
                        {cftEnergyObject},
                        [](F& f) { f.Data.SetEnergyObjectGroupItems(F::List({f.First})); },
                        All},
        TCardFilterCase{"NeedsCorrectionLeftOut",
                        {},
                        [](F& f) { f.CardList()[1]->GetEventCard()->SetNeedCorrect(true); },
                        {1, 3}},
        TCardFilterCase{"NeedsCorrectionCounted",
                        {},
                        [](F& f) {
                          // The set of criteria is empty here, so the need for correction is
                          // tested whatever the criteria are. The flag goes to the event shared by
                          // cards 2 and 4, which is why the case before this one loses both.
                          f.CardList()[1]->GetEventCard()->SetNeedCorrect(true);
                          // Turns that test off and brings both cards back.
                          f.Data.SetCalcWithNeedCorrect(true);
                        },
                        All},
        TCardFilterCase{
            "WithoutEventCard", {}, [](F& f) { f.CardList()[2]->SetEventCard(nullptr); }, {1, 2, 4}}),
    [](const ::testing::TestParamInfo<TCardFilterCase>& AInfo) { return std::string(AInfo.param.Name); });

// The percent is that of the cards already done, taken before the next one: for 3 cards 0/3, 1/3
// and 2/3 give 0, 33 and 66. 100 is therefore never reported. The four function cards of the
// fixture are of another kind and do not enter the count.
TEST_F(CardFilterFixture, ProgressIsReportedBeforeEachCardThatReachesANewPercent) {
  TOVLEventCard* event = Event(Day(2026, 3, 10));
  for (int i = 0; i < 3; ++i) DeviceCardOf(event, DeviceA);
  QList<int> steps;
  TOVLCardFilter::GetCards(&Data, cvSecondEquipmentCard, {},
                           [&steps](int APercent) { steps.append(APercent); });
  EXPECT_EQ(steps, QList<int>({0, 33, 66}));
  // Brings the device cards to 250, so that several share a percent. Each card is worth 0.4
  // percent, and a step is reported only when the whole number changes: 100 calls from 0 to 99,
  // the last card standing at 249/250.
  for (int i = 3; i < 250; ++i) DeviceCardOf(event, DeviceA);
  steps.clear();
  TOVLCardFilter::GetCards(&Data, cvSecondEquipmentCard, {},
                           [&steps](int APercent) { steps.append(APercent); });
  EXPECT_EQ(steps.size(), 100);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()) && steps.front() == 0 && steps.back() == 99);
}

TEST_F(CardFilterFixture, FailuresAreWrappedInOneMessage) {
  try {
    // 7 is a card type the filter does not know. The inner message is kept after the common
    // prefix, so a caller needs to catch one exception type only.
    TOVLCardFilter::GetCards(&Data, static_cast<TOVLCardViewType>(7), {});
    FAIL() << "no error";
  } catch (const EOVLCardFilter& e) {
    EXPECT_EQ(e.Message(), u"Ошибка при фильтрации карточек отчета: Неизвестный тип карточки"_s);
  }
  // A group list holding an item that is no group item.
  Data.SetEnergyObjectGroupItems(List({Line}));
  try {
    TOVLCardFilter::GetCards(&Data, cvFunctionCard, {cftEnergyObjectGroupType});
    FAIL() << "no error";
  } catch (const EOVLCardFilter& e) {
    // Only the prefix is compared, as the rest is the text of the inner failure.
    EXPECT_TRUE(e.Message().startsWith(u"Ошибка при фильтрации карточек отчета: "_s))
        << e.Message().toStdString();
  }
}

// The same criterion looks at a different item for each kind of card: cftCardView compares the
// function of a function card, but the device of a device card.
TEST_F(CardFilterFixture, DeviceAndComplexCardsTestTheirOwnItems) {
  TOVLEventCard* event = Cards[0]->GetEventCard();
  TOVLSecondEquipmentCard* deviceA = DeviceCardOf(event, DeviceA);
  DeviceCardOf(event, DeviceB);
  Data.SetCardViewItems(List({DeviceA}));
  EXPECT_EQ(TOVLCardFilter::GetCards(&Data, cvSecondEquipmentCard, {cftCardView}),
            QList<TOVLBaseEstimatedCard*>({deviceA}));

  TOVLSecondEquipmentTypeCard* complexA = ComplexCardOf(event, ComplexA);
  ComplexCardOf(event, ComplexB);
  // The device list set above stays in Data, but has no effect on this call because cftCardView is
  // not among its criteria.
  Data.SetSecondEquipmentTypes(List({ComplexA}));
  // This form takes the kind of card from the template argument and returns typed pointers, so no
  // card view type is passed.
  EXPECT_EQ(TOVLCardFilter::GetCards<TOVLSecondEquipmentTypeCard>(&Data, {cftSecondEquipmentType}),
            QList<TOVLSecondEquipmentTypeCard*>({complexA}));
}

TEST_F(CardFilterFixture, TheCallersPredicateRunsAfterTheCriteria) {
  // The empty third argument is the progress callback. The criteria and the predicate must all
  // hold: the predicate alone would keep cards 1, 3 and 4, and the wrong estimation narrows that
  // to card 1. Cards[1] is card 2 by the fixture's numbering.
  const QList<TOVLFunctionCard*> cards = TOVLCardFilter::GetCards<TOVLFunctionCard>(
      &Data, {cftWrongEstimation, cftNoNEstimation}, {},
      [this](const TOVLFunctionCard* ACard) { return ACard != Cards[1]; });
  EXPECT_EQ(cards, QList<TOVLFunctionCard*>({Cards[0]}));
}

TEST_F(CardFilterFixture, AStrictGroupCountsOnlyTheObjectsPickedUnderIt) {
  // The view: the power system with both energy objects under it.
  THierarchyView view;
  THierarchyViewItem* system = view.AddRootItem(std::make_unique<THierarchyViewItem>(nullptr, System));
  // Each node is given its parent on construction and is then handed over to that parent, which
  // owns it from there on. The raw pointer "system" is valid as long as the view is.
  system->AddItem(std::make_unique<THierarchyViewItem>(system, First));
  system->AddItem(std::make_unique<THierarchyViewItem>(system, Second));
  Data.SetHierarchyView(&view);

  // A system picked alone stands for the objects under it in the view.
  Data.SetEnergyObjectGroupItems(List({System}));
  EXPECT_EQ(TOVLCardFilter(&Data, {cftEnergyObjectGroupTypeStrict}).GetAllSuitableEnergyObjects(),
            QSet<const TBaseClassifierItem*>({First, Second}));
  // Once an object under the system is picked too, the system no longer brings in its other
  // objects, so First drops out.
  Data.SetEnergyObjectGroupItems(List({System, Second}));
  EXPECT_EQ(TOVLCardFilter(&Data, {cftEnergyObjectGroupTypeStrict}).GetAllSuitableEnergyObjects(),
            QSet<const TBaseClassifierItem*>({Second}));
  // Every card counts at the first energy object.
  EXPECT_EQ(Passing({cftEnergyObjectGroupTypeStrict}), None);
  // With the system alone again the first object counts, and with it all four cards, which shows
  // that the empty result came from the picks and not from the criterion itself.
  Data.SetEnergyObjectGroupItems(List({System}));
  EXPECT_EQ(Passing({cftEnergyObjectGroupTypeStrict}), All);
}

// A book large enough to be shared out among threads: the cards kept are those of the small book's rules,
// in book order, across the runs' borders; a failure in a late run reaches the caller the same way.
TEST_F(CardFilterFixture, ALargeBookKeepsTheSameCardsInOrder) {
  // Three cards an event; the events alternate between March and May, the cards between the functions.
  QList<TOVLFunctionCard*> made;
  QList<TOVLFunctionCard*> expected;
  TOVLEventCard* event = nullptr;
  // A card is expected when its event is in March, i is odd and i is divisible by 5. Of 5, 15 and
  // 25 only 25 has 25 / 3 = 8, an even event number, so one card in every 30 is kept: 25, 55 and
  // so on, 1333 in all.
  for (int i = 0; i < 40000; ++i) {
    const bool march = (i / 3) % 2 == 0;
    if (i % 3 == 0) event = Event(march ? Day(2026, 3, 10) : Day(2026, 5, 20));
    const bool onB = i % 2 == 1;
    TOVLFunctionCard* card =
        FunctionCardOf(event, onB ? FunctionB : FunctionA, i % 5 == 0 ? u"НЛ"_s : u"П"_s);
    made.append(card);
    if (march && onB && i % 5 == 0) expected.append(card);
  }
  Data.SetStartDate(Day(2026, 3, 1, 0));
  Data.SetEndDate(Day(2026, 3, 31, 0));
  // Also keeps out the fixture's own cards: 1 and 3 are on device A, and 2 and 4 are in May. Card
  // 3 would otherwise pass the period for having no time.
  Data.SetSEs(List({DeviceB}));
  const QList<TOVLFunctionCard*> cards =
      TOVLCardFilter::GetCards<TOVLFunctionCard>(&Data, {cftDate, cftSE, cftWrongEstimation});
  EXPECT_EQ(cards.size(), expected.size());
  // Compared as a bool, so that a difference does not print the thousands of pointers.
  EXPECT_TRUE(cards == expected);

  // Only the last cards reach the group criterion, which finds an item that is no group item.
  for (TOVLFunctionCard* card : CardList()) card->GetEventCard()->SetTimestamp(Day(2025, 1, 1));
  // 39000 is divisible by 3, so the cut falls between two events and no card after it shares an
  // event moved to 2025. The loop above gives the fixture's cards a date as well, since card 3
  // without one would pass the period and reach the group criterion early.
  for (int i = 0; i < 39000; ++i) made[i]->GetEventCard()->SetTimestamp(Day(2025, 1, 1));
  Data.SetEnergyObjectGroupItems(List({Line}));
  // The failure depends on the period being tested before the group: the cards up to 39000 are
  // dropped by date and never meet the wrong item.
  EXPECT_THROW(TOVLCardFilter::GetCards(&Data, cvFunctionCard, {cftDate, cftEnergyObjectGroupType}),
               EOVLCardFilter);
}

}  // namespace
