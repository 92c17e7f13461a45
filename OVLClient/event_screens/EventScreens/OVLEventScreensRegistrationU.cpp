#include "EventScreens/OVLEventScreensRegistrationU.h"

void RegisterEventScreensClasses() {}
