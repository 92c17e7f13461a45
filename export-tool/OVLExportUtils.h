#pragma once

// One copy of the old single-file database (SQLite) into an empty server database (PostgreSQL) that
// already has the same tables. Every message goes through the log procedure; errors are logged, never
// thrown to the caller.
//
//   TOVLDataExport exporter(u"OVL.sqlite"_s, u"localhost:5432"_s, u"ovl"_s, password, u"OVL"_s,
//                           [](const QString& line) { puts(qPrintable(line)); });
//   const bool copied = exporter.ExportData([](QStringList& tables) { tables =
//   TOVLDataExport::DefaultTables(); });
//
// The copy runs in one transaction with the foreign keys checked at its end, so a failed run leaves the
// target as it was and can simply be repeated. The listed target tables are locked for the whole copy, so
// of two runs into one target the second waits and is then refused as not empty. Rows keep their IDs; the ID
// sequences are moved past the copied IDs so that the next insert of the client gets a new one.

#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <stdexcept>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

// An error of a run; its class name is part of the logged line "[class] message".
class EOVLExportError : public std::runtime_error {
 public:
  explicit EOVLExportError(const QString& message);
  virtual QString ClassName() const;
  QString Message() const;
};

// A statement or connection refused by one of the databases.
class EOVLExportDatabaseError final : public EOVLExportError {
 public:
  explicit EOVLExportDatabaseError(const QSqlError& error);
  QString ClassName() const override;
};

class TOVLDataExport {
 public:
  using TLogProc = std::function<void(const QString&)>;
  using TNotifyProc = std::function<void()>;
  using TTableListProc = std::function<void(QStringList&)>;

  TOVLDataExport(const QString& compactPath, const QString& server, const QString& user,
                 const QString& password, const QString& database, TLogProc logProc,
                 TNotifyProc beforeProc = {}, TNotifyProc afterProc = {},
                 TNotifyProc processMessagesProc = {});
  virtual ~TOVLDataExport();
  TOVLDataExport(const TOVLDataExport&) = delete;
  TOVLDataExport& operator=(const TOVLDataExport&) = delete;

  // One run over the tables the procedure puts into the (empty) list, in that order. True when every
  // table was copied and committed.
  bool ExportData(const TTableListProc& tableListProc);

  bool Exporting() const { return FExporting; }

  // The 26 tables of the old database, in copy order.
  static QStringList DefaultTables();

  // The connection texts as they are logged; the password is masked in them.
  const QString& CompactConnectionString() const { return FCompactConnectionString; }
  const QString& ExpressConnectionString() const { return FExpressConnectionString; }

  static QString PasswordMask();

 protected:
  virtual void DoLog(const QString& message);
  virtual void DoBefore();
  virtual void DoAfter();
  virtual void DoProcessMessages();

  void LogInfo(const QString& message);
  void LogError(const QString& message);
  void LogEmptyLine();
  void LogConnectionString(const QString& connectionString);

 private:
  struct TSequence {
    QString Table;
    QString Column;
  };
  struct TDeferredKey {
    QString Table;
    QString Name;
  };

  bool Run(QSqlDatabase& source, QSqlDatabase& target);
  QSqlQuery& TargetStatement(QSqlDatabase& target);
  void OpenSource(QSqlDatabase& source);
  void OpenTarget(QSqlDatabase& target);
  void CheckSourceFile() const;
  void CheckSourceIntact(QSqlDatabase& source);
  void LockTargetTables(QSqlDatabase& target);
  QString FirstNonEmptyTable(QSqlDatabase& target);
  QList<TDeferredKey> DeferForeignKeys(QSqlDatabase& target);
  void RestoreForeignKeys(QSqlDatabase& target, const QList<TDeferredKey>& keys);
  void CopyTable(QSqlDatabase& source, QSqlDatabase& target, const QString& table,
                 QList<TSequence>& sequences);
  void MoveSequencesOn(QSqlDatabase& target, const QList<TSequence>& sequences);

  TLogProc FLogProc;
  TNotifyProc FBeforeProc;
  TNotifyProc FAfterProc;
  TNotifyProc FProcessMessagesProc;
  QStringList FExportTables;
  std::list<QSqlQuery> FTargetStatements;
  bool FExporting = false;
  QString FCompactConnectionString;
  QString FExpressConnectionString;

  QString FCompactPath;
  QString FServer;
  QString FUser;
  QString FPassword;
  QString FDatabase;
};
