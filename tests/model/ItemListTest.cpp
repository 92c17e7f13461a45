#include "Classifiers/BaseItemListHelperU.h"
#include "Classifiers/ClassifierItemCounterU.h"
#include "Classifiers/CollectionHelpersU.h"
#include "OVLModelTestClasses.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

class ItemList : public ::testing::Test {
 protected:
  TTestItem* Item(int AID, const QString& AShortName) {
    auto* item = static_cast<TTestItem*>(books.Book()->Add());
    item->SetID(AID);
    item->SetShortName(AShortName);
    return item;
  }
  TScopedTestBooks books;
};

TEST_F(ItemList, DuplicatesAreDecidedByBookAndId) {
  TTestItem* a = Item(1, u"A"_s);
  TTestItem* b = Item(2, u"B"_s);
  TTestItem* sameAsA = Item(1, u"A2"_s);  // another object, same book and ID
  TOVLBaseItemList<TTestItem> list;
  EXPECT_EQ(list.AddItem(a), 0);
  EXPECT_EQ(list.AddItem(b), 1);
  EXPECT_EQ(list.AddItem(a), 0);  // present: nothing added
  EXPECT_EQ(list.AddItem(sameAsA), 0);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_TRUE(list.ContainsItem(sameAsA));
  EXPECT_THROW(list.InsertItem(0, sameAsA), EListError);
  EXPECT_EQ(list.IndexOf(sameAsA), -1);

  TTestGuidItem foreign;
  EXPECT_THROW(list.AddItemIntf(&foreign), EConvertError);
  EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(ItemList, ReplacingAndRemovingKeepTheDuplicateIndexExact) {
  TTestItem* a = Item(1, u"A"_s);
  TTestItem* b = Item(2, u"B"_s);
  TTestItem* c = Item(3, u"C"_s);
  TOVLBaseItemList<TTestItem> list;
  list.AddItem(a);
  list.AddItem(b);

  list.SetItem(0, c);  // A is replaced: A may be added again, C may not
  EXPECT_FALSE(list.ContainsItem(a));
  EXPECT_TRUE(list.ContainsItem(c));
  EXPECT_EQ(list.AddItem(a), 2);

  list.SetItem(2, b);  // the entry is replaced even though B is present twice now
  EXPECT_EQ(list.GetItem(2), b);
  list.RemoveItem(b);  // one of the two B entries goes; B is still present
  EXPECT_TRUE(list.ContainsItem(b));
  list.RemoveItem(b);
  EXPECT_FALSE(list.ContainsItem(b));
  EXPECT_FALSE(list.ContainsItem(a));  // A's entry was the one overwritten by B

  list.RemoveItem(a);  // absent: nothing changes
  EXPECT_EQ(list.GetCount(), 1);
  list.AddItem(nullptr);
  list.Delete(1);  // an empty entry leaves the index too
  EXPECT_EQ(list.AddItem(nullptr), 1);

  // An entry counted before its ID changed still leaves cleanly.
  TTestItem* fresh = Item(0, u"N"_s);
  TOVLBaseItemList<TTestItem> pending;
  pending.AddItem(fresh);
  fresh->SetID(50);
  pending.Delete(0);
  EXPECT_EQ(pending.AddItem(fresh), 0);
  EXPECT_EQ(pending.GetCount(), 1);
}

TEST_F(ItemList, LongListsRefuseDuplicatesAsShortOnesDo) {
  // Lists index their hashes only once they grow; the answers must not change on either side of that.
  std::vector<TTestItem*> items;
  for (int id = 1; id <= 20; ++id) items.push_back(Item(id, QString::number(id)));
  TOVLBaseItemList<TTestItem> list;
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(list.AddItem(items[i]), static_cast<int>(i));
    EXPECT_EQ(list.AddItem(items[i]), 0);
  }
  EXPECT_EQ(list.GetCount(), 20);
  EXPECT_TRUE(list.ContainsItem(Item(20, u"copy"_s)));
  EXPECT_THROW(list.InsertItem(0, items[5]), EListError);

  list.SetItem(0, items[19]);  // two entries of item 20; item 1 left
  EXPECT_FALSE(list.ContainsItem(items[0]));
  list.RemoveItem(items[19]);
  EXPECT_TRUE(list.ContainsItem(items[19]));
  while (list.GetCount() > 3) list.Delete(list.GetCount() - 1);  // back to a short list
  EXPECT_TRUE(list.ContainsItem(items[1]));
  EXPECT_FALSE(list.ContainsItem(items[19]));
  EXPECT_EQ(list.AddItem(items[19]), 3);

  TOVLBaseItemList<TTestItem> moved(std::move(list));
  EXPECT_TRUE(moved.ContainsItem(items[19]));
  EXPECT_EQ(moved.AddItem(items[1]), 0);
  moved.Clear();
  EXPECT_FALSE(moved.ContainsItem(items[1]));
  EXPECT_EQ(moved.AddItem(items[1]), 0);
  EXPECT_EQ(moved.GetCount(), 1);

  // A long list emptied entry by entry and filled again answers as a new one, on both sides of the index.
  TOVLBaseItemList<TTestItem> refilled;
  for (TTestItem* item : items) refilled.AddItem(item);
  while (refilled.GetCount() > 0) refilled.Delete(0);
  EXPECT_FALSE(refilled.ContainsItem(items[0]));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(refilled.AddItem(items[i]), static_cast<int>(i));
    EXPECT_EQ(refilled.AddItem(items[i]), 0);
  }
  EXPECT_EQ(refilled.GetCount(), 20);
}

// Reordered entries keep the hash each was counted under: the list refuses the same duplicates, and an
// entry deleted after the move leaves the index with its own item, short list or long.
TEST_F(ItemList, ReorderedEntriesKeepTheirItemsHashes) {
  for (int count : {3, 20}) {
    std::vector<TTestItem*> items;
    for (int id = 100 * count + 1; id <= 100 * count + count; ++id)
      items.push_back(Item(id, QString::number(id)));
    TOVLBaseItemList<TTestItem> list;
    for (TTestItem* item : items) list.AddItem(item);
    std::vector<int> order;
    for (int i = count - 1; i >= 0; --i) order.push_back(i);
    list.Reorder(order);
    EXPECT_EQ(list.ToArray(), QList<TTestItem*>(items.rbegin(), items.rend())) << count;
    for (TTestItem* item : items) EXPECT_EQ(list.AddItem(item), 0) << count;
    list.Delete(0);  // the last item
    EXPECT_FALSE(list.ContainsItem(items.back())) << count;
    EXPECT_TRUE(list.ContainsItem(items.front())) << count;
    EXPECT_EQ(list.AddItem(items.back()), count - 1) << count;
  }
}

TEST_F(ItemList, InsertingAndDeletingAnywhereKeepsOrderAcrossGrowth) {
  std::vector<TTestItem*> items;
  for (int id = 1; id <= 20; ++id) items.push_back(Item(id, QString::number(id)));
  TOVLBaseItemList<TTestItem> list;
  QList<TTestItem*> expected;
  auto check = [&](const char* AStep) {
    ASSERT_EQ(list.ToArray(), expected) << AStep;
    for (TTestItem* item : items) EXPECT_EQ(list.ContainsItem(item), expected.contains(item)) << AStep;
  };
  // Front, back and middle positions, through the sizes where the entries move to a larger block.
  for (size_t i = 0; i < items.size(); ++i) {
    const int position = i % 3 == 0 ? 0 : i % 3 == 1 ? list.GetCount() : list.GetCount() / 2;
    list.InsertItem(position, items[i]);
    expected.insert(position, items[i]);
    check("insert");
  }
  for (int position : {0, 7, 17, 3, 0}) {
    list.Delete(position);
    expected.removeAt(position);
    check("delete");
  }
  list.Clear();
  expected.clear();
  check("clear");
  for (TTestItem* item : items) list.AddItem(item);  // the kept block takes the entries again
  expected = QList<TTestItem*>(items.begin(), items.end());
  check("refill");
}

TEST_F(ItemList, AnEntryIsFoundByItsNewIdAfterItsItemGotOne) {
  // Short lists search their entries, long ones their index: both follow an ID change.
  for (int others : {0, 12}) {
    TOVLBaseItemList<TTestItem> list;
    for (int i = 0; i < others; ++i) list.AddItem(Item(100 * others + i, u"L%1-%2"_s.arg(others).arg(i)));
    TTestItem* unsaved = Item(0, u"Новый-%1"_s.arg(others));
    list.AddItem(unsaved);
    unsaved->SetID(17);  // saved: it got its identity
    EXPECT_TRUE(list.ContainsItem(unsaved)) << others;
    EXPECT_EQ(list.AddItem(unsaved), 0) << others;
    EXPECT_EQ(list.GetCount(), others + 1) << others;
    // Another unsaved item of the book is no longer taken for the saved one.
    TTestItem* next = Item(0, u"Следующий-%1"_s.arg(others));
    EXPECT_FALSE(list.ContainsItem(next)) << others;
    EXPECT_EQ(list.AddItem(next), others + 1) << others;
    list.RemoveItem(unsaved);
    EXPECT_FALSE(list.ContainsItem(Item(17, u"Копия-%1"_s.arg(others)))) << others;
    EXPECT_TRUE(list.ContainsItem(next)) << others;
  }
}

TEST_F(ItemList, AFreedEntryIsNotTouchedWhenAnotherItemChangesItsId) {
  TOVLBaseItemList<TTestItem> list;
  TTestItem* kept = Item(1, u"A"_s);
  list.AddItem(kept);
  auto freed = books.Book()->CreateItem();
  list.AddItemIntf(freed.get());
  freed.reset();  // the list still names it; it must never read it again
  kept->SetID(2);
  EXPECT_TRUE(list.ContainsItem(kept));
  EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(ItemList, EqualityIgnoresOrder) {
  TTestItem* a = Item(1, u"A"_s);
  TTestItem* b = Item(2, u"B"_s);
  TTestItem* c = Item(3, u"C"_s);
  auto make = [](std::initializer_list<TTestItem*> AItems) {
    auto list = std::make_unique<TOVLBaseItemList<TTestItem>>();
    for (TTestItem* item : AItems) list->AddItem(item);
    return list;
  };
  struct TCase {
    const char* Name;
    std::unique_ptr<TOVLBaseItemList<TTestItem>> Left, Right;
    bool Equal;
  };
  TCase cases[] = {
      {"same order", make({a, b}), make({a, b}), true},
      {"other order", make({a, b, c}), make({c, a, b}), true},
      {"different length", make({a, b}), make({a, b, c}), false},
      {"different member", make({a, b}), make({a, c}), false},
      {"both empty", make({}), make({}), true},
  };
  for (TCase& testCase : cases)
    EXPECT_EQ(testCase.Left->IsEqual(testCase.Right.get()), testCase.Equal) << testCase.Name;
  EXPECT_FALSE(make({a})->IsEqual(nullptr));

  // Equal by value: an equal clone counts even though it is another object with ID 0.
  auto clone = a->Clone();
  TOVLBaseItemList<TTestItem> withClone;
  withClone.AddItem(static_cast<TTestItem*>(clone.get()));
  EXPECT_TRUE(make({a})->IsEqual(&withClone));
}

TEST_F(ItemList, TextsAndQueries) {
  TTestItem* empty = Item(1, QString());
  TTestItem* b = Item(2, u"B"_s);
  TTestItem* c = Item(3, u"C"_s);
  TOVLBaseItemList<TTestItem> list;
  EXPECT_EQ(list.ConvertToString(), QString());
  list.AddItem(empty);
  list.AddItem(b);
  EXPECT_EQ(list.ConvertToString(), u"B"_s);  // no leading ", "
  list.AddItem(c);
  list.AddItem(nullptr);
  EXPECT_EQ(list.ConvertToString(u"; "_s), u"B; C; <empty item>"_s);
  EXPECT_EQ(list.Aggregate([](TTestItem* i) { return i ? QString::number(i->GetID()) : u"-"_s; }, u"|"_s),
            u"1|2|3|-"_s);

  TTestItem* found = nullptr;
  EXPECT_TRUE(list.TryGetItem(3, found));
  EXPECT_EQ(found, c);
  EXPECT_FALSE(list.TryGetItem(9, found));
  EXPECT_TRUE(list.Any([](TTestItem* i) { return !i; }));
  TOVLBaseItemList<TTestItem> none;
  EXPECT_TRUE(none.All([](TTestItem*) { return false; }));
  EXPECT_FALSE(none.Any([](TTestItem*) { return true; }));

  EXPECT_EQ(TCollectionHelpers::GetIds(list), (QList<int>{1, 2, 3}));
  list.Sort(
      [](const TTestItem* l, const TTestItem* r) { return (l ? l->GetID() : 99) > (r ? r->GetID() : 99); });
  EXPECT_EQ(list.GetItem(0), nullptr);
  EXPECT_EQ(list.GetItem(1), c);
  list.RemoveItem(c);  // the hashes moved with their entries
  EXPECT_FALSE(list.ContainsItem(c));
  EXPECT_TRUE(list.ContainsItem(b));
}

TEST_F(ItemList, FilterMembershipAndHelpers) {
  TTestItem* a = Item(1, u"A"_s);
  TTestItem* b = Item(2, u"B"_s);
  TOVLBaseItemList<TTestItem> oneEmpty;
  oneEmpty.AddItem(nullptr);
  TOVLBaseItemList<TTestItem> onlyA;
  onlyA.AddItem(a);
  TOVLBaseItemList<TTestItem> nothing;
  struct TCase {
    const char* Name;
    const IBaseClassifierItemList* List;
    bool Empty;
    bool ContainsB;
  };
  const TCase cases[] = {
      {"none", nullptr, true, true},
      {"no entries", &nothing, true, true},
      {"one empty entry", &oneEmpty, true, true},
      {"A only", &onlyA, false, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TBaseItemListHelper::IsFilterListEmpty(c.List), c.Empty) << c.Name;
    EXPECT_EQ(TBaseItemListHelper::IsContainsInFilter(b, c.List), c.ContainsB) << c.Name;
  }

  TOVLBaseItemList<TTestItem> copy;
  copy.AddItem(b);
  TCollectionHelpers::Assign(onlyA, copy);
  EXPECT_EQ(copy.ToArray(), (QList<TTestItem*>{a}));
  TCollectionHelpers::Assign(copy, copy);  // onto itself: unchanged
  EXPECT_EQ(copy.GetCount(), 1);
  TOVLBaseItemList<TTestItem> clones(true);
  TCollectionHelpers::Assign(onlyA, clones, true);
  ASSERT_EQ(clones.GetCount(), 1);
  EXPECT_NE(clones.GetItem(0), a);
  EXPECT_TRUE(clones.GetItem(0)->IsEqual(a));
  auto created = TCollectionHelpers::CreateList(onlyA);
  EXPECT_FALSE(created->OwnsObjects());
  EXPECT_EQ(created->ToArray(), onlyA.ToArray());
  TBaseClassifierItem* hit = nullptr;
  EXPECT_TRUE(TCollectionHelpers::TryGetItem(oneEmpty, 0, hit) == false && hit == nullptr);
}

namespace {
int GAliveItems = 0;
// A detached item that counts its instances (detached items are told apart by their object hash).
class TCountedItem final : public TTestItem {
 public:
  TCountedItem() { ++GAliveItems; }
  ~TCountedItem() override { --GAliveItems; }
};
}  // namespace

TEST(OwningItemList, FreesEveryObjectOnceWhateverEntriesHeldIt) {
  GAliveItems = 0;
  {
    TOVLBaseItemList<TTestItem> list(true);
    auto* a = new TCountedItem;
    auto* b = new TCountedItem;
    auto* c = new TCountedItem;
    list.AddItem(a);
    list.AddItem(b);
    list.AddItem(c);
    list.SetItem(1, a);  // B is freed; A now stands in two entries
    EXPECT_EQ(GAliveItems, 2);
    list.Delete(0);  // the other entry still holds A
    EXPECT_EQ(GAliveItems, 2);
    list.SetItem(0, c);  // A's last entry goes: freed; C stands twice
    EXPECT_EQ(GAliveItems, 1);
    list.SetItem(0, c);  // replacing an entry by itself frees nothing
    EXPECT_EQ(GAliveItems, 1);
  }
  EXPECT_EQ(GAliveItems, 0);  // C freed once
}

TEST(GuidClassifierItemCounter, CountsDistinctGuidsOfExactlyOneClass) {
  TTestGuidItem first, second, third;
  second.SetGUID(first.GetGUID());
  TTestDerivedGuidItem otherClass;
  TGuidClassifierItemCounter counter(TTestGuidItem::ClassInfo());
  counter.Add(&first);
  counter.Add(&second);
  counter.Add(&otherClass);
  counter.Add(nullptr);
  EXPECT_EQ(counter.GetCount(), 1);
  counter.Add(&third);
  EXPECT_EQ(counter.GetCount(), 2);
}

// Many GUIDs, each added twice in two passes (the table grows between them), GUIDs made from counters as
// converted installations have them, and the null GUID counted once as a value of its own; with no room
// reserved, room for fewer (the table still grows) and for more.
TEST(GuidClassifierItemCounter, CountsEachOfManyGuidsOnceTheNullOneToo) {
  constexpr int KItems = 5000;
  std::vector<std::unique_ptr<TTestGuidItem>> items;
  for (int i = 0; i < KItems; ++i) {
    items.push_back(std::make_unique<TTestGuidItem>());
    items.back()->SetGUID(QUuid(static_cast<uint>(i + 1), 3, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0));
  }
  TTestGuidItem nullGuid, nullTwin;
  nullGuid.SetGUID(QUuid());
  nullTwin.SetGUID(QUuid());
  for (const int reserved : {0, 100, 3 * KItems}) {
    TGuidClassifierItemCounter counter(TTestGuidItem::ClassInfo());
    if (reserved > 0) counter.Reserve(reserved);
    for (int pass = 0; pass < 2; ++pass) {
      for (const auto& item : items) counter.Add(item.get());
      counter.Add(&nullGuid);
      counter.Add(&nullTwin);
      EXPECT_EQ(counter.GetCount(), KItems + 1) << "reserved " << reserved << ", pass " << pass;
    }
  }
}
