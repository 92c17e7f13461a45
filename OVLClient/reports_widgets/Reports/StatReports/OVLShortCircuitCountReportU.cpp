/*
 * Counts short circuits per chosen group item, split into columns by the place of the damage, and
 * counts a fault recorded more than once on the same line a single time. Build makes a row per
 * chosen item, Route hands each short circuit of the book to the rows above its function cards and
 * to the total, then RemoveDuplicates and CountColumns turn each collected list into numbers. This
 * order matters: rows are addressed by index while routing, so empty ones may be dropped only
 * afterwards. The total has its own list, deduplicated on its own, and need not equal the sum of
 * the rows. The data set, report and chart work from the result.
 */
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

#include <array>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLShortCircuitCountData, TOVLBaseReportData)
OVL_DEFINE_CLASS(TOVLShortCircuitCountReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLShortCircuitCountChartReport, TOVLStatChartReport)
OVL_DEFINE_CLASS(TOVLShortCircuitCountReportForm, TOVLReportForm)

namespace {

void SetProgress(int APercent) { OVLReportProgressBar()->SetProgress(APercent); }

// The event's primary equipment, whatever it is: callers must check for null and IsLEP before
// treating it as a line.
TOVLPrimaryEquipment* LineOf(const TOVLShortCircuit* AShortCircuit) {
  const TOVLEventCard* event = AShortCircuit->GetEventCard();
  return event ? event->GetPrimaryEquipment() : nullptr;
}

// Every energy object of AnInner is among those of AnOuter.
bool ContainsObjectsOf(const TOVLPrimaryEquipment* AnOuter, const TOVLPrimaryEquipment* AnInner) {
  // An AnInner without energy objects is contained in any equipment, so the answer is then true.
  QSet<const TOVLEnergyObject*> outer;
  for (int i = 0; i < AnOuter->GetEnergyObjectCount(); ++i) outer.insert(AnOuter->GetEnergyObject(i));
  for (int i = 0; i < AnInner->GetEnergyObjectCount(); ++i)
    if (!outer.contains(AnInner->GetEnergyObject(i))) return false;
  return true;
}

// Null if any link from the card to the energy object is absent; Route then skips the card but
// still tries the others of the same short circuit.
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
  // A management that is not among the chosen items does not end the search: a chosen authority
  // can still take the equipment.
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

// True both for a row where nothing was counted and for one whose counts are all 0; Build removes
// either kind.
bool TOVLShortCircuitCountStatItem::IsEmpty() const {
  for (const int count : ShortCircuitCount)
    if (count != 0) return false;
  return true;
}

// The order is part of the contract: CountColumns uses positions, B to H being 0 to 6, I 7, J 8
// and K 9. Inserting or moving a letter changes what goes into the total I.
const QStringList& TOVLShortCircuitCountData::Columns() {
  static const QStringList columns{u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s,
                                   u"G"_s, u"H"_s, u"I"_s, u"J"_s, u"K"_s};
  return columns;
}

// The short name is matched exactly, case included. A name not in the table falls into H, while
// "Без КЗ" is listed with no column so that it is counted nowhere instead of in H.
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
  // Form and place are compared as pointers, so both must be the same classifier item, not just
  // bear the same name.
  if (AFirst->GetShortCircuitForm() != ASecond->GetShortCircuitForm() ||
      AFirst->GetShortCircuitPlace() != ASecond->GetShortCircuitPlace())
    return false;
  const TOVLEventCard* first = AFirst->GetEventCard();
  const TOVLEventCard* second = ASecond->GetEventCard();
  if (!first || !second || !OVLReportWithinWholeMinutes(first->GetTimestamp(), second->GetTimestamp(), 5))
    return false;
  // The line comes from ALineOf and not from AFirst, because RemoveDuplicates may have replaced
  // the first entry while still comparing with its original line.
  const TOVLPrimaryEquipment* a = LineOf(ALineOf);
  const TOVLPrimaryEquipment* b = LineOf(ASecond);
  if (!a || !b || !a->IsLEP() || !b->IsLEP()) return false;
  // Equal non-null GUIDs or equal short names, ignoring case, make it the same line.
  const bool sameLine = (!a->GetGUID().isNull() && a->GetGUID() == b->GetGUID()) ||
                        a->GetShortName().compare(b->GetShortName(), Qt::CaseInsensitive) == 0;
  // Neither side's energy objects may include all of the other's. Lines with objects {X} and {Y}
  // can be duplicates; {X} and {X, Y}, two equal sets, or a side with no objects cannot.
  return sameLine && !ContainsObjectsOf(a, b) && !ContainsObjectsOf(b, a);
}

void TOVLShortCircuitCountData::RemoveDuplicates(QList<TOVLShortCircuit*>& AList,
                                                 const std::function<void(int)>& AnAfterEach) {
  // Only short circuits of one form and place on lines of one name or GUID can be duplicates: the later
  // candidates of a position are looked up in these buckets instead of comparing every pair.
  const auto infoOf = [this](const TOVLShortCircuit* ACircuit) -> const TDuplicateInfo& {
    // The cache is kept across calls, so a short circuit found in several rows and in the total
    // has its keys worked out once; Build clears it.
    auto found = FDuplicateKeys.constFind(ACircuit);
    if (found != FDuplicateKeys.constEnd()) return *found;
    TDuplicateInfo info;
    const TOVLPrimaryEquipment* line = LineOf(ACircuit);
    if (line && line->IsLEP()) {
      const std::pair<const void*, const void*> kind{ACircuit->GetShortCircuitForm(),
                                                     ACircuit->GetShortCircuitPlace()};
      const auto idOf = [this](const TDuplicateKey& AKey) {
        // A known key gets its old number back, a new one the current size of the hash, so the ids
        // run 0, 1, 2 and so on.
        return *FDuplicateKeyIds.insert(
            AKey, FDuplicateKeyIds.value(AKey, static_cast<int>(FDuplicateKeyIds.size())));
      };
      // The lower-case name and the GUID are separate keys, since AreDuplicates accepts either
      // match. The prefixes keep a name from colliding with a GUID. Equipment that is not a line
      // gets no key and so is never a candidate.
      info.Keys.append(idOf({kind, u"n:"_s + line->GetShortName().toLower()}));
      if (!line->GetGUID().isNull()) info.Keys.append(idOf({kind, u"g:"_s + line->GetGUID().toString()}));
    }
    const TOVLEventCard* event = ACircuit->GetEventCard();
    // The time in days becomes a number of six-minute spans: 12:00 is 720 minutes into the day,
    // span 120 of it, 12:05 is still 120 and 11:59 is 119. Times less than six minutes apart
    // therefore lie in the same or neighbouring spans, which is why the searches below look one
    // span to each side.
    info.Span = event ? static_cast<qint64>(std::floor(event->GetTimestamp().Value() * 1440.0 / 6.0)) : 0;
    return *FDuplicateKeys.insert(ACircuit, info);
  };
  // The entries that can be duplicates at all, with what the test needs; the references stay valid as the
  // cache is complete for this list before they are taken.
  for (const TOVLShortCircuit* circuit : std::as_const(AList)) infoOf(circuit);
  std::vector<const TDuplicateInfo*> infos;
  infos.reserve(static_cast<size_t>(AList.size()));
  for (const TOVLShortCircuit* circuit : std::as_const(AList)) infos.push_back(&infoOf(circuit));
  const auto shareKey = [](const TDuplicateInfo& A, const TDuplicateInfo& B) {
    for (const int key : A.Keys)
      if (B.Keys.contains(key)) return true;
    return false;
  };
  std::vector<bool> deleted(static_cast<size_t>(AList.size()), false);
  // Short lists compare every later entry in order; long ones look in buckets by key and span.
  constexpr qsizetype KBucketed = 64;
  // Positions are filed under key and span before any swap. A swap moves a later entry to i, but
  // position j is marked deleted at once, so its stale bucket entry is ignored.
  QHash<std::pair<int, qint64>, QList<int>> buckets;
  if (AList.size() >= KBucketed)
    for (int i = 0; i < AList.size(); ++i)
      for (const int key : infos[static_cast<size_t>(i)]->Keys)
        buckets[{key, infos[static_cast<size_t>(i)]->Span}].append(i);
  for (int i = 0; i < AList.size(); ++i) {
    // The reference is to the cached info, not to the slot in infos, so the swap below does not
    // change it.
    const TDuplicateInfo& lineInfo = *infos[static_cast<size_t>(i)];  // the line of the first entry stays
    const TOVLShortCircuit* lineOf = AList[i];
    if (!deleted[static_cast<size_t>(i)] && !lineInfo.Keys.isEmpty()) {
      // After a swap the entry at i has another time: the later candidates are looked at around it.
      for (int last = i, again = true; again;) {
        again = false;
        const qint64 span = infos[static_cast<size_t>(i)]->Span;
        QList<int> candidates;
        if (AList.size() < KBucketed) {
          for (int j = last + 1; j < AList.size(); ++j)
            if (!deleted[static_cast<size_t>(j)] &&
                std::abs(infos[static_cast<size_t>(j)]->Span - span) <= 1 &&
                shareKey(lineInfo, *infos[static_cast<size_t>(j)]))
              candidates.append(j);
        } else {
          for (const int key : lineInfo.Keys)
            for (qint64 near = span - 1; near <= span + 1; ++near)
              for (const int j : buckets.value({key, near}))
                if (j > last && !deleted[static_cast<size_t>(j)]) candidates.append(j);
          // An entry that shares both name and GUID turns up twice and the spans come out of list
          // order. Sorting and removing repeats gives the same ascending order as the short-list
          // branch, on which the choice of the surviving entry depends.
          std::sort(candidates.begin(), candidates.end());
          candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        }
        for (const int j : std::as_const(candidates)) {
          if (!AreDuplicates(AList[i], lineOf, AList[j])) continue;
          deleted[static_cast<size_t>(j)] = true;
          // The entry with the larger count survives and takes the place of the first. With counts
          // 1 at i and 3 at j, the 3 moves to i and the 1 goes with the deleted j; with equal
          // counts the earlier one stays.
          if (AList[j]->GetShortCircuitCount() > AList[i]->GetShortCircuitCount()) {
            std::swap(AList[i], AList[j]);
            std::swap(infos[static_cast<size_t>(i)], infos[static_cast<size_t>(j)]);
            // The search resumes after j, around the time of the entry now at i; entries up to j
            // are not looked at again.
            last = j;
            again = true;
            break;
          }
        }
      }
    }
    if (AnAfterEach) AnAfterEach(i);
  }
  // Marked entries are dropped only now, since the loop above addresses the list, infos and
  // buckets by position.
  QList<TOVLShortCircuit*> kept;
  for (int i = 0; i < AList.size(); ++i)
    if (!deleted[static_cast<size_t>(i)]) kept.append(AList[i]);
  AList = std::move(kept);
}

void TOVLShortCircuitCountData::CountColumns(TOVLShortCircuitCountStatItem& ARow) {
  // Left empty when no entry has a column, which IsEmpty reads as an empty row.
  ARow.ShortCircuitCount.clear();
  std::array<int, 10> counts{};
  bool counted = false;
  for (const TOVLShortCircuit* circuit : std::as_const(ARow.ShortCircuits)) {
    const void* place = circuit->GetShortCircuitPlace();
    // The column is looked up by name once per place and then remembered by pointer until the next
    // Build.
    auto column = FColumnOfPlace.constFind(place);
    if (column == FColumnOfPlace.constEnd())
      column = FColumnOfPlace.insert(
          place,
          static_cast<int>(Columns().indexOf(ColumnOfPlace(circuit->GetShortCircuitPlaceShortName()))));
    // The index is -1 for a place that has no column.
    if (*column < 0) continue;
    counted = true;
    // What is summed is the count held by each short circuit, not the number of entries. Counts of
    // 2 on a line, 1 on "ШИ" and 1 on "АПВ" give B 2, F 1, J 1 and I 3.
    counts[static_cast<size_t>(*column)] += circuit->GetShortCircuitCount();
    // I is the total of B to H; J and K stay outside it.
    if (*column < 7) counts[7] += circuit->GetShortCircuitCount();
  }
  if (!counted) return;
  for (size_t i = 0; i < counts.size(); ++i)
    ARow.ShortCircuitCount.insert(Columns()[static_cast<qsizetype>(i)], counts[i]);
}

void TOVLShortCircuitCountData::Build() {
  // Everything derived from the previous run goes, including the caches keyed by pointers to
  // classifier items.
  FStatData.clear();
  FDuplicateKeys.clear();
  FDuplicateKeyIds.clear();
  FColumnOfPlace.clear();
  FTotalDataItem.Clear();
  FItemNumbers.clear();
  FRowItems.Clear();
  SetProgress(1);
  const TOVLReportItemList* chosen = GetEnergyObjectGroupItems();
  if (!chosen) return;
  QHash<const TBaseClassifierItem*, int> rowOf;
  for (TBaseClassifierItem* item : *chosen) {
    // An item chosen twice keeps its first row.
    if (rowOf.contains(item)) continue;
    rowOf.insert(item, static_cast<int>(FStatData.size()));
    FStatData.push_back(std::make_unique<TOVLShortCircuitCountStatItem>());
    FStatData.back()->ClassifierItem = item;
  }
  auto* book = ClassifiersController()->Get<TOVLShortCircuits>();
  const int count = book ? book->GetItemCount() : 0;
  // Cancelling ends the routing only; the steps below still run on what has been collected.
  for (int i = 0; i < count && !IsBuildCancelled(); ++i) {
    Route(static_cast<TOVLShortCircuit*>(book->GetItem(i)), rowOf);
    // Each of the three stages takes a third of the bar: the book up to 33, the rows from 33 and
    // the total from 66.
    SetProgress(i * 100 / count / 3);
  }
  for (size_t i = 0; i < FStatData.size(); ++i) {
    RemoveDuplicates(FStatData[i]->ShortCircuits);
    CountColumns(*FStatData[i]);
    SetProgress(static_cast<int>(i) * 100 / static_cast<int>(FStatData.size()) / 3 + 33);
  }
  // Done after routing, because rowOf holds positions in FStatData. Numbers and indents are then
  // based on the rows that remain.
  std::erase_if(FStatData, [](const auto& ARow) { return ARow->IsEmpty(); });
  for (const auto& row : FStatData) FRowItems.AddItem(row->ClassifierItem);
  OVLFillItemNumbers(GetEnergyObjectGroupType(), FRowItems, FItemNumbers);
  const int totalCount = static_cast<int>(FTotalDataItem.ShortCircuits.size());
  // One fault entered from both ends of a line may stand in two different rows, once in each, yet
  // the total counts it once. The callback runs once per entry, so the division is never reached
  // with an empty list.
  RemoveDuplicates(FTotalDataItem.ShortCircuits,
                   [totalCount](int AnIndex) { SetProgress((AnIndex + 1) * 100 / totalCount / 3 + 66); });
  CountColumns(FTotalDataItem);
}

// Appends the short circuit at most once to a row and at most once to the total; one that reaches
// no row is not in the total either. AChosen list and rows must exist already, as Build ensures.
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
  // Only a known voltage outside the chosen ones excludes the short circuit; equipment without a
  // voltage, or an event without equipment, passes.
  if (voltage && !TReportHelpers::IsListContains(GetVoltages(), voltage)) return;
  QList<const TOVLFunctionCard*> cards;
  for (int i = 0; i < event->GetFunctionCards().GetCount(); ++i)
    if (const TOVLFunctionCard* card = event->GetFunctionCards().GetItem(i);
        card->GetShortCircuit() == AShortCircuit ||
        (card->GetShortCircuit() && AShortCircuit->GetID() != 0 &&
         card->GetShortCircuit()->GetID() == AShortCircuit->GetID()))
      cards.append(card);
  // The rows are found through the function cards, so a short circuit without one has nowhere to
  // go.
  if (cards.isEmpty()) return;
  const TOVLEnergyObjectsGroupType grouping = GetEnergyObjectGroupType();
  const TOVLReportItemList* chosen = GetEnergyObjectGroupItems();
  const bool byZones = grouping == TOVLEnergyObjectsGroupType::ByDispatchingOrganization;
  TBaseClassifierItem* organization = byZones ? DispatchingOrganization(equipment, chosen) : nullptr;
  if (byZones && !organization) return;
  // Holds only items that have a row. A second card whose way up meets one of them stops there, as
  // the rows above it were served by the earlier walk.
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
        // When grouping by dispatching organisation, the first step up from an energy object leads
        // to the organisation found for the equipment, not to a parent of the object. The exchange
        // empties the variable, so this step is taken once and the climb then goes on from the
        // organisation.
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
  // The indent is based on the items that kept a row, not on all the chosen ones.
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
  // GroupItemList is answered before the common variables, so that it does not name chosen items
  // whose rows were dropped.
  const TOVLShortCircuitCountData* data = Data();
  // Empty rows leave the report: the list names the items that kept one.
  if (AName == u"GroupItemList") return OVLReportGetGroupItemDescription(&data->GetRowItems());
  QVariant value;
  if (vars.TryGetVar(
          data, AName, [data] { return !data->GetStatData().empty(); }, value))
    return value;
  // "TotalB" leaves "B" after the prefix. Other names give an invalid QVariant, whereas the data
  // set throws.
  if (AName.startsWith(u"Total") && TOVLShortCircuitCountData::Columns().contains(AName.mid(5)))
    return data->GetTotalDataItem().GetCount(AName.mid(5));
  return {};
}

// The letters are those of Columns(). "Всего" is I, which leaves out the last two series, J and K.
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
