// ovl_exchange_write_bench: writes every item of a generated installation to one exchange file and
// compares the rate with the floor, a bare QXmlStreamWriter writing a document of the same shape and
// size (the same UTF-16 output path, no model), in the same run. Also the growth of resident memory
// while the file is written, which must not follow the file size.
//
//   ovl_bench_generate --scale large --backend sqlite --database /tmp/ovl-large.sqlite
//   ovl_exchange_write_bench --backend sqlite --database /tmp/ovl-large.sqlite [--output /tmp/x.xml] [--keep]
//   [--read-only]: reads the kept file of an earlier run only
//
// The file (1.7 GB for the large installation) is removed afterwards unless --keep is given.

#include "OVLBenchGenerator.h"

#include "Classifiers/BaseClassifierU.h"
#include "ModelServices/OVLModelRegistrationU.h"
#include "OVLBenchLog.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLExceptionsU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLBaseStaffCulpabilitiesU.h"
#include "Export/OVLExportHelperU.h"
#include "Export/OVLExportPreparersU.h"
#include "Export/OVLXMLProcessorsU.h"
#include "Import/OVLImportHelperU.h"
#include "Import/OVLImportProcessorsU.h"
#include "Import/OVLImportVerifiersU.h"
#include "platform/messages/OVLMessageService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstring>

namespace {

double StatusMB(const char* AKey) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(AKey))
      return line.mid(qstrlen(AKey)).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return -1;
}

// The peak resident set starts again from the current one.
void ResetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

QString ConnectionString(const TDbConnectionParams& AParams) {
  if (AParams.Backend == TDbBackend::SQLite)
    return QStringLiteral("Provider=SQLite;Data Source=") + AParams.Database + QLatin1Char(';');
  return QStringLiteral("Provider=PostgreSQL;Data Source=%1:%2;Password=%3;Initial Catalog=%4;User ID=%5;")
      .arg(AParams.Host, QString::number(AParams.Port), AParams.Password, AParams.Database, AParams.User);
}

// The floor: QXmlStreamWriter alone writes ABytes of UTF-16 in items of ten short text elements, into a
// text buffer that goes to the file as it fills, as the exchange document does; the texts are made once.
qint64 FloorMs(const QString& APath, qint64 ABytes, qint64& AWritten) {
  QFile file(APath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
  QElapsedTimer timer;
  timer.start();
  QString text;
  QXmlStreamWriter writer(&text);
  writer.setAutoFormatting(true);
  writer.setAutoFormattingIndent(2);
  const QString names[] = {QStringLiteral("GUID"),      QStringLiteral("Number"),
                           QStringLiteral("Comment"),   QStringLiteral("Estimation"),
                           QStringLiteral("Name"),      QStringLiteral("Identifier"),
                           QStringLiteral("Timestamp"), QStringLiteral("Voltage"),
                           QStringLiteral("Parent"),    QStringLiteral("StartDate")};
  const QString values[] = {QStringLiteral("{2F1B8C3E-0A4D-4E7B-9C21-5D3F6A7B8C9D}"),
                            QStringLiteral("1"),
                            QStringLiteral("Сработала защита"),
                            QStringLiteral("П"),
                            QStringLiteral("Подстанция 110 кВ"),
                            QStringLiteral("ПС-1"),
                            QStringLiteral("01.03.2024 8:00:00"),
                            QStringLiteral("110"),
                            QStringLiteral("ОЭС"),
                            QStringLiteral("15.07.2012")};
  const QString item = QStringLiteral("Item");
  const QString className = QStringLiteral("ClassName");
  const QString itemClass = QStringLiteral("TOVLFunctionCard");
  QByteArray bytes;
  AWritten = 0;
  writer.writeStartElement(QStringLiteral("OVLImport"));
  while (AWritten < ABytes) {
    writer.writeStartElement(item);
    writer.writeAttribute(className, itemClass);
    for (int i = 0; i < 10; ++i) writer.writeTextElement(names[i], values[i]);
    writer.writeEndElement();
    if (text.size() >= 32 * 1024) {
      bytes.resize(text.size() * 2);
      std::memcpy(bytes.data(), text.constData(), static_cast<size_t>(bytes.size()));
      file.write(bytes);
      AWritten += bytes.size();
      text.resize(0);
    }
  }
  writer.writeEndDocument();
  file.write(reinterpret_cast<const char*>(text.constData()), text.size() * 2);
  AWritten += text.size() * 2;
  file.close();
  return timer.elapsed();
}

// The read floor: QXmlStreamReader alone walks every token of the file and touches its text.
qint64 ReadFloorMs(const QString& APath, qint64& ATokens) {
  QFile file(APath);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  QElapsedTimer timer;
  timer.start();
  QXmlStreamReader reader(&file);
  ATokens = 0;
  qint64 characters = 0;
  while (!reader.atEnd()) {
    reader.readNext();
    ++ATokens;
    if (reader.isCharacters()) characters += reader.text().size();
  }
  if (characters < 0) ATokens = -1;
  return timer.elapsed();
}

QString Rate(qint64 ABytes, qint64 AMs) {
  return QString::number(AMs > 0 ? double(ABytes) / 1e6 / (double(AMs) / 1000.0) : 0.0, 'f', 1);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  QTextStream out(stdout);
  QTextStream err(stderr);
  TDbConnectionParams params;
  QString error;
  if (!OVLParseBenchConnection(arguments, params, error)) {
    err << error << "\n";
    return 2;
  }
  const QString output =
      OVLBenchArgument(arguments, QStringLiteral("--output"), QStringLiteral("/tmp/ovl-exchange-bench.xml"));
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  try {
    RegisterModelClasses();
    OVLRegisterDALStorage();
    OVLRegisterXMLProcessors();
    OVLCore()->SetConnectionString(ConnectionString(params));
    OVLCore()->StartUPDB();
    if (!OVLCore()->GetConnection()) {
      err << "error: the database could not be opened\n";
      return 1;
    }
    OVLCore()->SetIsProgramLoading(true);
    TClassifierController* books = ClassifiersController();
    for (int i = 0; i < books->GetItemCount(); ++i)
      if (books->GetItem(i)->GetFlatItemCount() == 0) books->GetItem(i)->Read();
    OVLCore()->SetIsProgramLoading(false);

    // Every item of every book, as an export of everything hands them over; the culpability lines
    // travel inside their cards only.
    QList<const TObject*> objects;
    for (int i = 0; i < books->GetItemCount(); ++i) {
      TBaseClassifier* book = books->GetItem(i);
      if (book->GetItemClass()->InheritsFrom(TOVLBaseStaffCulpability::ClassInfo())) continue;
      for (int j = 0; j < book->GetFlatItemCount(); ++j) objects.append(book->GetFlatItem(j));
    }
    out << "objects handed over: " << objects.size() << "\n" << Qt::flush;

    // What an export of everything prepares first: the preparers walk the closure of every object.
    OVLRegisterExportPreparers();
    for (const TObject* object : objects) OVLExportHelper()->AddExportedObject(const_cast<TObject*>(object));
    QElapsedTimer prepareTimer;
    prepareTimer.start();
    OVLExportHelper()->PrepareExportedObjects();
    const qint64 prepareMs = prepareTimer.elapsed();
    const qsizetype prepared = OVLExportHelper()->GetExportedObjectCount();
    OVLExportHelper()->ClearExportedObjects();

    const bool readOnly =
        arguments.contains(QStringLiteral("--read-only"));  // the kept file of an earlier run
    const double before = StatusMB("VmRSS:");
    ResetPeak();
    QFile file(readOnly ? QStringLiteral("/dev/null") : output);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      err << "error: cannot write " << output << "\n";
      return 1;
    }
    QElapsedTimer timer;
    timer.start();
    if (!readOnly) OVLXMLProducer()->SaveObjectsToXml(file, objects, QStringLiteral("1.0.0.0 ВК7"));
    file.close();
    const qint64 writeMs = timer.elapsed();
    const qint64 size = QFileInfo(output).size();
    const double peak = StatusMB("VmHWM:");

    qint64 floorBytes = 0;
    const qint64 floorMs = readOnly ? 0 : FloorMs(output + QStringLiteral(".floor"), size, floorBytes);
    QFile::remove(output + QStringLiteral(".floor"));

    out << "exchange file: " << QString::number(double(size) / 1e6, 'f', 1) << " MB in " << writeMs << " ms, "
        << Rate(size, writeMs) << " MB/s\n";
    out << "prepare (the export preparers over every object, " << prepared
        << " in the set after): " << prepareMs << " ms, "
        << QString::number(writeMs > 0 ? 100.0 * double(prepareMs) / double(writeMs) : 0.0, 'f', 1)
        << " % of the write\n";
    out << "floor (bare QXmlStreamWriter, same size and output path): "
        << QString::number(double(floorBytes) / 1e6, 'f', 1) << " MB in " << floorMs << " ms, "
        << Rate(floorBytes, floorMs) << " MB/s\n";
    out << "ratio: " << QString::number(floorMs > 0 ? double(writeMs) / double(floorMs) : 0.0, 'f', 2)
        << "\n";
    out << "resident memory before the write: " << QString::number(before, 'f', 1)
        << " MB, peak while writing: " << QString::number(peak, 'f', 1) << " MB (growth "
        << QString::number(peak - before, 'f', 1) << " MB)\n";
    // Reading it back: every object read, resolved and verified against the books it came from.
    OVLRegisterImportProcessors();
    OVLRegisterImportVerifiers();
    qint64 tokens = 0;
    const qint64 readFloorMs = ReadFloorMs(output, tokens);
    const double beforeRead = StatusMB("VmRSS:");
    ResetPeak();
    timer.restart();
    OVLImportHelper()->LoadImportData(output);
    const qint64 readMs = timer.elapsed();
    const double readPeak = StatusMB("VmHWM:");
    qint64 read = 0, analogue = 0;
    QStringList differing;
    for (TClass itemClass : TOVLImportHelper::ImportPriority()) {
      qint64 other = 0;
      for (TOVLImportItem* item : OVLImportHelper()->GetImportItems(itemClass)) {
        ++read;
        if (item->GetStatus() == istExistAnalogue)
          ++analogue;
        else
          ++other;
      }
      if (other > 0) differing.append(itemClass->Name() + u' ' + QString::number(other));
    }
    out << "reading and verifying it: " << readMs << " ms, " << Rate(size, readMs) << " MB/s; " << read
        << " objects, " << analogue << " identical to the books";
    if (!differing.isEmpty()) out << " (not identical: " << differing.join(QStringLiteral(", ")) << ")";
    out << "\n";
    out << "read floor (bare QXmlStreamReader over the file, " << tokens << " tokens): " << readFloorMs
        << " ms, " << Rate(size, readFloorMs) << " MB/s\n";
    out << "resident memory before the read: " << QString::number(beforeRead, 'f', 1)
        << " MB, peak while reading: " << QString::number(readPeak, 'f', 1) << " MB (growth "
        << QString::number(readPeak - beforeRead, 'f', 1) << " MB)\n";
    OVLImportHelper()->Clear();
    if (!arguments.contains(QStringLiteral("--keep"))) QFile::remove(output);
    OVLCore()->ShutDownDB();
  } catch (const EDbError& e) {
    err << "error: " << e.Error().ServerMessage << "\n";
    return 1;
  } catch (const Exception& e) {
    err << "error: " << e.Message() << "\n";
    return 1;
  }
  return 0;
}
