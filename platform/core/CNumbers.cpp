#include "platform/core/CNumbers.h"

#include <clocale>
#include <locale.h>

namespace qor {

void KeepCNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
}

CNumbersScope::CNumbersScope()
{
    // A copy of the thread's locale with only its numbers taken from "C": texts keep their
    // character set.
    const locale_t current = uselocale(static_cast<locale_t>(nullptr));
    locale_t base = current == LC_GLOBAL_LOCALE ? duplocale(LC_GLOBAL_LOCALE) : duplocale(current);
    if (!base)
        return;
    const locale_t own = newlocale(LC_NUMERIC_MASK, "C", base);
    if (!own) {
        freelocale(base);
        return;
    }
    m_own = own;
    m_previous = uselocale(own);
}

CNumbersScope::~CNumbersScope()
{
    if (!m_own)
        return;
    uselocale(static_cast<locale_t>(m_previous));
    freelocale(static_cast<locale_t>(m_own));
}

} // namespace qor
