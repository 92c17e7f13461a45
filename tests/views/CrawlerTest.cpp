/*
 * Checks the graph crawler, the tree-node helpers, the classifier search and the store of expand
 * states on the items that ViewsFixture supplies. The crawler checks register link functions per
 * class on a builder, build a crawler and drain its enumerator into a list, so content and order
 * are compared together. The tree checks copy a filled view into TTreeNodeHelper nodes; a map of
 * levels is gathered first and then handed to the filtered copy. The expand-state controller is a
 * shared instance, which its test releases at the end.
 */
#include "ViewsFixture.h"

#include "Classifiers/ClassifierSearchU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Classifiers/OVLExpandDataControllerU.h"
#include "Common/GraphCrawlerU.h"
#include "Common/TreeNodeU.h"
#include "EventCards/ActuationTypeEnumerationU.h"

#include <stdexcept>

namespace {

using TItem = TBaseClassifierItem;

// Builder() hands out the builder, not a finished crawler, so a test can change the filter and
// build again from the same link functions.
class CrawlerTest : public ViewsFixture {
 protected:
  // Function -> device -> energy object -> power system -> parent power system.
  std::shared_ptr<ICrawlerBuilder<TItem>> Builder() {
    auto builder = TGraphService<TItem>::Create();
    builder->AddNodeLinkFunction(TOVLSecondEquipment::ClassInfo(), [](TItem* AnItem) {
      return static_cast<TOVLSecondEquipment*>(AnItem)->GetSecondEquipmentPanel();
    });
    builder->AddNodeLinkFunction(TOVLSecondEquipmentPanel::ClassInfo(), [](TItem* AnItem) {
      return static_cast<TOVLSecondEquipmentPanel*>(AnItem)->GetEnergyObject();
    });
    builder->AddNodeLinkFunction(TOVLEnergyObject::ClassInfo(), [](TItem* AnItem) {
      return static_cast<TOVLEnergyObject*>(AnItem)->GetTESNEnterprise();
    });
    // Registered for the base class, this also serves the power systems. The walk ends where
    // GetParent() gives null, so Root has no links of its own.
    builder->AddNodeLinkFunction(TBaseHierarchyClassifierItem::ClassInfo(), [](TItem* AnItem) {
      return static_cast<TBaseHierarchyClassifierItem*>(AnItem)->GetParent();
    });
    return builder;
  }

  static QList<TItem*> Chain(const std::shared_ptr<IEnumerator<TItem*>>& ALinks) {
    // MoveNext() comes before the first GetCurrent(), so the start item is left out. The
    // enumerator is exhausted afterwards and needs Reset() before it yields anything more.
    QList<TItem*> result;
    while (ALinks->MoveNext()) result.append(ALinks->GetCurrent());
    return result;
  }
};

}  // namespace

TEST_F(CrawlerTest, LinksAreFollowedNearestFirstAndFiltered) {
  auto builder = Builder();
  const auto all = builder->Build();
  EXPECT_EQ(Chain(all->GetLinksEnumerator(F1)), (QList<TItem*>{D1, A, Sverdl, Root}));
  EXPECT_EQ(Chain(all->GetLinksEnumerator(Root)), QList<TItem*>{});
  TItem* next = nullptr;
  EXPECT_TRUE(all->TryGetLinkedItem(D2, next));
  EXPECT_EQ(next, B);
  EXPECT_FALSE(all->TryGetLinkedItem(Kv110, next));  // no function for the class
  // A failed lookup writes null to the output, so the B found just before does not linger in it.
  EXPECT_EQ(next, nullptr);

  // The filter drops items from the result but does not stop the walk: from F2 it still passes
  // through the device and the energy object to reach Perm and Root.
  builder->SetNodeFiltrationFunction([](TItem* AnItem) { return AnItem->Is<TOVLTESNEnterprise>(); });
  const auto systems = builder->Build();
  EXPECT_EQ(Chain(systems->GetLinksEnumerator(F2)), (QList<TItem*>{Perm, Root}));
  // With a filter set, the linked item is the nearest one that passes, not the direct neighbour,
  // which would be a device.
  EXPECT_TRUE(systems->TryGetLinkedItem(F2, next));
  EXPECT_EQ(next, Perm);
  // The crawler built before the filter keeps its own copy.
  EXPECT_EQ(Chain(all->GetLinksEnumerator(D2)).size(), 3);

  builder->SetNodeFiltrationFunction([](TItem*) { return false; });
  const auto none = builder->Build();
  // Starts out non-null, so the null check below proves that the failed call wrote to it.
  next = D1;
  EXPECT_FALSE(none->TryGetLinkedItem(F1, next));
  EXPECT_EQ(next, nullptr);
  EXPECT_EQ(Chain(none->GetLinksEnumerator(F1)), QList<TItem*>{});
}

TEST_F(CrawlerTest, DescendantFunctionWinsInEitherRegistrationOrder) {
  auto toRoot = [this](TItem*) -> TItem* { return Root; };
  auto toParent = [](TItem* AnItem) -> TItem* {
    return static_cast<TBaseHierarchyClassifierItem*>(AnItem)->GetParent();
  };
  // Both orders must give the same crawler: the function of the closest class applies, not the one
  // registered first or last.
  for (bool descendantFirst : {true, false}) {
    auto builder = TGraphService<TItem>::Create();
    if (descendantFirst) builder->AddNodeLinkFunction(TOVLOrganization::ClassInfo(), toRoot);
    builder->AddNodeLinkFunction(TBaseHierarchyClassifierItem::ClassInfo(), toParent);
    if (!descendantFirst) builder->AddNodeLinkFunction(TOVLOrganization::ClassInfo(), toRoot);
    const auto crawler = builder->Build();
    TItem* next = nullptr;
    EXPECT_TRUE(crawler->TryGetLinkedItem(Branch, next));
    EXPECT_EQ(next, Root) << descendantFirst;
    // Perm is no organization, so the base-class function still serves it. Its parent is Root, the
    // same item that Sverdl->GetParent() gives.
    EXPECT_TRUE(crawler->TryGetLinkedItem(Perm, next));
    EXPECT_EQ(next, Sverdl->GetParent()) << descendantFirst;
  }
  auto builder = TGraphService<TItem>::Create();
  builder->AddNodeLinkFunction(TOVLOrganization::ClassInfo(), toRoot);
  try {
    // An ancestor and a descendant may each have a function, but a second one for the very same
    // class is refused with an exception that names the class.
    builder->AddNodeLinkFunction(TOVLOrganization::ClassInfo(), toParent);
    FAIL() << "a second function for the class was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Для класса TOVLOrganization уже задана функция связи"_s);
  }
}

TEST_F(CrawlerTest, ResetStartsAnExhaustedEnumerationAgain) {
  // The builder and the crawler are temporaries of this line; the enumerator has to go on working
  // without a variable that holds either.
  const auto links = Builder()->Build()->GetLinksEnumerator(D2);
  EXPECT_EQ(Chain(links).size(), 3);
  EXPECT_FALSE(links->MoveNext());
  links->Reset();
  // Between Reset() and the first MoveNext() the current item is the start item itself, which
  // Chain() never reports.
  EXPECT_EQ(links->GetCurrent(), D2);
  EXPECT_EQ(Chain(links), (QList<TItem*>{B, Perm, Root}));
}

TEST_F(CrawlerTest, TreeNodesFindTheirChildrenByItem) {
  auto root = TTreeNodeHelper::CreateNode<TItem>(nullptr, nullptr, 0);
  auto first = TTreeNodeHelper::GetOrCreateChild<TItem>(root, A);
  // The second call returns the node made by the first, so one item gets one child node under a
  // parent.
  EXPECT_EQ(TTreeNodeHelper::GetOrCreateChild<TItem>(root, A), first);
  EXPECT_EQ(first->GetLevel(), 1);
  EXPECT_EQ(first->GetParent(), root);
  EXPECT_TRUE(root->GetHasChildItem(A));
  EXPECT_FALSE(root->GetHasParent());
  // Passing a parent already attaches the new node to it, which is why the AddAsChild() below must
  // leave the count at 1. The level is taken as given.
  auto second = TTreeNodeHelper::CreateNode<TItem>(B, first, 2);
  EXPECT_EQ(TTreeNodeHelper::GetNodeLevel<TItem>(second), 2);
  TTreeNodeHelper::AddAsChild<TItem>(first, second);  // already a child: not added again
  EXPECT_EQ(first->GetChilds()->GetCount(), 1);
  // The live child list may be changed from outside; the item lookup follows.
  first->GetChilds()->Clear();
  EXPECT_FALSE(first->GetHasChildItem(B));
  EXPECT_FALSE(first->GetHasChilds());

  // A node that implements the bare interface. Its child list is made anew on each call, so
  // anything added to that list would be lost.
  class TReadOnlyNode final : public ITreeNode<TItem> {
   public:
    IList<ITreeNodePtr<TItem>> GetChilds() const override {
      return TCollections::CreateList<ITreeNodePtr<TItem>>();
    }
    ITreeNodePtr<TItem> GetParent() const override { return nullptr; }
    TItem* GetItem() const override { return nullptr; }
    bool GetHasChilds() const override { return false; }
    bool GetHasParent() const override { return false; }
    bool GetHasChildItem(TItem*) override { return false; }
    int GetLevel() const override { return 0; }
  };
  try {
    // Creating a node under a parent has to attach it, so a parent that cannot take children makes
    // the call throw.
    TTreeNodeHelper::CreateNode<TItem>(A, std::make_shared<TReadOnlyNode>(), 1);
    FAIL() << "added to a read-only node";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Операция добавления дочернего узла не поддерживается"_s);
  }
}

TEST_F(CrawlerTest, ViewCopiedIntoTreesKeepsFullLevelsWhenFiltered) {
  TOVLEnergyObjectsView view;
  view.Fill(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
  // These two functions are all that the helpers are told about the source tree: how to get a
  // node's children and which item a node stands for.
  const std::function<QList<THierarchyViewItem*>(THierarchyViewItem*)> children =
      [](THierarchyViewItem* ANode) { return ANode->GetEnumerator(); };
  const std::function<TItem*(THierarchyViewItem*)> target = [](THierarchyViewItem* ANode) {
    return ANode->GetClassifierItem();
  };
  QHash<TItem*, int> levels;
  // The scratch root has level 0, so the view's roots are counted from 1: Root 1, Perm 2, B 3.
  auto scratch = TTreeNodeHelper::CreateNode<TItem>(nullptr, nullptr, 0);
  for (int i = 0; i < view.GetRootCount(); ++i)
    TTreeNodeHelper::FillMaps<TItem, THierarchyViewItem>(view.GetRootItem(i), scratch, children, &levels,
                                                         target);
  EXPECT_EQ(levels.value(Root), 1);
  EXPECT_EQ(levels.value(Perm), 2);
  EXPECT_EQ(levels.value(B), 3);
  // The extra parentheses keep the commas of the template argument list from splitting the macro's
  // arguments. A null target node is a logic error.
  EXPECT_THROW((TTreeNodeHelper::FillMaps<TItem, THierarchyViewItem>(view.GetRootItem(0), nullptr, children,
                                                                     &levels, target)),
               std::logic_error);

  // Only leaves match: they hang straight under the root with their full-tree levels.
  int placed = 0;
  // Besides judging the node, the predicate counts its matches in placed, which the stop condition
  // further down reads.
  const std::function<bool(THierarchyViewItem*)> leaves = [&](THierarchyViewItem* ANode) {
    const bool match = ANode->GetCount() == 0;
    placed += match;
    return match;
  };
  auto root = TTreeNodeHelper::CreateNode<TItem>(nullptr, nullptr, 0);
  ITreeNodePtr<TItem> result;
  // The null before target is the stop condition, so this walk covers the whole tree. The levels
  // map filled above supplies each node's level.
  TTreeNodeHelper::ConvertWithFiltration<TItem, THierarchyViewItem>(view.GetRootItem(0), root, children,
                                                                    result, &levels, leaves, nullptr, target);
  EXPECT_EQ(result, root);
  QList<TItem*> items;
  for (const auto& node : *root->GetChilds()) {
    items.append(node->GetItem());
    EXPECT_EQ(node->GetLevel(), 3);
  }
  EXPECT_EQ(items, (QList<TItem*>{A, C, B}));

  // The walk stops once two are placed.
  placed = 0;
  // A fresh root is needed, because the first one already holds the three leaves.
  auto limited = TTreeNodeHelper::CreateNode<TItem>(nullptr, nullptr, 0);
  TTreeNodeHelper::ConvertWithFiltration<TItem, THierarchyViewItem>(
      view.GetRootItem(0), limited, children, result, nullptr, leaves, [&] { return placed >= 2; }, target);
  EXPECT_EQ(limited->GetChilds()->GetCount(), 2);
  EXPECT_EQ(limited->GetChilds()->GetItem(0)->GetLevel(), 0);  // no level map
}

TEST_F(CrawlerTest, FindItemSearchesTheBookThenItsTrees) {
  // AName is captured by value, so the predicate holds no reference to the argument it was made
  // from.
  auto byName = [](const QString& AName) {
    return std::function<bool(TOVLOrganization*)>(
        [AName](TOVLOrganization* AnItem) { return AnItem->GetShortName() == AName; });
  };
  EXPECT_EQ(TClassifierSearch::FindItem<TOVLOrganization>(byName(u"Сети"_s)), Grid);
  EXPECT_EQ(TClassifierSearch::FindItem<TOVLOrganization>(byName(u"Филиал"_s)), Branch);
  EXPECT_EQ(TClassifierSearch::FindItem<TOVLOrganization>(byName(u"Нет"_s)), nullptr);
  // The template argument decides which items are offered to the predicate. C is the one found
  // without a dispatching organization.
  EXPECT_EQ(TClassifierSearch::FindItem<TOVLEnergyObject>(
                [](TOVLEnergyObject* AnItem) { return !AnItem->GetDispatchingOrganization(); }),
            C);
  // No registered book holds executions here.
  EXPECT_EQ(TClassifierSearch::FindItem<TOVLExecution>([](TOVLExecution*) { return true; }), nullptr);
  EXPECT_EQ(TEnumeration<TActuationType>::MaxValue(), 7);
  EXPECT_EQ(TEnumeration<TActuationType>::ToOrdinal(atFail), 3);
}

TEST_F(CrawlerTest, ExpandStateIsKeptPerBookClassAndView) {
  TOVLExpandDataController* controller = OVLExpandDataController();
  // The first request for a book class creates an empty map; later requests return that same map,
  // so flags set through it are kept.
  const TExpandMap tree = controller->GetExpandedData(TOVLOrganizations::ClassInfo());
  EXPECT_EQ(tree->GetCount(), 0);
  tree->AddOrSetValue(Branch->GetHashCode(), true);
  EXPECT_EQ(controller->GetExpandedData(TOVLOrganizations::ClassInfo()), tree);
  // A view index selects a map of its own, and index 0 is not the same as giving no index.
  const TExpandMap first = controller->GetExpandedData(TOVLOrganizations::ClassInfo(), 0);
  const TExpandMap second = controller->GetExpandedData(TOVLOrganizations::ClassInfo(), 1);
  EXPECT_NE(first, tree);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->GetCount(), 0);
  first->AddOrSetValue(Branch->GetHashCode(), false);
  EXPECT_EQ(second->GetCount(), 0);
  EXPECT_EQ(controller->GetExpandedData(TOVLOrganizations::ClassInfo(), 0), first);
  // The key is the item's identity: a rebuilt tree finds the flag wherever the item stands now.
  EXPECT_TRUE(tree->GetItem(Organizations->GetItemByID(Branch->GetID())->GetHashCode()));
  // The key must be the class of a book. TOVLOrganization is the class of its items, so the
  // request throws.
  EXPECT_THROW(controller->GetExpandedData(TOVLOrganization::ClassInfo()), std::logic_error);
  // The instance outlives the test otherwise, and its filled maps would break the check for an
  // empty map in a repeated run. The controller pointer must not be used after this.
  TOVLExpandDataController::ReleaseInstance();
}
