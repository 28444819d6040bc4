#include "platform/dac/Connection.h"

#include "platform/core/Secrets.h"
#include "platform/dac/LocalRows.h"
#include "platform/dac/LostValues.h"
#include "platform/dac/ResultReader.h"
#include "platform/dac/SchemaChanges.h"
#include "platform/dac/SqlSplitter.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <QRegularExpression>

#include <cstring>
#include <vector>

namespace dac {
namespace {

constexpr unsigned int kLostCodes[] = {CR_SERVER_GONE_ERROR, CR_SERVER_LOST, CR_SERVER_LOST_EXTENDED,
                                       ER_CONNECTION_KILLED, 4031 /* idle session timed out */};

bool isLost(unsigned int code)
{
    for (unsigned int c : kLostCodes)
        if (c == code)
            return true;
    return false;
}

// The Windows socket error the login form recognises for a server it cannot reach.
int socketErrorOf(unsigned int code, const QString &message)
{
    if (code == CR_UNKNOWN_HOST)
        return 11004;
    if (code != CR_CONNECTION_ERROR && code != CR_CONN_HOST_ERROR && code != CR_IPSOCK_ERROR)
        return 0;
    static const QRegularExpression errnoAtEnd(QStringLiteral("\\((\\d+)\\)\\s*$"));
    const auto m = errnoAtEnd.match(message);
    const int sysErrno = m.hasMatch() ? m.captured(1).toInt() : 0;
    switch (sysErrno) {
    case 110: // timed out
    case 113: // no route to the host
        return 10060;
    default:  // refused, or no socket to connect to
        return 10061;
    }
}

// The server marks each reply that changed the session (variables, temporary tables, table
// locks, prepared statements, the database) once state tracking is on.
const char *kMariaDbSqlMode = "SET SESSION sql_mode='NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION', "
                              "SESSION session_track_state_change=ON";
const char *kMySqlSqlMode = "SET SESSION sql_mode='NO_ENGINE_SUBSTITUTION', SESSION session_track_state_change=ON";

// What the server's tracking leaves out: user variables assigned inside an expression, named
// locks, table locks taken while others are held; and, to be sure, temporary tables.
bool setsUntrackedState(const QString &sql)
{
    static const QRegularExpression untracked(QStringLiteral(R"(:=|\bGET_LOCK\s*\(|\bTEMPORARY\b|\bLOCK\s+TABLES?\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
    return untracked.match(sql).hasMatch();
}

// The first word of a statement, upper-cased, past comments and opening brackets.
QString headWord(const QString &statement)
{
    static const QRegularExpression head(QStringLiteral(R"(^(?:\s|/\*.*?\*/|--[^\n]*\n|#[^\n]*\n|\()*([A-Za-z]+))"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const auto m = head.match(statement);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// What a statement does to a transaction around it.
enum class StatementKind {
    Reads,    // reads rows, or sets a variable: nothing to keep or lose
    Writes,   // may change rows
    Other     // defines, locks, or ends or opens a transaction: it cannot run inside one
};

StatementKind kindOf(const QString &statement)
{
    const QString word = headWord(statement);
    if (word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") || word == QLatin1String("DELETE")
        || word == QLatin1String("REPLACE"))
        return StatementKind::Writes;
    // A statement the connection keeps prepared is weighed as its own text (asRun); any other
    // prepared statement is the session's, which reads.
    if (word == QLatin1String("SELECT") || word == QLatin1String("WITH") || word == QLatin1String("DO")
        || word == QLatin1String("EXECUTE"))
        return StatementKind::Reads;
    if (word == QLatin1String("SET")) {
        // Variables may be set inside a transaction, but not its own characteristics nor the
        // commit mode, which would end it; "SET STATEMENT … FOR" runs the statement it names.
        static const QRegularExpression endsTransaction(
            QStringLiteral(R"(^\s*SET\s+(?:(?:GLOBAL|SESSION|LOCAL)\s+)?TRANSACTION\b|\bautocommit\b)"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression forWrite(QStringLiteral(R"(^\s*SET\s+STATEMENT\b.*\bFOR\s+(?:INSERT|UPDATE|DELETE|REPLACE)\b)"),
                                                 QRegularExpression::CaseInsensitiveOption
                                                     | QRegularExpression::DotMatchesEverythingOption);
        if (endsTransaction.match(statement).hasMatch())
            return StatementKind::Other;
        return forWrite.match(statement).hasMatch() ? StatementKind::Writes : StatementKind::Reads;
    }
    return StatementKind::Other;
}

// Whether a text outside a transaction may run inside one of its own: every statement reads or
// changes rows or sets a variable (no definition, lock or transaction control of its own, which
// would end or outlast the one around it) and at least one of them writes.
bool writesRowsOnly(const QStringList &statements)
{
    bool writes = false;
    for (const QString &statement : statements) {
        switch (kindOf(statement)) {
        case StatementKind::Writes: writes = true; break;
        case StatementKind::Reads: break;
        case StatementKind::Other: return false;
        }
    }
    return writes;
}

// The statements of a text as they run: "EXECUTE name" of a statement the connection keeps
// prepared (PreparedText) stands for that statement, so that one that writes is weighed as a write.
QStringList asRun(QStringList statements, const QHash<QString, QString> &prepared)
{
    static const QRegularExpression executes(QStringLiteral(R"(^\s*EXECUTE\s+(\w+))"), QRegularExpression::CaseInsensitiveOption);
    for (QString &statement : statements) {
        const auto m = executes.match(statement);
        if (!m.hasMatch())
            continue;
        for (auto held = prepared.cbegin(); held != prepared.cend(); ++held)
            if (held.key().compare(m.captured(1), Qt::CaseInsensitive) == 0)
                statement = held.value();
    }
    return statements;
}

// The server keeps the warnings of the last statement only: a value the first statement of a
// text clamped would go unseen behind a clean second one. So a text of several statements that
// only read, write or set variables is sent with "SHOW WARNINGS" after each statement but the
// last that is no plain read, in the same round trip; AProbes says after which statement (by its
// index) such a result comes. A text holding anything else goes as it is: its statements are not
// cut where the server would not cut them.
QString withWarningProbes(const QString &sql, const QStringList &statements, std::vector<bool> &AProbes)
{
    AProbes.clear();
    if (statements.size() < 2)
        return sql;
    std::vector<bool> probes(std::size_t(statements.size()), false);
    bool any = false;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const StatementKind kind = kindOf(statements[i]);
        if (kind == StatementKind::Other)
            return sql;
        const QString word = headWord(statements[i]);
        const bool plainRead = word == QLatin1String("SELECT") || word == QLatin1String("WITH");
        if (i + 1 < statements.size() && !plainRead)
            any = probes[std::size_t(i)] = true;
    }
    const QList<qsizetype> ends = statementDelimiters(sql);
    if (!any || ends.size() + 1 < statements.size())
        return sql;
    QString out;
    out.reserve(sql.size() + 16 * statements.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i + 1 < statements.size(); ++i) {
        if (!probes[std::size_t(i)])
            continue;
        out += QStringView(sql).mid(from, ends[i] + 1 - from);
        out += QLatin1String("SHOW WARNINGS;");
        from = ends[i] + 1;
    }
    out += QStringView(sql).mid(from);
    AProbes = std::move(probes);
    return out;
}

// "Rows matched: 3  Changed: 1  Warnings: 0" after an UPDATE.
qint64 matchedRows(MYSQL *m, qint64 affected)
{
    const char *info = mysql_info(m);
    if (!info)
        return affected;
    const char *p = strstr(info, "matched: ");
    if (!p)
        return affected;
    return qint64(strtoll(p + 9, nullptr, 10));
}

} // namespace

Connection::Connection() = default;

Connection::~Connection() { DropHandle(); }

void Connection::DropHandle()
{
    m_heldStatements.clear();
    m_prepared.clear();
    if (m_handle) {
        mysql_close(m_handle);
        m_handle = nullptr;
    }
}

void Connection::Open(const ConnectParams &params)
{
    Close();
    m_params = params;
    qor::Secrets::add(params.password);
    Connect();
}

void Connection::Close()
{
    DropHandle();
    m_explicitTransaction = false;
}

void Connection::Connect()
{
    DropHandle();
    MYSQL *m = mysql_init(nullptr);
    if (!m)
        throw DbError(QStringLiteral("Không đủ bộ nhớ để tạo kết nối."), CR_OUT_OF_MEMORY,
                      QStringLiteral("HY000"));
    const unsigned int timeout = unsigned(std::max(1, m_params.connectTimeout));
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "utf8");
    mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    // Local rows come only from the program's memory, never from a file (see LocalRows).
    const unsigned int localRows = 1;
    mysql_optionsv(m, MYSQL_OPT_LOCAL_INFILE, &localRows);
    InstallLocalRows(m);
    const bool viaSocket = !m_params.socket.isEmpty();
    const unsigned int protocol = viaSocket ? MYSQL_PROTOCOL_SOCKET : MYSQL_PROTOCOL_TCP;
    mysql_optionsv(m, MYSQL_OPT_PROTOCOL, &protocol);

    const QByteArray host = (m_params.host.isEmpty() ? QStringLiteral("localhost") : m_params.host).toUtf8();
    const QByteArray user = m_params.user.toUtf8();
    const QByteArray password = m_params.password.toUtf8();
    const QByteArray db = m_params.database.toUtf8();
    const QByteArray socket = m_params.socket.toUtf8();
    m_handle = m;
    if (!mysql_real_connect(m, host.constData(), user.constData(), password.constData(),
                            db.isEmpty() ? nullptr : db.constData(), unsigned(m_params.port),
                            viaSocket ? socket.constData() : nullptr,
                            (m_params.multiStatements ? CLIENT_MULTI_STATEMENTS : 0) | CLIENT_MULTI_RESULTS)) {
        const DbError e = LastError();
        DropHandle();
        throw e;
    }
    m_isMariaDB = QString::fromUtf8(mysql_get_server_info(m)).contains(QLatin1String("MariaDB"),
                                                                      Qt::CaseInsensitive);
    SetUpSession();
}

void Connection::SetUpSession()
{
    const char *mode = m_isMariaDB ? kMariaDbSqlMode : kMySqlSqlMode;
    if (mysql_query(m_handle, mode) != 0) {
        const DbError e = LastError();
        DropHandle();
        throw e;
    }
    m_sessionState = false;
}

void Connection::NoteSessionState()
{
    unsigned int status = 0;
    mariadb_get_infov(m_handle, MARIADB_CONNECTION_SERVER_STATUS, &status);
    if (status & SERVER_SESSION_STATE_CHANGED)
        m_sessionState = true;
}

DbError Connection::LastError() const
{
    const unsigned int code = m_handle ? mysql_errno(m_handle) : CR_SERVER_GONE_ERROR;
    const QString state = m_handle ? QString::fromLatin1(mysql_sqlstate(m_handle)) : QStringLiteral("HY000");
    const QString message = m_handle ? QString::fromUtf8(mysql_error(m_handle))
                                     : QStringLiteral("MySQL server has gone away");
    const int socketError = socketErrorOf(code, message);
    QString text = QLatin1Char('#') + state + message;
    if (socketError)
        text = QStringLiteral("Socket Error # %1\n%2").arg(socketError).arg(text);
    return DbError(text, code, state, socketError, isLost(code));
}

void Connection::Fail(const QString &sql, int statementIndex)
{
    const DbError e = LastError();
    const QStringList statements = splitStatements(sql);
    if (statements.size() <= 1)
        throw e;
    QString statement = statementIndex < statements.size() ? statements[statementIndex] : QString();
    if (statement.size() > 500)
        statement = statement.left(500) + QStringLiteral(" …");
    throw DbError(e.text() + QStringLiteral("\nCâu lệnh thứ %1: %2").arg(statementIndex + 1).arg(statement),
                  e.code(), e.sqlState(), e.socketError(), e.isConnectionLost());
}

bool Connection::RunOnce(const QByteArray &sql, const Targets &targets, ExecResult &result, int &completed, int held,
                         const std::vector<bool> &probes)
{
    MYSQL *m = m_handle;
    if (mysql_real_query(m, sql.constData(), sql.size()) != 0)
        return false;
    bool filled = false;
    for (;;) {
        // The wanted result set is read as it arrives, without a second copy in the client
        // library; any other result set is only drained.
        const bool wanted = targets.Each ? mysql_field_count(m) > 0 : targets.First && !filled;
        if (MYSQL_RES *res = wanted ? mysql_use_result(m) : mysql_store_result(m)) {
            if (wanted) {
                if (targets.Each)
                    targets.Each->push_back(std::make_unique<DataSet>());
                ReadResult(res, targets.Each ? *targets.Each->back() : *targets.First);
                filled = true;
            }
            const bool readFailed = wanted && mysql_errno(m) != 0;
            mysql_free_result(res);
            if (readFailed)
                return false;
        } else if (mysql_field_count(m) == 0) {
            if (mysql_warning_count(m) > 0)
                ++result.warnedWrites;
            if (completed >= held) {
                const qint64 affected = qint64(mysql_affected_rows(m));
                result.affected += affected;
                result.matched += matchedRows(m, affected);
            }
        } else {
            return false; // a result set that could not be read
        }
        NoteSessionState();
        const std::size_t statement = std::size_t(completed);
        if (completed++ >= held)
            ++result.statements;
        int next = mysql_next_result(m);
        if (next == 0 && statement < probes.size() && probes[statement]) {
            // The warnings of the statement just run, before the next one takes their place.
            MYSQL_RES *warnings = mysql_store_result(m);
            if (!warnings)
                return false;
            std::optional<DbError> lost = LostValueIn(warnings);
            mysql_free_result(warnings);
            if (lost && !m_probedLoss)
                m_probedLoss = std::move(lost);
            next = mysql_next_result(m);
        }
        if (next < 0)
            return true;
        if (next > 0)
            return false;
    }
}

void Connection::Run(const QString &given, const Targets &targets, ExecResult &result)
{
    m_guardCommitted = false;
    const int held = int(m_heldStatements.size());
    const QString sql =
        held ? m_heldStatements.join(u';') + (given.isEmpty() ? QString() : u';' + given) : given;
    m_heldStatements.clear();
    m_probedLoss.reset();
    // Counted before it runs: a change that fails half way may still have changed something.
    NoteSchemaChange(sql);
    std::vector<bool> probes;
    const QByteArray text = withWarningProbes(sql, splitStatements(sql), probes).toUtf8();
    const bool inTransaction = InTransaction();
    if (!m_handle) {
        if (m_params.user.isEmpty() && m_params.host.isEmpty() && m_params.socket.isEmpty())
            throw DbError(QStringLiteral("Chưa kết nối tới máy chủ CSDL."), CR_SERVER_GONE_ERROR,
                          QStringLiteral("08S01"));
        Connect(); // a connection lost earlier comes back for a new statement
    }
    PrepareFor(sql);
    if (m_observer)
        m_observer(sql);
    int completed = 0;
    const bool untracked = setsUntrackedState(sql);
    const bool ran = RunOnce(text, targets, result, completed, held, probes);
    if (untracked && (ran || completed > 0))
        m_sessionState = true;
    if (ran)
        return;
    const unsigned int code = mysql_errno(m_handle);
    if (!isLost(code))
        Fail(sql, completed);
    if (inTransaction || completed > 0 || m_sessionState) {
        // The server dropped the transaction (or the session's own state) with the connection;
        // replaying part of it would save half a voucher, or run in a session unlike the one
        // the caller built. The caller hears of it and rolls back.
        const DbError e = LastError();
        m_explicitTransaction = false;
        DropHandle();
        throw e;
    }
    Connect();
    PrepareFor(sql);
    result = ExecResult();
    m_probedLoss.reset();
    completed = 0;
    if (targets.Each)
        targets.Each->clear();
    if (!RunOnce(text, targets, result, completed, held, probes))
        Fail(sql, completed);
}

void Connection::RaiseProbedLoss()
{
    if (!m_probedLoss)
        return;
    const DbError lost = *m_probedLoss;
    m_probedLoss.reset();
    throw lost;
}

void Connection::RaiseOnLostValues(const ExecResult &result)
{
    RaiseProbedLoss();
    if (result.warnedWrites == 0 || !m_handle)
        return;
    if (std::optional<DbError> lost = LostValueError(m_handle))
        throw *lost;
}

void Connection::RunChecked(const QString &sql, const Targets &targets, ExecResult &result)
{
    // A connection lost earlier comes back before the text is weighed: a write on it is guarded
    // as on any other.
    if (!m_handle && !(m_params.user.isEmpty() && m_params.host.isEmpty() && m_params.socket.isEmpty()))
        Connect();
    if (!m_handle || !m_heldStatements.isEmpty() || InTransaction() || !writesRowsOnly(asRun(splitStatements(sql), m_wanted))) {
        try {
            Run(sql, targets, result);
        } catch (const DbError &e) {
            // A value lost before the failing statement is what the user must hear of.
            if (!e.isConnectionLost())
                RaiseProbedLoss();
            throw;
        }
        RaiseOnLostValues(result);
        return;
    }
    // The server stores a value it cut before it says so; outside the caller's transaction the
    // text runs in one of its own, so that a value lost is rolled back before anything is kept.
    // A statement that fails keeps what the statements before it did, as it would have outside a
    // transaction. The bracketing statements are the connection's own, not the caller's: the
    // observer does not see them.
    for (int attempt = 0;; ++attempt) {
        if (!m_handle)
            Connect();
        if (mysql_query(m_handle, "START TRANSACTION") != 0) {
            const DbError e = LastError();
            if (!isLost(e.code()))
                throw e;
            // As Run does outside a transaction: a new session, and the text once more, unless
            // the lost one carried state of its own.
            DropHandle();
            if (attempt == 0 && !m_sessionState)
                continue;
            throw e;
        }
        m_explicitTransaction = true;
        try {
            Run(sql, targets, result);
        } catch (const DbError &e) {
            if (m_handle && !e.isConnectionLost()) {
                // What ran before the failing statement is kept, unless one of them lost a value.
                if (m_probedLoss) {
                    Rollback();
                    RaiseProbedLoss();
                }
                CommitOwnTransaction();
                throw;
            }
            // A connection lost in the middle kept nothing: the text runs again once on a new
            // one, as it would have outside a transaction, unless the session carried state.
            Rollback();
            if (attempt == 0 && !m_sessionState) {
                result = ExecResult();
                if (targets.Each)
                    targets.Each->clear();
                continue;
            }
            throw;
        }
        try {
            RaiseOnLostValues(result);
        } catch (const DbError &) {
            Rollback();
            throw;
        }
        CommitOwnTransaction();
        return;
    }
}

void Connection::CommitOwnTransaction()
{
    m_explicitTransaction = false;
    const quint64 insertId = mysql_insert_id(m_handle);
    if (mysql_query(m_handle, "COMMIT") != 0)
        throw LastError();
    m_guardInsertId = insertId;
    m_guardCommitted = true;
}

ExecResult Connection::Execute(const QString &sql)
{
    ExecResult result;
    RunChecked(sql, Targets{}, result);
    return result;
}

std::unique_ptr<DataSet> Connection::Query(const QString &sql)
{
    auto ds = std::make_unique<DataSet>();
    ExecResult result;
    RunChecked(sql, Targets{ds.get(), nullptr}, result);
    ds->SetActive(true);
    return ds;
}

std::vector<std::unique_ptr<DataSet>> Connection::QueryEach(const QString &sql)
{
    std::vector<std::unique_ptr<DataSet>> sets;
    ExecResult result;
    RunChecked(sql, Targets{nullptr, &sets}, result);
    for (const auto &ds : sets)
        ds->SetActive(true);
    return sets;
}

ExecResult Connection::ExecuteWithValues(const QString &sql, const QList<QByteArray> &values)
{
    if (InTransaction())
        return RunWithValues(sql, values);
    // As RunChecked: outside a transaction the write runs in one of its own.
    if (!m_handle)
        Connect();
    if (mysql_query(m_handle, "START TRANSACTION") != 0)
        throw LastError();
    m_explicitTransaction = true;
    ExecResult result;
    try {
        result = RunWithValues(sql, values);
    } catch (const DbError &) {
        Rollback();
        throw;
    }
    CommitOwnTransaction();
    return result;
}

ExecResult Connection::RunWithValues(const QString &sql, const QList<QByteArray> &values)
{
    m_guardCommitted = false;
    // Statements held for the next text go first, in a text of their own: this one goes apart.
    if (!m_heldStatements.isEmpty())
        Execute(QString());
    if (m_observer)
        m_observer(sql);
    if (!m_handle)
        Connect();
    MYSQL_STMT *stmt = mysql_stmt_init(m_handle);
    if (!stmt)
        throw LastError();
    struct Closer
    {
        MYSQL_STMT *stmt;
        ~Closer() { mysql_stmt_close(stmt); }
    } closer{stmt};
    const auto fail = [&] {
        const unsigned int code = mysql_stmt_errno(stmt);
        const DbError e(QLatin1Char('#') + QString::fromLatin1(mysql_stmt_sqlstate(stmt)) +
                            QString::fromUtf8(mysql_stmt_error(stmt)),
                        code, QString::fromLatin1(mysql_stmt_sqlstate(stmt)), 0, isLost(code));
        if (e.isConnectionLost()) {
            m_explicitTransaction = false;
            DropHandle();
        }
        throw e;
    };
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        fail();
    if (mysql_stmt_param_count(stmt) != static_cast<unsigned long>(values.size()))
        throw DbError(QStringLiteral("Câu lệnh cần %1 giá trị nhưng được đưa %2.")
                          .arg(mysql_stmt_param_count(stmt))
                          .arg(values.size()),
                      0, QStringLiteral("HY000"));
    static char empty = 0;
    std::vector<MYSQL_BIND> binds(static_cast<std::size_t>(values.size()));
    std::vector<unsigned long> lengths(binds.size());
    for (std::size_t i = 0; i < binds.size(); ++i) {
        const QByteArray &value = values[int(i)];
        std::memset(&binds[i], 0, sizeof(MYSQL_BIND));
        lengths[i] = static_cast<unsigned long>(value.size());
        binds[i].buffer_type = MYSQL_TYPE_LONG_BLOB;
        binds[i].buffer = value.isEmpty() ? &empty : const_cast<char *>(value.constData());
        binds[i].buffer_length = lengths[i];
        binds[i].length = &lengths[i];
    }
    if ((!binds.empty() && mysql_stmt_bind_param(stmt, binds.data()) != 0) || mysql_stmt_execute(stmt) != 0)
        fail();
    ExecResult result;
    result.affected = qint64(mysql_stmt_affected_rows(stmt));
    result.matched = matchedRows(m_handle, result.affected);
    result.statements = 1;
    if (mysql_warning_count(m_handle) > 0)
        result.warnedWrites = 1;
    RaiseOnLostValues(result);
    return result;
}

void Connection::SendWithNext(const QString &statements)
{
    if (!InTransaction()) {
        Execute(statements);
        return;
    }
    // Held one statement an entry: the next text's result leaves out as many statements as are
    // held, and a text of several counted as one would lend its last row count to the next.
    m_heldStatements << splitStatements(statements);
}

QString Connection::PreparedText(const QString &name, const QString &statement, const QStringList &values)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw DbError(QStringLiteral("Tên câu lệnh chuẩn bị sẵn không hợp lệ: %1").arg(name), 0, QStringLiteral("42000"));
    m_wanted.insert(name, statement);
    return QStringLiteral("EXECUTE ") + name
        + (values.isEmpty() ? QString() : QStringLiteral(" USING ") + values.join(QStringLiteral(", ")));
}

void Connection::PrepareFor(const QString &sql)
{
    for (auto wanted = m_wanted.cbegin(); wanted != m_wanted.cend(); ++wanted) {
        const auto held = m_prepared.constFind(wanted.key());
        if (held != m_prepared.cend() && *held == *wanted)
            continue;
        static const QRegularExpression executes(QStringLiteral(R"(\bEXECUTE\s+(\w+))"),
                                                 QRegularExpression::CaseInsensitiveOption);
        bool named = false;
        for (auto m = executes.globalMatch(sql); m.hasNext() && !named;)
            named = m.next().captured(1).compare(wanted.key(), Qt::CaseInsensitive) == 0;
        if (!named)
            continue;
        const QByteArray statement = wanted->toUtf8();
        QByteArray escaped(statement.size() * 2 + 1, Qt::Uninitialized);
        escaped.truncate(int(mysql_real_escape_string(m_handle, escaped.data(), statement.constData(),
                                                      (unsigned long)statement.size())));
        const QByteArray text = "PREPARE " + wanted.key().toUtf8() + " FROM '" + escaped + '\'';
        if (m_observer)
            m_observer(QString::fromUtf8(text));
        // Sent apart and not through Run: the session's change is the prepared statement, which
        // is known here and made again on a new session.
        if (mysql_real_query(m_handle, text.constData(), (unsigned long)text.size()) != 0) {
            const DbError e = LastError();
            if (e.isConnectionLost()) {
                // As for any statement: the transaction went with the session.
                m_explicitTransaction = false;
                DropHandle();
            }
            throw e;
        }
        m_prepared.insert(wanted.key(), *wanted);
    }
}

void Connection::StartTransaction()
{
    if (m_explicitTransaction)
        throw DbError(QStringLiteral("Giao dịch đã được bắt đầu trên kết nối này."), 0,
                      QStringLiteral("25000"));
    Execute(QStringLiteral("START TRANSACTION"));
    m_explicitTransaction = true;
}

void Connection::Commit()
{
    m_explicitTransaction = false;
    Execute(QStringLiteral("COMMIT"));
}

bool Connection::CommitWhenOpen()
{
    m_explicitTransaction = false;
    // With no transaction open the COMMIT has nothing to end: what ran after the server gave it up
    // was already kept statement by statement.
    const std::unique_ptr<DataSet> open = Query(QStringLiteral("SELECT @@in_transaction; COMMIT"));
    return !open->IsEmpty() && open->Fields(0).AsInteger() != 0;
}

void Connection::Rollback()
{
    m_explicitTransaction = false;
    m_heldStatements.clear();
    if (!m_handle)
        return;
    if (mysql_query(m_handle, "ROLLBACK") != 0) {
        if (isLost(mysql_errno(m_handle))) {
            DropHandle();
            return;
        }
        throw LastError();
    }
}

bool Connection::InTransaction() const
{
    if (m_explicitTransaction)
        return true;
    if (!m_handle)
        return false;
    unsigned int status = 0;
    mariadb_get_infov(m_handle, MARIADB_CONNECTION_SERVER_STATUS, &status);
    return status & SERVER_STATUS_IN_TRANS;
}

quint64 Connection::LastInsertId() const
{
    if (m_guardCommitted)
        return m_guardInsertId;
    return m_handle ? mysql_insert_id(m_handle) : 0;
}

unsigned long Connection::ThreadId() const { return m_handle ? mysql_thread_id(m_handle) : 0; }

unsigned long Connection::ServerVersionNumber() const
{
    return m_handle ? mysql_get_server_version(m_handle) : 0;
}

QString Connection::ServerVersion() const
{
    return m_handle ? QString::fromUtf8(mysql_get_server_info(m_handle)) : QString();
}

void Connection::SelectDatabase(const QString &name)
{
    CountSchemaChange();
    if (!m_handle)
        Connect();
    const QByteArray db = name.toUtf8();
    if (mysql_select_db(m_handle, db.constData()) != 0)
        throw LastError();
    m_params.database = name;
    m_prepared.clear(); // prepared in the database chosen before
}

} // namespace dac
