// The undo stack over the registered books and a real database, on each backend: every record kind is
// done and undone, and the database and the books (read through the metadata registry) are compared
// with what they were.

#include "OVLUndoControllerU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLIdlePeriodClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLObjectStorageU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "DAL/OVLClassifierExtensionU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLSECardStaffCulpabilitiesU.h"
#include "EventCards/OVLSETypeCardStaffCulpabilitiesU.h"
#include "platform/db/OVLDbConnection.h"
#include "support/OVLTestInstallation.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Tells the undo controller which book the open page shows. SetUp registers it through
// OVLSetActivePageClassifier, and a test picks the book by writing Class, either with ServePage or
// directly in table-driven cases. Class is null until then, as in the empty stack test.
class TTestActivePage final : public IOVLActivePageClassifier {
 public:
  TClass GetActivePageClassifierClass() const override { return Class; }
  TClass Class = nullptr;
};

// The first lines in which two dumps differ, or success.
::testing::AssertionResult SameLines(const QStringList& AnActual, const QStringList& AnExpected) {
  if (AnActual == AnExpected) return ::testing::AssertionSuccess();
  auto result = ::testing::AssertionFailure();
  // Lines are compared by position up to the longer list. QStringList::value gives an empty string
  // past the end, so with {"a", "b"} now and {"a"} before, the report shows "b" against an empty
  // line. One extra line in the middle shifts the rest, so the pairs after it are reported as
  // different too.
  const qsizetype n = std::max(AnActual.size(), AnExpected.size());
  int shown = 0;
  // Stops after six differing pairs, which keeps the failure message of a large dump readable.
  // Equal pairs are skipped and do not count towards the six.
  for (qsizetype i = 0; i < n && shown < 6; ++i) {
    const QString a = AnActual.value(i), e = AnExpected.value(i);
    if (a == e) continue;
    result << "\n  now:    " << a.toStdString() << "\n  before: " << e.toStdString();
    ++shown;
  }
  return result;
}

// Organisations: two roots, the first with a child; the third root has a child of its own (both free of
// references). Energy objects 1 to 3 (3 referenced by nothing), primary equipment 1 on objects 1 and 2,
// a device with two complexes' worth of links, a function, and the books a card needs.
const char16_t* const KSeed =
    uR"(
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (1, 'Владелец', 'Владелец');
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID")
    VALUES (1, 'ПАО Владелец', 'Владелец', NULL, 0, 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID")
    VALUES (2, 'ОДУ Урала', 'ОДУ', NULL, 1, NULL);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID")
    VALUES (3, 'Филиал', 'Филиал', 1, 0, NULL);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID")
    VALUES (4, 'Холдинг', 'Холдинг', NULL, 2, NULL);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID")
    VALUES (5, 'Дочерняя', 'Дочерняя', 4, 0, NULL);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise")
    VALUES (1, 'ОЭС Урала', 'ОЭС', NULL, 0, FALSE);
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier") VALUES (1, 'Подстанция', 'ПС');
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (1, 'кВ', 110);
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (2, 'кВ', 220);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID", "EnergyObjectTypeID", "TESNEnterpriseID",
    "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID") VALUES (1, 'Южная', 'ПС-1', '{00000000-0000-0000-0000-000000000001}', 1, 1, 1, 2, 1);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID", "EnergyObjectTypeID", "TESNEnterpriseID",
    "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID") VALUES (2, 'Северная', 'ПС-2', '{00000000-0000-0000-0000-000000000002}', 1, 1, 1, 2, 1);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID", "EnergyObjectTypeID", "TESNEnterpriseID",
    "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID") VALUES (3, 'Западная', 'ПС-3', '{00000000-0000-0000-0000-000000000003}', 1, 1, 1, 2, 2);
  INSERT INTO "EquipmentGroup" ("ID", "Name", "Identifier", "ParentID") VALUES (1, 'ЛЭП', 'ЛЭП', NULL);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "GUID", "EquipmentGroupID", "DispathersManagementID",
    "TechnologicalManagementID", "VoltageID") VALUES (1, 'Линия 1', 'Л-1', '{00000000-0000-0000-0000-000000000011}', 1, 2, 1, 1);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (1, 1);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (1, 2);
  INSERT INTO "PrimaryEquipment_DispatchersAuthority" ("PrimaryEquipmentID", "OrganizationID") VALUES (1, 2);
  INSERT INTO "PrimaryEquipment_TechnologicalAuthority" ("PrimaryEquipmentID", "OrganizationID") VALUES (1, 1);
  INSERT INTO "Execution" ("ID", "Name", "Identifier") VALUES (1, 'Шкаф', 'Шкаф');
  INSERT INTO "PanelName" ("ID", "Name", "Identifier", "ExecutionID") VALUES (1, 'ШЭ2607', 'ШЭ2607', 1);
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "GUID", "PanelNameID", "EnergyObjectID", "KitValue")
    VALUES (1, 'ШЭ-1', 'ШЭ-1 К1 (ШЭ2607)', '{00000000-0000-0000-0000-000000000021}', 1, 1, 'К1');
  INSERT INTO "SecondEquipmentPanel_DispatchersAuthority" ("SecondEquipmentPanelID", "OrganizationID") VALUES (1, 2);
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (1, 'Комплекс А', 'К-А');
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (2, 'Комплекс Б', 'К-Б');
  INSERT INTO "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID", "SecondEquipmentTypeID")
    VALUES (1, 1);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "GUID", "IsPairEquipment", "SecondEquipmentPanelID",
    "FrequencyValue") VALUES (1, 'функция', 'ШЭ-1 К1 (ШЭ2607)', '{00000000-0000-0000-0000-000000000031}', FALSE, 1, '50');
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (1, 1);
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Отказ', 'НО');
  INSERT INTO "StaffCulpability" ("ID", "Name", "Identifier", "ParentID", "Actual") VALUES (1, 'Ошибка', 'Ош', NULL, TRUE);
  INSERT INTO "StaffCategory" ("ID", "Name", "Identifier", "IsActual") VALUES (1, 'Персонал', '00', TRUE);
  INSERT INTO "TechnicalReason" ("ID", "Name", "Identifier", "ParentID", "Actual") VALUES (1, 'Износ', 'Изн', NULL, TRUE);
  INSERT INTO "ShortCircuitForm" ("ID", "Name", "Identifier") VALUES (1, 'Однофазное', 'К1');
)";

// Used twice: the base fixture resyncs the identity of these tables after the seed, and DbDump
// reads them. Tables without seeded rows, such as IdlePeriod or EventCard, are listed as well
// because tests fill them. A table that is in neither this list nor KLinkTables is not compared,
// so a change in it would go unnoticed.
const QStringList KIdentityTables = {u"OrganizationType"_s,
                                     u"Organization"_s,
                                     u"TESNEnterprise"_s,
                                     u"EnergyObjectType"_s,
                                     u"Voltage"_s,
                                     u"EnergyObject"_s,
                                     u"EquipmentGroup"_s,
                                     u"PrimaryEquipment"_s,
                                     u"Execution"_s,
                                     u"PanelName"_s,
                                     u"SecondEquipmentPanel"_s,
                                     u"SecondEquipmentType"_s,
                                     u"SecondEquipment"_s,
                                     u"IdlePeriod"_s,
                                     u"Estimation"_s,
                                     u"StaffCulpability"_s,
                                     u"StaffCategory"_s,
                                     u"TechnicalReason"_s,
                                     u"ShortCircuitForm"_s,
                                     u"EventCard"_s,
                                     u"ShortCircuit"_s,
                                     u"FunctionCard"_s,
                                     u"SecondEquipmentCard"_s,
                                     u"SecondEquipmentTypeCard"_s,
                                     u"FunctionCard_StaffCulpabilities"_s,
                                     u"SecondEquipmentCard_StaffCulpabilities"_s,
                                     u"SecondEquipmentTypeCard_StaffCulpabilities"_s};
// Pure link tables, kept apart from KIdentityTables because they are dumped but not handed to the
// identity resync. They let a comparison notice a link row that an undo forgot to restore or to
// remove.
const QStringList KLinkTables = {u"PrimaryEquipment_EnergyObject"_s,
                                 u"PrimaryEquipment_DispatchersAuthority"_s,
                                 u"PrimaryEquipment_TechnologicalAuthority"_s,
                                 u"SecondEquipmentPanel_DispatchersAuthority"_s,
                                 u"SecondEquipmentPanel_TechnologicalAuthority"_s,
                                 u"SecondEquipmentType_SecondEquipmentPanels"_s,
                                 u"SecondEquipment_PrimaryEquipments"_s,
                                 u"FunctionCard_TechnicalReasons"_s,
                                 u"SecondEquipmentCard_TechnicalReasons"_s,
                                 u"SecondEquipmentTypeCard_TechnicalReasons"_s};

// Columns whose values are IDs the database gives anew when an undo re-creates rows; a dump leaves them
// out so that "as before" means "the same content".
using TVolatileColumns = QHash<QString, QStringList>;

// The shared tools of the undo suites. A typical test dumps the database and the books, makes a
// change together with its undo record, undoes it and compares both dumps again. Comparing both
// sides matters, because an undo can restore the row and leave the item in memory wrong, or the
// other way round.
class UndoTest : public TOVLInstallationTest {
 protected:
  UndoTest() : TOVLInstallationTest(QString::fromUtf16(KSeed), KIdentityTables) {}

  void SetUp() override {
    TOVLInstallationTest::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that call, so it has to be
    // checked here before the books are read from a database that may not exist.
    if (!IsInstalled()) return;
    ReadBooks();
    // The controller is reached through a free function and is not owned by the fixture. Clearing
    // it at both ends keeps the records of one test from being undone in the next.
    Undo()->Clear();
    OVLSetActivePageClassifier(FPage);
  }

  void TearDown() override {
    // The stack and the page are released first, while the books and the database layer are still
    // up; the base class takes those down afterwards. This also runs for a skipped case, where the
    // stack is simply empty.
    Undo()->Clear();
    OVLSetActivePageClassifier(nullptr);
    TOVLInstallationTest::TearDown();
  }

  static TOVLUndoController* Undo() { return OVLUndoController(); }
  // The registered book of class B, looked up anew on each call, so tests hold no book pointers of
  // their own.
  template <class B>
  static B* Book() {
    return ClassifiersController()->Get<B>();
  }
  template <class B>
  void ServePage() {
    FPage->Class = B::ClassInfo();
  }
  // The item of book B with the ID AID. The cast is unchecked, so T has to be the item class of B.
  // The IDs are those of the seed: energy object 3 is 'Западная'. Once an undo has re-created an
  // item its old ID no longer finds it, which is why some loops look items up by short name or
  // position.
  template <class T, class B>
  static T* Item(int AID) {
    return static_cast<T*>(Book<B>()->GetItemByID(AID));
  }

  // Every table, its rows in text sorted; volatile columns as "#".
  QStringList DbDump(const TVolatileColumns& AVolatile = {}) {
    QStringList result;
    // The tables come in the fixed order of the two lists, so two dumps line up table by table. A
    // NULL and an empty text both turn into an empty value here, and the comparison does not tell
    // them apart.
    for (const QString& table : KIdentityTables + KLinkTables) {
      QSqlQuery rows = Connection().Exec(u"SELECT * FROM \""_s + table + u'"');
      QStringList lines;
      while (rows.next()) {
        QStringList values;
        const QSqlRecord record = rows.record();
        // The value is replaced before the lines are sorted. With "ID" volatile for EnergyObject,
        // a row dumps as "#" in that column whether its ID is 3 or 8, so a new ID changes neither
        // the text nor the place of the line.
        for (int i = 0; i < record.count(); ++i)
          values << (AVolatile.value(table).contains(record.fieldName(i)) ? u"#"_s
                                                                          : rows.value(i).toString());
        lines << table + u": "_s + values.join(u'|');
      }
      // The SELECT has no ORDER BY and a re-created row may come back at another place, so the
      // rows are sorted within their table.
      lines.sort();
      result << lines;
    }
    return result;
  }

  // Every item of every book, each property as the registry reads it; items of volatile books leave out
  // their IDs and are sorted, references to them are "#".
  static QStringList MemoryDump(const QSet<TClass>& AVolatileBooks = {}) {
    // The counterpart of DbDump for the books. It walks the registered property descriptions
    // instead of calling getters by name, so a newly registered property joins the comparison
    // without a change here.
    QStringList result;
    TClassifierController* books = ClassifiersController();
    // An item without a book counts as not volatile, so its real ID is shown.
    auto isVolatile = [&](const TBaseClassifier* ABook) {
      return ABook && AVolatileBooks.contains(ABook->ClassType());
    };
    // Keeps three cases apart: "-" for no reference, "?" for an object that is not a classifier
    // item, and the ID or "#" otherwise. A reference lost by an undo therefore still shows, even
    // when it pointed into a volatile book. What "#" hides is a reference to the wrong item of
    // that book; tests check those by pointer.
    auto ref = [&](TObject* AnObject) {
      auto* item = ObjectCast<TBaseClassifierItem>(AnObject);
      if (!item) return AnObject ? u"?"_s : u"-"_s;
      return isVolatile(item->GetClassifier()) ? u"#"_s : QString::number(item->GetID());
    };
    for (int b = 0; b < books->GetItemCount(); ++b) {
      TBaseClassifier* book = books->GetItem(b);
      QStringList lines;
      for (int i = 0; i < book->GetFlatItemCount(); ++i) {
        TBaseClassifierItem* item = book->GetFlatItem(i);
        QStringList values;
        for (const TPropertyInfo* p : item->ClassType()->Properties()) {
          QString text;
          // The ident, list and object properties are taken out first, because their text must
          // follow the volatile rule. What remains is a plain value, which OVLValueToStr turns
          // into text.
          if (p->IsIdent()) {
            text = isVolatile(book) ? u"#"_s : QString::number(item->GetID());
          } else if (p->IsList()) {
            // The list keeps its order, so a link restored at the wrong position is a difference.
            // Links to objects 1 and 2 give "[1,2]", or "[#,#]" when their book is volatile. A
            // null list dumps as "[]", the same as an empty one.
            QStringList ids;
            if (IObjectList* list = p->GetList(item))
              for (int k = 0; k < list->GetCount(); ++k) ids << ref(list->GetObjectIntf(k));
            text = u'[' + ids.join(u',') + u']';
          } else if (p->IsObject()) {
            text = ref(p->GetObject(item));
          } else {
            text = OVLValueToStr(*p, p->GetValue(item));
          }
          values << p->Name() + u'=' + text;
        }
        lines << book->ClassName() + u": "_s + values.join(u'|');
      }
      // A re-created item may stand at another position of its book, so only volatile books are
      // sorted. In the others the order of the items is part of what is compared.
      if (isVolatile(book)) lines.sort();
      result << lines;
    }
    return result;
  }

  // Makes every later write of ATable matching ACondition (on the new or updated row) fail.
  void InjectFailure(const QString& ATable, const QString& AnEvent, const QString& ACondition) {
    // The name is built from the table, so a table can carry one injected failure at a time;
    // RemoveFailures has to run before the next one on the same table. The trigger belongs to the
    // database and not to this connection, so it also stops the writes of the application's own
    // connection.
    const QString name = u"undo_test_failure_"_s + ATable;
    // ACondition is put into the SQL as it stands. It must quote its column names and literals
    // itself, as in NEW."KitValue" = 'К1', and because it reads NEW, AnEvent has to be INSERT or
    // UPDATE. RAISE(ABORT) makes SQLite refuse the statement with an error.
    if (Database().Backend() == TDbBackend::SQLite) {
      Connection().Exec(u"CREATE TRIGGER \""_s + name + u"\" BEFORE "_s + AnEvent + u" ON \""_s + ATable +
                        u"\" WHEN "_s + ACondition +
                        u" BEGIN SELECT RAISE(ABORT, 'injected failure'); END"_s);
    } else {
      // A PostgreSQL trigger needs a function to call. One function serves the triggers of all
      // tables, and CREATE OR REPLACE lets a later injection in the same test define it again.
      Connection().Exec(
          u"CREATE OR REPLACE FUNCTION undo_test_fail() RETURNS trigger AS $$ BEGIN "
          u"RAISE EXCEPTION 'injected failure'; END $$ LANGUAGE plpgsql"_s);
      Connection().Exec(u"CREATE TRIGGER \""_s + name + u"\" BEFORE "_s + AnEvent + u" ON \""_s + ATable +
                        u"\" FOR EACH ROW WHEN ("_s + ACondition + u") EXECUTE FUNCTION undo_test_fail()"_s);
    }
    FFailures << ATable;
  }
  void RemoveFailures() {
    // SQLite drops a trigger by its name alone, while on PostgreSQL a trigger name belongs to its
    // table and needs the ON part. The PostgreSQL function stays behind and is replaced by the
    // next injection.
    for (const QString& table : FFailures) {
      const QString name = u"undo_test_failure_"_s + table;
      if (Database().Backend() == TDbBackend::SQLite)
        Connection().Exec(u"DROP TRIGGER \""_s + name + u'"');
      else
        Connection().Exec(u"DROP TRIGGER \""_s + name + u"\" ON \""_s + table + u'"');
    }
    // Forgetting the tables lets a loop inject and remove again in each case without dropping a
    // trigger twice.
    FFailures.clear();
  }

  // The undo fails, and then the database, the books and the stack are as they were before it.
  void ExpectFailedUndoChangesNothing(const TBaseUndoItem* ATop) {
    // Expects a stack that is not empty, with ATop as its last record. The dumps are taken without
    // volatile columns: a failed undo must leave even the IDs as they were, which is stricter than
    // the comparison after a successful one.
    const QStringList db = DbDump();
    const QStringList memory = MemoryDump();
    const int count = Undo()->GetCount();
    EXPECT_ANY_THROW(Undo()->UndoLastAction());
    EXPECT_TRUE(SameLines(DbDump(), db));
    EXPECT_TRUE(SameLines(MemoryDump(), memory));
    // The count is asserted before the record is fetched, so the index is known to exist. The
    // assertion ends only this helper; the calling test goes on.
    ASSERT_EQ(Undo()->GetCount(), count);
    // Compares addresses: the very same record has to stay on top, so that calling UndoLastAction
    // again is a true retry.
    EXPECT_EQ(Undo()->GetItem(count - 1), ATop);
  }

  // An energy object with every reference of object 1, saved.
  TOVLEnergyObject* NewEnergyObject(const QString& AShortName) {
    // The object joins the book before it has any values. The references come from object 1, so
    // they satisfy whatever the schema asks of an energy object. Needs object 1 to be there under
    // its seeded ID.
    auto* object = static_cast<TOVLEnergyObject*>(Book<TOVLEnergyObjects>()->Add());
    auto* model = Item<TOVLEnergyObject, TOVLEnergyObjects>(1);
    object->SetShortName(AShortName);
    object->SetName(AShortName + u" полная"_s);
    object->SetEnergyObjectType(model->GetEnergyObjectType());
    object->SetTESNEnterprise(model->GetTESNEnterprise());
    object->SetManagingOrganization(model->GetManagingOrganization());
    object->SetDispatchingOrganization(model->GetDispatchingOrganization());
    object->SetVoltage(model->GetVoltage());
    // This is what writes the row: callers rely on a positive ID right after it. It therefore
    // comes last, when the fields are complete. The short name ends up in the "Identifier" column,
    // which is what the injected conditions test.
    object->SetModified(true);
    return object;
  }

  // Makes a period from AStart to AStart + 1, so 45000 gives 45000 to 45001. ADevice must be saved
  // already, because its ID is copied into the period. The period is written first and then added
  // to the device's list in memory; leaving out the second step would make the list and the table
  // disagree.
  TOVLIdlePeriod* NewIdlePeriod(TOVLSecondEquipmentPanel* ADevice, double AStart) {
    auto* period = static_cast<TOVLIdlePeriod*>(Book<TOVLIdlePeriods>()->Add());
    period->SetStartDate(TDateTime(AStart));
    period->SetStopDate(TDateTime(AStart + 1));
    period->SetSecondEquipmentPanelID(ADevice->GetID());
    period->SetModified(true);
    ADevice->AddIdlePeriod(period);
    return period;
  }

  // Shared with the registration made in SetUp. The fixture keeps its own pointer so that a test
  // can switch the page between cases without registering again.
  std::shared_ptr<TTestActivePage> FPage = std::make_shared<TTestActivePage>();

 private:
  QStringList FFailures;
};

// A record of a kind the stack does not know.
class TForeignUndoItem final : public TBaseUndoItem {};

// A complex record with a link kind of no list.
class TBrokenLinkUndoItem final : public TComplexUndoItem {
 public:
  // Puts a single ID under AKind directly, without the Save methods that normally fill the lists.
  // That way the link kind can contradict the item, or be no known kind at all.
  TBrokenLinkUndoItem(TBaseClassifierItem* AnItem, TComplexLinkType AKind) : TComplexUndoItem(AnItem) {
    FListProperties[AKind] = {1};
  }
};

}  // namespace

// Runs without an active page as well, since no ServePage call is made: an empty stack has to
// return null before it needs one.
TEST_P(UndoTest, AnEmptyStackUndoesNothing) {
  EXPECT_FALSE(Undo()->HasUndoActions());
  const QStringList db = DbDump();
  EXPECT_EQ(Undo()->UndoLastAction(), nullptr);
  EXPECT_TRUE(SameLines(DbDump(), db));
}

// The cases share one database, and each undo brings it back to the seed, so a case does not
// depend on those before it. They cover a text, a reference, a number and an item of a tree,
// because each is stored and read back differently.
TEST_P(UndoTest, ASimpleChangeIsSavedBack) {
  struct TCase {
    const char* Name;
    TClass BookClass;
    int ID;
    QString Property;
    std::function<void(TBaseClassifierItem*)> Change;
  };
  const std::vector<TCase> cases = {
      {"text of a flat item", TOVLEnergyObjects::ClassInfo(), 1, u"Name"_s,
       [](TBaseClassifierItem* i) { static_cast<TOVLEnergyObject*>(i)->SetName(u"Другая"_s); }},
      {"short name", TOVLEnergyObjects::ClassInfo(), 1, u"ShortName"_s,
       [](TBaseClassifierItem* i) { static_cast<TOVLEnergyObject*>(i)->SetShortName(u"ПС-9"_s); }},
      {"reference", TOVLEnergyObjects::ClassInfo(), 1, u"Voltage"_s,
       [](TBaseClassifierItem* i) {
         // The reference is swapped for another item of the voltage book, from 1 to 2. The undo
         // has to find voltage 1 again and not just restore a value.
         static_cast<TOVLEnergyObject*>(i)->SetVoltage(
             Item<TOVLVoltageClassifierItem, TOVLVoltageClassifier>(2));
       }},
      {"number", TOVLVoltageClassifier::ClassInfo(), 1, u"VoltageValue"_s,
       [](TBaseClassifierItem* i) { static_cast<TOVLVoltageClassifierItem*>(i)->SetVoltageValue(35); }},
      {"tree item", TOVLOrganizations::ClassInfo(), 3, u"Name"_s,
       [](TBaseClassifierItem* i) { static_cast<TOVLOrganization*>(i)->SetName(u"Филиал 2"_s); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FPage->Class = c.BookClass;
    TBaseClassifierItem* item = ClassifiersController()->Get(c.BookClass)->GetItemByID(c.ID);
    ASSERT_NE(item, nullptr);
    const QStringList db = DbDump();
    const QStringList memory = MemoryDump();
    // The record has to be made before the change, because it takes the old value from the item as
    // it is now. The name is that of the registered property and not of the column: "ShortName" is
    // stored as "Identifier". It must exist, since the result of FindProperty is dereferenced.
    Undo()->AddUndoAction(item, *item->ClassType()->FindProperty(c.Property));
    c.Change(item);
    item->SetModified(true);
    // Proves that the change reached the database. Without this the comparison after the undo
    // would also pass if nothing had ever been written.
    ASSERT_NE(DbDump(), db);
    // The item still exists, so the undo returns the same object and not a re-created one.
    EXPECT_EQ(Undo()->UndoLastAction(), item);
    EXPECT_TRUE(SameLines(DbDump(), db));
    EXPECT_TRUE(SameLines(MemoryDump(), memory));
    EXPECT_FALSE(Undo()->HasUndoActions());
  }
}

// The item is never marked modified, so it has no row and its ID stays 0. The undo must put the
// name back without inserting the item as a side effect, which the ID and the unchanged dump both
// show.
TEST_P(UndoTest, ASimpleChangeOfAnUnsavedItemStaysInMemory) {
  ServePage<TOVLEnergyObjects>();
  auto* item = static_cast<TOVLEnergyObject*>(Book<TOVLEnergyObjects>()->Add());
  item->SetName(u"Первое"_s);
  const QStringList db = DbDump();
  Undo()->AddUndoAction(item, *item->ClassType()->FindProperty(u"Name"_s));
  item->SetName(u"Второе"_s);
  EXPECT_EQ(Undo()->UndoLastAction(), item);
  EXPECT_EQ(item->GetName(), u"Первое"_s);
  EXPECT_EQ(item->GetID(), 0);
  EXPECT_TRUE(SameLines(DbDump(), db));
}

// Undoing an addition has to remove the row, the item in its book and the links of the item. The
// cases go from a plain item through a child in a tree to one with link rows.
TEST_P(UndoTest, AnUndoneAdditionLeavesNoRowAndNoItem) {
  struct TCase {
    const char* Name;
    TClass BookClass;
    std::function<TBaseClassifierItem*()> Add;
  };
  const std::vector<TCase> cases = {
      {"flat item", TOVLEnergyObjects::ClassInfo(), [this] { return NewEnergyObject(u"ПС-7"_s); }},
      {"child of a sorted tree", TOVLOrganizations::ClassInfo(),
       [] {
         // A child enters the tree through its parent and not through the book's Add. The
         // neighbours' positions are part of both dumps, so the undo also has to put back any
         // order that the new child changed.
         auto* parent = Item<TOVLOrganization, TOVLOrganizations>(1);
         auto* child = static_cast<TOVLOrganization*>(parent->AddChild());
         child->SetShortName(u"Новый"_s);
         child->SetName(u"Новый филиал"_s);
         child->SetModified(true);
         return child;
       }},
      {"primary equipment with links", TOVLPrimaryEquipments::ClassInfo(), [] {
         auto* model = Item<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1);
         auto* equipment = static_cast<TOVLPrimaryEquipment*>(Book<TOVLPrimaryEquipments>()->Add());
         equipment->SetShortName(u"Л-2"_s);
         equipment->SetEquipmentGroup(model->GetEquipmentGroup());
         equipment->SetVoltage(model->GetVoltage());
         // Energy object 3 and organisation 2 bring one link row each. An undo that deleted only
         // the equipment row would leave these two behind, and the dump of the link tables would
         // show them.
         equipment->AddEnergyObject(Item<TOVLEnergyObject, TOVLEnergyObjects>(3));
         equipment->AddDispathersAuthority(Item<TOVLOrganization, TOVLOrganizations>(2));
         equipment->SetModified(true);
         return equipment;
       }}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FPage->Class = c.BookClass;
    const QStringList db = DbDump();
    const QStringList memory = MemoryDump();
    TBaseClassifierItem* item = c.Add();
    // A positive ID shows that the item was really saved, so the undo has a row to delete.
    ASSERT_GT(item->GetID(), 0);
    // Unlike a change record, this one is made after the save, when the item has its database ID.
    Undo()->AddAddUndoAction(item);
    // Null, because no item is left that the caller could select.
    EXPECT_EQ(Undo()->UndoLastAction(), nullptr);
    EXPECT_TRUE(SameLines(DbDump(), db));
    EXPECT_TRUE(SameLines(MemoryDump(), memory));
  }
}

// The stack is built bottom up: a record of organisation 3, a rename of energy object 3, the
// deletion of that object. Undoing the deletion gives the object a new ID, and the rename below is
// only of use if it learns that ID.
TEST_P(UndoTest, AnUndoneDeletionGetsANewIdAndTheRecordsBelowFollowIt) {
  ServePage<TOVLEnergyObjects>();
  // The object's own ID is the only volatile column needed, because nothing in the seed refers to
  // energy object 3. A referenced object would need its link columns here too.
  const TVolatileColumns volatileColumns{{u"EnergyObject"_s, {u"ID"_s}}};
  const QStringList db = DbDump(volatileColumns);
  const QStringList memory = MemoryDump({TOVLEnergyObjects::ClassInfo()});
  auto* object = Item<TOVLEnergyObject, TOVLEnergyObjects>(3);
  // A record of organisation 3 names the same ID in another book and must keep it.
  auto sameIdOtherBook =
      std::make_unique<TDeleteUndoItem>(Item<TOVLOrganization, TOVLOrganizations>(3), false);
  // The stack takes over the record in the next step, so only a plain pointer is kept to look at
  // it later.
  const TBaseUndoItem* other = sameIdOtherBook.get();
  Undo()->AddUndoAction(std::move(sameIdOtherBook));

  Undo()->AddUndoAction(object, *object->ClassType()->FindProperty(u"Name"_s));
  object->SetName(u"Переименованная"_s);
  object->SetModified(true);
  // Recorded while the object still exists; the deletion that follows frees it, and "object" must
  // not be used after that.
  Undo()->AddDeleteUndoAction(object);
  TOVLClassifierExtension::DeleteClassifierItem(object, true);
  ASSERT_EQ(Count(u"EnergyObject"_s), 2);

  TBaseClassifierItem* recreated = Undo()->UndoLastAction();
  ASSERT_NE(recreated, nullptr);
  EXPECT_NE(recreated->GetID(), 3);
  // The rename is now on top. It must name the new ID, or the next undo would search for object 3
  // and find nothing.
  EXPECT_EQ(Undo()->GetItem(Undo()->GetCount() - 1)->GetClassifierItemID(), recreated->GetID());
  // Same number, other book: the rewrite has to compare the book as well as the ID.
  EXPECT_EQ(other->GetClassifierItemID(), 3);
  EXPECT_EQ(Undo()->UndoLastAction(), recreated);
  EXPECT_EQ(static_cast<TOVLEnergyObject*>(recreated)->GetName(), u"Западная"_s);
  // Compared only after both undos, since the first one brings the object back under its changed
  // name.
  EXPECT_TRUE(SameLines(DbDump(volatileColumns), db));
  EXPECT_TRUE(SameLines(MemoryDump({TOVLEnergyObjects::ClassInfo()}), memory));
}

// The child is deleted first, so its record lies below that of the parent, and undoing from the
// top restores the parent before the child needs it. Both come back under new IDs, which makes
// "ParentID" volatile along with "ID".
TEST_P(UndoTest, AChildAndItsParentComeBackParentFirst) {
  ServePage<TOVLOrganizations>();
  const TVolatileColumns volatileColumns{{u"Organization"_s, {u"ID"_s, u"ParentID"_s}}};
  const QStringList db = DbDump(volatileColumns);
  const QStringList memory = MemoryDump({TOVLOrganizations::ClassInfo()});
  auto* parent = Item<TOVLOrganization, TOVLOrganizations>(4);
  auto* child = Item<TOVLOrganization, TOVLOrganizations>(5);
  Undo()->AddDeleteUndoAction(child);
  TOVLClassifierExtension::DeleteHierarchyClassifierItem(child, true);
  Undo()->AddDeleteUndoAction(parent);
  TOVLClassifierExtension::DeleteHierarchyClassifierItem(parent, true);

  auto* newParent = static_cast<TOVLOrganization*>(Undo()->UndoLastAction());
  ASSERT_NE(newParent, nullptr);
  auto* childRecord = static_cast<const TDeleteUndoItem*>(Undo()->GetItem(0));
  // The child's record was made with parent 4. Restoring the parent has to rewrite that to the new
  // ID, or the child would have no parent to return to.
  EXPECT_EQ(childRecord->GetParentItemID(), newParent->GetID());
  auto* newChild = static_cast<TOVLOrganization*>(Undo()->UndoLastAction());
  ASSERT_NE(newChild, nullptr);
  // The memory dump shows both items as "#" and cannot tell whether the child hangs on the right
  // parent, so the links are checked by pointer in both directions.
  EXPECT_EQ(newChild->GetParent(), newParent);
  ASSERT_EQ(newParent->GetChildCount(), 1);
  EXPECT_EQ(newParent->GetChild(0), newChild);
  EXPECT_EQ(newChild->GetShortName(), u"Дочерняя"_s);
  EXPECT_TRUE(SameLines(DbDump(volatileColumns), db));
  EXPECT_TRUE(SameLines(MemoryDump({TOVLOrganizations::ClassInfo()}), memory));
  // The dump hides "ParentID" as volatile, so the column is read on its own to prove that the row
  // names the new parent.
  QSqlQuery rows =
      Connection().Exec(u"SELECT \"ParentID\" FROM \"Organization\" WHERE \"ID\" = ?"_s, {newChild->GetID()});
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.value(0).toInt(), newParent->GetID());
}

// Items that were never saved have no ID by which records could refer to one another. Recording a
// deletion therefore gives them temporary negative ones, which a later undo replaces with the real
// ID.
TEST_P(UndoTest, UnsavedItemsGetTemporaryIdsThatTheUndoRewrites) {
  ServePage<TOVLOrganizations>();
  auto* parent = static_cast<TOVLOrganization*>(Book<TOVLOrganizations>()->AddRootItem());
  parent->SetShortName(u"Черновик"_s);
  auto* child = static_cast<TOVLOrganization*>(parent->AddChild());
  child->SetShortName(u"Черновик 2"_s);
  Undo()->AddDeleteUndoAction(parent);
  const int first = parent->GetID();
  Undo()->AddDeleteUndoAction(child);
  EXPECT_LT(first, 0);
  // Temporary IDs count downwards: if the parent gets -5, the child gets -6. They cannot meet a
  // database ID, which is positive.
  EXPECT_EQ(child->GetID(), first - 1);
  auto* childRecord = static_cast<const TDeleteUndoItem*>(Undo()->GetItem(1));
  EXPECT_EQ(childRecord->GetParentItemID(), first);
  // The parent is recorded a second time, so the stack is parent, child, parent. Undoing the top
  // one re-creates the parent while two records that still use its temporary ID lie below.
  Undo()->AddDeleteUndoAction(parent);
  int index = -1;
  ASSERT_TRUE(Book<TOVLOrganizations>()->Find(parent, index));
  Book<TOVLOrganizations>()->Delete(index);  // never saved: memory only

  auto* recreated = static_cast<TOVLOrganization*>(Undo()->UndoLastAction());
  ASSERT_NE(recreated, nullptr);
  // The undo saves what it re-creates, even though the item had no row before, so a real ID
  // replaces the temporary one.
  EXPECT_GT(recreated->GetID(), 0);
  // Both uses of the temporary ID are rewritten: as the item's own ID in the lowest record and as
  // the parent's ID in the child's record. That record of the parent is still on the stack at the
  // end, and TearDown clears it.
  EXPECT_EQ(Undo()->GetItem(0)->GetClassifierItemID(), recreated->GetID());
  EXPECT_EQ(childRecord->GetParentItemID(), recreated->GetID());
  auto* recreatedChild = static_cast<TOVLOrganization*>(Undo()->UndoLastAction());
  ASSERT_NE(recreatedChild, nullptr);
  EXPECT_EQ(recreatedChild->GetParent(), recreated);
  EXPECT_GT(recreatedChild->GetID(), 0);
}

TEST_P(UndoTest, AMoveInATreeIsTakenBack) {
  ServePage<TOVLOrganizations>();
  const QStringList db = DbDump();
  const QStringList memory = MemoryDump();
  auto* child = Item<TOVLOrganization, TOVLOrganizations>(5);
  auto* from = Item<TOVLOrganization, TOVLOrganizations>(4);
  auto* to = Item<TOVLOrganization, TOVLOrganizations>(1);
  // The record has to read the old parent, organisation 4, before the child is taken out of it.
  Undo()->AddChangeParentUndoAction(child);
  // Moving a child takes three steps: the old parent gives up ownership, the new one takes it, and
  // the child's own parent pointer is set. Saving comes last, so that the row gets the new parent.
  std::unique_ptr<TBaseHierarchyClassifierItem> owned = from->ExtractChild(child);
  to->InsertChild(std::move(owned));
  child->SetParent(to);
  child->SetModified(true);
  ASSERT_NE(DbDump(), db);
  // The child is moved back and not re-created, so it is the same object with the same ID and the
  // dumps need no volatile columns.
  EXPECT_EQ(Undo()->UndoLastAction(), child);
  EXPECT_EQ(child->GetParent(), from);
  EXPECT_TRUE(SameLines(DbDump(), db));
  EXPECT_TRUE(SameLines(MemoryDump(), memory));
}

TEST_P(UndoTest, AComplexEditIsTakenBackWithItsLists) {
  struct TCase {
    const char* Name;
    TClass BookClass;
    std::function<TBaseClassifierItem*()> Item;
    // A complex record does not collect the lists by itself here. The caller saves those it is
    // about to edit, and a list that is changed without being saved would not come back.
    std::function<void(TComplexUndoItem&, TBaseClassifierItem*)> SaveLists;
    std::function<void(TBaseClassifierItem*)> Change;
  };
  const std::vector<TCase> cases = {
      {"primary equipment", TOVLPrimaryEquipments::ClassInfo(),
       [] { return Item<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1); },
       [](TComplexUndoItem& ARecord, TBaseClassifierItem* AnItem) {
         auto* equipment = static_cast<TOVLPrimaryEquipment*>(AnItem);
         ARecord.SaveEnergyObjectList(equipment->GetEnergyObjectsList());
         ARecord.SaveAuthorityList(cltPrimaryDispatchersAuthority, equipment->GetDispathersAuthorityList());
         ARecord.SaveAuthorityList(cltPrimaryTechnologicalAuthority,
                                   equipment->GetTechnologicalAuthorityList());
       },
       [](TBaseClassifierItem* AnItem) {
         auto* equipment = static_cast<TOVLPrimaryEquipment*>(AnItem);
         equipment->SetName(u"Линия новая"_s);
         equipment->SetVoltage(Item<TOVLVoltageClassifierItem, TOVLVoltageClassifier>(2));
         // The argument is a position and not an ID. The list holds objects 1 and 2, so position 1
         // removes object 2, and adding 3 leaves 1 and 3. The undo must get back to 1 and 2 by
         // removing one link and adding another.
         equipment->DeleteEnergyObject(1);
         equipment->AddEnergyObject(Item<TOVLEnergyObject, TOVLEnergyObjects>(3));
         // The dispatchers' list goes from organisation 2 to 4, a full replacement, while the
         // technological one grows from 1 to 1 and 2. Together with the energy objects this covers
         // links replaced, added and exchanged in part.
         equipment->DeleteDispathersAuthority(0);
         equipment->AddDispathersAuthority(Item<TOVLOrganization, TOVLOrganizations>(4));
         equipment->AddTechnologicalAuthority(Item<TOVLOrganization, TOVLOrganizations>(2));
       }},
      {"function", TOVLSecondEquipments::ClassInfo(),
       [] { return Item<TOVLSecondEquipment, TOVLSecondEquipments>(1); },
       [](TComplexUndoItem& ARecord, TBaseClassifierItem* AnItem) {
         ARecord.SavePrimaryEquipmentList(static_cast<TOVLSecondEquipment*>(AnItem)->GetPrimaryEquipments());
       },
       [](TBaseClassifierItem* AnItem) {
         auto* function = static_cast<TOVLSecondEquipment*>(AnItem);
         function->SetName(u"другая функция"_s);
         // Empties the list completely, so the undo has to rebuild it from nothing.
         function->GetPrimaryEquipments().Clear();
       }}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FPage->Class = c.BookClass;
    const QStringList db = DbDump();
    const QStringList memory = MemoryDump();
    TBaseClassifierItem* item = c.Item();
    // Both the record and its lists are taken before the change; afterwards the item would only
    // give the new values.
    auto record = std::make_unique<TComplexUndoItem>(item);
    c.SaveLists(*record, item);
    Undo()->AddComplexUndoAction(std::move(record));
    c.Change(item);
    item->SetModified(true);
    ASSERT_NE(DbDump(), db);
    EXPECT_EQ(Undo()->UndoLastAction(), item);
    EXPECT_TRUE(SameLines(DbDump(), db));
    EXPECT_TRUE(SameLines(MemoryDump(), memory));
  }
}

// The cases build on each other: the second one uses the equipment that the first re-created, and
// the check at the end uses the device of the third. Their order therefore matters. The volatile
// columns name the item's own ID and every link column that repeats it.
TEST_P(UndoTest, AComplexDeletionComesBackWithItsLinksUnderANewId) {
  struct TCase {
    const char* Name;
    TClass BookClass;
    TVolatileColumns Volatile;
    std::function<TBaseClassifierItem*()> Prepare;  // the item to delete
    std::function<void(TBaseClassifierItem*)> DeleteLinks;
  };
  // The application's own connection, on which the extension's delete helpers work, and not the
  // fixture's second client.
  TDbConnection* connection = OVLCore()->GetConnection();
  const std::vector<TCase> cases = {
      {"primary equipment",
       TOVLPrimaryEquipments::ClassInfo(),
       {{u"PrimaryEquipment"_s, {u"ID"_s}},
        {u"PrimaryEquipment_EnergyObject"_s, {u"PrimaryEquipmentID"_s}},
        {u"PrimaryEquipment_DispatchersAuthority"_s, {u"PrimaryEquipmentID"_s}},
        {u"PrimaryEquipment_TechnologicalAuthority"_s, {u"PrimaryEquipmentID"_s}}},
       [this] {
         // The function's link to the equipment is the function's, not the equipment's to restore.
         Connection().Exec(u"DELETE FROM \"SecondEquipment_PrimaryEquipments\""_s);
         // Reads the functions again so that the one in memory loses its link too. Otherwise it
         // would go on pointing at the equipment that is about to be deleted.
         Book<TOVLSecondEquipments>()->Read();
         return Item<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1);
       },
       [connection](TBaseClassifierItem* AnItem) {
         TOVLClassifierExtension::DeletePrimaryEquipmentLinks(connection, AnItem->GetID());
       }},
      {"function",
       TOVLSecondEquipments::ClassInfo(),
       {{u"SecondEquipment"_s, {u"ID"_s}},
        {u"SecondEquipment_PrimaryEquipments"_s, {u"SecondEquipmentID"_s}}},
       [this] {
         // Back from the first case.
         auto* function = Item<TOVLSecondEquipment, TOVLSecondEquipments>(1);
         // The equipment came back from the first case under a new ID, so it is fetched by
         // position and not as number 1. Saving the function also restores the link row that the
         // first case deleted.
         function->AddPrimaryEquipment(
             static_cast<TOVLPrimaryEquipment*>(Book<TOVLPrimaryEquipments>()->GetItem(0)));
         function->SetModified(true);
         return function;
       },
       [connection](TBaseClassifierItem* AnItem) {
         TOVLClassifierExtension::DeleteAllSecondEquipmentToPrimaryEquipmentLink(connection, AnItem->GetID());
       }},
      {"device",
       TOVLSecondEquipmentPanels::ClassInfo(),
       {{u"SecondEquipmentPanel"_s, {u"ID"_s}},
        {u"SecondEquipmentPanel_DispatchersAuthority"_s, {u"SecondEquipmentPanelID"_s}},
        {u"SecondEquipmentPanel_TechnologicalAuthority"_s, {u"SecondEquipmentPanelID"_s}},
        {u"SecondEquipmentType_SecondEquipmentPanels"_s, {u"SecondEquipmentPanelID"_s}}},
       [] {
         auto* model = Item<TOVLSecondEquipmentPanel, TOVLSecondEquipmentPanels>(1);
         // A new device is built because function 1 of the seed refers to device 1. Nothing refers
         // to this one, so it can be deleted alone.
         auto* device = static_cast<TOVLSecondEquipmentPanel*>(Book<TOVLSecondEquipmentPanels>()->Add());
         device->SetName(u"ШЭ-2"_s);
         device->SetKitValue(u"К2"_s);
         device->SetPanelName(model->GetPanelName());
         device->SetEnergyObject(model->GetEnergyObject());
         // Complex 2 is added before complex 1 on purpose, so the order in which they were linked
         // differs from the order of their IDs. The check after the loop depends on it.
         device->AddSecondEquipmentType(Item<TOVLSecondEquipmentType, TOVLSecondEquipmentTypeClassifier>(2));
         device->AddSecondEquipmentType(Item<TOVLSecondEquipmentType, TOVLSecondEquipmentTypeClassifier>(1));
         device->AddDispatchersAuthority(Item<TOVLOrganization, TOVLOrganizations>(2));
         device->AddTechnologicalAuthority(Item<TOVLOrganization, TOVLOrganizations>(1));
         device->SetModified(true);
         return device;
       },
       [connection](TBaseClassifierItem* AnItem) {
         TOVLClassifierExtension::DeleteAllSecondEquipmentPanelToDispatchersAuthorityLink(connection,
                                                                                          AnItem->GetID());
         TOVLClassifierExtension::DeleteAllSecondEquipmentPanelToTechnologicalAuthorityLink(connection,
                                                                                            AnItem->GetID());
         // Passes an empty list of complexes for this device, which leaves it without link rows.
         OVLDALService()->UpdateOneToManyLink(u"SecondEquipmentType_SecondEquipmentPanels"_s,
                                              u"SecondEquipmentPanelID"_s, u"SecondEquipmentTypeID"_s,
                                              AnItem->GetID(), {});
       }}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FPage->Class = c.BookClass;
    TBaseClassifierItem* item = c.Prepare();
    const int id = item->GetID();
    const QStringList db = DbDump(c.Volatile);
    const QStringList memory = MemoryDump({c.BookClass});
    // The record is made first because it reads the links from the item. Then the link rows go,
    // and last the row that they point to.
    Undo()->AddComplexDeleteUndoAction(item);
    c.DeleteLinks(item);
    TOVLClassifierExtension::DeleteClassifierItem(item, true);
    ASSERT_NE(DbDump(c.Volatile), db);
    TBaseClassifierItem* recreated = Undo()->UndoLastAction();
    ASSERT_NE(recreated, nullptr);
    EXPECT_NE(recreated->GetID(), id);
    EXPECT_TRUE(SameLines(DbDump(c.Volatile), db));
    EXPECT_TRUE(SameLines(MemoryDump({c.BookClass}), memory));
  }
  // Position 1 follows the seeded device at position 0. The device has a new ID, so the seed's
  // numbering is of no help here.
  auto* device = static_cast<TOVLSecondEquipmentPanel*>(Book<TOVLSecondEquipmentPanels>()->GetItem(1));
  // The rows of the link table are sorted in the dump, so the order of the complexes is checked
  // here: "К-Б" was added first and must come back first.
  EXPECT_EQ(device->GetSecondEquipmentTypesItemsAsString(), u"К-Б, К-А"_s);
  // The link has two ends in memory. Each complex has to list the re-created device itself, or it
  // would show the device as missing while the device shows the complex.
  for (TOVLSecondEquipmentType* complex : device->GetSecondEquipmentTypes())
    EXPECT_GE(complex->GetSecondEquipments().IndexOf(device), 0) << complex->GetShortName().toStdString();
}

namespace {

// The device edit of the edit-values form: the old idle periods are deleted, the new ones added, then
// the device's own record; undone in that order.
struct TDeviceEdit {
  // The device is edited and not re-created, so this pointer stays good across the undo. Record is
  // owned by the stack and serves only to compare its address.
  TOVLSecondEquipmentPanel* Device = nullptr;
  const TBaseUndoItem* Record = nullptr;
};

}  // namespace

// Adds one larger edit in which several records form a single undo step, together with the dumps
// taken just before it.
class UndoDeviceTest : public UndoTest {
 protected:
  TDeviceEdit EditDevice() {
    auto* device = Item<TOVLSecondEquipmentPanel, TOVLSecondEquipmentPanels>(1);
    // The seed has no idle periods, so two are made first. They belong to the state that the undo
    // has to reach, which is why the dumps follow them.
    NewIdlePeriod(device, 45000);
    NewIdlePeriod(device, 45010);
    FDb = DbDump(FVolatileColumns);
    FMemory = MemoryDump({TOVLIdlePeriods::ClassInfo()});

    auto aggregate = std::make_unique<TAggregateUndoItem>();
    // The device's record is made now, before its lists change, but joins the aggregate last. When
    // it is undone the old periods have been re-created and the device's list can refer to them
    // under their new IDs.
    auto deviceRecord = std::make_unique<TComplexUndoItem>(device);
    deviceRecord->SavePanelIdlePeriods(device->GetIdlePeriods());
    deviceRecord->SavePanelSecondEquipmentTypes(device->GetSecondEquipmentTypes());
    deviceRecord->SaveAuthorityList(cltSecondDispatchersAuthority, device->GetDispatchersAuthority());
    deviceRecord->SaveAuthorityList(cltSecondTechnologicalAuthority, device->GetTechnologicalAuthority());
    // A copy, because the device's list is emptied before the loop. Clearing it first means that
    // the device holds no pointer to a period that the loop deletes.
    const QList<TOVLIdlePeriod*> old = device->GetIdlePeriods().ToArray();
    device->GetIdlePeriods().Clear();
    for (TOVLIdlePeriod* period : old) {
      aggregate->Add(std::make_unique<TDeleteUndoItem>(period, false));
      TOVLClassifierExtension::DeleteClassifierItem(period, true);
    }
    // After the edit the device has one period instead of two, kit 'К2' instead of 'К1', complexes
    // 1 and 2, and a technological authority that it did not have before.
    TOVLIdlePeriod* added = NewIdlePeriod(device, 46000);
    aggregate->Add(std::make_unique<TAddUndoItem>(added, false));
    device->SetKitValue(u"К2"_s);
    device->AddSecondEquipmentType(Item<TOVLSecondEquipmentType, TOVLSecondEquipmentTypeClassifier>(2));
    device->AddTechnologicalAuthority(Item<TOVLOrganization, TOVLOrganizations>(1));
    device->SetModified(true);
    aggregate->Add(std::move(deviceRecord));
    // The address has to be taken before the aggregate is moved into the stack, which leaves the
    // local pointer null.
    TDeviceEdit result{device, aggregate.get()};
    Undo()->AddAggregateUndoItem(std::move(aggregate));
    return result;
  }

  // Only the periods are re-created. The device keeps its row, so its own ID and its link columns
  // are compared as they are.
  const TVolatileColumns FVolatileColumns{{u"IdlePeriod"_s, {u"ID"_s}}};
  QStringList FDb;
  QStringList FMemory;
};

TEST_P(UndoDeviceTest, ADeviceEditBringsBackItsIdlePeriodsUnderNewIds) {
  ServePage<TOVLSecondEquipmentPanels>();
  const TDeviceEdit edit = EditDevice();
  EXPECT_EQ(Undo()->UndoLastAction(), edit.Device);
  ASSERT_EQ(edit.Device->GetIdlePeriods().GetCount(), 2);
  // The periods in the device's list must be the very objects that the book holds under their new
  // IDs; separate copies would pass a check of the count.
  for (TOVLIdlePeriod* period : edit.Device->GetIdlePeriods())
    EXPECT_EQ(Book<TOVLIdlePeriods>()->GetItemByID(period->GetID()), period);
  EXPECT_TRUE(SameLines(DbDump(FVolatileColumns), FDb));
  EXPECT_TRUE(SameLines(MemoryDump({TOVLIdlePeriods::ClassInfo()}), FMemory));
}

TEST_P(UndoDeviceTest, AFailureAtTheDeviceSaveLeavesEverythingAsItWasAndTheRetryAddsNoDuplicates) {
  ServePage<TOVLSecondEquipmentPanels>();
  const TDeviceEdit edit = EditDevice();
  // The undo sets the kit from 'К2' back to 'К1', so this condition hits exactly the update of the
  // device. That is the last record of the aggregate: the two periods have been inserted again and
  // the added one removed by then, and all of that has to be taken back.
  InjectFailure(u"SecondEquipmentPanel"_s, u"UPDATE"_s, u"NEW.\"KitValue\" = 'К1'"_s);
  ExpectFailedUndoChangesNothing(edit.Record);
  RemoveFailures();
  EXPECT_EQ(Undo()->UndoLastAction(), edit.Device);
  // If the failed attempt had left its two periods behind, the retry would make it four.
  EXPECT_EQ(Count(u"IdlePeriod"_s), 2);
  EXPECT_TRUE(SameLines(DbDump(FVolatileColumns), FDb));
  EXPECT_TRUE(SameLines(MemoryDump({TOVLIdlePeriods::ClassInfo()}), FMemory));
}

TEST_P(UndoTest, AFailureHalfWayThroughAnAggregateChangesNothing) {
  ServePage<TOVLEnergyObjects>();
  // Object 2 is linked to the equipment and gets a new ID, so the link column that repeats this ID
  // is volatile too.
  const TVolatileColumns volatileColumns{{u"EnergyObject"_s, {u"ID"_s}},
                                         {u"PrimaryEquipment_EnergyObject"_s, {u"EnergyObjectID"_s}}};
  const QStringList initialDb = DbDump(volatileColumns);
  const QStringList initialMemory = MemoryDump({TOVLEnergyObjects::ClassInfo()});
  auto aggregate = std::make_unique<TAggregateUndoItem>();
  // Object 3 is recorded first and so restored first. The insert of object 2 then fails, with
  // object 3 already back in the table and the book, and it has to disappear again.
  for (int id : {3, 2}) {
    // Object 2 is on the equipment: its link row goes first, as the delete command does it.
    if (id == 2) {
      // Position 1 of the equipment's list, which is object 2. Saving the equipment removes the
      // link row, after which the object's own row can be deleted.
      Item<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1)->DeleteEnergyObject(1);
      Item<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1)->SetModified(true);
    }
    auto* object = Item<TOVLEnergyObject, TOVLEnergyObjects>(id);
    aggregate->Add(std::make_unique<TDeleteUndoItem>(object, true));
    TOVLClassifierExtension::DeleteClassifierItem(object, true);
  }
  const TBaseUndoItem* record = aggregate.get();
  Undo()->AddAggregateUndoItem(std::move(aggregate));
  InjectFailure(u"EnergyObject"_s, u"INSERT"_s, u"NEW.\"Identifier\" = 'ПС-2'"_s);
  ExpectFailedUndoChangesNothing(record);
  RemoveFailures();
  ASSERT_NE(Undo()->UndoLastAction(), nullptr);
  EXPECT_EQ(Count(u"EnergyObject"_s), 3);
  // Only the link row of the equipment is missing: it was the equipment's change, not an undone one.
  Connection().Exec(
      u"INSERT INTO \"PrimaryEquipment_EnergyObject\" (\"PrimaryEquipmentID\", \"EnergyObjectID\") "
      u"SELECT 1, \"ID\" FROM \"EnergyObject\" WHERE \"Identifier\" = 'ПС-2'"_s);
  EXPECT_TRUE(SameLines(DbDump(volatileColumns), initialDb));
  // The row was added with SQL above, so the list in memory gets the same link without a save. The
  // object is looked up by short name because its new ID is not known.
  Item<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1)->AddEnergyObject(static_cast<TOVLEnergyObject*>(
      Book<TOVLEnergyObjects>()->FindByShortName(u"ПС-2"_s, TShortNameComparison::Exact).value(0)));
  EXPECT_TRUE(SameLines(MemoryDump({TOVLEnergyObjects::ClassInfo()}), initialMemory));
}

// Each kind of step, undone first in an aggregate whose next step fails: the memory it changed is put
// back, whatever it did (a freed item, a renumbered tree, a moved item, changed lists).
TEST_P(UndoTest, AFailureAfterAnyKindOfStepChangesNothing) {
  struct TCase {
    const char* Name;
    TClass PageClass;
    std::function<std::unique_ptr<TBaseUndoItem>()> Step;  // makes the change, returns its record
  };
  // The cases share one database and the energy objects are re-created in each, so a case must not
  // rely on the ID of object 3. The deletion of organisation 3 stands last, since that ID is gone
  // afterwards.
  const TClass objects = TOVLEnergyObjects::ClassInfo();
  const TClass organizations = TOVLOrganizations::ClassInfo();
  const std::vector<TCase> cases = {
      {"simple change", objects,
       [] {
         auto* object = Item<TOVLEnergyObject, TOVLEnergyObjects>(1);
         // Change, edit, move and deletion records are made before the step, from the old state.
         // The two additions are recorded after it, when the new item has its ID.
         auto record =
             std::make_unique<TSimpleUndoItem>(object, *object->ClassType()->FindProperty(u"ShortName"_s));
         object->SetShortName(u"ПС-11"_s);
         object->SetModified(true);
         return record;
       }},
      {"flat addition", objects,
       [this] {
         TOVLEnergyObject* object = NewEnergyObject(u"ПС-7"_s);
         return std::make_unique<TAddUndoItem>(object, true);
       }},
      {"complex edit", TOVLPrimaryEquipments::ClassInfo(),
       [] {
         auto* equipment = Item<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1);
         auto record = std::make_unique<TComplexUndoItem>(equipment);
         record->SaveAuthorityList(cltPrimaryTechnologicalAuthority,
                                   equipment->GetTechnologicalAuthorityList());
         equipment->SetName(u"Линия 9"_s);
         equipment->AddTechnologicalAuthority(Item<TOVLOrganization, TOVLOrganizations>(2));
         equipment->SetModified(true);
         return record;
       }},
      {"move in a tree", organizations,
       [] {
         auto* child = Item<TOVLOrganization, TOVLOrganizations>(5);
         auto record = std::make_unique<TChangeParentUndoItem>(child);
         auto* to = Item<TOVLOrganization, TOVLOrganizations>(1);
         // The old parent is asked for while the child still belongs to it. ExtractChild hands the
         // ownership straight to InsertChild, and the parent pointer is set separately.
         to->InsertChild(child->GetParent()->ExtractChild(child));
         child->SetParent(to);
         child->SetModified(true);
         return record;
       }},
      {"addition to a sorted tree", organizations,
       [] {
         auto* parent = Item<TOVLOrganization, TOVLOrganizations>(1);
         auto* child = static_cast<TOVLOrganization*>(parent->AddChild());
         child->SetShortName(u"Новый"_s);
         child->SetModified(true);
         return std::make_unique<TAddUndoItem>(child, true);
       }},
      {"deletion from a tree", organizations, [] {
         auto* child = Item<TOVLOrganization, TOVLOrganizations>(3);
         auto record = std::make_unique<TDeleteUndoItem>(child, true);
         TOVLClassifierExtension::DeleteHierarchyClassifierItem(child, true);
         return record;
       }}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FPage->Class = c.PageClass;
    auto aggregate = std::make_unique<TAggregateUndoItem>();
    aggregate->Add(c.Step());
    // Found by short name, because each pass of the loop deletes this object and brings it back
    // under another ID.
    auto* last = static_cast<TOVLEnergyObject*>(
        Book<TOVLEnergyObjects>()->FindByShortName(u"ПС-3"_s, TShortNameComparison::Exact).value(0));
    ASSERT_NE(last, nullptr);
    // The record that is made to fail comes second, so the step before it has already been undone
    // when the insert is refused. The whole aggregate has to be taken back, not only its failing
    // half.
    aggregate->Add(std::make_unique<TDeleteUndoItem>(last, false));
    TOVLClassifierExtension::DeleteClassifierItem(last, true);
    const TBaseUndoItem* record = aggregate.get();
    Undo()->AddAggregateUndoItem(std::move(aggregate));
    InjectFailure(u"EnergyObject"_s, u"INSERT"_s, u"NEW.\"Identifier\" = 'ПС-3'"_s);
    ExpectFailedUndoChangesNothing(record);
    RemoveFailures();
    // The retry must also succeed, which shows that the failed attempt left the records usable. It
    // returns the data to the seed's content for the next case.
    ASSERT_NO_THROW(Undo()->UndoLastAction());
    // Three objects mean that 'ПС-3' is back and, in the case of the flat addition, that 'ПС-7' is
    // gone.
    EXPECT_EQ(Count(u"EnergyObject"_s), 3);
    EXPECT_FALSE(Undo()->HasUndoActions());
  }
}

// The re-created item is inserted before its link rows; a refused link row takes the insert back.
TEST_P(UndoTest, AComplexDeletionWhoseLinkRowFailsChangesNothing) {
  ServePage<TOVLPrimaryEquipments>();
  // The function's link is removed from the table and then from memory by reading the book again,
  // so nothing refers to the equipment when it is deleted.
  Connection().Exec(u"DELETE FROM \"SecondEquipment_PrimaryEquipments\""_s);
  Book<TOVLSecondEquipments>()->Read();
  auto* equipment = Item<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1);
  Undo()->AddComplexDeleteUndoAction(equipment);
  const TBaseUndoItem* record = Undo()->GetItem(0);
  TOVLClassifierExtension::DeletePrimaryEquipmentLinks(OVLCore()->GetConnection(), equipment->GetID());
  TOVLClassifierExtension::DeleteClassifierItem(equipment, true);

  // The condition is true for any row, so every insert into this link table is refused. The
  // equipment itself can still be inserted, which is what makes its removal afterwards worth
  // checking.
  InjectFailure(u"PrimaryEquipment_TechnologicalAuthority"_s, u"INSERT"_s, u"1 = 1"_s);
  ExpectFailedUndoChangesNothing(record);
  EXPECT_EQ(Count(u"PrimaryEquipment"_s), 0);
  EXPECT_EQ(Book<TOVLPrimaryEquipments>()->GetItemCount(), 0);
  RemoveFailures();

  auto* recreated = static_cast<TOVLPrimaryEquipment*>(Undo()->UndoLastAction());
  ASSERT_NE(recreated, nullptr);
  EXPECT_EQ(Book<TOVLPrimaryEquipments>()->GetItemCount(), 1);
  EXPECT_EQ(Count(u"PrimaryEquipment"_s), 1);
  // The numbers of the seed: two energy objects and one technological authority. A link left over
  // from the failed attempt would raise them.
  EXPECT_EQ(Count(u"PrimaryEquipment_EnergyObject"_s), 2);
  EXPECT_EQ(Count(u"PrimaryEquipment_TechnologicalAuthority"_s), 1);
  EXPECT_EQ(recreated->GetEnergyObjectCount(), 2);
}

TEST_P(UndoTest, AFailingStepOfASimpleUndoKeepsTheRecordForARetry) {
  ServePage<TOVLEnergyObjects>();
  auto* object = Item<TOVLEnergyObject, TOVLEnergyObjects>(1);
  Undo()->AddUndoAction(object, *object->ClassType()->FindProperty(u"Name"_s));
  object->SetName(u"Другая"_s);
  object->SetModified(true);
  const TBaseUndoItem* record = Undo()->GetItem(0);
  // Fires when the undo writes the old name 'Южная' back; the change to 'Другая' was saved before
  // the trigger existed.
  InjectFailure(u"EnergyObject"_s, u"UPDATE"_s, u"NEW.\"Name\" = 'Южная'"_s);
  ExpectFailedUndoChangesNothing(record);
  // The book must go on showing the name that the database still has, so a property already set
  // back in memory has to be changed again when the save fails.
  EXPECT_EQ(object->GetName(), u"Другая"_s);
  RemoveFailures();
  EXPECT_EQ(Undo()->UndoLastAction(), object);
  EXPECT_EQ(object->GetName(), u"Южная"_s);
}

// Covers the deepest structure of the undo: a card with sub-cards, which in turn have reasons and
// culpabilities. Nearly all of it comes back under new IDs, so this fixture has its own volatile
// columns and books.
class UndoEventCardTest : public UndoTest {
 protected:
  // A card on the equipment: a short circuit with a function card (reason and culpability), a function
  // card without a short circuit, a device card and a complex card.
  TOVLEventCard* NewCard() {
    // The items are only put together in memory, and SaveCardItems at the end writes them in one
    // go. Each sub-item is connected twice, by its pointer to the card and by its place in the
    // card's list; the tests check both ends.
    auto* card = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
    card->SetPrimaryEquipment(Item<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1));
    card->SetDescription(u"Отключение линии"_s);
    card->SetTimestamp(TDateTime(45100.5));
    auto* circuit = static_cast<TOVLShortCircuit*>(Book<TOVLShortCircuits>()->Add());
    circuit->SetEventCard(card);
    circuit->SetShortCircuitForm(Item<TOVLShortCircuitForm, TOVLShortCircuitForms>(1));
    card->GetShortCircuits().Add(circuit);
    auto* estimation = Item<TOVLEstimation, TOVLEstimations>(1);
    // The first function card belongs to the short circuit, the second to none. Tests rely on this
    // order and on the comments 'с КЗ' and 'без КЗ' to tell them apart. The cast gives both
    // elements of the list the same pointer type.
    for (TOVLShortCircuit* at : {circuit, static_cast<TOVLShortCircuit*>(nullptr)}) {
      auto* function = static_cast<TOVLFunctionCard*>(Book<TOVLFunctionCards>()->Add());
      function->SetEventCard(card);
      function->SetShortCircuit(at);
      function->SetSecondEquipment(Item<TOVLSecondEquipment, TOVLSecondEquipments>(1));
      function->SetEstimation(estimation);
      function->SetComment(at ? u"с КЗ"_s : u"без КЗ"_s);
      if (at) {
        function->AddTechnicalReason(Item<TOVLTechnicalReason, TOVLTechnicalReasons>(1));
        // A culpability is an item of a book of its own and not a plain link. It refers to its
        // function card by a master key, which must follow the card to its new ID.
        auto* entry =
            static_cast<TOVLBaseStaffCulpability*>(Book<TOVLFunctionCardStaffCulpabilityClassifier>()->Add());
        entry->SetStaffCulpability(Item<TOVLStaffCulpability, TOVLStaffCulpabilitys>(1));
        entry->SetOrganization(Item<TOVLOrganization, TOVLOrganizations>(1));
        function->AddBaseStaffCulpablity(entry);
      }
      card->GetFunctionCards().Add(function);
    }
    auto* deviceCard =
        static_cast<TOVLSecondEquipmentCard*>(Book<TOVLSecondEquipmentCardClassifier>()->Add());
    deviceCard->SetEventCard(card);
    deviceCard->SetSecondEquipment(Item<TOVLSecondEquipmentPanel, TOVLSecondEquipmentPanels>(1));
    deviceCard->SetEstimation(estimation);
    card->GetSecondEquipmentCards().Add(deviceCard);
    // This card has a technical reason and no estimation, the device card the reverse, so an undo
    // also meets sub-cards with one of the two unset.
    auto* complexCard =
        static_cast<TOVLSecondEquipmentTypeCard*>(Book<TOVLSecondEquipmentTypeCardClassifier>()->Add());
    complexCard->SetEventCard(card);
    complexCard->SetSecondEquipmentType(Item<TOVLSecondEquipmentType, TOVLSecondEquipmentTypeClassifier>(1));
    complexCard->AddTechnicalReason(Item<TOVLTechnicalReason, TOVLTechnicalReasons>(1));
    card->GetSecondEquipmentTypeCards().Add(complexCard);
    card->SaveCardItems();
    return card;
  }

  const TVolatileColumns FVolatileColumns{
      {u"EventCard"_s, {u"ID"_s, u"GUID"_s}},
      {u"ShortCircuit"_s, {u"ID"_s, u"EventCardID"_s}},
      {u"FunctionCard"_s, {u"ID"_s, u"EventCardID"_s, u"ShortCircuitID"_s}},
      {u"SecondEquipmentCard"_s, {u"ID"_s, u"EventCardID"_s}},
      {u"SecondEquipmentTypeCard"_s, {u"ID"_s, u"EventCardID"_s}},
      {u"FunctionCard_StaffCulpabilities"_s, {u"ID"_s, u"FunctionCardID"_s}},
      {u"FunctionCard_TechnicalReasons"_s, {u"FunctionCardID"_s}},
      {u"SecondEquipmentTypeCard_TechnicalReasons"_s, {u"SecondEquipmentTypeCardID"_s}}};
  // The books as the registry reads them; a culpability's master key is the ID of a re-created card.
  QStringList CardsMemory() const {
    // The registry shows the master key as a plain number and not as a reference, so MemoryDump
    // cannot hide it. The pattern turns "MasterKeyID=12" into "MasterKeyID=#".
    QStringList lines = MemoryDump(FVolatileBooks);
    static const QRegularExpression masterKey(u"MasterKeyID=\\d+"_s);
    lines.replaceInStrings(masterKey, u"MasterKeyID=#"_s);
    // Sorted again after the replacement, because the differing numbers may have influenced the
    // first sort. This mixes the lines of all books, so the order of items is not compared here.
    lines.sort();
    return lines;
  }

  // The books whose items come back under new IDs.
  const QSet<TClass> FVolatileBooks{TOVLEventCards::ClassInfo(),
                                    TOVLShortCircuits::ClassInfo(),
                                    TOVLFunctionCards::ClassInfo(),
                                    TOVLSecondEquipmentCardClassifier::ClassInfo(),
                                    TOVLSecondEquipmentTypeCardClassifier::ClassInfo(),
                                    TOVLFunctionCardStaffCulpabilityClassifier::ClassInfo()};
};

TEST_P(UndoEventCardTest, ADeletedCardComesBackWithItsShortCircuitsAndSubCards) {
  ServePage<TOVLEventCards>();
  TOVLEventCard* card = NewCard();
  const QStringList db = DbDump(FVolatileColumns);
  const QStringList memory = CardsMemory();
  auto aggregate = std::make_unique<TAggregateUndoItem>();
  // The record is built from the complete card and has to exist before DeleteCardItems takes the
  // card and its sub-items away.
  aggregate->Add(std::make_unique<TEventCardDeleteUndoItem>(card));
  Undo()->AddAggregateUndoItem(std::move(aggregate));
  card->DeleteCardItems();
  ASSERT_EQ(Count(u"EventCard"_s), 0);

  auto* restored = static_cast<TOVLEventCard*>(Undo()->UndoLastAction());
  ASSERT_NE(restored, nullptr);
  EXPECT_TRUE(SameLines(DbDump(FVolatileColumns), db));
  EXPECT_TRUE(SameLines(CardsMemory(), memory));
  EXPECT_EQ(restored->GetDescription(), u"Отключение линии"_s);
  ASSERT_EQ(restored->GetShortCircuits().GetCount(), 1);
  ASSERT_EQ(restored->GetFunctionCards().GetCount(), 2);
  // The dumps show these items as "#", so they cannot tell which card a sub-card hangs on. The
  // following checks compare the pointers between the restored objects.
  TOVLShortCircuit* circuit = restored->GetShortCircuits()[0];
  EXPECT_EQ(circuit->GetEventCard(), restored);
  EXPECT_EQ(restored->GetFunctionCards()[0]->GetShortCircuit(), circuit);
  ASSERT_EQ(restored->GetFunctionCards()[0]->GetStaffCulpabilities().GetCount(), 1);
  // The master key is hidden in both dumps, so it is compared here with the new ID of its function
  // card.
  EXPECT_EQ(restored->GetFunctionCards()[0]->GetStaffCulpabilities()[0]->GetMasterKeyID(),
            restored->GetFunctionCards()[0]->GetID());
  EXPECT_EQ(restored->GetFunctionCards()[0]->GetTechnicalReasons().GetCount(), 1);
  // A card without a short circuit must stay without one and not be attached to the only circuit
  // there is.
  EXPECT_EQ(restored->GetFunctionCards()[1]->GetShortCircuit(), nullptr);
  ASSERT_EQ(restored->GetSecondEquipmentCards().GetCount(), 1);
  ASSERT_EQ(restored->GetSecondEquipmentTypeCards().GetCount(), 1);
  for (TOVLBaseEstimatedCard* sub :
       {static_cast<TOVLBaseEstimatedCard*>(restored->GetFunctionCards()[1]),
        static_cast<TOVLBaseEstimatedCard*>(restored->GetSecondEquipmentCards()[0]),
        static_cast<TOVLBaseEstimatedCard*>(restored->GetSecondEquipmentTypeCards()[0])}) {
    EXPECT_EQ(sub->GetEventCard(), restored);
    EXPECT_GT(sub->GetID(), 0);
  }
}

TEST_P(UndoEventCardTest, AFailureAtAFunctionCardLeavesNoHalfRestoredCard) {
  ServePage<TOVLEventCards>();
  TOVLEventCard* card = NewCard();
  const QStringList db = DbDump(FVolatileColumns);
  auto aggregate = std::make_unique<TAggregateUndoItem>();
  aggregate->Add(std::make_unique<TEventCardDeleteUndoItem>(card));
  const TBaseUndoItem* record = aggregate.get();
  Undo()->AddAggregateUndoItem(std::move(aggregate));
  card->DeleteCardItems();
  // Aims at the function card without a short circuit, the second in the card's list. Whatever the
  // undo has restored up to that point must go, in the tables and in the books.
  InjectFailure(u"FunctionCard"_s, u"INSERT"_s, u"NEW.\"Comment\" = 'без КЗ'"_s);
  ExpectFailedUndoChangesNothing(record);
  RemoveFailures();
  ASSERT_NE(Undo()->UndoLastAction(), nullptr);
  // The counts of a single restored card. A half-restored one from the failed attempt would add to
  // them, in the tables or in the books checked below.
  EXPECT_EQ(Count(u"EventCard"_s), 1);
  EXPECT_EQ(Count(u"ShortCircuit"_s), 1);
  EXPECT_EQ(Count(u"FunctionCard"_s), 2);
  EXPECT_EQ(Book<TOVLEventCards>()->GetItemCount(), 1);
  EXPECT_EQ(Book<TOVLShortCircuits>()->GetItemCount(), 1);
  EXPECT_TRUE(SameLines(DbDump(FVolatileColumns), db));
}

TEST_P(UndoTest, ARecordOfAnItemNoLongerThereChangesNothing) {
  struct TCase {
    const char* Name;
    TClass BookClass;
    std::function<std::unique_ptr<TBaseUndoItem>(TBaseClassifierItem*)> Make;
  };
  const std::vector<TCase> cases = {
      {"simple", TOVLEnergyObjects::ClassInfo(),
       [](TBaseClassifierItem* AnItem) {
         return std::make_unique<TSimpleUndoItem>(AnItem, *AnItem->ClassType()->FindProperty(u"Name"_s));
       }},
      {"add", TOVLEnergyObjects::ClassInfo(),
       [](TBaseClassifierItem* AnItem) { return std::make_unique<TAddUndoItem>(AnItem, true); }},
      {"complex", TOVLEnergyObjects::ClassInfo(),
       [](TBaseClassifierItem* AnItem) { return std::make_unique<TComplexUndoItem>(AnItem); }},
      {"change of parent", TOVLOrganizations::ClassInfo(), [](TBaseClassifierItem* AnItem) {
         return std::make_unique<TChangeParentUndoItem>(static_cast<TBaseHierarchyClassifierItem*>(AnItem));
       }}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FPage->Class = c.BookClass;
    TBaseClassifier* book = ClassifiersController()->Get(c.BookClass);
    // An item of a tree is added as a root, an item of a flat book directly. ObjectCast gives null
    // for a book that is not a tree, and that selects the branch.
    TBaseClassifierItem* item = ObjectCast<TBaseHierarchyClassifier>(book)
                                    ? static_cast<TBaseHierarchyClassifier*>(book)->AddRootItem()
                                    : book->Add();
    // An ID that no row of the seed has. The record keeps this number, and once the item is
    // deleted from the book no search by it succeeds.
    item->SetID(999);
    Undo()->AddUndoAction(c.Make(item));
    int index = -1;
    ASSERT_TRUE(book->Find(item, index));
    book->Delete(index);
    const QStringList db = DbDump();
    const QStringList memory = MemoryDump();
    // The record is used up without an error: the undo returns null, writes nothing and leaves the
    // stack empty, so older records below would stay reachable.
    EXPECT_EQ(Undo()->UndoLastAction(), nullptr);
    EXPECT_FALSE(Undo()->HasUndoActions());
    EXPECT_TRUE(SameLines(DbDump(), db));
    EXPECT_TRUE(SameLines(MemoryDump(), memory));
  }
}

// A record that the controller cannot carry out must raise an assertion and not be dropped in
// silence, unlike a record whose item has merely gone. The database, the books and the stack stay
// as they were.
TEST_P(UndoTest, BrokenRecordsFailWithTheirAssertionTexts) {
  ServePage<TOVLPrimaryEquipments>();
  auto* equipment = Item<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1);
  struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TBaseUndoItem>()> Make;
    QString Text;  // empty: any assertion text
  };
  const std::vector<TCase> cases = {
      {"unknown record", [] { return std::make_unique<TForeignUndoItem>(); },
       u"Неизвестный тип отмены действий"_s},
      {"unknown link kind",
       [&] { return std::make_unique<TBrokenLinkUndoItem>(equipment, static_cast<TComplexLinkType>(12)); },
       u"Неизвестный тип связи объектов"_s},
      {"device link on equipment",
       [&] { return std::make_unique<TBrokenLinkUndoItem>(equipment, cltSecondDispatchersAuthority); },
       QString()},
      {"device list on equipment",
       [&] { return std::make_unique<TBrokenLinkUndoItem>(equipment, cltPanelToIdlePeriods); }, QString()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QStringList db = DbDump();
    const QStringList memory = MemoryDump();
    Undo()->AddUndoAction(c.Make());
    try {
      Undo()->UndoLastAction();
      // A non-fatal failure, so the checks below and the Clear still run and the next case starts
      // from an empty stack. An exception of another type is not caught here and fails the test.
      ADD_FAILURE() << "no assertion";
    } catch (const EAssertionFailed& e) {
      if (!c.Text.isEmpty()) {
        EXPECT_EQ(e.Message(), c.Text);
      }
    }
    EXPECT_EQ(Undo()->GetCount(), 1);
    EXPECT_TRUE(SameLines(DbDump(), db));
    EXPECT_TRUE(SameLines(MemoryDump(), memory));
    Undo()->Clear();
  }
  // This mismatch is caught when the record is pushed and not at the undo: primary equipment is
  // not an item of a tree and has no parent to return to.
  EXPECT_THROW(Undo()->AddChangeParentUndoAction(equipment), EAssertionFailed);
  EXPECT_FALSE(Undo()->HasUndoActions());
}

// Only the handling of the stack is tested; no deletion takes place and object 1 stays as it is.
// Records of a plain deletion or an addition are taken off again, while the other two kinds stay
// on the stack.
TEST_P(UndoTest, OnlyADeleteOrAddRecordIsRemovedAfterAFailedDeletion) {
  ServePage<TOVLEnergyObjects>();
  auto* object = Item<TOVLEnergyObject, TOVLEnergyObjects>(1);
  struct TCase {
    const char* Name;
    std::function<void()> Push;
    bool Removed;
  };
  const std::vector<TCase> cases = {
      {"delete", [&] { Undo()->AddDeleteUndoAction(object); }, true},
      {"add", [&] { Undo()->AddAddUndoAction(object); }, true},
      {"simple", [&] { Undo()->AddUndoAction(object, *object->ClassType()->FindProperty(u"Name"_s)); },
       false},
      {"complex delete", [&] { Undo()->AddComplexDeleteUndoAction(object); }, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Needed because a case whose record is not removed leaves it behind, and that would falsify
    // the next check.
    Undo()->Clear();
    c.Push();
    Undo()->RemoveLastDeleteUndoAction();
    EXPECT_EQ(Undo()->HasUndoActions(), !c.Removed);
  }
}

TEST_P(UndoTest, ANewGridRowIdIsWrittenIntoTheRecords) {
  ServePage<TOVLOrganizations>();
  auto* parent = static_cast<TOVLOrganization*>(Book<TOVLOrganizations>()->AddRootItem());
  parent->SetShortName(u"Строка"_s);
  auto* child = static_cast<TOVLOrganization*>(parent->AddChild());
  Undo()->AddDeleteUndoAction(parent);
  // The parent was never saved, so recording it has given it a temporary ID. The child's record
  // made next takes the same number as its parent ID.
  const int temporary = parent->GetID();
  Undo()->AddDeleteUndoAction(child);
  // Replaces the number in both roles: as the item's own ID in the first record and as the parent
  // ID in the second. The child's own ID is a different number and must not change.
  Undo()->ChangeItemID(temporary, 77);
  EXPECT_EQ(Undo()->GetItem(0)->GetClassifierItemID(), 77);
  EXPECT_EQ(static_cast<const TDeleteUndoItem*>(Undo()->GetItem(1))->GetParentItemID(), 77);
  EXPECT_NE(Undo()->GetItem(1)->GetClassifierItemID(), 77);
}

// Tests belong to the suite they are written for, so the derived fixtures do not run the cases of
// UndoTest again. Each suite needs its own line here, or its cases would not run on either
// backend.
OVL_INSTANTIATE_DB_SUITE(UndoTest);
OVL_INSTANTIATE_DB_SUITE(UndoDeviceTest);
OVL_INSTANTIATE_DB_SUITE(UndoEventCardTest);
