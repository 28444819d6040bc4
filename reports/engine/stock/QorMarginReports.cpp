/*
 * Builds and runs two reports that set stock movements beside revenue. Both queries grow in
 * layers: MovementColumns sums the stock lines into d, ClosingColumns adds the closing balance and
 * makes s, and the journal revenue j is joined to s to give the margin. The batch query also joins
 * a latest receipt price; the job query adds pivot columns per job and a cost balance. Building
 * the job query can also set report variables, so RunJobNXTMarginReport loads the template, reads
 * the job names, builds the SQL, binds the rows and only then runs the report.
 */
#include "reports/engine/stock/QorMarginReports.h"

#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/stock/QorStockReportParts.h"
#include "shell/QorSessionInfo.h"
#include "util/SqlGuards.h"

#include <QHash>

namespace {

// Both ends are included, so a voucher posted on Date2 still counts. The text ends in AND and
// needs a further condition behind it.
QString PeriodWhen(const TQorReportVars &v)
{
    return QStringLiteral("HD.POSTEDDATE >= ") + DateToSqlStr(v.Date1, true) + QStringLiteral(" AND HD.POSTEDDATE <= ")
        + DateToSqlStr(v.Date2, true) + QStringLiteral(" AND ");
}

// Strictly before Date1, where PeriodWhen begins, so no voucher counts both in the opening and in
// the period. This text also ends in AND.
QString BeforeWhen(const TQorReportVars &v)
{
    return QStringLiteral("HD.POSTEDDATE < ") + DateToSqlStr(v.Date1, true) + QStringLiteral(" AND ");
}

// A voucher without a type is no loss voucher.
const QString kLossVoucher = QStringLiteral("(HD.TRANSTYPE_ID <=> 27)");

// The item columns both reports share: opening, receipts and issues of the period, the loss
// issues apart. ALineRounding rounds each line's quantity (the batch report) instead of the sums.
QStringList MovementColumns(const TQorReportVars &v, const TStockReportArgs &a, bool ALineRounding)
{
    const QString before = BeforeWhen(v);
    const QString period = PeriodWhen(v);
    const QString receiptValue = QStringLiteral("ROUND(if(PD.QTY=0,PD.AMOUNT, PD.QTY * PD.UNITCOST), ") + a.money + u')';
    // Each line's value is rounded to the money decimals before it is summed, in both reports.
    const QString issueValue = QStringLiteral("ROUND(PD.QTY * PD.UNITCOST, ") + a.money + u')';
    const QString money = QStringLiteral(" AS DECIMAL(30,") + a.money + QStringLiteral("))");
    // The batch report rounds every line's quantity and types the sums; the job report rounds the
    // sums.
    const QString qty = ALineRounding ? QStringLiteral("ROUND(") + a.qty + u',' + a.qtyDec + u')' : a.qty;
    // The two ways can differ: with two decimals, three lines of 0.333 give 0.33 * 3 = 0.99 when
    // each line is rounded, and 0.999, rounded to 1.00, when the sum is.
    auto qtySum = [&](const QString &sum) {
        return ALineRounding ? QStringLiteral("CAST(") + sum + QStringLiteral(" AS DECIMAL(18,") + a.qtyDec + QStringLiteral("))")
                             : QStringLiteral("ROUND(") + sum + u',' + a.qtyDec + u')';
    };
    // Each entry starts with its own comma, so the list must follow at least one column. The
    // aliases are used by name in ClosingColumns (QTY_TD, TD, QTY_N, N, QTY_X, X) and in the
    // margin (X), so a renamed one has to change there too.
    return {
        QStringLiteral("       , ") + qtySum(SumWhen(before + a.receipt, qty) + QStringLiteral(" - ") + SumWhen(before + a.issue, qty))
            + QStringLiteral(" AS QTY_TD"),
        QStringLiteral("       , CAST(") + SumWhen(before + a.receipt, receiptValue) + QStringLiteral(" - ")
            + SumWhen(before + a.issue, issueValue) + money + QStringLiteral(" AS TD"),
        QStringLiteral("       , ") + qtySum(SumWhen(period + a.receipt, qty)) + QStringLiteral(" AS QTY_N"),
        QStringLiteral("       , CAST(") + SumWhen(period + a.receipt, issueValue) + money + QStringLiteral(" AS N"),
        QStringLiteral("       , ") + qtySum(SumWhen(period + a.issue, qty)) + QStringLiteral(" AS QTY_X"),
        QStringLiteral("       , CAST(") + SumWhen(period + a.issue, issueValue) + money + QStringLiteral(" AS X"),
        QStringLiteral("       , ") + qtySum(SumWhen(period + a.issue + QStringLiteral(" AND NOT ") + kLossVoucher, qty))
            + QStringLiteral(" AS QTY_X_K_HH"),
        QStringLiteral("       , ") + (ALineRounding ? qtySum(SumWhen(period + a.issue + QStringLiteral(" AND ") + kLossVoucher, qty))
                                                     : SumWhen(period + a.issue + QStringLiteral(" AND ") + kLossVoucher, qty))
            + QStringLiteral(" AS QTY_X_HH"),
    };
}

// Closing is opening plus receipts less issues: 10 + 5 - 8 gives 7. It needs a level of its own
// around d because a SELECT list cannot use aliases defined in the same list. The text stops
// before FROM, which lets the batch query add its price column; the caller supplies a derived
// table named d.
QString ClosingColumns(const TStockReportArgs &a)
{
    return rptsql::Lines({
        QStringLiteral("SELECT d.*"),
        QStringLiteral("     , CAST(d.QTY_TD + ifnull(d.QTY_N,0) - ifnull(d.QTY_X,0) AS DECIMAL(18,4)) AS QTY_TC"),
        QStringLiteral("     , CAST(ROUND(d.TD + d.N - d.X,") + a.money + QStringLiteral(") AS DECIMAL(18,") + a.money
            + QStringLiteral(")) AS TC"),
    });
}

// The revenue of the period: journal lines booked to a revenue account of statement group 4.
QString RevenueWhere(const TQorReportVars &v)
{
    // The added condition reads catcr, so this WHERE only works over a FROM that joins the account
    // categories under that alias.
    return GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true)
        + QStringLiteral("  AND catcr.ACCOUNTCAT_QD_ID = 4");
}

// The names of the jobs of a list, one per ID, read from the jobs themselves: a name holding a
// comma stays whole.
QStringList JobNames(TQorConnection &cnn, const QString &ids)
{
    // GetPivotColumnsSQL passes its IDs through the same SqlIdList, which keeps the k-th name
    // beside the k-th column.
    const QString list = SqlIdList(ids);
    QStringList names;
    if (list.isEmpty())
        return names;
    // The server may return the jobs in any order, so they are looked up by ID and listed in the
    // order of the ID list.
    QHash<QString, QString> byID;
    auto rows = OpenReportQuery(cnn, QStringLiteral("SELECT ID, NAME FROM tbljob WHERE ID IN (") + list + u')');
    for (int r = 0; r < rows->RecordCount(); ++r)
        byID.insert(rows->Cell(r, 0).toString(), rows->Cell(r, 1).toString());
    // An ID without a job row still takes its place, with an empty name; skipping it would shift
    // all later names to the wrong columns.
    for (const QString &id : list.split(u','))
        names << byID.value(id);
    return names;
}

} // namespace

// Each chosen ID becomes a conditional aggregate whose other rows give 0. That suits SUM; under
// AVG or COUNT those zeros would be counted as well. The text begins without a comma, so the
// caller puts one in front when the result is not empty.
QString GetPivotColumnsSQL(rpt::Report *AReport, const QString &AField, const QString &AValue, const QString &AIDs,
                           const QString &ACondition, const QString &AAlias, int ADecimals, const QStringList &ANames,
                           const QString &AFunc, int ACount)
{
    const QString list = SqlIdList(AIDs);
    if (list.isEmpty())
        return QString();
    const QStringList ids = list.split(u',');
    const int n = int(ids.size());
    // ACount is a minimum and cuts nothing: with IDs 7,9 and a count of 3 the columns are alias 0,
    // alias 1 and a zero column alias 2; with five IDs and the same count there are five columns
    // and no padding.
    const int pad = std::max(0, ACount - n);
    // The condition comes without a trailing AND, which is added here; an empty one leaves only
    // the test on the field.
    const QString condition = ACondition.isEmpty() ? QString() : ACondition + QStringLiteral(" AND ");
    const QString decimals = QString::number(ADecimals);
    QStringList columns;
    for (int k = 0; k < n + pad; ++k) {
        const QString alias = AAlias + QString::number(k);
        if (k < n)
            columns << QStringLiteral("ROUND(") + AFunc + QStringLiteral("(\r\n       CASE WHEN ") + condition + AField
                    + QStringLiteral(" = ") + ids[k] + QStringLiteral(" THEN\r\n     ") + AValue
                    + QStringLiteral("\r\n       ELSE\r\n         0\r\n       END), ") + decimals + QStringLiteral(") AS ") + alias;
        else
            columns << QStringLiteral("0 AS ") + alias;
        // Column and variable share one name, numbered from 0. The variable holds an expression,
        // so the name goes in as a quoted literal. A name list shorter than the IDs gives empty
        // names for the rest.
        if (AReport && !ANames.isEmpty())
            AReport->SetVariable(alias, k < n ? rpt::TextLiteral(ANames.value(k)) : QStringLiteral("''"));
    }
    // A row whose field is NULL satisfies neither an equality nor NOT IN, so it adds 0 here as in
    // the columns above.
    columns << QStringLiteral("ROUND(") + AFunc + QStringLiteral("(\r\n       CASE WHEN ") + condition + AField
            + QStringLiteral(" NOT IN (") + list + QStringLiteral(") THEN\r\n     ") + AValue
            + QStringLiteral("\r\n       ELSE\r\n         0\r\n       END), ") + decimals + QStringLiteral(") AS ") + AAlias
            + QStringLiteral("_OTHER");
    return columns.join(QStringLiteral(",\r\n"));
}

// The inner level d has one row per item code, group, batch and expiry date. The latest price is
// joined to d, the closing balance is added to form s, and revenue is joined to s. Both joins are
// LEFT, so a stock row without a receipt price or without revenue stays in the report.
QString GetNXTMarginSQL(const TQorReportVars &AVars, bool AByName)
{
    const TStockReportArgs a = MakeStockReportArgs(AVars);
    // The filter for d has to let lines before Date1 through, since the opening columns sum them;
    // the movement columns test the dates themselves.
    const QString whereItems = StockReportWhere(AVars, false);
    const QString wherePeriod = StockReportWhere(AVars, true);
    const QString d = rptsql::Lines(QStringList{
        QStringLiteral("  SELECT IV.CODE"), QStringLiteral("       , PD.ITEM_ID AS ITEM_ID"), QStringLiteral("       , PD.PACKAGE "),
        QStringLiteral("       , PD.EXPIREDDATE "), QStringLiteral("       , IV.NAME"), QStringLiteral("       , IVC.NAME AS IVCAT"),
        QStringLiteral("       , UNBASE.NAME AS NUNIT"), QStringLiteral("       , PD.UNITCOST "),
    } + MovementColumns(AVars, a, true) + QStringList{
        QStringLiteral("  FROM"), a.from, QStringLiteral("  WHERE"), whereItems, QStringLiteral("  GROUP BY"),
        QStringLiteral("    IV.CODE"), QStringLiteral("  , IVC.NAME"), QStringLiteral("  , PD.PACKAGE"),
        QStringLiteral("  , PD.EXPIREDDATE"), QStringLiteral("  ) d"),
    });
    // The unit price, per base unit, of the latest receipt (by bill date, voucher, line) of the
    // item and batch; a line without a batch has its own latest receipt.
    const QString latest = QStringLiteral("concat(HD.BILLDATE, lpad(HD.ID, 11, '0'), lpad(PD.ID, 11, '0'))");
    const QString stockFrom = GetReportFromSQL(AVars, QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"),
                                               QStringLiteral("HD"), QStringLiteral("PD"), false, true);
    // A price of 120 for a unit with RATE 12 becomes 10 per base unit; without a matching
    // tblunitcalc row the rate, and with it the price, is NULL. The expiry date is not part of the
    // join, so rows of one item and batch with different expiry dates show the same price.
    const QString price = rptsql::Lines({
        QStringLiteral("  LEFT JOIN (SELECT DISTINCT PD.ITEM_ID"), QStringLiteral("  , PD.PACKAGE"),
        QStringLiteral("  , ROUND(PD.ITEMSAMOUNT / uc.RATE,") + a.money + QStringLiteral(") AS ITEMSAMOUNT"),
        QStringLiteral("  FROM"), a.lines + QStringLiteral(" PD"), QStringLiteral("  INNER JOIN tblinvoiceheader HD"),
        QStringLiteral("  ON PD.INVOICEHEADER_ID = HD.ID"), QStringLiteral("  LEFT JOIN tblunitcalc uc"),
        QStringLiteral("  ON PD.ITEM_ID = uc.ITEM_ID AND PD.UNIT_ID = uc.UNIT2_ID"), QStringLiteral("  INNER JOIN"),
        QStringLiteral("  (SELECT PD.ITEM_ID,PD.PACKAGE"), QStringLiteral("  , max(") + latest + QStringLiteral(") AS MIXID"),
        QStringLiteral("  FROM"), stockFrom, QStringLiteral("  WHERE"), wherePeriod, QStringLiteral("  AND ") + a.receipt,
        QStringLiteral("  GROUP BY"), QStringLiteral("  PD.ITEM_ID,PD.PACKAGE) AS DATAMAX"),
        QStringLiteral("  ON PD.ITEM_ID = DATAMAX.ITEM_ID AND PD.PACKAGE <=> DATAMAX.PACKAGE AND ") + latest
            + QStringLiteral(" = DATAMAX.MIXID) tbl1 "),
        QStringLiteral("  ON d.ITEM_ID = tbl1.ITEM_ID AND d.PACKAGE <=> tbl1.PACKAGE"),
    });
    // Revenue belongs to the batch and expiry date of the stock line it was booked against (the
    // journal line's own when it names none).
    const QString revenue = rptsql::Lines({
        QStringLiteral("LEFT JOIN ("), QStringLiteral("SELECT PD.ITEM_ID "),
        QStringLiteral(" , IF(SRL.ID IS NULL, PD.PACKAGE, SRL.PACKAGE) AS PACKAGE"),
        QStringLiteral(" , IF(SRL.ID IS NULL, PD.EXPIREDDATE, SRL.EXPIREDDATE) AS EXPIREDDATE"),
        QStringLiteral(" , sum(PD.AMOUNT) AS DT"), QStringLiteral("FROM"), a.journalFrom,
        QStringLiteral("   LEFT JOIN tblstockreceive SRL ON SRL.ID = PD.STOCKRECEIVE_ID"), QStringLiteral("WHERE"),
        RevenueWhere(AVars), QStringLiteral("  GROUP BY"), QStringLiteral("  PD.ITEM_ID"), QStringLiteral(", 2, 3) j"),
        QStringLiteral("  ON j.ITEM_ID = s.ITEM_ID AND j.PACKAGE <=> s.PACKAGE AND j.EXPIREDDATE <=> s.EXPIREDDATE"),
    });
    // The columns after the name or code fix the order of rows that share it, such as several
    // batches of one item.
    const QString sort = AByName ? QStringLiteral("s.NAME") : QStringLiteral("s.CODE");
    // CL is revenue less the cost of the issues: 500 - 380 gives 120. Where no revenue row
    // matches, DT and CL are NULL. The text of d brings its own closing parenthesis for the one
    // opened just before it.
    return rptsql::Lines({
        QStringLiteral("SELECT s.*"),
        QStringLiteral("   , CAST(ROUND(j.DT,") + a.money + QStringLiteral(") AS DECIMAL(18,") + a.money + QStringLiteral(")) AS DT"),
        QStringLiteral("   , CAST(ROUND(j.DT - s.X,") + a.money + QStringLiteral(") AS DECIMAL(18,") + a.money
            + QStringLiteral(")) AS CL"),
        QStringLiteral("FROM"), QStringLiteral("("), ClosingColumns(a),
        QStringLiteral("     , ROUND(tbl1.ITEMSAMOUNT,") + a.money + QStringLiteral(") AS ITEMSAMOUNT "), QStringLiteral("FROM"),
        QStringLiteral("  ("), d, price, QStringLiteral(") s"), revenue,
        QStringLiteral("ORDER BY s.IVCAT, ") + sort + QStringLiteral(", s.EXPIREDDATE, s.PACKAGE, s.ITEM_ID"),
    });
}

// One row per item, without batch or expiry date. The list in CardDetails1 splits the period's
// receipts by job and the one in CardDetails2 its issues. With a null AReport only the SQL is
// built and no variable is set.
QString GetJobNXTMarginSQL(const TQorReportVars &AVars, int ANCount, int AXCount, rpt::Report *AReport,
                           const QStringList &ANames1, const QStringList &ANames2)
{
    const TStockReportArgs a = MakeStockReportArgs(AVars);
    const QString period = PeriodWhen(AVars);
    const QString receipts = u' ' + period + a.receipt;
    const QString issues = u' ' + period + a.issue;
    const int qtyDec = a.qtyDec.toInt();
    QStringList jobs;
    const QString pn = GetPivotColumnsSQL(AReport, QStringLiteral("PD.JOB_ID"), a.qty, AVars.CardDetails1.ListIDs, receipts,
                                          QStringLiteral("QTY_V_N"), qtyDec, ANames1, QStringLiteral("SUM"), ANCount);
    const QString px = GetPivotColumnsSQL(AReport, QStringLiteral("PD.JOB_ID"), a.qty, AVars.CardDetails2.ListIDs, issues,
                                          QStringLiteral("QTY_V_X"), qtyDec, ANames2, QStringLiteral("SUM"), AXCount);
    // The pivot text has no leading comma; an empty list is left out altogether, as a lone comma
    // would break the SELECT.
    for (const QString &columns : {pn, px})
        if (!columns.isEmpty())
            jobs << QStringLiteral("       ,") + columns;
    const QString d = rptsql::Lines(QStringList{
        QStringLiteral("  SELECT IV.CODE"), QStringLiteral("       , PD.ITEM_ID AS ITEM_ID"), QStringLiteral("       , IV.NAME"),
        QStringLiteral("       , IVC.NAME AS IVCAT"), QStringLiteral("       , UN.NAME AS NUNIT"),
        QStringLiteral("       ,IV.MIN_IN_STOCK"),
    } + MovementColumns(AVars, a, false) + jobs + QStringList{
        QStringLiteral("  FROM"), a.from, QStringLiteral("  WHERE"), StockReportWhere(AVars, false), QStringLiteral("  GROUP BY"),
        QStringLiteral("    IV.CODE"), QStringLiteral("  , IVC.NAME"), QStringLiteral("  ) d"),
    });
    // Revenue is grouped by item and so joins at most one row to each item; the cost balance must
    // also give no more than one, or item rows would repeat. ROUND without a second argument shows
    // UNITCOST as a whole number.
    return rptsql::Lines({
        QStringLiteral("SELECT s.*"), QStringLiteral("   , ROUND(b.COST_BALANCE) AS UNITCOST"),
        QStringLiteral("   , ROUND(j.DT,") + a.money + QStringLiteral(") AS DT"),
        QStringLiteral("   , ROUND(j.DT - s.X,") + a.money + QStringLiteral(") AS CL"), QStringLiteral("FROM"), QStringLiteral("("),
        ClosingColumns(a), QStringLiteral("FROM"), QStringLiteral("  ("), d, QStringLiteral(") s"), QStringLiteral("LEFT JOIN ("),
        QStringLiteral("SELECT sum(PD.AMOUNT) AS DT"), QStringLiteral("     , PD.ITEM_ID"), QStringLiteral("FROM"), a.journalFrom,
        QStringLiteral("WHERE"), RevenueWhere(AVars), QStringLiteral("GROUP BY"), QStringLiteral("  PD.ITEM_ID) j"),
        QStringLiteral("ON j.ITEM_ID = s.ITEM_ID"), QStringLiteral("LEFT JOIN ("), LastCostBalanceSQL(AVars), QStringLiteral(") b"),
        QStringLiteral("ON b.ITEM_ID = s.ITEM_ID"), QStringLiteral("ORDER BY s.IVCAT, s.NAME, s.ITEM_ID"),
    });
}

void RunNXTMarginReport(const TQorReportVars &AVars)
{
    // The sort question is answered before the query text exists, as the answer picks its ORDER
    // BY.
    RunOneDataSetReport(AVars, GetNXTMarginSQL(AVars, AskSortByName()), QStringLiteral("NXT"));
}

void RunJobNXTMarginReport(const TQorReportVars &AVars, int ANCount, int AXCount)
{
    TRptMod &module = *RptMod;
    TQorConnection &cnn = *module.Connection();
    TReportRun run(module);
    // The template first: the job columns set its variables.
    run.LoadTemplate(AVars);
    // The names come from the same two lists that the query builder reads for its columns.
    const QStringList receiving = JobNames(cnn, AVars.CardDetails1.ListIDs);
    const QStringList issuing = JobNames(cnn, AVars.CardDetails2.ListIDs);
    const QString sql = GetJobNXTMarginSQL(AVars, ANCount, AXCount, &module.rpt, receiving, issuing);
    // The rows are bound under the name NXT before Action runs the report, and run stays alive
    // until the function ends, after Action.
    dac::DataSet &rows = run.Bind(module.frxDBDataset, OpenReportQuery(cnn, sql), QStringLiteral("NXT"));
    rows.First();
    run.Action(AVars);
}
