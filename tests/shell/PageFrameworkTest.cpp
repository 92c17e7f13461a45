// Commands, command sets, the page-form controller and the main window's start, on stand-in pages and a
// host that records what the controller asks of it.

#include "Common/OVLExceptionsU.h"
#include "Shell/ContextCommandU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellServicesU.h"
#include "Shell/PageFormsU.h"
#include "Shell/UIHelperU.h"

#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLPostedMessages.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QUuid KIdA(u"{00000000-0000-0000-0000-00000000000A}"_s);
const QUuid KIdB(u"{00000000-0000-0000-0000-00000000000B}"_s);
const QUuid KIdC(u"{00000000-0000-0000-0000-00000000000C}"_s);

// A command with an ID, a shortcut and a switch for Enabled; counts its runs.
class TTestCommand : public TCustomContextCommand {
 public:
  // Starts as the unassigned ID, which a lookup by ID must not match.
  QUuid Id = CActionIDUnassigned;
  bool IsEnabled = true;
  int Runs = 0;
  QUuid ActionID() const override { return Id; }
  bool Enabled() const override { return IsEnabled; }
  void Execute() override { ++Runs; }
  void SetShortCut(const QKeySequence& AKey) { FShortCut = AKey; }
};

// Adds nothing; it is the concrete type that CreateCommandGroup needs.
class TTestGroup : public TCustomContextCommandGroup {};

// The group holds the new command; the returned pointer is for changing IsEnabled or reading Runs
// while the tree lives.
TTestCommand* Add(TCustomContextCommandGroup* AGroup, const QUuid& AnId, const QKeySequence& AKey = {}) {
  auto* command = AGroup->CreateCommand<TTestCommand>();
  command->Id = AnId;
  command->SetShortCut(AKey);
  return command;
}

// root: a(A, Ctrl+A), group(b(B, Ctrl+B), inner(c1(C, Ctrl+C))), c2(C, Ctrl+C), unassigned(Ctrl+U)
struct TTree {
  TContextCommandRoot Root;
  TTestCommand *A, *B, *C1, *C2, *Unassigned;
  TTestGroup *Group, *Inner;
  // Creation order is search order. Inner is filled before C2 is added, so C1 comes first
  // depth-first although C2 sits higher in the tree.
  TTree() {
    A = Add(&Root, KIdA, QKeySequence(u"Ctrl+A"_s));
    Group = Root.CreateCommandGroup<TTestGroup>();
    B = Add(Group, KIdB, QKeySequence(u"Ctrl+B"_s));
    Inner = Group->CreateCommandGroup<TTestGroup>();
    C1 = Add(Inner, KIdC, QKeySequence(u"Ctrl+C"_s));
    C2 = Add(&Root, KIdC, QKeySequence(u"Ctrl+C"_s));
    Unassigned = Add(&Root, CActionIDUnassigned, QKeySequence(u"Ctrl+U"_s));
  }
};

TEST(CommandTreeTest, LookupByIdAndShortcutFindsTheFirstDepthFirst) {
  TTree tree;
  struct TCase {
    const char* Name;
    QUuid Id;
    QKeySequence Key;
    TCustomContextCommand* Expected;
  };
  // Both lookups run for a row and share its Expected, so ID and key must lead to the same
  // command. The unassigned row expects nothing even though the tree holds a command with that ID.
  const TCase cases[] = {
      {"top level", KIdA, QKeySequence(u"Ctrl+A"_s), tree.A},
      {"inside a group", KIdB, QKeySequence(u"Ctrl+B"_s), tree.B},
      {"nested group before a later sibling", KIdC, QKeySequence(u"Ctrl+C"_s), tree.C1},
      {"the group ID finds the first group", CActionIDGroup, {}, tree.Group},
      {"unassigned ID and shortcut none", CActionIDUnassigned, QKeySequence(), nullptr},
      {"unknown", QUuid::createUuid(), QKeySequence(u"Ctrl+Z"_s), nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCustomContextCommand* found = nullptr;
    EXPECT_EQ(tree.Root.FindCommand(c.Id, found), c.Expected != nullptr);
    EXPECT_EQ(found, c.Expected);
    // The group row has an empty key, which finds nothing, while Expected is the group; its
    // shortcut half would fail.
    if (c.Id == CActionIDGroup) continue;
    // Reset so that a shortcut lookup which leaves the output untouched cannot pass on the result
    // of the ID lookup.
    found = nullptr;
    EXPECT_EQ(tree.Root.FindCommand(c.Key, found), c.Expected != nullptr);
    EXPECT_EQ(found, c.Expected);
  }
  // A command answering the unassigned ID is never found by it, but still by its shortcut.
  TCustomContextCommand* found = nullptr;
  EXPECT_TRUE(tree.Root.FindCommand(QKeySequence(u"Ctrl+U"_s), found));
  EXPECT_EQ(found, tree.Unassigned);
}

TEST(CommandTreeTest, SetIndexIsClampedToTheParent) {
  struct TCase {
    int Value;
    int Expected;
  };
  // Four commands give the valid indexes 0 to 3, so -5 becomes 0 and 99 becomes 3.
  for (const TCase c : {TCase{-5, 0}, TCase{0, 0}, TCase{2, 2}, TCase{99, 3}}) {
    SCOPED_TRACE(c.Value);
    TContextCommandRoot root;
    TTestCommand* commands[4];
    for (auto*& command : commands) command = Add(&root, QUuid::createUuid());
    // The command starts at index 1, which is none of the expected results, so each case is a real
    // move.
    commands[1]->SetIndex(c.Value);
    EXPECT_EQ(commands[1]->GetIndex(), c.Expected);
    EXPECT_EQ(root.GetItem(c.Expected), commands[1]);
    // A move must neither lose an entry nor leave a duplicate.
    EXPECT_EQ(root.GetItemCount(), 4);
  }
  // Without a parent there is no position to set: SetIndex has no effect and GetIndex reports -1.
  TTestCommand orphan;
  orphan.SetIndex(3);
  EXPECT_EQ(orphan.GetIndex(), -1);
}

TEST(CommandTreeTest, DestroyingACommandDetachesItAndADisabledOneNeverRuns) {
  TTree tree;
  delete tree.B;
  // Group held B and Inner; deleting B directly must remove it from its parent, leaving only
  // Inner.
  EXPECT_EQ(tree.Group->GetItemCount(), 1);
  tree.C1->IsEnabled = false;
  // True means that a command with this ID was found, not that it ran; the disabled C1 keeps 0
  // runs.
  EXPECT_TRUE(tree.Root.ExecuteByActionID(KIdC));
  EXPECT_EQ(tree.C1->Runs, 0);
  tree.C1->IsEnabled = true;
  EXPECT_TRUE(tree.Root.ExecuteByActionID(KIdC));
  EXPECT_EQ(tree.C1->Runs, 1);
  EXPECT_FALSE(tree.Root.ExecuteByActionID(QUuid::createUuid()));
}

// ---- command sets ------------------------------------------------------------------------------------

class TModelBase : public TObject {
  OVL_CLASS(TModelBase)
};
// Has no command set of its own, so a lookup for it has to climb to TModelBase.
class TModelDerived : public TModelBase {
  OVL_CLASS(TModelDerived)
};
// Unrelated to TModelBase, which makes it the case where no command set is found.
class TModelOther : public TObject {
  OVL_CLASS(TModelOther)
};
OVL_DEFINE_CLASS(TModelBase, TObject)
OVL_DEFINE_CLASS(TModelDerived, TModelBase)
OVL_DEFINE_CLASS(TModelOther, TObject)

// Builds a plain command A and a drop-down holding B.
class TBaseHelper final : public TCustomUIHelper {
  OVL_CLASS(TBaseHelper)
 public:
  using TCustomUIHelper::TCustomUIHelper;
  // The model class this command set is registered for.
  static TClass PairClass() { return TModelBase::ClassInfo(); }
  // Read while the commands are being built, so a test must set it before it activates a page.
  static inline bool BDisabled = false;
  static inline int BRuns = 0;
  void BuildCommands(TCustomContextCommandGroup* ARoot, int) override {
    Add(ARoot, KIdA)->SetCaption(u"A"_s);
    auto* group = ARoot->CreateCommandGroup<TTestGroup>();
    group->SetCaption(u"More"_s);
    auto* b = Add(group, KIdB);
    b->SetCaption(u"B"_s);
    b->IsEnabled = !BDisabled;
    // Runs are added to the static total only when the command is destroyed, so a test has to
    // clear the command tree before reading BRuns. The cast holds because this handler is set only
    // on a TTestCommand.
    b->FOnDestroy = [](TCustomContextCommand* ACommand) {
      BRuns += static_cast<TTestCommand*>(ACommand)->Runs;
    };
  }
};
OVL_DEFINE_CLASS(TBaseHelper, TCustomUIHelper)

TEST(CommandSetTest, FoundForTheClassOrItsNearestRegisteredAncestor) {
  TCustomUIHelper::Register<TBaseHelper>();
  EXPECT_EQ(UIHelperFactory()->GetHelperByClass(TModelDerived::ClassInfo()), TBaseHelper::ClassInfo());
  EXPECT_EQ(UIHelperFactory()->GetHelperByClass(TModelBase::ClassInfo()), TBaseHelper::ClassInfo());
  EXPECT_EQ(UIHelperFactory()->GetHelperByClass(TModelOther::ClassInfo()), nullptr);
  // One instance serves both classes.
  TCustomUIHelper* forDerived = OVLUIHelperCache()->GetHelperByClass(TModelDerived::ClassInfo());
  EXPECT_EQ(forDerived->GetTargetClass(), TModelDerived::ClassInfo());
  // The instance created for TModelDerived is returned for TModelBase too, so its target class is
  // that of the first request.
  EXPECT_EQ(OVLUIHelperCache()->GetHelperByClass(TModelBase::ClassInfo()), forDerived);
  EXPECT_EQ(OVLUIHelperCache()->GetHelperByClass(TModelOther::ClassInfo()), nullptr);
  // A try block rather than EXPECT_THROW, because the message text is checked too; ADD_FAILURE
  // covers the case where nothing is thrown.
  try {
    UIHelperFactory()->CreateHelper(TBaseHelper::ClassInfo(), nullptr);
    ADD_FAILURE() << "created without a target";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Cannot directly create TBaseHelper"_s);
  }
}

// ---- pages on a recording host -----------------------------------------------------------------------

QStringList Journal;

class TGroupA final : public TBasePageFormGroup {
  OVL_CLASS(TGroupA)
 public:
  using TBasePageFormGroup::TBasePageFormGroup;
  static QString GetName() { return u"Группа А"_s; }
  // Higher than the 0 of TGroupB, so this group comes second in the menu although it is registered
  // first.
  static int SortIndex() { return 1; }
};
class TGroupB final : public TBasePageFormGroup {
  OVL_CLASS(TGroupB)
 public:
  using TBasePageFormGroup::TBasePageFormGroup;
  static QString GetName() { return u"Группа Б"_s; }
  static int SortIndex() { return 0; }
};
OVL_DEFINE_CLASS(TGroupA, TBasePageFormGroup)
OVL_DEFINE_CLASS(TGroupB, TBasePageFormGroup)

// A page serving TModelBase that records its calls; FailLoad makes UpdateData raise.
class TPageBase : public TCustomPageForm {
  OVL_CLASS(TPageBase)
 public:
  // Static, so the derived pages share both switches and a test can set them without having a page
  // instance.
  static inline bool FailLoad = false;
  static inline bool DBError = false;
  static TClass ServicedClass() { return TModelBase::ClassInfo(); }
  static QString GetName() { return u"Base"_s; }
  static TClass GetPageFormGroupClass() { return TGroupA::ClassInfo(); }
  static int SortOrder() { return 5; }
  // ClassName gives the run-time class, so derived pages appear in the journal under their own
  // names.
  void UpdateUI() override { Journal << u"UpdateUI "_s + ClassName(); }
  void UpdateData(bool AReload) override {
    Journal << u"UpdateData "_s + (AReload ? u"reload"_s : u"memory"_s);
    // Set before the throw, so one call can show a database error flag and a raised exception
    // together.
    FDBError = DBError;
    if (FailLoad) throw Exception(u"load failed"_s);
  }
  void OnOpenFromMainMenu() override { Journal << u"OnOpen "_s + ClassName(); }
};
class TPageSecond final : public TPageBase {
  OVL_CLASS(TPageSecond)
 public:
  static TClass ServicedClass() { return TModelOther::ClassInfo(); }
  static QString GetName() { return u"Second"_s; }
  // Ties with TPageBase at 5, which tests that equal sort orders keep their registration order.
  static int SortOrder() { return 5; }
};
class TPageFirst final : public TPageBase {
  OVL_CLASS(TPageFirst)
 public:
  static TClass ServicedClass() { return TModelDerived::ClassInfo(); }
  static QString GetName() { return u"First"_s; }
  static int SortOrder() { return 1; }
};
class TPageHidden final : public TPageBase {
  OVL_CLASS(TPageHidden)
 public:
  static QString GetName() { return u"Hidden"_s; }
  // Not an editing page: the menu leaves it out, but the controller still creates it.
  static bool IsEditing() { return false; }
};
// Inherits ServicedClass, so like TPageHidden it also serves TModelBase. The tests count on a
// lookup by that class giving TPageBase, the first one registered.
class TPageInGroupB final : public TPageBase {
  OVL_CLASS(TPageInGroupB)
 public:
  static QString GetName() { return u"InB"_s; }
  static TClass GetPageFormGroupClass() { return TGroupB::ClassInfo(); }
};
OVL_DEFINE_CLASS(TPageBase, TCustomPageForm)
OVL_DEFINE_CLASS(TPageSecond, TPageBase)
OVL_DEFINE_CLASS(TPageFirst, TPageBase)
OVL_DEFINE_CLASS(TPageHidden, TPageBase)
OVL_DEFINE_CLASS(TPageInGroupB, TPageBase)

class TEditForm final : public TCustomEditValuesForm {
  OVL_CLASS(TEditForm)
 public:
  static TClass ServicedClass() { return TModelBase::ClassInfo(); }
  int Rereads = 0;
  void UpdateControls(const std::shared_ptr<ISelectionData>&) override {}
  bool event(QEvent* AEvent) override {
    // Counts the request and consumes it; other events go on to the base class.
    if (TOVLMessageEvent::Cast(AEvent, OVL_WM_UPDATE_EDIT_VALUES)) {
      ++Rereads;
      return true;
    }
    return TCustomEditValuesForm::event(AEvent);
  }
};
OVL_DEFINE_CLASS(TEditForm, TCustomEditValuesForm)

class TRecordingBuilder final : public IUIMenuBuilder {
 public:
  QStringList Entries;
  int AddGroup(const QString& AName) override {
    Groups << AName;
    // Group IDs start at 100, so the first group gets 100 and the second 101. AddItem subtracts
    // 100 to index Groups, so it accepts only IDs handed out here.
    return 100 + int(Groups.size()) - 1;
  }
  int AddItem(const QString& AName, const QString&, TCustomPageForm*, int AGroupID, bool AnEnabled) override {
    Entries << Groups.at(AGroupID - 100) + u"/"_s + AName + (AnEnabled ? u""_s : u" (disabled)"_s);
    return int(Entries.size());
  }
  QStringList Groups;
};

// A host whose toolbar is a list of actions.
class TFakeHost final : public IPageFormHosting, public IUIToolbarBuilder {
 public:
  // Must stay the first member: the widgets below take it as parent in their initialisers, and it
  // deletes them when the host goes away.
  QWidget Window;
  QWidget* Page = new QWidget(&Window);
  QWidget* Editor = new QWidget(&Window);
  QWidget* Filter = new QWidget(&Window);
  QWidget* ExtendedFilter = new QWidget(&Window);
  QList<QAction*> Buttons;
  QList<QAction*> Items;
  int Builds = 0;
  THostFormsInfo Forms;

  TFakeHost() {
    new QVBoxLayout(Page);
    new QVBoxLayout(Editor);
  }
  IUIToolbarBuilder* GetToolbarBuilder() override { return this; }
  QWidget* GetMainFormViewContainer() override { return Page; }
  QWidget* GetMainEditViewContainer() override { return Editor; }
  // Filled by position, so the order has to follow the fields of TPageFormHostInfo.
  void GetInfo(TPageFormHostInfo& AInfo) override { AInfo = {Editor, Filter, ExtendedFilter, Page, &Window}; }
  void RefreshCommands() override {}
  void SetHostFormInfo(const THostFormsInfo& AInfo) override {
    Journal << u"SetHostFormInfo"_s;
    Forms = AInfo;
  }
  void UpdateUI() override { Journal << u"HostUpdateUI"_s; }
  QAction* AddItem(const QString& ACaption, const QString&, const QString&, QAction* AParent, TClick AOnClick,
                   const QKeySequence&) override {
    auto* action = new QAction(ACaption, &Window);
    // AOnClick is copied into the lambda because the action can fire long after this call has
    // returned.
    QObject::connect(action, &QAction::triggered, &Window, [action, AOnClick] { AOnClick(action); });
    (AParent ? Items : Buttons) << action;
    return action;
  }
  QAction* AddGroup(const QString& ACaption, const QString&) override {
    auto* action = new QAction(ACaption, &Window);
    Buttons << action;
    return action;
  }
  // Marks the start of a toolbar build for Builds and the journal. Only the lists are emptied; the
  // old actions belong to Window and live as long as it does.
  void ClearItems() override {
    ++Builds;
    Journal << u"BuildToolbar"_s;
    Buttons.clear();
    Items.clear();
  }
  void SetToolbarVisible(bool) override {}
  // Lists all buttons first, then all drop-down items with two leading spaces, not grouped under
  // their button: A, More, then B indented.
  QStringList Captions() const {
    QStringList result;
    for (QAction* a : Buttons) result << a->text();
    for (QAction* a : Items) result << u"  "_s + a->text();
    return result;
  }
};

class PageControllerTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, since registrations are global and stay in place between tests.
  static void SetUpTestSuite() {
    TBasePageFormGroup::Register<TGroupA>();
    TBasePageFormGroup::Register<TGroupB>();
    // Registration order differs from the sort order on purpose.
    TCustomPageForm::Register<TPageBase>();
    TCustomPageForm::Register<TPageHidden>();
    TCustomPageForm::Register<TPageSecond>();
    TCustomPageForm::Register<TPageFirst>();
    TCustomPageForm::Register<TPageInGroupB>();
    TCustomEditValuesForm::Register<TEditForm>();
    TCustomUIHelper::Register<TBaseHelper>();
  }
  void SetUp() override {
    Journal.clear();
    TPageBase::FailLoad = false;
    TPageBase::DBError = false;
    TBaseHelper::BDisabled = false;
    TBaseHelper::BRuns = 0;
    Controller()->BeginPageHosting(&FHost, true);
  }
  // Closes however many contexts a test left open, possibly none. It runs before FHost is
  // destroyed, so the controller is not left with a context on a dead host.
  void TearDown() override {
    while (Controller()->GetContextCount() > 0) Controller()->EndPageHosting();
  }
  static TOVLPageFormController* Controller() { return OVLPageFormController(); }
  TCustomPageForm* Page(TClass AClass) { return Controller()->GetPageByServicedClass(AClass); }

  TFakeHost FHost;
  // Collects messages raised during a test, so they can be counted and compared.
  TScopedMessageSink FMessages;
};

TEST_F(PageControllerTest, MenuLists_GroupsBySortIndexAndEditingPagesBySortOrder) {
  QStringList statuses;
  // The handler refers to the local statuses list, so it is removed again right after the menu is
  // built.
  Controller()->SetStatusHandler([&](const QString& AText) { statuses << AText; });
  TRecordingBuilder builder;
  Controller()->BuildMenu(&builder);
  Controller()->SetStatusHandler({});
  EXPECT_EQ(builder.Groups, (QStringList{u"Группа Б"_s, u"Группа А"_s}));
  // Equal sort orders keep the registration order; the hidden page gets no entry but an instance.
  EXPECT_EQ(builder.Entries,
            (QStringList{u"Группа А/First"_s, u"Группа А/Base"_s, u"Группа А/Second"_s, u"Группа Б/InB"_s}));
  EXPECT_EQ(statuses,
            (QStringList{u"Создание групп элементов"_s, u"Создание меню: 0/5"_s, u"Создание меню: 1/5"_s,
                         u"Создание меню: 2/5"_s, u"Создание меню: 3/5"_s, u"Создание меню: 4/5"_s}));
  EXPECT_EQ(Controller()->GetPageCount(), 5);
  // The hidden page counts towards the five in the progress text, which shows how many pages came
  // before the current one: 0/5 to 4/5.
  EXPECT_NE(Controller()->GetPageByClass(TPageHidden::ClassInfo()), nullptr);
}

TEST_F(PageControllerTest, ShowNewPlacesTheFormsLoadsAndShowsEvenWhenTheLoadFails) {
  TCustomPageForm* page = Page(TModelBase::ClassInfo());
  TPageBase::FailLoad = true;
  TPageBase::DBError = true;
  // The exception still reaches the caller, but only after the toolbar, the page and the host have
  // been updated, as the journal below shows.
  EXPECT_THROW(Controller()->ActivatePage(page), Exception);
  EXPECT_EQ(Journal, (QStringList{u"UpdateData memory"_s, u"BuildToolbar"_s, u"UpdateUI TPageBase"_s,
                                  u"SetHostFormInfo"_s, u"HostUpdateUI"_s, u"OnOpen TPageBase"_s}));
  EXPECT_EQ(page->parentWidget(), FHost.Page);
  EXPECT_FALSE(page->isHidden());
  auto* editor = Controller()->GetActiveEditValuesPage();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->parentWidget(), FHost.Editor);
  EXPECT_EQ(FHost.Forms.MainForm, page);
  EXPECT_EQ(FHost.Forms.EditValuesForm, editor);
  EXPECT_EQ(FHost.Forms.FilterForm, nullptr);
  // The database error flag yields exactly one message, separate from the exception.
  ASSERT_EQ(FMessages->Messages().size(), 1);
  EXPECT_EQ(FMessages->Messages().first().Text, OVLDatabaseErrorText());
  EXPECT_EQ(FHost.Captions(), (QStringList{u"A"_s, u"More"_s, u"  B"_s}));

  // A page serving a class without side forms or command set: none placed, and no command of the
  // previous page stays runnable.
  TCustomPageForm* other = Page(TModelOther::ClassInfo());
  TPageBase::FailLoad = false;
  Controller()->ActivatePage(other);
  EXPECT_EQ(page->parentWidget(), nullptr);
  EXPECT_EQ(editor->parentWidget(), nullptr);
  EXPECT_EQ(Controller()->GetActiveEditValuesPage(), nullptr);
  EXPECT_EQ(Controller()->GetCommandsRoot(), nullptr);
  // The command ran under the previous page's set; with no command root now, the lookup reports it
  // as not found.
  EXPECT_FALSE(Controller()->ExecuteCommandByActionID(KIdA));
  EXPECT_TRUE(FHost.Captions().isEmpty());
}

TEST_F(PageControllerTest, ADisabledDropDownCommandIsGreyedAndNeverRuns) {
  TBaseHelper::BDisabled = true;
  Controller()->ActivatePage(Page(TModelBase::ClassInfo()));
  ASSERT_EQ(FHost.Items.size(), 1);
  QAction* b = FHost.Items.first();
  EXPECT_FALSE(b->isEnabled());
  // Calls the controller's handler directly, because a disabled QAction would swallow a normal
  // trigger and leave the controller's own check untested.
  Controller()->OnToolbarItemClick(b);
  // Found but disabled: the result is true while the run count stays 0.
  EXPECT_TRUE(Controller()->ExecuteCommandByActionID(KIdB));
  Controller()->GetCommandsRoot()->Clear();  // runs counted through FOnDestroy
  EXPECT_EQ(TBaseHelper::BRuns, 0);
}

TEST_F(PageControllerTest, AModalContextIsPushedAndPoppedAndTheMainViewComesBack) {
  TCustomPageForm* page = Page(TModelBase::ClassInfo());
  Controller()->ActivatePage(page);
  // The cast is valid because TEditForm is the only edit form registered for TModelBase.
  auto* editor = static_cast<TEditForm*>(Controller()->GetActiveEditValuesPage());
  const int builds = FHost.Builds;

  TFakeHost modal;
  Controller()->BeginPageHosting(&modal, true);
  EXPECT_EQ(Controller()->GetActivePage(), nullptr);
  // A new context starts with no pages of its own; the lookup below creates one on demand,
  // distinct from the page in the outer context.
  EXPECT_EQ(Controller()->GetPageCount(), 0);
  TCustomPageForm* modalPage = Page(TModelBase::ClassInfo());
  EXPECT_NE(modalPage, page);
  Controller()->ActivatePage(modalPage);
  // QPointer turns null when its widget is destroyed, which shows that closing the context frees
  // its pages.
  QPointer<QWidget> modalPageAlive = modalPage;
  Journal.clear();
  // Closed here rather than left to TearDown, because modal is a local and is gone by then.
  Controller()->EndPageHosting();

  EXPECT_TRUE(modalPageAlive.isNull());
  EXPECT_EQ(Controller()->GetActivePage(), page);
  // The page coming back is refreshed but neither reloaded nor opened again: there is no
  // UpdateData, SetHostFormInfo or OnOpen entry.
  EXPECT_EQ(Journal, (QStringList{u"UpdateUI TPageBase"_s, u"BuildToolbar"_s}));
  EXPECT_EQ(FHost.Builds, builds + 1);
  EXPECT_EQ(FHost.Captions(), (QStringList{u"A"_s, u"More"_s, u"  B"_s}));
  // The editor is told to reread by a posted message, so nothing has happened yet;
  // sendPostedEvents then delivers only the messages waiting for this editor.
  EXPECT_EQ(editor->Rereads, 0);
  QCoreApplication::sendPostedEvents(editor);
  EXPECT_EQ(editor->Rereads, 1);

  // The last context: freed, nothing else.
  Controller()->EndPageHosting();
  EXPECT_EQ(Controller()->GetContextCount(), 0);
  EXPECT_EQ(Controller()->GetActivePage(), nullptr);
  // With no context left, a lookup returns null instead of creating a page.
  EXPECT_EQ(Controller()->GetPageByServicedClass(TModelBase::ClassInfo()), nullptr);
}

TEST(RestartServiceTest, TheNewProcessGetsThisRunsArguments) {
  QString program;
  QStringList arguments;
  // Takes the place of the real launch, so no process is started; it records the call and reports
  // success.
  TOVLRestartService::SetHandler([&](const QString& AProgram, const QStringList& AnArguments) {
    program = AProgram;
    arguments = AnArguments;
    return true;
  });
  TOVLRestartService::Restart();
  // Removed before program and arguments go out of scope, since the handler holds references to
  // them.
  TOVLRestartService::SetHandler({});
  EXPECT_EQ(program, QCoreApplication::applicationFilePath());
  // The first entry of arguments() is the program itself, which is passed separately, so mid(1)
  // drops it.
  EXPECT_EQ(arguments, QCoreApplication::arguments().mid(1));
}

}  // namespace
