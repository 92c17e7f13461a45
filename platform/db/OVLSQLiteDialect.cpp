#include "platform/db/OVLSQLiteDialect.h"

#include <QSqlQuery>

namespace {

const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
// Lock times are the database's own clock in UTC, so every client compares alike.
const QString NowText = QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', 'now')");
const QString StaleBefore =
    QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', 'now', '-%1 minutes')").arg(TDbDialect::LockWindowMinutes);

}  // namespace

QString TSQLiteDialect::LastIdentityStatement() const {
  return QStringLiteral("SELECT last_insert_rowid() AS \"ID\"");
}

void TSQLiteDialect::ResyncIdentity(TDbConnection&, const QString&) const {
  // AUTOINCREMENT already keeps the largest ID ever stored in sqlite_sequence.
}

void TSQLiteDialect::ResyncIdentityForward(TDbConnection&, const QString&) const {
  // sqlite_sequence is rolled back with the rows.
}

QStringList TSQLiteDialect::DeprivingOfPersonalResponsibilityStatements() const {
  // The body of the server's procedure of the same name (db/postgresql/schema.sql).
  return {QStringLiteral("UPDATE \"EventCard\" SET \"LetterTitle\" = NULL, \"LetterAbstract\" = NULL")};
}

QVariant TSQLiteDialect::DateTimeValue(const QDateTime& AValue) const {
  if (!AValue.isValid()) return QVariant(QMetaType::fromType<QString>());
  return QVariant(AValue.toString(DateTimeFormat));
}

QDateTime TSQLiteDialect::ToDateTime(const QVariant& AValue) const {
  if (AValue.isNull()) return {};
  if (AValue.typeId() == QMetaType::QDateTime) {
    const QDateTime value = AValue.toDateTime();
    return QDateTime(value.date(), value.time());
  }
  const QString text = AValue.toString().trimmed();
  for (const QString& format :
       {DateTimeFormat, QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss")}) {
    const QDateTime value = QDateTime::fromString(text, format);
    if (value.isValid()) return value;
  }
  const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  if (date.isValid()) return QDateTime(date, QTime(0, 0));
  return {};
}

TDbError TSQLiteDialect::Classify(TDbConnection& AConnection, const QSqlError& AError,
                                  const QString& AStatement, const QVariantList& AValues) const {
  TDbError result{TDbErrorKind::Other, AError.nativeErrorCode(), MessageOf(AError), {}};
  const QString text = result.ServerMessage;
  const QString code = result.Code;
  const int primary = code.toInt() & 0xFF;  // the extended result codes keep the primary one in the low byte
  if (code == u"787" || text.contains(u"FOREIGN KEY constraint failed", Qt::CaseInsensitive)) {
    result.Kind = TDbErrorKind::ForeignKey;
    TDeleteTarget target;
    if (ParseDelete(AStatement, AValues, target))
      result.ReferringTable = FindReferringTable(AConnection, target);
  } else if (code == u"2067" || code == u"1555" ||
             text.contains(u"UNIQUE constraint failed", Qt::CaseInsensitive)) {
    result.Kind = TDbErrorKind::Unique;
  } else if (primary == 5 || primary == 6 || text.contains(u"database is locked", Qt::CaseInsensitive) ||
             text.contains(u"database table is locked", Qt::CaseInsensitive)) {
    result.Kind = TDbErrorKind::Locked;
  } else if (primary == 8 || primary == 14 || text.contains(u"readonly database", Qt::CaseInsensitive) ||
             text.contains(u"unable to open database", Qt::CaseInsensitive)) {
    // 14 at a statement: a file beside the database (its journal) cannot be created, as in a read-only
    // folder. The connection itself is fine.
    result.Kind = TDbErrorKind::ReadOnly;
  }
  return result;
}

QString TSQLiteDialect::FindReferringTable(TDbConnection& AConnection, const TDeleteTarget& ATarget) const {
  // Foreign keys pointing at the table, in the order the tables were created.
  QList<QPair<QString, QString>> references;
  try {
    QSqlQuery keys = AConnection.Exec(
        QStringLiteral(
            "SELECT m.\"name\", f.\"from\" FROM \"sqlite_master\" AS m, "
            "pragma_foreign_key_list(m.\"name\") AS f "
            "WHERE m.\"type\" = 'table' AND f.\"table\" = ? AND (f.\"to\" IS NULL OR f.\"to\" = ?) "
            "ORDER BY m.\"rowid\", f.\"id\""),
        {ATarget.Table, ATarget.KeyColumn});
    while (keys.next()) references.append({keys.value(0).toString(), keys.value(1).toString()});
  } catch (const EDbError&) {
    return {};
  }
  for (const auto& [table, column] : references) {
    try {
      QSqlQuery probe =
          AConnection.Exec(QStringLiteral("SELECT 1 FROM ") + QuoteName(table) + QStringLiteral(" WHERE ") +
                               QuoteName(column) + QStringLiteral(" = ? LIMIT 1"),
                           {ATarget.KeyValue});
      if (probe.next()) return table;
    } catch (const EDbError&) {
      // a table that cannot be probed names nothing
    }
  }
  return {};
}

QString TSQLiteDialect::DeferConstraintsStatement() const {
  return QStringLiteral("PRAGMA defer_foreign_keys = ON");
}

QString TSQLiteDialect::IsEventCardLockedStatement() const {
  return QStringLiteral("SELECT CASE WHEN \"LastActivityTime\" > ") + StaleBefore +
         QStringLiteral(
             " THEN 1 ELSE 0 END AS \"IsLocked\" FROM \"EventCardLocks\" WHERE \"EventCardID\" = ?");
}

bool TSQLiteDialect::TryOpenEventCard(TDbConnection& AConnection, const QVariant& AEventCardID,
                                      const QString& AHolderToken) const {
  const QString statement =
      QStringLiteral(
          "INSERT INTO \"EventCardLocks\" (\"EventCardID\", \"LastActivityTime\", \"HolderToken\") "
          "VALUES (?, ") +
      NowText +
      QStringLiteral(
          ", ?) ON CONFLICT (\"EventCardID\") DO UPDATE SET "
          "\"LastActivityTime\" = excluded.\"LastActivityTime\", \"HolderToken\" = excluded.\"HolderToken\" "
          "WHERE \"EventCardLocks\".\"LastActivityTime\" <= ") +
      StaleBefore;
  // BEGIN IMMEDIATE takes the write lock before the lock row is looked at, so a racing client waits for
  // this one's commit and then finds an actual lock. Inside an open transaction the scope joins it.
  TDbTransaction transaction(AConnection);
  // No row changed: an actual lock stands and stays as it was.
  const int taken = AConnection.Exec(statement, {AEventCardID, AHolderToken}).numRowsAffected();
  transaction.Commit();
  return taken > 0;
}

QString TSQLiteDialect::UpdateEventCardLockStatement() const {
  return QStringLiteral("UPDATE \"EventCardLocks\" SET \"LastActivityTime\" = ") + NowText +
         QStringLiteral(" WHERE \"EventCardID\" = ? AND \"HolderToken\" = ?");
}

QString TSQLiteDialect::DeleteStaleEventCardLockStatement() const {
  return QStringLiteral(
             "DELETE FROM \"EventCardLocks\" WHERE \"EventCardID\" = ? AND \"LastActivityTime\" <= ") +
         StaleBefore;
}
