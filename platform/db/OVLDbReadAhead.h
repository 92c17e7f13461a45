#pragma once

// Rows of a SELECT, fetched and decoded on a worker thread with a connection of its own and handed over in
// blocks, so that the caller builds its objects from one block while the driver produces the next.
//
//   TDbReadAhead ahead(connection.Params());   // the worker and its connection live as long as this
//   std::unique_ptr<TDbRows> rows = ahead.Open(u"SELECT * FROM \"Voltage\""_s);
//   if (!rows) rows = TDbRows::FromQuery(connection.Exec(u"SELECT * FROM \"Voltage\""_s));  //
//   busy/unavailable const int id = rows->Record().indexOf(u"ID"_s); while (rows->Next())
//   use(rows->Value(id));
//
// The worker's connection sees what is committed, so a caller inside a transaction reads on its own
// connection. One statement at a time: Open gives none while the rows of another are still held.
// Failures raise EDbError: of the statement from Open, of the fetch from Next. A statement opened without
// waiting (several started at once, each on its worker) raises its failure from WaitStarted, or from
// Record or Next when they come first.

#include "platform/db/OVLDbConnection.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TDbRows {
 public:
  virtual ~TDbRows() = default;
  virtual const QSqlRecord& Record() const = 0;
  // Waits until the statement ran; raises its failure.
  virtual void WaitStarted() {}
  // Moves to the next row; false past the last.
  virtual bool Next() = 0;
  // A column of the current row (not virtual: it is asked for every cell).
  const QVariant& Value(int AField) const { return FCurrent[AField]; }

  // The rows of a query run on the caller's connection.
  static std::unique_ptr<TDbRows> FromQuery(QSqlQuery AQuery);
  // The rows of AParts, each ascending in the integer column AKeyColumn, as one sequence ascending in it
  // (rows of equal keys: those of the earlier part first). The parts share one record.
  static std::unique_ptr<TDbRows> Merged(std::vector<std::unique_ptr<TDbRows>> AParts,
                                         const QString& AKeyColumn);

 protected:
  const QVariant* FCurrent = nullptr;  // the current row's columns
};

// How a worker runs a statement and hands its rows over.
struct TDbReadOptions {
  QVariantList Values;  // bound to the statement's placeholders
  // The byte values of these columns are handed over as the texts they encode in UTF-8: a SQLite text
  // selected as bytes is decoded on the worker, instead of by the library under its one lock for
  // every allocation (which several workers at once contend for).
  QStringList Utf8Columns;
  // The values of these columns are handed over as the function makes them of the value fetched (after
  // the decoding above), on the worker; NULL is handed over as it is. The function must be safe to call
  // on another thread.
  std::vector<std::pair<QString, std::function<QVariant(const QVariant&)>>> Decoders;
  // Blocks fetched ahead at most; 0: the worker's own measure. Several workers serving one read share it.
  size_t BlocksAhead = 0;
};

// Work a thread does while its reads wait for their workers' rows: while a scope lives on a thread, a read
// there that finds no rows ready runs steps of AStep (each true while more remain) before it waits, so
// that work needing no data fills the waits of a load. A step runs after the rows it follows were taken
// and before the next are; steps never nest, and once AStep returns false the scope runs no more. A step
// that throws ends the steps too, and its exception leaves the read that ran it.
//
//   TDbWaitWork pages([&] { return BuildNextPage(); });   // read as before; pages are built meanwhile
class TDbWaitWork final {
 public:
  explicit TDbWaitWork(std::function<bool()> AStep);
  ~TDbWaitWork();
  TDbWaitWork(const TDbWaitWork&) = delete;
  TDbWaitWork& operator=(const TDbWaitWork&) = delete;

  // Whether the thread has a step to run (none inside a step).
  static bool Pending();
  // Runs one step of the thread's scope; false when there was none or it was the last.
  static bool RunStep();

 private:
  std::function<bool()> FStep;
  TDbWaitWork* FOuter = nullptr;
  bool FRunning = false;
};

class TDbReadAhead final {
 public:
  // Starts the worker, which opens its connection with AParams.
  explicit TDbReadAhead(TDbConnectionParams AParams);
  // Stops the worker; its connection closes on its own thread.
  ~TDbReadAhead();
  TDbReadAhead(const TDbReadAhead&) = delete;
  TDbReadAhead& operator=(const TDbReadAhead&) = delete;

  // Whether the backend and database allow a second connection to the same data (a memory database
  // cannot be shared).
  static bool CanReadAhead(const TDbConnectionParams& AParams);

  // The rows of AStatement; none when the worker could not connect or still serves another statement.
  // AWaitStarted false: returns as soon as the worker has the statement.
  std::unique_ptr<TDbRows> Open(const QString& AStatement, bool AWaitStarted = true,
                                const TDbReadOptions& AOptions = {});
  // Whether the worker is still logging in, and whether its connection failed; neither waits.
  bool IsConnecting() const;
  bool IsUnavailable() const;
  // Waits until the worker has logged in or failed to.
  void WaitConnected() const;
  // Whether the worker has logged in and serves no statement; does not wait.
  bool IsFree() const;

  struct TShared;

 private:
  std::shared_ptr<TShared> FShared;
};
