/*
 * Gives each test a seeded database with the client's books over it, and takes that down again
 * afterwards. The books are registered once per suite. A test then runs its seed, moves the
 * identities on, empties the books, installs the storage and only after that starts the database
 * layer, which needs the connection string. A skipped backend touches neither the books nor the
 * database layer.
 */
#include "support/OVLTestInstallation.h"

#include "Classifiers/BaseClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLObjectStorageU.h"
#include "DAL/OVLDALU.h"
#include "ModelServices/OVLModelRegistrationU.h"
#include "platform/db/OVLDbDialect.h"

#include <utility>

TOVLInstallationTest::TOVLInstallationTest(QString ASeed, QStringList ASeededTables)
    : FSeed(std::move(ASeed)), FSeededTables(std::move(ASeededTables)) {}

void TOVLInstallationTest::SetUpTestSuite() {
  ClassifiersController()->Clear();
  RegisterModelClasses();
}

void TOVLInstallationTest::TearDownTestSuite() { ClassifiersController()->Clear(); }

void TOVLInstallationTest::SetUp() {
  TOVLDatabaseTest::SetUp();
  if (IsSkipped()) return;
  // Set before the steps that can throw, so TearDown also cleans up after a start that got only
  // part of the way.
  FInstalled = true;
  FLog.emplace();
  Database().RunScript(FSeed);
  for (const QString& table : FSeededTables) Connection().Dialect().ResyncIdentity(Connection(), table);
  EmptyBooks();
  OVLRegisterDALStorage();
  OVLCore()->SetConnectionString(Database().ConnectionString());
  OVLCore()->StartUPDB();
  ASSERT_NE(OVLCore()->GetConnection(), nullptr);
}

void TOVLInstallationTest::TearDown() {
  if (FInstalled) {
    EmptyBooks();
    OVLCore()->ShutDownDB();
    SetClassifierStorage(nullptr);
    TOVLDALService::SetClassifiersTableNamesProvider({});
    FLog.reset();
  }
  TOVLDatabaseTest::TearDown();
}

void TOVLInstallationTest::EmptyBooks() {
  TClassifierController* books = ClassifiersController();
  for (int i = books->GetItemCount() - 1; i >= 0; --i)
    while (books->GetItem(i)->GetItemCount() > 0)
      books->GetItem(i)->Delete(books->GetItem(i)->GetItemCount() - 1);
}

void TOVLInstallationTest::ReadBooks() {
  for (int i = 0; i < ClassifiersController()->GetItemCount(); ++i)
    ClassifiersController()->GetItem(i)->Read();
}
