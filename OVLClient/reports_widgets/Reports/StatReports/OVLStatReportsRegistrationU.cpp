#include "Reports/StatReports/OVLStatReportsRegistrationU.h"

#include "Reports/StatReports/OVLExtendedSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLIndividualSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLSecondEquipmentStatsReportU.h"
#include "Reports/StatReports/OVLShortCircuitCountReportU.h"
#include "Reports/StatReports/OVLStaffCulpabilityBySecondEquipmentReportU.h"
#include "Reports/StatReports/OVLTechnicalReasonBySecondEquipmentReportU.h"

void OVLRegisterStatReports() {
  TOVLReport::Register<TOVLShortCircuitCountReport>();
  TOVLReport::Register<TOVLSecondEquipmentStatsReport>();
  TOVLReport::Register<TOVLIndividualSecondEquipmentStatsReport>();
  TOVLReport::Register<TOVLStaffCulpabilityBySecondEquipmentReport>();
  TOVLReport::Register<TOVLTechnicalReasonBySecondEquipmentReport>();
  TOVLReport::Register<TOVLExtendedSecondEquipmentStatsReport>();
  // The chart companions ask the handlers for their variables: after them.
  TOVLReport::Register<TOVLShortCircuitCountChartReport>();
  TOVLReport::Register<TOVLSecondEquipmentStatsChartReport>();
  TOVLReport::Register<TOVLIndividualSecondEquipmentStatsChartReport>();
  TOVLReport::Register<TOVLExtendedSecondEquipmentStatsChartReport>();
  TCustomPageForm::Register<TOVLShortCircuitCountReportForm>();
  TCustomPageForm::Register<TOVLSecondEquipmentStatsReportForm>();
  TCustomPageForm::Register<TOVLIndividualSecondEquipmentStatsReportForm>();
  TCustomPageForm::Register<TOVLStaffCulpabilityBySecondEquipmentReportForm>();
  TCustomPageForm::Register<TOVLTechnicalReasonBySecondEquipmentReportForm>();
  TCustomPageForm::Register<TOVLExtendedSecondEquipmentStatsReportForm>();
}

void OVLUnregisterStatReports() {
  TCustomPageForm::Unregister(TOVLExtendedSecondEquipmentStatsReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLTechnicalReasonBySecondEquipmentReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLStaffCulpabilityBySecondEquipmentReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLIndividualSecondEquipmentStatsReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLSecondEquipmentStatsReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLShortCircuitCountReportForm::ClassInfo());
  TOVLReport::Unregister<TOVLExtendedSecondEquipmentStatsChartReport>();
  TOVLReport::Unregister<TOVLIndividualSecondEquipmentStatsChartReport>();
  TOVLReport::Unregister<TOVLSecondEquipmentStatsChartReport>();
  TOVLReport::Unregister<TOVLShortCircuitCountChartReport>();
  TOVLReport::Unregister<TOVLExtendedSecondEquipmentStatsReport>();
  TOVLReport::Unregister<TOVLTechnicalReasonBySecondEquipmentReport>();
  TOVLReport::Unregister<TOVLStaffCulpabilityBySecondEquipmentReport>();
  TOVLReport::Unregister<TOVLIndividualSecondEquipmentStatsReport>();
  TOVLReport::Unregister<TOVLSecondEquipmentStatsReport>();
  TOVLReport::Unregister<TOVLShortCircuitCountReport>();
}
