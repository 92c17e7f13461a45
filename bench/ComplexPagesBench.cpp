// Opening the complex book pages (energy objects, primary equipment, device functions, devices) in the
// main window over a generated installation, and switching each page through its tabs and back to the
// first one. Every tab switch refills the views, so its time grows with the book.
//
//   ovl_bench_generate --scale large --database /tmp/ovl-large.sqlite
//   QT_QPA_PLATFORM=offscreen ovl_complex_pages_bench --database /tmp/ovl-large.sqlite [--page 1..4]
//
// Target: a tab switch within 1 s on the "large" installation.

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
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/messages/OVLMessageService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

void Settle() {
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

template <class TPage>
void Measure(QTextStream& AOut) {
  QElapsedTimer timer;
  timer.start();
  OVLPageFormController()->ActivatePage(TPage::ClassInfo());
  auto* page = dynamic_cast<TPage*>(OVLPageFormController()->GetActivePage());
  if (!page) return;
  Settle();
  AOut << TPage::ClassInfo()->Name() << ": open " << timer.elapsed() << " ms";
  const int count = page->Tabs()->count();
  for (int step = 1; step <= count; ++step) {
    const int tab = step % count;
    timer.restart();
    page->Tabs()->setCurrentIndex(tab);
    Settle();
    AOut << ", tab " << tab << " " << timer.elapsed() << " ms";
  }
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
    // --page N measures only the N-th of the four pages.
    const int only = OVLBenchArgument(application.arguments(), u"--page"_s, QString()).toInt();
    if (only == 0 || only == 1) Measure<TOVLEnergyObjectsClassifierForm>(out);
    if (only == 0 || only == 2) Measure<TOVLPrimaryEquipmentClassifierForm>(out);
    if (only == 0 || only == 3) Measure<TOVLSecondEquipmentClassifierForm>(out);
    if (only == 0 || only == 4) Measure<TOVLSecondEquipmentPanelClassifierForm>(out);
  }
  OVLCore()->ShutDownDB();
  return 0;
}
