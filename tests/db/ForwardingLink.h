#pragma once
// A line-protocol client that hands every operation to a direct connection of the same database,
// as the application server does at the far end: the line-protocol road of TQorConnection
// without the transport, for tests of code that must work on both kinds of connection.
#include "db/QorDatabase.h"

namespace qortest {

class ForwardingLink : public TQorRemoteLink
{
public:
    explicit ForwardingLink(TQorConnection &direct) : m_direct(direct) {}

    int Execute(const QString &sql, TQorParams *params, std::unique_ptr<TQorQuery> *resultSet,
                bool blobEnabled) override
    {
        return m_direct.Execute(sql, params, resultSet, blobEnabled);
    }
    int ExecuteDirect(const QString &sql) override { return m_direct.ExecuteDirect(sql); }
    void StartTransaction() override { m_direct.StartTransaction(); }
    void Commit() override { m_direct.Commit(); }
    void Rollback() override { m_direct.Rollback(); }
    bool Connected() const override { return m_direct.Connected(); }
    void SetConnected(bool connected) override { m_direct.SetConnected(connected); }
    bool InTransaction() const override { return m_direct.InTransaction(); }
    int RowsAffected() const override { return m_direct.RowsAffected(); }
    void Disconnect() override { m_direct.DoDisconnect(); }

    // A connection of the line-protocol kind over the direct one.
    static std::unique_ptr<TQorConnection> Over(TQorConnection &direct)
    {
        return std::make_unique<TQorConnection>(nullptr, std::make_unique<ForwardingLink>(direct),
                                                QStringLiteral("forwarded"));
    }

private:
    TQorConnection &m_direct;
};

} // namespace qortest
