#pragma once
// The private MariaDB server the test script starts: where it is and its accounts, from the
// environment (QOR_DB_HOST, QOR_DB_PORT, QOR_APP_USER …). A test that needs the server and does
// not find it fails with a message that says how to start it.
#include "platform/dac/Connection.h"

#include <QString>

namespace qortest {

struct ServerInfo
{
    QString host;
    int port = 0;
    QString appUser, appPassword;
    QString adminUser, adminPassword;
};

// The server of this run; raises a GoogleTest failure (and throws) when it is not configured.
const ServerInfo &Server();

// Connection parameters for the program's account (or the administrator's) to a database.
dac::ConnectParams AppParams(const QString &database = QString());
dac::ConnectParams AdminParams(const QString &database = QString());
// The server's own superuser over its socket (the operating-system user who started it). Only
// for what neither account may do and a test must: ending another account's session, as a
// crash would.
dac::ConnectParams ServerOwnerParams();
// Ends a session of any account from the server owner's session.
void KillSession(qint64 connectionId);

} // namespace qortest
