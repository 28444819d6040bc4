/*
 * Writes subqueries that bring stock lines of mixed units to one unit, so that their quantities
 * can be added. Conversion goes in two steps: lines are first taken to the base unit, and that
 * result is then joined to chosen rows of tblunitcalc and taken to the target unit. The balance
 * per item is built on these converted lines, while the rate pivot reads tblunitcalc directly.
 * When the session does not allow unit conversion, the line builders return the bare table name
 * with its alias, so callers must be able to use either form after FROM or JOIN.
 */
#include "reports/engine/sql/QorStockLinesSql.h"

#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorReportStores.h"
#include "shell/QorSessionInfo.h"

#include <QSet>

using rptsql::CrLf;

namespace {

bool UnitCalcAllowed()
{
    return SessionInfo[lrAllowUnitCalc].toBool();
}

QString PlainTable(const QString &table, const QString &alias)
{
    return alias.isEmpty() ? table : table + u' ' + alias;
}

// The columns of a stock line; the four that change with the unit come from the caller.
struct UnitColumns
{
    // Each text is a whole select item with its own AS name, because LineColumns puts only a comma
    // in front of it.
    QString unitID, qty, itemsAmount, unitCost, salePrice;
};

// Every level of conversion selects the same column names. That is what lets a converted statement
// be read again under the alias PD by the next level; a column added here must therefore exist in
// the line table and is carried through both levels.
QString LineColumns(const UnitColumns &c)
{
    return rptsql::Lines({
        QStringLiteral("SELECT PD.ID"), QStringLiteral(", PD.INVOICEHEADER_ID"), QStringLiteral(", PD.INVOICEHEADER2_ID"),
        QStringLiteral(", PD.ITEM_ID"), QStringLiteral(", ") + c.unitID, QStringLiteral(", PD.NAME"), QStringLiteral(", ") + c.qty,
        QStringLiteral(", PD.QTY_COUNT"), QStringLiteral(", ") + c.itemsAmount, QStringLiteral(", ") + c.unitCost, QStringLiteral(", PD.QTY_BALANCE"),
        QStringLiteral(", PD.COST_BALANCE"), QStringLiteral(", PD.AMOUNT"), QStringLiteral(", PD.AMOUNT2"),
        QStringLiteral(", PD.DEBITACCOUNT_ID"), QStringLiteral(", PD.CREDITACCOUNT_ID"), QStringLiteral(", PD.OBJECTTYPE_ID"),
        QStringLiteral(", PD.OBJECT_ID"), QStringLiteral(", PD.DEPARTMENT_ID"), QStringLiteral(", PD.STOCK_ID"),
        QStringLiteral(", PD.STOCKISSUE_ID"), QStringLiteral(", PD.CODEVEHICLE"), QStringLiteral(", PD.JOB_ID"),
        QStringLiteral(", PD.ABS"), QStringLiteral(", PD.EXPENSESOBJECT_ID"), QStringLiteral(", PD.LINE"),
        QStringLiteral(", PD.NOTE"), QStringLiteral(", PD.DISCOUNTAMOUNT"), QStringLiteral(", PD.DISCOUNTPERCENT"),
        QStringLiteral(", PD.OTHEREXPENSES"), QStringLiteral(", PD.OTHERAMOUNT"), QStringLiteral(", PD.IMPORTTAXAMOUNT"),
        QStringLiteral(", PD.TAXAMOUNT"), QStringLiteral(", PD.CURRENCY_ID"), QStringLiteral(", PD.TAX_ID"),
        QStringLiteral(", PD.TAXIMPORT_ID"), QStringLiteral(", PD.UNIT2_ID"), QStringLiteral(", PD.RATEQTY"),
        QStringLiteral(", PD.ACTQTY"), QStringLiteral(", PD.ITEMSAMOUNT2"), QStringLiteral(", PD.VEHICLE_ID"),
        QStringLiteral(", PD.BILLDATE"), QStringLiteral(", PD.QTY_LOSS"), QStringLiteral(", PD.NOTEITEM"),
        QStringLiteral(", PD.EMPLOYEE_ID"), QStringLiteral(", PD.PACKAGE"), QStringLiteral(", PD.EXPIREDDATE"),
        QStringLiteral(", PD.STOCKRECEIVE_ID"), QStringLiteral(", PD.LOCATION_ID"), QStringLiteral(", ") + c.salePrice,
        QStringLiteral(", PD.FLAT"),
    });
}

// The columns of lines converted from base units to a conversion unit.
UnitColumns ConvertedColumns(const QString &salePrice)
{
    // The reverse of the step to base units: with a rate of 12, 24 base units at a cost of 5
    // become 2 units at 60. A missing rate counts as 1 and leaves the figures as they are.
    return {QStringLiteral("UC.UNIT2_ID AS UNIT_ID"), QStringLiteral("PD.QTY / IFNULL(UC.RATE,1) AS QTY"),
            QStringLiteral("PD.ITEMSAMOUNT * IFNULL(UC.RATE,1) AS ITEMSAMOUNT"),
            QStringLiteral("PD.UNITCOST * IFNULL(UC.RATE,1) AS UNITCOST"), salePrice};
}

// The alias must be PD, since the converted columns and the join conditions of the callers read
// the base lines under that name. The callers test UnitCalcAllowed first, so this gives the
// bracketed subquery and not the plain table.
QString BaseLines(const TQorReportVars &AVars)
{
    return GetReportStockLinesSQL(AVars, QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"), 0, false,
                                  QStringLiteral("PD"), QStringLiteral("HD"));
}

} // namespace

QString GetReportStockLinesSQL(const TQorReportVars &AVars, const QString &AHeaderTable, const QString &ALineTable,
                               int ASide, bool AWithDate1, const QString &AAlias, const QString &AHeaderAlias)
{
    // These four arguments do not change the text. Nothing here joins the header or tests a date,
    // so such conditions belong to the query around this one.
    Q_UNUSED(AHeaderTable);
    Q_UNUSED(ASide);
    Q_UNUSED(AWithDate1);
    Q_UNUSED(AHeaderAlias);
    if (!UnitCalcAllowed())
        return PlainTable(ALineTable, AAlias);
    const QString source = ALineTable + QStringLiteral("  PD") + CrLf;
    QString condition;
    // Only ListIDs narrows the items at this level; a filter that holds just a single ID adds no
    // condition here.
    const QString items = rptsql::ListOf(AVars.Inventory);
    if (!items.isEmpty())
        condition = QStringLiteral("PD.ITEM_ID IN (") + items + u')';
    // A transfer counts for both of its stocks; the lines of no store stay where the report keeps
    // them. The report's own conditions then choose among these lines.
    const TReportStores stores = ReportStores(AVars, true);
    if (!stores.IDs.isEmpty()) {
        if (!condition.isEmpty())
            condition += QStringLiteral("AND ");
        // The outer brackets keep the OR parts together. Without them AND would bind tighter than
        // OR, and the item condition would apply to the first store test only. For stores 1,2 the
        // text is "(PD.STOCK_ID IN (1,2) OR PD.STOCKISSUE_ID IN (1,2))", with the IS NULL test
        // added when NoStoreLines is set.
        condition += QStringLiteral("(PD.STOCK_ID IN (") + stores.IDs + u')' + QStringLiteral(" OR PD.STOCKISSUE_ID IN (")
            + stores.IDs + u')' + (stores.NoStoreLines ? QStringLiteral(" OR PD.STOCK_ID IS NULL)") : QStringLiteral(")"));
    }
    if (!condition.isEmpty())
        condition = QStringLiteral("WHERE ") + condition;
    // With a rate of 12, a line of 2 units at a cost of 60 becomes 24 base units at 5. The product
    // stays 120, which is why AMOUNT and the other totals in the column list need no conversion.
    const UnitColumns base{QStringLiteral("UC.UNIT_ID AS UNIT_ID"), QStringLiteral("PD.QTY * IFNULL(UC.RATE,1) AS QTY"),
                           QStringLiteral("PD.ITEMSAMOUNT / IFNULL(UC.RATE,1) AS ITEMSAMOUNT"),
                           QStringLiteral("PD.UNITCOST / IFNULL(UC.RATE,1) AS UNITCOST"),
                           QStringLiteral("PD.SALEPRICE / IFNULL(UC.RATE,1) AS SALEPRICE")};
    // The LEFT JOIN keeps a line whose unit has no conversion row for the item. A line is matched
    // by item and conversion unit, so tblunitcalc must hold at most one row for each such pair; a
    // second one would repeat the line and count its quantity twice.
    const QString text = LineColumns(base) + CrLf + QStringLiteral("FROM") + CrLf + QStringLiteral("  ") + source
        + QStringLiteral(" ") + CrLf + QStringLiteral("LEFT JOIN tblunitcalc UC") + CrLf
        + QStringLiteral("ON PD.ITEM_ID = UC.ITEM_ID AND PD.UNIT_ID = UC.UNIT2_ID") + CrLf + condition;
    return u'(' + text + QStringLiteral(") ") + AAlias;
}

// Going through the base unit makes lines entered in different units comparable: with rates of 12
// and 6, a line of 1 larger unit becomes 12 base units and then 2 of the smaller one.
QString GetUnitStockLinesSQL(const TQorReportVars &AVars, int AUnitID, const QString &AHeaderTable,
                             const QString &APlainTable, const QString &AAlias, int ASide)
{
    Q_UNUSED(AHeaderTable);
    Q_UNUSED(ASide);
    // APlainTable matters only when conversion is off; the converted lines come from
    // tblstockreceive through BaseLines.
    if (!UnitCalcAllowed())
        return PlainTable(APlainTable, AAlias);
    QString rows, extra;
    // For a given unit, the WHERE on UC also rejects lines for which the LEFT JOIN found no row,
    // so items without that unit drop out. For unit 0 there is no such condition and those lines
    // stay, with a rate of 1.
    if (AUnitID != 0) {
        rows = QStringLiteral("tblunitcalc UC");
        extra = QStringLiteral("Where UC.UNIT2_ID =") + QString::number(AUnitID);
    } else {
        rows = GetItemUnitCalcSQL(AVars, QStringLiteral("UC"));
    }
    const QString text = QStringLiteral("( ") + LineColumns(ConvertedColumns(QStringLiteral("PD.SALEPRICE"))).mid(0) + CrLf
        + QStringLiteral("FROM") + CrLf + BaseLines(AVars) + CrLf + QStringLiteral("LEFT JOIN %2:s") + CrLf
        + QStringLiteral("ON PD.ITEM_ID = UC.ITEM_ID AND PD.UNIT_ID = UC.UNIT_ID") + CrLf + QStringLiteral("%1:s) %0:s");
    // The values go in by position: 0 is the alias after the closing bracket, 1 the optional
    // WHERE, 2 the conversion rows together with their own alias UC.
    return rptsql::Fill(text, {AAlias, extra, rows});
}

// The inner join on the item's UNIT2_ID picks the row of that unit out of all the item's
// conversion rows. An item without such a row gives none, and the caller's LEFT JOIN decides what
// becomes of its lines.
QString GetItemUnitCalcSQL(const TQorReportVars &AVars, const QString &AAlias)
{
    const QString head = QStringLiteral(
        "(SELECT \r\n      uc.UNIT_ID\r\n     , uc.RATE\r\n     , uc.UNIT2_ID\r\n     , uc.ITEM_ID\r\nFROM\r\n"
        "  tblinventory inv\r\nINNER JOIN tblunitcalc uc\r\nON inv.UNIT2_ID = uc.UNIT2_ID AND inv.ID = uc.ITEM_ID\r\n");
    const QString items = rptsql::ListOf(AVars.Inventory);
    const QString tail = items.isEmpty() ? QStringLiteral(") %0:s")
                                         : QStringLiteral("Where inv.ID IN (") + items + QStringLiteral(") ) %0:s");
    return rptsql::Fill(head + tail, {AAlias});
}

// The grouped subquery can give only the extreme rate, so it is joined back to tblunitcalc on item
// and rate to fetch the units of that row. With rates 1, 6 and 12, AMode 2 picks 12 and any other
// mode picks 1. Two units of one item that share the extreme rate both come back, and lines joined
// to them appear twice.
QString GetItemMinMaxUnitCalcSQL(const QString &AAlias, int AMode)
{
    return rptsql::Fill(QStringLiteral("(SELECT \r\n  UC1.ITEM_ID\r\n  ,UC1.UNIT_ID\r\n  ,UC1.RATE \r\n  ,UC1.UNIT2_ID\r\n"
                                       "  FROM\r\n  tblunitcalc UC1\r\n  INNER JOIN (\r\nSELECT ITEM_ID\r\n     , %0:s AS RATE\r\n"
                                       "FROM\r\n  tblunitcalc\r\nGROUP BY\r\n  ITEM_ID) UC2 \r\n"
                                       "  ON UC1.ITEM_ID = UC2.item_id and UC1.RATE = UC2.RATE) %1:s"),
                        {AMode == 2 ? QStringLiteral("MAX(rate)") : QStringLiteral("MIN(rate)"), AAlias});
}

QString GetMinMaxUnitStockLinesSQL(const TQorReportVars &AVars, const QString &AAlias, int AMode, int ASide)
{
    Q_UNUSED(ASide);
    if (!UnitCalcAllowed())
        return PlainTable(QStringLiteral("tblstockreceive"), AAlias);
    // In any other mode the whole of tblunitcalc is joined, so a line appears once for each
    // conversion row of its item and base unit: rows with rates 6 and 12 give two copies. Sums
    // over such a result have to be kept apart by unit.
    const QString rows = (AMode == 0 || AMode == 2) ? GetItemMinMaxUnitCalcSQL(QStringLiteral("UC"), AMode)
                                                    : QStringLiteral("tblunitcalc UC ");
    return QStringLiteral("( ") + LineColumns(ConvertedColumns(QStringLiteral("PD.SALEPRICE * IFNULL(UC.RATE,1) AS SALEPRICE"))) + CrLf
        + QStringLiteral("FROM") + CrLf + BaseLines(AVars) + CrLf + QStringLiteral("INNER JOIN ") + rows + CrLf
        + QStringLiteral("ON PD.ITEM_ID = UC.ITEM_ID AND PD.UNIT_ID = UC.UNIT_ID") + CrLf + QStringLiteral(") ") + AAlias;
}

// Joins three results per item: tb1 sums the receipts, d inside it finds the latest unit cost, and
// tb2 sums the issues. Each one calls GetMinMaxUnitStockLinesSQL with the same AMode, so that the
// two quantities being subtracted are in the same unit. A line that both debits and credits an
// inventory account is counted on both sides and cancels out.
QString GetLastCostStockBalanceSQL(const TQorReportVars &AVars, const QString &AAlias, int AMode)
{
    // Receipts and issues are told apart by the line's accounts, as in every stock report: a
    // receipt debits an inventory account, an issue credits one. The balance is receipts less
    // issues; summing the same lines on both sides would always give 0.
    const QString receipt = QStringLiteral("INNER JOIN tblaccount dra ON sr1.DEBITACCOUNT_ID = dra.ID AND ")
        + GetInventoryAccountCatFilter(QStringLiteral("dra.ACCOUNTCAT_ID"));
    const QString issue = QStringLiteral("INNER JOIN tblaccount cra ON sr.CREDITACCOUNT_ID = cra.ID AND ")
        + GetInventoryAccountCatFilter(QStringLiteral("cra.ACCOUNTCAT_ID"));
    // MIXID joins voucher date, header ID and line ID into one text whose maximum marks the latest
    // line. The IDs are padded to 11 digits because text compares from the left: unpadded, "9"
    // would come after "10". Receipts lead the outer join, so an item with issues only is not
    // listed, while one without issues keeps its full quantity: 10 received and 4 issued give 6,
    // no issue gives 10. Grouping is by item alone, so all its packages and expiry dates are added
    // together. ITEMSAMOUNT carries the unit cost of the latest line.
    return rptsql::Lines({
        QStringLiteral("(SELECT tb1.ITEM_ID"), QStringLiteral("     , tb1.PACKAGE"), QStringLiteral("     , tb1.EXPIREDDATE"),
        QStringLiteral("     , tb1.NAME AS UNITNAME"), QStringLiteral("     , tb1.ITEMSAMOUNT"),
        QStringLiteral("     , tb1.QTY - ifnull(tb2.QTY, 0) AS QTY_BALANCE"), QStringLiteral("FROM"),
        QStringLiteral("  (SELECT sr1.ITEM_ID"), QStringLiteral("        , sr1.PACKAGE"),
        QStringLiteral("        , sr1.EXPIREDDATE"), QStringLiteral("        , un.NAME"),
        QStringLiteral("        , d.ITEMSAMOUNT"), QStringLiteral("        , sum(sr1.QTY) AS QTY"),
        QStringLiteral("        , sr1.UNIT_ID"), QStringLiteral("   FROM"),
        QStringLiteral("     ") + GetMinMaxUnitStockLinesSQL(AVars, QStringLiteral("sr1"), AMode, 0), receipt,
        QStringLiteral("   INNER JOIN tblunit un"), QStringLiteral("   ON sr1.UNIT_ID = un.ID"),
        QStringLiteral("LEFT JOIN (SELECT sr.ITEM_ID"), QStringLiteral("                , sr.UNITCOST AS ITEMSAMOUNT"),
        QStringLiteral("           FROM"), QStringLiteral("             ") + GetMinMaxUnitStockLinesSQL(AVars, QStringLiteral("sr"), AMode, 0),
        QStringLiteral("           INNER JOIN tblinvoiceheader ih"), QStringLiteral("           ON sr.INVOICEHEADER_ID = ih.ID"),
        QStringLiteral("           INNER JOIN (SELECT sr.ITEM_ID"),
        QStringLiteral("                            , max(concat(ih.BILLDATE, lpad(ih.ID, 11, '0'), lpad(sr.ID, 11, '0'))) AS MIXID"),
        QStringLiteral("                       FROM"),
        QStringLiteral("                         ") + GetMinMaxUnitStockLinesSQL(AVars, QStringLiteral("sr"), AMode, 0),
        QStringLiteral("                       INNER JOIN tblinvoiceheader ih"),
        QStringLiteral("                       ON sr.INVOICEHEADER_ID = ih.ID"), QStringLiteral("                       GROUP BY"),
        QStringLiteral("               sr.ITEM_ID) AS DATAMAX"),
        QStringLiteral("           ON sr.ITEM_ID = DATAMAX.ITEM_ID AND concat(ih.BILLDATE, lpad(ih.ID, 11, '0'), lpad(sr.ID, 11, '0')) = DATAMAX.MIXID"),
        QStringLiteral(") d"), QStringLiteral("ON sr1.ITEM_ID = d.ITEM_ID"), QStringLiteral("   GROUP BY"),
        QStringLiteral("  sr1.ITEM_ID) tb1"), QStringLiteral("LEFT JOIN ("), QStringLiteral("SELECT sr.PACKAGE "),
        QStringLiteral("     , sr.ITEM_ID"), QStringLiteral("     , sum(sr.QTY) AS QTY"), QStringLiteral("     , sr.UNIT_ID"),
        QStringLiteral("FROM"), QStringLiteral("  ") + GetMinMaxUnitStockLinesSQL(AVars, QStringLiteral("sr"), AMode, 0), issue,
        QStringLiteral("GROUP BY"), QStringLiteral("  sr.ITEM_ID"), QStringLiteral(") tb2"),
        QStringLiteral("ON tb1.ITEM_ID = tb2.ITEM_ID"), QStringLiteral("  ) ") + AAlias,
    });
}

// Builds two SELECT levels side by side: the inner one turns the conversion rows of an item into
// columns DV1, DV2 and so on, and the outer one divides neighbouring columns into step rates. With
// DV1 = 24 and DV2 = 6, UNIT1_RATE is 24 and UNIT2_RATE is 24/6 = 4. The text ends after the
// closing bracket without an alias, so the caller has to write one.
QString GetUnitIndexPivotSQL(TQorConnection &AConnection, const QString &AAlias, int AIndex)
{
    Q_UNUSED(AAlias);
    // The sum serves to pick one row's value into a column, as the other rows add 0. It relies on
    // one row per item and order; two of them would be added together, unit IDs included.
    auto sumOf = [](const QString &in, const QString &column, const QString &as) {
        return rptsql::Lines({QStringLiteral("       , sum("), QStringLiteral("         CASE"),
                              QStringLiteral("         WHEN UC.`INDEX` IN (") + in + QStringLiteral(") THEN"),
                              QStringLiteral("           ") + column, QStringLiteral("         ELSE"),
                              QStringLiteral("           0"), QStringLiteral("         END) AS ") + as})
            + CrLf;
    };
    // A DV of 0 means that the item has no rate of this order; testing it first gives a rate of 0
    // instead of a division by zero.
    auto rateOf = [](int k, const QString &value) {
        const QString n = QString::number(k);
        return rptsql::Lines({QStringLiteral("     , CASE"), QStringLiteral("       WHEN DV") + n + QStringLiteral(" = 0 THEN"),
                              QStringLiteral("         0"), QStringLiteral("       ELSE"), QStringLiteral("         ") + value,
                              QStringLiteral("       END AS UNIT") + n + QStringLiteral("_RATE")})
            + CrLf;
    };
    QString inner, outer;
    int n = 0;
    // Tells whether the unit ID columns have been written, since the outer SELECT names them in
    // every case.
    bool first = false;
    QSet<int> rates;
    std::unique_ptr<TQorQuery> orders;
    AConnection.Execute(QStringLiteral("SELECT DISTINCT ROUND(`INDEX`,0) AS `INDEX` FROM tblunitcalc order by `INDEX`"),
                        nullptr, &orders);
    if (orders) {
        for (orders->First(); !orders->Eof(); orders->Next()) {
            const int k = orders->FieldByName(QStringLiteral("INDEX")).AsInteger();
            if (k == 1) {
                // AIndex chooses the conversion row whose units and rate fill UNIT_ACT_ID,
                // UNITBASE_ID and DV1; the columns of the higher orders do not depend on it.
                const QString i = QString::number(AIndex == 1 ? 1 : AIndex);
                inner += sumOf(i, QStringLiteral("UC.UNIT2_ID"), QStringLiteral("UNIT_ACT_ID"))
                    + sumOf(i, QStringLiteral("UC.UNIT_ID"), QStringLiteral("UNITBASE_ID"))
                    + sumOf(i, QStringLiteral("UC.RATE"), QStringLiteral("DV1"));
                outer += rateOf(1, QStringLiteral("DV1"));
                first = true;
            } else if (k > 1) {
                inner += sumOf(QString::number(k), QStringLiteral("UC.RATE"), QStringLiteral("DV") + QString::number(k));
                outer += rateOf(k, QStringLiteral("DV") + QString::number(k - 1) + u'/' + QStringLiteral("DV") + QString::number(k));
            } else {
                // Orders below 1 get no column and are not counted in n.
                continue;
            }
            rates.insert(k);
            ++n;
        }
    }
    // Without conversion orders the unit columns still exist, as zeros, so that the query runs.
    if (!first)
        inner += sumOf(QStringLiteral("1"), QStringLiteral("UC.UNIT2_ID"), QStringLiteral("UNIT_ACT_ID"))
            + sumOf(QStringLiteral("1"), QStringLiteral("UC.UNIT_ID"), QStringLiteral("UNITBASE_ID"));
    // Fills the rates up to UNIT3_RATE. With orders 1 and 2 in use, n is 2 and only order 3 is
    // added; it matches no row, so its DV and its rate are 0.
    for (int i = n + 1; i <= 3; ++i) {
        if (rates.contains(i))
            continue;
        inner += sumOf(QString::number(i), QStringLiteral("UC.RATE"), QStringLiteral("DV") + QString::number(i));
        outer += rateOf(i, QStringLiteral("DV") + QString::number(i));
    }
    // The join to SI limits the result to items that have stock lines. DISTINCT is essential
    // there: without it a conversion row would be repeated for each stock line of the item and the
    // sums would grow with it.
    return QStringLiteral("(SELECT tbl1.ITEM_ID\r\n     , UNIT_ACT_ID\r\n     , UNITBASE_ID\r\n") + outer
        + QStringLiteral("FROM\r\n  (\r\n  SELECT UC.ITEM_ID\r\n") + inner + QStringLiteral("  FROM") + CrLf
        + QStringLiteral("    tblunitcalc UC") + CrLf + QStringLiteral("    INNER JOIN (SELECT DISTINCT ITEM_ID") + CrLf
        + QStringLiteral("                   FROM") + CrLf + QStringLiteral("                     tblstockreceive) SI")
        + CrLf + QStringLiteral("     ON SI.ITEM_ID=UC.ITEM_ID") + CrLf + QStringLiteral("  GROUP BY") + CrLf
        + QStringLiteral("    UC.ITEM_ID) tbl1 ) ");
}
