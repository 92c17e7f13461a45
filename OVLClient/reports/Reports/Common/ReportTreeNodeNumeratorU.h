#pragma once

// Hierarchical numbers ("1.", "1.2.", "1.2.3.") and indents for the rows of a report item tree. The tree
// holds only the chosen group items, so an item may hang below ancestors of the grouping that were not
// chosen: those get placeholder numbers that show inside their descendants' numbers but make no row.
//
//   TNodeNumbers numbers = TReportTreeNodeNumerator::EnumerateNodes(root, childToParents);
//   numbers.value(node.get()).FNumber    // "1.1.1."
//   numbers.value(node.get()).FIndent    // four spaces at level 3
//
// A run keeps no state between calls.

#include "Reports/Common/OVLReportHierarchyCommonU.h"

#include <QHash>
#include <QString>

struct TNodeNumberAndIndent {
  QString FNumber;
  QString FIndent;
};

// The number of one node, real or placeholder; its parent number is not owned.
class TNodeNumber final {
 public:
  TNodeNumber(const TReportTreeNode* ANode, const TNodeNumber* AParentNodeNumber, int ALevel, bool AnIsFake,
              int ANumber);

  // "%d." of each number from the top down, and two spaces per number above this one.
  TNodeNumberAndIndent GetFullNumberAndIndent() const { return FFull; }

  const TReportTreeNode* GetNode() const { return FNode; }
  const TNodeNumber* GetParentNodeNumber() const { return FParentNodeNumber; }
  int GetLevel() const { return FLevel; }
  bool GetIsFake() const { return FIsFake; }
  int GetNumber() const { return FNumber; }

 private:
  const TReportTreeNode* FNode;
  const TNodeNumber* FParentNodeNumber;
  int FLevel;
  bool FIsFake;
  int FNumber;
  TNodeNumberAndIndent FFull;
};

// Node -> its number and indent; every node below the root has one.
using TNodeNumbers = QHash<const TReportTreeNode*, TNodeNumberAndIndent>;

class TReportTreeNodeNumerator final {
 public:
  TReportTreeNodeNumerator() = delete;
  // ARootNode is the item tree's root (no item, no number); AChildToParentsMap the map over its view.
  static TNodeNumbers EnumerateNodes(const TReportTreeNodePtr& ARootNode,
                                     const TChildToAllParentsMap& AChildToParentsMap);
};
