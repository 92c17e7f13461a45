// The card editor over a generated installation, opened on the card with the most function cards, each
// tab saved as a screenshot for a look.
//
//   ovl_bench_generate --scale small --database /tmp/ovl-small.sqlite
//   xvfb-run -a -s "-screen 0 1366x768x24" ovl_event_card_editor_gallery --database /tmp/ovl-small.sqlite
//       --screenshot /tmp/editor                         (one command line; /tmp/editor-<tab>.png)

#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "Common/OVLCoreU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLEventCardLocksManagerU.h"
#include "EventScreens/OVLEventCardEdValueFormU.h"
#include "EventScreens/OVLEventScreensRegistrationU.h"
#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"
#include "Shell/OVLShellRegistrationU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/messages/OVLMessageService.h"

#include <QApplication>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

// Picks one card from the loaded book, opens it in the editor and walks the tabs from the event
// loop: a chain of single-shot timers sets a tab, waits, grabs the editor and goes on to the next
// index, quitting once the names run out. What the callbacks capture by reference lives in this
// function, which stays in exec while they run. The exit code is 1 when the installation fails to
// load or holds no card.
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

  TOVLEventCard* card = nullptr;
  for (const auto& item : ClassifiersController()->Get<TOVLEventCards>()->Items()) {
    auto* candidate = static_cast<TOVLEventCard*>(item.get());
    // Strictly greater keeps the first of several equal cards; the null test lets a card without
    // function cards be chosen too.
    if (!card || candidate->GetFunctionCards().GetCount() > card->GetFunctionCards().GetCount())
      card = candidate;
  }
  if (!card) {
    err << "the installation has no event card\n";
    return 1;
  }
  const bool locked = TOVLEventCardLocksManager::TryOpenEventCard(card->GetID());
  auto* editor = new TOVLEventCardEdValueForm(nullptr, card, false, false);
  editor->SetCanEditCard(locked);
  editor->resize(1280, 740);
  editor->show();
  const QString screenshot = OVLBenchArgument(arguments, u"--screenshot"_s, QString());
  const QStringList names{u"main"_s, u"functions"_s, u"devices"_s, u"complexes"_s};
  // A lambda cannot name itself, so the step calls itself through this pointer.
  auto shoot = std::make_shared<std::function<void(int)>>();
  *shoot = [&, shoot](int ATab) {
    if (ATab >= names.size()) {
      application.quit();
      return;
    }
    editor->Pages()->setCurrentIndex(ATab);
    // ATab is copied because the outer call has returned when the timer fires; the 400 ms let the
    // event loop lay out and paint the tab before the grab.
    QTimer::singleShot(400, [&, shoot, ATab] {
      if (!screenshot.isEmpty()) editor->grab().save(screenshot + u'-' + names[ATab] + u".png"_s);
      (*shoot)(ATab + 1);
    });
  };
  QTimer::singleShot(600, [shoot] { (*shoot)(0); });
  const int result = application.exec();
  for (const TMessage& message : sink->Messages()) err << message.Text << '\n';
  delete editor;
  OVLCore()->ShutDownDB();
  return result;
}
