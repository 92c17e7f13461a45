#pragma once

// The device filter of the regulatory forms (service period, chosen group items) and the device-to-group
// map of the forms that ask a delegate for each function's report group: a device whose functions fall
// into several report groups is multi-functional, "МФУ".
//
//   auto filter = TOVLSecondEquipmentPanelFilter::GetFilter({sepftDate, sepftEnergyObject});
//   filter->IsSuitable(device, data);
//   auto groups = TOVLSecondEquipmentPanelProvider::GetPanelToRegGroupMap(
//       [](const QString& AGroup, bool& ASide, QString& AReportGroup) { ... }, {}, {}, true);
//   groups.Find(device)      // "РЗ", "МФУ", or none
//
// Runs on the build task.

#include "Reports/Common/OVLEnumSetU.h"
#include "Reports/Common/OVLOrderedMapU.h"
#include "Reports/Common/OVLPredicateChainU.h"
#include "Reports/OVLBaseReportDataU.h"

#include <QString>

#include <functional>
#include <memory>

class TOVLSecondEquipment;
class TOVLSecondEquipmentPanel;

enum TSecondEquipmentPanelFilterType : int { sepftDate, sepftEnergyObject };
using TSecondEquipmentPanelFilterTypes = TOVLEnumSet<TSecondEquipmentPanelFilterType>;

using TOVLSecondEquipmentPanelCustomFilter = TOVLPredicateChain<TOVLSecondEquipmentPanel>;
using TSecondEquipmentPanelFilterDelegate = TOVLSecondEquipmentPanelCustomFilter::TDelegate;

class TOVLSecondEquipmentPanelFilter final {
 public:
  TOVLSecondEquipmentPanelFilter() = delete;

  // The date criterion, then the group-item criterion, each when asked for.
  static std::unique_ptr<TOVLSecondEquipmentPanelCustomFilter> GetFilter(
      TSecondEquipmentPanelFilterTypes AFilters);
  // False when the device starts after the report's end or stops before its start (full date-times; an
  // unset date is open).
  static bool CanAddItemByDate(const TOVLSecondEquipmentPanel* AnItem, const TOVLBaseReportData* AReportData);
  // The device has a chosen ancestor: its energy object or a group item above it.
  static bool CanAddItemByEnergyObject(const TOVLSecondEquipmentPanel* AnItem,
                                       const TOVLBaseReportData* AReportData);
};

// Registration group short name of a function -> True with the report group, or with ASideGroup set when
// the function does not decide its device's group; False leaves the device out.
using TGetReportRegGroupDelegate =
    std::function<bool(const QString& ARegGroup, bool& ASideGroup, QString& AReportGroup)>;
using TGetReportRegGroupPanelFilterDelegate = std::function<bool(const TOVLSecondEquipmentPanel* APanel)>;
using TGetReportRegGroupSecondEquipmentFilterDelegate =
    std::function<bool(const TOVLSecondEquipment* AFunction)>;
// Device -> report group, devices in the order of their first function in the book.
using TPanelToRegGroupMap = TOVLOrderedMap<TOVLSecondEquipmentPanel*, QString>;

class TOVLSecondEquipmentPanelProvider final {
 public:
  TOVLSecondEquipmentPanelProvider() = delete;

  // The filters may be empty (everything passes). A device of two or more report groups maps to "МФУ"
  // with AnAllowMfuPanel, else to nothing; a device with no report group maps to nothing.
  static TPanelToRegGroupMap GetPanelToRegGroupMap(
      const TGetReportRegGroupDelegate& AGetReportRegGroupDelegate,
      const TGetReportRegGroupPanelFilterDelegate& APanelFilter,
      const TGetReportRegGroupSecondEquipmentFilterDelegate& ASecondEquipmentFilter, bool AnAllowMfuPanel);
};
