/*
 * Passes the text to qor::Error unchanged, so whoever raises the error composes the "#" and
 * SQLSTATE.
 */
#include "platform/dac/DbError.h"

namespace dac {

DbError::DbError(const QString &text, unsigned int code, const QString &sqlState, int socketError,
                 bool connectionLost)
    : qor::Error(text), m_code(code), m_sqlState(sqlState), m_socketError(socketError),
      m_connectionLost(connectionLost)
{
}

} // namespace dac
