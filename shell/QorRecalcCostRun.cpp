/*
 * Rebuilds stock costs and then the voucher totals that depend on them. RecalcStockList turns the
 * user's ticks into a list of stock IDs, and RecalcStockCosts takes such a list through repair,
 * engine and clean-up before it calls UpdateIssueAmounts twice. The totals come last because they
 * are summed from the unit costs the engine has just written. An error on the way skips the totals
 * and goes on to the caller.
 */
#include "shell/QorRecalcCostRun.h"
#include "util/QorMessageTypes.h"

#include "db/QorCardCompanies.h"
#include "db/QorCostRecalc.h"
#include "db/QorDBUtils.h"
#include "db/QorStockRepair.h"
#include "shell/QorStockBalances.h"
#include "util/SqlGuards.h"

namespace {

// Excluded twice in the UPDATE, from the sums and from the rows that are set.
const QString kOwnType = QStringLiteral("14");

} // namespace

int UpdateIssueAmounts(TQorConnection &AConnection, int APeriodID, const QDateTime *ADate, const TQorCardDetails *AItems,
                       bool AToLinked, int AFromHeaderID)
{
    Q_UNUSED(AItems);
    // In the linked form each voucher is matched to the lines of the voucher its INVOICELINK_ID
    // names. The inner and outer joins must use the same direction, so both are chosen by
    // AToLinked.
    const QString inner = AToLinked ? QStringLiteral(" sr.INVOICEHEADER_ID = ih.INVOICELINK_ID")
                                    : QStringLiteral(" ih.ID = sr.INVOICEHEADER_ID");
    const QString outer = AToLinked ? QStringLiteral(" srs.INVOICEHEADER_ID = ih.INVOICELINK_ID")
                                    : QStringLiteral(" ih.ID = srs.INVOICEHEADER_ID");
    QString sql = QStringLiteral("UPDATE tblinvoiceheader ih\r\nINNER JOIN\r\n  (\r\n  SELECT sr.INVOICEHEADER_ID\r\n"
                                 "       , sum(sr.QTY * sr.UNITCOST) AS ITEMSAMOUNT\r\n       , ih.INVOICELINK_ID\r\n"
                                 "  FROM\r\n    tblstockreceive sr\r\n  INNER JOIN tblinvoiceheader ih\r\n  ON ")
        + inner + kCrLf
        + GetAccountJoinSql(QStringLiteral("sr.CREDITACCOUNT_ID"), QStringLiteral("LEFT"), QStringLiteral("cr"),
                            QStringLiteral("catcr"))
        + kCrLf + QStringLiteral("  WHERE") + kCrLf + QStringLiteral("  ih.COMPANY_ID = %1 AND ").arg(CurrentCompanyID) + kCrLf;
    // Zero or a negative period adds no condition, just as a null ADate adds none.
    if (APeriodID > 0)
        sql += QStringLiteral("  ih.PERIOD_ID = %1 AND ").arg(APeriodID) + kCrLf;
    if (ADate)
        sql += QStringLiteral("  ih.POSTEDDATE >= ") + DateToSqlStr(*ADate, true) + QStringLiteral(" AND ") + kCrLf;
    sql += QStringLiteral("  sr.INVOICEHEADER_ID >= %1 AND ").arg(AFromHeaderID) + kCrLf
        + GetInventoryAccountCatSQL(QStringLiteral("cr.ACCOUNTCAT_ID")) + kCrLf
        + QStringLiteral("    AND ih.TRANSTYPE_ID <> ") + kOwnType + kCrLf + QStringLiteral("  GROUP BY") + kCrLf
        + QStringLiteral("    sr.INVOICEHEADER_ID) AS srs") + kCrLf + QStringLiteral("ON  ") + outer + kCrLf
        + QStringLiteral("SET") + kCrLf + QStringLiteral("  ih.ITEMSAMOUNT = srs.ITEMSAMOUNT ") + kCrLf
        + QStringLiteral("WHERE ih.TRANSTYPE_ID <> ") + kOwnType;
    return AConnection.ExecuteDirect(sql);
}

QStringList RecalcStockList(TQorConnection &AConnection, const QString &ATicked)
{
    // Each source is tried only when the one before gave nothing: the ticks, the user's stocks
    // from the database, the session's list, then the whole catalog.
    QString ids = SqlIdList(ATicked);
    if (ids.isEmpty())
        ids = GetUserStockIDs(AConnection);
    if (ids.isEmpty())
        ids = SqlIdList(UserStockIDList);
    if (ids.isEmpty()) {
        // The stock catalog is not bound to companies: every stock is the user's.
        const auto all = ExecuteOrRaise(AConnection, QStringLiteral("SELECT GROUP_CONCAT(ID ORDER BY ID) FROM tblstock"));
        ids = all->Eof() ? QString() : all->Fields(0).AsString();
    }
    // With no stock at all the text is empty, and skipping empty parts gives an empty list, not a
    // list holding one blank ID.
    return ids.split(u',', Qt::SkipEmptyParts);
}

namespace {

void recalcStocks(TQorConnection &AConnection, const QDateTime &ADate, int AMode, const QStringList &AStocks,
                  const TQorCardDetails *AItems, TQorProgress &AProgress)
{
    const int n = int(AStocks.size());
    // Declared outside the loop because what it remembers must last from one stock to the next.
    TRecalcDone done;
    for (int i = 0; i < n; ++i) {
        const QString stock = AStocks[i].trimmed();
        AProgress.SetPrefix(QStringLiteral("Đang thực hiện ") + QStringLiteral("[%1/%2]").arg(i + 1).arg(n)
                            + QStringLiteral(" ... "));
        if (stock.isEmpty())
            continue;
        // The moving-average items first, then those costed by batches; an item that lies in
        // several of the stocks is recalculated with the first.
        RecalcAllCosts(AConnection, CurrentPeriodID, ADate, &AProgress, AItems, stock, AMode, &done);
    }
}

} // namespace

void RecalcStockCosts(TQorConnection &AConnection, const QDateTime &ADate, int AMode, const QStringList &AStocks,
                      const TQorCardDetails *AItems, TQorProgress &AProgress)
{
    AProgress.SetShowPercent(true);
    RepairStockDataBeforeRecalc(AConnection, CurrentPeriodID, ADate);
    try {
        recalcStocks(AConnection, ADate, AMode, AStocks, AItems, AProgress);
    } catch (...) {
        // A run that stops half way still leaves no empty cost behind.
        try {
            FinishStockRepair(AConnection);
        } catch (const std::exception &) {
        }
        // The first error is the one passed on; a standard exception from the clean-up above is
        // dropped so that it cannot hide the cause.
        throw;
    }
    // Must come before the totals, which multiply by UNITCOST.
    FinishStockRepair(AConnection);
    UpdateIssueAmounts(AConnection, CurrentPeriodID, &ADate, AItems, false, 0);
    UpdateIssueAmounts(AConnection, CurrentPeriodID, &ADate, AItems, true, 0);
}
