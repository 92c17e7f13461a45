#include "OVLExportUtils.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QVariant>

#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString KIdField = u"ID"_s;
const QString KGuidColumn = u"GUID"_s;

// The first lines of a server message; the statement echo ("LINE 1: ...") and its caret are dropped so
// that the log keeps one line per message.
QString ErrorText(const QSqlError& error) {
  QString text = error.databaseText().trimmed();
  if (text.isEmpty()) text = error.driverText().trimmed();
  QStringList kept;
  for (const QString& line : text.split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u"LINE "_s) || trimmed == u"^"_s) continue;
    kept << trimmed;
  }
  return kept.join(u' ');
}

QString Quoted(const QString& identifier) {
  QString escaped = identifier;
  escaped.replace(u'"', u"\"\""_s);
  return u'"' + escaped + u'"';
}

void Exec(QSqlQuery& query, const QString& statement) {
  if (!query.exec(statement)) throw EOVLExportDatabaseError(query.lastError());
}

void Exec(QSqlQuery& query) {
  if (!query.exec()) throw EOVLExportDatabaseError(query.lastError());
}

void Prepare(QSqlQuery& query, const QString& statement) {
  if (!query.prepare(statement)) throw EOVLExportDatabaseError(query.lastError());
}

// What a target column accepts, from its SQL type.
enum class TColumnKind { Text, Boolean, Integer, Binary, Other };

TColumnKind KindOf(const QString& dataType) {
  static const QHash<QString, TColumnKind> kinds = {
      {u"text"_s, TColumnKind::Text},        {u"character varying"_s, TColumnKind::Text},
      {u"character"_s, TColumnKind::Text},   {u"boolean"_s, TColumnKind::Boolean},
      {u"smallint"_s, TColumnKind::Integer}, {u"integer"_s, TColumnKind::Integer},
      {u"bigint"_s, TColumnKind::Integer},   {u"bytea"_s, TColumnKind::Binary},
  };
  return kinds.value(dataType, TColumnKind::Other);
}

struct TTargetColumn {
  QString Name;
  TColumnKind Kind = TColumnKind::Other;
  bool Identity = false;
};

bool IsNumber(const QVariant& value) {
  const int id = value.metaType().id();
  return id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::ULongLong ||
         id == QMetaType::UInt || id == QMetaType::Double;
}

bool IsInteger(const QVariant& value) {
  return IsNumber(value) && value.metaType().id() != QMetaType::Double;
}

QString NumberText(const QVariant& value) {
  if (value.metaType().id() == QMetaType::Double)
    return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
  return value.toString();
}

[[noreturn]] void RefuseValue(const QVariant& value, const QString& table, const TTargetColumn& column) {
  throw EOVLExportError(u"Value [%1] can't be written to column [%2] of table [%3]."_s.arg(
      value.toString(), column.Name, table));
}

// The source value in the form the target column takes without losing anything. SQLite gives integers,
// doubles, texts, blobs and NULLs; texts go as they are and the server reads them into the column's type
// or refuses them.
// An empty or NULL text becomes a single blank, as the client has always stored them.
// The source row being copied, named in messages by its ID, or by its number in a table without IDs.
struct TSourceRow {
  const QSqlQuery& Rows;
  int IdIndex = -1;
  qlonglong Number = 0;
  QString Name() const {
    return IdIndex >= 0 ? u"row ID %1"_s.arg(Rows.value(IdIndex).toString()) : u"row %1"_s.arg(Number);
  }
};

QVariant TargetValue(const QVariant& source, bool isNull, const QString& table, const TTargetColumn& column,
                     const TSourceRow& row) {
  // Texts arrive as their stored bytes (see SourceColumn): a bytea column takes them as they are, any other
  // column only when they are valid UTF-8, since the driver would replace what is not.
  QVariant value = source;
  if (!isNull && value.metaType().id() == QMetaType::QByteArray && column.Kind != TColumnKind::Binary) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(value.toByteArray());
    if (utf8.hasError())
      throw EOVLExportError(
          u"Text in column [%1] of table [%2], %3, isn't valid UTF-8: it can't be copied unchanged."_s.arg(
              column.Name, table, row.Name()));
    // The server keeps no NUL in a text, and the driver would end the value there.
    if (text.contains(QChar(u'\0')))
      throw EOVLExportError(
          u"Text in column [%1] of table [%2], %3, contains the character with code 0, which the server "
          "can't store: it can't be copied unchanged."_s.arg(column.Name, table, row.Name()));
    value = QVariant(text);
  }
  if (column.Kind == TColumnKind::Text) {
    QString text;
    if (!isNull) text = IsNumber(value) ? NumberText(value) : value.toString();
    return text.isEmpty() ? QVariant(u" "_s) : QVariant(text);
  }
  if (isNull) return QVariant();
  switch (column.Kind) {
    case TColumnKind::Boolean:
      if (IsNumber(value)) return QVariant(value.toDouble() != 0);
      break;
    case TColumnKind::Integer:
      if (value.metaType().id() == QMetaType::Double) {
        const double number = value.toDouble();
        // The server would round it silently.
        if (std::trunc(number) != number || std::abs(number) > 9.2e18) RefuseValue(value, table, column);
        return QVariant(static_cast<qlonglong>(number));
      }
      break;
    case TColumnKind::Binary:
      if (value.metaType().id() == QMetaType::QString) return QVariant(value.toString().toUtf8());
      break;
    default:
      break;
  }
  if (IsInteger(value)) return QVariant(value.toLongLong());
  return value;
}

// A source column as selected: texts as their stored bytes, so that bytes which are not UTF-8 are seen
// instead of being replaced while the driver reads them; other values as they are.
QString SourceColumn(const QString& name) {
  const QString quoted = Quoted(name);
  return u"CASE WHEN typeof(%1) = 'text' THEN CAST(%1 AS BLOB) ELSE %1 END AS %1"_s.arg(quoted);
}

// Columns of a target table in their order, looked up exactly first and then regardless of letter case.
class TTargetTable {
 public:
  TTargetTable(QSqlQuery& query, const QString& table) {
    Prepare(query,
            u"SELECT column_name, data_type, is_identity FROM information_schema.columns "
            "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"_s);
    query.addBindValue(table);
    Exec(query);
    while (query.next()) {
      TTargetColumn column{query.value(0).toString(), KindOf(query.value(1).toString()),
                           query.value(2).toString() == u"YES"_s};
      // GUIDs are kept as text on this server but were never text columns: a missing one stays NULL.
      if (column.Name == KGuidColumn && column.Kind == TColumnKind::Text) column.Kind = TColumnKind::Other;
      FExact.insert(column.Name, FColumns.size());
      FFolded.insert(column.Name.toCaseFolded(), FColumns.size());
      FColumns << column;
    }
  }

  const TTargetColumn* Find(const QString& name) const {
    qsizetype index = FExact.value(name, -1);
    if (index < 0) index = FFolded.value(name.toCaseFolded(), -1);
    return index < 0 ? nullptr : &FColumns[index];
  }

 private:
  QList<TTargetColumn> FColumns;
  QHash<QString, qsizetype> FExact;
  QHash<QString, qsizetype> FFolded;
};

// Rolls the transaction back unless it was committed, whatever ends the run.
class TTransactionScope final {
 public:
  explicit TTransactionScope(QSqlDatabase& db) : FDb(db) {
    if (!FDb.transaction()) throw EOVLExportDatabaseError(FDb.lastError());
    FActive = true;
  }
  ~TTransactionScope() {
    if (FActive) FDb.rollback();
  }
  TTransactionScope(const TTransactionScope&) = delete;
  TTransactionScope& operator=(const TTransactionScope&) = delete;

  void Commit() {
    FActive = false;  // a failed COMMIT ends the transaction too
    if (!FDb.commit()) throw EOVLExportDatabaseError(FDb.lastError());
  }

 private:
  QSqlDatabase& FDb;
  bool FActive = false;
};

QString NextConnectionName(const QString& role) {
  static QAtomicInt counter;
  return u"ovlexport-%1-%2"_s.arg(role).arg(counter.fetchAndAddRelaxed(1));
}

// Removes the named connections once every handle of them is gone.
class TConnections final {
 public:
  TConnections()
      : FSourceName(NextConnectionName(u"source"_s)), FTargetName(NextConnectionName(u"target"_s)) {}
  ~TConnections() {
    Source = QSqlDatabase();
    Target = QSqlDatabase();
    QSqlDatabase::removeDatabase(FSourceName);
    QSqlDatabase::removeDatabase(FTargetName);
  }
  TConnections(const TConnections&) = delete;
  TConnections& operator=(const TConnections&) = delete;

  void Create() {
    Source = QSqlDatabase::addDatabase(u"QSQLITE"_s, FSourceName);
    Target = QSqlDatabase::addDatabase(u"QPSQL"_s, FTargetName);
  }

  QSqlDatabase Source;
  QSqlDatabase Target;

 private:
  QString FSourceName;
  QString FTargetName;
};

}  // namespace

EOVLExportError::EOVLExportError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString EOVLExportError::ClassName() const { return u"EOVLExportError"_s; }

QString EOVLExportError::Message() const { return QString::fromStdString(what()); }

EOVLExportDatabaseError::EOVLExportDatabaseError(const QSqlError& error)
    : EOVLExportError(ErrorText(error)) {}

QString EOVLExportDatabaseError::ClassName() const { return u"EOVLExportDatabaseError"_s; }

TOVLDataExport::TOVLDataExport(const QString& compactPath, const QString& server, const QString& user,
                               const QString& password, const QString& database, TLogProc logProc,
                               TNotifyProc beforeProc, TNotifyProc afterProc, TNotifyProc processMessagesProc)
    : FLogProc(std::move(logProc)),
      FBeforeProc(std::move(beforeProc)),
      FAfterProc(std::move(afterProc)),
      FProcessMessagesProc(std::move(processMessagesProc)),
      FCompactConnectionString(u"Provider=SQLite;Data Source=%1;"_s.arg(compactPath)),
      FExpressConnectionString(
          u"Provider=PostgreSQL;Data Source=%1;User ID=%2;Password=%3;Initial Catalog=%4;"_s.arg(
              server, user, PasswordMask(), database)),
      FCompactPath(compactPath),
      FServer(server),
      FUser(user),
      FPassword(password),
      FDatabase(database) {}

TOVLDataExport::~TOVLDataExport() = default;

QStringList TOVLDataExport::DefaultTables() {
  return {u"EnergyObject"_s,
          u"EnergyObjectType"_s,
          u"EquipmentGroup"_s,
          u"Estimation"_s,
          u"EventCard"_s,
          u"Execution"_s,
          u"Organization"_s,
          u"OrganizationType"_s,
          u"PanelName"_s,
          u"PrimaryEquipment"_s,
          u"PrimaryEquipment_DispatchersAuthority"_s,
          u"PrimaryEquipment_EnergyObject"_s,
          u"PrimaryEquipment_TechnologicalAuthority"_s,
          u"RegistrationGroup"_s,
          u"SecondEquipment"_s,
          u"SecondEquipment_DispatchersAuthority"_s,
          u"SecondEquipment_TechnologicalAuthority"_s,
          u"SecondEquipmentCard"_s,
          u"SecondEquipmentNames"_s,
          u"ShortCircuit"_s,
          u"ShortCircuitForm"_s,
          u"ShortCircuitPlace"_s,
          u"StaffCulpability"_s,
          u"TechnicalReason"_s,
          u"TESNEnterprise"_s,
          u"Voltage"_s};
}

QString TOVLDataExport::PasswordMask() { return u"********"_s; }

void TOVLDataExport::DoLog(const QString& message) {
  if (FLogProc) FLogProc(message);
}

void TOVLDataExport::DoBefore() {
  if (FBeforeProc) FBeforeProc();
}

void TOVLDataExport::DoAfter() {
  if (FAfterProc) FAfterProc();
}

void TOVLDataExport::DoProcessMessages() {
  if (FProcessMessagesProc) FProcessMessagesProc();
}

void TOVLDataExport::LogInfo(const QString& message) { DoLog(u"> "_s + message); }

void TOVLDataExport::LogError(const QString& message) { DoLog(u"Error occured > "_s + message); }

void TOVLDataExport::LogEmptyLine() { DoLog(QString()); }

void TOVLDataExport::LogConnectionString(const QString& connectionString) {
  LogEmptyLine();
  for (QString part : connectionString.split(u';')) {
    if (part.section(u'=', 0, 0).trimmed().compare(u"Password"_s, Qt::CaseInsensitive) == 0)
      part = part.section(u'=', 0, 0) + u'=' + PasswordMask();
    LogInfo(part.replace(u' ', u'_'));
  }
  LogEmptyLine();
}

bool TOVLDataExport::ExportData(const TTableListProc& tableListProc) {
  FExportTables.clear();
  if (tableListProc) tableListProc(FExportTables);
  if (FExportTables.isEmpty()) {
    LogError(u"Tables for export not found."_s);
    return false;
  }

  bool copied = false;
  {
    TConnections connections;
    connections.Create();
    FExporting = true;
    DoBefore();
    try {
      copied = Run(connections.Source, connections.Target);
    } catch (const EOVLExportError& error) {
      LogError(u"[%1] %2"_s.arg(error.ClassName(), error.Message()));
    } catch (const std::exception& error) {
      LogError(u"[std::exception] %1"_s.arg(QString::fromLocal8Bit(error.what())));
    }
    FTargetStatements.clear();
    connections.Source.close();
    connections.Target.close();
  }
  FExporting = false;
  DoAfter();
  return copied;
}

void TOVLDataExport::OpenSource(QSqlDatabase& source) {
  source.setDatabaseName(FCompactPath);
  // Read-only: the old file is never changed, and a missing file is an error instead of a new empty one.
  source.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
  if (!source.open()) throw EOVLExportDatabaseError(source.lastError());
}

void TOVLDataExport::OpenTarget(QSqlDatabase& target) {
  QString host = FServer;
  const qsizetype colon = FServer.lastIndexOf(u':');
  if (colon > 0) {
    bool isPort = false;
    const int port = FServer.mid(colon + 1).toInt(&isPort);
    if (isPort) {
      host = FServer.left(colon);
      target.setPort(port);
    }
  }
  target.setHostName(host);
  target.setDatabaseName(FDatabase);
  target.setUserName(FUser);
  target.setPassword(FPassword);
  target.setConnectOptions(u"connect_timeout=30;application_name=ovlexport"_s);
  if (!target.open()) throw EOVLExportDatabaseError(target.lastError());
}

// Refused before anything is opened: SQLite would create a missing file, and says only "disk I/O error"
// for a folder.
void TOVLDataExport::CheckSourceFile() const {
  const QFileInfo info(FCompactPath);
  if (!info.exists()) throw EOVLExportError(u"Old database file [%1] not found."_s.arg(FCompactPath));
  if (info.isDir())
    throw EOVLExportError(u"Old database path [%1] is a folder, not a file."_s.arg(FCompactPath));
  QFile file(FCompactPath);
  if (!file.open(QIODevice::ReadOnly))
    throw EOVLExportError(
        u"Old database file [%1] can't be read: %2."_s.arg(FCompactPath, file.errorString()));
}

// A damaged file may still answer every SELECT with part of its rows.
void TOVLDataExport::CheckSourceIntact(QSqlDatabase& source) {
  QSqlQuery query(source);
  QStringList problems;
  if (query.exec(u"PRAGMA quick_check"_s)) {
    while (query.next()) {
      for (const QString& line : query.value(0).toString().split(u'\n', Qt::SkipEmptyParts))
        if (!line.startsWith(u"***"_s)) problems << line.trimmed();  // "*** in database main ***"
    }
    if (problems == QStringList{u"ok"_s}) return;
  } else {
    // Another program writing to the file holds it: that is no damage.
    const QString code = query.lastError().nativeErrorCode();
    if (code == u"5"_s || code == u"6"_s)
      throw EOVLExportError(
          u"Old database [%1] is locked by another program: close it and run the export again."_s.arg(
              FCompactPath));
    problems << ErrorText(query.lastError());
  }
  throw EOVLExportError(
      u"Old database [%1] is damaged: %2"_s.arg(FCompactPath, problems.mid(0, 3).join(u"; "_s)));
}

void TOVLDataExport::LockTargetTables(QSqlDatabase& target) {
  QStringList tables;
  for (const QString& table : std::as_const(FExportTables)) tables << Quoted(table);
  QSqlQuery query(target);
  // Conflicts with itself and with every write, not with reads.
  Exec(query, u"LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE"_s.arg(tables.join(u", "_s)));
}

QString TOVLDataExport::FirstNonEmptyTable(QSqlDatabase& target) {
  QSqlQuery query(target);
  for (const QString& table : std::as_const(FExportTables)) {
    Exec(query, u"SELECT 1 FROM %1 LIMIT 1"_s.arg(Quoted(table)));
    if (query.next()) return table;
  }
  return QString();
}

// Foreign keys of the copied tables are checked only when every table is in: the tables are copied in
// name order, not in the order of their references, and trees refer to rows further on. Keys that
// cannot be deferred are made deferrable inside the transaction and put back before it commits.
QList<TOVLDataExport::TDeferredKey> TOVLDataExport::DeferForeignKeys(QSqlDatabase& target) {
  QSqlQuery query(target);
  Exec(query,
       u"SELECT r.relname, c.conname FROM pg_constraint c JOIN pg_class r ON r.oid = c.conrelid "
       "JOIN pg_namespace n ON n.oid = r.relnamespace "
       "WHERE c.contype = 'f' AND NOT c.condeferrable AND n.nspname = current_schema() "
       "ORDER BY r.relname, c.conname"_s);
  const QSet<QString> tables(FExportTables.cbegin(), FExportTables.cend());
  QList<TDeferredKey> keys;
  while (query.next()) {
    TDeferredKey key{query.value(0).toString(), query.value(1).toString()};
    if (tables.contains(key.Table)) keys << key;
  }
  for (const TDeferredKey& key : std::as_const(keys))
    Exec(query, u"ALTER TABLE %1 ALTER CONSTRAINT %2 DEFERRABLE"_s.arg(Quoted(key.Table), Quoted(key.Name)));
  Exec(query, u"SET CONSTRAINTS ALL DEFERRED"_s);
  return keys;
}

void TOVLDataExport::RestoreForeignKeys(QSqlDatabase& target, const QList<TDeferredKey>& keys) {
  QSqlQuery query(target);
  // Checks every row written so far; a dangling reference fails here.
  Exec(query, u"SET CONSTRAINTS ALL IMMEDIATE"_s);
  for (const TDeferredKey& key : keys)
    Exec(query,
         u"ALTER TABLE %1 ALTER CONSTRAINT %2 NOT DEFERRABLE"_s.arg(Quoted(key.Table), Quoted(key.Name)));
}

void TOVLDataExport::CopyTable(QSqlDatabase& source, QSqlDatabase& target, const QString& table,
                               QList<TSequence>& sequences) {
  LogInfo(table + u" exporting..."_s);

  QSqlQuery count(source);
  Exec(count, u"SELECT COUNT(*) FROM %1"_s.arg(Quoted(table)));
  const qlonglong reported = count.next() ? count.value(0).toLongLong() : 0;

  const QSqlRecord columnsOfTable = source.record(table);
  QStringList selected;
  for (int i = 0; i < columnsOfTable.count(); ++i) selected << SourceColumn(columnsOfTable.fieldName(i));
  QSqlQuery rows(source);
  rows.setForwardOnly(true);
  rows.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
  Exec(rows, u"SELECT %1 FROM %2"_s.arg(selected.isEmpty() ? u"*"_s : selected.join(u", "_s), Quoted(table)));
  DoProcessMessages();

  const QSqlRecord record = rows.record();
  const TTargetTable targetTable(TargetStatement(target), table);
  QList<const TTargetColumn*> columns;
  QStringList names;
  QStringList marks;
  const TTargetColumn* idColumn = nullptr;
  int idIndex = -1;
  for (int i = 0; i < record.count(); ++i) {
    const TTargetColumn* column = targetTable.Find(record.fieldName(i));
    if (!column)
      throw EOVLExportError(
          u"Column [%1] of table [%2] not found in the target database."_s.arg(record.fieldName(i), table));
    if (record.fieldName(i).compare(KIdField, Qt::CaseInsensitive) == 0) {
      idColumn = column;
      idIndex = i;
    }
    columns << column;
    names << Quoted(column->Name);
    marks << u"?"_s;
  }

  // Explicit IDs are kept; an identity column generated always has to be told so. Rows go in batches:
  // one round trip per row would make large tables slow.
  const QString overriding = idColumn && idColumn->Identity ? u" OVERRIDING SYSTEM VALUE"_s : QString();
  const QString rowMarks = u'(' + marks.join(u", "_s) + u')';
  const auto prepareInsert = [&](QSqlQuery& query, int rowCount) {
    QStringList values;
    for (int i = 0; i < rowCount; ++i) values << rowMarks;
    Prepare(query, u"INSERT INTO %1 (%2)%3 VALUES %4"_s.arg(Quoted(table), names.join(u", "_s), overriding,
                                                            values.join(u", "_s)));
  };
  const int batchRows = qMax(1, 2000 / qMax(1, int(columns.size())));
  QSqlQuery& batch = TargetStatement(target);
  prepareInsert(batch, batchRows);
  QVariantList pending;
  qlonglong inserted = 0;
  const auto flush = [&](QSqlQuery& query) {
    for (int i = 0; i < pending.size(); ++i) query.bindValue(i, pending[i]);
    Exec(query);
    inserted += pending.size() / columns.size();
    pending.clear();
  };
  qlonglong rowNumber = 0;
  while (rows.next()) {
    ++rowNumber;
    const TSourceRow row{rows, idIndex, rowNumber};
    for (int i = 0; i < columns.size(); ++i)
      pending << TargetValue(rows.value(i), rows.isNull(i), table, *columns[i], row);
    if (pending.size() == batchRows * columns.size()) flush(batch);
    DoProcessMessages();
  }
  if (!pending.isEmpty()) {
    QSqlQuery& rest = TargetStatement(target);
    prepareInsert(rest, int(pending.size() / columns.size()));
    flush(rest);
  }
  if (rows.lastError().isValid()) throw EOVLExportDatabaseError(rows.lastError());
  if (idColumn) sequences << TSequence{table, idColumn->Name};

  LogInfo(u"%1 exported (%2 from %3)."_s.arg(table).arg(inserted).arg(reported));
}

// Moves each ID sequence past the highest copied ID; never backwards, so no ID is handed out twice.
void TOVLDataExport::MoveSequencesOn(QSqlDatabase& target, const QList<TSequence>& sequences) {
  QSqlQuery& query = TargetStatement(target);
  for (const TSequence& sequence : sequences) {
    Prepare(query, u"SELECT pg_get_serial_sequence(?, ?)"_s);
    query.addBindValue(Quoted(sequence.Table));
    query.addBindValue(sequence.Column);
    Exec(query);
    const QString name = query.next() ? query.value(0).toString() : QString();
    if (name.isEmpty()) continue;

    Prepare(query, u"SELECT MAX(%1), pg_sequence_last_value(CAST(? AS regclass)) FROM %2"_s.arg(
                       Quoted(sequence.Column), Quoted(sequence.Table)));
    query.addBindValue(name);
    Exec(query);
    if (!query.next() || query.value(0).isNull()) continue;
    const qlonglong highest = query.value(0).toLongLong();
    if (!query.value(1).isNull() && query.value(1).toLongLong() >= highest) continue;

    Prepare(query, u"SELECT setval(CAST(? AS regclass), ?, true)"_s);
    query.addBindValue(name);
    query.addBindValue(highest);
    Exec(query);
  }
}

// Prepared statements of the target live until the run's transaction has ended: freeing one inside a
// transaction that a failed statement aborted is refused by the server, and the driver would print that
// refusal over the real error.
QSqlQuery& TOVLDataExport::TargetStatement(QSqlDatabase& target) {
  return FTargetStatements.emplace_back(target);
}

bool TOVLDataExport::Run(QSqlDatabase& source, QSqlDatabase& target) {
  CheckSourceFile();
  LogInfo(u"SQL Compact Connecting..."_s);
  LogConnectionString(FCompactConnectionString);
  OpenSource(source);
  CheckSourceIntact(source);
  LogInfo(u"SQL Compact Connected"_s);
  LogEmptyLine();

  LogInfo(u"SQL Express Connecting..."_s);
  LogConnectionString(FExpressConnectionString);
  OpenTarget(target);
  LogInfo(u"SQL Express Connected"_s);
  LogEmptyLine();

  // The emptiness is checked under the lock, inside the copying transaction: a second run into the same
  // target waits for the first to end and then finds the tables filled.
  TTransactionScope transaction(target);
  LockTargetTables(target);
  const QString occupied = FirstNonEmptyTable(target);
  if (!occupied.isEmpty()) {
    LogError(u"Export is not available. Table [%1] isn't empty."_s.arg(occupied));
    return false;
  }
  const QList<TDeferredKey> deferred = DeferForeignKeys(target);

  LogInfo(u"Starting export..."_s);
  LogEmptyLine();
  QList<TSequence> sequences;
  for (const QString& table : std::as_const(FExportTables)) CopyTable(source, target, table, sequences);

  LogEmptyLine();
  LogInfo(u"Referential integrity applying ..."_s);
  RestoreForeignKeys(target, deferred);
  // Sequences are not transactional, so they move only once nothing but the commit can fail.
  MoveSequencesOn(target, sequences);
  transaction.Commit();
  LogInfo(u"Referential integrity applyed."_s);
  // Freed while the connection is open: on a closed one each would complain on the console.
  FTargetStatements.clear();
  source.close();
  target.close();
  LogEmptyLine();
  LogInfo(u"Exported."_s);
  return true;
}
