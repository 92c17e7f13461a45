#pragma once

// The data access service: the one way the model reaches the database. This unit holds the statement
// runner with the error mapping, the identity read and the connection hook; reading and saving books
// build on them.
//
//   auto rows = TOVLDALService::ExecuteQuery(OVLDALService()->GetConnection(),
//       u"SELECT * FROM \"Voltage\" WHERE \"ID\" = ?"_s, {5});
//   while (rows && rows->next()) ...
//   TOVLDALService::ExecuteQuery(connection, update, values, TOVLExpectRows::AtLeastOne);  // a row must change
//
// Every failure raises: EOVLDBForeignKeyConstraint for a refused DELETE, EDatabaseError otherwise; the
// failing statement is logged first as "TOVLDALService.ExecuteQuery: " + the statement with its values.
// Window thread only (a worker uses its own connection and must not call the singleton's caches).

#include "Common/CommonClassesU.h"
#include "Common/OVLExceptionsU.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>

class TDbConnection;

// A database failure that is not a refused delete; the message is finished text for the user.
class EDatabaseError : public Exception {
  OVL_CLASS(EDatabaseError)
 public:
  using Exception::Exception;
};

enum class TOVLExpectRows {
  Any,
  AtLeastOne  // an UPDATE or DELETE that changes no row (gone at another client) raises EDatabaseError
};

class TOVLDALService : public TBaseSingleton {
  OVL_SINGLETON(TOVLDALService)

 public:
  static const QString NoConnectionText;      // "Отсутствует соединение с базой данных.\r\n..."
  static const QString DatabaseErrorText;     // lead of every other database failure
  static const QString RowNotFoundText;       // an expected row was not there

  // Runs one statement with its values bound to the "?" placeholders in order. Returns the rows when the
  // statement produced any (forward only), else none. No or a closed connection raises.
  static std::unique_ptr<QSqlQuery> ExecuteQuery(TDbConnection* AConnection, const QString& AQueryString,
                                                 const QVariantList& AValues = {},
                                                 TOVLExpectRows AExpect = TOVLExpectRows::Any);

  // The identity generated last on GetConnection(), 0 when none came back.
  qint64 GetLastId();

  // The connection every write, delete, identity read and statement of this service uses. A service of
  // another database overrides it.
  virtual TDbConnection* GetConnection();

  // Table name -> name of the flat book stored there, for the texts of refused deletes.
  virtual QHash<QString, QString> GetClassifiersTableNames();

 protected:
  TOVLDALService() = default;
};

TOVLDALService* OVLDALService();
