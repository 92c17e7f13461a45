/*
 * Expands a format text in one pass from left to right, copying plain characters and turning each
 * specifier into text. One argument cursor feeds the values as well as any width or precision
 * given as "*". Each specifier is parsed in a fixed order (index, minus, width, precision, type);
 * then its argument is checked, converted and padded. A mismatch throws, so a partly built text is
 * not returned.
 */
#include "Common/OVLFormatU.h"

#include "Common/OVLExceptionsU.h"

#include <cmath>

namespace {

[[noreturn]] void InvalidFormat(const QString& AFormat) {
  throw EConvertError(QStringLiteral("Format '") + AFormat +
                      QStringLiteral("' invalid or incompatible with argument"));
}

bool IsIntegral(const QVariant& AValue) {
  switch (AValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
      return true;
    default:
      return false;
  }
}

// Kept apart from IsIntegral because f, e and g accept whole numbers too, while d, u and x refuse
// a Double or Float.
bool IsNumber(const QVariant& AValue) {
  return IsIntegral(AValue) || AValue.typeId() == QMetaType::Double || AValue.typeId() == QMetaType::Float;
}

}  // namespace

QString Format(const QString& AFormat, const QVariantList& AArgs) {
  QString result;
  result.reserve(AFormat.size() + 16 * AArgs.size());
  qsizetype argIndex = 0;
  const qsizetype n = AFormat.size();
  // An index prefix moves this same cursor, so later specifiers go on from there: "%1:s %0:s %s"
  // with {a, b} gives "b a b".
  auto nextArg = [&]() -> const QVariant& {
    if (argIndex >= AArgs.size()) InvalidFormat(AFormat);
    return AArgs[argIndex++];
  };
  // Returns false with value 0 when there is neither a digit nor "*", which lets the caller tell a
  // missing number from a written 0.
  auto readNumber = [&](qsizetype& i, int& value) {
    if (i < n && AFormat[i] == QLatin1Char('*')) {
      const QVariant& v = nextArg();
      if (!IsIntegral(v)) InvalidFormat(AFormat);
      value = v.toInt();
      ++i;
      return true;
    }
    bool any = false;
    value = 0;
    while (i < n && AFormat[i].isDigit()) {
      value = value * 10 + AFormat[i].digitValue();
      any = true;
      ++i;
    }
    return any;
  };

  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = AFormat[i];
    if (c != QLatin1Char('%')) {
      result += c;
      continue;
    }
    if (++i >= n) InvalidFormat(AFormat);
    if (AFormat[i] == QLatin1Char('%')) {
      result += QLatin1Char('%');
      continue;
    }
    // [index:]
    if (AFormat[i].isDigit()) {
      // The digits are read through a copy of the position, since only a following colon makes
      // them an index. In "%5d" there is no colon, so i stays on the 5 and it is read again as the
      // width.
      qsizetype j = i;
      int index = 0;
      if (readNumber(j, index) && j < n && AFormat[j] == QLatin1Char(':')) {
        argIndex = index;
        i = j + 1;
      }
    }
    bool left = false;
    if (i < n && AFormat[i] == QLatin1Char('-')) {
      left = true;
      ++i;
    }
    int width = 0;
    readNumber(i, width);
    // -1 means that no precision was written; a lone point, as in "%.f", means 0.
    int precision = -1;
    if (i < n && AFormat[i] == QLatin1Char('.')) {
      ++i;
      if (!readNumber(i, precision)) precision = 0;
    }
    if (i >= n) InvalidFormat(AFormat);
    const QChar type = AFormat[i].toLower();
    const QVariant& arg = nextArg();
    QString text;
    if (type == QLatin1Char('d') || type == QLatin1Char('u') || type == QLatin1Char('x')) {
      if (!IsIntegral(arg)) InvalidFormat(AFormat);
      const qlonglong value = arg.toLongLong();
      // Only d prints a sign. For u and x a negative value shows its two's complement bits: -1
      // gives 4294967295 with u and sixteen F with x.
      const bool negative = value < 0 && type == QLatin1Char('d');
      QString digits;
      if (type == QLatin1Char('x'))
        digits = QString::number(static_cast<qulonglong>(value), 16).toUpper();
      else if (type == QLatin1Char('u'))
        digits = QString::number(static_cast<quint32>(value));
      else
        digits = QString::number(negative ? -static_cast<qulonglong>(value) : static_cast<qulonglong>(value));
      // Zeros go in before the sign, so precision counts digits only: -7 with "%.3d" becomes
      // "-007".
      if (precision > digits.size()) digits = QString(precision - digits.size(), QLatin1Char('0')) + digits;
      text = negative ? QLatin1Char('-') + digits : digits;
    } else if (type == QLatin1Char('s')) {
      // A QVariant number converts to QString, so numbers have to be refused explicitly here.
      if (!arg.canConvert<QString>() || IsNumber(arg)) InvalidFormat(AFormat);
      text = arg.toString();
      if (precision >= 0 && text.size() > precision) text.truncate(precision);
    } else if (type == QLatin1Char('f') || type == QLatin1Char('e') || type == QLatin1Char('g')) {
      if (!IsNumber(arg)) InvalidFormat(AFormat);
      const double value = arg.toDouble();
      if (type == QLatin1Char('f')) {
        text = QString::number(value, 'f', precision < 0 ? 2 : precision);
      } else if (type == QLatin1Char('e')) {
        // The precision of e counts significant digits, but QString::number counts those after the
        // point, hence the minus one: 1234.5 with "%.3e" gives "1.23E+03".
        text = QString::number(value, 'E', (precision < 0 ? 15 : std::max(precision, 1)) - 1);
      } else {
        text = QString::number(value, 'G', precision <= 0 ? 15 : precision);
      }
    } else {
      InvalidFormat(AFormat);
    }
    // Width is a minimum: a longer text is kept whole.
    if (text.size() < width) {
      const QString pad(width - text.size(), QLatin1Char(' '));
      text = left ? text + pad : pad + text;
    }
    result += text;
  }
  return result;
}
