/*
 * Exports a table, grid or tree view to an .xlsx workbook or an HTML page with the captions,
 * visible columns and row order of the view. TViewReader takes the columns from the view's header
 * and walks the model, handing a visitor one row of typed cells at a time with its depth. The HTML
 * writer turns each row into bytes at once, while the xlsx writer packs rows into batches that a
 * worker thread passes to libxlsxwriter. Both rely on the visited cells being valid only during
 * the visit, since the reader overwrites them for the next row. Failures to create or write the
 * file end in Fail, which throws EOVLViewExportError.
 */
#include "platform/widgets/OVLViewExport.h"

#include "platform/widgets/OVLGridView.h"
#include "platform/widgets/OVLTreeList.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include <xlsxwriter.h>

#include <array>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A shown column: Logical addresses the model, while its place in the vector is the visual
// position and so the output column. Width is the header section's size in pixels.
struct TColumn {
  int Logical;
  QString Caption;
  int Width;
};

enum class TCellKind { Empty, Number, Date, DateTime, Boolean, Text };

// Kind says which of the other members count. The rest may still hold values from an earlier row,
// so read them only through a switch on Kind.
struct TCell {
  TCellKind Kind = TCellKind::Empty;
  double Number = 0;
  bool Boolean = false;
  // Kept apart: a QDateTime would convert through the local time zone for every cell.
  QDate Date;
  QTime Time;
  QString Text;
};

// Fills ACell in place, so that a row's cells keep their storage from row to row.
void SetCell(TCell& ACell, const QVariant& AValue) {
  // The cell is reused, so the kind is reset before the early return; otherwise a null value would
  // show what the previous row had in this column.
  ACell.Kind = TCellKind::Empty;
  if (!AValue.isValid() || AValue.isNull()) return;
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
      ACell.Kind = TCellKind::Number;
      ACell.Number = AValue.toDouble();
      return;
    case QMetaType::Bool:
      ACell.Kind = TCellKind::Boolean;
      ACell.Boolean = AValue.toBool();
      return;
    case QMetaType::QDate:
      ACell.Kind = TCellKind::Date;
      ACell.Date = AValue.toDate();
      // A plain date gets an invalid time, so a time left in the reused cell cannot stick to it.
      ACell.Time = QTime();
      return;
    case QMetaType::QDateTime: {
      // typeId() has just proved the stored type, so the value is read in place without the copy
      // that toDateTime() would make.
      const QDateTime& value = *static_cast<const QDateTime*>(AValue.constData());
      ACell.Kind = TCellKind::DateTime;
      ACell.Date = value.date();
      ACell.Time = value.time();
      return;
    }
    case QMetaType::QString:
      ACell.Text = *static_cast<const QString*>(AValue.constData());
      break;
    default:
      ACell.Text = AValue.toString();
      break;
  }
  // An empty string leaves the kind at Empty, so it is exported as a blank cell and not as a text
  // of no characters.
  if (!ACell.Text.isEmpty()) ACell.Kind = TCellKind::Text;
}

// The columns and rows of a view as it shows them.
class TViewReader {
 public:
  explicit TViewReader(const QAbstractItemView* AView) {
    // The rows a grid would show, also when it was never shown.
    if (const auto* grid = qobject_cast<const TOVLGridView*>(AView)) grid->Proxy()->Wake();
    FModel = AView->model();
    const QHeaderView* header = nullptr;
    // The tree list is tested before the Qt classes, so it gets its own branch whichever Qt view
    // it derives from.
    if (const auto* list = qobject_cast<const TOVLTreeList*>(AView)) {
      header = list->header();
      FTreeList = list;
      FIsTree = true;
    } else if (const auto* table = qobject_cast<const QTableView*>(AView)) {
      header = table->horizontalHeader();
    } else if (const auto* tree = qobject_cast<const QTreeView*>(AView)) {
      header = tree->header();
      FIsTree = true;
    } else {
      throw std::logic_error("OVLExportView: not a table or tree view");
    }
    // A view without a model has no columns and no rows here, and the writers still produce a
    // valid, empty table.
    if (!FModel) return;
    // Going by visual position keeps columns in the order the user dragged them to. If logical
    // column 2 was moved to the front, it becomes the first entry here and the first output
    // column.
    for (int visual = 0; visual < header->count(); ++visual) {
      const int logical = header->logicalIndex(visual);
      if (logical < 0 || header->isSectionHidden(logical)) continue;
      FColumns.push_back({logical, FModel->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString(),
                          header->sectionSize(logical)});
    }
    // A grid's proxy only maps rows to records: its source is read directly, a cell without the mapping.
    if (const auto* proxy = qobject_cast<const TOVLGridProxyModel*>(FModel); proxy && proxy->sourceModel()) {
      // This comes after the columns are collected because captions are asked of the model the
      // view shows. From here on FModel is the grid's source, and its rows are records: ForEachRow
      // has to translate each view row with RecordOfRow first.
      FGrid = proxy;
      FModel = proxy->sourceModel();
    }
  }

  const std::vector<TColumn>& Columns() const { return FColumns; }
  bool IsTree() const { return FIsTree; }

  // Every row depth first, a parent before its children; AVisit gets the row's cells and depth.
  template <class TVisit>
  void ForEachRow(TVisit&& AVisit) const {
    // Picks one of three walks: grid rows through the proxy's mapping, a tree list's shown nodes,
    // or a plain Qt model. One vector of cells serves all rows of a level, so a visitor must copy
    // whatever it wants to keep.
    if (!FModel) return;
    if (FGrid) {
      std::vector<TCell> cells(FColumns.size());
      for (int row = 0, rows = FGrid->rowCount(); row < rows; ++row) {
        const int record = FGrid->RecordOfRow(row);
        for (size_t column = 0; column < FColumns.size(); ++column)
          SetCell(cells[column], FModel->index(record, FColumns[column].Logical).data(Qt::DisplayRole));
        AVisit(std::as_const(cells), 0);
      }
      return;
    }
    if (FTreeList) {
      WalkNodes({}, 0, AVisit);
      return;
    }
    Walk({}, 0, AVisit);
  }

 private:
  // A tree list's nodes in display order, open or not.
  template <class TVisit>
  void WalkNodes(const QModelIndex& AParent, int ADepth, TVisit& AVisit) const {
    std::vector<TCell> cells(FColumns.size());
    // The list's own model is flat and has rows for open branches only, so the walk asks the list
    // for children instead and reads the cells from the row model's source.
    const TOVLTreeRowModel* rows = FTreeList->Proxy();
    for (int position = 0, count = FTreeList->ChildCount(AParent); position < count; ++position) {
      const QModelIndex node = FTreeList->Child(AParent, position);
      // Child returns a node of the data source, but a decorator may add columns of its own.
      // FromNode gives the matching index in the presented model, whose row and parent then
      // address any shown column, the added ones included.
      const QModelIndex shown = rows->FromNode(node);
      const QModelIndex parent = shown.parent();
      for (size_t column = 0; column < FColumns.size(); ++column)
        SetCell(
            cells[column],
            rows->sourceModel()->index(shown.row(), FColumns[column].Logical, parent).data(Qt::DisplayRole));
      AVisit(std::as_const(cells), ADepth);
      WalkNodes(node, ADepth + 1, AVisit);
    }
  }

  template <class TVisit>
  void Walk(const QModelIndex& AParent, int ADepth, TVisit& AVisit) const {
    // Each level of the recursion has its own cells; they are allocated once per parent and not
    // once per row.
    std::vector<TCell> cells(FColumns.size());
    for (int row = 0, rows = FModel->rowCount(AParent); row < rows; ++row) {
      for (size_t column = 0; column < FColumns.size(); ++column)
        SetCell(cells[column], FModel->index(row, FColumns[column].Logical, AParent).data(Qt::DisplayRole));
      AVisit(std::as_const(cells), ADepth);
      if (FIsTree) {
        // Qt models hang children on column 0 by convention, so the descent uses that column even
        // when it is hidden or moved. For a table FIsTree is false and the walk stays on the top
        // level.
        const QModelIndex node = FModel->index(row, 0, AParent);
        if (FModel->hasChildren(node)) Walk(node, ADepth + 1, AVisit);
      }
    }
  }

  const QAbstractItemModel* FModel;
  const TOVLGridProxyModel* FGrid = nullptr;
  const TOVLTreeList* FTreeList = nullptr;
  std::vector<TColumn> FColumns;
  bool FIsTree = false;
};

[[noreturn]] void Fail(const QString& AFileName, const QString& AReason) {
  // The two-argument arg() fills both places in one pass, so a percent sign and digit inside the
  // file name are not taken for a placeholder.
  throw EOVLViewExportError(u"Не удалось создать файл: %1. %2"_s.arg(AFileName, AReason));
}

// ---- cell texts ------------------------------------------------------------------------------------
// Written straight into the output bytes: the same bytes as QString's toHtmlEscaped(), toUtf8(),
// number() and QDate's toString() would give, without their temporaries for each of millions of cells.

// Exactly ADigits decimal digits of AValue, which must lie in [0, 10^ADigits): a fixed count the compiler
// can bound, unlike a loop over an arbitrary int.
template <int ADigits>
char* AppendDigits(char* AnOut, int AValue) {
  // Fills from the last digit back, which pads with zeros on the left: AppendDigits<2> of 7 writes
  // '7', then '0' before it, giving "07". Returns the position after the digits so that calls can
  // be chained.
  for (int position = ADigits - 1; position >= 0; --position) {
    AnOut[position] = char('0' + AValue % 10);
    AValue /= 10;
  }
  return AnOut + ADigits;
}

// AText as UTF-8; with AnEscape the HTML metacharacters < > & " as entities.
void AppendUtf8(QByteArray& AnOut, QStringView AText, bool AnEscape) {
  const qsizetype start = AnOut.size();
  AnOut.resize(start + AText.size() * 6);  // the longest a UTF-16 unit becomes is "&quot;"
  char* out = AnOut.data() + start;
  for (const QChar character : AText) {
    const char16_t unit = character.unicode();
    if (unit < 0x80) {
      if (AnEscape) {
        const char* entity = nullptr;
        switch (unit) {
          case u'<':
            entity = "&lt;";
            break;
          case u'>':
            entity = "&gt;";
            break;
          case u'&':
            entity = "&amp;";
            break;
          case u'"':
            entity = "&quot;";
            break;
          default:
            break;
        }
        if (entity) {
          while (*entity) *out++ = *entity++;
          continue;
        }
      }
      *out++ = char(unit);
    } else if (unit < 0x800) {
      *out++ = char(0xC0 | (unit >> 6));
      *out++ = char(0x80 | (unit & 0x3F));
    } else if (QChar::isSurrogate(unit)) {
      // Rare: Qt's own encoder, which also decides what an unpaired half becomes.
      AnOut.truncate(start);
      // The output was cut back to where this text began, so the units already converted are not
      // written twice; the whole text is then encoded again from its start.
      AnOut += (AnEscape ? AText.toString().toHtmlEscaped() : AText.toString()).toUtf8();
      return;
    } else {
      *out++ = char(0xE0 | (unit >> 12));
      *out++ = char(0x80 | ((unit >> 6) & 0x3F));
      *out++ = char(0x80 | (unit & 0x3F));
    }
  }
  // Gives back the unused part of the worst-case reserve. For "a<b" with escaping, 18 bytes were
  // reserved and the 6 of "a&lt;b" remain.
  AnOut.truncate(out - AnOut.constData());
}

// As QString::number(AValue, 'g', 15).
void AppendNumber(QByteArray& AnOut, double AValue) {
  // Whole numbers below 10^15 have exactly their digits there ("-0" too prints as "0").
  if (std::abs(AValue) < 1e15 && AValue == std::trunc(AValue)) {
    // Room to spare: the longest value that gets here is a minus sign and 15 digits. NaN and
    // infinity fail the test above and are left to Qt.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(AValue)).ptr;
    AnOut.append(digits, end - digits);
    return;
  }
  AnOut += QString::number(AValue, 'g', 15).toLatin1();
}

// As ADate.toString(u"dd.MM.yyyy"_s).
void AppendDate(QByteArray& AnOut, const QDate& ADate) {
  int year = 0, month = 0, day = 0;
  if (ADate.isValid()) ADate.getDate(&year, &month, &day);
  // An invalid date leaves year at 0 and so comes here too. Only years 1 to 9999 fit the four
  // digits written below; for the others Qt decides the text.
  if (year < 1 || year > 9999) {
    AnOut += ADate.toString(u"dd.MM.yyyy"_s).toLatin1();
    return;
  }
  const qsizetype start = AnOut.size();
  AnOut.resize(start + 10);
  char* out = AppendDigits<2>(AnOut.data() + start, day);
  *out++ = '.';
  out = AppendDigits<2>(out, month);
  *out++ = '.';
  AppendDigits<4>(out, year);
}

// As ATime.toString(u"H:mm:ss"_s).
void AppendTime(QByteArray& AnOut, const QTime& ATime) {
  if (!ATime.isValid()) return;
  // Enough for the longest time, "23:59:59". The hour has no leading zero, so 9:05:07 takes 7 of
  // the 8 bytes.
  char text[8];
  const int hour = ATime.hour();
  char* out = hour < 10 ? AppendDigits<1>(text, hour) : AppendDigits<2>(text, hour);
  *out++ = ':';
  out = AppendDigits<2>(out, ATime.minute());
  *out++ = ':';
  out = AppendDigits<2>(out, ATime.second());
  AnOut.append(text, out - text);
}

// ---- xlsx ------------------------------------------------------------------------------------------

// The sheet is written on a worker thread while the window thread reads the next rows from the model:
// libxlsxwriter's own work per cell is the larger share, and the model may only be read here. Rows go
// over in batches through a few reused buffers, so memory does not grow with the rows.
struct TXlsxCell {
  // For a Boolean cell Number holds 0 or 1. Text is an offset and not a pointer because Texts may
  // move in memory while more rows are added.
  TCellKind Kind = TCellKind::Empty;
  double Number = 0;
  lxw_datetime DateTime{};
  qsizetype Text = 0;  // offset of the NUL-terminated UTF-8 text in the batch
};

// Cells has exactly one entry per row and column, blanks included, as WriteBatch finds a cell by
// counting. Depths has one entry per row and thereby defines the row count.
struct TXlsxBatch {
  static constexpr int KRows = 2048;
  lxw_row_t FirstRow = 0;
  std::vector<TXlsxCell> Cells;  // row by row
  std::vector<int> Depths;       // per row
  QByteArray Texts;

  void Clear(lxw_row_t AFirstRow) {
    FirstRow = AFirstRow;
    Cells.clear();
    Depths.clear();
    // truncate(0) keeps the allocated bytes for the next fill, where clear() would free them.
    Texts.truncate(0);
  }
  int RowCount() const { return int(Depths.size()); }
};

class TXlsxWriter {
 public:
  explicit TXlsxWriter(const QString& AFileName) : FFileName(AFileName) {
    lxw_workbook_options options{};
    // In this mode libxlsxwriter accepts rows only in ascending order, so batches must reach it in
    // the order they were read.
    options.constant_memory = LXW_TRUE;  // rows go to a temporary file as they are written
    FWorkbook = workbook_new_opt(QFile::encodeName(AFileName).constData(), &options);
    if (!FWorkbook) Fail(AFileName, u"Недостаточно памяти"_s);
    FSheet = workbook_add_worksheet(FWorkbook, nullptr);
    FHeader = workbook_add_format(FWorkbook);
    format_set_bold(FHeader);
  }
  ~TXlsxWriter() {
    // Reached with an open workbook only when writing failed before Close. It frees the workbook,
    // and the error code is dropped because a destructor must not throw.
    if (FWorkbook) workbook_close(FWorkbook);
  }
  TXlsxWriter(const TXlsxWriter&) = delete;
  TXlsxWriter& operator=(const TXlsxWriter&) = delete;

  void Write(const TViewReader& AReader) {
    const auto& columns = AReader.Columns();
    // Widths and captions are written here, on the window thread, before the worker exists; the
    // sheet and its error checks need no lock for that reason.
    for (size_t column = 0; column < columns.size(); ++column)
      worksheet_set_column_pixels(FSheet, lxw_col_t(column), lxw_col_t(column),
                                  uint32_t(columns[column].Width), nullptr);
    for (size_t column = 0; column < columns.size(); ++column)
      Check(worksheet_write_string(FSheet, 0, lxw_col_t(column), columns[column].Caption.toUtf8().constData(),
                                   FHeader));
    // From here until the sheet writer is joined, only its thread calls libxlsxwriter.
    TSheetWriter sheet(*this, columns.size());
    // If the reading below throws, unwinding destroys the sheet writer first, which joins the
    // thread. Only then may the workbook be closed by this object's destructor.
    TXlsxBatch* batch = sheet.Spare();
    // Row 0 holds the captions. The first batch therefore covers sheet rows 1 to 2048 and the
    // second starts at 2049.
    lxw_row_t row = 1;
    AReader.ForEachRow([&](const std::vector<TCell>& ACells, int ADepth) {
      // Sheet rows count from 0, so the last one allowed is LXW_ROW_MAX - 1. The check precedes
      // Add, so a row too many never enters a batch.
      if (row > LXW_ROW_MAX - 1) Fail(FFileName, u"Слишком много строк для листа Excel"_s);
      if (batch->RowCount() == 0) batch->Clear(row);
      Add(*batch, ACells, ADepth);
      ++row;
      if (batch->RowCount() == TXlsxBatch::KRows) {
        sheet.Send(batch);
        // Blocks while the worker still has all the other batches. This holds the reader to the
        // worker's pace and caps the rows in memory at three batches, 6144 rows.
        batch = sheet.Spare();
      }
    });
    if (batch->RowCount() > 0) sheet.Send(batch);
    sheet.Finish();
  }

  void Close() {
    const lxw_error error = workbook_close(FWorkbook);
    // workbook_close frees the workbook even when it fails. The pointer is cleared before Fail can
    // throw, so the destructor does not close it a second time.
    FWorkbook = nullptr;
    if (error != LXW_NO_ERROR) Fail(FFileName, QString::fromUtf8(lxw_strerror(error)));
  }

 private:
  // The worker thread and the batches between it and the reader.
  class TSheetWriter {
   public:
    TSheetWriter(TXlsxWriter& AWriter, size_t AColumnCount) : FWriter(AWriter), FColumnCount(AColumnCount) {
      for (auto& batch : FBatches) FSpare.push_back(&batch);
      // Started in the constructor's body, when all members are built, since Run uses the mutex
      // and the queues at once.
      FThread = std::thread([this] { Run(); });
    }
    // Reading failed: the worker stops after the batch in hand.
    ~TSheetWriter() {
      // After Finish, also when it threw, the thread is already joined and there is nothing to
      // stop.
      if (!FThread.joinable()) return;
      {
        const std::lock_guard lock(FMutex);
        FEnd = true;
        FFull.clear();
      }
      FChanged.notify_all();
      FThread.join();
    }
    TSheetWriter(const TSheetWriter&) = delete;
    TSheetWriter& operator=(const TSheetWriter&) = delete;

    // An empty batch to fill; raises what failed on the worker.
    TXlsxBatch* Spare() {
      {
        std::unique_lock lock(FMutex);
        FChanged.wait(lock, [this] { return !FSpare.empty() || FError; });
        if (!FError) {
          TXlsxBatch* batch = FSpare.back();
          FSpare.pop_back();
          return batch;
        }
      }
      // Called with the lock released, because Finish takes the same mutex. With FError set it
      // always rethrows, so the return below only satisfies the compiler.
      Finish();
      return nullptr;
    }
    void Send(TXlsxBatch* ABatch) {
      {
        const std::lock_guard lock(FMutex);
        FFull.push_back(ABatch);
      }
      FChanged.notify_all();
    }
    // Waits for the last rows; raises what failed on the worker.
    void Finish() {
      {
        const std::lock_guard lock(FMutex);
        FEnd = true;
      }
      FChanged.notify_all();
      FThread.join();
      // The join makes the worker's last write to FError visible, so no lock is needed to read it.
      if (FError) std::rethrow_exception(FError);
    }

   private:
    void Run() {
      for (;;) {
        TXlsxBatch* batch = nullptr;
        {
          std::unique_lock lock(FMutex);
          FChanged.wait(lock, [this] { return !FFull.empty() || FEnd; });
          // An empty queue after the wait means FEnd is set. Batches still queued are thus written
          // before the thread leaves, and Finish loses no rows.
          if (FFull.empty()) return;
          batch = FFull.front();
          FFull.pop_front();
        }
        try {
          FWriter.WriteBatch(*batch, FColumnCount);
        } catch (...) {
          const std::lock_guard lock(FMutex);
          // An exception leaving a thread function would end the program, so it is kept here and
          // raised on the window thread by the next Spare or by Finish.
          FError = std::current_exception();
        }
        {
          const std::lock_guard lock(FMutex);
          batch->Clear(0);
          FSpare.push_back(batch);
          // After an error the queued batches are dropped and the thread ends. The reader may
          // still send one more; nobody takes it, and its next call to Spare or Finish raises the
          // error.
          if (FError) FFull.clear();
        }
        FChanged.notify_all();
        if (FError) return;
      }
    }

    TXlsxWriter& FWriter;
    size_t FColumnCount;
    // At any moment a batch is in FSpare, in FFull, or in the hands of one thread. Only the queues
    // are therefore locked, not the contents of a batch.
    std::array<TXlsxBatch, 3> FBatches;
    std::mutex FMutex;
    // Serves both waits, the reader's for a spare batch and the worker's for a full one; each
    // tests its own condition under FMutex.
    std::condition_variable FChanged;
    std::vector<TXlsxBatch*> FSpare;
    // First in, first out, which keeps the sheet's rows ascending.
    std::deque<TXlsxBatch*> FFull;
    bool FEnd = false;
    std::exception_ptr FError;
    std::thread FThread;
  };

  static void Add(TXlsxBatch& ABatch, const std::vector<TCell>& ACells, int ADepth) {
    ABatch.Depths.push_back(ADepth);
    for (const TCell& cell : ACells) {
      // Blank cells are added as well, otherwise every later cell of the batch would shift to the
      // left.
      TXlsxCell& out = ABatch.Cells.emplace_back();
      out.Kind = cell.Kind;
      switch (cell.Kind) {
        case TCellKind::Empty:
          break;
        case TCellKind::Number:
          out.Number = cell.Number;
          break;
        case TCellKind::Boolean:
          out.Number = cell.Boolean ? 1 : 0;
          break;
        case TCellKind::Date:
        case TCellKind::DateTime: {
          const QDate& date = cell.Date;
          // A plain date has an invalid time and is written as midnight. Milliseconds go into the
          // fraction of the seconds: 15 s and 250 ms become 15.25.
          const QTime time = cell.Time.isValid() ? cell.Time : QTime(0, 0);
          out.DateTime = {date.year(), date.month(),  date.day(),
                          time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
          break;
        }
        case TCellKind::Text:
          out.Text = ABatch.Texts.size();
          // A cell holds at most 32767 characters.
          AppendUtf8(ABatch.Texts, QStringView(cell.Text).left(32767), false);
          ABatch.Texts.append('\0');
          break;
      }
    }
  }

  // On the sheet writer's thread.
  void WriteBatch(const TXlsxBatch& ABatch, size_t AColumnCount) {
    // One pointer runs over all cells row by row, so AColumnCount must equal the number of cells
    // Add stored per row. Only column 0 receives the row's depth, the others get 0.
    const TXlsxCell* cell = ABatch.Cells.data();
    for (int row = 0; row < ABatch.RowCount(); ++row)
      for (size_t column = 0; column < AColumnCount; ++column, ++cell)
        WriteCell(ABatch.FirstRow + lxw_row_t(row), lxw_col_t(column), *cell, ABatch.Texts,
                  column == 0 ? ABatch.Depths[size_t(row)] : 0);
  }

  void WriteCell(lxw_row_t ARow, lxw_col_t AColumn, const TXlsxCell& ACell, const QByteArray& ATexts,
                 int ADepth) {
    lxw_format* format = FormatOf(ACell.Kind, ADepth);
    switch (ACell.Kind) {
      case TCellKind::Empty:
        // A blank matters only for its format, here the indent of a tree row's first cell; without
        // one nothing is written.
        if (format) Check(worksheet_write_blank(FSheet, ARow, AColumn, format));
        return;
      case TCellKind::Number:
        Check(worksheet_write_number(FSheet, ARow, AColumn, ACell.Number, format));
        return;
      case TCellKind::Boolean:
        Check(worksheet_write_boolean(FSheet, ARow, AColumn, ACell.Number != 0, format));
        return;
      case TCellKind::Date:
      case TCellKind::DateTime: {
        // A copy, because libxlsxwriter takes the date through a non-const pointer while the batch
        // is const here.
        lxw_datetime value = ACell.DateTime;
        Check(worksheet_write_datetime(FSheet, ARow, AColumn, &value, format));
        return;
      }
      case TCellKind::Text:
        Check(worksheet_write_string(FSheet, ARow, AColumn, ATexts.constData() + ACell.Text, format));
        return;
    }
  }

  // Dates need a number format; tree rows indent their first cell by depth.
  lxw_format* FormatOf(TCellKind AKind, int ADepth) {
    const bool dated = AKind == TCellKind::Date || AKind == TCellKind::DateTime;
    if (!dated && ADepth == 0) return nullptr;
    const int depth = std::min(ADepth, 15);
    // Kinds other than dates share the key 0, as only the indent tells them apart: a text and a
    // number at depth 3 both use (0, 3). Depths beyond 15 fall together with 15, which bounds the
    // number of formats.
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
  // Formats by (date kind or 0, indent). The workbook owns them, so the map only borrows the
  // pointers; each is made once and reused by all cells that need it.
  std::map<std::pair<int, int>, lxw_format*> FFormats;
};

// ---- html ------------------------------------------------------------------------------------------

// Builds the page in one byte buffer and writes it in large blocks.
class THtmlWriter {
 public:
  explicit THtmlWriter(const QString& AFileName) : FFile(AFileName) {
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) Fail(AFileName, FFile.errorString());
    // The buffer is flushed after a whole row, so it can run past KBlock by that row; the extra 64
    // KB usually avoids a reallocation.
    FBuffer.reserve(KBlock + 64 * 1024);
  }

  void Write(const TViewReader& AReader) {
    FBuffer +=
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<style>table{border-collapse:collapse}th,td{border:1px solid #a0a0a0;padding:2px 4px;"
        "white-space:nowrap}th{background:#e8e8e8}td.n{text-align:right}</style>\n"
        "</head>\n<body>\n<table>\n<thead>\n<tr>";
    for (const TColumn& column : AReader.Columns()) {
      FBuffer += "<th>";
      AppendUtf8(FBuffer, column.Caption, true);
      FBuffer += "</th>";
    }
    FBuffer += "</tr>\n</thead>\n<tbody>\n";
    AReader.ForEachRow([&](const std::vector<TCell>& ACells, int ADepth) {
      FBuffer += "<tr>";
      for (size_t column = 0; column < ACells.size(); ++column) {
        const TCell& cell = ACells[column];
        FBuffer += cell.Kind == TCellKind::Number ? "<td class=\"n\"" : "<td";
        if (column == 0 && ADepth > 0) {
          FBuffer += " style=\"padding-left:";
          // The 4 px are the cell's normal padding, and each level adds 16: a node at depth 2 gets
          // 36 px.
          AppendNumber(FBuffer, 4 + 16 * ADepth);
          FBuffer += "px\"";
        }
        FBuffer += '>';
        AppendText(cell);
        FBuffer += "</td>";
      }
      FBuffer += "</tr>\n";
      if (FBuffer.size() >= KBlock) Flush();
    });
    FBuffer += "</tbody>\n</table>\n</body>\n</html>\n";
    Flush();
    // QFile buffers writes and close() returns no result, so the last bytes are flushed explicitly
    // to notice a full disk.
    if (!FFile.flush()) Fail(FFile.fileName(), FFile.errorString());
    FFile.close();
  }

 private:
  static constexpr qsizetype KBlock = 1 << 20;

  void AppendText(const TCell& ACell) {
    switch (ACell.Kind) {
      case TCellKind::Empty:
        return;
      case TCellKind::Number:
        AppendNumber(FBuffer, ACell.Number);
        return;
      case TCellKind::Boolean:
        // These bytes go in unconverted, so the source must be UTF-8 like the page's declared
        // charset.
        FBuffer += ACell.Boolean ? "Да" : "Нет";
        return;
      case TCellKind::Date:
        AppendDate(FBuffer, ACell.Date);
        return;
      case TCellKind::DateTime:
        AppendDate(FBuffer, ACell.Date);
        FBuffer += ' ';
        AppendTime(FBuffer, ACell.Time);
        return;
      case TCellKind::Text:
        // Only texts and captions can contain HTML metacharacters, so the other kinds skip the
        // escaping.
        AppendUtf8(FBuffer, ACell.Text, true);
        return;
    }
  }

  void Flush() {
    // A short count is treated like an error. The truncate below keeps the buffer's storage for
    // the next block.
    if (!FBuffer.isEmpty() && FFile.write(FBuffer) != FBuffer.size())
      Fail(FFile.fileName(), FFile.errorString());
    FBuffer.truncate(0);
  }

  QFile FFile;
  QByteArray FBuffer;
};

}  // namespace

void OVLExportViewToXlsx(const QAbstractItemView* AView, const QString& AFileName) {
  // The reader comes first, so an unsupported view throws before the output is opened. It reads
  // the live model, so call this on the window thread.
  const TViewReader reader(AView);
  TXlsxWriter writer(AFileName);
  writer.Write(reader);
  // Closing is what assembles the .xlsx file, so many write errors appear only here; leaving it to
  // the destructor would lose them.
  writer.Close();
}

void OVLExportViewToHtml(const QAbstractItemView* AView, const QString& AFileName) {
  const TViewReader reader(AView);
  THtmlWriter writer(AFileName);
  writer.Write(reader);
}
