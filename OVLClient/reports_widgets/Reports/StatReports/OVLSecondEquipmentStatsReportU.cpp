/*
 * Turns function cards that carry an estimation into counts per chosen territory, organisation or
 * energy object, and serves them to the report and its chart by one-letter column names. Build
 * filters the cards, keeps the chosen items that lie at or above some card's energy object, sums
 * the cards per object and adds each sum to the rows met on the way up. The data set reads rows
 * and the report class reads totals, both from the table Build leaves, so Build has to run before
 * either GetVar. Percents are not stored: they are worked out on reading, from a count and B.
 */
#include "Reports/StatReports/OVLSecondEquipmentStatsReportU.h"

#include "Classifiers/OVLClassifierCommonU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/ReportValueFormatterU.h"
#include "Reports/Common/ReportVariablesU.h"
#include "Reports/OVLReportProgressBarU.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLSecondEquipmentStatsData, TOVLBaseReportData)
OVL_DEFINE_CLASS(TOVLSecondEquipmentStatsReport, TOVLReport)
OVL_DEFINE_CLASS(TOVLSecondEquipmentStatsChartReport, TOVLStatChartReport)
OVL_DEFINE_CLASS(TOVLSecondEquipmentStatsReportForm, TOVLReportForm)

namespace {

const QStringList KCountColumns{u"B"_s, u"C"_s, u"E"_s, u"G"_s, u"I"_s};
// The first letter of a percent name is the count column it is taken from, and both GetVar methods
// rely on that by cutting the name with left(1).
const QStringList KPercentColumns{u"CP"_s, u"EP"_s, u"GP"_s, u"IP"_s};

// The column a kind of actuation counts in besides B; none for atNone.
QString ColumnOf(TActuationType AType) {
  switch (AType) {
    case atRight:
      return u"C"_s;
    // Four kinds share column E, so they cannot be told apart in the rows afterwards.
    case atFake:
    case atFail:
    case atExcessive:
    case atNegative:
      return u"E"_s;
    case atAllow:
      return u"G"_s;
    case atUnknown:
      return u"I"_s;
    case atNone:
      break;
  }
  return {};
}

// Null when the card has no function, the function no device or the device no energy object; Build
// leaves such cards out of the rows and the total.
TOVLEnergyObject* EnergyObjectOf(const TOVLFunctionCard* ACard) {
  const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
  const TOVLSecondEquipmentPanel* device = function ? function->GetSecondEquipmentPanel() : nullptr;
  return device ? device->GetEnergyObject() : nullptr;
}

// The device of the card's function has an operation zone: some dispatcher's authority or management.
bool HasDispatchers(const TOVLFunctionCard* ACard) {
  const TOVLSecondEquipment* function = ACard->GetSecondEquipment();
  const TOVLSecondEquipmentPanel* device = function ? function->GetSecondEquipmentPanel() : nullptr;
  return device && (device->GetDispatchersAuthorityItemCount() > 0 || device->GetDispatchersManagement());
}

}  // namespace

void TOVLSecondEquipmentStatsData::Build() {
  FSelectedEnergyObjectGroupList.Clear();
  FItemNumbers.clear();
  // The table is set up for the emptied list before anything can return early, so a cancelled
  // build or one without chosen items does not go on with the previous selection.
  InitTableData(FSelectedEnergyObjectGroupList);
  const TOVLEnergyObjectsGroupType grouping = GetEnergyObjectGroupType();
  const bool byZones = grouping == TOVLEnergyObjectsGroupType::ByDispatchingOrganization;
  const QList<TOVLFunctionCard*> cards = TOVLCardFilter::GetCards<TOVLFunctionCard>(
      this,
      {cftDate, cftVoltage, cftPrimaryEquipment, cftRegistrationGroup, cftExecution, cftFunction,
       cftNoSignalEstimations},
      [](int APercent) { OVLReportProgressBar()->SetProgress(APercent); },
      [byZones](const TOVLFunctionCard* ACard) {
        // A card without an estimation is never counted. When grouping by dispatching
        // organisation, the card's device must also have an authority or a management.
        return ACard->GetEstimation() && (!byZones || HasDispatchers(ACard));
      });
  const TOVLReportItemList* chosen = GetEnergyObjectGroupItems();
  if (!chosen || IsBuildCancelled()) return;

  // Every item at or above the energy objects of the cards, walked once per object.
  QSet<const TBaseClassifierItem*> reached;
  QHash<const TOVLEnergyObject*, bool> objectCounts;  // the object lies under a chosen item
  for (const TOVLFunctionCard* card : cards) {
    const TOVLEnergyObject* object = EnergyObjectOf(card);
    if (!object || objectCounts.contains(object)) continue;
    bool counts = false;
    for (const TBaseClassifierItem* item = object; item; item = OVLReportGetParent(grouping, item)) {
      reached.insert(item);
      // The walk goes on after a chosen item is found, because the chosen items further up must
      // get into reached too or they would lose their rows.
      counts = counts || chosen->ContainsItem(item);
    }
    objectCounts.insert(object, counts);
  }
  // Going through the chosen list rather than the set keeps the chosen order; an item chosen twice
  // gets one row.
  for (TBaseClassifierItem* item : *chosen)
    if (reached.contains(item) && !FSelectedEnergyObjectGroupList.ContainsItem(item))
      FSelectedEnergyObjectGroupList.AddItem(item);
  OVLFillItemNumbers(grouping, FSelectedEnergyObjectGroupList, FItemNumbers);
  // The second set-up makes the rows for the reduced list; FindTableDataItem below depends on it.
  InitTableData(FSelectedEnergyObjectGroupList);
  // The cards are summed per energy object first, so the walk up the grouping is made once per object;
  // a card under no chosen item counts nowhere, not even in the total.
  std::vector<std::pair<TBaseClassifierItem*, std::unique_ptr<TOVLSEBuildedReportTableItem>>> sums;
  // These pointers stay good while sums grows, since the vector moves the unique_ptrs and not the
  // items they own.
  QHash<const TOVLEnergyObject*, TOVLSEBuildedReportTableItem*> sumOf;
  for (TOVLFunctionCard* card : cards) {
    TOVLEnergyObject* object = EnergyObjectOf(card);
    // A null object was never put into objectCounts, so the default false drops it here together
    // with objects under no chosen item.
    if (!objectCounts.value(object, false)) continue;
    // A reference to the hash slot: filling sum below also records the new item for the object's
    // next card.
    TOVLSEBuildedReportTableItem*& sum = sumOf[object];
    if (!sum) {
      sums.emplace_back(object, std::make_unique<TOVLSEBuildedReportTableItem>());
      sum = sums.back().second.get();
    }
    AddCardValue(sum, card);
  }
  const auto add = [](TOVLSEBuildedReportTableItem* ARow, const TOVLSEBuildedReportTableItem& ASum) {
    for (auto it = ASum.GetIntegers().constBegin(); it != ASum.GetIntegers().constEnd(); ++it)
      ARow->AddColValue(it.key(), it.value());
  };
  // With 3 cards on one object, 2 of them right, the sum is B 3, C 2. It is added to the object's
  // row if it has one and to each row found above it, while items without a row are just passed
  // through.
  for (const auto& [object, sum] : sums) {
    for (TBaseClassifierItem* item = object; item;
         item = ovl_detail::ReportParentInGroup(grouping, item, chosen))
      if (TOVLSEBuildedReportTableItem* row = FindTableDataItem(item)) add(row, *sum);
    // Added once per object outside the walk, so nested rows do not inflate the total: an object
    // and its parent may both show 3, and the total still gets 3.
    add(GetTotalTableItem(), *sum);
  }
}

void TOVLSecondEquipmentStatsData::AddCardValue(TOVLSEBuildedReportTableItem* ARow,
                                                TOVLBaseEstimatedCard* ACard) {
  ARow->AddColValue(u"B"_s, 1);
  const QString column = ColumnOf(OVLGetActuationType(ACard));
  if (!column.isEmpty()) ARow->AddColValue(column, 1);
}

QVariant TOVLSecondEquipmentStatsDataSet::GetVar(const QString& AName, int AnIndex) {
  const auto& rows = FReportData->GetTableData();
  if (AnIndex < 0 || AnIndex >= static_cast<int>(rows.size()))
    throw EAssertionFailed(u"Неверный номер строки отчета: %1"_s.arg(AnIndex));
  const TOVLSEBuildedReportTableItem* row = rows[static_cast<size_t>(AnIndex)].get();
  if (AName == u"A")
    return QString(OVLReportGetIndent(FReportData->GetEnergyObjectGroupType(), row->GetClassifierItem(),
                                      &FReportData->GetSelectedEnergyObjectGroupList()) +
                   OVLGetDisplayText(row->GetClassifierItem()));
  if (AName == u"Number") return FReportData->GetItemNumbers().value(row->GetClassifierItem());
  if (KCountColumns.contains(AName)) return row->GetColValue(AName).toInt();
  // "CP" reads C and divides it by B of the same row: C 3 with B 4 is a share of three quarters.
  if (KPercentColumns.contains(AName))
    return TReportValueFormatter::GetFormattedPercentValue(row->GetColValue(AName.left(1)).toInt(),
                                                           row->GetColValue(u"B"_s).toInt());
  throw EAssertionFailed(u"Неизвестное поле отчета: %1"_s.arg(AName));
}

QVariant TOVLSecondEquipmentStatsReport::GetVar(const QString& AName) {
  static const TOVLReportVariables vars = TOVLReportVariables::Statistical().With({u"SecondEquipment"_s});
  const TOVLSecondEquipmentStatsData* data = Data();
  QVariant value;
  // Something to show once a group item is chosen, counted or not.
  if (vars.TryGetVar(
          data, AName, [data] { return TOVLReportVariables::HasGroupItems(data); }, value))
    return value;
  // "TotalCP" leaves "CP" after the five letters of the prefix. Unlike the data set, which throws,
  // an unknown name here gives an invalid QVariant.
  if (!AName.startsWith(u"Total")) return {};
  const QString column = AName.mid(5);
  const TOVLSEBuildedReportTableItem* total = data->GetTotalTableItem();
  if (KCountColumns.contains(column)) return total->GetColValue(column).toInt();
  if (KPercentColumns.contains(column))
    return TReportValueFormatter::GetFormattedPercentValue(total->GetColValue(column.left(1)).toInt(),
                                                           total->GetColValue(u"B"_s).toInt());
  return {};
}

// The letters must be among KCountColumns, the columns that AddCardValue fills.
QList<TOVLStatChartReport::TSeries> TOVLSecondEquipmentStatsChartReport::Series() const {
  return {{u"Общее количество действий"_s, u"B"_s},
          {u"В том числе \"правильно\""_s, u"C"_s},
          {u"В том числе \"неправильно\""_s, u"E"_s},
          {u"В том числе \"допущено\""_s, u"G"_s},
          {u"В том числе \"не выяснено\""_s, u"I"_s}};
}

TOVLReportSettingsPageTypeList TOVLSecondEquipmentStatsReportForm::GetSettingsPages() {
  return CreatePageTypeList({rspDate, rspVoltage, rspGroupView, rspPrimaryEquipment, rspRegistrationGroup,
                             rspExecution, rspSecondEquipment, rspExecutorName});
}
