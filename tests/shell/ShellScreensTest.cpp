// The page bases and the main window over the client's books: moving a tree item by dragging, and the
// navigation service opening the events page for a function card. The events page is not built yet, so
// a stand-in page serves the event card book here.

#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "OVLUndoControllerU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLMenuServiceU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "Shell/OVLShellServicesU.h"
#include "Common/OVLPathsU.h"
#include "Shell/PageFormsU.h"

#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLNavigationBar.h"
#include "platform/widgets/OVLTreeList.h"
#include "support/OVLTestInstallation.h"

#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Item 3 is the only child, so moving it under 2 or to the root changes its parent, while item 1
// is already a root. The questions quote the Identifier column ("ТП" under "Ст"), not the Name.
const char16_t KSeed[] =
    uR"(
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier", "ParentID") VALUES (1, 'Подстанции', 'ПС', NULL);
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier", "ParentID") VALUES (2, 'Станции', 'Ст', NULL);
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier", "ParentID") VALUES (3, 'Тяговые', 'ТП', 1);
)";

// Ties the inherited hierarchy source to the book of energy object types. The drag test casts the
// tree's DataSource() back to this class to call IndexOfItem.
class TTypesSource final : public TOVLCustomSimpleHierarchyClassifierDataSource {
 public:
  using TOVLCustomSimpleHierarchyClassifierDataSource::TOVLCustomSimpleHierarchyClassifierDataSource;

 protected:
  TClass GetClassifierClass() const override { return TOVLEnergyObjectTypes::ClassInfo(); }
};

// A tree page over the energy object types, as a reference-book page would be.
class TTypesPage final : public TCustomTreeListDragDropPageForm {
  OVL_CLASS(TTypesPage)
 public:
  static TClass ServicedClass() { return TOVLEnergyObjectTypes::ClassInfo(); }
  static QString GetName() { return u"Типы энергообъектов"_s; }
  static TClass GetPageFormGroupClass() { return TOVLClassifiersPageFormGroup::ClassInfo(); }
  // The tree and the layout take the page as their Qt parent, so the page deletes them.
  // AttachTreeView comes last, when the tree already has its data source.
  TTypesPage() {
    auto* tree = new TOVLTreeList(this);
    (new QVBoxLayout(this))->addWidget(tree);
    tree->SetDataSource(new TTypesSource(this));
    AttachTreeView();
  }
};
OVL_DEFINE_CLASS(TTypesPage, TCustomTreeListDragDropPageForm)

// Stands in for the events page: refreshes, then selects the card it is given.
class TEventsStandIn final : public TCustomClassifierPageForm {
  OVL_CLASS(TEventsStandIn)
 public:
  static TClass ServicedClass() { return TOVLEventCards::ClassInfo(); }
  static QString GetName() { return u"События"_s; }
  static TClass GetPageFormGroupClass() { return TOVLEventsPageFormGroup::ClassInfo(); }
  static int SortOrder() { return 0; }
  // The last item passed to Select, not owned. The navigation test compares it with the event card
  // to see which of the two linked cards reached the page.
  TBaseClassifierItem* Selected = nullptr;
  int Refreshes = 0;
  void UpdateUI() override { ++Refreshes; }
  void Select(TBaseClassifierItem* AnItem, TBaseClassifierItem*, bool, int) override { Selected = AnItem; }
  std::shared_ptr<ISelectionData> GetSelection() override { return CreateSelectionData(Selected); }
  // A null item only refreshes the page and leaves Selected as it was.
  void NavigateTo(TBaseClassifierItem* AnItem) override {
    UpdateUI();
    if (AnItem) Select(AnItem, nullptr, false, 0);
  }
};
OVL_DEFINE_CLASS(TEventsStandIn, TCustomClassifierPageForm)

// Once for both suites: a page class registered twice would be made twice.
void RegisterPages() {
  // The flag lives as long as the process, so whichever suite is set up first registers the pages
  // for both.
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterShellClasses();
  TCustomPageForm::Register<TEventsStandIn>();
  TCustomPageForm::Register<TTypesPage>();
}

class ShellScreensTest : public TOVLInstallationTest {
 protected:
  ShellScreensTest() : TOVLInstallationTest(QString::fromUtf16(KSeed), {u"EnergyObjectType"_s}) {}
  // googletest calls the static function of the fixture class itself. This one hides the base's,
  // so the base's has to be called by name.
  static void SetUpTestSuite() {
    TOVLInstallationTest::SetUpTestSuite();
    RegisterPages();
  }
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    // Returning here does not keep the test body from running, which is why the tests repeat this
    // check before they touch a book.
    if (!IsInstalled()) return;
    ReadBooks();
    OVLUndoController()->Clear();
  }
  // Looks the item up in the book on every call. Comparing a page's item with Type(3) therefore
  // tests for the very object the book holds, not for an equal copy.
  static TOVLEnergyObjectType* Type(int AnID) {
    return static_cast<TOVLEnergyObjectType*>(
        ClassifiersController()->Get<TOVLEnergyObjectTypes>()->GetItemByID(AnID));
  }
  // Reads the row straight from the database, past the book. The result is the parent's ID, 0 for
  // a root (a NULL converts to 0), or -1 when the row does not exist.
  int ParentInDatabase(int AnID) {
    QSqlQuery rows =
        Connection().Exec(u"SELECT \"ParentID\" FROM \"EnergyObjectType\" WHERE \"ID\" = ?"_s, {AnID});
    return rows.next() ? rows.value(0).toInt() : -1;
  }
  // Records the questions the page asks and gives the answer set beforehand, so no dialog waits
  // for a user.
  TScopedMessageSink FMessages;
};

TEST_P(ShellScreensTest, ADragMoveAsksAndMovesWithOneUndoRecordOrChangesNothing) {
  if (!IsInstalled()) return;
  std::unique_ptr<TCustomPageForm> owned(TCustomPageForm::ClassOf<TTypesPage>()->Create());
  owned->SetPageClass(TCustomPageForm::ClassOf<TTypesPage>());
  auto* page = static_cast<TTypesPage*>(owned.get());
  page->UpdateData(false);

  struct TCase {
    const char* Name;
    TMessageAnswer Answer;
    int Item;
    int Target;  // 0: the root
    QString Question;
    int ParentAfter;  // in the database, 0 for none
    int UndoDepth;
  };
  // The cases build on one another, because the moves stay in the database. Item 3 starts under 1,
  // stays there when refused, then goes under 2 and from there to the root. The last case confirms
  // a move that alters nothing, so it leaves no undo record.
  const TCase cases[] = {
      {"refused", TMessageAnswer::No, 3, 2, u"Переместить \"ТП\" под \"Ст\" ?"_s, 1, 0},
      {"confirmed", TMessageAnswer::Yes, 3, 2, u"Переместить \"ТП\" под \"Ст\" ?"_s, 2, 1},
      {"to the root", TMessageAnswer::Yes, 3, 0, u"Переместить \"ТП\" в корень дерева ?"_s, 0, 1},
      {"a root item to the root", TMessageAnswer::Yes, 1, 0, u"Переместить \"ПС\" в корень дерева ?"_s, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Cleared for each case, so UndoDepth counts the records of one move: "confirmed" and "to the
    // root" both expect 1, not 1 and then 2.
    OVLUndoController()->Clear();
    FMessages->Clear();
    // Has to be set before MoveItem, which asks its question during the call.
    FMessages->SetNextAnswer(c.Answer);
    page->MoveItem(Type(c.Item), c.Target ? Type(c.Target) : nullptr);
    // One question is expected even where nothing will change. A failure stops the test here,
    // because first() below needs a list that is not empty.
    ASSERT_EQ(FMessages->Messages().size(), 1);
    EXPECT_EQ(FMessages->Messages().first().Text, c.Question);
    EXPECT_EQ(ParentInDatabase(c.Item), c.ParentAfter);
    // The book must agree with the database. A missing parent becomes 0, so both checks share the
    // ParentAfter column.
    TBaseHierarchyClassifierItem* parent = Type(c.Item)->GetParent();
    EXPECT_EQ(parent ? parent->GetID() : 0, c.ParentAfter);
    EXPECT_EQ(OVLUndoController()->GetCount(), c.UndoDepth);
  }
  // The tree follows the book: the moved item is a root node now.
  const QModelIndex moved =
      static_cast<TTypesSource*>(page->GetTreeView()->DataSource())->IndexOfItem(Type(3));
  // An invalid index has an invalid parent too, so without this check the next one would also pass
  // for an item the tree does not show.
  EXPECT_TRUE(moved.isValid());
  EXPECT_FALSE(moved.parent().isValid());
}

TEST_P(ShellScreensTest, NavigatingToAFunctionCardOpensTheEventsWithItsCardSelected) {
  if (!IsInstalled()) return;
  TMainForm window;
  window.resize(1000, 700);
  window.show();
  auto* events =
      static_cast<TEventsStandIn*>(OVLPageFormController()->GetPageByClass(TEventsStandIn::ClassInfo()));
  ASSERT_NE(events, nullptr);
  // With a server database the start opens События.
  EXPECT_EQ(OVLPageFormController()->GetActivePage(), events);

  auto* cards = ClassifiersController()->Get<TOVLEventCards>();
  // The book takes ownership and hands back a plain pointer, which stays good until the item is
  // extracted at the end of the test.
  auto* card = static_cast<TOVLEventCard*>(cards->AddItem(std::make_unique<TOVLEventCard>()));
  card->SetID(77);
  auto* functionCards = ClassifiersController()->Get<TOVLFunctionCards>();
  auto* functionCard =
      static_cast<TOVLFunctionCard*>(functionCards->AddItem(std::make_unique<TOVLFunctionCard>()));
  functionCard->SetID(5);
  // This link is what the navigation has to follow: the request names the function card, yet the
  // events page must receive the event card.
  functionCard->SetEventCard(card);

  // The events page is active from the start. Going to the types page first makes the later switch
  // to the events a real change.
  OVLNavigationService()->NavigateTo(Type(3));
  auto* types = OVLPageFormController()->GetPageByClass(TTypesPage::ClassInfo());
  EXPECT_EQ(OVLPageFormController()->GetActivePage(), types);
  EXPECT_EQ(static_cast<TTypesPage*>(types)->GetSelection()->GetItem(), Type(3));
  EXPECT_EQ(window.windowTitle(), TMainForm::GetCaption(u"Типы энергообъектов"_s));

  OVLNavigationService()->NavigateTo(functionCard);
  EXPECT_EQ(OVLPageFormController()->GetActivePage(), events);
  EXPECT_EQ(events->Selected, card);
  // The bar's selection has to follow as well, though the request came through the service and not
  // from a click in the bar.
  EXPECT_EQ(window.NavigationBar()->ItemCaption(window.NavigationBar()->SelectedItem()), u"События"_s);
  EXPECT_EQ(window.windowTitle(), TMainForm::GetCaption(u"События"_s));

  // The items leave before the books are emptied.
  functionCards->ExtractItem(functionCard).reset();
  // The function card refers to this event card, so it was extracted first.
  cards->ExtractItem(card).reset();
  window.close();
}

TEST_P(ShellScreensTest, TheWindowKeepsItsGroupsOrderOpensHelpAndRefusesClosingWhileLocked) {
  if (!IsInstalled()) return;
  QUrl opened;
  // Takes the place of opening the address and keeps it for comparison. The lambda holds a
  // reference to the local variable, so it must be removed before the test returns.
  TOVLUrlService::SetHandler([&](const QUrl& AUrl) {
    opened = AUrl;
    return true;
  });
  {
    TMainForm window;
    window.show();
    TOVLNavigationBar* bar = window.NavigationBar();
    QStringList groups;
    // The order comes from the controller and the captions from the bar, looked up by group ID, so
    // the two have to agree on the IDs.
    for (int i = 0; i < OVLPageFormController()->GetGroupCount(); ++i)
      groups << bar->GroupCaption(OVLPageFormController()->GetGroup(i)->GetID());
    EXPECT_EQ(groups, (QStringList{u"События"_s, u"Отчёты"_s, u"Справочники"_s, u"Администрирование"_s}));

    window.findChild<QToolButton*>(u"btnHelp"_s)->click();
    EXPECT_EQ(opened, QUrl::fromLocalFile(OVLShippedDataFolder(u"Help"_s) + u"/index.html"_s));

    // While closing is disabled, close() must return false and leave the window visible. It is
    // enabled again below, or the last close() would be refused too.
    OVLApplicationCloseControl()->EnableClose(false);
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    // This lock is separate from the one on closing: the bar is still disabled when the window
    // closes successfully below.
    OVLIUIMenuControl()->EnableMenu(false);
    EXPECT_FALSE(bar->isEnabled());
    OVLApplicationCloseControl()->EnableClose(true);
    EXPECT_TRUE(window.close());
  }
  TOVLUrlService::SetHandler({});
  // The window unregistered itself: a new one may register again.
  TMainForm again;
}

// Enough types that the start's read of them waits for its worker: the pages are made meanwhile.
const char16_t KManyTypes[] =
    uR"(
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier", "ParentID") VALUES (1, 'Подстанции', 'ПС', NULL);
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier", "ParentID") VALUES (2, 'Станции', 'Ст', NULL);
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier", "ParentID") VALUES (3, 'Тяговые', 'ТП', 1);
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier", "ParentID")
    WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < 30000)
    SELECT i, 'Тип ' || i, 'Т' || i, 3 FROM n;
)";

// Unlike ShellScreensTest, this fixture does not read the books in SetUp, so the first main window
// finds them empty and has to read them itself.
class ShellStartTest : public TOVLInstallationTest {
 protected:
  ShellStartTest() : TOVLInstallationTest(QString::fromUtf16(KManyTypes), {u"EnergyObjectType"_s}) {}
  static void SetUpTestSuite() {
    TOVLInstallationTest::SetUpTestSuite();
    RegisterPages();
  }
  // Each group's entries, and the types page's rows under its first level.
  static QStringList Menu(TMainForm& AWindow) {
    // Each string reads "group: item, item". Comparing two such lists checks captions, grouping
    // and order together, and a page made twice would show up as an extra item.
    QStringList menu;
    TOVLNavigationBar* bar = AWindow.NavigationBar();
    for (int i = 0; i < OVLPageFormController()->GetGroupCount(); ++i) {
      const int group = OVLPageFormController()->GetGroup(i)->GetID();
      QStringList items;
      for (int item : bar->GroupItems(group)) items << bar->ItemCaption(item);
      menu << bar->GroupCaption(group) + u": "_s + items.join(u", "_s);
    }
    return menu;
  }
  // Returns -1 when the page or its source is missing, which keeps that case apart from an empty
  // tree with 0 rows.
  static int TypeRows() {
    auto* page = static_cast<TTypesPage*>(OVLPageFormController()->GetPageByClass(TTypesPage::ClassInfo()));
    QAbstractItemModel* types = page ? page->GetTreeView()->DataSource() : nullptr;
    if (!types) return -1;
    // A std::function, because the lambda has to call itself by name. It adds the rows under a
    // parent to those under each child: here 2 roots, 1 row under the first, and 29997 (IDs 4 to
    // 30000) under item 3, 30000 in all.
    const std::function<int(const QModelIndex&)> count = [&](const QModelIndex& AParent) {
      int rows = types->rowCount(AParent);
      for (int i = types->rowCount(AParent) - 1; i >= 0; --i) rows += count(types->index(i, 0, AParent));
      return rows;
    };
    return count({});
  }
};

TEST_P(ShellStartTest, TheStartReadingTheBooksMakesEveryPageOnceAsAStartOnReadBooksDoes) {
  if (!IsInstalled()) return;
  QStringList loading;
  int loadingPages = 0;
  int loadingRows = 0;
  {
    // The books are empty: the start reads them.
    TMainForm window;
    window.show();
    // Taken right after show() with no event processing in the test, so the reading and the making
    // of pages must be complete when show() returns.
    loading = Menu(window);
    loadingPages = OVLPageFormController()->GetPageCount();
    loadingRows = TypeRows();
    EXPECT_EQ(OVLPageFormController()->GetActivePage(),
              OVLPageFormController()->GetPageByClass(TEventsStandIn::ClassInfo()));
    window.close();
  }
  // Shows that the first window filled the book, so the window below starts on books already read.
  // Without that the comparison would prove nothing.
  ASSERT_EQ(ClassifiersController()->Get<TOVLEnergyObjectTypes>()->GetFlatItemCount(), 30000);
  TMainForm again;
  again.show();
  EXPECT_EQ(loading, Menu(again));
  EXPECT_EQ(loadingPages, OVLPageFormController()->GetPageCount());
  // One page for each registered class: none left out and none made twice.
  EXPECT_EQ(loadingPages, OVLPageFormController()->GetPagesClassesCount());
  EXPECT_EQ(loadingRows, 30000);
  EXPECT_EQ(TypeRows(), 30000);
  again.close();
}

// Gives the suite its parameters. A TEST_P body does not run until its suite is instantiated.
OVL_INSTANTIATE_DB_SUITE(ShellStartTest);

// A linked-items panel that shows what the broadcaster sends and follows a record when asked.
class TLinkedPanel final : public IClassifierItemLinksDisplayServiceImpl {
 public:
  explicit TLinkedPanel(TLinkedItemsPanelCallbacks ACallbacks) : Callbacks(std::move(ACallbacks)) {}
  // The panel does not show its host itself: it reports through OnShowedChanged, and the view is
  // expected to change the host's visibility.
  void DoShowItems(TBaseClassifierItem* AnItem, const QList<TBaseClassifierItem*>&) override {
    Shown = AnItem;
    Callbacks.OnShowedChanged(true);
  }
  void DoHideItems() override { Callbacks.OnShowedChanged(false); }
  TLinkedItemsPanelCallbacks Callbacks;
  TBaseClassifierItem* Shown = nullptr;
};

TEST_P(ShellScreensTest, TheViewHostsTheLinkedItemsPanelWhileItIsOpen) {
  if (!IsInstalled()) return;
  std::shared_ptr<TLinkedPanel> panel;
  // Set before the window is made, since the window calls the factory while it starts. The lambda
  // also leaves the panel in the local variable, so the test can reach its callbacks.
  TClientViewForm::SetLinkedItemsPanelFactory(
      [&](QWidget* AOwner, const TLinkedItemsPanelCallbacks& ACallbacks) {
        panel = std::make_shared<TLinkedPanel>(ACallbacks);
        return TLinkedItemsPanel{new QWidget(AOwner), panel};
      });
  // The controller is shared and may already hold services, so the counts below are relative to
  // this one.
  const int before = ClassifierItemLinksDisplayController()->ServiceCount();
  {
    TMainForm window;
    window.show();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ClassifierItemLinksDisplayController()->ServiceCount(), before + 1);
    auto* host = window.findChild<QWidget*>(u"pnlLinkedItems"_s);
    // isVisible() is also false while a parent is hidden, so the window has to be on show for
    // these checks to mean anything.
    EXPECT_FALSE(host->isVisible());
    ClassifierItemLinksDisplayController()->Show(Type(1), {Type(3)});
    EXPECT_EQ(panel->Shown, Type(1));
    EXPECT_TRUE(host->isVisible());
    // Following a linked record opens its page with it selected.
    panel->Callbacks.NavigateTo(Type(3));
    auto* types = static_cast<TTypesPage*>(OVLPageFormController()->GetPageByClass(TTypesPage::ClassInfo()));
    EXPECT_EQ(OVLPageFormController()->GetActivePage(), types);
    EXPECT_EQ(types->GetSelection()->GetItem(), Type(3));
    ClassifierItemLinksDisplayController()->Hide();
    EXPECT_FALSE(host->isVisible());
    window.close();
    // Checked while the window object still exists: closing it is enough to unregister the panel.
    EXPECT_EQ(ClassifierItemLinksDisplayController()->ServiceCount(), before);
  }
  // Removes the lambda, which refers to a local variable of this test, before a later window could
  // call it.
  TClientViewForm::SetLinkedItemsPanelFactory({});
}

TEST(MenuServiceTest, RegistersEachKindOnceAndNavigatesOnlyOnceRegistered) {
  // One object serves all three interfaces. The bodies are empty because only the registration
  // rules are tested.
  class TImpl final : public IApplicationCloseControl, public IUIMenuControl, public IUIMenuNavigation {
   public:
    void EnableClose(bool) override {}
    void EnableMenu(bool) override {}
    void NavigateByItemObject(TCustomPageForm*) override {}
  } impl;
  // Returns the text of the exception, or an empty string when none is thrown, so each comparison
  // checks both that the call fails and why.
  const auto message = [](const std::function<void()>& AProc) {
    try {
      AProc();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  TBaseClassifierItem* none = nullptr;
  // The item is null, so the missing registration has to be noticed before the item is used.
  EXPECT_EQ(message([&] { OVLNavigationService()->NavigateTo(none); }),
            u"Реализация навигации невозможна пока не зарегистрирована реализация навигации по меню."_s);
  IUIMenuServiceRegistrator* registrator = OVLUIMenuServiceRegistrator();
  registrator->RegisterApplicationCloseControl(&impl);
  registrator->RegisterUIMenuControl(&impl);
  registrator->RegisterUIMenuNavigation(&impl);
  // Even the same object is refused a second time, unlike the linked-items controller, which
  // ignores a repeated registration.
  EXPECT_EQ(message([&] { registrator->RegisterApplicationCloseControl(&impl); }),
            u"Реализация управления закрытием приложения уже зарегистрирована."_s);
  EXPECT_EQ(message([&] { registrator->RegisterUIMenuControl(&impl); }),
            u"Реализация управления меню уже зарегистрирована."_s);
  EXPECT_EQ(message([&] { registrator->RegisterUIMenuNavigation(&impl); }),
            u"Реализация навигации по меню уже зарегистрирована."_s);
  // Null withdraws a registration. The implementation is a local object, so it must be withdrawn
  // before it goes, and a main window made later needs the places free.
  registrator->RegisterApplicationCloseControl(nullptr);
  registrator->RegisterUIMenuControl(nullptr);
  registrator->RegisterUIMenuNavigation(nullptr);
}

OVL_INSTANTIATE_DB_SUITE(ShellScreensTest);

}  // namespace
