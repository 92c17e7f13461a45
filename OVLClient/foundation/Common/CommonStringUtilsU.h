#pragma once

// Text helpers shared by the screens and the model.

#include <QString>

// The line break of the texts the client builds (messages, diagnostic texts).
inline const QString KLineBreak = QStringLiteral("\r\n");

// The text without the characters up to U+0020 (blanks and control characters) at both ends; other
// spaces such as U+00A0 stay.
QString TrimBlanks(const QString& AString);
// True when nothing is left after removing leading and trailing characters up to U+0020.
bool IsStringEmptyOrWhitespace(const QString& AString);
bool IsStringEmpty(const QString& AString);
// Removes ATrimStr from the start as long as the text starts with it, then from the end likewise.
QString Trim(const QString& AString, const QString& ATrimStr);
// Trim with CR LF.
QString TrimCRLF(const QString& AString);
// The text without any character up to U+0020 (blanks, tabs, line breaks).
QString PrepareForCompare(const QString& AString);
// The text without its "." characters, trimmed: empty for an untouched date mask.
QString TrimDateText(const QString& AText);
// The test of a date typed into a "dd.mm.yyyy" mask: an empty mask is valid; otherwise three parts, a
// year of four digits and a real date.
bool IsDateValid(const QString& AText);
// A hint cut into lines of 80 characters, each followed by a line break; at most 11 lines, then "...".
QString GetWrappedHintString(const QString& AText);
