#pragma once

// A counter per level for tables that emit their numbered rows one by one.
//
//   TReportRowNumerator numbers;
//   numbers.Next(1);  numbers.Next(2);  numbers.GetFullNumber();   // "1.1."
//   numbers.Next(1);  numbers.GetFullNumber();                     // "2." (level 2 restarts)
//
// Lives for one table.

#include <QString>

#include <map>

class TReportRowNumerator final {
 public:
  // The level's number goes up by one (1 for a level not in use); every deeper level is dropped.
  void Next(int ALevel);
  // "%d." of every level in use, ascending; levels never advanced are absent.
  QString GetFullNumber() const;

 private:
  std::map<int, int> FLevelToNumber;
};
