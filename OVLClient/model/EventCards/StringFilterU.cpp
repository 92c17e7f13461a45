#include "EventCards/StringFilterU.h"

#include <QVarLengthArray>

#include <array>

TStringFilter::TStringFilter(const QString& AFilter, TStringFilterMode AMode) : FMode(AMode) {
  if (FMode == TStringFilterMode::None) return;
  FWords = ParseFilterString(AFilter);
  FWordList = QStringList(FWords.begin(), FWords.end());
  FWordList.sort();
}

QSet<QString> TStringFilter::ParseFilterString(const QString& AFilter) {
  QSet<QString> result;
  QString word;
  auto flush = [&] {
    if (!word.isEmpty()) result.insert(word.toUpper());
    word.clear();
  };
  for (const QChar c : AFilter) {
    if (c.isLetterOrNumber())
      word += c;
    else
      flush();
  }
  flush();
  return result;
}

namespace {

// Code units below this bound are upper-cased through a table where their upper case is one unit; the
// others (and the few below it that grow, such as "ß") leave it to QString::toUpper.
constexpr char16_t KTableBound = 0x0800;

// Per code unit below the bound, its upper case; 0 where that is not one code unit.
const std::array<char16_t, KTableBound>& UpperUnits() {
  static const std::array<char16_t, KTableBound> table = [] {
    std::array<char16_t, KTableBound> units{};
    for (char16_t unit = 1; unit < KTableBound; ++unit) {
      const QString upper = QString(QChar(unit)).toUpper();
      units[unit] = upper.size() == 1 ? upper.at(0).unicode() : char16_t(0);
    }
    return units;
  }();
  return table;
}

// AString.toUpper() into ABuffer when every unit maps to one unit (no allocation for a short text); false
// otherwise, ABuffer then being of no use.
bool UpperInto(const QString& AString, QVarLengthArray<char16_t, 512>& ABuffer) {
  const std::array<char16_t, KTableBound>& table = UpperUnits();
  ABuffer.resize(AString.size());
  const char16_t* units = reinterpret_cast<const char16_t*>(AString.constData());
  for (qsizetype i = 0; i < AString.size(); ++i) {
    const char16_t unit = units[i];
    if (unit >= KTableBound || (unit != 0 && table[unit] == 0)) return false;
    ABuffer[i] = unit == 0 ? unit : table[unit];
  }
  return true;
}

}  // namespace

bool TStringFilter::FilterString(const QString& AString) const {
  if (FMode == TStringFilterMode::None || FWordList.isEmpty()) return true;
  QVarLengthArray<char16_t, 512> buffer;
  QString upper;
  QStringView text;
  if (UpperInto(AString, buffer)) {
    text = QStringView(buffer.constData(), buffer.size());
  } else {
    upper = AString.toUpper();
    text = upper;
  }
  switch (FMode) {
    case TStringFilterMode::ContainsAnyWord:
      for (const QString& word : FWordList)
        if (text.contains(word)) return true;
      return false;
    case TStringFilterMode::NotContainsAnyWord:
      for (const QString& word : FWordList)
        if (text.contains(word)) return false;
      return true;
    case TStringFilterMode::ContainsAllWords:
      for (const QString& word : FWordList)
        if (!text.contains(word)) return false;
      return true;
    case TStringFilterMode::None:
      break;
  }
  return true;
}
