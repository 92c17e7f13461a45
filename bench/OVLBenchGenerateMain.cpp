// ovl_bench_generate: creates a database and fills it with a generated installation.
//
//   ovl_bench_generate --scale large --backend sqlite --database /tmp/ovl-large.sqlite [--seed N]
//   OVL_BENCH_PG_PASSWORD=... ovl_bench_generate --scale small --backend postgresql --database ovl_bench
//       --host 127.0.0.1 --port 55432 --user ovl_test      (one command line)

#include "OVLBenchGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  QTextStream out(stdout);
  QTextStream err(stderr);
  TBenchScale scale;
  if (!OVLParseBenchScale(OVLBenchArgument(arguments, QStringLiteral("--scale"), QStringLiteral("small")),
                          scale)) {
    err << "--scale must be small or large\n";
    return 2;
  }
  bool seedValid = true;
  const quint64 seed =
      OVLBenchArgument(arguments, QStringLiteral("--seed"), QString::number(KBenchDefaultSeed))
          .toULongLong(&seedValid);
  if (!seedValid) {
    err << "--seed must be a non-negative integer\n";
    return 2;
  }
  TDbConnectionParams params;
  QString error;
  if (!OVLParseBenchConnection(arguments, params, error)) {
    err << error << "\n";
    return 2;
  }
  try {
    QElapsedTimer timer;
    timer.start();
    OVLCreateBenchDatabase(params);
    TDbConnection connection(params);
    if (!connection.Open()) throw EDbError(connection.LastError());
    const TBenchRowCounts counts = OVLGenerateInstallation(connection, scale, seed);
    qint64 rows = 0;
    for (const auto& [table, count] : counts) {
      out << table << ": " << count << "\n";
      rows += count;
    }
    out << "rows: " << rows << ", " << timer.elapsed() << " ms\n";
  } catch (const EDbError& e) {
    err << "error: " << e.Error().ServerMessage << "\n";
    return 1;
  }
  return 0;
}
