#include "Reports/OVLReportRegistrationU.h"

#include "Reports/CustomReport/OVLCustomReportFormU.h"
#include "Reports/OVLReportProgressBarFormU.h"

void RegisterReportClasses() {
  OVLRegisterReportProgressBarForm();
  // The handler's datasets follow the books, which are registered by then.
  TOVLReport::Register<TOVLCustomReport>();
  TCustomPageForm::Register<TOVLCustomReportForm>();
}
