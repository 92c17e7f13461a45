#include "platform/widgets/OVLGridProxyModel.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLTreeList.h"
#include "platform/widgets/OVLViewExport.h"

#include "widgets/WidgetsTestSupport.h"

#include <QAbstractItemModelTester>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// ---- grid -------------------------------------------------------------------------------------------

class GridViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillTable(Model, {{u"Вяз"_s, 3}, {u"арбуз"_s, 10}, {u"Берёза"_s, 2}, {u"ива"_s, 1}});
    Grid = std::make_unique<TOVLGridView>();
    Grid->SetDataSource(&Model);
    Grid->resize(400, 300);
    Grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
  }
  QList<int> RecordsInRowOrder() const {
    QList<int> records;
    for (int row = 0; row < Grid->RowCount(); ++row) records << Grid->RecordIndexOfRow(row);
    return records;
  }

  QStandardItemModel Model;
  std::unique_ptr<TOVLGridView> Grid;
};

TEST_F(GridViewTest, ProxyPassesTheModelTester) {
  QAbstractItemModelTester tester(Grid->Proxy(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  Grid->sortByColumn(0, Qt::AscendingOrder);
  Grid->SetRecordFilter([](int ARecord, const QModelIndex&) { return ARecord != 1; });
  FillTable(Model, {{u"x"_s, 1}});
}

TEST_F(GridViewTest, SortKeepsRecordIndexesApartFromRowIndexes) {
  struct TCase {
    int Column;
    Qt::SortOrder Order;
    QList<int> Records;
  };
  const TCase cases[] = {
      // Text ignores case; Cyrillic letters in alphabet order.
      {0, Qt::AscendingOrder, {1, 2, 0, 3}},
      {0, Qt::DescendingOrder, {3, 0, 2, 1}},
      // Numbers by value, not as text ("10" after "3").
      {1, Qt::AscendingOrder, {3, 2, 0, 1}},
      {-1, Qt::AscendingOrder, {0, 1, 2, 3}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Column);
    Grid->sortByColumn(c.Column, c.Order);
    EXPECT_EQ(RecordsInRowOrder(), c.Records);
    for (int row = 0; row < Grid->RowCount(); ++row) EXPECT_EQ(Grid->RowIndexOfRecord(c.Records[row]), row);
  }
}

// The texts share a long prefix, end within and past the packed code units, repeat, and are prefixes of
// each other, with numbers among them: the order is that of comparing the keys, equal ones by record.
TEST(GridSortTest, ManyTextsSortAsTheirKeysCompare) {
  QStandardItemModel model;
  quint32 seed = 11;
  const QStringList tails{u""_s,           u"а"_s, u"А"_s, u"аб"_s,           u"абвгдежз"_s, u"абвгдежзи"_s,
                          u"абвгдежзик"_s, u"Я"_s, u"z"_s, QString(QChar(0)), u"1"_s};
  for (int record = 0; record < 120000; ++record) {
    seed = seed * 1103515245u + 12345u;
    auto* item = new QStandardItem;
    if (seed % 50 == 0)
      item->setData(int(seed % 7), Qt::DisplayRole);
    else
      item->setData(QString(u"Подстанция "_s + QString::number((seed >> 8) % 40) +
                            tails.at((seed >> 16) % tails.size())),
                    Qt::DisplayRole);
    model.appendRow(item);
  }
  std::vector<TOVLSortKey> keys;
  std::vector<int> expected;
  for (int record = 0; record < model.rowCount(); ++record) {
    keys.push_back(OVLSortKey(model.index(record, 0).data()));
    expected.push_back(record);
  }
  std::stable_sort(expected.begin(), expected.end(), [&](int ALeft, int ARight) {
    return OVLCompareSortKeys(keys[size_t(ALeft)], keys[size_t(ARight)]) < 0;
  });
  TOVLGridProxyModel proxy;
  proxy.setSourceModel(&model);
  proxy.sort(0);
  ASSERT_EQ(proxy.rowCount(), model.rowCount());
  for (int row = 0; row < proxy.rowCount(); ++row)
    ASSERT_EQ(proxy.RecordOfRow(row), expected[size_t(row)]) << row;
}

TEST_F(GridViewTest, RecordFilterHidesRecordsAndSortStillApplies) {
  Grid->sortByColumn(1, Qt::AscendingOrder);
  Grid->SetRecordFilter([](int ARecord, const QModelIndex&) { return ARecord != 2; });
  EXPECT_EQ(RecordsInRowOrder(), (QList<int>{3, 0, 1}));
  EXPECT_EQ(Grid->RowIndexOfRecord(2), -1);
  EXPECT_EQ(Grid->RecordCount(), 4);
  Grid->SetRecordFilter(nullptr);
  EXPECT_EQ(Grid->RowCount(), 4);
}

TEST_F(GridViewTest, SortFollowsAnEditedValue) {
  Grid->sortByColumn(1, Qt::AscendingOrder);
  Model.item(3, 1)->setData(100, Qt::DisplayRole);  // ива: 1 -> 100
  EXPECT_EQ(RecordsInRowOrder(), (QList<int>{2, 0, 1, 3}));
}

TEST_F(GridViewTest, FocusWithoutSelectionAndTheEventGuard) {
  Grid->SetFocusedRecordIndex(-1);  // the view focuses a row when it takes the keyboard focus
  QSignalSpy focused(Grid.get(), &TOVLGridView::FocusedRecordChanged);
  Grid->sortByColumn(0, Qt::AscendingOrder);
  Grid->SetFocusedRecordIndex(0);
  EXPECT_EQ(Grid->FocusedRecordIndex(), 0);
  EXPECT_EQ(Grid->FocusedRowIndex(), 2);
  EXPECT_TRUE(Grid->selectionModel()->selectedRows().isEmpty());
  ASSERT_EQ(focused.count(), 1);
  EXPECT_EQ(focused.at(0).at(0).toInt(), 0);
  {
    TOVLEventGuard guard(Grid.get());
    Grid->SetFocusedRecordIndex(3);
  }
  EXPECT_EQ(Grid->FocusedRecordIndex(), 3);
  EXPECT_EQ(focused.count(), 1);
  Grid->SetFocusedRecordIndex(-1);
  EXPECT_EQ(Grid->FocusedRecordIndex(), -1);
  EXPECT_EQ(focused.count(), 2);
}

TEST_F(GridViewTest, SelectedRecordsInRowOrder) {
  Grid->sortByColumn(0, Qt::AscendingOrder);  // rows: 1 2 0 3
  Grid->selectRow(3);
  Grid->selectionModel()->select(Grid->Proxy()->index(0, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  EXPECT_EQ(Grid->SelectedRecordIndexes(), (QList<int>{1, 3}));
}

TEST_F(GridViewTest, FooterCountsShownRecordsUnderTheFirstVisibleColumn) {
  Grid->SetFooterVisible(true);
  Grid->SetFooterTextFunction([](int AShown) -> QString { return u"Всего: "_s + QString::number(AShown); });
  EXPECT_EQ(Grid->Footer()->Text(), u"Всего: 4"_s);
  // Its own line below the rows, which the view's header layout does not take back.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Grid->Footer()->isVisible());
  EXPECT_EQ(Grid->Footer()->geometry().top(), Grid->viewport()->geometry().bottom() + 1);
  Grid->SetRecordFilter([](int ARecord, const QModelIndex&) { return ARecord < 2; });
  EXPECT_EQ(Grid->Footer()->Text(), u"Всего: 2"_s);
  EXPECT_EQ(Grid->Footer()->Column(), 0);
  Grid->horizontalHeader()->moveSection(1, 0);
  EXPECT_EQ(Grid->Footer()->Column(), 1);
  EXPECT_EQ(Grid->Footer()->TextRect().width(), Grid->columnWidth(1));
  Grid->setColumnHidden(1, true);
  EXPECT_EQ(Grid->Footer()->Column(), 0);
}

TEST_F(GridViewTest, TypingFocusesTheNextRowBeginningWithTheText) {
  Grid->sortByColumn(0, Qt::AscendingOrder);  // арбуз Берёза Вяз ива
  Grid->setFocus();
  Grid->SetFocusedRecordIndex(1);
  for (const QChar letter : u"Ив"_s) {  // case does not matter
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
    QCoreApplication::sendEvent(Grid.get(), &press);
  }
  EXPECT_EQ(Grid->FocusedRecordIndex(), 3);
}

TEST_F(GridViewTest, EmptyModelShowsNoRows) {
  FillTable(Model, {});
  EXPECT_EQ(Grid->RowCount(), 0);
  EXPECT_EQ(Grid->FocusedRecordIndex(), -1);
  EXPECT_EQ(Grid->TopRowIndex(), -1);
  Grid->repaint();  // paints the "no data" text without touching a row
}

// A grid made hidden over a large book maps no rows through the book's resets; whatever first needs its
// rows (a show, a question by row or record, an export) maps them once, sorted and filtered as asked.
TEST(DormantGridTest, MapsNoRowsUntilShownOrAsked) {
  const std::vector<std::pair<const char*, std::function<void(TOVLGridView&)>>> wakers = {
      {"show", [](TOVLGridView& AGrid) { AGrid.show(); }},
      {"row count", [](TOVLGridView& AGrid) { AGrid.RowCount(); }},
      {"row of a record", [](TOVLGridView& AGrid) { AGrid.RowIndexOfRecord(0); }},
      {"focus by record", [](TOVLGridView& AGrid) { AGrid.SetFocusedRecordIndex(1); }},
      {"export", [](TOVLGridView& AGrid) {
         QTemporaryDir dir;
         OVLExportViewToHtml(&AGrid, dir.filePath(u"grid.html"_s));
       }}};
  for (const auto& [what, wake] : wakers) {
    QStandardItemModel model;
    FillTable(model, {{u"Вяз"_s, 3}, {u"арбуз"_s, 10}});
    TOVLGridView grid;
    grid.SetDormantUntilShown();
    grid.SetDataSource(&model);
    int tests = 0;
    grid.SetRecordFilter([&](int ARecord, const QModelIndex&) { return ++tests, ARecord != 2; });
    grid.sortByColumn(1, Qt::DescendingOrder);
    FillTable(model, {{u"Клён"_s, 1}, {u"Липа"_s, 4}, {u"Ольха"_s, 2}});
    EXPECT_EQ(tests, 0) << what;
    EXPECT_EQ(grid.model()->rowCount(), 0) << what;
    wake(grid);
    EXPECT_EQ(tests, 3) << what;
    QList<int> records;
    for (int row = 0; row < grid.model()->rowCount(); ++row) records << grid.RecordIndexOfRow(row);
    EXPECT_EQ(records, (QList<int>{1, 0})) << what;
    EXPECT_EQ(grid.FocusedRecordIndex(), std::string_view(what) == "focus by record" ? 1 : -1) << what;
    model.item(0, 1)->setData(7, Qt::DisplayRole);
    EXPECT_EQ(tests, 6) << what << ": awake, a change filters at once";
  }
}

// Rows as high as their lines: a grid changed while hidden has the heights of what it shows once shown
// again, and one shown keeps them in step at once.
TEST_F(GridViewTest, RowsAreAsHighAsTheirLinesAlsoAfterChangesWhileHidden) {
  const auto linesOf = [this](int ARecord) { return Model.item(ARecord, 1)->data(Qt::DisplayRole).toInt(); };
  Grid->SetRowLinesFunction([&](int ARecord) { return linesOf(ARecord); });
  const int single = Grid->verticalHeader()->defaultSectionSize();
  const int line = Grid->fontMetrics().lineSpacing();
  const auto heights = [&] {
    QList<int> result;
    for (int row = 0; row < Grid->RowCount(); ++row) result << Grid->rowHeight(row);
    return result;
  };
  const auto expected = [&] {
    QList<int> result;
    for (int row = 0; row < Grid->RowCount(); ++row)
      result << single + (qMax(1, linesOf(Grid->RecordIndexOfRow(row))) - 1) * line;
    return result;
  };
  EXPECT_EQ(heights(), expected()) << "shown";
  Grid->hide();
  FillTable(Model, {{u"Клён"_s, 1}, {u"Липа"_s, 4}, {u"Ольха"_s, 2}});
  Grid->sortByColumn(1, Qt::DescendingOrder);
  Grid->show();
  EXPECT_EQ(heights(), expected()) << "changed while hidden";
  Model.item(0, 1)->setData(3, Qt::DisplayRole);
  EXPECT_EQ(heights(), expected()) << "changed while shown";
}

TEST(SortKeyTest, FoldCaseIsTheCaseFoldingOfQt) {
  const QString texts[] = {u""_s,
                           u"abc 123"_s,
                           u"ABC xyZ"_s,
                           u"Устройство 1 Комплект 1 (Зав2)"_s,
                           u"ЁЛКА ёлка ЀЍЎЏ ѐѝўџ"_s,
                           u"АЯ аяЖж"_s,
                           u"Straße ΣΑΣ İstanbul µ"_s,
                           u"ПС-1 Ǆ ǅ"_s,
                           u"Ѳ ѳ Ґ ґ"_s};
  for (const QString& text : texts) EXPECT_EQ(OVLFoldCase(text), text.toCaseFolded()) << text.toStdString();
  // Every character of the basic plane between letters that fold by offset, alone and as a pair.
  for (char32_t code = 0x80; code < 0x10000; ++code) {
    if (QChar::isSurrogate(code)) continue;
    const QChar character(static_cast<char16_t>(code));
    for (const QString& text : QStringList{u"Аб "_s + character + u" Z"_s, u"x"_s + character + character}) {
      const QString folded = OVLFoldCase(text);
      if (folded != text.toCaseFolded()) {
        ADD_FAILURE() << "U+" << QString::number(code, 16).toStdString();
        break;
      }
    }
  }
}

// ---- tree -------------------------------------------------------------------------------------------

class TreeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillTree(Model);
    Tree = std::make_unique<TOVLTreeList>();
    Tree->SetDataSource(&Model);
    Tree->SetNodeKeyFunction(KeyOfNode);
    // Room for three rows: enough to scroll a seven-row tree.
    Tree->resize(200, Tree->header()->height() + 3 * Tree->sizeHintForRow(0) + 2 * Tree->frameWidth());
    Tree->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Tree.get()));
  }
  QModelIndex Node(quint64 AKey) const { return FindKey(Model, AKey); }
  // The shown rows as keys, top to bottom.
  QList<quint64> Shown() const {
    QList<quint64> keys;
    for (int index = 0, count = Tree->VisibleCount(); index < count; ++index)
      keys << KeyOfNode(Tree->VisibleNodeAt(index));
    return keys;
  }
  void Reset() { FillTree(Model); }  // new items, same keys

  QStandardItemModel Model;
  std::unique_ptr<TOVLTreeList> Tree;
};

TEST_F(TreeListTest, VisibleIndexesAfterResets) {
  struct TCase {
    const char* Name;
    QList<quint64> Expanded;
    QList<quint64> Hidden;
    QList<quint64> Shown;
  };
  const TCase cases[] = {
      {"collapsed", {}, {}, {1, 5, 7}},
      {"A open", {1}, {}, {1, 2, 3, 5, 7}},
      {"A and A2 open", {1, 3}, {}, {1, 2, 3, 4, 5, 7}},
      {"A2 open under closed A", {3}, {}, {1, 5, 7}},
      {"A1 hidden", {1, 3}, {2}, {1, 3, 4, 5, 7}},
      {"A2 hidden hides A21", {1, 3}, {3}, {1, 2, 5, 7}},
      {"B hidden", {1, 5}, {5}, {1, 2, 3, 7}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    Tree->Proxy()->SetHiddenKeys({});
    Tree->ApplyExpandState([](const QModelIndex&) { return std::optional<bool>(false); });
    for (quint64 key : c.Expanded) Tree->SetNodeExpanded(Node(key), true);
    for (quint64 key : c.Hidden) Tree->SetNodeVisible(Node(key), false);
    EXPECT_EQ(Shown(), c.Shown);
    // The same after the source is rebuilt: hidden nodes and open nodes are found again by key.
    Reset();
    EXPECT_EQ(Shown(), c.Shown);
    for (int index = 0; index < c.Shown.size(); ++index)
      EXPECT_EQ(Tree->VisibleIndexOf(Node(c.Shown[index])), index);
    for (quint64 key : c.Hidden) {
      EXPECT_FALSE(Tree->IsNodeVisible(Node(key)));
      EXPECT_EQ(Tree->VisibleIndexOf(Node(key)), -1);
      // A hidden node hides its children too.
      const QModelIndex hidden = Node(key);
      for (int row = 0; row < hidden.model()->rowCount(hidden); ++row)
        EXPECT_FALSE(Tree->IsNodeVisible(hidden.model()->index(row, 0, hidden))) << "a child of " << key;
    }
  }
}

TEST_F(TreeListTest, TopNodeAndSetTop) {
  Tree->ApplyExpandState([](const QModelIndex&) { return std::optional<bool>(true); });
  ASSERT_EQ(Shown(), (QList<quint64>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(Tree->TopVisibleIndex(), 0);
  EXPECT_EQ(KeyOfNode(Tree->TopNode()), 1u);
  Tree->SetTopNode(Node(4));
  EXPECT_EQ(Tree->TopVisibleIndex(), 3);
  EXPECT_EQ(KeyOfNode(Tree->TopNode()), 4u);
  // The offset of a node from the top, kept through a reset (a scrolled view restored).
  const int offset = Tree->VisibleIndexOf(Node(5)) - Tree->TopVisibleIndex();
  EXPECT_EQ(offset, 1);
  Reset();
  Tree->SetTopVisibleIndex(Tree->VisibleIndexOf(Node(5)) - offset);
  EXPECT_EQ(KeyOfNode(Tree->TopNode()), 4u);
  // Past the end the top stays where the last rows still fill the view.
  Tree->SetTopVisibleIndex(100);
  EXPECT_LE(Tree->TopVisibleIndex(), 6);
  Tree->SetTopVisibleIndex(-5);
  EXPECT_EQ(Tree->TopVisibleIndex(), 0);
}

TEST_F(TreeListTest, ExpandStateByIdentityAndItsSignal) {
  QSignalSpy changed(Tree.get(), &TOVLTreeList::NodeExpandedChanged);
  Tree->SetNodeExpanded(Node(1), true);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(KeyOfNode(changed.at(0).at(0).toModelIndex()), 1u);
  EXPECT_TRUE(changed.at(0).at(1).toBool());
  {
    TOVLEventGuard guard(Tree.get());
    Tree->SetNodeExpanded(Node(3), true);
  }
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(Tree->ExpandedKeys(), (QSet<quint64>{1, 3}));
  Reset();
  EXPECT_TRUE(Tree->isExpanded(Tree->FromSource(Node(1))));
  EXPECT_TRUE(Tree->isExpanded(Tree->FromSource(Node(3))));
  // A filter that takes the open node out and brings it back keeps it open.
  Tree->SetNodeFilter([](int, const QModelIndex& AParent) { return AParent.isValid(); });
  Tree->SetNodeFilter(nullptr);
  EXPECT_TRUE(Tree->isExpanded(Tree->FromSource(Node(1))));
  Tree->SetNodeExpanded(Node(1), false);
  EXPECT_EQ(Tree->ExpandedKeys(), (QSet<quint64>{3}));
}

TEST_F(TreeListTest, NodeFilterKeepsGroupsOfShownNodes) {
  Tree->ApplyExpandState([](const QModelIndex&) { return std::optional<bool>(true); });
  // Only A21 and C pass; A and A2 stay as their groups, B goes.
  Tree->SetNodeFilter([this](int ARow, const QModelIndex& AParent) {
    const quint64 key = KeyOfNode(Model.index(ARow, 0, AParent));
    return key == 4 || key == 7;
  });
  EXPECT_EQ(Shown(), (QList<quint64>{1, 3, 4, 7}));
  Reset();
  EXPECT_EQ(Shown(), (QList<quint64>{1, 3, 4, 7}));
}

TEST_F(TreeListTest, FocusSkipsUnfocusableNodes) {
  Tree->ApplyExpandState([](const QModelIndex&) { return std::optional<bool>(true); });
  // Groups are not focusable.
  Tree->SetFocusableFunction([this](const QModelIndex& ANode) { return !Model.hasChildren(ANode); });
  Tree->setFocus();
  Tree->SetFocusedNode(Node(2));
  QSignalSpy focused(Tree.get(), &TOVLTreeList::FocusedNodeChanged);
  QTest::keyClick(Tree.get(), Qt::Key_Down);  // over A2 to A21
  EXPECT_EQ(KeyOfNode(Tree->FocusedNode()), 4u);
  QTest::keyClick(Tree.get(), Qt::Key_Down);  // over B to B1
  EXPECT_EQ(KeyOfNode(Tree->FocusedNode()), 6u);
  QTest::keyClick(Tree.get(), Qt::Key_Up);
  EXPECT_EQ(KeyOfNode(Tree->FocusedNode()), 4u);
  EXPECT_EQ(focused.count(), 3);
  EXPECT_TRUE(Tree->SelectedNodes().size() <= 1);
  Tree->SetFocusedNode({});
  EXPECT_FALSE(Tree->FocusedNode().isValid());
  EXPECT_TRUE(Tree->SelectedNodes().isEmpty());
}

TEST_F(TreeListTest, SpaceTicksTheCheckOfTheFocusedNode) {
  QStandardItem* c = Model.itemFromIndex(Node(7));
  c->setCheckable(true);
  c->setCheckState(Qt::Unchecked);
  Tree->setFocus();
  Tree->SetFocusedNode(Node(7));
  QTest::keyClick(Tree.get(), Qt::Key_Space);
  EXPECT_EQ(c->checkState(), Qt::Checked);
  QTest::keyClick(Tree.get(), Qt::Key_Space);
  EXPECT_EQ(c->checkState(), Qt::Unchecked);
}

TEST_F(TreeListTest, SortByTextColumnKeepsChildrenUnderTheirParents) {
  QAbstractItemModelTester tester(Tree->Proxy(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  Tree->ApplyExpandState([](const QModelIndex&) { return std::optional<bool>(true); });
  Tree->sortByColumn(0, Qt::DescendingOrder);
  EXPECT_EQ(Shown(), (QList<quint64>{7, 5, 6, 1, 3, 4, 2}));
  Reset();
  EXPECT_EQ(Shown(), (QList<quint64>{7, 5, 6, 1, 3, 4, 2}));
}

TEST_F(TreeListTest, UnchangedHiddenKeysKeepTheLayout) {
  Tree->SetNodeExpanded(Node(1), true);
  Tree->Proxy()->SetHiddenKeys({5});
  QSignalSpy layout(Tree->Proxy(), &QAbstractItemModel::layoutChanged);
  Tree->Proxy()->SetHiddenKeys({5});
  EXPECT_EQ(layout.count(), 0);
  EXPECT_EQ(Shown(), (QList<quint64>{1, 2, 3, 7}));
  Tree->Proxy()->SetHiddenKeys({});
  EXPECT_EQ(layout.count(), 1);
  EXPECT_EQ(Shown(), (QList<quint64>{1, 2, 3, 5, 7}));
}

// A tree on a tab not shown keeps its open nodes through a refill and opens them once it is shown.
TEST(TreeListTabsTest, AHiddenTreeOpensItsNodesWhenShown) {
  QStandardItemModel first;
  QStandardItemModel second;
  FillTree(first);
  FillTree(second);
  QTabWidget tabs;
  auto* shown = new TOVLTreeList;
  auto* hidden = new TOVLTreeList;
  for (auto [tree, model] : {std::pair{shown, &first}, {hidden, &second}}) {
    tree->SetDataSource(model);
    tree->SetNodeKeyFunction(KeyOfNode);
  }
  tabs.addTab(shown, u"1"_s);
  tabs.addTab(hidden, u"2"_s);
  tabs.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
  hidden->SetNodeExpanded(FindKey(second, 1), true);
  ASSERT_TRUE(hidden->IsNodeExpanded(FindKey(second, 1)));
  FillTree(second);
  const auto open = [&] { return hidden->isExpanded(hidden->FromSource(FindKey(second, 1))); };
  // Not opened while hidden: that would sort every open node of a tree nobody sees.
  EXPECT_FALSE(open());
  EXPECT_TRUE(hidden->IsNodeExpanded(FindKey(second, 1)));
  tabs.setCurrentIndex(1);
  QTRY_VERIFY(open());
  // A shown tree opens its nodes at once after a refill.
  FillTree(second);
  EXPECT_TRUE(open());
  // Shown and hidden again before its restore ran: it waits for its next show (its page refills it then).
  tabs.setCurrentIndex(0);
  FillTree(second);
  tabs.setCurrentIndex(1);
  tabs.setCurrentIndex(0);
  QTest::qWait(20);
  EXPECT_FALSE(open());
  EXPECT_TRUE(hidden->IsNodeExpanded(FindKey(second, 1)));
  tabs.setCurrentIndex(1);
  QTRY_VERIFY(open());
  // Closed while waiting to be shown: it stays closed when shown.
  tabs.setCurrentIndex(0);
  FillTree(second);
  hidden->SetNodeExpanded(FindKey(second, 1), false);
  EXPECT_FALSE(hidden->IsNodeExpanded(FindKey(second, 1)));
  tabs.setCurrentIndex(1);
  QTest::qWait(20);
  EXPECT_FALSE(open());
}

// Enough nodes that the cache of sort keys grows while the sort compares.
TEST(TreeListSortTest, ManyNodesSortWithinEachParent) {
  QStandardItemModel model;
  quint32 seed = 7;
  for (int root = 0; root < 3; ++root) {
    auto* parent = new QStandardItem(u"группа "_s + QString::number(root));
    for (int child = 0; child < 3000; ++child) {
      seed = seed * 1103515245u + 12345u;
      parent->appendRow(new QStandardItem(u"узел "_s + QString::number(seed % 100000)));
    }
    model.appendRow(parent);
  }
  TOVLTreeList tree;
  tree.SetDataSource(&model);
  tree.sortByColumn(0, Qt::DescendingOrder);
  ASSERT_EQ(tree.Child({}, 0).data().toString(), u"группа 2"_s);
  for (int root = 0; root < 3; ++root) {
    const QModelIndex parent = tree.Child({}, root);
    ASSERT_EQ(tree.ChildCount(parent), 3000);
    for (int row = 1; row < 3000; ++row)
      ASSERT_GE(tree.Child(parent, row - 1).data().toString(), tree.Child(parent, row).data().toString());
  }
}

// Keys made once per node: ranks first, then the cells (following the sort order) or the stored order and
// texts, which a descending sort leaves as they are. Ordered nodes compare by their order only with each
// other; against a node without one they compare by text.
TEST(TreeListSortTest, OrderKeysRankNodesAndOrderEachRank) {
  QStandardItemModel model;
  struct TNode {
    const char16_t* Text;
    TOVLNodeOrderKey Key;
  };
  const std::vector<TNode> nodes{
      {u"б", {2, true, false, 0, {}, {}}},          {u"а", {2, true, false, 0, {}, {}}},
      {u"Г1", {3, false, true, 2, u"X"_s, u"B"_s}}, {u"Г2", {3, false, true, 1, u"Y"_s, u"C"_s}},
      {u"Г3", {3, false, false, 0, {}, u"A"_s}},    {u"нет", {0, false, false, 0, {}, {}}},
  };
  for (const TNode& node : nodes) model.appendRow(new QStandardItem(QString::fromUtf16(node.Text)));
  TOVLTreeList tree;
  tree.SetDataSource(&model);
  int reads = 0;
  tree.Proxy()->SetOrderKeyFunction([&](const QModelIndex& ANode) {
    ++reads;
    return nodes.at(size_t(ANode.row())).Key;
  });
  const auto shown = [&] {
    QStringList texts;
    for (int row = 0; row < tree.Proxy()->rowCount(); ++row)
      texts << tree.Proxy()->index(row, 0).data().toString();
    return texts;
  };
  // Г3 before Г2 and Г1 by text, Г2 before Г1 by order.
  EXPECT_EQ(shown(), (QStringList{u"нет"_s, u"а"_s, u"б"_s, u"Г3"_s, u"Г2"_s, u"Г1"_s}));
  EXPECT_LE(reads, int(nodes.size()));
  tree.sortByColumn(0, Qt::DescendingOrder);
  EXPECT_EQ(shown(), (QStringList{u"нет"_s, u"б"_s, u"а"_s, u"Г3"_s, u"Г2"_s, u"Г1"_s}));
  // The nodes left by a filter keep their order among themselves.
  tree.SetNodeKeyFunction([](const QModelIndex& ANode) { return quint64(ANode.row()) + 1; });
  tree.SetNodeVisible(model.index(4, 0), false);
  tree.SetNodeVisible(model.index(0, 0), false);
  EXPECT_EQ(shown(), (QStringList{u"нет"_s, u"а"_s, u"Г2"_s, u"Г1"_s}));
  tree.sortByColumn(0, Qt::AscendingOrder);
  EXPECT_EQ(shown(), (QStringList{u"нет"_s, u"а"_s, u"Г2"_s, u"Г1"_s}));
  tree.SetNodeVisible(model.index(0, 0), true);
  EXPECT_EQ(shown(), (QStringList{u"нет"_s, u"а"_s, u"б"_s, u"Г2"_s, u"Г1"_s}));
}

// ---- tree rows ------------------------------------------------------------------------------------

// A tree of three levels with repeated texts and numbers, so that ties show whether an order is stable.
void FillRepeatingTree(QStandardItemModel& AModel) {
  AModel.clear();
  AModel.setColumnCount(2);
  const QString texts[] = {u"ива"_s, u"Бук"_s, u"вяз"_s, u"бук"_s, u"Ива"_s};
  quint64 key = 1;
  const auto node = [&](int ASeed) {
    auto* text = new QStandardItem(texts[ASeed % 5] + QString::number(ASeed % 3));
    text->setData(key++, KeyRole);
    auto* number = new QStandardItem;
    number->setData(ASeed % 4, Qt::DisplayRole);
    return QList<QStandardItem*>{text, number};
  };
  for (int root = 0; root < 6; ++root) {
    QList<QStandardItem*> top = node(root * 7 + 1);
    for (int child = 0; child < 5; ++child) {
      QList<QStandardItem*> middle = node(root * 5 + child * 3);
      for (int leaf = 0; leaf < 4; ++leaf) middle.first()->appendRow(node(root + child * 2 + leaf * 5));
      top.first()->appendRow(middle);
    }
    AModel.appendRow(top);
  }
}

// The rows the sorting proxy gives: pre-order through the open nodes, as (text, level).
void WalkProxy(const TOVLViewProxyModel& AProxy, const QModelIndex& AParent, int ALevel,
               const std::function<bool(const QModelIndex&)>& AnOpen, QList<std::pair<QString, int>>& AnOut) {
  for (int row = 0; row < AProxy.rowCount(AParent); ++row) {
    const QModelIndex index = AProxy.index(row, 0, AParent);
    AnOut.append({index.data().toString(), ALevel});
    if (AnOpen(AProxy.mapToSource(index))) WalkProxy(AProxy, index, ALevel + 1, AnOpen, AnOut);
  }
}

// The tree list orders each parent only when a row below it is asked for; the rows must come out as the
// sorting proxy orders the whole tree, for every kind of order and filter.
TEST(TreeRowsTest, LazyOrderIsTheOrderOfTheSortingProxy) {
  struct TCase {
    const char* Name;
    int Column;
    Qt::SortOrder Order;
    enum { Plain, Keys, Compare } Kind;
    bool Filter;
    QSet<quint64> Hidden;
    bool HalfOpen;
  };
  const TCase cases[] = {
      {"source order", -1, Qt::AscendingOrder, TCase::Plain, false, {}, false},
      {"text ascending", 0, Qt::AscendingOrder, TCase::Plain, false, {}, false},
      {"text descending", 0, Qt::DescendingOrder, TCase::Plain, false, {}, false},
      {"number ascending", 1, Qt::AscendingOrder, TCase::Plain, false, {}, false},
      {"number descending", 1, Qt::DescendingOrder, TCase::Plain, false, {}, false},
      {"order keys, no column", -1, Qt::AscendingOrder, TCase::Keys, false, {}, false},
      {"order keys, text descending", 0, Qt::DescendingOrder, TCase::Keys, false, {}, false},
      {"order keys, number ascending", 1, Qt::AscendingOrder, TCase::Keys, false, {}, false},
      {"compare function", -1, Qt::AscendingOrder, TCase::Compare, false, {}, false},
      {"compare function, descending", 0, Qt::DescendingOrder, TCase::Compare, false, {}, false},
      {"filter keeps parents of passing nodes", 0, Qt::AscendingOrder, TCase::Plain, true, {}, false},
      {"hidden subtrees", 0, Qt::DescendingOrder, TCase::Plain, false, {2, 9, 40, 77}, false},
      {"closed branches", 1, Qt::DescendingOrder, TCase::Keys, true, {9}, true},
  };
  QStandardItemModel model;
  FillRepeatingTree(model);
  const auto orderKey = [](const QModelIndex& ANode) {
    TOVLNodeOrderKey key;
    const int number = ANode.siblingAtColumn(1).data().toInt();
    key.Rank = number % 2;
    key.ByCells = number == 0;
    key.Ordered = number == 1;
    key.Order = int(KeyOfNode(ANode.siblingAtColumn(0)) % 3);
    key.OrderText = OVLFoldCase(ANode.siblingAtColumn(0).data().toString());
    key.Text = key.OrderText;
    return key;
  };
  const auto compare = [](const QModelIndex& ALeft, const QModelIndex& ARight) {
    const int left = ALeft.siblingAtColumn(1).data().toInt();
    const int right = ARight.siblingAtColumn(1).data().toInt();
    return left != right ? left - right : 0;
  };
  const auto filter = [&model](int ARow, const QModelIndex& AParent) {
    return model.index(ARow, 0, AParent).data().toString().startsWith(u"вяз"_s);
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto open = [&](const QModelIndex& ANode) {
      return !c.HalfOpen || KeyOfNode(ANode.siblingAtColumn(0)) % 2 == 1;
    };
    TOVLViewProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.SetKeyFunction(KeyOfNode);
    TOVLTreeList tree;
    tree.SetDataSource(&model);
    tree.SetNodeKeyFunction(KeyOfNode);
    if (c.Kind == TCase::Keys) {
      proxy.SetOrderKeyFunction(orderKey);
      tree.Proxy()->SetOrderKeyFunction(orderKey);
    } else if (c.Kind == TCase::Compare) {
      proxy.SetCompareFunction(compare);
      tree.Proxy()->SetCompareFunction(compare);
    }
    if (c.Filter) {
      proxy.SetRecordFilter(filter);
      tree.SetNodeFilter(filter);
    }
    proxy.SetHiddenKeys(c.Hidden);
    tree.Proxy()->SetHiddenKeys(c.Hidden);
    proxy.sort(c.Column, c.Order);
    tree.sortByColumn(c.Column, c.Order);
    tree.ApplyExpandState([&](const QModelIndex& ANode) { return std::optional<bool>(open(ANode)); });
    QList<std::pair<QString, int>> expected;
    WalkProxy(proxy, {}, 0, open, expected);
    ASSERT_GT(expected.size(), 5);
    QList<std::pair<QString, int>> shown;
    for (int row = 0; row < tree.VisibleCount(); ++row) {
      shown.append({tree.VisibleNodeAt(row).data().toString(), tree.LevelOfRow(row)});
      EXPECT_EQ(tree.VisibleIndexOf(tree.VisibleNodeAt(row)), row);
    }
    EXPECT_EQ(shown, expected);
  }
}

// Opening and closing a node moves the rows below it; the focused and the selected node stay.
TEST_F(TreeListTest, ExpandAndCollapseKeepFocusSelectionAndRows) {
  Tree->ApplyExpandState([](const QModelIndex& ANode) { return std::optional<bool>(KeyOfNode(ANode) != 1); });
  ASSERT_EQ(Shown(), (QList<quint64>{1, 5, 6, 7}));
  Tree->SetFocusedNode(Node(6));
  Tree->selectionModel()->select(Tree->FromSource(Node(6)),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QSignalSpy focus(Tree.get(), &TOVLTreeList::FocusedNodeChanged);
  struct TStep {
    const char* Name;
    quint64 Key;
    bool Expand;
    QList<quint64> Shown;
  };
  const TStep steps[] = {
      {"A opens above the focus", 1, true, {1, 2, 3, 4, 5, 6, 7}},
      {"A2 closes", 3, false, {1, 2, 3, 5, 6, 7}},
      {"A closes", 1, false, {1, 5, 6, 7}},
      {"A opens again with A2 closed", 1, true, {1, 2, 3, 5, 6, 7}},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    Tree->SetNodeExpanded(Node(step.Key), step.Expand);
    EXPECT_EQ(Shown(), step.Shown);
    EXPECT_EQ(Tree->VisibleCount(), step.Shown.size());
    for (int row = 0; row < step.Shown.size(); ++row)
      EXPECT_EQ(Tree->VisibleIndexOf(Node(step.Shown[row])), row);
    EXPECT_EQ(KeyOfNode(Tree->FocusedNode()), 6u);
    ASSERT_EQ(Tree->SelectedNodes().size(), 1);
    EXPECT_EQ(KeyOfNode(Tree->SelectedNodes().first()), 6u);
  }
  EXPECT_EQ(focus.count(), 0);
  // A subtree closing over the focus hands it to the node that closes.
  Tree->SetNodeExpanded(Node(5), false);
  EXPECT_EQ(KeyOfNode(Tree->FocusedNode()), 5u);
  EXPECT_EQ(Shown(), (QList<quint64>{1, 2, 3, 5, 7}));
}

// A filter pass tells the nodes it hides with their keys; after a refill the keys alone hide them.
TEST_F(TreeListTest, HiddenNodesToldWithTheirKeysStayHiddenThroughAReset) {
  const auto open = [](const QModelIndex&) { return std::optional<bool>(true); };
  Tree->ApplyExpandState(open);
  Tree->Proxy()->SetHiddenKeys({3}, {Node(3)});
  EXPECT_EQ(Shown(), (QList<quint64>{1, 2, 5, 6, 7}));
  Reset();
  Tree->ApplyExpandState(open);
  EXPECT_EQ(Shown(), (QList<quint64>{1, 2, 5, 6, 7}));
  EXPECT_FALSE(Tree->IsNodeVisible(Node(4)));
}

// Right opens a closed node, Left closes an open one; Left on a closed one goes to its parent where the
// style steps between levels, as a tree view does. Plus and minus open and close.
TEST_F(TreeListTest, ArrowKeysOpenCloseAndClimb) {
  const bool climbs =
      Tree->style()->styleHint(QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren, nullptr, Tree.get());
  Tree->setFocus();
  Tree->SetFocusedNode(Node(1));
  QTest::keyClick(Tree.get(), Qt::Key_Right);
  EXPECT_EQ(Shown(), (QList<quint64>{1, 2, 3, 5, 7}));
  EXPECT_EQ(KeyOfNode(Tree->FocusedNode()), 1u);
  QTest::keyClick(Tree.get(), Qt::Key_Right);
  EXPECT_EQ(KeyOfNode(Tree->FocusedNode()), climbs ? 2u : 1u);
  Tree->SetFocusedNode(Node(3));
  QTest::keyClick(Tree.get(), Qt::Key_Plus);
  EXPECT_EQ(Shown(), (QList<quint64>{1, 2, 3, 4, 5, 7}));
  QTest::keyClick(Tree.get(), Qt::Key_Minus);
  EXPECT_EQ(Shown(), (QList<quint64>{1, 2, 3, 5, 7}));
  QTest::keyClick(Tree.get(), Qt::Key_Left);
  EXPECT_EQ(KeyOfNode(Tree->FocusedNode()), climbs ? 1u : 3u);
  Tree->SetFocusedNode(Node(1));
  QTest::keyClick(Tree.get(), Qt::Key_Left);
  EXPECT_EQ(Shown(), (QList<quint64>{1, 5, 7}));
  EXPECT_EQ(KeyOfNode(Tree->FocusedNode()), 1u);
  EXPECT_FALSE(Tree->IsNodeExpanded(Node(1)));
}

// The indicator opens and closes a node under the mouse without moving the focus.
TEST_F(TreeListTest, TheIndicatorOpensAndClosesByMouse) {
  Tree->SetFocusedNode(Node(7));
  const QRect first = Tree->visualRect(Tree->FromSource(Node(1)));
  const QPoint indicator(first.left() - Tree->indentation() / 2, first.center().y());
  QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, indicator);
  EXPECT_EQ(Shown(), (QList<quint64>{1, 2, 3, 5, 7}));
  EXPECT_EQ(KeyOfNode(Tree->FocusedNode()), 7u);
  QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, indicator);
  EXPECT_EQ(Shown(), (QList<quint64>{1, 5, 7}));
  // A double click on the text of a node that is not edited opens it.
  Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QTest::mouseDClick(Tree->viewport(), Qt::LeftButton, {}, first.center());
  EXPECT_EQ(Shown(), (QList<quint64>{1, 2, 3, 5, 7}));
}

}  // namespace
