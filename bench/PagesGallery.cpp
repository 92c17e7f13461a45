// The reference-book pages in the main window over a generated installation: opens the pages named by
// their books and saves a screenshot of each, for a look.
//
//   ovl_bench_generate --scale small --database /tmp/ovl-small.sqlite
//   xvfb-run -a -s "-screen 0 1366x768x24" ovl_pages_gallery --database /tmp/ovl-small.sqlite
//       --pages TOVLOrganizations,TOVLPanelNames --screenshot /tmp/page      (one command line)
//   -> /tmp/page-TOVLOrganizations.png, /tmp/page-TOVLPanelNames.png

#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "ClassifierScreens/OVLSimpleClassifierPagesU.h"
#include "Common/OVLCoreU.h"
#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLPageFormControllerU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "platform/db/OVLDbConnection.h"  // the core holds a connection
#include "platform/messages/OVLMessageService.h"
#include "platform/widgets/OVLNavigationBar.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTextStream err(stderr);
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  const QStringList arguments = application.arguments();
  if (!OVLBenchLoadInstallation(arguments, err)) return 1;
  RegisterShellClasses();
  RegisterClassifierScreensClasses();

  auto window = std::make_unique<TMainForm>();
  window->resize(1340, 740);
  window->show();
  const QStringList books = OVLBenchArgument(arguments, u"--pages"_s, u"TOVLOrganizations"_s).split(u',');
  const QString screenshot = OVLBenchArgument(arguments, u"--screenshot"_s, u"page"_s);
  QTimer::singleShot(300, [&] {
    for (const QString& book : books) {
      for (const TOVLSimplePageDescriptor& d : OVLSimplePageDescriptors()) {
        if (d.BookClass->Name() != book) continue;
        // The page's link is shown selected in its group of the navigation bar.
        if (auto* bar = window->findChild<TOVLNavigationBar*>())
          for (int group = 0; group < 4 * bar->GroupCount(); ++group)
            for (int link : bar->GroupItems(group))
              if (bar->ItemCaption(link) == d.Caption) bar->SelectItem(link);
        OVLPageFormController()->ActivatePage(d.PageClass);
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        window->grab().save(screenshot + u"-"_s + book + u".png"_s);
      }
    }
    application.quit();
  });
  const int result = application.exec();
  window.reset();
  OVLCore()->ShutDownDB();
  return result;
}
