/*
 * Adds names to tree items and books and, for the sorted kind, keeps a list of raw pointers beside
 * the owning children or roots. The overrides that add, insert, extract or delete update that list
 * together with the base call, so it does not outlive what it points at. Additions only set a
 * changed flag, and the sorted getters sort when they find it set. Writing a sort order directly
 * does not set the flag, so SortChilds, SortItems or UpdateSortedItems must follow before
 * positions are read.
 */
#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>

namespace {

const char* const KNotNamed =
    "TBaseNameClassifierItem.Assign: assigned object not TBaseTBaseNameClassifierItem";

using TSortedList = std::vector<TBaseSortedNameHierarchyClassifierItem*>;

// The sort is stable: items with equal sort orders keep their list order. BySortOrder and
// DeleteChild take the first holder of a number, so their choice among duplicates depends on this.
void SortBySortOrder(TSortedList& AList) {
  std::stable_sort(AList.begin(), AList.end(),
                   [](const auto* a, const auto* b) { return a->GetSortOrder() < b->GetSortOrder(); });
}

int MaxSortOrder(const TSortedList& AList) {
  int result = 0;
  // The flag lets a negative maximum through: a list holding only -1 returns -1, while an empty
  // list returns 0. The numbering of a first child in AddChild rests on this difference.
  bool first = true;
  for (const auto* item : AList) {
    if (first || item->GetSortOrder() > result) result = item->GetSortOrder();
    first = false;
  }
  return result;
}

// Searches by number, not by position, and returns null when no item holds it. Among duplicates
// the first in the list wins, so callers sort first.
TBaseSortedNameHierarchyClassifierItem* BySortOrder(const TSortedList& AList, int ASortOrder) {
  for (auto* item : AList)
    if (item->GetSortOrder() == ASortOrder) return item;
  return nullptr;
}

void Forget(TSortedList& AList, const TBaseClassifierItem* AItem) {
  // Compares addresses only and keeps the order of the remaining items, so no new sort is needed
  // after a removal.
  AList.erase(std::remove(AList.begin(), AList.end(), AItem), AList.end());
}

}  // namespace

// ---- TBaseNameHierarchyClassifierItem ------------------------------------------------------------------

TClass TBaseNameHierarchyClassifierItem::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TBaseNameHierarchyClassifierItem>(
      QStringLiteral("TBaseNameHierarchyClassifierItem"), TBaseHierarchyClassifierItem::ClassInfo(),
      [](auto& c) {
        c.Property(QStringLiteral("Name"), &TBaseNameHierarchyClassifierItem::GetName,
                   &TBaseNameHierarchyClassifierItem::SetName)
            .PropertyMapping(QStringLiteral("Name"))
            .PropertyName(QStringLiteral("Наименование"))
            .PropertyInfo(QStringLiteral("Наименование"), 1)
            .ClassifierXMLImport(QStringLiteral("Name"))
            .UndoField();
        c.Property(QStringLiteral("ShortName"), &TBaseNameHierarchyClassifierItem::GetShortName,
                   &TBaseNameHierarchyClassifierItem::SetShortName)
            .PropertyMapping(QStringLiteral("Identifier"))
            .PropertyName(QStringLiteral("Идентификатор"))
            .PropertyInfo(QStringLiteral("Идентификатор"), 0)
            .ClassifierXMLImport(QStringLiteral("Identifier"))
            .UndoField();
      });
  return &info;
}

void TBaseNameHierarchyClassifierItem::Assign(const TBaseClassifierItem& ASource) {
  TBaseHierarchyClassifierItem::Assign(ASource);
  const auto* source = ObjectCast<TBaseNameHierarchyClassifierItem>(&ASource);
  if (!source) throw std::logic_error(KNotNamed);
  FName = source->FName;
  // Goes through StoreShortName rather than a plain assignment so that ShortNameChanged hears of
  // the copied name.
  StoreShortName(source->FShortName);
}

bool TBaseNameHierarchyClassifierItem::IsEqual(const TBaseClassifierItem* AValue) const {
  const auto* other = ObjectCast<TBaseNameHierarchyClassifierItem>(AValue);
  if (!other) return false;
  return TBaseHierarchyClassifierItem::IsEqual(AValue) && FName == other->FName &&
         FShortName == other->FShortName;
}

bool TBaseNameHierarchyClassifierItem::IsRequiredFieldFilling() const {
  return !FShortName.trimmed().isEmpty();
}

void TBaseNameHierarchyClassifierItem::StoreShortName(const QString& AValue) {
  if (AValue == FShortName) return;
  // Must be taken before the assignment, since ShortNameChanged needs the name the item had until
  // now.
  const QString old = FShortName;
  FShortName = AValue;
  ShortNameChanged(old);
}

QString GetShortNameSafe(const TBaseNameHierarchyClassifierItem* AItem) {
  return AItem ? AItem->GetShortName() : QStringLiteral("Не определено");
}

// ---- TBaseNameHierarchyClassifier ----------------------------------------------------------------------

OVL_DEFINE_CLASS(TBaseNameHierarchyClassifier, TBaseHierarchyClassifier)

TClass TBaseNameHierarchyClassifier::GetItemClass() const {
  return TBaseNameHierarchyClassifierItem::ClassInfo();
}

bool TBaseNameHierarchyClassifier::TryGetItemByShortName(const QString& AShortName,
                                                         TBaseNameHierarchyClassifierItem*& AItem) const {
  AItem = nullptr;
  const QList<TBaseClassifierItem*> found = FindByShortName(AShortName, TShortNameComparison::Exact);
  // A single match needs no walk over the tree. The result of the cast decides the return value,
  // so a match of another class counts as not found.
  if (found.size() == 1) {
    AItem = ObjectCast<TBaseNameHierarchyClassifierItem>(found.first());
  } else if (found.size() > 1) {
    // Several items share the name: the first in flat order.
    ForEachItem([&](TBaseClassifierItem* item) {
      // The walk visits the remaining items too; the test on AItem keeps the first match from
      // being replaced by later ones.
      if (!AItem && found.contains(item)) AItem = ObjectCast<TBaseNameHierarchyClassifierItem>(item);
    });
  }
  return AItem != nullptr;
}

// ---- sorted item ---------------------------------------------------------------------------------------

TClass TBaseSortedNameHierarchyClassifierItem::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TBaseSortedNameHierarchyClassifierItem>(
      QStringLiteral("TBaseSortedNameHierarchyClassifierItem"), TBaseNameHierarchyClassifierItem::ClassInfo(),
      [](auto& c) {
        // The setter stores the number without marking any sorted list as changed, so after writes
        // through this property the list has to be sorted explicitly.
        c.Property(QStringLiteral("SortOrder"), &TBaseSortedNameHierarchyClassifierItem::GetSortOrder,
                   &TBaseSortedNameHierarchyClassifierItem::SetSortOrder)
            .PropertyMapping(QStringLiteral("SortOrder"));
      });
  return &info;
}

void TBaseSortedNameHierarchyClassifierItem::Save() {
  // Only an unplaced item gets a number, so later saves keep its position. With siblings at 0 and
  // 1 the maximum is 1 and this item becomes 2. It is set before the base Save so that the base
  // already sees the final number. A root has no sorted parent and asks its book instead.
  if (FSortOrder == -1) {
    if (auto* parent = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(GetParent()))
      FSortOrder = parent->GetMaxChildSortOrder() + 1;
    else if (auto* book = ObjectCast<TBaseSortedNameHierarchyClassifier>(GetClassifier()))
      FSortOrder = book->GetMaxItemsSortOrder() + 1;
  }
  TBaseNameHierarchyClassifierItem::Save();
}

TBaseHierarchyClassifierItem* TBaseSortedNameHierarchyClassifierItem::AddChild() {
  TBaseHierarchyClassifierItem* child = TBaseNameHierarchyClassifierItem::AddChild();
  auto* sorted = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(child);
  if (!sorted) return child;
  FSortedChilds.push_back(sorted);  // among the children for the maximum, with its -1
  // The new child is already in the list, so the first one sees a maximum of -1 and gets 0; the
  // next sees 0 and gets 1. Computed before the push, the empty list would give 0 and the first
  // child would start at 1.
  if (sorted->FSortOrder == -1) sorted->FSortOrder = GetMaxChildSortOrder() + 1;
  FSortedChildChanged = true;
  return child;
}

void TBaseSortedNameHierarchyClassifierItem::DeleteChild(TBaseHierarchyClassifierItem* AChild) {
  auto* sorted = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(AChild);
  // Renumbering is limited to actual children of this item; anything else goes straight to the
  // base call with the siblings untouched.
  if (sorted && IndexOfChild(AChild) >= 0) {
    // The holders of the sort orders as they were, the first in sorted order for each: one pass, so that
    // closing a gap stays linear in the number of siblings.
    if (FSortedChildChanged) SortChilds();
    QHash<int, TBaseSortedNameHierarchyClassifierItem*> holders;
    holders.reserve(static_cast<qsizetype>(FSortedChilds.size()));
    // The list is sorted here, so for duplicates the map keeps the earliest one, and moving that
    // one down leaves the list in ascending order.
    for (auto* child : FSortedChilds)
      if (!holders.contains(child->FSortOrder)) holders.insert(child->FSortOrder, child);
    // With orders 0, 1, 2, 4 and 1 deleted, 2 becomes 1, then 3 has no holder and the loop stops,
    // leaving 0, 1, 4. The lookups use the orders as they were before the loop, so a sibling just
    // moved is not met again.
    for (int order = sorted->FSortOrder + 1;; ++order) {
      TBaseSortedNameHierarchyClassifierItem* sibling = holders.value(order, nullptr);
      if (!sibling) break;
      sibling->FSortOrder = order - 1;
      sibling->SetModified(true);
    }
    // Has to come before the base call, which deletes the child; the list would otherwise hold a
    // dangling pointer.
    Forget(FSortedChilds, AChild);
  }
  TBaseNameHierarchyClassifierItem::DeleteChild(AChild);
}

// The sorted view must never keep a child that left: it would point at an item someone else frees.
std::unique_ptr<TBaseHierarchyClassifierItem> TBaseSortedNameHierarchyClassifierItem::ExtractChild(
    TBaseHierarchyClassifierItem* AChild) {
  std::unique_ptr<TBaseHierarchyClassifierItem> child =
      TBaseNameHierarchyClassifierItem::ExtractChild(AChild);
  // Unlike DeleteChild, this closes no gap: the siblings keep their sort orders. A null result
  // means nothing left, and the list stays as it is.
  if (child) Forget(FSortedChilds, child.get());
  return child;
}

void TBaseSortedNameHierarchyClassifierItem::InsertChild(
    std::unique_ptr<TBaseHierarchyClassifierItem> AChild) {
  // The pointer is taken before the move, which leaves AChild empty. The child keeps the sort
  // order it brings; one still at -1 sorts ahead of non-negative orders until it is saved.
  auto* sorted = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(AChild.get());
  TBaseNameHierarchyClassifierItem::InsertChild(std::move(AChild));
  if (sorted) {
    FSortedChilds.push_back(sorted);
    FSortedChildChanged = true;
  }
}

int TBaseSortedNameHierarchyClassifierItem::GetMaxChildSortOrder() const {
  return MaxSortOrder(FSortedChilds);
}

TBaseSortedNameHierarchyClassifierItem* TBaseSortedNameHierarchyClassifierItem::GetSortedChild(int AIndex) {
  if (FSortedChildChanged) SortChilds();
  // AIndex is a position in the sorted list, not a sort order. An index out of range throws
  // std::out_of_range, a negative one too, since the cast turns it into a huge value.
  return FSortedChilds.at(static_cast<size_t>(AIndex));
}

TBaseSortedNameHierarchyClassifierItem* TBaseSortedNameHierarchyClassifierItem::GetSortedChildBySortOrder(
    int ASortOrder) {
  if (FSortedChildChanged) SortChilds();
  return BySortOrder(FSortedChilds, ASortOrder);
}

void TBaseSortedNameHierarchyClassifierItem::SortChilds() {
  SortBySortOrder(FSortedChilds);
  FSortedChildChanged = false;
}

// Rebuilds the list from the owned children, dropping whatever it held, and sorts at once.
// Children of another class are left out, so the list can be shorter than Childs().
void TBaseSortedNameHierarchyClassifierItem::UpdateSortedItems() {
  FSortedChilds.clear();
  for (const auto& child : Childs())
    if (auto* sorted = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(child.get()))
      FSortedChilds.push_back(sorted);
  SortChilds();
}

// ---- sorted book ---------------------------------------------------------------------------------------

OVL_DEFINE_CLASS(TBaseSortedNameHierarchyClassifier, TBaseNameHierarchyClassifier)

TClass TBaseSortedNameHierarchyClassifier::GetItemClass() const {
  return TBaseSortedNameHierarchyClassifierItem::ClassInfo();
}

TBaseHierarchyClassifierItem* TBaseSortedNameHierarchyClassifier::AddRootItem() {
  TBaseHierarchyClassifierItem* root = TBaseNameHierarchyClassifier::AddRootItem();
  auto* sorted = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(root);
  if (!sorted) return root;
  FSortedItems.push_back(sorted);  // among the roots for the maximum, with its -1
  // Numbers roots as AddChild numbers children: the first gets 0, the next 1. A root that already
  // carries a sort order keeps it.
  if (sorted->GetSortOrder() == -1) sorted->SetSortOrder(GetMaxItemsSortOrder() + 1);
  FSortedItemChanged = true;
  return root;
}

void TBaseSortedNameHierarchyClassifier::DeleteRootItem(int AnIndex) {
  // The root must leave the list while GetItem can still find it, before the base deletes it. The
  // range check keeps GetItem from being called with a bad index, which is passed on to the base
  // as it is.
  if (AnIndex >= 0 && AnIndex < GetRootItemCount()) Forget(FSortedItems, GetItem(AnIndex));
  TBaseNameHierarchyClassifier::DeleteRootItem(AnIndex);
}

std::unique_ptr<TBaseClassifierItem> TBaseSortedNameHierarchyClassifier::ExtractItem(
    TBaseClassifierItem* AnItem) {
  std::unique_ptr<TBaseClassifierItem> item = TBaseNameHierarchyClassifier::ExtractItem(AnItem);
  // The returned pointer still owns the item, so its address can be compared after the base call.
  // The other roots are not renumbered.
  if (item) Forget(FSortedItems, item.get());
  return item;
}

int TBaseSortedNameHierarchyClassifier::Insert(std::unique_ptr<TBaseClassifierItem> AnItem) {
  auto* sorted = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(AnItem.get());
  // The index returned is the one the base reports, not the place in the sorted list, which is
  // settled only at the next sort.
  const int index = TBaseNameHierarchyClassifier::Insert(std::move(AnItem));
  if (sorted) {
    FSortedItems.push_back(sorted);
    FSortedItemChanged = true;
  }
  return index;
}

int TBaseSortedNameHierarchyClassifier::GetMaxItemsSortOrder() const { return MaxSortOrder(FSortedItems); }

TBaseSortedNameHierarchyClassifierItem* TBaseSortedNameHierarchyClassifier::GetSortedItem(int AnIndex) {
  if (FSortedItemChanged) SortItems();
  // Same contract as GetSortedChild: a position, checked by at(), which throws when it is out of
  // range.
  return FSortedItems.at(static_cast<size_t>(AnIndex));
}

TBaseSortedNameHierarchyClassifierItem* TBaseSortedNameHierarchyClassifier::GetSortedItemBySortOrder(
    int ASortOrder) {
  if (FSortedItemChanged) SortItems();
  return BySortOrder(FSortedItems, ASortOrder);
}

void TBaseSortedNameHierarchyClassifier::SortItems() {
  SortBySortOrder(FSortedItems);
  FSortedItemChanged = false;
}

// Needed when roots or their sort orders changed without passing through the methods above; it
// starts again from Items() and leaves the changed flag cleared.
void TBaseSortedNameHierarchyClassifier::UpdateSortedItems() {
  FSortedItems.clear();
  for (const auto& root : Items())
    if (auto* sorted = ObjectCast<TBaseSortedNameHierarchyClassifierItem>(root.get()))
      FSortedItems.push_back(sorted);
  SortItems();
}
