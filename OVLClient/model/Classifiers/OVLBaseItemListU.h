#pragma once

// Typed lists of references to reference-book items: in order, free of duplicates, compared regardless
// of order. Duplicates are decided by the item hash (book and ID): two objects of one book with the same
// ID are one entry, and so are two unsaved items (ID 0) of one book.
//
//   TOVLBaseItemList<TOVLEnergyObject> objects;          // refers; the books own the items
//   objects.AddItem(a);  objects.AddItem(a);              // one entry; the second call returns 0
//   objects.ContainsItem(sameIdCopyOfA)                  // true (hash lookup)
//   objects.ConvertToString()                            // "ПС-1, ПС-2"
//
// An owning list (AOwnsObjects) frees the entries it removes, replaces or refuses as duplicates, each
// object once even when replacing left it in several entries.
// The duplicate index counts the entries per hash and each entry remembers the hash it was counted
// under, so the index always matches the entries, also after an entry was replaced by one whose hash
// another entry has. When an entry's ID changed (an unsaved item got its identity), the list counts its
// entries again under their new hashes before its next lookup, so that the item is found by its new ID
// and an unsaved item can join. A short list has no index: its entries' hashes are searched in place
// (most lists hold a few entries, and a book read fills hundreds of thousands of them).

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Common/OVLExceptionsU.h"

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QString>

#include <algorithm>
#include <bit>
#include <compare>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The untyped view of a typed item list (count, get, set, clear, add, contains).
class IBaseClassifierItemList : public IObjectList {
 public:
  virtual TBaseClassifierItem* GetItemIntf(int AIndex) const = 0;
  virtual void SetItemIntf(int AIndex, TBaseClassifierItem* AValue) = 0;
  // Position of the new entry, 0 when the item is present already; EConvertError for another class.
  virtual int AddItemIntf(TBaseClassifierItem* AnItem) = 0;
  virtual bool ContainsItem(const TBaseClassifierItem* AnItem) const = 0;

  TObject* GetObjectIntf(int AIndex) const override { return GetItemIntf(AIndex); }
  int AddObjectIntf(TObject* AObject) override;
};

namespace ovl_detail {
inline int ItemHash(const TBaseClassifierItem* AItem) { return AItem ? AItem->GetHashCode() : 0; }
// The text of one entry in ConvertToString.
QString ItemListEntryText(const TBaseClassifierItem* AItem);
[[noreturn]] void ThrowInvalidItemCast(const TBaseClassifierItem* AItem, TClass ATarget);
}  // namespace ovl_detail

template <class T>
class TOVLBaseItemList : public IBaseClassifierItemList, public IStringable {
  static_assert(std::is_base_of_v<TBaseClassifierItem, T>);

  // An entry keeps its item and the hash it was counted under side by side.
  struct TEntry {
    T* Item;
    int Hash;
  };

 public:
  using TItem = T;

  // Iterates the items of the entries in order.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T*;
    using difference_type = qsizetype;
    using pointer = T* const*;
    using reference = T* const&;

    const_iterator() = default;
    explicit const_iterator(const TEntry* AEntry) : FEntry(AEntry) {}
    reference operator*() const { return FEntry->Item; }
    pointer operator->() const { return &FEntry->Item; }
    reference operator[](difference_type AOffset) const { return FEntry[AOffset].Item; }
    const_iterator& operator++() {
      ++FEntry;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(FEntry++); }
    const_iterator& operator--() {
      --FEntry;
      return *this;
    }
    const_iterator operator--(int) { return const_iterator(FEntry--); }
    const_iterator& operator+=(difference_type AOffset) {
      FEntry += AOffset;
      return *this;
    }
    const_iterator& operator-=(difference_type AOffset) {
      FEntry -= AOffset;
      return *this;
    }
    friend const_iterator operator+(const_iterator AIt, difference_type AOffset) { return AIt += AOffset; }
    friend const_iterator operator+(difference_type AOffset, const_iterator AIt) { return AIt += AOffset; }
    friend const_iterator operator-(const_iterator AIt, difference_type AOffset) { return AIt -= AOffset; }
    friend difference_type operator-(const_iterator ALeft, const_iterator ARight) {
      return ALeft.FEntry - ARight.FEntry;
    }
    friend bool operator==(const_iterator, const_iterator) = default;
    friend auto operator<=>(const_iterator, const_iterator) = default;

   private:
    const TEntry* FEntry = nullptr;
  };
  using iterator = const_iterator;

  explicit TOVLBaseItemList(bool AOwnsObjects = false) : FOwnsObjects(AOwnsObjects) {}
  // A non-owning list of the elements in order (AddItem of each).
  template <class Range>
  static TOVLBaseItemList FromRange(const Range& ACollection) {
    TOVLBaseItemList result(false);
    for (T* item : ACollection) result.AddItem(item);
    return result;
  }
  TOVLBaseItemList(const TOVLBaseItemList&) = delete;
  TOVLBaseItemList& operator=(const TOVLBaseItemList&) = delete;
  TOVLBaseItemList(TOVLBaseItemList&& AOther) noexcept
      : FEntries(std::move(AOther.FEntries)),
        FMap(std::move(AOther.FMap)),
        FCount(AOther.FCount),
        FOwnsObjects(AOther.FOwnsObjects),
        FKeyedAt(AOther.FKeyedAt) {
    AOther.FEntries.reset();
    AOther.FMap.clear();
    AOther.FCount = 0;
  }
  ~TOVLBaseItemList() override { Clear(); }

  bool OwnsObjects() const { return FOwnsObjects; }
  // Room in the duplicate index for ACount entries, for a list about to be filled with that many.
  void Reserve(int ACount) {
    if (ACount > KUnindexedCount) FMap.reserve(ACount);
  }
  int GetCount() const override { return FCount; }
  T* GetItem(int AIndex) const { return Entry(AIndex).Item; }
  T* operator[](int AIndex) const { return Entry(AIndex).Item; }
  TBaseClassifierItem* GetItemIntf(int AIndex) const override { return Entry(AIndex).Item; }
  bool IsEmpty() const { return FCount == 0; }
  // Position of that very object, -1 when absent.
  int IndexOf(const T* AItem) const {
    const auto found = std::find(begin(), end(), AItem);
    return found == end() ? -1 : static_cast<int>(found - begin());
  }
  QList<T*> ToArray() const { return QList<T*>(begin(), end()); }
  QList<T*> GetEnumerable() const { return ToArray(); }
  const_iterator begin() const { return const_iterator(FEntries.get()); }
  const_iterator end() const { return const_iterator(FEntries.get() + FCount); }

  // Keys the entries again now if IDs changed since, so that look-ups only read (threads may share them).
  void EnsureKeyed() const { Rekey(); }

  bool ContainsItem(const TBaseClassifierItem* AnItem) const override {
    Rekey();
    const int hash = ovl_detail::ItemHash(AnItem);
    if (Indexed()) return FMap.contains(hash);
    return std::any_of(FEntries.get(), FEntries.get() + FCount,
                       [hash](const TEntry& AEntry) { return AEntry.Hash == hash; });
  }

  int AddItem(T* AnItem) {
    if (Indexed()) {
      // One lookup for the test and the count: a list filled from a book takes each item this way.
      Rekey();
      const int hash = ovl_detail::ItemHash(AnItem);
      int& entries = FMap[hash];
      if (entries > 0) return Refuse(AnItem);
      ++entries;
      if (AnItem) AnItem->MarkListed();
      InsertEntry(FCount, TEntry{AnItem, hash});
      return GetCount() - 1;
    }
    if (ContainsItem(AnItem)) return Refuse(AnItem);
    InsertEntry(FCount, Record(AnItem));
    IndexWhenLong();
    return GetCount() - 1;
  }
  int AddItemIntf(TBaseClassifierItem* AnItem) override { return AddItem(Cast(AnItem)); }

  // EListError when the item's hash is present.
  void InsertItem(int AIndex, T* AValue) {
    if (ContainsItem(AValue)) throw EListError(QStringLiteral("Duplicates not allowed"));
    Q_ASSERT(AIndex >= 0 && AIndex <= FCount);
    InsertEntry(AIndex, Record(AValue));
    IndexWhenLong();
  }

  // The entry is replaced; the index follows the old and the new entry.
  void SetItem(int AIndex, T* AValue) {
    TEntry& entry = Entry(AIndex);
    T* old = entry.Item;
    Forget(entry.Hash);
    entry = Record(AValue);
    FreeIfUnheld(old);
  }
  void SetItemIntf(int AIndex, TBaseClassifierItem* AValue) override { SetItem(AIndex, Cast(AValue)); }

  // Removes the first entry that is that very object (nothing when absent).
  void RemoveItem(T* AItem) {
    const int index = IndexOf(AItem);
    if (index >= 0) Delete(index);
  }
  void Delete(int AIndex) {
    const TEntry entry = Entry(AIndex);
    RemoveEntry(AIndex);
    Forget(entry.Hash);
    FreeIfUnheld(entry.Item);
  }
  void Clear() override {
    if (FOwnsObjects) {
      // Replacing may have left one object in several entries; each is freed once.
      const QSet<T*> owned(begin(), end());
      qDeleteAll(owned);
    }
    FCount = 0;  // the block stays for the next entries, as a QList keeps its capacity
    FMap.clear();
  }

  template <class U>
  void AddRange(const TOVLBaseItemList<U>* AList) {
    if (AList)
      for (U* item : *AList) AddItem(item);
  }
  void AddRange(const QList<T*>& AList) {
    for (T* item : AList) AddItem(item);
  }
  void Assign(const TOVLBaseItemList* AList) {
    Clear();
    AddRange(AList);
  }

  // Same number of entries, and every entry of this list IsEqual to some entry of AList.
  bool IsEqual(const TOVLBaseItemList* AList) const {
    if (!AList || AList->GetCount() != GetCount()) return false;
    auto equal = [](const T* a, const T* b) { return a == b || (a && b ? a->IsEqual(b) : false); };
    // Short lists (nearly all) without an index: the entry at the same place is nearly always the equal one.
    if (GetCount() <= 8) {
      for (int i = 0; i < GetCount(); ++i) {
        const T* item = GetItem(i);
        if (!equal(item, AList->GetItem(i)) &&
            std::none_of(AList->begin(), AList->end(), [&](const T* o) { return equal(item, o); }))
          return false;
      }
      return true;
    }
    QMultiHash<int, T*> byHash;
    byHash.reserve(AList->GetCount());
    for (T* other : *AList) byHash.insert(ovl_detail::ItemHash(other), other);
    for (T* item : *this) {
      bool found = false;
      // The entry with the same book and ID is nearly always the equal one; scan only when it is not.
      for (auto it = byHash.constFind(ovl_detail::ItemHash(item));
           !found && it != byHash.constEnd() && it.key() == ovl_detail::ItemHash(item); ++it)
        found = equal(item, it.value());
      if (!found)
        found = std::any_of(AList->begin(), AList->end(), [&](const T* o) { return equal(item, o); });
      if (!found) return false;
    }
    return true;
  }

  T* Find(const std::function<bool(T*)>& ASearchingFunction) const {
    for (T* item : *this)
      if (ASearchingFunction(item)) return item;
    return nullptr;
  }
  bool TryGetItem(int AID, T*& AItem) const {
    AItem = Find([AID](T* item) { return item && item->GetID() == AID; });
    return AItem != nullptr;
  }
  bool Any(const std::function<bool(T*)>& ALambda) const { return std::any_of(begin(), end(), ALambda); }
  bool All(const std::function<bool(T*)>& ALambda) const { return std::all_of(begin(), end(), ALambda); }
  QString Aggregate(const std::function<QString(T*)>& ALambda, const QString& ADelimiter) const {
    QStringList parts;
    parts.reserve(GetCount());
    for (T* item : *this) parts.append(ALambda(item));
    return parts.join(ADelimiter);
  }
  // Entry i becomes the entry that stood at AnOrder[i]; AnOrder names every position once. The index
  // stays as it is: the entries are the same.
  void Reorder(const std::vector<int>& AnOrder) {
    Q_ASSERT(AnOrder.size() == static_cast<size_t>(FCount));
    const std::vector<TEntry> entries(FEntries.get(), FEntries.get() + FCount);
    for (size_t i = 0; i < entries.size(); ++i) FEntries[i] = entries[static_cast<size_t>(AnOrder[i])];
  }
  void Sort(const std::function<bool(const T*, const T*)>& AComparer) {
    if (!AComparer) return;
    std::stable_sort(FEntries.get(), FEntries.get() + FCount,
                     [&](const TEntry& a, const TEntry& b) { return AComparer(a.Item, b.Item); });
  }

  QString ConvertToString(const QString& ADelimiter) const {
    QString result;
    for (T* item : *this) {
      if (!result.isEmpty()) result += ADelimiter;
      result += ovl_detail::ItemListEntryText(item);
    }
    return result;
  }
  QString ConvertToString() const override { return ConvertToString(QStringLiteral(", ")); }

 private:
  static T* Cast(TBaseClassifierItem* AnItem) {
    if (!AnItem) return nullptr;
    T* item = ObjectCast<T>(AnItem);
    if (!item) ovl_detail::ThrowInvalidItemCast(AnItem, T::ClassInfo());
    return item;
  }
  // Unchecked outside debug builds, as QList::at.
  const TEntry& Entry(int AIndex) const {
    Q_ASSERT(AIndex >= 0 && AIndex < FCount);
    return FEntries[static_cast<size_t>(AIndex)];
  }
  TEntry& Entry(int AIndex) {
    Q_ASSERT(AIndex >= 0 && AIndex < FCount);
    return FEntries[static_cast<size_t>(AIndex)];
  }
  // A block holds at least bit_ceil(FCount) entries (and one at least), so a full block is one whose count
  // is a power of two and no capacity is stored: the list object stays small (a book read fills hundreds
  // of thousands of lists, most with no entry or one).
  void InsertEntry(int AIndex, const TEntry& AEntry) {
    const auto count = static_cast<size_t>(FCount);
    if (!FEntries || std::has_single_bit(count)) {
      auto block = std::make_unique_for_overwrite<TEntry[]>(count == 0 ? 1 : 2 * count);
      std::copy_n(FEntries.get(), count, block.get());
      FEntries = std::move(block);
    }
    TEntry* entries = FEntries.get();
    std::copy_backward(entries + AIndex, entries + FCount, entries + FCount + 1);
    entries[AIndex] = AEntry;
    ++FCount;
  }
  void RemoveEntry(int AIndex) {
    TEntry* entries = FEntries.get();
    std::copy(entries + AIndex + 1, entries + FCount, entries + AIndex);
    --FCount;
  }
  bool Holds(const T* AItem) const { return std::find(begin(), end(), AItem) != end(); }
  // A duplicate is not kept; an owning list frees it unless it is listed already.
  int Refuse(T* AnItem) {
    FreeIfUnheld(AnItem);  // handed over, not kept
    return 0;
  }
  TEntry Record(T* AItem) {
    if (AItem) AItem->MarkListed();
    const int hash = ovl_detail::ItemHash(AItem);
    if (Indexed()) ++FMap[hash];
    return TEntry{AItem, hash};
  }
  void IndexWhenLong() {
    if (Indexed() || FCount <= KUnindexedCount) return;
    FMap.reserve(2 * FCount);
    std::for_each(FEntries.get(), FEntries.get() + FCount,
                  [this](const TEntry& AEntry) { ++FMap[AEntry.Hash]; });
  }
  // An owning list frees an object that left its entries, unless another entry still holds it.
  void FreeIfUnheld(T* AItem) {
    if (FOwnsObjects && AItem && !Holds(AItem)) delete AItem;
  }
  void Forget(int AHash) const {
    if (!Indexed()) return;
    const auto it = FMap.find(AHash);
    if (it != FMap.end() && --*it <= 0) FMap.erase(it);
  }
  // Counts the entries under their items' present hashes when some listed item changed its ID since.
  void Rekey() const {
    // An empty list has nothing to count again (and the shared empty lists are never written).
    if (FCount == 0) return;
    const quint32 changes = TBaseClassifierItem::ListedIDChanges();
    if (FKeyedAt == changes) return;
    FKeyedAt = changes;
    for (TEntry* entry = FEntries.get(); entry != FEntries.get() + FCount; ++entry) {
      if (!entry->Item) continue;
      const int hash = TBaseClassifierItem::RekeyedHash(entry->Item, entry->Hash);
      if (hash == entry->Hash) continue;
      const bool indexed = Indexed();
      Forget(entry->Hash);
      if (indexed) ++FMap[hash];
      entry->Hash = hash;
    }
  }

  // An index that lost all its entries is no index: the list is short again, and both answer alike.
  bool Indexed() const { return !FMap.isEmpty(); }

  // The list is packed into 40 bytes: a book read fills a few lists per item, most of them empty.
  std::unique_ptr<TEntry[]> FEntries;
  mutable QHash<int, int> FMap;  // item hash -> number of entries with it, once the list is longer than below
  int FCount : 31 = 0;
  bool FOwnsObjects : 1;
  mutable quint32 FKeyedAt = TBaseClassifierItem::ListedIDChanges();
  static constexpr int KUnindexedCount = 8;
};
