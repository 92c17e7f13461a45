// Number formatting, coefficient accumulators, keyed rows, counters and indents of the reports.

#include "Reports/Common/ReportRowsU.h"
#include "Reports/Common/ReportUtilsU.h"
#include "Reports/Common/ReportValueFormatterU.h"
#include "EventCards/ActuationTypeEnumerationU.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Serves as input only. NaN compares unequal to everything, itself included, so the tests below
// check the printed text or the flags instead of comparing a value with it.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Both texts are UTF-8 and go through QString::fromUtf8. They differ only for fractions between -1
// and 1: 0.5 is "0,50000" in the first style and "0,50" in the second.
struct TFormatCase {
  double Value;
  const char* First;   // GetFormattedValue
  const char* Second;  // GetFormattedValue2
};

class FormatterTest : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(FormatterTest, PrintsOneStyleWhateverTheLocale) {
  // A German locale would write a comma itself and group thousands: the reports must not follow it.
  const QLocale previous;
  // The default locale is shared by the whole process, so it has to be put back at the end. The
  // checks are EXPECT, not ASSERT: a failed ASSERT would return early and leave the German locale
  // to later tests.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const TFormatCase& c = GetParam();
  EXPECT_EQ(TReportValueFormatter::GetFormattedValue(static_cast<long double>(c.Value)),
            QString::fromUtf8(c.First));
  EXPECT_EQ(TReportValueFormatter::GetFormattedValue2(static_cast<long double>(c.Value)),
            QString::fromUtf8(c.Second));
  // The QVariant overload must give the same text as the long double one.
  EXPECT_EQ(TReportValueFormatter::GetFormattedValue(QVariant(c.Value)), QString::fromUtf8(c.First));
  QLocale::setDefault(previous);
}

// Whole numbers print without decimals, but the test for wholeness is exact: 1.0000001 prints
// "1,00", not "1". 1234.567 is rounded to two decimals and gets no thousands separator.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatterTest,
    ::testing::Values(TFormatCase{0.5, "0,50000", "0,50"}, TFormatCase{1, "1", "1"},
                      TFormatCase{2.5, "2,50", "2,50"}, TFormatCase{-0.25, "-0,25000", "-0,25"},
                      TFormatCase{NaN, "-", "-"}, TFormatCase{0, "0", "0"}, TFormatCase{12, "12", "12"},
                      TFormatCase{1234.567, "1234,57", "1234,57"}, TFormatCase{1.0000001, "1,00", "1,00"},
                      TFormatCase{-3, "-3", "-3"}));

// The parameterised tests run under the suite name Values/FormatterTest, so plain tests may use
// the name FormatterTest without mixing two fixture classes in one suite.
TEST(FormatterTest, EmptyAndTextValuesPrintADash) {
  EXPECT_EQ(TReportValueFormatter::GetFormattedValue(QVariant()), u"-"_s);
  EXPECT_EQ(TReportValueFormatter::GetFormattedValue2(QVariant(u"abc"_s)), u"-"_s);
}

// A zero total gives "0" rather than the dash used for an absent value. The quotients follow the
// usual number style: 1 of 3 is 33.333..., printed "33,33", while 3 of 3 is whole and prints
// "100".
TEST(FormatterTest, PercentOfZeroTotalIsZero) {
  EXPECT_EQ(TReportValueFormatter::GetFormattedPercentValue(1, 0), u"0"_s);
  EXPECT_EQ(TReportValueFormatter::GetFormattedPercentValue(1, 3), u"33,33"_s);
  EXPECT_EQ(TReportValueFormatter::GetFormattedPercentValue(3, 3), u"100"_s);
}

TEST(CoefficientTest, NaNIsIgnoredAndMeanNeedsAValue) {
  TReportCofficientValue value;
  value.AddValue(NaN);
  value.SetValue(NaN);
  EXPECT_FALSE(value.GetHasValue());
  EXPECT_EQ(TReportValueFormatter::GetFormattedMeanValue(value), u"-"_s);
  EXPECT_EQ(TReportValueFormatter::GetFormattedValue(value), u"-"_s);

  // The sum is 0.5 + 1.5 = 2 over two additions, so the mean is 2 / 2 = 1. The earlier NaN calls
  // must not have raised the count, or the mean would be smaller.
  value.AddValue(0.5L);
  value.AddValue(1.5L);
  EXPECT_EQ(value.GetAddValueCount(), 2);
  EXPECT_EQ(TReportValueFormatter::GetFormattedValue(value), u"2"_s);
  EXPECT_EQ(TReportValueFormatter::GetFormattedMeanValue(value), u"1"_s);

  // Setting replaces the sum and restarts the count at 1, so the mean is 0.25 / 1 and not (2 +
  // 0.25) / 3.
  value.SetValue(0.25L);
  EXPECT_EQ(value.GetAddValueCount(), 1);
  EXPECT_EQ(TReportValueFormatter::GetFormattedMeanValue(value), u"0,25000"_s);
  value.Clear();
  EXPECT_FALSE(value.GetCanCalculateMeanValue());
}

TEST(CoefficientTest, AddingAnAccumulatorSetsAnEmptyOneAndAddsToAFilledOne) {
  TReportCofficientValue other;
  other.AddValue(2.0L);
  other.AddValue(4.0L);
  TReportCofficientValue empty;
  // The other accumulator enters as one value, its sum 2 + 4 = 6. Its own count of 2 is not
  // carried over, so the count here becomes 1.
  empty.AddValue(other);
  EXPECT_EQ(empty.GetValue(), 6.0L);
  EXPECT_EQ(empty.GetAddValueCount(), 1);
  TReportCofficientValue filled;
  filled.AddValue(1.0L);
  // 1 + 6 = 7 with a count of 2: one for the plain value and one for the whole accumulator.
  filled.AddValue(other);
  EXPECT_EQ(filled.GetValue(), 7.0L);
  EXPECT_EQ(filled.GetAddValueCount(), 2);
}

TEST(CoefficientTest, ColumnsAreCreatedOnFirstUseAndSetMarksAValueEvenForNaN) {
  TReportCofficientData data;
  const TReportCofficientValue* value = nullptr;
  EXPECT_FALSE(data.TryGetCofficientValue(u"K1"_s, value));
  data.AddCofficientValue(u"K1"_s, 0.5L);
  data.AddCofficientValue(u"K1"_s, 1.5L);
  // ASSERT stops the test here if the column is absent, because the next line dereferences the
  // pointer.
  ASSERT_TRUE(data.TryGetCofficientValue(u"K1"_s, value));
  EXPECT_EQ(value->GetValue(), 2.0L);
  // This differs from SetValue on a single accumulator, which ignores NaN. The column now reports
  // a value but has a count of 0, so a caller about to take a mean must ask
  // GetCanCalculateMeanValue, not GetHasValue.
  data.SetCofficientValue(u"K2"_s, NaN);
  ASSERT_TRUE(data.TryGetCofficientValue(u"K2"_s, value));
  EXPECT_TRUE(value->GetHasValue());
  EXPECT_EQ(value->GetAddValueCount(), 0);
  EXPECT_FALSE(value->GetCanCalculateMeanValue());
}

// A plain row answers an absent key with an invalid QVariant, a count row with 0. That lets Sum
// take missing keys: 5 + 0 = 5. Keys are case-sensitive.
TEST(RowsTest, AbsentKeysReadAsTheRowsDefault) {
  TDataRow plain;
  EXPECT_FALSE(plain.GetValue(u"x"_s).isValid());
  TCountRow counts;
  EXPECT_EQ(counts.GetValue(u"x"_s), QVariant(0));
  counts.Inc(u"x"_s, 2);
  counts.Inc(u"x"_s, 3);
  EXPECT_EQ(counts.GetValue(u"x"_s).toInt(), 5);
  EXPECT_EQ(counts.Sum({u"x"_s, u"missing"_s}), 5);
  EXPECT_FALSE(counts.GetHasKey(u"X"_s));
}

TEST(RowsTest, PercentOfAZeroTotalIsZero) {
  TCountRow row;
  row.Inc(u"part"_s, 1);
  // "total" has not been counted yet and reads as 0; the result is 0 instead of a division by
  // zero. With a total of 4 it is 1 * 100 / 4 = 25.
  EXPECT_EQ(row.GetPercent(u"part"_s, u"total"_s).toDouble(), 0.0);
  row.Inc(u"total"_s, 4);
  EXPECT_DOUBLE_EQ(row.GetPercent(u"part"_s, u"total"_s).toDouble(), 25.0);
}

TEST(RowsTest, StatisticsRowsSumByColumnAndInTotalAndServeTheirFields) {
  TRowStatListData data;
  TRowStatList& rows = data.GetRowStatList();
  rows.Add(u"ПС-1"_s)->Inc(u"A"_s, 2);
  TRowStat* second = rows.Add(u"ПС-2"_s);
  second->Inc(u"A"_s, 3);
  second->Inc(u"B"_s, 4);
  // Column "A" holds 2 + 3 = 5, the whole list 2 + 3 + 4 = 9, and the second row alone 3 + 4 = 7.
  EXPECT_EQ(rows.GetTotalByCol(u"A"_s), 5);
  EXPECT_EQ(rows.GetTotal(), 9);
  EXPECT_EQ(second->GetTotal(), 7);

  TRowStat* found = nullptr;
  EXPECT_TRUE(rows.TryGetRow(u"ПС-2"_s, found));
  EXPECT_EQ(found, second);
  EXPECT_FALSE(rows.TryGetRow(u"пс-2"_s, found));

  const TRowStatListDataSet dataset(&data);
  EXPECT_EQ(dataset.GetCount(), 2);
  // The row index counts from 0 while "RowNumber" counts from 1, so index 1 has number 2. Any
  // other name used here is read as a column, and the first row, which has no "B", gives 0.
  EXPECT_EQ(dataset.GetVar(u"RowIdent"_s, 1), QVariant(u"ПС-2"_s));
  EXPECT_EQ(dataset.GetVar(u"RowNumber"_s, 1), QVariant(2));
  EXPECT_EQ(dataset.GetVar(u"B"_s, 1).toInt(), 4);
  EXPECT_EQ(dataset.GetVar(u"B"_s, 0).toInt(), 0);
}

TEST(CountersTest, OneCounterPerActuationKindGuardedAgainstRangeAndOverflow) {
  TIntegerParameters counters = TIntegerParameters::CreateWithEnum<TActuationType>();
  // Eight slots make 0 to 7 the valid indexes, so 8 and -1 are the nearest values that must be
  // refused.
  EXPECT_EQ(counters.GetCapacity(), 8);
  counters.IncCount(atFail, 2);
  counters.IncCount(atFail, 3);
  EXPECT_EQ(counters.GetParameter(atFail), 5);
  EXPECT_THROW(counters.IncCount(8, 1), EArgumentOutOfRangeException);
  EXPECT_THROW(counters.IncCount(-1, 1), EArgumentOutOfRangeException);
  // The slot starts at 0, so this fills it exactly to the limit without overflowing. The next
  // increment throws and must leave the stored count unchanged.
  counters.IncCount(atRight, std::numeric_limits<int>::max());
  EXPECT_THROW(counters.IncCount(atRight, 1), EIntOverflow);
  EXPECT_EQ(counters.GetParameter(atRight), std::numeric_limits<int>::max());

  TIntegerParameters other(8);
  other.IncCount(atFail, 1);
  // Counters are added slot by slot: 5 + 1 = 6 for atFail.
  counters.AddCount(other);
  EXPECT_EQ(counters.GetParameter(atFail), 6);
}

TEST(UtilitiesTest, ColumnsIndentsAndDashes) {
  // The number is what follows the leading letter, and all of it must be numeric: "12" converts,
  // "1x" throws.
  EXPECT_EQ(TReportUtils::GetCol(u"A12"_s), 12);
  EXPECT_THROW(TReportUtils::GetCol(u"A1x"_s), EConvertError);
  EXPECT_EQ(TReportUtils::GetValueOrDefault(0), u"-"_s);
  EXPECT_EQ(TReportUtils::GetValueOrDefault(-7), u"-7"_s);
  EXPECT_EQ(TReportHierarchyStrings::GetIndentForLevel(1), QString());
  // The first step down adds four spaces and the next one two, so the indent is not a fixed width
  // times the level. GetNextLevelIndent adds two to whatever it is given.
  EXPECT_EQ(TReportHierarchyStrings::GetIndentForLevel(2), u"    "_s);
  EXPECT_EQ(TReportHierarchyStrings::GetIndentForLevel(3), u"      "_s);
  EXPECT_EQ(TReportHierarchyStrings::GetNextLevelIndent(u"  "_s), u"    "_s);
}

TEST(ColumnsTest, AColumnAnswersForItsKeyAndItsAdditionalKeys) {
  const auto column = TReportColumn::CreateColumn(u"Fake"_s, u"Ложные"_s, {u"FakeSignal"_s});
  EXPECT_EQ(column->GetCaption(), u"Ложные"_s);
  EXPECT_TRUE(column->ContainsKey(u"Fake"_s));
  EXPECT_TRUE(column->ContainsKey(u"FakeSignal"_s));
  EXPECT_FALSE(column->ContainsKey(u"fake"_s));
}

TEST(ProvidersTest, DatasetNamesAreSetOnceAndMustExist) {
  TDatasetProvider provider;
  // The cast pointer must never be dereferenced, since no dataset stands behind it. It only has to
  // be non-null and recognisable.
  auto* dataset = reinterpret_cast<TfrxUserDataSet*>(&provider);  // only the pointer is kept
  provider.SetDataset(u"MasterData"_s, dataset);
  EXPECT_EQ(provider.GetDataset(u"MasterData"_s), dataset);
  EXPECT_THROW(provider.SetDataset(u"MasterData"_s, dataset), Exception);
  EXPECT_THROW(provider.GetDataset(u"Other"_s), Exception);
  // Starts non-null so that the last check proves a failed TryGet clears the pointer.
  TfrxUserDataSet* found = dataset;
  EXPECT_FALSE(provider.TryGet(u"Other"_s, found));
  EXPECT_EQ(found, nullptr);
}

// Keeps a reference to the caller's list, so the list must outlive the part. The test below
// declares its log before the provider, which is therefore destroyed first.
class TRecordingPart final : public TAbstractReportData {
 public:
  TRecordingPart(QStringList& ALog, QString AName) : FLog(ALog), FName(std::move(AName)) {}
  void Build() override { FLog.append(FName); }

 private:
  QStringList& FLog;
  QString FName;
};

TEST(ProvidersTest, PartsAreBuiltInTheOrderAdded) {
  QStringList log;
  TReportDataProvider provider;
  provider.AddRange(std::make_unique<TRecordingPart>(log, u"first"_s),
                    std::make_unique<TRecordingPart>(log, u"second"_s));
  provider.Build();
  EXPECT_EQ(log, QStringList({u"first"_s, u"second"_s}));
  EXPECT_EQ(provider.GetCount(), 2);
}

}  // namespace
