#pragma once

// The embedded backend. Booleans are 0/1, date-times text "yyyy-MM-dd HH:mm:ss.zzz", lock times UTC text.
// SQLite names no table in a foreign-key error: the referring table of a refused DELETE is found by
// probing the tables whose foreign keys point at the deleted row's table.

#include "platform/db/OVLDbDialect.h"

class TSQLiteDialect final : public TDbDialect {
 public:
  TDbBackend Backend() const override { return TDbBackend::SQLite; }
  QString DriverName() const override { return QStringLiteral("QSQLITE"); }

  QString LastIdentityStatement() const override;
  void ResyncIdentity(TDbConnection& AConnection, const QString& ATable) const override;
  void ResyncIdentityForward(TDbConnection& AConnection, const QString& ATable) const override;
  QStringList DeprivingOfPersonalResponsibilityStatements() const override;

  QVariant BoolValue(bool AValue) const override { return QVariant(AValue ? 1 : 0); }
  QVariant DateTimeValue(const QDateTime& AValue) const override;
  QDateTime ToDateTime(const QVariant& AValue) const override;

  TDbError Classify(TDbConnection& AConnection, const QSqlError& AError, const QString& AStatement,
                    const QVariantList& AValues) const override;
  QString DeferConstraintsStatement() const override;

  QString IsEventCardLockedStatement() const override;
  bool TryOpenEventCard(TDbConnection& AConnection, const QVariant& AEventCardID,
                        const QString& AHolderToken) const override;
  QString UpdateEventCardLockStatement() const override;
  QString DeleteStaleEventCardLockStatement() const override;

  // IMMEDIATE takes the write lock at once, so two writers wait for each other instead of failing.
  QString BeginStatement() const override { return QStringLiteral("BEGIN IMMEDIATE"); }

 private:
  QString FindReferringTable(TDbConnection& AConnection, const TDeleteTarget& ATarget) const;
};
