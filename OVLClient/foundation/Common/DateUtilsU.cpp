/*
 * Cuts date values down to whole minutes, reads them from variants, and tests and words the
 * permitted date range. Variants are first turned into a TDateTime, so they follow the same path
 * as typed values. A variant that cannot be read raises EConvertError instead of yielding the zero
 * date.
 */
#include "Common/DateUtilsU.h"

#include "Common/OVLExceptionsU.h"

#include <cmath>

namespace {

TDateTime VariantToDateTime(const QVariant& AValue) {
  switch (AValue.typeId()) {
    case QMetaType::QDateTime:
      return TDateTime::FromQDateTime(AValue.toDateTime());
    case QMetaType::QDate:
      return TDateTime::FromQDate(AValue.toDate());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
      // Numbers are taken as days on the TDateTime scale, so 1.5 is 31.12.1899 12:00.
      return TDateTime(AValue.toDouble());
    case QMetaType::QString: {
      const QString text = AValue.toString().trimmed();
      for (const QString& format : {QStringLiteral("dd.MM.yyyy HH:mm:ss"), QStringLiteral("dd.MM.yyyy HH:mm"),
                                    QStringLiteral("dd.MM.yyyy")}) {
        // A format must match the whole text, so a date without a time falls through to the last
        // one and gets midnight.
        const QDateTime parsed = QDateTime::fromString(text, format);
        if (parsed.isValid()) return TDateTime::FromQDateTime(parsed);
      }
      break;
    }
    default:
      break;
  }
  // Text that fits none of the formats, empty text included, ends here as well.
  throw EConvertError(QStringLiteral("Could not convert variant of type (") +
                      QString::fromLatin1(AValue.typeName() ? AValue.typeName() : "Null") +
                      QStringLiteral(") into type (Date)"));
}

}  // namespace

TDateTime TDateUtils::ToDateTimeByMinutes(TDateTime AValue) {
  const QDateTime value = AValue.ToQDateTime();
  // ToQDateTime has already rounded to milliseconds, so 12:34:59.9996 becomes 12:35, not 12:34.
  return TDateTime::FromQDateTime(QDateTime(value.date(), QTime(value.time().hour(), value.time().minute())));
}

TDateTime TDateUtils::NowByMinutes() {
  // The current wall-clock time exists in the zone (it is never in a daylight-saving gap, where a local
  // QDateTime would turn invalid), so the round trip above gives exactly the day arithmetic.
  qint64 day = 0;
  int msecs = 0;
  TDateTime::Now().SplitToDayAndMSecs(day, msecs);
  constexpr int MSecsPerMinute = 60000;
  // At 12:34:56.789 msecs is 45296789; taking off the remainder 56789 leaves 45240000, which is
  // 12:34.
  return TDateTime::FromDayAndMSecs(day, msecs - msecs % MSecsPerMinute);
}

TDateTime TDateUtils::ToDateTimeByMinutes(const QVariant& AValue) {
  return ToDateTimeByMinutes(VariantToDateTime(AValue));
}

// A bare time such as 0.75 has no date, while -1.25, a day before the epoch, has one.
bool TDateUtils::HasDate(TDateTime ADate) { return std::trunc(ADate.Value()) != 0; }

QString TDateUtils::AsDateString(TDateTime AValue) { return AValue.ToString(QStringLiteral("dd.MM.yyyy")); }

bool TDateUtils::IsOutOfRange(TDateTime AValue) {
  // Exactly 0 stands for no date and is not reported.
  return AValue.Value() != 0 && !IsInRange(AValue.ToQDate());
}

QString TDateUtils::OutOfRangeMessage(const QString& ACaption) {
  return QStringLiteral("Дата в поле \"%1\" вне допустимого диапазона: укажите дату от %2 до %3.")
      .arg(ACaption, FirstDate().toString(QStringLiteral("dd.MM.yyyy")),
           LastDate().toString(QStringLiteral("dd.MM.yyyy")));
}
