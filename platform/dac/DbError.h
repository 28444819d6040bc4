#pragma once
// A database error. Server errors read "#" + SQLSTATE + message, the form in which the program's
// forms look for them ("#23000Cannot delete or update a parent row:", "#42000", "#28000").
// A server that cannot be reached carries the Windows socket error number the login form expects
// (10061 refused, 10060 timed out, 11004 unknown host), also at the start of the text.
#include "platform/core/QorError.h"

namespace dac {

class DbError : public qor::Error
{
public:
    DbError(const QString &text, unsigned int code, const QString &sqlState, int socketError = 0,
            bool connectionLost = false);

    unsigned int code() const noexcept { return m_code; }          // server or client error number
    const QString &sqlState() const noexcept { return m_sqlState; }
    int socketError() const noexcept { return m_socketError; }     // 0 unless unreachable
    bool isUnreachable() const noexcept { return m_socketError != 0; }
    bool isConnectionLost() const noexcept { return m_connectionLost; }

private:
    unsigned int m_code;
    QString m_sqlState;
    int m_socketError;
    bool m_connectionLost;
};

} // namespace dac
