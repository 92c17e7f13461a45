#pragma once

// The parent relation of the regulatory forms (a function's device, a device's energy object, an energy
// object's group item of the grouping, a tree item's parent) offered as crawlers, and the report item
// tree: the chosen group items arranged as in the grouping view, each node with its item's level in the
// full view.
//
//   auto crawler = THierarchyEnumerationHelper::CreateFilteredParentEnumeratorBuilder(
//       data.GetEnergyObjectGroupType(), data.GetEnergyObjectGroupItems())->Build();
//   for (TBaseClassifierItem* parent : OVLReportChosenParents(*crawler, device)) ...   // nearest first
//   TReportTreeNodePtr root = TReportItemTreeBuilder::CreateItemsTree(view, items, {});
//
// Runs on the build task over the books in memory; it only reads the model.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Common/GraphCrawlerU.h"
#include "Common/TreeNodeU.h"
#include "Reports/OVLBaseReportDataU.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>

class THierarchyView;

using TReportTreeNode = ITreeNode<TBaseClassifierItem>;
using TReportTreeNodePtr = ITreeNodePtr<TBaseClassifierItem>;
using TReportTreeNodeEditor = ITreeNodeEditor<TBaseClassifierItem>;
using TReportParentCrawler = IGraphCrawler<TBaseClassifierItem>;
using TReportParentCrawlerBuilder = std::shared_ptr<ICrawlerBuilder<TBaseClassifierItem>>;
using TReportItemPredicate = std::function<bool(TBaseClassifierItem* AnItem)>;
// Every item of a grouping view -> its ancestors in the view, nearest first; a root has an empty list.
using TChildToAllParentsMap = QHash<const TBaseClassifierItem*, QList<TBaseClassifierItem*>>;

class THierarchyEnumerationHelper final {
 public:
  THierarchyEnumerationHelper() = delete;

  // Energy object -> its TESN enterprise, managing or dispatching organisation; EAssertionFailed for
  // another grouping.
  static TGetLinkedItemFunction<TBaseClassifierItem> GetEnergyRelationFunction(
      TOVLEnergyObjectsGroupType AGroupType);
  // Function -> its device, device -> its energy object, tree item -> its parent item.
  static TReportParentCrawlerBuilder CreateBaseParentEnumeratorBuilder();
  // The base links and the energy object's link of the grouping.
  static TReportParentCrawlerBuilder CreateDefaultParentEnumeratorBuilder(
      TOVLEnergyObjectsGroupType AGroupType);
  // Yields only parents in AList, walking on past the others. AList is referenced and must outlive the
  // crawler; without a list nothing is yielded.
  static TReportParentCrawlerBuilder CreateFilteredParentEnumeratorBuilder(
      TOVLEnergyObjectsGroupType AGroupType, const TOVLReportItemList* AList);
};

// Every parent the crawler yields for AnItem, nearest first.
QList<TBaseClassifierItem*> OVLReportChosenParents(const TReportParentCrawler& ACrawler,
                                                   TBaseClassifierItem* AnItem);

// The chosen ancestors of items, nearest first, as the filtered crawler yields them. The functions and
// devices of one build share their chains, so the chains above the items asked for are remembered and each
// link is walked once; the items asked for themselves are not, as they are asked for once or twice. Lives
// for one build; AChosen must outlive it.
class TReportChosenParents final {
 public:
  TReportChosenParents(TOVLEnergyObjectsGroupType AGroupType, const TOVLReportItemList* AChosen);
  QList<TBaseClassifierItem*> Get(TBaseClassifierItem* AnItem);

 private:
  std::shared_ptr<TReportParentCrawler> FLinks;  // unfiltered: one link at a time
  const TOVLReportItemList* FChosen;
  QHash<const TBaseClassifierItem*, QList<TBaseClassifierItem*>> FCache;
};

class TReportItemTreeBuilder final {
 public:
  TReportItemTreeBuilder() = delete;

  // A root (no item, level 0) with a node for every chosen item of the view that APredicate (when given)
  // accepts, at the first place the depth-first walk meets it, under its nearest placed ancestor; each
  // node has its item's level in the view. Without a view or items, the bare root.
  static TReportTreeNodePtr CreateItemsTree(const THierarchyView* AView,
                                            const TOVLReportItemList* ASelectedItems,
                                            const TReportItemPredicate& APredicate);
};
