/*
 * Builds the queries of the detailed stock reports and runs them through the report module: goods
 * movements per voucher with a running balance, receipt or issue lines, and the materials card.
 * The line reports write an inner select with one row per stock line, derive its column names from
 * the select text, and wrap it in an outer select that numbers the rows. The goods details use one
 * builder twice, first for the opening figures and then for the movements that continue from them.
 * Runners bind the data under the names the templates use, load the template, adjust it where
 * needed, and only then carry out the action.
 */
#include "reports/engine/stock/QorStockDetailsReports.h"

#include "controls/QorMsgBox.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "platform/dac/DataSet.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorRunningBalanceSql.h"
#include "reports/engine/stock/QorStockDetailsTemplate.h"
#include "reports/engine/stock/QorStockReportParts.h"
#include "shell/QorAccountServices.h"
#include "util/QorDecimal.h"

namespace {

// Which lines receive and which issue: the chosen accounts, else the inventory categories; kept
// to some stores, a transfer receives in the one the goods come into and issues in the other.
struct TGoodsDetailsSides
{
    QString receipt, issue;
};

TGoodsDetailsSides GoodsDetailsSides(const TQorReportVars &AVars, const TStockReportArgs &a)
{
    const QString accounts = rptsql::ListOf(AVars.Account);
    // Without chosen accounts the sides prepared with the report arguments are used as they are.
    if (accounts.isEmpty())
        return {a.receipt, a.issue};
    // A line that debits a chosen account receives and one that credits it issues; a line between
    // two chosen accounts does both. The store parts are appended directly, so they must be empty
    // or bring their own AND. The outer brackets keep each side whole when it is joined with OR.
    return {QStringLiteral("(PD.DEBITACCOUNT_ID IN (") + accounts + u')' + a.receivedHere + u')',
            QStringLiteral("(PD.CREDITACCOUNT_ID IN (") + accounts + u')' + a.issuedHere + u')'};
}

// The inner rows' column list as the outer select reads them (the line ID only settles ties).
QStringList SdrColumnNames(const QStringList &ASelect)
{
    QStringList names;
    for (QString item : ASelect) {
        // Takes off the indent and the leading comma, so that ", IV.CODE AS ITEMCODE" yields
        // ITEMCODE and ", HD.CODE" yields CODE.
        item = item.trimmed();
        if (item.startsWith(u','))
            item = item.mid(1).trimmed();
        // The last AS is the alias, even if the expression holds one of its own. Without an alias
        // the text after the last dot is taken, so a computed column must be given an alias in the
        // select list.
        const int as = item.lastIndexOf(QStringLiteral(" AS "), -1, Qt::CaseInsensitive);
        QString name = as >= 0 ? item.mid(as + 4).trimmed() : item.section(u'.', -1).trimmed();
        if (name != QStringLiteral("LINE_ID"))
            names << name;
    }
    return names;
}

} // namespace

QString NumberedStockRows(const QString &AInner, const QStringList &AColumns, const QString &AOrder)
{
    // HD is here the derived table and no longer the voucher table of the inner select. AOrder can
    // therefore name only inner output columns, such as HD.ITEMNAME for IV.NAME, and AInner must
    // supply ID.
    QStringList outer{QStringLiteral("SELECT HD.ID"), QStringLiteral("     , ROW_NUMBER() OVER (ORDER BY ") + AOrder
                                                          + QStringLiteral(") AS STT")};
    for (const QString &c : AColumns)
        outer << QStringLiteral("     , HD.") + c;
    // Sorting by STT makes the printed order follow the numbers, since a window function alone
    // does not fix the order of the result.
    outer << QStringLiteral("FROM (") + AInner + QStringLiteral(") HD") << QStringLiteral("ORDER BY STT");
    return rptsql::Lines(outer);
}

QStringList StockLineAnalysisColumns()
{
    // The caller's FROM must already join JOB, VH, OE and DEP. The leading commas mean that the
    // list has to follow at least one other column.
    return {QStringLiteral("     , JOB.CODE AS JOBCODE"),          QStringLiteral("     , JOB.NAME AS JOBNAME"),
            QStringLiteral("     , VH.CODE AS VEHICLECODE"),        QStringLiteral("     , VH.NAME AS VEHICLENAME"),
            QStringLiteral("     , OE.CODE AS EXPENSEOBJECTCODE"),  QStringLiteral("     , OE.NAME AS EXPENSEOBJECTNAME"),
            QStringLiteral("     , DEP.CODE AS DEPARTMENTCODE"),    QStringLiteral("     , DEP.NAME AS DEPARTMENTNAME")};
}

QStringList StockLocationShiftJoins()
{
    // Left joins keep a line that has no stock, location or shift; its columns are then NULL. The
    // voucher and line tables must be joined before these under the names HD and PD.
    return {QStringLiteral(" LEFT JOIN tblstock STK ON PD.STOCK_ID = STK.ID"),
            QStringLiteral(" LEFT JOIN tbllocation LC ON PD.LOCATION_ID = LC.ID"),
            QStringLiteral(" LEFT JOIN tblshift sh ON HD.SHIFT_ID = sh.ID")};
}

int ReportCommandOf(const TQorReportVars &AVars)
{
    // The card's own command comes first and ReportID stands in when it is 0. The query builder
    // and the runner both ask here, so they agree on the kind of report.
    const int command = AVars.CardDetails.CommandInfo.COMMAND_ID;
    return command != 0 ? command : AVars.ReportID;
}

bool AskSortByVoucher()
{
    // As the runner uses the answer, true sorts by bill date and voucher code, and false by item
    // name and bill date.
    return AskSortQuestion(QStringLiteral("Lựa chọn cách sắp xếp?"), QStringLiteral("Chứng từ"), QStringLiteral("Hàng hóa"));
}

// ------------------------------------------------------------------------------------------------
// Goods details through their inventory accounts

QString GetGoodsDetailsAccountingSQL(const TQorReportVars &AVars, bool AOpening, const QString &AQtyTD, const QString &ATD)
{
    const TStockReportArgs a = MakeStockReportArgs(AVars);
    const TGoodsDetailsSides s = GoodsDetailsSides(AVars, a);
    // Keeps out lines on neither side, which would otherwise bring vouchers with zero in all four
    // amounts into the list.
    const QString either = QStringLiteral("  AND (") + s.receipt + QStringLiteral(" OR ") + s.issue + u')';
    const QString value = QStringLiteral("PD.QTY * PD.UNITCOST");
    if (AOpening) {
        // Strictly before the first day, so a voucher posted on that day is not counted in the
        // opening figures.
        const QString before = QStringLiteral("HD.POSTEDDATE < ") + DateToSqlStr(AVars.Date1, true) + QStringLiteral(" AND ");
        // Without a GROUP BY this returns a single row, quantity first and value second, and
        // RunGoodsDetailsAccountingReport reads the two by position.
        return rptsql::Lines({
            QStringLiteral("SELECT ") + SumWhen(before + s.receipt, QStringLiteral("PD.QTY")) + QStringLiteral(" - ")
                + SumWhen(before + s.issue, QStringLiteral("PD.QTY")) + QStringLiteral(" AS QTY_TD"),
            QStringLiteral("     , ") + SumWhen(before + s.receipt, value) + QStringLiteral(" - ")
                + SumWhen(before + s.issue, value) + QStringLiteral(" AS TD"),
            QStringLiteral("FROM"), a.from, QStringLiteral("WHERE"),
            GetReportWhereSQL(WithoutStoreCondition(AVars), QStringLiteral("HD"), QStringLiteral("PD"), false, false, true, true)
                + StoresOnEitherSide(AVars),
            either,
        });
    }
    // One row per voucher: a transfer between two counted accounts both receives and issues, and
    // its reciprocal account is then the credit side's.
    const QString inner = rptsql::Lines({
        QStringLiteral("(SELECT HD.ID"), QStringLiteral("      , HD.TRANSTYPE_ID"), QStringLiteral("      , PD.STOCKRECEIVE_ID"),
        QStringLiteral("      , HD.CODE"), QStringLiteral("      , HD.BILLDATE"), QStringLiteral("      , HD.POSTEDDATE"),
        QStringLiteral("      , HD.SCREENTYPE_ID"), QStringLiteral("      , HD.NAME"),
        QStringLiteral("      , ROUND(PD.UNITCOST,") + a.money + QStringLiteral(") AS ITEMSAMOUNT"),
        QStringLiteral("      , PD.NOTEITEM AS NOTEITEM"),
        QStringLiteral("      , CASE WHEN ") + s.receipt + QStringLiteral(" THEN cr.CODE ELSE CASE WHEN ") + s.issue
            + QStringLiteral(" THEN dr.CODE END END AS RECIPORCALACCOUNT"),
        QStringLiteral("      , ") + SumWhen(s.receipt, QStringLiteral("PD.QTY")) + QStringLiteral(" AS QTY_N"),
        QStringLiteral("      , ") + SumWhen(s.receipt, value) + QStringLiteral(" AS N"),
        QStringLiteral("      , ") + SumWhen(s.issue, QStringLiteral("PD.QTY")) + QStringLiteral(" AS QTY_X"),
        QStringLiteral("      , ") + SumWhen(s.issue, value) + QStringLiteral(" AS X"),
        QStringLiteral("FROM"), a.from, QStringLiteral("WHERE"), StockMovesWhere(AVars, true), either,
        // Two vouchers sharing a code and date stay two rows.
        QStringLiteral("GROUP BY HD.ID, HD.CODE, HD.BILLDATE, HD.NAME)"),
    });
    // Each balance starts at its opening figure and adds receipts less issues row by row: from 10,
    // a receipt of 5 and an issue of 8 give 15 and then 7. Within a day the screen type sorts
    // before the ID; the details report takes types 1 and 2 as receipts and 5 and 6 as issues, so
    // a day's receipts come first and the balance does not dip needlessly. Quantities keep four
    // places, values the report's money places.
    const QString running = RunningBalanceSQL(
        inner, QStringLiteral("d.POSTEDDATE, d.SCREENTYPE_ID, d.ID"),
        {{QStringLiteral("QTY_T"), AQtyTD, QStringLiteral("d.QTY_N - d.QTY_X"), 4},
         {QStringLiteral("T"), ATD, QStringLiteral("d.N - d.X"), a.money.toInt()}});
    // The final sort is needed because the order inside a derived table is not carried to the
    // outside.
    return rptsql::Lines({
        QStringLiteral("SELECT a.ID, a.STT, a.POSTEDDATE, a.CODE, a.BILLDATE, a.NAME, a.RECIPORCALACCOUNT, a.ITEMSAMOUNT"),
        QStringLiteral("     , a.QTY_N, a.N, a.QTY_X, a.X, a.QTY_T, a.T, a.NOTEITEM AS NOTE, a.TRANSTYPE_ID, a.STOCKRECEIVE_ID"),
        QStringLiteral("FROM"), running + QStringLiteral(" a"), QStringLiteral("ORDER BY a.STT"),
    });
}

void RunGoodsDetailsAccountingReport(const TQorReportVars &AVars)
{
    TRptMod &module = *RptMod;
    TQorConnection &cnn = *module.Connection();
    TReportRun run(module);
    // Has to run before the movements are queried, as its two sums are written into that query as
    // starting balances.
    dac::DataSet &opening = run.Bind(module.frxDBDataset1, OpenReportQuery(cnn, GetGoodsDetailsAccountingSQL(AVars, true)),
                                     QStringLiteral("frxTD"));
    opening.First();
    // Nothing brought forward (no row, or sums of no line) opens at zero.
    const QString qtyTD = opening.Eof() ? QString() : DecimalCell(opening, 0, 0).ToString();
    // The figure travels as decimal text and not through a floating-point number, so the running
    // value starts from the exact sum.
    const QString td = opening.Eof() ? QString() : DecimalCell(opening, 0, 1).ToString();
    dac::DataSet &lines = run.Bind(module.frxDBDataset,
                                   OpenReportQuery(cnn, GetGoodsDetailsAccountingSQL(AVars, false, qtyTD, td)),
                                   QStringLiteral("NXT"));
    lines.First();
    run.LoadTemplate(AVars);
    run.Action(AVars);
}

// ------------------------------------------------------------------------------------------------
// Receipt and issue details

QString GetImportAndExportDetailsSQL(const TQorReportVars &AVars, bool AUnused, int AMode, bool AByVoucher, bool AUnused2)
{
    Q_UNUSED(AUnused);
    Q_UNUSED(AUnused2);
    // A copy, because the mode may replace the card type while the caller's record stays as it
    // was.
    TQorReportVars vars = AVars;
    // Mode 0 keeps the record's own card type, and another value is read as an object type. This
    // must come before the arguments and the condition are built from vars.
    if (AMode != 0)
        vars.Objects.CardType = ObjectTypeToCardType(static_cast<TQorObjectType>(AMode));
    const int command = ReportCommandOf(vars);
    const TStockReportArgs a = MakeStockReportArgs(vars);
    // Command 159 is in both lists: issues, arranged by vehicle. 161 and 163 are receipts by
    // vehicle, 156 is issues without vehicles, and other commands are treated as plain receipts.
    const bool issues = command == 156 || command == 159;
    const bool transport = command == 159 || command == 161 || command == 163;
    // Each entry must end up with a name of its own, as MySQL refuses a derived table with two
    // columns of the same name; hence ITEMCODE beside CODE. TOTAL is worked out from PD.QTY, so it
    // does not depend on the quantity expression shown as QTY.
    QStringList select{
        QStringLiteral("     , HD.CODE"), QStringLiteral("     , HD.BILLDATE"), QStringLiteral("     , HD.NAME"),
        QStringLiteral("     , HD.OBJECTNAME"), QStringLiteral("     , HD.ADDRESS"), QStringLiteral("     , IV.CODE AS ITEMCODE"),
        QStringLiteral("     , IV.NAME AS ITEMNAME"), QStringLiteral("     , UN.NAME AS UNIT"),
        QStringLiteral("     , ") + a.qty + QStringLiteral(" AS QTY"), QStringLiteral("     , PD.UNITCOST"),
        QStringLiteral("     , ROUND(PD.QTY * PD.UNITCOST,") + a.money + QStringLiteral(") AS TOTAL"),
        // An advance settled through account 141 shows its amount (the code is text).
        QStringLiteral("     , CASE WHEN cr.CODE = '141' THEN PD.AMOUNT ELSE 0 END AS PAYMENTED"),
        QStringLiteral("     , STK.CODE AS STOCK_CODE"), QStringLiteral("     , LC.NAME AS LOCATION_NAME"),
        QStringLiteral("     , PD.PACKAGE")};
    // Brings in VEHICLECODE and VEHICLENAME, which the transport order and the transport group
    // header need.
    select << StockLineAnalysisColumns();
    select << QStringList{
        QStringLiteral("     , PD.NOTEITEM"), QStringLiteral("     , PD.BILLDATE AS BILLDATE_IMP_EXP"),
        QStringLiteral("     , HD.S_P_PERSON AS EMPLOYEE_NAME"), QStringLiteral("     , sh.NAME AS SHIFT"),
        QStringLiteral("     , IV.MIN_IN_STOCK"), QStringLiteral("     , STK.NAME AS STOCK_NAME"),
        QStringLiteral("     , HD.TRANSTYPE_ID"), QStringLiteral("     , PD.ID AS LINE_ID"),
    };
    // The screen type test is added with a leading AND, so StockReportWhere has to return a
    // condition and not an empty text.
    const QString inner = rptsql::Lines(QStringList{QStringLiteral("SELECT HD.ID")} + select
                                        + QStringList{QStringLiteral("FROM"), a.from} + StockLocationShiftJoins()
                                        + QStringList{
                                            QStringLiteral(" WHERE"), StockReportWhere(vars, true),
                                            issues ? QStringLiteral("AND HD.SCREENTYPE_ID IN (6,5)")
                                                   : QStringLiteral("AND HD.SCREENTYPE_ID IN (2,1)"),
                                        });
    // Transport reports ignore AByVoucher: their group header changes with the vehicle, so a
    // vehicle's rows must stand together.
    const QString order = transport ? QStringLiteral("HD.VEHICLECODE, HD.BILLDATE, HD.CODE")
        : AByVoucher                ? QStringLiteral("HD.BILLDATE, HD.CODE")
                                    : QStringLiteral("HD.ITEMNAME, HD.BILLDATE");
    // Voucher and line ID settle what the order leaves equal, such as two lines of one item on the
    // same voucher. Without them the numbering could differ from one run to the next.
    return NumberedStockRows(inner, SdrColumnNames(QStringList{QStringLiteral("HD.ID")} + select),
                        order + QStringLiteral(", HD.ID, HD.LINE_ID"));
}

void RunImportAndExportDetailsReport(const TQorReportVars &AVars, int AMode)
{
    const int command = ReportCommandOf(AVars);
    // The same commands are listed in GetImportAndExportDetailsSQL. A transport command added in
    // one place only would get a vehicle group over rows not sorted by vehicle, or the reverse.
    const bool transport = command == 159 || command == 161 || command == 163;
    // The user is not asked for transport reports, whose order is fixed. The answer is needed
    // before the query, since the sorting is done in SQL.
    const bool byVoucher = transport ? false : AskSortByVoucher();
    TRptMod &module = *RptMod;
    TReportRun run(module);
    run.Bind(module.frxDBDataset,
             OpenReportQuery(*module.Connection(), GetImportAndExportDetailsSQL(AVars, false, AMode, byVoucher)),
             QStringLiteral("frxInventory"))
        .First();
    run.LoadTemplate(AVars);
    rpt::Report &report = module.rpt;
    // From here on the loaded template is changed, so this must come after LoadTemplate, which
    // supplies the objects, and before the action.
    ShowDetailsLinesPage(report);
    if (transport) {
        // The first text is the group's condition and the second the heading it prints. The column
        // otherwise used for the job then shows the vehicle code under its own label.
        SetDetailsGroup(report, QStringLiteral("frxInventory.\"VEHICLECODE\""),
                        QStringLiteral("[frxInventory.\"VEHICLECODE\"] - [frxInventory.\"VEHICLENAME\"]"));
        SetDetailsMemo(report, QStringLiteral("lbJob"), QStringLiteral("PTVC"));
        SetDetailsMemo(report, QStringLiteral("frxInventoryJOB"), QStringLiteral("[frxInventory.\"VEHICLECODE\"]"));
    } else if (command == 156) {
        // Gets the same answer as the query, so that the groups fit the order of the rows.
        SetDetailsGroupByVoucher(report, byVoucher);
    }
    run.Action(AVars);
}

void RunDetailImportInvReport(const TQorReportVars &AVars, int AMode)
{
    // Adds nothing of its own: the command in the record decides between receipts and issues, and
    // whether the sort question appears.
    RunImportAndExportDetailsReport(AVars, AMode);
}

// ------------------------------------------------------------------------------------------------
// The materials card

QString GetTheVatTutDetailsSQL(const TQorReportVars &AVars, bool ASupplierSide)
{
    const TStockReportArgs a = MakeStockReportArgs(AVars);
    const QString &qty = a.qty;
    // SUP is the supplier or the customer depending on ASupplierSide, but the column is called
    // SUPPLIER_NAME for both, so one set of field names serves either side. The name typed on the
    // voucher is used when no partner is found. UNITCOST is the amount divided by the quantity:
    // 100 over 3 at two places gives 33.33.
    const QStringList select{
        QStringLiteral("     , HD.BILLDATE"), QStringLiteral("     , HD.CODE"), QStringLiteral("     , HD.NAME"),
        QStringLiteral("     , if(SUP.NAME IS NULL, HD.OBJECTNAME, SUP.NAME) AS SUPPLIER_NAME"),
        QStringLiteral("     , HD.ADDRESS"), QStringLiteral("     , IV.CODE AS ITEMCODE"), QStringLiteral("     , IV.NAME AS ITEMNAME"),
        QStringLiteral("     , UN.NAME AS UNIT"), QStringLiteral("     , ") + qty + QStringLiteral(" AS QTY"),
        // A line without a quantity has no unit price rather than none at all.
        QStringLiteral("     , IF(") + qty + QStringLiteral(" = 0, 0, ROUND(PD.AMOUNT / ") + qty + u',' + a.money
            + QStringLiteral(")) AS UNITCOST"),
        QStringLiteral("     , PD.QTY * PD.UNITCOST AS TOTAL"), QStringLiteral("     , PD.TAXAMOUNT"),
        QStringLiteral("     , STK.CODE AS STOCK_CODE"), QStringLiteral("     , LC.NAME AS LOCATION_NAME"),
        QStringLiteral("     , PD.PACKAGE"), QStringLiteral("     , JOB.CODE AS JOBCODE"), QStringLiteral("     , JOB.NAME AS JOBNAME"),
        QStringLiteral("     , VH.CODE AS VEHICLECODE"), QStringLiteral("     , VH.NAME AS VEHICLENAME"),
        QStringLiteral("     , OE.NAME AS EXPENSEOBJECTNAME"), QStringLiteral("     , OE.CODE AS EXPENSEOBJECTCODE"),
        QStringLiteral("     , DEP.CODE AS DEPARTMENTCODE"), QStringLiteral("     , DEP.NAME AS DEPARTMENTNAME"),
        QStringLiteral("     , PD.NOTEITEM"), QStringLiteral("     , concat_ws(' ', EMP.LASTNAME, EMP.NAME) AS EMPLOYEE_NAME"),
        QStringLiteral("     , HD.TEL"), QStringLiteral("     , STK.NAME AS STOCK_NAME"), QStringLiteral("     , HD.TRANSTYPE_ID"),
        QStringLiteral("     , PD.ID AS LINE_ID"),
    };
    // The partner join also tests the object type, because a supplier and a customer may have the
    // same ID. A voucher of another type finds no partner and keeps its own name. The side also
    // picks the screen types: 2 and 1 for suppliers, 6 and 5 for customers.
    const QString inner = rptsql::Lines(
        QStringList{QStringLiteral("SELECT HD.ID")} + select
        + QStringList{
            QStringLiteral("FROM"), a.from,
            ASupplierSide ? QStringLiteral(" LEFT JOIN tblsupplier SUP ON HD.OBJECT_ID = SUP.ID AND HD.OBJECTTYPE_ID=2")
                          : QStringLiteral(" LEFT JOIN tblcustomer SUP ON HD.OBJECT_ID = SUP.ID AND HD.OBJECTTYPE_ID=1"),
            QStringLiteral(" LEFT JOIN tblstock STK ON PD.STOCK_ID = STK.ID"),
            QStringLiteral(" LEFT JOIN tbllocation LC ON PD.LOCATION_ID = LC.ID"), QStringLiteral(" WHERE"),
            StockReportWhere(AVars, true),
            ASupplierSide ? QStringLiteral("AND HD.SCREENTYPE_ID IN (2,1)") : QStringLiteral("AND HD.SCREENTYPE_ID IN (6,5)"),
        });
    // The line ID closes the order, so several lines of one voucher keep the same numbers whenever
    // the card is printed.
    return NumberedStockRows(inner, SdrColumnNames(QStringList{QStringLiteral("HD.ID")} + select),
                        QStringLiteral("HD.BILLDATE, HD.CODE, HD.ID, HD.LINE_ID"));
}

void RunTheVatTutDetailsReport(const TQorReportVars &AVars)
{
    const qint64 item = AVars.Inventory.ID;
    // The message only informs; the report goes on, and the item query below then looks for ID 0.
    if (item == 0)
        MsgBox(QStringLiteral("Báo cáo chạy đúng khi bạn chọn một mã hàng."), 48);
    // Picks the unit whose name heads the card: the item's base unit, or its second unit for the
    // other unit types.
    const QString unitField = AVars.UnitType == utBaseUnit ? QStringLiteral("UNIT_ID") : QStringLiteral("UNIT2_ID");
    TRptMod &module = *RptMod;
    TQorConnection &cnn = *module.Connection();
    TReportRun run(module);
    // The item's own record, bound apart from the movements so that the template can show it once.
    // Left joins keep the item when it has no location or unit.
    run.Bind(module.frxDBDataset1,
             OpenReportQuery(cnn, QStringLiteral("SELECT IV.*\r\n     , LC.NAME AS LOCATION_NAME\r\n     , UN.NAME AS UNIT_NAME\r\n"
                                                 "FROM\r\n  tblinventory IV\r\nLEFT JOIN tbllocation LC\r\nON IV.LOCATION_ID = LC.ID\r\n"
                                                 "LEFT JOIN tblunit UN\r\nON IV.")
                                      + unitField + QStringLiteral(" = UN.ID\r\n WHERE IV.ID = ") + QString::number(item)),
             QStringLiteral("ITEMDETAIL"))
        .First();
    // This runner prints the supplier side, that is, the receipt lines.
    run.Bind(module.frxDBDataset, OpenReportQuery(cnn, GetTheVatTutDetailsSQL(AVars, true)), QStringLiteral("frxInventory"))
        .First();
    run.LoadTemplate(AVars);
    run.Action(AVars);
}
