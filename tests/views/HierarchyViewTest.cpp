/*
 * Checks how the hierarchy views turn books of classifier items into trees, by filling a view and
 * comparing its dump with the expected lines. The items come from the shared fixture, and a few
 * tests add their own. The early tests run the ready-made groupings, the middle ones the general
 * fill calls with filters, parent callbacks and level predicates, and others the nodes themselves:
 * rows, flat order, extraction and text dumps. The later tests work on the children map, which
 * collects child entries per parent before nodes exist, and end by comparing two ways of asking
 * the same parent test.
 */
#include "ViewsFixture.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentViewU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentViewU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelViewU.h"

#include <stdexcept>

namespace {

class HierarchyViewTest : public ViewsFixture {};

// Fills a new view of class V with AArgs and dumps it.
template <class V, class... A>
std::function<QStringList()> Filled(A... AArgs) {
  // Captures by copy, so the arguments are still there when the case runs later. Each call builds
  // its own view and hands back only strings, so nothing refers to the view once it is destroyed.
  return [=] {
    V view;
    view.Fill(AArgs...);
    return Dump(view);
  };
}

// Copies the span into a vector because std::span has no operator== for EXPECT_EQ to use. The copy
// also stays valid when the map gets further entries.
std::vector<TBaseClassifierItem*> Children(const TChildrenMap& AMap, const TBaseClassifierItem* AParent) {
  const std::span<TBaseClassifierItem* const> children = AMap.Find(AParent);
  return {children.begin(), children.end()};
}

}  // namespace

// Runs each grouping over the same fixture data. A case holds a deferred fill, so its view is
// built only in the loop at the end, and one case cannot leave state for the next.
TEST_F(HierarchyViewTest, BookViewsGroupTheFixture) {
  struct TCase {
    const char* Name;
    std::function<QStringList()> Fill;
    QStringList Expected;
  };
  // Labels as the dumps print them. A function's label contains its device's: f1 is d1 with "ДЗ "
  // in front, and f2 and f5 both belong to the device of d2.
  const QString f1 = u"ДЗ ШЭ-1 (ШЭ2607)"_s, f2 = u"ДЗ ШЭ-2 (ШЭ2607)"_s, f3 = u"АПВ ШЭ-1 (ШЭ2607)"_s,
                f4 = u"ДЗ ШЭ-3 (ШЭ2607)"_s, f5 = u"АПВ ШЭ-2 (ШЭ2607)"_s, d1 = u"ШЭ-1 (ШЭ2607)"_s,
                d2 = u"ШЭ-2 (ШЭ2607)"_s, d3 = u"ШЭ-3 (ШЭ2607)"_s;
  auto lines = [](std::initializer_list<QString> ALines) { return QStringList(ALines); };
  // Two leading spaces stand for one level, so "    ПС-А" hangs at depth 2, below Свердл and ОЭС.
  // Order matters as well as content. Groups without entries can still be expected, such as Филиал
  // among the owners or Прочие among the authorities, while ПС-В is missing by dispatcher because
  // it has none.
  const TCase cases[] = {
      {"energy objects by power system",
       Filled<TOVLEnergyObjectsView>(TOVLEnergyObjectsGroupType::ByTESNEnterprise),
       lines({u"ОЭС"_s, u"  Свердл"_s, u"    ПС-А"_s, u"    ПС-В"_s, u"  Пермь"_s, u"    ПС-Б"_s})},
      {"energy objects for selection by power system",
       Filled<TOVLEnergyObjectsView>(TOVLEnergyObjectsGroupType::SelectByTESNEnterprise),
       lines({u"ОЭС"_s, u"  Свердл"_s, u"    ПС-А"_s, u"  Пермь"_s, u"    ПС-Б"_s})},
      {"energy objects by owner",
       Filled<TOVLEnergyObjectsView>(TOVLEnergyObjectsGroupType::ByManagingOrganization),
       lines({u"Владелец"_s, u"  Филиал"_s, u"  ПС-А"_s, u"  ПС-В"_s, u"Сети"_s, u"  ПС-Б"_s})},
      {"energy objects by dispatcher",
       Filled<TOVLEnergyObjectsView>(TOVLEnergyObjectsGroupType::ByDispatchingOrganization),
       lines({u"ОДУ"_s, u"  ПС-А"_s, u"  ПС-Б"_s})},
      {"primary equipment by territory", Filled<TOVLPrimaryEquipmentTerritoryView>(),
       lines({u"ОЭС"_s, u"  Свердл"_s, u"    ПС-А"_s, u"      СШ"_s, u"      Л-1"_s, u"  Пермь"_s,
              u"    ПС-Б"_s, u"      Л-1"_s, u"      Т-1"_s})},
      {"primary equipment by proper place", Filled<TOVLPrimaryEquipmentToProperPlaceView>(),
       lines({u"Владелец"_s, u"  Филиал"_s, u"  ПС-А"_s, u"    СШ"_s, u"    Л-1"_s, u"Сети"_s, u"  ПС-Б"_s,
              u"    Л-1"_s, u"    Т-1"_s})},
      // The dispatcher is both dispatch management and in the authority list: the transformer once.
      {"primary equipment by dispatching", Filled<TOVLPrimaryEquipmentDispathingView>(),
       lines({u"Владелец"_s, u"  Филиал"_s, u"    Т-1"_s, u"  Т-1"_s, u"Сети"_s, u"  Т-1"_s, u"ОДУ"_s,
              u"  Т-1"_s, u"Прочие"_s})},
      // The line's function whose device stands on ПС-Б is shown only below ПС-Б.
      {"functions by power system",
       Filled<TOVLSecondEquipmentView>(TOVLSecondEquipmentGroupType::ByTESNEnterprise),
       lines({u"ОЭС"_s, u"  Свердл"_s, u"    ПС-А"_s, u"      СШ"_s, u"        "_s + f3, u"        "_s + f4,
              u"      Л-1"_s, u"        "_s + f1, u"  Пермь"_s, u"    ПС-Б"_s, u"      Л-1"_s,
              u"        "_s + f2, u"      Т-1"_s, u"        "_s + f5})},
      {"functions by owner",
       Filled<TOVLSecondEquipmentView>(TOVLSecondEquipmentGroupType::ByManagingOrganization),
       lines({u"Владелец"_s, u"  Филиал"_s, u"  ПС-А"_s, u"    СШ"_s, u"      "_s + f3, u"      "_s + f4,
              u"    Л-1"_s, u"      "_s + f1, u"Сети"_s, u"  ПС-Б"_s, u"    Л-1"_s, u"      "_s + f2,
              u"    Т-1"_s, u"      "_s + f5})},
      {"functions by authority", Filled<TOVLSecondEquipmentView>(TOVLSecondEquipmentGroupType::ByAuthority),
       lines({u"Владелец"_s, u"  Филиал"_s, u"  "_s + f1, u"  "_s + f3, u"Сети"_s, u"  "_s + f1, u"  "_s + f3,
              u"ОДУ"_s, u"  "_s + f1, u"  "_s + f3, u"Прочие"_s})},
      {"functions by energy object",
       Filled<TOVLSecondEquipmentView>(TOVLSecondEquipmentGroupType::ByEnergyObject),
       lines({u"ПС-А"_s, u"  СШ"_s, u"    "_s + f3, u"    "_s + f4, u"  Л-1"_s, u"    "_s + f1,
              u"    "_s + f2, u"ПС-Б"_s, u"  Л-1"_s, u"    "_s + f1, u"    "_s + f2, u"  Т-1"_s,
              u"    "_s + f5, u"ПС-В"_s})},
      {"devices by power system",
       Filled<TOVLSecondEquipmentPanelView>(TOVLSecondEquipmentPanelGroupType::ByTESNEnterprise),
       lines({u"ОЭС"_s, u"  Свердл"_s, u"    ПС-А"_s, u"      "_s + d1, u"      "_s + d3, u"  Пермь"_s,
              u"    ПС-Б"_s, u"      "_s + d2})},
      {"devices by owner",
       Filled<TOVLSecondEquipmentPanelView>(TOVLSecondEquipmentPanelGroupType::ByManagingOrganization),
       lines({u"Владелец"_s, u"  Филиал"_s, u"  ПС-А"_s, u"    "_s + d1, u"    "_s + d3, u"Сети"_s,
              u"  ПС-Б"_s, u"    "_s + d2})},
      // ШЭ-1's dispatcher is its dispatch management and in its authority list: shown once there.
      {"devices by authority",
       Filled<TOVLSecondEquipmentPanelView>(TOVLSecondEquipmentPanelGroupType::ByAuthority),
       lines({u"Владелец"_s, u"  Филиал"_s, u"  "_s + d1, u"Сети"_s, u"  "_s + d1, u"ОДУ"_s, u"  "_s + d1,
              u"Прочие"_s})},
      {"devices by energy object",
       Filled<TOVLSecondEquipmentPanelView>(TOVLSecondEquipmentPanelGroupType::ByEnergyObject),
       lines({u"ПС-А"_s, u"  "_s + d1, u"  "_s + d3, u"ПС-Б"_s, u"  "_s + d2, u"ПС-В"_s})},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the name tells
  // which one failed.
  for (const TCase& c : cases) EXPECT_EQ(c.Fill(), c.Expected) << c.Name;
}

TEST_F(HierarchyViewTest, ItemFiltersOfTheEnergyObjectGroupingsApplyToRootsAndChildren) {
  TOVLSecondEquipmentView functions;
  // Rejects one item on each level: the root ПС-В, the equipment Т-1 and the function on ШЭ-2
  // under Л-1. Т-1 takes its function "АПВ ШЭ-2" with it, although the filter accepts that
  // function.
  functions.Fill(TOVLSecondEquipmentGroupType::ByEnergyObject, [this](TBaseClassifierItem* AnItem) {
    return AnItem != C && AnItem != F2 && AnItem != Trafo;
  });
  EXPECT_EQ(Dump(functions), (QStringList{u"ПС-А"_s, u"  СШ"_s, u"    АПВ ШЭ-1 (ШЭ2607)"_s,
                                          u"    ДЗ ШЭ-3 (ШЭ2607)"_s, u"  Л-1"_s, u"    ДЗ ШЭ-1 (ШЭ2607)"_s,
                                          u"ПС-Б"_s, u"  Л-1"_s, u"    ДЗ ШЭ-1 (ШЭ2607)"_s}));
  TOVLSecondEquipmentPanelView devices;
  // Only ШЭ-3 goes. ПС-В stays as a root without devices, since this filter accepts it.
  devices.Fill(TOVLSecondEquipmentPanelGroupType::ByEnergyObject,
               [this](TBaseClassifierItem* AnItem) { return AnItem != D3; });
  EXPECT_EQ(Dump(devices),
            (QStringList{u"ПС-А"_s, u"  ШЭ-1 (ШЭ2607)"_s, u"ПС-Б"_s, u"  ШЭ-2 (ШЭ2607)"_s, u"ПС-В"_s}));
  // 7 is no valid grouping here. The device view throws, yet the three roots of the previous fill
  // must be gone afterwards, so a failed fill leaves no old tree behind.
  EXPECT_THROW(devices.Fill(static_cast<TOVLSecondEquipmentPanelGroupType>(7)), std::logic_error);
  EXPECT_EQ(devices.GetRootCount(), 0);
  // The function view answers an unknown grouping differently: it does not throw but ends up
  // empty. Callers of the two views cannot rely on the same error handling.
  functions.Fill(static_cast<TOVLSecondEquipmentGroupType>(7));
  EXPECT_EQ(functions.GetFlatCount(), 0);
}

TEST_F(HierarchyViewTest, RelatedBooksFillHangsTheLastBookUnderTheTreeAndShowsTheEmptyItemFirst) {
  THierarchyView view;
  // One predicate serves both related levels, so it tells them apart by the item's type. A device
  // is matched with a system node through its energy object; anything else is matched with a
  // device node. An energy object asked about against a system node gets false, because that node
  // holds no device.
  auto related = [](TBaseClassifierItem* AnItem, THierarchyViewItem* ANode) {
    if (auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnItem))
      return device->GetEnergyObject()->GetTESNEnterprise() == ANode->GetClassifierItem();
    auto* device = ObjectCast<TOVLSecondEquipmentPanel>(ANode->GetClassifierItem());
    return device && device->GetEnergyObject() == AnItem;
  };
  auto notPerm = [this](TBaseHierarchyClassifierItem* AnItem) { return AnItem != Perm; };
  // Devices, the last book, hangs under the systems and Objects under the devices. ШЭ-1 lands
  // below Свердл because ПС-А belongs to it, and then ПС-А lands below ШЭ-1. ШЭ-2 is absent
  // because its system Пермь is filtered out.
  view.Fill(Systems, notPerm, u"Все"_s, true, related, {Objects, Devices});
  EXPECT_EQ(Dump(view), (QStringList{u"Все"_s, u"ОЭС"_s, u"  Свердл"_s, u"    ШЭ-1 (ШЭ2607)"_s,
                                     u"      ПС-А"_s, u"    ШЭ-3 (ШЭ2607)"_s, u"      ПС-А"_s}));
  // The item behind the "Все" line belongs to no book, which shows as a null classifier and ID 0.
  // Code that walks the nodes must be ready for that null.
  TBaseClassifierItem* empty = view.GetEmptyItem();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetID(), 0);
  EXPECT_EQ(empty->GetClassifier(), nullptr);

  // Again without the empty item: its node goes, the item stays with the view.
  view.Fill(Systems, nullptr, u"Все"_s, false, related, {});
  // Пермь is back since no filter is given, and with no related books only the tree itself
  // remains.
  EXPECT_EQ(Dump(view), (QStringList{u"ОЭС"_s, u"  Свердл"_s, u"  Пермь"_s}));
  // The same pointer as before, so a caller that kept the empty item can still compare against it
  // after a refill.
  EXPECT_EQ(view.GetEmptyItem(), empty);
  EXPECT_THROW(view.Fill(nullptr, nullptr, {}, false, nullptr, {}), std::logic_error);
}

TEST_F(HierarchyViewTest, TreeFilterDropsRejectedItemsWithTheirSubtrees) {
  THierarchyView view;
  // Филиал would pass, but its parent does not.
  view.Fill(
      TOVLOrganizations::ClassInfo(), {TOVLEnergyObjects::ClassInfo()},
      [this](TBaseClassifierItem* AnItem) { return AnItem != Owner; }, nullptr,
      [](TChildrenMap& AMap, TBaseClassifierItem* AnItem) {
        // The cast relies on energy objects being the one book listed for this callback. Another
        // book in that list would need a type check first.
        THierarchyView::AddParent(AMap, AnItem,
                                  static_cast<TOVLEnergyObject*>(AnItem)->GetManagingOrganization());
      });
  // Rejecting Владелец also removes Филиал below it, and ПС-А and ПС-В, whose entries name a
  // parent that has no node. ПС-Б remains under Сети.
  EXPECT_EQ(Dump(view), (QStringList{u"Сети"_s, u"  ПС-Б"_s, u"ОДУ"_s, u"Прочие"_s}));
  EXPECT_THROW(view.Fill(TOVLOrganizations::ClassInfo(), {}, nullptr, nullptr, nullptr), std::logic_error);
}

TEST_F(HierarchyViewTest, LevelFillPassesOwnerAndAncestorsAndHonoursTheStopFlag) {
  THierarchyView view;
  QStringList calls;
  // The predicate is asked for each candidate of a level under each node of the level above. The
  // final true must arrive as AByEnergyObject, which the first check inside confirms.
  view.FillUltimate(
      {TOVLEnergyObjects::ClassInfo(), TOVLSecondEquipmentPanels::ClassInfo()},
      [&](TBaseClassifierItem* AOwner, const QList<TBaseClassifierItem*>* AAncestors,
          TBaseClassifierItem* ACandidate, bool& AStop, bool AByEnergyObject, THierarchyView* AView) {
        EXPECT_TRUE(AByEnergyObject);
        EXPECT_EQ(AView, &view);
        // A null owner marks the root level, where there are no ancestors to pass either.
        // Returning here keeps energy objects out of the call log and away from the cast to a
        // device below.
        if (!AOwner) {
          EXPECT_EQ(AAncestors, nullptr);
          return ACandidate != C;
        }
        // With two levels, a device's ancestors are just its owner.
        EXPECT_EQ(*AAncestors, QList<TBaseClassifierItem*>{AOwner});
        auto* device = static_cast<TOVLSecondEquipmentPanel*>(ACandidate);
        calls << device->GetName();
        // Stopping does not discard the current candidate: the return value still decides about
        // it. ШЭ-2 is therefore accepted under ПС-А as well, although it stands on ПС-Б.
        AStop = device == D2;  // the second candidate of the level ends its scan
        return device->GetEnergyObject() == AOwner || device == D2;
      },
      true);
  EXPECT_EQ(Dump(view), (QStringList{u"ПС-А"_s, u"  ШЭ-1 (ШЭ2607)"_s, u"  ШЭ-2 (ШЭ2607)"_s, u"ПС-Б"_s,
                                     u"  ШЭ-2 (ШЭ2607)"_s}));
  // Four calls instead of six: under both energy objects the scan ends at ШЭ-2, so ШЭ-3 is never
  // offered. The flag ends one scan only, since ПС-Б starts again from ШЭ-1.
  EXPECT_EQ(calls, (QStringList{u"ШЭ-1"_s, u"ШЭ-2"_s, u"ШЭ-1"_s, u"ШЭ-2"_s}));

  TOVLBaseItemList<TBaseClassifierItem> objects = Items({B});
  // This variant takes ready lists of items instead of classes, and a null predicate lets the
  // listed item through.
  view.FillUltimate2({&objects}, nullptr, false);
  EXPECT_EQ(Dump(view), QStringList{u"ПС-Б"_s});
  // A fill without levels replaces the earlier tree with an empty one. Asking for flat item 0 then
  // gives null rather than an exception.
  view.FillUltimate({}, nullptr, false);
  EXPECT_EQ(view.GetFlatCount(), 0);
  EXPECT_EQ(view.GetFlatItem(0), nullptr);
}

TEST_F(HierarchyViewTest, NodesCountByTypeAndTheFlatOrderFollowsChanges) {
  TOVLEnergyObjectsView view;
  view.Fill(TOVLEnergyObjectsGroupType::ByManagingOrganization);
  THierarchyViewItem* owner = view.GetRootItem(0);
  // The root Владелец has the children Филиал, ПС-А and ПС-В. Two are energy objects, and asking
  // for the base class counts all three, so derived types match.
  EXPECT_EQ(owner->GetCountOfType(TOVLEnergyObject::ClassInfo()), 2);
  EXPECT_EQ(owner->GetCountOfType(TBaseClassifierItem::ClassInfo()), 3);
  // The index runs over matching children only: 1 means the second energy object, ПС-В, which is
  // the third child. An index past the last match gives null, while a negative one throws.
  EXPECT_EQ(owner->GetItemOfType(TOVLEnergyObject::ClassInfo(), 1)->GetClassifierItem(), C);
  EXPECT_EQ(owner->GetItemOfType(TOVLEnergyObject::ClassInfo(), 2), nullptr);
  EXPECT_THROW(owner->GetItemOfType(TOVLEnergyObject::ClassInfo(), -1), std::logic_error);
  EXPECT_THROW(owner->GetItem(-1), std::logic_error);
  EXPECT_THROW(view.GetRootItem(-1), std::logic_error);
  // The missing classifier item is what is refused here; a null parent is normal for a root.
  EXPECT_THROW(THierarchyViewItem(nullptr, nullptr), std::logic_error);

  // The flat list walks the tree depth first: Владелец, Филиал, ПС-А, ПС-В, Сети, ПС-Б. Index 2 is
  // therefore ПС-А.
  EXPECT_EQ(view.GetFlatCount(), 6);
  EXPECT_EQ(view.GetFlatItem(2)->GetClassifierItem(), A);
  // Each node knows its place among its siblings, which the tree models read as its row.
  const auto rowsHold = [&view] {
    const auto nodes = view.GetFlatItemList();  // kept: the loop runs over what it owns
    for (THierarchyViewItem* node : *nodes) {
      THierarchyViewItem* parent = node->GetParent();
      const int row = node->GetRow();
      // The sign is tested first because GetItem and GetRootItem throw on a negative index. Nodes
      // without a parent are looked up among the view's roots.
      if (row < 0 || (parent ? parent->GetItem(row) : view.GetRootItem(row)) != node) return false;
    }
    return true;
  };
  EXPECT_TRUE(rowsHold());
  // The flat order follows a node taken out and one appended.
  std::unique_ptr<THierarchyViewItem> branch = owner->ExtractItem(owner->GetItem(0));
  // Ownership of Филиал has passed to the caller, and row -1 marks a node that stands in no list.
  // ПС-А moves up from flat index 2 to 1.
  ASSERT_TRUE(branch);
  EXPECT_EQ(branch->GetRow(), -1);
  EXPECT_TRUE(rowsHold()) << "the later siblings move up";
  EXPECT_EQ(view.GetFlatItem(1)->GetClassifierItem(), A);
  // The target node takes ownership and appends the branch after ПС-Б, so it becomes the last flat
  // item, index 5.
  view.GetRootItem(1)->AddItem(std::move(branch));
  EXPECT_EQ(Dump(view),
            (QStringList{u"Владелец"_s, u"  ПС-А"_s, u"  ПС-В"_s, u"Сети"_s, u"  ПС-Б"_s, u"  Филиал"_s}));
  EXPECT_EQ(view.GetFlatItem(5)->GetParent(), view.GetRootItem(1));
  EXPECT_TRUE(rowsHold());
  // Сети is not a child of this node, so nothing is extracted and null comes back.
  EXPECT_EQ(owner->ExtractItem(view.GetRootItem(1)), nullptr);

  // The children may change while a copy of the list is walked.
  for (THierarchyViewItem* child : owner->GetEnumerator()) owner->ExtractItem(child);
  // The returned owners were discarded, which destroyed each node at once. Walking the live list
  // instead would skip or misread children as it shrank.
  EXPECT_EQ(owner->GetCount(), 0);
}

TEST_F(HierarchyViewTest, DumpsNameNodesAndIndentEveryLevel) {
  TOVLEnergyObjectsView view;
  view.Fill(TOVLEnergyObjectsGroupType::ByDispatchingOrganization);
  const QString text = view.ToString();
  const QStringList lines = text.split(u"\r\n"_s);
  // One header line, then two lines for each of the three nodes, make 7; the line break at the end
  // adds an empty eighth. ASSERT is needed because the checks below index into the list.
  ASSERT_EQ(lines.size(), 8);
  // Only the start and end are compared, as the address between them changes from run to run.
  EXPECT_TRUE(lines[0].startsWith(u"THierarchyView: self = "_s));
  EXPECT_TRUE(lines[0].endsWith(u", FRootItems.Count = 1"_s));
  EXPECT_TRUE(lines[1].startsWith(u"* THierarchyViewItem: self = "_s));
  EXPECT_TRUE(lines[1].endsWith(u", FItems.Count = 2"_s));
  EXPECT_EQ(lines[2], u"ОДУ"_s);
  EXPECT_TRUE(lines[3].startsWith(u"      * THierarchyViewItem: "_s));
  EXPECT_EQ(lines[4], u"      ПС-А"_s);
  EXPECT_EQ(lines[7], QString());
  // Addresses are padded with zeros to at least eight upper-case hex digits.
  EXPECT_EQ(OVLAddressToHex(reinterpret_cast<const void*>(0xAB)), u"000000AB"_s);
}

TEST_F(HierarchyViewTest, RelatedToPredicatesCompareTheNodeItem) {
  // Free-standing nodes without a view or parent are enough, because the predicates look at the
  // node's own item.
  THierarchyViewItem sverdl(nullptr, Sverdl), owner(nullptr, Owner), dispatcher(nullptr, Dispatcher);
  EXPECT_TRUE(OVLIsRelatedToTESNEnterpriseWithRequiredField(A, &sverdl));
  EXPECT_FALSE(OVLIsRelatedToTESNEnterpriseWithRequiredField(B, &sverdl));
  // ПС-В does belong to Свердл, as the grouping by power system shows, so a false here comes from
  // the missing field and not from a different system.
  EXPECT_FALSE(
      OVLIsRelatedToTESNEnterpriseWithRequiredField(C, &sverdl));  // no dispatcher: fields not filled
  EXPECT_TRUE(OVLIsRelatedToManagingOrganizationWithRequiredField(A, &owner));
  EXPECT_TRUE(OVLIsRelatedToDispatchingOrganizationWithRequiredField(B, &dispatcher));
  // Владелец manages ПС-А but does not dispatch it, so the two organization roles must not be
  // mixed up.
  EXPECT_FALSE(OVLIsRelatedToDispatchingOrganizationWithRequiredField(A, &owner));
  // A busbar is no energy object; a wrong item type is an error, not a plain false.
  EXPECT_THROW(OVLIsRelatedToTESNEnterpriseWithRequiredField(Bus, &sverdl), std::logic_error);
}

TEST_F(HierarchyViewTest, PowerSystemShowsItsChildSystemsBeforeItsEnergyObjects) {
  // Placed directly in the top system ОЭС, which also has child systems. That gives one node
  // children of both kinds, so their order can be checked.
  TOVLEnergyObject* onRoot = NewObject(u"ПС-Г"_s, Root, Owner, Dispatcher);
  NewDevice(u"ШЭ-4"_s, onRoot);
  TOVLSecondEquipmentPanelView view;
  view.Fill(TOVLSecondEquipmentPanelGroupType::ByTESNEnterprise);
  QList<TBaseClassifierItem*> children;
  for (THierarchyViewItem* child : view.GetRootItem(0)->GetEnumerator())
    children.append(child->GetClassifierItem());
  EXPECT_EQ(children, (QList<TBaseClassifierItem*>{Sverdl, Perm, onRoot}));
  EXPECT_EQ(view.GetRootItem(0)->GetItem(2)->GetCount(), 1);
}

// A parent keeps each child once by hash code, however long its list grows (long lists keep a set of
// their hash codes); another parent keeps its own.
TEST_F(HierarchyViewTest, TheChildrenMapEntersEachHashCodeOncePerParentInShortAndLongLists) {
  TOVLPanelNames book;
  std::vector<TBaseClassifierItem*> items;
  for (int id = 1; id <= 5000; ++id) {
    items.push_back(book.Add());
    // Distinct IDs give the items distinct hash codes, so the only clash is the one made with the
    // twin below.
    items.back()->SetID(id);
  }
  TBaseClassifierItem* twin = book.Add();
  twin->SetID(7);  // the hash code of the seventh item
  ASSERT_EQ(twin->GetHashCode(), items[6]->GetHashCode());
  // Long lists are cleared of repeats by sorting their codes, the longest ones by counting passes.
  for (size_t count : {size_t(3), size_t(16), size_t(17), size_t(200), size_t(5000)}) {
    // The first item serves as a parent and also as its own child, which the map accepts. The
    // second parent gets the same items in reverse, interleaved with the first, so mixing up the
    // two lists would show in the order.
    TChildrenMap map;
    TBaseClassifierItem* parent = items[0];
    TBaseClassifierItem* other = items[1];
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = 0; i < count; ++i) {
        map.Add(parent, items[i]);
        map.Add(other, items[count - 1 - i]);
      }
    // The seventh item is present only from count 7 on. With 16 or more children the twin is a
    // repeat and stays out; with 3 its code is new and it comes last.
    map.Add(parent, twin);
    std::vector<TBaseClassifierItem*> expected(items.begin(), items.begin() + std::ptrdiff_t(count));
    if (count < 7) expected.push_back(twin);
    EXPECT_EQ(Children(map, parent), expected) << count << " children";
    std::reverse(expected.begin(), expected.end());
    // The twin was entered under the first parent only. For count 3 the reversed list starts with
    // it, and removing it leaves items 3, 2, 1.
    if (count < 7) expected.erase(expected.begin());
    EXPECT_EQ(Children(map, other), expected) << count << " children";
    EXPECT_TRUE(map.Find(twin).empty());
  }
}

// An item entered under several parents in one go, then again later, beside a twin hash code: each long
// or short list still holds each code once, in the order entered.
TEST_F(HierarchyViewTest, TheChildrenMapKeepsRepeatsOutOfRunsOfOneItemUnderManyParents) {
  TOVLPanelNames book;
  std::vector<TBaseClassifierItem*> items;
  for (int id = 1; id <= 100; ++id) {
    items.push_back(book.Add());
    // The item at index i has ID i + 1, so the twin's ID 3 clashes with items[2]. The parents get
    // IDs from 1001 on, away from the children's.
    items.back()->SetID(id);
  }
  TBaseClassifierItem* twin = book.Add();
  twin->SetID(3);
  ASSERT_EQ(twin->GetHashCode(), items[2]->GetHashCode());
  std::vector<TBaseClassifierItem*> parents;
  for (int id = 1; id <= 24; ++id) {
    parents.push_back(book.Add());
    parents.back()->SetID(1000 + id);
  }
  // parents[0] and parents[1] hold long lists (items 10..49), parents[2] a short one (item 2, the twin's).
  TChildrenMap map;
  for (size_t i = 10; i < 50; ++i) {
    map.Add(parents[0], items[i]);
    map.Add(parents[1], items[i]);
  }
  map.Add(parents[2], items[2]);
  // One item under all parents, each twice, past the parents a run follows.
  for (int pass = 0; pass < 2; ++pass)
    for (TBaseClassifierItem* parent : parents) map.Add(parent, items[60]);
  map.Add(parents[0], items[61]);
  map.Add(parents[0], items[60]);  // the same item in a later run
  map.Add(parents[0], items[10]);
  // parents[0] has no child with ID 3 yet, so the twin enters there once and its second try is a
  // repeat. parents[2] already holds items[2] with that code and refuses it.
  for (TBaseClassifierItem* parent : {parents[0], parents[2], parents[0]}) map.Add(parent, twin);

  std::vector<TBaseClassifierItem*> first(items.begin() + 10, items.begin() + 50);
  std::vector<TBaseClassifierItem*> second = first;
  second.push_back(items[60]);
  // The expected order is that of first entry: 40 items, then items[60], items[61] and the twin.
  // The later repeats of items[60] and items[10] must not move them.
  first.insert(first.end(), {items[60], items[61], twin});
  EXPECT_EQ(Children(map, parents[0]), first);
  EXPECT_EQ(Children(map, parents[1]), second);
  EXPECT_EQ(Children(map, parents[2]), (std::vector<TBaseClassifierItem*>{items[2], items[60]}));
  for (size_t i = 3; i < parents.size(); ++i)
    EXPECT_EQ(Children(map, parents[i]), std::vector<TBaseClassifierItem*>{items[60]}) << i;
  // Entered after a look-up: found with the others.
  map.Add(parents[2], items[3]);
  // The look-up above must not make the map forget which codes it holds: items[3] is new and
  // appended, items[2] is still a repeat.
  map.Add(parents[2], items[2]);
  EXPECT_EQ(Children(map, parents[2]), (std::vector<TBaseClassifierItem*>{items[2], items[60], items[3]}));
}

// An entry may name the item its parent's node must hang under: the line stands under two energy objects,
// the function entered for one of them shows there only, one entered for none shows nowhere.
TEST_F(HierarchyViewTest, AChildEnteredForOneGrandparentShowsOnlyBelowIt) {
  THierarchyView view;
  view.Fill(TOVLEnergyObjects::ClassInfo(),
            {TOVLPrimaryEquipments::ClassInfo(), TOVLSecondEquipments::ClassInfo()}, nullptr, nullptr,
            nullptr, [this](TChildrenMap& AMap, TBaseClassifierItem* AnItem) {
              if (auto* equipment = ObjectCast<TOVLPrimaryEquipment>(AnItem)) {
                for (TOVLEnergyObject* object : equipment->GetEnergyObjectsList())
                  THierarchyView::AddParent(AMap, equipment, object);
              } else if (AnItem == F1) {
                // F1 is entered under Line, but only for the Line node whose own parent is B. With
                // nullptr, as for F2, no Line node matches, because each one hangs under an energy
                // object.
                AMap.AddUnderOnly(Line, F1, B);
              } else if (AnItem == F2) {
                AMap.AddUnderOnly(Line, F2, nullptr);
              } else if (AnItem == F3) {
                THierarchyView::AddParent(AMap, F3, Bus);
              }
            });
  const auto grandparentsOf = [&view](TBaseClassifierItem* AnItem) {
    QList<TBaseClassifierItem*> result;
    const auto nodes = view.GetFlatItemList();  // kept: the loop runs over what it owns
    // Going up two parents without a null check works because the functions sought sit on the
    // third level, below equipment and an energy object.
    for (THierarchyViewItem* node : *nodes)
      if (node->GetClassifierItem() == AnItem)
        result.append(node->GetParent()->GetParent()->GetClassifierItem());
    return result;
  };
  // With Line under one object only, the next check could pass without the restriction having any
  // effect.
  ASSERT_EQ(Line->GetEnergyObjectsList().GetCount(), 2);
  EXPECT_EQ(grandparentsOf(F1), QList<TBaseClassifierItem*>{B});
  EXPECT_TRUE(grandparentsOf(F2).isEmpty());
  EXPECT_EQ(grandparentsOf(F3).size(), Bus->GetEnergyObjectsList().GetCount());
}

namespace {

// The plain function below has no captures, so the item to refuse reaches it through this
// variable. Null refuses nothing.
const TBaseClassifierItem* GRefusedChild = nullptr;

// The node parameter is left unnamed since the answer depends on the child alone. That is the
// condition for asking the test at entry, when no node exists yet.
bool RefusesOneChild(TBaseClassifierItem* AnItem, THierarchyViewItem*) { return AnItem != GRefusedChild; }

}  // namespace

// A parent test that reads the child alone is asked as each child is entered: the view is the one the
// same test gives when asked at every node, also for a refused child whose twin hash code comes after it
// under the same parent (kept out as a repeat either way) and for one entered for a grandparent only.
TEST_F(HierarchyViewTest, AChildTestAskedAsTheChildIsEnteredGivesTheViewOfTheParentTest) {
  TOVLPanelNames names;
  TBaseClassifierItem* refused = Named<TOVLPanelName>(names.Add(), u"Отказ"_s);
  TBaseClassifierItem* twin = Named<TOVLPanelName>(names.Add(), u"Двойник"_s);
  // Equal IDs make the two names repeats of each other under one parent, so only the one entered
  // first counts.
  twin->SetID(refused->GetID());
  ASSERT_EQ(twin->GetHashCode(), refused->GetHashCode());
  struct TCase {
    const char* Name;
    TBaseClassifierItem* Refused;
    QString Missing;  // a line the refusal takes away
  };
  const TCase cases[] = {
      {"equipment with its functions", Bus, u"  СШ"_s},
      {"a function", F2, u"    "_s + TextOf(F2)},
      {"a child before its twin", refused, u"  Отказ"_s},
      {"a function entered for one grandparent", F1, u"    "_s + TextOf(F1)},
  };
  for (const TCase& c : cases) {
    // The test is a template parameter so that its static type, child or parent predicate, reaches
    // Fill and selects how it is asked. The rest of the fill is the same for both.
    const auto fill = [&](THierarchyView& AView, auto AParentTest) {
      AView.Fill(TOVLEnergyObjects::ClassInfo(),
                 {TOVLPrimaryEquipments::ClassInfo(), TOVLSecondEquipments::ClassInfo()}, nullptr, nullptr,
                 AParentTest, [&](TChildrenMap& AMap, TBaseClassifierItem* AnItem) {
                   if (auto* equipment = ObjectCast<TOVLPrimaryEquipment>(AnItem)) {
                     for (TOVLEnergyObject* object : equipment->GetEnergyObjectsList())
                       THierarchyView::AddParent(AMap, equipment, object);
                     // The two names are in none of the filled books, so they are entered along
                     // with one chosen equipment, which happens once per fill. The refused name
                     // must go in before its twin for the clash to be tested.
                     if (equipment == Bus) {
                       THierarchyView::AddParent(AMap, refused, A);
                       THierarchyView::AddParent(AMap, twin, A);
                     }
                   } else if (AnItem == F1) {
                     // Comes before the general function branch, which would enter F1 without the
                     // restriction.
                     AMap.AddUnderOnly(Line, F1, B);
                   } else if (auto* function = ObjectCast<TOVLSecondEquipment>(AnItem)) {
                     for (TOVLPrimaryEquipment* above : function->GetPrimaryEquipments())
                       THierarchyView::AddParent(AMap, function, above);
                   }
                 });
      return Dump(AView);
    };
    GRefusedChild = nullptr;
    THierarchyView all;
    // First shows that the line appears when nothing is refused; otherwise its absence later would
    // prove nothing. Leaving the test here is harmless to the global, which is null at this point.
    ASSERT_TRUE(fill(all, TIsChildPredicate{RefusesOneChild}).contains(c.Missing)) << c.Name;
    // Must be set before both fills, since the predicate reads it while they run.
    GRefusedChild = c.Refused;
    THierarchyView byEntry, byNode;
    const QStringList entered = fill(byEntry, TIsChildPredicate{RefusesOneChild});
    // Comparing whole dumps catches extra, lost or reordered lines too; the next check makes sure
    // the refusal took effect at all.
    EXPECT_EQ(entered, fill(byNode, TIsParentPredicate(RefusesOneChild))) << c.Name;
    EXPECT_FALSE(entered.contains(c.Missing)) << c.Name;
  }
  // Clears the pointer before the local book of names goes away, so it does not outlast the test.
  GRefusedChild = nullptr;
}
