/*
 * Runs the lock statements supplied by the connection's dialect and keeps a held lock alive with a
 * timer. The manager has no record of locks: the database row is the truth, and the affected-row
 * count tells a caller whether the lock is still its own. TryOpenEventCard has to succeed before a
 * renewer is created; the renewer then updates the row on each tick and deletes it on release.
 * FLost and FReleased make repeated or late calls harmless.
 */
#include "EventCards/OVLEventCardLocksManagerU.h"

#include "Common/OVLFormatU.h"
#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"

#include <QUuid>

#include <atomic>

namespace {

// Atomic because threads with their own holder may read it while another sets it.
std::atomic<int> RenewalIntervalValue{TOVLEventCardLocksManager::DefaultRenewalInterval};

// The dialect of the holder's connection; no connection raises the service's connection error (logged
// with ADescription).
const TDbDialect& DialectOf(const TOVLLockHolder& AHolder, const QString& ADescription) {
  // Called for the error it raises on a null connection; the dereference below relies on not being
  // reached in that case.
  if (!AHolder.Connection) TOVLDALService::ExecuteQuery(nullptr, ADescription);
  return AHolder.Connection->Dialect();
}

// Qt reports -1 when a driver cannot tell the number of rows; the callers test for more than zero,
// so that counts as not held.
int RowsChanged(const TOVLLockHolder& AHolder, const QString& AStatement, const QVariantList& AValues) {
  // ExecuteQuery keeps no row count of a statement without rows, so the statement runs here under the
  // same mapping and log.
  int changed = 0;
  TOVLDALService::ExecuteDbOperation(
      AHolder.Connection, OVLRenderStatement(AStatement, AValues),
      [&](TDbConnection& AConnection) { changed = AConnection.Exec(AStatement, AValues).numRowsAffected(); });
  return changed;
}

}  // namespace

TOVLLockHolder TOVLLockHolder::Client() {
  // As a default argument this is evaluated at each call, so the service's current connection is
  // used. A renewer, by contrast, keeps the holder it was built with.
  return {OVLDALService()->GetConnection(), TOVLEventCardLocksManager::HolderToken()};
}

QString TOVLEventCardLocksManager::HolderToken() {
  // A local static is initialised once, even with several threads. A restarted client gets another
  // token and so does not own the locks of its previous run.
  static const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
  return token;
}

int TOVLEventCardLocksManager::RenewalInterval() { return RenewalIntervalValue; }

void TOVLEventCardLocksManager::SetRenewalInterval(int AMilliseconds) {
  RenewalIntervalValue = AMilliseconds;
}

bool TOVLEventCardLocksManager::IsLocked(int AEventCardID, const TOVLLockHolder& AHolder) {
  const QString statement = DialectOf(AHolder, QStringLiteral("IsLocked")).IsEventCardLockedStatement();
  const std::unique_ptr<QSqlQuery> rows =
      TOVLDALService::ExecuteQuery(AHolder.Connection, statement, {AEventCardID});
  // An empty result counts as not locked.
  return rows && rows->next() && rows->value(QStringLiteral("IsLocked")).toInt() != 0;
}

// False means that an actual lock stood in the way, while a missing card raises an error, so a
// caller can tell read-only from deleted.
bool TOVLEventCardLocksManager::TryOpenEventCard(int AEventCardID, const TOVLLockHolder& AHolder) {
  const TDbDialect& dialect = DialectOf(AHolder, QStringLiteral("TryOpenEventCard"));

  bool opened = false;
  bool exists = false;
  TOVLDALService::ExecuteDbOperation(
      AHolder.Connection,
      OVLRenderStatement(QStringLiteral("TryOpenEventCard(?, ?)"), {AEventCardID, AHolder.Token}),
      [&](TDbConnection& AConnection) {
        // A lock on a card that is not there would guard nothing.
        exists =
            AConnection.Exec(QStringLiteral("SELECT 1 FROM \"EventCard\" WHERE \"ID\" = ?"), {AEventCardID})
                .next();
        if (exists) opened = dialect.TryOpenEventCard(AConnection, AEventCardID, AHolder.Token);
      });
  if (!exists)
    throw EDatabaseError(
        Format(QStringLiteral("Событие не найдено в базе данных (идентификатор %d): возможно, оно удалено "
                              "другим пользователем.\r\nОбновите список событий."),
               {AEventCardID}));
  return opened;
}

bool TOVLEventCardLocksManager::UpdateLock(int AEventCardID, const TOVLLockHolder& AHolder) {
  const QString statement = DialectOf(AHolder, QStringLiteral("UpdateLock")).UpdateEventCardLockStatement();
  return RowsChanged(AHolder, statement, {AEventCardID, AHolder.Token}) > 0;
}

bool TOVLEventCardLocksManager::DeleteLock(int AEventCardID, const TOVLLockHolder& AHolder) {
  const QString statement = DialectOf(AHolder, QStringLiteral("DeleteLock")).DeleteEventCardLockStatement();
  return RowsChanged(AHolder, statement, {AEventCardID, AHolder.Token}) > 0;
}

void TOVLEventCardLocksManager::DeleteNonActualLocks(int AEventCardID, const TOVLLockHolder& AHolder) {
  const QString statement =
      DialectOf(AHolder, QStringLiteral("DeleteNonActualLocks")).DeleteStaleEventCardLockStatement();
  TOVLDALService::ExecuteQuery(AHolder.Connection, statement, {AEventCardID});
}

// The interval is read once, so a later SetRenewalInterval does not reach a running timer. The
// first renewal comes one full interval after construction, by default 300000 ms or five minutes,
// since the lock was just taken.
TOVLEventCardLockRenewer::TOVLEventCardLockRenewer(int AEventCardID, TOVLLockHolder AHolder, QObject* AParent)
    : QObject(AParent), FEventCardID(AEventCardID), FHolder(std::move(AHolder)) {
  FTimer.setInterval(TOVLEventCardLocksManager::RenewalInterval());
  connect(&FTimer, &QTimer::timeout, this, &TOVLEventCardLockRenewer::Renew);
  FTimer.start();
}

TOVLEventCardLockRenewer::~TOVLEventCardLockRenewer() {
  try {
    Release();
  } catch (...) {
    // never raise from a destructor; an unreleased lock goes stale
  }
}

bool TOVLEventCardLockRenewer::Release() {
  FTimer.stop();
  // Covers the destructor running after an explicit Release: the answer comes from the flags and
  // no second delete is sent.
  if (FReleased) return !FLost;
  // Set before the delete, so a delete that throws is not repeated by the destructor.
  FReleased = true;
  if (FLost) return false;
  if (!TOVLEventCardLocksManager::DeleteLock(FEventCardID, FHolder)) MarkLost();
  return !FLost;
}

// With both flags set, the destructor's Release returns before it reaches the database. LockLost
// is not emitted, as the caller already knows.
void TOVLEventCardLockRenewer::Abandon() {
  FTimer.stop();
  FLost = true;
  FReleased = true;
}

void TOVLEventCardLockRenewer::Renew() {
  try {
    if (!TOVLEventCardLocksManager::UpdateLock(FEventCardID, FHolder)) MarkLost();
  } catch (const Exception&) {
    // a failed renewal keeps the editor open; the next tick tries again
  }
}

void TOVLEventCardLockRenewer::MarkLost() {
  FTimer.stop();
  if (FLost) return;
  // Set before the signal, so that a slot calling IsHeld or Release already sees the lock as lost.
  FLost = true;
  emit LockLost(FEventCardID);
}
