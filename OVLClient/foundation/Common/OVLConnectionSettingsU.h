#pragma once

// The current database connection string, the only place where the password is held in clear.
//
//   QString s = TOVLConnectionSettings::BuildConnectionString(u"db.local:5432"_s, u"OVL"_s, u"vor"_s, pwd);
//   OVLConnectionSettings()->SetConnString(s);
//   OVLConnectionSettings()->GetServerType();        // dbstExpress: SQLite or PostgreSQL
//   OVLConnectionSettings()->GetProvider();          // TDBProvider::PostgreSQL
//   OVLConnectionSettings()->GetDataSource();        // "db.local:5432"
//
// A connection string is a list of "key=value;" pairs. A value containing ";" or a double quote, or
// starting with a blank, is written in double quotes with inner quotes doubled, and read back exactly.

#include "Common/CommonClassesU.h"

#include <QString>

#include <functional>
#include <optional>

class TCustomIniFile;

// The kind of database a connection string names. dbstExpress is a server database the client works
// on (SQLite or PostgreSQL); dbstCE is anything else, which the client refuses.
enum TDBServerType { dbstCE, dbstExpress };

// The backend chosen by the Provider pair (exact, case-sensitive names "SQLite" and "PostgreSQL").
enum class TDBProvider { Unknown, SQLite, PostgreSQL };

// Why a test connection could not be opened: the source (driver) and the message of the error.
struct TConnectionTestFailure {
  QString Source;
  QString Message;
};

class TOVLConnectionSettings final : public TBaseSingleton {
  OVL_SINGLETON(TOVLConnectionSettings)

 public:
  // Opens a throw-away connection with the string (no application name added) and closes it again.
  // Returns the failure when it could not open. The database layer installs it at start-up.
  using TConnectionOpener = std::function<std::optional<TConnectionTestFailure>(const QString&)>;

  static inline const QString ProviderSQLite = QStringLiteral("SQLite");
  static inline const QString ProviderPostgreSQL = QStringLiteral("PostgreSQL");

  const QString& GetConnString() const { return FConnString; }
  void SetConnString(const QString& AValue) {
    FConnString = AValue;
    FStoredPasswordUnreadable = false;
  }
  // The settings file holds a protected password that this user cannot decrypt (another user's or
  // machine's key, or damaged text): it must be entered again. Cleared by SetConnString.
  bool IsStoredPasswordUnreadable() const { return FStoredPasswordUnreadable; }

  // PostgreSQL: Provider, Data Source (host[:port]), Password, Initial Catalog, Persist Security Info,
  // User ID. SQLite: Provider and Data Source (the database file). Does not change the current string.
  static QString BuildConnectionString(const QString& AServerName, const QString& ADatabaseName,
                                       const QString& ALogin, const QString& APassword,
                                       TDBProvider AProvider = TDBProvider::PostgreSQL);

  // The value of the first pair named KeyToFind (case-insensitive), empty when absent. A pair counts only
  // when it is ended by ";".
  QString GetValueFromConnectionString(const QString& AKeyToFind) const;
  static QString GetValueFromConnectionString(const QString& AConnString, const QString& AKeyToFind);

  QString GetDataSource() const;  // Data Source
  QString GetDBName() const;      // Initial Catalog
  QString GetLogin() const;       // User ID
  QString GetPassword() const;    // Password

  TDBServerType GetServerType() const { return GetServerType(FConnString); }
  static TDBServerType GetServerType(const QString& AConnString);
  TDBProvider GetProvider() const { return GetProvider(FConnString); }
  static TDBProvider GetProvider(const QString& AConnString);

  // True when a connection with the string could be opened; otherwise False and the finished message
  // text (it begins with a line break). AErrorMessage is empty after success.
  static bool TestConnection(const QString& AConnectionString, QString& AErrorMessage);
  static void SetConnectionOpener(TConnectionOpener AOpener);

  // AConnString with every Password value replaced by asterisks, for showing the string on screen.
  static QString MaskPasswords(const QString& AConnString);

  // A pair's value as it must be written into a connection string (quoted when needed).
  static QString QuoteValue(const QString& AValue);

  // The settings file: section "DBConnection", key "ConnectionString". Reading decrypts a protected
  // password; a clear one is used as it is and written back protected at once (when that fails the file
  // stays as it was and the log says why). Writing protects every Password value and raises Exception
  // when it cannot, so it is never stored in clear.
  void ReadFromSettingsFile(TCustomIniFile& AIniFile);
  void WriteToSettingsFile(TCustomIniFile& AIniFile) const;
  // The stored forms, without the file (the password protected / restored).
  // A value already in the protected form (one that could not be decrypted) is kept as it is.
  static QString ProtectConnectionString(const QString& AConnString);
  // AUnreadable, when given, is set when a protected password does not decrypt; it stays as stored.
  static QString UnprotectConnectionString(const QString& AStoredString, bool* AUnreadable = nullptr);

  // The per-user key file that protects the stored password. Tests point it into a temporary folder;
  // an empty path restores the default (the user's configuration folder).
  static QString GetProtectionKeyFile();
  static void SetProtectionKeyFile(const QString& APath);

 private:
  TOVLConnectionSettings() = default;
  QString FConnString;
  bool FStoredPasswordUnreadable = false;
};

// The one instance of the run.
TOVLConnectionSettings* OVLConnectionSettings();
