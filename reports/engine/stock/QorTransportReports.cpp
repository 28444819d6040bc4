/*
 * Turns a report record into SQL text and prints the rows through the shared module behind RptMod.
 * The text is assembled from FROM and WHERE parts; where it holds numbered marks such as %0:d,
 * rptsql::Fill replaces them at the end, so the order of a Fill list has to match the marks. Lists
 * with fixed columns bind their rows before the template is loaded. Lists with a column per goods
 * item load the template first, because building the columns also writes to its variables. Action
 * comes last, once rows and variables are in place.
 */
#include "reports/engine/stock/QorTransportReports.h"

#include "controls/QorMsgBox.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/stock/QorItemPivotSql.h"
#include "reports/engine/stock/QorReportRunHelpers.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"

using rptsql::CrLf;

const QString FourItemsNeededText = QStringLiteral("Tối thiểu phải có 4 mặt hàng trong CSDL.");

namespace {

// A line receives goods when its debit account is of an inventory category, and issues them when
// its credit account is. Both conditions are built once, at static initialisation, and rely on the
// aliases dr and cr being joined by the FROM part they are used with.
const QString Receipt = GetInventoryAccountCatFilter(QStringLiteral("dr.ACCOUNTCAT_ID"));
const QString Issue = GetInventoryAccountCatFilter(QStringLiteral("cr.ACCOUNTCAT_ID"));

// Name stems of the goods columns in the two issue lists; PadItemColumns adds the item number to
// each. They have to agree with the names GetItemPivotColumnsSQL gives when it is asked for
// amounts, otherwise the padding would add empty columns beside the real ones.
const QStringList AmountColumns{QStringLiteral("ITEM"), QStringLiteral("ITEM1"), QStringLiteral("ITEMSAMOUNT"),
                                QStringLiteral("TOTAL_AMOUNT")};

QString QuantityDecimalsText()
{
    return QString::number(QuantityDecimals);
}

// Stock lines in base units under their headers, with the catalogs joined around them.
QString StockLineFrom(const TQorReportVars &v)
{
    return GetReportFromSQL(v, QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"), QStringLiteral("HD"),
                            QStringLiteral("PD"), false, true, QStringLiteral("INVOICEHEADER_ID"));
}

// With withDate1 false the lower date bound is dropped and the rows reach back to the first
// voucher, while Date2 still ends them. The transport loss lists and the opening balance counted
// from the start are read that way.
QString TransportWhere(const TQorReportVars &v, bool withDate1, bool userStocks = true)
{
    return GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("PD"), withDate1, true, userStocks, true);
}

// "        , ROUND(sum(CASE WHEN <period> AND <side> THEN <value> ELSE 0 END),%2:d) AS <name>"
QString PeriodSum(const TQorReportVars &v, const QString &side, const QString &value, const QString &name)
{
    // The %2:d mark stays in the result for the caller's Fill, and side and value may be marks
    // themselves: GetItemsByVehicleSQL passes %0:s and %3:s. A line outside the period or on the
    // other side adds 0, so a group with no matching line shows 0 and not NULL.
    return rptsql::Lines({
        QStringLiteral("        , ROUND(sum("), QStringLiteral("          CASE"),
        QStringLiteral("          WHEN HD.POSTEDDATE >= ") + DateToSqlStr(v.Date1, true) + QStringLiteral(" AND HD.POSTEDDATE <= ")
            + DateToSqlStr(v.Date2, true),
        QStringLiteral("           AND ") + side + QStringLiteral(" THEN"), QStringLiteral("            ") + value,
        QStringLiteral("          ELSE"), QStringLiteral("            0"), QStringLiteral("          END),%2:d) AS ") + name,
    });
}

QString QtyColumn(const TQorReportVars &v)
{
    return v.UnitType != utBaseUnit ? QStringLiteral("PD.ACTQTY") : QStringLiteral("PD.QTY");
}

// Sets a memo's text on the first page when the template has that memo.
void SetPageMemo(rpt::Report &report, const QString &name, const QString &text)
{
    if (!report.FindPage(QStringLiteral("Page1")))
        return;
    if (rpt::MemoView *memo = report.FindMemo(name))
        memo->text = text;
}

// Looks the name up among all report objects, not only memos. A template without Page1 or without
// that object is left as it is, so one run routine can serve templates of different layout.
void SetMemoVisible(rpt::Report &report, const QString &name, bool visible)
{
    if (!report.FindPage(QStringLiteral("Page1")))
        return;
    if (rpt::ReportObject *object = report.FindObject(name))
        object->visible = visible;
}

// One query shown as "qry" on the template with the common variables and, when asked, the
// company and its currency.
void RunQueryList(const TQorReportVars &AVars, const QString &sql, bool companyVariables = false)
{
    TRptMod &module = *RptMod;
    TReportRun run(module);
    run.Bind(module.frxDBDataset, OpenReportQuery(*module.Connection(), sql), QStringLiteral("qry"));
    run.LoadTemplate(AVars);
    if (companyVariables)
        SetCompanyVariables(module.rpt);
    run.Action(AVars);
}

QString OrderFrom(const TQorReportVars &v)
{
    return GetReportFromSQL(v, QStringLiteral("tblorderheader"), QStringLiteral("tblorderdetails"), QStringLiteral("HD"),
                            QStringLiteral("PD"), false, true, QStringLiteral("INVOICEHEADER_ID"));
}

QString StockFrom(const TQorReportVars &v)
{
    // The table name is passed with a space on either side, so as text it differs from the one
    // StockLineFrom passes. Check how GetReportFromSQL treats the name before merging the two
    // helpers.
    return GetReportFromSQL(v, QStringLiteral("tblinvoiceheader"), QStringLiteral(" tblstockreceive "),
                            QStringLiteral("HD"), QStringLiteral("PD"), false, true, QStringLiteral("INVOICEHEADER_ID"));
}

// A template heads as many goods columns as it likes, while the goods found may be fewer: the
// columns of the goods not found are added empty, so that the template prints blanks instead of
// failing on a missing field.
void PadItemColumns(dac::DataSet &rows, const QStringList &prefixes, int count)
{
    // Only absent names are added, so a column the query returned keeps its values. With the stem
    // ITEM, a count of 4 and two goods found, ITEM1 and ITEM2 stay and ITEM3 and ITEM4 are added
    // without values.
    for (int k = 1; k <= count; ++k)
        for (const QString &prefix : prefixes)
            if (rows.FindFieldIndex(prefix + QString::number(k)) < 0)
                rows.AddField(prefix + QString::number(k), dac::FieldType::Float);
}

// The frame of the goods-column lists: template first, then the pivot columns (which name the
// goods in the template's variables), the query as "qry", company and currency, the action.
void RunPivotList(const TQorReportVars &AVars, int count, const QStringList &prefixes,
                  const std::function<QString(TRptMod &)> &build)
{
    TRptMod &module = *RptMod;
    TReportRun run(module);
    run.LoadTemplate(AVars);
    const QString sql = build(module);
    dac::DataSet &rows = run.Bind(module.frxDBDataset, OpenReportQuery(*module.Connection(), sql), QStringLiteral("qry"));
    // count is the same limit the pivot columns were built with. Padding has to come before
    // Action, since the template reads the fields while it is being printed.
    PadItemColumns(rows, prefixes, count);
    SetCompanyVariables(module.rpt);
    run.Action(AVars);
}

// Orders per day and customer (207) or store (208), one quantity column per goods item.
QString OrdersByDaySQL(TRptMod &module, const TQorReportVars &v, int count, bool byStore)
{
    // The base unit reads PD.QTY; the unit labels of the two reports are paired oppositely.
    const bool base = v.UnitType == utBaseUnit;
    const QString field = base ? QStringLiteral("PD.QTY") : QStringLiteral("PD.ACTQTY");
    // In the base unit the customer list says "Lít TT" and the store list "Lít 15"; in another
    // unit the two labels change places. The comparison base != byStore gives exactly these four
    // cases.
    module.rpt.SetVariableValue(QStringLiteral("NAME_UNIT"),
                                base != byStore ? QStringLiteral("Lít TT") : QStringLiteral("Lít 15"));
    QString columns;
    GetItemPivotColumnsSQL(*module.Connection(), module.rpt, v, field, false, count, columns);
    const QString head = byStore ? QStringLiteral("SELECT HD.BILLDATE\r\n     , PD.STOCK_ID\r\n     ,ST.NAME \r\n")
                                 : QStringLiteral("SELECT HD.BILLDATE\r\n     , CUS2.ID\r\n     , concat_ws(' ', CUS2.LASTNAME, "
                                                  "CUS2.NAME) AS CUSTOMER_NAME\r\n");
    const QStringList join = byStore ? QStringList{QStringLiteral("LEFT  JOIN tblstock ST"), QStringLiteral("ON PD.STOCK_ID = ST.ID")}
                                     : QStringList{QStringLiteral("LEFT  JOIN tblcustomer CUS2"),
                                                   QStringLiteral("ON PD.OBJECT_ID = CUS2.ID")};
    // Each entry starts with its own comma because the list always follows HD.BILLDATE, once in
    // GROUP BY and once in ORDER BY. For stores the sort therefore ends as "HD.BILLDATE,
    // PD.STOCK_ID,ST.NAME". An entry added without a comma would break both clauses.
    const QStringList group = byStore ? QStringList{QStringLiteral(", PD.STOCK_ID"), QStringLiteral(",ST.NAME")}
                                      : QStringList{QStringLiteral(", CUS2.ID"), QStringLiteral(",CUS2.NAME")};
    const QString sql = head + columns + (byStore ? CrLf : QString())
        + rptsql::Lines(QStringList{QStringLiteral("FROM"), OrderFrom(v)} + join
                        + QStringList{QStringLiteral("WHERE"), TransportWhere(v, true), QStringLiteral("  AND"),
                                      QStringLiteral("  HD.TRANSTYPE_ID = %1:d"), QStringLiteral("GROUP BY"),
                                      QStringLiteral("  HD.BILLDATE")}
                        + group + QStringList{QStringLiteral("ORDER BY HD.BILLDATE") + group.join(QString())});
    // %1 is the voucher type the list is kept to: 26 by store, 12 by customer. The text written
    // here never uses %0; that slot serves the goods columns, so it must stay first even though it
    // looks unreferenced.
    return rptsql::Fill(sql, {QuantityDecimalsText(), byStore ? QStringLiteral("26") : QStringLiteral("12")});
}

// Issues per vehicle, store and customer (209), or per customer, day, vehicle and store (211),
// with quantity, average price and amount per goods item.
QString IssuesSQL(TRptMod &module, const TQorReportVars &v, int count, bool perCustomer)
{
    QString columns;
    // The quantity is ACTQTY whatever unit the report was asked for, unlike in OrdersByDaySQL. The
    // true flag asks for the price and amount columns as well, whose names are those in
    // AmountColumns.
    GetItemPivotColumnsSQL(*module.Connection(), module.rpt, v, QStringLiteral("PD.ACTQTY"), true, count, columns);
    const QString head = perCustomer
        ? QStringLiteral("SELECT CUS2.ID\r\n     , HD.BILLDATE\r\n     , VH.CODE\r\n     , ST.NAME\r\n"
                         "     , concat_ws('', CUS2.LASTNAME, CUS2.NAME) AS CUSTOMER_NAME\r\n")
        : QStringLiteral("SELECT VH.CODE\r\n     , ST.NAME\r\n     , concat_ws('', CUS2.LASTNAME, CUS2.NAME) AS CUSTOMER_NAME\r\n");
    // Here the first entry has no comma, since the list opens both GROUP BY and ORDER BY. Its
    // order is also the print order: per customer it runs customer, day, vehicle, store, so moving
    // an entry regroups the printed list.
    const QStringList group = perCustomer
        ? QStringList{QStringLiteral("  CUS2.ID"), QStringLiteral(" ,HD.BILLDATE"), QStringLiteral(" ,VH.CODE"), QStringLiteral(", ST.NAME")}
        : QStringList{QStringLiteral("  VH.CODE"), QStringLiteral(", ST.NAME"), QStringLiteral(", CUS2.NAME")};
    const QString sql = head + columns + CrLf
        + rptsql::Lines(QStringList{QStringLiteral("FROM"), StockFrom(v), QStringLiteral("LEFT JOIN tblcustomer CUS2"),
                                    QStringLiteral("ON PD.OBJECT_ID = CUS2.ID"), QStringLiteral("LEFT JOIN tblstock ST"),
                                    QStringLiteral("ON PD.STOCK_ID = ST.ID"), QStringLiteral("WHERE"), TransportWhere(v, true),
                                    QStringLiteral("  AND"), QStringLiteral("  HD.TRANSTYPE_ID = %2:d"),
                                    QStringLiteral("GROUP BY ")}
                        + group + QStringList{QStringLiteral("ORDER BY ") + group.join(QString()).trimmed()});
    // The voucher type is %2 here, not %1 as in OrdersByDaySQL, because the amount columns need
    // the money decimals as a second slot.
    return rptsql::Fill(sql, {QuantityDecimalsText(), ReportMoneyDecimals(), QStringLiteral("14")});
}

// The fuel balance lists: opening balances checked first (at least four goods), then receipts
// and issues per goods item. AFromStart: the check query reads every voucher up to Date2, so that
// its opening columns carry the balance before Date1.
void RunFuelBalance(const TQorReportVars &AVars, int count, bool AFromStart)
{
    TRptMod &module = *RptMod;
    TQorConnection &cnn = *module.Connection();
    TReportRun run(module);
    run.LoadTemplate(AVars);
    const QString from = StockFrom(AVars);
    const QString q = QuantityDecimalsText();
    QString opening;
    // An empty account column with the true flag asks for the opening balance, two columns per
    // goods item. The later calls name the debit or the credit account and pass false, which gives
    // the receipts and the issues of the period.
    GetItemStockPivotColumnsSQL(cnn, module.rpt, AVars, QString(), true, count, opening);
    // This query is both the test for enough goods and the data printed as "td", so it is run once
    // and its rows are kept. With AFromStart the lower date bound is left out of its WHERE part.
    const QString check = rptsql::Fill(rptsql::Lines({QStringLiteral("SELECT PD.ID\r\n") + opening, QStringLiteral("FROM"), from,
                                                      QStringLiteral("WHERE"), TransportWhere(AVars, !AFromStart), QString()}),
                                       {q});
    auto td = OpenReportQuery(cnn, check);
    // PD.ID and two opening columns per item: four goods give nine columns.
    if (td->RecordCount() == 0 || td->FieldCount() <= 7) {
        // Returning here leaves nothing bound and Action uncalled, so no report appears. A query
        // without rows ends with the same message, even if it has columns for four goods or more.
        MsgBox(FourItemsNeededText, 16);
        return;
    }
    QString receipts;
    GetItemStockPivotColumnsSQL(cnn, module.rpt, AVars, QStringLiteral("dr.ACCOUNTCAT_ID"), false, count, receipts);
    const QString nhap = rptsql::Fill(rptsql::Lines({QStringLiteral("SELECT PD.ID\r\n") + receipts, QStringLiteral("FROM"), from,
                                                     QStringLiteral("WHERE"), TransportWhere(AVars, true), QString()}),
                                      {q});
    QString issues;
    GetItemStockPivotColumnsSQL(cnn, module.rpt, AVars, QStringLiteral("cr.ACCOUNTCAT_ID"), false, count, issues);
    // The flag that moves the start of the opening balance also decides how issues are listed: one
    // row per vehicle code and name when it is set, one per customer name when it is not. The two
    // templates therefore find different leading fields in "xuat".
    const QString xuat = AFromStart
        ? rptsql::Lines({QStringLiteral("SELECT VH.CODE\r\n     ,VH.NAME\r\n") + issues, QStringLiteral("FROM"), from,
                         QStringLiteral("WHERE"), TransportWhere(AVars, true), QStringLiteral("GROUP BY "), QStringLiteral("  VH.CODE"),
                         QStringLiteral(" ,VH.NAME"), QStringLiteral("ORDER BY VH.CODE")})
        : rptsql::Lines({QStringLiteral("SELECT \r\n      concat_ws('', CUS2.LASTNAME, CUS2.NAME) AS CUSTOMER_NAME\r\n") + issues,
                         QStringLiteral("FROM"), from, QStringLiteral("LEFT JOIN tblcustomer CUS2"),
                         QStringLiteral("ON PD.OBJECT_ID = CUS2.ID"), QStringLiteral("WHERE"), TransportWhere(AVars, true),
                         QStringLiteral("GROUP BY "), QStringLiteral(" CUS2.NAME"), QStringLiteral(" ORDER BY "),
                         QStringLiteral(" CUS2.NAME")});
    const QStringList movement{QStringLiteral("ITEM"), QStringLiteral("ACITEM")};
    // The rows of the check query move into the report here, so td must not be read afterwards.
    // Its columns have stems of their own, TDITEM and TDACITEM, while receipts and issues share
    // ITEM and ACITEM and are told apart by their data set name.
    PadItemColumns(run.Bind(module.frxDBDataset, std::move(td), QStringLiteral("td")),
                   {QStringLiteral("TDITEM"), QStringLiteral("TDACITEM")}, count);
    PadItemColumns(run.Bind(module.frxDBDataset1, OpenReportQuery(cnn, nhap), QStringLiteral("nhap")), movement, count);
    PadItemColumns(run.Bind(module.frxDBDataset2, OpenReportQuery(cnn, rptsql::Fill(xuat, {q})), QStringLiteral("xuat")),
                   movement, count);
    SetCompanyVariables(module.rpt);
    run.Action(AVars);
}

} // namespace

// One row per goods code, and per object when AMode names an object type. N and X are the two
// directions and TC is X less N. For a customer who was issued 100 and brought back 5, QTY_X is
// 100, QTY_N is 5 and QTY_TC is 95; for a supplier who delivered 100 and got 5 back, the swapped
// sides give the same three numbers.
QString GetItemsByVehicleSQL(const TQorReportVars &AVars, int AMode)
{
    TQorReportVars v = AVars;
    // AMode decides the object type and overrides whatever the record carried. When it maps to
    // ctUnknown, the NCUS column, its place in GROUP BY and its place in ORDER BY are all left
    // out; they have to come and go together, since the clauses name the column.
    v.Objects.CardType = ObjectTypeToCardType(TQorObjectType(AMode));
    const bool withObject = v.Objects.CardType != ctUnknown;
    // For suppliers the sides swap: N counts what goes back, X what comes from them.
    const QString in = AMode == 2 ? Issue : Receipt;
    const QString out = AMode == 2 ? Receipt : Issue;
    // The amount is always taken from PD.QTY, also when the quantity columns show ACTQTY, so
    // dividing a printed amount by a printed quantity gives the unit cost only in the base unit.
    const QString amount = QStringLiteral("PD.QTY * PD.UNITCOST");
    QStringList parts{
        QStringLiteral("SELECT d.*\r\n     , ROUND(d.QTY_X - d.QTY_N,%2:d) AS QTY_TC\r\n     , ROUND(d.X - d.N,%2:d) AS TC\r\n"
                       "FROM\r\n  (SELECT IV.CODE\r\n        , CASE WHEN (isnull(IV.SPECIFICATION) or IV.SPECIFICATION = '') "
                       "THEN IV.NAME ELSE CONCAT(IV.NAME,' - ',IV.SPECIFICATION) END AS NAME")};
    if (withObject)
        parts << QStringLiteral(",CUS.NAME AS NCUS");
    // Four sums over the same lines, in the order quantity and amount of N, then quantity and
    // amount of X. The outer SELECT refers to them by these names when it works out QTY_TC and TC,
    // so a rename has to be made in both places. Quantities are rounded with the money decimals
    // too, through %2.
    parts << QStringLiteral("        , UN.NAME AS NUNIT") << PeriodSum(v, QStringLiteral("%0:s"), QStringLiteral("%3:s"), QStringLiteral("QTY_N"))
          << PeriodSum(v, QStringLiteral("%0:s"), amount, QStringLiteral("N"))
          << PeriodSum(v, QStringLiteral("%1:s"), QStringLiteral("%3:s"), QStringLiteral("QTY_X"))
          << PeriodSum(v, QStringLiteral("%1:s"), amount, QStringLiteral("X")) << QStringLiteral("   FROM") << StockLineFrom(v)
          << QStringLiteral("   WHERE") << TransportWhere(v, true) << QStringLiteral("   GROUP BY");
    if (withObject)
        parts << QStringLiteral("NCUS,");
    parts << QStringLiteral("    IV.CODE) d");
    // The goods code settles rows of one object.
    parts << (withObject ? QStringLiteral(" ORDER BY NCUS, d.CODE") : QStringLiteral(" ORDER BY d.CODE"));
    return rptsql::Fill(rptsql::Lines(parts), {in, out, ReportMoneyDecimals(), QtyColumn(v)});
}

// Lists each issue line that has a transport loss, one row per line and without sums. A loss of
// NULL fails the "<> 0" test like a loss of 0 does, whereas a negative one is listed.
QString GetDeliveryListSQL(const TQorReportVars &AVars)
{
    TQorReportVars v = AVars;
    // The query reads CUS.NAME and CUS.PROVINCE_ID, so an object type has to be set even when the
    // user chose none; customers are taken then.
    if (v.Objects.CardType == ctUnknown)
        v.Objects.CardType = ctCustomer;
    // A voucher without a header stock still lists its lines.
    const QString sql = rptsql::Lines({
        QStringLiteral("SELECT `HD`.`CODE` AS `CODE`\r\n     , `HD`.`BILLDATE` AS `BILLDATE`\r\n     , `CUS`.`NAME` AS `CUS`\r\n"
                       "     , `p`.`NAME` AS `PROVINCE`\r\n     , `tblstock`.`CODE` AS `STOCK`\r\n     , `VH`.`CODE` AS `VEHICLE`\r\n"
                       "     , `IV`.`CODE` AS `ITEM`\r\n     , `PD`.`QTY_LOSS` AS `QTY_LOSS`\r\nFROM"),
        StockLineFrom(v), QStringLiteral("   LEFT JOIN `tblstock`"), QStringLiteral("   ON `HD`.`STOCK_ID` = `tblstock`.`ID`"),
        QStringLiteral("   LEFT JOIN `tblprovince` `p`"), QStringLiteral("   ON `CUS`.`PROVINCE_ID` = `p`.`ID`"),
        QStringLiteral("WHERE"), TransportWhere(v, false) + QStringLiteral(" AND %1:s AND PD.`QTY_LOSS` <> 0"),
        QStringLiteral("ORDER BY `VH`.`CODE`, `IV`.`CODE`, `HD`.`POSTEDDATE`, `HD`.`ID`, `PD`.`ID`"),
    });
    // Of these values the text written here uses only %1, the issue condition. Its place in the
    // list is what makes the mark work.
    return rptsql::Fill(sql, {Receipt, Issue, ReportMoneyDecimals(), QtyColumn(v)});
}

// Gives up to two rows per issue line, the carried quantity and the loss. An issue of 1000 with a
// loss of 5 prints 1005 and then 5; with a loss of 0 only the first row appears, as each half
// drops its own zero quantities.
QString GetTransportLossSQL(const TQorReportVars &AVars)
{
    TQorReportVars v = AVars;
    if (v.Objects.CardType == ctUnknown)
        v.Objects.CardType = ctCustomer;
    const QString from = StockLineFrom(v);
    const QString where = TransportWhere(v, false);
    // Each issue line gives its carried quantity (issued plus lost) and then its loss; the keys
    // of the line keep the two rows of a line together, in vehicle, goods and voucher order.
    auto part = [&](const QString &label, const QString &qty, int kind) {
        // K1 to K3 identify the line and K4 puts the carried row (0) before the loss row (1). They
        // exist only for the outer sort, and the outer SELECT leaves them out. Both halves come
        // from this one lambda, so their columns line up as UNION ALL needs.
        return rptsql::Lines({
            QStringLiteral("SELECT '' AS `TT`\r\n     , '") + label + QStringLiteral("' AS `XUAT`\r\n     , `VH`.`CODE` AS `VEHICLE`\r\n"
                                                                            "     , `IV`.`CODE` AS `ITEM`\r\n     , (")
                + qty + QStringLiteral(") AS `QTY`\r\n     , `HD`.`POSTEDDATE` AS `K1`, `HD`.`ID` AS `K2`, `PD`.`ID` AS `K3`, ")
                + QString::number(kind) + QStringLiteral(" AS `K4`\r\nFROM"),
            from, QStringLiteral("WHERE"), where + QStringLiteral(" AND ") + Issue + QStringLiteral(" AND (") + qty + QStringLiteral(") <> 0"),
        });
    };
    // Of the two parts of the sum only the issued quantity follows the chosen unit; the loss is
    // read from the same column in either case.
    const QString carried = v.UnitType != utBaseUnit ? QStringLiteral("PD.ACTQTY + PD.QTY_LOSS") : QStringLiteral("PD.QTY + PD.QTY_LOSS");
    return rptsql::Lines({
        QStringLiteral("SELECT u.`TT`, u.`XUAT`, u.`VEHICLE`, u.`ITEM`, u.`QTY` FROM ("),
        part(QStringLiteral("SÔ LƯỢNG VẬN CHUYỂN"), carried, 0), QStringLiteral("UNION ALL"),
        part(QStringLiteral("HAO HỤT"), QStringLiteral("PD.QTY_LOSS"), 1),
        QStringLiteral(") u ORDER BY u.`VEHICLE`, u.`ITEM`, u.`K1`, u.`K2`, u.`K3`, u.`K4`"),
    });
}

// Sums journal lines by day, debit account, text and employee. COUNT is the number of journal
// lines behind each sum and is labelled "Lần" as its unit, so a row reads as so many times for so
// much money.
QString GetSpendingSQL(const TQorReportVars &AVars)
{
    const QString from = GetReportFromSQL(AVars, QStringLiteral("tblinvoiceheader"), QStringLiteral("tbljournaldetails"),
                                          QStringLiteral("HD"), QStringLiteral("PD"), false, true, QStringLiteral("INVOICEHEADER_ID"));
    // The parentheses around the two account conditions are needed: the OR would otherwise split
    // the whole WHERE part, and lines matching the credit account categories would ignore the
    // dates and the other limits.
    const QString sql = rptsql::Lines({
        QStringLiteral("SELECT HD.POSTEDDATE\r\n     , dr.CODE\r\n     , PD.NAME\r\n     , ROUND(SUM(PD.AMOUNT),%0:d) AS AMOUNT\r\n"
                       "     , concat_ws(' ', tblemployee.LASTNAME, tblemployee.NAME) AS EMPLOYEE\r\n     , COUNT(*) AS COUNT \r\n"
                       "     , 'Lần' AS UNIT\r\nFROM\r\n")
            + from,
        QStringLiteral("LEFT JOIN tblemployee"), QStringLiteral("ON HD.S_P_PERSON_ID = tblemployee.ID"), QStringLiteral("WHERE"),
        GetReportWhereSQL(AVars, QStringLiteral("HD"), QStringLiteral("PD"), true, true, false, true)
            + QStringLiteral(" AND  (catdr.ACCOUNTCAT_QD_ID in(6)") + QStringLiteral(" OR cr.ACCOUNTCAT_ID in(11,12))"),
        QStringLiteral("GROUP BY "), QStringLiteral("   HD.BILLDATE"), QStringLiteral("     , dr.CODE"), QStringLiteral("     , PD.NAME"),
        QStringLiteral("     , tblemployee.NAME"), QStringLiteral("ORDER BY"), QStringLiteral("  HD.POSTEDDATE, dr.CODE, PD.NAME"),
    });
    return rptsql::Fill(sql, {ReportMoneyDecimals()});
}

// Puts two kinds of daily takings under each other: header payments (screen type 5) and journal
// amounts (screen type 3). They are not merged into one row. Payments of 500 against 450 give
// PROFIT 50 and TOTAL 500, and a journal amount of 30 on the same day stands in its own row with
// PROFIT 0 and TOTAL 30.
QString GetCollectionSQL(const TQorReportVars &AVars)
{
    // The first half sums fields of the voucher header. If the lines were joined there, each
    // header amount would be counted once per line, so this copy asks for the header table only,
    // while the second half needs the lines it sums.
    TQorReportVars headers = AVars;
    headers.OnlyTableHeader = true;
    TQorReportVars lines = AVars;
    lines.OnlyTableHeader = false;
    auto from = [](const TQorReportVars &v) {
        return GetReportFromSQL(v, QStringLiteral("tblinvoiceheader"), QStringLiteral("tbljournaldetails"), QStringLiteral("HD"),
                                QStringLiteral("PD"), false, true, QStringLiteral("INVOICEHEADER_ID"));
    };
    // UNION ALL matches columns by position, so both halves must keep the order date, name, code,
    // count, PAYMENT, PAYMENTED, OTHER, with a 0 wherever a half has no such amount. The outer
    // query reuses the alias HD for the combined rows.
    return rptsql::Lines({
        QStringLiteral("SELECT HD.*\r\n     , HD.PAYMENTED - HD.PAYMENT AS PROFIT\r\n     , HD.PAYMENTED + HD.OTHER AS TOTAL\r\nFROM\r\n"
                       "  ((SELECT HD.POSTEDDATE\r\n         , ac.NAME\r\n         , ac.CODE\r\n         , count(*) AS COUNT\r\n"
                       "         , sum(HD.PAYMENT) AS PAYMENT\r\n         , sum(HD.PAYMENTED) AS PAYMENTED         \r\n"
                       "         , 0 AS OTHER\r\n    FROM\r\n")
            + from(headers),
        QStringLiteral("    INNER JOIN tblaccount ac"), QStringLiteral("    ON HD.DEBITACCOUNT_ID = ac.ID"), QStringLiteral("    WHERE"),
        GetReportWhereSQL(headers, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true),
        QStringLiteral("    AND  HD.SCREENTYPE_ID = 5"), QStringLiteral("    GROUP BY"), QStringLiteral("      HD.POSTEDDATE)"),
        QStringLiteral("  UNION ALL"), QStringLiteral("  (SELECT HD.POSTEDDATE"), QStringLiteral("        , ac.NAME"),
        QStringLiteral("        , ac.CODE"), QStringLiteral("        , count(*) AS COUNT"), QStringLiteral("        , 0 AS PAYMENT"),
        QStringLiteral("        , 0 AS PAYMENTED"), QString(), QStringLiteral("        , sum(PD.ITEMSAMOUNT) AS OTHER"),
        QStringLiteral("    FROM"), from(lines), QStringLiteral("   INNER JOIN tblaccount ac"),
        QStringLiteral("   ON PD.CREDITACCOUNT_ID = ac.ID"), QStringLiteral("   WHERE"),
        GetReportWhereSQL(lines, QStringLiteral("HD"), QStringLiteral("PD"), true, true, false, true),
        QStringLiteral("     AND HD.SCREENTYPE_ID = 3"), QStringLiteral("   GROUP BY"), QStringLiteral("     HD.POSTEDDATE"),
        QStringLiteral("   , ac.ID)) HD"), QStringLiteral("ORDER BY"), QStringLiteral("  HD.POSTEDDATE, HD.CODE"),
    });
}

void RunItemsByVehicleReport(const TQorReportVars &AVars, int AMode)
{
    TRptMod &module = *RptMod;
    TReportRun run(module);
    run.Bind(module.frxDBDataset, OpenReportQuery(*module.Connection(), GetItemsByVehicleSQL(AVars, AMode)),
             QStringLiteral("qry"));
    run.LoadTemplate(AVars);
    rpt::Report &r = module.rpt;
    // The clamp keeps the index inside ObjectTypeCaptions for any AMode. It concerns the caption
    // alone; the SQL above was built with AMode as given.
    const int mode = std::clamp(AMode, 0, ObjectTypeCount - 1);
    r.SetVariableValue(QStringLiteral("INVENTORY"),
                       ObjectTypeCaptions[mode].toString() + QStringLiteral(": ") + AVars.Objects.TextDisplay);
    r.SetVariableValue(QStringLiteral("STOCK"), QStringLiteral("Kho: ") + AVars.Stock.TextDisplay);
    r.SetVariableValue(QStringLiteral("VEHICLE"), QStringLiteral("Phương tiện vận chuyển: ") + AVars.Vehicle.TextDisplay);
    // The headings follow the side swap in GetItemsByVehicleSQL: for suppliers the X columns hold
    // receipts and the N columns issues, so the texts of the template are exchanged. In the other
    // modes only the lbTraLai heading is set and the rest keep the template's wording.
    if (AMode == 2) {
        SetPageMemo(r, QStringLiteral("lbXuat"), QStringLiteral("NHẬP"));
        SetPageMemo(r, QStringLiteral("lbTraLai"), QStringLiteral("XUẤT"));
        SetPageMemo(r, QStringLiteral("lbThucXuat"), QStringLiteral("THỰC NHẬP"));
    } else {
        SetPageMemo(r, QStringLiteral("lbTraLai"), QStringLiteral("NHẬP"));
    }
    SetMemoVisible(r, QStringLiteral("VEHICLE"), true);
    // Hides the vehicle line again on every way out, including an exception from Action, because
    // the report object is shared. It is declared after run and so is destroyed before it.
    struct HideAfter
    {
        rpt::Report &r;
        ~HideAfter() { SetMemoVisible(r, QStringLiteral("VEHICLE"), false); }
    } hide{r};
    run.Action(AVars);
}

void RunDeliveryListReport(const TQorReportVars &AVars)
{
    RunQueryList(AVars, GetDeliveryListSQL(AVars));
}

void RunTransportLossReport(const TQorReportVars &AVars)
{
    RunQueryList(AVars, GetTransportLossSQL(AVars));
}

// Passes true for the company and currency variables, as does the collection report; the delivery
// and loss lists print without them.
void RunSpendingReport(const TQorReportVars &AVars)
{
    RunQueryList(AVars, GetSpendingSQL(AVars), true);
}

void RunCollectionReport(const TQorReportVars &AVars)
{
    RunQueryList(AVars, GetCollectionSQL(AVars), true);
}

// ACount goes to the SQL and to the padding alike, so both work to the same number of columns. The
// lambda holds AVars and ACount by reference, which works because RunPivotList calls it before
// returning.
void RunRegisterProductReport(const TQorReportVars &AVars, int ACount)
{
    RunPivotList(AVars, ACount, {QStringLiteral("ITEM")}, [&](TRptMod &m) { return OrdersByDaySQL(m, AVars, ACount, false); });
}

void RunTotalExportProductReport(const TQorReportVars &AVars, int ACount)
{
    RunPivotList(AVars, ACount, {QStringLiteral("ITEM")}, [&](TRptMod &m) { return OrdersByDaySQL(m, AVars, ACount, true); });
}

// Same query builder as the per-customer list, with rows led by the vehicle. All four stems of
// AmountColumns are padded, since these templates may show price and amount beside the quantity.
void RunKeProductReport(const TQorReportVars &AVars, int ACount)
{
    RunPivotList(AVars, ACount, AmountColumns, [&](TRptMod &m) { return IssuesSQL(m, AVars, ACount, false); });
}

void RunExportForCustomerReport(const TQorReportVars &AVars, int ACount)
{
    RunPivotList(AVars, ACount, AmountColumns, [&](TRptMod &m) { return IssuesSQL(m, AVars, ACount, true); });
}

// The opening balance is read from the same period as the movements, and issues are listed per
// customer.
void RunTHNXTxangReport(const TQorReportVars &AVars, int ACount)
{
    RunFuelBalance(AVars, ACount, false);
}

// The opening query reads all vouchers up to Date2, and issues are listed per vehicle.
void RunNXTTaiKhoReport(const TQorReportVars &AVars, int ACount)
{
    RunFuelBalance(AVars, ACount, true);
}
