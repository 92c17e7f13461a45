// ovl_bench_load: on one generated database, the time of a bare read of every mapped table (the floor),
// the time to load every registered book through the data access service, their ratio and the peak
// resident memory.
//
//   ovl_bench_generate --scale large --backend sqlite --database /tmp/ovl-large.sqlite
//   ovl_bench_load --backend sqlite --database /tmp/ovl-large.sqlite
//
// With --delete it then deletes 1, 100 and 1000 event cards spread over the book, as the events page
// does while it shows every card, and prints the time per card: the database loses those cards, so run
// it on a copy.

#include "OVLBenchGenerator.h"

#include "Classifiers/BaseClassifierU.h"
#include "OVLBenchLog.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLExceptionsU.h"
#include "DAL/OVLDALU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "EventCards/OVLEventCardDataProviderU.h"
#include "ModelServices/OVLModelRegistrationU.h"
#include "platform/db/OVLDbDialect.h"
#include "platform/messages/OVLMessageService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <ctime>
#include <vector>

namespace {

// Peak resident set of this process in MB (VmHWM).
double PeakResidentMB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return -1;
}

// Reads every row of every mapped table and touches every value, as a loader must at least do.
qint64 FloorMs(TDbConnection& AConnection, qint64& ARows, QTextStream* AVerbose) {
  QElapsedTimer timer;
  timer.start();
  ARows = 0;
  qint64 checksum = 0;
  for (const QString& table : OVLBenchTables()) {
    const qint64 before = timer.elapsed();
    QSqlQuery query = AConnection.Exec(QStringLiteral("SELECT * FROM ") + TDbDialect::QuoteName(table));
    const int columns = query.record().count();
    while (query.next()) {
      ++ARows;
      for (int i = 0; i < columns; ++i) checksum += query.value(i).isNull() ? 0 : 1;
    }
    if (AVerbose)
      *AVerbose << "  floor " << table << ": " << timer.elapsed() - before << " ms\n" << Qt::flush;
  }
  if (checksum < 0) ARows = -1;  // keeps the reads from being optimised away
  return timer.elapsed();
}

double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Deletes 1, 100 and 1000 cards, each set spread evenly over the cards left.
void DeleteCards(QTextStream& AOut) {
  auto* cards = ClassifiersController()->Get<TOVLEventCards>();
  // As on the events page: the list provider shows every card and follows the book.
  OVLEventCardDataProvider()->ApplyNoFilter();
  for (int count : {1, 100, 1000}) {
    const int available = cards->GetItemCount();
    if (available < count) break;
    std::vector<TOVLEventCard*> chosen;
    for (int i = 0; i < count; ++i)
      chosen.push_back(
          static_cast<TOVLEventCard*>(cards->GetItem(static_cast<int>(qint64(i) * available / count))));
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = CpuMs();
    for (TOVLEventCard* card : chosen) card->DeleteCardItems();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const double cpu = CpuMs() - cpuBefore;
    // The wall time includes the database's commit of each card; the processor time is this process's.
    AOut << "delete " << count << " of " << available << " cards: " << QString::number(ms, 'f', 1) << " ms, "
         << QString::number(ms / count, 'f', 3) << " ms per card (processor "
         << QString::number(cpu / count, 'f', 3) << " ms)\n"
         << Qt::flush;
  }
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
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  try {
    TDbConnection floorConnection(params);
    if (!floorConnection.Open()) throw EDbError(floorConnection.LastError());
    qint64 rows = 0;
    const bool verbose = arguments.contains(QStringLiteral("--verbose"));
    const qint64 floor = FloorMs(floorConnection, rows, verbose ? &err : nullptr);
    floorConnection.Close();
    out << "floor (SELECT * of " << OVLBenchTables().size() << " tables, " << rows << " rows): " << floor
        << " ms\n";
    out.flush();

    RegisterModelClasses();
    OVLRegisterDALStorage();
    OVLCore()->SetConnectionString(OVLBenchConnectionString(params));
    OVLCore()->StartUPDB();
    if (!OVLCore()->GetConnection()) {
      err << "error: the database could not be opened\n";
      return 1;
    }
    // The reader connections log in from the opening of the database on, in the client while its main
    // window is built; their logins are timed on their own.
    QElapsedTimer timer;
    timer.start();
    OVLDALService()->StartReadAheads(*OVLCore()->GetConnection(), true);
    out << "reader connections logged in: " << timer.elapsed() << " ms after the database was opened\n";
    timer.restart();
    OVLCore()->SetIsProgramLoading(true);
    TClassifierController* books = ClassifiersController();
    for (int i = 0; i < books->GetItemCount(); ++i) {
      // As at start: each book once, referenced books first; a book read as another's reference already
      // has its items.
      TBaseClassifier* book = books->GetItem(i);
      if (book->GetFlatItemCount() > 0) continue;
      const qint64 before = timer.elapsed();
      book->Read();
      if (verbose)
        err << "  read " << books->GetItem(i)->ClassName() << ": " << timer.elapsed() - before << " ms\n"
            << Qt::flush;
    }
    OVLCore()->SetIsProgramLoading(false);
    const qint64 load = timer.elapsed();
    qint64 items = 0;
    for (int i = 0; i < books->GetItemCount(); ++i) {
      TBaseClassifier* book = books->GetItem(i);
      if (book->GetFlatItemCount() == 0) continue;
      out << "  " << book->ClassName() << ": " << book->GetFlatItemCount() << "\n";
      items += book->GetFlatItemCount();
    }
    out << "load through the data access service (" << books->GetItemCount() << " books, " << items
        << " items): " << load << " ms\n";
    out << "ratio: " << QString::number(floor > 0 ? double(load) / double(floor) : 0.0, 'f', 2) << "\n";
    out << "peak resident memory: " << QString::number(PeakResidentMB(), 'f', 1) << " MB\n";
    if (arguments.contains(QStringLiteral("--delete"))) DeleteCards(out);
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
