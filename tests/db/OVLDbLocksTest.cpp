/*
 * Tests the locks that let one client at a time hold an event card. TLockClient issues the
 * dialect's lock statements on one connection under one token, and two or more such clients
 * compete for the same card. The fixture ages the stored activity time directly, so expiry is
 * tested without waiting. Results are read from affected row counts, where 0 means that the client
 * did not hold the lock or found nothing to remove.
 */
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"
#include "db/OVLLockTestSupport.h"
#include "support/OVLTestDatabase.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The lock statements as a lock holder uses them, on one connection with one holder token.
struct TLockClient {
  // Held by reference: the connection must outlive the client.
  TDbConnection& Connection;
  QString Token;

  bool TryOpen(int ACard) { return Connection.Dialect().TryOpenEventCard(Connection, ACard, Token); }
  // Takes no token, so it reports the client's own lock just like a foreign one.
  bool IsLocked(int ACard) {
    QSqlQuery q = Connection.Exec(Connection.Dialect().IsEventCardLockedStatement(), {ACard});
    return q.next() && q.value(u"IsLocked"_s).toInt() != 0;
  }
  // Matches card and token, so 1 means the lock is still this client's and 0 that it was lost or
  // never taken.
  int Renew(int ACard) {
    return Connection.Exec(Connection.Dialect().UpdateEventCardLockStatement(), {ACard, Token})
        .numRowsAffected();
  }
  int Release(int ACard) {
    return Connection.Exec(Connection.Dialect().DeleteEventCardLockStatement(), {ACard, Token})
        .numRowsAffected();
  }
  // Needs no token: any client may clear a lock that has expired.
  int DeleteStale(int ACard) {
    return Connection.Exec(Connection.Dialect().DeleteStaleEventCardLockStatement(), {ACard})
        .numRowsAffected();
  }
};

class DbLocksTest : public TOVLDatabaseTest {
 protected:
  void MakeStale(int ACard) {
    Connection().Exec(u"UPDATE \"EventCardLocks\" SET \"LastActivityTime\" = ? WHERE \"EventCardID\" = ?"_s,
                      {u"2000-01-01 00:00:00.000"_s, ACard});
  }
  void Age(int ACard, int AMinutes) { OVLAgeEventCardLock(Connection(), ACard, AMinutes); }
  QString Holder(int ACard) { return OVLEventCardLockHolder(Connection(), ACard); }
};

TEST_P(DbLocksTest, OneHolderAtATimeAndStaleLocksAreTakenOver) {
  auto second = Database().Connect();
  TLockClient a{Connection(), u"client-a"_s};
  TLockClient b{*second, u"client-b"_s};

  EXPECT_FALSE(a.IsLocked(7));
  EXPECT_EQ(a.DeleteStale(7), 0);
  EXPECT_EQ(a.Renew(7), 0);  // no row: nothing renewed, nothing raised

  EXPECT_TRUE(a.TryOpen(7));
  EXPECT_TRUE(b.IsLocked(7));
  EXPECT_FALSE(b.TryOpen(7));
  EXPECT_FALSE(a.TryOpen(7));  // an actual lock is not taken twice, whoever asks
  EXPECT_EQ(b.Renew(7), 0);
  EXPECT_EQ(b.Release(7), 0);
  EXPECT_EQ(b.DeleteStale(7), 0);
  EXPECT_EQ(a.Renew(7), 1);
  EXPECT_EQ(Holder(7), u"client-a"_s);

  // With the activity time far in the past, the row still exists but no longer counts as a lock,
  // so the other client can take it without deleting it first.
  MakeStale(7);
  EXPECT_FALSE(b.IsLocked(7));
  EXPECT_TRUE(b.TryOpen(7));
  EXPECT_EQ(Holder(7), u"client-b"_s);
  // The old holder learns it lost the lock and leaves the new holder's lock in place.
  EXPECT_EQ(a.Renew(7), 0);
  EXPECT_EQ(a.Release(7), 0);
  EXPECT_TRUE(a.IsLocked(7));
  EXPECT_EQ(b.Release(7), 1);
  EXPECT_FALSE(a.IsLocked(7));

  EXPECT_TRUE(a.TryOpen(8));
  MakeStale(8);
  EXPECT_EQ(b.DeleteStale(8), 1);
  EXPECT_FALSE(a.IsLocked(8));
}

TEST_P(DbLocksTest, LockStaysActualForTheWholeWindow) {
  TLockClient a{Connection(), u"client-a"_s};
  auto second = Database().Connect();
  TLockClient b{*second, u"client-b"_s};
  struct Case {
    int AgeMinutes;
    bool Actual;
  };
  // The holder renews every five minutes, so a lock that missed two renewals still holds.
  for (const Case c : {Case{0, true}, Case{11, true}, Case{TDbDialect::LockWindowMinutes - 1, true},
                       Case{TDbDialect::LockWindowMinutes + 1, false}}) {
    // The cases stay a minute away from the limit on either side, so the time the calls take
    // cannot tip the result.
    SCOPED_TRACE(c.AgeMinutes);
    ASSERT_TRUE(a.TryOpen(9));
    Age(9, c.AgeMinutes);
    EXPECT_EQ(b.IsLocked(9), c.Actual);
    EXPECT_EQ(b.TryOpen(9), !c.Actual);
    EXPECT_EQ(Holder(9), c.Actual ? u"client-a"_s : u"client-b"_s);
    EXPECT_EQ(b.DeleteStale(9), 0);  // an actual lock, or the one just taken over, is not stale
    // Exactly one client holds the row: after 11 minutes that is a, giving 1 + 0, and past the
    // window it is b, giving 0 + 1. The release also frees card 9 for the next case.
    EXPECT_EQ(a.Release(9) + b.Release(9), 1);
  }
}

TEST_P(DbLocksTest, ConcurrentClientsNeverBothWinACard) {
  constexpr int Cards = 40;
  constexpr int Clients = 3;
  // One counter per card, with card 1 at index 0.
  std::vector<std::atomic<int>> winners(Cards);
  std::atomic<int> failures{0};
  std::vector<std::unique_ptr<QThread>> threads;
  for (int client = 0; client < Clients; ++client) {
    // client is copied because the loop variable changes while the threads run. The other locals
    // are captured by reference and stay alive until the waits below are done.
    threads.emplace_back(QThread::create([&, client] {
      try {
        auto connection = Database().Connect();  // a connection belongs to its thread
        TLockClient lock{*connection, QStringLiteral("client-%1").arg(client)};
        for (int card = 1; card <= Cards; ++card)
          if (lock.TryOpen(card)) ++winners[card - 1];
      } catch (const EDbError&) {
        // An exception must not leave the thread function, so it is counted and checked after the
        // threads have ended.
        ++failures;
      }
    }));
    threads.back()->start();
  }
  for (auto& thread : threads) thread->wait();
  EXPECT_EQ(failures, 0);
  // Nobody releases a card, so 120 attempts must give 40 wins. A 0 would mean that a card went to
  // no one, a 2 that two clients got it.
  for (int card = 0; card < Cards; ++card) EXPECT_EQ(winners[card], 1) << "card " << card + 1;
}

OVL_INSTANTIATE_DB_SUITE(DbLocksTest);

}  // namespace
