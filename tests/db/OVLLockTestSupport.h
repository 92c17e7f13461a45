#pragma once

// Lock rows as tests see them: aged by the database's own clock, and their holder.

#include "platform/db/OVLDbConnection.h"

#include <QSqlQuery>
#include <QString>

// Moves the card's lock time AMinutes into the past.
inline void OVLAgeEventCardLock(TDbConnection& AConnection, int AEventCardID, int AMinutes) {
  const QString past = AConnection.Params().Backend == TDbBackend::SQLite
                           ? QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', 'now', '-' || ? || ' minutes')")
                           : QStringLiteral("now() - make_interval(mins => ?)");
  AConnection.Exec(QStringLiteral("UPDATE \"EventCardLocks\" SET \"LastActivityTime\" = ") + past +
                       QStringLiteral(" WHERE \"EventCardID\" = ?"),
                   {AMinutes, AEventCardID});
}

// The token of the card's lock holder; empty without a lock.
inline QString OVLEventCardLockHolder(TDbConnection& AConnection, int AEventCardID) {
  QSqlQuery query = AConnection.Exec(
      QStringLiteral("SELECT \"HolderToken\" FROM \"EventCardLocks\" WHERE \"EventCardID\" = ?"),
      {AEventCardID});
  return query.next() ? query.value(0).toString() : QString();
}
