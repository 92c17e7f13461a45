/*
 * Turns single values into their exchange-file text. Both date forms go through DateText, which
 * splits a value into a day number and milliseconds, prints the day and hands the time of day back
 * to the caller. The float form takes rounded digits and an exponent from one snprintf call and
 * then only places the sign, point, zeros and exponent.
 */
#include "Export/OVLXMLTextFormsU.h"

#include <QDate>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int KPrecision = 15;
// Day 0 of a TDateTime, so a day number adds straight onto it: day 1 is 31.12.1899, day -1 is
// 29.12.1899.
const qint64 KEpochJulianDay = QDate(1899, 12, 30).toJulianDay();

// Holds for 0 to 99; from 100 on the first character would run past '9'.
void AppendTwoDigits(QString& AText, int AValue) {
  AText += QChar(u'0' + AValue / 10);
  AText += QChar(u'0' + AValue % 10);
}

void AppendDate(QString& AText, qint64 ADay) {
  int year = 0, month = 0, day = 0;
  QDate::fromJulianDay(KEpochJulianDay + ADay).getDate(&year, &month, &day);
  AppendTwoDigits(AText, day);
  AText += u'.';
  AppendTwoDigits(AText, month);
  AText += u'.';
  AText += QString::number(year).rightJustified(4, u'0');
}

// "dd.MM.yyyy" of the value's day; AMSecs: the time of day in milliseconds.
QString DateText(TDateTime AValue, int& AMSecs) {
  qint64 day = 0;
  AValue.SplitToDayAndMSecs(day, AMSecs);
  QString text;
  text.reserve(19);
  AppendDate(text, day);
  return text;
}

}  // namespace

QString OVLXMLBooleanText(bool AValue) { return AValue ? QStringLiteral("true") : QStringLiteral("false"); }

QString OVLXMLFloatText(double AValue) {
  if (std::isnan(AValue)) return QStringLiteral("NAN");
  if (std::isinf(AValue)) return AValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // Takes -0.0 as well, which compares equal to 0, so "-0" is not written.
  if (AValue == 0) return QStringLiteral("0");
  // d.dddddddddddddde[+-]x: the 15 significant digits, rounded once.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*e", KPrecision - 1, AValue);
  const char* p = buffer;
  const bool negative = *p == '-';
  if (negative) ++p;
  QByteArray digits;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (digits.size() > 1 && digits.endsWith('0')) digits.chop(1);

  QString text;
  if (negative) text += u'-';
  if (exponent >= -4 && exponent < KPrecision) {
    // 0.00123 has digits 123 and exponent -3: two zeros follow the point before the digits.
    if (exponent < 0) {
      text += QStringLiteral("0.");
      text += QString(-exponent - 1, u'0');
      text += QLatin1StringView(digits);
    } else {
      // With exponent 3, digits 12345 give 1234.5, while digits 15 are filled up with two zeros to
      // 1500.
      const int integerDigits = exponent + 1;
      text += QLatin1StringView(digits.left(integerDigits));
      if (digits.size() < integerDigits) text += QString(integerDigits - digits.size(), u'0');
      if (digits.size() > integerDigits) {
        text += u'.';
        text += QLatin1StringView(digits.mid(integerDigits));
      }
    }
    return text;
  }
  text += QLatin1Char(digits.at(0));
  if (digits.size() > 1) {
    text += u'.';
    text += QLatin1StringView(digits.mid(1));
  }
  text += u'E';
  text += QString::number(exponent);
  return text;
}

QString OVLXMLDateText(TDateTime AValue) {
  int msecs = 0;
  return DateText(AValue, msecs);
}

QString OVLXMLDateTimeText(TDateTime AValue, int AUserTimeZone) {
  // Shifted before the split, so the date can move too: 01.03.2024 1:00 less 2 hours is written as
  // 29.02.2024 23:00:00.
  if (AValue.Value() != 0) AValue -= AUserTimeZone / 24.0;
  int msecs = 0;
  QString text = DateText(AValue, msecs);
  if (msecs == 0) return text;
  const int seconds = msecs / 1000;
  text += u' ';
  text += QString::number(seconds / 3600);
  text += u':';
  AppendTwoDigits(text, seconds / 60 % 60);
  text += u':';
  AppendTwoDigits(text, seconds % 60);
  return text;
}

QString OVLXMLGuidText(const QUuid& AValue) { return AValue.toString(QUuid::WithBraces).toUpper(); }

// Joins day and time into one signed number: 29.12.1899 22:00 is -1 + 22/24, about -0.08, so
// unset; 31.12.1899 0:00 is exactly 1, so a real date.
bool OVLXMLIsUnsetDateTime(TDateTime AValue) {
  qint64 day = 0;
  int msecs = 0;
  AValue.SplitToDayAndMSecs(day, msecs);
  // Days before the zero date count their time forwards (29.12.1899 22:00 is -1 and 22 hours).
  return std::abs(static_cast<double>(day) + msecs / 86400000.0) < 1.0;
}
