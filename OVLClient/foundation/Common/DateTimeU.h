#pragma once

// TDateTime: a point in time as days since 30.12.1899 00:00 (the fraction is the time of day), in local
// wall-clock time without a zone. The model relies on this scale: shifts by hours/24, "value >= 1" for
// "has a date", hashing of the bit pattern. Before the epoch the integer part counts days backwards and
// the fraction still runs forward from midnight (-1.25 is 29.12.1899 06:00).
// Conversions to text or QDateTime round to milliseconds.
//
//   TDateTime t = TDateTime::FromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
//   t += 3.0 / 24;                       // three hours later
//   t.ToString(u"dd.MM.yyyy HH:mm"_s)    // "01.03.2024 15:00"
//
// TClock is the clock of the whole client; tests set it to a fixed time.

#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QTime>

#include <compare>
#include <functional>

class TDateTime final {
 public:
  constexpr TDateTime() = default;
  constexpr explicit TDateTime(double AValue) : FValue(AValue) {}

  // An invalid QDateTime or QDate gives 0 (30.12.1899 00:00, the zero date).
  static TDateTime FromQDateTime(const QDateTime& AValue);
  static TDateTime FromQDate(const QDate& AValue);
  static TDateTime EncodeDate(int AYear, int AMonth, int ADay);
  static TDateTime EncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond = 0,
                                  int AMSec = 0);
  static TDateTime Now();    // TClock::Now()
  static TDateTime Today();  // date part of Now()

  constexpr double Value() const { return FValue; }
  // Local time; the time of day rounded to the millisecond (23:59:59.9996 becomes the next midnight).
  QDateTime ToQDateTime() const;
  QDate ToQDate() const { return ToQDateTime().date(); }
  QTime ToQTime() const { return ToQDateTime().time(); }
  // AFormat is a QDateTime format ("dd.MM.yyyy HH:mm:ss").
  QString ToString(const QString& AFormat) const { return ToQDateTime().toString(AFormat); }

  // The day number (0 for 30.12.1899) and the time of day in milliseconds as ToQDateTime takes the value
  // apart, and the value FromQDateTime makes of them: plain arithmetic, without the time-zone look-up
  // of a local QDateTime.
  void SplitToDayAndMSecs(qint64& ADay, int& AMSecsOfDay) const;
  static TDateTime FromDayAndMSecs(qint64 ADay, int AMSecsOfDay);
  // The same point to the millisecond, as FromQDateTime gives it: what every source of dates (the
  // database, the exchange files, the editors) holds after a shift by a zone, so values compare exactly.
  TDateTime RoundedToMSecs() const;

  // Whole days (the date at midnight) and the time of day as a fraction of a day.
  TDateTime DatePart() const;
  double TimePart() const;

  TDateTime& operator+=(double ADays) {
    FValue += ADays;
    return *this;
  }
  TDateTime& operator-=(double ADays) {
    FValue -= ADays;
    return *this;
  }
  friend TDateTime operator+(TDateTime ALeft, double ADays) { return TDateTime(ALeft.FValue + ADays); }
  friend TDateTime operator-(TDateTime ALeft, double ADays) { return TDateTime(ALeft.FValue - ADays); }
  friend double operator-(TDateTime ALeft, TDateTime ARight) { return ALeft.FValue - ARight.FValue; }
  friend constexpr auto operator<=>(TDateTime, TDateTime) = default;
  friend constexpr bool operator==(TDateTime, TDateTime) = default;

 private:
  double FValue = 0;
};

// Hash of the value's bit pattern (equal values hash equally; 0.0 and -0.0 too).
size_t qHash(TDateTime AValue, size_t ASeed = 0) noexcept;

template <>
struct std::hash<TDateTime> {
  size_t operator()(TDateTime AValue) const noexcept { return qHash(AValue); }
};

class TClock final {
 public:
  // Local current time, or the test clock's time while one is set.
  static QDateTime Now();
  // Tests only; an empty function restores the system clock. Not for use while other threads run.
  static void SetTestClock(std::function<QDateTime()> AClock);
};
