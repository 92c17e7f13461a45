// Importing read items into the books and the database, on each backend: new objects with what they
// depend on, merges with their link rows, event cards with their sub-cards, locks, loops through the
// file, the order question, a failure half-way, and the non-storing import of a conflict export.

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLEventCardLocksManagerU.h"
#include "Export/OVLXMLProcessorsU.h"
#include "Import/OVLExchangeRegistrationU.h"
#include "Import/OVLImportHelperU.h"
#include "Import/OVLOneItemImporterU.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestInstallation.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// GUIDs of the seed and the files: {00000000-0000-0000-0000-0000000000NN}.
QString G(int ANumber) { return u"{00000000-0000-0000-0000-%1}"_s.arg(ANumber, 12, 10, QLatin1Char('0')); }

// An energy object, two lines, a device with a function on line 1, and card 42 with two function cards on
// one short circuit; function card 1 has a technical reason and a culpability line.
const char16_t* const KSeed =
    uR"(
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (1, 'Тип 1', 'Тип1');
  INSERT INTO "Organization" ("ID", "Name", "Identifier") VALUES (1, 'ОДУ Юга', 'ОДУ');
  INSERT INTO "StaffCategory" ("ID", "Name", "Identifier", "IsActual") VALUES (1, 'По умолчанию', '00', TRUE);
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Правильная', 'П');
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (2, 'Отказ', 'НО');
  INSERT INTO "TechnicalReason" ("ID", "Name", "Identifier", "Actual") VALUES (1, 'Старение', 'Старение', TRUE);
  INSERT INTO "StaffCulpability" ("ID", "Name", "Identifier", "Actual") VALUES (1, 'Ошибка', 'Ошибка', TRUE);
  INSERT INTO "ShortCircuitForm" ("ID", "Name", "Identifier") VALUES (1, 'Однофазное', 'К1');
  INSERT INTO "ShortCircuitPlace" ("ID", "Name", "Identifier") VALUES (1, 'Линия', 'ВЛ');
  INSERT INTO "ShortCircuitPlace" ("ID", "Name", "Identifier") VALUES (2, 'Кабель', 'КЛ');
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID") VALUES (1, 'ПС 1', 'ПС-1', '{00000000-0000-0000-0000-000000000001}');
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "GUID") VALUES (1, 'Линия 1', 'Л-1', '{00000000-0000-0000-0000-000000000002}');
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "GUID") VALUES (2, 'Линия 2', 'Л-2', '{00000000-0000-0000-0000-000000000003}');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "GUID") VALUES (1, 'ШЭ-1', 'ШЭ-1', '{00000000-0000-0000-0000-000000000004}');
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "GUID", "SecondEquipmentPanelID") VALUES (1, 'ДЗ', 'ДЗ', '{00000000-0000-0000-0000-000000000005}', 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (1, 1);
  INSERT INTO "EventCard" ("ID", "GUID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (42, '{00000000-0000-0000-0000-000000000006}', 'Отключение', 1, FALSE);
  INSERT INTO "ShortCircuit" ("ID", "EventCardID", "ShortCircuitFormID", "ShortCircuitPlaceID", "ShortCircuitCount") VALUES (1, 42, 1, 1, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "GUID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID", "ShortCircuitID") VALUES (1, 42, '{00000000-0000-0000-0000-000000000007}', 1, 1, FALSE, 2, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "GUID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID", "ShortCircuitID") VALUES (2, 42, '{00000000-0000-0000-0000-000000000008}', 2, 1, TRUE, 2, 1);
  INSERT INTO "FunctionCard_TechnicalReasons" ("FunctionCardID", "TechnicalReasonID") VALUES (1, 1);
  INSERT INTO "FunctionCard_StaffCulpabilities" ("ID", "FunctionCardID", "StaffCulpabilityID", "StaffCategoryID", "OrganizationID") VALUES (1, 1, 1, 1, 1);
)";

// The tables an import may write.
const QStringList KTables = {u"OrganizationType"_s,
                             u"Organization"_s,
                             u"EnergyObject"_s,
                             u"PrimaryEquipment"_s,
                             u"PrimaryEquipment_EnergyObject"_s,
                             u"SecondEquipment"_s,
                             u"SecondEquipment_PrimaryEquipments"_s,
                             u"EventCard"_s,
                             u"ShortCircuit"_s,
                             u"FunctionCard"_s,
                             u"SecondEquipmentCard"_s,
                             u"SecondEquipmentTypeCard"_s,
                             u"FunctionCard_TechnicalReasons"_s,
                             u"FunctionCard_StaffCulpabilities"_s,
                             u"EventCardLocks"_s};

// Card 42 as a file has it: function card 7 on a short circuit of place APlace7, function card 8 on one of
// place ВЛ (or none); ADescription its description.
QString Card42(const QString& APlace7, bool AWithCard8, const QString& ADescription = u"Отключение"_s) {
  // The number 11 exists only inside the file: the function card names it in its ShortCircuit
  // element, while the seeded row is 1. A match therefore has to rest on the values (form, place,
  // count), not on this number.
  QString circuits =
      u"<Item ClassName=\"TOVLShortCircuit\"><ID>11</ID><ShortCircuitForm>К1</ShortCircuitForm>"
      u"<ShortCircuitPlace>"_s +
      APlace7 + u"</ShortCircuitPlace><ShortCircuitCount>1</ShortCircuitCount></Item>"_s;
  // Repeats the seeded function card 1 value by value: number 1, no repeated action, estimation
  // НО, reason Старение and one culpability line. With place ВЛ nothing in this card differs from
  // the seed, so a difference a caller wants comes from APlace7 or ADescription.
  QString functions =
      u"<Item ClassName=\"TOVLFunctionCard\"><GUID>"_s + G(7) +
      u"</GUID><Number>1</Number><SecondEquipmentGUID>"_s + G(5) +
      u"</SecondEquipmentGUID><RepeatedAction>false</RepeatedAction><ShortCircuit>11</ShortCircuit>"
      u"<Estimation>НО</Estimation><TechnicalResons><Item>Старение</Item></TechnicalResons>"
      u"<StaffCulpubilities><Item><StaffCulpability>Ошибка</StaffCulpability>"
      u"<StaffCategory>00</StaffCategory><Organization>ОДУ</Organization></Item>"
      u"</StaffCulpubilities><Conflicts/></Item>"_s;
  // Card 8 gets a short circuit item of its own, 12, with the values of the stored one, whereas in
  // the seed both function cards point to row 1. With APlace7 = КЛ the file thus splits what the
  // database shares.
  if (AWithCard8) {
    circuits +=
        u"<Item ClassName=\"TOVLShortCircuit\"><ID>12</ID><ShortCircuitForm>К1</ShortCircuitForm>"
        u"<ShortCircuitPlace>ВЛ</ShortCircuitPlace><ShortCircuitCount>1</ShortCircuitCount></Item>"_s;
    functions += u"<Item ClassName=\"TOVLFunctionCard\"><GUID>"_s + G(8) +
                 u"</GUID><Number>2</Number><SecondEquipmentGUID>"_s + G(5) +
                 u"</SecondEquipmentGUID><RepeatedAction>true</RepeatedAction><ShortCircuit>12</ShortCircuit>"
                 u"<Estimation>НО</Estimation><TechnicalResons/><StaffCulpubilities/><Conflicts/></Item>"_s;
  }
  // The function cards come before the short circuits in the text, so the references 11 and 12 are
  // met before the items they name.
  return u"<Item ClassName=\"TOVLEventCard\"><GUID>"_s + G(6) + u"</GUID><PrimaryEquipmentGUID>"_s + G(2) +
         u"</PrimaryEquipmentGUID><Description>"_s + ADescription +
         u"</Description><NeedCorrect>false</NeedCorrect><FunctionCardItems>"_s + functions +
         u"</FunctionCardItems><SecondEquipmentCards/><SecondEquipmentTypeCards/><ShortCircuitItems>"_s +
         circuits + u"</ShortCircuitItems></Item>"_s;
}

// GUID 10 is not in the seed, so this object is new to the database. Built by G at start-up, which
// needs no other state than its argument.
const QString KNewEnergyObject = u"<Item ClassName=\"TOVLEnergyObject\"><GUID>"_s + G(10) +
                                 u"</GUID><Name>ПС 10</Name><Identifier>ПС-10</Identifier></Item>"_s;
// Names its energy object by GUID 10 alone, which the seed does not have, so the reference can be
// resolved only when KNewEnergyObject is loaded from the same file.
const QString KNewLine =
    u"<Item ClassName=\"TOVLPrimaryEquipment\"><GUID>"_s + G(11) +
    u"</GUID><Name>Линия 10</Name><Identifier>Л-10</Identifier><EnergyObjects><Item>"_s + G(10) +
    u"</Item></EnergyObjects><DispatchersAuthorityItems/><TechnologicalAuthorityItems/></Item>"_s;

// Holds the seeded installation, the time zone and the helpers shared by the tests. A usual run
// loads a file, checks the item's status, sets the decisions, imports, and then compares both the
// tables and the objects in the books.
class ImportOneItemTest : public TOVLInstallationTest {
 protected:
  // The list names the seeded tables that have an ID column, which the seed fills with explicit
  // numbers. The two link tables without such a column, SecondEquipment_PrimaryEquipments and
  // FunctionCard_TechnicalReasons, are left out.
  ImportOneItemTest()
      : TOVLInstallationTest(
            QString::fromUtf16(KSeed),
            {u"OrganizationType"_s, u"Organization"_s, u"StaffCategory"_s, u"Estimation"_s,
             u"TechnicalReason"_s, u"StaffCulpability"_s, u"ShortCircuitForm"_s, u"ShortCircuitPlace"_s,
             u"EnergyObject"_s, u"PrimaryEquipment"_s, u"SecondEquipmentPanel"_s, u"SecondEquipment"_s,
             u"EventCard"_s, u"ShortCircuit"_s, u"FunctionCard"_s, u"FunctionCard_StaffCulpabilities"_s}) {}
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    // Returning from SetUp does not stop GoogleTest from running the test body, which is why each
    // test repeats this check as its first line.
    if (!IsInstalled()) return;
    // Zone 0 keeps times in messages independent of the machine: the lock test expects 14:05 in
    // the text for a timestamp set to 14:05.
    FZone.emplace(&TOVLUserSettings::UserTimeZone, &TOVLUserSettings::SetUserTimeZone, 0);
    // The import helper is reached through a global function and may already be set up by an
    // earlier test. A processor for this one class is taken as the sign that all the classes were
    // registered.
    if (!OVLImportHelper()->GetImportProcessor(TOVLEnergyObject::ClassInfo())) RegisterExchangeClasses();
    Restart();
  }
  void TearDown() override {
    // The import items point to objects of the books through GetOriginalObject, so they go first,
    // before the base class takes the installation down. The calls are also made when SetUp
    // returned early; resetting an empty optional does nothing.
    OVLImportHelper()->Clear();
    FZone.reset();
    TOVLInstallationTest::TearDown();
  }

  // Reads a file of the given book elements, each "Book" -> its items.
  static void Load(const QList<QPair<QString, QString>>& ABooks) {
    QString text = u"<?xml version=\"1.0\"?><OVLImport Version=\"1.0\" Format=\"2\">"_s;
    // Books are written in the order of the list, so a caller also decides which book the reader
    // meets first.
    for (const auto& [book, items] : ABooks) text += u"<"_s + book + u">"_s + items + u"</"_s + book + u">"_s;
    text += u"</OVLImport>"_s;
    QBuffer buffer;
    // The XML declaration names no encoding, which means UTF-8, so the Cyrillic text has to be
    // converted to exactly that.
    buffer.setData(text.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    OVLImportHelper()->LoadImportData(buffer);
  }
  static TOVLImportItem* Item(TClass AClass, int AnIndex = 0) {
    // An index past the end gives a null pointer instead of an assertion, because value() falls
    // back to a default. Callers dereference the result directly, so the loaded file must contain
    // the item they ask for.
    return OVLImportHelper()->GetImportItems(AClass).value(AnIndex);
  }
  template <class TBook>
  static TBook* Book() {
    return ClassifiersController()->Get<TBook>();
  }
  TOVLEventCard* Card42InMemory() {
    // The cast relies on the book of event cards holding objects of this class. The card is looked
    // up by its seeded ID at each call, so no pointer is kept between steps.
    return static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->GetItemByID(42));
  }

  int Rows(const QString& ATable, const QString& AWhere = {}, const QVariantList& AValues = {}) {
    // AWhere is pasted into the statement as it stands, while AValues are bound to its question
    // marks in order; table names are quoted because they are in mixed case.
    QSqlQuery rows = Connection().Exec(u"SELECT COUNT(*) FROM \""_s + ATable + u"\""_s +
                                           (AWhere.isEmpty() ? QString() : u" WHERE "_s + AWhere),
                                       AValues);
    // If no row can be read the result is -1, which no expected count equals. A 0 here would let
    // checks that rows are gone pass for the wrong reason.
    return rows.next() ? rows.value(0).toInt() : -1;
  }
  QList<int> Ids(const QString& AStatement, const QVariantList& AValues = {}) {
    QList<int> result;
    QSqlQuery rows = Connection().Exec(AStatement, AValues);
    while (rows.next()) result.append(rows.value(0).toInt());
    // Sorted, so that a comparison does not depend on the order in which a backend returns rows.
    // Duplicates stay: a link row inserted twice would give {1, 1, 2} and not {1, 2}.
    std::sort(result.begin(), result.end());
    return result;
  }
  // Every table an import writes and every book, counted.
  QStringList State() {
    QStringList state;
    // Entries look like "OrganizationType 1". Only counts are compared, so a changed value in an
    // existing row does not show here; tests that care about values check them separately.
    for (const QString& table : KTables) state.append(table + u' ' + QString::number(Rows(table)));
    TClassifierController* books = ClassifiersController();
    for (int i = 0; i < books->GetItemCount(); ++i)
      state.append(books->GetItem(i)->ClassName() + u' ' +
                   QString::number(books->GetItem(i)->GetFlatItemCount()));
    return state;
  }
  bool IsPostgreSQL() const { return GetParam() == TDbBackend::PostgreSQL; }
  // The holder has the test's own connection but another name, which lets one process play the
  // second client.
  TOVLLockHolder Other() { return {&Connection(), u"другой клиент"_s}; }

  // Function card 7 takes the imported short circuit (place КЛ); card 8 shares the stored one or has none.
  void TakeImportedShortCircuit(bool AShared) {
    // With AShared the file has function card 8 on a short circuit equal to the stored one;
    // without it the file has no card 8 at all. A failed ASSERT in this helper returns only from
    // the helper, so callers make it their last step.
    Load({{u"TOVLEventCards"_s, Card42(u"КЛ"_s, AShared)}});
    TOVLImportItem* card = Item(TOVLEventCard::ClassInfo());
    ASSERT_EQ(card->GetStatus(), istExistDifferent);
    TOVLImportItem* function = nullptr;
    // The card's children can also be items without an imported side, so the function card is
    // found by class and GUID on the imported object, not by its position.
    for (const auto& child : card->GetChildItems())
      if (auto* imported = ObjectCast<TOVLFunctionCard>(child->GetImportObject());
          imported && imported->GetGUID() == QUuid(G(7)))
        function = child.get();
    ASSERT_NE(function, nullptr);
    ASSERT_EQ(function->GetStatus(), istExistDifferent);
    // The short circuit is chosen through attributes of the function card. The form is К1 on both
    // sides; it is the place, ВЛ stored and КЛ in the file, that makes the difference.
    function->SetAttributeDiffAction(u"ShortCircuitFormShortName"_s, daUseImported);
    function->SetAttributeDiffAction(u"ShortCircuitPlaceShortName"_s, daUseImported);
    // The decision is needed on the child as well as on its attributes, and both are set before
    // the parent card is imported, since the import call is made for the parent only.
    function->SetDiffAction(daChecked);
    // The second argument asks for the result to be stored; the test of the conflict export passes
    // false. On failure the item's first message is printed.
    ASSERT_TRUE(OVLImportHelper()->ImportOneItem(*card, true)) << card->GetMessages()->First().toStdString();
    // Row 1 may go only when no function card points to it any more. In the shared case card 2
    // still does.
    EXPECT_EQ(Rows(u"ShortCircuit"_s, u"\"ID\" = 1"_s), AShared ? 1 : 0);
    EXPECT_EQ(Rows(u"ShortCircuit"_s, u"\"EventCardID\" = 42 AND \"ShortCircuitPlaceID\" = 2"_s), 1);
    // The function card keeps its ID 1 and is repointed, not deleted and inserted again. The inner
    // SELECT must give one row, which the check before it makes sure of for card 42.
    EXPECT_EQ(Rows(u"FunctionCard"_s,
                   u"\"ID\" = 1 AND \"ShortCircuitID\" = (SELECT \"ID\" FROM \"ShortCircuit\" "
                   u"WHERE \"ShortCircuitPlaceID\" = 2)"_s),
              1);
    // The card's list keeps what its cards point to.
    const TOVLEventCard* stored = Card42InMemory();
    for (const TOVLFunctionCard* kept : stored->GetFunctionCards())
      if (kept->GetShortCircuit()) {
        EXPECT_TRUE(stored->GetShortCircuits().Contains(kept->GetShortCircuit()));
      }
    // Shared: the stored one of card 2 plus the new one of card 1 make 2. Not shared: the old one
    // is gone and only the new one is left.
    EXPECT_EQ(stored->GetShortCircuits().GetCount(), AShared ? 2 : 1);
  }

  // An optional, so that the setting takes effect in SetUp and is given back in TearDown, not when
  // the fixture object is built and destroyed.
  std::optional<TScopedUserSetting<int>> FZone;
};

// Only the line is handed to the import; the energy object has to come along because the line
// refers to it.
TEST_P(ImportOneItemTest, ANewLineBringsItsNewEnergyObjectAndALinkRow) {
  if (!IsInstalled()) return;
  Load({{u"TOVLEnergyObjects"_s, KNewEnergyObject}, {u"TOVLPrimaryEquipments"_s, KNewLine}});
  TOVLImportItem* line = Item(TOVLPrimaryEquipment::ClassInfo());
  ASSERT_EQ(line->GetStatus(), istNotExist);
  EXPECT_TRUE(OVLImportHelper()->ImportOneItem(*line, true));

  EXPECT_EQ(Rows(u"EnergyObject"_s, u"\"GUID\" = ?"_s, {G(10)}), 1);
  EXPECT_EQ(Rows(u"PrimaryEquipment"_s, u"\"GUID\" = ?"_s, {G(11)}), 1);
  // The database gives out the IDs, so both sides are looked up by GUID. Two empty lists would
  // also be equal, but the two counts above rule that out.
  EXPECT_EQ(
      Ids(u"SELECT \"EnergyObjectID\" FROM \"PrimaryEquipment_EnergyObject\" WHERE \"PrimaryEquipmentID\" "
          u"= (SELECT \"ID\" FROM \"PrimaryEquipment\" WHERE \"GUID\" = ?)"_s,
          {G(11)}),
      Ids(u"SELECT \"ID\" FROM \"EnergyObject\" WHERE \"GUID\" = ?"_s, {G(10)}));
  // This item was never passed to ImportOneItem, yet it must be marked complete as well, or a
  // later pass could try to insert it again.
  TOVLImportItem* object = Item(TOVLEnergyObject::ClassInfo());
  EXPECT_EQ(object->GetStatus(), istImportComplete);
  EXPECT_EQ(line->GetStatus(), istImportComplete);
  EXPECT_EQ(line->GetMessages()->GetCount(), 1);
  EXPECT_TRUE(line->GetMessages()->Contains(u"Запись успешно импортирована"_s));
  // The books hold the new objects, the line pointing at the stored energy object.
  auto* stored = static_cast<TOVLPrimaryEquipment*>(line->GetOriginalObject());
  ASSERT_NE(stored, nullptr);
  // The item's original object must be the one that belongs to the book, not the copy read from
  // the file.
  EXPECT_EQ(stored->GetClassifier(), Book<TOVLPrimaryEquipments>());
  ASSERT_EQ(stored->GetEnergyObjectsList().GetCount(), 1);
  // The pointers are compared, not the GUIDs: a link to the file's own copy of the energy object
  // would have the right GUID and still be wrong.
  EXPECT_EQ(stored->GetEnergyObjectsList().GetItem(0), object->GetOriginalObject());
  EXPECT_EQ(Book<TOVLEnergyObjects>()->GetItemByID(stored->GetEnergyObjectsList().GetItem(0)->GetID()),
            object->GetOriginalObject());
}

// The file's organization type claims ID 1, which the seed gives to Тип1, but its identifier is
// Тип2. It must become a second row under another ID and leave row 1 as it was.
TEST_P(ImportOneItemTest, ANewItemIsInsertedWhateverIdTheSenderGaveIt) {
  if (!IsInstalled()) return;
  Load(
      {{u"TOVLOrganizationTypes"_s,
        u"<Item ClassName=\"TOVLOrganizationType\"><ID>1</ID><Name>Другой</Name><Identifier>Тип2</Identifier></Item>"_s}});
  ASSERT_TRUE(OVLImportHelper()->ImportOneItem(*Item(TOVLOrganizationType::ClassInfo()), true));
  EXPECT_EQ(Rows(u"OrganizationType"_s), 2);
  EXPECT_EQ(Rows(u"OrganizationType"_s, u"\"ID\" = 1 AND \"Identifier\" = 'Тип1'"_s), 1);
}

TEST_P(ImportOneItemTest, MergingAListKeepsOrReplacesTheStoredLinkRows) {
  if (!IsInstalled()) return;
  const QString function =
      u"<Item ClassName=\"TOVLSecondEquipment\"><SecondEquipmentPanelGUID>"_s + G(4) +
      u"</SecondEquipmentPanelGUID><GUID>"_s + G(5) +
      u"</GUID><Name>ДЗ из файла</Name><Identifier>ДЗ</Identifier><PrimaryEquipments><Item>"_s + G(3) +
      u"</Item></PrimaryEquipments><IdlePeriods/></Item>"_s;
  const QString rows =
      u"SELECT \"PrimaryEquipmentID\" FROM \"SecondEquipment_PrimaryEquipments\" WHERE "
      u"\"SecondEquipmentID\" = 1"_s;
  // In this order: the merge keeps line 1 and adds line 2; taking the imported list leaves line 2 alone.
  const struct {
    TOVLDiffAction Action;
    QList<int> Rows;
  } cases[] = {{daMerge, {1, 2}}, {daUseImported, {2}}};
  // The rounds build on each other: the first leaves the links {1, 2}, and the second starts from
  // these and must remove 1. Swapped, the merge would start from {2} and could not give {1, 2}.
  for (const auto& c : cases) {
    SCOPED_TRACE(OVLDiffActionName(c.Action).toStdString());
    // Loaded anew in each round, so that the file is compared with what the round before stored.
    // The second time the item still differs, by the links {1, 2} against {2} and by the name.
    Load({{u"TOVLSecondEquipments"_s, function}});
    TOVLImportItem* item = Item(TOVLSecondEquipment::ClassInfo());
    ASSERT_EQ(item->GetStatus(), istExistDifferent);
    item->SetAttributeDiffAction(u"PrimaryEquipments"_s, c.Action);
    EXPECT_TRUE(OVLImportHelper()->ImportOneItem(*item, true));
    EXPECT_EQ(Ids(rows), c.Rows);
    const auto* stored = static_cast<TOVLSecondEquipment*>(item->GetOriginalObject());
    EXPECT_EQ(stored->GetPrimaryEquipments().GetCount(), c.Rows.size());
    // Undecided: the stored value stays.
    EXPECT_EQ(stored->GetName(), u"ДЗ"_s);
  }
}

TEST_P(ImportOneItemTest, ACardAnotherClientEditsIsRefusedAndLeftAlone) {
  if (!IsInstalled()) return;
  // The seed gives the card no time. It is set on the object in memory only, so that the message
  // has a date to show.
  Card42InMemory()->SetTimestamp(TDateTime::EncodeDateTime(2021, 2, 3, 14, 5));
  ASSERT_TRUE(TOVLEventCardLocksManager::TryOpenEventCard(42, Other()));
  Load({{u"TOVLEventCards"_s, Card42(u"ВЛ"_s, true, u"Другое описание"_s)}});
  TOVLImportItem* card = Item(TOVLEventCard::ClassInfo());
  ASSERT_EQ(card->GetStatus(), istExistDifferent);
  card->SetAttributeDiffAction(u"Description"_s, daUseImported);
  // Taken after the other client's lock was placed, so the lock table counts 1 here. A lock of the
  // import's own left behind after the refusal would make it 2.
  const QStringList before = State();
  // Caught by hand and not with EXPECT_THROW, because the text of the message is checked as well.
  // Reaching ADD_FAILURE means that the lock was ignored.
  try {
    OVLImportHelper()->ImportOneItem(*card, true);
    ADD_FAILURE() << "imported";
  } catch (const EOVLImportError& e) {
    EXPECT_EQ(e.Message(), u"Событие №42 от 14:05 03.02.2021 доступно только для просмотра"_s);
  }
  EXPECT_EQ(State(), before);
  // The refused item keeps its status and its decision on the description, which is what lets the
  // same item be imported below without loading the file again.
  EXPECT_EQ(card->GetStatus(), istExistDifferent);
  EXPECT_EQ(Card42InMemory()->GetDescription(), u"Отключение"_s);

  // Released, the card is merged under a lock of its own that goes afterwards.
  ASSERT_TRUE(TOVLEventCardLocksManager::DeleteLock(42, Other()));
  EXPECT_TRUE(OVLImportHelper()->ImportOneItem(*card, true));
  EXPECT_EQ(Rows(u"EventCard"_s, u"\"ID\" = 42 AND \"Description\" = 'Другое описание'"_s), 1);
  // Neither the released lock of the other client nor the one taken for the merge may remain.
  EXPECT_EQ(Rows(u"EventCardLocks"_s), 0);
}

TEST_P(ImportOneItemTest, ADeviceCardWithoutItsDeviceIsReportedAndTheRestImported) {
  if (!IsInstalled()) return;
  // Panel 99 is neither in the seed nor in the file, so the device card cannot be resolved. The
  // function card refers to the seeded device 5 and names no short circuit.
  const QString card =
      u"<Item ClassName=\"TOVLEventCard\"><GUID>"_s + G(20) + u"</GUID><PrimaryEquipmentGUID>"_s + G(2) +
      u"</PrimaryEquipmentGUID><Description>Новое</Description><FunctionCardItems>"
      u"<Item ClassName=\"TOVLFunctionCard\"><GUID>"_s +
      G(21) + u"</GUID><Number>1</Number><SecondEquipmentGUID>"_s + G(5) +
      u"</SecondEquipmentGUID><Estimation>П</Estimation><TechnicalResons/><StaffCulpubilities/><Conflicts/></"
      u"Item>"
      u"</FunctionCardItems><SecondEquipmentCards><Item ClassName=\"TOVLSecondEquipmentCard\">"
      u"<SecondEquipmentPanelGUID>"_s +
      G(99) +
      u"</SecondEquipmentPanelGUID><Estimation>П</Estimation><TechnicalResons/><StaffCulpubilities/"
      u"><Conflicts/>"
      u"</Item></SecondEquipmentCards><SecondEquipmentTypeCards/><ShortCircuitItems>"
      u"<Item ClassName=\"TOVLShortCircuit\"><ID>5</ID><ShortCircuitForm>К1</ShortCircuitForm>"
      u"<ShortCircuitPlace>КЛ</ShortCircuitPlace><ShortCircuitCount>2</ShortCircuitCount></Item>"
      u"</ShortCircuitItems></Item>"_s;
  Load({{u"TOVLEventCards"_s, card}});
  TOVLImportItem* item = Item(TOVLEventCard::ClassInfo());
  ASSERT_EQ(item->GetStatus(), istNotExist);
  // False here does not mean that nothing was stored: the card and its function card are in the
  // database, and the result only tells that something was left out and reported.
  EXPECT_FALSE(OVLImportHelper()->ImportOneItem(*item, true));
  EXPECT_TRUE(item->GetHasErrorMessage());
  EXPECT_TRUE(item->GetMessages()->Contains(
      u"В событии "_s + G(20) + u" найдена карточка устройства VOR ссылающаяся на устройство VOR ("_s +
      G(99) +
      u") которое отсуствует в импортируемом файле. Данная карточка устройства VOR не будет импортирована в "
      u"событие."_s));
  EXPECT_EQ(Rows(u"EventCard"_s, u"\"GUID\" = ?"_s, {G(20)}), 1);
  EXPECT_EQ(Rows(u"FunctionCard"_s, u"\"GUID\" = ?"_s, {G(21)}), 1);
  EXPECT_EQ(Rows(u"SecondEquipmentCard"_s), 0);
  // A short circuit that no function card names comes with the new card too.
  EXPECT_EQ(Rows(u"ShortCircuit"_s, u"\"ShortCircuitPlaceID\" = 2 AND \"ShortCircuitCount\" = 2"_s), 1);
}

// Each organization names the other as its parent and neither is stored, so importing the parent
// first without noticing the loop would never end.
TEST_P(ImportOneItemTest, TwoItemsThatAreEachOthersParentAreBothImported) {
  if (!IsInstalled()) return;
  Load(
      {{u"TOVLOrganizations"_s,
        u"<Item "
        u"ClassName=\"TOVLOrganization\"><Name>А</Name><Identifier>А</Identifier><Parent>Б</Parent></Item>"
        u"<Item ClassName=\"TOVLOrganization\"><Name>Б</Name><Identifier>Б</Identifier><Parent>А</Parent></Item>"_s}});
  const QList<TOVLImportItem*> items = OVLImportHelper()->GetImportItems(TOVLOrganization::ClassInfo());
  ASSERT_EQ(items.size(), 2);
  // Both items are in the list, and each is also reached through the other. The count of 2 rows
  // shows that neither was inserted twice.
  const IHashSet<QString> errors = OVLImportHelper()->ImportList(&items, true);
  EXPECT_EQ(errors->GetCount(), 0);
  EXPECT_EQ(Rows(u"Organization"_s, u"\"Identifier\" IN ('А', 'Б')"_s), 2);
  for (TOVLImportItem* item : items) EXPECT_EQ(item->GetStatus(), istImportComplete);
}

TEST_P(ImportOneItemTest, AnItemThatTakesTheImportedParentMovesUnderIt) {
  if (!IsInstalled()) return;
  Load({{u"TOVLOrganizations"_s,
         u"<Item ClassName=\"TOVLOrganization\"><Name>Новая</Name><Identifier>Н</Identifier><Parent/></Item>"
         u"<Item ClassName=\"TOVLOrganization\"><Name>ОДУ Юга</Name><Identifier>ОДУ</Identifier>"
         u"<Parent>Н</Parent></Item>"_s}});
  // Index 1 is the second item of the file, the stored ОДУ; index 0 is its new parent, which the
  // seed does not have.
  TOVLImportItem* moved = Item(TOVLOrganization::ClassInfo(), 1);
  ASSERT_EQ(moved->GetStatus(), istExistDifferent);
  moved->SetAttributeDiffAction(u"Parent"_s, daUseImported);
  ASSERT_TRUE(OVLImportHelper()->ImportOneItem(*moved, true));
  // The parent was not imported by a call of its own. Its original object is filled in only
  // because the moved item needed it.
  auto* parent = static_cast<TOVLOrganization*>(Item(TOVLOrganization::ClassInfo(), 0)->GetOriginalObject());
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(Rows(u"Organization"_s, u"\"ID\" = 1 AND \"ParentID\" = ?"_s, {parent->GetID()}), 1);
  // The book's tree has it under the new parent, and no longer among the roots.
  ASSERT_EQ(parent->GetChildCount(), 1);
  EXPECT_EQ(parent->GetChild(0), moved->GetOriginalObject());
  // Before the import ОДУ is the only root; afterwards Новая is, with ОДУ beneath it. If the item
  // stayed in its old place as well, the count would be 2.
  EXPECT_EQ(Book<TOVLOrganizations>()->GetRootItemCount(), 1);
}

TEST_P(ImportOneItemTest, TheOrderQuestionIsAskedOnceForAllItems) {
  if (!IsInstalled()) return;
  // replace() changes the string it is called on, so it works on a copy of the constant. The new
  // GUID and identifier make it a second line; both wait for the same energy object.
  const QString second = QString(KNewLine).replace(G(11), G(12)).replace(u"Л-10"_s, u"Л-12"_s);
  Load({{u"TOVLEnergyObjects"_s, KNewEnergyObject}, {u"TOVLPrimaryEquipments"_s, KNewLine + second}});
  const QList<TOVLImportItem*> lines = OVLImportHelper()->GetImportItems(TOVLPrimaryEquipment::ClassInfo());
  ASSERT_TRUE(OVLImportHelper()->HasNotImportedDependencies(*lines[0]));
  for (const bool yes : {false, true}) {
    // A new sink in each round, so the single message expected below is counted per round: two
    // lines with missing dependencies, one question.
    TScopedMessageSink messages;
    // The answer has to be set before the question is asked. Cancel must come back as false, Yes
    // as true; nothing is imported in either round.
    messages->SetNextAnswer(yes ? TMessageAnswer::Yes : TMessageAnswer::Cancel);
    EXPECT_EQ(OVLConfirmImportOrder(lines), yes);
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_EQ(messages->Messages()[0].Caption, u"Нарушен рекомендуемый порядок импорта"_s);
  }
  // An energy object has nothing of another class to wait for.
  EXPECT_FALSE(OVLImportHelper()->HasNotImportedDependencies(*Item(TOVLEnergyObject::ClassInfo())));
}

TEST_P(ImportOneItemTest, AFailureHalfWayLeavesEveryTableAndBookAsBefore) {
  if (!IsInstalled()) return;
  Load(
      {{u"TOVLEnergyObjects"_s, KNewEnergyObject},
       {u"TOVLPrimaryEquipments"_s, KNewLine},
       {u"TOVLOrganizationTypes"_s,
        u"<Item ClassName=\"TOVLOrganizationType\"><Name>Другой</Name><Identifier>Тип2</Identifier></Item>"_s}});
  // The energy object and the line are inserted, then the link row is refused.
  FailInsertsInto(u"PrimaryEquipment_EnergyObject"_s);
  // Taken after the load and after the failure is set up, so any difference found later comes from
  // the import itself.
  QStringList before = State();
  TOVLImportItem* line = Item(TOVLPrimaryEquipment::ClassInfo());
  TOVLImportItem* object = Item(TOVLEnergyObject::ClassInfo());
  TOVLImportItem* type = Item(TOVLOrganizationType::ClassInfo());
  // The item after it is imported all the same, in the same batch.
  const QList<TOVLImportItem*> items{line, type};
  const IHashSet<QString> errors = OVLImportHelper()->ImportList(&items, true);
  EXPECT_EQ(errors->GetCount(), 1);
  EXPECT_EQ(type->GetStatus(), istImportComplete);
  // The one change expected is the organization type: its table and its book each go from 1 to 2.
  // These entries are adjusted and all the others must be equal as they stand.
  for (QString& entry : before)
    if (entry == u"OrganizationType 1"_s)
      entry = u"OrganizationType 2"_s;
    else if (entry == u"TOVLOrganizationTypes 1"_s)
      entry = u"TOVLOrganizationTypes 2"_s;
  EXPECT_EQ(State(), before);
  EXPECT_EQ(line->GetStatus(), istNotExist);
  EXPECT_EQ(object->GetStatus(), istNotExist);
  // The energy object had already been inserted when the link row failed. A pointer still set here
  // would refer to an object that was taken out of the book again.
  EXPECT_EQ(object->GetOriginalObject(), nullptr);
  EXPECT_TRUE(line->GetHasErrorMessage());
  // The text returned by the batch and the one kept on the item are the same, so the user can find
  // the cause in either place.
  EXPECT_TRUE(line->GetMessages()->Contains(errors->First()));
}

TEST_P(ImportOneItemTest, ACardWhoseFunctionCardCannotBeSavedIsNotSavedAtAll) {
  if (!IsInstalled()) return;
  // Without the default staff category a culpability line cannot be stored.
  auto* categories = Book<TOVLStaffCategories>();
  // Takes the category out of the book only; its database row stays. The test owns it meanwhile
  // and hands it back at the end.
  std::unique_ptr<TBaseClassifierItem> category = categories->ExtractItem(categories->GetItem(0));
  const QString card = QString(Card42(u"ВЛ"_s, false)).replace(G(6), G(30)).replace(G(7), G(31));
  Load({{u"TOVLEventCards"_s, card}});
  TOVLImportItem* item = Item(TOVLEventCard::ClassInfo());
  ASSERT_EQ(item->GetStatus(), istNotExist);
  // Counted after the category was taken out, so the book of staff categories is already one short
  // on both sides of the comparison.
  const QStringList before = State();
  // A second attempt stores nothing either: the card is never there twice.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    // EXPECT and not ASSERT inside the loop: a failure must not leave the test before the category
    // is put back.
    EXPECT_THROW(OVLImportHelper()->ImportOneItem(*item, true), Exception);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(item->GetStatus(), istNotExist);
    EXPECT_TRUE(item->GetHasErrorMessage());
  }
  categories->AddItem(std::move(category));
}

TEST_P(ImportOneItemTest, ANonStoringImportLeavesDatabaseAndBooksAlone) {
  if (!IsInstalled()) return;
  const QString line =
      u"<Item ClassName=\"TOVLPrimaryEquipment\"><GUID>"_s + G(2) +
      u"</GUID><Name>Линия из файла</Name><Identifier>Л-1</Identifier><EnergyObjects><Item>"_s + G(10) +
      u"</Item></EnergyObjects><DispatchersAuthorityItems/><TechnologicalAuthorityItems/></Item>"_s;
  Load({{u"TOVLEnergyObjects"_s, KNewEnergyObject}, {u"TOVLPrimaryEquipments"_s, line}});
  TOVLImportItem* item = Item(TOVLPrimaryEquipment::ClassInfo());
  ASSERT_EQ(item->GetStatus(), istExistDifferent);
  item->SetAttributeDiffAction(u"Name"_s, daUseImported);
  item->SetAttributeDiffAction(u"EnergyObjectsList"_s, daUseImported);
  const QStringList before = State();
  // The decisions are set before cloning, and the import works on the clone, so the item the user
  // sees keeps its own original object and status.
  std::unique_ptr<TOVLImportItem> clone = item->CloneForExport();
  EXPECT_TRUE(OVLImportHelper()->ImportOneItem(*clone, false));
  EXPECT_EQ(State(), before);
  // In contrast to a storing import, the energy object the line refers to is not brought along.
  EXPECT_EQ(Item(TOVLEnergyObject::ClassInfo())->GetStatus(), istNotExist);
  EXPECT_EQ(static_cast<TOVLPrimaryEquipment*>(item->GetOriginalObject())->GetName(), u"Линия 1"_s);
  // The merged result is the clone's own.
  const auto* merged = static_cast<const TOVLPrimaryEquipment*>(clone->GetOriginalObject());
  EXPECT_EQ(merged->GetName(), u"Линия из файла"_s);
  ASSERT_EQ(merged->GetEnergyObjectsList().GetCount(), 1);
  // As the energy object has no stored counterpart, the merged line points to the object read from
  // the file. After a storing import the same link leads to the object in the book.
  EXPECT_EQ(merged->GetEnergyObjectsList().GetItem(0),
            Item(TOVLEnergyObject::ClassInfo())->GetImportObject());
}

TEST_P(ImportOneItemTest, TakingAnImportedShortCircuitKeepsOneThatAnotherCardStillUses) {
  if (!IsInstalled()) return;
  TakeImportedShortCircuit(true);
}

TEST_P(ImportOneItemTest, TakingAnImportedShortCircuitDeletesOneNoCardUsesAfterRepointing) {
  if (!IsInstalled()) return;
  // Leaves function card 1 as the only user of short circuit 1. The statement goes past the books,
  // so Restart has to follow before the file is loaded and compared.
  Connection().Exec(u"UPDATE \"FunctionCard\" SET \"ShortCircuitID\" = NULL WHERE \"ID\" = 2"_s);
  Restart();
  TakeImportedShortCircuit(false);
}

TEST_P(ImportOneItemTest, AFunctionCardTheFileNoLongerHasGoesWithItsLinkRows) {
  if (!IsInstalled()) return;
  // The file's card has function card 8 only.
  QString card = Card42(u"ВЛ"_s, true);
  // Cuts from the start of card 7's element to the start of card 8's. The positions are all worked
  // out before remove() changes the string. Both short circuits stay in the file.
  card.remove(card.indexOf(u"<Item ClassName=\"TOVLFunctionCard\"><GUID>"_s + G(7)),
              card.indexOf(u"<Item ClassName=\"TOVLFunctionCard\"><GUID>"_s + G(8)) -
                  card.indexOf(u"<Item ClassName=\"TOVLFunctionCard\"><GUID>"_s + G(7)));
  Load({{u"TOVLEventCards"_s, card}});
  TOVLImportItem* item = Item(TOVLEventCard::ClassInfo());
  ASSERT_EQ(item->GetStatus(), istExistDifferent);
  TOVLImportItem* local = nullptr;
  // A child that exists only in the database has the status istExistLocal and is recognised by its
  // original object. The class is checked too, since a card's children need not all be function
  // cards.
  for (const auto& child : item->GetChildItems())
    if (child->GetStatus() == istExistLocal && ObjectCast<TOVLFunctionCard>(child->GetOriginalObject()))
      local = child.get();
  ASSERT_NE(local, nullptr);
  // The deletion is an explicit decision on the child; the import is then started on the card,
  // which carries it out.
  local->SetDiffAction(daDelete);
  ASSERT_TRUE(OVLImportHelper()->ImportOneItem(*item, true));
  // The row must go together with its reason and culpability rows, while function card 2 of the
  // same event card stays.
  EXPECT_EQ(Rows(u"FunctionCard"_s, u"\"ID\" = 1"_s), 0);
  EXPECT_EQ(Rows(u"FunctionCard_TechnicalReasons"_s, u"\"FunctionCardID\" = 1"_s), 0);
  EXPECT_EQ(Rows(u"FunctionCard_StaffCulpabilities"_s, u"\"FunctionCardID\" = 1"_s), 0);
  EXPECT_EQ(Rows(u"FunctionCard"_s, u"\"ID\" = 2"_s), 1);
  // Function card 8 still names the short circuit.
  EXPECT_EQ(Rows(u"ShortCircuit"_s, u"\"ID\" = 1"_s), 1);
  EXPECT_EQ(Card42InMemory()->GetFunctionCards().GetCount(), 1);
}

// TEST_P bodies run only for the parameters a suite is instantiated with. The parameter is the
// database backend, so every test above runs once for each of them.
OVL_INSTANTIATE_DB_SUITE(ImportOneItemTest);

}  // namespace
