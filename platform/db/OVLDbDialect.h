#pragma once

// Everything that differs between the database backends, one class per backend. The client above builds
// its statements from these pieces and stays dialect-free.
//
//   const TDbDialect& d = connection.Dialect();
//   connection.Exec(d.InsertStatement(u"Voltage"_s, {u"Unit"_s, u"Value"_s}, false), {u"кВ"_s, 110.0});
//   qint64 id = connection.Exec(d.LastIdentityStatement()).next() ... value(0)
//   connection.Exec(d.InsertStatement(u"Voltage"_s, {u"ID"_s, u"Unit"_s}, true), {42, u"кВ"_s});
//   d.ResyncIdentity(connection, u"Voltage"_s);       // after rows were written with their own IDs
//
// Values: bind QVariant from BoolValue/DateTimeValue/BlobValue and read columns back with ToBool/
// ToDateTime/ToBlob. Date-times carry no zone: their date and time fields are stored as they are.

#include "platform/db/OVLDbConnection.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TDbDialect {
 public:
  virtual ~TDbDialect() = default;
  static std::unique_ptr<TDbDialect> Create(TDbBackend ABackend);

  virtual TDbBackend Backend() const = 0;
  virtual QString DriverName() const = 0;

  // "Name" with inner double quotes doubled: the exact spelling in both backends.
  static QString QuoteName(const QString& AName);

  // INSERT INTO "T" ("A", "B") VALUES (?, ?). With AExplicitId the columns include the identity and the
  // row keeps the ID given (PostgreSQL: OVERRIDING SYSTEM VALUE); call ResyncIdentity afterwards.
  virtual QString InsertStatement(const QString& ATable, const QStringList& AColumns, bool AExplicitId) const;
  // One row, column "ID": the identity generated last on this connection (0 when none yet).
  virtual QString LastIdentityStatement() const = 0;
  // Moves the identity generator of ATable past the largest "ID" stored (nothing to do on SQLite).
  virtual void ResyncIdentity(TDbConnection& AConnection, const QString& ATable) const = 0;
  // As ResyncIdentity, but never moves the generator back. For writes inside a transaction that may still
  // roll back: a PostgreSQL sequence keeps its value through a rollback, and the rows restored by it must
  // not meet their own IDs again.
  virtual void ResyncIdentityForward(TDbConnection& AConnection, const QString& ATable) const = 0;

  virtual QVariant BoolValue(bool AValue) const = 0;
  bool ToBool(const QVariant& AValue) const;
  // A null QVariant for an invalid date-time.
  virtual QVariant DateTimeValue(const QDateTime& AValue) const = 0;
  // An invalid QDateTime for NULL; otherwise the stored date and time fields, read as local time.
  virtual QDateTime ToDateTime(const QVariant& AValue) const = 0;
  QVariant BlobValue(const QByteArray& AValue) const { return QVariant(AValue); }
  QByteArray ToBlob(const QVariant& AValue) const { return AValue.toByteArray(); }

  // Classifies a failed statement. For a foreign key that refuses "DELETE FROM "T" WHERE "K" = value" it
  // also finds the table whose rows still refer to the row.
  virtual TDbError Classify(TDbConnection& AConnection, const QSqlError& AError, const QString& AStatement,
                            const QVariantList& AValues) const = 0;
  // The error of a connection that could not be opened.
  TDbError ClassifyOpenError(const QSqlError& AError) const;

  // Checks foreign keys at commit instead of after each statement, for the current transaction only.
  virtual QString DeferConstraintsStatement() const = 0;

  // Edit locks of event cards; every placeholder is bound in the order given.
  // (card ID) -> one row with "IsLocked" non-zero while an actual lock exists; no row without a lock.
  virtual QString IsEventCardLockedStatement() const = 0;
  // Takes the card's lock for AHolderToken when no actual lock exists (a stale one is taken over) and
  // answers whether the caller now holds it. Atomic on the database: of clients racing for one card exactly
  // one wins. An actual lock is never taken again, not even by its own holder. Raises EDbError.
  virtual bool TryOpenEventCard(TDbConnection& AConnection, const QVariant& AEventCardID,
                                const QString& AHolderToken) const = 0;
  // (card ID, holder token) -> renews the lock; no row changed means the caller no longer holds it.
  virtual QString UpdateEventCardLockStatement() const = 0;
  // (card ID, holder token) -> deletes the lock when the caller holds it; no row changed otherwise.
  QString DeleteEventCardLockStatement() const {
    return QStringLiteral("DELETE FROM \"EventCardLocks\" WHERE \"EventCardID\" = ? AND \"HolderToken\" = ?");
  }
  // (card ID) -> deletes the card's lock only when it is stale.
  virtual QString DeleteStaleEventCardLockStatement() const = 0;
  // Minutes for which a lock stays actual without renewal; the holder renews every five. The server's
  // function "IsEventCardLockTimeActual" (db/postgresql/schema.sql) uses the same window.
  static constexpr int LockWindowMinutes = 15;

  // The statements that take personal data out of a database for analysis after the export for analysis
  // wrote it: the server's procedure "DeprivingOfPersonalResponsibilityOfClassifiers"
  // (db/postgresql/schema.sql) or, on SQLite, the same statements.
  virtual QStringList DeprivingOfPersonalResponsibilityStatements() const = 0;

  // The first statement of a transaction.
  virtual QString BeginStatement() const = 0;

 protected:
  // Table and key value of a single-row DELETE ("DELETE FROM "T" WHERE "K" = ?" or a literal number).
  struct TDeleteTarget {
    QString Table;
    QString KeyColumn;
    QVariant KeyValue;
  };
  static bool ParseDelete(const QString& AStatement, const QVariantList& AValues, TDeleteTarget& ATarget);
  static QString MessageOf(const QSqlError& AError);
};
