#pragma once

// The expression language of memo texts: what stands between [ and ]. Parsed once per text, evaluated
// for every print against a context that answers fields, names and aggregates. Nothing here runs a
// script or reaches a database.
//
//   QString Error;
//   auto Expression = TfrxExpression::Parse(u"IIF(Rows.\"Count\" > 0, FormatFloat('0.00',
//   SUM(Rows.\"Count\")), '-')"_s, Error); QVariant Value = Expression->Evaluate(Context);   //
//   Context.Unknown names what could not be evaluated
//
// Grammar, loosest first: `or`; `and`; `not`; comparisons `= <> < > <= >=`; `+ -`; `* / div mod`; unary
// `-`; and the operands: numbers (a decimal point), texts in single quotes ('' for a quote), `(...)`,
// `Dataset."Field"`, names (letters, digits, `_`, `#`) and function calls. `+` adds two numbers (texts that
// read as numbers count) and otherwise joins texts. Functions: IIF(condition, then, else),
// FormatFloat(format, number), FormatDateTime(format, date), and the aggregates SUM(expr[, band]),
// COUNT([band]), AVG, MIN and MAX(expr[, band]).

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

struct TfrxExpressionNode;

// One aggregate call of an expression; the engine keeps its running value.
struct TfrxAggregateCall {
  enum class TKind { Sum, Count, Avg, Min, Max };
  TKind Kind = TKind::Sum;
  std::shared_ptr<const TfrxExpressionNode> Argument;  // none for COUNT
  QString BandName;                                    // the data band named in the call, or empty
};

class TfrxExpressionContext {
 public:
  virtual ~TfrxExpressionContext() = default;
  // Dataset."Field"; AKnown false when no such dataset is listed.
  virtual QVariant FieldValue(const QString& ADataSet, const QString& AField, bool& AKnown) = 0;
  // Engine names and variables; AKnown false when nobody answers.
  virtual QVariant NameValue(const QString& AName, bool& AKnown) = 0;
  // The value an aggregate call has reached (an empty value without rows).
  virtual QVariant AggregateValue(const TfrxAggregateCall& ACall) = 0;
  // The first name or part that could not be evaluated; the memo prints it as an unknown field.
  QString Unknown;
};

class TfrxExpression final {
 public:
  // Null with AError set when the text is not an expression of the language.
  static std::shared_ptr<const TfrxExpression> Parse(const QString& AText, QString& AError);

  QVariant Evaluate(TfrxExpressionContext& AContext) const;
  // Evaluates one node of this or another expression (an aggregate's argument).
  static QVariant EvaluateNode(const TfrxExpressionNode& ANode, TfrxExpressionContext& AContext);

  const QString& Text() const { return FText; }
  const std::vector<std::shared_ptr<TfrxAggregateCall>>& Aggregates() const { return FAggregates; }
  // Dataset and field of every Dataset."Field" outside aggregates.
  const std::vector<std::pair<QString, QString>>& Fields() const { return FFields; }
  // The expression is one name (a variable or an engine name) and nothing else.
  bool IsName() const;

 private:
  friend class TfrxExpressionParser;
  QString FText;
  std::shared_ptr<const TfrxExpressionNode> FRoot;
  std::vector<std::shared_ptr<TfrxAggregateCall>> FAggregates;
  std::vector<std::pair<QString, QString>> FFields;
};

// Number and date formats of templates (placeholders as in the README), with the decimal comma of the
// reports.
QString TfrxFormatFloat(const QString& AFormat, double AValue);
QString TfrxFormatDateTime(const QString& AFormat, const QDateTime& AValue);
