// The criteria of the events page: every criterion of the simple and the extended filter with both
// notions of an empty list, the export mode, and the word filter of the description.

#include "CardOpsFixture.h"

#include "EventCards/StringFilterU.h"

#include <functional>

namespace {

// Runs one card at a time through the filter and compares the answer with the expected one, mostly
// from tables whose lambdas set up both the criterion and the card. The simple filter is tested on
// the event card itself, with and without export mode; the extended filter is tested on function
// cards, on the estimated part of a card and on whole events with their sub-cards. A whole-event
// call also returns which function cards to show. The word filter is tested both directly and
// through the extended filter's description criterion.
class EventCardFilterTest : public CardOpsFixture {};

TEST_F(EventCardFilterTest, SimpleCriteria) {
  // Equipment that belongs to no energy object. A card on it is refused even when the filter holds
  // no criterion at all.
  TOVLPrimaryEquipment* bare = NewEquipment(u"Без объектов"_s, {});
  struct TCase {
    const char* Name;
    std::function<void(TOVLEventCardFilterData&, TOVLEventCard&)> Set;
    bool Passes;
  };
  // The starting card passes an empty filter, so a refusal comes from what the case changes. Lists
  // of a single nil differ by criterion: for power systems and voltages they count as empty and
  // let the card through, for energy objects they count as a choice that nothing meets.
  const std::vector<TCase> cases = {
      {"every criterion empty", [](auto&, auto&) {}, true},
      {"marked as needing correction", [](auto&, auto& c) { c.SetNeedCorrect(true); }, false},
      {"needing correction, shown on demand",
       [](auto& f, auto& c) {
         // A card marked this way is hidden by default; the switch of the same name on the filter
         // lets it in.
         c.SetNeedCorrect(true);
         f.SetNeedCorrect(true);
       },
       true},
      {"internal number", [](auto& f, auto&) { f.SetInternalNumber(7); }, true},
      {"other internal number", [](auto& f, auto&) { f.SetInternalNumber(8); }, false},
      {"external number exactly",
       [](auto& f, auto& c) {
         c.SetExternalNumber(u"12"_s);
         f.SetExternalNumber(u"12"_s);
       },
       true},
      {"12 is not 012",
       [](auto& f, auto& c) {
         // External numbers are compared as text, so the leading zero makes them different
         // although both read as twelve.
         c.SetExternalNumber(u"012"_s);
         f.SetExternalNumber(u"12"_s);
       },
       false},
      {"start date on the time stamp",
       [](auto& f, auto&) { f.SetStartDate(TDateTime::EncodeDateTime(2026, 3, 10, 12, 0)); }, true},
      {"start date after it",
       [](auto& f, auto&) { f.SetStartDate(TDateTime::EncodeDateTime(2026, 3, 10, 12, 1)); }, false},
      {"end date covers its whole day",
       [](auto& f, auto& c) {
         // The end date is given as midnight of 10.03, yet a stamp of 23:59:59 on that day still
         // passes: the limit is the end of the day, not the given moment.
         c.SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 10, 23, 59, 59));
         f.SetEndDate(TDateTime::EncodeDate(2026, 3, 10));
       },
       true},
      {"end date ends with its day",
       [](auto& f, auto& c) {
         // One second later than the case above. Midnight of 11.03 is already outside, so the
         // upper limit excludes the start of the next day.
         c.SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 11, 0, 0));
         f.SetEndDate(TDateTime::EncodeDate(2026, 3, 10));
       },
       false},
      {"no primary equipment", [](auto&, auto& c) { c.SetPrimaryEquipment(nullptr); }, false},
      {"equipment without energy object", [&](auto&, auto& c) { c.SetPrimaryEquipment(bare); }, false},
      {"power system of an energy object", [&](auto& f, auto&) { f.SetTESNEnterprise(List({System}).get()); },
       true},
      {"other power system", [&](auto& f, auto&) { f.SetTESNEnterprise(List({RootSystem}).get()); }, false},
      {"power systems holding only nil are empty",
       [&](auto& f, auto&) { f.SetTESNEnterprise(List({nullptr}).get()); }, true},
      {"managing organisation", [&](auto& f, auto&) { f.SetManagingOrganization(List({Owner}).get()); },
       true},
      {"other managing organisation",
       [&](auto& f, auto&) { f.SetManagingOrganization(List({Dispatcher}).get()); }, false},
      {"dispatching organisation",
       [&](auto& f, auto&) { f.SetDispatchingOrganization(List({Dispatcher}).get()); }, true},
      {"second energy object", [&](auto& f, auto&) { f.SetEnergyObject(List({Second}).get()); }, true},
      {"energy objects holding only nil match nothing",
       [&](auto& f, auto&) { f.SetEnergyObject(List({nullptr}).get()); }, false},
      {"primary equipment", [&](auto& f, auto&) { f.SetPrimaryEquipment(List({Line}).get()); }, true},
      {"other primary equipment", [&](auto& f, auto&) { f.SetPrimaryEquipment(List({Bus}).get()); }, false},
      {"voltage",
       [&](auto& f, auto&) {
         // One matching item is enough: the line has 110 kV and not 220 kV, as the next case shows
         // by choosing Kv220 alone.
         f.SetVoltage(List({Kv220, Kv110}).get());
       },
       true},
      {"other voltage", [&](auto& f, auto&) { f.SetVoltage(List({Kv220}).get()); }, false},
      {"voltages holding only nil are empty", [&](auto& f, auto&) { f.SetVoltage(List({nullptr}).get()); },
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The ID 7 is what the internal number criterion is compared with, hence 7 passes and 8 fails.
    TOVLEventCard* card = Card(7);
    TOVLEventCardFilterData filter;
    // A list made by List() is destroyed at the end of the statement that passes it to a setter,
    // before the filter is asked. The filter must therefore hold the chosen items itself and not
    // the pointer to the list.
    c.Set(filter, *card);
    EXPECT_EQ(filter.DoFilterEventCard(card), c.Passes);
  }
}

TEST_F(EventCardFilterTest, ClearEmptiesTheCriteriaAndKeepsTheSwitches) {
  TOVLEventCard* card = Card(7);
  TOVLEventCardFilterData filter;
  filter.SetEnabled(true);
  // From here on come criteria that this card doesn't meet: ID 8 against 7, a start in 2027 and an
  // end in 2020 against a card of 2026, 220 kV against a 110 kV line. One of them left behind by
  // Clear would make the check after it fail.
  filter.SetInternalNumber(8);
  filter.SetExternalNumber(u"1"_s);
  filter.SetStartDate(TDateTime::EncodeDate(2027, 1, 1));
  filter.SetEndDate(TDateTime::EncodeDate(2020, 1, 1));
  filter.SetVoltage(List({Kv220}).get());
  filter.SetEnergyObject(List({nullptr}).get());
  EXPECT_FALSE(filter.DoFilterEventCard(card));
  filter.Clear();
  EXPECT_TRUE(filter.DoFilterEventCard(card));
  // Enabled is a switch and not a criterion, so Clear leaves it as it was set.
  EXPECT_TRUE(filter.GetEnabled());

  TOVLEventCardExtendedFilterData extended;
  extended.SetFuncCardNumber(3);
  extended.SetPanelName(List({PanelName}).get());
  extended.SetDescriptionFilterString(u"реле"_s);
  extended.SetDescriptionFilterMode(TStringFilterMode::ContainsAnyWord);
  // Drops the function card criteria, here the number and the factory name, but keeps the words of
  // the description filter. A caller who wants those gone has to reset them separately.
  extended.Clear();
  EXPECT_FALSE(extended.HasFuncFilter());
  EXPECT_EQ(extended.GetDescriptionFilterString(), u"реле"_s);
}

TEST_F(EventCardFilterTest, ExportModeCriteria) {
  TOVLTechnologicalAccountings accountings;
  auto* accounted = static_cast<TOVLTechnologicalAccounting*>(accountings.Add());
  accounted->SetID(NextID());
  auto* other = static_cast<TOVLTechnologicalAccounting*>(accountings.Add());
  other->SetID(NextID());
  // The two devices are set up to differ: DeviceA gets the accounting and DeviceB the authority. A
  // case picks the device that has, or lacks, the property its criterion looks for.
  DeviceA->SetTechnologicalAccounting(accounted);
  DeviceB->AddTechnologicalAuthority(Owner);
  struct TCase {
    const char* Name;
    std::function<void(TOVLEventCardFilterData&, TOVLEventCard&)> Set;
    bool Passes;
  };
  // Export mode looks at the event's device cards, so an event without one is refused even when
  // nothing is chosen.
  const std::vector<TCase> cases = {
      {"a device card, nothing chosen", [&](auto&, auto& c) { NewDeviceCard(&c, DeviceA); }, true},
      {"no device card", [](auto&, auto&) {}, false},
      {"accounting of a device",
       [&](auto& f, auto& c) {
         NewDeviceCard(&c, DeviceA);
         f.SetTechnologicalAccounting(List({accounted}).get());
       },
       true},
      {"other accounting",
       [&](auto& f, auto& c) {
         NewDeviceCard(&c, DeviceA);
         f.SetTechnologicalAccounting(List({other}).get());
       },
       false},
      {"authority of a device",
       [&](auto& f, auto& c) {
         NewDeviceCard(&c, DeviceB);
         f.SetAllManagement(List({Owner}).get());
       },
       true},
      {"no management of the device",
       [&](auto& f, auto& c) {
         // Same criterion as in the case above, but DeviceA was given no authority, and none of
         // its other management is Owner.
         NewDeviceCard(&c, DeviceA);
         f.SetAllManagement(List({Owner}).get());
       },
       false},
      {"operation zone holding only nil is empty",
       [&](auto& f, auto& c) {
         NewDeviceCard(&c, DeviceA);
         f.SetOperationZone(List({nullptr}).get());
       },
       true},
      {"operation zone of the dispatcher",
       [&](auto& f, auto& c) {
         NewDeviceCard(&c, DeviceA);
         f.SetOperationZone(List({Dispatcher}).get());
       },
       true},
      {"other operation zone",
       [&](auto& f, auto& c) {
         NewDeviceCard(&c, DeviceA);
         f.SetOperationZone(List({Owner}).get());
       },
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOVLEventCard* card = Card(7);
    TOVLEventCardFilterData filter;
    filter.SetExportFilteringMode(true);
    c.Set(filter, *card);
    EXPECT_EQ(filter.DoFilterEventCard(card), c.Passes);
    // The criteria stay set on the same filter and just the mode changes. Cases refused a moment
    // ago must pass now, which shows that the refusal came from export mode.
    filter.SetExportFilteringMode(false);
    EXPECT_TRUE(filter.DoFilterEventCard(card)) << "without export mode these criteria are not read";
  }
}

TEST_F(EventCardFilterTest, FunctionCardCriteria) {
  // A function without a device is treated differently by two criteria: a chosen execution refuses
  // it, while a chosen complex lets it pass. Keep this difference when changing either check.
  TOVLSecondEquipment* withoutDevice = NewFunction(nullptr);
  TOVLShortCircuit* circuit = NewShortCircuit(nullptr);
  circuit->SetShortCircuitForm(Form);
  circuit->SetShortCircuitPlace(Place);
  struct TCase {
    const char* Name;
    std::function<void(TOVLEventCardExtendedFilterData&, TOVLFunctionCard&)> Set;
    bool Passes;
  };
  const std::vector<TCase> cases = {
      {"nothing chosen", [](auto&, auto&) {}, true},
      {"no function", [](auto&, auto& c) { c.SetSecondEquipment(nullptr); }, false},
      {"card number",
       [](auto& f, auto& c) {
         c.SetNumber(2);
         f.SetFuncCardNumber(2);
       },
       true},
      {"other card number",
       [](auto& f, auto& c) {
         c.SetNumber(2);
         f.SetFuncCardNumber(3);
       },
       false},
      {"standard function", [&](auto& f, auto&) { f.SetSecondEquipmentName(List({Standard}).get()); }, true},
      {"registration group", [&](auto& f, auto&) { f.SetRegistrationGroup(List({Group}).get()); }, true},
      {"other registration group",
       [&](auto& f, auto&) { f.SetRegistrationGroup(List({Estimation[u"П"_s]}).get()); }, false},
      {"execution of the factory name", [&](auto& f, auto&) { f.SetExecution(List({Execution}).get()); },
       true},
      {"execution without device",
       [&](auto& f, auto& c) {
         c.SetSecondEquipment(withoutDevice);
         f.SetExecution(List({Execution}).get());
       },
       false},
      {"factory name", [&](auto& f, auto&) { f.SetPanelName(List({PanelName}).get()); }, true},
      {"short-circuit form and place",
       [&](auto& f, auto& c) {
         // Form and place are both chosen and both found on the one circuit. When the card has no
         // short circuit, a chosen form refuses it.
         c.SetShortCircuit(circuit);
         f.SetShortCircuitForm(List({Form}).get());
         f.SetShortCircuitPlace(List({Place}).get());
       },
       true},
      {"short-circuit form without short circuit",
       [&](auto& f, auto&) { f.SetShortCircuitForm(List({Form}).get()); }, false},
      {"device", [&](auto& f, auto&) { f.SetSecondEquipment(List({DeviceA}).get()); }, true},
      {"other device", [&](auto& f, auto&) { f.SetSecondEquipment(List({DeviceB}).get()); }, false},
      {"complex of the device", [&](auto& f, auto&) { f.SetEquipmentType(List({ComplexB}).get()); }, true},
      {"complex of another device",
       [&](auto& f, auto& c) {
         // FunctionB has a device, but one outside ComplexA, so the card is refused. The next case
         // has no device to compare and passes.
         c.SetSecondEquipment(FunctionB);
         f.SetEquipmentType(List({ComplexA}).get());
       },
       false},
      {"complex when the function has no device",
       [&](auto& f, auto& c) {
         c.SetSecondEquipment(withoutDevice);
         f.SetEquipmentType(List({ComplexA}).get());
       },
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The card belongs to no event, so DoFilterFunctionCard has to decide from the card, its
    // function and the device alone.
    TOVLFunctionCard* card = NewFunctionCard(nullptr, FunctionA);
    TOVLEventCardExtendedFilterData filter;
    c.Set(filter, *card);
    EXPECT_EQ(filter.DoFilterFunctionCard(card), c.Passes);
  }
}

// A match on any kind of sub-card lets the event through, but just function cards are reported as
// shown. For П, НО, НО the result is {1, 2}, the second and third card counted from zero; a match
// on the device card alone passes with an empty list.
TEST_F(EventCardFilterTest, EstimationCriteriaOverEveryKindOfCard) {
  TOVLEventCardExtendedFilterData filter;
  filter.SetEnabled(true);
  filter.SetEstimation(List({Estimation[u"НО"_s]}).get());
  struct TCase {
    const char* Name;
    QStringList FunctionEstimations;
    QString DeviceEstimation;
    QString ComplexEstimation;
    bool Passes;
    QList<int> Shown;
  } const cases[] = {
      {"a function card estimated НО", {u"П"_s, u"НО"_s, u"НО"_s}, {}, {}, true, {1, 2}},
      {"only the device card", {u"П"_s}, u"НО"_s, {}, true, {}},
      {"only the complex card", {u"П"_s}, {}, u"НО"_s, true, {}},
      {"none", {u"П"_s, u"НЛ"_s}, u"П"_s, u"П"_s, false, {}},
      {"no sub-card at all", {}, {}, {}, false, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOVLEventCard* card = Card(1);
    for (const QString& code : c.FunctionEstimations) NewFunctionCard(card, FunctionA, false, code);
    // An empty code means that no such card is made, which is not the same as a card without an
    // estimation.
    if (!c.DeviceEstimation.isEmpty())
      NewDeviceCard(card, DeviceA)->SetEstimation(Estimation[c.DeviceEstimation]);
    if (!c.ComplexEstimation.isEmpty())
      NewComplexCard(card, ComplexA)->SetEstimation(Estimation[c.ComplexEstimation]);
    // The 99 stands for a leftover of an earlier call. It must be gone afterwards, also when the
    // event is refused, so the filter has to reset the list and not just add to it.
    QList<int> shown{99};
    EXPECT_EQ(filter.DoFilterEventCard(card, shown), c.Passes);
    EXPECT_EQ(shown, c.Shown);
  }
}

TEST_F(EventCardFilterTest, CulpabilityAndReasonCriteria) {
  // All cases read this one card and none changes it; it has one estimation, one reason and one
  // culpability entry. The filter is new for each case, so criteria don't add up.
  TOVLFunctionCard* card = NewFunctionCard(nullptr, FunctionA, false, u"НО"_s);
  card->AddTechnicalReason(Reason);
  AddCulpability(card, Cause, DefaultCategory, Owner);
  TOVLStaffCategory* otherCategory = NewCategory(u"01"_s);
  struct TCase {
    const char* Name;
    std::function<void(TOVLEventCardExtendedFilterData&)> Set;
    bool Passes;
  };
  const std::vector<TCase> cases = {
      {"culpability", [&](auto& f) { f.SetStaffCulpability(List({Cause}).get()); }, true},
      {"category of the same entry",
       [&](auto& f) {
         // Cause and category are both chosen, and the single entry of the card meets both.
         f.SetStaffCulpability(List({Cause}).get());
         f.SetStaffCategory(List({DefaultCategory}).get());
       },
       true},
      {"other category", [&](auto& f) { f.SetStaffCategory(List({otherCategory}).get()); }, false},
      {"reason",
       [&](auto& f) {
         // The card has Reason but not OtherReason; one hit among the chosen reasons is enough.
         f.SetTechnicalReason(List({OtherReason, Reason}).get());
       },
       true},
      {"other reason", [&](auto& f) { f.SetTechnicalReason(List({OtherReason}).get()); }, false},
      {"estimation missing from the list",
       [&](auto& f) { f.SetEstimation(List({Estimation[u"П"_s]}).get()); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOVLEventCardExtendedFilterData filter;
    c.Set(filter);
    // Each of these criteria, set alone, must already count as an estimated filter, including in
    // the cases where the card is then refused.
    EXPECT_TRUE(filter.HasEstimatedFilter());
    EXPECT_EQ(filter.DoFilterBaseEstimatedCard(card), c.Passes);
  }
  // A card without an estimation can't match a chosen one, so it is refused and not skipped as
  // undecided.
  TOVLFunctionCard* unestimated = NewFunctionCard(nullptr, FunctionA);
  TOVLEventCardExtendedFilterData filter;
  filter.SetEstimation(List({Estimation[u"НО"_s]}).get());
  EXPECT_FALSE(filter.DoFilterBaseEstimatedCard(unestimated));
}

TEST_F(EventCardFilterTest, DeviceAndComplexCriteriaNeedSuchACard) {
  TOVLEventCard* card = Card(1);
  NewFunctionCard(card, FunctionB);
  NewDeviceCard(card, DeviceB);
  NewComplexCard(card, ComplexB);
  QList<int> shown;
  TOVLEventCardExtendedFilterData filter;
  filter.SetSecondEquipment(List({DeviceA}).get());
  EXPECT_FALSE(filter.DoFilterEventCard(card, shown));
  // Setting a criterion again replaces the earlier choice: DeviceA no longer counts, and the event
  // passes by its card for DeviceB.
  filter.SetSecondEquipment(List({DeviceB}).get());
  EXPECT_TRUE(filter.DoFilterEventCard(card, shown));
  // The device criterion still holds DeviceB and is met, but the event has no card for ComplexA.
  // Device and complex criteria must both be met.
  filter.SetEquipmentType(List({ComplexA}).get());
  EXPECT_FALSE(filter.DoFilterEventCard(card, shown));
  // Replaces ComplexA by a list that counts as empty, so the complex criterion drops out and
  // DeviceB alone decides again.
  filter.SetEquipmentType(List({nullptr}).get());
  EXPECT_FALSE(filter.HasSeTypeFilter()) << "a list of one nil is empty";
  EXPECT_TRUE(filter.DoFilterEventCard(card, shown));
}

// A word matches anywhere inside the text, without regard to letter case: "защит" is found in
// "защиты", but "защита" is not, because its last letter differs. A filter without words, or with
// mode None, lets any text pass.
TEST_F(EventCardFilterTest, WordFilterModes) {
  struct TCase {
    const char* Name;
    QString Words;
    TStringFilterMode Mode;
    QString Text;
    bool Passes;
  } const cases[] = {
      {"all words, one inside a longer word", u"реле, защит"_s, TStringFilterMode::ContainsAllWords,
       u"Работа защиты и реле"_s, true},
      {"none of the words", u"реле защит"_s, TStringFilterMode::NotContainsAnyWord, u"Работа защиты и реле"_s,
       false},
      {"none of the words, absent", u"АПВ"_s, TStringFilterMode::NotContainsAnyWord,
       u"Работа защиты и реле"_s, true},
      {"a longer word does not occur", u"реле защита"_s, TStringFilterMode::ContainsAllWords,
       u"Работа защиты и реле"_s, false},
      {"any word", u"АПВ реле"_s, TStringFilterMode::ContainsAnyWord, u"Работа защиты и реле"_s, true},
      {"any word, none occurs", u"АПВ УРОВ"_s, TStringFilterMode::ContainsAnyWord, u"Работа защиты и реле"_s,
       false},
      {"only punctuation gives no words", u" ,.;-!"_s, TStringFilterMode::ContainsAllWords, u"что угодно"_s,
       true},
      {"mode None", u"АПВ"_s, TStringFilterMode::None, u"Работа"_s, true},
      {"digits are word letters", u"110"_s, TStringFilterMode::ContainsAnyWord, u"ВЛ-110 кВ"_s, true},
      // Upper case may be longer than the letter, or beyond 16 bits.
      {"ß upper-cased is SS", u"SS"_s, TStringFilterMode::ContainsAnyWord, u"Straße"_s, true},
      {"ё and Ё", u"ёлка"_s, TStringFilterMode::ContainsAllWords, u"ЁЛКА у опоры"_s, true},
      {"a letter beyond 16 bits", u"\U00010428"_s, TStringFilterMode::ContainsAnyWord, u"знак \U00010400"_s,
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TStringFilter(c.Words, c.Mode).FilterString(c.Text), c.Passes);
    // The same through the extended filter's description test.
    TOVLEventCard* card = Card(1, c.Text);
    NewFunctionCard(card, FunctionA);
    TOVLEventCardExtendedFilterData filter;
    filter.SetDescriptionFilterString(c.Words);
    filter.SetDescriptionFilterMode(c.Mode);
    QList<int> shown;
    EXPECT_EQ(filter.DoFilterEventCard(card, shown), c.Passes);
  }
  // Words are upper-cased, split at characters that are neither letters nor digits, and kept once.
  // The three spellings of "реле" become one entry, and "ДЗ-2" falls into "ДЗ" and "2".
  EXPECT_EQ(TStringFilter::ParseFilterString(u"Реле реле, РЕЛЕ; ДЗ-2"_s),
            (QSet<QString>{u"РЕЛЕ"_s, u"ДЗ"_s, u"2"_s}));
}

// The word test upper-cases the tested text as QString::toUpper does, character by character.
TEST_F(EventCardFilterTest, EveryLetterOfATextMatchesItsWordInAnyCase) {
  // Counts the letters tested, so that the final check fails if the loop skips nearly everything
  // and proves nothing.
  int letters = 0;
  // The range ends far below the surrogates, which start at 0xD800, so each unit is a whole
  // character by itself.
  for (char16_t unit = 1; unit < 0x2000; ++unit) {
    const QChar letter(unit);
    if (!letter.isLetter() || letter.isSurrogate()) continue;
    ++letters;
    const TStringFilter filter(QString(letter), TStringFilterMode::ContainsAllWords);
    // The letter is glued to "а" on purpose: it must be found inside a longer word, not just as a
    // word of its own.
    EXPECT_TRUE(filter.FilterString(u"а"_s + letter + u" б"_s)) << int(unit);
    // The expected answer is computed, because the text itself holds two letters. For "а" or "Б"
    // the filter must find a match; for a Latin "a", which looks alike but is another character,
    // it must not.
    EXPECT_EQ(filter.FilterString(u"а б"_s), u"А Б"_s.contains(QString(letter).toUpper())) << int(unit);
  }
  EXPECT_GT(letters, 1000);
}

}  // namespace
