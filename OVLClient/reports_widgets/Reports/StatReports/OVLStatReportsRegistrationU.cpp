#include "Reports/StatReports/OVLStatReportsRegistrationU.h"

#include "Reports/StatReports/OVLEnergyObjectEquipmentReportU.h"
#include "Reports/StatReports/OVLEventCardDetailReportU.h"
#include "Reports/StatReports/OVLEventCardTableReportU.h"
#include "Reports/StatReports/OVLExtendedSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLIndividualSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLStaffCulpabilityBySecondEquipmentReportU.h"
#include "Reports/StatReports/OVLTechnicalReasonBySecondEquipmentReportU.h"

void OVLRegisterStatReports() {
  TOVLReport::Register<TOVLSecondEquipmentStatsReport>();
  TOVLReport::Register<TOVLIndividualSecondEquipmentStatsReport>();
  TOVLReport::Register<TOVLStaffCulpabilityBySecondEquipmentReport>();
  TOVLReport::Register<TOVLTechnicalReasonBySecondEquipmentReport>();
  TOVLReport::Register<TOVLExtendedSecondEquipmentStatsReport>();
  TOVLReport::Register<TOVLEventCardTableReport>();
  TOVLReport::Register<TOVLEventCardDetailReport>();
  TOVLReport::Register<TOVLEnergyObjectEquipmentReport>();
  // The chart companions ask the handlers for their variables: after them.
  TOVLReport::Register<TOVLSecondEquipmentStatsChartReport>();
  TOVLReport::Register<TOVLIndividualSecondEquipmentStatsChartReport>();
  TOVLReport::Register<TOVLExtendedSecondEquipmentStatsChartReport>();
  TCustomPageForm::Register<TOVLSecondEquipmentStatsReportForm>();
  TCustomPageForm::Register<TOVLIndividualSecondEquipmentStatsReportForm>();
  TCustomPageForm::Register<TOVLStaffCulpabilityBySecondEquipmentReportForm>();
  TCustomPageForm::Register<TOVLTechnicalReasonBySecondEquipmentReportForm>();
  TCustomPageForm::Register<TOVLExtendedSecondEquipmentStatsReportForm>();
  TCustomPageForm::Register<TOVLEventCardTableReportForm>();
  TCustomPageForm::Register<TOVLEventCardDetailReportForm>();
  TCustomPageForm::Register<TOVLEnergyObjectEquipmentReportForm>();
}

void OVLUnregisterStatReports() {
  TCustomPageForm::Unregister(TOVLEnergyObjectEquipmentReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLEventCardDetailReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLEventCardTableReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLExtendedSecondEquipmentStatsReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLTechnicalReasonBySecondEquipmentReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLStaffCulpabilityBySecondEquipmentReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLIndividualSecondEquipmentStatsReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLSecondEquipmentStatsReportForm::ClassInfo());
  TOVLReport::Unregister<TOVLExtendedSecondEquipmentStatsChartReport>();
  TOVLReport::Unregister<TOVLIndividualSecondEquipmentStatsChartReport>();
  TOVLReport::Unregister<TOVLSecondEquipmentStatsChartReport>();
  TOVLReport::Unregister<TOVLEnergyObjectEquipmentReport>();
  TOVLReport::Unregister<TOVLEventCardDetailReport>();
  TOVLReport::Unregister<TOVLEventCardTableReport>();
  TOVLReport::Unregister<TOVLExtendedSecondEquipmentStatsReport>();
  TOVLReport::Unregister<TOVLTechnicalReasonBySecondEquipmentReport>();
  TOVLReport::Unregister<TOVLStaffCulpabilityBySecondEquipmentReport>();
  TOVLReport::Unregister<TOVLIndividualSecondEquipmentStatsReport>();
  TOVLReport::Unregister<TOVLSecondEquipmentStatsReport>();
}
