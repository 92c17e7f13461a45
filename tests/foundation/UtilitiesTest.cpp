/*
 * Checks the small shared helpers for strings, dates, time measurement, message boxes and GUIDs,
 * mostly through tables of input and expected result. Helpers that depend on the outside world get
 * a replacement first: a test clock, a tick source with an output, or a message sink. The clock,
 * tick source and output are process-wide hooks and are reset at the end of the test that sets
 * them.
 */
#include "Common/CommonStringUtilsU.h"
#include "Common/DateUtilsU.h"
#include "Common/OVLDebugU.h"
#include "Common/OVLGuidU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLMessagesU.h"
#include "platform/messages/OVLMessageService.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

// The input comes from a masked edit field, so blanks are tolerated: an untouched mask counts as
// valid, and so does a day with a blank in it. What remains must be three non-empty parts with a
// four-digit year and name a day that exists.
TEST(StringUtils, IsDateValidForMaskedInput) {
  struct TCase {
    const char* Text;
    bool Valid;
  };
  const TCase cases[] = {
      {"  .  .    ", true},  // untouched mask
      {"", true},
      {"01.02.2024", true},
      {"1 .02.2024", true},   // blank left in the mask
      {"31.02.2024", false},  // no such day
      {"29.02.2024", true},
      {"29.02.2023", false},
      {"01.02.24  ", false},  // two-digit year
      {"01..2024", false},    // empty middle part
      {"01.02.2024.05", false},
      {"aa.02.2024", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(IsDateValid(QString::fromUtf8(c.Text)), c.Valid) << c.Text;
}

// Text of up to 80 characters comes back unchanged. Longer text is cut every 80 characters with a
// line break after each piece, the last one included.
TEST(StringUtils, GetWrappedHintStringCutsIntoLinesOf80) {
  EXPECT_EQ(GetWrappedHintString(QString(80, QLatin1Char('a'))), QString(80, QLatin1Char('a')));
  EXPECT_EQ(GetWrappedHintString(QString(81, QLatin1Char('a'))),
            QString(80, QLatin1Char('a')) + QStringLiteral("\na\n"));
  // Two full lines make two lines, not a third empty one.
  EXPECT_EQ(GetWrappedHintString(QString(160, QLatin1Char('a'))),
            QString(80, QLatin1Char('a')) + QLatin1Char('\n') + QString(80, QLatin1Char('a')) +
                QStringLiteral("\n"));
  // 900 characters would need 11 full lines and 20 characters more; the remainder is replaced by
  // "...".
  const QStringList lines = GetWrappedHintString(QString(900, QLatin1Char('a'))).split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 13);  // 11 full lines, "...", and what follows the last line break
  EXPECT_EQ(lines[10], QString(80, QLatin1Char('a')));
  EXPECT_EQ(lines[11], QStringLiteral("..."));
  EXPECT_EQ(lines[12], QString());
}

TEST(StringUtils, TrimmingAndComparing) {
  EXPECT_EQ(TrimCRLF(QStringLiteral("\r\n\r\nA\r\nB\r\n\r\n\r\n")), QStringLiteral("A\r\nB"));
  // The second argument is removed as a whole, repeatedly, from both ends; it is not a set of
  // characters. An empty one removes nothing.
  EXPECT_EQ(Trim(QStringLiteral("abab-x-ab"), QStringLiteral("ab")), QStringLiteral("-x-"));
  EXPECT_EQ(Trim(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
  EXPECT_EQ(Trim(QStringLiteral("ababab"), QStringLiteral("ab")), QString());
  // Whitespace goes everywhere, also inside the text, so strings that differ only in spacing
  // compare equal.
  EXPECT_EQ(PrepareForCompare(QStringLiteral(" один\tдва\r\n три ")), QStringLiteral("одиндватри"));
  EXPECT_EQ(TrimDateText(QStringLiteral(" 01.02. ")), QStringLiteral("0102"));
  EXPECT_TRUE(IsStringEmptyOrWhitespace(QStringLiteral(" \t\r\n")));
  EXPECT_FALSE(IsStringEmptyOrWhitespace(QStringLiteral(" x ")));
  EXPECT_FALSE(IsStringEmpty(QStringLiteral(" ")));
}

TEST(DateUtils, MinutesDatesAndVariants) {
  const TDateTime t = TDateTime::EncodeDateTime(2024, 5, 6, 7, 8, 9, 500);
  // Seconds and milliseconds are cut off, not rounded: the text ending in 08:59 below also gives
  // minute 8.
  EXPECT_EQ(TDateUtils::ToDateTimeByMinutes(t), TDateTime::EncodeDateTime(2024, 5, 6, 7, 8));
  EXPECT_EQ(TDateUtils::ToDateTimeByMinutes(QVariant(QStringLiteral("06.05.2024 07:08:59"))),
            TDateTime::EncodeDateTime(2024, 5, 6, 7, 8));
  EXPECT_THROW(TDateUtils::ToDateTimeByMinutes(QVariant()), EConvertError);
  EXPECT_THROW(TDateUtils::ToDateTimeByMinutes(QVariant(QStringLiteral("завтра"))), EConvertError);
  // The whole part of a TDateTime counts days, so 0.75 is only a time of day while 1 is a date.
  EXPECT_FALSE(TDateUtils::HasDate(TDateTime(0.75)));
  EXPECT_TRUE(TDateUtils::HasDate(TDateTime(1)));
  EXPECT_EQ(TDateUtils::AsDateString(t), QStringLiteral("06.05.2024"));
}

// NowByMinutes must agree with truncating Now. The clocks cover the last millisecond of a day,
// midnight, and days zero and minus one of the TDateTime count, where splitting day and fraction
// is easiest to get wrong.
TEST(DateUtils, NowByMinutesIsTheLocalRoundTripOfNow) {
  const QDateTime clocks[] = {
      QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 500)),
      QDateTime(QDate(2024, 5, 6), QTime(23, 59, 59, 999)),
      QDateTime(QDate(2024, 5, 7), QTime(0, 0)),
      QDateTime(QDate(1899, 12, 30), QTime(12, 0, 30)),     // day 0
      QDateTime(QDate(1899, 12, 29), QTime(6, 30, 15, 1)),  // before the epoch: the fraction runs forward
  };
  for (const QDateTime& clock : clocks) {
    TClock::SetTestClock([clock] { return clock; });
    EXPECT_EQ(TDateUtils::NowByMinutes(), TDateUtils::ToDateTimeByMinutes(TDateTime::Now()))
        << qPrintable(clock.toString());
  }
  TClock::SetTestClock({});
}

// A span is reported when its token is destroyed or restarted. 15 ticks write nothing; 16 ticks
// write "шаг 1 16 мс", and Restart begins a new span that ends after 20.
TEST(DebugMeasurer, WritesOnlySpansOfAtLeast16Milliseconds) {
  qint64 now = 1000;
  QStringList lines;
  Debug::SetTickSource([&] { return now; });
  Debug::SetOutput([&](const QString& ALine) { lines << ALine; });
  {
    auto token = Debug::StartMeasure(QStringLiteral("короткий"));
    now += 15;
  }
  {
    auto token = Debug::StartMeasure(QStringLiteral("шаг %d"), {1});
    now += 16;
    token->Restart(QStringLiteral("шаг 2"));
    now += 20;
  }
  // Both hooks refer to local variables of this test and must be removed before it returns.
  Debug::SetTickSource({});
  Debug::SetOutput({});
  EXPECT_EQ(lines, QStringList({QStringLiteral("шаг 1 16 мс"), QStringLiteral("шаг 2 20 мс")}));
}

// The calls show seven boxes in order: error, warning, information, two plain questions and two
// with a caption of their own. A scripted answer serves one box, so the second question of each
// pair gets the unscripted one and counts as no.
TEST(Messages, BoxesCarryTheApplicationTitleAndMapAnswers) {
  TScopedMessageSink sink;
  OVLShowErrorMessage(QStringLiteral("e"));
  OVLShowWarningMessage(QStringLiteral("w"));
  OVLShowInfoMessage(QStringLiteral("i"));
  sink->SetNextAnswer(TMessageAnswer::Yes);
  EXPECT_EQ(OVLYesNoMessage(QStringLiteral("Удалить %s?"), {QStringLiteral("X")}), OVLIdYes);
  EXPECT_EQ(OVLYesNoMessage(QStringLiteral("Снова?")), OVLIdNo);
  sink->SetNextAnswer(TMessageAnswer::Yes);
  EXPECT_TRUE(OVLYesNoMessageEx(QStringLiteral("Подтверждение"), QStringLiteral("%d?"), {3}));
  EXPECT_FALSE(OVLYesNoMessageEx(QStringLiteral("Подтверждение"), QStringLiteral("нет")));

  const auto& m = sink->Messages();
  ASSERT_EQ(m.size(), 7);
  const TMessageIcon icons[] = {TMessageIcon::Error, TMessageIcon::Warning, TMessageIcon::Information};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m[i].Icon, icons[i]);
    EXPECT_EQ(m[i].Buttons, TMessageButtons::Ok);
    EXPECT_TRUE(m[i].Topmost);
    EXPECT_EQ(m[i].Caption, QStringLiteral("VOR"));
  }
  EXPECT_EQ(m[3].Text, QStringLiteral("Удалить X?"));
  EXPECT_EQ(m[3].Buttons, TMessageButtons::YesNo);
  EXPECT_EQ(m[3].Caption, QStringLiteral("VOR"));
  EXPECT_EQ(m[5].Caption, QStringLiteral("Подтверждение"));
  // The variant with a caption offers Yes and Cancel where the plain question offers Yes and No.
  EXPECT_EQ(m[5].Buttons, TMessageButtons::YesCancel);
  EXPECT_EQ(m[5].Text, QStringLiteral("3?"));
}

TEST(Guids, NewGuidsAreRandomVersion4AndDistinct) {
  QSet<QUuid> seen;
  for (int i = 0; i < 10000; ++i) {
    const QUuid guid = OVLNewGuid();
    ASSERT_FALSE(guid.isNull());
    // Version and variant are fixed bits, so a GUID filled with raw random bytes would fail here.
    ASSERT_EQ(guid.version(), QUuid::Random);
    ASSERT_EQ(guid.variant(), QUuid::DCE);
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 10000);
}

// QUuid sets the expected result for malformed input too: a missing brace, a wrong separator, a
// letter outside hex and a digit that is not ASCII.
TEST(Guids, ReadFromTextAsQUuidReadsThem) {
  const QUuid sample = QUuid::fromString(u"{0f8fad5b-d9cb-469f-a165-70867728950e}");
  for (const char16_t* text :
       {u"{0f8fad5b-d9cb-469f-a165-70867728950e}", u"{0F8FAD5B-D9CB-469F-A165-70867728950E}",
        u"0f8fad5b-d9cb-469f-a165-70867728950e", u"{0f8fad5b-d9cb-469f-a165-70867728950e", u"{}",
        u"{0f8fad5b+d9cb-469f-a165-70867728950e}", u"{0f8fad5b-d9cb-469f-a165-70867728950g}",
        u"{0f8fad5b-d9cb-469f-a165-7086772895\u0660e}", u"", u"{00000000-0000-0000-0000-000000000000}"}) {
    const QStringView view(text);
    EXPECT_EQ(OVLGuidFromString(view), QUuid::fromString(view)) << view.toString().toStdString();
  }
  // A fixed value as well, because the comparison above would also hold if both readers rejected
  // the text.
  EXPECT_EQ(OVLGuidFromString(u"{0F8FAD5B-D9CB-469F-A165-70867728950E}"), sample);
}
