// The export page in the main window over a seeded database: its tabs, the check column of the hosted
// pages, check and uncheck all within what the page shows, the marks of a primary equipment in the
// device-function view, and the export command with what the set holds afterwards.

#include "ClassifierScreens/OVLClassifierCommandsU.h"
#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Shell/CustomComplexPageFormU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "ClassifierScreens/OVLSecondEquipmentClassifierFormU.h"
#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLEventCardDataProviderU.h"
#include "EventScreens/OVLEventCardClassifierPageFormU.h"
#include "EventScreens/OVLEventScreensRegistrationU.h"
#include "ExchangeScreens/OVLExchangeScreensRegistrationU.h"
#include "ExchangeScreens/OVLExportCheckProxyModelU.h"
#include "ExchangeScreens/OVLExportFormU.h"
#include "ExchangeScreens/OVLExportPageFilterFormU.h"
#include "Shell/FilterStateServiceU.h"
#include "Shell/Popup/OVLPopupCheckGridFormU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "platform/widgets/OVLPostedMessages.h"
#include "Import/OVLExchangeRegistrationU.h"
#include "Import/OVLImportHelperU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "classifier_screens/ComplexBooksFixture.h"

#include "platform/messages/OVLFileDialogService.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLLayoutStorage.h"
#include "platform/widgets/OVLTreeList.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QToolButton>
#include <QProgressBar>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The delay in milliseconds before the filter panel applies a change during these tests; the waits
// below are multiples of it.
constexpr int KInterval = 40;

// Runs the event loop for about AMilliseconds.
void Wait(int AMilliseconds) {
  // Events are handled in slices of up to 5 ms instead of sleeping, because the filter's timer and
  // the posted messages need a running loop to arrive.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < AMilliseconds) QApplication::processEvents(QEventLoop::AllEvents, 5);
  // One more round picks up what was posted while the last slice was running.
  QApplication::processEvents();
}

// Beside the complex books: functions ДЗ (1) and ТЗНП (2) of ШЭ-1 on Л-1, ДЗ (3) of ШЭ-3 on Т-1; four
// event cards, two in March 2026 (1 on Л-1 with a function card, 2 on Т-1), one in April (3), one in
// February (4); each card has one function card.
const char16_t KSeed[] =
    uR"sql(
  INSERT INTO "Execution" ("ID", "Name", "Identifier") VALUES (1, 'Шкаф', 'Шкаф');
  INSERT INTO "PanelName" ("ID", "Name", "Identifier", "Actual", "ExecutionID") VALUES (1, 'ШЭ2607', 'ШЭ2607', TRUE, 1);
  INSERT INTO "RegistrationGroup" ("ID", "Name", "Identifier", "Actual") VALUES (1, 'Релейная защита', 'РЗ', TRUE);
  INSERT INTO "SecondEquipmentNames" ("ID", "Name", "Identifier", "RegistrationGroupID") VALUES (1, 'ДЗ', 'ДЗ', 1);
  INSERT INTO "SecondEquipmentNames" ("ID", "Name", "Identifier", "RegistrationGroupID") VALUES (2, 'ТЗНП', 'ТЗНП', 1);
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID", "DispatchersManagementID", "TechnologyManagementID", "KitValue")
    VALUES (1, 'ШЭ-1', 'ШЭ-1', 1, 1, 3, 1, '-');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID", "DispatchersManagementID", "TechnologyManagementID", "KitValue")
    VALUES (3, 'ШЭ-3', 'ШЭ-3', 1, 3, 4, 2, '-');
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "GUID", "IsPairEquipment", "SecondEquipmentPanelID", "SecondEquipmentNameID")
    VALUES (1, 'Дистанционная', 'ДЗ ШЭ-1', '{33333333-0000-0000-0000-000000000001}', FALSE, 1, 1);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "GUID", "IsPairEquipment", "SecondEquipmentPanelID", "SecondEquipmentNameID")
    VALUES (2, 'Нулевая', 'ТЗНП ШЭ-1', '{33333333-0000-0000-0000-000000000002}', FALSE, 1, 2);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "GUID", "IsPairEquipment", "SecondEquipmentPanelID", "SecondEquipmentNameID")
    VALUES (3, 'Дистанционная', 'ДЗ ШЭ-3', '{33333333-0000-0000-0000-000000000003}', FALSE, 3, 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (1, 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (2, 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (3, 2);
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (1, 'Правильная', 'П');
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (2, 'Ложная', 'НЛ');
  INSERT INTO "Estimation" ("ID", "Name", "Identifier") VALUES (3, 'Отказ', 'НО');
  INSERT INTO "EventCard" ("ID", "Timestamp", "GUID", "PrimaryEquipmentID", "Description", "NeedCorrect") VALUES (1, '2026-03-05 10:00:00', '{44444444-0000-0000-0000-000000000001}', 1, 'Отключение Л-1', FALSE);
  INSERT INTO "EventCard" ("ID", "Timestamp", "GUID", "PrimaryEquipmentID", "Description", "NeedCorrect") VALUES (2, '2026-03-28 23:00:00', '{44444444-0000-0000-0000-000000000002}', 2, 'Отключение Т-1', FALSE);
  INSERT INTO "EventCard" ("ID", "Timestamp", "GUID", "PrimaryEquipmentID", "Description", "NeedCorrect") VALUES (3, '2026-04-01 08:00:00', '{44444444-0000-0000-0000-000000000003}', 1, 'Апрель', FALSE);
  INSERT INTO "EventCard" ("ID", "Timestamp", "GUID", "PrimaryEquipmentID", "Description", "NeedCorrect") VALUES (4, '2026-02-27 08:00:00', '{44444444-0000-0000-0000-000000000004}', 2, 'Февраль', FALSE);
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID", "GUID") VALUES (1, 1, 1, 1, FALSE, 1, '{55555555-0000-0000-0000-000000000001}');
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID", "GUID") VALUES (2, 2, 1, 3, FALSE, 2, '{55555555-0000-0000-0000-000000000002}');
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID", "GUID") VALUES (3, 3, 1, 1, FALSE, 1, '{55555555-0000-0000-0000-000000000003}');
  INSERT INTO "FunctionCard" ("ID", "EventCardID", "Number", "SecondEquipmentID", "RepeatedAction", "EstimationID", "GUID") VALUES (4, 4, 1, 3, FALSE, 3, '{55555555-0000-0000-0000-000000000004}');
)sql";

// The tables of KSeed whose rows carry an explicit ID, parents before the tables that refer to
// them. The link table between functions and primary equipment has no ID column and is not listed.
const QStringList KSeededTables = {u"Execution"_s,
                                   u"PanelName"_s,
                                   u"RegistrationGroup"_s,
                                   u"SecondEquipmentNames"_s,
                                   u"SecondEquipmentPanel"_s,
                                   u"SecondEquipment"_s,
                                   u"Estimation"_s,
                                   u"EventCard"_s,
                                   u"FunctionCard"_s};

// Opens the main window on the export page over the seeded books before a test and takes
// everything down afterwards. The marks, the remembered filters and the user settings are shared
// by the whole program, so what a test leaves in them would reach the next one; SetUp and TearDown
// therefore both clear state.
class ExportPageTest : public TComplexBooksTest {
 protected:
  // Class registration lasts for the whole program, so the static flag keeps a repeated run of the
  // suite from registering the screens twice.
  static void SetUpTestSuite() {
    TComplexBooksTest::SetUpTestSuite();
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterShellClasses();
    RegisterClassifierScreensClasses();
    RegisterEventScreensClasses();
    // Once per program: other suites may have registered the exchange already.
    if (!OVLImportHelper()->GetImportProcessor(TOVLEnergyObject::ClassInfo())) RegisterExchangeClasses();
    RegisterExchangeScreensClasses();
  }
  ExportPageTest() : TComplexBooksTest(QString::fromUtf16(KSeed), KSeededTables) {}
  void SetUp() override {
    TComplexBooksTest::SetUp();
    // Without an installed database no window is opened and Form and Panel stay null, which is why
    // each test begins with the same check.
    if (!IsInstalled()) return;
    // Layouts and settings go to a temporary folder, so a run neither reads nor changes those of
    // the person running it.
    TDisplaySettingStoreService::SetClientSettingsFileName(FDir.filePath(u"ClientSettings.ini"_s));
    TOVLTimerIntervals::SetFilterApply(KInterval);
    // Has to come before Open, since the panel fills itself from the remembered state when it is
    // shown.
    FilterStateService()->Clear();
    Open();
  }
  // Shows the window, activates the page and picks up its form and filter panel. A failed ASSERT
  // here is a fatal failure during SetUp, after which the framework does not run the test body.
  void Open() {
    FWindow = std::make_unique<TMainForm>();
    FWindow->resize(1300, 800);
    FWindow->show();
    OVLPageFormController()->ActivatePage(TOVLExportForm::ClassInfo());
    QApplication::processEvents();
    // Not owned: the page belongs to the window and its controller.
    Form = dynamic_cast<TOVLExportForm*>(OVLPageFormController()->GetActivePage());
    ASSERT_NE(Form, nullptr);
    Panel = dynamic_cast<TOVLExportPageFilterForm*>(OVLPageFormController()->GetActiveFilterPage());
    ASSERT_NE(Panel, nullptr);
  }
  // Also runs when SetUp returned early, hence the check of FWindow. The window goes first, while
  // the books and services its pages use still exist; the base class, which set up the database,
  // goes last.
  void TearDown() override {
    if (FWindow) FWindow->close();
    FWindow.reset();
    TDisplaySettingStoreService::SetClientSettingsFileName({});
    TOVLTimerIntervals::Reset();
    OVLUserSettings()->SetSaveFilterState(false);
    OVLUserSettings()->SetUserOrganizationID(0);
    OVLUserSettings()->SetUserTESNEnterpriseID(0);
    FilterStateService()->Clear();
    // The set holds plain pointers to items of the books, so it is emptied before the base class
    // takes its turn.
    OVLExportHelper()->ClearExportedObjects();
    TOVLEventCardDataProvider::ReleaseInstance();
    TComplexBooksTest::TearDown();
  }

  // Shows the tab captioned ACaption and returns its hosted page.
  TCustomPageForm* ShowTab(const QString& ACaption) {
    // Tabs are found by caption, so the tests do not depend on their positions unless they mean
    // to.
    for (int i = 0; i < Form->pcMain->count(); ++i)
      if (Form->pcMain->tabText(i) == ACaption) {
        Form->pcMain->setCurrentIndex(i);
        // Lets the work triggered by the switch finish before the caller uses the page.
        QApplication::processEvents();
        return Form->GetCurrentClassifierPage();
      }
    // An ASSERT cannot be used in a function that returns a value. The failure is recorded and the
    // null result is left for the caller to check.
    ADD_FAILURE() << "no tab " << ACaption.toStdString();
    return nullptr;
  }
  TOVLEventCardClassifierForm* EventsPage() {
    // The cast passes a null page through, so a missing tab reaches the caller as null as well.
    return dynamic_cast<TOVLEventCardClassifierForm*>(ShowTab(u"События"_s));
  }
  static TOVLEventCard* Card(int AnID) {
    return static_cast<TOVLEventCard*>(ClassifiersController()->Get<TOVLEventCards>()->GetItemByID(AnID));
  }
  static TOVLEstimation* Estimation(int AnID) { return ItemOf<TOVLEstimation, TOVLEstimations>(AnID); }
  static TOVLSecondEquipment* Function(int AnID) {
    return ItemOf<TOVLSecondEquipment, TOVLSecondEquipments>(AnID);
  }
  // The IDs of the marked objects, in the order they were marked.
  static QList<int> Marked() {
    // Objects that are not classifier items are skipped. An ID is unique only within its book, so
    // a 1 may be a card or an estimation; where that matters the tests also ask for the object
    // itself.
    QList<int> ids;
    for (TObject* object : OVLExportHelper()->ExportedObjects())
      if (auto* item = dynamic_cast<TBaseClassifierItem*>(object)) ids << item->GetID();
    return ids;
  }
  // Clicks the check cell of a record as the grid shows it.
  static void Toggle(TOVLGridView* AGrid, int ARecord, bool AChecked) {
    // The check column is added by the grid's decorator and is no part of the page's own model. An
    // ASSERT here leaves only this helper, so callers check the resulting marks themselves.
    auto* check = qobject_cast<TOVLExportCheckProxyModel*>(AGrid->ColumnDecorator());
    ASSERT_NE(check, nullptr);
    // A record is a position in the data source, a row a position on the screen. They differ once
    // the grid is sorted or filtered, so the record is translated first.
    const QModelIndex cell = AGrid->model()->index(AGrid->RowIndexOfRecord(ARecord), check->CheckColumn());
    ASSERT_TRUE(AGrid->model()->setData(cell, AChecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
  }
  static int RecordOf(const TOVLEventCard* ACard) {
    return OVLEventCardDataProvider()->GetIndexByEventCard(ACard);
  }
  // The events tab listing the cards of March 2026 only.
  TOVLEventCardClassifierForm* MarchOnly() {
    TOVLEventCardClassifierForm* page = EventsPage();
    if (!page) return nullptr;
    // The range leaves cards 1 and 2: card 2 of 28 March is inside, card 3 of 1 April and card 4
    // of 27 February are outside. Setting the data does not refilter the list by itself;
    // ApplyFilter does.
    page->FFilterData->SetStartDate(TDateTime::EncodeDate(2026, 3, 1));
    page->FFilterData->SetEndDate(TDateTime::EncodeDate(2026, 3, 31));
    page->FFilterData->SetEnabled(true);
    page->ApplyFilter();
    return page;
  }

  QTemporaryDir FDir;
  std::unique_ptr<TMainForm> FWindow;
  // A programmatic selection raises no change: the user's next change (here the check box, back and
  // forth) stores it and applies the panel.
  void Changed() {
    // Two toggles leave the box as it was while raising two changes.
    Panel->chkNeedCorrect->toggle();
    Panel->chkNeedCorrect->toggle();
    // Three delays, 120 ms, so that the timer started by the second toggle has run out with some
    // margin.
    Wait(3 * KInterval);
  }

  TOVLExportForm* Form = nullptr;
  TOVLExportPageFilterForm* Panel = nullptr;
};

static QList<int> IDs(const TOVLSelectedItems* AList) {
  // A null entry is listed as 0, so it shows in a comparison instead of crashing. The order of the
  // selection is kept.
  QList<int> ids;
  for (TBaseClassifierItem* item : *AList) ids << (item ? item->GetID() : 0);
  return ids;
}

TEST_P(ExportPageTest, TheTabsFollowThePagesWithTheEventsActiveAndTheCheckColumnAdded) {
  if (!IsInstalled()) return;
  QStringList captions;
  for (int i = 0; i < Form->pcMain->count(); ++i) captions << Form->pcMain->tabText(i);
  const QStringList expected = {u"Территориальные энергосистемы и предприятия электрических сетей"_s,
                                u"Организации"_s,
                                u"Типы энергообъектов"_s,
                                u"Уровни напряжения"_s,
                                u"Энергообъекты"_s,
                                u"Комплексы оборудования"_s,
                                u"Первичное оборудование"_s,
                                u"Исполнения"_s,
                                u"Группы учета"_s,
                                u"Заводские наименования устройств VOR"_s,
                                u"Стандартные функции VOR"_s,
                                u"Устройства VOR"_s,
                                u"Функции устройств VOR"_s,
                                u"Оценки"_s,
                                u"Организационные причины"_s,
                                u"Технические причины"_s,
                                u"Места коротких замыканий"_s,
                                u"Виды коротких замыканий"_s,
                                u"События"_s,
                                u"Категории персонала"_s,
                                u"Комплексы VOR"_s,
                                u"Среды передачи информации"_s};
  // The order is part of what is checked: other tests use the positions 13 and 18 and the count of
  // 22 directly.
  EXPECT_EQ(captions, expected);
  // Counting from 0, position 18 is the events tab.
  EXPECT_EQ(Form->pcMain->currentIndex(), 18);
  auto* events = dynamic_cast<TOVLEventCardClassifierForm*>(Form->GetCurrentClassifierPage());
  ASSERT_NE(events, nullptr);
  EXPECT_TRUE(Form->IsPagePrepared(events));
  // The check column follows the eleven columns of the events grid; the detail grid has none.
  QAbstractItemModel* shown = events->grdViewEventCard->model();
  // Eleven columns of the page and the check column make twelve, so the check column has index 11.
  // The sorting test uses the same number.
  ASSERT_EQ(shown->columnCount(), 12);
  EXPECT_EQ(shown->headerData(11, Qt::Horizontal).toString(), u"Экспортировать"_s);
  EXPECT_EQ(events->grdViewFunctionCard->ColumnDecorator(), nullptr);
  // The hosted page keeps its own model; the grid shows the cards with the check column after them.
  EXPECT_EQ(events->grdViewEventCard->DataSource(), events->dsEventCard);
  // Lives until the end of the test and watches the decorator through the changes below. In
  // Warning mode a broken model rule is logged and does not fail the test.
  QAbstractItemModelTester tester(events->grdViewEventCard->ColumnDecorator(),
                                  QAbstractItemModelTester::FailureReportingMode::Warning);
  // The keys go to the cards once the page is open, and to the shown tab's view when the page is focused.
  FWindow->activateWindow();
  // Focus is reported only for the active window; without this wait focusWidget() could still be
  // null.
  ASSERT_TRUE(QTest::qWaitForWindowActive(FWindow.get()));
  Form->setFocus();
  EXPECT_EQ(QApplication::focusWidget(), events->grdViewEventCard);
  // A book page is prepared only when its tab is shown.
  TCustomPageForm* estimations = Form->pcMain->widget(13)->findChild<TCustomPageForm*>();
  ASSERT_NE(estimations, nullptr);
  EXPECT_FALSE(Form->IsPagePrepared(estimations));
  EXPECT_EQ(ShowTab(u"Оценки"_s), estimations);
  EXPECT_TRUE(Form->IsPagePrepared(estimations));
  // The last column is asked for instead of a fixed one, since book grids differ in their number
  // of columns.
  auto* grid = dynamic_cast<TCustomGridPageForm*>(estimations)->GetGridView();
  EXPECT_EQ(grid->model()->headerData(grid->model()->columnCount() - 1, Qt::Horizontal).toString(),
            u"Экспортировать"_s);
  Form->setFocus();
  // The same call that led to the cards before now leads to the grid of the tab that was switched
  // to.
  EXPECT_EQ(QApplication::focusWidget(), grid);
  // The book's own columns are read-only here.
  EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_P(ExportPageTest, CheckAllAndUncheckAllTouchOnlyTheShownRows) {
  if (!IsInstalled()) return;
  TOVLEventCardClassifierForm* page = MarchOnly();
  ASSERT_NE(page, nullptr);
  // No page is passed: the checker works on the page of the active tab, so the tab shown
  // beforehand decides what is marked.
  TOVLExportItemsChecker::IterateAllItems(ctCheck);
  EXPECT_EQ(Marked(), (QList<int>{1, 2}));
  // A grid page with a filter of its own: only the records that pass it.
  auto* estimations = dynamic_cast<TCustomGridPageForm*>(ShowTab(u"Оценки"_s));
  ASSERT_NE(estimations, nullptr);
  TOVLGridView* grid = estimations->GetGridView();
  // The filter gets record numbers of the data source, so the item is read from that model and not
  // from the filtered one the grid shows.
  QAbstractItemModel* source = grid->DataSource();
  // Returning true keeps the record; estimation 2 is hidden. The comparison is by pointer and
  // relies on the grid showing the very objects of the book.
  grid->SetRecordFilter([source](int ARecord, const QModelIndex&) {
    return VarToObject(source->index(ARecord, 0).data(OVLClassifierItemRole)) != Estimation(2);
  });
  TOVLExportItemsChecker::IterateAllItems(ctCheck);
  EXPECT_TRUE(OVLExportHelper()->IsObjectExported(Estimation(1)));
  EXPECT_FALSE(OVLExportHelper()->IsObjectExported(Estimation(2)));
  EXPECT_TRUE(OVLExportHelper()->IsObjectExported(Estimation(3)));
  // Unchecking on the events tab leaves the estimations and the cards the filter hides.
  OVLExportHelper()->AddExportedObject(Card(3));
  // Goes back to the events tab; otherwise the uncheck below would act on the estimations.
  MarchOnly();
  TOVLExportItemsChecker::IterateAllItems(ctUnCheck);
  EXPECT_FALSE(OVLExportHelper()->IsObjectExported(Card(1)));
  EXPECT_FALSE(OVLExportHelper()->IsObjectExported(Card(2)));
  // Marked by hand and dated April, so it is hidden by the filter and its mark has to survive.
  EXPECT_TRUE(OVLExportHelper()->IsObjectExported(Card(3)));
  EXPECT_TRUE(OVLExportHelper()->IsObjectExported(Estimation(1)));
}

TEST_P(ExportPageTest, ATreePageChecksOnlyItsShownItemsAndUnchecksOnFromTheFirstShown) {
  if (!IsInstalled()) return;
  auto* page = dynamic_cast<TCustomTreeListPageForm*>(ShowTab(u"Организации"_s));
  ASSERT_NE(page, nullptr);
  TOVLTreeList* tree = page->GetTreeView();
  ASSERT_NE(tree->ColumnDecorator(), nullptr);
  EXPECT_EQ(tree->model()->headerData(tree->model()->columnCount() - 1, Qt::Horizontal).toString(),
            u"Экспортировать"_s);
  // Only the dispatchers shown.
  tree->SetNodeFilter([page, tree](int ARow, const QModelIndex& AParent) {
    auto* organization =
        dynamic_cast<TOVLOrganization*>(page->GetClassifierItem(tree->DataSource()->index(ARow, 0, AParent)));
    return organization && organization->GetID() >= 3 && organization->GetID() <= 4;
  });
  TOVLExportItemsChecker::IterateAllItems(ctCheck);
  // Marked() keeps the order of marking, so this also shows that the tree is walked from top to
  // bottom.
  EXPECT_EQ(Marked(), (QList<int>{3, 4}));
  // Unchecking runs on from the first shown node, hidden nodes after it included.
  OVLExportHelper()->AddExportedObject(Organization(1));
  // Organisation 1 lies before the first shown node and 5 after the last, one on either side of
  // the shown range.
  OVLExportHelper()->AddExportedObject(Organization(5));
  TOVLExportItemsChecker::IterateAllItems(ctUnCheck);
  // The walk starts at 3 and clears 3, 4 and the hidden 5. Organisation 1 comes before the start
  // and keeps its mark.
  EXPECT_EQ(Marked(), (QList<int>{1}));
  // A click on a node's check cell marks its item; the node's key and filter still see the book's nodes.
  tree->SetNodeFilter({});
  const QModelIndex node = tree->FromSource(tree->DataSource()->index(0, 0));
  auto* check = qobject_cast<TOVLExportCheckProxyModel*>(tree->ColumnDecorator());
  // The number of columns is asked for the node's own parent, as a tree model may answer
  // differently per parent; the check column is the last.
  const QModelIndex cell = node.siblingAtColumn(tree->model()->columnCount(node.parent()) - 1);
  ASSERT_TRUE(tree->model()->setData(cell, Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(Marked(), QList<int>{});
  // The cell is in the added column, which the book's model does not have, and still leads back to
  // the organisation of its row.
  EXPECT_EQ(check->ObjectOfNode(tree->ToSource(cell)), Organization(1));
}

TEST_P(ExportPageTest, MarkingALineInTheDeviceFunctionViewMarksItsFunctions) {
  if (!IsInstalled()) return;
  auto* page = dynamic_cast<TOVLSecondEquipmentClassifierForm*>(ShowTab(u"Функции устройств VOR"_s));
  ASSERT_NE(page, nullptr);
  // Every view that groups functions under lines.
  bool found = false;
  // All trees of the page are tried. Those without a check column are passed over, and so are
  // those where the line is not found.
  for (TOVLTreeList* tree : page->findChildren<TOVLTreeList*>()) {
    auto* check = qobject_cast<TOVLExportCheckProxyModel*>(tree->ColumnDecorator());
    if (!check) continue;
    const QAbstractItemModel* source = tree->DataSource();
    // Searches depth first and returns an invalid index when the line is absent. It is a
    // std::function because a lambda held in an auto variable could not call itself by name.
    std::function<QModelIndex(const QModelIndex&)> findLine = [&](const QModelIndex& AParent) -> QModelIndex {
      for (int row = 0; row < source->rowCount(AParent); ++row) {
        const QModelIndex node = source->index(row, 0, AParent);
        if (check->ObjectOfNode(node) == Equipment(1)) return node;
        if (QModelIndex below = findLine(node); below.isValid()) return below;
      }
      return {};
    };
    const QModelIndex line = findLine({});
    // A view that does not group by line has nothing to mark here; found makes sure that at least
    // one view did.
    if (!line.isValid()) continue;
    found = true;
    // The cell is addressed in the decorator, not in the book's model: the row number carries over
    // because the decorator only adds a column, while the parent has to be mapped.
    const QModelIndex cell =
        check->index(line.row(), check->CheckColumn(), check->mapFromSource(line.parent()));
    ASSERT_TRUE(check->setData(cell, Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(OVLExportHelper()->IsObjectExported(Equipment(1)));
    EXPECT_TRUE(OVLExportHelper()->IsObjectExported(Function(1)));
    EXPECT_TRUE(OVLExportHelper()->IsObjectExported(Function(2)));
    EXPECT_FALSE(OVLExportHelper()->IsObjectExported(Function(3)));
    ASSERT_TRUE(check->setData(cell, Qt::Unchecked, Qt::CheckStateRole));
    // Removing the mark takes the functions with it. The empty set is also the clean start for the
    // next view in the loop.
    EXPECT_EQ(OVLExportHelper()->GetExportedObjectCount(), 0);
  }
  EXPECT_TRUE(found) << "no view shows Л-1 with its functions";
}

TEST_P(ExportPageTest, TheCardsSortByTheirMarksAndAMarkDoesNotReorderThem) {
  if (!IsInstalled()) return;
  TOVLEventCardClassifierForm* page = EventsPage();
  ASSERT_NE(page, nullptr);
  TOVLGridView* grid = page->grdViewEventCard;
  // Reads the cards in the order on the screen, translating each row to its record.
  const auto shownIDs = [grid] {
    QList<int> ids;
    for (int row = 0; row < grid->RowCount(); ++row)
      ids << OVLEventCardDataProvider()->GetEventCard(grid->RecordIndexOfRow(row))->GetID();
    return ids;
  };
  Toggle(grid, RecordOf(Card(2)), true);
  Toggle(grid, RecordOf(Card(4)), true);
  // Index 11 is the check column. Ascending puts unmarked cards before marked ones.
  grid->sortByColumn(11, Qt::AscendingOrder);
  QApplication::processEvents();
  const QList<int> sorted = shownIDs();
  ASSERT_EQ(sorted.size(), 4);
  // Compared as sets, because the order among cards with equal marks is not part of the rule.
  EXPECT_EQ(QSet<int>(sorted.begin(), sorted.begin() + 2), (QSet<int>{1, 3}));
  EXPECT_EQ(QSet<int>(sorted.begin() + 2, sorted.end()), (QSet<int>{2, 4}));
  // Card 1 now belongs with the marked cards by value, but its row has to stay: sorting again on a
  // click would move the row away from under the pointer.
  Toggle(grid, RecordOf(Card(1)), true);
  QApplication::processEvents();
  EXPECT_EQ(shownIDs(), sorted);
}

TEST_P(ExportPageTest, SpaceOnTheFocusedCheckCellTogglesItsMark) {
  if (!IsInstalled()) return;
  struct TCase {
    QString Tab;
    TObject* Object;  // behind the view's first row
  };
  TOVLEventCardClassifierForm* events = EventsPage();
  ASSERT_NE(events, nullptr);
  // Which card is in the first row depends on the order of the grid, so it is read from the view
  // and not assumed.
  TObject* firstCard =
      OVLEventCardDataProvider()->GetEventCard(events->grdViewEventCard->RecordIndexOfRow(0));
  const TCase cases[] = {{u"События"_s, firstCard}, {u"Организации"_s, Organization(1)}};
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Tab.toStdString());
    TCustomPageForm* page = ShowTab(item.Tab);
    ASSERT_NE(page, nullptr);
    QAbstractItemView* view = nullptr;
    // A tree page brings its own view; the other case is the events tab, whose card grid is
    // already at hand.
    if (auto* tree = dynamic_cast<TCustomTreeListPageForm*>(page))
      view = tree->GetTreeView();
    else
      view = events->grdViewEventCard;
    // The check column is the last one in the grid as well as in the tree.
    const QModelIndex cell = view->model()->index(0, view->model()->columnCount() - 1);
    view->setFocus();
    view->setCurrentIndex(cell);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(OVLExportHelper()->IsObjectExported(item.Object));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(OVLExportHelper()->IsObjectExported(item.Object));
    // Toggling must not move the current cell, or a second Space would reach another item.
    EXPECT_EQ(view->currentIndex(), cell);
  }
}

TEST_P(ExportPageTest, TheExportWritesTheMarkedCardsAndKeepsOnlyTheUsersMarks) {
  if (!IsInstalled()) return;
  // Answers the file dialogs during this test and records the requests. Until a file name is set,
  // a dialog counts as cancelled.
  TScopedFileDialogSink dialogs;
  // Nothing marked: the refusal, no dialog.
  TOVLExportCommand().Execute();
  EXPECT_EQ(MessageTexts(), QStringList{u"Нет отмеченных объектов для экспорта."_s});
  EXPECT_TRUE(dialogs->Requests().isEmpty());
  FMessages->Clear();

  TOVLEventCardClassifierForm* page = MarchOnly();
  ASSERT_NE(page, nullptr);
  Toggle(page->grdViewEventCard, RecordOf(Card(1)), true);
  EXPECT_EQ(Marked(), QList<int>{1});
  // A cancelled dialog writes nothing and says nothing.
  TOVLExportCommand().Execute();
  EXPECT_TRUE(MessageTexts().isEmpty());
  // A single request in total: the refused export before this one had not opened a dialog.
  ASSERT_EQ(dialogs->Requests().size(), 1);
  EXPECT_EQ(dialogs->Requests()[0].Filter, u"Файл экспорта |*.xml"_s);

  const QString path = FDir.filePath(u"march.xml"_s);
  dialogs->SetNextFileName(path);
  TOVLExportCommand().Execute();
  EXPECT_EQ(MessageTexts(), QStringList{u"Экспорт успешно завершён."_s});
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_FALSE(Form->pbExport->isVisible());
  // The page has to be usable again after the export, just as it has to be after the failed one
  // below.
  EXPECT_TRUE(Form->isEnabled());
  // Only the user's mark stays: the line, the function and the estimation went into the file only.
  EXPECT_EQ(Marked(), QList<int>{1});
  EXPECT_FALSE(OVLExportHelper()->IsObjectExported(Equipment(1)));
  // A reference the preparers added is unchecked like any other mark.
  OVLExportHelper()->AddExportedObject(Equipment(1));
  auto* lines = ShowTab(u"Первичное оборудование"_s);
  ASSERT_NE(lines, nullptr);
  OVLExportHelper()->DeleteExportedObject(Equipment(1));
  EXPECT_FALSE(OVLExportHelper()->IsObjectExported(Equipment(1)));

  // A file that cannot be written: the reason shown, the page usable again, the marks the user's.
  FMessages->Clear();
  // The folder does not exist, so the export gets past the dialog and fails on opening the file.
  dialogs->SetNextFileName(FDir.filePath(u"no-such-folder/march.xml"_s));
  TOVLExportCommand().Execute();
  ASSERT_EQ(MessageTexts().size(), 1);
  // Only the beginning is compared, because the rest of the message is not fixed here.
  EXPECT_TRUE(MessageTexts()[0].startsWith(u"Не удалось записать файл экспорта"_s))
      << MessageTexts()[0].toStdString();
  EXPECT_TRUE(Form->isEnabled());
  EXPECT_FALSE(Form->pbExport->isVisible());
  EXPECT_EQ(Marked(), QList<int>{1});

  // The file reads back: the card with its function card, the line and the function it refers to.
  OVLImportHelper()->LoadImportData(path);
  EXPECT_EQ(OVLImportHelper()->GetImportItems(TOVLEventCard::ClassInfo()).size(), 1);
  EXPECT_EQ(OVLImportHelper()->GetImportItems(TOVLPrimaryEquipment::ClassInfo()).size(), 1);
  // Function 2 is on the same line, but no card in the file refers to it, so one function is read
  // and not two.
  EXPECT_EQ(OVLImportHelper()->GetImportItems(TOVLSecondEquipment::ClassInfo()).size(), 1);
  // The import helper is shared by the whole program; what was loaded here must not stay for other
  // tests.
  OVLImportHelper()->Clear();
}

TEST_P(ExportPageTest, ABlankFileNameWritesNothingAndSaysNothing) {
  if (!IsInstalled()) return;
  OVLExportHelper()->AddExportedObject(Card(1));
  // A name of blanks counts as no name: the call returns false without a message and leaves the
  // marks alone.
  EXPECT_FALSE(OVLExportHelper()->DoExportToXML(u"  "_s, false));
  EXPECT_FALSE(Form->ExportToFile(QString()));
  EXPECT_TRUE(MessageTexts().isEmpty());
  EXPECT_EQ(Marked(), QList<int>{1});
}

TEST_P(ExportPageTest, ClosingThePageDropsTheMarks) {
  if (!IsInstalled()) return;
  OVLExportHelper()->AddExportedObject(Card(1));
  // The set outlives the page, so closing has to empty it; otherwise old marks would turn up in
  // the next export.
  OVLPageFormController()->CloseActivePage();
  EXPECT_FALSE(OVLExportHelper()->GetHasSelectedObjects());
  OVLPageFormController()->ActivatePage(TOVLExportForm::ClassInfo());
  // Opened again, the page has its full set of tabs with the events in front, as on the first
  // showing.
  EXPECT_EQ(Form->pcMain->count(), 22);
  EXPECT_EQ(Form->pcMain->currentIndex(), 18);
}

TEST_P(ExportPageTest, ThePanelEnablesTheFieldsEachHostedPageUses) {
  if (!IsInstalled()) return;
  struct TCase {
    QString Tab;
    QStringList Enabled;
  };
  // These are object names of the panel's widgets. The loop below finds the fields by them and
  // uses the result at once, so each name has to match a widget.
  const QStringList all = {u"pedTESNEnterprise"_s,
                           u"pedEnergyObject"_s,
                           u"pedManagingOrganization"_s,
                           u"dtStartDate"_s,
                           u"dtEndDate"_s,
                           u"pedSEType"_s,
                           u"pedVoltage"_s,
                           u"pedSecondEquipmentName"_s,
                           u"pedTechnologicalAccounting"_s,
                           u"pedAllManagement"_s,
                           u"pedOperationZone"_s};
  const QStringList equipment = {
      u"pedTESNEnterprise"_s,          u"pedEnergyObject"_s,  u"pedManagingOrganization"_s, u"pedVoltage"_s,
      u"pedTechnologicalAccounting"_s, u"pedAllManagement"_s, u"pedOperationZone"_s};
  // Devices use every field except the two dates.
  QStringList devices = all;
  devices.removeAll(u"dtStartDate"_s);
  devices.removeAll(u"dtEndDate"_s);
  // Events use every field except the equipment type, the two dates included.
  QStringList events = all;
  events.removeAll(u"pedSEType"_s);
  const TCase cases[] = {
      {u"События"_s, events},
      {u"Территориальные энергосистемы и предприятия электрических сетей"_s, {u"pedTESNEnterprise"_s}},
      {u"Организации"_s, {u"pedManagingOrganization"_s}},
      {u"Энергообъекты"_s,
       {u"pedTESNEnterprise"_s, u"pedManagingOrganization"_s, u"pedVoltage"_s,
        u"pedTechnologicalAccounting"_s, u"pedOperationZone"_s}},
      {u"Первичное оборудование"_s, equipment},
      {u"Функции устройств VOR"_s, equipment + QStringList{u"pedSecondEquipmentName"_s}},
      {u"Устройства VOR"_s, devices},
      {u"Уровни напряжения"_s, {u"pedVoltage"_s}},
      {u"Стандартные функции VOR"_s, {u"pedSecondEquipmentName"_s}},
      {u"Оценки"_s, {}},
  };
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Tab.toStdString());
    ShowTab(item.Tab);
    QStringList enabled;
    // Collected over the full list, so a field that is enabled without being expected is noticed
    // too.
    for (const QString& name : all)
      if (Panel->findChild<QWidget*>(name)->isEnabled()) enabled << name;
    QStringList expected = item.Enabled;
    // Both lists are sorted because the cases name their fields in a different order from the full
    // list.
    std::sort(expected.begin(), expected.end());
    std::sort(enabled.begin(), enabled.end());
    EXPECT_EQ(enabled, expected);
    // Where no field applies, as on the estimations tab, there is nothing to apply or clear and
    // both buttons are off.
    EXPECT_EQ(Panel->btnOK->isEnabled(), !item.Enabled.isEmpty());
    EXPECT_EQ(Panel->btnClear->isEnabled(), !item.Enabled.isEmpty());
    // Stays enabled on all these tabs, which Changed() relies on when it toggles the box.
    EXPECT_TRUE(Panel->chkNeedCorrect->isEnabled());
  }
}

TEST_P(ExportPageTest, TheUserChecksTheCardsOfOneMonthThroughThePanel) {
  if (!IsInstalled()) return;
  TOVLEventCardClassifierForm* page = EventsPage();
  ASSERT_NE(page, nullptr);
  // A half-typed date applies nothing.
  Panel->dtStartDate->setText(u"01.03.20"_s);
  Wait(3 * KInterval);
  // The pressed state of the button tells whether the panel's filter is in force; no click has
  // happened yet.
  EXPECT_FALSE(Panel->btnOK->isChecked());
  Panel->dtStartDate->setText(u"01.03.2026"_s);
  Panel->dtEndDate->setText(u"31.03.2026"_s);
  // Nobody presses the button: with two complete dates the panel applies itself once the delay has
  // passed.
  Wait(3 * KInterval);
  EXPECT_TRUE(Panel->btnOK->isChecked());
  TOVLExportItemsChecker::IterateAllItems(ctCheck);
  EXPECT_EQ(Marked(), (QList<int>{1, 2}));
  // Releasing the apply button lists every card again; the marks stay.
  Panel->btnOK->click();
  QApplication::processEvents();
  // All four seeded cards are listed, while the marks made under the filter do not depend on what
  // is shown.
  EXPECT_EQ(page->grdViewEventCard->RowCount(), 4);
  EXPECT_EQ(Marked(), (QList<int>{1, 2}));
}

TEST_P(ExportPageTest, ThePanelNarrowsTheTreesAndKeepsTheAncestorsOfAChosenSystem) {
  if (!IsInstalled()) return;
  auto* page = dynamic_cast<TCustomTreeListPageForm*>(
      ShowTab(u"Территориальные энергосистемы и предприятия электрических сетей"_s));
  ASSERT_NE(page, nullptr);
  // SelectBranch takes the node together with what lies below it. The nodes above it are not part
  // of the selection.
  Panel->FTESNEnterprisePopup->SelectBranch(System(3));
  Changed();
  // A node can be shown only under its parents, so the ancestors are listed as well, and checking
  // all marks whatever is listed.
  TOVLExportItemsChecker::IterateAllItems(ctCheck);
  // Екб with the systems above it, not Тюмень.
  EXPECT_EQ(Marked(), (QList<int>{1, 2, 3}));
}

TEST_P(ExportPageTest, TheSelectionsComeBackWhenTheyAreSavedAndTheUsersDefaultsWhenNot) {
  if (!IsInstalled()) return;
  // Without SaveFilterState the user's power system and organisation on every showing.
  OVLUserSettings()->SetUserTESNEnterpriseID(2);
  OVLUserSettings()->SetUserOrganizationID(3);
  // The defaults are filled in when the page is shown, so changing the settings needs a new
  // showing to take effect.
  OVLPageFormController()->CloseActivePage();
  OVLPageFormController()->ActivatePage(TOVLExportForm::ClassInfo());
  // The user's power system 2 brings the one below it, 3; organisation 3 likewise brings 4.
  EXPECT_EQ(IDs(Panel->FTESNEnterprisePopup->GetSelectedItems()), (QList<int>{2, 3}));
  EXPECT_EQ(IDs(Panel->FOperationZonePopup->GetSelectedItems()), (QList<int>{3, 4}));
  // The user's organisation goes to the operation zone only; the managing organisation has no
  // default.
  EXPECT_EQ(Panel->FManagingOrganizationPopup->GetSelectedItems()->GetCount(), 0);
  // With it, the remembered selections after the first showing.
  OVLUserSettings()->SetSaveFilterState(true);
  OVLPageFormController()->CloseActivePage();
  OVLPageFormController()->ActivatePage(TOVLExportForm::ClassInfo());
  TOVLSelectedItems objects;
  objects.AddItem(EnergyObject(2));
  Panel->FEnergyObjectPopup->SetSelectedItems(&objects);
  Panel->FManagingOrganizationPopup->SelectBranch(Organization(1));
  // Selections made in code raise no change, so without this call nothing would be stored to come
  // back.
  Changed();
  OVLPageFormController()->CloseActivePage();
  OVLPageFormController()->ActivatePage(TOVLExportForm::ClassInfo());
  EXPECT_EQ(IDs(Panel->FEnergyObjectPopup->GetSelectedItems()), QList<int>{2});
  // Organisation 1 and the one below it come back as the whole branch that was selected.
  EXPECT_EQ(IDs(Panel->FManagingOrganizationPopup->GetSelectedItems()), (QList<int>{1, 2}));
  // Not touched in this test since the defaults were filled in, and remembered like the rest.
  EXPECT_EQ(IDs(Panel->FTESNEnterprisePopup->GetSelectedItems()), (QList<int>{2, 3}));
}

TEST_P(ExportPageTest, TheToolbarCommandsActOnTheHostedPageOfTheActiveTab) {
  if (!IsInstalled()) return;
  TContextCommandRoot root;
  // The cast gives the null its type. The commands are built without a page class and find the
  // hosted page when they are executed.
  TOVLExportPageUIHelper(static_cast<TClass>(nullptr)).BuildCommands(&root, 2);
  struct TShown {
    QString Caption;
    QUuid ID;
    // Needed so that the whole vectors can be compared in one check, captions, identifiers and
    // order together.
    bool operator==(const TShown&) const = default;
  };
  std::vector<TShown> shown;
  for (int i = 0; i < root.GetItemCount(); ++i)
    shown.push_back({root.GetItem(i)->GetCaption(), root.GetItem(i)->ActionID()});
  // The rest of the test runs commands by their position in this list: 0 expands, 1 collapses and
  // 5 reloads.
  const std::vector<TShown> expected = {
      {u"Развернуть все"_s, COVLHSimpleClassifierExpandAllActionID},
      {u"Свернуть все"_s, COVLHSimpleClassifierCollapseAllActionID},
      {u"Выделить все"_s, QUuid(u"{9908C119-6C48-4A9D-BFE2-A6A19A791B75}"_s)},
      {u"Снять выделение"_s, QUuid(u"{48538A47-929E-44C8-A94E-668FDB61EFB8}"_s)},
      {u"Экспортировать"_s, QUuid(u"{6FA2AC24-F9D6-47F5-A1BB-A11ED888A352}"_s)},
      {u"Обновить"_s, COVLSimpleClassifierReloadActionID}};
  EXPECT_EQ(shown, expected);

  // Expand and collapse reach the tree of the hosted page, and the active tree of a four-view page.
  auto* organizations = dynamic_cast<TCustomTreeListPageForm*>(ShowTab(u"Организации"_s));
  ASSERT_NE(organizations, nullptr);
  TOVLTreeList* tree = organizations->GetTreeView();
  // The top nodes with children that are open, and all with children.
  const auto expanded = [](TOVLTreeList* ATree) {
    // Counts top nodes only, and only those with children, since a leaf has nothing to open.
    int count = 0;
    for (int top = 0; top < ATree->ChildCount({}); ++top) {
      const QModelIndex node = ATree->Child({}, top);
      if (ATree->ChildCount(node) > 0 && ATree->Proxy()->IsExpanded(node)) ++count;
    }
    return count;
  };
  const auto parents = [](TOVLTreeList* ATree) {
    int count = 0;
    for (int top = 0; top < ATree->ChildCount({}); ++top)
      if (ATree->ChildCount(ATree->Child({}, top)) > 0) ++count;
    return count;
  };
  // Collapsing first gives the expand command something to do whatever state the tree was opened
  // in.
  root.GetItem(1)->Execute();
  EXPECT_EQ(expanded(tree), 0);
  root.GetItem(0)->Execute();
  EXPECT_GT(expanded(tree), 0);
  // Equal numbers mean that no top node with children was left closed.
  EXPECT_EQ(expanded(tree), parents(tree));
  root.GetItem(1)->Execute();
  EXPECT_EQ(expanded(tree), 0);
  auto* objects = dynamic_cast<TCustomComplexPageForm*>(ShowTab(u"Энергообъекты"_s));
  ASSERT_NE(objects, nullptr);
  // This page holds several views, and the commands have to reach the one that is active; the test
  // expects it to be a tree.
  auto* objectsTree = qobject_cast<TOVLTreeList*>(objects->GetActiveUIComponent());
  ASSERT_NE(objectsTree, nullptr);
  root.GetItem(1)->Execute();
  EXPECT_EQ(expanded(objectsTree), 0);
  root.GetItem(0)->Execute();
  EXPECT_GT(expanded(objectsTree), 0);
  EXPECT_EQ(expanded(objectsTree), parents(objectsTree));

  // Reload: the hosted page reads its book again; the tabs stay and so do the marks.
  auto* estimations = dynamic_cast<TCustomGridPageForm*>(ShowTab(u"Оценки"_s));
  ASSERT_NE(estimations, nullptr);
  OVLExportHelper()->AddExportedObject(Estimation(1));
  // Written straight to the database, so the book does not know of the row until it is read again:
  // three estimations before the reload, four after it.
  Connection().Exec(
      u"INSERT INTO \"Estimation\" (\"ID\", \"Name\", \"Identifier\") VALUES (4, 'Излишняя', 'НИ')"_s, {});
  root.GetItem(5)->Execute();
  QApplication::processEvents();
  EXPECT_EQ(Form->pcMain->count(), 22);
  // The same page object as before, so the reload did not rebuild the tabs.
  EXPECT_EQ(Form->GetCurrentClassifierPage(), estimations);
  EXPECT_EQ(estimations->GetGridView()->RowCount(), 4);
  // The estimation is looked up anew, so the mark has to hold for the object the book has after
  // the reload.
  EXPECT_TRUE(OVLExportHelper()->IsObjectExported(Estimation(1)));
}

TEST_P(ExportPageTest, ThePanelNarrowsEachKindOfHostedPage) {
  if (!IsInstalled()) return;
  // Events: of two energy objects chosen only the first restricts the cards (ПС-1: Л-1's cards).
  TOVLEventCardClassifierForm* events = EventsPage();
  ASSERT_NE(events, nullptr);
  TOVLSelectedItems objects;
  objects.AddItem(EnergyObject(1));
  objects.AddItem(EnergyObject(3));
  Panel->FEnergyObjectPopup->SetSelectedItems(&objects);
  Changed();
  TOVLExportItemsChecker::IterateAllItems(ctCheck);
  // Cards 1 and 3 are on equipment 1. The cards of equipment 2 stay out although energy object 3
  // was chosen as well.
  EXPECT_EQ(Marked(), (QList<int>{1, 3}));
  // Marks and selections would add up from one part of this test to the next, so both are cleared
  // before the tab changes.
  OVLExportHelper()->ClearExportedObjects();
  Panel->FEnergyObjectPopup->ClearSelection();

  // A four-view page: only the energy objects of the chosen power system are checked.
  ASSERT_NE(ShowTab(u"Энергообъекты"_s), nullptr);
  Panel->FTESNEnterprisePopup->SelectBranch(System(4));
  Changed();
  TOVLExportItemsChecker::IterateAllItems(ctCheck);
  EXPECT_EQ(Marked(), QList<int>{3});
  OVLExportHelper()->ClearExportedObjects();
  Panel->FTESNEnterprisePopup->ClearSelection();

  // Operation zones chosen on another tab narrow the organisations, though their field is disabled there.
  Panel->FOperationZonePopup->SelectBranch(Organization(3));
  Changed();
  ASSERT_NE(ShowTab(u"Организации"_s), nullptr);
  // The field cannot be edited on this tab, yet its selection still filters: only the chosen zone
  // 3 and the 4 below it get marked.
  EXPECT_FALSE(Panel->pedOperationZone->isEnabled());
  TOVLExportItemsChecker::IterateAllItems(ctCheck);
  EXPECT_EQ(Marked(), (QList<int>{3, 4}));
  Panel->FOperationZonePopup->ClearSelection();

  // The two grid pages: a choice narrows them; releasing the apply button shows every row again.
  struct TCase {
    QString Tab;
    TOVLPopupCheckGrid* Popup;
    TBaseClassifierItem* Chosen;
  };
  const TCase cases[] = {{u"Уровни напряжения"_s, Panel->FVoltagePopup,
                          ClassifiersController()->Get<TOVLVoltageClassifier>()->GetItemByID(2)},
                         {u"Стандартные функции VOR"_s, Panel->FSecondEquipmentNamePopup,
                          ClassifiersController()->Get<TOVLSecondEquipmentNames>()->GetItemByID(1)}};
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Tab.toStdString());
    auto* page = dynamic_cast<TCustomGridPageForm*>(ShowTab(item.Tab));
    ASSERT_NE(page, nullptr);
    // A missing row in the seeded books would otherwise put a null into the selection.
    ASSERT_NE(item.Chosen, nullptr);
    // Both books have two rows, so choosing one and seeing a single row left proves that the
    // filter worked.
    EXPECT_EQ(page->GetGridView()->RowCount(), 2);
    TOVLSelectedItems chosen;
    chosen.AddItem(item.Chosen);
    item.Popup->SetSelectedItems(&chosen);
    Changed();
    // Changed() has pressed the button through the panel, so the click below releases it and lifts
    // the filter.
    ASSERT_TRUE(Panel->btnOK->isChecked());
    EXPECT_EQ(page->GetGridView()->RowCount(), 1);
    Panel->btnOK->click();
    QApplication::processEvents();
    EXPECT_EQ(page->GetGridView()->RowCount(), 2);
    // Keeps this choice from narrowing the page of the next case.
    item.Popup->ClearSelection();
  }
}

}  // namespace

// The TEST_P bodies above run only through this instantiation, which supplies their parameter.
OVL_INSTANTIATE_DB_SUITE(ExportPageTest);
