#pragma once

// The reference-counted containers passed between the parts of the client. A container is created by
// TCollections and held through its interface, a std::shared_ptr: whoever keeps a reference keeps the
// container alive.
//
//   IList<TOVLEventCard*> cards = TCollections::CreateList<TOVLEventCard*>();
//   cards->Add(card);
//   TOVLEventCard* found = nullptr;
//   if (cards->TryGetItem([](TOVLEventCard* c) { return c->ID() == 5; }, found)) ...
//   for (TOVLEventCard* c : *cards) ...
//
//   IDictionary<QString, int> counts = TCollections::CreateDictionary<QString, int>();
//   IHashSet<int> ids = TCollections::CreateHashSet<int>({1, 2, 3});
//   ILookup<TBaseClassifierItem*, TBaseClassifierItem*> links = TCollections::CreateLookup<...>();
//
// Locking: plain operations take no lock; the Safe... operations, and TryGetItem, Enumerate,
// EnumerateReversed and ToEnumerable with ALock set, take the container's TLocker. Code sharing a
// container between threads brackets its access with BeginRead/EndRead or BeginWrite/EndWrite.
// Index errors raise EArgumentOutOfRangeException; a duplicate or missing dictionary key EListError.

#include "Common/LockerU.h"
#include "Common/OVLExceptionsU.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_set>
#include <utility>

// Order of two elements: negative, zero (equal) or positive.
template <class T>
using TComparison = std::function<int(const T&, const T&)>;

enum class TCollectionNotification { cnAdded, cnRemoved, cnExtracted };

template <class T>
using TCollectionNotifyEvent = std::function<void(const T&, TCollectionNotification)>;

// --- enumeration ---

template <class T>
class IEnumerator {
 public:
  virtual ~IEnumerator() = default;
  virtual bool MoveNext() = 0;
  virtual void Reset() = 0;
  virtual T GetCurrent() const = 0;
};

template <class T>
class TEnumerableEx {
 public:
  virtual ~TEnumerableEx() = default;
  virtual std::shared_ptr<IEnumerator<T>> GetEnumerator() const = 0;
};

template <class T>
using IEnumerableEx = std::shared_ptr<TEnumerableEx<T>>;

template <class T>
class TInterfacedList;

template <class T>
using IList = std::shared_ptr<TInterfacedList<T>>;

// Walks a list (not a copy) and keeps it alive while it walks.
template <class T>
class TInterfacedEnumerator final : public IEnumerator<T> {
 public:
  explicit TInterfacedEnumerator(std::shared_ptr<const TInterfacedList<T>> AList) : FList(std::move(AList)) {}
  bool MoveNext() override {
    if (FIndex >= FList->GetCount()) return false;
    ++FIndex;
    return FIndex < FList->GetCount();
  }
  void Reset() override { FIndex = -1; }
  T GetCurrent() const override { return FList->GetItem(FIndex); }

 private:
  std::shared_ptr<const TInterfacedList<T>> FList;
  int FIndex = -1;
};

namespace CollectionsDetail {

[[noreturn]] inline void OutOfRange() { throw EArgumentOutOfRangeException(); }

template <class T>
int DefaultCompare(const T& ALeft, const T& ARight) {
  if constexpr (std::is_pointer_v<T>)
    return std::less<T>()(ALeft, ARight) ? -1 : (std::less<T>()(ARight, ALeft) ? 1 : 0);
  else
    return ALeft < ARight ? -1 : (ARight < ALeft ? 1 : 0);
}

}  // namespace CollectionsDetail

// --- list ---

template <class T>
class TInterfacedList : public TEnumerableEx<T>,
                        public ILockable,
                        public std::enable_shared_from_this<TInterfacedList<T>> {
 public:
  using TPredicate = std::function<bool(const T&)>;
  using TIndexedPredicate = std::function<bool(const T&, int)>;
  using TIndexedProc = std::function<void(const T&, int, bool& AHandled)>;

  TInterfacedList() = default;
  explicit TInterfacedList(TComparison<T> AComparer) : FComparer(std::move(AComparer)) {}
  ~TInterfacedList() override = default;
  TInterfacedList(const TInterfacedList&) = delete;
  TInterfacedList& operator=(const TInterfacedList&) = delete;

  std::shared_ptr<IEnumerator<T>> GetEnumerator() const override {
    return std::make_shared<TInterfacedEnumerator<T>>(this->shared_from_this());
  }

  void BeginRead() override { FLocker.BeginRead(); }
  void EndRead() override { FLocker.EndRead(); }
  void BeginWrite() override { FLocker.BeginWrite(); }
  void EndWrite() override { FLocker.EndWrite(); }
  const TLocker& GetLocker() const { return FLocker; }

  // --- queries ---
  int GetCount() const { return static_cast<int>(FItems.size()); }
  const T& GetItem(int AIndex) const {
    CheckIndex(AIndex);
    return FItems[AIndex];
  }
  const T& operator[](int AIndex) const { return GetItem(AIndex); }
  const T& First() const { return GetItem(0); }
  const T& Last() const { return GetItem(GetCount() - 1); }
  bool Contains(const T& AValue) const { return IndexOf(AValue) >= 0; }
  int IndexOf(const T& AValue) const {
    for (int i = 0; i < GetCount(); ++i)
      if (Equal(FItems[i], AValue)) return i;
    return -1;
  }
  int LastIndexOf(const T& AValue) const {
    for (int i = GetCount() - 1; i >= 0; --i)
      if (Equal(FItems[i], AValue)) return i;
    return -1;
  }
  // On a list sorted with the same order: True with the index found, else False with the insertion index.
  bool BinarySearch(const T& AValue, int& AFoundIndex) const {
    return BinarySearch(AValue, AFoundIndex, FComparer);
  }
  bool BinarySearch(const T& AValue, int& AFoundIndex, const TComparison<T>& AComparer) const {
    int low = 0;
    int high = GetCount() - 1;
    bool found = false;
    while (low <= high) {
      const int middle = low + (high - low) / 2;
      const int order = Compare(FItems[middle], AValue, AComparer);
      if (order < 0) {
        low = middle + 1;
      } else {
        high = middle - 1;
        if (order == 0) found = true;  // keep going left: the first of equal elements
      }
    }
    AFoundIndex = low;
    return found;
  }

  // The first element for which APredicate holds; False and AItem = T() when none.
  bool TryGetItem(const TPredicate& APredicate, T& AItem, bool ALock = false) {
    TReadGuard guard(FLocker, ALock);
    for (const T& item : FItems)
      if (APredicate(item)) {
        AItem = item;
        return true;
      }
    AItem = T();
    return false;
  }
  // Calls APredicate(item, index) from the first element until it returns True. The count is taken once:
  // a callback that shortens the list makes the walk raise EArgumentOutOfRangeException at the first
  // missing index. Each callback gets its own copy of the element, so removing it is safe.
  void Enumerate(const TIndexedPredicate& APredicate, bool ALock = false) {
    TReadGuard guard(FLocker, ALock);
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
      const T item = GetItem(i);
      if (APredicate(item, i)) return;
    }
  }
  void Enumerate(const TIndexedProc& AProc, bool ALock = false) {
    TReadGuard guard(FLocker, ALock);
    const int count = GetCount();
    bool handled = false;
    for (int i = 0; i < count && !handled; ++i) {
      const T item = GetItem(i);
      AProc(item, i, handled);
    }
  }
  void EnumerateReversed(const TIndexedPredicate& APredicate, bool ALock = false) {
    TReadGuard guard(FLocker, ALock);
    for (int i = GetCount() - 1; i >= 0; --i) {
      const T item = GetItem(i);
      if (APredicate(item, i)) return;
    }
  }
  void EnumerateReversed(const TIndexedProc& AProc, bool ALock = false) {
    TReadGuard guard(FLocker, ALock);
    bool handled = false;
    for (int i = GetCount() - 1; i >= 0 && !handled; --i) {
      const T item = GetItem(i);
      AProc(item, i, handled);
    }
  }
  // A new list with a copy of the elements (those for which APredicate holds).
  IList<T> ToEnumerable() const {
    auto copy = std::make_shared<TInterfacedList<T>>(FComparer);
    copy->FItems = FItems;
    return copy;
  }
  virtual IList<T> ToEnumerable(const TPredicate& APredicate, bool ALock = false) {
    TReadGuard guard(FLocker, ALock);
    auto copy = std::make_shared<TInterfacedList<T>>(FComparer);
    for (const T& item : FItems)
      if (APredicate(item)) copy->FItems.append(item);
    return copy;
  }
  bool Any() const { return !FItems.isEmpty(); }
  bool Any(std::initializer_list<T> AValues) const {
    return std::any_of(AValues.begin(), AValues.end(), [this](const T& v) { return Contains(v); });
  }
  bool Any(const IEnumerableEx<T>& AValues) const {
    if (!AValues) return false;
    auto e = AValues->GetEnumerator();
    while (e->MoveNext())
      if (Contains(e->GetCurrent())) return true;
    return false;
  }

  // --- properties ---
  void SetCount(int ACount) {
    if (ACount < 0) CollectionsDetail::OutOfRange();
    while (GetCount() > ACount) Delete(GetCount() - 1);
    if (ACount > GetCount()) FItems.resize(ACount);
  }
  int GetCapacity() const { return static_cast<int>(FItems.capacity()); }
  void SetCapacity(int ACapacity) {
    if (ACapacity < GetCount()) CollectionsDetail::OutOfRange();
    FItems.reserve(ACapacity);
  }
  void SetItem(int AIndex, const T& AValue) {
    CheckIndex(AIndex);
    const T old = FItems[AIndex];
    FItems[AIndex] = AValue;
    Notify(old, TCollectionNotification::cnRemoved);
    Notify(AValue, TCollectionNotification::cnAdded);
  }
  const TCollectionNotifyEvent<T>& GetOnNotify() const { return FOnNotify; }
  void SetOnNotify(TCollectionNotifyEvent<T> AEvent) { FOnNotify = std::move(AEvent); }
  const TComparison<T>& GetComparer() const { return FComparer; }

  // --- changes (no lock) ---
  int Add(const T& AValue) {
    FItems.append(AValue);
    Notify(AValue, TCollectionNotification::cnAdded);
    return GetCount() - 1;
  }
  void AddRange(std::initializer_list<T> AValues) { InsertRange(GetCount(), AValues); }
  void AddRange(const IEnumerableEx<T>& AValues) { InsertRange(GetCount(), AValues); }
  void AddRange(const IList<T>& AValues) { InsertRange(GetCount(), AValues); }
  void AddRange(const QList<T>& AValues) { InsertRange(GetCount(), AValues); }
  void Insert(int AIndex, const T& AValue) {
    if (AIndex < 0 || AIndex > GetCount()) CollectionsDetail::OutOfRange();
    FItems.insert(AIndex, AValue);
    Notify(AValue, TCollectionNotification::cnAdded);
  }
  void InsertRange(int AIndex, std::initializer_list<T> AValues) {
    for (const T& v : AValues) Insert(AIndex++, v);
  }
  void InsertRange(int AIndex, const QList<T>& AValues) {
    for (const T& v : AValues) Insert(AIndex++, v);
  }
  void InsertRange(int AIndex, const IList<T>& AValues) {
    if (!AValues) return;
    const QList<T> values = AValues->FItems;  // the list may be this one
    InsertRange(AIndex, values);
  }
  void InsertRange(int AIndex, const IEnumerableEx<T>& AValues) {
    if (!AValues) return;
    QList<T> values;
    auto e = AValues->GetEnumerator();
    while (e->MoveNext()) values.append(e->GetCurrent());
    InsertRange(AIndex, values);
  }
  // Removes the first equal element; its former index, -1 when absent.
  int Remove(const T& AValue) {
    const int index = IndexOf(AValue);
    if (index >= 0) Delete(index);
    return index;
  }
  void Delete(int AIndex) {
    CheckIndex(AIndex);
    const T old = FItems.takeAt(AIndex);
    Notify(old, TCollectionNotification::cnRemoved);
  }
  void DeleteRange(int AIndex, int ACount) {
    if (AIndex < 0 || ACount < 0 || AIndex + ACount > GetCount()) CollectionsDetail::OutOfRange();
    const QList<T> removed = FItems.mid(AIndex, ACount);
    FItems.remove(AIndex, ACount);
    for (const T& v : removed) Notify(v, TCollectionNotification::cnRemoved);
  }
  // Removes the first equal element and returns it; T() when absent.
  T Extract(const T& AValue) {
    const int index = IndexOf(AValue);
    if (index < 0) return T();
    T result = FItems.takeAt(index);
    Notify(result, TCollectionNotification::cnExtracted);
    return result;
  }
  void Exchange(int AIndex1, int AIndex2) {
    CheckIndex(AIndex1);
    CheckIndex(AIndex2);
    FItems.swapItemsAt(AIndex1, AIndex2);
  }
  void Move(int ACurIndex, int ANewIndex) {
    CheckIndex(ACurIndex);
    CheckIndex(ANewIndex);
    FItems.move(ACurIndex, ANewIndex);
  }
  void Clear() {
    const QList<T> removed = std::move(FItems);
    FItems = QList<T>();
    for (const T& v : removed) Notify(v, TCollectionNotification::cnRemoved);
  }
  void Reverse() { std::reverse(FItems.begin(), FItems.end()); }
  // Sorts with the list's order, else the given one. Not stable.
  void Sort() { Sort(FComparer); }
  void Sort(const TComparison<T>& AComparer) {
    std::sort(FItems.begin(), FItems.end(),
              [&](const T& a, const T& b) { return Compare(a, b, AComparer) < 0; });
  }
  void TrimExcess() { FItems.squeeze(); }
  int SafeAdd(const T& AValue) {
    TWriteGuard guard(FLocker);
    return Add(AValue);
  }

  // Range-for over the elements; changing the list while walking it is not allowed.
  auto begin() const { return FItems.cbegin(); }
  auto end() const { return FItems.cend(); }
  const QList<T>& Items() const { return FItems; }

 protected:
  QList<T> FItems;
  TLocker FLocker;

  void CheckIndex(int AIndex) const {
    if (AIndex < 0 || AIndex >= GetCount()) CollectionsDetail::OutOfRange();
  }
  void Notify(const T& AValue, TCollectionNotification AAction) {
    if (FOnNotify) FOnNotify(AValue, AAction);
  }

 private:
  static int Compare(const T& ALeft, const T& ARight, const TComparison<T>& AComparer) {
    return AComparer ? AComparer(ALeft, ARight) : CollectionsDetail::DefaultCompare(ALeft, ARight);
  }
  bool Equal(const T& ALeft, const T& ARight) const {
    return FComparer ? FComparer(ALeft, ARight) == 0 : ALeft == ARight;
  }

  TComparison<T> FComparer;
  TCollectionNotifyEvent<T> FOnNotify;
};

// A list of object pointers that, when it owns them, deletes the elements still in it on destruction,
// first to last. Removing an element never deletes it.
template <class TItem>
class TObjectListEx final : public TInterfacedList<TItem*> {
 public:
  explicit TObjectListEx(bool AIsOwnObjects) : FIsOwnObjects(AIsOwnObjects) {}
  ~TObjectListEx() override {
    if (!FIsOwnObjects) return;
    for (TItem* item : this->FItems) delete item;
  }
  bool IsOwnObjects() const { return FIsOwnObjects; }

 private:
  bool FIsOwnObjects;
};

// Implemented by elements of an interface list that can copy themselves.
template <class T>
class ICloneable {
 public:
  virtual ~ICloneable() = default;
  virtual std::shared_ptr<T> Clone() const = 0;
};

template <class TItem>
class TInterfaceList;

template <class TItem>
using IInterfaceList = std::shared_ptr<TInterfaceList<TItem>>;

// A list of shared references whose elements clone themselves through ICloneable<TItem>.
template <class TItem>
class TInterfaceList final : public TInterfacedList<std::shared_ptr<TItem>> {
  using TBase = TInterfacedList<std::shared_ptr<TItem>>;

 public:
  using TElement = std::shared_ptr<TItem>;
  using typename TBase::TPredicate;

  // The element's own clone; raises when the element cannot clone itself.
  static TElement CloneItem(const TElement& AItem) {
    const auto* cloneable = dynamic_cast<const ICloneable<TItem>*>(AItem.get());
    if (!cloneable) throw Exception(QStringLiteral("ICloneable<T> not supports"));
    return cloneable->Clone();
  }
  bool TryGetAndCloneItem(const TPredicate& APredicate, TElement& AItem, bool ALock = false) {
    if (!this->TryGetItem(APredicate, AItem, ALock)) return false;
    AItem = CloneItem(AItem);
    return true;
  }
  IInterfaceList<TItem> Clone() const {
    auto copy = std::make_shared<TInterfaceList<TItem>>();
    for (const TElement& item : this->FItems) copy->FItems.append(CloneItem(item));
    return copy;
  }
  // Clones of the matching elements; always under the read lock.
  IList<TElement> ToEnumerable(const TPredicate& APredicate, bool /*ALock*/ = false) override {
    TReadGuard guard(this->FLocker);
    auto result = std::make_shared<TInterfaceList<TItem>>();
    for (const TElement& item : this->FItems)
      if (APredicate(item)) result->FItems.append(CloneItem(item));
    return result;
  }
  using TBase::ToEnumerable;
};

// --- dictionary ---

template <class K, class V>
class TInterfacedDictionary final : public ILockable {
 public:
  explicit TInterfacedDictionary(int ACapacity = 0) {
    if (ACapacity > 0) FItems.reserve(ACapacity);
  }
  TInterfacedDictionary(const TInterfacedDictionary&) = delete;
  TInterfacedDictionary& operator=(const TInterfacedDictionary&) = delete;

  void BeginRead() override { FLocker.BeginRead(); }
  void EndRead() override { FLocker.EndRead(); }
  void BeginWrite() override { FLocker.BeginWrite(); }
  void EndWrite() override { FLocker.EndWrite(); }

  int GetCount() const { return static_cast<int>(FItems.size()); }
  // Raises EListError for a missing key.
  const V& GetItem(const K& AKey) const {
    const auto it = FItems.constFind(AKey);
    if (it == FItems.cend()) throw EListError(QStringLiteral("Item not found"));
    return it.value();
  }
  void SetItem(const K& AKey, const V& AValue) { AddOrSetValue(AKey, AValue); }
  // Keys and values in the hash table's order (not the insertion order).
  QList<K> GetKeys() const { return FItems.keys(); }
  IList<K> GetKeysToList() const {
    auto list = std::make_shared<TInterfacedList<K>>();
    list->SetCapacity(GetCount());
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it) list->Add(it.key());
    return list;
  }
  QList<V> GetValues() const { return FItems.values(); }
  void SetOnKeyNotify(TCollectionNotifyEvent<K> AEvent) { FOnKeyNotify = std::move(AEvent); }
  void SetOnValueNotify(TCollectionNotifyEvent<V> AEvent) { FOnValueNotify = std::move(AEvent); }
  const TCollectionNotifyEvent<K>& GetOnKeyNotify() const { return FOnKeyNotify; }
  const TCollectionNotifyEvent<V>& GetOnValueNotify() const { return FOnValueNotify; }

  // Raises EListError when the key is present.
  void Add(const K& AKey, const V& AValue) {
    if (FItems.contains(AKey)) throw EListError(QStringLiteral("Duplicates not allowed"));
    FItems.insert(AKey, AValue);
    NotifyKey(AKey, TCollectionNotification::cnAdded);
    NotifyValue(AValue, TCollectionNotification::cnAdded);
  }
  // An absent key does nothing.
  void Remove(const K& AKey) {
    const auto it = FItems.find(AKey);
    if (it == FItems.end()) return;
    const V value = it.value();
    FItems.erase(it);
    NotifyKey(AKey, TCollectionNotification::cnRemoved);
    NotifyValue(value, TCollectionNotification::cnRemoved);
  }
  // Removes the key and returns it with its value (with V() when absent).
  std::pair<K, V> ExtractPair(const K& AKey) {
    const auto it = FItems.find(AKey);
    if (it == FItems.end()) return {AKey, V()};
    std::pair<K, V> result(it.key(), it.value());
    FItems.erase(it);
    NotifyKey(result.first, TCollectionNotification::cnExtracted);
    NotifyValue(result.second, TCollectionNotification::cnExtracted);
    return result;
  }
  void Clear() {
    const QHash<K, V> removed = std::move(FItems);
    FItems = QHash<K, V>();
    for (auto it = removed.cbegin(); it != removed.cend(); ++it) {
      NotifyKey(it.key(), TCollectionNotification::cnRemoved);
      NotifyValue(it.value(), TCollectionNotification::cnRemoved);
    }
  }
  void TrimExcess() { FItems.squeeze(); }
  bool TryGetValue(const K& AKey, V& AValue) const {
    const auto it = FItems.constFind(AKey);
    if (it == FItems.cend()) {
      AValue = V();
      return false;
    }
    AValue = it.value();
    return true;
  }
  void AddOrSetValue(const K& AKey, const V& AValue) {
    const auto it = FItems.find(AKey);
    if (it == FItems.end()) {
      Add(AKey, AValue);
      return;
    }
    const V old = it.value();
    it.value() = AValue;
    NotifyValue(old, TCollectionNotification::cnRemoved);
    NotifyValue(AValue, TCollectionNotification::cnAdded);
  }
  bool ContainsKey(const K& AKey) const { return FItems.contains(AKey); }
  bool ContainsValue(const V& AValue) const {
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it)
      if (it.value() == AValue) return true;
    return false;
  }

  void SafeAdd(const K& AKey, const V& AValue) {
    TWriteGuard guard(FLocker);
    Add(AKey, AValue);
  }
  void SafeRemove(const K& AKey) {
    TWriteGuard guard(FLocker);
    Remove(AKey);
  }
  bool SafeTryGetValue(const K& AKey, V& AValue) {
    TReadGuard guard(FLocker);
    return TryGetValue(AKey, AValue);
  }
  void SafeAddOrSetValue(const K& AKey, const V& AValue) {
    TWriteGuard guard(FLocker);
    AddOrSetValue(AKey, AValue);
  }

  // Iteration over the pairs: it.key(), it.value() (hash order).
  auto begin() const { return FItems.cbegin(); }
  auto end() const { return FItems.cend(); }
  const QHash<K, V>& Items() const { return FItems; }

 private:
  void NotifyKey(const K& AKey, TCollectionNotification AAction) {
    if (FOnKeyNotify) FOnKeyNotify(AKey, AAction);
  }
  void NotifyValue(const V& AValue, TCollectionNotification AAction) {
    if (FOnValueNotify) FOnValueNotify(AValue, AAction);
  }

  QHash<K, V> FItems;
  TLocker FLocker;
  TCollectionNotifyEvent<K> FOnKeyNotify;
  TCollectionNotifyEvent<V> FOnValueNotify;
};

template <class K, class V>
using IDictionary = std::shared_ptr<TInterfacedDictionary<K, V>>;

// --- hash set ---

// A node per element: an import item or a filter holds a set of one or two elements, which a QHash
// would give a block for dozens.
template <class T>
class THashSet final : public TEnumerableEx<T> {
  struct THasher {
    size_t operator()(const T& AValue) const { return static_cast<size_t>(qHash(AValue)); }
  };

 public:
  explicit THashSet(int ACapacity = 0) {
    if (ACapacity > 0) FItems.reserve(static_cast<size_t>(ACapacity));
  }

  int GetCount() const { return static_cast<int>(FItems.size()); }
  bool GetIsEmpty() const { return FItems.empty(); }
  bool Contains(const T& AValue) const { return FItems.find(AValue) != FItems.end(); }
  // Walks a copy of the elements, so changing the set meanwhile does not disturb the walk.
  std::shared_ptr<IEnumerator<T>> GetEnumerator() const override {
    auto list = std::make_shared<TInterfacedList<T>>();
    list->SetCapacity(GetCount());
    for (const T& value : FItems) list->Add(value);
    return list->GetEnumerator();
  }
  // The first element of the hash order; raises EArgumentOutOfRangeException for an empty set.
  T First() const {
    if (GetIsEmpty()) throw EArgumentOutOfRangeException(QStringLiteral("HashSet не содержит элементов"));
    return *FItems.begin();
  }
  // An element already present is left as it is.
  void Add(const T& AValue) { FItems.insert(AValue); }
  void AddRange(std::initializer_list<T> AValues) {
    for (const T& v : AValues) Add(v);
  }
  void AddRange(const QList<T>& AValues) {
    for (const T& v : AValues) Add(v);
  }
  void AddRange(const std::shared_ptr<THashSet<T>>& AValues) {
    if (!AValues || AValues.get() == this) return;
    for (const T& value : AValues->FItems) Add(value);
  }
  void Clear() { FItems.clear(); }
  void Remove(const T& AValue) { FItems.erase(AValue); }

  // Range-for over the elements (hash order); changing the set while walking it is not allowed.
  auto begin() const { return FItems.cbegin(); }
  auto end() const { return FItems.cend(); }

 private:
  std::unordered_set<T, THasher> FItems;
};

template <class T>
using IHashSet = std::shared_ptr<THashSet<T>>;

// --- lookup ---

// A key to the list of its values, in the order they were added.
template <class K, class V>
class TLookup final {
 public:
  int GetCount() const { return FMap->GetCount(); }
  const IDictionary<K, IList<V>>& GetMap() const { return FMap; }
  void AddValue(const K& AKey, const V& AValue) {
    IList<V> values;
    if (!FMap->TryGetValue(AKey, values)) {
      values = std::make_shared<TInterfacedList<V>>();
      FMap->Add(AKey, values);
    }
    values->Add(AValue);
  }
  // The key's live list (not a copy); False and null when the key is absent.
  bool TryGetValue(const K& AKey, IList<V>& AValues) const { return FMap->TryGetValue(AKey, AValues); }

 private:
  IDictionary<K, IList<V>> FMap = std::make_shared<TInterfacedDictionary<K, IList<V>>>();
};

template <class K, class V>
using ILookup = std::shared_ptr<TLookup<K, V>>;

// --- factory ---

class TCollections final {
 public:
  template <class T>
  static IList<T> CreateList() {
    return std::make_shared<TInterfacedList<T>>();
  }
  // The comparer decides equality (0) and order for Sort, BinarySearch, IndexOf and Contains.
  template <class T>
  static IList<T> CreateList(TComparison<T> AComparer) {
    return std::make_shared<TInterfacedList<T>>(std::move(AComparer));
  }
  template <class T>
  static IList<T> CreateList(std::initializer_list<T> AValues) {
    auto list = CreateList<T>();
    list->AddRange(AValues);
    return list;
  }
  template <class T>
  static IList<T> CreateList(const QList<T>& AValues) {
    auto list = CreateList<T>();
    list->AddRange(AValues);
    return list;
  }
  template <class T>
  static IList<T> CreateList(const IList<T>& AValues) {
    auto list = CreateList<T>();
    list->AddRange(AValues);
    return list;
  }
  template <class T>
  static IList<T> CreateList(const IEnumerableEx<T>& AValues) {
    auto list = CreateList<T>();
    list->AddRange(AValues);
    return list;
  }
  // A list of TItem* that deletes its remaining elements on destruction when AIsOwnObjects is set.
  template <class TItem>
  static IList<TItem*> CreateObjectList(bool AIsOwnObjects) {
    return std::make_shared<TObjectListEx<TItem>>(AIsOwnObjects);
  }
  template <class K, class V>
  static IDictionary<K, V> CreateDictionary(int ACapacity = 0) {
    return std::make_shared<TInterfacedDictionary<K, V>>(ACapacity);
  }
  template <class T>
  static IHashSet<T> CreateHashSet(int ACapacity = 0) {
    return std::make_shared<THashSet<T>>(ACapacity);
  }
  template <class T>
  static IHashSet<T> CreateHashSet(std::initializer_list<T> AItems) {
    auto set = std::make_shared<THashSet<T>>(static_cast<int>(AItems.size()));
    set->AddRange(AItems);
    return set;
  }
  template <class T>
  static IHashSet<T> CreateHashSet(const QList<T>& AItems) {
    auto set = std::make_shared<THashSet<T>>(static_cast<int>(AItems.size()));
    set->AddRange(AItems);
    return set;
  }
  template <class K, class V>
  static ILookup<K, V> CreateLookup() {
    return std::make_shared<TLookup<K, V>>();
  }
  template <class TItem>
  static IInterfaceList<TItem> CreateInterfaceList() {
    return std::make_shared<TInterfaceList<TItem>>();
  }
};
