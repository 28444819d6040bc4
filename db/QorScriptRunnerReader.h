#pragma once
// Reads an SQL script statement by statement, as the command-line client does, without holding
// the whole file in memory:
// - a statement ends at the delimiter (";" until a "DELIMITER x" line changes it) outside quoted
//   text ('…', "…" with backslash escapes and doubled quotes, `…`) and outside comments;
// - "-- ", "#" and "/* */" comments are left out; "/*!…*/" and "/*M!…*/" carry text for the
//   server and stay, whole, in the statement;
// - a UTF-8 byte-order mark at the start is skipped; CR LF line ends are taken as they come;
// - a statement longer than the limit given (the server's max_allowed_packet) is refused as soon
//   as the reading passes the limit, before it takes more memory.
#include <QByteArray>
#include <QIODevice>

class TQorScriptReader
{
public:
    // AMaxStatementBytes 0: no limit.
    explicit TQorScriptReader(QIODevice &source, qint64 AMaxStatementBytes = 0);

    // The next statement, trimmed and without its delimiter, and the line it starts on (from 1).
    // False at the end of the script. Raises qor::Error for a statement over the limit.
    bool Next(QByteArray &statement, int &line);

    // Bytes of the script read so far (for progress).
    qint64 Position() const { return m_consumed + m_pos; }

private:
    bool Fill(qsizetype need);              // at least `need` bytes from m_pos, when the file has them
    bool At(const QByteArray &text, bool ignoreCase = false);
    bool AtLineComment();
    bool TryDelimiterCommand();
    void CopyQuoted(QByteArray &out);
    void CopyUntil(QByteArray &out, const char *end, bool keep);
    void SkipLine();
    void CheckLength(qsizetype AStatementBytes) const;

    QIODevice &m_source;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0;                  // bytes dropped from the front of m_buf
    bool m_eof = false;
    QByteArray m_delimiter = ";";
    int m_line = 1;
    qint64 m_maxStatement = 0;
    int m_statementLine = 1;
};
