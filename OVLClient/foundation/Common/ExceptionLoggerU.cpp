#include "Common/ExceptionLoggerU.h"

#include "Common/OVLExceptionsU.h"
#include "Common/OVLMessagesU.h"

#include <QRegularExpression>

TExceptionLogger::TExceptionLogger(std::shared_ptr<ILogger> ALogger) : FLogger(std::move(ALogger)) {
  FExceptionNotifier = std::make_unique<TBaseExceptionNotifier>(
      [this](const TRaisedException& ARaised) {
        DoLogException(QStringLiteral("Возбуждено исключение:"), ARaised.ClassName, ARaised.Message, 2,
                       ARaised.Stack);
      },
      [this](const std::exception& AException, const TStackTrace& AStack) {
        const auto* e = dynamic_cast<const Exception*>(&AException);
        const QString message = e ? e->Message() : QString::fromUtf8(AException.what());
        const QString className = e ? e->ClassName() : DemangledTypeName(typeid(AException));
        DoLogException(QStringLiteral("Необработанное исключение:"), className, message, -1, AStack);
        OVLShowErrorMessage(message);
      });
}

TExceptionLogger::~TExceptionLogger() = default;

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
