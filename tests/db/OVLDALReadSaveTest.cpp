// Reading, saving and deleting through the data access service on both backends: flat books, trees, link
// tables, dates in the user's zone, the empty-text rule, a second database, the loading progress and the
// blob copies. "Another client" is a second connection on the same database.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/OVLBaseItemListU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLObjectStorageU.h"
#include "Common/OVLUserSettingsU.h"
#include "DAL/OVLBlobWriterU.h"
#include "DAL/OVLClassifierExtensionU.h"
#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestDatabase.h"
#include "support/OVLTestInstallation.h"
#include "support/OVLTestLogger.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

// ---- small mapped classes over tables of the schema
// ---------------------------------------------------------

// A period with a date-time, a date and an ID that is stored as NULL when negative.
class TTestPeriod final : public TBaseClassifierItem {
  OVL_CLASS(TTestPeriod)
 public:
  // With the default -1 a new period stores NULL. Reading that NULL gives 0, which is no longer
  // negative, so a test that saves a period again after a read first puts -1 back.
  int SecondEquipmentID = -1;
  TDateTime StartDate;
  TDateTime StopDate;
};

class TTestPeriods final : public TBaseClassifier {
  OVL_CLASS(TTestPeriods)
 public:
  // Rows become items of this class. The book and the item class each name their table in their
  // own ClassInfo, and the two names must agree, here "IdlePeriod".
  TClass GetItemClass() const override { return TTestPeriod::ClassInfo(); }
  QString GetClassifierName() const override { return u"Периоды"_s; }
};

// Maps only the name of an "EnergyObject" row. The tests use it as the far end of a link table, to
// see that a linked book is read together with its owner.
class TTestObject final : public TBaseClassifierItem {
  OVL_CLASS(TTestObject)
 public:
  QString Name;
};

class TTestObjects final : public TBaseClassifier {
  OVL_CLASS(TTestObjects)
 public:
  TClass GetItemClass() const override { return TTestObject::ClassInfo(); }
  QString GetClassifierName() const override { return u"Объекты"_s; }
};

// An owner whose list of objects lives in a link table.
class TTestEquipment final : public TBaseClassifierItem {
  OVL_CLASS(TTestEquipment)
 public:
  QString Name;
  TOVLBaseItemList<TTestObject> Objects;
  // Two lists of one linked class, each from its own table.
  TOVLBaseItemList<TOVLOrganization> Dispatchers;
  TOVLBaseItemList<TOVLOrganization> Technologists;
  // The three Add methods are named in the link mappings in ClassInfo; reading a link table fills
  // the lists through them, while the Get...Count methods serve as the mapped properties' getters.
  void AddObject(TTestObject* AObject) { Objects.AddItem(AObject); }
  void AddDispatcher(TOVLOrganization* AValue) { Dispatchers.AddItem(AValue); }
  void AddTechnologist(TOVLOrganization* AValue) { Technologists.AddItem(AValue); }
  int GetObjectCount() const { return Objects.GetCount(); }
  int GetDispatcherCount() const { return Dispatchers.GetCount(); }
  int GetTechnologistCount() const { return Technologists.GetCount(); }
};

class TTestEquipments final : public TBaseClassifier {
  OVL_CLASS(TTestEquipments)
 public:
  TClass GetItemClass() const override { return TTestEquipment::ClassInfo(); }
  QString GetClassifierName() const override { return u"Оборудование"_s; }
};

// A flat book over the organisation rows whose items refer to items of the same book: reading it reads
// the books it refers to first, itself among them.
class TTestNode final : public TBaseClassifierItem {
  OVL_CLASS(TTestNode)
 public:
  QString Name;
  // A plain pointer to another item of the same book. It is not owned, and it is valid only as
  // long as the book keeps that item.
  TTestNode* Parent = nullptr;
  TTestNode* GetParent() const { return Parent; }
  void SetParent(TTestNode* AValue) { Parent = AValue; }
};

class TTestNodes final : public TBaseClassifier {
  OVL_CLASS(TTestNodes)
 public:
  TClass GetItemClass() const override { return TTestNode::ClassInfo(); }
  QString GetClassifierName() const override { return u"Узлы"_s; }
};

// Content that is read only on demand.
class TTestAttachment final : public TBaseClassifierItem {
  OVL_CLASS(TTestAttachment)
 public:
  int EventCardID = 0;
  QString Description;
  // Empty after a read even when the row has content, so an empty value here does not mean that
  // the database holds nothing.
  QByteArray Attachment;
};

class TTestAttachments final : public TBaseClassifier {
  OVL_CLASS(TTestAttachments)
 public:
  TClass GetItemClass() const override { return TTestAttachment::ClassInfo(); }
  QString GetClassifierName() const override { return u"Вложения"_s; }
};

TClass TTestPeriod::ClassInfo() {
  // The static is built on the first call and lives until the program ends, so each call returns
  // the same address and callers may keep it.
  static const TClassInfo info =
      TClassInfo::Describe<TTestPeriod>(u"TTestPeriod"_s, TBaseClassifierItem::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(u"IdlePeriod"_s);
        // The nullable kind of foreign key turns a negative ID into NULL when saving.
        c.Property(u"SecondEquipmentID"_s, &TTestPeriod::SecondEquipmentID, &TTestPeriod::SecondEquipmentID)
            .NullableForeignPropertyDALSupport(u"SecondEquipmentID"_s);
        c.Property(u"StartDate"_s, &TTestPeriod::StartDate, &TTestPeriod::StartDate)
            .PropertyMapping(u"StartDate"_s);
        // AsDate drops the time of day after the shift into the user's zone. In zone 3 a stored
        // 2024-03-01 22:00 is 01:00 of the next day and reads as 2 March.
        c.Property(u"StopDate"_s, &TTestPeriod::StopDate, &TTestPeriod::StopDate)
            .AsDate()
            .PropertyMapping(u"StopDate"_s);
      });
  return &info;
}

TClass TTestPeriods::ClassInfo() {
  static const TClassInfo info =
      TClassInfo::Describe<TTestPeriods>(u"TTestPeriods"_s, TBaseClassifier::ClassInfo(),
                                         [](auto& c) { c.ClassifierDALSupport(u"IdlePeriod"_s); });
  return &info;
}

TClass TTestObject::ClassInfo() {
  static const TClassInfo info =
      TClassInfo::Describe<TTestObject>(u"TTestObject"_s, TBaseClassifierItem::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(u"EnergyObject"_s);
        c.Property(u"Name"_s, &TTestObject::Name, &TTestObject::Name).PropertyMapping(u"Name"_s);
      });
  return &info;
}

TClass TTestObjects::ClassInfo() {
  static const TClassInfo info =
      TClassInfo::Describe<TTestObjects>(u"TTestObjects"_s, TBaseClassifier::ClassInfo(),
                                         [](auto& c) { c.ClassifierDALSupport(u"EnergyObject"_s); });
  return &info;
}

TClass TTestEquipment::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TTestEquipment>(
      u"TTestEquipment"_s, TBaseClassifierItem::ClassInfo(), [](auto& c) {
        using T = TTestEquipment;
        c.ClassifierItemDALSupport(u"PrimaryEquipment"_s);
        c.Property(u"Name"_s, &T::Name, &T::Name).PropertyMapping(u"Name"_s);
        // Hands out the list itself rather than a copy. The getter receives a const item, so the
        // cast is needed to return a pointer through which the list can be changed.
        c.Property(u"ObjectsList"_s,
                   [](const T& AItem) { return const_cast<TOVLBaseItemList<TTestObject>*>(&AItem.Objects); });
        // The count property carries the link mapping: the link table, the column of the owner,
        // the column of the linked item, and the method that adds one item, both by name and as a
        // pointer.
        c.Property(u"ObjectCount"_s, &T::GetObjectCount)
            .ClassifierLinkDalSupport(u"PrimaryEquipment_EnergyObject"_s, u"PrimaryEquipmentID"_s,
                                      u"EnergyObjectID"_s, u"AddObject"_s, &T::AddObject);
        c.Property(u"Dispatchers"_s, [](const T& AItem) {
          return const_cast<TOVLBaseItemList<TOVLOrganization>*>(&AItem.Dispatchers);
        });
        // Differs from the technologists' mapping below only in the table and the add method; the
        // linked class and both column names are the same. A mix-up would therefore show only in
        // which organization lands in which list.
        c.Property(u"DispatcherCount"_s, &T::GetDispatcherCount)
            .ClassifierLinkDalSupport(u"PrimaryEquipment_DispatchersAuthority"_s, u"PrimaryEquipmentID"_s,
                                      u"OrganizationID"_s, u"AddDispatcher"_s, &T::AddDispatcher);
        c.Property(u"Technologists"_s, [](const T& AItem) {
          return const_cast<TOVLBaseItemList<TOVLOrganization>*>(&AItem.Technologists);
        });
        c.Property(u"TechnologistCount"_s, &T::GetTechnologistCount)
            .ClassifierLinkDalSupport(u"PrimaryEquipment_TechnologicalAuthority"_s, u"PrimaryEquipmentID"_s,
                                      u"OrganizationID"_s, u"AddTechnologist"_s, &T::AddTechnologist);
      });
  return &info;
}

TClass TTestEquipments::ClassInfo() {
  static const TClassInfo info =
      TClassInfo::Describe<TTestEquipments>(u"TTestEquipments"_s, TBaseClassifier::ClassInfo(),
                                            [](auto& c) { c.ClassifierDALSupport(u"PrimaryEquipment"_s); });
  return &info;
}

TClass TTestNode::ClassInfo() {
  static const TClassInfo info =
      TClassInfo::Describe<TTestNode>(u"TTestNode"_s, TBaseClassifierItem::ClassInfo(), [](auto& c) {
        c.ClassifierItemDALSupport(u"Organization"_s);
        c.Property(u"Name"_s, &TTestNode::Name, &TTestNode::Name).PropertyMapping(u"Name"_s);
        // The property's type is the item's own class, whose book reads the same table. That makes
        // reading this book ask for itself.
        c.Property(u"Parent"_s, &TTestNode::GetParent, &TTestNode::SetParent)
            .ForeignPropertyDALSupport(u"ParentID"_s);
      });
  return &info;
}

TClass TTestNodes::ClassInfo() {
  static const TClassInfo info =
      TClassInfo::Describe<TTestNodes>(u"TTestNodes"_s, TBaseClassifier::ClassInfo(),
                                       [](auto& c) { c.ClassifierDALSupport(u"Organization"_s); });
  return &info;
}

TClass TTestAttachment::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TTestAttachment>(
      u"TTestAttachment"_s, TBaseClassifierItem::ClassInfo(), [](auto& c) {
        using T = TTestAttachment;
        c.ClassifierItemDALSupport(u"EventCardAttachment"_s);
        c.Property(u"EventCardID"_s, &T::EventCardID, &T::EventCardID).PropertyMapping(u"EventCardID"_s);
        c.Property(u"Description"_s, &T::Description, &T::Description).PropertyMapping(u"Description"_s);
        // OnDemand keeps the content out of ordinary reads; the blob writers fetch it by the row's
        // ID.
        c.Property(u"Attachment"_s, &T::Attachment, &T::Attachment)
            .PropertyMapping(u"Attachment"_s)
            .OnDemand();
      });
  return &info;
}

TClass TTestAttachments::ClassInfo() {
  static const TClassInfo info = TClassInfo::Describe<TTestAttachments>(
      u"TTestAttachments"_s, TBaseClassifier::ClassInfo(),
      [](auto& c) { c.ClassifierDALSupport(u"EventCardAttachment"_s); });
  return &info;
}

// A data access service that writes to a second database.
class TTestTargetDALService final : public TOVLDALService {
  OVL_SINGLETON(TTestTargetDALService)
 public:
  // Replacing the connection here redirects saves and deletes to the target, while reads still
  // come from the main database.
  TDbConnection* GetConnection() override { return Target; }
  // Not owned, and null until a test sets it. The test must keep the connection alive while the
  // service is in use.
  TDbConnection* Target = nullptr;

 protected:
  TTestTargetDALService() = default;
};
OVL_DEFINE_CLASS(TTestTargetDALService, TOVLDALService)

namespace {

class DALReadSaveTest : public TOVLDatabaseTest {
 protected:
  // The order matters: the core connects first, then the books are registered, then the storage is
  // put in place, and last the second connection is opened.
  void SetUp() override {
    TOVLDatabaseTest::SetUp();
    // A skipped backend has no database, so nothing is set up. FInstalled stays false and TearDown
    // leaves the shared objects alone.
    if (IsSkipped()) return;
    FInstalled = true;
    FLog.emplace();
    // Zone 0 makes stored and shown times equal, so only the tests that set another zone have to
    // reckon with a shift.
    FZone.emplace(&TOVLUserSettings::UserTimeZone, &TOVLUserSettings::SetUserTimeZone, 0);
    OVLCore()->SetConnectionString(Database().ConnectionString());
    OVLCore()->StartUPDB();
    ASSERT_NE(OVLDALService()->GetConnection(), nullptr);
    // The order of registration counts: the read-ahead test needs a book registered before the
    // executions.
    for (TClass book : {TOVLOrganizationTypes::ClassInfo(), TOVLOrganizations::ClassInfo(),
                        TOVLExecutions::ClassInfo(), TTestPeriods::ClassInfo(), TTestObjects::ClassInfo(),
                        TTestEquipments::ClassInfo(), TTestAttachments::ClassInfo(), TTestNodes::ClassInfo()})
      ClassifiersController()->RegisterClassifier(book);
    FStorage = std::make_unique<TScopedClassifierStorage>(OVLDALStorage());
    FOther = Database().Connect();
  }
  // Undoes SetUp roughly backwards: the second connection and the storage go first, then the
  // books, then the service, and only then the connection they worked on.
  void TearDown() override {
    if (FInstalled) {
      FOther.reset();
      FStorage.reset();
      // The handler is static and may hold a reference to a test's local list, so it must not
      // outlast the test.
      TOVLDALService::SetSplashStatusHandler({});
      // A test that stops at a failed assertion may leave the loading flag on, and the next test
      // would then read its books as at start-up.
      OVLCore()->SetIsProgramLoading(false);
      ClassifiersController()->Clear();
      TOVLDALService::ReleaseInstance();  // its caches know the books just freed
      OVLCore()->ShutDownDB();
      FZone.reset();
      FLog.reset();
    }
    TOVLDatabaseTest::TearDown();
  }

  template <class T>
  T* Book() {
    // The cast is right because the controller is asked by the class info of T itself; T must be
    // among the registered books.
    return static_cast<T*>(ClassifiersController()->Get(T::ClassInfo()));
  }
  // Another client's statement.
  void Other(const QString& AStatement, const QVariantList& AValues = {}) {
    FOther->Exec(AStatement, AValues);
  }
  // Gives the first column of the first row. Without a row the result is an invalid variant, which
  // turns into 0 or an empty string when converted. The query ends on return, so no open read is
  // left on the database.
  QVariant OtherValue(const QString& AStatement, const QVariantList& AValues = {}) {
    QSqlQuery rows = FOther->Exec(AStatement, AValues);
    return rows.next() ? rows.value(0) : QVariant();
  }
  int OtherCount(const QString& ATable) {
    return OtherValue(u"SELECT COUNT(*) FROM \""_s + ATable + u"\""_s).toInt();
  }

  // SetModified(true) saves at once, so both texts are set before it. The item returned already
  // has the ID the database gave it.
  TOVLExecution* NewExecution(const QString& AShortName, const QString& AName) {
    auto* item = static_cast<TOVLExecution*>(Book<TOVLExecutions>()->Add());
    item->SetShortName(AShortName);
    item->SetName(AName);
    item->SetModified(true);
    return item;
  }

  std::optional<TScopedTestLogger> FLog;
  std::unique_ptr<TScopedClassifierStorage> FStorage;
  std::unique_ptr<TDbConnection> FOther;
  TScopedMessageSink FSink;
  std::optional<TScopedUserSetting<int>> FZone;
  bool FInstalled = false;
};

TEST_P(DALReadSaveTest, FlatBookRoundTripKeepsItemsInPlace) {
  auto* book = Book<TOVLExecutions>();
  TOVLExecution* kept = NewExecution(u"К"_s, u"kept"_s);
  TOVLExecution* gone = NewExecution(u"У"_s, u"gone"_s);
  // An item gets a positive ID by being saved, and the later one gets the greater.
  ASSERT_GT(kept->GetID(), 0);
  ASSERT_GT(gone->GetID(), kept->GetID());
  EXPECT_EQ(
      OtherValue(u"SELECT \"Identifier\" FROM \"Execution\" WHERE \"ID\" = ?"_s, {kept->GetID()}).toString(),
      u"К"_s);

  kept->SetName(u"renamed"_s);
  kept->SetModified(true);  // a positive ID updates
  // Still two rows: the second save changed the existing row and did not insert another.
  EXPECT_EQ(OtherCount(u"Execution"_s), 2);
  EXPECT_EQ(OtherValue(u"SELECT \"Name\" FROM \"Execution\" WHERE \"ID\" = ?"_s, {kept->GetID()}).toString(),
            u"renamed"_s);

  Other(u"UPDATE \"Execution\" SET \"Name\" = ? WHERE \"ID\" = ?"_s,
        {u"  changed elsewhere  "_s, kept->GetID()});
  Other(u"DELETE FROM \"Execution\" WHERE \"ID\" = ?"_s, {gone->GetID()});
  Other(u"INSERT INTO \"Execution\" (\"ID\", \"Name\", \"Identifier\") VALUES (100, 'new', 'Н')"_s);
  // Copied before the read, because the read removes the item from the book and the pointer must
  // not be used after that.
  const int goneID = gone->GetID();
  book->Read();
  ASSERT_EQ(book->GetItemCount(), 2);
  // The same object as before the read: items are matched by ID and updated in place, so pointers
  // held elsewhere stay good.
  EXPECT_EQ(book->GetItemByID(kept->GetID()), kept);
  EXPECT_EQ(kept->GetName(), u"changed elsewhere"_s);  // texts are read trimmed
  EXPECT_EQ(book->GetItemByID(goneID), nullptr);
  ASSERT_NE(book->GetItemByID(100), nullptr);
  EXPECT_EQ(static_cast<TOVLExecution*>(book->GetItemByID(100))->GetShortName(), u"Н"_s);

  OVLDALService()->DeleteObject(kept);
  EXPECT_EQ(OtherCount(u"Execution"_s), 1);
  EXPECT_EQ(book->GetItemByID(kept->GetID()), kept);  // memory is the caller's
  // The row is gone, so this read drops the item; the pointer must not be used from here on.
  book->Read();
  EXPECT_EQ(book->GetItemCount(), 1);
}

TEST_P(DALReadSaveTest, AnUnsavedItemIsDroppedByTheNextRead) {
  auto* book = Book<TOVLExecutions>();
  NewExecution(u"А"_s, u"saved"_s);
  book->Add();
  book->Add();
  book->Read();
  EXPECT_EQ(book->GetItemCount(), 2);  // the first unsaved item goes, the next one stays
}

TEST_P(DALReadSaveTest, AReadInsideATransactionSeesWhatItWrote) {
  // Outside a transaction rows are fetched on a connection of their own; inside one that connection
  // would miss the transaction's rows.
  auto* book = Book<TOVLExecutions>();
  NewExecution(u"А"_s, u"kept"_s);
  {
    TDbTransaction transaction(*OVLDALService()->GetConnection());
    NewExecution(u"Б"_s, u"in the transaction"_s);
    // Written past the book, so this row exists only inside the transaction and has no item in
    // memory. Together with the two saved items it makes the three expected below.
    OVLDALService()->GetConnection()->Exec(
        u"INSERT INTO \"Execution\" (\"Name\", \"Identifier\") VALUES ('x', 'В')"_s);
    book->Read();
    EXPECT_EQ(book->GetItemCount(), 3);
  }  // rolled back
  // Both rows of the transaction are gone, so the item saved in it has to leave the book too,
  // although it had received an ID.
  book->Read();
  ASSERT_EQ(book->GetItemCount(), 1);
  EXPECT_EQ(static_cast<TOVLExecution*>(book->GetItem(0))->GetName(), u"kept"_s);
}

TEST_P(DALReadSaveTest, AReadWhoseWorkersCannotConnectKeepsToTheConnection) {
  if (GetParam() != TDbBackend::SQLite) GTEST_SKIP() << "needs a database file that can vanish";
  auto* book = Book<TOVLExecutions>();
  NewExecution(u"А"_s, u"a"_s);
  NewExecution(u"Б"_s, u"b"_s);
  // The open connection keeps the unlinked file; a new connection finds no file.
  ASSERT_TRUE(QFile::remove(Database().Params().Database));
  book->Read();
  // Both rows can only have come through the connection that was opened before the file was
  // removed.
  EXPECT_EQ(book->GetItemCount(), 2);
}

TEST_P(DALReadSaveTest, ReadWorkersLogInAtOnceStayConnectedBetweenReadsAndCloseWithTheConnection) {
  if (GetParam() != TDbBackend::PostgreSQL) GTEST_SKIP() << "counts the server's sessions";
  // Counts the server's client sessions on this test's database. That includes the second
  // connection, which runs the query, so only differences between two counts mean something.
  const auto sessions = [this] {
    return OtherValue(
               u"SELECT COUNT(*) FROM pg_stat_activity "
               u"WHERE datname = current_database() AND backend_type = 'client backend'"_s)
        .toInt();
  };
  NewExecution(u"А"_s, u"a"_s);
  // A book with link tables; the read does not wait for the workers' logins.
  Book<TTestEquipments>()->Read();
  EXPECT_EQ(Book<TTestEquipments>()->GetItemCount(), 0);
  // Brings the workers up before the reference count is taken. Workers that logged in later would
  // raise the number and look like connections opened by a reload.
  OVLDALService()->StartReadAheads(*OVLDALService()->GetConnection(), true);
  const int reading = sessions();
  for (int i = 0; i < 3; ++i) {
    Book<TTestEquipments>()->Read();
    Book<TOVLExecutions>()->Read();
  }
  EXPECT_EQ(Book<TOVLExecutions>()->GetItemCount(), 1);
  EXPECT_EQ(sessions(), reading) << "a reload opens no connection";

  OVLCore()->ShutDownDB();
  // A session leaves the server's list shortly after its client closed it: the client's connection and
  // its six workers.
  QElapsedTimer waited;
  // Checks again every 20 ms for up to 5 seconds; the comparison after the loop decides, so a
  // timeout still ends in a plain failure.
  waited.start();
  while (sessions() > reading - 7 && waited.elapsed() < 5000) QThread::msleep(20);
  EXPECT_EQ(sessions(), reading - 7) << "the workers close with the client's connection";
}

TEST_P(DALReadSaveTest, SavingARowDeletedElsewhereIsReported) {
  TOVLExecution* item = NewExecution(u"А"_s, u"a"_s);
  // The item keeps its positive ID, so the next save is an update that finds no row. It must throw
  // and must not insert the row again.
  Other(u"DELETE FROM \"Execution\""_s);
  item->SetName(u"b"_s);
  EXPECT_THROW(item->SetModified(true), EDatabaseError);
  EXPECT_EQ(OtherCount(u"Execution"_s), 0);

  // A tree item updates through the same statement.
  auto* node = static_cast<TOVLOrganization*>(Book<TOVLOrganizations>()->AddRootItem());
  node->SetShortName(u"Узел"_s);
  node->SetModified(true);
  ASSERT_GT(node->GetID(), 0);
  // The item in memory does not know that its row is gone, as with the flat book above.
  Other(u"DELETE FROM \"Organization\""_s);
  node->SetName(u"renamed"_s);
  EXPECT_THROW(node->SetModified(true), EDatabaseError);
  EXPECT_EQ(OtherCount(u"Organization"_s), 0);
}

TEST_P(DALReadSaveTest, EmptyTextsAreStoredAsTheRuleSaysAndReadBackEmpty) {
  TOVLExecution* item = NewExecution(u"А"_s, QString());
  const QString select = u"SELECT \"Name\" FROM \"Execution\" WHERE \"ID\" = ?"_s;
  // A new row gets one blank instead of an empty text. The next read trims it away, so the item
  // still shows an empty name.
  EXPECT_EQ(OtherValue(select, {item->GetID()}).toString(), u" "_s);  // a new row keeps a blank
  Book<TOVLExecutions>()->Read();
  EXPECT_EQ(item->GetName(), QString());

  struct Case {
    QString Name;
    QString Stored;
  };
  // An update follows another rule than an insert: an empty name is stored empty, without the
  // blank. The apostrophe shows that a quote in the text reaches the database unharmed.
  for (const Case& c : {Case{QString(), QString()}, Case{u"  O'Brien  "_s, u"O'Brien"_s}}) {
    item->SetName(c.Name);
    item->SetModified(true);  // an update stores the text trimmed
    EXPECT_EQ(OtherValue(select, {item->GetID()}).toString(), c.Stored);
    Book<TOVLExecutions>()->Read();
    EXPECT_EQ(item->GetName(), c.Stored);
  }
}

// PostgreSQL text cannot hold NUL, and neither database keeps a lone surrogate as it was: both refuse
// them alike, naming the field, and store nothing.
TEST_P(DALReadSaveTest, InvalidTextIsRefusedNamingTheField) {
  const QString nul =
      u"Поле \"Наименование\" содержит символ с кодом 0, который не может быть сохранён в базе данных. "
      "Удалите этот символ и повторите сохранение."_s;
  const QString surrogate =
      u"Поле \"Наименование\" содержит недопустимый символ (половину суррогатной пары UTF-16), который не "
      "может быть сохранён в базе данных. Удалите этот символ и повторите сохранение."_s;
  // The second text has both halves of a pair with a letter between them, so neither forms a
  // character; the third is a low half standing alone.
  const std::vector<std::pair<QString, QString>> cases{
      {u"ПС"_s + QChar(u'\0') + u"110"_s, nul},
      {u"x"_s + QChar(0xD800) + u"y"_s + QChar(0xDC00), surrogate},
      {QString(QChar(0xDFFF)), surrogate},
  };
  // The saved item takes the update path and the unsaved one the insert path, so each text is
  // tried on both.
  TOVLExecution* item = NewExecution(u"А"_s, u"name"_s);
  auto* fresh = static_cast<TOVLExecution*>(Book<TOVLExecutions>()->Add());
  fresh->SetShortName(u"Н"_s);
  for (const auto& [text, refusal] : cases) {
    fresh->SetName(text);
    try {
      fresh->SetModified(true);
      ADD_FAILURE() << "an insert with " << text.size() << " characters must be refused";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), refusal);
    }
    // The ID stays 0 after a refusal, so the next pass of the loop tries an insert again.
    EXPECT_EQ(fresh->GetID(), 0);
    EXPECT_EQ(OtherCount(u"Execution"_s), 1);

    item->SetName(text);
    try {
      item->SetModified(true);
      ADD_FAILURE() << "an update with " << text.size() << " characters must be refused";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), refusal);
    }
    // Only the database keeps the old name; the item in memory still holds the refused text until
    // it is set again.
    EXPECT_EQ(
        OtherValue(u"SELECT \"Name\" FROM \"Execution\" WHERE \"ID\" = ?"_s, {item->GetID()}).toString(),
        u"name"_s);
  }
  // A whole surrogate pair is a character like any other.
  item->SetName(u"знак "_s + QChar(0xD83D) + QChar(0xDE00));
  item->SetModified(true);
  Book<TOVLExecutions>()->Read();
  EXPECT_EQ(item->GetName(), u"знак "_s + QChar(0xD83D) + QChar(0xDE00));
}

// Trimming takes every character up to U+0020, control characters included, and keeps other spaces.
TEST_P(DALReadSaveTest, TrimmingTakesControlCharactersAndKeepsNoBreakSpaces) {
  TOVLExecution* item = NewExecution(u"А"_s, u"a"_s);
  const QString select = u"SELECT \"Name\" FROM \"Execution\" WHERE \"ID\" = ?"_s;
  // U+00A0 and U+007F lie above U+0020 and stay. In the third text only the first blank goes,
  // because the other one stands between characters that are kept.
  struct Case {
    QString Name;
    QString Trimmed;
  } const cases[] = {
      {u"\u00A0name\u00A0"_s, u"\u00A0name\u00A0"_s},
      {u"\t\x01name\x1F\r\n"_s, u"name"_s},
      {u" \u00A0 \x7F"_s, u"\u00A0 \x7F"_s},
  };
  for (const Case& c : cases) {
    item->SetName(c.Name);
    item->SetModified(true);
    EXPECT_EQ(OtherValue(select, {item->GetID()}).toString(), c.Trimmed)
        << "update of " << c.Name.toStdString();
    // Stores the text untrimmed by another connection, so trimming on reading is checked apart
    // from trimming on saving.
    Other(u"UPDATE \"Execution\" SET \"Name\" = ? WHERE \"ID\" = ?"_s, {c.Name, item->GetID()});
    Book<TOVLExecutions>()->Read();
    EXPECT_EQ(item->GetName(), c.Trimmed) << "read of " << c.Name.toStdString();
  }
}

// A read shares equal texts between items and columns; every item must still read its own row, also
// past the point where a column has shown too many distinct values to be looked up any further.
TEST_P(DALReadSaveTest, EveryItemReadsItsOwnRowsTextsWhateverTheRowsShare) {
  struct Row {
    int ID;
    QString Name;
    QString Identifier;
  };
  std::vector<Row> rows;
  // Three kinds of rows: every tenth has the same text in both columns, the others up to 120 share
  // three names, and the 252 remaining rows have a name each.
  for (int n = 1; n <= 400; ++n) {
    const QString identifier = u"И"_s + QString::number(n);
    QString name;
    if (n % 10 == 0)
      name = identifier;  // the same text as the row's other column
    else if (n <= 120)
      name = u"общее "_s + QString::number(n % 3);  // a few values over many rows
    else
      name = u"имя "_s + QString::number(n);  // more distinct values than a column looks up
    rows.push_back({1000 + n, name, identifier});
  }
  for (const Row& row : rows)
    Other(u"INSERT INTO \"Execution\" (\"ID\", \"Name\", \"Identifier\") VALUES (?, ?, ?)"_s,
          {row.ID, row.Name, row.Identifier});
  auto* book = Book<TOVLExecutions>();
  book->Read();
  ASSERT_EQ(book->GetItemCount(), static_cast<int>(rows.size()));
  for (const Row& row : rows) {
    // Looked up by ID rather than by position, so a text shared with the wrong row shows up at the
    // row it belongs to.
    const auto* item = static_cast<TOVLExecution*>(book->GetItemByID(row.ID));
    ASSERT_NE(item, nullptr) << row.ID;
    EXPECT_EQ(item->GetName(), row.Name) << row.ID;
    EXPECT_EQ(item->GetShortName(), row.Identifier) << row.ID;
  }
  // A name changed in memory is that item's alone.
  auto* first = static_cast<TOVLExecution*>(book->GetItemByID(1001));
  // Items 1001 and 1004 come from n = 1 and n = 4, and both were read as "общее 1" since n % 3 is
  // 1. Renaming the first must leave the other as it was.
  first->SetName(u"другое"_s);
  EXPECT_EQ(static_cast<TOVLExecution*>(book->GetItemByID(1004))->GetName(), u"общее 1"_s);
}

// A large table is read in parts on several workers and merged: every row once, in the table's order,
// with its texts whole (negative IDs, sparse IDs, texts of every UTF-8 length, NULLs, blanks).
TEST_P(DALReadSaveTest, ALargeTableIsReadRowForRowInItsOrderAndTexts) {
  struct Row {
    int ID;
    QVariant Name;
    QString Identifier;
    QString Expected;
  };
  // The characters take one to four bytes in UTF-8: Latin letters one, Cyrillic two, the euro sign
  // three and the clef four. A text cut between bytes would show.
  const QString texts[] = {u"Ёлка"_s, u"ascii"_s, u"€ 5"_s, u"ключ 𝄞 ноты"_s, u"  с краёв  "_s, u""_s};
  std::vector<Row> rows;
  // The rows are built in ascending order of ID, which is the order the book is expected to have
  // after the read.
  for (int id : {-3000, -1025, -1024, -1}) rows.push_back({id, {}, {}, {}});
  // The gaps are uneven but the IDs keep rising: n = 6 gives 144, n = 7 gives 161, n = 8 gives
  // 185. With the four negative IDs and the far one there are 1505 rows.
  for (int n = 1; n <= 1500; ++n) rows.push_back({n * 23 + (n % 7), {}, {}, {}});
  rows.push_back({1 << 20, {}, {}, {}});  // far past the rest
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    row.Identifier = u"И"_s + QString::number(row.ID);
    // Every third row takes its text as it is, so some texts repeat; the others get their index
    // added, as in "ascii1" for row 1.
    const QString text = texts[i % std::size(texts)] + (i % 3 == 0 ? QString() : QString::number(i));
    if (i % 11 == 0) {
      // A typed null variant is bound as NULL. Expected stays empty, since a NULL name reads as an
      // empty text.
      row.Name = QVariant(QMetaType::fromType<QString>());  // NULL
    } else {
      row.Name = text;
      row.Expected = text.trimmed();
    }
  }
  {
    // One transaction for the whole table spares a commit for each row.
    TDbTransaction transaction(*FOther);
    for (const Row& row : rows)
      Other(u"INSERT INTO \"Execution\" (\"ID\", \"Name\", \"Identifier\") VALUES (?, ?, ?)"_s,
            {row.ID, row.Name, row.Identifier});
    transaction.Commit();
  }
  OVLDALService()->StartReadAheads(*OVLDALService()->GetConnection(), true);
  auto* book = Book<TOVLExecutions>();
  for (int read = 0; read < 2; ++read) {  // the second read finds every item in place
    book->Read();
    ASSERT_EQ(book->GetItemCount(), static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      // Taken by position, not by ID, so a wrong order after merging the parts fails here.
      const auto* item = static_cast<const TOVLExecution*>(book->GetItem(static_cast<int>(i)));
      ASSERT_EQ(item->GetID(), rows[i].ID) << i;
      EXPECT_EQ(item->GetName(), rows[i].Expected) << rows[i].ID;
      EXPECT_EQ(item->GetShortName(), rows[i].Identifier) << rows[i].ID;
    }
  }
}

// The dates and GUIDs of a large table are parsed ahead by the workers: shifted into the user's zone, cut
// to the day for a date, in every stored form, as a table read whole gives them.
TEST_P(DALReadSaveTest, ALargeTableGivesItsDatesAndGUIDsAsATableReadWhole) {
  OVLUserSettings()->SetUserTimeZone(3);
  struct Stored {
    QVariant Text;
    TDateTime Expected;  // in the user's zone
  };
  // Zone 3 adds three hours: 09:00 becomes 12:00, 23:30 becomes 02:30 of the next day, and a date
  // alone counts as midnight and becomes 03:00. A quarter of a second is 0.25 / 86400 of a day.
  // NULL gives the empty date.
  const Stored starts[] = {
      {u"2024-03-01 09:00:00"_s, TDateTime::EncodeDateTime(2024, 3, 1, 12, 0)},
      {u"2024-03-01 09:00:00.250"_s, TDateTime::EncodeDateTime(2024, 3, 1, 12, 0) + 0.25 / 86400},
      {u"2024-03-01T23:30:00"_s, TDateTime::EncodeDateTime(2024, 3, 2, 2, 30)},
      {u"2024-03-01"_s, TDateTime::EncodeDateTime(2024, 3, 1, 3, 0)},
      {QVariant(QMetaType::fromType<QString>()), TDateTime()}};
  // Puts the ID as twelve digits into the last group, so ID 29 ends in 000000000029 and a GUID
  // given to the wrong row is noticed.
  const auto guid = [](int AID) {
    return QUuid::fromString(u"{00000000-0000-4000-8000-%1}"_s.arg(AID, 12, 10, QChar(u'0')));
  };
  std::vector<int> ids;
  for (int n = 1; n <= 1200; ++n) ids.push_back(n * 29);
  {
    TDbTransaction transaction(*FOther);
    for (size_t i = 0; i < ids.size(); ++i) {
      // The stop time is 22:00 in the database and 01:00 of 2 March in zone 3, so the day expected
      // below proves that the shift comes before the cut.
      Other(u"INSERT INTO \"IdlePeriod\" (\"ID\", \"StartDate\", \"StopDate\") VALUES (?, ?, ?)"_s,
            {ids[i], starts[i % std::size(starts)].Text, u"2024-03-01 22:00:00"_s});
      // Every fifth object has no GUID and must read as a null one.
      const QVariant stored =
          i % 5 == 0 ? QVariant(QMetaType::fromType<QString>()) : QVariant(guid(ids[i]).toString());
      Other(u"INSERT INTO \"EnergyObject\" (\"ID\", \"Identifier\", \"GUID\") VALUES (?, ?, ?)"_s,
            {ids[i], QString(u"Объект "_s + QString::number(ids[i])), stored});
    }
    transaction.Commit();
  }
  OVLDALService()->StartReadAheads(*OVLDALService()->GetConnection(), true);
  auto* periods = Book<TTestPeriods>();
  periods->Read();
  ASSERT_EQ(periods->GetItemCount(), static_cast<int>(ids.size()));
  // SetUp does not register this book; this test needs it because TTestObject, on the same table,
  // has no GUID.
  ClassifiersController()->RegisterClassifier(TOVLEnergyObjects::ClassInfo());
  auto* objects = Book<TOVLEnergyObjects>();
  objects->Read();
  ASSERT_EQ(objects->GetFlatItemCount(), static_cast<int>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto* period = static_cast<const TTestPeriod*>(periods->GetItemByID(ids[i]));
    ASSERT_NE(period, nullptr) << ids[i];
    EXPECT_EQ(period->StartDate, starts[i % std::size(starts)].Expected) << ids[i];
    EXPECT_EQ(period->StopDate, TDateTime::EncodeDate(2024, 3, 2)) << ids[i];
    const auto* object = static_cast<const TOVLEnergyObject*>(objects->GetItemByID(ids[i]));
    ASSERT_NE(object, nullptr) << ids[i];
    EXPECT_EQ(object->GetGUID(), i % 5 == 0 ? QUuid() : guid(ids[i])) << ids[i];
  }
}

TEST_P(DALReadSaveTest, TreeRoundTripPlacesRowsUnderTheirParents) {
  auto* types = Book<TOVLOrganizationTypes>();
  auto* type = static_cast<TOVLOrganizationType*>(types->Add());
  type->SetShortName(u"Тип"_s);
  // The type is saved first, because the organizations store its ID.
  type->SetModified(true);
  auto* tree = Book<TOVLOrganizations>();
  auto* root = static_cast<TOVLOrganization*>(tree->AddRootItem());
  root->SetShortName(u"Корень"_s);
  root->SetOrganizationType(type);
  // The root needs its ID before the child is saved, since the child's row stores it as
  // "ParentID".
  root->SetModified(true);
  auto* child = static_cast<TOVLOrganization*>(root->AddChild());
  child->SetShortName(u"Дочь"_s);
  child->SetOrganizationType(type);
  child->SetModified(true);
  ASSERT_GT(child->GetID(), root->GetID());
  EXPECT_EQ(
      OtherValue(u"SELECT \"ParentID\" FROM \"Organization\" WHERE \"ID\" = ?"_s, {child->GetID()}).toInt(),
      root->GetID());
  EXPECT_TRUE(
      OtherValue(u"SELECT \"ParentID\" FROM \"Organization\" WHERE \"ID\" = ?"_s, {root->GetID()}).isNull());

  // Another client renames the child, clears its type, adds a grandchild and a second root.
  Other(u"UPDATE \"Organization\" SET \"Name\" = 'renamed', \"OrganizationTypeID\" = NULL WHERE \"ID\" = ?"_s,
        {child->GetID()});
  // The IDs 100 and 101 keep clear of the small ones the database gave to the saved items.
  Other(u"INSERT INTO \"Organization\" (\"ID\", \"Identifier\", \"ParentID\") VALUES (100, 'Внучка', ?)"_s,
        {child->GetID()});
  Other(u"INSERT INTO \"Organization\" (\"ID\", \"Identifier\") VALUES (101, 'Второй')"_s);
  tree->Read();
  ASSERT_EQ(tree->GetRootItemCount(), 2);
  // The root and the child must be the very objects created above, now with the other client's
  // changes; only the new rows bring new items.
  EXPECT_EQ(tree->GetRootItems(0), root);
  ASSERT_EQ(root->GetChildCount(), 1);
  EXPECT_EQ(root->GetChild(0), child);
  EXPECT_EQ(child->GetName(), u"renamed"_s);
  EXPECT_EQ(child->GetOrganizationType(), nullptr);
  EXPECT_EQ(root->GetOrganizationType(), type);
  ASSERT_EQ(child->GetChildCount(), 1);
  EXPECT_EQ(child->GetChild(0)->GetID(), 100);
  EXPECT_EQ(static_cast<TOVLOrganization*>(tree->GetRootItems(1))->GetShortName(), u"Второй"_s);

  // The grandchild and the second root leave the tree at the next read, while the two older items
  // stay.
  Other(u"DELETE FROM \"Organization\" WHERE \"ID\" IN (100, 101)"_s);
  tree->Read();
  EXPECT_EQ(tree->GetRootItemCount(), 1);
  EXPECT_EQ(child->GetChildCount(), 0);

  // Saving an item that has been through several reads must still write its parent, which is
  // checked right after.
  child->SetName(u"again"_s);
  child->SetModified(true);
  EXPECT_EQ(
      OtherValue(u"SELECT \"Name\" FROM \"Organization\" WHERE \"ID\" = ?"_s, {child->GetID()}).toString(),
      u"again"_s);
  EXPECT_EQ(
      OtherValue(u"SELECT \"ParentID\" FROM \"Organization\" WHERE \"ID\" = ?"_s, {child->GetID()}).toInt(),
      root->GetID());
}

TEST_P(DALReadSaveTest, AnEmptiedTableEmptiesAFlatBookAndLeavesATree) {
  Other(u"INSERT INTO \"Execution\" (\"ID\", \"Identifier\") VALUES (1, 'И')"_s);
  Other(
      u"INSERT INTO \"Organization\" (\"ID\", \"Identifier\", \"ParentID\") VALUES (1, 'А', NULL), (2, 'Б', 1)"_s);
  auto* flat = Book<TOVLExecutions>();
  auto* tree = Book<TOVLOrganizations>();
  flat->Read();
  tree->Read();
  ASSERT_EQ(flat->GetItemCount(), 1);
  ASSERT_EQ(tree->GetFlatItemCount(), 2);
  Other(u"DELETE FROM \"Execution\""_s);
  // The child row goes first, because its "ParentID" refers to the other row.
  Other(u"DELETE FROM \"Organization\" WHERE \"ID\" = 2"_s);
  Other(u"DELETE FROM \"Organization\""_s);
  // Both tables are empty now, yet the books differ: the flat one loses its item, while the tree
  // keeps the two it had. A caller cannot take a filled tree as proof that the table has rows.
  flat->Read();
  tree->Read();
  EXPECT_EQ(flat->GetItemCount(), 0);
  EXPECT_EQ(tree->GetFlatItemCount(), 2);
}

TEST_P(DALReadSaveTest, ABookThatRefersToItselfIsReadOnceAndResolvedByTheNextRead) {
  Other(
      u"INSERT INTO \"Organization\" (\"ID\", \"Name\", \"ParentID\") VALUES (1, 'a', NULL), (2, 'b', 1)"_s);
  auto* nodes = Book<TTestNodes>();
  nodes->Read();  // the nested read of the same table is skipped, the outer one goes on
  ASSERT_EQ(nodes->GetItemCount(), 2);
  // By now the items of the first read are in memory, so the reference from 2 to 1 can be
  // resolved. Only after this second read is Parent checked.
  nodes->Read();
  ASSERT_EQ(nodes->GetItemCount(), 2);
  auto* child = static_cast<TTestNode*>(nodes->GetItemByID(2));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Parent, nodes->GetItemByID(1));
  EXPECT_EQ(child->Name, u"b"_s);
}

TEST_P(DALReadSaveTest, ATreeItemMovedElsewhereIsMovedInMemoryToo) {
  Other(
      u"INSERT INTO \"Organization\" (\"ID\", \"Identifier\", \"ParentID\") VALUES "
      "(1, 'А', NULL), (2, 'Б', NULL), (3, 'В', 1), (4, 'Г', 3)"_s);
  auto* tree = Book<TOVLOrganizations>();
  tree->Read();
  // Indexed by ID, so place 0 stays unused. The pointers are compared after the move to see that
  // no item was made anew.
  TBaseClassifierItem* items[5] = {nullptr};
  for (int id = 1; id <= 4; ++id) items[id] = tree->GetItemByID(id);
  // В goes under Б, Г becomes a root, А goes under Г: every item changes place.
  Other(u"UPDATE \"Organization\" SET \"ParentID\" = 2 WHERE \"ID\" = 3"_s);
  Other(u"UPDATE \"Organization\" SET \"ParentID\" = NULL WHERE \"ID\" = 4"_s);
  // Item 1 was above 4 (by way of 3) and now goes below it. Applied one row at a time this passes
  // through a ring, 1 under 4 under 3 under 1, if 4 has not been moved yet.
  Other(u"UPDATE \"Organization\" SET \"ParentID\" = 4 WHERE \"ID\" = 1"_s);
  tree->Read();
  EXPECT_EQ(tree->GetFlatItemCount(), 4);
  // Gives 0 for a root. A missing item gives 0 as well, but then the comparison with the
  // remembered pointer has already failed.
  auto parentOf = [&](int AID) {
    auto* item = static_cast<TBaseHierarchyClassifierItem*>(tree->GetItemByID(AID));
    EXPECT_EQ(item, items[AID]) << AID;  // the same objects
    return item && item->GetParent() ? item->GetParent()->GetID() : 0;
  };
  EXPECT_EQ(parentOf(1), 4);
  EXPECT_EQ(parentOf(2), 0);
  EXPECT_EQ(parentOf(3), 2);
  EXPECT_EQ(parentOf(4), 0);
  EXPECT_EQ(tree->GetRootItemCount(), 2);
}

TEST_P(DALReadSaveTest, LinkListsAreRebuiltFromTheirTableAtEveryRead) {
  Other(u"INSERT INTO \"EnergyObject\" (\"ID\", \"Name\") VALUES (1, 'a'), (2, 'b'), (3, 'c')"_s);
  Other(u"INSERT INTO \"PrimaryEquipment\" (\"ID\", \"Name\") VALUES (1, 'e')"_s);
  // The first value is the equipment and the second the energy object, so equipment 1 starts with
  // objects 1 and 2.
  Other(u"INSERT INTO \"PrimaryEquipment_EnergyObject\" VALUES (1, 1), (1, 2)"_s);
  Other(u"INSERT INTO \"Organization\" (\"ID\", \"Identifier\") VALUES (1, 'Д'), (2, 'Т')"_s);
  Other(u"INSERT INTO \"PrimaryEquipment_DispatchersAuthority\" VALUES (1, 1)"_s);
  // The dispatcher is organization 1 and the technologist organization 2, so lists filled from
  // each other's table would be noticed.
  Other(u"INSERT INTO \"PrimaryEquipment_TechnologicalAuthority\" VALUES (1, 2)"_s);
  auto* equipments = Book<TTestEquipments>();
  equipments->Read();  // the linked book is read first
  EXPECT_EQ(Book<TTestObjects>()->GetItemCount(), 3);
  auto* equipment = static_cast<TTestEquipment*>(equipments->GetItemByID(1));
  ASSERT_NE(equipment, nullptr);
  // Collects the IDs in list order, so the comparisons below check the order as well as the
  // content.
  auto ids = [equipment] {
    QList<int> result;
    for (int i = 0; i < equipment->Objects.GetCount(); ++i)
      result << equipment->Objects.GetItemIntf(i)->GetID();
    return result;
  };
  EXPECT_EQ(ids(), (QList<int>{1, 2}));
  // Gives -1 for a list that does not have exactly one entry, so both a lost link and a doubled
  // one fail the comparison.
  auto organizations = [equipment] {
    return QList<int>{
        equipment->Dispatchers.GetCount() == 1 ? equipment->Dispatchers.GetItemIntf(0)->GetID() : -1,
        equipment->Technologists.GetCount() == 1 ? equipment->Technologists.GetItemIntf(0)->GetID() : -1};
  };
  EXPECT_EQ(organizations(), (QList<int>{1, 2}));

  Other(u"DELETE FROM \"PrimaryEquipment_EnergyObject\" WHERE \"EnergyObjectID\" = 1"_s);
  Other(u"INSERT INTO \"PrimaryEquipment_EnergyObject\" VALUES (1, 3)"_s);
  // The lists have to be emptied before they are filled again: adding to the old ones would leave
  // {1, 2, 2, 3} here.
  equipments->Read();
  EXPECT_EQ(ids(), (QList<int>{2, 3}));  // the removed link does not come back
  EXPECT_EQ(organizations(), (QList<int>{1, 2}));
}

TEST_P(DALReadSaveTest, OneToManyRewriteHoldsTogether) {
  Other(u"INSERT INTO \"EnergyObject\" (\"ID\", \"Name\") VALUES (1, 'a'), (2, 'b')"_s);
  Other(u"INSERT INTO \"PrimaryEquipment\" (\"ID\", \"Name\") VALUES (1, 'e')"_s);
  const QString table = u"PrimaryEquipment_EnergyObject"_s;
  // Replaces the links of equipment 1 by the given ones, as one step that either succeeds as a
  // whole or changes nothing.
  auto rewrite = [&](const QList<int>& AIds) {
    OVLDALService()->UpdateOneToManyLink(table, u"PrimaryEquipmentID"_s, u"EnergyObjectID"_s, 1, AIds);
  };
  const QString linked =
      u"SELECT COUNT(*) FROM \"PrimaryEquipment_EnergyObject\" WHERE \"EnergyObjectID\" = ?"_s;
  rewrite({1, 2});
  EXPECT_EQ(OtherCount(table), 2);
  // Object 1 exists and 999 does not, so the failure comes when part of the work may already be
  // done; the old rows must come back.
  EXPECT_THROW(rewrite({1, 999}), EDatabaseError);  // no such object: the old rows stay
  EXPECT_EQ(OtherCount(table), 2);
  EXPECT_EQ(OtherValue(linked, {2}).toInt(), 1);
  // An empty list is a valid request and simply removes the links.
  rewrite({});
  EXPECT_EQ(OtherCount(table), 0);
  OVLDALService()->AddManyToManyLink(table, u"PrimaryEquipmentID"_s, u"EnergyObjectID"_s, 1, 2);
  EXPECT_EQ(OtherValue(linked, {2}).toInt(), 1);
}

TEST_P(DALReadSaveTest, DatesAreShiftedByTheUserTimeZone) {
  // The user's clock is three hours ahead of the stored time, so a save takes three hours off and
  // a read adds them.
  OVLUserSettings()->SetUserTimeZone(3);
  auto* book = Book<TTestPeriods>();
  auto* period = static_cast<TTestPeriod*>(book->Add());
  period->StartDate = TDateTime::EncodeDateTime(2024, 3, 1, 12, 0);
  period->SetModified(true);
  const TDbDialect& dialect = FOther->Dialect();
  // Reads the raw column through the second connection, so the shift is seen as stored and is not
  // undone by a read.
  auto stored = [&](const QString& AColumn) {
    return OtherValue(u"SELECT \""_s + AColumn + u"\" FROM \"IdlePeriod\" WHERE \"ID\" = ?"_s,
                      {period->GetID()});
  };
  EXPECT_EQ(dialect.ToDateTime(stored(u"StartDate"_s)), QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
  EXPECT_TRUE(stored(u"StopDate"_s).isNull());           // no date
  EXPECT_TRUE(stored(u"SecondEquipmentID"_s).isNull());  // a negative ID

  period->StartDate = TDateTime::EncodeDateTime(2024, 3, 1, 13, 30);
  // A date alone is shifted as well: midnight of 2 March is stored as 21:00 of 1 March.
  period->StopDate = TDateTime::EncodeDate(2024, 3, 2);
  period->SetModified(true);
  EXPECT_EQ(dialect.ToDateTime(stored(u"StartDate"_s)), QDateTime(QDate(2024, 3, 1), QTime(10, 30)));
  EXPECT_EQ(dialect.ToDateTime(stored(u"StopDate"_s)), QDateTime(QDate(2024, 3, 1), QTime(21, 0)));

  // Set in memory only and not saved, so the read must overwrite it with what the row holds.
  period->SecondEquipmentID = 5;
  Other(u"UPDATE \"IdlePeriod\" SET \"StopDate\" = NULL"_s);
  book->Read();
  EXPECT_EQ(period->StartDate, TDateTime::EncodeDateTime(2024, 3, 1, 13, 30));
  EXPECT_EQ(period->StopDate, TDateTime());
  EXPECT_EQ(period->SecondEquipmentID, 0);  // NULL reads as 0
}

// Shifted into any zone, a read date is the value of its wall time to the millisecond, as an editor or an
// exchange file gives it, so items compare equal by their dates whatever they came from.
TEST_P(DALReadSaveTest, ReadDatesAreHeldToTheMillisecond) {
  auto* book = Book<TTestPeriods>();
  auto* period = static_cast<TTestPeriod*>(book->Add());
  period->StartDate = TDateTime::EncodeDate(2015, 1, 2);
  period->SetModified(true);
  // Zone -1 moves a stored 00:30 back into 1 January, and the others can carry 23:45 over into 3
  // January, so the day changes both ways.
  for (int zone : {-1, 2, 5, 7}) {
    OVLUserSettings()->SetUserTimeZone(zone);
    for (const QTime& stored : {QTime(2, 0), QTime(0, 30), QTime(6, 30, 0, 125), QTime(23, 45)}) {
      // Written as text by the second connection, so the time in the database is exactly this one
      // whatever the zone.
      Other(u"UPDATE \"IdlePeriod\" SET \"StartDate\" = '2015-01-02 "_s + stored.toString(u"HH:mm:ss.zzz"_s) +
            u"'"_s);
      book->Read();
      // The expected value is reckoned in whole seconds on the wall clock. Adding hours as
      // fractions of a day could end a tiny bit off, and the comparison is exact.
      const QDateTime wall = QDateTime(QDate(2015, 1, 2), stored).addSecs(zone * 3600);
      EXPECT_EQ(period->StartDate, TDateTime::FromQDateTime(wall))
          << zone << ' ' << stored.toString().toStdString();
    }
  }
}

// A date is stored only when both databases give it back exactly in every zone; the others are refused
// and the row keeps what it held.
TEST_P(DALReadSaveTest, DatesOutsideTheStoredRangeAreRefused) {
  auto* book = Book<TTestPeriods>();
  auto* period = static_cast<TTestPeriod*>(book->Add());
  period->StartDate = TDateTime::EncodeDate(2015, 1, 2);
  period->SetModified(true);
  auto stored = [&] {
    return FOther->Dialect().ToDateTime(
        OtherValue(u"SELECT \"StartDate\" FROM \"IdlePeriod\" WHERE \"ID\" = ?"_s, {period->GetID()}));
  };
  // The refused cases are compared with this value, so they have to stand before the storable
  // ones, which change the row.
  const QDateTime before = stored();
  struct TCase {
    int Zone;
    TDateTime Value;
    bool Stored;
  };
  // The limits apply to the date the user sees: 1 January 1900 in zone 8 is allowed although it is
  // stored as 16:00 of the day before. In zone -1 saving adds an hour, so 23:30 on 31.12.9999
  // would fall into the year 10000, while 23:59 on 30.12.9999 still fits.
  const std::vector<TCase> cases{
      {0, TDateTime::EncodeDate(1800, 1, 2), false},
      {0, TDateTime::EncodeDate(1899, 12, 31), false},
      {-1, TDateTime::EncodeDateTime(9999, 12, 31, 23, 30), false},
      {8, TDateTime::EncodeDate(1900, 1, 1), true},
      {-1, TDateTime::EncodeDateTime(9999, 12, 30, 23, 59), true},
  };
  for (const TCase& c : cases) {
    OVLUserSettings()->SetUserTimeZone(c.Zone);
    const std::string name = c.Value.ToString(u"dd.MM.yyyy HH:mm"_s).toStdString();
    period->StartDate = c.Value;
    if (!c.Stored) {
      try {
        period->SetModified(true);
        ADD_FAILURE() << name << " was stored";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  u"Дата в поле \"StartDate\" вне допустимого диапазона: укажите дату от 01.01.1900 "
                  u"до 30.12.9999."_s)
            << name;
      }
      // The refusal must come before anything is written, so the row still has its first date.
      EXPECT_EQ(stored(), before) << name;
      continue;
    }
    period->SecondEquipmentID = -1;  // a read gives 0 for NULL
    period->SetModified(true);
    book->Read();
    EXPECT_EQ(period->StartDate, c.Value) << name;
  }
}

TEST_P(DALReadSaveTest, ASecondDatabaseTakesEveryWriteOfItsService) {
  TOVLTestDatabase target(GetParam());
  std::unique_ptr<TDbConnection> targetConnection = target.Connect();
  TTestTargetDALService* service = TTestTargetDALService::Instance();
  // The service only borrows this connection, so it is released at the end of the test while the
  // connection still exists.
  service->Target = targetConnection.get();
  TOVLExecution* item = NewExecution(u"А"_s, u"main"_s);
  // Gives the row an ID the target would not hand out by itself, so keeping it can be told from
  // getting a new one.
  Other(u"UPDATE \"Execution\" SET \"ID\" = 42"_s);
  Book<TOVLExecutions>()->Read();
  // The read found no row with the old ID and dropped that item, so the pointer has to be fetched
  // again.
  item = static_cast<TOVLExecution*>(Book<TOVLExecutions>()->GetItemByID(42));
  ASSERT_NE(item, nullptr);

  service->SaveObject(item, true);  // the ID is kept
  auto count = [&](int AId) {
    QSqlQuery rows = targetConnection->Exec(u"SELECT COUNT(*) FROM \"Execution\" WHERE \"ID\" = ?"_s, {AId});
    return rows.next() ? rows.value(0).toInt() : -1;
  };
  EXPECT_EQ(count(42), 1);
  auto* fresh = static_cast<TOVLExecution*>(Book<TOVLExecutions>()->Add());
  fresh->SetShortName(u"Б"_s);
  // With false the target gives the ID itself. It must lie above 42, or a later insert could run
  // into the row whose ID was kept.
  service->SaveObject(fresh, false);  // a new identity of the target, past the kept ID
  EXPECT_GT(fresh->GetID(), 42);
  EXPECT_EQ(count(fresh->GetID()), 1);
  service->DeleteObject(item);
  EXPECT_EQ(count(42), 0);
  EXPECT_EQ(OtherCount(u"Execution"_s), 1);  // the main database saw none of it

  // Readers keep to the main database, link tables included.
  Other(u"INSERT INTO \"EnergyObject\" (\"ID\", \"Name\") VALUES (1, 'a')"_s);
  Other(u"INSERT INTO \"PrimaryEquipment\" (\"ID\", \"Name\") VALUES (1, 'e')"_s);
  Other(u"INSERT INTO \"PrimaryEquipment_EnergyObject\" VALUES (1, 1)"_s);
  service->ReadObject(Book<TOVLExecutions>());
  EXPECT_EQ(Book<TOVLExecutions>()->GetItemCount(), 1);
  // Only the main database was given equipment 1, so finding it with its link proves where the
  // service reads from.
  service->ReadObject(Book<TTestEquipments>());
  ASSERT_NE(Book<TTestEquipments>()->GetItemByID(1), nullptr);
  EXPECT_EQ(static_cast<TTestEquipment*>(Book<TTestEquipments>()->GetItemByID(1))->Objects.GetCount(), 1);
  TTestTargetDALService::ReleaseInstance();
}

TEST_P(DALReadSaveTest, LoadingShowsProgressAndReadsEachBookOnce) {
  QStringList splash;
  // The handler refers to the local list, and TearDown removes it after the test.
  TOVLDALService::SetSplashStatusHandler([&splash](const QString& AText) { splash << AText; });
  Other(u"INSERT INTO \"OrganizationType\" (\"ID\", \"Identifier\") VALUES (100, 'Т')"_s);
  Other(
      u"INSERT INTO \"Organization\" (\"ID\", \"Identifier\", \"OrganizationTypeID\") VALUES (100, 'О', 100)"_s);
  OVLCore()->SetIsProgramLoading(true);
  Book<TOVLOrganizations>()->Read();  // reads the types it refers to first
  // The total is the number of registered books, not of those that will be read.
  const QString total = QString::number(ClassifiersController()->GetItemCount());
  // One step for the types and one for the organizations: a book read on behalf of another counts
  // as a step of its own.
  EXPECT_EQ(splash, (QStringList{u"Загрузка данных: 1/"_s + total, u"Загрузка данных: 2/"_s + total}));
  auto* organization = static_cast<TOVLOrganization*>(Book<TOVLOrganizations>()->GetItemByID(100));
  ASSERT_NE(organization, nullptr);
  EXPECT_EQ(organization->GetOrganizationType(), Book<TOVLOrganizationTypes>()->GetItemByID(100));

  Other(u"UPDATE \"OrganizationType\" SET \"Identifier\" = 'changed'"_s);
  Book<TOVLOrganizations>()->Read();  // the types have items: not read again while loading
  EXPECT_EQ(static_cast<TOVLOrganizationType*>(Book<TOVLOrganizationTypes>()->GetItem(0))->GetShortName(),
            u"Т"_s);
  // One more step, for the organizations alone; the types were passed over.
  EXPECT_EQ(splash.size(), 3);
  OVLCore()->SetIsProgramLoading(false);
  // Outside loading the books referred to are read again even when they have items, so the changed
  // type arrives.
  Book<TOVLOrganizations>()->Read();
  EXPECT_EQ(static_cast<TOVLOrganizationType*>(Book<TOVLOrganizationTypes>()->GetItem(0))->GetShortName(),
            u"changed"_s);
}

TEST_P(DALReadSaveTest, TablesReadAheadAtStartAreNotTakenForAReadAfterIt) {
  OVLDALService()->StartReadAheads(*OVLDALService()->GetConnection(), true);
  // The book registered before the executions: its read at start starts theirs too.
  int executions = -1;
  // Find returns the position through its second argument. It has to be above 0, because the test
  // reads the book just before the executions.
  ASSERT_TRUE(ClassifiersController()->Find(TOVLExecutions::ClassInfo(), executions));
  ASSERT_GT(executions, 0);
  OVLCore()->SetIsProgramLoading(true);
  // During loading this read also starts fetching the next tables, at a moment when the executions
  // are still empty.
  ClassifiersController()->GetItem(executions - 1)->Read();
  OVLCore()->SetIsProgramLoading(false);
  EXPECT_EQ(Book<TOVLExecutions>()->GetItemCount(), 0);

  // Added after the early fetch. A read that took the fetched rows would miss it, so what was left
  // over from loading must not be used.
  Other(u"INSERT INTO \"Execution\" (\"ID\", \"Identifier\") VALUES (100, 'И')"_s);
  Book<TOVLExecutions>()->Read();
  ASSERT_NE(Book<TOVLExecutions>()->GetItemByID(100), nullptr) << "read as the database is now";
}

TEST_P(DALReadSaveTest, OnDemandContentIsCopiedOutAndKeptByUpdates) {
  // The attachments refer to an event card, so its row has to be there first.
  Other(u"INSERT INTO \"EventCard\" (\"ID\") VALUES (1)"_s);
  auto* book = Book<TTestAttachments>();
  auto* attachment = static_cast<TTestAttachment*>(book->Add());
  attachment->EventCardID = 1;
  attachment->Description = u"scan"_s;
  attachment->Attachment = QByteArray("content");
  attachment->SetModified(true);
  Other(u"INSERT INTO \"EventCardAttachment\" (\"ID\", \"EventCardID\") VALUES (100, 1)"_s);
  book->Read();
  EXPECT_TRUE(static_cast<TTestAttachment*>(book->GetItemByID(100))->Attachment.isEmpty());
  attachment->Attachment.clear();  // as after a read: the content stays in the database
  attachment->Description = u"renamed"_s;
  // The empty content must not be written over the stored one; the copies made below show that
  // "content" is still there.
  attachment->SetModified(true);

  TDbConnection* connection = OVLDALService()->GetConnection();
  QBuffer buffer;
  buffer.open(QIODevice::ReadWrite);
  // Longer than the stored content, so a copy that only overwrote the beginning would leave a tail
  // behind.
  buffer.write("a much longer earlier content");
  OVLDALService()->CreateBlobWriter()->WriteStream(connection, u"EventCardAttachment"_s, buffer,
                                                   attachment->GetID(), u"Attachment"_s);
  EXPECT_EQ(buffer.data(), QByteArray("content"));

  // Two copies in flight, each with its own callback; the existing longer file is replaced.
  QTemporaryDir folder;
  const QString first = folder.filePath(u"first.bin"_s);
  const QString missing = folder.filePath(u"missing.bin"_s);
  {
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a much longer earlier content");
  }
  std::shared_ptr<IAsyncResult> firstResult, missingResult;
  QList<QThread*> callbackThreads;  // the results come back on the window thread
  // Both writes run on this one writer. Their callbacks change the locals above, so the test has
  // to wait for both before it ends.
  auto writer = OVLDALService()->CreateAsyncBlobWriter();
  writer->Write(
      first, u"EventCardAttachment"_s,
      [&](const std::shared_ptr<IAsyncResult>& r) {
        firstResult = r;
        callbackThreads << QThread::currentThread();
      },
      connection, attachment->GetID(), u"Attachment"_s);
  // There is no row 999. The copy still has to complete and call back, but without leaving a file.
  writer->Write(
      missing, u"EventCardAttachment"_s,
      [&](const std::shared_ptr<IAsyncResult>& r) {
        missingResult = r;
        callbackThreads << QThread::currentThread();
      },
      connection, 999, u"Attachment"_s);
  QElapsedTimer timer;
  timer.start();
  // The callbacks arrive through the event loop of this thread, so it must be kept running; after
  // 20 seconds the assertion below reports the missing one.
  while ((!firstResult || !missingResult) && timer.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_TRUE(firstResult && missingResult);
  EXPECT_EQ(callbackThreads, (QList<QThread*>(2, QCoreApplication::instance()->thread())));
  EXPECT_TRUE(firstResult->GetIsCompleted()) << firstResult->GetErrorMessage().toStdString();
  EXPECT_TRUE(missingResult->GetIsCompleted());
  QFile copied(first);
  ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
  EXPECT_EQ(copied.readAll(), QByteArray("content"));
  EXPECT_FALSE(QFile::exists(missing));
}

TEST_P(DALReadSaveTest, StaffCulpabilityRowsStoreOnlyTheGivenIDs) {
  // These rows are the ones a culpability row refers to; foreign keys would refuse it without
  // them.
  Other(u"INSERT INTO \"EventCard\" (\"ID\") VALUES (1)"_s);
  Other(u"INSERT INTO \"FunctionCard\" (\"ID\", \"EventCardID\") VALUES (1, 1)"_s);
  Other(u"INSERT INTO \"StaffCulpability\" (\"ID\", \"Identifier\") VALUES (1, 'В')"_s);
  Other(u"INSERT INTO \"StaffCategory\" (\"ID\", \"Identifier\") VALUES (1, 'К')"_s);
  Other(u"INSERT INTO \"Organization\" (\"ID\", \"Identifier\") VALUES (1, 'О')"_s);
  TDbConnection* connection = OVLDALService()->GetConnection();
  const QString table = u"FunctionCard_StaffCulpabilities"_s;
  // The two zeros are the category and the organization. 0 means none and must be stored as NULL,
  // because no row with ID 0 exists to refer to.
  const int bare =
      TOVLClassifierExtension::AddCardToStaffCulpability(connection, u"FunctionCardID"_s, table, 0, 0, 1, 1);
  const int full =
      TOVLClassifierExtension::AddCardToStaffCulpability(connection, u"FunctionCardID"_s, table, 1, 1, 1, 1);
  // The call returns the ID of its new row, and the rows are picked by it below.
  EXPECT_GT(full, bare);
  const QString select =
      u"SELECT \"StaffCategoryID\", \"OrganizationID\" FROM \"FunctionCard_StaffCulpabilities\" "
      "WHERE \"ID\" = ?"_s;
  QSqlQuery rows = FOther->Exec(select, {bare});
  ASSERT_TRUE(rows.next());
  EXPECT_TRUE(rows.value(0).isNull() && rows.value(1).isNull());
  rows = FOther->Exec(select, {full});
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.value(0).toInt(), 1);
  EXPECT_EQ(rows.value(1).toInt(), 1);
  rows.finish();  // an open read would hold the SQLite file
  TOVLClassifierExtension::DeleteCardToStaffCulpabilityLinks(connection, u"FunctionCardID"_s, table, 1);
  EXPECT_EQ(OtherCount(table), 0);
}

TEST_P(DALReadSaveTest, LinkKindsWriteTheirRowsAndRefuseOtherClasses) {
  Other(u"INSERT INTO \"EnergyObject\" (\"ID\", \"Name\") VALUES (1, 'a')"_s);
  Other(u"INSERT INTO \"PrimaryEquipment\" (\"ID\", \"Name\") VALUES (1, 'e')"_s);
  Other(u"INSERT INTO \"Organization\" (\"ID\", \"Identifier\") VALUES (1, 'Д'), (2, 'Т')"_s);
  // These objects belong to no book. They only need the IDs of the rows above, since a link row
  // holds nothing else.
  TOVLPrimaryEquipment equipment;
  equipment.SetID(1);
  TOVLEnergyObject object;
  object.SetID(1);
  TOVLOrganization dispatcher, technologist;
  dispatcher.SetID(1);
  technologist.SetID(2);
  equipment.AddEnergyObject(&object);
  equipment.AddDispathersAuthority(&dispatcher);
  equipment.AddTechnologicalAuthority(&technologist);
  TDbConnection* connection = OVLDALService()->GetConnection();
  // One call writes the links of the three kinds the equipment holds, each into its own table.
  TOVLClassifierExtension::StoreClassfierItemsLinks(connection, &equipment);
  // Ends with an open quote, which the table name added below closes.
  const QString linked = u"SELECT \"OrganizationID\" FROM \""_s;
  EXPECT_EQ(OtherCount(u"PrimaryEquipment_EnergyObject"_s), 1);
  EXPECT_EQ(OtherValue(linked + u"PrimaryEquipment_DispatchersAuthority\""_s).toInt(), 1);
  EXPECT_EQ(OtherValue(linked + u"PrimaryEquipment_TechnologicalAuthority\""_s).toInt(), 2);

  // Here the owner has the wrong class, in the next call the linked item. Both must be refused
  // before a row is written.
  EXPECT_THROW(
      TOVLClassifierExtension::AddLink(connection, &object, ltPrimaryEquipmentToEnergyObject, &object),
      EConvertError);
  EXPECT_THROW(TOVLClassifierExtension::AddLink(connection, &equipment,
                                                ltPrimaryEquipmentToDispathersAuthority, &object),
               EConvertError);
  // This kind is accepted without an exception and writes nothing, even for objects of other
  // classes.
  TOVLClassifierExtension::AddLink(connection, &equipment, ltSecondEquipmentPanelToSecondEquipmentType,
                                   &object);
  EXPECT_EQ(OtherCount(u"SecondEquipmentType_SecondEquipmentPanels"_s),
            0);  // the device's own save writes those
  TOVLClassifierExtension::DeletePrimaryEquipmentLinks(connection, 1);
  for (const QString& table : {u"PrimaryEquipment_EnergyObject"_s, u"PrimaryEquipment_DispatchersAuthority"_s,
                               u"PrimaryEquipment_TechnologicalAuthority"_s})
    EXPECT_EQ(OtherCount(table), 0) << table.toStdString();
}

TEST_P(DALReadSaveTest, DeletingAnItemTouchesMemoryOnlyWhenAsked) {
  auto* book = Book<TOVLExecutions>();
  TOVLExecution* first = NewExecution(u"А"_s, u"a"_s);
  NewExecution(u"Б"_s, u"b"_s);
  // With false only the row is deleted; the item stays in the book, so the count is still two.
  TOVLClassifierExtension::DeleteClassifierItem(first, false);
  EXPECT_EQ(book->GetItemCount(), 2);
  // Position 1 is the second execution, because the first one is still in memory. With true the
  // row and the item both go.
  TOVLClassifierExtension::DeleteClassifierItem(book->GetItem(1), true);
  EXPECT_EQ(book->GetItemCount(), 1);
  EXPECT_EQ(OtherCount(u"Execution"_s), 0);

  auto* tree = Book<TOVLOrganizations>();
  auto* root = tree->AddRootItem();
  static_cast<TOVLOrganization*>(root)->SetShortName(u"Корень"_s);
  root->SetModified(true);
  auto* child = root->AddChild();
  static_cast<TOVLOrganization*>(child)->SetShortName(u"Дочь"_s);
  child->SetModified(true);
  // The child's row still refers to the root, so the database refuses the deletion. The item may
  // leave memory only after the row is really gone.
  EXPECT_THROW(TOVLClassifierExtension::DeleteHierarchyClassifierItem(root, true),
               EOVLDBForeignKeyConstraint);
  EXPECT_EQ(tree->GetRootItemCount(), 1);  // refused by the database: the item stays
  // From the leaf upwards the same calls succeed, since nothing refers to the rows any more.
  TOVLClassifierExtension::DeleteHierarchyClassifierItem(child, true);
  EXPECT_EQ(root->GetChildCount(), 0);
  TOVLClassifierExtension::DeleteHierarchyClassifierItem(root, true);
  EXPECT_EQ(tree->GetRootItemCount(), 0);
  EXPECT_EQ(OtherCount(u"Organization"_s), 0);
}

// Gives the suite its backends; without it the parameterized tests above would have no cases to
// run.
OVL_INSTANTIATE_DB_SUITE(DALReadSaveTest);

}  // namespace
