#pragma once

// The kinds of report settings pages. Report forms and handlers name their wizard pages only by kind; the
// page registry decides the class of each.

#include "Reports/Common/OVLEnumSetU.h"

#include <QList>

#include <cstdint>
#include <initializer_list>

enum TOVLReportSettingsPageType : std::uint8_t {
  rspDate,
  rspOrganizationName,
  rspDestinationName,
  rspExecutorName,
  rspManagerName,
  rspGroupView,
  rspGroupViewExport,
  rspVoltage,
  rspEstimation,
  rspExecution,
  rspRegistrationGroupRA,
  rspRegistrationGroup,
  rspPrimaryEquipment,
  rspSecondEquipmentName,
  rspSecondEquipment,
  rspEnergyObjectType,
  rspSecondEquipmentType,
  rspEquipmentGroups,
  rspPanelNameOVL,
  rspSecondEquipmentNames,
  rspOrganizationsOVL,
  rspCardView,
  rspSE,
  rspStaffCategory,
  rspStaffCulpability,
  rspTechnicalReason
};

using TOVLReportSettingsPageTypes = TOVLEnumSet<TOVLReportSettingsPageType>;
// Kept in the order given: the order of the wizard.
using TOVLReportSettingsPageTypeList = QList<TOVLReportSettingsPageType>;

// The kinds in the order given, duplicates kept: how a report form answers its list of pages.
//   CreatePageTypeList({rspDate, rspVoltage, rspGroupViewExport});
inline TOVLReportSettingsPageTypeList CreatePageTypeList(
    std::initializer_list<TOVLReportSettingsPageType> AKinds) {
  return TOVLReportSettingsPageTypeList(AKinds);
}
