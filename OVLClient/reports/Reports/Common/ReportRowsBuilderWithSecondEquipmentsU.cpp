/*
 * Counts actuation parameters for functions and devices from the report's cards, turns each count
 * into a coefficient and lays the coefficients out as rows. Two card passes, first over function
 * cards and then over device cards, fill one shared set of counters. The loop over those counters
 * feeds both the overall mean and the values per item. The tree and the rows come last, because
 * they draw on the items and values gathered before.
 */
#include "Reports/Common/ReportRowsBuilderWithSecondEquipmentsU.h"

#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/OVLCardFilterU.h"

namespace {

// The registration group of the function's standard function; "Не определено" when it has none.
QString ColumnOf(const TOVLSecondEquipment* AFunction) {
  const TOVLSecondEquipmentName* name = AFunction->GetSecondEquipmentName();
  return name ? name->GetRegistrationGroupShortName() : AFunction->GetRegistrationGroupShortName();
}

}  // namespace

TDataRowList TReportRowsBuilderWithSecondEquipments::BuildRows(const TOVLBaseReportData* AReportData,
                                                               const TCalculateFunction& ACalculationFunction,
                                                               const QStringList& AColumns) {
  TReportChosenParents chosen(AReportData->GetEnergyObjectGroupType(),
                              AReportData->GetEnergyObjectGroupItems());
  // Both match states are given this one set, so the tree created from it covers what either pass
  // matched.
  QSet<const TBaseClassifierItem*> allItems;
  TReportMatchState functions(chosen, allItems);
  TReportMatchState panels(chosen, allItems);

  TActuationCounters counters;
  const auto functionCards = TOVLCardFilter::GetCards<TOVLFunctionCard>(
      AReportData, TReportRowsBuilder::SecondEquipmentCardFilters() | cftFunctionName,
      TReportRowsBuilder::ProgressBetween(0, 40), [&](const TOVLFunctionCard* ACard) {
        return TReportRowsBuilder::ProcessFunctionCardMatch(ACard, functions);
      });
  counters.Reserve(functionCards.size());
  for (TOVLFunctionCard* card : functionCards)
    TReportRowsBuilder::CalculateParameters(card, card->GetSecondEquipment(), counters);
  // A cancelled build gives an empty list instead of rows from incomplete counters; the check is
  // repeated after the device pass.
  if (AReportData->IsBuildCancelled()) return {};
  TReportRowsBuilder::CalculateSecondEquipmentPanelParameters(
      AReportData,
      [&](const TOVLSecondEquipmentCard* ACard) {
        return TReportRowsBuilder::ProcessSecondEquipmentCardMatch(ACard, panels);
      },
      counters, 40, 80);
  if (AReportData->IsBuildCancelled()) return {};

  const bool equipmentRows = AReportData->GetTreeSelectionMode() == tsmAllBranch;
  TReportCofficientData mean;
  TItemToCofficientDataMap values;
  for (const auto& [equipment, parameters] : counters) {
    if (auto* function = ObjectCast<TOVLSecondEquipment>(equipment)) {
      const QString column = ColumnOf(function);
      const long double value = ACalculationFunction(*parameters, column);
      // A function's own value is kept only in whole-branch mode, where it gets a node; the mean
      // takes it in either mode.
      if (equipmentRows) TReportRowsBuilder::AddCofficientValue(function, column, values, value);
      mean.AddCofficientValue(column, value);
      // A function without a device still counts in the mean but adds nothing to a device or its
      // parents.
      if (TOVLSecondEquipmentPanel* panel = function->GetSecondEquipmentPanel())
        TReportRowsBuilder::CalculateItemAndParentCoefficentValues(panel, column, chosen, values, value,
                                                                   equipmentRows);
    } else {
      TReportRowsBuilder::CalculateSecondEquipmentPanelCoefficentValues(
          equipment, KSecondEquipmentPanelColumn, *parameters, mean, values, chosen, ACalculationFunction,
          equipmentRows);
    }
  }

  const TReportTreeNodePtr root = TReportRowsBuilder::CreateItemTree(allItems, AReportData);
  if (equipmentRows)
    TReportRowsBuilder::CreateNodes(
        root, functions.Parents, [](TBaseClassifierItem* AFunction, TReportTreeNodeEditor& ALeaf) {
          // The cast relies on functions.Parents being filled from function cards only. The device
          // node must exist first, as the function is hung beneath it.
          auto* panel = static_cast<TOVLSecondEquipment*>(AFunction)->GetSecondEquipmentPanel();
          const TReportTreeNodePtr panelNode = ALeaf.GetOrCreateChild(panel);
          if (auto* editor = dynamic_cast<TReportTreeNodeEditor*>(panelNode.get()))
            editor->GetOrCreateChild(AFunction);
        });
  return TReportRowsBuilder::CreateCofficientRows(root, AColumns, mean, values, AReportData);
}
