// The device and complex tabs of the card editor saved after the function cards: the stored cards of the
// event card replaced by new rows of the tabs' cards, a device whose last function card was deleted
// losing its card and rows, a complex card for every complex of the stored function cards' devices.

#include "DataSources/OVLFuncCardDataSourceU.h"
#include "DataSources/OVLSecondEquipmentCardDataSourcesU.h"

#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLFuncCardRulesU.h"
#include "support/OVLTestInstallation.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Card 1: function cards of device 1 (card 1) and device 2 (card 2), stored device cards of both with a
// culpability row on the second, and a complex card of complex 1 (device 1's).
const char16_t* const KSeed =
    uR"(
  INSERT INTO "StaffCategory" ("ID", "Name", "Identifier", "IsActual") VALUES (1, 'По умолчанию', '00', TRUE);
  INSERT INTO "StaffCulpability" ("ID", "Name", "Identifier") VALUES (1, 'Ошибка', 'Ошибка');
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Отказ', 'НО');
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier") VALUES (1, 'Линия 1', 'Л-1');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier") VALUES (1, 'ШЭ-1', 'ШЭ-1');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier") VALUES (2, 'ШЭ-2', 'ШЭ-2');
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (1, 'ДЗ', 'ДЗ', 1);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (2, 'МТЗ', 'МТЗ', 2);
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (1, 'Комплекс А', 'К-А');
  INSERT INTO "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID", "SecondEquipmentTypeID") VALUES (1, 1);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (1, 'Первая', 1, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID")
    VALUES (1, 1, 1, 1, FALSE, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID")
    VALUES (2, 1, 2, 2, FALSE, 1);
  INSERT INTO "SecondEquipmentCard" ("ID", "EventCardID", "SecondEquipmentPanelID", "RepeatedAction", "EstimationID")
    VALUES (1, 1, 1, FALSE, 1);
  INSERT INTO "SecondEquipmentCard" ("ID", "EventCardID", "SecondEquipmentPanelID", "RepeatedAction", "EstimationID")
    VALUES (2, 1, 2, FALSE, 1);
  INSERT INTO "SecondEquipmentCard_StaffCulpabilities" ("SecondEquipmentCardID", "StaffCulpabilityID", "StaffCategoryID")
    VALUES (2, 1, 1);
  INSERT INTO "SecondEquipmentTypeCard" ("ID", "EventCardID", "SecondEquipmentTypeID", "NotEstimate")
    VALUES (1, 1, 1, FALSE);
)";

// Runs against a database seeded with one event card. Both data sources and the test work on the
// same Card object, so what the tabs save can be checked twice: as rows through SQL and as cards
// in the lists of Card.
class CardFramesDatabaseTest : public TOVLInstallationTest {
 protected:
  CardFramesDatabaseTest()
      : TOVLInstallationTest(QString::fromUtf16(KSeed),
                             {u"SecondEquipmentCard"_s, u"SecondEquipmentTypeCard"_s, u"FunctionCard"_s}) {}
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    // A plain return from SetUp doesn't stop the test body, so the body repeats this check before
    // it touches Card.
    if (!IsInstalled()) return;
    Restart(nullptr, true);
    Card = static_cast<TOVLEventCard*>(ClassifiersController()->Get<TOVLEventCards>()->GetItemByID(1));
    // A fatal failure in SetUp keeps the body from running, so the test may dereference Card
    // without a check of its own.
    ASSERT_NE(Card, nullptr);
    Devices.SetEventCard(Card);
    Complexes.SetEventCard(Card);
  }
  // "ID/device" of every device card row, by ID.
  QStringList DeviceRows() {
    QStringList result;
    QSqlQuery rows = Connection().Exec(
        u"SELECT \"ID\", \"SecondEquipmentPanelID\" FROM \"SecondEquipmentCard\" ORDER BY \"ID\""_s);
    while (rows.next()) result << u"%1/%2"_s.arg(rows.value(0).toInt()).arg(rows.value(1).toInt());
    return result;
  }

  // Belongs to the book of event cards; the fixture only borrows it.
  TOVLEventCard* Card = nullptr;
  TOVLSecondEquipmentCardDataSource Devices;
  TOVLSecondEquipmentTypeCardDataSource Complexes;
};

TEST_P(CardFramesDatabaseTest, TheLastFunctionCardOfADeviceTakesItsCardAndRowsAlong) {
  if (!IsInstalled()) return;
  TShortCircuitModList circuits;
  // The same circuits list goes into making the copies and later into saving them, so it lives for
  // the whole test.
  TFuncCardModList copies = TOVLFuncCardRules::MakeFuncCardMods(*Card, circuits);
  // The source gets the address of copies, so the list is declared first and outlives it.
  TOVLFuncCardDataSource first(Card, &copies, false);
  // Cards are counted from zero: index 1 is function card number 2, the only one of device 2.
  first.DeleteCard(first.GetCard(1));
  // The device tab learns of the deletion only through this call, which hands it the function
  // cards that remain.
  Devices.SetSecondEquipments(first.GetCards(), false);
  ASSERT_EQ(Devices.GetRecordCount(), 1) << "gone from the tab at once";
  EXPECT_EQ(DeviceRows(), (QStringList{u"1/1"_s, u"2/2"_s})) << "and from the database only on save";

  first.SaveFuncCards(circuits);
  Devices.Save();
  // The complexes are worked out from the remaining function cards. Device 1 is linked to complex
  // 1 in the seed, so one complex comes out. The stop dates are compared by day, hence the event's
  // date without its time.
  Complexes.SetSecondEquipmentTypes(TOVLSecondEquipmentTypeCardDataSource::ComplexesOf(first.GetCards()),
                                    Devices.GetCards(), false, Card->GetTimestamp().DatePart());
  Complexes.Save();

  const QStringList rows = DeviceRows();
  ASSERT_EQ(rows.size(), 1);
  // The new ID can't be foreseen, so just the device after the slash is compared here.
  EXPECT_TRUE(rows[0].endsWith(u"/1"_s));
  EXPECT_NE(rows[0], u"1/1"_s) << "stored anew with a new identity";
  // The seeded culpability row hung on device card 2 and must not outlive it.
  EXPECT_EQ(Count(u"SecondEquipmentCard_StaffCulpabilities"_s), 0);
  ASSERT_EQ(Card->GetSecondEquipmentCards().GetCount(), 1);
  // The part before the slash is the row's ID, so "3/1" would give 3. The card in memory has to
  // carry the ID the database gave to its row.
  EXPECT_EQ(Card->GetSecondEquipmentCards()[0]->GetID(), rows[0].section(u'/', 0, 0).toInt());
  EXPECT_EQ(Count(u"SecondEquipmentTypeCard"_s), 1);
  ASSERT_EQ(Card->GetSecondEquipmentTypeCards().GetCount(), 1);
  // The seeded complex card had ID 1; a greater one shows that it was replaced by a new row, not
  // updated in place.
  EXPECT_GT(Card->GetSecondEquipmentTypeCards()[0]->GetID(), 1);
}

// TEST_P bodies run only through an instantiation, so the suite needs this line.
OVL_INSTANTIATE_DB_SUITE(CardFramesDatabaseTest);

}  // namespace
