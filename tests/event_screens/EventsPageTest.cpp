#include "EventScreens/OVLEventScreensRegistrationU.h"

#include <gtest/gtest.h>
