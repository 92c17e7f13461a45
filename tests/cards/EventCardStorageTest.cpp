// Event cards stored and read back through the data access service on each backend: a card with every
// kind of sub-card, the culpability rows, the save order, a save that fails half-way, attachments, and
// deleting a card with everything of it.

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLShortCircuitFormClassifierU.h"
#include "Classifiers/OVLShortCircuitPlaceClassifierU.h"
#include "Classifiers/OVLStaffCategoryClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLObjectStorageU.h"
#include "Common/OVLUserSettingsU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLSECardStaffCulpabilitiesU.h"
#include "EventCards/OVLSETypeCardStaffCulpabilitiesU.h"
#include "ModelServices/OVLModelRegistrationU.h"
#include "platform/db/OVLDbDialect.h"
#include "support/OVLRecordingStorage.h"
#include "support/OVLTestInstallation.h"

#include <QBuffer>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The books a card points to: estimations, reasons, a culpability, categories "00" (ID 1) and "01"
// (ID 2), an organisation, a short circuit form and place, primary equipment, two devices with a
// function each, complex 1 holding device 1.
const char16_t* const KSeed =
    uR"(
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Правильная', 'П');
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (2, 'Отказ', 'НО');
  INSERT INTO "TechnicalReason" ("ID", "Name", "Identifier", "Actual") VALUES (1, 'Старение', 'Старение', TRUE);
  INSERT INTO "TechnicalReason" ("ID", "Name", "Identifier", "Actual") VALUES (2, 'Обрыв', 'Обрыв', TRUE);
  INSERT INTO "StaffCulpability" ("ID", "Name", "Identifier", "Actual") VALUES (1, 'Ошибка', 'Ошибка', TRUE);
  INSERT INTO "StaffCategory" ("ID", "Name", "Identifier", "IsActual") VALUES (1, 'По умолчанию', '00', TRUE);
  INSERT INTO "StaffCategory" ("ID", "Name", "Identifier", "IsActual") VALUES (2, 'Релейщики', '01', TRUE);
  INSERT INTO "Organization" ("ID", "Name", "Identifier") VALUES (1, 'ОДУ Юга', 'ОДУ');
  INSERT INTO "ShortCircuitForm" ("ID", "Name", "Identifier") VALUES (1, 'Однофазное', 'К1');
  INSERT INTO "ShortCircuitPlace" ("ID", "Name", "Identifier") VALUES (1, 'Линия', 'ВЛ');
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier") VALUES (1, 'Линия 1', 'Л-1');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier") VALUES (1, 'ШЭ-1', 'ШЭ-1');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier") VALUES (2, 'ШЭ-2', 'ШЭ-2');
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (1, 'ДЗ', 'ДЗ', 1);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (2, 'ТЗНП', 'ТЗНП', 2);
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (1, 'Комплекс А', 'К-А');
  INSERT INTO "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID", "SecondEquipmentTypeID")
    VALUES (1, 1);
)";

// Each test runs on an installation seeded with KSeed. Cards are built and saved through the
// model, while the helpers Count, DescriptionOfCard and CulpabilityRows read the tables with plain
// SQL, so what was stored is checked without relying on the code that stored it.
class EventCardStorageTest : public TOVLInstallationTest {
 protected:
  EventCardStorageTest()
      : TOVLInstallationTest(QString::fromUtf16(KSeed), {u"StaffCategory"_s, u"Estimation"_s}) {}
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    // A skip or return in the base SetUp ends only that function, not this one. Without an
    // installation there is no database to read, so nothing further may run.
    if (!IsInstalled()) return;
    // The user's time zone is held at 0 for the test, so the timestamps compared after a read do
    // not depend on a configured offset. It is set before the model is first read.
    FZone.emplace(&TOVLUserSettings::UserTimeZone, &TOVLUserSettings::SetUserTimeZone, 0);
    Reload();
  }
  void TearDown() override {
    // The scoped setting ends while the installation still exists; the base class takes that down
    // next. Resetting is also fine when SetUp returned early and the optional is empty.
    FZone.reset();
    TOVLInstallationTest::TearDown();
  }

  // A fresh model read whole from the database, as at start.
  void Reload() {
    // Every restart passes the recorder in again, so later saves are listed in it. Tests that call
    // this look their objects up again by ID afterwards, because the model has been built anew.
    Restart(&Recorder);
    Recorder.Saved.clear();
  }

  template <class TBook>
  TBook* Book() {
    return ClassifiersController()->Get<TBook>();
  }
  template <class TItem, class TBook>
  TItem* ItemOf(int AID) {
    // The cast is unchecked: TItem must be the class that the book TBook holds, as in
    // TOVLEstimation with TOVLEstimations.
    return static_cast<TItem*>(Book<TBook>()->GetItemByID(AID));
  }
  int Count(const QString& ATable, const QString& AWhere = {}, const QVariantList& AValues = {}) {
    QSqlQuery rows = Connection().Exec(u"SELECT COUNT(*) FROM \""_s + ATable + u"\""_s +
                                           (AWhere.isEmpty() ? QString() : u" WHERE "_s + AWhere),
                                       AValues);
    // The -1 keeps a query that returned no row from being mistaken for an empty table, which many
    // checks expect as 0. Table and condition go into the text as they are, while values are bound
    // to the question marks.
    return rows.next() ? rows.value(0).toInt() : -1;
  }
  QString DescriptionOfCard(int AID) {
    QSqlQuery rows =
        Connection().Exec(u"SELECT \"Description\" FROM \"EventCard\" WHERE \"ID\" = ?"_s, {AID});
    return rows.next() ? rows.value(0).toString().trimmed() : u"<none>"_s;
  }

  // A card with a short circuit, a function card (two reasons, three culpability entries, one without a
  // culpability), a device card, a complex card and an attachment held in memory. Nothing is saved.
  TOVLEventCard* NewFullCard() {
    // Every part of the card is entered twice: in its own book, which the storage and the queries
    // by ID work with, and in the list of the event card, which SaveCardItems goes through. The
    // link back is set separately with SetEventCard.
    auto* card = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
    card->SetDescription(u"Отключение Л-1"_s);
    card->SetExternalNumber(u"ВН-7"_s);
    card->SetTimestamp(TDateTime::EncodeDateTime(2026, 2, 3, 4, 5, 6));
    card->SetLetterTitle(u"Письмо"_s);
    card->SetLetterAbstract(u"Суть"_s);
    card->SetPrimaryEquipment(ItemOf<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1));
    card->SetNeedCorrect(false);

    // The short circuit comes first because the function card below refers to it.
    auto* circuit = static_cast<TOVLShortCircuit*>(Book<TOVLShortCircuits>()->Add());
    circuit->SetEventCard(card);
    circuit->SetShortCircuitForm(ItemOf<TOVLShortCircuitForm, TOVLShortCircuitForms>(1));
    circuit->SetShortCircuitPlace(ItemOf<TOVLShortCircuitPlace, TOVLShortCircuitPlaces>(1));
    circuit->SetShortCircuitCount(2);
    card->GetShortCircuits().Add(circuit);

    auto* function = static_cast<TOVLFunctionCard*>(Book<TOVLFunctionCards>()->Add());
    function->SetEventCard(card);
    function->SetSecondEquipment(ItemOf<TOVLSecondEquipment, TOVLSecondEquipments>(1));
    function->SetNumber(1);
    function->SetShortCircuit(circuit);
    function->SetComment(u"Сработала"_s);
    function->SetControlActionCapacity(12.5);
    function->SetActuationCount(3);
    // The flag is set away from the usual case so that reading it back proves that it was stored;
    // the count of 3 and the capacity of 12.5 serve the same end.
    function->SetRepeatedAction(true);
    function->SetEstimation(ItemOf<TOVLEstimation, TOVLEstimations>(2));
    function->AddTechnicalReason(ItemOf<TOVLTechnicalReason, TOVLTechnicalReasons>(1));
    function->AddTechnicalReason(ItemOf<TOVLTechnicalReason, TOVLTechnicalReasons>(2));
    AddEntry<TOVLFunctionCardStaffCulpability>(function, true, 0, true);   // default category
    AddEntry<TOVLFunctionCardStaffCulpability>(function, true, 2, false);  // no organisation
    AddEntry<TOVLFunctionCardStaffCulpability>(function, false, 2, true);  // not stored
    card->GetFunctionCards().Add(function);

    // Device and complex cards are built ready with their event card and equipment, then handed to
    // the book as a unique_ptr. The pointer returned by AddItem is used from then on.
    auto* device = static_cast<TOVLSecondEquipmentCard*>(
        Book<TOVLSecondEquipmentCardClassifier>()->AddItem(std::make_unique<TOVLSecondEquipmentCard>(
            card, ItemOf<TOVLSecondEquipmentPanel, TOVLSecondEquipmentPanels>(1), true)));
    device->SetEstimation(ItemOf<TOVLEstimation, TOVLEstimations>(2));
    device->AddTechnicalReason(ItemOf<TOVLTechnicalReason, TOVLTechnicalReasons>(2));
    AddEntry<TOVLSECardStaffCulpability>(device, true, 2, true);
    card->GetSecondEquipmentCards().Add(device);

    auto* complex = static_cast<TOVLSecondEquipmentTypeCard*>(
        Book<TOVLSecondEquipmentTypeCardClassifier>()->AddItem(std::make_unique<TOVLSecondEquipmentTypeCard>(
            card, ItemOf<TOVLSecondEquipmentType, TOVLSecondEquipmentTypeClassifier>(1))));
    complex->SetEstimation(ItemOf<TOVLEstimation, TOVLEstimations>(2));
    // Neither category nor organisation is given, so the stored row should read "1/1/NULL": the
    // default category is filled in and the organisation is left out.
    AddEntry<TOVLSETypeCardStaffCulpability>(complex, true, 0, false);
    card->GetSecondEquipmentTypeCards().Add(complex);

    auto* attachment = static_cast<TOVLEventCardAttachment*>(Book<TOVLEventCardAttachments>()->Add());
    attachment->SetEventCard(card);
    attachment->SetDescription(u"Осциллограмма"_s);
    // This special path says that the content is held in memory and is not to be read from a file.
    attachment->SetAttachmentPath(TOVLEventCardAttachment::StreamPath);
    // The length is given because the content begins with a zero byte: without it the array would
    // end there and be empty. It is 10: two control bytes, a blank and the seven letters of
    // "content".
    attachment->SetAttachment(QByteArray("\x00\x01 content", 10));
    card->GetAttachments().Add(attachment);
    return card;
  }

  template <class TEntry>
  void AddEntry(TOVLBaseEstimatedCard* ACard, bool ACause, int ACategoryID, bool AnOrganization) {
    // TEntry has to be the entry class of the card's kind, as each kind keeps its rows in a table
    // of its own. A category ID of 0 means none; the culpability and the organisation are either
    // the seeded row 1 or null.
    auto entry = std::make_unique<TEntry>();
    entry->SetStaffCulpability(ACause ? ItemOf<TOVLStaffCulpability, TOVLStaffCulpabilitys>(1) : nullptr);
    entry->SetStaffCategory(ACategoryID ? ItemOf<TOVLStaffCategory, TOVLStaffCategories>(ACategoryID)
                                        : nullptr);
    entry->SetOrganization(AnOrganization ? ItemOf<TOVLOrganization, TOVLOrganizations>(1) : nullptr);
    // The entry is moved in, so the card owns it from here and the local pointer is empty.
    ACard->AdoptStaffCulpability(std::move(entry));
  }

  // "culpability/category/organisation" of every row of a culpability table, in row order.
  QStringList CulpabilityRows(const QString& ATable, const QString& AKey, int ACardID) {
    // Sorting by ID gives the rows in the order they were written, so they can be compared with a
    // fixed list. "1/2/NULL" reads as culpability 1, category 2 and no organisation.
    QSqlQuery rows = Connection().Exec(
        u"SELECT \"StaffCulpabilityID\", \"StaffCategoryID\", \"OrganizationID\" FROM \""_s + ATable +
            u"\" WHERE \""_s + AKey + u"\" = ? ORDER BY \"ID\""_s,
        {ACardID});
    QStringList result;
    while (rows.next())
      result << QStringList{rows.value(0).toString(),
                            rows.value(1).isNull() ? u"NULL"_s : rows.value(1).toString(),
                            rows.value(2).isNull() ? u"NULL"_s : rows.value(2).toString()}
                    .join(u'/');
    return result;
  }

  // The recorder is a member, so it outlives every restart within a test and its address stays
  // valid for the model that holds it.
  TRecordingStorage Recorder;

 private:
  // Optional because the setting may be changed only after the base SetUp has prepared an
  // installation, which is later than the construction of this object.
  std::optional<TScopedUserSetting<int>> FZone;
};

TEST_P(EventCardStorageTest, SavesInTheFixedOrderAndWritesCulpabilityRows) {
  TOVLEventCard* card = NewFullCard();
  card->SaveCardItems();

  // The order follows the references between the rows: the event card first, because the others
  // store its ID, and the short circuit before the function card, which stores the ID of its short
  // circuit.
  EXPECT_EQ(Recorder.Saved, (QStringList{u"TOVLEventCard"_s, u"TOVLEventCardAttachment"_s,
                                         u"TOVLShortCircuit"_s, u"TOVLFunctionCard"_s,
                                         u"TOVLSecondEquipmentCard"_s, u"TOVLSecondEquipmentTypeCard"_s}));
  TOVLFunctionCard* function = card->GetFunctionCards()[0];
  ASSERT_GT(card->GetID(), 0);
  ASSERT_GT(function->GetID(), 0);
  // Unset category: the default one (ID 1); unset organisation: left out; no culpability: no row.
  EXPECT_EQ(CulpabilityRows(u"FunctionCard_StaffCulpabilities"_s, u"FunctionCardID"_s, function->GetID()),
            (QStringList{u"1/1/1"_s, u"1/2/NULL"_s}));
  EXPECT_EQ(CulpabilityRows(u"SecondEquipmentCard_StaffCulpabilities"_s, u"SecondEquipmentCardID"_s,
                            card->GetSecondEquipmentCards()[0]->GetID()),
            (QStringList{u"1/2/1"_s}));
  // The entry of the complex card had no category and no organisation; the row gets category 1 and
  // a null organisation.
  EXPECT_EQ(CulpabilityRows(u"SecondEquipmentTypeCard_StaffCulpabilities"_s, u"SecondEquipmentTypeCardID"_s,
                            card->GetSecondEquipmentTypeCards()[0]->GetID()),
            (QStringList{u"1/1/NULL"_s}));
  // Every entry carries the card's ID; the stored ones their row's ID, the dropped one stays as it was.
  const TOVLStaffCulpabilityList& entries = function->GetStaffCulpabilities();
  // A hard stop, since the next lines index three entries. The third has no culpability and is not
  // stored, yet it stays in the list of the card.
  ASSERT_EQ(entries.GetCount(), 3);
  EXPECT_GT(entries[0]->GetID(), 0);
  EXPECT_GT(entries[1]->GetID(), entries[0]->GetID());
  EXPECT_EQ(entries[2]->GetID(), 0);
  for (const TOVLBaseStaffCulpability* entry : entries) EXPECT_EQ(entry->GetMasterKeyID(), function->GetID());
  EXPECT_EQ(Count(u"FunctionCard_TechnicalReasons"_s, u"\"FunctionCardID\" = ?"_s, {function->GetID()}), 2);
  EXPECT_FALSE(card->GetAttachments()[0]->HasAttachment()) << "content is released once saved";

  // A second save rewrites the rows of the card instead of adding to them.
  function->GetTechnicalReasons().Delete(0);
  card->SaveCardItems();
  EXPECT_EQ(Count(u"FunctionCard"_s), 1);
  EXPECT_EQ(Count(u"FunctionCard_StaffCulpabilities"_s), 2);
  EXPECT_EQ(Count(u"FunctionCard_TechnicalReasons"_s), 1);
  // The content was released by the first save, so this save carries none; the attachment must
  // still keep its single row.
  EXPECT_EQ(Count(u"EventCardAttachment"_s), 1);
}

TEST_P(EventCardStorageTest, CardWithEverythingReadsBackEqual) {
  TOVLEventCard* card = NewFullCard();
  card->SaveCardItems();
  // IDs and GUIDs are noted as plain values before the reload, because afterwards the objects have
  // to be found again in a new model.
  const int cardID = card->GetID();
  const int functionID = card->GetFunctionCards()[0]->GetID();
  const int deviceID = card->GetSecondEquipmentCards()[0]->GetID();
  const int complexID = card->GetSecondEquipmentTypeCards()[0]->GetID();
  const int circuitID = card->GetShortCircuits()[0]->GetID();
  const int attachmentID = card->GetAttachments()[0]->GetID();
  const QUuid guid = card->GetGUID();
  const QUuid functionGuid = card->GetFunctionCards()[0]->GetGUID();

  Reload();
  auto* read = ItemOf<TOVLEventCard, TOVLEventCards>(cardID);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetGUID(), guid);
  EXPECT_EQ(read->GetDescription(), u"Отключение Л-1"_s);
  EXPECT_EQ(read->GetExternalNumber(), u"ВН-7"_s);
  EXPECT_EQ(read->GetTimestamp(), TDateTime::EncodeDateTime(2026, 2, 3, 4, 5, 6));
  EXPECT_EQ(read->GetLetterTitle(), u"Письмо"_s);
  EXPECT_EQ(read->GetLetterAbstract(), u"Суть"_s);
  EXPECT_FALSE(read->GetNeedCorrect());
  EXPECT_EQ(read->GetPrimaryEquipment(), (ItemOf<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1)));

  auto* circuit = ItemOf<TOVLShortCircuit, TOVLShortCircuits>(circuitID);
  ASSERT_NE(circuit, nullptr);
  // The links are compared as pointers: the circuit must lead to the very card found above, not to
  // a second copy of it.
  EXPECT_EQ(circuit->GetEventCard(), read);
  EXPECT_EQ(circuit->GetShortCircuitFormShortName(), u"К1"_s);
  EXPECT_EQ(circuit->GetShortCircuitPlaceShortName(), u"ВЛ"_s);
  EXPECT_EQ(circuit->GetShortCircuitCount(), 2);

  auto* function = ItemOf<TOVLFunctionCard, TOVLFunctionCards>(functionID);
  ASSERT_NE(function, nullptr);
  EXPECT_EQ(function->GetEventCard(), read);
  EXPECT_EQ(function->GetGUID(), functionGuid);
  EXPECT_EQ(function->GetSecondEquipment(), (ItemOf<TOVLSecondEquipment, TOVLSecondEquipments>(1)));
  EXPECT_EQ(function->GetShortCircuit(), circuit);
  EXPECT_EQ(function->GetComment(), u"Сработала"_s);
  EXPECT_DOUBLE_EQ(function->GetControlActionCapacity(), 12.5);
  EXPECT_EQ(function->GetActuationCount(), 3);
  EXPECT_EQ(function->GetNumber(), 1);
  EXPECT_TRUE(function->GetRepeatedAction());
  EXPECT_EQ(function->GetEstimationShortName(), u"НО"_s);
  EXPECT_EQ(function->GetTechnicalReasonsShortName(), u"Старение, Обрыв"_s);
  // The third entry was never stored, so two remain. The first was saved without a category and
  // now reads "00", the default filled in by the save; the second has no organisation and shows
  // "-".
  EXPECT_EQ(function->GetStaffCulpabilitiesShortName(), u"Ошибка, Ошибка"_s);
  EXPECT_EQ(function->GetStaffCategoriesShortName(), u"00, 01"_s);
  EXPECT_EQ(function->GetOrganizationsShortName(), u"ОДУ, -"_s);
  EXPECT_NE(function->GetStaffCulpabilities()[0],
            Book<TOVLFunctionCardStaffCulpabilityClassifier>()->GetItems(functionID).first())
      << "the card holds copies of its entries";

  auto* device = ItemOf<TOVLSecondEquipmentCard, TOVLSecondEquipmentCardClassifier>(deviceID);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->GetEventCard(), read);
  EXPECT_EQ(device->GetSecondEquipment(), (ItemOf<TOVLSecondEquipmentPanel, TOVLSecondEquipmentPanels>(1)));
  EXPECT_TRUE(device->GetRepeatedAction());
  EXPECT_EQ(device->GetTechnicalReasonsShortName(), u"Обрыв"_s);
  EXPECT_EQ(device->GetStaffCulpabilities().GetCount(), 1);
  // The device card's entry named category 2, whose identifier is "01"; had the default been
  // applied over it, this would be "00".
  EXPECT_EQ(device->GetStaffCategoriesShortName(), u"01"_s);

  auto* complex = ItemOf<TOVLSecondEquipmentTypeCard, TOVLSecondEquipmentTypeCardClassifier>(complexID);
  ASSERT_NE(complex, nullptr);
  EXPECT_EQ(complex->GetSecondEquipmentType()->GetShortName(), u"К-А"_s);
  EXPECT_EQ(complex->GetStaffCulpabilitiesShortName(), u"Ошибка"_s);
  EXPECT_EQ(complex->GetOrganizationsShortName(), u"-"_s);

  auto* attachment = ItemOf<TOVLEventCardAttachment, TOVLEventCardAttachments>(attachmentID);
  ASSERT_NE(attachment, nullptr);
  EXPECT_EQ(attachment->GetDescription(), u"Осциллограмма"_s);
  EXPECT_FALSE(attachment->HasAttachment()) << "the content is not read with the book";
  QBuffer content;
  content.open(QIODevice::ReadWrite);
  // The content is fetched only here, from the database into the opened buffer. The comparison
  // covers all 10 bytes, so a value cut off at the leading zero byte would be noticed.
  TOVLEventCardAttachment::SaveToStream(*attachment, content);
  EXPECT_EQ(content.data(), QByteArray("\x00\x01 content", 10));

  // Read again after another client removed an entry: the card's list follows, nothing is doubled.
  Connection().Exec(u"DELETE FROM \"FunctionCard_StaffCulpabilities\" WHERE \"StaffCategoryID\" = 2"_s);
  Book<TOVLFunctionCards>()->Read();
  // Reading the book again refreshes the existing object in place, so pointers held by other parts
  // of the model stay valid. Its lists are rebuilt, leaving the one entry with category "00".
  EXPECT_EQ((ItemOf<TOVLFunctionCard, TOVLFunctionCards>(functionID)), function);
  EXPECT_EQ(function->GetStaffCategoriesShortName(), u"00"_s);
}

TEST_P(EventCardStorageTest, SaveFailingHalfWayLeavesTheStoredCardAsItWas) {
  TOVLEventCard* card = NewFullCard();
  // The first save sets the stored state that the failing save below must not disturb.
  card->SaveCardItems();
  const int cardID = card->GetID();
  TOVLFunctionCard* function = card->GetFunctionCards()[0];
  // Saving a card writes its culpability rows anew. The ID is noted to prove that after a failure
  // the entry still carries the ID of the row that really exists.
  const int firstEntryID = function->GetStaffCulpabilities()[0]->GetID();

  // Changes to the card, its function card, a new function card, and a device card whose device has
  // no row: the device card is written after the rest, and the database refuses it.
  card->SetDescription(u"Изменено"_s);
  function->GetTechnicalReasons().Clear();
  // This becomes the fourth entry, at index 3, behind the three from NewFullCard.
  AddEntry<TOVLFunctionCardStaffCulpability>(function, true, 2, true);
  auto* added = static_cast<TOVLFunctionCard*>(Book<TOVLFunctionCards>()->Add());
  added->SetEventCard(card);
  added->SetSecondEquipment(ItemOf<TOVLSecondEquipment, TOVLSecondEquipments>(2));
  card->GetFunctionCards().Add(added);
  // The device exists in the book but is never saved, so ID 999 points to no row and the reference
  // from the device card cannot be satisfied.
  auto* ghostDevice = static_cast<TOVLSecondEquipmentPanel*>(Book<TOVLSecondEquipmentPanels>()->Add());
  ghostDevice->SetID(999);
  auto* broken = static_cast<TOVLSecondEquipmentCard*>(Book<TOVLSecondEquipmentCardClassifier>()->AddItem(
      std::make_unique<TOVLSecondEquipmentCard>(card, ghostDevice, false)));
  card->GetSecondEquipmentCards().Add(broken);

  // Emptied so that the last name recorded belongs to the failing save and shows how far it got.
  Recorder.Saved.clear();
  EXPECT_THROW(card->SaveCardItems(), Exception);
  EXPECT_EQ(Recorder.Saved.last(), u"TOVLSecondEquipmentCard"_s) << "it failed at the device card";

  // The event card, its reasons and the new function card were written before the failure. The old
  // description, one function card and two reasons show that the whole save is a single
  // transaction and was rolled back.
  EXPECT_EQ(DescriptionOfCard(cardID), u"Отключение Л-1"_s);
  EXPECT_EQ(Count(u"FunctionCard"_s), 1);
  EXPECT_EQ(Count(u"FunctionCard_TechnicalReasons"_s), 2);
  EXPECT_EQ(CulpabilityRows(u"FunctionCard_StaffCulpabilities"_s, u"FunctionCardID"_s, function->GetID()),
            (QStringList{u"1/1/1"_s, u"1/2/NULL"_s}));
  EXPECT_EQ(Count(u"SecondEquipmentCard"_s), 1);
  // Memory keeps matching the rows: the new cards and the new entry are still unsaved.
  EXPECT_EQ(card->GetID(), cardID);
  // An ID left over from the rolled-back insert would make the next save treat the card as stored
  // and update a row that does not exist.
  EXPECT_EQ(added->GetID(), 0);
  EXPECT_EQ(broken->GetID(), 0);
  EXPECT_EQ(function->GetStaffCulpabilities()[0]->GetID(), firstEntryID);
  EXPECT_EQ(function->GetStaffCulpabilities()[3]->GetID(), 0);

  // Once the cause is gone the same card saves.
  card->GetSecondEquipmentCards().Remove(broken);
  card->SaveCardItems();
  EXPECT_EQ(DescriptionOfCard(cardID), u"Изменено"_s);
  EXPECT_EQ(Count(u"FunctionCard"_s), 2);
  EXPECT_EQ(Count(u"FunctionCard_TechnicalReasons"_s), 0);
}

// A transaction that cannot begin (another process holds the database) is the service's error, logged,
// not the driver's exception.
TEST_P(EventCardStorageTest, LockedDatabaseDuringASaveIsMappedAndLogged) {
  if (GetParam() != TDbBackend::SQLite) GTEST_SKIP() << "a lock on the whole file is SQLite's";
  // The timeout is in milliseconds. The database is shut down and started again between the two
  // calls so that its connection opens with the short wait; the second call sets the longer one
  // for connections opened later.
  TDbConnection::SetSQLiteBusyTimeout(100);
  OVLCore()->ShutDownDB();
  OVLCore()->StartUPDB();
  TDbConnection::SetSQLiteBusyTimeout(10000);
  TOVLEventCard* card = NewFullCard();
  // The lock is taken through the test's own connection, apart from the one the service saves
  // through. A lock held by the service's connection would not keep that connection out.
  Connection().Exec(u"BEGIN EXCLUSIVE"_s);
  // The logger is created after the lock is in place, so the single entry expected below can come
  // only from the save.
  TScopedTestLogger log;
  try {
    card->SaveCardItems();
    // ADD_FAILURE lets the test go on, where FAIL would return at once and skip the ROLLBACK that
    // releases the lock.
    ADD_FAILURE() << "a save into a locked database must raise";
  } catch (const EDatabaseError& e) {
    // The message joins the service's own text with the driver's, separated by a line break.
    EXPECT_EQ(e.Message(), TOVLDALService::LockedText + u"\r\ndatabase is locked"_s);
  }
  Connection().Exec(u"ROLLBACK"_s);
  ASSERT_EQ(log.Entries().size(), 1);
  EXPECT_TRUE(log.Entries()[0].startsWith(u"TOVLDALService.ExecuteQuery: BEGIN"_s))
      << log.Entries()[0].toStdString();
  // The card is still unsaved after the error, so the same object can be saved again once the lock
  // is gone.
  EXPECT_EQ(card->GetID(), 0);
  card->SaveCardItems();
  EXPECT_GT(card->GetID(), 0);
}

TEST_P(EventCardStorageTest, MissingDefaultCategoryRaisesWithTheStoredRowsIntact) {
  TOVLEventCard* card = NewFullCard();
  card->SaveCardItems();
  TOVLFunctionCard* function = card->GetFunctionCards()[0];
  // The first entry of the function card was added without a category, so saving it depends on the
  // category "00" that is removed here.
  Book<TOVLStaffCategories>()->DeleteItem(ItemOf<TOVLStaffCategory, TOVLStaffCategories>(1));

  function->SetComment(u"Другое"_s);
  // Two changes that must not reach the database: a new comment and the removal of the second
  // entry. If the rows were replaced before the default category was looked up and not restored,
  // "1/2/NULL" would be missing below.
  function->GetStaffCulpabilities().Delete(1);
  try {
    function->Save();
    FAIL() << "no category 00";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"В базе данных отсутствует значение справочника \"Категории персонала\" с идентификатором "
              u"\"00\", используемое по умолчанию."_s);
  }
  EXPECT_EQ(CulpabilityRows(u"FunctionCard_StaffCulpabilities"_s, u"FunctionCardID"_s, function->GetID()),
            (QStringList{u"1/1/1"_s, u"1/2/NULL"_s}));
  // No condition is needed, as the table holds a single function card; its old comment shows that
  // the update of the card row was undone too.
  QSqlQuery rows = Connection().Exec(u"SELECT \"Comment\" FROM \"FunctionCard\""_s);
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.value(0).toString(), u"Сработала"_s);
}

TEST_P(EventCardStorageTest, AttachmentsAreSavedFromTheirPathOrMemoryOnce) {
  auto* card = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
  // The card is saved first because an attachment row needs the ID of its event card.
  card->SaveCardItems();
  // Every attachment starts with content in memory, whatever its path says, so the checks can tell
  // whether Save used, kept or dropped it.
  auto newAttachment = [&](const QString& APath) {
    auto* attachment = static_cast<TOVLEventCardAttachment*>(Book<TOVLEventCardAttachments>()->Add());
    attachment->SetEventCard(card);
    attachment->SetAttachmentPath(APath);
    attachment->SetAttachment("в памяти"_ba);
    return attachment;
  };

  TOVLEventCardAttachment* blank = newAttachment(u"  "_s);
  // A path of blanks means that there is nothing to save: no row, no exception, and the content in
  // memory stays.
  blank->Save();
  EXPECT_EQ(blank->GetID(), 0);
  EXPECT_TRUE(blank->HasAttachment()) << "nothing happened";

  QTemporaryDir folder;
  TOVLEventCardAttachment* missing = newAttachment(folder.filePath(u"нет.pdf"_s));
  try {
    missing->Save();
    FAIL() << "no such file";
  } catch (const TAttachmentFileNotfoundException& e) {
    EXPECT_EQ(e.Message(), u"Не найден файл вложения по указанному пути: "_s + folder.filePath(u"нет.pdf"_s));
  }
  EXPECT_EQ(missing->GetID(), 0);
  // A failed read from a path leaves the attachment unsaved and without content; what it held in
  // memory before is gone.
  EXPECT_FALSE(missing->HasAttachment());

  QFile file(folder.filePath(u"отчёт.txt"_s));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("из файла");
  // Closed before the save, so that the text is flushed to disk when the attachment reads the
  // file.
  file.close();
  TOVLEventCardAttachment* fromFile = newAttachment(file.fileName());
  fromFile->Save();
  TOVLEventCardAttachment* fromMemory = newAttachment(TOVLEventCardAttachment::StreamPath);
  fromMemory->Save();
  EXPECT_FALSE(fromMemory->HasAttachment());
  fromMemory->SetDescription(u"Описание"_s);
  fromMemory->Save();  // nothing held any more: the stored content must stay
  // The path has to be switched as well: it decides where the content comes from, and with the
  // file path left in place the new bytes in memory would not be the source.
  fromFile->SetAttachmentPath(TOVLEventCardAttachment::StreamPath);
  fromFile->SetAttachment("заменено"_ba);
  fromFile->Save();  // an update with new content replaces the stored one

  for (const auto& [attachment, expected] :
       {std::pair{fromFile, "заменено"_ba}, std::pair{fromMemory, "в памяти"_ba}}) {
    ASSERT_GT(attachment->GetID(), 0);
    QBuffer content;
    content.open(QIODevice::ReadWrite);
    TOVLEventCardAttachment::SaveToStream(*attachment, content);
    EXPECT_EQ(content.data(), expected);
  }
  // Two rows in all: the blank and the missing attachment left none, and the repeated saves
  // updated their rows instead of adding more.
  EXPECT_EQ(Count(u"EventCardAttachment"_s), 2);
}

TEST_P(EventCardStorageTest, DeletingACardDeletesEverythingOfIt) {
  TOVLEventCard* card = NewFullCard();
  card->SaveCardItems();
  const int cardID = card->GetID();
  // A device card row that memory no longer lists (the detailing drops such cards), with a reason.
  Connection().Exec(
      u"INSERT INTO \"SecondEquipmentCard\" (\"EventCardID\", \"SecondEquipmentPanelID\") VALUES (?, 2)"_s,
      {cardID});
  Connection().Exec(
      u"INSERT INTO \"SecondEquipmentCard_TechnicalReasons\" (\"SecondEquipmentCardID\", "
      u"\"TechnicalReasonID\") SELECT MAX(\"ID\"), 1 FROM \"SecondEquipmentCard\""_s);
  // A second event card shows that the deletion is limited to one card: its row and its object
  // must survive.
  auto* other = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
  other->SaveCardItems();

  // The card leaves its book here, so the pointer is not used again; the checks go through the
  // tables and the books.
  card->DeleteCardItems();

  // Every table is expected to be empty, which includes the device card and its reason inserted by
  // SQL. A deletion that followed only the lists in memory would leave those two rows behind.
  for (const QString& table :
       {u"FunctionCard"_s, u"FunctionCard_StaffCulpabilities"_s, u"FunctionCard_TechnicalReasons"_s,
        u"SecondEquipmentCard"_s, u"SecondEquipmentCard_StaffCulpabilities"_s,
        u"SecondEquipmentCard_TechnicalReasons"_s, u"SecondEquipmentTypeCard"_s,
        u"SecondEquipmentTypeCard_StaffCulpabilities"_s, u"ShortCircuit"_s, u"EventCardAttachment"_s})
    EXPECT_EQ(Count(table), 0) << table.toStdString();
  EXPECT_EQ(Count(u"EventCard"_s), 1);
  EXPECT_EQ(Book<TOVLEventCards>()->GetItemCount(), 1);
  EXPECT_EQ(Book<TOVLEventCards>()->GetItem(0), other);
  // The element type is written out because the books are of different classes, and no common type
  // could be deduced from the braces.
  for (TBaseClassifier* book : std::initializer_list<TBaseClassifier*>{
           Book<TOVLFunctionCards>(), Book<TOVLSecondEquipmentCardClassifier>(),
           Book<TOVLSecondEquipmentTypeCardClassifier>(), Book<TOVLShortCircuits>(),
           Book<TOVLEventCardAttachments>()})
    EXPECT_EQ(book->GetItemCount(), 0) << book->ClassName().toStdString();
}

TEST_P(EventCardStorageTest, RefusedDeleteLeavesTheCardAsItWas) {
  TOVLEventCard* card = NewFullCard();
  card->SaveCardItems();
  // A function card of another event card points at this card's short circuit: the database refuses
  // to delete the short circuit, after the function, device and complex cards were deleted.
  auto* other = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
  // Saved for its ID, which the row inserted next refers to.
  other->SaveCardItems();
  // Inserted by SQL, so the model knows nothing of this function card. That is why the table holds
  // two function cards below while the book holds one.
  Connection().Exec(u"INSERT INTO \"FunctionCard\" (\"EventCardID\", \"ShortCircuitID\") VALUES (?, ?)"_s,
                    {other->GetID(), card->GetShortCircuits()[0]->GetID()});

  EXPECT_THROW(card->DeleteCardItems(), Exception);

  // The card's own function card is back beside the inserted one, with its culpability rows, so
  // the deletions made before the refusal were rolled back with it.
  EXPECT_EQ(Count(u"FunctionCard"_s), 2);
  EXPECT_EQ(Count(u"FunctionCard_StaffCulpabilities"_s), 2);
  EXPECT_EQ(Count(u"SecondEquipmentCard"_s), 1);
  EXPECT_EQ(Count(u"SecondEquipmentTypeCard"_s), 1);
  EXPECT_EQ(Count(u"EventCard"_s), 2);
  // Memory must match the rows: the books and the list of the card still hold their items, so
  // objects may be dropped only after the database has accepted the whole deletion.
  EXPECT_EQ(Book<TOVLEventCards>()->GetItemCount(), 2);
  EXPECT_EQ(card->GetFunctionCards().GetCount(), 1);
  EXPECT_EQ(Book<TOVLFunctionCards>()->GetItemCount(), 1);
  EXPECT_EQ(Book<TOVLSecondEquipmentCardClassifier>()->GetItemCount(), 1);
}

// Without this the TEST_P bodies above would have no parameter to run with; the value it supplies
// is the backend that GetParam returns.
OVL_INSTANTIATE_DB_SUITE(EventCardStorageTest);

}  // namespace
