#pragma once

// A book's index from a key (an ID, a folded short name) to the items under it, in the order they came.
// One open-addressing table of slots, probed linearly and emptied by shifting back (no tombstones), so
// that an addition or removal touches one run of neighbouring slots and allocates nothing while the
// table has room; the second and later items of a key wait in a side list of that key.
//
//   TOVLIdItemIndex ids;
//   ids.Insert(item->GetID(), item);   // nothing when the item is already under that key
//   TBaseClassifierItem* first = nullptr;
//   ids.Count(7, first);               // how many items have ID 7, and the earliest of them
//
// The home slot keeps runs of 8 neighbouring hash values together (IDs handed out one after another land
// next to each other and stay in cache) and spreads the runs over the table, so that strides of IDs do
// not pile up. Not thread safe.

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class TBaseClassifierItem;

// The slots hold a key's hash and its items, not the key: where two keys could share a hash, the caller
// tells whether an item stands under the key it asks for (ASameKey, asked of the earliest item of a
// matching slot only). Taking an item out needs no key: the item itself is found.
class TOVLItemIndex final {
 public:
  using TItem = TBaseClassifierItem;

  size_t Size() const { return FKeys; }
  void Clear() {
    FSlots.clear();
    FTags.clear();
    FMore.clear();
    FFreeMore.clear();
    FKeys = 0;
    FShift = 64;
  }
  // Room for AKeys keys without growing.
  void Reserve(size_t AKeys) {
    if (AKeys * 4 > FSlots.size() * 3) Rehash(std::bit_ceil(std::max<size_t>(KMinSlots, AKeys * 4 / 3 + 1)));
  }

  // Appends AnItem to the items of its key; false when it is there already. ATag (optional, else made of
  // the hash): seven more bits of the key, which must be the same for every item of one key.
  template <class FSameKey>
  bool Insert(quint32 AHash, TItem* AnItem, FSameKey ASameKey, quint8 ATag = 0) {
    if ((FKeys + 1) * 4 > FSlots.size() * 3) Rehash(std::max<size_t>(KMinSlots, FSlots.size() * 2));
    const quint8 tag = TagOf(AHash, ATag);
    size_t slot = Home(AHash);
    for (;; slot = (slot + 1) & Mask()) {
      const quint8 t = FTags[slot];
      if (!t) break;
      if (t != tag) continue;
      TSlot& s = FSlots[slot];
      if (s.Hash != AHash) continue;
      if (s.Item == AnItem) return false;
      if (!ASameKey(s.Item)) continue;
      if (s.More < 0) {
        s.More = NewMore();
      } else {
        for (TItem* item : FMore[static_cast<size_t>(s.More)])
          if (item == AnItem) return false;
      }
      FMore[static_cast<size_t>(s.More)].push_back(AnItem);
      return true;
    }
    FSlots[slot] = {AHash, -1, AnItem};
    FTags[slot] = tag;
    ++FKeys;
    return true;
  }

  // Takes AnItem out (the other items of its key keep their order); false when it was not there.
  bool Remove(quint32 AHash, const TItem* AnItem, quint8 ATag = 0) {
    size_t slot = 0;
    ptrdiff_t position = 0;
    if (!Locate(AHash, TagOf(AHash, ATag), AnItem, slot, position)) return false;
    TSlot& s = FSlots[slot];
    if (position < 0 && s.More < 0) {
      Erase(slot);
      return true;
    }
    std::vector<TItem*>& more = FMore[static_cast<size_t>(s.More)];
    if (position < 0) {
      s.Item = more.front();
      more.erase(more.begin());
    } else {
      more.erase(more.begin() + position);
    }
    if (more.empty()) ReleaseMore(s);
    return true;
  }

  bool Contains(quint32 AHash, const TItem* AnItem, quint8 ATag = 0) const {
    size_t slot = 0;
    ptrdiff_t position = 0;
    return Locate(AHash, TagOf(AHash, ATag), AnItem, slot, position);
  }
  // The number of items of a key, and the earliest of them when there is any.
  template <class FSameKey>
  int Count(quint32 AHash, FSameKey ASameKey, TItem*& AFirst, quint8 ATag = 0) const {
    const ptrdiff_t slot = Find(AHash, TagOf(AHash, ATag), ASameKey);
    AFirst = nullptr;
    if (slot < 0) return 0;
    const TSlot& s = FSlots[static_cast<size_t>(slot)];
    AFirst = s.Item;
    return 1 + (s.More < 0 ? 0 : static_cast<int>(FMore[static_cast<size_t>(s.More)].size()));
  }
  // Whether AProc holds for any item of a key, asked in their order.
  template <class FSameKey, class F>
  bool AnyOf(quint32 AHash, FSameKey ASameKey, F AProc, quint8 ATag = 0) const {
    const ptrdiff_t found = Find(AHash, TagOf(AHash, ATag), ASameKey);
    if (found < 0) return false;
    const TSlot& s = FSlots[static_cast<size_t>(found)];
    if (AProc(s.Item)) return true;
    if (s.More < 0) return false;
    for (TItem* item : FMore[static_cast<size_t>(s.More)])
      if (AProc(item)) return true;
    return false;
  }

 private:
  struct TSlot {
    quint32 Hash = 0;
    int More = -1;          // the key's later items in FMore, -1 for none
    TItem* Item = nullptr;  // the key's earliest item; none: an empty slot
  };
  static constexpr size_t KMinSlots = 64;
  static constexpr unsigned KRunBits = 3;

  size_t Mask() const { return FSlots.size() - 1; }
  // A slot's tag: 0 empty, else seven bits of its hash, mixed so that IDs differ in them too.
  static quint8 Tag(quint32 AHash) { return static_cast<quint8>(((AHash * 0x9E3779B1u) >> 25) | 0x80); }
  static quint8 TagOf(quint32 AHash, quint8 ATag) {
    return ATag ? static_cast<quint8>(ATag | 0x80) : Tag(AHash);
  }
  size_t Home(quint32 AHash) const {
    // Fibonacci hashing of the run number, the run's own bits kept.
    const size_t run =
        FShift >= 64 ? 0
                     : static_cast<size_t>((quint64(AHash >> KRunBits) * 0x9E3779B97F4A7C15ull) >> FShift);
    return ((run << KRunBits) | (AHash & ((1u << KRunBits) - 1))) & Mask();
  }
  template <class FSameKey>
  ptrdiff_t Find(quint32 AHash, quint8 ATag, FSameKey ASameKey) const {
    if (FSlots.empty()) return -1;
    const quint8 tag = ATag;
    for (size_t slot = Home(AHash);; slot = (slot + 1) & Mask()) {
      const quint8 t = FTags[slot];
      if (!t) {
        // A key looked for in vain is mostly added next (a uniqueness check): the slot it would take is
        // fetched meanwhile, as a write, so that the addition does not wait for it.
        __builtin_prefetch(&FSlots[slot], 1);
        return -1;
      }
      if (t != tag) continue;
      const TSlot& s = FSlots[slot];
      if (s.Hash == AHash && ASameKey(s.Item)) return static_cast<ptrdiff_t>(slot);
    }
  }
  // The slot holding AnItem, and its place there: -1 first, else its position among the later ones.
  bool Locate(quint32 AHash, quint8 ATag, const TItem* AnItem, size_t& ASlot, ptrdiff_t& APosition) const {
    if (FSlots.empty()) return false;
    const quint8 tag = ATag;
    for (size_t slot = Home(AHash);; slot = (slot + 1) & Mask()) {
      const quint8 t = FTags[slot];
      if (!t) return false;
      if (t != tag) continue;
      const TSlot& s = FSlots[slot];
      if (s.Hash != AHash) continue;
      ASlot = slot;
      APosition = -1;
      if (s.Item == AnItem) return true;
      if (s.More < 0) continue;
      const std::vector<TItem*>& more = FMore[static_cast<size_t>(s.More)];
      for (size_t i = 0; i < more.size(); ++i)
        if (more[i] == AnItem) {
          APosition = static_cast<ptrdiff_t>(i);
          return true;
        }
    }
  }
  int NewMore() {
    if (!FFreeMore.empty()) {
      const int more = FFreeMore.back();
      FFreeMore.pop_back();
      return more;
    }
    FMore.emplace_back();
    return static_cast<int>(FMore.size() - 1);
  }
  void ReleaseMore(TSlot& ASlot) {
    FMore[static_cast<size_t>(ASlot.More)].shrink_to_fit();
    FFreeMore.push_back(ASlot.More);
    ASlot.More = -1;
  }
  // Empties a slot, moving later slots of its run back so that no probe meets an empty slot too early.
  void Erase(size_t ASlot) {
    size_t hole = ASlot;
    for (size_t next = (hole + 1) & Mask(); FTags[next]; next = (next + 1) & Mask()) {
      const size_t home = Home(FSlots[next].Hash);
      // The entry at next may fill the hole unless its home lies cyclically in (hole, next].
      const bool stays = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
      if (stays) continue;
      FSlots[hole] = FSlots[next];
      FTags[hole] = FTags[next];
      hole = next;
    }
    FSlots[hole] = TSlot();
    FTags[hole] = 0;
    --FKeys;
  }
  void Rehash(size_t ASlotCount) {
    // ("slots" is a word of Qt's.)
    std::vector<TSlot> previous(ASlotCount);
    std::swap(previous, FSlots);
    std::vector<quint8> previousTags(ASlotCount, 0);
    std::swap(previousTags, FTags);
    const auto bits = static_cast<unsigned>(std::countr_zero(ASlotCount));
    FShift = bits <= KRunBits ? 64 : 64 - (bits - KRunBits);
    for (size_t i = 0; i < previous.size(); ++i) {
      const TSlot& s = previous[i];
      if (!s.Item) continue;
      size_t slot = Home(s.Hash);
      while (FTags[slot]) slot = (slot + 1) & Mask();
      FSlots[slot] = s;
      FTags[slot] = previousTags[i];  // a caller's tag is not made of the hash
    }
  }

  std::vector<TSlot> FSlots;
  // One byte per slot beside the slots: a probe reads these (a large book's slots are not in cache) and
  // looks at a slot only when its tag matches, so a probe for an absent key touches no slot at all.
  std::vector<quint8> FTags;
  std::vector<std::vector<TItem*>> FMore;
  std::vector<int> FFreeMore;
  size_t FKeys = 0;
  unsigned FShift = 64;
};

// Items by ID: the ID is its own hash, so no two IDs share one.
class TOVLIdItemIndex final {
 public:
  using TItem = TBaseClassifierItem;
  void Clear() { FIndex.Clear(); }
  void Reserve(size_t AnItems) { FIndex.Reserve(AnItems); }
  bool Insert(int AID, TItem* AnItem) { return FIndex.Insert(Hash(AID), AnItem, AnyItem); }
  bool Remove(int AID, const TItem* AnItem) { return FIndex.Remove(Hash(AID), AnItem); }
  bool Contains(int AID, const TItem* AnItem) const { return FIndex.Contains(Hash(AID), AnItem); }
  int Count(int AID, TItem*& AFirst) const { return FIndex.Count(Hash(AID), AnyItem, AFirst); }
  int Count(int AID) const {
    TItem* first = nullptr;
    return Count(AID, first);
  }
  template <class F>
  void ForEach(int AID, F AProc) const {
    FIndex.AnyOf(Hash(AID), AnyItem, [&AProc](TItem* AnItem) {
      AProc(AnItem);
      return false;
    });
  }

 private:
  static quint32 Hash(int AID) { return static_cast<quint32>(AID); }
  static bool AnyItem(const TItem*) { return true; }
  TOVLItemIndex FIndex;
};

// A text key's hash and tag. Texts that differ only in their last character (names numbered one after
// another: "ПС-120", "ПС-121"...) share the hash of the rest, so that they land in one run of neighbouring
// slots (a large book's table is far out of cache: an addition then touches the slots of the names added
// just before it); the last character places a text in its run, and the tag tells such texts apart.
struct TOVLTextIndexKey {
  quint32 Hash = 0;
  quint8 Tag = 0;
};

inline TOVLTextIndexKey OVLTextIndexKey(const QString& AKey) {
  const qsizetype length = AKey.size();
  const char16_t last = length > 0 ? AKey.at(length - 1).unicode() : u'\0';
  const size_t head = qHash(QStringView(AKey).first(length > 0 ? length - 1 : 0), 0);
  const auto folded = static_cast<quint32>(head ^ (head >> 32));
  TOVLTextIndexKey key;
  key.Hash = (folded << 3) | (last & 7u);
  key.Tag = static_cast<quint8>(0x80 | ((((folded * 0x9E3779B1u) >> 25) + (last >> 3)) & 0x7F));
  return key;
}
