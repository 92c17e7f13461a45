/*
 * Supplies the statements, value conversions and error mapping in which PostgreSQL differs from
 * the shared dialect. Methods named as statements return text for the caller to run, while the
 * identity and card-opening methods run theirs on the connection passed in. Classify turns the
 * driver's SQLSTATE into an error kind, using the local helpers to strip the message and to find
 * the table that blocks a DELETE. No state is kept between calls except regular expressions
 * compiled once.
 */
#include "platform/db/OVLPostgreSQLDialect.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

bool IsDelete(const QString& AStatement) {
  return AStatement.trimmed().startsWith(u"DELETE", Qt::CaseInsensitive);
}

// The referring table of a foreign-key error. Our constraints are named "FK<n>_<referring table>", which
// the message quotes in any server language; otherwise the English text "... on table "X"" is used.
QString ReferringTableOf(const QString& AMessage) {
  // "FK12_EventCard" in quotes yields EventCard, whatever language surrounds it.
  static const QRegularExpression constraint(QStringLiteral(R"re("FK\d+_([^"]+)")re"));
  const QRegularExpressionMatch match = constraint.match(AMessage);
  if (match.hasMatch()) return match.captured(1);
  static const QRegularExpression onTable(QStringLiteral(R"re(on table "([^"]+)")re"));
  QString table;
  // The last match wins: in 'update or delete on table "A" violates foreign key constraint "c" on
  // table "B"' the row belongs to A, and B refers to it.
  for (auto it = onTable.globalMatch(AMessage); it.hasNext();) table = it.next().captured(1);
  return table;
}

// The server's message without the severity prefix and the trailing "(SQLSTATE)" line of the driver.
QString ServerText(const QSqlError& AError) {
  QString text = AError.databaseText().trimmed();
  if (text.isEmpty()) return AError.driverText().trimmed();
  static const QRegularExpression prefix(QStringLiteral(R"re(^(ERROR|FATAL|ОШИБКА|ВАЖНО):\s*)re"));
  static const QRegularExpression code(QStringLiteral(R"re(\s*\(\w{5}\)$)re"));
  // Both patterns are anchored, so brackets in the middle of a message stay: "ERROR: duplicate key
  // (23505)" becomes "duplicate key".
  text.remove(prefix).remove(code);
  return text.trimmed();
}

}  // namespace

QString TPostgreSQLDialect::InsertStatement(const QString& ATable, const QStringList& AColumns,
                                            bool AExplicitId) const {
  QString statement = TDbDialect::InsertStatement(ATable, AColumns, AExplicitId);
  // An identity column declared GENERATED ALWAYS refuses an explicit ID without this clause. The
  // rewrite relies on the base statement containing ") VALUES (" in exactly this spelling; with
  // another spelling the text passes unchanged.
  if (AExplicitId)
    statement.replace(QStringLiteral(") VALUES ("), QStringLiteral(") OVERRIDING SYSTEM VALUE VALUES ("));
  return statement;
}

QString TPostgreSQLDialect::LastIdentityStatement() const {
  return QStringLiteral("SELECT \"LastIdentity\"() AS \"ID\"");
}

// With false as its third argument, setval makes the given number itself the next ID: a MAX of 41
// gives 42, an empty table gives 1. pg_get_serial_sequence parses its first argument as an
// identifier, so the name is bound in quotes to keep its capitals.
void TPostgreSQLDialect::ResyncIdentity(TDbConnection& AConnection, const QString& ATable) const {
  AConnection.Exec(
      QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'ID'), COALESCE(MAX(\"ID\"), 0) + 1, "
                     "false) FROM ") +
          QuoteName(ATable),
      {QuoteName(ATable)});
}

void TPostgreSQLDialect::ResyncIdentityForward(TDbConnection& AConnection, const QString& ATable) const {
  QSqlQuery name =
      AConnection.Exec(QStringLiteral("SELECT pg_get_serial_sequence(?, 'ID')"), {QuoteName(ATable)});
  if (!name.next() || name.value(0).isNull()) return;
  // The catalog's own spelling of the sequence, already quoted where it needs it.
  const QString sequence = name.value(0).toString();
  QSqlQuery state = AConnection.Exec(QStringLiteral("SELECT last_value, is_called FROM ") + sequence);
  if (!state.next()) return;
  // last_value alone does not tell the next number: 41 already called means 42, 41 not yet called
  // means 41. GREATEST below keeps the sequence from moving back: with 42 here, a MAX of 10 leaves
  // 42 and a MAX of 50 gives 51.
  const qint64 next = state.value(0).toLongLong() + (state.value(1).toBool() ? 1 : 0);
  AConnection.Exec(
      QStringLiteral("SELECT setval(?::regclass, GREATEST(COALESCE(MAX(\"ID\"), 0) + 1, ?), false) FROM ") +
          QuoteName(ATable),
      {sequence, next});
}

QStringList TPostgreSQLDialect::DeprivingOfPersonalResponsibilityStatements() const {
  return {QStringLiteral("CALL \"DeprivingOfPersonalResponsibilityOfClassifiers\"()")};
}

QVariant TPostgreSQLDialect::DateTimeValue(const QDateTime& AValue) const {
  // Bound as text so that no zone conversion of the driver touches the stored fields.
  if (!AValue.isValid()) return QVariant(QMetaType::fromType<QString>());
  return QVariant(AValue.toString(DateTimeFormat));
}

QDateTime TPostgreSQLDialect::ToDateTime(const QVariant& AValue) const {
  if (AValue.isNull()) return {};
  if (AValue.typeId() == QMetaType::QDateTime) {
    const QDateTime value = AValue.toDateTime();
    // Rebuilding from date and time drops the zone but keeps the clock reading: 10:00 with offset
    // +03 stays 10:00.
    return QDateTime(value.date(), value.time());
  }
  const QString text = AValue.toString().trimmed();
  QDateTime value = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!value.isValid()) value = QDateTime::fromString(text, DateTimeFormat);
  if (!value.isValid()) return {};
  return QDateTime(value.date(), value.time());
}

TDbError TPostgreSQLDialect::Classify(TDbConnection&, const QSqlError& AError, const QString& AStatement,
                                      const QVariantList&) const {
  TDbError result{TDbErrorKind::Other, AError.nativeErrorCode(), ServerText(AError), {}};
  const QString& code = result.Code;
  if (code == u"23503") {
    result.Kind = TDbErrorKind::ForeignKey;
    // A refused INSERT or UPDATE reports the same code, but there no other table's rows block the
    // change, so the name stays empty.
    if (IsDelete(AStatement)) result.ReferringTable = ReferringTableOf(result.ServerMessage);
  } else if (code == u"23505") {
    result.Kind = TDbErrorKind::Unique;
  } else if (code == u"55P03") {
    result.Kind = TDbErrorKind::Locked;
  } else if (code == u"25006") {
    result.Kind = TDbErrorKind::ReadOnly;
  } else if (code.startsWith(u"08") || code == u"57P01" ||
             (code.isEmpty() && (result.ServerMessage.contains(u"server closed the connection") ||
                                 result.ServerMessage.contains(u"no connection to the server")))) {
    result.Kind = TDbErrorKind::Connection;
  }
  return result;
}

QString TPostgreSQLDialect::DeferConstraintsStatement() const {
  // Lasts for the current transaction and affects constraints declared DEFERRABLE.
  return QStringLiteral("SET CONSTRAINTS ALL DEFERRED");
}

QString TPostgreSQLDialect::IsEventCardLockedStatement() const {
  return QStringLiteral(
      "SELECT \"IsEventCardLockTimeActual\"(\"LastActivityTime\") AS \"IsLocked\" FROM \"EventCardLocks\" "
      "WHERE \"EventCardID\" = ?");
}

bool TPostgreSQLDialect::TryOpenEventCard(TDbConnection& AConnection, const QVariant& AEventCardID,
                                          const QString& AHolderToken) const {
  // The server's routine decides in one statement (db/postgresql/schema.sql).
  QSqlQuery query = AConnection.Exec(QStringLiteral("SELECT \"IsOpened\" FROM \"TryOpenEventCard\"(?, ?)"),
                                     {AEventCardID, AHolderToken});
  return query.next() && query.value(0).toInt() != 0;
}

// The token in the condition means that a holder whose lock was taken over updates no row.
QString TPostgreSQLDialect::UpdateEventCardLockStatement() const {
  return QStringLiteral(
      "UPDATE \"EventCardLocks\" SET \"LastActivityTime\" = now() WHERE \"EventCardID\" = ? AND "
      "\"HolderToken\" = ?");
}

QString TPostgreSQLDialect::DeleteStaleEventCardLockStatement() const {
  return QStringLiteral(
      "DELETE FROM \"EventCardLocks\" WHERE \"EventCardID\" = ? "
      "AND \"IsEventCardLockTimeActual\"(\"LastActivityTime\") = 0");
}
