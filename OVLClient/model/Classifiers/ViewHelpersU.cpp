/*
 * Builds trees of view nodes over classifier items; a node owns its child nodes but merely refers
 * to its item. There are three ways to fill a view: a tree with related books nested below its
 * nodes, a map of parent-to-child entries collected first and built afterwards, and levels whose
 * candidates a filter method accepts or refuses. Each fill drops the old nodes before adding new
 * ones. Nodes come from a shared pool, and a change to an attached node or to the roots drops the
 * view's flat depth-first list, which is rebuilt when next asked for.
 */
#include "Classifiers/ViewHelpersU.h"

#include "Classifiers/OVLBaseNameClassifierU.h"
#include "Common/OVLExceptionsU.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Throws instead of aborting, so the checks work in every build and callers can catch them.
[[noreturn]] void AssertionFailed(const char* AText) { throw std::logic_error(AText); }

QList<TBaseClassifierItem*> BookItems(const TBaseClassifier* ABook) {
  QList<TBaseClassifierItem*> result;
  // A missing book becomes an empty list, which keeps the lists parallel to the keys given for
  // them.
  if (!ABook) return result;
  result.reserve(ABook->GetItemCount());
  ABook->ForEachItem([&](TBaseClassifierItem* AnItem) { result.append(AnItem); });
  return result;
}

// A child book's items under each parent item their key names, in book order, each once per parent.
class TKeyedChildren final {
 public:
  TKeyedChildren(const QList<TBaseClassifierItem*>& AItems, const TParentKeyFunction& AKey) {
    TParentItems parents;
    for (TBaseClassifierItem* item : AItems) {
      if (!item) continue;
      // The buffer is reused for all items, so without this an item would also land under the
      // parents of the previous one.
      parents.clear();
      AKey(item, parents);
      for (TBaseClassifierItem* parent : parents) {
        if (!parent) continue;
        // All parents of one item are entered before the next item, so a repeat is the last entry.
        std::vector<TBaseClassifierItem*>& children = FChildren[parent];
        if (children.empty() || children.back() != item) children.push_back(item);
      }
    }
  }
  // Returns a reference in both cases; the shared empty vector stands in for a parent that no key
  // named, so callers can loop without a test.
  const std::vector<TBaseClassifierItem*>& Of(const TBaseClassifierItem* AParent) const {
    static const std::vector<TBaseClassifierItem*> none;
    const auto it = FChildren.find(AParent);
    return it == FChildren.end() ? none : it->second;
  }

 private:
  std::unordered_map<const TBaseClassifierItem*, std::vector<TBaseClassifierItem*>> FChildren;
};

// One index per list that has a key in AKeys (parallel to ALists), none for the others.
std::vector<std::unique_ptr<TKeyedChildren>> IndexByKeys(const QList<QList<TBaseClassifierItem*>>& ALists,
                                                         const QList<TParentKeyFunction>& AKeys) {
  // Starts with an empty pointer for each list. Where AKeys is shorter or holds an empty function
  // the pointer stays empty, and the fills then scan that whole list.
  std::vector<std::unique_ptr<TKeyedChildren>> result(static_cast<size_t>(ALists.size()));
  for (qsizetype i = 0; i < ALists.size() && i < AKeys.size(); ++i)
    if (AKeys.at(i))
      result[static_cast<size_t>(i)] = std::make_unique<TKeyedChildren>(ALists.at(i), AKeys.at(i));
  return result;
}

}  // namespace

// At least eight digits: 0xAB12 gives "0000AB12". Longer addresses are shown in full.
QString OVLAddressToHex(const void* APointer) {
  return QString::number(reinterpret_cast<quintptr>(APointer), 16).toUpper().rightJustified(8, u'0');
}

// ---- THierarchyViewItem ---------------------------------------------------------------------------------

THierarchyViewItem::THierarchyViewItem(THierarchyViewItem* AParentViewItem, TBaseClassifierItem* AnItem)
    : FClassifierItemRef(AnItem), FParent(AParentViewItem) {
  if (!AnItem) AssertionFailed("THierarchyViewItem: an item must be given");
}

THierarchyViewItem::~THierarchyViewItem() = default;

namespace {

// Fixed-size slots for view nodes, handed out from blocks and taken back onto a free list; the blocks go
// back to the heap once no node is left. Window thread only, as the views are.
class TNodePool final {
 public:
  // Returned slots are used first, then the unused rest of the newest block. A new block is
  // allocated when both have run out.
  void* Take() {
    ++FLive;
    if (FFree) {
      TFree* slot = FFree;
      FFree = slot->Next;
      return slot;
    }
    // Both pointers start as null and are reset to null by Give, so this also covers the very
    // first slot.
    if (FNext == FEnd) {
      // Below the heap's mapping threshold, so a block freed after a fill is reused by the next one.
      // Left uninitialised: every slot is constructed into when taken.
      FBlocks.push_back(std::unique_ptr<TSlot[]>(new TSlot[KBlockSlots]));
      FNext = FBlocks.back().get();
      FEnd = FNext + KBlockSlots;
    }
    return FNext++;
  }
  // The link to the next free slot is written into the slot itself, so the node in it must already
  // be destroyed.
  void Give(void* APointer) noexcept {
    auto* slot = static_cast<TFree*>(APointer);
    slot->Next = FFree;
    FFree = slot;
    // The free list and the two cursors point into the blocks, so they are reset together with
    // them. With FNext equal to FEnd the next Take allocates a new block.
    if (--FLive == 0) {
      FBlocks.clear();
      FFree = nullptr;
      FNext = FEnd = nullptr;
    }
  }

 private:
  struct TFree {
    TFree* Next;
  };
  // Carries the node's alignment, so every slot of a block can hold a node. A slot must also be
  // large enough for a TFree, which a node with its pointers is.
  struct alignas(THierarchyViewItem) TSlot {
    std::byte Bytes[sizeof(THierarchyViewItem)];
  };
  // Rounded down to whole slots: a slot of 96 bytes, for instance, would give 682 to a block.
  static constexpr size_t KBlockSlots = 64 * 1024 / sizeof(TSlot);

  std::vector<std::unique_ptr<TSlot[]>> FBlocks;
  TFree* FFree = nullptr;
  TSlot* FNext = nullptr;
  TSlot* FEnd = nullptr;
  size_t FLive = 0;
};

// Created at the first node. As a static object it is destroyed at program exit, so the nodes must
// be gone by then.
TNodePool& NodePool() {
  static TNodePool pool;
  return pool;
}

}  // namespace

// The class is final: every request is one slot.
void* THierarchyViewItem::operator new(size_t /*ASize*/) { return NodePool().Take(); }

void THierarchyViewItem::operator delete(void* APointer) noexcept {
  if (APointer) NodePool().Give(APointer);
}

// Only root nodes carry the view pointer, so the way to the view leads up through the parents. A
// subtree still being built ends at a node without a view and changes nothing; AddRootItem drops
// the flat list once it is attached.
void THierarchyViewItem::Changed() const {
  const THierarchyViewItem* node = this;
  while (node->FParent) node = node->FParent;
  if (node->FView) node->FView->InvalidateFlat();
}

THierarchyViewItem* THierarchyViewItem::AddItem(std::unique_ptr<THierarchyViewItem> ANode) {
  ANode->FParent = this;
  // Taken before the node is appended, so the count is the index the node is about to get. The
  // returned pointer stays good when the vector grows, as only the owning pointers move.
  ANode->FRow = GetCount();
  FItems.push_back(std::move(ANode));
  Changed();
  return FItems.back().get();
}

// Looks among the direct children and hands ownership to the caller; null when ANode is not one of
// them. AddItem or AddRootItem gives the node its new parent and row.
std::unique_ptr<THierarchyViewItem> THierarchyViewItem::ExtractItem(THierarchyViewItem* ANode) {
  for (auto it = FItems.begin(); it != FItems.end(); ++it)
    if (it->get() == ANode) {
      // Moved out first, so that the erase below removes an empty pointer and does not destroy the
      // node.
      std::unique_ptr<THierarchyViewItem> result = std::move(*it);
      // Rows must stay equal to indexes: taking row 1 out of rows 0 to 3 turns rows 2 and 3 into 1
      // and 2.
      for (auto later = FItems.erase(it); later != FItems.end(); ++later) --(*later)->FRow;
      result->FRow = -1;
      Changed();
      return result;
    }
  return nullptr;
}

// A negative index counts as a programming error and throws std::logic_error; an index past the
// end throws the out-of-range exception.
THierarchyViewItem* THierarchyViewItem::GetItem(int AIndex) const {
  if (AIndex < 0) AssertionFailed("THierarchyViewItem.GetItem: negative index");
  if (AIndex >= GetCount()) throw EArgumentOutOfRangeException();
  return FItems[static_cast<size_t>(AIndex)].get();
}

// A copy of the child pointers, so children may be added or extracted while the caller goes
// through it. The nodes stay owned by this one.
QList<THierarchyViewItem*> THierarchyViewItem::GetEnumerator() const {
  QList<THierarchyViewItem*> result;
  result.reserve(GetCount());
  for (const auto& node : FItems) result.append(node.get());
  return result;
}

// Counts direct children, including those whose item is of a class derived from AType.
int THierarchyViewItem::GetCountOfType(TClass AType) const {
  int count = 0;
  for (const auto& node : FItems)
    if (node->FClassifierItemRef->InheritsFrom(AType)) ++count;
  return count;
}

// AIndex counts matching children only, as index grows just after a type match. With children
// device, function, device, index 1 of the device type gives the third child. Past the last match
// the result is null, where GetItem would throw.
THierarchyViewItem* THierarchyViewItem::GetItemOfType(TClass AType, int AIndex) const {
  if (AIndex < 0) AssertionFailed("THierarchyViewItem.GetItemOfType: negative index");
  int index = 0;
  for (const auto& node : FItems)
    if (node->FClassifierItemRef->InheritsFrom(AType) && index++ == AIndex) return node.get();
  return nullptr;
}

QString THierarchyViewItem::ToString() const {
  return u"THierarchyViewItem: self = "_s + OVLAddressToHex(this) + u", FClassifierItemRef = "_s +
         OVLAddressToHex(FClassifierItemRef) + u", FItems = "_s + OVLAddressToHex(&FItems) +
         u", FItems.Count = "_s + QString::number(GetCount());
}

QString THierarchyViewItem::ToStringRecursive(int ALevel) const {
  // Six spaces a level, so a node on level 2 is indented by twelve.
  const QString prefix(6 * ALevel, u' ');
  QString result =
      prefix + u"* "_s + ToString() + u"\r\n"_s + prefix + FClassifierItemRef->ConvertToString() + u"\r\n"_s;
  for (const auto& node : FItems) result += node->ToStringRecursive(ALevel + 1);
  return result;
}

// ---- THierarchyView -------------------------------------------------------------------------------------

THierarchyView::THierarchyView() = default;
THierarchyView::~THierarchyView() = default;

// The flat list holds plain pointers to the nodes destroyed here, so it must be dropped as well.
// The empty item stays until a later fill replaces it.
void THierarchyView::Clear() {
  FRootItems.clear();
  InvalidateFlat();
}

// The one place where a node gets its view pointer, which Changed looks for at the top of a tree.
// The row is taken before the append, as in AddItem.
THierarchyViewItem* THierarchyView::AddRootItem(std::unique_ptr<THierarchyViewItem> ANode) {
  ANode->FParent = nullptr;
  ANode->FView = this;
  ANode->FRow = GetRootCount();
  FRootItems.push_back(std::move(ANode));
  InvalidateFlat();
  return FRootItems.back().get();
}

void THierarchyView::Fill(TBaseHierarchyClassifier* ATree, const TShouldCopyPredicate& AShouldCopyPredicate,
                          const QString& AEmptyItemTitle, bool AShowEmptyItem,
                          const TIsRelatedPredicate& AnIsRelatedPredicate,
                          const QList<TBaseClassifier*>& AListOfRelatedClassifiers,
                          const QList<TParentKeyFunction>& AParentKeys) {
  if (!ATree) AssertionFailed("THierarchyView.Fill: no tree");
  Clear();
  if (AShowEmptyItem) {
    auto empty = std::make_unique<TBaseNameClassifierItem>();
    empty->SetShortName(AEmptyItemTitle);
    empty->SetID(0);
    // Clear has already removed the nodes that referred to the previous empty item, so it can be
    // replaced here. The view owns this item, as it belongs to no book.
    FEmptyItem = std::move(empty);
    // Added before the tree's roots, hence always row 0, and it gets no related items below it.
    AddRootItem(std::make_unique<THierarchyViewItem>(nullptr, FEmptyItem.get()));
  }
  // Each book's items once, not once per node.
  QList<QList<TBaseClassifierItem*>> related;
  for (TBaseClassifier* book : AListOfRelatedClassifiers) related.append(BookItems(book));
  const std::vector<std::unique_ptr<TKeyedChildren>> keyed = IndexByKeys(related, AParentKeys);
  // Without a predicate the keys alone decide the relation, so each book needs one; otherwise all
  // its items would be put under every node. The view has been cleared by this point.
  if (!AnIsRelatedPredicate)
    for (const auto& index : keyed)
      if (!index) AssertionFailed("THierarchyView.Fill: no relation predicate");

  // Nests the books from the last to the first. With books A and B a tree node gets items of B,
  // and each of those gets items of A. ACount is the number of books still to nest, so 0 ends the
  // recursion.
  std::function<void(THierarchyViewItem*, qsizetype)> addRelated = [&](THierarchyViewItem* ANode,
                                                                       qsizetype ACount) {
    if (ACount == 0) return;
    auto add = [&](TBaseClassifierItem* AnItem) {
      // The predicate sees the node before the item is added to it. It is also asked about items
      // found through a key, so a key narrows the choice but does not replace the predicate.
      if (AnIsRelatedPredicate && !AnIsRelatedPredicate(AnItem, ANode)) return;
      THierarchyViewItem* child = ANode->AddItem(std::make_unique<THierarchyViewItem>(ANode, AnItem));
      addRelated(child, ACount - 1);
    };
    if (const TKeyedChildren* index = keyed[static_cast<size_t>(ACount - 1)].get())
      for (TBaseClassifierItem* item : index->Of(ANode->GetClassifierItem())) add(item);
    else
      for (TBaseClassifierItem* item : related.at(ACount - 1)) add(item);
  };
  // A tree item refused by the copy predicate is left out with its whole subtree, since the
  // recursion never reaches its children.
  std::function<std::unique_ptr<THierarchyViewItem>(THierarchyViewItem*, TBaseHierarchyClassifierItem*)>
      build = [&](THierarchyViewItem* AParent, TBaseHierarchyClassifierItem* AnItem) {
        auto node = std::make_unique<THierarchyViewItem>(AParent, AnItem);
        for (const auto& child : AnItem->Childs())
          if (!AShouldCopyPredicate || AShouldCopyPredicate(child.get()))
            node->AddItem(build(node.get(), child.get()));
        // Called after the loop over the tree's children, so related items follow them in the
        // node.
        addRelated(node.get(), related.size());
        return node;
      };
  for (int i = 0; i < ATree->GetRootItemCount(); ++i) {
    TBaseHierarchyClassifierItem* root = ATree->GetRootItems(i);
    if (!AShouldCopyPredicate || AShouldCopyPredicate(root)) AddRootItem(build(nullptr, root));
  }
}

void THierarchyView::Fill(TClass ATreeClass, const QList<TClass>& ARelatedClassifiers,
                          const TIsFilterItemPredicate& AIsFilterItemPredicate,
                          const TIsParentPredicate& AIsParentPredicate,
                          const TAddParentPredicate& AnAddParentPredicate) {
  // The filter is applied to the tree's items. The related books' items get no filter here, so
  // AnAddParentPredicate alone decides where they are entered.
  FillMapped(ClassifiersController()->Get(ATreeClass), true, ARelatedClassifiers, nullptr,
             AIsFilterItemPredicate, AIsParentPredicate, {}, AnAddParentPredicate);
}

void THierarchyView::Fill(TClass ATreeClass, const QList<TClass>& ARelatedClassifiers,
                          const TIsFilterItemPredicate& AIsFilterItemPredicate,
                          TIsChildPredicate AIsParentPredicate,
                          const TAddParentPredicate& AnAddParentPredicate) {
  // The child predicate goes to the map, which asks it when an item is entered, without a parent
  // node. The overload above asks its predicate while nodes are built and passes the node.
  FillMapped(ClassifiersController()->Get(ATreeClass), true, ARelatedClassifiers, nullptr,
             AIsFilterItemPredicate, nullptr, AIsParentPredicate, AnAddParentPredicate);
}

void THierarchyView::Fill(TClass AFlatClass, const QList<TClass>& ARelatedClassifiers,
                          const TIsFilterItemPredicate& AFilterChildItemPredicate,
                          const TIsFilterItemPredicate& AIsFilterItemPredicate,
                          const TIsParentPredicate& AIsParentPredicate,
                          const TAddParentPredicate& AnAddParentPredicate) {
  // Not a tree: each accepted item of the book becomes a root. The first filter is for the related
  // books' items, the second for the roots.
  FillMapped(ClassifiersController()->Get(AFlatClass), false, ARelatedClassifiers, AFilterChildItemPredicate,
             AIsFilterItemPredicate, AIsParentPredicate, {}, AnAddParentPredicate);
}

void THierarchyView::Fill(TClass AFlatClass, const QList<TClass>& ARelatedClassifiers,
                          const TIsFilterItemPredicate& AFilterChildItemPredicate,
                          const TIsFilterItemPredicate& AIsFilterItemPredicate,
                          TIsChildPredicate AIsParentPredicate,
                          const TAddParentPredicate& AnAddParentPredicate) {
  FillMapped(ClassifiersController()->Get(AFlatClass), false, ARelatedClassifiers, AFilterChildItemPredicate,
             AIsFilterItemPredicate, nullptr, AIsParentPredicate, AnAddParentPredicate);
}

// Works in two phases: all parent-to-child entries are collected in a map, then nodes are built
// from the roots down. An item entered under several parents gets a node under each. The build
// recurses along the entries, so they must not lead from an item back to itself unless the parent
// predicate breaks the circle.
void THierarchyView::FillMapped(TBaseClassifier* ABook, bool AIsTree,
                                const QList<TClass>& ARelatedClassifiers,
                                const TIsFilterItemPredicate& AFilterChildItemPredicate,
                                const TIsFilterItemPredicate& AIsFilterItemPredicate,
                                const TIsParentPredicate& AIsParentPredicate,
                                TIsChildPredicate AIsChildPredicate,
                                const TAddParentPredicate& AnAddParentPredicate) {
  // Tested before Clear, so this failure leaves the old content in place. An absent book, by
  // contrast, leaves the view empty.
  if (!AnAddParentPredicate) AssertionFailed("THierarchyView.Fill: no add-parent procedure");
  Clear();
  if (!ABook) return;
  auto accepts = [&](TBaseClassifierItem* AnItem) {
    return !AIsFilterItemPredicate || AIsFilterItemPredicate(AnItem);
  };
  // Sized for the tree's items: the parents of a fill are mostly those, the related books' items being
  // mostly leaves.
  TChildrenMap map;
  // Must come before the first Add, as the map applies the test while entering.
  map.SetEntryTest(AIsChildPredicate);
  // Most items of the books are entered once at least, many under several parents (a function under
  // each organisation of its device, three or four): room for four entries an item, as room not written
  // costs no memory, while each growth of the entries copies them all into new pages.
  size_t entries = static_cast<size_t>(ABook->GetItemCount());
  for (TClass relatedClass : ARelatedClassifiers)
    if (const TBaseClassifier* related = ClassifiersController()->Get(relatedClass))
      entries += static_cast<size_t>(related->GetItemCount());
  // With 1000 items in the main book and 9000 in the related ones, this makes room for 1000
  // parents and 40000 entries.
  map.Reserve(static_cast<size_t>(ABook->GetItemCount()), 4 * entries);
  QList<TBaseClassifierItem*> roots;
  if (AIsTree) {
    // Descends only into accepted items, so a refused one takes its subtree with it. These entries
    // are made before those of the related books, and the map keeps the order, so a node's tree
    // children come first.
    std::function<void(TBaseHierarchyClassifierItem*)> enter = [&](TBaseHierarchyClassifierItem* AnItem) {
      for (const auto& child : AnItem->Childs())
        if (accepts(child.get())) {
          map.Add(AnItem, child.get());
          enter(child.get());
        }
    };
    for (const auto& root : ABook->Items()) {
      if (!accepts(root.get())) continue;
      auto* treeRoot = dynamic_cast<TBaseHierarchyClassifierItem*>(root.get());
      // A root that is not a tree item still becomes a root node, just without tree children.
      if (treeRoot) enter(treeRoot);
      roots.append(root.get());
    }
  } else {
    for (const auto& item : ABook->Items())
      if (accepts(item.get())) roots.append(item.get());
  }
  // The order of the related books decides the order of children under a common parent. An item
  // for which the procedure enters no parent appears nowhere.
  for (TClass relatedClass : ARelatedClassifiers) {
    const TBaseClassifier* related = ClassifiersController()->Get(relatedClass);
    if (!related) continue;
    related->ForEachItem([&](TBaseClassifierItem* AnItem) {
      if (!AFilterChildItemPredicate || AFilterChildItemPredicate(AnItem)) AnAddParentPredicate(map, AnItem);
    });
  }
  // Each node's accepted children, depth first; the nodes are appended directly, as none is in the view
  // yet and there is no flat order to drop.
  struct TBuild {
    const TChildrenMap& Map;
    const TIsParentPredicate& IsParent;
    // Takes the item's children from the map and recurses for each one that passes. The spans stay
    // valid during the build because nothing is added to the map any more.
    std::unique_ptr<THierarchyViewItem> Node(THierarchyViewItem* AParent, TBaseClassifierItem* AnItem) const {
      auto node = std::make_unique<THierarchyViewItem>(AParent, AnItem);
      const std::span<TBaseClassifierItem* const> children = Map.Find(AnItem);
      const std::span<const void* const> above = Map.AboveOf(children);
      const size_t count = children.size();
      if (count > 0) node->FItems.reserve(count);
      for (size_t i = 0; i < count; ++i) {
        // The test reads each child, and children lie apart in memory: fetched a few ahead.
        if (i + 8 < count) {
          if (IsParent) __builtin_prefetch(children[i + 8]);
          Map.Prefetch(children[i + 8]);
        }
        TBaseClassifierItem* child = children[i];
        // An entry may require a certain item above the node, that is, as the child's grandparent.
        // The Anywhere mark lifts the requirement; null matches no node, since nodes always have
        // an item, so such an entry is never shown.
        if (!above.empty() && above[i] != TChildrenMap::Anywhere() &&
            (!AParent || AParent->GetClassifierItem() != above[i]))
          continue;
        // The new node already knows its parent, so the predicate can look further up the branch.
        // A refused child leaves no gap in the rows, which are taken from the number of nodes
        // kept.
        if (!IsParent || IsParent(child, node.get())) {
          node->FItems.push_back(Node(node.get(), child));
          node->FItems.back()->FRow = static_cast<int>(node->FItems.size()) - 1;
        }
      }
      return node;
    }
  };
  const TBuild build{map, AIsParentPredicate};
  // The roots are attached after their whole subtree is built, in the order the book gave them.
  for (TBaseClassifierItem* root : roots) AddRootItem(build.Node(nullptr, root));
}

void THierarchyView::FillUltimate(const QList<TClass>& AClassifiers,
                                  const TovlExtendedFilterMethod& AFilterMethod, bool AByEnergoObject,
                                  const QList<TParentKeyFunction>& AParentKeys) {
  QList<QList<TBaseClassifierItem*>> levels;
  // An absent book still takes its place as an empty level, so the keys keep matching by position.
  // Nothing can appear below such a level.
  for (TClass bookClass : AClassifiers) levels.append(BookItems(ClassifiersController()->Get(bookClass)));
  FillLevels(levels, AFilterMethod, AByEnergoObject, AParentKeys);
}

void THierarchyView::FillUltimate2(const QList<const IBaseClassifierItemList*>& AClassifiers,
                                   const TovlExtendedFilterMethod& AFilterMethod, bool AByEnergoObject,
                                   const QList<TParentKeyFunction>& AParentKeys) {
  QList<QList<TBaseClassifierItem*>> levels;
  for (const IBaseClassifierItemList* list : AClassifiers) {
    QList<TBaseClassifierItem*> items;
    // A null list becomes an empty level. Null entries inside a list are passed on and skipped
    // later, when candidates are offered.
    if (list)
      for (int i = 0; i < list->GetCount(); ++i) items.append(list->GetItemIntf(i));
    levels.append(items);
  }
  FillLevels(levels, AFilterMethod, AByEnergoObject, AParentKeys);
}

// Each accepted candidate of one level becomes the owner for a scan of the next. Without a filter
// method every candidate is accepted, so unkeyed levels are repeated in full under each owner.
void THierarchyView::FillLevels(const QList<QList<TBaseClassifierItem*>>& ALevels,
                                const TovlExtendedFilterMethod& AFilterMethod, bool AByEnergoObject,
                                const QList<TParentKeyFunction>& AParentKeys) {
  Clear();
  if (ALevels.isEmpty()) return;
  // The first level has no owner to look up: its key, if any, is not used.
  std::vector<std::unique_ptr<TKeyedChildren>> keyed = IndexByKeys(ALevels, AParentKeys);
  keyed.front().reset();
  std::function<void(qsizetype, THierarchyViewItem*, TBaseClassifierItem*,
                     const QList<TBaseClassifierItem*>*)>
      level = [&](qsizetype AIndex, THierarchyViewItem* AParent, TBaseClassifierItem* AOwner,
                  const QList<TBaseClassifierItem*>* AAncestors) {
        // One flag per scan: a stop set on a deeper level ends the scan there, and the levels
        // above go on with their next candidate.
        bool stop = false;
        // True when the scan of this level ends after the candidate.
        auto offer = [&](TBaseClassifierItem* ACandidate) {
          if (!ACandidate) return false;
          // On the first level the owner and the ancestors are both null. A candidate may be
          // accepted and set the stop flag at once: it is then added with its lower levels before
          // the scan ends.
          if (!AFilterMethod || AFilterMethod(AOwner, AAncestors, ACandidate, stop, AByEnergoObject, this)) {
            auto node = std::make_unique<THierarchyViewItem>(AParent, ACandidate);
            THierarchyViewItem* added =
                AParent ? AParent->AddItem(std::move(node)) : AddRootItem(std::move(node));
            if (AIndex + 1 < ALevels.size()) {
              // A copy for each branch, so siblings do not see each other's path. It runs from the
              // root item to the direct owner: on the third level it holds two items. It lives
              // only as long as the call below.
              QList<TBaseClassifierItem*> ancestors =
                  AAncestors ? *AAncestors : QList<TBaseClassifierItem*>();
              ancestors.append(ACandidate);
              level(AIndex + 1, added, ACandidate, &ancestors);
            }
          }
          return stop;
        };
        // With a key, just the candidates that name this owner are offered. The result matches a
        // full scan only if the filter method accepts no candidate under an owner its key does not
        // name.
        if (const TKeyedChildren* index = keyed[static_cast<size_t>(AIndex)].get()) {
          for (TBaseClassifierItem* candidate : index->Of(AOwner))
            if (offer(candidate)) break;
        } else {
          for (TBaseClassifierItem* candidate : ALevels.at(AIndex))
            if (offer(candidate)) break;
        }
      };
  level(0, nullptr, nullptr, nullptr);
}

void THierarchyView::AddParent(TChildrenMap& AChildrenMap, TBaseClassifierItem* AnItem,
                               TBaseClassifierItem* AParentItem) {
  // A missing parent is skipped, so callers can pass an unset reference directly.
  if (AParentItem) AChildrenMap.Add(AParentItem, AnItem);
}

// ---- TChildrenMap ---------------------------------------------------------------------------------------

namespace {

// The low four bits are dropped because alignment usually makes them alike. The multiplier is odd,
// so distinct inputs stay distinct, and the final shift brings high bits down to where the
// callers' masks take them.
size_t MixAddress(const void* APointer) {
  auto h = static_cast<quint64>(reinterpret_cast<quintptr>(APointer) >> 4) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

// Lists up to this long are searched for a repeat instead of keeping a set.
constexpr size_t KSearchedChildren = 16;

}  // namespace

// The table size is a power of two and at least twice the expected parents: 1000 parents give 2048
// slots. It never shrinks here.
void TChildrenMap::Reserve(size_t ACount, size_t AnEntries) {
  FEntries.reserve(AnEntries);
  size_t capacity = 64;
  while (capacity < 2 * ACount) capacity *= 2;
  if (capacity > FSlots.size()) Grow(capacity);
}

// ACapacity must be a power of two, as SlotOf masks with it, and larger than the number of
// parents. Slots move with their numbers, so entries already made, which name parents by number,
// stay right.
void TChildrenMap::Grow(size_t ACapacity) {
  std::vector<TSlot> old = std::move(FSlots);
  FSlots.assign(ACapacity, {});
  for (const TSlot& slot : old)
    if (slot.Parent) FSlots[SlotOf(slot.Parent)] = slot;
}

// Steps on from the hashed place until it meets the parent or an empty slot, and returns whichever
// came first. Add keeps at least half the table empty, so the search ends. The table must not be
// empty, or the mask would be meaningless.
size_t TChildrenMap::SlotOf(const TBaseClassifierItem* AParent) const {
  const size_t mask = FSlots.size() - 1;
  size_t slot = MixAddress(AParent) & mask;
  while (FSlots[slot].Parent && FSlots[slot].Parent != AParent) slot = (slot + 1) & mask;
  return slot;
}

namespace {

// Lists from this long are sorted by counting passes, shorter ones by comparison.
constexpr size_t KRadixSorted = 4096;

// Orders the keys by their high 32 bits, keeping the order of equal ones: three stable counting passes
// of 11 bits each (on long lists a sort by comparison costs several times as much).
void SortByHighHalf(std::vector<quint64>& AKeys) {
  constexpr int KBits = 11;
  constexpr size_t KBuckets = size_t(1) << KBits;
  std::vector<quint64> buffer(AKeys.size());
  std::vector<size_t> starts(KBuckets);
  // The shifts are 32, 43 and 54, so the last pass has 10 bits left. The low halves need no pass:
  // keys with equal high halves keep the order they came in.
  for (int shift = 32; shift < 64; shift += KBits) {
    std::fill(starts.begin(), starts.end(), 0);
    for (quint64 key : AKeys) ++starts[(key >> shift) & (KBuckets - 1)];
    size_t sum = 0;
    // Turns counts into first positions: counts 3, 0, 2 become 0, 3, 3.
    for (size_t& start : starts) sum += std::exchange(start, sum);
    for (quint64 key : AKeys) buffer[starts[(key >> shift) & (KBuckets - 1)]++] = key;
    // Each pass reads AKeys, so the sorted buffer must be swapped in before the next one.
    AKeys.swap(buffer);
  }
}

}  // namespace

namespace {

// Keeps the first entry of each hash code among AHashes' entries, in their order; AItems follow. Returns
// how many are kept. AKeys is scratch room.
size_t DropRepeats(TBaseClassifierItem** AItems, int* AHashes, const void** AnAbove, size_t ACount,
                   std::vector<quint64>& AKeys) {
  // The target is never behind the source, so no entry is overwritten before it has been read. All
  // arrays move together to stay parallel.
  const auto keep = [&](size_t AFrom, size_t ATo) {
    AItems[ATo] = AItems[AFrom];
    AHashes[ATo] = AHashes[AFrom];
    if (AnAbove) AnAbove[ATo] = AnAbove[AFrom];
  };
  // Codes 7, 9, 7, 4 leave 7, 9, 4 and return 3. Each code is compared with those already kept,
  // which lie at the front.
  if (ACount <= KSearchedChildren) {
    size_t kept = 0;
    for (size_t i = 0; i < ACount; ++i)
      if (std::find(AHashes, AHashes + kept, AHashes[i]) == AHashes + kept) keep(i, kept++);
    return kept;
  }
  // Code in the high half, position in the low: sorted by code, each code's first entry leads its run.
  AKeys.resize(ACount);
  // Code 7 at position 2 becomes 7 in the high half and 2 in the low one.
  for (size_t i = 0; i < ACount; ++i)
    AKeys[i] = (static_cast<quint64>(static_cast<quint32>(AHashes[i])) << 32) | static_cast<quint32>(i);
  // Positions are unique, so a plain sort of the keys orders equal codes by position too.
  if (ACount < KRadixSorted)
    std::sort(AKeys.begin(), AKeys.end());
  else
    SortByHighHalf(AKeys);
  // A repeat is marked by clearing its item: items are never none.
  bool any = false;
  for (size_t i = 1; i < ACount; ++i)
    if (AKeys[i] >> 32 == AKeys[i - 1] >> 32) {
      // The low half gives the repeat's position. Sorted pairs (7, 0), (7, 2), (9, 1) clear the
      // item at position 2, and the loop below closes the gap in the original order.
      AItems[static_cast<quint32>(AKeys[i])] = nullptr;
      any = true;
    }
  if (!any) return ACount;
  size_t kept = 0;
  for (size_t i = 0; i < ACount; ++i)
    if (AItems[i]) keep(i, kept++);
  return kept;
}

}  // namespace

void TChildrenMap::Add(const TBaseClassifierItem* AParent, TBaseClassifierItem* AnItem) {
  // Grown before the slot is looked up, since growing moves the slots and would leave the
  // reference dangling.
  if (2 * (FParents + 1) > FSlots.size()) Grow(std::max<size_t>(64, 2 * FSlots.size()));
  TSlot& slot = FSlots[SlotOf(AParent)];
  if (!slot.Parent) {
    slot.Parent = AParent;
    // Parents are numbered from 1 in the order they first appear; entries and groups use the
    // number less one.
    slot.Number = ++FParents;
  }
  // An item is mostly entered under all its parents in a row: tested once for them.
  if (AnItem != FTested) {
    FTested = AnItem;
    // The answer is kept until a different item is entered, so the test must not change its mind
    // between entries of the same item.
    FTestedShown = !FEntryTest.Test || FEntryTest.Test(AnItem, nullptr);
  }
  const bool shown = FTestedShown;
  // Must run before the entry is appended: it fills the second list up to the current number of
  // entries, and both then grow by one.
  if (!shown) NameAbove();
  FEntries.push_back({static_cast<quint32>(slot.Number - 1), ovl_detail::ItemHash(AnItem), AnItem});
  // Under no node: the build compares what the child must stand under with the grandparent's item.
  if (FNamesAbove) FEntriesAbove.push_back(shown ? Anywhere() : nullptr);
  // The next Find groups all entries again, so spans returned earlier must not be used after an
  // Add.
  FGrouped = false;
}

// Starts the list of required grandparents at the first need, so maps without such entries do not
// pay for it. Entries made so far get the Anywhere mark.
void TChildrenMap::NameAbove() {
  if (FNamesAbove) return;
  FNamesAbove = true;
  FEntriesAbove.reserve(FEntries.capacity());
  FEntriesAbove.assign(FEntries.size(), Anywhere());
}

// Enters the item so that it shows under AParent only where AParent's node itself stands under
// AnAbove.
void TChildrenMap::AddUnderOnly(const TBaseClassifierItem* AParent, TBaseClassifierItem* AnItem,
                                const TBaseClassifierItem* AnAbove) {
  NameAbove();
  Add(AParent, AnItem);
  // Null here means the entry test refused the item, and it must stay hidden. The list has an
  // entry for it because NameAbove ran first.
  if (FEntriesAbove.back()) FEntriesAbove.back() = AnAbove;
}

// Only the address matters: it differs from null and from every item, and is never read through.
const void* TChildrenMap::Anywhere() {
  static const char anywhere = 0;
  return &anywhere;
}

void TChildrenMap::Group() const {
  FGrouped = true;
  // Counted per parent, then each entry put at its parent's next place: the order entered holds.
  FStarts.assign(FParents + 1, 0);
  // Counts are stored one place further on, so that summing gives the starts. Entries for parents
  // 0, 1, 0 give 0, 2, 1 and then 0, 2, 3: parent 0 has places 0 and 1, parent 1 has place 2.
  for (const TEntry& entry : FEntries) ++FStarts[entry.Parent + 1];
  for (size_t n = 1; n <= FParents; ++n) FStarts[n] += FStarts[n - 1];
  std::vector<size_t> next(FStarts.begin(), FStarts.end() - 1);
  FChildren.resize(FEntries.size());
  std::vector<int> hashes(FEntries.size());
  FAbove.assign(FNamesAbove ? FEntries.size() : 0, nullptr);
  for (size_t i = 0; i < FEntries.size(); ++i) {
    const TEntry& entry = FEntries[i];
    const size_t place = next[entry.Parent]++;
    FChildren[place] = entry.Item;
    hashes[place] = entry.Hash;
    if (FNamesAbove) FAbove[place] = FEntriesAbove[i];
  }
  // Each group cleared of repeats and moved down behind the previous one.
  std::vector<quint64> keys;
  size_t end = 0;
  for (size_t n = 0; n < FParents; ++n) {
    const size_t begin = FStarts[n];
    // The next start still has its first value here, because only starts up to n have been
    // rewritten.
    const size_t count = FStarts[n + 1] - begin;
    const size_t kept = DropRepeats(FChildren.data() + begin, hashes.data() + begin,
                                    FNamesAbove ? FAbove.data() + begin : nullptr, count, keys);
    // The groups move towards the front, so a forward move is right even where source and target
    // overlap. With groups of 3 and 2 and one repeat in the first, the second moves from place 3
    // to place 2.
    std::move(FChildren.begin() + static_cast<std::ptrdiff_t>(begin),
              FChildren.begin() + static_cast<std::ptrdiff_t>(begin + kept),
              FChildren.begin() + static_cast<std::ptrdiff_t>(end));
    if (FNamesAbove)
      std::move(FAbove.begin() + static_cast<std::ptrdiff_t>(begin),
                FAbove.begin() + static_cast<std::ptrdiff_t>(begin + kept),
                FAbove.begin() + static_cast<std::ptrdiff_t>(end));
    FStarts[n] = end;
    end += kept;
  }
  // Closes the last group, whose length Find takes from the difference of two starts.
  FStarts[FParents] = end;
  FChildren.resize(end);
  if (FNamesAbove) FAbove.resize(end);
  // Sixteen bits a parent: most items looked up are leaves, and their test stays in the caches.
  size_t bits = 4096;
  while (bits < 16 * FParents) bits *= 2;
  // 1000 parents need 16000 bits, rounded up to 16384, or 256 words. A power of two lets the
  // lookups mask the hash.
  FParentBits.assign(bits / 64, 0);
  for (const TSlot& slot : FSlots)
    if (slot.Parent) {
      // Find and Prefetch must compute the bit in exactly this way, or real parents would be taken
      // for leaves.
      const size_t bit = MixAddress(slot.Parent) >> 7 & (bits - 1);
      FParentBits[bit / 64] |= quint64(1) << (bit % 64);
    }
}

// AChildren must be a span returned by Find, as its offset within the grouped children locates the
// matching part. An empty result means that no child has a requirement.
std::span<const void* const> TChildrenMap::AboveOf(std::span<TBaseClassifierItem* const> AChildren) const {
  if (!FNamesAbove || AChildren.empty()) return {};
  const size_t begin = static_cast<size_t>(AChildren.data() - FChildren.data());
  return {FAbove.data() + begin, AChildren.size()};
}

// Just a hint to the processor: it neither groups nor changes the map. Items whose bit shows they
// are no parents are passed over, as their slot will not be read.
void TChildrenMap::Prefetch(const TBaseClassifierItem* AParent) const {
  if (FSlots.empty()) return;
  if (!FParentBits.empty()) {
    const size_t bit = MixAddress(AParent) >> 7 & (FParentBits.size() * 64 - 1);
    if (!(FParentBits[bit / 64] >> (bit % 64) & 1)) return;
  }
  __builtin_prefetch(&FSlots[MixAddress(AParent) & (FSlots.size() - 1)]);
}

std::span<TBaseClassifierItem* const> TChildrenMap::Find(const TBaseClassifierItem* AParent) const {
  if (FSlots.empty()) return {};
  // Grouping is put off to the first lookup after an Add, so a run of Adds pays for it once.
  if (!FGrouped) Group();
  const size_t bit = MixAddress(AParent) >> 7 & (FParentBits.size() * 64 - 1);
  // A clear bit proves the item has no children. A set bit may come from another parent, so the
  // table still has to confirm it.
  if (!(FParentBits[bit / 64] >> (bit % 64) & 1)) return {};
  const TSlot& slot = FSlots[SlotOf(AParent)];
  if (!slot.Parent) return {};
  const size_t n = slot.Number - 1;
  return {FChildren.data() + FStarts[n], FStarts[n + 1] - FStarts[n]};
}

THierarchyViewItem* THierarchyView::GetRootItem(int AIndex) const {
  if (AIndex < 0) AssertionFailed("THierarchyView.GetRootItem: negative index");
  if (AIndex >= GetRootCount()) throw EArgumentOutOfRangeException();
  return FRootItems[static_cast<size_t>(AIndex)].get();
}

// The pointers refer to nodes the view owns and go stale with the next change to the tree.
const std::vector<THierarchyViewItem*>& THierarchyView::Flat() const {
  if (!FFlatValid) {
    FFlat.clear();
    // Depth first without recursion: the nodes still to visit, the next one last.
    std::vector<THierarchyViewItem*> pending;
    // Pushed in reverse, so the first root is taken first, and children likewise below. Roots A
    // with A1 and A2, then B, come out as A, A1, A2, B.
    for (auto root = FRootItems.rbegin(); root != FRootItems.rend(); ++root) pending.push_back(root->get());
    while (!pending.empty()) {
      THierarchyViewItem* node = pending.back();
      pending.pop_back();
      FFlat.push_back(node);
      for (auto child = node->FItems.rbegin(); child != node->FItems.rend(); ++child)
        pending.push_back(child->get());
    }
    FFlatValid = true;
  }
  return FFlat;
}

int THierarchyView::GetFlatCount() const { return static_cast<int>(Flat().size()); }

// Any index out of range gives null, where GetRootItem throws.
THierarchyViewItem* THierarchyView::GetFlatItem(int AIndex) const {
  const auto& flat = Flat();
  return AIndex >= 0 && AIndex < static_cast<int>(flat.size()) ? flat[static_cast<size_t>(AIndex)] : nullptr;
}

// A separate list, so it keeps its length when the view drops its flat order; the nodes in it
// still belong to the view.
IList<THierarchyViewItem*> THierarchyView::GetFlatItemList() const {
  auto result = TCollections::CreateList<THierarchyViewItem*>();
  const auto& flat = Flat();
  result->SetCapacity(static_cast<int>(flat.size()));
  for (THierarchyViewItem* node : flat) result->Add(node);
  return result;
}

QString THierarchyView::ToString() const {
  QString result = u"THierarchyView: self = "_s + OVLAddressToHex(this) + u", FRootItems = "_s +
                   OVLAddressToHex(&FRootItems) + u", FRootItems.Count = "_s +
                   QString::number(GetRootCount()) + u"\r\n"_s;
  for (const auto& root : FRootItems) result += root->ToStringRecursive(0);
  return result;
}
