/*
 * Writes a subquery that sums stock line quantities per order and goods item, with joins of its
 * own and the shared conditions of GetReportWhereSQL.
 */
#include "reports/engine/sql/QorOrderDeliveredSql.h"

#include "reports/engine/sql/QorReportSql.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"

QString GetOrderDeliveredQtySQL(const TQorReportVars &AVars, int AObjectType, const QString &AHeaderAlias,
                                const QString &ALineAlias)
{
    // A copy, so the changed object kind stays within this subquery.
    TQorReportVars vars = AVars;
    if (AObjectType != 0)
        vars.Objects.CardType = ObjectTypeToCardType(static_cast<TQorObjectType>(AObjectType));
    const QString &H = AHeaderAlias;
    const QString &L = ALineAlias;
    // Both tests must hold: a converted unit without the lrPetrol flag still counts QTY.
    const QString qty = L + (vars.UnitType != utBaseUnit && SessionFlag(lrPetrol) ? QStringLiteral(".ACTQTY")
                                                                                   : QStringLiteral(".QTY"));
    // The conditions are added after arg() has run, so a percent sign in them cannot be taken for
    // a placeholder.
    return QStringLiteral("SELECT %1.ORDERHEADER_ID\r\n     , %2.ITEM_ID\r\n     , sum(%3) AS QTY\r\nFROM\r\n"
                          "  tblinvoiceheader %1\r\nINNER JOIN tblstockreceive %2\r\nON %2.INVOICEHEADER_ID = %1.ID\r\n"
                          "INNER JOIN tblorderheader OH\r\nON %1.ORDERHEADER_ID = OH.ID\r\n WHERE ")
               .arg(H, L, qty)
        // Only goods that a stock voucher moved, and only what the user may see: an invoice's
        // lines set aside from the stock (FLAT) deliver nothing.
        + GetReportWhereSQL(vars, H, L, false, false, true, true)
        + QStringLiteral("\r\nGROUP BY\r\n  %1.ORDERHEADER_ID\r\n, %2.ITEM_ID").arg(H, L);
}
