#pragma once

// The run of the export for analysis on its one worker thread; its end reaches the caller on the calling
// (window) thread.
//
//   auto service = CreateDatabaseExportForAnalyzeService();
//   service->ExportDatabase(target, settings, [](const std::shared_ptr<IAsyncResult>& AResult) {
//     if (!AResult->GetIsCompleted()) show(AResult->GetErrorMessage());
//   });
//
// One run at a time: ExportDatabase refuses a second while one runs. The books are read by the worker
// without locks, so the caller must keep them unchanged until the callback has run.

#include "Common/CommonIntfU.h"
#include "Export/OVLDatabaseExportU.h"

#include <functional>
#include <memory>

using TDatabaseExportCallback = std::function<void(const std::shared_ptr<IAsyncResult>&)>;

class IDatabaseExportForAnalyzeService {
 public:
  virtual ~IDatabaseExportForAnalyzeService() = default;
  // Starts the export and returns at once; false (nothing started) while an export runs. The working
  // database, which the export refuses as its target, is the client's own connection string.
  virtual bool ExportDatabase(const QString& AConnectionString,
                              const std::shared_ptr<IDatabaseExportForAnalyzeSettings>& ASettings,
                              TDatabaseExportCallback ACallback) = 0;
  virtual bool IsRunning() const = 0;
};

std::shared_ptr<IDatabaseExportForAnalyzeService> CreateDatabaseExportForAnalyzeService();

// Whether an export for analysis runs now, in any service of the process.
bool OVLIsDatabaseExportRunning();
