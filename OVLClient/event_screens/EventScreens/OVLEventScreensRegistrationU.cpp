/*
 * Enters the event card screens' page forms, filter forms and UI helper in the registries of their
 * base classes, naming the concrete class as the template argument, in one pass without any
 * condition or result.
 */
#include "EventScreens/OVLEventScreensRegistrationU.h"

#include "EventScreens/OVLEventCardClassifierExtendedFilterFormU.h"
#include "EventScreens/OVLEventCardClassifierFilterFormU.h"
#include "EventScreens/OVLEventCardClassifierPageFormU.h"
#include "EventScreens/OVLEventCardClassifierUICommandsU.h"
#include "EventScreens/OVLPerformanceRateFormU.h"

void RegisterEventScreensClasses() {
  TCustomPageForm::Register<TOVLEventCardClassifierForm>();
  TCustomFilterForm::Register<TOVLEventCardFilterForm>();
  TCustomExtendedFilterForm::Register<TOVLEventCardExtendedFilterForm>();
  TCustomUIHelper::Register<TOVLEventCardUIHelper>();
  // The page of the rates has no command set: its toolbar stays empty.
  TCustomPageForm::Register<TPerformanceRateForm>();
}
