#include "Reports/OVLReportRegistrationU.h"

#include "Reports/CustomReport/OVLCustomReportFormU.h"
#include "Reports/OVLReportProgressBarFormU.h"
#include "Reports/OVLReportSettingsPagesU.h"

void RegisterReportClasses() {
  OVLRegisterReportProgressBarForm();
  OVLRegisterReportSettingsPages();
  // The handler's datasets follow the books, which are registered by then.
  TOVLReport::Register<TOVLCustomReport>();
  TCustomPageForm::Register<TOVLCustomReportForm>();
}
