#include "platform/grid/DataGridCondition.h"

#include <QLocale>

namespace grid {

namespace {

bool readNumber(const QString &text, double &value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    value = QLocale::c().toDouble(t, &ok);
    return ok;
}

bool hasWildcards(QStringView text)
{
    return text.contains(u'*') || text.contains(u'?');
}

} // namespace

DataGridCondition::DataGridCondition(const QString &text, bool caseSensitive, TextFold fold)
    : m_text(text)
    , m_caseSensitive(caseSensitive)
    , m_fold(caseSensitive ? nullptr : fold)
{
    const QString compared = m_fold ? m_fold(text) : text;
    for (const QString &alternative : compared.split(u'|')) {
        std::vector<Term> all;
        for (const QString &part : alternative.split(u'&')) {
            const QString trimmed = part.trimmed();
            if (!trimmed.isEmpty())
                all.push_back(Compile(trimmed));
        }
        if (!all.empty())
            m_alternatives.push_back(std::move(all));
    }
}

DataGridCondition::Term DataGridCondition::Compile(QString text)
{
    Term term;
    if (text.startsWith(u'!')) {
        term.negate = true;
        text = text.mid(1).trimmed();
    }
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
    term.isNumber = readNumber(text, term.number);
    if (term.op == Op::Pattern) {
        const QStringView inner = QStringView(text).mid(1, qMax(0, int(text.size()) - 2));
        const bool starts = text.startsWith(u'*');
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

bool DataGridCondition::Matches(const QString &cellText) const
{
    if (m_alternatives.empty())
        return true;
    if (m_fold) {
        const QString folded = m_fold(cellText);
        return MatchesCompared(folded);
    }
    return MatchesCompared(cellText);
}

bool DataGridCondition::MatchesCompared(const QString &cellText) const
{
    for (const auto &all : m_alternatives) {
        bool ok = true;
        for (const Term &term : all) {
            if (!TermMatches(term, cellText)) {
                ok = false;
                break;
            }
        }
        if (ok)
            return true;
    }
    return false;
}

bool DataGridCondition::TermMatches(const Term &term, const QString &cell) const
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
            result = m_caseSensitive ? Glob(term.operand, cell) : Glob(term.operand.toCaseFolded(), cell.toCaseFolded());
            break;
        }
    } else {
        result = Compare(term, cell);
    }
    return term.negate ? !result : result;
}

bool DataGridCondition::Compare(const Term &term, const QString &cell) const
{
    int order = 0;
    double value = 0.0;
    if (term.isNumber && readNumber(cell, value))
        order = value < term.number ? -1 : (value > term.number ? 1 : 0);
    else
        order = cell.compare(term.operand, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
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
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace grid
