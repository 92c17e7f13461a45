/*
 * Finds the ancestors of report items through a graph of link functions and builds the tree of
 * chosen items from a hierarchy view. The builders stack up: the base one links functions, devices
 * and tree items to their parents, the default one adds the grouping-dependent step from an energy
 * object, and the filtered one lets through listed items only. TReportChosenParents uses the
 * default links and does the choosing itself, which lets it cache results for unchosen items on
 * the way. The item lists are held by pointer throughout and must outlive whatever was built with
 * them.
 */
#include "Reports/Common/OVLReportHierarchyCommonU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/ViewHelpersU.h"
#include "OVLUndoRecordsU.h"
#include "Reports/Common/OVLReportHelpersU.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

// The grouping is checked when the function is made, so a wrong one throws here and not during a
// climb. The returned function casts without a check and must be registered for energy objects
// only.
TGetLinkedItemFunction<TBaseClassifierItem> THierarchyEnumerationHelper::GetEnergyRelationFunction(
    TOVLEnergyObjectsGroupType AGroupType) {
  switch (AGroupType) {
    case TOVLEnergyObjectsGroupType::ByTESNEnterprise:
    case TOVLEnergyObjectsGroupType::ByManagingOrganization:
    case TOVLEnergyObjectsGroupType::ByDispatchingOrganization:
      return [AGroupType](TBaseClassifierItem* AnItem) {
        return GetGroupItemByType(static_cast<const TOVLEnergyObject*>(AnItem), AGroupType);
      };
    default:
      throw EAssertionFailed(QStringLiteral("Неверный тип группировки энергообъектов"));
  }
}

// No link is added for TOVLEnergyObject, because its parent depends on the grouping, which is not
// known here.
TReportParentCrawlerBuilder THierarchyEnumerationHelper::CreateBaseParentEnumeratorBuilder() {
  TReportParentCrawlerBuilder builder = TGraphService<TBaseClassifierItem>::Create();
  builder->AddNodeLinkFunction(TOVLSecondEquipment::ClassInfo(), [](TBaseClassifierItem* AnItem) {
    return static_cast<TBaseClassifierItem*>(
        static_cast<TOVLSecondEquipment*>(AnItem)->GetSecondEquipmentPanel());
  });
  builder->AddNodeLinkFunction(TOVLSecondEquipmentPanel::ClassInfo(), [](TBaseClassifierItem* AnItem) {
    return static_cast<TBaseClassifierItem*>(
        static_cast<TOVLSecondEquipmentPanel*>(AnItem)->GetEnergyObject());
  });
  builder->AddNodeLinkFunction(TBaseHierarchyClassifierItem::ClassInfo(), [](TBaseClassifierItem* AnItem) {
    return static_cast<TBaseClassifierItem*>(static_cast<TBaseHierarchyClassifierItem*>(AnItem)->GetParent());
  });
  return builder;
}

TReportParentCrawlerBuilder THierarchyEnumerationHelper::CreateDefaultParentEnumeratorBuilder(
    TOVLEnergyObjectsGroupType AGroupType) {
  TReportParentCrawlerBuilder builder = CreateBaseParentEnumeratorBuilder();
  builder->AddNodeLinkFunction(TOVLEnergyObject::ClassInfo(), GetEnergyRelationFunction(AGroupType));
  return builder;
}

TReportParentCrawlerBuilder THierarchyEnumerationHelper::CreateFilteredParentEnumeratorBuilder(
    TOVLEnergyObjectsGroupType AGroupType, const TOVLReportItemList* AList) {
  TReportParentCrawlerBuilder builder = CreateDefaultParentEnumeratorBuilder(AGroupType);
  // The lambda copies the pointer, not the list. With a null list no item passes.
  builder->SetNodeFiltrationFunction(
      [AList](TBaseClassifierItem* AnItem) { return AList && AList->ContainsItem(AnItem); });
  return builder;
}

QList<TBaseClassifierItem*> OVLReportChosenParents(const TReportParentCrawler& ACrawler,
                                                   TBaseClassifierItem* AnItem) {
  QList<TBaseClassifierItem*> result;
  const auto links = ACrawler.GetLinksEnumerator(AnItem);
  while (links->MoveNext()) result.append(links->GetCurrent());
  return result;
}

// The links are built without a filter, since Get has to step through unchosen items to reach the
// chosen ones above them.
TReportChosenParents::TReportChosenParents(TOVLEnergyObjectsGroupType AGroupType,
                                           const TOVLReportItemList* AChosen)
    : FLinks(THierarchyEnumerationHelper::CreateDefaultParentEnumeratorBuilder(AGroupType)->Build()),
      FChosen(AChosen) {}

// The result runs from the nearest chosen ancestor to the farthest and leaves out AnItem itself.
// For a function in device D of object O under enterprise E, with O and E chosen, the path is
// function, D, O, E. Going down, E is cached with nothing, O with E, and D with O and E, which is
// also the result. The next function of D finds D in the cache after one step. Cached lists are
// not renewed when the chosen list changes.
QList<TBaseClassifierItem*> TReportChosenParents::Get(TBaseClassifierItem* AnItem) {
  if (const auto found = FCache.constFind(AnItem); found != FCache.cend()) return found.value();
  // Up to the first item already known or the top; a link cycle ends the chain. Chains are short.
  QVarLengthArray<TBaseClassifierItem*, 8> path{AnItem};
  QList<TBaseClassifierItem*> above;
  for (TBaseClassifierItem* parent = nullptr;
       FLinks->TryGetLinkedItem(path.last(), parent) && !path.contains(parent);) {
    if (const auto found = FCache.constFind(parent); found != FCache.cend()) {
      above = found.value();
      // A cached list leaves out its own item, so the parent has to be put in front here.
      if (FChosen && FChosen->ContainsItem(parent)) above.prepend(parent);
      break;
    }
    path.append(parent);
  }
  // Down again: each item's chosen ancestors are its parent's plus the parent when chosen.
  for (qsizetype i = path.size() - 1; i > 0; --i) {
    // Stored before the item is put in front, because each entry holds only what lies above its
    // item.
    FCache.insert(path.at(i), above);
    if (FChosen && FChosen->ContainsItem(path.at(i))) above.prepend(path.at(i));
  }
  return above;
}

// Works in two passes over the view: the first collects levels, the second places the chosen items
// using them. Without a view or a selection the bare root comes back, never null.
TReportTreeNodePtr TReportItemTreeBuilder::CreateItemsTree(const THierarchyView* AView,
                                                           const TOVLReportItemList* ASelectedItems,
                                                           const TReportItemPredicate& APredicate) {
  TReportTreeNodePtr root = TTreeNodeHelper::CreateNode<TBaseClassifierItem>(nullptr, nullptr, 0);
  if (!AView || !ASelectedItems) return root;

  // A set, so an item listed twice is waited for once.
  QSet<const TBaseClassifierItem*> pending;
  for (int i = 0; i < ASelectedItems->GetCount(); ++i) pending.insert(ASelectedItems->GetItemIntf(i));

  const std::function<QList<THierarchyViewItem*>(THierarchyViewItem*)> children =
      [](THierarchyViewItem* AViewItem) { return AViewItem->GetEnumerator(); };
  const std::function<TBaseClassifierItem*(THierarchyViewItem*)> itemOf = [](THierarchyViewItem* AViewItem) {
    return AViewItem->GetClassifierItem();
  };

  // Levels of the full view: roots 1, a later visit of an item overwriting its level.
  QHash<TBaseClassifierItem*, int> levels;
  // This tree is thrown away; the pass is run only for the levels it fills in.
  const TReportTreeNodePtr scratch = TTreeNodeHelper::CreateNode<TBaseClassifierItem>(nullptr, nullptr, 0);
  for (int i = 0; i < AView->GetRootCount(); ++i)
    TTreeNodeHelper::FillMaps<TBaseClassifierItem, THierarchyViewItem>(AView->GetRootItem(i), scratch,
                                                                       children, &levels, itemOf);

  // A chosen item is placed once, where the walk first meets it; the walk ends with the last one.
  const std::function<bool(THierarchyViewItem*)> place = [&](THierarchyViewItem* AViewItem) {
    TBaseClassifierItem* item = AViewItem->GetClassifierItem();
    // Tested before the removal, so a rejected item stays pending. The walk then cannot end early
    // and covers the whole view.
    if (APredicate && !APredicate(item)) return false;
    // remove() is true only the first time, which refuses an item that the view shows again
    // elsewhere.
    return pending.remove(item);
  };
  const std::function<bool()> done = [&] { return pending.isEmpty(); };
  // The set is checked between roots as well, so later roots are not entered once every chosen
  // item is placed.
  for (int i = 0; i < AView->GetRootCount() && !pending.isEmpty(); ++i) {
    TReportTreeNodePtr ignored;
    TTreeNodeHelper::ConvertWithFiltration<TBaseClassifierItem, THierarchyViewItem>(
        AView->GetRootItem(i), root, children, ignored, &levels, place, done, itemOf);
  }
  return root;
}
