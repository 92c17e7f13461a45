#include "EventCards/StringFilterU.h"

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

bool TStringFilter::FilterString(const QString& AString) const {
  if (FMode == TStringFilterMode::None || FWordList.isEmpty()) return true;
  const QString text = AString.toUpper();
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
