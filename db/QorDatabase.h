#pragma once
// The connection and the query through which every SQL statement of the program runs.
//
// TQorConnection is either a direct connection to the MySQL server (cntSQL) or a client of an
// application server speaking the line protocol (cntREST); the type is fixed when it is made.
// The line-protocol client plugs in through TQorRemoteLink.
#include "platform/dac/Connection.h"

#include <QObject>
#include <QStringList>

#include <exception>
#include <memory>

namespace net {
class TcpClient;
}

enum TQorConnectionType { cntSQL = 0, cntREST = 1 };

class TQorQuery;

// One parameter: its name, its field type (the line protocol's type number) and its value.
struct TQorParam
{
    QString Name;
    int DataType = 0;
    QVariant Value;
};

// Parameter list of Execute; the direct connection binds no parameters, the line protocol sends
// them with the request.
class TQorParams
{
public:
    QList<TQorParam> Items;
    int Count() const { return int(Items.size()); }
};

// The statement with every named parameter (":NAME" outside quotes and comments) turned into
// "?", and the names in the order they stand.
QString PositionalParamSQL(const QString &ASQL, QStringList &ANames);

// An in-memory table; nothing is added to the data set.
using TQorVirtualTable = dac::DataSet;

// What a cntREST connection forwards its operations to.
class TQorRemoteLink
{
public:
    virtual ~TQorRemoteLink() = default;
    virtual int Execute(const QString &sql, TQorParams *params, std::unique_ptr<TQorQuery> *resultSet,
                        bool blobEnabled) = 0;
    virtual int ExecuteDirect(const QString &sql) = 0;
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool Connected() const = 0;
    virtual void SetConnected(bool connected) = 0;
    virtual bool InTransaction() const = 0;
    virtual int RowsAffected() const = 0;
    virtual void Disconnect() = 0;
};

class TQorConnection : public QObject
{
    Q_OBJECT
public:
    explicit TQorConnection(QObject *owner = nullptr);
    // A cntREST connection over the given line-protocol client, which it owns.
    TQorConnection(QObject *owner, std::unique_ptr<TQorRemoteLink> link, const QString &name);
    // A cntREST connection that speaks the line protocol over the given TCP client (which stays
    // the caller's) and names the server-side connection name in every message.
    TQorConnection(QObject *owner, net::TcpClient *client, const QString &name);
    ~TQorConnection() override;

    TQorConnectionType ConnectionType() const { return FConnectionType; }
    TQorRemoteLink *RESTConnection() const { return FRESTConnection.get(); }

    // Where to connect; takes effect at the next open.
    QString Server, Username, Password, Database;
    int Port = 3306;
    int ConnectTimeout = 10;

    bool Connected() const;
    void SetConnected(bool connected);   // raises the server's error when it cannot connect
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }
    void DoDisconnect();

    // Runs a statement and, when ResultSet is given, hands its open query (on its first row) to
    // the caller. Never raises on a direct connection: a failure answers 0 and leaves *ResultSet
    // as it was.
    int Execute(const QString &SQL, TQorParams *AParams = nullptr,
                std::unique_ptr<TQorQuery> *ResultSet = nullptr, bool ABlobEnabled = false);
    // Runs one or more statements without result sets; answers the rows changed. Raises.
    int ExecuteDirect(const QString &SQL);
    // Runs one statement with named parameters (":PIC"), each found by its name (without regard
    // to case); the direct connection sends their values as bytes apart from the text, the line
    // protocol with the request. Answers the rows changed. Raises.
    int ExecuteDirect(const QString &SQL, const TQorParams &AParams);
    // Writes (no result sets) whose outcome nothing reads before the connection's next statement:
    // on a direct connection inside a transaction they go to the server with the next text, a
    // round trip saved (dac::Connection::SendWithNext); otherwise they run now. Raises.
    void ExecuteWithNext(const QString &SQL);

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // Rows changed by the last ExecuteDirect; rows it found (an UPDATE can find a row that
    // already holds the new values and change nothing).
    int RowsAffected() const;
    int RowsMatched() const { return int(FLastMatched); }
    qint64 LastInsertID() const { return qint64(FNative.LastInsertId()); }
    QString LastError() const { return FLastError; }   // of the last failed Execute
    // The error of the last failed Execute, for callers that must raise it after all.
    std::exception_ptr LastException() const { return FLastException; }

    dac::Connection &Native() { return FNative; }
    dac::ConnectParams ConnectParams() const;

    // Raised with the result of the library's connection-lost event; reconnect-and-execute is
    // always the answer (the data-access layer never replays inside a transaction).
    enum TRetryMode { rmRaise, rmReconnect, rmReconnectExecute };
    TRetryMode DoConnectionLost() const { return rmReconnectExecute; }

private:
    friend class TQorQuery;
    TQorConnectionType FConnectionType;
    std::unique_ptr<TQorRemoteLink> FRESTConnection;
    dac::Connection FNative;
    qint64 FLastAffected = 0;
    qint64 FLastMatched = 0;
    QString FLastError;
    std::exception_ptr FLastException;
};

// A list of SQL lines, as the forms fill it (Clear, Add, Text).
class TQorSQLText
{
public:
    void Clear() { FLines.clear(); }
    void Add(const QString &line) { FLines.append(line); }
    QString Text() const { return FLines.join(QLatin1Char('\n')); }
    void SetText(const QString &text) { FLines = QStringList{text}; }
    bool IsEmpty() const { return FLines.isEmpty(); }
    TQorSQLText &operator=(const QString &text)
    {
        SetText(text);
        return *this;
    }

private:
    QStringList FLines;
};

class TQorQuery : public QObject, public dac::DataSet
{
    Q_OBJECT
public:
    explicit TQorQuery(QObject *owner = nullptr);

    TQorConnectionType ConnectionType() const { return FConnectionType; }
    TQorConnection *SQLConnection() const { return FConnection; }
    void SetSQLConnection(TQorConnection *connection);

    TQorSQLText SQL;
    bool ParamCheck = false;

    void Open();                            // raises the server's error
    void Close() { dac::DataSet::Close(); }
    int ExecSQL(bool ExecDirect = false);   // rows changed; raises the server's error
    int RowsAffected() const { return int(FRowsAffected); }

private:
    TQorConnectionType FConnectionType = cntSQL;
    TQorConnection *FConnection = nullptr;
    qint64 FRowsAffected = 0;
};
