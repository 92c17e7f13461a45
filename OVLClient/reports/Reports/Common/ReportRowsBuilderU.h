#pragma once

// The shared steps of the coefficient forms' rows: matching cards to the chosen group items, counting
// actuations per function or device, spreading coefficient values up to the chosen ancestors, and turning
// an item tree into numbered, indented rows with a mean row.
//
//   TReportChosenParents chosen(data->GetEnergyObjectGroupType(), data->GetEnergyObjectGroupItems());
//   QSet<const TBaseClassifierItem*> allItems;
//   TReportMatchState devices(chosen, allItems);
//   TActuationCounters counters;
//   TReportRowsBuilder::CalculateSecondEquipmentPanelParameters(data,
//       [&](const TOVLSecondEquipmentCard* c) { return ProcessSecondEquipmentCardMatch(c, devices); },
//       counters, 0, 80);
//   TReportTreeNodePtr root = TReportRowsBuilder::CreateItemTree(allItems, data);
//   TDataRowList rows = TReportRowsBuilder::CreateCofficientRows(root, columns, mean, values, data);
//
// A row maps "NumberRow", "IdentRow", one key per column and the total column "SecondEquipmentPanelColumn"
// to texts. Runs once per build on the build task.

#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/OVLOrderedMapU.h"
#include "Reports/Common/OVLReportHierarchyCommonU.h"
#include "Reports/Common/ReportRowsU.h"
#include "Reports/Common/ReportTreeNodeNumeratorU.h"
#include "Reports/Common/ReportValueFormatterU.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TOVLBaseEstimatedCard;
class TOVLFunctionCard;
class TOVLSecondEquipmentCard;

inline const QString KSecondEquipmentPanelColumn = QStringLiteral("SecondEquipmentPanelColumn");
inline const QString KNumberRowKey = QStringLiteral("NumberRow");
inline const QString KIdentRowKey = QStringLiteral("IdentRow");

using TDataRowList = QList<TDataRow>;
// The coefficient of one function or device for one column; NaN for none.
using TCalculateFunction =
    std::function<long double(const TIntegerParameters& AParameters, const QString& AColumn)>;
using TAddValuesProc = std::function<void(TDataRow& ARow, const TReportTreeNode& ANode)>;
using TAddFooterRowsProc = std::function<void(TDataRowList& ARows)>;
using TFormatMethod = std::function<QString(const TReportCofficientValue& AValue)>;
// Equipment -> its chosen ancestors, nearest first; equipment in the order first matched.
using TEquipmentToParentsMap = TOVLOrderedMap<TBaseClassifierItem*, QList<TBaseClassifierItem*>>;
// Equipment -> its 8 actuation counters, in the order of its first card.
using TActuationCounters = TOVLOrderedMap<TBaseClassifierItem*, std::optional<TIntegerParameters>>;
using TItemToCofficientDataMap = QHash<const TBaseClassifierItem*, TReportCofficientData>;
// Creates the node or nodes of one equipment under a leaf, through the leaf's editing interface.
using TDoCreateNodeProc = std::function<void(TBaseClassifierItem* AnItem, TReportTreeNodeEditor& AParent)>;

// Which functions or devices count and where: their chosen ancestors, the ones without any, and every
// chosen ancestor met (AllItems, shared by the functions and the devices of one build).
struct TReportMatchState {
  TReportMatchState(TReportChosenParents& AChosenParents, QSet<const TBaseClassifierItem*>& AnAllItems)
      : ChosenParents(AChosenParents), AllItems(AnAllItems) {}

  TReportChosenParents& ChosenParents;
  QSet<const TBaseClassifierItem*>& AllItems;
  TEquipmentToParentsMap Parents;
  QSet<const TBaseClassifierItem*> Excluded;
};

class TReportRowsBuilder final {
 public:
  TReportRowsBuilder() = delete;

  // --- trees ---
  // The item tree of the report's view and chosen group items, limited to AnAllTreeItems.
  static TReportTreeNodePtr CreateItemTree(const QSet<const TBaseClassifierItem*>& AnAllTreeItems,
                                           const TOVLBaseReportData* AReportData);
  // Below every leaf: ADoCreateNode for each equipment whose parents name the leaf's item, in map order.
  static void CreateNodes(const TReportTreeNodePtr& ANode,
                          const TEquipmentToParentsMap& AEquipmentToParentsMap,
                          const TDoCreateNodeProc& ADoCreateNode);
  // Every item of the report's view -> its ancestors; EListError when the view holds an item twice.
  static TChildToAllParentsMap CreateChildToAllParentsMap(const TOVLBaseReportData* AReportData);
  static void AppendChildToParentsMap(const THierarchyViewItem* AViewItem,
                                      TChildToAllParentsMap& AChildToParentsMap);

  // --- matching and counting ---
  // An equipment counts when it has a chosen ancestor; the first time, its ancestors are recorded.
  static bool ProcessEquipmentMatch(TBaseClassifierItem* AnEquipment, TReportMatchState& AState);
  static bool ProcessFunctionCardMatch(const TOVLFunctionCard* ACard, TReportMatchState& AState);
  static bool ProcessSecondEquipmentCardMatch(const TOVLSecondEquipmentCard* ACard,
                                              TReportMatchState& AState);
  // The device cards of the card filter (device criteria) that ASecondEquipmentCardMatch accepts, each
  // counted for its device; progress between AProgressFrom and AProgressTo.
  static void CalculateSecondEquipmentPanelParameters(
      const TOVLBaseReportData* AReportData,
      const std::function<bool(const TOVLSecondEquipmentCard*)>& ASecondEquipmentCardMatch,
      TActuationCounters& AParameters, int AProgressFrom, int AProgressTo);
  // One card for one equipment: its kind of actuation goes up by 1 (EIntOverflow at the integer limit).
  static void CalculateParameters(const TOVLBaseEstimatedCard* ACard, TBaseClassifierItem* ACardEquipment,
                                  TActuationCounters& AParameters);

  // --- coefficients ---
  static void AddCofficientValue(const TBaseClassifierItem* AnItem, const QString& AColumn,
                                 TItemToCofficientDataMap& AnItemToCofficientDataMap, long double AValue);
  // The item and each of its chosen ancestors. Without AnItemRow (the item gets no row: single-item trees)
  // only the ancestors: nothing would read the item's own accumulator.
  static void CalculateItemAndParentCoefficentValues(TBaseClassifierItem* AnItem, const QString& AColumn,
                                                     TReportChosenParents& AChosenParents,
                                                     TItemToCofficientDataMap& AnItemToCofficientDataMap,
                                                     long double AValue, bool AnItemRow = true);
  // The equipment's value of the column, added to the mean and spread from APanel; returns it.
  static long double CalculateSecondEquipmentPanelCoefficentValues(
      TBaseClassifierItem* APanel, const QString& AColumn, const TIntegerParameters& AParametersValue,
      TReportCofficientData& AMeanValue, TItemToCofficientDataMap& AnItemToCofficientDataMap,
      TReportChosenParents& AChosenParents, const TCalculateFunction& ACalculationFunction,
      bool AnItemRow = true);

  // --- rows ---
  static TDataRowList CreateCofficientRows(const TReportTreeNodePtr& ARootNode, const QStringList& AColumns,
                                           const TReportCofficientData& AMeanValue,
                                           const TItemToCofficientDataMap& AnItemToCofficientDataMap,
                                           const TOVLBaseReportData* AReportData);
  // The rows of the item tree over AnAllItems, the devices hung under its leaves when whole branches are
  // shown.
  static TDataRowList CreatePanelCofficientRows(const QSet<const TBaseClassifierItem*>& AnAllItems,
                                                const TEquipmentToParentsMap& APanelToParentsMap,
                                                const QStringList& AColumns,
                                                const TReportCofficientData& AMeanValue,
                                                const TItemToCofficientDataMap& AnItemToCofficientDataMap,
                                                const TOVLBaseReportData* AReportData);
  // One row per node below the root, depth first, each with its number, indent and caption.
  static TDataRowList CreateRows(const TReportTreeNodePtr& ARootNode, const TOVLBaseReportData* AReportData,
                                 const TAddValuesProc& ADoAddValues,
                                 const TAddFooterRowsProc& ADoAddFooterRows);
  static void AddRow(TDataRowList& ARows, const TReportTreeNodePtr& ANode,
                     const TNodeNumbers& ANodeToNumberMap, const TAddValuesProc& ADoAddValues);
  // A function row shows its own values and the mean as total, a device row the means and its own total,
  // a group row means only.
  static void AddCofficientValues(TDataRow& ARow, const TReportTreeNode& ANode, const QStringList& AColumns,
                                  const TItemToCofficientDataMap& AnItemToCofficientDataMap);
  // "Среднее значение:" with the means, when there is a row at all.
  static void AddMeanRow(TDataRowList& ARows, const QStringList& AColumns,
                         const TReportCofficientData& AMeanValue);
  // Each column, then the total column.
  static void AddValues(const TReportCofficientData* AData, TDataRow& ARow, const QStringList& AColumns,
                        const TFormatMethod& AFormatFunction);
  // "-" without a value for the column.
  static void AddValue(const TReportCofficientData* AData, TDataRow& ARow,
                       const TFormatMethod& AFormatFunction, const QString& AColumn);

  // The card filter criteria of the device cards; function cards add cftFunctionName.
  static TCardFilterTypeSet SecondEquipmentCardFilters();
  // The card filter's percent mapped to AFrom..ATo of the progress window, passed on only when it changes:
  // the filter reports every card.
  static TReportProgress ProgressBetween(int AFrom, int ATo);
};
