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
// under, so the index always matches the entries: after an entry was replaced by one whose hash another
// entry has, and after an entry's ID changed (an unsaved item got its identity). A short list has no
// index: its entries' hashes are searched in place (most lists hold a few entries, and a book read
// fills hundreds of thousands of them).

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
#include <functional>
#include <type_traits>
#include <utility>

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

 public:
  using TItem = T;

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
      : FList(std::move(AOther.FList)),
        FHashes(std::move(AOther.FHashes)),
        FMap(std::move(AOther.FMap)),
        FIndexed(AOther.FIndexed),
        FOwnsObjects(AOther.FOwnsObjects) {
    AOther.FList.clear();
    AOther.FHashes.clear();
    AOther.FMap.clear();
    AOther.FIndexed = false;
  }
  ~TOVLBaseItemList() override { Clear(); }

  bool OwnsObjects() const { return FOwnsObjects; }
  int GetCount() const override { return static_cast<int>(FList.size()); }
  T* GetItem(int AIndex) const { return FList.at(AIndex); }
  T* operator[](int AIndex) const { return FList.at(AIndex); }
  TBaseClassifierItem* GetItemIntf(int AIndex) const override { return FList.at(AIndex); }
  bool IsEmpty() const { return FList.isEmpty(); }
  // Position of that very object, -1 when absent.
  int IndexOf(const T* AItem) const { return static_cast<int>(FList.indexOf(const_cast<T*>(AItem))); }
  QList<T*> ToArray() const { return FList; }
  const QList<T*>& GetEnumerable() const { return FList; }
  auto begin() const { return FList.begin(); }
  auto end() const { return FList.end(); }

  bool ContainsItem(const TBaseClassifierItem* AnItem) const override {
    const int hash = ovl_detail::ItemHash(AnItem);
    return FIndexed ? FMap.contains(hash) : FHashes.contains(hash);
  }

  int AddItem(T* AnItem) {
    if (ContainsItem(AnItem)) {
      if (FOwnsObjects && AnItem && !FList.contains(AnItem)) delete AnItem;  // handed over, not kept
      return 0;
    }
    FHashes.append(Record(AnItem));
    FList.append(AnItem);
    IndexWhenLong();
    return GetCount() - 1;
  }
  int AddItemIntf(TBaseClassifierItem* AnItem) override { return AddItem(Cast(AnItem)); }

  // EListError when the item's hash is present.
  void InsertItem(int AIndex, T* AValue) {
    if (ContainsItem(AValue)) throw EListError(QStringLiteral("Duplicates not allowed"));
    FHashes.insert(AIndex, Record(AValue));
    FList.insert(AIndex, AValue);
    IndexWhenLong();
  }

  // The entry is replaced; the index follows the old and the new entry.
  void SetItem(int AIndex, T* AValue) {
    T* old = FList.at(AIndex);
    Forget(FHashes.at(AIndex));
    FHashes[AIndex] = Record(AValue);
    FList[AIndex] = AValue;
    FreeIfUnheld(old);
  }
  void SetItemIntf(int AIndex, TBaseClassifierItem* AValue) override { SetItem(AIndex, Cast(AValue)); }

  // Removes the first entry that is that very object (nothing when absent).
  void RemoveItem(T* AItem) {
    const qsizetype index = FList.indexOf(AItem);
    if (index >= 0) Delete(static_cast<int>(index));
  }
  void Delete(int AIndex) {
    T* item = FList.takeAt(AIndex);
    Forget(FHashes.takeAt(AIndex));
    FreeIfUnheld(item);
  }
  void Clear() override {
    if (FOwnsObjects) {
      // Replacing may have left one object in several entries; each is freed once.
      const QSet<T*> owned(FList.begin(), FList.end());
      qDeleteAll(owned);
    }
    FList.clear();
    FHashes.clear();
    FMap.clear();
    FIndexed = false;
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
    QMultiHash<int, T*> byHash;
    byHash.reserve(AList->GetCount());
    for (T* other : AList->FList) byHash.insert(ovl_detail::ItemHash(other), other);
    auto equal = [](const T* a, const T* b) { return a && b ? a->IsEqual(b) : a == b; };
    for (T* item : FList) {
      bool found = false;
      // The entry with the same book and ID is nearly always the equal one; scan only when it is not.
      for (auto it = byHash.constFind(ovl_detail::ItemHash(item)); !found && it != byHash.constEnd() &&
                                                                    it.key() == ovl_detail::ItemHash(item);
           ++it)
        found = equal(item, it.value());
      if (!found) found = std::any_of(AList->FList.begin(), AList->FList.end(), [&](const T* o) { return equal(item, o); });
      if (!found) return false;
    }
    return true;
  }

  T* Find(const std::function<bool(T*)>& ASearchingFunction) const {
    for (T* item : FList)
      if (ASearchingFunction(item)) return item;
    return nullptr;
  }
  bool TryGetItem(int AID, T*& AItem) const {
    AItem = Find([AID](T* item) { return item && item->GetID() == AID; });
    return AItem != nullptr;
  }
  bool Any(const std::function<bool(T*)>& ALambda) const { return std::any_of(FList.begin(), FList.end(), ALambda); }
  bool All(const std::function<bool(T*)>& ALambda) const { return std::all_of(FList.begin(), FList.end(), ALambda); }
  QString Aggregate(const std::function<QString(T*)>& ALambda, const QString& ADelimiter) const {
    QStringList parts;
    parts.reserve(FList.size());
    for (T* item : FList) parts.append(ALambda(item));
    return parts.join(ADelimiter);
  }
  void Sort(const std::function<bool(const T*, const T*)>& AComparer) {
    if (!AComparer) return;
    QList<std::pair<T*, int>> entries;
    entries.reserve(FList.size());
    for (qsizetype i = 0; i < FList.size(); ++i) entries.append({FList.at(i), FHashes.at(i)});
    std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return AComparer(a.first, b.first); });
    for (qsizetype i = 0; i < entries.size(); ++i) {
      FList[i] = entries.at(i).first;
      FHashes[i] = entries.at(i).second;
    }
  }

  QString ConvertToString(const QString& ADelimiter) const {
    QString result;
    for (T* item : FList) {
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
  int Record(const T* AItem) {
    const int hash = ovl_detail::ItemHash(AItem);
    if (FIndexed) ++FMap[hash];
    return hash;
  }
  void IndexWhenLong() {
    if (FIndexed || FHashes.size() <= KUnindexedCount) return;
    FMap.reserve(FHashes.size() * 2);
    for (int hash : FHashes) ++FMap[hash];
    FIndexed = true;
  }
  // An owning list frees an object that left its entries, unless another entry still holds it.
  void FreeIfUnheld(T* AItem) {
    if (FOwnsObjects && AItem && !FList.contains(AItem)) delete AItem;
  }
  void Forget(int AHash) {
    if (!FIndexed) return;
    const auto it = FMap.find(AHash);
    if (it != FMap.end() && --*it <= 0) FMap.erase(it);
  }

  QList<T*> FList;
  QList<int> FHashes;  // the hash each entry was counted under
  static constexpr qsizetype KUnindexedCount = 8;
  QHash<int, int> FMap;  // item hash -> number of entries with it, once the list is longer than the above
  bool FIndexed = false;
  bool FOwnsObjects;
};
