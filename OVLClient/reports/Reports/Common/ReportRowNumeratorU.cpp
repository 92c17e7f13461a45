/*
 * Keeps one counter per level in an ascending map and writes the dotted number of a row from it.
 */
#include "Reports/Common/ReportRowNumeratorU.h"

void TReportRowNumerator::Next(int ALevel) {
  ++FLevelToNumber[ALevel];
  // A dropped level restarts at 1, because operator[] creates a missing counter as 0.
  FLevelToNumber.erase(FLevelToNumber.upper_bound(ALevel), FLevelToNumber.end());
}

QString TReportRowNumerator::GetFullNumber() const {
  QString result;
  for (const auto& [level, number] : FLevelToNumber) result += QStringLiteral("%1.").arg(number);
  return result;
}
