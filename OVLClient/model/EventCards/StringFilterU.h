#pragma once

// The word test of a text filter: the filter text is cut into words (maximal runs of letters and digits
// of any script, upper-cased, each once) and a tested text passes by the mode. A word inside a longer
// word counts ("ЗАЩИТ" occurs in "ЗАЩИТЫ").
//
//   TStringFilter filter(u"реле, защит"_s, TStringFilterMode::ContainsAllWords);
//   filter.FilterString(u"Работа защиты и реле"_s)   // true
//
// A filter without words, or of mode None, passes every text.

#include <QSet>
#include <QString>
#include <QStringList>

enum class TStringFilterMode : int {
  None = 0,
  ContainsAnyWord = 1,
  NotContainsAnyWord = 2,
  ContainsAllWords = 3
};

class TStringFilter final {
 public:
  TStringFilter(const QString& AFilter, TStringFilterMode AMode);

  bool FilterString(const QString& AString) const;

  static QSet<QString> ParseFilterString(const QString& AFilter);
  TStringFilterMode GetMode() const { return FMode; }
  const QSet<QString>& GetWords() const { return FWords; }

 private:
  TStringFilterMode FMode;
  QSet<QString> FWords;
  QStringList FWordList;  // the same words, for a walk in a fixed order
};
