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

  // The dates a field accepts: what both databases store and give back exactly in every user zone.
  // 30.12.1899 itself stands for "no date", so no typed date may be it.
  static QDate FirstDate() { return QDate(1900, 1, 1); }
  static QDate LastDate() { return QDate(9999, 12, 30); }
  static bool IsInRange(const QDate& ADate) { return ADate >= FirstDate() && ADate <= LastDate(); }
  // A set value (not "no date") outside the range.
  static bool IsOutOfRange(TDateTime AValue);
  // The refusal of such a date typed into ACaption.
  static QString OutOfRangeMessage(const QString& ACaption);
};
