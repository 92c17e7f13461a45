// The band algorithm: lays a template out over its datasets into prepared pages.

#include "platform/report/OVLReport.h"
#include "platform/report/OVLReportValues.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stand-ins for page numbers inside texts until the page, or the page count, is known.
const QString PageMark = u"\x01P\x01"_s;
const QString TotalPagesMark = u"\x01T\x01"_s;

struct TSegment {
  bool Expression = false;
  QString Text;
};

// A memo text cut into literal parts and [expressions]; brackets nest, quotes hide brackets.
std::vector<TSegment> Compile(const QString& AText) {
  std::vector<TSegment> Segments;
  QString Literal;
  qsizetype I = 0;
  while (I < AText.size()) {
    if (AText[I] != u'[') {
      Literal += AText[I++];
      continue;
    }
    int Depth = 0;
    bool Quoted = false;
    qsizetype J = I;
    for (; J < AText.size(); ++J) {
      const QChar C = AText[J];
      if (C == u'"') Quoted = !Quoted;
      if (Quoted) continue;
      if (C == u'[') ++Depth;
      if (C == u']' && --Depth == 0) break;
    }
    if (J >= AText.size()) {  // an unclosed bracket prints as it stands
      Literal += AText.mid(I);
      break;
    }
    if (!Literal.isEmpty()) Segments.push_back({false, std::exchange(Literal, {})});
    Segments.push_back({true, AText.mid(I + 1, J - I - 1)});
    I = J + 1;
  }
  if (!Literal.isEmpty()) Segments.push_back({false, Literal});
  return Segments;
}

struct TDataNode {
  TfrxBand* Band = nullptr;
  TfrxBand* Header = nullptr;
  TfrxBand* Footer = nullptr;
  std::vector<std::unique_ptr<TDataNode>> Details;
  bool HeaderPrinted = false;
};

// The styles of the parts of a cross table: the view's own font, frame and fill for all of them, its
// alignment for the data cells, and what the template sets under "Cell.", "Total.", "ColumnHeader.",
// "RowHeader." and "TotalHeader."; row headers indented by their level, cells the hook styled apart.
class TfrxCrossStyles {
 public:
  using TStyle = std::shared_ptr<const TfrxViewStyle>;
  using TKind = TfrxCrossGrid::TKind;

  explicit TfrxCrossStyles(const TfrxCrossView& ACross) {
    TfrxViewStyle Common;
    Common.Font.setFamily(u"Arial"_s);
    Common.Font.setPixelSize(13);
    Common.FrameSides = frLeft | frRight | frTop | frBottom;
    QList<QPair<QString, QString>> Own, Alignment;
    for (const auto& A : ACross.Attributes())
      (A.first == u"HAlign" || A.first == u"VAlign" ? Alignment : Own).append(A);
    TfrxOverlayStyle(Common, Own);
    auto Part = [&](Qt::Alignment AAlignment, const QList<QPair<QString, QString>>& AExtra,
                    QStringView APrefix, bool ABold) {
      TfrxViewStyle Style = Common;
      Style.Alignment = AAlignment;
      if (ABold) Style.Font.setBold(true);
      TfrxOverlayStyle(Style, AExtra);
      TfrxOverlayStyle(Style, ACross.Attributes(), APrefix);
      return Style;
    };
    FCell =
        std::make_shared<TfrxViewStyle>(Part(Qt::AlignRight | Qt::AlignVCenter, Alignment, u"Cell.", false));
    TfrxViewStyle Total = *FCell;
    TfrxOverlayStyle(Total, ACross.Attributes(), u"Total.");
    FTotal = std::make_shared<TfrxViewStyle>(Total);
    FColumnHeader = std::make_shared<TfrxViewStyle>(Part(Qt::AlignCenter, {}, u"ColumnHeader.", false));
    TfrxViewStyle Row = Part(Qt::AlignLeft | Qt::AlignVCenter, {}, u"RowHeader.", false);
    FIndentStep = Row.Indent > 0 ? Row.Indent : 10;
    Row.Indent = 0;
    FRowHeaders.push_back(std::make_shared<TfrxViewStyle>(Row));
    FTotalHeader = std::make_shared<TfrxViewStyle>(Part(Qt::AlignCenter, {}, u"TotalHeader.", true));
  }

  const TStyle& Of(const TfrxCrossGrid::TCell& ACell) {
    switch (ACell.Kind) {
      case TKind::Corner:
      case TKind::ColumnHeader:
        return FColumnHeader;
      case TKind::TotalHeader:
        return FTotalHeader;
      case TKind::RowHeader: {
        const int Level = std::clamp(ACell.Level, 0, 50);
        while (int(FRowHeaders.size()) <= Level) {
          auto Style = std::make_shared<TfrxViewStyle>(*FRowHeaders.front());
          Style->Indent = FIndentStep * double(FRowHeaders.size());
          FRowHeaders.push_back(std::move(Style));
        }
        return FRowHeaders[Level];
      }
      case TKind::Cell:
      case TKind::Total:
        break;
    }
    const TStyle& Base = ACell.Kind == TKind::Total ? FTotal : FCell;
    if (ACell.Attributes.isEmpty()) return Base;
    QString Key = ACell.Kind == TKind::Total ? u"T"_s : u"C"_s;
    for (const auto& A : ACell.Attributes) Key += u'\x1F' + A.first + u'=' + A.second;
    auto It = FStyled.find(Key);
    if (It == FStyled.end()) {
      auto Style = std::make_shared<TfrxViewStyle>(*Base);
      TfrxOverlayStyle(*Style, ACell.Attributes);
      It = FStyled.insert(Key, std::move(Style));
    }
    return It.value();
  }

  // Row headers print without the leading blanks that gave their level.
  static QString Printed(const TfrxCrossGrid::TCell& ACell) {
    if (ACell.Kind != TKind::RowHeader) return ACell.Text;
    qsizetype Blanks = 0;
    while (Blanks < ACell.Text.size() && ACell.Text[Blanks] == u' ') ++Blanks;
    return ACell.Text.mid(Blanks);
  }

 private:
  TStyle FCell, FTotal, FColumnHeader, FTotalHeader;
  std::vector<TStyle> FRowHeaders;
  double FIndentStep = 10;
  QHash<QString, TStyle> FStyled;
};

struct TRendered {
  std::vector<TfrxPreparedBox> Boxes;
  std::vector<TfrxMemoView*> Repeats;  // per box: the memo when it treats repeated values apart
  std::vector<TfrxCrossView*> Crosses;
  double Height = 0;
  bool Skipped = false;
};

}  // namespace

class TfrxEngine final {
 public:
  explicit TfrxEngine(TfrxReport& AReport) : FReport(AReport) {}

  void Run() {
    FReport.FPrepared = {};
    FReport.FPageNumber = 0;
    for (TfrxReportPage* Page : FReport.ReportPages()) RunPage(Page);
    const QString Total = QString::number(FReport.FPrepared.PageCount());
    for (const auto& [Page, Box] : FTotalFixups) {
      QString& Text = FReport.FPrepared.Pages[Page].Boxes[Box].Text;
      Text.replace(TotalPagesMark, Total);
    }
  }

 private:
  TfrxReport& FReport;
  TfrxReportPage* FPage = nullptr;
  double FPageWidth = 0, FPageHeight = 0;
  double FLeft = 0, FTop = 0, FBottom = 0, FContentWidth = 0;
  bool FEndlessHeight = false, FEndlessWidth = false;
  double FY = 0;
  bool FFirstPage = false;
  bool FBreaksAllowed = true;
  std::vector<TfrxBand*> FChildChain;
  double FBodyTop = 0;  // where the body starts below the page header
  TfrxBand* FPageHeader = nullptr;
  TfrxBand* FPageFooter = nullptr;
  TfrxBand* FTitle = nullptr;
  TfrxBand* FSummary = nullptr;
  QHash<QString, TfrxBand*> FBandsByName;
  std::vector<TDataNode*> FActive;
  std::vector<std::pair<int, int>> FTotalFixups;
  struct TCompiled {
    quint64 Version;
    std::vector<TSegment> Segments;
  };
  QHash<const TfrxReportComponent*, TCompiled> FCompiled;
  QHash<const TfrxReportComponent*, std::pair<quint64, std::shared_ptr<const QImage>>> FPictures;
  struct TLastPrint {
    int Page;
    int Box;
    QString Text;
  };
  QHash<const TfrxMemoView*, TLastPrint> FLastPrints;

  TfrxPreparedPage& Current() { return FReport.FPrepared.Pages.back(); }

  void Fire(TfrxReportComponent* AObject) {
    if (FReport.OnBeforePrint) FReport.OnBeforePrint(AObject);
  }

  void RunPage(TfrxReportPage* APage) {
    FPage = APage;
    FPageWidth = APage->PaperWidth() * TfrxPixelsPerMM;
    FPageHeight = APage->PaperHeight() * TfrxPixelsPerMM;
    FLeft = APage->LeftMargin() * TfrxPixelsPerMM;
    FTop = APage->TopMargin() * TfrxPixelsPerMM;
    FBottom = FPageHeight - APage->BottomMargin() * TfrxPixelsPerMM;
    FContentWidth = FPageWidth - FLeft - APage->RightMargin() * TfrxPixelsPerMM;
    FEndlessHeight = APage->EndlessHeight();
    FEndlessWidth = APage->EndlessWidth();
    FPageHeader = FPageFooter = FTitle = FSummary = nullptr;
    FBandsByName.clear();

    std::vector<TfrxBand*> Bands;
    for (const auto& O : APage->Objects())
      if (auto* Band = dynamic_cast<TfrxBand*>(O.get())) Bands.push_back(Band);
    std::stable_sort(Bands.begin(), Bands.end(),
                     [](TfrxBand* A, TfrxBand* B) { return A->Top() < B->Top(); });

    std::vector<std::unique_ptr<TDataNode>> Masters;
    TDataNode* Master = nullptr;
    TDataNode* LastData = nullptr;
    TfrxBand* PendingHeader = nullptr;
    for (TfrxBand* Band : Bands) {
      FBandsByName.insert(Band->Name(), Band);
      switch (Band->Kind()) {
        case TfrxBandKind::ReportTitle:
          FTitle = Band;
          break;
        case TfrxBandKind::PageHeader:
          FPageHeader = Band;
          break;
        case TfrxBandKind::PageFooter:
          FPageFooter = Band;
          break;
        case TfrxBandKind::ReportSummary:
          FSummary = Band;
          break;
        case TfrxBandKind::Header:
          PendingHeader = Band;
          break;
        case TfrxBandKind::Footer:
          if (LastData && !LastData->Footer) LastData->Footer = Band;
          break;
        case TfrxBandKind::MasterData:
        case TfrxBandKind::DetailData: {
          auto Node = std::make_unique<TDataNode>();
          Node->Band = Band;
          Node->Header = std::exchange(PendingHeader, nullptr);
          LastData = Node.get();
          if (Band->Kind() == TfrxBandKind::DetailData && Master) {
            Master->Details.push_back(std::move(Node));
          } else {
            Master = Node.get();
            Masters.push_back(std::move(Node));
          }
          break;
        }
        default:
          break;
      }
    }

    StartPage(true);
    for (auto& Node : Masters) RunData(*Node);
    if (FSummary) PrintBand(FSummary);
    FinishPage(true);
  }

  void StartPage(bool AFirst) {
    FReport.FPrepared.Pages.emplace_back();
    Current().Size = QSizeF(FPageWidth, FPageHeight);
    Current().Landscape = FPage->Landscape();
    ++FReport.FPageNumber;
    if (FReport.OnProgress) FReport.OnProgress(FReport.FPageNumber);
    FY = FTop;
    FFirstPage = AFirst;
    const bool TitleFirst = AFirst && FTitle && FPage->TitleBeforeHeader();
    if (TitleFirst) PrintBand(FTitle);
    if (FPageHeader && (!AFirst || FPageHeader->BoolAttribute(u"PrintOnFirstPage", true)))
      PrintBand(FPageHeader);
    if (AFirst && FTitle && !TitleFirst) PrintBand(FTitle);
    FBodyTop = FY;
    // Headers taller than a page print cut rather than break pages without end.
    FBreaksAllowed = false;
    if (!AFirst && !FEndlessHeight)
      for (TDataNode* Node : FActive)
        if (Node->Header && Node->HeaderPrinted && Node->Header->ReprintOnNewPage()) PrintBand(Node->Header);
    FBreaksAllowed = true;
    FBodyTop = FY;
  }

  void FinishPage(bool ALast) {
    TfrxPreparedPage& Page = Current();
    if (FEndlessHeight)
      Page.Size.setHeight(std::max(FPageHeight, FY + (FPageHeight - FBottom) + FooterHeight()));
    if (FPageFooter && (!FFirstPage || FPageFooter->BoolAttribute(u"PrintOnFirstPage", true)) &&
        (!ALast || FPageFooter->BoolAttribute(u"PrintOnLastPage", true))) {
      TRendered R = Render(FPageFooter);
      if (!R.Skipped)
        Place(R, (FEndlessHeight ? Page.Size.height() - (FPageHeight - FBottom) : FBottom) - R.Height);
    }
    if (FEndlessWidth) {
      double Right = FPageWidth;
      for (const auto& B : Page.Boxes)
        Right = std::max(Right, B.Rect.right() + (FPageWidth - FLeft - FContentWidth));
      Page.Size.setWidth(Right);
    }
  }

  double FooterHeight() const { return FPageFooter && FPageFooter->Visible() ? FPageFooter->Height() : 0; }

  void NewPage() {
    FinishPage(false);
    StartPage(false);
  }

  // Room left on the page for the body.
  double Limit() const { return FBottom - FooterHeight(); }

  void RunData(TDataNode& ANode) {
    TfrxBand* Band = ANode.Band;
    TfrxUserDataSet* DataSet = DataSetOf(Band);
    int Remaining = DataSet ? 0 : Band->IntAttribute(u"RowCount", 0);
    if (DataSet) DataSet->First();
    auto More = [&] { return DataSet ? !DataSet->Eof() : Remaining > 0; };
    auto Advance = [&] {
      if (DataSet)
        DataSet->Next();
      else
        --Remaining;
    };
    if (!More()) return;
    ANode.HeaderPrinted = false;
    FActive.push_back(&ANode);
    bool Printed = false;
    while (More()) {
      if (!ANode.Details.empty() && !Band->PrintIfDetailEmpty() && !AnyDetailRows(ANode)) {
        Advance();
        continue;
      }
      if (!Printed) {
        Printed = true;
        if (ANode.Header) {
          PrintBand(ANode.Header);
          ANode.HeaderPrinted = true;
        }
      }
      PrintBand(Band);
      for (auto& Detail : ANode.Details) RunData(*Detail);
      Advance();
    }
    FActive.pop_back();
    if (Printed && ANode.Footer) PrintBand(ANode.Footer);
  }

  // As bound by the program, else the listed dataset the band names, else the one named like the band.
  TfrxUserDataSet* DataSetOf(TfrxBand* ABand) const {
    if (TfrxUserDataSet* DataSet = ABand->DataSet()) return DataSet;
    if (TfrxUserDataSet* DataSet = FReport.FindDataSet(ABand->Attribute(u"DataSet"))) return DataSet;
    return FReport.FindDataSet(ABand->Name());
  }

  bool AnyDetailRows(TDataNode& ANode) {
    for (auto& Detail : ANode.Details) {
      TfrxUserDataSet* DataSet = DataSetOf(Detail->Band);
      if (!DataSet) {
        if (Detail->Band->IntAttribute(u"RowCount", 0) > 0) return true;
        continue;
      }
      DataSet->First();
      if (!DataSet->Eof()) return true;
    }
    return false;
  }

  void PrintBand(TfrxBand* ABand) {
    if (ABand->StartNewPage() && !FEndlessHeight && FBreaksAllowed && FY > FBodyTop) NewPage();
    TRendered R = Render(ABand);
    if (R.Skipped) return;
    if (!FEndlessHeight && FBreaksAllowed && FY + R.Height > Limit() && FY > FBodyTop) NewPage();
    const double Y = FY;
    Place(R, Y);
    FY = Y + R.Height;
    for (TfrxCrossView* Cross : R.Crosses) {
      FY = std::max(FY, PrintCross(*Cross, FLeft + Cross->Left(), Y + Cross->Top()));
      Cross->ClearValues();
    }
    const QString Child = ABand->ChildName();
    TfrxBand* ChildBand = Child.isEmpty() ? nullptr : FBandsByName.value(Child);
    // A chain of child bands that comes back to itself prints each band once.
    if (ChildBand && std::find(FChildChain.begin(), FChildChain.end(), ChildBand) == FChildChain.end()) {
      FChildChain.push_back(ABand);
      PrintBand(ChildBand);
      FChildChain.pop_back();
    }
  }

  void Place(TRendered& AR, double AY) {
    TfrxPreparedPage& Page = Current();
    const int PageIndex = FReport.FPrepared.PageCount() - 1;
    const QString PageNumber = QString::number(FReport.FPageNumber);
    for (size_t I = 0; I < AR.Boxes.size(); ++I) {
      TfrxPreparedBox& B = AR.Boxes[I];
      B.Rect.translate(FLeft, AY);
      if (B.Text.contains(u'\x01')) {
        B.Text.replace(PageMark, PageNumber);
        if (B.Text.contains(TotalPagesMark)) FTotalFixups.emplace_back(PageIndex, int(Page.Boxes.size()));
      }
      if (I < AR.Repeats.size() && AR.Repeats[I] && Repeated(AR.Repeats[I], B, PageIndex)) continue;
      Page.Boxes.push_back(std::move(B));
    }
  }

  // A memo's value equal to its previous print just above on the page: merged into that cell, hidden,
  // or printed empty, as the memo's Duplicates (or SuppressRepeated) asks. True when the box is used up.
  bool Repeated(TfrxMemoView* AMemo, TfrxPreparedBox& ABox, int APage) {
    auto It = FLastPrints.find(AMemo);
    const bool Same =
        It != FLastPrints.end() && It->Page == APage && It->Text == ABox.Text && !ABox.Text.isEmpty();
    const QString Mode =
        AMemo->BoolAttribute(u"SuppressRepeated", false) ? u"dmClear"_s : AMemo->Attribute(u"Duplicates");
    if (Same && Mode == u"dmMerge") {
      TfrxPreparedBox& Above = Current().Boxes[It->Box];
      if (std::abs(Above.Rect.bottom() - ABox.Rect.top()) < 0.5 &&
          std::abs(Above.Rect.left() - ABox.Rect.left()) < 0.5) {
        Above.Rect.setBottom(ABox.Rect.bottom());
        // The merged cell closes with the frame of its last part.
        if ((Above.Style->FrameSides & frBottom) != (ABox.Style->FrameSides & frBottom)) {
          auto Style = std::make_shared<TfrxViewStyle>(*Above.Style);
          Style->FrameSides = (Style->FrameSides & ~frBottom) | (ABox.Style->FrameSides & frBottom);
          Above.Style = std::move(Style);
        }
        return true;
      }
    }
    if (Same && Mode == u"dmHide") return true;
    const QString Text = ABox.Text;
    if (Same && Mode == u"dmClear") ABox.Text.clear();
    if (!Same || Mode != u"dmClear")
      FLastPrints.insert(AMemo, {APage, int(Current().Boxes.size()), Text});
    else
      It->Box = int(Current().Boxes.size());
    return false;
  }

  QString Expand(TfrxMemoView* AMemo) {
    auto It = FCompiled.find(AMemo);
    if (It == FCompiled.end() || It->Version != AMemo->Version())
      It = FCompiled.insert(AMemo, {AMemo->Version(), Compile(AMemo->Text())});
    QString Result;
    for (const TSegment& S : It->Segments) {
      if (!S.Expression) {
        Result += S.Text;
        continue;
      }
      const QString E = S.Text.trimmed();
      if (E == u"Page#")
        Result += PageMark;
      else if (E == u"TotalPages#")
        Result += TotalPagesMark;
      else
        Result += TfrxValueToText(FReport.Calc(E));
    }
    return Result;
  }

  static double Measure(const TfrxViewStyle& AStyle, const QString& AText, double AWidth, double AGapX,
                        double AGapY) {
    const QFontMetricsF Metrics(AStyle.Font);
    const int Flags = int(AStyle.Alignment) | (AStyle.WordWrap ? Qt::TextWordWrap : 0);
    const QRectF Bounds =
        Metrics.boundingRect(QRectF(0, 0, std::max(1.0, AWidth - 2 * AGapX), 1e6), Flags, AText);
    return Bounds.height() + 2 * AGapY;
  }

  std::shared_ptr<const QImage> Picture(TfrxPictureView* AView) {
    auto It = FPictures.find(AView);
    if (It != FPictures.end() && It->first == AView->Version()) return It->second;
    auto Image = std::make_shared<QImage>(
        QImage::fromData(QByteArray::fromHex(AView->Attribute(u"Picture.Data").toLatin1())));
    std::shared_ptr<const QImage> Result = Image->isNull() ? nullptr : std::move(Image);
    FPictures.insert(AView, {AView->Version(), Result});
    return Result;
  }

  TRendered Render(TfrxBand* ABand) {
    TRendered R;
    Fire(ABand);
    if (!ABand->Visible()) {
      R.Skipped = true;
      return R;
    }
    R.Height = ABand->Height();
    std::vector<size_t> MaxHeight;
    for (const auto& O : ABand->Objects()) {
      TfrxReportComponent* Object = O.get();
      Fire(Object);
      if (!Object->Visible()) {
        // A hidden cross view drops its values as a printed one does, so none reach the next print.
        if (auto* Cross = dynamic_cast<TfrxCrossView*>(Object)) Cross->ClearValues();
        continue;
      }
      const QRectF Rect(Object->Left(), Object->Top(), Object->Width(), Object->Height());
      if (auto* Memo = dynamic_cast<TfrxMemoView*>(Object)) {
        TfrxPreparedBox Box{
            TfrxPreparedBox::TKind::Text, Rect, Expand(Memo), Memo->Style(), nullptr, Memo->Name()};
        const QString Mode = Memo->StretchMode();
        if (Mode == u"smActualHeight" || Mode == u"smMaxHeight") {
          const double Needed = Measure(*Box.Style, Box.Text, Rect.width(), Memo->DoubleAttribute(u"GapX", 2),
                                        Memo->DoubleAttribute(u"GapY", 1));
          Box.Rect.setHeight(Mode == u"smActualHeight" ? Needed : std::max(Needed, Rect.height()));
          if (Mode == u"smMaxHeight") MaxHeight.push_back(R.Boxes.size());
        }
        if (Memo->HasAttribute(u"Duplicates") || Memo->HasAttribute(u"SuppressRepeated")) {
          R.Repeats.resize(R.Boxes.size());
          R.Repeats.push_back(Memo);
        }
        R.Boxes.push_back(std::move(Box));
      } else if (auto* Line = dynamic_cast<TfrxLineView*>(Object)) {
        R.Boxes.push_back({TfrxPreparedBox::TKind::Line, Rect, {}, Line->Style(), nullptr, Line->Name()});
      } else if (auto* PictureView = dynamic_cast<TfrxPictureView*>(Object)) {
        if (auto Image = Picture(PictureView))
          R.Boxes.push_back(
              {TfrxPreparedBox::TKind::Image, Rect, {}, PictureView->Style(), Image, PictureView->Name()});
      } else if (auto* Chart = dynamic_cast<TfrxChartView*>(Object)) {
        auto Image = std::make_shared<const QImage>(Chart->Render(2));
        R.Boxes.push_back({TfrxPreparedBox::TKind::Image, Rect, {}, Chart->Style(), Image, Chart->Name()});
      } else if (auto* Cross = dynamic_cast<TfrxCrossView*>(Object)) {
        R.Crosses.push_back(Cross);
      }
    }
    if (ABand->Stretched()) {
      for (const auto& B : R.Boxes) R.Height = std::max(R.Height, B.Rect.bottom());
      for (size_t I : MaxHeight) R.Boxes[I].Rect.setBottom(R.Height);
    }
    return R;
  }

  // Lays a cross table out from (AX, AY), continuing on new pages; returns where the table ends.
  double PrintCross(TfrxCrossView& ACross, double AX, double AY) {
    const TfrxCrossGrid Grid(ACross);
    if (Grid.Cells().empty()) return AY;
    TfrxCrossStyles Styles(ACross);

    const double CellWidth = ACross.DoubleAttribute(u"CellWidth", 80);
    const double CellHeight = ACross.DoubleAttribute(u"CellHeight", 20);
    std::vector<double> Widths(Grid.GridColumns(), CellWidth);
    const QStringList HeaderWidths = ACross.Attribute(u"RowHeaderWidths").split(u';', Qt::SkipEmptyParts);
    for (int C = 0; C < Grid.HeaderColumns() && C < HeaderWidths.size(); ++C)
      Widths[C] = HeaderWidths[C].toDouble() > 0 ? HeaderWidths[C].toDouble() : CellWidth;

    // Row heights grow to fit texts that wrap in their cell, and rotated texts that stand in it.
    std::vector<double> Heights(Grid.GridRows(), CellHeight);
    for (const auto& C : Grid.Cells()) {
      if (C.RowSpan != 1 || C.Text.isEmpty()) continue;
      double Width = 0;
      for (int I = C.Column; I < C.Column + C.ColumnSpan; ++I) Width += Widths[I];
      const TfrxViewStyle& Style = *Styles.Of(C);
      const QString Text = TfrxCrossStyles::Printed(C);
      const QFontMetricsF Metrics(Style.Font);
      if (Style.Rotation == 90) {
        double Longest = 0;
        for (const QString& Line : Text.split(u'\n'))
          Longest = std::max(Longest, Metrics.horizontalAdvance(Line));
        Heights[C.Row] = std::max(Heights[C.Row], Longest + 6);
        continue;
      }
      if (!Text.contains(u'\n') && Metrics.horizontalAdvance(Text) + 4 + Style.Indent <= Width) continue;
      Heights[C.Row] = std::max(Heights[C.Row], Measure(Style, Text, Width - Style.Indent, 2, 1));
    }

    // Column slices that fit the page width; row headers start every slice when headers repeat.
    const bool Repeat = ACross.RepeatHeaders();
    std::vector<std::pair<int, int>> Slices;
    {
      double HeaderWidth = 0;
      for (int C = 0; C < Grid.HeaderColumns(); ++C) HeaderWidth += Widths[C];
      const double Available = FContentWidth - (AX - FLeft);
      int Start = Grid.HeaderColumns();
      bool First = true;
      while (Start < Grid.GridColumns()) {
        double Used = (First || Repeat) ? HeaderWidth : 0;
        int End = Start;
        while (End < Grid.GridColumns() && (FEndlessWidth || End == Start || Used + Widths[End] <= Available))
          Used += Widths[End++];
        Slices.emplace_back(Start, End);
        Start = End;
        First = false;
      }
      if (Slices.empty()) Slices.emplace_back(Grid.HeaderColumns(), Grid.HeaderColumns());
    }

    std::vector<std::vector<int>> ByRow(Grid.GridRows());
    std::vector<int> Tall;
    for (int I = 0; I < int(Grid.Cells().size()); ++I) {
      ByRow[Grid.Cells()[I].Row].push_back(I);
      if (Grid.Cells()[I].RowSpan > 1) Tall.push_back(I);
    }

    double Y = AY;
    for (size_t S = 0; S < Slices.size(); ++S) {
      const auto [SliceStart, SliceEnd] = Slices[S];
      const bool WithRowHeaders = S == 0 || Repeat;
      // X of every grid column in this slice, -1 outside it.
      std::vector<double> Xs(Grid.GridColumns() + 1, -1);
      double X = AX;
      if (WithRowHeaders)
        for (int C = 0; C < Grid.HeaderColumns(); ++C) {
          Xs[C] = X;
          X += Widths[C];
        }
      for (int C = SliceStart; C < SliceEnd; ++C) {
        Xs[C] = X;
        X += Widths[C];
      }
      if (S > 0) {
        if (!FEndlessHeight) {
          NewPage();
          Y = FY;
        }
      }
      auto EmitRows = [&](int AFrom, int ATo, double ATop) {
        // Cells starting in the rows, cut to them; taller cells that began above are cut the same way.
        auto Emit = [&](const TfrxCrossGrid::TCell& C, int ARow0, int ARow1) {
          int C0 = C.Column, C1 = C.Column + C.ColumnSpan;
          double Left = -1, Right = 0;
          for (int I = C0; I < C1; ++I)
            if (Xs[I] >= 0) {
              if (Left < 0) Left = Xs[I];
              Right = Xs[I] + Widths[I];
            }
          if (Left < 0) return;
          double Top = ATop;
          for (int R = AFrom; R < ARow0; ++R) Top += Heights[R];
          double Height = 0;
          for (int R = ARow0; R < ARow1; ++R) Height += Heights[R];
          Current().Boxes.push_back({TfrxPreparedBox::TKind::Text, QRectF(Left, Top, Right - Left, Height),
                                     TfrxCrossStyles::Printed(C), Styles.Of(C), nullptr, ACross.Name()});
        };
        for (int I : Tall) {
          const auto& C = Grid.Cells()[I];
          if (C.Row < AFrom && C.Row + C.RowSpan > AFrom) Emit(C, AFrom, std::min(ATo, C.Row + C.RowSpan));
        }
        for (int R = AFrom; R < ATo; ++R)
          for (int I : ByRow[R]) {
            const auto& C = Grid.Cells()[I];
            Emit(C, R, std::min(ATo, C.Row + C.RowSpan));
          }
      };
      auto HeaderHeight = [&] {
        double H = 0;
        for (int R = 0; R < Grid.HeaderRows(); ++R) H += Heights[R];
        return H;
      };
      // Column headers, then the rows page by page.
      if (!FEndlessHeight &&
          Y + HeaderHeight() + (Grid.GridRows() > Grid.HeaderRows() ? Heights[Grid.HeaderRows()] : 0) >
              Limit() &&
          Y > FBodyTop) {
        NewPage();
        Y = FY;
      }
      EmitRows(0, Grid.HeaderRows(), Y);
      Y += HeaderHeight();
      int From = Grid.HeaderRows();
      auto Break = [&] {
        NewPage();
        Y = FY;
        if (Repeat) {
          EmitRows(0, Grid.HeaderRows(), Y);
          Y += HeaderHeight();
        }
      };
      while (From < Grid.GridRows()) {
        int To = From;
        double H = 0;
        while (To < Grid.GridRows() && (FEndlessHeight || Y + H + Heights[To] <= Limit())) H += Heights[To++];
        if (To == From) {
          if (Y > FBodyTop + HeaderHeight() + 1) {
            Break();
            continue;
          }
          H = Heights[To++];  // a row taller than a page prints cut
        }
        EmitRows(From, To, Y);
        Y += H;
        From = To;
        if (From < Grid.GridRows()) Break();
      }
      FY = Y;
    }
    return Y;
  }
};

void TfrxReport::PrepareReport() {
  struct TProgress {
    TfrxReport& Report;
    explicit TProgress(TfrxReport& AReport) : Report(AReport) {
      if (Report.OnProgressStart) Report.OnProgressStart();
    }
    ~TProgress() {
      if (Report.OnProgressStop) Report.OnProgressStop();
    }
  } Progress(*this);
  TfrxEngine(*this).Run();
}
