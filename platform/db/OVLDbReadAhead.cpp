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

// The text of UTF-8 bytes in a string of exactly its length (QString::fromUtf8 reserves a unit per
// byte: twice what a Cyrillic text needs, kept as long as the text). Bytes that are not valid UTF-8 are
// left to QString::fromUtf8.
QString DecodeUtf8(const QByteArray& ABytes) {
  const auto* bytes = reinterpret_cast<const uchar*>(ABytes.constData());
  const qsizetype count = ABytes.size();
  qsizetype units = 0;
  for (qsizetype i = 0; i < count; ++i) units += ((bytes[i] & 0xC0) != 0x80) + (bytes[i] >= 0xF0);
  QString text(units, Qt::Uninitialized);
  auto* out = reinterpret_cast<char16_t*>(text.data());
  char16_t* const end = out + units;
  for (qsizetype i = 0; i < count;) {
    const uchar lead = bytes[i];
    if (lead < 0x80) {
      *out++ = lead;
      ++i;
      continue;
    }
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > count) return QString::fromUtf8(ABytes);
    char32_t code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return QString::fromUtf8(ABytes);
      code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    constexpr char32_t KLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < KLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return QString::fromUtf8(ABytes);
    if (code >= 0x10000) {
      if (end - out < 2) return QString::fromUtf8(ABytes);
      *out++ = char16_t(0xD7C0 + (code >> 10));
      *out++ = char16_t(0xDC00 | (code & 0x3FF));
    } else {
      if (out == end) return QString::fromUtf8(ABytes);
      *out++ = char16_t(code);
    }
    i += length;
  }
  if (out != end) return QString::fromUtf8(ABytes);
  return text;
}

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

// Several parts merged by a key column: each part is fetched by a worker of its own, so that a table
// split into parts is decoded on several threads while the reader takes its rows in the key's order.
class TMergedRows final : public TDbRows {
 public:
  TMergedRows(std::vector<std::unique_ptr<TDbRows>> AParts, QString AKeyColumn)
      : FParts(std::move(AParts)), FKeyColumn(std::move(AKeyColumn)) {}

  const QSqlRecord& Record() const override { return FParts.front()->Record(); }
  void WaitStarted() override {
    for (const auto& part : FParts) part->WaitStarted();
  }
  bool Next() override {
    if (!FStarted) {
      FKey = FParts.front()->Record().indexOf(FKeyColumn);
      FHas.resize(FParts.size());
      for (size_t i = 0; i < FParts.size(); ++i) Advance(i);
      FStarted = true;
    } else if (FLast < FParts.size()) {
      Advance(FLast);
    }
    FLast = FParts.size();
    for (size_t i = 0; i < FParts.size(); ++i)
      if (FHas[i] && (FLast == FParts.size() || FKeys[i] < FKeys[FLast])) FLast = i;
    if (FLast == FParts.size()) {
      FCurrent = nullptr;
      return false;
    }
    FCurrent = &FParts[FLast]->Value(0);
    return true;
  }

 private:
  void Advance(size_t APart) {
    FHas[APart] = FParts[APart]->Next();
    if (FKeys.size() < FParts.size()) FKeys.resize(FParts.size());
    if (FHas[APart]) FKeys[APart] = FKey >= 0 ? FParts[APart]->Value(FKey).toLongLong() : 0;
  }

  std::vector<std::unique_ptr<TDbRows>> FParts;
  QString FKeyColumn;
  int FKey = -1;
  bool FStarted = false;
  std::vector<char> FHas;
  std::vector<qint64> FKeys;
  size_t FLast = 0;  // the part of the current row
};

}  // namespace

std::unique_ptr<TDbRows> TDbRows::FromQuery(QSqlQuery AQuery) {
  return std::make_unique<TQueryRows>(std::move(AQuery));
}

std::unique_ptr<TDbRows> TDbRows::Merged(std::vector<std::unique_ptr<TDbRows>> AParts,
                                         const QString& AKeyColumn) {
  if (AParts.size() == 1) return std::move(AParts.front());
  return std::make_unique<TMergedRows>(std::move(AParts), AKeyColumn);
}

// One statement served by the worker.
struct TDbReadAheadJob {
  QString Statement;
  TDbReadOptions Options;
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
    QSqlQuery query = AConnection.Exec(AJob.Statement, AJob.Options.Values);
    const QSqlRecord record = query.record();
    {
      std::lock_guard lock(Mutex);
      AJob.Record = record;
      AJob.Started = true;
      AJob.Ran = true;
    }
    Changed.notify_all();
    const int columns = record.count();
    std::vector<char> utf8(static_cast<size_t>(columns), 0);
    for (const QString& name : AJob.Options.Utf8Columns)
      if (const int field = record.indexOf(name); field >= 0) utf8[static_cast<size_t>(field)] = 1;
    std::vector<const std::function<QVariant(const QVariant&)>*> decoders(static_cast<size_t>(columns));
    for (const auto& [name, decoder] : AJob.Options.Decoders)
      if (const int field = record.indexOf(name); field >= 0 && decoder)
        decoders[static_cast<size_t>(field)] = &decoder;
    const auto capacity = static_cast<size_t>(KBlockRows * columns);
    TBlock block;
    block.Values = TakeSpare(capacity);
    int blockRows = KFirstBlockRows;
    while (query.next()) {
      for (int i = 0; i < columns; ++i) {
        QVariant value = query.value(i);
        if (utf8[static_cast<size_t>(i)] && value.typeId() == QMetaType::QByteArray) {
          value = DecodeUtf8(*static_cast<const QByteArray*>(value.constData()));
        }
        if (decoders[static_cast<size_t>(i)] && !value.isNull())
          value = (*decoders[static_cast<size_t>(i)])(value);
        block.Values.push_back(std::move(value));
      }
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
  const size_t ahead = AJob.Options.BlocksAhead > 0 ? AJob.Options.BlocksAhead : KBlocksAhead;
  Changed.wait(lock, [this, &AJob, ahead] { return AJob.Cancelled || Stop || AJob.Blocks.size() < ahead; });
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

thread_local TDbWaitWork* CurrentWaitWork = nullptr;

}  // namespace

TDbWaitWork::TDbWaitWork(std::function<bool()> AStep) : FStep(std::move(AStep)), FOuter(CurrentWaitWork) {
  CurrentWaitWork = this;
}

TDbWaitWork::~TDbWaitWork() { CurrentWaitWork = FOuter; }

bool TDbWaitWork::Pending() {
  const TDbWaitWork* work = CurrentWaitWork;
  return work && work->FStep && !work->FRunning;
}

bool TDbWaitWork::RunStep() {
  TDbWaitWork* work = CurrentWaitWork;
  if (!work || !work->FStep || work->FRunning) return false;
  work->FRunning = true;
  bool more = false;
  try {
    more = work->FStep();
  } catch (...) {
    work->FRunning = false;
    work->FStep = nullptr;
    throw;
  }
  work->FRunning = false;
  if (!more) work->FStep = nullptr;
  return more;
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
    // The worker is behind: the thread does its other work meanwhile.
    while (FJob->Blocks.empty() && !FJob->Done && TDbWaitWork::Pending()) {
      lock.unlock();
      const bool more = TDbWaitWork::RunStep();
      lock.lock();
      if (!more) break;
    }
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
    while (!FJob->Started && TDbWaitWork::Pending()) {
      lock.unlock();
      const bool more = TDbWaitWork::RunStep();
      lock.lock();
      if (!more) break;
    }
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

std::unique_ptr<TDbRows> TDbReadAhead::Open(const QString& AStatement, bool AWaitStarted,
                                            const TDbReadOptions& AOptions) {
  auto job = std::make_shared<TDbReadAheadJob>();
  job->Statement = AStatement;
  job->Options = AOptions;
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
