/*
 * Cuts a script into statements in one forward pass over a sliding buffer. Next looks at the byte
 * at m_pos and hands quoted text, comments and DELIMITER lines to helpers that each move m_pos
 * past what they take. Fill alone reads the device, and it may shift the buffer, so an index or
 * pointer taken before a Fill must not be used after it. Whoever passes a line end must count it
 * in m_line, or leave it in place for Next to count.
 */
#include "db/QorScriptRunnerReader.h"

#include "platform/core/QorError.h"

#include <cstring>

namespace {

constexpr qint64 kChunk = 4 << 20;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Bytes that may start something other than plain statement text.
bool isSpecial(char c, char delimiterStart)
{
    // The line end is here so that Next gets to count it; the delimiter's first byte, so that a
    // run of text stops where a statement may end.
    switch (c) {
    case '\'':
    case '"':
    case '`':
    case '#':
    case '-':
    case '/':
    case '\n':
        return true;
    default:
        return c == delimiterStart;
    }
}

// Only the end needs this: Next skips white space until a statement has begun.
void trimEnd(QByteArray &s)
{
    qsizetype n = s.size();
    while (n > 0 && isSpace(s[n - 1]))
        --n;
    s.truncate(n);
}

} // namespace

TQorScriptReader::TQorScriptReader(QIODevice &source, qint64 AMaxStatementBytes)
    : m_source(source), m_maxStatement(AMaxStatementBytes)
{
    if (Fill(3) && m_buf.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
}

// Drops the bytes already passed only when more must be read. Position() stays the same: with
// m_pos 10 in a 12-byte buffer, Fill(3) adds 10 to m_consumed, keeps 2 bytes, sets m_pos to 0 and
// reads on.
bool TQorScriptReader::Fill(qsizetype need)
{
    if (m_buf.size() - m_pos >= need)
        return true;
    if (m_pos > 0) {
        m_consumed += m_pos;
        m_buf.remove(0, m_pos);
        m_pos = 0;
    }
    while (!m_eof && m_buf.size() < need) {
        const QByteArray chunk = m_source.read(kChunk);
        if (chunk.isEmpty())
            m_eof = true;
        else
            m_buf += chunk;
    }
    return m_buf.size() - m_pos >= need;
}

void TQorScriptReader::CheckLength(qsizetype AStatementBytes) const
{
    // A statement of exactly the limit passes; a limit of 0 turns the check off.
    if (m_maxStatement > 0 && AStatementBytes > m_maxStatement)
        throw qor::Error(QStringLiteral("Câu lệnh bắt đầu ở dòng %1 dài hơn %2 byte, giới hạn max_allowed_packet của "
                                        "máy chủ; máy chủ không nhận câu lệnh dài như vậy.")
                             .arg(m_statementLine)
                             .arg(m_maxStatement));
}

bool TQorScriptReader::At(const QByteArray &text, bool ignoreCase)
{
    if (!Fill(text.size()))
        return false;
    const char *p = m_buf.constData() + m_pos;
    if (!ignoreCase)
        return std::memcmp(p, text.constData(), size_t(text.size())) == 0;
    return qstrnicmp(p, text.constData(), size_t(text.size())) == 0;
}

bool TQorScriptReader::AtLineComment()
{
    const char c = m_buf[m_pos];
    if (c == '#')
        return true;
    if (c != '-' || !At("--"))
        return false;
    // "--" opens a comment only before white space or a control character (or at the end).
    if (!Fill(3))
        return true;
    // Compared unsigned: where char is signed, a UTF-8 byte above 0x7F would be negative and pass
    // for a control character. "--1" is thus not a comment.
    return static_cast<unsigned char>(m_buf[m_pos + 2]) <= ' ';
}

void TQorScriptReader::SkipLine()
{
    for (;;) {
        const qsizetype nl = m_buf.indexOf('\n', m_pos);
        if (nl >= 0) {
            m_pos = nl; // the line end itself is read as white space
            return;
        }
        m_pos = m_buf.size();
        if (!Fill(1))
            return;
    }
}

bool TQorScriptReader::TryDelimiterCommand()
{
    static const QByteArray command("DELIMITER");
    // White space must follow the word, so a longer word such as "DELIMITERS" stays statement
    // text.
    if (!At(command, true) || !Fill(command.size() + 1) || !isSpace(m_buf[m_pos + command.size()]))
        return false;
    m_pos += command.size();
    while (Fill(1) && (m_buf[m_pos] == ' ' || m_buf[m_pos] == '\t'))
        ++m_pos;
    QByteArray word;
    while (Fill(1) && !isSpace(m_buf[m_pos]))
        word += m_buf[m_pos++];
    // Without a word the old delimiter stays: it must never be empty, since Next reads its first
    // byte.
    if (!word.isEmpty())
        m_delimiter = word;
    SkipLine();
    return true;
}

// Moves past the end mark, or to the end of the script when there is none. With keep false the
// text is dropped, but its lines are still counted.
void TQorScriptReader::CopyUntil(QByteArray &out, const char *end, bool keep)
{
    const qsizetype endLength = qsizetype(std::strlen(end));
    for (;;) {
        Fill(endLength);
        const qsizetype found = m_buf.indexOf(end, m_pos);
        // Without a match, keep back a possible first half of the end mark.
        const qsizetype stop = found >= 0 ? found + endLength
                                          : (m_eof ? m_buf.size() : std::max(m_pos, m_buf.size() - endLength + 1));
        for (qsizetype i = m_pos; i < stop; ++i)
            if (m_buf[i] == '\n')
                ++m_line;
        if (keep) {
            // Refused before the append, so that the statement never grows past the limit.
            CheckLength(out.size() + (stop - m_pos));
            out.append(m_buf.constData() + m_pos, stop - m_pos);
        }
        m_pos = stop;
        if (found >= 0 || m_eof)
            return;
        // One byte more than is left forces a read, or sets m_eof.
        Fill(m_buf.size() - m_pos + 1);
    }
}

void TQorScriptReader::CopyQuoted(QByteArray &out)
{
    const char quote = m_buf[m_pos++];
    // Between backticks a backslash is an ordinary character.
    const bool escapes = quote != '`';
    out += quote;
    for (;;) {
        if (!Fill(1))
            return; // the script ends inside the text: the server will say so
        const char *data = m_buf.constData();
        const qsizetype size = m_buf.size();
        qsizetype i = m_pos;
        while (i < size) {
            const char c = data[i];
            if (c == quote || c == '\n' || (escapes && c == '\\'))
                break;
            ++i;
        }
        CheckLength(out.size() + (i - m_pos));
        out.append(data + m_pos, i - m_pos);
        m_pos = i;
        // The buffer ran out inside the text; Fill(1) brings the next chunk.
        if (i == size)
            continue;
        const char c = data[i];
        if (c == '\n') {
            out += c;
            ++m_line;
            ++m_pos;
        } else if (c == '\\') {
            // The escaped byte may lie in the next chunk. Both bytes are copied together, so an
            // escaped quote does not close the text.
            if (!Fill(2)) {
                out += m_buf[m_pos++];
                return;
            }
            if (m_buf[m_pos + 1] == '\n')
                ++m_line;
            out.append(m_buf.constData() + m_pos, 2);
            m_pos += 2;
        } else { // the quote: closed, unless doubled
            // 'it''s' stays one text: both quotes are copied as written and the reading goes on.
            if (Fill(2) && m_buf[m_pos + 1] == quote) {
                out.append(m_buf.constData() + m_pos, 2);
                m_pos += 2;
                continue;
            }
            out += quote;
            ++m_pos;
            return;
        }
    }
}

// Content turns true at the first byte that belongs to a statement, which also fixes its line;
// blank lines and dropped comments before it do not count.
bool TQorScriptReader::Next(QByteArray &statement, int &line)
{
    statement.clear();
    bool content = false;
    line = m_line;
    const auto begin = [&] {
        if (!content) {
            content = true;
            line = m_line;
            m_statementLine = m_line;
        }
    };
    while (Fill(1)) {
        CheckLength(statement.size());
        const char c = m_buf[m_pos];
        if (!content && isSpace(c)) {
            if (c == '\n')
                ++m_line;
            ++m_pos;
            continue;
        }
        // Tried only between statements, so the word inside a statement is plain text.
        if (!content && (c == 'd' || c == 'D') && TryDelimiterCommand())
            continue;
        if (c == m_delimiter[0] && At(m_delimiter)) {
            m_pos += m_delimiter.size();
            // A delimiter with nothing before it yields no statement: ";;" is skipped.
            if (content) {
                trimEnd(statement);
                return true;
            }
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            begin();
            CopyQuoted(statement);
            continue;
        }
        if (AtLineComment()) {
            SkipLine();
            continue;
        }
        if (c == '/' && At("/*")) {
            // Must be tested before m_pos moves past the opening.
            const bool forServer = At("/*!") || At("/*M!");
            m_pos += 2; // past the opening, so that "/*/" does not close at once
            if (forServer) {
                begin();
                statement += "/*";
                CopyUntil(statement, "*/", true);
            } else {
                CopyUntil(statement, "*/", false);
                if (content)
                    statement += ' ';
            }
            continue;
        }
        if (c == '\n') {
            ++m_line;
            statement += c;
            ++m_pos;
            continue;
        }
        // A run of plain text.
        begin();
        const char *data = m_buf.constData();
        const qsizetype size = m_buf.size();
        // Starts one byte on, because c itself may be special, such as the "-" of "5-3"; otherwise
        // the loop would stand still.
        qsizetype i = m_pos + 1;
        while (i < size && !isSpecial(data[i], m_delimiter[0]))
            ++i;
        statement.append(data + m_pos, i - m_pos);
        m_pos = i;
    }
    // The last statement of a script needs no delimiter.
    trimEnd(statement);
    return content;
}
