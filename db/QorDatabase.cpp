/*
 * Sends SQL either to the MySQL server through FNative or to an application server through
 * FRESTConnection, by the connection type fixed at construction. Execute builds a TQorQuery, whose
 * Open moves the fetched rows into the query itself, and turns most failures on a direct
 * connection into a 0 answer with the error kept aside; ExecuteDirect lets errors reach the
 * caller. On a direct connection both ExecuteDirect forms leave their counts in FLastAffected and
 * FLastMatched, where they stay until the next such call. PositionalParamSQL turns named
 * parameters into question marks for the direct connection.
 */
#include "db/QorDatabase.h"

#include "db/QorRetriedTransaction.h"
#include "db/QorRESTConnection.h"
#include "platform/core/QorError.h"
#include "platform/dac/DbError.h"

#include <algorithm>

namespace {

[[noreturn]] void noConnection()
{
    throw qor::Error(QStringLiteral("Truy vấn chưa được gắn với kết nối CSDL."));
}

} // namespace

// ---- TQorConnection ----------------------------------------------------------------------------

TQorConnection::TQorConnection(QObject *owner) : QObject(owner), FConnectionType(cntSQL) {}

// The link must not be null: the methods of a cntREST connection call through it without a check.
TQorConnection::TQorConnection(QObject *owner, std::unique_ptr<TQorRemoteLink> link,
                               const QString &name)
    : QObject(owner), FConnectionType(cntREST), FRESTConnection(std::move(link))
{
    setObjectName(name);
}

TQorConnection::TQorConnection(QObject *owner, net::TcpClient *client, const QString &name)
    : TQorConnection(owner, std::make_unique<TQorRESTConnection>(client, name), name)
{
}

TQorConnection::~TQorConnection() = default;

dac::ConnectParams TQorConnection::ConnectParams() const
{
    dac::ConnectParams p;
    p.host = Server;
    p.port = Port;
    p.user = Username;
    p.password = Password;
    p.database = Database;
    p.connectTimeout = ConnectTimeout;
    return p;
}

bool TQorConnection::Connected() const
{
    if (FConnectionType == cntREST)
        return FRESTConnection->Connected();
    return FNative.IsOpen();
}

void TQorConnection::SetConnected(bool connected)
{
    if (FConnectionType == cntREST) {
        FRESTConnection->SetConnected(connected);
        return;
    }
    // Nothing happens when the state is already the wanted one, so changed values of Server or
    // Database count only after a Close and a new Open.
    if (connected == FNative.IsOpen())
        return;
    if (connected)
        FNative.Open(ConnectParams());
    else
        FNative.Close();
}

void TQorConnection::DoDisconnect()
{
    if (FConnectionType == cntREST)
        FRESTConnection->Disconnect();
    else
        FNative.Close();
}

// A direct connection ignores AParams and ABlobEnabled; they serve the line protocol alone.
int TQorConnection::Execute(const QString &SQL, TQorParams *AParams,
                            std::unique_ptr<TQorQuery> *ResultSet, bool ABlobEnabled)
{
    if (FConnectionType == cntREST) {
        const int rows = FRESTConnection->Execute(SQL, AParams, ResultSet, ABlobEnabled);
        // A query made by the link may not know its connection yet; it needs one before it can run
        // a statement again. One that is already set is kept.
        if (ResultSet && *ResultSet && !(*ResultSet)->SQLConnection())
            (*ResultSet)->SetSQLConnection(this);
        return rows;
    }
    try {
        // The query stays local until Open succeeds, so a failed statement leaves the caller's
        // *ResultSet untouched. Without a ResultSet the rows are dropped here.
        auto query = std::make_unique<TQorQuery>();
        query->SetSQLConnection(this);
        query->SQL.SetText(SQL);
        query->Open();
        if (ResultSet)
            *ResultSet = std::move(query);
    } catch (const std::exception &e) {
        // A transaction the server gave up (a deadlock, a lock wait timed out) is not the
        // caller's to go on with: what it ran next would be kept without the rest. The save's
        // retried transaction hears of it and runs the whole save again.
        if (IsRetryableTransactionError(e) && FNative.InTransaction())
            throw;
        // Callers treat the missing query as the failure; the text is kept for diagnosis only.
        FLastError = QString::fromUtf8(e.what());
        // The exception itself is kept besides its text, so that a caller can raise it again later
        // with its own type and error code.
        FLastException = std::current_exception();
        return 0;
    }
    // Opening the query does not set this count: it is the one of the last ExecuteDirect. Whether
    // the SELECT worked shows in *ResultSet, not in this answer.
    return int(FLastAffected);
}

int TQorConnection::ExecuteDirect(const QString &SQL)
{
    if (FConnectionType == cntREST)
        return FRESTConnection->ExecuteDirect(SQL);
    const dac::ExecResult r = FNative.Execute(SQL);
    FLastAffected = r.affected;
    FLastMatched = r.matched;
    return int(r.affected);
}

// The outcome is not recorded: after this call FLastAffected and FLastMatched still describe the
// last ExecuteDirect.
void TQorConnection::ExecuteWithNext(const QString &SQL)
{
    if (FConnectionType == cntREST)
        FRESTConnection->ExecuteDirect(SQL);
    else
        FNative.SendWithNext(SQL);
}

int TQorConnection::ExecuteDirect(const QString &SQL, const TQorParams &AParams)
{
    if (FConnectionType == cntREST) {
        // The link's Execute takes a list it may change, so it gets a copy and the caller's list
        // stays as it was.
        TQorParams params = AParams;
        return FRESTConnection->Execute(SQL, &params, nullptr, true);
    }
    QStringList names;
    const QString positional = PositionalParamSQL(SQL, names);
    QList<QByteArray> values;
    // One value is added for each place a name stands, so a name used twice sends its value twice
    // and the values line up with the question marks. Parameters the statement does not name are
    // ignored; a name without a value raises before anything is sent.
    for (const QString &name : names) {
        const auto param = std::find_if(AParams.Items.cbegin(), AParams.Items.cend(), [&](const TQorParam &p) {
            return p.Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (param == AParams.Items.cend())
            throw dac::DbError(QStringLiteral("Không có giá trị cho tham số \"%1\".").arg(name), 0,
                               QStringLiteral("HY000"));
        values << param->Value.toByteArray();
    }
    const dac::ExecResult r = FNative.ExecuteWithValues(positional, values);
    FLastAffected = r.affected;
    FLastMatched = r.matched;
    return int(r.affected);
}

// Walks the text once and copies it, replacing names only outside quotes and comments. For example
// "SET A = :PIC, B = ':X'" becomes "SET A = ?, B = ':X'" and ANames receives PIC. The names are
// appended, so the caller passes an empty list.
QString PositionalParamSQL(const QString &ASQL, QStringList &ANames)
{
    QString out;
    out.reserve(ASQL.size());
    const auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    const int n = int(ASQL.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = ASQL[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            // A quoted text or name is copied whole; a backslash keeps the next character in it.
            out += c;
            for (++i; i < n; ++i) {
                out += ASQL[i];
                // Inside backquotes a backslash is an ordinary character and must not hide the
                // closing quote. A doubled quote needs no case of its own: the first ends the text
                // and the second starts a new one.
                if (ASQL[i] == u'\\' && c != u'`' && i + 1 < n)
                    out += ASQL[++i];
                else if (ASQL[i] == c)
                    break;
            }
        } else if (c == u'#' || (c == u'-' && ASQL.mid(i, 3) == QLatin1String("-- "))) {
            const int end = ASQL.indexOf(u'\n', i);
            out += ASQL.mid(i, end < 0 ? n - i : end - i);
            // Stops one before the line feed, because the loop's own step then lands on it and
            // copies it. A comment without a line feed runs to the end of the text.
            i = end < 0 ? n : end - 1;
        } else if (c == u'/' && i + 1 < n && ASQL[i + 1] == u'*') {
            const int end = ASQL.indexOf(QLatin1String("*/"), i + 2);
            out += ASQL.mid(i, end < 0 ? n - i : end + 2 - i);
            // The colon starts a name only before a letter or underscore and not right after a
            // name character: ":=" and "12:30" stay as they are.
            i = end < 0 ? n : end + 1;
        } else if (c == u':' && i + 1 < n && (ASQL[i + 1].isLetter() || ASQL[i + 1] == u'_') &&
                   (i == 0 || !isNameChar(ASQL[i - 1]))) {
            int end = i + 1;
            while (end < n && isNameChar(ASQL[end]))
                ++end;
            ANames << ASQL.mid(i + 1, end - i - 1);
            out += u'?';
            i = end - 1;
        } else {
            out += c;
        }
    }
    return out;
}

void TQorConnection::StartTransaction()
{
    if (FConnectionType == cntREST)
        FRESTConnection->StartTransaction();
    else
        FNative.StartTransaction();
}

void TQorConnection::Commit()
{
    if (FConnectionType == cntREST)
        FRESTConnection->Commit();
    else
        FNative.Commit();
}

void TQorConnection::Rollback()
{
    if (FConnectionType == cntREST)
        FRESTConnection->Rollback();
    else
        FNative.Rollback();
}

bool TQorConnection::InTransaction() const
{
    if (FConnectionType == cntREST)
        return FRESTConnection->InTransaction();
    return FNative.InTransaction();
}

int TQorConnection::RowsAffected() const
{
    if (FConnectionType == cntREST)
        return FRESTConnection->RowsAffected();
    return int(FLastAffected);
}

// ---- TQorQuery ---------------------------------------------------------------------------------

TQorQuery::TQorQuery(QObject *owner) : QObject(owner) {}

void TQorQuery::SetSQLConnection(TQorConnection *connection)
{
    // The connection is not owned and must live as long as the query may still run statements on
    // it. Its type can be copied because it never changes after construction.
    FConnection = connection;
    FConnectionType = connection ? connection->ConnectionType() : cntSQL;
}

void TQorQuery::Open()
{
    if (!FConnection)
        noConnection();
    if (FConnectionType == cntREST)
        throw qor::Error(QStringLiteral("Kết nối qua máy chủ ứng dụng không mở được truy vấn trực tiếp."));
    std::unique_ptr<dac::DataSet> rows = FConnection->FNative.Query(SQL.Text());
    // Only the data set part is replaced; the SQL text and the connection of this query stay. If
    // Query raises, the earlier rows have not been touched.
    static_cast<dac::DataSet &>(*this) = std::move(*rows);
    First();
    SetActive(true);
}

int TQorQuery::ExecSQL(bool ExecDirect)
{
    Q_UNUSED(ExecDirect);
    if (!FConnection)
        noConnection();
    if (FConnectionType == cntREST)
        return FConnection->ExecuteDirect(SQL.Text());
    // The count is kept in this query; the connection's RowsAffected still answers for its own
    // last ExecuteDirect.
    const dac::ExecResult r = FConnection->FNative.Execute(SQL.Text());
    FRowsAffected = r.affected;
    return int(r.affected);
}
