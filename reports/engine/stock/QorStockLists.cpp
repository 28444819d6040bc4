/*
 * Builds the SELECT text of five stock lists and prints each through one shared runner. A
 * statement is put together from fixed columns, a source of stock lines or balances and the
 * conditions on company, period and stocks, and its decimals are filled in last. The runner then
 * opens the query, binds the rows as "qry", loads the template, lets the list set its own totals
 * and performs the requested action. The company, period, user and decimals come from session
 * globals, so these must be set before a statement is built.
 */
#include "reports/engine/stock/QorStockLists.h"

#include "db/QorCardCompanies.h"
#include "db/QorCardLinks.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorStockLinesSql.h"
#include "reports/engine/stock/QorReportRunHelpers.h"
#include "shell/QorSessionInfo.h"
#include "util/QorDecimal.h"
#include "util/SqlGuards.h"

using rptsql::CrLf;

namespace {

// " AND <alias>.ID IN (...)": the goods of the working company where goods belong to companies;
// nothing where the catalog is shared.
QString CompanyGoodsSQL(TQorConnection &AConnection, const QString &AAlias)
{
    // Either test alone switches the filter off: company links not in use, or goods not kept per
    // company. The text is then empty and the caller's WHERE stays as it was.
    if (!UseCardCompanyLinks || GetCheckCompany(AConnection, ctInventory) == 0)
        return QString();
    // The list starts as the current company and is passed on to the link lookup; what it holds
    // after that call is used as the goods' IDs.
    QString ids = QString::number(CurrentCompanyID);
    TNativeIntArray found;
    GetCardCardLinks(AConnection, 0, ids, QStringLiteral("tblinventory"), false, found);
    // An empty list becomes IN (0), because IN () is a syntax error in MySQL. The text starts with
    // AND, so the caller must already have a condition before it.
    return QStringLiteral(" AND ") + AAlias + QStringLiteral(".ID IN (") + (ids.isEmpty() ? QStringLiteral("0") : ids)
        + QStringLiteral(")");
}

// Each item's balance (receipts less issues, by the accounts of its lines) of the working company
// and period, with the unit cost of its latest line. In the item's base unit, or with ALargest in
// its largest conversion unit where it has one; per batch (package and expiry date) with AByBatch.
QString ScopedItemBalanceSQL(const TQorReportVars &AVars, bool ALargest, bool AByBatch, const QString &AAlias)
{
    Q_UNUSED(AVars);
    // The same switch decides the quantity, the cost and the join to tblunitcalc. They must change
    // together, since both expressions read ucl.RATE, which exists only with that join. A line
    // whose unit has no rate counts with rate 1.
    const bool convert = SessionInfo[lrAllowUnitCalc].toBool();
    // A line in a conversion unit counts its quantity times the rate, its cost over the rate.
    const QString qty = convert ? QStringLiteral("sr.QTY * IFNULL(ucl.RATE,1)") : QStringLiteral("sr.QTY");
    // For a line of 3 boxes at 120 with a rate of 12, the quantity becomes 36 and the cost 10, so
    // quantity times cost stays 360.
    const QString cost = convert ? QStringLiteral("sr.UNITCOST / IFNULL(ucl.RATE,1)") : QStringLiteral("sr.UNITCOST");
    const QString lines = QStringLiteral("tblstockreceive sr\r\n  INNER JOIN tblinvoiceheader ih ON sr.INVOICEHEADER_ID = ih.ID")
        + (convert ? QStringLiteral("\r\n  LEFT JOIN tblunitcalc ucl ON sr.ITEM_ID = ucl.ITEM_ID AND sr.UNIT_ID = ucl.UNIT2_ID")
                   : QString());
    // One scope serves both the balance and the latest cost, so an item's cost comes from the same
    // set of lines as its quantity.
    const QString scope = WorkingStockScopeSQL(QStringLiteral("ih"), QStringLiteral("sr"));
    const QString batch = AByBatch ? QStringLiteral(", sr.PACKAGE, sr.EXPIREDDATE") : QString();
    // Without batches the rows are grouped by item alone, so package and expiry date need an
    // aggregate to give one value per item.
    const QString batchColumns = AByBatch ? QStringLiteral("sr.PACKAGE, sr.EXPIREDDATE")
                                          : QStringLiteral("MAX(sr.PACKAGE) AS PACKAGE, MAX(sr.EXPIREDDATE) AS EXPIREDDATE");
    // The largest unit needs conversion switched on; otherwise the rate is the constant 1 and the
    // mx and mxu joins are left out along with the columns that read them.
    const bool largest = ALargest && convert;
    const QString rate = largest ? QStringLiteral("IFNULL(mx.RATE,1)") : QStringLiteral("1");
    // The inner query b sums quantities: a debit to an inventory account adds, a credit subtracts,
    // and a line with both cancels out. The join lc holds one row per item, so it does not
    // multiply the batches, and all batches of an item share its cost. Going to the largest unit
    // multiplies the cost and divides the quantity: with rate 12, 36 pieces at 10 become 3 boxes
    // at 120.
    return rptsql::Lines({
        QStringLiteral("(SELECT b.ITEM_ID, b.PACKAGE, b.EXPIREDDATE"),
        largest ? QStringLiteral("     , IFNULL(mxu.NAME, bu.NAME) AS UNITNAME") : QStringLiteral("     , bu.NAME AS UNITNAME"),
        QStringLiteral("     , lc.UNITCOST * ") + rate + QStringLiteral(" AS ITEMSAMOUNT"),
        QStringLiteral("     , b.QTY / ") + rate + QStringLiteral(" AS QTY_BALANCE"),
        QStringLiteral("FROM (SELECT sr.ITEM_ID, ") + batchColumns,
        QStringLiteral("        , SUM(CASE WHEN ") + GetInventoryAccountCatFilter(QStringLiteral("dra.ACCOUNTCAT_ID"))
            + QStringLiteral(" THEN ") + qty + QStringLiteral(" ELSE 0 END)"),
        QStringLiteral("        - SUM(CASE WHEN ") + GetInventoryAccountCatFilter(QStringLiteral("cra.ACCOUNTCAT_ID"))
            + QStringLiteral(" THEN ") + qty + QStringLiteral(" ELSE 0 END) AS QTY"),
        QStringLiteral("  FROM ") + lines,
        QStringLiteral("  LEFT JOIN tblaccount dra ON sr.DEBITACCOUNT_ID = dra.ID"),
        QStringLiteral("  LEFT JOIN tblaccount cra ON sr.CREDITACCOUNT_ID = cra.ID"),
        QStringLiteral("  WHERE ") + scope,
        QStringLiteral("  GROUP BY sr.ITEM_ID") + batch + QStringLiteral(") b"),
        QStringLiteral("INNER JOIN tblinventory bi ON b.ITEM_ID = bi.ID"),
        QStringLiteral("LEFT JOIN tblunit bu ON bi.UNIT_ID = bu.ID"),
        // The latest line by voucher date, voucher and line gives the unit cost.
        QStringLiteral("LEFT JOIN (SELECT x.ITEM_ID, x.UNITCOST FROM (SELECT sr.ITEM_ID, ") + cost + QStringLiteral(" AS UNITCOST"),
        QStringLiteral("        , ROW_NUMBER() OVER (PARTITION BY sr.ITEM_ID ORDER BY ih.BILLDATE DESC, ih.ID DESC, sr.ID DESC) AS RN"),
        QStringLiteral("  FROM ") + lines, QStringLiteral("  WHERE ") + scope + QStringLiteral(") x WHERE x.RN = 1) lc"),
        QStringLiteral("ON lc.ITEM_ID = b.ITEM_ID"),
        largest ? GetItemMinMaxUnitCalcSQL(QStringLiteral("mx"), 2).prepend(QStringLiteral("LEFT JOIN "))
                      + QStringLiteral("\r\nON mx.ITEM_ID = b.ITEM_ID\r\nLEFT JOIN tblunit mxu ON mx.UNIT2_ID = mxu.ID")
                : QString(),
        QStringLiteral(") ") + AAlias,
    });
}

// The rows counted and the column summed, the data set left on its first row.
void CountAndSum(dac::DataSet &rows, const QString &column, TRptMod &module)
{
    // A negative index means the column is not in the rows; the total then stays 0 while the row
    // count is still reported.
    const int c = rows.FindFieldIndex(column);
    // Adding as decimals keeps binary rounding errors from building up over the rows; the sum
    // becomes a double only when it is handed to the report.
    TQorDecimal total;
    for (int r = 0; r < rows.RecordCount(); ++r)
        if (c >= 0)
            total = total + TQorDecimal::FromVariant(rows.Cell(r, c));
    rows.First();
    module.rpt.SetVariableValue(QStringLiteral("COUNT_ITEMS"), rows.RecordCount());
    module.rpt.SetVariableValue(QStringLiteral("TOTALAMOUNT"), total.ToDouble());
}

// Lists over one query: the rows as "qry", the template with the company and currency, the
// common variables unless told otherwise, and the action.
void RunList(const TQorReportVars &AVars, const QString &sql, bool commonVariables,
             const std::function<void(dac::DataSet &, TRptMod &)> &after = {})
{
    TRptMod &module = *RptMod;
    TReportRun run(module);
    // The rows are bound before the template is loaded, and the returned reference is what the
    // callback below counts and sums.
    dac::DataSet &rows = run.Bind(module.frxDBDataset, OpenReportQuery(*module.Connection(), sql), QStringLiteral("qry"));
    if (commonVariables) {
        run.LoadTemplate(AVars);
    } else {
        module.rpt.LoadFromFile(AVars.ReportFile);
        // This branch installs the money formatting itself. The handler refers to the report
        // module and not to a local object, so it stays valid after this function returns.
        module.rpt.SetBeforePrint([&module](rpt::ReportObject &o) { module.rptFormatMoneyBeforePrint(o); });
    }
    SetCompanyVariables(module.rpt);
    // The callback comes after loading, so its values go to the report that will print, and before
    // the action, which has to see them.
    if (after)
        after(rows, module);
    run.Action(AVars);
}

} // namespace

QString WorkingStockScopeSQL(const QString &AHeader, const QString &ALine)
{
    // The text has no leading AND, so callers place it directly after WHERE or AND. Both aliases
    // must be the ones used in their FROM clause.
    QString text = AHeader + QStringLiteral(".COMPANY_ID = ") + QString::number(CurrentCompanyID) + QStringLiteral(" AND ")
        + AHeader + QStringLiteral(".PERIOD_ID = ") + QString::number(CurrentPeriodID);
    const QString stocks = SqlIdList(UserStockIDList);
    // Administrators see all stocks, and an empty stock list adds no condition either. For another
    // user with stocks 3 and 5, only lines whose STOCK_ID is one of them remain.
    if (!UserDetails.IsAdmin && !stocks.isEmpty())
        text += QStringLiteral(" AND ") + ALine + QStringLiteral(".STOCK_ID IN (") + stocks + u')';
    return text;
}

QString GetBarcodeListSQL(TQorConnection &AConnection)
{
    // One row comes out per barcode, so an item with two barcodes appears twice. The inner joins
    // drop goods without a barcode, category, sale unit or purchase unit. WHERE 1 = 1 is there so
    // that the company condition, which starts with AND, can follow it or be empty.
    return QStringLiteral("SELECT barc.*\r\n     , inv.*\r\n     , unitP.NAME AS UNIT_PURCHASE\r\n     , unitS.NAME AS UNIT_SALE\r\n"
                          "     , ivc.NAME AS CAT_NAME\r\nFROM\r\n  tblinventory inv\r\nINNER JOIN tblinventorycat ivc\r\n"
                          "ON inv.INVENTORYCAT_ID = ivc.ID\r\nINNER JOIN tblbarcode barc\r\nON barc.ITEM_ID = inv.ID\r\n"
                          "INNER JOIN tblunit unitS\r\nON inv.SALEUNIT_ID = unitS.ID\r\nINNER JOIN tblunit unitP\r\n"
                          "ON inv.PURCHASEUNIT_ID = unitP.ID\r\nWHERE 1 = 1")
        + CompanyGoodsSQL(AConnection, QStringLiteral("inv"));
}

QString GetReorderSQL(TQorConnection &AConnection, const TQorReportVars &AVars)
{
    // An item is ordered up to MAXRECEIVE once its balance is below MIN_IN_STOCK. With a minimum
    // of 10, a maximum of 50, a balance of 4 and a cost of 2.5, the order is 46 and its amount
    // 115. A balance of exactly 10 gives a difference of 0 and orders nothing.
    const QString text = QStringLiteral(
        "SELECT tblinventory.ID\r\n     , tblinventory.CODE\r\n     , tblinventory.NAME\r\n     , IB.UNITNAME\r\n"
        "     , tblinventorycat.NAME AS CAT\r\n     , tbllocation.NAME\r\n     , IB.PACKAGE AS PACKAGE\r\n     , IB.EXPIREDDATE\r\n"
        "     , CAST(ROUND(IB.QTY_BALANCE,%0:d) AS DECIMAL(18,%0:d)) AS BALANCE\r\n"
        "     ,CAST(ROUND(if(MIN_IN_STOCK-ifnull(IB.QTY_BALANCE,0)>0,tblinventory.MAXRECEIVE-ifnull(IB.QTY_BALANCE,0),0),%0:d) AS DECIMAL(18,%0:d)) AS SLGDATTHEM\r\n"
        "     ,CAST(ROUND(if(MIN_IN_STOCK-ifnull(IB.QTY_BALANCE,0)>0,(tblinventory.MAXRECEIVE-ifnull(IB.QTY_BALANCE,0))*IB.ITEMSAMOUNT,0),%1:d) AS DECIMAL(18,%1:d)) AS THANHTIEN\r\n"
        "     ,CAST(ROUND(IB.ITEMSAMOUNT,%1:d) AS DECIMAL(18,%1:d)) AS ITEMSAMOUNT \r\n FROM\r\n  tblinventory\r\n"
        "LEFT JOIN tblinventorycat ON tblinventory.INVENTORYCAT_ID = tblinventorycat.ID\r\n"
        "LEFT JOIN tbllocation ON tblinventory.LOCATION_ID = tbllocation.ID\r\nLEFT JOIN ");
    // The balance is taken per item, not per batch, because the minimum applies to the item's
    // whole stock. The left join keeps goods without stock lines; their balance counts as 0, so
    // they are listed when their minimum is above 0.
    const QString sql = text + ScopedItemBalanceSQL(AVars, false, false, QStringLiteral("IB")) + CrLf
        + rptsql::Lines({QStringLiteral("ON tblinventory.ID = IB.ITEM_ID"),
                         QStringLiteral("LEFT  JOIN tblsupplier sp ON tblinventory.SUPPLIER_ID = sp.ID"),
                         QStringLiteral("WHERE   MIN_IN_STOCK-ifnull(IB.QTY_BALANCE,0)>0")
                             + CompanyGoodsSQL(AConnection, QStringLiteral("tblinventory")),
                         QStringLiteral("ORDER BY tblinventory.NAME,IB.EXPIREDDATE,IB.PACKAGE")});
    // Here %0 is the quantity decimals and %1 the money decimals; the expiry and negative stock
    // statements use the opposite order, so columns cannot be copied between them unchanged.
    return rptsql::Fill(sql, {QString::number(QuantityDecimals), ReportMoneyDecimals()});
}

QString GetNearExpirySQL(TQorConnection &AConnection, const TQorReportVars &AVars)
{
    // NGAYHETHAN counts the days from today to the start of the warning period. A batch expiring
    // on 30 June with 10 warning days starts on 20 June: the value is 0 on that day and -5 on 25
    // June.
    const QString text = QStringLiteral(
        "SELECT tblinventory.ID\r\n     , tblinventory.CODE\r\n     , tblinventory.NAME\r\n     , IB.UNITNAME\r\n"
        "     , tblinventorycat.NAME AS CAT\r\n     , tbllocation.NAME\r\n     , IB.PACKAGE AS PACKAGE\r\n     , IB.EXPIREDDATE\r\n"
        "     , CAST(round(ifnull(IB.QTY_BALANCE,0),%1:d) AS DECIMAL(18,%1:d)) AS BALANCE\r\n"
        "     , MIN_IN_STOCK AS MIN_IN_STOCK\r\n     , tblinventory.MAXRECEIVE\r\n"
        "     , datediff(adddate(IB.EXPIREDDATE,-tblinventory.DAYBEFOREXPIRED),CURDATE()) AS NGAYHETHAN\r\n"
        "     , CAST(ROUND(if(tblinventory.MAXRECEIVE-MIN_IN_STOCK-ifnull(IB.QTY_BALANCE,0)>0,tblinventory.MAXRECEIVE-MIN_IN_STOCK-ifnull(IB.QTY_BALANCE,0),0),%0:d) AS DECIMAL(18,%1:d)) AS SLGDATTHEM\r\n"
        "     , IB.ITEMSAMOUNT\r\n FROM\r\n  tblinventory\r\n"
        "\tLEFT OUTER JOIN tblinventorycat ON tblinventory.INVENTORYCAT_ID = tblinventorycat.ID\r\n"
        "\t\tLEFT OUTER JOIN tbllocation ON tblinventory.LOCATION_ID = tbllocation.ID\r\n\tLEFT JOIN ");
    // Balances are split by batch because each expiry date is judged on its own, and are given in
    // the largest unit. The condition also keeps batches already expired, and drops used-up ones.
    // A batch without an expiry date gives NULL in the comparison and is left out.
    const QString sql = text + ScopedItemBalanceSQL(AVars, true, true, QStringLiteral("IB")) + CrLf
        + rptsql::Lines({QStringLiteral("\tON tblinventory.ID = IB.ITEM_ID "),
                         QStringLiteral("\tWhere datediff(adddate(IB.EXPIREDDATE,-tblinventory.DAYBEFOREXPIRED),CURDATE()) <=0 "
                                        "AND IB.QTY_BALANCE>0 ")
                             + CompanyGoodsSQL(AConnection, QStringLiteral("tblinventory")),
                         QStringLiteral("\tORDER BY tblinventory.NAME,IB.EXPIREDDATE,IB.PACKAGE")});
    // The values follow this statement's own numbering: %0 money, %1 quantity.
    return rptsql::Fill(sql, {ReportMoneyDecimals(), QString::number(QuantityDecimals)});
}

QString GetNegativeStockSQL(const TQorReportVars &AVars)
{
    // The amount is computed from the unrounded quantity and cost and rounded once. A line of -3
    // at 20 gives -60, so the amounts here are negative for a positive cost.
    const QString text = QStringLiteral(
        "SELECT tblinventory.ID\r\n     , tblinventory.CODE\r\n     , tblinventory.NAME\r\n     , tbllocation.NAME\r\n"
        "     , PD.PACKAGE AS PACKAGE\r\n     , PD.EXPIREDDATE\r\n     , CAST(round(PD.QTY,%1:d) AS DECIMAL(18,%1:d)) AS QTY\r\n"
        "     , CAST(ROUND(PD.UNITCOST,%0:d) AS DECIMAL(18,%0:d)) AS DONGIA\r\n"
        "     , CAST(ROUND(PD.QTY*PD.UNITCOST,%0:d) AS DECIMAL(18,%0:d)) AS THANHTIEN\r\n FROM\r\n");
    const QString lines = GetReportStockLinesSQL(AVars, QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"),
                                                 0, true, QStringLiteral("PD"), QStringLiteral("HD"));
    // The test is on the single line's quantity, not on an item's balance: an item can be listed
    // while its total stock is positive.
    const QString sql = text + lines + CrLf
        + rptsql::Lines({QStringLiteral("\tINNER JOIN tblinvoiceheader HD ON PD.INVOICEHEADER_ID = HD.ID"),
                         QStringLiteral("\tLEFT  JOIN tblinventory ON PD.ITEM_ID = tblinventory.ID"),
                         QStringLiteral("\tLEFT  JOIN tbllocation ON tblinventory.LOCATION_ID = tbllocation.ID"),
                         QStringLiteral("\tWhere  PD.QTY < 0 AND ") + WorkingStockScopeSQL(QStringLiteral("HD"), QStringLiteral("PD")),
                         QStringLiteral("\tORDER BY tblinventory.NAME,PD.EXPIREDDATE,PD.PACKAGE")});
    return rptsql::Fill(sql, {ReportMoneyDecimals(), QString::number(QuantityDecimals)});
}

QString GetStockCountSQL(const TQorReportVars &AVars)
{
    // QTY_SS is the counted quantity less the recorded one: 8 counted against 10 gives -2, a
    // shortage, and a surplus is positive.
    const QString text = QStringLiteral(
        "SELECT IV.CODE\r\n     , IV.NAME\r\n     , UN.NAME AS UNIT\r\n     , PD.QTY_COUNT\r\n     , PD.QTY\r\n"
        "     , (PD.QTY_COUNT - PD.QTY)  AS QTY_SS\r\n     , PD.QTY_COUNT  AS QTY_KK\r\n     , PD.QTY AS QTY_CL\r\n"
        "     , PD.UNITCOST AS UNITCOST\r\n     , PD.AMOUNT\r\n     , PD.PACKAGE\r\n     , PD.EXPIREDDATE\r\n"
        "     , lc.NAME AS LOCATION\r\nFROM\r\n");
    const QString from = GetReportFromSQL(AVars, QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"),
                                          QStringLiteral("HD"), QStringLiteral("PD"), false, true,
                                          QStringLiteral("INVOICEHEADER_ID"));
    // The type condition begins with AND, so the WHERE text before it must not be empty. The
    // placeholder %2 sits in this appended part, which is why filling waits until the whole text
    // is joined.
    const QString sql = text + from + CrLf
        + rptsql::Lines({QStringLiteral("LEFT JOIN tblunitcalc uc"),
                         QStringLiteral("ON PD.ITEM_ID = uc.ITEM_ID AND PD.UNIT_ID = uc.UNIT2_ID"),
                         QStringLiteral("LEFT JOIN tbllocation lc"), QStringLiteral("ON PD.LOCATION_ID = lc.ID"),
                         QStringLiteral("WHERE "),
                         GetReportWhereSQL(AVars, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true),
                         QStringLiteral("  AND HD.TRANSTYPE_ID = %2:d"),
                         // Lines in voucher order, so that a count prints as it was entered.
                         QStringLiteral("ORDER BY HD.POSTEDDATE, HD.ID, PD.ID")});
    // The third value, 16, fills %2 and limits the rows to vouchers of that transaction type.
    return rptsql::Fill(sql, {ReportMoneyDecimals(), QString::number(QuantityDecimals), QStringLiteral("16")});
}

void RunBarcodeListReport(const TQorReportVars &AVars)
{
    // The false here selects the runner's plain loading, without the common report variables.
    RunList(AVars, GetBarcodeListSQL(*RptMod->Connection()), false);
}

void RunReorderReport(const TQorReportVars &AVars)
{
    RunList(AVars, GetReorderSQL(*RptMod->Connection(), AVars), true);
}

void RunNearExpiryReport(const TQorReportVars &AVars)
{
    RunList(AVars, GetNearExpirySQL(*RptMod->Connection(), AVars), true);
}

void RunNegativeStockReport(const TQorReportVars &AVars)
{
    // THANHTIEN is already rounded in the query, so the total equals the sum of the printed
    // amounts.
    RunList(AVars, GetNegativeStockSQL(AVars), true,
            [](dac::DataSet &rows, TRptMod &module) { CountAndSum(rows, QStringLiteral("THANHTIEN"), module); });
}

void RunStockCountReport(const TQorReportVars &AVars)
{
    RunList(AVars, GetStockCountSQL(AVars), true, [](dac::DataSet &rows, TRptMod &module) {
        // The alias AMOUNT must stay in the statement: if it were renamed, the total would
        // silently become 0.
        CountAndSum(rows, QStringLiteral("AMOUNT"), module);
        module.rpt.SetVariableValue(QStringLiteral("CURRENCY2"), SessionInfo[lrCurrencyName].toString());
    });
}
