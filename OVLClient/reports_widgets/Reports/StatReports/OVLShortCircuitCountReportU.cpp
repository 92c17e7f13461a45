#include "Reports/StatReports/OVLShortCircuitCountReportU.h"

#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/ReportVariablesU.h"
#include "Reports/OVLReportProgressBarU.h"

#include <QSet>

#include <utility>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLShortCircuitCountData, TOVLBaseReportData)
OVL_DEFINE_CLASS(TOVLShortCircuitCountReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLShortCircuitCountChartReport, TOVLStatChartReport)
OVL_DEFINE_CLASS(TOVLShortCircuitCountReportForm, TOVLReportForm)

namespace {

void SetProgress(int APercent) { OVLReportProgressBar()->SetProgress(APercent); }

TOVLPrimaryEquipment* LineOf(const TOVLShortCircuit* AShortCircuit) {
  const TOVLEventCard* event = AShortCircuit->GetEventCard();
  return event ? event->GetPrimaryEquipment() : nullptr;
}

// Every energy object of AnInner is among those of AnOuter.
bool ContainsObjectsOf(const TOVLPrimaryEquipment* AnOuter, const TOVLPrimaryEquipment* AnInner) {
  QSet<const TOVLEnergyObject*> outer;
  for (int i = 0; i < AnOuter->GetEnergyObjectCount(); ++i) outer.insert(AnOuter->GetEnergyObject(i));
  for (int i = 0; i < AnInner->GetEnergyObjectCount(); ++i)
    if (!outer.contains(AnInner->GetEnergyObject(i))) return false;
  return true;
}

TOVLEnergyObject* EnergyObjectOf(const TOVLFunctionCard* ACard) {
  const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
  const TOVLSecondEquipmentPanel* device = function ? function->GetSecondEquipmentPanel() : nullptr;
  return device ? device->GetEnergyObject() : nullptr;
}

// The equipment's dispatching organisation among the chosen items: its management, else the first of
// its authorities.
TBaseClassifierItem* DispatchingOrganization(const TOVLPrimaryEquipment* AnEquipment,
                                             const TOVLReportItemList* AChosen) {
  if (!AnEquipment || !AChosen) return nullptr;
  if (TOVLOrganization* management = AnEquipment->GetDispathersManagement();
      management && AChosen->ContainsItem(management))
    return management;
  for (int i = 0; i < AnEquipment->GetDispathersAuthorityItemCount(); ++i)
    if (TOVLOrganization* authority = AnEquipment->GetDispathersAuthorityItem(i);
        AChosen->ContainsItem(authority))
      return authority;
  return nullptr;
}

}  // namespace

bool TOVLShortCircuitCountStatItem::IsEmpty() const {
  for (const int count : ShortCircuitCount)
    if (count != 0) return false;
  return true;
}

const QStringList& TOVLShortCircuitCountData::Columns() {
  static const QStringList columns{u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s,
                                   u"G"_s, u"H"_s, u"I"_s, u"J"_s, u"K"_s};
  return columns;
}

QString TOVLShortCircuitCountData::ColumnOfPlace(const QString& APlaceShortName) {
  static const QHash<QString, QString> columns{
      {u"ЛЭП"_s, u"B"_s},  {u"АТ"_s, u"C"_s},  {u"ТР"_s, u"C"_s},       {u"Р"_s, u"C"_s},
      {u"Т"_s, u"C"_s},    {u"ОШ"_s, u"D"_s},  {u"ВВ"_s, u"E"_s},       {u"МВ"_s, u"E"_s},
      {u"ЭлгВ"_s, u"E"_s}, {u"ШИ"_s, u"F"_s},  {u"ТТ"_s, u"G"_s},       {u"ТН"_s, u"G"_s},
      {u"АПВ"_s, u"J"_s},  {u"РПВ"_s, u"K"_s}, {u"Без КЗ"_s, QString()}};
  const auto found = columns.constFind(APlaceShortName);
  return found == columns.constEnd() ? u"H"_s : *found;
}

bool TOVLShortCircuitCountData::AreDuplicates(const TOVLShortCircuit* AFirst, const TOVLShortCircuit* ALineOf,
                                              const TOVLShortCircuit* ASecond) {
  if (AFirst->GetShortCircuitForm() != ASecond->GetShortCircuitForm() ||
      AFirst->GetShortCircuitPlace() != ASecond->GetShortCircuitPlace())
    return false;
  const TOVLEventCard* first = AFirst->GetEventCard();
  const TOVLEventCard* second = ASecond->GetEventCard();
  if (!first || !second || !OVLReportWithinWholeMinutes(first->GetTimestamp(), second->GetTimestamp(), 5))
    return false;
  const TOVLPrimaryEquipment* a = LineOf(ALineOf);
  const TOVLPrimaryEquipment* b = LineOf(ASecond);
  if (!a || !b || !a->IsLEP() || !b->IsLEP()) return false;
  const bool sameLine = (!a->GetGUID().isNull() && a->GetGUID() == b->GetGUID()) ||
                        a->GetShortName().compare(b->GetShortName(), Qt::CaseInsensitive) == 0;
  return sameLine && !ContainsObjectsOf(a, b) && !ContainsObjectsOf(b, a);
}

void TOVLShortCircuitCountData::RemoveDuplicates(QList<TOVLShortCircuit*>& AList,
                                                 const std::function<void(int)>& AnAfterEach) {
  // Only short circuits of one form and place on lines of one name or GUID can be duplicates: the later
  // candidates of a position are looked up in these buckets instead of comparing every pair.
  const auto keysOf = [this](const TOVLShortCircuit* ACircuit) -> QVarLengthArray<int, 2> {
    auto found = FDuplicateKeys.constFind(ACircuit);
    if (found != FDuplicateKeys.constEnd()) return *found;
    QVarLengthArray<int, 2> keys;
    const TOVLPrimaryEquipment* line = LineOf(ACircuit);
    if (line && line->IsLEP()) {
      const std::pair<const void*, const void*> kind{ACircuit->GetShortCircuitForm(),
                                                     ACircuit->GetShortCircuitPlace()};
      const auto idOf = [this](const TDuplicateKey& AKey) {
        return *FDuplicateKeyIds.insert(
            AKey, FDuplicateKeyIds.value(AKey, static_cast<int>(FDuplicateKeyIds.size())));
      };
      keys.append(idOf({kind, u"n:"_s + line->GetShortName().toLower()}));
      if (!line->GetGUID().isNull()) keys.append(idOf({kind, u"g:"_s + line->GetGUID().toString()}));
    }
    FDuplicateKeys.insert(ACircuit, keys);
    return keys;
  };
  QHash<int, QList<int>> buckets;
  for (int i = 0; i < AList.size(); ++i)
    for (const int key : keysOf(AList[i])) buckets[key].append(i);
  std::vector<bool> deleted(static_cast<size_t>(AList.size()), false);
  for (int i = 0; i < AList.size(); ++i) {
    if (!deleted[static_cast<size_t>(i)]) {
      const TOVLShortCircuit* lineOf = AList[i];  // the primary equipment of the first entry stays compared
      QList<int> candidates;
      for (const int key : keysOf(lineOf))
        for (const int j : buckets.value(key))
          if (j > i && !deleted[static_cast<size_t>(j)]) candidates.append(j);
      std::sort(candidates.begin(), candidates.end());
      candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
      for (const int j : candidates) {
        if (!AreDuplicates(AList[i], lineOf, AList[j])) continue;
        if (AList[j]->GetShortCircuitCount() > AList[i]->GetShortCircuitCount())
          std::swap(AList[i], AList[j]);
        deleted[static_cast<size_t>(j)] = true;
      }
    }
    if (AnAfterEach) AnAfterEach(i);
  }
  QList<TOVLShortCircuit*> kept;
  for (int i = 0; i < AList.size(); ++i)
    if (!deleted[static_cast<size_t>(i)]) kept.append(AList[i]);
  AList = std::move(kept);
}

void TOVLShortCircuitCountData::CountColumns(TOVLShortCircuitCountStatItem& ARow) {
  ARow.ShortCircuitCount.clear();
  for (const TOVLShortCircuit* circuit : std::as_const(ARow.ShortCircuits)) {
    const QString column = ColumnOfPlace(circuit->GetShortCircuitPlaceShortName());
    if (column.isEmpty()) continue;
    ARow.ShortCircuitCount[column] += circuit->GetShortCircuitCount();
    if (column != u"J" && column != u"K") ARow.ShortCircuitCount[u"I"_s] += circuit->GetShortCircuitCount();
  }
}

void TOVLShortCircuitCountData::Build() {
  FStatData.clear();
  FDuplicateKeys.clear();
  FDuplicateKeyIds.clear();
  FTotalDataItem.Clear();
  FItemNumbers.clear();
  FRowItems.Clear();
  SetProgress(1);
  const TOVLReportItemList* chosen = GetEnergyObjectGroupItems();
  if (!chosen) return;
  QHash<const TBaseClassifierItem*, int> rowOf;
  for (TBaseClassifierItem* item : *chosen) {
    if (rowOf.contains(item)) continue;
    rowOf.insert(item, static_cast<int>(FStatData.size()));
    FStatData.push_back(std::make_unique<TOVLShortCircuitCountStatItem>());
    FStatData.back()->ClassifierItem = item;
  }
  auto* book = ClassifiersController()->Get<TOVLShortCircuits>();
  const int count = book ? book->GetItemCount() : 0;
  for (int i = 0; i < count && !IsBuildCancelled(); ++i) {
    Route(static_cast<TOVLShortCircuit*>(book->GetItem(i)), rowOf);
    SetProgress(i * 100 / count / 3);
  }
  for (size_t i = 0; i < FStatData.size(); ++i) {
    RemoveDuplicates(FStatData[i]->ShortCircuits);
    CountColumns(*FStatData[i]);
    SetProgress(static_cast<int>(i) * 100 / static_cast<int>(FStatData.size()) / 3 + 33);
  }
  std::erase_if(FStatData, [](const auto& ARow) { return ARow->IsEmpty(); });
  for (const auto& row : FStatData) FRowItems.AddItem(row->ClassifierItem);
  OVLFillItemNumbers(GetEnergyObjectGroupType(), FRowItems, FItemNumbers);
  const int totalCount = static_cast<int>(FTotalDataItem.ShortCircuits.size());
  RemoveDuplicates(FTotalDataItem.ShortCircuits,
                   [totalCount](int AnIndex) { SetProgress((AnIndex + 1) * 100 / totalCount / 3 + 66); });
  CountColumns(FTotalDataItem);
}

void TOVLShortCircuitCountData::Route(TOVLShortCircuit* AShortCircuit,
                                      const QHash<const TBaseClassifierItem*, int>& ARowOf) {
  const TOVLEventCard* event = AShortCircuit->GetEventCard();
  if (!event || !OVLReportFilterByDate(event->GetTimestamp(), GetStartDate(), GetEndDate()) ||
      !CheckNeedCorrect(event))
    return;
  if (AShortCircuit->GetShortCircuitFormShortName().toLower() == u"нет кз" ||
      AShortCircuit->GetShortCircuitPlaceShortName().toLower() == u"внешнее кз")
    return;
  if (!AShortCircuit->GetShortCircuitPlace()) return;
  const TOVLPrimaryEquipment* equipment = event->GetPrimaryEquipment();
  const TBaseClassifierItem* voltage = equipment ? equipment->GetVoltage() : nullptr;
  if (voltage && !TReportHelpers::IsListContains(GetVoltages(), voltage)) return;
  QList<const TOVLFunctionCard*> cards;
  for (int i = 0; i < event->GetFunctionCards().GetCount(); ++i)
    if (const TOVLFunctionCard* card = event->GetFunctionCards().GetItem(i);
        card->GetShortCircuit() == AShortCircuit ||
        (card->GetShortCircuit() && AShortCircuit->GetID() != 0 &&
         card->GetShortCircuit()->GetID() == AShortCircuit->GetID()))
      cards.append(card);
  if (cards.isEmpty()) return;
  const TOVLEnergyObjectsGroupType grouping = GetEnergyObjectGroupType();
  const TOVLReportItemList* chosen = GetEnergyObjectGroupItems();
  const bool byZones = grouping == TOVLEnergyObjectsGroupType::ByDispatchingOrganization;
  TBaseClassifierItem* organization = byZones ? DispatchingOrganization(equipment, chosen) : nullptr;
  if (byZones && !organization) return;
  QSet<const TBaseClassifierItem*> reached;
  bool inTotal = false;
  for (const TOVLFunctionCard* card : cards) {
    TBaseClassifierItem* object = EnergyObjectOf(card);
    if (!object || reached.contains(object)) continue;
    for (TBaseClassifierItem* item = object; item && !reached.contains(item);) {
      if (const auto row = ARowOf.constFind(item); row != ARowOf.constEnd()) {
        FStatData[static_cast<size_t>(*row)]->ShortCircuits.append(AShortCircuit);
        reached.insert(item);
        if (!inTotal) FTotalDataItem.ShortCircuits.append(AShortCircuit);
        inTotal = true;
      }
      if (organization && ObjectCast<TOVLEnergyObject>(item)) {
        item = std::exchange(organization, nullptr);
      } else {
        item = OVLReportGetParent(grouping, item, chosen);
      }
    }
  }
}

QVariant TOVLShortCircuitCountDataSet::GetVar(const QString& AName, int AnIndex) {
  const auto& rows = FReportData->GetStatData();
  if (AnIndex < 0 || AnIndex >= static_cast<int>(rows.size()))
    throw EAssertionFailed(u"Неверный номер строки отчета: %1"_s.arg(AnIndex));
  const TOVLShortCircuitCountStatItem& row = *rows[static_cast<size_t>(AnIndex)];
  if (AName == u"A")
    return QString(OVLReportGetIndent(FReportData->GetEnergyObjectGroupType(), row.ClassifierItem,
                                      &FReportData->GetRowItems()) +
                   OVLGetDisplayText(row.ClassifierItem));
  if (AName == u"Number") return FReportData->GetItemNumbers().value(row.ClassifierItem);
  if (TOVLShortCircuitCountData::Columns().contains(AName)) return row.GetCount(AName);
  throw EAssertionFailed(u"Неизвестное поле отчета: %1"_s.arg(AName));
}

QVariant TOVLShortCircuitCountReport::GetVar(const QString& AName) {
  static const TOVLReportVariables vars(
      {u"U"_s, u"Date1"_s, u"Date2"_s, u"GroupType"_s, u"Executor"_s, u"ExecutorPhone"_s, u"NoData"_s});
  const TOVLShortCircuitCountData* data = Data();
  // Empty rows leave the report: the list names the items that kept one.
  if (AName == u"GroupItemList") return OVLReportGetGroupItemDescription(&data->GetRowItems());
  QVariant value;
  if (vars.TryGetVar(
          data, AName, [data] { return !data->GetStatData().empty(); }, value))
    return value;
  if (AName.startsWith(u"Total") && TOVLShortCircuitCountData::Columns().contains(AName.mid(5)))
    return data->GetTotalDataItem().GetCount(AName.mid(5));
  return {};
}

QList<TOVLStatChartReport::TSeries> TOVLShortCircuitCountChartReport::Series() const {
  return {{u"Линии"_s, u"B"_s},
          {u"Автотрансформаторы, трансформаторы, реакторы"_s, u"C"_s},
          {u"Ошиновки автотрансформаторов, трансформаторов"_s, u"D"_s},
          {u"Выключатели воздушные, масляные, элегазовые"_s, u"E"_s},
          {u"Шины"_s, u"F"_s},
          {u"Измерительные ТТ и ТН"_s, u"G"_s},
          {u"Прочее оборудование"_s, u"H"_s},
          {u"Всего"_s, u"I"_s},
          {u"Повреждения линий при автоматическом опробовании"_s, u"J"_s},
          {u"Повреждения линий при ручном опробовании"_s, u"K"_s}};
}

TOVLReportSettingsPageTypeList TOVLShortCircuitCountReportForm::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspVoltage, rspGroupView, rspExecutorName});
}
