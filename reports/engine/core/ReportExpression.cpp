/*
 * Turns the text of a print template's expressions into a tree of ExprNode and works out the
 * tree's value. The parser reads one token ahead and goes down through one method per level of
 * precedence; Evaluate then walks the tree, asking the ExprContext for fields, variables,
 * aggregates and the report's own functions. SplitMemoText uses the same parser for the bracketed
 * parts of a memo's text. Syntax errors and failures of evaluation are thrown as qor::Error, and
 * nesting past MaxExpressionDepth as its subclass ExpressionTooDeep, which TryParseExpression lets
 * through.
 */
#include "reports/engine/core/ReportExpression.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/ReportFunctions.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace rpt {

namespace {

// One lexical unit. A String came in single quotes and a Quoted in double quotes, both held
// without their quotes; number and integer are set for a Number only. A fresh Token is an End,
// which is what Advance leaves when the text runs out.
struct Token
{
    enum class Kind { End, Number, String, Ident, Quoted, Op };
    Kind kind = Kind::End;
    QString text;
    double number = 0;
    bool integer = false;
};

bool IsIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool IsIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#'; }

// The start of an expression as a message shows it: a hostile one may be megabytes long.
QString Excerpt(const QString &text)
{
    constexpr qsizetype Shown = 40;
    return text.size() <= Shown ? text : text.left(Shown) + QChar(0x2026);
}

// A recursive descent parser for one text. From loosest to tightest the operators bind as OR, AND,
// NOT, comparison, + and -, then * / DIV MOD, then the signs. On entry to a Parse method m_token
// is the first token not yet used, and on return it is the first one after what the method read.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) { Advance(); }

    std::unique_ptr<ExprNode> ParseAll()
    {
        auto node = ParseOr();
        // Whatever is left over makes the whole text wrong: "a b" parses a and then fails here on
        // b.
        if (m_token.kind != Token::Kind::End)
            Fail();
        return node;
    }

private:
    [[noreturn]] void Fail() const
    {
        throw qor::Error(QStringLiteral("Biểu thức \"%1\" của mẫu in không đúng cú pháp.").arg(m_text));
    }

    // One level further down the parser's own calls, for as long as the guard lives.
    struct Level
    {
        // The parser can only call itself again through NOT, a sign, a call's arguments or a
        // parenthesis, and each of these holds a Level, so the one counter bounds them all
        // together. If this throws, the destructor does not run and the count stays raised, which
        // is harmless as the exception ends the parse.
        explicit Level(Parser &p) : parser(p)
        {
            if (++parser.m_level > MaxExpressionDepth)
                throw ExpressionTooDeep(parser.m_text);
        }
        ~Level() { --parser.m_level; }
        Parser &parser;
    };

    // The node's depth from its operands; a chain of operators deepens the tree without the
    // parser going down.
    std::unique_ptr<ExprNode> Deepened(std::unique_ptr<ExprNode> node) const
    {
        // Operands are finished before their parent, so looking one level down is enough. Evaluate
        // and ForEachAggregate call themselves once per level of the tree, so this limit bounds
        // their stack use too.
        for (const auto &arg : node->args)
            node->depth = std::max(node->depth, arg->depth + 1);
        if (node->depth > MaxExpressionDepth)
            throw ExpressionTooDeep(m_text);
        return node;
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Reads from the opening quote at m_pos to just past the closing one. A doubled quote stands
    // for one in the text: 'it''s' gives it's. Text that ends before the closing quote is a syntax
    // error.
    QString ReadQuoted(QChar quote)
    {
        QString out;
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size())
                Fail();
            const QChar c = m_text[m_pos++];
            if (c == quote) {
                if (m_pos < m_text.size() && m_text[m_pos] == quote) {
                    out += quote;
                    ++m_pos;
                    continue;
                }
                return out;
            }
            out += c;
        }
    }

    // Replaces m_token with the next token and leaves m_pos just after it.
    void Advance()
    {
        SkipBlanks();
        m_token = Token();
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text[m_pos];
        if (c == u'\'') {
            m_token.kind = Token::Kind::String;
            m_token.text = ReadQuoted(c);
            return;
        }
        if (c == u'"') {
            m_token.kind = Token::Kind::Quoted;
            m_token.text = ReadQuoted(c);
            return;
        }
        if (c.isDigit()) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos].isDigit())
                ++m_pos;
            bool integer = true;
            // A dot belongs to the number only when a digit follows: 2.5 is one token, while "2."
            // gives the number 2 and then a dot operator.
            if (m_pos + 1 < m_text.size() && m_text[m_pos] == u'.' && m_text[m_pos + 1].isDigit()) {
                integer = false;
                ++m_pos;
                while (m_pos < m_text.size() && m_text[m_pos].isDigit())
                    ++m_pos;
            }
            m_token.kind = Token::Kind::Number;
            m_token.text = m_text.mid(start, m_pos - start);
            m_token.number = m_token.text.toDouble();
            m_token.integer = integer;
            return;
        }
        if (IsIdentStart(c)) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && IsIdentPart(m_text[m_pos]))
                ++m_pos;
            m_token.kind = Token::Kind::Ident;
            m_token.text = m_text.mid(start, m_pos - start);
            return;
        }
        // The two-character operators are tried first, or "<=" would be read as "<" and then "=".
        // Any other character becomes an operator of its own; one the grammar does not know is
        // refused later by the parser.
        static const QStringList twoChar{QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
        const QString two = m_text.mid(m_pos, 2);
        m_token.kind = Token::Kind::Op;
        if (twoChar.contains(two)) {
            m_token.text = two;
            m_pos += 2;
        } else {
            m_token.text = QString(c);
            ++m_pos;
        }
    }

    // The kind is tested as well as the text, so the string '+' is not taken for an operator;
    // IsWord does the same for words.
    bool IsOp(const char *op) const { return m_token.kind == Token::Kind::Op && m_token.text == QLatin1String(op); }
    bool IsWord(const char *word) const
    {
        return m_token.kind == Token::Kind::Ident && m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void Expect(const char *op)
    {
        if (!IsOp(op))
            Fail();
        Advance();
    }

    std::unique_ptr<ExprNode> Binary(const QString &op, std::unique_ptr<ExprNode> l, std::unique_ptr<ExprNode> r) const
    {
        auto node = std::make_unique<ExprNode>();
        node->type = ExprNode::Type::Binary;
        node->name = op;
        node->args.push_back(std::move(l));
        node->args.push_back(std::move(r));
        return Deepened(std::move(node));
    }

    std::unique_ptr<ExprNode> ParseOr()
    {
        auto left = ParseAnd();
        // The loop makes equal operators group from the left, here and in the methods below: 10 -
        // 3 - 2 becomes (10 - 3) - 2, which is 5.
        while (IsWord("or")) {
            Advance();
            left = Binary(QStringLiteral("OR"), std::move(left), ParseAnd());
        }
        return left;
    }
    std::unique_ptr<ExprNode> ParseAnd()
    {
        auto left = ParseNot();
        while (IsWord("and")) {
            Advance();
            left = Binary(QStringLiteral("AND"), std::move(left), ParseNot());
        }
        return left;
    }
    // NOT stands above the comparisons, so NOT a = b means NOT (a = b). The method calls itself
    // for the operand, which allows NOT NOT a.
    std::unique_ptr<ExprNode> ParseNot()
    {
        if (IsWord("not")) {
            const Level level(*this);
            Advance();
            auto node = std::make_unique<ExprNode>();
            node->type = ExprNode::Type::Unary;
            node->name = QStringLiteral("NOT");
            node->args.push_back(ParseNot());
            return Deepened(std::move(node));
        }
        return ParseCompare();
    }
    std::unique_ptr<ExprNode> ParseCompare()
    {
        auto left = ParseAdd();
        // At most one comparison is taken: in a < b < c the second "<" is left unread and ends in
        // a syntax error, unless parentheses group the first.
        for (const char *op : {"=", "<>", "<=", ">=", "<", ">"}) {
            if (IsOp(op)) {
                Advance();
                return Binary(QString::fromLatin1(op), std::move(left), ParseAdd());
            }
        }
        return left;
    }
    std::unique_ptr<ExprNode> ParseAdd()
    {
        auto left = ParseMul();
        while (IsOp("+") || IsOp("-")) {
            const QString op = m_token.text;
            Advance();
            left = Binary(op, std::move(left), ParseMul());
        }
        return left;
    }
    std::unique_ptr<ExprNode> ParseMul()
    {
        auto left = ParseUnary();
        while (IsOp("*") || IsOp("/") || IsWord("div") || IsWord("mod")) {
            // Upper case, because Arithmetic looks for DIV exactly and the words may be typed in
            // any case.
            const QString op = m_token.text.toUpper();
            Advance();
            left = Binary(op, std::move(left), ParseUnary());
        }
        return left;
    }
    std::unique_ptr<ExprNode> ParseUnary()
    {
        if (IsOp("-") || IsOp("+")) {
            const Level level(*this);
            const QString op = m_token.text;
            Advance();
            auto node = std::make_unique<ExprNode>();
            node->type = ExprNode::Type::Unary;
            node->name = op;
            node->args.push_back(ParseUnary());
            return Deepened(std::move(node));
        }
        return ParsePrimary();
    }

    // ds."FIELD" or NAME, after the name was read.
    std::unique_ptr<ExprNode> NameOrField(const QString &name)
    {
        auto node = std::make_unique<ExprNode>();
        if (IsOp(".")) {
            Advance();
            // The field may be quoted or plain; quotes are needed when its name holds a blank or
            // another character that IsIdentPart refuses.
            if (m_token.kind != Token::Kind::Quoted && m_token.kind != Token::Kind::Ident)
                Fail();
            node->type = ExprNode::Type::Field;
            node->name = name;
            node->field = m_token.text;
            Advance();
            return node;
        }
        node->type = ExprNode::Type::Name;
        node->name = name;
        return node;
    }

    std::unique_ptr<ExprNode> ParsePrimary()
    {
        auto node = std::make_unique<ExprNode>();
        switch (m_token.kind) {
        case Token::Kind::Number:
            // Whole numbers below 2e9 are kept as integers, so that sums of them stay integers. 3
            // becomes an integer, while 3.0 and 3000000000 become doubles. Literals set only the
            // value and leave the node's type as it starts.
            node->value = m_token.integer && std::abs(m_token.number) < 2e9 ? QVariant(qint64(m_token.number))
                                                                             : QVariant(m_token.number);
            Advance();
            return node;
        case Token::Kind::String:
            node->value = m_token.text;
            Advance();
            return node;
        case Token::Kind::Ident: {
            const QString name = m_token.text;
            Advance();
            // Tested before the call and the name, so neither a function nor a variable can be
            // called true or false.
            if (name.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                node->value = true;
                return node;
            }
            if (name.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                node->value = false;
                return node;
            }
            if (IsOp("(")) {
                const Level level(*this);
                Advance();
                node->type = ExprNode::Type::Call;
                // Function names are stored in upper case, the form in which Evaluate compares and
                // passes them on.
                node->name = name.toUpper();
                if (!IsOp(")")) {
                    node->args.push_back(ParseOr());
                    while (IsOp(",")) {
                        Advance();
                        node->args.push_back(ParseOr());
                    }
                }
                Expect(")");
                return Deepened(std::move(node));
            }
            return NameOrField(name);
        }
        case Token::Kind::Op:
            if (IsOp("(")) {
                const Level level(*this);
                Advance();
                // Parentheses leave no node of their own, so only the Level counts them: ((a))
                // gives the bare node of a.
                auto inner = ParseOr();
                Expect(")");
                return inner;
            }
            // Where an operand is due, "<" opens a bracketed name such as <ds."FIELD">; after an
            // operand ParseCompare has already taken it as less-than.
            if (IsOp("<")) {
                Advance();
                if (m_token.kind != Token::Kind::Ident)
                    Fail();
                const QString name = m_token.text;
                Advance();
                auto inner = NameOrField(name);
                Expect(">");
                return inner;
            }
            break;
        // An expression that ends too early comes here, as does a double-quoted name, which is
        // accepted only after a dot.
        default:
            break;
        }
        Fail();
    }

    QString m_text;
    qsizetype m_pos = 0;
    Token m_token;
    int m_level = 0;
};

QString TextOf(const QVariant &v)
{
    return ValueToText(v);
}

bool IsTextValue(const QVariant &v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

bool IsDateValue(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// Gives -1, 0 or 1 for dates and numbers, and the sign of a text comparison otherwise. Two values
// are compared as numbers only if both are numeric: a text beside a number is compared as text,
// and as text '10' comes before '9'. Null counts as numeric, so null equals 0.
int CompareValues(const QVariant &a, const QVariant &b)
{
    if (IsDateValue(a) && IsDateValue(b)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (IsNumeric(a) && IsNumeric(b)) {
        const double x = ToNumber(a), y = ToNumber(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return TextOf(a).compare(TextOf(b));
}

// Null passes as an integer and is read as 0, so null + 3 is the integer 3. Booleans do not pass
// and are added as doubles.
bool BothIntegers(const QVariant &a, const QVariant &b)
{
    auto isInt = [](const QVariant &v) {
        const int t = v.typeId();
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong
               || v.isNull();
    };
    return isInt(a) && isInt(b);
}

QVariant Arithmetic(const QString &op, const QVariant &a, const QVariant &b)
{
    // One text operand is enough to turn + into joining; the other operators read text as a
    // number, so '5' * 3 is 15.
    if (op == u'+' && (IsTextValue(a) || IsTextValue(b)))
        return TextOf(a) + TextOf(b);
    if (op == u'+' || op == u'-' || op == u'*') {
        if (BothIntegers(a, b)) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return op == u'+' ? x + y : (op == u'-' ? x - y : x * y);
        }
        const double x = ToNumber(a), y = ToNumber(b);
        return op == u'+' ? x + y : (op == u'-' ? x - y : x * y);
    }
    // The result is a double even for two integers: 7 / 2 is 3.5.
    if (op == u'/') {
        const double y = ToNumber(b);
        if (y == 0)
            throw qor::Error(QStringLiteral("Mẫu in chia cho số không."));
        return ToNumber(a) / y;
    }
    // DIV and MOD cut both operands to whole numbers first, so 7.9 DIV 2 is 3, and a divisor of
    // 0.5 becomes 0 and throws. The quotient is cut toward zero: -7 DIV 2 is -3 and -7 MOD 2 is
    // -1.
    const qint64 y = qint64(ToNumber(b));
    if (y == 0)
        throw qor::Error(QStringLiteral("Mẫu in chia cho số không."));
    const qint64 x = qint64(ToNumber(a));
    return op == QLatin1String("DIV") ? x / y : x % y;
}

} // namespace

// The base class is built before m_excerpt, so the excerpt is made afresh for each. Only the
// excerpt is kept, for TextFor to use.
ExpressionTooDeep::ExpressionTooDeep(const QString &expression)
    : qor::Error(QStringLiteral("Biểu thức \"%1\" của mẫu in lồng nhau quá %2 tầng.")
                     .arg(Excerpt(expression), QString::number(MaxExpressionDepth)))
    , m_excerpt(Excerpt(expression))
{
}

QString ExpressionTooDeep::TextFor(const QString &objectName) const
{
    // All values go into one arg call, which fills the places in a single pass, so a "%2" inside
    // the expression or the object's name is left as it is.
    return QStringLiteral("Biểu thức \"%1\" của đối tượng \"%2\" trong mẫu in lồng nhau quá %3 tầng.")
        .arg(m_excerpt, objectName, QString::number(MaxExpressionDepth));
}

// The reverse of ReadQuoted: it's becomes 'it''s', which parses back to the same text.
QString TextLiteral(const QString &text)
{
    QString literal = text;
    literal.replace(u'\'', QStringLiteral("''"));
    return u'\'' + literal + u'\'';
}

bool ExprNode::IsAggregate() const
{
    return type == Type::Call && IsAggregateFunction(name);
}

// Goes by the type held, not the content: a text of digits is not numeric, while a boolean and a
// null are.
bool IsNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return v.isNull();
    }
}

// Never fails: null and text that is not a number give 0. Text is read with a decimal point
// whatever the locale, so " 12.5 " gives 12.5 and "12,5" gives 0.
double ToNumber(const QVariant &v)
{
    if (v.isNull())
        return 0;
    if (IsTextValue(v)) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    return v.toDouble();
}

std::unique_ptr<ExprNode> ParseExpression(const QString &text)
{
    return Parser(text).ParseAll();
}

// Null means the text is not a valid expression; nesting that is too deep still throws.
// ExpressionTooDeep has to be caught first, as the handler for its base class would turn it into
// null.
std::unique_ptr<ExprNode> TryParseExpression(const QString &text)
{
    try {
        return ParseExpression(text);
    } catch (const ExpressionTooDeep &) {
        throw;
    } catch (const qor::Error &) {
        return nullptr;
    }
}

QVariant Evaluate(const ExprNode &node, ExprContext &context)
{
    switch (node.type) {
    case ExprNode::Type::Literal:
        return node.value;
    case ExprNode::Type::Field:
        return context.Field(node.name, node.field);
    case ExprNode::Type::Name: {
        bool found = false;
        QVariant v = context.Name(node.name, found);
        if (!found)
            throw qor::Error(QStringLiteral("Mẫu in dùng biến \"%1\" mà báo cáo không có.").arg(node.name));
        return v;
    }
    case ExprNode::Type::Unary: {
        const QVariant v = Evaluate(*node.args[0], context);
        if (node.name == QLatin1String("NOT"))
            return !v.toBool();
        if (node.name == u'+')
            return v;
        // Passing the value twice tests a single one: an integer stays an integer, and null gives
        // 0.
        if (BothIntegers(v, v))
            return -v.toLongLong();
        return -ToNumber(v);
    }
    case ExprNode::Type::Binary: {
        const QString &op = node.name;
        // The right side is evaluated only when the left has not settled the answer, here and for
        // OR, so x <> 0 AND 10 / x > 1 does not divide when x is 0.
        if (op == QLatin1String("AND"))
            return Evaluate(*node.args[0], context).toBool() && Evaluate(*node.args[1], context).toBool();
        if (op == QLatin1String("OR"))
            return Evaluate(*node.args[0], context).toBool() || Evaluate(*node.args[1], context).toBool();
        const QVariant a = Evaluate(*node.args[0], context);
        const QVariant b = Evaluate(*node.args[1], context);
        if (op == u'=')
            return CompareValues(a, b) == 0;
        if (op == QLatin1String("<>"))
            return CompareValues(a, b) != 0;
        if (op == u'<')
            return CompareValues(a, b) < 0;
        if (op == u'>')
            return CompareValues(a, b) > 0;
        if (op == QLatin1String("<="))
            return CompareValues(a, b) <= 0;
        if (op == QLatin1String(">="))
            return CompareValues(a, b) >= 0;
        return Arithmetic(op, a, b);
    }
    case ExprNode::Type::Call: {
        // The aggregate gets its node, not values: its arguments are not evaluated here, and the
        // context decides how to work them out.
        if (node.IsAggregate())
            return context.Aggregate(node);
        if (node.name == QLatin1String("IIF")) {
            if (node.args.size() != 3)
                throw qor::Error(QStringLiteral("Hàm IIF của mẫu in cần ba tham số."));
            // Only the chosen branch is evaluated, so IIF(x = 0, 0, 10 / x) does not throw when x
            // is 0. This is why IIF is dealt with before the arguments are evaluated below.
            return Evaluate(*node.args[Evaluate(*node.args[0], context).toBool() ? 1 : 2], context);
        }
        QVariantList args;
        for (const auto &arg : node.args)
            args.append(Evaluate(*arg, context));
        // The context is asked before the built-in functions, so a report's own function wins over
        // a built-in of the same name.
        bool handled = false;
        QVariant result = context.Function(node.name, args, handled);
        if (handled)
            return result;
        if (CallBuiltIn(node.name, args, result))
            return result;
        throw qor::Error(QStringLiteral("Mẫu in gọi hàm \"%1\" mà chương trình không có.").arg(node.name));
    }
    }
    return {};
}

void ForEachAggregate(const ExprNode &node, const std::function<void(const ExprNode &)> &visit)
{
    // The search stops at an aggregate, so one nested in another's arguments is not visited on its
    // own.
    if (node.IsAggregate()) {
        visit(node);
        return;
    }
    for (const auto &arg : node.args)
        ForEachAggregate(*arg, visit);
}

// Cuts a text into literal parts and parsed expressions, in order: "Total: [a + 1] d" gives the
// literal "Total: ", the expression a + 1 and the literal " d". A bracketed part with wrong syntax
// throws.
std::vector<TextPart> SplitMemoText(const QString &text)
{
    std::vector<TextPart> parts;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'[') {
            literal += text[i++];
            continue;
        }
        // The matching bracket, skipping brackets inside quotes and nested ones.
        int depth = 0;
        QChar quote;
        qsizetype j = i;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            // A null quote means outside quotes. A doubled quote closes and opens again at once,
            // so it needs no case of its own.
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'\'' || c == u'"')
                quote = c;
            else if (c == u'[')
                ++depth;
            else if (c == u']' && --depth == 0)
                break;
        }
        const QString inner = j < text.size() ? text.mid(i + 1, j - i - 1) : QString();
        // A bracket that is never closed or holds only blanks is plain text. Only the "[" is
        // taken, and the scan goes on right after it: "[[a]" gives the literal "[" and then the
        // expression a.
        if (j >= text.size() || inner.trimmed().isEmpty()) {
            literal += text[i++];
            continue;
        }
        if (!literal.isEmpty())
            parts.push_back(TextPart{literal, nullptr});
        literal.clear();
        parts.push_back(TextPart{QString(), std::shared_ptr<ExprNode>(ParseExpression(inner))});
        i = j + 1;
    }
    if (!literal.isEmpty())
        parts.push_back(TextPart{literal, nullptr});
    return parts;
}

} // namespace rpt
