#pragma once

// Exception tracking and the application's handler of unhandled exceptions.
//
// Tracking: every C++ exception thrown in the process (by `throw` anywhere, libraries included)
// passes TExceptionTracker, which records the stack of the throw statement (stored in an Exception
// object and as the thread's last exception stack) and tells the one raise handler, if any. Exceptions
// of an ignored class and thread-naming exceptions are recorded but not reported.
//
// Unhandled exceptions: whatever catches an exception that nobody handled (the event loop of the shell,
// the singleton list's start-up and shut-down loops) passes it to TApplicationExceptions::HandleException.
// Without a handler the message is shown with OVLShowErrorMessage.
//
//   try { ... } catch (...) { TApplicationExceptions::HandleCurrentException(); }
//
// TBaseExceptionNotifier connects both to two handlers for the time it lives (TExceptionLogger uses it).

#include "Common/OVLClassInfoU.h"
#include "Common/StackTraceU.h"

#include <QString>

#include <exception>
#include <functional>

class Exception;

// What the tracker knows of one raised exception.
struct TRaisedException {
  QString ClassName;                        // Exception::ClassName(), else the demangled C++ type
  QString Message;                          // Exception::Message(), std::exception::what(), else empty
  const Exception* OVLException = nullptr;  // the object, when it is of the Exception family
  TStackTrace Stack;                        // where it was thrown
};

class TExceptionTracker final {
 public:
  using TRaiseHandler = std::function<void(const TRaisedException&)>;

  // The handler runs on the raising thread, before the stack unwinds; it must not let exceptions out.
  // Returns the previous handler.
  static TRaiseHandler SetRaiseHandler(TRaiseHandler AHandler);
  // Exceptions of these classes (and their descendants) are not reported to the raise handler.
  static void AddIgnoredExceptionClass(TClass AClass);
  static void RemoveIgnoredExceptionClass(TClass AClass);
  static bool IsIgnoredExceptionClass(TClass AClass);
  // Exceptions of these classes refuse what the user typed with a finished text the user is shown: the
  // log keeps them as one line, without a stack, which stays for real faults.
  static void AddRefusalExceptionClass(TClass AClass);
  static void RemoveRefusalExceptionClass(TClass AClass);
  static bool IsRefusalExceptionClass(TClass AClass);
  // The stack of the exception raised last on the calling thread.
  static TStackTrace LastExceptionStack();
};

// Stack text of the exception raised last on this thread, one frame per line.
QString GetLastExceptionStack();

class TApplicationExceptions final {
 public:
  using THandler = std::function<void(const std::exception&)>;
  // Returns the previous handler; an empty handler restores the default (show the message).
  static THandler SetHandler(THandler AHandler);
  static void HandleException(const std::exception& AException);
  // Inside a catch block: hands the current exception to HandleException; objects that are not
  // std::exception are shown as an unknown exception.
  static void HandleCurrentException();
};

class TBaseExceptionNotifier {
 public:
  using TAnyExceptionHandler = std::function<void(const TRaisedException&)>;
  using TUnhandledExceptionHandler = std::function<void(const std::exception&, const TStackTrace&)>;

  // Installs itself as the tracker's raise handler and as the application's exception handler;
  // destruction restores the previous ones.
  TBaseExceptionNotifier(TAnyExceptionHandler AOnAnyException,
                         TUnhandledExceptionHandler AOnUnhandledException);
  virtual ~TBaseExceptionNotifier();
  TBaseExceptionNotifier(const TBaseExceptionNotifier&) = delete;
  TBaseExceptionNotifier& operator=(const TBaseExceptionNotifier&) = delete;

 private:
  TAnyExceptionHandler FOnAnyException;
  TUnhandledExceptionHandler FOnUnhandledException;
  TExceptionTracker::TRaiseHandler FOldRaiseHandler;
  TApplicationExceptions::THandler FOldAppOnException;
};
