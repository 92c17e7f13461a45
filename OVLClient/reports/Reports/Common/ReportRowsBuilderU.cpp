/*
 * Turns event cards into the rows of a coefficient report. Cards are matched to the chosen group
 * items and counted per equipment; each equipment's coefficient is then added to the overall mean,
 * to its chosen ancestors and, if wanted, to itself, and the row code reads these sums back by
 * item and column. Matching has to finish before the tree is built, because it fills the set of
 * ancestors that limits the tree. The tree in turn has to be complete before CreateRows, which
 * numbers all nodes ahead of the first row.
 */
#include "Reports/Common/ReportRowsBuilderU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/ViewHelpersU.h"
#include "EventCards/ActuationTypeEnumerationU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/OVLReportProgressBarU.h"

TReportTreeNodePtr TReportRowsBuilder::CreateItemTree(const QSet<const TBaseClassifierItem*>& AnAllTreeItems,
                                                      const TOVLBaseReportData* AReportData) {
  return TReportItemTreeBuilder::CreateItemsTree(
      AReportData->GetHierarchyView(), AReportData->GetEnergyObjectGroupItems(),
      [&AnAllTreeItems](TBaseClassifierItem* AnItem) { return AnAllTreeItems.contains(AnItem); });
}

namespace {

// Appends the childless nodes below ANode in depth-first order; a root without children is itself
// a leaf.
void CollectLeaves(const TReportTreeNodePtr& ANode, QList<TReportTreeNodePtr>& ALeaves) {
  if (!ANode->GetHasChilds()) {
    ALeaves.append(ANode);
    return;
  }
  for (const TReportTreeNodePtr& child : *ANode->GetChilds()) CollectLeaves(child, ALeaves);
}

}  // namespace

void TReportRowsBuilder::CreateNodes(const TReportTreeNodePtr& ANode,
                                     const TEquipmentToParentsMap& AEquipmentToParentsMap,
                                     const TDoCreateNodeProc& ADoCreateNode) {
  // A null tree is accepted here and in CreateRows, so callers can pass the result of
  // CreateItemTree on without a test.
  if (!ANode) return;
  // The leaves first: the equipment hung below them must not become leaves of this walk.
  QList<TReportTreeNodePtr> leaves;
  CollectLeaves(ANode, leaves);
  // Leaf item -> its equipment in map order, so that each leaf meets only its own equipment.
  QHash<const TBaseClassifierItem*, QList<TBaseClassifierItem*>> equipmentOfLeaf;
  // A parents list names every chosen ancestor of an equipment, also those that are inner nodes of
  // the tree. Only leaf items are indexed, so the equipment is not hung at the higher levels as
  // well.
  QSet<const TBaseClassifierItem*> leafItems;
  for (const TReportTreeNodePtr& leaf : leaves)
    if (leaf->GetItem()) leafItems.insert(leaf->GetItem());
  for (const auto& [equipment, parents] : AEquipmentToParentsMap)
    for (const TBaseClassifierItem* parent : parents)
      if (leafItems.contains(parent)) equipmentOfLeaf[parent].append(equipment);
  // The lookup goes by item and not by node: two leaves with the same item both receive its
  // equipment, and an equipment with two leaf items among its parents appears under both.
  for (const TReportTreeNodePtr& leaf : leaves) {
    if (!leaf->GetItem()) continue;
    const auto found = equipmentOfLeaf.constFind(leaf->GetItem());
    if (found == equipmentOfLeaf.cend()) continue;
    // The cast is made only for leaves that have equipment, so a tree of nodes that cannot be
    // edited still passes when there is nothing to hang. If it throws, leaves handled earlier keep
    // their new children.
    auto* editor = dynamic_cast<TReportTreeNodeEditor*>(leaf.get());
    if (!editor) throw Exception(QStringLiteral("Операция добавления дочернего узла не поддерживается"));
    for (TBaseClassifierItem* equipment : found.value()) ADoCreateNode(equipment, *editor);
  }
}

TChildToAllParentsMap TReportRowsBuilder::CreateChildToAllParentsMap(const TOVLBaseReportData* AReportData) {
  TChildToAllParentsMap result;
  // Without a view the map stays empty. All roots share the one map, so an item that occurs under
  // two different roots is found as a duplicate too.
  if (const THierarchyView* view = AReportData->GetHierarchyView())
    for (int i = 0; i < view->GetRootCount(); ++i) AppendChildToParentsMap(view->GetRootItem(i), result);
  return result;
}

namespace {

// Records AViewItem and everything below it, with ancestors listed nearest first: for A above B
// above C, C is stored with the list B, A.
void AppendWithAncestors(const THierarchyViewItem* AViewItem, const QList<TBaseClassifierItem*>& AnAncestors,
                         TChildToAllParentsMap& AMap) {
  TBaseClassifierItem* item = AViewItem->GetClassifierItem();
  // The map has room for one ancestor list per item, so a second place of the same item in the
  // view cannot be represented and ends the build of the map.
  if (AMap.contains(item)) throw EListError(QStringLiteral("Duplicates not allowed"));
  AMap.insert(item, AnAncestors);
  // The item goes in front of its own ancestors, which keeps the nearest-first order; the list is
  // built once and serves all children.
  QList<TBaseClassifierItem*> childAncestors;
  childAncestors.reserve(AnAncestors.size() + 1);
  childAncestors.append(item);
  childAncestors.append(AnAncestors);
  for (int i = 0; i < AViewItem->GetCount(); ++i)
    AppendWithAncestors(AViewItem->GetItem(i), childAncestors, AMap);
}

}  // namespace

void TReportRowsBuilder::AppendChildToParentsMap(const THierarchyViewItem* AViewItem,
                                                 TChildToAllParentsMap& AChildToParentsMap) {
  // The climb through the parents lets the walk begin at an inner item as well as at a root, for
  // which this list stays empty.
  QList<TBaseClassifierItem*> ancestors;
  for (const THierarchyViewItem* parent = AViewItem->GetParent(); parent; parent = parent->GetParent())
    ancestors.append(parent->GetClassifierItem());
  AppendWithAncestors(AViewItem, ancestors, AChildToParentsMap);
}

bool TReportRowsBuilder::ProcessEquipmentMatch(TBaseClassifierItem* AnEquipment, TReportMatchState& AState) {
  // Many cards share one equipment, so both answers are remembered: a match in Parents, a refusal
  // in Excluded. ChosenParents is asked just once for each equipment within one state. Null is
  // refused without being recorded.
  if (!AnEquipment || AState.Excluded.contains(AnEquipment)) return false;
  if (AState.Parents.Contains(AnEquipment)) return true;
  QList<TBaseClassifierItem*> parents = AState.ChosenParents.Get(AnEquipment);
  if (parents.isEmpty()) {
    AState.Excluded.insert(AnEquipment);
    return false;
  }
  // A chosen ancestor already met brought its own chosen ancestors, which are the rest of this list.
  if (!AState.AllItems.contains(parents.first()))
    for (const TBaseClassifierItem* parent : parents) AState.AllItems.insert(parent);
  // The move empties the local list, so it must stay behind the loop that reads it. An entry in
  // Parents also marks the equipment as matched for later cards.
  AState.Parents.GetOrAdd(AnEquipment) = std::move(parents);
  return true;
}

bool TReportRowsBuilder::ProcessFunctionCardMatch(const TOVLFunctionCard* ACard, TReportMatchState& AState) {
  // A card without equipment is refused by the null test in ProcessEquipmentMatch.
  return ProcessEquipmentMatch(ACard->GetSecondEquipment(), AState);
}

bool TReportRowsBuilder::ProcessSecondEquipmentCardMatch(const TOVLSecondEquipmentCard* ACard,
                                                         TReportMatchState& AState) {
  return ProcessEquipmentMatch(ACard->GetSecondEquipment(), AState);
}

void TReportRowsBuilder::CalculateSecondEquipmentPanelParameters(
    const TOVLBaseReportData* AReportData,
    const std::function<bool(const TOVLSecondEquipmentCard*)>& ASecondEquipmentCardMatch,
    TActuationCounters& AParameters, int AProgressFrom, int AProgressTo) {
  // The match function runs as part of the filtering and may record state of its own, as
  // ProcessSecondEquipmentCardMatch does; counting starts once the filter has returned its list.
  const auto cards = TOVLCardFilter::GetCards<TOVLSecondEquipmentCard>(
      AReportData, SecondEquipmentCardFilters(), ProgressBetween(AProgressFrom, AProgressTo),
      ASecondEquipmentCardMatch);
  for (TOVLSecondEquipmentCard* card : cards)
    CalculateParameters(card, card->GetSecondEquipment(), AParameters);
}

void TReportRowsBuilder::CalculateParameters(const TOVLBaseEstimatedCard* ACard,
                                             TBaseClassifierItem* ACardEquipment,
                                             TActuationCounters& AParameters) {
  std::optional<TIntegerParameters>& counters = AParameters.GetOrAdd(ACardEquipment);
  // GetOrAdd leaves an empty optional for new equipment, and the first card fills it with zeroed
  // counters. After this step the entry holds a value, which lets readers of the finished map
  // dereference it without a test.
  if (!counters) counters.emplace(TIntegerParameters::CreateWithEnum<TActuationType>());
  counters->IncCount(OVLGetActuationType(ACard), 1);
}

void TReportRowsBuilder::AddCofficientValue(const TBaseClassifierItem* AnItem, const QString& AColumn,
                                            TItemToCofficientDataMap& AnItemToCofficientDataMap,
                                            long double AValue) {
  // The first value for an item creates its entry through operator[]; an item that never gets one
  // stays absent, and its cells show "-".
  AnItemToCofficientDataMap[AnItem].AddCofficientValue(AColumn, AValue);
}

void TReportRowsBuilder::CalculateItemAndParentCoefficentValues(
    TBaseClassifierItem* AnItem, const QString& AColumn, TReportChosenParents& AChosenParents,
    TItemToCofficientDataMap& AnItemToCofficientDataMap, long double AValue, bool AnItemRow) {
  if (AnItemRow) AddCofficientValue(AnItem, AColumn, AnItemToCofficientDataMap, AValue);
  // Ancestors receive the finished coefficient and not the counters, so equipment with many cards
  // adds one value just like equipment with few. Under one group, 3 right of 4 and 1 right of 1
  // add 75 and 100 for a percent formula, not 4 of 5.
  for (const TBaseClassifierItem* parent : AChosenParents.Get(AnItem))
    AddCofficientValue(parent, AColumn, AnItemToCofficientDataMap, AValue);
}

long double TReportRowsBuilder::CalculateSecondEquipmentPanelCoefficentValues(
    TBaseClassifierItem* APanel, const QString& AColumn, const TIntegerParameters& AParametersValue,
    TReportCofficientData& AMeanValue, TItemToCofficientDataMap& AnItemToCofficientDataMap,
    TReportChosenParents& AChosenParents, const TCalculateFunction& ACalculationFunction, bool AnItemRow) {
  const long double value = ACalculationFunction(AParametersValue, AColumn);
  // The overall mean takes the value once per call, whatever the number of ancestors. Building it
  // from the group sums instead would count equipment under nested groups several times.
  AMeanValue.AddCofficientValue(AColumn, value);
  CalculateItemAndParentCoefficentValues(APanel, AColumn, AChosenParents, AnItemToCofficientDataMap, value,
                                         AnItemRow);
  return value;
}

TDataRowList TReportRowsBuilder::CreateCofficientRows(
    const TReportTreeNodePtr& ARootNode, const QStringList& AColumns, const TReportCofficientData& AMeanValue,
    const TItemToCofficientDataMap& AnItemToCofficientDataMap, const TOVLBaseReportData* AReportData) {
  // Both lambdas hold references to the arguments; this is sound because CreateRows calls them
  // before it returns and does not keep them.
  return CreateRows(
      ARootNode, AReportData,
      [&](TDataRow& ARow, const TReportTreeNode& ANode) {
        AddCofficientValues(ARow, ANode, AColumns, AnItemToCofficientDataMap);
      },
      [&](TDataRowList& ARows) { AddMeanRow(ARows, AColumns, AMeanValue); });
}

TDataRowList TReportRowsBuilder::CreatePanelCofficientRows(
    const QSet<const TBaseClassifierItem*>& AnAllItems, const TEquipmentToParentsMap& APanelToParentsMap,
    const QStringList& AColumns, const TReportCofficientData& AMeanValue,
    const TItemToCofficientDataMap& AnItemToCofficientDataMap, const TOVLBaseReportData* AReportData) {
  const TReportTreeNodePtr root = CreateItemTree(AnAllItems, AReportData);
  // In the other selection modes the tree ends at the group items, and devices show only through
  // the values spread to their ancestors. The devices must be hung before the rows are made, or
  // they would have neither number nor row.
  if (AReportData->GetTreeSelectionMode() == tsmAllBranch)
    CreateNodes(root, APanelToParentsMap, [](TBaseClassifierItem* APanel, TReportTreeNodeEditor& ALeaf) {
      ALeaf.GetOrCreateChild(APanel);
    });
  return CreateCofficientRows(root, AColumns, AMeanValue, AnItemToCofficientDataMap, AReportData);
}

TDataRowList TReportRowsBuilder::CreateRows(const TReportTreeNodePtr& ARootNode,
                                            const TOVLBaseReportData* AReportData,
                                            const TAddValuesProc& ADoAddValues,
                                            const TAddFooterRowsProc& ADoAddFooterRows) {
  TDataRowList rows;
  if (ARootNode) {
    // Numbers are looked up by node pointer, so the tree must not change between this step and the
    // last AddRow. The root only holds the tree together and gets no row.
    const TNodeNumbers numbers =
        TReportTreeNodeNumerator::EnumerateNodes(ARootNode, CreateChildToAllParentsMap(AReportData));
    for (const TReportTreeNodePtr& child : *ARootNode->GetChilds())
      AddRow(rows, child, numbers, ADoAddValues);
  }
  // Runs for a null root too, with an empty list; a footer has to handle that itself, as
  // AddMeanRow does.
  if (ADoAddFooterRows) ADoAddFooterRows(rows);
  return rows;
}

void TReportRowsBuilder::AddRow(TDataRowList& ARows, const TReportTreeNodePtr& ANode,
                                const TNodeNumbers& ANodeToNumberMap, const TAddValuesProc& ADoAddValues) {
  const TNodeNumberAndIndent number = ANodeToNumberMap.value(ANode.get());
  TDataRow row;
  row.SetValue(KIdentRowKey, QString(number.FIndent + OVLGetDisplayText(ANode->GetItem())));
  row.SetValue(KNumberRowKey, number.FNumber);
  if (ADoAddValues) ADoAddValues(row, *ANode);
  // Appended before the recursion, so that a parent's row stands directly above those of its
  // children.
  ARows.append(row);
  for (const TReportTreeNodePtr& child : *ANode->GetChilds())
    AddRow(ARows, child, ANodeToNumberMap, ADoAddValues);
}

void TReportRowsBuilder::AddCofficientValues(TDataRow& ARow, const TReportTreeNode& ANode,
                                             const QStringList& AColumns,
                                             const TItemToCofficientDataMap& AnItemToCofficientDataMap) {
  // constFind creates no entry for an item without data; such a row gets a null pointer here,
  // which AddValue turns into "-".
  const auto found = AnItemToCofficientDataMap.constFind(ANode.GetItem());
  const TReportCofficientData* data = found == AnItemToCofficientDataMap.cend() ? nullptr : &found.value();
  const TFormatMethod own = [](const TReportCofficientValue& AValue) {
    return TReportValueFormatter::GetFormattedValue(AValue);
  };
  const TFormatMethod mean = [](const TReportCofficientValue& AValue) {
    return TReportValueFormatter::GetFormattedMeanValue(AValue);
  };
  const TBaseClassifierItem* item = ANode.GetItem();
  // A node without an item is neither function nor panel and is formatted like a group, with means
  // throughout.
  const bool isFunction = item && item->Is<TOVLSecondEquipment>();
  const bool isPanel = item && item->Is<TOVLSecondEquipmentPanel>();
  for (const QString& column : AColumns) AddValue(data, ARow, isFunction ? own : mean, column);
  // The total column is not part of the loop above, because its format depends on the panel test
  // and not on the function test.
  AddValue(data, ARow, isPanel ? own : mean, KSecondEquipmentPanelColumn);
}

void TReportRowsBuilder::AddMeanRow(TDataRowList& ARows, const QStringList& AColumns,
                                    const TReportCofficientData& AMeanValue) {
  if (ARows.isEmpty()) return;
  TDataRow row;
  AddValues(&AMeanValue, row, AColumns, [](const TReportCofficientValue& AValue) {
    return TReportValueFormatter::GetFormattedMeanValue(AValue);
  });
  row.SetValue(KIdentRowKey, QStringLiteral("Среднее значение:"));
  row.SetValue(KNumberRowKey, QString());
  ARows.append(row);
}

void TReportRowsBuilder::AddValues(const TReportCofficientData* AData, TDataRow& ARow,
                                   const QStringList& AColumns, const TFormatMethod& AFormatFunction) {
  for (const QString& column : AColumns) AddValue(AData, ARow, AFormatFunction, column);
  // Added here for every caller, so AColumns should hold the other columns only.
  AddValue(AData, ARow, AFormatFunction, KSecondEquipmentPanelColumn);
}

void TReportRowsBuilder::AddValue(const TReportCofficientData* AData, TDataRow& ARow,
                                  const TFormatMethod& AFormatFunction, const QString& AColumn) {
  const TReportCofficientValue* value = nullptr;
  // The order of the tests matters: AData may be null, and value points to something only after
  // TryGetCofficientValue has returned true.
  ARow.SetValue(AColumn, AData && AData->TryGetCofficientValue(AColumn, value) ? AFormatFunction(*value)
                                                                               : QStringLiteral("-"));
}

TCardFilterTypeSet TReportRowsBuilder::SecondEquipmentCardFilters() {
  return {cftDate,
          cftVoltage,
          cftSE,
          cftEnergyObjectGroupTypeStrict,
          cftExecution,
          cftPanelName,
          cftHasSecondEquipmentName};
}

TReportProgress TReportRowsBuilder::ProgressBetween(int AFrom, int ATo) {
  // The lambda keeps the last percent between calls, hence mutable. Starting at -1 lets the first
  // report through even when it is 0. With 10,000 cards each percent repeats for about 100 of
  // them, and only the first reaches the progress window.
  return [AFrom, ATo, last = -1](int APercent) mutable {
    if (APercent == last) return;
    last = APercent;
    OVLReportProgressBar()->SetProgress(static_cast<float>(APercent), static_cast<float>(AFrom),
                                        static_cast<float>(ATo));
  };
}
