#include "support/OVLTestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace {

QString Env(const char* AName) { return qEnvironmentVariable(AName); }

}  // namespace

QList<TDbBackend> TOVLTestDatabase::AvailableBackends() {
  QList<TDbBackend> result{TDbBackend::SQLite};
  if (IsAvailable(TDbBackend::PostgreSQL)) result << TDbBackend::PostgreSQL;
  return result;
}

bool TOVLTestDatabase::IsAvailable(TDbBackend ABackend) {
  return ABackend == TDbBackend::SQLite || !Env("OVL_TEST_PG_HOST").isEmpty();
}

QString TOVLTestDatabase::BackendName(TDbBackend ABackend) {
  return ABackend == TDbBackend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString TOVLTestDatabase::SchemaScript(TDbBackend ABackend) {
  const QString path = QStringLiteral(OVL_SOURCE_DIR) + (ABackend == TDbBackend::SQLite
                                                             ? QStringLiteral("/db/sqlite/schema.sql")
                                                             : QStringLiteral("/db/postgresql/schema.sql"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path.toStdString());
  return QString::fromUtf8(file.readAll());
}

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
    FParams.CreateIfMissing = true;
    // Created empty here; later connections behave like the client's and need the file to exist.
    Connect();
    FParams.CreateIfMissing = false;
  } else {
    if (!IsAvailable(ABackend)) throw std::runtime_error("OVL_TEST_PG_HOST is not set");
    const QString name = QStringLiteral("ovl_test_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    TDbConnection server(ServerParams(QStringLiteral("postgres")));
    if (!server.Open()) throw EDbError(server.LastError());
    server.Exec(QStringLiteral("CREATE DATABASE ") + QLatin1Char('"') + name + QLatin1Char('"'));
    FParams = ServerParams(name);
  }
  if (AWithSchema) RunScript(SchemaScript(ABackend));
}

TOVLTestDatabase::~TOVLTestDatabase() {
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
  return QStringLiteral(
             "Provider=PostgreSQL;Data Source=%1:%2;Password=%3;Initial Catalog=%4;"
             "Persist Security Info=True;User ID=%5;")
      .arg(FParams.Host, QString::number(FParams.Port), FParams.Password, FParams.Database, FParams.User);
}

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
  FConnection.reset();
  FDatabase.reset();
}

int TOVLDatabaseTest::Count(const QString& ATable) {
  QSqlQuery rows = Connection().Exec(QStringLiteral("SELECT COUNT(*) FROM \"") + ATable + u'"');
  return rows.next() ? rows.value(0).toInt() : -1;
}

std::string OVLBackendParamName(const ::testing::TestParamInfo<TDbBackend>& AInfo) {
  return TOVLTestDatabase::BackendName(AInfo.param).toStdString();
}
