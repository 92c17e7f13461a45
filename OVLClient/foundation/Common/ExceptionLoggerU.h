#pragma once

// Writes raised and unhandled exceptions to a log while it lives (start-up step 5 to shut-down).
//   raised:    "Возбуждено исключение:<class>:  <message>" + the first two stack lines
//   unhandled: "Необработанное исключение:<class>:  <message>" + the whole stack, then the message is
//              shown with OVLShowErrorMessage
// Every stack line follows on its own line, indented by four blanks. Classes added with
// TExceptionTracker::AddIgnoredExceptionClass (EOVLDBUniqueConstraint) are not logged; those added with
// AddRefusalExceptionClass (a typed value refused with a box) are logged once, as they are raised, in one
// line "Отклонён ввод:<class>:  <message>" without a stack.
//
//   auto exceptionLogger = std::make_unique<TExceptionLogger>(OVLFileLogger());

#include "Common/ExceptionsNotifierU.h"
#include "Common/FileLoggerU.h"

#include <memory>

class TExceptionLogger final {
 public:
  explicit TExceptionLogger(std::shared_ptr<ILogger> ALogger);
  ~TExceptionLogger();
  TExceptionLogger(const TExceptionLogger&) = delete;
  TExceptionLogger& operator=(const TExceptionLogger&) = delete;

  // The entry text: AMessage, class name, ":  ", message, CR LF and the stack cut to AStackDepth lines
  // (all of it when AStackDepth < 0).
  static QString FormatEntry(const QString& AMessage, const QString& AClassName,
                             const QString& AExceptionMessage, int AStackDepth, const TStackTrace& AStack);
  // The one line of a refusal: its message with line breaks as blanks.
  static QString RefusalEntry(const QString& AClassName, const QString& AExceptionMessage);

 private:
  static bool IsRefusal(const Exception* AnException);
  void DoLogException(const QString& AMessage, const QString& AClassName, const QString& AExceptionMessage,
                      int AStackDepth, const TStackTrace& AStack);

  std::shared_ptr<ILogger> FLogger;
  std::unique_ptr<TBaseExceptionNotifier> FExceptionNotifier;
};
