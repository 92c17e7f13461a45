/*
 * Checks date values kept as a double that counts days from 30 December 1899, and the Format
 * function with its percent specifiers. Most tests run tables of inputs and expected results and
 * attach the failing input to the message. The clock behind Now and Today can be replaced for a
 * test, and as that setting is global it has to be put back afterwards.
 */
#include "Common/DateTimeU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLFormatU.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(DateTime, ValuesOnTheDayScale) {
  struct TCase {
    double Value;
    QDateTime Expected;
    // Switched off for values between two milliseconds: rounding loses the remainder, so the way
    // back cannot give the same double.
    bool RoundTrip = true;
  };
  // The whole part counts days and the fraction is always time forward from midnight. In the last
  // two rows, 0.4 ms after midnight drops to 00:00, while 0.4 ms before midnight rounds up and
  // changes the date too.
  const TCase cases[] = {
      {0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
      {1.5, QDateTime(QDate(1899, 12, 31), QTime(12, 0))},
      {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},  // days back, time forward
      {45352.75, QDateTime(QDate(2024, 3, 1), QTime(18, 0))},
      {45352.0 + 1.0 / 86400000 * 0.4, QDateTime(QDate(2024, 3, 1), QTime(0, 0)), false},
      {45352.0 + (86400000.0 - 0.4) / 86400000, QDateTime(QDate(2024, 3, 2), QTime(0, 0)),
       false},  // rounds to midnight
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(TDateTime(c.Value).ToQDateTime(), c.Expected);
    if (c.RoundTrip) {
      EXPECT_DOUBLE_EQ(TDateTime::FromQDateTime(c.Expected).Value(), c.Value);
    }
  }
}

TEST(DateTime, RoundTripKeepsMillisecondsAndInvalidInputIsZero) {
  const QDateTime t(QDate(2023, 7, 15), QTime(23, 59, 59, 999));
  EXPECT_EQ(TDateTime::FromQDateTime(t).ToQDateTime(), t);
  EXPECT_EQ(TDateTime::EncodeDateTime(2023, 7, 15, 23, 59, 59, 999), TDateTime::FromQDateTime(t));
  // Invalid input gives 0, the same value as 30 December 1899, so a caller cannot tell the two
  // apart afterwards.
  EXPECT_EQ(TDateTime::FromQDateTime(QDateTime()).Value(), 0);
  EXPECT_EQ(TDateTime::FromQDate(QDate(2023, 2, 30)).Value(), 0);
  EXPECT_EQ(TDateTime::FromQDateTime(t).DatePart(), TDateTime::EncodeDate(2023, 7, 15));
}

TEST(DateTime, ArithmeticAndHashing) {
  TDateTime t = TDateTime::EncodeDate(2024, 3, 1);
  t += 3.0 / 24;
  EXPECT_EQ(t.ToString(QStringLiteral("dd.MM.yyyy HH:mm")), QStringLiteral("01.03.2024 03:00"));
  // 2024 is a leap year, so 29 February to 1 March is one day, plus 3 / 24 = 0.125 for the three
  // hours.
  EXPECT_DOUBLE_EQ(t - TDateTime::EncodeDate(2024, 2, 29), 1.125);
  EXPECT_LT(TDateTime::EncodeDate(2024, 2, 29), t);
  // 0.0 and -0.0 compare equal, so a hash container needs equal hashes for them.
  EXPECT_EQ(qHash(TDateTime(0.0)), qHash(TDateTime(-0.0)));
  QSet<TDateTime> set{t, t, TDateTime(1)};
  EXPECT_EQ(set.size(), 2);
}

TEST(DateTime, TestClockDrivesNow) {
  TClock::SetTestClock([] { return QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)); });
  EXPECT_EQ(TDateTime::Now(), TDateTime::EncodeDateTime(2020, 1, 2, 3, 4, 5));
  EXPECT_EQ(TDateTime::Today(), TDateTime::EncodeDate(2020, 1, 2));
  // An empty function brings the real clock back; later tests would otherwise still see 2020. Day
  // 45000 falls in March 2023, so the next check notices a clock that was not restored.
  TClock::SetTestClock({});
  EXPECT_GT(TDateTime::Now().Value(), 45000);
}

TEST(DateTime, NowIsTheLocalWallClockTime) {
  for (int i = 0; i < 3; ++i) {
    // Reading the system clock on both sides gives exact bounds, so no tolerance is needed.
    const TDateTime before = TDateTime::FromQDateTime(QDateTime::currentDateTime());
    const TDateTime now = TDateTime::Now();
    const TDateTime after = TDateTime::FromQDateTime(QDateTime::currentDateTime());
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
  }
}

TEST(Format, SpecifiersProduceTheExpectedText) {
  struct TCase {
    const char16_t* Format;
    QVariantList Args;
    const char16_t* Expected;
  };
  // Precision on %d pads the digits and not the sign, so -7 becomes -007. An index such as %1:s
  // also moves the position for the next plain %s, which here takes argument 1 again. The star
  // takes its width, 4, from the arguments.
  const TCase cases[] = {
      {u"Загрузка данных: %d/%d", {3, 25}, u"Загрузка данных: 3/25"},
      {u"VOR [%s] - %s", {QStringLiteral("srv/db"), QStringLiteral("События")}, u"VOR [srv/db] - События"},
      {u"%S", {QStringLiteral("x")}, u"x"},
      {u"[%5d|%-5d|%.3d]", {42, 42, -7}, u"[   42|42   |-007]"},
      {u"%x %X", {255, 255}, u"FF FF"},
      {u"%f %.1f %.0f", {1.005, 2.25, 2.5}, u"1.00 2.3 3"},  // a point, halves away from zero
      {u"%g", {0.1}, u"0.1"},
      {u"100%%", {}, u"100%"},
      {u"%1:s %0:s %s", {QStringLiteral("a"), QStringLiteral("b")}, u"b a b"},
      {u"%.2s", {QStringLiteral("abcdef")}, u"ab"},
      {u"%*d", {4, 1}, u"   1"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Format(QString::fromUtf16(c.Format), c.Args), QString::fromUtf16(c.Expected))
        << qPrintable(QString::fromUtf16(c.Format));
}

TEST(Format, MismatchedOrMissingArgumentsRaiseConvertError) {
  // Arguments are not converted to fit: text for %d and a number for %s both raise, as do a
  // missing argument, an unknown specifier and a percent sign at the end of the text.
  for (const auto& [format, args] : std::initializer_list<std::pair<const char16_t*, QVariantList>>{
           {u"%d", {QStringLiteral("x")}}, {u"%s", {1}}, {u"%d %d", {1}}, {u"%q", {1}}, {u"50%", {}}})
    EXPECT_THROW(Format(QString::fromUtf16(format), args), EConvertError)
        << qPrintable(QString::fromUtf16(format));
}
