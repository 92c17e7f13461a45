/*
 * Drives the image lookup, the popup, check-combo and date editors, the navigation bar and the
 * splash screen through Qt events and checks what a user would see. The popup edit and the
 * navigation bar have fixtures that build the widget, show it and wait until its window is
 * exposed, because clicks and geometry checks need a laid-out window. QSignalSpy objects are
 * created before the action they count, so signals sent earlier in a test stay out of the numbers.
 * The splash tests find the labels by object name, so renaming lblVersion or lblStatus breaks
 * them.
 */
#include "platform/widgets/OVLEditors.h"
#include "platform/widgets/OVLImages.h"
#include "platform/widgets/OVLNavigationBar.h"
#include "platform/widgets/OVLPopupEdit.h"
#include "platform/widgets/OVLSplashScreenForm.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// ---- images -----------------------------------------------------------------------------------------

TEST(ImagesTest, EveryNameTheScreensUseResolves) {
  // The size at the end of a name is data here: the loop below expects 32 pixels for a name ending
  // in 32X32 and 16 for one that does not.
  const QStringList names{
      u"IDB_EVENT_CARD_32X32"_s,
      u"IDB_PERFORMANCE_RATE_PAGE_32X32"_s,
      u"IDB_DEFAULT_REPORT_32X32"_s,
      u"IDB_TESNENTERPRISE_CLASSIFIER_32X32"_s,
      u"IDB_ORGANIZATION_TYPE_32X32"_s,
      u"IDB_ORGANIZATION_CLASSIFIER_32X32"_s,
      u"IDB_ENERGY_OBJECT_TYPE_32X32"_s,
      u"IDB_VOLTAGE_32X32"_s,
      u"IDB_ENERGY_OBJECT_32X32"_s,
      u"IDB_EQUIPMENTGROUP_CLASSIFIER_32X32"_s,
      u"IDB_PRIMARY_EQUIPMENT_32X32"_s,
      u"IDB_EXECUTION_32X32"_s,
      u"IDB_REGISTRACTIONGROUP_32X32"_s,
      u"IDB_PANELNAME_CLASSIFIER_32X32"_s,
      u"IDB_SECOND_EQUIPMENT_NAME_32X32"_s,
      u"IDB_SECOND_EQUIPMENT_32X32"_s,
      u"IDB_DEVICE_TYPE_32X32"_s,
      u"IDB_ESTIMATION_CLASSIFIER_32X32"_s,
      u"IDB_STAFFCULPABILITY_CLASSIFIER_32X32"_s,
      u"IDB_TECHNICAL_REASON_32X32"_s,
      u"IDB_SHORT_CIRCUIT_PLACE_32X32"_s,
      u"IDB_SHORT_CIRCUIT_FORM_32X32"_s,
      u"IDB_STAFF_CATEGORY_32X32"_s,
      u"IDB_TRANSMISSION_MEDIUM_32X32"_s,
      u"IDB_EXPORT_PAGE_32X32"_s,
      u"IDB_IMPORT_PAGE_32X32"_s,
      u"IDB_DATABASE_EXPORT_FOR_ANALYZE_PAGE_32X32"_s,
      u"IDB_CONNECTION_PAGE_32X32"_s,
      u"IDB_USER_SETTINGS_PAGE_32X32"_s,
      u"IDB_UNDO_ACTION_16X16"_s,
      u"IDB_RELOAD_16X16"_s,
      u"IDB_EXPORT_16X16"_s,
      u"IDB_DELETE_16X16"_s,
      u"IDB_CREATE_ROOT_16X16"_s,
      u"IDB_CREATE_CHILD_16X16"_s,
      u"IDB_CREATE_16X16"_s,
      u"IDB_MERGE_OBJECTS_16X16"_s,
      u"IDB_EXPORT_TO_HTML_16X16"_s,
      u"IDB_EXPORT_TO_EXCEL_16X16"_s,
      u"IDB_COPY_16X16"_s,
      u"IDB_EXPORT_CHECK_16X16"_s,
      u"IDB_EXPORT_UNCHECK_16X16"_s,
      u"IDB_EXPAND_ALL_16X16"_s,
      u"IDB_COLLAPSE_ALL_16X16"_s,
      u"IDB_EDIT_16X16"_s,
      u"IDB_TES_CREATE_ROOT_16X16"_s,
      u"IDB_TES_CREATE_CHILD_16X16"_s,
      u"IDB_ENTERPRISE_CREATE_16X16"_s,
      u"IDB_UP_16X16"_s,
      u"IDB_DOWN_16X16"_s,
  };
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QPixmap pixmap = TOVLImages::Pixmap(name);
    // ASSERT leaves the whole test at the first missing image, so the names after it go unchecked
    // until that one resolves.
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.width(), name.endsWith(u"32X32"_s) ? 32 : 16);
  }
  // The other direction: what the library itself lists must load too, even a name absent from the
  // list above.
  for (const QString& name : TOVLImages::Names())
    EXPECT_FALSE(TOVLImages::Pixmap(name).isNull()) << name.toStdString();
  // Lookup ignores case, and the next check shows that a png_ prefix is accepted as well.
  EXPECT_TRUE(TOVLImages::Contains(u"idb_delete_16x16"_s));
  EXPECT_TRUE(TOVLImages::Contains(u"png_IDB_DELETE_16X16"_s));
  EXPECT_TRUE(TOVLImages::Pixmap(u"IDB_NO_SUCH_IMAGE"_s).isNull());
  // The count is asserted first because the loop below would pass on an empty list.
  ASSERT_EQ(TOVLImages::ClassifierImages().size(), 6);
  for (const QIcon& icon : TOVLImages::ClassifierImages()) EXPECT_FALSE(icon.isNull());
}

// ---- popup edit -------------------------------------------------------------------------------------

class PopupEditTest : public ::testing::Test {
 protected:
  // The list is made without a parent and handed over through SetPopupControl; the click test
  // checks that it then sits in the popup frame. Edit is a child of Form, so Qt deletes it with
  // the form and no TearDown is needed.
  void SetUp() override {
    Form.resize(300, 200);
    Edit = new TOVLPopupEdit(&Form);
    Edit->setGeometry(10, 10, 200, Edit->sizeHint().height());
    List = new QListWidget;
    List->addItems({u"Один"_s, u"Два"_s});
    Edit->SetPopupControl(List);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  }
  QWidget Form;
  TOVLPopupEdit* Edit = nullptr;
  QListWidget* List = nullptr;
};

TEST_F(PopupEditTest, ClickOpensAndTheClosingClickDoesNotReopen) {
  QSignalSpy closed(Edit, &TOVLPopupEdit::ClosePopup);
  QSignalSpy closedUp(Edit, &TOVLPopupEdit::PopupClosed);
  QTest::mouseClick(Edit->LineEdit(), Qt::LeftButton);
  ASSERT_TRUE(Edit->IsDroppedDown());
  EXPECT_GE(Edit->PopupFrame()->width(), 250);  // the popup's minimum width
  EXPECT_EQ(List->parentWidget(), Edit->PopupFrame());
  // A click on the edit while the list is open closes it and leaves it closed. It reaches the popup's
  // window first, as a real click does.
  QWindow* popup = Edit->PopupFrame()->windowHandle();
  ASSERT_NE(popup, nullptr);
  // The click is sent to the popup's window, so the edit's centre must be given relative to that
  // window. With the centre at global (110, 60) and the popup at (10, 75) the point is (100, -15),
  // which lies outside the popup.
  const QPoint onEdit = Edit->LineEdit()->mapToGlobal(Edit->LineEdit()->rect().center()) - popup->position();
  QTest::mouseClick(popup, Qt::LeftButton, {}, onEdit);
  EXPECT_FALSE(Edit->IsDroppedDown());
  // Each signal must come exactly once for one close; a close handled twice would count 2.
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(closedUp.count(), 1);
  // Pending events of the close run first, so that the following click counts as a new one and
  // opens the list again.
  QCoreApplication::processEvents();
  QTest::mouseClick(Edit->LineEdit(), Qt::LeftButton);
  EXPECT_TRUE(Edit->IsDroppedDown());
}

TEST_F(PopupEditTest, KeyboardOpensEscapeCancels) {
  QSignalSpy closed(Edit, &TOVLPopupEdit::ClosePopup);
  Edit->setFocus();
  QTest::keyClick(Edit, Qt::Key_F4);
  ASSERT_TRUE(Edit->IsDroppedDown());
  QTest::keyClick(Edit->PopupFrame(), Qt::Key_Escape);
  EXPECT_FALSE(Edit->IsDroppedDown());
  // ASSERT, because reading at(0) from an empty spy would be out of range.
  ASSERT_EQ(closed.count(), 1);
  EXPECT_EQ(closed.at(0).at(0).value<TOVLPopupCloseReason>(), TOVLPopupCloseReason::Cancel);
  // Esc is no click: the next click opens the list.
  QTest::mouseClick(Edit->LineEdit(), Qt::LeftButton);
  EXPECT_TRUE(Edit->IsDroppedDown());
}

// Read-only concerns typing in the line edit; SetText from code still replaces the text and keeps
// the semicolon as given.
TEST_F(PopupEditTest, TextIsReadOnly) {
  Edit->SetText(u"Один;Два"_s);
  EXPECT_EQ(Edit->Text(), u"Один;Два"_s);
  EXPECT_TRUE(Edit->LineEdit()->isReadOnly());
}

// ---- check combo and date edit ----------------------------------------------------------------------

TEST(CheckComboBoxTest, TicksShowJoinedAndReportChanges) {
  TOVLCheckComboBox box;
  box.AddItem(u"ДУ"_s, 0);
  box.AddItem(u"ДВ"_s, 1, true);
  box.AddItem(u"ТУ"_s, 2);
  // Created after the items are added, so the tick that ДВ gets from its third argument is not
  // counted.
  QSignalSpy changed(&box, &TOVLCheckComboBox::CheckedChanged);
  EXPECT_EQ(box.DisplayText(), u"ДВ"_s);
  box.SetChecked(0, true);
  box.SetChecked(0, true);  // no change, no signal
  // The texts are joined in item order, not in the order of ticking: ДВ was ticked first, yet ДУ
  // leads.
  EXPECT_EQ(box.DisplayText(), u"ДУ;ДВ"_s);
  EXPECT_EQ(box.CheckedIndexes(), (QList<int>{0, 1}));
  EXPECT_EQ(changed.count(), 1);
  // Clearing two ticks at once is reported as one change, so the count goes from 1 to 2, not to 3.
  box.SetAllChecked(false);
  EXPECT_TRUE(box.DisplayText().isEmpty());
  EXPECT_EQ(changed.count(), 2);
}

TEST(CheckComboBoxTest, ClickingAnItemTicksItAndKeepsTheListOpen) {
  TOVLCheckComboBox box;
  box.AddItem(u"ДУ"_s);
  box.AddItem(u"ДВ"_s);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.showPopup();
  QAbstractItemView* view = box.view();
  // The list lives in a window of its own, which must be exposed before its item rectangles and
  // clicks mean anything.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  // visualRect gives viewport coordinates, so the click below goes to the viewport and not to the
  // view.
  const QRect second = view->visualRect(view->model()->index(1, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_TRUE(box.IsChecked(1));
  // A plain QComboBox closes its list when an item is clicked; this one must stay open so that
  // several items can be ticked.
  EXPECT_TRUE(view->isVisible());
}

TEST(DateEditTest, CanBeEmpty) {
  TOVLDateEdit edit;
  QSignalSpy changed(&edit, &TOVLDateEdit::DateChanged);
  EXPECT_TRUE(edit.IsEmpty());
  EXPECT_TRUE(edit.Date().isNull());
  edit.SetDate(QDate(2024, 3, 5));
  EXPECT_EQ(edit.Date(), QDate(2024, 3, 5));
  EXPECT_EQ(edit.text(), u"05.03.2024"_s);
  edit.show();
  edit.setFocus();
  // With the whole text selected one Delete clears all the date sections, which is how a user
  // empties the field.
  edit.selectAll();
  QTest::keyClick(&edit, Qt::Key_Delete);
  EXPECT_TRUE(edit.Date().isNull());
  EXPECT_TRUE(edit.text().trimmed().isEmpty());
  // One change from SetDate and one from the Delete key; the second carries a null date.
  ASSERT_EQ(changed.count(), 2);
  EXPECT_TRUE(changed.at(1).at(0).toDate().isNull());
}

// ---- navigation bar ---------------------------------------------------------------------------------

class NavigationBarTest : public ::testing::Test {
 protected:
  // Ten links go into Books and none into Events. At a height of 400 they do not all fit, which
  // the scrolling tests depend on. Links[i] holds the id of the link numbered i, and Books is made
  // active before a test creates its spies.
  void SetUp() override {
    Events = Bar.AddGroup(u"События"_s);
    Books = Bar.AddGroup(u"Справочники"_s);
    for (int i = 0; i < 10; ++i)
      Links << Bar.AddItem(u"Книга "_s + QString::number(i), TOVLImages::Icon(u"IDB_VOLTAGE_32X32"_s), Books,
                           true);
    Bar.resize(185, 400);
    Bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Bar));
    Bar.SetActiveGroup(Books);
  }
  // Sends one wheel event straight to the bar. ADelta is Qt's angle delta: 120 is one notch, and a
  // negative value scrolls down.
  void Wheel(int ADelta) {
    QWheelEvent wheel(QPointF(50, 100), Bar.mapToGlobal(QPointF(50, 100)), {}, QPoint(0, ADelta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&Bar, &wheel);
  }
  TOVLNavigationBar Bar;
  int Events = -1, Books = -1;
  QList<int> Links;
};

TEST_F(NavigationBarTest, ItemOfAMissingGroupIsRefused) {
  // A group id that does not exist gives -1 instead of an item id, and the links of the existing
  // group stay as they were.
  EXPECT_EQ(Bar.AddItem(u"x"_s, {}, 999, true), -1);
  EXPECT_EQ(Bar.GroupItems(Books).size(), 10);
}

TEST_F(NavigationBarTest, WheelScrollsOneLinkPerNotch) {
  const int shown = Bar.FullyVisibleLinkCount();
  ASSERT_GT(shown, 0);
  ASSERT_LT(shown, 10);
  struct TStep {
    int Delta;
    int Top;
  };
  // The steps build on each other: the top goes 0, 0, 1, 3, 2. The half notch must not be set off
  // against the next step: 60 - 120 = -60 would leave the top at 0, but 1 is expected.
  const TStep steps[] = {
      {120, 0},   // at the top: stays
      {60, 0},    // half a notch moves nothing
      {-120, 1},  // down one
      {-240, 3},  // two notches
      {120, 2},
  };
  for (const TStep& step : steps) {
    Wheel(step.Delta);
    EXPECT_EQ(Bar.TopVisibleLink(), step.Top) << step.Delta;
  }
  // Twenty notches are more than the ten links, so the scroll must stop by itself. If four links
  // fit, the top ends at 10 - 4 = 6.
  for (int i = 0; i < 20; ++i) Wheel(-120);
  EXPECT_EQ(Bar.TopVisibleLink(), 10 - Bar.FullyVisibleLinkCount());  // the last link stays in view
}

TEST_F(NavigationBarTest, ALongCaptionGetsTheLinesItNeeds) {
  const QString caption = u"Территориальные энергосистемы и предприятия электрических сетей"_s;
  const int id = Bar.AddItem(caption, {}, Books, true);
  // The long link comes after the ten others, at index 10. Starting at index 9 asks for the last
  // short link with the long one right below it.
  Bar.SetTopVisibleLink(9);
  const QRect shortLink = Bar.ItemRect(Links.last());
  const QRect longLink = Bar.ItemRect(id);
  ASSERT_FALSE(longLink.isEmpty());
  // QRect::bottom() is the last row inside the rectangle, so touching links differ by one.
  EXPECT_EQ(longLink.top(), shortLink.bottom() + 1);
  // Measures the wrapped caption in a width 8 pixels less than the link; the height of 10000 keeps
  // the wrapping from being cut off.
  const QRect text = Bar.fontMetrics().boundingRect(QRect(0, 0, longLink.width() - 8, 10000),
                                                    Qt::AlignHCenter | Qt::TextWordWrap, caption);
  // Below the image, every wrapped line of the caption is inside the link.
  EXPECT_GT(text.height(), 2 * Bar.fontMetrics().height());
  // Two text lines are taken as already covered by the short link's height, so only the lines
  // beyond them must add to it. With lines of 15 pixels, a caption of five needs at least 75 - 30
  // = 45 more.
  EXPECT_GE(longLink.height() - shortLink.height(), text.height() - 2 * Bar.fontMetrics().height());
}

TEST_F(NavigationBarTest, ClicksActivateGroupsAndOpenLinks) {
  QSignalSpy groups(&Bar, &TOVLNavigationBar::ActiveGroupChanged);
  QSignalSpy clicks(&Bar, &TOVLNavigationBar::ItemClicked);
  QTest::mouseClick(&Bar, Qt::LeftButton, {}, Bar.ItemRect(Links[1]).center());
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.at(0).at(0).toInt(), Links[1]);
  EXPECT_EQ(Bar.SelectedItem(), Links[1]);
  Bar.SetItemEnabled(Links[2], false);
  QTest::mouseClick(&Bar, Qt::LeftButton, {}, Bar.ItemRect(Links[2]).center());
  EXPECT_EQ(clicks.count(), 1);  // a disabled link does not open
  QTest::mouseClick(&Bar, Qt::LeftButton, {}, Bar.GroupHeaderRect(Events).center());
  EXPECT_EQ(Bar.ActiveGroup(), Events);
  // Only the click on the header changed the group; the link clicks before it did not.
  EXPECT_EQ(groups.count(), 1);
  EXPECT_TRUE(Bar.ItemRect(Links[1]).isEmpty());  // the books folded away
}

TEST_F(NavigationBarTest, KeyboardMovesTheSelectionAndEnterOpens) {
  QSignalSpy clicks(&Bar, &TOVLNavigationBar::ItemClicked);
  Bar.setFocus();
  Bar.SelectItem(Links[0]);
  // Eight steps down from link 0 end on link 8, past what fits in the view, so the bar has to
  // scroll along.
  for (int i = 0; i < 8; ++i) QTest::keyClick(&Bar, Qt::Key_Down);
  EXPECT_EQ(Bar.SelectedItem(), Links[8]);
  EXPECT_FALSE(Bar.ItemRect(Links[8]).isEmpty());  // scrolled into view
  QTest::keyClick(&Bar, Qt::Key_Up);
  QTest::keyClick(&Bar, Qt::Key_Return);
  // Moving the selection with the arrows sends no ItemClicked; the single signal comes from Return
  // on link 7.
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.at(0).at(0).toInt(), Links[7]);
}

// ---- splash -----------------------------------------------------------------------------------------

TEST(SplashScreenTest, WithAndWithoutAVersion) {
  struct TCase {
    QString Version;
    bool Shown;
  };
  for (const TCase& c : {TCase{u"7.0.0.0 ВК7"_s, true}, TCase{QString(), false}}) {
    SCOPED_TRACE(c.Version.toStdString());
    TSplashScreenHost splash;
    splash.ShowSplashScreen(c.Version);
    TSplashScreenForm* form = splash.SplashForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->size(), QSize(600, 400));
    EXPECT_EQ(form->windowTitle(), u"VOR"_s);
    QLabel* version = form->findChild<QLabel*>(u"lblVersion"_s);
    ASSERT_NE(version, nullptr);
    // isVisible is true only if the form is shown too, so this also proves that the splash is on
    // screen.
    EXPECT_EQ(version->isVisible(), c.Shown);
    if (c.Shown) {
      EXPECT_EQ(version->text(), u"Версия 7.0.0.0 ВК7"_s);
      // right() is the last column inside the label, 271 here, so the label's edge is pinned at x
      // = 272.
      EXPECT_EQ(version->geometry().right() + 1, 272);
    }
    splash.UpdateStatusStr(u"Загрузка данных ..."_s);
    EXPECT_EQ(form->findChild<QLabel*>(u"lblStatus"_s)->text(), u"Загрузка данных ..."_s);
    splash.HideSplashScreen();
    // The host gives up the form on hiding, so the form pointer taken above must not be used from
    // here on.
    EXPECT_EQ(splash.SplashForm(), nullptr);
    splash.UpdateStatusStr(u"Создание меню: 1/2"_s);  // does nothing after the hide
    EXPECT_EQ(splash.SplashForm(), nullptr);
  }
}

TEST(SplashScreenTest, ManyTextsInARowKeepTheLastAndPaintAtMostOncePerInterval) {
  // Counts paint events and returns false, so the label still handles them and really paints.
  struct TPaintCounter : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* AnEvent) override {
      if (AnEvent->type() == QEvent::Paint) ++Paints;
      return false;
    }
  };
  TSplashScreenHost splash;
  splash.ShowSplashScreen({});
  QLabel* status = splash.SplashForm()->findChild<QLabel*>(u"lblStatus"_s);
  ASSERT_NE(status, nullptr);
  TPaintCounter counter;
  // Installed after the splash is shown, so the first painting is not counted. The counter is
  // destroyed before the splash, and Qt drops a destroyed filter by itself.
  status->installEventFilter(&counter);
  for (int i = 1; i <= 20; ++i) splash.UpdateStatusStr(u"Создание меню: %1/20"_s.arg(i));
  EXPECT_EQ(status->text(), u"Создание меню: 20/20"_s);
  // The first text paints at once; the other nineteen arrive within the interval and only replace
  // the text. The loop therefore has to finish inside one interval.
  EXPECT_EQ(counter.Paints, 1);
  QTest::qWait(TSplashScreenHost::KRepaintInterval + 10);  // the pending texts painted meanwhile
  const int painted = counter.Paints;
  EXPECT_GE(painted, 2);
  splash.UpdateStatusStr(u"Загрузка данных ..."_s);
  // The interval has passed, so this text paints before the call returns; no events are processed
  // in between.
  EXPECT_EQ(counter.Paints, painted + 1);
}

}  // namespace
