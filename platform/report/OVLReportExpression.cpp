/*
 * Parses report expressions into a tree and evaluates that tree against a TfrxExpressionContext,
 * with two formatters for numbers and dates at the end. TfrxExpression::Parse runs a recursive
 * descent parser, which also notes on the result the fields and aggregate calls it meets. The tree
 * is not changed afterwards: Evaluate walks it, asks the context for fields, names and aggregates,
 * and leaves the first unresolved piece of source in the context's Unknown. A syntax error gives a
 * null expression and a message, while a failure at evaluation gives an empty value.
 */
#include "platform/report/OVLReportExpression.h"

#include "platform/report/OVLReportValues.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

// One node of the tree; Kind decides which members carry meaning. Not and Negate have one
// argument, Binary and the two format kinds two, Iif three. EvaluateNode indexes Arguments without
// checking, so a new kind must have its count enforced in the parser.
struct TfrxExpressionNode {
  enum class TKind { Literal, Field, Name, Negate, Not, Binary, Iif, FormatFloat, FormatDateTime, Aggregate };
  enum class TOperator {
    Or,
    And,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Add,
    Subtract,
    Multiply,
    Divide,
    Div,
    Mod
  };
  TKind Kind = TKind::Literal;
  TOperator Operator = TOperator::Add;
  QVariant Value;  // literal
  // A Field node fills both; a Name node fills Name alone.
  QString DataSet, Name;
  QString Source;  // the text it came from, for the message on an unknown part
  std::vector<std::shared_ptr<const TfrxExpressionNode>> Arguments;
  // The same object that stands in the expression's FAggregates, so a context can match a node to
  // the call it collected earlier. The summed expression hangs on the call, not in Arguments.
  std::shared_ptr<const TfrxAggregateCall> Aggregate;
};

using TNode = TfrxExpressionNode;
using TNodePtr = std::shared_ptr<const TfrxExpressionNode>;

// One method per precedence level, loosest first: Or, And, Not, Comparison, Additive,
// Multiplicative, Unary, Primary. Each calls the next tighter one for its operands and leaves the
// cursor behind what it consumed. A parser serves one text, since the cursor is never reset.
class TfrxExpressionParser {
 public:
  TfrxExpressionParser(const QString& AText, TfrxExpression& AResult) : FText(AText), FResult(AResult) {}

  // The grammar methods either return a node or throw, so null here means failure and AError is
  // then set. Text left after a complete expression is an error too: "1 2" stops at the 2.
  TNodePtr Run(QString& AError) {
    try {
      TNodePtr Root = Or();
      Skip();
      if (FAt < FText.size()) Fail(u"лишний текст «%1»"_s.arg(FText.mid(FAt)));
      return Root;
    } catch (const QString& AMessage) {
      AError = AMessage;
      return nullptr;
    }
  }

 private:
  // Held by reference, so the text must outlive the parser; Parse uses it up within one statement.
  const QString& FText;
  TfrxExpression& FResult;
  qsizetype FAt = 0;
  // Nonzero while the arguments of an aggregate are being parsed. It bars nested aggregates and
  // keeps their fields out of FFields.
  int FInAggregate = 0;

  // Throws a QString, the one type Run catches; an exception of another type would leave Parse.
  [[noreturn]] static void Fail(const QString& AMessage) { throw AMessage; }

  void Skip() {
    while (FAt < FText.size() && FText[FAt].isSpace()) ++FAt;
  }
  bool IsNameChar(QChar C) const { return C.isLetterOrNumber() || C == u'_' || C == u'#'; }
  // A keyword or a symbol at the cursor; keywords must end there.
  bool Take(QStringView AToken) {
    // Spaces are skipped even when the token then doesn't match, so a failed Take may still move
    // the cursor. Node sources are trimmed for that reason.
    Skip();
    if (FText.mid(FAt, AToken.size()).compare(AToken, Qt::CaseInsensitive) != 0) return false;
    const qsizetype End = FAt + AToken.size();
    // Without this the name "order" would be read as the operator "or" followed by "der".
    if (AToken.front().isLetter() && End < FText.size() && IsNameChar(FText[End])) return false;
    FAt = End;
    return true;
  }
  void Expect(QStringView AToken) {
    if (!Take(AToken)) Fail(u"ожидается «%1»"_s.arg(AToken));
  }

  // Source is cut from AFrom up to the cursor, so call this only after the node's whole text has
  // been consumed.
  TNodePtr Make(TNode::TKind AKind, std::vector<TNodePtr> AArguments, qsizetype AFrom) {
    auto Node = std::make_shared<TNode>();
    Node->Kind = AKind;
    Node->Arguments = std::move(AArguments);
    Node->Source = FText.mid(AFrom, FAt - AFrom).trimmed();
    return Node;
  }
  TNodePtr Binary(TNode::TOperator AOperator, TNodePtr ALeft, TNodePtr ARight, qsizetype AFrom) {
    // Casting const away is legal because Make created the object as non-const and nobody else
    // holds it yet.
    auto Node = std::const_pointer_cast<TNode>(
        Make(TNode::TKind::Binary, {std::move(ALeft), std::move(ARight)}, AFrom));
    Node->Operator = AOperator;
    return Node;
  }

  TNodePtr Or() {
    // Taken before the left operand, so in "a or b or c" the outer node's source covers the whole
    // chain and not just its last part.
    const qsizetype From = FAt;
    TNodePtr Left = And();
    while (Take(u"or")) Left = Binary(TNode::TOperator::Or, Left, And(), From);
    return Left;
  }
  TNodePtr And() {
    const qsizetype From = FAt;
    TNodePtr Left = Not();
    while (Take(u"and")) Left = Binary(TNode::TOperator::And, Left, Not(), From);
    return Left;
  }
  // Sits above Comparison, so "not A = 1" means not (A = 1), unlike Pascal, where not binds
  // tightest. The recursion allows "not not A".
  TNodePtr Not() {
    const qsizetype From = FAt;
    if (Take(u"not")) return Make(TNode::TKind::Not, {Not()}, From);
    return Comparison();
  }
  TNodePtr Comparison() {
    const qsizetype From = FAt;
    TNodePtr Left = Additive();
    // Two-character signs come before their prefixes: were "<" tried first, "<=" would leave a
    // stray "=" for the right operand.
    static const std::pair<QStringView, TNode::TOperator> Operators[] = {
        {u"<>", TNode::TOperator::NotEqual},     {u"<=", TNode::TOperator::LessEqual},
        {u">=", TNode::TOperator::GreaterEqual}, {u"=", TNode::TOperator::Equal},
        {u"<", TNode::TOperator::Less},          {u">", TNode::TOperator::Greater}};
    // One comparison at most, with no loop: in "1 < 2 < 3" the second "<" remains unread and Run
    // rejects it. Parentheses are needed to compare a comparison.
    for (const auto& [Token, Operator] : Operators)
      if (Take(Token)) return Binary(Operator, Left, Additive(), From);
    return Left;
  }
  TNodePtr Additive() {
    const qsizetype From = FAt;
    TNodePtr Left = Multiplicative();
    // The loop makes the operators left-associative: 10 - 3 - 2 becomes (10 - 3) - 2 = 5.
    // Recursing on the right would give 9.
    for (;;) {
      if (Take(u"+"))
        Left = Binary(TNode::TOperator::Add, Left, Multiplicative(), From);
      else if (Take(u"-"))
        Left = Binary(TNode::TOperator::Subtract, Left, Multiplicative(), From);
      else
        return Left;
    }
  }
  TNodePtr Multiplicative() {
    const qsizetype From = FAt;
    TNodePtr Left = Unary();
    for (;;) {
      if (Take(u"*"))
        Left = Binary(TNode::TOperator::Multiply, Left, Unary(), From);
      else if (Take(u"/"))
        Left = Binary(TNode::TOperator::Divide, Left, Unary(), From);
      else if (Take(u"div"))
        Left = Binary(TNode::TOperator::Div, Left, Unary(), From);
      else if (Take(u"mod"))
        Left = Binary(TNode::TOperator::Mod, Left, Unary(), From);
      else
        return Left;
    }
  }
  // Binds tighter than the multiplicative operators, so -7 mod 2 is (-7) mod 2. A plus adds no
  // node, hence no check that its operand is a number.
  TNodePtr Unary() {
    const qsizetype From = FAt;
    if (Take(u"-")) return Make(TNode::TKind::Negate, {Unary()}, From);
    if (Take(u"+")) return Unary();
    return Primary();
  }

  TNodePtr Literal(QVariant AValue, qsizetype AFrom) {
    auto Node = std::const_pointer_cast<TNode>(Make(TNode::TKind::Literal, {}, AFrom));
    Node->Value = std::move(AValue);
    return Node;
  }

  TNodePtr Primary() {
    Skip();
    const qsizetype From = FAt;
    if (FAt >= FText.size()) Fail(u"выражение обрывается"_s);
    const QChar C = FText[FAt];
    if (C == u'(') {
      ++FAt;
      TNodePtr Inner = Or();
      Expect(u")");
      return Inner;
    }
    if (C == u'\'') {
      QString Text;
      // Two quotes in a row stand for one: 'it''s' gives it's. On such a pair the cursor steps
      // over the first quote here and over the second in the loop header.
      for (++FAt;; ++FAt) {
        if (FAt >= FText.size()) Fail(u"не закрыта кавычка"_s);
        if (FText[FAt] == u'\'') {
          if (FAt + 1 < FText.size() && FText[FAt + 1] == u'\'') {
            Text += u'\'';
            ++FAt;
            continue;
          }
          ++FAt;
          break;
        }
        Text += FText[FAt];
      }
      return Literal(Text, From);
    }
    if (C.isDigit()) {
      while (FAt < FText.size() && FText[FAt].isDigit()) ++FAt;
      bool Fraction = false;
      // The point belongs to the number only when a digit follows, so "1." leaves the point
      // unread. A decimal comma isn't accepted, as commas separate arguments.
      if (FAt + 1 < FText.size() && FText[FAt] == u'.' && FText[FAt + 1].isDigit()) {
        Fraction = true;
        for (++FAt; FAt < FText.size() && FText[FAt].isDigit();) ++FAt;
      }
      const QString Digits = FText.mid(From, FAt - From);
      // Up to 15 digits the value fits qlonglong and is also exact as a double; longer runs become
      // doubles. Whole literals keep arithmetic on integers in EvaluateNode.
      if (Fraction || Digits.size() > 15) return Literal(Digits.toDouble(), From);
      return Literal(Digits.toLongLong(), From);
    }
    if (!IsNameChar(C)) Fail(u"неожиданный знак «%1»"_s.arg(C));
    while (FAt < FText.size() && IsNameChar(FText[FAt])) ++FAt;
    const QString Name = FText.mid(From, FAt - From);
    Skip();
    // Dataset."Field"
    if (FAt + 1 < FText.size() && FText[FAt] == u'.' && FText[FAt + 1] == u'"') {
      // The field name is taken as it stands up to the next quote, so it may hold spaces but no
      // quote. Spaces may precede the point but not follow it.
      const qsizetype Close = FText.indexOf(u'"', FAt + 2);
      if (Close < 0) Fail(u"не закрыта кавычка"_s);
      const QString Field = FText.mid(FAt + 2, Close - FAt - 2);
      FAt = Close + 1;
      auto Node = std::const_pointer_cast<TNode>(Make(TNode::TKind::Field, {}, From));
      Node->DataSet = Name;
      Node->Name = Field;
      // Fields inside an aggregate are left out here, since they are reached through the call's
      // Argument. Repeated fields are added again each time.
      if (!FInAggregate) FResult.FFields.emplace_back(Name, Field);
      return Node;
    }
    if (FAt < FText.size() && FText[FAt] == u'(') return Call(Name, From);
    auto Node = std::const_pointer_cast<TNode>(Make(TNode::TKind::Name, {}, From));
    Node->Name = Name;
    return Node;
  }

  TNodePtr Call(const QString& AName, qsizetype AFrom) {
    ++FAt;  // (
    static const QHash<QString, TfrxAggregateCall::TKind> Aggregates = {
        {u"SUM"_s, TfrxAggregateCall::TKind::Sum},
        {u"COUNT"_s, TfrxAggregateCall::TKind::Count},
        {u"AVG"_s, TfrxAggregateCall::TKind::Avg},
        {u"MIN"_s, TfrxAggregateCall::TKind::Min},
        {u"MAX"_s, TfrxAggregateCall::TKind::Max}};
    const QString Upper = AName.toUpper();
    const auto Aggregate = Aggregates.constFind(Upper);
    if (Aggregate != Aggregates.constEnd()) {
      // Refused before the inner arguments are read. The counter isn't restored on a throw, which
      // does no harm because the parser ends with it.
      if (FInAggregate) Fail(u"агрегатная функция внутри агрегатной"_s);
      ++FInAggregate;
      std::vector<TNodePtr> Arguments = ArgumentList();
      --FInAggregate;
      auto Call = std::make_shared<TfrxAggregateCall>();
      Call->Kind = Aggregate.value();
      // The band is the last argument when it is a bare name (COUNT's only one).
      const size_t Expressions = Call->Kind == TfrxAggregateCall::TKind::Count ? 0 : 1;
      // SUM(A, B) takes B as the band and A as the argument, but SUM(A) has no surplus argument,
      // so A is what gets summed. COUNT(B) names a band and COUNT() leaves BandName empty.
      if (Arguments.size() > Expressions) {
        if (Arguments.back()->Kind != TNode::TKind::Name || Arguments.size() > Expressions + 1)
          Fail(u"%1: лишние аргументы"_s.arg(AName));
        Call->BandName = Arguments.back()->Name;
        Arguments.pop_back();
      }
      if (Arguments.size() != Expressions) Fail(u"%1: не задано выражение"_s.arg(AName));
      if (Expressions) Call->Argument = Arguments.front();
      // Recorded at parse time, so aggregates in both branches of an IIF are listed even though
      // evaluation takes only one.
      FResult.FAggregates.push_back(Call);
      auto Node = std::const_pointer_cast<TNode>(Make(TNode::TKind::Aggregate, {}, AFrom));
      Node->Aggregate = std::move(Call);
      return Node;
    }
    // Arguments are parsed before the name is looked up, so a syntax error inside them is reported
    // ahead of an unknown function.
    std::vector<TNodePtr> Arguments = ArgumentList();
    struct TFunction {
      TNode::TKind Kind;
      size_t Count;
    };
    static const QHash<QString, TFunction> Functions = {
        {u"IIF"_s, {TNode::TKind::Iif, 3}},
        {u"FORMATFLOAT"_s, {TNode::TKind::FormatFloat, 2}},
        {u"FORMATDATETIME"_s, {TNode::TKind::FormatDateTime, 2}}};
    const auto Function = Functions.constFind(Upper);
    if (Function == Functions.constEnd()) Fail(u"неизвестная функция %1"_s.arg(AName));
    // EvaluateNode relies on this count when it indexes Arguments.
    if (Arguments.size() != Function->Count)
      Fail(u"%1: нужно аргументов: %2"_s.arg(AName).arg(Function->Count));
    return Make(Function->Kind, std::move(Arguments), AFrom);
  }

  // Starts just behind the opening parenthesis and consumes the closing one. An empty list is
  // allowed, but "(a,)" fails, because after a comma Or needs an operand.
  std::vector<TNodePtr> ArgumentList() {
    std::vector<TNodePtr> Arguments;
    if (Take(u")")) return Arguments;
    for (;;) {
      Arguments.push_back(Or());
      if (Take(u")")) return Arguments;
      Expect(u",");
    }
  }
};

// AError is empty on success. On failure the half-filled result, with any fields already
// collected, is dropped and null is returned.
std::shared_ptr<const TfrxExpression> TfrxExpression::Parse(const QString& AText, QString& AError) {
  auto Result = std::make_shared<TfrxExpression>();
  Result->FText = AText;
  AError.clear();
  Result->FRoot = TfrxExpressionParser(AText, *Result).Run(AError);
  if (!Result->FRoot) return nullptr;
  return Result;
}

bool TfrxExpression::IsName() const { return FRoot && FRoot->Kind == TNode::TKind::Name; }

QVariant TfrxExpression::Evaluate(TfrxExpressionContext& AContext) const {
  return EvaluateNode(*FRoot, AContext);
}

namespace {

// Empty text and "False" in any case are false; other text that isn't a number is true.
bool Truth(const QVariant& AValue) {
  if (AValue.typeId() == QMetaType::Bool) return AValue.toBool();
  double Number;
  if (TfrxToNumber(AValue, Number)) return Number != 0;
  const QString Text = AValue.toString();
  return !Text.isEmpty() && Text.compare(u"False", Qt::CaseInsensitive) != 0;
}

// Goes by the stored type and not the value: a double 2.0 isn't whole, so 2.0 + 1 is computed in
// doubles.
bool IsWhole(const QVariant& AValue) {
  return TfrxIsNumberType(AValue) && AValue.typeId() != QMetaType::Double &&
         AValue.typeId() != QMetaType::Float;
}

// A date without a time becomes the start of that day, whether it comes as QDate or as text, so
// the two compare equal. Text in none of the three formats gives an invalid QDateTime.
QDateTime ToDateTime(const QVariant& AValue) {
  if (AValue.typeId() == QMetaType::QDateTime) return AValue.toDateTime();
  if (AValue.typeId() == QMetaType::QDate) return AValue.toDate().startOfDay();
  const QString Text = AValue.toString().trimmed();
  for (const QString& Format : {u"dd.MM.yyyy hh:mm:ss"_s, u"dd.MM.yyyy hh:mm"_s, u"dd.MM.yyyy"_s}) {
    const QDateTime Value = QDateTime::fromString(Text, Format);
    if (Value.isValid()) return Value;
  }
  return {};
}

// -1, 0, 1; numbers as numbers, dates as dates, the rest as texts.
int Compare(const QVariant& A, const QVariant& B) {
  double X, Y;
  if (TfrxToNumber(A, X) && TfrxToNumber(B, Y)) return X < Y ? -1 : X > Y ? 1 : 0;
  const bool DateA = A.typeId() == QMetaType::QDate || A.typeId() == QMetaType::QDateTime;
  const bool DateB = B.typeId() == QMetaType::QDate || B.typeId() == QMetaType::QDateTime;
  // At least one side must hold a date type; the other may be text that ToDateTime can read. If
  // either fails to convert, both are compared as case-sensitive text.
  if (DateA || DateB) {
    const QDateTime P = ToDateTime(A), Q = ToDateTime(B);
    if (P.isValid() && Q.isValid()) return P < Q ? -1 : P > Q ? 1 : 0;
  }
  const int C = QString::compare(TfrxValueToText(A), TfrxValueToText(B));
  return C < 0 ? -1 : C > 0 ? 1 : 0;
}

QVariant Unknown(TfrxExpressionContext& AContext, const QString& ASource) {
  // Only the first source is kept. Evaluation goes on with an empty value, and the operators
  // around it may report as well; the innermost cause must not be overwritten. Nothing here clears
  // Unknown, so a context reused for another expression carries it along.
  if (AContext.Unknown.isEmpty()) AContext.Unknown = ASource;
  return {};
}

}  // namespace

QVariant TfrxExpression::EvaluateNode(const TfrxExpressionNode& ANode, TfrxExpressionContext& AContext) {
  using TOp = TNode::TOperator;
  switch (ANode.Kind) {
    case TNode::TKind::Literal:
      return ANode.Value;
    case TNode::TKind::Field: {
      bool Known = true;
      QVariant Value = AContext.FieldValue(ANode.DataSet, ANode.Name, Known);
      return Known ? Value : Unknown(AContext, ANode.Source);
    }
    case TNode::TKind::Name: {
      bool Known = true;
      QVariant Value = AContext.NameValue(ANode.Name, Known);
      return Known ? Value : Unknown(AContext, ANode.Source);
    }
    case TNode::TKind::Aggregate:
      return AContext.AggregateValue(*ANode.Aggregate);
    case TNode::TKind::Not:
      return !Truth(EvaluateNode(*ANode.Arguments[0], AContext));
    case TNode::TKind::Negate: {
      const QVariant Value = EvaluateNode(*ANode.Arguments[0], AContext);
      // Integers are negated as integers, so the result still counts as whole in later arithmetic.
      if (IsWhole(Value)) return -Value.toLongLong();
      double Number;
      if (TfrxToNumber(Value, Number)) return -Number;
      return Unknown(AContext, ANode.Source);
    }
    case TNode::TKind::Iif:
      // Only the chosen branch is evaluated: IIF(B = 0, 0, A / B) never divides by zero and
      // reports nothing from the branch it skips.
      return EvaluateNode(*ANode.Arguments[Truth(EvaluateNode(*ANode.Arguments[0], AContext)) ? 1 : 2],
                          AContext);
    case TNode::TKind::FormatFloat: {
      const QString Format = EvaluateNode(*ANode.Arguments[0], AContext).toString();
      const QVariant Value = EvaluateNode(*ANode.Arguments[1], AContext);
      double Number;
      if (!TfrxToNumber(Value, Number)) {
        // A missing or blank value formats as blank text and isn't reported; only non-blank text
        // that is no number is.
        if (!Value.isValid() || TfrxValueToText(Value).trimmed().isEmpty()) return QString();
        return Unknown(AContext, ANode.Source);
      }
      return TfrxFormatFloat(Format, Number);
    }
    case TNode::TKind::FormatDateTime: {
      const QString Format = EvaluateNode(*ANode.Arguments[0], AContext).toString();
      const QVariant Value = EvaluateNode(*ANode.Arguments[1], AContext);
      if (!Value.isValid() || TfrxValueToText(Value).trimmed().isEmpty()) return QString();
      const QDateTime Date = ToDateTime(Value);
      if (!Date.isValid()) return Unknown(AContext, ANode.Source);
      return TfrxFormatDateTime(Format, Date);
    }
    case TNode::TKind::Binary:
      break;
  }
  // And and Or are handled before both operands are evaluated, so the right side is skipped once
  // the left decides: "B <> 0 and A / B > 1" is fine for B = 0.
  if (ANode.Operator == TOp::And)
    return Truth(EvaluateNode(*ANode.Arguments[0], AContext)) &&
           Truth(EvaluateNode(*ANode.Arguments[1], AContext));
  if (ANode.Operator == TOp::Or)
    return Truth(EvaluateNode(*ANode.Arguments[0], AContext)) ||
           Truth(EvaluateNode(*ANode.Arguments[1], AContext));
  const QVariant A = EvaluateNode(*ANode.Arguments[0], AContext);
  const QVariant B = EvaluateNode(*ANode.Arguments[1], AContext);
  switch (ANode.Operator) {
    case TOp::Equal:
      return Compare(A, B) == 0;
    case TOp::NotEqual:
      return Compare(A, B) != 0;
    case TOp::Less:
      return Compare(A, B) < 0;
    case TOp::Greater:
      return Compare(A, B) > 0;
    case TOp::LessEqual:
      return Compare(A, B) <= 0;
    case TOp::GreaterEqual:
      return Compare(A, B) >= 0;
    default:
      break;
  }
  double X = 0, Y = 0;
  const bool Numbers = TfrxToNumber(A, X) && TfrxToNumber(B, Y);
  // Plus joins texts as soon as one side isn't a number. The other operators report such operands
  // as unknown.
  if (ANode.Operator == TOp::Add && !Numbers) {
    if (!A.isValid() && !B.isValid()) return {};
    return QString(TfrxValueToText(A) + TfrxValueToText(B));
  }
  if (!Numbers) return Unknown(AContext, ANode.Source);
  const bool Whole = IsWhole(A) && IsWhole(B);
  // Used only when Whole holds; for other operands these conversions are ignored and X and Y
  // count.
  const qlonglong P = A.toLongLong(), Q = B.toLongLong();
  switch (ANode.Operator) {
    case TOp::Add:
      return Whole ? QVariant(P + Q) : QVariant(X + Y);
    case TOp::Subtract:
      return Whole ? QVariant(P - Q) : QVariant(X - Y);
    case TOp::Multiply:
      return Whole ? QVariant(P * Q) : QVariant(X * Y);
    case TOp::Divide:
      // Always a double, even for integers: 7 / 2 is 3.5, and 7 div 2 is 3.
      return Y == 0 ? Unknown(AContext, ANode.Source) : QVariant(X / Y);
    case TOp::Div:
      // Both operands are cut to integers first, so the test is on the cut divisor: 5 div 0.5
      // would divide by 0 and is reported. Results round toward zero: -7 div 2 is -3 and -7 mod 2
      // is -1.
      if (qlonglong(Y) == 0) return Unknown(AContext, ANode.Source);
      return qlonglong(X) / qlonglong(Y);
    case TOp::Mod:
      if (qlonglong(Y) == 0) return Unknown(AContext, ANode.Source);
      return qlonglong(X) % qlonglong(Y);
    default:
      return {};
  }
}

// With "#,##0.00" the value 1234567.891 is rounded to 1234567.89, grouped by no-break spaces and
// joined with a comma: 1 234 567,89.
QString TfrxFormatFloat(const QString& AFormat, double AValue) {
  // Sections: positive;negative;zero.
  const QStringList Sections = AFormat.split(u';');
  QString Format = Sections.value(0);
  bool Negative = AValue < 0;
  // A negative section brings its own mark, so the minus is dropped: -5 with "0.00;(0.00)" gives
  // (5,00). An empty section falls back to the first one, sign included.
  if (Negative && Sections.size() > 1 && !Sections[1].isEmpty()) {
    Format = Sections[1];
    AValue = -AValue;
    Negative = false;
  }
  if (AValue == 0 && Sections.size() > 2 && !Sections[2].isEmpty()) Format = Sections[2];
  if (!std::isfinite(AValue)) return TfrxFormatNumber(AValue);
  // Literal text around the digit placeholders stays as it is.
  qsizetype First = -1, Last = -1;
  for (qsizetype I = 0; I < Format.size(); ++I)
    if (Format[I] == u'0' || Format[I] == u'#' || Format[I] == u'.' || Format[I] == u',') {
      if (First < 0) First = I;
      Last = I;
    }
  // A section without placeholders is the whole answer: "0.00;;-" shows zero as a dash.
  if (First < 0) return Format;
  // In "N 0.00 kg" the pattern is characters 2 to 5, leaving "N " in front and " kg" behind.
  const QString Pattern = Format.mid(First, Last - First + 1);
  const qsizetype Point = Pattern.indexOf(u'.');
  const QString IntegerPart = Point < 0 ? Pattern : Pattern.left(Point);
  const QString FractionPart = Point < 0 ? QString() : Pattern.mid(Point + 1);
  // Zeros are decimals that must appear, "#" those that may: "0.0#" gives 2,5 for 2.5 and 2,0 for
  // 2.
  const int MinDecimals = int(FractionPart.count(u'0'));
  const int MaxDecimals = int(FractionPart.count(u'0') + FractionPart.count(u'#'));
  const int MinDigits = int(IntegerPart.count(u'0'));
  const bool Thousands = IntegerPart.contains(u',');
  QString Digits = QString::number(std::fabs(AValue), 'f', MaxDecimals);
  QString Whole = Digits.section(u'.', 0, 0), Fraction = Digits.section(u'.', 1);
  while (Fraction.size() > MinDecimals && Fraction.endsWith(u'0')) Fraction.chop(1);
  // Without a "0" before the point the lone zero goes: "#.##" shows 0.5 as ",5". If nothing
  // remains at all, a "0" is put back below.
  if (Whole == u"0" && MinDigits == 0) Whole.clear();
  while (Whole.size() < MinDigits) Whole.prepend(u'0');
  if (Thousands)
    for (qsizetype I = Whole.size() - 3; I > 0; I -= 3) Whole.insert(I, QChar(0x00A0));
  QString Number = Whole;
  if (!Fraction.isEmpty()) Number += u',' + Fraction;
  if (Number.isEmpty()) Number = u"0"_s;
  // A value that rounds to zero gets no minus: -0.001 with "0.00" gives 0,00. The test looks at
  // the finished digits, since AValue itself isn't zero.
  const bool Zero = Number.count(u'0') + Number.count(u',') + Number.count(QChar(0x00A0)) == Number.size();
  if (Negative && !Zero) Number.prepend(u'-');
  return Format.left(First) + Number + Format.mid(Last + 1);
}

QString TfrxFormatDateTime(const QString& AFormat, const QDateTime& AValue) {
  static const QLocale Russian(QLocale::Russian, QLocale::Russia);
  const QDate Date = AValue.date();
  const QTime Time = AValue.time();
  QString Result;
  // Set after an hour, so that a following m or mm means minutes. Letters are matched without
  // regard to case, so "MM" can't tell months apart from minutes.
  bool AfterHour = false;
  qsizetype I = 0;
  auto Run = [&](QChar AChar) {
    qsizetype N = 0;
    while (I + N < AFormat.size() && AFormat[I + N].toLower() == AChar) ++N;
    return N;
  };
  auto Two = [](int ANumber) { return QString::number(ANumber).rightJustified(2, u'0'); };
  while (I < AFormat.size()) {
    const QChar C = AFormat[I].toLower();
    if (AFormat[I] == u'\'' || AFormat[I] == u'"') {
      const qsizetype Close = AFormat.indexOf(AFormat[I], I + 1);
      // An unclosed quote takes the rest of the format as literal text.
      const qsizetype End = Close < 0 ? AFormat.size() : Close;
      Result += AFormat.mid(I + 1, End - I - 1);
      I = End + 1;
      // Skips the AfterHour update, so quoted text keeps it: in "hh' ч 'mm" mm is minutes, while
      // the unquoted letter in "hh ч mm" makes it the month.
      continue;
    }
    qsizetype N = 1;
    if (C == u'y') {
      N = Run(u'y');
      Result += N <= 2 ? Two(Date.year() % 100) : QString::number(Date.year());
    } else if (C == u'm') {
      N = Run(u'm');
      // Three or more letters give a month name even right after an hour.
      if (AfterHour && N <= 2)
        Result += N == 2 ? Two(Time.minute()) : QString::number(Time.minute());
      else
        Result += N == 1   ? QString::number(Date.month())
                  : N == 2 ? Two(Date.month())
                  : N == 3 ? Russian.monthName(Date.month(), QLocale::ShortFormat)
                           : Russian.monthName(Date.month(), QLocale::LongFormat);
    } else if (C == u'd') {
      N = Run(u'd');
      Result += N == 1   ? QString::number(Date.day())
                : N == 2 ? Two(Date.day())
                : N == 3 ? Russian.dayName(Date.dayOfWeek(), QLocale::ShortFormat)
                         : Russian.dayName(Date.dayOfWeek(), QLocale::LongFormat);
    } else if (C == u'h') {
      N = Run(u'h');
      Result += N == 1 ? QString::number(Time.hour()) : Two(Time.hour());
    } else if (C == u'n') {
      N = Run(u'n');
      Result += N == 1 ? QString::number(Time.minute()) : Two(Time.minute());
    } else if (C == u's') {
      N = Run(u's');
      Result += N == 1 ? QString::number(Time.second()) : Two(Time.second());
    } else if (C == u'z') {
      N = Run(u'z');
      Result += N == 1 ? QString::number(Time.msec()) : QString::number(Time.msec()).rightJustified(3, u'0');
    } else {
      Result += AFormat[I];
    }
    if (C == u'h')
      AfterHour = true;
    else if (C.isLetter())
      AfterHour = false;
    I += N;
  }
  return Result;
}
