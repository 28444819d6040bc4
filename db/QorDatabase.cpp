#include "db/QorDatabase.h"

#include "db/QorRetriedTransaction.h"
#include "db/QorRESTConnection.h"
#include "platform/core/QorError.h"

namespace {

[[noreturn]] void noConnection()
{
    throw qor::Error(QStringLiteral("Truy vấn chưa được gắn với kết nối CSDL."));
}

} // namespace

// ---- TQorConnection ----------------------------------------------------------------------------

TQorConnection::TQorConnection(QObject *owner) : QObject(owner), FConnectionType(cntSQL) {}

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

int TQorConnection::Execute(const QString &SQL, TQorParams *AParams,
                            std::unique_ptr<TQorQuery> *ResultSet, bool ABlobEnabled)
{
    if (FConnectionType == cntREST) {
        const int rows = FRESTConnection->Execute(SQL, AParams, ResultSet, ABlobEnabled);
        if (ResultSet && *ResultSet && !(*ResultSet)->SQLConnection())
            (*ResultSet)->SetSQLConnection(this);
        return rows;
    }
    try {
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
        FLastException = std::current_exception();
        return 0;
    }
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
    const dac::ExecResult r = FConnection->FNative.Execute(SQL.Text());
    FRowsAffected = r.affected;
    return int(r.affected);
}
