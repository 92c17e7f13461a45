// The shared routines of the screens: combo boxes, tree-list filtering and selection, clearing and
// enabling the controls of a form, the export of grids and tree lists, adding organisations.

#include "Shell/OVLFunctionsU.h"

#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Common/OVLRttiFunctionsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "platform/messages/OVLFileDialogService.h"
#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "platform/widgets/OVLTreeList.h"
#include "platform/widgets/OVLViewExport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// ---- tree lists ------------------------------------------------------------------------------------

// R1 { C1 { L1, L2 }, C2 { L3 } }, R2 { L4 }; each node carries an organisation of the same name.
class TreeListRoutinesTest : public ::testing::Test {
 protected:
  // The lambda adds one organisation to the book and one node to the model, and records the pair
  // in Items under the shared name. The ID comes from the item count after the addition, so the
  // eight organisations get different ones.
  TreeListRoutinesTest() {
    const auto add = [&](QStandardItem* AParent, const QString& AName) {
      auto* organization = static_cast<TOVLOrganization*>(Organizations.AddRootItem());
      organization->SetShortName(AName);
      organization->SetID(Organizations.GetItemCount());
      auto* node = new QStandardItem(AName);
      // The organisation travels in the node's own role, apart from its text. The routines that
      // turn a node into an item, or look for the node of an item, depend on this link.
      node->setData(ObjectToVar(organization), OVLClassifierItemRole);
      AParent->appendRow(node);
      Items[AName] = organization;
      return node;
    };
    QStandardItem* root = Model.invisibleRootItem();
    QStandardItem* r1 = add(root, u"R1"_s);
    QStandardItem* c1 = add(r1, u"C1"_s);
    add(c1, u"L1"_s);
    add(c1, u"L2"_s);
    // The inner call returns the new C2 node, which at once becomes the parent of L3. The next
    // line nests L4 under R2 in the same way.
    add(add(r1, u"C2"_s), u"L3"_s);
    add(add(root, u"R2"_s), u"L4"_s);
    Tree.SetDataSource(&Model);
    // Siblings of a standard model share their internal id; the item tells them apart.
    Tree.SetNodeKeyFunction(
        [this](const QModelIndex& ANode) { return quint64(quintptr(Model.itemFromIndex(ANode))); });
  }
  QModelIndex Node(const QString& AName) const {
    // The search starts at the first root and descends into children, stopping at one hit, which
    // is enough because the names are unique. An unknown name gives an invalid index.
    return Model.match(Model.index(0, 0), Qt::DisplayRole, AName, 1, Qt::MatchRecursive | Qt::MatchExactly)
        .value(0);
  }
  // The nodes the view can reach from its top, in tree order.
  QStringList Shown() const {
    QStringList shown;
    // A std::function rather than auto, because the lambda calls itself. It descends only through
    // nodes the tree hands out, so a node that passed the filter but sits under a hidden parent is
    // not listed. Expansion plays no part, as collapsed nodes are walked too.
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& AParent) {
      for (int position = 0; position < Tree.ChildCount(AParent); ++position) {
        const QModelIndex node = Tree.Child(AParent, position);
        shown << node.data().toString();
        walk(node);
      }
    };
    walk({});
    return shown;
  }

  // Members are destroyed from the bottom up: the tree goes before the model it shows, and the
  // model before the book whose organisations its nodes point to. Keep this order when adding
  // members.
  TOVLOrganizations Organizations;
  QHash<QString, TBaseClassifierItem*> Items;
  QStandardItemModel Model;
  TOVLTreeList Tree;
};

// Two routines are compared. With propagation a shown child brings its ancestors along: accepting
// L2 alone gives R1, C1, L2. In the plain one each node stands on its own answer, so the same
// filter leaves L2 under a hidden C1 and nothing can be reached from the top.
TEST_F(TreeListRoutinesTest, FilterVariants) {
  struct TCase {
    const char* Name;
    bool Propagating;
    QStringList Accepted;
    QStringList Shown;
  };
  const TCase cases[] = {
      {"one leaf shows its ancestors", true, {u"L2"_s}, {u"R1"_s, u"C1"_s, u"L2"_s}},
      {"a parent alone hides its children", true, {u"C2"_s}, {u"R1"_s, u"C2"_s}},
      {"plain: one leaf stays under hidden parents", false, {u"L2"_s}, {}},
      {"plain: no propagation either way", false, {u"R1"_s, u"L2"_s}, {u"R1"_s}},
      {"plain: everything",
       false,
       {u"R1"_s, u"C1"_s, u"L1"_s, u"L2"_s, u"C2"_s, u"L3"_s, u"R2"_s, u"L4"_s},
       {u"R1"_s, u"C1"_s, u"L1"_s, u"L2"_s, u"C2"_s, u"L3"_s, u"R2"_s, u"L4"_s}},
  };
  // The cases share one tree, so each filter also has to bring back what the case before it hid.
  // The last case, for example, expects all eight nodes right after one that left only R1.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Keeps the names the filter was called with, so that the test can check which nodes were
    // decided without a call and not just what is shown.
    QStringList asked;
    const auto filter = [&](const QModelIndex& ANode) {
      asked << ANode.data().toString();
      return c.Accepted.contains(ANode.data().toString());
    };
    if (c.Propagating)
      OVLFilterTreeList(&Tree, filter);
    else
      OVLFilterTreeList2(&Tree, filter);
    EXPECT_EQ(Shown(), c.Shown);
    // L2 is shown, which settles C1, and C1 in turn settles R1. Children therefore have to be
    // decided before their parents, and neither ancestor may reach the filter.
    if (c.Propagating && c.Accepted == QStringList{u"L2"_s}) {
      EXPECT_FALSE(asked.contains(u"C1"_s)) << "not asked for a node with a shown child";
      EXPECT_FALSE(asked.contains(u"R1"_s));
    }
  }
  // The walk in Shown ignores expansion, while VisibleCount depends on it: with both roots
  // collapsed, only R1 and R2 are counted.
  OVLFilterTreeList(&Tree, DefaultTreeListFilter);
  EXPECT_EQ(Tree.VisibleCount(), 2) << "every node shown again, the roots collapsed";
}

TEST_F(TreeListRoutinesTest, FindAndSelect) {
  // The order of the visit is R1, C1, L1, so L1 is the first name to begin with L. A search level
  // by level would also meet it first among the leaves, but only after R2.
  EXPECT_EQ(OVLFindTreeListNode(
                &Tree, [](const QModelIndex& ANode) { return ANode.data().toString().startsWith(u'L'); }),
            Node(u"L1"_s))
      << "a parent before its children, depth first";
  // A search without a match reports an invalid index, which callers have to test before use.
  EXPECT_FALSE(OVLFindTreeListNode(&Tree, [](const QModelIndex&) { return false; }).isValid());
  EXPECT_EQ(OVLNodeItem(Node(u"L3"_s)), Items[u"L3"_s]);

  // L3 lies under C2 and R1, so both must be opened for it to come into view. R2 is on another
  // branch and stays closed.
  OVLSelectTreeListNode(&Tree, Items[u"L3"_s]);
  EXPECT_EQ(Tree.FocusedNode(), Node(u"L3"_s));
  EXPECT_TRUE(Tree.IsNodeExpanded(Node(u"C2"_s)));
  EXPECT_TRUE(Tree.IsNodeExpanded(Node(u"R1"_s)));
  EXPECT_FALSE(Tree.IsNodeExpanded(Node(u"R2"_s)));
  // A null item means no selection: the focus left on L3 by the previous call has to go.
  OVLSelectTreeListNode(&Tree, nullptr);
  EXPECT_FALSE(Tree.FocusedNode().isValid());
}

// ---- combo boxes -----------------------------------------------------------------------------------

TEST(ComboBoxRoutinesTest, FillSelectsAndKeepsEqualLines) {
  TOVLOrganizations organizations;
  TOVLBaseItemList<TBaseClassifierItem> list;
  // The names are added against the alphabet on purpose. Finding Б on the first line after the
  // null line shows that the combo box keeps the order of the list and does not sort.
  for (const QString& name : {u"Б"_s, u"А"_s}) {
    auto* organization = static_cast<TOVLOrganization*>(organizations.AddRootItem());
    organization->SetShortName(name);
    organization->SetID(organizations.GetItemCount());
    list.AddItem(organization);
  }
  QComboBox combo;
  OVLFillComboBox(&combo, true, list, nullptr);
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(0), u"-"_s);
  EXPECT_EQ(combo.itemText(1), u"Б"_s);
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(OVLComboBoxItem(&combo), nullptr);

  // The counter is connected after the first fill, so it sees only what the second one does to the
  // model. The lines are the same in both calls and only the selection differs.
  int removed = 0;
  QObject::connect(combo.model(), &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
  OVLFillComboBox(&combo, true, list, list[1]);
  // list[1] is the second organisation, and the null line shifts it to index 2.
  EXPECT_EQ(combo.currentIndex(), 2);
  EXPECT_EQ(OVLComboBoxItem(&combo), list[1]);
  EXPECT_EQ(removed, 0) << "equal lines are kept";

  // The null line goes and the two organisations move up. As null no longer has a line of its own,
  // the index must be -1 rather than fall on the first organisation.
  OVLFillComboBox(&combo, false, list, nullptr);
  EXPECT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.currentIndex(), -1) << "no null line, no item: nothing selected";
}

// ---- input controls --------------------------------------------------------------------------------

TEST(InputControlRoutinesTest, ClearAndEnableTheControlsOfAForm) {
  // The form owns the controls through their parents, so none is deleted by hand. It is never
  // shown: enabled state, texts and palettes can be read without that.
  QWidget form;
  auto* panel = new QWidget(&form);  // controls sit on panels of the form
  auto* edit = new QLineEdit(u"текст"_s, panel);
  edit->setToolTip(u"подсказка"_s);
  auto* combo = new QComboBox(panel);
  // An editable combo box has a line edit as its child. A search of the form for line edits finds
  // it too, which is why the test looks at it separately below.
  combo->setEditable(true);
  combo->addItems({u"а"_s, u"б"_s});
  auto* date = new TOVLDateEdit(panel);
  date->SetDate(QDate(2024, 3, 1));
  auto* check = new QCheckBox(panel);
  check->setChecked(true);
  auto* memo = new QPlainTextEdit(u"заметка"_s, panel);
  auto* popup = new TOVLPopupEdit(panel);
  popup->SetText(u"ПС-1"_s);
  auto* button = new QPushButton(u"OK"_s, &form);

  OVLClearInputControls(&form);
  EXPECT_TRUE(edit->text().isEmpty());
  // The tool tip is cleared along with the text, so that no hint about the old value stays on an
  // empty edit.
  EXPECT_TRUE(edit->toolTip().isEmpty());
  // Clearing drops the choice but keeps the two lines, so the form can be filled again without
  // reloading the combo box.
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->count(), 2);
  EXPECT_TRUE(date->IsEmpty());
  EXPECT_FALSE(check->isChecked());
  EXPECT_TRUE(memo->toPlainText().isEmpty());
  EXPECT_TRUE(popup->Text().isEmpty());

  // Line edits and memos become read-only, and the other controls tried here are disabled. The
  // button sits directly on the form while the rest sit on the panel, so both depths are covered.
  OVLEnableInputControls(&form, false);
  EXPECT_TRUE(edit->isEnabled()) << "an edit turns read-only instead";
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_FALSE(combo->lineEdit()->isReadOnly()) << "the inner edit of a combo box is the box's own";
  EXPECT_FALSE(date->isEnabled());
  EXPECT_FALSE(check->isEnabled());
  EXPECT_FALSE(popup->isEnabled());
  EXPECT_FALSE(button->isEnabled());
  // A read-only edit also has to look different, so its background must depart from the
  // application's palette. Enabling it again must bring the standard colour back, as checked
  // further down.
  EXPECT_NE(edit->palette().color(QPalette::Base), QApplication::palette(edit).color(QPalette::Base));

  OVLEnableInputControls(&form, true);
  EXPECT_FALSE(edit->isReadOnly());
  EXPECT_TRUE(combo->isEnabled());
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(edit->palette().color(QPalette::Base), QApplication::palette(edit).color(QPalette::Base));

  // Actions are not widgets, so a walk over the controls of a form does not reach them. They have
  // a routine of their own that takes an explicit list.
  QAction first, second;
  OVLEnableActions({&first, &second}, false);
  EXPECT_FALSE(first.isEnabled());
  EXPECT_FALSE(second.isEnabled());
}

// ---- export ----------------------------------------------------------------------------------------

QString Unzipped(const QString& AnArchive, const QString& AMember) {
  QProcess unzip;
  // The -p option writes the bare content of the member to standard output. If unzip cannot be
  // started or the member is absent, the result is an empty string, so callers see a failure as
  // missing content or rows.
  unzip.start(u"unzip"_s, {u"-p"_s, AnArchive, AMember});
  unzip.waitForFinished();
  return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The attributes and the value stay as the raw texts of the XML, so a test can tell a number from
// a text that merely looks like one.
struct TSheetCell {
  QString Type;  // the t attribute: empty for a number, "inlineStr", "b"
  // The s attribute, which refers to a cell format of the workbook; empty when the cell names
  // none.
  QString Style;
  QString Value;
};

// The rows of a worksheet's XML, each a list of cells.
QList<QList<TSheetCell>> SheetRows(const QString& AXml) {
  QList<QList<TSheetCell>> rows;
  QXmlStreamReader xml(AXml);
  // A parse error also ends the loop, since atEnd then turns true. The rows read so far are
  // returned, so callers should check their number before they index into them.
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"row") {
      rows.append(QList<TSheetCell>());
    } else if (xml.name() == u"c") {
      // A cell belongs to the row opened last, and its value arrives later as a nested element. A
      // cell without one keeps an empty Value.
      rows.last().append(
          {xml.attributes().value(u"t"_s).toString(), xml.attributes().value(u"s"_s).toString(), {}});
    } else if (xml.name() == u"v" || xml.name() == u"t") {
      // Numbers are held in v and inline texts in t, so both names fill the same field. The reader
      // resolves entities, and Value is the text as it was before escaping.
      rows.last().last().Value = xml.readElementText();
    }
  }
  return rows;
}

// The page a view exports to.
QByteArray ExportedHtml(const QAbstractItemView* AView) {
  // The folder and the page in it vanish on return, so the bytes are read before that. A page that
  // cannot be opened gives an empty array.
  QTemporaryDir dir;
  OVLExportViewToHtml(AView, dir.filePath(u"view.html"_s));
  QFile page(dir.filePath(u"view.html"_s));
  return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
}

// A grid of three rows: a hidden column, a moved column, a count footer, a text that needs escaping.
class GridExportTest : public ::testing::Test {
 protected:
  GridExportTest() : Model(3, 4) {
    Model.setHorizontalHeaderLabels({u"Название"_s, u"Номер"_s, u"Дата"_s, u"Скрытая"_s});
    const QString names[] = {u"ПС <Северная> & \"Южная\""_s, u"ВЛ-110"_s, u"Т-1"_s};
    for (int row = 0; row < 3; ++row) {
      Model.setData(Model.index(row, 0), names[row]);
      // The numbers are 10, 11 and 2.5, so the column covers integers as well as a fraction.
      Model.setData(Model.index(row, 1), row == 2 ? QVariant(2.5) : QVariant(row + 10));
      Model.setData(Model.index(row, 2), QDate(2024, 3, row + 1));
      // A marker text found in no other column: if it turns up in the output, the hidden column
      // has leaked.
      Model.setData(Model.index(row, 3), u"тайна"_s);
    }
    Grid.SetDataSource(&Model);
    Grid.setColumnHidden(3, true);
    Grid.horizontalHeader()->moveSection(1, 0);  // shown: Номер, Название, Дата
    Grid.SetFooterVisible(true);
    Grid.resize(600, 300);
  }
  QTemporaryDir Dir;
  QStandardItemModel Model;
  // Exports through the routine, the dialog answering AFileName, and checks what the dialog offered.
  void ExportAs(void (*AnExport)(QAbstractItemView*), const QString& AFileName, const QString& AFilter,
                const QString& ASuffix) {
    Dialogs->SetNextFileName(AFileName);
    AnExport(&Grid);
    // The requests pile up over the life of the sink, so this count allows one call of ExportAs in
    // a test. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(Dialogs->Requests().size(), 1);
    EXPECT_EQ(Dialogs->Requests()[0].Filter, AFilter);
    EXPECT_EQ(Dialogs->Requests()[0].DefaultSuffix, ASuffix);
    EXPECT_TRUE(Dialogs->Requests()[0].OverwritePrompt);
  }

  TOVLGridView Grid;
  TScopedFileDialogSink Dialogs;
};

// Reads the written sheet back and checks three things: which rows and columns are there, the type
// of each cell, and the values themselves.
TEST_F(GridExportTest, XlsxHoldsTheShownRowsTyped) {
  const QString file = Dir.filePath(u"Сетка.xlsx"_s);
  ExportAs(OVLExportToExcel, file, u"Файлы Excel (*.xlsx)"_s, u"xlsx"_s);
  EXPECT_TRUE(Grid.IsFooterVisible()) << "the footer comes back after the export";

  const QString sheet = Unzipped(file, u"xl/worksheets/sheet1.xml"_s);
  ASSERT_FALSE(sheet.isEmpty()) << "unzip found no sheet";
  const QList<QList<TSheetCell>> rows = SheetRows(sheet);
  // Fatal, as are the size checks below it, because the lines that follow index into the rows and
  // would run past the end.
  ASSERT_EQ(rows.size(), 4) << "the header and three data rows, no footer";
  ASSERT_EQ(rows[0].size(), 3) << "the hidden column is left out";
  EXPECT_EQ(rows[0][0].Value, u"Номер"_s);
  EXPECT_EQ(rows[0][1].Value, u"Название"_s);
  EXPECT_EQ(rows[0][2].Value, u"Дата"_s);
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    ASSERT_EQ(rows[row].size(), 3);
    EXPECT_EQ(rows[row][0].Type, QString()) << "a number";
    EXPECT_EQ(rows[row][1].Type, u"inlineStr"_s) << "a text";
    EXPECT_EQ(rows[row][2].Type, QString()) << "a date is a number";
    // The sheet stores a date as a plain number, and only the style makes it appear as a date, so
    // the style must not be missing.
    EXPECT_FALSE(rows[row][2].Style.isEmpty()) << "with a date format";
  }
  EXPECT_EQ(rows[1][0].Value, u"10"_s);
  EXPECT_EQ(rows[3][0].Value, u"2.5"_s);
  EXPECT_EQ(rows[1][1].Value, u"ПС <Северная> & \"Южная\""_s);
  // Excel counts days so that 1 January 2024 is 45292. January adds 31 and February of a leap year
  // 29, which gives 45352.
  EXPECT_EQ(rows[1][2].Value.toDouble(), 45352) << "1 March 2024 as an Excel date";
  EXPECT_FALSE(sheet.contains(u"тайна"_s));
}

TEST_F(GridExportTest, HtmlHoldsTheShownRowsEscaped) {
  // Record 1 is ВЛ-110, so ПС and Т-1 remain. The filter goes by the row of the model, not by the
  // place in the grid.
  Grid.SetRecordFilter([](int ARecord, const QModelIndex&) { return ARecord != 1; });
  // The column number is the logical one: 0 is Название although it is shown second. In descending
  // order Т-1 precedes ПС, the reverse of the model, so a page written in model order would fail.
  Grid.sortByColumn(0, Qt::DescendingOrder);
  const QString file = Dir.filePath(u"Сетка.html"_s);
  ExportAs(OVLExportToHTML, file, u"Файлы HTML (*.html)"_s, u"html"_s);

  QFile page(file);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  EXPECT_EQ(html.count(u"<tr>"_s), 3) << "the header and the two rows the filter leaves";
  // Three headings for four columns of the model: the hidden one has no heading either.
  EXPECT_EQ(html.count(u"<th>"_s), 3);
  EXPECT_TRUE(html.contains(u"<td>ПС &lt;Северная&gt; &amp; &quot;Южная&quot;</td>"_s)) << html.toStdString();
  EXPECT_FALSE(html.contains(u"<Северная>"_s));
  EXPECT_LT(html.indexOf(u"Т-1"_s), html.indexOf(u"Северная"_s)) << "in the grid's order";
  // Numbers carry a class of their own in the page; texts and dates use a bare cell, as the date
  // below shows.
  EXPECT_TRUE(html.contains(u"<td class=\"n\">2.5</td>"_s));
  EXPECT_TRUE(html.contains(u"<td>01.03.2024</td>"_s));
  EXPECT_FALSE(html.contains(u"тайна"_s));
}

TEST_F(GridExportTest, CancelWritesNothingAndAFailureRestoresTheFooter) {
  OVLExportToExcel(&Grid);  // no scripted answer: cancelled
  // Cancelling must leave no trace, not even an empty or temporary file in the folder.
  EXPECT_TRUE(QDir(Dir.path()).isEmpty());
  // The folders in this path do not exist, so the file cannot be created. The footer must return
  // even though the export leaves by an exception.
  Dialogs->SetNextFileName(Dir.filePath(u"нет/такой/папки.html"_s));
  EXPECT_THROW(OVLExportToHTML(&Grid), EOVLViewExportError);
  EXPECT_TRUE(Grid.IsFooterVisible());
  Dialogs->SetNextFileName(Dir.filePath(u"нет/такой/папки.xlsx"_s));
  EXPECT_THROW(OVLExportToExcel(&Grid), EOVLViewExportError);
}

// No node is expanded here, so the tree itself would show only ПС-1 and ПС-2. The export has to
// take the nodes from the whole hierarchy instead.
TEST(TreeExportTest, EveryNodeIndentedWhateverItsExpandState) {
  QStandardItemModel model;
  model.setHorizontalHeaderLabels({u"Название"_s});
  auto* root = new QStandardItem(u"ПС-1"_s);
  auto* child = new QStandardItem(u"Т-1"_s);
  child->appendRow(new QStandardItem(u"ДЗТ"_s));
  root->appendRow(child);
  model.appendRow(root);
  model.appendRow(new QStandardItem(u"ПС-2"_s));
  TOVLTreeList tree;
  tree.SetDataSource(&model);
  const QString html = QString::fromUtf8(ExportedHtml(&tree));
  // One header row and four nodes. ДЗТ lies two levels below its root, and the page expresses that
  // depth as left padding.
  EXPECT_EQ(html.count(u"<tr>"_s), 5);
  EXPECT_TRUE(html.contains(u"<td style=\"padding-left:36px\">ДЗТ</td>"_s));

  QTemporaryDir dir;
  OVLExportViewToXlsx(&tree, dir.filePath(u"tree.xlsx"_s));
  EXPECT_EQ(SheetRows(Unzipped(dir.filePath(u"tree.xlsx"_s), u"xl/worksheets/sheet1.xml"_s)).size(), 5);
}

// The export writes cell texts itself; each must come out as Qt's own formatting and escaping would
// write it, whatever the value.
TEST(ExportCellTextsTest, AreWhatQtWouldWriteForEveryKindOfValue) {
  const QString lone = QString(QChar(0xD800)) + u"x"_s;  // an unpaired surrogate
  // The numbers lie around the limit of 15 significant digits: 999999999999999 still fits and is
  // written in full, while 1e15 needs a sixteenth and turns to exponent form. The dates include
  // years shorter and longer than four digits, a negative year and an invalid date.
  const QList<QVariant> values = {
      0.0,
      -0.0,
      7,
      -42,
      qint64(123456789012345),
      999999999999999.0,
      1e15,
      -1e15,
      100000.0,
      2.5,
      1.0 / 3,
      1e-7,
      std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
      true,
      false,
      QDate(2024, 3, 1),
      QDate(999, 1, 2),
      QDate(1, 1, 1),
      QDate(9999, 12, 31),
      QDate(10000, 1, 1),
      QDate(-5, 1, 2),
      QDate(),
      QDateTime(QDate(2024, 3, 1), QTime(7, 5, 3)),
      QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59, 999)),
      u"ПС <Северная> & \"Южная\" 'ОРУ'"_s,
      u"Ёж € 5"_s,
      u"\U0001F600 смайл"_s,
      lone,
  };
  QStandardItemModel model(int(values.size()), 1);
  // Each value has a row of its own, so its place in the list leads to its cell in the page.
  for (int row = 0; row < values.size(); ++row) model.setData(model.index(row, 0), values[row]);
  TOVLGridView grid;
  grid.SetDataSource(&model);
  // Bytes, not texts: an unpaired surrogate must become what Qt's encoder makes of it.
  QList<QByteArray> cells;
  // Table rows stand on lines of their own. Cutting 4 bytes of the opening tr tag and 5 of the
  // closing one, 9 in all, leaves the single cell. The header line begins with a th and is passed
  // over.
  for (const QByteArray& line : ExportedHtml(&grid).split('\n'))
    if (line.startsWith("<tr><td")) cells << line.mid(4, line.size() - 9);  // <td ...>...</td>
  ASSERT_EQ(cells.size(), values.size());
  for (int row = 0; row < values.size(); ++row) {
    const QVariant& value = values[row];
    SCOPED_TRACE(value.toString().toStdString());
    QString text;
    bool number = false;
    // The expected text depends on the type stored in the variant. Booleans need their own branch,
    // because the default one would turn true into the number 1.
    switch (value.typeId()) {
      case QMetaType::Bool:
        text = value.toBool() ? u"Да"_s : u"Нет"_s;
        break;
      case QMetaType::QDate:
        // An invalid date formats to an empty text, so its cell is expected to be empty.
        text = value.toDate().toString(u"dd.MM.yyyy"_s);
        break;
      case QMetaType::QDateTime:
        // The hour has no leading zero while minutes and seconds do: 07:05:03 becomes 7:05:03.
        // Milliseconds are cut, not rounded, so 23:59:59.999 stays 23:59:59 on the same day.
        text = value.toDateTime().date().toString(u"dd.MM.yyyy"_s) + u' ' +
               value.toDateTime().time().toString(u"H:mm:ss"_s);
        break;
      case QMetaType::QString:
        text = value.toString().toHtmlEscaped();
        break;
      default:
        number = true;
        // Fifteen digits in the shorter notation: 1.0 / 3 gives 0.333333333333333 and 1e15 gives
        // 1e+15. Integers pass through double as well, and 123456789012345 has just 15 digits, so
        // none is lost.
        text = QString::number(value.toDouble(), 'g', 15);
        break;
    }
    EXPECT_EQ(cells[row].toStdString(),
              (number ? u"<td class=\"n\">"_s : u"<td>"_s).toStdString() + text.toStdString() + "</td>");
  }
}

// Rows go to the sheet in batches; across many of them every row keeps its place in the grid's order.
TEST(ExportManyRowsTest, AnXlsxKeepsTheFilteredAndSortedOrder) {
  constexpr int KRecords = 7000;
  QStandardItemModel model(KRecords, 2);
  for (int record = 0; record < KRecords; ++record) {
    // Stored as a number, so the descending sort compares values. As texts, 999 would come before
    // 6998.
    model.setData(model.index(record, 0), record);
    model.setData(model.index(record, 1), u"Т-%1"_s.arg(record));
  }
  TOVLGridView grid;
  grid.SetDataSource(&model);
  grid.SetRecordFilter([](int ARecord, const QModelIndex&) { return ARecord % 3 != 0; });
  grid.sortByColumn(0, Qt::DescendingOrder);
  // The expected order is worked out without the grid. Of 7000 records, 2334 are multiples of 3,
  // which leaves 4666; the first is 6998, since 6999 is one of those dropped.
  QList<int> shown;
  for (int record = KRecords - 1; record >= 0; --record)
    if (record % 3 != 0) shown << record;

  QTemporaryDir dir;
  const QString file = dir.filePath(u"many.xlsx"_s);
  OVLExportViewToXlsx(&grid, file);
  const QList<QList<TSheetCell>> rows = SheetRows(Unzipped(file, u"xl/worksheets/sheet1.xml"_s));
  ASSERT_EQ(rows.size(), shown.size() + 1);
  int wrong = 0;
  for (int row = 0; row < shown.size(); ++row) {
    const QList<TSheetCell>& cells = rows[row + 1];
    // The size is tested first, so a short row counts as wrong and is not read past its end.
    if (cells.size() != 2 || cells[0].Value != QString::number(shown[row]) ||
        cells[1].Value != u"Т-%1"_s.arg(shown[row])) {
      // Only the first mismatch is described. One lost row would shift the others after it and
      // flood the log with thousands of messages.
      if (wrong++ == 0) ADD_FAILURE() << "row " << row + 1 << " is not record " << shown[row];
    }
  }
  EXPECT_EQ(wrong, 0);
}

// A model that fails at one row, after the sheet writer has taken the earlier ones.
class TFailingModel final : public QAbstractTableModel {
 public:
  // A table has no children, so a valid parent gives zero rows and columns.
  int rowCount(const QModelIndex& AParent = {}) const override { return AParent.isValid() ? 0 : 10000; }
  int columnCount(const QModelIndex& AParent = {}) const override { return AParent.isValid() ? 0 : 2; }
  QVariant data(const QModelIndex& AnIndex, int ARole) const override {
    if (ARole != Qt::DisplayRole) return {};
    // Far enough down that an export going from the top has read 7000 good rows before the
    // exception.
    if (AnIndex.row() == 7000) throw std::runtime_error("read failed");
    return AnIndex.column() == 0 ? QVariant(AnIndex.row()) : QVariant(u"текст"_s);
  }
};

TEST(ExportFailureTest, AModelFailingMidwayEndsTheXlsxExportWithItsError) {
  TFailingModel model;
  TOVLGridView grid;
  grid.SetDataSource(&model);
  QTemporaryDir dir;
  EXPECT_THROW(OVLExportViewToXlsx(&grid, dir.filePath(u"failed.xlsx"_s)), std::runtime_error);
  // The writer is gone with the failure: another export runs as usual.
  grid.SetRecordFilter([](int ARecord, const QModelIndex&) { return ARecord < 5000; });
  // The filter keeps records 0 to 4999, so row 7000 is never exported. With the header this makes
  // 5001 rows.
  OVLExportViewToXlsx(&grid, dir.filePath(u"rest.xlsx"_s));
  EXPECT_EQ(SheetRows(Unzipped(dir.filePath(u"rest.xlsx"_s), u"xl/worksheets/sheet1.xml"_s)).size(), 5001);
}

// ---- organisations of an authority ---------------------------------------------------------------

struct TScriptedSelectForm final : IOVLHierarchySelectClassifierForm {
  bool Ok = false;
  TOVLBaseItemList<TBaseClassifierItem> Selected;
  // Returns at once with the scripted answer; no window opens and nothing waits for a user.
  bool ShowModal() override { return Ok; }
  const TOVLBaseItemList<TBaseClassifierItem>& GetSelectedItems() const override { return Selected; }
};

// The selection form is replaced through its factory, and the log records the callbacks in order.
// This shows that the change is raised once, after the last addition, and not at all when nothing
// was added.
TEST(AddOrganizationsTest, AddsTheTickedOnOkAndRaisesOnce) {
  TOVLOrganizations organizations;
  QList<TBaseClassifierItem*> items;
  for (const QString& name : {u"ЭКРА"_s, u"ОДУ"_s}) {
    auto* organization = static_cast<TOVLOrganization*>(organizations.AddRootItem());
    organization->SetShortName(name);
    organization->SetID(organizations.GetItemCount());
    items << organization;
  }
  struct TCase {
    const char* Name;
    bool Ok;
    QList<TBaseClassifierItem*> Ticked;
    QStringList Log;
  };
  const TCase cases[] = {
      {"ok", true, items, {u"add ЭКРА"_s, u"add ОДУ"_s, u"changed"_s}},
      {"cancel", false, items, {}},
      {"ok with nothing ticked", true, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QStringList log;
    // Set inside the factory and compared after the call, so it also proves that the form was
    // requested: without a request it would stay null.
    TClass requestedClass = nullptr;
    OVLSetHierarchySelectClassifierFormFactory(
        [&](QWidget*, bool ASingle, const TOVLItemFilter& AFilter, TClass AClass, const QString& ACaption) {
          EXPECT_FALSE(ASingle);
          EXPECT_EQ(ACaption, u"Организации"_s);
          EXPECT_TRUE(AFilter && AFilter(items[0]));
          requestedClass = AClass;
          auto form = std::make_unique<TScriptedSelectForm>();
          // In the cancel case both items are ticked all the same, so only the answer of the form
          // can keep them from being added.
          form->Ok = c.Ok;
          for (TBaseClassifierItem* item : c.Ticked) form->Selected.AddItem(item);
          return form;
        });
    AddOrganizationsToAuthority(
        nullptr, [](TBaseClassifierItem*) { return true; },
        [&](TBaseClassifierItem* AnItem) { log << u"add "_s + OVLGetDisplayText(AnItem); },
        [&] { log << u"changed"_s; });
    EXPECT_EQ(requestedClass, TOVLOrganizations::ClassInfo());
    EXPECT_EQ(log, c.Log);
  }
  // The factory outlives the test but refers to its local variables, so it has to be removed
  // before they go.
  OVLSetHierarchySelectClassifierFormFactory(nullptr);
}

}  // namespace
