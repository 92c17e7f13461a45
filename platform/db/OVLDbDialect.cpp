/*
 * Holds what the backends share: choosing the dialect, quoting names, building a plain INSERT,
 * reading booleans and taking errors apart. ParseDelete serves the derived classes, which need the
 * table and key of a refused DELETE to find the rows that still refer to it.
 */
#include "platform/db/OVLDbDialect.h"

#include "platform/db/OVLPostgreSQLDialect.h"
#include "platform/db/OVLSQLiteDialect.h"

#include <QRegularExpression>

std::unique_ptr<TDbDialect> TDbDialect::Create(TDbBackend ABackend) {
  if (ABackend == TDbBackend::PostgreSQL) return std::make_unique<TPostgreSQLDialect>();
  return std::make_unique<TSQLiteDialect>();
}

// The name a"b becomes "a""b".
QString TDbDialect::QuoteName(const QString& AName) {
  QString name = AName;
  name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + name + QLatin1Char('"');
}

// The flag for explicit IDs is ignored here; a backend that needs other syntax for them overrides
// this method.
QString TDbDialect::InsertStatement(const QString& ATable, const QStringList& AColumns, bool) const {
  QStringList columns;
  QStringList placeholders;
  columns.reserve(AColumns.size());
  for (const QString& column : AColumns) {
    columns << QuoteName(column);
    placeholders << QStringLiteral("?");
  }
  return QStringLiteral("INSERT INTO ") + QuoteName(ATable) + QStringLiteral(" (") + columns.join(u", ") +
         QStringLiteral(") VALUES (") + placeholders.join(u", ") + QLatin1Char(')');
}

// Accepts the forms a driver may return: NULL is false, and so are blank text, "0", "f" and
// "false" in any letter case. Other text is true, and numbers are true unless 0.
bool TDbDialect::ToBool(const QVariant& AValue) const {
  if (AValue.isNull()) return false;
  if (AValue.typeId() == QMetaType::Bool) return AValue.toBool();
  if (AValue.typeId() == QMetaType::QString) {
    const QString text = AValue.toString().trimmed().toLower();
    return !(text.isEmpty() || text == u"0" || text == u"f" || text == u"false");
  }
  return AValue.toLongLong() != 0;
}

TDbError TDbDialect::ClassifyOpenError(const QSqlError& AError) const {
  return {TDbErrorKind::Connection, AError.nativeErrorCode(), MessageOf(AError), {}};
}

QString TDbDialect::MessageOf(const QSqlError& AError) {
  QString text = AError.databaseText().trimmed();
  // The driver's text is the fallback when the database gave none.
  if (text.isEmpty()) text = AError.driverText().trimmed();
  return text;
}

// The pattern is anchored at both ends, so a DELETE with a second condition does not match. DELETE
// FROM "Voltage" WHERE "ID" = ? with 5 yields Voltage, ID and 5.
bool TDbDialect::ParseDelete(const QString& AStatement, const QVariantList& AValues, TDeleteTarget& ATarget) {
  static const QRegularExpression pattern(
      QStringLiteral(
          R"re(^\s*DELETE\s+FROM\s+(?:"([^"]+)"|([A-Za-z_]\w*))\s+WHERE\s+(?:"([^"]+)"|([A-Za-z_]\w*)))re"
          R"re(\s*=\s*(\?|-?\d+)\s*;?\s*$)re"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = pattern.match(AStatement);
  if (!match.hasMatch()) return false;
  ATarget.Table = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
  ATarget.KeyColumn = match.captured(3).isEmpty() ? match.captured(4) : match.captured(3);
  const QString value = match.captured(5);
  if (value == u"?") {
    // Table and column are already filled in at this point, so ATarget is meaningful only after a
    // true result.
    if (AValues.isEmpty()) return false;
    ATarget.KeyValue = AValues.first();
  } else {
    ATarget.KeyValue = value.toLongLong();
  }
  return true;
}
