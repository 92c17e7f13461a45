/*
 * Runs SQL for the model and turns database-layer errors into exceptions whose text is ready for
 * the user. ExecuteQuery, ExecuteDbOperation and RaiseDbError send EDbError through RaiseMapped,
 * then log the statement and rethrow. TOVLDALTransaction reports begin and commit failures through
 * the same route. GetLastId reads through ExecuteQuery, and a separately installed provider
 * supplies the book names for refused deletes.
 */
#include "DAL/OVLDALU.h"

#include "Common/FileLoggerU.h"
#include "Common/OVLCoreU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"

OVL_DEFINE_CLASS(EDatabaseError, Exception)
OVL_DEFINE_CLASS(TOVLDALService, TBaseSingleton)

TOVLDALService* OVLDALService() { return TOVLDALService::Instance(); }

const QString TOVLDALService::NoConnectionText =
    QStringLiteral("Отсутствует соединение с базой данных.\r\nПерезапустите ПК \"Тэкрон\"");
const QString TOVLDALService::DatabaseErrorText = QStringLiteral("Ошибка при работе с базой данных.");
const QString TOVLDALService::RowNotFoundText = QStringLiteral(
    "Запись не найдена в базе данных: возможно, она удалена другим пользователем.\r\n"
    "Обновите данные и повторите операцию.");

const QString TOVLDALService::LockedText = QStringLiteral(
    "База данных занята другим процессом: операция не выполнена.\r\nПовторите операцию позже.");
const QString TOVLDALService::ReadOnlyText = QStringLiteral(
    "Запись в базу данных невозможна: нет доступа на запись к файлу базы данных или к папке, в которой он "
    "находится.");

namespace {

bool IsDelete(const QString& AStatement) {
  return AStatement.trimmed().startsWith(u"DELETE", Qt::CaseInsensitive);
}

// Leaves only by throwing. Kinds that break out of the switch, and those it does not list, end in
// the general text followed by the server message, if there is one.
[[noreturn]] void RaiseMapped(const TDbError& AError, const QString& AStatement) {
  switch (AError.Kind) {
    case TDbErrorKind::NotOpen:
    case TDbErrorKind::Connection:
      throw EDatabaseError(TOVLDALService::NoConnectionText);
    case TDbErrorKind::Locked:
    case TDbErrorKind::ReadOnly: {
      // The driver's own words follow: they name the file or the lock.
      QString message =
          AError.Kind == TDbErrorKind::Locked ? TOVLDALService::LockedText : TOVLDALService::ReadOnlyText;
      if (!AError.ServerMessage.isEmpty()) message += QStringLiteral("\r\n") + AError.ServerMessage;
      throw EDatabaseError(message);
    }
    case TDbErrorKind::ForeignKey:
      // A key violated by an INSERT or UPDATE is not a refused delete, so it gets the general
      // EDatabaseError below.
      if (!IsDelete(AStatement)) break;
      if (AError.ReferringTable.isEmpty())
        throw EOVLDBForeignKeyConstraint(
            QStringLiteral("Удаление записи невозможно: имеются связанные или дочерние элементы."));
      {
        const QHash<QString, QString> books = OVLDALService()->GetClassifiersTableNames();
        // The table is looked up exactly as the error spells it; one that is not in the dictionary
        // gets the message without a book name.
        const auto book = books.constFind(AError.ReferringTable);
        if (book != books.cend())
          throw EOVLDBForeignKeyConstraint(
              QStringLiteral("Элемент не может быть удален, так как существуют записи в таблице \"") +
              book.value().trimmed() +
              QStringLiteral("\" связанные с ним. Для осуществления операции попробуйте ") +
              QStringLiteral("обновить список событий, либо перезапустите ПК \"Тэкрон\"."));
      }
      throw EOVLDBForeignKeyConstraint(
          QStringLiteral("Элемент не может быть удален, поскольку в базе существуют ссылки на него."));
    default:
      break;
  }
  QString message = TOVLDALService::DatabaseErrorText;
  if (!AError.ServerMessage.isEmpty()) message += QStringLiteral("\r\n") + AError.ServerMessage;
  throw EDatabaseError(message);
}

void LogFailure(const QString& ARenderedStatement) {
  OVLFileLogger()->Log(QStringLiteral("TOVLDALService.ExecuteQuery: ") + ARenderedStatement);
}

}  // namespace

std::unique_ptr<QSqlQuery> TOVLDALService::ExecuteQuery(TDbConnection* AConnection,
                                                        const QString& AQueryString,
                                                        const QVariantList& AValues, TOVLExpectRows AExpect) {
  try {
    // Thrown inside the outer try so that a missing connection is logged with its statement too.
    if (!AConnection) throw EDatabaseError(NoConnectionText);
    // Deletes are run by the same few texts for every item deleted.
    if (!AValues.isEmpty() && AQueryString.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive)) {
      // This path yields a row count instead of a query, so a successful delete returns nullptr.
      int rows = 0;
      try {
        rows = AConnection->ExecPrepared(AQueryString, AValues);
      } catch (const EDbError& e) {
        RaiseMapped(e.Error(), AQueryString);
      }
      if (AExpect == TOVLExpectRows::AtLeastOne && rows == 0) throw EDatabaseError(RowNotFoundText);
      return nullptr;
    }
    QSqlQuery query;
    try {
      query = AConnection->Exec(AQueryString, AValues);
    } catch (const EDbError& e) {
      RaiseMapped(e.Error(), AQueryString);
    }
    // Qt reports -1 when the affected count cannot be determined, so only an exact 0 raises. A
    // SELECT without rows passes even with AtLeastOne.
    if (AExpect == TOVLExpectRows::AtLeastOne && !query.isSelect() && query.numRowsAffected() == 0)
      throw EDatabaseError(RowNotFoundText);
    if (!query.isSelect()) return nullptr;
    return std::make_unique<QSqlQuery>(std::move(query));
  } catch (const Exception&) {
    // What RaiseMapped throws from the inner handlers arrives here, so a failure is logged once.
    // The bare rethrow keeps the derived type, such as EOVLDBForeignKeyConstraint.
    LogFailure(OVLRenderStatement(AQueryString, AValues));
    throw;
  }
}

void TOVLDALService::RaiseDbError(const EDbError& AError, const QString& AStatement) {
  try {
    // The mapping recognises a refused delete by AStatement, so the caller has to pass the SQL
    // that failed, not a description of it.
    RaiseMapped(AError.Error(), AStatement);
  } catch (const Exception&) {
    LogFailure(AStatement);
    throw;
  }
}

void TOVLDALService::ExecuteDbOperation(TDbConnection* AConnection, const QString& ADescription,
                                        const std::function<void(TDbConnection&)>& AWork) {
  // The text for the log: the description until an EDbError brings its own statement. Another
  // Exception from AWork is logged under the description and passes on unmapped.
  QString failed = ADescription;
  try {
    if (!AConnection || !AConnection->IsOpen()) throw EDatabaseError(NoConnectionText);
    try {
      AWork(*AConnection);
    } catch (const EDbError& e) {
      // Must come before RaiseMapped, which looks for DELETE at the start of this text; with the
      // description alone, a refused delete would usually get the general message.
      if (!e.Statement().isEmpty()) failed = e.Statement();
      RaiseMapped(e.Error(), failed);
    }
  } catch (const Exception&) {
    LogFailure(failed);
    throw;
  }
}

TOVLDALTransaction::TOVLDALTransaction(TDbConnection* AConnection) {
  // Leaves FTransaction empty, which turns Commit into a no-op; the missing connection is raised
  // by the first statement run through ExecuteQuery.
  if (!AConnection || !AConnection->IsOpen()) return;
  try {
    FTransaction = std::make_unique<TDbTransaction>(*AConnection);
  } catch (const EDbError& e) {
    TOVLDALService::RaiseDbError(e, e.Statement());
  }
}

// Defined here because the header only forward-declares TDbTransaction, and unique_ptr needs the
// complete type to delete it.
TOVLDALTransaction::~TOVLDALTransaction() = default;

void TOVLDALTransaction::Commit() {
  if (!FTransaction) return;
  try {
    FTransaction->Commit();
  } catch (const EDbError& e) {
    TOVLDALService::RaiseDbError(e, e.Statement());
  }
}

qint64 TOVLDALService::GetLastId() {
  TDbConnection* connection = GetConnection();
  // Without a connection the SELECT 0 text is never run: ExecuteQuery raises first, and the text
  // only appears in the log.
  const QString statement =
      connection ? connection->Dialect().LastIdentityStatement() : QStringLiteral("SELECT 0");
  std::unique_ptr<QSqlQuery> rows = ExecuteQuery(connection, statement);
  if (!rows || !rows->next()) return 0;
  // Read by name, so the dialect's statement has to call its result column ID.
  return rows->value(QStringLiteral("ID")).toLongLong();
}

TDbConnection* TOVLDALService::GetConnection() { return OVLCore()->GetConnection(); }

namespace {
TOVLDALService::TTableNamesProvider& TableNamesProvider() {
  // Created on first use, so a provider can be installed at start-up whatever the order of static
  // initialisation.
  static TOVLDALService::TTableNamesProvider provider;
  return provider;
}
}  // namespace

QHash<QString, QString> TOVLDALService::GetClassifiersTableNames() {
  return TableNamesProvider() ? TableNamesProvider()() : QHash<QString, QString>();
}

void TOVLDALService::SetClassifiersTableNamesProvider(TTableNamesProvider AProvider) {
  // Replaces the previous provider; an empty function brings back the empty dictionary.
  TableNamesProvider() = std::move(AProvider);
}
