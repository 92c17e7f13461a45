#include "OVLModelTestClasses.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

QStringList FlatNames(const TBaseClassifier* ABook) {
  QStringList names;
  for (int i = 0; i < ABook->GetFlatItemCount(); ++i)
    names.append(static_cast<TBaseNameHierarchyClassifierItem*>(ABook->GetFlatItem(i))->GetShortName());
  return names;
}

TTestTreeItem* Named(TBaseHierarchyClassifierItem* AItem, const QString& AName, int AID) {
  auto* item = static_cast<TTestTreeItem*>(AItem);
  item->SetShortName(AName);
  item->SetID(AID);
  return item;
}

}  // namespace

// Roots A (children A1, A2 with A21 below A2) and B.
class TreeBook : public ::testing::Test {
 protected:
  void SetUp() override {
    tree = books.Tree();
    a = Named(tree->AddRootItem(), u"A"_s, 1);
    a1 = Named(a->AddChild(), u"A1"_s, 11);
    a2 = Named(a->AddChild(), u"A2"_s, 12);
    a21 = Named(a2->AddChild(), u"A21"_s, 121);
    b = Named(tree->AddRootItem(), u"B"_s, 2);
  }
  TScopedTestBooks books;
  TTestTreeBook* tree = nullptr;
  TTestTreeItem *a = nullptr, *a1 = nullptr, *a2 = nullptr, *a21 = nullptr, *b = nullptr;
};

TEST_F(TreeBook, FlatOrderAndLookups) {
  EXPECT_EQ(FlatNames(tree), (QStringList{u"A"_s, u"A1"_s, u"A2"_s, u"A21"_s, u"B"_s}));
  EXPECT_EQ(tree->GetFlatItem(5), nullptr);
  EXPECT_EQ(a21->GetParent(), a2);
  EXPECT_EQ(a21->GetClassifier(), tree);
  EXPECT_EQ(tree->GetItemByID(121), a21);
  EXPECT_EQ(tree->GetItemByID(2), b);
  EXPECT_EQ(a->GetItemByID(121), a21);
  EXPECT_EQ(a->GetItemByID(1), nullptr);  // the item itself is not compared
  EXPECT_EQ(a->GetChildByID(121), nullptr);
  a21->SetID(122);
  EXPECT_EQ(tree->GetItemByID(122), a21);
  EXPECT_EQ(tree->GetItemByID(121), nullptr);

  TBaseNameHierarchyClassifierItem* found = nullptr;
  EXPECT_TRUE(tree->TryGetItemByShortName(u"A21"_s, found));
  EXPECT_EQ(found, a21);
  EXPECT_FALSE(tree->TryGetItemByShortName(u"a21"_s, found));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(GetShortNameSafe(static_cast<const TBaseNameHierarchyClassifierItem*>(nullptr)),
            u"Не определено"_s);
}

TEST_F(TreeBook, DeletesByFlatIndexAndById) {
  struct TCase {
    const char* Name;
    std::function<void(TTestTreeBook*)> Action;
    QStringList Left;
  };
  // Each case on a fresh tree A(A1, A2(A21)), B with two roots: indexes below 2 are root indexes.
  const std::vector<TCase> cases = {
      {"Delete(1) deletes root B",
       [](TTestTreeBook* t) { t->Delete(1); },
       {u"A"_s, u"A1"_s, u"A2"_s, u"A21"_s}},
      {"Delete(2) deletes A2 with A21", [](TTestTreeBook* t) { t->Delete(2); }, {u"A"_s, u"A1"_s, u"B"_s}},
      {"Delete(3) deletes A21", [](TTestTreeBook* t) { t->Delete(3); }, {u"A"_s, u"A1"_s, u"A2"_s, u"B"_s}},
      {"Delete(4) reaches root B by flat position: it has no parent, nothing goes",
       [](TTestTreeBook* t) { t->Delete(4); },
       {u"A"_s, u"A1"_s, u"A2"_s, u"A21"_s, u"B"_s}},
      {"DeleteItemByID root", [](TTestTreeBook* t) { t->DeleteItemByID(1); }, {u"B"_s}},
      {"DeleteItemByID nested",
       [](TTestTreeBook* t) { t->DeleteItemByID(121); },
       {u"A"_s, u"A1"_s, u"A2"_s, u"B"_s}},
      {"DeleteItemByID absent",
       [](TTestTreeBook* t) { t->DeleteItemByID(77); },
       {u"A"_s, u"A1"_s, u"A2"_s, u"A21"_s, u"B"_s}},
      {"DeleteItemsByIDs",
       [](TTestTreeBook* t) {
         t->DeleteItemsByIDs({12, 121, 2});
       },
       {u"A"_s, u"A1"_s}},
  };
  for (const TCase& c : cases) {
    ClassifiersController()->Clear();
    TBaseClassifier::Register<TTestTreeBook>();
    SetUp();
    c.Action(tree);
    EXPECT_EQ(FlatNames(tree), c.Left) << c.Name;
    EXPECT_EQ(tree->GetItemByID(121) != nullptr, c.Left.contains(u"A21"_s)) << c.Name;
  }
}

TEST_F(TreeBook, ExtractAndInsertMoveASubtree) {
  std::unique_ptr<TBaseHierarchyClassifierItem> moved = a->ExtractChild(a2);
  ASSERT_EQ(moved.get(), a2);
  EXPECT_EQ(a2->GetParent(), a);  // the parent reference stays until the caller sets it
  EXPECT_EQ(tree->GetItemByID(121), nullptr);
  a2->SetParent(b);
  b->InsertChild(std::move(moved));
  EXPECT_EQ(FlatNames(tree), (QStringList{u"A"_s, u"A1"_s, u"B"_s, u"A2"_s, u"A21"_s}));
  EXPECT_EQ(tree->GetItemByID(121), a21);

  // A child added while its parent is out of the tree, then the parent moved back: indexed once, and
  // gone from every index when deleted.
  EXPECT_TRUE(
      tree->FindByShortName(u"N"_s, TShortNameComparison::LatinCaseBlind).isEmpty());  // builds the index
  moved = b->ExtractChild(a2);
  TTestTreeItem* late = Named(a2->AddChild(), u"N"_s, 13);
  a->InsertChild(std::move(moved));
  EXPECT_EQ(tree->FindByShortName(u"n"_s, TShortNameComparison::LatinCaseBlind),
            (QList<TBaseClassifierItem*>{late}));
  EXPECT_EQ(tree->GetItemByID(13), late);
  tree->DeleteItemByID(13);
  EXPECT_TRUE(tree->FindByShortName(u"n"_s, TShortNameComparison::LatinCaseBlind).isEmpty());
  EXPECT_EQ(tree->GetItemByID(13), nullptr);
}

TEST_F(TreeBook, RootScopeUniquenessIgnoresChildrenAndFoldsLatinOnly) {
  auto refused = [](TTestTreeItem* AItem, const QString& AValue) {
    try {
      AItem->SetShortName(AValue);
    } catch (const EOVLDBUniqueConstraint& e) {
      EXPECT_EQ(e.Message(), u"Корень \""_s + AValue + u"\" уже существует."_s);
      return true;
    }
    return false;
  };
  EXPECT_TRUE(refused(b, u"a"_s));      // Latin letters fold
  EXPECT_FALSE(refused(a1, u"A21"_s));  // children may share names
  EXPECT_FALSE(refused(b, u"A1"_s));    // a root may take a child's name
  auto* c = Named(tree->AddRootItem(), u"Я"_s, 3);
  EXPECT_FALSE(refused(b, u"я"_s));  // Cyrillic case counts
  EXPECT_TRUE(refused(c, u"я"_s));   // B holds it now

  // A child moved up to the roots counts among them, whichever order the move is made in.
  std::unique_ptr<TBaseHierarchyClassifierItem> moved = a2->ExtractChild(a21);
  tree->Insert(std::move(moved));
  a21->SetParent(nullptr);
  EXPECT_TRUE(refused(c, u"a21"_s));
  // A deleted root frees its name at once.
  tree->DeleteItem(a21);
  EXPECT_FALSE(refused(c, u"a21"_s));
}

TEST(SortedTree, SortOrdersOnAddAndGapClosingOnDelete) {
  TRecordingStorage storage;
  TScopedClassifierStorage use(&storage);
  ClassifiersController()->Clear();
  TBaseClassifier::Register<TTestSortedBook>();
  auto* book = ClassifiersController()->Get<TTestSortedBook>();

  auto* root = static_cast<TBaseSortedNameHierarchyClassifierItem*>(book->AddRootItem());
  EXPECT_EQ(root->GetSortOrder(), 0);  // the first root of an empty book
  EXPECT_EQ(static_cast<TBaseSortedNameHierarchyClassifierItem*>(book->AddRootItem())->GetSortOrder(), 1);

  auto child = [&] { return static_cast<TBaseSortedNameHierarchyClassifierItem*>(root->AddChild()); };
  EXPECT_EQ(child()->GetSortOrder(), 0);  // the first child
  // Siblings 1, 2, 3, 5: deleting 2 renumbers 3 to 2 (saved) and stops at the gap.
  root->GetSortedChild(0)->SetSortOrder(1);
  auto* two = child();
  EXPECT_EQ(two->GetSortOrder(), 2);
  auto* three = child();
  auto* five = child();
  five->SetSortOrder(5);
  storage.Calls.clear();
  root->DeleteChild(two);
  EXPECT_EQ(three->GetSortOrder(), 2);
  EXPECT_EQ(five->GetSortOrder(), 5);
  EXPECT_EQ(storage.Calls, (QStringList{u"save TBaseSortedNameHierarchyClassifierItem modified=1"_s}));
  EXPECT_EQ(root->GetChildCount(), 3);
  EXPECT_EQ(root->GetSortedChildBySortOrder(2), three);
  EXPECT_EQ(root->GetSortedChild(2), five);

  // An extracted child leaves the sorted view as well.
  std::unique_ptr<TBaseHierarchyClassifierItem> out = root->ExtractChild(three);
  EXPECT_EQ(root->GetSortedChildBySortOrder(2), nullptr);
  out.reset();
  EXPECT_EQ(root->GetSortedChild(1), five);

  // A new item saved before it was placed goes last.
  auto* late = static_cast<TBaseSortedNameHierarchyClassifierItem*>(root->AddChild());
  late->SetSortOrder(-1);
  late->Save();
  EXPECT_EQ(late->GetSortOrder(), 6);
  ClassifiersController()->Clear();
}
