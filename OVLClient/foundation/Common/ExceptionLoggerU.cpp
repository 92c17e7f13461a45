/*
 * Turns raised and unhandled exceptions into log entries through two callbacks given to one
 * notifier. The first sees an exception at its throw, the second when it reaches the application's
 * handler, so one exception can pass through both. IsRefusal picks the entry form in the first and
 * suppresses a second entry in the second. Without an FLogger nothing is written, but unhandled
 * messages are still shown.
 */
#include "Common/ExceptionLoggerU.h"

#include "Common/OVLExceptionsU.h"
#include "Common/OVLMessagesU.h"

#include <QRegularExpression>

TExceptionLogger::TExceptionLogger(std::shared_ptr<ILogger> ALogger) : FLogger(std::move(ALogger)) {
  // Both callbacks use this. FExceptionNotifier is declared after FLogger, so it is destroyed
  // first and puts the previous handlers back while FLogger still exists.
  FExceptionNotifier = std::make_unique<TBaseExceptionNotifier>(
      [this](const TRaisedException& ARaised) {
        if (IsRefusal(ARaised.OVLException)) {
          if (FLogger) FLogger->Log(RefusalEntry(ARaised.ClassName, ARaised.Message));
          return;
        }
        DoLogException(QStringLiteral("Возбуждено исключение:"), ARaised.ClassName, ARaised.Message, 2,
                       ARaised.Stack);
      },
      [this](const std::exception& AException, const TStackTrace& AStack) {
        // Null for exceptions outside the Exception family; IsRefusal(nullptr) is false, so those
        // are logged with their what() text.
        const auto* e = dynamic_cast<const Exception*>(&AException);
        const QString message = e ? e->Message() : QString::fromUtf8(AException.what());
        const QString className = e ? e->ClassName() : DemangledTypeName(typeid(AException));
        // A refusal was logged as it was raised; the user is told once more here.
        if (!IsRefusal(e))
          DoLogException(QStringLiteral("Необработанное исключение:"), className, message, -1, AStack);
        OVLShowErrorMessage(message);
      });
}

TExceptionLogger::~TExceptionLogger() = default;

// Takes the tracker's mutex. That works inside the raise callback because the tracker releases it
// before calling the handler.
bool TExceptionLogger::IsRefusal(const Exception* AnException) {
  return AnException && TExceptionTracker::IsRefusalExceptionClass(AnException->ClassType());
}

QString TExceptionLogger::RefusalEntry(const QString& AClassName, const QString& AExceptionMessage) {
  // One line: the user's text may span several.
  QString message = AExceptionMessage;
  // The CR LF pair goes first, so "a\r\nb" becomes "a b" with one blank instead of two.
  message.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
  return QStringLiteral("Отклонён ввод:") + AClassName + QStringLiteral(":  ") + message.trimmed();
}

QString TExceptionLogger::FormatEntry(const QString& AMessage, const QString& AClassName,
                                      const QString& AExceptionMessage, int AStackDepth,
                                      const TStackTrace& AStack) {
  QString stack = AStack.Lines(AStackDepth).join(QStringLiteral("\r\n    "));
  static const QRegularExpression trailing(QStringLiteral("[ \r\n]+$"));
  stack.remove(trailing);
  return AMessage + AClassName + QStringLiteral(":  ") + AExceptionMessage + QStringLiteral("\r\n    ") +
         stack;
}

void TExceptionLogger::DoLogException(const QString& AMessage, const QString& AClassName,
                                      const QString& AExceptionMessage, int AStackDepth,
                                      const TStackTrace& AStack) {
  if (FLogger) FLogger->Log(FormatEntry(AMessage, AClassName, AExceptionMessage, AStackDepth, AStack));
}
