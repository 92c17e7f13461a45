#pragma once

// Flat rows to tree: the reader of a tree book copies every row into an element (ID, parent ID, column
// values) and then asks for the children of an ID, starting with the roots (parent ID 0).
//
//   TListToTreeConverter converter;
//   THierarchyElement* e = converter.AddElement();
//   e->FID = 7; e->FParentID = 0; e->FValues.push_back({u"Name"_s, u"Root"_s});
//   std::unique_ptr<THierarchyList> roots = converter.GetElementsByParentID(0);   // nullptr when none
//   for (THierarchyElement* root : *roots) ...
//
// Children are found through a parent-ID index (built on demand, kept until the elements change), so
// building a tree of n rows takes linear time.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class THierarchyElement final {
 public:
  bool IsParentID(int AParentID) const { return FParentID == AParentID; }

  int FID = 0;
  int FParentID = 0;                                  // 0 for a root
  std::vector<std::pair<QString, QVariant>> FValues;  // column name and value, in the order added
};

using TFilterFunction = std::function<bool(const THierarchyElement*)>;

// Element references (not owned) with an optional filter that its enumerator applies.
class THierarchyList final {
 public:
  class TFilteredEnumerator final {
   public:
    explicit TFilteredEnumerator(const THierarchyList& AList)
        : FList(&AList), FFilterFunction(AList.FFilterFunction) {}
    bool MoveNext();
    THierarchyElement* GetCurrent() const { return FList->FItems.at(FIndex); }

   private:
    const THierarchyList* FList;
    qsizetype FIndex = -1;
    TFilterFunction FFilterFunction;
  };

  void SetFilter(TFilterFunction AFilterFunction) { FFilterFunction = std::move(AFilterFunction); }
  void ClearFilter() { FFilterFunction = nullptr; }
  bool HasFilter() const { return static_cast<bool>(FFilterFunction); }
  TFilteredEnumerator GetEnumerator() const { return TFilteredEnumerator(*this); }

  void Add(THierarchyElement* AElement) { FItems.append(AElement); }
  void Delete(qsizetype AIndex) { FItems.removeAt(AIndex); }
  qsizetype Count() const { return FItems.size(); }
  THierarchyElement* At(qsizetype AIndex) const { return FItems.at(AIndex); }
  // Plain iteration over every entry (no filter).
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  QList<THierarchyElement*> FItems;
  TFilterFunction FFilterFunction;
};

class TListToTreeConverter final {
 public:
  TListToTreeConverter() = default;
  TListToTreeConverter(const TListToTreeConverter&) = delete;
  TListToTreeConverter& operator=(const TListToTreeConverter&) = delete;
  ~TListToTreeConverter();

  // A new empty element appended to the list; the caller fills it.
  THierarchyElement* AddElement();
  void DeleteElement(qsizetype AnIndex);
  THierarchyElement* GetElement(qsizetype AnIndex) const { return FList.At(AnIndex); }
  qsizetype GetElementCount() const { return FList.Count(); }
  // The first element with that ID in list order, nullptr when none.
  THierarchyElement* GetElementByID(int AnID) const;
  // A new list of the elements whose parent ID is AParentID, in list order; nullptr (not an empty list)
  // when none matches. The elements stay owned by the converter. The parent filter stays set on the
  // converter's list until the next call.
  std::unique_ptr<THierarchyList> GetElementsByParentID(int AParentID);

 private:
  void BuildIndexes() const;

  THierarchyList FList;
  // Elements by parent ID and by ID, in list order; rebuilt after the elements change (an element's
  // IDs are filled in after AddElement, so the index is built at the first query).
  mutable QHash<int, QList<THierarchyElement*>> FByParent;
  mutable QHash<int, THierarchyElement*> FByID;
  mutable bool FIndexed = false;
};
