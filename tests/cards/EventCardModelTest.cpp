// The card classes in memory: defaults, texts, equality, copying, comparison of sub-cards, the
// estimation state, and the card's queries over its sub-cards.

#include "cards/CardsModelFixture.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class EventCardModelTest : public CardsModelFixture {};

TEST_F(EventCardModelTest, NewCardsStartWithTheirDefaults) {
  // The clock is pinned before the card is constructed, because the constructor takes the default
  // timestamp from it; the exact comparison with 10:30 below depends on this order.
  SetNow(2026, 5, 4, 10, 30);
  TOVLEventCard card;
  EXPECT_TRUE(card.GetNeedCorrect());
  EXPECT_EQ(card.GetTimestamp().ToQDateTime(), QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
  EXPECT_FALSE(card.GetGUID().isNull());
  // The second card is a temporary: two cards made one after the other must not share a GUID,
  // since the GUID takes part in card equality.
  EXPECT_NE(card.GetGUID(), TOVLEventCard().GetGUID());
  EXPECT_EQ(card.GetID(), 0);
  EXPECT_TRUE(card.GetFunctionCards().IsEmpty());

  TOVLFunctionCard function;
  EXPECT_EQ(function.GetActuatedStageNumber(), 1);
  EXPECT_EQ(function.GetActuationCount(), 1);
  EXPECT_FALSE(function.GetGUID().isNull());
  EXPECT_EQ(TOVLShortCircuit().GetShortCircuitCount(), 1);

  TOVLSecondEquipmentCard device;
  TOVLSecondEquipmentTypeCard complex;
  // The three kinds are asked through base class pointers, so the names must come from the
  // overrides of each kind. They are names of database tables and of their key column, and a wrong
  // one would send the rows of one kind of card to another.
  const struct {
    const TOVLBaseEstimatedCard* Card;
    QString Field, Culpabilities, Reasons;
  } tables[] = {{&function, u"FunctionCardID"_s, u"FunctionCard_StaffCulpabilities"_s,
                 u"FunctionCard_TechnicalReasons"_s},
                {&device, u"SecondEquipmentCardID"_s, u"SecondEquipmentCard_StaffCulpabilities"_s,
                 u"SecondEquipmentCard_TechnicalReasons"_s},
                {&complex, u"SecondEquipmentTypeCardID"_s, u"SecondEquipmentTypeCard_StaffCulpabilities"_s,
                 u"SecondEquipmentTypeCard_TechnicalReasons"_s}};
  for (const auto& t : tables) {
    EXPECT_EQ(t.Card->GetFieldCardID(), t.Field);
    EXPECT_EQ(t.Card->GetStaffCulpabilityTable(), t.Culpabilities);
    EXPECT_EQ(t.Card->GetTechnicalReasonTable(), t.Reasons);
  }
}

TEST_F(EventCardModelTest, TextsOfCardsAndBooks) {
  TOVLEventCard* card = NewEventCard(17);
  card->SetExternalNumber(u"ВН-5"_s);
  TOVLFunctionCard* function = NewFunctionCard(card, FunctionA);
  // With neither an event card nor a function the text must still be built: the name falls back to
  // "Не определено" and the event number to 0.
  TOVLFunctionCard* bare = NewFunctionCard(nullptr, nullptr);
  TOVLSecondEquipmentCard* device = NewDeviceCard(card, DeviceA);
  TOVLSecondEquipmentTypeCard* complex = NewComplexCard(card, ComplexA);
  TOVLShortCircuit* circuit = NewShortCircuit(card);
  TOVLShortCircuit* orphan = NewShortCircuit(nullptr);

  // Two different numbers are in play. Function, device and complex cards quote the ID of the
  // event card, 17, while a short circuit quotes the external number, "ВН-5", and leaves the place
  // empty when it has no event card. The blank at the end of the card texts is part of the
  // expected value.
  const struct {
    QString Actual, Expected;
  } cases[] = {
      {card->ConvertToString(), u"Событие № 17"_s},
      {card->GetItemName(), u"Событие"_s},
      {function->ConvertToString(),
       u"Карточка функции VOR \""_s + FunctionA->GetShortName() + u"\" к событию № 17 "_s},
      {bare->ConvertToString(), u"Карточка функции VOR \"Не определено\" к событию № 0 "_s},
      {device->ConvertToString(),
       u"Карточка устройства VOR \""_s + DeviceA->GetShortName() + u"\" к событию № 17 "_s},
      {complex->ConvertToString(), u"Карточка комплекса VOR \"КА\" к событию № 17 "_s},
      {TOVLSecondEquipmentTypeCard().ConvertToString(),
       u"Карточка комплекса VOR \"Не определено\" к событию № 0 "_s},
      {circuit->ConvertToString(), u"Короткое замыкание в карточке события № ВН-5"_s},
      {orphan->ConvertToString(), u"Короткое замыкание в карточке события № "_s},
      {card->GetPrimartyEquipmentShortName(), u"Не определено"_s},
      {EventCards.GetClassifierName(), u"События"_s},
      {EventCards.GetItemHintPart(), u"событие"_s},
      {FunctionCards.GetClassifierName(), u"Карточки функций VOR"_s},
      {ShortCircuits.GetClassifierName(), u"Короткие замыкания"_s},
      {TOVLEventCardAttachments().GetClassifierName(), u"Вложения для событий"_s},
      {DeviceCards.GetClassifierName(), u"Карточки устройств VOR"_s},
      {ComplexCards.GetClassifierName(), u"Карточки комплексов VOR"_s},
      {TAttachmentFileNotfoundException(u"/нет/файла"_s).Message(),
       u"Не найден файл вложения по указанному пути: /нет/файла"_s},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Actual, c.Expected);
  // The expected texts above are built from this same short name, so an empty one would let them
  // match without proving that the name is shown.
  EXPECT_FALSE(FunctionA->GetShortName().isEmpty());
}

TEST_F(EventCardModelTest, CulpabilityAndReasonTexts) {
  TOVLFunctionCard* card = NewFunctionCard(nullptr, FunctionA, false, u"НО"_s);
  // With no entries the plain lists say "Не определено", but their Ex variants and the list of
  // technical reasons give an empty string. Callers that test for emptiness therefore can't swap
  // one variant for the other.
  const struct {
    QString Actual, Expected;
  } empty[] = {{card->GetStaffCulpabilitiesShortName(), u"Не определено"_s},
               {card->GetOrganizationsShortName(), u"Не определено"_s},
               {card->GetStaffCategoriesShortName(), u"Не определено"_s},
               {card->GetStaffCulpabilitiesShortNameEx(), u""_s},
               {card->GetOrganizationsShortNameEx(), u""_s},
               {card->GetStaffCategoriesShortNameEx(), u""_s},
               {card->GetTechnicalReasonsShortName(), u""_s},
               {card->GetEstimationShortName(), u"НО"_s},
               {TOVLFunctionCard().GetEstimationShortName(), u""_s}};
  for (const auto& c : empty) EXPECT_EQ(c.Actual, c.Expected);

  // The first entry lacks a category and the second has nothing else. Each list must still give
  // one position per entry, with "-" for the missing part, so that the three lists can be read
  // side by side: "Ошибка, -", "Владелец, -" and "-, 00".
  AddCulpability(card, Cause, nullptr, Owner);
  AddCulpability(card, nullptr, DefaultCategory, nullptr);
  card->AddTechnicalReason(Reason);
  card->AddTechnicalReason(OtherReason);
  // This reason is already in the list. The expected "Старение, Обрыв" shows that the repeat is
  // dropped and the order of first adding is kept.
  card->AddTechnicalReason(Reason);
  const struct {
    QString Actual, Expected;
  } filled[] = {{card->GetStaffCulpabilitiesShortName(), u"Ошибка, -"_s},
                {card->GetStaffCulpabilitiesShortNameEx(), u"Ошибка\r\n-"_s},
                {card->GetOrganizationsShortName(), u"Владелец, -"_s},
                {card->GetOrganizationsShortNameEx(), u"Владелец\r\n-"_s},
                {card->GetStaffCategoriesShortName(), u"-, 00"_s},
                {card->GetStaffCategoriesShortNameEx(), u"-\r\n00"_s},
                {card->GetTechnicalReasonsShortName(), u"Старение, Обрыв"_s}};
  for (const auto& c : filled) EXPECT_EQ(c.Actual, c.Expected);
}

TEST_F(EventCardModelTest, EventCardEqualityIgnoresNumberBlanksAndMilliseconds) {
  TOVLEventCard left;
  // The tab and the line break are there for the "blanks" case, which has single spaces in their
  // place and extra blanks at both ends, and must still compare equal.
  left.SetDescription(u"Отключение\tлинии\r\nЛ-1"_s);
  left.SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 1, 8, 15, 20, 123));
  left.SetLetterTitle(u"Письмо"_s);
  left.SetLetterAbstract(u"Суть"_s);
  left.SetPrimaryEquipment(Line);
  left.SetExternalNumber(u"1"_s);

  const struct {
    const char* What;
    // A std::function is needed because the "equipment" case captures this to reach Bus, and a
    // capturing lambda does not convert to a plain function pointer.
    std::function<void(TOVLEventCard&)> Change;
    bool Equal;
  } cases[] = {
      {"same", [](TOVLEventCard&) {}, true},
      {"external number", [](TOVLEventCard& c) { c.SetExternalNumber(u"2"_s); }, true},
      {"blanks", [](TOVLEventCard& c) { c.SetDescription(u" Отключение линии Л-1 \n"_s); }, true},
      {"milliseconds",
       [](TOVLEventCard& c) { c.SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 1, 8, 15, 20, 901)); }, true},
      {"repeated mark", [](TOVLEventCard& c) { c.SetRepeatedActionProcessed(true); }, true},
      {"seconds", [](TOVLEventCard& c) { c.SetTimestamp(TDateTime::EncodeDateTime(2026, 3, 1, 8, 15, 21)); },
       false},
      {"description", [](TOVLEventCard& c) { c.SetDescription(u"Отключение линии Л-2"_s); }, false},
      {"GUID", [](TOVLEventCard& c) { c.SetGUID(QUuid::createUuid()); }, false},
      {"title", [](TOVLEventCard& c) { c.SetLetterTitle(u"Другое"_s); }, false},
      {"abstract", [](TOVLEventCard& c) { c.SetLetterAbstract(u"Другое"_s); }, false},
      {"correction", [](TOVLEventCard& c) { c.SetNeedCorrect(false); }, false},
      {"equipment", [this](TOVLEventCard& c) { c.SetPrimaryEquipment(Bus); }, false},
      {"no equipment", [](TOVLEventCard& c) { c.SetPrimaryEquipment(nullptr); }, false},
  };
  for (const auto& c : cases) {
    // A clone starts equal in every compared field, the GUID included, so the change made to it is
    // the only difference the comparison can find. A fresh clone per case keeps the changes from
    // adding up.
    std::unique_ptr<TBaseClassifierItem> clone = left.Clone();
    auto& right = static_cast<TOVLEventCard&>(*clone);
    c.Change(right);
    EXPECT_EQ(left.IsEqual(&right), c.Equal) << c.What;
    // The second call swaps the sides: equality must not depend on which card is asked.
    EXPECT_EQ(right.IsEqualEventCard(&left), c.Equal) << c.What;
  }
  EXPECT_FALSE(left.IsEqual(nullptr));
  // An item of another class is unequal; the comparison must check the class before it reads any
  // field of an event card.
  EXPECT_FALSE(left.IsEqual(Line));
}

TEST_F(EventCardModelTest, ShortCircuitEquality) {
  TOVLShortCircuit* left = NewShortCircuit(nullptr);
  TOVLShortCircuit* right = NewShortCircuit(nullptr);
  auto* otherForm = static_cast<TOVLShortCircuitForm*>(FForms.Add());
  otherForm->SetShortName(u"К3"_s);
  otherForm->SetID(NextID());
  // The first four columns are the left form, right form, left place and right place. Places count
  // only when both sides have the same form: with Form on both sides, Place against null is
  // unequal, while the first row has the same difference in places and is equal.
  const struct {
    TOVLShortCircuitForm *LeftForm, *RightForm;
    TOVLShortCircuitPlace *LeftPlace, *RightPlace;
    bool Equal;
  } cases[] = {{nullptr, nullptr, Place, nullptr, true},  // no form: places are not compared
               {nullptr, Form, nullptr, nullptr, false},  {Form, nullptr, nullptr, nullptr, false},
               {Form, Form, nullptr, nullptr, true},      {Form, Form, Place, Place, true},
               {Form, Form, Place, nullptr, false},       {Form, Form, nullptr, Place, false},
               {Form, otherForm, nullptr, nullptr, false}};
  for (const auto& c : cases) {
    // The same two objects serve every case, so all four values are set each time, nulls included;
    // otherwise a place from the previous row would leak into the next.
    left->SetShortCircuitForm(c.LeftForm);
    right->SetShortCircuitForm(c.RightForm);
    left->SetShortCircuitPlace(c.LeftPlace);
    right->SetShortCircuitPlace(c.RightPlace);
    EXPECT_EQ(left->IsEqual(right), c.Equal);
  }
  EXPECT_FALSE(left->IsEqual(nullptr));
  EXPECT_FALSE(left->IsEqual(Form));
}

TEST_F(EventCardModelTest, CopiesKeepWhatTheirKindSays) {
  TOVLEventCard* card = NewEventCard(3);
  card->SetExternalNumber(u"ВН"_s);
  card->SetRepeatedActionProcessed(true);
  TOVLShortCircuit* circuit = NewShortCircuit(card);
  circuit->SetID(9);
  TOVLFunctionCard* function = NewFunctionCard(card, FunctionA, true, u"НО"_s);
  function->SetID(11);
  function->SetNumber(2);
  // The function card refers to a short circuit that the event card lists as well, so the copies
  // below can be checked for what they share and what they duplicate.
  function->SetShortCircuit(circuit);
  function->SetComment(u"Работа"_s);
  function->SetControlActionCapacity(12.5);
  function->SetActuationCount(3);
  function->SetStaffCulpability(Cause);
  function->AddTechnicalReason(Reason);
  // The pointer is kept to tell a shared entry from a duplicated one when the function card is
  // cloned.
  TOVLBaseStaffCulpability* entry = AddCulpability(function, Cause, nullptr, Owner);
  TOVLSecondEquipmentCard* device = NewDeviceCard(card, DeviceA, true);
  device->SetID(12);
  TOVLSecondEquipmentTypeCard* complex = NewComplexCard(card, ComplexA);
  complex->SetNotEstimate(true);

  // The event card copies its fields, not its ID, lists or repeated-action mark.
  std::unique_ptr<TBaseClassifierItem> cardClone = card->Clone();
  auto* cardCopy = static_cast<TOVLEventCard*>(cardClone.get());
  EXPECT_EQ(cardCopy->GetID(), 0);
  // The GUID survives although the ID is reset to 0: the copy is still recognised as the same
  // event but does not pass for the stored row.
  EXPECT_EQ(cardCopy->GetGUID(), card->GetGUID());
  EXPECT_EQ(cardCopy->GetExternalNumber(), u"ВН"_s);
  EXPECT_EQ(cardCopy->GetClassifier(), &EventCards);
  EXPECT_FALSE(cardCopy->GetRepeatedActionProcessed());
  EXPECT_TRUE(cardCopy->GetFunctionCards().IsEmpty());
  // The clone names EventCards as its classifier without being entered there, so the book still
  // counts one card.
  EXPECT_EQ(EventCards.GetItemCount(), 1);

  // A function card copy is the same card: ID, GUID, event card, entries.
  std::unique_ptr<TBaseClassifierItem> functionClone = function->Clone();
  auto* functionCopy = static_cast<TOVLFunctionCard*>(functionClone.get());
  EXPECT_EQ(functionCopy->GetID(), 11);
  EXPECT_EQ(functionCopy->GetGUID(), function->GetGUID());
  EXPECT_EQ(functionCopy->GetEventCard(), card);
  EXPECT_EQ(functionCopy->GetStaffCulpability(), Cause);
  // Pointer equality: the clone has a list of its own, but the entries in it are the very objects
  // of the original. A change made to an entry through one card is seen through the other.
  EXPECT_EQ(functionCopy->GetStaffCulpabilities().GetItem(0), entry);
  EXPECT_TRUE(TOVLEventCard::IsFunctionCardEqual(*function, *functionCopy));
  EXPECT_EQ(functionCopy->GetHashCode(), function->GetHashCode());

  // Dropping the original's entries leaves the copy's alive.
  function->ClearTechnicalReasonsAndStaffCulpabilities();
  EXPECT_EQ(functionCopy->GetStaffCulpabilities().GetItem(0)->GetStaffCulpability(), Cause);

  // A card can be assigned only from its own kind; a device card raises here instead of being
  // copied in part.
  EXPECT_THROW(functionCopy->Assign(*device), EConvertError);

  TOVLEventCard target;
  // The sub-cards are treated differently. Function cards are duplicated, so the target holds
  // another object with the same ID 11, while the short circuit is the same object in both event
  // cards. Editing a short circuit through the target therefore changes the source too.
  target.AssignEventCardEquipmentCards(*card);
  ASSERT_EQ(target.GetFunctionCards().GetCount(), 1);
  EXPECT_NE(target.GetFunctionCards()[0], function);
  EXPECT_EQ(target.GetFunctionCards()[0]->GetID(), 11);
  ASSERT_EQ(target.GetShortCircuits().GetCount(), 1);
  EXPECT_EQ(target.GetShortCircuits()[0], circuit);
  ASSERT_EQ(target.GetSecondEquipmentCards().GetCount(), 1);
  EXPECT_TRUE(target.GetSecondEquipmentCards()[0]->GetRepeatedAction());
  ASSERT_EQ(target.GetSecondEquipmentTypeCards().GetCount(), 1);
  EXPECT_TRUE(target.GetSecondEquipmentTypeCards()[0]->GetNotEstimate());

  // The export copy differs from Clone: it keeps the ID, lists the original function cards and
  // short circuits themselves, and leaves the device and complex lists empty. Changes to its
  // sub-cards reach the real ones, and the copy is not entered in the book.
  std::unique_ptr<TOVLEventCard> exported = card->CopyCardForExport();
  EXPECT_EQ(exported->GetID(), 3);
  EXPECT_EQ(exported->GetClassifier(), &EventCards);
  EXPECT_EQ(exported->GetFunctionCards()[0], function);
  EXPECT_EQ(exported->GetShortCircuits()[0], circuit);
  EXPECT_TRUE(exported->GetSecondEquipmentCards().IsEmpty());
  EXPECT_TRUE(exported->GetSecondEquipmentTypeCards().IsEmpty());
  EXPECT_EQ(EventCards.GetItemCount(), 1);
}

TEST_F(EventCardModelTest, ComparingFunctionCardsPairsThemBySameFunctionAndFlag) {
  TOVLEventCard* left = NewEventCard(1);
  TOVLEventCard* right = NewEventCard(2);
  TOVLFunctionCard* a = NewFunctionCard(left, FunctionA, false, u"П"_s);
  TOVLFunctionCard* a2 = NewFunctionCard(right, FunctionA, false, u"П"_s);
  a2->SetID(50);  // the pair test does not look at IDs
  // Same function as the first pair but with the repeated-action flag set, so it has no partner on
  // the left.
  TOVLFunctionCard* extra = NewFunctionCard(right, FunctionA, true, u"П"_s);

  TOVLCardCompareResultList results;
  // One unmatched card is enough for a false result. The list holds the pair first and then the
  // card that exists on the right only, whose left side is reported as absent.
  EXPECT_FALSE(left->CompareFunctionCards(*right, results));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0]->LeftCard, a);
  EXPECT_EQ(results[0]->RightCard, a2);
  EXPECT_TRUE(results[0]->IsEquial);
  EXPECT_FALSE(results[1]->IsExistsLeftCard());
  EXPECT_EQ(results[1]->RightCard, extra);
  EXPECT_FALSE(results[1]->IsEquial);

  // The result list is passed again without being cleared. Its size of 1 afterwards shows that the
  // comparison starts it anew instead of appending to the two old rows.
  right->GetFunctionCards().Remove(extra);
  EXPECT_TRUE(left->CompareFunctionCards(*right, results));
  ASSERT_EQ(results.size(), 1u);

  // Each differing field breaks the pair; the stage number does not take part.
  const struct {
    const char* What;
    std::function<void(TOVLFunctionCard&)> Change;
    bool Equal;
  } cases[] = {
      {"stage", [](TOVLFunctionCard& c) { c.SetActuatedStageNumber(4); }, true},
      {"capacity within tolerance", [](TOVLFunctionCard& c) { c.SetControlActionCapacity(1e-14); }, true},
      {"capacity", [](TOVLFunctionCard& c) { c.SetControlActionCapacity(0.5); }, false},
      {"number", [](TOVLFunctionCard& c) { c.SetNumber(7); }, false},
      {"comment", [](TOVLFunctionCard& c) { c.SetComment(u"x"_s); }, false},
      {"count", [](TOVLFunctionCard& c) { c.SetActuationCount(2); }, false},
      {"estimation", [this](TOVLFunctionCard& c) { c.SetEstimation(Estimation[u"ПУ"_s]); }, false},
      {"no estimation", [](TOVLFunctionCard& c) { c.SetEstimation(nullptr); }, false},
      {"reason", [this](TOVLFunctionCard& c) { c.AddTechnicalReason(Reason); }, false},
      {"culpability", [this](TOVLFunctionCard& c) { AddCulpability(&c, Cause, nullptr, nullptr); }, false},
      {"short circuit", [this](TOVLFunctionCard& c) { c.SetShortCircuit(NewShortCircuit(nullptr)); }, false},
  };
  for (const auto& c : cases) {
    // The clone must own its lists of reasons and culpabilities. If it shared them with the
    // original, an entry added by a case would appear on both sides and the cards would still
    // compare equal.
    std::unique_ptr<TBaseClassifierItem> copy = a->Clone();
    auto* changed = static_cast<TOVLFunctionCard*>(copy.get());
    c.Change(*changed);
    EXPECT_EQ(TOVLEventCard::IsFunctionCardEqual(*a, *changed), c.Equal) << c.What;
  }

  // Reasons and culpabilities compare regardless of order.
  TOVLFunctionCard* b = NewFunctionCard(nullptr, FunctionA, false, u"НО"_s);
  TOVLFunctionCard* b2 = NewFunctionCard(nullptr, FunctionA, false, u"НО"_s);
  b->AddTechnicalReason(Reason);
  b->AddTechnicalReason(OtherReason);
  b2->AddTechnicalReason(OtherReason);
  b2->AddTechnicalReason(Reason);
  AddCulpability(b, Cause, nullptr, Owner);
  AddCulpability(b, nullptr, nullptr, Dispatcher);
  AddCulpability(b2, nullptr, nullptr, Dispatcher);
  AddCulpability(b2, Cause, nullptr, Owner);
  EXPECT_TRUE(TOVLEventCard::IsFunctionCardEqual(*b, *b2));
}

TEST_F(EventCardModelTest, ComparingDeviceAndComplexCards) {
  TOVLEventCard* left = NewEventCard(1);
  TOVLEventCard* right = NewEventCard(2);
  // The left event card has the device twice, without and with the repeated-action flag; the right
  // one has it only with the flag. The first left card therefore stays alone and the second finds
  // its partner, and the results keep the left order.
  TOVLSecondEquipmentCard* first = NewDeviceCard(left, DeviceA, false);
  NewDeviceCard(left, DeviceA, true);
  TOVLSecondEquipmentCard* other = NewDeviceCard(right, DeviceA, true);
  TOVLCardCompareResultList results;
  EXPECT_FALSE(left->ComparePanelCards(*right, results));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0]->LeftCard, first);
  EXPECT_FALSE(results[0]->IsExistsRightCard());
  EXPECT_EQ(results[1]->RightCard, other);
  EXPECT_TRUE(results[1]->IsEquial);

  TOVLSecondEquipmentTypeCard* complex = NewComplexCard(left, ComplexA);
  TOVLSecondEquipmentTypeCard* same = NewComplexCard(right, ComplexA);
  EXPECT_TRUE(left->CompareSETypeCards(*right, results));
  // The mark does not take part in pairing, only in equality: the two cards still form one result
  // row, but that row is reported as different.
  same->SetNotEstimate(true);
  EXPECT_FALSE(left->CompareSETypeCards(*right, results));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]->LeftCard, complex);
  EXPECT_FALSE(results[0]->IsEquial);
  // Cards of different complexes are never the same card, whatever their other fields say.
  EXPECT_FALSE(complex->IsSame(NewComplexCard(nullptr, ComplexB)));
}

TEST_F(EventCardModelTest, EstimationStateKeepsReasonsOnlyForNegativeWithoutD) {
  // The row for "Д" is the one to watch: the code counts as negative but is outside the set
  // without D, so its reasons and culpabilities are dropped just like those of "П". The last row
  // has "НЛ", which would keep them, but the not-estimated mark wins.
  const struct {
    QString Code;
    bool NotEstimate;
    bool Keeps;
  } cases[] = {{u"НО"_s, false, true}, {u"Н"_s, false, true}, {u"Д"_s, false, false},
               {u"П"_s, false, false}, {u""_s, false, false}, {u"НЛ"_s, true, false}};
  for (const auto& c : cases) {
    TOVLFunctionCard function;
    TOVLSecondEquipmentTypeCard complex;
    complex.SetNotEstimate(c.NotEstimate);
    for (TOVLBaseEstimatedCard* card :
         {static_cast<TOVLBaseEstimatedCard*>(&function), static_cast<TOVLBaseEstimatedCard*>(&complex)}) {
      // The mark is set on the complex card alone, so for this row the function card would keep
      // its entries and has nothing to show.
      if (card == &function && c.NotEstimate) continue;
      // An empty code in the table means a card with no estimation at all.
      card->SetEstimation(c.Code.isEmpty() ? nullptr : Estimation[c.Code]);
      card->AddTechnicalReason(Reason);
      AddCulpability(card, Cause, nullptr, nullptr);
      // Adding entries is allowed under any estimation; it is this call that drops them when the
      // estimation does not admit them. It must therefore come after the estimation and the
      // entries are set.
      card->UpdateEstimationState();
      EXPECT_EQ(card->GetTechnicalReasons().GetCount(), c.Keeps ? 1 : 0) << c.Code.toStdString();
      EXPECT_EQ(card->GetStaffCulpabilities().GetCount(), c.Keeps ? 1 : 0) << c.Code.toStdString();
    }
    // For a complex marked as not estimated the update also takes away the estimation that was set
    // before it.
    if (c.NotEstimate) {
      EXPECT_EQ(complex.GetEstimation(), nullptr);
    }
  }
}

TEST_F(EventCardModelTest, QueriesOverTheSubCards) {
  TOVLEventCard* card = NewEventCard(1);
  TOVLFunctionCard* a = NewFunctionCard(card, FunctionA, false);
  TOVLFunctionCard* aRepeated = NewFunctionCard(card, FunctionA, true);
  TOVLFunctionCard* b = NewFunctionCard(card, FunctionB, false);
  // A function card with no function has no device and no complex, and each query below has to
  // pass over it.
  NewFunctionCard(card, nullptr, false);
  // Device B is added before device A on purpose: the query by complex B below takes the first
  // matching device card, and this order decides which one that is.
  NewDeviceCard(card, DeviceB);
  TOVLSecondEquipmentCard* deviceA = NewDeviceCard(card, DeviceA);

  // Without the second argument both cards of the device come back in card order; with true only
  // the repeated one does. Device B has no repeated card, so its list is empty.
  EXPECT_EQ(card->GetFunctionCards(DeviceA->GetID()), (QList<TOVLFunctionCard*>{a, aRepeated}));
  EXPECT_EQ(card->GetFunctionCards(DeviceA->GetID(), true), (QList<TOVLFunctionCard*>{aRepeated}));
  EXPECT_EQ(card->GetFunctionCards(DeviceB->GetID(), true), (QList<TOVLFunctionCard*>{}));
  EXPECT_EQ(card->GetSecondEquipmentCards(ComplexA->GetID()), (QList<TOVLSecondEquipmentCard*>{deviceA}));
  // Device A belongs to both complexes, so complex B finds two device cards where complex A finds
  // one.
  EXPECT_EQ(card->GetSecondEquipmentCards(ComplexB->GetID()).size(), 2);
  // The device of the first device card of complex B is device B.
  EXPECT_EQ(card->GetFunctionCardsBySEType(ComplexB->GetID()), (QList<TOVLFunctionCard*>{b}));
  // A freshly drawn ID belongs to no complex, which must give an empty list and not an error.
  EXPECT_TRUE(card->GetFunctionCardsBySEType(NextID()).isEmpty());
  EXPECT_EQ(card->GetFunctionSecondEquipmentTypes(), (QList<TOVLSecondEquipmentType*>{ComplexA, ComplexB}));
  EXPECT_EQ(a->GetCardItem(), FunctionA);
  EXPECT_EQ(deviceA->GetCardItem(), DeviceA);
}

TEST_F(EventCardModelTest, ManyComplexesOfTheFunctionCardsComeOnceInOrderOfFirstAppearance) {
  // Past a few complexes the distinct ones are tracked differently: repeats on both sides of that point.
  // Each device has a complex of its own and complex A; each of its function cards is followed by one of
  // function B (complex B).
  TOVLEventCard* card = NewEventCard(1);
  QList<TOVLSecondEquipmentType*> expected;
  for (int i = 0; i < 20; ++i) {
    TOVLSecondEquipmentPanel* device = NewDevice(u"ШЭ-М"_s + QString::number(i));
    TOVLSecondEquipmentType* complex = NewComplex(u"КМ"_s + QString::number(i));
    device->AddSecondEquipmentType(complex);
    // The order of these two calls matters: the complexes of a device are listed in the order they
    // were added, so its own complex comes before complex A.
    device->AddSecondEquipmentType(ComplexA);
    NewFunctionCard(card, NewFunction(device), false);
    NewFunctionCard(card, FunctionB, false);
    // For i = 0 the cards bring КМ0, A and B, all new. For i = 1 they bring КМ1, A and B, of which
    // only КМ1 is new. After 20 rounds that makes 22 distinct complexes out of 60 mentions.
    expected << complex;
    if (i == 0) expected << ComplexA << ComplexB;
  }
  EXPECT_EQ(card->GetFunctionSecondEquipmentTypes(), expected);
}

}  // namespace
