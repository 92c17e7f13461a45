// The registry as the start-up registration fills it: the books in their order with their names, kinds,
// texts and tables, and the user settings resolving their item IDs through the registered books.

#include "ClassifierTestSupport.h"

#include "Classifiers/OVLOrganizationTypeClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassClassifierU.h"
#include "Common/OVLObjectStorageU.h"
#include "Common/OVLSettingsFileU.h"
#include "Common/OVLUserSettingsU.h"
#include "ModelServices/OVLModelRegistrationU.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Gives each test a freshly registered set of books. The controller is reached through a global
// function, so whatever a test adds to the books has to be cleared again.
class ClassifierRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing first makes the registration start from an empty list, so that the positions match
    // the indexes of KRegistry.
    ClassifiersController()->Clear();
    RegisterModelClasses();
  }
  void TearDown() override {
    ClassifiersController()->Clear();
    // The item provider and the classifier storage are set globally, outside the controller, so
    // clearing the books does not reset them. Without these two calls, a later test could still
    // reach them.
    OVLSetUserSettingsItemProvider(nullptr);
    SetClassifierStorage(nullptr);
  }
};

// index, book class, book name
const std::pair<const char*, QString> KRegistry[] = {
    {"TOVLRegistrationGroups", u"Группы учёта"_s},
    {"TOVLSecondEquipmentNames", u"Стандартные функции VOR"_s},
    {"TOVLVoltageClassifier", u"Уровни напряжения"_s},
    {"TOVLEquipmentGroups", u"Комплексы оборудования"_s},
    {"TOVLOrganizationTypes", u"Типы организаций"_s},
    {"TOVLOrganizations", u"Организации"_s},
    {"TOVLEnergyObjectTypes", u"Типы энергообъектов"_s},
    {"TOVLTESNEnterprises", u"Энергосистемы"_s},
    {"TOVLExecutions", u"Исполнения"_s},
    {"TOVLPanelNames", u"Заводские наименования устройств VOR"_s},
    {"TOVLEstimations", u"Оценки"_s},
    {"TOVLStaffCulpabilitys", u"Организационные причины"_s},
    {"TOVLTechnicalReasons", u"Технические причины"_s},
    {"TOVLShortCircuitPlaces", u"Места короткого замыкания"_s},
    {"TOVLShortCircuitForms", u"Виды короткого замыкания"_s},
    {"TOVLIdlePeriods", u"Периоды неработоспособности"_s},
    {"TOVLTransmissionMediums", u"Среды передачи информации"_s},
    {"TOVLSecondEquipments", u"Функции устройств VOR"_s},
    {"TOVLVoltageClassClassifier", u"Уровни напряжения"_s},
    {"TOVLStaffCategories", u"Категории персонала"_s},
    {"TOVLSECardStaffCulpabilityClassifier", u"Организационные причины в карточке устройств VOR"_s},
    {"TOVLFunctionCardStaffCulpabilityClassifier", u"Организационные причины в карточке функций VOR"_s},
    {"TOVLSETypeCardStaffCulpabilityClassifier", u"Организационные причины в карточке комплексов VOR"_s},
    {"TOVLEventCards", u"События"_s},
    {"TOVLFunctionCards", u"Карточки функций VOR"_s},
    {"TOVLShortCircuits", u"Короткие замыкания"_s},
    {"TOVLEventCardAttachments", u"Вложения для событий"_s},
    {"TOVLSecondEquipmentCardClassifier", u"Карточки устройств VOR"_s},
    {"TOVLSecondEquipmentTypeCardClassifier", u"Карточки комплексов VOR"_s},
    {"TOVLTechnologicalAccountings", u"Тех. учет и анализ"_s},
    {"TOVLEnergyObjects", u"Энергообъекты"_s},
    {"TOVLPrimaryEquipments", u"Первичное оборудование"_s},
    {"TOVLSecondEquipmentPanels", u"Устройства VOR"_s},
    {"TOVLSecondEquipmentTypeClassifier", u"Комплексы VOR"_s},
};

// Turns the rows into one line each, such as "0 TOVLRegistrationGroups Группы учёта", so that two
// lists can be compared as one text. The index is filled in first; the class name and the book
// name then go in together, so a percent sign in one of them is not taken for a place marker.
QString Dump(const QList<std::tuple<int, QString, QString>>& ARows) {
  QStringList lines;
  for (const auto& [index, className, name] : ARows)
    lines.append(u"%1 %2 %3"_s.arg(index).arg(className, name));
  return lines.join(u'\n');
}

TEST_F(ClassifierRegistryTest, DumpListsTheBooksInRegistrationOrder) {
  QList<std::tuple<int, QString, QString>> expected;
  // The expected index is the position in KRegistry. A book put in the middle of the registration
  // therefore needs its row at the same place in the table, and moves the rows after it by one.
  int index = 0;
  for (const auto& [className, name] : KRegistry)
    expected.append({index++, QString::fromLatin1(className), name});
  QList<std::tuple<int, QString, QString>> actual;
  // Runs to the controller's own count and not to the table size, so that a surplus or a lacking
  // book shows up as a differing line.
  for (int i = 0; i < ClassifiersController()->GetItemCount(); ++i) {
    TBaseClassifier* book = ClassifiersController()->GetItem(i);
    actual.append({i, book->ClassName(), book->GetClassifierName()});
  }
  // Compared as one standard string because the test library then prints readable text and the
  // differing lines, which it would not do for a list of tuples.
  EXPECT_EQ(Dump(actual).toStdString(), Dump(expected).toStdString());
}

// The books of the registration table: kind, item class, the three texts and the table.
enum class TKind { Flat, Tree, SortedTree, Guid, Plain };
// One expected book. Book must also occur in KRegistry, because the test takes the position from
// there. Kind selects both the base class the item must have and the kind of attribute that names
// the table.
struct TBookRow {
  const char* Book;
  const char* Item;
  TKind Kind;
  QString ItemName;
  QString HintPart;
  const char* Table;  // nullptr: no table
};

// Covers a part of KRegistry. Books without a row here, such as TOVLEventCards, are checked for
// position, class and name by the dump test, but not for item class, texts or table.
const TBookRow KBooks[] = {
    {"TOVLRegistrationGroups", "TOVLRegistrationGroup", TKind::Flat, u"Группа учёта"_s, u"группу учёта"_s,
     "RegistrationGroup"},
    {"TOVLSecondEquipmentNames", "TOVLSecondEquipmentName", TKind::Flat, u"Стандартная функция VOR"_s,
     u"наименование устройства"_s, "SecondEquipmentNames"},
    {"TOVLVoltageClassifier", "TOVLVoltageClassifierItem", TKind::Plain, u"Уровень напряжения"_s,
     u"уровень напряжения"_s, "Voltage"},
    {"TOVLEquipmentGroups", "TOVLEquipmentGroup", TKind::Tree, u"Комплекс оборудования"_s,
     u"комплекс оборудования"_s, "EquipmentGroup"},
    {"TOVLOrganizationTypes", "TOVLOrganizationType", TKind::Flat, u"Тип организации"_s, u"тип организации"_s,
     "OrganizationType"},
    {"TOVLOrganizations", "TOVLOrganization", TKind::SortedTree, u"Организация"_s, u"организацию"_s,
     "Organization"},
    {"TOVLEnergyObjectTypes", "TOVLEnergyObjectType", TKind::Tree, u"Тип энергообъекта"_s,
     u"тип энергообъекта"_s, "EnergyObjectType"},
    {"TOVLTESNEnterprises", "TOVLTESNEnterprise", TKind::SortedTree, u"Энергосистема"_s, u"энергосистему"_s,
     "TESNEnterprise"},
    {"TOVLExecutions", "TOVLExecution", TKind::Flat, u"Исполнение"_s, u"исполнение"_s, "Execution"},
    {"TOVLPanelNames", "TOVLPanelName", TKind::Flat, u"Заводское наименование устройства VOR"_s,
     u"заводское наименование устройства VOR"_s, "PanelName"},
    {"TOVLEstimations", "TOVLEstimation", TKind::Flat, u"Оценка"_s, u"оценку"_s, "Estimation"},
    {"TOVLStaffCulpabilitys", "TOVLStaffCulpability", TKind::Tree, u"Организационная причина"_s, u"причина"_s,
     "StaffCulpability"},
    {"TOVLTechnicalReasons", "TOVLTechnicalReason", TKind::Tree, u"Техническая причина"_s,
     u"техническую причину"_s, "TechnicalReason"},
    {"TOVLShortCircuitPlaces", "TOVLShortCircuitPlace", TKind::Flat, u"Место короткого замыкания"_s,
     u"место замыкания"_s, "ShortCircuitPlace"},
    {"TOVLShortCircuitForms", "TOVLShortCircuitForm", TKind::Flat, u"Вид короткого замыкания"_s,
     u"вид замыкания"_s, "ShortCircuitForm"},
    {"TOVLIdlePeriods", "TOVLIdlePeriod", TKind::Plain, {}, u"\"\""_s, "IdlePeriod"},
    {"TOVLTransmissionMediums", "TOVLTransmissionMedium", TKind::Flat, u"Среда передачи информации"_s,
     u"Среды передачи информации"_s, "TransmissionMedium"},
    {"TOVLSecondEquipments", "TOVLSecondEquipment", TKind::Guid, u"Функция устройств VOR"_s,
     u"функция устройств VOR"_s, "SecondEquipment"},
    {"TOVLVoltageClassClassifier", "TOVLVoltageClassClassifierItem", TKind::Plain, u"Уровень напряжения"_s,
     u"уровень напряжения"_s, nullptr},
    {"TOVLStaffCategories", "TOVLStaffCategory", TKind::Flat, u"Категория персонала"_s,
     u"Категории персонала"_s, "StaffCategory"},
    {"TOVLTechnologicalAccountings", "TOVLTechnologicalAccounting", TKind::Flat, u"Тех. учет и анализ"_s,
     u"Тех. учет и анализ"_s, "TechnologicalAccounting"},
    {"TOVLEnergyObjects", "TOVLEnergyObject", TKind::Guid, u"Энергообъект"_s, u"энергообъект"_s,
     "EnergyObject"},
    {"TOVLPrimaryEquipments", "TOVLPrimaryEquipment", TKind::Guid, u"Первичное оборудование"_s,
     u"первичное оборудование"_s, "PrimaryEquipment"},
    {"TOVLSecondEquipmentPanels", "TOVLSecondEquipmentPanel", TKind::Guid, u"Устройства VOR"_s,
     u"устройство VOR"_s, "SecondEquipmentPanel"},
    {"TOVLSecondEquipmentTypeClassifier", "TOVLSecondEquipmentType", TKind::Flat, u"Комплекс VOR"_s,
     u"Комплексы VOR"_s, "SecondEquipmentType"},
};

// Maps a kind to the base class that its items must at least inherit from. A more derived class
// passes this check too, so the test adds exclusions for Flat and Tree; for Plain the base is the
// general item class and says little by itself.
TClass KindBase(TKind AKind) {
  switch (AKind) {
    case TKind::Flat:
      return TBaseNameClassifierItem::ClassInfo();
    case TKind::Tree:
      return TBaseNameHierarchyClassifierItem::ClassInfo();
    case TKind::SortedTree:
      return TBaseSortedNameHierarchyClassifierItem::ClassInfo();
    case TKind::Guid:
      return TBaseNameClassifierItemWithGuid::ClassInfo();
    case TKind::Plain:
      return TBaseClassifierItem::ClassInfo();
  }
  // Reached just for a value outside the enumerators, since each of the five kinds returns above.
  return nullptr;
}

TEST_F(ClassifierRegistryTest, BooksCarryTheirKindTextsAndTables) {
  for (const TBookRow& row : KBooks) {
    // Adds the book name to the failures of this round; the checks below share the same lines for
    // all rows and could not be told apart otherwise.
    SCOPED_TRACE(row.Book);
    TClass bookClass = TClassRegistry::Find(QString::fromLatin1(row.Book));
    // The distance from the start of KRegistry is the book's index: TOVLOrganizations is the sixth
    // row, so it gives 5. A name that is not in the table would give the index just past the last
    // row.
    TBaseClassifier* book = ClassifiersController()->GetItem(
        static_cast<int>(std::find_if(std::begin(KRegistry), std::end(KRegistry),
                                      [&](const auto& r) { return qstrcmp(r.first, row.Book) == 0; }) -
                         std::begin(KRegistry)));
    // Ends the test on a mismatch, because the remaining checks would compare this row with some
    // other book.
    ASSERT_EQ(book->ClassName(), QString::fromLatin1(row.Book));
    // Books of other areas may still be placeholders here; they carry the name and position only.
    if (!bookClass || book->GetItemClass() == TBaseClassifierItem::ClassInfo()) continue;

    // From here on bookClass is not null and the item class is more specific than the general
    // base, so both can be asked for their attributes.
    TClass itemClass = book->GetItemClass();
    EXPECT_EQ(itemClass->Name(), QString::fromLatin1(row.Item));
    // The lookup by name must return the very class the book creates its items from, not just one
    // with an equal name.
    EXPECT_EQ(TClassRegistry::Find(QString::fromLatin1(row.Item)), itemClass);
    EXPECT_TRUE(itemClass->InheritsFrom(KindBase(row.Kind)));
    // The base class check accepts derived classes, so an item class with a GUID base could pass
    // as Flat. This rules it out, and the next block does the same for a sorted tree item entered
    // as Tree.
    if (row.Kind == TKind::Flat) {
      EXPECT_FALSE(itemClass->InheritsFrom(TBaseNameClassifierItemWithGuid::ClassInfo()));
    }
    if (row.Kind == TKind::Tree) {
      EXPECT_FALSE(itemClass->InheritsFrom(TBaseSortedNameHierarchyClassifierItem::ClassInfo()));
    }
    EXPECT_EQ(book->CreateItem(true)->GetItemName(), row.ItemName);
    EXPECT_EQ(book->GetItemHintPart(), row.HintPart);

    const bool tree = row.Kind == TKind::Tree || row.Kind == TKind::SortedTree;
    // Tree and SortedTree books name their table in the hierarchy attribute; Flat, Guid and Plain
    // books use the simple one. Asking for the wrong kind would return null and look like a
    // missing table.
    const TOVLAttribute* bookTable = bookClass->FindAttribute(
        tree ? TOVLAttributeKind::HierarchyClassifierDALSupport : TOVLAttributeKind::ClassifierDALSupport);
    const TOVLAttribute* itemTable =
        itemClass->FindAttribute(tree ? TOVLAttributeKind::HierarchyClassifierItemDALSupport
                                      : TOVLAttributeKind::ClassifierItemDALSupport);
    // A row without a table requires both attributes to be absent, then skips the name checks,
    // which need them. TOVLVoltageClassClassifier is the one such row.
    if (!row.Table) {
      EXPECT_EQ(bookTable, nullptr);
      EXPECT_EQ(itemTable, nullptr);
      continue;
    }
    ASSERT_NE(bookTable, nullptr);
    ASSERT_NE(itemTable, nullptr);
    // Book and item each carry the table name in an attribute of their own, so both are compared;
    // a change to one of them alone fails here.
    EXPECT_EQ(bookTable->TableName, QString::fromLatin1(row.Table));
    EXPECT_EQ(itemTable->TableName, QString::fromLatin1(row.Table));
  }
}

// The own properties of the items as undo, exchange and the import review see them.
struct TOwnProperty {
  // Class and property names are matched exactly. The flag is called Actual in several classes but
  // IsActual in TOVLStaffCategory.
  const char* Item;
  const char* Property;
  QString Caption;  // empty: no caption
  bool Undo;
  // True for a property with either import marker, the one for plain values or the one for linked
  // objects.
  bool Exchanged;
};

// The markers are independent of each other: Actual of TOVLPanelName can be undone but is not
// exchanged, while Ident of TOVLVoltageClassifierItem is exchanged without undo. Neither has a
// caption.
const TOwnProperty KOwnProperties[] = {
    {"TOVLRegistrationGroup", "Actual", u"Актуальность"_s, true, true},
    {"TOVLSecondEquipmentName", "RegistrationGroup", u"Группа учёта"_s, true, true},
    {"TOVLPanelName", "Execution", u"Исполнение"_s, true, true},
    {"TOVLPanelName", "Producer", u"Производители"_s, true, true},
    {"TOVLPanelName", "Actual", {}, true, false},
    {"TOVLStaffCulpability", "Actual", u"Актуальность"_s, true, true},
    {"TOVLTechnicalReason", "Actual", u"Актуальность"_s, true, true},
    {"TOVLTransmissionMedium", "Actual", {}, true, false},
    {"TOVLStaffCategory", "IsActual", u"Актуальность"_s, true, true},
    {"TOVLOrganization", "OrganizationType", u"Тип организации"_s, true, true},
    {"TOVLTESNEnterprise", "IsEnterprise", u"Предприятие"_s, true, true},
    {"TOVLVoltageClassifierItem", "VoltageUnit", u"Единица измерения"_s, true, true},
    {"TOVLVoltageClassifierItem", "VoltageValue", u"Значение"_s, true, true},
    {"TOVLVoltageClassifierItem", "Ident", {}, false, true},
};

// Checks in both directions. The first loop looks for each table row in the classes, the second
// looks for each declared property of the listed classes in the table, so a new property fails the
// test until it gets a row.
TEST_F(ClassifierRegistryTest, OwnPropertiesCarryTheirMarkers) {
  for (const TOwnProperty& p : KOwnProperties) {
    SCOPED_TRACE(std::string(p.Item) + "." + p.Property);
    TClass itemClass = TClassRegistry::Find(QString::fromLatin1(p.Item));
    ASSERT_NE(itemClass, nullptr);
    const TPropertyInfo* property = itemClass->FindProperty(QString::fromLatin1(p.Property));
    ASSERT_NE(property, nullptr);
    // The property has to be declared by the item class itself; one inherited from a base class
    // under the same name does not count.
    EXPECT_EQ(property->DeclaringClass(), itemClass);
    const TOVLAttribute* info = property->FindAttribute(TOVLAttributeKind::PropertyInfo);
    // A property without the information attribute is treated as having an empty caption, so the
    // rows with {} accept a missing attribute as well as an empty text.
    EXPECT_EQ(info ? info->PropertyDescription : QString(), p.Caption);
    EXPECT_EQ(property->HasAttribute(TOVLAttributeKind::UndoField), p.Undo);
    EXPECT_EQ(property->HasAttribute(TOVLAttributeKind::ClassifierXMLImport) ||
                  property->HasAttribute(TOVLAttributeKind::ClassifierXMLImportLinkedObject),
              p.Exchanged);
  }
  // Every own property of these items is in the table.
  for (const char* item :
       {"TOVLRegistrationGroup", "TOVLSecondEquipmentName", "TOVLPanelName", "TOVLStaffCulpability",
        "TOVLTechnicalReason", "TOVLTransmissionMedium", "TOVLStaffCategory", "TOVLOrganization",
        "TOVLTESNEnterprise", "TOVLVoltageClassifierItem"}) {
    // The result of Find can be used without a check: each of these classes has a row in
    // KOwnProperties, and the assertion in the first loop would have ended the test had one been
    // unknown. DeclaredProperties is compared, so inherited properties need no row.
    for (const auto& property : TClassRegistry::Find(QString::fromLatin1(item))->DeclaredProperties()) {
      const bool listed =
          std::any_of(std::begin(KOwnProperties), std::end(KOwnProperties), [&](const TOwnProperty& p) {
            // Both names have to match, since "Actual" alone occurs in the rows of several
            // classes.
            return qstrcmp(p.Item, item) == 0 && property->Name() == QString::fromLatin1(p.Property);
          });
      EXPECT_TRUE(listed) << item << "." << property->Name().toStdString();
    }
  }
}

TEST_F(ClassifierRegistryTest, OnlyTheVoltageClassesStartFilled) {
  for (int i = 0; i < ClassifiersController()->GetItemCount(); ++i) {
    TBaseClassifier* book = ClassifiersController()->GetItem(i);
    SCOPED_TRACE(book->ClassName().toStdString());
    // No book is read in this test, so what is counted comes from the registration alone: six
    // items in the voltage class book and none elsewhere.
    EXPECT_EQ(book->GetItemCount(), book->InheritsFrom(TOVLVoltageClassClassifier::ClassInfo()) ? 6 : 0);
  }
}

TEST_F(ClassifierRegistryTest, UserSettingsResolveItemsThroughTheBooks) {
  auto* types = ClassifiersController()->Get<TOVLOrganizationTypes>();
  auto* organizations = ClassifiersController()->Get<TOVLOrganizations>();
  auto* systems = ClassifiersController()->Get<TOVLTESNEnterprises>();
  auto* dispatchType = static_cast<TOVLOrganizationType*>(
      AddNamedItem(*types, u"Субъект оперативно-диспетчерского управления"_s));
  auto* dispatcher = static_cast<TOVLOrganization*>(AddNamedItem(*organizations, u"ОДУ"_s));
  // The type decides the role. With this one the same organization is expected below as the
  // dispatching organization, while the managing one stays null.
  dispatcher->SetOrganizationType(dispatchType);
  // IDs are set by hand because nothing is saved here. The user settings store just these numbers,
  // 5 for the organization and 9 for the power system below the root.
  dispatcher->SetID(5);
  TBaseClassifierItem* root = AddNamedItem(*systems, u"ОЭС"_s);
  root->SetID(1);
  TBaseClassifierItem* system = AddNamedChild(root, u"Свердл"_s);
  system->SetID(9);

  QTemporaryDir folder;
  // The old settings object is released before the configuration moves to the temporary folder, so
  // that the next OVLUserSettings call creates one on the new file.
  TOVLUserSettings::ReleaseInstance();
  OVLConfig(folder.filePath(u"OVLClient.ini"_s));
  TOVLUserSettings* settings = OVLUserSettings();
  settings->SetUserOrganizationID(5);
  settings->SetUserTESNEnterpriseID(9);
  EXPECT_EQ(settings->GetUserOrganization(), dispatcher);
  EXPECT_EQ(settings->GetUserDispatchingOrganization(), dispatcher);
  EXPECT_EQ(settings->GetUserManagingOrganization(), nullptr);
  EXPECT_EQ(settings->GetUserTESNEnterprise(), system) << "a power system below the roots";
  // The opposite direction: an item is handed over and its ID, 1, must come out.
  settings->SetUserTESNEnterprise(root);
  EXPECT_EQ(settings->UserTESNEnterpriseID(), 1);

  // No organization has the ID 6, so the lookup must give null and not the item found before.
  // Together with -1 for the power system, the filter settings count as absent.
  settings->SetUserOrganizationID(6);
  settings->SetUserTESNEnterpriseID(-1);
  EXPECT_EQ(settings->GetUserOrganization(), nullptr);
  EXPECT_FALSE(settings->GetHasFilterSettings());
  // Settings first, then the file they use. The folder is deleted when the test returns, so the
  // file must be closed by then.
  TOVLUserSettings::ReleaseInstance();
  OVLCloseConfigIniFile();
}

}  // namespace
