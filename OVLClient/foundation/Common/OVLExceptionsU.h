#pragma once

// The exception family of the client. Every exception carries a finished user text (Russian where the
// user sees it) and the call stack of the place where it was raised.
//
//   throw EOVLDBForeignKeyConstraint(u"Невозможно удалить запись..."_s);
//   ...
//   catch (const EOVLDBUniqueConstraint& e) { OVLShowErrorMessage(e.Message()); }
//
// The stack is taken when the object is constructed and replaced by the stack of the throw statement
// when the exception tracker runs (ExceptionsNotifierU), so both `throw E(...)` and a stored exception
// thrown later log the place that matters.

#include "Common/OVLClassInfoU.h"
#include "Common/StackTraceU.h"

#include <QByteArray>
#include <QString>

#include <exception>

class Exception : public TObject, public std::exception {
  OVL_CLASS(Exception)
 public:
  explicit Exception(QString AMessage);
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;
  ~Exception() override = default;

  const QString& Message() const { return FMessage; }
  void SetMessage(QString AMessage);
  // UTF-8 of Message(), for code that only knows std::exception.
  const char* what() const noexcept override { return FWhat.constData(); }

  const TStackTrace& Stack() const { return FStack; }
  QString StackText() const { return FStack.Text(); }
  void SetStack(TStackTrace AStack) { FStack = std::move(AStack); }

 private:
  QString FMessage;
  QByteArray FWhat;
  TStackTrace FStack;
};

// A name or short name that must be unique is taken. Expected during edits and reads; never logged.
class EOVLDBUniqueConstraint : public Exception {
  OVL_CLASS(EOVLDBUniqueConstraint)
 public:
  using Exception::Exception;
};

// A row cannot be deleted because other rows refer to it.
class EOVLDBForeignKeyConstraint : public Exception {
  OVL_CLASS(EOVLDBForeignKeyConstraint)
 public:
  using Exception::Exception;
};

// An integrity failure of the database; screens catch and show it.
class EOVLDBIntegrityError : public Exception {
  OVL_CLASS(EOVLDBIntegrityError)
 public:
  using Exception::Exception;
};

// An edited reference-book item refuses itself (a required value is missing); the text is for the user.
class EBaseClassifierItem : public Exception {
  OVL_CLASS(EBaseClassifierItem)
 public:
  using Exception::Exception;
};

// A value that cannot be stored as it is (a NUL or a lone surrogate in a text, a date out of the stored
// range); the text is for the user.
class EOVLInvalidValue : public Exception {
  OVL_CLASS(EOVLInvalidValue)
 public:
  using Exception::Exception;
};

// Errors of the run-time layer the client stands on (index out of range, missing key, bad conversion).
class EArgumentOutOfRangeException : public Exception {
  OVL_CLASS(EArgumentOutOfRangeException)
 public:
  EArgumentOutOfRangeException();
  using Exception::Exception;
};

class ENotImplemented : public Exception {
  OVL_CLASS(ENotImplemented)
 public:
  using Exception::Exception;
};

// Duplicate key, missing key and other list or dictionary misuse.
class EListError : public Exception {
  OVL_CLASS(EListError)
 public:
  using Exception::Exception;
};

// A text or variant that does not convert to the wanted type.
class EConvertError : public Exception {
  OVL_CLASS(EConvertError)
 public:
  using Exception::Exception;
};
