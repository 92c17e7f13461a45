#pragma once

// Date helpers.

#include "Common/DateTimeU.h"

#include <QString>
#include <QVariant>

class TDateUtils final {
 public:
  // The same date and time with seconds and milliseconds set to zero.
  static TDateTime ToDateTimeByMinutes(TDateTime AValue);
  // ToDateTimeByMinutes(TDateTime::Now()) without a local-time conversion (items stamped with it at
  // creation are made by the hundred thousand during a read).
  static TDateTime NowByMinutes();
  // AValue converted to a date-time first (QDateTime, QDate, a number of days, or a "dd.MM.yyyy[ HH:mm[:ss]]"
  // text); anything else raises EConvertError.
  static TDateTime ToDateTimeByMinutes(const QVariant& AValue);
  // True when the date part is not the zero date (30.12.1899).
  static bool HasDate(TDateTime ADate);
  static QString AsDateString(TDateTime AValue);
};
