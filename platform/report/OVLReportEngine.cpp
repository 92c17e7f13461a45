// The band algorithm: lays a template out over its datasets into prepared pages.

#include "platform/report/OVLReport.h"
#include "platform/report/OVLReportExpression.h"
#include "platform/report/OVLReportValues.h"
#include "platform/report/OVLReportVocabulary.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stand-ins for page numbers inside texts until the page, or the page count, is known.
const QString PageMark = u"\x01P\x01"_s;
// Both marks begin with \x01, so Place can look for that one character before it tries a
// replacement. PageMark is replaced when the box gets its page, this one at the end of Run.
const QString TotalPagesMark = u"\x01T\x01"_s;

// For a literal, Text prints as it is. For an expression it is the source between the brackets;
// Compile leaves Compiled and Error unset and SegmentsOf fills them in.
struct TSegment {
  bool Expression = false;
  QString Text;
  std::shared_ptr<const TfrxExpression> Compiled;  // none: not an expression of the language
  QString Error;
};

// A memo text cut into literal parts and [expressions]; brackets nest, quotes of either kind hide brackets.
std::vector<TSegment> Compile(const QString& AText) {
  std::vector<TSegment> Segments;
  QString Literal;
  qsizetype I = 0;
  while (I < AText.size()) {
    if (AText[I] != u'[') {
      Literal += AText[I++];
      continue;
    }
    // Depth finds the bracket that matches the one at I. In 'Sum [A["x]"]] kg' it goes 1, 2, skips
    // the quoted bracket, then 1, 0, so the expression is 'A["x]"]' and ' kg' starts the next
    // literal.
    int Depth = 0;
    QChar Quote;
    qsizetype J = I;
    for (; J < AText.size(); ++J) {
      const QChar C = AText[J];
      if (Quote.isNull() && (C == u'"' || C == u'\''))
        Quote = C;
      else if (C == Quote)
        Quote = QChar();
      if (!Quote.isNull()) continue;
      if (C == u'[') ++Depth;
      if (C == u']' && --Depth == 0) break;
    }
    // An unclosed quote ends up here as well, because it hides every later bracket, the closing
    // one included.
    if (J >= AText.size()) {  // an unclosed bracket prints as it stands
      Literal += AText.mid(I);
      break;
    }
    // The exchange empties Literal for the next run of text. Empty literals are not stored, so
    // "[A][B]" gives two segments, both expressions.
    if (!Literal.isEmpty()) Segments.push_back({false, std::exchange(Literal, {}), nullptr, {}});
    Segments.push_back({true, AText.mid(I + 1, J - I - 1), nullptr, {}});
    I = J + 1;
  }
  if (!Literal.isEmpty()) Segments.push_back({false, Literal, nullptr, {}});
  return Segments;
}

// A data band with the bands that belong to it. RunPage builds the tree and holds the nodes by
// unique_ptr, so the plain pointers in FNodeOf, FActive and FSnapshotNode stay good while the
// vectors grow.
struct TDataNode {
  TfrxBand* Band = nullptr;
  TfrxBand* Header = nullptr;
  TfrxBand* Footer = nullptr;
  std::vector<std::unique_ptr<TDataNode>> Details;
  // Set after the header has printed in the current run; StartPage repeats the header on a new
  // page when this is true.
  bool HeaderPrinted = false;
  // Groups, outermost first: header, its footer (or none) and condition; the values of the open groups.
  std::vector<TfrxBand*> GroupHeaders;
  // Indexed like GroupHeaders, as are Conditions and GroupValues. A null entry is a group without
  // a footer.
  std::vector<TfrxBand*> GroupFooters;
  std::vector<std::shared_ptr<const TfrxExpression>> Conditions;
  std::vector<QVariant> GroupValues;
  // Groups with an index below this number are open. It moves between 0 and the number of group
  // headers.
  int OpenGroups = 0;
  // Number of the current row, counted from 1 and started again with every group. [Line#] prints
  // it.
  int Line = 0;
  // Fields the footers read, kept from the last row: footers print once the dataset has moved on.
  QHash<QString, int> SnapshotIndex;
  // Snapshot has one value for each entry here, and SnapshotIndex maps a KeyOf key to the position
  // in both.
  std::vector<std::pair<QString, QString>> SnapshotFields;
  std::vector<QVariant> Snapshot;
  // Positions in FAccumulators, which Prepare fills in and Feed goes through once per row.
  std::vector<int> Feeds;  // the aggregates this band's rows feed
};

// The running value of one aggregate call of one memo.
struct TAccumulator {
  // The call belongs to a compiled expression, which FSegmentsByText holds for as long as the
  // engine exists.
  const TfrxAggregateCall* Call = nullptr;
  double Sum = 0;
  double Min = 0;
  double Max = 0;
  qlonglong Count = 0;
  // Rows whose argument was a number, while Count takes in all rows. With 10, 20 and a value that
  // is no number, Count is 3, Numbers 2, Sum 30, and the average is 30 / 2 = 15.
  qlonglong Numbers = 0;
  void Reset() {
    Sum = Min = Max = 0;
    Count = Numbers = 0;
  }
};

// The separator keeps pairs apart that would join to the same text, such as "A" with "BC" and "AB"
// with "C".
QString KeyOf(const QString& ADataSet, const QString& AField) { return ADataSet + QChar(0x1F) + AField; }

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
    // Alignment is split off because Common goes into headers too, and those keep the alignment
    // passed to Part.
    QList<QPair<QString, QString>> Own, Alignment;
    for (const auto& A : ACross.Attributes())
      (A.first == u"HAlign" || A.first == u"VAlign" ? Alignment : Own).append(A);
    TfrxOverlayStyle(Common, Own);
    // Builds one part in a fixed order: common style, default alignment and weight, the extra
    // attributes, then what the template sets under the prefix.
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
    // Totals start from the finished cell style, so settings under "Cell." reach them before those
    // under "Total." are laid over.
    TfrxViewStyle Total = *FCell;
    TfrxOverlayStyle(Total, ACross.Attributes(), u"Total.");
    FTotal = std::make_shared<TfrxViewStyle>(Total);
    FColumnHeader = std::make_shared<TfrxViewStyle>(Part(Qt::AlignCenter, {}, u"ColumnHeader.", false));
    TfrxViewStyle Row = Part(Qt::AlignLeft | Qt::AlignVCenter, {}, u"RowHeader.", false);
    // The indent given for row headers is taken as the step for each level, 10 when none is set.
    // It is then cleared in the base style so that level 0 starts at the edge.
    FIndentStep = Row.Indent > 0 ? Row.Indent : 10;
    Row.Indent = 0;
    FRowHeaders.push_back(std::make_shared<TfrxViewStyle>(Row));
    FTotalHeader = std::make_shared<TfrxViewStyle>(Part(Qt::AlignCenter, {}, u"TotalHeader.", true));
  }

  // The reference may point into FRowHeaders or FStyled, which a later call can grow, so copy the
  // pointer or use it at once. The style behind it stays where it is.
  const TStyle& Of(const TfrxCrossGrid::TCell& ACell) {
    switch (ACell.Kind) {
      case TKind::Corner:
      case TKind::ColumnHeader:
        return FColumnHeader;
      case TKind::TotalHeader:
        return FTotalHeader;
      case TKind::RowHeader: {
        // The level is an index into FRowHeaders, which grows on demand. The clamp bounds that
        // growth: levels above 50 share the style of level 50.
        const int Level = std::clamp(ACell.Level, 0, 50);
        while (int(FRowHeaders.size()) <= Level) {
          auto Style = std::make_shared<TfrxViewStyle>(*FRowHeaders.front());
          // The size before the push is the level being added. With a step of 10, the second entry
          // is level 1 with indent 10 and the third is level 2 with indent 20.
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
    // The letter keeps cells and totals apart, as the same attributes laid over FCell and FTotal
    // give different styles.
    QString Key = ACell.Kind == TKind::Total ? u"T"_s : u"C"_s;
    for (const auto& A : ACell.Attributes) Key += u'\x1F' + A.first + u'=' + A.second;
    auto It = FStyled.find(Key);
    if (It == FStyled.end()) {
      // A copy is changed, because Base is shared by the cells that have no attributes of their
      // own.
      auto Style = std::make_shared<TfrxViewStyle>(*Base);
      TfrxOverlayStyle(*Style, ACell.Attributes);
      It = FStyled.insert(Key, std::move(Style));
    }
    return It.value();
  }

  // Row headers print without the leading blanks that gave their level.
  static QString Printed(const TfrxCrossGrid::TCell& ACell) {
    // The indent of a row header comes from its level through Of, so blanks left in the text would
    // shift it twice.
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

// A band laid out but not yet on a page. Box positions are relative to the band, so PrintBand can
// learn the height, turn the page if needed and then let Place move the boxes.
struct TRendered {
  std::vector<TfrxPreparedBox> Boxes;
  // May be shorter than Boxes, since Render extends it up to the last such memo and no further.
  // Place checks the index for that reason.
  std::vector<TfrxMemoView*> Repeats;  // per box: the memo when it treats repeated values apart
  std::vector<TfrxCrossView*> Crosses;
  double Height = 0;
  bool Skipped = false;
};

}  // namespace

// Serves one preparation. Run takes the template pages in turn; RunPage sorts the bands into data
// nodes, registers the totals and starts the output; RunData walks the rows and PrintBand renders,
// breaks pages and places. While texts are expanded, the compiled expressions call back into this
// object for fields, names and totals.
class TfrxEngine final : public TfrxExpressionContext {
 public:
  explicit TfrxEngine(TfrxReport& AReport) : FReport(AReport) {}

  void Run() {
    FReport.FPrepared = {};
    FReport.FPageNumber = 0;
    // Cleared before the first LogOnce below, whose line would otherwise be lost.
    FReport.FPrepareLog.clear();
    for (const QString& Message : TfrxUnsupported(FReport)) LogOnce(Message);
    for (TfrxReportPage* Page : FReport.ReportPages()) RunPage(Page);
    // All template pages have run by now, so the count is final. It covers the whole report, not
    // one template page.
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
  // Pixels from the page's top left corner. On a page 1000 high with a bottom margin of 40,
  // FBottom is 960; a visible footer of 30 brings Limit() down to 930.
  double FLeft = 0, FTop = 0, FBottom = 0, FContentWidth = 0;
  bool FEndlessHeight = false, FEndlessWidth = false;
  // Where the next band goes on the current page. A page break changes it.
  double FY = 0;
  bool FFirstPage = false;
  bool FBreaksAllowed = true;
  // Bands whose child is being printed right now, outermost first.
  std::vector<TfrxBand*> FChildChain;
  double FBodyTop = 0;  // where the body starts below the page header
  TfrxBand* FPageHeader = nullptr;
  TfrxBand* FPageFooter = nullptr;
  TfrxBand* FTitle = nullptr;
  TfrxBand* FSummary = nullptr;
  // Holds the bands of the current template page, so a child band or a total can name a band of
  // its own page and no other.
  QHash<QString, TfrxBand*> FBandsByName;
  // Data nodes being run, master before detail. StartPage repeats their headers in this order.
  std::vector<TDataNode*> FActive;
  std::vector<std::pair<int, int>> FTotalFixups;
  // The version is the memo's at the time of lookup. When the two differ, Expand takes the
  // segments for the memo's present text.
  struct TCompiled {
    quint64 Version;
    std::shared_ptr<const std::vector<TSegment>> Segments;
  };
  QHash<const TfrxReportComponent*, TCompiled> FCompiled;
  // A null image is kept too, so data that cannot be decoded is tried once per version of the
  // view.
  QHash<const TfrxReportComponent*, std::pair<quint64, std::shared_ptr<const QImage>>> FPictures;
  struct TLastPrint {
    int Page;
    int Box;
    QString Text;
  };
  QHash<const TfrxMemoView*, TLastPrint> FLastPrints;

  // Expression state: the memo being expanded, the node whose footers print from its last row.
  const TfrxReportComponent* FMemo = nullptr;
  TDataNode* FSnapshotNode = nullptr;
  std::vector<TAccumulator> FAccumulators;
  // The call alone would not do as a key: memos with equal text share their segments, and so the
  // same call, yet each needs its own total.
  QHash<QPair<const void*, const void*>, int> FAccumulatorOf;  // (memo, call) -> accumulator
  QHash<const TfrxBand*, std::vector<int>> FResets;            // band starting a run -> accumulators
  QHash<const TfrxBand*, TDataNode*> FNodeOf;
  // Kept through all template pages. It also keeps alive the calls that FAccumulators points to.
  QHash<QString, std::shared_ptr<const std::vector<TSegment>>> FSegmentsByText;
  QSet<QString> FLogged;

  // Needs a page to have been started. Take the page again after NewPage, since another one is
  // current then.
  TfrxPreparedPage& Current() { return FReport.FPrepared.Pages.back(); }

  QString TemplateName() const {
    return FReport.FileName().isEmpty() ? u"без имени"_s : QFileInfo(FReport.FileName()).fileName();
  }

  // Each thing the engine cannot print is told once per preparation.
  void LogOnce(const QString& AMessage) {
    // FLogged lasts as long as the engine, so an unknown field met on a thousand rows gives one
    // line.
    if (FLogged.contains(AMessage)) return;
    FLogged.insert(AMessage);
    const QString Line = u"Шаблон отчёта %1: %2"_s.arg(TemplateName(), AMessage);
    FReport.FPrepareLog.append(Line);
    if (FReport.OnLog)
      FReport.OnLog(Line);
    else
      qWarning("%s", qPrintable(Line));
  }

  // TfrxExpressionContext
  QVariant FieldValue(const QString& ADataSet, const QString& AField, bool& AKnown) override {
    // While footers print, the dataset already stands on the next row or at its end, so the kept
    // values come first. A field that was not kept is read from the dataset as it stands.
    if (FSnapshotNode) {
      const auto It = FSnapshotNode->SnapshotIndex.constFind(KeyOf(ADataSet, AField));
      if (It != FSnapshotNode->SnapshotIndex.constEnd()) return FSnapshotNode->Snapshot[It.value()];
    }
    TfrxUserDataSet* DataSet = FReport.FindDataSet(ADataSet);
    // Known depends on the dataset being found. One that is at its end gives an empty value that
    // still counts as known, so no message follows.
    AKnown = DataSet != nullptr;
    if (!DataSet || DataSet->Eof()) return {};
    return DataSet->Value(AField);
  }

  QVariant NameValue(const QString& AName, bool& AKnown) override {
    // The innermost running data band gives the number; outside any data it is 0.
    if (AName == u"Line#") return FActive.empty() ? 0 : FActive.back()->Line;
    QVariant Value = FReport.NameValue(AName);
    AKnown = Value.isValid();
    return Value;
  }

  QVariant AggregateValue(const TfrxAggregateCall& ACall) override {
    // No entry means that Prepare turned the total down or that no memo is being expanded, as in a
    // group condition. The value is then empty.
    const int Index = FAccumulatorOf.value({FMemo, &ACall}, -1);
    if (Index < 0) return {};
    const TAccumulator& A = FAccumulators[Index];
    switch (ACall.Kind) {
      case TfrxAggregateCall::TKind::Sum:
        return A.Sum;
      case TfrxAggregateCall::TKind::Count:
        return A.Count;
      case TfrxAggregateCall::TKind::Avg:
        // Without numbers there is nothing to divide by, so the text is empty. Min and Max do the
        // same, as a 0 there would read as a real value, while Sum stays 0.
        return A.Numbers ? QVariant(A.Sum / double(A.Numbers)) : QVariant(QString());
      case TfrxAggregateCall::TKind::Min:
        return A.Numbers ? QVariant(A.Min) : QVariant(QString());
      case TfrxAggregateCall::TKind::Max:
        return A.Numbers ? QVariant(A.Max) : QVariant(QString());
    }
    return {};
  }

  // Each distinct text is cut and parsed once. An expression that fails to parse stays in the list
  // with its Error, and Expand then tries it as a variable name.
  std::shared_ptr<const std::vector<TSegment>> SegmentsOf(const QString& AText) {
    auto It = FSegmentsByText.find(AText);
    if (It == FSegmentsByText.end()) {
      auto Segments = std::make_shared<std::vector<TSegment>>(Compile(AText));
      for (TSegment& S : *Segments)
        if (S.Expression) S.Compiled = TfrxExpression::Parse(S.Text, S.Error);
      It = FSegmentsByText.insert(AText, std::move(Segments));
    }
    return It.value();
  }

  // Called when a data band begins a run and when a group begins. A band without totals has no
  // entry, and nothing happens.
  void Reset(const TfrxBand* ABand) {
    const auto It = FResets.constFind(ABand);
    if (It != FResets.constEnd())
      for (int I : It.value()) FAccumulators[I].Reset();
  }

  // Adds the current row to the totals that this node feeds. RunData calls it once per printed
  // row, before the band itself prints.
  void Feed(TDataNode& ANode) {
    for (int I : ANode.Feeds) {
      TAccumulator& A = FAccumulators[I];
      ++A.Count;
      // A count without an argument is done here: it needs the row and no value.
      if (!A.Call->Argument) continue;
      // Evaluation writes to Unknown, so the caller's value is set aside and put back afterwards.
      const QString Outer = std::exchange(Unknown, {});
      const QVariant Value = TfrxExpression::EvaluateNode(*A.Call->Argument, *this);
      if (!Unknown.isEmpty()) LogOnce(u"неизвестное поле %1 в итоге"_s.arg(Unknown));
      Unknown = Outer;
      double Number;
      if (!TfrxToNumber(Value, Number)) continue;
      A.Sum += Number;
      // The first number sets both bounds. For 5 and 7 this gives a Min of 5, where comparing with
      // the starting 0 would leave 0. Numbers is raised after these lines because they test it.
      A.Min = A.Numbers ? std::min(A.Min, Number) : Number;
      A.Max = A.Numbers ? std::max(A.Max, Number) : Number;
      ++A.Numbers;
    }
  }

  void TakeSnapshot(TDataNode& ANode) {
    if (ANode.SnapshotFields.empty()) return;
    for (size_t I = 0; I < ANode.SnapshotFields.size(); ++I) {
      bool Known = true;
      // FSnapshotNode is null at this point, so FieldValue reads the live row and not the previous
      // snapshot.
      ANode.Snapshot[I] = FieldValue(ANode.SnapshotFields[I].first, ANode.SnapshotFields[I].second, Known);
    }
  }

  // Compiles every memo of the bands up front: aggregates must know their rows before the rows print,
  // and footers which fields to keep.
  void Prepare(TfrxBand* ABand, TDataNode* ANode, TfrxBand* AReset, bool AFooter) {
    // ANode is the node whose rows feed the totals, AReset the band whose start clears them, and
    // AFooter tells that the fields must be kept for printing later.
    std::vector<TfrxReportComponent*> Objects;
    ABand->CollectAll(Objects);
    for (TfrxReportComponent* O : Objects) {
      auto* Memo = dynamic_cast<TfrxMemoView*>(O);
      if (!Memo) continue;
      const auto Segments = SegmentsOf(Memo->Text());
      for (const TSegment& S : *Segments) {
        if (!S.Expression || !S.Compiled) continue;
        if (AFooter && ANode)
          for (const auto& [DataSet, Field] : S.Compiled->Fields()) {
            const QString Key = KeyOf(DataSet, Field);
            // Footers that read the same field share one slot.
            if (ANode->SnapshotIndex.contains(Key)) continue;
            ANode->SnapshotIndex.insert(Key, int(ANode->SnapshotFields.size()));
            ANode->SnapshotFields.emplace_back(DataSet, Field);
            ANode->Snapshot.emplace_back();
          }
        for (const auto& Call : S.Compiled->Aggregates()) {
          if (FAccumulatorOf.contains({Memo, Call.get()})) continue;
          TDataNode* Fed = ANode;
          TfrxBand* Reset = AReset;
          // A named band changes whose rows are added but not when the total starts again. In a
          // master's footer, a total over the detail band adds detail rows and is cleared when the
          // master's run starts.
          if (!Call->BandName.isEmpty()) {
            TfrxBand* Band = FBandsByName.value(Call->BandName);
            Fed = Band ? FNodeOf.value(Band) : nullptr;
            if (!Fed) {
              LogOnce(u"в %1 итог по полосе %2, которой нет среди полос данных"_s.arg(Memo->Name(),
                                                                                      Call->BandName));
              continue;
            }
            if (!ANode) Reset = nullptr;
          }
          if (!Fed) {
            LogOnce(u"в %1 итог вне полосы данных и без её имени"_s.arg(Memo->Name()));
            continue;
          }
          const int Index = int(FAccumulators.size());
          FAccumulators.push_back({Call.get()});
          FAccumulatorOf.insert({Memo, Call.get()}, Index);
          Fed->Feeds.push_back(Index);
          // A total without a reset band runs on to the end of the template page.
          if (Reset) FResets[Reset].push_back(Index);
        }
      }
    }
  }

  // Registers all nodes before any memo is looked at, so that a total may name a data band further
  // down the page.
  void PrepareNode(TDataNode& ANode) {
    FNodeOf.insert(ANode.Band, &ANode);
    for (auto& Detail : ANode.Details) PrepareNode(*Detail);
  }

  // The data band, its header and its footer count from the start of the band's run; a group's
  // header and footer count from the start of that group.
  void PrepareNodeBands(TDataNode& ANode) {
    Prepare(ANode.Band, &ANode, ANode.Band, false);
    if (ANode.Header) Prepare(ANode.Header, &ANode, ANode.Band, false);
    if (ANode.Footer) Prepare(ANode.Footer, &ANode, ANode.Band, true);
    for (size_t L = 0; L < ANode.GroupHeaders.size(); ++L) {
      Prepare(ANode.GroupHeaders[L], &ANode, ANode.GroupHeaders[L], false);
      if (ANode.GroupFooters[L]) Prepare(ANode.GroupFooters[L], &ANode, ANode.GroupHeaders[L], true);
    }
    for (auto& Detail : ANode.Details) PrepareNodeBands(*Detail);
  }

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
    // Position decides the role of a band, whatever the order of the objects in the template.
    // Bands with the same Top keep that order.
    std::stable_sort(Bands.begin(), Bands.end(),
                     [](TfrxBand* A, TfrxBand* B) { return A->Top() < B->Top(); });

    std::vector<std::unique_ptr<TDataNode>> Masters;
    TDataNode* Master = nullptr;
    TDataNode* LastData = nullptr;
    TfrxBand* PendingHeader = nullptr;
    std::vector<TfrxBand*> PendingGroups;
    // Footers already given to the last data band. With two groups the first footer goes to index
    // 2 - 1 - 0 = 1, the inner group, and the second to index 0, the outer one.
    size_t FootersTaken = 0;
    for (const auto& O : APage->Objects())
      if (!dynamic_cast<TfrxBand*>(O.get()))
        LogOnce(u"полоса %1 (%2) не поддерживается и не печатается"_s.arg(O->Name(), O->ClassName()));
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
          // Waits for the next data band below. If another header follows first, the later one is
          // used.
          PendingHeader = Band;
          break;
        case TfrxBandKind::Footer:
          // The nearest data band above gets the footer, which is the detail band when one stands
          // between the master and the footer.
          if (LastData && !LastData->Footer) LastData->Footer = Band;
          break;
        case TfrxBandKind::GroupHeader:
          PendingGroups.push_back(Band);
          break;
        case TfrxBandKind::Child:
          // Printed by PrintBand when another band names it as its child, so it takes no part in
          // the order here.
          break;
        case TfrxBandKind::GroupFooter:
          // Footers below a data band close its groups from the innermost out.
          if (LastData && FootersTaken < LastData->GroupHeaders.size())
            LastData->GroupFooters[LastData->GroupHeaders.size() - 1 - FootersTaken++] = Band;
          else
            LogOnce(u"подвал группы %1 без заголовка группы над полосой данных не печатается"_s.arg(
                Band->Name()));
          break;
        case TfrxBandKind::MasterData:
        case TfrxBandKind::DetailData: {
          auto Node = std::make_unique<TDataNode>();
          Node->Band = Band;
          // Taken out as it is used, so the next data band does not get the same header. The same
          // goes for the pending groups.
          Node->Header = std::exchange(PendingHeader, nullptr);
          Node->GroupHeaders = std::exchange(PendingGroups, {});
          Node->GroupFooters.assign(Node->GroupHeaders.size(), nullptr);
          Node->GroupValues.resize(Node->GroupHeaders.size());
          for (TfrxBand* Group : Node->GroupHeaders) {
            QString Condition = Group->Condition().trimmed();
            // Both "[X]" and "X" are accepted; the parser is given the text without the outer
            // brackets.
            if (Condition.startsWith(u'[') && Condition.endsWith(u']'))
              Condition = Condition.mid(1, Condition.size() - 2);
            QString Error;
            auto Compiled = Condition.isEmpty() ? nullptr : TfrxExpression::Parse(Condition, Error);
            if (!Compiled)
              LogOnce(u"условие группы %1 «%2» не вычисляется%3: группа одна на все строки"_s.arg(
                  Group->Name(), Condition, Error.isEmpty() ? QString() : u" ("_s + Error + u')'));
            // A null condition is stored as well, which keeps the indexes in step with
            // GroupHeaders.
            Node->Conditions.push_back(std::move(Compiled));
          }
          FootersTaken = 0;
          LastData = Node.get();
          // Details hang on the latest master, so the tree is two levels deep. A detail band with
          // no master above it runs as a master itself.
          if (Band->Kind() == TfrxBandKind::DetailData && Master) {
            Master->Details.push_back(std::move(Node));
          } else {
            Master = Node.get();
            Masters.push_back(std::move(Node));
          }
          break;
        }
        default:
          LogOnce(u"полоса %1 (%2) не поддерживается и не печатается"_s.arg(Band->Name(), Band->ClassName()));
          break;
      }
    }
    for (TfrxBand* Group : PendingGroups)
      LogOnce(u"заголовок группы %1 без полосы данных под ним не печатается"_s.arg(Group->Name()));

    // Totals belong to one template page, and these maps still point to the nodes of the previous
    // one, so they are emptied before the new nodes are registered.
    FAccumulators.clear();
    FAccumulatorOf.clear();
    FResets.clear();
    FNodeOf.clear();
    for (auto& Node : Masters) PrepareNode(*Node);
    for (auto& Node : Masters) PrepareNodeBands(*Node);
    // Bands outside the data: their totals run over the first data band (or the one named).
    TDataNode* First = Masters.empty() ? nullptr : Masters.front().get();
    for (TfrxBand* Band : Bands)
      if (!IsInData(Band)) Prepare(Band, First, nullptr, false);

    StartPage(true);
    for (auto& Node : Masters) RunData(*Node);
    if (FSummary) PrintBand(FSummary);
    // The last page is meant per template page: PrintOnLastPage is tested at the end of each of
    // them.
    FinishPage(true);
  }

  void StartPage(bool AFirst) {
    FReport.FPrepared.Pages.emplace_back();
    Current().Size = QSizeF(FPageWidth, FPageHeight);
    Current().Landscape = FPage->Landscape();
    // Raised before any band prints, so that Place puts the new number into the page header.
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
      for (TDataNode* Node : FActive) {
        // Both HeaderPrinted and OpenGroups are set after the header in question has printed. A
        // header that caused this page break itself is therefore not printed twice.
        if (Node->Header && Node->HeaderPrinted && Node->Header->ReprintOnNewPage()) PrintBand(Node->Header);
        for (int L = 0; L < Node->OpenGroups; ++L)
          if (Node->GroupHeaders[L]->ReprintOnNewPage()) PrintBand(Node->GroupHeaders[L]);
      }
    FBreaksAllowed = true;
    // Marks the end of everything repeated. FY > FBodyTop then means that body content is already
    // on the page, and without that test a band taller than a page would ask for new pages without
    // end.
    FBodyTop = FY;
  }

  void FinishPage(bool ALast) {
    TfrxPreparedPage& Page = Current();
    // The page grows to its content and does not go below the paper height. With FY at 1500, a
    // bottom margin of 40 and a footer of 30 it becomes 1570 high.
    if (FEndlessHeight)
      Page.Size.setHeight(std::max(FPageHeight, FY + (FPageHeight - FBottom) + FooterHeight()));
    if (FPageFooter && (!FFirstPage || FPageFooter->BoolAttribute(u"PrintOnFirstPage", true)) &&
        (!ALast || FPageFooter->BoolAttribute(u"PrintOnLastPage", true))) {
      // Rendered and placed directly, not through PrintBand, so the footer cannot break the page
      // that is being finished. It stands on the bottom margin, wherever the body ended.
      TRendered R = Render(FPageFooter);
      if (!R.Skipped)
        Place(R, (FEndlessHeight ? Page.Size.height() - (FPageHeight - FBottom) : FBottom) - R.Height);
    }
    if (FEndlessWidth) {
      // The amount added to each box is the right margin. This runs after the footer is placed, so
      // its boxes count too.
      double Right = FPageWidth;
      for (const auto& B : Page.Boxes)
        Right = std::max(Right, B.Rect.right() + (FPageWidth - FLeft - FContentWidth));
      Page.Size.setWidth(Right);
    }
  }

  // Reserved on all pages, also where PrintOnFirstPage or PrintOnLastPage leaves the footer out:
  // which page is the last is not known while its body prints.
  double FooterHeight() const { return FPageFooter && FPageFooter->Visible() ? FPageFooter->Height() : 0; }

  // Callers must read FY again afterwards, as it now stands below the headers of the new page.
  void NewPage() {
    FinishPage(false);
    StartPage(false);
  }

  // Room left on the page for the body.
  double Limit() const { return FBottom - FooterHeight(); }

  // A child band counts as outside the data, so its totals run over the first data band, or the
  // one they name, and are not reset.
  static bool IsInData(const TfrxBand* ABand) {
    switch (ABand->Kind()) {
      case TfrxBandKind::Header:
      case TfrxBandKind::Footer:
      case TfrxBandKind::MasterData:
      case TfrxBandKind::DetailData:
      case TfrxBandKind::GroupHeader:
      case TfrxBandKind::GroupFooter:
        return true;
      default:
        return false;
    }
  }

  // The group footers from the innermost down to level AFrom, printed from the last row's fields.
  void CloseGroups(TDataNode& ANode, int AFrom) {
    FSnapshotNode = &ANode;
    for (int L = ANode.OpenGroups - 1; L >= AFrom; --L) {
      // Lowered before the footer prints: if the footer moves to a new page, StartPage repeats the
      // headers of the outer groups but not that of the group being closed.
      ANode.OpenGroups = L;
      if (ANode.GroupFooters[L]) PrintBand(ANode.GroupFooters[L]);
    }
    FSnapshotNode = nullptr;
  }

  void RunData(TDataNode& ANode) {
    TfrxBand* Band = ANode.Band;
    TfrxUserDataSet* DataSet = DataSetOf(Band);
    // A band without a dataset prints RowCount times, and not at all when the attribute is
    // missing.
    int Remaining = DataSet ? 0 : Band->IntAttribute(u"RowCount", 0);
    if (DataSet) DataSet->First();
    auto More = [&] { return DataSet ? !DataSet->Eof() : Remaining > 0; };
    auto Advance = [&] {
      if (DataSet)
        DataSet->Next();
      else
        --Remaining;
    };
    // With no rows, neither the header nor the footer prints.
    if (!More()) return;
    // A detail node is run again for each master row, so what the previous run left behind is
    // cleared.
    ANode.HeaderPrinted = false;
    ANode.OpenGroups = 0;
    ANode.Line = 0;
    Reset(Band);
    FActive.push_back(&ANode);
    bool Printed = false;
    const int Groups = int(ANode.GroupHeaders.size());
    std::vector<QVariant> Values(Groups);
    while (More()) {
      // The test comes before Feed and the header. A row left out here adds nothing to totals or
      // line numbers, and if all rows are left out no header prints.
      if (!ANode.Details.empty() && !Band->PrintIfDetailEmpty() && !AnyDetailRows(ANode)) {
        Advance();
        continue;
      }
      // The outermost group whose condition changed, and every group inside it, start again.
      int Changed = Groups;
      // All conditions are evaluated even after a change is found, because their values are stored
      // below for the groups that open. Going from (Rome, A) to (Rome, B) gives Changed = 1, and
      // on to (Oslo, B) gives 0, which restarts both groups.
      for (int L = 0; L < Groups; ++L) {
        if (ANode.Conditions[L]) {
          Unknown.clear();
          Values[L] = ANode.Conditions[L]->Evaluate(*this);
          if (!Unknown.isEmpty()) LogOnce(u"неизвестное поле %1 в условии группы"_s.arg(Unknown));
        }
        if (Changed == Groups && (L >= ANode.OpenGroups || Values[L] != ANode.GroupValues[L])) Changed = L;
      }
      // Has to come before the resets below, since the closing footers still print the old totals.
      if (Printed && Changed < ANode.OpenGroups) CloseGroups(ANode, Changed);
      if (!Printed) {
        Printed = true;
        if (ANode.Header) {
          PrintBand(ANode.Header);
          ANode.HeaderPrinted = true;
        }
      }
      for (int L = Changed; L < Groups; ++L) {
        ANode.GroupValues[L] = Values[L];
        ANode.Line = 0;
        Reset(ANode.GroupHeaders[L]);
        PrintBand(ANode.GroupHeaders[L]);
        // Counted as open once its header is out, so a page break caused by that header does not
        // repeat it.
        ANode.OpenGroups = L + 1;
      }
      // Number and totals are updated first, so the band's own memos show this row already
      // included.
      ++ANode.Line;
      Feed(ANode);
      PrintBand(Band);
      // This node is still in FActive, so its header and open group headers are repeated when the
      // detail rows run over to a new page.
      for (auto& Detail : ANode.Details) RunData(*Detail);
      // Taken while the dataset is still on this row; after Advance its values would be those of
      // the next.
      TakeSnapshot(ANode);
      Advance();
    }
    if (Printed) CloseGroups(ANode, 0);
    // Removed before the footer prints, so a page started for the footer does not repeat this
    // band's header.
    FActive.pop_back();
    if (Printed && ANode.Footer) {
      FSnapshotNode = &ANode;
      PrintBand(ANode.Footer);
      FSnapshotNode = nullptr;
    }
  }

  // As bound by the program, else the listed dataset the band names, else the one named like the band.
  TfrxUserDataSet* DataSetOf(TfrxBand* ABand) const {
    if (TfrxUserDataSet* DataSet = ABand->DataSet()) return DataSet;
    if (TfrxUserDataSet* DataSet = FReport.FindDataSet(ABand->Attribute(u"DataSet"))) return DataSet;
    return FReport.FindDataSet(ABand->Name());
  }

  // Moves the detail datasets to their first row. RunData starts them with First again, so nothing
  // is skipped.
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
    // On a page whose body is still empty the band stays where it is, as a break there would leave
    // a blank page behind.
    if (ABand->StartNewPage() && !FEndlessHeight && FBreaksAllowed && FY > FBodyTop) NewPage();
    // The height is known after rendering, and so is the need for a break: with a limit of 930, FY
    // at 900 and a height of 40, the band moves on. The texts are expanded before their page is
    // settled, which is why page numbers go in as marks.
    TRendered R = Render(ABand);
    if (R.Skipped) return;
    if (!FEndlessHeight && FBreaksAllowed && FY + R.Height > Limit() && FY > FBodyTop) NewPage();
    const double Y = FY;
    Place(R, Y);
    FY = Y + R.Height;
    for (TfrxCrossView* Cross : R.Crosses) {
      FY = std::max(FY, PrintCross(*Cross, FLeft + Cross->Left(), Y + Cross->Top()));
      // The values were for this print; the next one is filled by the program or from its dataset.
      Cross->ClearValues();
    }
    const QString Child = ABand->ChildName();
    TfrxBand* ChildBand = Child.isEmpty() ? nullptr : FBandsByName.value(Child);
    // A chain of child bands that comes back to itself prints each band once.
    if (ChildBand && std::find(FChildChain.begin(), FChildChain.end(), ChildBand) == FChildChain.end()) {
      // If A names B and B names A, A is in the chain when B looks for its child, and the printing
      // stops there.
      FChildChain.push_back(ABand);
      PrintBand(ChildBand);
      FChildChain.pop_back();
    }
  }

  // Uses up the rendered band: boxes are shifted from band to page coordinates and moved into the
  // current page.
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
    // The page has to match as well, so the first print on a new page shows its value. Empty texts
    // do not count as repeats.
    const bool Same =
        It != FLastPrints.end() && It->Page == APage && It->Text == ABox.Text && !ABox.Text.isEmpty();
    const QString Mode =
        AMemo->BoolAttribute(u"SuppressRepeated", false) ? u"dmClear"_s : AMemo->Attribute(u"Duplicates");
    if (Same && Mode == u"dmMerge") {
      TfrxPreparedBox& Above = Current().Boxes[It->Box];
      // The cells merge when they touch; half a pixel absorbs rounding. With a gap between them
      // the box prints as a new cell.
      if (std::abs(Above.Rect.bottom() - ABox.Rect.top()) < 0.5 &&
          std::abs(Above.Rect.left() - ABox.Rect.left()) < 0.5) {
        Above.Rect.setBottom(ABox.Rect.bottom());
        // The merged cell closes with the frame of its last part.
        if ((Above.Style->FrameSides & frBottom) != (ABox.Style->FrameSides & frBottom)) {
          // The style object is shared with other prints of the memo, so the changed frame goes
          // into a copy.
          auto Style = std::make_shared<TfrxViewStyle>(*Above.Style);
          Style->FrameSides = (Style->FrameSides & ~frBottom) | (ABox.Style->FrameSides & frBottom);
          Above.Style = std::move(Style);
        }
        return true;
      }
    }
    if (Same && Mode == u"dmHide") return true;
    // Kept before the text may be cleared, because the next print has to be compared with the real
    // value.
    const QString Text = ABox.Text;
    if (Same && Mode == u"dmClear") ABox.Text.clear();
    // The size is the index this box is about to get: Place adds it right after false is returned.
    if (!Same || Mode != u"dmClear")
      FLastPrints.insert(AMemo, {APage, int(Current().Boxes.size()), Text});
    else
      It->Box = int(Current().Boxes.size());
    return false;
  }

  QString Expand(TfrxMemoView* AMemo) {
    auto It = FCompiled.find(AMemo);
    if (It == FCompiled.end() || It->Version != AMemo->Version())
      It = FCompiled.insert(AMemo, {AMemo->Version(), SegmentsOf(AMemo->Text())});
    QString Result;
    // AggregateValue needs the memo to find its totals, so it is set during the expansion and
    // cleared at the end.
    FMemo = AMemo;
    for (const TSegment& S : *It->Segments) {
      if (!S.Expression) {
        Result += S.Text;
        continue;
      }
      const QString E = S.Text.trimmed();
      if (E == u"Page#") {
        Result += PageMark;
        continue;
      }
      if (E == u"TotalPages#") {
        Result += TotalPagesMark;
        continue;
      }
      // Unknown is cleared for each expression, or a field missing in one segment would be
      // reported for those after it.
      Unknown.clear();
      QVariant Value;
      if (S.Compiled) {
        Value = S.Compiled->Evaluate(*this);
        // A variable whose name reads as an expression ("Date-1") is still answered by its name.
        if (!Unknown.isEmpty() && !S.Compiled->IsName()) {
          const QVariant Whole = FReport.NameValue(E);
          if (Whole.isValid()) {
            Unknown.clear();
            Value = Whole;
          }
        }
      } else {
        // Not of the language: a variable of that name, as older templates have them.
        Value = FReport.NameValue(E);
        if (!Value.isValid()) {
          LogOnce(u"выражение [%1] в %2 не вычисляется: %3"_s.arg(E, AMemo->Name(), S.Error));
          Result += u"Неизвестное поле: %1"_s.arg(E);
          continue;
        }
      }
      if (!Unknown.isEmpty()) {
        LogOnce(u"неизвестное поле %1 в %2"_s.arg(Unknown, AMemo->Name()));
        Result += u"Неизвестное поле: %1"_s.arg(Unknown);
        continue;
      }
      Result += TfrxValueToText(Value);
    }
    FMemo = nullptr;
    return Result;
  }

  // Height of the text in a cell of the given width. The gaps come off both sides first, so a
  // width of 100 with a gap of 2 leaves 96 to wrap in; the width is held at 1 or more for very
  // narrow cells.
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
    // The attribute holds the image file as hex digits. Data that gives no image becomes null, and
    // Render then adds no box.
    auto Image = std::make_shared<QImage>(
        QImage::fromData(QByteArray::fromHex(AView->Attribute(u"Picture.Data").toLatin1())));
    std::shared_ptr<const QImage> Result = Image->isNull() ? nullptr : std::move(Image);
    FPictures.insert(AView, {AView->Version(), Result});
    return Result;
  }

  TRendered Render(TfrxBand* ABand) {
    TRendered R;
    // The handler runs before visibility, size and text are read, so what it changes counts for
    // this very print. The same holds for each object below.
    Fire(ABand);
    if (!ABand->Visible()) {
      R.Skipped = true;
      return R;
    }
    R.Height = ABand->Height();
    // Boxes that must reach the bottom of the band, noted by index because the final height is
    // known after the last object.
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
          // With a design height of 20, a text that needs 34 gets 34 in both modes; one that needs
          // 12 gets 12 under smActualHeight and keeps 20 under smMaxHeight.
          Box.Rect.setHeight(Mode == u"smActualHeight" ? Needed : std::max(Needed, Rect.height()));
          if (Mode == u"smMaxHeight") MaxHeight.push_back(R.Boxes.size());
        }
        if (Memo->HasAttribute(u"Duplicates") || Memo->HasAttribute(u"SuppressRepeated")) {
          // Fills up with nulls for the boxes before this one, so that the memo lands at the index
          // its own box is about to get.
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
        // Values added by the program go first; the dataset is read when there are none.
        if (Cross->Values().empty() && Cross->HasAttribute(u"DataSet")) FillFromDataSet(*Cross);
        R.Crosses.push_back(Cross);
      }
    }
    // A band that does not stretch keeps its template height, even if a memo in it has grown past
    // the bottom.
    if (ABand->Stretched()) {
      for (const auto& B : R.Boxes) R.Height = std::max(R.Height, B.Rect.bottom());
      for (size_t I : MaxHeight) R.Boxes[I].Rect.setBottom(R.Height);
    }
    return R;
  }

  // A cross view bound to a dataset takes one value per row: its rows and columns, and so how many of
  // them there are, come from the data.
  void FillFromDataSet(TfrxCrossView& ACross) {
    TfrxUserDataSet* DataSet = FReport.FindDataSet(ACross.Attribute(u"DataSet"));
    if (!DataSet) {
      LogOnce(u"набор данных %1 таблицы %2 не найден"_s.arg(ACross.Attribute(u"DataSet"), ACross.Name()));
      return;
    }
    // Names are separated by semicolons and trimmed when read, so "Year; Month" means the fields
    // Year and Month.
    auto Fields = [&](QStringView AName) { return ACross.Attribute(AName).split(u';', Qt::SkipEmptyParts); };
    const QStringList RowFields = Fields(u"RowFields"), ColumnFields = Fields(u"ColumnFields"),
                      CellFields = Fields(u"CellFields");
    auto Values = [&](const QStringList& ANames) {
      QVariantList List;
      for (const QString& Name : ANames) List.append(DataSet->Value(Name.trimmed()));
      return List;
    };
    // Runs over the whole dataset and leaves it at its end.
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
      ACross.AddValue(Values(RowFields), Values(ColumnFields), Values(CellFields));
  }

  // Lays a cross table out from (AX, AY), continuing on new pages; returns where the table ends.
  double PrintCross(TfrxCrossView& ACross, double AX, double AY) {
    const TfrxCrossGrid Grid(ACross);
    if (Grid.Cells().empty()) return AY;
    TfrxCrossStyles Styles(ACross);

    const double CellWidth = ACross.DoubleAttribute(u"CellWidth", 80);
    const double CellHeight = ACross.DoubleAttribute(u"CellHeight", 20);
    std::vector<double> Widths(Grid.GridColumns(), CellWidth);
    // Widths for the row header columns from the left. Empty parts are dropped and do not hold a
    // place; in "120;0;60" the 0 gives the second column the standard width.
    const QStringList HeaderWidths = ACross.Attribute(u"RowHeaderWidths").split(u';', Qt::SkipEmptyParts);
    for (int C = 0; C < Grid.HeaderColumns() && C < HeaderWidths.size(); ++C)
      Widths[C] = HeaderWidths[C].toDouble() > 0 ? HeaderWidths[C].toDouble() : CellWidth;

    // Row heights grow to fit texts that wrap in their cell, and rotated texts that stand in it.
    std::vector<double> Heights(Grid.GridRows(), CellHeight);
    for (const auto& C : Grid.Cells()) {
      // A cell over several rows does not push any of them, as its height is the sum of theirs.
      if (C.RowSpan != 1 || C.Text.isEmpty()) continue;
      double Width = 0;
      for (int I = C.Column; I < C.Column + C.ColumnSpan; ++I) Width += Widths[I];
      const TfrxViewStyle& Style = *Styles.Of(C);
      const QString Text = TfrxCrossStyles::Printed(C);
      const QFontMetricsF Metrics(Style.Font);
      // The text stands upright, so its longest line sets the height: 94 pixels give a row of at
      // least 100.
      if (Style.Rotation == 90) {
        double Longest = 0;
        for (const QString& Line : Text.split(u'\n'))
          Longest = std::max(Longest, Metrics.horizontalAdvance(Line));
        Heights[C.Row] = std::max(Heights[C.Row], Longest + 6);
        continue;
      }
      // Texts that fit on one line skip the costlier measuring. The 4 is the gap of 2 on both
      // sides that Measure is given below.
      if (!Text.contains(u'\n') && Metrics.horizontalAdvance(Text) + 4 + Style.Indent <= Width) continue;
      Heights[C.Row] = std::max(Heights[C.Row], Measure(Style, Text, Width - Style.Indent, 2, 1));
    }

    // Column slices that fit the page width; row headers start every slice when headers repeat.
    const bool Repeat = ACross.RepeatHeaders();
    // Ranges of data columns, the end not included. With 500 pixels available, row headers of 100
    // and columns of 80, the first slice holds 5 columns; later ones hold 5 when headers repeat
    // and 6 when they do not.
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
        // A slice takes at least one column, however wide, or the outer loop would not move on.
        while (End < Grid.GridColumns() && (FEndlessWidth || End == Start || Used + Widths[End] <= Available))
          Used += Widths[End++];
        Slices.emplace_back(Start, End);
        Start = End;
        First = false;
      }
      // A table without data columns still gets one empty slice, so its row headers print.
      if (Slices.empty()) Slices.emplace_back(Grid.HeaderColumns(), Grid.HeaderColumns());
    }

    // Cells by the row they start in, so that a page's rows are found without going through the
    // whole grid. Tall holds those that may be cut by a page break.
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
        // On a page of endless height there is no next page to go to, and the slice continues
        // below the one before it.
        if (!FEndlessHeight) {
          NewPage();
          Y = FY;
        }
      }
      auto EmitRows = [&](int AFrom, int ATo, double ATop) {
        // Cells starting in the rows, cut to them; taller cells that began above are cut the same way.
        auto Emit = [&](const TfrxCrossGrid::TCell& C, int ARow0, int ARow1) {
          int C0 = C.Column, C1 = C.Column + C.ColumnSpan;
          // A cell over several columns is cut to those in this slice; a negative Left means that
          // none of them is.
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
          // Positions are already those of the page, so the box goes in without Place.
          Current().Boxes.push_back({TfrxPreparedBox::TKind::Text, QRectF(Left, Top, Right - Left, Height),
                                     TfrxCrossStyles::Printed(C), Styles.Of(C), nullptr, ACross.Name()});
        };
        // A cell over rows 3 to 8 with a break before row 6 prints in two parts: rows 3 to 5
        // through ByRow, then rows 6 to 8 through this loop, with its text in both.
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
        // Headers that would stand without their first row move to the next page together with it,
        // provided the current page has something on it already.
        NewPage();
        Y = FY;
      }
      EmitRows(0, Grid.HeaderRows(), Y);
      Y += HeaderHeight();
      int From = Grid.HeaderRows();
      // Y has to be read again from FY, and repeated column headers take their height from the new
      // page before any rows are fitted.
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
          // Right after Break, Y is at most the header height below the body top, so this test
          // fails and the row is printed there. That keeps a row taller than a page from breaking
          // pages for ever; the 1 absorbs rounding.
          if (Y > FBodyTop + HeaderHeight() + 1) {
            Break();
            continue;
          }
          H = Heights[To++];  // a row taller than a page prints cut
        }
        EmitRows(From, To, Y);
        Y += H;
        From = To;
        // Breaks while rows remain, so a table that ends exactly at the limit adds no empty page.
        if (From < Grid.GridRows()) Break();
      }
      // Brings the engine's position along, so that what follows the table starts on the page
      // where it ended.
      FY = Y;
    }
    return Y;
  }
};

void TfrxReport::PrepareReport() {
  // The stop callback sits in a destructor, so it is called even when the preparation ends with an
  // exception.
  struct TProgress {
    TfrxReport& Report;
    explicit TProgress(TfrxReport& AReport) : Report(AReport) {
      if (Report.OnProgressStart) Report.OnProgressStart();
    }
    ~TProgress() {
      if (Report.OnProgressStop) Report.OnProgressStop();
    }
  } Progress(*this);
  // The engine is a temporary: its caches, totals and set of logged messages go with it, and a
  // second preparation starts from nothing.
  TfrxEngine(*this).Run();
}
