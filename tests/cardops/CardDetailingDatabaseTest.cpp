// Detailing after a read, on a database whose cards lack their device and complex cards or hold a device
// card no function card needs: the model read whole as at start, then what every event card lists.

#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLObjectStorageU.h"
#include "Common/OVLUserSettingsU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLDataDetailerU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "ModelServices/OVLModelRegistrationU.h"
#include "support/OVLTestDatabase.h"
#include "support/OVLTestLogger.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Device 1 is in complexes К-А and К-Б, device 2 in К-Б, device 3 in none; function 4 has no device.
// Card 1: three function cards (device 1 twice, once repeated; device 2), a stored device card of
//   device 3 that no function card needs, a short circuit; no complex card.
// Card 2: complete (function, device and complex card stored), with an attachment.
// Card 3: one function card of the function without device. Card 4: nothing.
// Card 5: a function card of device 2 and its stored device card, both "НО"; no complex card.
const char16_t* const KSeed =
    uR"(
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Правильная', 'П');
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (2, 'Отказ', 'НО');
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier") VALUES (1, 'Линия 1', 'Л-1');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier") VALUES (1, 'ШЭ-1', 'ШЭ-1');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier") VALUES (2, 'ШЭ-2', 'ШЭ-2');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier") VALUES (3, 'ШЭ-3', 'ШЭ-3');
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (1, 'ДЗ', 'ДЗ', 1);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (2, 'ТЗНП', 'ТЗНП', 2);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (3, 'МТЗ', 'МТЗ', 1);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier") VALUES (4, 'АПВ', 'АПВ');
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (1, 'Комплекс А', 'К-А');
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (2, 'Комплекс Б', 'К-Б');
  INSERT INTO "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID", "SecondEquipmentTypeID") VALUES (1, 1);
  INSERT INTO "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID", "SecondEquipmentTypeID") VALUES (1, 2);
  INSERT INTO "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID", "SecondEquipmentTypeID") VALUES (2, 2);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (1, 'Первая', 1, FALSE);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (2, 'Вторая', 1, FALSE);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (3, 'Третья', 1, FALSE);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (4, 'Пустая', 1, FALSE);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (5, 'Пятая', 1, FALSE);
  INSERT INTO "ShortCircuit" ("ID", "EventCardID", "ShortCircuitCount") VALUES (1, 1, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID")
    VALUES (1, 1, 1, 1, FALSE, 2);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID")
    VALUES (2, 1, 2, 3, TRUE, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID")
    VALUES (3, 1, 3, 2, FALSE, 2);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID")
    VALUES (4, 2, 1, 2, FALSE, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction")
    VALUES (5, 3, 1, 4, FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID")
    VALUES (6, 5, 1, 2, FALSE, 2);
  INSERT INTO "SecondEquipmentCard" ("ID", "EventCardID", "SecondEquipmentPanelID", "RepeatedAction") VALUES (1, 1, 3, FALSE);
  INSERT INTO "SecondEquipmentCard" ("ID", "EventCardID", "SecondEquipmentPanelID", "RepeatedAction", "EstimationID")
    VALUES (3, 5, 2, FALSE, 2);
  INSERT INTO "SecondEquipmentCard" ("ID", "EventCardID", "SecondEquipmentPanelID", "RepeatedAction", "EstimationID")
    VALUES (2, 2, 2, FALSE, 1);
  INSERT INTO "SecondEquipmentTypeCard" ("ID", "EventCardID", "SecondEquipmentTypeID", "NotEstimate", "EstimationID")
    VALUES (1, 2, 2, FALSE, 1);
  INSERT INTO "EventCardAttachment" ("ID", "EventCardID", "Description") VALUES (1, 2, 'Осциллограмма');
)";

const QString KOrphanLog =
    u"В карточке события № %1 найдена карточка устройства \"%2\" для которой нет соответствующей карточки функции."_s;

class CardDetailingDatabaseTest : public TOVLDatabaseTest {
 protected:
  void SetUp() override {
    TOVLDatabaseTest::SetUp();
    if (IsSkipped()) return;
    FInstalled = true;
    FLog = std::make_unique<TScopedTestLogger>();
    FPreviousAutoFill = OVLUserSettings()->AutoFillEstimationInCards();
    Database().RunScript(QString::fromUtf16(KSeed));
    OVLCore()->SetConnectionString(Database().ConnectionString());
    OVLCore()->StartUPDB();
    ASSERT_NE(OVLDALService()->GetConnection(), nullptr);
  }

  void TearDown() override {
    if (FInstalled) {
      FStorage.reset();
      ClassifiersController()->Clear();
      TOVLDALService::ReleaseInstance();
      OVLCore()->ShutDownDB();
      SetClassifierStorage(nullptr);
      OVLUserSettings()->SetAutoFillEstimationInCards(FPreviousAutoFill);
      FLog.reset();
    }
    TOVLDatabaseTest::TearDown();
  }

  // The model read whole as at start: every registered book in registration order, a book that an
  // earlier read brought in already staying as it is.
  void Load() {
    FStorage.reset();
    ClassifiersController()->Clear();
    TOVLDALService::ReleaseInstance();
    RegisterModelClasses();
    FStorage = std::make_unique<TScopedClassifierStorage>(OVLDALStorage());
    for (int i = 0; i < ClassifiersController()->GetItemCount(); ++i)
      if (ClassifiersController()->GetItem(i)->GetItemCount() == 0)
        ClassifiersController()->GetItem(i)->Read();
  }

  template <class TBook>
  TBook* Book() {
    return ClassifiersController()->Get<TBook>();
  }
  TOVLEventCard* Card(int AID) {
    return static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->GetItemByID(AID));
  }

  // "device/repeated/ID" of each device card of the card.
  QStringList DeviceCards(const TOVLEventCard* ACard) {
    QStringList result;
    for (const TOVLSecondEquipmentCard* card : ACard->GetSecondEquipmentCards())
      result << u"%1/%2/%3"_s.arg(card->GetSecondEquipment() ? card->GetSecondEquipment()->GetID() : 0)
                    .arg(card->GetRepeatedAction() ? 1 : 0)
                    .arg(card->GetID());
    return result;
  }
  // "complex/ID/estimation" of each complex card of the card, sorted (a device's complexes come in the
  // order of its link rows).
  QStringList ComplexCards(const TOVLEventCard* ACard) {
    QStringList result;
    for (const TOVLSecondEquipmentTypeCard* card : ACard->GetSecondEquipmentTypeCards())
      result << u"%1/%2/%3"_s.arg(card->GetSecondEquipmentType()->GetShortName())
                    .arg(card->GetID())
                    .arg(card->GetEstimationShortName());
    result.sort();
    return result;
  }
  // Every sub-card an event card lists is held by its book and points back to that card.
  void ExpectListsHeldByTheirBooks() {
    auto check = [](const auto& AList, const TBaseClassifier* ABook, const TOVLEventCard* AnOwner) {
      for (const auto* card : AList) {
        EXPECT_TRUE(ABook->Find(card)) << "listed card not in its book, event card " << AnOwner->GetID();
        EXPECT_EQ(card->GetEventCard(), AnOwner);
      }
    };
    for (const auto& item : Book<TOVLEventCards>()->Items()) {
      auto* card = static_cast<TOVLEventCard*>(item.get());
      check(card->GetFunctionCards(), Book<TOVLFunctionCards>(), card);
      check(card->GetSecondEquipmentCards(), Book<TOVLSecondEquipmentCardClassifier>(), card);
      check(card->GetSecondEquipmentTypeCards(), Book<TOVLSecondEquipmentTypeCardClassifier>(), card);
      check(card->GetShortCircuits(), Book<TOVLShortCircuits>(), card);
      check(card->GetAttachments(), Book<TOVLEventCardAttachments>(), card);
    }
  }
  const QStringList& LogEntries() const { return FLog->Entries(); }

 private:
  bool FInstalled = false;
  bool FPreviousAutoFill = false;
  std::unique_ptr<TScopedClassifierStorage> FStorage;
  std::unique_ptr<TScopedTestLogger> FLog;
};

TEST_P(CardDetailingDatabaseTest, CompletesMissingDeviceAndComplexCardsInMemory) {
  OVLUserSettings()->SetAutoFillEstimationInCards(false);
  Load();

  TOVLEventCard* first = Card(1);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->GetFunctionCards().GetCount(), 3);
  EXPECT_EQ(first->GetShortCircuits().GetCount(), 1);
  // One device card per device and flag, in the order of the function cards, unsaved; the stored card of
  // device 3 is gone from memory.
  EXPECT_EQ(DeviceCards(first), (QStringList{u"1/0/0"_s, u"1/1/0"_s, u"2/0/0"_s}));
  EXPECT_EQ(ComplexCards(first), (QStringList{u"К-А/0/"_s, u"К-Б/0/"_s}));
  EXPECT_EQ(Book<TOVLSecondEquipmentCardClassifier>()->GetItemByID(1), nullptr);

  TOVLEventCard* complete = Card(2);
  EXPECT_EQ(DeviceCards(complete), (QStringList{u"2/0/2"_s}));
  EXPECT_EQ(ComplexCards(complete), (QStringList{u"К-Б/1/П"_s}));
  EXPECT_EQ(complete->GetAttachments().GetCount(), 1);

  // The function without device gets a device card without device, which is dropped again.
  EXPECT_EQ(DeviceCards(Card(3)), QStringList());
  EXPECT_EQ(ComplexCards(Card(3)), QStringList());
  const TOVLEventCard* empty = Card(4);
  EXPECT_TRUE(empty->GetFunctionCards().IsEmpty() && empty->GetSecondEquipmentCards().IsEmpty() &&
              empty->GetSecondEquipmentTypeCards().IsEmpty() && empty->GetShortCircuits().IsEmpty() &&
              empty->GetAttachments().IsEmpty());

  EXPECT_TRUE(LogEntries().contains(KOrphanLog.arg(1).arg(u"ШЭ-3"_s)));
  EXPECT_TRUE(LogEntries().contains(KOrphanLog.arg(3).arg(QString())));
  ExpectListsHeldByTheirBooks();
  // Nothing of this reaches the database.
  EXPECT_EQ(Count(u"SecondEquipmentCard"_s), 3);
  EXPECT_EQ(Count(u"SecondEquipmentTypeCard"_s), 1);
}

TEST_P(CardDetailingDatabaseTest, DetailingAgainChangesAndLogsNothing) {
  Load();
  const QStringList devices = DeviceCards(Card(1));
  const QStringList complexes = ComplexCards(Card(1));
  const int deviceCards = Book<TOVLSecondEquipmentCardClassifier>()->GetItemCount();
  const int complexCards = Book<TOVLSecondEquipmentTypeCardClassifier>()->GetItemCount();
  const qsizetype logged = LogEntries().size();

  TOVLDataDetailer::DoDataDetail(Book<TOVLEventCards>());

  EXPECT_EQ(DeviceCards(Card(1)), devices);
  EXPECT_EQ(ComplexCards(Card(1)), complexes);
  EXPECT_EQ(Book<TOVLSecondEquipmentCardClassifier>()->GetItemCount(), deviceCards);
  EXPECT_EQ(Book<TOVLSecondEquipmentTypeCardClassifier>()->GetItemCount(), complexCards);
  // Card 3's function still has no device: its device card is made and dropped again each time.
  EXPECT_EQ(LogEntries().size(), logged + 1);
}

TEST_P(CardDetailingDatabaseTest, ReadingASubCardBookAgainLeavesNoFreedCardListed) {
  Load();
  // Every read of the device card book drops an unsaved card (it has no row) and brings back the stored
  // card no function card needs; the card that listed the dropped one gets it back.
  Book<TOVLSecondEquipmentCardClassifier>()->Read();
  Book<TOVLSecondEquipmentCardClassifier>()->Read();
  ExpectListsHeldByTheirBooks();
  EXPECT_EQ(DeviceCards(Card(1)).size(), 3);

  // A function card deleted by another client disappears from its card on the next read of its book, and
  // so does the device card that only it needed.
  Connection().Exec(u"DELETE FROM \"FunctionCard\" WHERE \"ID\" = 3"_s);
  Book<TOVLFunctionCards>()->Read();
  ExpectListsHeldByTheirBooks();
  EXPECT_EQ(Card(1)->GetFunctionCards().GetCount(), 2);
  EXPECT_EQ(DeviceCards(Card(1)), (QStringList{u"1/0/0"_s, u"1/1/0"_s}));
}

TEST_P(CardDetailingDatabaseTest, NewComplexCardsTakeTheAggregateOfTheirDevicesOnlyWithAutoFill) {
  for (const bool autoFill : {false, true}) {
    SCOPED_TRACE(autoFill ? "auto fill on" : "auto fill off");
    OVLUserSettings()->SetAutoFillEstimationInCards(autoFill);
    Load();
    EXPECT_EQ(ComplexCards(Card(5)), QStringList{autoFill ? u"К-Б/0/НО"_s : u"К-Б/0/"_s});
    // New device cards have no estimation of their own to pass on, and an existing complex card is not
    // recomputed.
    EXPECT_EQ(ComplexCards(Card(1)), (QStringList{u"К-А/0/"_s, u"К-Б/0/"_s}));
    EXPECT_EQ(ComplexCards(Card(2)), (QStringList{u"К-Б/1/П"_s}));
  }
}

OVL_INSTANTIATE_DB_SUITE(CardDetailingDatabaseTest);

}  // namespace
