/*
 * Defines the classes of the exception family and gives the base class its stack capture and
 * message handling.
 */
#include "Common/OVLExceptionsU.h"

OVL_DEFINE_CLASS(Exception, TObject)
OVL_DEFINE_CLASS(EOVLDBUniqueConstraint, Exception)
OVL_DEFINE_CLASS(EOVLDBForeignKeyConstraint, Exception)
OVL_DEFINE_CLASS(EOVLDBIntegrityError, Exception)
OVL_DEFINE_CLASS(EBaseClassifierItem, Exception)
OVL_DEFINE_CLASS(EOVLInvalidValue, Exception)
OVL_DEFINE_CLASS(EArgumentOutOfRangeException, Exception)
OVL_DEFINE_CLASS(ENotImplemented, Exception)
OVL_DEFINE_CLASS(EListError, Exception)
OVL_DEFINE_CLASS(EConvertError, Exception)

Exception::Exception(QString AMessage) : FStack(TStackTrace::Capture(1)) { SetMessage(std::move(AMessage)); }

// FWhat is rebuilt with FMessage so that what() matches Message(). A pointer taken from what()
// before this call must not be used after it.
void Exception::SetMessage(QString AMessage) {
  FMessage = std::move(AMessage);
  FWhat = FMessage.toUtf8();
}

EArgumentOutOfRangeException::EArgumentOutOfRangeException()
    : Exception(QStringLiteral("Argument out of range")) {}
