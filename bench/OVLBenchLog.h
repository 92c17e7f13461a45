#pragma once

// Benchmarks time the work, not the log file: every message goes nowhere.

#include "Common/FileLoggerU.h"

#include <memory>

inline void OVLSilenceBenchLog() {
  struct TNullLogger final : ILogger {
    using ILogger::Log;
    void Log(const QString&) override {}
  };
  OVLSetFileLogger(std::make_shared<TNullLogger>());
}
