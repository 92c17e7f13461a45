// The shared item routines below the screens: the simple comparison, the flat lists of tree books and
// views, the copy title.

#include "ClassifierTestSupport.h"

#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/ViewHelpersU.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QStringList ShortNames(const QList<TBaseClassifierItem*>& AItems) {
  QStringList names;
  for (const TBaseClassifierItem* item : AItems) names << (item ? ItemShortName(item) : u"<none>"_s);
  return names;
}

// Goes through ToArray and the overload above, so both kinds of list are compared by the same
// texts in the same order.
QStringList ShortNames(const TOVLBaseItemList<TBaseClassifierItem>& AList) {
  return ShortNames(AList.ToArray());
}

TEST(ItemRoutinesTest, SimpleComparisonSortsCyrillicIgnoringCase) {
  TOVLExecutions executions;
  TOVLOrganizations organizations;
  // The null entry checks that the comparison takes a missing item on either side and orders it
  // before every named one.
  QList<TBaseClassifierItem*> flat{AddNamedItem(executions, u"б"_s), AddNamedItem(executions, u"А"_s),
                                   nullptr, AddNamedItem(executions, u"в"_s)};
  // std::sort does not keep the order of equal items, so the names here must all differ under the
  // comparison; otherwise the expected list would not be certain.
  std::sort(flat.begin(), flat.end(), OVLSimpleComparer());
  EXPECT_EQ(ShortNames(flat), (QStringList{u"<none>"_s, u"А"_s, u"б"_s, u"в"_s}));

  // By code units both capitalised names would come before "абв". Ignoring case, "абв" and "АБГ"
  // first differ at в and г, so "абв" leads and "Юг" goes last.
  QList<TBaseClassifierItem*> tree{AddNamedItem(organizations, u"Юг"_s),
                                   AddNamedItem(organizations, u"абв"_s),
                                   AddNamedItem(organizations, u"АБГ"_s)};
  std::sort(tree.begin(), tree.end(), OVLSimpleComparer());
  EXPECT_EQ(ShortNames(tree), (QStringList{u"абв"_s, u"АБГ"_s, u"Юг"_s}));
  EXPECT_EQ(OVLSimpleComparison(nullptr, nullptr), 0);
  // After the sort tree[0] is "абв" from the tree book, while the other operand comes from a flat
  // one: the comparison has to work across both kinds of item.
  EXPECT_EQ(OVLSimpleComparison(tree[0], AddNamedItem(executions, u"АБВ"_s)), 0) << "case ignored";

  // The sort that makes each text once: the same order, names equal but for case kept as they came.
  TOVLExecutions moreExecutions;
  // New books are needed because both classes refuse a short name that differs from a taken one
  // just by case. "Б" and "б" can therefore meet in one list only when they come from different
  // books.
  TOVLOrganizations moreOrganizations;
  // "Б" stands at index 1 and "б" at index 4. They compare as equal, so the expected "Б", "б"
  // shows that the sort is stable.
  QList<TBaseClassifierItem*> mixed{
      AddNamedItem(moreExecutions, u"в"_s), AddNamedItem(moreExecutions, u"Б"_s), nullptr,
      AddNamedItem(moreOrganizations, u"А"_s), AddNamedItem(moreOrganizations, u"б"_s)};
  OVLSortBySimpleComparison(mixed);
  EXPECT_EQ(ShortNames(mixed), (QStringList{u"<none>"_s, u"А"_s, u"Б"_s, u"б"_s, u"в"_s}));

  // Texts a Russian collation orders otherwise than by code units (signs, digits, ё, Latin among
  // Cyrillic) come out of the keyed sort as out of the comparison itself, under a Russian default locale
  // and under the C one the client sets.
  TOVLExecutions signs;
  // Holds plain pointers to items of signs and, further down, of devices, so both books have to
  // stay in scope until the last comparison.
  QList<TBaseClassifierItem*> names;
  // No two of these names may be equal but for case: they all go into one book, whose setter would
  // throw on the second and end the test.
  for (const QString& name :
       {u"ПС-10"_s, u"ПС 2"_s, u"Ёлка"_s, u"ель"_s, u"Еж"_s, u"«Кедр»"_s, u"кедр"_s, u"ПС-1"_s, u"PS 3"_s,
        u"ps-2"_s, u"№ 5"_s, u"10 кВ"_s, u"9 кВ"_s, u"-"_s, u"ПС_1"_s, u"пс.1"_s, u"жук"_s,
        // Letters lowered otherwise than ASCII and Russian ones (one into two, a digraph, Greek, a
        // surrogate pair), and signs without case among them.
        u"İzmir"_s, u"izmit"_s, u"ΣΑΣ"_s, u"σαβ"_s, u"Ǆemal"_s, u"Äpfel"_s, u"äpfe"_s, u"Ёж–2"_s, u"ёж–1"_s,
        u"𝔸лфа"_s, u"Ѐтаж"_s, u"ѐта"_s, u"ПС\u00A0«Юг»"_s, u"Ⅻ век"_s})
    names << AddNamedItem(signs, name);
  // Devices, whose short name is composed of name, kit and factory name.
  TOVLPanelNames factoryNames;
  // All four devices share this factory name, so their composed short names differ through name
  // and kit alone.
  auto* factory = static_cast<TOVLPanelName*>(factoryNames.Add());
  factory->SetShortName(u"ШЭ2607"_s);
  TOVLSecondEquipmentPanels devices;
  // The first three names are equal but for case, which leaves the order to the kit: "К2", "К1"
  // and none. The last pair has a longer name and a bare "-" as its kit.
  for (const auto& [name, kit] : {std::pair{u"ШЭ-1"_s, u"К2"_s}, std::pair{u"шэ-1"_s, u"К1"_s},
                                  std::pair{u"ШЭ-1"_s, QString()}, std::pair{u"Шэ-10"_s, u"-"_s}}) {
    auto* device = static_cast<TOVLSecondEquipmentPanel*>(devices.Add());
    device->SetName(name);
    device->SetKitValue(kit);
    device->SetPanelName(factory);
    names << device;
  }
  // A default-constructed QLocale is the current default. It is kept here because setDefault
  // changes the whole process, and later tests must find the old value.
  const QLocale previous;
  for (const QLocale& locale : {QLocale(QLocale::Russian, QLocale::Russia), QLocale::c()}) {
    QLocale::setDefault(locale);
    // Each pass starts again from the unsorted names, so items that compare as equal have the same
    // input order in both sorts.
    QList<TBaseClassifierItem*> expected = names;
    // The reference result calls the comparison for each pair. It has to be a stable sort, or ties
    // could fall differently from OVLSortBySimpleComparison without either order being wrong.
    std::stable_sort(expected.begin(), expected.end(),
                     [](auto* ALeft, auto* ARight) { return OVLSimpleComparison(ALeft, ARight) < 0; });
    QList<TBaseClassifierItem*> collated = names;
    OVLSortBySimpleComparison(collated);
    // Put back once both sorts are done, since the two of them must run under the same locale to
    // be comparable.
    QLocale::setDefault(previous);
    // Compares texts, not pointers; the locale name in the message tells which of the two passes
    // failed.
    EXPECT_EQ(ShortNames(collated), ShortNames(expected)) << locale.name().toStdString();
  }
}

// А { А1 { А11 }, " " { А21 } }, "" { Х }, Б { Б1 }: " " and "" lack their required short name.
class TItemTreeTest : public ::testing::Test {
 protected:
  TItemTreeTest() {
    A = AddNamedItem(Organizations, u"А"_s);
    A1 = AddNamedChild(A, u"А1"_s);
    AddNamedChild(A1, u"А11"_s);
    Blank = AddNamedChild(A, u" "_s);
    AddNamedChild(Blank, u"А21"_s);
    // This root is not kept in a field. Tests that start from A and B, like the view one,
    // therefore never reach it or its child "Х".
    AddNamedChild(AddNamedItem(Organizations, {}), u"Х"_s);
    B = AddNamedItem(Organizations, u"Б"_s);
    AddNamedChild(B, u"Б1"_s);
    // Lists tell items apart by book and ID.
    int id = 0;
    // Has to come after the last node is added, because the walk numbers just the nodes already in
    // the book. The nine nodes get the IDs 1 to 9 in visiting order.
    Organizations.ForEachItem([&](TBaseClassifierItem* AnItem) { AnItem->SetID(++id); });
  }
  TOVLOrganizations Organizations;
  // These pointers refer to nodes inside Organizations. The fixture is built anew for each test,
  // so a test may change the tree without affecting the next one.
  TBaseClassifierItem* A;
  TBaseClassifierItem* A1;
  TBaseClassifierItem* Blank;
  TBaseClassifierItem* B;
};

TEST_F(TItemTreeTest, ItemListRecursive) {
  // Matches "А1", "А11", "А21" and "Б1". It is passed in every case, so the rows with ByCustom off
  // also show that the flag, not the presence of a function, switches the filter on.
  const auto endsWith1 = [](TBaseClassifierItem* AnItem) { return ItemShortName(AnItem).endsWith(u'1'); };
  // Each filter is a switch with a value beside it. With the switch off the value must be ignored:
  // "no filter" passes level 0 and still expects nodes of all levels.
  struct TCase {
    const char* Name;
    bool ByLevel;
    int Level;
    bool ByParent;
    TBaseClassifierItem* Parent;
    bool ByCustom;
    QStringList Expected;
  };
  // The " " node is missing from every list, yet its child "А21" is still found. The "" root is
  // missing together with its child "Х". "parent" gives direct children alone, so "А11" is not
  // among them.
  const TCase cases[] = {
      {"no filter", false, 0, false, nullptr, false, {u"А"_s, u"А1"_s, u"А11"_s, u"А21"_s, u"Б"_s, u"Б1"_s}},
      {"level 0", true, 0, false, nullptr, false, {u"А"_s, u"Б"_s}},
      {"level 1 stops the descent", true, 1, false, nullptr, false, {u"А1"_s, u"Б1"_s}},
      {"parent", false, 0, true, nullptr, false, {u"А1"_s}},
      {"custom", false, 0, false, nullptr, true, {u"А1"_s, u"А11"_s, u"А21"_s, u"Б1"_s}},
      {"level 2 and custom", true, 2, false, nullptr, true, {u"А11"_s, u"А21"_s}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto list = OVLGetItemListRecursive(
        Organizations, c.ByLevel, c.Level, c.ByParent,
        static_cast<TBaseHierarchyClassifierItem*>(c.ByParent ? A : nullptr), c.ByCustom, endsWith1);
    EXPECT_EQ(ShortNames(*list), c.Expected);
  }
  EXPECT_EQ(ShortNames(*OVLGetItemList(Organizations)), (QStringList{u"А"_s, u"Б"_s})) << "the roots";
  EXPECT_EQ(OVLGetHierarchyClassifierItemLevel(static_cast<TBaseHierarchyClassifierItem*>(A)), 0);
  // Levels count from 0 at a root: "А" is 0, "А1" is 1 and its first child "А11" is 2.
  EXPECT_EQ(OVLGetHierarchyClassifierItemLevel(static_cast<TBaseHierarchyClassifierItem*>(A1)->GetChild(0)),
            2);
}

TEST_F(TItemTreeTest, ViewItemLists) {
  // The view mirrors the book without the "" root.
  THierarchyView view;
  // A std::function, because the lambda calls itself through the captured reference. Each call
  // adds the children of one item under its view node and then goes down with the node just added.
  const std::function<void(THierarchyViewItem*, TBaseHierarchyClassifierItem*)> mirror =
      [&](THierarchyViewItem* ANode, TBaseHierarchyClassifierItem* AnItem) {
        // The view nodes get borrowed pointers; the items stay owned by the book, which the
        // fixture keeps alive longer than the local view.
        for (const auto& child : AnItem->Childs())
          mirror(ANode->AddItem(std::make_unique<THierarchyViewItem>(ANode, child.get())), child.get());
      };
  for (TBaseClassifierItem* root : {A, B})
    mirror(view.AddRootItem(std::make_unique<THierarchyViewItem>(nullptr, root)),
           static_cast<TBaseHierarchyClassifierItem*>(root));

  EXPECT_EQ(ShortNames(*OVLGetHierarchyViewItemListRecursive(view, nullptr)),
            (QStringList{u"А"_s, u"А1"_s, u"А11"_s, u"Б"_s, u"Б1"_s}))
      << "the unfilled node is skipped with its subtree";
  // The predicate keeps leaves. "А", "А1" and "Б" are rejected but their children are still
  // visited, while the leaf "А21" is lost with its blank parent.
  EXPECT_EQ(ShortNames(*OVLGetHierarchyViewItemListRecursive(
                view, [](THierarchyViewItem* ANode) { return ANode->GetCount() == 0; })),
            (QStringList{u"А11"_s, u"Б1"_s}));
  EXPECT_EQ(ShortNames(*OVLGetHierarchyViewItemBranchListRecursive(view, A1)),
            (QStringList{u"А1"_s, u"А11"_s}));
  // A null start item means the whole view. The branch list does not filter by short name, so the
  // " " node and its child "А21" appear here, unlike in the list above.
  EXPECT_EQ(ShortNames(*OVLGetHierarchyViewItemBranchListRecursive(view, nullptr)),
            (QStringList{u"А"_s, u"А1"_s, u"А11"_s, u" "_s, u"А21"_s, u"Б"_s, u"Б1"_s}));
}

TEST(ItemRoutinesTest, AppendCopyTitle) {
  TOVLExecutions executions;
  TOVLOrganizations organizations;
  auto* execution = static_cast<TOVLExecution*>(AddNamedItem(executions, u"МП"_s));
  execution->SetName(u"Микропроцессорное"_s);
  // Gets a short name but no name, to show what happens to an empty text: the suffix is added all
  // the same, and the name becomes " копия" with its leading blank.
  auto* organization = static_cast<TOVLOrganization*>(AddNamedItem(organizations, u"ЭКРА"_s));
  AppendCopyTitleToItem(execution);
  AppendCopyTitleToItem(organization);
  // A null item must be accepted and ignored.
  AppendCopyTitleToItem(nullptr);
  EXPECT_EQ(execution->GetShortName(), u"МП копия"_s);
  EXPECT_EQ(execution->GetName(), u"Микропроцессорное копия"_s);
  EXPECT_EQ(organization->GetShortName(), u"ЭКРА копия"_s);
  EXPECT_EQ(organization->GetName(), u" копия"_s);
}

}  // namespace
