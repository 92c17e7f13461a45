// The events page over a generated installation, end to end with the view offscreen (model, proxy and
// view, repaint included): opening the page, applying a combined filter (a year's dates, two voltages,
// three estimations, two words of the description), removing it, and sorting by every column.
//
//   ovl_bench_generate --scale large --database /tmp/ovl-large.sqlite
//   ovl_events_page_bench --database /tmp/ovl-large.sqlite          one line per step, "(over 300 ms)"
//   LANG=ru_RU.UTF-8 ovl_events_page_bench --database ...           with Russian collation

#include "Classifiers/OVLEstimationClassifierU.h"
#include "Classifiers/OVLVoltageClassifierU.h"
#include "Common/OVLCoreU.h"
#include "EventCards/OVLEventCardDataProviderU.h"
#include "EventScreens/OVLEventCardClassifierPageFormU.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLGridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Times each step as the work itself, the events it posts and a forced repaint of both grids. The
// main function loads the installation, builds one page and hands lambdas to step, which runs them
// through Measure, keeps the largest time and passes the result to Report with the row count of
// the card grid. The steps share that page, so their order matters: each starts from the filter
// and sorting the one before it left.
qint64 Measure(TOVLEventCardClassifierForm* APage, const std::function<void()>& AStep) {
  QElapsedTimer timer;
  timer.start();
  AStep();
  QCoreApplication::processEvents();
  // repaint() paints before it returns; update() would only post a request, and its cost could
  // fall outside the timed span.
  APage->grdViewEventCard->viewport()->repaint();
  APage->grdViewFunctionCard->viewport()->repaint();
  return timer.elapsed();
}

void Report(QTextStream& AOut, const QString& AName, qint64 AMs, int AListed) {
  // Padding never cuts: a name longer than 40 characters pushes its figures to the right. The mark
  // needs more than 300, so a step of exactly 300 ms goes unmarked.
  AOut << "  " << AName.leftJustified(40) << QString::number(AMs).rightJustified(6) << " ms  "
       << QString::number(AListed).rightJustified(7) << " cards" << (AMs > 300 ? "  (over 300 ms)" : "")
       << "\n"
       << Qt::flush;
}

template <class TBook>
TOVLCriterionList FirstItems(int ACount) {
  TOVLCriterionList list;
  const TBook* book = ClassifiersController()->Get<TBook>();
  // Stops at the end of the book too, so the list can be shorter than ACount: a book of two items
  // asked for three gives two.
  for (int i = 0; i < book->GetCount() && list.GetCount() < ACount; ++i) list.AddItem(book->GetItem(i));
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin while being constructed. A
  // value already in the environment wins, so the run can be watched on a real display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  if (!OVLBenchLoadInstallation(application.arguments(), err)) return 1;
  const int cards = ClassifiersController()->Get<TOVLEventCards>()->GetCount();
  out << "events page over " << cards << " event cards\n";

  TOVLEventCardClassifierForm* page = nullptr;
  // Reads page through a reference, so it may be called only once the page has been created below.
  const auto listed = [&] { return page->grdViewEventCard->RowCount(); };
  {
    QElapsedTimer timer;
    timer.start();
    page = new TOVLEventCardClassifierForm();
    page->resize(1300, 700);
    page->UpdateData(false);
    page->UpdateUI();
    page->show();
    QCoreApplication::processEvents();
    page->grdViewEventCard->viewport()->repaint();
    // Reported directly and not through step, so the opening time does not count towards the
    // slowest step.
    Report(out, u"open the page, every card listed"_s, timer.elapsed(), listed());
  }

  // Both lists are handed over by address and live until main returns, longer than the page.
  const TOVLCriterionList voltages = FirstItems<TOVLVoltageClassifier>(2);
  const TOVLCriterionList estimations = FirstItems<TOVLEstimations>(3);
  const auto combined = [&] {
    page->FFilterData->SetStartDate(TDateTime::EncodeDate(2020, 1, 1));
    page->FFilterData->SetEndDate(TDateTime::EncodeDate(2020, 12, 31));
    page->FFilterData->SetVoltage(&voltages);
    page->FFilterData->SetNeedCorrect(true);
    page->FFilterData->SetEnabled(true);
    page->FExtendedFilterData->SetEstimation(&estimations);
    page->FExtendedFilterData->SetDescriptionFilterString(u"реле защит"_s);
    page->FExtendedFilterData->SetDescriptionFilterMode(TStringFilterMode::ContainsAnyWord);
    page->FExtendedFilterData->SetEnabled(true);
    page->ApplyFilter();
  };
  const auto none = [&] {
    // Only switches the filters off; the values set by combined stay in them.
    page->FFilterData->SetEnabled(false);
    page->FExtendedFilterData->SetEnabled(false);
    page->ApplyFilter();
  };
  qint64 worst = 0;
  const auto step = [&](const QString& AName, const std::function<void()>& AWork) {
    const qint64 ms = Measure(page, AWork);
    worst = std::max(worst, ms);
    Report(out, AName, ms, listed());
  };
  step(u"apply the combined filter"_s, combined);
  step(u"remove it"_s, none);
  // Runs with the filter removed, so the sorts cover the whole list. The last column's sorting
  // stays on for the filter step after the loop.
  for (int column = 0; column < TOVLEventCardGridDataSource::ColumnCount; ++column)
    step(u"sort by \"%1\""_s.arg(page->dsEventCard->headerData(column, Qt::Horizontal).toString()),
         [&] { page->grdViewEventCard->sortByColumn(column, Qt::AscendingOrder); });
  step(u"apply the combined filter, sorted"_s, combined);
  step(u"sort the filtered cards, descending"_s, [&] {
    page->grdViewEventCard->sortByColumn(TOVLEventCardGridDataSource::clmnDescription, Qt::DescendingOrder);
  });
  step(u"remove it, sorted"_s, none);
  out << "slowest step " << worst << " ms" << (worst > 300 ? " (over 300 ms)" : "") << "\n";

  // The page has no parent to delete it, and as a widget it has to go before the QApplication
  // does.
  delete page;
  OVLCore()->ShutDownDB();
  return 0;
}
