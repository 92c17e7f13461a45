/*
 * Turns the raw bytes of an INI file into text and back, and offers the small line helpers for
 * working on that text. DecodeIniBytes settles the encoding first, by mark, then by the pattern of
 * zero bytes, then by default, and decodes the rest of the bytes with it. The encoding it reports
 * is meant to be handed to EncodeIniText, which puts the same mark in front again. No state is
 * kept between calls.
 */
#include "platform/ini/OVLIniText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kUtf16LEBom[] = "\xFF\xFE";
constexpr char kUtf16BEBom[] = "\xFE\xFF";

// An empty view means the encoding has no mark, and both directions rely on that: decoding then
// skips nothing and encoding adds nothing. Lengths are given explicitly so the terminating zero of
// the literals stays out.
QByteArrayView BomOf(TIniEncoding AEncoding) {
  switch (AEncoding) {
    case TIniEncoding::Utf8:
      return QByteArrayView(kUtf8Bom, 3);
    case TIniEncoding::Utf16LE:
      return QByteArrayView(kUtf16LEBom, 2);
    case TIniEncoding::Utf16BE:
      return QByteArrayView(kUtf16BEBom, 2);
    case TIniEncoding::None:
    case TIniEncoding::Ansi:
      break;
  }
  return {};
}

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
constexpr std::array<char16_t, 64> kWindows1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// UTF-8 must be tried first because Windows-1251 accepts any bytes and would never report an
// error. The bytes CF F0 show the fallback: CF opens a two-byte sequence that F0 cannot continue,
// so they are read as U+041F U+0440.
QString DecodeAnsi(QByteArrayView ABytes, bool& AClean) {
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8(ABytes);
  if (!utf8.hasError()) return text;
  AClean = false;  // written back as UTF-8, the bytes of the other code page are gone
  return DecodeWindows1251(ABytes.toByteArray());
}

QString Decode(QStringConverter::Encoding AEncoding, QByteArrayView ABytes, bool& AClean) {
  QStringDecoder decoder(AEncoding, QStringConverter::Flag::Stateless);
  QString text = decoder(ABytes);
  if (decoder.hasError()) AClean = false;
  return text;
}

// Text of an INI file never holds NUL, so zero bytes mean UTF-16: the high bytes of ASCII characters, all
// on odd offsets (little-endian) or all on even ones (big-endian). A few characters U+xx00 of the other
// parity are allowed.
TIniEncoding Utf16WithoutBom(const QByteArray& ABytes) {
  // UTF-16 comes in two-byte units, so an odd size rules it out; the check also keeps the access
  // to i + 1 in range.
  if (ABytes.size() < 2 || ABytes.size() % 2 != 0) return TIniEncoding::None;
  qsizetype evenZeros = 0;
  qsizetype oddZeros = 0;
  for (qsizetype i = 0; i < ABytes.size(); i += 2) {
    if (ABytes.at(i) == '\0') ++evenZeros;
    if (ABytes.at(i + 1) == '\0') ++oddZeros;
  }
  const qsizetype units = ABytes.size() / 2;
  // At least a quarter of the units need a zero high byte, and zeros of the other parity may be at
  // most an eighth of those. "[a]" plus a line feed in little-endian is 4 units with oddZeros 4
  // and evenZeros 0, so 16 >= 4 and 0 <= 4 hold.
  if (oddZeros * 4 >= units && evenZeros * 8 <= oddZeros) return TIniEncoding::Utf16LE;
  if (evenZeros * 4 >= units && oddZeros * 8 <= evenZeros) return TIniEncoding::Utf16BE;
  return TIniEncoding::None;
}

}  // namespace

// Maps byte by byte, so the result has as many characters as there are bytes: 0x41 stays U+0041,
// 0x88 takes table entry 8 (U+20AC), and 0xFF becomes 0x0410 + 0x3F = U+044F.
QString DecodeWindows1251(const QByteArray& ABytes) {
  QString result;
  result.reserve(ABytes.size());
  for (char c : ABytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      result.append(QChar(char16_t(b)));
    else if (b < 0xC0)
      result.append(QChar(kWindows1251High[b - 0x80]));
    else
      result.append(QChar(char16_t(0x0410 + (b - 0xC0))));
  }
  return result;
}

QString DecodeIniBytes(const QByteArray& ABytes, TIniEncoding& AEncoding, bool* AClean) {
  // AEncoding is input as well as output: a variable still holding the result of an earlier file
  // skips detection, so set it to None before each file that is to be detected.
  if (AEncoding == TIniEncoding::None) {
    AEncoding = TIniEncoding::Ansi;
    bool marked = false;
    for (TIniEncoding e : {TIniEncoding::Utf8, TIniEncoding::Utf16LE, TIniEncoding::Utf16BE}) {
      if (ABytes.startsWith(BomOf(e))) {
        AEncoding = e;
        marked = true;
        break;
      }
    }
    if (!marked) {
      const TIniEncoding utf16 = Utf16WithoutBom(ABytes);
      if (utf16 != TIniEncoding::None) {
        QStringDecoder probe(
            utf16 == TIniEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
            QStringConverter::Flag::Stateless);
        (void)probe(ABytes);
        // Zero bytes are only a hint; the guess counts only if the whole content decodes without
        // error, otherwise Ansi stays.
        if (!probe.hasError()) AEncoding = utf16;
      }
    }
  }
  QByteArrayView body(ABytes);
  const QByteArrayView bom = BomOf(AEncoding);
  if (!bom.isEmpty() && body.startsWith(bom)) body = body.sliced(bom.size());
  bool clean = true;
  QString text;
  switch (AEncoding) {
    case TIniEncoding::Utf8:
      text = Decode(QStringConverter::Utf8, body, clean);
      break;
    case TIniEncoding::Utf16LE:
      text = Decode(QStringConverter::Utf16LE, body, clean);
      break;
    case TIniEncoding::Utf16BE:
      text = Decode(QStringConverter::Utf16BE, body, clean);
      break;
    case TIniEncoding::None:
    case TIniEncoding::Ansi:
      text = DecodeAnsi(body, clean);
      break;
  }
  // NUL is valid in UTF-8 and UTF-16, so the decoders do not report it and it has to be looked for
  // separately.
  if (text.contains(QChar(u'\0'))) clean = false;
  if (AClean) *AClean = clean;
  return text;
}

QByteArray EncodeIniText(const QString& AText, TIniEncoding AEncoding) {
  // The encoders write no mark unless asked to, so this is the only one: "A" as Utf16LE gives FF
  // FE 41 00.
  QByteArray result = BomOf(AEncoding).toByteArray();
  switch (AEncoding) {
    case TIniEncoding::Utf16LE:
      result += QStringEncoder(QStringConverter::Utf16LE)(AText);
      break;
    case TIniEncoding::Utf16BE:
      result += QStringEncoder(QStringConverter::Utf16BE)(AText);
      break;
    case TIniEncoding::None:
    case TIniEncoding::Ansi:
    case TIniEncoding::Utf8:
      result += AText.toUtf8();
      break;
  }
  return result;
}

QStringList SplitIniLines(const QString& AText) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = AText.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = AText.at(i);
    if (c != u'\r' && c != u'\n') continue;
    lines.append(AText.mid(start, i - start));
    // Steps over the LF of a CR LF pair so it does not count as a second break: "a", CR LF, LF,
    // "b" gives "a", "" and "b".
    if (c == u'\r' && i + 1 < n && AText.at(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(AText.mid(start));
  return lines;
}

// Text made only of blanks ends with first equal to last and gives an empty string. U+00A0 lies
// above the limit and is kept.
QString TrimIniText(const QString& AText) {
  qsizetype first = 0;
  qsizetype last = AText.size();
  while (first < last && AText.at(first).unicode() <= 0x20) ++first;
  while (last > first && AText.at(last - 1).unicode() <= 0x20) --last;
  return (first == 0 && last == AText.size()) ? AText : AText.mid(first, last - first);
}

QString FlattenIniLineBreaks(const QString& AText) {
  if (!AText.contains(u'\r') && !AText.contains(u'\n')) return AText;
  QString result = AText;
  // The pair must be replaced before the single characters, or CR LF would become two blanks
  // instead of one.
  result.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
  return result;
}
