/*
 * Turns the stored connection string into one open database connection and hands it out only after
 * the schema version has been read and matches. StartUPDB drives the work: it checks the provider,
 * the database file where there is one and the stored password, then opens the connection and
 * compares versions, stopping at the first failure. ConnectionParams is the shared parser behind
 * the connection test, both functions that open connections and IsSameDatabase. FConnection and
 * FSchemaValid are kept apart, so a connection may be open and still be withheld by GetConnection.
 */
#include "Common/OVLCoreU.h"

#include "Common/FileLoggerU.h"
#include "Common/OVLFormatU.h"
#include "Common/OVLMessagesU.h"
#include "Common/OVLSettingsFileU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVersionNumber>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

OVL_DEFINE_CLASS(TOVLCore, TBaseCore)

TOVLCore* OVLCore() { return TOVLCore::Instance(); }

namespace {

const QString NoVersionText = QStringLiteral(
    "Номер версии базы данных не установлен. Возможно база данных повреждена или имеет неверный формат. ");
const QString AskAdministratorText = QStringLiteral("Обратитесь к администратору комплекса.");

QString ConnectionFailedText(const QString& AReason) {
  return QStringLiteral("Соединение с базой данных не установлено.\r\n\r\nОшибка: ") + AReason;
}

QString RefusedProviderText(const QString& AProvider) {
  // A blank provider gets its own sentence, because the general text would show the user an empty
  // pair of quotes.
  if (AProvider.trimmed().isEmpty())
    return QStringLiteral("В строке подключения не указан поставщик данных (Provider).");
  return Format(QStringLiteral("Поставщик данных \"%s\" не поддерживается."), {AProvider});
}

const QString UnreadablePasswordText = QStringLiteral(
    "Сохранённый пароль подключения к базе данных не удалось прочитать: он сохранён другим пользователем "
    "или на другом компьютере либо повреждён.\r\nВведите пароль заново на странице подключения к базе "
    "данных.");

QString KindName(TDbErrorKind AKind) {
  switch (AKind) {
    case TDbErrorKind::None:
      return QStringLiteral("None");
    case TDbErrorKind::NotOpen:
      return QStringLiteral("NotOpen");
    case TDbErrorKind::Connection:
      return QStringLiteral("Connection");
    case TDbErrorKind::ForeignKey:
      return QStringLiteral("ForeignKey");
    case TDbErrorKind::Unique:
      return QStringLiteral("Unique");
    case TDbErrorKind::Locked:
      return QStringLiteral("Locked");
    case TDbErrorKind::ReadOnly:
      return QStringLiteral("ReadOnly");
    case TDbErrorKind::Other:
      // Leaves the switch for the common return below, which also serves a value outside the
      // enumeration.
      break;
  }
  return QStringLiteral("Other");
}

// Builds the class label for the log: kind Locked with code "X1" gives "EDbError (Locked, X1)",
// and without a code "EDbError (Locked)".
QString ClassOf(const TDbError& AError) {
  QString result = QStringLiteral("EDbError (") + KindName(AError.Kind);
  if (!AError.Code.isEmpty()) result += QStringLiteral(", ") + AError.Code;
  return result + u')';
}

// Every error of opening the database is shown and logged: the class of the error, the message the
// user saw and the driver's own text when the message does not hold it.
void ShowDBError(const QString& AClass, const QString& AMessage, const QString& ADriverText = {}) {
  QString entry = Format(QStringLiteral("Ошибка подключения к базе данных: %s: %s"), {AClass, AMessage});
  if (!ADriverText.isEmpty() && !AMessage.contains(ADriverText))
    entry += QStringLiteral("\r\n") + ADriverText;
  OVLFileLogger()->Log(entry);
  OVLShowErrorMessage(AMessage);
}

// "host", "host:port" or "[v6 address]:port".
void SplitHostPort(const QString& ADataSource, QString& AHost, int& APort) {
  AHost = ADataSource.trimmed();
  // Port 0 means that none was given; IsSameDatabase reads it as the default port.
  APort = 0;
  const qsizetype colon = AHost.lastIndexOf(QLatin1Char(':'));
  if (colon < 0) return;
  // In a bracketed address the last colon separates a port only when it directly follows the
  // closing bracket. Without brackets it must be the only colon, so a bare "::1" stays whole
  // instead of losing its last group as a port.
  if (AHost.startsWith(QLatin1Char('[')) ? AHost.at(colon - 1) != QLatin1Char(']') : AHost.count(u':') > 1)
    return;
  bool ok = false;
  const int port = AHost.mid(colon + 1).toInt(&ok);
  // Text after the colon that is not a number leaves the whole value as the host, with port 0.
  if (!ok) return;
  APort = port;
  // For "[::1]:5433" the port is already 5433; the cut leaves "[::1]" and the next step removes
  // the brackets, giving "::1".
  AHost.truncate(colon);
  if (AHost.startsWith(QLatin1Char('[')) && AHost.endsWith(QLatin1Char(']')))
    AHost = AHost.mid(1, AHost.size() - 2);
}

}  // namespace

// Defined here, where TDbConnection is a complete type. The header only declares it, and the
// unique_ptr member cannot delete an incomplete type.
TOVLCore::~TOVLCore() = default;

void TOVLCore::InitializeInstance() {
  FIsProgramLoading = false;
  const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
  FVersion = Format(QStringLiteral("[%d.%d.%d.%d]"),
                    {version.segmentAt(0), version.segmentAt(1), version.segmentAt(2), version.segmentAt(3)});
  // The connection page tests a connection through the settings; the database layer opens it.
  TOVLConnectionSettings::SetConnectionOpener([](const QString& AConnectionString)
                                                  -> std::optional<TConnectionTestFailure> {
    TDbConnectionParams params;
    QString error;
    if (!ConnectionParams(AConnectionString, params, error))
      return TConnectionTestFailure{QStringLiteral("OVLClient"), error};
    // A local connection, separate from FConnection: testing another string leaves the connection
    // of the run untouched.
    TDbConnection connection(params);
    if (!connection.Open())
      return TConnectionTestFailure{connection.Dialect().DriverName(), connection.LastError().ServerMessage};
    // SQLite opens any existing file: only one of this system at the right version passes.
    if (params.Backend == TDbBackend::SQLite) {
      QString message;
      if (!CheckDBVersion(&connection, message))
        return TConnectionTestFailure{connection.Dialect().DriverName(), message};
    }
    // An empty result means success. A PostgreSQL database gets here without a version check;
    // StartUPDB makes that check when the string is put to use.
    connection.Close();
    return std::nullopt;
  });
}

void TOVLCore::FinalizeInstance() {
  // Destroys the connection object, so pointers obtained earlier from GetConnection are invalid
  // from here on.
  FConnection.reset();
  FSchemaValid = false;
  OVLCloseConfigIniFile();
}

void TOVLCore::Config() { OVLConfig(GetConfigFileName()); }

void TOVLCore::SaveSettings() { OVLSaveSettings(); }

QString TOVLCore::GetConfigFileName() const { return OVLGetConfigFileName(); }

TCustomIniFile* TOVLCore::GetConfigIniFile() { return OVLGetConfigIniFile(); }

QString TOVLCore::GetConnectionString() const { return OVLConnectionSettings()->GetConnString(); }

// Only the settings change here. An open connection goes on serving the old database until
// StartUPDB runs again.
void TOVLCore::SetConnectionString(const QString& AValue) { OVLConnectionSettings()->SetConnString(AValue); }

TDBServerType TOVLCore::GetConnectionType() const { return OVLConnectionSettings()->GetServerType(); }

QString TOVLCore::GetDataSourceReadableName() const {
  return Format(QStringLiteral("%s/%s"),
                {OVLConnectionSettings()->GetDataSource(), OVLConnectionSettings()->GetDBName()});
}

namespace {

// Holds the single handler in a function-local static, so it exists by the time of its first use,
// whatever the order of static initialisation. The reference lets the setter replace it.
std::function<void(TDbConnection&)>& ConnectionOpenedHandler() {
  static std::function<void(TDbConnection&)> handler;
  return handler;
}

}  // namespace

void TOVLCore::SetConnectionOpenedHandler(std::function<void(TDbConnection&)> AHandler) {
  ConnectionOpenedHandler() = std::move(AHandler);
}

// The pointer is borrowed: the core keeps ownership, and StartUPDB may destroy the object when it
// makes a new connection. Ask again after each start instead of storing it.
TDbConnection* TOVLCore::GetConnection() const {
  return FSchemaValid && FConnection && FConnection->IsOpen() ? FConnection.get() : nullptr;
}

void TOVLCore::StartUPDB() {
  const QString connectionString = GetConnectionString();
  const TDBProvider provider = OVLConnectionSettings()->GetProvider();
  // The enumeration has lost the name the user typed, so the raw text is fetched for the message.
  const QString providerName =
      OVLConnectionSettings()->GetValueFromConnectionString(QStringLiteral("Provider"));
  // A provider that is missing or unknown is named, not taken for a database file that is not there. An
  // empty string (a new settings file) is still checked as the old single file.
  if (provider == TDBProvider::Unknown && !connectionString.trimmed().isEmpty()) {
    // The earlier connection is dropped too, so work cannot continue on the old database while the
    // settings name an unusable one.
    FSchemaValid = false;
    FConnection.reset();
    ShowDBError(QStringLiteral("EConnectionString"), ConnectionFailedText(RefusedProviderText(providerName)));
    return;
  }
  // The embedded database is a file as well: a missing one is reported instead of being created.
  if (GetConnectionType() != dbstExpress || provider == TDBProvider::SQLite) {
    // Skipped for a server database, whose Data Source is a host and not a path. CheckDBAccess has
    // already shown the reason when it fails.
    if (!CheckDBAccess()) return;
  }
  // Cleared before the remaining steps, so that GetConnection gives none whichever of them returns
  // early.
  FSchemaValid = false;
  // The stored password would go to the server as it is and come back as a refused login.
  if (OVLConnectionSettings()->IsStoredPasswordUnreadable()) {
    FConnection.reset();
    ShowDBError(QStringLiteral("EDataProtection"), UnreadablePasswordText);
    return;
  }
  // The new connection is opened before the assignment destroys the old one, so both may exist for
  // a moment. A null result needs no message here, as CreateConnection has shown it.
  FConnection = CreateConnection(connectionString);
  if (!FConnection) return;
  QString message;
  // On a wrong version FConnection stays open, but the false flag keeps GetConnection from giving
  // it out.
  FSchemaValid = CheckDBVersion(FConnection.get(), message);
  if (!FSchemaValid) {
    ShowDBError(QStringLiteral("EDBVersion"), message);
    return;
  }
  // Runs last, when FSchemaValid is already set, so the handler can itself use GetConnection.
  if (ConnectionOpenedHandler()) ConnectionOpenedHandler()(*FConnection);
}

// Closes the connection but keeps the object, unlike FinalizeInstance. Pointers taken earlier
// still refer to an existing, closed connection.
void TOVLCore::ShutDownDB() {
  if (FConnection) FConnection->Close();
  FSchemaValid = false;
}

bool TOVLCore::ConnectionParams(const QString& AConnectionString, TDbConnectionParams& AParams,
                                QString& AErrorMessage) {
  const auto value = [&](const char* AKey) {
    return TOVLConnectionSettings::GetValueFromConnectionString(AConnectionString, QString::fromLatin1(AKey));
  };
  // Resets whatever the caller passed in, so no field of an earlier string survives; after a
  // failure the parameters hold their defaults.
  AParams = TDbConnectionParams();
  switch (TOVLConnectionSettings::GetProvider(AConnectionString)) {
    case TDBProvider::SQLite:
      AParams.Backend = TDbBackend::SQLite;
      // For SQLite the Data Source is the file path; host, user, password and application name are
      // not taken from the string.
      AParams.Database = value("Data Source");
      return true;
    case TDBProvider::PostgreSQL:
      AParams.Backend = TDbBackend::PostgreSQL;
      SplitHostPort(value("Data Source"), AParams.Host, AParams.Port);
      AParams.Database = value("Initial Catalog");
      AParams.User = value("User ID");
      AParams.Password = value("Password");
      AParams.ApplicationName = value("Application Name");
      return true;
    case TDBProvider::Unknown:
      break;
  }
  // Reached only for an unknown provider. The message is written on failure alone, so callers must
  // look at the result first.
  AErrorMessage = RefusedProviderText(value("Provider"));
  return false;
}

bool TOVLCore::IsSameDatabase(const QString& AConnString, const QString& AnOtherConnString) {
  TDbConnectionParams one;
  TDbConnectionParams other;
  QString error;
  // A string that cannot be parsed matches nothing, not even itself.
  if (!ConnectionParams(AConnString, one, error) || !ConnectionParams(AnOtherConnString, other, error))
    return false;
  if (one.Backend != other.Backend) return false;
  if (one.Backend == TDbBackend::SQLite) {
    const auto canonical = [](const QString& APath) {
      if (APath.trimmed().isEmpty()) return QString();
      const QFileInfo file(APath);
      // canonicalFilePath is empty for a file that does not exist. The cleaned absolute path then
      // stands in, so "a/../b.db" and "b.db" still compare equal before the file is created.
      const QString resolved = file.canonicalFilePath();
      return resolved.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : resolved;
    };
    const QString path = canonical(one.Database);
    // Two empty paths name no file and are therefore not the same database.
    return !path.isEmpty() && path == canonical(other.Database);
  }
  constexpr int KDefaultPort = 5432;
  const auto host = [](QString AHost) {
    AHost = AHost.trimmed().toLower();
    if (AHost.endsWith(u'.')) AHost.chop(1);
    return AHost.isEmpty() ? QStringLiteral("localhost") : AHost;
  };
  // Makes "db" and "db:5432" equal, since the first is parsed with port 0.
  const auto port = [](int APort) { return APort > 0 ? APort : KDefaultPort; };
  // User and password are left out: two logins to one database still reach the same data.
  // PostgreSQL can hold names that differ only in letter case; these count as the same here.
  return host(one.Host) == host(other.Host) && port(one.Port) == port(other.Port) &&
         one.Database.trimmed().compare(other.Database.trimmed(), Qt::CaseInsensitive) == 0;
}

std::unique_ptr<TDbConnection> TOVLCore::CreateConnection(const QString& AConnectionString) {
  TDbConnectionParams params;
  QString error;
  // The leading semicolon ends the last pair of a string that has none at its end.
  if (!ConnectionParams(AConnectionString + QStringLiteral(";Application Name=OVLClient;"), params, error)) {
    ShowDBError(QStringLiteral("EConnectionString"), ConnectionFailedText(error));
    return nullptr;
  }
  auto connection = std::make_unique<TDbConnection>(params);
  if (!connection->Open()) {
    // A reference into the connection, so it must be used before the return destroys that object.
    const TDbError& failure = connection->LastError();
    ShowDBError(ClassOf(failure), ConnectionFailedText(failure.ServerMessage), failure.ServerMessage);
    return nullptr;
  }
  return connection;
}

std::unique_ptr<TDbConnection> TOVLCore::OpenConnection(const QString& AConnectionString,
                                                        QString& AErrorMessage) {
  AErrorMessage.clear();
  TDbConnectionParams params;
  QString error;
  if (!ConnectionParams(AConnectionString + QStringLiteral(";Application Name=OVLClient;"), params, error)) {
    AErrorMessage = ConnectionFailedText(error);
    return nullptr;
  }
  auto connection = std::make_unique<TDbConnection>(params);
  if (!connection->Open()) {
    // The text is built while the connection that holds the error still exists.
    AErrorMessage = ConnectionFailedText(connection->LastError().ServerMessage);
    return nullptr;
  }
  return connection;
}

bool TOVLCore::CheckDBVersion(TDbConnection* AConnection, QString& AErrorMessage) {
  AErrorMessage.clear();
  const QString notSet = Format(QStringLiteral("%s %s"), {NoVersionText, AskAdministratorText});
  if (!AConnection || !AConnection->IsOpen()) {
    AErrorMessage = notSet;
    return false;
  }
  QVariant updated;
  bool hasColumn = false;
  try {
    // All columns are selected so that a table without "Updated" shows up as a missing column
    // below and not as a failed query. Only the first row is read.
    QSqlQuery query = AConnection->Exec(QStringLiteral("SELECT * FROM \"VersionInfo\""));
    if (!query.next()) {
      AErrorMessage = NoVersionText;
      return false;
    }
    const int column = query.record().indexOf(QStringLiteral("Updated"));
    hasColumn = column >= 0;
    if (hasColumn) updated = query.value(column);
  } catch (const EDbError& e) {
    if (e.Error().Kind == TDbErrorKind::Locked) {
      // A whole database held by another process is not a damaged one.
      AErrorMessage =
          QStringLiteral(
              "База данных занята другим процессом, поэтому номер её версии прочитать не удалось.\r\n"
              "Завершите работу этого процесса и перезапустите ПК \"Тэкрон\".\r\n\r\n") +
          e.Error().ServerMessage;
      return false;
    }
    // No version table at all: not a database of this system.
    AErrorMessage = notSet + QStringLiteral("\r\n\r\n") + e.Error().ServerMessage;
    return false;
  }
  bool isNumber = false;
  const int version = updated.toInt(&isNumber);
  // A null of a numeric type can convert to 0 and report success, so it is tested separately from
  // the conversion.
  if (!hasColumn || updated.isNull() || !isNumber) {
    AErrorMessage = notSet;
    return false;
  }
  // Only an exact match passes; a newer schema is refused just like an older one.
  if (version == DBVersion) return true;
  const QString lead =
      Format(QStringLiteral(
                 "Данная версия программного комплекса предназначена для работы с базой данных версии %d. "
                 "Версия выбранной базы  данных %d.\r\n\r\n"),
             {DBVersion, version});
  // The advice depends on the direction: with database version 92 the program has to be updated,
  // with 90 the database.
  AErrorMessage =
      version > DBVersion
          ? Format(QStringLiteral("%sНеобходимо либо обновить комплекс, либо выбрать другую базу данных. %s"),
                   {lead, AskAdministratorText})
          : Format(
                QStringLiteral(
                    "%sНеобходимо либо обновить выбранную базу данных, либо выбрать другую базу данных. %s"),
                {lead, AskAdministratorText});
  return false;
}

bool TOVLCore::CheckDBAccess() {
  const QString path = OVLConnectionSettings()->GetDataSource();
  const QByteArray native = QFile::encodeName(path);
  // Without O_CREAT a missing file is not created by the check. O_CLOEXEC keeps the descriptor
  // from a child process started meanwhile.
  const int handle = native.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_CLOEXEC);
  // errno is saved at once, before another call can change it. An empty path never reaches open
  // and is treated as a missing file.
  const int error = native.isEmpty() ? ENOENT : errno;
  if (handle >= 0) {
    ::close(handle);
    return true;
  }
  QString message;
  // Separates a missing file in an existing folder from a wrong path, where the user is sent to
  // the settings. Other errors, such as denied access, show the system's own text.
  if (error == ENOENT && (path.isEmpty() || QFileInfo(path).absoluteDir().exists()))
    message = QStringLiteral("Не найден файл базы данных");
  else if (error == ENOENT || error == ENOTDIR)
    message =
        QStringLiteral("Невозможно открыть базу данных.\rПроверьте настройки подключения к базе данных.");
  else
    message = qt_error_string(error);
  // The system text goes along as the driver text, so the log keeps it even when the user sees a
  // simpler message.
  ShowDBError(Format(QStringLiteral("EOSError (%d)"), {error}), message, qt_error_string(error));
  return false;
}
