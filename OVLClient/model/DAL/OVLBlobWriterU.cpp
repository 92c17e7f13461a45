/*
 * Copies one blob field, picked by table, field and row ID, out of the database into a stream or a
 * file. Both ways share ReadBlob; the stream copy runs on the caller's connection and thread, the
 * file copy on a worker thread with its own connection. The worker leaves its result in a shared
 * outcome, which the calling thread passes to the callback once the worker has ended.
 */
#include "DAL/OVLBlobWriterU.h"

#include "DAL/OVLDALU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"

#include <QBuffer>
#include <QFile>
#include <QFileDevice>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <exception>
#include <optional>
#include <stdexcept>

namespace {

// Identifiers cannot be bound as parameters, so both names go through the dialect's quoting, while
// the ID stays a placeholder.
QString SelectStatement(const QString& ATableName, const QString& AFieldName) {
  return QStringLiteral("SELECT ") + TDbDialect::QuoteName(AFieldName) + QStringLiteral(" FROM ") +
         TDbDialect::QuoteName(ATableName) + QStringLiteral(" WHERE \"ID\" = ?");
}

// The content of the field, or nothing when the row does not exist.
std::optional<QByteArray> ReadBlob(TDbConnection* AConnection, const QString& ATableName, int AId,
                                   const QString& AFieldName) {
  std::unique_ptr<QSqlQuery> rows =
      TOVLDALService::ExecuteQuery(AConnection, SelectStatement(ATableName, AFieldName), {AId});
  if (!rows || !rows->next()) return std::nullopt;
  return AConnection->Dialect().ToBlob(rows->value(0));
}

}  // namespace

void TBlobWriter::WriteStream(TDbConnection* AConnection, const QString& ATableName, QIODevice& ADestStream,
                              int AId, const QString& AFieldName) {
  const std::optional<QByteArray> content = ReadBlob(AConnection, ATableName, AId, AFieldName);
  // Without a row the stream keeps its old content and position.
  if (!content) return;
  ADestStream.seek(0);
  ADestStream.write(*content);
  // A longer earlier content must not survive behind the new one.
  if (auto* buffer = qobject_cast<QBuffer*>(&ADestStream))
    buffer->buffer().truncate(content->size());
  else if (auto* file = qobject_cast<QFileDevice*>(&ADestStream))
    file->resize(content->size());
}

void TAsyncBlobWriter::Write(const QString& AFilename, const QString& ATableName, TOnWriteDone AnOnWriteDone,
                             TDbConnection* AConnection, int AId, const QString& AFieldName) {
  // Checked before a thread exists, so this error reaches the caller directly; later ones arrive
  // through the callback.
  if (!AnOnWriteDone) throw std::invalid_argument("TAsyncBlobWriter.Write needs a callback");
  struct TOutcome {
    bool Completed = false;
    QString ErrorMessage;
  };
  auto outcome = std::make_shared<TOutcome>();
  // The worker gets the parameters, not the connection: it opens one of its own.
  std::optional<TDbConnectionParams> params;
  if (AConnection) params = AConnection->Params();

  QThread* worker = QThread::create([outcome, params, AFilename, ATableName, AId, AFieldName] {
    try {
      // A missing connection is reported from the worker, so it takes the same path to the
      // callback as a failed read.
      if (!params) throw EDatabaseError(TOVLDALService::NoConnectionText);
      TDbConnection connection(*params);
      if (!connection.Open()) throw EDatabaseError(TOVLDALService::NoConnectionText);
      const std::optional<QByteArray> content = ReadBlob(&connection, ATableName, AId, AFieldName);
      if (content) {
        QFile file(AFilename);
        // QFile buffers its writes, so an error such as a full disk may show only at the flush.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(*content) != content->size() || !file.flush())
          throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(AFilename, file.errorString()));
      }
      // Also reached when the row does not exist: the copy then counts as completed and no file is
      // created or truncated.
      outcome->Completed = true;
    } catch (const Exception& e) {
      outcome->ErrorMessage = e.Message();
    } catch (const std::exception& e) {
      outcome->ErrorMessage = QString::fromUtf8(e.what());
    }
  });
  // The receiver lives on the calling thread, so the end of the copy is reported there.
  auto* receiver = new QObject();
  // Connected before the start, so a quick worker cannot finish unnoticed. The call is queued to
  // the calling thread, which must run an event loop to get it.
  QObject::connect(worker, &QThread::finished, receiver, [worker, receiver, outcome, AnOnWriteDone] {
    // The finished signal comes shortly before the thread really ends, and a running QThread must
    // not be deleted. After the wait the outcome can be read without a lock.
    worker->wait();
    delete worker;
    receiver->deleteLater();
    AnOnWriteDone(CreateAsyncResult(outcome->Completed, outcome->ErrorMessage, nullptr));
  });
  worker->start();
}
