#pragma once

// Hierarchy views: read-only trees of references to reference-book items, built on demand from one book
// and the books related to it. A view owns its nodes, never the items they show; every fill frees the
// nodes of the previous one, so nodes handed out earlier are invalid after the next fill.
//
//   THierarchyView view;
//   view.Fill(TOVLTESNEnterprises::ClassInfo(), {TOVLEnergyObjects::ClassInfo()},
//             OVLIsRequirementFieldFilling,                       // which tree nodes stay
//             nullptr,                                            // which children stay (all)
//             [&](TChildrenMap& AMap, TBaseClassifierItem* AnItem) {
//               auto* object = static_cast<TOVLEnergyObject*>(AnItem);
//               THierarchyView::AddParent(AMap, object, object->GetTESNEnterprise());
//             });
//   const IList<THierarchyViewItem*> nodes = view.GetFlatItemList();  // hold it: a range-for over
//   for (THierarchyViewItem* node : *nodes) ...                       // *GetFlatItemList() dangles
//
// The map-based fills look each parent up in the children map (one hash lookup per item), so they run in
// time linear in the books and the nodes built; the related-books and level fills do so when the caller
// keys the child books (TParentKeyFunction). Window thread only, no locks.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "Common/CollectionsU.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class THierarchyView;
class THierarchyViewItem;

// A parent test that reads the child alone, never the node it would hang under (called with none): the
// map fills ask it as each child is entered, while the item is at hand, instead of at every node built.
struct TIsChildPredicate {
  bool (*Test)(TBaseClassifierItem* AnItem, THierarchyViewItem* AParentViewItem) = nullptr;
};

// Whether single items or whole branches are ticked in a tree: the check-tree popups and the report
// parameter object that keeps the mode of the grouping chosen on them.
enum TOVLTreeSelectionMode : int { tsmSingleItem, tsmAllBranch };

// Item -> its child items while a view is filled (THierarchyView::AddParent enters them); lives only
// during the fill. A child is entered once per parent: a second item with the same hash code is not
// entered, as in an item list.
class TChildrenMap final {
 public:
  // Room for ACount parents and AnEntries entries.
  void Reserve(size_t ACount, size_t AnEntries = 0);
  // The entries the test refuses stand under no node; they still count as entered for the repeats.
  void SetEntryTest(TIsChildPredicate ATest) {
    FEntryTest = ATest;
    FTested = nullptr;
  }
  void Add(const TBaseClassifierItem* AParent, TBaseClassifierItem* AnItem);
  // The item stands only under the parent's nodes that hang under a node of AnAbove (none: under no
  // node), as a parent test that compares the grandparent would keep it; the fill drops the others
  // without asking the test to read the item again.
  void AddUnderOnly(const TBaseClassifierItem* AParent, TBaseClassifierItem* AnItem,
                    const TBaseClassifierItem* AnAbove);
  // The children in the order entered; empty when nothing was entered under the parent. Valid until the
  // next Add.
  std::span<TBaseClassifierItem* const> Find(const TBaseClassifierItem* AParent) const;
  // Parallel to children Find has just given: what each must stand under, Anywhere() for none, nullptr for
  // no node (also an entry the entry test refused); empty when no entry of the map names one.
  std::span<const void* const> AboveOf(std::span<TBaseClassifierItem* const> AChildren) const;
  static const void* Anywhere();
  // Fetches the slot Find will read for the parent.
  void Prefetch(const TBaseClassifierItem* AParent) const;

 private:
  // The entries are kept as entered, one array for all parents; the first Find groups them by parent
  // into one array of children (a counting sort, so each parent's keep their order) and drops the
  // repeats of each group. No list per parent grows entry by entry.
  struct TEntry {
    quint32 Parent;  // the parent's number
    int Hash;
    TBaseClassifierItem* Item;
  };
  // Parents by address, open addressing: a slot holds the parent and its number + 1.
  struct TSlot {
    const TBaseClassifierItem* Parent = nullptr;
    size_t Number = 0;
  };
  size_t SlotOf(const TBaseClassifierItem* AParent) const;
  void Grow(size_t ACapacity);
  void NameAbove();
  void Group() const;

  std::vector<TSlot> FSlots;
  size_t FParents = 0;
  std::vector<TEntry> FEntries;
  mutable bool FGrouped = true;
  mutable std::vector<size_t> FStarts;  // parent n's children: FChildren[FStarts[n], FStarts[n + 1])
  mutable std::vector<TBaseClassifierItem*> FChildren;
  mutable std::vector<const void*> FAbove;  // parallel to FChildren, once one is named
  bool FNamesAbove = false;
  std::vector<const void*> FEntriesAbove;    // parallel to FEntries, kept from the first entry naming one
  mutable std::vector<quint64> FParentBits;  // a bit per parent, by its address: no bit, no children
  TIsChildPredicate FEntryTest;
  const TBaseClassifierItem* FTested = nullptr;  // the last item tested, and its answer
  bool FTestedShown = true;
};

// Copy this item of the tree book (and look at its children).
using TShouldCopyPredicate = std::function<bool(TBaseHierarchyClassifierItem* AnItem)>;
// The item of a related book belongs under this node.
using TIsRelatedPredicate =
    std::function<bool(TBaseClassifierItem* AnItem, THierarchyViewItem* AParentViewItem)>;
// The item passes.
using TIsFilterItemPredicate = std::function<bool(TBaseClassifierItem* AnItem)>;
// The item may be shown under this parent node.
using TIsParentPredicate =
    std::function<bool(TBaseClassifierItem* AnItem, THierarchyViewItem* AParentViewItem)>;
// Enters the item under its parent item or items, normally through THierarchyView::AddParent.
using TAddParentPredicate = std::function<void(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem)>;
// Take the candidate at this place of a level-by-level fill. AOwner is the item of the level above and
// AAncestors the items of all levels above, top first (both none on the first level); setting AStop ends
// the scan of the current level after this candidate.
using TovlExtendedFilterMethod = std::function<bool(
    TBaseClassifierItem* AOwner, const QList<TBaseClassifierItem*>* AAncestors,
    TBaseClassifierItem* ACandidate, bool& AStop, bool AByEnergyObject, THierarchyView* AView)>;

// The keyed fills: AnItem of a child book gets, appended to AParents, the items of the nodes it may hang
// under. The fill indexes every child book once by these keys and looks each node's children up by its
// item, in book order, instead of asking the relation or filter test of every item of the book at every
// node; the test still decides each looked-up child. The result equals the scanning fill as long as the
// test accepts (and, in the level fills, sets the stop flag for) a child only under an item its key names.
using TParentItems = std::vector<TBaseClassifierItem*>;
using TParentKeyFunction = std::function<void(TBaseClassifierItem* AnItem, TParentItems& AParents)>;

// One node of a view: the item it shows (never none, not owned) and its child nodes (owned).
class THierarchyViewItem final {
 public:
  // A node without children; the caller adds it to its parent (AddItem). No item: std::logic_error.
  THierarchyViewItem(THierarchyViewItem* AParentViewItem, TBaseClassifierItem* AnItem);
  THierarchyViewItem(const THierarchyViewItem&) = delete;
  THierarchyViewItem& operator=(const THierarchyViewItem&) = delete;
  ~THierarchyViewItem();

  // Sets the node's parent to this node and appends it.
  THierarchyViewItem* AddItem(std::unique_ptr<THierarchyViewItem> ANode);
  // Takes a child out of the list without freeing it; none when it is not a child.
  std::unique_ptr<THierarchyViewItem> ExtractItem(THierarchyViewItem* ANode);

  int GetCount() const { return static_cast<int>(FItems.size()); }
  // A negative index: std::logic_error; past the end: EArgumentOutOfRangeException.
  THierarchyViewItem* GetItem(int AIndex) const;
  // A copy of the child list, so the children may change while it is walked.
  QList<THierarchyViewItem*> GetEnumerator() const;
  // Children whose item is of class AType or derived from it; the one at that position among them.
  int GetCountOfType(TClass AType) const;
  THierarchyViewItem* GetItemOfType(TClass AType, int AIndex) const;

  TBaseClassifierItem* GetClassifierItem() const { return FClassifierItemRef; }
  THierarchyViewItem* GetParent() const { return FParent; }
  // The node's place in its parent's child list (in the view's roots for a root); -1 outside a list.
  int GetRow() const { return FRow; }

  // "THierarchyViewItem: self = XXXXXXXX, FClassifierItemRef = ..., FItems = ..., FItems.Count = n".
  QString ToString() const;
  // The node and its item's text, indented six blanks per level, then every child one level deeper.
  QString ToStringRecursive(int ALevel) const;

  // A fill makes a node per shown row, often a million: they come from blocks of a pool kept while any
  // node lives, not one heap allocation each.
  static void* operator new(size_t ASize);
  static void operator delete(void* APointer) noexcept;

 private:
  friend class THierarchyView;
  void Changed() const;

  std::vector<std::unique_ptr<THierarchyViewItem>> FItems;
  TBaseClassifierItem* FClassifierItemRef;
  THierarchyViewItem* FParent;
  THierarchyView* FView = nullptr;  // set on roots only: the flat order of the view follows changes
  int FRow = -1;
};

class THierarchyView {
 public:
  THierarchyView();
  THierarchyView(const THierarchyView&) = delete;
  THierarchyView& operator=(const THierarchyView&) = delete;
  virtual ~THierarchyView();

  void Clear();
  THierarchyViewItem* AddRootItem(std::unique_ptr<THierarchyViewItem> ANode);

  // The tree book's items that AShouldCopyPredicate accepts (all without it) with their accepted
  // children; under every tree node, after its tree children, the items of the last related book that
  // AnIsRelatedPredicate puts there, under those the items of the book before it, and so on. With
  // AShowEmptyItem a node for a new unnamed item titled AEmptyItemTitle comes first. AParentKeys, parallel
  // to the related books, keys each book by the items its entries hang under (the tree items for the
  // last book, the previous book's items for the others); a book without a key is scanned once per node.
  // With a key the relation predicate may be none (every keyed item is taken).
  void Fill(TBaseHierarchyClassifier* ATree, const TShouldCopyPredicate& AShouldCopyPredicate,
            const QString& AEmptyItemTitle, bool AShowEmptyItem,
            const TIsRelatedPredicate& AnIsRelatedPredicate,
            const QList<TBaseClassifier*>& AListOfRelatedClassifiers,
            const QList<TParentKeyFunction>& AParentKeys = {});
  // A tree book (looked up by class) with related books: the roots and children that AIsFilterItemPredicate
  // accepts, the related items entered by AnAddParentPredicate, children kept by AIsParentPredicate.
  void Fill(TClass ATreeClass, const QList<TClass>& ARelatedClassifiers,
            const TIsFilterItemPredicate& AIsFilterItemPredicate,
            const TIsParentPredicate& AIsParentPredicate, const TAddParentPredicate& AnAddParentPredicate);
  void Fill(TClass ATreeClass, const QList<TClass>& ARelatedClassifiers,
            const TIsFilterItemPredicate& AIsFilterItemPredicate, TIsChildPredicate AIsParentPredicate,
            const TAddParentPredicate& AnAddParentPredicate);
  // A flat book: every item gets an empty entry; related items are entered only when
  // AFilterChildItemPredicate accepts them; the roots are the book's items that AIsFilterItemPredicate
  // accepts.
  void Fill(TClass AFlatClass, const QList<TClass>& ARelatedClassifiers,
            const TIsFilterItemPredicate& AFilterChildItemPredicate,
            const TIsFilterItemPredicate& AIsFilterItemPredicate,
            const TIsParentPredicate& AIsParentPredicate, const TAddParentPredicate& AnAddParentPredicate);
  void Fill(TClass AFlatClass, const QList<TClass>& ARelatedClassifiers,
            const TIsFilterItemPredicate& AFilterChildItemPredicate,
            const TIsFilterItemPredicate& AIsFilterItemPredicate, TIsChildPredicate AIsParentPredicate,
            const TAddParentPredicate& AnAddParentPredicate);
  // One level per book (FillUltimate) or list (FillUltimate2); AFilterMethod decides every candidate.
  // AParentKeys, parallel to the levels, keys a level's items by the items of the level above they may
  // be taken under: only those are offered under an owner. The first level and levels without a key
  // offer every item under every owner.
  void FillUltimate(const QList<TClass>& AClassifiers, const TovlExtendedFilterMethod& AFilterMethod,
                    bool AByEnergoObject, const QList<TParentKeyFunction>& AParentKeys = {});
  void FillUltimate2(const QList<const IBaseClassifierItemList*>& AClassifiers,
                     const TovlExtendedFilterMethod& AFilterMethod, bool AByEnergoObject,
                     const QList<TParentKeyFunction>& AParentKeys = {});

  // Nothing without a parent item; else the item joins the parent's child list (once).
  static void AddParent(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem,
                        TBaseClassifierItem* AParentItem);

  int GetRootCount() const { return static_cast<int>(FRootItems.size()); }
  THierarchyViewItem* GetRootItem(int AIndex) const;
  // Depth first, each node before its children, roots in order.
  int GetFlatCount() const;
  THierarchyViewItem* GetFlatItem(int AIndex) const;  // none past the end
  IList<THierarchyViewItem*> GetFlatItemList() const;

  // The item that stands for "nothing chosen" (none before the first fill that shows it).
  TBaseClassifierItem* GetEmptyItem() const { return FEmptyItem.get(); }

  QString ToString() const;

 private:
  friend class THierarchyViewItem;
  void FillLevels(const QList<QList<TBaseClassifierItem*>>& ALevels,
                  const TovlExtendedFilterMethod& AFilterMethod, bool AByEnergoObject,
                  const QList<TParentKeyFunction>& AParentKeys);
  void FillMapped(TBaseClassifier* ABook, bool AIsTree, const QList<TClass>& ARelatedClassifiers,
                  const TIsFilterItemPredicate& AFilterChildItemPredicate,
                  const TIsFilterItemPredicate& AIsFilterItemPredicate,
                  const TIsParentPredicate& AIsParentPredicate, TIsChildPredicate AIsChildPredicate,
                  const TAddParentPredicate& AnAddParentPredicate);
  void InvalidateFlat() const { FFlatValid = false; }
  const std::vector<THierarchyViewItem*>& Flat() const;

  std::vector<std::unique_ptr<THierarchyViewItem>> FRootItems;
  std::unique_ptr<TBaseClassifierItem> FEmptyItem;
  mutable std::vector<THierarchyViewItem*> FFlat;
  mutable bool FFlatValid = false;
};

// Address text of the dumps: at least eight upper-case hexadecimal digits.
QString OVLAddressToHex(const void* APointer);
