// The grid and tree models over real books and a real database, on each backend: the models pass
// QAbstractItemModelTester, and cell edits, appended rows, deletes and moves are checked in memory, in
// the database and on the undo stack, failing saves included.

#include "DataSources/OVLCustomDataSourcesU.h"

#include "Classifiers/EnergyObject/OVLEnergyObjectsClassifierU.h"
#include "Classifiers/EnergyObject/OVLEnergyObjectsViewU.h"
#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Classifiers/OVLPanelNameClassifierU.h"
#include "Classifiers/OVLTESNEnterpriseClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentPanelClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "OVLUndoControllerU.h"
#include "platform/messages/OVLMessageService.h"
#include "support/OVLTestInstallation.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Defines small concrete grid, tree and view sources and runs them against seeded books. A cell
// edit goes through setData into the item's property, then into the database, and leaves the old
// value on the undo stack; the tests check all of these places, along with the signals and the
// refresh of commands. The undo controller, the classifier books and the two hooks for refresher
// and active page are shared by the whole process, so the fixture sets and clears them around each
// test. Failing writes are produced by triggers in the database. A last test needs no database and
// swaps books in the registry.
const char16_t* const KSeed =
    uR"(
  INSERT INTO "OrganizationType" ("ID", "Name", "Identifier") VALUES (1, 'Владелец', 'Владелец');
  INSERT INTO "Organization" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "OrganizationTypeID")
    VALUES (1, 'ПАО Владелец', 'Владелец', NULL, 0, 1);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise")
    VALUES (1, 'ОЭС Урала', 'ОЭС', NULL, 0, FALSE);
  INSERT INTO "TESNEnterprise" ("ID", "Name", "Identifier", "ParentID", "SortOrder", "IsEnterprise")
    VALUES (2, 'ОЭС Сибири', 'ОЭС-С', NULL, 1, FALSE);
  INSERT INTO "EnergyObjectType" ("ID", "Name", "Identifier") VALUES (1, 'Подстанция', 'ПС');
  INSERT INTO "Voltage" ("ID", "Unit", "Value") VALUES (1, 'кВ', 110);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID", "EnergyObjectTypeID", "TESNEnterpriseID",
    "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID") VALUES (1, 'Южная', 'ПС-1', '{00000000-0000-0000-0000-000000000001}', 1, 1, 1, 1, 1);
  INSERT INTO "EnergyObject" ("ID", "Name", "Identifier", "GUID", "EnergyObjectTypeID", "TESNEnterpriseID",
    "ManagingOrganizationID", "DispatchingOrganizationID", "VoltageID") VALUES (2, 'Северная', 'ПС-2', '{00000000-0000-0000-0000-000000000002}', 1, 1, 1, 1, 1);
  INSERT INTO "EquipmentGroup" ("ID", "Name", "Identifier", "ParentID") VALUES (1, 'ЛЭП', 'ЛЭП', NULL);
  INSERT INTO "EquipmentGroup" ("ID", "Name", "Identifier", "ParentID") VALUES (2, 'ВЛ', 'ВЛ', 1);
  INSERT INTO "EquipmentGroup" ("ID", "Name", "Identifier", "ParentID") VALUES (3, 'Шины', 'Ш', NULL);
  INSERT INTO "Execution" ("ID", "Name", "Identifier") VALUES (1, 'Шкаф', 'Шкаф');
  INSERT INTO "Execution" ("ID", "Name", "Identifier") VALUES (2, 'Панель', 'Панель');
  INSERT INTO "PanelName" ("ID", "Name", "Identifier", "Actual", "ExecutionID") VALUES (1, 'ШЭ2607', 'ШЭ2607', TRUE, 1);
)";

// Each table the seed fills with explicit IDs, so a table added to the seed belongs here too. In
// PostgreSQL such inserts don't advance the ID sequence, and a later insert without an ID could
// collide with a seeded row.
const QStringList KIdentityTables = {u"OrganizationType"_s, u"Organization"_s, u"TESNEnterprise"_s,
                                     u"EnergyObjectType"_s, u"Voltage"_s,      u"EnergyObject"_s,
                                     u"EquipmentGroup"_s,   u"Execution"_s,    u"PanelName"_s};

// The grid of factory names: identifier, name, execution (a lookup), actual flag.
class TPanelNamesSource final : public TOVLCustomSimpleClassifierUndoDataSource {
 protected:
  TClass GetClassifierClass() const override { return TOVLPanelNames::ClassInfo(); }
  int GetColumnCount() const override { return 4; }
  // Does no range check of its own: GetValueByIndex answers rows beyond the book with an invalid
  // value. The cast relies on GetClassifierClass naming the matching book.
  QVariant DoGetValueByIndex(int ARow, int AColumn) const override {
    auto* item = static_cast<TOVLPanelName*>(GetClassifier()->GetItem(ARow));
    switch (AColumn) {
      case 0:
        return item->GetShortName();
      case 1:
        return item->GetName();
      case 2:
        // The cell shows the execution's short name, whereas an edit of this column takes the
        // execution object, because the column is mapped to the property Execution.
        return item->GetExecutionShortName();
      default:
        return item->GetActual();
    }
  }
  // The base maps columns 0 and 1 to identifier and name, so its call must stay; only the two
  // further columns are added here.
  void FillItemProperties() override {
    TOVLCustomSimpleClassifierUndoDataSource::FillItemProperties();
    AddItemProperty(2, u"Execution"_s);
    AddItemProperty(3, u"Actual"_s);
  }
};

// The grid of devices: name and kit value.
class TDevicesSource final : public TOVLCustomSimpleClassifierUndoDataSource {
 protected:
  TClass GetClassifierClass() const override { return TOVLSecondEquipmentPanels::ClassInfo(); }
  int GetColumnCount() const override { return 2; }
  QVariant DoGetValueByIndex(int ARow, int AColumn) const override {
    auto* item = static_cast<TOVLSecondEquipmentPanel*>(GetClassifier()->GetItem(ARow));
    return AColumn == 0 ? item->GetName() : item->GetKitValue();
  }
  // Doesn't call the base, whose first two columns are identifier and name; here column 0 is the
  // name and column 1 the kit value.
  void FillItemProperties() override {
    AddItemProperty(0, u"Name"_s);
    AddItemProperty(1, u"KitValue"_s);
  }
};

// Voltages are not a named book: without columns of its own the grid maps nothing.
class TVoltagesSource : public TOVLCustomSimpleClassifierUndoDataSource {
 public:
  // Read by FillItemProperties while Create builds the source, so a change after Create comes too
  // late; a derived class sets it in its constructor.
  bool FMapColumns = true;

 protected:
  TClass GetClassifierClass() const override { return TOVLVoltageClassifier::ClassInfo(); }
  int GetColumnCount() const override { return 2; }
  QVariant DoGetValueByIndex(int ARow, int AColumn) const override {
    auto* item = static_cast<TOVLVoltageClassifierItem*>(GetClassifier()->GetItem(ARow));
    // Unit and value have different types, and both branches of the conditional need a common one,
    // hence the explicit QVariant.
    return AColumn == 0 ? QVariant(item->GetVoltageUnit()) : QVariant(item->GetVoltageValue());
  }
  void FillItemProperties() override {
    if (!FMapColumns) return;
    AddItemProperty(0, u"VoltageUnit"_s);
    AddItemProperty(1, u"VoltageValue"_s);
  }
};
// Q_OBJECT gives the class a meta-object with its own name, which the assertion text is expected
// to show. It also makes the moc include at the end of the source necessary.
class TUnmappedVoltagesSource final : public TVoltagesSource {
  Q_OBJECT
 public:
  TUnmappedVoltagesSource() { FMapColumns = false; }
};

// Names its book and nothing else. Counting and deleting rows work with that, while reading a cell
// ends in the base's assertion.
class TBareFlatSource final : public TOVLCustomSimpleClassifierDataSource {
 protected:
  TClass GetClassifierClass() const override { return TOVLExecutions::ClassInfo(); }
};

// Adds no column mapping: the base's identifier and name fit the two columns shown here, so edits
// of both can be saved.
class TEquipmentGroupsSource final : public TOVLCustomSimpleHierarchyClassifierUndoDataSource {
 public:
  QVariant GetValue(TBaseHierarchyClassifierItem* AnItem, int AColumn) const override {
    auto* item = static_cast<TOVLEquipmentGroup*>(AnItem);
    return AColumn == 0 ? item->GetShortName() : item->GetName();
  }

 protected:
  TClass GetClassifierClass() const override { return TOVLEquipmentGroups::ClassInfo(); }
  int GetColumnCount() const override { return 2; }
};

// Energy objects under their power systems; an object may be dragged onto another power system.
class TEnergyObjectsViewSource final : public TOVLCustomSimpleHierarchyViewDataSource {
 public:
  // The tests fill the view directly and the model isn't told, so each Fill is followed by
  // DataChanged.
  TOVLEnergyObjectsView FView;
  // Parent items in the order in which cells were read. It is mutable because reading is const,
  // and it grows with each read, so a test clears it before the read it wants to look at.
  mutable QList<TBaseClassifierItem*> FParentsSeen;

 protected:
  // The base asks for a changeable view from a const method, so the constness of the member is
  // cast away.
  THierarchyView* GetView() const override { return const_cast<TOVLEnergyObjectsView*>(&FView); }
  int GetColumnCount() const override { return 2; }
  QVariant GetValueForViewItem(TBaseClassifierItem* AnItem, TBaseClassifierItem* AParentItem, int AColumn,
                               THierarchyViewItem*) const override {
    FParentsSeen << AParentItem;
    return AColumn == 0 ? QVariant(AnItem->ConvertToString()) : QVariant(AnItem->GetID());
  }
  bool DoAllowMoveItem(TBaseClassifierItem* AnItem) const override { return AnItem->Is<TOVLEnergyObject>(); }
  bool DoCanMoveItemTo(TBaseClassifierItem* AnItem, TBaseClassifierItem* ATarget) const override {
    return AnItem->Is<TOVLEnergyObject>() && ATarget->Is<TOVLTESNEnterprise>();
  }
  // Changes the link in memory only; MoveItemTo does the saving. The casts hold just for the pairs
  // that DoCanMoveItemTo accepts: an energy object and a power system.
  void DoUpdateClassifiersLink(TBaseClassifierItem* AnItem, TBaseClassifierItem*,
                               TBaseClassifierItem* ANewParent) override {
    static_cast<TOVLEnergyObject*>(AnItem)->SetTESNEnterprise(static_cast<TOVLTESNEnterprise*>(ANewParent));
  }
};

// Records without a book of their own are undone against the book of the active page.
class TTestActivePage final : public IOVLActivePageClassifier {
 public:
  TClass GetActivePageClassifierClass() const override { return Class; }
  // Null until a test calls ServePage.
  TClass Class = nullptr;
};

class TCountingRefresher final : public IOVLCommandsRefresher {
 public:
  void RefreshCommands() override { ++Count; }
  int Count = 0;
};

// Collects what QAbstractItemModelTester reports (it reports through qWarning in this mode).
class TTesterLog final {
 public:
  TTesterLog() {
    // A Qt message handler is a plain function without an object, so the previous handler and the
    // lines are kept in statics. Only one log may live at a time: a second one would store Handle
    // itself as the previous handler.
    Previous() = qInstallMessageHandler(&Handle);
    Lines().clear();
  }
  ~TTesterLog() { qInstallMessageHandler(Previous()); }
  static QStringList& Lines() {
    static QStringList lines;
    return lines;
  }

 private:
  static QtMessageHandler& Previous() {
    static QtMessageHandler previous = nullptr;
    return previous;
  }
  // Keeps warnings and worse and doesn't pass them on. A warning from elsewhere during the log's
  // life is counted too, so keep that span short.
  static void Handle(QtMsgType AType, const QMessageLogContext&, const QString& AText) {
    if (AType != QtDebugMsg && AType != QtInfoMsg) Lines() << AText;
  }
};

// Each test starts with freshly read books, an empty undo stack and its own refresher and page
// objects, which the controllers reach through the shared hooks.
class DataSourcesTest : public TOVLInstallationTest {
 protected:
  DataSourcesTest() : TOVLInstallationTest(QString::fromUtf16(KSeed), KIdentityTables) {}

  void SetUp() override {
    TOVLInstallationTest::SetUp();
    if (!IsInstalled()) return;
    // Has to follow the base SetUp, which provides the seeded database the books are read from.
    ReadBooks();
    OVLUndoController()->Clear();
    OVLSetCommandsRefresher(FRefresher);
    OVLSetActivePageClassifier(FPage);
  }

  // Runs even if SetUp returned early. The hooks and the undo stack are emptied before the base
  // tears its part down, so that no record or page of this test reaches the next one.
  void TearDown() override {
    OVLSetCommandsRefresher(nullptr);
    OVLSetActivePageClassifier(nullptr);
    OVLUndoController()->Clear();
    TOVLInstallationTest::TearDown();
  }

  template <class B>
  static B* Book() {
    return ClassifiersController()->Get<B>();
  }
  static TOVLPanelName* PanelName(int AID) {
    return static_cast<TOVLPanelName*>(Book<TOVLPanelNames>()->GetItemByID(AID));
  }
  // Null once the item has left the book, which the delete test relies on.
  static TOVLExecution* Execution(int AID) {
    return static_cast<TOVLExecution*>(Book<TOVLExecutions>()->GetItemByID(AID));
  }

  // One column of one row, as text ("<null>" for NULL, "<none>" without the row).
  QString Cell(const QString& ATable, const QString& AColumn, int AID) {
    // Table and column names can't be bound as parameters, so they are put into the text in
    // quotes; the ID is bound.
    QSqlQuery rows = Connection().Exec(
        u"SELECT \""_s + AColumn + u"\" FROM \""_s + ATable + u"\" WHERE \"ID\" = ?"_s, {AID});
    if (!rows.next()) return u"<none>"_s;
    return rows.value(0).isNull() ? u"<null>"_s : rows.value(0).toString();
  }
  // A text column as the user reads it back: the storage may keep an empty text as NULL or a blank.
  QString Text(const QString& ATable, const QString& AColumn, int AID) {
    const QString value = Cell(ATable, AColumn, AID);
    return value == u"<null>"_s ? QString() : value.trimmed();
  }
  // A snapshot of the whole table, meant for comparing before and after. Rows are ordered by ID so
  // that equal contents give equal lists. NULL and empty text look alike in it.
  QStringList Rows(const QString& ATable) {
    QSqlQuery rows = Connection().Exec(u"SELECT * FROM \""_s + ATable + u"\" ORDER BY \"ID\""_s);
    QStringList result;
    while (rows.next()) {
      QStringList values;
      for (int i = 0; i < rows.record().count(); ++i) values << rows.value(i).toString();
      result << values.join(u'|');
    }
    return result;
  }

  // Every later write (AnEvent: INSERT or UPDATE) of ATable fails in the database.
  void RefuseWrites(const QString& ATable, const QString& AnEvent) {
    // Name from table and event, as in "datasources_refuse_PanelNameUPDATE". The same pair can't
    // be refused twice without AllowWrites in between, because the trigger would already exist.
    const QString name = u"datasources_refuse_"_s + ATable + AnEvent;
    FRefusals << std::pair(name, ATable);
    // SQLite takes the refusal in the trigger body, while PostgreSQL wants a function that the
    // trigger calls.
    if (Database().Backend() == TDbBackend::SQLite) {
      Connection().Exec(u"CREATE TRIGGER \""_s + name + u"\" BEFORE "_s + AnEvent + u" ON \""_s + ATable +
                        u"\" BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    } else {
      // One function serves the triggers of all tables, hence OR REPLACE. AllowWrites drops the
      // triggers and leaves the function.
      Connection().Exec(
          u"CREATE OR REPLACE FUNCTION datasources_refuse() RETURNS trigger AS $$ BEGIN "
          u"RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql"_s);
      Connection().Exec(u"CREATE TRIGGER \""_s + name + u"\" BEFORE "_s + AnEvent + u" ON \""_s + ATable +
                        u"\" FOR EACH ROW EXECUTE FUNCTION datasources_refuse()"_s);
    }
  }

  // PostgreSQL wants the table in DROP TRIGGER and SQLite doesn't accept it, which is why the
  // table is kept beside the trigger's name.
  void AllowWrites() {
    for (const auto& [name, table] : FRefusals)
      Connection().Exec(Database().Backend() == TDbBackend::SQLite
                            ? QString(u"DROP TRIGGER \""_s + name + u'"')
                            : QString(u"DROP TRIGGER \""_s + name + u"\" ON \""_s + table + u'"'));
    // Without this a second call would try to drop triggers that are already gone.
    FRefusals.clear();
  }

  // Call it before UndoLastAction: a cell's undo record holds an item ID, a property name and a
  // value, and the ID alone doesn't tell which book to search.
  template <class B>
  void ServePage() {
    FPage->Class = B::ClassInfo();
  }

  std::shared_ptr<TCountingRefresher> FRefresher = std::make_shared<TCountingRefresher>();
  std::shared_ptr<TTestActivePage> FPage = std::make_shared<TTestActivePage>();

 private:
  QList<std::pair<QString, QString>> FRefusals;
};

TEST_P(DataSourcesTest, EveryModelPassesTheModelTester) {
  auto panelNames = TOVLCustomSimpleClassifierUndoDataSource::Create<TPanelNamesSource>();
  auto voltages = TOVLCustomSimpleClassifierUndoDataSource::Create<TVoltagesSource>();
  auto groups = TOVLCustomSimpleHierarchyClassifierUndoDataSource::Create<TEquipmentGroupsSource>();
  TEnergyObjectsViewSource view;
  view.FView.Fill(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
  view.DataChanged();
  ASSERT_GT(view.rowCount(), 0);
  // Groups 1 and 3 are the roots; group 2 lies under group 1.
  ASSERT_EQ(groups->rowCount(), 2);

  // Declared before the testers, because they check a model as soon as they are attached. It is
  // also destroyed after them, so it hears their last reports.
  TTesterLog log;
  // In warning mode a tester reports and goes on, where the fatal mode would abort the whole run
  // at the first finding.
  const std::vector<QAbstractItemModel*> models = {panelNames.get(), voltages.get(), groups.get(), &view};
  std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
  for (QAbstractItemModel* model : models)
    testers.push_back(std::make_unique<QAbstractItemModelTester>(
        model, QAbstractItemModelTester::FailureReportingMode::Warning));
  // Structure changes while the testers watch.
  panelNames->AppendRecord();
  // The appended row is the last one, so the seeded row stays and the tester sees both an insert
  // and a removal.
  panelNames->DeleteRecord(panelNames->rowCount() - 1);
  groups->AppendRecord();
  groups->DataChanged();
  // Another grouping replaces the whole tree under the tester, the largest change a view can make.
  view.FView.Fill(TOVLEnergyObjectsGroupType::ByManagingOrganization);
  view.DataChanged();
  EXPECT_TRUE(log.Lines().isEmpty()) << log.Lines().join(u'\n').toStdString();
}

TEST_P(DataSourcesTest, CellsAreReadFromTheBooksAndViews) {
  auto panelNames = TOVLCustomSimpleClassifierUndoDataSource::Create<TPanelNamesSource>();
  EXPECT_EQ(panelNames->data(panelNames->index(0, 2)).toString(), u"Шкаф"_s);
  // This role returns the item itself, not its text, which is how a caller gets from a cell to the
  // object.
  EXPECT_EQ(VarToObject(panelNames->data(panelNames->index(0, 0), OVLClassifierItemRole)), PanelName(1));
  // At or beyond the book's end: unassigned.
  EXPECT_FALSE(panelNames->GetValueByIndex(1, 0).isValid());
  EXPECT_FALSE(panelNames->GetValueByIndex(5, 0).isValid());
  EXPECT_TRUE(panelNames->flags(panelNames->index(0, 3)).testFlag(Qt::ItemIsEditable));

  TBareFlatSource bare;
  try {
    // The book has executions, so row 0 exists and the call gets past the range check to the cell
    // method that TBareFlatSource doesn't provide.
    bare.GetValueByIndex(0, 0);
    ADD_FAILURE() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), u"Необходимо реализовать этот метод в конкретном источнике данных"_s);
  }

  auto groups = TOVLCustomSimpleHierarchyClassifierUndoDataSource::Create<TEquipmentGroupsSource>();
  const QModelIndex root = groups->index(0, 0);
  EXPECT_EQ(groups->data(root).toString(), u"ЛЭП"_s);
  // ВЛ is the only group whose parent is ЛЭП.
  ASSERT_EQ(groups->rowCount(root), 1);
  EXPECT_EQ(groups->data(groups->index(0, 1, root)).toString(), u"ВЛ"_s);
  EXPECT_EQ(groups->parent(groups->index(0, 0, root)), root);

  TEnergyObjectsViewSource view;
  view.FView.Fill(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
  view.DataChanged();
  // With this grouping the roots are power systems, and ОЭС Урала comes first by its sort order of
  // 0.
  const QModelIndex system = view.index(0, 0);
  EXPECT_EQ(view.data(system).toString(), u"ОЭС"_s);
  // Cleared so that the next read leaves exactly one entry, whatever was read before.
  view.FParentsSeen.clear();
  view.data(system);
  ASSERT_EQ(view.FParentsSeen.size(), 1);
  EXPECT_EQ(view.FParentsSeen[0], nullptr);  // a root has no parent item
  // Both seeded energy objects belong to power system 1.
  ASSERT_EQ(view.rowCount(system), 2);
  view.FParentsSeen.clear();
  EXPECT_EQ(view.data(view.index(1, 0, system)).toString(), u"ПС-2"_s);
  // value(0) gives null on an empty list, so a read that never happened fails the comparison
  // instead of crashing.
  EXPECT_EQ(view.FParentsSeen.value(0), Book<TOVLTESNEnterprises>()->GetItemByID(1));
  EXPECT_THROW(view.GetValue(nullptr, 0), EAssertionFailed);
}

// The check runs inside Create, so a source without mapped columns is refused when it is made and
// not at its first edit.
TEST_P(DataSourcesTest, AnUndoVariantWithoutColumnsFailsAnAssertion) {
  try {
    TOVLCustomSimpleClassifierUndoDataSource::Create<TUnmappedVoltagesSource>();
    ADD_FAILURE() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), u"Не определен набор полей для TUnmappedVoltagesSource"_s);
  }
}

// Follows one edit through the item, the row, one change signal, one refresh of commands and one
// undo record, and then takes it back.
TEST_P(DataSourcesTest, ACellEditIsSavedAndCanBeUndone) {
  auto source = TOVLCustomSimpleClassifierUndoDataSource::Create<TPanelNamesSource>();
  QSignalSpy changed(source.get(), &QAbstractItemModel::dataChanged);
  ASSERT_TRUE(source->setData(source->index(0, 1), u"ШЭ2607 новый"_s));
  EXPECT_EQ(PanelName(1)->GetName(), u"ШЭ2607 новый"_s);
  EXPECT_EQ(Cell(u"PanelName"_s, u"Name"_s, 1), u"ШЭ2607 новый"_s);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(FRefresher->Count, 1);
  ASSERT_EQ(OVLUndoController()->GetCount(), 1);
  // The stack holds records of more than one kind; a cell edit has to leave a TSimpleUndoItem,
  // which alone offers the property name and value read below.
  const auto* record = dynamic_cast<const TSimpleUndoItem*>(OVLUndoController()->GetItem(0));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetClassifierItemID(), 1);
  EXPECT_EQ(record->GetPropertyName(), u"Name"_s);
  // The record keeps the value from before the edit, since that is what the undo writes back.
  EXPECT_EQ(record->GetValue().toString(), u"ШЭ2607"_s);

  ServePage<TOVLPanelNames>();
  // The undo returns the item it changed, and it writes to the database as well as to the book.
  EXPECT_EQ(OVLUndoController()->UndoLastAction(), PanelName(1));
  EXPECT_EQ(PanelName(1)->GetName(), u"ШЭ2607"_s);
  EXPECT_EQ(Cell(u"PanelName"_s, u"Name"_s, 1), u"ШЭ2607"_s);
}

// Older installations hold devices without a factory name and an energy object: a cell edit and its undo
// still save them.
TEST_P(DataSourcesTest, ALegacyDeviceTakesACellEditAndItsUndo) {
  Connection().Exec(
      u"INSERT INTO \"SecondEquipmentPanel\" (\"Name\", \"Identifier\", \"KitValue\") "
      u"VALUES ('ШЭ старый', 'ШЭ старый', '1')"_s);
  // SetUp read the books before this row was inserted, so the book has to be read again. The seed
  // has no devices, which makes the new one the only item.
  Book<TOVLSecondEquipmentPanels>()->Read();
  ASSERT_EQ(Book<TOVLSecondEquipmentPanels>()->GetItemCount(), 1);
  auto* device = static_cast<TOVLSecondEquipmentPanel*>(Book<TOVLSecondEquipmentPanels>()->GetItem(0));
  ASSERT_EQ(device->GetPanelName(), nullptr);
  ASSERT_EQ(device->GetEnergyObject(), nullptr);

  auto source = TOVLCustomSimpleClassifierUndoDataSource::Create<TDevicesSource>();
  ASSERT_TRUE(source->setData(source->index(0, 1), u"2"_s));
  EXPECT_EQ(Cell(u"SecondEquipmentPanel"_s, u"KitValue"_s, device->GetID()), u"2"_s);
  ServePage<TOVLSecondEquipmentPanels>();
  EXPECT_EQ(OVLUndoController()->UndoLastAction(), device);
  EXPECT_EQ(device->GetKitValue(), u"1"_s);
  EXPECT_EQ(Cell(u"SecondEquipmentPanel"_s, u"KitValue"_s, device->GetID()), u"1"_s);
}

// The cases run in order on the same two rows and build on each other. The checks after the loop
// therefore see the last value of each column: no execution, Actual true, an empty name and
// voltage 0.
TEST_P(DataSourcesTest, CellValuesAreConvertedToThePropertyKind) {
  auto panelNames = TOVLCustomSimpleClassifierUndoDataSource::Create<TPanelNamesSource>();
  auto voltages = TOVLCustomSimpleClassifierUndoDataSource::Create<TVoltagesSource>();
  // The model is held as its Qt base class so that both grids fit into one table. DbColumn is the
  // column in the database, whose name can differ from the property, as ExecutionID does for
  // Execution.
  struct TCase {
    const char* Name;
    QAbstractItemModel* Model;
    int Column;
    QVariant Value;
    QString Table, DbColumn, Expected;
  };
  const std::vector<TCase> cases = {
      {"lookup takes the chosen item", panelNames.get(), 2, ObjectToVar(Execution(2)), u"PanelName"_s,
       u"ExecutionID"_s, u"2"_s},
      {"cleared lookup stores none", panelNames.get(), 2, QVariant(), u"PanelName"_s, u"ExecutionID"_s,
       u"<null>"_s},
      {"cleared Boolean stores false", panelNames.get(), 3, QVariant(), u"PanelName"_s, u"Actual"_s,
       u"false"_s},
      {"Boolean", panelNames.get(), 3, true, u"PanelName"_s, u"Actual"_s, u"true"_s},
      {"cleared text stores empty", panelNames.get(), 1, QVariant(), u"PanelName"_s, u"Name"_s, u""_s},
      {"number", voltages.get(), 1, 35.5, u"Voltage"_s, u"Value"_s, u"35.5"_s},
      {"number as text", voltages.get(), 1, u"6.3"_s, u"Voltage"_s, u"Value"_s, u"6.3"_s},
      {"cleared number stores 0", voltages.get(), 1, QVariant(), u"Voltage"_s, u"Value"_s, u"0"_s},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(c.Model->setData(c.Model->index(0, c.Column), c.Value));
    // The name is read through Text because one case stores an empty name, which a backend may
    // return as NULL or a blank.
    QString stored = c.DbColumn == u"Name"_s ? Text(c.Table, c.DbColumn, 1) : Cell(c.Table, c.DbColumn, 1);
    // Backends return a Boolean as 1 and 0 or as true and false, so both forms are brought to one.
    // NULL is left alone, or it would pass for false.
    if (c.DbColumn == u"Actual"_s && stored != u"<null>"_s)
      stored = (stored == u"1"_s || stored == u"true"_s) ? u"true"_s : u"false"_s;
    EXPECT_EQ(stored, c.Expected) << stored.toStdString();
  }
  EXPECT_EQ(PanelName(1)->GetExecution(), nullptr);
  EXPECT_TRUE(PanelName(1)->GetActual());
  EXPECT_EQ(PanelName(1)->GetName(), QString());
  EXPECT_EQ(static_cast<TOVLVoltageClassifierItem*>(Book<TOVLVoltageClassifier>()->GetItemByID(1))
                ->GetVoltageValue(),
            0.0);
  // Each of the eight edits is accepted and leaves one record.
  EXPECT_EQ(OVLUndoController()->GetCount(), static_cast<int>(cases.size()));
}

TEST_P(DataSourcesTest, ANumberTextInTheLocaleFormIsRead) {
  // A default-constructed QLocale is the current default, so it must be taken before setDefault.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German));
  auto voltages = TOVLCustomSimpleClassifierUndoDataSource::Create<TVoltagesSource>();
  // The result is kept and checked later: an ASSERT here would leave the test at once, with the
  // German locale still set for those that follow.
  const bool accepted = voltages->setData(voltages->index(0, 1), u"12,5"_s);
  QLocale::setDefault(previous);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(Cell(u"Voltage"_s, u"Value"_s, 1), u"12.5"_s);

  // Collects the messages, so the refused edit can be checked by its text.
  TScopedMessageSink sink;
  EXPECT_FALSE(voltages->setData(voltages->index(0, 1), u"двенадцать"_s));
  ASSERT_EQ(sink->Messages().size(), 1);
  EXPECT_EQ(sink->Messages()[0].Text, u"'двенадцать' is not a valid floating point value"_s);
  EXPECT_EQ(Cell(u"Voltage"_s, u"Value"_s, 1), u"12.5"_s);
  // Only the accepted edit has a record; the refused one adds none.
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
}

// AppendRecord puts an item with ID 0 into the book and writes nothing. The first successful
// setData inserts the row and gives the item its ID.
TEST_P(DataSourcesTest, AnAppendedRowIsSavedByItsFirstEdit) {
  auto source = TOVLCustomSimpleClassifierUndoDataSource::Create<TPanelNamesSource>();
  QSignalSpy inserted(source.get(), &QAbstractItemModel::rowsInserted);
  const int rows = Count(u"PanelName"_s);
  const int row = source->AppendRecord();
  // The seeded factory name is row 0, so the new one is row 1.
  EXPECT_EQ(row, 1);
  EXPECT_EQ(inserted.count(), 1);
  TBaseClassifierItem* item = Book<TOVLPanelNames>()->GetItem(row);
  EXPECT_EQ(item->GetID(), 0);
  EXPECT_EQ(Count(u"PanelName"_s), rows);

  ASSERT_TRUE(source->setData(source->index(row, 0), u"ШЭ2710"_s));
  ASSERT_GT(item->GetID(), 0);
  EXPECT_EQ(Cell(u"PanelName"_s, u"Identifier"_s, item->GetID()), u"ШЭ2710"_s);
  ASSERT_EQ(OVLUndoController()->GetCount(), 1);
  // The record must carry the ID given by the insert. With the earlier 0 the undo couldn't find
  // the item.
  EXPECT_EQ(OVLUndoController()->GetItem(0)->GetClassifierItemID(), item->GetID());

  const int id = item->GetID();
  ServePage<TOVLPanelNames>();
  OVLUndoController()->UndoLastAction();
  // Undoing the first edit empties the identifier and keeps the row; it doesn't take back the
  // append.
  EXPECT_EQ(static_cast<TOVLPanelName*>(Book<TOVLPanelNames>()->GetItemByID(id))->GetShortName(), QString());
  EXPECT_EQ(Text(u"PanelName"_s, u"Identifier"_s, id), QString());

  // A tree book appends a root in the same way.
  auto groups = TOVLCustomSimpleHierarchyClassifierUndoDataSource::Create<TEquipmentGroupsSource>();
  TBaseHierarchyClassifierItem* root = groups->AppendRecord();
  EXPECT_EQ(root->GetID(), 0);
  // Two seeded roots and the new one.
  EXPECT_EQ(groups->rowCount(), 3);
  ASSERT_TRUE(groups->setData(groups->IndexOfItem(root, 1), u"Трансформаторы"_s));
  ASSERT_GT(root->GetID(), 0);
  EXPECT_EQ(Cell(u"EquipmentGroup"_s, u"Name"_s, root->GetID()), u"Трансформаторы"_s);
  // A root is stored with NULL as its parent, not with 0, which would point to no group.
  EXPECT_EQ(Cell(u"EquipmentGroup"_s, u"ParentID"_s, root->GetID()), u"<null>"_s);
  EXPECT_EQ(OVLUndoController()->GetItem(0)->GetClassifierItemID(), root->GetID());
}

TEST_P(DataSourcesTest, ATreeCellEditIsSaved) {
  auto groups = TOVLCustomSimpleHierarchyClassifierUndoDataSource::Create<TEquipmentGroupsSource>();
  // Row 0 under root 0 is group 2, ВЛ.
  const QModelIndex child = groups->index(0, 0, groups->index(0, 0));
  ASSERT_TRUE(groups->setData(child, u"КЛ"_s));
  EXPECT_EQ(groups->data(child).toString(), u"КЛ"_s);
  EXPECT_EQ(Cell(u"EquipmentGroup"_s, u"Identifier"_s, 2), u"КЛ"_s);
  // Saving the identifier must not lose the link to the parent.
  EXPECT_EQ(Cell(u"EquipmentGroup"_s, u"ParentID"_s, 2), u"1"_s);
  ServePage<TOVLEquipmentGroups>();
  OVLUndoController()->UndoLastAction();
  EXPECT_EQ(Cell(u"EquipmentGroup"_s, u"Identifier"_s, 2), u"ВЛ"_s);
}

// DeleteRecord throws when the database refuses, unlike setData, which shows a message and returns
// false.
TEST_P(DataSourcesTest, ADeletedRowLeavesTheBookAndTheDatabase) {
  auto source = TOVLCustomSimpleClassifierUndoDataSource::Create<TPanelNamesSource>();
  auto executions = std::make_unique<TBareFlatSource>();
  QSignalSpy removed(executions.get(), &QAbstractItemModel::rowsRemoved);

  // Execution 1 is still named by a factory name: the database refuses, nothing changes.
  EXPECT_THROW(executions->DeleteRecord(0), EOVLDBForeignKeyConstraint);
  EXPECT_EQ(executions->rowCount(), 2);
  EXPECT_EQ(Cell(u"Execution"_s, u"Identifier"_s, 1), u"Шкаф"_s);
  // No removal signal may go out for a refused delete, or attached views would drop a row that
  // still exists.
  EXPECT_EQ(removed.count(), 0);

  // As the page's delete command does: the record first, then the row.
  ServePage<TOVLExecutions>();
  // The record is made from the live item, so it has to come before DeleteRecord, after which the
  // book no longer has it.
  OVLUndoController()->AddDeleteUndoAction(Execution(2));
  executions->DeleteRecord(1);
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(executions->rowCount(), 1);
  EXPECT_EQ(Execution(2), nullptr);
  EXPECT_EQ(Cell(u"Execution"_s, u"Identifier"_s, 2), u"<none>"_s);

  OVLUndoController()->UndoLastAction();
  // The undo puts the item back into the book without going through this source, so the source is
  // told afterwards.
  executions->DataChanged();
  ASSERT_EQ(executions->rowCount(), 2);
  // Found by position and not by ID, as the recreated row may have been given another one.
  auto* recreated = static_cast<TOVLExecution*>(Book<TOVLExecutions>()->GetItem(1));
  EXPECT_EQ(recreated->GetShortName(), u"Панель"_s);
  EXPECT_EQ(Cell(u"Execution"_s, u"Identifier"_s, recreated->GetID()), u"Панель"_s);
}

TEST_P(DataSourcesTest, AMoveInAViewChangesTheLinkAndSavesIt) {
  TEnergyObjectsViewSource view;
  view.FView.Fill(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
  view.DataChanged();
  auto* object = Book<TOVLEnergyObjects>()->GetItemByID(2);
  auto* from = Book<TOVLTESNEnterprises>()->GetItemByID(1);
  auto* to = Book<TOVLTESNEnterprises>()->GetItemByID(2);
  EXPECT_TRUE(view.AllowMoveItem(object));
  EXPECT_FALSE(view.AllowMoveItem(from));
  EXPECT_TRUE(view.CanMoveItemTo(object, to));
  EXPECT_FALSE(view.CanMoveItemTo(object, Book<TOVLEnergyObjects>()->GetItemByID(1)));
  // A move has to name the old parent; null there is a programming error and not a refused move.
  EXPECT_THROW(view.MoveItemTo(object, nullptr, to), EAssertionFailed);

  QSignalSpy reset(&view, &QAbstractItemModel::modelReset);
  // A page records the old link first; the move itself pushes nothing.
  OVLUndoController()->AddUndoAction(object, *object->ClassType()->FindProperty(u"TESNEnterprise"_s));
  // The move sets the link through DoUpdateClassifiersLink, saves the object and resets the model
  // once.
  EXPECT_TRUE(view.MoveItemTo(object, from, to));
  EXPECT_EQ(reset.count(), 1);
  EXPECT_EQ(static_cast<TOVLEnergyObject*>(object)->GetTESNEnterprise(), to);
  EXPECT_EQ(Cell(u"EnergyObject"_s, u"TESNEnterpriseID"_s, 2), u"2"_s);
  // This is the record added by the test above; a page that wants the move undone has to push it
  // by itself.
  EXPECT_EQ(OVLUndoController()->GetCount(), 1);
  ServePage<TOVLEnergyObjects>();

  // The view is filled again to regroup it by the new link. ОЭС Сибири, the second root, then has
  // object 2 as its only child.
  view.FView.Fill(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
  view.DataChanged();
  ASSERT_EQ(view.rowCount(view.index(1, 0)), 1);
  EXPECT_EQ(VarToObject(view.data(view.index(0, 0, view.index(1, 0)), OVLClassifierItemRole)), object);

  OVLUndoController()->UndoLastAction();
  EXPECT_EQ(static_cast<TOVLEnergyObject*>(object)->GetTESNEnterprise(), from);
  EXPECT_EQ(Cell(u"EnergyObject"_s, u"TESNEnterpriseID"_s, 2), u"1"_s);
}

TEST_P(DataSourcesTest, AFailedEditLeavesEverythingAsBefore) {
  // An execution that exists only in memory. The case below holds a bare pointer to it, so it must
  // live until the loop ends; its ID then breaks the foreign key on save.
  auto ghost = TBaseClassifierItem::CreateOfClass(TOVLExecution::ClassInfo(), true);
  ghost->SetID(999);  // no such row
  // Arrange sets up the refusal, NewRow chooses between the seeded row and an appended one, and
  // Column with Value make the edit that has to fail.
  struct TCase {
    const char* Name;
    std::function<void()> Arrange;
    bool NewRow;
    int Column;
    QVariant Value;
  };
  const std::vector<TCase> cases = {
      {"the database refuses the update", [this] { RefuseWrites(u"PanelName"_s, u"UPDATE"_s); }, false, 1,
       u"Другое"_s},
      {"the database refuses the insert", [this] { RefuseWrites(u"PanelName"_s, u"INSERT"_s); }, true, 1,
       u"Новое"_s},
      {"the lookup names no row", [] {}, false, 2, ObjectToVar(ghost.get())},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Arrange();
    auto source = TOVLCustomSimpleClassifierUndoDataSource::Create<TPanelNamesSource>();
    // Appending writes nothing, so the INSERT trigger is not met here but in the edit below.
    const int row = c.NewRow ? source->AppendRecord() : 0;
    auto* item = static_cast<TOVLPanelName*>(Book<TOVLPanelNames>()->GetItem(row));
    // State from before the edit. For the appended row this includes ID 0, which has to survive
    // the failed insert so that the item still counts as unsaved.
    const QString name = item->GetName();
    TOVLExecution* execution = item->GetExecution();
    const int id = item->GetID();
    const QStringList rows = Rows(u"PanelName"_s);
    const int refreshes = FRefresher->Count;

    TScopedMessageSink sink;
    // A failure while saving is turned into one error message and a false result; no exception
    // reaches the caller.
    EXPECT_FALSE(source->setData(source->index(row, c.Column), c.Value));
    ASSERT_EQ(sink->Messages().size(), 1);
    EXPECT_EQ(sink->Messages()[0].Icon, TMessageIcon::Error);
    EXPECT_FALSE(sink->Messages()[0].Text.isEmpty());
    EXPECT_EQ(item->GetName(), name);
    EXPECT_EQ(item->GetExecution(), execution);
    EXPECT_EQ(item->GetID(), id);
    EXPECT_EQ(Rows(u"PanelName"_s), rows);
    // Zero in each pass, so no failed edit leaves a record that would later undo a change that
    // never happened.
    EXPECT_EQ(OVLUndoController()->GetCount(), 0);
    EXPECT_EQ(FRefresher->Count, refreshes);
    // Otherwise the next case could fail because of this one's trigger and not for its own reason.
    AllowWrites();
  }
}

// A move is not a cell edit (no column, no record of its own), so it is not a row of the table above.
TEST_P(DataSourcesTest, AFailedMoveLeavesEverythingAsBefore) {
  TEnergyObjectsViewSource view;
  view.FView.Fill(TOVLEnergyObjectsGroupType::ByTESNEnterprise);
  view.DataChanged();
  auto* object = static_cast<TOVLEnergyObject*>(Book<TOVLEnergyObjects>()->GetItemByID(2));
  auto* from = Book<TOVLTESNEnterprises>()->GetItemByID(1);
  auto* to = Book<TOVLTESNEnterprises>()->GetItemByID(2);
  // The whole table is compared, so a change to another object's row would show up as well.
  const QStringList rows = Rows(u"EnergyObject"_s);
  RefuseWrites(u"EnergyObject"_s, u"UPDATE"_s);

  QSignalSpy reset(&view, &QAbstractItemModel::modelReset);
  TScopedMessageSink sink;
  EXPECT_FALSE(view.MoveItemTo(object, from, to));
  ASSERT_EQ(sink->Messages().size(), 1);
  EXPECT_EQ(sink->Messages()[0].Icon, TMessageIcon::Error);
  EXPECT_FALSE(sink->Messages()[0].Text.isEmpty());
  // The link was to be changed in memory before the save, so after a refusal the old power system
  // has to be in place again.
  EXPECT_EQ(object->GetTESNEnterprise(), from);
  EXPECT_EQ(Rows(u"EnergyObject"_s), rows);
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
  // Nothing changed, so attached views must not be told to start over.
  EXPECT_EQ(reset.count(), 0);
  AllowWrites();
}

TEST_P(DataSourcesTest, ARefusedValueLeavesTheStackAsBefore) {
  // Short names of executions are unique: the setter refuses before anything is saved.
  class TExecutionsSource final : public TOVLCustomSimpleClassifierUndoDataSource {
   protected:
    TClass GetClassifierClass() const override { return TOVLExecutions::ClassInfo(); }
    int GetColumnCount() const override { return 2; }
    QVariant DoGetValueByIndex(int ARow, int AColumn) const override {
      auto* item = static_cast<TOVLExecution*>(GetClassifier()->GetItem(ARow));
      return AColumn == 0 ? item->GetShortName() : item->GetName();
    }
  };
  auto grid = TOVLCustomSimpleClassifierUndoDataSource::Create<TExecutionsSource>();
  TScopedMessageSink sink;
  // Row 1 is Панель. The new text differs from the existing Шкаф only in the case of its first
  // letter, and the uniqueness check ignores case.
  EXPECT_FALSE(grid->setData(grid->index(1, 0), u"шкаф"_s));
  ASSERT_EQ(sink->Messages().size(), 1);
  EXPECT_EQ(sink->Messages()[0].Text, u"Исполнение \"шкаф\" уже существует."_s);
  EXPECT_EQ(Execution(2)->GetShortName(), u"Панель"_s);
  EXPECT_EQ(Cell(u"Execution"_s, u"Identifier"_s, 2), u"Панель"_s);
  // The setter refuses before the save, and that early way out must leave no record either.
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
}

OVL_INSTANTIATE_DB_SUITE(DataSourcesTest);

// The sources keep the book they looked up: one that leaves the registry is never read again, and the
// book registered in its place is.
TEST(KeptBookTest, ASourceFollowsItsBookOutOfTheRegistryAndTheNextOneIn) {
  // The registry is shared by the whole process, so it is emptied first, to be free of other
  // tests' books, and again at the end.
  TClassifierController* books = ClassifiersController();
  books->Clear();
  books->RegisterClassifier(TOVLExecutions::ClassInfo());
  books->RegisterClassifier(TOVLEquipmentGroups::ClassInfo());
  TBareFlatSource flat;
  auto tree = TOVLCustomSimpleHierarchyClassifierUndoDataSource::Create<TEquipmentGroupsSource>();
  // The items go straight into the books without a word to the sources, whose row counts still
  // follow because they ask the book each time.
  books->Get<TOVLExecutions>()->Add();
  books->Get<TOVLExecutions>()->Add();
  books->Get<TOVLEquipmentGroups>()->AddRootItem();
  ASSERT_EQ(flat.rowCount(), 2);
  ASSERT_EQ(tree->rowCount(), 1);

  // The sources have already looked up these books. They must let go of them now, or they would go
  // on reading books that are no longer registered.
  books->UnregisterClassifier(TOVLExecutions::ClassInfo());
  books->UnregisterClassifier(TOVLEquipmentGroups::ClassInfo());
  EXPECT_EQ(flat.GetClassifier(), nullptr);
  // Without a book a source is empty; asking it for rows is no error.
  EXPECT_EQ(flat.rowCount(), 0);
  EXPECT_EQ(tree->rowCount(), 0);

  books->RegisterClassifier(TOVLExecutions::ClassInfo());
  books->RegisterClassifier(TOVLEquipmentGroups::ClassInfo());
  // One execution and three groups differ from the earlier two and one, so a count left over from
  // the old books can't pass.
  books->Get<TOVLExecutions>()->Add();
  for (int i = 0; i < 3; ++i) books->Get<TOVLEquipmentGroups>()->AddRootItem();
  EXPECT_EQ(flat.GetClassifier(), books->Get<TOVLExecutions>());
  EXPECT_EQ(flat.rowCount(), 1);
  EXPECT_EQ(tree->GetClassifier(), books->Get<TOVLEquipmentGroups>());
  EXPECT_EQ(tree->rowCount(), 3);
  books->Clear();
}

}  // namespace

#include "DataSourcesTest.moc"
