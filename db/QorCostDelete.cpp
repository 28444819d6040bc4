/*
 * Deletes vouchers in a fixed order inside one transaction: cost items first, then headers, then
 * the recalculation from the earliest date affected. Both public functions share the helpers for
 * the cost items and the recalculation, and differ in how they choose the vouchers and the period.
 */
#include "db/QorCostDelete.h"

#include "db/QorCostRecalc.h"
#include "db/QorCostSql.h"
#include "db/QorDBUtils.h"
#include "db/QorRetriedTransaction.h"

#include <QStringList>

namespace {

const QString kHeaders = QStringLiteral("tblinvoiceheader");

// An invalid date means none is known and gives way to the other, so the result is invalid only
// when both are.
QDateTime earlier(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return std::min(a, b);
}

// Removes the cost items that the vouchers wrote as issues or that were taken from them as
// receipts; answers the earliest posting date of an issue that took goods from them.
QDateTime dropCostItems(TQorConnection &cnn, const QString &ids)
{
    // This must run before the DELETE below, which removes the rows that link the issues to their
    // receipts.
    const std::unique_ptr<dac::DataSet> first = cnn.Native().Query(
        QStringLiteral("SELECT MIN(ih.POSTEDDATE) AS POSTEDDATE FROM tblcositems ci INNER JOIN tblinvoiceheader ih "
                       "ON ih.ID = ci.INVOICEHEADER_ID WHERE ci.FROM_INVOICEHEADER_ID IN (%1)")
            .arg(ids));
    cnn.ExecuteDirect(
        QStringLiteral("DELETE FROM tblcositems WHERE INVOICEHEADER_ID IN (%1) OR FROM_INVOICEHEADER_ID IN (%1)").arg(ids));
    return first->IsEmpty() ? QDateTime() : qorcost::DateTimeAt(*first, 0, 0);
}

void recalcFrom(TQorConnection &cnn, int periodID, const QDateTime &from)
{
    // Without a valid date there is no starting point, and nothing is recalculated.
    if (!from.isValid())
        return;
    RecalcCost(cnn, periodID, from, 0, 0, 1);
    RecalcCost(cnn, periodID, from, 0, 0, 0);
}

} // namespace

bool DeleteVoucherAndRecalc(TQorConnection &AConnection, int APeriodID, int AInvoiceID, bool AOwnTransaction,
                            const QDateTime &APostedDate)
{
    QDateTime date = APostedDate;
    // A caller that passes a date skips this lookup; a missing voucher then shows only when the
    // DELETE of the header changes no row.
    if (!date.isValid()) {
        const std::unique_ptr<dac::DataSet> rows = AConnection.Native().Query(
            QStringLiteral("SELECT POSTEDDATE FROM `%1` WHERE ID=%2").arg(kHeaders).arg(AInvoiceID));
        if (rows->IsEmpty())
            return false;
        date = qorcost::DateTimeAt(*rows, 0, 0);
    }
    return RunInOwnTransaction(AConnection, AOwnTransaction, [&] {
        const QDateTime from = earlier(date, dropCostItems(AConnection, QString::number(AInvoiceID)));
        // The cost items are already gone here, so false lets a transaction of its own restore
        // them; inside the caller's transaction that is up to the caller.
        if (AConnection.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE ID=%2").arg(kHeaders).arg(AInvoiceID)) <= 0)
            return false;
        recalcFrom(AConnection, APeriodID, from);
        return true;
    });
}

int DeleteVouchers(TQorConnection &AConnection, const QString &ACondition, bool AOwnTransaction)
{
    int deleted = 0;
    RunInOwnTransaction(AConnection, AOwnTransaction, [&] {
        // The condition runs twice, here and in the DELETE, and must select the same vouchers both
        // times. It must therefore not depend on tblcositems, whose rows are removed in between.
        const std::unique_ptr<dac::DataSet> chosen =
            AConnection.Native().Query(QStringLiteral("SELECT ID, POSTEDDATE FROM `%1` %2").arg(kHeaders, ACondition));
        QStringList ids;
        QDateTime from;
        for (int r = 0; r < chosen->RecordCount(); ++r) {
            ids << QString::number(qorcost::IntAt(*chosen, r, 0));
            from = earlier(from, qorcost::DateTimeAt(*chosen, r, 1));
        }
        // Without IDs the list would read IN (), which is not valid SQL. Vouchers of 5 and 9 March
        // with an issue of 2 March that drew on one of them give 2 March as the start.
        if (!ids.isEmpty())
            from = earlier(from, dropCostItems(AConnection, ids.join(u',')));
        deleted = AConnection.ExecuteDirect(QStringLiteral("DELETE FROM `%1` %2").arg(kHeaders, ACondition));
        if (deleted <= 0)
            return false;
        recalcFrom(AConnection, CurrentPeriodID, from);
        return true;
    });
    return deleted;
}
