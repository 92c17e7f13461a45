/*
 * Checks that a hierarchy view filled with parent-key functions equals the one filled through a
 * level method or relation predicate alone. A table pairs two deferred fills per case; the loop
 * runs both over the same fixture books and compares them by depth and item identity, by text and
 * by an exact node count. The helpers ahead of the tests serve as predicates and key functions,
 * and the lambdas inside the first test wrap fill arguments into functions that can run later. The
 * second test covers fills without a predicate, where a book that has no key must make the fill
 * throw.
 */
#include "ViewsFixture.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentViewU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelViewU.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

class KeyedFillTest : public ViewsFixture {};

// Every node as its depth and the very item it shows, depth first; the view's own empty item as none.
std::vector<std::pair<int, TBaseClassifierItem*>> Shape(const THierarchyView& AView) {
  // Depth-first order together with the depths fixes a tree completely, so equal results mean
  // equal parentage. Items are compared by pointer, which also catches two different items with
  // one short name.
  std::vector<std::pair<int, TBaseClassifierItem*>> result;
  const IList<THierarchyViewItem*> flat = AView.GetFlatItemList();
  for (THierarchyViewItem* node : *flat) {
    int depth = 0;
    for (const THierarchyViewItem* p = node->GetParent(); p; p = p->GetParent()) ++depth;
    TBaseClassifierItem* item = node->GetClassifierItem();
    // Without this mapping the empty nodes of two views would be compared by address and could
    // differ in equal trees.
    result.emplace_back(depth, item == AView.GetEmptyItem() ? nullptr : item);
  }
  return result;
}

TOVLSecondEquipmentPanel* AsDevice(TBaseClassifierItem* AnItem) {
  return ObjectCast<TOVLSecondEquipmentPanel>(AnItem);
}

// A device under a node of its energy object, an energy object under its power system.
bool DeviceOrObjectRelated(TBaseClassifierItem* AnItem, THierarchyViewItem* ANode) {
  // The cast doubles as the class test: one predicate answers for both books of a {Devices,
  // Objects} fill.
  if (TOVLSecondEquipmentPanel* device = AsDevice(AnItem))
    return device->GetEnergyObject() == ANode->GetClassifierItem();
  return OVLIsRelatedToTESNEnterpriseWithRequiredField(AnItem, ANode);
}

// Every organisation a device is managed by or under the authority of, repeats included.
void DeviceOrganizations(TBaseClassifierItem* AnItem, TParentItems& AParents) {
  // The cast is used untested, so this suits only a book of devices.
  TOVLSecondEquipmentPanel* device = AsDevice(AnItem);
  // For ШЭ-1 the list becomes ОДУ, Владелец, ОДУ, Сети: four entries but three distinct parents,
  // so the device must show three times, not four.
  AParents.push_back(device->GetDispatchersManagement());
  AParents.push_back(device->GetTechnologyManagement());
  for (TOVLOrganization* organization : device->GetDispatchersAuthority()) AParents.push_back(organization);
  for (TOVLOrganization* organization : device->GetTechnologicalAuthority()) AParents.push_back(organization);
}

}  // namespace

TEST_F(KeyedFillTest, KeyedFillsBuildTheSameViewsAsTheScanningFills) {
  using TFill = std::function<std::unique_ptr<THierarchyView>()>;
  // The closure keeps AFill by value because the parameter is gone when the loop calls it. Each
  // call fills a new view.
  auto filled = [](std::function<void(THierarchyView&)> AFill) -> TFill {
    return [AFill] {
      auto view = std::make_unique<THierarchyView>();
      AFill(*view);
      return view;
    };
  };
  // A page's level method: every energy object, under each the devices standing on it.
  auto pageMethod = [](bool AStopAfterFirstDevice) -> TovlExtendedFilterMethod {
    return [AStopAfterFirstDevice](TBaseClassifierItem* AOwner, const QList<TBaseClassifierItem*>*,
                                   TBaseClassifierItem* ACandidate, bool& AStop, bool, THierarchyView*) {
      // A null owner marks the root level. The untested device cast below depends on this return,
      // since a root candidate is an energy object.
      if (!AOwner) return true;
      if (AsDevice(ACandidate)->GetEnergyObject() != AOwner) return false;
      // Reached only on a match, so a level ends after its first device: ПС-А keeps one of two,
      // ПС-Б its only one, ПС-В has none, 3 + 2 = 5 nodes.
      AStop = AStopAfterFirstDevice;
      return true;
    };
  };
  auto stopAtSecondObject = [this](TBaseClassifierItem* AOwner, const QList<TBaseClassifierItem*>*,
                                   TBaseClassifierItem* ACandidate, bool& AStop, bool, THierarchyView*) {
    // The stop does not reject the candidate that raises it: ПС-Б is kept and ПС-В is never
    // reached, so two roots and three devices make 5. On the device level no candidate is B and
    // nothing stops.
    AStop = ACandidate == B;
    return !AOwner || AsDevice(ACandidate)->GetEnergyObject() == AOwner;
  };
  auto levels = [&](TovlExtendedFilterMethod AMethod) {
    return filled([AMethod](THierarchyView& AView) {
      AView.FillUltimate({TOVLEnergyObjects::ClassInfo(), TOVLSecondEquipmentPanels::ClassInfo()}, AMethod,
                         true);
    });
  };
  auto byObject = [](TovlExtendedFilterMethod AMethod) -> TFill {
    return [AMethod] {
      auto view = std::make_unique<TOVLSecondEquipmentPanelView>();
      view->FillByEnergyObject(AMethod, true);
      return view;
    };
  };
  auto related = [&](TBaseHierarchyClassifier* ATree, TShouldCopyPredicate ACopy,
                     TIsRelatedPredicate AnIsRelated, QList<TBaseClassifier*> ABooks,
                     QList<TParentKeyFunction> AKeys) {
    // The inner closure copies the tree, predicates, books and keys, as these parameters end with
    // the call. Empty AKeys give the scanning half of a pair.
    return filled(
        [=](THierarchyView& AView) { AView.Fill(ATree, ACopy, u"Все"_s, true, AnIsRelated, ABooks, AKeys); });
  };
  auto requiredFields = [](TBaseHierarchyClassifierItem* AnItem) { return AnItem->IsRequiredFieldFilling(); };
  // Keeps Владелец, Филиал and Сети, while the next predicate keeps only ОДУ. Прочие shows up only
  // where no copy predicate is passed.
  auto managing = [](TBaseHierarchyClassifierItem* AnItem) { return OVLIsManagingOrganization(AnItem); };
  auto dispatching = [](TBaseHierarchyClassifierItem* AnItem) {
    return OVLIsDispatchingOrganization(AnItem);
  };
  auto underOrganizations = [](TBaseClassifierItem* AnItem, THierarchyViewItem* ANode) {
    // Built from the same function that the keyed half uses as its key, so both halves share one
    // definition of the relation.
    TParentItems organizations;
    DeviceOrganizations(AnItem, organizations);
    return std::find(organizations.begin(), organizations.end(), ANode->GetClassifierItem()) !=
           organizations.end();
  };
  // Both lists run against the order of creation, so a fill that ordered items differently from
  // its partner would show in the comparison.
  TOVLBaseItemList<TBaseClassifierItem> objectList = Items({C, B, A}), deviceList = Items({D3, D2, D1});
  // A function card's method around the line: its energy objects; the line alone with the flag, else the
  // equipment of the object above; the functions of that equipment whose device stands on that object.
  auto aroundLine = [this](TBaseClassifierItem* AOwner, const QList<TBaseClassifierItem*>* AAncestors,
                           TBaseClassifierItem* ACandidate, bool&, bool AByEnergyObject, THierarchyView*) {
    if (auto* object = ObjectCast<TOVLEnergyObject>(ACandidate))
      return !AOwner && Line->GetEnergyObjectsList().ContainsItem(object);
    if (auto* equipment = ObjectCast<TOVLPrimaryEquipment>(ACandidate))
      return equipment == Line ||
             (!AByEnergyObject && equipment->GetEnergyObjectsList().ContainsItem(AOwner));
    // An unchecked cast: whatever is neither energy object nor primary equipment has to be a
    // function, which holds for the three lists passed below.
    auto* function = static_cast<TOVLSecondEquipment*>(ACandidate);
    // Equipment alone does not place a function: F1 and F2 both belong to Line, but F1 sits in a
    // device on ПС-А and F2 in one on ПС-Б. The front ancestor, the energy object, separates them.
    return function->GetPrimaryEquipments().ContainsItem(AOwner) && function->GetSecondEquipmentPanel() &&
           function->GetSecondEquipmentPanel()->GetEnergyObject() == AAncestors->front();
  };
  TOVLBaseItemList<TBaseClassifierItem> allObjects = Items({A, B, C}),
                                        equipmentList = Items({Bus, Line, Trafo}),
                                        functionList = Items({F1, F2, F3, F4, F5});
  auto functionLevels = [&](bool AByEnergyObject, QList<TParentKeyFunction> AKeys) {
    // The lists and the method are captured by reference, so they must live until the loop has
    // run; the flag and keys are copies.
    return filled([&, AByEnergyObject, AKeys](THierarchyView& AView) {
      AView.FillUltimate2({&allObjects, &equipmentList, &functionList}, aroundLine, AByEnergyObject, AKeys);
    });
  };
  // Keys match the lists by position. The root level has no parent to look up, hence the null.
  const QList<TParentKeyFunction> functionKeys{nullptr, OVLEnergyObjectsOfPrimaryEquipment,
                                               OVLPrimaryEquipmentOfFunction};

  struct TCase {
    const char* Name;
    TFill Scanning, Keyed;
    int Nodes;  // so that two empty views do not pass
  };
  // Worked counts: around the line there are 2 objects, 4 equipment nodes (Line under both) and 5
  // functions, 11 in all; with the flag only Line stays under each object, 2 + 2 + 2 = 6. Popup
  // trees add one node for Все: by dispatcher Все, ОДУ, ПС-А and ПС-Б make 4.
  const TCase cases[] = {
      {"devices by energy object", levels(pageMethod(false)), byObject(pageMethod(false)), 6},
      {"devices by energy object, the first device of each", levels(pageMethod(true)),
       byObject(pageMethod(true)), 5},
      {"devices by energy object, the roots stop at the second object", levels(stopAtSecondObject),
       byObject(stopAtSecondObject), 5},
      {"devices by energy object from lists", filled([&](THierarchyView& AView) {
         AView.FillUltimate2({&objectList, &deviceList}, pageMethod(false), false);
       }),
       filled([&](THierarchyView& AView) {
         AView.FillUltimate2({&objectList, &deviceList}, pageMethod(false), false,
                             {nullptr, OVLEnergyObjectOfDevice});
       }),
       6},
      {"functions around a line", functionLevels(false, {}), functionLevels(false, functionKeys), 11},
      {"functions around a line, by energy object", functionLevels(true, {}),
       functionLevels(true, functionKeys), 6},
      {"popup: energy objects by power system",
       related(Systems, requiredFields, OVLIsRelatedToTESNEnterpriseWithRequiredField, {Objects}, {}),
       related(Systems, requiredFields, OVLIsRelatedToTESNEnterpriseWithRequiredField, {Objects},
               {OVLTESNEnterpriseOfEnergyObject}),
       6},
      {"popup: energy objects by owner",
       related(Organizations, managing, OVLIsRelatedToManagingOrganizationWithRequiredField, {Objects}, {}),
       related(Organizations, managing, OVLIsRelatedToManagingOrganizationWithRequiredField, {Objects},
               {OVLManagingOrganizationOfEnergyObject}),
       6},
      {"popup: energy objects by dispatcher",
       related(Organizations, dispatching, OVLIsRelatedToDispatchingOrganizationWithRequiredField, {Objects},
               {}),
       related(Organizations, dispatching, OVLIsRelatedToDispatchingOrganizationWithRequiredField, {Objects},
               {OVLDispatchingOrganizationOfEnergyObject}),
       4},
      {"popup: devices under energy objects under power systems",
       related(Systems, nullptr, DeviceOrObjectRelated, {Devices, Objects}, {}),
       related(Systems, nullptr, DeviceOrObjectRelated, {Devices, Objects},
               {OVLEnergyObjectOfDevice, OVLTESNEnterpriseOfEnergyObject}),
       9},
      // Only the first book has a key: the energy objects are still scanned per node.
      {"popup: a book without key beside a keyed one",
       related(Systems, nullptr, DeviceOrObjectRelated, {Devices, Objects}, {}),
       related(Systems, nullptr, DeviceOrObjectRelated, {Devices, Objects}, {OVLEnergyObjectOfDevice}), 9},
      // ШЭ-1 names its dispatcher twice (management and authority): one node there.
      {"popup: devices under the organisations over them",
       related(Organizations, nullptr, underOrganizations, {Devices}, {}),
       related(Organizations, nullptr, nullptr, {Devices}, {DeviceOrganizations}), 9},
  };
  for (const TCase& c : cases) {
    const std::unique_ptr<THierarchyView> scanning = c.Scanning(), keyed = c.Keyed();
    // EXPECT lets the remaining cases run after a mismatch, and the name tells which one failed.
    EXPECT_EQ(Shape(*keyed), Shape(*scanning)) << c.Name;
    EXPECT_EQ(Dump(*keyed), Dump(*scanning)) << c.Name;
    EXPECT_EQ(keyed->GetFlatCount(), c.Nodes) << c.Name;
  }
}

TEST_F(KeyedFillTest, ABookWithoutKeyStillNeedsTheRelationPredicate) {
  THierarchyView view;
  // The devices have a key but the objects have neither key nor predicate, so one keyed book does
  // not excuse the other.
  EXPECT_THROW(view.Fill(Systems, nullptr, {}, false, nullptr, {Devices, Objects}, {OVLEnergyObjectOfDevice}),
               std::logic_error);
  EXPECT_THROW(view.Fill(Systems, nullptr, {}, false, nullptr, {Objects}), std::logic_error);
  // The same view is filled after two failed attempts, so the exact dump would also reveal nodes
  // left over from them.
  view.Fill(Systems, nullptr, {}, false, nullptr, {Objects}, {OVLTESNEnterpriseOfEnergyObject});
  // Without a predicate every keyed object is taken, ПС-В with its unfilled fields too.
  EXPECT_EQ(Dump(view), (QStringList{u"ОЭС"_s, u"  Свердл"_s, u"    ПС-А"_s, u"    ПС-В"_s, u"  Пермь"_s,
                                     u"    ПС-Б"_s}));
  TParentItems parents;
  // The key function refuses an item of the wrong class by throwing instead of returning no
  // parents.
  EXPECT_THROW(OVLTESNEnterpriseOfEnergyObject(Bus, parents), std::logic_error);
}
