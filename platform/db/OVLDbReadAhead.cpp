#include "platform/db/OVLDbReadAhead.h"

#include "platform/db/OVLDbDialect.h"

#include <QSqlError>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Rows per block and blocks held ahead: large enough that the hand-over costs nothing next to the rows and
// that a worker keeps ahead of its reader, small enough that the rows waiting in all the workers (their
// values and texts) stay a few megabytes: a worker fetches several times faster than the reader builds
// items, so a longer queue only holds memory, it does not shorten the read.
constexpr int KBlockRows = 1024;
constexpr size_t KBlocksAhead = 8;
// The first blocks of a statement are short, so that its reader starts on the rows early instead of
// waiting for a whole block of a small table.
constexpr int KFirstBlockRows = 32;

struct TBlock {
  std::vector<QVariant> Values;  // row-major
  int Rows = 0;
};

class TQueryRows final : public TDbRows {
 public:
  explicit TQueryRows(QSqlQuery AQuery) : FQuery(std::move(AQuery)), FRecord(FQuery.record()) {
    FRow.resize(static_cast<size_t>(FRecord.count()));
  }
  const QSqlRecord& Record() const override { return FRecord; }
  bool Next() override {
    if (!FQuery.next()) return false;
    for (size_t i = 0; i < FRow.size(); ++i) FRow[i] = FQuery.value(static_cast<int>(i));
    FCurrent = FRow.data();
    return true;
  }

 private:
  QSqlQuery FQuery;
  QSqlRecord FRecord;
  std::vector<QVariant> FRow;
};

}  // namespace

std::unique_ptr<TDbRows> TDbRows::FromQuery(QSqlQuery AQuery) {
  return std::make_unique<TQueryRows>(std::move(AQuery));
}

// One statement served by the worker.
struct TDbReadAheadJob {
  QString Statement;
  bool Started = false;  // the statement ran (or failed): Record or Error is set
  bool Ran = false;      // it ran: Record is set
  QSqlRecord Record;
  std::deque<TBlock> Blocks;
  bool Done = false;       // no more blocks will come
  bool Cancelled = false;  // the reader went away
  std::optional<EDbError> Error;
};

struct TDbReadAhead::TShared {
  std::mutex Mutex;
  std::condition_variable Changed;
  enum class TState { Connecting, Ready, Unavailable } State = TState::Connecting;
  bool Stop = false;
  std::shared_ptr<TDbReadAheadJob> Pending;  // handed to the worker, not yet taken
  bool Busy = false;                         // a reader holds the rows of a statement
  std::thread Worker;
  // Blocks the reader is done with. The worker empties them, so that the values are freed on the thread
  // that made them and not on the busier reader's, and reuses their storage rather than allocating (and
  // faulting in) new storage for every block.
  std::vector<std::vector<QVariant>> Spare;

  std::vector<QVariant> TakeSpare(size_t ACapacity);

  void Run(const TDbConnectionParams& AParams);
  void Serve(TDbConnection& AConnection, TDbReadAheadJob& AJob);
  // False when the reader went away.
  bool Push(TDbReadAheadJob& AJob, TBlock&& ABlock);
};

void TDbReadAhead::TShared::Run(const TDbConnectionParams& AParams) {
  // The connection belongs to this thread: made, used and closed here.
  TDbConnection connection(AParams);
  const bool opened = connection.Open();
  {
    std::lock_guard lock(Mutex);
    State = opened ? TState::Ready : TState::Unavailable;
  }
  Changed.notify_all();
  if (!opened) return;
  // A worker scans whole tables once: SQLite's own page cache (2 MB a connection) would only hold pages
  // it never reads again, six times over.
  if (AParams.Backend == TDbBackend::SQLite) {
    try {
      connection.Exec(QStringLiteral("PRAGMA cache_size = -256"));
    } catch (const EDbError&) {
      // the default cache then: more memory, the same rows
    }
  }
  for (;;) {
    std::shared_ptr<TDbReadAheadJob> job;
    std::vector<std::vector<QVariant>> returned;
    {
      std::unique_lock lock(Mutex);
      Changed.wait(lock, [this] { return Stop || Pending || (!Busy && !Spare.empty()); });
      if (Stop) {
        // A statement handed over without waiting and not yet taken: its rows must not wait for it.
        if (Pending) {
          Pending->Error =
              EDbError({TDbErrorKind::Connection, {}, QStringLiteral("The read-ahead was stopped"), {}},
                       Pending->Statement);
          Pending->Started = true;
          Pending->Done = true;
          Pending.reset();
          lock.unlock();
          Changed.notify_all();
        }
        return;
      }
      if (Pending)
        job = std::move(Pending);
      else
        returned.swap(Spare);
    }
    // Idle, the reader gone: the blocks it handed back still hold its last rows. They are let go here
    // rather than kept for a next statement that may never come (at the end of a load they would stay).
    if (!job) continue;
    Serve(connection, *job);
  }
}

void TDbReadAhead::TShared::Serve(TDbConnection& AConnection, TDbReadAheadJob& AJob) {
  std::optional<EDbError> error;
  try {
    QSqlQuery query = AConnection.Exec(AJob.Statement);
    const QSqlRecord record = query.record();
    {
      std::lock_guard lock(Mutex);
      AJob.Record = record;
      AJob.Started = true;
      AJob.Ran = true;
    }
    Changed.notify_all();
    const int columns = record.count();
    const auto capacity = static_cast<size_t>(KBlockRows * columns);
    TBlock block;
    block.Values = TakeSpare(capacity);
    int blockRows = KFirstBlockRows;
    while (query.next()) {
      for (int i = 0; i < columns; ++i) block.Values.push_back(query.value(i));
      if (++block.Rows < blockRows) continue;
      if (!Push(AJob, std::move(block))) return;
      block = TBlock();
      block.Values = TakeSpare(capacity);
      blockRows = std::min(blockRows * 4, KBlockRows);
    }
    // A fetch that breaks off must not pass for the end of the rows.
    if (query.lastError().isValid())
      throw EDbError(AConnection.Dialect().Classify(AConnection, query.lastError(), AJob.Statement, {}),
                     AJob.Statement);
    if (block.Rows > 0 && !Push(AJob, std::move(block))) return;
  } catch (const EDbError& e) {
    error = e;
  }
  {
    std::lock_guard lock(Mutex);
    AJob.Error = std::move(error);
    AJob.Started = true;
    AJob.Done = true;
  }
  Changed.notify_all();
}

std::vector<QVariant> TDbReadAhead::TShared::TakeSpare(size_t ACapacity) {
  std::vector<QVariant> values;
  {
    std::lock_guard lock(Mutex);
    if (!Spare.empty()) {
      values = std::move(Spare.back());
      Spare.pop_back();
    }
  }
  values.clear();
  values.reserve(ACapacity);
  return values;
}

bool TDbReadAhead::TShared::Push(TDbReadAheadJob& AJob, TBlock&& ABlock) {
  std::unique_lock lock(Mutex);
  Changed.wait(lock, [this, &AJob] { return AJob.Cancelled || Stop || AJob.Blocks.size() < KBlocksAhead; });
  if (AJob.Cancelled || Stop) {
    // Rows cut off by a stop are not the end of the rows.
    if (!AJob.Cancelled)
      AJob.Error = EDbError({TDbErrorKind::Connection, {}, QStringLiteral("The read-ahead was stopped"), {}},
                            AJob.Statement);
    AJob.Done = true;
    lock.unlock();
    Changed.notify_all();
    return false;
  }
  AJob.Blocks.push_back(std::move(ABlock));
  lock.unlock();
  Changed.notify_all();
  return true;
}

namespace {

class TReadAheadRows final : public TDbRows {
 public:
  TReadAheadRows(std::shared_ptr<TDbReadAhead::TShared> AShared, std::shared_ptr<TDbReadAheadJob> AJob)
      : FShared(std::move(AShared)), FJob(std::move(AJob)) {}

  ~TReadAheadRows() override {
    // The worker stops at its next block and is free for the next statement once it has let go.
    std::unique_lock lock(FShared->Mutex);
    FJob->Cancelled = true;
    FShared->Changed.notify_all();
    FShared->Changed.wait(lock, [this] { return FJob->Done; });
    FShared->Busy = false;
    lock.unlock();
    FShared->Changed.notify_all();  // the worker lets go of the blocks handed back
  }

  const QSqlRecord& Record() const override {
    Start();
    return FRecord;
  }
  void WaitStarted() override { Start(); }

  bool Next() override {
    if (++FRow < FBlock.Rows) {
      FCurrent += FColumns;
      return true;
    }
    Start();
    std::unique_lock lock(FShared->Mutex);
    if (FBlock.Values.capacity() > 0 && FShared->Spare.size() < KBlocksAhead)
      FShared->Spare.push_back(std::move(FBlock.Values));
    FShared->Changed.wait(lock, [this] { return !FJob->Blocks.empty() || FJob->Done; });
    if (FJob->Blocks.empty()) {
      FBlock = TBlock();
      FRow = 0;
      FCurrent = nullptr;
      if (FJob->Error) throw EDbError(*FJob->Error);
      return false;
    }
    FBlock = std::move(FJob->Blocks.front());
    FJob->Blocks.pop_front();
    lock.unlock();
    FShared->Changed.notify_all();
    FRow = 0;
    FCurrent = FBlock.Values.data();
    return true;
  }

 private:
  // Takes the record once the statement ran; its failure is raised at every call.
  void Start() const {
    if (FStarted) return;
    std::unique_lock lock(FShared->Mutex);
    FShared->Changed.wait(lock, [this] { return FJob->Started; });
    if (!FJob->Ran) throw EDbError(*FJob->Error);
    FRecord = FJob->Record;
    FColumns = FRecord.count();
    FStarted = true;
  }

  std::shared_ptr<TDbReadAhead::TShared> FShared;
  std::shared_ptr<TDbReadAheadJob> FJob;
  mutable bool FStarted = false;
  mutable QSqlRecord FRecord;
  mutable int FColumns = 0;
  TBlock FBlock;
  int FRow = 0;
};

}  // namespace

TDbReadAhead::TDbReadAhead(TDbConnectionParams AParams) : FShared(std::make_shared<TShared>()) {
  TShared* shared = FShared.get();
  FShared->Worker = std::thread([shared, params = std::move(AParams)] { shared->Run(params); });
}

TDbReadAhead::~TDbReadAhead() {
  {
    std::lock_guard lock(FShared->Mutex);
    FShared->Stop = true;
  }
  FShared->Changed.notify_all();
  FShared->Worker.join();
}

bool TDbReadAhead::CanReadAhead(const TDbConnectionParams& AParams) {
  if (AParams.Backend == TDbBackend::PostgreSQL) return true;
  const QString& name = AParams.Database;
  return !name.isEmpty() && name != u":memory:" && !name.startsWith(u"file::memory:") &&
         !name.contains(u"mode=memory");
}

bool TDbReadAhead::IsConnecting() const {
  std::lock_guard lock(FShared->Mutex);
  return FShared->State == TShared::TState::Connecting;
}

void TDbReadAhead::WaitConnected() const {
  std::unique_lock lock(FShared->Mutex);
  FShared->Changed.wait(lock, [this] { return FShared->State != TShared::TState::Connecting; });
}

bool TDbReadAhead::IsFree() const {
  std::lock_guard lock(FShared->Mutex);
  return FShared->State == TShared::TState::Ready && !FShared->Busy;
}

bool TDbReadAhead::IsUnavailable() const {
  std::lock_guard lock(FShared->Mutex);
  return FShared->State == TShared::TState::Unavailable;
}

std::unique_ptr<TDbRows> TDbReadAhead::Open(const QString& AStatement, bool AWaitStarted) {
  auto job = std::make_shared<TDbReadAheadJob>();
  job->Statement = AStatement;
  {
    std::unique_lock lock(FShared->Mutex);
    FShared->Changed.wait(lock, [this] { return FShared->State != TShared::TState::Connecting; });
    if (FShared->State != TShared::TState::Ready || FShared->Busy) return nullptr;
    FShared->Busy = true;
    FShared->Pending = job;
  }
  FShared->Changed.notify_all();
  if (!AWaitStarted) return std::make_unique<TReadAheadRows>(FShared, std::move(job));
  std::unique_lock lock(FShared->Mutex);
  FShared->Changed.wait(lock, [&job] { return job->Started; });
  if (job->Error) {
    const EDbError error = *job->Error;
    FShared->Busy = false;
    throw error;
  }
  lock.unlock();
  return std::make_unique<TReadAheadRows>(FShared, std::move(job));
}
