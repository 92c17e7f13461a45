/*
 * Tests the layer that talks to the database: TDbConnection, its dialect, the transaction and
 * savepoint scopes, and the helpers that render and split SQL. The fixture's tests run on the
 * connection supplied by the test database and use its dialect wherever backends differ, as with
 * identity, dates and blobs. Failures arrive as EDbError, and ErrorOf unpacks them so that tests
 * can compare kind, referring table and server text. The plain tests at the end need no prepared
 * database.
 */
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"
#include "support/OVLTestDatabase.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

class DbConnectionTest : public TOVLDatabaseTest {
 protected:
  // Inserts without an ID and returns the one the database chose. The identity is read on the same
  // connection right after the insert, because a later insert would replace it.
  qint64 InsertOrganizationType(const QString& AName) {
    Connection().Exec(Connection().Dialect().InsertStatement(u"OrganizationType"_s, {u"Name"_s}, false),
                      {AName});
    QSqlQuery id = Connection().Exec(Connection().Dialect().LastIdentityStatement());
    // EXPECT is used because googletest's ASSERT macros return without a value and do not compile
    // in a function that returns one.
    EXPECT_TRUE(id.next());
    return id.value(u"ID"_s).toLongLong();
  }
  int Count(const QString& ATable) {
    QSqlQuery q = Connection().Exec(u"SELECT COUNT(*) FROM "_s + TDbDialect::QuoteName(ATable));
    q.next();
    return q.value(0).toInt();
  }
  // Catches EDbError and lets other exceptions through to googletest. A statement that succeeds
  // records a failure and gives a default error, so callers can go on comparing.
  TDbError ErrorOf(const QString& AStatement, const QVariantList& AValues = {}) {
    try {
      Connection().Exec(AStatement, AValues);
    } catch (const EDbError& e) {
      return e.Error();
    }
    ADD_FAILURE() << "no error from " << AStatement.toStdString();
    return {};
  }
};

TEST_P(DbConnectionTest, IdentityIsReadBackAndNeverReused) {
  EXPECT_EQ(InsertOrganizationType(u"a"_s), 1);
  EXPECT_EQ(InsertOrganizationType(u"b"_s), 2);
  Connection().Exec(u"DELETE FROM \"OrganizationType\" WHERE \"ID\" = ?"_s, {2});
  // A scheme that took the highest ID plus one would hand out 2 again here.
  EXPECT_EQ(InsertOrganizationType(u"c"_s), 3);
}

TEST_P(DbConnectionTest, ExplicitIdInsertKeepsIdAndMovesIdentityOn) {
  const TDbDialect& d = Connection().Dialect();
  Connection().Exec(d.InsertStatement(u"OrganizationType"_s, {u"ID"_s, u"Name"_s}, true), {40, u"kept"_s});
  // An explicit ID need not move the backend's counter, so it is synchronised by hand. The counter
  // then stands at 40 and the next insert gets 41.
  d.ResyncIdentity(Connection(), u"OrganizationType"_s);
  QSqlQuery row = Connection().Exec(u"SELECT \"Name\" FROM \"OrganizationType\" WHERE \"ID\" = ?"_s, {40});
  ASSERT_TRUE(row.next());
  EXPECT_EQ(row.value(0).toString(), u"kept"_s);
  EXPECT_EQ(InsertOrganizationType(u"next"_s), 41);
}

TEST_P(DbConnectionTest, LastIdentityOnAFreshConnectionIsZero) {
  // Callers can rely on getting a row even before the first insert, and read it as 0.
  QSqlQuery id = Connection().Exec(Connection().Dialect().LastIdentityStatement());
  ASSERT_TRUE(id.next());
  EXPECT_EQ(id.value(u"ID"_s).toLongLong(), 0);
}

TEST_P(DbConnectionTest, ValuesRoundTripThroughTheDialect) {
  // A zone far from UTC shows any conversion of the stored date and time fields by the driver.
  qputenv("TZ", "Asia/Vladivostok");
  // The C library takes up the changed TZ variable at this call.
  tzset();
  const TDbDialect& d = Connection().Dialect();
  // The milliseconds would expose a conversion that keeps whole seconds.
  const QDateTime when(QDate(2023, 10, 29), QTime(2, 30, 15, 123));
  // The length 9 is three bytes, five characters of text and the literal's closing zero. Zeros at
  // both ends show whether a blob is cut short or handled as a string.
  const QByteArray blob("\x00\x01\xff text", 9);
  Connection().Exec(
      u"INSERT INTO \"EventCard\" (\"Timestamp\", \"NeedCorrect\", \"RepeatedActionProcessed\") "
      "VALUES (?, ?, ?)"_s,
      {d.DateTimeValue(when), d.BoolValue(true), d.BoolValue(false)});
  // An invalid date must be stored as NULL. The two flags are left out, so the second card also
  // shows what ToBool makes of a column that was never given a value.
  Connection().Exec(u"INSERT INTO \"EventCard\" (\"Timestamp\") VALUES (?)"_s,
                    {d.DateTimeValue(QDateTime())});
  // Card 1 is the first one inserted above, numbered by the database.
  Connection().Exec(u"INSERT INTO \"EventCardAttachment\" (\"EventCardID\", \"Attachment\") VALUES (?, ?)"_s,
                    {1, d.BlobValue(blob)});

  QSqlQuery cards = Connection().Exec(
      u"SELECT \"Timestamp\", \"NeedCorrect\", \"RepeatedActionProcessed\" FROM \"EventCard\" ORDER BY \"ID\""_s);
  ASSERT_TRUE(cards.next());
  EXPECT_EQ(d.ToDateTime(cards.value(0)), when);
  EXPECT_TRUE(d.ToBool(cards.value(1)));
  EXPECT_FALSE(d.ToBool(cards.value(2)));
  ASSERT_TRUE(cards.next());
  // NULL must come back as an invalid date and not as some default moment.
  EXPECT_TRUE(cards.value(0).isNull());
  EXPECT_FALSE(d.ToDateTime(cards.value(0)).isValid());
  EXPECT_FALSE(d.ToBool(cards.value(1)));

  QSqlQuery attachment = Connection().Exec(u"SELECT \"Attachment\" FROM \"EventCardAttachment\""_s);
  ASSERT_TRUE(attachment.next());
  EXPECT_EQ(d.ToBlob(attachment.value(0)), blob);
}

TEST_P(DbConnectionTest, ForeignKeyRefusesDeleteAndNamesReferringTable) {
  // Each parent below is held by exactly one kind of reference: a plain one, one within the same
  // table, or a link table. The expected referring table is therefore unambiguous.
  Database().RunScript(
      uR"(
    INSERT INTO "OrganizationType" ("ID", "Name") VALUES (1, 'type');
    INSERT INTO "Organization" ("ID", "Name", "OrganizationTypeID") VALUES (1, 'root', 1);
    INSERT INTO "Organization" ("ID", "Name", "ParentID") VALUES (2, 'child', 1);
    INSERT INTO "Organization" ("ID", "Name") VALUES (3, 'authority');
    INSERT INTO "EnergyObject" ("ID", "Name") VALUES (1, 'object');
    INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "EnergyObjectID") VALUES (1, 'device', 1);
    INSERT INTO "SecondEquipmentPanel_DispatchersAuthority" ("SecondEquipmentPanelID", "OrganizationID")
      VALUES (1, 3);
  )"_s);
  struct Case {
    QString Statement;
    QVariantList Values;
    QString ReferringTable;
  };
  // The first two cases delete the same row, once with a bound value and once with the value in
  // the text, so both ways of running must report the table. Organization 1 is held by its own
  // child, so the table names itself.
  const QList<Case> cases = {
      {u"DELETE FROM \"EnergyObject\" WHERE \"ID\" = ?"_s, {1}, u"SecondEquipmentPanel"_s},
      {u"DELETE FROM \"EnergyObject\" WHERE \"ID\"=1;"_s, {}, u"SecondEquipmentPanel"_s},
      {u"DELETE FROM \"OrganizationType\" WHERE \"ID\" = ?"_s, {1}, u"Organization"_s},
      {u"DELETE FROM \"Organization\" WHERE \"ID\" = ?"_s, {1}, u"Organization"_s},
      {u"DELETE FROM \"Organization\" WHERE \"ID\" = ?"_s,
       {3},
       u"SecondEquipmentPanel_DispatchersAuthority"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Statement.toStdString());
    const TDbError error = ErrorOf(c.Statement, c.Values);
    EXPECT_EQ(error.Kind, TDbErrorKind::ForeignKey);
    EXPECT_EQ(error.ReferringTable, c.ReferringTable);
    EXPECT_FALSE(error.ServerMessage.isEmpty());
  }
  // None of the refused deletes may have removed a row.
  EXPECT_EQ(Count(u"Organization"_s), 3);

  // A reference to a missing row is refused too, but names no referring table.
  const TDbError insert =
      ErrorOf(u"INSERT INTO \"SecondEquipmentPanel\" (\"ID\", \"EnergyObjectID\") VALUES (?, ?)"_s, {50, 99});
  // The code and server text are printed on failure, as the kind alone does not tell what the
  // driver reported.
  EXPECT_EQ(insert.Kind, TDbErrorKind::ForeignKey)
      << insert.Code.toStdString() << " " << insert.ServerMessage.toStdString();
  EXPECT_TRUE(insert.ReferringTable.isEmpty());
}

TEST_P(DbConnectionTest, APreparedStatementRunsAgainWithEachRunsValues) {
  Database().RunScript(
      uR"(
    INSERT INTO "OrganizationType" ("ID", "Name") VALUES (1, 'used');
    INSERT INTO "OrganizationType" ("ID", "Name") VALUES (2, 'free');
    INSERT INTO "OrganizationType" ("ID", "Name") VALUES (3, 'free too');
    INSERT INTO "Organization" ("ID", "Name", "OrganizationTypeID") VALUES (1, 'root', 1);
  )"_s);
  const QString remove = u"DELETE FROM \"OrganizationType\" WHERE \"ID\" = ?"_s;
  // The result is the number of affected rows: 1 for the first run, then 0 because row 2 is
  // already gone. The zero also proves that the second run did not fail.
  EXPECT_EQ(Connection().ExecPrepared(remove, {2}), 1);
  EXPECT_EQ(Connection().ExecPrepared(remove, {2}), 0);
  // A refused run leaves the statement usable.
  try {
    Connection().ExecPrepared(remove, {1});
    ADD_FAILURE() << "the referenced row was deleted";
  } catch (const EDbError& e) {
    EXPECT_EQ(e.Error().Kind, TDbErrorKind::ForeignKey);
    EXPECT_EQ(e.Error().ReferringTable, u"Organization"_s);
  }
  // Types 1 and 3 remain, the first because its delete was refused.
  EXPECT_EQ(Count(u"OrganizationType"_s), 2);
  // Prepared statements go with the connection; a reopened one prepares again.
  Connection().Close();
  ASSERT_TRUE(Connection().Open());
  // Row 3 is free, so the delete affects one row and leaves the referenced type 1.
  EXPECT_EQ(Connection().ExecPrepared(remove, {3}), 1);
  EXPECT_EQ(Count(u"OrganizationType"_s), 1);
}

TEST_P(DbConnectionTest, ClassifiesUniqueAndOtherErrors) {
  // Takes ID 1, which the explicit insert below then tries to use again.
  InsertOrganizationType(u"a"_s);
  const TDbError duplicate = ErrorOf(
      Connection().Dialect().InsertStatement(u"OrganizationType"_s, {u"ID"_s, u"Name"_s}, true), {1, u"b"_s});
  EXPECT_EQ(duplicate.Kind, TDbErrorKind::Unique);

  const TDbError missing = ErrorOf(u"SELECT * FROM \"NoSuchTable\""_s);
  EXPECT_EQ(missing.Kind, TDbErrorKind::Other);
  EXPECT_TRUE(missing.ServerMessage.contains(u"NoSuchTable"_s)) << missing.ServerMessage.toStdString();
}

TEST_P(DbConnectionTest, ClosedConnectionRaisesAndRunsNothing) {
  Connection().Close();
  const TDbError error = ErrorOf(u"INSERT INTO \"OrganizationType\" (\"Name\") VALUES ('x')"_s);
  EXPECT_EQ(error.Kind, TDbErrorKind::NotOpen);
  // Reopened to look at the table: the refused insert must be neither stored nor kept back and run
  // on opening.
  ASSERT_TRUE(Connection().Open());
  EXPECT_EQ(Count(u"OrganizationType"_s), 0);
}

TEST_P(DbConnectionTest, TransactionScopes) {
  const auto insert = [&](const QString& AName) {
    Connection().Exec(u"INSERT INTO \"OrganizationType\" (\"Name\") VALUES (?)"_s, {AName});
  };
  {  // not committed: rolled back
    // The destructor does the rollback when Commit was not reached.
    TDbTransaction transaction(Connection());
    insert(u"lost"_s);
  }
  EXPECT_EQ(Count(u"OrganizationType"_s), 0);
  {  // an inner scope that fails takes the outer one with it
    TDbTransaction outer(Connection());
    insert(u"outer"_s);
    {
      TDbTransaction inner(Connection());
      insert(u"inner"_s);
    }
    // The inner scope ended without Commit, so the outer one can no longer commit and says so by
    // throwing. Its own row is lost as well.
    EXPECT_THROW(outer.Commit(), EDbError);
  }
  EXPECT_EQ(Count(u"OrganizationType"_s), 0);
  {  // nested scopes that commit are one transaction
    TDbTransaction outer(Connection());
    insert(u"outer"_s);
    {
      TDbTransaction inner(Connection());
      insert(u"inner"_s);
      inner.Commit();
    }
    // The depth counts open scopes, so it is back to 1 once the inner one has ended. Its Commit
    // did not end the real transaction, which waits for the outer one.
    EXPECT_EQ(Connection().TransactionDepth(), 1);
    outer.Commit();
  }
  EXPECT_EQ(Connection().TransactionDepth(), 0);
  EXPECT_EQ(Count(u"OrganizationType"_s), 2);
  // A failed statement inside a scope: the scope rolls everything back and the connection stays usable.
  try {
    TDbTransaction transaction(Connection());
    insert(u"third"_s);
    // Type 999 does not exist, so this throws and Commit is skipped. The scope is destroyed before
    // the handler runs, so by the count below the row named third is already rolled back and the
    // two earlier ones remain.
    Connection().Exec(u"INSERT INTO \"Organization\" (\"OrganizationTypeID\") VALUES (?)"_s, {999});
    transaction.Commit();
    ADD_FAILURE() << "the insert should fail";
  } catch (const EDbError&) {
  }
  EXPECT_EQ(Count(u"OrganizationType"_s), 2);
}

TEST_P(DbConnectionTest, ASavepointThatFailsIsUndoneAloneAndTheTransactionGoesOn) {
  const auto insert = [&](const QString& AName) {
    Connection().Exec(u"INSERT INTO \"OrganizationType\" (\"Name\") VALUES (?)"_s, {AName});
  };
  // The braces matter: with parentheses the statement would be read as a declaration of a function
  // named Connection, and nothing would be constructed.
  EXPECT_THROW(TDbSavepoint{Connection()}, EDbError);  // outside a transaction
  {
    TDbTransaction batch(Connection());
    insert(u"before"_s);
    try {  // a failed statement inside an inner scope of the savepoint
      // On the exception the inner transaction is destroyed first and the savepoint after it. A
      // failed inner scope would normally doom the outer transaction, but the savepoint confines
      // the damage to its own part, so batch can still commit.
      TDbSavepoint part(Connection());
      insert(u"lost"_s);
      TDbTransaction inner(Connection());
      Connection().Exec(u"INSERT INTO \"Organization\" (\"OrganizationTypeID\") VALUES (?)"_s, {999});
      inner.Commit();
      part.Release();
      ADD_FAILURE() << "the insert should fail";
    } catch (const EDbError&) {
    }
    {
      TDbSavepoint part(Connection());
      insert(u"after"_s);
      part.Release();
    }
    batch.Commit();
  }
  QSqlQuery names = Connection().Exec(u"SELECT \"Name\" FROM \"OrganizationType\" ORDER BY \"ID\""_s);
  QStringList stored;
  while (names.next()) stored.append(names.value(0).toString());
  // The row named lost is gone, while the rows before and after the failed part were stored by one
  // commit.
  EXPECT_EQ(stored, (QStringList{u"before"_s, u"after"_s}));
}

TEST_P(DbConnectionTest, CommittedRowsAreSeenByAnotherConnection) {
  // Opened before the insert, so it must pick up a change made during its lifetime.
  auto other = Database().Connect();
  {
    TDbTransaction transaction(Connection());
    Connection().Exec(u"INSERT INTO \"OrganizationType\" (\"Name\") VALUES ('x')"_s);
    transaction.Commit();
  }
  QSqlQuery q = other->Exec(u"SELECT \"Name\" FROM \"OrganizationType\""_s);
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), u"x"_s);
}

OVL_INSTANTIATE_DB_SUITE(DbConnectionTest);

TEST(DbConnectionOpen, MissingSqliteFileIsRefusedAndNotCreated) {
  QTemporaryDir folder;
  TDbConnectionParams params;
  // SQLite creates a missing file by default, so a wrong path could otherwise pass as a new, empty
  // database.
  params.Database = folder.filePath(u"none.sqlite"_s);
  TDbConnection connection(params);
  EXPECT_FALSE(connection.Open());
  EXPECT_EQ(connection.LastError().Kind, TDbErrorKind::Connection);
  EXPECT_FALSE(QFileInfo::exists(params.Database));
}

TEST(DbConnectionOpen, ServerThatIsDownGivesConnectionError) {
  const int port = 1;  // privileged and unused: the connection is refused at once
  TDbConnectionParams params;
  params.Backend = TDbBackend::PostgreSQL;
  params.Host = u"127.0.0.1"_s;
  params.Port = port;
  params.Database = u"OVL"_s;
  params.User = u"vor"_s;
  params.Password = u"secret-password"_s;
  // Bounds the wait if the connection attempt is not refused at once.
  params.ConnectTimeoutSeconds = 2;
  TDbConnection connection(params);
  EXPECT_FALSE(connection.Open());
  EXPECT_EQ(connection.LastError().Kind, TDbErrorKind::Connection);
  EXPECT_FALSE(connection.LastError().ServerMessage.isEmpty());
  // The message may end up in logs or on screen, so it must not repeat the password.
  EXPECT_FALSE(connection.LastError().ServerMessage.contains(u"secret-password"_s));
}

TEST(DbStatements, RenderPutsValuesInPlace) {
  struct Case {
    QString Statement;
    QVariantList Values;
    QString Expected;
  };
  // A quote in a value is doubled, so it's becomes 'it''s'. Question marks inside literals and
  // quoted names are not placeholders and use up no value. Booleans turn into 1, and byte arrays
  // show just their size, which keeps attachments out of the text. When values run out, the
  // remaining placeholder stays as it is.
  const QList<Case> cases = {
      {u"UPDATE \"T\" SET \"A\" = ?, \"B\" = ? WHERE \"ID\" = ?"_s,
       {u"it's"_s, QVariant(), 5},
       u"UPDATE \"T\" SET \"A\" = 'it''s', \"B\" = NULL WHERE \"ID\" = 5"_s},
      {u"SELECT '?' FROM \"a?\" WHERE x = ?"_s, {2.5}, u"SELECT '?' FROM \"a?\" WHERE x = 2.5"_s},
      {u"INSERT INTO \"T\" VALUES (?, ?, ?)"_s,
       {true, QByteArray("abc"), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5, 6))},
       u"INSERT INTO \"T\" VALUES (1, <3 bytes>, '2020-01-02 03:04:05.006')"_s},
      {u"SELECT ?, ?"_s, {1}, u"SELECT 1, ?"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(OVLRenderStatement(c.Statement, c.Values), c.Expected);
}

TEST(DbStatements, ScriptSplitKeepsQuotedAndDollarBodies) {
  // Semicolons appear in a comment, a quoted name, string literals and a dollar-quoted body, and
  // none of these may split. The blank line with a lone semicolon must not yield an empty
  // statement, and the last statement counts although nothing ends it.
  const QString script =
      uR"(-- a comment; with a semicolon
CREATE TABLE "a;b" ("x" text DEFAULT 'p;q');
CREATE FUNCTION f() RETURNS int LANGUAGE plpgsql AS $$ BEGIN RETURN 1; END $$;

;INSERT INTO "a;b" VALUES ('it''s; fine'))"_s;
  const QStringList statements = OVLSplitSqlScript(script);
  // ASSERT stops here on a wrong count, since the lines below index the list.
  ASSERT_EQ(statements.size(), 3);
  EXPECT_EQ(statements[0], uR"(CREATE TABLE "a;b" ("x" text DEFAULT 'p;q'))"_s);
  EXPECT_EQ(statements[1],
            u"CREATE FUNCTION f() RETURNS int LANGUAGE plpgsql AS $$ BEGIN RETURN 1; END $$"_s);
  EXPECT_EQ(statements[2], uR"(INSERT INTO "a;b" VALUES ('it''s; fine'))"_s);
}

}  // namespace
