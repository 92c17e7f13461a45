#pragma once

// Compares two rows of the event card grid by one column. The grid supplies three functions: the column
// identifier of a column handle, the event card of a row handle and the value of a row and column.
// Column identifiers: 0 card ID, 1 external number, 2 date and time, 3 to 5 energy systems, managing and
// dispatching organisations, 6 energy objects, 7 primary equipment, 8 voltage, 9 description,
// 10 needs correction.
//
//   TEventCardSortComparer comparer;
//   comparer.UpdateSortCache(rowCount, getValue, getOwner, getText);   // each cached text once per row or
//   owner comparer.SortRecords(column, rows, getValue, getCard);   // or std::stable_sort by Compare
//   comparer.ClearSortCache();
//
// Texts compare by the user's locale, case-sensitively. Between UpdateSortCache and ClearSortCache every
// value a sort needs is asked for once per row: the texts of a cached column when that column is first
// compared (their collation order is worked out once, as a rank per row), and the card values of
// the other columns likewise, so that the comparisons themselves only compare numbers. Where the grid
// names the owner of a row's value (the item its text is made of, such as the card's primary equipment),
// rows of one owner share one value: it is asked for once per owner. Where the grid keeps a row's value as
// a text of its own (a card's description), it can hand over that text in place instead of a copy.

#include <QCollator>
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
  // The owner of a row's value of a column: rows with the same non-null owner have the same value. Null
  // where the row's value is its own.
  using TGetValueOwner = std::function<const void*(int ARecordHandle, int AFieldID)>;
  // The text that is a row's value of a column, where the grid keeps it as it is: the same text AGetValue
  // gives, unchanged until ClearSortCache. Null where the value has to be asked for.
  using TGetStoredText = std::function<const QString*(int ARecordHandle, int AFieldID)>;

  TEventCardSortComparer();

  // The cache is for ARecordCount rows; their values come from AGetValue (row and column ID), which must
  // stay callable until ClearSortCache, as must AGetOwner and AGetText when given.
  void UpdateSortCache(int ARecordCount, const TGetValue& AGetValue, const TGetValueOwner& AGetOwner = {},
                       const TGetStoredText& AGetText = {});
  void ClearSortCache();
  // Negative, 0 or positive. AGetValue is asked with the row handle and the column identifier.
  int Compare(int ARecordHandle1, int ARecordHandle2, int AItemHandle, const TGetValue& AGetValue,
              const TGetFieldID& AGetFieldID, const TGetEventCard& AGetEventCardFunc);

  // Between UpdateSortCache and ClearSortCache: ARecords (row handles in the cache) in the order a stable
  // sort by Compare on the column gives, with the values read once per row and no comparer call per pair.
  void SortRecords(int AFieldID, std::vector<int>& ARecords, const TGetValue& AGetValue,
                   const TGetEventCard& AGetEventCardFunc);

  bool IsCachedField(int AFieldID) const {
    return AFieldID >= 0 && AFieldID < ColumnCount && FCached[static_cast<size_t>(AFieldID)];
  }

 private:
  // Per row, the rank of its text in collation order (equal texts, equal ranks).
  const std::vector<int>& Ranks(int AFieldID);
  // Per row, the card value a column compares (ID, external number, time stamp, voltage, flag).
  const std::vector<double>& Keys(int AFieldID, const TGetEventCard& AGetEventCardFunc);
  static double KeyOf(const TOVLEventCard* ACard, int AFieldID);
  bool InCache(int ARecordHandle) const { return ARecordHandle >= 0 && ARecordHandle < FRecordCount; }

  QSet<int> FCacheFieldIndexes;
  std::array<bool, ColumnCount> FCached{};  // FCacheFieldIndexes as flags, for the comparisons
  int FRecordCount = 0;
  TGetValue FGetValue;
  TGetValueOwner FGetOwner;
  TGetStoredText FGetText;
  // Filled column by column on first use; FRanks[column][row].
  std::array<std::optional<std::vector<int>>, ColumnCount> FRanks;
  std::array<std::optional<std::vector<double>>, ColumnCount> FKeys;
  QCollator FCollator;
};
