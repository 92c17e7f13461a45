#pragma once

// The data access service: the one way the model reaches the database. This unit holds the statement
// runner with the error mapping, the identity read and the connection hook; reading and saving books
// build on them.
//
//   auto rows = TOVLDALService::ExecuteQuery(OVLDALService()->GetConnection(),
//       u"SELECT * FROM \"Voltage\" WHERE \"ID\" = ?"_s, {5});
//   while (rows && rows->next()) ...
//   TOVLDALService::ExecuteQuery(connection, update, values, TOVLExpectRows::AtLeastOne);  // a row must
//   change
//
// Every failure raises: EOVLDBForeignKeyConstraint for a refused DELETE, EDatabaseError otherwise; the
// failing statement is logged first as "TOVLDALService.ExecuteQuery: " + the statement with its values.
// Window thread only (a worker uses its own connection and must not call the singleton's caches).

#include "Common/CommonClassesU.h"
#include "Common/OVLExceptionsU.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class TDbConnection;
class TDbTransaction;
class EDbError;
class TBaseClassifier;
class TPropertyInfo;
struct TOVLAttribute;
class IBlobWriter;
class IAsyncBlobWriter;
struct TOVLDALCaches;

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
  static const QString NoConnectionText;  // "Отсутствует соединение с базой данных.\r\n..."
  static const QString DatabaseErrorText;  // lead of every other database failure
  static const QString RowNotFoundText;    // an expected row was not there
  static const QString LockedText;         // another process holds the database
  static const QString ReadOnlyText;       // the database or its folder cannot be written

  // Runs one statement with its values bound to the "?" placeholders in order. Returns the rows when the
  // statement produced any (forward only), else none. No or a closed connection raises.
  static std::unique_ptr<QSqlQuery> ExecuteQuery(TDbConnection* AConnection, const QString& AQueryString,
                                                 const QVariantList& AValues = {},
                                                 TOVLExpectRows AExpect = TOVLExpectRows::Any);

  // Runs work of the database layer that sends its own statements (a dialect routine of several statements)
  // with the error mapping and the failure log of ExecuteQuery; EDbError raised by AWork is mapped, and its
  // failing statement logged. ADescription stands for the work in the log when no statement was reached.
  static void ExecuteDbOperation(TDbConnection* AConnection, const QString& ADescription,
                                 const std::function<void(TDbConnection&)>& AWork);

  // Raises a failure of the database layer met outside ExecuteQuery as ExecuteQuery would, after logging
  // AStatement.
  [[noreturn]] static void RaiseDbError(const EDbError& AError, const QString& AStatement);

  // The identity generated last on GetConnection(), 0 when none came back.
  qint64 GetLastId();

  // The connection every write, delete, identity read and statement of this service uses. A service of
  // another database overrides it.
  virtual TDbConnection* GetConnection();

  // Table name -> name of the flat book stored there, for the texts of refused deletes. The books live
  // in a higher layer, which installs the provider at start-up; none installed gives an empty dictionary.
  virtual QHash<QString, QString> GetClassifiersTableNames();
  using TTableNamesProvider = std::function<QHash<QString, QString>()>;
  static void SetClassifiersTableNamesProvider(TTableNamesProvider AProvider);

  // ---- Reading, saving, deleting, link rewrites: driven entirely by the mapping of the metadata registry
  // (OVLDALReadU.cpp, OVLDALSaveU.cpp).
  //
  //   OVLDALService()->ReadObject(book);          // the whole book, referenced books first
  //   item->SetModified(true);                    // reaches SaveObject through the book storage
  //   OVLDALService()->DeleteObject(item);        // the row only; memory is the caller's
  //   OVLDALService()->UpdateOneToManyLink(u"SecondEquipmentType_SecondEquipmentPanels"_s,
  //       u"SecondEquipmentPanelID"_s, u"SecondEquipmentTypeID"_s, device->GetID(), {3, 7});
  //
  // Table readers always use the connection of the OVLDALService() instance; every write, delete and
  // identity read uses GetConnection() of the instance it is called on.

  // A flat or tree book by its class attribute, whole: existing items (by ID) are updated in place, new
  // rows become items, items whose rows are gone are deleted. Link lists are rebuilt from their tables, a
  // NULL reference column clears the reference, and a tree item whose parent changed is moved. An empty
  // tree table leaves the tree as it is. An item (no book attribute) reads nothing.
  void ReadObject(TObject* AObject);
  // A book (its modified items), a flat item or a tree item, by the first table attribute of the object's
  // own class. An identity of 0 or below (or AInsertAsOldObject) inserts, else the row is updated.
  // AInsertAsOldObject keeps the object's own ID in the new row and reads no identity back.
  void SaveObject(TObject* AObject, bool AInsertAsOldObject);
  // Deletes the object's row of each item table attribute of its class; memory is not touched.
  void DeleteObject(TObject* AObject);
  // One link row (AId1, AID2) into (AField1, AField2) of ATableName.
  void AddManyToManyLink(const QString& ATableName, const QString& AField1, const QString& AField2, int AId1,
                         int AID2);
  // Replaces every row of APrimaryId by one row per entry of ASecondaryIds, in order, in ONE transaction:
  // a failure leaves the rows as they were.
  void UpdateOneToManyLink(const QString& ATableName, const QString& APrimaryField,
                           const QString& ASecondaryField, int APrimaryId, const QList<int>& ASecondaryIds);

  // Reflection answers, cached per class and property.
  QString GetIDFieldName(TClass AObjectClass);
  const TPropertyInfo* GetIDProperty(TClass AObjectClass);
  QString GetParentIDFieldName(TClass AObjectClass);
  const TPropertyInfo* GetParentProperty(TClass AObjectClass);
  // Column name -> property, for each property its first mapping attribute (identity and foreign kinds
  // included). Keys as the attributes spell them.
  const QHash<QString, const TPropertyInfo*>& GetObjectMappingDictionary(TClass AObjectClass);
  // Every link-table attribute on the class's properties, in property order.
  const std::vector<const TOVLAttribute*>& GetLinkAttribute(TClass AObjectClass);
  // A reference read and written as the referenced item's ID (foreign or parent attribute).
  bool IsForeignProperty(const TPropertyInfo* AProperty);
  static bool IsNullableForeignProperty(const TPropertyInfo* AProperty);
  bool IsOnDemandProperty(const TPropertyInfo* AProperty);
  bool IsDetailProperty(const TPropertyInfo* AProperty);
  // The book classes named by the property's LinkedWithClassifier attributes.
  QList<TClass> GetLinkedWithClassifierProperty(const TPropertyInfo* AProperty);
  // The table of the first item table attribute of the item's own class; empty when none.
  static QString GetTableNameByItem(const TObject* AObject);
  // The books whose list of books to refresh before a read holds AClassifier (books read at least once).
  QSet<TBaseClassifier*> GetClassifiersUsedBy(TBaseClassifier* AClassifier);

  // The blob writers of the service, created on first request (OVLBlobWriterU.h).
  std::shared_ptr<IBlobWriter> CreateBlobWriter();
  std::shared_ptr<IAsyncBlobWriter> CreateAsyncBlobWriter();

  // The loading progress line ("Загрузка данных: %d/%d"); the shell installs its splash screen's status
  // update while it loads the data. Empty: no progress is shown.
  static void SetSplashStatusHandler(std::function<void(const QString&)> AHandler);
  // Called with every flat book after it was read (the card detailing of the event card book).
  static void SetDataDetailHandler(std::function<void(TBaseClassifier*)> AHandler);
  // Connects the row workers of AConnection's reads now, on their own threads, so that the first read
  // does not wait for their logins (nothing for a database they cannot share). AWait: returns once
  // every worker has logged in or failed to.
  void StartReadAheads(TDbConnection& AConnection, bool AWait = false);

 protected:
  TOVLDALService() = default;
  // Whether a row inserted with its own ID moves the table's identity on at once. A service that writes
  // many such rows in one transaction moves each table on once, before it commits.
  virtual bool ResyncsIdentityOnInsert() const { return true; }

 private:
  friend class TOVLDALReader;
  friend class TOVLDALWriter;
  TOVLDALCaches& Caches();
  std::shared_ptr<TOVLDALCaches> FCaches;  // created on first use; shared_ptr: defined in OVLDALCachesU.h
  std::shared_ptr<IBlobWriter> FBlobWriter;
  std::shared_ptr<IAsyncBlobWriter> FAsyncBlobWriter;
};

// A transaction of the database layer whose begin and commit failures (a locked database, a full disk) are
// raised and logged as ExecuteQuery raises and logs a failed statement. Nothing is begun for no or a
// closed connection. Ending the scope without Commit rolls back.
//
//   std::optional<TOVLDALTransaction> transaction;
//   transaction.emplace(connection);
//   ...;
//   transaction->Commit();
class TOVLDALTransaction final {
 public:
  explicit TOVLDALTransaction(TDbConnection* AConnection);
  ~TOVLDALTransaction();
  TOVLDALTransaction(const TOVLDALTransaction&) = delete;
  TOVLDALTransaction& operator=(const TOVLDALTransaction&) = delete;

  void Commit();

 private:
  std::unique_ptr<TDbTransaction> FTransaction;
};

// Installs the data access service as the storage of the books (item and book Read/Save) and as the source
// of the table-name dictionary of delete messages. Part of the model's registration at start-up.
void OVLRegisterDALStorage();
// The storage the books read and save through: it forwards to OVLDALService(). Tests install it with
// TScopedClassifierStorage.
class IClassifierStorage;
IClassifierStorage* OVLDALStorage();

TOVLDALService* OVLDALService();
