// The energy object and primary equipment pages in the main window over a seeded database: what each tab
// shows, where a dropped object moves, and the commands of both books run as the toolbar runs them.

#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "ClassifierScreens/OVLEnergyObjectsClassifierFormU.h"
#include "ClassifierScreens/OVLPrimaryEquipmentClassifierFormU.h"
#include "ClassifierScreens/OVLComplexBookFilterFormsU.h"
#include "ClassifierScreens/OVLComplexClassifierCommandsU.h"
#include "ClassifierScreens/OVLEnergyObjectEditValuesFormU.h"
#include "ComplexBooksFixture.h"
#include "DeleteDialogScript.h"
#include "Classifiers/OVLEnergyObjectTypeClassifierU.h"
#include "Shell/FilterStateServiceU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLMenuServiceU.h"
#include "Shell/UIHelperU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "platform/ini/OVLIniFiles.h"
#include "platform/widgets/OVLDockPanels.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLLayoutStorage.h"
#include "platform/widgets/OVLTreeList.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QCheckBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Fixture that opens the real main window for each test and reaches the pages through the page
// controller. Its helpers flatten a tree model to strings, so that expected content can be written
// as plain lists, and find or run commands by their action ID.
class ComplexPagesTest : public TComplexBooksTest {
 protected:
  // Hides the static method of the same name in the base class, so the base version has to be
  // called by hand.
  static void SetUpTestSuite() {
    TComplexBooksTest::SetUpTestSuite();
    // The suite setup can run more than once in a process, for instance for several instantiations
    // or with repeated runs. The guard keeps the class registration to a single time.
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterShellClasses();
    RegisterClassifierScreensClasses();
  }
  void SetUp() override {
    TComplexBooksTest::SetUp();
    // Without an installed database no window is made. Each test makes the same check first and
    // returns, and TearDown copes with the null window.
    if (!IsInstalled()) return;
    FWindow = std::make_unique<TMainForm>();
    FWindow->resize(1200, 700);
    FWindow->show();
  }
  void TearDown() override {
    // The window goes before the base class tears down its part, because its pages show items of
    // the books. A test may already have closed and reset it, hence the check.
    if (FWindow) FWindow->close();
    FWindow.reset();
    TComplexBooksTest::TearDown();
  }
  template <class TPage>
  TPage* Open() {
    // Activating a page that is already open is allowed and leads back to it. The cast gives
    // nullptr if another page ended up active, which is why callers assert the result before using
    // it.
    OVLPageFormController()->ActivatePage(TPage::ClassInfo());
    return dynamic_cast<TPage*>(OVLPageFormController()->GetActivePage());
  }
  // The rows of AnItem's nodes in the tree's source: for each node, its parent's first column, "/", then
  // its cells from AFirst on, joined by "|".
  static QStringList NodesOf(const QAbstractItemModel* AModel, const QString& AShortName, int AFirst = 0,
                             const QModelIndex& AParent = {}) {
    // Walks depth first and collects a node before its descendants, so the result follows the
    // order of the tree from top to bottom. An item shown under several groups gives one entry for
    // each of its nodes.
    QStringList result;
    for (int row = 0; row < AModel->rowCount(AParent); ++row) {
      const QModelIndex node = AModel->index(row, 0, AParent);
      // Matches the whole text of the first column. Groups are matched just like items, so a short
      // name used by both would return both.
      if (node.data().toString() == AShortName) {
        QStringList cells;
        for (int column = AFirst; column < AModel->columnCount(AParent); ++column)
          cells << AModel->index(row, column, AParent).data().toString();
        // A root node has an invalid parent whose text is empty, so its entry starts with "/".
        result << AParent.data().toString() + u'/' + cells.join(u'|');
      }
      // Descends whether or not the node matched, since the item sought may sit at any depth.
      result << NodesOf(AModel, AShortName, AFirst, node);
    }
    return result;
  }
  static QStringList Headers(const QAbstractItemModel* AModel) {
    QStringList captions;
    for (int column = 0; column < AModel->columnCount(); ++column)
      captions << AModel->headerData(column, Qt::Horizontal).toString();
    return captions;
  }

  static TCustomContextCommand* Command(const QUuid& AnID) {
    // Starts as null, so a lookup that sets nothing is reported as nullptr and the tests can
    // assert on it.
    TCustomContextCommand* command = nullptr;
    OVLPageFormController()->GetCommandsRoot()->FindCommand(AnID, command);
    return command;
  }
  // Goes by action ID through the controller, not by calling the command object, so the command
  // acts on the active page and its present selection.
  static bool Run(const QUuid& AnID) { return OVLPageFormController()->ExecuteCommandByActionID(AnID); }

  // Null when the database is not installed, and also after a test has closed the window itself.
  std::unique_ptr<TMainForm> FWindow;
};

// Reads the same object on differently grouped trees and on the flat list. A tree leaves out the
// column it already groups by: the territory tab shows the dispatcher where the operation zone
// shows the power system.
TEST_P(ComplexPagesTest, EnergyObjectTabsGroupAndShowTheirColumns) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLEnergyObjectsClassifierForm>();
  ASSERT_NE(page, nullptr);
  QStringList tabs;
  for (int i = 0; i < page->Tabs()->count(); ++i) tabs << page->Tabs()->tabText(i);
  EXPECT_EQ(tabs,
            (QStringList{u"По территории"_s, u"По принадлежности"_s, u"Операционная зона"_s, u"Список"_s}));
  // The tester checks the model as soon as it is constructed, so a temporary object per tree is
  // enough. In fatal mode a breach of the model contract stops the run and does not just log a
  // line.
  for (int i = 0; i < page->GetTreeCount(); ++i)
    QAbstractItemModelTester tester(page->TreeSource(i),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);

  // Column 7 is the dispatcher on the territory and the power system on the operation zone.
  EXPECT_EQ(Headers(page->TreeSource(0)).at(6), u"Уровень диспетчеризации *"_s);
  // Cells are taken from index 5 on: the managing company, the dispatcher and the GUID. The part
  // before "/" is the group that the node hangs under, here the power system Свердл.
  EXPECT_EQ(NodesOf(page->TreeSource(0), u"ПС-1"_s, 5),
            QStringList{u"Свердл/Владелец|ОДУ|{11111111-0000-0000-0000-000000000001}"_s});
  EXPECT_EQ(Headers(page->TreeSource(2)).at(6), u"Энергосистема *"_s);
  EXPECT_EQ(NodesOf(page->TreeSource(2), u"ПС-1"_s, 5),
            QStringList{u"ОДУ/Владелец|Свердл|{11111111-0000-0000-0000-000000000001}"_s});
  // Here the cells start at index 2, so the string also covers the full path, the type, the
  // voltage and the power system.
  EXPECT_EQ(
      NodesOf(page->TreeSource(1), u"ПС-3"_s, 2, {}),
      QStringList{
          u"Филиал/ОЭС.Тюмень/Филиал/РДУ/ПС-3|ПС|220 кВ|Тюмень|РДУ|{11111111-0000-0000-0000-000000000003}"_s});
  // Parent rows: the short name, nothing else; a column beyond the table "???".
  const QModelIndex system = page->TreeSource(0)->index(0, 0);
  EXPECT_EQ(system.data().toString(), u"ОЭС"_s);
  EXPECT_EQ(page->TreeSource(0)->index(0, 3).data().toString(), QString());

  // The object without references is only on the list, with "-" for what it lacks, drawn invalid.
  for (int i = 0; i < page->GetTreeCount(); ++i)
    EXPECT_TRUE(NodesOf(page->TreeSource(i), u"ПС-4"_s).isEmpty());
  QAbstractItemModel* list = page->GridSource();
  EXPECT_EQ(Headers(list),
            (QStringList{u"Энергосистема *"_s, u"Управляющая компания *"_s, u"Уровень диспетчеризации *"_s,
                         u"Идентификатор *"_s, u"Наименование"_s, u"Код"_s, u"Тип энергообъекта *"_s,
                         u"Напряжение *"_s, u"Шифр"_s}));
  // All four objects are on the list, including the one that the trees leave out for want of a
  // group to hang it under.
  EXPECT_EQ(list->rowCount(), 4);
  EXPECT_EQ(list->index(3, 0).data().toString(), u"-"_s);
  // A valid background marks a required cell without a value. Row 3 is the object without
  // references; row 0 is complete and must have no such mark.
  EXPECT_TRUE(list->index(3, 0).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(list->index(3, 4).data(Qt::BackgroundRole).isValid()) << "the name is not required";
  EXPECT_FALSE(list->index(0, 0).data(Qt::BackgroundRole).isValid());
}

// Each tab writes only the reference it groups by. The moves are made through the data source, as
// a drop would make them, and the result is read back from the database.
TEST_P(ComplexPagesTest, ADropOnTheOwnershipTabSavesTheManagingOrganization) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLEnergyObjectsClassifierForm>();
  ASSERT_NE(page, nullptr);
  TOVLEnergyObjectsViewDataSource* ownership =
      page->Source(TOVLEnergyObjectsGroupType::ByManagingOrganization);
  // A power system is no group of the ownership tab, so it is refused as a target there, while an
  // organization is accepted.
  EXPECT_FALSE(ownership->CanMoveItemTo(EnergyObject(3), System(2)));
  ASSERT_TRUE(ownership->CanMoveItemTo(EnergyObject(3), Organization(1)));
  // The arguments are the item, the group it leaves and the group it enters. Afterwards the
  // managing organization is 1, while the dispatcher and the power system both keep the value 4.
  EXPECT_TRUE(ownership->MoveItemTo(EnergyObject(3), Organization(2), Organization(1)));
  EXPECT_EQ(
      Rows(u"SELECT \"ManagingOrganizationID\", \"DispatchingOrganizationID\", \"TESNEnterpriseID\" FROM "
           u"\"EnergyObject\" WHERE \"ID\" = 3"_s),
      QStringList{u"1|4|4"_s});
  TOVLEnergyObjectsViewDataSource* zone = page->Source(TOVLEnergyObjectsGroupType::ByDispatchingOrganization);
  // The same object on the operation zone tab: leaving organization 4 for 3 now changes the
  // dispatching organization.
  EXPECT_TRUE(zone->MoveItemTo(EnergyObject(3), Organization(4), Organization(3)));
  EXPECT_EQ(Rows(u"SELECT \"DispatchingOrganizationID\" FROM \"EnergyObject\" WHERE \"ID\" = 3"_s),
            QStringList{u"3"_s});
}

// Equipment linked to two substations has a node under each of them in the trees that group by
// substation. Where the groups are organizations, it has one node per organization and names both
// substations in a single cell, as the list does.
TEST_P(ComplexPagesTest, EquipmentOnTwoObjectsShowsTwiceOnTheTerritoryAndOnceInTheList) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLPrimaryEquipmentClassifierForm>();
  ASSERT_NE(page, nullptr);
  for (int i = 0; i < page->GetTreeCount(); ++i)
    QAbstractItemModelTester tester(page->TreeSource(i),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Both entries end with the same GUID, which shows that they are two nodes of one item and not
  // two items.
  EXPECT_EQ(NodesOf(page->TreeSource(0), u"Л-1"_s, 3),
            (QStringList{u"ПС-1/ЛЭП|ОДУ|110 кВ|{22222222-0000-0000-0000-000000000001}"_s,
                         u"ПС-2/ЛЭП|ОДУ|110 кВ|{22222222-0000-0000-0000-000000000001}"_s}));
  EXPECT_EQ(NodesOf(page->TreeSource(1), u"Л-1"_s, 4),
            (QStringList{u"ПС-1/Свердл|ОДУ|110 кВ|{22222222-0000-0000-0000-000000000001}"_s,
                         u"ПС-2/Свердл|ОДУ|110 кВ|{22222222-0000-0000-0000-000000000001}"_s}));
  // ОДУ is both the dispatcher management and in the dispatcher authority: once, "ДУ,ДВ".
  EXPECT_EQ(NodesOf(page->TreeSource(2), u"Л-1"_s, 4),
            (QStringList{u"Филиал/ПС-1, ПС-2|ТВ|110 кВ|{22222222-0000-0000-0000-000000000001}"_s,
                         u"Владелец/ПС-1, ПС-2|ТУ|110 кВ|{22222222-0000-0000-0000-000000000001}"_s,
                         u"ОДУ/ПС-1, ПС-2|ДУ,ДВ|110 кВ|{22222222-0000-0000-0000-000000000001}"_s}));
  // Unlike the energy object page, whose parent rows give an empty string in this column, this
  // page gives a single space.
  EXPECT_EQ(page->TreeSource(0)->index(0, 3).data().toString(), u" "_s) << "a parent row's other columns";
  QAbstractItemModel* list = page->GridSource();
  EXPECT_EQ(list->rowCount(), 2);
  EXPECT_EQ(list->index(0, 4).data().toString(), u"ПС-1, ПС-2"_s);
  EXPECT_EQ(list->index(1, 5).data().toString(), u"-"_s);
  // Asks the source directly, without the model's index check, to see the text it gives for a
  // column it does not know.
  EXPECT_EQ(page->GridSource()->GetValueByIndex(0, 9).toString(), u"???"_s);
}

// Goes from a tree to the list and then to another tree. The selection belongs to the page and not
// to the view, so it must come through views of either kind.
TEST_P(ComplexPagesTest, ATabChangeKeepsTheSelectedItem) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLEnergyObjectsClassifierForm>();
  ASSERT_NE(page, nullptr);
  page->Select(EnergyObject(3), nullptr, false, 0);
  ASSERT_EQ(page->GetSelection()->GetItem(), EnergyObject(3));
  // Tabs 0 to 2 hold the trees and tab 3 the grid, so the active component changes its class here
  // as well.
  page->Tabs()->setCurrentIndex(3);
  EXPECT_EQ(page->GetActiveUIComponent(), page->Grid());
  EXPECT_EQ(page->GetSelection()->GetItem(), EnergyObject(3));
  page->Tabs()->setCurrentIndex(1);
  EXPECT_EQ(page->GetSelection()->GetItem(), EnergyObject(3));
}

// A switch refills the view shown; a view on a hidden tab is refilled the first time it is shown or asked
// for after a change of data, with that change, and opens its nodes again when it is shown.
TEST_P(ComplexPagesTest, ATabChangeRefillsTheViewShownAndAHiddenOneWhenItIsAskedFor) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLPrimaryEquipmentClassifierForm>();
  ASSERT_NE(page, nullptr);
  // Fetched once and kept. Asking the page for a tree can itself refill it, which would disturb
  // the counts below.
  TOVLTreeList* territory = page->Tree(0);
  // Counts the expanded top nodes only. It is taken before the first switch and again at the end,
  // to see that the refills did not leave the tree collapsed.
  const auto openRoots = [territory] {
    int open = 0;
    for (int top = 0; top < territory->ChildCount({}); ++top)
      open += territory->Proxy()->IsExpanded(territory->Child({}, top)) ? 1 : 0;
    return open;
  };
  const int rootsOpen = openRoots();
  // With no root open at the start, the final comparison would hold even if nothing was opened
  // again.
  ASSERT_GT(rootsOpen, 0);
  // Held by pointer because a signal spy can be neither copied nor moved into a vector.
  std::vector<std::unique_ptr<QSignalSpy>> resets;
  for (int i = 0; i < page->GetTreeCount(); ++i)
    resets.push_back(std::make_unique<QSignalSpy>(page->TreeSource(i), &QAbstractItemModel::modelReset));
  // One number per tree, in tab order, each counting the model resets since the spies were set.
  // {0, 1, 0} means that only the second tree has been refilled.
  const auto refills = [&resets] {
    QList<int> counts;
    for (const auto& spy : resets) counts << int(spy->count());
    return counts;
  };
  page->Tabs()->setCurrentIndex(1);
  EXPECT_EQ(refills(), (QList<int>{0, 1, 0}));
  // The line reaches a third substation while the territory tab is hidden.
  Equipment(1)->AddEnergyObject(EnergyObject(3));
  // The update reaches the second tree, which is on show, and raises its count from 1 to 2. The
  // hidden territory tree is left behind the data for now.
  page->UpdateUI();
  EXPECT_EQ(refills(), (QList<int>{0, 2, 0}));
  // Calling TreeSource(0) is the "asking" that brings the hidden tree up to date, so the count of
  // the first tree goes from 0 to 1 here. The part before "/" in each entry is the substation.
  const QStringList parents = [&] {
    QStringList result;
    for (const QString& node : NodesOf(page->TreeSource(0), u"Л-1"_s)) result << node.section(u'/', 0, 0);
    return result;
  }();
  EXPECT_EQ(parents, (QStringList{u"ПС-1"_s, u"ПС-2"_s, u"ПС-3"_s}));
  EXPECT_EQ(refills(), (QList<int>{1, 2, 0}));
  page->Tree(0);
  EXPECT_EQ(refills(), (QList<int>{1, 2, 0})) << "asked again without a change";
  // Showing the tab refills its tree again although it was current, and exactly once: from 1 to 2.
  page->Tabs()->setCurrentIndex(0);
  EXPECT_EQ(refills(), (QList<int>{2, 2, 0})) << "a tree shown by a tab change is refilled once";
  QApplication::processEvents();
  EXPECT_EQ(openRoots(), rootsOpen);
  // The third tree has not been shown or asked for until now. However much changed meanwhile, one
  // fill is enough.
  page->Tabs()->setCurrentIndex(2);
  EXPECT_EQ(refills(), (QList<int>{2, 2, 1}));
}

// What a tree had of the data when it took the focus: the parents of a line's nodes.
class TFocusInProbe final : public QObject {
 public:
  TFocusInProbe(QWidget* ATree, std::function<QStringList()> AProbe) : FProbe(std::move(AProbe)) {
    // The filter sees an event before the tree handles it, so the probe records the data as it
    // stood when the focus arrived, not what the tree may load in response.
    ATree->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* AnEvent) override {
    if (AnEvent->type() == QEvent::FocusIn) Seen << FProbe();
    // Lets the event go on to the tree; returning true would keep the focus change from it and
    // alter what is being tested.
    return false;
  }
  // One entry for each time the tree took the focus, so the list also shows how often that
  // happened.
  QList<QStringList> Seen;

 private:
  std::function<QStringList()> FProbe;
};

// A tab change shows its tree and hands it the focus of the tree left before the page hears of the
// change: a tree the data changed for has the new data by then.
TEST_P(ComplexPagesTest, ATreeShownByATabChangeHasTheNewDataWhenItTakesTheFocus) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLPrimaryEquipmentClassifierForm>();
  ASSERT_NE(page, nullptr);
  // Held from before the change: asking the page for them would refill the tree.
  const QAbstractItemModel* territory = page->TreeSource(0);
  // The tree is fetched here, before the data change, for the same reason as its model above.
  TOVLTreeList* territoryTree = page->Tree(0);
  page->Tabs()->setCurrentIndex(1);
  // The tab change can only pass on a focus that a tree has. The assertion after it makes sure
  // that the test starts from that state.
  page->Tree(1)->setFocus();
  ASSERT_TRUE(page->Tree(1)->hasFocus());
  Equipment(1)->AddEnergyObject(EnergyObject(3));
  page->UpdateUI();
  // Set up after the change of data and before the switch. It reads the model held from earlier,
  // because going through the page would refill the tree and hide a late refill.
  TFocusInProbe probe(territoryTree, [&] {
    QStringList parents;
    for (const QString& node : NodesOf(territory, u"Л-1"_s)) parents << node.section(u'/', 0, 0);
    return parents;
  });
  page->Tabs()->setCurrentIndex(0);
  EXPECT_TRUE(territoryTree->hasFocus());
  // Exactly one entry is expected: a single arrival of the focus, with the third substation
  // already among the parents.
  EXPECT_EQ(probe.Seen, (QList<QStringList>{{u"ПС-1"_s, u"ПС-2"_s, u"ПС-3"_s}}));
}

// Whatever tabs were passed through, the tree shown selects the page's item, and only it, with the focus
// on its row: a tree refilled as it is shown must not keep a row of the reset in the selection.
TEST_P(ComplexPagesTest, ATreeShownAgainSelectsOnlyThePagesItem) {
  if (!IsInstalled()) return;
  // Each sequence ends on tab 0, the tree under test. They differ in what lies between: one tree,
  // several trees, the list on tab 3, or the same tabs passed twice.
  const std::vector<std::vector<int>> sequences = {{1, 0},    {1, 2, 0},    {2, 1, 0},
                                                   {1, 3, 0}, {3, 1, 2, 0}, {1, 2, 1, 2, 0}};
  for (const std::vector<int>& tabs : sequences) {
    SCOPED_TRACE(::testing::PrintToString(tabs));
    auto* page = Open<TOVLPrimaryEquipmentClassifierForm>();
    ASSERT_NE(page, nullptr);
    // The page is the same for all sequences, so the tab, the selection and the focus are set
    // afresh before each one.
    page->Tabs()->setCurrentIndex(0);
    page->Select(Equipment(1), nullptr, false, 0);
    TOVLTreeList* territory = page->Tree(0);
    territory->setFocus();
    ASSERT_EQ(page->GetSelection()->GetItem(), Equipment(1));
    // The value panel follows every node the tree focuses on the way (none: the tree left loses it).
    QSignalSpy focused(territory, &TOVLTreeList::FocusedNodeChanged);
    // No events are processed between the switches, so work left over from one tab can still be
    // pending when the next is shown.
    for (int tab : tabs) page->Tabs()->setCurrentIndex(tab);
    QApplication::processEvents();
    EXPECT_EQ(page->GetSelection()->GetItem(), Equipment(1));
    for (const QList<QVariant>& signal : focused)
      if (const QModelIndex node = signal.at(0).toModelIndex(); node.isValid()) {
        // The line has two nodes in this tree, and either is fine as long as it stands for the
        // same item. Passing through another item would make the value panel jump to it.
        EXPECT_EQ(TTreeListUIHelper::GetClassifierItemFromNode(node), Equipment(1));
      }
    const QModelIndex current = territory->currentIndex();
    ASSERT_TRUE(current.isValid());
    // The current index belongs to the view's own model, so it is taken to column 0 and mapped to
    // the source before the item can be read from it.
    EXPECT_EQ(TTreeListUIHelper::GetClassifierItemFromNode(territory->ToSource(current.siblingAtColumn(0))),
              Equipment(1));
    // Counts whole rows, so a second row left in the selection is caught even when the current
    // index is right.
    const QModelIndexList selected = territory->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), current.row());
  }
}

// Opening the page again fills the view shown once (its first UpdateUI filters the views UpdateData has
// just filled); each other view is filled once when it is first asked for.
TEST_P(ComplexPagesTest, AnOpeningFillsEachViewOnce) {
  if (!IsInstalled()) return;
  // The first opening creates and fills the page; only the second one, after closing, is counted.
  auto* page = Open<TOVLPrimaryEquipmentClassifierForm>();
  ASSERT_NE(page, nullptr);
  OVLPageFormController()->CloseActivePage();
  std::vector<std::unique_ptr<QSignalSpy>> resets;
  for (int i = 0; i < page->GetTreeCount(); ++i)
    resets.push_back(std::make_unique<QSignalSpy>(page->TreeSource(i), &QAbstractItemModel::modelReset));
  // Has to give the same page object as before. If closing destroyed it, the spies would be
  // attached to models that are no longer in use.
  ASSERT_EQ(Open<TOVLPrimaryEquipmentClassifierForm>(), page);
  for (int i = 0; i < page->GetTreeCount(); ++i)
    EXPECT_EQ(resets[size_t(i)]->count(), i == 0 ? 1 : 0) << "tree " << i;
  // Tree 0 was filled by the opening and asking for it adds nothing. Trees 1 and 2 are filled by
  // this very call, so each count ends at 1.
  for (int i = 0; i < page->GetTreeCount(); ++i) {
    EXPECT_GT(page->Tree(i)->VisibleCount(), 0) << "tree " << i;
    EXPECT_EQ(resets[size_t(i)]->count(), 1) << "tree " << i;
  }
}

TEST_P(ComplexPagesTest, TheEquipmentFormFitsTheValuePanelOfAScreenSizedWindow) {
  if (!IsInstalled()) return;
  // A smaller height leaves the value panel less room than the fixture's usual window does in
  // width, so the size is set before the page is opened and its form laid out.
  FWindow->resize(1366, 768);
  auto* page = Open<TOVLPrimaryEquipmentClassifierForm>();
  ASSERT_NE(page, nullptr);
  auto* book = ClassifiersController()->Get<TOVLPrimaryEquipments>();
  ASSERT_GT(book->GetItemCount(), 0);
  page->Select(book->GetItem(0), nullptr, true, 0);
  // One layout pass can post further events, so several rounds are run before the form is
  // measured.
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ExpectTheFormFitsItsPanel(OVLPageFormController()->GetActiveEditValuesPage());
}

// The user drags the value panel's grip; each page's form keeps its own width, written to
// ClientSettings.ini when the window goes and given back to the next window.
TEST_P(ComplexPagesTest, TheValuePanelIsSizedByTheUserAndEachPageKeepsItsWidth) {
  if (!IsInstalled()) return;
  // The settings go to a temporary directory, so the test neither reads nor overwrites the user's
  // own file.
  QTemporaryDir dir;
  TDisplaySettingStoreService::SetClientSettingsFileName(dir.filePath(u"ClientSettings.ini"_s));
  // Room beside the pages for the widest panel.
  FWindow->resize(1600, 700);
  const auto settle = [] {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  };
  // Plays a press, a move and a release on the grip. The panel is docked on the right, so a drag
  // to the left, a negative distance, makes it wider: -100 adds 100 to the form's width.
  const auto drag = [&](int ADeltaX) {
    QWidget* sizer = FWindow->findChild<TICMultidock*>(u"mltdRightValueEditors"_s)->Sizer();
    ASSERT_TRUE(sizer->isVisible());
    const QPoint start = sizer->rect().center();
    // The left button is named as the cause of each event, while the last argument gives the
    // buttons held at that moment. For the release that is none, since the button is already up.
    const auto send = [sizer](QEvent::Type AType, QPoint APoint, Qt::MouseButtons AButtons) {
      QMouseEvent event(AType, APoint, sizer->mapToGlobal(APoint), Qt::LeftButton, AButtons, Qt::NoModifier);
      QCoreApplication::sendEvent(sizer, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(ADeltaX, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPoint(ADeltaX, 0), Qt::NoButton);
    settle();
  };
  // Looked up on each call, because the active form changes along with the page.
  const auto form = [] { return OVLPageFormController()->GetActiveEditValuesPage(); };
  Open<TOVLEnergyObjectsClassifierForm>();
  settle();
  const int designed = form()->width();
  ASSERT_GE(designed, 220 - 10);
  drag(-100);
  EXPECT_EQ(form()->width(), designed + 100);
  Open<TOVLPrimaryEquipmentClassifierForm>();
  settle();
  // Measured after the first page was widened. The second form has its own starting width and
  // grows by 40 from there.
  const int equipment = form()->width();
  drag(-40);
  EXPECT_EQ(form()->width(), equipment + 40);
  Open<TOVLEnergyObjectsClassifierForm>();
  settle();
  // Coming back shows that the drag on the other page did not touch this one: still 100 more than
  // at first.
  EXPECT_EQ(form()->width(), designed + 100);

  // The widths are written as the window goes, so it must be closed and destroyed before the file
  // is read.
  FWindow->close();
  FWindow.reset();
  const TIniFile ini(TDisplaySettingStoreService::GetClientSettingsFileName());
  EXPECT_EQ(ini.ReadInteger(u"CustomEditValuesFormWidth"_s, u"TOVLEnergyObjectsEdValueForm"_s, 0),
            designed + 100);
  EXPECT_EQ(ini.ReadInteger(u"CustomEditValuesFormWidth"_s, u"TOVLPrimaryEquipmentEdValueForm"_s, 0),
            equipment + 40);
  // A new window has no memory of the drags, so the width it shows can only come from the file.
  FWindow = std::make_unique<TMainForm>();
  FWindow->resize(1600, 700);
  FWindow->show();
  Open<TOVLEnergyObjectsClassifierForm>();
  settle();
  EXPECT_EQ(form()->width(), designed + 100);
  // The window is closed while the temporary file name is still set, because closing writes the
  // widths. Resetting the name first would send them to the default file.
  FWindow->close();
  FWindow.reset();
  TDisplaySettingStoreService::SetClientSettingsFileName({});
}

// Undo and a jump from elsewhere select without the selection's event: the value panel and the toolbar
// still follow the focused item.
TEST_P(ComplexPagesTest, AfterUndoAndAJumpThePanelAndTheToolbarShowTheFocusedItem) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLEnergyObjectsClassifierForm>();
  ASSERT_NE(page, nullptr);
  page->Select(EnergyObject(1), nullptr, true, 0);
  auto* form =
      dynamic_cast<TOVLEnergyObjectsEdValueForm*>(OVLPageFormController()->GetActiveEditValuesPage());
  ASSERT_NE(form, nullptr);
  auto* name = form->findChild<QLineEdit*>(u"edtName"_s);
  // Kept so that the field can be compared after the undo, without relying on the seeded text.
  const QString before = name->text();
  name->setText(u"Новое имя"_s);
  form->OkButton()->click();
  // Saving the form must leave exactly one step, or the undo below would take back something other
  // than the new name.
  ASSERT_EQ(OVLUndoController()->GetCount(), 1);
  ASSERT_TRUE(Run(COVLHUndoCommandActionID));
  EXPECT_EQ(page->GetSelection()->GetItem(), EnergyObject(1));
  // The page's selection alone is not enough: the form must have been given the item again, with
  // its fields enabled and the old name back.
  EXPECT_EQ(form->GetSelectedItem(), EnergyObject(1));
  EXPECT_TRUE(name->isEnabled());
  EXPECT_EQ(name->text(), before);

  // Looks at the toolbar action and not at the command, since the action could lag behind. A
  // missing link counts as disabled, so the final check for true also proves that the link exists.
  const auto copyEnabled = [] {
    TControlActionLink* link = AppCommandUIController()->GetLinkByActionID(COVLHCopyCommandActionID);
    auto* action = link ? qobject_cast<QAction*>(link->Control()) : nullptr;
    return action && action->isEnabled();
  };
  // Starts from a group, for which copying is off, so the jump has a visible change to make in the
  // toolbar.
  page->Select(System(1), nullptr, true, 0);
  ASSERT_FALSE(copyEnabled());
  OVLNavigationService()->NavigateTo(EnergyObject(1));
  EXPECT_EQ(page->GetSelection()->GetItem(), EnergyObject(1));
  EXPECT_EQ(form->GetSelectedItem(), EnergyObject(1));
  EXPECT_TRUE(copyEnabled());
}

TEST_P(ComplexPagesTest, EveryColumnShowsItsCaptionWholeAtTheDefaultLayout) {
  if (!IsInstalled()) return;
  ExpectCaptionsWhole(Open<TOVLEnergyObjectsClassifierForm>());
  ExpectCaptionsWhole(Open<TOVLPrimaryEquipmentClassifierForm>());
}

// Creating needs a group that can own the new object: it depends on the tab and on what is
// selected there. On the list tab it is available even with nothing selected.
TEST_P(ComplexPagesTest, EnergyObjectCreateFollowsTheSelectedGroup) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLEnergyObjectsClassifierForm>();
  ASSERT_NE(page, nullptr);
  TCustomContextCommand* create = Command(COVLEnergyObjectsCreateNewItemActionID);
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->GetHint(), u"Добавить энергообъект"_s);
  struct TCase {
    int Tab;
    TBaseClassifierItem* Selected;
    bool Enabled;
  };
  // The order matters at the end: the last case leaves power system 2 selected on the territory
  // tab, and the create command after the loop uses that selection.
  for (const TCase& testCase : QList<TCase>{{0, System(1), false},
                                            {0, EnergyObject(1), false},
                                            {0, nullptr, false},
                                            {1, Organization(2), true},
                                            {3, nullptr, true},
                                            {0, System(2), true}}) {
    page->Tabs()->setCurrentIndex(testCase.Tab);
    page->Select(testCase.Selected, nullptr, false, 0);
    EXPECT_EQ(create->Enabled(), testCase.Enabled) << testCase.Tab;
  }
  const int objects = Rows(u"SELECT \"ID\" FROM \"EnergyObject\""_s).size();
  ASSERT_TRUE(Run(COVLEnergyObjectsCreateNewItemActionID));
  // The highest ID is the new row. "2|" means that the power system came from the selected group,
  // while the managing organization stays empty because this tab says nothing about it.
  EXPECT_EQ(
      Rows(
          u"SELECT \"TESNEnterpriseID\", \"ManagingOrganizationID\" FROM \"EnergyObject\" ORDER BY \"ID\" DESC"_s)
          .first(),
      u"2|"_s);
  EXPECT_EQ(Rows(u"SELECT \"ID\" FROM \"EnergyObject\""_s).size(), objects + 1);
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
  TBaseClassifierItem* created = page->GetSelection()->GetItem();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(static_cast<TOVLEnergyObject*>(created)->GetTESNEnterprise(), System(2))
      << "the new object is selected";
  // A single undo must remove the row again, so creating and filling in the group count as one
  // step.
  ASSERT_TRUE(Run(COVLHUndoCommandActionID));
  EXPECT_EQ(Rows(u"SELECT \"ID\" FROM \"EnergyObject\""_s).size(), objects);
}

TEST_P(ComplexPagesTest, EquipmentCreateUnderAnEnergyObjectWritesTheLinkRow) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLPrimaryEquipmentClassifierForm>();
  ASSERT_NE(page, nullptr);
  TCustomContextCommand* create = Command(COVLPrimaryEquipmentsCreateNewItemActionID);
  ASSERT_NE(create, nullptr);
  // On the dispatching tab a selected organization does not say which substation new equipment
  // belongs to, so creating is off there.
  page->Tabs()->setCurrentIndex(TOVLPrimaryEquipmentClassifierForm::KDispatchingTab);
  page->Select(Organization(3), nullptr, false, 0);
  EXPECT_FALSE(create->Enabled());
  page->Tabs()->setCurrentIndex(0);
  page->Select(EnergyObject(3), nullptr, false, 0);
  ASSERT_TRUE(create->Enabled());
  ASSERT_TRUE(Run(COVLPrimaryEquipmentsCreateNewItemActionID));
  // The ID is read back and not assumed, as it depends on the database's numbering.
  const QString id = Rows(u"SELECT MAX(\"ID\") FROM \"PrimaryEquipment\""_s).first();
  // Each entry is the equipment ID and then the energy object ID. The three seeded links stay, and
  // the new one ties the created row to object 3, the one selected.
  EXPECT_EQ(LinkRows(u"PrimaryEquipment_EnergyObject"_s),
            (QStringList{u"1|1"_s, u"1|2"_s, u"2|3"_s, id + u"|3"_s}));
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);

  page->Tabs()->setCurrentIndex(3);
  ASSERT_TRUE(create->Enabled()) << "the list tab creates whatever is selected";
  ASSERT_TRUE(Run(COVLPrimaryEquipmentsCreateNewItemActionID));
  // The count stays at 4: the second new row exists, but it has no link to any energy object.
  EXPECT_EQ(LinkRows(u"PrimaryEquipment_EnergyObject"_s).size(), 4) << "no energy object from the list";
}

// First a delete that the database refuses, then one that works. A refusal must leave the links,
// the item in memory and the undo list as they were; otherwise the equipment would survive without
// its substations.
TEST_P(ComplexPagesTest, EquipmentDeleteDropsTheLinkRowsOnlyWithTheRow) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLPrimaryEquipmentClassifierForm>();
  ASSERT_NE(page, nullptr);
  // A function the books have not read still refers to Т-1: the database refuses its delete.
  Connection().Exec(u"INSERT INTO \"SecondEquipment\" (\"ID\", \"Identifier\") VALUES (1, 'Ф')"_s, {});
  Connection().Exec(
      u"INSERT INTO \"SecondEquipment_PrimaryEquipments\" (\"SecondEquipmentID\", \"PrimaryEquipmentID\") VALUES (1, 2)"_s,
      {});
  TDialogAnswer answer;
  page->Tabs()->setCurrentIndex(3);
  page->Select(Equipment(2), nullptr, false, 0);
  // The command asks in a modal dialog and does not return before it is answered, so the answer is
  // arranged beforehand. It is arranged again for the second delete.
  AnswerDialogs(answer);
  EXPECT_ANY_THROW(Run(COVLPrimaryEquipmentsDeleteItemActionID));
  EXPECT_EQ(answer.Shown, 1);
  EXPECT_EQ(LinkRows(u"PrimaryEquipment_EnergyObject"_s), (QStringList{u"1|1"_s, u"1|2"_s, u"2|3"_s}));
  EXPECT_NE(Equipment(2), nullptr);
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);

  page->Select(Equipment(1), nullptr, false, 0);
  AnswerDialogs(answer);
  ASSERT_TRUE(Run(COVLPrimaryEquipmentsDeleteItemActionID));
  EXPECT_EQ(LinkRows(u"PrimaryEquipment_EnergyObject"_s), QStringList{u"2|3"_s});
  EXPECT_TRUE(LinkRows(u"PrimaryEquipment_DispatchersAuthority"_s).isEmpty());
  EXPECT_TRUE(LinkRows(u"PrimaryEquipment_TechnologicalAuthority"_s).isEmpty());
  EXPECT_EQ(Equipment(1), nullptr);
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
  ASSERT_TRUE(Run(COVLHUndoCommandActionID));
  EXPECT_EQ(LinkRows(u"PrimaryEquipment_DispatchersAuthority"_s).size(), 1)
      << "the undo brings the links back";
}

// Copy and edit exclude each other here: a group can be edited but not copied, and an item of the
// book can be copied but not edited through this command.
TEST_P(ComplexPagesTest, CopyAndEditElementFollowTheSelectedClass) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLEnergyObjectsClassifierForm>();
  ASSERT_NE(page, nullptr);
  TCustomContextCommand* copy = Command(COVLHCopyCommandActionID);
  TCustomContextCommand* edit = Command(COVLEditElementCommandActionID);
  TCustomContextCommand* expand = Command(COVLHSimpleClassifierExpandAllActionID);
  ASSERT_TRUE(copy && edit && expand);
  page->Select(System(2), nullptr, false, 0);
  EXPECT_FALSE(copy->Enabled());
  EXPECT_TRUE(edit->Enabled());
  page->Select(EnergyObject(1), nullptr, false, 0);
  EXPECT_TRUE(copy->Enabled());
  EXPECT_FALSE(edit->Enabled());
  ASSERT_TRUE(Run(COVLHCopyCommandActionID));
  // The suffix "копия" goes on both the identifier and the name, while the power system is taken
  // over unchanged as 2.
  EXPECT_EQ(
      Rows(
          u"SELECT \"Identifier\", \"Name\", \"TESNEnterpriseID\" FROM \"EnergyObject\" ORDER BY \"ID\" DESC"_s)
          .first(),
      u"ПС-1 копия|Подстанция 1 копия|2"_s);
  auto* copied = dynamic_cast<TOVLEnergyObject*>(page->GetSelection()->GetItem());
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, EnergyObject(1));
  // The copy is an object in its own right, so it must not share the GUID of its source.
  EXPECT_NE(copied->GetGUID(), EnergyObject(1)->GetGUID());
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
  EXPECT_TRUE(expand->Enabled());
  // Expanding has a meaning only in a tree, so the command is off on the list tab.
  page->Tabs()->setCurrentIndex(3);
  EXPECT_FALSE(expand->Enabled());
}

TEST_P(ComplexPagesTest, TheTypeSelectionIsForgottenAndTheOthersAreRemembered) {
  if (!IsInstalled()) return;
  TScopedUserSetting<bool> save(&TOVLUserSettings::SaveFilterState, &TOVLUserSettings::SetSaveFilterState,
                                true);
  // Selections saved by an earlier test would otherwise already be in the panel.
  FilterStateService()->Clear();
  ASSERT_NE(Open<TOVLEnergyObjectsClassifierForm>(), nullptr);
  auto* panel = dynamic_cast<TOVLComplexFilterForm*>(OVLPageFormController()->GetActiveFilterPage());
  ASSERT_NE(panel, nullptr);
  // Setting the item alone does not count as a choice by the user, so the change event is raised
  // by hand, as the popup would after a pick.
  auto choose = [panel](const QString& AName, TBaseClassifierItem* AnItem) {
    panel->Popup(AName)->SetSelectedItem(AnItem);
    panel->Popup(AName)->RaiseOnChange();
  };
  choose(u"pedTESNEnterprise"_s, System(4));
  choose(u"pedTypes"_s, ClassifiersController()->Get<TOVLEnergyObjectTypes>()->GetItemByID(1));
  choose(u"pedManaging"_s, Organization(2));
  EXPECT_TRUE(panel->OkButton()->isChecked()) << "a change turns the filter on";

  ASSERT_NE(Open<TOVLPrimaryEquipmentClassifierForm>(), nullptr);
  auto* equipmentPanel = dynamic_cast<TOVLComplexFilterForm*>(OVLPageFormController()->GetActiveFilterPage());
  ASSERT_NE(equipmentPanel, nullptr);
  // The popup has the same name in both panels, and the choice made on one page appears in the
  // other.
  EXPECT_EQ(equipmentPanel->SelectionOf(u"pedTESNEnterprise"_s).ToArray(),
            QList<TBaseClassifierItem*>{System(4)})
      << "the next page's panel starts with the remembered systems";
  EXPECT_TRUE(equipmentPanel->CheckBox(u"chbShowEmptyFields"_s)->isChecked());

  ASSERT_NE(Open<TOVLEnergyObjectsClassifierForm>(), nullptr);
  // The panel is fetched again after the page change, because the old pointer need not be the form
  // now active.
  panel = dynamic_cast<TOVLComplexFilterForm*>(OVLPageFormController()->GetActiveFilterPage());
  EXPECT_EQ(panel->SelectionOf(u"pedTESNEnterprise"_s).ToArray(), QList<TBaseClassifierItem*>{System(4)});
  EXPECT_EQ(panel->SelectionOf(u"pedManaging"_s).ToArray(), QList<TBaseClassifierItem*>{Organization(2)});
  EXPECT_EQ(panel->SelectionOf(u"pedTypes"_s).GetCount(), 0) << "the type is not remembered";
  // Getting the selections back is not the same as applying them: the filter stays off until the
  // user turns it on.
  EXPECT_FALSE(panel->OkButton()->isChecked());
}

TEST_P(ComplexPagesTest, TreeNodesShowTheBooksItemsFirstThenGroupsByTheirStoredOrder) {
  if (!IsInstalled()) return;
  // Тюмень is stored before Свердл although its name sorts after it.
  System(4)->SetSortOrder(0);
  // The enterprise Екб groups ПС-4 beside ПС-1 and ПС-2 under Свердл.
  EnergyObject(4)->SetTESNEnterprise(System(3));
  auto* page = Open<TOVLEnergyObjectsClassifierForm>();
  ASSERT_NE(page, nullptr);
  // The changes above were made before the page was opened, so the tree is filled with them from
  // the start.
  TOVLTreeList* tree = page->Tree(0);
  // No column chosen, whatever layout an earlier run left behind.
  tree->sortByColumn(-1, Qt::AscendingOrder);
  tree->expandAll();
  // The shown children of the node titled AParent (the roots for none).
  const auto children = [&](const QString& AParent) {
    QModelIndex parent;
    // Searches depth first and stops at the first node with that title. It is a std::function
    // because a lambda has no name of its own to call itself by.
    const std::function<bool(const QModelIndex&)> find = [&](const QModelIndex& ANode) {
      for (int position = 0; position < tree->ChildCount(ANode); ++position) {
        const QModelIndex child = tree->Child(ANode, position);
        if (child.data().toString() == AParent) parent = child;
        if (parent.isValid() || find(child)) return true;
      }
      return false;
    };
    // An unknown title gives an empty list. Without this the invalid parent would make the
    // function return the roots.
    if (!AParent.isEmpty() && !find({})) return QStringList();
    QStringList names;
    for (int position = 0; position < tree->ChildCount(parent); ++position)
      names << tree->Child(parent, position).data().toString();
    return names;
  };
  EXPECT_EQ(children(u"ОЭС"_s), (QStringList{u"Тюмень"_s, u"Свердл"_s}));
  // Екб would come first by name, yet it is a group and so follows the book's own items.
  EXPECT_EQ(children(u"Свердл"_s), (QStringList{u"ПС-1"_s, u"ПС-2"_s, u"Екб"_s}));
  // A header sort orders the book's items by the column, the groups keep their place after them.
  tree->sortByColumn(0, Qt::DescendingOrder);
  // Descending order swaps ПС-1 and ПС-2 only. If the sort covered groups as well, Екб could end
  // up among the items.
  EXPECT_EQ(children(u"Свердл"_s), (QStringList{u"ПС-2"_s, u"ПС-1"_s, u"Екб"_s}));
  EXPECT_EQ(children(u"Екб"_s), QStringList{u"ПС-4"_s});
  // Column -1 means no sorting, and the stored order has to come back without a refill.
  tree->sortByColumn(-1, Qt::AscendingOrder);
  EXPECT_EQ(children(u"ОЭС"_s), (QStringList{u"Тюмень"_s, u"Свердл"_s}));
}

// Instantiates the TEST_P bodies above, which would not run on their own.
OVL_INSTANTIATE_DB_SUITE(ComplexPagesTest);

}  // namespace
