#include "platform/dac/SqlSplitter.h"

namespace dac {
namespace {

// Index just past a quoted part that starts at i (the quote character), honouring backslash
// escapes and doubled quotes.
qsizetype skipQuoted(const QString &s, qsizetype i)
{
    const QChar q = s[i];
    qsizetype j = i + 1;
    while (j < s.size()) {
        const QChar c = s[j];
        if (c == u'\\' && q != u'`') {
            j += 2;
            continue;
        }
        if (c == q) {
            if (j + 1 < s.size() && s[j + 1] == q) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return s.size();
}

bool startsLineComment(const QString &s, qsizetype i)
{
    if (s[i] == u'#')
        return true;
    if (s[i] == u'-' && i + 1 < s.size() && s[i + 1] == u'-') {
        // MySQL needs white space (or the end) after "--".
        return i + 2 >= s.size() || s[i + 2].isSpace();
    }
    return false;
}

// Walks the text; calls onChar(i) for every character outside quotes and comments and reports
// whether any non-comment, non-space text was seen.
template <typename F> bool walk(const QString &s, F onDelimiter)
{
    bool content = false;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            i = skipQuoted(s, i);
            content = true;
            continue;
        }
        if (startsLineComment(s, i)) {
            const qsizetype e = s.indexOf(u'\n', i);
            i = e < 0 ? s.size() : e + 1;
            continue;
        }
        if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            // "/*!" and "/*M!" carry executable text for the server: they are content.
            if (i + 2 < s.size() && (s[i + 2] == u'!' || s[i + 2] == u'M'))
                content = true;
            const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? s.size() : e + 2;
            continue;
        }
        if (c == u';') {
            onDelimiter(i, content);
            content = false;
            ++i;
            continue;
        }
        if (!c.isSpace())
            content = true;
        ++i;
    }
    return content;
}

// A text without any ';' that starts with neither a comment nor anything like one holds one
// statement, the whole text: nothing needs walking, and the text goes on as it is, not copied.
bool plainlyOneStatement(const QString &sql)
{
    if (sql.contains(u';'))
        return false;
    for (const QChar c : sql) {
        if (c.isSpace())
            continue;
        return c != u'#' && c != u'-' && c != u'/';
    }
    return false;
}

} // namespace

QStringList splitStatements(const QString &sql)
{
    if (plainlyOneStatement(sql))
        return {sql.trimmed()};
    QStringList out;
    qsizetype start = 0;
    const bool tail = walk(sql, [&](qsizetype at, bool content) {
        if (content)
            out.append(sql.mid(start, at - start).trimmed());
        start = at + 1;
    });
    if (tail)
        out.append(sql.mid(start).trimmed());
    return out;
}

QList<qsizetype> statementDelimiters(const QString &sql)
{
    QList<qsizetype> out;
    walk(sql, [&](qsizetype at, bool content) {
        if (content)
            out.append(at);
    });
    return out;
}

bool isBlankSql(const QString &sql)
{
    bool any = false;
    const bool tail = walk(sql, [&](qsizetype, bool content) { any = any || content; });
    return !(any || tail);
}

} // namespace dac
