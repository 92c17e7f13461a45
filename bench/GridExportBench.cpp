// Exporting the device-function grid of a generated installation (by default the "large" one:
// ovl_bench_generate --scale large, 300000 functions) to .xlsx and .html, with the peak memory after each.
//
//   ovl_grid_export_bench --database /tmp/ovl-large.sqlite [--rows N] [--output DIR]
//
// With --output the files stay in DIR (to compare two builds' output or open them), else they go.
//
// Targets: .xlsx at most 3 s, .html at most 1 s; memory flat in the number of rows (run with --rows to
// compare a part of the grid with the whole).

#include "Classifiers/SecondEquipment/OVLSecondEquipmentClassifierU.h"
#include "DataSources/OVLCustomDataSourcesU.h"
#include "OVLBenchGenerator.h"
#include "OVLBenchInstallation.h"
#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLViewExport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QVariant DateOf(TDateTime AValue) {
  if (AValue.Value() == 0) return {};
  return QDate(1899, 12, 30).addDays(qint64(std::floor(AValue.Value())));
}

// The columns of the device-function page: short name, device, standard function, start and stop
// dates, pair flag and ID.
class TFunctionsDataSource final : public TOVLCustomSimpleClassifierDataSource {
 protected:
  TClass GetClassifierClass() const override { return TOVLSecondEquipments::ClassInfo(); }
  int GetColumnCount() const override { return 7; }
  QVariant DoGetValueByIndex(int ARecordIndex, int AColumn) const override {
    const auto* function = static_cast<const TOVLSecondEquipment*>(GetRecordItem(ARecordIndex));
    switch (AColumn) {
      case 0:
        return function->GetShortName();
      case 1:
        return function->GetSecondEquipmentPanelShortName();
      case 2:
        return function->GetSecondEquipmentNameShortName();
      case 3:
        return DateOf(function->GetStartDate());
      case 4:
        return DateOf(function->GetStopDate());
      case 5:
        return function->GetIsPairEquipment();
      default:
        return function->GetID();
    }
  }
};

long PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  const QStringList arguments = application.arguments();
  if (!OVLBenchLoadInstallation(arguments, err)) return 1;

  TFunctionsDataSource source;
  TOVLGridView grid;
  grid.SetDataSource(&source);
  const int rows = OVLBenchArgument(arguments, u"--rows"_s, QString::number(grid.RowCount())).toInt();
  if (rows < grid.RowCount())
    grid.SetRecordFilter([rows](int ARecord, const QModelIndex&) { return ARecord < rows; });
  out << "device-function grid: " << grid.RowCount() << " rows x " << source.columnCount()
      << " columns, peak " << PeakKb() / 1024 << " MB after the load\n"
      << Qt::flush;

  QTemporaryDir temporary;
  const QString output = OVLBenchArgument(arguments, u"--output"_s, QString());
  const QDir dir(output.isEmpty() ? temporary.path() : output);
  const auto measure = [&](const QString& AName, void (*AnExport)(const QAbstractItemView*, const QString&),
                           qint64 ATargetMs) {
    const QString file = dir.filePath(AName);
    QElapsedTimer timer;
    timer.start();
    AnExport(&grid, file);
    const qint64 ms = timer.elapsed();
    out << "  " << AName.leftJustified(12) << QString::number(ms).rightJustified(6) << " ms  "
        << QString::number(QFileInfo(file).size() / 1024 / 1024).rightJustified(4) << " MB file, peak "
        << PeakKb() / 1024 << " MB" << (ms > ATargetMs ? u"  (over the target)"_s : QString()) << "\n"
        << Qt::flush;
  };
  measure(u"grid.html"_s, OVLExportViewToHtml, 1000);
  measure(u"grid.xlsx"_s, OVLExportViewToXlsx, 3000);
  return 0;
}
