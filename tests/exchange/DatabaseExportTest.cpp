// The export for analysis into a target database of each backend: what is selected, that IDs and link
// rows arrive as in the working database, that a rerun replaces the rows, and that every refusal or
// failure leaves the target as it was.

#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Common/OVLCoreU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Export/OVLDatabaseExportServiceU.h"
#include "Export/OVLDatabaseExportU.h"
#include "Export/OVLExportPreparersU.h"
#include "platform/db/OVLDbDialect.h"
#include "support/OVLTestInstallation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

// Function 21 (device 16 of panel name 14, whose producer is organisation 5) is on line 11; function 22
// too. Card 31 has a function card of each and a short circuit; card 32 only one of function 22; card 33
// one of function 21 but a day after the period. IDs are spread so that a renumbering would show.
const char16_t* const KSeed =
    uR"(
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (3, 'Владелец', 'Владелец');
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "OrganizationTypeID") VALUES (5, 'МРСК', 'МРСК', 3);
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (6, 'кВ', 110);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "IsEnterprise") VALUES (7, 'ОЭС', 'ОЭС', FALSE);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "TESNEnterpriseID", "DispatchingOrganizationID", "VoltageID")
    VALUES (8, 'ПС Южная', 'ПС-Ю', 7, 5, 6);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "VoltageID") VALUES (11, 'Линия 1', 'Л-1', 6);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (11, 8);
  INSERT INTO "PrimaryEquipment_DispatchersAuthority" ("PrimaryEquipmentID", "OrganizationID") VALUES (11, 5);
  INSERT INTO "Execution" ("ID", "Name", "Identifier") VALUES (12, 'Шкаф', 'Шкаф');
  INSERT INTO "PanelName" ("ID", "Name", "Identifier", "ExecutionID", "ProducerID") VALUES (14, 'ШЭ2607', 'ШЭ2607', 12, 5);
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID")
    VALUES (16, 'ШЭ-1', 'ШЭ-1', 14, 8);
  INSERT INTO "SecondEquipmentPanel_TechnologicalAuthority" ("SecondEquipmentPanelID", "OrganizationID") VALUES (16, 5);
  INSERT INTO "SecondEquipmentPanel_DispatchersAuthority" ("SecondEquipmentPanelID", "OrganizationID") VALUES (16, 5);
  INSERT INTO "PrimaryEquipment_TechnologicalAuthority" ("PrimaryEquipmentID", "OrganizationID") VALUES (11, 5);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (21, 'ДЗ', 'ДЗ', 16);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (22, 'МТЗ', 'МТЗ', 16);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (21, 11);
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (25, 'Правильная', 'П');
  INSERT INTO "EventCard" ("ID", "Timestamp", "Description", "PrimaryEquipmentID", "NeedCorrect", "LetterTitle")
    VALUES (31, '2026-03-10 23:59:00', 'Первая', 11, FALSE, 'Письмо Иванова');
  INSERT INTO "EventCard" ("ID", "Timestamp", "Description", "PrimaryEquipmentID", "NeedCorrect")
    VALUES (32, '2026-03-05 10:00:00', 'Вторая', 11, FALSE);
  INSERT INTO "EventCard" ("ID", "Timestamp", "Description", "PrimaryEquipmentID", "NeedCorrect")
    VALUES (33, '2026-03-11 00:00:00', 'Третья', 11, FALSE);
  INSERT INTO "ShortCircuit" ("ID", "EventCardID", "ShortCircuitCount") VALUES (51, 31, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID", "ShortCircuitID")
    VALUES (41, 31, 1, 21, FALSE, 25, 51);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID")
    VALUES (42, 31, 2, 22, FALSE, 25);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction")
    VALUES (43, 32, 1, 22, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction")
    VALUES (44, 33, 1, 21, FALSE);
)";

// A target that already holds an analysis: rows of the exported tables to be replaced, and a row of a
// table the export leaves alone.
const char16_t* const KTargetSeed =
    uR"(
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (99, 'кВ', 500);
  INSERT INTO "EventCard" ("ID", "Description", "NeedCorrect") VALUES (500, 'Прежняя', FALSE);
  INSERT INTO "StaffCategory" ("ID", "Name", "Identifier") VALUES (9, 'Не определена', '00');
)";

// Sets a separate target database beside the working one, with old rows of its own, and exports
// between them. Rows, Ids and Snapshot read the target afterwards as text, so a test can compare
// whole states in one line.
class DatabaseExportTest : public TOVLInstallationTest {
 protected:
  DatabaseExportTest() : TOVLInstallationTest(QString::fromUtf16(KSeed), {}) {}
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    // The user's time zone is fixed at 0 before the books are read. Card 31 at 23:59 on the last
    // day and card 33 at midnight after it lie a minute apart, on the two sides of the period's
    // end, so a shift of an hour either way would change the selection.
    FZone.emplace(&TOVLUserSettings::UserTimeZone, &TOVLUserSettings::SetUserTimeZone, 0);
    ReadBooks();
    // The export works through registered preparers and processors, so they have to be there
    // before the first DoExport.
    OVLRegisterExportPreparers();
    OVLRegisterDatabaseExportProcessors();
    // The target is of the same backend as the working database; a test that needs the other kind
    // makes its own.
    FTarget = std::make_unique<TOVLTestDatabase>(GetParam());
    FTarget->RunScript(QString::fromUtf16(KTargetSeed));
    // The seed gives its IDs 99, 500 and 9 explicitly, and on PostgreSQL such inserts do not move
    // the identity by themselves.
    auto connection = FTarget->Connect();
    // As a database filled through its identities would be.
    for (const QString& table : {u"Voltage"_s, u"EventCard"_s, u"StaffCategory"_s})
      connection->Dialect().ResyncIdentity(*connection, table);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the target first, the time zone last. Without an
    // installation both are empty and the resets do nothing.
    FTarget.reset();
    TOVLInstallationTest::TearDown();
    FZone.reset();
  }

  // The cast relies on the book of functions holding items of this type; the IDs asked for, 21 and
  // 22, are in the seed.
  TOVLSecondEquipment* Function(int AID) {
    return static_cast<TOVLSecondEquipment*>(
        ClassifiersController()->Get<TOVLSecondEquipments>()->GetItemByID(AID));
  }
  // Restricts by functions and period alone; the three absent lists stand for no restriction. The
  // first argument, false, leaves out cards that need correction, of which this seed has none.
  std::shared_ptr<IDatabaseExportForAnalyzeSettings> Settings(
      std::optional<QList<TOVLSecondEquipment*>> AFunctions) {
    // The last day comes before the first one in the arguments. A TDateTime counts days, so 46082
    // to 46091 covers ten days with both ends, and the last day counts in full: card 31 at 23:59
    // is still inside.
    return CreateDatabaseExportForAnalyzeSettings(false, std::nullopt, std::nullopt, std::move(AFunctions),
                                                  std::nullopt, TDateTime(46091.0) /* 10.03.2026 */,
                                                  TDateTime(46082.0) /* 01.03.2026 */);
  }
  // Lets the exception of a failed export through; ExportError turns it into text.
  void Export(const std::shared_ptr<IDatabaseExportForAnalyzeSettings>& ASettings) {
    TDatabaseForAnalyzeExporter().DoExport(FTarget->ConnectionString(), OVLCore()->GetConnectionString(),
                                           ASettings);
  }
  // The error of a failed export, empty when it succeeded.
  QString ExportError(const std::shared_ptr<IDatabaseExportForAnalyzeSettings>& ASettings) {
    // Only Exception is caught; anything else fails the test as an unexpected error. Comparing the
    // returned text with an empty string also prints the reason when an export that should succeed
    // does not.
    try {
      Export(ASettings);
    } catch (const Exception& e) {
      return e.Message();
    }
    return {};
  }

  // The rows of AQuery on the target, each as its columns joined by "/", in order.
  QStringList Rows(const QString& AQuery) {
    // A connection of its own for each call, so the rows seen are the committed ones and never
    // those of an open export. It is declared before the query and so outlives it.
    auto connection = FTarget->Connect();
    QSqlQuery query = connection->Exec(AQuery);
    QStringList result;
    while (query.next()) {
      QStringList row;
      // A NULL column becomes an empty text, so it still takes its place between the slashes.
      for (int i = 0; i < query.record().count(); ++i) row << query.value(i).toString();
      result << row.join(u'/');
    }
    return result;
  }
  // Sorted by ID, so the expected lists do not depend on the order in which the rows were written.
  QStringList Ids(const QString& ATable) {
    return Rows(u"SELECT \"ID\" FROM \""_s + ATable + u"\" ORDER BY \"ID\""_s);
  }
  // The whole target state this suite touches.
  QStringList Snapshot() {
    // One line per table. Before an export the first is "Voltage: 99" and the second "EventCard:
    // 500". The named tables are recorded by their IDs.
    QStringList result;
    for (const QString& table : {u"Voltage"_s, u"EventCard"_s, u"FunctionCard"_s, u"StaffCategory"_s,
                                 u"Organization"_s, u"PanelName"_s})
      result << table + u": "_s + Ids(table).join(u',');
    // Link tables are compared by their whole rows. Their names come from the export's own list,
    // so a table added there is covered here as well.
    for (const QString& table : DatabaseExportLinkTables())
      result << table + u": "_s + Rows(u"SELECT * FROM \""_s + table + u"\""_s).join(u',');
    return result;
  }

  // Declared before the target, so it is destroyed after it even if TearDown did not run to its
  // end.
  std::optional<TScopedUserSetting<int>> FZone;
  std::unique_ptr<TOVLTestDatabase> FTarget;
};

// Function 21 is followed through all its references: function cards, event card, short circuit,
// device, panel name, line, energy object and their organisations. The IDs and link rows must be
// those of the seed.
TEST_P(DatabaseExportTest, TheChosenCardsArriveWithEveryIdAndLinkRowOfTheWorkingDatabase) {
  if (!IsInstalled()) return;
  ASSERT_EQ(ExportError(Settings(QList<TOVLSecondEquipment*>{Function(21)})), QString());

  // Card 32 has no card of function 21 and card 33 lies after the period; card 31 keeps function card 41.
  EXPECT_EQ(Ids(u"EventCard"_s), QStringList{u"31"_s});
  // Function card 42 belongs to the same event card but to function 22, so it stays behind.
  EXPECT_EQ(Ids(u"FunctionCard"_s), QStringList{u"41"_s});
  EXPECT_EQ(Ids(u"ShortCircuit"_s), QStringList{u"51"_s});
  // Reads as event card 31, function 21, short circuit 51 and estimation 25: the references still
  // hold because the IDs were not renumbered.
  EXPECT_EQ(Rows(u"SELECT \"EventCardID\", \"SecondEquipmentID\", \"ShortCircuitID\", \"EstimationID\" "
                 "FROM \"FunctionCard\""_s),
            QStringList{u"31/21/51/25"_s});
  // The panel name refers to an organisation written after it.
  EXPECT_EQ(Rows(u"SELECT \"ID\", \"ProducerID\", \"ExecutionID\" FROM \"PanelName\""_s),
            QStringList{u"14/5/12"_s});
  // Organisation 5 is wanted from several sides, as producer, dispatching organisation and
  // authority, and must still arrive as one row. Its type 3 comes with it.
  EXPECT_EQ(Ids(u"Organization"_s), QStringList{u"5"_s});
  EXPECT_EQ(Ids(u"OrganizationType"_s), QStringList{u"3"_s});
  EXPECT_EQ(Ids(u"SecondEquipment"_s), QStringList{u"21"_s});
  EXPECT_EQ(Ids(u"SecondEquipmentPanel"_s), QStringList{u"16"_s});
  EXPECT_EQ(Ids(u"EnergyObject"_s), QStringList{u"8"_s});
  EXPECT_EQ(Ids(u"TESNEnterprise"_s), QStringList{u"7"_s});
  // Voltage 99 of the former analysis is gone; the exported tables are replaced, not merged.
  EXPECT_EQ(Ids(u"Voltage"_s), QStringList{u"6"_s});
  // The columns are the line and then the energy object.
  EXPECT_EQ(Rows(u"SELECT * FROM \"PrimaryEquipment_EnergyObject\""_s), QStringList{u"11/8"_s});
  EXPECT_EQ(Rows(u"SELECT * FROM \"PrimaryEquipment_DispatchersAuthority\""_s), QStringList{u"11/5"_s});
  EXPECT_EQ(Rows(u"SELECT * FROM \"PrimaryEquipment_TechnologicalAuthority\""_s), QStringList{u"11/5"_s});
  EXPECT_EQ(Rows(u"SELECT * FROM \"SecondEquipmentPanel_TechnologicalAuthority\""_s), QStringList{u"16/5"_s});
  EXPECT_EQ(Rows(u"SELECT * FROM \"SecondEquipmentPanel_DispatchersAuthority\""_s), QStringList{u"16/5"_s});
  EXPECT_EQ(Rows(u"SELECT \"SecondEquipmentID\", \"PrimaryEquipmentID\" FROM "
                 "\"SecondEquipment_PrimaryEquipments\""_s),
            QStringList{u"21/11"_s});
  // Depersonalised; the table the export does not fill keeps its row.
  EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM \"EventCard\" WHERE \"LetterTitle\" IS NOT NULL"_s),
            QStringList{u"0"_s});
  // Category 9 was in the target before the export.
  EXPECT_EQ(Ids(u"StaffCategory"_s), QStringList{u"9"_s});

  // The identities moved past the rows kept: a row of the target's own gets a new ID.
  auto connection = FTarget->Connect();
  // No ID is given, so the database draws one from the identity. Had the identity stayed behind
  // the copied rows, it could reach an ID already taken, such as 31 or 5.
  connection->Exec(u"INSERT INTO \"EventCard\" (\"Description\") VALUES (?)"_s, {u"Новая"_s});
  connection->Exec(u"INSERT INTO \"Organization\" (\"Name\") VALUES (?)"_s, {u"Новая"_s});
  EXPECT_EQ(Ids(u"EventCard"_s).size(), 2);
  EXPECT_EQ(Ids(u"Organization"_s).size(), 2);
  // The working database is untouched.
  EXPECT_EQ(Count(u"EventCard"_s), 3);
  // The seed has three cards and four function cards, more than were exported, so a deletion on
  // the wrong side would show.
  EXPECT_EQ(Count(u"FunctionCard"_s), 4);
}

// Exports from the working database to the other backend, in a target of its own without the old
// rows. The interest lies in values the two databases store differently: time stamps and booleans.
TEST_P(DatabaseExportTest, ATargetOfTheOtherKindTakesTheSameValues) {
  if (!IsInstalled()) return;
  const TDbBackend other = GetParam() == TDbBackend::SQLite ? TDbBackend::PostgreSQL : TDbBackend::SQLite;
  // In a SQLite run the other kind is PostgreSQL, which needs a server; without one the test is
  // skipped, not failed.
  if (!TOVLTestDatabase::IsAvailable(other)) GTEST_SKIP() << "no PostgreSQL server given";
  TOVLTestDatabase target(other);
  // Called directly, so an exception ends the test as failed.
  TDatabaseForAnalyzeExporter().DoExport(target.ConnectionString(), OVLCore()->GetConnectionString(),
                                         Settings(QList<TOVLSecondEquipment*>{Function(21)}));
  auto connection = target.Connect();
  QSqlQuery card = connection->Exec(
      u"SELECT \"ID\", \"Timestamp\", \"Description\", \"NeedCorrect\", \"PrimaryEquipmentID\" FROM \"EventCard\""_s);
  ASSERT_TRUE(card.next());
  EXPECT_EQ(card.value(0).toInt(), 31);
  // SQLite has no column type of its own for dates, so the value is compared as a QDateTime and
  // not as text. The time must be that of the seed, without a shift by a time zone.
  EXPECT_EQ(card.value(1).toDateTime(), QDateTime(QDate(2026, 3, 10), QTime(23, 59)));
  EXPECT_EQ(card.value(2).toString(), u"Первая"_s);
  // ToBool reads the value by the rules of the target's dialect, since a boolean may come back as
  // a number.
  EXPECT_FALSE(connection->Dialect().ToBool(card.value(3)));
  EXPECT_EQ(card.value(4).toInt(), 11);
  EXPECT_FALSE(card.next());
  QSqlQuery energyObject = connection->Exec(u"SELECT \"IsEnterprise\" FROM \"TESNEnterprise\""_s);
  ASSERT_TRUE(energyObject.next());
  EXPECT_FALSE(connection->Dialect().ToBool(energyObject.value(0)));
}

// Function 21 leaves card 31 with function card 41; function 22 is on cards 31 and 32 with
// function cards 42 and 43. After the second run nothing that belonged to 21 alone may remain.
TEST_P(DatabaseExportTest, ASecondExportReplacesTheRowsOfTheFirst) {
  if (!IsInstalled()) return;
  ASSERT_EQ(ExportError(Settings(QList<TOVLSecondEquipment*>{Function(21)})), QString());
  ASSERT_EQ(ExportError(Settings(QList<TOVLSecondEquipment*>{Function(22)})), QString());
  EXPECT_EQ(Ids(u"EventCard"_s), (QStringList{u"31"_s, u"32"_s}));
  EXPECT_EQ(Ids(u"FunctionCard"_s), (QStringList{u"42"_s, u"43"_s}));
  EXPECT_EQ(Ids(u"SecondEquipment"_s), QStringList{u"22"_s});
  // Short circuit 51 comes with event card 31, although only function card 41 refers to it and
  // that one is not exported.
  EXPECT_EQ(Ids(u"ShortCircuit"_s), QStringList{u"51"_s});
  // Function 22 has no line of its own: the line comes with the cards, its links with it.
  EXPECT_EQ(Rows(u"SELECT * FROM \"PrimaryEquipment_EnergyObject\""_s), QStringList{u"11/8"_s});
  // The row 21/11 of the first run has to be gone: link tables are emptied as well.
  EXPECT_EQ(Rows(u"SELECT * FROM \"SecondEquipment_PrimaryEquipments\""_s), QStringList());
}

// An empty function list selects no card but is still a full run: the exported tables are emptied,
// and the step that removes personal data is left out because there is nothing to treat.
TEST_P(DatabaseExportTest, AnEmptyFunctionListEmptiesTheTargetWithoutDepersonalising) {
  if (!IsInstalled()) return;
  // Without the procedure only a run that calls it fails.
  if (GetParam() == TDbBackend::PostgreSQL)
    FTarget->RunScript(u"DROP PROCEDURE \"DeprivingOfPersonalResponsibilityOfClassifiers\"();"_s);
  // On PostgreSQL this success shows that the dropped procedure was not called.
  ASSERT_EQ(ExportError(Settings(QList<TOVLSecondEquipment*>{})), QString());
  EXPECT_EQ(Ids(u"EventCard"_s), QStringList());
  // Voltage 99 and card 500 of the former analysis are deleted though nothing takes their place.
  EXPECT_EQ(Ids(u"Voltage"_s), QStringList());
  EXPECT_EQ(Ids(u"StaffCategory"_s), QStringList{u"9"_s});
  // The counter-check: with a card to export the procedure is called, and its absence makes the
  // export fail. SQLite has no such procedure to drop.
  if (GetParam() == TDbBackend::PostgreSQL) {
    EXPECT_NE(ExportError(Settings(QList<TOVLSecondEquipment*>{Function(21)})), QString());
  }
}

// Three failures in turn on one target: before anything is written, for a forbidden target, and at
// the commit after all rows were written. The same snapshot has to hold after the first and the
// last.
TEST_P(DatabaseExportTest, RefusalsAndFailuresLeaveTheTargetAsItWas) {
  if (!IsInstalled()) return;
  const QStringList before = Snapshot();
  const auto settings = Settings(QList<TOVLSecondEquipment*>{Function(21)});

  // Another schema version: the version check's own message inside the export's.
  FTarget->RunScript(u"UPDATE \"VersionInfo\" SET \"Updated\" = 90;"_s);
  QString versionMessage;
  // The check is asked directly for its text, so the expected message follows it, and only the
  // export's heading is spelt out here.
  ASSERT_FALSE(TOVLCore::CheckDBVersion(FTarget->Connect().get(), versionMessage));
  EXPECT_EQ(ExportError(settings), u"Ошибка при экспорте в внешнюю базу данных.\r\n"_s + versionMessage);
  EXPECT_EQ(Snapshot(), before);
  // The version is put back, or the failure at commit further down would never be reached.
  FTarget->RunScript(u"UPDATE \"VersionInfo\" SET \"Updated\" = 91;"_s);

  // The working database itself, however it is spelt.
  QString working = OVLCore()->GetConnectionString();
  // Called on the spot instead of through ExportError, because that one exports to the fixture's
  // target, while here the working database is both source and target.
  const QString error = [&] {
    try {
      TDatabaseForAnalyzeExporter().DoExport(working, working, settings);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }();
  EXPECT_TRUE(error.startsWith(u"Ошибка при экспорте в внешнюю базу данных.\r\nВыбрана боевая база."_s))
      << error.toStdString();
  // The export begins by emptying its tables, so the three cards and the voltage show that the
  // refusal came earlier.
  EXPECT_EQ(Count(u"EventCard"_s), 3);
  EXPECT_EQ(Count(u"Voltage"_s), 1);

  // A row of a table the export leaves alone still refers to a card it deletes: the check at commit
  // fails after every row was written, and all of it is rolled back.
  FTarget->RunScript(
      u"INSERT INTO \"SecondEquipmentCard\" (\"ID\", \"EventCardID\", \"RepeatedAction\") "
      "VALUES (1, 500, FALSE);"_s);
  // Card 500 is among the rows the export deletes, while the new row of SecondEquipmentCard still
  // refers to it.
  EXPECT_NE(ExportError(settings), QString());
  EXPECT_EQ(Snapshot(), before);
  // The card's identity did not move back under the card restored by the rollback.
  auto connection = FTarget->Connect();
  // Card 500 is back after the rollback. An identity set back to follow the exported card 31 could
  // meet it again later; two cards afterwards mean that the new row got an ID of its own.
  connection->Exec(u"INSERT INTO \"EventCard\" (\"Description\") VALUES (?)"_s, {u"Новая"_s});
  EXPECT_EQ(Ids(u"EventCard"_s).size(), 2);
}

// The export runs in a process of its own, because a killed process can neither commit nor clean
// up. What is left of its transaction has to be undone by the database itself.
TEST_P(DatabaseExportTest, ARunKilledHalfWayLeavesTheTargetAsItWas) {
  if (!IsInstalled()) return;
  const QStringList before = Snapshot();
  QProcess client;
  // Starts from the environment of this process, so that the client finds its libraries, and adds
  // the two connection strings it reads.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"OVL_EXPORT_WORKING"_s, OVLCore()->GetConnectionString());
  environment.insert(u"OVL_EXPORT_TARGET"_s, FTarget->ConnectionString());
  client.setProcessEnvironment(environment);
  client.start(QStringLiteral(OVL_DATABASE_EXPORT_KILLED_CLIENT), {});
  ASSERT_TRUE(client.waitForStarted(30000));
  QByteArray output;
  QElapsedTimer timer;
  timer.start();
  // Reads until the marker appears, the client ends or a minute has passed. The pieces are
  // collected, since the marker need not arrive in a single read.
  while (!output.contains("WRITTEN") && client.state() == QProcess::Running && timer.elapsed() < 60000)
    if (client.waitForReadyRead(1000)) output += client.readAllStandardOutput();
  // A client that failed early prints its exception to the error output, which is shown here.
  ASSERT_TRUE(output.contains("WRITTEN")) << client.readAllStandardError().toStdString();
  // The target emptied and the first classes written, all in the open transaction.
  client.kill();
  // Waits until the process is gone, so that its connection and file handles no longer count when
  // the target is read.
  ASSERT_TRUE(client.waitForFinished(30000));

  // Voltage 99 and card 500 must be back, although the client had already replaced them within its
  // transaction.
  EXPECT_EQ(Snapshot(), before);
  // Nothing of the dead run holds the target: the next export goes through.
  ASSERT_EQ(ExportError(Settings(QList<TOVLSecondEquipment*>{Function(21)})), QString());
  // The same selection as in an undisturbed run, so the kill left no rows behind that change the
  // result.
  EXPECT_EQ(Ids(u"EventCard"_s), QStringList{u"31"_s});
  EXPECT_EQ(Count(u"EventCard"_s), 3);
}

// A target string of spaces alone counts as no target. The call has to return without an
// exception, for one would fail the test.
TEST_P(DatabaseExportTest, ABlankTargetDoesNothing) {
  if (!IsInstalled()) return;
  const QStringList before = Snapshot();
  TDatabaseForAnalyzeExporter().DoExport(u"  "_s, OVLCore()->GetConnectionString(),
                                         Settings(QList<TOVLSecondEquipment*>{Function(21)}));
  EXPECT_EQ(Snapshot(), before);
}

// Follows two runs through the service: one that succeeds while a second is refused beside it, and
// one that fails to open its target. The end of both comes to the same callback.
TEST_P(DatabaseExportTest, TheServiceRunsOneExportAtATimeAndReportsItsEndOnTheCallingThread) {
  if (!IsInstalled()) return;
  auto service = CreateDatabaseExportForAnalyzeService();
  std::vector<std::pair<bool, QString>> results;
  QThread* callbackThread = nullptr;
  // The callback writes to locals of this test by reference, so the test has to wait for the runs
  // before it leaves. The thread is recorded to show where the callback was made.
  const auto collect = [&](const std::shared_ptr<IAsyncResult>& AResult) {
    callbackThread = QThread::currentThread();
    results.emplace_back(AResult->GetIsCompleted(), AResult->GetErrorMessage());
  };
  // Waits for the total number of results since the start of the test, not for new ones: 1 after
  // the first run, 2 after the second. Processing events is what lets the callback reach this
  // thread.
  const auto waitForEnd = [&](size_t ACount) {
    QElapsedTimer timer;
    timer.start();
    while (results.size() < ACount && timer.elapsed() < 30000) QCoreApplication::processEvents();
  };

  ASSERT_TRUE(service->ExportDatabase(FTarget->ConnectionString(),
                                      Settings(QList<TOVLSecondEquipment*>{Function(21)}), collect));
  // The end is delivered through the event loop, which has not turned since the start.
  EXPECT_TRUE(service->IsRunning());
  // A second run would share the exported set and the target connection.
  EXPECT_FALSE(CreateDatabaseExportForAnalyzeService()->ExportDatabase(
      FTarget->ConnectionString(), Settings(QList<TOVLSecondEquipment*>{}), collect));
  waitForEnd(1);
  // Exactly one result: the refused run answers with false and does not call back. It was asked of
  // another service object, so the limit holds for the whole process and not for one service.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], std::make_pair(true, QString()));
  EXPECT_EQ(callbackThread, QThread::currentThread());
  // By the time the callback has been made, both the service and the process-wide flag are free
  // for the next run, which the same service starts below.
  EXPECT_FALSE(service->IsRunning());
  EXPECT_FALSE(OVLIsDatabaseExportRunning());
  EXPECT_EQ(Ids(u"EventCard"_s), QStringList{u"31"_s});

  // A target that cannot be opened: the reason comes back in the result, nothing is shown on the worker.
  ASSERT_TRUE(service->ExportDatabase(u"Provider=SQLite;Data Source=/nonexistent/ovl/target.db;"_s,
                                      Settings(QList<TOVLSecondEquipment*>{Function(21)}), collect));
  waitForEnd(2);
  ASSERT_EQ(results.size(), 2u);
  // A failed run reports its end as not completed, with the reason in the message, so a caller has
  // to look at both parts of the pair.
  EXPECT_FALSE(results[1].first);
  EXPECT_TRUE(results[1].second.startsWith(
      u"Ошибка при экспорте в внешнюю базу данных.\r\nСоединение с базой данных не установлено."_s))
      << results[1].second.toStdString();
}

// Runs the suite's tests by backend. The selection tests below have an instantiation of their own,
// since they write to no target.
OVL_INSTANTIATE_DB_SUITE(DatabaseExportTest);

// Two lines on two energy objects of different energy systems (the second through a grid company of its
// system), operation zones and voltages; one card on each, one without a line, one needing correction and one
// without a time stamp, each with one function card of function 21.
const char16_t* const KSelectionSeed =
    uR"(
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier")
    VALUES (1, 'Субъект оперативно-диспетчерского управления', 'Субъект оперативно-диспетчерского управления');
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "OrganizationTypeID") VALUES (5, 'ОДУ Урала', 'ОДУ-У', 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "OrganizationTypeID") VALUES (6, 'ОДУ Сибири', 'ОДУ-С', 1);
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (6, 'кВ', 110);
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (7, 'кВ', 220);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "IsEnterprise") VALUES (7, 'ОЭС Урала', 'ОЭС-У', FALSE);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "IsEnterprise") VALUES (8, 'ОЭС Сибири', 'ОЭС-С', FALSE);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "IsEnterprise", "ParentID")
    VALUES (9, 'Северные сети', 'СС', TRUE, 8);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "TESNEnterpriseID", "DispatchingOrganizationID", "VoltageID")
    VALUES (8, 'ПС Южная', 'ПС-Ю', 7, 5, 6);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "TESNEnterpriseID", "DispatchingOrganizationID", "VoltageID")
    VALUES (9, 'ПС Северная', 'ПС-С', 9, 6, 7);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "VoltageID") VALUES (11, 'Линия 1', 'Л-1', 6);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "VoltageID") VALUES (12, 'Линия 2', 'Л-2', 7);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (11, 8);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (12, 9);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier") VALUES (21, 'ДЗ', 'ДЗ');
  INSERT INTO "EventCard" ("ID", "Timestamp", "Description", "PrimaryEquipmentID", "NeedCorrect")
    VALUES (31, '2026-03-02 10:00:00', 'На линии 1', 11, FALSE);
  INSERT INTO "EventCard" ("ID", "Timestamp", "Description", "PrimaryEquipmentID", "NeedCorrect")
    VALUES (32, '2026-03-03 10:00:00', 'На линии 2', 12, FALSE);
  INSERT INTO "EventCard" ("ID", "Timestamp", "Description", "NeedCorrect")
    VALUES (33, '2026-03-04 10:00:00', 'Без линии', FALSE);
  INSERT INTO "EventCard" ("ID", "Timestamp", "Description", "PrimaryEquipmentID", "NeedCorrect")
    VALUES (34, '2026-03-05 10:00:00', 'Требует корректировки', 11, TRUE);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect")
    VALUES (35, 'Без времени', 11, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction") VALUES (41, 31, 1, 21, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction") VALUES (42, 32, 1, 21, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction") VALUES (43, 33, 1, 21, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction") VALUES (44, 34, 1, 21, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction") VALUES (45, 35, 1, 21, FALSE);
)";

// Tests the choice of cards alone, without a target database. All five cards carry a function card
// of the same function 21, so differences in the result come from the other restrictions.
class DatabaseExportSelectionTest : public TOVLInstallationTest {
 protected:
  DatabaseExportSelectionTest() : TOVLInstallationTest(QString::fromUtf16(KSelectionSeed), {}) {}
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    // As in the export tests, the zone is fixed before the books are read and given back after the
    // base tear-down.
    FZone.emplace(&TOVLUserSettings::UserTimeZone, &TOVLUserSettings::SetUserTimeZone, 0);
    ReadBooks();
  }
  void TearDown() override {
    TOVLInstallationTest::TearDown();
    FZone.reset();
  }
  std::optional<TScopedUserSetting<int>> FZone;
};

// Goes through a table of settings and compares the IDs chosen for each. The restrictions work
// together: a card has to pass all of them, as the last case shows, where zone 5 holds cards 31,
// 34 and 35, voltage 7 holds card 32, and nothing passes both.
TEST_P(DatabaseExportSelectionTest, EachRestrictionOfTheSettingsLeavesItsCardsOut) {
  if (!IsInstalled()) return;
  using TIds = std::optional<QList<int>>;
  // An absent list and an empty one are different inputs. For systems, zones and voltages absent
  // means no restriction and empty means no card; for functions both mean no card.
  struct TCase {
    const char* Name;
    bool NeedCorrect;
    TIds Functions;
    TIds Enterprises;
    TIds Organizations;
    TIds Voltages;
    QList<int> Cards;
  };
  // Card 35 has no time stamp and is still chosen: the period leaves out cards dated outside it,
  // not those without a date.
  const QList<int> all = {31, 32, 33, 34, 35};
  const TCase cases[] = {
      {"nothing restricts", true, QList<int>{21}, {}, {}, {}, all},
      {"no function list", true, {}, {}, {}, {}, {}},
      {"an empty function list", true, QList<int>{}, {}, {}, {}, {}},
      {"without the unfinished cards", false, QList<int>{21}, {}, {}, {}, {31, 32, 33, 35}},
      // A card without a line has no energy object and no voltage: any such restriction leaves it out.
      // The grouping page offers systems, not the grid companies under them.
      {"one energy system", true, QList<int>{21}, QList<int>{8}, {}, {}, {32}},
      {"another energy system", true, QList<int>{21}, QList<int>{7}, {}, {}, {31, 34, 35}},
      {"an empty energy-system list", true, QList<int>{21}, QList<int>{}, {}, {}, {}},
      {"one operation zone", true, QList<int>{21}, {}, QList<int>{5}, {}, {31, 34, 35}},
      {"one voltage", true, QList<int>{21}, {}, {}, QList<int>{7}, {32}},
      {"zone and voltage together", true, QList<int>{21}, {}, QList<int>{5}, QList<int>{7}, {}},
  };
  // Turns IDs into the items of the books. The second argument is a null pointer that is never
  // followed; it only tells the compiler which item type is wanted.
  const auto items = [](const TIds& AIDs, auto* ABook) {
    using TItem = std::remove_pointer_t<decltype(ABook)>;
    std::optional<QList<TItem*>> result;
    // Absent stays absent, and the emplace below makes an empty list present, so both meanings
    // reach the settings unchanged.
    if (!AIDs) return result;
    result.emplace();
    for (int id : *AIDs) {
      // The book is found by the class of its items, because IDs are unique only within a book: 7
      // is a voltage as well as an energy system. The search stops at the first item found.
      TBaseClassifierItem* item = nullptr;
      for (int i = 0; !item && i < ClassifiersController()->GetItemCount(); ++i)
        if (TBaseClassifier* book = ClassifiersController()->GetItem(i);
            book->GetItemClass() == TItem::ClassInfo())
          item = book->GetItemByID(id);
      // The cast is right because the book was chosen by exactly this class.
      result->append(static_cast<TItem*>(item));
    }
    return result;
  };
  for (const TCase& c : cases) {
    // The order here is voltages, systems, functions, zones, which is not the order of the fields
    // in TCase. The typed null pointers keep a list from being passed in the wrong place.
    const auto settings = CreateDatabaseExportForAnalyzeSettings(
        c.NeedCorrect, items(c.Voltages, static_cast<TOVLVoltageClassifierItem*>(nullptr)),
        items(c.Enterprises, static_cast<TOVLTESNEnterprise*>(nullptr)),
        items(c.Functions, static_cast<TOVLSecondEquipment*>(nullptr)),
        items(c.Organizations, static_cast<TOVLOrganization*>(nullptr)), TDateTime(46091.0) /* 10.03.2026 */,
        TDateTime(46082.0) /* 01.03.2026 */);
    QList<int> selected;
    for (const auto& card : GetFilteredEventCards(*settings)) {
      selected << card->GetID();
      // Each seeded card has one function card, of function 21, and the chosen card must still
      // carry it.
      EXPECT_EQ(card->GetFunctionCards().GetCount(), 1) << c.Name;
    }
    // Compared as lists, so the order counts too: the cards have to come by rising ID, as in the
    // table.
    EXPECT_EQ(selected, c.Cards) << c.Name;
  }
}

// The selection reads the books in memory only.
INSTANTIATE_TEST_SUITE_P(Db, DatabaseExportSelectionTest, ::testing::Values(TDbBackend::SQLite),
                         OVLBackendParamName);

}  // namespace
