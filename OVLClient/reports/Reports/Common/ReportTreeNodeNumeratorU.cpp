#include "Reports/Common/ReportTreeNodeNumeratorU.h"

#include <algorithm>
#include <memory>
#include <vector>

TNodeNumber::TNodeNumber(const TReportTreeNode* ANode, const TNodeNumber* AParentNodeNumber, int ALevel,
                         bool AnIsFake, int ANumber)
    : FNode(ANode),
      FParentNodeNumber(AParentNodeNumber),
      FLevel(ALevel),
      FIsFake(AnIsFake),
      FNumber(ANumber) {
  // The parent's text is complete when a child is numbered: each number extends it once.
  const QString own = QString::number(ANumber) + u'.';
  FFull.FNumber = AParentNodeNumber ? AParentNodeNumber->FFull.FNumber + own : own;
  if (AParentNodeNumber) FFull.FIndent = AParentNodeNumber->FFull.FIndent + QStringLiteral("  ");
}

namespace {

class TNumberingRun final {
 public:
  explicit TNumberingRun(const TChildToAllParentsMap& AChildToParentsMap) : FParents(AChildToParentsMap) {}

  void NumberSubtree(const TReportTreeNodePtr& ANode) {
    Number(ANode);
    for (const TReportTreeNodePtr& child : *ANode->GetChilds()) NumberSubtree(child);
  }

  TNodeNumbers Result() const {
    TNodeNumbers result;
    result.reserve(static_cast<qsizetype>(FNumbers.size()));
    for (const auto& number : FNumbers)
      if (!number->GetIsFake()) result.insert(number->GetNode(), number->GetFullNumberAndIndent());
    return result;
  }

 private:
  // The ancestors of a node's item, nearest first: from the map, or for items the view does not hold
  // (devices and functions hung under leaves) the parent node's item followed by its own ancestors.
  QList<TBaseClassifierItem*> Ancestors(const TReportTreeNode& ANode) const {
    if (const auto found = FParents.constFind(ANode.GetItem()); found != FParents.cend())
      return found.value();
    QList<TBaseClassifierItem*> result;
    const TReportTreeNodePtr parent = ANode.GetParent();
    if (!parent || !parent->GetItem()) return result;
    result.append(parent->GetItem());
    result.append(Ancestors(*parent));
    return result;
  }

  TBaseClassifierItem* ParentItem(const TReportTreeNode& ANode) const {
    if (const auto found = FParents.constFind(ANode.GetItem()); found != FParents.cend())
      return found.value().isEmpty() ? nullptr : found.value().first();
    const TReportTreeNodePtr parent = ANode.GetParent();
    return parent ? parent->GetItem() : nullptr;
  }

  // The next first-level number without a parent, else the parent item's next child number.
  const TNodeNumber* Make(const TReportTreeNode* ANode, const TNodeNumber* AParent,
                          const TBaseClassifierItem* AParentItem, int ALevel, bool AnIsFake,
                          const TBaseClassifierItem* AnItem) {
    const int number = AParent ? FNextChild[AParentItem]++ : FNextFirst++;
    FNumbers.push_back(std::make_unique<TNodeNumber>(ANode, AParent, ALevel, AnIsFake, number));
    const TNodeNumber* result = FNumbers.back().get();
    FItemNumber.insert(AnItem, result);
    FNextChild.insert(AnItem, 1);
    return result;
  }

  // Placeholders for the unnumbered ancestors of ANode, from the top down; one per level from 1.
  void MakePlaceholders(const TReportTreeNode& ANode) {
    QList<TBaseClassifierItem*> ancestors = Ancestors(ANode);
    std::reverse(ancestors.begin(), ancestors.end());
    const TNodeNumber* current = nullptr;
    const TBaseClassifierItem* currentItem = nullptr;
    for (qsizetype i = 0; i < ancestors.size(); ++i) {
      const TBaseClassifierItem* item = ancestors.at(i);
      const TNodeNumber* number = FItemNumber.value(item, nullptr);
      current = number ? number : Make(&ANode, current, currentItem, static_cast<int>(i) + 1, true, item);
      currentItem = item;
    }
  }

  void Number(const TReportTreeNodePtr& ANode) {
    const TReportTreeNode& node = *ANode;
    const TNodeNumber* parent = nullptr;
    const TBaseClassifierItem* parentItem = node.GetLevel() > 1 ? ParentItem(node) : nullptr;
    if (parentItem) {
      if (!FItemNumber.contains(parentItem)) MakePlaceholders(node);
      parent = FItemNumber.value(parentItem, nullptr);
    }
    Make(&node, parent, parentItem, node.GetLevel(), false, node.GetItem());
  }

  const TChildToAllParentsMap& FParents;
  int FNextFirst = 1;
  QHash<const TBaseClassifierItem*, int> FNextChild;
  QHash<const TBaseClassifierItem*, const TNodeNumber*> FItemNumber;
  std::vector<std::unique_ptr<TNodeNumber>> FNumbers;  // owns every number of the run
};

}  // namespace

TNodeNumbers TReportTreeNodeNumerator::EnumerateNodes(const TReportTreeNodePtr& ARootNode,
                                                      const TChildToAllParentsMap& AChildToParentsMap) {
  if (!ARootNode) return {};
  TNumberingRun run(AChildToParentsMap);
  for (const TReportTreeNodePtr& child : *ARootNode->GetChilds()) run.NumberSubtree(child);
  return run.Result();
}
