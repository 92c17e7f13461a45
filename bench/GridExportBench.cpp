// Exporting the device-function grid of a generated installation (by default the "large" one:
// ovl_bench_generate --scale large, 300000 functions) to .xlsx and .html, with the peak memory after each.
//
//   ovl_grid_export_bench --database /tmp/ovl-large.sqlite [--rows N] [--output DIR]
//
// With --output the files stay in DIR (to compare two builds' output or open them), else they go.
//
// Targets: .xlsx at most 3 s, .html at most 1 s; memory flat in the number of rows (run with --rows to
// compare a part of the grid with the whole). Last, libxlsxwriter writes the same cells by itself, read
// from the grid beforehand: the part of the .xlsx time that is the library's own.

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

#include <xlsxwriter.h>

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

// libxlsxwriter by itself on the same cells, read from the grid beforehand: the floor of the .xlsx
// export, which adds the reading of the model and the cell conversion to it.
qint64 XlsxFloorMs(const QAbstractItemModel& AModel, int ARows, const QString& AFile) {
  struct TRow {
    QByteArray Texts[3];
    double Start = 0;
    double Stop = 0;
    bool Pair = false;
    int ID = 0;
  };
  const auto serial = [](const QVariant& AValue) {
    return AValue.isValid() ? double(QDate(1899, 12, 30).daysTo(AValue.toDate())) : 0.0;
  };
  std::vector<TRow> rows(size_t(std::max(ARows, 0)));
  for (int row = 0; row < ARows; ++row) {
    TRow& r = rows[size_t(row)];
    for (int column = 0; column < 3; ++column)
      r.Texts[column] = AModel.index(row, column).data().toString().toUtf8();
    r.Start = serial(AModel.index(row, 3).data());
    r.Stop = serial(AModel.index(row, 4).data());
    r.Pair = AModel.index(row, 5).data().toBool();
    r.ID = AModel.index(row, 6).data().toInt();
  }
  QElapsedTimer timer;
  timer.start();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(QFile::encodeName(AFile).constData(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "dd.mm.yyyy");
  for (lxw_col_t column = 0; column < 7; ++column) worksheet_write_string(sheet, 0, column, "1", nullptr);
  lxw_row_t line = 1;
  for (const TRow& r : rows) {
    for (lxw_col_t column = 0; column < 3; ++column)
      if (!r.Texts[column].isEmpty())
        worksheet_write_string(sheet, line, column, r.Texts[column].constData(), nullptr);
    if (r.Start != 0) worksheet_write_number(sheet, line, 3, r.Start, date);
    if (r.Stop != 0) worksheet_write_number(sheet, line, 4, r.Stop, date);
    worksheet_write_boolean(sheet, line, 5, r.Pair, nullptr);
    worksheet_write_number(sheet, line, 6, r.ID, nullptr);
    ++line;
  }
  workbook_close(book);
  return timer.elapsed();
}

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
  out << "  libxlsxwriter alone on the same cells (the floor of .xlsx): "
      << XlsxFloorMs(*grid.model(), grid.RowCount(), dir.filePath(u"floor.xlsx"_s)) << " ms\n";
  return 0;
}
