/*
 * Builds the rows of a coefficient report that counts by device. The column rule reduces the
 * functions of each device to one column and a set of standard names; BuildRows keeps the devices
 * that have a column and a chosen name, and counts their cards. Each device then yields a value
 * for its own column and one for the total column, and TReportRowsBuilder turns the sums into
 * rows.
 */
#include "Reports/Common/ReportRowsBuilderWithSecondEquipmentPanelsU.h"

#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/OVLReportHelpersU.h"

namespace {

const QString KRegGroupPA = QStringLiteral("ПА");
const QString KRegGroupUPASK = QStringLiteral("УПАСК");

}  // namespace

TCoefficientPanelColumnRule::TCoefficientPanelColumnRule(const QStringList& AColumns)
    : FValidGroups(AColumns.cbegin(), AColumns.cend()) {
  // These groups are valid even when the report has no column for them. РА is the only one of the
  // four that NextColumn does not treat as optional, so it does influence the column.
  for (const QString& group :
       {QStringLiteral("РАС"), QStringLiteral("СМПР"), QStringLiteral("ОМП"), QStringLiteral("РА")})
    FValidGroups.insert(group);
}

bool TCoefficientPanelColumnRule::IsOptionalGroup(const QString& ARegGroup) {
  return ARegGroup == u"РАС" || ARegGroup == u"СМПР" || ARegGroup == u"ОМП";
}

// Folds one more group into the column found so far. ПА and УПАСК together give ПА; any other mix
// of two different groups gives KMfuRegGroup, which then stays. The result does not depend on the
// order of the functions.
QString TCoefficientPanelColumnRule::NextColumn(const QString& AColumn, const QString& ARegGroup) {
  if (IsOptionalGroup(ARegGroup)) return AColumn;
  if (AColumn.isEmpty()) return ARegGroup;
  if (AColumn == KMfuRegGroup || AColumn == ARegGroup) return AColumn;
  if ((AColumn == KRegGroupUPASK && ARegGroup == KRegGroupPA) ||
      (AColumn == KRegGroupPA && ARegGroup == KRegGroupUPASK))
    return KRegGroupPA;
  return KMfuRegGroup;
}

bool TCoefficientPanelColumnRule::AddFunction(const TOVLSecondEquipment* AFunction,
                                              TPanelColumnState& AState) const {
  // Recorded before the group is tested, so the name enters AState even when the function has no
  // valid group and leaves the column alone.
  if (TOVLSecondEquipmentName* name = AFunction->GetSecondEquipmentName())
    AState.SecondEquipmentNames.insert(name);
  const QString group = AFunction->GetRegistrationGroupShortName();
  if (!FValidGroups.contains(group)) return false;
  AState.Column = NextColumn(AState.Column, group);
  return true;
}

TDataRowList TReportRowsBuilderWithSecondEquipmentPanels::BuildRows(
    const TOVLBaseReportData* AReportData, const TCalculateFunction& ACalculationFunction,
    const QStringList& AColumns) {
  TReportChosenParents chosen(AReportData->GetEnergyObjectGroupType(),
                              AReportData->GetEnergyObjectGroupItems());
  QSet<const TBaseClassifierItem*> allItems;
  // Holds references to chosen and allItems, so both have to be declared before it and outlive it.
  TReportMatchState panels(chosen, allItems);

  // Devices with a column and a chosen standard function name.
  const TPanelGroupStates<TPanelColumnState> states =
      OVLFoldPanelFunctions(TCoefficientPanelColumnRule(AColumns));
  QHash<const TBaseClassifierItem*, QString> panelToColumn;
  for (const auto& [panel, state] : states.States) {
    // The column is empty when the device had no valid function or only optional ones.
    if (state.Column.isEmpty()) continue;
    for (const TBaseClassifierItem* name : state.SecondEquipmentNames)
      if (TReportHelpers::IsListContains(AReportData->GetSecondEquipmentNames(), name)) {
        panelToColumn.insert(panel, state.Column);
        break;
      }
  }

  TActuationCounters counters;
  TReportRowsBuilder::CalculateSecondEquipmentPanelParameters(
      AReportData,
      [&](const TOVLSecondEquipmentCard* ACard) {
        // The column test comes first because the match records ancestors in allItems. The other
        // way round, devices that are not counted would bring groups without values into the tree.
        return panelToColumn.contains(ACard->GetSecondEquipment()) &&
               TReportRowsBuilder::ProcessSecondEquipmentCardMatch(ACard, panels);
      },
      counters, 0, 80);
  // After a cancel the counters may cover only part of the cards, so no figures are made from
  // them.
  if (AReportData->IsBuildCancelled()) return {};

  // Must agree with the mode test in CreatePanelCofficientRows, which decides whether devices get
  // rows that read these values.
  const bool deviceRows = AReportData->GetTreeSelectionMode() == tsmAllBranch;
  TReportCofficientData mean;
  TItemToCofficientDataMap values;
  for (const auto& [panel, parameters] : counters) {
    TReportRowsBuilder::CalculateSecondEquipmentPanelCoefficentValues(panel, panelToColumn.value(panel),
                                                                      *parameters, mean, values, chosen,
                                                                      ACalculationFunction, deviceRows);
    // The same counters go in again under the total column, since the formula is given the column
    // and may depend on it.
    TReportRowsBuilder::CalculateSecondEquipmentPanelCoefficentValues(panel, KSecondEquipmentPanelColumn,
                                                                      *parameters, mean, values, chosen,
                                                                      ACalculationFunction, deviceRows);
  }

  return TReportRowsBuilder::CreatePanelCofficientRows(allItems, panels.Parents, AColumns, mean, values,
                                                       AReportData);
}
