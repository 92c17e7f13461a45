// The progress service: positions computed with banker's rounding and delivered to the window thread.

#include "Reports/OVLReportProgressBarU.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Records what reaches the view and on which thread.
struct TViewLog {
  // One entry for each call, so a position that is skipped as unchanged can be noticed.
  QList<int> Positions;
  // Runs parallel to Positions: the thread each one arrived on.
  QList<QThread*> Threads;
  QStringList Captions;
  int Shown = 0;
};

class TRecordingView final : public IReportProgressView {
 public:
  // Only refers to the log. The view goes when its window is freed, and the log must still be
  // readable then.
  explicit TRecordingView(TViewLog& ALog) : FLog(ALog) {}
  void SetCaption(const QString& ACaption) override { FLog.Captions.append(ACaption); }
  void SetPosition(int APosition) override {
    FLog.Positions.append(APosition);
    FLog.Threads.append(QThread::currentThread());
  }
  void ShowView() override { ++FLog.Shown; }
  void HideView() override {}

 private:
  TViewLog& FLog;
};

class ReportProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory captures the fixture, so it must not outlive the test.
    TOVLReportProgressBar::SetViewFactory([this] { return std::make_unique<TRecordingView>(Log); });
  }
  void TearDown() override {
    // The instance goes first, because its view still writes to Log; only then is the factory
    // cleared.
    TOVLReportProgressBar::ReleaseInstance();
    TOVLReportProgressBar::SetViewFactory({});
  }
  // The position the window shows once the posted events are delivered.
  static int Delivered() {
    // Positions come as posted events. Without this the getter would still give the old one.
    QCoreApplication::sendPostedEvents();
    return OVLReportProgressBar()->GetProgressBarForm()->GetPosition();
  }
  TViewLog Log;
};

struct TBandCase {
  // Current out of Total, mapped into the band From to To.
  float Current, Total, From, To;
  int Expected;
};

class ProgressBandTest : public ReportProgressTest, public ::testing::WithParamInterface<TBandCase> {};

TEST_P(ProgressBandTest, PositionWithinTheBand) {
  const TBandCase& c = GetParam();
  OVLReportProgressBar()->ShowProgressBar(u"Формирование отчёта"_s);
  // Moves the position away from its starting 0, so a case that expects 0 proves that 0 was really
  // set.
  OVLReportProgressBar()->SetProgress(99);
  OVLReportProgressBar()->SetProgress(c.Current, c.Total, c.From, c.To);
  EXPECT_EQ(Delivered(), c.Expected);
}

// 5 of 10 in the band 20 to 70 gives 20 + 25 = 45. A total of 0 gives 0, not the start of the
// band. Halves go to the even neighbour, which is why 2.5 goes down and 7.5 goes up.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressBandTest,
                         ::testing::Values(TBandCase{5, 10, 20, 70, 45}, TBandCase{5, 0, 20, 70, 0},
                                           TBandCase{1, 4, 0, 10, 2},  // 2.5 -> 2
                                           TBandCase{3, 4, 0, 10, 8},  // 7.5 -> 8
                                           TBandCase{1, 3, 0, 100, 33}));

struct TPercentCase {
  float Percent, From, To;
  int Expected;
};

class ProgressPercentTest : public ReportProgressTest, public ::testing::WithParamInterface<TPercentCase> {};

TEST_P(ProgressPercentTest, StepPercentMappedIntoItsBand) {
  const TPercentCase& c = GetParam();
  OVLReportProgressBar()->ShowProgressBar(u"Формирование отчёта"_s);
  OVLReportProgressBar()->SetProgress(99);
  // With three arguments the first is already a percentage and the other two are the band.
  OVLReportProgressBar()->SetProgress(c.Percent, c.From, c.To);
  EXPECT_EQ(Delivered(), c.Expected);
}

// 50 percent of the band 1 to 20 is 1 + 9.5 = 10.5, and of 0 to 23 it is 11.5; both go to the even
// neighbour. 100 percent lands exactly on the end of the band.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressPercentTest,
                         ::testing::Values(TPercentCase{50, 1, 20, 10},  // 10.5 -> 10
                                           TPercentCase{100, 1, 20, 20},
                                           TPercentCase{50, 0, 23, 12}));  // 11.5 -> 12

TEST_F(ReportProgressTest, CallsWithoutAWindowDoNothing) {
  OVLReportProgressBar()->SetProgress(5, 10, 20, 70);
  OVLReportProgressBar()->SetProgress(50);
  OVLReportProgressBar()->SetMessage(u"Страница %d"_s, {2});
  // Delivers whatever might have been posted, so the empty log below means that nothing was sent.
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(OVLReportProgressBar()->GetIsWorking());
  EXPECT_TRUE(Log.Positions.isEmpty());
  EXPECT_TRUE(Log.Captions.isEmpty());
}

TEST_F(ReportProgressTest, ShowSetsTheCaptionAndStartsAtZero) {
  OVLReportProgressBar()->ShowProgressBar(u"Загрузка параметров"_s);
  EXPECT_TRUE(OVLReportProgressBar()->GetIsWorking());
  EXPECT_EQ(Log.Shown, 1);
  EXPECT_EQ(OVLReportProgressBar()->GetProgressBarForm()->GetCaption(), u"Загрузка параметров"_s);
  OVLReportProgressBar()->SetMessage(u"Подготовка страницы %d"_s, {3});
  // The caption changes at once, with no events delivered in between.
  EXPECT_EQ(OVLReportProgressBar()->GetProgressBarForm()->GetCaption(), u"Подготовка страницы 3"_s);
  EXPECT_EQ(Delivered(), 0);
  // Positions beyond the bar keep it full; an unchanged position is not set again.
  OVLReportProgressBar()->SetProgress(130);
  OVLReportProgressBar()->SetProgress(100);
  EXPECT_EQ(Delivered(), 100);
  // 130 is cut to 100 and the second 100 changes nothing, so one entry remains. The starting 0
  // never reached the view either.
  EXPECT_EQ(Log.Positions, QList<int>({100}));
  OVLReportProgressBar()->HideProgressBar();
  EXPECT_FALSE(OVLReportProgressBar()->GetIsWorking());
}

TEST_F(ReportProgressTest, APositionFromAWorkerArrivesOnTheWindowThread) {
  OVLReportProgressBar()->ShowProgressBar(u"Формирование отчёта"_s);
  // Clears out what showing the window may have posted, so that only the worker's position is left
  // to arrive.
  QCoreApplication::sendPostedEvents();
  std::thread worker([] { OVLReportProgressBar()->SetProgress(5, 10, 20, 70); });
  // After the join the worker has done all it will do, so the check below does not depend on
  // timing.
  worker.join();
  EXPECT_TRUE(Log.Positions.isEmpty());  // nothing touched the window from the worker
  EXPECT_EQ(Delivered(), 45);
  EXPECT_EQ(Log.Positions, QList<int>({45}));
  EXPECT_EQ(Log.Threads, QList<QThread*>({QThread::currentThread()}));
}

TEST_F(ReportProgressTest, APositionPostedBeforeTheWindowWasFreedIsLost) {
  OVLReportProgressBar()->ShowProgressBar(u"Формирование отчёта"_s);
  OVLReportProgressBar()->SetProgress(40);
  // Frees the window while the 40 is still waiting in the event queue; the event must go with it.
  OVLReportProgressBar()->HideProgressBar();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(Log.Positions.isEmpty());
  OVLReportProgressBar()->ShowProgressBar(u"Формирование отчёта"_s);
  // The new window starts at 0: the late 40 does not reach it.
  EXPECT_EQ(Delivered(), 0);
}

}  // namespace
