#include "Common/ExceptionsNotifierU.h"

#include "Common/OVLExceptionsU.h"
#include "Common/OVLMessagesU.h"

#include <QList>

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <typeinfo>

extern "C" void __cxa_throw(void* AObject, void* AType, void (*ADestructor)(void*));

namespace {

// The thread-naming exception of the operating system the client once ran on; never reported.
const QString ThreadNamingCode = QStringLiteral("406D1388");

struct TTrackerState {
  std::mutex Mutex;
  TExceptionTracker::TRaiseHandler Handler;
  QList<TClass> Ignored;
  QList<TClass> Refusals;
};

TTrackerState& Tracker() {
  static TTrackerState state;
  return state;
}

thread_local TStackTrace LastStack;
thread_local bool InTracker = false;

// The thrown object as a T when its type is T or derives from it (the test a catch clause makes).
template <class T>
T* ThrownAs(void* AObject, const std::type_info* AType) {
  void* object = AObject;
  return typeid(T).__do_catch(AType, &object, 1) ? static_cast<T*>(object) : nullptr;
}

__attribute__((noinline)) void OnThrow(void* AObject, const std::type_info* AType) {
  if (InTracker) return;  // an exception thrown inside the handler itself
  InTracker = true;
  try {
    TStackTrace stack = TStackTrace::Capture();
    stack.DropThrough("__cxa_throw");  // the stack starts at the throw
    Exception* ovlException = ThrownAs<Exception>(AObject, AType);
    if (ovlException) ovlException->SetStack(stack);
    LastStack = stack;

    TExceptionTracker::TRaiseHandler handler;
    bool ignored = false;
    {
      TTrackerState& state = Tracker();
      std::lock_guard lock(state.Mutex);
      handler = state.Handler;
      if (handler && ovlException)
        for (TClass c : state.Ignored)
          if (ovlException->InheritsFrom(c)) ignored = true;
    }
    if (handler && !ignored) {
      TRaisedException raised;
      raised.Stack = std::move(stack);
      if (ovlException) {
        raised.OVLException = ovlException;
        raised.ClassName = ovlException->ClassName();
        raised.Message = ovlException->Message();
      } else {
        raised.ClassName = DemangledTypeName(*AType);
        if (const auto* e = ThrownAs<std::exception>(AObject, AType))
          raised.Message = QString::fromUtf8(e->what());
      }
      if (!raised.Message.contains(ThreadNamingCode)) handler(raised);
    }
  } catch (...) {
    // Tracking must never change what the program throws.
  }
  InTracker = false;
}

using TCxaThrow = void (*)(void*, std::type_info*, void (*)(void*));

TCxaThrow RealCxaThrow() {
  static const auto real = reinterpret_cast<TCxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
  return real;
}

}  // namespace

// Every `throw` of the process comes here first (the executable's definition takes precedence over the
// C++ run-time library's), then goes on to the run-time library's own.
// The type is declared as void* because the compiler's own implicit declaration says so.
extern "C" void __cxa_throw(void* AObject, void* AType, void (*ADestructor)(void*)) {
  auto* type = static_cast<std::type_info*>(AType);
  OnThrow(AObject, type);
  RealCxaThrow()(AObject, type, ADestructor);
  std::abort();  // not reached: the real __cxa_throw does not return
}

TExceptionTracker::TRaiseHandler TExceptionTracker::SetRaiseHandler(TRaiseHandler AHandler) {
  std::lock_guard lock(Tracker().Mutex);
  std::swap(Tracker().Handler, AHandler);
  return AHandler;
}

namespace {

// The class lists of the tracker: kept under its mutex, an entry stands for its descendants too.
void AddClass(QList<TClass> TTrackerState::*AList, TClass AClass) {
  std::lock_guard lock(Tracker().Mutex);
  QList<TClass>& list = Tracker().*AList;
  if (AClass && !list.contains(AClass)) list.append(AClass);
}

void RemoveClass(QList<TClass> TTrackerState::*AList, TClass AClass) {
  std::lock_guard lock(Tracker().Mutex);
  (Tracker().*AList).removeAll(AClass);
}

bool HoldsClass(QList<TClass> TTrackerState::*AList, TClass AClass) {
  std::lock_guard lock(Tracker().Mutex);
  for (TClass c : Tracker().*AList)
    if (AClass && AClass->InheritsFrom(c)) return true;
  return false;
}

}  // namespace

void TExceptionTracker::AddIgnoredExceptionClass(TClass AClass) { AddClass(&TTrackerState::Ignored, AClass); }
void TExceptionTracker::RemoveIgnoredExceptionClass(TClass AClass) {
  RemoveClass(&TTrackerState::Ignored, AClass);
}
bool TExceptionTracker::IsIgnoredExceptionClass(TClass AClass) {
  return HoldsClass(&TTrackerState::Ignored, AClass);
}
void TExceptionTracker::AddRefusalExceptionClass(TClass AClass) {
  AddClass(&TTrackerState::Refusals, AClass);
}
void TExceptionTracker::RemoveRefusalExceptionClass(TClass AClass) {
  RemoveClass(&TTrackerState::Refusals, AClass);
}
bool TExceptionTracker::IsRefusalExceptionClass(TClass AClass) {
  return HoldsClass(&TTrackerState::Refusals, AClass);
}

TStackTrace TExceptionTracker::LastExceptionStack() { return LastStack; }

QString GetLastExceptionStack() { return LastStack.Text(); }

namespace {
TApplicationExceptions::THandler& AppHandler() {
  static TApplicationExceptions::THandler handler;
  return handler;
}
}  // namespace

TApplicationExceptions::THandler TApplicationExceptions::SetHandler(THandler AHandler) {
  std::swap(AppHandler(), AHandler);
  return AHandler;
}

void TApplicationExceptions::HandleException(const std::exception& AException) {
  if (const auto& handler = AppHandler()) {
    handler(AException);
    return;
  }
  const auto* e = dynamic_cast<const Exception*>(&AException);
  OVLShowErrorMessage(e ? e->Message() : QString::fromUtf8(AException.what()));
}

void TApplicationExceptions::HandleCurrentException() {
  try {
    throw;
  } catch (const std::exception& e) {
    HandleException(e);
  } catch (...) {
    HandleException(Exception(QStringLiteral("Неизвестная ошибка")));
  }
}

TBaseExceptionNotifier::TBaseExceptionNotifier(TAnyExceptionHandler AOnAnyException,
                                               TUnhandledExceptionHandler AOnUnhandledException)
    : FOnAnyException(std::move(AOnAnyException)), FOnUnhandledException(std::move(AOnUnhandledException)) {
  FOldRaiseHandler = TExceptionTracker::SetRaiseHandler([this](const TRaisedException& ARaised) {
    if (FOnAnyException) FOnAnyException(ARaised);
  });
  FOldAppOnException = TApplicationExceptions::SetHandler([this](const std::exception& AException) {
    if (!FOnUnhandledException) return;
    const auto* e = dynamic_cast<const Exception*>(&AException);
    FOnUnhandledException(AException, e ? e->Stack() : TExceptionTracker::LastExceptionStack());
  });
}

TBaseExceptionNotifier::~TBaseExceptionNotifier() {
  TExceptionTracker::SetRaiseHandler(std::move(FOldRaiseHandler));
  TApplicationExceptions::SetHandler(std::move(FOldAppOnException));
}
