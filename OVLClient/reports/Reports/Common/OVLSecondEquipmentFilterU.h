#pragma once

// The device functions a report counts: a chain of predicates over a function and the report parameter
// object, built from a set of filter kinds in a fixed order plus an optional predicate of the caller.
//
//   auto functions = TOVLSecondEquipmentFilter::GetSecondEquipments(data, {seftDate, seftEnergyObject});
//   auto chain = TOVLSecondEquipmentFilter::GetFilter({seftVoltage});
//   chain->AppendFilter([](const TOVLSecondEquipment* f, const TOVLBaseReportData*) { return ...; });
//   chain->IsSuitable(function, data);
//
// Unlike the card filter, a requested kind tests against whatever list the parameter object holds: an
// absent list holds nothing. Runs on the build task.

#include "Classifiers/OVLBaseItemListU.h"
#include "Reports/Common/OVLCardFilterU.h"
#include "Reports/Common/OVLEnumSetU.h"
#include "Reports/Common/OVLPredicateChainU.h"
#include "Reports/OVLBaseReportDataU.h"

#include <functional>
#include <memory>
#include <vector>

class TOVLSecondEquipment;

enum TSecondEquipmentFilterType : int {
  seftDate,
  seftEndDate,
  seftPanelName,
  seftExecution,
  seftHasSecondEquipmentName,
  seftEnergyObject,
  seftEnergyObjectType,
  seftOrganizationsOVL,
  seftVoltage
};
using TSecondEquipmentFilterTypes = TOVLEnumSet<TSecondEquipmentFilterType>;

using TSecondEquipmentFilterDelegate =
    std::function<bool(const TOVLSecondEquipment* AFunction, const TOVLBaseReportData* AReportData)>;
using TOVLSecondEquipmentList = TOVLBaseItemList<TOVLSecondEquipment>;

using TOVLSecondEquipmentCustomFilter = TOVLPredicateChain<TOVLSecondEquipment>;

class TOVLSecondEquipmentFilter final {
 public:
  TOVLSecondEquipmentFilter(const TOVLBaseReportData* AReportData, TSecondEquipmentFilterTypes AFilters,
                            TReportProgress AOnProgressStep = {},
                            TSecondEquipmentFilterDelegate AFilterFunction = {});

  // The delegates of the requested kinds in the order date, end date, energy object, factory name,
  // execution, standard function present, producers, energy-object type, voltage.
  static std::unique_ptr<TOVLSecondEquipmentCustomFilter> GetFilter(TSecondEquipmentFilterTypes AFilters);
  // The functions of the registered book, in book order, that the chain accepts.
  static std::unique_ptr<TOVLSecondEquipmentList> GetSecondEquipments(
      const TOVLBaseReportData* AReportData, TSecondEquipmentFilterTypes AFilters,
      const TReportProgress& AOnProgressStep = {},
      const TSecondEquipmentFilterDelegate& AFilterFunction = {});

  std::unique_ptr<TOVLSecondEquipmentList> DoGetSecondEquipments() const;

  // The delegates themselves, for chains that callers build.
  static bool FilterByDate(const TOVLSecondEquipment* AFunction, const TOVLBaseReportData* AReportData);
  static bool FilterByEndDate(const TOVLSecondEquipment* AFunction, const TOVLBaseReportData* AReportData);
  static bool FilterByEnergyObject(const TOVLSecondEquipment* AFunction,
                                   const TOVLBaseReportData* AReportData);
  static bool FilterByPanelName(const TOVLSecondEquipment* AFunction, const TOVLBaseReportData* AReportData);
  static bool FilterByExecution(const TOVLSecondEquipment* AFunction, const TOVLBaseReportData* AReportData);
  static bool FilterByHasSecondEquipmentName(const TOVLSecondEquipment* AFunction,
                                             const TOVLBaseReportData* AReportData);
  static bool FilterByOrganizationsOVL(const TOVLSecondEquipment* AFunction,
                                       const TOVLBaseReportData* AReportData);
  static bool FilterByEnergyObjectType(const TOVLSecondEquipment* AFunction,
                                       const TOVLBaseReportData* AReportData);
  static bool FilterByVoltage(const TOVLSecondEquipment* AFunction, const TOVLBaseReportData* AReportData);

 private:
  const TOVLBaseReportData* FReportData;
  std::unique_ptr<TOVLSecondEquipmentCustomFilter> FFilter;
  TReportProgress FOnProgressStep;
  TSecondEquipmentFilterDelegate FFilterFunction;
};
