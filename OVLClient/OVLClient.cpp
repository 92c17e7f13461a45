#include "Common/CommonClassesU.h"
#include "Common/ExceptionLoggerU.h"
#include "Common/FileLoggerU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLUserSettingsU.h"
#include "ModelServices/OVLModelRegistrationU.h"
#include "ClassifierScreens/OVLClassifierScreensRegistrationU.h"
#include "EventScreens/OVLEventScreensRegistrationU.h"
#include "ExchangeScreens/OVLExchangeScreensRegistrationU.h"
#include "Import/OVLExchangeRegistrationU.h"
#include "Reports/OVLReportRegistrationU.h"
#include "Shell/OVLMainFormU.h"
#include "Shell/OVLShellRegistrationU.h"
#include "Shell/OVLShellServicesU.h"
#include "platform/db/OVLDbConnection.h"  // the core holds a connection
#include "platform/messages/OVLWidgetFileDialogSink.h"
#include "platform/messages/OVLWidgetMessageSink.h"
#include "platform/widgets/OVLFieldRules.h"
#include "platform/widgets/OVLWidgetStrings.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <memory>

#ifndef OVL_FILE_VERSION
#define OVL_FILE_VERSION "0.0.0.0"
#endif

namespace {

// Exceptions that escape an event handler reach the application's exception handler (logged with their
// whole stack and shown) instead of ending the program.
class TOVLApplication final : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* AReceiver, QEvent* AEvent) override {
    try {
      return QApplication::notify(AReceiver, AEvent);
    } catch (...) {
      TApplicationExceptions::HandleCurrentException();
      return false;
    }
  }
};

// The exception log of the run.
std::unique_ptr<TExceptionLogger> ExceptionLogger;

// "." is the decimal separator for the whole run, whatever the system says: for Qt's default locale
// (widgets, QLocale conversions) and for the C library.
void FixDecimalSeparator() {
  std::setlocale(LC_NUMERIC, "C");
  QLocale numbers = QLocale::c();
  numbers.setNumberOptions(QLocale::OmitGroupSeparator);
  QLocale::setDefault(numbers);
}

// Test harness only: OVL_TEST_QUIT_AFTER_MS=<n> closes the client n ms after its message loop started,
// so a headless test can check a whole start and stop. With OVL_TEST_PRINT_SHOWN set as well, the loop's
// start (the main window shown) is written to standard error as "shown <ns>" of the monotonic clock, for
// a bench that times the start from exec.
void ScheduleTestQuit() {
  bool ok = false;
  const int delay = qEnvironmentVariableIntValue("OVL_TEST_QUIT_AFTER_MS", &ok);
  if (!ok || delay < 0) return;
  if (qEnvironmentVariableIsSet("OVL_TEST_PRINT_SHOWN"))
    QTimer::singleShot(0, qApp, [] {
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      std::fprintf(stderr, "shown %lld\n",
                   static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
      std::fflush(stderr);
    });
  QTimer::singleShot(delay, qApp, &QCoreApplication::quit);
}

void ShutDown() {
  OVLCore()->ShutDownSingletons();
  ExceptionLogger.reset();
}

}  // namespace

int main(int argc, char* argv[]) {
  // The application object, its name and version first: registering a report reads its settings
  // from the program's folder, which only the application knows.
  TOVLApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("OVLClient"));
  QCoreApplication::setApplicationVersion(QStringLiteral(OVL_FILE_VERSION));
  // The classes: the model's in the order the books depend on each other, then the shell's and its
  // forms.
  RegisterModelClasses();
  RegisterShellClasses();
  RegisterClassifierScreensClasses();
  RegisterEventScreensClasses();
  RegisterReportClasses();
  RegisterExchangeClasses();
  RegisterExchangeScreensClasses();
  // The message boxes and file dialogs on widgets.
  // Qt's own buttons and dialogs in Russian; without the translation file they stay in English.
  OVLInstallQtTranslation();
  TMessageService::SetSink(std::make_shared<TWidgetMessageSink>());
  TFileDialogService::SetSink(std::make_shared<TWidgetFileDialogSink>());
  // A wheel over a form scrolls it; only the focused field turns.
  OVLInstallFieldRules(app);
  // A duplicate name is an expected answer: shown to the user, never logged as a fault.
  TExceptionTracker::AddIgnoredExceptionClass(EOVLDBUniqueConstraint::ClassInfo());
  // A typed value refused with a box is logged in one line; stacks are for real faults.
  for (TClass refusal : {EBaseClassifierItem::ClassInfo(), EOVLInvalidValue::ClassInfo(),
                         EOVLDBForeignKeyConstraint::ClassInfo()})
    TExceptionTracker::AddRefusalExceptionClass(refusal);
  // The core, then every singleton it lists.
  OVLCore()->StartUpSingletons();
  // From here on exceptions are logged with their stack.
  ExceptionLogger = std::make_unique<TExceptionLogger>(OVLFileLogger());

  int result = 0;
  // Whatever happens from here, the singletons are shut down and the exception log is freed.
  try {
    // No Qt display name: every caption carries "VOR" itself, and Qt would append the name to each title.
    // The settings file.
    OVLCore()->Config();
    // The database: failures are shown and the client still opens.
    OVLCore()->StartUPDB();
    // The start line of the log, with the file version.
    OVLFileLogger()->LogFmt(QStringLiteral("===== Запуск приложения. Версия %s ====="),
                            {OVLCore()->GetVersion()});
    // The number format, the widget layer's services, the main window, the message loop.
    FixDecimalSeparator();
    RegisterShellServices();
    TMainForm window;
    // The size a window manager would give it, for displays without one.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    ScheduleTestQuit();
    result = QApplication::exec();
  } catch (const std::exception& e) {
    // Shut down as after a normal run, then end with the report of what stopped it.
    ShutDown();
    TApplicationExceptions::HandleException(e);
    TSingletonList::ReleaseInstance();
    return 1;
  } catch (...) {
    ShutDown();
    throw;
  }
  // The singletons are shut down and the exception log is freed.
  ShutDown();
  // A connection change asked for a fresh start; its failure is not reported. The arguments of this run
  // go on, so the new process reads the same settings file.
  if (OVLNeedsRestart()) TOVLRestartService::Restart();
  // Every singleton is destroyed, last created first, while the application object still exists.
  TSingletonList::ReleaseInstance();
  return result;
}
