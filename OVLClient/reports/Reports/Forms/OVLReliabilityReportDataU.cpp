#include "Reports/Forms/OVLReliabilityReportDataU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/OVLPanelGroupRulesU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/SortedTreeNodeU.h"
#include "Reports/OVLReportProgressBarU.h"

#include <unordered_map>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLReliabilityTableData, TOVLCoefficientsReportData)
OVL_DEFINE_CLASS(TOVLReliabilityReportData, TOVLCoefficientsReportData)
OVL_DEFINE_CLASS(TOVLForm18ReportData, TOVLReliabilityReportData)
OVL_DEFINE_CLASS(TOVLForm19ReportData, TOVLReliabilityReportData)

namespace {

int CheckedAdd(int ALeft, int ARight) {
  int sum = 0;
  if (__builtin_add_overflow(ALeft, ARight, &sum)) throw EIntOverflow();
  return sum;
}

using TGroupSets = TOVLOrderedMap<TOVLSecondEquipmentPanel*, QSet<QString>>;

// The registration groups of the devices' functions; AWithDevice limits them to some devices.
class TGroupSetRule final : public TPanelGroupRule<QSet<QString>> {
 public:
  explicit TGroupSetRule(std::function<bool(const TOVLSecondEquipmentPanel*)> AWithDevice = {})
      : FWithDevice(std::move(AWithDevice)) {}
  bool TakesFunction(const TOVLSecondEquipment* AFunction) const override {
    return !FWithDevice || FWithDevice(AFunction->GetSecondEquipmentPanel());
  }
  bool AddFunction(const TOVLSecondEquipment* AFunction, QSet<QString>& AGroups) const override {
    AGroups.insert(AFunction->GetRegistrationGroupShortName());
    return true;
  }

 private:
  std::function<bool(const TOVLSecondEquipmentPanel*)> FWithDevice;
};

TGroupSets GroupSets(std::function<bool(const TOVLSecondEquipmentPanel*)> AWithDevice = {}) {
  return std::move(OVLFoldPanelFunctions(TGroupSetRule(std::move(AWithDevice))).States);
}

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

void TReliabilityData::AddCount(const QString& ARegGroup, TActuationType AType, int ACount) {
  FRegGroupToCount.GetOrAdd(ARegGroup).AddCount(AType, ACount);
}

void TReliabilityData::AddCount(const TReliabilityData& AData) {
  for (const auto& [group, counts] : AData.FRegGroupToCount)
    FRegGroupToCount.GetOrAdd(group).AddCount(counts);
}

void TOVLReliabilityTableData::SetTable(const QString& ABandTitle, const QHash<QString, QString>& AColumns,
                                        TDataRowList ARows) {
  FBandTitle = ABandTitle;
  FColumnKeyToTitleMap = AColumns;
  FRows = std::move(ARows);
}

TOVLReliabilityTableData* TOVLReliabilityReportData::GetData(int AIndex) const {
  return AIndex >= 0 && AIndex < GetTableCount() ? FData[static_cast<size_t>(AIndex)].get() : nullptr;
}

QList<TOVLSecondEquipmentCard*> TOVLReliabilityReportData::DeviceCards() const {
  return TOVLCardFilter::GetCards<TOVLSecondEquipmentCard>(
      this, DeviceCardFilters(), {}, [this](const TOVLSecondEquipmentCard* ACard) {
        return ACard->GetSecondEquipment() && InServiceAtStart(ACard->GetSecondEquipment()->GetStopDate());
      });
}

bool TOVLReliabilityReportData::InServiceAtStart(TDateTime AStopDate) const {
  return AStopDate.DatePart().Value() == 0 || !(AStopDate < GetStartDate());
}

void TOVLReliabilityReportData::CountEquipment(const TGroupSets& AGroupSets, bool AWithTotal) {
  FEquipmentCounts.clear();
  const auto* book = static_cast<TOVLSecondEquipmentPanels*>(
      ovl_detail::RegisteredReportBook(TOVLSecondEquipmentPanels::ClassInfo()));
  for (int i = 0; i < book->GetItemCount(); ++i) {
    TOVLSecondEquipmentPanel* device = book->GetItem(i);
    if (!TReportHelpers::IsListContains(GetSEs(), device)) continue;
    if (const QSet<QString>* groups = AGroupSets.Find(device))
      for (const QString& group : *groups) ++FEquipmentCounts[group];
    if (AWithTotal) ++FEquipmentCounts[TReliabilityData::KTotalKey];
  }
}

void TOVLReliabilityReportData::Build() {
  using ovl_sorted_tree::ITreeNodePtr;
  using ovl_sorted_tree::TTreeNode;
  FData.clear();
  TCounted counted;
  Count(counted);

  const TOVLEnergyObjectsGroupType groupType = GetEnergyObjectGroupType();
  const TOVLReportItemList* chosen = GetEnergyObjectGroupItems();
  // The numbers of every energy object and chosen group item, and the trees from the top chosen items.
  std::unordered_map<const TBaseClassifierItem*, TReliabilityData> objectData;
  TOVLOrderedMap<TBaseClassifierItem*, ITreeNodePtr> roots;
  for (TOVLSecondEquipmentPanel* device : counted.Devices) {
    std::vector<TBaseClassifierItem*> path{device};
    if (TOVLEnergyObject* object = device->GetEnergyObject()) {
      path.push_back(object);
      if (chosen)
        for (TBaseClassifierItem* item = OVLReportGetParent(groupType, object, chosen); item;
             item = OVLReportGetParent(groupType, item, chosen))
          path.push_back(item);
    }
    const TReliabilityData* columns = counted.Columns.Find(device);
    const TReliabilityData* totals = counted.Totals.Find(device);
    for (size_t i = 1; i < path.size(); ++i) {
      TReliabilityData& data = objectData[path[i]];
      if (columns) data.AddCount(*columns);
      if (totals) data.AddCount(*totals);
    }
    ITreeNodePtr& root = roots.GetOrAdd(path.back());
    if (!root) root = TTreeNode::Create(path.back(), 0, nullptr);
    ITreeNodePtr node = root;
    for (size_t i = path.size() - 1; i-- > 0;) node = node->GetOrCreateChild(path[i]);
  }

  const QHash<QString, QString> columnTitles = GetActiveColumns(GetRegistrationGroups());
  const QStringList keys = GetOrderedColumnKeys(columnTitles.keys());
  const bool withTotal = HasTotal();
  auto shows = [chosen](const TBaseClassifierItem* AnItem) {
    if (TReportHelpers::IsListContains(chosen, AnItem)) return true;
    const auto* device = dynamic_cast<const TOVLSecondEquipmentPanel*>(AnItem);
    return device && TReportHelpers::IsListContains(chosen, device->GetEnergyObject());
  };
  const std::vector<TTable> tables = Tables();
  for (size_t t = 0; t < tables.size(); ++t) {
    const TReliabilitySum sum = tables[t].Sum;
    auto value = [&](const TReliabilityData* AData, const QString& AKey) {
      const TReliabilityCounts* counts = AData ? AData->Find(AKey) : nullptr;
      const int divisor = FEquipmentCounts.value(AKey);
      if (!counts || divisor <= 0) return u"-"_s;
      return QString::number(static_cast<double>(counts->GetSum(sum)) / divisor, 'f', 5);
    };
    TDataRowList rows;
    std::function<bool(const ITreeNodePtr&, int, const QString&, const QString&)> addRow =
        [&](const ITreeNodePtr& ANode, int ANumber, const QString& APrefix, const QString& AnIndent) {
          TBaseClassifierItem* item = ANode->GetItem();
          const bool added = shows(item);
          const QString number = added ? GetFormatedRowNumber(APrefix, ANumber) : APrefix;
          if (added) {
            TDataRow row;
            row.SetValue(KIdentRowKey, QString(AnIndent + OVLGetDisplayText(item)));
            row.SetValue(KNumberRowKey, number);
            const TReliabilityData* columns = nullptr;
            const TReliabilityData* total = nullptr;
            if (const auto* device = dynamic_cast<const TOVLSecondEquipmentPanel*>(item)) {
              columns = counted.Columns.Find(device);
              total = counted.Totals.Find(device);
              if (withTotal && !total) columns = nullptr;
              if (!columns) total = nullptr;
            } else if (const auto found = objectData.find(item); found != objectData.end()) {
              columns = total = &found->second;
            }
            for (const QString& key : keys) row.SetValue(key, value(columns, key));
            if (withTotal)
              row.SetValue(TOVLReliabilityTableData::KTotalRowKey, value(total, TReliabilityData::KTotalKey));
            rows << std::move(row);
          }
          int childNumber = 1;
          for (const ITreeNodePtr& child : ANode->GetChilds())
            if (addRow(child, childNumber, number, AnIndent + u"  "_s)) ++childNumber;
          return added;
        };
    int number = 1;
    for (const auto& [item, root] : roots)
      if (addRow(root, number, QString(), QString())) ++number;
    auto table = std::make_unique<TOVLReliabilityTableData>();
    table->SetTable(tables[t].BandTitle, columnTitles, std::move(rows));
    FData.push_back(std::move(table));
    OVLReportProgressBar()->SetProgress(static_cast<int>((t + 1) * 100 / tables.size()));
  }
}

std::vector<TOVLReliabilityReportData::TTable> TOVLForm18ReportData::Tables() const {
  return {{u"Усредненное число срабатываний (f1)"_s, TReliabilitySum::Acted},
          {u"Усредненное число правильных срабатываний (f2)"_s, TReliabilitySum::Right},
          {u"Усредненное число неправильных срабатываний (f3)"_s, TReliabilitySum::Wrong}};
}

void TOVLForm18ReportData::Count(TCounted& ACounted) {
  const QList<TOVLSecondEquipmentCard*> deviceCards = DeviceCards();
  const QList<TOVLFunctionCard*> functionCards = TOVLCardFilter::GetCards<TOVLFunctionCard>(
      this, DeviceCardFilters() | cftFunctionName, {}, [this](const TOVLFunctionCard* ACard) {
        return ACard->GetSecondEquipment() && InServiceAtStart(ACard->GetSecondEquipment()->GetStopDate());
      });
  for (const TOVLFunctionCard* card : functionCards) {
    const TOVLSecondEquipment* function = card->GetSecondEquipment();
    if (const TOVLSecondEquipmentPanel* device = function->GetSecondEquipmentPanel())
      ACounted.Columns.GetOrAdd(device).AddCount(function->GetRegistrationGroupShortName(),
                                                 OVLGetActuationType(card), card->GetActuationCount());
  }
  QSet<const TOVLSecondEquipmentPanel*> seen;
  for (const TOVLSecondEquipmentCard* card : deviceCards) {
    TOVLSecondEquipmentPanel* device = card->GetSecondEquipment();
    ACounted.Totals.GetOrAdd(device).AddCount(TReliabilityData::KTotalKey, OVLGetActuationType(card), 1);
    if (!seen.contains(device)) {
      seen.insert(device);
      ACounted.Devices.push_back(device);
    }
  }
  CountEquipment(GroupSets([&ACounted](const TOVLSecondEquipmentPanel* ADevice) {
                   return ACounted.Columns.Contains(ADevice);
                 }),
                 true);
}

std::vector<TOVLReliabilityReportData::TTable> TOVLForm19ReportData::Tables() const {
  return {{u"Усредненное число срабатываний (f4)"_s, TReliabilitySum::Acted},
          {u"Усредненное число правильных срабатываний (f5)"_s, TReliabilitySum::Right},
          {u"Усредненное число неправильных срабатываний (f6)"_s, TReliabilitySum::Wrong},
          {u"Усредненное число отказов срабатываний (f7)"_s, TReliabilitySum::Failed}};
}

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
             return !byFactoryName || !device || !device->GetPanelName() ||
                    factoryNames->ContainsItem(device->GetPanelName());
           }))
    if (const TOVLSecondEquipmentPanel* device = card->GetSecondEquipment()->GetSecondEquipmentPanel())
      carded.insert(device);
  const TGroupSets cardedGroups =
      GroupSets([&carded](const TOVLSecondEquipmentPanel* ADevice) { return carded.contains(ADevice); });
  for (const TOVLSecondEquipmentCard* card : deviceCards) {
    TOVLSecondEquipmentPanel* device = card->GetSecondEquipment();
    bool added = false;
    TReliabilityData& data = ACounted.Columns.GetOrAdd(device, added);
    if (added) ACounted.Devices.push_back(device);
    if (const QSet<QString>* groups = cardedGroups.Find(device))
      for (const QString& group : *groups) data.AddCount(group, OVLGetActuationType(card), 1);
  }
  CountEquipment(GroupSets(), false);
}
