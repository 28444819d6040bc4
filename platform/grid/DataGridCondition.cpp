/*
 * Compiles a typed filter condition into terms once and then tests cells against them. The
 * constructor folds the text, splits it at '|' and then at '&', and lets Compile turn each piece
 * into a Term with its operator, its operand and the operand's number and date readings. Matches
 * folds the cell the same way and looks for one alternative whose terms all hold. Pattern terms
 * look at the cell's text; comparisons go through Compare to Order, which picks number, day or
 * text. Matching is const and changes no member.
 */
#include "platform/grid/DataGridCondition.h"

namespace grid {

namespace {

// A number as the data set writes it: '.' before the decimals, no grouping ("1,234.5" is none).
bool readNumber(const QString &text, double &value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    value = t.toDouble(&ok);
    return ok;
}

bool readIsoDate(const QString &text, QDate &date)
{
    date = QDate::fromString(text.trimmed(), Qt::ISODate);
    return date.isValid();
}

// Guards a reader: an empty std::function would throw when called, and a blank text counts as no
// number without asking. The reader gets the text trimmed.
bool readWith(const std::function<bool(const QString &, double &)> &reader, const QString &text, double &value)
{
    return reader && !text.trimmed().isEmpty() && reader(text.trimmed(), value);
}

// The date counterpart yields a Julian day, so dates compare as plain integers: 2024-01-31 and
// 2024-02-01 differ by 1. A reader that returns true with an invalid date is still refused.
bool readWith(const std::function<bool(const QString &, QDate &)> &reader, const QString &text, qint64 &day)
{
    QDate date;
    if (!reader || text.trimmed().isEmpty() || !reader(text.trimmed(), date) || !date.isValid())
        return false;
    day = date.toJulianDay();
    return true;
}

// Compares instead of subtracting: 1.5 - 1.0 cut to an int would give 0 and make the two equal.
template <class T>
int orderOf(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool hasWildcards(QStringView text)
{
    return text.contains(u'*') || text.contains(u'?');
}

} // namespace

DataGridCondition::Readers DataGridCondition::ValueReaders()
{
    return Readers{readNumber, readIsoDate};
}

DataGridCondition::DataGridCondition(const QString &text, bool caseSensitive, TextFold fold, const Readers &readers)
    : m_text(text)
    , m_caseSensitive(caseSensitive)
    , m_fold(caseSensitive ? nullptr : fold)
    , m_readers(readers)
{
    // The whole text is folded before it is split, so the operands are stored already folded and
    // only the cells need folding later.
    const QString compared = m_fold ? m_fold(text) : text;
    for (const QString &alternative : compared.split(u'|')) {
        std::vector<Term> all;
        for (const QString &part : alternative.split(u'&')) {
            const QString trimmed = part.trimmed();
            // Blank pieces vanish, so a half-typed ">20 &" works as ">20".
            if (trimmed.isEmpty())
                continue;
            all.push_back(Compile(trimmed));
            m_hasPatterns = m_hasPatterns || all.back().op == Op::Pattern;
        }
        // An alternative without terms must not be stored: MatchesCompared would find nothing
        // failing in it and pass every cell.
        if (!all.empty())
            m_alternatives.push_back(std::move(all));
    }
}

// Strips one '!', then an operator, and keeps the rest as the operand. A lone "!" leaves an empty
// exact pattern, negated, so it matches cells that have some text.
DataGridCondition::Term DataGridCondition::Compile(QString text) const
{
    Term term;
    if (text.startsWith(u'!')) {
        term.negate = true;
        text = text.mid(1).trimmed();
    }
    // The two-character operators stand first because the first fitting prefix wins; otherwise
    // "<=5" would be read as '<' with the operand "=5".
    static const struct
    {
        const char16_t *prefix;
        Op op;
    } operators[] = {{u"<>", Op::NotEqual}, {u"<=", Op::LessOrEqual}, {u">=", Op::GreaterOrEqual},
                     {u"<", Op::Less},      {u">", Op::Greater},      {u"=", Op::Equal}};
    for (const auto &o : operators) {
        const QString prefix = QString::fromUtf16(o.prefix);
        if (text.startsWith(prefix)) {
            term.op = o.op;
            text = text.mid(prefix.size()).trimmed();
            break;
        }
    }
    term.operand = text;
    // The operand is read once here, not for every cell. Both readings may fail; Order then
    // compares texts.
    if (term.op != Op::Pattern) {
        term.isNumber = readWith(m_readers.Number, text, term.number);
        term.isDate = readWith(m_readers.Date, text, term.day);
    }
    if (term.op == Op::Pattern) {
        // Simple patterns get a plain string test, and only the others need Glob: "a*" is Prefix,
        // "*a" Suffix, "*a*" Contains, "a*b" General.
        const QStringView inner = QStringView(text).mid(1, qMax(0, int(text.size()) - 2));
        const bool starts = text.startsWith(u'*');
        // The size test keeps a lone "*" from counting at both ends; it becomes a Suffix with an
        // empty core.
        const bool ends = text.size() > 1 && text.endsWith(u'*');
        if (!hasWildcards(text)) {
            term.kind = PatternKind::Exact;
        } else if (starts && ends && !hasWildcards(inner)) {
            term.kind = PatternKind::Contains;
            term.core = inner.toString();
        } else if (ends && !hasWildcards(QStringView(text).chopped(1))) {
            term.kind = PatternKind::Prefix;
            term.core = text.chopped(1);
        } else if (starts && !hasWildcards(QStringView(text).mid(1))) {
            term.kind = PatternKind::Suffix;
            term.core = text.mid(1);
        } else {
            term.kind = PatternKind::General;
        }
    }
    return term;
}

bool DataGridCondition::Matches(const QString &cellText, const Value &value) const
{
    if (m_alternatives.empty())
        return true;
    if (m_fold) {
        const QString folded = m_fold(cellText);
        return MatchesCompared(folded, value);
    }
    return MatchesCompared(cellText, value);
}

bool DataGridCondition::MatchesCompared(const QString &cellText, const Value &value) const
{
    for (const auto &all : m_alternatives) {
        bool ok = true;
        for (const Term &term : all) {
            if (!TermMatches(term, cellText, value)) {
                ok = false;
                break;
            }
        }
        if (ok)
            return true;
    }
    return false;
}

bool DataGridCondition::TermMatches(const Term &term, const QString &cell, const Value &value) const
{
    bool result = false;
    const Qt::CaseSensitivity cs = m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (term.op == Op::Pattern) {
        switch (term.kind) {
        case PatternKind::Exact:
            result = cell.compare(term.operand, cs) == 0;
            break;
        case PatternKind::Prefix:
            result = cell.startsWith(term.core, cs);
            break;
        case PatternKind::Suffix:
            result = cell.endsWith(term.core, cs);
            break;
        case PatternKind::Contains:
            result = cell.contains(term.core, cs);
            break;
        case PatternKind::General:
            // Glob compares characters exactly, so without case sensitivity both sides are
            // case-folded first.
            result = m_caseSensitive ? Glob(term.operand, cell) : Glob(term.operand.toCaseFolded(), cell.toCaseFolded());
            break;
        }
    } else {
        result = Compare(term, cell, value);
    }
    // Negation comes last and covers comparisons too: "!>20" holds for 20.
    return term.negate ? !result : result;
}

// Both sides must have the same reading, or the texts decide. The difference matters: 9 is below
// 10 as a number, but "9" sorts after "10" as text. Text cells are tried as a number before a
// date.
int DataGridCondition::Order(const Term &term, const QString &cell, const Value &value) const
{
    using Kind = Value::Kind;
    if (value.kind == Kind::Number && term.isNumber)
        return orderOf(value.number, term.number);
    if (value.kind == Kind::Date && term.isDate)
        return orderOf(value.day, term.day);
    if (value.kind == Kind::Text) {
        double number = 0.0;
        if (term.isNumber && readWith(m_readers.Number, cell, number))
            return orderOf(number, term.number);
        qint64 day = 0;
        if (term.isDate && readWith(m_readers.Date, cell, day))
            return orderOf(day, term.day);
    }
    return cell.compare(term.operand, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

bool DataGridCondition::Compare(const Term &term, const QString &cell, const Value &value) const
{
    const int order = Order(term, cell, value);
    switch (term.op) {
    case Op::Equal: return order == 0;
    case Op::NotEqual: return order != 0;
    case Op::Less: return order < 0;
    case Op::LessOrEqual: return order <= 0;
    case Op::Greater: return order > 0;
    case Op::GreaterOrEqual: return order >= 0;
    case Op::Pattern: break;
    }
    return false;
}

// '*' and '?' over the whole text, with the usual back-tracking to the last '*'.
bool DataGridCondition::Glob(QStringView pattern, QStringView text) const
{
    // starP is the last '*' met and starT the text position where its run ends. For "*ab" on
    // "aab", 'b' fails against the second 'a', so the star takes one character more and "ab" then
    // matches from position 1.
    qsizetype p = 0, t = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Stars left at the end match an empty run; any other rest means the text was too short, as
    // with "a?c" on "ab".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace grid
