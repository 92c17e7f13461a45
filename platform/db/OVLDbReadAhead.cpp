#include "platform/db/OVLDbReadAhead.h"

#include "platform/db/OVLDbDialect.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#ifdef OVL_SQLITE_DIRECT
#include <dlfcn.h>
#include <sqlite3.h>
#endif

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
QString DecodeUtf8(const char* AData, qsizetype ACount) {
  const auto* bytes = reinterpret_cast<const uchar*>(AData);
  const qsizetype count = ACount;
  const auto fallback = [AData, ACount] { return QString::fromUtf8(AData, ACount); };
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
    // Two bytes (Cyrillic): every lead byte was counted for a unit, so the text has room for it.
    if (lead >= 0xC2 && lead < 0xE0 && i + 1 < count && (bytes[i + 1] & 0xC0) == 0x80) {
      *out++ = char16_t(((lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
      i += 2;
      continue;
    }
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > count) return fallback();
    char32_t code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return fallback();
      code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    constexpr char32_t KLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < KLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return fallback();
    if (code >= 0x10000) {
      if (end - out < 2) return fallback();
      *out++ = char16_t(0xD7C0 + (code >> 10));
      *out++ = char16_t(0xDC00 | (code & 0x3FF));
    } else {
      if (out == end) return fallback();
      *out++ = char16_t(code);
    }
    i += length;
  }
  if (out != end) return fallback();
  return text;
}

// A statement's rows as the worker fetches them, each row's values appended to a block. The columns
// marked in AUtf8 give the text their bytes encode; NULL is a null text, as the driver gives it.
class TFetch {
 public:
  virtual ~TFetch() = default;
  virtual const QSqlRecord& Record() const = 0;
  // False past the last row; raises the failure of a fetch that breaks off.
  virtual bool Next(const std::vector<char>& AUtf8, std::vector<QVariant>& AValues) = 0;
};

// Through the driver's query.
class TQueryFetch final : public TFetch {
 public:
  TQueryFetch(TDbConnection& AConnection, const QString& AStatement, const QVariantList& AValues)
      : FConnection(AConnection),
        FStatement(AStatement),
        FQuery(AConnection.Exec(AStatement, AValues)),
        FRecord(FQuery.record()) {}
  const QSqlRecord& Record() const override { return FRecord; }
  bool Next(const std::vector<char>& AUtf8, std::vector<QVariant>& AValues) override {
    if (!FQuery.next()) {
      if (FQuery.lastError().isValid())
        throw EDbError(FConnection.Dialect().Classify(FConnection, FQuery.lastError(), FStatement, {}),
                       FStatement);
      return false;
    }
    for (size_t i = 0; i < AUtf8.size(); ++i) {
      QVariant value = FQuery.value(static_cast<int>(i));
      if (AUtf8[i] && value.typeId() == QMetaType::QByteArray) {
        const auto* bytes = static_cast<const QByteArray*>(value.constData());
        value = DecodeUtf8(bytes->constData(), bytes->size());
      }
      AValues.push_back(std::move(value));
    }
    return true;
  }

 private:
  TDbConnection& FConnection;
  const QString& FStatement;
  QSqlQuery FQuery;
  QSqlRecord FRecord;
};

#ifdef OVL_SQLITE_DIRECT
// The driver's SQLite handle of the connection, when the driver calls the very library linked here (a
// driver with a copy of its own inside must not be handed to these calls); none otherwise.
sqlite3* DirectHandle(TDbConnection& AConnection) {
  if (AConnection.Params().Backend != TDbBackend::SQLite || !AConnection.IsOpen()) return nullptr;
  const QSqlDriver* driver = AConnection.Database().driver();
  if (!driver) return nullptr;
  const QVariant handle = driver->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  static const bool sameLibrary = [driver] {
    // The driver's library (found by its class table) resolves the library's calls to the ones here
    // exactly when it uses the shared library.
    Dl_info info{};
    if (!dladdr(*reinterpret_cast<void* const*>(driver), &info) || !info.dli_fname) return false;
    void* library = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return false;
    const bool same = dlsym(library, "sqlite3_step") == reinterpret_cast<void*>(&sqlite3_step) &&
                      dlsym(library, "sqlite3_column_blob") == reinterpret_cast<void*>(&sqlite3_column_blob);
    dlclose(library);
    return same;
  }();
  return sameLibrary ? *static_cast<sqlite3* const*>(handle.constData()) : nullptr;
}

// Through the library's own calls on the driver's handle: each value taken straight from the row (the
// driver's query copies every text and value into a row cache of its own first, and a text selected as
// bytes once more before it is decoded).
class TDirectFetch final : public TFetch {
 public:
  // None when a value to bind is of a kind left to the driver.
  static std::unique_ptr<TDirectFetch> Open(TDbConnection& AConnection, sqlite3* AHandle,
                                            const QString& AStatement, const QVariantList& AValues) {
    for (const QVariant& value : AValues)
      if (!value.isNull() && !Bindable(value)) return nullptr;
    return std::unique_ptr<TDirectFetch>(new TDirectFetch(AConnection, AHandle, AStatement, AValues));
  }
  const QSqlRecord& Record() const override { return FRecord; }
  bool Next(const std::vector<char>& AUtf8, std::vector<QVariant>& AValues) override {
    const int result = sqlite3_step(FStatement.get());
    if (result == SQLITE_DONE) return false;
    if (result != SQLITE_ROW) Raise(QStringLiteral("Unable to fetch row"), sqlite3_reset(FStatement.get()));
    for (size_t i = 0; i < AUtf8.size(); ++i) {
      const int column = static_cast<int>(i);
      switch (sqlite3_column_type(FStatement.get(), column)) {
        case SQLITE_INTEGER:
          AValues.emplace_back(static_cast<qlonglong>(sqlite3_column_int64(FStatement.get(), column)));
          break;
        case SQLITE_FLOAT:
          AValues.emplace_back(sqlite3_column_double(FStatement.get(), column));
          break;
        case SQLITE_NULL:
          AValues.emplace_back(QMetaType::fromType<QString>());
          break;
        case SQLITE_BLOB: {
          const auto* data = static_cast<const char*>(sqlite3_column_blob(FStatement.get(), column));
          const int size = sqlite3_column_bytes(FStatement.get(), column);
          if (AUtf8[i])
            AValues.emplace_back(DecodeUtf8(data, size));
          else
            AValues.emplace_back(QByteArray(data, size));
          break;
        }
        default: {
          // A text as the driver reads it: in UTF-16 from the library.
          const auto* units = static_cast<const QChar*>(sqlite3_column_text16(FStatement.get(), column));
          const int size = sqlite3_column_bytes16(FStatement.get(), column);
          AValues.emplace_back(QString(units, size / qsizetype(sizeof(QChar))));
        }
      }
    }
    return true;
  }

 private:
  TDirectFetch(TDbConnection& AConnection, sqlite3* AHandle, const QString& AStatement,
               const QVariantList& AValues)
      : FConnection(AConnection), FHandle(AHandle), FText(AStatement) {
    const QByteArray statement = AStatement.toUtf8();
    sqlite3_stmt* prepared = nullptr;
    const int result =
        sqlite3_prepare_v2(FHandle, statement.constData(), int(statement.size() + 1), &prepared, nullptr);
    FStatement.reset(prepared);
    if (result != SQLITE_OK || !prepared) Raise(QStringLiteral("Unable to execute statement"), result);
    for (int i = 0; i < AValues.size(); ++i) {
      const int bound = Bind(i + 1, AValues.at(i));
      if (bound != SQLITE_OK) Raise(QStringLiteral("Unable to bind parameters"), bound);
    }
    const int columns = sqlite3_column_count(FStatement.get());
    for (int i = 0; i < columns; ++i) {
      // Named as the driver names them, typed by the declared type's name as the driver types it (readers
      // look the columns up by name only).
      QString name = QString::fromUtf8(sqlite3_column_name(FStatement.get(), i));
      name.remove(u'"');
      const char* declared = sqlite3_column_decltype(FStatement.get(), i);
      const QByteArray type = QByteArray(declared ? declared : "").toLower();
      QMetaType metaType = QMetaType::fromType<QString>();
      if (type == "integer" || type == "int")
        metaType = QMetaType::fromType<int>();
      else if (type == "double" || type == "float" || type == "real" || type.startsWith("numeric"))
        metaType = QMetaType::fromType<double>();
      else if (type == "blob")
        metaType = QMetaType::fromType<QByteArray>();
      else if (type == "boolean" || type == "bool")
        metaType = QMetaType::fromType<bool>();
      FRecord.append(QSqlField(name, metaType));
    }
  }
  static bool Bindable(const QVariant& AValue) {
    switch (AValue.typeId()) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::Bool:
      case QMetaType::Double:
      case QMetaType::QString:
      case QMetaType::QByteArray:
        return true;
      default:
        return false;
    }
  }
  int Bind(int APlace, const QVariant& AValue) {
    if (AValue.isNull()) return sqlite3_bind_null(FStatement.get(), APlace);
    switch (AValue.typeId()) {
      case QMetaType::Double:
        return sqlite3_bind_double(FStatement.get(), APlace, AValue.toDouble());
      case QMetaType::QString: {
        const QString text = AValue.toString();
        return sqlite3_bind_text16(FStatement.get(), APlace, text.utf16(), int(text.size() * sizeof(QChar)),
                                   SQLITE_TRANSIENT);
      }
      case QMetaType::QByteArray: {
        const QByteArray bytes = AValue.toByteArray();
        return sqlite3_bind_blob(FStatement.get(), APlace, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
      }
      default:
        return sqlite3_bind_int64(FStatement.get(), APlace, AValue.toLongLong());
    }
  }
  // As the driver reports a failure: its own words, the library's message and code.
  [[noreturn]] void Raise(const QString& AWhat, int ACode) const {
    const QSqlError error(AWhat, QString::fromUtf8(sqlite3_errmsg(FHandle)), QSqlError::StatementError,
                          QString::number(ACode));
    throw EDbError(FConnection.Dialect().Classify(FConnection, error, FText, {}), FText);
  }

  TDbConnection& FConnection;
  sqlite3* FHandle;
  const QString& FText;
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> FStatement{nullptr, &sqlite3_finalize};
  QSqlRecord FRecord;
};
#endif

// The statement's rows through the library's calls where they can be had, else through the driver.
std::unique_ptr<TFetch> OpenFetch(TDbConnection& AConnection, const QString& AStatement,
                                  const QVariantList& AValues) {
#ifdef OVL_SQLITE_DIRECT
  if (sqlite3* handle = DirectHandle(AConnection))
    if (std::unique_ptr<TDirectFetch> direct = TDirectFetch::Open(AConnection, handle, AStatement, AValues))
      return direct;
#endif
  return std::make_unique<TQueryFetch>(AConnection, AStatement, AValues);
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
    const std::unique_ptr<TFetch> fetch = OpenFetch(AConnection, AJob.Statement, AJob.Options.Values);
    const QSqlRecord& record = fetch->Record();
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
    bool anyDecoder = false;
    for (const auto& [name, decoder] : AJob.Options.Decoders)
      if (const int field = record.indexOf(name); field >= 0 && decoder) {
        decoders[static_cast<size_t>(field)] = &decoder;
        anyDecoder = true;
      }
    const auto capacity = static_cast<size_t>(KBlockRows * columns);
    TBlock block;
    block.Values = TakeSpare(capacity);
    int blockRows = KFirstBlockRows;
    while (fetch->Next(utf8, block.Values)) {
      if (anyDecoder) {
        QVariant* row = block.Values.data() + block.Values.size() - columns;
        for (int i = 0; i < columns; ++i)
          if (decoders[static_cast<size_t>(i)] && !row[i].isNull())
            row[i] = (*decoders[static_cast<size_t>(i)])(row[i]);
      }
      if (++block.Rows < blockRows) continue;
      if (!Push(AJob, std::move(block))) return;
      block = TBlock();
      block.Values = TakeSpare(capacity);
      blockRows = std::min(blockRows * 4, KBlockRows);
    }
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
  // A step that throws or says it was the last ends the steps.
  struct TRunning {
    TDbWaitWork* Work;
    bool More = false;
    ~TRunning() {
      Work->FRunning = false;
      if (!More) Work->FStep = nullptr;
    }
  } running{work};
  work->FRunning = true;
  running.More = work->FStep();
  return running.More;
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
    Wait(lock, [this] { return !FJob->Blocks.empty() || FJob->Done; });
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
    Wait(lock, [this] { return FJob->Started; });
    if (!FJob->Ran) throw EDbError(*FJob->Error);
    FRecord = FJob->Record;
    FColumns = FRecord.count();
    FStarted = true;
  }

  // Waits until AReady; while the worker is behind, the thread does its other work meanwhile.
  template <class TReady>
  void Wait(std::unique_lock<std::mutex>& ALock, TReady AReady) const {
    while (!AReady() && TDbWaitWork::Pending()) {
      ALock.unlock();
      const bool more = TDbWaitWork::RunStep();
      ALock.lock();
      if (!more) break;
    }
    FShared->Changed.wait(ALock, AReady);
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
