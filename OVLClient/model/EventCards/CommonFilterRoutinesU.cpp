/*
 * Lets a null card pass, testing the pointer before it reads the mark.
 */
#include "EventCards/CommonFilterRoutinesU.h"

#include "EventCards/OVLEventCardClassifierU.h"

bool TCommonFilterRoutines::CheckNeedCorrection(const TOVLEventCard* AnEventCard, bool AWithNeedCorrect) {
  return AWithNeedCorrect || !AnEventCard || !AnEventCard->GetNeedCorrect();
}
