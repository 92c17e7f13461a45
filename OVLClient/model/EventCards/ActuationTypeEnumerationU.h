#pragma once

// The range of TActuationType for TEnumeration (the report counters index their tables by it).

#include "Classifiers/ClassifierSearchU.h"
#include "EventCards/EstimationHelpersU.h"

template <>
struct TEnumerationRange<TActuationType> {
  static constexpr TActuationType Max = atUnknown;
};
