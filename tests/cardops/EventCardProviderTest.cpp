// The filtered view of the event card book and the comparer of its grid: rows, visible sub-cards,
// dropping rows, finding a card's row, staying right when the book changes, and each sort column.

#include "CardOpsFixture.h"

#include "EventCards/EventCardSortComparerU.h"
#include "EventCards/OVLDataDetailerU.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <string>

namespace {

class EventCardProviderTest : public CardOpsFixture {
 protected:
  void SetUp() override {
    CardOpsFixture::SetUp();
    Provider = OVLEventCardDataProvider();
    // Card 1: function cards НО, П, НО, a device and a complex card; card 2: one function card П;
    // card 3: a complex card only.
    First = Card(1);
    NewFunctionCard(First, FunctionA, false, u"НО"_s);
    NewFunctionCard(First, FunctionA, true, u"П"_s);
    NewFunctionCard(First, FunctionB, false, u"НО"_s);
    NewDeviceCard(First, DeviceA);
    NewComplexCard(First, ComplexA);
    SecondCard = Card(2);
    NewFunctionCard(SecondCard, FunctionB, false, u"П"_s);
    Third = Card(3);
    NewComplexCard(Third, ComplexB);
  }

  QList<int> ShownIDs() {
    QList<int> result;
    for (int row = 0; row < Provider->GetRecordCount(); ++row) result << Provider->GetEventCard(row)->GetID();
    return result;
  }

  TOVLEventCardDataProvider* Provider = nullptr;
  TOVLEventCard* First = nullptr;
  TOVLEventCard* SecondCard = nullptr;
  TOVLEventCard* Third = nullptr;
};

TEST_F(EventCardProviderTest, RowsOutOfRangeGiveNothing) {
  Provider->ApplyNoFilter();
  const int count = Provider->GetRecordCount();
  EXPECT_EQ(count, 3);
  for (const int row : {-1, count}) {
    EXPECT_EQ(Provider->GetEventCard(row), nullptr);
    EXPECT_EQ(Provider->GetFunctionCardsCount(row), 0);
    EXPECT_EQ(Provider->GetFunctionCard(row, 0), nullptr);
    Provider->UpdateEventCardData(row);
  }
  EXPECT_EQ(Provider->GetFunctionCard(0, 3), nullptr);
  EXPECT_EQ(Provider->GetEventCardById(2), SecondCard);
  EXPECT_EQ(Provider->GetEventCardById(9), nullptr);
}

TEST_F(EventCardProviderTest, FilteredRowsShowTheirSubCards) {
  // Without the extended filter: every function card, no device or complex card.
  TOVLEventCardExtendedFilterData extended;
  Provider->ApplyFilter([](const TOVLEventCard* ACard) { return ACard->GetID() != 3; }, &extended);
  EXPECT_EQ(ShownIDs(), (QList<int>{1, 2}));
  EXPECT_EQ(Provider->GetFunctionCardsCount(0), 3);
  EXPECT_EQ(Provider->GetSecondEquipmentCardsCount(0), 0);
  EXPECT_EQ(Provider->GetSecondEquipmentTypeCardsCount(0), 0);

  Provider->ApplySecondEquipmentCardFilter([](const TOVLSecondEquipmentCard*) { return true; });
  Provider->ApplySecondEquipmentTypeCardFilter([](const TOVLSecondEquipmentTypeCard*) { return true; });
  EXPECT_EQ(Provider->GetSecondEquipmentCard(0, 0), First->GetSecondEquipmentCards()[0]);
  EXPECT_EQ(Provider->GetSecondEquipmentTypeCard(0, 0), First->GetSecondEquipmentTypeCards()[0]);
  Provider->ApplyFuncCardFilter([](const TOVLFunctionCard* ACard) { return ACard->GetRepeatedAction(); });
  EXPECT_EQ(Provider->GetFunctionCardsCount(0), 1);
  EXPECT_EQ(Provider->GetFunctionCard(0, 0), First->GetFunctionCards()[1]);
  Provider->UpdateEventCardData(0);
  EXPECT_EQ(Provider->GetFunctionCardsCount(0), 3);

  // With it: the cards its test passes, with the function cards it names.
  extended.SetEnabled(true);
  extended.SetEstimation(List({Estimation[u"НО"_s]}).get());
  Provider->ApplyFilter(nullptr, &extended);
  EXPECT_EQ(ShownIDs(), QList<int>{1});
  ASSERT_EQ(Provider->GetFunctionCardsCount(0), 2);
  EXPECT_EQ(Provider->GetFunctionCard(0, 0), First->GetFunctionCards()[0]);
  EXPECT_EQ(Provider->GetFunctionCard(0, 1), First->GetFunctionCards()[2]);
}

TEST_F(EventCardProviderTest, RowsThatCannotSatisfyTheExtendedFilterAreDropped) {
  TOVLEventCardExtendedFilterData onlyComplex;
  onlyComplex.SetEquipmentType(List({ComplexB}).get());
  Provider->ApplyNoFilter();
  Provider->ApplyFuncCardFilter([](const TOVLFunctionCard*) { return false; });
  Provider->RemoveEventsWithoutFuncCards(&onlyComplex);
  EXPECT_EQ(ShownIDs(), QList<int>()) << "complex cards without a visible function card do not keep a row";

  TOVLEventCardExtendedFilterData onlyDevice;
  onlyDevice.SetSecondEquipment(List({DeviceA}).get());
  Provider->ApplyNoFilter();
  Provider->RemoveEventsWithoutFuncCards(&onlyDevice);
  EXPECT_EQ(ShownIDs(), QList<int>{1});

  TOVLEventCardExtendedFilterData onlyEstimation;
  onlyEstimation.SetEstimation(List({Estimation[u"П"_s]}).get());
  Provider->ApplyNoFilter();
  Provider->RemoveEventsWithoutFuncCards(&onlyEstimation);
  EXPECT_EQ(ShownIDs(), (QList<int>{1, 2, 3}));
}

TEST_F(EventCardProviderTest, FindsTheRowOfAnEqualCard) {
  TOVLEventCardExtendedFilterData extended;
  Provider->ApplyFilter([](const TOVLEventCard* ACard) { return ACard->GetID() != 2; }, &extended);
  EXPECT_EQ(Provider->GetIndexByEventCard(Third), 1);
  EXPECT_EQ(Provider->GetIndexByEventCard(SecondCard), -1) << "filtered out";
  EXPECT_EQ(Provider->GetIndexByEventCard(nullptr), -1);
  std::unique_ptr<TBaseClassifierItem> copy = Third->Clone();
  EXPECT_EQ(Provider->GetIndexByEventCard(static_cast<TOVLEventCard*>(copy.get())), 1) << "equal content";
}

TEST_F(EventCardProviderTest, NeverShowsAnotherCardAfterTheBookChanged) {
  // The view of all cards follows the book.
  Provider->ApplyNoFilter();
  Book->DeleteItem(SecondCard);
  EXPECT_EQ(ShownIDs(), (QList<int>{1, 3}));
  Card(4);
  EXPECT_EQ(ShownIDs(), (QList<int>{1, 3, 4}));

  // A filtered view is dropped, and the page is told to filter again.
  int changes = 0;
  Provider->SetOnChanged([&changes] { ++changes; });
  TOVLEventCardExtendedFilterData extended;
  Provider->ApplyFilter([](const TOVLEventCard* ACard) { return ACard->GetID() >= 3; }, &extended);
  ASSERT_EQ(ShownIDs(), (QList<int>{3, 4}));
  Book->DeleteItem(Third);
  EXPECT_EQ(Provider->GetEventCard(0), nullptr);
  EXPECT_EQ(Provider->GetRecordCount(), 0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Provider->GetIndexByEventCard(First), -1);

  // A detailing refills the sub-card lists: remembered positions are not trusted any more.
  Provider->ApplyNoFilter();
  ASSERT_EQ(Provider->GetFunctionCardsCount(0), 3);
  TOVLDataDetailer::DoDetailEventCards(Book);  // no sub-card books registered here: the lists empty
  EXPECT_EQ(Provider->GetFunctionCardsCount(0), 0);
  EXPECT_EQ(Provider->GetFunctionCard(0, 0), nullptr);
}

TEST_F(EventCardProviderTest, RemovingCardsCostsTheSameInAViewOfAnySize) {
  // Every other card of a large book deleted one at a time while all cards are shown, rows read between
  // removals as the grid does. A view that shifted its later rows on each removal would take minutes.
  constexpr int KCount = 60000;
  QList<TOVLEventCard*> cards{First, SecondCard, Third};
  for (int id = 4; id <= KCount; ++id) cards << Card(id, QString::number(id));
  Provider->ApplyNoFilter();
  ASSERT_EQ(Provider->GetRecordCount(), KCount);
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < KCount; i += 2) {
    Book->DeleteItem(cards[i]);
    const int row = i / 2;  // the row the next card moved up to
    ASSERT_EQ(Provider->GetEventCard(row), cards[i + 1]);
  }
  EXPECT_LT(timer.elapsed(), 3000);
  ASSERT_EQ(Provider->GetRecordCount(), KCount / 2);
  EXPECT_EQ(Provider->GetEventCard(0), SecondCard);
  EXPECT_EQ(Provider->GetFunctionCardsCount(0), 1);
  EXPECT_EQ(Provider->GetEventCard(KCount / 2 - 1), cards.back());
  EXPECT_EQ(Provider->GetEventCard(KCount / 2), nullptr);
  EXPECT_EQ(Provider->GetIndexByEventCard(cards[KCount / 2 + 1]), KCount / 4);
  Card(KCount + 1);
  EXPECT_EQ(Provider->GetEventCard(KCount / 2)->GetID(), KCount + 1);
}

class EventCardSortComparerTest : public CardOpsFixture {
 protected:
  // Sorts the cards by the column with the comparer, the cache filled first; the IDs in order.
  QList<int> SortedIDs(const QList<TOVLEventCard*>& ACards, int AColumn, const QStringList& ATexts = {},
                       bool AUseCache = true) {
    TEventCardSortComparer comparer;
    const auto value = [&](int ARow, int) { return QVariant(ATexts.value(ARow)); };
    if (AUseCache) comparer.UpdateSortCache(static_cast<int>(ACards.size()), value);
    QList<int> rows;
    for (int i = 0; i < ACards.size(); ++i) rows << i;
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
      return comparer.Compare(
                 a, b, AColumn, value, [](int AHandle) { return AHandle; },
                 [&](int ARow) { return static_cast<const TOVLEventCard*>(ACards.at(ARow)); }) < 0;
    });
    if (AUseCache) {
      // The sort of whole columns gives the order of the pairwise one.
      std::vector<int> records(static_cast<size_t>(ACards.size()));
      std::iota(records.begin(), records.end(), 0);
      comparer.SortRecords(AColumn, records, value,
                           [&](int ARow) { return static_cast<const TOVLEventCard*>(ACards.at(ARow)); });
      EXPECT_EQ(QList<int>(records.begin(), records.end()), rows) << "column " << AColumn;
      // The same when the grid hands over the texts it keeps (here every other one) in place.
      TEventCardSortComparer inPlace;
      inPlace.UpdateSortCache(static_cast<int>(ACards.size()), value, {},
                              [&](int ARow, int) -> const QString* {
                                return ARow % 2 == 0 && ARow < ATexts.size() ? &ATexts.at(ARow) : nullptr;
                              });
      std::iota(records.begin(), records.end(), 0);
      inPlace.SortRecords(AColumn, records, value,
                          [&](int ARow) { return static_cast<const TOVLEventCard*>(ACards.at(ARow)); });
      EXPECT_EQ(QList<int>(records.begin(), records.end()), rows) << "column " << AColumn << ", in place";
    }
    QList<int> result;
    for (int row : rows) result << ACards.at(row)->GetID();
    return result;
  }
};

TEST_F(EventCardSortComparerTest, EachColumnSortsByItsKind) {
  TOVLEventCard* a = Card(3);
  TOVLEventCard* b = Card(1);
  TOVLEventCard* c = Card(2);
  const QList<TOVLEventCard*> cards{a, b, c};
  EXPECT_EQ(SortedIDs(cards, 0), (QList<int>{1, 2, 3}));

  a->SetExternalNumber(u"10"_s);
  b->SetExternalNumber(u"9"_s);
  c->SetExternalNumber(u"abc"_s);
  EXPECT_EQ(SortedIDs(cards, 1), (QList<int>{2, 1, 3})) << "abc counts as 0";

  a->SetTimestamp(TDateTime::EncodeDateTime(2026, 1, 1, 0, 0));
  b->SetTimestamp(TDateTime::EncodeDateTime(2025, 1, 1, 0, 0));
  c->SetTimestamp(TDateTime::EncodeDateTime(2026, 1, 1, 0, 1));
  EXPECT_EQ(SortedIDs(cards, 2), (QList<int>{1, 3, 2}));

  TOVLPrimaryEquipment* at110half = NewEquipment(u"Л-2"_s, {First});
  at110half->SetVoltage(NewVoltage(110.5));
  TOVLPrimaryEquipment* at35 = NewEquipment(u"Л-3"_s, {First});
  at35->SetVoltage(NewVoltage(35));
  a->SetPrimaryEquipment(at110half);  // 110.5: equal to 110
  b->SetPrimaryEquipment(Line);       // 110
  c->SetPrimaryEquipment(at35);
  EXPECT_EQ(SortedIDs(cards, 8), (QList<int>{2, 3, 1}))
      << "35 first, then 110 and 110.5 as equals in their order";
  c->SetPrimaryEquipment(nullptr);
  EXPECT_EQ(SortedIDs(cards, 8), (QList<int>{2, 3, 1})) << "no equipment counts as 0";

  a->SetNeedCorrect(true);
  EXPECT_EQ(SortedIDs(cards, 10), (QList<int>{1, 2, 3}));
}

TEST_F(EventCardSortComparerTest, TextColumnsCompareByLocaleWithOrWithoutTheCache) {
  const QList<TOVLEventCard*> cards{Card(1), Card(2), Card(3), Card(4), Card(5)};
  const QStringList texts{u"Вторая"_s, u"альфа"_s, u"Альфа"_s, u"б"_s, u"альфа"_s};
  for (const int column : {3, 9, 11}) {
    SCOPED_TRACE(column);
    const QList<int> cached = SortedIDs(cards, column, texts, true);
    EXPECT_EQ(cached, SortedIDs(cards, column, texts, false));
    // The order of the locale's collation (the process locale's), equal texts in their order.
    QList<int> expected{1, 2, 3, 4, 5};
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int a, int b) { return collator.compare(texts.at(a - 1), texts.at(b - 1)) < 0; });
    EXPECT_EQ(cached, expected);
    EXPECT_LT(cached.indexOf(2), cached.indexOf(5));
  }
  TEventCardSortComparer comparer;
  const auto value = [&](int ARow, int) { return QVariant(texts.value(ARow)); };
  const auto id = [](int AHandle) { return AHandle; };
  const auto card = [&](int ARow) { return static_cast<const TOVLEventCard*>(cards.at(ARow)); };
  EXPECT_NE(comparer.Compare(1, 2, 9, value, id, card), 0) << "case-sensitive";
  EXPECT_EQ(comparer.Compare(1, 4, 9, value, id, card), 0);
}

// The comparer orders texts through short keys before it asks the collator; whatever the keys make of
// them, the order must stay the collator's, equal texts in their order.
TEST_F(EventCardSortComparerTest, TextOrderIsTheCollatorsForAnyText) {
  const QString longer = u"повреждение изоляции на линии 110 кВ, опора 17, "_s;  // beyond the keys
  // clang-format off
  const QStringList texts{
      // case, digits, repeats, the empty text
      u"Отказ реле"_s, u"отказ реле"_s, u"Отказ реле"_s, u"отказ Реле"_s, u"Отказ реле 10"_s,
      u"Отказ реле 2"_s, u"отказ"_s, QString(), u"АПВ"_s, u"апв успешное"_s, u"Zebra"_s, u"zebra"_s,
      u"10"_s, u"9"_s, u"юг"_s, u"Яблоко"_s, u"ЯБЛОКО"_s, u"яблоко"_s,
      // ё and е differ by accent only; the fourth is ёлка composed otherwise, the same text
      u"ёлка"_s, u"елка б"_s, u"ёлка а"_s, u"е\u0308лка"_s,
      // a ligature weighs as two letters, a soft hyphen as nothing, a character beyond 16 bits
      u"\uFB01a"_s, u"fz"_s, u"a\u00ADb"_s, u"ab"_s, u"\U0001F600 знак"_s,
      // a key cut short by a character beyond 16 bits, before one that sorts below it by code units
      u"ю\U0001F600"_s, u"ю!"_s,
      // alike beyond the keys' length
      longer + u"фаза В"_s, longer + u"Фаза А"_s, longer + u"фаза А"_s, longer + u"фаза В"_s,
      longer + u"\uFB01a"_s, longer + u"fz"_s, longer + u"ю\U0001F600"_s, longer + u"ю!"_s};
  // Texts alike far beyond the keys, without the characters above that send the whole sort back to the
  // collator (a ligature): one text the start of another, a soft hyphen, accents, case, digits.
  const QStringList alike{
      longer + u"фаза В"_s, longer + u"Фаза А"_s, longer + u"фаза"_s, longer + u"фаза А"_s,
      longer + u"фаза В"_s, longer + u"ф\u00ADаза Б"_s, longer + u"фаза Б"_s, longer + u"ёлка"_s,
      longer + u"елка б"_s, longer + u"е\u0308лка"_s, longer + u"ёлка а"_s, longer, longer + longer,
      longer + u"фаза Б"_s + longer + u"2"_s, longer + u"фаза Б"_s + longer + u"10"_s, QString(), u"А"_s};
  // clang-format on
  // Mostly short texts, as a column of names, and mostly long ones, as descriptions.
  QStringList descriptions = texts;
  for (int i = 0; i < 12; ++i) descriptions << longer + u"ступень %1"_s.arg(12 - i);
  // Enough rows for the keys to be put in order byte by byte: texts that begin alike for any length up
  // to the keys' and beyond, some of them repeated.
  QStringList many;
  for (int i = 0; i < 300; ++i)
    many << longer.left(i % 53) + QString::number(i * 7919 % 97) + (i % 3 ? u"а"_s : u"Б"_s);
  many << many.mid(0, 20);
  QList<TOVLEventCard*> cards;
  for (int i = 0; i < many.size(); ++i) cards << Card(i + 1);
  const QLocale saved;
  for (const QStringList& list : {texts, descriptions, alike, many})
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia)}) {
      SCOPED_TRACE(locale.name().toStdString() + " " + std::to_string(list.size()));
      QLocale::setDefault(locale);
      QCollator collator{locale};
      collator.setCaseSensitivity(Qt::CaseSensitive);
      QList<int> expected;
      for (int i = 0; i < list.size(); ++i) expected << i + 1;
      std::stable_sort(expected.begin(), expected.end(),
                       [&](int a, int b) { return collator.compare(list.at(a - 1), list.at(b - 1)) < 0; });
      for (const int column : {6, 9})
        EXPECT_EQ(SortedIDs(cards.mid(0, list.size()), column, list), expected) << column;
    }
  QLocale::setDefault(saved);
}

}  // namespace
