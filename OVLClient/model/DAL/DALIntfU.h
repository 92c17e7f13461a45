#pragma once

// Errors of the data access service about types it cannot map.

#include "Common/OVLExceptionsU.h"

// A database field type the reader cannot read; AFieldType names it ("ftBlob").
class TUnsupportedDatabaseDataTypeException : public Exception {
  OVL_CLASS(TUnsupportedDatabaseDataTypeException)
 public:
  explicit TUnsupportedDatabaseDataTypeException(const QString& AFieldType);
};

// A property type that cannot be written to the database: the kind of type and its short name.
class TUnsupportedObjectPropertyDataTypeException : public Exception {
  OVL_CLASS(TUnsupportedObjectPropertyDataTypeException)
 public:
  TUnsupportedObjectPropertyDataTypeException(const QString& ATypeKind, const QString& AShortName);
};
