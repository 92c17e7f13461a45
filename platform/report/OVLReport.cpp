/*
 * Loads a report template from XML into a tree of components, writes it back, and answers
 * questions about it: its pages, objects, datasets and the values of expressions. Loading parses
 * into a separate TfrxReport and moves the result over only when the parse has succeeded, so an
 * error there leaves the present template in place. What the tree does not hold (byte order mark,
 * declaration, line break, root name) is kept beside it for SaveToData. Calc and NameValue look
 * names up in the datasets, the engine's own names and OnGetValue.
 */
#include "platform/report/OVLReport.h"

#include "platform/report/OVLReportExpression.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray DefaultDeclaration = R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>)";

// Expects the reader on a start element and returns with it on the matching end: each child
// consumes its own end tag in the recursion, so the end seen by this loop is the element's own.
// After a parse error atEnd() is true and the calls unwind; LoadFromData then reports the error.
void ReadElement(QXmlStreamReader& AReader, TfrxReportComponent& AObject) {
  for (const QXmlStreamAttribute& A : AReader.attributes())
    AObject.SetAttribute(A.qualifiedName(), A.value().toString());
  while (!AReader.atEnd()) {
    AReader.readNext();
    if (AReader.isStartElement()) {
      TfrxReportComponent* Child = AObject.AddObject(TfrxReportComponent::Create(AReader.name().toString()));
      ReadElement(AReader, *Child);
    } else if (AReader.isEndElement()) {
      return;
    } else if (AReader.isCharacters() && !AReader.isWhitespace()) {
      AObject.ElementText += AReader.text();
    }
  }
}

// Character references throughout, as the template files spell them (&#13;&#10; for line breaks).
void Escape(QString& AOut, const QString& AText) {
  for (const QChar C : AText) {
    switch (C.unicode()) {
      case '&':
        AOut += u"&#38;";
        break;
      case '<':
        AOut += u"&#60;";
        break;
      case '>':
        AOut += u"&#62;";
        break;
      case '"':
        AOut += u"&#34;";
        break;
      // A raw line break or tab in an attribute value would be read back as a space, so these go
      // out as references.
      case '\r':
        AOut += u"&#13;";
        break;
      case '\n':
        AOut += u"&#10;";
        break;
      case '\t':
        AOut += u"&#9;";
        break;
      default:
        AOut += C;
    }
  }
}

// AName is passed in because the root is written under FRootName, children under their
// ClassName().
void WriteElement(QString& AOut, const TfrxReportComponent& AObject, const QString& AName,
                  const QString& ABreak) {
  AOut += u'<';
  AOut += AName;
  for (const auto& A : AObject.Attributes()) {
    AOut += u' ';
    AOut += A.first;
    AOut += u"=\"";
    Escape(AOut, A.second);
    AOut += u'"';
  }
  if (AObject.Objects().empty() && AObject.ElementText.isEmpty()) {
    AOut += u"/>";
    AOut += ABreak;
    return;
  }
  AOut += u'>';
  Escape(AOut, AObject.ElementText);
  if (!AObject.Objects().empty()) {
    AOut += ABreak;
    for (const auto& O : AObject.Objects()) WriteElement(AOut, *O, O->ClassName(), ABreak);
  }
  AOut += u"</";
  AOut += AName;
  AOut += u'>';
  AOut += ABreak;
}

}  // namespace

TfrxReport::TfrxReport() : TfrxReportComponent(u"TfrxReport"_s) { Clear(); }

TfrxReport::~TfrxReport() = default;

// Datasets, callbacks and the preparation log are kept; the template, its file name and the
// prepared pages go.
void TfrxReport::Clear() {
  while (!Objects().empty()) TakeObject(Objects().back().get());
  while (!Attributes().isEmpty()) RemoveAttribute(Attributes().first().first);
  ElementText.clear();
  FRootName = u"TfrxReport"_s;
  FDeclaration = DefaultDeclaration;
  FLineBreak = "\r\n";
  FByteOrderMark = false;
  FFileName.clear();
  auto Data = std::make_unique<TfrxDataPage>();
  Data->SetName(u"Data"_s);
  AddObject(std::move(Data));
  auto Page = std::make_unique<TfrxReportPage>();
  Page->SetName(u"Page1"_s);
  AddObject(std::move(Page));
  FPrepared = {};
}

void TfrxReport::LoadFromFile(const QString& AFileName) {
  QFile File(AFileName);
  if (!File.open(QIODevice::ReadOnly))
    throw EfrxReportError(u"Не найден файл шаблона отчёта: %1"_s.arg(AFileName));
  LoadFromData(File.readAll(), AFileName);
  FFileName = AFileName;
}

void TfrxReport::LoadFromData(const QByteArray& AData, const QString& ASourceName) {
  // The constructor puts in a data page and a report page, which must go before the read objects
  // are added.
  TfrxReport Loaded;
  while (!Loaded.Objects().empty()) Loaded.TakeObject(Loaded.Objects().back().get());
  QByteArray Body = AData;
  Loaded.FByteOrderMark = Body.startsWith("\xEF\xBB\xBF");
  if (Loaded.FByteOrderMark) Body.remove(0, 3);
  Loaded.FDeclaration.clear();
  if (Body.startsWith("<?xml")) {
    const qsizetype End = Body.indexOf("?>");
    if (End > 0) Loaded.FDeclaration = Body.left(End + 2);
  }
  // One CRLF anywhere selects CRLF for the breaks written on saving; a text with no line break at
  // all gets LF.
  Loaded.FLineBreak = Body.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");

  QXmlStreamReader Reader(AData);
  Reader.setNamespaceProcessing(false);  // xmlns attributes stay attributes and are written back
  bool HaveRoot = false;
  while (!Reader.atEnd()) {
    Reader.readNext();
    if (Reader.isStartElement()) {
      if (HaveRoot) break;
      HaveRoot = true;
      Loaded.FRootName = Reader.name().toString();
      ReadElement(Reader, Loaded);
    }
  }
  if (Reader.hasError() || !HaveRoot) {
    // Without a root the reader's own message is passed over, so empty data is reported as a
    // missing root element.
    const QString Reason = HaveRoot ? Reader.errorString() : u"нет корневого элемента"_s;
    throw EfrxReportError(u"Ошибка в файле шаблона отчёта %1, строка %2: %3"_s.arg(ASourceName)
                              .arg(Reader.lineNumber())
                              .arg(Reason));
  }

  // Parsing has succeeded, so the old template may go; Clear() also adds its default pages, hence
  // the second emptying.
  Clear();
  while (!Objects().empty()) TakeObject(Objects().back().get());
  for (const auto& A : Loaded.Attributes()) SetAttribute(A.first, A.second);
  while (!Loaded.Objects().empty()) AddObject(Loaded.TakeObject(Loaded.Objects().front().get()));
  ElementText = Loaded.ElementText;
  FRootName = Loaded.FRootName;
  FDeclaration = Loaded.FDeclaration;
  FLineBreak = Loaded.FLineBreak;
  FByteOrderMark = Loaded.FByteOrderMark;
  FFileName = ASourceName;
}

QByteArray TfrxReport::SaveToData() const {
  const QString Break = QString::fromLatin1(FLineBreak);
  QString Text;
  WriteElement(Text, *this, FRootName, Break);
  QByteArray Result;
  if (FByteOrderMark) Result += "\xEF\xBB\xBF";
  if (!FDeclaration.isEmpty()) Result += FDeclaration + FLineBreak;
  Result += Text.toUtf8();
  return Result;
}

void TfrxReport::SaveToFile(const QString& AFileName) const {
  QFile File(AFileName);
  // write() may leave data in QFile's buffer, so a full disk may show up only in flush().
  if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(SaveToData()) < 0 || !File.flush())
    throw EfrxReportError(u"Не удалось записать файл шаблона отчёта: %1"_s.arg(AFileName));
}

std::vector<TfrxReportPage*> TfrxReport::ReportPages() const {
  std::vector<TfrxReportPage*> Pages;
  for (const auto& O : Objects())
    if (auto* Page = dynamic_cast<TfrxReportPage*>(O.get())) Pages.push_back(Page);
  return Pages;
}

std::vector<TfrxReportComponent*> TfrxReport::AllObjects() {
  std::vector<TfrxReportComponent*> List;
  for (const auto& O : Objects()) O->CollectAll(List);
  return List;
}

// The report keeps the bare pointer and never deletes it, so the dataset must outlive its use
// here. Null and repeated pointers are ignored.
void TfrxReport::AddDataSet(TfrxUserDataSet* ADataSet) {
  if (ADataSet && std::find(FDataSets.begin(), FDataSets.end(), ADataSet) == FDataSets.end())
    FDataSets.push_back(ADataSet);
}

// An empty name finds nothing, even if a dataset has no name; of two equal names the one added
// first wins.
TfrxUserDataSet* TfrxReport::FindDataSet(const QString& AUserName) const {
  if (AUserName.isEmpty()) return nullptr;
  for (TfrxUserDataSet* D : FDataSets)
    if (D->UserName() == AUserName) return D;
  return nullptr;
}

void TfrxReport::SetEndlessPages() {
  for (TfrxReportComponent* O : AllObjects()) {
    if (auto* Page = dynamic_cast<TfrxReportPage*>(O)) {
      Page->SetEndlessHeight(true);
      Page->SetEndlessWidth(true);
    } else if (auto* Band = dynamic_cast<TfrxBand*>(O)) {
      if (Band->Kind() == TfrxBandKind::Header) Band->SetReprintOnNewPage(false);
      if (Band->Kind() == TfrxBandKind::ReportSummary) Band->SetVisible(false);
    } else if (auto* Cross = dynamic_cast<TfrxCrossView*>(O)) {
      Cross->SetRepeatHeaders(false);
    }
  }
}

QVariant TfrxReport::NameValue(const QString& AName) {
  // Engine names come first, so OnGetValue is not asked for them and cannot change them.
  if (AName == u"Page#") return FPageNumber;
  if (AName == u"Date") return QDate::currentDate();
  if (AName == u"Time") return QTime::currentTime().toString(u"hh:mm:ss");
  QVariant Value;
  if (OnGetValue) OnGetValue(AName, Value);
  return Value;
}

// Text that does not parse, or that leaves a name in Context.Unknown, is looked up once more as
// one whole name; so a variable whose name the parser cannot read can still get its value.
QVariant TfrxReport::Calc(const QString& AExpression) {
  struct TContext final : TfrxExpressionContext {
    TfrxReport& Report;
    explicit TContext(TfrxReport& AReport) : Report(AReport) {}
    QVariant FieldValue(const QString& ADataSet, const QString& AField, bool& AKnown) override {
      TfrxUserDataSet* DataSet = Report.FindDataSet(ADataSet);
      AKnown = DataSet != nullptr;
      // A dataset at its end still counts as known; its field is just empty.
      return DataSet && !DataSet->Eof() ? DataSet->Value(AField) : QVariant();
    }
    QVariant NameValue(const QString& AName, bool& AKnown) override {
      QVariant Value = Report.NameValue(AName);
      AKnown = Value.isValid();
      return Value;
    }
    QVariant AggregateValue(const TfrxAggregateCall&) override { return {}; }
  } Context(*this);
  QString Error;
  const auto Expression = TfrxExpression::Parse(AExpression.trimmed(), Error);
  if (!Expression) return NameValue(AExpression.trimmed());
  const QVariant Value = Expression->Evaluate(Context);
  return Context.Unknown.isEmpty() ? Value : NameValue(AExpression.trimmed());
}

QString TfrxPreparedReport::PageText(int APage) const {
  if (APage < 0 || APage >= PageCount()) return {};
  std::vector<const TfrxPreparedBox*> Boxes;
  for (const auto& B : Pages[APage].Boxes)
    if (B.Kind == TfrxPreparedBox::TKind::Text && !B.Text.isEmpty()) Boxes.push_back(&B);
  // Reading order: with boxes at (top 10, left 50), (10, 5) and (0, 80) the third comes first,
  // then left 5, then left 50; boxes at the same place keep their page order.
  std::stable_sort(Boxes.begin(), Boxes.end(), [](const TfrxPreparedBox* A, const TfrxPreparedBox* B) {
    if (A->Rect.top() != B->Rect.top()) return A->Rect.top() < B->Rect.top();
    return A->Rect.left() < B->Rect.left();
  });
  QStringList Texts;
  for (const auto* B : Boxes) Texts.append(B->Text);
  return Texts.join(u'\n');
}
