// The complex page base and its view objects, on a stand-in page over energy objects grouped under their
// power systems (one object under two systems), hosted by the page host view.

#include "Classifiers/BaseFilterDataU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLExpandDataControllerU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "Shell/CustomComplexPageFormU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"

#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPostedMessages.h"
#include "platform/widgets/OVLTreeList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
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
  int Befores = 0;
  void Clear() override { Accepted.clear(); }
  void BeforeFilterItems() override { ++Befores; }
  bool DoFilterItem(TBaseClassifierItem* AnItem) override {
    // Criteria that are off pass everything, as every page's criteria do.
    if (!FEnabled) return true;
    if (auto* object = ObjectCast<TOVLEnergyObject>(AnItem)) return Accepted.contains(object->GetShortName());
    return AcceptGroups;
  }
  bool DoFilterNewItem(TBaseClassifierItem* AnItem) override { return DoFilterItem(AnItem); }
};

class TViewSource final : public TOVLCustomSimpleHierarchyViewDataSource {
 public:
  THierarchyView View;

 protected:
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
    return static_cast<TOVLEnergyObject*>(GetRecordItem(ARecordIndex))->GetShortName();
  }
};

// The tree of the page: each pair (system, objects) is one root with those children.
using TLayout = QList<std::pair<TOVLTESNEnterprise*, QList<TOVLEnergyObject*>>>;

class TTestComplexPage final : public TCustomComplexPageForm {
  OVL_CLASS(TTestComplexPage)
 public:
  static TClass ServicedClass() { return TOVLEnergyObjects::ClassInfo(); }
  static QString GetName() { return u"Энергообъекты"_s; }
  static inline TLayout Layout;

  TTestComplexPage() {
    auto* column = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    Tree = new TOVLTreeList(Tabs);
    Grid = new TOVLGridView(Tabs);
    Tabs->addTab(Tree, u"По территории"_s);
    Tabs->addTab(Grid, u"Список"_s);
    column->addWidget(Tabs);
    FFilterData = Filter = new TTestFilterData();
    Tree->SetDataSource(&TreeSource);
    Grid->SetDataSource(&GridSource);
    Grid->SetRecordFilter(
        [this](int ARecord, const QModelIndex&) { return DoFilterDataControllerRecord(ARecord); });
    connect(Tree, &TOVLTreeList::FocusedNodeChanged, this, [this] { RefreshCommandsAndEditValues(); });
    connect(Tree, &TOVLTreeList::NodeExpandedChanged, this,
            [this](const QModelIndex& ANode, bool AnExpanded) { SetNodeExpanded(ANode, 0, AnExpanded); });
  }
  ~TTestComplexPage() override { delete Filter; }

  int GetTreeViewIndex() override { return Tabs->currentIndex(); }
  QAbstractItemView* GetActiveUIComponent() override {
    return Tabs->currentIndex() == 0 ? static_cast<QAbstractItemView*>(Tree) : Grid;
  }
  bool CanItemExpand(TBaseClassifierItem* AnItem) override { return AnItem->Is<TOVLTESNEnterprise>(); }
  void UpdateDataSources() override {
    TreeSource.View.Clear();
    for (const auto& [system, objects] : Layout) {
      THierarchyViewItem* root =
          TreeSource.View.AddRootItem(std::make_unique<THierarchyViewItem>(nullptr, system));
      for (TOVLEnergyObject* object : objects)
        root->AddItem(std::make_unique<THierarchyViewItem>(root, object));
    }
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
  static inline QSet<QString> Wanted;
  TTestComplexFilterForm() {
    auto* column = new QVBoxLayout(this);
    Indicator = new QWidget(this);
    Ok = new QToolButton(this);
    Ok->setObjectName(u"btnOkFilter"_s);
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
    static_cast<TTestFilterData*>(AFilterData)->Accepted = Wanted;
  }
};
OVL_DEFINE_CLASS(TTestComplexFilterForm, TCustomComplexFilterForm)

class TTestComplexEditForm final : public TCustomComplexEditValuesForm<TOVLEnergyObject> {
  OVL_CLASS(TTestComplexEditForm)
 public:
  static TClass ServicedClass() { return TOVLEnergyObjects::ClassInfo(); }
  void UpdateControls(const std::shared_ptr<ISelectionData>& ASelection) override {
    SetSelectionData(ASelection);
    ++Updates;
  }
  int Updates = 0;
};
OVL_DEFINE_CLASS(TTestComplexEditForm, TCustomEditValuesForm)

// Runs the event loop until APredicate holds, for at most five seconds.
void WaitFor(const std::function<bool()>& APredicate) {
  QElapsedTimer clock;
  clock.start();
  while (!APredicate() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

class ComplexPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TBaseClassifier::Register<TOVLTESNEnterprises>();
    TBaseClassifier::Register<TOVLEnergyObjects>();
    Systems = ClassifiersController()->Get<TOVLTESNEnterprises>();
    Objects = ClassifiersController()->Get<TOVLEnergyObjects>();
    S1 = System(u"ЭС-1"_s, 1);
    S2 = System(u"ЭС-2"_s, 2);
    E1 = Object(u"ПС-1"_s, 11);
    E2 = Object(u"ПС-2"_s, 12);
    E3 = Object(u"ПС-3"_s, 13);
    TTestComplexPage::Layout = {{S1, {E1, E2}}, {S2, {E2, E3}}};
    TCustomPageForm::Register<TTestComplexPage>();
    TCustomFilterForm::Register<TTestComplexFilterForm>();
    TCustomEditValuesForm::Register<TTestComplexEditForm>();
    View = std::make_unique<TClientViewForm>(nullptr, true, true, true);
    View->resize(900, 600);
    View->show();
    Page =
        static_cast<TTestComplexPage*>(OVLPageFormController()->GetPageByServicedClass(Objects->ClassType()));
    View->ActivatePage(Page);
    Tree = Page->Tree;
  }
  void TearDown() override {
    View.reset();
    TCustomPageForm::Unregister(TTestComplexPage::ClassInfo());
    TCustomFilterForm::UnRegister(TTestComplexFilterForm::ClassInfo());
    TCustomEditValuesForm::UnRegister(TTestComplexEditForm::ClassInfo());
    TOVLExpandDataController::ReleaseInstance();
    ClassifiersController()->Clear();
    TOVLTimerIntervals::Reset();
  }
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
    for (int row = 0; row < Page->TreeSource.rowCount(); ++row) {
      const QModelIndex node = Page->TreeSource.index(row, 0);
      if (TCustomComplexPageForm::GetClassifierItemFromNode(node) == ASystem) return node;
    }
    return {};
  }
  QModelIndex Node(TBaseClassifierItem* ASystem, TBaseClassifierItem* AnObject) const {
    const QModelIndex root = Root(ASystem);
    for (int row = 0; row < Page->TreeSource.rowCount(root); ++row) {
      const QModelIndex node = Page->TreeSource.index(row, 0, root);
      if (TCustomComplexPageForm::GetClassifierItemFromNode(node) == AnObject) return node;
    }
    return {};
  }
  bool Shown(const QModelIndex& ANode) const { return Tree->FromSource(ANode).isValid(); }
  TTreeListUIHelper* TreeHelper() { return dynamic_cast<TTreeListUIHelper*>(Page->UIHelper()); }
  void FilterOn(const QSet<QString>& AWanted) {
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
  OVLExpandDataController()
      ->GetExpandedData(Objects->ClassType(), 0)
      ->AddOrSetValue(S1->GetHashCode(), false);
  Page->AddSummaryFooter<TOVLEnergyObject>();
  Page->Filter->Befores = 0;
  FilterOn({u"ПС-1"_s});
  EXPECT_EQ(Page->Filter->Befores, 1);
  EXPECT_TRUE(Shown(Root(S1)));
  EXPECT_FALSE(Tree->IsNodeExpanded(Root(S1)));
  EXPECT_FALSE(Shown(Root(S2)));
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
  EXPECT_EQ(Tree->Footer()->Text(), u"3"_s);
  FilterOn({u"ПС-2"_s});
  EXPECT_EQ(Tree->Footer()->Text(), u"1"_s);
  EXPECT_TRUE(Shown(Root(S2)));
}

TEST_F(ComplexPageTest, AGroupWithoutPassingChildrenShowsOnlyWhenItPassesItself) {
  for (const bool acceptGroups : {false, true}) {
    Page->Filter->AcceptGroups = acceptGroups;
    FilterOn({u"ПС-3"_s});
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
    Page->Select(E2, c.Parent, false, c.Options);
    const std::shared_ptr<ISelectionData> selection = Page->GetSelection();
    EXPECT_EQ(selection->GetItem(), E2);
    EXPECT_EQ(selection->GetParents(), (QList<TBaseClassifierItem*>{c.ExpectedParent}));
  }
  // A parent it is never shown under leaves the focus where it was.
  Page->Select(E3, S1, false, 0);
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

  TTestComplexPage::Layout = {{S1, {E2}}, {S2, {E1, E2, E3}}};
  Page->UpdateData(false);
  Page->UpdateUI();
  TreeHelper()->RestoreSelectionState(Page->GetSavedSelectionState(), true);
  EXPECT_FALSE(Tree->FocusedNode().isValid());
  EXPECT_EQ(Tree->TopVisibleIndex(), 0);
  // Without the check the item is found under its new parent.
  TreeHelper()->RestoreSelectionState(Page->GetSavedSelectionState(), false);
  EXPECT_EQ(Page->GetSelection()->GetItem(), E1);
  EXPECT_EQ(Page->GetSelection()->GetParents(), (QList<TBaseClassifierItem*>{S2}));
}

TEST_F(ComplexPageTest, AnEditedItemThatFailsTheFilterTurnsTheFilterOffAndStaysFocused) {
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
  EXPECT_TRUE(Shown(Node(S1, E2)));
  EXPECT_EQ(Page->GetSelection()->GetItem(), E3);
  EXPECT_EQ(edit->GetItem(), E3);

  // With the filter on and the item still passing, the filter stays.
  TTestComplexFilterForm::Wanted = {u"ПС-30"_s};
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
  void UpdateControls(const std::shared_ptr<ISelectionData>&) override {}
};

TEST_F(ComplexPageTest, TheEditFormKeepsOnlyItemsOfExactlyItsClass) {
  TPlainEditForm<TOVLEnergyObject> exact;
  TPlainEditForm<TBaseNameClassifierItemWithGuid> base;
  const std::shared_ptr<ISelectionData> selection = CreateSelectionData(E1);
  exact.SetSelectionData(selection);
  base.SetSelectionData(selection);
  EXPECT_EQ(exact.GetItem(), E1);
  EXPECT_FALSE(base.GetHasSelectedItem());
  exact.SetSelectionData(CreateSelectionData(nullptr));
  EXPECT_FALSE(exact.GetHasSelectedItem());
}

class GridHelperTest : public ComplexPageTest {
 protected:
  void SetUp() override {
    ComplexPageTest::SetUp();
    Page->Tabs->setCurrentIndex(1);
    Helper = Page->UIHelper();
  }
  TBaseComplexPageFormUIHelper* Helper = nullptr;
};

TEST_F(GridHelperTest, AnItemOfAnotherBookFocusesNoRow) {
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
    Helper->SelectItemBeforeDelete();
    EXPECT_EQ(Page->Grid->FocusedRowIndex(), c.Expected);
  }
  // Filtering keeps the selected item focused while it passes, and focuses nothing when it does not.
  Page->Filter->Accepted = {u"ПС-1"_s, u"ПС-3"_s};
  Page->DoFilter(true);
  Helper->Select(E3, nullptr, 0, false);
  Page->Filter->Accepted = {u"ПС-3"_s};
  Page->DoFilter(true);
  EXPECT_EQ(Page->GetSelection()->GetItem(), E3);
  Page->Filter->Accepted = {u"ПС-1"_s};
  Page->DoFilter(true);
  EXPECT_EQ(Page->GetSelection()->GetItem(), nullptr);
}

}  // namespace
