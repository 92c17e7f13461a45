// Opening the complex book pages (energy objects, primary equipment, device functions, devices) in the
// main window over a generated installation, and switching each page through its tabs and back to the
// first one, then selecting an item. Every tab switch refills the views, so its time grows with the book.
//
//   ovl_bench_generate --scale large --database /tmp/ovl-large.sqlite
//   QT_QPA_PLATFORM=offscreen ovl_complex_pages_bench --database /tmp/ovl-large.sqlite [--page 1..4] [--runs
//   N]
//
// Target: a tab switch and the opening of a page within 300 ms on the "large" installation.

#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "ClassifierScreens/OVLComplexClassifierPageFormU.h"
#include "ClassifierScreens/OVLEnergyObjectsClassifierFormU.h"
#include "ClassifierScreens/OVLPrimaryEquipmentClassifierFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentClassifierFormU.h"
#include "ClassifierScreens/OVLSecondEquipmentPanelClassifierFormU.h"
#include "Common/OVLCoreU.h"
#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"
#include "OVLBenchTiming.h"
#include "Shell/CustomFilterFormU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLTreeList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

void Settle() {
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

double Elapsed(const QElapsedTimer& ATimer) { return static_cast<double>(ATimer.nsecsElapsed()) / 1e6; }

// Opens the page ARuns times (closing it in between), each time switching it through every tab and back
// to the first one; then selects an item. Prints min / median of each step, then of two parts of them
// timed alone at the end of each run: the refill of every view of the page (the data side of the switches
// and of the opening, without the trees' expanding; a switch refills the view shown, the others when they
// are next shown or asked for) and the reset of its filter panel (part of the opening).
template <class TPage>
void Measure(QTextStream& AOut, int ARuns) {
  std::vector<double> opens;
  std::vector<std::vector<double>> tabs;
  std::vector<double> selects;
  std::vector<double> refills;
  std::vector<double> panels;
  for (int run = 0; run < ARuns; ++run) {
    if (run > 0) {
      OVLPageFormController()->CloseActivePage();
      Settle();
    }
    QElapsedTimer timer;
    timer.start();
    OVLPageFormController()->ActivatePage(TPage::ClassInfo());
    auto* page = dynamic_cast<TPage*>(OVLPageFormController()->GetActivePage());
    if (!page) return;
    Settle();
    opens.push_back(Elapsed(timer));
    const int count = page->Tabs()->count();
    tabs.resize(static_cast<size_t>(count));
    for (int step = 1; step <= count; ++step) {
      const int tab = step % count;
      timer.restart();
      page->Tabs()->setCurrentIndex(tab);
      Settle();
      tabs[static_cast<size_t>(tab)].push_back(Elapsed(timer));
    }
    // Selecting an item fills the edit form beside the view, with its selection lists.
    if (TBaseClassifier* book = page->GetClassifier(); book && book->GetItemCount() > 1) {
      timer.restart();
      page->Select(book->GetItem(1), nullptr, true, 0);
      Settle();
      selects.push_back(Elapsed(timer));
    }
    // The refill alone: no tree opens its nodes again at the reset (the filter pass does that after it).
    // The trees of hidden tabs refill when asked for: each is asked, so every view is refilled.
    const QList<TOVLTreeList*> trees = page->template findChildren<TOVLTreeList*>();
    for (TOVLTreeList* tree : trees) tree->HoldExpandRestore(true);
    timer.restart();
    page->UpdateDataSources();
    for (int i = 0; i < page->GetTreeCount(); ++i) page->TreeSource(i);
    refills.push_back(Elapsed(timer));
    for (TOVLTreeList* tree : trees) tree->HoldExpandRestore(false);
    if (TCustomFilterForm* panel =
            OVLPageFormController()->GetFilterFormByServicedClass(page->GetServicedClass())) {
      // Held as at the opening: the page's UpdateUI filters right after.
      page->SetFilterHeld(true);
      timer.restart();
      panel->PrepareFilter();
      panels.push_back(Elapsed(timer));
      page->SetFilterHeld(false);
    }
    page->UpdateUI();
    Settle();
  }
  AOut << TPage::ClassInfo()->Name() << " (min / median of " << ARuns << "): open " << MinMedianText(opens);
  for (size_t tab = 0; tab < tabs.size(); ++tab) AOut << ", tab " << tab << " " << MinMedianText(tabs[tab]);
  if (!selects.empty()) AOut << ", select " << MinMedianText(selects);
  AOut << "; refill " << MinMedianText(refills);
  if (!panels.empty()) AOut << ", filter panel " << MinMedianText(panels);
  AOut << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTextStream err(stderr);
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  if (!OVLBenchLoadInstallation(application.arguments(), err)) return 1;
  RegisterShellClasses();
  RegisterClassifierScreensClasses();
  {
    auto window = std::make_unique<TMainForm>();
    window->resize(1366, 768);
    window->show();
    Settle();
    QTextStream out(stdout);
    // --page N measures only the N-th of the four pages; --runs N opens each N times (3 by default).
    const int only = OVLBenchArgument(application.arguments(), u"--page"_s, QString()).toInt();
    const int runs = std::max(1, OVLBenchArgument(application.arguments(), u"--runs"_s, u"3"_s).toInt());
    if (only == 0 || only == 1) Measure<TOVLEnergyObjectsClassifierForm>(out, runs);
    if (only == 0 || only == 2) Measure<TOVLPrimaryEquipmentClassifierForm>(out, runs);
    if (only == 0 || only == 3) Measure<TOVLSecondEquipmentClassifierForm>(out, runs);
    if (only == 0 || only == 4) Measure<TOVLSecondEquipmentPanelClassifierForm>(out, runs);
  }
  OVLCore()->ShutDownDB();
  return 0;
}
