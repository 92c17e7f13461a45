/*
 * Tests a classifier book, its items and the registry of books through their public calls, mostly
 * by comparing them with a plain list, a full scan or a hand-written expectation. A scoped set of
 * test books is built at the start of nearly every test, and books are reached through it or
 * through the registry. Items come from Add, get their ID and short name afterwards, and the
 * book's ID and short name lookups must follow each such change. Deleting destroys an item while
 * extracting hands it to the caller, so raw pointers kept by a test are valid only until the
 * matching removal. The last test puts a journal around the removals, and its end without Commit
 * undoes them.
 */
#include "OVLModelTestClasses.h"

#include "Classifiers/OVLBookJournalU.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Works in unsigned because the product may wrap, which is defined there but not for signed int.
// Multiplication binds before the xor: Combine(42, 5) is 1386 ^ 5 = 1391.
int Combine(int ALeft, int ARight) {
  return static_cast<int>(static_cast<unsigned>(ALeft) * 33u ^ static_cast<unsigned>(ARight));
}

}  // namespace

TEST(BaseClassifier, IdentityAndHashing) {
  TScopedTestBooks books;
  TTestBook* book = books.Book();
  TTestBook* other = ClassifiersController()->Get<TOtherTestBook>();
  ASSERT_NE(book, other);

  auto inBook = [](TBaseClassifier* ABook, int AID) {
    TBaseClassifierItem* item = ABook->Add();
    item->SetID(AID);
    return item;
  };
  // Returns an owning pointer to an item that was never added to a book.
  auto detached = [](int AID) {
    auto item = TBaseClassifierItem::CreateOfClass(TTestItem::ClassInfo(), false);
    item->SetID(AID);
    return item;
  };
  TBaseClassifierItem* a5 = inBook(book, 5);
  TBaseClassifierItem* b5 = inBook(book, 5);
  TBaseClassifierItem* a6 = inBook(book, 6);
  TBaseClassifierItem* o5 = inBook(other, 5);
  // The three owners stay in named variables because the case table below keeps just the raw
  // pointers from get().
  auto d5 = detached(5);
  auto e5 = detached(5);
  auto d6 = detached(6);

  struct TCase {
    const char* Name;
    const TBaseClassifierItem* Left;
    const TBaseClassifierItem* Right;
    bool Same;
  };
  const std::vector<TCase> cases = {
      {"both none", nullptr, nullptr, true},
      {"one none", a5, nullptr, false},
      {"one book, same ID", a5, b5, true},
      {"one book, other ID", a5, a6, false},
      {"two book classes, same ID", a5, o5, false},
      {"detached, same class and ID", d5.get(), e5.get(), true},
      {"detached, other ID", d5.get(), d6.get(), false},
      {"one detached", a5, d5.get(), false},
  };
  for (const TCase& c : cases) EXPECT_EQ(TBaseClassifierItem::IsSame(c.Left, c.Right), c.Same) << c.Name;

  // Seed 42 with the ID, then the book's hash: equal for one book class and ID.
  EXPECT_EQ(a5->GetHashCode(), Combine(Combine(42, 5), book->GetHashCode()));
  // The ID and the book are the whole input of the hash, so two distinct objects may share it, and
  // changing the ID of an item changes its hash.
  EXPECT_EQ(a5->GetHashCode(), b5->GetHashCode());
  EXPECT_NE(a5->GetHashCode(), a6->GetHashCode());
  EXPECT_NE(a5->GetHashCode(), o5->GetHashCode());
  // A second, temporary book gives the same hash, so the value does not depend on which object of
  // the class is asked.
  EXPECT_EQ(book->GetHashCode(), TTestBook().GetHashCode());
  // IsSame calls these two equal, yet their hashes differ. For detached items, equality under
  // IsSame therefore does not imply an equal hash.
  EXPECT_NE(d5->GetHashCode(), e5->GetHashCode());  // detached: the object's own hash
}

TEST(BaseClassifier, IdIndexFollowsAddsDeletesAndIdChanges) {
  TScopedTestBooks books;
  TTestBook* book = books.Book();
  TBaseClassifierItem* first = book->Add();
  first->SetID(1);
  TBaseClassifierItem* second = book->Add();
  second->SetID(2);
  EXPECT_EQ(book->GetItemByID(2), second);

  // Re-keying must both add the new ID to the index and drop the old one; an index that only added
  // would still find the item under 2.
  second->SetID(20);
  EXPECT_EQ(book->GetItemByID(20), second);
  EXPECT_EQ(book->GetItemByID(2), nullptr);

  // Two items with one ID: the later one wins, and deleting by ID takes the first in order.
  TBaseClassifierItem* third = book->Add();
  third->SetID(1);
  EXPECT_EQ(book->GetItemByID(1), third);
  // The book now holds IDs 1, 20, 1 in that order. The lookup answers with the last item, but this
  // call removes the first, so the index entry for ID 1 must survive and keep pointing at third.
  book->DeleteItemByID(1);
  EXPECT_EQ(book->GetItemCount(), 2);
  EXPECT_EQ(book->GetItemByID(1), third);

  book->DeleteItemByID(999);  // absent: nothing
  EXPECT_EQ(book->GetItemCount(), 2);

  // Ownership moves to the local pointer, which keeps third alive for the checks below. No other
  // item has ID 1 by now, so the lookup finds nothing.
  std::unique_ptr<TBaseClassifierItem> extracted = book->ExtractItem(third);
  ASSERT_EQ(extracted.get(), third);
  EXPECT_EQ(book->GetItemByID(1), nullptr);
  extracted->SetID(30);  // it still names the book but is not in it
  EXPECT_EQ(book->GetItemByID(30), nullptr);

  // A clone names its source's book; its ID changes do not reach the index.
  auto clone = second->Clone();
  clone->SetID(40);
  EXPECT_EQ(book->GetItemByID(40), nullptr);
  EXPECT_EQ(book->GetItemByID(20), second);

  // One item is left from above, so the book grows to 11. The batch removes 101, 105 and 20 and
  // ignores the absent 555, which leaves 8; second dangles from then on.
  for (int id = 100; id < 110; ++id) book->Add()->SetID(id);
  book->DeleteItemsByIDs({101, 105, 20, 555});
  EXPECT_EQ(book->GetItemCount(), 8);
  EXPECT_EQ(book->GetItemByID(105), nullptr);
  EXPECT_EQ(book->GetItemByID(20), nullptr);
  EXPECT_NE(book->GetItemByID(106), nullptr);
}

// Each case gets a fresh book, removes something and lists the IDs that must remain, in order.
TEST(BaseClassifier, RemovalsKeepTheOrderAndThePositions) {
  // Items with IDs 1..8, ID 3 twice (positions 2 and 5).
  const QList<int> ids{1, 2, 3, 4, 5, 3, 7, 8};
  struct TCase {
    const char* Name;
    // The list holds the items by their original position, so i[3] means ID 4 whatever was removed
    // before. An entry dangles once its item is deleted.
    std::function<void(TBaseClassifier&, const QList<TBaseClassifierItem*>&)> Remove;
    QList<int> Left;
  };
  const std::vector<TCase> cases = {
      {"DeleteItem from the middle", [](auto& b, auto& i) { b.DeleteItem(i[3]); }, {1, 2, 3, 5, 3, 7, 8}},
      {"DeleteItem of the last, then the first",
       [](auto& b, auto& i) {
         b.DeleteItem(i[7]);
         b.DeleteItem(i[0]);
       },
       {2, 3, 4, 5, 3, 7}},
      {"ExtractItem", [](auto& b, auto& i) { auto kept = b.ExtractItem(i[1]); }, {1, 3, 4, 5, 3, 7, 8}},
      {"DeleteItemByID takes the first in book order",
       [](auto& b, auto&) { b.DeleteItemByID(3); },
       {1, 2, 4, 5, 3, 7, 8}},
      {"DeleteItemByID after the first one was re-keyed",
       [](auto& b, auto& i) {
         // With the first 3 turned into 30, the item at original position 5 is the only 3 left, so
         // that one goes and the re-keyed item keeps its place.
         i[2]->SetID(30);
         b.DeleteItemByID(3);
       },
       {1, 2, 30, 4, 5, 7, 8}},
      {"Delete by position counts the gaps out",
       [](auto& b, auto& i) {
         // Removing ID 2 leaves 1, 3, 4 and so on, so position 1 means ID 3. Counting the emptied
         // slot would hit the wrong item.
         b.DeleteItem(i[1]);
         b.Delete(1);  // now the first 3
       },
       {1, 4, 5, 3, 7, 8}},
      {"DeleteItems in one batch, in any order, skipping strangers",
       [](auto& b, auto& i) {
         // The stranger lives on the stack and belongs to no book, so the batch must leave it
         // alone and not destroy it. IDs 7, 1 and 5 go, although they are named out of book order.
         TTestItem stranger;
         b.DeleteItems({i[6], &stranger, i[0], i[4], nullptr});
       },
       {2, 3, 4, 3, 8}},
      {"a removed item is not removed twice",
       [](auto& b, auto& i) {
         // The local owner keeps the item alive, so the two calls below receive a valid pointer to
         // something the book no longer holds. The other item with ID 3 must stay.
         auto kept = b.ExtractItem(i[5]);
         b.DeleteItem(kept.get());
         b.DeleteItems({kept.get()});
       },
       {1, 2, 3, 4, 5, 7, 8}},
  };
  for (const TCase& c : cases) {
    TScopedTestBooks books;
    TTestBook* book = books.Book();
    QList<TBaseClassifierItem*> items;
    for (int id : ids) {
      items.append(book->Add());
      items.back()->SetID(id);
    }
    c.Remove(*book, items);
    QList<int> left;
    for (int i = 0; i < book->GetItemCount(); ++i) {
      left.append(book->GetItem(i)->GetID());
      // Reset for each item, so that a Find which leaves the position unwritten cannot pass on the
      // value of the previous round.
      int position = -1;
      EXPECT_TRUE(book->Find(book->GetItem(i), position)) << c.Name;
      EXPECT_EQ(position, i) << c.Name;
    }
    EXPECT_EQ(left, c.Left) << c.Name;
    // Items() must not expose the gaps either: its size has to agree with the count of items still
    // present.
    EXPECT_EQ(static_cast<int>(book->Items().size()), book->GetItemCount()) << c.Name;
    // A later addition goes last, and position lookups see it there.
    TBaseClassifierItem* added = book->Add();
    int position = -1;
    EXPECT_TRUE(book->Find(added, position)) << c.Name;
    EXPECT_EQ(position, book->GetItemCount() - 1) << c.Name;
    EXPECT_EQ(book->GetItem(position), added) << c.Name;
  }
}

TEST(BaseClassifier, PositionsStayRightThroughRemovalsAndAdditionsInAnyOrder) {
  // Removals leave gaps that positions skip; a plain list is the reference.
  TScopedTestBooks books;
  TTestBook* book = books.Book();
  std::vector<TBaseClassifierItem*> expected;
  unsigned seed = 7;
  // A small generator with a fixed seed, so a failing step number can be reproduced. The unsigned
  // arithmetic wraps on purpose, and the shift drops the low bits, which repeat soonest. The first
  // call turns seed 7 into 3429651764, and 3429651764 >> 8 is 13397077, so a bound of 2 gives 1.
  // The bound must not be zero.
  auto next = [&seed](unsigned ABound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % ABound;
  };
  int id = 0;
  for (int step = 0; step < 3000; ++step) {
    // An empty list forces an addition, which also keeps the bound of the position draw below
    // above zero. Otherwise removals are about twice as likely as additions, so the book tends to
    // stay short and to be refilled from empty.
    if (expected.empty() || next(3) == 0) {
      expected.push_back(book->Add());
      expected.back()->SetID(++id);
    } else {
      const auto at = static_cast<std::ptrdiff_t>(next(static_cast<unsigned>(expected.size())));
      // Removal by pointer and removal by position are mixed at random, and both must take out the
      // same item.
      if (next(2) == 0)
        book->DeleteItem(expected[static_cast<size_t>(at)]);
      else
        book->Delete(static_cast<int>(at));
      // Erased only after the book's removal, since the call above still reads the pointer from
      // this list.
      expected.erase(expected.begin() + at);
    }
    ASSERT_EQ(book->GetItemCount(), static_cast<int>(expected.size())) << step;
    // The extra one keeps the bound above zero for an empty book. Drawing the size itself means no
    // probe in this step.
    const auto probe = static_cast<int>(next(static_cast<unsigned>(expected.size()) + 1));
    if (probe < static_cast<int>(expected.size())) {
      ASSERT_EQ(book->GetItem(probe), expected[static_cast<size_t>(probe)]) << step;
      int position = -1;
      ASSERT_TRUE(book->Find(expected[static_cast<size_t>(probe)], position)) << step;
      ASSERT_EQ(position, probe) << step;
    }
  }
  std::vector<TBaseClassifierItem*> held;
  // The probes touch one position per step; this compares the complete order at the end.
  for (const auto& item : book->Items()) held.push_back(item.get());
  EXPECT_EQ(held, expected);
}

TEST(BaseClassifier, RemovingItemsCostsTheSameInABookOfAnySize) {
  // One removal at a time from a large book, with an ID lookup between removals, as a card delete does.
  // A removal that searched, shifted or re-indexed the whole book would take minutes here.
  TScopedTestBooks books;
  TTestBook* book = books.Book();
  constexpr int KCount = 200000;
  QList<TBaseClassifierItem*> items;
  items.reserve(KCount);
  for (int id = 1; id <= KCount; ++id) {
    items.append(book->Add());
    items.back()->SetID(id);
  }
  // Started after the book is filled, so only lookups and removals are timed.
  QElapsedTimer timer;
  timer.start();
  // Every second item goes, starting with ID 1, so the odd IDs disappear and the gaps spread over
  // the whole book.
  for (int i = 0; i < KCount; i += 2) {
    // The lookup before each removal means an index rebuilt lazily would pay for its rebuild in
    // every round instead of once.
    ASSERT_EQ(book->GetItemByID(i + 1), items[i]);
    book->DeleteItem(items[i]);
  }
  // 100000 removals in 3000 ms allow about 30 microseconds each, lookup included.
  EXPECT_LT(timer.elapsed(), 3000);
  ASSERT_EQ(book->GetItemCount(), KCount / 2);
  // The even IDs remain: 2 comes first, and 200000 sits at position 99999.
  EXPECT_EQ(book->GetItem(0)->GetID(), 2);
  EXPECT_EQ(book->GetItem(KCount / 2 - 1)->GetID(), KCount);
}

TEST(BaseClassifier, BookOperations) {
  TScopedTestBooks books;
  TTestBook* book = books.Book();
  auto* item = static_cast<TTestItem*>(book->Add());
  EXPECT_EQ(item->GetClassifier(), book);
  EXPECT_FALSE(item->GetNoUseCheckUniqueConstraint());
  item->SetName(u"Первый"_s);
  item->SetShortName(u"П1"_s);

  // Items[0] := X copies X's values; X stays outside the book.
  TTestItem x;
  x.SetName(u"Икс"_s);
  x.SetShortName(u"X"_s);
  // The object at position 0 must remain the one Add returned, so pointers to it stay valid while
  // its values change.
  book->SetItem(0, x);
  EXPECT_EQ(book->GetItem(0), item);
  EXPECT_EQ(item->GetShortName(), u"X"_s);
  EXPECT_FALSE(book->Find(&x));

  EXPECT_EQ(book->GetItemHintPart(), u"\"Тестовый элемент\""_s);
  EXPECT_EQ(book->GetClassifierName(), u"Тестовый справочник"_s);
  try {
    TBaseClassifier().GetClassifierName();
    // Reached only when nothing was thrown.
    FAIL();
  } catch (const ENotImplemented& e) {
    EXPECT_EQ(e.Message(), u"TBaseClassifier.GetClassifierName"_s);
  }
  // The text is the short name, not the name, which SetItem has changed to another word.
  EXPECT_EQ(item->ConvertToString(), u"X"_s);
  EXPECT_EQ(TBaseClassifierItem().ConvertToString(), u"0"_s);
}

TEST(BaseClassifier, ModifiedFlagSavesEveryTime) {
  // Declared before the scope object that is given its address, so it is destroyed after it.
  TRecordingStorage storage;
  TScopedClassifierStorage use(&storage);
  TScopedTestBooks books;
  TBaseClassifierItem* item = books.Book()->Add();
  EXPECT_TRUE(storage.Calls.isEmpty());  // Add saves nothing
  // Either value of the flag triggers a save, so clearing it is written as well as setting it.
  // Update adds a read of the book after the two saves.
  item->SetModified(true);
  item->SetModified(false);
  books.Book()->Update();
  EXPECT_EQ(storage.Calls, (QStringList{u"save TTestItem modified=1"_s, u"save TTestItem modified=0"_s,
                                        u"read TTestBook"_s}));
}

TEST(ClassifierController, Lookups) {
  TScopedTestBooks books;
  TClassifierController* registry = ClassifiersController();
  ASSERT_EQ(registry->GetItemCount(), 3);
  EXPECT_EQ(registry->GetItem(0)->ClassType(), TTestBook::ClassInfo());
  // A base class finds the first registered book derived from it; an unrelated or more derived one none.
  EXPECT_EQ(registry->Get(TBaseNameClassifier::ClassInfo()), registry->GetItem(0));
  EXPECT_EQ(registry->Get(TOtherTestBook::ClassInfo()), registry->GetItem(1));
  EXPECT_EQ(registry->Get(TTestSortedBook::ClassInfo()), nullptr);
  // Starts at 0, so the -1 below proves that a failed Find writes the index.
  int index = 0;
  EXPECT_FALSE(registry->Find(nullptr, index));
  EXPECT_EQ(index, -1);
  // By item class: exact class only, first registered.
  EXPECT_EQ(registry->GetClassifierByItemClass(TTestItem::ClassInfo()), registry->GetItem(0));
  EXPECT_EQ(registry->GetClassifierByItemClass(TBaseNameClassifierItem::ClassInfo()), nullptr);
  EXPECT_EQ(registry->GetClassifierByItemClassName(u"TTestTreeItem"_s), registry->GetItem(2));
  // The class name is matched with its case.
  EXPECT_EQ(registry->GetClassifierByItemClassName(u"ttesttreeitem"_s), nullptr);

  // Unregistering a base class removes the first book derived from it.
  registry->UnregisterClassifier(TTestBook::ClassInfo());
  EXPECT_EQ(registry->GetItemCount(), 2);
  EXPECT_EQ(registry->GetItem(0)->ClassType(), TOtherTestBook::ClassInfo());
  // TOtherTestBook also holds TTestItem, so it answers for that item class once the earlier book
  // is gone.
  EXPECT_EQ(registry->GetClassifierByItemClass(TTestItem::ClassInfo()), registry->GetItem(0));
}

TEST(BaseClassifier, ShortNameUniquenessIsCheckedThroughTheIndex) {
  TScopedTestBooks books;
  TTestBook* book = books.Book();
  auto add = [&](const QString& AShortName) {
    auto* item = static_cast<TTestItem*>(book->Add());
    item->SetShortName(AShortName);
    return item;
  };
  TTestItem* a = add(u"Альфа"_s);
  TTestItem* b = add(u"Бета"_s);
  add(u"Гамма"_s);

  // Returns the message of the refusal, or an empty string when the name was accepted. An accepted
  // call really renames the item, so the checks below build on each other.
  auto refusal = [&](TTestItem* AItem, const QString& AValue) -> QString {
    try {
      AItem->SetShortName(AValue);
    } catch (const EOVLDBUniqueConstraint& e) {
      return e.Message();
    }
    return {};
  };
  // The comparison ignores case, while the message quotes the name as it was entered, not as the
  // other item stores it.
  EXPECT_EQ(refusal(b, u"альфа"_s), u"Тест \"альфа\" уже существует."_s);
  EXPECT_EQ(b->GetShortName(), u"Бета"_s);       // the value is not stored
  EXPECT_EQ(refusal(a, u"АЛЬФА"_s), QString());  // its own name in another case
  // The first item now holds the name in capitals, and a third spelling still collides with it.
  EXPECT_EQ(refusal(b, u"Альфа"_s), u"Тест \"Альфа\" уже существует."_s);
  // The old name is free after a rename and after a delete.
  EXPECT_EQ(refusal(b, u"Бета2"_s), QString());
  // The second item gave this name up one line earlier, so the index must have dropped the old
  // entry on the rename.
  EXPECT_EQ(refusal(add(u"x"_s), u"бета"_s), QString());
  book->DeleteItem(a);
  EXPECT_EQ(refusal(b, u"альфа"_s), QString());

  // The same name in another book is accepted; a detached item checks nothing.
  auto* other = static_cast<TTestItem*>(ClassifiersController()->Get<TOtherTestBook>()->Add());
  EXPECT_EQ(refusal(other, u"Гамма"_s), QString());
  TTestItem detached;
  EXPECT_EQ(refusal(&detached, u"Гамма"_s), QString());
}

// Short names that many items share (the empty one, case variants, a letter whose folding is longer),
// through renames, ID changes and removals: each lookup finds what a look at every item finds.
TEST(BaseClassifier, ShortNameLookupsFindWhatEveryItemShowsThroughRenamesAndRemovals) {
  TScopedTestBooks books;
  TTestBook* book = books.Book();
  // The groups differ by comparison: case-blind puts ß, SS and ss together and joins Ё with ё,
  // Latin case-blind joins only SS with ss, and exact keeps each spelling apart.
  const QStringList names{u""_s,   u"ab"_s, u"AB"_s, u"Ab"_s,  u"ß"_s,   u"SS"_s,
                          u"ss"_s, u"Ё"_s,  u"ё"_s,  u"Z-1"_s, u"z-1"_s, u"😀"_s};
  const std::vector<TShortNameComparison> comparisons{
      TShortNameComparison::Exact, TShortNameComparison::CaseBlind, TShortNameComparison::LatinCaseBlind};
  auto folded = [](const QString& AValue, TShortNameComparison AComparison) {
    if (AComparison == TShortNameComparison::CaseBlind) return AValue.toCaseFolded();
    if (AComparison == TShortNameComparison::Exact) return AValue;
    QString latin;
    // Only A to Z move, by 32 (A is 65, a is 97); Ё, ß and both halves of the emoji pass through
    // unchanged.
    for (QChar ch : AValue) latin += ch >= u'A' && ch <= u'Z' ? QChar(ch.unicode() + 32) : ch;
    return latin;
  };
  auto check = [&](int AStep) {
    for (TShortNameComparison comparison : comparisons)
      for (const QString& name : names) {
        QList<TBaseClassifierItem*> expected;
        for (int i = 0; i < book->GetItemCount(); ++i)
          if (folded(book->GetItem(i)->GetShortName(), comparison) == folded(name, comparison))
            expected.append(book->GetItem(i));
        QList<TBaseClassifierItem*> found = book->FindByShortName(name, comparison);
        // Both lists are sorted by address because the order in which the lookup returns its
        // matches is not part of the check.
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        // A fatal failure leaves just this lambda; the loop that called it goes on with the next
        // step.
        ASSERT_EQ(found, expected) << "step " << AStep << " name " << name.toStdString() << " comparison "
                                   << static_cast<int>(comparison);
        ASSERT_EQ(book->IsShortNameTaken(name, nullptr, comparison), !expected.isEmpty());
      }
  };
  QRandomGenerator random(11);
  for (int step = 0; step < 600; ++step) {
    // Of ten values, 0 to 3 add an item, 4 to 7 rename one, 8 changes an ID and 9 deletes.
    const quint32 action = random.bounded(10u);
    if (action < 4 || book->GetItemCount() == 0) {
      auto* item = static_cast<TTestItem*>(book->Add());
      // Must come before the name is set, because a repeated name would otherwise be refused with
      // an exception.
      item->SetUpdateNoUseCheckUniqueConstraint(true);  // the names repeat on purpose
      // Steps stay below 600 and later ID changes add 1000 at a time, so two items never share an
      // ID here: the item of step 5 goes to 1005, then 2005.
      item->SetID(step);
      item->SetShortName(names[random.bounded(static_cast<quint32>(names.size()))]);
    } else {
      TTestItem* item = static_cast<TTestItem*>(
          book->GetItem(static_cast<int>(random.bounded(static_cast<quint32>(book->GetItemCount())))));
      if (action < 8)
        item->SetShortName(names[random.bounded(static_cast<quint32>(names.size()))]);
      else if (action < 9)
        item->SetID(item->GetID() + 1000);
      else
        book->DeleteItem(item);
    }
    // A check scans the book for each of 12 names under 3 comparisons, so it runs at steps 0, 25
    // and so on up to 575, and once more after the loop.
    if (step % 25 == 0) check(step);
  }
  check(600);
}

TEST(BaseClassifier, CloneCopiesWithoutRefusingItsSource) {
  TScopedTestBooks books;
  auto* item = static_cast<TTestItem*>(books.Book()->Add());
  item->SetID(7);
  item->SetTag(3);
  item->SetName(u"Имя"_s);
  item->SetShortName(u"ИД"_s);

  std::unique_ptr<TBaseClassifierItem> clone;
  ASSERT_NO_THROW(clone = item->Clone());
  auto* copy = ObjectCast<TTestItem>(clone.get());
  ASSERT_NE(copy, nullptr);
  // The clone carries the source's short name and names the same book, so with the uniqueness
  // check on, it would collide with its source.
  EXPECT_TRUE(copy->GetNoUseCheckUniqueConstraint());
  EXPECT_EQ(copy->GetShortName(), u"ИД"_s);
  EXPECT_EQ(copy->GetTag(), 3);
  EXPECT_EQ(copy->GetClassifier(), item->GetClassifier());
  EXPECT_EQ(copy->GetID(), 0);  // the base copy leaves the ID out
  // The IDs are 7 and 0, so IsEqual does not take the ID into account.
  EXPECT_TRUE(copy->IsEqual(item));
  // Setting the clone's short name again is no conflict with the source either.
  ASSERT_NO_THROW(copy->SetShortName(u"ид"_s));
  // And the clone never enters the book's index: the source may take the name back.
  ASSERT_NO_THROW(item->SetShortName(u"ид"_s));
}

// What the data access service, the undo stack and the import comparison read of the base items: every
// property in registry order with its column, its comparison caption and place, and the undo marker.
TEST(BaseClassifier, BaseItemsDeclareTheInheritedMapping) {
  // Turns each property into one line of text: name, column, parent column, ident mark, order with
  // caption, undo mark. Parts that a property lacks are left out, so a plain string list can state
  // the whole mapping.
  auto describe = [](TClass AClass) {
    QStringList result;
    for (const TPropertyInfo* p : AClass->Properties()) {
      QString text = p->Name() + u'=' + p->ColumnName();
      if (const TOVLAttribute* parent =
              p->FindAttribute(TOVLAttributeKind::HierarchyClassifierParentDALSupport))
        text += u"parent:"_s + parent->ColumnName;
      if (p->IsIdent()) text += u" ident"_s;
      if (const TOVLAttribute* info = p->FindAttribute(TOVLAttributeKind::PropertyInfo))
        text += u" %1 "_s.arg(info->VisibleOrder) + info->PropertyDescription;
      if (p->HasAttribute(TOVLAttributeKind::UndoField)) text += u" undo"_s;
      result.append(text);
    }
    return result;
  };
  const QString id = u"ID=ID ident"_s;
  const QString name = u"Name=Name 1 Наименование undo"_s;
  // Stored in the column Identifier, and its place 0 puts it before Name in the comparison,
  // although Name comes first in registry order.
  const QString shortName = u"ShortName=Identifier 0 Идентификатор undo"_s;
  // The property has no column of its own, so the parent column follows the equals sign directly.
  const QString parent = u"Parent=parent:ParentID 2 Родительская запись undo"_s;
  struct TCase {
    TClass Class;
    QStringList Expected;
  };
  const std::vector<TCase> cases = {
      {TTestItem::ClassInfo(), {name, shortName, id}},
      {TTestGuidItem::ClassInfo(), {u"GUID=GUID 2 Шифр undo"_s, name, shortName, id}},
      {TTestTreeItem::ClassInfo(), {name, shortName, parent, id}},
      {TBaseSortedNameHierarchyClassifierItem::ClassInfo(),
       {u"SortOrder=SortOrder"_s, name, shortName, parent, id}},
      {TTestDetailItem::ClassInfo(), {u"MasterKeyID="_s, id}},
  };
  for (const TCase& c : cases) EXPECT_EQ(describe(c.Class), c.Expected) << c.Class->Name().toStdString();
}

// A book journal keeps what the books delete while a save runs: a rollback puts the deleted items back at
// their rows (the same objects) and frees what was added; a commit frees the deleted ones.
TEST(BaseClassifier, BookJournalPutsTheBooksBack) {
  TScopedTestBooks books;
  TTestBook* book = books.Book();
  std::vector<TBaseClassifierItem*> items;
  for (int id = 1; id <= 5; ++id) {
    items.push_back(book->Add());
    items.back()->SetID(id);
  }
  // Pairs each ID with the address of its object, so a rollback that made new items with the old
  // IDs would not match.
  auto state = [book] {
    QStringList result;
    for (const auto& item : book->Items())
      result << u"%1@%2"_s.arg(item->GetID()).arg(reinterpret_cast<quintptr>(item.get()));
    return result;
  };
  const QStringList before = state();

  struct TCase {
    const char* Name;
    std::function<void()> Change;
  };
  const std::vector<TCase> cases = {
      {"DeleteItem", [&] { book->DeleteItem(items[1]); }},
      {"Delete", [&] { book->Delete(3); }},
      {"DeleteItemByID", [&] { book->DeleteItemByID(1); }},
      {"DeleteItems",
       [&] {
         // Named last row first, so putting the items back cannot rely on the order in which they
         // were removed.
         book->DeleteItems({items[4], items[0]});
       }},
      {"DeleteItemsByIDs",
       [&] {
         book->DeleteItemsByIDs({2, 5});
       }},
      {"added, then deleted again",
       [&] {
         // Mixes both kinds of change: neither added item may remain after the rollback, including
         // the one already deleted again, while items[2] returns to its row.
         TBaseClassifierItem* added = book->Add();
         book->DeleteItem(items[2]);
         book->DeleteItem(added);
         book->Add()->SetID(9);
       }},
  };
  for (const TCase& c : cases) {
    {
      // Lives only in this inner block; leaving it without Commit is what triggers the rollback.
      // The raw pointers in items stay usable for the next case because the same objects come
      // back.
      TOVLBookJournal journal;
      c.Change();
      EXPECT_NE(state(), before) << c.Name;
    }
    EXPECT_EQ(state(), before) << c.Name;
    // The ID index must be restored along with the rows; two of the cases removed this very item.
    EXPECT_EQ(book->GetItemByID(2), items[1]) << c.Name;
  }

  TOVLBookJournal journal;
  book->DeleteItem(items[0]);
  // From here items[0] dangles. The journal object is still in scope, yet it is no longer the
  // active one after the commit.
  journal.Commit();
  EXPECT_EQ(book->GetItemCount(), 4);
  EXPECT_EQ(TOVLBookJournal::Active(), nullptr);
}
