/*
 * Writes a voucher's header row for the save and tells how many copies to print after it.
 */
#include "catalogs/vouchers/QorVoucherRecord.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"

#include <algorithm>

bool WriteRecordedHeader(TfrmCustomInvoice &AForm, const QString &ATable, const QStringList &ASet, TVoucherRecord &ARecord,
                         const std::function<void(QString &)> &AChange, const std::function<void()> &ARemember)
{
    if (!WriteVoucherHeader(*AForm.Connection(), ATable, ASet, ARecord.Stored, ARecord.ID, AChange))
        return false;
    // Read only after a successful write; Stored stays false for a new voucher, so its choices are
    // remembered just below.
    ARecord.ID = AForm.GetCardID();
    if (!ARecord.Stored)
        ARemember();
    return true;
}

int CopiesOnSaving(TQorConnection &AConnection, int ATransType, bool AStored)
{
    int copies = 0;
    // A stored voucher skips the lookup; a count of 0 becomes 1.
    if (!AStored && GetRecordAndPrint(AConnection, ATransType, copies))
        return std::max(copies, 1);
    return 0;
}
