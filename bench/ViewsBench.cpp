// Hierarchy views and page filters over a generated installation held in memory, at a tenth of the
// "large" installation, at half of it and at its full size (5000 energy objects, 60000 primary equipment,
// 100000 devices, 300000 functions). Each view is filled and each filter runs one pass over its view
// (timed without the fill of the view); the time per node must not grow with the size.
//
//   ovl_views_bench            prints milliseconds (and nanoseconds per node built or shown) per view and
//                              filter at each size, and the ratio of the largest to the smallest
//   ovl_views_bench --runs 5 --step authority   each step five times (min / median; the table shows the
//                              medians), only the steps whose name holds "authority"

#include "Classifiers/EnergyObject/OVLEnergyObjectFilterDataU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentFilterDataU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentViewU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentFilterDataU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentViewU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelFilterDataU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelViewU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "OVLBenchLog.h"
#include "OVLBenchTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// The installation: the books are the registered ones, the small reference books local.
class TInstallation final {
 public:
  // Registration comes first because Generate fetches its books from ClassifiersController(). The
  // idle periods and the second equipment types are registered too but stay empty, as Generate
  // adds nothing to them.
  explicit TInstallation(int AObjects) {
    TBaseClassifier::Register<TOVLTESNEnterprises>();
    TBaseClassifier::Register<TOVLOrganizations>();
    TBaseClassifier::Register<TOVLEnergyObjects>();
    TBaseClassifier::Register<TOVLPrimaryEquipments>();
    TBaseClassifier::Register<TOVLIdlePeriods>();
    TBaseClassifier::Register<TOVLSecondEquipmentTypeClassifier>();
    TBaseClassifier::Register<TOVLSecondEquipmentPanels>();
    TBaseClassifier::Register<TOVLSecondEquipments>();
    Generate(AObjects);
  }
  // Unregisters in the reverse order of the constructor. This body runs before the members are
  // destroyed, so the types, voltages and names that the items of these books point to still exist
  // while the books go.
  ~TInstallation() {
    TBaseClassifier::Unregister<TOVLSecondEquipments>();
    TBaseClassifier::Unregister<TOVLSecondEquipmentPanels>();
    TBaseClassifier::Unregister<TOVLSecondEquipmentTypeClassifier>();
    TBaseClassifier::Unregister<TOVLIdlePeriods>();
    TBaseClassifier::Unregister<TOVLPrimaryEquipments>();
    TBaseClassifier::Unregister<TOVLEnergyObjects>();
    TBaseClassifier::Unregister<TOVLOrganizations>();
    TBaseClassifier::Unregister<TOVLTESNEnterprises>();
  }

  // Plain pointers to items held by the books, usable only while this installation lives. Systems
  // holds the 50 second-level items without their five roots, and Owners holds the 20 root
  // organizations without their branches.
  std::vector<TOVLTESNEnterprise*> Systems;
  std::vector<TOVLOrganization*> Owners, Dispatchers;
  std::vector<TOVLEnergyObject*> Objects;
  TOVLVoltageClassifierItem* Kv110 = nullptr;

 private:
  // For an item that already stands in its book. The cast is unchecked, so T must be the type that
  // book creates. The short name serves as the full name as well.
  template <class T>
  T* Named(TBaseClassifierItem* AnItem, const QString& AShortName) {
    auto* item = static_cast<T*>(AnItem);
    item->SetShortName(AShortName);
    item->SetName(AShortName);
    item->SetID(++FLastID);
    return item;
  }
  // Items are filled outside their book and then handed over, as the reader does.
  template <class T>
  T* Detached(TBaseClassifier* ABook, std::unique_ptr<TBaseClassifierItem>& AHolder) {
    // The holder owns the new item until the caller moves it into AddItem, and the returned
    // pointer refers to that same object. The caller must hand the item over before the next call,
    // because this assignment destroys whatever the holder still owns.
    AHolder = ABook->CreateItem(true);
    AHolder->SetID(++FLastID);
    return static_cast<T*>(AHolder.get());
  }

  // Builds from the referenced to the referring: reference items and organizations, then objects,
  // equipment, devices and functions, each stage pointing to items of the earlier ones. Links are
  // chosen by remainders of the running index, not by random numbers, so the same size gives the
  // same installation and runs can be compared.
  void Generate(int AObjects) {
    auto* systems = ClassifiersController()->Get<TOVLTESNEnterprises>();
    auto* organizations = ClassifiersController()->Get<TOVLOrganizations>();
    auto* objects = ClassifiersController()->Get<TOVLEnergyObjects>();
    auto* equipments = ClassifiersController()->Get<TOVLPrimaryEquipments>();
    auto* devices = ClassifiersController()->Get<TOVLSecondEquipmentPanels>();
    auto* functions = ClassifiersController()->Get<TOVLSecondEquipments>();

    auto* ownerType =
        Named<TOVLOrganizationType>(FTypes.Add(), u"Владелец или эксплуатирующая организация"_s);
    auto* dispatcherType =
        Named<TOVLOrganizationType>(FTypes.Add(), u"Субъект оперативно-диспетчерского управления"_s);
    // Five roots with ten children each. Only the children go into Systems, so no energy object is
    // attached to a root.
    for (int i = 0; i < 5; ++i) {
      auto* root = Named<TOVLTESNEnterprise>(systems->AddRootItem(), u"ОЭС-%1"_s.arg(i));
      for (int j = 0; j < 10; ++j)
        Systems.push_back(Named<TOVLTESNEnterprise>(root->AddChild(), u"ЭС-%1-%2"_s.arg(i).arg(j)));
    }
    // Each owner gets two branches, 40 in all. They make the organization tree two levels deep,
    // but no object, equipment or device refers to them.
    for (int i = 0; i < 20; ++i) {
      auto* owner = Named<TOVLOrganization>(organizations->AddRootItem(), u"Владелец-%1"_s.arg(i));
      owner->SetOrganizationType(ownerType);
      Owners.push_back(owner);
      for (int j = 0; j < 2; ++j)
        Named<TOVLOrganization>(owner->AddChild(), u"Филиал-%1-%2"_s.arg(i).arg(j))
            ->SetOrganizationType(ownerType);
    }
    for (int i = 0; i < 10; ++i) {
      auto* dispatcher = Named<TOVLOrganization>(organizations->AddRootItem(), u"РДУ-%1"_s.arg(i));
      dispatcher->SetOrganizationType(dispatcherType);
      Dispatchers.push_back(dispatcher);
    }
    auto* objectType = Named<TOVLEnergyObjectType>(FObjectTypes.AddRootItem(), u"ПС"_s);
    // Filled by hand because a voltage is described by its unit and value here, while Named sets
    // names. The ID still comes from the common counter.
    Kv110 = static_cast<TOVLVoltageClassifierItem*>(FVoltages.Add());
    Kv110->SetVoltageUnit(u"кВ"_s);
    Kv110->SetVoltageValue(110);
    Kv110->SetID(++FLastID);
    // One group, one panel name, one registration group and one function name serve the whole
    // installation, so these fields do not tell its items apart.
    auto* group = Named<TOVLEquipmentGroup>(FGroups.AddRootItem(), u"ЛЭП"_s);
    auto* panelName = Named<TOVLPanelName>(FPanelNames.Add(), u"ШЭ2607"_s);
    auto* registrationGroup = Named<TOVLRegistrationGroup>(FRegistrationGroups.Add(), u"РЗ"_s);
    auto* standard = Named<TOVLSecondEquipmentName>(FStandards.Add(), u"ДЗ"_s);
    standard->SetRegistrationGroup(registrationGroup);

    const int n = AObjects;
    std::unique_ptr<TBaseClassifierItem> holder;
    // Object 73 gets system 73 % 50 = 23, owner 73 % 20 = 13 and dispatcher 73 % 10 = 3. Since 10
    // divides 50, all objects of one system share a dispatcher.
    for (int i = 0; i < n; ++i) {
      auto* object = Detached<TOVLEnergyObject>(objects, holder);
      object->SetShortName(u"ПС-%1"_s.arg(i));
      object->SetEnergyObjectType(objectType);
      object->SetTESNEnterprise(Systems[static_cast<size_t>(i) % Systems.size()]);
      object->SetManagingOrganization(Owners[static_cast<size_t>(i) % Owners.size()]);
      object->SetDispatchingOrganization(Dispatchers[static_cast<size_t>(i) % Dispatchers.size()]);
      object->SetVoltage(Kv110);
      // The move empties the holder for the next pass; object still points to the item, now owned
      // by the book.
      objects->AddItem(std::move(holder));
      Objects.push_back(object);
    }
    std::vector<TOVLPrimaryEquipment*> equipment;
    // Twelve pieces of equipment per object, dealt out in rounds: indexes 0 to n - 1 go to objects
    // 0 to n - 1, then the next round starts again at object 0. Equipment 1205 of a 500-object
    // installation stands on object 205, and being a multiple of five it also reaches object 206.
    for (int i = 0; i < 12 * n; ++i) {
      auto* item = Detached<TOVLPrimaryEquipment>(equipments, holder);
      item->SetShortName(u"Л-%1"_s.arg(i));
      item->SetEquipmentGroup(group);
      item->SetVoltage(Kv110);
      item->AddEnergyObject(Objects[static_cast<size_t>(i % n)]);
      if (i % 5 == 0)
        item->AddEnergyObject(Objects[static_cast<size_t>((i + 1) % n)]);  // a line to the next object
      // The same dispatcher manages the equipment and has authority over it. While n is a multiple
      // of 20, as at the sizes main uses, the dispatcher and owner of a piece of equipment are
      // also those of its first energy object.
      TOVLOrganization* dispatcher = Dispatchers[static_cast<size_t>(i) % Dispatchers.size()];
      item->SetDispathersManagement(dispatcher);
      item->AddDispathersAuthority(dispatcher);
      item->SetTechnologicalManagement(Owners[static_cast<size_t>(i) % Owners.size()]);
      equipments->AddItem(std::move(holder));
      equipment.push_back(item);
    }
    std::vector<TOVLSecondEquipmentPanel*> panels;
    // Twenty devices per object, dealt out in the same rounds. The authority goes to the owner
    // after the managing one, wrapping at the end: device 39 is managed by owner 19 and has owner
    // 0 as its authority. A device thus always involves two different owners.
    for (int i = 0; i < 20 * n; ++i) {
      auto* device = Detached<TOVLSecondEquipmentPanel>(devices, holder);
      device->SetName(u"ШЭ-%1"_s.arg(i));
      device->SetPanelName(panelName);
      device->SetEnergyObject(Objects[static_cast<size_t>(i % n)]);
      device->SetDispatchersManagement(Dispatchers[static_cast<size_t>(i) % Dispatchers.size()]);
      device->SetTechnologyManagement(Owners[static_cast<size_t>(i) % Owners.size()]);
      device->AddTechnologicalAuthority(Owners[static_cast<size_t>(i + 1) % Owners.size()]);
      devices->AddItem(std::move(holder));
      panels.push_back(device);
    }
    for (int i = 0; i < 60 * n; ++i) {
      auto* function = Detached<TOVLSecondEquipment>(functions, holder);
      // With 60 * n functions over 20 * n devices, each device gets three, 20 * n indexes apart.
      // For n = 500, function 10007 belongs to device 7, which stands on object 7; its round is
      // 10007 / 10000 = 1, so it takes equipment 7 + 500 = 507, whose first object is 507 % 500 =
      // 7. The round reaches at most 2, so functions are linked to the first 3 * n pieces of
      // equipment only.
      const int d = i % (20 * n);
      function->SetSecondEquipmentPanel(panels[static_cast<size_t>(d)]);
      function->SetSecondEquipmentName(standard);
      // Equipment standing on the device's own energy object.
      function->AddPrimaryEquipment(equipment[static_cast<size_t>(d % n + n * ((i / (20 * n)) % 12))]);
      functions->AddItem(std::move(holder));
    }
  }

  // Shared by all books and incremented before use, so IDs start at 1 and none is repeated within
  // an installation.
  int FLastID = 0;
  // Items in the registered books point into these local ones, so they must outlive the use of
  // those books. Members are destroyed from the last to the first, which removes the function
  // names before the registration groups they refer to.
  TOVLOrganizationTypes FTypes;
  TOVLEnergyObjectTypes FObjectTypes;
  TOVLVoltageClassifier FVoltages;
  TOVLEquipmentGroups FGroups;
  TOVLPanelNames FPanelNames;
  TOVLRegistrationGroups FRegistrationGroups;
  TOVLSecondEquipmentNames FStandards;
};

// A step gives the number of view nodes or shown nodes; it restarts the timer when what it measures
// needs a preparation that is not part of it (a filter pass needs a filled view).
using TRun = std::function<int(TInstallation&, QElapsedTimer&)>;
// The name is both the row label, padded to 38 characters, and the text that --step searches. It
// is not copied, so it has to be a literal or something that lives as long as the step.
struct TStep {
  const char* Name;
  TRun Run;
};

// A step that is measured whole.
template <class F>
TRun Whole(F AStep) {
  // The timer is left alone, so the measurement runs from the start set in Measure.
  return [AStep](TInstallation& AnInstallation, QElapsedTimer&) { return AStep(AnInstallation); };
}

// The clock is read after Run has returned, so the destruction of the step's local view counts
// towards the time. ACount is overwritten on each call and holds the result of the last run.
double Measure(const TStep& AStep, TInstallation& AnInstallation, int& ACount) {
  QElapsedTimer timer;
  timer.start();
  ACount = AStep.Run(AnInstallation, timer);
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

template <class V, class... A>
TRun FillView(A... AArgs) {
  // Arguments are captured by value because the step is stored and runs long after this call has
  // returned. The view is created inside the lambda, so each run fills an empty one.
  return [=](TInstallation&, QElapsedTimer&) {
    V view;
    view.Fill(AArgs...);
    return view.GetFlatCount();
  };
}

// The pass alone: the view is filled and the criteria set before the timer starts.
template <class V, class F>
TRun FilterView(std::function<void(V&)> AFill, std::function<void(F&, TInstallation&)> ASetup) {
  // The installation arrives at run time instead of being captured, which lets one step serve
  // every size in turn.
  return [=](TInstallation& AnInstallation, QElapsedTimer& ATimer) {
    V view;
    AFill(view);
    F filter;
    ASetup(filter, AnInstallation);
    // Must stay directly before the pass: anything moved below this line would be added to the
    // filter's time.
    ATimer.restart();
    // The count is of shown items, not of all nodes in the view, so the time per node of a filter
    // step is a time per item shown.
    return static_cast<int>(OVLGetShownViewItems(view, filter).size());
  };
}

// The devices page's grouping by energy object: every object with its required fields filled, under it
// the devices standing on it.
int DevicesByEnergyObject(TInstallation&) {
  TOVLSecondEquipmentPanelView view;
  // The callback serves both levels. Without an owner the candidate is an energy object for the
  // top level; with one it is cast to a device unchecked and kept when it stands on that very
  // object, compared by pointer.
  view.FillByEnergyObject(
      [](TBaseClassifierItem* AOwner, const QList<TBaseClassifierItem*>*, TBaseClassifierItem* ACandidate,
         bool&, bool, THierarchyView*) {
        if (!AOwner) return ACandidate->IsRequiredFieldFilling();
        return static_cast<TOVLSecondEquipmentPanel*>(ACandidate)->GetEnergyObject() == AOwner;
      },
      true);
  return view.GetFlatCount();
}

// The check-tree popup over power systems: energy objects under them, with ABooks also devices under those.
int PopupFill(bool AWithDevices) {
  THierarchyView view;
  // Decides whether an item belongs under a node. A device belongs under its own energy object;
  // anything that is not a device is left to the power system check.
  auto related = [](TBaseClassifierItem* AnItem, THierarchyViewItem* ANode) {
    if (auto* device = ObjectCast<TOVLSecondEquipmentPanel>(AnItem))
      return device->GetEnergyObject() == ANode->GetClassifierItem();
    return OVLIsRelatedToTESNEnterpriseWithRequiredField(AnItem, ANode);
  };
  QList<TBaseClassifier*> books{ClassifiersController()->Get<TOVLEnergyObjects>()};
  QList<TParentKeyFunction> keys{OVLTESNEnterpriseOfEnergyObject};
  // The devices go in front of the energy objects in both lists, which keeps each key function at
  // the same index as its book. Changing one list without the other would pair a book with the
  // wrong key.
  if (AWithDevices) {
    books.prepend(ClassifiersController()->Get<TOVLSecondEquipmentPanels>());
    keys.prepend(OVLEnergyObjectOfDevice);
  }
  view.Fill(
      ClassifiersController()->Get<TOVLTESNEnterprises>(),
      [](TBaseHierarchyClassifierItem* AnItem) { return AnItem->IsRequiredFieldFilling(); }, u"Все"_s, true,
      related, books, keys);
  return view.GetFlatCount();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  OVLSilenceBenchLog();
  int runs = 1;
  const char* only = nullptr;
  // The loop stops one short of the end so that argv[i + 1] exists; an option given last without a
  // value is ignored. Text that is not a number becomes 0 and is raised to one run. If an option
  // is repeated, its last value counts.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--step") == 0) only = argv[i + 1];
  }
  std::vector<TStep> steps = {
      {"energy objects by power system",
       FillView<TOVLEnergyObjectsView>(TOVLEnergyObjectsGroupType::ByTESNEnterprise)},
      {"primary equipment by territory", FillView<TOVLPrimaryEquipmentTerritoryView>()},
      {"primary equipment by dispatching", FillView<TOVLPrimaryEquipmentDispathingView>()},
      {"functions by power system",
       FillView<TOVLSecondEquipmentView>(TOVLSecondEquipmentGroupType::ByTESNEnterprise)},
      {"functions by authority",
       FillView<TOVLSecondEquipmentView>(TOVLSecondEquipmentGroupType::ByAuthority)},
      {"functions by energy object",
       FillView<TOVLSecondEquipmentView>(TOVLSecondEquipmentGroupType::ByEnergyObject)},
      {"devices by power system",
       FillView<TOVLSecondEquipmentPanelView>(TOVLSecondEquipmentPanelGroupType::ByTESNEnterprise)},
      {"devices by authority",
       FillView<TOVLSecondEquipmentPanelView>(TOVLSecondEquipmentPanelGroupType::ByAuthority)},
      {"devices by energy object (level fill)", Whole(DevicesByEnergyObject)},
      {"popup: energy objects by power system", Whole([](TInstallation&) { return PopupFill(false); })},
      {"popup: devices, objects, power systems", Whole([](TInstallation&) { return PopupFill(true); })},
      {"filter pass: energy objects",
       FilterView<TOVLEnergyObjectsView, TOVLEnergyObjectFilterData>(
           [](TOVLEnergyObjectsView& AView) { AView.Fill(TOVLEnergyObjectsGroupType::ByTESNEnterprise); },
           [](TOVLEnergyObjectFilterData& AFilter, TInstallation&) { AFilter.SetIdentifier(u"пс-1"_s); })},
      {"filter pass: primary equipment",
       FilterView<TOVLPrimaryEquipmentTerritoryView, TOVLPrimaryEquipmentFilterData>(
           [](TOVLPrimaryEquipmentTerritoryView& AView) { AView.Fill(); },
           [](TOVLPrimaryEquipmentFilterData& AFilter, TInstallation& AnInstallation) {
             TOVLBaseItemList<TBaseClassifierItem> chosen;
             // Chooses every second object, 250 of 500 or 2500 of 5000, so the chosen share is the
             // same at each size.
             for (size_t i = 0; i < AnInstallation.Objects.size(); i += 2)
               chosen.AddItem(AnInstallation.Objects[i]);
             AFilter.SetEnergyObjects(TGuidMapHelpers::CreateGuidToItemMap<TOVLEnergyObject>(&chosen));
           })},
      {"filter pass: functions (export mode)",
       FilterView<TOVLSecondEquipmentView, TOVLSecondEquipmentFilterData>(
           [](TOVLSecondEquipmentView& AView) { AView.Fill(TOVLSecondEquipmentGroupType::ByTESNEnterprise); },
           [](TOVLSecondEquipmentFilterData& AFilter, TInstallation& AnInstallation) {
             AFilter.SetExportFilteringMode(true);
             TOVLBaseItemList<TBaseClassifierItem> owners;
             // The index is valid at every size, since the number of owners is fixed at 20. Owner
             // 3 manages the devices whose index leaves 3 on division by 20 and is the authority
             // of those that leave 2.
             owners.AddItem(AnInstallation.Owners[3]);
             AFilter.SetAllManagement(owners);
           })},
      {"filter pass: devices",
       FilterView<TOVLSecondEquipmentPanelView, TOVLSecondEquipmentPanelFilterData>(
           [](TOVLSecondEquipmentPanelView& AView) {
             AView.Fill(TOVLSecondEquipmentPanelGroupType::ByTESNEnterprise);
           },
           [](TOVLSecondEquipmentPanelFilterData& AFilter, TInstallation& AnInstallation) {
             TOVLBaseItemList<TBaseClassifierItem> zone;
             // Dispatcher 1 manages one device in ten: 1000 of the 10000 devices at the smallest
             // size.
             zone.AddItem(AnInstallation.Dispatchers[1]);
             AFilter.SetOperationZone(zone);
           })},
  };
  // Runs before the result tables are sized, because they are indexed by the position of the
  // remaining steps. The search is case-sensitive, and text that matches no name leaves tables
  // without rows.
  if (only) std::erase_if(steps, [only](const TStep& AStep) { return !std::strstr(AStep.Name, only); });
  // A tenth, half and the whole of the large installation: linear time keeps the time per node flat.
  const std::vector<int> sizes = {500, 2500, 5000};
  std::vector<std::vector<double>> times(sizes.size());
  std::vector<std::vector<int>> counts(sizes.size());
  // Keeps every run of each step at the last size for the closing table. The sizes must therefore
  // stay in ascending order, which the final ratio also depends on.
  std::vector<std::vector<double>> largest(steps.size());
  for (size_t s = 0; s < sizes.size(); ++s) {
    QElapsedTimer timer;
    timer.start();
    // Lives for one pass of the loop, so its books are unregistered before the next size registers
    // its own.
    TInstallation installation(sizes[s]);
    std::printf(
        "installation of %d energy objects, %d equipment, %d devices, %d functions generated in %.0f ms\n",
        sizes[s], 12 * sizes[s], 20 * sizes[s], 60 * sizes[s], static_cast<double>(timer.elapsed()));
    for (size_t i = 0; i < steps.size(); ++i) {
      int count = 0;
      std::vector<double> each;
      // All runs share one installation, so a step must leave it unchanged for the next run and
      // the next step.
      for (int run = 0; run < runs; ++run) each.push_back(Measure(steps[i], installation, count));
      times[s].push_back(MinMedian(each).Median);
      counts[s].push_back(count);
      if (s + 1 == sizes.size()) largest[i] = each;
    }
  }
  std::printf("%-38s", "step: ms (ns per node) at");
  for (int size : sizes) std::printf(" %22d", size);
  std::printf("   large/small\n");
  for (size_t i = 0; i < steps.size(); ++i) {
    std::printf("%-38s", steps[i].Name);
    // Milliseconds become nanoseconds before the division: 20 ms over 10000 nodes is 20 * 1e6 /
    // 10000 = 2000 ns. A step that counted nothing prints 0 instead of dividing by zero.
    for (size_t s = 0; s < sizes.size(); ++s)
      std::printf(" %10.1f (%7.0f ns)", times[s][i],
                  counts[s][i] > 0 ? times[s][i] * 1e6 / counts[s][i] : 0.0);
    // The largest size is ten times the smallest, so a step of linear cost shows about 10, for
    // example 3 ms growing to 30 ms, while a quadratic one would approach 100.
    std::printf("   %5.1f\n", times[0][i] > 0 ? times.back()[i] / times[0][i] : 0.0);
  }
  // With a single run the minimum equals the median already printed, so this table would add
  // nothing.
  if (runs > 1) {
    std::printf("\nat %d energy objects, min / median of %d runs\n", sizes.back(), runs);
    for (size_t i = 0; i < steps.size(); ++i)
      std::printf("%-38s %s\n", steps[i].Name, qPrintable(MinMedianText(largest[i])));
  }
  return 0;
}
