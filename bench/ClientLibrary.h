#pragma once
// A connection of the client library itself (Connector/C) to the private server over TCP, for the
// floors the benchmarks set beside the program: the account's user and password come from the
// environment variables named (QOR_APP_USER or QOR_ADMIN_USER, and their passwords).
#include <QString>

#include <mysql.h>

namespace qorbench {

// Answers the connection; on failure it is still open for mysql_error() and the caller closes it.
inline MYSQL *ConnectClientLibrary(const char *AUserVar, const char *APasswordVar, const QString &ADatabase, bool &AOk)
{
    MYSQL *m = mysql_init(nullptr);
    const unsigned int tcp = MYSQL_PROTOCOL_TCP;
    // The program's own character set: with another one the server converts every text it sends,
    // and a floor that asks for more work than the program is no floor.
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "utf8");
    mysql_optionsv(m, MYSQL_OPT_PROTOCOL, &tcp);
    AOk = mysql_real_connect(m, qgetenv("QOR_DB_HOST").constData(), qgetenv(AUserVar).constData(),
                             qgetenv(APasswordVar).constData(), ADatabase.toUtf8().constData(),
                             qEnvironmentVariableIntValue("QOR_DB_PORT"), nullptr, 0)
        != nullptr;
    return m;
}

} // namespace qorbench
