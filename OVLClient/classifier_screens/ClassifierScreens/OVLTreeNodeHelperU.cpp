/*
 * Walks a tree list's nodes, picks and moves its focus, renumbers stored sort orders, tests
 * required cell values and compares sibling nodes. Apart from ForeachByChildNode, which reads the
 * data source itself, the tree walks and position tests see the tree as shown, so filtering and
 * sorting shape their results. Renumbering descends from a parent and hands the shown positions to
 * SetSortOrder, which saves what changed. The comparers keep no state: a node's item comes from a
 * function the caller passes in.
 */
#include "ClassifierScreens/OVLTreeNodeHelperU.h"

#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/ViewHelpersU.h"
#include "OVLUndoControllerU.h"
#include "platform/widgets/OVLTreeList.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Walks a model's indexes depth first; false from AVisit stops the walk.
bool WalkModel(const QAbstractItemModel* AModel, const QModelIndex& AParent,
               const std::function<bool(const QModelIndex&)>& AVisit) {
  // The row count is read once per level, so AVisit must not add or remove rows while the walk
  // runs.
  const int count = AModel->rowCount(AParent);
  for (int row = 0; row < count; ++row) {
    const QModelIndex child = AModel->index(row, 0, AParent);
    // The node is visited before its children, and a false from any depth ends the levels above it
    // too.
    if (!AVisit(child) || !WalkModel(AModel, child, AVisit)) return false;
  }
  return true;
}

// Walks the shown nodes in display order, open or not; false from AVisit stops the walk.
bool WalkShown(const TOVLTreeList* ATree, const QModelIndex& AParent,
               const std::function<bool(const QModelIndex&)>& AVisit) {
  // A node the filter hides is not among the children here, so its whole subtree is left out as
  // well.
  for (int position = 0, count = ATree->ChildCount(AParent); position < count; ++position) {
    const QModelIndex child = ATree->Child(AParent, position);
    if (!AVisit(child) || !WalkShown(ATree, child, AVisit)) return false;
  }
  return true;
}

// The last shown node of ANode's subtree in tree order (ANode itself without children).
QModelIndex LastDescendant(const TOVLTreeList* ATree, QModelIndex ANode) {
  while (ATree->ChildCount(ANode) > 0) ANode = ATree->Child(ANode, ATree->ChildCount(ANode) - 1);
  return ANode;
}

// The next shown node in tree order after ANode, its own children included; invalid at the end.
QModelIndex NextInTreeOrder(const TOVLTreeList* ATree, const QModelIndex& ANode) {
  // With top-level A (children a1, a2) and B: after A comes a1, after a1 comes a2, and after a2
  // comes B.
  if (ATree->ChildCount(ANode) > 0) return ATree->Child(ANode, 0);
  // Climbs until a node on the way up has a next sibling: a2 is a last child, so the loop goes on
  // with A and finds B. The parent of a top-level node is invalid and stands for the root, so the
  // climb ends after the last top-level node.
  for (QModelIndex node = ANode; node.isValid(); node = node.parent()) {
    const QModelIndex parent = node.parent();
    const int position = ATree->PositionOf(node);
    if (position + 1 < ATree->ChildCount(parent)) return ATree->Child(parent, position + 1);
  }
  return {};
}

// The reverse step: before B comes a2, the last node under A; before a1 comes A; before A there is
// nothing, so the index is invalid.
QModelIndex PreviousInTreeOrder(const TOVLTreeList* ATree, const QModelIndex& ANode) {
  const int position = ATree->PositionOf(ANode);
  if (position > 0) return LastDescendant(ATree, ATree->Child(ANode.parent(), position - 1));
  return ANode.parent();
}

// Null covers three cases alike: no function given, no item on the node, or an item without a
// stored sort order.
TBaseSortedNameHierarchyClassifierItem* SortedItemOf(const TNodeItemFunc& AnItemOf,
                                                     const QModelIndex& ANode) {
  return AnItemOf ? dynamic_cast<TBaseSortedNameHierarchyClassifierItem*>(AnItemOf(ANode)) : nullptr;
}

// Numbering starts at 0 under every parent, so A and B get 0 and 1, and a1 and a2 also get 0 and
// 1. AnItemOf must be set, which the callers check. A node without a sorted item makes
// SetSortOrder throw, and the nodes before it then keep their new numbers.
void NumberChildren(TOVLTreeList* ATreeList, const QModelIndex& AParent, const TNodeItemFunc& AnItemOf) {
  for (int position = 0, count = ATreeList->ChildCount(AParent); position < count; ++position) {
    const QModelIndex child = ATreeList->Child(AParent, position);
    TOVLTreeNodeHelper::SetSortOrder(AnItemOf(child), position);
    NumberChildren(ATreeList, child, AnItemOf);
  }
}

}  // namespace

void TOVLTreeNodeHelper::ForeachNode(TOVLTreeList* ATreeList, const TForeachNodeFunc& AForeachMethod) {
  if (!ATreeList || !AForeachMethod) return;
  WalkShown(ATreeList, {}, AForeachMethod);
}

void TOVLTreeNodeHelper::ForeachByChildNode(TOVLTreeList* ATreeList, const TForeachNodeProc& AForeachMethod) {
  if (!ATreeList || !AForeachMethod || !ATreeList->DataSource()) return;
  // The visitor answers true for any node, so this walk has no early stop.
  WalkModel(ATreeList->DataSource(), {}, [&](const QModelIndex& ANode) {
    AForeachMethod(ANode);
    return true;
  });
}

// Works on the tree as it stands before the deletion. With top-level A (a1, a2) and B (b1):
// focused a1 gives a2, a2 gives a1, b1 gives B, and B gives a2.
QModelIndex TOVLTreeNodeHelper::GetNextFocusedNodeForDelete(TOVLTreeList* ATreeList) {
  if (!ATreeList) return {};
  const QModelIndex firstTop = ATreeList->Child({}, 0);
  // The focus may be on any cell of the row; children and positions belong to column 0.
  const QModelIndex focused = ATreeList->FocusedNode().siblingAtColumn(0);
  const int position = ATreeList->PositionOf(focused);
  if (!focused.isValid() || position < 0) return firstTop;
  const QModelIndex parent = focused.parent();
  const int siblings = ATreeList->ChildCount(parent);
  QModelIndex result;
  if (position == 0) {
    if (siblings == 1) {
      result = parent;
    } else {
      // A node with children reaches its first child; the caller treats a removed node as absent.
      result = NextInTreeOrder(ATreeList, focused);
      if (!result.isValid()) result = parent;
    }
  } else {
    const QModelIndex start = siblings == 1 ? parent : focused;
    result = PreviousInTreeOrder(ATreeList, start);
  }
  // A lone top-level node has an invalid parent, so it ends up here and the answer is that node
  // itself.
  if (!result.isValid()) result = firstTop;
  return result;
}

void TOVLTreeNodeHelper::SetFocusedNode(TOVLTreeList* ATreeList, const QModelIndex& AFocusedNode) {
  if (!ATreeList) return;
  // Source indexes of column 0 already stand for the first column.
  ATreeList->SetFocusedNode(AFocusedNode.isValid() ? AFocusedNode.siblingAtColumn(0) : AFocusedNode);
}

// The position counts shown siblings, so filtering or another sort order can change the answer.
bool TOVLTreeNodeHelper::IsFirstChildNode(TOVLTreeList* ATreeList, const QModelIndex& ANode) {
  if (!ATreeList || !ANode.isValid()) return false;
  return ATreeList->PositionOf(ANode) == 0;
}

void TOVLTreeNodeHelper::MoveFocusedNode(TOVLTreeList* ATreeList, bool AMoveDown,
                                         const TNodeItemFunc& AnItemOf) {
  if (!ATreeList) return;
  const QModelIndex focusedNode = ATreeList->FocusedNode().siblingAtColumn(0);
  const int position = ATreeList->PositionOf(focusedNode);
  if (!focusedNode.isValid() || position < 0) return;
  const int otherPosition = AMoveDown ? position + 1 : position - 1;
  // At either end there is no partner to swap with: position 0 moving up gives -1, and the last of
  // 3 moving down gives 3.
  if (otherPosition < 0 || otherPosition >= ATreeList->ChildCount(focusedNode.parent())) return;
  const QModelIndex other = ATreeList->Child(focusedNode.parent(), otherPosition);
  auto* item = SortedItemOf(AnItemOf, focusedNode);
  auto* otherItem = SortedItemOf(AnItemOf, other);
  // Both items are resolved before anything is written, so a node without a sorted item leaves its
  // neighbour untouched.
  if (!item || !otherItem) return;
  // Items with orders 4 and 5 end with 5 and 4; the other siblings are not renumbered.
  const int order = item->GetSortOrder();
  item->SetSortOrder(otherItem->GetSortOrder());
  otherItem->SetSortOrder(order);
  item->SetModified(true);
  otherItem->SetModified(true);
  // The proxy orders siblings by sort order unless the user chose a column; resort either way.
  ATreeList->Proxy()->invalidate();
  // The index belongs to the data source, not to the proxy, so it still names the same node after
  // the resort.
  ATreeList->SetFocusedNode(focusedNode);
}

void TOVLTreeNodeHelper::SetSortOrder(TBaseClassifierItem* AnItem, int ASortOrder) {
  auto* sorted = dynamic_cast<TBaseSortedNameHierarchyClassifierItem*>(AnItem);
  // A null item fails the cast as well and is reported the same way.
  if (!sorted) throw EAssertionFailed(u"Узел не содержит сортируемый элемент справочника"_s);
  // Renumbering calls this for unchanged nodes too: with stored orders 0, 1, 5 only the third is
  // written, as 2.
  if (sorted->GetSortOrder() == ASortOrder) return;
  sorted->SetSortOrder(ASortOrder);
  sorted->SetModified(true);
}

void TOVLTreeNodeHelper::UpdateChildsSortOrder(TOVLTreeList* ATreeList, const QModelIndex& ANode,
                                               const TNodeItemFunc& AnItemOf) {
  if (!ATreeList || !AnItemOf) return;
  // The node itself keeps its number. An invalid ANode stands for the root, so the whole tree is
  // numbered then.
  NumberChildren(ATreeList, ANode.siblingAtColumn(0), AnItemOf);
}

void TOVLTreeNodeHelper::UpdateSortOrder(TOVLTreeList* ATreeList, const TNodeItemFunc& AnItemOf) {
  if (!ATreeList || !AnItemOf) return;
  NumberChildren(ATreeList, {}, AnItemOf);
}

void TOVLTreeNodeHelper::UpdateUnsortedTreeSortOrder(TOVLTreeList* ATreeList, const TNodeItemFunc& AnItemOf) {
  if (!ATreeList) return;
  // The resort makes the shown positions follow the current comparison before they are stored.
  // With a user-chosen column, the order on screen is the one that gets stored.
  if (ATreeList->Proxy()->UserSortColumn() < 0) ATreeList->Proxy()->invalidate();
  UpdateSortOrder(ATreeList, AnItemOf);
}

bool IsRequiredFieldColumn(const QString& AColumnCaptionText) { return AColumnCaptionText.contains(u'*'); }

// The blank test works on the trimmed text: three spaces count as missing, while "0" is a value.
bool IsRequiredValueDefined(const QString& AValue) {
  const QString trimmed = AValue.trimmed();
  return !trimmed.isEmpty() && AValue != u"-"_s && AValue != u"Не определено"_s;
}

// The order of the tests matters: a missing column passes even without a node, but a missing node
// fails once there is a column. In a column "Name*" empty text fails, while a number or an unset
// QVariant passes, as only text is judged.
bool TTreeValidatorHelpers::IsNodeValueCorrect(bool AHasColumn, const QString& AColumnCaption,
                                               const QVariant& AValue, bool AHasNode) {
  if (!AHasColumn) return true;
  if (!AHasNode) return false;
  if (!IsRequiredFieldColumn(AColumnCaption) || AValue.typeId() != QMetaType::QString) return true;
  return IsRequiredValueDefined(AValue.toString());
}

// Unlike a missing node in the tree test, a missing item passes here.
bool TGridValidatorHelpers::IsGridCellValueCorrect(bool AHasItem, const QString& AColumnCaption,
                                                   int AnItemIndex, int ARecordValueCount,
                                                   const QVariant& AValue) {
  if (!AHasItem) return true;
  if (!IsRequiredFieldColumn(AColumnCaption) || AValue.typeId() != QMetaType::QString) return true;
  if (ARecordValueCount < AnItemIndex) return false;
  return IsRequiredValueDefined(AValue.toString());
}

namespace {
int Sign(int AValue) { return AValue < 0 ? -1 : (AValue > 0 ? 1 : 0); }

// A node with an object sorts after one without: 1 when only the first has it, -1 when only the second.
template <class T>
std::optional<int> OnlyOneHas(const T* ALeft, const T* ARight) {
  // No result means that both or neither have an object, so the caller must still handle two
  // nulls.
  if (bool(ALeft) == bool(ARight)) return std::nullopt;
  return ALeft ? 1 : -1;
}

}  // namespace

int THierarchyViewItemComparer::CompareCells(TOVLTreeList* AList, const QModelIndex& ANode1,
                                             const QModelIndex& ANode2) {
  const TOVLTreeRowModel* proxy = AList->Proxy();
  // Reduced to -1, 0 or 1 before the sign is turned, so any int from the comparison can be negated
  // without overflow.
  const int cells = Sign(proxy->CompareSortValues(ANode1, ANode2));
  return proxy->UserSortColumn() >= 0 && proxy->sortOrder() == Qt::DescendingOrder ? -cells : cells;
}

TOVLNodeOrderKey THierarchyViewItemComparer::HierarchyViewClassifierItemKey(
    const QModelIndex& ANode, TClass AClass, const TNodeViewItemFunc& AViewItemOf) {
  // A node with an object sorts after one without.
  TOVLNodeOrderKey key;
  THierarchyViewItem* view = AViewItemOf(ANode);
  if (!view) return key;
  TBaseClassifierItem* item = view->GetClassifierItem();
  // The rank rises as more is known: 1 for a view node without an item, 2 for an item of AClass, 3
  // for a grouping node.
  key.Rank = 1;
  if (!item) return key;
  // Items of the page's class come before the grouping nodes of the same parent.
  if (item->InheritsFrom(AClass)) {
    key.Rank = 2;
    // No text is stored for these items; the flag leaves their order to the cells.
    key.ByCells = true;
    return key;
  }
  key.Rank = 3;
  if (const auto* sorted = dynamic_cast<const TBaseSortedNameHierarchyClassifierItem*>(item)) {
    key.Ordered = true;
    key.Order = sorted->GetSortOrder();
    // Folded once per node here, so that a sort can compare plain code units.
    key.OrderText = FoldShortName(sorted->GetShortName());
  }
  key.Text = FoldShortName(OVLGetDisplayText(item));
  return key;
}

int THierarchyViewItemComparer::CompareHierarchyClassifierItem(TOVLTreeList* AList, const QModelIndex& ANode1,
                                                               const QModelIndex& ANode2,
                                                               bool ANotUseSortOrder,
                                                               const TNodeItemFunc& AnItemOf) {
  TBaseClassifierItem* item1 = AnItemOf(ANode1);
  TBaseClassifierItem* item2 = AnItemOf(ANode2);
  if (auto only = OnlyOneHas(item1, item2)) return *only;
  // Past OnlyOneHas the items are both set or both null, so one test is enough.
  if (!item1) return 0;
  if (!ANotUseSortOrder) {
    const auto* sorted1 = dynamic_cast<const TBaseSortedNameHierarchyClassifierItem*>(item1);
    const auto* sorted2 = dynamic_cast<const TBaseSortedNameHierarchyClassifierItem*>(item2);
    // Orders 2 and 5 answer -1 whatever the cells hold; equal orders go on to the cells.
    if (sorted1 && sorted2 && sorted1->GetSortOrder() != sorted2->GetSortOrder())
      return Sign(sorted1->GetSortOrder() - sorted2->GetSortOrder());
  }
  // Nodes under different parents count as equal, since the cells order siblings only. GetParentId
  // throws for an item that is not a named hierarchy item.
  if (GetParentId(item1) != GetParentId(item2)) return 0;
  return CompareCells(AList, ANode1, ANode2);
}

int THierarchyViewItemComparer::GetParentId(TBaseClassifierItem* AnItem) {
  auto* named = dynamic_cast<TBaseNameHierarchyClassifierItem*>(AnItem);
  if (!named) throw EAssertionFailed(u"Элемент не является именованным элементом иерархии"_s);
  TBaseHierarchyClassifierItem* parent = named->GetParent();
  return parent ? parent->GetID() : 0;
}

// Must fold the same letters as CompareShortNames, or sorting by key and comparing by name would
// differ. Other letters stay as they are: "ab-я" becomes "AB-я".
QString THierarchyViewItemComparer::FoldShortName(const QString& AName) {
  QString result = AName;
  for (qsizetype i = 0; i < result.size(); ++i) {
    const char16_t c = result.at(i).unicode();
    if (c >= u'a' && c <= u'z') result[i] = QChar(static_cast<char16_t>(c - u'a' + u'A'));
  }
  return result;
}

// Folds character by character without building copies. "Ab" and "aB" give 0, "b" against "C"
// gives -1, and "ab" against "abc" gives -1. As letters fold upward, "_" sorts after the Latin
// letters.
int THierarchyViewItemComparer::CompareShortNames(const QString& ALeftName, const QString& ARightName) {
  const auto fold = [](char16_t AChar) -> char16_t {
    return AChar >= u'a' && AChar <= u'z' ? static_cast<char16_t>(AChar - u'a' + u'A') : AChar;
  };
  const qsizetype count = std::min(ALeftName.size(), ARightName.size());
  for (qsizetype i = 0; i < count; ++i) {
    const char16_t left = fold(ALeftName.at(i).unicode());
    const char16_t right = fold(ARightName.at(i).unicode());
    if (left != right) return left < right ? -1 : 1;
  }
  if (ALeftName.size() == ARightName.size()) return 0;
  return ALeftName.size() < ARightName.size() ? -1 : 1;
}
