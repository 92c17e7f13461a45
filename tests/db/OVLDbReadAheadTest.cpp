#include "platform/db/OVLDbReadAhead.h"

#include "platform/db/OVLDbDialect.h"
#include "support/OVLTestDatabase.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString KSelect = u"SELECT \"ID\", \"Name\" FROM \"OrganizationType\" ORDER BY \"ID\""_s;

class DbReadAheadTest : public TOVLDatabaseTest {
 protected:
  // ACount rows; every third name is NULL.
  void Fill(int ACount) {
    TDbTransaction transaction(Connection());
    const QString insert = Connection().Dialect().InsertStatement(u"OrganizationType"_s, {u"Name"_s}, false);
    for (int i = 0; i < ACount; ++i)
      Connection().Exec(insert, {i % 3 == 0 ? QVariant() : QVariant(u"тип %1"_s.arg(i))});
    transaction.Commit();
  }
  // Every row as "ID|Name" (NULL as "-").
  static QStringList Rows(TDbRows& ARows) {
    QStringList rows;
    while (ARows.Next())
      rows.append(ARows.Value(0).toString() + u'|' +
                  (ARows.Value(1).isNull() ? u"-"_s : ARows.Value(1).toString()));
    return rows;
  }
};

TEST_P(DbReadAheadTest, GivesTheRowsOfTheConnectionAcrossBlocks) {
  TDbReadAhead ahead(Database().Params());
  int filled = 0;
  // Around the short first blocks and the full ones; opened waiting for the statement and not.
  for (int count : {0, 1, 31, 32, 33, 161, 1023, 1024, 1025, 2500}) {
    Fill(count - filled);
    filled = count;
    std::unique_ptr<TDbRows> direct = TDbRows::FromQuery(Connection().Exec(KSelect));
    const QStringList expected = Rows(*direct);
    ASSERT_EQ(expected.size(), count);
    for (bool waitStarted : {true, false}) {
      std::unique_ptr<TDbRows> rows = ahead.Open(KSelect, waitStarted);
      ASSERT_NE(rows, nullptr);
      if (waitStarted) {
        EXPECT_EQ(rows->Record().count(), 2);
        EXPECT_EQ(rows->Record().fieldName(1), u"Name"_s);
      }
      EXPECT_EQ(Rows(*rows), expected) << count << " rows";
      EXPECT_FALSE(rows->Next()) << "past the end stays past the end";
      EXPECT_EQ(rows->Record().fieldName(0), u"ID"_s);
    }
  }
}

TEST_P(DbReadAheadTest, ServesOneStatementAtATimeAndLetsGoOfAnAbandonedOne) {
  Fill(20000);  // far more than the worker holds ahead, so it is waiting when the rows are dropped
  TDbReadAhead ahead(Database().Params());
  {
    std::unique_ptr<TDbRows> first = ahead.Open(KSelect);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->Next());
    EXPECT_EQ(ahead.Open(KSelect), nullptr) << "busy with the first statement";
  }
  std::unique_ptr<TDbRows> again = ahead.Open(KSelect);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Rows(*again).size(), 20000);
}

TEST_P(DbReadAheadTest, RowsOpenedWithoutWaitingOutliveTheirWorker) {
  Fill(3);
  for (int round = 0; round < 20; ++round) {
    std::unique_ptr<TDbRows> rows;
    {
      TDbReadAhead ahead(Database().Params());
      ahead.WaitConnected();
      rows = ahead.Open(KSelect, false);
      ASSERT_NE(rows, nullptr);
    }  // stopped at once, whether or not the worker took the statement yet
    // The rows, or the stop's failure; never a wait without end.
    try {
      EXPECT_EQ(Rows(*rows).size(), 3) << "round " << round;
    } catch (const EDbError&) {
    }
    rows.reset();
  }
}

TEST_P(DbReadAheadTest, AFailedStatementRaisesAndTheWorkerGoesOn) {
  Fill(3);
  TDbReadAhead ahead(Database().Params());
  const QString failing = u"SELECT * FROM \"NoSuchTable\""_s;
  EXPECT_THROW(ahead.Open(failing), EDbError);
  std::unique_ptr<TDbRows> rows = ahead.Open(KSelect);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(Rows(*rows).size(), 3);
  rows.reset();

  // Opened without waiting: the failure comes with the first look at the rows, whichever it is, and
  // never passes for an empty result.
  for (int look = 0; look < 3; ++look) {
    std::unique_ptr<TDbRows> started = ahead.Open(failing, false);
    ASSERT_NE(started, nullptr);
    if (look == 0) {
      EXPECT_THROW(started->WaitStarted(), EDbError);
    } else if (look == 1) {
      EXPECT_THROW(started->Record(), EDbError);
    }
    EXPECT_THROW(started->Next(), EDbError) << "look " << look;
  }
  rows = ahead.Open(KSelect, false);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(Rows(*rows).size(), 3);
}

TEST_P(DbReadAheadTest, SeesCommittedRowsOnly) {
  Fill(2);
  TDbReadAhead ahead(Database().Params());
  TDbTransaction transaction(Connection());
  Connection().Exec(u"DELETE FROM \"OrganizationType\""_s);
  std::unique_ptr<TDbRows> rows = ahead.Open(KSelect);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(Rows(*rows).size(), 2) << "the open transaction's delete is not the worker's to see";
}

TEST_P(DbReadAheadTest, TheThreadsStepsRunInTheWaitsWithoutChangingTheRows) {
  Fill(20000);  // far more blocks than the worker holds ahead: the reader catches up with it
  std::unique_ptr<TDbRows> direct = TDbRows::FromQuery(Connection().Exec(KSelect));
  const QStringList expected = Rows(*direct);
  TDbReadAhead ahead(Database().Params());
  TDbReadAhead other(Database().Params());
  struct TCase {
    const char* Name;
    int Last;     // the step that returns false, or throws
    bool Throws;  // whether that step throws instead
  };
  const TCase cases[] = {{"steps to spare", 1000000, false}, {"two steps", 2, false}, {"throws", 2, true}};
  int allSteps = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    int steps = 0;
    bool nested = false;
    QStringList readInStep;
    {
      TDbWaitWork work([&] {
        ++steps;
        // A read inside a step waits without running steps.
        if (steps == 1) {
          std::unique_ptr<TDbRows> rows = other.Open(KSelect, false);
          if (rows) readInStep = Rows(*rows);
        }
        nested = nested || TDbWaitWork::Pending();
        if (steps == c.Last && c.Throws) throw std::runtime_error("step");
        return steps < c.Last;
      });
      std::unique_ptr<TDbRows> rows = ahead.Open(KSelect, false);
      ASSERT_NE(rows, nullptr);
      // How often the reader waits is the worker's pace: the outcome holds for any number of steps.
      QStringList read;
      bool threw = false;
      try {
        read = Rows(*rows);
      } catch (const std::runtime_error&) {
        threw = true;
      }
      EXPECT_EQ(threw, c.Throws && steps == c.Last);
      if (threw) {
        rows.reset();
        rows = ahead.Open(KSelect, false);
        ASSERT_NE(rows, nullptr);
        read = Rows(*rows);
      }
      EXPECT_EQ(read, expected);
      if (steps == c.Last) {
        EXPECT_FALSE(TDbWaitWork::Pending()) << "no steps after the last";
      }
    }
    EXPECT_LE(steps, c.Last);
    EXPECT_FALSE(nested);
    if (steps > 0) {
      EXPECT_EQ(readInStep, expected);
    }
    // Past its scope no step runs.
    const int before = steps;
    std::unique_ptr<TDbRows> after = ahead.Open(KSelect, false);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(Rows(*after).size(), expected.size());
    EXPECT_EQ(steps, before);
    allSteps += steps;
  }
  EXPECT_GT(allSteps, 0) << "the reader never waited for its worker";
}

OVL_INSTANTIATE_DB_SUITE(DbReadAheadTest);

TEST(DbReadAhead, IsOnlyOfferedWhereASecondConnectionSeesTheSameData) {
  const struct {
    TDbBackend Backend;
    QString Database;
    bool Expected;
  } cases[] = {
      {TDbBackend::SQLite, u"/var/lib/ovl/OVL.sqlite"_s, true},
      {TDbBackend::SQLite, u":memory:"_s, false},
      {TDbBackend::SQLite, u""_s, false},
      {TDbBackend::SQLite, u"file::memory:?cache=shared"_s, false},
      {TDbBackend::SQLite, u"file:ovl?mode=memory&cache=shared"_s, false},
      {TDbBackend::PostgreSQL, u"OVL"_s, true},
  };
  for (const auto& c : cases) {
    TDbConnectionParams params;
    params.Backend = c.Backend;
    params.Database = c.Database;
    EXPECT_EQ(TDbReadAhead::CanReadAhead(params), c.Expected) << c.Database.toStdString();
  }
}

// Every storage class of a SQLite column, as the worker hands it over and as the connection's own query
// gives it: the same kind of value, equal, NULL as NULL; texts selected as bytes and marked come decoded.
TEST(DbReadAhead, GivesEverySQLiteValueAsTheConnectionsQueryDoes) {
  TOVLTestDatabase database(TDbBackend::SQLite, false);
  const std::unique_ptr<TDbConnection> connection = database.Connect();
  connection->Exec(
      u"CREATE TABLE \"Kinds\" (\"ID\" INTEGER PRIMARY KEY, \"I\" INTEGER, \"R\" REAL, "
      u"\"T\" TEXT, \"B\" BLOB, \"Any\")"_s);
  const struct {
    const char* Values;
  } inserted[] = {
      {"1, 7, 2.5, 'abc', x'0102', 'z'"},
      {"2, NULL, NULL, NULL, NULL, NULL"},
      {"3, '12a', 'x', 5, 6.5, x'00ff'"},  // values of another class than declared
      {"4, -9223372036854775808, 1e308, '', x'', 9223372036854775807"},  // bounds, empty text and bytes
      {"5, 0, -0.0, 'Подстанция «Северная» 𝄞', 'ПС', 3.25"},  // two-, three- and four-byte characters
      {"6, 1, 0.1, CAST(x'c328' AS TEXT), CAST(x'ff' AS TEXT), 'a'"},  // bytes that are not UTF-8
  };
  for (const auto& row : inserted)
    connection->Exec(u"INSERT INTO \"Kinds\" VALUES ("_s + QString::fromUtf8(row.Values) + u')');
  const struct {
    QString Statement;
    QVariantList Values;
    QStringList Utf8;
  } cases[] = {
      {u"SELECT * FROM \"Kinds\" ORDER BY \"ID\""_s, {}, {}},
      {u"SELECT \"ID\", CAST(\"T\" AS BLOB) AS \"T\", CAST(\"Any\" AS BLOB) AS \"Any\", \"B\" FROM \"Kinds\" "
       u"ORDER BY \"ID\""_s,
       {},
       {u"T"_s, u"Any"_s}},
      {u"SELECT * FROM \"Kinds\" WHERE \"ID\" >= ? AND \"ID\" <> ? AND (\"T\" = ? OR \"R\" < ? OR \"B\" = ? "
       u"OR ? "
       u"IS NULL) ORDER BY \"ID\""_s,
       {2, qlonglong(3), u"abc"_s, 1.0, QByteArray("\x01\x02", 2), QVariant()},
       {}},
  };
  TDbReadAhead ahead(database.Params());
  for (const auto& c : cases) {
    QSqlQuery query = connection->Exec(c.Statement, c.Values);
    std::unique_ptr<TDbRows> rows = ahead.Open(c.Statement, true, {c.Values, c.Utf8, {}, 0});
    ASSERT_NE(rows, nullptr);
    const int columns = query.record().count();
    ASSERT_EQ(rows->Record().count(), columns) << c.Statement.toStdString();
    int count = 0;
    while (query.next()) {
      ASSERT_TRUE(rows->Next()) << "row " << count;
      for (int i = 0; i < columns; ++i) {
        EXPECT_EQ(rows->Record().fieldName(i), query.record().fieldName(i));
        QVariant expected = query.value(i);
        if (c.Utf8.contains(query.record().fieldName(i)) && expected.typeId() == QMetaType::QByteArray)
          expected = QString::fromUtf8(expected.toByteArray());
        const QVariant& value = rows->Value(i);
        const std::string where = c.Statement.left(30).toStdString() + ", row " + std::to_string(count) +
                                  ", column " + std::to_string(i);
        EXPECT_EQ(value.typeId(), expected.typeId()) << where;
        EXPECT_EQ(value.isNull(), expected.isNull()) << where;
        EXPECT_EQ(value, expected) << where;
      }
      ++count;
    }
    EXPECT_FALSE(rows->Next());
    EXPECT_GT(count, 0);
  }
}

TEST(DbReadAhead, AWorkerThatCannotConnectOffersNoRows) {
  TDbConnectionParams params;
  params.Backend = TDbBackend::SQLite;
  params.Database = u"/nonexistent-folder/OVL.sqlite"_s;
  TDbReadAhead ahead(params);
  ahead.WaitConnected();
  EXPECT_FALSE(ahead.IsConnecting());
  EXPECT_TRUE(ahead.IsUnavailable());
  EXPECT_EQ(ahead.Open(KSelect), nullptr);
}

}  // namespace
