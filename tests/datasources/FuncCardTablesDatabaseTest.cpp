// The two function card tables of the card editor saved into the database: a moved card keeps its one
// row, a card created and deleted before the save leaves nothing, a deleted stored card loses its row
// with its reason links, and new cards get rows of their own with the short circuit saved before them.

#include "DataSources/OVLFuncCardDataSourceU.h"

#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLFuncCardRulesU.h"
#include "support/OVLTestInstallation.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Card 1 has function card 1 (number 1, first table) with a technical reason, and function card 2
// (number 2, repeated).
const char16_t* const KSeed =
    uR"(
  INSERT INTO "StaffCategory" ("ID", "Name", "Identifier", "IsActual") VALUES (1, 'По умолчанию', '00', TRUE);
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Отказ', 'НО');
  INSERT INTO "TechnicalReason" ("ID", "Name", "Identifier") VALUES (1, 'Старение', 'Старение');
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier") VALUES (1, 'Линия 1', 'Л-1');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier") VALUES (1, 'ШЭ-1', 'ШЭ-1');
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (1, 'ДЗ', 'ДЗ', 1);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (1, 'Первая', 1, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "GUID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID")
    VALUES (1, 1, '{6f1c2a3e-0000-4000-8000-000000000001}', 1, 1, FALSE, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "GUID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID")
    VALUES (2, 1, '{6f1c2a3e-0000-4000-8000-000000000002}', 2, 1, TRUE, 1);
  INSERT INTO "FunctionCard_TechnicalReasons" ("FunctionCardID", "TechnicalReasonID") VALUES (1, 1);
)";

// Both tables work on copies of card 1's function cards, and nothing reaches the database until
// Save().
class FuncCardTablesDatabaseTest : public TOVLInstallationTest {
 protected:
  FuncCardTablesDatabaseTest()
      : TOVLInstallationTest(QString::fromUtf16(KSeed), {u"FunctionCard"_s, u"StaffCategory"_s}) {}
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    // Returning from here does not stop the test body, so each test repeats the check before it
    // touches the card or the tables, which are still null.
    if (!IsInstalled()) return;
    Restart(nullptr, true);
    Card = static_cast<TOVLEventCard*>(ClassifiersController()->Get<TOVLEventCards>()->GetItemByID(1));
    // A fatal failure in SetUp() also keeps the test body from running with a null card.
    ASSERT_NE(Card, nullptr);
    // The short circuit copies come first because the function card copies are made against them.
    Circuits = TOVLFuncCardRules::MakeShortCircuitMods(*Card);
    Copies = TOVLFuncCardRules::MakeFuncCardMods(*Card, Circuits);
    // Each table takes the copies of its own flag out of the shared list, so both draw on the same
    // one.
    First = std::make_unique<TOVLFuncCardDataSource>(Card, &Copies, false);
    Second = std::make_unique<TOVLFuncCardDataSource>(Card, &Copies, true);
  }
  void TearDown() override {
    // The tables point to the card and to the list of copies, so they go before the base class
    // tears down its part.
    First.reset();
    Second.reset();
    TOVLInstallationTest::TearDown();
  }

  void Save() {
    First->SaveFuncCards(Circuits);
    Second->SaveFuncCards(Circuits);
  }
  // "ID/GUID/number/repeated" of every function card row, by ID.
  QStringList Rows() {
    // The GUID passes through QUuid, so the result does not depend on how a database spells it.
    // Function card 2 of the seed reads as its ID 2, its GUID, then 2/1. Sorting by ID keeps the
    // comparison stable.
    QStringList result;
    QSqlQuery rows = Connection().Exec(
        u"SELECT \"ID\", \"GUID\", \"Number\", \"RepeatedAction\" FROM \"FunctionCard\" ORDER BY \"ID\""_s);
    while (rows.next())
      result << u"%1/%2/%3/%4"_s.arg(rows.value(0).toInt())
                    .arg(QUuid(rows.value(1).toString()).toString())
                    .arg(rows.value(2).toInt())
                    .arg(rows.value(3).toBool() ? 1 : 0);
    return result;
  }
  int NextNumber() {
    // Both tables are looked at, so cards not yet saved count too: with 1 and 2 stored the next
    // number is 3, and once that card is created, 4.
    return TOVLFuncCardRules::GenerateFuncCardNumber(Card, First->GetCards(), Second->GetCards());
  }

  TOVLEventCard* Card = nullptr;
  TShortCircuitModList Circuits;
  TFuncCardModList Copies;
  std::unique_ptr<TOVLFuncCardDataSource> First;
  std::unique_ptr<TOVLFuncCardDataSource> Second;
};

// These must match the seed and have the form QUuid::toString() gives, lower case in braces,
// because Rows() is compared as text.
const QString KGuid1 = u"{6f1c2a3e-0000-4000-8000-000000000001}"_s;
const QString KGuid2 = u"{6f1c2a3e-0000-4000-8000-000000000002}"_s;

TEST_P(FuncCardTablesDatabaseTest, EachTableTakesTheCopiesOfItsFlag) {
  if (!IsInstalled()) return;
  ASSERT_EQ(First->GetRecordCount(), 1);
  ASSERT_EQ(Second->GetRecordCount(), 1);
  EXPECT_EQ(First->GetCard(0)->GetID(), 1);
  EXPECT_EQ(Second->GetCard(0)->GetID(), 2);
  // The copies have moved into the tables, leaving nothing behind.
  EXPECT_TRUE(Copies.empty());
}

TEST_P(FuncCardTablesDatabaseTest, AMovedCardKeepsItsGuidAsOneRow) {
  if (!IsInstalled()) return;
  // The pointer is still used after the move: the copy itself changes tables and is not replaced
  // by a new one.
  TFuncCardMod* moved = Second->GetCard(0);
  moved->SetRepeatedAction(false);
  // Changing the flag alone leaves the copy where it was; this call brings each table in line with
  // the flags.
  TOVLFuncCardDataSource::Synchronize(*First, *Second);
  ASSERT_EQ(First->GetRecordCount(), 2);
  EXPECT_EQ(First->IndexOfGUID(QUuid(KGuid2)), 1);
  EXPECT_EQ(Second->GetRecordCount(), 0);
  // Marked as an update, so the save rewrites row 2 instead of deleting it and inserting another.
  EXPECT_EQ(moved->GetOperation(), opUpdate);

  Save();
  // Only the last digit of row 2 differs from the seed, 1 having become 0. ID, GUID and number
  // stay.
  EXPECT_EQ(Rows(), (QStringList{u"1/"_s + KGuid1 + u"/1/0"_s, u"2/"_s + KGuid2 + u"/2/0"_s}));
  EXPECT_EQ(Card->GetFunctionCards().GetCount(), 2);
  EXPECT_FALSE(Card->GetFunctionCards()[1]->GetRepeatedAction());
}

TEST_P(FuncCardTablesDatabaseTest, ACardCreatedAndDeletedBeforeTheSaveLeavesNoTrace) {
  if (!IsInstalled()) return;
  TFuncCardMod* created = First->CreateCard(NextNumber());
  EXPECT_EQ(created->GetNumber(), 3);
  EXPECT_EQ(First->CreateCard(NextNumber())->GetNumber(), 4) << "numbers go on before the save";
  First->DeleteCard(created);
  // The card never had a row, so there is nothing to remember for the save.
  EXPECT_TRUE(First->GetDeletedCards().isEmpty());
  // With number 3 gone, index 1 is the card with number 4; index 0 is the stored one.
  First->DeleteCard(First->GetCard(1));

  Save();
  EXPECT_EQ(Rows(), (QStringList{u"1/"_s + KGuid1 + u"/1/0"_s, u"2/"_s + KGuid2 + u"/2/1"_s}));
  EXPECT_EQ(Card->GetFunctionCards().GetCount(), 2);
}

TEST_P(FuncCardTablesDatabaseTest, ADeletedStoredCardLosesItsRowAndLinksOnTheSave) {
  if (!IsInstalled()) return;
  First->DeleteCard(First->GetCard(0));
  // A stored card is remembered instead, because its row has to be removed later.
  ASSERT_EQ(First->GetDeletedCards().size(), 1);
  EXPECT_EQ(Count(u"FunctionCard"_s), 2) << "nothing before the save";

  Save();
  EXPECT_EQ(Rows(), (QStringList{u"2/"_s + KGuid2 + u"/2/1"_s}));
  EXPECT_EQ(Count(u"FunctionCard_TechnicalReasons"_s), 0);
  EXPECT_EQ(Card->GetFunctionCards().GetCount(), 1);
  // The card leaves the common book of function cards too, not just its event card.
  EXPECT_EQ(ClassifiersController()->Get<TOVLFunctionCards>()->GetItemByID(1), nullptr);
  // The list is emptied by the save, so saving again would not delete the same card twice.
  EXPECT_TRUE(First->GetDeletedCards().isEmpty());
}

TEST_P(FuncCardTablesDatabaseTest, ANewCardIsInsertedAndItsCopyTakesTheNewIdentity) {
  if (!IsInstalled()) return;
  TFuncCardMod* created = First->CreateCard(NextNumber());
  created->SetSecondEquipment(Card->GetFunctionCards()[0]->GetSecondEquipment());
  // Read before the save, to show that the row takes the GUID given at creation.
  const QUuid guid = created->GetGUID();
  Save();
  // IDs 1 and 2 belong to the seed, so a new row has to lie above them.
  EXPECT_GT(created->GetID(), 2);
  EXPECT_EQ(created->GetOperation(), opNone);
  ASSERT_NE(created->GetOriginalFuncCard(), nullptr);
  // Rows are sorted by ID, so the new one is last. It carries number 3, and flag 0 because it was
  // created in the first table.
  EXPECT_EQ(Rows().last(), u"%1/%2/3/0"_s.arg(created->GetID()).arg(guid.toString()));
  EXPECT_TRUE(Card->GetFunctionCards().Contains(created->GetOriginalFuncCard()));
}

TEST_P(FuncCardTablesDatabaseTest, ACardWhoseShortCircuitWasDeletedIsSavedWithoutIt) {
  if (!IsInstalled()) return;
  // The test owns this circuit and keeps it alive through the save, but it is not in the list the
  // save receives.
  auto circuit = std::make_unique<TShortCircuitMod>();
  TFuncCardMod* copy = First->GetCard(0);
  copy->SetShortCircuit(circuit.get());  // the dialog's copy, gone from the editor's list
  Save();
  EXPECT_EQ(copy->GetShortCircuit(), nullptr);
  QSqlQuery row = Connection().Exec(u"SELECT \"ShortCircuitID\" FROM \"FunctionCard\" WHERE \"ID\" = 1"_s);
  ASSERT_TRUE(row.next());
  // A null and a zero both count as no short circuit.
  EXPECT_TRUE(row.value(0).isNull() || row.value(0).toInt() == 0);
}

OVL_INSTANTIATE_DB_SUITE(FuncCardTablesDatabaseTest);

}  // namespace
