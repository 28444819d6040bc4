/*
 * Builds the SQL for the warehouse order reports and runs them on their templates. The details
 * query lists order lines beside the quantity delivered for the same order and goods item; the
 * summary query groups ordered lines per object and goods item and joins a second grouped query
 * over the stock vouchers made for orders. The builders first narrow the object filter through one
 * helper, so both halves of a query see the same objects. The two runners differ mainly in
 * captions and dataset alias: they open the query, bind it, load the template, adjust its captions
 * and variables, and only then start the report action.
 */
#include "reports/engine/stock/QorOrderReports.h"

#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "platform/dac/DataSet.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/sql/QorOrderDeliveredSql.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorStockLinesSql.h"
#include "reports/engine/stock/QorStockDetailsReports.h"
#include "reports/engine/stock/QorStockDetailsTemplate.h"
#include "reports/engine/stock/QorStockReportParts.h"
#include "shell/QorAccountServices.h"

namespace {

// The FROM part over the order lines (alias PD) under their order headers (HD).
QString OrderLinesFrom(const TQorReportVars &AVars)
{
    // Both branches yield a line source that the FROM builder wraps as PD under HD, so callers
    // write the same column names whichever unit the user picked. Only the second needs the chosen
    // unit's ID.
    const QString lines = AVars.UnitType == utBaseUnit
        ? GetReportStockLinesSQL(AVars, QStringLiteral("tblorderheader"), QStringLiteral("tblorderdetails"), 0, false,
                                 QString(), QStringLiteral("HD"))
        : GetUnitStockLinesSQL(AVars, AVars.Unit2_ID.ID, QStringLiteral("tblorderheader"),
                               QStringLiteral("tblorderdetails"), QString(), 0);
    return GetReportFromSQL(AVars, QStringLiteral("tblorderheader"), lines, QStringLiteral("HD"), QStringLiteral("PD"),
                            false, true, QStringLiteral("INVOICEHEADER_ID"));
}

// An object type of 0 keeps the card type already in the record. The summary queries pass their
// mode here, so modes 1 and 2 also serve as object type values.
TQorReportVars OrderVarsOfObjectType(const TQorReportVars &AVars, int AObjectType)
{
    // The change goes into a copy, so the runner still hands the user's own record to the template
    // and the report action.
    TQorReportVars vars = AVars;
    if (AObjectType != 0)
        vars.Objects.CardType = ObjectTypeToCardType(static_cast<TQorObjectType>(AObjectType));
    return vars;
}

// "LỆNH NHẬP"/"THỰC NHẬP"/"CHƯA NHẬP" for receipts, with "XUẤT" for issues.
void SetOrderCaptions(rpt::Report &AReport, bool AReceipt, bool AWithRemain)
{
    const QString side = AReceipt ? QStringLiteral("NHẬP") : QStringLiteral("XUẤT");
    SetDetailsMemo(AReport, QStringLiteral("lborder"), QStringLiteral("LỆNH ") + side);
    SetDetailsMemo(AReport, QStringLiteral("lbactual"), QStringLiteral("THỰC ") + side);
    // The details report has no outstanding quantity and passes false, so this memo is touched
    // only for the summary.
    if (AWithRemain)
        SetDetailsMemo(AReport, QStringLiteral("lbremain"), QStringLiteral("CHƯA ") + side);
}

} // namespace

// Works in two layers: an inner query collects one row per order line with its joins, and an outer
// one numbers the rows and picks the output columns. Deliveries come in through a LEFT JOIN, so a
// line with nothing delivered stays in the list with a NULL QTY.
QString GetOrderDetailsSQL(const TQorReportVars &AVars, int AObjectType, bool AByVoucher)
{
    const TQorReportVars vars = OrderVarsOfObjectType(AVars, AObjectType);
    const TStockReportArgs a = MakeStockReportArgs(vars);
    // The command, not the object type, decides between receipt orders (25) and issue orders (26),
    // and the runner picks its captions by the same test.
    const int transType = ReportCommandOf(vars) == 223 ? 25 : 26;
    // Every entry starts with its own comma because the list is appended straight after "SELECT
    // HD.ID". Keep that form when adding a column.
    QStringList select{
        QStringLiteral("     , HD.BILLDATE"), QStringLiteral("     , HD.CODE"), QStringLiteral("     , HD.NAME"),
        QStringLiteral("     , HD.OBJECTNAME"), QStringLiteral("     , HD.ADDRESS"), QStringLiteral("     , IV.CODE AS ITEMCODE"),
        QStringLiteral("     , IV.NAME AS ITEMNAME"), QStringLiteral("     , UN.NAME AS UNIT"),
        QStringLiteral("     , ") + a.qty + QStringLiteral(" AS QTYORDER"), QStringLiteral("     , OD.QTY AS QTY"),
        QStringLiteral("     , PD.UNITCOST"), QStringLiteral("     , ROUND(PD.QTY * PD.UNITCOST,") + a.money + QStringLiteral(") AS TOTAL"),
        QStringLiteral("     , CASE WHEN cr.CODE = '141' THEN PD.AMOUNT ELSE 0 END AS PAYMENTED"),
        QStringLiteral("     , STK.CODE AS STOCK_CODE"), QStringLiteral("     , LC.NAME AS LOCATION_NAME"),
    };
    select << StockLineAnalysisColumns();
    select << QStringList{
        QStringLiteral("     , PD.NOTEITEM"), QStringLiteral("     , HD.S_P_PERSON AS EMPLOYEE_NAME"),
        QStringLiteral("     , sh.NAME AS SHIFT"), QStringLiteral("     , IV.MIN_IN_STOCK"), QStringLiteral("     , STK.NAME AS STOCK_NAME"),
        QStringLiteral("     , HD.TRANSTYPE_ID"), QStringLiteral("     , PD.ID AS LINE_ID"),
    };
    // Delivered quantities are matched by order header and goods item, not by line. If one order
    // holds the same goods on two lines, both lines meet the same delivered figure.
    const QString inner = rptsql::Lines(
        QStringList{QStringLiteral("SELECT HD.ID")} + select
        + QStringList{
            QStringLiteral("FROM"), OrderLinesFrom(vars)}
        + StockLocationShiftJoins()
        + QStringList{
            QStringLiteral(" LEFT JOIN (") + GetOrderDeliveredQtySQL(vars, AObjectType, QStringLiteral("HD"), QStringLiteral("PD"))
                + QStringLiteral(") OD"),
            QStringLiteral(" ON OD.ORDERHEADER_ID = HD.ID AND PD.ITEM_ID = OD.ITEM_ID"), QStringLiteral(" WHERE"),
            StockReportWhere(vars, true), QStringLiteral("AND HD.TRANSTYPE_ID IN (") + QString::number(transType) + u')',
        });
    // Each name here must be an output name of the inner query. LINE_ID is selected there but left
    // out here, since it serves only the sort order.
    QStringList columns;
    for (const char *c : {"ID", "BILLDATE", "CODE", "NAME", "OBJECTNAME", "ADDRESS", "ITEMCODE", "ITEMNAME", "UNIT",
                          "QTYORDER", "QTY", "UNITCOST", "TOTAL", "PAYMENTED", "STOCK_CODE", "LOCATION_NAME", "JOBCODE",
                          "JOBNAME", "VEHICLECODE", "VEHICLENAME", "EXPENSEOBJECTCODE", "EXPENSEOBJECTNAME",
                          "DEPARTMENTCODE", "DEPARTMENTNAME", "NOTEITEM", "EMPLOYEE_NAME", "SHIFT", "MIN_IN_STOCK",
                          "STOCK_NAME", "TRANSTYPE_ID"})
        columns << QString::fromLatin1(c);
    // HD now stands for the whole inner query, not the order header: ITEMNAME and LINE_ID exist
    // only as its output names.
    const QString order = AByVoucher ? QStringLiteral("HD.BILLDATE, HD.CODE") : QStringLiteral("HD.ITEMNAME, HD.BILLDATE");
    // The header and line IDs at the end settle ties, so rows with equal dates and codes keep the
    // same numbers from run to run.
    return NumberedStockRows(inner, columns, order + QStringLiteral(", HD.ID, HD.LINE_ID"));
}

// Sums both directions in one pass over the vouchers, then subtracts outside. For AMode 2,
// receipts of 10 and issues of 2 against the orders give QTY_X 10, QTY_N 2 and QTY_TC 8.
QString GetOrderSummaryDeliveredSQL(const TQorReportVars &AVars, int AMode)
{
    const TQorReportVars vars = OrderVarsOfObjectType(AVars, AMode);
    const TStockReportArgs a = MakeStockReportArgs(vars);
    // The delivery direction of the mode is QTY_X / X: receipts into stock for receipt orders.
    const QString against = AMode == 2 ? a.issue : a.receipt;
    const QString delivered = AMode == 2 ? a.receipt : a.issue;
    // Amounts multiply the line's own quantity and cost and stay unrounded, while the quantities
    // use the report's quantity expression and are rounded.
    const QString value = QStringLiteral("PD.QTY * PD.UNITCOST");
    // The outer SELECT is needed because the differences use the aliases QTY_X, QTY_N, X and N,
    // which cannot be referred to in the select list that defines them.
    return rptsql::Lines({
        QStringLiteral("SELECT d.*"), QStringLiteral("     , d.QTY_X - d.QTY_N AS QTY_TC"), QStringLiteral("     , d.X - d.N AS TC"),
        QStringLiteral("FROM"), QStringLiteral("  (SELECT IV.ID, CUS.ID AS CUS_ID"),
        QStringLiteral("     , ROUND(") + SumWhen(against, a.qty) + u',' + a.qtyDec + QStringLiteral(") AS QTY_N"),
        QStringLiteral("     , ") + SumWhen(against, value) + QStringLiteral(" AS N"),
        QStringLiteral("     , ROUND(") + SumWhen(delivered, a.qty) + u',' + a.qtyDec + QStringLiteral(") AS QTY_X"),
        QStringLiteral("     , ") + SumWhen(delivered, value) + QStringLiteral(" AS X"), QStringLiteral("   FROM"), a.from,
        // Only vouchers that deliver a warehouse order count.
        QStringLiteral(" INNER JOIN tblorderheader OH ON HD.ORDERHEADER_ID = OH.ID"), QStringLiteral("   WHERE"),
        StockReportWhere(vars, true), QStringLiteral("   GROUP BY"), QStringLiteral("    CUS.ID, IV.ID) d"),
    });
}

// The ordered side leads: goods delivered in the period without an order line in it do not appear.
// With 100 ordered, 60 delivered and 10 returned, QTY_NOT_YET is 40, because returns affect QTY_N
// and QTY_TC but not the outstanding figure. With no delivery it is 100, while QTY_ACTUAL stays
// NULL.
QString GetOrderSummarySQL(const TQorReportVars &AVars, int AMode)
{
    const TQorReportVars vars = OrderVarsOfObjectType(AVars, AMode);
    const TStockReportArgs a = MakeStockReportArgs(vars);
    // Call this with mode 1 or 2 only. This test looks for 1 and the delivered query looks for 2,
    // so the two sides agree on the direction just for those values.
    const QString transType = AMode == 1 ? QStringLiteral("26") : QStringLiteral("25");
    // The join compares CUS_ID with the null-safe <=>, because a plain = would never match orders
    // and deliveries that have no object, and they would look undelivered. The delivered query
    // gets the original record since it narrows the filter itself.
    return rptsql::Lines({
        QStringLiteral("SELECT d.ID"), QStringLiteral("     , ROW_NUMBER() OVER (ORDER BY d.NCUS, d.NAME, d.CUS_ID, d.ID) AS STT"),
        QStringLiteral("     , d.NCUS, d.CODE, d.NAME, d.NUNIT, d.QTY_ORDER, d.AMOUNT_ORDER"),
        QStringLiteral("     , e.QTY_X AS QTY_ACTUAL, e.X AS AMOUNT_ACTUAL"),
        // An order never delivered is wholly outstanding.
        QStringLiteral("     , d.QTY_ORDER - IFNULL(e.QTY_X, 0) AS QTY_NOT_YET"),
        QStringLiteral("     , d.AMOUNT_ORDER - IFNULL(e.X, 0) AS AMOUNT_NOT_YET"),
        QStringLiteral("     , e.QTY_X AS QTY_X, e.X AS X, e.QTY_N AS QTY_N, e.N AS N, e.QTY_TC AS QTY_TC, e.TC AS TC"),
        QStringLiteral("     , d.CUS_ID AS CUS_ID"), QStringLiteral("FROM"),
        QStringLiteral("  (SELECT IV.ID, IV.CODE, IV.NAME, CUS.ID AS CUS_ID, CUS.NAME AS NCUS, UN.NAME AS NUNIT"),
        QStringLiteral("     , ROUND(sum(") + a.qty + QStringLiteral("),") + a.qtyDec + QStringLiteral(") AS QTY_ORDER"),
        QStringLiteral("     , sum(PD.QTY * PD.UNITCOST) AS AMOUNT_ORDER"), QStringLiteral("   FROM"), OrderLinesFrom(vars),
        QStringLiteral("   WHERE"), StockReportWhere(vars, true), QStringLiteral(" AND HD.TRANSTYPE_ID = ") + transType,
        QStringLiteral("   GROUP BY CUS.ID, IV.ID) d"),
        QStringLiteral("LEFT JOIN ("), GetOrderSummaryDeliveredSQL(AVars, AMode),
        QStringLiteral(") e ON d.ID = e.ID AND d.CUS_ID <=> e.CUS_ID"), QStringLiteral("ORDER BY STT"),
    });
}

void RunOrderDetailsReport(const TQorReportVars &AVars, int AObjectType)
{
    // The answer is taken once and used twice, for the SQL order and for the template's grouping.
    // The two must agree, or voucher groups would be split over rows sorted by goods name.
    const bool byVoucher = AskSortByVoucher();
    TRptMod &module = *RptMod;
    TReportRun run(module);
    run.Bind(module.frxDBDataset, OpenReportQuery(*module.Connection(), GetOrderDetailsSQL(AVars, AObjectType, byVoucher)),
             QStringLiteral("frxInventory"))
        .First();
    run.LoadTemplate(AVars);
    // Grouping and captions change objects of the loaded template, so they must come after
    // LoadTemplate and before Action.
    SetDetailsGroupByVoucher(module.rpt, byVoucher);
    SetOrderCaptions(module.rpt, ReportCommandOf(AVars) == 223, false);
    run.Action(AVars);
}

void RunOrderSummaryReport(const TQorReportVars &AVars, int AMode)
{
    // The captions follow the command while the query follows AMode, so the caller has to pair
    // command 225 with mode 2.
    const bool receipt = ReportCommandOf(AVars) == 225;
    TRptMod &module = *RptMod;
    TReportRun run(module);
    run.Bind(module.frxDBDataset, OpenReportQuery(*module.Connection(), GetOrderSummarySQL(AVars, AMode)),
             QStringLiteral("qry"))
        .First();
    run.LoadTemplate(AVars);
    // Values, not expressions: a name with an apostrophe stays whole.
    const QString label = AMode == 2 ? QStringLiteral("Nhà cung cấp") : QStringLiteral("Khách hàng");
    // The label before the object names follows AMode: supplier for 2, customer otherwise.
    module.rpt.SetVariableValue(QStringLiteral("INVENTORY"), label + QStringLiteral(": ") + AVars.Objects.TextDisplay);
    module.rpt.SetVariableValue(QStringLiteral("STOCK"), QStringLiteral("Kho: ") + AVars.Stock.TextDisplay);
    SetOrderCaptions(module.rpt, receipt, true);
    run.Action(AVars);
}
