/*
 * Filters devices by service period and chosen group items, and works out one report group per
 * device from its functions. For the second task a rule object wraps the caller's delegates, a
 * shared fold applies it and gathers a list of distinct groups for each device, and the length of
 * that list then decides what the device maps to.
 */
#include "Reports/Common/OVLSecondEquipmentPanelFilterU.h"

#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Reports/Common/OVLPanelGroupRulesU.h"
#include "Reports/Common/OVLReportHelpersU.h"

#include <QStringList>

std::unique_ptr<TOVLSecondEquipmentPanelCustomFilter> TOVLSecondEquipmentPanelFilter::GetFilter(
    TSecondEquipmentPanelFilterTypes AFilters) {
  auto chain = std::make_unique<TOVLSecondEquipmentPanelCustomFilter>();
  if (AFilters.Contains(sepftDate)) chain->AppendFilter(CanAddItemByDate);
  if (AFilters.Contains(sepftEnergyObject)) chain->AppendFilter(CanAddItemByEnergyObject);
  return chain;
}

bool TOVLSecondEquipmentPanelFilter::CanAddItemByDate(const TOVLSecondEquipmentPanel* AnItem,
                                                      const TOVLBaseReportData* AReportData) {
  const TDateTime start = AnItem->GetStartDate();
  const TDateTime stop = AnItem->GetStopDate();
  // A date value of 0 means unset and leaves that side open; both comparisons include the
  // boundary.
  if (start.Value() != 0 && start > AReportData->GetEndDate()) return false;
  return stop.Value() == 0 || stop >= AReportData->GetStartDate();
}

bool TOVLSecondEquipmentPanelFilter::CanAddItemByEnergyObject(const TOVLSecondEquipmentPanel* AnItem,
                                                              const TOVLBaseReportData* AReportData) {
  const TOVLReportItemList* chosen = AReportData->GetEnergyObjectGroupItems();
  // The parent lookup starts from the device and follows the report's grouping type; without a
  // chosen list no device passes.
  return chosen && OVLReportGetParent(AReportData->GetEnergyObjectGroupType(), AnItem, chosen) != nullptr;
}

namespace {

// The report groups of a device's functions, in the order met, each once.
class TDelegateRegGroupRule final : public TPanelGroupRule<QStringList> {
 public:
  // The delegates are held by reference, so they must outlive the rule. The one use below builds
  // it as a temporary from the caller's parameters, which last for the whole call.
  TDelegateRegGroupRule(const TGetReportRegGroupDelegate& AGetReportRegGroup,
                        const TGetReportRegGroupPanelFilterDelegate& APanelFilter,
                        const TGetReportRegGroupSecondEquipmentFilterDelegate& ASecondEquipmentFilter)
      : FGetReportRegGroup(AGetReportRegGroup),
        FPanelFilter(APanelFilter),
        FSecondEquipmentFilter(ASecondEquipmentFilter) {}

  bool TakesFunction(const TOVLSecondEquipment* AFunction) const override {
    return !FSecondEquipmentFilter || FSecondEquipmentFilter(AFunction);
  }
  bool TakesPanel(const TOVLSecondEquipmentPanel* APanel) const override {
    return !FPanelFilter || FPanelFilter(APanel);
  }
  bool AddFunction(const TOVLSecondEquipment* AFunction, QStringList& AGroups) const override {
    bool side = false;
    QString group;
    // The group delegate is called without a check for emptiness, unlike the two filters, so it
    // must be set.
    if (!FGetReportRegGroup(AFunction->GetRegistrationGroupShortName(), side, group)) return false;
    // A side function is accepted but adds no group, so a device with only side functions keeps an
    // empty list. Repeats are dropped: functions in РЗ, РЗ and one other group leave two entries.
    if (!side && !AGroups.contains(group)) AGroups.append(group);
    return true;
  }

 private:
  const TGetReportRegGroupDelegate& FGetReportRegGroup;
  const TGetReportRegGroupPanelFilterDelegate& FPanelFilter;
  const TGetReportRegGroupSecondEquipmentFilterDelegate& FSecondEquipmentFilter;
};

}  // namespace

TPanelToRegGroupMap TOVLSecondEquipmentPanelProvider::GetPanelToRegGroupMap(
    const TGetReportRegGroupDelegate& AGetReportRegGroupDelegate,
    const TGetReportRegGroupPanelFilterDelegate& APanelFilter,
    const TGetReportRegGroupSecondEquipmentFilterDelegate& ASecondEquipmentFilter, bool AnAllowMfuPanel) {
  const TPanelGroupStates<QStringList> states = OVLFoldPanelFunctions(
      TDelegateRegGroupRule(AGetReportRegGroupDelegate, APanelFilter, ASecondEquipmentFilter));
  TPanelToRegGroupMap result;
  for (const auto& [panel, groups] : states.States) {
    // An empty list matches neither branch, so the device gets no entry at all rather than an
    // empty group name. The same happens to a device with several groups when AnAllowMfuPanel is
    // false.
    if (groups.size() == 1)
      result.GetOrAdd(panel) = groups.first();
    else if (groups.size() > 1 && AnAllowMfuPanel)
      result.GetOrAdd(panel) = KMfuRegGroup;
  }
  return result;
}
