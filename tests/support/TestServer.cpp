/*
 * Gives tests the connection parameters of the server described by the environment. AppParams
 * builds on Server(), and AdminParams takes its result and swaps the account, so both throw when
 * no server is configured. ServerOwnerParams goes by the socket alone and does not pass that
 * check.
 */
#include "TestServer.h"

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qortest {

const ServerInfo &Server()
{
    // The environment is read once, at the first call; later changes to the variables have no
    // effect. The check below runs at each call, and an unset port reads as 0.
    static const ServerInfo info = [] {
        ServerInfo s;
        s.host = qEnvironmentVariable("QOR_DB_HOST");
        s.port = qEnvironmentVariableIntValue("QOR_DB_PORT");
        s.appUser = qEnvironmentVariable("QOR_APP_USER");
        s.appPassword = qEnvironmentVariable("QOR_APP_PASSWORD");
        s.adminUser = qEnvironmentVariable("QOR_ADMIN_USER");
        s.adminPassword = qEnvironmentVariable("QOR_ADMIN_PASSWORD");
        return s;
    }();
    if (info.host.isEmpty() || info.port == 0 || info.appUser.isEmpty()) {
        ADD_FAILURE() << "No test database server: run the tests through scripts/test, or start one "
                         "with `scripts/db-server start DIR` and `source DIR/env`.";
        throw std::runtime_error("no test database server");
    }
    return info;
}

dac::ConnectParams AppParams(const QString &database)
{
    const ServerInfo &s = Server();
    dac::ConnectParams p;
    p.host = s.host;
    p.port = s.port;
    p.user = s.appUser;
    p.password = s.appPassword;
    p.database = database;
    return p;
}

dac::ConnectParams AdminParams(const QString &database)
{
    dac::ConnectParams p = AppParams(database);
    p.user = Server().adminUser;
    p.password = Server().adminPassword;
    return p;
}

dac::ConnectParams ServerOwnerParams()
{
    dac::ConnectParams p;
    p.socket = QString::fromLocal8Bit(qgetenv("QOR_DB_SOCKET"));
    const passwd *pw = getpwuid(getuid());
    // Falls back to "root" when the system has no account entry for the user id.
    p.user = pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("root");
    return p;
}

void KillSession(qint64 connectionId)
{
    // A connection of its own, closed when the function returns.
    dac::Connection owner;
    owner.Open(ServerOwnerParams());
    owner.Execute(QStringLiteral("KILL CONNECTION %1").arg(connectionId));
}

} // namespace qortest
