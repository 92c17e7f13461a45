// The trees under the regulatory forms' rows: parent crawlers, the item tree of the chosen group items,
// equipment hung under its leaves, the child-to-ancestors map, the sorted tree node, and the numbers the
// tree and row numerators give.

#include "reports/FormReportsFixture.h"

#include "Reports/Common/OVLOrderedMapU.h"
#include "Reports/Common/OVLReportHierarchyCommonU.h"
#include "Reports/Common/ReportRowNumeratorU.h"
#include "Reports/Common/ReportRowsBuilderU.h"
#include "Reports/Common/ReportTreeNodeNumeratorU.h"
#include "Reports/Common/SortedTreeNodeU.h"
#include "OVLUndoRecordsU.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Checks the steps that turn chosen classifier items into numbered report rows. The tree tests
// build a hierarchy view from the fixture's objects, choose items, let the builders make a tree
// and compare it with the text Dump or Names gives, so order, depth and level are checked
// together. The numbering tests need no view: they parse short strings into a tree and an ancestor
// map and give both to the numerator. The last tests cover the insertion-ordered map and the row
// counter on their own.
class FormTreesTest : public FormReportsFixture {
 protected:
  // "item(level)" of every node below ANode, depth first, children indented by two spaces.
  static QStringList Dump(const TReportTreeNodePtr& ANode, const QString& AIndent = {}) {
    QStringList lines;
    for (const TReportTreeNodePtr& child : *ANode->GetChilds()) {
      lines << AIndent + u"%1(%2)"_s.arg(OVLGetDisplayText(child->GetItem())).arg(child->GetLevel());
      // The indent shows the depth in this tree, the number in brackets the node's own level; they
      // can differ, as for "ПС-П(2)" printed without indent directly below the root.
      lines << Dump(child, AIndent + u"  "_s);
    }
    return lines;
  }
  static QStringList Names(const QList<TBaseClassifierItem*>& AnItems) {
    QStringList names;
    for (const TBaseClassifierItem* item : AnItems) names << OVLGetDisplayText(item);
    return names;
  }
};

TEST_F(FormTreesTest, CrawlersWalkUpTheGroupingSeeingOnlyChosenItemsWhenFiltered) {
  const auto all = THierarchyEnumerationHelper::CreateDefaultParentEnumeratorBuilder(
                       TOVLEnergyObjectsGroupType::ByTESNEnterprise)
                       ->Build();
  EXPECT_EQ(Names(OVLReportChosenParents(*all, FunctionA)),
            (QStringList{OVLGetDisplayText(DeviceA), u"ПС-1"_s, u"Свердл"_s, u"ОЭС"_s}));

  const auto chosen = List({RootSystem, First});
  const auto filtered = THierarchyEnumerationHelper::CreateFilteredParentEnumeratorBuilder(
                            TOVLEnergyObjectsGroupType::ByTESNEnterprise, chosen.get())
                            ->Build();
  // DeviceA and Свердл are not in the list, yet the walk passes through them, so ОЭС is still
  // found above ПС-1.
  EXPECT_EQ(Names(OVLReportChosenParents(*filtered, FunctionA)), (QStringList{u"ПС-1"_s, u"ОЭС"_s}));
  // The remembered chains give the same, for items met first and for items sharing a chain met before.
  TReportChosenParents remembered(TOVLEnergyObjectsGroupType::ByTESNEnterprise, chosen.get());
  for (TBaseClassifierItem* item :
       std::vector<TBaseClassifierItem*>{FunctionA, FunctionB, DeviceA, First, System, RootSystem, FunctionA})
    EXPECT_EQ(Names(remembered.Get(item)), Names(OVLReportChosenParents(*filtered, item)))
        << OVLGetDisplayText(item).toStdString();

  const auto byOwner = THierarchyEnumerationHelper::CreateDefaultParentEnumeratorBuilder(
                           TOVLEnergyObjectsGroupType::ByManagingOrganization)
                           ->Build();
  EXPECT_EQ(Names(OVLReportChosenParents(*byOwner, DeviceA)), (QStringList{u"ПС-1"_s, u"Владелец"_s}));
  // This grouping has no relation function; asking for one fails an assertion instead of returning
  // an empty function.
  EXPECT_THROW(THierarchyEnumerationHelper::GetEnergyRelationFunction(
                   TOVLEnergyObjectsGroupType::SelectByTESNEnterprise),
               EAssertionFailed);
}

TEST_F(FormTreesTest, TheItemTreePlacesChosenItemsUnderTheirNearestPlacedAncestorWithTheirViewLevels) {
  TOVLTESNEnterprise* perm = NewSystem(u"Пермь"_s);
  TOVLEnergyObject* object = NewObjectIn(u"ПС-П"_s, perm);
  TOVLEnergyObject* absent = NewObject(u"ПС-вне"_s);  // in no system: not in the view
  absent->SetTESNEnterprise(nullptr);
  BuildView();

  struct TCase {
    const char* Name;
    std::vector<TBaseClassifierItem*> Chosen;
    bool RejectPerm;
    QStringList Expected;
  };
  const std::vector<TCase> cases = {
      {"organisation and its object", {perm, object}, false, {u"Пермь(1)"_s, u"  ПС-П(2)"_s}},
      {"only the object keeps its level", {object}, false, {u"ПС-П(2)"_s}},
      {"a rejected organisation lets its object hang under the root", {perm, object}, true, {u"ПС-П(2)"_s}},
      {"items outside the view never appear", {absent, First}, false, {u"ПС-1(3)"_s}},
  };
  for (const TCase& c : cases) {
    auto chosen = std::make_unique<TOVLReportItemList>();
    for (TBaseClassifierItem* item : c.Chosen) chosen->AddItem(item);
    const TReportItemPredicate predicate = [&](TBaseClassifierItem* AnItem) {
      return !c.RejectPerm || AnItem != perm;
    };
    // Levels come from the view, not from the depth in the result: ПС-1 lies below ОЭС and Свердл
    // there, so it stays at level 3 even as the only node of the tree.
    EXPECT_EQ(Dump(TReportItemTreeBuilder::CreateItemsTree(&View, chosen.get(), predicate)), c.Expected)
        << c.Name;
    EXPECT_EQ(chosen->GetCount(), static_cast<int>(c.Chosen.size())) << c.Name;  // the list is left unchanged
  }

  // The walk ends with the last chosen item: nothing after ПС-1 is asked.
  int asked = 0;
  const auto onlyFirst = List({First});
  TReportItemTreeBuilder::CreateItemsTree(&View, onlyFirst.get(),
                                          [&](TBaseClassifierItem*) { return ++asked > 0; });
  // ОЭС and Свердл are asked about although only ПС-1 was chosen, so a predicate must cope with
  // items outside the chosen list. Пермь and ПС-П are in the view too but add nothing to the
  // count.
  EXPECT_EQ(asked, 3);  // ОЭС, Свердл, ПС-1

  // Without a view: the bare root at level 0.
  const TReportTreeNodePtr bare = TReportItemTreeBuilder::CreateItemsTree(nullptr, onlyFirst.get(), {});
  EXPECT_FALSE(bare->GetHasChilds());
  EXPECT_EQ(bare->GetLevel(), 0);
}

TEST_F(FormTreesTest, EquipmentHangsUnderEveryLeafItsParentsName) {
  BuildView();
  Choose({System, First, Second});
  const TReportTreeNodePtr root =
      TReportItemTreeBuilder::CreateItemsTree(&View, Data.GetEnergyObjectGroupItems(), {});
  TEquipmentToParentsMap parents;
  parents.GetOrAdd(DeviceA) = {First, Second};  // two leaves
  parents.GetOrAdd(DeviceB) = {System};         // an inner node only: no node
  // The callback decides what is hung under a leaf for one piece of equipment. It runs for each
  // leaf whose item the map lists, so DeviceA gets two nodes, each one level below its leaf: 3
  // becomes 4.
  TReportRowsBuilder::CreateNodes(
      root, parents,
      [](TBaseClassifierItem* AnItem, TReportTreeNodeEditor& ALeaf) { ALeaf.GetOrCreateChild(AnItem); });
  const QString a = OVLGetDisplayText(DeviceA);
  EXPECT_EQ(Dump(root), (QStringList{u"Свердл(2)"_s, u"  ПС-1(3)"_s, u"    "_s + a + u"(4)"_s, u"  ПС-2(3)"_s,
                                     u"    "_s + a + u"(4)"_s}));

  // An empty tree is a leaf without item: it receives nothing.
  const TReportTreeNodePtr empty = TReportItemTreeBuilder::CreateItemsTree(nullptr, nullptr, {});
  TReportRowsBuilder::CreateNodes(
      empty, parents,
      [](TBaseClassifierItem* AnItem, TReportTreeNodeEditor& ALeaf) { ALeaf.GetOrCreateChild(AnItem); });
  EXPECT_FALSE(empty->GetHasChilds());
}

TEST_F(FormTreesTest, TheChildToAllParentsMapListsAncestorsNearestFirst) {
  BuildView();
  // CreateChildToAllParentsMap gets the view through Data, not as an argument, so it must be set
  // before the call.
  Data.SetHierarchyView(&View);
  const TChildToAllParentsMap map = TReportRowsBuilder::CreateChildToAllParentsMap(&Data);
  EXPECT_EQ(map.size(), 4);
  // value() gives an empty list for a missing key as well, so contains() is needed to show that a
  // root has an entry of its own.
  EXPECT_TRUE(map.contains(RootSystem));
  EXPECT_TRUE(map.value(RootSystem).isEmpty());
  EXPECT_EQ(Names(map.value(Second)), (QStringList{u"Свердл"_s, u"ОЭС"_s}));

  // A view holding an item twice is refused.
  View.AddRootItem(std::make_unique<THierarchyViewItem>(nullptr, First));
  // First already stands under Свердл; the extra root would give one key two different ancestor
  // lists, so an EListError is raised rather than either list being kept.
  EXPECT_THROW(TReportRowsBuilder::CreateChildToAllParentsMap(&Data), EListError);
}

TEST_F(FormTreesTest, TheSortedTreeNodeKeepsOneChildPerItemAndOrdersBySortOrder) {
  const auto root = ovl_sorted_tree::TTreeNode::Create();
  EXPECT_EQ(root->GetSortOrder(), -1);
  EXPECT_FALSE(root->GetHasParent());
  const auto two = root->GetOrCreateChild(First, 2);
  EXPECT_EQ(root->GetOrCreateChild(First, 7), two);  // the same node, its order kept
  EXPECT_EQ(two->GetSortOrder(), 2);
  const auto minusOne = root->GetOrCreateChild(Second, -1);
  const auto zero = root->GetOrCreateChild(System);
  // GetChilds keeps the order of creation, while GetOrderedChilds returns the same nodes by sort
  // order; the one created without an order falls between -1 and 2.
  EXPECT_EQ(root->GetChilds(), (QList<ovl_sorted_tree::ITreeNodePtr>{two, minusOne, zero}));
  EXPECT_EQ(root->GetOrderedChilds(), (QList<ovl_sorted_tree::ITreeNodePtr>{minusOne, zero, two}));
  EXPECT_EQ(zero->GetParent(), root);
  EXPECT_EQ(zero->GetItem(), System);
  EXPECT_TRUE(root->GetHasChilds());
  EXPECT_FALSE(zero->GetHasChilds());
}

// Trees written as "name@level<parent" lines; the map as "name:parent,grandparent" (no list: a root).
class FormNumberingTest : public FormTreesTest {
 protected:
  // Gives one object per name: the first use creates it, later uses return it, so "A" in a node
  // line and "A" in a map line are the same pointer. FItems is kept between cases, so they share
  // the objects for names such as R.
  TBaseClassifierItem* Item(const QString& AName) {
    if (!FItems.contains(AName)) FItems.insert(AName, NewObject(AName));
    return FItems.value(AName);
  }
  // ARoot hands the tree back to the caller, because the returned numbers are keyed by node
  // address and are looked up after this call ends.
  TNodeNumbers Number(const QStringList& ANodes, const QStringList& AMap, TReportTreeNodePtr& ARoot) {
    ARoot = TTreeNodeHelper::CreateNode<TBaseClassifierItem>(nullptr, nullptr, 0);
    FNodes.clear();
    for (const QString& line : ANodes) {
      const QStringList nameAndRest = line.split(u'@');
      const QStringList levelAndParent = nameAndRest.at(1).split(u'<');
      // For "C@2<A" the parent is A, for "A@1" it is ARoot. A parent's line has to come before
      // those of its children: value() yields a null pointer for a name not yet read, and a null
      // parent is what makes a separate root.
      const TReportTreeNodePtr parent =
          levelAndParent.size() > 1 ? FNodes.value(levelAndParent.at(1)) : ARoot;
      FNodes.insert(nameAndRest.at(0), TTreeNodeHelper::CreateNode<TBaseClassifierItem>(
                                           Item(nameAndRest.at(0)), parent, levelAndParent.at(0).toInt()));
    }
    TChildToAllParentsMap map;
    for (const QString& line : AMap) {
      // "E1:G,R" maps E1 to the list G, R. Item creates G and R even if no node carries them,
      // which is how an unchosen ancestor is written; a plain "R" gets an empty list.
      const QStringList parts = line.split(u':');
      QList<TBaseClassifierItem*> parents;
      if (parts.size() > 1)
        for (const QString& name : parts.at(1).split(u',')) parents << Item(name);
      map.insert(Item(parts.at(0)), parents);
    }
    return TReportTreeNodeNumerator::EnumerateNodes(ARoot, map);
  }
  // "name=number|indent length" of every numbered node, in tree order.
  QStringList Numbers(const QStringList& ANodes, const QStringList& AMap) {
    TReportTreeNodePtr root;
    const TNodeNumbers numbers = Number(ANodes, AMap, root);
    QStringList result;
    for (const QString& line : ANodes) {
      const QString name = line.split(u'@').at(0);
      const auto found = numbers.constFind(FNodes.value(name).get());
      if (found != numbers.cend())
        result << u"%1=%2|%3"_s.arg(name, found->FNumber).arg(found->FIndent.size());
    }
    // Each printed entry stands for one number, so equal sizes show that nothing else was
    // numbered, neither the bare root nor a placeholder.
    EXPECT_EQ(numbers.size(), result.size());
    return result;
  }

  QHash<QString, TBaseClassifierItem*> FItems;
  QHash<QString, TReportTreeNodePtr> FNodes;
};

// In the first placeholder case E1 has the ancestors G and R, neither in the tree, so R takes 1.
// and G takes 1.1. unseen, which leaves 1.1.1. to E1. E2 shares both, and only the last counter
// moves: 1.1.2. The indent is two characters per level below the first, (3 - 1) * 2 = 4.
TEST_F(FormNumberingTest, NodesAreNumberedAsIfTheirUnchosenAncestorsWereThere) {
  struct TCase {
    const char* Name;
    QStringList Nodes;
    QStringList Map;
    QStringList Expected;
  };
  // Names without a map entry, such as Dev and Fn, number on from their parent in the tree: O is
  // 1.1., so Dev is 1.1.1. and Fn 1.1.1.1.
  const std::vector<TCase> cases = {
      {"siblings and children",
       {u"A@1"_s, u"C@2<A"_s, u"D@2<A"_s, u"B@1"_s},
       {u"A"_s, u"B"_s, u"C:A"_s, u"D:A"_s},
       {u"A=1.|0"_s, u"C=1.1.|2"_s, u"D=1.2.|2"_s, u"B=2.|0"_s}},
      {"placeholders for an unchosen parent and grandparent",
       {u"E1@3"_s, u"E2@3"_s},
       {u"R"_s, u"G:R"_s, u"E1:G,R"_s, u"E2:G,R"_s},
       {u"E1=1.1.1.|4"_s, u"E2=1.1.2.|4"_s}},
      {"a chosen root with grandchildren under two unchosen parents",
       {u"R@1"_s, u"E1@3<R"_s, u"E3@3<R"_s},
       {u"R"_s, u"G1:R"_s, u"G2:R"_s, u"E1:G1,R"_s, u"E3:G2,R"_s},
       {u"R=1.|0"_s, u"E1=1.1.1.|4"_s, u"E3=1.2.1.|4"_s}},
      {"a chosen child after a placeholder takes the next number",
       {u"R@1"_s, u"E1@3<R"_s, u"B@2<R"_s},
       {u"R"_s, u"G1:R"_s, u"B:R"_s, u"E1:G1,R"_s},
       {u"R=1.|0"_s, u"E1=1.1.1.|4"_s, u"B=1.2.|2"_s}},
      {"devices and functions under a numbered object",
       {u"R@1"_s, u"O@2<R"_s, u"Dev@3<O"_s, u"Fn@4<Dev"_s, u"Dev2@3<O"_s},
       {u"R"_s, u"O:R"_s},
       {u"R=1.|0"_s, u"O=1.1.|2"_s, u"Dev=1.1.1.|4"_s, u"Fn=1.1.1.1.|6"_s, u"Dev2=1.1.2.|4"_s}},
      {"a device under an object whose system was not chosen",
       {u"O@2"_s, u"Dev@3<O"_s},
       {u"R"_s, u"O:R"_s},
       {u"O=1.1.|2"_s, u"Dev=1.1.1.|4"_s}},
      {"an empty tree", {}, {}, {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Numbers(c.Nodes, c.Map), c.Expected) << c.Name;
}

TEST(OrderedMapTest, KeysComeInFirstInsertionOrderPastRemovedOnes) {
  TOVLOrderedMap<int, std::unique_ptr<int>> map;
  for (int key : {5, 3, 9, 1}) map.GetOrAdd(key) = std::make_unique<int>(key * 10);
  int* nine = map.Find(9)->get();
  EXPECT_TRUE(map.Remove(3));
  EXPECT_FALSE(map.Remove(3));
  map.GetOrAdd(5) = std::make_unique<int>(55);  // present: keeps its place
  map.GetOrAdd(3) = std::make_unique<int>(33);  // back after its removal: at the end
  // These keys get no value, so their pointers stay null; the loop below must leave out keys from
  // 100 up before it dereferences.
  for (int key = 100; key < 200; ++key) map.GetOrAdd(key);
  EXPECT_EQ(map.Find(9)->get(), nine);  // values stay where they are
  QList<int> keys;
  QList<int> values;
  for (const auto& [key, value] : map)
    if (key < 100) {
      keys << key;
      values << *value;
    }
  EXPECT_EQ(keys, (QList<int>{5, 9, 1, 3}));
  EXPECT_EQ(values, (QList<int>{55, 90, 10, 33}));
  EXPECT_EQ(map.GetCount(), 104);
  EXPECT_FALSE(map.Contains(2));
}

TEST(ReportRowNumeratorTest, LevelsCountOnAndDeeperLevelsRestart) {
  TReportRowNumerator numbers;
  QStringList seen;
  for (int level : {1, 2, 2, 1, 2}) {
    numbers.Next(level);
    seen << numbers.GetFullNumber();
  }
  // The second level 1 raises the first counter to 2 and restarts the one below it, so the next
  // row is 2.1. and not 2.3.
  EXPECT_EQ(seen, (QStringList{u"1."_s, u"1.1."_s, u"1.2."_s, u"2."_s, u"2.1."_s}));
  TReportRowNumerator gaps;
  gaps.Next(1);
  gaps.Next(3);
  EXPECT_EQ(gaps.GetFullNumber(), u"1.1."_s);  // a level never advanced is absent
}

}  // namespace
