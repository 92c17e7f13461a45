#pragma once

// Throwaway databases for tests, created from the schema files in db/ (schema version 91).
//
// SQLite: a temporary file, always available. PostgreSQL: a uniquely named database on the server given by
// OVL_TEST_PG_HOST / OVL_TEST_PG_PORT / OVL_TEST_PG_USER / OVL_TEST_PG_PASSWORD (a superuser), dropped
// when the object goes; unavailable when OVL_TEST_PG_HOST is not set. A database with the schema is a copy
// of a template that the first test of a run builds (a file in the temporary folder, a template database
// on the server), named after the schema's text.
//
// One suite run once per available backend:
//
//   class VoltageTest : public TOVLDatabaseTest {};
//   TEST_P(VoltageTest, InsertsRow) {
//     Connection().Exec(u"INSERT INTO \"Voltage\" (\"Unit\") VALUES (?)"_s, {u"кВ"_s});
//     auto second = Database().Connect();          // another client on the same database
//     Database().ConnectionString()                // for TOVLConnectionSettings
//   }
//   OVL_INSTANTIATE_DB_SUITE(VoltageTest);
//
// A test that builds its own TOVLTestDatabase from GetParam() calls OVL_SKIP_UNAVAILABLE_BACKEND() first when
// it does not derive from TOVLDatabaseTest. Link with ovl_test_db. Each TOVLTestDatabase is its own database,
// so parallel test runs do not meet.

#include "platform/db/OVLDbConnection.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class TOVLTestDatabase final {
 public:
  // Every backend a test can run on now: SQLite, and PostgreSQL when the server is given.
  static QList<TDbBackend> AvailableBackends();
  // Both backends. Suites are instantiated for both, because CTest lists the cases when the tests are
  // built, without the server's environment; a PostgreSQL case skips itself when no server is given.
  static QList<TDbBackend> AllBackends() { return {TDbBackend::SQLite, TDbBackend::PostgreSQL}; }
  static bool IsAvailable(TDbBackend ABackend);
  static QString BackendName(TDbBackend ABackend);  // "SQLite", "PostgreSQL"

  // Creates the database; with AWithSchema its tables from db/<backend>/schema.sql. Raises EDbError or
  // std::runtime_error when it cannot.
  explicit TOVLTestDatabase(TDbBackend ABackend, bool AWithSchema = true);
  ~TOVLTestDatabase();
  TOVLTestDatabase(const TOVLTestDatabase&) = delete;
  TOVLTestDatabase& operator=(const TOVLTestDatabase&) = delete;

  TDbBackend Backend() const { return FParams.Backend; }
  const TDbConnectionParams& Params() const { return FParams; }
  // The connection string of the client for this database ("Provider=SQLite;Data Source=...;" or the
  // PostgreSQL form with host:port, Initial Catalog, User ID and Password).
  QString ConnectionString() const;

  // A new open connection (raises EDbError when it cannot open).
  std::unique_ptr<TDbConnection> Connect() const;
  // Runs every statement of the script on a new connection.
  void RunScript(const QString& AScript) const;
  // The text of db/<backend>/schema.sql.
  static QString SchemaScript(TDbBackend ABackend);

 private:
  static TDbConnectionParams ServerParams(const QString& ADatabase);
  // The template with the schema, built when missing; its path (SQLite) or its database's name.
  static QString SQLiteTemplate();
  static QString PostgreSQLTemplate(TDbConnection& AServer);
  TDbConnectionParams FParams;
  std::unique_ptr<QTemporaryDir> FFolder;
};

// The base of a suite run once per backend (GetParam() is the backend): a fresh database per test. The
// PostgreSQL case is skipped when OVL_TEST_PG_HOST is not set; a subclass's SetUp calls this one first and
// returns when IsSkipped().
class TOVLDatabaseTest : public ::testing::TestWithParam<TDbBackend> {
 protected:
  void SetUp() override;
  void TearDown() override;
  TOVLTestDatabase& Database() { return *FDatabase; }
  TDbConnection& Connection() { return *FConnection; }
  // The number of rows of ATable (a fixed name of the schema), -1 when no count comes back.
  int Count(const QString& ATable);
  // Every later insert into ATable fails with "refused" (a trigger of the backend).
  void FailInsertsInto(const QString& ATable);

 private:
  std::unique_ptr<TOVLTestDatabase> FDatabase;
  std::unique_ptr<TDbConnection> FConnection;
};

#define OVL_SKIP_UNAVAILABLE_BACKEND()                                                            \
  do {                                                                                            \
    if (!TOVLTestDatabase::IsAvailable(GetParam())) GTEST_SKIP() << "no PostgreSQL server given"; \
  } while (false)

std::string OVLBackendParamName(const ::testing::TestParamInfo<TDbBackend>& AInfo);

#define OVL_INSTANTIATE_DB_SUITE(Suite)                                                                \
  INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::ValuesIn(TOVLTestDatabase::AllBackends().toVector()), \
                           OVLBackendParamName)
