/*
 * Sums coefficients per report column and turns numbers into cell text. TReportCofficientData
 * finds or creates a column's accumulator through Value, and the formatters later read its sum or
 * mean. Apart from the fixed "-" and "0" texts, every formatter ends in FormatNumber, so the
 * decimals and the comma are decided in one place.
 */
#include "Reports/Common/ReportValueFormatterU.h"

#include <cmath>
#include <optional>

namespace {

// The tolerance for a whole number is absolute and tiny: 2.000000000000001 misses it and prints
// "2,00", while 2 prints "2".
QString FormatNumber(long double AValue, bool ATwoDecimalsOnly) {
  if (std::isnan(AValue)) return QStringLiteral("-");
  const long double whole = std::round(AValue);
  if (std::fabs(AValue - whole) <= 1E-16L) return QString::number(static_cast<qint64>(whole));
  const int decimals = ATwoDecimalsOnly || std::fabs(AValue) > 1 ? 2 : 5;
  // QString::number ignores the locale and writes "."; the reports print a comma.
  return QString::number(static_cast<double>(AValue), 'f', decimals).replace(u'.', u',');
}

// Text is read with a decimal point whatever the locale, so "0.5" converts but an already
// formatted "0,5" does not.
std::optional<long double> ToNumber(const QVariant& AValue) {
  if (!AValue.isValid() || AValue.isNull()) return std::nullopt;
  bool ok = false;
  const double number = AValue.toDouble(&ok);
  if (!ok) return std::nullopt;
  return number;
}

}  // namespace

void TReportCofficientValue::Clear() {
  FValue = 0;
  FHasValue = false;
  FAddValueCount = 0;
}

void TReportCofficientValue::AddValue(long double AValue) {
  // Leaves before the count changes: a single NaN would otherwise turn the sum and the mean into
  // NaN for good.
  if (std::isnan(AValue)) return;
  FValue += AValue;
  ++FAddValueCount;
  FHasValue = true;
}

void TReportCofficientValue::SetValue(long double AValue) {
  if (std::isnan(AValue)) return;
  FValue = AValue;
  FAddValueCount = 1;
  FHasValue = true;
}

// The other's sum enters as one value, whatever its own count: sum 4 of one value plus sum 6 of
// three gives 10 with count 2, mean 5.
void TReportCofficientValue::AddValue(const TReportCofficientValue& AValue) {
  if (FHasValue)
    AddValue(AValue.FValue);
  else
    SetValue(AValue.FValue);
}

TReportCofficientValue& TReportCofficientData::Value(const QString& AColumn) {
  for (auto& [column, value] : FColumnToCoefficientMap)
    if (column == AColumn) return value;
  // The new element may move the vector's storage, so references from Value and pointers from
  // TryGetCofficientValue hold only until the next column is created.
  return FColumnToCoefficientMap.emplace_back(AColumn, TReportCofficientValue()).second;
}

void TReportCofficientData::AddCofficientValue(const QString& AColumn, long double AValue) {
  Value(AColumn).AddValue(AValue);
}

void TReportCofficientData::SetCofficientValue(const QString& AColumn, long double AValue) {
  TReportCofficientValue& value = Value(AColumn);
  value.SetValue(AValue);
  // For a new column set to NaN the sum stays 0 and the count 0: the value then prints "0" and the
  // mean "-".
  value.FHasValue = true;
}

bool TReportCofficientData::TryGetCofficientValue(const QString& AColumn,
                                                  const TReportCofficientValue*& AValue) const {
  for (const auto& [column, value] : FColumnToCoefficientMap)
    if (column == AColumn) {
      AValue = &value;
      return true;
    }
  AValue = nullptr;
  return false;
}

QString TReportValueFormatter::GetFormattedValue(long double AValue) { return FormatNumber(AValue, false); }

QString TReportValueFormatter::GetFormattedValue2(long double AValue) { return FormatNumber(AValue, true); }

QString TReportValueFormatter::GetFormattedValue(const QVariant& AValue) {
  const auto number = ToNumber(AValue);
  return number ? GetFormattedValue(*number) : QStringLiteral("-");
}

QString TReportValueFormatter::GetFormattedValue2(const QVariant& AValue) {
  const auto number = ToNumber(AValue);
  return number ? GetFormattedValue2(*number) : QStringLiteral("-");
}

QString TReportValueFormatter::GetFormattedValue(const TReportCofficientValue& AValue) {
  return AValue.GetHasValue() ? GetFormattedValue(AValue.GetValue()) : QStringLiteral("-");
}

QString TReportValueFormatter::GetFormattedMeanValue(const TReportCofficientValue& AValue) {
  return AValue.GetCanCalculateMeanValue() ? GetFormattedValue(AValue.GetMeanValue()) : QStringLiteral("-");
}

QString TReportValueFormatter::GetFormattedPercentValue(int AValue, int ATotalValue) {
  if (ATotalValue == 0) return QStringLiteral("0");
  // The cast comes before the division, which would otherwise drop the fraction: 1 of 3 gives
  // "33,33", 1 of 400 gives "0,25000".
  return GetFormattedValue(static_cast<long double>(AValue) / ATotalValue * 100);
}
