// The pages that narrow their lists by the grouping and the equipment chosen on the same form, the card
// view and the pages it hides, and the equipment check grids with their energy objects.

#include "reports/ReportSettingsPagesFixture.h"

#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPostedMessages.h"
#include "support/OVLViewRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// DataSource holds the full list and model() what the search leaves of it, so AShownOnly decides
// whether the search text has an effect on the result.
QStringList Rows(TOVLGridView* AGrid, bool AShownOnly = false) {
  return OVLModelRows(AShownOnly ? AGrid->model() : AGrid->DataSource(), 1);
}

// The filter delay is a static setting shared by all tests of the process. It is shortened after
// the base set-up and put back before the base tear-down.
class ReportDependentPagesTest : public ReportSettingsPagesFixture {
 protected:
  void SetUp() override {
    ReportSettingsPagesFixture::SetUp();
    // In milliseconds: the tests wait three such intervals, 60 ms, for a typed search to take
    // effect.
    TOVLTimerIntervals::SetFilterApply(20);
  }
  void TearDown() override {
    TOVLTimerIntervals::Reset();
    ReportSettingsPagesFixture::TearDown();
  }
  // Ticks only these items of the grouping tree.
  static void Choose(TGroupViewReportSettingsPage* APage,
                     std::initializer_list<TBaseClassifierItem*> AnItems) {
    // The set replaces the earlier ticks as a whole. Change is then called by hand to pass the new
    // choice on to the pages that follow; a test that reads just the grouping page can do without
    // it.
    TOVLSelectedItems items;
    for (TBaseClassifierItem* item : AnItems) items.AddItem(item);
    APage->CurrentPopup()->SetSelectedItems(&items);
    APage->Change();
  }
};

// Two items without an energy object are added to show the difference: equipment keeps empty
// brackets, "Т-1 ()", while a function without a device gets no brackets at all.
TEST_F(ReportDependentPagesTest, EquipmentGridsShowTheEnergyObjectsButSearchTheirOwnText) {
  auto* bare = OVLNewEquipment(*Book<TOVLPrimaryEquipments>(), u"Т-1"_s, Buses, Kv110, {}, NextID());
  (void)bare;
  auto* loose = OVLNewFunction(*Book<TOVLSecondEquipments>(), nullptr, Distance, {}, NextID());
  (void)loose;
  TOVLPrimaryEquipmentPopupCheckGrid equipment(nullptr, true, true, {}, {},
                                               TOVLPrimaryEquipments::ClassInfo());
  TOVLSecondEquipmentPopupCheckGrid functions(nullptr, {});
  equipment.UpdateControl();
  functions.UpdateControl();
  EXPECT_EQ(Rows(equipment.Grid()), (QStringList{u"Л-1 (ПС-1, ПС-2)"_s, u"СШ-2 (ПС-2)"_s, u"Т-1 ()"_s}));
  EXPECT_EQ(Rows(functions.Grid()),
            (QStringList{u"ДЗ ШЭ-1 (ШЭ2607) (ПС-1)"_s, u"АЧР ШЭ-2 (ШЭ2607) (ПС-2)"_s, u"ДЗ"_s}));

  equipment.show();
  // Two rows show ПС-2 in brackets, yet the search must find neither, because the energy objects
  // are not part of the searched text.
  equipment.SearchEdit()->setText(u"ПС-2"_s);
  // The search is applied by a timer, so reading the grid straight after setText would still give
  // the old rows.
  QTest::qWait(TOVLTimerIntervals::FilterApply() * 3);
  EXPECT_EQ(Rows(equipment.Grid(), true), QStringList());
  // Small letters find "СШ-2": the search does not look at case.
  equipment.SearchEdit()->setText(u"сш"_s);
  QTest::qWait(TOVLTimerIntervals::FilterApply() * 3);
  EXPECT_EQ(Rows(equipment.Grid(), true), QStringList{u"СШ-2 (ПС-2)"_s});

  // Unticking the box while open changes the texts at once and keeps the ticks.
  functions.show();
  // One function is unticked first. Two ticked items after the box changes then prove that the
  // ticks were carried over and not reset to all.
  functions.DataSource()->CheckItem(FunctionA, false);
  functions.ShowEnergyObjectBox()->setChecked(false);
  EXPECT_EQ(Rows(functions.Grid()), (QStringList{u"ДЗ ШЭ-1 (ШЭ2607)"_s, u"АЧР ШЭ-2 (ШЭ2607)"_s, u"ДЗ"_s}));
  EXPECT_EQ(OVLTexts(functions.GetSelectedItems()), (QStringList{u"АЧР ШЭ-2 (ШЭ2607)"_s, u"ДЗ"_s}));
  // The search for "сш" is still in force, so one row remains and just its text loses the
  // brackets.
  equipment.ShowEnergyObjectsBox()->setChecked(false);
  EXPECT_EQ(Rows(equipment.Grid(), true), QStringList{u"СШ-2"_s});
}

// A ticked enterprise stands for all its energy objects, and ticking one of them as well neither
// narrows the branch nor lists the object twice. The result follows the order of the tree, which
// puts ПС-3 before ПС-2.
TEST_F(ReportDependentPagesTest, GroupingGivesTheEnergyObjectsOfItsTickedBranches) {
  // Stands under the same enterprise as ПС-1, so that a branch holds two objects and "enterprise
  // and one object" differs from the object alone.
  auto* third = OVLNewEnergyObject(*Book<TOVLEnergyObjects>(), u"ПС-3"_s, u"ПС-3 полное"_s, Substation,
                                   Sverdl, Owner, Dispatcher, Kv110, NextID());
  MakeForm({rspGroupView});
  auto* grouping = Page<TGroupViewReportSettingsPage>();
  struct TCase {
    const char* Name;
    QList<TBaseClassifierItem*> Ticked;
    QStringList Objects;
  };
  const TCase cases[] = {
      {"everything", {}, {u"ПС-1"_s, u"ПС-3"_s, u"ПС-2"_s}},
      {"enterprise alone", {Sverdl}, {u"ПС-1"_s, u"ПС-3"_s}},
      {"enterprise and one object", {Sverdl, third}, {u"ПС-1"_s, u"ПС-3"_s}},
      {"one object", {Second}, {u"ПС-2"_s}},
  };
  for (const TCase& c : cases) {
    // An empty list leaves the ticks as the form made them, which is everything. That case has to
    // stay first, since each later one replaces the ticks.
    if (!c.Ticked.isEmpty()) {
      TOVLSelectedItems items;
      for (TBaseClassifierItem* item : c.Ticked) items.AddItem(item);
      grouping->CurrentPopup()->SetSelectedItems(&items);
    }
    // The list is owned by the returned pointer and lives to the end of this statement, long
    // enough for OVLTexts to copy the texts out.
    EXPECT_EQ(OVLTexts(grouping->GetEnergyObjectForFiltering().get()), c.Objects) << c.Name;
  }

  // Another grouping: the owner's tree, fully ticked again, and a change for the pages that follow.
  int changes = 0;
  // Subscribed after the cases above, so the count covers the change of grouping alone.
  grouping->AddOnChangeSubscription([&](TBaseReportSettingsPage*) { ++changes; });
  grouping->GroupTypeBox()->setCurrentIndex(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(grouping->GetGroupType(), TOVLEnergyObjectsGroupType::ByManagingOrganization);
  // The owner and three substations make four items, the same four that the filled data counts
  // below.
  EXPECT_EQ(OVLTexts(grouping->GetSelectedItems()),
            (QStringList{u"Владелец"_s, u"ПС-1"_s, u"ПС-2"_s, u"ПС-3"_s}));
  TOVLBaseReportData data;
  grouping->FillReportData(&data);
  EXPECT_EQ(data.GetEnergyObjectGroupType(), TOVLEnergyObjectsGroupType::ByManagingOrganization);
  EXPECT_EQ(data.GetEnergyObjectGroupItems()->GetCount(), 4);
  // The data holds the address of the popup's own view, not a copy, so it must not be used after
  // the page is gone.
  EXPECT_EQ(data.GetHierarchyView(), &grouping->CurrentPopup()->View());
  EXPECT_EQ(data.GetTreeSelectionMode(), tsmSingleItem);
}

TEST_F(ReportDependentPagesTest, GroupingFollowsTheEnergyObjectTypes) {
  MakeForm({rspEnergyObjectType, rspGroupView});
  auto* types = Page<TEnergyObjectTypeReportSettingsPage>();
  TOVLSelectedItems plants;
  plants.AddItem(Plant);
  types->Popup()->SetSelectedItems(&plants);
  types->Change();
  auto* grouping = Page<TGroupViewReportSettingsPage>();
  // The grouping is still marked as needing an update, but the read below already gives the
  // narrowed list: a reader need not refresh the page first.
  EXPECT_TRUE(grouping->IsNeedUpdate());
  EXPECT_EQ(OVLTexts(grouping->GetEnergyObjectForFiltering().get()), QStringList{u"ПС-2"_s});
}

// Each step narrows one source and reads the dependent pages at once, with no refresh between.
// Equipment is read through GetSelectedItems and functions through FillReportData, so both ways
// out of a page are covered.
TEST_F(ReportDependentPagesTest, EquipmentAndFunctionsFollowGroupingVoltageAndGroups) {
  MakeForm({rspGroupView, rspVoltage, rspEquipmentGroups, rspPrimaryEquipment, rspSecondEquipment});
  auto* grouping = Page<TGroupViewReportSettingsPage>();
  auto* equipment = Page<TPrimaryEquipmentReportSettingsPage>();
  auto* functions = Page<TSecondEquipmentReportSettingsPage>();
  EXPECT_EQ(OVLTexts(equipment->GetSelectedItems().get()), (QStringList{u"Л-1"_s, u"СШ-2"_s}));

  Choose(grouping, {First});  // the line touches ПС-1, the bus does not
  EXPECT_EQ(OVLTexts(equipment->GetSelectedItems().get()), QStringList{u"Л-1"_s});
  TOVLBaseReportData data;
  functions->FillReportData(&data);
  EXPECT_EQ(OVLTexts(data.GetSecondEquipments()), QStringList{u"ДЗ ШЭ-1 (ШЭ2607)"_s});

  // Ticking both enterprises lifts the limit to ПС-1, so what is missing afterwards is missing
  // because of the voltage.
  Choose(grouping, {Sverdl, Perm});
  // Without 110 kV the line Л-1 and the function ДЗ drop out; the bus СШ-2 and АЧР stay.
  Page<TVoltageReportSettingsPage>()->Popup()->DataSource()->CheckItem(Kv110, false);
  EXPECT_EQ(OVLTexts(equipment->GetSelectedItems().get()), QStringList{u"СШ-2"_s});
  functions->FillReportData(&data);
  EXPECT_EQ(OVLTexts(data.GetSecondEquipments()), QStringList{u"АЧР ШЭ-2 (ШЭ2607)"_s});
  EXPECT_EQ(data.GetSecondEquipmentDisplayText(), u"АЧР ШЭ-2 (ШЭ2607)"_s);

  // A custom report keeps the equipment in its extended part.
  TOVLCustomReportData custom;
  // The same page writes to a different place by the type of the data: for a custom report the
  // extended part gets the list and the base list stays null.
  equipment->FillReportData(&custom);
  EXPECT_EQ(OVLTexts(custom.GetExtendedData()->GetPrimaryEquipments()), QStringList{u"СШ-2"_s});
  EXPECT_EQ(custom.GetPrimaryEquipments(), nullptr);
}

// With a grouping page on the form the stray substation would drop its equipment from the lists.
// Neither form here has one, so ШЭ-9 and КЛ-9 must appear.
TEST_F(ReportDependentPagesTest, WithoutGroupingNoEnergyObjectIsTested) {
  // Energy objects of no power system: no grouping tree would show them.
  auto* stray = OVLNewEnergyObject(*Book<TOVLEnergyObjects>(), u"ПС-9"_s, u"ПС-9"_s, Substation, nullptr,
                                   Owner, Dispatcher, Kv110, NextID());
  auto* cable = OVLNewEquipment(*Book<TOVLPrimaryEquipments>(), u"КЛ-9"_s, Lines, Kv110, {stray}, NextID());
  auto* device = OVLNewDevice(*Book<TOVLSecondEquipmentPanels>(), u"ШЭ-9"_s, PanelName, stray, NextID());
  OVLNewFunction(*Book<TOVLSecondEquipments>(), device, Distance, {cable}, NextID());
  // Has no device and so no execution to match, which keeps it out of both lists below.
  auto* loose = OVLNewFunction(*Book<TOVLSecondEquipments>(), nullptr, Distance, {}, NextID());
  (void)loose;
  // The pages of the export for analysis: every function with a device of a ticked execution and a
  // standard function of a ticked registration group counts.
  MakeForm({rspDate, rspVoltage, rspRegistrationGroup, rspExecution, rspSecondEquipment});
  TOVLBaseReportData data;
  Page<TSecondEquipmentReportSettingsPage>()->FillReportData(&data);
  EXPECT_EQ(OVLTexts(data.GetSecondEquipments()),
            (QStringList{u"ДЗ ШЭ-1 (ШЭ2607)"_s, u"АЧР ШЭ-2 (ШЭ2607)"_s, u"ДЗ ШЭ-9 (ШЭ2607)"_s}));
  Page<TRegistrationGroupReportSettingsPage>()->Popup()->DataSource()->CheckItem(Automation, false);
  // The same data object is filled again: three functions become two, so a filling replaces the
  // earlier list and does not add to it.
  Page<TSecondEquipmentReportSettingsPage>()->FillReportData(&data);
  EXPECT_EQ(OVLTexts(data.GetSecondEquipments()),
            (QStringList{u"ДЗ ШЭ-1 (ШЭ2607)"_s, u"ДЗ ШЭ-9 (ШЭ2607)"_s}));
  // The second form is made in the same test, so the first one's pages are deleted, and the list
  // is cleared because qDeleteAll leaves the dead pointers in it.
  qDeleteAll(Pages);
  Pages.clear();

  MakeForm({rspPrimaryEquipment});
  EXPECT_EQ(OVLTexts(Page<TPrimaryEquipmentReportSettingsPage>()->GetSelectedItems().get()),
            (QStringList{u"Л-1"_s, u"СШ-2"_s, u"КЛ-9"_s}));
}

TEST_F(ReportDependentPagesTest, CardViewSwitchesListsAndHidesPagesPerView) {
  auto* complex = OVLNamedItem<TOVLSecondEquipmentType>(Book<TOVLSecondEquipmentTypeClassifier>()->Add(),
                                                        u"КА"_s, NextID());
  // The type is given to a device before the form is made, so the first card view has one entry to
  // show.
  DeviceA->AddSecondEquipmentType(complex);
  MakeForm({rspGroupView, rspPrimaryEquipment, rspCardView});
  auto* view = Page<TCardViewReportSettingsPage>();
  EXPECT_EQ(view->GetCardViewType(), cvSecondEquipmentTypeCard);
  EXPECT_EQ(OVLTexts(view->GetSelectedItems()), QStringList{u"КА"_s});

  // The data is filled before the view is switched, to show that the switch itself leaves data
  // already written alone.
  int changes = 0;
  view->AddOnChangeSubscription([&](TBaseReportSettingsPage*) { ++changes; });
  TOVLBaseReportData data;
  view->FillReportData(&data);
  view->CardViewTypeBox()->setCurrentIndex(2);
  EXPECT_EQ(changes, 1);
  // Nothing written changes until the next filling; the new list starts fully ticked.
  EXPECT_EQ(data.GetCardViewType(), cvSecondEquipmentTypeCard);
  EXPECT_EQ(OVLTexts(view->GetSelectedItems()), (QStringList{u"ДЗ ШЭ-1 (ШЭ2607)"_s, u"АЧР ШЭ-2 (ШЭ2607)"_s}));
  // The list of the card view follows the grouping too: with ПС-1 alone ticked, one of the two
  // functions is left.
  Choose(Page<TGroupViewReportSettingsPage>(), {First});
  view->FillReportData(&data);
  EXPECT_EQ(data.GetCardViewType(), cvFunctionCard);
  EXPECT_EQ(OVLTexts(data.GetCardViewItems()), QStringList{u"ДЗ ШЭ-1 (ШЭ2607)"_s});

  // All page kinds that a view may hide, with the date and the card view itself, which stay in
  // each of the three views. The result keeps the order of this list.
  const TOVLReportSettingsPageTypeList kinds{rspDate,         rspSecondEquipment,      rspSecondEquipmentType,
                                             rspPanelNameOVL, rspSecondEquipmentNames, rspSE,
                                             rspCardView};
  struct TCase {
    TOVLCardViewType View;
    TOVLReportSettingsPageTypeList Shown;
  };
  const TCase cases[] = {
      {cvFunctionCard, {rspDate, rspSecondEquipment, rspSecondEquipmentNames, rspSE, rspCardView}},
      {cvSecondEquipmentCard, {rspDate, rspPanelNameOVL, rspCardView}},
      {cvSecondEquipmentTypeCard, {rspDate, rspSecondEquipmentType, rspCardView}},
  };
  for (const TCase& c : cases) EXPECT_EQ(OVLVisibleSettingsPageTypes(kinds, c.View), c.Shown) << c.View;
}

}  // namespace
