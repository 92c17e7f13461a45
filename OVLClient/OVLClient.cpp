#include "Classifiers/OVLModelRegistrationU.h"
#include "Common/CommonClassesU.h"
#include "Common/ExceptionLoggerU.h"
#include "Common/FileLoggerU.h"
#include "Common/OVLExceptionsU.h"
#include "Common/OVLSettingsFileU.h"
#include "Common/OVLUserSettingsU.h"
#include "platform/messages/OVLWidgetMessageSink.h"

#include <QApplication>
#include <QMainWindow>
#include <QProcess>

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

}  // namespace

int main(int argc, char* argv[]) {
  // 1. Every unit registers its classes.
  RegisterModelClasses();
  // 2. The application object.
  TOVLApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("OVLClient"));
  TMessageService::SetSink(std::make_shared<TWidgetMessageSink>());
  // 3. A duplicate name is an expected answer, shown to the user anyway.
  TExceptionTracker::AddIgnoredExceptionClass(EOVLDBUniqueConstraint::ClassInfo());
  // 4. The singleton list is started.
  SingletonList()->Startup();
  // 5. The exception log.
  auto exceptionLogger = std::make_unique<TExceptionLogger>(OVLFileLogger());

  int result = 0;
  // 6. Whatever happens from here, the singletons are shut down and the exception log is freed.
  try {
    // 7. The application title "VOR" is carried by every caption itself: a Qt display name would be
    //    appended to each window title.
    // 8. The settings file.
    OVLConfig(OVLGetConfigFileName(QCoreApplication::arguments(), QCoreApplication::applicationFilePath()));
    // 10.
    OVLFileLogger()->LogFmt(QStringLiteral("===== Запуск приложения. Версия %s ====="),
                            {QStringLiteral("[" OVL_FILE_VERSION "]")});
    // 11. Numbers are written with "." throughout: QString::number and Format never use the locale.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("VOR"));
    window.resize(1024, 700);
    window.show();
    result = QApplication::exec();
  } catch (...) {
    SingletonList()->Shutdown();
    exceptionLogger.reset();
    throw;
  }
  // 12, 13.
  SingletonList()->Shutdown();
  exceptionLogger.reset();
  // 14. A connection change asked for a fresh start; its failure is not reported.
  if (OVLNeedsRestart()) QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
  // 15. Every singleton is destroyed, last created first, while the application object still exists.
  TSingletonList::ReleaseInstance();
  return result;
}
