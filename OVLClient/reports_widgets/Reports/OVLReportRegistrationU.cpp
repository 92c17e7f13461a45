#include "Reports/OVLReportRegistrationU.h"

#include "Reports/OVLReportProgressBarFormU.h"

void RegisterReportClasses() { OVLRegisterReportProgressBarForm(); }
