/*
 * Checks the collections handed out by the TCollections factories, along with the hash combiner
 * and the lock behind the collections. The container tests build their own small containers, make
 * a few changes and compare the contents, the returned index or the raised exception type with
 * fixed values. Misses are checked as closely as hits, because a failed lookup also overwrites its
 * output argument. The lock tests start real threads and wait on the lock's count of blocked
 * threads instead of sleeping, so their results don't depend on timing.
 */
#include "Common/CollectionsU.h"
#include "Common/HashCodeU.h"

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(List, EnumerateStopsWhenThePredicateSaysSoAndVisitsNothingWhenEmpty) {
  int calls = 0;
  // A callback result of true ends the walk and false lets it go on, so false here could not hide
  // an unwanted call. The comma expression counts the call first.
  TCollections::CreateList<int>()->Enumerate([&](const int&, int) { return ++calls, false; });
  EXPECT_EQ(calls, 0);

  auto list = TCollections::CreateList<int>({10, 20, 30});
  list->Enumerate([&](const int&, int) { return ++calls, true; });
  EXPECT_EQ(calls, 1);

  QList<int> indexes;
  // The reversed walk stops through the handled flag instead of a return value. It visits index 2
  // (30), then index 1 (20), which sets the flag, so 10 is not reached.
  list->EnumerateReversed([&](const int& v, int i, bool& handled) {
    indexes << i;
    handled = v == 20;
  });
  EXPECT_EQ(indexes, QList<int>({2, 1}));
}

// The count is taken before the walk: a callback that empties the list ends the walk with the index
// error instead of reading past the end, and the element it was given stays valid.
TEST(List, EnumerateOverAListTheCallbackShortensRaisesTheIndexError) {
  auto list = TCollections::CreateList<QString>({QStringLiteral("a"), QStringLiteral("b")});
  QString seen;
  EXPECT_THROW(list->Enumerate([&](const QString& v, int) {
    // Clear must come before v is read; in the other order the test would pass even if v died with
    // the list.
    list->Clear();
    seen = v;
    return false;
  }),
               EArgumentOutOfRangeException);
  EXPECT_EQ(seen, QStringLiteral("a"));

  list->AddRange({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  // The walk starts at index 2 and the callback leaves one element, so the next index, 1, is out
  // of range.
  EXPECT_THROW(list->EnumerateReversed([&](const QString&, int, bool&) { list->DeleteRange(0, 2); }),
               EArgumentOutOfRangeException);
}

TEST(List, QueriesFindTheFirstMatchOrReportNone) {
  auto list = TCollections::CreateList<int>({5, 7, 5, 9});
  int found = -1;
  EXPECT_TRUE(list->TryGetItem([](const int& v) { return v > 6; }, found, true));
  EXPECT_EQ(found, 7);
  EXPECT_FALSE(list->TryGetItem([](const int& v) { return v > 100; }, found));
  // A miss overwrites the output with the default value, so the 7 from the earlier hit is gone.
  EXPECT_EQ(found, 0);
  EXPECT_EQ(list->IndexOf(5), 0);
  EXPECT_EQ(list->LastIndexOf(5), 2);
  EXPECT_EQ(list->IndexOf(6), -1);
  EXPECT_TRUE(list->Any());
  // Any with several values asks whether at least one of them is present: 9 is, though 1 is not.
  EXPECT_TRUE(list->Any({1, 9}));
  EXPECT_FALSE(list->Any({1, 2}));
  EXPECT_TRUE(list->Any(IEnumerableEx<int>(TCollections::CreateList<int>({3, 7}))));
  EXPECT_EQ(list->ToEnumerable([](const int& v) { return v == 5; })->Items(), QList<int>({5, 5}));
}

TEST(List, ChangesKeepOrderAndReportRemovedIndex) {
  auto list =
      TCollections::CreateList<QString>({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  EXPECT_EQ(list->Remove(QStringLiteral("b")), 1);
  EXPECT_EQ(list->Remove(QStringLiteral("x")), -1);
  list->Insert(0, QStringLiteral("z"));
  list->InsertRange(1, {QStringLiteral("y1"), QStringLiteral("y2")});
  // Before this line the list is z, y1, y2, a, c. The count of 10 shows that the source is read at
  // its old length although it grows during the call.
  list->AddRange(list);  // a list appended to itself doubles once
  EXPECT_EQ(list->GetCount(), 10);
  // Drops the second copy. Exchange then gives c, y1, y2, a, z, and Move takes c from index 0 to
  // index 1.
  list->DeleteRange(5, 5);
  list->Exchange(0, 4);
  list->Move(0, 1);
  EXPECT_EQ(list->Items(), QList<QString>({QStringLiteral("y1"), QStringLiteral("c"), QStringLiteral("y2"),
                                           QStringLiteral("a"), QStringLiteral("z")}));
  EXPECT_EQ(list->Extract(QStringLiteral("a")), QStringLiteral("a"));
  // Extracting a value that is no longer there gives a default-constructed string and does not
  // raise.
  EXPECT_EQ(list->Extract(QStringLiteral("a")), QString());
  list->Sort();
  EXPECT_EQ(list->First(), QStringLiteral("c"));
  EXPECT_EQ(list->Last(), QStringLiteral("z"));
  list->Reverse();
  EXPECT_EQ(list->First(), QStringLiteral("z"));
}

TEST(List, IndexErrorsRaiseArgumentOutOfRange) {
  auto list = TCollections::CreateList<int>({1});
  // With one element, index 1 is already past the end for reading and deleting, and an insert at 2
  // would leave a gap.
  EXPECT_THROW(list->GetItem(1), EArgumentOutOfRangeException);
  EXPECT_THROW(list->GetItem(-1), EArgumentOutOfRangeException);
  EXPECT_THROW(list->Delete(1), EArgumentOutOfRangeException);
  EXPECT_THROW(list->Insert(2, 0), EArgumentOutOfRangeException);
  EXPECT_THROW(TCollections::CreateList<int>()->First(), EArgumentOutOfRangeException);
}

TEST(List, ComparerDecidesEqualityOrderAndBinarySearch) {
  auto list = TCollections::CreateList<QString>(TComparison<QString>(
      [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }));
  list->AddRange({QStringLiteral("b"), QStringLiteral("D"), QStringLiteral("a")});
  EXPECT_TRUE(list->Contains(QStringLiteral("B")));
  // Sorting has to come before BinarySearch, which relies on the comparer's order. A
  // case-sensitive sort would put "D" first, since capitals have lower codes than small letters.
  list->Sort();
  EXPECT_EQ(list->Items(), QList<QString>({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("D")}));
  int index = -1;
  EXPECT_TRUE(list->BinarySearch(QStringLiteral("d"), index));
  EXPECT_EQ(index, 2);
  // "c" belongs between "b" at 1 and "D" at 2, so a failed search still sets index to 2.
  EXPECT_FALSE(list->BinarySearch(QStringLiteral("c"), index));
  EXPECT_EQ(index, 2);  // where it would be inserted
}

TEST(List, EnumeratorWalksTheLiveListAndStaysAtTheEnd) {
  auto list = TCollections::CreateList<int>({1, 2});
  auto e = list->GetEnumerator();
  // The enumerator starts before the first element, so MoveNext has to succeed before GetCurrent
  // is read.
  ASSERT_TRUE(e->MoveNext());
  EXPECT_EQ(e->GetCurrent(), 1);
  list->Add(3);  // seen: the enumerator walks the list, not a copy
  int sum = e->GetCurrent();
  while (e->MoveNext()) sum += e->GetCurrent();
  EXPECT_EQ(sum, 6);
  EXPECT_FALSE(e->MoveNext());
  // Reset puts the enumerator back before the first element, which is the way out of the end
  // state.
  e->Reset();
  EXPECT_TRUE(e->MoveNext());
}

namespace {
// Counts living instances in an int owned by the test. That int is held by reference and must
// outlive the objects.
struct TTracked {
  explicit TTracked(int& ALive) : Live(ALive) { ++Live; }
  ~TTracked() { --Live; }
  int& Live;
};
}  // namespace

TEST(ObjectList, OwningListFreesRemainingElementsOnlyOnDestruction) {
  int live = 0;
  auto* removed = new TTracked(live);
  {
    auto owning = TCollections::CreateObjectList<TTracked>(true);
    owning->Add(new TTracked(live));
    owning->Add(removed);
    // Remove hands the object back without deleting it, so both are still alive and the caller
    // must free this one.
    owning->Remove(removed);
    EXPECT_EQ(live, 2);
  }
  EXPECT_EQ(live, 1);  // only the element still held was freed
  {
    auto borrowing = TCollections::CreateObjectList<TTracked>(false);
    borrowing->Add(removed);
  }
  EXPECT_EQ(live, 1);
  // Neither list freed this object: the first had given it up and the second never owned it.
  delete removed;
}

namespace {
// The virtual destructor makes the type polymorphic, which a run-time cast from it to ICloneable
// needs. The type itself cannot clone.
struct TPoint {
  virtual ~TPoint() = default;
  int X = 0;
};
struct TCloneablePoint final : TPoint, ICloneable<TPoint> {
  // Copies field by field into a new object, so a field added to TPoint has to be copied here too.
  std::shared_ptr<TPoint> Clone() const override {
    auto copy = std::make_shared<TCloneablePoint>();
    copy->X = X;
    return copy;
  }
};
}  // namespace

TEST(InterfaceList, ClonesElementsAndRefusesOnesThatCannotClone) {
  auto list = TCollections::CreateInterfaceList<TPoint>();
  auto p = std::make_shared<TCloneablePoint>();
  p->X = 4;
  list->Add(p);
  auto copy = list->Clone();
  ASSERT_EQ(copy->GetCount(), 1);
  // Comparing the shared pointers compares addresses, so this proves a separate object, and the
  // next check proves equal content.
  EXPECT_NE(copy->First(), list->First());
  EXPECT_EQ(copy->First()->X, 4);
  std::shared_ptr<TPoint> hit;
  EXPECT_TRUE(list->TryGetAndCloneItem([](const std::shared_ptr<TPoint>& e) { return e->X == 4; }, hit));
  EXPECT_NE(hit, list->First());

  // One element without ICloneable is enough to make Clone of the whole list raise, although the
  // first element can be cloned.
  list->Add(std::make_shared<TPoint>());
  try {
    list->Clone();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("ICloneable<T> not supports"));
  }
}

TEST(Dictionary, KeysAreUniqueAndMissingKeysAreReported) {
  auto d = TCollections::CreateDictionary<QString, int>();
  d->Add(QStringLiteral("a"), 1);
  // Add refuses a key that exists, while SetItem below replaces its value.
  EXPECT_THROW(d->Add(QStringLiteral("a"), 2), EListError);
  EXPECT_THROW(d->GetItem(QStringLiteral("b")), EListError);
  int value = 7;
  EXPECT_FALSE(d->TryGetValue(QStringLiteral("b"), value));
  EXPECT_EQ(value, 0);
  d->SetItem(QStringLiteral("a"), 3);
  d->SafeAddOrSetValue(QStringLiteral("b"), 4);
  EXPECT_EQ(d->GetItem(QStringLiteral("a")), 3);
  EXPECT_TRUE(d->ContainsValue(4));
  // Removing a missing key is silent, unlike reading it with GetItem.
  d->Remove(QStringLiteral("none"));
  EXPECT_EQ(d->ExtractPair(QStringLiteral("b")), std::make_pair(QStringLiteral("b"), 4));
  EXPECT_EQ(d->GetKeysToList()->Items(), QList<QString>({QStringLiteral("a")}));
  EXPECT_TRUE(d->SafeTryGetValue(QStringLiteral("a"), value));
}

TEST(HashSet, AddIsIdempotentAndFirstOfAnEmptySetRaises) {
  auto set = TCollections::CreateHashSet<int>({1, 2, 2});
  EXPECT_EQ(set->GetCount(), 2);
  set->Add(1);
  EXPECT_EQ(set->GetCount(), 2);
  set->Remove(5);
  // The enumerator walks a copy: removing meanwhile is harmless.
  auto e = set->GetEnumerator();
  int seen = 0;
  while (e->MoveNext()) {
    set->Remove(e->GetCurrent());
    ++seen;
  }
  EXPECT_EQ(seen, 2);
  EXPECT_TRUE(set->GetIsEmpty());
  try {
    set->First();
    FAIL();
  } catch (const EArgumentOutOfRangeException& ex) {
    EXPECT_EQ(ex.Message(), QStringLiteral("HashSet не содержит элементов"));
  }
}

TEST(Lookup, ValuesOfAKeyGoToOneLiveList) {
  auto lookup = TCollections::CreateLookup<int, QString>();
  lookup->AddValue(1, QStringLiteral("x"));
  lookup->AddValue(1, QStringLiteral("y"));
  // The count is of keys, not values: two values under key 1 count as one.
  EXPECT_EQ(lookup->GetCount(), 1);
  IList<QString> values;
  ASSERT_TRUE(lookup->TryGetValue(1, values));
  EXPECT_EQ(values->Items(), QList<QString>({QStringLiteral("x"), QStringLiteral("y")}));
  // The handle from TryGetValue refers to the lookup's own list, so it sees the value added later.
  // A miss sets the handle to null.
  lookup->AddValue(1, QStringLiteral("z"));
  EXPECT_EQ(values->GetCount(), 3);
  EXPECT_FALSE(lookup->TryGetValue(2, values));
  EXPECT_EQ(values, nullptr);
}

namespace {
struct THashed {
  int GetHashCode() const { return 100; }
};
}  // namespace

TEST(HashCode, CombineMatchesTheDocumentedValues) {
  struct TCase {
    int Got;
    int Expected;
  };
  const THashed hashed;
  // Each step multiplies the running value by 33 and xors in the next one: (1 * 33) ^ 2 = 35 and
  // (3 * 33) ^ 1 = 98. In the two pointer rows, 7 takes the place of the hash when the pointer is
  // null, as (1386 * 33) ^ 7 = 45741, while a real object puts in its own 100.
  const TCase cases[] = {
      {THashCode::Combine(1, 2), 35},
      {THashCode::Combine(-1, 0), -33},
      {THashCode::Combine(0, static_cast<const THashed*>(nullptr), 7), 45741},
      {THashCode::Combine(0, &hashed, 7), (1386 * 33) ^ 100},
      {THashCode::Combine(3, true), 98},
      {THashCode::Combine(0x7FFFFFFF, 0), static_cast<int>(0x7FFFFFFFu * 33u)},  // wraps
      {THashCode::Combine(0, TDateTime(1.0)), 0x3FF00000},                       // 1.0 = 0x3FF00000'00000000
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].Got, cases[i].Expected) << "case " << i;
}

namespace {

// Returns once AThreads threads are blocked on the lock.
void WaitUntilBlocked(const TLocker& ALocker, int AThreads) {
  while (ALocker.GetWaitingCount() < AThreads) std::this_thread::yield();
}

}  // namespace

TEST(Locker, WriterMayReadAgainAndExcludesOtherThreads) {
  auto list = TCollections::CreateList<int>();
  list->BeginWrite();
  list->BeginRead();  // must not deadlock
  list->BeginWrite();
  // This ends only the nested write. The outer one stays held until the last EndWrite, which is
  // what keeps the reader out.
  list->EndWrite();
  list->EndRead();

  std::atomic<bool> readerIn{false};
  std::thread reader([&] {
    list->BeginRead();
    readerIn = true;
    list->EndRead();
  });
  // Without this wait the next check could pass merely because the reader had not started yet.
  WaitUntilBlocked(list->GetLocker(), 1);
  EXPECT_FALSE(readerIn.load());
  list->EndWrite();
  reader.join();
  EXPECT_TRUE(readerIn.load());
}

TEST(Locker, ReadersShareAndAWriterWaitsForThem) {
  TLocker locker;
  locker.BeginRead();
  std::atomic<bool> otherRead{false};
  std::thread second([&] {
    locker.BeginRead();
    otherRead = true;
    locker.EndRead();
  });
  // The join returns only if the second thread got its read lock while this thread still holds
  // one; an exclusive lock would hang here.
  second.join();
  EXPECT_TRUE(otherRead.load());

  std::atomic<bool> written{false};
  std::thread writer([&] {
    locker.BeginWrite();
    written = true;
    locker.EndWrite();
  });
  WaitUntilBlocked(locker, 1);
  EXPECT_FALSE(written.load());
  locker.BeginRead();  // re-entering read while a writer waits does not deadlock
  locker.EndRead();
  // Gives back the first read lock. The writer can go on only now, when no read is left.
  locker.EndRead();
  writer.join();
  EXPECT_TRUE(written.load());
}

TEST(Locker, SafeAddFromManyThreadsLosesNothing) {
  auto list = TCollections::CreateList<int>();
  list->BeginRead();  // create the synchronizer on this thread first
  list->EndRead();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) list->SafeAdd(i);
    });
  // The threads use the list by reference, and destroying a joinable std::thread ends the program,
  // so they are joined before anything else.
  for (auto& t : threads) t.join();
  EXPECT_EQ(list->GetCount(), 4000);
}
