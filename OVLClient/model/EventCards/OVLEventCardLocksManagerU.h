#pragma once

// Edit locks of event cards: one row per card in "EventCardLocks", so that one client at a time edits a
// card. The row records the holder's token (one per client process); renewing and deleting touch only a
// lock the caller holds, and tell the caller when the lock was lost to another client.
//
//   if (!TOVLEventCardLocksManager::TryOpenEventCard(card->GetID())) showReadOnly();
//   auto renewer = std::make_unique<TOVLEventCardLockRenewer>(card->GetID());   // renews every 300000 ms
//   QObject::connect(renewer.get(), &TOVLEventCardLockRenewer::LockLost, editor, &Editor::RefuseSaving);
//   ...
//   renewer->Release();                       // the editor closes: the lock goes (false: it was lost)
//
// Every operation sends its statement through the data access service (failures are logged there and
// raised as its database errors). Window thread, or a thread that passes a holder with its own connection.

#include <QObject>
#include <QString>
#include <QTimer>

class TDbConnection;

// Who asks for a lock: the connection the statements go to and the token written into the lock row.
struct TOVLLockHolder {
  TDbConnection* Connection = nullptr;
  QString Token;
  // The client's own: the connection of the data access service and this process's token.
  static TOVLLockHolder Client();
};

class TOVLEventCardLocksManager final {
 public:
  TOVLEventCardLocksManager() = delete;

  // True while the card has a lock that is still actual, whoever holds it.
  static bool IsLocked(int AEventCardID, const TOVLLockHolder& AHolder = TOVLLockHolder::Client());
  // Takes the lock when no actual lock exists (a stale one is taken over); True when the caller now holds
  // it. Of clients racing for one card exactly one gets True.
  static bool TryOpenEventCard(int AEventCardID, const TOVLLockHolder& AHolder = TOVLLockHolder::Client());
  // Renews the caller's lock with the database's clock. False when the caller no longer holds it (another
  // client took it over, or it was deleted): the editor must not save then.
  static bool UpdateLock(int AEventCardID, const TOVLLockHolder& AHolder = TOVLLockHolder::Client());
  // Deletes the caller's lock. False when the caller did not hold it; another holder's lock stays.
  static bool DeleteLock(int AEventCardID, const TOVLLockHolder& AHolder = TOVLLockHolder::Client());
  // Deletes the card's lock only when it is stale, whoever held it.
  static void DeleteNonActualLocks(int AEventCardID,
                                   const TOVLLockHolder& AHolder = TOVLLockHolder::Client());

  // The token of this client process, made once per run.
  static QString HolderToken();

  // The renewal interval of an open editor's lock, in milliseconds; tests shorten it.
  static constexpr int DefaultRenewalInterval = 300000;
  static int RenewalInterval();
  static void SetRenewalInterval(int AMilliseconds);
};

// Renews a lock the caller already holds (after TryOpenEventCard answered True) every RenewalInterval()
// while it lives. A renewal that finds the lock gone emits LockLost once and stops; a renewal that fails
// for a database error is ignored and tried again at the next tick, as the editor stays open. A viewer
// that did not get the lock creates no renewer, so it never renews.
class TOVLEventCardLockRenewer final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(TOVLEventCardLockRenewer)

 public:
  explicit TOVLEventCardLockRenewer(int AEventCardID, TOVLLockHolder AHolder = TOVLLockHolder::Client(),
                                    QObject* AParent = nullptr);
  // Releases a lock still held; failures are swallowed (the lock then goes stale on its own).
  ~TOVLEventCardLockRenewer() override;

  int EventCardID() const { return FEventCardID; }
  // False once a renewal or the release found that another client holds the lock.
  bool IsHeld() const { return !FLost; }
  // Stops renewing and deletes the lock; False when it had been lost. Raises the database error.
  bool Release();
  // Stops renewing and forgets a lock its owner found lost, without touching the database again: from
  // here on the renewer needs neither its connection nor its owner.
  void Abandon();

 signals:
  void LockLost(int AEventCardID);

 private:
  void Renew();
  void MarkLost();

  int FEventCardID;
  TOVLLockHolder FHolder;
  QTimer FTimer;
  bool FLost = false;
  bool FReleased = false;
};
