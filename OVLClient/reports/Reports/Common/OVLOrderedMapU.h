#pragma once

// A hashed map that iterates in the order its keys were first inserted, so that whatever a report builds
// by walking it (rows, tree nodes, devices of a group) comes out the same on every run.
//
//   TOVLOrderedMap<TBaseClassifierItem*, int> counts;
//   counts.GetOrAdd(device) += 1;          // a new key starts value-initialised, at the end
//   counts.Remove(device);                 // O(1); the others keep their order
//   for (auto& [item, count] : counts) ...
//
// Lookups, insertions and removals are O(1); values may be move-only. References to values stay valid
// until their key is removed (the entries live in a deque; a removed entry is only marked). Not
// thread-safe.

#include <QHash>

#include <deque>
#include <iterator>
#include <utility>

template <class K, class V>
class TOVLOrderedMap final {
  using TEntry = std::pair<K, V>;

  // Walks the entries in order, passing over the removed ones.
  template <class TMap, class TValue>
  class TIterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = TValue*;
    using reference = TValue&;

    TIterator(TMap* AMap, size_t AnIndex) : FMap(AMap), FIndex(AnIndex) { Skip(); }
    reference operator*() const { return FMap->FEntries[FIndex]; }
    pointer operator->() const { return &FMap->FEntries[FIndex]; }
    TIterator& operator++() {
      ++FIndex;
      Skip();
      return *this;
    }
    friend bool operator==(const TIterator& ALeft, const TIterator& ARight) {
      return ALeft.FIndex == ARight.FIndex;
    }

   private:
    void Skip() {
      while (FIndex < FMap->FEntries.size() && FMap->FRemoved[FIndex]) ++FIndex;
    }
    TMap* FMap;
    size_t FIndex;
  };

 public:
  using iterator = TIterator<TOVLOrderedMap, TEntry>;
  using const_iterator = TIterator<const TOVLOrderedMap, const TEntry>;

  TOVLOrderedMap() = default;
  TOVLOrderedMap(const TOVLOrderedMap&) = delete;
  TOVLOrderedMap& operator=(const TOVLOrderedMap&) = delete;
  TOVLOrderedMap(TOVLOrderedMap&&) = default;
  TOVLOrderedMap& operator=(TOVLOrderedMap&&) = default;

  // Room in the index for ACount keys, for a map about to be filled with about that many.
  void Reserve(qsizetype ACount) { FIndex.reserve(ACount); }
  bool Contains(const K& AKey) const { return FIndex.contains(AKey); }
  V* Find(const K& AKey) {
    const auto found = FIndex.constFind(AKey);
    return found == FIndex.cend() ? nullptr : &FEntries[found.value()].second;
  }
  const V* Find(const K& AKey) const {
    const auto found = FIndex.constFind(AKey);
    return found == FIndex.cend() ? nullptr : &FEntries[found.value()].second;
  }
  // The value of the key, appended value-initialised when missing.
  V& GetOrAdd(const K& AKey) {
    bool added = false;
    return GetOrAdd(AKey, added);
  }
  V& GetOrAdd(const K& AKey, bool& AnAdded) {
    const auto found = FIndex.constFind(AKey);
    AnAdded = found == FIndex.cend();
    if (!AnAdded) return FEntries[found.value()].second;
    FIndex.insert(AKey, FEntries.size());
    FEntries.emplace_back(AKey, V());
    FRemoved.push_back(false);
    return FEntries.back().second;
  }
  // True when the key was there. Its value is released at once.
  bool Remove(const K& AKey) {
    const auto found = FIndex.constFind(AKey);
    if (found == FIndex.cend()) return false;
    FEntries[found.value()].second = V();
    FRemoved[found.value()] = true;
    FIndex.erase(found);
    return true;
  }
  void Clear() {
    FIndex.clear();
    FEntries.clear();
    FRemoved.clear();
  }

  int GetCount() const { return static_cast<int>(FIndex.size()); }
  bool IsEmpty() const { return FIndex.isEmpty(); }
  iterator begin() { return iterator(this, 0); }
  iterator end() { return iterator(this, FEntries.size()); }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, FEntries.size()); }

 private:
  std::deque<TEntry> FEntries;
  std::deque<bool> FRemoved;
  QHash<K, size_t> FIndex;
};
