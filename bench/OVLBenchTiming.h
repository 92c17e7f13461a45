#pragma once

// The median time of several runs of a piece of work, in milliseconds; the minimum and median of times
// taken elsewhere.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

#include <QString>

// The times of ARuns runs, in milliseconds, in the order run.
inline std::vector<double> TimesMs(int ARuns, const std::function<void()>& AWork) {
  std::vector<double> times;
  for (int i = 0; i < ARuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    AWork();
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  return times;
}

inline double MedianMs(int ARuns, const std::function<void()>& AWork) {
  std::vector<double> times = TimesMs(ARuns, AWork);
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

struct TBenchMinMedian {
  double Min = 0;
  double Median = 0;
};

inline TBenchMinMedian MinMedian(std::vector<double> ATimes) {
  if (ATimes.empty()) return {};
  std::sort(ATimes.begin(), ATimes.end());
  return {ATimes.front(), ATimes[ATimes.size() / 2]};
}

// "min / median ms" with one decimal.
inline QString MinMedianText(const std::vector<double>& ATimes) {
  const TBenchMinMedian figures = MinMedian(ATimes);
  return QString::number(figures.Min, 'f', 1) + QStringLiteral(" / ") +
         QString::number(figures.Median, 'f', 1) + QStringLiteral(" ms");
}
