// The toolbar of the events page in the main window over a small installation: the commands as the
// toolbar shows them, their enabled rules, editing under the database lock, copying a card with its
// sub-cards and attachment content, deleting several cards with one undo record, and the filters switched
// off for a new card they would hide. The editor is scripted.

#include "event_screens/EventsPageFixture.h"

#include "Classifiers/PrimaryEquipment/OVLPrimaryEquipmentClassifierU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLCardModsU.h"
#include "EventCards/OVLEventCardLocksManagerU.h"
#include "EventScreens/OVLEventCardClassifierExtendedFilterFormU.h"
#include "EventScreens/OVLEventCardClassifierFilterFormU.h"
#include "EventScreens/OVLEventCardClassifierUICommandsU.h"
#include "EventScreens/OVLEventScreensRegistrationU.h"
#include "OVLUndoControllerU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "classifier_screens/DeleteDialogScript.h"

#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestInstallation.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Cards 1 to 3 on the line Л-1, card 4 on Л-2. Card 1 has a function card on a short circuit, a device
// card with a culpability entry; cards 2 and 3 one function card and one device card each.
const char16_t KSeed[] =
    uR"(
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (1, 'кВ', 110);
  INSERT INTO "EquipmentGroup" ("ID", "Name", "Identifier") VALUES (1, 'Линии', 'ВЛ');
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier") VALUES (1, 'Подстанция', 'ПС');
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "EnergyObjectTypeID", "VoltageID") VALUES (1, 'ПС 1', 'ПС-1', 1, 1);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "EquipmentGroupID", "VoltageID") VALUES (1, 'Линия 1', 'Л-1', 1, 1);
  INSERT INTO "PrimaryEquipment" ("ID", "Name", "Identifier", "EquipmentGroupID", "VoltageID") VALUES (2, 'Линия 2', 'Л-2', 1, 1);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (1, 1);
  INSERT INTO "PrimaryEquipment_EnergyObject" ("PrimaryEquipmentID", "EnergyObjectID") VALUES (2, 1);
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Правильная', 'П');
  INSERT INTO "StaffCulpability" ("ID", "Name", "Identifier", "Actual") VALUES (1, 'Ошибка', 'Ошибка', TRUE);
  INSERT INTO "StaffCategory" ("ID", "Name", "Identifier", "IsActual") VALUES (1, 'По умолчанию', '00', TRUE);
  INSERT INTO "ShortCircuitForm" ("ID", "Name", "Identifier") VALUES (1, 'Однофазное', 'К1');
  INSERT INTO "ShortCircuitPlace" ("ID", "Name", "Identifier") VALUES (1, 'Линия', 'ВЛ');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier") VALUES (1, 'ШЭ-1', 'ШЭ-1');
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "SecondEquipmentPanelID") VALUES (1, 'ДЗ', 'ДЗ', 1);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect", "ExternalNumber") VALUES (1, 'Отключение линии', 1, FALSE, '17');
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (2, 'Ложное действие', 1, FALSE);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (3, 'Отказ выключателя', 1, FALSE);
  INSERT INTO "EventCard" ("ID", "Description", "PrimaryEquipmentID", "NeedCorrect") VALUES (4, 'На второй линии', 2, FALSE);
  INSERT INTO "ShortCircuit" ("ID", "EventCardID", "ShortCircuitFormID", "ShortCircuitPlaceID", "ShortCircuitCount") VALUES (1, 1, 1, 1, 2);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID", "ShortCircuitID", "Comment") VALUES (1, 1, 1, 1, FALSE, 1, 1, 'первая');
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID") VALUES (2, 2, 1, 1, FALSE, 1);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID") VALUES (3, 3, 1, 1, FALSE, 1);
  INSERT INTO "FunctionCard_StaffCulpabilities" ("ID", "FunctionCardID", "StaffCulpabilityID", "StaffCategoryID") VALUES (1, 1, 1, 1);
  INSERT INTO "SecondEquipmentCard" ("ID", "EventCardID", "SecondEquipmentPanelID", "RepeatedAction", "EstimationID") VALUES (1, 1, 1, FALSE, 1);
  INSERT INTO "SecondEquipmentCard" ("ID", "EventCardID", "SecondEquipmentPanelID", "RepeatedAction", "EstimationID") VALUES (2, 2, 1, FALSE, 1);
  INSERT INTO "SecondEquipmentCard" ("ID", "EventCardID", "SecondEquipmentPanelID", "RepeatedAction", "EstimationID") VALUES (3, 3, 1, FALSE, 1);
  INSERT INTO "SecondEquipmentCard_StaffCulpabilities" ("ID", "SecondEquipmentCardID", "StaffCulpabilityID", "StaffCategoryID") VALUES (1, 1, 1, 1);
)";

// These are the seeded tables whose rows are inserted with explicit IDs, parents before the tables
// that refer to them. PrimaryEquipment_EnergyObject is filled by KSeed as well, but its inserts
// give no ID.
const QStringList KSeededTables{u"Voltage"_s,
                                u"EquipmentGroup"_s,
                                u"EnergyObjectType"_s,
                                u"EnergyObject"_s,
                                u"PrimaryEquipment"_s,
                                u"Estimation"_s,
                                u"StaffCulpability"_s,
                                u"StaffCategory"_s,
                                u"ShortCircuitForm"_s,
                                u"ShortCircuitPlace"_s,
                                u"SecondEquipmentPanel"_s,
                                u"SecondEquipment"_s,
                                u"EventCard"_s,
                                u"ShortCircuit"_s,
                                u"FunctionCard"_s,
                                u"FunctionCard_StaffCulpabilities"_s,
                                u"SecondEquipmentCard"_s,
                                u"SecondEquipmentCard_StaffCulpabilities"_s};

// What the scripted editor does and what it was given.
struct TEditorScript {
  // OK saves the card even when Apply is false, so a test that must leave the database alone sets
  // another result or an empty OnApply.
  int Result = COVLEditorResultOk;
  // With Apply set the card is saved whatever Result says: Apply with COVLEditorResultClose is a
  // save followed by a plain close.
  bool Apply = false;                           // "Применить" before closing
  std::function<void(TOVLEventCard*)> OnShow;   // while it is open
  std::function<void(TOVLEventCard*)> OnApply;  // the save; the card's own by default
  // The error is raised after OnShow and before the save, so a failing editor has been open but
  // stores nothing.
  bool Throw = false;
  // Seen:
  int Created = 0;
  // Empty until the command calls SetCanEditCard, which lets a test tell "never told" from "told
  // false".
  std::optional<bool> CanEdit;
  bool CopyMode = false;
  bool ForCreateNew = false;
  // Not owned. The factory writes it, so it is known even when the editor is never shown.
  TOVLEventCard* Card = nullptr;
  // The copies live here and not in the editor, because the tests examine them after the command
  // has returned and the editor is gone.
  std::vector<std::unique_ptr<TFuncCardMod>> FuncCards;
};

// Stands in for the card editor without a window. It keeps a reference to the script, so a test
// may assign a fresh TEditorScript between runs, but the script object itself must outlive the
// editor.
class TScriptedEditor final : public IOVLEventCardEditor {
 public:
  TScriptedEditor(TEditorScript& AScript, TOVLEventCard* ACard) : FScript(AScript), FCard(ACard) {}
  void SetCanEditCard(bool AValue) override { FScript.CanEdit = AValue; }
  // The caller's function fills an empty copy. The copy is only recorded and is not saved by
  // ShowModal, so its ID stays as the command left it.
  void RegisterFuncCard(const std::function<void(TFuncCardMod*)>& AFill) override {
    auto copy = std::make_unique<TFuncCardMod>();
    AFill(copy.get());
    FScript.FuncCards.push_back(std::move(copy));
  }
  // The order is OnShow, then the error, then the save, then the result. With the defaults the
  // card saves itself and OK is returned; with Cancel and no Apply nothing is saved; with Apply
  // and Close the card is saved and Close is returned.
  int ShowModal() override {
    if (FScript.OnShow) FScript.OnShow(FCard);
    if (FScript.Throw) throw EDatabaseError(u"Сбой редактора"_s);
    if (FScript.Apply || FScript.Result == COVLEditorResultOk) {
      if (FScript.OnApply)
        FScript.OnApply(FCard);
      else
        FCard->SaveCardItems();
      // Follows Apply and not the save: after a plain OK the card is stored, yet WasApplied still
      // answers false.
      FApplied = FScript.Apply;
    }
    return FScript.Result;
  }
  bool WasApplied() const override { return FApplied; }

 private:
  TEditorScript& FScript;
  TOVLEventCard* FCard;
  bool FApplied = false;
};

// Runs the real main window and events page over a freshly seeded database, once per backend. Only
// the editor, the equipment selector, the message sink and the dialog answers are scripted, so a
// test runs a command and then compares the grid, the books in memory and the table rows.
class EventCardCommandsTest : public TOVLInstallationTest {
 protected:
  EventCardCommandsTest() : TOVLInstallationTest(QString::fromUtf16(KSeed), KSeededTables) {}
  static void SetUpTestSuite() {
    TOVLInstallationTest::SetUpTestSuite();
    RegisterShellClasses();
    RegisterEventScreensClasses();
  }
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    // Returning here leaves FWindow and Page null. Each test therefore begins with the same check,
    // and TearDown asks whether there is a window.
    if (!IsInstalled()) return;
    ReadBooks();
    // Set before the window is built, so display settings go to this test's temporary directory
    // and one test's grid layout does not reach the next.
    TDisplaySettingStoreService::SetClientSettingsFileName(FDir.filePath(u"ClientSettings.ini"_s));
    // The factory records the call in Editor before the editor is made, so Created counts openings
    // and Card, CopyMode and ForCreateNew describe the latest one.
    OVLSetEventCardEditorFactory([this](TOVLEventCard* ACard, bool ACopyMode, bool AForCreateNew) {
      ++Editor.Created;
      Editor.Card = ACard;
      Editor.CopyMode = ACopyMode;
      Editor.ForCreateNew = AForCreateNew;
      return std::make_unique<TScriptedEditor>(Editor, ACard);
    });
    // A null CopyTo plays a user who cancels the choice of equipment. The call is counted before
    // that, so cancelled choices count too.
    OVLSetCopyEquipmentSelector([this](TOVLPrimaryEquipment*& AnEquipment) {
      ++SelectorShown;
      if (!CopyTo) return false;
      AnEquipment = CopyTo;
      return true;
    });
    FWindow = std::make_unique<TMainForm>();
    FWindow->resize(1200, 700);
    FWindow->show();
    OVLPageFormController()->ActivatePage(TOVLEventCardClassifierForm::ClassInfo());
    Page = dynamic_cast<TOVLEventCardClassifierForm*>(OVLPageFormController()->GetActivePage());
    // A fatal failure in SetUp keeps the test body from running, so the tests can use Page without
    // a check of their own.
    ASSERT_NE(Page, nullptr);
    QApplication::processEvents();
  }
  // The window goes first, while the factories, settings and data provider it may use are still in
  // place. The two factories capture this fixture, so they must be emptied before it is destroyed.
  void TearDown() override {
    if (FWindow) FWindow->close();
    FWindow.reset();
    OVLSetEventCardEditorFactory({});
    OVLSetCopyEquipmentSelector({});
    TDisplaySettingStoreService::SetClientSettingsFileName({});
    TOVLEventCardDataProvider::ReleaseInstance();
    TOVLInstallationTest::TearDown();
  }

  // The result stays null when FindCommand sets nothing; the tests dereference it directly and so
  // ask only for commands the page has.
  TCustomContextCommand* Command(const QUuid& AnID) {
    TCustomContextCommand* command = nullptr;
    OVLPageFormController()->GetCommandsRoot()->FindCommand(AnID, command);
    return command;
  }
  // As the toolbar runs it: a disabled command does nothing.
  bool Run(const QUuid& AnID) { return OVLPageFormController()->ExecuteCommandByActionID(AnID); }
  TOVLEventCards* Cards() { return ClassifiersController()->Get<TOVLEventCards>(); }
  // Null once the card has left the book, which the deletion tests rely on.
  TOVLEventCard* CardOf(int AnID) { return static_cast<TOVLEventCard*>(Cards()->GetItemByID(AnID)); }
  // Selecting the card is not enough: the card commands also depend on which grid has the keyboard
  // focus. Pending events are then run so that the toolbar catches up with the new selection.
  void Focus(int AnID) {
    Page->Select(CardOf(AnID), nullptr, true, 0);
    Page->grdViewEventCard->setFocus();
    QApplication::processEvents();
  }
  int FocusedId() const { return OVLFocusedCardId(*Page); }
  // The rows of the cards selected together, in this order.
  void SelectCards(const QList<int>& AnIDs) {
    // The focus goes to the card grid first, because the commands act on the focused grid. The old
    // selection is cleared, since the loop only adds rows.
    Page->grdViewEventCard->setFocus();
    Page->grdViewEventCard->clearSelection();
    for (int id : AnIDs) {
      // A card leads to its record in the data provider, and the record to the row showing it. The
      // two indexes can differ once the grid is sorted.
      const int row = Page->grdViewEventCard->RowIndexOfRecord(
          OVLEventCardDataProvider()->GetIndexByEventCard(CardOf(id)));
      Page->grdViewEventCard->selectionModel()->select(
          Page->grdViewEventCard->model()->index(row, 0),
          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  // The table name is quoted here, while AWhere must quote its own columns. AValues fill the
  // question marks of AWhere from left to right. The result is -1 when the query yields no row,
  // which no expected count can match.
  int Rows(const QString& ATable, const QString& AWhere = {}, const QVariantList& AValues = {}) {
    QSqlQuery rows = Connection().Exec(u"SELECT COUNT(*) FROM \""_s + ATable + u"\""_s +
                                           (AWhere.isEmpty() ? QString() : u" WHERE "_s + AWhere),
                                       AValues);
    return rows.next() ? rows.value(0).toInt() : -1;
  }
  // Another client on the same database.
  TOVLLockHolder Other() { return {&Connection(), u"другой клиент"_s}; }
  bool IsPostgreSQL() const { return GetParam() == TDbBackend::PostgreSQL; }
  // A statement run before every delete of an event card row; ABody's NEW/OLD is the deleted row.
  void BeforeCardDelete(const QString& ASQLiteBody, const QString& APlpgsqlBody) {
    // PostgreSQL triggers call a function, while SQLite takes the statements in the trigger
    // itself, hence two bodies. Both are pasted in front of further SQL and must end with a
    // semicolon.
    if (IsPostgreSQL()) {
      // RETURN OLD lets the delete go on. A BEFORE row trigger that returns null would silently
      // skip the row.
      Connection().Exec(u"CREATE FUNCTION \"BeforeCardDelete\"() RETURNS trigger AS $$ BEGIN "_s +
                            APlpgsqlBody + u" RETURN OLD; END $$ LANGUAGE plpgsql"_s,
                        {});
      Connection().Exec(
          u"CREATE TRIGGER \"BeforeCardDelete\" BEFORE DELETE ON \"EventCard\" FOR EACH ROW EXECUTE FUNCTION "
          u"\"BeforeCardDelete\"()"_s,
          {});
    } else {
      Connection().Exec(u"CREATE TRIGGER \"BeforeCardDelete\" BEFORE DELETE ON \"EventCard\" BEGIN "_s +
                            ASQLiteBody + u" END"_s,
                        {});
    }
  }

  // Declared before the window and so destroyed after it; the directory with the settings file
  // outlasts its user.
  QTemporaryDir FDir;
  std::unique_ptr<TMainForm> FWindow;
  TOVLEventCardClassifierForm* Page = nullptr;
  // Catches the messages the commands show and supplies the answers, so no message box waits for a
  // user.
  TScopedMessageSink Messages;
  TEditorScript Editor;
  TOVLPrimaryEquipment* CopyTo = nullptr;
  int SelectorShown = 0;
};

TEST_P(EventCardCommandsTest, TheToolbarShowsTheSixCommandsInOrder) {
  if (!IsInstalled()) return;
  struct TExpected {
    QUuid ID;
    QString Caption, Hint, Image;
    QKeySequence ShortCut;
  };
  const std::vector<TExpected> expected{
      {COVLEventCardCreateNewActionID, u"Добавить"_s, u"Добавить событие"_s, u"IDB_CREATE_ROOT_16X16"_s,
       QKeySequence(Qt::Key_Insert)},
      {COVLEventCardDeleteActionID, u"Удалить"_s, u"Удалить событие"_s, u"IDB_DELETE_16X16"_s, {}},
      {COVLEventCardEditItemActionID, u"Просмотр"_s, {}, u"IDB_EDIT_16X16"_s, QKeySequence(Qt::Key_Return)},
      {COVLEventCardCopyItemActionID,
       u"Копировать"_s,
       {},
       u"IDB_COPY_16X16"_s,
       QKeySequence(Qt::CTRL | Qt::Key_D)},
      {QUuid(u"{6F1A9220-9925-4D0C-B23E-7A915DBE2B55}"_s), u"Отменить"_s, u"Отменить последнее действие"_s,
       u"PNG_IDB_UNDO_ACTION_16X16"_s, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
      {QUuid(u"{964AAD27-77A7-4F44-9F89-646F2169E4C7}"_s), u"Обновить"_s, u"Обновить данные справочников"_s,
       u"PNG_IDB_RELOAD_16X16"_s, QKeySequence(Qt::CTRL | Qt::Key_R)},
  };
  TContextCommandRoot* root = OVLPageFormController()->GetCommandsRoot();
  // Fatal, because the loop below indexes the expected list by the position of the command.
  ASSERT_EQ(root->GetItemCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < root->GetItemCount(); ++i) {
    SCOPED_TRACE(expected[i].Caption.toStdString());
    TCustomContextCommand* command = root->GetItem(i);
    EXPECT_EQ(command->ActionID(), expected[i].ID);
    EXPECT_EQ(command->GetCaption(), expected[i].Caption);
    EXPECT_EQ(command->GetHint(), expected[i].Hint);
    EXPECT_EQ(command->ResourceID(), expected[i].Image);
    EXPECT_EQ(command->GetShortCut(), expected[i].ShortCut);
  }
  // The buttons of the main window's toolbar carry the captions.
  QStringList buttons;
  // The same six captions are checked a second time on the real buttons, as a command could be
  // right in the tree and still be missing from the toolbar. Separators are actions too and are
  // passed over.
  for (QAction* action : FWindow->ClientView()->Toolbar()->actions())
    if (!action->isSeparator()) buttons << action->text();
  EXPECT_EQ(buttons, (QStringList{u"Добавить"_s, u"Удалить"_s, u"Просмотр"_s, u"Копировать"_s, u"Отменить"_s,
                                  u"Обновить"_s}));
}

TEST_P(EventCardCommandsTest, EnabledStateFollowsTheFocusedRow) {
  if (!IsInstalled()) return;
  const QList<QUuid> cardCommands{COVLEventCardDeleteActionID, COVLEventCardEditItemActionID,
                                  COVLEventCardCopyItemActionID};
  // Delete, view and copy share one rule, so they are checked together; the ID in the failure text
  // tells which one broke it.
  const auto expectCardCommands = [&](bool AnEnabled) {
    for (const QUuid& id : cardCommands)
      EXPECT_EQ(Command(id)->Enabled(), AnEnabled) << id.toString().toStdString();
  };
  // With no card focused only adding and refreshing make sense. Undo is off for another reason:
  // nothing has been deleted yet.
  Page->Select(nullptr, nullptr, true, 0);
  EXPECT_TRUE(Command(COVLEventCardCreateNewActionID)->Enabled());
  expectCardCommands(false);
  EXPECT_FALSE(Command(COVLHUndoCommandActionID)->Enabled());
  EXPECT_TRUE(Command(COVLEventCardReloadActionID)->Enabled());

  Focus(1);
  EXPECT_TRUE(Command(COVLEventCardCreateNewActionID)->Enabled());
  expectCardCommands(true);

  // A function card focused in the detail grid: nothing can be created or acted on from there.
  Page->grdViewFunctionCard->setFocus();
  Page->grdViewFunctionCard->SetFocusedRecordIndex(0);
  QApplication::processEvents();
  // Makes sure that a function card really is the selected item. Without this the commands could
  // be disabled merely because nothing is selected.
  ASSERT_NE(ObjectCast<TOVLFunctionCard>(Page->GetSelection()->GetItem()), nullptr);
  EXPECT_FALSE(Command(COVLEventCardCreateNewActionID)->Enabled());
  expectCardCommands(false);
  // Goes past the Enabled flag to the effect: the disabled command must not reach the editor
  // factory, so Created stays 0.
  Run(COVLEventCardCreateNewActionID);
  EXPECT_EQ(Editor.Created, 0);
}

TEST_P(EventCardCommandsTest, TheOpenedPageFocusesACardSoThatEnterOpensIt) {
  if (!IsInstalled()) return;
  // Looks the button up anew at each call, so no action pointer is kept across the reopening of
  // the page.
  const auto viewAction = [&]() -> QAction* {
    for (QAction* action : FWindow->ClientView()->Toolbar()->actions())
      if (action->text() == u"Просмотр"_s) return action;
    return nullptr;
  };
  // Opened by the shell: the first row, so Enter opens it at once.
  EXPECT_EQ(FocusedId(), 1);
  ASSERT_NE(viewAction(), nullptr);
  EXPECT_TRUE(viewAction()->isEnabled());
  Editor.Result = COVLEditorResultCancel;
  // The key goes to the grid and not through Run, so the path from the keyboard to the command is
  // covered too.
  QTest::keyClick(Page->grdViewEventCard, Qt::Key_Return);
  EXPECT_EQ(Editor.Created, 1);
  EXPECT_EQ(Editor.Card, CardOf(1));

  struct TCase {
    const char* Name;
    std::function<void()> Prepare;  // before the page is opened again
    int Focused;                    // 0: none
  };
  // The cases run in this order on one page and one book, and each starts from what the one before
  // left: card 3 is focused, then deleted, then the remaining cards go.
  const std::vector<TCase> cases{
      {"the card focused before stays focused", [&] { Focus(3); }, 3},
      {"the focused card was deleted: the first row as sorted",
       [&] {
         // Sorted by descending number the rows are 4, 3, 2, 1. Without card 3 they are 4, 2, 1,
         // so the reopened page has to focus card 4; the unsorted order would give card 1.
         Page->grdViewEventCard->sortByColumn(TOVLEventCardGridDataSource::clmnInternalNumber,
                                              Qt::DescendingOrder);
         SelectCards({3});
         TDialogAnswer confirm;
         AnswerDialogs(confirm);
         ASSERT_TRUE(Run(COVLEventCardDeleteActionID));
         // The delete itself leaves no card focused. That makes the focus found later the work of
         // reopening the page.
         ASSERT_EQ(FocusedId(), 0);
       },
       4},
      {"an empty book",
       [&] {
         // The selection is dropped before its card is deleted. The loop takes the first card each
         // time and ends because DeleteCardItems also removes the card from the book.
         Page->Select(nullptr, nullptr, true, 0);
         while (Cards()->GetCount() > 0) Cards()->GetItem(0)->DeleteCardItems();
       },
       0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // An ASSERT that fails inside Prepare leaves only that function, so the checks below still run
    // for the case.
    c.Prepare();
    OVLPageFormController()->ActivatePage(TOVLEventCardClassifierForm::ClassInfo());
    QApplication::processEvents();
    EXPECT_EQ(FocusedId(), c.Focused);
    EXPECT_EQ(Page->grdViewEventCard->selectionModel()->selectedRows().size(), c.Focused ? 1 : 0);
    ASSERT_NE(viewAction(), nullptr);
    // The button and the command are both compared, since the button could keep an old state after
    // the command changed.
    EXPECT_EQ(viewAction()->isEnabled(), c.Focused != 0);
    EXPECT_EQ(Command(COVLEventCardEditItemActionID)->Enabled(), c.Focused != 0);
  }
}

TEST_P(EventCardCommandsTest, TheStartListsTheCardsAlreadyReadAndTheRefreshReadsThemAgain) {
  if (!IsInstalled()) return;
  // The window and its page are destroyed, but the books belong to the controller and keep their
  // cards. That is the state a second start finds.
  FWindow->close();
  FWindow.reset();
  // A text changed in memory only: a read of the book would bring the stored one back.
  const QString stored = CardOf(1)->GetDescription();
  CardOf(1)->SetDescription(u"только в памяти"_s);
  QList<int> read;
  for (int i = 0; i < Cards()->GetCount(); ++i) read << Cards()->GetItem(i)->GetID();
  // An empty book would make the comparison of the two lists below pass without proving anything.
  ASSERT_FALSE(read.isEmpty());
  // A second start over books the first one read: the events page lists those cards as they are.
  FWindow = std::make_unique<TMainForm>();
  FWindow->show();
  QApplication::processEvents();
  // The old Page went with the old window. The test does not activate a page this time: the new
  // window has to open the events page by itself.
  Page = dynamic_cast<TOVLEventCardClassifierForm*>(OVLPageFormController()->GetActivePage());
  ASSERT_NE(Page, nullptr);
  EXPECT_EQ(CardOf(1)->GetDescription(), u"только в памяти"_s) << "the book was read again";
  QList<int> listed;
  for (int record = 0; record < Page->grdViewEventCard->RecordCount(); ++record)
    listed << OVLEventCardDataProvider()->GetEventCard(record)->GetID();
  // Compares the order as well as the cards, record by record against the book as it was before
  // the second start.
  EXPECT_EQ(listed, read);
  EXPECT_EQ(FocusedId(), 1);
  // Outside the start the page reads its book when asked.
  Page->UpdateData(true);
  // The text held only in memory is overwritten by the stored one, which proves a real read. The
  // unchanged count below shows that the read did not list cards twice.
  EXPECT_EQ(CardOf(1)->GetDescription(), stored);
  EXPECT_EQ(Cards()->GetCount(), read.size());
}

TEST_P(EventCardCommandsTest, EditTakesTheLockAndDeletesItAfterTheEditor) {
  if (!IsInstalled()) return;
  // How the editor ends: closed normally, or with an error passing through the command.
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failing editor" : "editor closed");
    // Clears what the first pass recorded, so Created must be 1 in each pass and not 2 in the
    // second.
    Editor = {};
    Editor.Result = COVLEditorResultCancel;
    Editor.Throw = fails;
    // Stays -1 if OnShow never runs, so an editor that was not shown cannot pass for one shown
    // without a lock.
    int lockedWhileOpen = -1;
    Editor.OnShow = [&](TOVLEventCard* ACard) {
      // Counts from inside the open editor, the only moment the lock should exist, and asks for
      // this client's token so that another holder's row would not count.
      lockedWhileOpen = Rows(u"EventCardLocks"_s, u"\"EventCardID\" = ? AND \"HolderToken\" = ?"_s,
                             {ACard->GetID(), TOVLEventCardLocksManager::HolderToken()});
    };
    Focus(2);
    // The failing pass calls Execute on the command itself and expects the editor's error to come
    // through unchanged.
    if (fails)
      EXPECT_THROW(Command(COVLEventCardEditItemActionID)->Execute(), EDatabaseError);
    else
      EXPECT_TRUE(Run(COVLEventCardEditItemActionID));
    EXPECT_EQ(Editor.Created, 1);
    EXPECT_EQ(Editor.CanEdit, std::optional<bool>(true));
    EXPECT_FALSE(Editor.CopyMode);
    EXPECT_FALSE(Editor.ForCreateNew);
    EXPECT_EQ(lockedWhileOpen, 1);
    // Checked after both endings: a release placed only on the normal way out would leave the row
    // behind when the editor throws.
    EXPECT_EQ(Rows(u"EventCardLocks"_s), 0);
    EXPECT_TRUE(Messages->Messages().isEmpty());
  }
}

TEST_P(EventCardCommandsTest, AnEditedCardOutOfTheFilterLeavesTheListOnOkOnly) {
  if (!IsInstalled()) return;
  // The editor moves card 1 out of the filter; only OK re-filters, a cancel refreshes its sub-cards.
  for (const int result : {COVLEditorResultCancel, COVLEditorResultOk}) {
    SCOPED_TRACE(result);
    Page->FFilterData->SetExternalNumber(u"17"_s);
    Page->FFilterData->SetEnabled(true);
    // Puts the number back, because the pass before left card 1 with 18 in memory and the filter
    // would not find it.
    CardOf(1)->SetExternalNumber(u"17"_s);
    Page->ApplyFilter();
    ASSERT_EQ(OVLListedCards(*Page), QList<int>{1});
    Editor = {};
    Editor.Result = result;
    // The change is made in memory while the editor is open, and the cancelled pass does not take
    // it back either. The result alone therefore decides whether the list changes.
    Editor.OnShow = [](TOVLEventCard* ACard) { ACard->SetExternalNumber(u"18"_s); };
    // An empty save replaces the card's own, so OK stores nothing and the database keeps 17. The
    // list can then change only through the value in memory.
    Editor.OnApply = [](TOVLEventCard*) {};
    Focus(1);
    EXPECT_TRUE(Run(COVLEventCardEditItemActionID));
    // After Cancel the list still shows card 1 although its number is now 18 and the filter asks
    // for 17. After OK the filter is applied again and the list is empty.
    EXPECT_EQ(OVLListedCards(*Page), result == COVLEditorResultOk ? QList<int>{} : QList<int>{1});
  }
}

TEST_P(EventCardCommandsTest, EnterOnTheListOpensTheCardEditorAndEscClosesIt) {
  if (!IsInstalled()) return;
  OVLSetEventCardEditorFactory({});  // the card editor itself
  QApplication::setActiveWindow(FWindow.get());
  Focus(2);
  QString caption;
  int lockRows = -1;
  // Queued before the key press, because opening the modal editor blocks the test inside keyClick.
  // The timer fires in the editor's own event loop and acts from there.
  QTimer::singleShot(0, [&] {
    QWidget* editor = QApplication::activeModalWidget();
    // With no modal window the caption stays empty and lockRows stays -1, so the checks after the
    // key press fail.
    if (!editor) return;
    caption = editor->windowTitle();
    lockRows = Rows(u"EventCardLocks"_s, u"\"EventCardID\" = 2"_s);
    // Closing the editor ends its event loop, and only then does the keyClick on the grid return.
    QTest::keyClick(editor, Qt::Key_Escape);
  });
  QTest::keyClick(Page->grdViewEventCard, Qt::Key_Return);
  EXPECT_FALSE(caption.isEmpty());
  EXPECT_EQ(lockRows, 1);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(Rows(u"EventCardLocks"_s), 0);
}

TEST_P(EventCardCommandsTest, ACardLockedElsewhereIsOfferedReadOnly) {
  if (!IsInstalled()) return;
  // The question quotes the card's time, so it is fixed here: 10:15 on 1 February 2020 has to
  // appear as "10:15 01.02.2020".
  CardOf(3)->SetTimestamp(TDateTime::EncodeDateTime(2020, 2, 1, 10, 15));
  ASSERT_TRUE(TOVLEventCardLocksManager::TryOpenEventCard(3, Other()));
  // The answer to the question: No ends the command, Yes opens the card read-only.
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "opened" : "declined");
    Editor = {};
    Messages->Clear();
    // The answer has to be in place before Run, as the question is asked and answered within the
    // command.
    Messages->SetNextAnswer(open ? TMessageAnswer::Yes : TMessageAnswer::No);
    Focus(3);
    // True for both answers: declining the question ends the command early, but it was enabled and
    // did run.
    EXPECT_TRUE(Run(COVLEventCardEditItemActionID));
    ASSERT_EQ(Messages->Messages().size(), 1);
    EXPECT_EQ(Messages->Messages()[0].Text,
              u"Событие №3 от 10:15 01.02.2020 доступно только для просмотра. Открыть?"_s);
    EXPECT_EQ(Editor.Created, open ? 1 : 0);
    if (open) {
      EXPECT_EQ(Editor.CanEdit, std::optional<bool>(false));
    }
    // The other client's lock stays.
    EXPECT_TRUE(TOVLEventCardLocksManager::IsLocked(3));
    // Declining and viewing read-only both end the command, and neither may remove a lock that
    // belongs to another holder.
    EXPECT_EQ(Rows(u"EventCardLocks"_s, u"\"HolderToken\" = ?"_s, {Other().Token}), 1);
  }
}

TEST_P(EventCardCommandsTest, DeletingThreeWithOneLockedDeletesTwoUnderOneUndo) {
  if (!IsInstalled()) return;
  CardOf(2)->SetTimestamp(TDateTime::EncodeDateTime(2020, 2, 1, 10, 15));
  ASSERT_TRUE(TOVLEventCardLocksManager::TryOpenEventCard(2, Other()));
  // Who held the lock of each card row as it went.
  Connection().Exec(u"CREATE TABLE \"LockWitness\" (\"EventCardID\" INTEGER, \"HolderToken\" TEXT)"_s, {});
  const QString record =
      u"INSERT INTO \"LockWitness\" SELECT OLD.\"ID\", \"HolderToken\" FROM \"EventCardLocks\" WHERE "
      u"\"EventCardID\" = OLD.\"ID\";"_s;
  // The trigger fires before the card row goes, so a lock held at that moment can still be copied.
  // The statement is valid in both databases and serves as both bodies. A card deleted without a
  // lock would leave no witness row.
  BeforeCardDelete(record, record);

  SelectCards({1, 2, 3});
  TDialogAnswer confirm;
  // Arranged before the command, because the confirmation is modal and has to be answered while
  // Run is still going.
  AnswerDialogs(confirm);
  EXPECT_TRUE(Run(COVLEventCardDeleteActionID));
  // One confirmation covers the three selected cards.
  EXPECT_EQ(confirm.Shown, 1);
  ASSERT_EQ(Messages->Messages().size(), 1);
  EXPECT_EQ(Messages->Messages()[0].Text, u"Событие №2 от 10:15 01.02.2020 доступно только для просмотра"_s);
  EXPECT_EQ(Messages->Messages()[0].Icon, TMessageIcon::Information);
  // Of four cards 1 and 3 went, leaving 2 and 4. Card 4 has no sub-cards in the seed, so the
  // single function card and the single device card left belong to card 2.
  EXPECT_EQ(Rows(u"EventCard"_s), 2);
  EXPECT_EQ(Rows(u"FunctionCard"_s), 1);
  EXPECT_EQ(Rows(u"SecondEquipmentCard"_s), 1);
  EXPECT_EQ(CardOf(1), nullptr);
  EXPECT_EQ(CardOf(3), nullptr);
  EXPECT_EQ(OVLListedCards(*Page), (QList<int>{2, 4}));
  EXPECT_EQ(Page->grdViewEventCard->FocusedRecordIndex(), -1);
  // Deleted under this client's own lock, which went with the card; the other's lock stays.
  QSqlQuery witness = Connection().Exec(
      u"SELECT \"EventCardID\", \"HolderToken\" FROM \"LockWitness\" ORDER BY \"EventCardID\""_s, {});
  QStringList seen;
  while (witness.next()) seen << witness.value(0).toString() + u":"_s + witness.value(1).toString();
  const QString own = TOVLEventCardLocksManager::HolderToken();
  // Cards 1 and 3 were each held by this client when their rows went. There is no entry for card
  // 2, since no delete of its row was even tried.
  EXPECT_EQ(seen, (QStringList{u"1:"_s + own, u"3:"_s + own}));
  // The remaining row is the other client's lock on card 2; the two locks taken for the deletion
  // are gone.
  EXPECT_EQ(Rows(u"EventCardLocks"_s), 1);

  // Two deleted cards make one record, so a single undo brings both back.
  ASSERT_EQ(OVLUndoController()->GetCount(), 1);
  EXPECT_TRUE(Command(COVLHUndoCommandActionID)->Enabled());
  EXPECT_TRUE(Run(COVLHUndoCommandActionID));
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
  // The two cards left and the two restored make four again. The sub-cards are counted too, as an
  // undo that restored bare event cards would pass the first check alone.
  EXPECT_EQ(Rows(u"EventCard"_s), 4);
  EXPECT_EQ(Rows(u"FunctionCard"_s), 3);
  EXPECT_EQ(Rows(u"SecondEquipmentCard"_s), 3);
  EXPECT_EQ(Cards()->GetCount(), 4);
  EXPECT_EQ(OVLListedCards(*Page).size(), 4);
}

TEST_P(EventCardCommandsTest, ADatabaseErrorKeepsTheFailedCardAndPushesTheUndoOfTheDeletedOnes) {
  if (!IsInstalled()) return;
  // The trigger refuses card 3 only. Card 1 is deleted first and succeeds, so the command fails
  // halfway through its selection.
  BeforeCardDelete(u"SELECT RAISE(ABORT, 'отказ') WHERE OLD.\"ID\" = 3;"_s,
                   u"IF OLD.\"ID\" = 3 THEN RAISE EXCEPTION 'отказ'; END IF;"_s);
  SelectCards({1, 3});
  TDialogAnswer confirm;
  AnswerDialogs(confirm);
  // Execute is called directly and the error must get out of the command. Its type is left open,
  // and the state left behind is what matters here.
  EXPECT_ANY_THROW(Command(COVLEventCardDeleteActionID)->Execute());
  // Card 1 went; card 3 is whole, in the database and in memory, and not locked any more.
  EXPECT_EQ(Rows(u"EventCard"_s, u"\"ID\" = 1"_s), 0);
  EXPECT_EQ(Rows(u"EventCard"_s, u"\"ID\" = 3"_s), 1);
  EXPECT_EQ(Rows(u"FunctionCard"_s, u"\"EventCardID\" = 3"_s), 1);
  ASSERT_NE(CardOf(3), nullptr);
  // The sub-cards are looked at in memory too: the failed delete must not leave card 3 in the book
  // stripped of its function card.
  EXPECT_EQ(CardOf(3)->GetFunctionCards().GetCount(), 1);
  EXPECT_EQ(Rows(u"EventCardLocks"_s), 0);
  EXPECT_EQ(OVLListedCards(*Page), (QList<int>{2, 3, 4}));
  // The record has to be pushed although the command ended with an error; otherwise card 1 could
  // not be brought back.
  ASSERT_EQ(OVLUndoController()->GetCount(), 1);
  EXPECT_TRUE(Run(COVLHUndoCommandActionID));
  // The undo adds card 1 to the three cards that stayed, giving four, and its function card to the
  // two that stayed, giving three.
  EXPECT_EQ(Rows(u"EventCard"_s), 4);
  EXPECT_EQ(Rows(u"FunctionCard"_s), 3);
}

TEST_P(EventCardCommandsTest, CopyDuplicatesTheSubCardsAndTheAttachmentContent) {
  if (!IsInstalled()) return;
  // The attachment is stored through the model, so its content is in the database only.
  TOVLEventCard* source = CardOf(1);
  auto* attachments = ClassifiersController()->Get<TOVLEventCardAttachments>();
  auto* attachment = static_cast<TOVLEventCardAttachment*>(attachments->Add());
  attachment->SetEventCard(source);
  attachment->SetDescription(u"Осциллограмма"_s);
  attachment->SetAttachmentPath(TOVLEventCardAttachment::StreamPath);
  // The length is passed explicitly because the content begins with a zero byte, where a C string
  // would end. The bytes above 0x7F would also show any conversion to text on the way.
  const QByteArray bytes("\x00\x01\xFFосциллограмма", 27);
  attachment->SetAttachment(bytes);
  source->GetAttachments().Add(attachment);
  source->SaveCardItems();
  // The model has let go of the content after the save, so a copy made from memory alone would
  // have an empty attachment. The command has to fetch the bytes from the database.
  ASSERT_FALSE(attachment->HasAttachment());
  // That save stored the sub-cards anew.
  const int deviceEntry = source->GetSecondEquipmentCards()[0]->GetStaffCulpabilities()[0]->GetID();
  const int functionEntry = source->GetFunctionCards()[0]->GetStaffCulpabilities()[0]->GetID();
  auto* line2 = static_cast<TOVLPrimaryEquipment*>(
      ClassifiersController()->Get<TOVLPrimaryEquipments>()->GetItemByID(2));
  const int cardsBefore = Cards()->GetCount();

  // Cancelled at the equipment, then in the editor, then kept.
  Focus(1);
  // CopyTo is still null, so the selector reports a cancelled choice and the editor must not be
  // opened.
  EXPECT_TRUE(Run(COVLEventCardCopyItemActionID));
  EXPECT_EQ(SelectorShown, 1);
  EXPECT_EQ(Editor.Created, 0);

  CopyTo = line2;
  Editor.Result = COVLEditorResultCancel;
  EXPECT_TRUE(Run(COVLEventCardCopyItemActionID));
  EXPECT_EQ(Editor.Created, 1);
  // The copy was in the making when the editor was cancelled. It must be gone from the book, leave
  // no row, and take nothing from the source's sub-cards.
  EXPECT_EQ(Cards()->GetCount(), cardsBefore);
  EXPECT_EQ(Rows(u"EventCard"_s), 4);
  EXPECT_EQ(source->GetSecondEquipmentCards().GetCount(), 1);

  Editor = {};
  TOVLEventCard* seen = nullptr;
  // These checks run before the save, while the copy has no ID yet. The external number is not
  // carried over and the GUID differs, while the description is the source's.
  Editor.OnShow = [&](TOVLEventCard* ACard) {
    seen = ACard;
    EXPECT_EQ(ACard->GetID(), 0);
    EXPECT_TRUE(ACard->GetExternalNumber().isEmpty());
    EXPECT_NE(ACard->GetGUID(), source->GetGUID());
    EXPECT_EQ(ACard->GetPrimaryEquipment(), line2);
    EXPECT_EQ(ACard->GetDescription(), source->GetDescription());
  };
  Focus(1);
  EXPECT_TRUE(Run(COVLEventCardCopyItemActionID));
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(Editor.CopyMode);
  EXPECT_TRUE(Editor.ForCreateNew);
  // Read after the command, when the save has replaced the 0 seen in OnShow by a real ID. The seed
  // uses 1 to 4, so a new card lies above them.
  const int copyId = seen->GetID();
  EXPECT_GT(copyId, 4);
  // Two attachment rows with the same content.
  QSqlQuery stored = Connection().Exec(
      u"SELECT \"EventCardID\", \"Attachment\" FROM \"EventCardAttachment\" ORDER BY \"EventCardID\""_s, {});
  QList<int> owners;
  while (stored.next()) {
    owners << stored.value(0).toInt();
    EXPECT_EQ(stored.value(1).toByteArray(), bytes);
  }
  // The rows are ordered by card, and the copy's ID is above the source's, so the order of the
  // owners is fixed.
  EXPECT_EQ(owners, (QList<int>{1, copyId}));
  EXPECT_EQ(Rows(u"SecondEquipmentCard"_s, u"\"EventCardID\" = ?"_s, {copyId}), 1);
  // One entry of the source and one of the copy. An entry moved over instead of duplicated would
  // leave one.
  EXPECT_EQ(Rows(u"SecondEquipmentCard_StaffCulpabilities"_s), 2);
  EXPECT_EQ(Rows(u"ShortCircuit"_s, u"\"EventCardID\" = ?"_s, {copyId}), 1);
  // The source keeps its own rows and entries.
  EXPECT_EQ(
      Rows(u"SecondEquipmentCard_StaffCulpabilities"_s, u"\"ID\" = ? AND \"SecondEquipmentCardID\" = ?"_s,
           {deviceEntry, source->GetSecondEquipmentCards()[0]->GetID()}),
      1);
  // The entry must also be unchanged in memory. A copy sharing the source's objects could renumber
  // them when it is saved.
  EXPECT_EQ(source->GetSecondEquipmentCards()[0]->GetStaffCulpabilities()[0]->GetID(), deviceEntry);

  // The function card handed to the editor: a new card of the copy on the copy's short circuit.
  ASSERT_EQ(Editor.FuncCards.size(), 1u);
  TFuncCardMod* registered = Editor.FuncCards[0].get();
  // The function card still has ID 0 because the scripted editor only keeps what it is given. The
  // device card and short circuit above were stored with the copy itself.
  EXPECT_EQ(registered->GetID(), 0);
  EXPECT_EQ(registered->GetEventCard(), seen);
  EXPECT_EQ(registered->GetComment(), u"первая"_s);
  ASSERT_NE(registered->GetShortCircuit(), nullptr);
  // The reference must follow the copy. Pointing to the source's short circuit would tie the new
  // function card to another event.
  EXPECT_EQ(registered->GetShortCircuit(), seen->GetShortCircuits()[0]);
  EXPECT_NE(registered->GetShortCircuit(), source->GetShortCircuits()[0]);
  ASSERT_EQ(registered->GetStaffCulpabilities().GetCount(), 1);
  EXPECT_EQ(registered->GetStaffCulpabilities()[0]->GetID(), 0);
  // Filling the new function card must not take the entry away from the source or reset its ID.
  EXPECT_EQ(source->GetFunctionCards()[0]->GetStaffCulpabilities()[0]->GetID(), functionEntry);
  EXPECT_EQ(Rows(u"EventCardLocks"_s), 0);
}

TEST_P(EventCardCommandsTest, ANewCardTheFiltersWouldHideSwitchesBothFiltersOff) {
  if (!IsInstalled()) return;
  auto* filter = dynamic_cast<TOVLEventCardFilterForm*>(OVLPageFormController()->GetActiveFilterPage());
  auto* extended =
      dynamic_cast<TOVLEventCardExtendedFilterForm*>(OVLPageFormController()->GetActiveExtendedFilterPage());
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(extended, nullptr);
  // Sets the filter data and, separately, the visible state of both filter forms, because
  // ApplyFilter is called here directly and not through their buttons. All of it starts switched
  // on, so each later "off" is the command's doing.
  const auto filterBy = [&](int AnID) {
    Page->FFilterData->SetInternalNumber(AnID);
    Page->FFilterData->SetEnabled(true);
    Page->ApplyFilter();
    filter->TurnFilterIndicator(true);
    filter->btnOK->setChecked(true);
    extended->btnOK->setChecked(true);
  };

  // Cancelled: the new card leaves the book again, the filter stays.
  filterBy(2);
  Editor.Result = COVLEditorResultCancel;
  EXPECT_TRUE(Run(COVLEventCardCreateNewActionID));
  EXPECT_TRUE(Editor.ForCreateNew);
  EXPECT_FALSE(Editor.CopyMode);
  // The four seeded cards and no more. A new card left over after Cancel would make five.
  EXPECT_EQ(Cards()->GetCount(), 4);
  EXPECT_TRUE(Page->FFilterData->GetEnabled());
  EXPECT_EQ(OVLListedCards(*Page), QList<int>{2});

  // Kept: saved by the editor, and listed although its number is not 2.
  const auto saveOnTheLine = [](TOVLEventCard* ACard) {
    ACard->SetPrimaryEquipment(static_cast<TOVLPrimaryEquipment*>(
        ClassifiersController()->Get<TOVLPrimaryEquipments>()->GetItemByID(1)));
    ACard->SaveCardItems();
  };
  Editor = {};
  Editor.OnApply = saveOnTheLine;
  EXPECT_TRUE(Run(COVLEventCardCreateNewActionID));
  ASSERT_NE(Editor.Card, nullptr);
  // The next step predicts an ID from this one, so it is read from the saved card and not assumed.
  const int id = Editor.Card->GetID();
  EXPECT_GT(id, 4);
  // The filter asks for number 2 and the new card has another, so it would vanish from the list
  // right after being saved. The data, both buttons and the indicator have to agree that filtering
  // is off.
  EXPECT_FALSE(Page->FFilterData->GetEnabled());
  EXPECT_FALSE(filter->btnOK->isChecked());
  EXPECT_FALSE(filter->FilterIndicator()->IsTurnedOn());
  EXPECT_FALSE(extended->btnOK->isChecked());
  EXPECT_TRUE(OVLListedCards(*Page).contains(id));
  EXPECT_EQ(Rows(u"EventCardLocks"_s), 0);

  // A card the filter lets through leaves it on.
  filterBy(id + 1);
  Editor = {};
  Editor.OnApply = saveOnTheLine;
  // Saves through Apply and then closes without OK, so a card kept this way must be treated as
  // kept too.
  Editor.Apply = true;
  Editor.Result = COVLEditorResultClose;
  EXPECT_TRUE(Run(COVLEventCardCreateNewActionID));
  // The filter was set to id + 1 before the card existed, which works only if the database hands
  // out the next number. If it does not, the test stops here and the filter checks are not
  // misread.
  ASSERT_EQ(Editor.Card->GetID(), id + 1);
  EXPECT_TRUE(Page->FFilterData->GetEnabled());
  // The filter stays on and shows just the new card, so a matching card is no reason to touch the
  // filters.
  EXPECT_EQ(OVLListedCards(*Page), QList<int>{id + 1});
}

// Two client processes on one PostgreSQL database open one card at the same moment: one edits, the
// other is offered the read-only view.
TEST_P(EventCardCommandsTest, OfTwoClientsRacingForOneCardExactlyOneEdits) {
  if (!IsInstalled()) return;
  // Only the PostgreSQL run goes on; the test for SQLite is reported as skipped.
  if (!IsPostgreSQL()) GTEST_SKIP() << "the race needs a database server";
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"OVL_RACE_CONNECTION"_s, Database().ConnectionString());
  // The winner keeps the card open for 2.5 seconds. The other client's attempt has to fall into
  // that time, or it would find the lock already released and edit as well.
  environment.insert(u"OVL_RACE_HOLD_MS"_s, u"2500"_s);
  std::vector<std::unique_ptr<QProcess>> clients;
  for (int i = 0; i < 2; ++i) {
    auto client = std::make_unique<QProcess>();
    client->setProcessEnvironment(environment);
    // Both clients get the same argument, card 2, and inherit the same environment, so nothing but
    // timing decides between them.
    client->start(QStringLiteral(OVL_EDIT_RACE_CLIENT), {u"2"_s});
    clients.push_back(std::move(client));
  }
  for (auto& client : clients) {
    ASSERT_TRUE(client->waitForStarted(10000));
    while (!client->canReadLine()) ASSERT_TRUE(client->waitForReadyRead(20000)) << "no READY";
    // Both must have connected and reported before either is released. Otherwise the slower start
    // of one process would decide the race.
    ASSERT_EQ(client->readLine().trimmed(), "READY");
  }
  // Both at once: a write waits in the process's buffer until it is flushed.
  for (auto& client : clients) client->write("go\n");
  // Waiting here pushes out the buffered lines of both clients before the test begins to wait for
  // either one to end.
  for (auto& client : clients) ASSERT_TRUE(client->waitForBytesWritten(10000));
  QStringList outputs;
  for (auto& client : clients) {
    const bool finished = client->waitForFinished(30000);
    // A client that hangs is ended before the assertion leaves the test, so the process does not
    // stay behind with the card open.
    if (!finished) client->kill();
    ASSERT_TRUE(finished);
    EXPECT_EQ(client->exitCode(), 0) << client->readAllStandardError().toStdString();
    outputs << QString::fromUtf8(client->readAllStandardOutput()).trimmed();
  }
  // Which client wins is open. Sorting puts "EDIT" before "REFUSED", so the two results have fixed
  // places. Two winners or two refusals fail one of the checks below.
  outputs.sort();
  ASSERT_EQ(outputs.size(), 2);
  EXPECT_EQ(outputs[0], u"EDIT"_s);
  EXPECT_TRUE(outputs[1].startsWith(u"REFUSED Событие №2 от "_s)) << outputs[1].toStdString();
  EXPECT_TRUE(outputs[1].endsWith(u" доступно только для просмотра. Открыть?"_s)) << outputs[1].toStdString();
  // The winner's lock is gone once its process has ended, and the refused client left none of its
  // own.
  EXPECT_EQ(Rows(u"EventCardLocks"_s), 0);
}

// Gives the parameterized tests their backends, which GetParam returns in IsPostgreSQL.
OVL_INSTANTIATE_DB_SUITE(EventCardCommandsTest);

}  // namespace
