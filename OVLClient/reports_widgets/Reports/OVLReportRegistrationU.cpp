#include "Reports/OVLReportRegistrationU.h"

#include "Reports/OVLReportProgressBarFormU.h"
#include "Reports/OVLReportSettingsPagesU.h"

void RegisterReportClasses() {
  OVLRegisterReportProgressBarForm();
  OVLRegisterReportSettingsPages();
}
