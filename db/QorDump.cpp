/*
 * Writes a database as an SQL script that recreates its tables with their rows, then its views,
 * then its triggers. Dumper reads over a connection of its own inside one snapshot transaction and
 * appends text to the buffer of DumpFile, which passes it on to a file or to the caller's sink.
 * The buffer is emptied only between INSERT statements, because writeTable remembers where the
 * open one begins. Any failure raises and ends the dump.
 */
#include "db/QorDump.h"

#include "db/QorDumpObjects.h"
#include "platform/core/QorError.h"
#include "platform/dac/RowStream.h"
#include "util/SqlGuards.h"

#include <QFile>

namespace {

// The size is tested before a row is added, so a statement can pass this limit by its last row.
constexpr qsizetype kStatementBytes = 1 << 20;  // one INSERT statement, well below max_allowed_packet
constexpr qsizetype kFlushBytes = 4 << 20;

// Rows are loaded with foreign key checks off, so the tables may come in any order. The time zone
// matches the one the rows are read in, and the SQL mode keeps a stored 0 in an AUTO_INCREMENT
// column from becoming a new number.
const char *const kHeader =
    "-- Qorvelmar database dump\n"
    "SET NAMES utf8mb4;\n"
    "SET TIME_ZONE = '+00:00';\n"
    "SET FOREIGN_KEY_CHECKS = 0;\n"
    "SET UNIQUE_CHECKS = 0;\n"
    "SET SQL_MODE = 'NO_AUTO_VALUE_ON_ZERO';\n\n";
// Written after each view and trigger, so that what follows runs in this mode and character set
// whatever their statements have set.
const char *const kSessionBack = "SET SESSION sql_mode = 'NO_AUTO_VALUE_ON_ZERO';\nSET NAMES utf8mb4;\n";
const char *const kFooter = "SET FOREIGN_KEY_CHECKS = 1;\nSET UNIQUE_CHECKS = 1;\n";

// The dump file (or the caller's sink), written through a large buffer.
class DumpFile
{
public:
    // Only the address of the sink is kept; the sink must outlive this object. The reserved room
    // is 4 MiB plus one statement of 1 MiB, since a flush waits for the end of a statement.
    explicit DumpFile(const TQorDumpSink &sink) : m_sink(&sink) { m_out.reserve(kFlushBytes + kStatementBytes); }
    explicit DumpFile(const QString &fileName) : m_file(fileName)
    {
        // The dump holds every row of the database, users included: its owner's alone.
        constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // The permissions given to open apply only to a file it creates; setPermissions covers a
        // file that was there before.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate, ownerOnly) || !m_file.setPermissions(ownerOnly))
            fail();
        m_out.reserve(kFlushBytes + kStatementBytes);
    }

    QByteArray &out() { return m_out; }
    void text(const QString &s) { m_out += s.toUtf8(); }
    void statement(const QString &s)
    {
        text(s);
        m_out += ";\n";
    }
    void flushIfFull()
    {
        if (m_out.size() >= kFlushBytes)
            flush();
    }
    void close()
    {
        flush();
        if (m_sink)
            return;
        // QFile has a buffer of its own. Flushing it here brings a full disk to light as an error
        // instead of letting close hide it.
        if (!m_file.flush())
            fail();
        m_file.close();
    }

private:
    void flush()
    {
        if (m_sink && !m_out.isEmpty())
            (*m_sink)(m_out.constData(), m_out.size());
        else if (!m_out.isEmpty() && m_file.write(m_out) != m_out.size())
            fail();
        m_out.clear();
    }
    [[noreturn]] void fail() const
    {
        throw qor::Error(QStringLiteral("Không ghi được tệp \"%1\": %2").arg(m_file.fileName(), m_file.errorString()));
    }

    const TQorDumpSink *m_sink = nullptr;
    QFile m_file;
    QByteArray m_out;
};

// Text as a quoted literal, escaped as the client library escapes (backslash, both quotes, NUL,
// line feed, carriage return, Ctrl-Z).
void appendQuoted(QByteArray &out, const char *p, unsigned long n)
{
    out += '\'';
    // Start of the stretch not yet copied. Plain characters are copied in one piece: for a'b the
    // escape at index 1 first copies a, then writes the backslash and the quote, and sets run to
    // 2; b follows after the loop.
    unsigned long run = 0;
    for (unsigned long i = 0; i < n; ++i) {
        const char c = p[i];
        char e = 0;
        switch (c) {
        case '\0': e = '0'; break;
        case '\n': e = 'n'; break;
        case '\r': e = 'r'; break;
        case '\\': e = '\\'; break;
        case '\'': e = '\''; break;
        case '"': e = '"'; break;
        case '\x1a': e = 'Z'; break;
        // This continues the for loop, so a plain character just lengthens the stretch.
        default: continue;
        }
        out.append(p + run, qsizetype(i - run));
        out += '\\';
        out += e;
        run = i + 1;
    }
    out.append(p + run, qsizetype(n - run));
    out += '\'';
}

void appendHex(QByteArray &out, const char *p, unsigned long n)
{
    // A bare 0x without digits is not a valid literal, so an empty value is written as an empty
    // text.
    if (n == 0) {
        out += "''";
        return;
    }
    static const char digits[] = "0123456789ABCDEF";
    const qsizetype at = out.size();
    // Grown once to the final size, two characters for 0x and two per byte: 3 bytes take 8. The
    // byte 31 gives 1 from its high half and F from its low half.
    out.resize(at + 2 + qsizetype(n) * 2);
    char *d = out.data() + at;
    *d++ = '0';
    *d++ = 'x';
    for (unsigned long i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(p[i]);
        *d++ = digits[b >> 4];
        *d++ = digits[b & 15];
    }
}

class Dumper
{
public:
    // The target is a file name or a sink and picks the DumpFile constructor. The file is opened,
    // and emptied, before the connection is tried.
    template<typename Target>
    Dumper(const dac::ConnectParams &source, const Target &target, const TQorDumpProgressEvent &onProgress)
        : m_file(target), m_onProgress(onProgress)
    {
        m_in.Open(source);
        // Times of TIMESTAMP columns as stored; names quoted with backquotes whatever the
        // server's default mode; a long write of the file does not time the server out.
        m_in.Execute(QStringLiteral("SET SESSION time_zone = '+00:00', SESSION sql_mode = '', "
                                    "SESSION net_write_timeout = 600"));
        // The level applies to transactions started later, so it comes before the START
        // TRANSACTION. With it, InnoDB rows of all tables are read as they stood at one moment.
        m_in.Execute(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
        m_in.Execute(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT"));
    }

    void run()
    {
        const TQorSqlReader read = [this](const QString &sql) { return m_in.Query(sql); };
        const QStringList tables = ReadBaseTables(read);
        const std::vector<TQorDumpView> views = ReadViews(read);
        const std::vector<TQorDumpTrigger> triggers = ReadTriggers(read);
        // All lists are read before anything is written, so the total is already known at the
        // first progress call.
        m_count = int(tables.size() + views.size() + triggers.size());

        m_file.out() += kHeader;
        for (const QString &table : tables) {
            writeTable(table);
            done();
        }
        // Views follow the tables because they select from them.
        for (const TQorDumpView &view : views) {
            m_file.statement(QStringLiteral("DROP VIEW IF EXISTS %1").arg(QuoteName(view.Name)));
            for (const QString &s : CreateViewStatements(view))
                m_file.statement(s);
            m_file.out() += kSessionBack;
            m_file.out() += '\n';
            done();
        }
        // Triggers come last, so that they do not fire for the rows the script itself inserts.
        for (const TQorDumpTrigger &trigger : triggers) {
            const QStringList statements = CreateTriggerStatements(trigger);
            for (qsizetype i = 0; i + 1 < statements.size(); ++i)
                m_file.statement(statements[i]);
            // A trigger body may contain semicolons of its own, so the mysql client is told to end
            // the statement at ;; instead. Only the last text of the list needs this; the ones
            // before it are plain statements.
            m_file.out() += "DELIMITER ;;\n";
            m_file.text(statements.last());
            m_file.out() += "\n;;\nDELIMITER ;\n";
            m_file.out() += kSessionBack;
            m_file.out() += '\n';
            done();
        }
        m_file.out() += kFooter;
        m_in.Execute(QStringLiteral("COMMIT"));
        m_file.close();
    }

private:
    void done()
    {
        ++m_position;
        progress();
    }
    // Also called in the middle of a table, with the position unchanged, so that the caller hears
    // from a long table more than once.
    void progress()
    {
        if (m_onProgress)
            m_onProgress(m_position, m_count);
    }

    void writeTable(const QString &table)
    {
        const QString name = QuoteName(table);
        auto create = m_in.Query(QStringLiteral("SHOW CREATE TABLE %1").arg(name));
        m_file.statement(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name));
        // SHOW CREATE TABLE answers the table's name in field 0 and its statement in field 1.
        m_file.statement(create->Fields(1).AsString());

        // Generated columns take no values; every other column is named, so the rows load
        // whatever the column order of the table they go into.
        auto columns = m_in.Query(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                                                 "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' "
                                                 "AND IFNULL(GENERATION_EXPRESSION, '') = '' "
                                                 "ORDER BY ORDINAL_POSITION")
                                      .arg(SqlEscape(table)));
        QStringList names;
        for (columns->First(); !columns->Eof(); columns->Next())
            names.append(QuoteName(columns->Fields(0).AsString()));
        // With no column to fill, the table is written as structure only.
        if (names.isEmpty())
            return;
        const QString list = names.join(QLatin1Char(','));
        // The same column list serves the INSERT and the SELECT below, which keeps each value
        // under its own column.
        const QByteArray insert = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(name, list).toUtf8();

        // The lock and the key switch are text for the loading server; nothing is locked on the
        // source.
        m_file.statement(QStringLiteral("LOCK TABLES %1 WRITE").arg(name));
        m_file.statement(QStringLiteral("ALTER TABLE %1 DISABLE KEYS").arg(name));
        std::vector<dac::RawKind> kinds;
        qsizetype statementStart = -1; // where the open INSERT begins in the buffer; -1: none open
        QByteArray &out = m_file.out();
        m_in.Stream(
            QStringLiteral("SELECT %1 FROM %2").arg(list, name),
            [&](const std::vector<dac::RawColumn> &cols) {
                for (const dac::RawColumn &c : cols)
                    kinds.push_back(c.kind);
            },
            [&](const dac::RawRow &row) {
                // Begun at position 100, a statement is closed once the buffer reaches 1,048,676
                // bytes, and this row opens the next one. The flush has to wait until
                // statementStart is -1, since emptying the buffer would make a remembered position
                // wrong.
                if (statementStart >= 0 && out.size() - statementStart >= kStatementBytes) {
                    out += ";\n";
                    statementStart = -1;
                    m_file.flushIfFull();
                    progress();
                }
                if (statementStart < 0) {
                    statementStart = out.size();
                    out += insert;
                } else {
                    out += ',';
                }
                out += '(';
                for (size_t i = 0; i < kinds.size(); ++i) {
                    if (i)
                        out += ',';
                    const char *cell = row.cells[i];
                    // A null pointer is SQL NULL; an empty text has a pointer and length 0 and is
                    // written as two quotes.
                    if (!cell)
                        out += "NULL";
                    else if (kinds[i] == dac::RawKind::Number)
                        out.append(cell, qsizetype(row.lengths[i]));
                    else if (kinds[i] == dac::RawKind::Binary)
                        appendHex(out, cell, row.lengths[i]);
                    else
                        appendQuoted(out, cell, row.lengths[i]);
                }
                out += ')';
            });
        // A table without rows never opened an INSERT, so there is nothing to end.
        if (statementStart >= 0)
            out += ";\n";
        m_file.statement(QStringLiteral("ALTER TABLE %1 ENABLE KEYS").arg(name));
        m_file.statement(QStringLiteral("UNLOCK TABLES"));
        out += '\n';
        m_file.flushIfFull();
    }

    dac::RowStream m_in;
    DumpFile m_file;
    const TQorDumpProgressEvent &m_onProgress;
    int m_position = 0;
    int m_count = 0;
};

} // namespace

void DumpDatabase(const dac::ConnectParams &source, const QString &fileName, const TQorDumpProgressEvent &onProgress)
{
    try {
        Dumper(source, fileName, onProgress).run();
    } catch (...) {
        // The Dumper is destroyed before this point, which closes the file so that it can be
        // deleted. No half-written dump is left to be taken for a whole one.
        QFile::remove(fileName);
        throw;
    }
}

void DumpDatabase(const dac::ConnectParams &source, const TQorDumpSink &sink, const TQorDumpProgressEvent &onProgress)
{
    // What the sink has received cannot be called back: when this raises, the caller has to
    // discard the part it already holds.
    Dumper(source, sink, onProgress).run();
}
