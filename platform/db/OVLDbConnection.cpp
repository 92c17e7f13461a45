/*
 * Runs SQL through one named Qt SQL connection and keeps transaction scopes nested by counting
 * them. Open configures the handle and must succeed before Exec or ExecPrepared; a statement that
 * fails goes through Raise, where the dialect classifies the error before it is thrown.
 * Transaction and savepoint objects share the connection's depth and rollback-only flag, which is
 * how an inner failure reaches the outermost commit. Two helpers at the end work on plain SQL text
 * and need no connection.
 */
#include "platform/db/OVLDbConnection.h"

#include "platform/db/OVLDbDialect.h"

#include <QFileInfo>
#include <QSqlError>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>
#include <utility>

namespace {

// Without TZ the C library looks at /etc/localtime again at every local-time conversion: a file system
// call for each date and time a driver turns into a QDateTime, most of a read of the event cards. Naming
// that same file lets it keep the rules once read. Done before the first connection opens, while no read
// worker runs yet.
void KeepLocalZoneRules() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime"))) return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
  });
}

// Qt keeps connections in a process-wide registry by name, and adding a name twice replaces the
// earlier connection. The counter is atomic because workers on other threads create connections
// too.
QString NewConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("ovl-db-%1").arg(++counter);
}

// A value of a libpq connection option, quoted when it holds blanks or quotes.
QString ConnInfoValue(const QString& AValue) {
  if (!AValue.isEmpty() && !AValue.contains(QLatin1Char(' ')) && !AValue.contains(QLatin1Char('\'')) &&
      !AValue.contains(QLatin1Char('\\')) && !AValue.contains(QLatin1Char(';')))
    return AValue;
  // Backslashes are doubled first; the other way round, the ones put before quotes would be
  // doubled as well. The value a'b becomes 'a\'b', and an empty value becomes ''.
  QString quoted = AValue;
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString RenderValue(const QVariant& AValue) {
  if (!AValue.isValid() || AValue.isNull()) return QStringLiteral("NULL");
  switch (AValue.typeId()) {
    case QMetaType::Bool:
      return AValue.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return AValue.toString();
    case QMetaType::Double:
    case QMetaType::Float:
      // Fifteen significant digits hide binary rounding noise: 0.1 is shown as 0.1 and not as
      // 0.10000000000000001.
      return QString::number(AValue.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
      return QStringLiteral("<%1 bytes>").arg(AValue.toByteArray().size());
    case QMetaType::QDateTime:
      return QLatin1Char('\'') + AValue.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
             QLatin1Char('\'');
    default: {
      QString text = AValue.toString();
      text.replace(QLatin1Char('\''), QStringLiteral("''"));
      return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
  }
}

}  // namespace

// The base class is initialised before the members, so the message is read from AError before the
// move empties it.
EDbError::EDbError(TDbError AError, QString AStatement)
    : std::runtime_error(AError.ServerMessage.toStdString()),
      FError(std::move(AError)),
      FStatement(std::move(AStatement)) {}

// Members are initialised in the order of their declaration: FDialect reads the backend from
// FParams, the parameter having been moved away by then.
TDbConnection::TDbConnection(TDbConnectionParams AParams)
    : FParams(std::move(AParams)),
      FDialect(TDbDialect::Create(FParams.Backend)),
      FConnectionName(NewConnectionName()) {
  FDatabase = QSqlDatabase::addDatabase(FDialect->DriverName(), FConnectionName);
}

TDbConnection::~TDbConnection() {
  Close();
  // Qt wants no handle or query left on a connection when its name is removed. Close drops the
  // prepared queries, and this assignment drops the handle.
  FDatabase = QSqlDatabase();
  QSqlDatabase::removeDatabase(FConnectionName);
}

bool TDbConnection::Open() {
  FLastError = TDbError();
  if (FDatabase.isOpen()) return true;
  KeepLocalZoneRules();
  if (!FDatabase.isValid()) {
    FLastError = {TDbErrorKind::Connection,
                  {},
                  QStringLiteral("The database driver %1 is not available").arg(FDialect->DriverName()),
                  {}};
    return false;
  }
  if (FParams.Backend == TDbBackend::SQLite) {
    // SQLite creates a missing file when it opens it, so a mistyped path would yield a new empty
    // database instead of an error.
    if (!FParams.CreateIfMissing && !QFileInfo(FParams.Database).isFile()) {
      FLastError = {TDbErrorKind::Connection,
                    {},
                    QStringLiteral("unable to open database file %1").arg(FParams.Database),
                    {}};
      return false;
    }
    FDatabase.setDatabaseName(FParams.Database);
    FDatabase.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SQLiteBusyTimeout()));
  } else {
    FDatabase.setHostName(FParams.Host);
    if (FParams.Port > 0) FDatabase.setPort(FParams.Port);
    FDatabase.setDatabaseName(FParams.Database);
    FDatabase.setUserName(FParams.User);
    FDatabase.setPassword(FParams.Password);
    // For libpq a timeout of 0 means waiting without limit, so 0 and negative settings become 1
    // second.
    QString options = QStringLiteral("connect_timeout=%1").arg(qMax(1, FParams.ConnectTimeoutSeconds));
    if (!FParams.ApplicationName.isEmpty())
      options += QStringLiteral(";application_name=") + ConnInfoValue(FParams.ApplicationName);
    FDatabase.setConnectOptions(options);
  }
  if (!FDatabase.open()) {
    FLastError = FDialect->ClassifyOpenError(FDatabase.lastError());
    return false;
  }
  FTransactionDepth = 0;
  FRollbackOnly = false;
  if (FParams.Backend == TDbBackend::SQLite) {
    QSqlQuery pragma(FDatabase);
    // SQLite's foreign key setting belongs to the connection and has to be made again after
    // opening. If it fails the connection is closed, so IsOpen does not report one that skips
    // these checks.
    if (!pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON"))) {
      FLastError = FDialect->ClassifyOpenError(pragma.lastError());
      FDatabase.close();
      return false;
    }
  }
  return true;
}

namespace {
// Milliseconds, shared by the whole process. Atomic because connections on several threads may
// read it while opening.
std::atomic<int> BusyTimeout{10000};
}  // namespace

int TDbConnection::SQLiteBusyTimeout() { return BusyTimeout; }

void TDbConnection::SetSQLiteBusyTimeout(int AMilliseconds) { BusyTimeout = qMax(0, AMilliseconds); }

void TDbConnection::Close() {
  // Taken out first: a listener may reach this connection again.
  const std::vector<std::weak_ptr<std::function<void()>>> listeners = std::exchange(FCloseListeners, {});
  // Listeners run while this database is still open. Locking the weak pointer keeps the function
  // alive during its call, even if its owner lets go of it meanwhile. The list is empty from here
  // on, so a companion must register again after a reopen.
  for (const auto& listener : listeners)
    if (const std::shared_ptr<std::function<void()>> call = listener.lock()) (*call)();
  FPrepared.clear();  // before the driver goes
  if (FDatabase.isOpen()) FDatabase.close();
  FTransactionDepth = 0;
  FRollbackOnly = false;
}

void TDbConnection::AddCloseListener(std::weak_ptr<std::function<void()>> AListener) {
  // Expired entries are dropped at each registration, so the list does not grow with companions
  // that came and went.
  std::erase_if(FCloseListeners, [](const auto& AOld) { return AOld.expired(); });
  FCloseListeners.push_back(std::move(AListener));
}

bool TDbConnection::IsOpen() const { return FDatabase.isOpen(); }

QSqlQuery TDbConnection::Exec(const QString& AStatement, const QVariantList& AValues) {
  if (!IsOpen())
    throw EDbError({TDbErrorKind::NotOpen, {}, QStringLiteral("The connection is not open"), {}},
                   OVLRenderStatement(AStatement, AValues));
  QSqlQuery query(FDatabase);
  // Set before the statement runs, so that Qt need not cache rows already passed; callers can step
  // forward through the result but not back.
  query.setForwardOnly(true);
  bool ok;
  // Without values the text goes to the driver as it is, with no prepare step.
  if (AValues.isEmpty()) {
    ok = query.exec(AStatement);
  } else {
    ok = query.prepare(AStatement);
    if (ok) {
      for (const QVariant& value : AValues) query.addBindValue(value);
      ok = query.exec();
    }
  }
  if (!ok) Raise(query, AStatement, AValues);
  return query;
}

int TDbConnection::ExecPrepared(const QString& AStatement, const QVariantList& AValues) {
  if (!IsOpen())
    throw EDbError({TDbErrorKind::NotOpen, {}, QStringLiteral("The connection is not open"), {}},
                   OVLRenderStatement(AStatement, AValues));
  auto prepared = FPrepared.find(AStatement);
  if (prepared == FPrepared.end()) {
    QSqlQuery query(FDatabase);
    query.setForwardOnly(true);
    if (!query.prepare(AStatement)) Raise(query, AStatement, AValues);
    // The cache is emptied as a whole at 64 texts. It pays off for texts that repeat; one with
    // values written into it is a new key at each call.
    if (FPrepared.size() >= 64) FPrepared.clear();  // texts with values written in
    prepared = FPrepared.emplace(AStatement, std::move(query));
  }
  QSqlQuery& query = prepared.value();
  for (int i = 0; i < AValues.size(); ++i) query.bindValue(i, AValues.at(i));
  if (!query.exec()) {
    // The query is moved out first because Raise throws: the entry has to be gone by then, while
    // Raise still needs the query for its error. The next call with this text prepares it afresh.
    QSqlQuery failed = std::move(query);
    FPrepared.erase(prepared);
    Raise(failed, AStatement, AValues);
  }
  // The count is read before finish gives up the result; the statement itself stays prepared for
  // the next call.
  const int rows = query.numRowsAffected();
  query.finish();
  return rows;
}

void TDbConnection::Raise(QSqlQuery& AQuery, const QString& AStatement, const QVariantList& AValues) {
  // The error is copied before finish, and the query is finished before Classify, which receives
  // this connection and may need it to look for the referring table.
  const QSqlError error = AQuery.lastError();
  AQuery.finish();
  throw EDbError(FDialect->Classify(*this, error, AStatement, AValues),
                 OVLRenderStatement(AStatement, AValues));
}

void TDbConnection::BeginTransaction() {
  // The depth goes up after BEGIN has succeeded, so a BEGIN that raises leaves it at 0.
  if (FTransactionDepth == 0) {
    Exec(FDialect->BeginStatement());
    FRollbackOnly = false;
  }
  ++FTransactionDepth;
}

// Closes one scope. With two scopes open, an inner failure takes the depth from 2 to 1 and sets
// FRollbackOnly; the outer commit then reaches 0, rolls back and raises.
void TDbConnection::EndTransaction(bool ACommit) {
  if (FTransactionDepth <= 0) return;  // the connection was closed inside the scope
  if (--FTransactionDepth > 0) {
    if (!ACommit) FRollbackOnly = true;
    return;
  }
  // Copied and cleared before a statement runs, so that an exception below cannot carry the mark
  // into the next transaction.
  const bool rollbackOnly = FRollbackOnly;
  FRollbackOnly = false;
  if (ACommit && !rollbackOnly) {
    // COMMIT can fail and leave the transaction open, for instance on SQLite when the database is
    // busy or a deferred foreign key is violated. The ROLLBACK ends it, as the depth is already 0.
    try {
      Exec(QStringLiteral("COMMIT"));
    } catch (const EDbError&) {
      try {
        Exec(QStringLiteral("ROLLBACK"));
      } catch (const EDbError&) {
        // the commit error is the one that matters
      }
      throw;
    }
    return;
  }
  if (IsOpen()) {
    try {
      Exec(QStringLiteral("ROLLBACK"));
    } catch (const EDbError&) {
      // a lost connection has rolled back on its own
    }
  }
  if (ACommit)
    throw EDbError({TDbErrorKind::Other,
                    {},
                    QStringLiteral("The transaction was rolled back because an inner part of it failed"),
                    {}});
}

TDbTransaction::TDbTransaction(TDbConnection& AConnection) : FConnection(AConnection) {
  FConnection.BeginTransaction();
}

TDbTransaction::~TDbTransaction() {
  if (FDone) return;
  try {
    FConnection.EndTransaction(false);
  } catch (...) {
    // never raise from a destructor; the rollback is best effort on a broken connection
  }
}

void TDbTransaction::Commit() {
  if (FDone) return;
  // Set before the call because EndTransaction lowers the depth even when it raises; otherwise the
  // destructor would close a second scope.
  FDone = true;
  FConnection.EndTransaction(true);
}

// Remembers the rollback-only flag as it was at the start, so the destructor can discard marks set
// inside the savepoint but keep an earlier one.
TDbSavepoint::TDbSavepoint(TDbConnection& AConnection)
    : FConnection(AConnection), FRollbackOnly(AConnection.FRollbackOnly) {
  if (FConnection.FTransactionDepth <= 0)
    throw EDbError({TDbErrorKind::Other, {}, QStringLiteral("A savepoint needs an open transaction"), {}});
  // Numbered by nesting: a savepoint inside the first one becomes ovl_savepoint_2.
  FName = QStringLiteral("ovl_savepoint_%1").arg(++FConnection.FSavepoints);
  FConnection.Exec(QStringLiteral("SAVEPOINT ") + FName);
}

TDbSavepoint::~TDbSavepoint() {
  if (FDone) return;
  try {
    FConnection.Exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + FName);
    // ROLLBACK TO undoes the work but keeps the savepoint itself defined, so it is released as
    // well.
    FConnection.Exec(QStringLiteral("RELEASE SAVEPOINT ") + FName);
    // What failed inside is undone: the transaction may go on.
    FConnection.FRollbackOnly = FRollbackOnly;
  } catch (...) {
    // a broken connection: the transaction cannot commit anyway
    FConnection.FRollbackOnly = true;
  }
  --FConnection.FSavepoints;
}

void TDbSavepoint::Release() {
  if (FDone) return;
  // Marked done before the statement runs, so the destructor does nothing even if RELEASE raises.
  // FRollbackOnly is left alone: an inner scope that gave up still prevents the commit.
  FDone = true;
  --FConnection.FSavepoints;
  FConnection.Exec(QStringLiteral("RELEASE SAVEPOINT ") + FName);
}

// Fills placeholders from left to right, skipping those inside quotes: a = ? AND b = '?' with 5
// gives a = 5 AND b = '?'. A doubled quote closes and reopens the literal, which comes to the
// same. Placeholders beyond the last value stay as "?".
QString OVLRenderStatement(const QString& AStatement, const QVariantList& AValues) {
  QString result;
  result.reserve(AStatement.size() + 16 * AValues.size());
  QChar quote;
  qsizetype next = 0;
  for (const QChar c : AStatement) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      result += c;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      result += c;
    } else if (c == QLatin1Char('?') && next < AValues.size()) {
      result += RenderValue(AValues.at(next++));
    } else {
      result += c;
    }
  }
  return result;
}

QStringList OVLSplitSqlScript(const QString& AScript) {
  QStringList statements;
  QString current;
  const qsizetype n = AScript.size();
  auto flush = [&]() {
    const QString statement = current.trimmed();
    if (!statement.isEmpty()) statements << statement;
    current.clear();
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = AScript.at(i);
    if (c == QLatin1Char('-') && i + 1 < n && AScript.at(i + 1) == QLatin1Char('-')) {
      while (i < n && AScript.at(i) != QLatin1Char('\n')) ++i;
      // The line break stands in for the comment, so the words before and after it do not run
      // together.
      current += QLatin1Char('\n');
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      // Copies the literal whole, so a ";" or "--" in it has no effect. 'it''s' passes as two
      // literals side by side, and an unclosed quote takes the rest of the script.
      const qsizetype end = AScript.indexOf(c, i + 1);
      const qsizetype stop = end < 0 ? n - 1 : end;
      current += AScript.mid(i, stop - i + 1);
      i = stop;
      continue;
    }
    if (c == QLatin1Char('$') && i + 1 < n && AScript.at(i + 1) == QLatin1Char('$')) {
      const qsizetype end = AScript.indexOf(QStringLiteral("$$"), i + 2);
      // The closing mark is two characters long, hence end + 1. Semicolons within a function body
      // therefore do not split it.
      const qsizetype stop = end < 0 ? n - 1 : end + 1;
      current += AScript.mid(i, stop - i + 1);
      i = stop;
      continue;
    }
    if (c == QLatin1Char(';')) {
      flush();
      continue;
    }
    current += c;
  }
  // The last statement may lack its ";".
  flush();
  return statements;
}
