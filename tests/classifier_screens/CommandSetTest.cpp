// The base command sets: their toolbar order and texts, the undo rules, and the tree commands on a tree
// page of the main window over the energy object types.
#include "ClassifierScreens/OVLClassifierCommandsU.h"

#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Common/OVLCoreU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "OVLUndoControllerU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLTreeList.h"
#include "support/OVLTestInstallation.h"
#include "PageCommandsFixture.h"
#include "DeleteDialogScript.h"

#include <QSqlQuery>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The visible side of a toolbar command together with its action ID. The defaulted comparison
// covers all five members, so a whole toolbar can be checked with one EXPECT_EQ.
struct TShownCommand {
  QString Caption, Hint, Image;
  QUuid ID;
  int Children;
  bool operator==(const TShownCommand&) const = default;
};

// Goes one level deep: a group is listed as one entry with the number of its children, and a plain
// command, for which the cast gives null, gets 0. The children themselves have to be checked
// separately.
std::vector<TShownCommand> Shown(TCustomContextCommandGroup& ARoot) {
  std::vector<TShownCommand> result;
  for (int i = 0; i < ARoot.GetItemCount(); ++i) {
    TCustomContextCommand* command = ARoot.GetItem(i);
    auto* group = dynamic_cast<TCustomContextCommandGroup*>(command);
    result.push_back({command->GetCaption(), command->GetHint(), command->ResourceID(), command->ActionID(),
                      group ? group->GetItemCount() : 0});
  }
  return result;
}

TEST(CommandSetTest, FlatSetsShowTheirCommandsInToolbarOrder) {
  TContextCommandRoot root;
  // The helper is built without a book class, so this checks the command set alone, with no page
  // or database behind it.
  TOVLSimpleClassifierCollectionUIHelper(static_cast<TClass>(nullptr)).BuildCommands(&root, 2);
  const std::vector<TShownCommand> flat{
      {u"Добавить"_s, u"Добавить"_s, u"IDB_CREATE_16X16"_s, COVLSimpleClassifierCreateNewActionID, 0},
      {u"Удалить"_s, u"Удалить"_s, u"IDB_DELETE_16X16"_s, COVLSimpleClassifierDeleteActionID, 0},
      {u"Отменить"_s, u"Отменить последнее действие"_s, u"PNG_IDB_UNDO_ACTION_16X16"_s,
       COVLSimpleClassifierUndoActionID, 0},
      {u"Обновить"_s, u"Обновить данные справочников"_s, u"PNG_IDB_RELOAD_16X16"_s,
       COVLSimpleClassifierReloadActionID, 0},
      {u"Экспорт"_s, {}, u"IDB_EXPORT_16X16"_s, CActionIDGroup, 2},
  };
  // Comparing the vectors also checks the number of commands, so an extra one at the end fails
  // too.
  EXPECT_EQ(Shown(root), flat);
  // Index 4 is the export entry. Its child count of 2 in the table above can only come from a
  // group, which is what the static_cast relies on.
  auto* exports = static_cast<TCustomContextCommandGroup*>(root.GetItem(4));
  EXPECT_EQ(exports->GetItem(0)->GetCaption(), u"Экспорт в Excel"_s);
  EXPECT_EQ(exports->GetItem(0)->ActionID(), COVLSimpleClassifierExportToExcelActionID);
  EXPECT_EQ(exports->GetItem(1)->GetCaption(), u"Экспорт в HTML"_s);
  EXPECT_EQ(exports->GetItem(1)->ActionID(), COVLSimpleClassifierExportToHTMLActionID);

  TContextCommandRoot merged;
  TOVLSimpleClassifierMergedCollectionUIHelper(static_cast<TClass>(nullptr)).BuildCommands(&merged, 2);
  // The five commands of the flat set plus merge, which sits at index 2. An ASSERT, because the
  // lines below index into the group.
  ASSERT_EQ(merged.GetItemCount(), 6);
  EXPECT_EQ(merged.GetItem(2)->GetCaption(), u"Объединить"_s);
  EXPECT_EQ(merged.GetItem(2)->ActionID(), COVLSimpleClassifierMergeActionID);
  // No grid page is active: merge has nothing to merge.
  EXPECT_FALSE(merged.GetItem(2)->Enabled());
}

TEST(CommandSetTest, TreeSetsAndUndoFollowingTheStack) {
  TContextCommandRoot root;
  TOVLHSortedClsCollectionUIHelper(static_cast<TClass>(nullptr)).BuildCommands(&root, 2);
  QStringList captions;
  for (int i = 0; i < root.GetItemCount(); ++i) captions << root.GetItem(i)->GetCaption();
  EXPECT_EQ(captions, (QStringList{u"Добавить"_s, u"Добавить подчиненный элемент"_s, u"Удалить"_s,
                                   u"Отменить"_s, u"Развернуть все"_s, u"Свернуть все"_s, u"Обновить"_s,
                                   u"Экспорт"_s, u"Переместить вверх"_s, u"Переместить вниз"_s}));
  // The caption is the same as in the flat set, so the image is what tells adding a root item
  // apart.
  EXPECT_EQ(root.GetItem(0)->ResourceID(), u"IDB_CREATE_ROOT_16X16"_s);
  EXPECT_EQ(root.GetItem(8)->ActionID(), COVLUpCommandActionID);
  EXPECT_EQ(root.GetItem(9)->ActionID(), COVLDownCommandActionID);

  // Index 3 in the caption list above. The command is fetched once and its Enabled() asked again
  // after each change, so the state has to follow the stack without the set being rebuilt.
  TCustomContextCommand* undo = root.GetItem(3);
  EXPECT_EQ(undo->ActionID(), COVLHUndoCommandActionID);
  // The undo controller is global, so records left by earlier tests have to go before the empty
  // state can be checked.
  OVLUndoController()->Clear();
  EXPECT_FALSE(undo->Enabled());
  TOVLEnergyObjectType item;
  OVLUndoController()->AddAddUndoAction(&item);
  EXPECT_TRUE(undo->Enabled());
  // Also needed for cleanup: the record was made for a local item, and must not stay on the global
  // stack after the test returns.
  OVLUndoController()->Clear();
  EXPECT_FALSE(undo->Enabled());
}

// The parent row comes before the child that names it in ParentID. The tests reach the two rows as
// Type(1) and Type(2).
const char16_t KSeed[] =
    uR"(
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier", "ParentID") VALUES (1, 'Подстанции', 'ПС', NULL);
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier", "ParentID") VALUES (2, 'Тяговые', 'ТП', 1);
)";

// Ties the general hierarchy source to one book through its class; everything else, constructors
// included, is inherited.
class TTypesSource final : public TOVLCustomSimpleHierarchyClassifierUndoDataSource {
 public:
  using TOVLCustomSimpleHierarchyClassifierUndoDataSource::TOVLCustomSimpleHierarchyClassifierUndoDataSource;

 protected:
  TClass GetClassifierClass() const override { return TOVLEnergyObjectTypes::ClassInfo(); }
};

// The page the tree tests run on. ServicedClass here and PairClass in TTypesUIHelper name the same
// book, which is what makes the page and the command set belong together, so they have to change
// together.
class TTypesTreePage final : public TCustomTreeListPageForm {
  OVL_CLASS(TTypesTreePage)
 public:
  static TClass ServicedClass() { return TOVLEnergyObjectTypes::ClassInfo(); }
  static QString GetName() { return u"Типы энергообъектов"_s; }
  static TClass GetPageFormGroupClass() { return TOVLClassifiersPageFormGroup::ClassInfo(); }
  TTypesTreePage() {
    // The tree, the layout and the data source all get the page as parent, so Qt deletes them with
    // it.
    auto* tree = new TOVLTreeList(this);
    (new QVBoxLayout(this))->addWidget(tree);
    tree->SetDataSource(new TTypesSource(this));
    // Takes no argument, so it comes last, when the tree is already in the page and has its data
    // source.
    AttachTreeView();
  }
};
OVL_DEFINE_CLASS(TTypesTreePage, TCustomTreeListPageForm)

class TTypesUIHelper final : public TOVLHSimpleClassifierCollectionUIHelper {
  OVL_CLASS(TTypesUIHelper)
 public:
  using TOVLHSimpleClassifierCollectionUIHelper::TOVLHSimpleClassifierCollectionUIHelper;
  static TClass PairClass() { return TOVLEnergyObjectTypes::ClassInfo(); }
  // The copy command is appended after the inherited set, so the positions of the inherited
  // commands do not shift.
  void BuildCommands(TCustomContextCommandGroup* ARoot, int AContext) override {
    TOVLHSimpleClassifierCollectionUIHelper::BuildCommands(ARoot, AContext);
    ARoot->CreateCommand<TOVLHSimpleClassifierCopyCommand>();
  }
};
OVL_DEFINE_CLASS(TTypesUIHelper, TOVLHSimpleClassifierCollectionUIHelper)

class TreeCommandsTest : public TPageCommandsTest<TTypesTreePage, TTypesUIHelper> {
 protected:
  TreeCommandsTest() : TPageCommandsTest(QString::fromUtf16(KSeed), {u"EnergyObjectType"_s}) {}
  // Looks the item up in the book at each call. After a delete Type(2) therefore gives null, where
  // a pointer kept from before would dangle.
  static TOVLEnergyObjectType* Type(int AnID) {
    return static_cast<TOVLEnergyObjectType*>(
        ClassifiersController()->Get<TOVLEnergyObjectTypes>()->GetItemByID(AnID));
  }
  // Counts the rows of the database table, not the items of the book, so items that are not saved
  // yet do not show up. The base version has to be named in full because this one hides it.
  int RowCount() { return TPageCommandsTest::RowCount(u"EnergyObjectType"_s); }
  TScopedMessageSink FMessages;
};

TEST_P(TreeCommandsTest, TheCreateHintNamesTheBookAndACopyIsSavedWithoutUndo) {
  // Without an installation there is no page or book to work on, so each test of this suite leaves
  // here first.
  if (!IsInstalled()) return;
  ASSERT_NE(FPage, nullptr);
  ASSERT_NE(Command(COVLHSimpleClassifierCreateNewActionID), nullptr);
  EXPECT_EQ(Command(COVLHSimpleClassifierCreateNewActionID)->GetHint(), u"Добавить тип энергообъекта"_s);
  TCustomContextCommand* copy = Command(COVLHCopyCommandActionID);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetHint(), u"Копировать"_s);
  EXPECT_EQ(copy->GetShortCut(), QKeySequence(Qt::CTRL | Qt::Key_D));

  FPage->Select(Type(1));
  const int before = RowCount();
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLHCopyCommandActionID));
  EXPECT_EQ(RowCount(), before + 1);
  // The newest row has the highest ID, so the descending order puts the copy in the first row.
  QSqlQuery rows = Connection().Exec(
      u"SELECT \"Name\", \"Identifier\", \"ParentID\" FROM \"EnergyObjectType\" ORDER BY \"ID\" DESC"_s, {});
  ASSERT_TRUE(rows.next());
  EXPECT_EQ(rows.value(0).toString(), u"Подстанции копия"_s);
  EXPECT_EQ(rows.value(1).toString(), u"ПС копия"_s);
  EXPECT_TRUE(rows.value(2).isNull()) << "a copy of a root item is a root item";
  // The copy went straight to the table, as the row count shows, and there is nothing to undo.
  // Creating an item works the other way: an unsaved item and one undo record.
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
  EXPECT_FALSE(Command(COVLHUndoCommandActionID)->Enabled());
}

TEST_P(TreeCommandsTest, ChildOfAnUnsavedItemIsRefusedAndTheFocusStays) {
  if (!IsInstalled()) return;
  ASSERT_NE(FPage, nullptr);
  FPage->Select(Type(1));
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLHSimpleClassifierCreateNewActionID));
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
  auto* added = dynamic_cast<TBaseHierarchyClassifierItem*>(FPage->GetSelection()->GetItem());
  ASSERT_NE(added, nullptr);
  EXPECT_LE(added->GetID(), 0) << "not saved yet";
  EXPECT_EQ(added->GetParent(), nullptr) << "a sibling of the focused root item";
  // Leaves only what the next command reports, so that the count of 1 below stands for the
  // refusal.
  FMessages->Clear();
  // The result is true although the command refuses: it tells that the command was found and run.
  // The refusal shows only in the message.
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLHSimpleClassifierCreateNewChildActionID));
  ASSERT_EQ(FMessages->Messages().size(), 1);
  EXPECT_EQ(
      FMessages->Messages().first().Text,
      u"Нельзя создать подчиненную запись для несохранненой или неполностью заполненной записи.\nЗаполните "
      u"запись"_s);
  // This is still the record of the first create; the refused one adds none.
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
  EXPECT_EQ(FPage->GetSelection()->GetItem(), added);
}

TEST_P(TreeCommandsTest, ARefusedDeleteKeepsTheRowTheItemAndTheUndoStack) {
  if (!IsInstalled()) return;
  ASSERT_NE(FPage, nullptr);
  // A child row the books have not read: the database refuses, after the confirmation in memory.
  Connection().Exec(
      u"INSERT INTO \"EnergyObjectType\" (\"ID\", \"Name\", \"Identifier\", \"ParentID\") VALUES (50, 'Новые', 'Н', 2)"_s,
      {});
  // Three rows at this point: the two seeded ones and row 50.
  const int before = RowCount();
  FPage->Select(Type(2));
  TDialogAnswer answer;
  // Has to be prepared before the command, since the confirmation opens while the command is
  // running and must be answered there. It is prepared anew for each delete below.
  AnswerDialogs(answer);
  EXPECT_ANY_THROW(OVLPageFormController()->ExecuteCommandByActionID(COVLHSimpleClassifierDeleteActionID));
  EXPECT_EQ(answer.Message, u"Удалить выбранную запись?"_s);
  EXPECT_EQ(RowCount(), before);
  ASSERT_NE(Type(2), nullptr);
  // The item must also be back in its place in the tree, not merely findable by ID.
  EXPECT_EQ(Type(2)->GetParent(), Type(1));
  EXPECT_EQ(OVLUndoController()->GetCount(), 0) << "the delete record went with the refusal";

  // An unused item goes, with one undo record, and the focus moves to its parent (its only sibling).
  Connection().Exec(u"DELETE FROM \"EnergyObjectType\" WHERE \"ID\" = 50"_s, {});
  FPage->Select(Type(2));
  AnswerDialogs(answer);
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLHSimpleClassifierDeleteActionID));
  // Two fewer than the count taken above: the SQL removed row 50 and the command row 2, which
  // leaves 1 of 3.
  EXPECT_EQ(RowCount(), before - 2);
  EXPECT_EQ(Type(2), nullptr);
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
  EXPECT_EQ(FPage->GetSelection()->GetItem(), Type(1));
  // Esc keeps the item.
  answer.How = TDialogAnswer::Escape;
  AnswerDialogs(answer);
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLHSimpleClassifierDeleteActionID));
  EXPECT_NE(Type(1), nullptr);
  // Still the record of the delete before; a cancelled one adds nothing, although the command
  // itself returns true.
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
}

// A complex book's delete whose OnBeforeDelete changes another row first, as link removal does.
class TRenamingDeleteCommand final : public TOVLComplexClassifierDeleteItemCommand {
 protected:
  // Changes row 1 whichever item is being deleted. The update goes through the core's connection,
  // so it is part of the transaction the delete runs in and shares its outcome.
  void OnBeforeDelete(TBaseClassifierItem*) override {
    OVLCore()->GetConnection()->Exec(
        u"UPDATE \"EnergyObjectType\" SET \"Name\" = 'Изменено' WHERE \"ID\" = 1"_s, {});
  }
};

TEST_P(TreeCommandsTest, AComplexDeleteRunsInOneTransactionAndKeepsNoRecordWhenRefused) {
  if (!IsInstalled()) return;
  ASSERT_NE(FPage, nullptr);
  TDbConnection* connection = OVLCore()->GetConnection();
  // Reads the table directly, because the update is plain SQL and the item in the book would not
  // show it. A missing row gives an empty string.
  const auto nameOfFirst = [&] {
    QSqlQuery rows = connection->Exec(u"SELECT \"Name\" FROM \"EnergyObjectType\" WHERE \"ID\" = 1"_s, {});
    return rows.next() ? rows.value(0).toString() : QString();
  };
  connection->Exec(
      u"INSERT INTO \"EnergyObjectType\" (\"ID\", \"Name\", \"Identifier\", \"ParentID\") VALUES (50, 'Новые', 'Н', 2)"_s,
      {});
  // Not part of the page's command set, so it is executed directly and not by action ID. It still
  // acts on the row selected in the page.
  TRenamingDeleteCommand command;
  FPage->Select(Type(2));
  TDialogAnswer answer;
  AnswerDialogs(answer);
  EXPECT_ANY_THROW(command.Execute());
  EXPECT_EQ(nameOfFirst(), u"Подстанции"_s) << "the change before the refused delete is rolled back";
  EXPECT_NE(Type(2), nullptr);
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);

  // With the child row gone nothing blocks the delete, and the same command object runs again. The
  // rename and the delete must now both last, with one undo record.
  connection->Exec(u"DELETE FROM \"EnergyObjectType\" WHERE \"ID\" = 50"_s, {});
  FPage->Select(Type(2));
  AnswerDialogs(answer);
  command.Execute();
  EXPECT_EQ(Type(2), nullptr);
  EXPECT_EQ(nameOfFirst(), u"Изменено"_s);
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
}

// Bodies written with TEST_P run only through an instantiation like this one.
OVL_INSTANTIATE_DB_SUITE(TreeCommandsTest);

}  // namespace
