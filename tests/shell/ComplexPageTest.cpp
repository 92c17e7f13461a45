// The complex page base and its view objects, on a stand-in page over energy objects grouped under their
// power systems (one object under two systems), hosted by the page host view.

#include "Classifiers/BaseFilterDataU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLExpandDataControllerU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "Shell/CustomComplexPageFormU.h"
#include "OVLUndoControllerU.h"
#include "Shell/ContextCommandU.h"
#include "Shell/OVLClassifierPopupForm.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPopupFormControllerU.h"
#include "Shell/OVLSelectClassifierItemPopupForm.h"
#include "Shell/UIHelperU.h"
#include "Shell/OVLPageFormControllerU.h"

#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLLayoutStorage.h"
#include "platform/widgets/OVLPostedMessages.h"
#include "platform/widgets/OVLTreeList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Energy objects whose short names are in Accepted pass; systems pass only when AcceptGroups.
class TTestFilterData final : public TBaseFilterData {
 public:
  TTestFilterData() : TBaseFilterData(false) {}
  QSet<QString> Accepted;
  bool AcceptGroups = false;
  // Counts the passes announced by the page, not the items tested. One DoFilter call must add
  // exactly one, however many nodes the tree has.
  int Befores = 0;
  void Clear() override { Accepted.clear(); }
  void BeforeFilterItems() override { ++Befores; }
  bool DoFilterItem(TBaseClassifierItem* AnItem) override {
    // Criteria that are off pass everything, as every page's criteria do.
    if (!FEnabled) return true;
    // An energy object is judged by its short name alone. Any other item, such as a system, falls
    // through to AcceptGroups, so a group can be made to pass or fail independently of its
    // children.
    if (auto* object = ObjectCast<TOVLEnergyObject>(AnItem)) return Accepted.contains(object->GetShortName());
    return AcceptGroups;
  }
  bool DoFilterNewItem(TBaseClassifierItem* AnItem) override { return DoFilterItem(AnItem); }
};

class TViewSource final : public TOVLCustomSimpleHierarchyViewDataSource {
 public:
  THierarchyView View;

 protected:
  // The getter is const but hands out a mutable pointer, hence the cast. View is a direct member,
  // so the pointer is good only while this source exists.
  THierarchyView* GetView() const override { return const_cast<THierarchyView*>(&View); }
  QVariant GetValueForViewItem(TBaseClassifierItem* AnItem, TBaseClassifierItem*, int,
                               THierarchyViewItem*) const override {
    return GetShortNameSafe(ObjectCast<TBaseNameClassifierItem>(AnItem));
  }
};

class TGridSource final : public TOVLCustomSimpleClassifierDataSource {
 protected:
  TClass GetClassifierClass() const override { return TOVLEnergyObjects::ClassInfo(); }
  QVariant DoGetValueByIndex(int ARecordIndex, int) const override {
    // The cast relies on GetClassifierClass: every record comes from the energy object book, so no
    // type check is made here. Serving another class would need both methods changed together.
    return static_cast<TOVLEnergyObject*>(GetRecordItem(ARecordIndex))->GetShortName();
  }
};

// The tree of the page: each pair (system, objects) is one root with those children.
using TLayout = QList<std::pair<TOVLTESNEnterprise*, QList<TOVLEnergyObject*>>>;

class TTestComplexPage final : public TCustomComplexPageForm {
  OVL_CLASS(TTestComplexPage)
 public:
  // The lookup key of the page: the fixture asks the page controller for the page that serves the
  // class of Objects and casts the answer to this type.
  static TClass ServicedClass() { return TOVLEnergyObjects::ClassInfo(); }
  static QString GetName() { return u"Энергообъекты"_s; }
  // Static, so that a second page instance made for a dialog builds the same tree as the main one.
  // It holds plain pointers to classifier items and owns none of them; a change shows only after
  // UpdateDataSources has run again.
  static inline TLayout Layout;

  TTestComplexPage() {
    auto* column = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    Tree = new TOVLTreeList(Tabs);
    Grid = new TOVLGridView(Tabs);
    Tabs->addTab(Tree, u"По территории"_s);
    Tabs->addTab(Grid, u"Список"_s);
    column->addWidget(Tabs);
    // Both pointers name one object: FFilterData is the base's view of it, and Filter keeps the
    // concrete type so that tests can reach Accepted and Befores. The page's destructor deletes it
    // once, through Filter.
    FFilterData = Filter = new TTestFilterData();
    Tree->SetDataSource(&TreeSource);
    Grid->SetDataSource(&GridSource);
    // The grid has no criteria of its own. It passes the record number to the page, so rows of the
    // list and nodes of the tree are judged by the same filter data.
    Grid->SetRecordFilter(
        [this](int ARecord, const QModelIndex&) { return DoFilterDataControllerRecord(ARecord); });
    connect(Tree, &TOVLTreeList::FocusedNodeChanged, this, [this] { RefreshCommandsAndEditValues(); });
    // Reports an expand or collapse under view index 0, the tab index of the tree. The expand data
    // is read back under the same index, so the two must agree.
    connect(Tree, &TOVLTreeList::NodeExpandedChanged, this,
            [this](const QModelIndex& ANode, bool AnExpanded) { SetNodeExpanded(ANode, 0, AnExpanded); });
  }
  ~TTestComplexPage() override { delete Filter; }

  // The tab index doubles as the view index: 0 is the tree, 1 is the flat list. Swapping the tabs
  // would also break GetActiveUIComponent and the grid tests, which switch to tab 1.
  int GetTreeViewIndex() override { return Tabs->currentIndex(); }
  QAbstractItemView* GetActiveUIComponent() override {
    // Tree and Grid are pointers to unrelated widget types, so one branch is cast to the common
    // base to give the conditional expression a single type.
    return Tabs->currentIndex() == 0 ? static_cast<QAbstractItemView*>(Tree) : Grid;
  }
  bool CanItemExpand(TBaseClassifierItem* AnItem) override { return AnItem->Is<TOVLTESNEnterprise>(); }
  // Rebuilds the whole hierarchy from Layout. An object listed under two systems gets two separate
  // nodes that point to one item: the fixture's layout has 3 objects but yields 2 roots and 4
  // child nodes.
  void UpdateDataSources() override {
    // AddRootItem appends, so without this a second update would leave the old roots in place
    // beside the new ones.
    TreeSource.View.Clear();
    for (const auto& [system, objects] : Layout) {
      THierarchyViewItem* root =
          TreeSource.View.AddRootItem(std::make_unique<THierarchyViewItem>(nullptr, system));
      for (TOVLEnergyObject* object : objects)
        root->AddItem(std::make_unique<THierarchyViewItem>(root, object));
    }
    // Announced once, after the last node is in, so that the tree never reads a half-built
    // hierarchy.
    TreeSource.DataChanged();
  }

  QTabWidget* Tabs;
  TOVLTreeList* Tree;
  TOVLGridView* Grid;
  TTestFilterData* Filter;
  TViewSource TreeSource;
  TGridSource GridSource;
};
OVL_DEFINE_CLASS(TTestComplexPage, TCustomComplexPageForm)

class TTestComplexFilterForm final : public TCustomComplexFilterForm {
  OVL_CLASS(TTestComplexFilterForm)
 public:
  static TClass ServicedClass() { return TOVLEnergyObjects::ClassInfo(); }
  // Static, so a test can set the names before it clicks the button. They reach the page only when
  // FillFilterData copies them, so a later change has no effect until the filter is applied again.
  static inline QSet<QString> Wanted;
  TTestComplexFilterForm() {
    auto* column = new QVBoxLayout(this);
    Indicator = new QWidget(this);
    Ok = new QToolButton(this);
    Ok->setObjectName(u"btnOkFilter"_s);
    // The checked state stands for "filter on". A user's click toggles it before the handler runs,
    // and the page must be able to clear it when it turns the filter off itself.
    Ok->setCheckable(true);
    column->addWidget(Indicator);
    column->addWidget(Ok);
    connect(Ok, &QToolButton::clicked, this, [this] { OnButtonOkClick(Ok); });
  }
  QWidget* Indicator;
  QToolButton* Ok;

 protected:
  QWidget* GetFilterIndicatorHostPanel() override { return Indicator; }
  void DoFilterUpdate() override {}
  void DoResetFilterFields() override {}
  void FillFilterData(TBaseFilterData* AFilterData) override {
    // The cast holds because the page registered for the same serviced class creates a
    // TTestFilterData. Accepted is replaced, not extended, so names from an earlier apply do not
    // linger.
    static_cast<TTestFilterData*>(AFilterData)->Accepted = Wanted;
  }
};
OVL_DEFINE_CLASS(TTestComplexFilterForm, TCustomComplexFilterForm)

class TTestComplexEditForm final : public TCustomComplexEditValuesForm<TOVLEnergyObject> {
  OVL_CLASS(TTestComplexEditForm)
 public:
  static TClass ServicedClass() { return TOVLEnergyObjects::ClassInfo(); }
  void UpdateControls(const std::shared_ptr<ISelectionData>& ASelection) override {
    // The selection has to be stored here, since GetItem, which the tests compare with the page's
    // focus, answers from it.
    SetSelectionData(ASelection);
    ++Updates;
  }
  int Updates = 0;
};
OVL_DEFINE_CLASS(TTestComplexEditForm, TCustomEditValuesForm)

// Runs the event loop until APredicate holds, for at most five seconds.
void WaitFor(const std::function<bool()>& APredicate) {
  // A predicate that already holds returns at once without running any events. A timeout returns
  // silently too, so a caller that depends on the condition must assert it afterwards.
  QElapsedTimer clock;
  clock.start();
  while (!APredicate() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Two toolbar buttons for the energy-object pages.
class TTestCommand final : public TCustomContextCommand {
 public:
  QUuid Id;
  QUuid ActionID() const override { return Id; }
  bool Enabled() const override { return true; }
  void Execute() override { ++Runs; }
  // Shared by all commands and kept between tests, so a test sets it to zero before it triggers an
  // action and counts.
  static inline int Runs = 0;
};
class TTestObjectsHelper final : public TCustomUIHelper {
  OVL_CLASS(TTestObjectsHelper)
 public:
  using TCustomUIHelper::TCustomUIHelper;
  static TClass PairClass() { return TOVLEnergyObjects::ClassInfo(); }
  void BuildCommands(TCustomContextCommandGroup* ARoot, int) override {
    for (const char* id :
         {"{00000000-0000-0000-0000-0000000000E1}", "{00000000-0000-0000-0000-0000000000E2}"}) {
      auto* command = ARoot->CreateCommand<TTestCommand>();
      command->Id = QUuid(QString::fromLatin1(id));
      // Takes the last two digits of the id as the caption. With the opening brace at position 0,
      // the 36 characters of the id fill positions 1 to 36, so position 35 starts "E1" or "E2".
      command->SetCaption(QString::fromLatin1(id).mid(35, 2));
    }
  }
};
OVL_DEFINE_CLASS(TTestObjectsHelper, TCustomUIHelper)

class ComplexPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sizes and layouts stored by one case stay out of the next.
    TDisplaySettingStoreService::SetClientSettingsFileName(FSettings.filePath(u"ClientSettings.ini"_s));
    // The books are registered before they are requested, and the items exist before Layout points
    // to them. Layout in turn is filled before the view and the page are created, because the page
    // builds its tree from it.
    TBaseClassifier::Register<TOVLTESNEnterprises>();
    TBaseClassifier::Register<TOVLEnergyObjects>();
    Systems = ClassifiersController()->Get<TOVLTESNEnterprises>();
    Objects = ClassifiersController()->Get<TOVLEnergyObjects>();
    S1 = System(u"ЭС-1"_s, 1);
    S2 = System(u"ЭС-2"_s, 2);
    E1 = Object(u"ПС-1"_s, 11);
    E2 = Object(u"ПС-2"_s, 12);
    E3 = Object(u"ПС-3"_s, 13);
    // ПС-2 sits under both systems. Parent rules, duplicate counting and groups that stay visible
    // through a shared child are all tested on this one object.
    TTestComplexPage::Layout = {{S1, {E1, E2}}, {S2, {E2, E3}}};
    TCustomPageForm::Register<TTestComplexPage>();
    TCustomFilterForm::Register<TTestComplexFilterForm>();
    TCustomEditValuesForm::Register<TTestComplexEditForm>();
    TCustomUIHelper::Register<TTestObjectsHelper>();
    View = std::make_unique<TClientViewForm>(nullptr, true, true, true);
    View->resize(900, 600);
    View->show();
    Page =
        static_cast<TTestComplexPage*>(OVLPageFormController()->GetPageByServicedClass(Objects->ClassType()));
    View->ActivatePage(Page);
    Tree = Page->Tree;
  }
  void TearDown() override {
    // The view goes first, while the classes are still registered and the classifier items that
    // its page's nodes point to still exist. Clearing the classifiers earlier would leave those
    // pointers dangling during destruction.
    View.reset();
    TCustomPageForm::Unregister(TTestComplexPage::ClassInfo());
    TCustomFilterForm::UnRegister(TTestComplexFilterForm::ClassInfo());
    TCustomEditValuesForm::UnRegister(TTestComplexEditForm::ClassInfo());
    TCustomUIHelper::Unregister(TTestObjectsHelper::ClassInfo());
    TOVLExpandDataController::ReleaseInstance();
    ClassifiersController()->Clear();
    // Interval changes are global. A test that shortens the filter delay would otherwise pass it
    // on to the next one.
    TOVLTimerIntervals::Reset();
    // The temporary directory is deleted with the fixture, after TearDown, so the store has to let
    // go of the file inside it before then.
    TDisplaySettingStoreService::SetClientSettingsFileName({});
  }
  QTemporaryDir FSettings;
  TOVLTESNEnterprise* System(const QString& AName, int AnID) {
    auto* system = static_cast<TOVLTESNEnterprise*>(Systems->AddRootItem());
    system->SetShortName(AName);
    system->SetID(AnID);
    return system;
  }
  TOVLEnergyObject* Object(const QString& AName, int AnID) {
    auto* object = static_cast<TOVLEnergyObject*>(Objects->Add());
    object->SetShortName(AName);
    object->SetID(AnID);
    object->SetGUID(QUuid::createUuid());
    return object;
  }
  // The root node of a system and the node of an object under it.
  QModelIndex Root(TBaseClassifierItem* ASystem) const {
    // Walks the source model rather than the tree widget, so a system is found even when the
    // filter hides it. The result is a source index and must go through FromSource before it says
    // anything about visibility.
    for (int row = 0; row < Page->TreeSource.rowCount(); ++row) {
      const QModelIndex node = Page->TreeSource.index(row, 0);
      if (TCustomComplexPageForm::GetClassifierItemFromNode(node) == ASystem) return node;
    }
    return {};
  }
  QModelIndex Node(TBaseClassifierItem* ASystem, TBaseClassifierItem* AnObject) const {
    // For a system that is not in the tree this is an invalid index, which a Qt model reads as the
    // top level. The loop then scans the roots, finds no object there and still ends with an
    // invalid index.
    const QModelIndex root = Root(ASystem);
    for (int row = 0; row < Page->TreeSource.rowCount(root); ++row) {
      const QModelIndex node = Page->TreeSource.index(row, 0, root);
      if (TCustomComplexPageForm::GetClassifierItemFromNode(node) == AnObject) return node;
    }
    return {};
  }
  bool Shown(const QModelIndex& ANode) const { return Tree->FromSource(ANode).isValid(); }
  // Gives null when the page's current helper is not the tree's, so call it only while the tree
  // tab is active.
  TTreeListUIHelper* TreeHelper() { return dynamic_cast<TTreeListUIHelper*>(Page->UIHelper()); }
  void FilterOn(const QSet<QString>& AWanted) {
    // Writes the criteria straight into the page's filter data, past the filter panel and its
    // delay. The result can be checked as soon as DoFilter returns, without running the event
    // loop.
    Page->Filter->Accepted = AWanted;
    Page->Filter->SetEnabled(true);
    Page->DoFilter(true);
  }

  TOVLTESNEnterprises* Systems = nullptr;
  TOVLEnergyObjects* Objects = nullptr;
  TOVLTESNEnterprise *S1 = nullptr, *S2 = nullptr;
  TOVLEnergyObject *E1 = nullptr, *E2 = nullptr, *E3 = nullptr;
  std::unique_ptr<TClientViewForm> View;
  TTestComplexPage* Page = nullptr;
  TOVLTreeList* Tree = nullptr;
};

TEST_F(ComplexPageTest, ACollapsedGroupStillShowsTheRightChildrenUnderAFilter) {
  // Stores "collapsed" for S1 before the filter is applied, so the test can see that filtering
  // respects the stored state instead of opening every group with a match.
  OVLExpandDataController()
      ->GetExpandedData(Objects->ClassType(), 0)
      ->AddOrSetValue(S1->GetHashCode(), false);
  Page->AddSummaryFooter<TOVLEnergyObject>();
  // Creating and showing the page may already have run passes, so counting starts here.
  Page->Filter->Befores = 0;
  FilterOn({u"ПС-1"_s});
  EXPECT_EQ(Page->Filter->Befores, 1);
  EXPECT_TRUE(Shown(Root(S1)));
  EXPECT_FALSE(Tree->IsNodeExpanded(Root(S1)));
  // S2 holds ПС-2 and ПС-3. Neither passes, and AcceptGroups is false, so the group has no reason
  // to stay.
  EXPECT_FALSE(Shown(Root(S2)));
  // The children are checked only after the expand: the filter ran while the group was closed, and
  // opening it must not bring back ПС-2. The same call also overwrites the stored false through
  // NodeExpandedChanged.
  Tree->SetNodeExpanded(Root(S1), true);
  EXPECT_TRUE(Shown(Node(S1, E1)));
  EXPECT_FALSE(Shown(Node(S1, E2)));
  EXPECT_EQ(Tree->Footer()->Text(), u"1"_s);
  // The user's expand is remembered for the view.
  bool expanded = false;
  EXPECT_TRUE(OVLExpandDataController()
                  ->GetExpandedData(Objects->ClassType(), 0)
                  ->TryGetValue(S1->GetHashCode(), expanded));
  EXPECT_TRUE(expanded);

  // The object under two systems counts once.
  FilterOn({u"ПС-1"_s, u"ПС-2"_s, u"ПС-3"_s});
  // All four child nodes pass, but ПС-2 accounts for two of them, so the footer shows 3. With ПС-2
  // alone two nodes remain and the footer shows 1.
  EXPECT_EQ(Tree->Footer()->Text(), u"3"_s);
  FilterOn({u"ПС-2"_s});
  EXPECT_EQ(Tree->Footer()->Text(), u"1"_s);
  EXPECT_TRUE(Shown(Root(S2)));
}

TEST_F(ComplexPageTest, AGroupWithoutPassingChildrenShowsOnlyWhenItPassesItself) {
  for (const bool acceptGroups : {false, true}) {
    Page->Filter->AcceptGroups = acceptGroups;
    FilterOn({u"ПС-3"_s});
    // S1 holds ПС-1 and ПС-2, and neither passes. Its visibility therefore depends on AcceptGroups
    // alone, while S2 stays in both rounds because of ПС-3.
    EXPECT_EQ(Shown(Root(S1)), acceptGroups);
    EXPECT_TRUE(Shown(Root(S2)));
    EXPECT_FALSE(Shown(Node(S2, E2)));
  }
}

TEST_F(ComplexPageTest, SelectHonoursTheParentRule) {
  struct TCase {
    const char* Name;
    TBaseClassifierItem* Parent;
    int Options;
    TBaseClassifierItem* ExpectedParent;
  } cases[] = {{"no parent: the first node", nullptr, 0, S1},
               {"under that parent", S2, 0, S2},
               {"under another parent", S1, cifoSelectFirstAnotherParentItem, S2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // E2 has a node under each system, so the item alone cannot tell which one got the focus; the
    // parent list does. In the last case S1 is named, yet the option makes the search take the
    // node under S2.
    Page->Select(E2, c.Parent, false, c.Options);
    const std::shared_ptr<ISelectionData> selection = Page->GetSelection();
    EXPECT_EQ(selection->GetItem(), E2);
    EXPECT_EQ(selection->GetParents(), (QList<TBaseClassifierItem*>{c.ExpectedParent}));
  }
  // A parent it is never shown under leaves the focus where it was.
  Page->Select(E3, S1, false, 0);
  // E3 exists only under S2, and no option permits another parent. The failed search must not
  // clear the focus, so E2 from the last case is still selected.
  EXPECT_EQ(Page->GetSelection()->GetItem(), E2);
  Page->DeselectAll();
  EXPECT_EQ(Page->GetSelection()->GetItem(), nullptr);
}

TEST_F(ComplexPageTest, RestoringWithTheParentCheckFailsWhenTheItemMovedElsewhere) {
  Page->Select(E1, S1, false, 0);
  Page->SaveSelection();
  ASSERT_EQ(Page->GetSavedSelectionState()->GetItem(), E1);
  // Unchanged: the same node again.
  Page->RestoreSelection(true);
  EXPECT_EQ(Page->GetSelection()->GetItem(), E1);

  // Moves E1 from S1 to S2 after the selection was saved. The item still exists and is still
  // shown, so only the parent check can make the restore fail.
  TTestComplexPage::Layout = {{S1, {E2}}, {S2, {E1, E2, E3}}};
  Page->UpdateData(false);
  Page->UpdateUI();
  // Calls the helper directly with the saved state, so the same state can be restored twice, with
  // and without the parent check. A failed check must leave no focused node and the tree scrolled
  // to its top.
  TreeHelper()->RestoreSelectionState(Page->GetSavedSelectionState(), true);
  EXPECT_FALSE(Tree->FocusedNode().isValid());
  EXPECT_EQ(Tree->TopVisibleIndex(), 0);
  // Without the check the item is found under its new parent.
  TreeHelper()->RestoreSelectionState(Page->GetSavedSelectionState(), false);
  EXPECT_EQ(Page->GetSelection()->GetItem(), E1);
  EXPECT_EQ(Page->GetSelection()->GetParents(), (QList<TBaseClassifierItem*>{S2}));
}

TEST_F(ComplexPageTest, AnEditedItemThatFailsTheFilterTurnsTheFilterOffAndStaysFocused) {
  // The panel applies its criteria after a delay, not within the click. A short interval keeps the
  // waits below brief.
  TOVLTimerIntervals::SetFilterApply(10);
  auto* panel = static_cast<TTestComplexFilterForm*>(OVLPageFormController()->GetActiveFilterPage());
  auto* edit = static_cast<TTestComplexEditForm*>(OVLPageFormController()->GetActiveEditValuesPage());
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(edit, nullptr);
  TTestComplexFilterForm::Wanted = {u"ПС-1"_s, u"ПС-3"_s};
  panel->Ok->click();
  WaitFor([&] { return Page->Filter->GetEnabled(); });
  ASSERT_TRUE(Page->Filter->GetEnabled());
  EXPECT_FALSE(Shown(Node(S1, E2)));
  Page->Select(E3, S2, true, 0);
  ASSERT_EQ(edit->GetItem(), E3);

  // The edit makes the focused object fail the filter.
  E3->SetShortName(u"ПС-30"_s);
  edit->UpdatePageForm(Page->GetSelection(), true, true);
  EXPECT_FALSE(panel->Ok->isChecked());
  EXPECT_FALSE(panel->IsTurnedOn());
  EXPECT_FALSE(Page->Filter->GetEnabled());
  // ПС-2 never matched the criteria, so its return proves that the tree was really filtered again
  // and not just that the flag was cleared.
  EXPECT_TRUE(Shown(Node(S1, E2)));
  EXPECT_EQ(Page->GetSelection()->GetItem(), E3);
  EXPECT_EQ(edit->GetItem(), E3);

  // With the filter on and the item still passing, the filter stays.
  TTestComplexFilterForm::Wanted = {u"ПС-30"_s};
  // The button was unchecked when the filter was turned off, so this click checks it again and
  // applies the new name.
  panel->Ok->click();
  WaitFor([&] { return Page->Filter->GetEnabled(); });
  edit->UpdatePageForm(Page->GetSelection(), true, true);
  EXPECT_TRUE(Page->Filter->GetEnabled());
  EXPECT_TRUE(panel->Ok->isChecked());
  EXPECT_EQ(Page->GetSelection()->GetItem(), E3);
}

template <class T>
class TPlainEditForm final : public TCustomComplexEditValuesForm<T> {
 public:
  // An empty override makes the template concrete, so the test can call SetSelectionData itself
  // and look at nothing but the base's class check.
  void UpdateControls(const std::shared_ptr<ISelectionData>&) override {}
};

TEST_F(ComplexPageTest, TheEditFormKeepsOnlyItemsOfExactlyItsClass) {
  TPlainEditForm<TOVLEnergyObject> exact;
  TPlainEditForm<TBaseNameClassifierItemWithGuid> base;
  const std::shared_ptr<ISelectionData> selection = CreateSelectionData(E1);
  exact.SetSelectionData(selection);
  base.SetSelectionData(selection);
  EXPECT_EQ(exact.GetItem(), E1);
  // Both forms received the same selection. This one must stay empty because its class is not
  // exactly that of E1, so being convertible to the form's type is not enough.
  EXPECT_FALSE(base.GetHasSelectedItem());
  // A selection without an item has to clear E1, which the form still holds from the call above.
  exact.SetSelectionData(CreateSelectionData(nullptr));
  EXPECT_FALSE(exact.GetHasSelectedItem());
}

class GridHelperTest : public ComplexPageTest {
 protected:
  void SetUp() override {
    ComplexPageTest::SetUp();
    // The switch comes before the helper is fetched, since the page's active component depends on
    // the current tab. A helper taken earlier would belong to the tree.
    Page->Tabs->setCurrentIndex(1);
    Helper = Page->UIHelper();
  }
  TBaseComplexPageFormUIHelper* Helper = nullptr;
};

TEST_F(GridHelperTest, AnItemOfAnotherBookFocusesNoRow) {
  // E2 is focused first, so the next step shows that a system, which has no row in the list,
  // clears the focus rather than leaving it alone.
  Helper->Select(E2, nullptr, 0, false);
  EXPECT_EQ(Page->GetSelection()->GetItem(), E2);
  Helper->Select(S1, nullptr, 0, false);
  EXPECT_EQ(Page->Grid->FocusedRowIndex(), -1);
  EXPECT_EQ(Page->GetSelection()->GetItem(), nullptr);
}

TEST_F(GridHelperTest, TheRowBeforeADeleteAndTheFilteredSelection) {
  struct TCase {
    int Rows;
    int Focused;
    int Expected;
  } cases[] = {{3, 0, 1}, {3, 1, 0}, {3, 2, 1}, {1, 0, -1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Rows << " rows, row " << c.Focused);
    Page->Filter->Accepted =
        c.Rows == 1 ? QSet<QString>{u"ПС-1"_s} : QSet<QString>{u"ПС-1"_s, u"ПС-2"_s, u"ПС-3"_s};
    Page->Filter->SetEnabled(true);
    Page->DoFilter(true);
    ASSERT_EQ(Page->Grid->RowCount(), c.Rows);
    Page->Grid->SetFocusedRowIndex(c.Focused);
    // Nothing is deleted here; only the focus moves to the row that should survive. That is the
    // previous row, or the next one for row 0: with 3 rows, 2 goes to 1, 1 to 0 and 0 to 1. A
    // single row has no neighbour, which gives -1.
    Helper->SelectItemBeforeDelete();
    EXPECT_EQ(Page->Grid->FocusedRowIndex(), c.Expected);
  }
  // Filtering keeps the selected item focused while it passes, and focuses nothing when it does not.
  Page->Filter->Accepted = {u"ПС-1"_s, u"ПС-3"_s};
  // The filter is still enabled from the last case, so changing Accepted and running the pass
  // again is enough.
  Page->DoFilter(true);
  Helper->Select(E3, nullptr, 0, false);
  Page->Filter->Accepted = {u"ПС-3"_s};
  Page->DoFilter(true);
  EXPECT_EQ(Page->GetSelection()->GetItem(), E3);
  Page->Filter->Accepted = {u"ПС-1"_s};
  Page->DoFilter(true);
  EXPECT_EQ(Page->GetSelection()->GetItem(), nullptr);
}

// ---- select dialogs and the modal page window ---------------------------------------------------------

// Runs AnAction on the modal dialog once its loop runs (its show may run events of its own first).
template <class T>
void OnModal(const std::function<void(T*)>& AnAction) {
  // A modal dialog blocks its caller, so the action has to be scheduled before the dialog opens.
  // The function returns at once, and the action may refer to the test's locals only because the
  // dialog runs before the test leaves their scope.
  auto* timer = new QTimer();
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, AnAction] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    // No dialog yet, one of another type, or one not shown so far: the timer keeps running and
    // tries again at its next tick.
    if (!dialog || !dialog->isVisible()) return;
    // Stopped before the action, which may run events itself; another tick would then start the
    // action a second time. The timer owns this running lambda through its connection, so it is
    // deleted later and not here.
    timer->stop();
    timer->deleteLater();
    AnAction(dialog);
    // A failed expectation must not leave the loop running.
    if (dialog->isVisible()) dialog->reject();
  });
  timer->start();
}

TCustomComplexPageForm* ActiveComplexPage() {
  return dynamic_cast<TCustomComplexPageForm*>(OVLPageFormController()->GetActivePage());
}

TEST_F(ComplexPageTest, ASelectDialogTakesOnlyAnItemOfItsBook) {
  TScopedMessageSink messages;
  Page->Select(E2, S2, false, 0);
  // Both input and output: it goes in as the current object, is replaced when a choice is made and
  // must stay unchanged on cancel.
  TOVLEnergyObject* chosen = E1;
  OnModal<TOVLSelectClassifierItemForm>([&](TOVLSelectClassifierItemForm* ADialog) {
    EXPECT_EQ(ADialog->width(), TOVLSelectClassifierItemForm::WidthForScreen(
                                    QGuiApplication::primaryScreen()->geometry().width()));
    EXPECT_EQ(ADialog->windowTitle(), u"Выбор элемента в справочнике"_s);
    TCustomComplexPageForm* page = ActiveComplexPage();
    // A failed ASSERT leaves only this lambda, not the test. OnModal then rejects the dialog, so
    // the blocking call below still returns.
    ASSERT_NE(page, Page);
    EXPECT_EQ(page->GetFormType(), TCustomFormType::cftPopup);
    // The current object is not focused; a group node is no energy object.
    EXPECT_NE(page->GetSelection()->GetItem(), E1);
    page->Select(S1, nullptr, true, 0);
    // The refused OK must leave the dialog open with exactly one message, so the second click
    // below acts on the same dialog with a valid object selected.
    ADialog->findChild<QPushButton*>(u"btnOk"_s)->click();
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_EQ(messages->Messages().first().Text, u"Выберите энергообъект"_s);
    EXPECT_TRUE(ADialog->isVisible());
    page->Select(E3, S2, true, 0);
    ADialog->findChild<QPushButton*>(u"btnOk"_s)->click();
  });
  EXPECT_TRUE(OVLPopupFormController()->SelectEnergyObject(chosen));
  EXPECT_EQ(chosen, E3);
  // The caller's page is as it was.
  EXPECT_EQ(OVLPageFormController()->GetContextCount(), 1);
  EXPECT_EQ(OVLPageFormController()->GetActivePage(), Page);
  EXPECT_EQ(Page->GetFormType(), TCustomFormType::cftMain);
  EXPECT_EQ(Page->GetSelection()->GetItem(), E2);
  EXPECT_EQ(Page->GetSelection()->GetParents(), (QList<TBaseClassifierItem*>{S2}));

  OnModal<TOVLSelectClassifierItemForm>([this](TOVLSelectClassifierItemForm* ADialog) {
    // An object is selected before the cancel, so the unchanged result shows that cancel drops a
    // selection that was valid.
    ActiveComplexPage()->Select(E1, nullptr, true, 0);
    ADialog->findChild<QPushButton*>(u"btnCancel"_s)->click();
  });
  EXPECT_FALSE(OVLPopupFormController()->SelectEnergyObject(chosen));
  EXPECT_EQ(chosen, E3);
  EXPECT_EQ(Page->GetFormType(), TCustomFormType::cftMain);
}

// Opened the first time, the dialog shows the page's tree and its buttons at once; the size the user
// leaves it at is the size it opens with next time.
TEST_F(ComplexPageTest, TheSelectDialogShowsTheTreeAndItsButtonsAndKeepsItsSize) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  {
    // The block destroys the first dialog before the second one is made, so the size can pass
    // between them only through the stored settings.
    TOVLSelectClassifierItemForm dialog(Objects->ClassType(), nullptr, u"энергообъект"_s, opAllowSelect,
                                        false, nullptr);
    dialog.show();
    QApplication::processEvents();
    // Divides before multiplying, in integers: a height of 1050 gives 262 * 3 = 786, not 787.
    // Another order of operations could differ by a pixel or two and fail the test.
    EXPECT_EQ(dialog.height(), (area.height() / 4) * 3);
    TCustomComplexPageForm* page = ActiveComplexPage();
    ASSERT_NE(page, nullptr);
    auto* tree = page->findChild<TOVLTreeList*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_GE(tree->height(), 150);
    for (const char* name : {"btnOk", "btnCancel"}) {
      auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
      EXPECT_TRUE(button->isVisible()) << name;
      // The button may be nested in a panel, so its corner is mapped to dialog coordinates before
      // the check that it lies wholly inside the dialog.
      EXPECT_TRUE(dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint()), button->size()))) << name;
    }
    dialog.resize(700, 500);
    dialog.reject();
  }
  TOVLSelectClassifierItemForm again(Objects->ClassType(), nullptr, u"энергообъект"_s, opAllowSelect, false,
                                     nullptr);
  // The second dialog is never shown, so the stored size has to be applied during construction.
  EXPECT_EQ(again.size(), QSize(700, 500));
}

TEST_F(ComplexPageTest, SelectDialogSizeAndButtonsFollowItsOptions) {
  // 1366 / 4 is 341 in integer arithmetic, and three times that is 1023. Multiplying first would
  // give 1024.
  EXPECT_EQ(TOVLSelectClassifierItemForm::WidthForScreen(1366), 1023);
  struct TCase {
    TOVLSelectClassifierItemFormOptions Options;
    bool OkShown;
    QString Cancel;
    QString Title;
  } cases[] = {{opAllowSelect, true, u"Отмена"_s, u"Выбор элемента в справочнике"_s},
               {opAllowSelect | opAllowEdit, true, u"Отмена"_s, u"Выбор элемента в справочнике"_s},
               {opAllowEdit, false, u"Закрыть"_s, u"Редактирование элемента в справочнике"_s}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Options);
    TOVLSelectClassifierItemForm dialog(Objects->ClassType(), nullptr, u"энергообъект"_s, c.Options, false,
                                        nullptr);
    dialog.show();
    // A shown dialog adds a page context to the main one, and closing it must remove that context
    // again. A leftover would make the next round count 3.
    EXPECT_EQ(OVLPageFormController()->GetContextCount(), 2);
    EXPECT_EQ(dialog.findChild<QPushButton*>(u"btnOk"_s)->isVisible(), c.OkShown);
    EXPECT_EQ(dialog.findChild<QPushButton*>(u"btnCancel"_s)->text(), c.Cancel);
    EXPECT_EQ(dialog.windowTitle(), c.Title);
    dialog.reject();
    EXPECT_EQ(OVLPageFormController()->GetContextCount(), 1);
    EXPECT_EQ(dialog.SelectedClassifierItem(), nullptr);
  }
  // The dialog for an item opens on it under its parent.
  TOVLSelectClassifierItemForm dialog(E2, S2, u"энергообъект"_s, opAllowSelect, false, nullptr);
  dialog.show();
  EXPECT_EQ(ActiveComplexPage()->GetSelection()->GetParents(), (QList<TBaseClassifierItem*>{S2}));
  dialog.findChild<QPushButton*>(u"btnOk"_s)->click();
  EXPECT_EQ(dialog.SelectedClassifierItem(), E2);
  EXPECT_EQ(dialog.SelectedClassifierParentItem(), S2);
}

TEST_F(ComplexPageTest, TheModalPageWindowHostsItsOwnPageAndGivesTheMainViewBack) {
  QToolBar* mainToolbar = View->Toolbar();
  // The two actions are the commands that TTestObjectsHelper builds. The pointer is kept to check
  // the same toolbar after the window has closed.
  ASSERT_EQ(mainToolbar->actions().size(), 2);
  TOVLClassifierPopupForm window(nullptr, Objects->ClassType(), E3, true, false);
  // Set before show, because the initial focus is chosen while the window opens.
  window.SetIsActiveViewItem([this](TBaseClassifierItem* AnItem) { return AnItem == E2; });
  window.show();
  EXPECT_EQ(window.windowTitle(), u"VOR - Энергообъекты"_s);
  TCustomComplexPageForm* page = ActiveComplexPage();
  ASSERT_NE(page, Page);
  // The item given wins over the predicate, which ran first.
  EXPECT_EQ(page->GetSelection()->GetItem(), E3);
  // Each rebuild has to replace the earlier buttons; if it appended them, the window's toolbar
  // would grow past 2.
  for (int i = 0; i < 3; ++i) OVLPageFormController()->BuildToolbar();
  EXPECT_EQ(window.ClientView()->Toolbar()->actions().size(), 2);
  // Leaves one pending undo action, so that the count of 0 after closing shows that the window's
  // end clears the list.
  OVLUndoController()->AddAddUndoAction(E1);
  ASSERT_EQ(OVLUndoController()->GetCount(), 1);

  // The edit form's OK closes the window.
  auto* edit = OVLPageFormController()->GetActiveEditValuesPage();
  ASSERT_NE(edit, nullptr);
  edit->RaiseOnFormResult(1);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(OVLPageFormController()->GetContextCount(), 1);
  EXPECT_EQ(OVLPageFormController()->GetActivePage(), Page);
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
  ASSERT_EQ(mainToolbar->actions().size(), 2);
  TTestCommand::Runs = 0;
  // Two buttons alone could be stale ones. Triggering the first shows that the main toolbar is
  // again connected to a working command.
  mainToolbar->actions().first()->trigger();
  EXPECT_EQ(TTestCommand::Runs, 1);

  // Without the close flag an OK keeps it open; the predicate focuses without an item given.
  TOVLClassifierPopupForm other(nullptr, Objects->ClassType(), nullptr, false, false);
  other.SetIsActiveViewItem([this](TBaseClassifierItem* AnItem) { return AnItem == E2; });
  other.show();
  EXPECT_EQ(ActiveComplexPage()->GetSelection()->GetItem(), E2);
  // The same result as before, but the window was made with the close flag false, so it has to be
  // rejected explicitly to give its page context back.
  OVLPageFormController()->GetActiveEditValuesPage()->RaiseOnFormResult(1);
  EXPECT_TRUE(other.isVisible());
  other.reject();
  EXPECT_EQ(OVLPageFormController()->GetContextCount(), 1);
}

}  // namespace
