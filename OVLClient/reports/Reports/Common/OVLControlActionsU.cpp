/*
 * Tallies the function cards of the registered event book into four tables: rows per group and
 * power system, a summary of the standard groups, volume shares, and counts per power system.
 * Build resets the tables, seeds the groups and makes one pass over the events, dropping
 * unsuitable cards before a counter moves; the shares come last because they need the final
 * volumes. The tables are tied by position: an index into PowerSystemNames or KStandardGroups is
 * also the index into the matching count array.
 */
#include "Reports/Common/OVLControlActionsU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/OVLBaseReportDataU.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// The position here is the slot in FRight and FWrong and, plus one, the digit in the field name:
// ОГ at 3 is read as "A4Right". Reordering the names shifts the summary columns, and a fifth one
// would overrun the four-element arrays.
const QStringList KStandardGroups{u"АЧР"_s, u"ОН"_s, u"АЗГ"_s, u"ОГ"_s};

}  // namespace

QVariant TGroupDataItem::Value(const QString& AField) const {
  // Built once, on the first call; the member pointers let a single lookup serve all eight
  // figures. The power system name is text, so it is answered apart from this table.
  static const QHash<QString, double TGroupDataItem::*> fields{
      {u"RightCount"_s, &TGroupDataItem::FRightActionCount},
      {u"RightUV"_s, &TGroupDataItem::FRightUV},
      {u"WrongFalseCount"_s, &TGroupDataItem::FWrongFalseCount},
      {u"WrongFalseUV"_s, &TGroupDataItem::FWrongFalseUV},
      {u"WrongHighCount"_s, &TGroupDataItem::FWrongHighCount},
      {u"WrongHighUV"_s, &TGroupDataItem::FWrongHighUV},
      {u"WrongRefuseCount"_s, &TGroupDataItem::FWrongRefuseCount},
      {u"WrongRefuseUV"_s, &TGroupDataItem::FWrongRefuseUV}};
  if (AField == u"PowerSystem") return FPowerSystemName;
  const auto found = fields.constFind(AField);
  return found == fields.constEnd() ? QVariant() : QVariant(this->*(*found));
}

QVariant TSummaryTableItem::Value(const QString& AField) const {
  if (AField == u"PowerSystem") return FPowerSystemName;
  // "A<n>Right" or "A<n>Wrong", n from 1 to 4.
  if (AField.size() != 7) return {};
  // The length check above makes AField[1] a valid position. "A3Wrong" gives index 2, while
  // "A5Wrong" gives an invalid value.
  if (!AField.startsWith(u'A') || AField[1] < u'1' || AField[1] > u'4') return {};
  const auto index = static_cast<size_t>(AField[1].unicode() - u'1');
  if (AField.mid(2) == u"Right") return FRight[index];
  if (AField.mid(2) == u"Wrong") return FWrong[index];
  return {};
}

QString TChartItem::Ident() const {
  // The percent is rounded to a whole number and padded with a space to two characters: 7.6 gives
  // " 8" and 25.2 gives "25".
  return u"%1 (МВт) %2%"_s.arg(FGroupName, QString::asprintf("%2.f", FPercent));
}

// Build uses the index in this list as the slot in FPSValues, so the list must keep seven names,
// spelled exactly like the short names of the enterprises it is matched against.
const QStringList& TOVLControlActionFigures::PowerSystemNames() {
  static const QStringList names{u"ОЭС Востока"_s,       u"ОЭС Сибири"_s, u"ОЭС Урала"_s,
                                 u"ОЭС Средней Волги"_s, u"ОЭС Юга"_s,    u"ОЭС Центра"_s,
                                 u"ОЭС Северо-Запада"_s};
  return names;
}

const TPSChartItem* TOVLControlActionFigures::FindGroup(const QString& AGroupIdent) const {
  for (const TPSChartItem& item : FPSChart)
    if (item.FGroupIdent == AGroupIdent) return &item;
  return nullptr;
}

// Finds the column or appends an empty one. The next append may move the items, so the reference
// is to be used at once and not kept.
TPSChartItem& TOVLControlActionFigures::RegisterGroup(const QString& AGroupIdent) {
  for (TPSChartItem& item : FPSChart)
    if (item.FGroupIdent == AGroupIdent) return item;
  FPSChart.append({AGroupIdent, {}});
  return FPSChart.last();
}

TChartItem& TOVLControlActionFigures::ChartItem(const QString& AGroupName) {
  for (TChartItem& item : FChart)
    if (item.FGroupName == AGroupName) return item;
  FChart.append({AGroupName, 0, 0});
  return FChart.last();
}

void TOVLControlActionFigures::Build(const TOVLBaseReportData* AData, const TOVLSEGroupTable& ATable) {
  FGroups.clear();
  FSummary.clear();
  FChart.clear();
  FPSChart.clear();
  for (int i = 0; i < ATable.GetCount(); ++i) {
    const QString& name = ATable.GetDeviceTypeGroup(i).GetTypeName();
    FGroups.append({name, {}});
    // Both columns of every group, so a group without wrong actuations still charts zeros.
    RegisterGroup(name + u"_R");
    RegisterGroup(name + u"_W");
  }
  auto* book = ClassifiersController()->Get<TOVLEventCards>();
  const TOVLReportItemList* chosen = AData->GetEnergyObjectGroupItems();
  // Without a book or chosen items nothing is tallied, yet the seeded groups stay and the chart
  // still gets its zero items below.
  if (book && chosen && !chosen->IsEmpty()) {
    const TOVLEnergyObjectsGroupType grouping = AData->GetEnergyObjectGroupType();
    // Energy objects repeat on many cards: their power system and their place under the chosen items
    // are found once.
    QHash<const TOVLEnergyObject*, int> powerSystemOf;
    QHash<const TOVLEnergyObject*, bool> chosenObject;
    const auto powerSystem = [&powerSystemOf](const TOVLEnergyObject* AnObject) {
      const auto found = powerSystemOf.constFind(AnObject);
      if (found != powerSystemOf.constEnd()) return *found;
      // Climbs from the object's own enterprise through its parents until a short name is one of
      // the seven. A miss is cached as -1 too, so the climb is not repeated for that object.
      int index = -1;
      for (const TBaseHierarchyClassifierItem* item = AnObject->GetTESNEnterprise(); item && index < 0;
           item = item->GetParent())
        index = static_cast<int>(
            PowerSystemNames().indexOf(static_cast<const TOVLTESNEnterprise*>(item)->GetShortName()));
      powerSystemOf.insert(AnObject, index);
      return index;
    };
    for (int i = 0; i < book->GetItemCount(); ++i) {
      const TOVLEventCard* event = book->GetItem(i);
      if (!OVLReportFilterByDate(event->GetTimestamp(), AData->GetStartDate(), AData->GetEndDate())) continue;
      const TOVLPrimaryEquipment* equipment = event->GetPrimaryEquipment();
      const TBaseClassifierItem* voltage = equipment ? equipment->GetVoltage() : nullptr;
      // Equipment without a voltage passes this criterion; only a known voltage is checked against
      // the list.
      if (voltage && !TReportHelpers::IsListContains(AData->GetVoltages(), voltage)) continue;
      int system = -1;
      // The first energy object with a known power system decides for the whole event. An event
      // without equipment keeps -1 and is dropped.
      for (int j = 0; equipment && j < equipment->GetEnergyObjectCount() && system < 0; ++j)
        if (const TOVLEnergyObject* object = equipment->GetEnergyObject(j)) system = powerSystem(object);
      if (system < 0) continue;
      const QString& systemName = PowerSystemNames()[system];
      for (int j = 0; j < event->GetFunctionCards().GetCount(); ++j) {
        const TOVLFunctionCard* card = event->GetFunctionCards().GetItem(j);
        const TOVLSecondEquipment* function = card->GetSecondEquipment();
        const TOVLSecondEquipmentPanel* device = function ? function->GetSecondEquipmentPanel() : nullptr;
        const TOVLEnergyObject* object = device ? device->GetEnergyObject() : nullptr;
        // The chosen items are tested against the object of the card's device, whereas the power
        // system came from the event's primary equipment. A found object also implies that
        // function is not null.
        if (!object || !function->GetSecondEquipmentName() || !card->GetEstimation()) continue;
        auto underChosen = chosenObject.constFind(object);
        if (underChosen == chosenObject.constEnd())
          underChosen =
              chosenObject.insert(object, OVLReportFilterByGroupItemTotal(object, grouping, chosen));
        if (!*underChosen) continue;
        const int groupIndex = ATable.FindGroup(function->GetSecondEquipmentName()->GetShortName().trimmed());
        if (groupIndex < 0) continue;
        TOVLGroupFigures& group = FGroups[groupIndex];
        TGroupDataItem* row = nullptr;
        for (TGroupDataItem& item : group.FItems)
          if (item.FPowerSystemName == systemName) row = &item;
        // The row is added before the estimation is examined, so a card with any other estimation
        // can still leave a row of zeros for its power system.
        if (!row) {
          group.FItems.append(TGroupDataItem{});
          row = &group.FItems.last();
          row->FPowerSystemName = systemName;
        }
        const QString estimation = card->GetEstimation()->GetShortName();
        const bool right = estimation == u"П" || estimation == u"ПУ" || estimation == u"ПН" ||
                           estimation == u"ПУ1" || estimation == u"ПУ2";
        const bool wrong = estimation == u"НЛ" || estimation == u"НО" || estimation == u"НИ";
        // Other estimations are dropped here, so the last branch below can only mean НО.
        if (!right && !wrong) continue;
        const int count = card->GetActuationCount();
        const double volume = card->GetControlActionCapacity();
        if (right) {
          row->FRightActionCount += count;
          row->FRightUV += volume;
        } else if (estimation == u"НЛ") {
          row->FWrongFalseCount += count;
          row->FWrongFalseUV += volume;
        } else if (estimation == u"НИ") {
          row->FWrongHighCount += count;
          row->FWrongHighUV += volume;
        } else {
          row->FWrongRefuseCount += count;
          row->FWrongRefuseUV += volume;
        }
        // Only the standard groups reach the summary, where the three kinds of wrong actuation
        // share one counter: 2 for НЛ and 1 for НО make 3 in FWrong.
        if (const auto standard = KStandardGroups.indexOf(group.FIdent); standard >= 0) {
          TSummaryTableItem* summary = nullptr;
          for (TSummaryTableItem& item : FSummary)
            if (item.FPowerSystemName == systemName) summary = &item;
          if (!summary) {
            FSummary.append({systemName, {}, {}});
            summary = &FSummary.last();
          }
          (right ? summary->FRight : summary->FWrong)[static_cast<size_t>(standard)] += count;
        }
        // Right and wrong volumes of every group reach its chart item alike.
        ChartItem(group.FIdent).FSumUValue += volume;
        // Build has already registered both columns of the group, so this finds an existing one.
        RegisterGroup(group.FIdent + (right ? u"_R" : u"_W")).FPSValues[static_cast<size_t>(system)] += count;
      }
    }
  }
  double total = 0;
  // ChartItem also creates the item of a group that had no cards, so those follow the groups
  // already met, with zero volume.
  for (const TOVLGroupFigures& group : std::as_const(FGroups)) total += ChartItem(group.FIdent).FSumUValue;
  // A zero total leaves the shares at 0 instead of dividing by it. Volumes of 30 and 90 give 25
  // and 75 percent.
  if (total > 0)
    for (TChartItem& item : FChart) item.FPercent = item.FSumUValue / (total / 100);
}
