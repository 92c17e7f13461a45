/*
 * Values added one by one become a finished table of positioned cells. The view stores each value
 * with its paths fitted to the level counts. The grid constructor then makes one pass: two axes
 * number the distinct paths, a matrix gathers the values that meet in one cell, headers are
 * placed, body cells run through the hook into a buffer, and a last pass merges or blanks repeats.
 * Both axes must have received their last path before positions are read. A changed view needs a
 * new grid, but the view's row and column counts are updated by building one.
 */
#include "platform/report/OVLReportCrossView.h"

#include "platform/report/OVLReportValues.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

// KeyOf indexes a path by the level count, so a stored path must have exactly ALevels entries.
// With two levels {"A"} becomes {"A", ""} and {"A", "B", "C"} becomes {"A", "B"}.
QVariantList Fit(const QVariantList& APath, int ALevels) {
  QVariantList Result = APath.mid(0, ALevels);
  while (Result.size() < ALevels) Result.append(QString());
  return Result;
}

// Paths are compared by text, so the number 1 and the text "1" share a key. The separator keeps
// {"ab", "c"} apart from {"a", "bc"}, which would otherwise join to the same string.
QString KeyOf(const QVariantList& APath, int ACount) {
  QString Key;
  for (int I = 0; I < ACount; ++I) {
    if (I > 0) Key += QChar(0x1F);
    Key += APath[I].toString();
  }
  return Key;
}

// Leaf paths of one axis. Grouped (columns): first-arrival order, the inner level gathered under its
// outer value. Not grouped (rows): arrival order as it stands, an outer value spanning only the runs of
// neighbouring rows that share it.
class TAxis {
 public:
  TAxis(int ALevels, bool AGrouped) : FLevels(ALevels), FGrouped(AGrouped) {}

  // Returns the leaf's arrival number, the old one for a path seen before. For new leaves with
  // outer values A, A, B, A, an ungrouped axis makes the groups {0,1}, {2}, {3}, a grouped one
  // {0,1,3}, {2}.
  int Add(const QVariantList& APath) {
    const QString Key = KeyOf(APath, FLevels);
    auto It = FLeafByKey.constFind(Key);
    if (It != FLeafByKey.constEnd()) return It.value();
    const int Leaf = int(FPaths.size());
    FPaths.push_back(APath);
    FLeafByKey.insert(Key, Leaf);
    const QString GroupKey = FLevels > 1 ? KeyOf(APath, 1) : Key;
    if (!FGrouped) {
      // The empty check opens the first group, before FLastGroupKey has been set. With one level
      // each leaf is a group of its own.
      if (FGroups.empty() || FLastGroupKey != GroupKey || FLevels == 1) FGroups.emplace_back();
      FLastGroupKey = GroupKey;
      FGroups.back().push_back(Leaf);
      return Leaf;
    }
    auto G = FGroupByKey.constFind(GroupKey);
    int Group;
    if (G == FGroupByKey.constEnd()) {
      Group = int(FGroups.size());
      FGroups.emplace_back();
      FGroupByKey.insert(GroupKey, Group);
    } else {
      Group = G.value();
    }
    FGroups[Group].push_back(Leaf);
    return Leaf;
  }

  // Final order; Position maps an arrival number to its place.
  void Finish() {
    // Runs once, after the last Add and before Position, PathAt or GroupStart, since it appends to
    // the lists they read. Groups {0,2} and {1} give FOrder 0, 2, 1, its inverse FPosition 0, 2, 1
    // and FGroupStarts 0, 2.
    FPosition.assign(FPaths.size(), 0);
    int Next = 0;
    for (const auto& Group : FGroups) {
      FGroupStarts.push_back(Next);
      for (int Leaf : Group) {
        FPosition[Leaf] = Next++;
        FOrder.push_back(Leaf);
      }
    }
  }

  int Count() const { return int(FPaths.size()); }
  int Position(int ALeaf) const { return FPosition[ALeaf]; }
  const QVariantList& PathAt(int APosition) const { return FPaths[FOrder[APosition]]; }
  const std::vector<std::vector<int>>& Groups() const { return FGroups; }
  int GroupStart(int AGroup) const { return FGroupStarts[AGroup]; }

 private:
  int FLevels;
  bool FGrouped;
  QString FLastGroupKey;
  QHash<QString, int> FLeafByKey;
  QHash<QString, int> FGroupByKey;
  std::vector<QVariantList> FPaths;
  std::vector<std::vector<int>> FGroups;
  std::vector<int> FGroupStarts;
  std::vector<int> FPosition;
  std::vector<int> FOrder;
};

// Tree level of a row header text: two leading blanks a level (an odd blank counts as one more).
int LevelOfBlanks(const QString& AText) {
  int Blanks = 0;
  while (Blanks < AText.size() && AText[Blanks] == u' ') ++Blanks;
  // Blanks 0, 1, 2, 3, 4 give levels 0, 1, 1, 2, 2.
  return (Blanks + 1) / 2;
}

// The values that landed on one row and column, in the order they were added.
struct TCellValues {
  QVariantList Values;
};

// Gives the hook's value as the result and the printed text through AText. 2 and 3 yield the sum
// 5, while 2 and "x" are joined as two lines, because one value that is no number turns the whole
// cell into text. A single value is returned with its own type, not as a sum or a string.
QVariant CellValue(const TCellValues& ACell, bool AAllowDuplicates, QString& AText) {
  if (ACell.Values.isEmpty()) {
    AText.clear();
    return {};
  }
  bool AllNumbers = true;
  double Sum = 0;
  for (const QVariant& V : ACell.Values) {
    if (!TfrxIsNumberType(V)) {
      AllNumbers = false;
      break;
    }
    Sum += V.toDouble();
  }
  if (AllNumbers) {
    AText = TfrxFormatNumber(Sum);
    return ACell.Values.size() == 1 ? ACell.Values.first() : QVariant(Sum);
  }
  QStringList Texts;
  for (const QVariant& V : ACell.Values) {
    const QString T = TfrxValueToText(V);
    // Repeats are judged on the formatted text, so two different values that print alike count as
    // one.
    if (!AAllowDuplicates && Texts.contains(T)) continue;
    Texts.append(T);
  }
  AText = Texts.join(u'\n');
  return ACell.Values.size() == 1 ? ACell.Values.first() : QVariant(AText);
}

}  // namespace

void TfrxCrossView::AddValue(const QVariantList& ARows, const QVariantList& AColumns,
                             const QVariantList& ACells) {
  // Paths are fitted to the level counts in force at this moment, while the grid reads the counts
  // again when it is built. Set the levels before adding values.
  FValues.push_back({Fit(ARows, RowLevels()), Fit(AColumns, ColumnLevels()), ACells});
}

void TfrxCrossView::SetRowLevel(const QVariantList& ARows, int ALevel) {
  // The key is built just as the grid builds it for the lookup, so the call may come before or
  // after the row's values. A second call for the same row replaces its level.
  FRowLevels.insert(KeyOf(Fit(ARows, RowLevels()), RowLevels()), ALevel);
}

void TfrxCrossView::ClearValues() {
  FValues.clear();
  FRowLevels.clear();
}

TfrxCrossGrid::TfrxCrossGrid(TfrxCrossView& ACross) {
  const int RowLevels = ACross.RowLevels();
  const int ColumnLevels = ACross.ColumnLevels();
  const bool AllowDuplicates = ACross.AllowDuplicates();
  TAxis Rows(RowLevels, false);
  TAxis Columns(ColumnLevels, true);
  // Holds arrival numbers for each value, as final positions are unknown until all paths are in.
  std::vector<std::pair<int, int>> Places;
  Places.reserve(ACross.Values().size());
  for (const auto& V : ACross.Values()) Places.emplace_back(Rows.Add(V.Rows), Columns.Add(V.Columns));
  Rows.Finish();
  Columns.Finish();
  const int NR = Rows.Count();
  const int NC = Columns.Count();
  // Stored before any hook runs, so that a hook can recognise total cells by comparing its indexes
  // with RowCount() and ColumnCount().
  ACross.FRowCount = NR;
  ACross.FColumnCount = NC;
  if (ACross.Values().empty()) return;

  std::vector<TCellValues> Matrix(size_t(NR) * size_t(NC));
  for (size_t I = 0; I < Places.size(); ++I) {
    const auto& V = ACross.Values()[I];
    // Such a value has already claimed its row and column on the axes, so it still produces
    // headers with an empty cell.
    if (V.Cells.isEmpty()) continue;
    Matrix[size_t(Rows.Position(Places[I].first)) * NC + Columns.Position(Places[I].second)].Values.append(
        V.Cells.first());
  }

  const bool TotalColumn = ACross.ShowColumnTotal();
  const bool TotalRow = ACross.ShowRowTotal();
  FHeaderRows = ColumnLevels;
  FHeaderColumns = RowLevels;
  FGridRows = FHeaderRows + NR + (TotalRow ? 1 : 0);
  FGridColumns = FHeaderColumns + NC + (TotalColumn ? 1 : 0);
  FAt.assign(size_t(FGridRows) * FGridColumns, -1);
  FCells.reserve(size_t(NR + 1) * (NC + 1) + NR + NC + 4);
  // Writes the cell's index to each grid position it spans, which lets Text() answer for positions
  // inside a span.
  auto Put = [this](TCell ACell) {
    const int Index = int(FCells.size());
    for (int R = ACell.Row; R < ACell.Row + ACell.RowSpan; ++R)
      for (int C = ACell.Column; C < ACell.Column + ACell.ColumnSpan; ++C)
        FAt[size_t(R) * FGridColumns + C] = Index;
    FCells.push_back(std::move(ACell));
  };

  Put({0, 0, FHeaderRows, FHeaderColumns, TKind::Corner, QString()});
  // Column headers: the outer level spans its inner columns.
  for (size_t G = 0; G < Columns.Groups().size(); ++G) {
    // Groups of 2 and 1 inner columns start at 0 and 2. With one row header column their outer
    // headers stand in grid columns 1 and 3.
    const int Start = Columns.GroupStart(int(G));
    const int Span = int(Columns.Groups()[G].size());
    if (ColumnLevels > 1) {
      Put({0, FHeaderColumns + Start, 1, Span, TKind::ColumnHeader,
           TfrxValueToText(Columns.PathAt(Start)[0])});
      for (int I = 0; I < Span; ++I)
        Put({1, FHeaderColumns + Start + I, 1, 1, TKind::ColumnHeader,
             TfrxValueToText(Columns.PathAt(Start + I)[1])});
    } else {
      Put({0, FHeaderColumns + Start, 1, 1, TKind::ColumnHeader, TfrxValueToText(Columns.PathAt(Start)[0])});
    }
  }
  if (TotalColumn) Put({0, FHeaderColumns + NC, FHeaderRows, 1, TKind::TotalHeader, ACross.GrandTotalText()});
  // Row headers: the level the handler set, else the one its leading blanks give.
  auto RowHeader = [&](int ARow, int AColumn, int ASpan, const QVariant& AValue, bool AInner) {
    TCell Cell{FHeaderRows + ARow, AColumn, ASpan, 1, TKind::RowHeader, TfrxValueToText(AValue)};
    // An outer header keeps level 0; the tree level belongs to the innermost header.
    if (AInner) {
      const auto Level = ACross.FRowLevels.constFind(KeyOf(Rows.PathAt(ARow), RowLevels));
      Cell.Level = Level != ACross.FRowLevels.constEnd() ? Level.value() : LevelOfBlanks(Cell.Text);
    }
    Put(std::move(Cell));
  };
  for (size_t G = 0; G < Rows.Groups().size(); ++G) {
    const int Start = Rows.GroupStart(int(G));
    const int Span = int(Rows.Groups()[G].size());
    if (RowLevels > 1) {
      RowHeader(Start, 0, Span, Rows.PathAt(Start)[0], false);
      for (int I = 0; I < Span; ++I) RowHeader(Start + I, 1, 1, Rows.PathAt(Start + I)[1], true);
    } else {
      RowHeader(Start, 0, 1, Rows.PathAt(Start)[0], true);
    }
  }
  if (TotalRow) Put({FHeaderRows + NR, 0, 1, FHeaderColumns, TKind::TotalHeader, ACross.GrandTotalText()});

  // Data and total cells through the hook; what it sets besides the text styles that one cell.
  const int Width = NC + (TotalColumn ? 1 : 0);
  const int Height = NR + (TotalRow ? 1 : 0);
  // Body cells wait here because the search for repeats compares texts after the hook has changed
  // them.
  std::vector<TCell> Body(size_t(Width) * Height);
  TfrxMemoView Memo;
  auto Print = [&](int ARow, int AColumn, TKind AKind, const QVariant& AValue, QString AText) {
    TCell& Cell = Body[size_t(ARow) * Width + AColumn];
    Cell = TCell(FHeaderRows + ARow, FHeaderColumns + AColumn, 1, 1, AKind, QString());
    // One memo serves all cells, so its attributes are emptied before each call; otherwise the
    // style set for one cell would carry over to the next. The text is set after that, and travels
    // in Cell.Text instead of the attribute list.
    if (ACross.OnBeforePrintCell) {
      while (!Memo.Attributes().isEmpty()) Memo.RemoveAttribute(Memo.Attributes().first().first);
      Memo.SetText(AText);
      static const QVariantList NoPath;
      // A total cell gets an empty path for the axis it sums over, and the bottom right total gets
      // two.
      ACross.OnBeforePrintCell(&Memo, ARow, AValue, AColumn < NC ? Columns.PathAt(AColumn) : NoPath,
                               ARow < NR ? Rows.PathAt(ARow) : NoPath, 0, AColumn);
      AText = Memo.Text();
      for (const auto& A : Memo.Attributes())
        if (A.first != u"Text") Cell.Attributes.append(A);
    }
    Cell.Text = std::move(AText);
  };

  // Totals add up the raw values, so a hook that rewrites a cell's text does not alter them. The
  // flags tell a sum of 0, which prints, from a line without numbers, whose total stays empty.
  std::vector<double> ColumnSums(NC, 0);
  std::vector<bool> ColumnHasNumber(NC, false);
  double GrandSum = 0;
  bool GrandHasNumber = false;
  QString Text;
  for (int R = 0; R < NR; ++R) {
    double RowSum = 0;
    bool RowHasNumber = false;
    for (int C = 0; C < NC; ++C) {
      const TCellValues& Cell = Matrix[size_t(R) * NC + C];
      const QVariant Value = CellValue(Cell, AllowDuplicates, Text);
      for (const QVariant& V : Cell.Values) {
        double Number;
        if (!TfrxToNumber(V, Number)) continue;
        RowSum += Number;
        RowHasNumber = true;
        ColumnSums[C] += Number;
        ColumnHasNumber[C] = true;
      }
      Print(R, C, TKind::Cell, Value, Text);
    }
    if (TotalColumn)
      Print(R, NC, TKind::Total, RowHasNumber ? QVariant(RowSum) : QVariant(),
            RowHasNumber ? TfrxFormatNumber(RowSum) : QString());
    if (RowHasNumber) {
      GrandSum += RowSum;
      GrandHasNumber = true;
    }
  }
  if (TotalRow) {
    for (int C = 0; C < NC; ++C)
      Print(NR, C, TKind::Total, ColumnHasNumber[C] ? QVariant(ColumnSums[C]) : QVariant(),
            ColumnHasNumber[C] ? TfrxFormatNumber(ColumnSums[C]) : QString());
    if (TotalColumn)
      Print(NR, NC, TKind::Total, GrandHasNumber ? QVariant(GrandSum) : QVariant(),
            GrandHasNumber ? TfrxFormatNumber(GrandSum) : QString());
  }

  // Equal neighbours down a data column become one cell, or print empty, when the template asks.
  const QString Duplicates =
      ACross.BoolAttribute(u"SuppressRepeated", false) ? u"dmClear"_s : ACross.Attribute(u"Duplicates");
  // SuppressRepeated wins over the Duplicates attribute and acts as dmClear.
  const bool Merge = Duplicates == u"dmMerge", Clear = Duplicates == u"dmClear";
  for (int C = 0; C < Width; ++C)
    for (int R = 0; R < Height;) {
      // A run starts at a data cell with text and stops before the total row; totals and empty
      // cells stay single. For the texts A, A, B merging puts two cells with spans 2 and 1,
      // clearing puts three cells with the texts A, empty, B.
      TCell& First = Body[size_t(R) * Width + C];
      int Next = R + 1;
      if ((Merge || Clear) && First.Kind == TKind::Cell && !First.Text.isEmpty())
        while (Next < NR && Body[size_t(Next) * Width + C].Kind == TKind::Cell &&
               Body[size_t(Next) * Width + C].Text == First.Text)
          ++Next;
      if (Clear) {
        for (int I = R + 1; I < Next; ++I) Body[size_t(I) * Width + C].Text.clear();
        // Blanked cells are still placed one by one, so each keeps the style its hook set. In a
        // merged run the first cell's style stands for all.
        for (int I = R; I < Next; ++I) Put(std::move(Body[size_t(I) * Width + C]));
      } else {
        First.RowSpan = Next - R;
        Put(std::move(First));
      }
      R = Next;
    }
}

// A position outside the grid gives an empty text, so callers need no range check.
QString TfrxCrossGrid::Text(int ARow, int AColumn) const {
  if (ARow < 0 || AColumn < 0 || ARow >= FGridRows || AColumn >= FGridColumns) return {};
  const int Index = FAt[size_t(ARow) * FGridColumns + AColumn];
  return Index < 0 ? QString() : FCells[Index].Text;
}

QStringList TfrxCrossGrid::ToLines() const {
  QStringList Lines;
  for (int R = 0; R < FGridRows; ++R) {
    QStringList Line;
    for (int C = 0; C < FGridColumns; ++C) {
      const int Index = FAt[size_t(R) * FGridColumns + C];
      // A spanning cell shows its text at its top left position alone; the rest of the span gives
      // empty columns, so all lines have the same number of separators.
      const bool Origin = Index >= 0 && FCells[Index].Row == R && FCells[Index].Column == C;
      Line.append(Origin ? FCells[Index].Text : QString());
    }
    Lines.append(Line.join(u" | "));
  }
  return Lines;
}
