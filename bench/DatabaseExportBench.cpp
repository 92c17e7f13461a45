// ovl_database_export_bench: the export for analysis of a whole installation (every device function,
// every card, the whole period) into a database of the same schema, run twice so that the second run also
// empties what the first wrote. The floor is the same rows copied table by table with bare bound inserts
// in one transaction, in the same run.
//
//   ovl_bench_generate --scale large --database /tmp/ovl-large.sqlite
//   ovl_database_export_bench --database /tmp/ovl-large.sqlite [--target /tmp/x.sqlite] [--keep]
//
// The tables the export neither empties nor fills but its rows refer to (transmission media, staff
// categories...) are copied into the target first, as an installation for analysis holds them.

#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "OVLBenchLog.h"

#include "Classifiers/BaseClassifierU.h"
#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "Common/OVLCoreU.h"
#include "Common/OVLExceptionsU.h"
#include "EventCards/OVLEventCardClassifierU.h"
#include "Export/OVLDatabaseExportU.h"
#include "Import/OVLExchangeRegistrationU.h"
#include "platform/db/OVLDbConnection.h"
#include "platform/db/OVLDbDialect.h"
#include "platform/messages/OVLMessageService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlRecord>
#include <QTextStream>

#include <memory>

namespace {

QString Quote(const QString& AName) { return TDbDialect::QuoteName(AName); }

std::unique_ptr<TDbConnection> Open(const TDbConnectionParams& AParams) {
  auto connection = std::make_unique<TDbConnection>(AParams);
  if (!connection->Open()) throw EDbError(connection->LastError());
  return connection;
}

// The tables the export writes: those of its classes and its link tables.
QSet<QString> ExportedTables() {
  QSet<QString> tables(DatabaseExportLinkTables().cbegin(), DatabaseExportLinkTables().cend());
  for (TClass objectClass : DatabaseExportPriority()) {
    QString table;
    if (TOVLExportDALService::TryGetTableNameByObjectClass(objectClass, table)) tables.insert(table);
  }
  return tables;
}

// Copies the rows of ATables, in that order, with one bound insert per row; the number of rows.
qint64 CopyTables(TDbConnection& AFrom, TDbConnection& ATo, const QStringList& ATables) {
  qint64 rows = 0;
  TDbTransaction transaction(ATo);
  ATo.Exec(ATo.Dialect().DeferConstraintsStatement());
  for (const QString& table : ATables) {
    QSqlQuery query = AFrom.Exec(QStringLiteral("SELECT * FROM ") + Quote(table));
    QString statement;
    while (query.next()) {
      const QSqlRecord record = query.record();
      if (statement.isEmpty()) {
        QStringList columns, marks;
        for (int i = 0; i < record.count(); ++i) {
          columns.append(Quote(record.fieldName(i)));
          marks.append(QStringLiteral("?"));
        }
        statement = QStringLiteral("INSERT INTO ") + Quote(table) + u'(' + columns.join(u',') +
                    QStringLiteral(") VALUES (") + marks.join(u',') + u')';
      }
      QVariantList values;
      for (int i = 0; i < record.count(); ++i) values.append(record.value(i));
      ATo.Exec(statement, values);
      ++rows;
    }
  }
  transaction.Commit();
  return rows;
}

// The tables outside the export that refer to none of its tables: the target holds them as they are.
QStringList ReferencedOnlyTables(TDbConnection& AConnection, const QSet<QString>& AnExported) {
  QStringList result;
  for (const QString& table : OVLBenchTables()) {
    if (AnExported.contains(table)) continue;
    bool refersToExported = false;
    QSqlQuery keys = AConnection.Exec(QStringLiteral("PRAGMA foreign_key_list(") + Quote(table) + u')');
    while (keys.next()) refersToExported = refersToExported || AnExported.contains(keys.value(2).toString());
    if (!refersToExported) result.append(table);
  }
  return result;
}

qint64 CountRows(TDbConnection& AConnection, const QString& ATable) {
  QSqlQuery query = AConnection.Exec(QStringLiteral("SELECT COUNT(*) FROM ") + Quote(ATable));
  return query.next() ? query.value(0).toLongLong() : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  QTextStream out(stdout);
  QTextStream err(stderr);
  TDbConnectionParams source;
  QString error;
  if (!OVLParseBenchConnection(arguments, source, error)) {
    err << error << "\n";
    return 2;
  }
  if (source.Backend != TDbBackend::SQLite) {
    err << "error: the bench reads the foreign keys of SQLite databases\n";
    return 2;
  }
  TDbConnectionParams target = source;
  target.Database = OVLBenchArgument(arguments, QStringLiteral("--target"), source.Database + u".analysis");
  TDbConnectionParams floor = target;
  floor.Database = target.Database + QStringLiteral(".floor");
  OVLSilenceBenchLog();
  TScopedMessageSink sink;
  try {
    QElapsedTimer timer;
    timer.start();
    if (!OVLBenchLoadInstallation(arguments, err)) return 1;
    RegisterExchangeClasses();
    const qint64 loadMs = timer.restart();

    const QSet<QString> exported = ExportedTables();
    QStringList exportedInOrder;
    for (const QString& table : OVLBenchTables())
      if (exported.contains(table)) exportedInOrder.append(table);
    {
      auto from = Open(source);
      const QStringList referenced = ReferencedOnlyTables(*from, exported);
      for (const TDbConnectionParams& params : {target, floor}) {
        OVLCreateBenchDatabase(params);
        auto to = Open(params);
        CopyTables(*from, *to, referenced);
      }
      out << "copied into the targets first: " << referenced.join(u' ') << "\n";
    }
    timer.restart();

    QList<TOVLSecondEquipment*> functions;
    TBaseClassifier* book = ClassifiersController()->Get<TOVLSecondEquipments>();
    for (int i = 0; i < book->GetFlatItemCount(); ++i)
      functions.append(static_cast<TOVLSecondEquipment*>(book->GetFlatItem(i)));
    const auto settings = CreateDatabaseExportForAnalyzeSettings(
        true, std::nullopt, std::nullopt, functions, std::nullopt, TDateTime(200000.0), TDateTime(1.0));
    timer.restart();
    const size_t selected = GetFilteredEventCards(*settings).size();
    const qint64 selectMs = timer.restart();

    const QString targetString = OVLBenchConnectionString(target);
    QList<qint64> runs;
    for (int run = 0; run < 2; ++run) {
      timer.restart();
      TDatabaseForAnalyzeExporter().DoExport(targetString, OVLCore()->GetConnectionString(), settings);
      runs.append(timer.elapsed());
    }

    qint64 floorRows = 0;
    timer.restart();
    {
      auto from = Open(source);
      auto to = Open(floor);
      floorRows = CopyTables(*from, *to, exportedInOrder);
    }
    const qint64 floorMs = timer.elapsed();

    auto to = Open(target);
    qint64 written = 0;
    for (const QString& table : exportedInOrder) written += CountRows(*to, table);
    out << "cards selected: " << selected << " of "
        << ClassifiersController()->Get<TOVLEventCards>()->GetItemCount()
        << "; event cards in the target: " << CountRows(*to, QStringLiteral("EventCard"))
        << ", function cards: " << CountRows(*to, QStringLiteral("FunctionCard")) << "\n";
    out << "rows written: " << written << " (floor copied " << floorRows << ")\n";
    out << "load " << loadMs << " ms, selection " << selectMs << " ms, export " << runs.value(0)
        << " ms, again over the first " << runs.value(1) << " ms; floor (bare inserts) " << floorMs
        << " ms\n";
    OVLCore()->ShutDownDB();
    if (!arguments.contains(QStringLiteral("--keep"))) {
      QFile::remove(target.Database);
      QFile::remove(floor.Database);
    }
  } catch (const EDbError& e) {
    err << "error: " << e.Error().ServerMessage << " " << e.Statement() << "\n";
    return 1;
  } catch (const Exception& e) {
    err << "error: " << e.Message() << "\n";
    return 1;
  }
  return 0;
}
