#pragma once

// Copies of stored byte content (attachments) out of the database: into a stream on the calling thread,
// or into a file on a worker thread.
//
//   QBuffer buffer;  buffer.open(QIODevice::ReadWrite);
//   OVLDALService()->CreateBlobWriter()->WriteStream(connection, u"EventCardAttachment"_s, buffer, id,
//                                                    u"Attachment"_s);
//   OVLDALService()->CreateAsyncBlobWriter()->Write(path, u"EventCardAttachment"_s,
//       [](const std::shared_ptr<IAsyncResult>& r) { if (!r->GetIsCompleted()) show(r->GetErrorMessage()); },
//       connection, id, u"Attachment"_s);
//
// A Qt SQL connection belongs to the thread that made it, so the worker opens its own connection with the
// parameters of the one given. Each Write is a copy of its own (its own callback and result); the callback
// runs on the thread that called Write, from its event loop, when the copy has ended.

#include "Common/CommonIntfU.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

class TDbConnection;

class IBlobWriter {
 public:
  virtual ~IBlobWriter() = default;
  // Writes the content of AFieldName of row AId into ADestStream from its start; the stream ends where
  // the content ends. No row: nothing is written. Database errors raise (EDatabaseError).
  virtual void WriteStream(TDbConnection* AConnection, const QString& ATableName, QIODevice& ADestStream,
                           int AId, const QString& AFieldName) = 0;
};

using TOnWriteDone = std::function<void(const std::shared_ptr<IAsyncResult>&)>;

class IAsyncBlobWriter {
 public:
  virtual ~IAsyncBlobWriter() = default;
  // Copies the content into AFilename (replaced when it exists; not made when there is no row) on a worker
  // thread and then calls AnOnWriteDone: completed without error, or not completed with the message.
  virtual void Write(const QString& AFilename, const QString& ATableName, TOnWriteDone AnOnWriteDone,
                     TDbConnection* AConnection, int AId, const QString& AFieldName) = 0;
};

class TBlobWriter final : public IBlobWriter {
 public:
  void WriteStream(TDbConnection* AConnection, const QString& ATableName, QIODevice& ADestStream, int AId,
                   const QString& AFieldName) override;
};

class TAsyncBlobWriter final : public IAsyncBlobWriter {
 public:
  // AnOnWriteDone is required (std::invalid_argument otherwise); no connection is a failure reported
  // through the callback.
  void Write(const QString& AFilename, const QString& ATableName, TOnWriteDone AnOnWriteDone,
             TDbConnection* AConnection, int AId, const QString& AFieldName) override;
};
