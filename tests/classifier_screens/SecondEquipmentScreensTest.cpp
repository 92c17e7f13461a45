// The device functions page, its filter panel and edit form in the main window over a seeded database:
// where a function is shown, what the form checks before anything is written, what OK writes and what a
// refused OK leaves (every table exactly as before, the function in memory as before).

#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "ClassifierScreens/OVLComplexClassifierCommandsU.h"
#include "ClassifierScreens/OVLComplexFilterFormU.h"
#include "ClassifierScreens/OVLFrequencyValueFrameU.h"
#include "ClassifierScreens/OVLPrimaryEquipmentClassifierFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentClassifierFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentEditValuesFormU.h"
#include "ComplexBooksFixture.h"
#include "DeleteDialogScript.h"
#include "Classifiers/OVLSecondEquipmentNameClassifierU.h"
#include "Classifiers/OVLTransmissionMediumClassifierU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "Shell/Popup/OVLPopupFormU.h"
#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPostedMessages.h"
#include "platform/widgets/OVLTreeList.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Beside the energy objects and equipment of the complex books: devices ШЭ-1 (1) at ПС-1 and ШЭ-3 (3) at
// ПС-3; functions ДЗ (1) and ТЗНП (2) of ШЭ-1 on Л-1 (which stands on ПС-1 and ПС-2), ДЗ (3) of ШЭ-3 on
// Т-1, and ТЗНП (4) without a device on Л-1.
const char16_t KSeed[] =
    uR"sql(
  INSERT INTO "Execution" ("ID", "Name", "Identifier") VALUES (1, 'Шкаф', 'Шкаф');
  INSERT INTO "PanelName" ("ID", "Name", "Identifier", "Actual", "ExecutionID") VALUES (1, 'ШЭ2607', 'ШЭ2607', TRUE, 1);
  INSERT INTO "RegistrationGroup" ("ID", "Name", "Identifier", "Actual") VALUES (1, 'Релейная защита', 'РЗ', TRUE);
  INSERT INTO "SecondEquipmentNames" ("ID", "Name", "Identifier", "RegistrationGroupID") VALUES (1, 'ДЗ', 'ДЗ', 1);
  INSERT INTO "SecondEquipmentNames" ("ID", "Name", "Identifier", "RegistrationGroupID") VALUES (2, 'ТЗНП', 'ТЗНП', 1);
  INSERT INTO "TransmissionMedium" ("ID", "Name", "Identifier", "Actual") VALUES (1, 'ВЧ связь', 'ВЧ связь', TRUE);
  INSERT INTO "TransmissionMedium" ("ID", "Name", "Identifier", "Actual") VALUES (2, 'Оптика', 'ВОЛС', TRUE);
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID", "DispatchersManagementID", "TechnologyManagementID", "KitValue")
    VALUES (1, 'ШЭ-1', 'ШЭ-1', 1, 1, 3, 1, '-');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID", "DispatchersManagementID", "TechnologyManagementID", "KitValue")
    VALUES (2, 'ШЭ-2', 'ШЭ-2', 1, 1, 3, 1, '-');
  INSERT INTO "SecondEquipmentPanel" ("ID", "Name", "Identifier", "PanelNameID", "EnergyObjectID", "DispatchersManagementID", "TechnologyManagementID", "KitValue")
    VALUES (3, 'ШЭ-3', 'ШЭ-3', 1, 3, 4, 2, '-');
  INSERT INTO "SecondEquipmentPanel_DispatchersAuthority" ("SecondEquipmentPanelID", "OrganizationID") VALUES (1, 3);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "GUID", "IsPairEquipment", "SecondEquipmentPanelID", "SecondEquipmentNameID")
    VALUES (1, 'Дистанционная', 'ДЗ ШЭ-1', '{33333333-0000-0000-0000-000000000001}', FALSE, 1, 1);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "GUID", "IsPairEquipment", "SecondEquipmentPanelID", "SecondEquipmentNameID")
    VALUES (2, 'Нулевая', 'ТЗНП ШЭ-1', '{33333333-0000-0000-0000-000000000002}', FALSE, 1, 2);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "GUID", "IsPairEquipment", "SecondEquipmentPanelID", "SecondEquipmentNameID")
    VALUES (3, 'Дистанционная', 'ДЗ ШЭ-3', '{33333333-0000-0000-0000-000000000003}', FALSE, 3, 1);
  INSERT INTO "SecondEquipment" ("ID", "Name", "Identifier", "GUID", "IsPairEquipment", "SecondEquipmentNameID")
    VALUES (4, 'Без устройства', 'ТЗНП', '{33333333-0000-0000-0000-000000000004}', FALSE, 2);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (1, 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (2, 1);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (3, 2);
  INSERT INTO "SecondEquipment_PrimaryEquipments" ("SecondEquipmentID", "PrimaryEquipmentID") VALUES (4, 1);
)sql";

// The order follows the references: a panel name carries an execution's ID, a device a panel
// name's, and a function a device's, so each table comes after those it refers to.
const QStringList KSeededTables = {u"Execution"_s,          u"PanelName"_s,
                                   u"RegistrationGroup"_s,  u"SecondEquipmentNames"_s,
                                   u"TransmissionMedium"_s, u"SecondEquipmentPanel"_s,
                                   u"SecondEquipment"_s};

// The usual path of a test is OpenPage(), then SelectItem() on a function, then EditForm() for the
// controls that follow it. The page and form getters cast dynamically and give null when something
// else is active, which is why tests assert on them or on the item they hold.
class SecondEquipmentScreensTest : public TComplexBooksTest {
 protected:
  static void SetUpTestSuite() {
    TComplexBooksTest::SetUpTestSuite();
    // GoogleTest can run a suite's set-up more than once in a process, for instance with
    // --gtest_repeat. The flag keeps the class registration to a single time, while the base
    // set-up above it still runs on each call.
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterShellClasses();
    RegisterClassifierScreensClasses();
  }
  SecondEquipmentScreensTest() : TComplexBooksTest(QString::fromUtf16(KSeed), KSeededTables) {}
  void SetUp() override {
    TComplexBooksTest::SetUp();
    if (!IsInstalled()) return;
    // Built after the base set-up, so the window opens over data that is already seeded. It stays
    // null when nothing is installed.
    FWindow = std::make_unique<TMainForm>();
    FWindow->resize(1200, 700);
    FWindow->show();
  }
  void TearDown() override {
    // The selector is set on the form class and not on one form, so it would outlive the test that
    // set it. Clearing it here keeps a scripted choice from answering for the next test.
    TOVLSecondEquipmentEdValueForm::SetPrimaryEquipmentSelector({});
    // The window is null when SetUp stopped early. It is closed and destroyed before the base
    // fixture goes, in the reverse of the order they were set up.
    if (FWindow) FWindow->close();
    FWindow.reset();
    TComplexBooksTest::TearDown();
  }

  // The IDs are those of KSeed: Function(1) is ДЗ of ШЭ-1 and Function(4) is the one without a
  // device. The lookups are static and go to the book at each call, so they need no state from the
  // fixture.
  static TOVLSecondEquipment* Function(int AnID) {
    return ItemOf<TOVLSecondEquipment, TOVLSecondEquipments>(AnID);
  }
  static TOVLSecondEquipmentPanel* Device(int AnID) {
    return ItemOf<TOVLSecondEquipmentPanel, TOVLSecondEquipmentPanels>(AnID);
  }
  static TOVLSecondEquipmentName* Standard(int AnID) {
    return ItemOf<TOVLSecondEquipmentName, TOVLSecondEquipmentNames>(AnID);
  }

  TOVLSecondEquipmentClassifierForm* OpenPage() {
    OVLPageFormController()->ActivatePage(TOVLSecondEquipmentClassifierForm::ClassInfo());
    return dynamic_cast<TOVLSecondEquipmentClassifierForm*>(OVLPageFormController()->GetActivePage());
  }
  // The function chosen on the active tab, and the edit form following it.
  static void SelectItem(TOVLSecondEquipmentClassifierForm* APage, TBaseClassifierItem* AnItem) {
    APage->Select(AnItem, nullptr, false, 0);
    // The form is brought up to date by a direct call, so a test can read its controls right after
    // this returns.
    APage->UpdateEditValueForm();
  }
  TOVLSecondEquipmentEdValueForm* EditForm() {
    return dynamic_cast<TOVLSecondEquipmentEdValueForm*>(OVLPageFormController()->GetActiveEditValuesPage());
  }
  // Controls are found by object name, so renaming one in the form breaks these tests at run time
  // and not at compile time. A name that is not found gives null.
  static QLineEdit* Edit(QWidget* AForm, const QString& AName) { return AForm->findChild<QLineEdit*>(AName); }
  static TOVLDateEdit* DateEdit(QWidget* AForm, const QString& AName) {
    return AForm->findChild<TOVLDateEdit*>(AName);
  }
  static void Choose(TOVLPopup* APopup, TBaseClassifierItem* AnItem) {
    // The selection is set first because the change handlers raised next work from it. Passing
    // null as the item empties the popup, as the tests of a missing standard function do.
    APopup->SetSelectedItem(AnItem);
    APopup->RaiseOnChange();
  }

  // Every row of every table, as text, sorted: two snapshots are equal exactly when no table changed.
  QStringList AllTables() {
    // The two backends list their tables in different catalogues. On SQLite the internal tables
    // are left out here, and the one with the key counters is added separately at the end.
    const bool sqlite = Database().Backend() == TDbBackend::SQLite;
    const QStringList tables = Rows(
        sqlite
            ? u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY 1"_s
            : u"SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' ORDER BY 1"_s);
    QStringList result;
    for (const QString& table : tables) {
      // The name is quoted because PostgreSQL folds unquoted names to lower case and would not
      // find a table such as SecondEquipment.
      QStringList rows = Rows(u"SELECT * FROM \"%1\""_s.arg(table));
      // A SELECT without ORDER BY promises no order, so the rows are sorted before they are
      // compared. Duplicate rows stay in the list and count as a difference.
      rows.sort();
      // The table's name goes in front, so equal rows of two tables stay apart: the link of
      // function 1 becomes SecondEquipment_PrimaryEquipments:1|1.
      for (const QString& row : rows) result << table + u':' + row;
    }
    // Each AUTOINCREMENT counter is part of the snapshot too, so on SQLite an insert that was
    // undone but left its counter advanced would still show as a change.
    if (sqlite) result << Rows(u"SELECT name, seq FROM sqlite_sequence ORDER BY 1"_s);
    return result;
  }

  // The rows of AnItem's nodes: the grandparent's, the parent's first column, then the node's cells.
  static QStringList NodesOf(const QAbstractItemModel* AModel, const QString& AShortName,
                             const QModelIndex& AParent = {}) {
    QStringList result;
    for (int row = 0; row < AModel->rowCount(AParent); ++row) {
      const QModelIndex node = AModel->index(row, 0, AParent);
      // A function under Л-1 under ПС-1 gives "ПС-1/Л-1". For nodes nearer the root the missing
      // ancestors are invalid indexes whose text is empty, so a top-level match gives just "/".
      if (node.data().toString() == AShortName)
        result << AParent.parent().data().toString() + u'/' + AParent.data().toString();
      // The search goes on below a match and through all later rows, so the list holds one entry
      // for each place the name stands, in tree order.
      result << NodesOf(AModel, AShortName, node);
    }
    return result;
  }

  // The database sorts by the ID columns as numbers, so the link of a newly made function, which
  // has the highest ID, comes last in the expected lists. Each row reads as function|equipment.
  QStringList FunctionLinks() {
    return Rows(
        u"SELECT \"SecondEquipmentID\", \"PrimaryEquipmentID\" FROM \"SecondEquipment_PrimaryEquipments\" ORDER BY 1, 2"_s);
  }

  std::unique_ptr<TMainForm> FWindow;
};

// ---- frames without a database

TEST(FrequencyValueTest, MultiplesOfFourSeparatedBySlashes) {
  // The parts between slashes are judged one by one: 64 is 4 × 16, while 130 leaves 2 and spoils
  // "64/130". An empty part is accepted at the end, as in "64/", but not at the start or in the
  // middle. A wholly empty text is valid too.
  const struct {
    const char* Text;
    bool Valid;
  } cases[] = {{"", true},       {"128", true},   {"64/128", true}, {"64/130", false},
               {"130", false},   {"64/", true},   {"/64", false},   {"0", true},
               {"4/8/12", true}, {"4//8", false}, {"x", false}};
  for (const auto& c : cases)
    EXPECT_EQ(TframeFrequencyValue::ValidateFrequency(QString::fromLatin1(c.Text)), c.Valid) << c.Text;
  // The limit is that of a signed 32-bit integer, 2147483647. 2147483644 is the largest multiple
  // of four below it, and 2147483648 is already over. Every part counts, so the second part of
  // "64/99999999999999999992" is enough. Text that is no number is not too large; refusing it is
  // left to ValidateFrequency.
  const struct {
    const char* Text;
    bool TooLarge;
  } sizes[] = {{"2147483644", false}, {"2147483648", true}, {"64/99999999999999999992", true},
               {"", false},           {"64/", false},       {"x", false}};
  for (const auto& c : sizes)
    EXPECT_EQ(TframeFrequencyValue::IsFrequencyTooLarge(QString::fromLatin1(c.Text)), c.TooLarge) << c.Text;
}

// ---- page

TEST_P(SecondEquipmentScreensTest, AFunctionStandsOnlyUnderItsDevicesEnergyObject) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // Each tester lives for one pass of the loop and checks the filled model while it is being
  // constructed. In Warning mode a breach is logged and does not fail the test.
  for (int i = 0; i < page->GetTreeCount(); ++i)
    QAbstractItemModelTester tester(page->TreeSource(i),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
  const QAbstractItemModel* territory = page->TreeSource(TOVLSecondEquipmentClassifierForm::KTerritoryTab);
  // Л-1 also stands under ПС-2, yet the function is found once: its device ШЭ-1 is at ПС-1, and
  // the device decides the place.
  EXPECT_EQ(NodesOf(territory, Function(1)->GetShortName()), QStringList{u"ПС-1/Л-1"_s});
  // Without a device, under every energy object of its equipment; not at all by management.
  EXPECT_EQ(NodesOf(territory, u"ТЗНП"_s), (QStringList{u"ПС-1/Л-1"_s, u"ПС-2/Л-1"_s}));
  const QAbstractItemModel* authority = page->TreeSource(TOVLSecondEquipmentClassifierForm::KAuthorityTab);
  EXPECT_TRUE(NodesOf(authority, u"ТЗНП"_s).isEmpty());
  ASSERT_EQ(authority->columnCount(), 9);
  EXPECT_EQ(authority->headerData(8, Qt::Horizontal).toString(), u"Тип управления/ведения"_s);
  // ОДУ is ШЭ-1's dispatcher management and in its authority list: one row, both kinds.
  QStringList kinds;
  // Organisations are the top level here and functions stand directly below them, so two loops are
  // enough. The seed ties ШЭ-1 to organisation 1 by technology management and to organisation 3
  // twice, by dispatcher management and by the authority link. These three ties must come out as
  // two rows.
  for (int row = 0; row < authority->rowCount(); ++row) {
    const QModelIndex organization = authority->index(row, 0);
    for (int child = 0; child < authority->rowCount(organization); ++child)
      if (authority->index(child, 0, organization).data().toString() == Function(1)->GetShortName())
        kinds << organization.data().toString() + u'=' +
                     authority->index(child, 8, organization).data().toString();
  }
  EXPECT_EQ(kinds, (QStringList{u"Владелец=ТУ"_s, u"ОДУ=ДУ, ДВ"_s}));
}

TEST_P(SecondEquipmentScreensTest, DismountedFunctionsAreGreyWhenAskedAndHiddenWhenFilteredOut) {
  if (!IsInstalled()) return;
  // The date is set before the page opens, so the page's first fill already sees function 2 as
  // stopped.
  Function(2)->SetStopDate(TDateTime::EncodeDate(2001, 1, 1));
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  auto* panel = dynamic_cast<TOVLComplexFilterForm*>(OVLPageFormController()->GetActiveFilterPage());
  ASSERT_NE(panel, nullptr);
  QCheckBox* dismounted = panel->CheckBox(u"chbShowDismounted"_s);
  ASSERT_NE(dismounted, nullptr);
  EXPECT_TRUE(dismounted->isChecked()) << "on by default";
  page->Tabs()->setCurrentIndex(TOVLSecondEquipmentClassifierForm::KListTab);
  TOVLGridView* grid = page->Grid();
  auto* book = ClassifiersController()->Get<TOVLSecondEquipments>();
  // The function's position in the book doubles as its record number in the grid source and in
  // RowIndexOfRecord() below. The search has no other end than finding it, so function 2 must be
  // in the book.
  int stopped = 0;
  while (book->GetItem(stopped) != Function(2)) ++stopped;
  const QModelIndex cell = page->GridSource()->index(stopped, 1);
  EXPECT_FALSE(cell.data(Qt::ForegroundRole).isValid()) << "drawn like the others while the setting is off";
  {
    // The setting is on for this block only and goes back to its old value at the closing brace.
    // The same cell index is read again without a refill, so the colour has to be worked out when
    // it is asked for.
    TScopedUserSetting<bool> highlight(&TOVLUserSettings::HighlightDismountedEquipment,
                                       &TOVLUserSettings::SetHighlightDismountedEquipment, true);
    EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(192, 192, 192));
    // Row 0 is a function still in service, so it keeps the default colour even with the setting
    // on.
    EXPECT_FALSE(page->GridSource()->index(0, 1).data(Qt::ForegroundRole).isValid());
  }
  EXPECT_EQ(grid->RowCount(), 4);
  // The filter is applied by a timer after the click. Its interval is cut to 1 so that the wait of
  // 100 ms below is ample, and it is reset before the checks.
  TOVLTimerIntervals::SetFilterApply(1);
  dismounted->click();
  QTest::qWait(100);
  TOVLTimerIntervals::Reset();
  EXPECT_EQ(grid->RowCount(), 3);
  // Filtering hides the row but leaves the record numbers alone: the record still exists in the
  // source at the same number, and only its place in the grid is gone.
  EXPECT_EQ(grid->RowIndexOfRecord(stopped), -1);
}

TEST_P(SecondEquipmentScreensTest, CreateUnderAnEquipmentNodeWritesTheLinkAndSelectsTheNewFunctionThere) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // Starts as null because FindCommand() hands its result back through the argument, so the
  // assertion below can tell a missing command.
  TCustomContextCommand* create = nullptr;
  OVLPageFormController()->GetCommandsRoot()->FindCommand(COVLSecondEquipmentCreateNewItemActionID, create);
  ASSERT_NE(create, nullptr);
  TOVLTreeList* tree = page->Tree(TOVLSecondEquipmentClassifierForm::KTerritoryTab);
  tree->expandAll();
  page->Select(EnergyObject(2), nullptr, false, 0);
  EXPECT_FALSE(create->Enabled()) << "not under an energy object";
  // Л-1 under ПС-2, the second place the equipment stands.
  page->Select(Equipment(1), EnergyObject(2), false, 0);
  ASSERT_EQ(page->GetSelection()->GetItem(), Equipment(1));
  ASSERT_TRUE(create->Enabled());
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLSecondEquipmentCreateNewItemActionID));
  // The seed uses IDs 1 to 4, so the highest ID is that of the row just made. The test needs no
  // fixed number, which could differ between the backends.
  const QString id = Rows(u"SELECT MAX(\"ID\") FROM \"SecondEquipment\""_s).first();
  EXPECT_EQ(FunctionLinks(), (QStringList{u"1|1"_s, u"2|1"_s, u"3|2"_s, u"4|1"_s, id + u"|1"_s}));
  // The row and its link count as one step for the user, so a single undo takes back both.
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
  auto* created = ObjectCast<TOVLSecondEquipment>(page->GetSelection()->GetItem());
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(QString::number(created->GetID()), id);
  // The parents run from the nearest outwards: entry 0 is Л-1 and entry 1 the energy object above
  // it. Finding ПС-2 here proves that the first Л-1, under ПС-1, was not taken instead.
  EXPECT_EQ(page->GetSelection()->GetParents().value(1), EnergyObject(2)) << "selected where it was made";
  EXPECT_EQ(EditForm()->GetItem(), created);

  // The authority tree groups functions by organisation and has no equipment node to create under.
  page->Tabs()->setCurrentIndex(TOVLSecondEquipmentClassifierForm::KAuthorityTab);
  EXPECT_FALSE(create->Enabled());
}

// Without remembered selections the panel comes back with the user's energy system and organisation
// branches, and with its two check boxes at their defaults.
TEST_P(SecondEquipmentScreensTest, ThePanelComesBackWithTheUsersBranchesAndItsDefaults) {
  if (!IsInstalled()) return;
  // With saving off, the panel has to build its selections from the user's own settings below. All
  // three guards put the old values back when the test ends.
  TScopedUserSetting<bool> save(&TOVLUserSettings::SaveFilterState, &TOVLUserSettings::SetSaveFilterState,
                                false);
  TScopedUserSetting<int> system(&TOVLUserSettings::UserTESNEnterpriseID,
                                 &TOVLUserSettings::SetUserTESNEnterpriseID, 2);
  TScopedUserSetting<int> organization(&TOVLUserSettings::UserOrganizationID,
                                       &TOVLUserSettings::SetUserOrganizationID, 3);
  ASSERT_NE(OpenPage(), nullptr);
  auto* panel = dynamic_cast<TOVLComplexFilterForm*>(OVLPageFormController()->GetActiveFilterPage());
  ASSERT_NE(panel, nullptr);
  // Both boxes are moved away from their defaults first. Otherwise the checks at the end would
  // pass even if the panel had simply kept its state.
  panel->CheckBox(u"chbShowDismounted"_s)->click();
  panel->CheckBox(u"chbShowAllTree"_s)->click();
  // Going to another page and back is what makes the panel start afresh, so it is looked up again
  // afterwards and the earlier pointer is not used.
  OVLPageFormController()->ActivatePage(TOVLPrimaryEquipmentClassifierForm::ClassInfo());
  ASSERT_NE(OpenPage(), nullptr);
  panel = dynamic_cast<TOVLComplexFilterForm*>(OVLPageFormController()->GetActiveFilterPage());
  // A branch is the chosen item together with what lies under it: system 2 brings in system 3, and
  // organisation 3 brings in organisation 4.
  EXPECT_EQ(panel->SelectionOf(u"pedTESNEnterprise"_s).ToArray(),
            (QList<TBaseClassifierItem*>{System(2), System(3)}));
  EXPECT_EQ(panel->SelectionOf(u"pedOperationZone"_s).ToArray(),
            (QList<TBaseClassifierItem*>{Organization(3), Organization(4)}));
  EXPECT_TRUE(panel->CheckBox(u"chbShowDismounted"_s)->isChecked());
  EXPECT_FALSE(panel->CheckBox(u"chbShowAllTree"_s)->isChecked());
}

// The copy and the delete write and drop the function's equipment links together with its row, each
// link once.
TEST_P(SecondEquipmentScreensTest, CopyAndDeleteKeepTheLinksWithTheRow) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->Tabs()->setCurrentIndex(TOVLSecondEquipmentClassifierForm::KListTab);
  SelectItem(page, Function(1));
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLHCopyCommandActionID));
  const QString id = Rows(u"SELECT MAX(\"ID\") FROM \"SecondEquipment\""_s).first();
  EXPECT_EQ(FunctionLinks(), (QStringList{u"1|1"_s, u"2|1"_s, u"3|2"_s, u"4|1"_s, id + u"|1"_s}));
  EXPECT_EQ(Rows(u"SELECT \"Name\" FROM \"SecondEquipment\" WHERE \"ID\" = "_s + id),
            QStringList{u"Дистанционная копия"_s});

  // The command leaves the copy selected, and the delete below acts on the selection. Checking the
  // ID first makes sure that the seeded function 1 is not deleted in its place.
  auto* copy = ObjectCast<TOVLSecondEquipment>(page->GetSelection()->GetItem());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(QString::number(copy->GetID()), id);
  TDialogAnswer answer;
  // The delete asks in a modal dialog that blocks until it is answered, so the answer must be
  // arranged before the command runs. Shown then counts how many dialogs came up.
  AnswerDialogs(answer);
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLSecondEquipmentDeleteItemActionID));
  EXPECT_EQ(answer.Shown, 1);
  EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM \"SecondEquipment\" WHERE \"ID\" = "_s + id), QStringList{u"0"_s});
  EXPECT_EQ(FunctionLinks(), (QStringList{u"1|1"_s, u"2|1"_s, u"3|2"_s, u"4|1"_s}));
}

// ---- edit form

// After a modal window the shell asks the form to read its function again.
TEST_P(SecondEquipmentScreensTest, TheUpdateMessageReloadsTheControls) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->Tabs()->setCurrentIndex(TOVLSecondEquipmentClassifierForm::KListTab);
  SelectItem(page, Function(1));
  TOVLSecondEquipmentEdValueForm* form = EditForm();
  Function(1)->SetName(u"Изменена в окне"_s);
  // Changing the function in memory does not reach the form by itself, so the old text is still
  // there until the message is handled.
  EXPECT_EQ(Edit(form, u"edtName"_s)->text(), u"Дистанционная"_s);
  OVLPostMessage(form, OVL_WM_UPDATE_EDIT_VALUES);
  // The message is posted and not sent, so nothing happens until the event queue is processed.
  QApplication::processEvents();
  EXPECT_EQ(Edit(form, u"edtName"_s)->text(), u"Изменена в окне"_s);
}

TEST_P(SecondEquipmentScreensTest, TheIdentifierFollowsTheStandardFunctionAndTheDevice) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->Tabs()->setCurrentIndex(TOVLSecondEquipmentClassifierForm::KListTab);
  // Function 4 has a standard function but no device, so the identifier can be watched as each
  // part is added and removed.
  SelectItem(page, Function(4));
  TOVLSecondEquipmentEdValueForm* form = EditForm();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->GetItem(), Function(4));
  EXPECT_EQ(Edit(form, u"edtShortName"_s)->text(), u"ТЗНП"_s) << "no device: the standard function alone";
  // The form has no choice of its own for the group: it is read through the standard function,
  // whose RegistrationGroupID 1 is РЗ. That is why it empties below once the standard function is
  // cleared.
  EXPECT_EQ(Edit(form, u"edtRegistrationGroup"_s)->text(), u"РЗ"_s);
  Choose(form->DevicePopup(), Device(1));
  EXPECT_EQ(Edit(form, u"edtShortName"_s)->text(), u"ТЗНП "_s + Device(1)->GetShortName());
  Choose(form->StandardFunctionPopup(), Standard(1));
  EXPECT_EQ(Edit(form, u"edtShortName"_s)->text(), u"ДЗ "_s + Device(1)->GetShortName());
  Choose(form->StandardFunctionPopup(), nullptr);
  // With one part missing the space goes as well, so the device's short name stands alone without
  // a leading blank.
  EXPECT_EQ(Edit(form, u"edtShortName"_s)->text(), Device(1)->GetShortName());
  EXPECT_TRUE(Edit(form, u"edtRegistrationGroup"_s)->text().isEmpty());
}

TEST_P(SecondEquipmentScreensTest, TypingAFrequencyChoosesHFAndAnotherMediumEmptiesIt) {
  if (!IsInstalled()) return;
  // The frame works on its own, without a page or form around it, but its media come from the
  // loaded books, so the test still needs the database.
  TframeFrequencyValue frame;
  auto* hf = ClassifiersController()->Get<TOVLTransmissionMediums>()->GetItemByID(1);
  auto* optics = ClassifiersController()->Get<TOVLTransmissionMediums>()->GetItemByID(2);
  frame.SetFrequencyValue(u"64"_s);
  EXPECT_EQ(frame.GetTransmissionMedium(), nullptr) << "a value from code chooses nothing";
  // The keys go in after the 64 set from code. Real key events are needed because typing, unlike a
  // value from code, is what picks the medium.
  QTest::keyClicks(frame.FrequencyEdit(), u"/128"_s);
  EXPECT_EQ(frame.GetFrequencyValue(), u"64/128"_s);
  EXPECT_EQ(frame.GetTransmissionMedium(), hf);
  // Typing is held to a stricter rule than ValidateFrequency(), which accepts "4/8/12" with two
  // slashes.
  QTest::keyClicks(frame.FrequencyEdit(), u"a/"_s);
  EXPECT_EQ(frame.GetFrequencyValue(), u"64/128"_s) << "letters and a second slash are refused";
  Choose(frame.MediumPopup(), optics);
  EXPECT_EQ(frame.GetTransmissionMedium(), optics);
  EXPECT_TRUE(frame.GetFrequencyValue().isEmpty());
}

// Every refusal of OK: its message, nothing in any table, the function in memory as it was, nothing on the
// undo stack, no form result. The empty equipment list comes last in the checks but is refused before
// any link row is touched.
TEST_P(SecondEquipmentScreensTest, ARefusedOkLeavesEveryTableAndTheFunctionAsTheyWere) {
  if (!IsInstalled()) return;
  // Function 2 is used by a card: moving it to another device is refused.
  auto* card = static_cast<TOVLFunctionCard*>(ClassifiersController()->Get<TOVLFunctionCards>()->Add());
  card->SetSecondEquipment(Function(2));
  // Enter makes the edits, Messages holds the exact texts expected after OK, and LinkedCardsDialog
  // marks the case that is refused through a dialog and so leaves no message.
  struct TCase {
    const char* Name;
    int Function;
    std::function<void(TOVLSecondEquipmentEdValueForm*)> Enter;
    QStringList Messages;
    bool LinkedCardsDialog = false;
  };
  const QList<TCase> cases = {
      {"no primary equipment",
       1,
       [](TOVLSecondEquipmentEdValueForm* AForm) {
         // The name is changed as well, so a row written before the refusal would show up in the
         // table snapshot.
         Edit(AForm, u"edtName"_s)->setText(u"Новое имя"_s);
         auto* grid = AForm->findChild<QTableView*>(u"grdPrimaryEquipments"_s);
         // Function 1 has a single equipment link. Making its row current and deleting it leaves
         // the list empty.
         grid->setCurrentIndex(grid->model()->index(0, 0));
         AForm->DeletePrimaryEquipment();
       },
       {u"Необходимо задать первичное оборудование"_s}},
      {"no standard function",
       1,
       [](TOVLSecondEquipmentEdValueForm* AForm) { Choose(AForm->StandardFunctionPopup(), nullptr); },
       {u"Не заполнены обязательные поля: \n  Стандартная функция VOR"_s}},
      {"stop before start",
       1,
       [](TOVLSecondEquipmentEdValueForm* AForm) {
         // The stop date is one day before the start date, the smallest breach that whole dates
         // allow.
         DateEdit(AForm, u"dteStartDate"_s)->SetDate(QDate(2024, 5, 2));
         DateEdit(AForm, u"dteStopDate"_s)->SetDate(QDate(2024, 5, 1));
       },
       {u"Дата вывода не может быть раньше даты ввода."_s}},
      {"frequency not of fours",
       1,
       [](TOVLSecondEquipmentEdValueForm* AForm) {
         // 130 leaves 2 when divided by four. The new name again gives a premature write something
         // to show in the tables.
         Edit(AForm, u"edtName"_s)->setText(u"Новое имя"_s);
         AForm->FrequencyFrame()->SetFrequencyValue(u"64/130"_s);
       },
       {u"Частота должна быть кратна 4 (64/130)."_s}},
      {"frequency too large",
       1,
       [](TOVLSecondEquipmentEdValueForm* AForm) {
         // The number ends in 92 and is therefore a multiple of four, so only the size check can
         // refuse it.
         AForm->FrequencyFrame()->SetFrequencyValue(u"99999999999999999992"_s);
       },
       {u"Частота слишком велика (99999999999999999992)."_s}},
      {"all input checks at once",
       1,
       [](TOVLSecondEquipmentEdValueForm* AForm) {
         // Two checks fail together, and their texts must arrive in one message with a blank line
         // between them, not as two messages or only the first.
         Choose(AForm->StandardFunctionPopup(), nullptr);
         AForm->FrequencyFrame()->SetFrequencyValue(u"6"_s);
       },
       {u"Не заполнены обязательные поля: \n  Стандартная функция VOR\n\nЧастота должна быть кратна 4 (6)."_s}},
      {"device change of a function on a card",
       2,
       [](TOVLSecondEquipmentEdValueForm* AForm) { Choose(AForm->DevicePopup(), Device(2)); },
       {},
       true},
  };
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->Tabs()->setCurrentIndex(TOVLSecondEquipmentClassifierForm::KListTab);
  for (const TCase& testCase : cases) {
    SCOPED_TRACE(testCase.Name);
    // The messages are cleared for each case, but the undo stack is not: a case that left a record
    // there would fail its own check and those of the later cases.
    FMessages->Clear();
    TOVLSecondEquipment* function = Function(testCase.Function);
    // The copy in memory and the table snapshot are both taken before the form touches the
    // function, so they hold the state that a refused OK has to leave.
    const std::unique_ptr<TBaseClassifierItem> before = function->Clone();
    const QStringList tables = AllTables();
    SelectItem(page, function);
    TOVLSecondEquipmentEdValueForm* form = EditForm();
    ASSERT_EQ(form->GetItem(), function);
    QList<int> results;
    form->FOnFormResult = [&results](TCustomEditValuesForm*, int ACode) { results << ACode; };
    testCase.Enter(form);
    TDialogAnswer answer;
    answer.How = TDialogAnswer::Cancel;
    // An answer is arranged only where a dialog is expected, and the check of Shown below expects
    // one there and none in the other cases.
    if (testCase.LinkedCardsDialog) AnswerDialogs(answer);
    form->OkButton()->click();
    QStringList texts;
    for (const TMessage& message : FMessages->Messages()) texts << message.Text;
    EXPECT_EQ(texts, testCase.Messages);
    EXPECT_EQ(answer.Shown, testCase.LinkedCardsDialog ? 1 : 0);
    EXPECT_EQ(AllTables(), tables);
    EXPECT_TRUE(function->IsEqual(before.get()));
    // These fields are compared one by one, so the test does not depend on how much IsEqual()
    // covers. The device matters most for function 2, whose case tries to change it.
    EXPECT_EQ(function->GetSecondEquipmentPanel(),
              static_cast<TOVLSecondEquipment*>(before.get())->GetSecondEquipmentPanel());
    EXPECT_EQ(function->GetSecondEquipmentName(),
              static_cast<TOVLSecondEquipment*>(before.get())->GetSecondEquipmentName());
    EXPECT_EQ(function->GetFrequencyValue(),
              static_cast<TOVLSecondEquipment*>(before.get())->GetFrequencyValue());
    EXPECT_EQ(OVLUndoController()->GetCount(), 0);
    EXPECT_TRUE(results.isEmpty());
    // Cancel comes after all the checks, so nothing it does can be mistaken for an effect of OK.
    // It drops the refused edits before the next case selects its function.
    form->CancelButton()->click();
  }
}

// A save that fails after the row and the old links were written takes them all back.
TEST_P(SecondEquipmentScreensTest, ASaveFailingHalfWayLeavesEveryTableAndTheFunctionAsTheyWere) {
  if (!IsInstalled()) return;
  // The trigger is created after the seed has filled the link table, so it stops only inserts made
  // from here on. Updating the function's row and deleting its old links still work, which puts
  // the failure in the middle of the save.
  if (Database().Backend() == TDbBackend::SQLite) {
    Connection().Exec(
        u"CREATE TRIGGER \"NoLinks\" BEFORE INSERT ON \"SecondEquipment_PrimaryEquipments\" "
        u"BEGIN SELECT RAISE(ABORT, 'no links'); END"_s,
        {});
  } else {
    // PostgreSQL needs a function for the trigger to call. Its body is a quoted string, hence the
    // doubled quotes around the message, and it needs no RETURN because it always raises.
    Connection().Exec(
        u"CREATE FUNCTION \"NoLinks\"() RETURNS trigger LANGUAGE plpgsql AS "
        u"'BEGIN RAISE EXCEPTION ''no links''; END'"_s,
        {});
    Connection().Exec(
        u"CREATE TRIGGER \"NoLinks\" BEFORE INSERT ON \"SecondEquipment_PrimaryEquipments\" "
        u"FOR EACH ROW EXECUTE FUNCTION \"NoLinks\"()"_s,
        {});
  }
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->Tabs()->setCurrentIndex(TOVLSecondEquipmentClassifierForm::KListTab);
  SelectItem(page, Function(3));
  TOVLSecondEquipmentEdValueForm* form = EditForm();
  ASSERT_EQ(form->GetItem(), Function(3));
  // The selector takes the place of the equipment dialog: it fills the list and returns true as if
  // the user had accepted. Function 3 holds Т-1, so adding Л-1 changes its links and makes OK
  // insert rows, which sets off the trigger.
  TOVLSecondEquipmentEdValueForm::SetPrimaryEquipmentSelector(
      [](QWidget*, TOVLEnergyObject*, QList<TOVLPrimaryEquipment*>& AChosen) {
        AChosen = {Equipment(1)};
        return true;
      });
  form->AddPrimaryEquipment();
  Edit(form, u"edtName"_s)->setText(u"Не сохранится"_s);
  // The snapshot is taken after the edits and just before OK, so a difference can come only from
  // the save itself.
  const QStringList tables = AllTables();
  form->OkButton()->click();
  EXPECT_FALSE(FMessages->Messages().isEmpty()) << "the database error is shown";
  EXPECT_EQ(AllTables(), tables);
  EXPECT_EQ(Function(3)->GetName(), u"Дистанционная"_s);
  // The form had two pieces of equipment when OK was pressed. The function must still have its
  // one, so the failed save has to spare the object in memory as well as the tables.
  EXPECT_EQ(Function(3)->GetPrimaryEquipmentItemCount(), 1);
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
}

TEST_P(SecondEquipmentScreensTest, OkWritesTheChangedFunctionWithItsLinksAndOneUndoRecord) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->Tabs()->setCurrentIndex(TOVLSecondEquipmentClassifierForm::KListTab);
  SelectItem(page, Function(3));
  TOVLSecondEquipmentEdValueForm* form = EditForm();
  ASSERT_EQ(form->GetItem(), Function(3));
  QList<int> results;
  form->FOnFormResult = [&results](TCustomEditValuesForm*, int ACode) { results << ACode; };

  const QStringList tables = AllTables();
  // Even with nothing to save, OK reports result 1. Whoever listens to the form sees the same
  // outcome as after a real save.
  form->OkButton()->click();
  EXPECT_EQ(AllTables(), tables) << "OK without changes writes nothing";
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
  EXPECT_EQ(results, QList<int>{1});

  TOVLSecondEquipmentEdValueForm::SetPrimaryEquipmentSelector(
      [](QWidget*, TOVLEnergyObject* AnEnergyObject, QList<TOVLPrimaryEquipment*>& AChosen) {
        // Function 3 gets this place from its device: ШЭ-3 is at ПС-3, which is energy object 3.
        EXPECT_EQ(AnEnergyObject, EnergyObject(3)) << "offered at the function's energy object";
        // Equipment 2 is offered again on purpose. The form holds it already, so one held and two
        // chosen make two and not three.
        AChosen = {Equipment(2), Equipment(1)};
        return true;
      });
  form->AddPrimaryEquipment();
  EXPECT_EQ(form->PrimaryEquipments().GetCount(), 2) << "Т-1 is held already";
  EXPECT_EQ(Function(3)->GetPrimaryEquipmentItemCount(), 1) << "the function keeps its list until OK";
  Edit(form, u"edtName"_s)->setText(u"Дистанционная 2"_s);
  form->FrequencyFrame()->SetFrequencyValue(u"64/128"_s);
  form->OkButton()->click();
  EXPECT_TRUE(FMessages->Messages().isEmpty());
  EXPECT_EQ(Rows(u"SELECT \"Name\", \"FrequencyValue\" FROM \"SecondEquipment\" WHERE \"ID\" = 3"_s),
            QStringList{u"Дистанционная 2|64/128"_s});
  // Function 3 now has two links, 3|1 for Л-1 and 3|2 for Т-1, and the links of the other
  // functions are untouched.
  EXPECT_EQ(FunctionLinks(), (QStringList{u"1|1"_s, u"2|1"_s, u"3|1"_s, u"3|2"_s, u"4|1"_s}));
  // The name, the frequency and the links were changed together, and the earlier OK without
  // changes added nothing, so the count is one.
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
  EXPECT_EQ(results, (QList<int>{1, 1}));
}

// With the user setting on, a chosen device brings its service dates in: an empty or earlier start
// becomes the device's start, an empty or later stop its stop; other dates stay.
TEST_P(SecondEquipmentScreensTest, AutoFillClampsTheDatesToTheDevices) {
  if (!IsInstalled()) return;
  TScopedUserSetting<bool> autoFill(&TOVLUserSettings::AutoFillSecondEquipmentDates,
                                    &TOVLUserSettings::SetAutoFillSecondEquipmentDates, true);
  // The start has a time of day, 15:30, while the expected start below is the date alone, 10
  // January 2020.
  Device(2)->SetStartDate(TDateTime::EncodeDateTime(2020, 1, 10, 15, 30));
  Device(2)->SetStopDate(TDateTime::EncodeDate(2030, 6, 20));
  struct TCase {
    const char* Name;
    QDate Start, Stop, ExpectedStart, ExpectedStop;
  };
  // An empty QDate stands for a date that is not set. In "outside", 31 December 2019 is before the
  // device's start and moves up to 10 January 2020, while 1 January 2031 is after its stop and
  // moves back to 20 June 2030.
  const TCase cases[] = {
      {"empty", {}, {}, QDate(2020, 1, 10), QDate(2030, 6, 20)},
      {"inside", QDate(2021, 2, 1), QDate(2029, 1, 1), QDate(2021, 2, 1), QDate(2029, 1, 1)},
      {"outside", QDate(2019, 12, 31), QDate(2031, 1, 1), QDate(2020, 1, 10), QDate(2030, 6, 20)},
  };
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->Tabs()->setCurrentIndex(TOVLSecondEquipmentClassifierForm::KListTab);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SelectItem(page, Function(1));
    TOVLSecondEquipmentEdValueForm* form = EditForm();
    ASSERT_EQ(form->GetItem(), Function(1));
    // Both dates are entered before the device is chosen, because it is the choice of the device
    // that adjusts them.
    DateEdit(form, u"dteStartDate"_s)->SetDate(c.Start);
    DateEdit(form, u"dteStopDate"_s)->SetDate(c.Stop);
    ASSERT_TRUE(form->IsDeviceOffered(Device(2))) << "same energy object";
    EXPECT_FALSE(form->IsDeviceOffered(Device(3)));
    Choose(form->DevicePopup(), Device(2));
    EXPECT_EQ(DateEdit(form, u"dteStartDate"_s)->Date(), c.ExpectedStart);
    EXPECT_EQ(DateEdit(form, u"dteStopDate"_s)->Date(), c.ExpectedStop);
    // Cancelling drops the chosen device, so each case starts again from function 1 with ШЭ-1 and
    // choosing device 2 is a real change every time.
    form->CancelButton()->click();
  }
}

// The device popup offers the devices of the place the function is shown at: on the territory the
// energy object above the node, on the list the energy objects of its equipment and its device's.
TEST_P(SecondEquipmentScreensTest, TheDevicePopupOffersTheDevicesOfTheFunctionsPlace) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->Tree(TOVLSecondEquipmentClassifierForm::KTerritoryTab)->expandAll();
  // No parent is given and the territory tab is active, so the first of the two nodes of function
  // 4 is taken.
  SelectItem(page, Function(4));
  TOVLSecondEquipmentEdValueForm* form = EditForm();
  ASSERT_EQ(form->GetItem(), Function(4));
  ASSERT_EQ(form->GetParentEnergyObject(), EnergyObject(1)) << "shown first under ПС-1";
  // Devices 1 and 2 are both at ПС-1. Device 3 is at ПС-3, where function 4 does not stand at all.
  EXPECT_TRUE(form->IsDeviceOffered(Device(1)));
  EXPECT_TRUE(form->IsDeviceOffered(Device(2)));
  EXPECT_FALSE(form->IsDeviceOffered(Device(3)));

  page->Tabs()->setCurrentIndex(TOVLSecondEquipmentClassifierForm::KListTab);
  // On the list there is no node above to give a place. The device of function 3 is at ПС-3 and
  // its equipment Т-1 stands there too, so only that object's devices are offered.
  SelectItem(page, Function(3));
  EXPECT_TRUE(form->IsDeviceOffered(Device(3)));
  EXPECT_FALSE(form->IsDeviceOffered(Device(1)));
  // A function with neither equipment nor device may take any device from the list.
  auto* bare = static_cast<TOVLSecondEquipment*>(ClassifiersController()->Get<TOVLSecondEquipments>()->Add());
  // The selection data is passed straight to the form, so the new function need not be selected on
  // the page first.
  form->UpdateControls(CreateSelectionData(bare));
  EXPECT_TRUE(form->IsDeviceOffered(Device(1)));
  EXPECT_TRUE(form->IsDeviceOffered(Device(3)));
  ClassifiersController()->Get<TOVLSecondEquipments>()->DeleteItem(bare);
}

TEST_P(SecondEquipmentScreensTest, PairingKeepsTheEquipmentControlsOff) {
  if (!IsInstalled()) return;
  auto* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->Tabs()->setCurrentIndex(TOVLSecondEquipmentClassifierForm::KListTab);
  SelectItem(page, Function(1));
  TOVLSecondEquipmentEdValueForm* form = EditForm();
  auto* add = form->findChild<QToolButton*>(u"btnAddPrimaryEquipment"_s);
  // The button is enabled beforehand, which shows that pairing is what turns it off later.
  ASSERT_TRUE(add->isEnabled());
  // The form now behaves as if nothing were selected: OK is off, and the fields can be read but
  // not changed.
  form->DisableControlsForEquipmentPairing();
  EXPECT_FALSE(form->GetHasSelectedItem());
  EXPECT_FALSE(form->OkButton()->isEnabled());
  EXPECT_TRUE(Edit(form, u"edtName"_s)->isReadOnly());
  EXPECT_FALSE(form->DevicePopup()->PopupEdit()->isEnabled());
  // Showing a function again brings back OK and the ordinary fields, but the two equipment buttons
  // stay off. The pairing state therefore outlasts a change of selection.
  form->UpdateControls(CreateSelectionData(Function(1)));
  EXPECT_TRUE(form->OkButton()->isEnabled());
  EXPECT_FALSE(Edit(form, u"edtName"_s)->isReadOnly());
  EXPECT_TRUE(Edit(form, u"edtShortName"_s)->isReadOnly()) << "the identifier is derived";
  EXPECT_FALSE(add->isEnabled());
  EXPECT_FALSE(form->findChild<QToolButton*>(u"btnDeletePrimaryEquipment"_s)->isEnabled());
}

OVL_INSTANTIATE_DB_SUITE(SecondEquipmentScreensTest);

}  // namespace
