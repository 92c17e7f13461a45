#include "Reports/OVLReportRegistrationU.h"

#include "Reports/CustomReport/OVLCustomReportFormU.h"
#include "Reports/OVLGroupViewExportSettingsPageU.h"
#include "Reports/OVLReportProgressBarFormU.h"
#include "Reports/OVLReportSettingsPagesU.h"
#include "Reports/FormReports/OVLFormReportsRegistrationU.h"
#include "Reports/StatReports/OVLStatReportsRegistrationU.h"

void RegisterReportClasses() {
  OVLRegisterReportProgressBarForm();
  OVLRegisterReportSettingsPages();
  // The export for analysis's own grouping page; no report page serves that kind.
  OVLRegisterGroupViewExportSettingsPage();
  // The handler's datasets follow the books, which are registered by then.
  TOVLReport::Register<TOVLCustomReport>();
  TCustomPageForm::Register<TOVLCustomReportForm>();
  OVLRegisterStatReports();
  OVLRegisterFormReports();
}
