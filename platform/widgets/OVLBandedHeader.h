#pragma once

// A horizontal header of two rows: bands over runs of adjacent columns above the columns' own captions.
// A band may carry a check box at its left edge; clicking a band (anywhere off a column's size grip)
// raises BandClicked, and the owner keeps the check state and answers it through the check function.
// A column may show a check box instead of its caption (a select-all box, say). Rows of varying height
// come with OVLWrapRowTexts.
//
//   auto* header = new TOVLBandedHeader(tree);
//   tree->setHeader(header);
//   header->SetBands({{u""_s, 0, 2, false}, {u"Имя"_s, 2, 2, true}});
//   header->SetBandCheckFunction([&](int ABand) { return checks.value(ABand); });
//   connect(header, &TOVLBandedHeader::BandClicked, ...);   // toggle, then header->viewport()->update()
//
// Columns are not moved. Window thread only.

#include <QHeaderView>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class QTreeView;

struct TOVLHeaderBand {
  QString Caption;
  int FirstColumn = 0;
  int ColumnCount = 1;
  bool Checkable = false;
};

class TOVLBandedHeader final : public QHeaderView {
  Q_OBJECT
 public:
  explicit TOVLBandedHeader(QWidget* AParent = nullptr);

  void SetBands(QList<TOVLHeaderBand> ABands);
  const QList<TOVLHeaderBand>& Bands() const { return FBands; }
  void SetBandCheckFunction(std::function<bool(int ABand)> AChecked);
  // A column's header check box: an answer paints the box in place of the caption.
  void SetColumnCheckFunction(std::function<std::optional<bool>(int AColumn)> AChecked);
  // The band at a point of the header's band row, -1 elsewhere.
  int BandAt(const QPoint& APos) const;
  int BandOfColumn(int AColumn) const;
  // Where a band is painted, in header coordinates (empty when scrolled out).
  QRect BandRect(int ABand) const;
  int BandRowHeight() const;

  QSize sizeHint() const override;

 signals:
  void BandClicked(int ABand);

 protected:
  void paintEvent(QPaintEvent* AnEvent) override;
  void paintSection(QPainter* APainter, const QRect& ARect, int ALogicalIndex) const override;
  void mousePressEvent(QMouseEvent* AnEvent) override;
  void mouseReleaseEvent(QMouseEvent* AnEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AnEvent) override;

 private:
  // True on a column's size grip, which sizes the column from either row.
  bool OnGrip(const QPoint& APos) const;

  QList<TOVLHeaderBand> FBands;
  std::function<bool(int)> FBandChecked;
  std::function<std::optional<bool>(int)> FColumnChecked;
  int FPressedBand = -1;
  int FPaintedOffset = 0;
};

// The cells of a tree of rows: a selected row keeps each cell's own text colour (a greyed value stays grey
// on the selection background), and every row is at least as high as a row showing an icon, whichever
// columns are scrolled into view. With wrapping on, rows grow to their wrapped texts.
class TOVLGridCellDelegate final : public QStyledItemDelegate {
 public:
  explicit TOVLGridCellDelegate(QTreeView* ATree);
  void SetWrapTexts(bool AValue) { FWrap = AValue; }
  QSize sizeHint(const QStyleOptionViewItem& AnOption, const QModelIndex& AnIndex) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* AnOption, const QModelIndex& AnIndex) const override;

 private:
  QTreeView* FTree;
  bool FWrap = false;
};

// Rows as high as their wrapped texts (through the columns' widths), measured anew when a column is sized.
void OVLWrapRowTexts(QTreeView* ATree);
