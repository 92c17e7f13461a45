// The start of the client on one database: from the exec of OVLClient (offscreen) to its main window
// shown, against the load of every book that ovl_bench_load measures on the same file. Each run is one
// pair, the load first and the start right after it, so that both meet the same machine.
//
//   ovl_client_start_bench --database /tmp/copy-of-large.sqlite [--runs 5]
//                           [--client build/OVLClient/OVLClient] [--load build/bench/ovl_bench_load]
//
// Prints each pair, then min / median of the start, the load and their ratio. The client may write to
// the database while it starts (the lock table, the settings of its user): run it on a copy.

#include "OVLBenchTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

qint64 NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The "load through the data access service" time ovl_bench_load prints, in ms.
std::optional<double> LoadMs(const QString& ALoad, const QString& ADatabase, QString& AError) {
  QProcess load;
  load.start(ALoad, {u"--database"_s, ADatabase});
  if (!load.waitForFinished(600000) || load.exitCode() != 0) {
    AError = u"ovl_bench_load failed: "_s + QString::fromLocal8Bit(load.readAllStandardError());
    return std::nullopt;
  }
  static const QRegularExpression line(uR"(load through the data access service \(.*\): (\d+) ms)"_s);
  const QRegularExpressionMatch match = line.match(QString::fromLocal8Bit(load.readAllStandardOutput()));
  if (!match.hasMatch()) {
    AError = u"ovl_bench_load printed no load time"_s;
    return std::nullopt;
  }
  return match.captured(1).toDouble();
}

// From the exec of the client to its main window shown, in ms; the client quits right after.
std::optional<double> StartMs(const QString& AClient, const QString& ADatabase, QString& AError) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(u"OVLClient.ini"_s);
  QFile file(ini);
  if (!file.open(QIODevice::WriteOnly)) {
    AError = u"the settings file could not be written"_s;
    return std::nullopt;
  }
  file.write((u"[DBConnection]\r\nConnectionString=Provider=SQLite;Data Source="_s + ADatabase + u";\r\n"_s)
                 .toUtf8());
  file.close();
  QProcess client;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  environment.insert(u"OVL_TEST_QUIT_AFTER_MS"_s, u"0"_s);
  environment.insert(u"OVL_TEST_PRINT_SHOWN"_s, u"1"_s);
  client.setProcessEnvironment(environment);
  client.setWorkingDirectory(dir.path());
  const qint64 started = NowNs();
  client.start(AClient, {u"-ini"_s, ini});
  if (!client.waitForFinished(600000) || client.exitCode() != 0) {
    AError = u"the client failed: "_s + QString::fromLocal8Bit(client.readAllStandardError());
    return std::nullopt;
  }
  static const QRegularExpression line(uR"(^shown (\d+)$)"_s, QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = line.match(QString::fromLocal8Bit(client.readAllStandardError()));
  if (!match.hasMatch()) {
    AError = u"the client printed no start"_s;
    return std::nullopt;
  }
  return static_cast<double>(match.captured(1).toLongLong() - started) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  const QStringList arguments = application.arguments();
  const auto option = [&](const QString& AName, const QString& ADefault) {
    const qsizetype at = arguments.indexOf(AName);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : ADefault;
  };
  const QString here = QCoreApplication::applicationDirPath();
  const QString database = QFileInfo(option(u"--database"_s, {})).absoluteFilePath();
  // Absolute: the client runs in a folder of its own.
  const QString client =
      QFileInfo(option(u"--client"_s, here + u"/../OVLClient/OVLClient"_s)).absoluteFilePath();
  const QString load = QFileInfo(option(u"--load"_s, here + u"/ovl_bench_load"_s)).absoluteFilePath();
  const int runs = std::max(1, option(u"--runs"_s, u"5"_s).toInt());
  if (option(u"--database"_s, {}).isEmpty() || !QFileInfo::exists(database)) {
    err << "usage: ovl_client_start_bench --database FILE [--runs N] [--client PATH] [--load PATH]\n";
    return 1;
  }
  std::vector<double> starts, loads, ratios;
  for (int run = 0; run < runs; ++run) {
    QString error;
    const std::optional<double> loaded = LoadMs(load, database, error);
    const std::optional<double> started = loaded ? StartMs(client, database, error) : std::nullopt;
    if (!started) {
      err << "error: " << error << "\n";
      return 1;
    }
    loads.push_back(*loaded);
    starts.push_back(*started);
    ratios.push_back(*started / *loaded);
    out << "run " << run + 1 << ": load " << QString::number(*loaded, 'f', 0) << " ms, start "
        << QString::number(*started, 'f', 0) << " ms, ratio " << QString::number(ratios.back(), 'f', 2)
        << "\n"
        << Qt::flush;
  }
  const auto line = [&](const char* AName, const std::vector<double>& AValues, int ADecimals,
                        const char* AUnit) {
    const TBenchMinMedian figures = MinMedian(AValues);
    out << AName << QString::number(figures.Min, 'f', ADecimals) << " / "
        << QString::number(figures.Median, 'f', ADecimals) << AUnit << "\n";
  };
  out << "min / median of " << runs << " pairs\n";
  line("load (ovl_bench_load):         ", loads, 0, " ms");
  line("start, exec to the window shown: ", starts, 0, " ms");
  line("ratio start / load:            ", ratios, 2, "");
  return 0;
}
