#include "EventCards/EventCardSortComparerU.h"

#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"

#include <QHash>
#include <QtEndian>
#include <QLocale>
#include <QStringView>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>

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

// Collating long texts is costly: a description rarely repeats, and a sort of 100000 rows compares each
// some 17 times. So the rows are sorted by a short key first: the classes of the first characters of the
// text, a class being the characters the collator weighs alike at its first level (case and accents
// aside). Keys that differ decide, equal keys ask the collator. A key can mislead where the collator
// joins or splits characters (ligatures, contractions), so the sorted run is checked pair by pair with the
// collator while the ranks are counted, and sorted by the collator alone should a pair be out of order:
// the order is always the collator's own.
constexpr int KKeyBytes = 32;
constexpr qsizetype KLeadingUnits = 40;  // the code units of each text the key is made from

// The key's bytes big-endian in words, so that comparing the words compares the bytes.
struct TKeyedRow {
  std::array<quint64, KKeyBytes / 8> Key{};
  int Row = 0;
};

// Word by word: the array's own operator< goes through a three-way comparison per word.
bool KeyLess(const TKeyedRow& a, const TKeyedRow& b) {
  for (size_t word = 0; word < a.Key.size(); ++word)
    if (a.Key[word] != b.Key[word]) return a.Key[word] < b.Key[word];
  return false;
}

// How many bytes all keys of [AFirst, ALast) begin with alike, from AFrom on (AFrom they share already).
size_t SharedKeyBytes(const TKeyedRow* AFirst, const TKeyedRow* ALast, size_t AFrom) {
  size_t shared = KKeyBytes;
  for (const TKeyedRow* entry = AFirst + 1; entry < ALast && shared > AFrom; ++entry)
    for (size_t word = AFrom / 8; word * 8 < shared; ++word) {
      const quint64 differ = entry->Key[word] ^ AFirst->Key[word];
      if (!differ) continue;
      shared = std::min(shared, word * 8 + static_cast<size_t>(std::countl_zero(differ)) / 8);
      break;
    }
  return shared;
}

// Sorts [AFirst, ALast) by the keys, which all begin with the same AByte bytes: byte by byte into buckets
// (the keys of a column begin alike for many bytes, which one pass skips), small buckets by comparing.
// AScratch has room for as many rows. Rows of equal keys come in no particular order.
void SortByKeys(TKeyedRow* AFirst, TKeyedRow* ALast, size_t AByte, TKeyedRow* AScratch) {
  constexpr ptrdiff_t KCompared = 64;
  if (ALast - AFirst < KCompared) {
    std::sort(AFirst, ALast, KeyLess);
    return;
  }
  const size_t byte = SharedKeyBytes(AFirst, ALast, AByte);
  if (byte >= static_cast<size_t>(KKeyBytes)) return;
  const auto byteOf = [byte](const TKeyedRow& AEntry) {
    return static_cast<size_t>((AEntry.Key[byte / 8] >> (56 - 8 * (byte % 8))) & 0xFF);
  };
  std::array<size_t, 257> starts{};
  for (const TKeyedRow* entry = AFirst; entry < ALast; ++entry) ++starts[byteOf(*entry) + 1];
  for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  std::array<size_t, 256> next{};
  std::copy(starts.begin(), starts.end() - 1, next.begin());
  for (const TKeyedRow* entry = AFirst; entry < ALast; ++entry) AScratch[next[byteOf(*entry)]++] = *entry;
  std::copy(AScratch, AScratch + (ALast - AFirst), AFirst);
  for (size_t bucket = 0; bucket < 256; ++bucket)
    if (starts[bucket + 1] - starts[bucket] > 1)
      SortByKeys(AFirst + starts[bucket], AFirst + starts[bucket + 1], byte + 1, AScratch);
}

int Collate(const QCollator& ACollator, const QString& AText1, const QString& AText2) {
  return AText1 == AText2 ? 0 : ACollator.compare(AText1, AText2);
}

// Whether the two texts weigh the same at the collator's first level: then what follows them decides.
// Followers from two ranges (digits, letters), so that a weight which merely starts where the other one
// ends (a ligature after its first letter) is not taken for the same.
bool AlikeAtFirstLevel(const QCollator& ACollator, const QString& AText1, const QString& AText2) {
  for (const auto& [low, high] : {std::pair{u'0', u'1'}, std::pair{u'a', u'b'}})
    if (ACollator.compare(AText1 + QChar(high), AText2 + QChar(low)) <= 0 ||
        ACollator.compare(AText1 + QChar(low), AText2 + QChar(high)) >= 0)
      return false;
  return true;
}

// The first code units of each text, side by side: the keys are worked out from these rather than from the
// texts, which lie all over the heap. The texts of rows further on are fetched ahead, so that their reads
// overlap.
struct TLeadingUnits {
  explicit TLeadingUnits(const std::vector<const QString*>& ATexts)
      : Units(ATexts.size() * KLeadingUnits), Lengths(ATexts.size()) {
    constexpr size_t KAhead = 8;
    const size_t count = ATexts.size();
    for (size_t row = 0; row < count; ++row) {
      if (row + 2 * KAhead < count) __builtin_prefetch(ATexts[row + 2 * KAhead]);
      if (row + KAhead < count) {
        const char16_t* ahead = QStringView(*ATexts[row + KAhead]).utf16();
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 32);
      }
      const QString& whole = *ATexts[row];
      const QStringView text = QStringView(whole).first(std::min(whole.size(), KLeadingUnits));
      std::copy(text.utf16(), text.utf16() + text.size(), &Units[row * KLeadingUnits]);
      Lengths[row] = static_cast<uchar>(text.size());
    }
  }
  QStringView Of(size_t ARow) const { return QStringView(&Units[ARow * KLeadingUnits], Lengths[ARow]); }

  std::vector<char16_t> Units;
  std::vector<uchar> Lengths;
};

// Sorted by their keys, the rows' texts are read in no order of their places on the heap: the loops over
// them fetch the texts of the rows further on ahead (the text first, then its code units), so that their
// reads overlap instead of waiting one after another.
constexpr size_t KTextsAhead = 16;

void FetchTextAhead(const QString* AText) { __builtin_prefetch(AText); }

void FetchUnitsAhead(const QString* AText) {
  const char16_t* units = QStringView(*AText).utf16();
  __builtin_prefetch(units);
  __builtin_prefetch(units + 32);
  __builtin_prefetch(units + 64);
}

// Per code unit its class, 1 and up in collation order; 0 for characters without a first-level weight,
// -1 for those that end a key (surrogates, the ones not met).
std::vector<int> CharClasses(const TLeadingUnits& ALeading, const QCollator& ACollator, int& AClassCount) {
  std::vector<int> classes(0x10000, -1);
  std::vector<uchar> seen(0x10000);
  for (const char16_t unit : ALeading.Units) seen[unit] = 1;
  std::vector<QString> counted;
  for (char32_t unit = 0; unit < 0x10000; ++unit) {
    if (!seen[unit] || QChar::isSurrogate(unit)) continue;
    const QString single(QChar(static_cast<char16_t>(unit)));
    if (AlikeAtFirstLevel(ACollator, single, QString()))
      classes[unit] = 0;
    else
      counted.push_back(single);
  }
  std::sort(counted.begin(), counted.end(),
            [&](const QString& a, const QString& b) { return ACollator.compare(a, b) < 0; });
  AClassCount = 0;
  for (size_t i = 0; i < counted.size(); ++i) {
    if (i == 0 || !AlikeAtFirstLevel(ACollator, counted[i - 1], counted[i])) ++AClassCount;
    classes[counted[i].at(0).unicode()] = AClassCount;
  }
  return classes;
}

// Per row, the rank of its text in collation order (equal texts, equal ranks).
std::vector<int> CollationRanks(const std::vector<const QString*>& ATexts, const QCollator& ACollator) {
  const TLeadingUnits leading(ATexts);
  int classCount = 0;
  const std::vector<int> classes = CharClasses(leading, ACollator, classCount);
  const bool wide = classCount > 0xFF;
  std::vector<TKeyedRow> keyed(ATexts.size());
  // Per row, whether its key is the classes of all its first code units, none passed over or cut short.
  std::vector<uchar> whole(ATexts.size(), 1);
  for (size_t row = 0; row < ATexts.size(); ++row) {
    TKeyedRow& entry = keyed[row];
    entry.Row = static_cast<int>(row);
    // The bytes one by one, then into the words at once.
    std::array<uchar, KKeyBytes> bytes{};
    int at = 0;
    for (const QChar ch : leading.Of(row)) {
      const int charClass = classes[ch.unicode()];
      if (at + (wide ? 2 : 1) > KKeyBytes) break;
      if (charClass <= 0) whole[row] = 0;
      if (charClass < 0) break;
      if (charClass == 0) continue;
      if (wide) bytes[static_cast<size_t>(at++)] = static_cast<uchar>(charClass >> 8);
      bytes[static_cast<size_t>(at++)] = static_cast<uchar>(charClass);
    }
    for (size_t word = 0; word < entry.Key.size(); ++word) {
      quint64 value = 0;
      std::memcpy(&value, &bytes[word * 8], sizeof value);
      entry.Key[word] = qFromBigEndian(value);
    }
  }
  // The C locale's collator compares code units, each a class of its own: there two whole keys that
  // differ order their texts as the collator does, and only equal keys need it.
  const bool keysDecide = ACollator.locale().language() == QLocale::C;
  const auto text = [&ATexts](const TKeyedRow& AEntry) -> const QString& {
    return *ATexts[static_cast<size_t>(AEntry.Row)];
  };
  const auto collated = [&](const TKeyedRow& a, const TKeyedRow& b) {
    return Collate(ACollator, text(a), text(b)) < 0;
  };
  // By the keys alone, then each run of equal keys by the collator unless its texts are all the same
  // (a column of names repeats each name many times).
  {
    std::vector<TKeyedRow> scratch(keyed.size());
    SortByKeys(keyed.data(), keyed.data() + keyed.size(), 0, scratch.data());
  }
  const auto fetchAhead = [&](size_t AIndex) {
    if (AIndex + 2 * KTextsAhead < keyed.size())
      FetchTextAhead(ATexts[static_cast<size_t>(keyed[AIndex + 2 * KTextsAhead].Row)]);
    if (AIndex + KTextsAhead < keyed.size())
      FetchUnitsAhead(ATexts[static_cast<size_t>(keyed[AIndex + KTextsAhead].Row)]);
  };
  // Per row of keyed from the second on, whether its key is the one before's, and in the C locale how its
  // text compares with that one's: -1 after, 0 alike, 1 out of order. That is worked out for a run of equal
  // keys right after the run is sorted, while its texts are still in cache (the pairs of differing whole
  // keys need none there).
  std::vector<uchar> keyEqualsPrevious(keyed.size(), 0);
  std::vector<signed char> stepFromPrevious(keyed.size(), 0);
  // The rows of the runs of equal keys, [first, end) of keyed, one after another: only their texts are
  // read here, and those of the rows further on among them are fetched while a run is sorted and checked.
  std::vector<std::pair<size_t, size_t>> runs;
  std::vector<int> runRows;
  for (size_t first = 0; first < keyed.size();) {
    size_t end = first + 1;
    while (end < keyed.size() && keyed[end].Key == keyed[first].Key) keyEqualsPrevious[end++] = 1;
    if (end - first > 1) {
      runs.emplace_back(first, end);
      for (size_t i = first; i < end; ++i) runRows.push_back(keyed[i].Row);
    }
    first = end;
  }
  size_t fetchedText = 0;
  size_t fetchedUnits = 0;
  const auto fetchUpTo = [&](size_t ARunRow) {
    fetchedText = std::max(fetchedText, ARunRow);
    for (const size_t limit = std::min(runRows.size(), ARunRow + 2 * KTextsAhead); fetchedText < limit;)
      FetchTextAhead(ATexts[static_cast<size_t>(runRows[fetchedText++])]);
    fetchedUnits = std::max(fetchedUnits, ARunRow);
    for (const size_t limit = std::min(runRows.size(), ARunRow + KTextsAhead); fetchedUnits < limit;)
      FetchUnitsAhead(ATexts[static_cast<size_t>(runRows[fetchedUnits++])]);
  };
  // The texts of the run rows are also read in blocks, before their runs are sorted: their reads do not
  // wait for one another as the comparisons' would, and the sorts find them in cache.
  constexpr size_t KReadBlock = 64;
  size_t readUpTo = 0;
  char16_t readSum = 0;
  size_t runRow = 0;  // the first row of the run in runRows
  for (const auto& [first, end] : runs) {
    if (runRow + (end - first) > readUpTo) {
      const size_t until = std::min(runRows.size(), std::max(runRow + (end - first), readUpTo + KReadBlock));
      for (size_t i = std::max(readUpTo, runRow); i < until; ++i) {
        const QStringView units(*ATexts[static_cast<size_t>(runRows[i])]);
        for (qsizetype unit = 0; unit < units.size(); unit += 32) readSum ^= units.utf16()[unit];
      }
      readUpTo = until;
    }
    // A column of names repeats each name many times: a run whose texts are all the same needs no sort.
    bool differ = false;
    for (size_t i = first + 1; i < end && !differ; ++i) {
      fetchUpTo(runRow + (i - first));
      differ = text(keyed[i]) != text(keyed[first]);
    }
    fetchUpTo(runRow + (end - first));
    runRow += end - first;
    if (!differ) continue;
    std::sort(keyed.begin() + static_cast<std::ptrdiff_t>(first),
              keyed.begin() + static_cast<std::ptrdiff_t>(end), collated);
    if (!keysDecide) continue;
    for (size_t i = first + 1; i < end; ++i) {
      const int order = Collate(ACollator, text(keyed[i - 1]), text(keyed[i]));
      stepFromPrevious[i] = static_cast<signed char>(order < 0 ? -1 : (order > 0 ? 1 : 0));
    }
  }
  volatile char16_t readSink = readSum;  // the reads above are wanted for their own sake
  (void)readSink;
  std::vector<int> ranks(ATexts.size());
  // False when two neighbours are out of the collator's order.
  const auto countRanks = [&](bool ASteps) {
    int rank = 0;
    for (size_t i = 0; i < keyed.size(); ++i) {
      if (!ASteps) fetchAhead(i);
      if (i > 0) {
        const TKeyedRow& previous = keyed[i - 1];
        int order = 0;
        if (ASteps && keyEqualsPrevious[i]) {
          order = stepFromPrevious[i];
        } else if (keysDecide && previous.Key != keyed[i].Key && whole[static_cast<size_t>(previous.Row)] &&
                   whole[static_cast<size_t>(keyed[i].Row)]) {
          order = -1;
        } else {
          if (ASteps) fetchAhead(i);
          order = Collate(ACollator, text(previous), text(keyed[i]));
        }
        if (order > 0) return false;
        if (order < 0) ++rank;
      }
      ranks[static_cast<size_t>(keyed[i].Row)] = rank;
    }
    return true;
  };
  // Elsewhere than in the C locale most pairs of neighbours need their texts: one pass over them in order.
  if (!countRanks(keysDecide)) {
    std::sort(keyed.begin(), keyed.end(), collated);
    countRanks(false);
  }
  return ranks;
}

}  // namespace

TEventCardSortComparer::TEventCardSortComparer()
    : FCacheFieldIndexes{3, 4, 5, 6, 7, 9}, FCollator(QLocale()) {
  FCollator.setCaseSensitivity(Qt::CaseSensitive);
  for (int field : FCacheFieldIndexes) FCached[static_cast<size_t>(field)] = true;
}

void TEventCardSortComparer::UpdateSortCache(int ARecordCount, const TGetValue& AGetValue,
                                             const TGetValueOwner& AGetOwner,
                                             const TGetStoredText& AGetText) {
  ClearSortCache();
  FRecordCount = std::max(ARecordCount, 0);
  FGetValue = AGetValue;
  FGetOwner = AGetOwner;
  FGetText = AGetText;
}

void TEventCardSortComparer::ClearSortCache() {
  FRecordCount = 0;
  FGetValue = nullptr;
  FGetOwner = nullptr;
  FGetText = nullptr;
  for (auto& ranks : FRanks) ranks.reset();
  for (auto& keys : FKeys) keys.reset();
}

const std::vector<int>& TEventCardSortComparer::Ranks(int AFieldID) {
  std::optional<std::vector<int>>& ranks = FRanks[static_cast<size_t>(AFieldID)];
  if (ranks) return *ranks;
  // Per row the index of its text in texts: rows of one owner share theirs. The texts the grid keeps are
  // used in place; those asked for are kept in asked, whose elements never move.
  std::vector<const QString*> texts;
  texts.reserve(static_cast<size_t>(FRecordCount));
  std::deque<QString> asked;
  std::vector<int> ofRow(static_cast<size_t>(FRecordCount));
  qsizetype length = 0;
  QHash<const void*, int> byOwner;
  for (int row = 0; row < FRecordCount; ++row) {
    const void* owner = FGetOwner ? FGetOwner(row, AFieldID) : nullptr;
    if (owner) {
      const auto found = byOwner.constFind(owner);
      if (found != byOwner.cend()) {
        ofRow[static_cast<size_t>(row)] = found.value();
        continue;
      }
      byOwner.insert(owner, static_cast<int>(texts.size()));
    }
    ofRow[static_cast<size_t>(row)] = static_cast<int>(texts.size());
    const QString* stored = FGetText ? FGetText(row, AFieldID) : nullptr;
    texts.push_back(stored ? stored : &asked.emplace_back(FGetValue(row, AFieldID).toString()));
  }
  // Short texts are mostly names, which repeat: ranking each distinct one once is cheaper. Long ones
  // (descriptions) rarely repeat, and hashing them would only cost. Texts kept by the grid are long.
  if (asked.size() == texts.size()) {
    for (const QString& text : asked) length += text.size();
  } else {
    length = std::numeric_limits<qsizetype>::max();
  }
  if (length <= static_cast<qsizetype>(texts.size()) * KLeadingUnits / 2) {
    QHash<QStringView, int> distinct;
    distinct.reserve(static_cast<qsizetype>(texts.size()));
    std::vector<const QString*> distinctTexts;
    std::vector<int> distinctOf(texts.size());
    for (size_t text = 0; text < texts.size(); ++text) {
      auto found = distinct.constFind(*texts[text]);
      if (found == distinct.cend()) {
        found = distinct.insert(*texts[text], static_cast<int>(distinctTexts.size()));
        distinctTexts.push_back(texts[text]);
      }
      distinctOf[text] = found.value();
    }
    for (int& text : ofRow) text = distinctOf[static_cast<size_t>(text)];
    texts = std::move(distinctTexts);
  }
  const std::vector<int> rankOfText = CollationRanks(texts, FCollator);
  for (int& value : ofRow) value = rankOfText[static_cast<size_t>(value)];
  ranks = std::move(ofRow);
  return *ranks;
}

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

const std::vector<double>& TEventCardSortComparer::Keys(int AFieldID,
                                                        const TGetEventCard& AGetEventCardFunc) {
  std::optional<std::vector<double>>& keys = FKeys[static_cast<size_t>(AFieldID)];
  if (keys) return *keys;
  keys.emplace();
  keys->reserve(static_cast<size_t>(FRecordCount));
  for (int row = 0; row < FRecordCount; ++row) keys->push_back(KeyOf(AGetEventCardFunc(row), AFieldID));
  return *keys;
}

int TEventCardSortComparer::Compare(int ARecordHandle1, int ARecordHandle2, int AItemHandle,
                                    const TGetValue& AGetValue, const TGetFieldID& AGetFieldID,
                                    const TGetEventCard& AGetEventCardFunc) {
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
      return Order(KeyOf(AGetEventCardFunc(ARecordHandle1), field),
                   KeyOf(AGetEventCardFunc(ARecordHandle2), field));
    default:
      break;
  }
  if (cached && IsCachedField(field) && FGetValue) {
    const std::vector<int>& ranks = Ranks(field);
    return Order(ranks[static_cast<size_t>(ARecordHandle1)], ranks[static_cast<size_t>(ARecordHandle2)]);
  }
  return FCollator.compare(AGetValue(ARecordHandle1, field).toString(),
                           AGetValue(ARecordHandle2, field).toString());
}

void TEventCardSortComparer::SortRecords(int AFieldID, std::vector<int>& ARecords, const TGetValue& AGetValue,
                                         const TGetEventCard& AGetEventCardFunc) {
  const bool cached =
      std::all_of(ARecords.begin(), ARecords.end(), [this](int ARecord) { return InCache(ARecord); });
  const bool numeric = AFieldID == KColumnID || AFieldID == KColumnExternalNumber ||
                       AFieldID == KColumnTimestamp || AFieldID == KColumnVoltage ||
                       AFieldID == KColumnNeedCorrect;
  if (cached && numeric) {
    const std::vector<double>& keys = Keys(AFieldID, AGetEventCardFunc);
    std::vector<std::pair<double, int>> keyed;
    keyed.reserve(ARecords.size());
    for (int record : ARecords) keyed.emplace_back(keys[static_cast<size_t>(record)], record);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& ALeft, const auto& ARight) { return ALeft.first < ARight.first; });
    for (size_t i = 0; i < keyed.size(); ++i) ARecords[i] = keyed[i].second;
    return;
  }
  if (cached && IsCachedField(AFieldID) && FGetValue) {
    // Ranks are small integers: counting them is a stable sort in one pass.
    const std::vector<int>& ranks = Ranks(AFieldID);
    const int top = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end());
    std::vector<int> starts(static_cast<size_t>(top) + 2, 0);
    for (int record : ARecords) ++starts[static_cast<size_t>(ranks[static_cast<size_t>(record)]) + 1];
    for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    std::vector<int> sorted(ARecords.size());
    for (int record : ARecords)
      sorted[static_cast<size_t>(starts[static_cast<size_t>(ranks[static_cast<size_t>(record)])]++)] = record;
    ARecords = std::move(sorted);
    return;
  }
  const TGetFieldID field = [AFieldID](int) { return AFieldID; };
  std::stable_sort(ARecords.begin(), ARecords.end(), [&](int ALeft, int ARight) {
    return Compare(ALeft, ARight, AFieldID, AGetValue, field, AGetEventCardFunc) < 0;
  });
}
