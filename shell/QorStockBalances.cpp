/*
 * Builds the SQL for stock balances and stock lines, and converts quantities through the rates of
 * tblunitcalc. A line's quantity times its rate is the quantity in the base unit, the one the rate
 * leads to; a line without a conversion row counts with rate 1. In the balances, the debit account
 * makes a line a receipt and the credit account makes it an issue. The balance builders read the
 * current company and the session's options, so these must be set first, and they may query the
 * database while building the text.
 */
#include "shell/QorStockBalances.h"
#include "util/QorMessageTypes.h"

#include "db/QorCardCompanies.h"
#include "db/QorCompanyPeriodWhere.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorStoreSides.h"
#include "shell/QorSessionInfo.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QStringList>

namespace {

// The STATUS_ID a document must have for its lines to count in a balance, tested while
// UseTransApproval is on.
constexpr int kApprovedStatus = 3;

bool lotsOn()
{
    return SessionInfo[lrPackageMethod].toBool();
}

// Goods costed by lot are counted by lot whether the company keeps lots or not.
bool lotsFor(TQorConnection &cnn, int item)
{
    // The goods are looked up only when the session setting is off and one item is named. For a
    // query over all goods (item 0) the setting alone decides.
    return lotsOn() ||
           (item > 0 && GetSqlValue(cnn, QStringLiteral("SELECT COS_ID FROM tblinventory WHERE ID = %1").arg(item)).toInt() == 4);
}

bool locationsOn()
{
    return SessionInfo[lrAllowLocation].toBool();
}

// The stocks named by the caller (checked as an ID list), else the user's.
QString stockList(TQorConnection &cnn, const QString &given)
{
    // Callers read an empty result as no restriction by store, not as no store at all.
    return given.trimmed().isEmpty() ? GetUserStockIDs(cnn) : SqlIdList(given);
}

QString dateLiteral(const QDateTime &date)
{
    return DateToSqlStr(date, true);
}

double firstFloat(TQorConnection &cnn, const QString &sql, const QString &field, bool &found)
{
    // Only the first row is read. A missing row gives 0 with found false, which lets the caller
    // tell it from a stored 0.
    const std::unique_ptr<TQorQuery> query = ExecuteOrRaise(cnn, sql);
    found = !query->IsEmpty();
    return found ? query->FieldByName(field).AsFloat() : 0.0;
}

QString rateQuery(int item, int unit)
{
    // A conversion row whose RATE is NULL reads as 1, while a missing conversion gives no row at
    // all; the callers treat the two differently through found.
    return QStringLiteral("SELECT ifnull(uc.RATE,1) AS RATE\r\nFROM\r\ntblunitcalc AS uc\r\nWHERE uc.ITEM_ID=%1 AND "
                          "uc.UNIT2_ID=%2")
        .arg(item)
        .arg(unit);
}

} // namespace

QString GetInventoryAccountCatSQL(const QString &AField)
{
    return GetInventoryAccountCatFilter(AField);
}

bool IsInventoryAccountCat(int ACatID)
{
    // Both ends belong to the range: 23 and 26 answer true, 22 and 27 false.
    return ACatID >= 23 && ACatID <= 26;
}

// Sums receipts minus issues in the base unit and, when AUnitID is given, divides the result by
// that unit's rate. With a box of 12 pieces, a receipt of 5 boxes and an issue of 2 boxes give 60
// - 24 = 36 pieces; asked for in boxes, 36 / 12 = 3. A null ADate sets no date limit, and an
// AItemID of 0 or less covers all goods.
QString GetItemBalanceSQL(TQorConnection &AConnection, int APeriodID, int AItemID, const QDateTime *ADate,
                          int AUnitID, const QString &APackage, const QString &AStockIDs, bool AByStock)
{
    const QString stocks = stockList(AConnection, AStockIDs);
    // Receipts count in the store the goods come into, issues in the one they leave: a transfer's
    // line is the one store's receipt and the other's issue. By store, every line is read twice,
    // on its receipt side and on its issue side, each in its own store.
    const QString received = ReceivingStoreSql(QStringLiteral("sr"), QStringLiteral("ih"));
    const QString issued = IssuingStoreSql(QStringLiteral("sr"), QStringLiteral("ih"));
    const QString sideStore = SideStoreSql(QStringLiteral("sd"), QStringLiteral("sr"), QStringLiteral("ih"));
    // The row filter lets a line through when either of its stores is in the list, so each sum
    // must test its own store as well. Take a line that leaves store 1 and enters store 2, with
    // the list "2": it passes the filter, counts as a receipt because 2 is listed, and does not
    // count as an issue because 1 is not. Without the second test it would cancel itself out.
    const bool sides = !stocks.isEmpty() && !AByStock;
    // By store, each joined row stands for one side of a line and has a single store, so one test
    // on that store is enough.
    const QString stockWhere = stocks.isEmpty() ? QString()
        : AByStock ? QStringLiteral(" AND %1 in (%2) ").arg(sideStore, stocks) + kCrLf
                   : QStringLiteral(" AND (sr.STOCK_ID in (%1) OR sr.STOCKISSUE_ID in (%1)) ").arg(stocks) + kCrLf;
    const QString receivedHere = AByStock ? QStringLiteral(" AND sd.SIDE = 1")
        : sides ? QStringLiteral(" AND %1 in (%2)").arg(received, stocks) : QString();
    const QString issuedHere = AByStock ? QStringLiteral(" AND sd.SIDE = 2")
        : sides ? QStringLiteral(" AND %1 in (%2)").arg(issued, stocks) : QString();
    // The lot is used only when one is named and the goods are counted by lot; otherwise the
    // balance covers the goods' lots together.
    const bool byLot = !APackage.isEmpty() && lotsFor(AConnection, AItemID);
    const QString lotColumn = byLot ? QStringLiteral(",sr.PACKAGE") : QString();
    // The quotes stand in the text here, so the lot is escaped without adding its own.
    const QString lotWhere = byLot ? QStringLiteral(" AND sr.PACKAGE = '%1'").arg(StrToSqlStr(APackage, false)) : QString();
    const QString approval =
        UseTransApproval ? QStringLiteral(" AND ih.STATUS_ID = %1 ").arg(kApprovedStatus) + kCrLf : QString();
    const QString period = QString::number(APeriodID);
    const QString decimals = QString::number(QuantityDecimals);

    // The two CASE sums are independent of each other: a line with inventory accounts on both
    // sides adds to both, and with no store restriction its net effect is zero. Rounding is done
    // once, on the difference, so the rounding errors of single lines do not add up.
    QString sql = QStringLiteral("SELECT\r\n  sr.ITEM_ID\r\n") + lotColumn + kCrLf
        + QStringLiteral(" ,ROUND(SUM(CASE WHEN ih.PERIOD_ID=%1 AND %2 THEN sr.QTY *ifnull(uc.RATE,1) ELSE 0 END)-")
              .arg(period, GetInventoryAccountCatSQL(QStringLiteral("dr.ACCOUNTCAT_ID")) + receivedHere)
        + kCrLf
        + QStringLiteral("  SUM(CASE WHEN ih.PERIOD_ID=%1 AND %2 THEN sr.QTY *ifnull(uc.RATE,1) ELSE 0 END),%3) AS "
                         "QTY_BALANCE")
              .arg(period, GetInventoryAccountCatSQL(QStringLiteral("cr.ACCOUNTCAT_ID")) + issuedHere, decimals)
        + kCrLf + (AByStock ? QStringLiteral(",st.CODE AS STOCK_ID, st.CODE AS STOCK_CODE ") : QStringLiteral(" "))
        + QStringLiteral("FROM\r\n  tblstockreceive sr\r\n  INNER JOIN tblinvoiceheader ih\r\n    ON sr.INVOICEHEADER_ID = "
                         "ih.ID\r\n")
        + (AByStock ? StoreSidesJoinSql(QStringLiteral("sd")) + kCrLf : QString())
        + GetAccountJoinSql(QStringLiteral("sr.DEBITACCOUNT_ID"), QStringLiteral("LEFT"), QStringLiteral("dr"),
                            QStringLiteral("catdr"))
        + kCrLf
        + GetAccountJoinSql(QStringLiteral("sr.CREDITACCOUNT_ID"), QStringLiteral("LEFT"), QStringLiteral("cr"),
                            QStringLiteral("catcr"))
        + kCrLf + QStringLiteral("LEFT JOIN tblunitcalc AS uc\r\nON sr.ITEM_ID=uc.ITEM_ID AND sr.UNIT_ID = uc.UNIT2_ID\r\n")
        + (AByStock ? QStringLiteral("LEFT JOIN tblstock st\r\nON st.ID=") + sideStore + kCrLf : QString())
        + QStringLiteral("WHERE\r\n  ih.COMPANY_ID=%1\r\n  AND ih.PERIOD_ID=%2\r\n").arg(CurrentCompanyID).arg(APeriodID)
        + approval + QStringLiteral("  AND sr.FLAT IS NULL\r\n")
        + (ADate ? QStringLiteral("  AND ih.POSTEDDATE <= ") + dateLiteral(*ADate) + kCrLf : QString())
        + (AItemID > 0 ? QStringLiteral("   AND sr.ITEM_ID=%1").arg(AItemID) : QString()) + kCrLf;
    // The grouping must follow the selected columns: the lot joins it when the lot column is
    // selected, and the store when the balance is split by store. The lot text is appended by
    // plain joining, after the placeholders have been filled, so a "%1" inside a lot is left
    // alone.
    sql += stockWhere + kCrLf + lotWhere + kCrLf + QStringLiteral("GROUP BY\r\n  sr.ITEM_ID") + lotColumn
        + (AByStock ? QStringLiteral(", ") + sideStore : QString());

    // The balance query becomes a derived table, again named sr, and its base quantity is divided
    // by the rate of the wanted unit. Goods with no conversion row for that unit give no row,
    // because the condition on UNIT2_ID is applied after the join.
    if (AUnitID > 0) {
        // The number of decimals is filled in before the inner query is added, so the inner text
        // is not searched for placeholders.
        sql = QStringLiteral("SELECT sr.ITEM_ID\r\n,ROUND(sr.QTY_BALANCE / ifnull(uc.RATE, 1),%1) AS QTY_BALANCE\r\nFROM\r\n("
                             "\r\n")
                  .arg(decimals)
            + sql + QStringLiteral(") sr") + kCrLf + QStringLiteral("LEFT JOIN tblunitcalc AS uc") + kCrLf
            + QStringLiteral("ON sr.ITEM_ID = uc.ITEM_ID") + kCrLf + QStringLiteral("WHERE uc.UNIT2_ID=%1").arg(AUnitID);
    }
    return sql;
}

double GetItemBalanceQty(TQorConnection &AConnection, int APeriodID, int AItemID, const QDateTime *ADate,
                         int AUnitID, const QString &APackage, const QString &AStockIDs)
{
    bool found = false;
    // No row reads as a balance of 0. The query is not split by store, so a named item gives at
    // most one row; with AItemID 0 there is a row per item and just the first would be read.
    return firstFloat(AConnection,
                      GetItemBalanceSQL(AConnection, APeriodID, AItemID, ADate, AUnitID, APackage, AStockIDs, false),
                      QStringLiteral("QTY_BALANCE"), found);
}

// Joins two grouped queries: tb1 totals the receipts and tb2 the issues, by goods and store and,
// where they are kept, by lot and location. The balance is the one total less the other, so 100
// received and 30 issued give 70. The rows start from the receipts: a group that has issues but no
// receipt does not appear.
QString GetStockBalanceSQL(TQorConnection &AConnection, int APeriodID, int AItemID, const QDateTime *ADate,
                           const QString &AStockIDs, const QString &APackage)
{
    Q_UNUSED(APeriodID);
    const bool lots = lotsFor(AConnection, AItemID);
    const bool locations = locationsOn();
    // An empty lot means every lot. The condition goes into both halves, since limiting one of
    // them would set one lot's receipts against the issues of all.
    const QString lotWhere =
        APackage.isEmpty() ? QString() : QStringLiteral(" AND sr1.PACKAGE = ") + StrToSqlStr(APackage, true);
    // The limit is inclusive: a document posted exactly at the given time still counts.
    const QString dateWhere = ADate ? QStringLiteral(" AND hd.POSTEDDATE<=") + dateLiteral(*ADate) : QString();
    const QString stocks = stockList(AConnection, AStockIDs);
    // Receipts count in the store the goods came into, issues in the one they left: a transfer
    // moves its goods from the one to the other.
    const QString received = ReceivingStoreSql(QStringLiteral("sr1"), QStringLiteral("hd"));
    const QString issued = IssuingStoreSql(QStringLiteral("sr1"), QStringLiteral("hd"));
    // The same list is applied to the receiving store in tb1 and to the issuing store in tb2. With
    // a list of store 2 alone, goods moved from 1 to 2 count as received and not as issued.
    const auto stockWhere = [&stocks](const QString &AStore) {
        return stocks.isEmpty() ? QString() : QStringLiteral(" AND ") + AStore + QStringLiteral(" in (") + stocks + u')';
    };
    const QString itemWhere = AItemID != 0 ? QStringLiteral(" AND sr1.ITEM_ID = %1").arg(AItemID) : QString();
    const QString approval =
        UseTransApproval ? QStringLiteral(" AND hd.STATUS_ID = %1 ").arg(kApprovedStatus) + kCrLf : QString();
    const QString drCat = GetInventoryAccountCatSQL(QStringLiteral("dr.ACCOUNTCAT_ID"));
    const QString crCat = GetInventoryAccountCatSQL(QStringLiteral("cr.ACCOUNTCAT_ID"));
    const QString companyWhere = QStringLiteral("     hd.COMPANY_ID=%1").arg(CurrentCompanyID);
    const QString periodWhere = QStringLiteral("     AND hd.PERIOD_ID=%1").arg(CurrentPeriodID);

    QStringList lines{QStringLiteral("SELECT \r\n      tb1.ITEM_ID")};
    // Without lots the two columns are still selected, as NULL, so the result has the same columns
    // either way and readers need not ask which case they got.
    if (lots)
        lines << QStringLiteral("     , tb1.PACKAGE\r\n     , tb1.EXPIREDDATE");
    else
        lines << QStringLiteral("     , NULL AS PACKAGE\r\n     , NULL AS EXPIREDDATE");
    lines << QStringLiteral("     , tb1.LOCATION_ID") << QStringLiteral("     , tb1.LOCATION")
          << QStringLiteral("     , tb1.UNIT_ID ") << QStringLiteral("     , tb1.STOCK_ID ")
          << QStringLiteral("     , tb1.STOCK_CODE ") << QStringLiteral("     , tb1.SALEPRICE")
          << QStringLiteral("     , tb1.QTY - ifnull(tb2.QTY, 0) AS QTY_BALANCE") << QStringLiteral("     , tb1.UNITCOST")
          << QStringLiteral("FROM") << QStringLiteral("  (");

    // The receipts of each group.
    lines << QStringLiteral("  SELECT ") << QStringLiteral("       sr1.ITEM_ID");
    if (lots)
        lines << QStringLiteral("       , sr1.PACKAGE\r\n       , sr1.EXPIREDDATE");
    else
        lines << QStringLiteral(", NULL AS PACKAGE, NULL AS EXPIREDDATE");
    // Quantity and prices move to the base unit in opposite directions: the quantity is multiplied
    // by the rate and the prices are divided by it. With a rate of 12, 5 boxes at 240 become 60
    // pieces at 20, and the value stays 1200. UNIT_ID is taken from the conversion row to name
    // that unit, and is NULL when there is no such row.
    lines << QStringLiteral("       , sr1.LOCATION_ID") << QStringLiteral("       , lc.NAME AS LOCATION")
          << QStringLiteral("       , ") + received + QStringLiteral(" AS STOCK_ID") << QStringLiteral("       , st.CODE AS STOCK_CODE")
          << QStringLiteral("       , sr1.UNITCOST / ifnull(uc.RATE, 1) AS UNITCOST")
          << QStringLiteral("\t\t\t\t, sr1.SALEPRICE / ifnull(uc.RATE,1) AS SALEPRICE")
          << QStringLiteral("       , sum(sr1.QTY * ifnull(uc.RATE,1)) AS QTY") << QStringLiteral("       , uc.UNIT_ID")
          << QStringLiteral("  FROM") << QStringLiteral("    tblstockreceive sr1")
          << QStringLiteral("  INNER JOIN tblinvoiceheader hd") << QStringLiteral("  ON sr1.INVOICEHEADER_ID = hd.ID")
          << QStringLiteral("  LEFT JOIN tblstock st") << QStringLiteral("  ON ") + received + QStringLiteral(" = st.ID")
          << QStringLiteral("  LEFT JOIN tbllocation lc") << QStringLiteral("  ON sr1.LOCATION_ID = lc.ID")
          << QStringLiteral("  LEFT JOIN tblaccount dr") << QStringLiteral("  ON sr1.DEBITACCOUNT_ID = dr.ID")
          << QStringLiteral("  LEFT JOIN tblunitcalc uc")
          << QStringLiteral("  ON sr1.ITEM_ID = uc.ITEM_ID AND sr1.UNIT_ID = uc.UNIT2_ID") << QStringLiteral("  WHERE")
          << QString() << companyWhere << periodWhere << QStringLiteral("     AND sr1.FLAT IS NULL");
    if (!dateWhere.isEmpty())
        lines << dateWhere;
    if (!itemWhere.isEmpty())
        lines << itemWhere;
    // The store tested here is the receiving one, the same expression that is selected as STOCK_ID
    // and grouped by. The three must stay alike, or the totals would be filed under another store
    // than the one they were filtered by.
    lines << approval + u' ' + stockWhere(received) + QStringLiteral(" AND ") + drCat + u' ';
    lines << lotWhere + kCrLf + QStringLiteral("  GROUP BY\r\n   sr1.ITEM_ID\r\n")
                 + (lots ? QStringLiteral("  , sr1.PACKAGE \r\n") : QString()) + QStringLiteral("  , ") + received;
    // The location splits the groups only when the session keeps locations. The same switch
    // governs the grouping of the issues and the join condition, and the three have to change
    // together.
    if (locations)
        lines << QStringLiteral("  , sr1.LOCATION_ID");
    lines << QStringLiteral(") tb1");

    // The issues of each group.
    lines << QStringLiteral("LEFT JOIN (") << QStringLiteral("SELECT ") << QStringLiteral("      sr1.PACKAGE ")
          << QStringLiteral("     , ") + issued + QStringLiteral(" AS STOCK_ID") << QStringLiteral("     , sr1.ITEM_ID")
          << QStringLiteral("     , sr1.LOCATION_ID") << QStringLiteral("     , sum(sr1.QTY * ifnull(uc.RATE,1)) AS QTY")
          << QStringLiteral("FROM") << QStringLiteral("  tblstockreceive sr1")
          << QStringLiteral("LEFT JOIN tblinvoiceheader hd") << QStringLiteral("ON sr1.INVOICEHEADER_ID = hd.ID")
          << QStringLiteral("LEFT JOIN tblaccount cr") << QStringLiteral("ON sr1.CREDITACCOUNT_ID = cr.ID")
          << QStringLiteral("LEFT JOIN tblunitcalc uc")
          << QStringLiteral("ON sr1.ITEM_ID = uc.ITEM_ID AND sr1.UNIT_ID = uc.UNIT2_ID") << QStringLiteral("WHERE")
          << QString() << companyWhere << periodWhere << QStringLiteral("     AND sr1.FLAT IS NULL");
    if (!itemWhere.isEmpty())
        lines << itemWhere;
    if (!dateWhere.isEmpty())
        lines << dateWhere;
    // The mirror of the receipts' condition: the issuing store and the credit account take the
    // place of the receiving store and the debit account.
    lines << approval + u' ' + stockWhere(issued) + QStringLiteral(" AND ") + crCat + u' ';
    // These keys must match those of tb1 and of the join. If the issues were grouped more finely
    // than the join compares, one receipt row would meet several issue rows and be repeated, each
    // time with only part of the issues taken off.
    lines << lotWhere + kCrLf + QStringLiteral("GROUP BY") << QStringLiteral("  sr1.ITEM_ID ");
    if (lots)
        lines << QStringLiteral("  ,sr1.PACKAGE ");
    lines << QStringLiteral("  ,") + issued + u' ' + kCrLf + (locations ? QStringLiteral("  ,sr1.LOCATION_ID") : QString());
    lines << QStringLiteral(") tb2");

    // In SQL, NULL = NULL is not true, so an empty lot or location is compared as '' or 0. Without
    // that, goods received and issued without a lot would never meet, and their full receipts
    // would show as the balance.
    QString join = QStringLiteral("ON tb1.ITEM_ID = tb2.ITEM_ID ");
    if (lots)
        join += QStringLiteral(" AND ifnull(tb1.PACKAGE,'') = ifnull(tb2.PACKAGE,'')");
    join += QStringLiteral(" AND tb1.STOCK_ID = tb2.STOCK_ID ");
    if (locations)
        join += QStringLiteral(" AND ifnull(tb1.LOCATION_ID,0) = ifnull(tb2.LOCATION_ID,0)");
    // A group without issues has no tb2 row, hence the ifnull. Groups that come out at zero are
    // left out, but negative ones stay: 10 received and 12 issued show as -2.
    lines << join << QStringLiteral("WHERE") << QStringLiteral("  tb1.QTY - ifnull(tb2.QTY, 0) <> 0");
    return lines.join(kCrLf);
}

// Gives a bracketed query with AAlias behind it, ready to stand in a FROM clause like a table.
// AKind 1 keeps the lines whose credit account is an inventory account (issues), 2 those whose
// debit account is one (receipts), and another value keeps the lines whatever their accounts are.
QString GetStockLinesSQL(int APeriodID, const QString &AAlias, int AKind)
{
    const QString headers = QStringLiteral(" (SELECT HD.ID\r\nFROM\r\n  tblinvoiceheader HD\r\nWHERE\r\n") + u' '
        + GetCompanyPeriodWhere(APeriodID, QStringLiteral("HD")) + kCrLf + QStringLiteral(") HD ") + kCrLf;
    QString accountJoin;
    if (AKind == 1 || AKind == 2) {
        const QString a = AKind == 1 ? QStringLiteral("cr") : QStringLiteral("dr");
        const QString field = AKind == 1 ? QStringLiteral("CREDITACCOUNT_ID") : QStringLiteral("DEBITACCOUNT_ID");
        // An inner join, so it works as a filter: a line whose account is missing or outside the
        // inventory categories drops out.
        accountJoin = QStringLiteral("INNER JOIN (SELECT %1.ID\r\n FROM\r\n  tblaccount %1\r\n WHERE\r\n").arg(a)
            + GetInventoryAccountCatSQL(a + QStringLiteral(".ACCOUNTCAT_ID")) + QStringLiteral(") ") + a + kCrLf
            + QStringLiteral("ON PD.%1 = %2.ID").arg(field, a) + kCrLf;
    }
    // The inner query and the outer one both call the lines PD, so the column list below can be
    // written without knowing which joins were made inside.
    const QString lines = QStringLiteral("( SELECT PD.*\r\nFROM\r\n  tblstockreceive PD\r\nINNER JOIN %1\r\nON HD.ID = "
                                         "PD.INVOICEHEADER_ID\r\n %2 ) PD \r\n")
                              .arg(headers, accountJoin);
    // The list is the same for every call and is built once. UNIT_ID comes from the conversion row
    // instead of the line, to agree with QTY, which is given in the base unit: 5 boxes of 12 read
    // as 60. A line without a conversion row keeps its quantity and has a NULL unit.
    static const QStringList kColumns{
        QStringLiteral("PD.INVOICEHEADER_ID"), QStringLiteral("PD.INVOICEHEADER2_ID"), QStringLiteral("PD.ITEM_ID"),
        QStringLiteral("UC.UNIT_ID AS UNIT_ID"), QStringLiteral("PD.NAME"),
        QStringLiteral("PD.QTY * IFNULL(UC.RATE,1) AS QTY"), QStringLiteral("PD.QTY_COUNT"),
        QStringLiteral("PD.ITEMSAMOUNT / IFNULL(UC.RATE,1) AS ITEMSAMOUNT"),
        QStringLiteral("PD.UNITCOST / IFNULL(UC.RATE,1) AS UNITCOST"), QStringLiteral("PD.QTY_BALANCE"),
        QStringLiteral("PD.COST_BALANCE"), QStringLiteral("PD.AMOUNT"), QStringLiteral("PD.AMOUNT2"),
        QStringLiteral("PD.DEBITACCOUNT_ID"), QStringLiteral("PD.CREDITACCOUNT_ID"), QStringLiteral("PD.OBJECTTYPE_ID"),
        QStringLiteral("PD.OBJECT_ID"), QStringLiteral("PD.DEPARTMENT_ID"), QStringLiteral("PD.STOCK_ID"),
        QStringLiteral("PD.STOCKISSUE_ID"), QStringLiteral("PD.CODEVEHICLE"), QStringLiteral("PD.JOB_ID"),
        QStringLiteral("PD.ABS"), QStringLiteral("PD.EXPENSESOBJECT_ID"), QStringLiteral("PD.LINE"),
        QStringLiteral("PD.NOTE"), QStringLiteral("PD.DISCOUNTAMOUNT"), QStringLiteral("PD.DISCOUNTPERCENT"),
        QStringLiteral("PD.OTHEREXPENSES"), QStringLiteral("PD.OTHERAMOUNT"), QStringLiteral("PD.IMPORTTAXAMOUNT"),
        QStringLiteral("PD.TAXAMOUNT"), QStringLiteral("PD.CURRENCY_ID"), QStringLiteral("PD.TAX_ID"),
        QStringLiteral("PD.TAXIMPORT_ID"), QStringLiteral("PD.UNIT2_ID"), QStringLiteral("PD.RATEQTY"),
        QStringLiteral("PD.ACTQTY"), QStringLiteral("PD.ITEMSAMOUNT2"), QStringLiteral("PD.VEHICLE_ID"),
        QStringLiteral("PD.BILLDATE"), QStringLiteral("PD.QTY_LOSS"), QStringLiteral("PD.NOTEITEM"),
        QStringLiteral("PD.EMPLOYEE_ID"), QStringLiteral("PD.PACKAGE"), QStringLiteral("PD.EXPIREDDATE"),
        QStringLiteral("PD.STOCKRECEIVE_ID"), QStringLiteral("PD.SALEPRICE")};
    // ID stands first without a comma, so each column of the list can bring its own leading comma.
    QString select = QStringLiteral("( SELECT PD.ID");
    for (const QString &column : kColumns)
        select += kCrLf + QStringLiteral("     , ") + column;
    return select + kCrLf
        + QStringLiteral("FROM\r\n  %1 \r\nLEFT JOIN tblunitcalc UC\r\nON PD.ITEM_ID = UC.ITEM_ID AND PD.UNIT_ID = "
                         "UC.UNIT2_ID\r\n) %2")
              .arg(lines, AAlias);
}

// Gives a whole clause that begins with WHERE, so the caller must not write one of its own;
// further conditions can follow with AND.
QString GetReturnedItemWhere(int AItemID, int AInvoiceHeaderID, int AStockID, int AObjectID,
                             const QString &APackage, const QString &AAlias, const QString &AIDs)
{
    // The alias is program text; it is written in place as the text is built, so that nothing in
    // the lot text is ever read as a place for it.
    const QString a = AAlias;
    const QString ids = SqlIdList(AIDs);
    // Named lines win over all the other criteria: with IDs given, the item, document, store,
    // object and lot are not looked at.
    if (!ids.isEmpty())
        return QStringLiteral(" WHERE %1.ID IN (").arg(a) + ids + u')';
    // The item is compared in every case, even when it is 0, while a 0 in the other numbers leaves
    // that condition out. For item 7 and store 2 alone the text holds ITEM_ID=7 AND STOCK_ID=2.
    QString text = QStringLiteral(" WHERE %1.ITEM_ID=%2").arg(a).arg(AItemID);
    if (AInvoiceHeaderID != 0)
        text += QStringLiteral(" AND %1.INVOICEHEADER_ID=%2").arg(a).arg(AInvoiceHeaderID);
    if (AStockID != 0)
        text += QStringLiteral(" AND %1.STOCK_ID=%2").arg(a).arg(AStockID);
    if (AObjectID != 0)
        text += QStringLiteral(" AND %1.OBJECT_ID=%2").arg(a).arg(AObjectID);
    if (!APackage.isEmpty())
        text += QStringLiteral(" AND %1.PACKAGE=").arg(a) + StrToSqlStr(APackage, true);
    return text;
}

// ------------------------------------------------------------------------------------------------
// Unit conversion

double GetUnitCalcRate(TQorConnection &AConnection, int AItemID, int AUnitID, int &AUnitCalcID)
{
    // Cleared before the query, so a caller never keeps the ID of an earlier lookup when no
    // conversion is found.
    AUnitCalcID = 0;
    const std::unique_ptr<TQorQuery> query = ExecuteOrRaise(
        AConnection, QStringLiteral("SELECT uc.ID, uc.RATE\r\nFROM\r\ntblunitcalc AS uc\r\nWHERE uc.ITEM_ID=%1 AND "
                                    "uc.UNIT2_ID=%2")
                         .arg(AItemID)
                         .arg(AUnitID));
    if (query->IsEmpty())
        return 0.0;
    AUnitCalcID = query->FieldByName(QStringLiteral("ID")).AsInteger();
    const auto &rate = query->FieldByName(QStringLiteral("RATE"));
    // A rate of 0 has three sources: no row, a NULL rate or a stored 0. AUnitCalcID tells the
    // first apart, as it stays 0 there. The conversion functions below read a NULL rate as 1
    // instead.
    return rate.IsNull() ? 0.0 : rate.AsFloat();
}

// Multiplying leads from the given unit to the base unit and dividing leads back: with a rate of
// 12, 5 becomes 60, and 60 divided becomes 5. A unit without a conversion row leaves the quantity
// as it is.
double ConvertByUnitRate(TQorConnection &AConnection, int AItemID, int AUnitID, double AQty, bool ADivide)
{
    if (AQty == 0)
        return 0.0;
    bool found = false;
    const double rate = firstFloat(AConnection, rateQuery(AItemID, AUnitID), QStringLiteral("RATE"), found);
    if (!found)
        return AQty;
    // A rate of 0 is caught only here, where it would divide by zero. When multiplying it is
    // applied, and the result is 0.
    if (ADivide)
        return rate == 0 ? AQty : AQty / rate;
    return AQty * rate;
}

// Differs from ConvertByUnitRate in two ways. The flag has the opposite sense, true meaning
// multiply, so the two calls cannot be exchanged without turning it round. A rate of 0 leaves the
// quantity unchanged in both directions: 7 stays 7 here, where the other function multiplies it to
// 0.
double ConvertByUnitRateChecked(TQorConnection &AConnection, int AItemID, int AUnitID, double AQty, bool AMultiply)
{
    if (AQty == 0)
        return 0.0;
    bool found = false;
    const double rate = firstFloat(AConnection, rateQuery(AItemID, AUnitID), QStringLiteral("RATE"), found);
    if (!found || rate == 0)
        return AQty;
    return AMultiply ? AQty * rate : AQty / rate;
}

bool GetUnitCalcInfo(TQorConnection &AConnection, int AItemID, int AUnitID, double AQty, TQorUnitCalcInfo &AInfo)
{
    // Filled with a one-to-one conversion before the query, so that after a false answer AInfo
    // still holds the given quantity and a rate of 1. Unit_ID then keeps the value a new
    // TQorUnitCalcInfo has.
    AInfo = TQorUnitCalcInfo();
    AInfo.QTY = AQty;
    AInfo.Item_ID = AItemID;
    AInfo.Unit2_ID = AUnitID;
    AInfo.RATE = 1;
    // The server does the multiplication, so QTY and RATE come from the same row: 5 of a unit with
    // rate 12 give 60. AQty is in AUnitID, and the result is in the unit returned as Unit_ID.
    const std::unique_ptr<TQorQuery> query = ExecuteOrRaise(
        AConnection, QStringLiteral("SELECT uc.ITEM_ID,ifnull(uc.RATE,1) AS RATE,uc.UNIT_ID\r\n     , %1*ifnull(uc.RATE,1) "
                                    "AS QTY\r\nFROM\r\n  tblunitcalc uc\r\nWHERE\r\n  uc.ITEM_ID = %2 AND uc.UNIT2_ID=%3")
                         .arg(SqlFloat(AQty))
                         .arg(AItemID)
                         .arg(AUnitID));
    if (query->IsEmpty())
        return false;
    AInfo.QTY = query->FieldByName(QStringLiteral("QTY")).AsFloat();
    AInfo.RATE = query->FieldByName(QStringLiteral("RATE")).AsFloat();
    AInfo.Unit_ID = query->FieldByName(QStringLiteral("UNIT_ID")).AsInteger();
    return true;
}

// Numbers the goods' units from 1, the largest rate first: rates 1, 12 and 144 get 3, 2 and 1.
// Equal rates are ordered by ID, so running it again on unchanged rows gives the same numbers.
// INDEX is a reserved word in MySQL and needs its backquotes.
int RenumberUnitCalc(TQorConnection &AConnection, int AItemID)
{
    // Numbered by a window function: the server does not keep the order of a derived table, so a
    // running variable over an ordered subquery could number the rows in any order.
    return AConnection.ExecuteDirect(
        QStringLiteral("UPDATE tblunitcalc uc\r\nINNER JOIN (SELECT ROW_NUMBER() OVER (ORDER BY uc.RATE DESC, uc.ID) AS "
                       "idx\r\n                 , uc.ID\r\n            FROM\r\n              tblunitcalc uc\r\n"
                       "            WHERE\r\n              uc.ITEM_ID = %1) uc2\r\nON uc.ID = uc2.ID\r\nSET\r\n  "
                       "uc.`INDEX` = uc2.idx;")
            .arg(AItemID));
}
