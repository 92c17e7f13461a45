/*
 * Builds and serves the actuation statistics of ОАПВ and ТАПВ function cards, per group item, per
 * primary equipment at an energy object, and in total. Build filters the cards, and Count adds
 * each one's results to hash maps under the keys of its object, of that object's parents and of
 * the root item. The rows are laid out and numbered only after counting, because items no card has
 * reached get no row. Fill then turns the map entries of a row's key into lettered columns. The
 * dataset and the report variables read those columns through one shared ColumnValue, which works
 * out the percent columns on request. The maps are keyed by item pointers, so counting and filling
 * must happen within the same Build.
 */
#include "Reports/StatReports/OVLAPVStatsReportU.h"

#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/ReportValueFormatterU.h"
#include "Reports/Common/ReportVariablesU.h"
#include "Reports/OVLDependentReportSettingsPagesU.h"
#include "Reports/OVLReportProgressBarU.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TPrimaryEquipmentWithEnergyObjectClassifierItem, TBaseClassifierItem)
OVL_DEFINE_CLASS(TOVLAPVStatsData, TOVLBaseReportData)
OVL_DEFINE_CLASS(TOVLAPVStatsReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLAPVStatsChartReport, TOVLStatChartReport)
OVL_DEFINE_CLASS(TOVLAPVStatsReportForm, TOVLReportForm)

namespace {

void SetProgress(int APercent) { OVLReportProgressBar()->SetProgress(APercent); }

// Integer columns that Fill writes. The chart series below name the same letters, so a renamed
// column has to change in both places.
const QStringList KCountColumns{u"B"_s, u"D"_s, u"F"_s, u"H"_s, u"J"_s, u"L"_s, u"N"_s, u"P"_s, u"R"_s};
// Success shares, stored as ready text and only for keys that have events; a row without them
// shows "-".
const QStringList KTextColumns{u"E"_s, u"K"_s, u"Q"_s};
// A percent column: the column it shows and the two its total sums.
struct TPercent {
  QString Value, First, Second;
};
// With B = 3 and F = 1, C shows 3 of 3 + 1 and G shows 1 of 3 + 1. These columns are never stored
// in a row, so they follow the counts.
const QHash<QString, TPercent> KPercentColumns{
    {u"C"_s, {u"B"_s, u"B"_s, u"F"_s}}, {u"G"_s, {u"F"_s, u"B"_s, u"F"_s}},
    {u"I"_s, {u"H"_s, u"H"_s, u"L"_s}}, {u"M"_s, {u"L"_s, u"H"_s, u"L"_s}},
    {u"O"_s, {u"N"_s, u"N"_s, u"R"_s}}, {u"S"_s, {u"R"_s, u"N"_s, u"R"_s}}};

// Null when the card names no function or the function has no device; the card itself must not be
// null.
TOVLSecondEquipmentPanel* DeviceOf(const TOVLFunctionCard* ACard) {
  const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
  return function ? function->GetSecondEquipmentPanel() : nullptr;
}

// The end of the line, so to speak, at which the card was made: through the device for a function
// card, directly for a device card. Other card kinds and broken links give null.
TOVLEnergyObject* EnergyObjectOf(const TOVLBaseEstimatedCard* ACard) {
  if (const auto* function = ObjectCast<TOVLFunctionCard>(ACard)) {
    const TOVLSecondEquipmentPanel* device = DeviceOf(function);
    return device ? device->GetEnergyObject() : nullptr;
  }
  if (const auto* device = ObjectCast<TOVLSecondEquipmentCard>(ACard))
    return device->GetSecondEquipment() ? device->GetSecondEquipment()->GetEnergyObject() : nullptr;
  return nullptr;
}

// A card without an estimation gives an empty text, which is in none of the estimation sets below,
// so it counts as neither right, false nor successful.
QString EstimationOf(const TOVLBaseEstimatedCard* ACard) {
  return ACard->GetEstimation() ? ACard->GetEstimation()->GetShortName() : QString();
}

}  // namespace

// Decided by a case-insensitive search in the short name of the function, with ОАПВ tried first,
// so a name holding both words is ОАПВ. A missing function or name gives aatOther, which the card
// filter of Build drops.
TOVLAPVActuationType OVLAPVActuationType(const TOVLFunctionCard* ACard) {
  const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
  const TOVLSecondEquipmentName* name = function ? function->GetSecondEquipmentName() : nullptr;
  const QString text = name ? name->GetShortName() : QString();
  if (text.contains(u"ОАПВ"_s, Qt::CaseInsensitive)) return TOVLAPVActuationType::aatOAPV;
  if (text.contains(u"ТАПВ"_s, Qt::CaseInsensitive)) return TOVLAPVActuationType::aatTAPV;
  return TOVLAPVActuationType::aatOther;
}

// The two sets share no estimation, so a card adds 1 to at most one counter. An estimation outside
// both adds 0 to each, yet the card still takes part in the event statistics.
TFunctionEstimationItem TFunctionEstimationItem::FromCard(const TOVLBaseEstimatedCard* ACard) {
  static const QSet<QString> right{u"П"_s, u"ПН"_s, u"ПУ"_s, u"ПУ1"_s, u"ПУ2"_s};
  static const QSet<QString> wrong{u"НЛ"_s, u"НО"_s, u"НИ"_s, u"Н"_s};
  TFunctionEstimationItem item;
  const QString estimation = EstimationOf(ACard);
  if (right.contains(estimation)) item.FRightCount = 1;
  if (wrong.contains(estimation)) item.FFalseCount = 1;
  return item;
}

namespace {
// The equipment's GUID text; an equipment without one stands for itself only.
QString EquipmentKey(const TOVLPrimaryEquipment* AnEquipment) {
  // Events without equipment share the empty key and can therefore be merged with each other when
  // their times are close.
  if (!AnEquipment) return {};
  // The address keeps two equipments without GUIDs apart. It holds only while the objects live, so
  // such a key must not be stored beyond a build.
  if (AnEquipment->GetGUID().isNull())
    return u"#"_s + QString::number(reinterpret_cast<quintptr>(AnEquipment));
  return AnEquipment->GetGUID().toString();
}
}  // namespace

// The hash is compared first as a cheap rejection; the key text still decides, so a hash collision
// cannot merge two equipments. The relation is not transitive: with events at 10:00, 10:04 and
// 10:08, the second matches both others, but the first and third do not match.
bool TPEEstimationItem::IsSameEvent(const TPEEstimationItem& AnOther) const {
  return FEquipmentHash == AnOther.FEquipmentHash && FEquipmentKey == AnOther.FEquipmentKey &&
         OVLReportWithinWholeMinutes(FDateTime, AnOther.FDateTime, 5);
}

QString TPEEstimationItem::KeyOf(const TOVLPrimaryEquipment* AnEquipment) {
  return EquipmentKey(AnEquipment);
}

// Works out the object, key and hash for a single card. Build calls the longer overload with
// values it has cached per object and per equipment.
TPEEstimationItem TPEEstimationItem::FromCard(const TOVLBaseEstimatedCard* ACard) {
  const TOVLEventCard* card = ACard->GetEventCard();
  const QString key = EquipmentKey(card ? card->GetPrimaryEquipment() : nullptr);
  return FromCard(ACard, EnergyObjectOf(ACard), key, qHash(key));
}

// The result carries exactly one end with its success flag, which AddOrInc relies on when it
// merges. AnEquipmentHash must be the qHash of AnEquipmentKey, otherwise equal equipments are not
// recognised.
TPEEstimationItem TPEEstimationItem::FromCard(const TOVLBaseEstimatedCard* ACard,
                                              const TOVLEnergyObject* AnEnd, const QString& AnEquipmentKey,
                                              size_t AnEquipmentHash) {
  // A subset of the right estimations: П and ПН count as right actuations but do not make an event
  // successful.
  static const QSet<QString> successful{u"ПУ"_s, u"ПУ1"_s, u"ПУ2"_s};
  TPEEstimationItem event;
  const TOVLEventCard* card = ACard->GetEventCard();
  event.FPrimaryEquipment = card ? card->GetPrimaryEquipment() : nullptr;
  event.FEquipmentKey = AnEquipmentKey;
  event.FEquipmentHash = AnEquipmentHash;
  event.FDateTime = card ? card->GetTimestamp() : TDateTime();
  event.FIsSuccses.append({AnEnd, successful.contains(EstimationOf(ACard))});
  return event;
}

namespace {
// The number of the 6-minute span since day zero: 10:00 is minute 600 and gives 100 within its
// day, 10:05 also 100, 10:06 gives 101. Times less than 6 minutes apart lie in the same or in
// adjacent spans, so a larger tolerance in IsSameEvent needs wider spans here. Floor keeps spans
// equally wide for negative day values too.
qint64 SpanOf(const TPEEstimationItem& AnEvent) {
  return static_cast<qint64>(std::floor(AnEvent.FDateTime.Value() * 1440.0 / 6.0));
}
// Below this many events a key's list is scanned directly; the span index is built when the list
// reaches it. Most of the saving is in keys high in the tree, which collect the events of all
// their descendants.
constexpr size_t KIndexedEvents = 16;
}  // namespace

// Merges the event into the earliest listed one that is the same, or appends it. Both search paths
// must pick the same event, or results would change when a key's list grows past the threshold. A
// merged event keeps the time of its first card, so cards at 10:00, 10:04 and 10:08, added in that
// order, make two events: the third is compared with 10:00.
void TPEEstimationMap::AddOrInc(const TOVLAPVKey& AKey, const TPEEstimationItem& AnEvent) {
  TEvents& events = FEvents[AKey];
  const qint64 span = SpanOf(AnEvent);
  // The first event of the list that is the same one.
  int same = -1;
  if (!events.Indexed) {
    for (size_t i = 0; i < events.Items.size() && same < 0; ++i)
      if (events.Items[i].IsSameEvent(AnEvent)) same = static_cast<int>(i);
  } else {
    // A match may lie in a neighbouring span, so three chains are read. A later chain is followed
    // only while its indexes are below the match already found, which keeps the earliest event of
    // the list as the result.
    for (qint64 near = span - 1; near <= span + 1; ++near) {
      const auto found = events.BySpan.constFind({AnEvent.FEquipmentHash, near});
      if (found == events.BySpan.cend()) continue;
      // A span's events come in list order: its first same one is the earliest of the span.
      for (int index = found->First; index >= 0 && (same < 0 || index < same);
           index = events.NextInSpan[static_cast<size_t>(index)])
        if (events.Items[static_cast<size_t>(index)].IsSameEvent(AnEvent)) {
          same = index;
          break;
        }
    }
  }
  if (same >= 0) {
    TPEEstimationItem& known = events.Items[static_cast<size_t>(same)];
    // Flags are kept per end: within one end a single success is enough, while GetRight demands
    // success at every end. If end A has П and then ПУ, A is successful; if end B has only ПН, the
    // whole event is not.
    const auto& [end, success] = AnEvent.FIsSuccses.front();
    const auto flag = std::find_if(known.FIsSuccses.begin(), known.FIsSuccses.end(),
                                   [end](const auto& AnEnd) { return AnEnd.first == end; });
    if (flag == known.FIsSuccses.end())
      known.FIsSuccses.append({end, success});
    else
      flag->second = flag->second || success;
    return;
  }
  events.Items.push_back(AnEvent);
  // Links an event to the end of its span's chain. NextInSpan grows by one per call, so events
  // must be entered in list order without gaps. If events 3 and 7 share a span, First is 3,
  // NextInSpan[3] is 7 and Last is 7; -1 ends the chain.
  const auto enter = [&events](size_t AnIndex) {
    const int index = static_cast<int>(AnIndex);
    const TPEEstimationItem& event = events.Items[AnIndex];
    events.NextInSpan.push_back(-1);
    TEvents::TChain& chain = events.BySpan[{event.FEquipmentHash, SpanOf(event)}];
    if (chain.First < 0) {
      chain.First = chain.Last = index;
      return;
    }
    events.NextInSpan[static_cast<size_t>(chain.Last)] = index;
    chain.Last = index;
  };
  // Once indexed, only the new event is entered. On reaching the threshold the whole list is
  // entered, the event just appended included.
  if (events.Indexed) {
    enter(events.Items.size() - 1);
  } else if (events.Items.size() >= KIndexedEvents) {
    events.Indexed = true;
    for (size_t i = 0; i < events.Items.size(); ++i) enter(i);
  }
}

// Distinct events, not cards: two cards merged into one event count once.
int TPEEstimationMap::GetCount(const TOVLAPVKey& AKey) const {
  const auto found = FEvents.constFind(AKey);
  return found == FEvents.constEnd() ? 0 : static_cast<int>(found->Items.size());
}

// Events whose ends were all successful. An event has at least one end from FromCard on, so an
// empty end list does not pass as success.
int TPEEstimationMap::GetRight(const TOVLAPVKey& AKey) const {
  const auto found = FEvents.constFind(AKey);
  if (found == FEvents.constEnd()) return 0;
  return static_cast<int>(std::count_if(found->Items.begin(), found->Items.end(), [](const auto& AnEvent) {
    return std::all_of(AnEvent.FIsSuccses.begin(), AnEvent.FIsSuccses.end(),
                       [](const auto& AnEnd) { return AnEnd.second; });
  }));
}

// The root item stands for the whole report: the grand total is counted under its address, which
// stays the same from build to build.
TOVLAPVStatsData::TOVLAPVStatsData() : FRootItem(std::make_unique<TBaseClassifierItem>()) {}

void TOVLAPVStatsData::AddObjectValue(TOVLSEBuildedReportTableItem*, TObject*) {
  OVLReportAbstractError(this, "AddObjectValue");
}

// Actuations are summed per card, while events are merged per key. Two cards with ПУ from both
// ends of a line, 2 minutes apart, give a common parent 2 right actuations but 1 successful event,
// and each end's own object 1 and 1. Event counts of child rows therefore need not add up to the
// parent's.
void TOVLAPVStatsData::Count(const TOVLFunctionCard* ACard, const TPEEstimationItem& AnEvent,
                             const TOVLAPVKey& AnEquipmentKey, const QList<TOVLAPVKey>& AKeys) {
  const TOVLAPVActuationType type = OVLAPVActuationType(ACard);
  // The other branch can only mean ТАПВ, because the filter in Build has already removed aatOther.
  const int own = type == TOVLAPVActuationType::aatOAPV ? atOAPV : atTAPV;
  const TFunctionEstimationItem item = TFunctionEstimationItem::FromCard(ACard);
  const auto addActuations = [&](const TOVLAPVKey& AKey) {
    for (const int partition : {static_cast<int>(atAll), own}) {
      // The entry is created even when the card adds 0 to both counters, so Fill writes zeros for
      // that key instead of leaving the cells unset.
      TFunctionEstimationItem& sum = FActFunctionEstimationMap[static_cast<size_t>(partition)][AKey];
      sum.FRightCount += item.FRightCount;
      sum.FFalseCount += item.FFalseCount;
    }
  };
  addActuations(AnEquipmentKey);
  for (const TOVLAPVKey& key : AKeys) addActuations(key);
  const auto addEvent = [&](const TOVLAPVKey& AKey) {
    for (const int partition : {static_cast<int>(atAll), own})
      FActPEEstimationMap[static_cast<size_t>(partition)].AddOrInc(AKey, AnEvent);
  };
  addEvent(AnEquipmentKey);
  for (const TOVLAPVKey& key : AKeys) addEvent(key);
}

// The position in each name array is the partition number: 0 fills H to L, 1 fills N to R, 2 fills
// B to F. The chart titles call these ОАПВ, ТАПВ and both together, so the order of the partition
// constants must match.
void TOVLAPVStatsData::Fill(TOVLSEBuildedReportTableItem* ARow, const TOVLAPVKey& AKey) const {
  // Column names made once: tens of thousands of rows fill them.
  static const QString KRight[] = {u"H"_s, u"N"_s, u"B"_s};
  static const QString KFalse[] = {u"L"_s, u"R"_s, u"F"_s};
  static const QString KSuccess[] = {u"J"_s, u"P"_s, u"D"_s};
  static const QString KShare[] = {u"K"_s, u"Q"_s, u"E"_s};
  for (size_t partition = 0; partition < 3; ++partition) {
    const auto& functions = FActFunctionEstimationMap[partition];
    if (const auto found = functions.constFind(AKey); found != functions.constEnd()) {
      ARow->AddColValue(KRight[partition], found->FRightCount);
      ARow->AddColValue(KFalse[partition], found->FFalseCount);
    }
    const TPEEstimationMap& events = FActPEEstimationMap[partition];
    const int right = events.GetRight(AKey);
    ARow->AddColValue(KSuccess[partition], right);
    // The share is successful events out of all events, not out of actuations. Without events the
    // cell stays unset and the dataset prints "-" for it.
    if (events.Contains(AKey))
      ARow->SetColValue(KShare[partition],
                        TReportValueFormatter::GetFormattedPercentValue(right, events.GetCount(AKey)));
  }
}

void TOVLAPVStatsData::Build() {
  SetProgress(1);
  // FFakeClassifierItems owns the items of the equipment rows, while FReportItems holds plain
  // pointers to them, so both are emptied together.
  FFakeClassifierItems.clear();
  for (auto& map : FActFunctionEstimationMap) map.clear();
  for (auto& map : FActPEEstimationMap) map = TPEEstimationMap();
  FReportItems.clear();
  FItemNumbers.clear();
  const TOVLEnergyObjectsGroupType grouping = GetEnergyObjectGroupType();
  const bool byZones = grouping == TOVLEnergyObjectsGroupType::ByDispatchingOrganization;
  const QList<TOVLFunctionCard*> cards = TOVLCardFilter::GetCards<TOVLFunctionCard>(
      this,
      {cftDate, cftPrimaryEquipment, cftEnergyObjectGroupType, cftExecution, cftFunction,
       cftHasSecondEquipmentName},
      [](int APercent) { SetProgress(1 + APercent * 19 / 100); },
      [byZones](const TOVLFunctionCard* ACard) {
        const TOVLSecondEquipmentPanel* device = DeviceOf(ACard);
        // Later steps depend on this filter: Count needs one of the two actuation types. Grouping
        // by dispatching organization also requires the device to have a dispatcher authority item
        // or a dispatchers management.
        return OVLAPVActuationType(ACard) != TOVLAPVActuationType::aatOther && ACard->GetEstimation() &&
               device &&
               (!byZones || device->GetDispatchersAuthorityItemCount() > 0 ||
                device->GetDispatchersManagement());
      });
  SetProgress(33);
  const TOVLReportItemList* chosen = GetEnergyObjectGroupItems();
  // The item list is still empty here, so a return without chosen groups, or after a cancel, ends
  // with a table made from no items.
  InitTableData(FReportItems);
  if (!chosen || IsBuildCancelled()) return;

  // The keys of an energy object are the same for all its cards: walked once per object; so is an
  // equipment's key text for its cards.
  QHash<const TOVLEnergyObject*, QList<TOVLAPVKey>> keysOf;
  QHash<const TOVLPrimaryEquipment*, std::pair<QString, size_t>> equipmentKeys;
  // Parallel to cards, one entry per counted card. A cancel leaves it shorter, so the return after
  // the loop has to come before the code that indexes it by card.
  std::vector<TOVLEnergyObject*> objects;
  objects.reserve(static_cast<size_t>(cards.size()));
  for (int i = 0; i < cards.size() && !IsBuildCancelled(); ++i) {
    const TOVLFunctionCard* card = cards[i];
    TOVLEnergyObject* object = EnergyObjectOf(card);
    objects.push_back(object);
    auto found = keysOf.find(object);
    // The keys run from the object up through its parents in the chosen list to the root item, for
    // example object, enterprise, root. The object's own key is added even if it was not chosen. A
    // null object yields the root key only, so its cards still reach the total.
    if (found == keysOf.end()) {
      QList<TOVLAPVKey> keys;
      for (TBaseClassifierItem* item = object; item; item = OVLReportGetParent(grouping, item, chosen))
        keys.append({item, nullptr});
      keys.append({FRootItem.get(), nullptr});
      found = keysOf.insert(object, keys);
    }
    const TOVLEventCard* event = card->GetEventCard();
    const TOVLPrimaryEquipment* equipment = event ? event->GetPrimaryEquipment() : nullptr;
    auto key = equipmentKeys.find(equipment);
    if (key == equipmentKeys.end()) {
      const QString text = TPEEstimationItem::KeyOf(equipment);
      key = equipmentKeys.insert(equipment, {text, qHash(text)});
    }
    Count(card, TPEEstimationItem::FromCard(card, object, key->first, key->second), {object, equipment},
          *found);
    SetProgress(20 + (i + 1) * 50 / static_cast<int>(cards.size()));
  }
  if (IsBuildCancelled()) return;

  // Every item at or above a counted energy object, and the primary equipments at each object.
  QSet<const TBaseClassifierItem*> reached;
  QHash<const TOVLEnergyObject*, QList<TOVLPrimaryEquipment*>> equipmentsAt;
  QSet<std::pair<const TOVLEnergyObject*, const TOVLPrimaryEquipment*>> listed;
  for (qsizetype c = 0; c < cards.size(); ++c) {
    const TOVLFunctionCard* card = cards[c];
    // An item already in the set had its ancestors added earlier, so the climb can stop there.
    // Parents are taken without regard to the chosen list, unlike the counting keys.
    for (const TBaseClassifierItem* item = objects[static_cast<size_t>(c)]; item && !reached.contains(item);
         item = OVLReportGetParent(grouping, item))
      reached.insert(item);
    const TOVLEventCard* event = card->GetEventCard();
    TOVLPrimaryEquipment* equipment = event ? event->GetPrimaryEquipment() : nullptr;
    if (!equipment) continue;
    // An equipment is listed at each of its energy objects, not just at the one whose device made
    // the card. A line between A and B with a card only at A also gets a row under B, if B is
    // listed, with "-" as its share.
    for (int i = 0; i < equipment->GetEnergyObjectCount(); ++i) {
      const TOVLEnergyObject* at = equipment->GetEnergyObject(i);
      if (!listed.contains({at, equipment})) {
        listed.insert({at, equipment});
        equipmentsAt[at].append(equipment);
      }
    }
  }
  for (auto& list : equipmentsAt)
    std::sort(list.begin(), list.end(), [](const TOVLPrimaryEquipment* A, const TOVLPrimaryEquipment* B) {
      return OVLGetDisplayText(A) < OVLGetDisplayText(B);
    });
  // The parent row of each row: a primary equipment under its object, else the nearest listed ancestor.
  QList<int> parentOf;
  QHash<const TBaseClassifierItem*, int> rowOfItem;
  for (int i = 0; i < chosen->GetCount(); ++i) {
    TBaseClassifierItem* item = chosen->GetItem(i);
    // Chosen items without any counted card below them get no row, and an item chosen twice gets
    // one.
    if (!reached.contains(item) || rowOfItem.contains(item)) continue;
    rowOfItem.insert(item, static_cast<int>(FReportItems.size()));
    FReportItems.append(item);
    parentOf.append(-2);  // resolved below, once every listed item is known
    if (auto* object = ObjectCast<TOVLEnergyObject>(item)) {
      const int objectRow = static_cast<int>(FReportItems.size()) - 1;
      // Equipment rows directly follow their object's row. The same equipment under two objects
      // needs two separate items, since each row is looked up by object and equipment together.
      for (TOVLPrimaryEquipment* equipment : equipmentsAt.value(object)) {
        FFakeClassifierItems.push_back(
            std::make_unique<TPrimaryEquipmentWithEnergyObjectClassifierItem>(equipment, object));
        FReportItems.append(FFakeClassifierItems.back().get());
        parentOf.append(objectRow);
      }
    }
    SetProgress(80 + (i + 1) * 10 / chosen->GetCount());
  }
  // Holds just the items that have a row, so the parent search skips chosen items that were left
  // out and finds the nearest one shown.
  TOVLReportItemList listedItems;
  for (const TBaseClassifierItem* item : rowOfItem.keys())
    listedItems.AddItem(const_cast<TBaseClassifierItem*>(item));
  QList<QList<int>> children(parentOf.size());
  QList<int> roots;
  for (int i = 0; i < parentOf.size(); ++i) {
    // A second pass, because a parent may stand later in the chosen list than its child. -1 marks
    // a root row; equipment rows already have their parent.
    if (parentOf[i] == -2) {
      TBaseClassifierItem* parent = OVLReportGetParent(grouping, FReportItems[i], &listedItems);
      parentOf[i] = parent ? rowOfItem.value(parent, -1) : -1;
    }
    (parentOf[i] < 0 ? roots : children[parentOf[i]]).append(i);
  }
  // Numbers depth-first, children in row order; the k-th number goes to the k-th row.
  const std::function<void(const QList<int>&, const QString&)> number = [&](const QList<int>& ARows,
                                                                            const QString& APrefix) {
    // Counting restarts for each list of siblings: one root with two children gives "1.", "1.1."
    // and "1.2.".
    int n = 0;
    for (const int row : ARows) {
      const QString text = APrefix + QString::number(++n) + u'.';
      FItemNumbers.append(text);
      number(children[row], text);
    }
  };
  number(roots, QString());
  SetProgress(95);
  InitTableData(FReportItems);
  SetProgress(100);
  for (const auto& row : FTableData) {
    // The lookup key must have the form Count used: object and equipment for an equipment row, the
    // item with a null equipment for any other.
    TBaseClassifierItem* item = row->GetClassifierItem();
    if (const auto* equipment = ObjectCast<TPrimaryEquipmentWithEnergyObjectClassifierItem>(item))
      Fill(row.get(), {equipment->GetEnergyObject(), equipment->GetPrimaryEquipment()});
    else
      Fill(row.get(), {item, nullptr});
  }
  Fill(GetTotalTableItem(), {FRootItem.get(), nullptr});
}

// Serves table rows and the total alike. An invalid QVariant means an unknown column; a known one
// must always return a valid value, since GetVar treats an invalid one as an error.
QVariant TOVLAPVStatsDataSet::ColumnValue(const TOVLSEBuildedReportTableItem* ARow, const QString& AName) {
  if (KCountColumns.contains(AName)) return ARow->GetColValue(AName).toInt();
  if (KTextColumns.contains(AName)) return ARow->GetColValueOrDefault(AName, u"-"_s).toString();
  if (const auto percent = KPercentColumns.constFind(AName); percent != KPercentColumns.constEnd())
    return TReportValueFormatter::GetFormattedPercentValue(
        ARow->GetColValue(percent->Value).toInt(),
        ARow->GetColValue(percent->First).toInt() + ARow->GetColValue(percent->Second).toInt());
  return {};
}

QVariant TOVLAPVStatsDataSet::GetVar(const QString& AName, int AnIndex) {
  const auto& rows = FReportData->GetTableData();
  if (AnIndex < 0 || AnIndex >= static_cast<int>(rows.size()))
    throw EAssertionFailed(u"Неверный номер строки отчета: %1"_s.arg(AnIndex));
  const TOVLSEBuildedReportTableItem* row = rows[static_cast<size_t>(AnIndex)].get();
  const QString number = FReportData->GetItemNumbers().value(AnIndex);
  if (AName == u"A") {
    const TBaseClassifierItem* item = row->GetClassifierItem();
    if (const auto* equipment = ObjectCast<TPrimaryEquipmentWithEnergyObjectClassifierItem>(item))
      item = equipment->GetPrimaryEquipment();
    // The indent is one space per level, taken from the dots of the number: "1.2." gives two
    // spaces.
    return QString(QString(number.count(u'.'), u' ') + OVLGetDisplayText(item));
  }
  if (AName == u"Number") return number;
  const QVariant value = ColumnValue(row, AName);
  if (!value.isValid()) throw EAssertionFailed(u"Неизвестное поле отчета: %1"_s.arg(AName));
  return value;
}

QVariant TOVLAPVStatsReport::GetVar(const QString& AName) {
  static const TOVLReportVariables vars({u"U"_s, u"Date1"_s, u"Date2"_s, u"GroupType"_s, u"GroupItemList"_s,
                                         u"Executor"_s, u"ExecutorPhone"_s, u"Execution"_s,
                                         u"SecondEquipment"_s, u"NoData"_s});
  const TOVLAPVStatsData* data = Data();
  QVariant value;
  if (vars.TryGetVar(
          data, AName, [data] { return TOVLReportVariables::HasGroupItems(data); }, value))
    return value;
  // Answered with their own names before the prefix is cut off; otherwise "TotalAll" would be
  // looked up as a column "All".
  if (AName == u"TotalAll" || AName == u"TotalOAPV" || AName == u"TotalTAPV") return AName;
  if (!AName.startsWith(u"Total")) return {};
  // The rest after "Total" is the column: "TotalB" reads column B of the total row.
  const QString column = AName.mid(5);
  // A missing text column of the total reads 0.
  if (KTextColumns.contains(column)) return data->GetTotalTableItem()->GetColValueOrDefault(column, 0);
  return TOVLAPVStatsDataSet::ColumnValue(data->GetTotalTableItem(), column);
}

// Only the count columns are charted; shares and percents are left out.
QList<TOVLStatChartReport::TSeries> TOVLAPVStatsChartReport::Series() const {
  return {{u"ОАПВ и ТАПВ, правильно, всего"_s, u"B"_s},
          {u"ОАПВ и ТАПВ, правильно, из них успешно"_s, u"D"_s},
          {u"ОАПВ и ТАПВ, неправильно"_s, u"F"_s},
          {u"ОАПВ, правильно, всего"_s, u"H"_s},
          {u"ОАПВ, правильно, из них успешно"_s, u"J"_s},
          {u"ОАПВ, неправильно"_s, u"L"_s},
          {u"ТАПВ, правильно, всего"_s, u"N"_s},
          {u"ТАПВ, правильно, из них успешно"_s, u"P"_s},
          {u"ТАПВ, неправильно"_s, u"R"_s}};
}

TOVLAPVStatsReportForm::TOVLAPVStatsReportForm(QWidget* AParent) : TOVLReportForm(AParent) {
  // Called with each created page; the cast picks out the page of functions and leaves the others
  // as they are. The lambdas capture nothing, so they do not depend on the form's lifetime.
  FOnAfterCreateSettingsPage = [](IReportSettingsPage* APage) {
    if (auto* functions = dynamic_cast<TSecondEquipmentReportSettingsPage*>(APage))
      functions->SetAdditionalFilter([](TBaseClassifierItem* AnItem) {
        // Offers only functions whose name belongs to the registration group СА; an item of
        // another class, or without a name or group, is turned down. This narrows the choice on
        // the page only: Build recognises ОАПВ and ТАПВ by the name text.
        const auto* function = ObjectCast<TOVLSecondEquipment>(AnItem);
        const TOVLSecondEquipmentName* name = function ? function->GetSecondEquipmentName() : nullptr;
        return name && name->GetRegistrationGroup() && name->GetRegistrationGroup()->GetShortName() == u"СА";
      });
  };
}

TOVLReportSettingsPageTypeList TOVLAPVStatsReportForm::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspVoltage, rspGroupView, rspPrimaryEquipment, rspExecution,
                             rspSecondEquipment, rspExecutorName});
}
