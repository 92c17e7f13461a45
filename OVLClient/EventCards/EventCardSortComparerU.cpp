/*
 * Orders two rows of the event card grid by one column, either by number or by text. Compare turns
 * the column handle into a field and picks the path: numeric columns go through KeyOf, text
 * columns through the collator. For cached rows both paths read per-column tables, which Keys and
 * Ranks build at the first comparison of that column and reuse until the cache is cleared.
 * UpdateSortCache therefore has to run again after rows or their contents change, or a sort
 * follows the old values.
 */
#include "EventCards/EventCardSortComparerU.h"

#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Columns compared by a number taken from the card; the remaining ones up to 9 are texts and are
// listed in FCacheFieldIndexes.
enum : int {
  KColumnID = 0,
  KColumnExternalNumber = 1,
  KColumnTimestamp = 2,
  KColumnVoltage = 8,
  KColumnNeedCorrect = 10,
};

template <class T>
int Order(const T& ALeft, const T& ARight) {
  return ALeft < ARight ? -1 : (ARight < ALeft ? 1 : 0);
}

int ExternalNumberOf(const TOVLEventCard* ACard) {
  bool ok = false;
  // Surrounding blanks are dropped, and a text that is not wholly an int counts as 0: " 12 " gives
  // 12, while "12a" and an empty text give 0.
  const int value = ACard ? ACard->GetExternalNumber().trimmed().toInt(&ok) : 0;
  return ok ? value : 0;
}

// The integer part of the voltage of the card's primary equipment; 0 without either.
qint64 VoltageOf(const TOVLEventCard* ACard) {
  const TOVLPrimaryEquipment* equipment = ACard ? ACard->GetPrimaryEquipment() : nullptr;
  const TOVLVoltageClassifierItem* voltage = equipment ? equipment->GetVoltage() : nullptr;
  // The fraction is cut off, so 10.5 sorts level with 10, and 0.4 level with a card that has no
  // voltage.
  return voltage ? static_cast<qint64>(std::trunc(voltage->GetVoltageValue())) : 0;
}

}  // namespace

TEventCardSortComparer::TEventCardSortComparer()
    : FCacheFieldIndexes{3, 4, 5, 6, 7, 9}, FCollator(QLocale()) {
  FCollator.setCaseSensitivity(Qt::CaseSensitive);
  for (int field : FCacheFieldIndexes) FCached[static_cast<size_t>(field)] = true;
}

void TEventCardSortComparer::UpdateSortCache(int ARecordCount, const TGetValue& AGetValue) {
  // Ranks and keys of the previous rows must go before the new count is set. No text is read yet:
  // AGetValue is kept and called by Ranks later, so whatever it refers to must live until
  // ClearSortCache.
  ClearSortCache();
  FRecordCount = std::max(ARecordCount, 0);
  FGetValue = AGetValue;
}

void TEventCardSortComparer::ClearSortCache() {
  FRecordCount = 0;
  FGetValue = nullptr;
  for (auto& column : FCompareValueCache) column.reset();
  for (auto& ranks : FRanks) ranks.reset();
  for (auto& keys : FKeys) keys.reset();
}

// Needs FGetValue to be set. Rows "B", "A", "B" get the text numbers 0, 1, 0; sorting puts text 1
// before text 0, so the ranks returned are 1, 0, 1.
const std::vector<int>& TEventCardSortComparer::Ranks(int AFieldID) {
  std::optional<std::vector<int>>& ranks = FRanks[static_cast<size_t>(AFieldID)];
  if (ranks) return *ranks;
  std::optional<std::vector<QString>>& column = FCompareValueCache[static_cast<size_t>(AFieldID)];
  column.emplace();
  column->reserve(static_cast<size_t>(FRecordCount));
  for (int row = 0; row < FRecordCount; ++row) column->push_back(FGetValue(row, AFieldID).toString());
  // Collate each distinct text once: a column of energy objects repeats a few thousand names.
  QHash<QString, int> distinct;
  std::vector<int> ofRow(column->size());
  for (size_t row = 0; row < column->size(); ++row) {
    auto found = distinct.constFind((*column)[row]);
    if (found == distinct.cend()) found = distinct.insert((*column)[row], static_cast<int>(distinct.size()));
    ofRow[row] = found.value();
  }
  // The distinct texts in collation order; the collator's own comparison stops at the first difference,
  // which on long, mostly different texts (descriptions) is cheaper than building their sort keys.
  std::vector<const QString*> texts(static_cast<size_t>(distinct.size()));
  // These pointers lead to keys inside the hash, so nothing may be inserted into distinct from
  // here on.
  for (auto it = distinct.cbegin(); it != distinct.cend(); ++it) texts[static_cast<size_t>(it.value())] = &it.key();
  std::vector<int> order(texts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  const auto text = [&texts](int AIndex) -> const QString& { return *texts[static_cast<size_t>(AIndex)]; };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return FCollator.compare(text(a), text(b)) < 0; });
  std::vector<int> rankOfText(texts.size());
  int rank = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    // Different strings that the collator holds equal share a rank, which keeps the result the
    // same as the direct comparison at the end of Compare.
    if (i > 0 && FCollator.compare(text(order[i - 1]), text(order[i])) != 0) ++rank;
    rankOfText[static_cast<size_t>(order[i])] = rank;
  }
  for (int& value : ofRow) value = rankOfText[static_cast<size_t>(value)];
  ranks = std::move(ofRow);
  return *ranks;
}

// A row without a card gets 0 whatever the column. The default branch stands for
// KColumnNeedCorrect, because Compare passes no other column that lacks a case here.
double TEventCardSortComparer::KeyOf(const TOVLEventCard* ACard, int AFieldID) {
  switch (AFieldID) {
    case KColumnID:
      return ACard ? ACard->GetID() : 0;
    case KColumnExternalNumber:
      return ExternalNumberOf(ACard);
    case KColumnTimestamp:
      return ACard ? ACard->GetTimestamp().Value() : 0;
    case KColumnVoltage:
      return static_cast<double>(VoltageOf(ACard));
    default:
      return ACard && ACard->GetNeedCorrect() ? 1 : 0;
  }
}

// AGetEventCardFunc matters only to the call that fills the column; later calls return the stored
// numbers even if a card has changed since.
const std::vector<double>& TEventCardSortComparer::Keys(int AFieldID, const TGetEventCard& AGetEventCardFunc) {
  std::optional<std::vector<double>>& keys = FKeys[static_cast<size_t>(AFieldID)];
  if (keys) return *keys;
  keys.emplace();
  keys->reserve(static_cast<size_t>(FRecordCount));
  for (int row = 0; row < FRecordCount; ++row) keys->push_back(KeyOf(AGetEventCardFunc(row), AFieldID));
  return *keys;
}

int TEventCardSortComparer::Compare(int ARecordHandle1, int ARecordHandle2, int AItemHandle, const TGetValue& AGetValue,
                                    const TGetFieldID& AGetFieldID, const TGetEventCard& AGetEventCardFunc) {
  const int field = AGetFieldID(AItemHandle);
  const bool cached = InCache(ARecordHandle1) && InCache(ARecordHandle2);
  switch (field) {
    case KColumnID:
    case KColumnExternalNumber:
    case KColumnTimestamp:
    case KColumnVoltage:
    case KColumnNeedCorrect:
      if (cached) {
        const std::vector<double>& keys = Keys(field, AGetEventCardFunc);
        return Order(keys[static_cast<size_t>(ARecordHandle1)], keys[static_cast<size_t>(ARecordHandle2)]);
      }
      // An uncached row has no entry in the table, so both keys are computed afresh with the same
      // KeyOf and the order stays consistent.
      return Order(KeyOf(AGetEventCardFunc(ARecordHandle1), field), KeyOf(AGetEventCardFunc(ARecordHandle2), field));
    default:
      break;
  }
  // Ranks calls FGetValue for each row, and calling an empty std::function throws, hence the last
  // condition.
  if (cached && IsCachedField(field) && FGetValue) {
    const std::vector<int>& ranks = Ranks(field);
    return Order(ranks[static_cast<size_t>(ARecordHandle1)], ranks[static_cast<size_t>(ARecordHandle2)]);
  }
  return FCollator.compare(AGetValue(ARecordHandle1, field).toString(), AGetValue(ARecordHandle2, field).toString());
}
