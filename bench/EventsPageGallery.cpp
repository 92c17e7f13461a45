// The main window over a generated installation, opened on the events page with both filter panels,
// a filter typed into each and a card focused; saves a screenshot for a look.
//
//   ovl_bench_generate --scale small --database /tmp/ovl-small.sqlite
//   xvfb-run -a -s "-screen 0 1366x768x24" ovl_events_page_gallery --database /tmp/ovl-small.sqlite
//       --screenshot /tmp/events.png                     (one command line)

#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "Common/OVLCoreU.h"
#include "EventScreens/OVLEventCardClassifierExtendedFilterFormU.h"
#include "EventScreens/OVLEventCardClassifierFilterFormU.h"
#include "EventScreens/OVLEventCardClassifierPageFormU.h"
#include "EventScreens/OVLEventScreensRegistrationU.h"
#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLGridView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

// Shows the main window, then drives it from three nested single-shot timers while the event loop
// runs: filters after 500 ms, the focused row 1500 ms later, the screenshot after another 300 ms,
// about 2.3 s in all. Each timer starts inside the one before it, which fixes the order and leaves
// the loop free to work in between. Without --screenshot nothing calls quit, and the window stays
// open until it is closed.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTextStream err(stderr);
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  const QStringList arguments = application.arguments();
  if (!OVLBenchLoadInstallation(arguments, err)) return 1;
  RegisterShellClasses();
  RegisterClassifierScreensClasses();
  RegisterEventScreensClasses();
  RegisterShellServices();

  auto* window = new TMainForm;
  window->resize(1366, 740);
  window->show();
  const QString screenshot = OVLBenchArgument(arguments, u"--screenshot"_s, QString());
  // The references to main's locals stay valid because exec() below keeps main from returning
  // while the timers run.
  QTimer::singleShot(500, [&] {
    TOVLPageFormController* controller = OVLPageFormController();
    TCustomPageForm* events = controller->GetPageByServicedClass(TOVLEventCards::ClassInfo());
    if (controller->GetActivePage() != events) controller->ActivatePage(events);
    // The cast gives null when there is no filter page or it is of another type, and the field is
    // then left alone.
    if (auto* filter = dynamic_cast<TOVLEventCardFilterForm*>(controller->GetActiveFilterPage()))
      filter->dtStartDate->setText(u"01.01.2016"_s);
    if (auto* extended =
            dynamic_cast<TOVLEventCardExtendedFilterForm*>(controller->GetActiveExtendedFilterPage())) {
      extended->cbDescriptionConditions->setCurrentIndex(0);
      extended->mDescriptionSearchText->setPlainText(u"защиты\nреле"_s);
    }
    // events is captured by value: it is a local of the outer lambda, which has returned long
    // before this timer fires.
    QTimer::singleShot(1500, [&, events] {
      if (auto* page = dynamic_cast<TOVLEventCardClassifierForm*>(events)) {
        page->grdViewEventCard->setFocus();
        page->grdViewEventCard->SetFocusedRowIndex(2);
      }
      QTimer::singleShot(300, [&] {
        if (!screenshot.isEmpty()) {
          window->grab().save(screenshot);
          // Ends exec() with result 0, which becomes the exit code after the cleanup below.
          application.quit();
        }
      });
    });
  });
  const int result = application.exec();
  delete window;
  OVLCore()->ShutDownDB();
  return result;
}
