/*
 * Defines a registration entry point with an empty body; calling it changes nothing.
 */
#include "Classifiers/OVLModelRegistrationU.h"

void RegisterModelClasses() {}
