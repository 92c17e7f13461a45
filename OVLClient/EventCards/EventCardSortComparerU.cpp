#include "EventCards/EventCardSortComparerU.h"

#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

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
  const int value = ACard ? ACard->GetExternalNumber().trimmed().toInt(&ok) : 0;
  return ok ? value : 0;
}

// The integer part of the voltage of the card's primary equipment; 0 without either.
qint64 VoltageOf(const TOVLEventCard* ACard) {
  const TOVLPrimaryEquipment* equipment = ACard ? ACard->GetPrimaryEquipment() : nullptr;
  const TOVLVoltageClassifierItem* voltage = equipment ? equipment->GetVoltage() : nullptr;
  return voltage ? static_cast<qint64>(std::trunc(voltage->GetVoltageValue())) : 0;
}

}  // namespace

TEventCardSortComparer::TEventCardSortComparer()
    : FCacheFieldIndexes{3, 4, 5, 6, 7, 9}, FCollator(QLocale()) {
  FCollator.setCaseSensitivity(Qt::CaseSensitive);
}

void TEventCardSortComparer::UpdateSortCache(int ARecordCount, const TGetValue& AGetValue) {
  ClearSortCache();
  FCompareValueCache.resize(static_cast<size_t>(std::max(ARecordCount, 0)));
  for (int row = 0; row < ARecordCount; ++row)
    for (int field : FCacheFieldIndexes)
      FCompareValueCache[static_cast<size_t>(row)][static_cast<size_t>(field)] = AGetValue(row, field).toString();
}

void TEventCardSortComparer::ClearSortCache() {
  FCompareValueCache.clear();
  FCompareValueCache.shrink_to_fit();
  for (auto& ranks : FRanks) ranks.reset();
}

const std::vector<int>& TEventCardSortComparer::Ranks(int AFieldID) {
  std::optional<std::vector<int>>& ranks = FRanks[static_cast<size_t>(AFieldID)];
  if (ranks) return *ranks;
  // Collate each distinct text once: a column of energy objects repeats a few hundred names.
  QHash<QString, int> distinct;
  std::vector<int> ofRow(FCompareValueCache.size());
  for (size_t row = 0; row < FCompareValueCache.size(); ++row) {
    const QString& text = FCompareValueCache[row][static_cast<size_t>(AFieldID)];
    auto found = distinct.constFind(text);
    if (found == distinct.cend()) found = distinct.insert(text, static_cast<int>(distinct.size()));
    ofRow[row] = found.value();
  }
  std::vector<QString> texts(distinct.size());
  for (auto it = distinct.cbegin(); it != distinct.cend(); ++it) texts[static_cast<size_t>(it.value())] = it.key();
  std::vector<QCollatorSortKey> keys;
  keys.reserve(texts.size());
  for (const QString& text : texts) keys.push_back(FCollator.sortKey(text));
  std::vector<int> order(texts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]) < 0; });
  std::vector<int> rankOfText(texts.size());
  int rank = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && keys[static_cast<size_t>(order[i - 1])].compare(keys[static_cast<size_t>(order[i])]) != 0) ++rank;
    rankOfText[static_cast<size_t>(order[i])] = rank;
  }
  for (int& value : ofRow) value = rankOfText[static_cast<size_t>(value)];
  ranks = std::move(ofRow);
  return *ranks;
}

int TEventCardSortComparer::CompareTexts(const QString& ALeft, const QString& ARight) const {
  return FCollator.compare(ALeft, ARight);
}

int TEventCardSortComparer::Compare(int ARecordHandle1, int ARecordHandle2, int AItemHandle, const TGetValue& AGetValue,
                                    const TGetFieldID& AGetFieldID, const TGetEventCard& AGetEventCardFunc) {
  const int field = AGetFieldID(AItemHandle);
  switch (field) {
    case KColumnID:
    case KColumnExternalNumber:
    case KColumnTimestamp:
    case KColumnVoltage:
    case KColumnNeedCorrect: {
      const TOVLEventCard* left = AGetEventCardFunc(ARecordHandle1);
      const TOVLEventCard* right = AGetEventCardFunc(ARecordHandle2);
      switch (field) {
        case KColumnID:
          return Order(left ? left->GetID() : 0, right ? right->GetID() : 0);
        case KColumnExternalNumber:
          return Order(ExternalNumberOf(left), ExternalNumberOf(right));
        case KColumnTimestamp:
          return Order(left ? left->GetTimestamp() : TDateTime(), right ? right->GetTimestamp() : TDateTime());
        case KColumnVoltage:
          return Order(VoltageOf(left), VoltageOf(right));
        default:
          return Order(left && left->GetNeedCorrect(), right && right->GetNeedCorrect());
      }
    }
    default:
      break;
  }
  const int cached = static_cast<int>(FCompareValueCache.size());
  if (IsCachedField(field) && ARecordHandle1 >= 0 && ARecordHandle1 < cached && ARecordHandle2 >= 0 &&
      ARecordHandle2 < cached) {
    const std::vector<int>& ranks = Ranks(field);
    return Order(ranks[static_cast<size_t>(ARecordHandle1)], ranks[static_cast<size_t>(ARecordHandle2)]);
  }
  return CompareTexts(AGetValue(ARecordHandle1, field).toString(), AGetValue(ARecordHandle2, field).toString());
}
