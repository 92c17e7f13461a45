/*
 * Counts protection functions and their devices per chosen organisation, power system, energy
 * object and equipment item, and serves the rows and totals to the report. Build passes one TWork
 * through its steps: the choice becomes rows and a scope of energy objects, the functions are
 * walked and leave flags on their devices, the devices are walked using those flags, and the
 * collected counts and sets are written into the rows. The steps depend on this order, and
 * equipment rows are inserted last. The dataset afterwards reads the finished rows by index and
 * decides which columns stay blank for which kind of row.
 */
#include "Reports/StatReports/OVLSEPanelCountReportU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Reports/Common/ReportVariablesU.h"
#include "Reports/OVLReportProgressBarU.h"

#include <QSet>

#include <optional>
#include <unordered_map>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLSEPanelCountData, TOVLExtendedReportData)
OVL_DEFINE_CLASS(TOVLSEPanelCountReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLSEPanelCountReportForm, TOVLReportForm)

namespace {

using TDevice = TOVLSecondEquipmentPanel;
using TFunction = TOVLSecondEquipment;
using TDeviceSet = QSet<const TDevice*>;

// Stands in for a null equipment choice: with an empty list neither Passes nor Contains of TChosen
// accepts an item.
const TOVLReportItemList KNoItems;

void Progress(int APercent) { OVLReportProgressBar()->SetProgress(APercent); }

// The day number of a set date; none for an unset one. Plain arithmetic: a local QDateTime per date made
// a build over every function of an installation take seconds.
std::optional<qint64> DayOf(TDateTime ADate) {
  // Keeps an unset date apart from a real day number, so that TPeriod can treat it as an open end.
  if (IsDateEmpty(ADate)) return std::nullopt;
  qint64 day = 0;
  int msecs = 0;
  ADate.SplitToDayAndMSecs(day, msecs);
  return day;
}

// The service interval overlaps the period by whole days; an unset date is open.
struct TPeriod {
  // Both ends are inclusive and the time of day is dropped. For a period of days 100 to 110,
  // service from 90 to 100 overlaps (100 >= 100), service from 110 on overlaps, and service from
  // 111 on does not.
  std::optional<qint64> First;
  std::optional<qint64> Last;
  bool Overlaps(TDateTime AStart, TDateTime AStop) const {
    const std::optional<qint64> start = DayOf(AStart);
    const std::optional<qint64> stop = DayOf(AStop);
    return (!start || !Last || *start <= *Last) && (!stop || !First || *stop >= *First);
  }
};

// Null and empty mean the same here, unlike in TChosen, where a null list passes everything and an
// empty one nothing.
bool HasItems(const TOVLReportItemList* AList) { return AList && !AList->IsEmpty(); }

// A chosen list looked up hundreds of thousands of times in a build: its items by address.
class TChosen final {
 public:
  explicit TChosen(const TOVLReportItemList* AList) : FAll(!AList) {
    if (AList)
      for (const TBaseClassifierItem* item : *AList) FItems.insert(item);
  }
  // Every item passes when there is no list.
  bool Passes(const TBaseClassifierItem* AnItem) const { return FAll || (AnItem && FItems.contains(AnItem)); }
  // Differs from Passes for a null list: here the answer is then false, so the caller has to
  // handle "no list" itself, as RecordFunctions does for voltages.
  bool Contains(const TBaseClassifierItem* AnItem) const { return AnItem && FItems.contains(AnItem); }

 private:
  bool FAll;
  QSet<const TBaseClassifierItem*> FItems;
};

// What a build remembers of a device while it walks the functions.
enum TDeviceFlag : int { dfHasFunctions = 1, dfHasChosenGroup = 2, dfPassedVoltage = 4, dfLinked = 8 };

}  // namespace

// The working maps of one build; freed with it, also when it fails.
struct TOVLSEPanelCountData::TWork {
  // Must be set before the first GroupChain call: the cached chains are built for this grouping.
  TOVLEnergyObjectsGroupType Grouping = TOVLEnergyObjectsGroupType::ByTESNEnterprise;
  const TOVLReportItemList* Chosen = nullptr;  // the chosen group items; none when no page wrote them

  // The chosen equipment items linked to an object; RecordDevices tests just whether there are
  // any.
  QHash<const TOVLEnergyObject*, int> ChosenEquipmentCount;
  // Organisation or power system -> the chosen energy objects below it (THierarchyMap).
  QHash<const TBaseClassifierItem*, QSet<const TOVLEnergyObject*>> SelectedOrganizations;
  // The energy objects the group counts cover: those chosen themselves and those implied by a
  // chosen item above them. Filled by CreateRows and read by both walks.
  QSet<const TOVLEnergyObject*> InScope;
  QSet<const TBaseClassifierItem*> ChosenOrganizations;
  // Plain pointers to rows owned by FStatData. They survive the reordering in InsertEquipmentRows,
  // which moves the unique_ptrs and not the rows.
  QHash<const TBaseClassifierItem*, TOVLSEPanelCountStatItem*> RowOf;  // the first row of a group item

  QHash<const TDevice*, int> DeviceFlags;  // TDeviceFlag bits
  // Functions recorded under an equipment item and the energy object of their device.
  QHash<std::pair<const TOVLPrimaryEquipment*, const TOVLEnergyObject*>, int> EquipmentObjectFunctions;
  // Holds devices at any energy object, so it is cut down to the devices of one object when an
  // equipment row is filled.
  QHash<const TOVLPrimaryEquipment*, TDeviceSet> EquipmentDevices;
  QHash<const TOVLEnergyObject*, TDeviceSet> ObjectDevices;
  // Each function and device is walked once and a chain holds an item once: counts are set sizes.
  QHash<const TBaseClassifierItem*, int> GroupFunctions;
  QHash<const TBaseClassifierItem*, int> GroupDevices;
  QHash<const TOVLEnergyObject*, std::vector<TBaseClassifierItem*>> ChainOf;
  QHash<const TBaseClassifierItem*, TDeviceSet> Managed;     // organisation -> devices under its management
  QHash<const TBaseClassifierItem*, TDeviceSet> Authorized;  // organisation -> devices under its authority
  TDeviceSet UnderManagement;                                // of any organisation
  TDeviceSet UnderAuthority;
  TDeviceSet DistinctManaged;  // counted somewhere in "C"
  TDeviceSet DistinctAuthorized;

  // The object's group item and all its ancestors.
  const std::vector<TBaseClassifierItem*>& GroupChain(const TOVLEnergyObject* AnObject) {
    // Chains are cached per object because both walks ask for the same ones repeatedly. The
    // returned reference is good until a later call adds another chain, as the hash may then
    // rehash; loops over a chain must not call GroupChain inside.
    auto found = ChainOf.find(AnObject);
    if (found != ChainOf.end()) return *found;
    std::vector<TBaseClassifierItem*> chain;
    // The nearest item comes first and the top one last; the object itself is not in its chain. An
    // object without a parent gets an empty chain and so adds to no group count.
    for (TBaseClassifierItem* item = OVLReportGetEnergyObjectParent(Grouping, AnObject); item;
         item = OVLReportGetParent(Grouping, item))
      chain.push_back(item);
    return *ChainOf.insert(AnObject, std::move(chain));
  }
  bool IsChosen(const TBaseClassifierItem* AnItem) const { return Chosen && Chosen->ContainsItem(AnItem); }
  // Tells whether a device at AnObject may count for AnOrganization. An empty map limits nothing.
  // Otherwise the organisation must be in it: an empty set there allows devices of every object, a
  // filled one just those of the listed objects, which also shuts out a device without an object.
  bool MayCount(const TBaseClassifierItem* AnOrganization, const TOVLEnergyObject* AnObject) const {
    if (SelectedOrganizations.isEmpty()) return true;
    const auto found = SelectedOrganizations.constFind(AnOrganization);
    return found != SelectedOrganizations.cend() && (found->isEmpty() || found->contains(AnObject));
  }
};

// ---- build -------------------------------------------------------------------------------------------

void TOVLSEPanelCountData::Build() {
  // Results of an earlier build go first, because FillGroupRows adds to the totals with Inc and
  // would otherwise count on top of them.
  FStatData.clear();
  FTotalDataItem.Clear();
  FItemNumbers.clear();
  Progress(1);
  TWork work;
  work.Grouping = GetEnergyObjectGroupType();
  work.Chosen = GetEnergyObjectGroupItems();
  CountChosenEquipment(work);
  MapSelectedOrganizations(work);
  CreateRows(work);
  Progress(8);
  CollectChosenOrganizations(work);
  Progress(16);
  // A cancel here or after the next step leaves the rows created but without counts, and the
  // totals cleared.
  if (IsBuildCancelled()) return;
  RecordFunctions(work);
  Progress(25);
  if (IsBuildCancelled()) return;
  // Needs the device flags that RecordFunctions has just set; run earlier, it would find them all
  // 0 and drop every device.
  RecordDevices(work);
  if (work.Chosen) OVLFillItemNumbers(work.Grouping, *work.Chosen, FItemNumbers);
  FillGroupRows(work);
  Progress(55);
  FillManagementColumns(work);
  Progress(65);
  Progress(75);
  // Has to follow FillManagementColumns: an equipment row carries its energy object as
  // ClassifierItem, so that step would take it for an object row and write the object's "C" and
  // "D" into it.
  InsertEquipmentRows(work);
  Progress(85);
  // Taken after all steps that add to the distinct sets. The letters of the totals run one behind
  // those of the rows: total "A" sums functions (row "B"), "B" managed devices (row "C"), "C"
  // devices under authority (row "D") and "D" all devices (row "E").
  FTotalDataItem.AddOrSetValue(u"B"_s, static_cast<int>(work.DistinctManaged.size()));
  FTotalDataItem.AddOrSetValue(u"C"_s, static_cast<int>(work.DistinctAuthorized.size()));
  Progress(95);
}

// An item linked to two energy objects adds 1 to each of them.
void TOVLSEPanelCountData::CountChosenEquipment(TWork& AWork) const {
  if (!GetPrimaryEquipments()) return;
  for (TBaseClassifierItem* item : *GetPrimaryEquipments())
    if (const auto* equipment = ObjectCast<TOVLPrimaryEquipment>(item))
      for (int i = 0; i < equipment->GetEnergyObjectCount(); ++i)
        ++AWork.ChosenEquipmentCount[equipment->GetEnergyObject(i)];
}

// If organisation X and its object O are chosen, X maps to {O}; if X alone is chosen, it maps to
// an empty set. With energy objects alone chosen the map stays empty, and MayCount then limits
// nothing.
void TOVLSEPanelCountData::MapSelectedOrganizations(TWork& AWork) const {
  if (!AWork.Chosen) return;
  for (TBaseClassifierItem* item : *AWork.Chosen) {
    if (const auto* object = ObjectCast<TOVLEnergyObject>(item)) {
      for (const TBaseClassifierItem* above : AWork.GroupChain(object))
        if (AWork.IsChosen(above)) AWork.SelectedOrganizations[above].insert(object);
    } else {
      // Creates an empty entry if there is none and leaves a filled one as it is, so the order of
      // the chosen items does not matter.
      AWork.SelectedOrganizations[item];
    }
  }
}

// Gives each chosen item a row in the order of choice, then works out which energy objects are in
// scope. An item chosen twice gets two rows, and counts looked up through RowOf go to the first.
void TOVLSEPanelCountData::CreateRows(TWork& AWork) {
  if (!AWork.Chosen) return;
  for (TBaseClassifierItem* item : *AWork.Chosen) {
    FStatData.push_back(std::make_unique<TOVLSEPanelCountStatItem>());
    FStatData.back()->ClassifierItem = item;
    FStatData.back()->Index = static_cast<int>(FStatData.size()) - 1;
    if (!AWork.RowOf.contains(item)) AWork.RowOf.insert(item, FStatData.back().get());
  }
  // A chosen organisation or power system without anything chosen below it stands for all its energy
  // objects; one with a chosen energy object or item below stands only for those.
  QSet<const TBaseClassifierItem*> narrowed;
  // Suppose system S, its organisation X and no energy object are chosen: X narrows S, so X alone
  // implies objects and those of the other organisations in S stay out. If object O of X is chosen
  // too, X is narrowed as well and O alone is in scope.
  for (TBaseClassifierItem* item : *AWork.Chosen) {
    if (const auto* object = ObjectCast<TOVLEnergyObject>(item)) {
      AWork.InScope.insert(object);
      for (const TBaseClassifierItem* above : AWork.GroupChain(object)) narrowed.insert(above);
    } else {
      for (const TBaseClassifierItem* above = OVLReportGetParent(AWork.Grouping, item); above;
           above = OVLReportGetParent(AWork.Grouping, above))
        narrowed.insert(above);
    }
  }
  QSet<const TBaseClassifierItem*> implying;
  for (TBaseClassifierItem* item : *AWork.Chosen)
    if (!ObjectCast<TOVLEnergyObject>(item) && !narrowed.contains(item)) implying.insert(item);
  const auto* objects = ClassifiersController()->Get<TOVLEnergyObjects>();
  if (implying.isEmpty() || !objects) return;
  for (int i = 0; i < objects->GetItemCount(); ++i) {
    const auto* object = static_cast<const TOVLEnergyObject*>(objects->GetItem(i));
    for (const TBaseClassifierItem* above : AWork.GroupChain(object))
      if (implying.contains(above)) {
        AWork.InScope.insert(object);
        // One implying item above the object is enough.
        break;
      }
  }
}

// The set stays empty for the grouping without management columns. In the other groupings an empty
// set makes RecordDevices accept any organisation.
void TOVLSEPanelCountData::CollectChosenOrganizations(TWork& AWork) const {
  if (AWork.Grouping == TOVLEnergyObjectsGroupType::ByTESNEnterprise || !AWork.Chosen) return;
  for (TBaseClassifierItem* item : *AWork.Chosen)
    if (ObjectCast<TOVLOrganization>(item)) AWork.ChosenOrganizations.insert(item);
}

// Takes each function through the filters and marks its device with how far it got. The bits of a
// device's functions add up: with one function stopped by the group filter and another recorded
// under an equipment item, the device ends with 1 + 2 + 4 + 8 = 15. The counts by equipment item
// and by group are collected on the way.
void TOVLSEPanelCountData::RecordFunctions(TWork& AWork) const {
  const auto* functions = ClassifiersController()->Get<TOVLSecondEquipments>();
  if (!functions) return;
  const TPeriod period{DayOf(GetStartDate()), DayOf(GetEndDate())};
  const TChosen groups(GetRegistrationGroups());
  const TChosen executions(GetExecutions());
  const TChosen voltages(GetVoltages());
  const TChosen equipments(GetPrimaryEquipments() ? GetPrimaryEquipments() : &KNoItems);
  // Sized once for every device: the map would grow a dozen times over a large book.
  if (const auto* devices = ClassifiersController()->Get<TOVLSecondEquipmentPanels>())
    AWork.DeviceFlags.reserve(devices->GetItemCount());
  for (int i = 0; i < functions->GetItemCount(); ++i) {
    const auto* function = static_cast<const TFunction*>(functions->GetItem(i));
    const TDevice* device = function->GetSecondEquipmentPanel();
    // Points into the hash, so it is good until another device is inserted; it is taken anew for
    // each function, and nothing else in the loop body inserts into DeviceFlags.
    int* flags = device ? &AWork.DeviceFlags[device] : nullptr;
    if (flags) *flags |= dfHasFunctions;
    const TOVLSecondEquipmentName* name = function->GetSecondEquipmentName();
    // A function without a name or a group passes just when no group list was given.
    if (!groups.Passes(name ? name->GetRegistrationGroup() : nullptr)) continue;
    if (!flags) continue;
    *flags |= dfHasChosenGroup;
    const TOVLPanelName* panelName = device->GetPanelName();
    if (!executions.Passes(panelName ? panelName->GetExecution() : nullptr)) continue;
    if (!period.Overlaps(function->GetStartDate(), function->GetStopDate()) ||
        !period.Overlaps(device->GetStartDate(), device->GetStopDate()))
      continue;
    // Without a voltage list a function passes even if it has no equipment; with one, a single
    // equipment item of a chosen voltage is enough.
    bool voltagePasses = !GetVoltages();
    for (const TOVLPrimaryEquipment* equipment : function->GetPrimaryEquipments())
      voltagePasses = voltagePasses || voltages.Contains(equipment->GetVoltage());
    if (!voltagePasses) continue;
    *flags |= dfPassedVoltage;
    const TOVLEnergyObject* object = device->GetEnergyObject();
    bool recorded = false;
    for (const TOVLPrimaryEquipment* equipment : function->GetPrimaryEquipments()) {
      if (!equipments.Contains(equipment)) continue;
      // One of the equipment's own energy objects has to be in scope. The count below is
      // nevertheless kept under the object of the device, which may be a different one.
      bool ofObjectInScope = false;
      for (int e = 0; e < equipment->GetEnergyObjectCount() && !ofObjectInScope; ++e)
        ofObjectInScope = AWork.InScope.contains(equipment->GetEnergyObject(e));
      if (!ofObjectInScope) continue;
      if (object) ++AWork.EquipmentObjectFunctions[{equipment, object}];
      AWork.EquipmentDevices[equipment].insert(device);
      *flags |= dfLinked;
      recorded = true;
    }
    // Outside the equipment loop on purpose: a function with three matching equipment items still
    // adds 1, not 3, to each item above its object.
    if (recorded && object && AWork.InScope.contains(object))
      for (const TBaseClassifierItem* above : AWork.GroupChain(object)) ++AWork.GroupFunctions[above];
  }
}

// Walks the devices once and serves two results: the device counts by group and object, and the
// sets of devices by managing and authorised organisation. The first needs the device's object in
// scope; the second also takes devices at other objects, subject to MayCount.
void TOVLSEPanelCountData::RecordDevices(TWork& AWork) const {
  const auto* devices = ClassifiersController()->Get<TOVLSecondEquipmentPanels>();
  if (!devices) return;
  const bool anyEquipmentChosen = HasItems(GetPrimaryEquipments());
  const TPeriod period{DayOf(GetStartDate()), DayOf(GetEndDate())};
  const TChosen executions(GetExecutions());
  const auto chosenOrganization = [&AWork](const TBaseClassifierItem* AnOrganization) {
    return AWork.ChosenOrganizations.isEmpty() || AWork.ChosenOrganizations.contains(AnOrganization);
  };
  for (int i = 0; i < devices->GetItemCount(); ++i) {
    const auto* device = static_cast<const TDevice*>(devices->GetItem(i));
    const int flags = AWork.DeviceFlags.value(device);
    // A device that no function refers to has flags 0. It gets past this test but stops at the
    // dfPassedVoltage one, since that bit is set by functions alone.
    if ((flags & dfHasFunctions) && !(flags & dfHasChosenGroup)) continue;
    const TOVLPanelName* panelName = device->GetPanelName();
    if (!executions.Passes(panelName ? panelName->GetExecution() : nullptr)) continue;
    if (!period.Overlaps(device->GetStartDate(), device->GetStopDate()) || !(flags & dfPassedVoltage))
      continue;
    const TOVLEnergyObject* object = device->GetEnergyObject();
    if (object && AWork.InScope.contains(object)) {
      // This leaves the device out of the management sets as well, not just out of the group
      // counts.
      if (!anyEquipmentChosen) continue;
      // Where the object has chosen equipment, a device must be linked to a chosen item; at an
      // object without any, all its remaining devices count.
      if (AWork.ChosenEquipmentCount.value(object) > 0 && !(flags & dfLinked)) continue;
      for (const TBaseClassifierItem* above : AWork.GroupChain(object)) ++AWork.GroupDevices[above];
      AWork.ObjectDevices[object].insert(device);
    }
    const TOVLOrganization* management = nullptr;
    const TOVLAuthorityList* authority = nullptr;
    if (AWork.Grouping == TOVLEnergyObjectsGroupType::ByManagingOrganization) {
      management = device->GetTechnologyManagement();
      authority = &device->GetTechnologicalAuthority();
    } else if (AWork.Grouping == TOVLEnergyObjectsGroupType::ByDispatchingOrganization) {
      management = device->GetDispatchersManagement();
      authority = &device->GetDispatchersAuthority();
    } else {
      // This grouping has no management columns to fill.
      continue;
    }
    // One chosen organisation in the authority list opens the whole list, as does an empty choice;
    // MayCount then decides for each organisation in it.
    bool authorityChosen = AWork.ChosenOrganizations.isEmpty();
    for (const TOVLOrganization* organization : *authority)
      authorityChosen = authorityChosen || AWork.ChosenOrganizations.contains(organization);
    // The separate null test is needed because chosenOrganization accepts null when no
    // organisation is chosen.
    if (chosenOrganization(management) && management && AWork.MayCount(management, object)) {
      AWork.Managed[management].insert(device);
      AWork.UnderManagement.insert(device);
    }
    if (!authorityChosen) continue;
    for (const TOVLOrganization* organization : *authority)
      if (AWork.MayCount(organization, object)) {
        // A device under two organisations enters both their sets, but UnderAuthority holds it
        // once.
        AWork.Authorized[organization].insert(device);
        AWork.UnderAuthority.insert(device);
      }
  }
}

void TOVLSEPanelCountData::FillGroupRows(TWork& AWork) {
  // The totals sum the top items: below them everything is counted once more.
  for (auto it = AWork.GroupFunctions.cbegin(); it != AWork.GroupFunctions.cend(); ++it) {
    if (TOVLSEPanelCountStatItem* row = AWork.RowOf.value(it.key())) row->AddOrSetValue(u"B"_s, *it);
    // If organisations X and Y have 3 and 2 functions and system S above them 5, the total grows
    // by the 5 of S alone. A top item counts here even if it was not chosen and has no row.
    if (!OVLReportGetParent(AWork.Grouping, it.key())) FTotalDataItem.Inc(u"A"_s, *it);
  }
  for (auto it = AWork.GroupDevices.cbegin(); it != AWork.GroupDevices.cend(); ++it) {
    if (TOVLSEPanelCountStatItem* row = AWork.RowOf.value(it.key())) row->AddOrSetValue(u"E"_s, *it);
    if (!OVLReportGetParent(AWork.Grouping, it.key())) FTotalDataItem.Inc(u"D"_s, *it);
  }
}

// Organisation rows take the sizes of their own sets; object rows count their devices that are
// under any organisation's management or authority. A device shown in both kinds of row goes into
// the distinct sets once, so the totals can be smaller than the sum of the rows.
void TOVLSEPanelCountData::FillManagementColumns(TWork& AWork) {
  if (AWork.Grouping == TOVLEnergyObjectsGroupType::ByTESNEnterprise) return;
  for (const TBaseClassifierItem* organization : std::as_const(AWork.ChosenOrganizations)) {
    TOVLSEPanelCountStatItem* row = AWork.RowOf.value(organization);
    if (!row) continue;
    const TDeviceSet managed = AWork.Managed.value(organization);
    const TDeviceSet authorized = AWork.Authorized.value(organization);
    row->AddOrSetValue(u"C"_s, static_cast<int>(managed.size()));
    row->AddOrSetValue(u"D"_s, static_cast<int>(authorized.size()));
    AWork.DistinctManaged.unite(managed);
    AWork.DistinctAuthorized.unite(authorized);
  }
  for (const auto& row : FStatData) {
    const auto* object = ObjectCast<TOVLEnergyObject>(row->ClassifierItem);
    if (!object) continue;
    int managed = 0;
    int authorized = 0;
    for (const TDevice* device : AWork.ObjectDevices.value(object)) {
      if (AWork.UnderManagement.contains(device)) {
        ++managed;
        AWork.DistinctManaged.insert(device);
      }
      if (AWork.UnderAuthority.contains(device)) {
        ++authorized;
        AWork.DistinctAuthorized.insert(device);
      }
    }
    row->AddOrSetValue(u"C"_s, managed);
    row->AddOrSetValue(u"D"_s, authorized);
  }
}

// Adds a row for each pair of a chosen equipment item and an energy object that has a row. Without
// chosen equipment the rows stay as they are.
void TOVLSEPanelCountData::InsertEquipmentRows(TWork& AWork) {
  const auto* book = ClassifiersController()->Get<TOVLPrimaryEquipments>();
  const TOVLReportItemList* chosen = GetPrimaryEquipments();
  if (!book || !HasItems(chosen)) return;
  const TChosen chosenSet(chosen);
  // Rows of one object are gathered first and put in place at the end: each one goes right after the
  // object's row, so they read in reverse book order, and inserting one by one would be quadratic.
  std::unordered_map<const TOVLSEPanelCountStatItem*, std::vector<std::unique_ptr<TOVLSEPanelCountStatItem>>>
      under;
  for (int i = 0; i < book->GetItemCount(); ++i) {
    auto* equipment = static_cast<TOVLPrimaryEquipment*>(book->GetItem(i));
    if (!chosenSet.Contains(equipment)) continue;
    for (int e = 0; e < equipment->GetEnergyObjectCount(); ++e) {
      TOVLEnergyObject* object = equipment->GetEnergyObject(e);
      TOVLSEPanelCountStatItem* objectRow = AWork.RowOf.value(object);
      if (!objectRow) continue;
      if (const int devices = static_cast<int>(AWork.ObjectDevices.value(object).size()))
        objectRow->AddOrSetValue(u"E"_s, devices);
      auto row = std::make_unique<TOVLSEPanelCountStatItem>();
      // The object serves for the indent; a non-null PrimaryEquipment is what marks the row as an
      // equipment row for the dataset.
      row->ClassifierItem = object;
      row->PrimaryEquipment = equipment;
      row->AddOrSetValue(u"B"_s, AWork.EquipmentObjectFunctions.value({equipment, object}));
      int all = 0;
      int managed = 0;
      int authorized = 0;
      int either = 0;
      const TDeviceSet objectDevices = AWork.ObjectDevices.value(object);
      for (const TDevice* device : AWork.EquipmentDevices.value(equipment)) {
        // The equipment's devices may stand at several objects; this row counts those of its own
        // object.
        if (!objectDevices.contains(device)) continue;
        ++all;
        if (AWork.Grouping == TOVLEnergyObjectsGroupType::ByTESNEnterprise) continue;
        const bool isManaged = AWork.UnderManagement.contains(device);
        const bool isAuthorized = AWork.UnderAuthority.contains(device);
        if (isManaged) {
          ++managed;
          AWork.DistinctManaged.insert(device);
        }
        if (isAuthorized) {
          ++authorized;
          AWork.DistinctAuthorized.insert(device);
        }
        either += isManaged || isAuthorized ? 1 : 0;
      }
      // With three devices, one managed, one both managed and under authority and one neither, all
      // is 3, managed 2, authorized 1 and either 2. "E" is then 2 in the dispatching grouping and
      // 3 in the others.
      if (AWork.Grouping == TOVLEnergyObjectsGroupType::ByDispatchingOrganization) all = either;
      row->AddOrSetValue(u"E"_s, all);
      if (AWork.Grouping != TOVLEnergyObjectsGroupType::ByTESNEnterprise) {
        row->AddOrSetValue(u"C"_s, managed);
        row->AddOrSetValue(u"D"_s, authorized);
      }
      auto& rows = under[objectRow];
      rows.insert(rows.begin(), std::move(row));
    }
  }
  if (under.empty()) return;
  std::vector<std::unique_ptr<TOVLSEPanelCountStatItem>> ordered;
  ordered.reserve(FStatData.size());
  for (auto& groupRow : FStatData) {
    // The lookup must come before the move, which leaves groupRow null.
    auto found = under.find(groupRow.get());
    ordered.push_back(std::move(groupRow));
    if (found == under.end()) continue;
    for (auto& row : found->second) ordered.push_back(std::move(row));
  }
  FStatData = std::move(ordered);
  // The inserted rows have shifted the later ones, so the indexes given in CreateRows no longer
  // match the positions.
  for (size_t i = 0; i < FStatData.size(); ++i) FStatData[i]->Index = static_cast<int>(i);
}

// ---- dataset, handler and page -----------------------------------------------------------------------

QVariant TOVLSEPanelCountDataSet::GetVar(const QString& AName, int AnIndex) {
  const auto& rows = FReportData->GetStatData();
  if (AnIndex < 0 || AnIndex >= static_cast<int>(rows.size()))
    throw EAssertionFailed(u"Нет строки отчета с номером %1"_s.arg(AnIndex));
  const TOVLSEPanelCountStatItem& row = *rows[static_cast<size_t>(AnIndex)];
  const TOVLEnergyObjectsGroupType grouping = FReportData->GetEnergyObjectGroupType();
  // Tested first because an equipment row also has an energy object as ClassifierItem and would
  // pass for an object row.
  const bool equipmentRow = row.PrimaryEquipment != nullptr;
  const bool objectRow = !equipmentRow && ObjectCast<TOVLEnergyObject>(row.ClassifierItem);
  const bool organizationRow = !equipmentRow && ObjectCast<TOVLOrganization>(row.ClassifierItem);
  const auto count = [&row](const QString& ALetter) -> QVariant { return row.GetCount(ALetter); };
  if (AName == u"A") {
    const TOVLReportItemList* chosen = FReportData->GetEnergyObjectGroupItems();
    const QString indent = chosen ? OVLReportGetIndent(grouping, row.ClassifierItem, chosen) : QString();
    if (equipmentRow) return QString(u' ' + indent + u' ' + row.PrimaryEquipment->GetShortName());
    return QString(indent + OVLGetDisplayText(row.ClassifierItem) + u' ');
  }
  // An energy object's row leaves "B" blank; the function counts stand in the equipment rows below
  // it.
  if (AName == u"B") return objectRow ? QVariant(QString()) : count(u"B"_s);
  if (AName == u"C" || AName == u"D") {
    // Rows of other items, such as power systems, leave both columns blank, as do all rows in the
    // grouping without management.
    const bool shown = grouping != TOVLEnergyObjectsGroupType::ByTESNEnterprise &&
                       (equipmentRow || objectRow || organizationRow);
    return shown ? count(AName) : QVariant(QString());
  }
  if (AName == u"E") return count(u"E"_s);
  if (AName == u"Number") {
    if (equipmentRow) return QString();
    QString number = FReportData->GetItemNumbers().value(row.ClassifierItem);
    // The number is shown without its closing dot: "1.2." becomes "1.2". An item without a number
    // gives an empty string.
    if (number.endsWith(u'.')) number.chop(1);
    return number;
  }
  throw EAssertionFailed(u"Неизвестное поле отчета: %1"_s.arg(AName));
}

QVariant TOVLSEPanelCountReport::GetVar(const QString& AName) {
  static const TOVLReportVariables vars(
      {u"U"_s, u"RegistrationGroup"_s, u"Execution"_s, u"Executor"_s, u"ExecutorPhone"_s, u"NoData"_s});
  const TOVLSEPanelCountData* data = Data();
  if (AName == u"StartDate") return OVLDateToStr(data->GetStartDate());
  if (AName == u"EndDate") return OVLDateToStr(data->GetEndDate());
  static const QStringList totals{u"TotalA"_s, u"TotalB"_s, u"TotalC"_s, u"TotalD"_s};
  // The last letter is the key in the totals item: "TotalA" reads "A".
  if (totals.contains(AName)) return data->GetTotalDataItem().GetCount(AName.right(1));
  QVariant value;
  if (vars.TryGetVar(
          data, AName, [data] { return TOVLReportVariables::HasGroupItems(data); }, value))
    return value;
  // An unknown name gives an invalid QVariant here, while the dataset throws for an unknown field.
  return {};
}

TOVLReportSettingsPageTypeList TOVLSEPanelCountReport::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspGroupView, rspVoltage, rspRegistrationGroup, rspExecution,
                             rspPrimaryEquipment, rspExecutorName});
}

// The pages come from the registered handler, so the list is kept in one place; without a handler
// the form gets no pages.
TOVLReportSettingsPageTypeList TOVLSEPanelCountReportForm::GetSettingsPages() {
  TOVLReport* handler = OVLReportController()->GetItemByClass(TOVLSEPanelCountReport::ClassInfo());
  return handler ? handler->GetSettingsPages() : TOVLReportSettingsPageTypeList();
}
