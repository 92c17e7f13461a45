#pragma once

// The median time of several runs of a piece of work, in milliseconds.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

inline double MedianMs(int ARuns, const std::function<void()>& AWork) {
  std::vector<double> times;
  for (int i = 0; i < ARuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    AWork();
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}
