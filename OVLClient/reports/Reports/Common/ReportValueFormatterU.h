#pragma once

// Coefficient accumulators per report column and the one style every report number is printed in: "-" for
// nothing, whole numbers without decimals, five decimals up to 1 and two above, a decimal comma; the
// same on every machine, whatever its locale.
//
//   TReportValueFormatter::GetFormattedValue(0.5)              // "0,50000"
//   TReportValueFormatter::GetFormattedValue(2.5)              // "2,50"
//   TReportValueFormatter::GetFormattedValue2(0.5)             // "0,50"
//   TReportValueFormatter::GetFormattedPercentValue(1, 0)      // "0"
//   TReportCofficientData data;  data.AddCofficientValue(u"K1"_s, 0.9);

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// A sum with the number of values added; NaN values are ignored.
class TReportCofficientValue final {
 public:
  void Clear();
  void AddValue(long double AValue);
  void SetValue(long double AValue);
  // The other's sum: added when this one has a value, else set.
  void AddValue(const TReportCofficientValue& AValue);
  long double GetMeanValue() const { return FValue / FAddValueCount; }
  bool GetCanCalculateMeanValue() const { return FHasValue && FAddValueCount > 0; }

  long double GetValue() const { return FValue; }
  bool GetHasValue() const { return FHasValue; }
  int GetAddValueCount() const { return FAddValueCount; }

 private:
  friend class TReportCofficientData;
  long double FValue = 0;
  bool FHasValue = false;
  int FAddValueCount = 0;
};

// Column key -> accumulator (owned), created on first use. A form has a handful of columns and a build
// hundreds of thousands of these, so they are kept side by side and searched in place.
class TReportCofficientData final {
 public:
  void AddCofficientValue(const QString& AColumn, long double AValue);
  // SetValue; the column then has a value even when AValue was NaN.
  void SetCofficientValue(const QString& AColumn, long double AValue);
  bool TryGetCofficientValue(const QString& AColumn, const TReportCofficientValue*& AValue) const;

 private:
  TReportCofficientValue& Value(const QString& AColumn);
  std::vector<std::pair<QString, TReportCofficientValue>> FColumnToCoefficientMap;
};

class TReportValueFormatter final {
 public:
  TReportValueFormatter() = delete;

  static QString GetFormattedValue(long double AValue);
  // Two decimals for every value that is not whole.
  static QString GetFormattedValue2(long double AValue);
  // Converted to a number first; an empty or non-numeric value prints "-".
  static QString GetFormattedValue(const QVariant& AValue);
  static QString GetFormattedValue2(const QVariant& AValue);
  // "-" without a value, else the sum.
  static QString GetFormattedValue(const TReportCofficientValue& AValue);
  // "-" unless a mean can be calculated, else the mean.
  static QString GetFormattedMeanValue(const TReportCofficientValue& AValue);
  // "0" for a zero total, else AValue / ATotalValue * 100.
  static QString GetFormattedPercentValue(int AValue, int ATotalValue);
};
