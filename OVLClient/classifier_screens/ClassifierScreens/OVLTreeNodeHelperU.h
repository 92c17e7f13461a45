#pragma once

// Tree and view helpers of the reference-book pages: walking a tree list, the node to focus after a
// deletion, the sort order of sorted tree books (move up and down, renumbering), the required-value
// tests of the content styles and the short-name ordering of the tree pages.
//
// Nodes are indexes of the tree's data source; "visible" and "displayed order" are those of the tree's
// proxy (filtered and sorted). The item of a node comes from a TNodeItemFunc, usually the page's
// GetClassifierItem. Window thread only.

#include "Common/OVLClassInfoU.h"
#include "platform/widgets/OVLItemViews.h"

#include <QModelIndex>
#include <QString>
#include <QVariant>

#include <functional>

class TOVLTreeList;
class TBaseClassifierItem;
class THierarchyViewItem;

using TForeachNodeFunc = std::function<bool(const QModelIndex& ANode)>;
using TForeachNodeProc = std::function<void(const QModelIndex& ANode)>;
using TNodeItemFunc = std::function<TBaseClassifierItem*(const QModelIndex& ANode)>;

class TOVLTreeNodeHelper final {
 public:
  // Visible nodes in tree order (a node, its children, then its next sibling; collapsed branches
  // included) until AForeachMethod answers false.
  static void ForeachNode(TOVLTreeList* ATreeList, const TForeachNodeFunc& AForeachMethod);
  // Every node of the data source, depth first, hidden ones included.
  static void ForeachByChildNode(TOVLTreeList* ATreeList, const TForeachNodeProc& AForeachMethod);
  // Chosen before the focused node is deleted: its parent when it is an only child, the node after it
  // when it is a first child, else the node before it; the first top-level node when none fits.
  static QModelIndex GetNextFocusedNodeForDelete(TOVLTreeList* ATreeList);
  static void SetFocusedNode(TOVLTreeList* ATreeList, const QModelIndex& AFocusedNode);
  static bool IsFirstChildNode(TOVLTreeList* ATreeList, const QModelIndex& ANode);
  // Swaps the sort orders of the focused item and its previous (next) sibling and saves both; nothing at
  // the ends of the sibling list.
  static void MoveFocusedNode(TOVLTreeList* ATreeList, bool AMoveDown, const TNodeItemFunc& AnItemOf);
  // Saves the item only when its sort order changes. The node must carry a sorted tree item.
  static void SetSortOrder(TBaseClassifierItem* AnItem, int ASortOrder);
  // Numbers the children 0, 1, 2 ... in displayed order, recursively.
  static void UpdateChildsSortOrder(TOVLTreeList* ATreeList, const QModelIndex& ANode,
                                    const TNodeItemFunc& AnItemOf);
  static void UpdateSortOrder(TOVLTreeList* ATreeList, const TNodeItemFunc& AnItemOf);
  // Without a user-chosen sort column, orders the nodes by the tree's comparison, then numbers them.
  static void UpdateUnsortedTreeSortOrder(TOVLTreeList* ATreeList, const TNodeItemFunc& AnItemOf);
};

// Required columns carry an asterisk in their caption.
bool IsRequiredFieldColumn(const QString& AColumnCaptionText);
// Empty, blank, "-" and "Не определено" stand for a missing value.
bool IsRequiredValueDefined(const QString& AValue);

class TTreeValidatorHelpers final {
 public:
  // AColumnCaption empty with AHasColumn false: no column, always correct.
  static bool IsNodeValueCorrect(bool AHasColumn, const QString& AColumnCaption, const QVariant& AValue,
                                 bool AHasNode);
};

class TGridValidatorHelpers final {
 public:
  // ARecordValueCount below AnItemIndex: the record is short of the column, not correct.
  static bool IsGridCellValueCorrect(bool AHasItem, const QString& AColumnCaption, int AnItemIndex,
                                     int ARecordValueCount, const QVariant& AValue);
};

using TNodeViewItemFunc = std::function<THierarchyViewItem*(const QModelIndex& ANode)>;

// The order of sibling nodes of the classifier trees; each answers -1, 0 or 1. "The cells" are the two
// nodes' values in the tree's sort column (column 0 ascending while the user chose none).
class THierarchyViewItemComparer final {
 public:
  // Trees of the complex pages: items of AClass before grouping nodes, grouping nodes by their stored
  // order (sorted books) or their texts, items of AClass by the cells. Nodes without a view node or item
  // come first. The key of one node, read once per sort.
  static TOVLNodeOrderKey HierarchyViewClassifierItemKey(const QModelIndex& ANode, TClass AClass,
                                                         const TNodeViewItemFunc& AViewItemOf);
  // Tree pages of reference books: the stored order first unless ANotUseSortOrder, then the cells.
  static int CompareHierarchyClassifierItem(TOVLTreeList* AList, const QModelIndex& ANode1,
                                            const QModelIndex& ANode2, bool ANotUseSortOrder,
                                            const TNodeItemFunc& AnItemOf);
  // 0 for a top-level item. The item must be a named hierarchy item.
  static int GetParentId(TBaseClassifierItem* AnItem);
  // Code-unit order with only a..z folded onto A..Z; a prefix sorts first. -1, 0 or 1.
  static int CompareShortNames(const QString& ALeftName, const QString& ARightName);
  // The name with a..z folded onto A..Z: code-unit order of the results is CompareShortNames.
  static QString FoldShortName(const QString& AName);

 private:
  static int CompareCells(TOVLTreeList* AList, const QModelIndex& ANode1, const QModelIndex& ANode2);
};
