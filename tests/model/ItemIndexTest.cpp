#include "OVLModelTestClasses.h"

#include "Classifiers/OVLItemIndexU.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The index against a plain map of keys to their items in order, through a long run of random additions
// and removals over a small key space: the table grows through several sizes, runs of occupied slots wrap
// around its end, and removals from the middle of runs must leave every item reachable.
struct TIndexCase {
  const char* Name;
  int Keys;            // keys 0 .. Keys - 1
  quint32 HashModulo;  // 0: each key its own hash; else keys sharing a hash (told apart by the key test)
  quint32 KeyStride;   // key k hashes as k * KeyStride (strides of IDs)
  int Operations;
  // Keys are the texts TextOf(k), hashed and tagged as a book's short names are.
  bool TextKeys = false;
};

// Numbered names whose last characters share a run of slots, some of them also the tag ('0' and the
// Cyrillic 'а' are 1024 apart).
QString TextOf(int AKey) {
  static const QString last = u"0123456789аА"_s;
  return u"ПС-"_s + QString::number(AKey / last.size()) + last.at(AKey % last.size());
}

class ItemIndexTest : public ::testing::TestWithParam<TIndexCase> {};

TEST_P(ItemIndexTest, KeepsEveryItemReachableUnderItsKeyInItsOrder) {
  const TIndexCase& c = GetParam();
  std::vector<std::unique_ptr<TTestItem>> items;
  std::map<const TBaseClassifierItem*, int> keyOf;
  for (int i = 0; i < 4 * c.Keys; ++i) {
    items.push_back(std::make_unique<TTestItem>());
    keyOf[items.back().get()] = i % c.Keys;
  }
  auto hashOf = [&](int AKey) {
    if (c.TextKeys) return OVLTextIndexKey(TextOf(AKey)).Hash;
    const quint32 hash = static_cast<quint32>(AKey) * c.KeyStride;
    return c.HashModulo ? hash % c.HashModulo : hash;
  };
  auto tagOf = [&](int AKey) { return c.TextKeys ? OVLTextIndexKey(TextOf(AKey)).Tag : quint8(0); };
  auto sameKey = [&](int AKey) {
    return [&, AKey](const TBaseClassifierItem* AnItem) { return keyOf.at(AnItem) == AKey; };
  };

  TOVLItemIndex index;
  std::map<int, std::vector<TBaseClassifierItem*>> expected;
  QRandomGenerator random(7);
  for (int step = 0; step < c.Operations; ++step) {
    TTestItem* item = items[random.bounded(static_cast<quint32>(items.size()))].get();
    const int key = keyOf.at(item);
    std::vector<TBaseClassifierItem*>& list = expected[key];
    const bool present = std::find(list.begin(), list.end(), item) != list.end();
    // Additions win early so that the table fills and grows; removals catch up later.
    if (random.bounded(100u) < (step < c.Operations / 2 ? 70u : 40u)) {
      ASSERT_EQ(index.Insert(hashOf(key), item, sameKey(key), tagOf(key)), !present) << "step " << step;
      if (!present) list.push_back(item);
    } else {
      ASSERT_EQ(index.Remove(hashOf(key), item, tagOf(key)), present) << "step " << step;
      if (present) list.erase(std::find(list.begin(), list.end(), item));
    }
    if (step % 97 != 0 && step != c.Operations - 1) continue;
    for (int k = 0; k < c.Keys; ++k) {
      const std::vector<TBaseClassifierItem*>& want = expected[k];
      std::vector<TBaseClassifierItem*> got;
      index.AnyOf(
          hashOf(k), sameKey(k),
          [&](TBaseClassifierItem* AnItem) {
            got.push_back(AnItem);
            return false;
          },
          tagOf(k));
      ASSERT_EQ(got, want) << "key " << k << " at step " << step;
      TBaseClassifierItem* first = nullptr;
      ASSERT_EQ(index.Count(hashOf(k), sameKey(k), first, tagOf(k)), static_cast<int>(want.size()));
      ASSERT_EQ(first, want.empty() ? nullptr : want.front());
      for (const auto& other : items) {
        if (keyOf.at(other.get()) != k) continue;
        ASSERT_EQ(index.Contains(hashOf(k), other.get(), tagOf(k)),
                  std::find(want.begin(), want.end(), other.get()) != want.end());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemIndexTest,
    ::testing::Values(TIndexCase{"OwnHashes", 300, 0, 1, 6000},
                      // Every key hashing into 7 values: long runs of one home, keys told apart by the test.
                      TIndexCase{"SharedHashes", 120, 7, 1, 4000},
                      // IDs a power of two apart land in one run of slots.
                      TIndexCase{"PowerOfTwoStrides", 200, 0, 1u << 16, 5000},
                      TIndexCase{"FewKeysManyItems", 3, 0, 1, 2000},
                      // Names numbered one after another: runs of one hash but the last character.
                      TIndexCase{"NumberedNames", 240, 0, 1, 6000, true}),
    [](const ::testing::TestParamInfo<TIndexCase>& AnInfo) { return std::string(AnInfo.param.Name); });

}  // namespace
