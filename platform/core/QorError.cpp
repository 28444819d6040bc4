/*
 * Masks the text first, then encodes the masked text, following member declaration order.
 */
#include "platform/core/QorError.h"

#include "platform/core/Secrets.h"

namespace qor {

Error::Error(const QString &text)
    : m_text(Secrets::mask(text)), m_utf8(m_text.toUtf8())
{
}

} // namespace qor
