/*
 * Trims and compares text, checks typed dates and folds long hints, working on QString values
 * without shared state. Characters up to U+0020 count as blank for both trimming and comparison. A
 * typed date passes through stages: an untouched mask is accepted, the shape of its parts is
 * tested, then the calendar decides.
 */
#include "Common/CommonStringUtilsU.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr qsizetype HintLineLength = 80;
constexpr int HintMaxLines = 11;

bool IsControlOrBlank(QChar AChar) { return AChar.unicode() <= 0x20; }

// The short date format of the client: day, month, year, with blanks allowed around each number.
bool ConvertsToDate(const QString& AText) {
  static const QRegularExpression date(
      QStringLiteral("^\\s*(\\d{1,4})\\s*\\.\\s*(\\d{1,4})\\s*\\.\\s*(\\d{1,4})\\s*$"));
  const QRegularExpressionMatch m = date.match(AText);
  // The captures run day, month, year while QDate takes year, month, day. The pattern lets
  // 31.02.2024 through; isValid rejects it.
  return m.hasMatch() && QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid();
}

}  // namespace

QString TrimBlanks(const QString& AString) {
  qsizetype start = 0;
  qsizetype end = AString.size();
  while (start < end && IsControlOrBlank(AString[start])) ++start;
  while (end > start && IsControlOrBlank(AString[end - 1])) --end;
  return AString.mid(start, end - start);
}

bool IsStringEmptyOrWhitespace(const QString& AString) { return TrimBlanks(AString).isEmpty(); }

bool IsStringEmpty(const QString& AString) { return AString.isEmpty(); }

QString Trim(const QString& AString, const QString& ATrimStr) {
  // An empty ATrimStr would match without moving start, so the loop below would not end.
  if (ATrimStr.isEmpty()) return AString;
  qsizetype start = 0;
  qsizetype end = AString.size();
  // Both loops compare n with what is left between start and end, so the two cannot cross: "aaa"
  // trimmed by "aa" leaves "a".
  const qsizetype n = ATrimStr.size();
  while (end - start >= n && QStringView(AString).mid(start, n) == ATrimStr) start += n;
  while (end - start >= n && QStringView(AString).mid(end - n, n) == ATrimStr) end -= n;
  return AString.mid(start, end - start);
}

QString TrimCRLF(const QString& AString) { return Trim(AString, QStringLiteral("\r\n")); }

QString PrepareForCompare(const QString& AString) {
  QString result;
  result.reserve(AString.size());
  for (QChar c : AString)
    if (!IsControlOrBlank(c)) result += c;
  return result;
}

QString TrimDateText(const QString& AText) {
  QString text = AText;
  text.remove(QLatin1Char('.'));
  return TrimBlanks(text);
}

bool IsDateValid(const QString& AText) {
  if (TrimDateText(AText).isEmpty()) return true;
  QString text = AText;
  text.remove(QLatin1Char(' '));
  const QStringList parts = TrimBlanks(text).split(QLatin1Char('.'));
  int nonEmpty = 0;
  for (const QString& part : parts)
    if (!TrimBlanks(part).isEmpty()) ++nonEmpty;
  if (nonEmpty != 3) return false;
  if (parts.size() < 3 || parts[2].size() != 4) return false;
  // The original text goes in, blanks included: "1 2.03.2024" passes the tests above as 12.03.2024
  // but fails here, because blanks may not split a number.
  return ConvertsToDate(AText);
}

QString GetWrappedHintString(const QString& AText) {
  if (AText.size() <= HintLineLength) return AText;
  QString result;
  // The bound stops an exact multiple from adding an empty line: 160 characters give two lines.
  for (int line = 1; (line - 1) * HintLineLength < AText.size(); ++line) {
    const QString piece = AText.mid((line - 1) * HintLineLength, HintLineLength);
    result += piece + QLatin1Char('\n');
    if (piece.size() < HintLineLength) break;
    if (line == HintMaxLines) {
      result += QStringLiteral("...\n");
      break;
    }
  }
  return result;
}
