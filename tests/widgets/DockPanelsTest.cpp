/*
 * Checks how dockable panels fold into the tabs of a multidock and come back, how the dock names,
 * places and limits its parts, and how the grip resizes a panel. Closing a panel, SetDock and
 * OVLPostMessage are followed by a run of the event queue before the result is checked, while
 * Minimize, Restore and a tab click are checked directly. Sizes are read after processEvents, once
 * the layouts have settled. A panel folded into its tab is the one that reports Docked() as true.
 */
#include "platform/widgets/OVLDockPanels.h"
#include "platform/widgets/OVLPostedMessages.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One dock at the top of a host window, holding a single panel with a label inside. The widgets
// are reached through plain pointers and go with Host, which is a value member.
class DockPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Host.resize(400, 300);
    auto* layout = new QVBoxLayout(&Host);
    Multidock = new TICMultidock(&Host);
    layout->addWidget(Multidock);
    // Takes the height left over, so the dock is not stretched to fill the host.
    layout->addStretch();
    Panel = new TICDockablePanel(u"Фильтр"_s);
    Multidock->InsertControl(Panel);
    Panel->ClientArea()->layout()->addWidget(new QLabel(u"content"_s));
    Host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Host));
  }
  TICTabSet* Tabs() const { return Multidock->TabSet(); }

  QWidget Host;
  TICMultidock* Multidock = nullptr;
  TICDockablePanel* Panel = nullptr;
};

TEST_F(DockPanelsTest, CloseMinimisesToATabAndATabClickRestores) {
  // Without tabs the tab strip takes no room; with one it is 19 pixels high, as checked below.
  EXPECT_EQ(Tabs()->height(), 0);
  QTest::mouseClick(Panel->findChild<QWidget*>(u"btnClose"_s), Qt::LeftButton);
  QCoreApplication::sendPostedEvents();  // the close posts the minimise message
  ASSERT_EQ(Tabs()->TabCount(), 1);
  // The tab puts two spaces before the panel's caption.
  EXPECT_EQ(Tabs()->TabText(0), u"  Фильтр"_s);
  EXPECT_FALSE(Panel->isVisible());
  EXPECT_TRUE(Panel->Docked());
  QCoreApplication::processEvents();
  EXPECT_EQ(Tabs()->height(), 19);
  EXPECT_EQ(Tabs()->width(), Multidock->width());

  // Restoring by a tab click needs no run of the queue: the tab is gone as soon as the click
  // returns.
  QTest::mouseClick(Tabs(), Qt::LeftButton, {}, Tabs()->TabRect(0).center());
  EXPECT_EQ(Tabs()->TabCount(), 0);
  EXPECT_EQ(Tabs()->CurrentIndex(), -1);
  EXPECT_TRUE(Panel->isVisible());
  EXPECT_FALSE(Panel->Docked());
  QCoreApplication::processEvents();
  EXPECT_EQ(Tabs()->height(), 0);
}

TEST_F(DockPanelsTest, PostedMessagesMinimiseAndRestoreInQueueOrder) {
  // The third argument decides whether the message counts: 0 minimises, while the 5 on the next
  // line is ignored. One tab results from the two messages.
  OVLPostMessage(Multidock, OVL_WM_MINIMIZE_PANEL, 0, Panel);
  OVLPostMessage(Multidock, OVL_WM_MINIMIZE_PANEL, 5, Panel);  // ignored
  EXPECT_TRUE(Panel->isVisible());                             // nothing happens before the queue runs
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Tabs()->TabCount(), 1);
  Panel->SetDock(false);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Tabs()->TabCount(), 0);
  EXPECT_TRUE(Panel->isVisible());
  Panel->SetDock(true);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Tabs()->TabCount(), 1);
  EXPECT_TRUE(Panel->Docked());
}

TEST_F(DockPanelsTest, PanelNeverCloses) {
  // QWidget::close returns false when the close is refused; the panel folds into a tab instead.
  EXPECT_FALSE(Panel->close());
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Tabs()->TabCount(), 1);
}

TEST_F(DockPanelsTest, RenamingRenamesTheChildren) {
  // The children take the dock's name and an underscore as a prefix. A dock without a name gives
  // them the bare names, with no leading underscore.
  Multidock->setObjectName(u"mltdRightValueEditors"_s);
  EXPECT_EQ(Tabs()->objectName(), u"mltdRightValueEditors_TabSet"_s);
  EXPECT_EQ(Multidock->GetRealTBXDock()->objectName(), u"mltdRightValueEditors_Dock"_s);
  TICMultidock fresh;
  EXPECT_EQ(fresh.TabSet()->objectName(), u"TabSet"_s);
  EXPECT_EQ(fresh.GetRealTBXDock()->objectName(), u"Dock"_s);
}

TEST_F(DockPanelsTest, PositionPutsTheTabsOnTheInnerEdge) {
  struct TCase {
    TICDockPosition Position;
    Qt::Edge Edge;
  };
  // The tabs lie on the side facing the page: a dock on the left has them on its right edge.
  const TCase cases[] = {{TICDockPosition::Left, Qt::RightEdge},
                         {TICDockPosition::Right, Qt::LeftEdge},
                         {TICDockPosition::Bottom, Qt::TopEdge},
                         {TICDockPosition::Top, Qt::BottomEdge}};
  // A dock without panels is needed here, since changing the side of one that holds a panel
  // throws, as the InvalidOperations test shows.
  TICMultidock empty;
  for (const TCase& c : cases) {
    empty.SetPosition(c.Position);
    EXPECT_EQ(empty.TabSet()->TabEdge(), c.Edge);
  }
  empty.SetPosition(TICDockPosition::Left);
  auto* panel = new TICDockablePanel(u"Значения"_s);
  empty.InsertControl(panel);
  empty.Minimize(panel);
  // On a left dock the strip stands upright, so the thickness of 19 is its width and not its
  // height.
  EXPECT_EQ(empty.TabSet()->width(), 19);
}

TEST_F(DockPanelsTest, InvalidOperations) {
  // try and catch instead of EXPECT_THROW, because the message text is checked as well.
  try {
    Multidock->SetPosition(TICDockPosition::Left);
    FAIL() << "no error";
  } catch (const EInvalidOperation& error) {
    EXPECT_EQ(error.Message(), u"Cannot change Position of a TTBDock if it already contains controls"_s);
  }
  // Passes although the dock holds a panel, which also shows that the fixture's dock starts at the
  // top.
  Multidock->SetPosition(TICDockPosition::Top);  // the same side is no change
  QLabel label;
  try {
    Multidock->InsertControl(&label);
    FAIL() << "no error";
  } catch (const EInvalidOperation& error) {
    EXPECT_EQ(error.Message(), u"Cannot insert QLabel into TTBXMultiDock"_s);
  }
}

TEST_F(DockPanelsTest, RebuildDropsTabsOfPanelsThatLeftFromTheSecondOn) {
  auto* second = new TICDockablePanel(u"Второй"_s);
  auto* third = new TICDockablePanel(u"Третий"_s);
  Multidock->InsertControl(second);
  Multidock->InsertControl(third);
  Multidock->Minimize(Panel);
  Multidock->Minimize(second);
  Multidock->Minimize(third);
  EXPECT_EQ(Panel->GetToolBarIndex(), 0);
  EXPECT_EQ(third->GetToolBarIndex(), 2);
  // Leaving the dock resets the panel's index to -1 at once; the tab count is checked only after
  // RebuildTabSet, which goes from three tabs to two.
  third->SetICMultiDock(nullptr);
  EXPECT_EQ(third->GetToolBarIndex(), -1);
  Multidock->RebuildTabSet();
  ASSERT_EQ(Tabs()->TabCount(), 2);
  EXPECT_EQ(Tabs()->TabText(1), u"  Второй"_s);
  delete third;
}

// A right-hand dock beside a page: the grip on its inner edge sizes the panel within the panel's bounds,
// and a panel folded into its tab leaves no grip.
TEST(DockSizerTest, TheGripSizesTheShownPanelWithinItsBounds) {
  QWidget host;
  host.resize(1000, 400);
  auto* row = new QHBoxLayout(&host);
  row->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives the page the free width, so whatever the dock gains or loses is taken
  // from the page.
  row->addWidget(new QLabel(u"page"_s), 1);
  auto* dock = new TICMultidock(&host);
  dock->setObjectName(u"mltdRight"_s);
  dock->SetPosition(TICDockPosition::Right);
  auto* panel = new TICDockablePanel(u"Значения"_s);
  panel->setMinimumWidth(220);
  panel->setMaximumWidth(500);
  dock->InsertControl(panel);
  auto* content = new QLabel(u"content"_s);
  panel->ClientArea()->layout()->addWidget(content);
  row->addWidget(dock);
  // The host is not shown yet, so isVisible would be false in either case; isVisibleTo tells
  // whether the grip would appear with it.
  EXPECT_FALSE(dock->Sizer()->isVisibleTo(&host)) << "not resizable yet";
  dock->SetResizable(true);
  EXPECT_EQ(dock->Sizer()->objectName(), u"mltdRight_Sizer"_s);
  // The extent is the width of the content, not of the whole panel: the label gets 300 and the
  // frame comes on top.
  panel->SetClientExtent(300);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  QCoreApplication::processEvents();
  ASSERT_TRUE(dock->Sizer()->isVisible());
  EXPECT_EQ(content->width(), 300);
  EXPECT_LT(dock->Sizer()->geometry().right(), panel->parentWidget()->geometry().left() + 1)
      << "the grip lies on the page's side";

  QList<int> reported;
  QObject::connect(dock, &TICMultidock::PanelsResized, [&](int AnExtent) { reported << AnExtent; });
  // Plays a whole drag on the grip: press at its centre, move by ADeltaX, release there. The
  // centre is read anew for each drag because the grip's place changes with the panel.
  const auto drag = [&](int ADeltaX) {
    QWidget* sizer = dock->Sizer();
    const QPoint start = sizer->rect().center();
    const QPoint end = start + QPoint(ADeltaX, 0);
    // The release passes NoButton as the state because by then the left button is no longer held.
    const auto send = [sizer](QEvent::Type AType, QPoint APoint, Qt::MouseButtons AButtons) {
      QMouseEvent event(AType, APoint, sizer->mapToGlobal(APoint), Qt::LeftButton, AButtons, Qt::NoModifier);
      QCoreApplication::sendEvent(sizer, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::NoButton);
    QCoreApplication::processEvents();
  };
  // The bounds of 220 and 500 apply to the panel with its frame, while the drag reports the
  // content, so the limits below are reduced by the frame.
  const int frame = panel->width() - content->width();
  // Each drag starts from the width the last one left. Moving left widens a right-hand dock: 300 +
  // 80 = 380, then 380 - 40 = 340. The two long drags stop at the bounds; with a frame of 4 they
  // would give 496 and 216.
  const struct {
    int DeltaX;
    int Width;
  } cases[] = {{-80, 380}, {40, 340}, {-1000, 500 - frame}, {1000, 220 - frame}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.DeltaX);
    drag(c.DeltaX);
    EXPECT_EQ(content->width(), c.Width);
    EXPECT_EQ(panel->ClientExtent(), c.Width);
    EXPECT_EQ(reported.last(), c.Width);
  }
  dock->Minimize(panel);
  QCoreApplication::processEvents();
  EXPECT_FALSE(dock->Sizer()->isVisible());
  dock->Restore(panel);
  QCoreApplication::processEvents();
  EXPECT_TRUE(dock->Sizer()->isVisible());
  // Restoring brings back the width the panel had before it was folded, here the lower bound from
  // the last drag.
  EXPECT_EQ(content->width(), 220 - frame);
}

}  // namespace
