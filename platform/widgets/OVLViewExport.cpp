#include "platform/widgets/OVLViewExport.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include <xlsxwriter.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct TColumn {
  int Logical;
  QString Caption;
  int Width;
};

enum class TCellKind { Empty, Number, Date, DateTime, Boolean, Text };

struct TCell {
  TCellKind Kind = TCellKind::Empty;
  double Number = 0;
  bool Boolean = false;
  // Kept apart: a QDateTime would convert through the local time zone for every cell.
  QDate Date;
  QTime Time;
  QString Text;
};

TCell CellOf(const QVariant& AValue) {
  TCell cell;
  if (!AValue.isValid() || AValue.isNull()) return cell;
  switch (AValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
      cell.Kind = TCellKind::Number;
      cell.Number = AValue.toDouble();
      return cell;
    case QMetaType::Bool:
      cell.Kind = TCellKind::Boolean;
      cell.Boolean = AValue.toBool();
      return cell;
    case QMetaType::QDate:
      cell.Kind = TCellKind::Date;
      cell.Date = AValue.toDate();
      return cell;
    case QMetaType::QDateTime:
      cell.Kind = TCellKind::DateTime;
      cell.Date = AValue.toDateTime().date();
      cell.Time = AValue.toDateTime().time();
      return cell;
    default:
      cell.Text = AValue.toString();
      cell.Kind = cell.Text.isEmpty() ? TCellKind::Empty : TCellKind::Text;
      return cell;
  }
}

// The columns and rows of a view as it shows them.
class TViewReader {
 public:
  explicit TViewReader(const QAbstractItemView* AView) : FModel(AView->model()) {
    const QHeaderView* header = nullptr;
    if (const auto* table = qobject_cast<const QTableView*>(AView)) {
      header = table->horizontalHeader();
    } else if (const auto* tree = qobject_cast<const QTreeView*>(AView)) {
      header = tree->header();
      FIsTree = true;
    } else {
      throw std::logic_error("OVLExportView: not a table or tree view");
    }
    if (!FModel) return;
    for (int visual = 0; visual < header->count(); ++visual) {
      const int logical = header->logicalIndex(visual);
      if (logical < 0 || header->isSectionHidden(logical)) continue;
      FColumns.push_back({logical, FModel->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(),
                          header->sectionSize(logical)});
    }
  }

  const std::vector<TColumn>& Columns() const { return FColumns; }
  bool IsTree() const { return FIsTree; }

  // Every row depth first, a parent before its children; AVisit gets the row's cells and depth.
  void ForEachRow(const std::function<void(const std::vector<TCell>& ACells, int ADepth)>& AVisit) const {
    if (FModel) Walk({}, 0, AVisit);
  }

 private:
  void Walk(const QModelIndex& AParent, int ADepth,
            const std::function<void(const std::vector<TCell>&, int)>& AVisit) const {
    std::vector<TCell> cells(FColumns.size());
    for (int row = 0, rows = FModel->rowCount(AParent); row < rows; ++row) {
      for (size_t column = 0; column < FColumns.size(); ++column)
        cells[column] = CellOf(FModel->index(row, FColumns[column].Logical, AParent).data(Qt::DisplayRole));
      AVisit(cells, ADepth);
      if (FIsTree) {
        const QModelIndex node = FModel->index(row, 0, AParent);
        if (FModel->hasChildren(node)) Walk(node, ADepth + 1, AVisit);
      }
    }
  }

  const QAbstractItemModel* FModel;
  std::vector<TColumn> FColumns;
  bool FIsTree = false;
};

[[noreturn]] void Fail(const QString& AFileName, const QString& AReason) {
  throw EOVLViewExportError(u"Не удалось создать файл: %1. %2"_s.arg(AFileName, AReason));
}

// ---- xlsx ------------------------------------------------------------------------------------------

class TXlsxWriter {
 public:
  explicit TXlsxWriter(const QString& AFileName) : FFileName(AFileName) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to a temporary file as they are written
    FWorkbook = workbook_new_opt(QFile::encodeName(AFileName).constData(), &options);
    if (!FWorkbook) Fail(AFileName, u"Недостаточно памяти"_s);
    FSheet = workbook_add_worksheet(FWorkbook, nullptr);
    FHeader = workbook_add_format(FWorkbook);
    format_set_bold(FHeader);
  }
  ~TXlsxWriter() {
    if (FWorkbook) workbook_close(FWorkbook);
  }
  TXlsxWriter(const TXlsxWriter&) = delete;
  TXlsxWriter& operator=(const TXlsxWriter&) = delete;

  void Write(const TViewReader& AReader) {
    const auto& columns = AReader.Columns();
    for (size_t column = 0; column < columns.size(); ++column)
      worksheet_set_column_pixels(FSheet, lxw_col_t(column), lxw_col_t(column),
                                  uint32_t(columns[column].Width), nullptr);
    for (size_t column = 0; column < columns.size(); ++column)
      Check(worksheet_write_string(FSheet, 0, lxw_col_t(column), columns[column].Caption.toUtf8().constData(),
                                   FHeader));
    lxw_row_t row = 1;
    AReader.ForEachRow([&](const std::vector<TCell>& ACells, int ADepth) {
      if (row > LXW_ROW_MAX - 1) Fail(FFileName, u"Слишком много строк для листа Excel"_s);
      for (size_t column = 0; column < ACells.size(); ++column)
        WriteCell(row, lxw_col_t(column), ACells[column], column == 0 ? ADepth : 0);
      ++row;
    });
  }

  void Close() {
    const lxw_error error = workbook_close(FWorkbook);
    FWorkbook = nullptr;
    if (error != LXW_NO_ERROR) Fail(FFileName, QString::fromUtf8(lxw_strerror(error)));
  }

 private:
  void WriteCell(lxw_row_t ARow, lxw_col_t AColumn, const TCell& ACell, int ADepth) {
    lxw_format* format = FormatOf(ACell.Kind, ADepth);
    switch (ACell.Kind) {
      case TCellKind::Empty:
        if (format) Check(worksheet_write_blank(FSheet, ARow, AColumn, format));
        return;
      case TCellKind::Number:
        Check(worksheet_write_number(FSheet, ARow, AColumn, ACell.Number, format));
        return;
      case TCellKind::Boolean:
        Check(worksheet_write_boolean(FSheet, ARow, AColumn, ACell.Boolean, format));
        return;
      case TCellKind::Date:
      case TCellKind::DateTime: {
        const QDate& date = ACell.Date;
        const QTime time = ACell.Time.isValid() ? ACell.Time : QTime(0, 0);
        lxw_datetime value{date.year(), date.month(),  date.day(),
                           time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
        Check(worksheet_write_datetime(FSheet, ARow, AColumn, &value, format));
        return;
      }
      case TCellKind::Text: {
        // A cell holds at most 32767 characters.
        const QByteArray text = ACell.Text.left(32767).toUtf8();
        Check(worksheet_write_string(FSheet, ARow, AColumn, text.constData(), format));
        return;
      }
    }
  }

  // Dates need a number format; tree rows indent their first cell by depth.
  lxw_format* FormatOf(TCellKind AKind, int ADepth) {
    const bool dated = AKind == TCellKind::Date || AKind == TCellKind::DateTime;
    if (!dated && ADepth == 0) return nullptr;
    const int depth = std::min(ADepth, 15);
    const auto key = std::make_pair(dated ? int(AKind) : 0, depth);
    auto found = FFormats.find(key);
    if (found != FFormats.end()) return found->second;
    lxw_format* format = workbook_add_format(FWorkbook);
    if (AKind == TCellKind::Date) format_set_num_format(format, "dd.mm.yyyy");
    if (AKind == TCellKind::DateTime) format_set_num_format(format, "dd.mm.yyyy hh:mm:ss");
    if (depth > 0) format_set_indent(format, uint8_t(depth));
    FFormats.emplace(key, format);
    return format;
  }

  void Check(lxw_error AnError) const {
    if (AnError != LXW_NO_ERROR) Fail(FFileName, QString::fromUtf8(lxw_strerror(AnError)));
  }

  QString FFileName;
  lxw_workbook* FWorkbook = nullptr;
  lxw_worksheet* FSheet = nullptr;
  lxw_format* FHeader = nullptr;
  std::map<std::pair<int, int>, lxw_format*> FFormats;
};

// ---- html ------------------------------------------------------------------------------------------

// Buffers the page and writes it in large blocks.
class THtmlWriter {
 public:
  explicit THtmlWriter(const QString& AFileName) : FFile(AFileName) {
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail(AFileName, FFile.errorString());
    FBuffer.reserve(KBlock + 4096);
  }

  void Write(const TViewReader& AReader) {
    Append(
        u"<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        u"<style>table{border-collapse:collapse}th,td{border:1px solid #a0a0a0;padding:2px 4px;"
        u"white-space:nowrap}th{background:#e8e8e8}td.n{text-align:right}</style>\n"
        u"</head>\n<body>\n<table>\n<thead>\n<tr>"_s);
    for (const TColumn& column : AReader.Columns())
      Append(u"<th>"_s + column.Caption.toHtmlEscaped() + u"</th>"_s);
    Append(u"</tr>\n</thead>\n<tbody>\n"_s);
    AReader.ForEachRow([&](const std::vector<TCell>& ACells, int ADepth) {
      FLine.clear();
      FLine += u"<tr>"_s;
      for (size_t column = 0; column < ACells.size(); ++column) {
        const TCell& cell = ACells[column];
        const bool number = cell.Kind == TCellKind::Number;
        FLine += number ? u"<td class=\"n\""_s : u"<td"_s;
        if (column == 0 && ADepth > 0)
          FLine += u" style=\"padding-left:"_s + QString::number(4 + 16 * ADepth) + u"px\""_s;
        FLine += u'>';
        FLine += TextOf(cell).toHtmlEscaped();
        FLine += u"</td>"_s;
      }
      FLine += u"</tr>\n"_s;
      Append(FLine);
    });
    Append(u"</tbody>\n</table>\n</body>\n</html>\n"_s);
    Flush();
    if (!FFile.flush()) Fail(FFile.fileName(), FFile.errorString());
    FFile.close();
  }

 private:
  static constexpr qsizetype KBlock = 1 << 20;

  static QString TextOf(const TCell& ACell) {
    switch (ACell.Kind) {
      case TCellKind::Empty:
        return {};
      case TCellKind::Number:
        return QString::number(ACell.Number, 'g', 15);
      case TCellKind::Boolean:
        return ACell.Boolean ? u"Да"_s : u"Нет"_s;
      case TCellKind::Date:
        return ACell.Date.toString(u"dd.MM.yyyy"_s);
      case TCellKind::DateTime:
        return ACell.Date.toString(u"dd.MM.yyyy"_s) + u' ' + ACell.Time.toString(u"H:mm:ss"_s);
      case TCellKind::Text:
        return ACell.Text;
    }
    return {};
  }

  void Append(const QString& AText) {
    FBuffer += AText.toUtf8();
    if (FBuffer.size() >= KBlock) Flush();
  }
  void Flush() {
    if (!FBuffer.isEmpty() && FFile.write(FBuffer) != FBuffer.size())
      Fail(FFile.fileName(), FFile.errorString());
    FBuffer.clear();
  }

  QFile FFile;
  QByteArray FBuffer;
  QString FLine;
};

}  // namespace

void OVLExportViewToXlsx(const QAbstractItemView* AView, const QString& AFileName) {
  const TViewReader reader(AView);
  TXlsxWriter writer(AFileName);
  writer.Write(reader);
  writer.Close();
}

void OVLExportViewToHtml(const QAbstractItemView* AView, const QString& AFileName) {
  const TViewReader reader(AView);
  THtmlWriter writer(AFileName);
  writer.Write(reader);
}
