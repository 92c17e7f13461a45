/*
 * Counts event cards per device and registration group and turns the counts into tables of
 * averages, dividing each numerator by a device count kept for its group. A form's Count fills
 * TCounted and, through CountEquipment, FDivisors. The shared Build then sums the devices' counts
 * into their energy objects and chosen parents, lays the rows out once and writes them into one
 * table per entry of Tables(). TReliabilityGroups replaces group names by small indexes that
 * address both counts and divisors, so one build has to use the same TReliabilityGroups
 * throughout.
 */
#include "Reports/Forms/OVLReliabilityReportDataU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/OVLPanelGroupRulesU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/SortedTreeNodeU.h"
#include "Reports/OVLReportProgressBarU.h"

#include <algorithm>
#include <unordered_map>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLReliabilityTableData, TOVLCoefficientsReportData)
OVL_DEFINE_CLASS(TOVLReliabilityReportData, TOVLCoefficientsReportData)
OVL_DEFINE_CLASS(TOVLForm18ReportData, TOVLReliabilityReportData)
OVL_DEFINE_CLASS(TOVLForm19ReportData, TOVLReliabilityReportData)

namespace {

// Throws EIntOverflow where a plain signed sum would be undefined behaviour. The sums are all made
// before Build fills FData, so the exception leaves no tables behind.
int CheckedAdd(int ALeft, int ARight) {
  int sum = 0;
  if (__builtin_add_overflow(ALeft, ARight, &sum)) throw EIntOverflow();
  return sum;
}

// The registration groups of the devices' functions; AWithDevice limits them to some devices.
class TGroupSetRule final : public TPanelGroupRule<std::vector<int>> {
 public:
  TGroupSetRule(TReliabilityGroups& AGroups, std::function<bool(const TOVLSecondEquipmentPanel*)> AWithDevice)
      : FGroups(&AGroups), FWithDevice(std::move(AWithDevice)) {}
  // An empty FWithDevice takes every function; otherwise a device it refuses contributes no groups
  // to the fold.
  bool TakesFunction(const TOVLSecondEquipment* AFunction) const override {
    return !FWithDevice || FWithDevice(AFunction->GetSecondEquipmentPanel());
  }
  // The list stays free of duplicates, so that CountEquipment counts a device once per group:
  // functions in groups 2, 5 and 2 give 2 and 5. OfFunction may register a new group here, so a
  // fold can make Names() longer.
  bool AddFunction(const TOVLSecondEquipment* AFunction, std::vector<int>& AGroups) const override {
    const int group = FGroups->OfFunction(AFunction);
    if (std::find(AGroups.begin(), AGroups.end(), group) == AGroups.end()) AGroups.push_back(group);
    return true;
  }

 private:
  TReliabilityGroups* FGroups;
  std::function<bool(const TOVLSecondEquipmentPanel*)> FWithDevice;
};

// Shared by the device cards and the function cards of both forms, so both kinds of card are
// selected by the same conditions; the function cards add cftFunctionName.
TCardFilterTypeSet DeviceCardFilters() {
  return {cftDate,
          cftVoltage,
          cftSE,
          cftEnergyObjectGroupType,
          cftExecution,
          cftPanelName,
          cftHasSecondEquipmentName};
}

}  // namespace

void TReliabilityCounts::AddCount(TActuationType AType, int ACount) {
  switch (AType) {
    case atRight:
      RightCount = CheckedAdd(RightCount, ACount);
      break;
    case atExcessive:
      ExcessiveCount = CheckedAdd(ExcessiveCount, ACount);
      break;
    case atFake:
      FakeCount = CheckedAdd(FakeCount, ACount);
      break;
    case atFail:
      FailCount = CheckedAdd(FailCount, ACount);
      break;
    // Other types add nothing, but TReliabilityData::AddCount still marks the group as present, so
    // with a divisor above zero its cell shows 0.00000 and not a dash.
    default:
      break;
  }
}

void TReliabilityCounts::AddCount(const TReliabilityCounts& ACounts) {
  RightCount = CheckedAdd(RightCount, ACounts.RightCount);
  ExcessiveCount = CheckedAdd(ExcessiveCount, ACounts.ExcessiveCount);
  FakeCount = CheckedAdd(FakeCount, ACounts.FakeCount);
  FailCount = CheckedAdd(FailCount, ACounts.FailCount);
}

// With 5 right, 2 excessive, 1 fake and 3 failed, Acted is 8, Right 5, Wrong 3 and Failed 3;
// failures are no part of Acted.
int TReliabilityCounts::GetSum(TReliabilitySum ASum) const {
  switch (ASum) {
    case TReliabilitySum::Acted:
      return CheckedAdd(CheckedAdd(RightCount, ExcessiveCount), FakeCount);
    case TReliabilitySum::Right:
      return RightCount;
    case TReliabilitySum::Wrong:
      return CheckedAdd(ExcessiveCount, FakeCount);
    case TReliabilitySum::Failed:
      return FailCount;
  }
  return 0;
}

// A name gets the next free index when first met and the same one afterwards. FNames and FIndex
// must grow together, since an index is used as the position of its name in Names().
int TReliabilityGroups::Of(const QString& ARegGroup) {
  const auto found = FIndex.constFind(ARegGroup);
  if (found != FIndex.cend()) return found.value();
  FNames << ARegGroup;
  FIndex.insert(ARegGroup, static_cast<int>(FNames.size()) - 1);
  return static_cast<int>(FNames.size()) - 1;
}

int TReliabilityGroups::OfFunction(const TOVLSecondEquipment* AFunction) {
  // The group follows from the standard function alone ("-" without one).
  const TBaseClassifierItem* standard = AFunction->GetSecondEquipmentName();
  // Functions without a standard one share the null key, so their group is worked out once as
  // well.
  const auto found = FByStandard.constFind(standard);
  if (found != FByStandard.cend()) return found.value();
  const int group = Of(AFunction->GetRegistrationGroupShortName());
  FByStandard.insert(standard, group);
  return group;
}

void TReliabilityData::AddCount(int ARegGroup, TActuationType AType, int ACount) {
  // FCounts is addressed by group index and grows on demand. Adding to group 4 of an empty list
  // makes five entries, of which the last alone is marked; the others still read as absent.
  if (ARegGroup >= static_cast<int>(FCounts.size())) FCounts.resize(size_t(ARegGroup) + 1);
  auto& [has, counts] = FCounts[size_t(ARegGroup)];
  has = true;
  counts.AddCount(AType, ACount);
}

void TReliabilityData::AddCount(const TReliabilityData& AData) {
  if (AData.FCounts.size() > FCounts.size()) FCounts.resize(AData.FCounts.size());
  for (size_t i = 0; i < AData.FCounts.size(); ++i) {
    // Unmarked groups stay unmarked in the sum, so a parent shows a dash where none of its devices
    // has counts for the group.
    if (!AData.FCounts[i].first) continue;
    FCounts[i].first = true;
    FCounts[i].second.AddCount(AData.FCounts[i].second);
  }
}

// The position of a key in GetColumnKeys() is the index into the Values of a row, so ARows must
// have been filled in that same order; Build orders its cells through GetOrderedColumnKeys.
void TOVLReliabilityTableData::SetTable(const QString& ABandTitle, const QHash<QString, QString>& AColumns,
                                        std::vector<TRow> ARows) {
  FBandTitle = ABandTitle;
  FColumnKeyToTitleMap = AColumns;
  FKeyIndex.clear();
  const QStringList keys = GetColumnKeys();
  for (int i = 0; i < keys.size(); ++i) FKeyIndex.insert(keys[i], i);
  FTableRows = std::move(ARows);
}

// A row out of range, an unknown column or an empty total gives an invalid QVariant, whereas a
// quotient that could not be formed is the text "-" stored by Build.
QVariant TOVLReliabilityTableData::GetValue(int ARowIndex, const QString& AColumnIdent) const {
  if (ARowIndex < 0 || ARowIndex >= GetRowCount()) return {};
  const TRow& row = FTableRows[static_cast<size_t>(ARowIndex)];
  if (AColumnIdent == KNumberRowKey) return row.Number;
  if (AColumnIdent == KIdentRowKey) return row.Ident;
  if (AColumnIdent == KTotalRowKey) return row.Total.isEmpty() ? QVariant() : QVariant(row.Total);
  const int index = FKeyIndex.value(AColumnIdent, -1);
  return index >= 0 && index < row.Values.size() ? QVariant(row.Values[index]) : QVariant();
}

// FData keeps ownership, so the pointer is good until the next Build clears FData. An index out of
// range gives null.
TOVLReliabilityTableData* TOVLReliabilityReportData::GetData(int AIndex) const {
  return AIndex >= 0 && AIndex < GetTableCount() ? FData[static_cast<size_t>(AIndex)].get() : nullptr;
}

QList<TOVLSecondEquipmentCard*> TOVLReliabilityReportData::DeviceCards() const {
  return TOVLCardFilter::GetCards<TOVLSecondEquipmentCard>(
      this, DeviceCardFilters(), {}, [this](const TOVLSecondEquipmentCard* ACard) {
        // On a device card GetSecondEquipment is the device itself, on a function card it is a
        // function of the device. The null check here lets the Count methods use the device of
        // each returned card without testing it again.
        return ACard->GetSecondEquipment() && InServiceAtStart(ACard->GetSecondEquipment()->GetStopDate());
      });
}

// A stop date whose date part is zero counts as no stop at all. Otherwise the stop must not lie
// before the start of the report, and a stop exactly at the start still counts as in service.
bool TOVLReliabilityReportData::InServiceAtStart(TDateTime AStopDate) const {
  return AStopDate.DatePart().Value() == 0 || !(AStopDate < GetStartDate());
}

TOVLReliabilityReportData::TGroupSets TOVLReliabilityReportData::GroupSets(
    TReliabilityGroups& AGroups, std::function<bool(const TOVLSecondEquipmentPanel*)> AWithDevice) {
  return std::move(OVLFoldPanelFunctions(TGroupSetRule(AGroups, std::move(AWithDevice))).States);
}

// A chosen device adds 1 to each of its groups, so one in groups 2 and 5 raises both; with
// AWithTotal it also raises KTotal once, even when it has no groups. FDivisors is sized from
// Names(), so every group in AGroupSets, and KTotal when it is used, must be registered before the
// call.
void TOVLReliabilityReportData::CountEquipment(const TGroupSets& AGroupSets,
                                               const TReliabilityGroups& AGroups, bool AWithTotal) {
  FDivisors.assign(static_cast<size_t>(AGroups.Names().size()), 0);
  const auto* book = static_cast<TOVLSecondEquipmentPanels*>(
      ovl_detail::RegisteredReportBook(TOVLSecondEquipmentPanels::ClassInfo()));
  for (int i = 0; i < book->GetItemCount(); ++i) {
    TOVLSecondEquipmentPanel* device = book->GetItem(i);
    if (!TReportHelpers::IsListContains(GetSEs(), device)) continue;
    if (const std::vector<int>* groups = AGroupSets.Find(device))
      for (int group : *groups) ++FDivisors[size_t(group)];
    if (AWithTotal) ++FDivisors[TReliabilityGroups::KTotal];
  }
  FEquipmentCounts.clear();
  // Groups without a chosen device are left out of FEquipmentCounts, but a requested total is kept
  // even at zero.
  for (size_t i = 0; i < FDivisors.size(); ++i)
    if (FDivisors[i] > 0 || (i == TReliabilityGroups::KTotal && AWithTotal))
      FEquipmentCounts.insert(AGroups.Names()[static_cast<qsizetype>(i)], FDivisors[i]);
}

// The type is cached by estimation item, which relies on cards with the same estimation having the
// same type; cards without an estimation share the null key. Build empties the cache, so a later
// run asks again.
TActuationType TOVLReliabilityReportData::ActuationOf(const TOVLBaseEstimatedCard* ACard) {
  const TBaseClassifierItem* estimation = ACard->GetEstimation();
  const auto found = FActuationTypes.constFind(estimation);
  if (found != FActuationTypes.cend()) return found.value();
  const TActuationType type = OVLGetActuationType(ACard);
  FActuationTypes.insert(estimation, type);
  return type;
}

void TOVLReliabilityReportData::Build() {
  using ovl_sorted_tree::ITreeNode;
  using ovl_sorted_tree::ITreeNodePtr;
  using ovl_sorted_tree::TTreeNode;
  // New tables are added at the very end of Build, so a cancelled run leaves FData empty and not
  // half filled.
  FData.clear();
  FActuationTypes.clear();
  TCounted counted;
  Count(counted);
  if (IsBuildCancelled()) return;

  const TOVLEnergyObjectsGroupType groupType = GetEnergyObjectGroupType();
  const TOVLReportItemList* chosen = GetEnergyObjectGroupItems();
  // The numbers of every energy object and chosen group item, and the trees from the top chosen items.
  std::unordered_map<const TBaseClassifierItem*, TReliabilityData> objectData;
  TOVLOrderedMap<TBaseClassifierItem*, ITreeNodePtr> roots;
  // Per energy object: the object, its chosen ancestors and the tree node of the object; many devices
  // share one object. The devices, the leaves of the tree, are kept beside their object's node in the order
  // of their first card: tens of thousands of them.
  struct TObjectPath {
    std::vector<TReliabilityData*> Data;
    ITreeNodePtr Node;
  };
  std::unordered_map<const ITreeNode*, std::vector<TOVLSecondEquipmentPanel*>> devicesOf;
  std::unordered_map<const TOVLEnergyObject*, TObjectPath> objectPaths;
  for (TOVLSecondEquipmentPanel* device : counted.Devices) {
    TOVLEnergyObject* object = device->GetEnergyObject();
    const TObjectPath* objectPath = nullptr;
    if (object) {
      // The path and the tree branch of an object are made when its first device appears; later
      // devices reuse the stored entry.
      auto [found, added] = objectPaths.try_emplace(object);
      if (added) {
        // The path runs from the object up to its topmost chosen ancestor. For object S below
        // chosen A below chosen B it is S, A, B: B becomes the root, the loop further down adds A
        // and then S, and Node ends at S. With no chosen ancestor the object is the root itself
        // and that loop does nothing.
        std::vector<TBaseClassifierItem*> path{object};
        if (chosen)
          for (TBaseClassifierItem* item = OVLReportGetParent(groupType, object, chosen); item;
               item = OVLReportGetParent(groupType, item, chosen))
            path.push_back(item);
        // These pointers stay valid while objectData grows, because std::unordered_map does not
        // move its elements on a rehash; a container that moves them would leave Data dangling.
        for (TBaseClassifierItem* item : path) found->second.Data.push_back(&objectData[item]);
        ITreeNodePtr& root = roots.GetOrAdd(path.back());
        if (!root) root = TTreeNode::Create(path.back(), 0, nullptr);
        found->second.Node = root;
        for (size_t i = path.size() - 1; i-- > 0;)
          found->second.Node = found->second.Node->GetOrCreateChild(path[i]);
      }
      objectPath = &found->second;
      devicesOf[objectPath->Node.get()].push_back(device);
    } else {
      // A device without energy object is a root of its own.
      ITreeNodePtr& root = roots.GetOrAdd(device);
      if (!root) root = TTreeNode::Create(device, 0, nullptr);
    }
    // A device without energy object has no parents to add to; its own numbers are read from
    // counted when its row is made.
    if (!objectPath) continue;
    const TReliabilityData* columns = counted.Columns.Find(device);
    const TReliabilityData* totals = counted.Totals.Find(device);
    // Each item on the path gets the device's counts, so a parent's numerator is the sum over its
    // devices. Columns and totals can share one TReliabilityData because the total has an index of
    // its own, KTotal.
    for (TReliabilityData* data : objectPath->Data) {
      if (columns) data->AddCount(*columns);
      if (totals) data->AddCount(*totals);
    }
  }

  // The rows once, depth first: a node's row when it is chosen (a device: when its object is), its
  // children numbered on from 1 under the last number given.
  struct TSkeletonRow {
    QString Number;
    QString Ident;
    const TReliabilityData* Columns = nullptr;
    const TReliabilityData* Total = nullptr;
  };
  std::vector<TSkeletonRow> skeleton;
  const bool withTotal = HasTotal();
  auto shows = [chosen](const TBaseClassifierItem* AnItem) {
    if (TReportHelpers::IsListContains(chosen, AnItem)) return true;
    const auto* device = dynamic_cast<const TOVLSecondEquipmentPanel*>(AnItem);
    return device && TReportHelpers::IsListContains(chosen, device->GetEnergyObject());
  };
  // The row of one item when it shows; returns its number, or APrefix when it does not show.
  auto addItemRow = [&](TBaseClassifierItem* AnItem, int ANumber, const QString& APrefix,
                        const QString& AnIndent, bool& AnAdded) {
    AnAdded = shows(AnItem);
    // Handing back APrefix makes the children of a hidden item take their numbers under the
    // nearest shown ancestor.
    if (!AnAdded) return APrefix;
    TSkeletonRow row{GetFormatedRowNumber(APrefix, ANumber), AnIndent + OVLGetDisplayText(AnItem)};
    if (const auto* device = dynamic_cast<const TOVLSecondEquipmentPanel*>(AnItem)) {
      row.Columns = counted.Columns.Find(device);
      row.Total = counted.Totals.Find(device);
      // A device shows its numbers only when it has both kinds the form counts.
      if (withTotal && !row.Total) row.Columns = nullptr;
      if (!row.Columns) row.Total = nullptr;
    } else if (const auto found = objectData.find(AnItem); found != objectData.end()) {
      // The summed data holds the groups and the total together, so both pointers are the same.
      row.Columns = row.Total = &found->second;
    }
    skeleton.push_back(std::move(row));
    // The local row has been moved from, so the number is read from the stored one.
    return skeleton.back().Number;
  };
  // A std::function, since the lambda calls itself. Child nodes come before the node's own devices
  // and both share childNumber: after two shown child nodes the first shown device gets 3. A
  // hidden item does not advance the number.
  std::function<bool(const ITreeNodePtr&, int, const QString&, const QString&)> addRow =
      [&](const ITreeNodePtr& ANode, int ANumber, const QString& APrefix, const QString& AnIndent) {
        bool added = false;
        const QString number = addItemRow(ANode->GetItem(), ANumber, APrefix, AnIndent, added);
        const QString indent = AnIndent + u"  "_s;
        int childNumber = 1;
        for (const ITreeNodePtr& child : ANode->GetChilds())
          if (addRow(child, childNumber, number, indent)) ++childNumber;
        if (const auto devices = devicesOf.find(ANode.get()); devices != devicesOf.end())
          for (TOVLSecondEquipmentPanel* device : devices->second) {
            bool deviceAdded = false;
            addItemRow(device, childNumber, number, indent, deviceAdded);
            if (deviceAdded) ++childNumber;
          }
        return added;
      };
  int number = 1;
  for (const auto& [item, root] : roots)
    if (addRow(root, number, QString(), QString())) ++number;

  const QHash<QString, QString> columnTitles = GetActiveColumns(GetRegistrationGroups());
  const QStringList keys = GetOrderedColumnKeys(columnTitles.keys());
  std::vector<int> groups;
  // Looked up once, in the order of keys, which is the order of the cells in a row. The index is
  // range-checked later, in values.
  for (const QString& key : keys) groups.push_back(counted.Groups.Find(key));
  const std::vector<TTable> tables = Tables();
  // The texts of a group's quotients by their numerator (the divisor is the group's): cells repeat a few
  // small counts, so most texts are made once and shared.
  constexpr int KCachedNumerators = 4096;
  std::vector<std::vector<QString>> texts(FDivisors.size());
  const QString none = u"-"_s;
  // The divisor must be above zero, which values checks before calling. A numerator of 3 with a
  // divisor of 40 gives 0.07500, on a parent's row as on a device's, since the divisor does not
  // depend on the row. Numerators outside the cache range are formatted each time, so one huge
  // count cannot stretch the vector to its own size.
  auto text = [&](int ANumerator, int AGroup) -> QString {
    const int divisor = FDivisors[size_t(AGroup)];
    if (ANumerator < 0 || ANumerator >= KCachedNumerators)
      return QString::number(static_cast<double>(ANumerator) / divisor, 'f', 5);
    std::vector<QString>& cached = texts[size_t(AGroup)];
    if (cached.size() <= size_t(ANumerator)) cached.resize(size_t(ANumerator) + 1);
    QString& known = cached[size_t(ANumerator)];
    // A null QString marks a text that has not been made yet.
    if (known.isNull()) known = QString::number(static_cast<double>(ANumerator) / divisor, 'f', 5);
    return known;
  };
  // The cells of one group of a row in every table: its counts are found once.
  auto values = [&](const TReliabilityData* AData, int AGroup, auto AnAppend) {
    const TReliabilityCounts* counts = AData ? AData->Find(AGroup) : nullptr;
    const bool known =
        counts && AGroup >= 0 && AGroup < static_cast<int>(FDivisors.size()) && FDivisors[size_t(AGroup)] > 0;
    // Each table gets a text even when nothing is known; skipping one would shift the later cells
    // of the row away from their column keys.
    for (size_t t = 0; t < tables.size(); ++t)
      AnAppend(t, known ? text(counts->GetSum(tables[t].Sum), AGroup) : none);
  };
  std::vector<std::vector<TOVLReliabilityTableData::TRow>> rows(tables.size());
  for (auto& table : rows) table.reserve(skeleton.size());
  for (size_t r = 0; r < skeleton.size(); ++r) {
    if (r % 4096 == 0 && IsBuildCancelled()) return;
    const TSkeletonRow& row = skeleton[r];
    // The row is added to each table before any cell is, because the callbacks below write to the
    // last row of their table.
    for (auto& table : rows) {
      TOVLReliabilityTableData::TRow& out = table.emplace_back();
      out.Number = row.Number;
      out.Ident = row.Ident;
      out.Values.reserve(keys.size());
    }
    for (int group : groups)
      values(row.Columns, group,
             [&rows](size_t ATable, const QString& AText) { rows[ATable].back().Values << AText; });
    if (withTotal)
      values(row.Total, TReliabilityGroups::KTotal,
             [&rows](size_t ATable, const QString& AText) { rows[ATable].back().Total = AText; });
  }
  for (size_t t = 0; t < tables.size(); ++t) {
    auto table = std::make_unique<TOVLReliabilityTableData>();
    table->SetTable(tables[t].BandTitle, columnTitles, std::move(rows[t]));
    FData.push_back(std::move(table));
    OVLReportProgressBar()->SetProgress(static_cast<int>((t + 1) * 100 / tables.size()));
  }
}

// The position of an entry is the index GetData takes, and its Sum picks the numerator. The tables
// differ in nothing else but the title: rows, columns and divisors are shared.
std::vector<TOVLReliabilityReportData::TTable> TOVLForm18ReportData::Tables() const {
  return {{u"Усредненное число срабатываний (f1)"_s, TReliabilitySum::Acted},
          {u"Усредненное число правильных срабатываний (f2)"_s, TReliabilitySum::Right},
          {u"Усредненное число неправильных срабатываний (f3)"_s, TReliabilitySum::Wrong}};
}

// The column numerators come from function cards and the totals from device cards. A function card
// with 4 right actuations adds 4 to the group of its function, while a right device card adds 1 to
// KTotal. Rows are made from Devices, so a device needs a device card to appear.
void TOVLForm18ReportData::Count(TCounted& ACounted) {
  const QList<TOVLSecondEquipmentCard*> deviceCards = DeviceCards();
  const QList<TOVLFunctionCard*> functionCards = TOVLCardFilter::GetCards<TOVLFunctionCard>(
      this, DeviceCardFilters() | cftFunctionName, {}, [this](const TOVLFunctionCard* ACard) {
        return ACard->GetSecondEquipment() && InServiceAtStart(ACard->GetSecondEquipment()->GetStopDate());
      });
  for (const TOVLFunctionCard* card : functionCards) {
    const TOVLSecondEquipment* function = card->GetSecondEquipment();
    if (const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel())
      ACounted.Columns.GetOrAdd(device).AddCount(ACounted.Groups.OfFunction(function), ActuationOf(card),
                                                 card->GetActuationCount());
  }
  QSet<const TOVLSecondEquipmentPanel*> seen;
  for (const TOVLSecondEquipmentCard* card : deviceCards) {
    TOVLSecondEquipmentPanel* device = card->GetSecondEquipment();
    ACounted.Totals.GetOrAdd(device).AddCount(TReliabilityGroups::KTotal, ActuationOf(card), 1);
    // Devices must hold a device once, since Build adds the device's counts to its parents for
    // each entry; a second entry would double them.
    if (!seen.contains(device)) {
      seen.insert(device);
      ACounted.Devices.push_back(device);
    }
  }
  // Group divisors take in just the devices that have function cards here, while the total divisor
  // takes in every chosen device. GroupSets is evaluated before the body of CountEquipment, so
  // groups it registers are already in Names() when FDivisors is sized.
  CountEquipment(GroupSets(ACounted.Groups,
                           [&ACounted](const TOVLSecondEquipmentPanel* ADevice) {
                             return ACounted.Columns.Contains(ADevice);
                           }),
                 ACounted.Groups, true);
}

std::vector<TOVLReliabilityReportData::TTable> TOVLForm19ReportData::Tables() const {
  return {{u"Усредненное число срабатываний (f4)"_s, TReliabilitySum::Acted},
          {u"Усредненное число правильных срабатываний (f5)"_s, TReliabilitySum::Right},
          {u"Усредненное число неправильных срабатываний (f6)"_s, TReliabilitySum::Wrong},
          {u"Усредненное число отказов срабатываний (f7)"_s, TReliabilitySum::Failed}};
}

// The numerators come from device cards; function cards merely decide which devices get counts. A
// card of such a device adds 1 to each group of the device's functions, so groups 2 and 5 with two
// right cards get 2 right each.
void TOVLForm19ReportData::Count(TCounted& ACounted) {
  const QList<TOVLSecondEquipmentCard*> deviceCards = DeviceCards();
  const TOVLReportItemList* factoryNames = GetPanelNames();
  const bool byFactoryName = factoryNames && factoryNames->GetCount() > 0;
  QSet<const TOVLSecondEquipmentPanel*> carded;
  for (const TOVLFunctionCard* card : TOVLCardFilter::GetCards<TOVLFunctionCard>(
           this, DeviceCardFilters() | cftFunctionName, {}, [&](const TOVLFunctionCard* ACard) {
             const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
             if (!function || !InServiceAtStart(function->GetStopDate())) return false;
             const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel();
             // With factory names chosen, a function card still passes when its device or the
             // device's panel name is missing; the cards without a device are dropped in the loop
             // body.
             return !byFactoryName || !device || !device->GetPanelName() ||
                    factoryNames->ContainsItem(device->GetPanelName());
           }))
    if (const TOVLSecondEquipmentPanel* device = card->GetSecondEquipment()->GetSecondEquipmentPanel())
      carded.insert(device);
  const TGroupSets cardedGroups =
      GroupSets(ACounted.Groups,
                [&carded](const TOVLSecondEquipmentPanel* ADevice) { return carded.contains(ADevice); });
  for (const TOVLSecondEquipmentCard* card : deviceCards) {
    TOVLSecondEquipmentPanel* device = card->GetSecondEquipment();
    bool added = false;
    // The entry is made before the groups are looked up, so a device without function cards still
    // enters Devices; its data stays empty and its cells show dashes.
    TReliabilityData& data = ACounted.Columns.GetOrAdd(device, added);
    if (added) ACounted.Devices.push_back(device);
    if (const std::vector<int>* groups = cardedGroups.Find(device)) {
      const TActuationType type = ActuationOf(card);
      for (int group : *groups) data.AddCount(group, type, 1);
    }
  }
  // With no device condition, the divisors take in the chosen devices with and without function
  // cards, and no total is counted.
  CountEquipment(GroupSets(ACounted.Groups), ACounted.Groups, false);
}
