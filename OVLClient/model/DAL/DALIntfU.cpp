/*
 * Builds the message texts of the two data-access type errors by putting the unsupported type's
 * names into a fixed Russian template and handing the result to the base Exception.
 */
#include "DAL/DALIntfU.h"

#include "Common/OVLFormatU.h"

OVL_DEFINE_CLASS(TUnsupportedDatabaseDataTypeException, Exception)
OVL_DEFINE_CLASS(TUnsupportedObjectPropertyDataTypeException, Exception)

TUnsupportedDatabaseDataTypeException::TUnsupportedDatabaseDataTypeException(const QString& AFieldType)
    : Exception(Format(QStringLiteral("Не неализована поддержка чтения из базы данных для поля типа \"%s\""),
                       {AFieldType})) {}

// The kind of type fills the first placeholder and the short name the one in brackets, so the
// order of the list matters.
TUnsupportedObjectPropertyDataTypeException::TUnsupportedObjectPropertyDataTypeException(
    const QString& ATypeKind, const QString& AShortName)
    : Exception(Format(
          QStringLiteral("Не неализована поддержка сохранения в базу данных свойства типа \"%s (%s)\""),
          {ATypeKind, AShortName})) {}
