#pragma once

// First-match searches over the book that holds items of a class, and the ordinals of enumerations.
//
//   auto* found = TClassifierSearch::FindItem<TOVLOrganization>([](TOVLOrganization* o) { ... });

#include "Classifiers/BaseClassifierU.h"

#include <functional>
#include <typeinfo>

class TClassifierSearch final {
 public:
  // The book of item class T (none gives none): its items in index order first, then, for a tree book,
  // every root's subtree depth first, pre-order.
  template <class T>
  static T* FindItem(const std::function<bool(T*)>& ASearchingFunction) {
    TBaseClassifier* book = ClassifiersController()->GetClassifierByItemClass(T::ClassInfo());
    if (!book) return nullptr;
    for (int i = 0; i < book->GetItemCount(); ++i)
      if (T* item = ObjectCast<T>(book->GetItem(i)); item && ASearchingFunction(item)) return item;
    auto* tree = ObjectCast<TBaseHierarchyClassifier>(book);
    if (!tree) return nullptr;
    for (int i = 0; i < tree->GetRootItemCount(); ++i)
      if (T* found = SearchHierarchyItem<T>(tree->GetRootItems(i), ASearchingFunction)) return found;
    return nullptr;
  }

  // AnItem when accepted, else the first accepted item of its children's subtrees in order.
  template <class T>
  static T* SearchHierarchyItem(TBaseHierarchyClassifierItem* AnItem,
                                const std::function<bool(T*)>& ASearchingFunction) {
    if (!AnItem) return nullptr;
    if (T* item = ObjectCast<T>(AnItem); item && ASearchingFunction(item)) return item;
    for (const auto& child : AnItem->Childs())
      if (T* found = SearchHierarchyItem<T>(child.get(), ASearchingFunction)) return found;
    return nullptr;
  }
};

// The range of an enumeration: specialise with the highest value, e.g.
//   template <> struct TEnumerationRange<TActuationType> { static constexpr TActuationType Max = atUnknown;
//   };
template <class T>
struct TEnumerationRange;

// Ordinals of an enumeration; the report counters size their tables with MaxValue() + 1.
template <class T>
class TEnumeration final {
 public:
  static const std::type_info& GetTypeInfo() { return typeid(T); }
  static int ToOrdinal(T AValue) { return static_cast<int>(AValue); }
  static int MaxValue() { return static_cast<int>(TEnumerationRange<T>::Max); }
};
