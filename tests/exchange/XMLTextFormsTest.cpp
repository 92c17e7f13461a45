// The text forms of values in exchange files, whatever the locale of this machine.

#include "Export/OVLXMLTextFormsU.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Value goes in, Text is the whole expected output, so a stray space, sign or digit fails the
// case.
struct TFloatCase {
  double Value;
  QString Text;
};

TEST(XMLTextFormsTest, FloatsHaveFifteenSignificantDigitsAndAPoint) {
  // A locale with a decimal comma must not leak into the file.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  // 0.1 + 0.2 is 0.30000000000000004 as a double and shrinks to 0.3 at fifteen digits.
  // 123456789012345 has fifteen digits and stays plain; one digit more switches to an exponent
  // with a rounded mantissa. At the small end 0.0001 is still plain and 0.00001 is not. Exponents
  // have no plus sign and no padding.
  const TFloatCase cases[] = {
      {0, u"0"_s},
      {0.4, u"0.4"_s},
      {110, u"110"_s},
      {-12.5, u"-12.5"_s},
      {0.1 + 0.2, u"0.3"_s},  // rounded to 15 digits
      {1.0 / 3, u"0.333333333333333"_s},
      {123456789012345, u"123456789012345"_s},
      {1234567890123456, u"1.23456789012346E15"_s},
      {1e20, u"1E20"_s},
      {0.0001, u"0.0001"_s},
      {0.00001, u"1E-5"_s},
      {-1.5e-7, u"-1.5E-7"_s},
      {std::numeric_limits<double>::quiet_NaN(), u"NAN"_s},
      {-std::numeric_limits<double>::infinity(), u"-INF"_s},
  };
  for (const TFloatCase& c : cases) EXPECT_EQ(OVLXMLFloatText(c.Value), c.Text) << c.Value;
  // The default locale belongs to the whole process, so it is put back for the tests that follow.
  // The checks above are EXPECTs, so a failed case still gets here.
  QLocale::setDefault(QLocale::c());
}

struct TDateTimeCase {
  const char* Name;
  TDateTime Value;
  // Hours taken off the value: 10:00 with 2 gives 8:00, and 23:30 with -1 gives 0:30 of the next
  // day.
  int Zone;
  QString Text;
};

TEST(XMLTextFormsTest, DateTimesCarryMoscowTimeAndLeaveMidnightOut) {
  // The hour has no leading zero while minutes and seconds do. Midnight is judged after the shift:
  // 2:00 less 2 hours leaves the bare date, 1:00 less 2 hours is 23:00 of the day before.
  const TDateTimeCase cases[] = {
      {"shifted by the zone", TDateTime::EncodeDateTime(2024, 3, 1, 10, 0), 2, u"01.03.2024 8:00:00"_s},
      {"no zone", TDateTime::EncodeDateTime(2024, 3, 1, 10, 5, 7), 0, u"01.03.2024 10:05:07"_s},
      {"a zone west of Moscow", TDateTime::EncodeDateTime(2024, 3, 1, 23, 30), -1, u"02.03.2024 0:30:00"_s},
      {"midnight after the shift", TDateTime::EncodeDateTime(2024, 3, 1, 2, 0), 2, u"01.03.2024"_s},
      {"into the day before", TDateTime::EncodeDateTime(2024, 3, 1, 1, 0), 2, u"29.02.2024 23:00:00"_s},
      {"unset stays unset", TDateTime(), 2, u"30.12.1899"_s},
      {"unset without zone", TDateTime(), 0, u"30.12.1899"_s},
  };
  for (const TDateTimeCase& c : cases) EXPECT_EQ(OVLXMLDateTimeText(c.Value, c.Zone), c.Text) << c.Name;
}

TEST(XMLTextFormsTest, CalendarDatesAreNeverShifted) {
  // The function takes no zone, so a date at midnight cannot slip to the previous day.
  EXPECT_EQ(OVLXMLDateText(TDateTime::EncodeDate(2019, 1, 5)), u"05.01.2019"_s);
  EXPECT_EQ(OVLXMLDateText(TDateTime()), u"30.12.1899"_s);
}

TEST(XMLTextFormsTest, AnyValueOnTheZeroDateReadsAsUnset) {
  EXPECT_TRUE(OVLXMLIsUnsetDateTime(TDateTime()));
  // What older installations wrote for an unset value with a zone of 2 hours.
  EXPECT_TRUE(OVLXMLIsUnsetDateTime(TDateTime(-2.0 / 24)));
  // Values count days from 30.12.1899, so two hours either way from zero still truncate to day 0.
  EXPECT_TRUE(OVLXMLIsUnsetDateTime(TDateTime(2.0 / 24)));
  // ... and with a zone east of Moscow, read as 29.12.1899 22:00:00.
  EXPECT_TRUE(OVLXMLIsUnsetDateTime(TDateTime::EncodeDateTime(1899, 12, 29, 22, 0)));
  // Midnight of 29.12.1899 is a real date although 22:00 of that day reads as unset, so comparing
  // the day alone would not do.
  EXPECT_FALSE(OVLXMLIsUnsetDateTime(TDateTime::EncodeDate(1899, 12, 29)));
  EXPECT_FALSE(OVLXMLIsUnsetDateTime(TDateTime::EncodeDate(1899, 12, 31)));
  EXPECT_FALSE(OVLXMLIsUnsetDateTime(TDateTime::EncodeDateTime(2024, 3, 1, 0, 0)));
}

TEST(XMLTextFormsTest, GuidsAreBracedUpperCase) {
  // QUuid parses either case and prints lower case itself, so the capitals have to be made by the
  // function under test.
  EXPECT_EQ(OVLXMLGuidText(QUuid(u"{0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d}"_s)),
            u"{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}"_s);
  EXPECT_EQ(OVLXMLBooleanText(true), u"true"_s);
  EXPECT_EQ(OVLXMLBooleanText(false), u"false"_s);
}

}  // namespace
