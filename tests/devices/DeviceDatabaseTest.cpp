// Devices, complexes, functions and idle periods through the data access service on each backend.

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "platform/db/OVLDbConnection.h"
#include "support/OVLTestInstallation.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Two devices on one energy object, two complexes, and the link rows (device 1: complexes 1 and 2,
// device 2: complex 2). Idle periods: one of device 1 without a function (NULL), one of function 1.
const char16_t* const KSeed =
    uR"(
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier") VALUES (1, 'ПС Южная', 'ПС-1');
  INSERT INTO "Organization" ("ID", "Name", "Identifier") VALUES (1, 'ОДУ Юга', 'ОДУ');
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier") VALUES (1, 'Линия 1', 'Л-1');
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier") VALUES (2, 'Линия 2', 'Л-2');
  INSERT INTO "Execution" ("ID", "Name", "Identifier") VALUES (1, 'Шкаф', 'Шкаф');
  INSERT INTO "PanelName" ("ID", "Name", "Identifier", "ExecutionID") VALUES (1, 'ШЭ2607', 'ШЭ2607', 1);
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID", "KitValue")
    VALUES (1, 'ШЭ-1', 'typed', 1, 1, 'К1');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID", "KitValue")
    VALUES (2, 'ШЭ-2', 'ШЭ-2', 1, 1, '-');
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (1, 'Комплекс А', 'К-А');
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (2, 'Комплекс Б', 'К-Б');
  INSERT INTO "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID", "SecondEquipmentTypeID")
    VALUES (1, 1);
  INSERT INTO "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID", "SecondEquipmentTypeID")
    VALUES (1, 2);
  INSERT INTO "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID", "SecondEquipmentTypeID")
    VALUES (2, 2);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (1, 'функция', 'ф', 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (1, 1);
  INSERT INTO "IdlePeriod" ("ID", "SecondEquipmentID", "SecondEquipmentPanelID") VALUES (1, NULL, 1);
  INSERT INTO "IdlePeriod" ("ID", "SecondEquipmentID", "SecondEquipmentPanelID") VALUES (2, 1, NULL);
)";

// The nine tables that KSeed fills with rows carrying an explicit ID. The two link tables it also
// fills have no ID in their rows and are not named here. Keep this list in step with the seed.
const QStringList KSeededTables = {u"EnergyObject"_s,        u"Organization"_s,    u"PrimaryEquipment"_s,
                                   u"Execution"_s,           u"PanelName"_s,       u"SecondEquipmentPanel"_s,
                                   u"SecondEquipmentType"_s, u"SecondEquipment"_s, u"IdlePeriod"_s};

// Hands the seed to the base fixture and keeps the four books the tests work on. Tests change
// objects in memory, save them with SetModified(true), then look at the tables with plain SQL
// through Count, so a save is checked without relying on the reading code.
class DeviceDatabaseTest : public TOVLInstallationTest {
 protected:
  DeviceDatabaseTest() : TOVLInstallationTest(QString::fromUtf16(KSeed), KSeededTables) {}

  // The base SetUp has to run first, because IsInstalled and the controller are asked right after
  // it.
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    // Without an installation the four pointers stay null and no lookup is tried.
    if (!IsInstalled()) return;
    Devices = ClassifiersController()->Get<TOVLSecondEquipmentPanels>();
    Complexes = ClassifiersController()->Get<TOVLSecondEquipmentTypeClassifier>();
    Functions = ClassifiersController()->Get<TOVLSecondEquipments>();
    Periods = ClassifiersController()->Get<TOVLIdlePeriods>();
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can use
    // the four pointers without checking them again.
    ASSERT_TRUE(Devices && Complexes && Functions && Periods);
  }

  // A link row whose complex has no row: written past the foreign keys, as an old database may hold it.
  void AddDanglingLinkRow(int ADeviceID, int AComplexID) {
    AddDanglingLinkRow(u"SecondEquipmentType_SecondEquipmentPanels"_s, u"SecondEquipmentTypeID"_s, ADeviceID,
                       AComplexID);
  }
  // The same for another link table of devices (ATable and AMemberColumn are fixed names of the schema).
  void AddDanglingLinkRow(const QString& ATable, const QString& AMemberColumn, int ADeviceID, int AMemberID) {
    // The switches below last for the database session they are issued in, so the insert has to go
    // through this same connection object.
    auto connection = Database().Connect();
    // SQLite turns foreign key checks off per connection. The other branch is PostgreSQL syntax:
    // in the replica role the triggers that enforce foreign keys do not fire, and setting that
    // role needs elevated rights.
    if (Database().Backend() == TDbBackend::SQLite)
      connection->Exec(u"PRAGMA foreign_keys = OFF"_s);
    else
      connection->Exec(u"SET session_replication_role = replica"_s);
    // Table and column names cannot be bound as parameters, so they are joined into the text and
    // only the two IDs are bound. With the short overload, (1, 99) writes a row linking device 1
    // to complex 99.
    connection->Exec(u"INSERT INTO \""_s + ATable + u"\" (\"SecondEquipmentPanelID\", \""_s + AMemberColumn +
                         u"\") VALUES (?, ?)"_s,
                     {ADeviceID, AMemberID});
  }

  // Returns the first column of the first row. No row at all gives -1, which COUNT(*) cannot
  // produce, so it is not mistaken for a count of zero.
  int Count(const QString& AStatement, const QVariantList& AValues = {}) {
    QSqlQuery rows = Connection().Exec(AStatement, AValues);
    return rows.next() ? rows.value(0).toInt() : -1;
  }

  // Keeps the order of the device's list, so comparing the result checks order as well as content.
  static QStringList ShortNames(const TOVLSecondEquipmentPanel* ADevice) {
    QStringList result;
    for (const TOVLSecondEquipmentType* complex : ADevice->GetSecondEquipmentTypes())
      result << complex->GetShortName();
    return result;
  }
  // The other direction: the devices a complex lists, again in list order.
  static QStringList ShortNames(const TOVLSecondEquipmentType* AComplex) {
    QStringList result;
    for (const TBaseNameClassifierItem* device : AComplex->GetSecondEquipments())
      result << device->GetShortName();
    return result;
  }

  // Checks the seeded links from both ends: device 1 with complexes 1 and 2, device 2 with complex
  // 2. The ASSERT inside returns from this helper alone; the calling test goes on.
  void ExpectBothSidesLinked() {
    auto* first = static_cast<TOVLSecondEquipmentPanel*>(Devices->GetItemByID(1));
    auto* second = static_cast<TOVLSecondEquipmentPanel*>(Devices->GetItemByID(2));
    auto* a = static_cast<TOVLSecondEquipmentType*>(Complexes->GetItemByID(1));
    auto* b = static_cast<TOVLSecondEquipmentType*>(Complexes->GetItemByID(2));
    ASSERT_TRUE(first && second && a && b);
    // A link to an unknown complex that slipped through would show up here as a third entry.
    EXPECT_EQ(ShortNames(first), (QStringList{u"К-А"_s, u"К-Б"_s}));
    EXPECT_EQ(ShortNames(second), (QStringList{u"К-Б"_s}));
    // Device names are derived, not read from the seed: device 1 has Identifier 'typed' but shows
    // name, kit and factory name. Device 2 has the kit '-', which is left out of its text.
    EXPECT_EQ(ShortNames(a), (QStringList{u"ШЭ-1 К1 (ШЭ2607)"_s}));
    EXPECT_EQ(ShortNames(b), (QStringList{u"ШЭ-1 К1 (ШЭ2607)"_s, u"ШЭ-2 (ШЭ2607)"_s}));
  }

  // Obtained from the controller in SetUp and not deleted by the fixture.
  TOVLSecondEquipmentPanels* Devices = nullptr;
  TOVLSecondEquipmentTypeClassifier* Complexes = nullptr;
  TOVLSecondEquipments* Functions = nullptr;
  TOVLIdlePeriods* Periods = nullptr;
};

}  // namespace

// Either reading order must give the same links on both sides, although device 1 also has a row
// pointing at complex 99, which does not exist.
TEST_P(DeviceDatabaseTest, AfterReadingBothBooksDevicesAndComplexesListEachOther) {
  AddDanglingLinkRow(1, 99);
  Complexes->Read();
  Devices->Read();
  ExpectBothSidesLinked();

  // Empties both sides, so the second pass cannot succeed on lists left over from the first.
  for (int i = 0; i < Devices->GetCount(); ++i) Devices->GetItem(i)->GetSecondEquipmentTypes().Clear();
  for (int i = 0; i < Complexes->GetCount(); ++i) Complexes->GetItem(i)->GetSecondEquipments().Clear();
  // Now the devices come first. Their complexes are read afterwards, and the links must still be
  // complete.
  Devices->Read();
  Complexes->Read();
  ExpectBothSidesLinked();
}

// Period 1 has a NULL function and period 2 a NULL device. Both must be found under their owner
// after reading, and the NULL must survive a save.
TEST_P(DeviceDatabaseTest, IdlePeriodsReachTheirOwnersAndNoneStaysNull) {
  Devices->Read();
  Functions->Read();
  auto* device = static_cast<TOVLSecondEquipmentPanel*>(Devices->GetItemByID(1));
  auto* function = static_cast<TOVLSecondEquipment*>(Functions->GetItemByID(1));
  ASSERT_TRUE(device && function);
  ASSERT_EQ(device->GetIdlePeriods().GetCount(), 1);
  ASSERT_EQ(function->GetIdlePeriods().GetCount(), 1);
  TOVLIdlePeriod* ofDevice = device->GetIdlePeriods().GetItem(0);
  TOVLIdlePeriod* ofFunction = function->GetIdlePeriods().GetItem(0);
  // A NULL owner column is seen in memory as -1.
  EXPECT_EQ(ofDevice->GetSecondEquipmentID(), -1);
  EXPECT_EQ(ofFunction->GetSecondEquipmentPanelID(), -1);

  // SetModified(true) writes the row at once, as the queries below rely on. Storing -1 or 0 in
  // place of NULL would make the IS NULL counts drop to 0.
  ofDevice->SetModified(true);
  ofFunction->SetModified(true);
  EXPECT_EQ(
      Count(u"SELECT COUNT(*) FROM \"IdlePeriod\" WHERE \"ID\" = 1 AND \"SecondEquipmentID\" IS NULL"_s), 1);
  EXPECT_EQ(
      Count(u"SELECT COUNT(*) FROM \"IdlePeriod\" WHERE \"ID\" = 2 AND \"SecondEquipmentPanelID\" IS NULL"_s),
      1);
}

// The seed stores 'typed' as the identifier of device 1, so the test can tell a stored text from a
// derived one.
TEST_P(DeviceDatabaseTest, DerivedShortNamesAreStoredAsIdentifier) {
  Devices->Read();
  auto* device = static_cast<TOVLSecondEquipmentPanel*>(Devices->GetItemByID(1));
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->GetShortName(), u"ШЭ-1 К1 (ШЭ2607)"_s);
  // No field was changed, yet the save replaces 'typed' in the column with the derived name.
  device->SetModified(true);
  QSqlQuery rows =
      Connection().Exec(u"SELECT \"Identifier\" FROM \"SecondEquipmentPanel\" WHERE \"ID\" = 1"_s);
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.value(0).toString(), u"ШЭ-1 К1 (ШЭ2607)"_s);
}

// One save of the device must also store the new complex, the link rows, the idle period and both
// authority lists, though none of these is saved by the test itself.
TEST_P(DeviceDatabaseTest, DeviceSaveWritesRowComplexLinksAndIdlePeriodsTogether) {
  Devices->Read();
  auto* device = static_cast<TOVLSecondEquipmentPanel*>(Devices->Add());
  device->SetName(u"ШЭ-3"_s);
  device->SetPanelName(
      static_cast<TOVLPanelName*>(ClassifiersController()->Get<TOVLPanelNames>()->GetItemByID(1)));
  device->SetEnergyObject(
      static_cast<TOVLEnergyObject*>(ClassifiersController()->Get<TOVLEnergyObjects>()->GetItemByID(1)));
  device->AddSecondEquipmentType(static_cast<TOVLSecondEquipmentType*>(Complexes->GetItemByID(2)));
  // A complex made for this device, held by no book: saved first, then handed to the book.
  auto madeHere = Complexes->CreateItem();
  // Taken before release() empties madeHere; the checks further down need the pointer.
  auto* fresh = static_cast<TOVLSecondEquipmentType*>(madeHere.get());
  fresh->SetShortName(u"К-Н"_s);
  // The unique_ptr gives up ownership here, so nothing in the test frees the complex any more.
  device->AddSecondEquipmentType(static_cast<TOVLSecondEquipmentType*>(madeHere.release()));
  // The period is given no owner ID by the test, and the device has none yet. The count further
  // down finds the row under the ID the device receives during the save.
  auto* period = static_cast<TOVLIdlePeriod*>(Periods->Add());
  device->AddIdlePeriod(period);
  auto* dispatcher =
      static_cast<TOVLOrganization*>(ClassifiersController()->Get<TOVLOrganizations>()->GetItemByID(1));
  ASSERT_NE(dispatcher, nullptr);
  // The same organisation goes into both lists. They are stored in separate tables, so each table
  // must hold one row for it.
  device->AddDispatchersAuthority(dispatcher);
  device->AddTechnologicalAuthority(dispatcher);

  device->SetModified(true);
  ASSERT_GT(device->GetID(), 0);
  for (const QString& table :
       {u"SecondEquipmentPanel_DispatchersAuthority"_s, u"SecondEquipmentPanel_TechnologicalAuthority"_s})
    EXPECT_EQ(
        Count(u"SELECT COUNT(*) FROM \"%1\" WHERE \"SecondEquipmentPanelID\" = ? AND \"OrganizationID\" = 1"_s
                  .arg(table),
              {device->GetID()}),
        1)
        << table.toStdString();
  // The new complex needs its own ID before a link row can refer to it.
  ASSERT_GT(fresh->GetID(), 0);
  EXPECT_TRUE(Complexes->Find(fresh));
  // Two links: the seeded complex 2 and the new one.
  EXPECT_EQ(
      Count(
          u"SELECT COUNT(*) FROM \"SecondEquipmentType_SecondEquipmentPanels\" WHERE \"SecondEquipmentPanelID\" = ?"_s,
          {device->GetID()}),
      2);
  EXPECT_EQ(
      Count(
          u"SELECT COUNT(*) FROM \"IdlePeriod\" WHERE \"SecondEquipmentPanelID\" = ? AND \"SecondEquipmentID\" IS NULL"_s,
          {device->GetID()}),
      1);

  // Dropping a complex rewrites the device's link rows.
  device->GetSecondEquipmentTypes().RemoveItem(fresh);
  // RemoveItem changes the list in memory; the table follows with this save, going from two link
  // rows to one.
  device->SetModified(true);
  EXPECT_EQ(
      Count(
          u"SELECT COUNT(*) FROM \"SecondEquipmentType_SecondEquipmentPanels\" WHERE \"SecondEquipmentPanelID\" = ?"_s,
          {device->GetID()}),
      1);
}

// A save that fails on its last part must leave neither rows in the tables nor IDs in the objects,
// and the same objects must be savable afterwards.
TEST_P(DeviceDatabaseTest, FailedDeviceSaveLeavesTheDatabaseAsItWas) {
  Devices->Read();
  // Counted before anything is added, to compare with after the failure.
  const int devicesBefore = Count(u"SELECT COUNT(*) FROM \"SecondEquipmentPanel\""_s);
  const int complexesBefore = Count(u"SELECT COUNT(*) FROM \"SecondEquipmentType\""_s);
  auto* device = static_cast<TOVLSecondEquipmentPanel*>(Devices->Add());
  device->SetName(u"ШЭ-3"_s);
  device->SetPanelName(
      static_cast<TOVLPanelName*>(ClassifiersController()->Get<TOVLPanelNames>()->GetItemByID(1)));
  auto* complex = static_cast<TOVLSecondEquipmentType*>(Complexes->Add());
  complex->SetShortName(u"К-Н"_s);
  device->AddSecondEquipmentType(complex);
  auto* period = static_cast<TOVLIdlePeriod*>(Periods->Add());
  device->AddIdlePeriod(period);

  // A failing idle period (a function that has no row) undoes the device row and the new complex.
  device->SetEnergyObject(
      static_cast<TOVLEnergyObject*>(ClassifiersController()->Get<TOVLEnergyObjects>()->GetItemByID(1)));
  // The seed's single function has ID 1, so 4242 refers to nothing and storing the period fails.
  period->SetSecondEquipmentID(4242);
  EXPECT_THROW(device->SetModified(true), Exception);
  // The objects must forget the IDs too: one kept from an undone insert would name a row that does
  // not exist.
  EXPECT_EQ(device->GetID(), 0);
  EXPECT_EQ(complex->GetID(), 0);
  EXPECT_EQ(period->GetID(), 0);
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM \"SecondEquipmentPanel\""_s), devicesBefore);
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM \"SecondEquipmentType\""_s), complexesBefore);
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM \"IdlePeriod\""_s), 2);

  // Mended, the same device saves.
  period->SetSecondEquipmentID(-1);
  // With -1 the period has no function, and the same three objects go through the save again.
  device->SetModified(true);
  EXPECT_GT(device->GetID(), 0);
  EXPECT_EQ(
      Count(
          u"SELECT COUNT(*) FROM \"SecondEquipmentType_SecondEquipmentPanels\" WHERE \"SecondEquipmentPanelID\" = ?"_s,
          {device->GetID()}),
      1);
}

// Function 1 starts with one link, to equipment 1. Adding equipment 2 and saving gives two rows;
// removing equipment 1 and saving must leave just the row of equipment 2.
TEST_P(DeviceDatabaseTest, FunctionsKeepTheirPrimaryEquipmentLinks) {
  Functions->Read();
  auto* function = static_cast<TOVLSecondEquipment*>(Functions->GetItemByID(1));
  ASSERT_NE(function, nullptr);
  ASSERT_EQ(function->GetPrimaryEquipmentItemCount(), 1);
  EXPECT_EQ(function->GetPrimaryEquipmentItems(0)->GetID(), 1);
  auto* second = static_cast<TOVLPrimaryEquipment*>(
      ClassifiersController()->Get<TOVLPrimaryEquipments>()->GetItemByID(2));
  ASSERT_NE(second, nullptr);
  function->AddPrimaryEquipment(second);
  function->SetModified(true);
  EXPECT_EQ(
      Count(u"SELECT COUNT(*) FROM \"SecondEquipment_PrimaryEquipments\" WHERE \"SecondEquipmentID\" = 1"_s),
      2);
  // Index 0 is still equipment 1, since the new one was added behind it.
  function->GetPrimaryEquipments().RemoveItem(function->GetPrimaryEquipmentItems(0));
  function->SetModified(true);
  EXPECT_EQ(
      Count(u"SELECT COUNT(*) FROM \"SecondEquipment_PrimaryEquipments\" WHERE \"SecondEquipmentID\" = 1 AND "
            u"\"PrimaryEquipmentID\" = 2"_s),
      1);
  // Counts the whole table, so a row kept for equipment 1 would be noticed as well.
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM \"SecondEquipment_PrimaryEquipments\""_s), 1);
}

// Compares a device freshly read from the tables with a clone taken right after it was saved.
TEST_P(DeviceDatabaseTest, ADeviceReadsBackEqualWithItsAuthorityListsAndComplexes) {
  Complexes->Read();
  Devices->Read();
  auto* device = static_cast<TOVLSecondEquipmentPanel*>(Devices->GetItemByID(2));
  ASSERT_NE(device, nullptr);
  auto* organization =
      static_cast<TOVLOrganization*>(ClassifiersController()->Get<TOVLOrganizations>()->GetItemByID(1));
  ASSERT_NE(organization, nullptr);
  device->AddDispatchersAuthority(organization);
  device->AddTechnologicalAuthority(organization);
  device->AddSecondEquipmentType(static_cast<TOVLSecondEquipmentType*>(Complexes->GetItemByID(1)));
  device->SetModified(true);
  // The clone is the reference for the comparison, because the book's own device is deleted before
  // the re-read.
  const std::unique_ptr<TBaseClassifierItem> copy = device->Clone();

  // Rows naming an organisation that is not there are left out.
  AddDanglingLinkRow(u"SecondEquipmentPanel_DispatchersAuthority"_s, u"OrganizationID"_s, 2, 99);
  AddDanglingLinkRow(u"SecondEquipmentPanel_TechnologicalAuthority"_s, u"OrganizationID"_s, 2, 99);

  while (Devices->GetItemCount() > 0) Devices->Delete(0);
  // Emptying the book did not remove the rows: this Read brings device 2 back as a new object, so
  // the old device pointer must not be used from here on.
  Devices->Read();
  auto* read = static_cast<TOVLSecondEquipmentPanel*>(Devices->GetItemByID(2));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->IsEqual(copy.get()));
  // Compares pointers: exactly one entry, and it is the object from the organisation book. An
  // entry for 99 would make the list longer.
  EXPECT_EQ(read->GetDispatchersAuthority().ToArray(), (QList<TOVLOrganization*>{organization}));
  EXPECT_EQ(read->GetTechnologicalAuthority().ToArray(), (QList<TOVLOrganization*>{organization}));
  // К-Б comes first because it was linked first; К-А was added later in spite of its lower ID.
  EXPECT_EQ(ShortNames(read), (QStringList{u"К-Б"_s, u"К-А"_s}));
  // The complexes were not read again, yet complex 1 must list the new device object. IndexOf
  // below 0 would mean it is absent.
  EXPECT_GE(
      static_cast<TOVLSecondEquipmentType*>(Complexes->GetItemByID(1))->GetSecondEquipments().IndexOf(read),
      0);
}

// TEST_P bodies do not run until their suite is instantiated with parameters; this line does that
// for the whole fixture.
OVL_INSTANTIATE_DB_SUITE(DeviceDatabaseTest);
