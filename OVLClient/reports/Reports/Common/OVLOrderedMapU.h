#pragma once

// A hashed map that iterates in the order its keys were first inserted, so that whatever a report builds
// by walking it (rows, tree nodes, devices of a group) comes out the same on every run.
//
//   TOVLOrderedMap<TBaseClassifierItem*, int> counts;
//   counts.GetOrAdd(device) += 1;          // a new key starts value-initialised, at the end
//   counts.Remove(device);                 // O(1); the others keep their order
//   for (auto& [item, count] : counts) ...
//
// Lookups, insertions and removals are O(1); values may be move-only. Not thread-safe.

#include <QHash>

#include <list>
#include <utility>

template <class K, class V>
class TOVLOrderedMap final {
  using TItems = std::list<std::pair<K, V>>;

 public:
  using iterator = typename TItems::iterator;
  using const_iterator = typename TItems::const_iterator;

  TOVLOrderedMap() = default;
  TOVLOrderedMap(const TOVLOrderedMap&) = delete;
  TOVLOrderedMap& operator=(const TOVLOrderedMap&) = delete;
  TOVLOrderedMap(TOVLOrderedMap&&) = default;
  TOVLOrderedMap& operator=(TOVLOrderedMap&&) = default;

  bool Contains(const K& AKey) const { return FIndex.contains(AKey); }
  V* Find(const K& AKey) {
    const auto found = FIndex.constFind(AKey);
    return found == FIndex.cend() ? nullptr : &found.value()->second;
  }
  const V* Find(const K& AKey) const {
    const auto found = FIndex.constFind(AKey);
    return found == FIndex.cend() ? nullptr : &found.value()->second;
  }
  // The value of the key, appended value-initialised when missing.
  V& GetOrAdd(const K& AKey) {
    bool added = false;
    return GetOrAdd(AKey, added);
  }
  V& GetOrAdd(const K& AKey, bool& AnAdded) {
    const auto found = FIndex.constFind(AKey);
    AnAdded = found == FIndex.cend();
    if (!AnAdded) return found.value()->second;
    FItems.emplace_back(AKey, V());
    const iterator last = std::prev(FItems.end());
    FIndex.insert(AKey, last);
    return last->second;
  }
  // True when the key was there.
  bool Remove(const K& AKey) {
    const auto found = FIndex.constFind(AKey);
    if (found == FIndex.cend()) return false;
    FItems.erase(found.value());
    FIndex.erase(found);
    return true;
  }
  void Clear() {
    FIndex.clear();
    FItems.clear();
  }

  int GetCount() const { return static_cast<int>(FIndex.size()); }
  bool IsEmpty() const { return FIndex.isEmpty(); }
  iterator begin() { return FItems.begin(); }
  iterator end() { return FItems.end(); }
  const_iterator begin() const { return FItems.cbegin(); }
  const_iterator end() const { return FItems.cend(); }

 private:
  TItems FItems;
  QHash<K, iterator> FIndex;
};
