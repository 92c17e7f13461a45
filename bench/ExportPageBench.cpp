// ovl_export_page_bench: the export page «Экспорт» over a generated installation, as a user exports
// everything: every tab shown and "Выделить все" on it, then the export written from the page (its worker
// and progress bar). In the same run the same marks are written straight through the export helper, the
// preparers and then the writer on this thread, as the exchange write bench does: the page's export
// should take at most 1.1 times that.
//
//   ovl_bench_generate --scale large --database /tmp/ovl-large.sqlite
//   QT_QPA_PLATFORM=offscreen ovl_export_page_bench --database /tmp/ovl-large.sqlite [--output /tmp/x.xml]
//   [--runs N]
//
// The files (1.7 GB each for the large installation) are removed afterwards.

#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "Common/OVLCoreU.h"
#include "EventScreens/OVLEventScreensRegistrationU.h"
#include "ExchangeScreens/OVLExchangeScreensRegistrationU.h"
#include "ExchangeScreens/OVLExportFormU.h"
#include "Export/OVLXMLProcessorsU.h"
#include "Import/OVLExchangeRegistrationU.h"
#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"
#include "OVLBenchTiming.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "platform/messages/OVLMessageService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTextStream>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

void Settle() {
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

double Elapsed(const QElapsedTimer& ATimer) { return static_cast<double>(ATimer.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTextStream err(stderr);
  QTextStream out(stdout);
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  const QStringList arguments = application.arguments();
  if (!OVLBenchLoadInstallation(arguments, err)) return 1;
  const QString output = OVLBenchArgument(arguments, u"--output"_s, u"/tmp/ovl-export-page-bench.xml"_s);
  const int runs = std::max(1, OVLBenchArgument(arguments, u"--runs"_s, u"1"_s).toInt());
  RegisterShellClasses();
  RegisterClassifierScreensClasses();
  RegisterEventScreensClasses();
  RegisterExchangeClasses();
  RegisterExchangeScreensClasses();
  {
    auto window = std::make_unique<TMainForm>();
    window->resize(1366, 768);
    window->show();
    Settle();
    QElapsedTimer timer;
    timer.start();
    OVLPageFormController()->ActivatePage(TOVLExportForm::ClassInfo());
    auto* form = dynamic_cast<TOVLExportForm*>(OVLPageFormController()->GetActivePage());
    if (!form) {
      err << "error: the export page did not open\n";
      return 1;
    }
    Settle();
    out << "page opened: " << Elapsed(timer) << " ms\n" << Qt::flush;
    // Every tab shown and checked, as the user does it; the page's own filter panel starts empty.
    timer.restart();
    for (int tab = 0; tab < form->pcMain->count(); ++tab) {
      form->pcMain->setCurrentIndex(tab);
      Settle();
      TOVLExportItemsChecker::IterateAllItems(ctCheck);
    }
    out << "every tab shown and checked: " << Elapsed(timer) << " ms, "
        << OVLExportHelper()->GetExportedObjectCount() << " objects marked\n"
        << Qt::flush;

    std::vector<double> direct, page;
    qint64 size = 0;
    for (int run = 0; run < runs; ++run) {
      // The helper alone: the preparers, then the writer, on this thread.
      timer.restart();
      const QList<const TObject*> objects = OVLExportHelper()->PrepareExportSnapshot();
      const double prepareMs = Elapsed(timer);
      TOVLExportHelper::WriteExportFile(output, objects, TOVLXMLProducer::ReadVersionInfo());
      direct.push_back(Elapsed(timer));
      size = QFileInfo(output).size();
      QFile::remove(output);
      out << "helper: prepare " << prepareMs << " ms, prepare + write " << direct.back() << " ms, "
          << objects.size() << " objects, " << QString::number(double(size) / 1e6, 'f', 1) << " MB\n"
          << Qt::flush;
      // The page: the same marks, its worker writing while the window stays live.
      timer.restart();
      form->ExportToFile(output);
      page.push_back(Elapsed(timer));
      QFile::remove(output);
      out << "page export: " << page.back() << " ms\n" << Qt::flush;
    }
    const double best = *std::min_element(direct.begin(), direct.end());
    out << "helper (min / median): " << MinMedianText(direct) << ", page: " << MinMedianText(page)
        << ", ratio of the minima: "
        << QString::number(best > 0 ? *std::min_element(page.begin(), page.end()) / best : 0.0, 'f', 2)
        << " (goal at most 1.10)\n";
    OVLPageFormController()->CloseActivePage();
  }
  OVLCore()->ShutDownDB();
  return 0;
}
