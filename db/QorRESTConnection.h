#pragma once
// The client side of the line protocol: a connection that runs statements, transactions and
// connection control on an application server over a TCP client, and a memory table that sends
// its SQL as a query and fills itself from the answer. One exchange at a time per TCP client, on
// the calling thread; every exchange first drops whatever an earlier one left unread.
#include "db/QorDatabase.h"
#include "platform/dac/DataSet.h"

namespace net {
class TcpClient;
}

class TQorRESTConnection : public TQorRemoteLink
{
public:
    // The client stays its creator's; a missing client raises.
    TQorRESTConnection(net::TcpClient *client, const QString &connectionName);
    // Tells a connected server to release the connection name; errors of that step are dropped.
    ~TQorRESTConnection() override;

    net::TcpClient *Client() const { return FClient; }
    QString ConnectionName;
    QString Database;
    QString Host() const;
    void SetHost(const QString &host);
    int Port() const;
    void SetPort(int port);

    // A statement without result set (message 10014); answers the rows affected.
    int Execute(const QString &sql);
    // A query (message 10015); its rows are handed out through resultSet when it is given.
    int Execute(const QString &sql, TQorParams *params, std::unique_ptr<TQorQuery> *resultSet,
                bool blobEnabled) override;
    int ExecuteDirect(const QString &sql) override { return Execute(sql); }
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    // The TCP client's state. Setting false asks the server to drop the named connection and
    // keeps the socket open.
    bool Connected() const override;
    void SetConnected(bool connected) override;
    bool InTransaction() const override;   // asks the server (message 10016)
    int RowsAffected() const override { return FRowsAffected; }
    void Disconnect() override { SetConnected(false); }

    // Raises the texts that callers of the protocol know when there is no usable client.
    void CheckClient() const;
    // Sends one message line (after dropping unread input).
    void SendLine(int code, const QString &json) const;
    // Sends a request stream after a stream message line and answers the answer's text.
    // The length is read as 8 bytes; with lower32 only its lower 32 bits count.
    QString ExchangeStream(int code, const QString &requestJson, bool lower32, const QString &errorPrefix) const;

private:
    void ConnectionMessage(int code) const;

    net::TcpClient *FClient;
    int FRowsAffected = 0;
};

class TQorRESTQuery : public dac::DataSet
{
public:
    TQorRESTQuery() = default;

    TQorRESTConnection *Connection() const { return FConnection; }
    void SetConnection(TQorRESTConnection *connection) { FConnection = connection; }

    TQorSQLText SQL;
    bool ParamCheck = false;
    bool BlobEnabled = false;
    TQorParams &Params() { return FParams; }
    int RowsAffected() const { return FRowsAffected; }

    // Opening runs the query when there is SQL; without SQL the table just opens empty.
    void Open() { SetActiveState(true); }
    void Close() { SetActiveState(false); }
    void SetActiveState(bool active);
    // An open table with SQL runs its query again.
    void Refresh();

    int ExecSQL(bool execDirect);
    int ExecSQL(const QString &sql) { return ExecSQLCustom(sql, false); }
    int ExecSQL(const char *) = delete;   // a literal would otherwise pick the Boolean overload
    // Sends the SQL as a statement (execDirect) or a query; a query's answer fills the table.
    int ExecSQLCustom(const QString &sql, bool execDirect);

private:
    TQorRESTConnection *FConnection = nullptr;
    TQorParams FParams;
    bool FIsDoing = false;
    int FRowsAffected = 0;
};
