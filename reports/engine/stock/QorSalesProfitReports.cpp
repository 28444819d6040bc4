/*
 * Builds two profit queries, one per issued sales line and one over received goods grouped by
 * date, item and lot, and prints them with totals. Both runners pass their SQL to one shared
 * routine, which opens the rows, adds up the totals from those same rows and sets them as template
 * variables. A single flag tells it which query it has, and so which column names to add up and
 * which variables to set; query and flag must be changed together.
 */
#include "reports/engine/stock/QorSalesProfitReports.h"

#include "platform/dac/DataSet.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorStockLinesSql.h"
#include "reports/engine/stock/QorStockReportParts.h"
#include "shell/QorSessionInfo.h"

namespace {

// Rounds and casts to the same number of decimals, so the cast sets the column type without
// changing the rounded value: with m "2" the result is CAST(ROUND(x,2) AS DECIMAL(18,2)).
QString Money(const QString &expression, const QString &m)
{
    return QStringLiteral("CAST(ROUND(") + expression + u',' + m + QStringLiteral(") AS DECIMAL(18,") + m + QStringLiteral("))");
}

TQorDecimal SumOf(const dac::DataSet &rows, const char *field)
{
    // A field missing from the result gives a zero total instead of an error, so renaming a column
    // in the SQL without changing the name here would go unnoticed.
    const int col = rows.FindFieldIndex(QLatin1String(field));
    TQorDecimal sum;
    if (col < 0)
        return sum;
    for (int r = 0; r < rows.RecordCount(); ++r)
        sum += DecimalCell(rows, r, col);
    return sum;
}

void Run(const TQorReportVars &AVars, const QString &sql, bool byDate)
{
    RunOneDataSetReport(AVars, sql, QStringLiteral("NXT"), [byDate](rpt::Report &r, const dac::DataSet &rows) {
        // Totals come from the rows already opened for the report, not from a second query, so
        // they cannot disagree with the printed lines.
        const TSalesProfitTotals totals = SalesProfitTotals(rows, byDate);
        r.SetVariableValue(QStringLiteral("TOTALSALES"), totals.Sales.ToDouble());
        // The by-date report has a cost total and a row count, the other a discount total; neither
        // sets the other's variables.
        if (byDate) {
            r.SetVariableValue(QStringLiteral("TOTALUNITCOST"), totals.UnitCost.ToDouble());
            r.SetVariableValue(QStringLiteral("ITEM_COUNT"), totals.Count);
        } else {
            r.SetVariableValue(QStringLiteral("TOTALDISCOUNT"), totals.Discount.ToDouble());
        }
        r.SetVariableValue(QStringLiteral("LAI"), totals.Profit.ToDouble());
        r.SetVariableValue(QStringLiteral("TYLELAI"), totals.Rate.ToDouble());
        r.SetVariable(QStringLiteral("CURRENCY2"), rpt::TextLiteral(SessionInfo[lrCurrencyName].toString()));
    });
}

} // namespace

// Works line by line over issues. At price 120, cost 100, quantity 5 and discount 10, TOTAL_COST
// is 500, TOTAL_SALES 590 and PROFIT 90. The discount is an amount for the whole line, so it is
// subtracted once and not per unit.
QString GetSalesProfitSQL(const TQorReportVars &AVars)
{
    const TStockReportArgs a = MakeStockReportArgs(AVars, 1);
    const QString &m = a.money;
    const QString &q = a.qty;
    return rptsql::Lines({
        QStringLiteral("SELECT PD.NAME"), QStringLiteral("     ,PD.PACKAGE"), QStringLiteral("     ,PD.EXPIREDDATE"),
        QStringLiteral("     ,PD.ITEMSAMOUNT AS ITEM_PRICE"),
        QStringLiteral("     ,") + Money(QStringLiteral("PD.UNITCOST"), m) + QStringLiteral(" AS ITEM_UNITCOST"),
        QStringLiteral("     ,CAST(ROUND(") + q + u',' + a.qtyDec + QStringLiteral(") AS DECIMAL(18,") + m + QStringLiteral(")) AS QTY"),
        QStringLiteral("     ,PD.DISCOUNTAMOUNT"), QStringLiteral("     , IV.NAME AS ITEM_NAME"),
        QStringLiteral("     , IV.CODE AS ITEM_CODE"), QStringLiteral("     , UN3.NAME UNITNAME"),
        QStringLiteral("     , IVC.NAME AS IVCAT"),
        QStringLiteral("     ,") + Money(QStringLiteral("PD.UNITCOST * ") + q, m) + QStringLiteral(" AS TOTAL_COST"),
        QStringLiteral("     ,") + Money(QStringLiteral("PD.ITEMSAMOUNT * ") + q + QStringLiteral(" - PD.DISCOUNTAMOUNT"), m)
            + QStringLiteral(" AS TOTAL_SALES"),
        QStringLiteral("     ,") + Money(QStringLiteral("(PD.ITEMSAMOUNT - PD.UNITCOST) * ") + q + QStringLiteral(" - PD.DISCOUNTAMOUNT"), m)
            + QStringLiteral(" AS PROFIT"),
        QStringLiteral("FROM"), a.from, QStringLiteral("    LEFT JOIN tblunit UN3"), QStringLiteral("    ON PD.UNIT_ID = UN3.ID "),
        QStringLiteral("WHERE"), StockReportWhere(AVars, true), QStringLiteral(" AND ") + a.issue,
        QStringLiteral(" ORDER BY IVC.NAME, PD.NAME,PD.PACKAGE,PD.EXPIREDDATE,PD.ID"),
    });
}

// Reads receipts with a positive quantity and compares their cost with the sale price stored on
// the line. The inner query groups by date, goods and lot; the outer one adds the goods item's
// unit rates.
QString GetSalesProfitByDateSQL(TQorConnection &AConnection, const TQorReportVars &AVars)
{
    const TStockReportArgs a = MakeStockReportArgs(AVars, 2);
    const QString &m = a.money;
    const QString &q = a.qty;
    // Cost and sale amounts count only what remains after loss: with 100 received, 5 lost, cost 10
    // and sale price 12, TOTALAMOUNT is 950 and SALEAMOUNT 1140. The interest rate uses the full
    // quantity, here 1200 / 1000 * 100 - 100 = 20.
    const QString kept = u'(' + q + QStringLiteral("-PD.QTY_LOSS)");
    // QTYHOP restates the quantity in the first unit: 48 at a rate of 12 gives 4. The INNER JOIN
    // drops goods that have no row in the unit pivot.
    return rptsql::Lines({
        QStringLiteral("SELECT STOCK.*,STOCK.TOTALUNIT_QTY/UC.UNIT1_RATE AS QTYHOP,UC.* FROM "),
        QStringLiteral("(SELECT HD.BILLDATE"), QStringLiteral("     , PD.ITEM_ID"), QStringLiteral("     , IV.CODE AS ITEM_CODE"),
        QStringLiteral("     , iv.NAME"), QStringLiteral("     , PD.PACKAGE"), QStringLiteral("     , PD.EXPIREDDATE"),
        QStringLiteral("     , CAST(ROUND(sum(") + q + QStringLiteral("),") + m + QStringLiteral(") AS DECIMAL(18,") + a.qtyDec
            + QStringLiteral(")) AS TOTALUNIT_QTY"),
        QStringLiteral("     , ") + Money(QStringLiteral("PD.UNITCOST"), m) + QStringLiteral(" AS ITEMSAMOUNT"),
        QStringLiteral("     , ") + Money(QStringLiteral("sum(") + kept + QStringLiteral(" * PD.UNITCOST)"), m)
            + QStringLiteral(" AS TOTALAMOUNT"),
        QStringLiteral("     , un.NAME AS UNIT_NAME"),
        QStringLiteral("     , ") + Money(QStringLiteral("PD.SALEPRICE"), m) + QStringLiteral(" AS SALEPRICE"),
        QStringLiteral("     , ") + Money(QStringLiteral("sum(") + kept + QStringLiteral(" * PD.SALEPRICE)"), m)
            + QStringLiteral(" AS SALEAMOUNT"),
        QStringLiteral("     , concat_ws(' ', em.LASTNAME, em.NAME) AS EMPLOYEE"), QStringLiteral("     , CASE"),
        QStringLiteral("       WHEN (isnull(PD.AMOUNT) OR PD.AMOUNT = 0) OR (isnull(PD.SALEPRICE) OR PD.SALEPRICE = 0) THEN"),
        QStringLiteral("         0"), QStringLiteral("       ELSE"),
        QStringLiteral("         ") + Money(QStringLiteral("sum(") + q + QStringLiteral("  * PD.SALEPRICE) / sum(") + q
                                             + QStringLiteral(" * PD.UNITCOST) * 100 - 100"),
                                         m),
        QStringLiteral("       END AS INTERREST_RATE"), QStringLiteral("FROM"), a.from, QStringLiteral("LEFT JOIN tblemployee em"),
        QStringLiteral("ON HD.S_P_PERSON_ID = em.ID"), QStringLiteral("WHERE"), StockReportWhere(AVars, true),
        QStringLiteral(" AND ") + a.receipt + QStringLiteral(" AND ") + q + QStringLiteral(" >0  "), QStringLiteral("GROUP BY"),
        QStringLiteral("  HD.BILLDATE"), QStringLiteral(", PD.ITEM_ID"), QStringLiteral(", IV.CODE"), QStringLiteral(", IV.NAME"),
        QStringLiteral(", PD.PACKAGE"), QStringLiteral(", PD.EXPIREDDATE) STOCK "),
        QStringLiteral("INNER JOIN ") + GetUnitIndexPivotSQL(AConnection, QStringLiteral("UC"), 1) + QStringLiteral(" UC"),
        QStringLiteral("ON STOCK.ITEM_ID = UC.ITEM_ID"),
        QStringLiteral("ORDER BY STOCK.ITEM_CODE, STOCK.NAME, STOCK.EXPIREDDATE, STOCK.PACKAGE, STOCK.BILLDATE"),
    });
}

// Rate is the profit as a percentage of sales, not of cost. Sales of 1140 and costs of 950 leave
// 190, and 190 * 100 / 1140 rounds to 16.67.
TSalesProfitTotals SalesProfitTotals(const dac::DataSet &ARows, bool AByDate)
{
    TSalesProfitTotals t;
    if (AByDate) {
        t.Sales = SumOf(ARows, "SALEAMOUNT");
        t.UnitCost = SumOf(ARows, "TOTALAMOUNT");
        t.Profit = t.Sales - t.UnitCost;
        // Counts result rows, so one goods item received on two dates counts twice.
        t.Count = ARows.RecordCount();
    } else {
        t.Sales = SumOf(ARows, "TOTAL_SALES");
        t.Discount = SumOf(ARows, "DISCOUNTAMOUNT");
        // Profit is added up from the rows' own rounded PROFIT values here, not derived from the
        // sales total.
        t.Profit = SumOf(ARows, "PROFIT");
    }
    // Without sales the division is skipped and the rate keeps its initial value.
    if (!t.Sales.IsZero())
        t.Rate = RoundDecimal(TQorDecimal::MulDiv(t.Profit, TQorDecimal(100), t.Sales), 2);
    return t;
}

void RunSalesProfitReport(const TQorReportVars &AVars)
{
    Run(AVars, GetSalesProfitSQL(AVars), false);
}

void RunSalesProfitByDateReport(const TQorReportVars &AVars)
{
    // This variant needs the connection while its SQL is being built, because the unit pivot is
    // composed with it.
    Run(AVars, GetSalesProfitByDateSQL(*RptMod->Connection(), AVars), true);
}
