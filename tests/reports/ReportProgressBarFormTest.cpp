// The progress window the screens show while a report is built.

#include "Reports/OVLReportProgressBarFormU.h"

#include <QApplication>
#include <QProgressBar>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the real progress window behind the shared progress service. SetUp registers it as the
// service's view; the test then feeds the service and reads the result off the widget. The service
// outlives a test, so TearDown frees it first and takes the factory away afterwards.
class ReportProgressBarFormTest : public ::testing::Test {
 protected:
  void SetUp() override { OVLRegisterReportProgressBarForm(); }
  void TearDown() override {
    TOVLReportProgressBar::ReleaseInstance();
    TOVLReportProgressBar::SetViewFactory({});
  }
  static TReportProgressBarWidget* Widget() {
    return dynamic_cast<TReportProgressBarWidget*>(OVLReportProgressBar()->GetProgressBarForm()->GetView());
  }
};

TEST_F(ReportProgressBarFormTest, ShowsCaptionAndPostedPositionAndCannotBeClosed) {
  OVLReportProgressBar()->ShowProgressBar(u"Формирование отчёта"_s);
  TReportProgressBarWidget* widget = Widget();
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(widget->windowTitle(), u"Формирование отчёта"_s);
  auto* bar = widget->findChild<QProgressBar*>(u"pbProgress"_s);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->maximum(), 100);

  // Half of the band from 20 to 70: 20 + 0.5 * 50 = 45.
  OVLReportProgressBar()->SetProgress(5, 10, 20, 70);
  // The position travels as a posted event, so the bar moves only when it is delivered.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(bar->value(), 45);

  // Neither close() nor Escape may hide the window.
  EXPECT_FALSE(widget->close());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(widget, &escape);
  EXPECT_TRUE(widget->isVisible());

  if (!qEnvironmentVariableIsEmpty("OVL_SCREENSHOT_DIR"))
    widget->grab().save(qEnvironmentVariable("OVL_SCREENSHOT_DIR") + u"/report-progress.png"_s);
  OVLReportProgressBar()->HideProgressBar();
  EXPECT_FALSE(OVLReportProgressBar()->GetIsWorking());
}

}  // namespace
