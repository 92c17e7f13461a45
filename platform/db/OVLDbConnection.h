#pragma once

// A database connection over Qt SQL (SQLite or PostgreSQL), the statement runner, and transaction scopes.
// Knows nothing of the client: errors come back as TDbError (classified by the backend's dialect) inside
// EDbError; the caller turns them into its own messages.
//
//   TDbConnectionParams params;
//   params.Backend = TDbBackend::PostgreSQL;
//   params.Host = u"127.0.0.1"_s; params.Port = 5432; params.Database = u"OVL"_s;
//   params.User = u"vor"_s; params.Password = password; params.ApplicationName = u"OVLClient"_s;
//   TDbConnection connection(params);
//   if (!connection.Open()) show(connection.LastError().ServerMessage);
//   {
//     TDbTransaction transaction(connection);     // nested scopes join the outer one
//     connection.Exec(u"DELETE FROM \"Voltage\" WHERE \"ID\" = ?"_s, {5});
//     transaction.Commit();                       // without it the scope rolls back
//   }
//
// Threading: a connection belongs to the thread that created it (Qt SQL rule); a worker opens its own.
// Every identifier in a statement is double-quoted with its exact spelling (TDbDialect::QuoteName).

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class TDbDialect;

enum class TDbBackend { SQLite, PostgreSQL };

struct TDbConnectionParams {
  TDbBackend Backend = TDbBackend::SQLite;
  QString Database;         // SQLite: the database file; PostgreSQL: the database name
  QString Host;             // PostgreSQL only
  int Port = 0;             // PostgreSQL only; 0 is the server's default port
  QString User;             // PostgreSQL only
  QString Password;         // PostgreSQL only; never logged
  QString ApplicationName;  // PostgreSQL application_name; ignored by SQLite
  int ConnectTimeoutSeconds = 10;
  // SQLite: a missing file is an error unless this is set (only tools and tests create databases).
  bool CreateIfMissing = false;
};

enum class TDbErrorKind {
  None,
  NotOpen,     // the connection is not open; nothing was run
  Connection,  // the connection could not be made or was lost
  ForeignKey,  // a foreign key refused the statement
  Unique,      // a unique key or primary key refused the statement
  Locked,      // another connection or process holds a lock the statement needed
  ReadOnly,    // the database, or a file it needs beside it, cannot be written
  Other
};

struct TDbError {
  TDbErrorKind Kind = TDbErrorKind::None;
  QString Code;           // SQLSTATE (PostgreSQL) or the result code (SQLite); may be empty
  QString ServerMessage;  // the server's own text, else the driver's; may be empty
  // ForeignKey refusing a DELETE: the table whose rows still refer to the deleted row, when known.
  QString ReferringTable;
};

class EDbError : public std::runtime_error {
 public:
  // AStatement: the failing statement with its values rendered (OVLRenderStatement), for logs.
  explicit EDbError(TDbError AError, QString AStatement = {});
  const TDbError& Error() const { return FError; }
  const QString& Statement() const { return FStatement; }

 private:
  TDbError FError;
  QString FStatement;
};

class TDbConnection final {
 public:
  explicit TDbConnection(TDbConnectionParams AParams);
  ~TDbConnection();
  TDbConnection(const TDbConnection&) = delete;
  TDbConnection& operator=(const TDbConnection&) = delete;

  // Opens the connection; False with LastError() when it cannot. SQLite connections run with foreign
  // keys on and wait up to SQLiteBusyTimeout() ms (10 s) for a lock held by another connection.
  bool Open();
  static int SQLiteBusyTimeout();
  // For connections opened afterwards; tests shorten it.
  static void SetSQLiteBusyTimeout(int AMilliseconds);
  void Close();
  bool IsOpen() const;
  const TDbError& LastError() const { return FLastError; }

  const TDbConnectionParams& Params() const { return FParams; }
  const TDbDialect& Dialect() const { return *FDialect; }
  QSqlDatabase& Database() { return FDatabase; }

  // Runs one statement with its values bound in order to the "?" placeholders. Returns the query,
  // positioned before the first row when the statement produced rows (forward only). Raises EDbError
  // (classified; Kind NotOpen on a closed connection); a driver failure without details still raises.
  QSqlQuery Exec(const QString& AStatement, const QVariantList& AValues = {});
  // Runs a statement that produces no rows, prepared once on this connection and reused: for statements
  // run again and again with other values (a card delete runs the same few for every card, and preparing
  // them cost more than running them). Returns the count of rows changed; raises as Exec.
  int ExecPrepared(const QString& AStatement, const QVariantList& AValues);

  // Transaction nesting depth (0: none). Use TDbTransaction.
  int TransactionDepth() const { return FTransactionDepth; }

  // Companions that hold connections of their own to this database (read workers) close theirs with this
  // one: each listener that still exists is called once, on this thread, when the connection closes or
  // goes. Holding the listener's shared_ptr keeps it registered.
  void AddCloseListener(std::weak_ptr<std::function<void()>> AListener);

 private:
  friend class TDbTransaction;
  friend class TDbSavepoint;
  void BeginTransaction();
  void EndTransaction(bool ACommit);
  [[noreturn]] void Raise(QSqlQuery& AQuery, const QString& AStatement, const QVariantList& AValues);

  TDbConnectionParams FParams;
  std::unique_ptr<TDbDialect> FDialect;
  QString FConnectionName;
  QSqlDatabase FDatabase;
  TDbError FLastError;
  int FTransactionDepth = 0;
  bool FRollbackOnly = false;
  int FSavepoints = 0;
  std::vector<std::weak_ptr<std::function<void()>>> FCloseListeners;
  // ExecPrepared's statements by text.
  QHash<QString, QSqlQuery> FPrepared;
};

// A transaction scope. The outermost scope begins the transaction; inner scopes join it. A scope that ends
// without Commit() rolls the whole transaction back (an inner one marks it, the outer one rolls back).
// Committing the outer scope of a transaction that an inner scope gave up rolls back and raises EDbError.
class TDbTransaction final {
 public:
  explicit TDbTransaction(TDbConnection& AConnection);
  ~TDbTransaction();
  TDbTransaction(const TDbTransaction&) = delete;
  TDbTransaction& operator=(const TDbTransaction&) = delete;

  void Commit();

 private:
  TDbConnection& FConnection;
  bool FDone = false;
};

// A savepoint inside the transaction open on the connection (a part of it that may fail alone): Release
// keeps what ran since; ending without Release undoes it and leaves the transaction as it was before,
// also when an inner scope gave up meanwhile. Raises EDbError when the connection has no transaction.
//
//   TDbTransaction batch(connection);
//   for (...) { TDbSavepoint part(connection); ...; part.Release(); }   // a failed part is undone alone
//   batch.Commit();
class TDbSavepoint final {
 public:
  explicit TDbSavepoint(TDbConnection& AConnection);
  ~TDbSavepoint();
  TDbSavepoint(const TDbSavepoint&) = delete;
  TDbSavepoint& operator=(const TDbSavepoint&) = delete;

  void Release();

 private:
  TDbConnection& FConnection;
  QString FName;
  bool FRollbackOnly = false;
  bool FDone = false;
};

// The statement with its values put in place of the placeholders, for logs: NULL, numbers as they are,
// texts quoted with inner quotes doubled, byte content as its length only.
QString OVLRenderStatement(const QString& AStatement, const QVariantList& AValues);

// The statements of an SQL script, split at ";" outside quotes, comments and $$-quoted bodies; comments and
// empty statements are dropped. Used to create a database from the schema files in db/.
QStringList OVLSplitSqlScript(const QString& AScript);
