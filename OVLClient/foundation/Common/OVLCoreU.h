#pragma once

// The core singleton: settings file, the database connection of the run and its schema-version check.
//
//   OVLCore()->Config();                 // reads the connection string from the settings file
//   OVLCore()->StartUPDB();              // opens the database; failures are shown, never raised
//   if (TDbConnection* c = OVLCore()->GetConnection()) ...   // none unless open and of version 91
//
// A database of another schema version is reported and then neither read nor written: GetConnection
// gives none until a connection of the right version is made (the connection page can still change it).
// Window thread only.

#include "Common/CommonClassesU.h"
#include "Common/OVLConnectionSettingsU.h"

#include <QString>

#include <functional>
#include <memory>

class TCustomIniFile;
class TDbConnection;
struct TDbConnectionParams;

class TOVLCore final : public TBaseCore {
  OVL_SINGLETON(TOVLCore)

 public:
  // The schema version this client works with.
  static constexpr int DBVersion = 91;

  void Config();
  void StartUPDB();
  void ShutDownDB();
  void SaveSettings();

  // A new open connection with ";Application Name=OVLClient;" appended, or none after the failure was
  // shown ("Соединение с базой данных не установлено. ...").
  static std::unique_ptr<TDbConnection> CreateConnection(const QString& AConnectionString);
  // As CreateConnection, but shows nothing: none and the finished message when it fails. For a worker
  // thread, whose failures reach the user on the window thread.
  static std::unique_ptr<TDbConnection> OpenConnection(const QString& AConnectionString,
                                                       QString& AErrorMessage);
  // True when the database has schema version 91; otherwise False and the finished message.
  static bool CheckDBVersion(TDbConnection* AConnection, QString& AErrorMessage);
  // True when the database file of the current connection string can be opened for reading; otherwise
  // the reason is shown and the result is False.
  bool CheckDBAccess();

  QString GetConfigFileName() const;
  TCustomIniFile* GetConfigIniFile();
  TCustomIniFile* GetIniFile() { return GetConfigIniFile(); }
  QString GetConnectionString() const;
  void SetConnectionString(const QString& AValue);
  TDBServerType GetConnectionType() const;
  // "<Data Source>/<Initial Catalog>" of the current connection string.
  QString GetDataSourceReadableName() const;
  QString GetVersion() const { return FVersion; }

  // The connection for reads and writes: none while no database is open or its version is not 91.
  TDbConnection* GetConnection() const;
  // Called by StartUPDB with every connection it opened for reads and writes (the data access service
  // starts the connections of its row workers there). Empty: nothing is called.
  static void SetConnectionOpenedHandler(std::function<void(TDbConnection&)> AHandler);
  bool GetIsProgramLoading() const { return FIsProgramLoading; }
  void SetIsProgramLoading(bool AValue) { FIsProgramLoading = AValue; }

  // The Qt SQL parameters a connection string names; False and the reason for a string the client
  // cannot use (an unknown provider). Used by the test connection of the connection page as well.
  static bool ConnectionParams(const QString& AConnectionString, TDbConnectionParams& AParams,
                               QString& AErrorMessage);
  // True when both strings name one database: the same provider, and for PostgreSQL the same host (any
  // letter case), port (the default one when none is given) and database (any letter case); for SQLite
  // the same file once links and relative parts are resolved. The export for analysis relies on it
  // before it empties its target.
  static bool IsSameDatabase(const QString& AConnString, const QString& AnOtherConnString);

 protected:
  void InitializeInstance() override;
  void FinalizeInstance() override;

 private:
  TOVLCore() = default;
  ~TOVLCore() override;

  std::unique_ptr<TDbConnection> FConnection;
  bool FSchemaValid = false;
  bool FIsProgramLoading = false;
  QString FVersion;
};

TOVLCore* OVLCore();
