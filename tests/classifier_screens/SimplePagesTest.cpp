// The simple reference-book pages in the main window over a seeded database: menu, cell writes, the
// Actual cascade, voltages, drop rules, organisation types, sort orders, lookups, complex dates, export.
#include "ClassifierScreens/OVLClassifierActionIDsU.h"
#include "ClassifierScreens/OVLClassifierCommandsU.h"
#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "ClassifierScreens/OVLClfLookupFormU.h"
#include "ClassifierScreens/OVLSimpleClassifierFiltersU.h"
#include "ClassifierScreens/OVLSimpleClassifierPagesU.h"
#include "ClassifierScreens/OVLTreeNodeHelperU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLStaffCulpabilityClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "ModelServices/OVLObjectsMergerU.h"
#include "OVLUndoControllerU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "Shell/Popup/OVLPopupFormU.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLTreeList.h"
#include "DeleteDialogScript.h"
#include "Shell/OVLImagesU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "support/OVLTestInstallation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The tests address these rows by ID. Завод (1) is the parent of Цех (2) and Сети (3) of Филиал
// (4), each pair with one organisation type; ЭС-1 holds the enterprise ПЭС-1, while ЭС-2 has no
// children; A, A1 and A11 form a chain beside B. The voltages are stored as 10, 2, 110.5, which is
// neither their numeric nor their text order.
const char16_t KSeed[] =
    uR"(
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (1, 'Производитель техники VOR', 'Производитель техники VOR');
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (2, 'Сетевая компания', 'СК');
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID") VALUES (1, 'Завод', 'Завод', NULL, 0, 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID") VALUES (2, 'Цех', 'Цех', 1, 0, 1);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID") VALUES (3, 'Сети', 'Сети', NULL, 1, 2);
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID") VALUES (4, 'Филиал', 'Филиал', 3, 0, 2);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise") VALUES (1, 'ЭС-1', 'ЭС-1', NULL, 0, FALSE);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise") VALUES (2, 'ПЭС-1', 'ПЭС-1', 1, 0, TRUE);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise") VALUES (3, 'ЭС-2', 'ЭС-2', NULL, 1, FALSE);
  INSERT INTO "StaffCulpability" ("ID", "Name", "Identifier", "ParentID", "Actual") VALUES (1, 'A', 'A', NULL, TRUE);
  INSERT INTO "StaffCulpability" ("ID", "Name", "Identifier", "ParentID", "Actual") VALUES (2, 'A1', 'A1', 1, TRUE);
  INSERT INTO "StaffCulpability" ("ID", "Name", "Identifier", "ParentID", "Actual") VALUES (3, 'A11', 'A11', 2, TRUE);
  INSERT INTO "StaffCulpability" ("ID", "Name", "Identifier", "ParentID", "Actual") VALUES (4, 'B', 'B', NULL, TRUE);
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (1, 'кВ', 10);
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (2, 'кВ', 2);
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (3, 'кВ', 110.5);
  INSERT INTO "Execution" ("ID", "Name", "Identifier") VALUES (1, 'Исполнение', 'И1');
  INSERT INTO "PanelName" ("ID", "Name", "Identifier", "Actual", "ExecutionID", "ProducerID") VALUES (1, 'Шкаф', 'Ш1', TRUE, 1, 2);
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (1, 'Комплекс 1', 'К1');
  INSERT INTO "SecondEquipmentType" ("ID", "Name", "Identifier") VALUES (2, 'Комплекс 2', 'К2');
)";

// The names the menu builder was given, per group.
class TMenuRecorder final : public IUIMenuBuilder {
 public:
  // The group's index in FGroups serves as its ID; AddItem uses it to find the group name again.
  int AddGroup(const QString& AName) override {
    FGroups << AName;
    return static_cast<int>(FGroups.size()) - 1;
  }
  int AddItem(const QString& AName, const QString&, TCustomPageForm* APage, int AGroupID, bool) override {
    // Other suites of this program register test pages of their own.
    if (dynamic_cast<TOVLSimpleGridPageForm*>(APage) || dynamic_cast<TOVLSimpleTreePageForm*>(APage))
      FItems[FGroups.value(AGroupID)] << AName;
    return 0;
  }
  QStringList FGroups;
  QHash<QString, QStringList> FItems;
};

// The merge dialog, cancelled.
class TCancelledMergeDialogs final : public IOVLObjectsMergeDialogs {
 public:
  // Returning false stands for Cancel. The two output references stay untouched, and the first
  // object of the request is kept so a test can see what the merge was asked for.
  bool Execute(const TOVLMergeDialogRequest& ARequest, TBaseClassifierItem*&,
               TBaseClassifierItem*&) override {
    Asked << ARequest.FirstObject;
    return false;
  }
  QList<TBaseClassifierItem*> Asked;
};

// The fixture opens the real main window over the seeded tables. Edits go through a page or its
// commands, and the results are read in three places: the view, the undo controller and, through
// Stored, the database itself.
class SimplePagesTest : public TOVLInstallationTest {
 protected:
  SimplePagesTest()
      : TOVLInstallationTest(
            QString::fromUtf16(KSeed),
            {u"OrganizationType"_s, u"Organization"_s, u"TESNEnterprise"_s, u"StaffCulpability"_s,
             u"Voltage"_s, u"Execution"_s, u"PanelName"_s, u"SecondEquipmentType"_s}) {}
  // The base class prepares the installation first; the registrations for the shell, pages,
  // filters and exporter are made once for the suite, since they are process-wide.
  static void SetUpTestSuite() {
    TOVLInstallationTest::SetUpTestSuite();
    RegisterShellClasses();
    // What the client's start registers for these pages; the other suites of this program keep theirs.
    RegisterSimpleClassifierPages();
    RegisterSimpleClassifierFilters();
    OVLInstallClassifierViewExporter();
  }
  // Takes the pages back in the reverse order of the set-up, so other suites of the program do not
  // find them.
  static void TearDownTestSuite() {
    UnregisterClassifierScreensClasses();
    TOVLInstallationTest::TearDownTestSuite();
  }
  void SetUp() override {
    TOVLInstallationTest::SetUp();
    // Without an installed database there are neither books nor a window. The tests return on the
    // same check, so they never reach a null FWindow.
    if (!IsInstalled()) return;
    // The books are read before the window exists, so a page opened in it finds its data. The undo
    // stack is emptied because the tests compare absolute counts.
    ReadBooks();
    OVLUndoController()->Clear();
    FWindow = std::make_unique<TMainForm>();
    FWindow->resize(1000, 700);
    FWindow->show();
  }
  void TearDown() override {
    // FWindow is null when SetUp stopped early. The window is destroyed before the base class
    // takes down what its pages show.
    if (FWindow) FWindow->close();
    FWindow.reset();
    TOVLInstallationTest::TearDown();
  }

  // Goes from the book to its descriptor and from there to the page class, activates the page and
  // casts the active one. The result is null when the book has no descriptor or when the page is
  // not a TPage, so callers assert on it.
  template <class TPage = TCustomClassifierPageForm>
  TPage* Open(TClass ABook) {
    const TOVLSimplePageDescriptor* descriptor = OVLFindSimplePageDescriptor(ABook);
    if (!descriptor) return nullptr;
    OVLPageFormController()->ActivatePage(descriptor->PageClass);
    return dynamic_cast<TPage*>(OVLPageFormController()->GetActivePage());
  }
  // Reads one cell straight from the database, so a change that only reached the item in memory
  // does not count. A missing row gives an invalid QVariant, whose isNull() is true; the delete
  // test relies on that.
  QVariant Stored(const QString& ATable, const QString& AColumn, int AnID) {
    QSqlQuery row = Connection().Exec(
        QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"ID\" = %3").arg(AColumn, ATable).arg(AnID), {});
    return row.next() ? row.value(0) : QVariant();
  }
  static TBaseClassifierItem* ItemOf(TClass ABook, int AnID) {
    return ClassifiersController()->Get(ABook)->GetItemByID(AnID);
  }
  // Gives the item's position in its book, which the grids use as record index. It is not the row
  // on screen: sorting and filtering change that one.
  static int RecordOf(TClass ABook, int AnID) {
    int record = -1;
    ClassifiersController()->Get(ABook)->Find(ItemOf(ABook, AnID), record);
    return record;
  }
  // Lists the toolbar's commands in their order and leaves out nested groups, so that comparing
  // the lists also checks the order.
  QList<QUuid> ToolbarActions() {
    QList<QUuid> ids;
    TContextCommandRoot* root = OVLPageFormController()->GetCommandsRoot();
    // The export group ends every toolbar; its items are the shared export commands.
    for (int i = 0; i < root->GetItemCount(); ++i)
      if (!dynamic_cast<TCustomContextCommandGroup*>(root->GetItem(i))) ids << root->GetItem(i)->ActionID();
    return ids;
  }
  // The result stays null unless FindCommand sets it.
  TCustomContextCommand* Command(const QUuid& AnID) {
    TCustomContextCommand* command = nullptr;
    OVLPageFormController()->GetCommandsRoot()->FindCommand(AnID, command);
    return command;
  }

  std::unique_ptr<TMainForm> FWindow;
};

TEST_P(SimplePagesTest, TheMenuListsTheBooksInSortOrderWithoutOrganizationTypes) {
  if (!IsInstalled()) return;
  TMenuRecorder menu;
  // The recorder takes the place of the window's menu, so the test sees just what the controller
  // passes on. The list is compared as a whole: a missing book, an extra one or a changed order
  // all fail.
  OVLPageFormController()->BuildMenu(&menu);
  const QStringList expected{u"Территориальные энергосистемы и предприятия электрических сетей"_s,
                             u"Организации"_s,
                             u"Типы энергообъектов"_s,
                             u"Уровни напряжения"_s,
                             u"Комплексы оборудования"_s,
                             u"Исполнения"_s,
                             u"Группы учета"_s,
                             u"Заводские наименования устройств VOR"_s,
                             u"Стандартные функции VOR"_s,
                             u"Оценки"_s,
                             u"Организационные причины"_s,
                             u"Технические причины"_s,
                             u"Места коротких замыканий"_s,
                             u"Виды коротких замыканий"_s,
                             u"Категории персонала"_s,
                             u"Комплексы VOR"_s,
                             u"Среды передачи информации"_s};
  EXPECT_EQ(menu.FItems.value(u"Справочники"_s), expected);
  // Registered all the same: the organisations page hosts it in its lookup.
  EXPECT_NE(OVLPageFormController()->GetPageClassByServicedClass(TOVLOrganizationTypes::ClassInfo()),
            nullptr);
}

TEST_P(SimplePagesTest, EveryPageOpensWithItsColumnsAndItsToolbar) {
  if (!IsInstalled()) return;
  // The flat books share one toolbar and the plain tree books another. The power systems have
  // their own, with commands for a subordinate system, an enterprise, merging and moving.
  const QList<QUuid> flat{COVLSimpleClassifierCreateNewActionID, COVLSimpleClassifierDeleteActionID,
                          COVLSimpleClassifierUndoActionID, COVLSimpleClassifierReloadActionID};
  const QList<QUuid> tree{COVLHSimpleClassifierCreateNewActionID,
                          COVLHSimpleClassifierCreateNewChildActionID,
                          COVLHSimpleClassifierDeleteActionID,
                          COVLHUndoCommandActionID,
                          COVLHSimpleClassifierExpandAllActionID,
                          COVLHSimpleClassifierCollapseAllActionID,
                          COVLHReloadCommandActionID};
  const struct {
    TClass Book;
    QList<QUuid> Toolbar;  // empty: not checked here
    QString AddHint;
  } cases[] = {
      {TOVLVoltageClassifier::ClassInfo(), flat, u"Добавить уровень напряжения"_s},
      {TOVLExecutions::ClassInfo(), flat, u"Добавить исполнение"_s},
      {TOVLStaffCulpabilitys::ClassInfo(), tree, u"Добавить причина"_s},
      {TOVLTESNEnterprises::ClassInfo(),
       {COVLHSimpleClassifierCreateNewActionID, COVLCreateTESChildActionID, COVLCreateEnterpriseActionID,
        COVLHSimpleClassifierDeleteActionID, COVLHSimpleClassifierMergeWithActionID, COVLHUndoCommandActionID,
        COVLHSimpleClassifierExpandAllActionID, COVLHSimpleClassifierCollapseAllActionID,
        COVLUpCommandActionID, COVLDownCommandActionID, COVLHReloadCommandActionID},
       u"Добавить энергосистему"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Book->Name().toStdString());
    ASSERT_NE(Open(c.Book), nullptr);
    EXPECT_EQ(ToolbarActions(), c.Toolbar);
    // The first command of each toolbar is the one that adds an item, and its hint is worded for
    // the book.
    const QUuid add = c.Toolbar.first();
    EXPECT_EQ(Command(add)->GetHint(), c.AddHint);
  }
  // Every other page opens over its book with the captions of its descriptor.
  for (const TOVLSimplePageDescriptor& d : OVLSimplePageDescriptors()) {
    SCOPED_TRACE(d.PageClassName.toStdString());
    auto* page = Open(d.BookClass);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ClassType()->Name(), d.PageClassName);
    QAbstractItemModel* model = nullptr;
    // A page has either a grid or a tree, so one of the two lookups sets the model; null
    // afterwards would mean a page without a view.
    if (auto* grid = page->findChild<TOVLGridView*>()) model = grid->DataSource();
    if (auto* view = page->findChild<TOVLTreeList*>()) model = view->DataSource();
    ASSERT_NE(model, nullptr);
    // The count is asserted before the loop, because the loop uses the model's column number as an
    // index into the descriptor's columns.
    ASSERT_EQ(model->columnCount(), static_cast<int>(d.Columns.size()));
    for (int i = 0; i < model->columnCount(); ++i)
      EXPECT_EQ(model->headerData(i, Qt::Horizontal).toString(), d.Columns[static_cast<size_t>(i)].Caption);
  }
}

TEST_P(SimplePagesTest, TypedTextIsStoredTrimmedAndAnEmptyIdentifierIsMarked) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLSimpleGridPageForm>(TOVLExecutions::ClassInfo());
  ASSERT_NE(page, nullptr);
  // The test writes through the page's data source, as a cell editor would. Column 0 is the
  // identifier and column 1 the name.
  QAbstractItemModel* source = page->DataSource();
  const int record = RecordOf(TOVLExecutions::ClassInfo(), 1);
  ASSERT_TRUE(source->setData(source->index(record, 0), u"  ab "_s));
  ASSERT_TRUE(source->setData(source->index(record, 1), u" Имя  "_s));
  EXPECT_EQ(Stored(u"Execution"_s, u"Identifier"_s, 1).toString(), u"ab"_s);
  EXPECT_EQ(Stored(u"Execution"_s, u"Name"_s, 1).toString(), u"Имя"_s);
  // A filled identifier has no background of its own; the mark appears only on the empty one
  // below.
  EXPECT_FALSE(source->index(record, 0).data(Qt::BackgroundRole).isValid());
  // A row the grid appends shows its empty identifier in the invalid-data colour, the name cell not.
  QTest::keyClick(page->GetGridView(), Qt::Key_Insert);
  const int added = page->GetGridView()->FocusedRecordIndex();
  // If Insert had not appended a row, the focus would still be on the old record and the colour
  // checks would look at the wrong cell.
  ASSERT_NE(added, record);
  EXPECT_EQ(source->index(added, 0).data(Qt::BackgroundRole).value<QColor>(), KOVLInvalidDataColor);
  EXPECT_FALSE(source->index(added, 1).data(Qt::BackgroundRole).isValid());
}

TEST_P(SimplePagesTest, ActualCascadesDownWhenOffAndUpWhenOnOneUndoStepPerWrite) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLSimpleTreePageForm>(TOVLStaffCulpabilitys::ClassInfo());
  ASSERT_NE(page, nullptr);
  TOVLSimpleTreeDataSource* source = page->DataSource();
  // Reads the flag from the database as 1 or 0, so the four values can be compared as one list.
  const auto actual = [&](int AnID) {
    return Stored(u"StaffCulpability"_s, u"Actual"_s, AnID).toBool() ? 1 : 0;
  };
  // Builds the index of an item's Actual cell, column 2. It is looked up anew for each use, not
  // kept across writes.
  const auto node = [&](int AnID) {
    return source->IndexOfItem(
        static_cast<TBaseHierarchyClassifierItem*>(ItemOf(TOVLStaffCulpabilitys::ClassInfo(), AnID)), 2);
  };
  // Off on A: A, A1, A11 off; B untouched.
  ASSERT_TRUE(source->setData(node(1), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(QList<int>({actual(1), actual(2), actual(3), actual(4)}), QList<int>({0, 0, 0, 1}));
  // One click wrote three items, and each write left its own undo record.
  EXPECT_EQ(OVLUndoController()->GetCount(), 3);
  EXPECT_EQ(node(2).data().toString(), u"Нет"_s);
  // Each undo step reverts one write, the last first.
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLHUndoCommandActionID));
  // The first undo restores A11 alone, so the cascade wrote A, then A1, then A11.
  EXPECT_EQ(QList<int>({actual(1), actual(2), actual(3)}), QList<int>({0, 0, 1}));
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLHUndoCommandActionID));
  EXPECT_EQ(QList<int>({actual(1), actual(2), actual(3)}), QList<int>({0, 1, 1}));
  // On at the leaf: the leaf and every ancestor on.
  ASSERT_TRUE(source->setData(node(2), Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_EQ(QList<int>({actual(1), actual(2), actual(3)}), QList<int>({0, 0, 0}));
  // The depth is remembered here because the steps above have already added and removed records;
  // only the growth caused by the next click matters.
  const int depth = OVLUndoController()->GetCount();
  // Switching on goes the other way: A11 takes its ancestors A1 and A with it, which makes three
  // writes again. B was on throughout and is not part of the chain.
  ASSERT_TRUE(source->setData(node(3), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(QList<int>({actual(1), actual(2), actual(3), actual(4)}), QList<int>({1, 1, 1, 1}));
  EXPECT_EQ(OVLUndoController()->GetCount(), depth + 3);
}

TEST_P(SimplePagesTest, VoltagesSortNumericallyAndShowAPointUnderARussianLocale) {
  if (!IsInstalled()) return;
  // A default-constructed QLocale copies the current default, which is put back after the rows are
  // read. Under the Russian locale a number formatted by locale would read "110,5".
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  auto* page = Open<TOVLSimpleGridPageForm>(TOVLVoltageClassifier::ClassInfo());
  ASSERT_NE(page, nullptr);
  TOVLGridView* grid = page->GetGridView();
  QStringList shown;
  // The rows are read through the grid's proxy, so this is the order on screen. Sorted as text
  // they would be 10, 110.5, 2; the expected 2, 10, 110.5 needs a comparison of numbers.
  for (int row = 0; row < grid->RowCount(); ++row) shown << grid->Proxy()->index(row, 0).data().toString();
  QLocale::setDefault(previous);
  EXPECT_EQ(shown, (QStringList{u"2"_s, u"10"_s, u"110.5"_s}));
  // Typed with a point, stored as the number.
  QAbstractItemModel* source = page->DataSource();
  // Voltage 1 held 10. The write goes to its record in the source, whose order does not follow the
  // sort of the grid.
  ASSERT_TRUE(source->setData(source->index(RecordOf(TOVLVoltageClassifier::ClassInfo(), 1), 0), u"35.25"_s));
  EXPECT_DOUBLE_EQ(Stored(u"Voltage"_s, u"Value"_s, 1).toDouble(), 35.25);
}

// IsCanDragDrop takes the dragged item and the target, where a null target means the root level.
// Power systems are judged by whether an item is an enterprise, organisations by whether the types
// match.
TEST_P(SimplePagesTest, DropRulesOfPowerSystemsAndOrganizations) {
  if (!IsInstalled()) return;
  auto* systems = Open<TOVLSortedTreePageForm>(TOVLTESNEnterprises::ClassInfo());
  ASSERT_NE(systems, nullptr);
  const auto tesn = [](int AnID) { return ItemOf(TOVLTESNEnterprises::ClassInfo(), AnID); };
  const auto org = [](int AnID) { return ItemOf(TOVLOrganizations::ClassInfo(), AnID); };
  EXPECT_FALSE(systems->IsCanDragDrop(tesn(2), nullptr));  // an enterprise at the root
  EXPECT_TRUE(systems->IsCanDragDrop(tesn(3), tesn(1)));   // a power system onto a power system
  EXPECT_FALSE(systems->IsCanDragDrop(tesn(3), tesn(2)));  // anything onto an enterprise
  EXPECT_TRUE(systems->IsCanDragDrop(tesn(3), nullptr));
  auto* organizations = Open<TOVLSortedTreePageForm>(TOVLOrganizations::ClassInfo());
  ASSERT_NE(organizations, nullptr);
  EXPECT_FALSE(organizations->IsCanDragDrop(org(4), org(1)));  // another type
  EXPECT_TRUE(organizations->IsCanDragDrop(org(4), org(3)));
  EXPECT_TRUE(organizations->IsCanDragDrop(org(2), nullptr));
  // Цех and Филиал started with types 1 and 2, so this drop would have been refused. With both
  // types removed the two nulls count as equal.
  static_cast<TOVLOrganization*>(org(2))->SetOrganizationType(nullptr);
  static_cast<TOVLOrganization*>(org(4))->SetOrganizationType(nullptr);
  EXPECT_TRUE(organizations->IsCanDragDrop(org(4), org(2)));  // both without a type
}

TEST_P(SimplePagesTest, ARootTypeChangeReachesEveryDescendantAndAChildIsRefused) {
  if (!IsInstalled()) return;
  // The sink collects the messages instead of showing boxes, so a refusal can be read and does not
  // block the test.
  TScopedMessageSink messages;
  auto* page = Open<TOVLSortedTreePageForm>(TOVLOrganizations::ClassInfo());
  ASSERT_NE(page, nullptr);
  const auto org = [](int AnID) {
    return static_cast<TOVLOrganization*>(ItemOf(TOVLOrganizations::ClassInfo(), AnID));
  };
  // Column 2 is the type. Цех is a child of Завод, so the request ends in a message and no lookup
  // is created.
  page->LookupCell(org(2), 2, {});
  ASSERT_EQ(messages->Messages().size(), 1);
  EXPECT_EQ(messages->Messages().first().Text, u"Изменение типа возможно только для корневых элементов"_s);
  EXPECT_EQ(page->findChild<TOVLClfLookupForm*>(), nullptr);

  page->LookupCell(org(1), 2, {});
  auto* lookup = page->findChild<TOVLClfLookupForm*>();
  ASSERT_NE(lookup, nullptr);
  ASSERT_NE(dynamic_cast<TCustomPageForm*>(lookup->Content()), nullptr);
  // The type lookup hosts the page of the organisation types, so the choice is made by focusing a
  // record in that page's grid; OK takes the focused record.
  dynamic_cast<TCustomPageForm*>(lookup->Content())
      ->findChild<TOVLGridView*>()
      ->SetFocusedRecordIndex(RecordOf(TOVLOrganizationTypes::ClassInfo(), 2));
  lookup->OkClick();
  // Завод was chosen for, and its child Цех gets the new type as well. Although two rows change,
  // the user gets a single undo step.
  EXPECT_EQ(Stored(u"Organization"_s, u"OrganizationTypeID"_s, 1).toInt(), 2);
  EXPECT_EQ(Stored(u"Organization"_s, u"OrganizationTypeID"_s, 2).toInt(), 2);
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
  EXPECT_EQ(page->DataSource()->IndexOfItem(org(2), 2).data().toString(), u"Сетевая компания"_s);
}

TEST_P(SimplePagesTest, AHeaderSortBecomesTheStoredOrder) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLSortedTreePageForm>(TOVLOrganizations::ClassInfo());
  ASSERT_NE(page, nullptr);
  QHeaderView* header = page->GetTreeView()->header();
  // A point just inside the left edge of the first section, at half height: far enough in to hit
  // the section and not the handle that resizes it.
  const QPoint section(header->sectionViewportPosition(0) + 5, header->height() / 2);
  // The first click sorts ascending ("Завод", "Сети": the stored order), the second descending.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
  // Lets the event loop run briefly, so anything the clicks left queued is done before the
  // database is read.
  QTest::qWait(20);
  // Descending puts Сети before Завод, so their stored places 0 and 1 are exchanged: the sort is
  // saved, not just shown.
  EXPECT_EQ(Stored(u"Organization"_s, u"SortOrder"_s, 3).toInt(), 0);
  EXPECT_EQ(Stored(u"Organization"_s, u"SortOrder"_s, 1).toInt(), 1);
}

TEST_P(SimplePagesTest, LookupsOfFactoryNames) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLSimpleGridPageForm>(TOVLPanelNames::ClassInfo());
  ASSERT_NE(page, nullptr);
  // Columns 2 and 3 of this book are the execution and the producer. Both open a lookup, but they
  // treat an empty choice differently.
  const int record = RecordOf(TOVLPanelNames::ClassInfo(), 1);
  // The producer tree offers the manufacturer and its parent; an empty confirm clears the producer.
  page->LookupCell(record, 3, {});
  auto* producer = page->findChild<TOVLClfLookupForm*>();
  ASSERT_NE(producer, nullptr);
  ASSERT_NE(qobject_cast<TOVLPopup*>(producer->Content()), nullptr);
  // Factory name 1 is made by Цех, so the tree has to open with that organisation selected.
  EXPECT_EQ(qobject_cast<TOVLPopup*>(producer->Content())->GetSelectedItem(),
            ItemOf(TOVLOrganizations::ClassInfo(), 2));
  qobject_cast<TOVLPopup*>(producer->Content())->ClearSelection();
  producer->OkClick();
  // The closed lookup is destroyed here; otherwise findChild could return it again below in place
  // of the execution's lookup.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Stored(u"PanelName"_s, u"ProducerID"_s, 1).isNull());
  EXPECT_EQ(page->DataSource()->index(record, 3).data().toString(), u"Не установлено"_s);
  // A factory name may be without a producer, so the cell shows the text for "not set" but no
  // invalid-data colour.
  EXPECT_FALSE(page->DataSource()->index(record, 3).data(Qt::BackgroundRole).isValid());
  // An empty confirm of the execution leaves it.
  page->LookupCell(record, 2, {});
  auto* execution = page->findChild<TOVLClfLookupForm*>();
  ASSERT_NE(execution, nullptr);
  // The execution lookup hosts a grid page, not a popup, so nothing is chosen by setting the
  // focused record to -1.
  dynamic_cast<TCustomPageForm*>(execution->Content())->findChild<TOVLGridView*>()->SetFocusedRecordIndex(-1);
  execution->OkClick();
  EXPECT_EQ(Stored(u"PanelName"_s, u"ExecutionID"_s, 1).toInt(), 1);
}

TEST_P(SimplePagesTest, ComplexDatesStandInOrderAndOnlyComplexesInOperationAreListed) {
  if (!IsInstalled()) return;
  TScopedMessageSink messages;
  auto* page = Open<TOVLSimpleGridPageForm>(TOVLSecondEquipmentTypeClassifier::ClassInfo());
  ASSERT_NE(page, nullptr);
  QAbstractItemModel* source = page->DataSource();
  const int first = RecordOf(TOVLSecondEquipmentTypeClassifier::ClassInfo(), 1);
  const QDate stop(2026, 3, 10);
  // Column 4 is the stop date and column 3 the start date. The stop date goes in first, so there
  // is a limit to check the start date against.
  ASSERT_TRUE(source->setData(source->index(first, 4), stop));
  EXPECT_FALSE(source->setData(source->index(first, 3), QDate(2026, 3, 11)));
  ASSERT_EQ(messages->Messages().size(), 1);
  EXPECT_EQ(messages->Messages().first().Text,
            u"Дата начала эксплуатации не может быть больше даты отключения!"_s);
  // A refused write changes nothing: the start date is still empty.
  EXPECT_EQ(source->index(first, 3).data().toString(), QString());
  EXPECT_TRUE(source->setData(source->index(first, 3), stop));     // equal dates stand
  EXPECT_TRUE(source->setData(source->index(first, 3), QDate()));  // clearing always does

  const auto complex = [](int AnID) {
    return static_cast<TOVLSecondEquipmentType*>(
        ItemOf(TOVLSecondEquipmentTypeClassifier::ClassInfo(), AnID));
  };
  const TDateTime today = TDateTime::Today();
  // TDateTime counts in days, so one less is yesterday. A complex stopped yesterday leaves the
  // list, while one stopped today still counts as in operation.
  complex(1)->SetStopDate(TDateTime(today.Value() - 1));
  complex(2)->SetStopDate(today);
  // The dates were set on the items directly, past the data source, so the page has to be told to
  // apply its filter again.
  page->UpdateUI();
  EXPECT_EQ(page->GetGridView()->RowIndexOfRecord(first), -1);
  EXPECT_GE(
      page->GetGridView()->RowIndexOfRecord(RecordOf(TOVLSecondEquipmentTypeClassifier::ClassInfo(), 2)), 0);
}

TEST(SecondEquipmentTypeFilterTest, DatesIdentifierAndTheChosenDeviceItself) {
  // A fixed day is handed to the filter through its Today field, so the result does not depend on
  // when the test runs.
  const TDateTime today = TDateTime::EncodeDate(2026, 5, 20);
  TOVLSecondEquipmentType complex;
  complex.SetShortName(u"Шкаф защит"_s);
  // Named items of the list's class stand for the devices "ШП-1" and "ШП-10".
  auto shortDevice = std::make_unique<TOVLSecondEquipmentType>();
  auto longDevice = std::make_unique<TOVLSecondEquipmentType>();
  shortDevice->SetID(1);
  longDevice->SetID(2);
  shortDevice->SetShortName(u"ШП-1"_s);
  longDevice->SetShortName(u"ШП-10"_s);
  // The complex gets ШП-1 alone. ШП-10 begins with the same characters, so a filter that compared
  // parts of names could not tell the two apart.
  complex.GetSecondEquipments().AddItem(shortDevice.get());
  // Start and Stop are day numbers and 0 means no date. The identifier cases look for a part of
  // "Шкаф защит" without regard to case: "ЗАЩ" is in it, "КРУ" is not.
  const struct {
    double Start, Stop;
    bool ShowStopped, Active;
    QString Identifier;
    bool Expected;
  } cases[] = {
      {0, 0, false, false, {}, true},
      {today.Value() + 1, 0, false, false, {}, false},  // starts tomorrow
      {today.Value() + 1, 0, true, false, {}, true},    // shown when stopped ones are
      {0, today.Value(), false, false, {}, true},       // stopped today
      {0, today.Value() - 1, false, false, {}, false},  // stopped yesterday
      {0, 0, false, true, u"ЗАЩ"_s, true},
      {0, 0, false, true, u"КРУ"_s, false},
  };
  for (const auto& c : cases) {
    complex.SetStartDate(TDateTime(c.Start));
    complex.SetStopDate(TDateTime(c.Stop));
    TOVLSecondEquipmentTypeFilter filter;
    filter.Today = today;
    filter.ShowStopped = c.ShowStopped;
    filter.Active = c.Active;
    filter.Identifier = c.Identifier;
    EXPECT_EQ(OVLSecondEquipmentTypePasses(&complex, filter), c.Expected) << c.Start << " " << c.Stop;
  }
  // Both dates are cleared, so in the next two checks the chosen device alone decides.
  complex.SetStartDate({});
  complex.SetStopDate({});
  TOVLSecondEquipmentTypeFilter filter;
  filter.Today = today;
  filter.Active = true;
  filter.Device = longDevice.get();
  EXPECT_FALSE(OVLSecondEquipmentTypePasses(&complex, filter));
  filter.Device = shortDevice.get();
  EXPECT_TRUE(OVLSecondEquipmentTypePasses(&complex, filter));
}

TEST_P(SimplePagesTest, FilterPanelsOfTheTreesAndTheGrids) {
  if (!IsInstalled()) return;
  // Organisations: the text and the type; the ancestor of a match stays although it does not match.
  auto* organizations = Open<TOVLSortedTreePageForm>(TOVLOrganizations::ClassInfo());
  ASSERT_NE(organizations, nullptr);
  auto* panel = OVLPageFormController()->GetActiveFilterPage();
  ASSERT_NE(panel, nullptr);
  // "ЕХ" is found inside "Цех" whatever its case. Завод does not match, but stays as the parent
  // without which Цех would have no place in the tree.
  panel->findChild<QLineEdit*>(u"edtName"_s)->setText(u"ЕХ"_s);
  panel->findChild<QComboBox*>(u"cmbType"_s)->setCurrentIndex(0);
  panel->TurnFilterOn();
  TOVLTreeList* tree = organizations->GetTreeView();
  // An item counts as shown when its source index maps to a valid index of the view; a
  // filtered-out node maps to an invalid one.
  const auto shown = [&](int AnID) {
    return tree
        ->FromSource(organizations->DataSource()->IndexOfItem(
            static_cast<TBaseHierarchyClassifierItem*>(ItemOf(TOVLOrganizations::ClassInfo(), AnID))))
        .isValid();
  };
  EXPECT_EQ(QList<bool>({shown(1), shown(2), shown(3), shown(4)}), QList<bool>({true, true, false, false}));
  panel->TurnFilterOff();
  EXPECT_TRUE(shown(3));

  // Factory names: a lone percent sign matches every row, a pattern that matches none hides all.
  auto* names = Open<TOVLSimpleGridPageForm>(TOVLPanelNames::ClassInfo());
  ASSERT_NE(names, nullptr);
  panel = OVLPageFormController()->GetActiveFilterPage();
  ASSERT_NE(panel, nullptr);
  panel->findChild<QLineEdit*>(u"edtName"_s)->setText(u"%"_s);
  panel->TurnFilterOn();
  EXPECT_EQ(names->GetGridView()->RowCount(), names->GetGridView()->RecordCount());
  panel->findChild<QLineEdit*>(u"edtName"_s)->setText(u"Щ"_s);
  // The filter is already on; turning it on again is what applies the changed text.
  panel->TurnFilterOn();
  EXPECT_EQ(names->GetGridView()->RowCount(), 0);

  // Complexes: one that starts tomorrow shows once stopped equipment is shown.
  auto* complexes = Open<TOVLSecondEquipmentTypePageForm>(TOVLSecondEquipmentTypeClassifier::ClassInfo());
  ASSERT_NE(complexes, nullptr);
  auto* complex =
      static_cast<TOVLSecondEquipmentType*>(ItemOf(TOVLSecondEquipmentTypeClassifier::ClassInfo(), 1));
  // The start date is set to tomorrow, so the complex is not yet in operation and the default
  // filter hides it until the box is ticked.
  complex->SetStartDate(TDateTime(TDateTime::Today().Value() + 1));
  complexes->UpdateUI();
  const int record = RecordOf(TOVLSecondEquipmentTypeClassifier::ClassInfo(), 1);
  EXPECT_EQ(complexes->GetGridView()->RowIndexOfRecord(record), -1);
  panel = OVLPageFormController()->GetActiveFilterPage();
  ASSERT_NE(panel, nullptr);
  // Showing stopped equipment lifts the check of the start date as well, not just that of the stop
  // date.
  panel->findChild<QCheckBox*>(u"chkShowStoppedEquipment"_s)->setChecked(true);
  panel->TurnFilterOn();
  EXPECT_GE(complexes->GetGridView()->RowIndexOfRecord(record), 0);
}

TEST_P(SimplePagesTest, ATypeChangeIsRefusedWhileEnergyObjectsUseTheOrganizationOrADescendant) {
  if (!IsInstalled()) return;
  TScopedMessageSink messages;
  auto* page = Open<TOVLSortedTreePageForm>(TOVLOrganizations::ClassInfo());
  ASSERT_NE(page, nullptr);
  const auto org = [](int AnID) {
    return static_cast<TOVLOrganization*>(ItemOf(TOVLOrganizations::ClassInfo(), AnID));
  };
  // One energy object serves both cases; only its managing company changes between them.
  auto* object = static_cast<TOVLEnergyObject*>(ClassifiersController()->Get<TOVLEnergyObjects>()->Add());
  // The change is asked for Сети (3) both times. In the first case Сети itself is in use, in the
  // second its child Филиал (4), and the message names the organisation found in use, not the one
  // being edited.
  const struct {
    int User;  // the organisation the energy object names as its managing company
    QString Text;
  } cases[] = {
      {3,
       u"Нельзя изменить тип организации Сети, потому что есть энергообъекты, у которых эта организация "
       u"установлена как управляющая компания"_s},
      {4,
       u"Нельзя изменить тип организации Филиал, потому что есть энергообъекты, у которых эта организация "
       u"установлена как управляющая компания"_s},
  };
  for (const auto& c : cases) {
    // The refusal of the previous case is dropped, so the count of one belongs to this case.
    messages->Clear();
    object->SetManagingOrganization(org(c.User));
    page->LookupCell(org(3), 2, {});
    ASSERT_EQ(messages->Messages().size(), 1);
    EXPECT_EQ(messages->Messages().first().Text, c.Text);
    EXPECT_EQ(page->findChild<TOVLClfLookupForm*>(), nullptr);
  }
  object->SetManagingOrganization(nullptr);
}

TEST_P(SimplePagesTest, PowerSystemCommandsFollowTheFocusAndACancelledMergeClearsTheUndoStack) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLSortedTreePageForm>(TOVLTESNEnterprises::ClassInfo());
  ASSERT_NE(page, nullptr);
  const auto tesn = [](int AnID) { return ItemOf(TOVLTESNEnterprises::ClassInfo(), AnID); };
  // Reads the commands for a new root system, a subordinate system and an enterprise, in this
  // order, after each change of focus.
  const auto enabled = [&] {
    return QList<bool>{Command(COVLHSimpleClassifierCreateNewActionID)->Enabled(),
                       Command(COVLCreateTESChildActionID)->Enabled(),
                       Command(COVLCreateEnterpriseActionID)->Enabled()};
  };
  // The two subordinate commands share their caption; their hints tell them apart.
  EXPECT_EQ(Command(COVLCreateTESChildActionID)->GetCaption(),
            Command(COVLCreateEnterpriseActionID)->GetCaption());
  EXPECT_EQ(Command(COVLCreateTESChildActionID)->GetHint(), u"Добавить подчиненную энергосистему"_s);
  EXPECT_EQ(Command(COVLCreateEnterpriseActionID)->GetHint(), u"Добавить предприятие электрических сетей"_s);
  // Without a focused node there is no parent for the subordinate commands, so only the root one
  // is on. On an enterprise all three are off, since nothing can stand below it; on a power system
  // all three are on.
  page->GetTreeView()->SetFocusedNode({});
  EXPECT_EQ(enabled(), QList<bool>({true, false, false}));
  page->Select(tesn(2));
  EXPECT_EQ(enabled(), QList<bool>({false, false, false}));
  page->Select(tesn(1));
  EXPECT_EQ(enabled(), QList<bool>({true, true, true}));
  // A subordinate enterprise of the focused power system, with one undo record.
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLCreateEnterpriseActionID));
  // The new item becomes the current one, which is how the test gets hold of it.
  auto* added =
      dynamic_cast<TOVLTESNEnterprise*>(TOVLUIClassifierExtension::GetCurrentHierarchyClassifierItem());
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->GetIsEnterprise());
  EXPECT_EQ(added->GetParent(), tesn(1));
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);

  // The dialogs object is shared with the merge service. The test keeps its own reference, so
  // Asked can still be read after the service has been reset.
  auto dialogs = std::make_shared<TCancelledMergeDialogs>();
  OVLSetObjectsMergeDialogs(dialogs);
  page->Select(tesn(3));
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLHSimpleClassifierMergeWithActionID));
  OVLSetObjectsMergeDialogs(nullptr);
  EXPECT_EQ(dialogs->Asked, QList<TBaseClassifierItem*>({tesn(3)}));
  // The create above left one undo record. It is gone although the merge was cancelled, so the
  // stack is cleared whatever the answer in the dialog.
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
}

TEST(LikeFilterTest, PercentAndUnderscoreAreWildcardsAndCaseIsIgnored) {
  // In "%П_1%" the underscore stands for exactly one character, here the hyphen in "П-1"; "%П_2%"
  // finds no 2 in that place. A dot matches only itself, unlike in a regular expression. A pattern
  // without percent signs has to match the whole text, so "ШП" does not match "ШП-10".
  const struct {
    QString Text, Pattern;
    bool Expected;
  } cases[] = {
      {u"ШП-10"_s, u"%"_s, true},      {u"ШП-10"_s, u"%шп%"_s, true}, {u"ШП-10"_s, u"%П_1%"_s, true},
      {u"ШП-10"_s, u"%П_2%"_s, false}, {u"a.b"_s, u"%.%"_s, true},    {u"ab"_s, u"%.%"_s, false},
      {u"ШП-10"_s, u"ШП"_s, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OVLLikeMatches(c.Text, c.Pattern), c.Expected)
        << c.Text.toStdString() << " " << c.Pattern.toStdString();
}

TEST_P(SimplePagesTest, AnExportFromAPageWritesTheShownRows) {
  if (!IsInstalled()) return;
  // The sink answers the save dialog with the path set below, so the export runs without a user.
  // The temporary directory removes the file afterwards.
  TScopedFileDialogSink files;
  QTemporaryDir dir;
  const QString path = dir.filePath(u"executions.html"_s);
  files->SetNextFileName(path);
  ASSERT_NE(Open(TOVLExecutions::ClassInfo()), nullptr);
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLSimpleClassifierExportToHTMLActionID));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(file.readAll());
  // The file has to hold both a column caption and a value of the seeded row; a table with only a
  // header would fail.
  EXPECT_TRUE(html.contains(u"Идентификатор *"_s));
  EXPECT_TRUE(html.contains(u"Исполнение"_s));
}

// A saved execution of the page's book, not referred to by anything.
TOVLExecution* AddExecution(const QString& AShortName) {
  auto* execution = static_cast<TOVLExecution*>(ClassifiersController()->Get<TOVLExecutions>()->Add());
  execution->SetShortName(AShortName);
  // The name is set before the item is marked as modified, so it is part of what gets saved.
  execution->SetModified(true);
  return execution;
}

TEST_P(SimplePagesTest, CreateSwitchesOffAFilterThatWouldHideTheNewItem) {
  if (!IsInstalled()) return;
  // "нет такого" matches no item, so the view starts empty. The last case needs a visible parent
  // for the new child: "ЭС-1" keeps that system in the tree and hides ЭС-2.
  const struct {
    TClass Book;
    QUuid Create;
    QString Filter;
    int Focused;  // the item focused before the create; 0: none
  } cases[] = {
      {TOVLPanelNames::ClassInfo(), COVLSimpleClassifierCreateNewActionID, u"нет такого"_s, 0},
      {TOVLOrganizations::ClassInfo(), COVLCreateNewItemActionID, u"нет такого"_s, 0},
      {TOVLTESNEnterprises::ClassInfo(), COVLHSimpleClassifierCreateNewActionID, u"нет такого"_s, 0},
      {TOVLTESNEnterprises::ClassInfo(), COVLCreateTESChildActionID, u"ЭС-1"_s, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Book->Name().toStdString() + " " + c.Create.toString().toStdString());
    auto* page = Open(c.Book);
    ASSERT_NE(page, nullptr);
    auto* panel = OVLPageFormController()->GetActiveFilterPage();
    ASSERT_NE(panel, nullptr);
    panel->findChild<QLineEdit*>(u"edtName"_s)->setText(c.Filter);
    panel->TurnFilterOn();
    if (c.Focused) page->Select(ItemOf(c.Book, c.Focused));
    // One of the two is null, depending on the page. The lambdas below use that to count in grids
    // and trees alike.
    auto* grid = page->findChild<TOVLGridView*>();
    auto* tree = page->findChild<TOVLTreeList*>();
    // The totals are counted anew on each call, so the comparison after the create includes the
    // new item.
    const auto total = [&] {
      if (grid) return grid->RecordCount();
      int nodes = 0;
      TOVLTreeNodeHelper::ForeachByChildNode(tree, [&](const QModelIndex&) { ++nodes; });
      return nodes;
    };
    const auto shown = [&] { return grid ? grid->RowCount() : tree->VisibleCount(); };
    // VisibleCount would miss nodes under a collapsed parent, so the tree is expanded before
    // counting, and again after the create.
    tree ? tree->expandAll() : void();
    // Makes sure the filter really hides something; otherwise the equal counts after the create
    // would prove nothing.
    ASSERT_LT(shown(), total());
    ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(c.Create));
    if (tree) tree->expandAll();
    EXPECT_EQ(shown(), total());
    if (grid) {
      EXPECT_EQ(grid->FocusedRecordIndex(), grid->RecordCount() - 1);
    } else {
      TBaseClassifierItem* focused = TOVLUIClassifierExtension::GetCurrentHierarchyClassifierItem();
      ASSERT_NE(focused, nullptr);
      // An item not yet saved has no positive ID, so this tells the new row from the seeded ones,
      // whose IDs start at 1.
      EXPECT_LE(focused->GetID(), 0);
    }
  }
}

TEST_P(SimplePagesTest, TheDeleteKeyDeletesOnlyOnBooksThatAllowIt) {
  if (!IsInstalled()) return;
  TOVLExecution* execution = AddExecution(u"Э2"_s);
  // The ID is copied now, because the item itself no longer exists after the delete.
  const int executionId = execution->GetID();
  const struct {
    TClass Book;
    int ID;
    QString Table;
    bool Deletes;
  } cases[] = {
      {TOVLExecutions::ClassInfo(), executionId, u"Execution"_s, true},
      {TOVLVoltageClassifier::ClassInfo(), 2, u"Voltage"_s, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Book->Name().toStdString());
    OVLUndoController()->Clear();
    auto* page = Open<TOVLSimpleGridPageForm>(c.Book);
    ASSERT_NE(page, nullptr);
    page->GetGridView()->SetFocusedRecordIndex(RecordOf(c.Book, c.ID));
    TDialogAnswer answer;
    // The answer has to be arranged before the key is sent, since the confirmation dialog blocks
    // inside keyClick.
    AnswerDialogs(answer);
    QTest::keyClick(page->GetGridView(), Qt::Key_Delete);
    QCoreApplication::processEvents();
    // For the voltages the key does nothing at all: no dialog appears, the row stays and no undo
    // record is made.
    EXPECT_EQ(answer.Shown, c.Deletes ? 1 : 0);
    EXPECT_EQ(Stored(c.Table, u"ID"_s, c.ID).isNull(), c.Deletes);
    EXPECT_EQ(OVLUndoController()->GetCount(), c.Deletes ? 1 : 0);
  }
}

TEST_P(SimplePagesTest, TypingOnTheExecutionsPageFindsTheRowByItsIdentifier) {
  if (!IsInstalled()) return;
  // Gives the page a second row. The seeded execution has the identifier И1, so the letter "э" can
  // lead only to this one by identifier.
  AddExecution(u"Э2"_s);
  auto* page = Open<TOVLSimpleGridPageForm>(TOVLExecutions::ClassInfo());
  ASSERT_NE(page, nullptr);
  TOVLGridView* grid = page->GetGridView();
  grid->setFocus();
  // From the name cell of the first execution: the search looks at the identifiers.
  grid->setCurrentIndex(
      grid->Proxy()->index(grid->RowIndexOfRecord(RecordOf(TOVLExecutions::ClassInfo(), 1)), 1));
  // A Cyrillic letter, as the keyboard sends it (the test library types Latin keys only).
  QKeyEvent letter(QEvent::KeyPress, 0, Qt::NoModifier, u"э"_s);
  // The event is delivered synchronously, so the focus has already moved when it is read below.
  // The small letter also shows that case is ignored.
  QApplication::sendEvent(grid, &letter);
  const int found = grid->FocusedRecordIndex();
  ASSERT_GE(found, 0);
  EXPECT_EQ(static_cast<TOVLExecution*>(ClassifiersController()->Get<TOVLExecutions>()->GetItem(found))
                ->GetShortName(),
            u"Э2"_s);
  // The search started in the name column; the current cell moves to the identifier, where the
  // match was made.
  EXPECT_EQ(grid->currentIndex().column(), 0);
}

// After an add, and after the box that refuses a child of an unsaved row, the row to fill in is current
// with its identifier cell open: typing goes into it, not to a row found by its first letter.
TEST_P(SimplePagesTest, AnAddedTreeRowIsCurrentWithItsIdentifierCellOpen) {
  if (!IsInstalled()) return;
  TScopedMessageSink messages;
  // The three trees use different command IDs for adding a root and a child, but have to behave
  // alike afterwards.
  const struct {
    const char* Name;
    TClass Book;
    QUuid Add;
    QUuid AddChild;
  } cases[] = {
      {"tree", TOVLStaffCulpabilitys::ClassInfo(), COVLHSimpleClassifierCreateNewActionID,
       COVLHSimpleClassifierCreateNewChildActionID},
      {"organisations", TOVLOrganizations::ClassInfo(), COVLCreateNewItemActionID,
       COVLCreateNewChildItemActionID},
      {"power systems", TOVLTESNEnterprises::ClassInfo(), COVLHSimpleClassifierCreateNewActionID,
       COVLCreateTESChildActionID},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* page = Open<TCustomTreeListPageForm>(c.Book);
    ASSERT_NE(page, nullptr);
    TOVLTreeList* tree = page->GetTreeView();
    // focusWidget() is null while no window of the program is active, so the main window is made
    // active before the editor is looked for.
    QApplication::setActiveWindow(FWindow.get());
    // Checks that the given item is current in column 0 and that its cell editor has the keyboard
    // focus.
    const auto expectOpenAt = [&](TBaseClassifierItem* AnItem) {
      EXPECT_EQ(TOVLUIClassifierExtension::GetCurrentHierarchyClassifierItem(), AnItem);
      EXPECT_EQ(tree->currentIndex().column(), 0);
      // The editor of that very cell has the keys.
      QWidget* focused = QApplication::focusWidget();
      ASSERT_TRUE(focused && tree->viewport()->isAncestorOf(focused));
      // The editor is a child of the viewport, so its geometry and visualRect use the same
      // coordinates and can be compared directly. This rules out an editor left open over another
      // row.
      EXPECT_TRUE(tree->visualRect(tree->currentIndex()).contains(focused->geometry().center()));
    };
    for (const QUuid& command : {c.Add, c.AddChild}) {
      // Each round starts from the seeded item 1: it is saved, so it may have children, and it
      // moves the focus off the row added in the round before.
      page->Select(ItemOf(c.Book, 1));
      ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(command));
      TBaseClassifierItem* added = TOVLUIClassifierExtension::GetCurrentHierarchyClassifierItem();
      ASSERT_NE(added, nullptr);
      EXPECT_LE(added->GetID(), 0);
      expectOpenAt(added);
      // A child of the unsaved row is refused; the row stays the one to fill in.
      messages->Clear();
      // The command counts as executed even when it is refused, so the refusal is seen in the
      // message.
      ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(c.AddChild));
      ASSERT_EQ(messages->Messages().size(), 1);
      expectOpenAt(added);
      // Closes the editor, so the next round does not begin inside an open cell.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
  }
}

TEST_P(SimplePagesTest, TabStepsThroughTheCellsOfATreeRowThenToTheNextRow) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLSimpleTreePageForm>(TOVLStaffCulpabilitys::ClassInfo());
  ASSERT_NE(page, nullptr);
  TOVLTreeList* tree = page->GetTreeView();
  // The tree is expanded and indexBelow goes by what is visible, so the expected next row may be a
  // child and not just a sibling.
  tree->expandAll();
  tree->setFocus();
  const QModelIndex first = tree->Proxy()->index(0, 0);
  tree->setCurrentIndex(first);
  const QModelIndex below = tree->indexBelow(first);
  // The steps follow one another, each from the cell the last one reached. A row has the columns 0
  // to 2: Tab in column 2 goes on to column 0 of the row below, and Backtab from there returns to
  // column 2.
  const struct {
    Qt::Key Key;
    QModelIndex Expected;
  } steps[] = {
      {Qt::Key_Tab, first.siblingAtColumn(1)},     {Qt::Key_Tab, first.siblingAtColumn(2)},
      {Qt::Key_Tab, below.siblingAtColumn(0)},     {Qt::Key_Backtab, first.siblingAtColumn(2)},
      {Qt::Key_Backtab, first.siblingAtColumn(1)},
  };
  for (const auto& step : steps) {
    // A keyboard sends Backtab together with Shift, and so does the test.
    QTest::keyClick(tree, step.Key, step.Key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(tree->currentIndex(), step.Expected) << step.Key;
    // The key has to move the current cell and not the focus, which is what Tab usually does
    // between widgets.
    EXPECT_TRUE(tree->hasFocus());
  }
}

TEST_P(SimplePagesTest, TreeNodesShowTheImageOfTheirItemsClass) {
  if (!IsInstalled()) return;
  const QList<QIcon>& images = TOVLImages::ClassifierImages();
  // Image is the position in the list of classifier images. Within one book the picture depends on
  // the item: a power system and an enterprise have different ones.
  const struct {
    TClass Book;
    int ID;
    int Image;
  } cases[] = {
      {TOVLTESNEnterprises::ClassInfo(), 1, 2},  // a power system
      {TOVLTESNEnterprises::ClassInfo(), 2, 1},  // an enterprise
      {TOVLOrganizations::ClassInfo(), 4, 3},
  };
  for (const auto& c : cases) {
    auto* page = Open<TOVLSimpleTreePageForm>(c.Book);
    ASSERT_NE(page, nullptr);
    const QModelIndex node =
        page->DataSource()->IndexOfItem(static_cast<TBaseHierarchyClassifierItem*>(ItemOf(c.Book, c.ID)));
    // QIcon has no comparison operator; equal cache keys show that both are copies of the same
    // icon.
    EXPECT_EQ(node.data(Qt::DecorationRole).value<QIcon>().cacheKey(), images.at(c.Image).cacheKey()) << c.ID;
    // Only the first column carries the image.
    EXPECT_FALSE(node.siblingAtColumn(1).data(Qt::DecorationRole).isValid());
  }
  auto* page = Open<TOVLSimpleTreePageForm>(TOVLStaffCulpabilitys::ClassInfo());
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->DataSource()->index(0, 0).data(Qt::DecorationRole).isValid());
}

TEST_P(SimplePagesTest, EveryOrganizationTypeLookupShowsTheOneSharedSourceFromItsTop) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLSortedTreePageForm>(TOVLOrganizations::ClassInfo());
  ASSERT_NE(page, nullptr);
  auto* root = static_cast<TBaseHierarchyClassifierItem*>(ItemOf(TOVLOrganizations::ClassInfo(), 1));
  QList<QAbstractItemModel*> sources;
  // The lookup is opened and cancelled twice. The source seen the second time has to be the very
  // object seen the first time, so it must not belong to the lookup that was closed in between.
  for (int i = 0; i < 2; ++i) {
    page->LookupCell(root, 2, {});
    auto* lookup = page->findChild<TOVLClfLookupForm*>();
    ASSERT_NE(lookup, nullptr);
    auto* grid = lookup->Content()->findChild<TOVLGridView*>();
    ASSERT_NE(grid, nullptr);
    sources << grid->DataSource();
    EXPECT_EQ(grid->DataSource()->rowCount(),
              ClassifiersController()->Get<TOVLOrganizationTypes>()->GetItemCount());
    lookup->CancelClick();
    // The first lookup has to be destroyed before the next round, or findChild could return it
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(sources.at(0), sources.at(1));
}

TEST_P(SimplePagesTest, TheProducerFilterKeepsTheRowsOfEveryTickedProducer) {
  if (!IsInstalled()) return;
  const auto org = [](int AnID) {
    return static_cast<TOVLOrganization*>(ItemOf(TOVLOrganizations::ClassInfo(), AnID));
  };
  // Factory name 1 is made by Цех (2); one more by Завод (1) and one without producer.
  auto* book = ClassifiersController()->Get<TOVLPanelNames>();
  // Adds a saved factory name with the seeded execution and the given producer, which may be null.
  // It is marked as modified last, after all fields are set.
  const auto add = [&](const QString& AShortName, TOVLOrganization* AProducer) {
    auto* name = static_cast<TOVLPanelName*>(book->Add());
    name->SetShortName(AShortName);
    name->SetExecution(static_cast<TOVLExecution*>(ItemOf(TOVLExecutions::ClassInfo(), 1)));
    name->SetProducer(AProducer);
    name->SetModified(true);
    return name;
  };
  TOVLPanelName* byFactory = add(u"Ш2"_s, org(1));
  TOVLPanelName* none = add(u"Ш3"_s, nullptr);
  auto* page = Open<TOVLSimpleGridPageForm>(TOVLPanelNames::ClassInfo());
  ASSERT_NE(page, nullptr);
  auto* panel = OVLPageFormController()->GetActiveFilterPage();
  ASSERT_NE(panel, nullptr);
  auto* producers = panel->findChild<TOVLPopupCheckTreeList*>();
  ASSERT_NE(producers, nullptr);
  // Turns the item into its record and the record into a row; a row below 0 means that the filter
  // hides it.
  const auto shown = [&](TBaseClassifierItem* AnItem) {
    int record = -1;
    book->Find(AnItem, record);
    return page->GetGridView()->RowIndexOfRecord(record) >= 0;
  };
  // An empty selection does not restrict anything, so Ш3, which has no producer, is shown there.
  // As soon as any producer is ticked it is hidden, since it belongs to none.
  const struct {
    QList<TBaseClassifierItem*> Ticked;
    QList<bool> Shown;  // Ш1, Ш2, Ш3
  } cases[] = {
      {{org(2)}, {true, false, false}},
      {{org(1), org(2)}, {true, true, false}},
      {{}, {true, true, true}},
  };
  for (const auto& c : cases) {
    // The ticks alone change nothing in the grid; the filter has to be turned on again to apply
    // them.
    producers->DataSource()->SetSelection(c.Ticked);
    panel->TurnFilterOn();
    EXPECT_EQ(QList<bool>({shown(ItemOf(TOVLPanelNames::ClassInfo(), 1)), shown(byFactory), shown(none)}),
              c.Shown)
        << c.Ticked.size();
  }
  // The last case left nothing ticked, so two producers are ticked again to see that the closed
  // edit field names them both.
  producers->DataSource()->SetSelection({org(1), org(2)});
  panel->TurnFilterOn();
  const QString text = panel->findChild<TOVLPopupEdit*>(u"pedProducer"_s)->Text();
  EXPECT_TRUE(text.contains(u"Завод"_s) && text.contains(u"Цех"_s)) << text.toStdString();
}

TEST_P(SimplePagesTest, AComplexRowIsAsHighAsItsDeviceLines) {
  if (!IsInstalled()) return;
  auto* page = Open<TOVLSimpleGridPageForm>(TOVLSecondEquipmentTypeClassifier::ClassInfo());
  ASSERT_NE(page, nullptr);
  // Named items stand for the devices: the column shows their short names.
  std::vector<std::unique_ptr<TOVLExecution>> devices;
  auto* complex =
      static_cast<TOVLSecondEquipmentType*>(ItemOf(TOVLSecondEquipmentTypeClassifier::ClassInfo(), 1));
  for (const QString& name : {u"ШП-1"_s, u"ШП-2"_s, u"ШП-3"_s}) {
    devices.push_back(std::make_unique<TOVLExecution>());
    // The size is taken after the push, so the IDs run 1, 2, 3.
    devices.back()->SetID(static_cast<int>(devices.size()));
    devices.back()->SetShortName(name);
    // The list holds plain pointers to items that the test owns through the devices vector.
    complex->GetSecondEquipments().AddItem(devices.back().get());
  }
  // The devices were added past the data source, so it has to be told before the grid measures its
  // rows again.
  page->DataSource()->DataChanged();
  TOVLGridView* grid = page->GetGridView();
  const int three = grid->RowIndexOfRecord(RecordOf(TOVLSecondEquipmentTypeClassifier::ClassInfo(), 1));
  const int none = grid->RowIndexOfRecord(RecordOf(TOVLSecondEquipmentTypeClassifier::ClassInfo(), 2));
  ASSERT_GE(three, 0);
  ASSERT_GE(none, 0);
  EXPECT_EQ(grid->rowHeight(none), grid->verticalHeader()->defaultSectionSize());
  // A row without devices has the default height, which already has room for one line. Three
  // devices therefore add two line spacings; the line break after the last device does not add
  // another.
  EXPECT_EQ(grid->rowHeight(three), grid->rowHeight(none) + 2 * grid->fontMetrics().lineSpacing());
  EXPECT_EQ(grid->Proxy()->index(three, 2).data().toString(), u"* ШП-1\n* ШП-2\n* ШП-3\n"_s);
  // The pointers are taken out before the vector destroys the items, so the complex is not left
  // with dangling ones. It also shows that the row shrinks back to the default height.
  complex->GetSecondEquipments().Clear();
  page->DataSource()->DataChanged();
  EXPECT_EQ(grid->rowHeight(three), grid->rowHeight(none));
}

TEST_P(SimplePagesTest, SiblingsFollowTheirStoredOrderAndTiesTheirNamesWhichAreStoredOnShow) {
  if (!IsInstalled()) return;
  const auto org = [](int AnID) {
    return static_cast<TOVLOrganization*>(ItemOf(TOVLOrganizations::ClassInfo(), AnID));
  };
  // Two roots of one stored place: the name decides, Latin and Cyrillic alike.
  org(3)->SetSortOrder(0);
  // Сети, renamed to Альфа, now shares place 0 with Завод, so the names decide and Альфа comes
  // first.
  org(3)->SetShortName(u"Альфа"_s);
  org(3)->SetModified(true);
  auto* page = Open<TOVLSortedTreePageForm>(TOVLOrganizations::ClassInfo());
  ASSERT_NE(page, nullptr);
  TOVLTreeList* tree = page->GetTreeView();
  EXPECT_EQ(tree->Child({}, 0).data().toString(), u"Альфа"_s);
  EXPECT_EQ(tree->Child({}, 1).data().toString(), u"Завод"_s);
  // Opening the page is enough to store the order it shows: Альфа keeps 0, and Завод moves from 0
  // to 1, which ends the tie.
  EXPECT_EQ(Stored(u"Organization"_s, u"SortOrder"_s, 3).toInt(), 0);
  EXPECT_EQ(Stored(u"Organization"_s, u"SortOrder"_s, 1).toInt(), 1);
  // A move swaps the two places and shows the new order at once.
  page->Select(org(3));
  ASSERT_TRUE(OVLPageFormController()->ExecuteCommandByActionID(COVLDownCommandActionID));
  // The view and the stored places change together: Завод comes first and Альфа now has place 1.
  EXPECT_EQ(tree->Child({}, 0).data().toString(), u"Завод"_s);
  EXPECT_EQ(Stored(u"Organization"_s, u"SortOrder"_s, 3).toInt(), 1);
}

// TEST_P only defines the tests; GoogleTest runs them once a suite is instantiated with its
// parameters, which this line does.
OVL_INSTANTIATE_DB_SUITE(SimplePagesTest);

}  // namespace
