#pragma once

// Text encodings of INI files.
//
//   TIniEncoding enc = TIniEncoding::None;          // detect
//   QString text = DecodeIniBytes(bytes, enc);      // enc now tells what was found
//   QByteArray out = EncodeIniText(text, enc);      // with that encoding's byte-order mark
//
// Ansi stands for the system code page of a file without a byte-order mark. On this platform that is
// UTF-8; a file without a mark whose bytes are not valid UTF-8 is read as Windows-1251 (files written by
// the client on Windows), and is written back as UTF-8 so that no character is lost.

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class TIniEncoding { None, Ansi, Utf8, Utf16LE, Utf16BE };

// AEncoding None: a leading byte-order mark of UTF-8, UTF-16LE or UTF-16BE selects the encoding and is
// skipped; without one, UTF-16 is recognised by its zero bytes, otherwise Ansi; AEncoding is set to the
// encoding found. Another AEncoding is used as given, its byte-order mark skipped when present.
// AClean, when given, tells whether the text stands for the bytes exactly: False after invalid sequences,
// NUL characters or the Windows-1251 fallback, when writing the text back would change or lose bytes.
QString DecodeIniBytes(const QByteArray& ABytes, TIniEncoding& AEncoding, bool* AClean = nullptr);
// The text in AEncoding (None counts as Ansi), preceded by the byte-order mark of UTF-8 and UTF-16.
QByteArray EncodeIniText(const QString& AText, TIniEncoding AEncoding);
QString DecodeWindows1251(const QByteArray& ABytes);

// Lines split at CR LF, LF or CR; a final line break gives no empty last line.
QStringList SplitIniLines(const QString& AText);
// Removes leading and trailing blanks and control characters (everything up to U+0020).
QString TrimIniText(const QString& AText);
// Line breaks inside a name or value would start new lines of the file; they become blanks.
QString FlattenIniLineBreaks(const QString& AText);
