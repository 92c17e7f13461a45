// The event card editor over a stored card on each backend: the validation lines, the save order, the
// read-only view, attachments, the copy mode, the card's lock, and a failure injected at each save step
// leaving the database and memory as they were.

#include "EventScreens/OVLEventCardEdValueFormU.h"

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Common/OVLUserSettingsU.h"
#include "DataSources/OVLAttachmentsDataSourceU.h"
#include "DataSources/OVLShortCircuitDataSourceU.h"
#include "EventCards/OVLCardStaffCulpabilitiesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLEventCardLocksManagerU.h"
#include "EventScreens/OVLEquipmentCardFramesU.h"
#include "EventScreens/OVLFunctionCardListFrameU.h"
#include "EventScreens/OVLFunctionCardsFrameU.h"
#include "Shell/OVLUserSettingsPageFormU.h"
#include "db/OVLLockTestSupport.h"
#include "platform/db/OVLDbDialect.h"
#include "platform/ini/OVLIniFiles.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLGridView.h"
#include "support/OVLRecordingStorage.h"
#include "support/OVLTestInstallation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Card 1 of 01.02.2020 10:15 on line Л-1: short circuit 1, function card 1 (function ДЗ of device ШЭ-1,
// estimation П, short circuit 1), the device card and the complex card, one stored attachment.
const char16_t* const KSeed =
    uR"(
  INSERT INTO "StaffCategory" ("ID", "Name", "Identifier", "IsActual") VALUES (1, 'По умолчанию', '00', TRUE);
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Правильная', 'П');
  INSERT INTO "ShortCircuitForm" ("ID", "Name", "Identifier") VALUES (1, 'Однофазное', 'К1');
  INSERT INTO "ShortCircuitPlace" ("ID", "Name", "Identifier") VALUES (1, 'Линия', 'ВЛ');
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier") VALUES (1, 'Линия 1', 'Л-1');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier") VALUES (1, 'ШЭ-1', 'ШЭ-1');
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (1, 'ДЗ', 'ДЗ', 1);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (2, 'МТЗ', 'МТЗ', 1);
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (1, 'Комплекс А', 'К-А');
  INSERT INTO "SecondEquipmentType_SecondEquipmentPanels" ("SecondEquipmentPanelID", "SecondEquipmentTypeID") VALUES (1, 1);
  INSERT INTO "EventCard" ("ID", "Timestamp", "Description", "PrimaryEquipmentID", "NeedCorrect", "RepeatedActionProcessed")
    VALUES (1, '2020-02-01 10:15:00', 'Первая', 1, FALSE, TRUE);
  INSERT INTO "ShortCircuit" ("ID", "EventCardID", "ShortCircuitFormID", "ShortCircuitPlaceID", "ShortCircuitCount")
    VALUES (1, 1, 1, 1, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "GUID", "Number", "SecondEquipmentID", "ShortCircuitID", "RepeatedAction", "EstimationID")
    VALUES (1, 1, '{6f1c2a3e-0000-4000-8000-000000000001}', 1, 1, 1, FALSE, 1);
  INSERT INTO "SecondEquipmentCard" ("ID", "EventCardID", "SecondEquipmentPanelID", "RepeatedAction", "EstimationID")
    VALUES (1, 1, 1, FALSE, 1);
  INSERT INTO "SecondEquipmentTypeCard" ("ID", "EventCardID", "SecondEquipmentTypeID", "NotEstimate", "EstimationID")
    VALUES (1, 1, 1, FALSE, 1);
  INSERT INTO "EventCardAttachment" ("ID", "EventCardID", "Description") VALUES (1, 1, 'Схема.pdf');
)";

// Passed to the installation fixture beside the seed script. The list is shorter than the set of
// tables the script fills: ShortCircuitForm, PrimaryEquipment and the second equipment tables, for
// instance, are not in it.
const QStringList KSeededTables{u"EventCard"_s,
                                u"ShortCircuit"_s,
                                u"FunctionCard"_s,
                                u"SecondEquipmentCard"_s,
                                u"SecondEquipmentTypeCard"_s,
                                u"EventCardAttachment"_s,
                                u"StaffCategory"_s,
                                u"Estimation"_s};

// Prints an address in hex so that two snapshots can be compared for object identity, not just for
// content. A null pointer prints as "0".
QString Ptr(const void* APointer) { return QString::number(reinterpret_cast<quintptr>(APointer), 16); }

// Fixture run once per backend through GetParam. SetUp reloads the installation on a recording
// storage and finds card 1. The tests drive a real editor form through its widgets or its
// accessors, then check four places: the rows, the objects in memory, the log of saved classes and
// the captured messages. The member Card is the seeded one; tests of a new or copied card make
// their own and leave Card alone.
class EventCardEditorTest : public TOVLInstallationTest {
 protected:
  EventCardEditorTest() : TOVLInstallationTest(QString::fromUtf16(KSeed), KSeededTables) {}
  // A plain return from SetUp does not keep gtest from running the test body, so the tests repeat
  // the IsInstalled check themselves.
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    // Pins the zone at 0 so that the seeded 10:15 is read as 10:15; under zone 4 the same row
    // reads 14:15. It has to stand before Restart, which is when the dates are read.
    FZone.emplace(&TOVLUserSettings::UserTimeZone, &TOVLUserSettings::SetUserTimeZone, 0);
    FAutoFill.emplace(&TOVLUserSettings::AutoFillEstimationInCards,
                      &TOVLUserSettings::SetAutoFillEstimationInCards, true);
    // Reloads everything with Recorder as the storage. The log is emptied afterwards so that it
    // holds just the saves a test causes, and Card is looked up after the reload because earlier
    // pointers belong to the previous set of objects.
    Restart(&Recorder);
    Recorder.Saved.clear();
    Card = ItemOf<TOVLEventCard, TOVLEventCards>(1);
    ASSERT_NE(Card, nullptr);
    // The interval is static and two tests shorten it, so it is set back both here and in
    // TearDown.
    TOVLEventCardLocksManager::SetRenewalInterval(TOVLEventCardLocksManager::DefaultRenewalInterval);
  }
  // The editor goes first because closing it may still touch the lock row, the card and the
  // settings, which the later steps take away. When nothing was installed the pointer and the
  // optionals are empty and their resets do nothing.
  void TearDown() override {
    Editor.reset();
    TOVLEventCardLocksManager::SetRenewalInterval(TOVLEventCardLocksManager::DefaultRenewalInterval);
    FAutoFill.reset();
    FZone.reset();
    TOVLInstallationTest::TearDown();
  }

  // Finds a book by its type in the global controller. The book is owned there, and the pointer is
  // good only until the next Restart.
  template <class TBook>
  static TBook* Book() {
    return ClassifiersController()->Get<TBook>();
  }
  // The cast is unchecked: TItem must be the class that TBook really holds. A null result of the
  // lookup stays null through the cast.
  template <class TItem, class TBook>
  static TItem* ItemOf(int AID) {
    return static_cast<TItem*>(Book<TBook>()->GetItemByID(AID));
  }

  // The editor of a stored card opens after the edit command took its lock.
  TOVLEventCardEdValueForm* OpenStored(bool ACanEdit = true) {
    // The form does not take the lock of a stored card itself, so the helper plays the edit
    // command's part. A read-only opening skips this and leaves the lock table untouched.
    if (ACanEdit) {
      EXPECT_TRUE(TOVLEventCardLocksManager::TryOpenEventCard(Card->GetID()));
    }
    // The last two arguments mark a copy and a new card: false, false for a stored card, false,
    // true for a new one, true, true for a copy. The assignment destroys a former editor only
    // after the new lock is taken and the new form is built, so callers close or reset the first
    // editor before they open another.
    Editor = std::make_unique<TOVLEventCardEdValueForm>(nullptr, Card, false, false);
    Editor->SetCanEditCard(ACanEdit);
    return Editor.get();
  }

  // Edits that reach every save step: the description, a new attachment, a changed function card, and a
  // new function card of another function with a new short circuit.
  void EditEverything() {
    // Works on the open editor, so OpenStored must come first. The edits touch the editor's
    // working copies; the stored objects stay as they are until Apply.
    Editor->DescriptionMemo()->setPlainText(u"Изменено"_s);
    Editor->Attachments()->AddFile(AttachmentFile());
    // GetCard hands out the working copy of function card 1. MarkModified is called by hand
    // because the comment does not come through the memo. In the failure test the same comment is
    // set again in each round, and the mark is what keeps the update step in play.
    TFuncCardMod* stored = Editor->FunctionCards()->First()->GetCard(0);
    stored->SetComment(u"Сработала"_s);
    stored->MarkModified();
    // The number continues over both lists. On the seed that is 1 + 0 + 1 = 2, which is how the
    // apply test finds the new row again.
    TFuncCardMod* added =
        Editor->FunctionCards()->First()->CreateCard(Editor->FunctionCards()->First()->GetRecordCount() +
                                                     Editor->FunctionCards()->Second()->GetRecordCount() + 1);
    added->SetSecondEquipment(ItemOf<TOVLSecondEquipment, TOVLSecondEquipments>(2));
    added->SetEstimation(ItemOf<TOVLEstimation, TOVLEstimations>(1));
    // The data source edits the editor's own list of circuits. A row gets the first form and the
    // first place offered, and ApplyChanges then ties the circuit to the new function card. The
    // ASSERT leaves only this helper, so the calling test goes on after a failure here.
    TOVLShortCircuitDataSource circuits(Card, &Editor->ShortCircuits());
    const int row = circuits.CreateRecord();
    circuits.SetValue(row, TOVLShortCircuitDataSource::cShortCircuitForm, circuits.GetFormTexts().value(0));
    circuits.SetValue(row, TOVLShortCircuitDataSource::cShortCircuitPlace, circuits.GetPlaceTexts().value(0));
    ASSERT_TRUE(circuits.ApplyChanges(added, row));
  }

  // Opening for writing truncates, so repeated calls give the same 14 bytes under the same path.
  // The QFile closes as the function returns, so the content is on disk before the caller hands
  // the path on.
  QString AttachmentFile() {
    const QString path = FFiles.filePath(u"Протокол.txt"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("protocol bytes");
    return path;
  }

  // Every row of the card tables, column by column (no content).
  QStringList DatabaseState() {
    // One string per table, so a failed comparison names the table that changed. NULL and an empty
    // text both print as an empty field and cannot be told apart here.
    QStringList result;
    for (const QString& table :
         {u"EventCard"_s, u"EventCardAttachment"_s, u"ShortCircuit"_s, u"FunctionCard"_s,
          u"SecondEquipmentCard"_s, u"SecondEquipmentTypeCard"_s, u"EventCardLocks"_s}) {
      QSqlQuery rows = Connection().Exec(u"SELECT * FROM \""_s + table + u"\""_s);
      QStringList lines;
      while (rows.next()) {
        QStringList values;
        const QSqlRecord record = rows.record();
        // LastActivityTime is left out because a lock renewal may move it without any save, while
        // the lock's holder and card stay in the comparison.
        for (int i = 0; i < record.count(); ++i)
          if (record.fieldName(i) != u"Attachment"_s && record.fieldName(i) != u"LastActivityTime"_s)
            values << rows.value(i).toString();
        lines << values.join(u'/');
      }
      // A SELECT without ORDER BY promises no row order, so the lines are sorted before they are
      // compared.
      lines.sort();
      result << table + u": "_s + lines.join(u" | "_s);
    }
    return result;
  }

  // The objects in memory: the card, its lists, the books, and the editor's working copies.
  QStringList MemoryState() {
    // Needs an open editor. Addresses are recorded beside the IDs, so replacing an object by an
    // equal one counts as a change, as does an object left behind in a list or a book.
    QStringList result;
    result << u"card %1 %2 %3 %4"_s.arg(Card->GetID())
                  .arg(Card->GetDescription())
                  .arg(Card->GetTimestamp().Value())
                  .arg(Card->GetNeedCorrect());
    // A generic lambda, because the card's lists are of different types and share just the item
    // base class.
    auto list = [&](const QString& AName, const auto& AList) {
      QStringList items;
      for (const TBaseClassifierItem* item : AList)
        items << Ptr(item) + u"#"_s + QString::number(item->GetID());
      result << AName + u": "_s + items.join(u' ');
    };
    list(u"function cards"_s, Card->GetFunctionCards());
    list(u"device cards"_s, Card->GetSecondEquipmentCards());
    list(u"complex cards"_s, Card->GetSecondEquipmentTypeCards());
    list(u"short circuits"_s, Card->GetShortCircuits());
    list(u"attachments"_s, Card->GetAttachments());
    // The books own their items through smart pointers, while the card's lists hold plain
    // pointers; hence the separate lambda with item.get().
    auto book = [&](const QString& AName, const TBaseClassifier* ABook) {
      QStringList items;
      for (const auto& item : ABook->Items())
        items << Ptr(item.get()) + u"#"_s + QString::number(item->GetID());
      result << AName + u" book: "_s + items.join(u' ');
    };
    book(u"function card"_s, Book<TOVLFunctionCards>());
    book(u"device card"_s, Book<TOVLSecondEquipmentCardClassifier>());
    book(u"complex card"_s, Book<TOVLSecondEquipmentTypeCardClassifier>());
    book(u"short circuit"_s, Book<TOVLShortCircuits>());
    book(u"attachment"_s, Book<TOVLEventCardAttachments>());
    // The pending operation and the link to the original are what a save changes in a copy. If a
    // failed save cleared either one, the next attempt would skip the card or insert it again.
    for (const TFuncCardMod* copy : Editor->FunctionCards()->GetAllCards())
      result << u"copy %1 #%2 op%3 -> %4 number %5 sc %6 comment %7"_s.arg(Ptr(copy))
                    .arg(copy->GetID())
                    .arg(copy->GetOperation())
                    .arg(Ptr(copy->GetOriginalFuncCard()))
                    .arg(copy->GetNumber())
                    .arg(Ptr(copy->GetShortCircuit()))
                    .arg(copy->GetComment());
    for (const auto& circuit : Editor->ShortCircuits())
      result << u"circuit %1 #%2 op%3 -> %4"_s.arg(Ptr(circuit.get()))
                    .arg(circuit->GetID())
                    .arg(circuit->GetOperation())
                    .arg(Ptr(circuit->GetOriginalShortCircuit()));
    // An entry's operation says what Apply still has to do with the file, so it must survive a
    // failed save as well.
    for (const auto& entry : Editor->Attachments()->Entries())
      result << u"attachment %1 op%2"_s.arg(Ptr(entry.Attachment)).arg(entry.Operation);
    return result;
  }

  // AWhere is pasted into the statement as it stands, with its values bound through the question
  // marks. A query that yields no row gives -1, which matches no count a test expects.
  int Count(const QString& ATable, const QString& AWhere = {}, const QVariantList& AValues = {}) {
    QSqlQuery rows = Connection().Exec(u"SELECT COUNT(*) FROM \""_s + ATable + u"\""_s +
                                           (AWhere.isEmpty() ? QString() : u" WHERE "_s + AWhere),
                                       AValues);
    return rows.next() ? rows.value(0).toInt() : -1;
  }
  // Gives an empty string when the card has no lock row. The tests compare the text just for equal
  // or different, so the backend's date format does not matter.
  QString LockTime(int ACard) {
    QSqlQuery rows = Connection().Exec(
        u"SELECT \"LastActivityTime\" FROM \"EventCardLocks\" WHERE \"EventCardID\" = ?"_s, {ACard});
    return rows.next() ? rows.value(0).toString() : QString();
  }

  // A statement of the kind on the table fails from now until RemoveFailure.
  void InjectFailure(const QString& AnEvent, const QString& ATable) {
    // Makes a real database error with a BEFORE trigger: UPDATE and EventCard give a trigger that
    // fires before any update of an EventCard row. On both backends it fires per row, so a
    // statement that touches no row still succeeds. RAISE(ABORT) undoes just the failing statement
    // and leaves the transaction open, so undoing the earlier steps is left to the save itself.
    if (GetParam() == TDbBackend::SQLite) {
      Connection().Exec(u"CREATE TRIGGER \"ovl_fail\" BEFORE "_s + AnEvent + u" ON \""_s + ATable +
                        u"\" BEGIN SELECT RAISE(ABORT, 'injected failure'); END"_s);
    } else {
      // PostgreSQL triggers need a function to call. RemoveFailure drops only the trigger, and OR
      // REPLACE lets the next injection define the function again.
      Connection().Exec(
          u"CREATE OR REPLACE FUNCTION ovl_fail() RETURNS trigger LANGUAGE plpgsql AS "
          u"$$ BEGIN RAISE EXCEPTION 'injected failure'; END $$"_s);
      Connection().Exec(u"CREATE TRIGGER ovl_fail BEFORE "_s + AnEvent + u" ON \""_s + ATable +
                        u"\" FOR EACH ROW EXECUTE FUNCTION ovl_fail()"_s);
    }
    // Kept for RemoveFailure, since PostgreSQL drops a trigger by name and table. There is one
    // field and one trigger name, so one failure can be active at a time.
    FFailingTable = ATable;
  }
  // Must follow an InjectFailure: DROP TRIGGER without IF EXISTS is an error when there is no
  // trigger.
  void RemoveFailure() {
    if (GetParam() == TDbBackend::SQLite)
      Connection().Exec(u"DROP TRIGGER \"ovl_fail\""_s);
    else
      Connection().Exec(u"DROP TRIGGER ovl_fail ON \""_s + FFailingTable + u"\""_s);
  }

  // Logs the class name of each saved object in the order of the saves; an empty log is how the
  // tests show that nothing was written.
  TRecordingStorage Recorder;
  // Not owned: the book of event cards owns the object. After a Restart it has to be looked up
  // again, as the zone test does.
  TOVLEventCard* Card = nullptr;
  std::unique_ptr<TOVLEventCardEdValueForm> Editor;
  // Collects the messages the editor would show and supplies the answers to its questions, so no
  // window waits for a user. The messages add up over a test until Clear is called, which matters
  // wherever a test counts them.
  TScopedMessageSink Messages;
  TScopedFileDialogSink Files;
  QTemporaryDir FFiles;
  QString FFailingTable;
  // Optional so that the settings are changed in SetUp and ended in TearDown at chosen points, not
  // with the fixture's construction and destruction.
  std::optional<TScopedUserSetting<int>> FZone;
  std::optional<TScopedUserSetting<bool>> FAutoFill;
};

TEST_P(EventCardEditorTest, AnEmptyCardListsItsMissingFieldsInOrderAndSavesNothing) {
  if (!IsInstalled()) return;
  // Add gives an unsaved card with ID 0. The last check of the test relies on this: the ID is
  // still 0 after the refused OK.
  auto* card = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
  Editor = std::make_unique<TOVLEventCardEdValueForm>(nullptr, card, false, true);
  EXPECT_EQ(Editor->InternalNumberEdit()->text(), u"(не присвоен)"_s);
  Editor->DateEdit()->clear();
  QString message;
  // With no function card there is one general line for them. Once a card exists, that line gives
  // way to one line per missing field with the card's number, and the function card lines still
  // precede those of the event card.
  EXPECT_FALSE(Editor->Validate(message));
  EXPECT_EQ(message,
            u"Не заполнены следующие обязательные поля:\r\n"
            u"Отсутствуют карточки функций для первого срабатывания.\r\n"
            u"\"Дата и время события\"\r\n"
            u"\"Первичное оборудование\"\r\n"_s);

  // An empty function card: its lines come first, with the card number.
  Editor->DateEdit()->setText(u"01.02.2020"_s);
  Editor->FunctionCards()->First()->CreateCard(1);
  EXPECT_FALSE(Editor->Validate(message));
  // The date line is gone because the date was filled in. The texts are compared exactly,
  // including the two spaces before "на карточке" in the first card line.
  EXPECT_EQ(message,
            u"Не заполнены следующие обязательные поля:\r\n"
            u"\"Функция устройства VOR\"  на карточке 1\r\n"
            u"\"Оценка действия\" на карточке 1\r\n"
            u"\"Первичное оборудование\"\r\n"_s);

  // OK runs the same validation and shows its text unchanged, as a single message.
  Editor->OkButton()->click();
  EXPECT_TRUE(Editor->isVisible() || Editor->result() == 0);
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_EQ(Messages->Messages()[0].Text, message);
  EXPECT_TRUE(Recorder.Saved.isEmpty());
  EXPECT_EQ(card->GetID(), 0);
}

TEST_P(EventCardEditorTest, ApplySavesEveryStepInItsOrderAndGivesTheNewShortCircuitItsRow) {
  if (!IsInstalled()) return;
  OpenStored();
  EditEverything();
  // On failure the first captured message is printed as the reason. The emptiness check is needed
  // because indexing an empty list is not allowed.
  ASSERT_TRUE(Editor->Apply()) << (Messages->Messages().isEmpty()
                                       ? ""
                                       : Messages->Messages()[0].Text.toStdString());
  EXPECT_TRUE(Editor->WasApplied());
  // Before the first successful save this is mrCancel. Afterwards cancelling can no longer mean
  // that nothing happened, so the caller gets mrClose.
  EXPECT_EQ(Editor->CancelResult(), TOVLEventCardEdValueForm::mrClose);
  // Card, the new attachment, the new short circuit, both function cards, then the device and complex
  // cards (stored anew).
  EXPECT_EQ(Recorder.Saved, (QStringList{u"TOVLEventCard"_s, u"TOVLEventCardAttachment"_s,
                                         u"TOVLShortCircuit"_s, u"TOVLFunctionCard"_s, u"TOVLFunctionCard"_s,
                                         u"TOVLSecondEquipmentCard"_s, u"TOVLSecondEquipmentTypeCard"_s}));
  // Each step's rows follow the seed in that order; the new function card names the new short circuit.
  {
    // Number 2 is the card EditEverything adds. The seed used ID 1 in both tables, so IDs above 1
    // show new rows, and the join shows that the new circuit belongs to event card 1.
    QSqlQuery rows = Connection().Exec(
        u"SELECT f.\"ID\", f.\"ShortCircuitID\", s.\"EventCardID\" FROM \"FunctionCard\" f "
        u"JOIN \"ShortCircuit\" s ON s.\"ID\" = f.\"ShortCircuitID\" WHERE f.\"Number\" = 2"_s);
    ASSERT_TRUE(rows.next());
    EXPECT_GT(rows.value(0).toInt(), 1);
    EXPECT_GT(rows.value(1).toInt(), 1);
    EXPECT_EQ(rows.value(2).toInt(), 1);
  }
  EXPECT_EQ(Count(u"EventCardAttachment"_s, u"\"EventCardID\" = 1"_s), 2);
  EXPECT_EQ(Count(u"EventCard"_s, u"\"Description\" = ?"_s, {u"Изменено"_s}), 1);
  // A saved circuit must have an ID and no pending operation, or the next save would insert it a
  // second time.
  for (const auto& circuit : Editor->ShortCircuits()) {
    EXPECT_EQ(circuit->GetOperation(), opNone);
    EXPECT_GT(circuit->GetID(), 0);
  }

  // A second save writes what changed since, and no copy twice.
  Recorder.Saved.clear();
  // Nothing was edited since Apply, so the counts stay at the seeded row plus the added one, 2 in
  // each table.
  Editor->OkButton()->click();
  EXPECT_EQ(Editor->result(), TOVLEventCardEdValueForm::mrOk);
  EXPECT_EQ(Count(u"ShortCircuit"_s), 2);
  EXPECT_EQ(Count(u"FunctionCard"_s), 2);
  EXPECT_EQ(Count(u"EventCardAttachment"_s), 2);
}

TEST_P(EventCardEditorTest, AFailureAtAnySaveStepLeavesDatabaseAndMemoryAsBefore) {
  if (!IsInstalled()) return;
  // Listed in the order of the save, so each later case has more finished steps to undo. The
  // device card appears twice because it is stored anew, by a delete and an insert that can fail
  // separately.
  const std::vector<std::pair<QString, QString>> steps{
      {u"UPDATE"_s, u"EventCard"_s},           {u"INSERT"_s, u"EventCardAttachment"_s},
      {u"INSERT"_s, u"ShortCircuit"_s},        {u"UPDATE"_s, u"FunctionCard"_s},
      {u"INSERT"_s, u"FunctionCard"_s},        {u"DELETE"_s, u"SecondEquipmentCard"_s},
      {u"INSERT"_s, u"SecondEquipmentCard"_s}, {u"INSERT"_s, u"SecondEquipmentTypeCard"_s}};
  // Each case starts from what the one before saved; its edits reach every step again.
  for (const auto& [event, table] : steps) {
    SCOPED_TRACE(QString(event + u' ' + table).toStdString());
    OpenStored();
    EditEverything();
    // Counted anew in each round because the rows pile up: the first round goes from 1 to 2 short
    // circuits, the eighth from 8 to 9.
    const int circuits = Count(u"ShortCircuit"_s);
    const int functionCards = Count(u"FunctionCard"_s);
    const int attachments = Count(u"EventCardAttachment"_s);
    // Both snapshots are taken after the edits and before the failure. Memory must therefore come
    // back with the edits still pending, not merely with the old card intact.
    const QStringList database = DatabaseState();
    const QStringList memory = MemoryState();
    InjectFailure(event, table);
    EXPECT_FALSE(Editor->Apply());
    // Exactly one message per failed save. The sink is cleared at the end of the round so that
    // this count holds in the next one.
    EXPECT_EQ(Messages->Messages().size(), 1);
    EXPECT_FALSE(Editor->WasApplied());
    EXPECT_EQ(Editor->CancelResult(), TOVLEventCardEdValueForm::mrCancel);
    EXPECT_EQ(DatabaseState(), database);
    EXPECT_EQ(MemoryState(), memory);

    // Once the cause is gone the same edits save, each exactly once.
    RemoveFailure();
    // Saving the same editor again shows that the failed attempt lost no pending operation and
    // left none half done. Device and complex cards stay at one row, as they are replaced and not
    // added.
    EXPECT_TRUE(Editor->Apply());
    EXPECT_EQ(Count(u"ShortCircuit"_s), circuits + 1);
    EXPECT_EQ(Count(u"FunctionCard"_s), functionCards + 1);
    EXPECT_EQ(Count(u"EventCardAttachment"_s), attachments + 1);
    EXPECT_EQ(Count(u"SecondEquipmentCard"_s), 1);
    EXPECT_EQ(Count(u"SecondEquipmentTypeCard"_s), 1);
    // Closing releases the lock, which the next round's OpenStored has to take again.
    Editor->CancelButton()->click();
    Editor.reset();
    Messages->Clear();
  }
}

TEST_P(EventCardEditorTest, AReadOnlyViewSavesNothingAndNeverRenewsTheLock) {
  if (!IsInstalled()) return;
  // Short enough that a renewal, if the view made one, would come within the 150 ms wait below.
  TOVLEventCardLocksManager::SetRenewalInterval(20);
  // Another client edits the card; this one only views it.
  auto other = Database().Connect();
  ASSERT_TRUE(other->Dialect().TryOpenEventCard(*other, 1, u"other-client"_s));
  // The lock is aged before its time is read, so that a renewal to the current time would show as
  // a different value.
  OVLAgeEventCardLock(Connection(), 1, 3);
  const QString aged = LockTime(1);
  OpenStored(false);
  EXPECT_FALSE(Editor->OkButton()->isEnabled());
  EXPECT_FALSE(Editor->ApplyButton()->isEnabled());
  // The form is shown and its text is changed, so the lack of saves and renewals is not just due
  // to an idle, hidden window.
  Editor->show();
  Editor->DescriptionMemo()->setPlainText(u"Изменено"_s);
  EXPECT_FALSE(Editor->Apply());
  QTest::qWait(150);
  // The OK button is disabled, so the dialog is ended directly with mrOk. Even this way out must
  // not save; the result itself is still passed on.
  Editor->done(TOVLEventCardEdValueForm::mrOk);
  EXPECT_EQ(Editor->result(), TOVLEventCardEdValueForm::mrOk);
  EXPECT_TRUE(Recorder.Saved.isEmpty());
  EXPECT_EQ(Card->GetDescription(), u"Первая"_s);
  EXPECT_EQ(LockTime(1), aged);
  EXPECT_EQ(OVLEventCardLockHolder(Connection(), 1), u"other-client"_s);
}

TEST_P(EventCardEditorTest, AttachmentsAddedThenDeletedLeaveNoRowAndDeletedStoredOnesLoseTheirs) {
  if (!IsInstalled()) return;
  OpenStored();
  Editor->show();
  // Queues the answer of the file dialog, which the action would otherwise open and wait on.
  Files->SetNextFileName(AttachmentFile());
  Editor->AddAttachmentAction()->trigger();
  // The seeded attachment and the new one. The new row is also the current one, as the question
  // below names its file.
  ASSERT_EQ(Editor->AttachmentsGrid()->RecordCount(), 2);
  EXPECT_EQ(Editor->Attachments()->GetAttachment(1)->GetDescription(), u"Протокол.txt"_s);
  EXPECT_TRUE(Editor->DeleteAttachmentAction()->isEnabled());
  Messages->SetNextAnswer(TMessageAnswer::Yes);
  Editor->DeleteAttachmentAction()->trigger();
  EXPECT_EQ(Messages->Messages().last().Text, u"Удалить файл \"Протокол.txt\" из карты события"_s);
  EXPECT_EQ(Editor->AttachmentsGrid()->RecordCount(), 1);
  // Adding and deleting cancel out before the save. The book is checked as well as the table,
  // because an unsaved attachment object could stay behind there without any row.
  ASSERT_TRUE(Editor->Apply());
  EXPECT_EQ(Count(u"EventCardAttachment"_s), 1);
  EXPECT_EQ(Book<TOVLEventCardAttachments>()->GetItemCount(), 1);

  // Row 0 is the stored attachment. Deleting it only marks it; the row, the book's object and the
  // card's list entry go with the next Apply.
  Editor->AttachmentsGrid()->SetFocusedRecordIndex(0);
  Messages->SetNextAnswer(TMessageAnswer::Yes);
  Editor->DeleteAttachmentAction()->trigger();
  ASSERT_TRUE(Editor->Apply());
  EXPECT_EQ(Count(u"EventCardAttachment"_s), 0);
  EXPECT_EQ(Book<TOVLEventCardAttachments>()->GetItemCount(), 0);
  EXPECT_TRUE(Card->GetAttachments().IsEmpty());
}

// A copied card: its attachment comes with the content of the source; Apply then OK stores it once, the
// new card is locked after its first save and released when the editor closes.
TEST_P(EventCardEditorTest, ACopyStoresItsAttachmentsOnceAndHoldsTheNewCardsLockUntilClosed) {
  if (!IsInstalled()) return;
  auto* copy = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
  copy->SetPrimaryEquipment(ItemOf<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1));
  copy->SetTimestamp(TDateTime::EncodeDateTime(2020, 2, 1, 10, 15));
  // As the copy command hands it over: unsaved, with the source's content.
  auto* source = static_cast<TOVLEventCardAttachment*>(Book<TOVLEventCardAttachments>()->Add());
  source->SetEventCard(copy);
  source->SetDescription(u"Схема.pdf"_s);
  // StreamPath stands where a file path would be and tells that the content is the bytes set on
  // the object, not a file to read.
  source->SetAttachmentPath(TOVLEventCardAttachment::StreamPath);
  source->SetAttachment("scheme bytes");
  copy->GetAttachments().Add(source);
  Editor = std::make_unique<TOVLEventCardEdValueForm>(nullptr, copy, true, true);
  // The callback fills in a function card for the copy. Without a card that has a function and an
  // estimation, the validation would refuse the Apply below.
  Editor->RegisterFuncCard([](TFuncCardMod* ACard) {
    ACard->SetSecondEquipment(ItemOf<TOVLSecondEquipment, TOVLSecondEquipments>(1));
    ACard->SetEstimation(ItemOf<TOVLEstimation, TOVLEstimations>(1));
  });
  Editor->show();
  ASSERT_TRUE(Editor->Apply());
  const int id = copy->GetID();
  // ID 1 belongs to the seeded card, so a larger one proves that a row of its own was inserted.
  ASSERT_GT(id, 1);
  EXPECT_EQ(Editor->InternalNumberEdit()->text(), u"(не присвоен)"_s);
  EXPECT_EQ(Count(u"EventCardAttachment"_s, u"\"EventCardID\" = ?"_s, {id}), 1);
  // The unsaved object gave way to the stored one: the book holds one attachment of the copy.
  ASSERT_EQ(copy->GetAttachments().GetCount(), 1);
  EXPECT_GT(copy->GetAttachments()[0]->GetID(), 1);
  // The seeded attachment plus one for the copy. Three would mean that the unsaved object stayed
  // in the book beside the stored one.
  EXPECT_EQ(Book<TOVLEventCardAttachments>()->GetItemCount(), 2);
  // This test never calls TryOpenEventCard, as an unsaved card has no ID to lock. The lock found
  // here can only come from the first save.
  EXPECT_TRUE(Editor->HoldsLock());
  EXPECT_EQ(OVLEventCardLockHolder(Connection(), id), TOVLEventCardLocksManager::HolderToken());

  Editor->OkButton()->click();
  EXPECT_EQ(Editor->result(), TOVLEventCardEdValueForm::mrOk);
  // Still one row: after Apply the entry no longer counts as new, so OK does not insert it again.
  EXPECT_EQ(Count(u"EventCardAttachment"_s, u"\"EventCardID\" = ?"_s, {id}), 1);
  QSqlQuery content = Connection().Exec(
      u"SELECT \"Attachment\" FROM \"EventCardAttachment\" WHERE \"EventCardID\" = ?"_s, {id});
  ASSERT_TRUE(content.next());
  EXPECT_EQ(content.value(0).toByteArray(), QByteArray("scheme bytes"));
  EXPECT_EQ(Count(u"EventCardLocks"_s, u"\"EventCardID\" = ?"_s, {id}), 0);
}

TEST_P(EventCardEditorTest, RenewalTouchesOnlyTheEditorsOwnLock) {
  if (!IsInstalled()) return;
  TOVLEventCardLocksManager::SetRenewalInterval(20);
  OpenStored();
  // With the time moved back first, any renewal shows as a change of the stored value.
  OVLAgeEventCardLock(Connection(), 1, 3);
  const QString aged = LockTime(1);
  Editor->show();
  // A vanished row would also differ from the aged time, since LockTime then gives an empty
  // string; the HoldsLock check that follows rules that out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return LockTime(1) != aged; }, 2000));
  EXPECT_TRUE(Editor->HoldsLock());

  // Another client takes the lock over: the renewal leaves it alone and the editor stops saving.
  Connection().Exec(u"UPDATE \"EventCardLocks\" SET \"HolderToken\" = ? WHERE \"EventCardID\" = 1"_s,
                    {u"other-client"_s});
  OVLAgeEventCardLock(Connection(), 1, 3);
  const QString taken = LockTime(1);
  // The loss is noticed on a renewal tick. The further 100 ms let more ticks pass, to show that
  // they neither touch the row nor repeat the message.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Editor->HoldsLock(); }, 2000));
  QTest::qWait(100);
  EXPECT_EQ(LockTime(1), taken);
  EXPECT_FALSE(Editor->OkButton()->isEnabled());
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_EQ(Messages->Messages()[0].Icon, TMessageIcon::Error);
  EXPECT_EQ(Messages->Messages()[0].Text,
            u"Событие №1 заблокировано другим пользователем: блокировка этого окна потеряна. Изменения не "
            u"могут быть сохранены."_s);
  Editor->DescriptionMemo()->setPlainText(u"Изменено"_s);
  EXPECT_FALSE(Editor->Apply());
  // Closing must release only a lock the editor still holds; the other client's row is there
  // afterwards.
  Editor->CancelButton()->click();
  Editor.reset();
  EXPECT_EQ(OVLEventCardLockHolder(Connection(), 1), u"other-client"_s);
  EXPECT_TRUE(Recorder.Saved.isEmpty());
}

TEST_P(EventCardEditorTest, ALockTakenOverBetweenTicksStopsTheSave) {
  if (!IsInstalled()) return;
  // The interval stays at its default, so no tick has noticed the takeover when OK is clicked. The
  // save has to check the lock itself.
  OpenStored();
  Editor->DescriptionMemo()->setPlainText(u"Изменено"_s);
  Connection().Exec(u"UPDATE \"EventCardLocks\" SET \"HolderToken\" = ? WHERE \"EventCardID\" = 1"_s,
                    {u"other-client"_s});
  Editor->OkButton()->click();
  EXPECT_TRUE(Recorder.Saved.isEmpty());
  EXPECT_EQ(Count(u"EventCard"_s, u"\"Description\" = ?"_s, {u"Первая"_s}), 1);
  EXPECT_EQ(Messages->Messages().size(), 1);
  // Nothing of the closed editor runs later: the other client is done and the card is opened again; the
  // new editor's lock stays.
  Editor.reset();
  // Clears the way for a second opening of the same card. The holder token belongs to the lock
  // manager and not to an editor, so a late release by the first editor would match the second
  // one's row and delete it.
  Connection().Exec(u"DELETE FROM \"EventCardLocks\""_s);
  OpenStored();
  // Runs deferred deletions at once; otherwise they would wait for the event loop, and a late
  // release would go unseen by this test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Count(u"EventCardLocks"_s, u"\"EventCardID\" = 1"_s), 1);
}

TEST_P(EventCardEditorTest, TheLockRowIsGoneOnceTheEditorClosesAlsoOnAnError) {
  if (!IsInstalled()) return;
  OpenStored();
  Editor->show();
  // The lock row is checked before the editor is reset, so it is the closing of the dialog that
  // must remove it, not the destructor.
  Editor->CancelButton()->click();
  EXPECT_EQ(Editor->result(), TOVLEventCardEdValueForm::mrCancel);
  EXPECT_EQ(Count(u"EventCardLocks"_s), 0);
  Editor.reset();

  // The editor is left by an exception: the lock goes with it.
  try {
    // The editor is a fixture member and outlives the throw. The reset in the handler destroys it
    // without any button having been pressed, so here the destructor has to release the lock.
    OpenStored();
    Editor->show();
    throw std::runtime_error("the window failed");
  } catch (const std::runtime_error&) {
    Editor.reset();
  }
  EXPECT_EQ(Count(u"EventCardLocks"_s), 0);
}

// "Применить" then "Отмена": what was applied stays, what was typed after is dropped and never saved
// without validation.
TEST_P(EventCardEditorTest, CancelAfterApplyEndsWithCloseAndDropsTheLaterEdits) {
  if (!IsInstalled()) return;
  OpenStored();
  Editor->DescriptionMemo()->setPlainText(u"Применено"_s);
  ASSERT_TRUE(Editor->Apply());
  Editor->DescriptionMemo()->setPlainText(u"После"_s);
  // Makes the card incomplete on purpose. If Cancel saved the later edits, the estimation would
  // disappear from the row, which the final count would show.
  Editor->FunctionCards()->First()->GetCard(0)->SetEstimation(nullptr);
  Editor->FunctionCards()->First()->GetCard(0)->MarkModified();
  // Drops the entries of the Apply above, so an empty log at the end speaks for Cancel alone.
  Recorder.Saved.clear();
  Editor->CancelButton()->click();
  EXPECT_EQ(Editor->result(), TOVLEventCardEdValueForm::mrClose);
  EXPECT_TRUE(Editor->WasApplied());
  EXPECT_TRUE(Recorder.Saved.isEmpty());
  EXPECT_EQ(Card->GetDescription(), u"Применено"_s);
  EXPECT_EQ(Count(u"FunctionCard"_s, u"\"EstimationID\" = 1"_s), 1);
}

TEST_P(EventCardEditorTest, TheTabGuardAndTheCaptionFollowTheChosenEquipment) {
  if (!IsInstalled()) return;
  auto* card = static_cast<TOVLEventCard*>(Book<TOVLEventCards>()->Add());
  card->SetTimestamp(TDateTime::EncodeDateTime(2020, 2, 1, 10, 15));
  Editor = std::make_unique<TOVLEventCardEdValueForm>(nullptr, card, false, true);
  EXPECT_EQ(Editor->windowTitle(), u"Событие от 01.02.2020"_s);
  // Without primary equipment the change is refused: the page jumps back to the main tab and a
  // message names the missing field. Unlike the validation text, this one has no line break at its
  // end.
  Editor->Pages()->setCurrentIndex(TOVLEventCardEdValueForm::tabFunctionCards);
  EXPECT_EQ(Editor->Pages()->currentIndex(), TOVLEventCardEdValueForm::tabMain);
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_EQ(Messages->Messages()[0].Text,
            u"Не заполнены следующие обязательные поля:\r\n\"Первичное оборудование\""_s);
  EXPECT_FALSE(Editor->Pages()->isTabEnabled(TOVLEventCardEdValueForm::tabDeviceCards));

  // Replaces the selection window: the callback puts its choice into the reference and returns
  // true for a confirmed choice. The hook is static, so it is emptied right after the click to
  // keep it out of other tests.
  TOVLEventCardEdValueForm::SetPrimaryEquipmentSelector([](TOVLPrimaryEquipment*& AnEquipment) {
    AnEquipment = ItemOf<TOVLPrimaryEquipment, TOVLPrimaryEquipments>(1);
    return true;
  });
  Editor->SelectPrimaryEquipmentButton()->click();
  TOVLEventCardEdValueForm::SetPrimaryEquipmentSelector({});
  EXPECT_EQ(Editor->PrimaryEquipmentEdit()->text(), u"Л-1"_s);
  // Only the start and the end of the caption are checked; what stands between the bracket and the
  // equipment is left open.
  EXPECT_TRUE(Editor->windowTitle().startsWith(u"Событие от 01.02.2020 ("_s));
  EXPECT_TRUE(Editor->windowTitle().endsWith(u", Л-1)"_s));
  Editor->Pages()->setCurrentIndex(TOVLEventCardEdValueForm::tabFunctionCards);
  EXPECT_EQ(Editor->Pages()->currentIndex(), TOVLEventCardEdValueForm::tabFunctionCards);

  // A function card switches off "Выбрать" and opens the device tabs once it is complete.
  Editor->FunctionCards()->FirstFrame()->CreateCard();
  EXPECT_FALSE(Editor->SelectPrimaryEquipmentButton()->isEnabled());
  EXPECT_TRUE(Editor->Pages()->isTabEnabled(TOVLEventCardEdValueForm::tabDeviceCards));
  Messages->Clear();
  // An enabled tab is not yet an open one: the first function card enables the device tabs, but
  // the change is refused while that card lacks its function or estimation.
  EXPECT_FALSE(Editor->CanChangeTab(TOVLEventCardEdValueForm::tabDeviceCards));
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_TRUE(Messages->Messages()[0].Text.startsWith(
      u"Не заполнены следующие обязательные поля:\r\n\"Функция устройства VOR\"  на карточке 1\r\n"_s));
}

TEST_P(EventCardEditorTest, ADownloadWritesTheStoredContentOnAWorkerAndReportsAFailure) {
  if (!IsInstalled()) return;
  // The seeded attachment has a name but no content, so the row gets its bytes here, before the
  // editor opens.
  Connection().Exec(u"UPDATE \"EventCardAttachment\" SET \"Attachment\" = ? WHERE \"ID\" = 1"_s,
                    {QByteArray("scheme bytes")});
  OpenStored();
  Editor->show();
  Editor->AttachmentsGrid()->SetFocusedRecordIndex(0);
  const QString target = FFiles.filePath(u"Схема.pdf"_s);
  Files->SetNextFileName(target);
  Editor->DownloadAttachmentAction()->trigger();
  ASSERT_EQ(Files->Requests().size(), 1);
  EXPECT_EQ(Files->Requests()[0].ProposedName, u"Схема.pdf"_s);
  // The action returns before the file is written, so the test waits for it, up to five seconds,
  // while events keep being handled.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(target).size() > 0; }, 5000));
  QFile written(target);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), QByteArray("scheme bytes"));
  // Gives a late error message time to arrive; checking at once could miss one still on its way
  // from the worker.
  QTest::qWait(50);
  EXPECT_TRUE(Messages->Messages().isEmpty());

  // A folder that does not exist: the error comes back on the window thread.
  Files->SetNextFileName(FFiles.filePath(u"нет/Схема.pdf"_s));
  Editor->DownloadAttachmentAction()->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Messages->Messages().isEmpty(); }, 5000));
  EXPECT_TRUE(Messages->Messages()[0].Text.startsWith(u"Ошибка при загрузке и сохранении вложения: "_s));
}

// Clearing "Требует корректировки" needs a complete card; Enter is OK and Esc the cancel button.
TEST_P(EventCardEditorTest, TheCorrectionBoxAndTheKeysOfTheDialog) {
  if (!IsInstalled()) return;
  OpenStored();
  Editor->show();
  // The seeded card is complete, so the box can be cleared without a word. This is the counterpart
  // to the refusal below.
  Editor->NeedCorrectBox()->setChecked(true);
  Editor->NeedCorrectBox()->setChecked(false);
  EXPECT_TRUE(Messages->Messages().isEmpty());
  Editor->NeedCorrectBox()->setChecked(true);
  // Empties the estimation on the working copy only. The refusal sets the box back to checked, and
  // the stored card is still complete when the editor opens again further down.
  Editor->FunctionCards()->First()->GetCard(0)->SetEstimation(nullptr);
  Editor->NeedCorrectBox()->setChecked(false);
  EXPECT_TRUE(Editor->NeedCorrectBox()->isChecked());
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_EQ(Messages->Messages()[0].Text,
            u"Не заполнены следующие обязательные поля:\r\n\"Оценка действия\" на карточке 1\r\n"_s);

  QTest::keyClick(Editor.get(), Qt::Key_Escape);
  EXPECT_EQ(Editor->result(), TOVLEventCardEdValueForm::mrCancel);
  EXPECT_TRUE(Recorder.Saved.isEmpty());

  // Escape has already released the lock, so it can be taken again while the first form still
  // exists.
  OpenStored();
  Editor->show();
  Editor->LetterTitleEdit()->setFocus();
  QTest::keyClick(Editor->LetterTitleEdit(), Qt::Key_Return);
  EXPECT_EQ(Editor->result(), TOVLEventCardEdValueForm::mrOk);
  // value(0) gives an empty string for an empty log, so a missing save fails the comparison and
  // does not crash the test.
  EXPECT_EQ(Recorder.Saved.value(0), u"TOVLEventCard"_s);
}

TEST_P(EventCardEditorTest, TheActuationCountHintTellsHowToRecordARepeatedActuation) {
  if (!IsInstalled()) return;
  OpenStored(false);
  Editor->show();
  QLineEdit* edit = Editor->FunctionCards()->ActuationCountEdit();
  // Sending the help event straight to the edit gets the hint without moving a pointer or waiting
  // for the hover delay.
  QHelpEvent hint(QEvent::ToolTip, QPoint(1, 1), edit->mapToGlobal(QPoint(1, 1)));
  QCoreApplication::sendEvent(edit, &hint);
  // At most 200 pixels wide, not the edit's own plain hint.
  EXPECT_EQ(
      QToolTip::text(),
      u"<div style=\"width: 200px\">Для повторного срабатывания функции добавьте новую карточку</div>"_s);
  // The tooltip is shared by the whole application and would otherwise stay up into the next test.
  QToolTip::hideText();
}

TEST_P(EventCardEditorTest, ADateOutsideTheStoredRangeIsRefusedAndNothingIsSaved) {
  if (!IsInstalled()) return;
  OpenStored();
  // Two dates lie before the range and one after it: 30.12.1899 is two days short of the lower
  // limit and 31.12.9999 one day past the upper one.
  for (const QString& date : {u"30.12.1899"_s, u"02.01.1800"_s, u"31.12.9999"_s}) {
    // Cleared in each round so that the count of one belongs to the date just tried.
    Messages->Clear();
    Editor->DateEdit()->setText(date);
    EXPECT_FALSE(Editor->Apply()) << date.toStdString();
    ASSERT_EQ(Messages->Messages().size(), 1) << date.toStdString();
    EXPECT_EQ(
        Messages->Messages()[0].Text,
        u"Дата в поле \"Дата и время события\" вне допустимого диапазона: укажите дату от 01.01.1900 до "
        u"30.12.9999."_s);
  }
  EXPECT_TRUE(Recorder.Saved.isEmpty());
  EXPECT_EQ(Count(u"EventCard"_s, u"\"Timestamp\" IS NOT NULL"_s), 1);
}

TEST_P(EventCardEditorTest, ACommentTypedOnAStoredFunctionCardIsSaved) {
  if (!IsInstalled()) return;
  OpenStored();
  TframeFunctionCards* tab = Editor->FunctionCards();
  TFuncCardMod* copy = tab->First()->GetCard(0);
  // The comment memo serves the focused card, so the card has to be focused before anything is
  // typed.
  tab->FirstFrame()->FocusCard(copy);
  // The copy starts without a pending operation. Typing alone has to mark it, since a copy without
  // an operation is not written by the save.
  ASSERT_EQ(copy->GetOperation(), opNone);
  QTest::keyClicks(tab->CommentMemo(), u"Worked"_s);
  EXPECT_NE(copy->GetOperation(), opNone);
  ASSERT_TRUE(Editor->Apply());
  EXPECT_EQ(Count(u"FunctionCard"_s, u"\"ID\" = 1 AND \"Comment\" = ?"_s, {u"Worked"_s}), 1);
}

TEST_P(EventCardEditorTest, AZoneChangeLeavesTheStoredTimeOfAnUnchangedCard) {
  if (!IsInstalled()) return;
  // The settings page writes to this file in the temporary folder. It is a local object, so it is
  // detached from the settings at the end of the test.
  TIniFile ini(FFiles.filePath(u"OVLClient.ini"_s));
  OVLUserSettings()->SetIniFile(&ini);
  // Reads the row past the editor and the zone setting. The dialect converts the value because the
  // backends return timestamps in different forms.
  auto stored = [&] {
    QSqlQuery rows = Connection().Exec(u"SELECT \"Timestamp\" FROM \"EventCard\" WHERE \"ID\" = 1"_s);
    return rows.next() ? Connection().Dialect().ToDateTime(rows.value(0)) : QDateTime();
  };
  const QDateTime before = stored();
  ASSERT_EQ(before, QDateTime(QDate(2020, 2, 1), QTime(10, 15)));
  {
    TOVLUserSettingsPageForm page;
    page.UpdateUI();
    auto* zones = page.findChild<QComboBox*>(u"cbTimeZone"_s);
    // Picks the zone by its data value 4, not by its position in the box.
    zones->setCurrentIndex(zones->findData(4));
    page.Apply();
  }
  EXPECT_EQ(ini.ReadInteger(u"UserSettings"_s, u"UserTimeZone"_s, 0), 4);
  EXPECT_TRUE(OVLNeedsRestart());
  EXPECT_EQ(Messages->Messages().value(0).Text,
            u"Для применения настроек необходимо перезапустить программу.\rПрограмма будет перезапущена."_s);
  // The fresh start reads every date anew under the new zone; a card left as it was keeps its time.
  Restart(&Recorder);
  Card = ItemOf<TOVLEventCard, TOVLEventCards>(1);
  ASSERT_NE(Card, nullptr);
  // The row still says 10:15; zone 4 adds four hours, which gives 14:15 in memory.
  EXPECT_EQ(Card->GetTimestamp(), TDateTime::EncodeDateTime(2020, 2, 1, 14, 15));
  OpenStored();
  // OK without any edit. If the save wrote the 14:15 from memory back unconverted, the stored time
  // would move by four hours at each zone change.
  Editor->OkButton()->click();
  EXPECT_EQ(Editor->result(), TOVLEventCardEdValueForm::mrOk);
  EXPECT_EQ(stored(), before);
  OVLUserSettings()->SetIniFile(nullptr);
}

// TEST_P bodies run only for the parameters given here; without this line none of the tests above
// would run.
OVL_INSTANTIATE_DB_SUITE(EventCardEditorTest);

}  // namespace
