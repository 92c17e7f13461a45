/*
 * Compares the structure of a live database with a list of tables and columns written out by hand.
 * The fixture reads tables, foreign keys and indexes from the system catalogue of the backend
 * under test and brings them into the same Qt containers, so the tests themselves need not know
 * which backend they run on. The list serves twice: it is matched against the real columns, and
 * its column names decide which columns must have a foreign key and an index. Adding a column
 * whose name ends in "ID" to the list therefore also demands both from the schema.
 */
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"
#include "support/OVLTestDatabase.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every table the client and the tools use, with its columns as the client spells them.
const QMap<QString, QStringList>& ExpectedTables() {
  // Built once on the first call and then shared. Callers take cbegin() and cend() from separate
  // calls, which is valid only because both refer to the same map. The order of columns in each
  // list matters, as it is compared with the order in the database; the order of the assignments
  // does not, since QMap sorts its keys.
  static const QMap<QString, QStringList> tables = [] {
    QMap<QString, QStringList> t;
    // The leading columns shared by the tables that have a name; a table's further columns follow
    // them in database order. Tables without these three, such as Voltage, spell out their whole
    // list.
    const QStringList named = {u"ID"_s, u"Name"_s, u"Identifier"_s};
    t[u"Organization"_s] = named + QStringList{u"ParentID"_s, u"SortOrder"_s, u"OrganizationTypeID"_s};
    t[u"OrganizationType"_s] = named;
    t[u"TESNEnterprise"_s] = named + QStringList{u"ParentID"_s, u"SortOrder"_s, u"IsEnterprise"_s};
    t[u"EnergyObjectType"_s] = named + QStringList{u"ParentID"_s};
    t[u"EnergyObject"_s] = named + QStringList{u"GUID"_s,
                                               u"EnergyObjectTypeID"_s,
                                               u"TESNEnterpriseID"_s,
                                               u"ManagingOrganizationID"_s,
                                               u"DispatchingOrganizationID"_s,
                                               u"VoltageID"_s};
    t[u"EquipmentGroup"_s] = named + QStringList{u"ParentID"_s};
    // Names are compared letter by letter, so DispathersManagementID here and
    // DispatchersManagementID in SecondEquipmentPanel are two spellings that each have to match
    // their own table.
    t[u"PrimaryEquipment"_s] =
        named + QStringList{u"GUID"_s, u"EquipmentGroupID"_s, u"DispathersManagementID"_s,
                            u"TechnologicalManagementID"_s, u"VoltageID"_s};
    t[u"Voltage"_s] = {u"ID"_s, u"Unit"_s, u"Value"_s};
    t[u"Execution"_s] = named;
    t[u"PanelName"_s] = named + QStringList{u"Actual"_s, u"ExecutionID"_s, u"ProducerID"_s};
    t[u"RegistrationGroup"_s] = named + QStringList{u"Actual"_s};
    t[u"SecondEquipmentNames"_s] = named + QStringList{u"RegistrationGroupID"_s};
    t[u"TransmissionMedium"_s] = named + QStringList{u"Actual"_s};
    t[u"TechnologicalAccounting"_s] = named;
    t[u"SecondEquipmentPanel"_s] = named + QStringList{u"GUID"_s,
                                                       u"StartDate"_s,
                                                       u"StopDate"_s,
                                                       u"PanelNameID"_s,
                                                       u"EnergyObjectID"_s,
                                                       u"DispatchersManagementID"_s,
                                                       u"TechnologyManagementID"_s,
                                                       u"KitValue"_s,
                                                       u"TechnologicalAccountingID"_s};
    t[u"SecondEquipment"_s] = named + QStringList{u"GUID"_s,
                                                  u"IsPairEquipment"_s,
                                                  u"SecondEquipmentPanelID"_s,
                                                  u"SecondEquipmentNameID"_s,
                                                  u"TransmissionMediumID"_s,
                                                  u"FrequencyValue"_s,
                                                  u"StartDate"_s,
                                                  u"StopDate"_s};
    t[u"SecondEquipmentType"_s] = named + QStringList{u"StartDate"_s, u"StopDate"_s};
    t[u"IdlePeriod"_s] = {u"ID"_s, u"SecondEquipmentID"_s, u"SecondEquipmentPanelID"_s, u"StartDate"_s,
                          u"StopDate"_s};
    t[u"Estimation"_s] = named;
    t[u"StaffCulpability"_s] = named + QStringList{u"ParentID"_s, u"Actual"_s};
    t[u"StaffCategory"_s] = named + QStringList{u"IsActual"_s};
    t[u"TechnicalReason"_s] = named + QStringList{u"ParentID"_s, u"Actual"_s};
    t[u"ShortCircuitForm"_s] = named;
    t[u"ShortCircuitPlace"_s] = named;
    t[u"EventCard"_s] = {u"ID"_s,
                         u"Timestamp"_s,
                         u"GUID"_s,
                         u"ExternalNumber"_s,
                         u"PrimaryEquipmentID"_s,
                         u"Description"_s,
                         u"LetterTitle"_s,
                         u"LetterAbstract"_s,
                         u"NeedCorrect"_s,
                         u"RepeatedActionProcessed"_s};
    t[u"FunctionCard"_s] = {u"ID"_s,
                            u"EventCardID"_s,
                            u"GUID"_s,
                            u"Number"_s,
                            u"SecondEquipmentID"_s,
                            u"RepeatedAction"_s,
                            u"Comment"_s,
                            u"ControlActionCapacity"_s,
                            u"ActuatedStageNumber"_s,
                            u"ActuationCount"_s,
                            u"ShortCircuitID"_s,
                            u"EstimationID"_s};
    t[u"SecondEquipmentCard"_s] = {u"ID"_s, u"EventCardID"_s, u"SecondEquipmentPanelID"_s,
                                   u"RepeatedAction"_s, u"EstimationID"_s};
    t[u"SecondEquipmentTypeCard"_s] = {u"ID"_s, u"EventCardID"_s, u"SecondEquipmentTypeID"_s,
                                       u"NotEstimate"_s, u"EstimationID"_s};
    t[u"ShortCircuit"_s] = {u"ID"_s, u"EventCardID"_s, u"ShortCircuitFormID"_s, u"ShortCircuitPlaceID"_s,
                            u"ShortCircuitCount"_s};
    t[u"EventCardAttachment"_s] = {u"ID"_s, u"EventCardID"_s, u"Description"_s, u"Attachment"_s};
    // The three card tables each have a table of the same shape, differing only in the reference
    // to the card. FunctionCard, for example, gives FunctionCard_StaffCulpabilities with ID,
    // FunctionCardID, StaffCulpabilityID, StaffCategoryID and OrganizationID.
    for (const QString& card : {u"FunctionCard"_s, u"SecondEquipmentCard"_s, u"SecondEquipmentTypeCard"_s})
      t[card + u"_StaffCulpabilities"_s] = {u"ID"_s, card + u"ID"_s, u"StaffCulpabilityID"_s,
                                            u"StaffCategoryID"_s, u"OrganizationID"_s};
    // A link table consists of just two references and has no ID of its own. AOwner is the first
    // column in the database and ALinked the second; swapping them would fail the comparison.
    const auto link = [&](const QString& ATable, const QString& AOwner, const QString& ALinked) {
      t[ATable] = {AOwner, ALinked};
    };
    link(u"PrimaryEquipment_EnergyObject"_s, u"PrimaryEquipmentID"_s, u"EnergyObjectID"_s);
    link(u"PrimaryEquipment_DispatchersAuthority"_s, u"PrimaryEquipmentID"_s, u"OrganizationID"_s);
    link(u"PrimaryEquipment_TechnologicalAuthority"_s, u"PrimaryEquipmentID"_s, u"OrganizationID"_s);
    link(u"SecondEquipmentPanel_DispatchersAuthority"_s, u"SecondEquipmentPanelID"_s, u"OrganizationID"_s);
    link(u"SecondEquipmentPanel_TechnologicalAuthority"_s, u"SecondEquipmentPanelID"_s, u"OrganizationID"_s);
    // The panel's column comes first although the table's name begins with the type: the arguments
    // follow the column order, not the name.
    link(u"SecondEquipmentType_SecondEquipmentPanels"_s, u"SecondEquipmentPanelID"_s,
         u"SecondEquipmentTypeID"_s);
    link(u"SecondEquipment_PrimaryEquipments"_s, u"SecondEquipmentID"_s, u"PrimaryEquipmentID"_s);
    link(u"FunctionCard_TechnicalReasons"_s, u"FunctionCardID"_s, u"TechnicalReasonID"_s);
    link(u"SecondEquipmentCard_TechnicalReasons"_s, u"SecondEquipmentCardID"_s, u"TechnicalReasonID"_s);
    link(u"SecondEquipmentTypeCard_TechnicalReasons"_s, u"SecondEquipmentTypeCardID"_s,
         u"TechnicalReasonID"_s);
    link(u"SecondEquipment_DispatchersAuthority"_s, u"SecondEquipmentID"_s, u"OrganizationID"_s);
    link(u"SecondEquipment_TechnologicalAuthority"_s, u"SecondEquipmentID"_s, u"OrganizationID"_s);
    // EventCardID identifies the lock's card here, yet the foreign key test leaves this table out.
    t[u"EventCardLocks"_s] = {u"EventCardID"_s, u"LastActivityTime"_s, u"HolderToken"_s};
    t[u"VersionInfo"_s] = {u"Updated"_s};
    return t;
  }();
  return tables;
}

// One foreign key as found in the database: Table and Column are the referencing side, Referenced
// is the table pointed to. The comparison covers all three, so QList::contains finds a key only if
// its target is right too.
struct TForeignKey {
  QString Table, Column, Referenced;
  bool operator==(const TForeignKey&) const = default;
};

class SchemaTest : public TOVLDatabaseTest {
 protected:
  // Chooses between the two sets of catalogue queries below; whatever is not SQLite is read as
  // PostgreSQL.
  bool IsSQLite() const { return GetParam() == TDbBackend::SQLite; }

  // Collects one row per column into a list per table; the first row of a table creates its list.
  // The sorting by cid or ordinal_position is what puts the columns in definition order, without
  // which the comparison with the expected lists would be arbitrary.
  QMap<QString, QStringList> ActualTables() {
    QMap<QString, QStringList> result;
    QSqlQuery q = IsSQLite() ? Connection().Exec(
                                   u"SELECT m.\"name\", c.\"name\" FROM \"sqlite_master\" AS m, "
                                   "pragma_table_info(m.\"name\") AS c WHERE m.\"type\" = 'table' "
                                   "AND m.\"name\" <> 'sqlite_sequence' ORDER BY m.\"name\", c.\"cid\""_s)
                             : Connection().Exec(
                                   u"SELECT table_name, column_name FROM information_schema.columns "
                                   "WHERE table_schema = 'public' ORDER BY table_name, ordinal_position"_s);
    while (q.next()) result[q.value(0).toString()] << q.value(1).toString();
    return result;
  }

  // Lists the foreign keys of all tables, one entry per key as long as a key has a single column.
  // For a key over several columns PostgreSQL would report just the first, conkey[1], while SQLite
  // gives a row for each.
  QList<TForeignKey> ForeignKeys() {
    QList<TForeignKey> result;
    QSqlQuery q = IsSQLite()
                      ? Connection().Exec(
                            u"SELECT m.\"name\", f.\"from\", f.\"table\" FROM \"sqlite_master\" AS m, "
                            "pragma_foreign_key_list(m.\"name\") AS f WHERE m.\"type\" = 'table'"_s)
                      : Connection().Exec(
                            u"SELECT c.conrelid::regclass::text, a.attname, c.confrelid::regclass::text "
                            "FROM pg_constraint c JOIN pg_attribute a ON a.attrelid = c.conrelid AND "
                            "a.attnum = c.conkey[1] "
                            "WHERE c.contype = 'f'"_s);
    while (q.next()) {
      // regclass texts of PostgreSQL carry the quotes of mixed-case names
      const auto name = [](QString s) { return s.remove(QLatin1Char('"')); };
      // Only the table names pass through the cleaning, so "EnergyObject" in quotes becomes the
      // bare name the expected list uses. The column comes from attname, which is never quoted.
      result << TForeignKey{name(q.value(0).toString()), q.value(1).toString(), name(q.value(2).toString())};
    }
    return result;
  }

  // (table, first column) of every index.
  QSet<QPair<QString, QString>> IndexedColumns() {
    // Only the leading column counts, because an index on (A, B) does not help a search by B
    // alone. In a link table, an index over both references thus covers the first one, and the
    // second needs an index that starts with it. A set is enough, as several indexes may begin
    // with the same column.
    QSet<QPair<QString, QString>> result;
    // The first position is seqno 0 in SQLite and indkey[0] in PostgreSQL: indkey counts from
    // zero, unlike the conkey array above, which counts from one. An index that starts with an
    // expression has no attribute to join and is left out there.
    QSqlQuery q =
        IsSQLite() ? Connection().Exec(
                         u"SELECT m.\"name\", i.\"name\" FROM \"sqlite_master\" AS m, "
                         "pragma_index_list(m.\"name\") AS l, pragma_index_info(l.\"name\") AS i "
                         "WHERE m.\"type\" = 'table' AND i.\"seqno\" = 0"_s)
                   : Connection().Exec(
                         u"SELECT t.relname, a.attname FROM pg_index x JOIN pg_class t ON t.oid = x.indrelid "
                         "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = x.indkey[0] "
                         "JOIN pg_namespace n ON n.oid = t.relnamespace WHERE n.nspname = 'public'"_s);
    while (q.next()) result.insert({q.value(0).toString(), q.value(1).toString()});
    return result;
  }
};

TEST_P(SchemaTest, HasEveryTableAndColumnWithExactSpelling) {
  const QMap<QString, QStringList> actual = ActualTables();
  // Both key lists are sorted, so this one comparison reports a missing table as well as one the
  // list does not know.
  EXPECT_EQ(actual.keys(), ExpectedTables().keys());
  // A table missing from the database yields an empty list here and fails with its name, while the
  // loop goes on to the others.
  for (auto it = ExpectedTables().cbegin(); it != ExpectedTables().cend(); ++it)
    EXPECT_EQ(actual.value(it.key()), it.value()) << it.key().toStdString();
}

TEST_P(SchemaTest, EveryReferenceColumnHasAForeignKeyAndAnIndex) {
  const QList<TForeignKey> keys = ForeignKeys();
  const QSet<QPair<QString, QString>> indexed = IndexedColumns();
  // Every column ending in "ID" other than the key and GUID refers to a row, except the lock's card (the lock
  // table is not part of the model and may name a card not stored yet).
  int references = 0;
  for (auto it = ExpectedTables().cbegin(); it != ExpectedTables().cend(); ++it) {
    for (const QString& column : it.value()) {
      // GUID needs its own exception because it ends in "ID" too. The match is case-sensitive and
      // looks at the end only, so Identifier is not taken for a reference. Of the nine columns of
      // EnergyObject, five are left: EnergyObjectTypeID, TESNEnterpriseID, ManagingOrganizationID,
      // DispatchingOrganizationID and VoltageID.
      if (column == u"ID" || column == u"GUID" || !column.endsWith(u"ID") || it.key() == u"EventCardLocks")
        continue;
      ++references;
      // Asks only whether the column has some foreign key; which table it points to is checked for
      // chosen columns at the end of the test.
      const bool hasKey = std::any_of(keys.cbegin(), keys.cend(), [&](const TForeignKey& k) {
        return k.Table == it.key() && k.Column == column;
      });
      EXPECT_TRUE(hasKey) << it.key().toStdString() << "." << column.toStdString();
      EXPECT_TRUE(indexed.contains({it.key(), column}))
          << it.key().toStdString() << "." << column.toStdString();
    }
  }
  // The loop has shown that no reference lacks a key; equal totals add the reverse, that no key
  // sits on a column outside the rule and no column has two. A foreign key on EventCardLocks would
  // make the count one too high.
  EXPECT_EQ(keys.size(), references);
  // References whose target is not named by the column.
  const QList<TForeignKey> odd = {
      {u"Organization"_s, u"ParentID"_s, u"Organization"_s},
      {u"EnergyObject"_s, u"ManagingOrganizationID"_s, u"Organization"_s},
      {u"PrimaryEquipment"_s, u"DispathersManagementID"_s, u"Organization"_s},
      {u"SecondEquipmentPanel"_s, u"TechnologyManagementID"_s, u"Organization"_s},
      {u"PanelName"_s, u"ProducerID"_s, u"Organization"_s},
      {u"SecondEquipment"_s, u"SecondEquipmentNameID"_s, u"SecondEquipmentNames"_s},
      {u"SecondEquipmentCard"_s, u"SecondEquipmentPanelID"_s, u"SecondEquipmentPanel"_s},
      {u"FunctionCard_StaffCulpabilities"_s, u"FunctionCardID"_s, u"FunctionCard"_s},
      {u"IdlePeriod"_s, u"SecondEquipmentID"_s, u"SecondEquipment"_s},
  };
  // Here the target counts as well: ProducerID of PanelName, for instance, must lead to
  // Organization, which its name does not tell. ParentID stands for the references of a table to
  // itself.
  for (const TForeignKey& k : odd)
    EXPECT_TRUE(keys.contains(k)) << k.Table.toStdString() << "." << k.Column.toStdString();
}

TEST_P(SchemaTest, VersionIs91) {
  QSqlQuery q = Connection().Exec(u"SELECT \"Updated\" FROM \"VersionInfo\""_s);
  // Stops the test when the table is empty, as there would be no row to read the value from.
  ASSERT_TRUE(q.next());
  // toInt() turns a value that is not a number into 0, which fails the comparison as well.
  EXPECT_EQ(q.value(0).toInt(), 91);
  // The version must be the only row; with a second one, the value read would depend on the order
  // in which the database returns them.
  EXPECT_FALSE(q.next());
}

// The TEST_P bodies above run only through this instantiation, which supplies the backend that
// GetParam() returns.
OVL_INSTANTIATE_DB_SUITE(SchemaTest);

}  // namespace
