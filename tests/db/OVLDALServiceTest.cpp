/*
 * Checks how TOVLDALService runs statements and turns driver failures into exceptions with user
 * texts, log entries, and a returned query or null. The fixture fills a small set of linked rows,
 * installs a provider of table titles and captures the log; MessageOf runs a statement and hands
 * back the text of the expected exception. Some tests break real constraints, locks or
 * connections, while others give ExecuteDbOperation a callback that throws a prepared EDbError.
 * The title provider is static state shared between tests, so TearDown has to clear it.
 */
#include "Common/OVLCoreU.h"
#include "DAL/DALIntfU.h"
#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestDatabase.h"
#include "support/OVLTestLogger.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DALServiceTest : public TOVLDatabaseTest {
 protected:
  void SetUp() override {
    TOVLDatabaseTest::SetUp();
    // The return comes before FInstalled is set. googletest runs TearDown even after a skip in
    // SetUp, and the flag then keeps it from undoing what was not installed.
    if (IsSkipped()) return;
    FInstalled = true;
    FLog = std::make_unique<TScopedTestLogger>();
    // Maps a table to the title used in refusal texts. The first title ends in a space that the
    // expected messages do not have, so the trimming is tested as well. Organization and the link
    // table are left out on purpose of the cases that expect the general text.
    TOVLDALService::SetClassifiersTableNamesProvider([] {
      return QHash<QString, QString>{{u"SecondEquipmentPanel"_s, u"Устройства VOR "_s},
                                     {u"OrganizationType"_s, u"Типы организаций"_s}};
    });
    // Object 1 is held by device 1, organization 1 by its child 2, and organization 3 by the link
    // table. Nothing refers to organization 2, which is why a later test can delete it.
    Database().RunScript(
        uR"(
      INSERT INTO "Organization" ("ID", "Name") VALUES (1, 'root');
      INSERT INTO "Organization" ("ID", "Name", "ParentID") VALUES (2, 'child', 1);
      INSERT INTO "Organization" ("ID", "Name") VALUES (3, 'authority');
      INSERT INTO "EnergyObject" ("ID", "Name") VALUES (1, 'object');
      INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "EnergyObjectID") VALUES (1, 'device', 1);
      INSERT INTO "SecondEquipmentPanel_DispatchersAuthority" ("SecondEquipmentPanelID", "OrganizationID")
        VALUES (1, 3);
    )"_s);
  }
  void TearDown() override {
    // Runs before the base TearDown, in reverse order of SetUp.
    if (FInstalled) {
      TOVLDALService::SetClassifiersTableNamesProvider({});
      FLog.reset();
    }
    TOVLDatabaseTest::TearDown();
  }
  // E cannot be deduced and must be named by the caller; classes derived from it are accepted too.
  // With no exception, or one of another class, the failure is recorded here and an empty string
  // returned, so the caller's comparison still has a value to work on.
  template <class E>
  QString MessageOf(const QString& AStatement, const QVariantList& AValues = {},
                    TOVLExpectRows AExpect = TOVLExpectRows::Any) {
    try {
      TOVLDALService::ExecuteQuery(&Connection(), AStatement, AValues, AExpect);
    } catch (const E& e) {
      return e.Message();
    } catch (const Exception& e) {
      ADD_FAILURE() << "another exception class: " << e.ClassName().toStdString();
      return {};
    }
    ADD_FAILURE() << "no exception";
    return {};
  }

  const QStringList& Logged() const { return FLog->Entries(); }

  std::unique_ptr<TScopedTestLogger> FLog;
  bool FInstalled = false;
};

TEST_P(DALServiceTest, RefusedDeletesNameTheReferringBook) {
  struct Case {
    QString Statement;
    QVariantList Values;
    QString Message;
  };
  // The first delete is blocked by a table that has a title, so the text names it; the other two
  // get the general wording.
  const QList<Case> cases = {
      {u"DELETE FROM \"EnergyObject\" WHERE \"ID\" = ?"_s,
       {1},
       u"Элемент не может быть удален, так как существуют записи в таблице \"Устройства VOR\" связанные с "
       u"ним. "
       "Для осуществления операции попробуйте обновить список событий, либо перезапустите ПК \"Тэкрон\"."_s},
      // a link table and a tree table are not flat books
      {u"DELETE FROM \"Organization\" WHERE \"ID\" = ?"_s,
       {3},
       u"Элемент не может быть удален, поскольку в базе существуют ссылки на него."_s},
      {u"DELETE FROM \"Organization\" WHERE \"ID\" = ?"_s,
       {1},
       u"Элемент не может быть удален, поскольку в базе существуют ссылки на него."_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Statement.toStdString());
    EXPECT_EQ(MessageOf<EOVLDBForeignKeyConstraint>(c.Statement, c.Values), c.Message);
  }
  // The bound value 1 appears in place of the placeholder. value(0) yields an empty string when
  // nothing was logged, so the check fails instead of reading past the end.
  EXPECT_EQ(Logged().value(0),
            u"TOVLDALService.ExecuteQuery: DELETE FROM \"EnergyObject\" WHERE \"ID\" = 1"_s);
  // One entry per refused statement, with no second one from a retry or an outer handler.
  EXPECT_EQ(Logged().size(), cases.size());
}

TEST_P(DALServiceTest, OtherFailuresCarryTheServerMessage) {
  // Object 99 does not exist, so the insert breaks a reference, yet it must surface as a general
  // database error.
  const QString message = MessageOf<EDatabaseError>(
      u"INSERT INTO \"SecondEquipmentPanel\" (\"ID\", \"EnergyObjectID\") VALUES (?, ?)"_s, {7, 99});
  EXPECT_TRUE(message.startsWith(TOVLDALService::DatabaseErrorText + u"\r\n"_s)) << message.toStdString();
  // The line break takes two of the ten characters, so more than eight must come from the server.
  EXPECT_GT(message.size(), TOVLDALService::DatabaseErrorText.size() + 10);
  EXPECT_EQ(Logged(), QStringList{u"TOVLDALService.ExecuteQuery: INSERT INTO \"SecondEquipmentPanel\" "
                                  "(\"ID\", \"EnergyObjectID\") VALUES (7, 99)"_s});

  // The server's wording differs between backends, so the check stops at the common lead.
  const QString syntax = MessageOf<EDatabaseError>(u"SELEC 1"_s);
  EXPECT_TRUE(syntax.startsWith(TOVLDALService::DatabaseErrorText));
}

// Only a refused DELETE speaks of deletion; a reference broken by any other statement is a database error
// with the server's reason.
TEST_P(DALServiceTest, ReferenceFailuresOutsideDeletesAreDatabaseErrors) {
  const QString lead = TOVLDALService::DatabaseErrorText + u"\r\n"_s;
  // Device 1 still points to object 1, so moving its key to 5 is refused.
  const QString moved =
      MessageOf<EDatabaseError>(u"UPDATE \"EnergyObject\" SET \"ID\" = ? WHERE \"ID\" = ?"_s, {5, 1});
  EXPECT_TRUE(moved.startsWith(lead)) << moved.toStdString();
  EXPECT_GT(moved.size(), lead.size());

  struct Case {
    QString Statement;
    QString ReferringTable;
    bool Deletion;
    QString Message;
  };
  // The first case has no table name and falls back to a general deletion text. The second has
  // leading spaces and lower case and must still count as a DELETE. The third has a table with a
  // title, which must be ignored because the statement is an UPDATE.
  const QList<Case> cases = {
      {u"DELETE FROM \"EnergyObject\" WHERE \"ID\"=1;"_s,
       {},
       true,
       u"Удаление записи невозможно: имеются связанные или дочерние элементы."_s},
      {u"  delete from \"EnergyObject\" WHERE \"ID\"=1;"_s, u"SecondEquipmentPanel"_s, true,
       u"Элемент не может быть удален, так как существуют записи в таблице \"Устройства VOR\" связанные с "
       u"ним. "
       "Для осуществления операции попробуйте обновить список событий, либо перезапустите ПК \"Тэкрон\"."_s},
      {u"UPDATE \"EnergyObject\" SET \"ID\"=5 WHERE \"ID\"=1;"_s, u"SecondEquipmentPanel"_s, false,
       lead + u"refused by the server"_s},
      {u"INSERT INTO \"SecondEquipmentPanel\" (\"EnergyObjectID\") VALUES (9);"_s,
       {},
       false,
       lead + u"refused by the server"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Statement.toStdString());
    QString message;
    try {
      // The callback stands in for the database work and throws at once, so the statement text is
      // never run and serves to choose the message and the log entry. This makes the outcome the
      // same on every backend.
      TOVLDALService::ExecuteDbOperation(&Connection(), c.Statement, [&c](TDbConnection&) {
        throw EDbError({TDbErrorKind::ForeignKey, u"23503"_s, u"refused by the server"_s, c.ReferringTable});
      });
      ADD_FAILURE() << "no exception";
    } catch (const EOVLDBForeignKeyConstraint& e) {
      // The handler that is reached shows which class was thrown. The narrower one stands first so
      // that it would win even if the classes were related.
      EXPECT_TRUE(c.Deletion);
      message = e.Message();
    } catch (const EDatabaseError& e) {
      EXPECT_FALSE(c.Deletion);
      message = e.Message();
    }
    EXPECT_EQ(message, c.Message);
  }
}

TEST_P(DALServiceTest, ClosedConnectionRaisesInsteadOfDroppingTheEdit) {
  Connection().Close();
  EXPECT_EQ(MessageOf<EDatabaseError>(u"UPDATE \"Organization\" SET \"Name\" = ? WHERE \"ID\" = ?"_s,
                                      {u"new"_s, 1}),
            TOVLDALService::NoConnectionText);
  // The refused edit is logged too. The count is taken before the call with a null connection, so
  // it covers the closed one alone.
  EXPECT_EQ(Logged().size(), 1);
  try {
    TOVLDALService::ExecuteQuery(nullptr, u"SELECT 1"_s);
    ADD_FAILURE() << "no connection must raise";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), TOVLDALService::NoConnectionText);
  }
}

// A database that another process holds, or whose folder cannot be written, is named with SQLite's own
// words instead of being taken for a lost connection.
TEST_P(DALServiceTest, LockedOrUnwritableDatabaseIsNamed) {
  if (GetParam() != TDbBackend::SQLite) GTEST_SKIP() << "files and locks of SQLite";
  const QString update = u"UPDATE \"Organization\" SET \"Name\" = ? WHERE \"ID\" = ?"_s;
  // The journal cannot be created, as in a read-only folder (permissions do not stop root): its name leads
  // into a folder that is not there.
  const QString journal = Database().Params().Database + u"-journal"_s;
  ASSERT_TRUE(QFile::link(Database().Params().Database + u"-none/journal"_s, journal));
  EXPECT_EQ(MessageOf<EDatabaseError>(update, {u"new"_s, 1}).toStdString(),
            QString(TOVLDALService::ReadOnlyText + u"\r\nunable to open database file"_s).toStdString());
  // Without this the second half could fail because of the journal and not because of the lock.
  ASSERT_TRUE(QFile::remove(journal));

  // The short timeout, in milliseconds, is in force just while this connection is opened, so the
  // locked update gives up quickly. The longer value is put back for connections opened
  // afterwards.
  TDbConnection::SetSQLiteBusyTimeout(100);
  auto mine = Database().Connect();
  TDbConnection::SetSQLiteBusyTimeout(10000);
  // The lock must be held by a different connection, since SQLite does not lock a connection out
  // of its own transaction.
  Connection().Exec(u"BEGIN EXCLUSIVE"_s);
  try {
    TOVLDALService::ExecuteQuery(mine.get(), update, {u"new"_s, 1});
    ADD_FAILURE() << "no exception";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), TOVLDALService::LockedText + u"\r\ndatabase is locked"_s);
  }
  Connection().Exec(u"ROLLBACK"_s);
  // One entry from the missing journal and one from the lock.
  EXPECT_EQ(Logged().size(), 2);
}

TEST_P(DALServiceTest, DriverErrorWithoutDetailsStillRaises) {
  try {
    // The text is a label for the log and not SQL. With no server message the result is the bare
    // lead, without a trailing line break.
    TOVLDALService::ExecuteDbOperation(&Connection(), u"TryOpenEventCard(1, 't')"_s, [](TDbConnection&) {
      throw EDbError({TDbErrorKind::Other, {}, {}, {}});
    });
    ADD_FAILURE() << "a failure must not pass as success";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), TOVLDALService::DatabaseErrorText);
  }
  EXPECT_EQ(Logged(), QStringList{u"TOVLDALService.ExecuteQuery: TryOpenEventCard(1, 't')"_s});
}

TEST_P(DALServiceTest, UpdateOfAVanishedRowRaisesWhenARowIsExpected) {
  const QString update = u"UPDATE \"Organization\" SET \"Name\" = ? WHERE \"ID\" = ?"_s;
  // Row 42 does not exist. By default zero changed rows pass, and null means that there is no
  // result set; with AtLeastOne the same update raises.
  EXPECT_EQ(TOVLDALService::ExecuteQuery(&Connection(), update, {u"x"_s, 42}), nullptr);
  EXPECT_EQ(MessageOf<EDatabaseError>(update, {u"x"_s, 42}, TOVLExpectRows::AtLeastOne),
            TOVLDALService::RowNotFoundText);
  EXPECT_EQ(TOVLDALService::ExecuteQuery(&Connection(), update, {u"x"_s, 1}, TOVLExpectRows::AtLeastOne),
            nullptr);
}

TEST_P(DALServiceTest, RowsComeBackOnlyFromQueries) {
  auto rows = TOVLDALService::ExecuteQuery(&Connection(),
                                           u"SELECT \"Name\" FROM \"Organization\" WHERE \"ID\" = ?"_s, {2});
  ASSERT_NE(rows, nullptr);
  // The query comes back before its first row, so next() is needed before reading.
  ASSERT_TRUE(rows->next());
  EXPECT_EQ(rows->value(0).toString(), u"child"_s);
  EXPECT_EQ(
      TOVLDALService::ExecuteQuery(&Connection(), u"DELETE FROM \"Organization\" WHERE \"ID\" = ?"_s, {2}),
      nullptr);
  // Successful statements leave no trace in the log.
  EXPECT_TRUE(Logged().isEmpty());
}

TEST_P(DALServiceTest, LastIdIsReadOnTheServiceConnection) {
  // Created first, so that messages sent while the service starts or stops are caught as well.
  TScopedMessageSink sink;
  OVLCore()->SetConnectionString(Database().ConnectionString());
  OVLCore()->StartUPDB();
  ASSERT_NE(OVLDALService()->GetConnection(), nullptr);
  // The identity belongs to a connection, and this one has not inserted yet. The insert must go
  // through the same connection for GetLastId to see it.
  EXPECT_EQ(OVLDALService()->GetLastId(), 0);
  TOVLDALService::ExecuteQuery(OVLDALService()->GetConnection(),
                               u"INSERT INTO \"OrganizationType\" (\"Name\") VALUES (?)"_s, {u"t"_s});
  EXPECT_EQ(OVLDALService()->GetLastId(), 1);
  OVLCore()->ShutDownDB();
  EXPECT_THROW(OVLDALService()->GetLastId(), EDatabaseError);
  EXPECT_TRUE(sink->Messages().isEmpty());
}

OVL_INSTANTIATE_DB_SUITE(DALServiceTest);

}  // namespace

TEST(DataAccessExceptions, MessagesNameTheType) {
  EXPECT_EQ(TUnsupportedDatabaseDataTypeException(QStringLiteral("ftBlob")).Message(),
            QStringLiteral("Не неализована поддержка чтения из базы данных для поля типа \"ftBlob\""));
  EXPECT_EQ(TUnsupportedObjectPropertyDataTypeException(QStringLiteral("tkRecord"), QStringLiteral("TPoint"))
                .Message(),
            QStringLiteral(
                "Не неализована поддержка сохранения в базу данных свойства типа \"tkRecord (TPoint)\""));
}
