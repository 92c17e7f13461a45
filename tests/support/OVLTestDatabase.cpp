/*
 * Gives each test a throwaway SQLite file or PostgreSQL database. The constructor copies a
 * template named after a hash of the schema, or starts empty, and leaves the settings in FParams,
 * from which Connect, ConnectionString and the destructor work. A missing template is built first:
 * SQLite settles races by renaming a file, PostgreSQL by a lock on the server. The temporary
 * folder removes the SQLite file, while the destructor drops the PostgreSQL database. The fixture
 * at the end creates a database, then connects, and undoes both in reverse.
 */
#include "support/OVLTestDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace {

// An unset variable reads as an empty string, so unset and empty mean the same to the callers.
QString Env(const char* AName) { return qEnvironmentVariable(AName); }

// Names the schema's text, so a template built from another version of db/ is never taken.
QString SchemaKey(const QString& ASchema) {
  // Sixteen hex digits keep the names short: with its prefix and the _building suffix the
  // PostgreSQL name has 38 characters, within the server's limit of 63 bytes.
  return QString::fromLatin1(
      QCryptographicHash::hash(ASchema.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

QString Quoted(const QString& AName) { return QLatin1Char('"') + AName + QLatin1Char('"'); }

// Serialises the building of the template among the test processes of a run; any number wait on it.
constexpr qint64 KTemplateLock = 0x4f564c54;  // "OVLT"

}  // namespace

QList<TDbBackend> TOVLTestDatabase::AvailableBackends() {
  QList<TDbBackend> result{TDbBackend::SQLite};
  if (IsAvailable(TDbBackend::PostgreSQL)) result << TDbBackend::PostgreSQL;
  return result;
}

// SQLite needs no server and is available on any machine; PostgreSQL counts as available once its
// host is named. The server is not contacted here, so a wrong host shows up only on connecting.
bool TOVLTestDatabase::IsAvailable(TDbBackend ABackend) {
  return ABackend == TDbBackend::SQLite || !Env("OVL_TEST_PG_HOST").isEmpty();
}

QString TOVLTestDatabase::BackendName(TDbBackend ABackend) {
  return ABackend == TDbBackend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString TOVLTestDatabase::SchemaScript(TDbBackend ABackend) {
  // The source folder is fixed at compile time, so the tests can be started from any working
  // directory.
  const QString path = QStringLiteral(OVL_SOURCE_DIR) + (ABackend == TDbBackend::SQLite
                                                             ? QStringLiteral("/db/sqlite/schema.sql")
                                                             : QStringLiteral("/db/postgresql/schema.sql"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  return QString::fromUtf8(file.readAll());
}

// The server settings are the same for all databases, and only the name differs: the maintenance
// database postgres, a template under construction or a test's own.
TDbConnectionParams TOVLTestDatabase::ServerParams(const QString& ADatabase) {
  TDbConnectionParams params;
  params.Backend = TDbBackend::PostgreSQL;
  params.Host = Env("OVL_TEST_PG_HOST");
  params.Port = Env("OVL_TEST_PG_PORT").toInt();
  params.User = Env("OVL_TEST_PG_USER");
  params.Password = Env("OVL_TEST_PG_PASSWORD");
  params.Database = ADatabase;
  params.ApplicationName = QStringLiteral("OVLTests");
  return params;
}

TOVLTestDatabase::TOVLTestDatabase(TDbBackend ABackend, bool AWithSchema) {
  if (ABackend == TDbBackend::SQLite) {
    FFolder = std::make_unique<QTemporaryDir>();
    if (!FFolder->isValid()) throw std::runtime_error("no temporary folder");
    FParams.Backend = TDbBackend::SQLite;
    FParams.Database = FFolder->filePath(QStringLiteral("OVL.sqlite"));
    if (AWithSchema) {
      if (!QFile::copy(SQLiteTemplate(), FParams.Database))
        throw std::runtime_error("cannot copy the SQLite template to " + FParams.Database.toStdString());
      // The copy inherits the permissions of the template, so the owner's right to write is set
      // explicitly.
      QFile::setPermissions(FParams.Database, QFile::ReadOwner | QFile::WriteOwner);
      return;
    }
    FParams.CreateIfMissing = true;
    // Created empty here; later connections behave like the client's and need the file to exist.
    Connect();
    FParams.CreateIfMissing = false;
    return;
  }
  if (!IsAvailable(ABackend)) throw std::runtime_error("OVL_TEST_PG_HOST is not set");
  // Random digits keep tests that run at the same time from meeting on one name.
  const QString name = QStringLiteral("ovl_test_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
  // A database cannot be created from within itself, so the statement goes through the existing
  // postgres database.
  TDbConnection server(ServerParams(QStringLiteral("postgres")));
  if (!server.Open()) throw EDbError(server.LastError());
  if (AWithSchema)
    server.Exec(QStringLiteral("CREATE DATABASE ") + Quoted(name) + QStringLiteral(" TEMPLATE ") +
                Quoted(PostgreSQLTemplate(server)));
  else
    server.Exec(QStringLiteral("CREATE DATABASE ") + Quoted(name));
  FParams = ServerParams(name);
}

// Running the schema costs far more than copying its result, so each run builds it once per backend.
QString TOVLTestDatabase::SQLiteTemplate() {
  const QString schema = SchemaScript(TDbBackend::SQLite);
  const QString path =
      QDir(QDir::tempPath())
          .filePath(QStringLiteral("ovl-test-template-") + SchemaKey(schema) + QStringLiteral(".sqlite"));
  // The template stays in the system's temporary folder, so later runs with the same schema find
  // it ready.
  if (QFileInfo::exists(path)) return path;
  // Built under a name of its own and renamed when complete: a process that stops half-way leaves no
  // template behind, and one that loses the race keeps the other's.
  QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/ovl-test-template-XXXXXX"));
  if (!folder.isValid()) throw std::runtime_error("no temporary folder");
  TDbConnectionParams params;
  params.Backend = TDbBackend::SQLite;
  params.Database = folder.filePath(QStringLiteral("OVL.sqlite"));
  params.CreateIfMissing = true;
  {
    // The inner scope closes the connection before the rename, so the file is complete and no
    // longer held open.
    TDbConnection connection(params);
    if (!connection.Open()) throw EDbError(connection.LastError());
    for (const QString& statement : OVLSplitSqlScript(schema)) connection.Exec(statement);
  }
  // QFile::rename does not overwrite. If it fails but the path exists, another process was first
  // and its template serves as well; if the path is still missing, the failure is real.
  if (!QFile::rename(params.Database, path) && !QFileInfo::exists(path))
    throw std::runtime_error("cannot place the SQLite template at " + path.toStdString());
  return path;
}

QString TOVLTestDatabase::PostgreSQLTemplate(TDbConnection& AServer) {
  const QString schema = SchemaScript(TDbBackend::PostgreSQL);
  const QString name = QStringLiteral("ovl_template_") + SchemaKey(schema);
  // Waits until the lock is free. The search for the template comes after it, so a process that
  // waited finds what the first one built.
  AServer.Exec(QStringLiteral("SELECT pg_advisory_lock(?)"), {KTemplateLock});
  // The lock goes with the session too, should anything below raise.
  struct TUnlock {
    TDbConnection& Server;
    // Runs on each way out, the early return included. Exceptions are swallowed, because one
    // leaving a destructor during unwinding would end the process.
    ~TUnlock() {
      try {
        Server.Exec(QStringLiteral("SELECT pg_advisory_unlock(?)"), {KTemplateLock});
      } catch (...) {
      }
    }
  } unlock{AServer};
  QSqlQuery found = AServer.Exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name});
  if (found.next()) return name;
  // Built under another name and renamed when complete, so no test copies a half-built template.
  const QString building = name + QStringLiteral("_building");
  // Clears what an interrupted build may have left under this name; FORCE also ends sessions still
  // connected to it.
  AServer.Exec(QStringLiteral("DROP DATABASE IF EXISTS ") + Quoted(building) +
               QStringLiteral(" WITH (FORCE)"));
  AServer.Exec(QStringLiteral("CREATE DATABASE ") + Quoted(building));
  {
    // The scope matters: PostgreSQL refuses to rename a database while a session is connected to
    // it.
    TDbConnection connection(ServerParams(building));
    if (!connection.Open()) throw EDbError(connection.LastError());
    for (const QString& statement : OVLSplitSqlScript(schema)) connection.Exec(statement);
  }
  AServer.Exec(QStringLiteral("ALTER DATABASE ") + Quoted(building) + QStringLiteral(" RENAME TO ") +
               Quoted(name));
  return name;
}

TOVLTestDatabase::~TOVLTestDatabase() {
  // For SQLite there is nothing to do here, as FFolder deletes its content when it is destroyed.
  if (FParams.Backend != TDbBackend::PostgreSQL) return;
  try {
    TDbConnection server(ServerParams(QStringLiteral("postgres")));
    if (server.Open())
      server.Exec(QStringLiteral("DROP DATABASE IF EXISTS \"") + FParams.Database +
                  QStringLiteral("\" WITH (FORCE)"));
  } catch (...) {
    // a database left behind is harmless; never raise from a destructor
  }
}

QString TOVLTestDatabase::ConnectionString() const {
  if (FParams.Backend == TDbBackend::SQLite)
    return QStringLiteral("Provider=SQLite;Data Source=") + FParams.Database + QLatin1Char(';');
  // All values go into a single arg call, which replaces the markers in one pass. A percent sign
  // followed by a digit in the password is therefore not taken for a marker.
  return QStringLiteral(
             "Provider=PostgreSQL;Data Source=%1:%2;Password=%3;Initial Catalog=%4;"
             "Persist Security Info=True;User ID=%5;")
      .arg(FParams.Host, QString::number(FParams.Port), FParams.Password, FParams.Database, FParams.User);
}

// The caller owns the connection and gets it open; a failure to open raises instead of returning a
// closed one.
std::unique_ptr<TDbConnection> TOVLTestDatabase::Connect() const {
  auto connection = std::make_unique<TDbConnection>(FParams);
  if (!connection->Open()) throw EDbError(connection->LastError());
  return connection;
}

void TOVLTestDatabase::RunScript(const QString& AScript) const {
  auto connection = Connect();
  for (const QString& statement : OVLSplitSqlScript(AScript)) connection->Exec(statement);
}

void TOVLDatabaseTest::SetUp() {
  OVL_SKIP_UNAVAILABLE_BACKEND();
  FDatabase = std::make_unique<TOVLTestDatabase>(GetParam());
  FConnection = FDatabase->Connect();
}

void TOVLDatabaseTest::TearDown() {
  // The connection goes first, so the database is not removed beneath it. After a skipped SetUp
  // both pointers are null, and reset accepts that.
  FConnection.reset();
  FDatabase.reset();
}

int TOVLDatabaseTest::Count(const QString& ATable) {
  // An aggregate without grouping gives one row even for an empty table, so 0 means empty and -1
  // that no row came back.
  QSqlQuery rows = Connection().Exec(QStringLiteral("SELECT COUNT(*) FROM \"") + ATable + u'"');
  return rows.next() ? rows.value(0).toInt() : -1;
}

std::string OVLBackendParamName(const ::testing::TestParamInfo<TDbBackend>& AInfo) {
  // GoogleTest allows only letters, digits and underscores in these names, which both backend
  // names satisfy.
  return TOVLTestDatabase::BackendName(AInfo.param).toStdString();
}

void TOVLDatabaseTest::FailInsertsInto(const QString& ATable) {
  if (GetParam() == TDbBackend::PostgreSQL) {
    // PostgreSQL triggers call a function, so one is created first; SQLite holds the body in the
    // trigger itself. The trigger lasts as long as the test's database.
    Connection().Exec(
        QStringLiteral("CREATE OR REPLACE FUNCTION \"Refuse\"() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                       "'refused'; END $$ LANGUAGE plpgsql"));
    Connection().Exec(QStringLiteral("CREATE TRIGGER \"RefuseInsert\" BEFORE INSERT ON \"") + ATable +
                      QStringLiteral("\" FOR EACH ROW EXECUTE FUNCTION \"Refuse\"()"));
  } else {
    // ABORT undoes the failing statement but leaves an open transaction usable, whereas in
    // PostgreSQL the exception blocks the transaction until it is rolled back.
    Connection().Exec(QStringLiteral("CREATE TRIGGER \"RefuseInsert\" BEFORE INSERT ON \"") + ATable +
                      QStringLiteral("\" BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
}
