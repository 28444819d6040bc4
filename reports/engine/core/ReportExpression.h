#pragma once
// The expression language of report templates:
//   literals     'text' ('' for a quote inside), 12, 3.5, True, False
//   names        variables and the report's own values (Line, Line#, Page, Page#, TotalPages,
//                Date, Time), without regard to case; <NAME> is the same as NAME
//   fields       <ds."FIELD"> or ds."FIELD": a field of the current row of a bound data set
//   calls        NAME(arg, ...): built-in functions, the sums SUM/COUNT/AVG/MIN/MAX over a data
//                band (SUM(<ds."QTY">, MasterData1)), and the functions the program registers
//   operators    + - * / div mod, = <> < > <= >=, and or not, parentheses
// A memo's text mixes plain text with expressions in square brackets.
#include "platform/core/QorError.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace rpt {

// The text as a literal of the expression language: between quotes, each quote inside doubled,
// so that text a user typed is shown as typed and never read as an expression.
QString TextLiteral(const QString &text);

struct ExprNode
{
    enum class Type { Literal, Name, Field, Call, Unary, Binary };
    Type type = Type::Literal;
    QVariant value;     // literal
    QString name;       // name, function (upper case), operator, or data set of a field
    QString field;      // field of a data set
    std::vector<std::unique_ptr<ExprNode>> args;
    int depth = 1;      // the levels of the tree from this node down
    bool IsAggregate() const;
};

// How deep an expression may nest, by parentheses, calls, signs or a chain of operators: the
// parser and the evaluator go down one level of the machine's stack for each.
constexpr int MaxExpressionDepth = 128;

// An expression nested deeper than MaxExpressionDepth; the preparer names the object it belongs to.
class ExpressionTooDeep : public qor::Error
{
public:
    explicit ExpressionTooDeep(const QString &expression);
    // The message naming the object the expression belongs to.
    QString TextFor(const QString &objectName) const;

private:
    QString m_excerpt;
};

// What an expression reads while it is evaluated.
class ExprContext
{
public:
    virtual ~ExprContext() = default;
    // A variable or the report's own value; sets found when the name is known.
    virtual QVariant Name(const QString &name, bool &found) = 0;
    virtual QVariant Field(const QString &dataSet, const QString &field) = 0;
    // A function the program registered; sets handled when it is one.
    virtual QVariant Function(const QString &upperName, const QVariantList &args, bool &handled) = 0;
    virtual QVariant Aggregate(const ExprNode &node) = 0;
};

// Parses one expression; throws qor::Error naming the expression when it is not well formed,
// ExpressionTooDeep when it nests too deep.
std::unique_ptr<ExprNode> ParseExpression(const QString &text);
// Parses when the text is one well-formed expression; null otherwise (a text nested too deep
// still throws ExpressionTooDeep: it is never taken for plain text).
std::unique_ptr<ExprNode> TryParseExpression(const QString &text);

QVariant Evaluate(const ExprNode &node, ExprContext &context);

// A memo text split into plain parts and expressions.
struct TextPart
{
    QString literal;
    std::shared_ptr<ExprNode> expression;   // null for a plain part
};
std::vector<TextPart> SplitMemoText(const QString &text);

// Calls every aggregate node of the tree.
void ForEachAggregate(const ExprNode &node, const std::function<void(const ExprNode &)> &visit);

// Values as the operators see them.
bool IsNumeric(const QVariant &v);
double ToNumber(const QVariant &v);

} // namespace rpt
