// The books through the data access service on each backend: what is saved reads back the same after a
// restart, updates included, and a database that repeats a key loads without losing the stored value.

#include "ClassifierTestSupport.h"

#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLRegistrationGroupClassifierU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLTechnologicalAccountingClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLObjectStorageU.h"
#include "DAL/OVLDALU.h"
#include "ModelServices/OVLModelRegistrationU.h"
#include "platform/db/OVLDbConnection.h"
#include "support/OVLTestDatabase.h"
#include "support/OVLTestLogger.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Every mapped value of every item of every registered book, references as the referenced item's ID.
QString Snapshot() {
  // Gives one text for the whole state, so that a test can take it before and after a restart and
  // compare the two. A difference then shows the book, the item and the property by name.
  QStringList lines;
  for (int i = 0; i < ClassifiersController()->GetItemCount(); ++i) {
    TBaseClassifier* book = ClassifiersController()->GetItem(i);
    QStringList items;
    book->ForEachItem([&](TBaseClassifierItem* item) {
      QStringList values;
      for (const TPropertyInfo* property : item->ClassType()->Properties()) {
        // List properties are left out, because the text holds single values and references.
        if (property->IsList()) continue;
        QString value;
        // After a restart the items are new objects, so a reference is comparable by ID but not by
        // pointer. An empty reference is written as "none", which keeps it apart from an ID.
        if (property->IsObject()) {
          const auto* target = ObjectCast<TBaseClassifierItem>(property->GetObject(item));
          value = target ? QString::number(target->GetID()) : u"none"_s;
        } else {
          value = property->GetValue(item).toString();
        }
        values.append(property->Name() + u'=' + value);
      }
      items.append(values.join(u"; "_s));
    });
    // Items are sorted by their text because the reading order may differ from the order they were
    // added in. The books themselves stay in registration order.
    std::sort(items.begin(), items.end());
    lines.append(book->ClassName() + u":\n  "_s + items.join(u"\n  "_s));
  }
  return lines.join(u'\n');
}

// Runs the books against a real database. The base class supplies the database, this class
// connects the application core to it and loads the books.
class ClassifierStorageTest : public TOVLDatabaseTest {
 protected:
  void SetUp() override {
    TOVLDatabaseTest::SetUp();
    // A skip in the base SetUp just leaves that function, so it has to be asked for here. FStarted
    // then stays false and TearDown leaves the core and the books alone.
    if (IsSkipped()) return;
    // Set before the first step that can fail, so that TearDown also cleans up after a failed
    // assertion below.
    FStarted = true;
    FLog = std::make_unique<TScopedTestLogger>();
    // A connection that may still be open is closed first; the new connection string is used by
    // the StartUPDB call that follows.
    OVLCore()->ShutDownDB();
    OVLCore()->SetConnectionString(Database().ConnectionString());
    OVLCore()->StartUPDB();
    // Without a connection SetUp ends here, before Restart would try to read the books.
    ASSERT_NE(OVLCore()->GetConnection(), nullptr);
    Restart();
  }
  void TearDown() override {
    if (FStarted) {
      // Goes from the users to what they use: books, storage, data access service, connection,
      // then the logger. The database itself is dropped last, by the base class.
      ClassifiersController()->Clear();
      SetClassifierStorage(nullptr);
      TOVLDALService::ReleaseInstance();
      OVLCore()->ShutDownDB();
      FLog.reset();
    }
    TOVLDatabaseTest::TearDown();
  }

  // As at the next start: new books, a new data access service, every book read in registration order.
  void Restart() {
    ClassifiersController()->Clear();
    TOVLDALService::ReleaseInstance();
    RegisterModelClasses();
    // Registration order puts referenced books first: registration groups before
    // TOVLSecondEquipmentNames, organization types before organizations, and executions and
    // organizations before TOVLPanelNames. Reading in this order lets a reference find its target
    // already loaded.
    for (int i = 0; i < ClassifiersController()->GetItemCount(); ++i)
      ClassifiersController()->GetItem(i)->Read();
  }

  template <class TBook>
  TBook* Book() {
    return ClassifiersController()->Get<TBook>();
  }
  template <class TItem, class TBook>
  TItem* Add(const QString& AShortName, const QString& AName) {
    // The cast is unchecked, so the caller has to name the item class that belongs to TBook.
    auto* item = static_cast<TItem*>(AddNamedItem(*Book<TBook>(), AShortName));
    item->SetName(AName);
    return item;
  }
  template <class TItem>
  TItem* AddChild(TBaseClassifierItem* AParent, const QString& AShortName, const QString& AName) {
    auto* item = static_cast<TItem*>(AddNamedChild(AParent, AShortName));
    item->SetName(AName);
    return item;
  }
  static void Save(std::initializer_list<TBaseClassifierItem*> AItems) {
    // Setting the modified flag is what triggers the write; the tests call no other save. Items
    // are written in the order given, so a parent or a referenced item must come earlier in the
    // list or in an earlier call.
    for (TBaseClassifierItem* item : AItems) item->SetModified(true);
  }
  // Reads the first column of the first row straight from the database, past the books. No row
  // gives an invalid QVariant, whose text is empty.
  QVariant Stored(const QString& AQuery, const QVariantList& AValues) {
    QSqlQuery query = Connection().Exec(AQuery, AValues);
    return query.next() ? query.value(0) : QVariant();
  }

  std::unique_ptr<TScopedTestLogger> FLog;
  bool FStarted = false;
};

// Fills the books, compares the snapshot before and after a restart, then changes some items and
// compares again. The values include quotes, empty names, a fraction and references between books.
TEST_P(ClassifierStorageTest, EveryBookReadsBackWhatWasSaved) {
  auto* group = Add<TOVLRegistrationGroup, TOVLRegistrationGroups>(u"РЗ"_s, u"Релейная защита"_s);
  group->SetActual(true);
  auto* retired =
      Add<TOVLRegistrationGroup, TOVLRegistrationGroups>(u"ПА"_s, u"Противоаварийная 'автоматика'"_s);
  Save({group, retired});
  auto* function = Add<TOVLSecondEquipmentName, TOVLSecondEquipmentNames>(u"ДЗ"_s, u"Дистанционная защита"_s);
  // The group was saved just above, so the row of this function can refer to its ID.
  function->SetRegistrationGroup(group);
  Save({function});

  // Added directly and not through the Add helper, because a voltage level is made of a unit and a
  // value and has no short name to pass.
  auto* kv = static_cast<TOVLVoltageClassifierItem*>(Book<TOVLVoltageClassifier>()->Add());
  kv->SetVoltageUnit(u"кВ"_s);
  kv->SetVoltageValue(0.4);
  Save({kv});

  auto* lines = Add<TOVLEquipmentGroup, TOVLEquipmentGroups>(u"ЛЭП"_s, u"Линии"_s);
  // The parent is saved before the child is created and saved, so that the child's row has a
  // parent ID to store. The other trees below follow the same order.
  Save({lines});
  Save({AddChild<TOVLEquipmentGroup>(lines, u"ВЛ"_s, u"Воздушные линии"_s)});

  auto* ownerType =
      Add<TOVLOrganizationType, TOVLOrganizationTypes>(u"Владелец или эксплуатирующая организация"_s, {});
  Save({ownerType});
  auto* holding = Add<TOVLOrganization, TOVLOrganizations>(u"Холдинг"_s, u"ПАО \"Холдинг\""_s);
  auto* secondRoot = Add<TOVLOrganization, TOVLOrganizations>(u"Второй"_s, {});
  Save({holding, secondRoot});
  auto* producer = AddChild<TOVLOrganization>(holding, u"ЭКРА"_s, u"ООО НПП \"ЭКРА\""_s);
  producer->SetOrganizationType(ownerType);
  // Added after the producer under the same parent, so its sort order must come out higher; this
  // is checked before the snapshot.
  auto* sibling = AddChild<TOVLOrganization>(holding, u"Сосед"_s, {});
  Save({producer, sibling});

  auto* substation = Add<TOVLEnergyObjectType, TOVLEnergyObjectTypes>(u"ПС"_s, u"Подстанция"_s);
  Save({substation});
  Save({AddChild<TOVLEnergyObjectType>(substation, u"ПС 110"_s, {})});

  auto* joint = Add<TOVLTESNEnterprise, TOVLTESNEnterprises>(u"ОЭС"_s, u"ОЭС Урала"_s);
  Save({joint});
  auto* enterprise = AddChild<TOVLTESNEnterprise>(joint, u"ПЭС"_s, u"Предприятие"_s);
  enterprise->SetIsEnterprise(true);
  Save({enterprise});

  auto* execution = Add<TOVLExecution, TOVLExecutions>(u"МП"_s, u"Микропроцессорное"_s);
  Save({execution});
  auto* panel = Add<TOVLPanelName, TOVLPanelNames>(u"ШЭ2607"_s, u"Шкаф"_s);
  panel->SetExecution(execution);
  // Refers to an organization below a root, so on reading, the producer has to be found beneath
  // the top level as well.
  panel->SetProducer(producer);
  panel->SetActual(false);
  Save({panel});

  Save({Add<TOVLEstimation, TOVLEstimations>(u"П"_s, u"Правильное"_s)});
  auto* culpability = Add<TOVLStaffCulpability, TOVLStaffCulpabilitys>(u"О1"_s, u"Ошибка"_s);
  culpability->SetActual(true);
  Save({culpability});
  Save({AddChild<TOVLStaffCulpability>(culpability, u"О1.1"_s, {})});
  auto* reason = Add<TOVLTechnicalReason, TOVLTechnicalReasons>(u"Т1"_s, u"Дефект"_s);
  Save({reason});
  // Two children of one parent share the short name "Т2" and differ by name. This book accepts
  // that, and both have to come back.
  Save({AddChild<TOVLTechnicalReason>(reason, u"Т2"_s, u"Дефект монтажа"_s),
        AddChild<TOVLTechnicalReason>(reason, u"Т2"_s, u"Дефект наладки"_s)});
  Save({Add<TOVLShortCircuitPlace, TOVLShortCircuitPlaces>(u"ЛЭП"_s, u"На линии"_s),
        Add<TOVLShortCircuitForm, TOVLShortCircuitForms>(u"К1"_s, u"Однофазное"_s)});
  auto* medium = Add<TOVLTransmissionMedium, TOVLTransmissionMediums>(u"ВЧ"_s, u"Высокочастотный канал"_s);
  medium->SetActual(false);
  auto* category = Add<TOVLStaffCategory, TOVLStaffCategories>(u"РЗА"_s, u"Персонал РЗА"_s);
  category->SetActual(false);
  Save({medium, category});
  // Here the short name repeats in a flat book; the count of 2 after the restart shows that
  // neither item was dropped.
  Save({Add<TOVLTechnologicalAccounting, TOVLTechnologicalAccountings>(u"Учёт"_s, u"Первый"_s),
        Add<TOVLTechnologicalAccounting, TOVLTechnologicalAccountings>(u"Учёт"_s, u"Второй"_s)});
  EXPECT_GT(enterprise->GetID(), 0);
  EXPECT_GT(sibling->GetSortOrder(), producer->GetSortOrder());

  const QString saved = Snapshot();
  // Destroys the items created above. Pointers such as panel or producer must not be used after
  // this line, so the second half fetches its items from the books again.
  Restart();
  EXPECT_EQ(Snapshot(), saved);
  EXPECT_EQ(Book<TOVLTechnologicalAccountings>()->GetItemCount(), 2);

  // Changes are updates of the same rows.
  auto* readPanel = Book<TOVLPanelNames>()->GetItem(0);
  // Several kinds of change are written at once: a text, a flag in both directions, a number, a
  // reference cleared and a reference moved to another item.
  readPanel->SetShortName(u"ШЭ2710"_s);
  readPanel->SetActual(true);
  readPanel->SetProducer(nullptr);
  auto* readEnterprise =
      static_cast<TOVLTESNEnterprise*>(Book<TOVLTESNEnterprises>()->GetItem(0)->GetChild(0));
  readEnterprise->SetIsEnterprise(false);
  auto* readLevel = Book<TOVLVoltageClassifier>()->GetItem(0);
  readLevel->SetVoltageValue(110);
  auto* readFunction = Book<TOVLSecondEquipmentNames>()->GetItem(0);
  readFunction->SetRegistrationGroup(Book<TOVLRegistrationGroups>()->GetItem(1));
  Save({readPanel, readEnterprise, readLevel, readFunction});
  const QString updated = Snapshot();
  // Guards the next comparison: if the changes had no effect, equal snapshots after the restart
  // would prove nothing.
  EXPECT_NE(updated, saved);
  Restart();
  EXPECT_EQ(Snapshot(), updated);
  // One panel name is left, so the change updated the row and did not insert a second one.
  EXPECT_EQ(Book<TOVLPanelNames>()->GetItemCount(), 1);
  EXPECT_EQ(Book<TOVLPanelNames>()->GetItem(0)->GetProducer(), nullptr);
}

TEST_P(ClassifierStorageTest, RepeatedKeysLoadAsStoredAndAreLoggedOncePerRead) {
  // The rows are inserted by script because the books refuse a repeated key on edit. The pairs
  // repeat a key in different ways: "РЗ" and "рз" differ in case, "ЛЭП" is identical, "кВ" and
  // "КВ" share the value 110, and the two organizations stand on different levels of the tree.
  Database().RunScript(
      uR"(
    INSERT INTO "RegistrationGroup" ("ID", "Name", "Identifier") VALUES (1, 'Первая', 'РЗ');
    INSERT INTO "RegistrationGroup" ("ID", "Name", "Identifier") VALUES (2, 'Вторая', 'рз');
    INSERT INTO "ShortCircuitPlace" ("ID", "Name", "Identifier") VALUES (1, 'Первое', 'ЛЭП');
    INSERT INTO "ShortCircuitPlace" ("ID", "Name", "Identifier") VALUES (2, 'Второе', 'ЛЭП');
    INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (1, 'кВ', 110);
    INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (2, 'КВ', 110);
    INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "SortOrder", "IsEnterprise") VALUES (1, 'А', 'ОЭС', 1, FALSE);
    INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "SortOrder", "IsEnterprise") VALUES (2, 'Б', 'оэс', 2, FALSE);
    INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise")
      VALUES (3, 'Предприятие', 'ОЭС', 1, 1, TRUE);
    INSERT INTO "Organization" ("ID", "Name", "Identifier", "SortOrder") VALUES (1, 'Корень', 'Орг', 1);
    INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder") VALUES (2, 'Дочерняя', 'ОРГ', 1, 1);
  )"_s);
  Restart();

  auto* groups = Book<TOVLRegistrationGroups>();
  ASSERT_EQ(groups->GetItemCount(), 2);
  // The later item keeps its own spelling "рз"; it neither takes over "РЗ" from the first one nor
  // ends up empty.
  EXPECT_EQ(groups->GetItemByID(2)->ConvertToString(), u"рз"_s);
  EXPECT_EQ(Book<TOVLShortCircuitPlaces>()->GetItems(1)->GetShortName(), u"ЛЭП"_s);
  auto* level = static_cast<TOVLVoltageClassifierItem*>(Book<TOVLVoltageClassifier>()->GetItemByID(2));
  EXPECT_EQ(level->ConvertToString(), u"110 КВ"_s);
  EXPECT_EQ(Book<TOVLTESNEnterprises>()->GetItemByID(2)->ConvertToString(), u"оэс"_s);
  EXPECT_TRUE(
      static_cast<TOVLTESNEnterprise*>(Book<TOVLTESNEnterprises>()->GetItemByID(3))->GetIsEnterprise());
  EXPECT_EQ(Book<TOVLOrganizations>()->GetItemByID(2)->ConvertToString(), u"ОРГ"_s);

  // The enterprise that shares the power system's name is no duplicate.
  const QStringList expected = {
      u"[TOVLRegistrationGroups]: Повторяющееся значение в базе данных (ID = 2): Группа учёта \"рз\" уже существует."_s,
      u"[TOVLVoltageClassifier]: Повторяющееся значение в базе данных (ID = 2): Напряжение \"110 КВ\" уже существует."_s,
      u"[TOVLOrganizations]: Повторяющееся значение в базе данных (ID = 2): Организация \"ОРГ\" уже существует."_s,
      u"[TOVLTESNEnterprises]: Повторяющееся значение в базе данных (ID = 2): Энергосистема \"оэс\" уже существует."_s,
      u"[TOVLShortCircuitPlaces]: Повторяющееся значение в базе данных (ID = 2): Место КЗ \"ЛЭП\" уже существует."_s,
  };
  // Both lists are sorted, so the order of the reports does not matter, but their number does: a
  // second report for the same row, or one for the enterprise with ID 3, would fail.
  QStringList logged = FLog->Entries();
  QStringList sortedExpected = expected;
  logged.sort();
  sortedExpected.sort();
  EXPECT_EQ(logged, sortedExpected);

  // The next save of the later item writes the stored key back, not an empty one.
  auto* second = static_cast<TOVLRegistrationGroup*>(groups->GetItemByID(2));
  // Changes the name and leaves the key alone, so the save has to write a key that was accepted on
  // reading although it repeats.
  second->SetName(u"Переименована"_s);
  Save({second, level});
  // Asked from the database itself, because the item in memory would show "рз" even if the row had
  // been overwritten with something else.
  EXPECT_EQ(Stored(u"SELECT \"Identifier\" FROM \"RegistrationGroup\" WHERE \"ID\" = ?"_s, {2}).toString(),
            u"рз"_s);
  EXPECT_EQ(Stored(u"SELECT \"Unit\" FROM \"Voltage\" WHERE \"ID\" = ?"_s, {2}).toString(), u"КВ"_s);

  // An edit is still refused.
  EXPECT_THROW(second->SetShortName(u"Рз"_s), EOVLDBUniqueConstraint);

  // A re-read updates the items in place; values they already hold are not checked again.
  const qsizetype before = FLog->Entries().size();
  // Reads into the existing items, without Restart. The count is compared with the one taken just
  // before, so the five reports of the first read do not disturb it.
  groups->Read();
  EXPECT_EQ(FLog->Entries().size(), before);
  EXPECT_EQ(groups->GetItemByID(2)->ConvertToString(), u"рз"_s);
}

// The tests above are parameterized, and this line is what creates them for the database backends.
OVL_INSTANTIATE_DB_SUITE(ClassifierStorageTest);

}  // namespace
