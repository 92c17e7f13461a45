/*
 * Selects device functions from the registered book by running each one through a chain of
 * predicates against the report parameters. The requested kinds are turned into a chain when the
 * filter object is built, the caller's own predicate goes last, and the book is then walked once
 * in its order. The predicates are stateless and reach the device, its factory name and its energy
 * object through the function. Where a link or a chosen list is missing they mostly reject the
 * function; unset dates and an unset producer are the exceptions that pass.
 */
#include "Reports/Common/OVLSecondEquipmentFilterU.h"

#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Reports/Common/OVLReportHelpersU.h"

#include <cmath>

namespace {

// A null list and a null item both give false, so the callers below can pass optional links and
// lists without checking them first.
bool InList(const TOVLReportItemList* AList, const TBaseClassifierItem* AnItem) {
  return AList && AnItem && AList->ContainsItem(AnItem);
}

// Drops the time of day, which is the fraction of the value: 45382.75 becomes 45382.
double Day(TDateTime ADate) { return std::trunc(ADate.Value()); }

const TOVLSecondEquipmentPanel* DeviceOf(const TOVLSecondEquipment* AFunction) {
  return AFunction ? AFunction->GetSecondEquipmentPanel() : nullptr;
}

const TOVLPanelName* PanelNameOf(const TOVLSecondEquipment* AFunction) {
  const TOVLSecondEquipmentPanel* device = DeviceOf(AFunction);
  return device ? device->GetPanelName() : nullptr;
}

}  // namespace

// AReportData is kept as a plain pointer and must outlive the filter object.
TOVLSecondEquipmentFilter::TOVLSecondEquipmentFilter(const TOVLBaseReportData* AReportData,
                                                     TSecondEquipmentFilterTypes AFilters,
                                                     TReportProgress AOnProgressStep,
                                                     TSecondEquipmentFilterDelegate AFilterFunction)
    : FReportData(AReportData),
      FFilter(GetFilter(AFilters)),
      FOnProgressStep(std::move(AOnProgressStep)),
      FFilterFunction(std::move(AFilterFunction)) {
  // The member is tested because the parameter has already been moved from.
  if (FFilterFunction) {
    FFilter->AppendFilter(FFilterFunction);
  }
}

std::unique_ptr<TOVLSecondEquipmentCustomFilter> TOVLSecondEquipmentFilter::GetFilter(
    TSecondEquipmentFilterTypes AFilters) {
  // This table, not the enum or the caller's set, fixes the order of the chain: {seftVoltage,
  // seftDate} gives the date test first and the voltage test second. A new kind needs a row here,
  // or asking for it adds no predicate.
  static const std::pair<TSecondEquipmentFilterType,
                         bool (*)(const TOVLSecondEquipment*, const TOVLBaseReportData*)>
      order[] = {{seftDate, FilterByDate},
                 {seftEndDate, FilterByEndDate},
                 {seftEnergyObject, FilterByEnergyObject},
                 {seftPanelName, FilterByPanelName},
                 {seftExecution, FilterByExecution},
                 {seftHasSecondEquipmentName, FilterByHasSecondEquipmentName},
                 {seftOrganizationsOVL, FilterByOrganizationsOVL},
                 {seftEnergyObjectType, FilterByEnergyObjectType},
                 {seftVoltage, FilterByVoltage}};
  auto chain = std::make_unique<TOVLSecondEquipmentCustomFilter>();
  for (const auto& [kind, filter] : order)
    if (AFilters.Contains(kind)) chain->AppendFilter(filter);
  return chain;
}

std::unique_ptr<TOVLSecondEquipmentList> TOVLSecondEquipmentFilter::GetSecondEquipments(
    const TOVLBaseReportData* AReportData, TSecondEquipmentFilterTypes AFilters,
    const TReportProgress& AOnProgressStep, const TSecondEquipmentFilterDelegate& AFilterFunction) {
  const TOVLSecondEquipmentFilter filter(AReportData, AFilters, AOnProgressStep, AFilterFunction);
  return filter.DoGetSecondEquipments();
}

std::unique_ptr<TOVLSecondEquipmentList> TOVLSecondEquipmentFilter::DoGetSecondEquipments() const {
  const auto* book =
      static_cast<TOVLSecondEquipments*>(ovl_detail::RegisteredReportBook(TOVLSecondEquipments::ClassInfo()));
  auto result = std::make_unique<TOVLSecondEquipmentList>();
  const int count = book->GetItemCount();
  for (int index = 0; index < count; ++index) {
    // Progress is reported before the function is tested and stays below 100: with 200 functions
    // it runs from 0 to 99. An empty book never enters the loop, so there is no division by zero.
    if (FOnProgressStep) FOnProgressStep(index * 100 / count);
    TOVLSecondEquipment* function = book->GetItem(index);
    if (FFilter->IsSuitable(function, FReportData)) result->AddItem(function);
  }
  return result;
}

// Accepts a function whose service period overlaps the report period, comparing full date-times
// with both ends included. A stop equal to the report's start still passes, and an unset start or
// stop leaves that side open.
bool TOVLSecondEquipmentFilter::FilterByDate(const TOVLSecondEquipment* AFunction,
                                             const TOVLBaseReportData* AReportData) {
  const TDateTime start = AFunction->GetStartDate();
  const TDateTime stop = AFunction->GetStopDate();
  if (!IsDateEmpty(start) && start > AReportData->GetEndDate()) return false;
  return IsDateEmpty(stop) || stop >= AReportData->GetStartDate();
}

// Accepts a function in service at the close of the end day, comparing whole days. With an end
// date of 31 March 00:00, a start on 31 March at 14:00 passes here, though FilterByDate would
// reject it; a stop on 31 March fails and one on 1 April passes.
bool TOVLSecondEquipmentFilter::FilterByEndDate(const TOVLSecondEquipment* AFunction,
                                                const TOVLBaseReportData* AReportData) {
  const double endDay = Day(AReportData->GetEndDate());
  const TDateTime start = AFunction->GetStartDate();
  const TDateTime stop = AFunction->GetStopDate();
  if (!IsDateEmpty(start) && Day(start) > endDay) return false;
  // Still in service after the period: a function stopped on the end day does not count.
  return IsDateEmpty(stop) || Day(stop) > endDay;
}

bool TOVLSecondEquipmentFilter::FilterByEnergyObject(const TOVLSecondEquipment* AFunction,
                                                     const TOVLBaseReportData* AReportData) {
  // The energy object is known only through the device, so a function without a device, or a
  // device without an object, is rejected before the chain lookup.
  const TOVLSecondEquipmentPanel* device = DeviceOf(AFunction);
  const TOVLEnergyObject* object = device ? device->GetEnergyObject() : nullptr;
  const TOVLReportItemList* groupItems = AReportData->GetEnergyObjectGroupItems();
  // The object's chain looked up in the hashed list: a walk of thousands of chosen items per function
  // made a report over every function of an installation take many seconds.
  return object && groupItems &&
         IsSuitableEnergyObject(object, groupItems, AReportData->GetEnergyObjectGroupType());
}

bool TOVLSecondEquipmentFilter::FilterByPanelName(const TOVLSecondEquipment* AFunction,
                                                  const TOVLBaseReportData* AReportData) {
  return InList(AReportData->GetPanelNames(), PanelNameOf(AFunction));
}

bool TOVLSecondEquipmentFilter::FilterByExecution(const TOVLSecondEquipment* AFunction,
                                                  const TOVLBaseReportData* AReportData) {
  const TOVLPanelName* panelName = PanelNameOf(AFunction);
  // The execution belongs to the factory name, not to the function; a factory name without an
  // execution fails in InList.
  return panelName && InList(AReportData->GetExecutions(), panelName->GetExecution());
}

bool TOVLSecondEquipmentFilter::FilterByHasSecondEquipmentName(const TOVLSecondEquipment* AFunction,
                                                               const TOVLBaseReportData*) {
  // The report data is not needed; the parameter is there to match the signature that the chain
  // expects.
  return AFunction->GetSecondEquipmentName() != nullptr;
}

bool TOVLSecondEquipmentFilter::FilterByOrganizationsOVL(const TOVLSecondEquipment* AFunction,
                                                         const TOVLBaseReportData* AReportData) {
  const TOVLPanelName* panelName = PanelNameOf(AFunction);
  if (!panelName) return false;
  // A factory name with no producer passes whatever was chosen, while a function with no factory
  // name has already been rejected above. A producer that is set must be in the chosen list.
  return !panelName->GetProducer() || InList(AReportData->GetOrganizationOVL(), panelName->GetProducer());
}

bool TOVLSecondEquipmentFilter::FilterByEnergyObjectType(const TOVLSecondEquipment* AFunction,
                                                         const TOVLBaseReportData* AReportData) {
  const TOVLSecondEquipmentPanel* device = DeviceOf(AFunction);
  const TOVLEnergyObject* object = device ? device->GetEnergyObject() : nullptr;
  // An energy object without a type is rejected, because InList gives false for a null item.
  return object && InList(AReportData->GetEnergyObjectTypes(), object->GetEnergyObjectType());
}

bool TOVLSecondEquipmentFilter::FilterByVoltage(const TOVLSecondEquipment* AFunction,
                                                const TOVLBaseReportData* AReportData) {
  // One matching piece of primary equipment is enough: with equipment of 110 and 220 kV and only
  // 220 chosen, the function passes. A function with no primary equipment is rejected.
  for (const TOVLPrimaryEquipment* equipment : AFunction->GetPrimaryEquipments())
    if (equipment && InList(AReportData->GetVoltages(), equipment->GetVoltage())) return true;
  return false;
}
