/*
 * Converts between Qt dates and a double counting days, and supplies the current time. Conversions
 * with a time of day meet in FromDayAndMSecs and SplitToDayAndMSecs, which must stay exact
 * counterparts, above all for days before the epoch. The test clock is the one piece of state
 * shared between threads; Now keeps its zone offset per thread.
 */
#include "Common/DateTimeU.h"

#include <cmath>
#include <cstring>

namespace {

constexpr qint64 MSecsPerDay = 86400000;
const qint64 EpochJulianDay = QDate(1899, 12, 30).toJulianDay();

std::function<QDateTime()>& TestClock() {
  static std::function<QDateTime()> clock;
  return clock;
}

}  // namespace

TDateTime TDateTime::FromQDateTime(const QDateTime& AValue) {
  if (!AValue.isValid()) return TDateTime();
  return FromDayAndMSecs(AValue.date().toJulianDay() - EpochJulianDay, AValue.time().msecsSinceStartOfDay());
}

TDateTime TDateTime::FromDayAndMSecs(qint64 ADay, int AMSecsOfDay) {
  const double time = static_cast<double>(AMSecsOfDay) / MSecsPerDay;
  // Before the epoch the time is subtracted, as the fraction counts forward from midnight whatever
  // the sign. Day -1 at 06:00 gives -1 - 0.25 = -1.25; adding would give -0.75, which splits back
  // into day 0 at 18:00.
  return TDateTime(ADay >= 0 ? static_cast<double>(ADay) + time : static_cast<double>(ADay) - time);
}

TDateTime TDateTime::FromQDate(const QDate& AValue) {
  if (!AValue.isValid()) return TDateTime();
  return TDateTime(static_cast<double>(AValue.toJulianDay() - EpochJulianDay));
}

TDateTime TDateTime::EncodeDate(int AYear, int AMonth, int ADay) {
  return FromQDate(QDate(AYear, AMonth, ADay));
}

TDateTime TDateTime::EncodeDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond,
                                    int AMSec) {
  return FromQDateTime(QDateTime(QDate(AYear, AMonth, ADay), QTime(AHour, AMinute, ASecond, AMSec)));
}

TDateTime TDateTime::Now() {
  // A test clock has to be asked on each call, so it bypasses the cached offset below.
  if (TestClock()) return FromQDateTime(TClock::Now());
  // The zone offset is asked once a second: every local-time conversion makes the C library look at the
  // zone file again, and a read creates items stamped with the current time by the hundred thousand.
  // Zones change their offset on whole seconds.
  thread_local qint64 cachedSecond = -1;
  thread_local qint64 offsetMSecs = 0;
  const qint64 utc = QDateTime::currentMSecsSinceEpoch();
  if (utc / 1000 != cachedSecond) {
    cachedSecond = utc / 1000;
    offsetMSecs = static_cast<qint64>(QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc()) * 1000;
  }
  constexpr qint64 UnixEpochDays = 25569;  // 01.01.1970 on the day scale
  const qint64 local = utc + offsetMSecs;
  // Division rounds towards zero, so negative times are shifted first to round down: local -1
  // gives day -1, and the remainder below becomes 86399999 instead of a negative time.
  const qint64 days = local >= 0 ? local / MSecsPerDay : (local - MSecsPerDay + 1) / MSecsPerDay;
  return FromDayAndMSecs(days + UnixEpochDays, static_cast<int>(local - days * MSecsPerDay));
}

TDateTime TDateTime::Today() { return FromQDate(TClock::Now().date()); }

void TDateTime::SplitToDayAndMSecs(qint64& ADay, int& AMSecsOfDay) const {
  double days = std::trunc(FValue);
  qint64 msecs = std::llround(std::fabs(FValue - days) * MSecsPerDay);
  // A full day of milliseconds is not a valid QTime. The carry adds one for negative days too,
  // since the midnight after day -1 is day 0.
  if (msecs >= MSecsPerDay) {  // rounding reached the next midnight
    msecs -= MSecsPerDay;
    days += 1;
  }
  ADay = static_cast<qint64>(days);
  AMSecsOfDay = static_cast<int>(msecs);
}

TDateTime TDateTime::RoundedToMSecs() const {
  qint64 day = 0;
  int msecs = 0;
  SplitToDayAndMSecs(day, msecs);
  return FromDayAndMSecs(day, msecs);
}

QDateTime TDateTime::ToQDateTime() const {
  qint64 day = 0;
  int msecs = 0;
  SplitToDayAndMSecs(day, msecs);
  return QDateTime(QDate::fromJulianDay(EpochJulianDay + day), QTime::fromMSecsSinceStartOfDay(msecs));
}

// Truncation, not floor: -1.25 belongs to day -1, while floor would give -2. Nothing is rounded
// here, so a value just short of midnight keeps its day although ToQDate may give the next one.
TDateTime TDateTime::DatePart() const { return TDateTime(std::trunc(FValue)); }

double TDateTime::TimePart() const { return std::fabs(FValue - std::trunc(FValue)); }

size_t qHash(TDateTime AValue, size_t ASeed) noexcept {
  double value = AValue.Value();
  if (value == 0) value = 0;  // -0.0 equals 0.0, so it must hash alike
  quint64 bits;
  std::memcpy(&bits, &value, sizeof bits);
  return qHash(bits, ASeed);
}

QDateTime TClock::Now() {
  if (const auto& clock = TestClock()) return clock();
  return QDateTime::currentDateTime();
}

void TClock::SetTestClock(std::function<QDateTime()> AClock) { TestClock() = std::move(AClock); }
