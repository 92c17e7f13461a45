/*
 * Checks the tree helpers, the sort order moves, the required value checks and the short name
 * comparison without a database. The fixture builds a standard item model in which a node carries
 * a raw pointer to a counting item, and the tree list shows that model. The helpers under test
 * reach the items through the function from ItemOf, so a test can set the focus, call a helper and
 * then read sort orders and save counts from the item itself. Nodes must be added before Attach,
 * parents before children, and names must be unique because they are the keys for both nodes and
 * items. The last two tests use no fixture and run plain tables of values.
 */
#include "ClassifierScreens/OVLTreeNodeHelperU.h"

#include "Classifiers/OVLBaseNameHierarchyClassifierU.h"
#include "platform/widgets/OVLTreeList.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Counts its saves instead of writing a row.
class TCountingSortedItem final : public TBaseSortedNameHierarchyClassifierItem {
 public:
  void Save() override { ++FSaves; }
  int FSaves = 0;
};

// A tree list over named nodes; each node may carry a counting sorted item.
class TreeFixture : public ::testing::Test {
 protected:
  // Adds ANames under AParent (none: top level) with sort orders from AOrders.
  void Add(const QString& AParent, const QStringList& ANames, const QList<int>& AOrders = {}) {
    // The parent must have been added by an earlier call: at() throws for an unknown name.
    QStandardItem* parent = AParent.isEmpty() ? FModel.invisibleRootItem() : FNodes.at(AParent);
    for (qsizetype i = 0; i < ANames.size(); ++i) {
      auto* node = new QStandardItem(ANames.at(i));
      auto item = std::make_unique<TCountingSortedItem>();
      // Without AOrders the numbering restarts at 0 in each call, so siblings added together get
      // 0, 1, 2. A non-empty AOrders needs an entry for each name.
      item->SetSortOrder(AOrders.isEmpty() ? static_cast<int>(i) : AOrders.at(i));
      // The void pointer is made from a TCountingSortedItem pointer, so it has to be cast back to
      // that same type before going up to a base class, as ItemOf does.
      node->setData(QVariant::fromValue(static_cast<void*>(item.get())), Qt::UserRole);
      // FItems owns the item and the node merely points to it. Adding a name twice would destroy
      // the first item while its node still refers to it.
      FItems[ANames.at(i)] = std::move(item);
      FNodes[ANames.at(i)] = node;
      parent->appendRow(node);
    }
  }
  void Attach() {
    // QStandardItemModel shares internal ids among siblings: key the nodes by their items.
    FTree.SetNodeKeyFunction([](const QModelIndex& ANode) {
      return reinterpret_cast<quint64>(ANode.data(Qt::UserRole).value<void*>());
    });
    FTree.SetDataSource(&FModel);
  }
  QModelIndex Node(const QString& AName) const {
    return AName.isEmpty() ? QModelIndex() : FNodes.at(AName)->index();
  }
  QString NameOf(const QModelIndex& ANode) const {
    return ANode.isValid() ? ANode.data().toString() : QString();
  }
  TCountingSortedItem* Item(const QString& AName) const { return FItems.at(AName).get(); }
  int TotalSaves() const {
    int saves = 0;
    for (const auto& [name, item] : FItems) saves += item->FSaves;
    return saves;
  }
  TNodeItemFunc ItemOf() const {
    return [](const QModelIndex& ANode) {
      return static_cast<TBaseClassifierItem*>(
          static_cast<TCountingSortedItem*>(ANode.data(Qt::UserRole).value<void*>()));
    };
  }

  // Declared before FTree, so the tree list is destroyed before the model it shows. The model owns
  // the nodes; FNodes just finds them by name.
  QStandardItemModel FModel;
  TOVLTreeList FTree;
  std::map<QString, QStandardItem*> FNodes;
  std::map<QString, std::unique_ptr<TCountingSortedItem>> FItems;
};

class DeleteFocusTest : public TreeFixture {
 protected:
  void SetUp() override {
    // R1 { A { A1 }, B, C }, R2
    Add({}, {u"R1"_s, u"R2"_s});
    Add(u"R1"_s, {u"A"_s, u"B"_s, u"C"_s});
    Add(u"A"_s, {u"A1"_s});
    Attach();
  }
};

// The nodes are shown in the order R1, A, A1, B, C, R2. A node with an earlier sibling expects the
// entry just above it, the first of several siblings expects the entry just below it, and A1,
// which has no sibling, goes up to A.
TEST_F(DeleteFocusTest, ChoosesTheNodeToFocusBeforeTheDeletion) {
  const struct {
    QString Focused, Expected;
  } cases[] = {
      {u"A1"_s, u"A"_s},  // only child -> parent
      {u"A"_s, u"A1"_s},  // first of several with children -> its first child (treated as absent later)
      {u"R1"_s, u"A"_s},  // first top-level node -> the node after it
      {u"B"_s, u"A1"_s},  // later child -> the node shown above it
      {u"C"_s, u"B"_s},   // later child -> previous sibling
      {u"R2"_s, u"C"_s},  // later top-level node -> the last node of the previous subtree
      {{}, u"R1"_s},      // no focus -> first top-level node
  };
  for (const auto& c : cases) {
    // The empty name of the last case gives an invalid index, which stands for no focus.
    FTree.SetFocusedNode(Node(c.Focused));
    EXPECT_EQ(NameOf(TOVLTreeNodeHelper::GetNextFocusedNodeForDelete(&FTree)), c.Expected)
        << c.Focused.toStdString();
  }
}

TEST_F(DeleteFocusTest, FirstChildAtTheEndFallsBackToItsParent) {
  FTree.SetNodeVisible(Node(u"B"_s), false);
  FTree.SetNodeVisible(Node(u"C"_s), false);
  FTree.SetNodeVisible(Node(u"R2"_s), false);
  FTree.SetNodeVisible(Node(u"A1"_s), false);
  // A is the only visible child of R1 now.
  FTree.SetFocusedNode(Node(u"A"_s));
  EXPECT_EQ(NameOf(TOVLTreeNodeHelper::GetNextFocusedNodeForDelete(&FTree)), u"R1"_s);
  // The only top-level node has no parent to fall back on: the first top-level node stays.
  FTree.SetFocusedNode(Node(u"R1"_s));
  // A is still shown below R1, yet R1 itself is expected back, unlike in the table above where R2
  // exists.
  EXPECT_EQ(NameOf(TOVLTreeNodeHelper::GetNextFocusedNodeForDelete(&FTree)), u"R1"_s);
}

TEST_F(DeleteFocusTest, WalksStopOnFalseAndReachCollapsedBranches) {
  int visited = 0;
  // The comma expression counts the visit and then returns false, so a walk that ignored the
  // result would count six nodes instead of one.
  TOVLTreeNodeHelper::ForeachNode(&FTree, [&](const QModelIndex&) { return ++visited, false; });
  EXPECT_EQ(visited, 1);
  FTree.collapseAll();
  QStringList all;
  TOVLTreeNodeHelper::ForeachByChildNode(&FTree, [&](const QModelIndex& ANode) { all << NameOf(ANode); });
  EXPECT_EQ(all, (QStringList{u"R1"_s, u"A"_s, u"A1"_s, u"B"_s, u"C"_s, u"R2"_s}));
}

class SortOrderTest : public TreeFixture {
 protected:
  void SetUp() override {
    Add({}, {u"R"_s});
    Add(u"R"_s, {u"A"_s, u"B"_s, u"C"_s});
    Attach();
  }
};

TEST_F(SortOrderTest, MoveSwapsWithTheNeighbourAndSavesBoth) {
  FTree.SetFocusedNode(Node(u"B"_s));
  // False moves up: B goes from 1 to 0 and A from 0 to 1. The total of two saves shows that C and
  // R were not written.
  TOVLTreeNodeHelper::MoveFocusedNode(&FTree, false, ItemOf());
  EXPECT_EQ(Item(u"B"_s)->GetSortOrder(), 0);
  EXPECT_EQ(Item(u"A"_s)->GetSortOrder(), 1);
  EXPECT_EQ(Item(u"A"_s)->FSaves, 1);
  EXPECT_EQ(Item(u"B"_s)->FSaves, 1);
  EXPECT_EQ(TotalSaves(), 2);
}

// R is the single top-level node and so stands at both ends. The cases share one tree and the
// totals are read after the last one, so a save in any of them shows up.
TEST_F(SortOrderTest, MovesPastTheEndsChangeAndSaveNothing) {
  const struct {
    QString Focused;
    bool Down;
  } cases[] = {{u"A"_s, false}, {u"C"_s, true}, {u"R"_s, false}, {u"R"_s, true}};
  for (const auto& c : cases) {
    FTree.SetFocusedNode(Node(c.Focused));
    TOVLTreeNodeHelper::MoveFocusedNode(&FTree, c.Down, ItemOf());
  }
  EXPECT_EQ(TotalSaves(), 0);
  EXPECT_EQ(Item(u"A"_s)->GetSortOrder(), 0);
  EXPECT_EQ(Item(u"C"_s)->GetSortOrder(), 2);
}

TEST_F(SortOrderTest, RenumberingSavesOnlyWhatChanged) {
  TOVLTreeNodeHelper::UpdateSortOrder(&FTree, ItemOf());
  EXPECT_EQ(TotalSaves(), 0);
  // The first renumbering found the orders equal to the positions. Now B holds 7 at position 1, so
  // it alone is set back and saved.
  Item(u"B"_s)->SetSortOrder(7);
  TOVLTreeNodeHelper::UpdateSortOrder(&FTree, ItemOf());
  EXPECT_EQ(Item(u"B"_s)->GetSortOrder(), 1);
  EXPECT_EQ(Item(u"B"_s)->FSaves, 1);
  EXPECT_EQ(TotalSaves(), 1);
}

TEST(RequiredValueTest, MissingValuesAndRequiredColumns) {
  const struct {
    QString Value;
    bool Defined;
  } values[] = {{u""_s, false}, {u"  "_s, false},       {u"-"_s, false}, {u"Не определено"_s, false},
                {u"0"_s, true}, {u"Определено"_s, true}};
  for (const auto& v : values) EXPECT_EQ(IsRequiredValueDefined(v.Value), v.Defined) << v.Value.toStdString();

  const QVariant undefined(u"Не определено"_s);
  // The same undefined value fails under a caption with an asterisk and passes without one. A
  // numeric 0 counts as a value, and "x" is refused although it is filled in, because there the
  // third argument, 4, is above the fourth, 3.
  EXPECT_FALSE(TGridValidatorHelpers::IsGridCellValueCorrect(true, u"Группа учета *"_s, 1, 3, undefined));
  EXPECT_TRUE(TGridValidatorHelpers::IsGridCellValueCorrect(true, u"Группа учета"_s, 1, 3, undefined));
  EXPECT_TRUE(TGridValidatorHelpers::IsGridCellValueCorrect(true, u"Номер *"_s, 1, 3, QVariant(0)));
  EXPECT_FALSE(TGridValidatorHelpers::IsGridCellValueCorrect(true, u"Имя *"_s, 4, 3, QVariant(u"x"_s)));
  EXPECT_TRUE(TTreeValidatorHelpers::IsNodeValueCorrect(false, {}, {}, false));
  EXPECT_FALSE(TTreeValidatorHelpers::IsNodeValueCorrect(true, u"Имя *"_s, {}, false));
  EXPECT_FALSE(TTreeValidatorHelpers::IsNodeValueCorrect(true, u"Имя *"_s, QVariant(u" "_s), true));
}

// "Z" sorts after "a" because both are folded first; their raw codes, 90 and 97, would give the
// opposite. Cyrillic is left as it is: "Я" (U+042F) comes before "я" (U+044F), and "Ё" (U+0401)
// before "А" (U+0410). The result is exactly -1, 0 or 1, also when one text is a prefix of the
// other.
TEST(CompareShortNamesTest, FoldsOnlyLatinLettersAndComparesCodeUnits) {
  const struct {
    QString Left, Right;
    int Expected;
  } cases[] = {
      {u"abc"_s, u"ABC"_s, 0},   {u"Яблоко"_s, u"яблоко"_s, -1}, {u"яблоко"_s, u"Яблоко"_s, 1},
      {u"Ёж"_s, u"Арбуз"_s, -1}, {u"ab"_s, u"abc"_s, -1},        {u"abc"_s, u"ab"_s, 1},
      {u""_s, u""_s, 0},         {u"a_"_s, u"A["_s, 1},          {u"Z"_s, u"a"_s, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(THierarchyViewItemComparer::CompareShortNames(c.Left, c.Right), c.Expected)
        << c.Left.toStdString() << " vs " << c.Right.toStdString();
}

}  // namespace
