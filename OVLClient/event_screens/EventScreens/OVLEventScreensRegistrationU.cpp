#include "EventScreens/OVLEventScreensRegistrationU.h"

#include "EventScreens/OVLEventCardClassifierPageFormU.h"
#include "EventScreens/OVLPerformanceRateFormU.h"

void RegisterEventScreensClasses() {
  TCustomPageForm::Register<TOVLEventCardClassifierForm>();
  // The page of the rates has no command set: its toolbar stays empty.
  TCustomPageForm::Register<TPerformanceRateForm>();
}
