#include "reports/engine/stock/QorNXTReports.h"

#include "controls/QorHookedMsgBox.h"
#include "controls/QorMsgBox.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "platform/dac/DataSet.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorStockLinesSql.h"
#include "reports/engine/stock/QorStockReportParts.h"
#include "shell/QorSessionInfo.h"
#include "util/QorDecimal.h"

#include <algorithm>

using rptsql::CrLf;

namespace {

// Lines of the stores chosen, whichever side: a transfer is the one store's issue and the
// other's receipt.
QString Where(const TQorReportVars &v, bool withDate1)
{
    return StockMovesWhere(v, withDate1);
}

} // namespace

QString GetNXTDetailsSQL(const TQorReportVars &AVars, bool AOpening)
{
    const TStockReportArgs a = MakeStockReportArgs(AVars);
    if (AOpening) {
        const QString before = QStringLiteral("HD.POSTEDDATE < ") + DateToSqlStr(AVars.Date1, true) + QStringLiteral(" AND ");
        // Read as the card's lines below are: the item's lines in key order, each looking up its
        // voucher.
        return rptsql::Lines({
            QStringLiteral("SELECT STRAIGHT_JOIN ROUND(") + SumWhen(before + a.receipt, a.qty) + QStringLiteral(" - ")
                + SumWhen(before + a.issue, a.qty) + u',' + a.qtyDec + QStringLiteral(") AS QTY_TD"),
            QStringLiteral("   ,ROUND(") + SumWhen(before + a.receipt, QStringLiteral("PD.QTY * PD.UNITCOST")) + QStringLiteral(" - ")
                + SumWhen(before + a.issue, QStringLiteral("PD.QTY * PD.UNITCOST")) + u',' + a.money + QStringLiteral(") AS TD"),
            QStringLiteral("FROM"), a.from, QStringLiteral("  WHERE"), Where(AVars, false),
        });
    }
    // One row per stock line of the period. The server is held to the written join order: the
    // item's lines first, in key order, each looking up its voucher. Grouping by the line then
    // follows the reading order without a temporary table, and the lines table is never read
    // voucher by voucher in random order (which grew faster than the lines once the table
    // outgrew the server's memory). The rows are put in posting order at the end.
    const QString lines = rptsql::Lines({
        QStringLiteral("       (SELECT STRAIGHT_JOIN HD.ID"), QStringLiteral("        , HD.TRANSTYPE_ID"), QStringLiteral("        , HD.CODE"),
        QStringLiteral("        , HD.BILLDATE"), QStringLiteral("        , HD.NAME"), QStringLiteral("        , HD.OBJECTNAME"),
        QStringLiteral("        , HD.POSTEDDATE"), QStringLiteral("        , HD.SCREENTYPE_ID"),
        QStringLiteral("       , PD.ID AS STOCKRECEIVE_ID"), QStringLiteral("       , PD.PACKAGE"),
        QStringLiteral("       , PD.EXPIREDDATE"), QStringLiteral("       , LC.NAME AS LOCATION"),
        QStringLiteral("       , VH.NAME AS VEHICLE"), QStringLiteral("       , JOB.NAME AS JOB"),
        QStringLiteral("       , IV.MIN_IN_STOCK"), QStringLiteral("       , PD.NOTEITEM AS NOTEITEM"),
        QStringLiteral("       , ROUND(") + SumWhen(a.receipt, a.qty) + u',' + a.qtyDec + QStringLiteral(") AS QTY_N"),
        QStringLiteral("       , ROUND(") + SumWhen(a.receipt, QStringLiteral("PD.QTY * PD.UNITCOST")) + u',' + a.money
            + QStringLiteral(") AS N"),
        QStringLiteral("       , ROUND(CASE WHEN ") + a.receipt + QStringLiteral(" THEN PD.UNITCOST ELSE 0 END,") + a.money
            + QStringLiteral(") AS UNITCOST_N"),
        QStringLiteral("       , ROUND(") + SumWhen(a.issue, a.qty) + u',' + a.qtyDec + QStringLiteral(") AS QTY_X"),
        QStringLiteral("       , ROUND(") + SumWhen(a.issue, QStringLiteral("PD.QTY * PD.UNITCOST")) + u',' + a.money
            + QStringLiteral(") AS X"),
        QStringLiteral("       , ROUND(CASE WHEN ") + a.issue + QStringLiteral(" THEN PD.UNITCOST ELSE 0 END,") + a.money
            + QStringLiteral(") AS UNITCOST_X"),
        QStringLiteral("     ,PD.QTY_BALANCE"), QStringLiteral("     ,PD.COST_BALANCE"), QStringLiteral("   FROM"), a.from,
        QStringLiteral("LEFT JOIN tbllocation LC ON PD.LOCATION_ID=LC.ID"), QStringLiteral("  WHERE"), Where(AVars, true),
        // The line alone makes the group: its voucher's code, date and name follow from it, and
        // a key of one number keeps the grouping in memory where texts beside it sent it to disk
        // (the card then grew faster than its lines).
        QStringLiteral("   GROUP BY"), QStringLiteral("     PD.ID)"),
    });
    // Posting order settles lines of one voucher by the line's ID. The row numbers and running
    // balances are the program's (FillNXTRunningBalances): computed by the server's window
    // functions they took a temporary table of every wide row, which left memory for the disk
    // once a card held about a million lines and then grew faster than the lines.
    return rptsql::Lines({
        QStringLiteral("SELECT a.ID\r\n,CAST(0 AS SIGNED) AS STT\r\n,a.CODE\r\n,a.BILLDATE\r\n,a.NAME\r\n,a.OBJECTNAME\r\n"
                       ",a.PACKAGE\r\n,a.EXPIREDDATE\r\n,a.LOCATION\r\n,a.VEHICLE\r\n,a.JOB\r\n,a.MIN_IN_STOCK\r\n"
                       ",a.QTY_N\r\n,a.UNITCOST_N\r\n,a.N\r\n,a.QTY_X\r\n,a.UNITCOST_X\r\n,a.X\r\n,CAST(0 AS DECIMAL(30,")
            + a.qtyDec + QStringLiteral(")) AS QTY_T\r\n,a.COST_BALANCE\r\n,CAST(0 AS DECIMAL(30,") + a.money
            + QStringLiteral(")) AS T\r\n,ROUND(j.DT,") + a.money + QStringLiteral(") as DT\r\n,ROUND(j.DT - a.X,") + a.money
            + QStringLiteral(") AS CL\r\n,a.NOTEITEM AS NOTE\r\n,a.QTY_BALANCE\r\n,a.TRANSTYPE_ID\r\n,a.STOCKRECEIVE_ID"),
        QStringLiteral("FROM "), lines + QStringLiteral(" a"),
        QStringLiteral("LEFT JOIN ("), QStringLiteral("SELECT sum(PD.AMOUNT) AS DT"), QStringLiteral("     , PD.ITEM_ID"),
        QStringLiteral("     , PD.STOCKRECEIVE_ID"), QStringLiteral("FROM"), a.journalFrom, QStringLiteral("WHERE"),
        StockReportWhere(AVars, true), QStringLiteral("  AND catcr.ACCOUNTCAT_QD_ID = 4"), QStringLiteral("GROUP BY"),
        QStringLiteral("  PD.ITEM_ID"), QStringLiteral(", PD.STOCKRECEIVE_ID) j"),
        QStringLiteral("ON j.STOCKRECEIVE_ID = a.STOCKRECEIVE_ID"),
        QStringLiteral("ORDER BY a.POSTEDDATE, a.SCREENTYPE_ID, a.ID, a.STOCKRECEIVE_ID"),
    });
}

TStockCardBalance FillNXTRunningBalances(dac::DataSet &ALines, TQorDecimal AQtyTD, TQorDecimal ATD)
{
    const int qtyDecimals = QuantityDecimals;
    const int moneyDecimals = StockMoneyDecimals();
    const auto column = [&ALines](const char *AName) { return ALines.FindFieldIndex(QLatin1String(AName)); };
    const int cNumber = column("STT"), cQtyIn = column("QTY_N"), cQtyOut = column("QTY_X"), cIn = column("N"),
              cOut = column("X"), cQty = column("QTY_T"), cValue = column("T"), cCost = column("COST_BALANCE");
    TStockCardBalance balance{AQtyTD, ATD, AQtyTD.IsZero() ? TQorDecimal() : TQorDecimal::Div(ATD, AQtyTD)};
    // The sums stay exact; each row shows them rounded as its column is.
    TQorDecimal qtySum = AQtyTD, valueSum = ATD;
    for (int r = 0; r < ALines.RecordCount(); ++r) {
        qtySum += DecimalCell(ALines, r, cQtyIn) - DecimalCell(ALines, r, cQtyOut);
        valueSum += DecimalCell(ALines, r, cIn) - DecimalCell(ALines, r, cOut);
        balance.Qty = RoundDecimal(qtySum, qtyDecimals);
        balance.Value = RoundDecimal(valueSum, moneyDecimals);
        ALines.SetCell(r, cNumber, qint64(r) + 1);
        SetDecimalCell(ALines, r, cQty, balance.Qty);
        SetDecimalCell(ALines, r, cValue, balance.Value);
        // The unit cost is the value over the quantity taken to four places; where the quantity
        // is 0 the line keeps the cost it was posted with.
        const TQorDecimal divisor = RoundDecimal(balance.Qty, 4);
        if (!divisor.IsZero())
            SetDecimalCell(ALines, r, cCost, TQorDecimal::Div(balance.Value, divisor));
        balance.Cost = DecimalCell(ALines, r, cCost);
    }
    return balance;
}

QString GetNXTTotalSQL(const TQorReportVars &AVars, bool AByName, bool AUnused)
{
    Q_UNUSED(AUnused);
    const TStockReportArgs a = MakeStockReportArgs(AVars);
    const QString before = QStringLiteral("HD.POSTEDDATE < ") + DateToSqlStr(AVars.Date1, true) + QStringLiteral(" AND ");
    const QString period = QStringLiteral("HD.POSTEDDATE >= ") + DateToSqlStr(AVars.Date1, true)
        + QStringLiteral(" AND HD.POSTEDDATE <= ") + DateToSqlStr(AVars.Date2, true) + QStringLiteral(" AND ");
    // A receipt without a quantity counts with its amount.
    const QString receiptValue = QStringLiteral("ROUND(if(PD.QTY=0,PD.AMOUNT, PD.QTY * PD.UNITCOST), ") + a.money + u')';
    const QString issueValue = QStringLiteral("ROUND(PD.QTY * PD.UNITCOST, ") + a.money + u')';
    const QString decimalMoney = QStringLiteral(" AS DECIMAL(30,") + a.money + QStringLiteral("))");
    const QString issued = a.qty + QStringLiteral("-PD.QTY_LOSS");
    // A voucher without a type is no loss voucher.
    const QString lossType = QStringLiteral("(HD.TRANSTYPE_ID <=> 27)");
    const QString d = rptsql::Lines({
        QStringLiteral("  SELECT IV.CODE"), QStringLiteral("       , PD.ITEM_ID AS ITEM_ID"), QStringLiteral("       , IV.NAME"),
        QStringLiteral("       , IVC.NAME AS IVCAT"), QStringLiteral("       , UN.NAME AS NUNIT"), QStringLiteral("       ,IV.MIN_IN_STOCK"),
        QStringLiteral("       , ROUND(") + SumWhen(before + a.receipt, a.qty) + QStringLiteral(" - ")
            + SumWhen(before + a.issue, a.qty) + u',' + a.qtyDec + QStringLiteral(") AS QTY_TD"),
        QStringLiteral("       , CAST(") + SumWhen(before + a.receipt, receiptValue) + QStringLiteral(" - ")
            + SumWhen(before + a.issue, issueValue) + decimalMoney + QStringLiteral(" AS TD"),
        QStringLiteral("       , ROUND(") + SumWhen(period + a.receipt, a.qty) + u',' + a.qtyDec + QStringLiteral(") AS QTY_N"),
        QStringLiteral("       , CAST(") + SumWhen(period + a.receipt, receiptValue) + decimalMoney + QStringLiteral(" AS N"),
        QStringLiteral("       , ROUND(") + SumWhen(period + a.issue, issued) + u',' + a.qtyDec + QStringLiteral(") AS QTY_X"),
        QStringLiteral("       , ROUND(") + SumWhen(period + a.issue, QStringLiteral("PD.QTY_LOSS")) + u',' + a.qtyDec
            + QStringLiteral(") AS QTY_LOSS"),
        QStringLiteral("       , CAST(") + SumWhen(period + a.issue, issueValue) + decimalMoney + QStringLiteral(" AS X"),
        QStringLiteral("       , ROUND(") + SumWhen(period + a.issue + QStringLiteral(" AND NOT ") + lossType, issued) + u','
            + a.qtyDec + QStringLiteral(") AS QTY_X_K_HH"),
        QStringLiteral("       , ") + SumWhen(period + a.issue + QStringLiteral(" AND ") + lossType, a.qty)
            + QStringLiteral(" AS QTY_X_HH"),
        QStringLiteral("  FROM"), a.from, QStringLiteral("  WHERE"), Where(AVars, false), QStringLiteral("  GROUP BY"),
        QStringLiteral("    IV.CODE"), QStringLiteral("  , IVC.NAME"), QStringLiteral("  ) d"),
    });
    const QString s = rptsql::Lines({
        QStringLiteral("SELECT d.*"),
        QStringLiteral("     , CAST(d.QTY_TD + ifnull(d.QTY_N,0) - ifnull(d.QTY_X,0)-d.QTY_LOSS AS DECIMAL(18,4)) AS QTY_TC"),
        QStringLiteral("     , CAST(ROUND(d.TD + d.N - d.X,") + a.money + QStringLiteral(") AS DECIMAL(18,") + a.money
            + QStringLiteral(")) AS TC"),
        QStringLiteral("FROM"), QStringLiteral("  ("), d, QStringLiteral(") s"),
    });
    // Rows are numbered in the order they are listed; the item settles equal names or codes.
    const QString order = QStringLiteral("s.IVCAT, ") + (AByName ? QStringLiteral("s.NAME") : QStringLiteral("s.CODE"))
        + QStringLiteral(", s.ITEM_ID");
    return rptsql::Lines({
        QStringLiteral("SELECT \r\ns.ITEM_ID\r\n,ROW_NUMBER() OVER (ORDER BY ") + order
            + QStringLiteral(") AS STT\r\n,s.IVCAT\r\n,s.NAME\r\n,s.CODE"),
        QStringLiteral(",s.NUNIT"), QStringLiteral(",ROUND(b.COST_BALANCE) AS UNITCOST"),
        QStringLiteral(",s.QTY_TD,s.TD,s.QTY_N,s.N,s.QTY_X,s.X,s.QTY_TC,s.TC"),
        QStringLiteral("   , ROUND(j.DT,") + a.money + QStringLiteral(") AS DT"),
        QStringLiteral("   , ROUND(j.DT - s.X,") + a.money + QStringLiteral(") AS CL"), QStringLiteral("   , s.MIN_IN_STOCK"),
        QStringLiteral(",s.QTY_LOSS,s.QTY_X_K_HH,s.QTY_X_HH+s.QTY_LOSS AS QTY_X_HH"), QStringLiteral("FROM"), QStringLiteral("("), s,
        QStringLiteral("LEFT JOIN ("), QStringLiteral("SELECT sum(PD.AMOUNT) AS DT"), QStringLiteral("     , PD.ITEM_ID"),
        QStringLiteral("FROM"), a.journalFrom, QStringLiteral("WHERE"), StockReportWhere(AVars, true),
        QStringLiteral("  AND catcr.ACCOUNTCAT_QD_ID = 4"), QStringLiteral("GROUP BY"), QStringLiteral("  PD.ITEM_ID) j"),
        QStringLiteral("ON j.ITEM_ID = s.ITEM_ID"), QStringLiteral("LEFT JOIN ("),
        LastCostBalanceSQL(AVars), QStringLiteral(") b"),
        QStringLiteral("ON b.ITEM_ID = s.ITEM_ID"), QStringLiteral("ORDER BY ") + order,
    });
}

void RunNXTDetailsReport(const TQorReportVars &AVars)
{
    TRptMod &module = *RptMod;
    TQorConnection &cnn = *module.Connection();
    TReportRun run(module);
    dac::DataSet &opening =
        run.Bind(module.frxDBDataset1, OpenReportQuery(cnn, GetNXTDetailsSQL(AVars, true)), QStringLiteral("frxTD"));
    opening.First();
    // No row, or no line before the start: the card opens at zero.
    const auto openingValue = [&opening](const QString &AName) {
        return opening.Eof() ? TQorDecimal() : DecimalCell(opening, 0, opening.FindFieldIndex(AName));
    };
    const TQorDecimal qtyTD = openingValue(QStringLiteral("QTY_TD")), td = openingValue(QStringLiteral("TD"));
    dac::DataSet &lines =
        run.Bind(module.frxDBDataset, OpenReportQuery(cnn, GetNXTDetailsSQL(AVars, false)), QStringLiteral("frxStock"));
    const TStockCardBalance closing = FillNXTRunningBalances(lines, qtyTD, td);
    lines.First();
    run.LoadTemplate(AVars);
    module.rpt.SetVariableValue(QStringLiteral("COST_BALANCE"), closing.Cost.ToDouble());
    module.rpt.SetVariableValue(QStringLiteral("QTY_BALANCE"), closing.Qty.ToDouble());
    module.rpt.SetVariableValue(QStringLiteral("AMOUNT_BALANCE"), closing.Value.ToDouble());
    run.Action(AVars);
}

void RunNXTTotalReport(const TQorReportVars &AVars)
{
    TRptMod &module = *RptMod;
    const bool byName = AskSortByName();
    TReportRun run(module);
    run.Bind(module.frxDBDataset, OpenReportQuery(*module.Connection(), GetNXTTotalSQL(AVars, byName)),
             QStringLiteral("NXT"));
    run.LoadTemplate(AVars);
    run.Action(AVars);
}
