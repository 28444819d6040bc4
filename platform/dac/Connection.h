#pragma once
// A connection to a MySQL-protocol server over MariaDB Connector/C: the data-access layer under
// the program's connection and query classes.
//
// Every (re)connect sets the session up the same way: character set utf8, the old server's
// sql_mode, several statements per call. A connection lost outside a transaction is made again
// and the statement run again, when no statement of the text had completed and the session
// carried nothing a new one would lack. Inside a transaction the server has already rolled the
// work back, so the caller gets the error and nothing is replayed: a voucher is never half
// saved. The same holds for a session that carries state of its own (session variables set
// after the set-up, user variables, temporary tables, table or named locks, prepared
// statements): a statement run again in a fresh session would run in another world (an ID 0
// taken as "next number", times moved by a time zone), so the caller gets the error.
#include "platform/dac/DataSet.h"
#include "platform/dac/DbError.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct st_mysql;

namespace dac {

struct ConnectParams
{
    QString host;            // empty: the local server over TCP
    int port = 3306;
    QString user;
    QString password;
    QString database;        // empty: none chosen
    QString socket;          // a Unix socket; used only when set
    int connectTimeout = 10; // seconds
    bool multiStatements = true; // false: the server refuses a text of more than one statement
};

struct ExecResult
{
    qint64 affected = 0;     // rows changed, summed over the statements of the text
    qint64 matched = 0;      // rows found by the statements (an UPDATE may find rows it leaves)
    int statements = 0;      // statements that ran
    int warnedWrites = 0;    // statements without a result set that drew warnings
};

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void Open(const ConnectParams &params);   // raises DbError
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }
    const ConnectParams &Params() const { return m_params; }

    // Runs every statement of the text; raises DbError naming the statement that failed (those
    // before it stay done, those after it do not run), and DbError naming the column when the
    // server cut or could not convert a value any statement of it wrote (platform/dac/LostValues.h):
    // then nothing of the text is kept outside a transaction, and inside one the caller rolls back.
    ExecResult Execute(const QString &sql);
    // Runs the text and answers the first result set it gives (an empty set when it gives none).
    std::unique_ptr<DataSet> Query(const QString &sql);
    // Runs the text and answers every result set it gives, in order: statements that depend on one
    // another's locks or values go to the server in one round trip.
    std::vector<std::unique_ptr<DataSet>> QueryEach(const QString &sql);
    // Runs one statement whose "?" marks take the values in order, sent apart from the text as
    // bytes (pictures): nothing in a value is ever read as SQL, and a value needs no escaping,
    // so its size counts once against the server's packet limit. Raises as Execute does.
    ExecResult ExecuteWithValues(const QString &sql, const QList<QByteArray> &values);

    // Holds statements that answer no rows, inside the open transaction, to go to the server at
    // the head of the next text sent on the connection: a write that nothing reads before then
    // costs no round trip of its own. Outside a transaction they run at once. What they change
    // is not counted in the next text's result; a failure among them is raised by the call that
    // sends them, naming the statement. A rollback or a lost connection drops them with the rest
    // of the transaction.
    void SendWithNext(const QString &statements);

    // The text that runs `statement`, whose "?" marks take `values` (SQL literals, in order), as a
    // statement the server keeps prepared for this session under `name`: prepared the first time
    // in a round trip of its own, after that only executed, so that the server does not parse it
    // again. What the server keeps is known here, and its note that the
    // session changed is not counted as state a reconnect would lose: a reconnect, or a database
    // chosen anew, prepares it again.
    QString PreparedText(const QString &name, const QString &statement, const QStringList &values);

    void StartTransaction();
    void Commit();
    // Commits in the same round trip as it asks whether the server still held the transaction
    // open (MariaDB, MySQL); false when the server had given it up (a deadlock whose error a
    // statement swallowed), with nothing committed then.
    bool CommitWhenOpen();
    void Rollback();                          // a lost connection has nothing left to roll back
    bool InTransaction() const;

    quint64 LastInsertId() const;
    unsigned long ThreadId() const;
    QString ServerVersion() const;
    bool IsMariaDB() const { return m_isMariaDB; }
    void SelectDatabase(const QString &name); // also the database of later reconnects
    // The server's version as a number (100611 for 10.6.11), as version comments compare it.
    unsigned long ServerVersionNumber() const;

    // Whether the session carries state that a reconnect would lose (see above); it is then
    // never reconnected behind the caller's back.
    bool CarriesSessionState() const { return m_sessionState; }

    // Sees every statement text sent (tests count statements with it).
    void SetObserver(std::function<void(const QString &)> observer) { m_observer = std::move(observer); }

private:
    void Connect();
    void SetUpSession();
    // Where the result sets of a text go: the first into First, or each into a set of its own.
    struct Targets
    {
        DataSet *First = nullptr;
        std::vector<std::unique_ptr<DataSet>> *Each = nullptr;
    };
    void Run(const QString &sql, const Targets &targets, ExecResult &result);
    // Run, then raise on a value the server lost; outside a transaction a text that writes rows
    // runs inside a transaction of its own that is rolled back then.
    void RunChecked(const QString &sql, const Targets &targets, ExecResult &result);
    ExecResult RunWithValues(const QString &sql, const QList<QByteArray> &values);
    // Ends the transaction RunChecked opened, keeping the insert ID of the text it held.
    void CommitOwnTransaction();
    void RaiseOnLostValues(const ExecResult &result);
    // Raises the value lost by a statement of the last text before its last, if any.
    void RaiseProbedLoss();
    // The first `held` statements are SendWithNext's: run, but not counted in the result.
    // probes[i]: the text carries the warnings of statement i as a result of their own after it.
    bool RunOnce(const QByteArray &sql, const Targets &targets, ExecResult &result, int &completed, int held,
                 const std::vector<bool> &probes);
    [[noreturn]] void Fail(const QString &sql, int statementIndex);
    DbError LastError() const;
    void DropHandle();
    void NoteSessionState();

    // Prepares, in round trips of their own, the statements of PreparedText that the text
    // executes and the session does not hold as asked.
    void PrepareFor(const QString &sql);

    bool m_sessionState = false;
    QStringList m_heldStatements; // SendWithNext's, in order
    QHash<QString, QString> m_wanted;   // PreparedText's statements, by name
    QHash<QString, QString> m_prepared; // those the session holds, by name

    st_mysql *m_handle = nullptr;
    ConnectParams m_params;
    bool m_explicitTransaction = false;
    bool m_guardCommitted = false; // the last text ran in RunChecked's transaction: its insert ID
    quint64 m_guardInsertId = 0;
    std::optional<DbError> m_probedLoss; // a value lost by a statement of the last text, not its last

    bool m_isMariaDB = true;
    std::function<void(const QString &)> m_observer;
};

} // namespace dac
