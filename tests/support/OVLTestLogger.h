#pragma once

// The application log as tests see it: installed for the scope, every line kept, the previous log back
// afterwards. Link with ovl_foundation.
//
//   TScopedTestLogger log;
//   ...;
//   EXPECT_EQ(log.Entries(), QStringList{u"TOVLDALService.ExecuteQuery: SELEC 1"_s});

#include "Common/FileLoggerU.h"

#include <QStringList>

#include <memory>

class TScopedTestLogger final {
 public:
  TScopedTestLogger() : FPrevious(OVLSetFileLogger(FLog)) {}
  ~TScopedTestLogger() { OVLSetFileLogger(FPrevious); }
  TScopedTestLogger(const TScopedTestLogger&) = delete;
  TScopedTestLogger& operator=(const TScopedTestLogger&) = delete;

  const QStringList& Entries() const { return FLog->Entries; }
  QStringList& Entries() { return FLog->Entries; }  // a test may clear it between steps

 private:
  struct TLog final : ILogger {
    void Log(const QString& AMessage) override { Entries << AMessage; }
    QStringList Entries;
  };
  std::shared_ptr<TLog> FLog = std::make_shared<TLog>();
  std::shared_ptr<ILogger> FPrevious;
};
