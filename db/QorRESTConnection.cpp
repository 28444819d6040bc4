/*
 * Runs SQL on an application server through a TCP client handed to the connection. A statement
 * goes out as a message line followed by a stream with the request, and ExchangeStream reads back
 * a length and that many bytes; connection and transaction messages are a single line.
 * TQorRESTQuery does no network work itself: it borrows its connection's CheckClient and
 * ExchangeStream and loads the answer into itself as a data set. One exchange must end before the
 * next begins, because an answer is matched to its request by order.
 */
#include "db/QorRESTConnection.h"

#include "db/QorNetMessages.h"
#include "platform/core/QorError.h"
#include "platform/net/TcpClient.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// An answer longer than this is refused before any of it is read. The answer is JSON that is
// decoded to text, parsed and turned into a data set, each step holding its own copy, so an
// answer costs several times its length in memory: 256 MiB keeps that within a desktop's
// reach and is far above any data set a form shows.
constexpr quint64 kMaxAnswerBytes = quint64(256) << 20;
// How long a statement may take on the server before its answer is given up.
constexpr int kStatementReadTimeout = 120000;
// How long a connection message waits for an optional answer.
constexpr int kOptionalAnswerWait = 100;

const QString kStreamRequest = QStringLiteral("{\"stream\":true}");

[[noreturn]] void raiseAnswerError(const QString &answer)
{
    // Only the message text reaches the caller; the record's code and number are dropped here.
    throw qor::Error(ReadNetError(answer).message);
}

// Restores the client's read time-out however the exchange ends.
class ReadTimeoutScope
{
public:
    ReadTimeoutScope(net::TcpClient &client, int timeout) : m_client(client), m_saved(client.ReadTimeout)
    {
        m_client.ReadTimeout = timeout;
    }
    ~ReadTimeoutScope() { m_client.ReadTimeout = m_saved; }

private:
    net::TcpClient &m_client;
    int m_saved;
};

TQorRequestSQL requestOf(const QString &connectionName, const QString &sql, TQorCommandType type)
{
    TQorRequestSQL request;
    request.connectionName = connectionName;
    request.commandText = sql;
    request.CommandType = type;
    return request;
}

} // namespace

// ---- TQorRESTConnection ------------------------------------------------------------------------

TQorRESTConnection::TQorRESTConnection(net::TcpClient *client, const QString &connectionName)
    : ConnectionName(connectionName), FClient(client)
{
    if (!client)
        throw qor::Error(QStringLiteral("AClient parameter not assign."));
}

TQorRESTConnection::~TQorRESTConnection()
{
    try {
        if (FClient && FClient->Connected())
            ConnectionMessage(nmRelease);
    } catch (...) {
        // The server may already be gone; nothing is left to release then.
    }
}

QString TQorRESTConnection::Host() const { return FClient->Host; }
void TQorRESTConnection::SetHost(const QString &host) { FClient->Host = host; }
int TQorRESTConnection::Port() const { return FClient->Port; }
void TQorRESTConnection::SetPort(int port) { FClient->Port = port; }

void TQorRESTConnection::CheckClient() const
{
    if (!FClient)
        throw qor::Error(QStringLiteral("IdTCPClient not assigned."));
    if (!FClient->Connected())
        throw qor::Error(QStringLiteral("Connection not is connected."));
}

void TQorRESTConnection::SendLine(int code, const QString &json) const
{
    // ConnectionMessage stops waiting after a short while, so its answer may arrive later. Input
    // left over like that is dropped first, or it would be read as the answer to this line.
    FClient->DiscardInput();
    FClient->WriteLine(BuildNetMessage(code, json).toUtf8());
}

QString TQorRESTConnection::ExchangeStream(int code, const QString &requestJson, bool lower32,
                                           const QString &errorPrefix) const
{
    SendLine(code, kStreamRequest);
    FClient->WriteStream(requestJson.toLatin1());   // pure ASCII: every other character is escaped
    try {
        // The read time-out is the whole answer's deadline: the length and the body share it.
        const QDeadlineTimer deadline(FClient->ReadTimeout);
        quint64 length = FClient->ReadUInt64BigEndian(deadline);
        // With lower32 only the low half of the length counts: 0x0000000100000010 is taken as 16.
        // The limit below is checked against the masked value.
        if (lower32)
            length &= 0xFFFFFFFFu;
        // An empty answer is no error; the callers take it as no rows affected and no result set.
        if (length == 0)
            return QString();
        if (length > kMaxAnswerBytes)
            throw qor::Error(QStringLiteral("Độ dài câu trả lời (%1 byte) vượt quá giới hạn %2 byte.")
                                 .arg(length)
                                 .arg(kMaxAnswerBytes));
        return QString::fromUtf8(FClient->ReadBytes(qint64(length), deadline));
    } catch (const qor::Error &e) {
        // Errors raised while reading get the caller's prefix; those from sending the line or the
        // request, above the try, pass unchanged.
        throw qor::Error(errorPrefix + e.text());
    }
}

void TQorRESTConnection::ConnectionMessage(int code) const
{
    SendLine(code, ConnectionNameToJSON(ConnectionName));
    // Silence within the wait ends the call without an error. An answer that does come matters
    // only when its code is nmError; any other code is accepted.
    if (!FClient->WaitForData(kOptionalAnswerWait))
        return;
    const QString answer = QString::fromUtf8(FClient->ReadLine());
    if (GetNetMessageCode(answer) == nmError)
        raiseAnswerError(answer);
}

int TQorRESTConnection::Execute(const QString &sql)
{
    CheckClient();
    FRowsAffected = 0;
    const TQorRequestSQL request = requestOf(ConnectionName, sql, ctCommand);
    QString answer;
    {
        // ExchangeStream builds its deadline from the client's ReadTimeout, so the longer time
        // must be set before the call. The block ends the scope as soon as the answer is in.
        ReadTimeoutScope timeout(*FClient, kStatementReadTimeout);
        answer = ExchangeStream(nmExecute, RequestSQLToJSON(request), true,
                                QStringLiteral("Error readStream() in TQorRESTConnection.Execute(): "));
    }
    if (answer.isEmpty())
        return 0;
    const int code = GetNetMessageCode(answer);
    if (code == nmError)
        raiseAnswerError(answer);
    if (code != nmExecute)
        throw qor::Error(QStringLiteral("Error unknown."));
    FRowsAffected = ReadResponseSQL(GetNetMessageJSON(answer)).rowsAffected;
    return FRowsAffected;
}

int TQorRESTConnection::Execute(const QString &sql, TQorParams *params, std::unique_ptr<TQorQuery> *resultSet,
                                bool blobEnabled)
{
    CheckClient();
    FRowsAffected = 0;
    TQorRESTQuery query;
    query.SetConnection(this);
    query.SQL.SetText(sql);
    query.ParamCheck = params && params->Count() > 0;
    if (params)
        query.Params() = *params;
    // Handing over a parameter list turns blobs on even when the list is empty and blobEnabled is
    // false; ParamCheck above needs at least one parameter.
    query.BlobEnabled = params || blobEnabled;
    query.Open();
    const int rows = query.RowsAffected();
    if (resultSet) {
        auto handed = std::make_unique<TQorQuery>();
        handed->SQL.SetText(sql);
        // Only the data set part is moved across. The handed query gets the SQL text separately
        // and is given no connection here, so it outlives the local query as a plain holder of the
        // rows.
        static_cast<dac::DataSet &>(*handed) = std::move(static_cast<dac::DataSet &>(query));
        handed->First();
        *resultSet = std::move(handed);
    }
    FRowsAffected = rows;
    return rows;
}

void TQorRESTConnection::StartTransaction() { ConnectionMessage(nmStartTransaction); }
void TQorRESTConnection::Commit() { ConnectionMessage(nmCommit); }
void TQorRESTConnection::Rollback() { ConnectionMessage(nmRollback); }

bool TQorRESTConnection::Connected() const
{
    return FClient->Connected();
}

void TQorRESTConnection::SetConnected(bool connected)
{
    if (connected == FClient->Connected())
        return;
    if (connected)
        FClient->Connect();
    else
        ConnectionMessage(nmDisconnect);
}

// Unlike ConnectionMessage this needs an answer and reads one without the short wait. An
// unexpected code, or a "result" that is missing or not a boolean, counts as no transaction.
bool TQorRESTConnection::InTransaction() const
{
    CheckClient();
    SendLine(nmInTransaction, ConnectionNameToJSON(ConnectionName));
    const QString answer = QString::fromUtf8(FClient->ReadLine());
    const int code = GetNetMessageCode(answer);
    if (code == nmError)
        raiseAnswerError(answer);
    if (code != nmInTransaction)
        return false;
    return QJsonDocument::fromJson(GetNetMessageJSON(answer).toUtf8()).object().value(QStringLiteral("result")).toBool();
}

// ---- TQorRESTQuery -----------------------------------------------------------------------------

void TQorRESTQuery::SetActiveState(bool active)
{
    // FIsDoing stops re-entry: if loading the rows activates this data set again, the inner call
    // skips this branch and sends no second request.
    if (active && !Active() && !SQL.Text().isEmpty() && !FIsDoing) {
        FIsDoing = true;
        try {
            ExecSQLCustom(SQL.Text(), false);
        } catch (...) {
            // Cleared on failure as well, or later attempts to open would skip the request and
            // merely mark the data set active.
            FIsDoing = false;
            throw;
        }
        FIsDoing = false;
        SetActive(true);
        return;
    }
    if (!active)
        dac::DataSet::Close();
    else
        SetActive(true);
}

void TQorRESTQuery::Refresh()
{
    if (SQL.Text().isEmpty() || !Active())
        return;
    // An active query does not send its statement again, so it has to be closed before it is
    // reopened.
    Close();
    Open();
}

int TQorRESTQuery::ExecSQL(bool execDirect)
{
    FRowsAffected = 0;
    return ExecSQLCustom(SQL.Text(), execDirect);
}

// Sends the statement with the query's own parameters and blob setting. execDirect picks both the
// command type and the message code: true gives ctCommand with nmExecute, false gives ctQuery with
// nmQuery.
int TQorRESTQuery::ExecSQLCustom(const QString &sql, bool execDirect)
{
    FRowsAffected = 0;
    if (!FConnection)
        throw qor::Error(QStringLiteral("No connection"));
    FConnection->CheckClient();
    TQorRequestSQL request = requestOf(FConnection->ConnectionName, sql, execDirect ? ctCommand : ctQuery);
    request.blobEnabled = BlobEnabled;
    request.paramCheck = ParamCheck;
    request.paramCount = FParams.Count();
    request.params = FParams.Items;
    const int messageCode = execDirect ? nmExecute : nmQuery;
    // No ReadTimeoutScope here: the client's own ReadTimeout limits the wait for the answer, and
    // the length is used in full 64 bits.
    const QString answer = FConnection->ExchangeStream(
        messageCode, RequestSQLToJSON(request), false, QStringLiteral("Error readStream() in TQorRESTQuery.ExecSQLCustom(): "));
    if (answer.isEmpty())
        return 0;
    const int code = GetNetMessageCode(answer);
    if (code == nmError)
        raiseAnswerError(answer);
    if (code != nmExecute && code != nmQuery)
        throw qor::Error(QStringLiteral("Error unknown."));
    const TQorResponseSQL response = ReadResponseSQL(GetNetMessageJSON(answer));
    // The code of the answer, not the one sent, decides whether rows are loaded. Without a result
    // set the present fields and rows are left alone and only the row count changes.
    if (code == nmQuery && !response.dataSet.isEmpty())
        JSONToDataSet(response.dataSet, *this);
    FRowsAffected = response.rowsAffected;
    return FRowsAffected;
}
