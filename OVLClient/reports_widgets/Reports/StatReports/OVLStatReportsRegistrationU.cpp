#include "Reports/StatReports/OVLStatReportsRegistrationU.h"

#include "Reports/StatReports/OVLStaffCulpabilityBySecondEquipmentReportU.h"
#include "Reports/StatReports/OVLTechnicalReasonBySecondEquipmentReportU.h"

void OVLRegisterStatReports() {
  TOVLReport::Register<TOVLStaffCulpabilityBySecondEquipmentReport>();
  TOVLReport::Register<TOVLTechnicalReasonBySecondEquipmentReport>();
  TCustomPageForm::Register<TOVLStaffCulpabilityBySecondEquipmentReportForm>();
  TCustomPageForm::Register<TOVLTechnicalReasonBySecondEquipmentReportForm>();
}

void OVLUnregisterStatReports() {
  TCustomPageForm::Unregister(TOVLTechnicalReasonBySecondEquipmentReportForm::ClassInfo());
  TCustomPageForm::Unregister(TOVLStaffCulpabilityBySecondEquipmentReportForm::ClassInfo());
  TOVLReport::Unregister<TOVLTechnicalReasonBySecondEquipmentReport>();
  TOVLReport::Unregister<TOVLStaffCulpabilityBySecondEquipmentReport>();
}
