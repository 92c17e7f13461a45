/*
 * Draws a second row of bands above a horizontal header's column captions and turns clicks there
 * into band signals; a delegate beside it sizes and colours the cells of a tree. The band list
 * decides everything: while it is empty, painting and size are those of a plain header, otherwise
 * sections are painted lower and the bands are drawn over the space left on top. A press remembers
 * its band and the release raises the signal only over that same band, after which the header
 * repaints and asks the owner's functions for the check states. The delegate measures rows, and
 * wrapping makes the tree lay out again on each column resize.
 */
#include "platform/widgets/OVLBandedHeader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>

TOVLBandedHeader::TOVLBandedHeader(QWidget* AParent) : QHeaderView(Qt::Horizontal, AParent) {
  setSectionsClickable(true);
  setSectionsMovable(false);
  setDefaultAlignment(Qt::AlignCenter);
}

// The height hint depends on whether there are bands at all, so the layout is told as well as the
// viewport.
void TOVLBandedHeader::SetBands(QList<TOVLHeaderBand> ABands) {
  FBands = std::move(ABands);
  updateGeometry();
  viewport()->update();
}

// Asked during painting and not cached here. Setting it repaints nothing, so an owner whose state
// changes outside a click has to update the viewport itself.
void TOVLBandedHeader::SetBandCheckFunction(std::function<bool(int ABand)> AChecked) {
  FBandChecked = std::move(AChecked);
}

void TOVLBandedHeader::SetColumnCheckFunction(std::function<std::optional<bool>(int AColumn)> AChecked) {
  FColumnChecked = std::move(AChecked);
}

int TOVLBandedHeader::BandRowHeight() const { return fontMetrics().height() + 8; }

// Adds the band row to the usual height: with a font 16 pixels high the row takes 24, so a 22
// pixel header asks for 46.
QSize TOVLBandedHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  if (!FBands.isEmpty()) size.setHeight(size.height() + BandRowHeight());
  return size;
}

// Takes logical column indexes. A band covers a half-open run: FirstColumn 2 with ColumnCount 2
// holds columns 2 and 3, not 4. Where bands overlap, the first in the list wins.
int TOVLBandedHeader::BandOfColumn(int AColumn) const {
  for (int band = 0; band < FBands.size(); ++band)
    if (AColumn >= FBands[band].FirstColumn && AColumn < FBands[band].FirstColumn + FBands[band].ColumnCount)
      return band;
  return -1;
}

// Spans the band's visible columns: two of them at x 100 and 160, 60 and 40 wide, give left 100
// and width 100. A band reaching past the last column is cut at count(), and one whose columns are
// all hidden gives an empty rectangle, which paintEvent skips.
QRect TOVLBandedHeader::BandRect(int ABand) const {
  if (ABand < 0 || ABand >= FBands.size()) return {};
  const TOVLHeaderBand& band = FBands[ABand];
  int left = -1, right = -1;
  for (int column = band.FirstColumn; column < band.FirstColumn + band.ColumnCount && column < count();
       ++column) {
    if (isSectionHidden(column)) continue;
    const int x = sectionViewportPosition(column);
    if (left < 0 || x < left) left = x;
    right = std::max(right, x + sectionSize(column));
  }
  if (left < 0) return {};
  return QRect(left, 0, right - left, BandRowHeight());
}

int TOVLBandedHeader::BandAt(const QPoint& APos) const {
  if (FBands.isEmpty() || APos.y() < 0 || APos.y() >= BandRowHeight()) return -1;
  return BandOfColumn(logicalIndexAt(APos.x()));
}

// Tests x only, so the grip works in the band row too. With a margin of 4 and a column from 100 to
// 180, x 177 is on its right grip, while x 102 is on the grip of the column before it. That
// neighbour is looked up by visual position, and a column that is not Interactive has no grip.
bool TOVLBandedHeader::OnGrip(const QPoint& APos) const {
  const int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
  const int column = logicalIndexAt(APos.x());
  if (column < 0) return false;
  const int left = sectionViewportPosition(column), right = left + sectionSize(column);
  const bool nearRight = right - APos.x() <= margin && sectionResizeMode(column) == Interactive;
  const int previous = visualIndex(column) > 0 ? logicalIndex(visualIndex(column) - 1) : -1;
  const bool nearLeft =
      APos.x() - left <= margin && previous >= 0 && sectionResizeMode(previous) == Interactive;
  return nearRight || nearLeft;
}

void TOVLBandedHeader::paintSection(QPainter* APainter, const QRect& ARect, int ALogicalIndex) const {
  // The column's own caption in the lower row.
  const QRect rect = FBands.isEmpty() ? ARect : ARect.adjusted(0, BandRowHeight(), 0, 0);
  // Without a function, or when it answers nullopt, the column keeps its caption. An answer of
  // false still replaces the caption, by an unchecked box.
  const std::optional<bool> checked = FColumnChecked ? FColumnChecked(ALogicalIndex) : std::nullopt;
  if (!checked) {
    QHeaderView::paintSection(APainter, rect, ALogicalIndex);
    return;
  }
  QStyleOptionHeader header;
  initStyleOption(&header);
  header.rect = rect;
  header.section = ALogicalIndex;
  // CE_HeaderSection paints the section's background and frame but no label, which leaves the
  // middle free for the box.
  style()->drawControl(QStyle::CE_HeaderSection, &header, APainter, this);
  QStyleOptionButton box;
  // Only the indicator's size matters here; its place is set by the centring that follows.
  box.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, this);
  box.rect.moveCenter(rect.center());
  box.state = QStyle::State_Enabled | (*checked ? QStyle::State_On : QStyle::State_Off);
  style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, APainter, this);
}

void TOVLBandedHeader::paintEvent(QPaintEvent* AnEvent) {
  // The base class paints the sections first, through paintSection, and has finished with its own
  // painter by the time the bands need one on the same viewport.
  QHeaderView::paintEvent(AnEvent);
  if (FBands.isEmpty()) return;
  // Scrolling moves the painted pixels and repaints only the strip it uncovers, which leaves pieces of
  // the bands' frames and captions where they were: after a scroll the whole header is painted anew.
  if (offset() != FPaintedOffset) {
    // Stored before asking for the update, so that the repaint it causes finds equal offsets and
    // does not ask again. A paint that already covers the whole viewport needs no second one.
    FPaintedOffset = offset();
    if (!AnEvent->rect().contains(viewport()->rect())) viewport()->update();
  }
  QPainter painter(viewport());
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  for (int band = 0; band < FBands.size(); ++band) {
    const QRect rect = BandRect(band);
    if (rect.isEmpty()) continue;
    QStyleOptionHeader header;
    initStyleOption(&header);
    header.rect = rect;
    header.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_HeaderSection, &header, &painter, this);
    painter.setPen(Qt::black);
    // drawRect with a one pixel pen reaches one pixel past the rectangle's width and height, hence
    // the -1 to keep the frame inside the band.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    QRect text = rect.adjusted(4, 0, -4, 0);
    if (FBands[band].Checkable) {
      QStyleOptionButton box;
      const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, this);
      // Three pixels from the left edge, centred in height: a 13 pixel indicator in a 24 pixel row
      // starts 5 pixels down.
      box.rect = QRect(rect.left() + 3, rect.top() + (rect.height() - indicator.height()) / 2,
                       indicator.width(), indicator.height());
      box.state =
          QStyle::State_Enabled | (FBandChecked && FBandChecked(band) ? QStyle::State_On : QStyle::State_Off);
      style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
      // The caption is then centred and elided in what is left beside the box, so it cannot run
      // over it.
      text.setLeft(box.rect.right() + 4);
    }
    painter.drawText(text, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(FBands[band].Caption, Qt::ElideRight, text.width()));
  }
}

// A press on a band is kept from the base class, which would otherwise take it as a press on the
// column below. Presses on a grip go through, so sizing works from the band row. Resetting
// FPressedBand first drops a press whose release never arrived.
void TOVLBandedHeader::mousePressEvent(QMouseEvent* AnEvent) {
  FPressedBand = -1;
  if (AnEvent->button() == Qt::LeftButton && !OnGrip(AnEvent->position().toPoint())) {
    FPressedBand = BandAt(AnEvent->position().toPoint());
    if (FPressedBand >= 0) return;
  }
  QHeaderView::mousePressEvent(AnEvent);
}

// Mirrors the press: a release goes to the base class only if its press did. Leaving the band
// before releasing cancels the click.
void TOVLBandedHeader::mouseReleaseEvent(QMouseEvent* AnEvent) {
  if (FPressedBand < 0) {
    QHeaderView::mouseReleaseEvent(AnEvent);
    return;
  }
  const int band = FPressedBand;
  FPressedBand = -1;
  if (BandAt(AnEvent->position().toPoint()) != band) return;
  emit BandClicked(band);
  // Comes after the signal, so a directly connected slot has already toggled its state when the
  // check function is asked again.
  viewport()->update();
}

void TOVLBandedHeader::mouseDoubleClickEvent(QMouseEvent* AnEvent) {
  // A second click on a band is a second toggle, not a column's double click.
  if (BandAt(AnEvent->position().toPoint()) >= 0 && !OnGrip(AnEvent->position().toPoint())) {
    // Sets FPressedBand as a first press does; the release that follows then raises BandClicked a
    // second time.
    mousePressEvent(AnEvent);
    return;
  }
  QHeaderView::mouseDoubleClickEvent(AnEvent);
}

// ---- cells ------------------------------------------------------------------------------------------

TOVLGridCellDelegate::TOVLGridCellDelegate(QTreeView* ATree) : QStyledItemDelegate(ATree), FTree(ATree) {}

// Copies each group's Text brush over its HighlightedText, after the base class has put the
// model's foreground colour into Text. In the other order the copy would miss that colour.
void TOVLGridCellDelegate::initStyleOption(QStyleOptionViewItem* AnOption, const QModelIndex& AnIndex) const {
  QStyledItemDelegate::initStyleOption(AnOption, AnIndex);
  // The style paints a selected cell's text in HighlightedText; the cell's own colour is in Text.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    AnOption->palette.setBrush(group, QPalette::HighlightedText,
                               AnOption->palette.brush(group, QPalette::Text));
}

QSize TOVLGridCellDelegate::sizeHint(const QStyleOptionViewItem& AnOption, const QModelIndex& AnIndex) const {
  QStyleOptionViewItem option = AnOption;
  initStyleOption(&option, AnIndex);
  // The base method gets the untouched option because it calls initStyleOption itself.
  QSize size = QStyledItemDelegate::sizeHint(AnOption, AnIndex);
  // A tree measures a row over the columns in view only: without this floor, rows laid out while the
  // icon column is scrolled away come out lower than the icons.
  QStyleOptionViewItem icon = option;
  // Claims an icon even for cells without one, so the style's answer is the height of a row with
  // an icon.
  icon.features |= QStyleOptionViewItem::HasDecoration;
  if (!icon.decorationSize.isValid()) {
    const int extent = FTree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, FTree);
    icon.decorationSize = QSize(extent, extent);
  }
  size.setHeight(
      std::max(size.height(),
               FTree->style()->sizeFromContents(QStyle::CT_ItemViewItem, &icon, QSize(), FTree).height()));
  const QString text = AnIndex.data(Qt::DisplayRole).toString();
  if (!FWrap || text.isEmpty()) return size;
  const int margin = FTree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FTree) + 1;
  // Keeps the text off both cell edges: a section of 100 with a margin of 3 leaves 92. The floor
  // of 10 keeps the width positive for a very narrow column.
  const int width = std::max(10, FTree->header()->sectionSize(AnIndex.column()) - 2 * margin - 2);
  // The 100000 is just room to grow downwards; the result is the height the wrapped text really
  // takes.
  const QRect wrapped = QFontMetrics(option.font)
                            .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap | Qt::AlignLeft, text);
  size.setHeight(std::max(size.height(), wrapped.height() + 6));
  return size;
}

// ---- wrapped rows ------------------------------------------------------------------------------------

void OVLWrapRowTexts(QTreeView* ATree) {
  // With uniform heights the tree would measure one row and use its height for all of them,
  // whatever the delegate answers.
  ATree->setUniformRowHeights(false);
  ATree->setWordWrap(true);
  ATree->setTextElideMode(Qt::ElideNone);
  // An existing delegate of this type is kept, any other is replaced. TOVLGridCellDelegate has no
  // Q_OBJECT macro, so qobject_cast could not tell it apart.
  auto* delegate = dynamic_cast<TOVLGridCellDelegate*>(ATree->itemDelegate());
  if (!delegate) {
    delegate = new TOVLGridCellDelegate(ATree);
    ATree->setItemDelegate(delegate);
  }
  delegate->SetWrapTexts(true);
  // Row heights depend on column widths, so each resize measures again. This binds to the header
  // the tree has now: a custom header must be set before the call.
  QObject::connect(ATree->header(), &QHeaderView::sectionResized, ATree, [ATree] { ATree->doItemsLayout(); });
}
