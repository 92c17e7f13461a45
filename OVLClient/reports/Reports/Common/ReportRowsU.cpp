/*
 * Implements the counting side of the reports: text-keyed counter rows, the list that owns them,
 * the dataset that reads them by index, and fixed-length integer counters. Counts enter through
 * the Inc methods, are summed per row or per column over the list, and reach a report through
 * GetVar. Text-keyed rows accept new keys at any time, while the integer counters reject an index
 * outside their length. Lookups that must succeed throw, and the Try variants report a miss by
 * their result.
 */
#include "Reports/Common/ReportRowsU.h"

#include "OVLUndoControllerU.h"
#include "Reports/Common/ReportUtilsU.h"

#include <cmath>
#include <limits>

OVL_DEFINE_CLASS(EIntOverflow, Exception)
OVL_DEFINE_CLASS(TRowStatListData, TOVLExtendedReportData)
OVL_DEFINE_CLASS(TReportDataProvider, TOVLExtendedReportData)

namespace {

// Values pass through the currency type: four decimals.
double AsCurrency(const QVariant& AValue) { return std::round(AValue.toDouble() * 10000) / 10000; }

}  // namespace

EIntOverflow::EIntOverflow() : Exception(QStringLiteral("Целочисленное переполнение")) {}

void TCountRow::Inc(const QString& AKey, int AIncCount) {
  // One lookup serves both cases: the iterator found here is also used to write the new value in
  // place.
  const auto found = FFields.find(AKey);
  if (found == FFields.end())
    FFields.insert(AKey, AIncCount);
  else
    *found = found->toInt() + AIncCount;
}

int TCountRow::Sum(std::initializer_list<QString> AKeys) const {
  int sum = 0;
  for (const QString& key : AKeys) sum += GetValue(key).toInt();
  return sum;
}

int TCountRow::Sum(const QStringList& AKeys) const {
  int sum = 0;
  for (const QString& key : AKeys) sum += GetValue(key).toInt();
  return sum;
}

// Only the two inputs are rounded, not the result: 1 of 3 stays 33.33... A total of 0.00004 rounds
// to 0 and so gives 0 percent.
QVariant TCountRow::GetPercent(const QString& AValueKey, const QString& ATotalKey) const {
  return TReportUtils::GetPercent(AsCurrency(GetValue(AValueKey)), AsCurrency(GetValue(ATotalKey)));
}

int TCountRow::GetTotal() const {
  int total = 0;
  for (const QVariant& value : FFields) total += value.toInt();
  return total;
}

// A repeated identifier still gets a row of its own, but the index keeps the first: after adding
// "A" twice GetCount is 2 and TryGetRow finds the earlier row. The returned pointer stays valid
// while the list grows, since the rows are held by pointer, and ends with Clear.
TRowStat* TRowStatList::Add(const QString& ARowIdent) {
  FItems.push_back(std::make_unique<TRowStat>(ARowIdent));
  TRowStat* row = FItems.back().get();
  if (!FByIdent.contains(ARowIdent)) FByIdent.insert(ARowIdent, row);
  return row;
}

bool TRowStatList::TryGetRow(const QString& ARowIdent, TRowStat*& ARow) const {
  ARow = FByIdent.value(ARowIdent, nullptr);
  return ARow != nullptr;
}

// Walks the rows and not the index, so rows sharing an identifier are all counted.
int TRowStatList::GetTotalByCol(const QString& AFieldKey) const {
  int total = 0;
  for (const auto& row : FItems) total += row->GetValue(AFieldKey).toInt();
  return total;
}

int TRowStatList::GetTotal() const {
  int total = 0;
  for (const auto& row : FItems) total += row->GetTotal();
  return total;
}

// The data is not owned and must outlive the dataset; the other methods use the pointer without
// testing it again.
TRowStatListDataSet::TRowStatListDataSet(const TRowStatListData* AReportData) : FReportData(AReportData) {
  if (!FReportData) throw EAssertionFailed(QStringLiteral("Не заданы данные отчета"));
}

QVariant TRowStatListDataSet::GetVar(const QString& AName, int AnIndex) const {
  // The row is fetched before the name is looked at, so a bad index throws std::out_of_range even
  // for "RowNumber". The two fixed names hide counters stored under the same keys.
  const TRowStat* row = FReportData->GetRowStatList().GetItem(AnIndex);
  if (AName == u"RowIdent") return row->GetRowIdent();
  if (AName == u"RowNumber") return AnIndex + 1;
  return row->GetValue(AName);
}

TReportColumn::TReportColumn(const QString& AKey, const QString& ACaption,
                             const QStringList& AnAdditionalKeys)
    : FKey(AKey), FCaption(ACaption), FKeys(AnAdditionalKeys.begin(), AnAdditionalKeys.end()) {
  FKeys.insert(AKey);
}

std::shared_ptr<IReportColumn> TReportColumn::CreateColumn(const QString& AKey, const QString& ACaption,
                                                           const QStringList& AnAdditionalKeys) {
  // The constructor is private, which std::make_shared could not call.
  return std::shared_ptr<IReportColumn>(new TReportColumn(AKey, ACaption, AnAdditionalKeys));
}

TfrxUserDataSet* TDatasetProvider::GetDataset(const QString& AKey) const {
  const auto found = FDatasets.constFind(AKey);
  if (found == FDatasets.constEnd())
    throw EAssertionFailed(QStringLiteral("Набор данных %1 не найден").arg(AKey));
  return *found;
}

void TDatasetProvider::SetDataset(const QString& AKey, TfrxUserDataSet* ADataset) {
  if (FDatasets.contains(AKey)) throw EAssertionFailed(QStringLiteral("Набор данных %1 уже задан").arg(AKey));
  FDatasets.insert(AKey, ADataset);
}

bool TDatasetProvider::TryGet(const QString& AKey, TfrxUserDataSet*& ADataset) const {
  ADataset = FDatasets.value(AKey, nullptr);
  // The key decides, not the pointer: a dataset stored as null still counts as set.
  return FDatasets.contains(AKey);
}

void TReportDataProvider::Build() {
  for (const auto& part : FReportDataList) part->Build();
}

TIntegerParameters::TIntegerParameters(int ACapacity) : FParameters(qMax(0, ACapacity), 0) {}

void TIntegerParameters::IncCount(int AMemberIndex, int AIncValue) {
  if (AMemberIndex < 0 || AMemberIndex >= GetCapacity()) throw EArgumentOutOfRangeException();
  int& counter = FParameters[AMemberIndex];
  int sum = 0;
  // The sum goes to a separate variable, so on overflow, such as 2147483647 + 1, the counter keeps
  // its old value.
  if (__builtin_add_overflow(counter, AIncValue, &sum)) throw EIntOverflow();
  counter = sum;
}

void TIntegerParameters::AddCount(const TIntegerParameters& AParameters) {
  // Lengths are compared before anything is added, so a mismatch leaves the counters untouched.
  if (AParameters.GetCapacity() != GetCapacity()) throw EArgumentOutOfRangeException();
  for (int i = 0; i < GetCapacity(); ++i) IncCount(i, AParameters.GetParameter(i));
}

QString TReportHierarchyStrings::GetIndentForLevel(int ALevel) {
  // The indent jumps from nothing at level 1 to four spaces at level 2, then six at level 3.
  if (ALevel <= 1) return {};
  return QString(2 * ALevel, u' ');
}
