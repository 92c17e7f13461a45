// Energy objects and primary equipment stored and read back through the data access service, on each
// backend: the item rows, the three link tables of primary equipment, and the one transaction that writes
// an item with its link rows.

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLObjectStorageU.h"
#include "DAL/OVLDALU.h"
#include "ModelServices/OVLModelRegistrationU.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestDatabase.h"
#include "support/OVLTestLogger.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Each test gets its own filled database: SetUp connects, registers the model classes, installs
// the storage and runs Fill, and TearDown undoes that. The books live in the global controller, so
// the items below are reached by raw pointers that are valid only while their book still holds
// them.
class EnergyStorageTest : public TOVLDatabaseTest {
 protected:
  void SetUp() override {
    TOVLDatabaseTest::SetUp();
    // The base may skip the test. Returning here leaves FStarted false, and googletest still calls
    // TearDown, which then must not shut down what was not started.
    if (IsSkipped()) return;
    // Set before the steps that can fail, so that TearDown also cleans up after a SetUp that
    // stopped halfway, for example at the connection check.
    FStarted = true;
    FLog.emplace();
    FSink = std::make_unique<TScopedMessageSink>();
    OVLCore()->SetConnectionString(Database().ConnectionString());
    OVLCore()->StartUPDB();
    // A failed ASSERT leaves SetUp, so Fill does not run without a connection, and googletest then
    // skips the test body.
    ASSERT_NE(OVLDALService()->GetConnection(), nullptr);
    ClassifiersController()->Clear();
    RegisterModelClasses();
    // Has to be in place before Fill: Saved counts on SetModified(true) reaching the database and
    // giving the item its ID.
    FStorage = std::make_unique<TScopedClassifierStorage>(OVLDALStorage());
    Fill();
  }

  void TearDown() override {
    if (FStarted) {
      // The copies go first, because they still refer to items owned by the books. After them go
      // the books, the storage scope and the connection, and last the message sink and the log,
      // roughly the reverse of SetUp.
      FEquipmentCopies.clear();
      FObjectCopies.clear();
      ClassifiersController()->Clear();
      FStorage.reset();
      OVLCore()->ShutDownDB();
      FSink.reset();
      FLog.reset();
    }
    TOVLDatabaseTest::TearDown();
  }

  template <class TBook>
  TBook* Book() {
    return ClassifiersController()->Get<TBook>();
  }

  template <class TItem>
  TItem* Saved(TItem* AItem) {
    // With the storage installed this call is the save itself, done at once, so set the fields
    // before calling Saved. The positive ID afterwards shows that the row was written; an item
    // that was never saved has ID 0.
    AItem->SetModified(true);
    EXPECT_GT(AItem->GetID(), 0);
    return AItem;
  }

  TOVLOrganization* NewOrganization(const QString& AShortName, TOVLOrganizationType* AType,
                                    TOVLOrganization* AParent = nullptr) {
    // With a parent the organisation becomes its child, without one a root item. Both calls return
    // a general item type, hence the cast.
    auto* organization = static_cast<TOVLOrganization*>(AParent ? AParent->AddChild()
                                                                : Book<TOVLOrganizations>()->AddRootItem());
    organization->SetShortName(AShortName);
    organization->SetName(AShortName + u" полное"_s);
    organization->SetOrganizationType(AType);
    return Saved(organization);
  }

  // Two power systems, three organisations (one below another), a type, two voltages, a group tree, two
  // energy objects and two items of primary equipment, one with every list filled and one bare.
  void Fill() {
    // The order of Fill matters: whatever an item refers to is saved before the item, since the
    // rows hold the IDs of the referenced items. Types come before organisations, and
    // organisations, power systems and voltages before energy objects.
    auto* ownerType = static_cast<TOVLOrganizationType*>(Book<TOVLOrganizationTypes>()->Add());
    ownerType->SetShortName(u"Владелец или эксплуатирующая организация"_s);
    Saved(ownerType);
    auto* dispatcherType = static_cast<TOVLOrganizationType*>(Book<TOVLOrganizationTypes>()->Add());
    dispatcherType->SetShortName(u"Субъект оперативно-диспетчерского управления"_s);
    Saved(dispatcherType);
    Owner = NewOrganization(u"Владелец"_s, ownerType);
    Dispatcher = NewOrganization(u"ОДУ"_s, dispatcherType);
    Branch = NewOrganization(u"Филиал"_s, ownerType, Owner);

    auto* root = static_cast<TOVLTESNEnterprise*>(Book<TOVLTESNEnterprises>()->AddRootItem());
    root->SetShortName(u"ОЭС"_s);
    Saved(root);
    auto* system = static_cast<TOVLTESNEnterprise*>(root->AddChild());
    system->SetShortName(u"Свердл"_s);
    Saved(system);
    auto* type = static_cast<TOVLEnergyObjectType*>(Book<TOVLEnergyObjectTypes>()->AddRootItem());
    type->SetShortName(u"ПС"_s);
    Saved(type);
    auto* kv110 = static_cast<TOVLVoltageClassifierItem*>(Book<TOVLVoltageClassifier>()->Add());
    kv110->SetVoltageUnit(u"кВ"_s);
    kv110->SetVoltageValue(110);
    Saved(kv110);
    auto* kv04 = static_cast<TOVLVoltageClassifierItem*>(Book<TOVLVoltageClassifier>()->Add());
    kv04->SetVoltageUnit(u"кВ"_s);
    kv04->SetVoltageValue(0.4);
    Saved(kv04);
    auto* lines = static_cast<TOVLEquipmentGroup*>(Book<TOVLEquipmentGroups>()->AddRootItem());
    lines->SetShortName(u"ЛЭП"_s);
    Saved(lines);
    auto* overhead = static_cast<TOVLEquipmentGroup*>(lines->AddChild());
    overhead->SetShortName(u"ВЛ"_s);
    Saved(overhead);

    auto* objects = Book<TOVLEnergyObjects>();
    First = static_cast<TOVLEnergyObject*>(objects->Add());
    First->SetShortName(u"ПС-1"_s);
    First->SetName(u"Подстанция 1"_s);
    First->SetEnergyObjectType(type);
    First->SetTESNEnterprise(system);
    First->SetManagingOrganization(Owner);
    First->SetDispatchingOrganization(Dispatcher);
    First->SetVoltage(kv110);
    Saved(First);
    // Under the root power system and without type and voltage: stored all the same, the log says why.
    Second = static_cast<TOVLEnergyObject*>(objects->Add());
    Second->SetShortName(u"ПС-2"_s);
    // The root power system is what triggers the log line that
    // LinkTablesHoldTheListsAndReadBackEqual looks for. It is logged while Fill runs, before
    // anything is read back.
    Second->SetTESNEnterprise(root);
    Second->SetManagingOrganization(Branch);
    Second->SetDispatchingOrganization(Dispatcher);
    Saved(Second);

    auto* equipments = Book<TOVLPrimaryEquipments>();
    Line = static_cast<TOVLPrimaryEquipment*>(equipments->Add());
    Line->SetShortName(u"Л-1"_s);
    Line->SetName(u"ВЛ 110 кВ Л-1"_s);
    Line->SetEquipmentGroup(overhead);
    Line->SetVoltage(kv110);
    Line->SetDispathersManagement(Dispatcher);
    Line->SetTechnologicalManagement(Owner);
    // The lists get 2 energy objects, 2 dispatch authorities and 1 technological authority. The
    // tests rely on these counts and on the order: First is entry 0 and Second entry 1; Dispatcher
    // is entry 0 and Branch entry 1.
    Line->AddEnergyObject(First);
    Line->AddEnergyObject(Second);
    Line->AddDispathersAuthority(Dispatcher);
    Line->AddDispathersAuthority(Branch);
    Line->AddTechnologicalAuthority(Owner);
    Saved(Line);
    // Saved with nothing but a short name: a save does not ask for the group, voltage and energy
    // objects. Its link tables must stay empty.
    Bare = static_cast<TOVLPrimaryEquipment*>(equipments->Add());
    Bare->SetShortName(u"Т-1"_s);
    Saved(Bare);
  }

  // Counts the rows of a table, or only those that meet AWhere. Table name and condition go into
  // the SQL as text, while values are bound to the question marks in order. For example, the
  // condition "ID" = ? with the value 5 counts the rows whose ID is 5. The result is -1 if the
  // query yields no row, which no expected count can equal.
  int Rows(const QString& ATable, const QString& AWhere = {}, const QVariantList& AValues = {}) {
    QSqlQuery query = Connection().Exec(
        u"SELECT COUNT(*) FROM \"%1\""_s.arg(ATable) + (AWhere.isEmpty() ? QString() : u" WHERE "_s + AWhere),
        AValues);
    return query.next() ? query.value(0).toInt() : -1;
  }

  using TCopies = std::vector<std::pair<int, std::unique_ptr<TBaseClassifierItem>>>;

  // Copies of the books' items as they are now, by ID; they refer to the same referenced items.
  static void KeepCopies(const TBaseClassifier* ABook, TCopies& ACopies) {
    // The ID is stored beside the clone, so that the later lookup does not depend on the ID of the
    // clone itself.
    for (int i = 0; i < ABook->GetItemCount(); ++i)
      ACopies.emplace_back(ABook->GetItem(i)->GetID(), ABook->GetItem(i)->Clone());
  }
  // Call this before either book is emptied, as the originals are gone afterwards.
  void KeepCopies() {
    KeepCopies(Book<TOVLPrimaryEquipments>(), FEquipmentCopies);
    KeepCopies(Book<TOVLEnergyObjects>(), FObjectCopies);
  }

  // Empties a book in memory and reads it again from the database; every copy must find its equal by ID.
  static void ExpectEqualAfterReRead(TBaseClassifier* ABook, const TCopies& ACopies) {
    while (ABook->GetItemCount() > 0) ABook->Delete(0);
    // Deleting from the book touched memory only; the rows are still in the database, and the
    // count below proves that they all come back.
    ABook->Read();
    // An ASSERT in this helper ends only the helper. The calling test goes on, so it has to check
    // for itself any pointer it needs next.
    ASSERT_EQ(ABook->GetItemCount(), static_cast<int>(ACopies.size()));
    for (const auto& [id, copy] : ACopies) {
      TBaseClassifierItem* read = ABook->GetItemByID(id);
      ASSERT_NE(read, nullptr) << id;
      // Compared from both sides, so an IsEqual that overlooks what only the other item has would
      // still be caught.
      EXPECT_TRUE(read->IsEqual(copy.get())) << id;
      EXPECT_TRUE(copy->IsEqual(read)) << id;
    }
  }

  // None of these pointers is owned here. Emptying a book ends the use of the pointers into it:
  // after the equipment book is read again, Line and Bare must not be touched.
  TOVLOrganization* Owner = nullptr;
  TOVLOrganization* Dispatcher = nullptr;
  TOVLOrganization* Branch = nullptr;
  TOVLEnergyObject* First = nullptr;
  TOVLEnergyObject* Second = nullptr;
  TOVLPrimaryEquipment* Line = nullptr;
  TOVLPrimaryEquipment* Bare = nullptr;
  // Optional, so that the logger starts in SetUp and ends in TearDown at a chosen point instead of
  // living as long as the fixture.
  std::optional<TScopedTestLogger> FLog;
  TCopies FEquipmentCopies;
  TCopies FObjectCopies;

 private:
  // True once SetUp has passed the skip check; TearDown reads it to know whether there is anything
  // to undo.
  bool FStarted = false;
  std::unique_ptr<TScopedMessageSink> FSink;
  std::unique_ptr<TScopedClassifierStorage> FStorage;
};

TEST_P(EnergyStorageTest, LinkTablesHoldTheListsAndReadBackEqual) {
  const QString owner = u"\"PrimaryEquipmentID\" = ?"_s;
  struct TCase {
    const char* Table;
    int LineRows;
  };
  // The expected numbers are the list lengths that Fill gave Line.
  const TCase tables[] = {{"PrimaryEquipment_EnergyObject", 2},
                          {"PrimaryEquipment_DispatchersAuthority", 2},
                          {"PrimaryEquipment_TechnologicalAuthority", 1}};
  for (const TCase& c : tables) {
    EXPECT_EQ(Rows(QString::fromLatin1(c.Table), owner, {Line->GetID()}), c.LineRows) << c.Table;
    // Bare has no entries, so a row found here would be one stored under the wrong owner.
    EXPECT_EQ(Rows(QString::fromLatin1(c.Table), owner, {Bare->GetID()}), 0) << c.Table;
  }
  EXPECT_TRUE(FLog->Entries().contains(
      u"Энергообъект \"ПС-2\" не может относиться к энергосистеме первого уровня \"ОЭС\""_s));

  KeepCopies();
  // Taken now because the next step deletes the item that Line points to; afterwards the item can
  // be found only by its ID.
  const int lineID = Line->GetID();
  ExpectEqualAfterReRead(Book<TOVLPrimaryEquipments>(), FEquipmentCopies);
  auto* line = static_cast<TOVLPrimaryEquipment*>(Book<TOVLPrimaryEquipments>()->GetItemByID(lineID));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetDispathersAuthorityItemCount(), 2);
  // The copies follow the order of the book and Line was added first, so the front copy is that of
  // Line.
  EXPECT_EQ(line->GetGUID(),
            static_cast<TOVLPrimaryEquipment*>(FEquipmentCopies.front().second.get())->GetGUID());

  // The energy objects come back equal once nothing refers to them in memory any more.
  FEquipmentCopies.clear();
  while (Book<TOVLPrimaryEquipments>()->GetItemCount() > 0) Book<TOVLPrimaryEquipments>()->Delete(0);
  // The second book can be emptied only now: the equipment and its copies pointed to these energy
  // objects.
  ExpectEqualAfterReRead(Book<TOVLEnergyObjects>(), FObjectCopies);
}

TEST_P(EnergyStorageTest, SavingReplacesTheLinkRowsOfTheItem) {
  // From 2, 2 and 1 entries to 1, 1 and 2: First leaves the energy objects, Branch leaves the
  // dispatch authorities and joins the technological ones. The database sees none of this until
  // SetModified(true).
  Line->DeleteEnergyObject(0);
  Line->DeleteDispathersAuthority(1);
  Line->AddTechnologicalAuthority(Branch);
  Line->SetName(u"ВЛ 110 кВ Л-1 (новая)"_s);
  Line->SetModified(true);
  const QString owner = u"\"PrimaryEquipmentID\" = ?"_s;
  EXPECT_EQ(Rows(u"PrimaryEquipment_EnergyObject"_s, owner, {Line->GetID()}), 1);
  // Counted over the whole table, not just for Line. Only Line referred to First, so 0 shows that
  // it was the right row that went.
  EXPECT_EQ(Rows(u"PrimaryEquipment_EnergyObject"_s, u"\"EnergyObjectID\" = ?"_s, {First->GetID()}), 0);
  EXPECT_EQ(Rows(u"PrimaryEquipment_DispatchersAuthority"_s, owner, {Line->GetID()}), 1);
  EXPECT_EQ(Rows(u"PrimaryEquipment_TechnologicalAuthority"_s, owner, {Line->GetID()}), 2);

  // Saving twice (the modified flag cleared) writes no second copy of the rows.
  Line->SetModified(false);
  EXPECT_EQ(Rows(u"PrimaryEquipment_TechnologicalAuthority"_s, owner, {Line->GetID()}), 2);

  KeepCopies();
  ExpectEqualAfterReRead(Book<TOVLPrimaryEquipments>(), FEquipmentCopies);
}

// A link row the database refuses (an organisation that was never stored) undoes the whole save.
TEST_P(EnergyStorageTest, RefusedLinkRowLeavesTheDatabaseAsItWas) {
  auto* unsaved = static_cast<TOVLOrganization*>(Book<TOVLOrganizations>()->AddRootItem());
  unsaved->SetShortName(u"Новая"_s);
  // The organisation gets an ID but is never saved, so a link row naming it points to an
  // organisation that has no row.
  unsaved->SetID(987654);

  auto* fresh = static_cast<TOVLPrimaryEquipment*>(Book<TOVLPrimaryEquipments>()->Add());
  fresh->SetShortName(u"Л-2"_s);
  // This link is valid and only the authority below is refused, so the test can tell a full undo
  // from one that leaves the good rows behind.
  fresh->AddEnergyObject(First);
  fresh->AddTechnologicalAuthority(unsaved);
  EXPECT_ANY_THROW(fresh->SetModified(true));
  // The failed insert must not leave an ID on the item, or it would look stored although it has no
  // row.
  EXPECT_EQ(fresh->GetID(), 0);
  EXPECT_EQ(Rows(u"PrimaryEquipment"_s), 2);
  // Both rows are those of Line from Fill; the valid link of the new item is gone with the rest.
  EXPECT_EQ(Rows(u"PrimaryEquipment_EnergyObject"_s), 2);

  // The same failure for an item already stored: here a changed name, a removed link and a refused
  // new link have to be undone together.
  Line->SetName(u"не сохранится"_s);
  Line->DeleteEnergyObject(1);
  Line->AddDispathersAuthority(unsaved);
  const int id = Line->GetID();
  EXPECT_ANY_THROW(Line->SetModified(true));
  EXPECT_EQ(Line->GetID(), id);
  EXPECT_EQ(Rows(u"PrimaryEquipment"_s, u"\"Name\" = ?"_s, {u"ВЛ 110 кВ Л-1"_s}), 1);
  // Still 2, although the list in memory is down to one entry: the rollback restores the rows, not
  // the object.
  EXPECT_EQ(Rows(u"PrimaryEquipment_EnergyObject"_s, u"\"PrimaryEquipmentID\" = ?"_s, {id}), 2);
  EXPECT_EQ(Rows(u"PrimaryEquipment_DispatchersAuthority"_s, u"\"PrimaryEquipmentID\" = ?"_s, {id}), 2);

  // The connection is usable again afterwards.
  Line->DeleteDispathersAuthority(2);
  // With the refused entry (index 2, after Dispatcher and Branch) taken out, the same item saves.
  // The energy object removed before the failed attempt is still missing from the list, so this
  // save brings its rows from 2 down to 1.
  EXPECT_NO_THROW(Line->SetModified(true));
  EXPECT_EQ(Rows(u"PrimaryEquipment_EnergyObject"_s, u"\"PrimaryEquipmentID\" = ?"_s, {id}), 1);
}

// Other clients and the exchange files compare GUIDs as text: braced, upper-case, 8-4-4-4-12.
TEST_P(EnergyStorageTest, GuidIsStoredAsBracedUpperCaseText) {
  // Fill sets no GUID, so the item must have got one by itself.
  ASSERT_FALSE(First->GetGUID().isNull());
  QSqlQuery row =
      Connection().Exec(u"SELECT \"GUID\" FROM \"EnergyObject\" WHERE \"ID\" = ?"_s, {First->GetID()});
  ASSERT_TRUE(row.next());
  const QString stored = row.value(0).toString();
  // QUuid::toString writes lower-case digits, hence the toUpper for the comparison.
  EXPECT_EQ(stored, First->GetGUID().toString(QUuid::WithBraces).toUpper());
  static const QRegularExpression form(u"^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"_s);
  EXPECT_TRUE(form.match(stored).hasMatch()) << stored.toStdString();

  const QUuid guid = First->GetGUID();
  // Written past the book, straight into the table, so that the row holds a spelling that the
  // storage itself does not write.
  Connection().Exec(u"UPDATE \"EnergyObject\" SET \"GUID\" = ? WHERE \"ID\" = ?"_s,
                    {guid.toString(QUuid::WithBraces), First->GetID()});  // lower case, as written elsewhere
  // The book is not emptied first: Read refreshes the items it already holds, which is why First
  // can still be used below. The comparison is between QUuid values, so the case of the text plays
  // no part.
  Book<TOVLEnergyObjects>()->Read();
  EXPECT_EQ(First->GetGUID(), guid);
}

// Rows written by older versions may repeat a key. Only a full name equal to another object's short name
// under the same key meets the check (at the voltage, the last key column of the row); the value is kept
// all the same, so that the next save does not wipe it, and the log says which object repeats the key.
TEST_P(EnergyStorageTest, StoredDuplicateKeysLoadUnchanged) {
  // Plain SQL, since the aim is to have rows that did not pass through the setters of the book.
  const QString insert =
      u"INSERT INTO \"EnergyObject\" (\"Name\", \"Identifier\", \"GUID\", \"EnergyObjectTypeID\", "
      u"\"TESNEnterpriseID\", "
      u"\"ManagingOrganizationID\", \"DispatchingOrganizationID\", \"VoltageID\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s;
  // The five values must stand in the order of the last five columns of the insert. With name,
  // short name and GUID put before them they fill its eight placeholders.
  const QVariantList key{First->GetEnergyObjectType()->GetID(), First->GetTESNEnterprise()->GetID(),
                         Owner->GetID(), Dispatcher->GetID(), First->GetVoltage()->GetID()};
  struct TCase {
    QString Name, ShortName;
    bool Logged;
  };
  // The first row repeats the short name of First in another case, which is not reported. The
  // second has the full name "ПС-1", equal to the short name of First, and is reported.
  const TCase cases[] = {{u"Подстанция 1, вторая запись"_s, u"пс-1"_s, false}, {u"ПС-1"_s, u"ПС-9"_s, true}};
  for (const TCase& c : cases)
    Connection().Exec(
        insert,
        QVariantList{c.Name, c.ShortName, QUuid::createUuid().toString(QUuid::WithBraces).toUpper()} + key);

  auto* objects = Book<TOVLEnergyObjects>();
  // Drops what Fill logged, so that only messages from the Read below are counted.
  FLog->Entries().clear();
  objects->Read();
  // Two objects from Fill and two inserted rows: a repeated key does not keep a row out.
  ASSERT_EQ(objects->GetItemCount(), 4);
  for (const TCase& c : cases) {
    // The exact search tells "пс-1" from "ПС-1", otherwise the first case would find First as well
    // and the size would be 2.
    const auto found =
        objects->FindByShortName(c.ShortName, TShortNameComparison::Exact, TShortNameScope::AllItems);
    ASSERT_EQ(found.size(), 1) << c.ShortName.toStdString();
    const auto* object = static_cast<const TOVLEnergyObject*>(found.first());
    EXPECT_EQ(object->GetName(), c.Name);
    // Compares pointers: the IDs in the row must lead to the very items already in the books, not
    // to equal ones.
    EXPECT_EQ(object->GetManagingOrganization(), Owner);
    EXPECT_EQ(object->GetVoltage(), First->GetVoltage());
    // The line break after the quoted name is part of the pattern, so a message that merely
    // mentions the name elsewhere is not counted.
    const QString lead = u"Энергообъект \""_s + c.Name + u"\"\r\n"_s;
    EXPECT_EQ(FLog->Entries().filter(lead).size(), c.Logged ? 1 : 0) << c.ShortName.toStdString();
  }
}

// A TEST_P suite runs nothing until it is instantiated with its parameters.
OVL_INSTANTIATE_DB_SUITE(EnergyStorageTest);

}  // namespace
