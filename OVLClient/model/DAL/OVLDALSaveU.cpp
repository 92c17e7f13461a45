// Saving and deleting through the data access service: flat and tree items, books, link rewrites and the
// blob writers. Every statement binds its values and runs on GetConnection() of the service it is called on.

#include "Classifiers/BaseClassifierU.h"
#include "Common/CommonStringUtilsU.h"
#include "Common/DateUtilsU.h"
#include "Common/OVLFormatU.h"
#include "Common/OVLUserSettingsU.h"
#include "DAL/DALIntfU.h"
#include "DAL/OVLBlobWriterU.h"
#include "DAL/OVLDALCachesU.h"
#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"

#include <QStringList>
#include <QVariantList>

namespace {

// Supplies the type text for the unsupported-type exceptions that Encode raises. Object and List
// have their own names, and every other kind falls through to tkUnknown, so a new property kind
// needs no change here to be reportable.
QString KindName(TPropertyKind AKind) {
  switch (AKind) {
    case TPropertyKind::Object:
      return QStringLiteral("tkClass");
    case TPropertyKind::List:
      return QStringLiteral("tkInterface");
    default:
      return QStringLiteral("tkUnknown");
  }
}

// The name of a property as the user knows it: its caption in the import view or its display name, else
// its own name.
QString FieldCaption(const TPropertyInfo* AProperty) {
  // An attribute with an empty description counts as absent, so the search goes on to the display
  // name and then to the bare property name. The error texts built from this therefore always name
  // the field in the best form available.
  if (const TOVLAttribute* info = AProperty->FindAttribute(TOVLAttributeKind::PropertyInfo);
      info && !info->PropertyDescription.isEmpty())
    return info->PropertyDescription;
  if (const TOVLAttribute* name = AProperty->FindAttribute(TOVLAttributeKind::PropertyName);
      name && !name->Name.isEmpty())
    return name->Name;
  return AProperty->Name();
}

// A statement that cannot run without a connection still raises and logs as every statement does.
[[noreturn]] void RaiseNoConnection(const QString& AStatement) {
  // Running the statement on a null connection lets ExecuteQuery do its usual reporting. The throw
  // below it keeps the noreturn promise even if that call should come back, so callers may use
  // their connection after the check without another test.
  TOVLDALService::ExecuteQuery(nullptr, AStatement);
  throw EDatabaseError(TOVLDALService::NoConnectionText);
}

}  // namespace

// Builds and runs the write statements of one service instance.
class TOVLDALWriter final {
 public:
  // The connection is taken once, here, and may be null. Insert and Update must test it before
  // calling Encode, which dereferences it for the dialect, while DeleteData passes it on to
  // ExecuteQuery as it is.
  explicit TOVLDALWriter(TOVLDALService& AService)
      : FService(AService), FConnection(AService.GetConnection()) {}

  void SaveClassifier(TBaseClassifier* AClassifier, const QString& ATableName);
  void SaveData(TBaseClassifierItem* AItem, const QString& ATableName, bool AInsertAsOldObject);
  void SaveHierachyClassifierItem(TBaseHierarchyClassifierItem* AItem, const QString& ATableName,
                                  bool AInsertAsOldObject);
  void DeleteData(TBaseClassifierItem* AItem, const QString& ATableName);

 private:
  // The two encodings differ only for strings. Row is used by inserts of flat items, Text by all
  // updates and also by inserts of tree items, so a new tree row gets trimmed texts too.
  enum class TEncoding { Row, Text };
  // The value stored for AProperty of AObject: references as the referenced identity, empty texts as " "
  // in a new row and trimmed in an update, dates shifted to Moscow time, no date and negative nullable
  // IDs as NULL, GUIDs as braced upper-case text.
  QVariant Encode(const TPropertyInfo* AProperty, const TObject* AObject, TEncoding AEncoding) const;
  void Insert(TBaseClassifierItem* AItem, const QString& ATableName, bool AInsertAsOldObject,
              const TPropertyInfo* AParentProperty);
  void Update(TBaseClassifierItem* AItem, const QString& ATableName, const TPropertyInfo* AIDProperty);

  TOVLDALService& FService;
  TDbConnection* FConnection;
};

// Turns one property into a bindable value. References are settled first, through the object
// itself, and the other kinds go through GetValue and the switch. A kind that breaks out of the
// switch ends in the exception at the bottom, so nothing unsupported reaches a statement. Needs a
// non-null FConnection.
QVariant TOVLDALWriter::Encode(const TPropertyInfo* AProperty, const TObject* AObject,
                               TEncoding AEncoding) const {
  const TDbDialect& dialect = FConnection->Dialect();
  if (AProperty->IsObject()) {
    const auto* target = ObjectCast<TBaseClassifierItem>(AProperty->GetObject(AObject));
    // A null reference is legal and becomes an integer NULL. Only an object that is present but is
    // no classifier item is refused, since it has no GetID to store.
    if (!target && AProperty->GetObject(AObject))
      throw TUnsupportedObjectPropertyDataTypeException(KindName(AProperty->Kind()), AProperty->Name());
    return target ? QVariant(target->GetID()) : QVariant(QMetaType::fromType<int>());
  }
  const QVariant value = AProperty->GetValue(AObject);
  if (!value.isValid()) return {};
  switch (AProperty->Kind()) {
    case TPropertyKind::Integer:
      // Example: -1 in a nullable foreign property is stored as NULL, while 0 is stored as 0. In a
      // property that is not nullable, -1 is stored as -1.
      if (TOVLDALService::IsNullableForeignProperty(AProperty) && value.toInt() < 0)
        return QVariant(QMetaType::fromType<int>());
      return value.toInt();
    case TPropertyKind::Int64:
      return value.toLongLong();
    case TPropertyKind::String: {
      const QString text = value.toString();
      // PostgreSQL text cannot hold NUL; SQLite would cut the text there for some readers. Both refuse it.
      if (text.contains(QChar(u'\0')))
        throw EOVLInvalidValue(
            Format(QStringLiteral("Поле \"%s\" содержит символ с кодом 0, который не может быть "
                                  "сохранён в базе данных. Удалите этот символ и повторите "
                                  "сохранение."),
                   {FieldCaption(AProperty)}));
      // A lone surrogate: SQLite stores other characters and PostgreSQL a question mark instead.
      if (!text.isValidUtf16())
        throw EOVLInvalidValue(
            Format(QStringLiteral("Поле \"%s\" содержит недопустимый символ (половину суррогатной "
                                  "пары UTF-16), который не может быть сохранён в базе данных. "
                                  "Удалите этот символ и повторите сохранение."),
                   {FieldCaption(AProperty)}));
      // Example: an empty text yields " " as Row and stays empty as Text, and " abc " is kept
      // unchanged as Row but becomes "abc" as Text. Both checks above run first, so they cover
      // either encoding.
      if (AEncoding == TEncoding::Text) return TrimBlanks(text);
      return text.isEmpty() ? QStringLiteral(" ") : text;
    }
    case TPropertyKind::Boolean:
      return dialect.BoolValue(value.toBool());
    case TPropertyKind::Enumeration: {
      const int ordinal = value.toInt();
      // Enumerations are stored by name, so renaming a value changes what is written. An ordinal
      // without a name falls back to its number: with three names, ordinal 5 is stored as the text
      // "5".
      return AProperty->EnumNames().value(ordinal, QString::number(ordinal));
    }
    case TPropertyKind::Date:
    case TPropertyKind::DateTime: {
      const TDateTime date = value.value<TDateTime>();
      // Zero stands for no date and has to be caught before the range check and the time zone
      // shift, either of which would treat it as a real moment.
      if (date.Value() == 0) return dialect.DateTimeValue(QDateTime());
      // Beyond it a value is stored shifted or read back as no date.
      if (TDateUtils::IsOutOfRange(date))
        throw EOVLInvalidValue(TDateUtils::OutOfRangeMessage(FieldCaption(AProperty)));
      // Date values count in days, so the zone's hours are divided by 24. Example: with a
      // UserTimeZone of 2, 12:00 is stored as 10:00 of the same day, and 01:00 as 23:00 of the day
      // before.
      return dialect.DateTimeValue((date - OVLUserSettings()->UserTimeZone() / 24.0).ToQDateTime());
    }
    case TPropertyKind::Float:
      return value.toDouble();
    case TPropertyKind::Blob:
      return dialect.BlobValue(value.toByteArray());
    case TPropertyKind::Guid:
      return value.value<QUuid>().toString(QUuid::WithBraces).toUpper();
    case TPropertyKind::Variant:
      return value;
    // Objects were already handled before the switch, and lists have no single column value, so
    // both go on to the exception below.
    case TPropertyKind::Object:
    case TPropertyKind::List:
      break;
  }
  throw TUnsupportedObjectPropertyDataTypeException(KindName(AProperty->Kind()), value.toString());
}

// Builds column and value lists in step, one value per column, then runs the dialect's insert.
// AParentProperty is null for flat items; for tree items it adds the parent column and also
// selects the Text encoding.
void TOVLDALWriter::Insert(TBaseClassifierItem* AItem, const QString& ATableName, bool AInsertAsOldObject,
                           const TPropertyInfo* AParentProperty) {
  // Has to come before the loop, because Encode dereferences the connection.
  if (!FConnection) RaiseNoConnection(QStringLiteral("INSERT INTO ") + ATableName);
  QStringList columns;
  QVariantList values;
  for (const TPropertyInfo* p : AItem->ClassType()->Properties()) {
    const TOVLAttribute* a = p->MappingAttribute();
    // For a new object the identity column is left out so that the database assigns the ID. With
    // AInsertAsOldObject it is written like any other column and the row keeps the ID the item
    // already has.
    if (!a || (a->Kind == TOVLAttributeKind::IdentProperty && !AInsertAsOldObject)) continue;
    // When two properties map to one column, the first in property order wins; naming a column
    // twice would make the insert fail.
    if (columns.contains(a->ColumnName)) continue;
    columns << a->ColumnName;
    values << Encode(p, AItem, AParentProperty ? TEncoding::Text : TEncoding::Row);
  }
  // The parent reference carries its own attribute kind, which is looked up without a null check:
  // the property passed in must have it. Encode stores the parent's ID, or NULL for an item
  // without a parent.
  if (AParentProperty) {
    columns
        << AParentProperty->FindAttribute(TOVLAttributeKind::HierarchyClassifierParentDALSupport)->ColumnName;
    values << Encode(AParentProperty, AItem, TEncoding::Text);
  }
  const TDbDialect& dialect = FConnection->Dialect();
  TOVLDALService::ExecuteQuery(FConnection, dialect.InsertStatement(ATableName, columns, AInsertAsOldObject),
                               values);
  if (AInsertAsOldObject) {
    if (!FService.ResyncsIdentityOnInsert()) return;
    // Later inserts of this client must not collide with the ID kept here.
    try {
      // This call does not go through ExecuteQuery, so its driver error is converted here to the
      // EDatabaseError that callers of the service expect.
      dialect.ResyncIdentity(*FConnection, ATableName);
    } catch (const EDbError& e) {
      throw EDatabaseError(TOVLDALService::DatabaseErrorText + QStringLiteral("\r\n") +
                           e.Error().ServerMessage);
    }
    return;
  }
  // Must follow the insert directly, as another insert in between could change the last ID.
  // Setting it on the item is what makes the next save of the same object an update instead of a
  // second row.
  const qint64 id = FService.GetLastId();
  if (id > 0) AItem->SetID(static_cast<int>(id));
}

void TOVLDALWriter::Update(TBaseClassifierItem* AItem, const QString& ATableName,
                           const TPropertyInfo* AIDProperty) {
  QStringList pairs;
  QVariantList values;
  if (!FConnection) RaiseNoConnection(QStringLiteral("UPDATE ") + ATableName);
  for (const TPropertyInfo* p : AItem->ClassType()->Properties()) {
    const TOVLAttribute* column = nullptr;
    // Takes the first attribute that names a writable column. The identity is skipped because it
    // belongs in the WHERE clause, and the parent attribute is accepted so that moving a tree item
    // is saved by the same update.
    for (const TOVLAttribute& a : p->Attributes())
      if ((a.IsMapping() && a.Kind != TOVLAttributeKind::IdentProperty) ||
          a.Kind == TOVLAttributeKind::HierarchyClassifierParentDALSupport) {
        column = &a;
        break;
      }
    if (!column) continue;
    // Content read on demand is not in memory after a read: an update must not wipe it.
    if (FService.IsOnDemandProperty(p) && p->GetValue(AItem).toByteArray().isEmpty()) continue;
    pairs << TDbDialect::QuoteName(column->ColumnName) + QStringLiteral(" = ?");
    values << Encode(p, AItem, TEncoding::Text);
  }
  // A class with nothing to write would otherwise give an UPDATE with an empty SET list, which is
  // not valid SQL.
  if (pairs.isEmpty()) return;
  const TOVLAttribute* id = AIDProperty->MappingAttribute();
  // The ID is appended last because its placeholder stands in the WHERE clause, after all those of
  // the SET list.
  values << AIDProperty->GetValue(AItem).toInt();
  // A row deleted at another client is reported, not silently left unsaved.
  TOVLDALService::ExecuteQuery(FConnection,
                               QStringLiteral("UPDATE ") + TDbDialect::QuoteName(ATableName) +
                                   QStringLiteral(" SET ") + pairs.join(QStringLiteral(", ")) +
                                   QStringLiteral(" WHERE ") + TDbDialect::QuoteName(id->ColumnName) +
                                   QStringLiteral(" = ?"),
                               values, TOVLExpectRows::AtLeastOne);
}

void TOVLDALWriter::SaveData(TBaseClassifierItem* AItem, const QString& ATableName, bool AInsertAsOldObject) {
  const TPropertyInfo* id = FService.GetIDProperty(AItem->ClassType());
  if (!id) return;
  // Examples: ID 0 inserts and lets the database number the row, ID 17 updates row 17, and ID 17
  // with AInsertAsOldObject inserts a row that keeps 17.
  if (AInsertAsOldObject || id->GetValue(AItem).toInt() <= 0)
    Insert(AItem, ATableName, AInsertAsOldObject, nullptr);
  else
    Update(AItem, ATableName, id);
}

void TOVLDALWriter::SaveHierachyClassifierItem(TBaseHierarchyClassifierItem* AItem, const QString& ATableName,
                                               bool AInsertAsOldObject) {
  const TPropertyInfo* id = FService.GetIDProperty(AItem->ClassType());
  const TPropertyInfo* parent = FService.GetParentProperty(AItem->ClassType());
  // A class without an ID property or without a parent property is left alone, and no statement
  // runs.
  if (!id || !parent) return;
  if (AInsertAsOldObject || id->GetValue(AItem).toInt() <= 0)
    Insert(AItem, ATableName, AInsertAsOldObject, parent);
  else
    Update(AItem, ATableName, id);
}

// Saves the changed items of a book one by one, with no transaction of its own. The flag is
// cleared only after an item's save has returned, so when one raises, that item and those after it
// stay marked and a later save takes them up again.
void TOVLDALWriter::SaveClassifier(TBaseClassifier* AClassifier, const QString& ATableName) {
  std::vector<TBaseClassifierItem*> modified;
  for (int i = 0; i < AClassifier->GetItemCount(); ++i)
    if (AClassifier->GetItem(i)->GetModified()) modified.push_back(AClassifier->GetItem(i));
  for (TBaseClassifierItem* item : modified) {
    SaveData(item, ATableName, false);
    item->SetModified(false);
  }
}

void TOVLDALWriter::DeleteData(TBaseClassifierItem* AItem, const QString& ATableName) {
  const TPropertyInfo* id = FService.GetIDProperty(AItem->ClassType());
  if (!id) return;
  const QString statement =
      QStringLiteral("DELETE FROM ") + TDbDialect::QuoteName(ATableName) + QStringLiteral(" WHERE ") +
      TDbDialect::QuoteName(id->MappingAttribute()->ColumnName) + QStringLiteral(" = ?");
  TOVLDALService::ExecuteQuery(FConnection, statement, {id->GetValue(AItem).toInt()});
}

// ---- the service's writing operations ---------------------------------------------------------------------

void TOVLDALService::SaveObject(TObject* AObject, bool AInsertAsOldObject) {
  if (!AObject) return;
  const TOVLAttribute* a =
      OVLFindClassAttribute(AObject->ClassType(), {TOVLAttributeKind::ClassifierDALSupport,
                                                   TOVLAttributeKind::ClassifierItemDALSupport,
                                                   TOVLAttributeKind::HierarchyClassifierItemDALSupport});
  if (!a) return;
  TOVLDALWriter writer(*this);
  // The attribute kind chooses the path and the cast confirms that the object fits it; an object
  // that does not fit is passed over. AInsertAsOldObject has no effect on a whole book, whose
  // items are always saved as new or existing by their IDs.
  switch (a->Kind) {
    case TOVLAttributeKind::ClassifierDALSupport:
      if (auto* book = ObjectCast<TBaseClassifier>(AObject)) writer.SaveClassifier(book, a->TableName);
      break;
    case TOVLAttributeKind::ClassifierItemDALSupport:
      if (auto* item = ObjectCast<TBaseClassifierItem>(AObject))
        writer.SaveData(item, a->TableName, AInsertAsOldObject);
      break;
    default:
      if (auto* item = ObjectCast<TBaseHierarchyClassifierItem>(AObject))
        writer.SaveHierachyClassifierItem(item, a->TableName, AInsertAsOldObject);
      break;
  }
}

void TOVLDALService::DeleteObject(TObject* AObject) {
  auto* item = ObjectCast<TBaseClassifierItem>(AObject);
  if (!item) return;
  TOVLDALWriter writer(*this);
  // Unlike saving, which uses one attribute, deletion goes through all of them, so an item class
  // tied to several tables loses its row in each, in attribute order.
  for (const TOVLAttribute& a : item->ClassType()->Attributes())
    if (a.Kind == TOVLAttributeKind::ClassifierItemDALSupport ||
        a.Kind == TOVLAttributeKind::HierarchyClassifierItemDALSupport)
      writer.DeleteData(item, a.TableName);
}

QString OVLLinkInsertStatement(const QString& ATableName, const QString& AField1, const QString& AField2) {
  return QStringLiteral("INSERT INTO ") + TDbDialect::QuoteName(ATableName) + QStringLiteral(" (") +
         TDbDialect::QuoteName(AField1) + QStringLiteral(", ") + TDbDialect::QuoteName(AField2) +
         QStringLiteral(") VALUES (?, ?)");
}

void TOVLDALService::AddManyToManyLink(const QString& ATableName, const QString& AField1,
                                       const QString& AField2, int AId1, int AID2) {
  ExecuteQuery(GetConnection(), OVLLinkInsertStatement(ATableName, AField1, AField2), {AId1, AID2});
}

// Replaces the whole set of links of one owner. Example: owner 5 with {7, 9} deletes all rows of
// 5, then inserts (5, 7) and (5, 9). An empty list just removes the links, and IDs are inserted as
// given, without filtering duplicates.
void TOVLDALService::UpdateOneToManyLink(const QString& ATableName, const QString& APrimaryField,
                                         const QString& ASecondaryField, int APrimaryId,
                                         const QList<int>& ASecondaryIds) {
  TDbConnection* connection = GetConnection();
  const QString deleteStatement = QStringLiteral("DELETE FROM ") + TDbDialect::QuoteName(ATableName) +
                                  QStringLiteral(" WHERE ") + TDbDialect::QuoteName(APrimaryField) +
                                  QStringLiteral(" = ?");
  // The transaction below dereferences the connection, so a null one has to be reported first.
  if (!connection) RaiseNoConnection(deleteStatement);
  // Delete and inserts hold together: a failed insert leaves the owner's rows as they were.
  try {
    TDbTransaction transaction(*connection);
    ExecuteQuery(connection, deleteStatement, {APrimaryId});
    const QString insert = OVLLinkInsertStatement(ATableName, APrimaryField, ASecondaryField);
    for (int id : ASecondaryIds) ExecuteQuery(connection, insert, {APrimaryId, id});
    // Leaving the block by an exception skips this line, and the transaction object then goes out
    // of scope uncommitted.
    transaction.Commit();
  } catch (const EDbError& e) {
    throw EDatabaseError(DatabaseErrorText + QStringLiteral("\r\n") + e.Error().ServerMessage);
  }
}

// The writer is created on first use and kept in the service, so later calls share one instance.
// Shared ownership lets a caller go on using it after the service has let go of its own reference.
std::shared_ptr<IBlobWriter> TOVLDALService::CreateBlobWriter() {
  if (!FBlobWriter) FBlobWriter = std::make_shared<TBlobWriter>();
  return FBlobWriter;
}

std::shared_ptr<IAsyncBlobWriter> TOVLDALService::CreateAsyncBlobWriter() {
  if (!FAsyncBlobWriter) FAsyncBlobWriter = std::make_shared<TAsyncBlobWriter>();
  return FAsyncBlobWriter;
}
