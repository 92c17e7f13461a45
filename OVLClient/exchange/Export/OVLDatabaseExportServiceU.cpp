/*
 * Runs a database export on a worker thread and reports the outcome through a callback. A
 * process-wide flag admits one run at a time, across all service objects. The worker fills a
 * shared outcome, and the finished handler releases the flag before passing that outcome on.
 */
#include "Export/OVLDatabaseExportServiceU.h"

#include "Common/OVLCoreU.h"

#include <QObject>
#include <QThread>

#include <atomic>

namespace {

// The exported set, the target connection and the processors are singletons: two runs would share them.
std::atomic<bool> GExportRunning = false;

class TDatabaseExportForAnalyzeService final
    : public IDatabaseExportForAnalyzeService,
      public std::enable_shared_from_this<TDatabaseExportForAnalyzeService> {
 public:
  bool ExportDatabase(const QString& AConnectionString,
                      const std::shared_ptr<IDatabaseExportForAnalyzeSettings>& ASettings,
                      TDatabaseExportCallback ACallback) override {
    bool expected = false;
    // Test and set are one atomic step, so two callers cannot both pass. A refused call leaves the
    // stored callback unchanged.
    if (!GExportRunning.compare_exchange_strong(expected, true)) return false;
    FCallback = std::move(ACallback);
    FRunning = true;
    // The singletons the worker uses are made here: their creation is not meant for two threads.
    OVLDatabaseExportHelper();
    OVLExportDALService();
    OVLDatabaseExportProcessorsController();
    const QString working = OVLCore()->GetConnectionString();
    struct TOutcome {
      bool Completed = false;
      QString ErrorMessage;
    };
    auto outcome = std::make_shared<TOutcome>();
    QThread* worker = QThread::create([outcome, AConnectionString, working, ASettings] {
      try {
        TDatabaseForAnalyzeExporter().DoExport(AConnectionString, working, ASettings);
        outcome->Completed = true;
      } catch (const Exception& e) {
        outcome->ErrorMessage = e.Message();
      } catch (const std::exception& e) {
        outcome->ErrorMessage = QString::fromUtf8(e.what());
      }
    });
    // The receiver belongs to the calling thread, so the handler and callback run there and need
    // its event loop.
    auto* receiver = new QObject();
    // A weak reference: if the service is gone by the end, the callback is skipped but the flag is
    // still released.
    std::weak_ptr<TDatabaseExportForAnalyzeService> self = weak_from_this();
    QObject::connect(worker, &QThread::finished, receiver, [worker, receiver, outcome, self] {
      // The finished signal comes just before the thread really ends, and deleting a running
      // QThread aborts the program.
      worker->wait();
      delete worker;
      receiver->deleteLater();
      GExportRunning = false;
      const auto service = self.lock();
      if (!service) return;
      service->FRunning = false;
      if (service->FCallback)
        service->FCallback(CreateAsyncResult(outcome->Completed, outcome->ErrorMessage, nullptr));
    });
    worker->start();
    return true;
  }

  // Covers this object's own run, while OVLIsDatabaseExportRunning covers the whole process.
  bool IsRunning() const override { return FRunning; }

 private:
  TDatabaseExportCallback FCallback;
  bool FRunning = false;
};

}  // namespace

std::shared_ptr<IDatabaseExportForAnalyzeService> CreateDatabaseExportForAnalyzeService() {
  return std::make_shared<TDatabaseExportForAnalyzeService>();
}

bool OVLIsDatabaseExportRunning() { return GExportRunning; }
