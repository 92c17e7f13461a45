/*
 * Checks the event card locks with two holders on separate connections to one database, so that
 * what one holder writes is judged by what the other can then do. A lock is made stale by moving
 * its row's time into the past instead of waiting, which keeps the tests quick. Outcomes are read
 * twice, from the answers of the lock calls and from the holder token in the lock row itself. The
 * last tests leave the plain two-holder setup for missing cards, closed connections and the
 * client's own service connection.
 */
#include "EventCards/OVLEventCardLocksManagerU.h"

#include "Common/OVLCoreU.h"
#include "DAL/OVLDALU.h"
#include "db/OVLLockTestSupport.h"
#include "platform/db/OVLDbDialect.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestDatabase.h"
#include "support/OVLTestLogger.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Locks = TOVLEventCardLocksManager;

// Processes events until ADone answers true or a second has passed.
bool WaitFor(const std::function<bool()>& ADone) {
  // Events are processed here because a timer living in this thread fires only while its event
  // loop is served; a plain sleep would never let a renewal happen. The short sleep keeps the loop
  // from spinning.
  QDeadlineTimer deadline(1000);
  while (!ADone() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  // ADone is asked again after it has answered true, so it must bear being called repeatedly.
  return ADone();
}

class EventCardLocksManagerTest : public TOVLDatabaseTest {
 protected:
  void SetUp() override {
    TOVLDatabaseTest::SetUp();
    // A skip inside the base SetUp returns only from that function, so without this check the code
    // would go on to connect.
    if (IsSkipped()) return;
    FSecond = Database().Connect();
    // Locks are taken only on cards that exist.
    const QString insert = Connection().Dialect().InsertStatement(u"EventCard"_s, {u"ID"_s}, true);
    // Cards 1 to 30 cover the race below, and 31 stays free as a card that never existed.
    for (int card = 1; card <= 30; ++card) Connection().Exec(insert, {card});
    // The holders keep plain pointers to the connections, so they are of use only while the
    // connections live.
    A = {&Connection(), u"holder-a"_s};
    B = {FSecond.get(), u"holder-b"_s};
  }
  void TearDown() override {
    // The interval is shared by all tests of the process. Restoring it here works even when a
    // failed ASSERT leaves a test early.
    Locks::SetRenewalInterval(Locks::DefaultRenewalInterval);
    FSecond.reset();
    TOVLDatabaseTest::TearDown();
  }

  std::unique_ptr<TDbConnection> FSecond;
  TOVLLockHolder A;
  TOVLLockHolder B;
};

TEST_P(EventCardLocksManagerTest, TwoConnectionsRacingGetEachCardOnce) {
  constexpr int Cards = 30;
  // Every other card starts with a stale lock of a client that went away: taking over races as well.
  for (int card = 1; card <= Cards; card += 2) {
    // Cards 1, 3, ... 29 begin with A's stale row and the even ones with no row, so both ways of
    // winning a card are raced.
    ASSERT_TRUE(Locks::TryOpenEventCard(card, A));
    OVLAgeEventCardLock(Connection(), card, 60);
  }
  // Sized once and never grown, since atomics can be neither copied nor moved.
  std::vector<std::atomic<int>> winners(Cards);
  std::atomic<int> failures{0};
  std::vector<std::unique_ptr<QThread>> threads;
  for (const QString& token : {u"racer-1"_s, u"racer-2"_s}) {
    // The token is captured by value: the list it comes from ends with the loop, while the threads
    // may still be running. The other captures are references to locals that outlast the waits
    // below.
    threads.emplace_back(QThread::create([&, token] {
      try {
        auto connection = Database().Connect();  // a connection belongs to its thread
        const TOVLLockHolder holder{connection.get(), token};
        for (int card = 1; card <= Cards; ++card)
          if (Locks::TryOpenEventCard(card, holder)) ++winners[card - 1];
      } catch (...) {
        // An exception leaving the thread's function would end the whole process, so it is counted
        // and checked after the waits.
        ++failures;
      }
    }));
    threads.back()->start();
  }
  for (auto& thread : threads) thread->wait();
  EXPECT_EQ(failures, 0);
  // Zero would mean that neither racer got the card, two that both believe they hold it.
  for (int card = 0; card < Cards; ++card) EXPECT_EQ(winners[card], 1) << "card " << card + 1;
  EXPECT_NE(OVLEventCardLockHolder(Connection(), 1), A.Token);
}

TEST_P(EventCardLocksManagerTest, OldHolderLosesAStaleLockAndLeavesTheNewOne) {
  EXPECT_FALSE(Locks::IsLocked(5, A));
  EXPECT_FALSE(Locks::UpdateLock(5, A));  // no row: nothing renewed, nothing raised
  Locks::DeleteNonActualLocks(5, A);

  ASSERT_TRUE(Locks::TryOpenEventCard(5, A));
  EXPECT_TRUE(Locks::IsLocked(5, B));
  EXPECT_FALSE(Locks::TryOpenEventCard(5, B));
  Locks::DeleteNonActualLocks(5, B);  // an actual lock stays
  EXPECT_TRUE(Locks::UpdateLock(5, A));

  OVLAgeEventCardLock(Connection(), 5, 60);
  EXPECT_FALSE(Locks::IsLocked(5, B));
  // Taking over puts B's token in the row, so A's later renewal and deletion match nothing and
  // answer false instead of touching B's lock.
  ASSERT_TRUE(Locks::TryOpenEventCard(5, B));
  EXPECT_FALSE(Locks::UpdateLock(5, A));
  EXPECT_FALSE(Locks::DeleteLock(5, A));
  EXPECT_EQ(OVLEventCardLockHolder(Connection(), 5), u"holder-b"_s);
  EXPECT_TRUE(Locks::IsLocked(5, A));
  EXPECT_TRUE(Locks::DeleteLock(5, B));
  EXPECT_FALSE(Locks::IsLocked(5, A));

  // A stale lock that nobody took over is removed by the cleanup and still belongs to its holder.
  ASSERT_TRUE(Locks::TryOpenEventCard(6, A));
  OVLAgeEventCardLock(Connection(), 6, 60);
  // Age alone does not cost A the lock: the row still carries its token, so the renewal succeeds.
  // It has to be aged again before the cleanup, which spares actual locks.
  EXPECT_TRUE(Locks::UpdateLock(6, A));
  OVLAgeEventCardLock(Connection(), 6, 60);
  Locks::DeleteNonActualLocks(6, B);
  EXPECT_EQ(OVLEventCardLockHolder(Connection(), 6), QString());
}

TEST_P(EventCardLocksManagerTest, RenewerKeepsTheLockAndReportsItsLossOnce) {
  Locks::SetRenewalInterval(10);
  ASSERT_TRUE(Locks::TryOpenEventCard(3, A));
  // Declared outside the renewer's scope, so a second report during its destruction would still be
  // counted by the check after the block.
  int lost = 0;
  {
    TOVLEventCardLockRenewer renewer(3, A);
    QObject::connect(&renewer, &TOVLEventCardLockRenewer::LockLost, [&](int ACard) {
      EXPECT_EQ(ACard, 3);
      ++lost;
    });
    OVLAgeEventCardLock(Connection(), 3, 60);
    EXPECT_TRUE(WaitFor([&] { return Locks::IsLocked(3, B); })) << "the renewal makes the lock actual again";

    OVLAgeEventCardLock(Connection(), 3, 60);  // the holder stalled: another client takes the card over
    ASSERT_TRUE(Locks::TryOpenEventCard(3, B));
    EXPECT_TRUE(WaitFor([&] { return lost > 0; }));
    EXPECT_FALSE(renewer.IsHeld());
    EXPECT_FALSE(renewer.Release());
  }
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(OVLEventCardLockHolder(Connection(), 3), u"holder-b"_s);

  ASSERT_TRUE(Locks::TryOpenEventCard(4, A));
  { TOVLEventCardLockRenewer renewer(4, A); }  // its end deletes the lock
  EXPECT_FALSE(Locks::IsLocked(4, B));
}

TEST_P(EventCardLocksManagerTest, LockOnACardThatIsNotThereIsRefused) {
  // Card 7 existed and was deleted, card 31 was never inserted; both must be refused with the same
  // message.
  Connection().Exec(u"DELETE FROM \"EventCard\" WHERE \"ID\" = 7"_s);
  for (int card : {7, 31}) {
    try {
      Locks::TryOpenEventCard(card, A);
      ADD_FAILURE() << "a lock on card " << card << " must be refused";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message(),
                u"Событие не найдено в базе данных (идентификатор %1): возможно, оно удалено "
                "другим пользователем.\r\nОбновите список событий."_s.arg(card));
    }
  }
  EXPECT_EQ(Count(u"EventCardLocks"_s), 0);
}

TEST_P(EventCardLocksManagerTest, FailuresRaiseTheServiceErrorAndAreLogged) {
  TScopedTestLogger log;
  FSecond->Close();
  const QList<std::function<void()>> operations = {
      [&] { Locks::TryOpenEventCard(2, B); },
      [&] { Locks::IsLocked(2, B); },
      [&] { Locks::UpdateLock(2, B); },
      [&] { Locks::DeleteLock(2, B); },
      [&] { Locks::DeleteNonActualLocks(2, B); },
      [&] {
        // A holder without any connection must fail with the same text as one whose connection is
        // closed.
        Locks::TryOpenEventCard(2, TOVLLockHolder{nullptr, u"t"_s});
      },
  };
  for (const auto& operation : operations) {
    try {
      operation();
      ADD_FAILURE() << "a lock operation on a closed connection must raise";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message(), TOVLDALService::NoConnectionText);
    }
  }
  // One entry for each operation: a failure is neither swallowed nor logged twice.
  ASSERT_EQ(log.Entries().size(), operations.size());
  const QString first = log.Entries().first();
  EXPECT_TRUE(first.startsWith(u"TOVLDALService.ExecuteQuery: "_s)) << first.toStdString();
  EXPECT_TRUE(first.contains(u"'holder-b'"_s)) << first.toStdString();
}

TEST_P(EventCardLocksManagerTest, ClientHolderUsesTheServiceConnectionAndOneTokenPerProcess) {
  TScopedMessageSink sink;
  OVLCore()->SetConnectionString(Database().ConnectionString());
  // The service opens its own connection to the fixture's database, so locks taken through it show
  // up in Connection() as well.
  OVLCore()->StartUPDB();
  ASSERT_NE(OVLDALService()->GetConnection(), nullptr);
  EXPECT_EQ(TOVLLockHolder::Client().Token, Locks::HolderToken());
  EXPECT_FALSE(Locks::HolderToken().isEmpty());
  ASSERT_TRUE(Locks::TryOpenEventCard(11));
  EXPECT_EQ(OVLEventCardLockHolder(Connection(), 11), Locks::HolderToken());
  EXPECT_FALSE(Locks::TryOpenEventCard(11, B));
  EXPECT_TRUE(Locks::DeleteLock(11));
  OVLCore()->ShutDownDB();
  // Without a holder argument the call depends on the service's connection, which is gone after
  // the shutdown, so it raises instead of answering that the card is free.
  EXPECT_THROW(Locks::IsLocked(11), EDatabaseError);
}

OVL_INSTANTIATE_DB_SUITE(EventCardLocksManagerTest);

}  // namespace
