/*
 * Sorts devices into the columns of a readiness report by the standard names of their functions,
 * then computes one readiness value per device. DoBuildRows folds the functions of a device into a
 * TForm13PanelState and keeps the devices that pass, with their column, in FPanelColumns. The
 * readiness rows are computed from that map, and the idle-period table is made from it afterwards,
 * so DoBuildRows has to run before InitializeDownStateReportData. Cancellation is checked between
 * the stages and leaves the later ones undone.
 */
#include "Reports/Forms/OVLForm13ReportDataU.h"

#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Common/FileLoggerU.h"
#include "Common/OVLFormatU.h"
#include "Reports/Common/OVLIdlePeriodUtilsU.h"
#include "Reports/Common/OVLPanelGroupRulesU.h"
#include "Reports/Common/OVLReportHelpersU.h"
#include "Reports/Common/OVLSecondEquipmentPanelFilterU.h"
#include "Reports/Common/ReportCalculationsU.h"
#include "Reports/Common/ReportRowsBuilderU.h"
#include "Reports/OVLReportProgressBarU.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

OVL_DEFINE_CLASS(TOVLForm13ReportData, TOVLCoefficientsReportData)

namespace {

// The kinds that combine into one multi-functional device.
bool IsMfuPart(const QString& AColumn) {
  return AColumn == u"РАС" || AColumn == u"СМПР" || AColumn == u"ОМП";
}

// The form's rule over the functions of each device: whether one of them lets the device take part, and
// the column its functions together give.
class TForm13PanelRule final : public TPanelGroupRule<TForm13PanelState> {
 public:
  TForm13PanelRule(const QStringList& AColumns, std::function<bool(const TOVLSecondEquipment*)> ASuitable)
      : FColumns(AColumns), FSuitable(std::move(ASuitable)) {}
  // Suitable is settled by the first function that passes, and FSuitable is not asked again for
  // that device. Once Excluded is set, the column is left alone, which also keeps the first
  // MfuMismatch text from being overwritten.
  bool AddFunction(const TOVLSecondEquipment* AFunction, TForm13PanelState& AState) const override {
    if (!AState.Suitable) AState.Suitable = FSuitable(AFunction);
    if (!AState.Excluded)
      TOVLForm13ReportData::AddFunctionColumn(AState, AFunction,
                                              TOVLForm13ReportData::FunctionColumn(AFunction, FColumns));
    // The device stays in the fold: a later function may still make it suitable, and then its log line
    // is due.
    return true;
  }

 private:
  // Held by reference, so the list given to the constructor must outlive the rule; in DoBuildRows
  // it is the AColumns parameter, alive through the whole fold.
  const QStringList& FColumns;
  std::function<bool(const TOVLSecondEquipment*)> FSuitable;
};

QString PeriodText(const TReportIdlePeriods& APeriods) {
  QStringList texts;
  for (const TReportIdlePeriod& period : APeriods)
    texts << period.StartDate.ToString(u"dd.MM.yyyy HH:mm"_s) + u" - "_s +
                 period.StopDate.ToString(u"dd.MM.yyyy HH:mm"_s);
  return texts.join(u",\r\n"_s);
}

}  // namespace

// A new kind also needs entries in ColumnCaption and ColumnRegGroups: without the first its
// caption is empty, and without the second CreateColumns drops it as soon as a list of
// registration groups is given.
const QStringList& TOVLForm13ReportData::AllColumnKeys() {
  static const QStringList keys{u"АРЧМ"_s, u"АРН"_s, u"АРВ"_s, u"РАС"_s, u"СМПР"_s, u"ОМП"_s, KMfuRegGroup};
  return keys;
}

QString TOVLForm13ReportData::ColumnCaption(const QString& AColumnKey) {
  static const QHash<QString, QString> captions{{u"АРЧМ"_s, u"   АРЧМ   "_s},
                                                {u"АРН"_s, u"    АРН   "_s},
                                                {u"АРВ"_s, u"    АРВ   "_s},
                                                {u"РАС"_s, u"    РАС   "_s},
                                                {u"СМПР"_s, u"   СМПР   "_s},
                                                {u"ОМП"_s, u"    ОМП   "_s},
                                                {KMfuRegGroup, u"    МФУ   \r\n   РАСП*  "_s}};
  return captions.value(AColumnKey);
}

const QSet<QString>& TOVLForm13ReportData::ColumnRegGroups(const QString& AColumnKey) {
  static const QHash<QString, QSet<QString>> groups{{u"АРЧМ"_s, {u"РА"_s}},
                                                    {u"АРН"_s, {u"РА"_s}},
                                                    {u"АРВ"_s, {u"РА"_s}},
                                                    {u"РАС"_s, {u"РАС"_s}},
                                                    {u"СМПР"_s, {u"СМПР"_s}},
                                                    {u"ОМП"_s, {u"ОМП"_s}},
                                                    {KMfuRegGroup, {u"РАС"_s, u"СМПР"_s, u"ОМП"_s}}};
  // Static, because the function returns a reference for an unknown key too.
  static const QSet<QString> none;
  const auto found = groups.constFind(AColumnKey);
  return found == groups.cend() ? none : found.value();
}

// A function whose kind is not among AColumnKeys gives the same empty result as one without a
// standard name. With РАС as the single key, a function named АРВ gives an empty text, and
// AddFunctionColumn then excludes its device.
QString TOVLForm13ReportData::FunctionColumn(const TOVLSecondEquipment* AFunction,
                                             const QStringList& AColumnKeys) {
  const TOVLSecondEquipmentName* name = AFunction->GetSecondEquipmentName();
  if (!name) return {};
  const QString shortName = name->GetShortName();
  for (const QString& key : AColumnKeys)
    if (shortName.contains(key, Qt::CaseInsensitive)) return key;
  return {};
}

// Column moves from empty to one kind and from there at most to KMfuRegGroup. РАС followed by СМПР
// gives KMfuRegGroup, and a further ОМП leaves it there; АРВ followed by АРН excludes the device.
// The mismatch text is made just for a device already at KMfuRegGroup, so РАС followed by АРВ is
// excluded without one.
void TOVLForm13ReportData::AddFunctionColumn(TForm13PanelState& AState, const TOVLSecondEquipment* AFunction,
                                             const QString& AFunctionColumn) {
  if (AState.Column == KMfuRegGroup) {
    if (IsMfuPart(AFunctionColumn)) return;
    AState.Excluded = true;
    AState.MfuMismatch = Format(
        u"МФУ устройство \"%s\" попала функция \"%s\" со стандартным наименованием не подходящим под "
        u"МФУ: \"%s\". Устройство будет исключено из отчета."_s,
        {OVLGetDisplayText(AFunction->GetSecondEquipmentPanel()), AFunction->GetShortName(),
         AFunctionColumn});
    return;
  }
  // A function of no kind leaves its device out whichever place it has among the device's functions.
  if (AFunctionColumn.isEmpty()) {
    AState.Excluded = true;
    return;
  }
  if (AState.Column.isEmpty() || AState.Column == AFunctionColumn) {
    AState.Column = AFunctionColumn;
    return;
  }
  if (IsMfuPart(AState.Column) && IsMfuPart(AFunctionColumn))
    AState.Column = KMfuRegGroup;
  else
    AState.Excluded = true;
}

QStringList TOVLForm13ReportData::GetColumnKeys() const {
  QStringList keys;
  for (const QString& key : AllColumnKeys())
    if (FColumnKeyToTitleMap.contains(key)) keys << key;
  return keys;
}

// A null ARegistrationGroups gives every column, an empty list gives none. Groups are matched by
// display text: РА alone activates АРЧМ, АРН and АРВ, while РАС activates its own column and the
// KMfuRegGroup one.
TReportColumnList TOVLForm13ReportData::CreateColumns(const TOVLReportItemList* ARegistrationGroups) const {
  QSet<QString> chosen;
  if (ARegistrationGroups)
    for (TBaseClassifierItem* group : *ARegistrationGroups) chosen.insert(OVLGetDisplayText(group));
  TReportColumnList columns;
  for (const QString& key : AllColumnKeys())
    if (!ARegistrationGroups || ColumnRegGroups(key).intersects(chosen))
      columns << TReportColumn::CreateColumn(key, ColumnCaption(key));
  return columns;
}

QString TOVLForm13ReportData::DoColumnBandTitle() const { return QStringLiteral("Коэффициенты готовности"); }

// The conditions must all hold for one and the same function; a device does not pass by having
// chosen equipment on one function and a chosen name on another. Functions that fail here still
// shape the device's column through AddFunctionColumn.
bool TOVLForm13ReportData::IsSuitableSecondEquipment(const TOVLSecondEquipment* AFunction,
                                                     const QStringList& AColumns) const {
  bool onChosenEquipment = false;
  for (const TOVLPrimaryEquipment* equipment : AFunction->GetPrimaryEquipments())
    if (equipment && TReportHelpers::IsListContains(GetPrimaryEquipments(), equipment)) {
      onChosenEquipment = true;
      break;
    }
  if (!onChosenEquipment) return false;
  const TOVLSecondEquipmentName* name = AFunction->GetSecondEquipmentName();
  if (!name || FunctionColumn(AFunction, AColumns).isEmpty()) return false;
  if (!name->GetRegistrationGroup() ||
      !TReportHelpers::IsListContains(GetRegistrationGroups(), name->GetRegistrationGroup()) ||
      !TReportHelpers::IsListContains(GetSecondEquipmentNames(), name))
    return false;
  const TOVLSecondEquipmentPanel* panel = AFunction->GetSecondEquipmentPanel();
  if (!panel || !panel->GetEnergyObject() || !TReportHelpers::IsListContains(GetSEs(), panel)) return false;
  static const auto filter = TOVLSecondEquipmentPanelFilter::GetFilter({sepftDate, sepftEnergyObject});
  if (!filter->IsSuitable(panel, this)) return false;
  const TOVLPanelName* panelName = panel->GetPanelName();
  // The choice of executions limits just the devices whose panel name has one; a device without a
  // panel name or execution passes.
  return !panelName || !panelName->GetExecution() ||
         TReportHelpers::IsListContains(GetExecutions(), panelName->GetExecution());
}

// Both results are emptied first because the later steps add to them, and a second Build would
// otherwise keep devices and rows of the first.
void TOVLForm13ReportData::Build() {
  FPanelColumns.Clear();
  FDownStateRows.clear();
  TOVLCoefficientsReportData::Build();
  if (IsBuildCancelled()) return;
  InitializeDownStateReportData();
}

TDataRowList TOVLForm13ReportData::DoBuildRows(const QStringList& AColumns) {
  if (AColumns.isEmpty()) return {};
  OVLReportProgressBar()->SetProgress(0);
  const TPanelGroupStates<TForm13PanelState> states =
      OVLFoldPanelFunctions(TForm13PanelRule(AColumns, [&](const TOVLSecondEquipment* AFunction) {
        return IsSuitableSecondEquipment(AFunction, AColumns);
      }));
  for (const auto& [panel, state] : states.States) {
    if (!state.Suitable) continue;
    // A suitable device that is excluded without a mismatch text is left out silently.
    if (!state.Excluded && !state.Column.isEmpty())
      FPanelColumns.GetOrAdd(panel) = state.Column;
    else if (!state.MfuMismatch.isEmpty())
      OVLFileLogger()->Log(ClassInfo(), state.MfuMismatch);
  }
  OVLReportProgressBar()->SetProgress(50);
  if (IsBuildCancelled()) return {};

  TReportChosenParents chosen(GetEnergyObjectGroupType(), GetEnergyObjectGroupItems());
  QSet<const TBaseClassifierItem*> allItems;
  TReportMatchState panels(chosen, allItems);
  const bool deviceRows = GetTreeSelectionMode() == tsmAllBranch;
  TReportCofficientData mean;
  TItemToCofficientDataMap values;
  const int count = FPanelColumns.GetCount();
  int done = 0;
  for (const auto& [panel, column] : FPanelColumns) {
    OVLReportProgressBar()->SetProgress(static_cast<float>(++done), static_cast<float>(count), 50, 90);
    // A device turned away here gets no readiness value, yet it remains in FPanelColumns and can
    // still appear in the idle-period table.
    if (!TReportRowsBuilder::ProcessEquipmentMatch(panel, panels)) continue;
    TReportCofficientValue readiness;
    TReportCalculations::CalculateKgotovn(panel, readiness, GetStartDate(), GetEndDate());
    mean.AddCofficientValue(column, readiness.GetValue());
    TReportRowsBuilder::CalculateItemAndParentCoefficentValues(panel, column, chosen, values,
                                                               readiness.GetValue(), deviceRows);
  }
  if (IsBuildCancelled()) return {};

  return TReportRowsBuilder::CreatePanelCofficientRows(allItems, panels.Parents, AColumns, mean, values,
                                                       this);
}

void TOVLForm13ReportData::InitializeDownStateReportData() {
  for (const auto& [panel, column] : FPanelColumns) {
    TReportIdlePeriods periods =
        TIdlePeriodUtils::GetPeriodsWithNextEndDay(panel, GetStartDate(), GetEndDate());
    // A device without idle periods uses up no number: of three devices where the second has none,
    // the others get 1 and 2.
    if (periods.empty()) continue;
    // Compares whole days, and the stable sort keeps periods that start on the same day in the
    // order in which they were returned.
    std::stable_sort(periods.begin(), periods.end(),
                     [](const TReportIdlePeriod& A, const TReportIdlePeriod& B) {
                       return A.StartDate.DatePart() < B.StartDate.DatePart();
                     });
    FDownStateRows.push_back(
        {panel, static_cast<int>(FDownStateRows.size()) + 1, OVLGetDisplayText(panel), PeriodText(periods)});
  }
  OVLReportProgressBar()->SetProgress(100);
}
