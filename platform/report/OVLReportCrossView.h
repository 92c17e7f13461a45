#pragma once

// A cross table filled by program code before it prints: each AddValue puts one value into the cell
// at a row header path and a column header path of one or two levels. Rows and columns keep the order
// in which they first arrived: rows exactly so, an outer row header spanning the neighbouring rows that
// share it; columns with an inner level gathered under its outer one.
//
//   void FillCrossView(TfrxCrossView* ACross) {
//     ACross->AddValue({1, u"РЗ"_s}, {u"110 кВ"_s, u"Кол-во"_s}, {3});
//     ACross->OnBeforePrintCell = [](TfrxMemoView* AMemo, int ARow, const QVariant&, const QVariantList&,
//                                    const QVariantList&, int, int AColumn) { ... AMemo->SetText(...); };
//   }
//
// A cell holding numbers prints their sum; a cell holding texts prints them one per line, a repeated
// text once unless AllowDuplicates. The grand-total row and column sum the numbers of their cells.
// Report tests fill a free-standing cross view and read what it would print with TfrxCrossGrid.

#include "platform/report/OVLReportComponents.h"

#include <QHash>
#include <QVariant>

#include <functional>
#include <vector>

class TfrxCrossView final : public TfrxView {
 public:
  TfrxCrossView() : TfrxView(QStringLiteral("TfrxCrossView")) {}

  struct TValue {
    QVariantList Rows;
    QVariantList Columns;
    QVariantList Cells;
  };

  int RowLevels() const { return qBound(1, IntAttribute(u"RowLevels", 1), 2); }
  int ColumnLevels() const { return qBound(1, IntAttribute(u"ColumnLevels", 1), 2); }
  void SetRowLevels(int AValue) { SetAttribute(u"RowLevels", QString::number(AValue)); }
  void SetColumnLevels(int AValue) { SetAttribute(u"ColumnLevels", QString::number(AValue)); }
  bool AllowDuplicates() const { return BoolAttribute(u"AllowDuplicates", true); }
  void SetAllowDuplicates(bool AValue) { SetBoolAttribute(u"AllowDuplicates", AValue, true); }
  // The grand-total column at the right and the grand-total row at the bottom.
  bool ShowColumnTotal() const { return BoolAttribute(u"ShowColumnTotal", true); }
  bool ShowRowTotal() const { return BoolAttribute(u"ShowRowTotal", true); }
  void SetShowColumnTotal(bool AValue) { SetBoolAttribute(u"ShowColumnTotal", AValue, true); }
  void SetShowRowTotal(bool AValue) { SetBoolAttribute(u"ShowRowTotal", AValue, true); }
  // Column headers again on every page the table continues on, row headers on every column slice.
  bool RepeatHeaders() const { return BoolAttribute(u"RepeatHeaders", true); }
  void SetRepeatHeaders(bool AValue) { SetBoolAttribute(u"RepeatHeaders", AValue, true); }
  QString GrandTotalText() const {
    return HasAttribute(u"GrandTotalText") ? Attribute(u"GrandTotalText") : QStringLiteral("Итого");
  }

  void ClearValues();
  // Paths longer than the levels are cut, shorter ones padded with empty values.
  void AddValue(const QVariantList& ARows, const QVariantList& AColumns, const QVariantList& ACells);
  // The tree level of a row (its row header indented by it); without it, two leading blanks of the
  // innermost header text make a level.
  void SetRowLevel(const QVariantList& ARows, int ALevel);
  // Every value added since the last clear, in order.
  const std::vector<TValue>& Values() const { return FValues; }

  // Called for every cell and total cell as it prints; AMemo holds the cell's text and may change it,
  // and style attributes it sets (Frame.Typ, Font.Style, Color, HAlign...) style that cell alone.
  // A grand-total cell has ARowIndex = RowCount() or AColumnIndex = ColumnCount().
  using TCellHook = std::function<void(TfrxMemoView* AMemo, int ARowIndex, const QVariant& AValue,
                                       const QVariantList& AColumnValues, const QVariantList& ARowValues,
                                       int ACellIndex, int AColumnIndex)>;
  TCellHook OnBeforePrintCell;

  // Rows and columns of the table as last laid out (while printing: the table being printed).
  int RowCount() const { return FRowCount; }
  int ColumnCount() const { return FColumnCount; }

 private:
  friend class TfrxCrossGrid;
  std::vector<TValue> FValues;
  QHash<QString, int> FRowLevels;
  int FRowCount = 0;
  int FColumnCount = 0;
};

// The printed form of a cross view: header and data cells on a grid, hook applied.
class TfrxCrossGrid final {
 public:
  // TotalHeader: the caption of the grand-total row or column.
  enum class TKind { Corner, ColumnHeader, RowHeader, TotalHeader, Cell, Total };
  struct TCell {
    TCell() = default;
    TCell(int ARow, int AColumn, int ARowSpan, int AColumnSpan, TKind AKind, QString AText)
        : Row(ARow),
          Column(AColumn),
          RowSpan(ARowSpan),
          ColumnSpan(AColumnSpan),
          Kind(AKind),
          Text(std::move(AText)) {}
    int Row = 0;  // grid row and column, headers included
    int Column = 0;
    int RowSpan = 1;
    int ColumnSpan = 1;
    TKind Kind = TKind::Cell;
    QString Text;
    int Level = 0;                              // row headers: the tree level
    QList<QPair<QString, QString>> Attributes;  // style the cell hook set
  };

  // Builds the table from the cross view's values and runs its cell hook on every data and total cell.
  explicit TfrxCrossGrid(TfrxCrossView& ACross);

  int HeaderRows() const { return FHeaderRows; }
  int HeaderColumns() const { return FHeaderColumns; }
  int GridRows() const { return FGridRows; }
  int GridColumns() const { return FGridColumns; }
  const std::vector<TCell>& Cells() const { return FCells; }
  // The text printed at a grid position, spanned cells included; empty when none.
  QString Text(int ARow, int AColumn) const;
  // One line per grid row, cells separated by " | " (for tests and logs).
  QStringList ToLines() const;

 private:
  int FHeaderRows = 0;
  int FHeaderColumns = 0;
  int FGridRows = 0;
  int FGridColumns = 0;
  std::vector<TCell> FCells;
  std::vector<int> FAt;  // grid position -> cell index, -1 when empty
};
