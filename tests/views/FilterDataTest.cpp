/*
 * Checks the filter classes of the classifier views: which items and tree nodes pass for given
 * criteria, for new items, in export mode and after Clear(). Most criteria are written as tables
 * of cases that RunCases() plays through: a new filter is set up, prepared with
 * BeforeFilterItems() and then asked about each item. An item is judged alone, as a grid record,
 * or through its node, where the branch above it counts too. OVLGetShownViewItems() applies a
 * filter to a whole view, so that groups appear for the sake of their shown children. The tests
 * lean on the links between the fixture's items, and some change those items before asking again.
 */
#include "ViewsFixture.h"

#include "Classifiers/BaseFilterDataU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectFilterDataU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentFilterDataU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentViewU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentFilterDataU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentViewU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelFilterDataU.h"

#include <functional>
#include <stdexcept>

namespace {

class FilterDataTest : public ViewsFixture {};

// The node reached from the roots through the items of APath, in order.
THierarchyViewItem* FindNode(const THierarchyView& AView, std::initializer_list<TBaseClassifierItem*> APath) {
  // Returns null as soon as one step of the path has no matching node. APath must hold at least
  // one item, because its first element is read before any check.
  THierarchyViewItem* found = nullptr;
  auto it = APath.begin();
  // The search ends at the first match, so of several roots with the same item the first is taken.
  for (int i = 0; i < AView.GetRootCount() && !found; ++i)
    if (AView.GetRootItem(i)->GetClassifierItem() == *it) found = AView.GetRootItem(i);
  // The increment in the loop header skips the root item, which is already matched.
  for (++it; found && it != APath.end(); ++it) {
    THierarchyViewItem* next = nullptr;
    for (int i = 0; i < found->GetCount() && !next; ++i)
      if (found->GetItem(i)->GetClassifierItem() == *it) next = found->GetItem(i);
    found = next;
  }
  return found;
}

// One criterion setting and the verdicts it gives, each item with its node (none: a grid record).
template <class F>
struct TFilterCase {
  const char* Name;
  // Runs on a new filter before BeforeFilterItems(), so it must make all the settings of the case.
  std::function<void(F&)> Setup;
  // Item, node, expected verdict. When a node is given, the item is used just for the failure
  // message.
  std::vector<std::tuple<TBaseClassifierItem*, THierarchyViewItem*, bool>> Verdicts;
};

template <class F>
void RunCases(const std::vector<TFilterCase<F>>& ACases) {
  for (const TFilterCase<F>& c : ACases) {
    // A new filter for each case, so no criterion carries over into the next one.
    F filter;
    c.Setup(filter);
    // Must stand between the setup and the verdicts: some filters gather data for a pass here,
    // according to the criteria then set.
    filter.BeforeFilterItems();
    for (const auto& [item, node, expected] : c.Verdicts) {
      // A null node silently selects the grid check, so tests that look nodes up must first assert
      // that they were found.
      const bool actual = node ? filter.DoFilterNodeItem(node) : filter.DoFilterItem(item);
      EXPECT_EQ(actual, expected) << c.Name << " / " << TextOf(item).toStdString();
    }
  }
}

}  // namespace

TEST_F(FilterDataTest, EnergyObjectCriteria) {
  using F = TOVLEnergyObjectFilterData;
  const TOVLBaseItemList<TBaseClassifierItem> nilOnly = Items({nullptr});
  // With no criteria the energy objects pass, but the items that group them, such as Owner and
  // Perm, do not. Unless the whole tree is shown, a power system passes by itself when it is
  // chosen: Perm does in the second case and Sverdl does not.
  RunCases<F>({
      {"no criteria",
       [](F&) {},
       {{A, nullptr, true},
        {B, nullptr, true},
        {C, nullptr, true},
        {Owner, nullptr, false},
        {Perm, nullptr, false}}},
      {"power system",
       [&](F& f) { f.SetTESNEnterprise(Items({Perm})); },
       {{A, nullptr, false}, {B, nullptr, true}, {Perm, nullptr, true}, {Sverdl, nullptr, false}}},
      // Cyrillic letters fold as well: filters fold case fully.
      {"identifier", [](F& f) { f.SetIdentifier(u"пс-б"_s); }, {{A, nullptr, false}, {B, nullptr, true}}},
      {"owner and dispatcher",
       [&](F& f) {
         // Both criteria have to hold. A has this owner and this dispatcher; the other two miss at
         // least one.
         f.SetManagingOrganization(Items({Owner}));
         f.SetDispatchingOrganization(Items({Dispatcher}));
       },
       {{A, nullptr, true}, {B, nullptr, false}, {C, nullptr, false}}},
      {"type and voltage",
       [&](F& f) {
         // One miss is enough to hide the object, whichever of the two it is.
         f.SetObjectType(Items({ObjectType}));
         f.SetVoltage(Items({Kv220}));
       },
       {{A, nullptr, false}}},
      {"a single nil entry is inactive",
       [&](F& f) {
         // A list whose single entry is null counts as no criterion here, so A passes although it
         // has a power system. The accounting criterion of the device filter treats such a list
         // differently.
         f.SetManagingOrganization(nilOnly);
         f.SetTESNEnterprise(nilOnly);
       },
       {{A, nullptr, true}}},
      {"disabled",
       [&](F& f) {
         // Switching the filter off frees the energy objects from the criteria, so A passes
         // without being in Perm. Group items are still judged, and Sverdl stays hidden.
         f.SetTESNEnterprise(Items({Perm}));
         f.SetEnabled(false);
       },
       {{A, nullptr, true}, {Sverdl, nullptr, false}}},
      {"whole tree",
       [](F& f) {
         // The whole-tree flag lets the group items through but does not lift the criteria from
         // the energy objects: no identifier here contains the text, so A is hidden.
         f.SetViewAllTree(true);
         f.SetIdentifier(u"нет"_s);
       },
       {{A, nullptr, false}, {Owner, nullptr, true}, {Sverdl, nullptr, true}}},
      // Export: the objects of the 220 kV line, and the object of the device with that accounting.
      {"export by equipment voltage",
       [&](F& f) {
         f.SetExportFilteringMode(true);
         f.SetVoltage(Items({Kv220}));
       },
       {{A, nullptr, true}, {B, nullptr, true}, {C, nullptr, false}}},
      {"export by device accounting",
       [&](F& f) {
         // This criterion counts in export mode only. B fails here and passes in the next case,
         // where the mode is off.
         f.SetExportFilteringMode(true);
         f.SetTechnologicalAccounting(Items({Accounting}));
       },
       {{A, nullptr, true}, {B, nullptr, false}}},
      {"accounting outside export",
       [&](F& f) { f.SetTechnologicalAccounting(Items({Accounting})); },
       {{B, nullptr, true}}},
  });
  F filter;
  // An item of a class that the filter does not handle is a caller's error, so it throws instead
  // of returning false.
  EXPECT_THROW(filter.DoFilterItem(Bus), std::logic_error);
}

TEST_F(FilterDataTest, NewEnergyObjectIsDecidedByItsFirstSetReference) {
  using F = TOVLEnergyObjectFilterData;
  // The object is added with a name and no references, and each case below then gives it a system,
  // an owner, both or neither.
  auto* bare = static_cast<TOVLEnergyObject*>(Objects->Add());
  bare->SetShortName(u"Новый"_s);
  struct TCase {
    const char* Name;
    TOVLTESNEnterprise* System;
    TOVLOrganization* Owner;
    std::function<void(F&)> Setup;
    bool Expected;
  };
  // The references are tried in order, power system before owner, and the first one set gives the
  // verdict alone.
  const TCase cases[] = {
      {"nothing set: the page filter goes off", nullptr, nullptr, [](F&) {}, false},
      {"nothing set, filter off", nullptr, nullptr, [](F& f) { f.SetEnabled(false); }, true},
      {"system in the list", Perm, nullptr, [&](F& f) { f.SetTESNEnterprise(Items({Perm})); }, true},
      {"system not in the list", Perm, Owner,
       [&](F& f) {
         // The owner would match, but the object has a system and that system is not in the list,
         // so the owner is never consulted.
         f.SetTESNEnterprise(Items({Sverdl}));
         f.SetManagingOrganization(Items({Owner}));
       },
       false},
      {"system with no criterion", Perm, nullptr, [](F&) {}, true},
      {"owner decides without system", nullptr, Owner,
       [&](F& f) { f.SetManagingOrganization(Items({Grid})); }, false},
  };
  for (const TCase& c : cases) {
    // One object serves all cases, so both references are written each time, null included, to
    // wipe what the previous case left.
    bare->SetTESNEnterprise(c.System);
    bare->SetManagingOrganization(c.Owner);
    F filter;
    c.Setup(filter);
    // Must come before DoFilterItem(), which can tell the new object from the others by this
    // setting.
    filter.SetJustAddedItem(bare);
    EXPECT_EQ(filter.DoFilterNewItem(bare), c.Expected) << c.Name;
    EXPECT_EQ(filter.DoFilterItem(bare), c.Expected) << c.Name;  // the just-added item is judged the same way
  }
}

TEST_F(FilterDataTest, PrimaryEquipmentCriteria) {
  using F = TOVLPrimaryEquipmentFilterData;
  TOVLPrimaryEquipmentTerritoryView view;
  view.Fill();
  // The line joins two energy objects and therefore has a node under each. The energy-object
  // criterion must tell these nodes apart, although they hold the same item.
  THierarchyViewItem* lineUnderA = FindNode(view, {Root, Sverdl, A, Line});
  THierarchyViewItem* lineUnderB = FindNode(view, {Root, Perm, B, Line});
  // A null here would turn the node verdicts below into grid verdicts, and the table would check
  // something else.
  ASSERT_TRUE(lineUnderA && lineUnderB);
  // Kept outside the table because the case's lambda takes its address later, when RunCases()
  // calls it.
  const TOVLBaseItemList<TBaseClassifierItem> objectA = Items({A});
  RunCases<F>({
      {"no criteria",
       [](F&) {},
       {{Bus, nullptr, true},
        {Line, lineUnderB, true},
        {Owner, nullptr, true},
        {Dispatcher, nullptr, false},
        {A, nullptr, false}}},
      {"energy objects: the node's object in a tree, any in a grid",
       [&](F& f) { f.SetEnergyObjects(TGuidMapHelpers::CreateGuidToItemMap<TOVLEnergyObject>(&objectA)); },
       {{Line, lineUnderA, true},
        {Line, lineUnderB, false},
        {Line, nullptr, true},
        {Trafo, nullptr, false},
        {A, nullptr, true},
        {B, nullptr, false}}},
      {"operation zone: any management or authority",
       [&](F& f) { f.SetOperationZone(Items({Branch})); },
       {{Trafo, nullptr, true}, {Bus, nullptr, false}}},
      {"dispatch management",
       [&](F& f) { f.SetDispatchingManagement(Items({Dispatcher})); },
       {{Trafo, nullptr, true}, {Bus, nullptr, false}}},
      {"dispatch management or empty",
       [&](F& f) {
         // Bus has no dispatch management and fails in the case before. With empty fields shown it
         // passes next to the real match.
         f.SetDispatchingManagement(Items({Dispatcher}));
         f.SetIsShowEmptyFields(true);
       },
       {{Trafo, nullptr, true}, {Bus, nullptr, true}}},
      {"dispatch authority",
       [&](F& f) { f.SetDispatchingAuthority(Items({Grid})); },
       {{Trafo, nullptr, true}, {Line, nullptr, false}}},
      // The line's second energy object has this owner.
      {"owner of either energy object",
       [&](F& f) { f.SetManagingOrganization(Items({Grid})); },
       {{Line, nullptr, true}, {Bus, nullptr, false}}},
      {"power system through its ancestors",
       [&](F& f) { f.SetTESNEnterprise(Items({Root})); },
       {{Bus, nullptr, true}, {Root, nullptr, true}}},
      {"power system",
       [&](F& f) { f.SetTESNEnterprise(Items({Perm})); },
       {{Bus, nullptr, false}, {Line, nullptr, true}, {Sverdl, nullptr, false}}},
      {"group, voltage and identifier",
       [&](F& f) {
         // All three criteria must hold at once, and of the three items below Trafo alone meets
         // them. The identifier is given in lower case, since case does not matter.
         f.SetEquipmentGroup(Items({Buses}));
         f.SetVoltage(Items({Kv110}));
         f.SetIdentifier(u"т-"_s);
       },
       {{Trafo, nullptr, true}, {Bus, nullptr, false}, {Line, nullptr, false}}},
      {"disabled",
       [&](F& f) {
         // Bus is not in Perm and fails this criterion in an earlier case; with the filter off it
         // passes.
         f.SetTESNEnterprise(Items({Perm}));
         f.SetEnabled(false);
       },
       {{Bus, nullptr, true}}},
      {"whole tree",
       [](F& f) { f.SetViewAllTree(true); },
       {{Dispatcher, nullptr, true}, {Perm, nullptr, true}, {A, nullptr, true}}},
      // Export: the equipment of the functions of ШЭ-1 (accounting, and the grid in its technological
      // authority).
      {"export by device accounting",
       [&](F& f) {
         // In export mode the equipment is found through the devices whose functions use it, not
         // through fields of its own.
         f.SetExportFilteringMode(true);
         f.SetTechnologicalAccounting(Items({Accounting}));
       },
       {{Bus, nullptr, true}, {Line, nullptr, true}, {Trafo, nullptr, false}}},
      {"export by all management",
       [&](F& f) {
         f.SetExportFilteringMode(true);
         f.SetAllManagement(Items({Grid}));
       },
       {{Bus, nullptr, true}, {Trafo, nullptr, false}}},
      {"export by the energy objects' operation zone",
       [&](F& f) {
         // Outside export the zone is compared with the equipment's own managements and
         // authorities. Here its energy objects decide, so Bus passes although it has no dispatch
         // management.
         f.SetExportFilteringMode(true);
         f.SetOperationZone(Items({Dispatcher}));
       },
       {{Bus, nullptr, true}, {Trafo, nullptr, true}}},
  });
  F filter;
  // A device is not among the classes this filter judges, so the call throws.
  EXPECT_THROW(filter.DoFilterItem(D1), std::logic_error);
}

TEST_F(FilterDataTest, NewPrimaryEquipmentAndGuidMaps) {
  using F = TOVLPrimaryEquipmentFilterData;
  // Owner is no energy object, so the map built from these three items holds two entries.
  const TOVLBaseItemList<TBaseClassifierItem> mixed = Items({A, Owner, B});
  const TGuidToEnergyObjectMap map = TGuidMapHelpers::CreateGuidToItemMap<TOVLEnergyObject>(&mixed);
  EXPECT_EQ(map->GetCount(), 2);
  EXPECT_EQ(TGuidMapHelpers::GetValuesFromGuidToItemMap<TOVLEnergyObject>(map)->GetCount(), 2);
  // A null source gives an empty container, not null, in both directions, so the result can be
  // used without a check.
  EXPECT_EQ(TGuidMapHelpers::CreateGuidToItemMap<TOVLEnergyObject>(nullptr)->GetCount(), 0);
  EXPECT_EQ(TGuidMapHelpers::GetValuesFromGuidToItemMap<TOVLEnergyObject>(nullptr)->GetCount(), 0);

  F filter;
  filter.SetDispatchingManagement(Items({Dispatcher}));
  EXPECT_FALSE(filter.DoFilterNewItem(Bus));
  EXPECT_TRUE(filter.DoFilterNewItem(Trafo));
  // An empty list lifts the criterion, so the energy-object check below stands alone.
  filter.SetDispatchingManagement(Items({}));
  const TOVLBaseItemList<TBaseClassifierItem> onlyB = Items({B});
  // Trafo stands on B and passes; Bus does not and fails.
  filter.SetEnergyObjects(TGuidMapHelpers::CreateGuidToItemMap<TOVLEnergyObject>(&onlyB));
  EXPECT_FALSE(filter.DoFilterNewItem(Bus));
  EXPECT_TRUE(filter.DoFilterNewItem(Trafo));
  filter.Clear();
  // Clear() leaves an empty map rather than null, and an empty map restricts nothing: Bus, refused
  // above, is accepted again.
  EXPECT_EQ(filter.GetEnergyObjects()->GetCount(), 0);
  EXPECT_TRUE(filter.DoFilterNewItem(Bus));
}

TEST_F(FilterDataTest, VoltagesAreRestrictedOnlyInExportMode) {
  TOVLVoltageFilterData filter;
  // This filter starts out disabled, and outside export mode its voltage list hides nothing: Kv220
  // passes although Kv110 is chosen.
  EXPECT_FALSE(filter.GetEnabled());
  filter.SetVoltage(Items({Kv110}));
  EXPECT_TRUE(filter.DoFilterItem(Kv220));
  filter.SetExportFilteringMode(true);
  EXPECT_TRUE(filter.DoFilterItem(Kv110));
  EXPECT_FALSE(filter.DoFilterItem(Kv220));
  // A new voltage follows the same rule as an existing one.
  EXPECT_FALSE(filter.DoFilterNewItem(Kv220));
  filter.Clear();
  EXPECT_TRUE(filter.GetExportFilteringMode());  // Clear keeps the mode
  // The chosen voltages are gone after Clear(), so nothing is restricted even with the mode still
  // on.
  EXPECT_TRUE(filter.DoFilterItem(Kv220));
}

TEST_F(FilterDataTest, DeviceFunctionCriteria) {
  using F = TOVLSecondEquipmentFilterData;
  TOVLSecondEquipmentView view;
  view.Fill(TOVLSecondEquipmentGroupType::ByTESNEnterprise);
  // In this view a function lies under two power systems, an energy object and a piece of
  // equipment, so its node tells which of the line's two sides is meant.
  THierarchyViewItem* f1UnderA = FindNode(view, {Root, Sverdl, A, Line, F1});
  THierarchyViewItem* f2UnderB = FindNode(view, {Root, Perm, B, Line, F2});
  THierarchyViewItem* busUnderA = FindNode(view, {Root, Sverdl, A, Bus});
  THierarchyViewItem* trafoUnderB = FindNode(view, {Root, Perm, B, Trafo});
  ASSERT_TRUE(f1UnderA && f2UnderB && busUnderA && trafoUnderB);
  // Equipment on no energy object: its function never passes while the filter is on.
  TOVLPrimaryEquipment* floating = NewEquipment(u"Р-1"_s, Buses, Kv110, {});
  // The two functions differ in one point: f6 has equipment that stands nowhere, bare has no
  // equipment at all. With no criteria the first is hidden and the second passes.
  TOVLSecondEquipment* f6 = NewFunction(D2, DZ, {floating});
  TOVLSecondEquipment* bare = NewFunction(D2, DZ, {});
  const TOVLBaseItemList<TBaseClassifierItem> excluded = Items({F2});
  RunCases<F>({
      {"no criteria",
       [](F&) {},
       {{F1, nullptr, true},
        {F4, nullptr, true},
        {f6, nullptr, false},
        {bare, nullptr, true},
        {A, nullptr, false},
        {Line, nullptr, false},
        {Owner, nullptr, false}}},
      {"dismounted hidden, exclusions",
       [&](F& f) {
         // F4 falls to the dismounted setting and F2 to the exclusion list; F1 is touched by
         // neither.
         f.SetShowDismountedEquipment(false);
         f.SetExcludeSecondEquipments(&excluded);
       },
       {{F1, nullptr, true}, {F2, nullptr, false}, {F4, nullptr, false}}},
      {"energy objects of the devices",
       [&](F& f) {
         const auto list = Items({B});
         f.SetEnergyObjects(&list);
       },
       {{F2, nullptr, true},
        {F1, nullptr, false},
        {B, nullptr, true},
        {trafoUnderB->GetClassifierItem(), trafoUnderB, true},
        {Bus, busUnderA, false}}},
      {"registration group",
       [&](F& f) { f.SetRegistrationGroups(Items({PA})); },
       {{F3, nullptr, true}, {F5, nullptr, true}, {F1, nullptr, false}}},
      {"standard function",
       [&](F& f) { f.SetSecondEquipmentNames(Items({APV})); },
       {{F3, nullptr, true}, {F1, nullptr, false}}},
      {"execution", [&](F& f) { f.SetExecutions(Items({Execution})); }, {{F1, nullptr, true}}},
      {"devices", [&](F& f) { f.SetPanels(Items({D1})); }, {{F3, nullptr, true}, {F2, nullptr, false}}},
      {"device dispatch management and authority",
       [&](F& f) {
         // A function has its managements judged through its device, so F1 passes by what is set
         // on D1.
         f.SetDispatchingManagement(Items({Dispatcher}));
         f.SetDispatchingAuthority(Items({Dispatcher}));
       },
       {{F1, nullptr, true}, {F2, nullptr, false}}},
      {"primary equipment",
       [&](F& f) {
         const auto list = Items({Trafo});
         f.SetPrimaryEquipments(&list);
       },
       {{F5, nullptr, true}, {F1, nullptr, false}}},
      {"operation zone over the equipment's organisations",
       [&](F& f) { f.SetOperationZone(Items({Grid})); },
       {{F5, nullptr, true}, {F1, nullptr, false}}},
      // The line stands in both systems; in the tree the system above the node must be chosen too.
      {"power system",
       [&](F& f) { f.SetTESNEnterprise(Items({Perm})); },
       {{F1, nullptr, true},
        {F1, f1UnderA, false},
        {F2, f2UnderB, true},
        {F3, nullptr, false},
        {bare, nullptr, false},
        {Perm, nullptr, true}}},
      {"owner of the equipment's energy objects",
       [&](F& f) { f.SetManagingOrganization(Items({Grid})); },
       {{F1, nullptr, true}, {F3, nullptr, false}}},
      {"identifier", [](F& f) { f.SetIdentifier(u"апв"_s); }, {{F3, nullptr, true}, {F1, nullptr, false}}},
      {"disabled",
       [&](F& f) {
         // A disabled filter ignores the chosen devices and also lets f6 through, which is hidden
         // as long as the filter is on.
         f.SetPanels(Items({D1}));
         f.SetEnabled(false);
       },
       {{F2, nullptr, true}, {f6, nullptr, true}}},
      {"whole tree", [](F& f) { f.SetViewAllTree(true); }, {{Owner, nullptr, true}, {Line, nullptr, true}}},
      {"export by equipment voltage",
       [&](F& f) {
         // The voltage is that of the equipment a function works on: F1 passes by the 220 kV line.
         f.SetExportFilteringMode(true);
         f.SetVoltage(Items({Kv220}));
       },
       {{F1, nullptr, true}, {F3, nullptr, false}}},
      {"export by all management of the device",
       [&](F& f) {
         f.SetExportFilteringMode(true);
         f.SetAllManagement(Items({Grid}));
       },
       {{F1, nullptr, true}, {F2, nullptr, false}}},
      {"export by device accounting and operation zone",
       [&](F& f) {
         f.SetExportFilteringMode(true);
         f.SetTechnologicalAccounting(Items({Accounting}));
         f.SetOperationZone(Items({Dispatcher}));
       },
       {{F3, nullptr, true}, {F2, nullptr, false}}},
  });
}

TEST_F(FilterDataTest, DeviceFunctionUnderAnotherEnergyObjectThanChosenIsHidden) {
  TOVLSecondEquipmentFilterData filter;
  TOVLSecondEquipmentView view;
  // Energy objects are the roots here, so the same function on the line can be reached under A and
  // under B.
  view.Fill(TOVLSecondEquipmentGroupType::ByEnergyObject);
  THierarchyViewItem* f1UnderA = FindNode(view, {A, Line, F1});
  THierarchyViewItem* f1UnderB = FindNode(view, {B, Line, F1});
  ASSERT_TRUE(f1UnderA && f1UnderB);
  // The choice is stored in the function itself, so it holds for each check on F1 that follows.
  F1->SetSeletedEnergyObject(B);
  EXPECT_FALSE(filter.DoFilterNodeItem(f1UnderA));
  EXPECT_TRUE(filter.DoFilterNodeItem(f1UnderB));
  EXPECT_TRUE(filter.DoFilterItem(F1));  // a grid has no tree context
  filter.SetEnabled(false);
  // Unlike the criteria, this rule also holds with the filter switched off, or the function would
  // show up under both energy objects.
  EXPECT_FALSE(filter.DoFilterNodeItem(f1UnderA));

  // A just-created function in the selection dialog: judged by the lists it was narrowed to.
  filter.SetEnabled(true);
  filter.SetShowParentItemFromFilterList(true);
  // Locals of the whole test, because the filter is given their addresses and is asked until the
  // end.
  const auto lines = Items({Line}), objects = Items({A});
  filter.SetPrimaryEquipments(&lines);
  filter.SetEnergyObjects(&objects);
  F2->SetSeletedEnergyObject(nullptr);
  filter.SetJustAddedItem(F2);
  THierarchyViewItem* f2UnderA = FindNode(view, {A, Line, F2});
  THierarchyViewItem* f2UnderB = FindNode(view, {B, Line, F2});
  EXPECT_FALSE(filter.DoFilterNodeItem(f2UnderA));  // no chosen energy object under an energy object
  // The chosen object now matches both the branch and the list {A}, so the node is shown.
  F2->SetSeletedEnergyObject(A);
  EXPECT_TRUE(filter.DoFilterNodeItem(f2UnderA));
  // The branch matches the choice again, but B is not in the list {A}, so the node stays hidden.
  F2->SetSeletedEnergyObject(B);
  EXPECT_FALSE(filter.DoFilterNodeItem(f2UnderB));
  // Without a node the chosen energy object is not compared, so F2 passes although B is still
  // chosen.
  EXPECT_TRUE(filter.DoFilterItem(F2));
}

TEST_F(FilterDataTest, DeviceCriteria) {
  using F = TOVLSecondEquipmentPanelFilterData;
  auto* unused = NewDevice(u"ШЭ-4"_s, B);  // no function uses it
  // Without a factory name the device has no execution either, which the case with the null
  // execution needs.
  unused->SetPanelName(nullptr);
  // Several criteria ask a device's functions, not the device. The unused device has none and so
  // fails the registration group and the operation zone, although it passes with no criteria.
  RunCases<F>({
      {"no criteria",
       [](F&) {},
       {{D1, nullptr, true},
        {D3, nullptr, true},
        {unused, nullptr, true},
        {A, nullptr, false},
        {Owner, nullptr, false},
        {Bus, nullptr, false}}},
      {"dismounted hidden",
       [](F& f) { f.SetShowDismountedEquipment(false); },
       {{D1, nullptr, true}, {D3, nullptr, false}}},
      {"registration group through the functions",
       [&](F& f) { f.SetRegistrationGroups(Items({PA})); },
       {{D1, nullptr, true}, {D2, nullptr, true}, {D3, nullptr, false}, {unused, nullptr, false}}},
      {"operation zone through the functions' equipment",
       [&](F& f) { f.SetOperationZone(Items({Grid})); },
       {{D2, nullptr, true}, {D1, nullptr, false}, {unused, nullptr, false}}},
      // A device without factory name passes; one whose factory name has another execution does not.
      {"execution",
       [&](F& f) { f.SetExecutions(Items({nullptr})); },
       {{unused, nullptr, true}, {D1, nullptr, false}}},
      {"complexes", [&](F& f) { f.SetSETypes(Items({K1})); }, {{D1, nullptr, true}, {D2, nullptr, false}}},
      // A single nil entry is active for a "no entries" criterion: it matches devices without accounting.
      {"accounting nil entry",
       [&](F& f) { f.SetTechnologicalAccounting(Items({nullptr})); },
       {{D1, nullptr, false}, {D2, nullptr, true}}},
      {"power system and owner of the energy object",
       [&](F& f) { f.SetTESNEnterprise(Items({Perm})); },
       {{D2, nullptr, true}, {D1, nullptr, false}}},
      {"energy objects",
       [&](F& f) { f.SetEnergyObjects(Items({A})); },
       {{D3, nullptr, true}, {D2, nullptr, false}, {A, nullptr, true}}},
      {"factory names",
       [&](F& f) { f.SetPanelNames(Items({PanelName})); },
       {{D1, nullptr, true}, {unused, nullptr, false}}},
      {"managements and authorities",
       [&](F& f) {
         // Four separate criteria that must all hold, and D1 has a match for each of them.
         f.SetDispatchingManagement(Items({Dispatcher}));
         f.SetDispatchingAuthority(Items({Dispatcher}));
         f.SetTechnologicalManagement(Items({Owner}));
         f.SetTechnologicalAuthority(Items({Grid}));
       },
       {{D1, nullptr, true}, {D2, nullptr, false}}},
      {"service life of ten years or more",
       [](F& f) {
         // The filter takes the comparison from outside: the comparer gets the device's years of
         // service and the limit, so the same limit can mean "at least" or "less than".
         f.SetServiceLifeLimit(10);
         f.SetServiceLifeRangeComparer([](int AYears, int ALimit) { return AYears >= ALimit; });
       },
       {{D1, nullptr, true}, {D2, nullptr, false}}},
      {"identifier", [](F& f) { f.SetIdentifier(u"шэ-2"_s); }, {{D2, nullptr, true}, {D1, nullptr, false}}},
      {"export by the functions' equipment voltage",
       [&](F& f) {
         // D1 and D2 both have a function on the 220 kV line, so both are exported; D3 has none.
         f.SetExportFilteringMode(true);
         f.SetVoltage(Items({Kv220}));
       },
       {{D1, nullptr, true}, {D2, nullptr, true}, {D3, nullptr, false}}},
      {"export by standard function",
       [&](F& f) {
         f.SetExportFilteringMode(true);
         f.SetSecondEquipmentNames(Items({APV}));
       },
       {{D1, nullptr, true}, {D3, nullptr, false}}},
      {"export by all management",
       [&](F& f) {
         // Grid is D1's technological authority, as the managements case shows, and the device is
         // found by it without the role being named.
         f.SetExportFilteringMode(true);
         f.SetAllManagement(Items({Grid}));
       },
       {{D1, nullptr, true}, {D2, nullptr, false}}},
      {"whole tree", [](F& f) { f.SetViewAllTree(true); }, {{Owner, nullptr, true}}},
  });
  F filter;
  // Functions belong to another filter, so here they raise an error instead of being hidden.
  EXPECT_THROW(filter.DoFilterItem(F1), std::logic_error);
  EXPECT_TRUE(filter.DoFilterNewItem(D1));

  // Organisations chosen after a pass was prepared count at once.
  F exportFilter;
  exportFilter.SetExportFilteringMode(true);
  exportFilter.SetAllManagement(Items({Grid}));
  exportFilter.BeforeFilterItems();
  EXPECT_TRUE(exportFilter.DoFilterItem(D1));
  // BeforeFilterItems() is left out on purpose here: the answer must change although the pass was
  // prepared with Grid.
  exportFilter.SetAllManagement(Items({Branch}));
  EXPECT_FALSE(exportFilter.DoFilterItem(D1));
}

TEST_F(FilterDataTest, DeviceServiceLifeCountsWholeYearsToOneMinuteAfterTheStopDay) {
  struct TCase {
    TDateTime Start, Stop;
    int Years;
  };
  // The stop day counts in full and the time of day is ignored. From 1 July 2010 to 30 June 2020
  // is 10 years; a start one day later gives 9. The third case has a start at 18:30 and a stop at
  // 8:00 and still gives 10. Without a start date the result is -1.
  const TCase cases[] = {
      {TDateTime::EncodeDate(2010, 7, 1), TDateTime::EncodeDate(2020, 6, 30), 10},
      {TDateTime::EncodeDate(2010, 7, 2), TDateTime::EncodeDate(2020, 6, 30), 9},
      {TDateTime::EncodeDateTime(2010, 7, 1, 18, 30), TDateTime::EncodeDateTime(2020, 6, 30, 8, 0), 10},
      {TDateTime(), TDateTime::EncodeDate(2020, 6, 30), -1},
  };
  for (const TCase& c : cases) {
    D2->SetStartDate(c.Start);
    D2->SetStopDate(c.Stop);
    EXPECT_EQ(TOVLSecondEquipmentPanelFilterData::ServiceLifeYears(D2), c.Years) << c.Start.Value();
  }
  // Fixes today at 1 July 2021, so a device started on 1 July 2011 and not stopped has served
  // exactly 10 years.
  TClock::SetTestClock([] { return QDateTime(QDate(2021, 7, 1), QTime(9, 0)); });
  D2->SetStartDate(TDateTime::EncodeDate(2011, 7, 1));
  D2->SetStopDate(TDateTime());
  EXPECT_EQ(TOVLSecondEquipmentPanelFilterData::ServiceLifeYears(D2), 10);  // up to today
  // The test clock is static and outlasts the test; left in place, it would give later tests the
  // year 2021.
  TClock::SetTestClock({});
}

TEST_F(FilterDataTest, GroupNodeIsShownWithAShownChildAndJudgedItselfOtherwise) {
  TOVLEnergyObjectsView view;
  view.Fill(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
  struct TCase {
    const char* Name;
    std::function<void(TOVLEnergyObjectFilterData&)> Setup;
    // The expected items in the order of the view's flat list, parents before their children.
    QList<TBaseClassifierItem*> Shown;
  };
  // Group nodes can be shown for two reasons. In the first case Perm and Root appear because B
  // below them passes. In the second no object passes, Sverdl passes as the chosen system, and
  // Root appears because of Sverdl.
  const TCase cases[] = {
      {"one object shown: its ancestors too",
       [](TOVLEnergyObjectFilterData& f) { f.SetIdentifier(u"ПС-Б"_s); },
       {Root, Perm, B}},
      // No object passes: the chosen system stands on its own, its parent shows for it.
      {"no child shown: the chosen system alone",
       [&](TOVLEnergyObjectFilterData& f) {
         f.SetTESNEnterprise(Items({Sverdl}));
         f.SetIdentifier(u"нет"_s);
       },
       {Root, Sverdl}},
      {"nothing", [](TOVLEnergyObjectFilterData& f) { f.SetIdentifier(u"нет"_s); }, {}},
  };
  for (const TCase& c : cases) {
    TOVLEnergyObjectFilterData filter;
    c.Setup(filter);
    QList<TBaseClassifierItem*> shown;
    // The result is a set without order, so the flat list is walked to get a sequence that can be
    // compared.
    const QSet<const THierarchyViewItem*> nodes = OVLGetShownViewItems(view, filter);
    const IList<THierarchyViewItem*> flat = view.GetFlatItemList();  // held: the loop runs over its pointee
    for (THierarchyViewItem* node : *flat)
      if (nodes.contains(node)) shown.append(node->GetClassifierItem());
    EXPECT_EQ(shown, c.Shown) << c.Name;
  }
}

TEST_F(FilterDataTest, TestIsAskedOnlyOfNodesWithoutShownChildren) {
  // Passes energy objects only and notes every item it is asked about.
  class TRecordingFilter final : public TBaseFilterData {
   public:
    TRecordingFilter() : TBaseFilterData(true) {}
    void Clear() override {}
    // Counts how often a pass is prepared: once for the whole view, not once per node.
    void BeforeFilterItems() override { ++Passes; }
    bool DoFilterItem(TBaseClassifierItem* AnItem) override {
      // The order of the questions is recorded too, because the check below compares lists.
      Asked.append(AnItem);
      return AnItem->Is<TOVLEnergyObject>() && AnItem->IsRequiredFieldFilling();
    }
    bool DoFilterNewItem(TBaseClassifierItem*) override { return true; }
    QList<TBaseClassifierItem*> Asked;
    int Passes = 0;
  };
  TOVLEnergyObjectsView view;
  view.Fill(TOVLEnergyObjectsGroupType::ByManagingOrganization);
  TRecordingFilter filter;
  // Children must be settled before their parent, since a parent with a shown child needs no
  // question of its own.
  const QSet<const THierarchyViewItem*> shown = OVLGetShownViewItems(view, filter);
  EXPECT_EQ(filter.Passes, 1);
  // The owners have shown objects and are not asked; the branch has no children and is.
  EXPECT_EQ(filter.Asked, (QList<TBaseClassifierItem*>{Branch, A, C, B}));
  // The count covers the passing objects and the owners shown for them. Branch was asked, but it
  // is no energy object and is not among them.
  EXPECT_EQ(shown.size(), 4);
}

TEST_F(FilterDataTest, ClearResetsWhatEachClassOwns) {
  const auto excluded = Items({F1});
  const auto onlyTrafo = Items({Trafo});
  TOVLSecondEquipmentFilterData functions;
  functions.SetExcludeSecondEquipments(&excluded);
  functions.SetPrimaryEquipments(&onlyTrafo);
  functions.SetPanels(Items({D2}));
  functions.SetShowDismountedEquipment(false);
  functions.SetViewAllTree(true);
  functions.Clear();
  // The selection dialog's exclusions and equipment survive; the rest is reset.
  EXPECT_FALSE(functions.DoFilterItem(F1));
  // F5 works on Trafo and passes, while F3 fails just below, so the equipment list is still in
  // force after Clear().
  EXPECT_TRUE(functions.DoFilterItem(F5));
  EXPECT_FALSE(functions.DoFilterItem(F3));
  // The whole-tree flag is reset here, so an owner is hidden again.
  EXPECT_FALSE(functions.DoFilterItem(Owner));
  // The equipment list has to be lifted by hand, or it could hide F4 and mask the dismounted
  // setting.
  functions.SetPrimaryEquipments(nullptr);
  EXPECT_TRUE(functions.DoFilterItem(F4));  // dismounted shown again

  TOVLSecondEquipmentPanelFilterData devices;
  devices.SetServiceLifeRangeComparer([](int, int) { return false; });
  devices.SetViewAllTree(true);
  devices.SetShowDismountedEquipment(false);
  devices.SetSETypes(Items({K1}));
  // D3 is dismounted and still passes below, so neither that setting nor the complexes or the
  // comparer hides it any longer.
  devices.Clear();
  devices.BeforeFilterItems();
  EXPECT_TRUE(devices.DoFilterItem(D3));
  EXPECT_FALSE(devices.DoFilterItem(Owner));

  TOVLPrimaryEquipmentFilterData equipment;
  // This class differs from the two above: Dispatcher fails with no criteria, so its passing after
  // Clear() shows that the whole-tree flag is kept, while the identifier is gone.
  equipment.SetViewAllTree(true);
  equipment.SetIdentifier(u"нет"_s);
  equipment.Clear();
  EXPECT_TRUE(equipment.DoFilterItem(Bus));
  EXPECT_TRUE(equipment.DoFilterItem(Dispatcher));  // flags are the panel's: Clear keeps them
}

// What a device's functions say of it is gathered anew for each pass that asks: one criteria object
// used for a pass without those criteria, then for passes by registration group and operation zone
// around a change of the books.
TEST_F(FilterDataTest, DeviceFactsOfTheFunctionsFollowTheBooksFromPassToPass) {
  TOVLSecondEquipmentPanelFilterData filter;
  // This pass has no criterion that concerns functions. What it prepares must not be taken as
  // ready data by the next pass, which has one.
  filter.BeforeFilterItems();
  EXPECT_TRUE(filter.DoFilterItem(D3));
  filter.SetRegistrationGroups(Items({PA}));
  filter.BeforeFilterItems();
  EXPECT_TRUE(filter.DoFilterItem(D1));  // its automatic reclosing is of the group
  EXPECT_FALSE(filter.DoFilterItem(D3));
  // The registration group follows from the standard function, so this change takes D1 out of the
  // group. D2 stays in it through another function.
  F3->SetSecondEquipmentName(DZ);
  // The books have changed since the last pass, and the facts about functions are gathered anew
  // here.
  filter.BeforeFilterItems();
  EXPECT_FALSE(filter.DoFilterItem(D1));
  EXPECT_TRUE(filter.DoFilterItem(D2));
  // The group criterion is lifted, so the operation zone alone separates D2 from D1 in the last
  // pass.
  filter.SetRegistrationGroups(Items({}));
  filter.SetOperationZone(Items({Grid}));
  filter.BeforeFilterItems();
  EXPECT_TRUE(filter.DoFilterItem(D2));
  EXPECT_FALSE(filter.DoFilterItem(D1));
}

TEST_F(FilterDataTest, FilterIdentFoldsCaseFully) {
  struct TCase {
    QString Text, Ident;
    bool Expected;
  };
  // Text is what is searched for, Ident is what it is searched in. An empty text matches anything,
  // a part is enough ("пс" in "ПС-1"), and case is ignored for Cyrillic, including Ё, as for
  // Latin. The last pair differs in the digit and fails.
  const TCase cases[] = {
      {{}, u"ПС"_s, true},      {u"пс"_s, u"ПС-1"_s, true},    {u"ps"_s, u"PS-1"_s, true},
      {u"ЁЖ"_s, u"ёж"_s, true}, {u"пс-2"_s, u"ПС-1"_s, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TBaseFilterData::FilterIdent(c.Text, c.Ident), c.Expected) << c.Text.toStdString();
}
