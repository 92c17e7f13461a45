// The hierarchy selection dialog and the lookup window over small in-memory books: what is ticked and
// when OK is enabled, where the lookup opens, what it preselects and what it hands back.

#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "ClassifierScreens/OVLClfLookupFormU.h"
#include "ClassifierScreens/OVLHierarchySelectClassifierFormU.h"

#include "Classifiers/OVLExecutionClassifierU.h"
#include "Classifiers/OVLFunctionsU.h"
#include "Classifiers/OVLOrganizationsClassifierU.h"
#include "Common/OVLExceptionsU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/Popup/OVLPopupCheckTreeListFormU.h"
#include "Shell/Popup/OVLPopupGridFormU.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLTreeList.h"
#include "support/OVLViewRows.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The fixture works on the process-wide classifiers controller and fills two books: a tree of
// organisations (ОДУ with the child РДУ, and ЦДУ as a second root) and a flat list of executions.
// ODU, RDU and CDU point at items of the registered book, so they are good only until the next
// Clear().
class SelectionDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing comes before the registration, so books left in the shared controller by an earlier
    // test cannot mix with these.
    ClassifiersController()->Clear();
    TBaseClassifier::Register<TOVLExecutions>();
    TBaseClassifier::Register<TOVLOrganizations>();
    auto* organizations = ClassifiersController()->Get<TOVLOrganizations>();
    ODU = Named(organizations->AddRootItem(), u"ОДУ"_s);
    RDU = Named(ODU->AddChild(), u"РДУ"_s);
    CDU = Named(organizations->AddRootItem(), u"ЦДУ"_s);
  }
  void TearDown() override {
    // The reference-book pages a test registered would serve the next tests' books.
    UnregisterClassifierScreensClasses();
    // The dialog factory is process-wide as well and would outlast this test; it is reset before
    // the books go.
    OVLSetHierarchySelectClassifierFormFactory(nullptr);
    ClassifiersController()->Clear();
  }
  // Gives an item its name and the next free ID. The counter runs across both books: the
  // organisations take 1 to 3 in SetUp, so the first execution gets 4.
  TBaseClassifierItem* Named(TBaseClassifierItem* AnItem, const QString& AName) {
    static_cast<TBaseNameClassifierItem*>(AnItem)->SetShortName(AName);
    AnItem->SetID(++FLastID);
    return AnItem;
  }
  // This overload is picked by the static pointer type. Its cast to TOVLOrganization is unchecked,
  // so it holds only while organisations are the one tree book the fixture fills.
  TBaseHierarchyClassifierItem* Named(TBaseHierarchyClassifierItem* AnItem, const QString& AName) {
    static_cast<TOVLOrganization*>(AnItem)->SetShortName(AName);
    AnItem->SetID(++FLastID);
    return AnItem;
  }
  TBaseClassifierItem* Execution(const QString& AName) {
    return Named(ClassifiersController()->Get<TOVLExecutions>()->Add(), AName);
  }
  // Ticks or unticks the item's node as a click on its check box does.
  static void Tick(TOVLHierarchySelectClassifierForm& ADialog, TBaseClassifierItem* AnItem, bool AValue) {
    QAbstractItemModel* model = ADialog.Popup()->TreeList()->model();
    // The node is found by the item's display text, so the items of a test need distinct names.
    const QModelIndex node = OVLFindModelRow(model, 0, OVLGetDisplayText(AnItem));
    if (!node.isValid()) {
      ADD_FAILURE() << "no node for " << OVLGetDisplayText(AnItem).toStdString();
      return;
    }
    // The check box belongs to column 1. Writing the check state through the view's model lets the
    // dialog react as it would to the user, including clearing other ticks and updating OK.
    model->setData(node.siblingAtColumn(1), AValue ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  }
  static QStringList Ticked(const TOVLHierarchySelectClassifierForm& ADialog) {
    QStringList texts;
    for (TBaseClassifierItem* item : ADialog.GetSelectedItems()) texts << OVLGetDisplayText(item);
    return texts;
  }

  TBaseHierarchyClassifierItem *ODU = nullptr, *RDU = nullptr, *CDU = nullptr;
  int FLastID = 0;
};

// ---- hierarchy selection --------------------------------------------------------------------------

TEST_F(SelectionDialogsTest, OkIsEnabledOnlyWhileSomethingIsTickedAndSingleSelectionKeepsOneTick) {
  // Both cases tick ОДУ, untick it, then tick ОДУ and ЦДУ. With several selection both remain;
  // with single selection the second tick replaces the first, which leaves ЦДУ alone.
  struct TCase {
    const char* Name;
    bool Single;
    QStringList AfterTwoTicks;
  } cases[] = {
      {"several", false, {u"ОДУ"_s, u"ЦДУ"_s}},
      {"single", true, {u"ЦДУ"_s}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOVLHierarchySelectClassifierForm dialog(nullptr, c.Single, {}, TOVLOrganizations::ClassInfo(),
                                             u"Организации"_s);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Организации"_s);
    EXPECT_TRUE(Ticked(dialog).isEmpty());
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    Tick(dialog, ODU, true);
    EXPECT_EQ(Ticked(dialog), QStringList{u"ОДУ"_s});
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    // Removing the last tick has to disable OK again; enabling it on the first tick is not enough.
    Tick(dialog, ODU, false);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    Tick(dialog, ODU, true);
    Tick(dialog, CDU, true);
    EXPECT_EQ(Ticked(dialog), c.AfterTwoTicks);
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    // GetSelectedItems could be right while the tree still showed the old tick, so the check box
    // of the first root, ОДУ, is read from the model too.
    if (c.Single) {
      const QModelIndex odu = dialog.Popup()->TreeList()->model()->index(0, 1);
      EXPECT_EQ(odu.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    }
  }
}

// The filter decides which items become nodes: without ЦДУ the tree holds ОДУ and its child РДУ.
// The executions are a flat book, and the constructor throws for such a class instead of showing
// an empty tree.
TEST_F(SelectionDialogsTest, HierarchyDialogOffersWhatTheFilterAcceptsAndWantsATreeBook) {
  TOVLHierarchySelectClassifierForm dialog(
      nullptr, false, [this](TBaseClassifierItem* AnItem) { return AnItem != CDU; },
      TOVLOrganizations::ClassInfo(), u"Организации"_s);
  EXPECT_EQ(OVLTreeListRows(dialog.Popup()->TreeList(), 0), (QStringList{u"ОДУ"_s, u"РДУ"_s}));
  EXPECT_THROW(TOVLHierarchySelectClassifierForm(nullptr, false, {}, TOVLExecutions::ClassInfo(), u"X"_s),
               Exception);
}

TEST_F(SelectionDialogsTest, AddingOrganisationsToAnAuthorityUsesTheTicksOfTheDialog) {
  RegisterClassifierScreensClasses();
  struct TCase {
    const char* Name;
    bool Ok;
    QStringList Log;
  } cases[] = {
      {"ok", true, {u"add ОДУ"_s, u"add РДУ"_s, u"changed"_s}},
      {"cancel", false, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QStringList offered;
    // AddOrganizationsToAuthority blocks in a modal dialog, so the answer is queued first and runs
    // inside the dialog's own event loop. The captured locals are still alive then, because the
    // call has not returned.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TOVLHierarchySelectClassifierForm*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), u"Организации"_s);
      offered = OVLTreeListRows(dialog->Popup()->TreeList(), 0);
      // Both items are ticked in the cancel case too, so its empty log shows that cancelling
      // discards ticks, not that nothing was chosen.
      Tick(*dialog, ODU, true);
      Tick(*dialog, RDU, true);
      (c.Ok ? dialog->OkButton() : dialog->CancelButton())->click();
    });
    QStringList log;
    // The second callback runs once per ticked item, the third once after them, which is why the
    // expected log ends with a single "changed".
    AddOrganizationsToAuthority(
        nullptr, [this](TBaseClassifierItem* AnItem) { return AnItem != CDU; },
        [&](TBaseClassifierItem* AnItem) { log << u"add "_s + OVLGetDisplayText(AnItem); },
        [&] { log << u"changed"_s; });
    EXPECT_EQ(offered, (QStringList{u"ОДУ"_s, u"РДУ"_s}));
    EXPECT_EQ(log, c.Log);
  }
}

// ---- lookup ---------------------------------------------------------------------------------------

TEST(LookupPlacementTest, ThePointerInEachCornerKeepsTheWindowInsideTheWorkArea) {
  // The window is placed 20 pixels left of and above the pointer and then pushed inside: (600,
  // 400) gives (580, 380). At the right edge x is 1366 - 226 = 1140, at the bottom y is 30 + 708 -
  // 299 = 439, and at the top left the limit is (0, 30), below the panel.
  const QRect workArea(0, 30, 1366, 708);  // a panel above
  const QSize size(226, 299);
  struct TCase {
    const char* Name;
    QPoint Cursor;
    QPoint Expected;
  } cases[] = {
      {"middle", {600, 400}, {580, 380}},         {"top left", {5, 31}, {0, 30}},
      {"top right", {1365, 31}, {1140, 30}},      {"bottom left", {5, 737}, {0, 439}},
      {"bottom right", {1365, 737}, {1140, 439}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QPoint position = OVLLookupWindowPosition(c.Cursor, size, workArea);
    EXPECT_EQ(position, c.Expected);
    EXPECT_TRUE(workArea.contains(QRect(position, size)));
  }
}

// A grid page over the executions, registered for the lookup to host.
class TExecutionsSource final : public TOVLCustomSimpleClassifierDataSource {
 public:
  using TOVLCustomSimpleClassifierDataSource::TOVLCustomSimpleClassifierDataSource;

 protected:
  TClass GetClassifierClass() const override { return TOVLExecutions::ClassInfo(); }
  // The column is ignored: any column shows the display text of the item at that record.
  QVariant DoGetValueByIndex(int ARecordIndex, int) const override {
    return OVLGetDisplayText(GetClassifier()->GetItem(ARecordIndex));
  }
};

class TExecutionsPage final : public TCustomGridPageForm {
  OVL_CLASS(TExecutionsPage)
 public:
  // Names the book this page serves. Once the page is registered, a lookup shown for the
  // executions hosts it.
  static TClass ServicedClass() { return TOVLExecutions::ClassInfo(); }
  TExecutionsPage() {
    auto* grid = new TOVLGridView(this);
    (new QVBoxLayout(this))->addWidget(grid);
    grid->SetDataSource(new TExecutionsSource(this));
  }
};
OVL_DEFINE_CLASS(TExecutionsPage, TCustomGridPageForm)

class LookupFormTest : public SelectionDialogsTest {
 protected:
  // The base SetUp has to run first, because it registers the book that Execution() adds to. The
  // adding order fixes the record indexes: Шкаф 0, Панель 1, Блок 2, which is the reverse of the
  // alphabetical order.
  void SetUp() override {
    SelectionDialogsTest::SetUp();
    Cabinet = Execution(u"Шкаф"_s);
    Panel = Execution(u"Панель"_s);
    Block = Execution(u"Блок"_s);
    FPage.show();
    // The owner must really be the active window before a lookup opens, or the tests that depend
    // on activation would prove nothing.
    ASSERT_TRUE(Activated(&FPage));
  }
  void TearDown() override {
    // The lookup goes before the books are cleared, since it refers to their items. If it has
    // already deleted itself the QPointer is null, and deleting null does nothing.
    delete FLookup.data();
    TCustomPageForm::Unregister(TExecutionsPage::ClassInfo());
    SelectionDialogsTest::TearDown();
  }
  // Creates a lookup over FPage with its value set before it is shown, because showing is what
  // preselects the value. The callback copies the result into the fixture, so it can be checked
  // after the lookup is gone.
  TOVLClfLookupForm* NewLookup(TBaseClassifierItem* AValue) {
    FLookup = new TOVLClfLookupForm(&FPage);
    FLookup->SetValue(AValue);
    FLookup->FOnApply = [this](TOVLClfLookupForm* ASender) {
      ++FApplied;
      FAppliedValue = ASender->GetValue();
    };
    return FLookup;
  }
  // The widgets' own idea of the active window, which follows the platform's a few events later.
  static bool Activated(QWidget* AWindow) {
    AWindow->activateWindow();
    // Runs the event loop until the window is active and returns false when the default time limit
    // passes first.
    return QTest::qWaitFor([AWindow] { return QApplication::activeWindow() == AWindow; });
  }
  // Delivers the pending deferred deletions at once, so a lookup that has closed is destroyed and
  // FLookup turns null without a wait.
  static void ProcessDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  TBaseClassifierItem *Cabinet = nullptr, *Panel = nullptr, *Block = nullptr;
  QWidget FPage;
  QPointer<TOVLClfLookupForm> FLookup;
  int FApplied = 0;
  TBaseClassifierItem* FAppliedValue = nullptr;
};

TEST_F(LookupFormTest, AListPreselectsTheValueAndOkAppliesTheChosenItem) {
  TOVLClfLookupForm* lookup = NewLookup(Panel);
  // The filter leaves out Блок, so two of the three executions are listed and the preselected
  // value is one of them.
  lookup->ShowGrid(TOVLExecutions::ClassInfo(), 0, 0,
                   [this](TBaseClassifierItem* AnItem) { return AnItem != Block; });
  ASSERT_TRUE(lookup->isVisible());
  auto* list = qobject_cast<TOVLPopupGrid*>(lookup->Content());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Grid()->RowCount(), 2);
  EXPECT_EQ(list->GetSelectedItem(), Panel);
  EXPECT_EQ(list->Grid()->currentIndex().data().toString(), u"Панель"_s);
  list->SetSelectedItem(Cabinet);
  lookup->OkButton()->click();
  EXPECT_EQ(FApplied, 1);
  EXPECT_EQ(FAppliedValue, Cabinet);
  ProcessDeletes();
  EXPECT_TRUE(FLookup.isNull());
}

// Each way of closing gets a new lookup and has to end the same way: the window is destroyed and
// FOnApply has not run.
TEST_F(LookupFormTest, CancelEscapeAndAClickElsewhereCloseWithoutApplying) {
  enum TWay { Cancel, Escape, EnterOnCancel, Elsewhere };
  for (TWay way : {Cancel, Escape, EnterOnCancel, Elsewhere}) {
    SCOPED_TRACE(way);
    TOVLClfLookupForm* lookup = NewLookup(Panel);
    lookup->ShowTree(TOVLOrganizations::ClassInfo(), 0, 0, {});
    // The lookup must be active first; otherwise activating the owner in the last case would take
    // nothing away from it.
    ASSERT_TRUE(Activated(lookup));
    switch (way) {
      case Cancel:
        lookup->CancelButton()->click();
        break;
      case Escape:
        QTest::keyClick(lookup, Qt::Key_Escape);
        break;
      case EnterOnCancel:
        // Return applies the choice elsewhere in the lookup, but on a focused Cancel button it has
        // to cancel.
        lookup->CancelButton()->setFocus();
        QTest::keyClick(lookup->CancelButton(), Qt::Key_Return);
        break;
      case Elsewhere:
        FPage.activateWindow();
        ASSERT_TRUE(Activated(&FPage));
        break;
    }
    ProcessDeletes();
    EXPECT_TRUE(FLookup.isNull());
    EXPECT_EQ(FApplied, 0);
  }
}

// РДУ is a child node, so its parent ОДУ, row 0 of the tree, has to be expanded for it to be seen.
// Return sent to the window then applies the value without a click on OK.
TEST_F(LookupFormTest, ATreeListExpandsAndSelectsTheValue) {
  TOVLClfLookupForm* lookup = NewLookup(RDU);
  lookup->ShowTree(TOVLOrganizations::ClassInfo(), 0, 0, {});
  auto* list = qobject_cast<TOVLPopupTreeList*>(lookup->Content());
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->TreeList()->currentIndex().isValid());
  EXPECT_EQ(list->TreeList()->currentIndex().data().toString(), u"РДУ"_s);
  EXPECT_TRUE(list->TreeList()->isExpanded(list->TreeList()->model()->index(0, 0)));
  QTest::keyClick(lookup, Qt::Key_Return);
  EXPECT_EQ(FAppliedValue, RDU);
}

TEST_F(LookupFormTest, AHostedPageIsSortedFocusesTheValueAndOkTakesTheFocusedRecord) {
  TCustomPageForm::Register<TExecutionsPage>();
  struct TCase {
    const char* Name;
    TBaseClassifierItem* Value;
    // This is a record index of the source, not a row on screen; -1 means that no record is
    // focused.
    int FocusedRecord;
  } cases[] = {
      {"value", Panel, 1},
      {"empty", nullptr, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FApplied = 0;
    TOVLClfLookupForm* lookup = NewLookup(c.Value);
    lookup->Show(TOVLExecutions::ClassInfo(), 0, 0);
    auto* page = dynamic_cast<TExecutionsPage*>(lookup->Content());
    ASSERT_NE(page, nullptr);
    TOVLGridView* grid = page->GetGridView();
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorSection(), 0);
    EXPECT_EQ(grid->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(grid->RecordIndexOfRow(0), 2);  // "Блок" first
    EXPECT_EQ(grid->FocusedRecordIndex(), c.FocusedRecord);
    // Record 0 is Шкаф, which the sort shows in the last row. OK handing back Cabinet therefore
    // shows that the focused record is taken, not the row number.
    grid->SetFocusedRecordIndex(0);
    lookup->OkButton()->click();
    EXPECT_EQ(FApplied, 1);
    EXPECT_EQ(FAppliedValue, Cabinet);
    ProcessDeletes();
  }
}

TEST_F(LookupFormTest, OpenedAtTheLowerRightCornerItIsMovedIntoTheWorkAreaWithNothingPreselected) {
  const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
  const QPoint corner(workArea.right() - 2, workArea.bottom() - 2);
  QCursor::setPos(corner);
  // Some platforms do not let a program move the pointer, and the placement cannot be checked
  // there.
  if (QCursor::pos() != corner) GTEST_SKIP() << "the platform does not move the pointer";
  TOVLClfLookupForm* lookup = NewLookup(nullptr);
  lookup->ShowGrid(TOVLExecutions::ClassInfo(), 0, 0, {});
  // The pointer is two pixels from the corner, so the window is pushed back until its frame, not
  // just its client area, ends exactly at the corner of the work area.
  EXPECT_EQ(lookup->frameGeometry().bottomRight(), workArea.bottomRight());
  EXPECT_TRUE(workArea.contains(lookup->frameGeometry()));
  EXPECT_EQ(static_cast<TOVLPopup*>(lookup->Content())->GetSelectedItem(), nullptr);
}

// Here no page serves the executions. The lookup stays hidden and without content, and since it
// never closes, TearDown is what deletes it.
TEST_F(LookupFormTest, WithoutARegisteredPageNothingIsShown) {
  TOVLClfLookupForm* lookup = NewLookup(Panel);
  lookup->Show(TOVLExecutions::ClassInfo(), 0, 0);
  EXPECT_FALSE(lookup->isVisible());
  EXPECT_EQ(lookup->Content(), nullptr);
  EXPECT_EQ(FApplied, 0);
}

}  // namespace
