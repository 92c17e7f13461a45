#pragma once

// Compares two rows of the event card grid by one column. The grid supplies three functions: the column
// identifier of a column handle, the event card of a row handle and the value of a row and column.
// Column identifiers: 0 card ID, 1 external number, 2 date and time, 3 to 5 energy systems, managing and
// dispatching organisations, 6 energy objects, 7 primary equipment, 8 voltage, 9 description,
// 10 needs correction.
//
//   TEventCardSortComparer comparer;
//   comparer.UpdateSortCache(rowCount, getValue);   // each cached text once per row
//   std::sort(rows..., [&](int a, int b) { return comparer.Compare(a, b, column, getValue, getFieldID, getCard) < 0; });
//   comparer.ClearSortCache();
//
// Texts compare by the user's locale, case-sensitively. For a cached column the comparer also keeps the
// collation keys of the cached texts, made once per distinct text on the first comparison of that
// column, so a sort compares keys instead of collating the texts again and again.

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class TOVLEventCard;

class TEventCardSortComparer final {
 public:
  static constexpr int ColumnCount = 12;
  using TGetValue = std::function<QVariant(int ARecordHandle, int AFieldID)>;
  using TGetFieldID = std::function<int(int AItemHandle)>;
  using TGetEventCard = std::function<const TOVLEventCard*(int ARecordHandle)>;

  TEventCardSortComparer();

  // The cache becomes ARecordCount rows of the cached columns' texts (AGetValue with row and column ID).
  void UpdateSortCache(int ARecordCount, const TGetValue& AGetValue);
  void ClearSortCache();
  // Negative, 0 or positive. AGetValue is asked with the row handle and the column identifier.
  int Compare(int ARecordHandle1, int ARecordHandle2, int AItemHandle, const TGetValue& AGetValue,
              const TGetFieldID& AGetFieldID, const TGetEventCard& AGetEventCardFunc);

  bool IsCachedField(int AFieldID) const { return FCacheFieldIndexes.contains(AFieldID); }

 private:
  using TCacheRow = std::array<QString, ColumnCount>;
  // Rank of every cached row's text of the column in collation order (equal texts, equal ranks).
  const std::vector<int>& Ranks(int AFieldID);
  int CompareTexts(const QString& ALeft, const QString& ARight) const;

  QSet<int> FCacheFieldIndexes;
  std::vector<TCacheRow> FCompareValueCache;
  std::array<std::optional<std::vector<int>>, ColumnCount> FRanks;
  QCollator FCollator;
};
