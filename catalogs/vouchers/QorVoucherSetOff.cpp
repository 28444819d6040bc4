/*
 * Keeps one program-wide rule in a function-local static, built on first use; running it while
 * empty does nothing.
 */
#include "catalogs/vouchers/QorVoucherSetOff.h"

namespace {

TVoucherSetOff &rule()
{
    static TVoucherSetOff stored;
    return stored;
}

} // namespace

void SetVoucherSetOff(TVoucherSetOff ARule)
{
    rule() = std::move(ARule);
}

void RunVoucherSetOff(TQorConnection &AConnection, qint64 AVoucher)
{
    if (rule())
        rule()(AConnection, AVoucher);
}
