#pragma once

// The needs-correction rule that the event card filters and the card filters of reports share.

class TOVLEventCard;

class TCommonFilterRoutines final {
 public:
  TCommonFilterRoutines() = delete;

  // True when AWithNeedCorrect is set or the card is not marked as needing correction.
  static bool CheckNeedCorrection(const TOVLEventCard* AnEventCard, bool AWithNeedCorrect);
};
