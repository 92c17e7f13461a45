/*
 * Turns a prepared report, already laid out as pages of positioned boxes, into an xlsx workbook or
 * an RTF document. The xlsx path works in two passes: the first collects box edges into a grid of
 * columns and rows, the second looks each box up in that grid and writes it as a cell, a merged
 * range or a floating image. The RTF path groups text boxes by their top edge into table rows and
 * builds the body first, because the font and colour tables that precede it are filled along the
 * way. Both paths report a failed write by throwing EfrxReportError.
 */
#include "platform/report/OVLReportExport.h"

#include "platform/report/OVLReport.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::Literals::StringLiterals;

// ANumber is left untouched when the pattern does not match. A comma or a point is accepted as the
// decimal separator, but no digit grouping: "-12,5" gives -12.5, while "1 234" stays text.
bool TfrxTextIsNumber(const QString& AText, double& ANumber) {
  // Leading zeros ("007") and long digit runs stay texts: they are codes, not quantities.
  static const QRegularExpression Number(u"^-?(0|[1-9][0-9]{0,14})([.,][0-9]+)?$"_s);
  // Fifteen digits is as many as a double holds exactly, so the limit in the pattern also keeps
  // long integers from changing their last digits.
  if (!Number.match(AText).hasMatch()) return false;
  bool Ok = false;
  ANumber = QString(AText).replace(u',', u'.').toDouble(&Ok);
  return Ok;
}

namespace {

// rgb() carries alpha in the top byte; the mask leaves the plain RRGGBB value.
lxw_color_t ColorOf(const QColor& AColor) { return lxw_color_t(AColor.rgb() & 0xFFFFFF); }

// Sorted distinct edges, to whole pixels so that boxes meant to line up do.
class TEdges {
 public:
  void Add(double AValue) { FValues.push_back(std::lround(AValue)); }
  // Has to run after the last Add and before IndexOf, At or Count, since the binary search needs
  // sorted values and neighbouring edges must differ to give columns and rows a size.
  void Finish() {
    std::sort(FValues.begin(), FValues.end());
    FValues.erase(std::unique(FValues.begin(), FValues.end()), FValues.end());
  }
  // Rounds the same way as Add, so an edge that was added is found exactly. With edges 0, 50, 120,
  // a box from 50 to 120 gets indexes 1 and 2 and therefore fills column 1 alone.
  int IndexOf(double AValue) const {
    return int(std::lower_bound(FValues.begin(), FValues.end(), std::lround(AValue)) - FValues.begin());
  }
  int Count() const { return int(FValues.size()); }
  long At(int AIndex) const { return FValues[AIndex]; }

 private:
  std::vector<long> FValues;
};

// Owns the workbook for one export. Write closes it, so a writer object serves for a single call.
class TXlsxWriter {
 public:
  explicit TXlsxWriter(const QString& AFileName) : FFileName(AFileName) {
    FWorkbook = workbook_new(QFile::encodeName(AFileName).constData());
    if (!FWorkbook) throw EfrxReportError(u"Не удалось создать файл: %1"_s.arg(AFileName));
    FSheet = workbook_add_worksheet(FWorkbook, "Отчёт");
  }
  // Reached with an open workbook only if Write did not get as far as its own close, for example
  // after an exception. The members are destroyed after this body, so the image buffers still
  // exist during the close.
  ~TXlsxWriter() {
    if (FWorkbook) workbook_close(FWorkbook);
  }

  void Write(const TfrxPreparedReport& AReport) {
    // One sheet: the pages one under the other.
    std::vector<double> Offsets;
    // Running height of the pages before the current one; it turns a page coordinate into a sheet
    // coordinate. With pages 1000 high, a box at 30 on the second page lies at 1030.
    double Offset = 0;
    for (const auto& Page : AReport.Pages) {
      Offsets.push_back(Offset);
      Offset += Page.Size.height();
    }
    TEdges Xs, Ys;
    for (size_t P = 0; P < AReport.Pages.size(); ++P) {
      // The page top becomes an edge of its own, so that the page break below falls exactly
      // between two rows.
      Ys.Add(Offsets[P]);
      for (const auto& B : AReport.Pages[P].Boxes) {
        // Lines are not exported, and their edges would only cut the grid into needless slivers.
        if (B.Kind == TfrxPreparedBox::TKind::Line) continue;
        Xs.Add(B.Rect.left());
        Xs.Add(B.Rect.right());
        Ys.Add(Offsets[P] + B.Rect.top());
        Ys.Add(Offsets[P] + B.Rect.bottom());
      }
    }
    // Keeps the blank strip left of the first box as a column: with the leftmost box at 40, column
    // 0 is 40 pixels wide.
    Xs.Add(0);
    // No row for the empty paper below the last box.
    Xs.Finish();
    Ys.Finish();
    // N edges bound N - 1 columns, so edges 0, 50, 120 give widths 50 and 70. The rows follow the
    // same rule.
    for (int C = 0; C + 1 < Xs.Count(); ++C)
      worksheet_set_column_pixels(FSheet, lxw_col_t(C), lxw_col_t(C), uint32_t(Xs.At(C + 1) - Xs.At(C)),
                                  nullptr);
    for (int R = 0; R + 1 < Ys.Count(); ++R)
      worksheet_set_row_pixels(FSheet, lxw_row_t(R), uint32_t(Ys.At(R + 1) - Ys.At(R)), nullptr);

    std::vector<lxw_row_t> Breaks;
    // Flat row-by-row map of occupied cells. The stride Columns is fixed before the first use, so
    // growing the vector adds rows without moving earlier entries: with a stride of 5, row 2,
    // column 3 is always entry 13.
    std::vector<bool> Taken;
    const int Columns = std::max(1, Xs.Count());
    for (size_t P = 0; P < AReport.Pages.size(); ++P) {
      // The zero-based index of the page's first row equals the number of rows above it, which is
      // how the library counts a break position.
      if (P > 0) Breaks.push_back(lxw_row_t(Ys.IndexOf(Offsets[P])));
      for (const auto& B : AReport.Pages[P].Boxes) {
        if (B.Kind == TfrxPreparedBox::TKind::Line) continue;
        // The right edge belongs to the next column, so the last covered column is one less.
        const int C0 = Xs.IndexOf(B.Rect.left()), C1 = Xs.IndexOf(B.Rect.right()) - 1;
        const int R0 = Ys.IndexOf(Offsets[P] + B.Rect.top()),
                  R1 = Ys.IndexOf(Offsets[P] + B.Rect.bottom()) - 1;
        // A box whose width or height rounds to nothing covers no cell.
        if (C1 < C0 || R1 < R0) continue;
        // Images float above the grid, so they neither check nor occupy cells.
        if (B.Kind == TfrxPreparedBox::TKind::Image) {
          WriteImage(B, R0, C0);
          continue;
        }
        // A cell already covered by an earlier box keeps it: merged ranges may not overlap.
        if (Taken.size() < size_t(R1 + 1) * Columns) Taken.resize(size_t(R1 + 1) * Columns, false);
        bool Free = true;
        for (int R = R0; R <= R1 && Free; ++R)
          for (int C = C0; C <= C1 && Free; ++C) Free = !Taken[size_t(R) * Columns + C];
        // One occupied cell is enough to leave out the whole later box, not just the overlapping
        // part.
        if (!Free) continue;
        for (int R = R0; R <= R1; ++R)
          for (int C = C0; C <= C1; ++C) Taken[size_t(R) * Columns + C] = true;
        WriteCell(B, R0, C0, R1, C1);
      }
    }
    if (!Breaks.empty()) {
      // The library reads the array up to a zero terminator.
      Breaks.push_back(0);
      worksheet_set_h_pagebreaks(FSheet, Breaks.data());
    }
    const lxw_error Error = workbook_close(FWorkbook);
    // workbook_close frees the workbook even when it fails, so the pointer must be cleared before
    // the throw or the destructor would close it a second time.
    FWorkbook = nullptr;
    if (Error != LXW_NO_ERROR) throw EfrxReportError(u"Не удалось записать файл: %1"_s.arg(FFileName));
  }

 private:
  // ANumberFormat: "0.00000" for a number printed with five decimals, empty for General.
  lxw_format* FormatOf(const TfrxViewStyle* AStyle, const QString& ANumberFormat) {
    // Without a style the cell gets the workbook's default format, and ANumberFormat goes unused.
    if (!AStyle) return nullptr;
    const QString Key =
        ANumberFormat + u'|' + QString::number(AStyle->Rotation) + u'|' + QString::number(AStyle->Indent) +
        u'|' + AStyle->Font.key() + u'|' + QString::number(AStyle->FontColor.rgb()) + u'|' +
        (AStyle->FillColor.isValid() ? QString::number(AStyle->FillColor.rgb()) : QString()) + u'|' +
        QString::number(int(AStyle->Alignment)) + u'|' + QString::number(AStyle->WordWrap) + u'|' +
        QString::number(AStyle->FrameSides) + u'|' + QString::number(AStyle->FrameColor.rgb());
    // Formats belong to the workbook, so the cached pointers are valid only until it is closed.
    if (lxw_format* Found = FFormats.value(Key)) return Found;
    lxw_format* F = workbook_add_format(FWorkbook);
    format_set_font_name(F, AStyle->Font.family().toUtf8().constData());
    // Pixels to points at 96 dpi: 16 pixels become 12 points. Qt returns -1 as the pixel size of a
    // font set in points, which the lower bound of 1 catches.
    format_set_font_size(F, std::max(1, AStyle->Font.pixelSize()) * 0.75);
    if (AStyle->Font.bold()) format_set_bold(F);
    if (AStyle->Font.italic()) format_set_italic(F);
    if (AStyle->Font.underline()) format_set_underline(F, LXW_UNDERLINE_SINGLE);
    if (AStyle->Font.strikeOut()) format_set_font_strikeout(F);
    if (AStyle->FontColor != Qt::black) format_set_font_color(F, ColorOf(AStyle->FontColor));
    if (AStyle->FillColor.isValid()) {
      format_set_pattern(F, LXW_PATTERN_SOLID);
      format_set_bg_color(F, ColorOf(AStyle->FillColor));
    }
    const Qt::Alignment A = AStyle->Alignment;
    format_set_align(F, A & Qt::AlignRight     ? LXW_ALIGN_RIGHT
                        : A & Qt::AlignHCenter ? LXW_ALIGN_CENTER
                        : A & Qt::AlignJustify ? LXW_ALIGN_JUSTIFY
                                               : LXW_ALIGN_LEFT);
    // The library stores horizontal and vertical alignment separately, so this second call does
    // not replace the first.
    format_set_align(F, A & Qt::AlignBottom    ? LXW_ALIGN_VERTICAL_BOTTOM
                        : A & Qt::AlignVCenter ? LXW_ALIGN_VERTICAL_CENTER
                                               : LXW_ALIGN_VERTICAL_TOP);
    if (AStyle->WordWrap) format_set_text_wrap(F);
    if (AStyle->Rotation == 90) format_set_rotation(F, 90);
    if (AStyle->Indent > 0)
      format_set_indent(F, uint8_t(std::clamp(std::lround(AStyle->Indent / 10), 1L, 15L)));
    if (!ANumberFormat.isEmpty()) format_set_num_format(F, ANumberFormat.toUtf8().constData());
    const uint8_t Border = AStyle->FrameWidth >= 2 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN;
    if (AStyle->FrameSides & frLeft) format_set_left(F, Border);
    if (AStyle->FrameSides & frRight) format_set_right(F, Border);
    if (AStyle->FrameSides & frTop) format_set_top(F, Border);
    if (AStyle->FrameSides & frBottom) format_set_bottom(F, Border);
    if (AStyle->FrameSides && AStyle->FrameColor != Qt::black)
      format_set_border_color(F, ColorOf(AStyle->FrameColor));
    FFormats.insert(Key, F);
    return F;
  }

  void WriteCell(const TfrxPreparedBox& ABox, int AR0, int AC0, int AR1, int AC1) {
    const QByteArray Text = ABox.Text.toUtf8();
    double Number = 0;
    // Trimming serves only the number test; text is written with its spaces.
    const QString Trimmed = ABox.Text.trimmed();
    const bool IsNumber = TfrxTextIsNumber(Trimmed, Number);
    // As many fixed decimals as the report printed, so "0,50000" stays 0,50000 in the sheet.
    QString NumberFormat;
    if (IsNumber) {
      // The pattern allows one separator, so at least one search gives -1 and the maximum is the
      // real position. "12,50" has it at 2, leaving 5 - 2 - 1 = 2 decimals and the format "0.00".
      const qsizetype Point = std::max(Trimmed.indexOf(u','), Trimmed.indexOf(u'.'));
      if (Point >= 0) NumberFormat = u"0."_s + QString(Trimmed.size() - Point - 1, u'0');
    }
    lxw_format* Format = FormatOf(ABox.Style.get(), NumberFormat);
    // The library refuses to merge a single cell, so only larger ranges go this way. Merging
    // writes a string, so a number goes over the top-left cell afterwards, in the same format.
    if (AR0 != AR1 || AC0 != AC1) {
      worksheet_merge_range(FSheet, lxw_row_t(AR0), lxw_col_t(AC0), lxw_row_t(AR1), lxw_col_t(AC1),
                            IsNumber ? "" : Text.constData(), Format);
      if (IsNumber) worksheet_write_number(FSheet, lxw_row_t(AR0), lxw_col_t(AC0), Number, Format);
      return;
    }
    if (IsNumber)
      worksheet_write_number(FSheet, lxw_row_t(AR0), lxw_col_t(AC0), Number, Format);
    else if (ABox.Text.isEmpty())
      worksheet_write_blank(FSheet, lxw_row_t(AR0), lxw_col_t(AC0), Format);
    else
      worksheet_write_string(FSheet, lxw_row_t(AR0), lxw_col_t(AC0), Text.constData(), Format);
  }

  void WriteImage(const TfrxPreparedBox& ABox, int AR0, int AC0) {
    if (!ABox.Image || ABox.Image->isNull()) return;
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    ABox.Image->save(&Buffer, "PNG");
    // Growing the vector moves the QByteArray objects but not their heap bytes, so pointers passed
    // on earlier stay valid.
    FImages.push_back(Png);  // the library reads the buffer when the workbook closes
    lxw_image_options Options{};
    // Stretches the image to its box: 200 pixels in a box 50 wide give a scale of 0.25. The null
    // check above rules out division by zero.
    Options.x_scale = ABox.Rect.width() / ABox.Image->width();
    Options.y_scale = ABox.Rect.height() / ABox.Image->height();
    worksheet_insert_image_buffer_opt(FSheet, lxw_row_t(AR0), lxw_col_t(AC0),
                                      reinterpret_cast<const unsigned char*>(FImages.back().constData()),
                                      size_t(FImages.back().size()), &Options);
  }

  QString FFileName;
  lxw_workbook* FWorkbook = nullptr;
  lxw_worksheet* FSheet = nullptr;
  QHash<QString, lxw_format*> FFormats;
  std::vector<QByteArray> FImages;
};

// RTF units: twips, twenty to a point, fifteen to a template pixel.
int Twips(double APixels) { return int(std::lround(APixels * 15)); }

// Appends text with RTF's special characters escaped. A carriage return is dropped, so "\r\n"
// gives one line break.
void RtfText(QByteArray& AOut, const QString& AText) {
  for (const QChar C : AText) {
    const ushort U = C.unicode();
    if (U == '\\' || U == '{' || U == '}') {
      AOut += '\\';
      AOut += char(U);
    } else if (U == '\n') {
      AOut += "\\line ";
    } else if (U == '\r') {
    } else if (U < 128) {
      AOut += char(U);
    } else {
      AOut += "\\u" + QByteArray::number(qint16(U)) + '?';
    }
  }
}

}  // namespace

void TfrxExportToXlsx(const TfrxPreparedReport& AReport, const QString& AFileName) {
  TXlsxWriter(AFileName).Write(AReport);
}

void TfrxExportToRtf(const TfrxPreparedReport& AReport, const QString& AFileName) {
  QStringList Fonts;
  auto FontIndex = [&](const QString& AFamily) {
    qsizetype I = Fonts.indexOf(AFamily);
    if (I < 0) {
      Fonts.append(AFamily);
      I = Fonts.size() - 1;
    }
    return int(I);
  };
  // Grows as the body is built; a colour's place here plus one is its number in the colour table.
  QList<QColor> Colors{Qt::black};
  auto ColorIndex = [&](const QColor& AColor) {
    qsizetype I = Colors.indexOf(AColor);
    if (I < 0) {
      Colors.append(AColor);
      I = Colors.size() - 1;
    }
    return int(I) + 1;  // 0 is the automatic colour
  };

  QByteArray Body;
  for (int P = 0; P < AReport.PageCount(); ++P) {
    const TfrxPreparedPage& Page = AReport.Pages[P];
    if (P > 0) Body += "\\page\n";
    // Lines of boxes: boxes that start at one height form one table row.
    std::map<long, std::vector<const TfrxPreparedBox*>> Rows;
    // Only text boxes reach the RTF. Tops are rounded, so 99.8 and 100.2 share row 100, and the
    // map yields rows from top to bottom.
    for (const auto& B : Page.Boxes)
      if (B.Kind == TfrxPreparedBox::TKind::Text) Rows[std::lround(B.Rect.top())].push_back(&B);
    // The leftmost edge of any box, lines and images included, is the zero point for the cell
    // positions on this page.
    double Left = Page.Boxes.empty() ? 0 : Page.Boxes.front().Rect.left();
    for (const auto& B : Page.Boxes) Left = std::min(Left, B.Rect.left());
    // Starts at the first row's top, so no spacer precedes that row. Later gaps of more than a
    // pixel become an empty paragraph of exact height: from 120 to 140 is 20 pixels, or \sl-300.
    double Bottom = Rows.empty() ? 0 : double(Rows.begin()->first);
    for (auto& [Top, Boxes] : Rows) {
      std::sort(Boxes.begin(), Boxes.end(), [](const TfrxPreparedBox* A, const TfrxPreparedBox* B) {
        return A->Rect.left() < B->Rect.left();
      });
      double Height = 0;
      for (const auto* B : Boxes) Height = std::max(Height, B->Rect.height());
      // Space above the row that no earlier row covered.
      if (Top > Bottom + 1)
        Body += "\\pard\\plain\\sl-" + QByteArray::number(Twips(Top - Bottom)) + "\\slmult0\\par\n";
      // A negative \trrh means an exact height, so the reader does not stretch the row to fit its
      // text.
      Body += "\\trowd\\trgaph30\\trleft" + QByteArray::number(Twips(0)) + "\\trrh-" +
              QByteArray::number(Twips(Height));
      // RTF wants all cell definitions of a row before the contents. Definitions go straight to
      // Body and contents wait here; each \cellx needs its \cell in the same order.
      QByteArray Cells;
      // Right edge of the last cell written, with one pixel of tolerance. If it is 200, a box at
      // 150 is skipped, one at 199.5 adjoins, and one at 210 first gets an empty cell up to 210.
      double X = Left;
      for (const auto* B : Boxes) {
        if (B->Rect.left() < X - 1) continue;  // overlapping boxes print once
        if (B->Rect.left() > X + 1) {          // the gap before it
          Body += "\\cellx" + QByteArray::number(Twips(B->Rect.left() - Left));
          Cells += "\\pard\\intbl\\cell\n";
        }
        const TfrxViewStyle* S = B->Style.get();
        const int Sides = S ? S->FrameSides : 0;
        // Borders, shading, vertical alignment and text direction apply to the next \cellx, so
        // they must be written before it.
        for (const auto& [Side, Word] : {std::pair{int(frLeft), "l"}, std::pair{int(frTop), "t"},
                                         std::pair{int(frRight), "r"}, std::pair{int(frBottom), "b"}})
          if (Sides & Side) Body += QByteArray("\\clbrdr") + Word + "\\brdrs\\brdrw15";
        if (S && S->FillColor.isValid()) Body += "\\clcbpat" + QByteArray::number(ColorIndex(S->FillColor));
        if (S && (S->Alignment & Qt::AlignVCenter)) Body += "\\clvertalc";
        if (S && (S->Alignment & Qt::AlignBottom)) Body += "\\clvertalb";
        if (S && S->Rotation == 90) Body += "\\cltxbtlr";
        Body += "\\cellx" + QByteArray::number(Twips(B->Rect.right() - Left));
        Cells += "\\pard\\intbl\\plain";  // character formatting does not end with the paragraph
        if (S) {
          const Qt::Alignment A = S->Alignment;
          Cells += A & Qt::AlignRight     ? "\\qr"
                   : A & Qt::AlignHCenter ? "\\qc"
                   : A & Qt::AlignJustify ? "\\qj"
                                          : "\\ql";
          // The indent is taken from the side the text is aligned to.
          if (S->Indent > 0)
            Cells += (A & Qt::AlignRight ? "\\ri" : "\\li") + QByteArray::number(Twips(S->Indent));
          // \fs counts half-points: 16 pixels are 12 points, written as \fs24.
          Cells += "\\f" + QByteArray::number(FontIndex(S->Font.family())) + "\\fs" +
                   QByteArray::number(std::max(2L, std::lround(S->Font.pixelSize() * 0.75 * 2)));
          if (S->Font.bold()) Cells += "\\b";
          if (S->Font.italic()) Cells += "\\i";
          if (S->Font.underline()) Cells += "\\ul";
          if (S->FontColor != Qt::black) Cells += "\\cf" + QByteArray::number(ColorIndex(S->FontColor));
        }
        // The space ends the last control word; without it a text "5" after \fs24 would read as
        // \fs245.
        Cells += ' ';
        RtfText(Cells, B->Text);
        Cells += "\\cell\n";
        X = B->Rect.right();
      }
      Body += "\n" + Cells + "\\row\n";
      // A tall earlier row may reach below this one, so the lowest bottom so far is kept.
      Bottom = std::max(Bottom, Top + Height);
    }
  }

  QByteArray Rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n{\\fonttbl";
  // \deff0 refers to font 0, so the table needs an entry even when no box named a font.
  if (Fonts.isEmpty()) Fonts.append(u"Arial"_s);
  for (int I = 0; I < Fonts.size(); ++I) {
    Rtf += "{\\f" + QByteArray::number(I) + "\\fnil\\fcharset204 ";
    RtfText(Rtf, Fonts[I]);
    Rtf += ";}";
  }
  // The lone semicolon is the empty entry 0, the automatic colour, which is why ColorIndex adds
  // one.
  Rtf += "}\n{\\colortbl;";
  for (const QColor& C : Colors)
    Rtf += "\\red" + QByteArray::number(C.red()) + "\\green" + QByteArray::number(C.green()) + "\\blue" +
           QByteArray::number(C.blue()) + ';';
  Rtf += "}\n";
  // Paper size, margins and orientation come from the first page and hold for the whole document.
  if (!AReport.Pages.empty()) {
    const QSizeF Size = AReport.Pages.front().Size;
    // Starting from the page width lets the check below recognise a page without boxes, which then
    // gets a 10 mm margin.
    double Left = Size.width();
    for (const auto& B : AReport.Pages.front().Boxes) Left = std::min(Left, B.Rect.left());
    if (Left >= Size.width()) Left = 10 * TfrxPixelsPerMM;
    Rtf += "\\paperw" + QByteArray::number(Twips(Size.width())) + "\\paperh" +
           QByteArray::number(Twips(Size.height())) + "\\margl" + QByteArray::number(Twips(Left)) +
           "\\margr" + QByteArray::number(Twips(Left)) + "\\margt" +
           QByteArray::number(Twips(10 * TfrxPixelsPerMM)) + "\\margb" +
           QByteArray::number(Twips(10 * TfrxPixelsPerMM)) +
           (AReport.Pages.front().Landscape ? "\\landscape" : "") + "\n";
  }
  Rtf += Body + "}\n";

  QFile File(AFileName);
  // A short write counts as a failure as well as a file that cannot be opened.
  if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Rtf) != Rtf.size())
    throw EfrxReportError(u"Не удалось записать файл: %1"_s.arg(AFileName));
}
