/*
 * Draws prepared pages with a QPainter and runs that drawing over a PDF file or a printer.
 * TfrxExportToPdf and TfrxPrint open the device, set the size of each sheet and call
 * TfrxPaintPage, which scales template pixels to device units and hands the boxes to PaintBoxes.
 * PaintBoxes goes through the boxes three times; its text and frame passes collect work under the
 * current style and send it out when the style changes.
 */
#include "platform/report/OVLReportPainter.h"

#include "platform/report/OVLReport.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double GapX = 2;
constexpr double GapY = 1;

// Texts of one font and colour that fit on one line go out as one glyph run: laying out and writing
// every cell on its own costs most of the time of a long report. Other texts take the wrapping path.
class TTextBatch {
 public:
  explicit TTextBatch(QPainter& APainter) : FPainter(APainter) {}
  // The last run has no later style change to send it out, so it goes when the batch is destroyed;
  // the painter must still be active then.
  ~TTextBatch() { Flush(); }

  void Add(const TfrxPreparedBox& ABox) {
    const TfrxViewStyle& Style = *ABox.Style;
    // Flush has to run before FFont and the pen change, because collected glyphs are drawn with
    // whatever font and pen are current. Fonts and colours are compared by value, so different
    // style objects with the same look share a run. FStyle points into the box's style, so the
    // boxes must outlive the batch.
    if (!FStyle || Style.Font != FStyle->Font || Style.FontColor != FStyle->FontColor) {
      Flush();
      FStyle = &Style;
      FFont = QRawFont::fromFont(Style.Font);
      FPainter.setFont(Style.Font);
      FPainter.setPen(Style.FontColor);
    }
    QRectF Inner = ABox.Rect.adjusted(GapX, GapY, -GapX, -GapY);
    if (Style.Indent > 0) {
      if (Style.Alignment & Qt::AlignRight)
        Inner.setRight(Inner.right() - Style.Indent);
      else
        Inner.setLeft(Inner.left() + Style.Indent);
    }
    if (Style.Rotation == 90) {
      // Reads upwards: the box's height is the line's length.
      Flush();
      FPainter.save();
      // After the move to the bottom left corner and the turn by -90 degrees, x runs up the box
      // and y to the right, so the height and width of Inner change places in the text rectangle.
      FPainter.translate(Inner.bottomLeft());
      FPainter.rotate(-90);
      const int Flags = int(Style.Alignment) | (Style.WordWrap ? Qt::TextWordWrap : 0);
      FPainter.drawText(QRectF(0, 0, Inner.height(), Inner.width()), Flags, ABox.Text);
      FPainter.restore();
      return;
    }
    if (!PlaceLine(ABox.Text, Inner, Style)) {
      const int Flags = int(Style.Alignment) | (Style.WordWrap ? Qt::TextWordWrap : 0);
      FPainter.drawText(Inner, Flags, ABox.Text);
    }
  }

 private:
  // Adds a one-line text to the current run, or returns false with the run untouched, so that the
  // caller uses drawText. Line breaks, justified texts, missing glyphs and texts wider than the
  // box are refused, since a bare glyph run neither wraps nor changes font.
  bool PlaceLine(const QString& AText, const QRectF& AInner, const TfrxViewStyle& AStyle) {
    if (!FFont.isValid() || AText.contains(u'\n') || (AStyle.Alignment & Qt::AlignJustify)) return false;
    FGlyphs = FFont.glyphIndexesForString(AText);
    for (qsizetype I = 0; I < FGlyphs.size(); ++I)
      if (FGlyphs[I] == 0 && !AText[I].isSpace()) return false;  // not in this font: let Qt fall back
    FAdvances = FFont.advancesForGlyphIndexes(FGlyphs, QRawFont::SeparateAdvances);
    double Width = 0;
    for (const QPointF& A : FAdvances) Width += A.x();
    if (Width > AInner.width() || FGlyphs.size() != FAdvances.size()) return false;
    // With Inner from x 2 to 98 and y 1 to 19, a text 30 wide starts at 68 when aligned right and
    // at 35 when centred. With an ascent of 12 and a descent of 3, vertical centring puts its top
    // at 2.5.
    double X = AInner.left();
    if (AStyle.Alignment & Qt::AlignRight)
      X = AInner.right() - Width;
    else if (AStyle.Alignment & Qt::AlignHCenter)
      X = AInner.left() + (AInner.width() - Width) / 2;
    const double LineHeight = FFont.ascent() + FFont.descent();
    double Y = AInner.top();
    if (AStyle.Alignment & Qt::AlignBottom)
      Y = AInner.bottom() - LineHeight;
    else if (AStyle.Alignment & Qt::AlignVCenter)
      Y = AInner.top() + (AInner.height() - LineHeight) / 2;
    // Glyph positions lie on the baseline, so the ascent is added to the line's top: 2.5 becomes
    // 14.5.
    Y += FFont.ascent();
    for (qsizetype I = 0; I < FGlyphs.size(); ++I) {
      FRunGlyphs.append(FGlyphs[I]);
      FRunPositions.append(QPointF(X, Y));
      X += FAdvances[I].x();
    }
    return true;
  }

  void Flush() {
    if (FRunGlyphs.isEmpty()) return;
    QGlyphRun Run;
    Run.setRawFont(FFont);
    Run.setGlyphIndexes(FRunGlyphs);
    Run.setPositions(FRunPositions);
    FPainter.drawGlyphRun(QPointF(0, 0), Run);
    FRunGlyphs.clear();
    FRunPositions.clear();
  }

  QPainter& FPainter;
  const TfrxViewStyle* FStyle = nullptr;
  QRawFont FFont;
  QList<quint32> FGlyphs;
  QList<QPointF> FAdvances;
  QList<quint32> FRunGlyphs;
  QList<QPointF> FRunPositions;
};

// Horizontal and vertical segments merged where they touch or overlap; other lines as they are.
QPainterPath MergedPath(std::vector<QLineF>& ALines) {
  struct TSegment {
    double Key, From, To;
  };
  std::vector<TSegment> Horizontal, Vertical;
  QPainterPath Path;
  for (const QLineF& L : ALines) {
    if (L.y1() == L.y2())
      Horizontal.push_back({L.y1(), std::min(L.x1(), L.x2()), std::max(L.x1(), L.x2())});
    else if (L.x1() == L.x2())
      Vertical.push_back({L.x1(), std::min(L.y1(), L.y2()), std::max(L.y1(), L.y2())});
    else {
      Path.moveTo(L.p1());
      Path.lineTo(L.p2());
    }
  }
  auto Merge = [&Path](std::vector<TSegment>& ASegments, bool AHorizontal) {
    // Sorting by Key, then From, puts all that can join a run directly behind it, so one pass is
    // enough. At y 20 the segments 0 to 50, 50 to 120 and 130 to 150 become 0 to 120 and 130 to
    // 150. Keys must match exactly; only the gap along the line has a tolerance.
    std::sort(ASegments.begin(), ASegments.end(), [](const TSegment& A, const TSegment& B) {
      return A.Key != B.Key ? A.Key < B.Key : A.From < B.From;
    });
    constexpr double Touch = 0.01;
    for (size_t I = 0; I < ASegments.size();) {
      TSegment Run = ASegments[I++];
      // The larger end is kept because a segment may lie inside the run: 0 to 100 followed by 20
      // to 40 stays 0 to 100.
      while (I < ASegments.size() && ASegments[I].Key == Run.Key && ASegments[I].From <= Run.To + Touch)
        Run.To = std::max(Run.To, ASegments[I++].To);
      Path.moveTo(AHorizontal ? QPointF(Run.From, Run.Key) : QPointF(Run.Key, Run.From));
      Path.lineTo(AHorizontal ? QPointF(Run.To, Run.Key) : QPointF(Run.Key, Run.To));
    }
  };
  Merge(Horizontal, true);
  Merge(Vertical, false);
  return Path;
}

// Fills and pictures first, then texts, then frames and lines, each pass changing the painter's state
// only when the style changes.
void PaintBoxes(QPainter& APainter, const std::vector<TfrxPreparedBox>& ABoxes) {
  for (const TfrxPreparedBox& Box : ABoxes) {
    if (Box.Kind == TfrxPreparedBox::TKind::Image && Box.Image)
      APainter.drawImage(Box.Rect, *Box.Image);
    else if (Box.Kind == TfrxPreparedBox::TKind::Text && Box.Style && Box.Style->FillColor.isValid())
      APainter.fillRect(Box.Rect, Box.Style->FillColor);
  }
  {
    // The block ends before the frames are drawn, so the batch's destructor sends out its last run
    // while the text pen is still set.
    TTextBatch Texts(APainter);
    for (const TfrxPreparedBox& Box : ABoxes)
      if (Box.Kind == TfrxPreparedBox::TKind::Text && !Box.Text.isEmpty() && Box.Style) Texts.Add(Box);
  }
  // Frames of one pen go out as one path. Cells of a table share their edges, so the edges are merged
  // into the longest straight lines first: a page of cells becomes a few dozen strokes.
  std::vector<QLineF> Lines;
  QColor PenColor;
  double PenWidth = -1;
  auto Flush = [&] {
    if (Lines.empty()) return;
    QPen Pen(PenColor);
    Pen.setWidthF(PenWidth);
    APainter.setPen(Pen);
    APainter.setBrush(Qt::NoBrush);
    APainter.drawPath(MergedPath(Lines));
    Lines.clear();
  };
  for (const TfrxPreparedBox& Box : ABoxes) {
    const TfrxViewStyle* Style = Box.Style.get();
    const bool Line = Box.Kind == TfrxPreparedBox::TKind::Line;
    // Line boxes go on without a style and then get a black pen of width 1. Other boxes need a
    // style with a frame side, so Style is not null where the sides are read below.
    if (!Line && (!Style || !Style->FrameSides)) continue;
    const QColor Color = Style ? Style->FrameColor : QColor(Qt::black);
    const double Width = Style ? Style->FrameWidth : 1;
    if (Color != PenColor || Width != PenWidth) {
      Flush();
      PenColor = Color;
      PenWidth = Width;
    }
    const QRectF& R = Box.Rect;
    if (Line) {
      Lines.emplace_back(R.topLeft(), R.topLeft() + QPointF(R.width(), R.height()));
      continue;
    }
    if (Style->FrameSides & frLeft) Lines.emplace_back(R.topLeft(), R.bottomLeft());
    if (Style->FrameSides & frRight) Lines.emplace_back(R.topRight(), R.bottomRight());
    if (Style->FrameSides & frTop) Lines.emplace_back(R.topLeft(), R.topRight());
    if (Style->FrameSides & frBottom) Lines.emplace_back(R.bottomLeft(), R.bottomRight());
  }
  Flush();
}

QPageSize PageSizeOf(const TfrxPreparedPage& APage) {
  return QPageSize(QSizeF(APage.Size.width() / TfrxPixelsPerMM, APage.Size.height() / TfrxPixelsPerMM),
                   QPageSize::Millimeter);
}

}  // namespace

void TfrxPaintPage(QPainter& APainter, const TfrxPreparedPage& APage, double AScale) {
  // Without the save and restore, the scale would multiply from page to page, and the pen, brush
  // and font would leak to the caller.
  APainter.save();
  APainter.scale(AScale, AScale);
  APainter.setRenderHint(QPainter::Antialiasing, false);
  APainter.setRenderHint(QPainter::TextAntialiasing, true);
  PaintBoxes(APainter, APage.Boxes);
  APainter.restore();
}

void TfrxExportToPdf(const TfrxPreparedReport& AReport, const QString& AFileName) {
  QPdfWriter Writer(AFileName);
  if (!AReport.Pages.empty()) Writer.setPageSize(PageSizeOf(AReport.Pages.front()));
  Writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  Writer.setResolution(96);
  Writer.setCreator(u"VOR"_s);
  QPainter Painter;
  if (!Painter.begin(&Writer)) throw EfrxReportError(u"Не удалось создать файл: %1"_s.arg(AFileName));
  const double Scale = Writer.resolution() / 96.0;
  for (int I = 0; I < AReport.PageCount(); ++I) {
    // The size has to be set before newPage, because it applies to the page started next; the
    // first page's size is set before the painter begins for the same reason.
    if (I > 0) {
      Writer.setPageSize(PageSizeOf(AReport.Pages[I]));
      Writer.newPage();
    }
    TfrxPaintPage(Painter, AReport.Pages[I], Scale);
  }
  // Ending here rather than in the painter's destructor lets a failed write be reported.
  if (!Painter.end()) throw EfrxReportError(u"Не удалось записать файл: %1"_s.arg(AFileName));
}

void TfrxPrint(const TfrxPreparedReport& AReport, QPrinter& APrinter, int AFromPage, int AToPage) {
  if (AReport.Pages.empty()) return;
  // With 5 pages, both -1 and 9 give a last index of 4.
  const int Last = AToPage < 0 ? AReport.PageCount() - 1 : std::min(AToPage, AReport.PageCount() - 1);
  const int First = std::max(0, AFromPage);
  // Full page mode puts the origin at the corner of the sheet instead of the printable area.
  APrinter.setFullPage(true);
  APrinter.setPageSize(PageSizeOf(AReport.Pages[First]));
  QPainter Painter;
  if (!Painter.begin(&APrinter)) throw EfrxReportError(u"Не удалось начать печать"_s);
  // A printer at 600 dots per inch gives a scale of 6.25.
  const double Scale = APrinter.resolution() / 96.0;
  for (int I = First; I <= Last; ++I) {
    if (I > First) {
      APrinter.setPageSize(PageSizeOf(AReport.Pages[I]));
      APrinter.newPage();
    }
    TfrxPaintPage(Painter, AReport.Pages[I], Scale);
  }
  Painter.end();
}
