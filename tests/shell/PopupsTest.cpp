// The selection popups over small in-memory books: what they hand over (items, display text, change
// callbacks) after the user's ticks, searches, clicks and keys.

#include "Classifiers/OVLEquipmentGroupClassifierU.h"
#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLTechnicalReasonClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Classifiers/SecondEquipmentPanel/OVLSecondEquipmentTypeClassifierU.h"
#include "OVLUndoControllerU.h"
#include "Shell/Popup/OVLPopupCheckGridFormU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "Shell/Popup/PopupCheckGridForm2.h"
#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLPostedMessages.h"
#include "platform/widgets/OVLTreeList.h"
#include "support/OVLViewRows.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Gives the texts in the order of the list, so a comparison with the result checks the order of
// the selection as well as its content. The list is dereferenced at once, so a null selection must
// not be passed.
QStringList Texts(const TOVLSelectedItems* AList) {
  QStringList texts;
  for (TBaseClassifierItem* item : *AList) texts.append(OVLGetDisplayText(item));
  return texts;
}

// Reads what the view shows, not what the popup holds: a grid is read through the model set on it,
// so rows a search filters out are missing. In the check popups the text to ask for is column 1 in
// a grid and column 0 in a tree. The cast drops const because the tree helper is given a non-const
// tree.
QStringList ShownRows(const QAbstractItemView* AView, int AColumn) {
  if (auto* tree = qobject_cast<TOVLTreeList*>(const_cast<QAbstractItemView*>(AView)))
    return OVLTreeListRows(tree, AColumn);
  return OVLModelRows(AView->model(), AColumn);
}

// Ticks or unticks a node through the tree list, as a click on its check box does.
void Tick(TOVLPopupCheckTreeList& APopup, const THierarchyViewItem* ANode, bool AValue) {
  // NodeOf answers in the popup's data source, while the view works on its own model, so the index
  // is mapped before the tick is written. A node without an index in the view fails the assertion.
  // That leaves just this helper, and the calling test goes on.
  TOVLTreeList* tree = APopup.TreeList();
  const QModelIndex check = tree->FromSource(APopup.NodeOf(ANode).siblingAtColumn(1));
  ASSERT_TRUE(check.isValid());
  tree->model()->setData(check, AValue ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// Reads the tick from the data source and not from the view, so it also answers for a node the
// search has hidden. A node without a check state would read as unchecked, because an empty value
// converts to 0.
Qt::CheckState TickOf(TOVLPopupCheckTreeList& APopup, const THierarchyViewItem* ANode) {
  return Qt::CheckState(APopup.NodeOf(ANode).siblingAtColumn(1).data(Qt::CheckStateRole).toInt());
}

class PopupsTest : public ::testing::Test {
 protected:
  // The controller is shared by the whole process, so it is emptied first and the books are
  // registered anew. Registration has to come before Get, which fetches the registered books. The
  // short search delay of 20 ms is what keeps Type quick.
  void SetUp() override {
    ClassifiersController()->Clear();
    TBaseClassifier::Register<TOVLExecutions>();
    TBaseClassifier::Register<TOVLEquipmentGroups>();
    TBaseClassifier::Register<TOVLVoltageClassifier>();
    TBaseClassifier::Register<TOVLSecondEquipmentTypeClassifier>();
    Executions = ClassifiersController()->Get<TOVLExecutions>();
    Groups = ClassifiersController()->Get<TOVLEquipmentGroups>();
    OVLUndoController()->Clear();
    TOVLTimerIntervals::SetFilterApply(20);
  }
  // The hooks are reset because tests put lambdas there that capture their own locals by
  // reference, and those are gone once the test body ends. Undo actions are recorded against book
  // items, so they are dropped before the books are cleared.
  void TearDown() override {
    OVLPopupWindowHooks() = {};
    OVLUndoController()->Clear();
    TOVLTimerIntervals::Reset();
    ClassifiersController()->Clear();
  }
  // Appends to the end of the book, so the order of the calls is the book order that index-based
  // expectations count on. The item stays in the book and callers do not free it.
  TOVLExecution* Execution(const QString& AName) {
    auto* item = static_cast<TOVLExecution*>(Executions->Add());
    item->SetShortName(AName);
    item->SetID(++FLastID);
    return item;
  }
  // A > B > C, and D.
  void FillGroups() {
    // Depth first these names are also in alphabetical order, so an expectation over this tree
    // alone does not tell tree order from sorting by name. The tests that need the difference move
    // a root or pass a descending comparer.
    A = Named(Groups->AddRootItem(), u"Автоматика"_s);
    B = Named(A->AddChild(), u"Блоки"_s);
    C = Named(B->AddChild(), u"Выключатели"_s);
    D = Named(Groups->AddRootItem(), u"Защиты"_s);
  }
  // The cast is unchecked: the item must come from a book whose items are named tree items, or the
  // call has undefined behaviour.
  TBaseHierarchyClassifierItem* Named(TBaseHierarchyClassifierItem* AnItem, const QString& AName) {
    // Groups and technical reasons alike: both are named tree items.
    static_cast<TBaseNameHierarchyClassifierItem*>(AnItem)->SetShortName(AName);
    AnItem->SetID(++FLastID);
    return AnItem;
  }
  // Applies a posted search at once.
  static void Type(QLineEdit* AnEdit, const QString& AText) {
    // The check popups apply a search after a delay, so the helper runs the event loop for three
    // intervals: 60 ms with the 20 ms from SetUp. QLineEdit reports no change when the text is the
    // one it already has, so typing the same text twice starts no new search.
    AnEdit->setText(AText);
    QTest::qWait(TOVLTimerIntervals::FilterApply() * 3);
  }

  TOVLExecutions* Executions = nullptr;
  TOVLEquipmentGroups* Groups = nullptr;
  // Null until FillGroups runs. The items belong to the book, so a pointer is good only while its
  // item has not been deleted there.
  TBaseHierarchyClassifierItem *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr;
  // Shared by Execution and Named, so the IDs they give do not repeat across books within a test.
  // Each test gets a new fixture and starts again from 1.
  int FLastID = 0;
};

TEST_F(PopupsTest, DisplayTextJoinsUpToFiftyItems) {
  struct TCase {
    const char* Name;
    int Count;
    bool Truncated;
    bool Many;
  };
  // The cases sit on both sides of the limit: with truncation on, 50 names are still joined and 51
  // give the placeholder, while with truncation off even 51 are joined.
  const TCase cases[] = {
      {"fifty joined", 50, true, false},
      {"fifty one truncated", 51, true, true},
      {"fifty one untruncated", 51, false, false},
  };
  for (int i = 0; i < 51; ++i) Execution(u"И%1"_s.arg(i));
  // Both generations of check grids; the first counts its ticks for a long selection.
  const auto check = [&]<class P>(P& APopup, const TCase& ACase) {
    APopup.SetTruncatedDisplayText(ACase.Truncated);
    APopup.UpdateControl();
    TOVLSelectedItems chosen;
    for (int i = 0; i < ACase.Count; ++i) chosen.AddItem(Executions->GetItem(i));
    APopup.SetSelectedItems(&chosen);
    QStringList joined;
    for (int i = 0; i < ACase.Count; ++i) joined.append(u"И%1"_s.arg(i));
    EXPECT_EQ(APopup.GetDisplayText(), ACase.Many ? u"<Несколько значений>"_s : joined.join(u';'))
        << ACase.Name;
  };
  for (const TCase& c : cases) {
    TPopupCheckGrid2 second(nullptr, TOVLExecutions::ClassInfo(), {}, {});
    check(second, c);
    TOVLPopupCheckGrid first(nullptr, Executions, {}, false, {});
    check(first, c);
  }
  TPopupCheckGrid2 popup(nullptr, TOVLExecutions::ClassInfo(), {}, {});
  // This popup has not been filled, and a null list is taken as nothing selected: the text is
  // empty, not the placeholder.
  popup.SetSelectedItems(nullptr);
  EXPECT_EQ(popup.GetDisplayText(), QString());
}

TEST_F(PopupsTest, UpdateWithoutChangeIsSilentAlsoWhenItFails) {
  Execution(u"МП"_s);
  // Captured by reference and read at each load, so setting it later makes the next update of the
  // grid throw from inside its own refill.
  bool fail = false;
  TOVLPopupCheckTreeList tree(nullptr, Groups, {}, {}, {});
  TOVLPopupCheckGrid popup(nullptr,
                           [&] {
                             if (fail) throw std::runtime_error("read failed");
                             auto list = std::make_unique<TOVLSelectedItems>();
                             list->AddItem(Executions->GetItem(0));
                             return list;
                           },
                           false, {});
  int changes = 0;
  for (TOVLPopup* p : std::initializer_list<TOVLPopup*>{&tree, &popup})
    p->SetOnChange([&](TOVLPopup*) { ++changes; });
  tree.UpdateControlNoChange();
  popup.UpdateControlNoChange();
  fail = true;
  // The exception has to reach the caller, and the silence around the update has to end with it.
  // If the popup stayed muted after the throw, the RaiseOnChange below would not be counted.
  EXPECT_THROW(popup.UpdateControlNoChange(), std::runtime_error);
  EXPECT_EQ(changes, 0);
  tree.UpdateControl();  // raises its change
  // Raised directly because the loader still throws, so UpdateControl would not get through on
  // this popup. One change from the tree and one from here make the two expected.
  popup.RaiseOnChange();
  EXPECT_EQ(changes, 2);
}

TEST_F(PopupsTest, EmbeddedInAPanelThePopupFillsItAndStaysShown) {
  QWidget panel;
  // Made on the heap because attaching makes the panel its parent, and a Qt parent deletes its
  // children. After the detach it has no parent again, so the test deletes it itself.
  auto* popup = new TPopupCheckGrid2(nullptr, TOVLExecutions::ClassInfo(), {}, {});
  popup->AttachToPanel(&panel);
  panel.show();
  EXPECT_EQ(popup->parentWidget(), &panel);
  // A child widget counts as visible only once its parents are shown, which is why the panel is
  // shown before this check.
  EXPECT_TRUE(popup->isVisible());
  popup->DetachFromPanel();
  EXPECT_EQ(popup->parentWidget(), nullptr);
  EXPECT_FALSE(popup->isVisible());
  delete popup;
}

TEST_F(PopupsTest, ClickOnTheOpenPopupsEditClosesItAndTheNextOpensIt) {
  Execution(u"МП"_s);
  QWidget form;
  form.resize(300, 200);
  auto* edit = new TOVLPopupEdit(&form);
  edit->setGeometry(10, 10, 200, edit->sizeHint().height());
  auto* popup = new TOVLPopupGrid(nullptr, TOVLExecutions::ClassInfo(), {}, true, {}, false, false);
  popup->AttachToPopupEdit(edit);
  popup->UpdateControl();
  popup->SetSelectedItem(Executions->GetItem(0));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(edit->LineEdit(), Qt::LeftButton);
  ASSERT_TRUE(edit->IsDroppedDown());
  QWindow* window = edit->PopupFrame()->windowHandle();
  // The click goes to the popup's window, although the point lies on the edit, so the edit's
  // centre is turned into that window's coordinates. With the window at (100, 150) and the centre
  // at (110, 130) on screen, the point is (10, -20), outside the window.
  const QPoint onEdit = edit->LineEdit()->mapToGlobal(edit->LineEdit()->rect().center()) - window->position();
  QTest::mouseClick(window, Qt::LeftButton, {}, onEdit);
  EXPECT_FALSE(edit->IsDroppedDown());
  EXPECT_EQ(edit->Text(), u"МП"_s);
  // Lets whatever the close has posted run before the next click, so that this click meets a popup
  // that has finished closing.
  QCoreApplication::processEvents();
  QTest::mouseClick(edit->LineEdit(), Qt::LeftButton);
  EXPECT_TRUE(edit->IsDroppedDown());
  edit->CloseUp();
  // Detached before it is deleted, so the edit is not left attached to a destroyed popup.
  popup->DetachFromPopupEdit();
  EXPECT_FALSE(popup->PopupEditAttached());
  delete popup;
}

// Counts the applied searches.
class TCountingCheckGrid final : public TOVLPopupCheckGrid {
 public:
  using TOVLPopupCheckGrid::TOVLPopupCheckGrid;
  // Counts each call, whatever caused it, so the test sets it to zero after the fill and before
  // the first key.
  int Applied = 0;
  // Milliseconds on Clock at the latest application. The value has a meaning only after Clock has
  // been started.
  qint64 AppliedAt = 0;
  QElapsedTimer Clock;

 protected:
  // The time is stamped before the base class filters, so it marks when the delay ran out and
  // leaves out the cost of the filtering. The base call is needed for the rows to be filtered at
  // all.
  void ApplySearch() override {
    ++Applied;
    AppliedAt = Clock.elapsed();
    TOVLPopupCheckGrid::ApplySearch();
  }
};

TEST_F(PopupsTest, SearchAppliesOnceOneIntervalAfterTheLastKeystroke) {
  // The interval is longer than the 100 ms between keys, so each key comes while the previous
  // delay is still running. The five keys together take about 500 ms, so a delay counted from the
  // first key would run out during the typing, and the zero check after the loop would catch it.
  TOVLTimerIntervals::SetFilterApply(250);
  Execution(u"ВЛ-110"_s);
  Execution(u"КЛ-10"_s);
  TCountingCheckGrid popup(nullptr, Executions, {}, false, {});
  popup.UpdateControl();
  popup.Applied = 0;
  popup.Clock.start();
  qint64 lastKey = 0;
  for (const QString& text : {u"В"_s, u"ВЛ"_s, u"ВЛ-"_s, u"ВЛ-1"_s, u"ВЛ-11"_s}) {
    popup.SearchEdit()->setText(text);
    lastKey = popup.Clock.elapsed();
    QTest::qWait(100);
  }
  EXPECT_EQ(popup.Applied, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup.Applied > 0; }, 2000));
  // Waits longer than one more interval, so a second application left over from an earlier key
  // would show up in the count.
  QTest::qWait(300);
  EXPECT_EQ(popup.Applied, 1);
  // The bounds leave room for timer inaccuracy below and a busy machine above. With the last key
  // at 400 ms and the search applied at 650 ms the difference is 250, inside 240 to 400.
  EXPECT_GE(popup.AppliedAt - lastKey, 240);  // about one interval after the last key
  EXPECT_LT(popup.AppliedAt - lastKey, 400);
  EXPECT_EQ(ShownRows(popup.Grid(), 1), QStringList{u"ВЛ-110"_s});
}

TEST_F(PopupsTest, CheckGridButtonsActOnTheShownRowsAndEveryReadIsANewList) {
  for (const QString& name : {u"10"_s, u"110"_s, u"35"_s}) Execution(name);
  TOVLPopupCheckGrid popup(nullptr, Executions, {}, false, {});
  popup.UpdateControl();
  // The text is found inside the names, so "10" shows the rows 10 and 110 and hides 35. Clearing
  // then unticks the two shown rows.
  Type(popup.SearchEdit(), u"10"_s);
  popup.ClearAllClick();
  EXPECT_EQ(Texts(popup.GetSelectedItems()), QStringList{u"35"_s});  // hidden by the search: kept
  const TOVLSelectedItems* first = popup.GetSelectedItems();
  // The texts are copied before the next read, because after it the test treats the first list as
  // replaced and compares nothing but its address. TPopupCheckGrid2 differs here: it hands out the
  // same list until a tick changes.
  const QStringList firstTexts = Texts(first);
  EXPECT_NE(popup.GetSelectedItems(), first);
  EXPECT_EQ(Texts(popup.GetSelectedItems()), firstTexts);
  popup.SelectAll();
  // The search for "10" is still in place, yet the selection ends up empty: ClearSelection also
  // unticks the hidden row 35, which ClearAllClick had left ticked.
  popup.ClearSelection();
  EXPECT_TRUE(popup.GetSelectedItems()->IsEmpty());
}

// The ticks are kept per row of the sorted list: a tick given by item lands on that item's row whatever
// its place in the book; one given for an item the list does not hold is answered but never handed over;
// a reload ticks every row again and forgets the others.
TEST_F(PopupsTest, CheckGridTicksGivenByItemFollowTheSortedRows) {
  // The book order is В, А, Б and the sorted rows are А, Б, В, so this item is first in the book
  // and last in the grid. A tick stored by book position would land on the wrong row.
  TOVLExecution* c = Execution(u"В"_s);
  TOVLExecution* a = Execution(u"А"_s);
  TOVLExecution* b = Execution(u"Б"_s);
  // A book of its own, whose item the popup's book does not hold. It is declared before the popup
  // and so outlives it, which keeps the foreign item valid as long as the popup may refer to it.
  TOVLExecutions others;
  auto* outside = static_cast<TOVLExecution*>(others.Add());
  outside->SetShortName(u"Вне"_s);
  TOVLPopupCheckGrid popup(nullptr, Executions, {}, false, OVLSimpleComparison);
  popup.UpdateControl();
  ASSERT_EQ(ShownRows(popup.Grid(), 1), (QStringList{u"А"_s, u"Б"_s, u"В"_s}));
  TOVLCheckGridDataSource* rows = popup.DataSource();
  const auto ticks = [&] {
    // Walks the data source and not the grid, so the flags cover hidden rows too and stand in
    // sorted order.
    QList<bool> result;
    for (int row = 0; row < rows->rowCount(); ++row)
      result.append(rows->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked);
    return result;
  };
  EXPECT_EQ(ticks(), (QList<bool>{true, true, true}));
  // The fill has ticked every row. Clearing first means the single tick expected below can come
  // only from the list given next.
  popup.ClearSelection();
  TOVLSelectedItems chosen;
  chosen.AddItem(c);
  chosen.AddItem(outside);
  popup.SetSelectedItems(&chosen);
  EXPECT_EQ(ticks(), (QList<bool>{false, false, true}));
  EXPECT_TRUE(rows->IsChecked(c));
  EXPECT_TRUE(rows->IsChecked(outside));
  EXPECT_FALSE(rows->IsChecked(a));
  EXPECT_EQ(Texts(popup.GetSelectedItems()), QStringList{u"В"_s});
  rows->CheckItem(b, true);
  EXPECT_EQ(ticks(), (QList<bool>{false, true, true}));
  // The search hides a row by its number, and select-all leaves the hidden row as it was.
  Type(popup.SearchEdit(), u"А"_s);
  EXPECT_FALSE(rows->IsVisible(c));
  EXPECT_TRUE(rows->IsVisible(a));
  // The rows Б and В are ticked but hidden, so ticking the one shown row А completes all three.
  // The clear that follows takes А away again and leaves the hidden two.
  popup.SelectAllClick();
  EXPECT_EQ(Texts(popup.GetSelectedItems()), (QStringList{u"А"_s, u"Б"_s, u"В"_s}));
  popup.ClearAllClick();
  EXPECT_EQ(Texts(popup.GetSelectedItems()), (QStringList{u"Б"_s, u"В"_s}));
  // The search for "А" is still typed in, so this shows that a reload ticks hidden rows as well.
  popup.UpdateControl();
  EXPECT_EQ(ticks(), (QList<bool>{true, true, true}));
  EXPECT_FALSE(rows->IsChecked(outside));
}

TEST_F(PopupsTest, VoltageGridOrdersByValue) {
  auto& voltages = *ClassifiersController()->Get<TOVLVoltageClassifier>();
  int id = 0;
  // The values are chosen so that the orders differ: the book has 110, 6, 35, sorting as text
  // would give 110, 35, 6, and sorting by value gives 6, 35, 110.
  for (double value : {110.0, 6.0, 35.0}) {
    auto* level = static_cast<TOVLVoltageClassifierItem*>(voltages.Add());
    level->SetVoltageUnit(u"кВ"_s);
    level->SetVoltageValue(value);
    level->SetID(++id);
  }
  TOVLPopupCheckGridVoltage popup(nullptr, false);
  popup.UpdateControl();
  EXPECT_EQ(ShownRows(popup.Grid(), 1), (QStringList{u"6 кВ"_s, u"35 кВ"_s, u"110 кВ"_s}));
  EXPECT_EQ(popup.GetDisplayText(), u"6 кВ;35 кВ;110 кВ"_s);
}

TEST_F(PopupsTest, CheckTreeBranchModeUntickReachesHiddenDescendants) {
  FillGroups();
  TOVLPopupCheckTreeList popup(nullptr, Groups, {}, {}, {});
  int changes = 0;
  popup.SetOnChange([&](TOVLPopup*) { ++changes; });
  popup.UpdateControl();
  EXPECT_TRUE(popup.IsAllItemsSelected());
  // The search ignores case and finds the second level. Its parent stays visible to give the path
  // to it, while its child, which does not match, is hidden.
  Type(popup.SearchEdit(), u"блок"_s);
  EXPECT_EQ(ShownRows(popup.TreeList(), 0), (QStringList{u"Автоматика"_s, u"Блоки"_s}));
  popup.SetTreeSelectionMode(tsmAllBranch);
  changes = 0;
  // One untick at the root changes three nodes, one of them hidden, but it raises a single change
  // because the branch is treated as one action.
  Tick(popup, popup.View().GetRootItem(0), false);
  EXPECT_EQ(Texts(popup.GetSelectedItems()), QStringList{u"Защиты"_s});
  EXPECT_EQ(changes, 1);
  // The third-level node is hidden by the search, so its tick has to be read from the data source.
  EXPECT_EQ(TickOf(popup, popup.View().GetRootItem(0)->GetItem(0)->GetItem(0)), Qt::Unchecked);
}

TEST_F(PopupsTest, CheckTreeSelectAllTicksOnlyShownNodesAndKeepsTreeOrder) {
  FillGroups();
  TOVLPopupCheckTreeList popup(nullptr, Groups, {}, {}, {});
  popup.UpdateControl();
  // A null item unticks everything the fill had ticked, so the order checked below comes from the
  // two ticks alone.
  popup.SetSelectedItem(nullptr);
  // Before any select-all, single ticks append.
  Tick(popup, popup.View().GetRootItem(1), true);
  Tick(popup, popup.View().GetRootItem(0), true);
  EXPECT_EQ(Texts(popup.GetSelectedItems()), (QStringList{u"Защиты"_s, u"Автоматика"_s}));
  // Shows the matching third-level node with its two parents and hides the other root, which is
  // already ticked. After select-all that root comes last although it was ticked first: the
  // selection has been put into tree order.
  Type(popup.SearchEdit(), u"выкл"_s);
  popup.SelectAllClick();
  EXPECT_EQ(Texts(popup.GetSelectedItems()),
            (QStringList{u"Автоматика"_s, u"Блоки"_s, u"Выключатели"_s, u"Защиты"_s}));
  popup.ClearAllClick();
  EXPECT_EQ(Texts(popup.GetSelectedItems()), QStringList{u"Защиты"_s});  // hidden: kept
  // A search of blanks counts as no search, so all four nodes are shown again.
  Type(popup.SearchEdit(), u"  "_s);
  EXPECT_EQ(ShownRows(popup.TreeList(), 0).size(), 4);
}

TEST_F(PopupsTest, CheckTreeColoursRetiredItemsAndUnfocusableParents) {
  // SetUp does not register this book, so it has to be registered here before Get can fetch it.
  TBaseClassifier::Register<TOVLTechnicalReasons>();
  auto* reasons = ClassifiersController()->Get<TOVLTechnicalReasons>();
  auto* parent = static_cast<TOVLTechnicalReason*>(Named(reasons->AddRootItem(), u"Аппаратура"_s));
  auto* retired = static_cast<TOVLTechnicalReason*>(Named(parent->AddChild(), u"Старение"_s));
  parent->SetActual(true);
  retired->SetActual(false);
  TOVLPopupCheckTreeList popup(nullptr, reasons, {}, {}, {});
  popup.UpdateControl();
  // The indexes are taken once and read again after the settings change. This works only while
  // those setters leave the nodes in place, since a model reset would make the held indexes
  // invalid.
  const QModelIndex parentNode = popup.NodeOf(popup.View().GetRootItem(0));
  const QModelIndex retiredNode = popup.NodeOf(popup.View().GetRootItem(0)->GetItem(0));
  EXPECT_EQ(retiredNode.data(Qt::ForegroundRole).value<QColor>(), OVLNoActualColor());
  // No colour at all, so the view falls back to its own default. The parent is actual and can
  // still be chosen at this point, so neither rule applies to it.
  EXPECT_FALSE(parentNode.data(Qt::ForegroundRole).isValid());
  EXPECT_TRUE(parentNode.flags() & Qt::ItemIsSelectable);
  // A parent here is a node that has children. It turns gray and cannot be selected, while its
  // retired child keeps its own colour until the highlighting is switched off.
  popup.SetAllowSelectParent(false);
  EXPECT_EQ(parentNode.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  EXPECT_FALSE(parentNode.flags() & Qt::ItemIsSelectable);
  popup.SetHighlightNoActual(false);
  EXPECT_FALSE(retiredNode.data(Qt::ForegroundRole).isValid());
  // The keyboard passes over the parent it may not focus.
  popup.resize(300, 300);
  popup.show();
  // Keyboard focus needs a window that is really on screen, so the keys are sent only after it has
  // been exposed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
  popup.TreeList()->setFocus();
  // Home would normally stop on the first row, which is the parent. The focus moves on to the
  // child below it.
  QTest::keyClick(popup.TreeList(), Qt::Key_Home);
  EXPECT_EQ(popup.TreeList()->FocusedNode(), retiredNode);
}

TEST_F(PopupsTest, LevelEntriesAreTickedByTheirLevel) {
  FillGroups();
  // The entries skip the second level, so the position in the box and the level differ: position 0
  // is level 1 and position 1 is level 3.
  TOVLPopupCheckTreeListWithLevels popup(nullptr, Groups, {}, {}, {}, {tllOne, tllThree, tllEnergyObject});
  popup.UpdateControl();
  TOVLCheckComboBox* levels = popup.LevelBox();
  ASSERT_EQ(levels->Count(), 3);
  EXPECT_EQ(levels->DisplayText(), u"1 уровень;3 уровень;Энергообъекты"_s);
  popup.ClearAllClick();
  EXPECT_EQ(levels->CheckedIndexes(), QList<int>{});
  // A tick at depth 3 marks "3 уровень", not the entry at position 2.
  Tick(popup, popup.View().GetRootItem(0)->GetItem(0)->GetItem(0), true);
  EXPECT_EQ(levels->CheckedIndexes(), QList<int>{1});
  // Ticking "1 уровень" selects every root.
  levels->SetChecked(0, true);
  // The level 3 node was ticked in the step before and stays, so the two roots join it in tree
  // order. The second-level node is left out because no entry stands for its level.
  EXPECT_EQ(Texts(popup.GetSelectedItems()), (QStringList{u"Автоматика"_s, u"Выключатели"_s, u"Защиты"_s}));
  // Unticking an entry reaches the nodes of that level alone: the third-level node goes and both
  // roots stay ticked.
  levels->SetChecked(1, false);
  EXPECT_EQ(Texts(popup.GetSelectedItems()), (QStringList{u"Автоматика"_s, u"Защиты"_s}));
}

TEST_F(PopupsTest, SecondGenerationGridSearchIsAnUnescapedLikeAndFullResetIsSilent) {
  for (const QString& name : {u"ВЛ-110"_s, u"вл-35"_s, u"КЛ-10"_s}) Execution(name);
  TPopupCheckGrid2 popup(nullptr, TOVLExecutions::ClassInfo(), {}, {});
  int changes = 0;
  popup.SetOnChange([&](TOVLPopup*) { ++changes; });
  popup.UpdateControl();
  // This grid filters only while it is visible, so without showing it the search cases below would
  // get all the rows.
  popup.show();
  struct TCase {
    QString Search;
    QStringList Rows;
  };
  // The percent sign matches any run of characters and the underscore exactly one. "Л-1_"
  // therefore finds Л-11 in ВЛ-110 and Л-10 in КЛ-10 but nothing in вл-35. The first case shows
  // that letter case is ignored.
  const TCase cases[] = {
      {u"вл"_s, {u"ВЛ-110"_s, u"вл-35"_s}},
      {u"%"_s, {u"ВЛ-110"_s, u"вл-35"_s, u"КЛ-10"_s}},
      {u"Л-1_"_s, {u"ВЛ-110"_s, u"КЛ-10"_s}},
      {u"ZZ"_s, {}},
  };
  for (const TCase& c : cases) {
    Type(popup.SearchEdit(), c.Search);
    EXPECT_EQ(ShownRows(popup.Grid(), 1), c.Rows) << c.Search.toStdString();
  }
  Type(popup.SearchEdit(), u"вл"_s);
  popup.ClearAllClick();
  EXPECT_EQ(Texts(popup.GetSelectedItems()), QStringList{u"КЛ-10"_s});
  // While hidden every row passes.
  popup.hide();
  // The search text stays in the edit while the popup is hidden. The same "вл" passes three rows
  // now and two after the popup is shown again.
  EXPECT_EQ(popup.FilteredRecords().size(), 3);
  popup.show();
  EXPECT_EQ(popup.FilteredRecords().size(), 2);

  changes = 0;
  popup.FullResetWithoutNotify();
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(popup.GetSelectedItems()->GetCount(), 3);
  EXPECT_TRUE(popup.SearchEdit()->text().isEmpty());
  // A tick through the grid's model, as the user would make it. It shows that changes are raised
  // again once the silent reset is over, and it leaves two of the three rows ticked.
  popup.Grid()->model()->setData(popup.Grid()->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(popup.GetSelectedItems()->GetCount(), 2);
}

TEST_F(PopupsTest, SecondGenerationSetSelectedItemsRaisesOneChangePerTick) {
  for (const QString& name : {u"А"_s, u"Б"_s, u"В"_s, u"Г"_s}) Execution(name);
  TPopupCheckGrid2 popup(nullptr, TOVLExecutions::ClassInfo(), {}, {});
  popup.UpdateControl();
  // The pointer is kept to show that reading twice without a tick in between gives the same list,
  // not a copy.
  const TOVLSelectedItems* cached = popup.GetSelectedItems();
  EXPECT_EQ(popup.GetSelectedItems(), cached);  // no change, no new list
  int changes = 0;
  popup.SetOnChange([&](TOVLPopup*) { ++changes; });
  TOVLSelectedItems chosen;
  // Given in the order Г, А, В and handed back as А, В, Г, because the selection is collected from
  // the rows and not from the order in which the items were ticked.
  for (int i : {3, 0, 2}) chosen.AddItem(Executions->GetItem(i));
  popup.SetSelectedItems(&chosen);
  // Three chosen items give four changes. The second call below gives four again, although by then
  // the same items are already ticked, so callers cannot read a change as a sign that the
  // selection differs.
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(Texts(popup.GetSelectedItems()), (QStringList{u"А"_s, u"В"_s, u"Г"_s}));  // row order
  EXPECT_EQ(popup.GetDisplayText(), u"А;В;Г"_s);
  // With the search on, the grid is filtered once, not once per tick (10000 ticks took 25 s so).
  popup.show();
  // The percent sign matches every row, so the filter is active without hiding a row from the
  // ticks.
  Type(popup.SearchEdit(), u"%"_s);
  int passes = 0;
  const auto count = [&] { ++passes; };
  // A proxy may announce a new filter pass by a layout change or by a reset, so both signals go
  // into the same counter. The popup is the context object, so the connections end with it.
  QObject::connect(popup.Grid()->Proxy(), &QAbstractItemModel::layoutChanged, &popup, count);
  QObject::connect(popup.Grid()->Proxy(), &QAbstractItemModel::modelReset, &popup, count);
  changes = 0;
  popup.SetSelectedItems(&chosen);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(passes, 1);
}

// Ticks of every row at once and ticks of the rows a search shows, in turn: the selection and the
// grid's ticks agree after each step.
TEST_F(PopupsTest, SecondGenerationTicksOfAllRowsAndOfTheShownRowsCombine) {
  for (const QString& name : {u"ВЛ-110"_s, u"вл-35"_s, u"КЛ-10"_s}) Execution(name);
  TPopupCheckGrid2 popup(nullptr, TOVLExecutions::ClassInfo(), {}, {});
  popup.show();
  struct TCase {
    const char* What;
    std::function<void()> Act;
    QStringList Ticked;
  };
  // The steps run on one popup and each starts from the ticks the step before has left, so their
  // order is part of the test.
  const TCase cases[] = {
      {"built", [] {}, {u"ВЛ-110"_s, u"вл-35"_s, u"КЛ-10"_s}},
      {"all cleared", [&] { popup.ClearAllClick(); }, {}},
      {"one ticked", [&] { popup.SetSelectedItem(Executions->GetItem(2)); }, {u"КЛ-10"_s}},
      {"the shown ticked",
       [&] {
         Type(popup.SearchEdit(), u"вл"_s);
         popup.SelectAll();
         // The search is emptied before the step ends, because the check after each step walks the
         // grid's model, where a hidden row would be missing and its tick would not be seen.
         Type(popup.SearchEdit(), QString());
       },
       {u"ВЛ-110"_s, u"вл-35"_s, u"КЛ-10"_s}},
      {"the shown cleared",
       [&] {
         // Shows вл-35 alone, so clearing takes just that tick away and the two hidden rows keep
         // theirs.
         Type(popup.SearchEdit(), u"35"_s);
         popup.ClearAllClick();
         Type(popup.SearchEdit(), QString());
       },
       {u"ВЛ-110"_s, u"КЛ-10"_s}},
      {"all ticked", [&] { popup.SelectAll(); }, {u"ВЛ-110"_s, u"вл-35"_s, u"КЛ-10"_s}},
      {"cleared, refilled",
       [&] {
         popup.ClearSelection();
         popup.UpdateControl();
       },
       {u"ВЛ-110"_s, u"вл-35"_s, u"КЛ-10"_s}},
  };
  for (const TCase& c : cases) {
    c.Act();
    EXPECT_EQ(Texts(popup.GetSelectedItems()), c.Ticked) << c.What;
    QStringList ticked;
    // The ticks are collected from the grid itself, independently of GetSelectedItems, so the two
    // could disagree if one of them were out of date.
    const QAbstractItemModel* rows = popup.Grid()->model();
    for (int row = 0; row < rows->rowCount(); ++row)
      if (rows->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
        ticked.append(rows->index(row, 1).data().toString());
    EXPECT_EQ(ticked, c.Ticked) << c.What;
  }
}

// A refill lists the book as it is now, every row ticked again, whatever changed in it since the last:
// a flat book in its order, a tree book depth first with the unnamed left out.
TEST_F(PopupsTest, SecondGenerationRefillListsTheBookAsItIsWithEveryRowTicked) {
  struct TCase {
    const char* What;
    std::function<void()> Change;
    QStringList Rows;
  };
  const auto expectRefills = [](TClass ABook, std::initializer_list<TCase> ACases) {
    // One popup goes through all the changes of a book, so a refill that kept rows from an earlier
    // fill would be caught. The changes add up from case to case.
    TPopupCheckGrid2 popup(nullptr, ABook, {}, {});
    for (const TCase& c : ACases) {
      // Unticks everything before the change, so ticks found after the refill are set by the
      // refill and not left over.
      popup.ClearSelection();
      c.Change();
      popup.UpdateControl();
      EXPECT_EQ(ShownRows(popup.Grid(), 1), c.Rows) << c.What;
      EXPECT_EQ(Texts(popup.GetSelectedItems()), c.Rows) << c.What;
    }
  };
  for (const QString& name : {u"А"_s, u"Б"_s, u"В"_s}) Execution(name);
  expectRefills(TOVLExecutions::ClassInfo(),
                {
                    {"nothing", [] {}, {u"А"_s, u"Б"_s, u"В"_s}},
                    {"an item added", [this] { Execution(u"Г"_s); }, {u"А"_s, u"Б"_s, u"В"_s, u"Г"_s}},
                    {"an item deleted", [this] { Executions->Delete(1); }, {u"А"_s, u"В"_s, u"Г"_s}},
                    {"an item replaced",
                     [this] {
                       // Deleting one item and adding another keeps the count at three, so a
                       // refill that looked at the count alone would go on showing the deleted
                       // item.
                       Executions->Delete(0);
                       Execution(u"Д"_s);
                     },
                     {u"В"_s, u"Г"_s, u"Д"_s}},
                    {"an item moved", [this] { Executions->MoveItem(0, 2); }, {u"Г"_s, u"Д"_s, u"В"_s}},
                });
  FillGroups();
  // Clearing a name drops that node alone: its child is still listed. The last case deletes the
  // root at position 0, which after the move is Защиты, together with the child added to it, so
  // the fixture's pointer D must not be used from there on.
  expectRefills(TOVLEquipmentGroups::ClassInfo(),
                {
                    {"nothing", [] {}, {u"Автоматика"_s, u"Блоки"_s, u"Выключатели"_s, u"Защиты"_s}},
                    {"a child added",
                     [this] { Named(D->AddChild(), u"Дуговые"_s); },
                     {u"Автоматика"_s, u"Блоки"_s, u"Выключатели"_s, u"Защиты"_s, u"Дуговые"_s}},
                    {"a root moved",
                     [this] { Groups->MoveItem(1, 0); },
                     {u"Защиты"_s, u"Дуговые"_s, u"Автоматика"_s, u"Блоки"_s, u"Выключатели"_s}},
                    {"a name cleared",
                     [this] { static_cast<TBaseNameHierarchyClassifierItem*>(B)->SetShortName({}); },
                     {u"Защиты"_s, u"Дуговые"_s, u"Автоматика"_s, u"Выключатели"_s}},
                    {"a subtree deleted", [this] { Groups->Delete(0); }, {u"Автоматика"_s, u"Выключатели"_s}},
                });
}

// A popup lists its rows when first read and binds its grid when first shown: one never shown answers
// every step as one shown from the start.
TEST_F(PopupsTest, SecondGenerationNeverShownAnswersAsAShownOne) {
  for (const QString& name : {u"А"_s, u"Б"_s, u"В"_s}) Execution(name);
  TPopupCheckGrid2 hidden(nullptr, TOVLExecutions::ClassInfo(), {}, {});
  TPopupCheckGrid2 shown(nullptr, TOVLExecutions::ClassInfo(), {}, {});
  shown.show();
  struct TCase {
    const char* What;
    std::function<void(TPopupCheckGrid2&)> Act;
  };
  const TCase cases[] = {
      {"built", [](TPopupCheckGrid2&) {}},
      {"cleared", [](TPopupCheckGrid2& APopup) { APopup.ClearSelection(); }},
      {"an item added and refilled",
       [this, &shown](TPopupCheckGrid2& APopup) {
         // Both popups run the same action, but the item is added just for the shown one.
         // Otherwise the book would get two new items and the two popups would be refilled from
         // different books.
         if (&APopup == &shown) Execution(u"Г"_s);
         APopup.UpdateControl();
       }},
      {"all cleared", [](TPopupCheckGrid2& APopup) { APopup.ClearAllClick(); }},
      {"one ticked", [this](TPopupCheckGrid2& APopup) { APopup.SetSelectedItem(Executions->GetItem(1)); }},
      {"all ticked", [](TPopupCheckGrid2& APopup) { APopup.SelectAll(); }},
      {"cleared, refilled",
       [](TPopupCheckGrid2& APopup) {
         APopup.ClearSelection();
         APopup.UpdateControl();
       }},
  };
  for (const TCase& c : cases) {
    // The shown popup acts first: the book changes once, before either refills.
    c.Act(shown);
    c.Act(hidden);
    EXPECT_EQ(Texts(hidden.GetSelectedItems()), Texts(shown.GetSelectedItems())) << c.What;
    // Neither popup has a search text, so the rule that a hidden popup passes every row makes no
    // difference between them here.
    EXPECT_EQ(hidden.FilteredRecords(), shown.FilteredRecords()) << c.What;
    EXPECT_EQ(hidden.DataSource()->GetRecordCount(), shown.DataSource()->GetRecordCount()) << c.What;
  }
  // The hidden popup's grid is read for the first time here, after all the steps, so each of them
  // ran before anything had asked for that grid's rows.
  EXPECT_EQ(ShownRows(hidden.Grid(), 1), ShownRows(shown.Grid(), 1));
}

TEST_F(PopupsTest, ComplexesGridOpensItsBookAndClearsUndo) {
  TPopupCheckGridSecondEquipmentType popup(nullptr);
  popup.UpdateControl();
  // The fixture registers the book of this popup but puts no items in it, so the list is empty
  // after the fill.
  EXPECT_TRUE(popup.FilteredRecords().isEmpty());
  TOVLExecution* item = Execution(u"МП"_s);
  // Puts something into the undo list for the button to clear. The property is looked up by name
  // and dereferenced at once, so the name has to be one the item's class has.
  OVLUndoController()->AddUndoAction(item, *item->ClassType()->FindProperty(u"ShortName"_s));
  int opened = 0;
  // Stands in for the real window, so the test sees the call without opening one. The counter is
  // captured by reference, and TearDown removes the hook.
  OVLPopupWindowHooks().EditSecondEquipmentTypeObject = [&] { ++opened; };
  popup.ShowClassifierButton()->click();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(OVLUndoController()->GetCount(), 0);
}

TEST_F(PopupsTest, SingleChoiceGridEmptyRowSearchAndEnter) {
  for (const QString& name : {u"МП"_s, u"МЭ"_s, u"ЭМ"_s}) Execution(name);
  // The fourth argument adds the empty entry "-" on top of the list. With false there, as in the
  // book button test, the list holds just the items.
  TOVLPopupGrid popup(nullptr, TOVLExecutions::ClassInfo(), {}, true, {}, true, false);
  int changes = 0;
  popup.SetOnChange([&](TOVLPopup*) { ++changes; });
  popup.UpdateControl();
  EXPECT_EQ(ShownRows(popup.Grid(), 0), (QStringList{u"-"_s, u"МП"_s, u"МЭ"_s, u"ЭМ"_s}));
  popup.SearchEdit()->setText(u" э "_s);  // trimmed, at once, case ignored
  EXPECT_EQ(ShownRows(popup.Grid(), 0), (QStringList{u"МЭ"_s, u"ЭМ"_s}));
  // With no row left, Enter has nothing to choose: the selection stays as it was and no change is
  // raised.
  popup.SearchEdit()->setText(u"ZZ"_s);
  QTest::keyClick(popup.SearchEdit(), Qt::Key_Return);
  EXPECT_EQ(changes, 0);
  popup.SearchEdit()->setText(u"э"_s);
  // Enter in the search edit takes the top row shown. For "э" that is МЭ, which comes before ЭМ in
  // the book.
  QTest::keyClick(popup.SearchEdit(), Qt::Key_Return);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(popup.GetDisplayText(), u"МЭ"_s);
  popup.ResetControl();
  EXPECT_EQ(ShownRows(popup.Grid(), 0).value(0), u"-"_s);
  // The reset has emptied the search, so "-" is on top again and Enter chooses it: its text is
  // shown, but the chosen item is null. The reset and this Enter together raise a single change.
  QTest::keyClick(popup.SearchEdit(), Qt::Key_Enter);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(popup.GetDisplayText(), u"-"_s);
  EXPECT_EQ(popup.GetSelectedItem(), nullptr);
}

TEST_F(PopupsTest, SingleChoiceGridMouseChoiceAndBookButton) {
  struct TCase {
    const char* Name;
    bool DontClear;
    QString AfterEmptyClick;
  };
  // The flag is the last constructor argument. It decides whether a click below the rows drops the
  // choice or keeps it.
  const TCase cases[] = {{"clearing", false, QString()}, {"keeping", true, u"МП"_s}};
  TOVLExecution* first = Execution(u"МП"_s);
  for (const TCase& c : cases) {
    TOVLPopupGrid popup(nullptr, TOVLExecutions::ClassInfo(), {}, false, {}, true, c.DontClear);
    // Made tall enough to leave free space under the single row, which the click on the empty part
    // of the grid needs.
    popup.resize(300, 300);
    popup.show();
    popup.UpdateControl();
    const QRect row = popup.Grid()->visualRect(popup.Grid()->model()->index(0, 1));
    QTest::mouseMove(popup.Grid()->viewport(), row.center());
    EXPECT_EQ(popup.HighlightedRecordIndex(), 0) << c.Name;
    QTest::mousePress(popup.Grid()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(popup.GetSelectedItem(), first) << c.Name;
    // Five pixels from the left and bottom edges of the viewport, well below the only row, so the
    // press hits no item.
    QTest::mousePress(popup.Grid()->viewport(), Qt::LeftButton, {},
                      QPoint(5, popup.Grid()->viewport()->height() - 5));
    EXPECT_EQ(popup.GetDisplayText(), c.AfterEmptyClick) << c.Name;
  }
  TOVLPopupGrid popup(nullptr, TOVLExecutions::ClassInfo(), {}, false, {}, true, false);
  popup.UpdateControl();
  popup.SetSelectedItem(first);
  TClass shownClass = nullptr;
  TBaseClassifierItem* shownItem = nullptr;
  // Plays the part of the book window: it records what it was called with and adds an item before
  // it returns. The popup has to refill afterwards, so the new item appears in the list and the
  // earlier choice is still there.
  OVLPopupWindowHooks().ShowClassifierPopupForm = [&](TClass AClass, TBaseClassifierItem* AnItem,
                                                      const auto&) {
    shownClass = AClass;
    shownItem = AnItem;
    Execution(u"НОВ"_s);  // added in the page
  };
  popup.ClassifierPopupButton()->click();
  EXPECT_EQ(shownClass, TOVLExecutions::ClassInfo());
  EXPECT_EQ(shownItem, first);
  EXPECT_EQ(ShownRows(popup.Grid(), 0), (QStringList{u"МП"_s, u"НОВ"_s}));
  EXPECT_EQ(popup.GetSelectedItem(), first);
}

TEST_F(PopupsTest, SingleChoiceGridDropsAChoiceThatNoLongerPassesTheFilter) {
  TOVLExecution* first = Execution(u"МП"_s);
  Execution(u"ЭМ"_s);
  // Read by the filter through a reference, so changing it has no effect until the next
  // UpdateControl asks the filter again.
  bool hideFirst = false;
  TOVLPopupGrid popup(
      nullptr, TOVLExecutions::ClassInfo(),
      [&](TBaseClassifierItem* AnItem) { return !(hideFirst && AnItem == first); }, false, {}, false, false);
  popup.UpdateControl();
  popup.SetSelectedItem(first);
  EXPECT_EQ(popup.GetSelectedItem(), first);
  // A reload under the same filter keeps the choice. This step makes sure that the loss below
  // comes from the filter and not from reloading.
  popup.UpdateControl();
  EXPECT_EQ(popup.GetSelectedItem(), first);
  hideFirst = true;
  popup.UpdateControl();
  EXPECT_TRUE(popup.GetSelectedItems()->IsEmpty());
  EXPECT_EQ(popup.GetDisplayText(), QString());
}

TEST_F(PopupsTest, SingleChoiceTreeExpandClickDoesNotChoose) {
  FillGroups();
  TOVLPopupTreeList popup(nullptr, TOVLEquipmentGroups::ClassInfo(), {}, true, {});
  popup.resize(300, 300);
  popup.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
  popup.UpdateControl();
  TOVLTreeList* tree = popup.TreeList();
  EXPECT_EQ(ShownRows(tree, 0),
            (QStringList{u"-"_s, u"Автоматика"_s, u"Блоки"_s, u"Выключатели"_s, u"Защиты"_s}));
  // Row 0 is the empty entry, so the first real root is row 1.
  const QModelIndex root = tree->model()->index(1, 0);
  const QRect rect = tree->visualRect(root);
  // The item's rectangle starts to the right of the expand arrow, so the click goes half an
  // indentation to its left. With the left edge at 20 and an indentation of 20 that is x = 10.
  const QPoint arrow(rect.left() - tree->indentation() / 2, rect.center().y());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, arrow);
  // The click on the arrow was handled, since the node is now collapsed, but it chose nothing. The
  // next click, on the text of the same row, does choose.
  EXPECT_FALSE(tree->isExpanded(root));
  EXPECT_TRUE(popup.GetSelectedItems()->IsEmpty());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(root).center());
  EXPECT_EQ(popup.GetDisplayText(), u"Автоматика"_s);
  popup.SearchEdit()->setText(u"защ"_s);
  EXPECT_EQ(ShownRows(tree, 0), QStringList{u"Защиты"_s});
  // The choice stays although no node shows it after a reload that filters it out.
  popup.SetSelectedItem(C);
  EXPECT_EQ(popup.GetDisplayText(), u"Выключатели"_s);
}

// The popups' data sources under the model tester while they fill, search, tick and reset.
TEST_F(PopupsTest, EveryPopupsDataSourceKeepsTheItemModelContract) {
  FillGroups();
  for (const QString& name : {u"МП"_s, u"МЭ"_s, u"ЭМ"_s}) Execution(name);
  using Tester = QAbstractItemModelTester;
  const auto tested = [](QAbstractItemModel* AModel) {
    // In fatal mode the first broken rule ends the process instead of failing one expectation. In
    // each block the tester is declared after the popup, so it is destroyed before the model it
    // watches.
    return std::make_unique<Tester>(AModel, Tester::FailureReportingMode::Fatal);
  };
  {
    TPopupCheckGrid2 popup(nullptr, TOVLExecutions::ClassInfo(), {}, {});
    auto tester = tested(popup.DataSource());
    popup.show();
    popup.UpdateControl();
    Type(popup.SearchEdit(), u"м"_s);
    popup.ClearAllClick();
    // Every name contains "м" in either case, so the clear before this has unticked all three
    // rows. Row 0 of the grid is МП, and it becomes the whole selection.
    popup.Grid()->model()->setData(popup.Grid()->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(Texts(popup.GetSelectedItems()), QStringList{u"МП"_s});
    popup.FullResetWithoutNotify();
  }
  {
    TOVLPopupCheckGrid popup(nullptr, Executions, {}, false, {});
    auto tester = tested(popup.DataSource());
    popup.UpdateControl();
    Type(popup.SearchEdit(), u"э"_s);
    // The row number counts the rows shown: with "э" typed, row 0 is МЭ and not МП. МП is hidden
    // and keeps its tick.
    popup.Grid()->model()->setData(popup.Grid()->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(Texts(popup.GetSelectedItems()), (QStringList{u"МП"_s, u"ЭМ"_s}));
    popup.ClearSelection();
  }
  {
    TOVLPopupCheckTreeListWithLevels popup(nullptr, Groups, {}, {}, {}, {tllOne, tllTwo});
    auto tester = tested(popup.DataSource());
    popup.UpdateControl();
    Type(popup.SearchEdit(), u"выкл"_s);
    popup.SetTreeSelectionMode(tsmAllBranch);
    Tick(popup, popup.View().GetRootItem(0), false);
    popup.SelectAllClick();
    popup.UpdateControl();
  }
  {
    TOVLPopupGrid popup(nullptr, TOVLExecutions::ClassInfo(), {}, true, {}, false, false);
    auto tester = tested(popup.Grid()->DataSource());
    popup.UpdateControl();
    popup.SearchEdit()->setText(u"э"_s);
    popup.ResetControl();
  }
  {
    TOVLPopupTreeList popup(nullptr, TOVLEquipmentGroups::ClassInfo(), {}, true,
                            [](const TBaseClassifierItem* ALeft, const TBaseClassifierItem* ARight) {
                              // The negated result sorts in descending order, so the root Защиты
                              // comes before Автоматика while children still follow their own
                              // parent.
                              return -OVLGetDisplayText(ALeft).compare(OVLGetDisplayText(ARight));
                            });
    auto tester = tested(popup.DataSource());
    popup.UpdateControl();
    // The empty entry stays first; the comparer orders the rest.
    EXPECT_EQ(ShownRows(popup.TreeList(), 0),
              (QStringList{u"-"_s, u"Защиты"_s, u"Автоматика"_s, u"Блоки"_s, u"Выключатели"_s}));
    popup.SearchEdit()->setText(u"блок"_s);
    // Chooses a node the search is hiding and then reloads, to take the model through a refill
    // with a choice that has no visible row.
    popup.SetSelectedItem(C);
    popup.UpdateControl();
  }
}

// A dropped-down popup by keyboard: the search has the focus, Tab or Down goes into the list, Space
// ticks the focused row, Enter closes with the ticks or the focused row chosen, Esc closes and changes
// nothing.
TEST_F(PopupsTest, KeyboardTabsIntoTheListTicksChoosesAndCancels) {
  for (const QString& name : {u"МП"_s, u"МЭ"_s, u"ЭМ"_s}) Execution(name);
  QWidget form;
  form.resize(400, 300);
  auto* checkEdit = new TOVLPopupEdit(&form);
  checkEdit->setGeometry(10, 10, 300, checkEdit->sizeHint().height());
  auto* choiceEdit = new TOVLPopupEdit(&form);
  choiceEdit->setGeometry(10, 50, 300, choiceEdit->sizeHint().height());
  TPopupCheckGrid2 checks(nullptr, TOVLExecutions::ClassInfo(), {}, {});
  TOVLPopupGrid choice(nullptr, TOVLExecutions::ClassInfo(), {}, true, {}, false, false);
  checks.AttachToPopupEdit(checkEdit);
  choice.AttachToPopupEdit(choiceEdit);
  int changes = 0;
  checks.SetOnChange([&](TOVLPopup*) { ++changes; });
  choice.SetOnChange([&](TOVLPopup*) { ++changes; });
  checks.UpdateControl();
  choice.UpdateControl();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  // The fills above may have raised changes, and both popups share this counter, so it is set to
  // zero before each part that counts.
  changes = 0;
  checkEdit->DropDown();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(checkEdit->PopupFrame()));
  EXPECT_EQ(QApplication::focusWidget(), checks.SearchEdit());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), checks.Grid());
  // All rows start ticked, so Space unticks. МП and МЭ lose their ticks one after the other, which
  // makes two changes and leaves ЭМ as the text after Enter.
  QTest::keyClick(checks.Grid(), Qt::Key_Space);  // the first row
  QTest::keyClick(checks.Grid(), Qt::Key_Down);
  QTest::keyClick(checks.Grid(), Qt::Key_Space);
  EXPECT_EQ(changes, 2);
  QTest::keyClick(checks.Grid(), Qt::Key_Return);
  EXPECT_FALSE(checkEdit->IsDroppedDown());
  EXPECT_EQ(checkEdit->Text(), u"ЭМ"_s);

  changes = 0;
  // The counter was reset just before this line and is still zero after Esc, so setting the item
  // from code raises no change in the single-choice grid, unlike in TPopupCheckGrid2.
  choice.SetSelectedItem(Executions->GetItem(0));
  choiceEdit->DropDown();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(choiceEdit->PopupFrame()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(choiceEdit->IsDroppedDown());
  EXPECT_EQ(choiceEdit->Text(), u"МП"_s);
  EXPECT_EQ(changes, 0);
  choiceEdit->DropDown();
  ASSERT_EQ(QApplication::focusWidget(), choice.SearchEdit());
  // Every name contains "м", so just the empty entry is hidden. The first Down enters the list on
  // МП, the second moves to МЭ, and Enter chooses that with one change.
  choice.SearchEdit()->setText(u"м"_s);
  QTest::keyClick(choice.SearchEdit(), Qt::Key_Down);  // into the list, on its top row
  EXPECT_EQ(QApplication::focusWidget(), choice.Grid());
  QTest::keyClick(choice.Grid(), Qt::Key_Down);
  QTest::keyClick(choice.Grid(), Qt::Key_Return);
  EXPECT_FALSE(choiceEdit->IsDroppedDown());
  EXPECT_EQ(choiceEdit->Text(), u"МЭ"_s);
  EXPECT_EQ(changes, 1);
  // Both popups live on the stack and are destroyed before the form with its edits, so they are
  // detached while both sides still exist.
  checks.DetachFromPopupEdit();
  choice.DetachFromPopupEdit();
}

// The check tree by keyboard: Down from the search onto the first node, Space ticks the focused node
// (its whole branch in branch mode) and the focus stays for the next key.
TEST_F(PopupsTest, CheckTreeSpaceTicksTheFocusedNodeAndKeepsTheFocus) {
  FillGroups();
  TOVLPopupCheckTreeList popup(nullptr, Groups, {}, {}, {});
  popup.UpdateControl();
  popup.resize(300, 300);
  popup.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
  popup.SetTreeSelectionMode(tsmAllBranch);
  // The focus is given to the popup as a whole, and the popup passes it on to its search edit.
  popup.setFocus();
  ASSERT_EQ(QApplication::focusWidget(), popup.SearchEdit());
  QTest::keyClick(popup.SearchEdit(), Qt::Key_Down);
  ASSERT_EQ(QApplication::focusWidget(), popup.TreeList());
  // The first node is a root and the mode covers whole branches, so one Space unticks it with both
  // descendants and the other root remains.
  QTest::keyClick(popup.TreeList(), Qt::Key_Space);
  EXPECT_EQ(Texts(popup.GetSelectedItems()), QStringList{u"Защиты"_s});
  QTest::keyClick(popup.TreeList(), Qt::Key_End);
  QTest::keyClick(popup.TreeList(), Qt::Key_Space);
  EXPECT_TRUE(popup.GetSelectedItems()->IsEmpty());
  // Besides the empty selection, the focus has to stay on the node just unticked. If a tick
  // rebuilt the list and lost the focus, the user could not go on from the same place by keyboard.
  EXPECT_EQ(popup.TreeList()->FocusedNode(), popup.NodeOf(popup.View().GetRootItem(1)));
}

}  // namespace
