/*
 * Finds the batches an issue takes its cost from, and writes or removes the cost item rows that
 * record them. GetCostItems chooses by cost method: 1 reads the last running balance, 2 and 3 take
 * receipt layers through a chain, and 4 reads lots with one large query; the last three collect
 * their batches in a TCostCover. The array it fills has the form InsertCostItems takes, which can
 * first clear older rows through DeleteCostItems. GetLastCostBalance only builds a query text and
 * leaves running it to the caller.
 */
#include "db/QorCostItems.h"
#include "util/QorMessageTypes.h"

#include "db/QorCostAmount.h"
#include "db/QorCostSql.h"
#include "db/QorDBUtils.h"
#include "db/QorStoreSides.h"
#include "util/SqlGuards.h"

bool UseTransApproval = true;
// The decimals to which packageBatchesSql rounds lot balances and running sums: with 2, a sum of
// 9.996 counts as 10.00.
int QuantityDecimals = 2;

using namespace qorcost;

namespace {


// Method 1: the running balance of the item's last stock line before the issue, in all the
// company's stores.
void movingAverageBatch(TQorConnection &cnn, int periodID, int invoiceID, const QDateTime &date, int itemID,
                        TCostItemInfoArray &items, TQorDecimal &total)
{
    // With a voucher ID above 0, only vouchers with a smaller ID count, so the voucher's own lines
    // never enter its cost. An ID of 0 or less drops this limit, and the posting date alone bounds
    // the search.
    const QString conditions = QStringLiteral("ih.COMPANY_ID = %1").arg(CurrentCompanyID)
        + InPeriod(QStringLiteral("ih"), periodID)
        + (invoiceID > 0 ? QStringLiteral(" AND i.INVOICEHEADER_ID < %1").arg(invoiceID) : QString())
        + QStringLiteral(" AND i.FLAT IS NULL ") + ApprovedOnly(QStringLiteral("ih"))
        + QStringLiteral(" AND i.ITEM_ID = %1").arg(itemID) + QStringLiteral(" AND ih.POSTEDDATE <= ")
        + DateLiteral(date);
    TCostItemInfo batch;
    // Without an earlier balance the array stays empty and the total stays at the zero
    // GetCostItems has set.
    if (!ReadRunningBalance(cnn, conditions, batch.QTY, batch.COST, batch.FROM_INVOICEHEADER_ID))
        return;
    batch.ITEM_ID = itemID;
    // The batch holds the whole balance, not the quantity to be issued. With nothing in stock
    // there is no quantity to value, so the total is the bare average: 10 units at 5 give 50, 0
    // units at 5 give 5.
    total = batch.QTY.Sign() > 0 ? TQorDecimal::Mul(batch.QTY, batch.COST) : batch.COST;
    items.push_back(std::move(batch));
}

// Methods 2 and 3: the item's layers in the issuing store (in all the company's stores when none
// is given), taken by the chain's rule.
void receiptBatches(TQorConnection &cnn, int periodID, const QDateTime &date, bool newestFirst, int itemID,
                    int stockID, TCostCover &cover)
{
    TLayerQuery q;
    q.PeriodID = periodID;
    q.StockID = stockID;
    q.ItemCondition = IdEquals(QStringLiteral("tblstockreceive.ITEM_ID"), itemID);
    // The reader and the chain get the same newestFirst, because the order of the layers and the
    // rule for taking them must belong to one method. The date goes to Take; the query above sets
    // none.
    TCostChain chain(ReadLayers(cnn, q, newestFirst), newestFirst);
    chain.Take(cover, date);
}

// Method 4: batches (lots) of the same package, stock and location, earliest expiry first and
// those without expiry last. The quantity left in a lot is what came in less what went out, its
// cost the weighted cost of all its receipt lines; the lots before each one are summed in
// expiry order so that only those needed to cover the issue are read.
QString packageBatchesSql(int periodID, const QDateTime &date, int itemID, const TQorDecimal &needed, int stockID,
                          int locationID, const QString &package)
{
    const int d = QuantityDecimals;
    // A receipt is a lot of the store the goods came into, an issue takes from the store they
    // left: a transfer moves its lot, at its cost, from the one store to the other.
    const QString received = ReceivingStoreSql(QStringLiteral("sr1"), QStringLiteral("hd"));
    const QString issued = IssuingStoreSql(QStringLiteral("sr1"), QStringLiteral("hd"));
    // Receipts and issues share these conditions and differ only in the store expression. A store
    // or location of 0 or an empty package leaves its limit out, so lots of other stores or
    // packages join in. The date limit holds for both sides: an issue posted later does not reduce
    // a lot.
    const auto conditionsIn = [&](const QString &AStore) {
        return QStringLiteral("hd.COMPANY_ID = %1").arg(CurrentCompanyID) + InPeriod(QStringLiteral("hd"), periodID)
            + QStringLiteral(" AND sr1.FLAT IS NULL ") + ApprovedOnly(QStringLiteral("hd"))
            + QStringLiteral(" AND sr1.ITEM_ID = %1").arg(itemID) + QStringLiteral("  AND hd.POSTEDDATE <= ")
            + DateLiteral(date) + (stockID > 0 ? QStringLiteral(" AND ") + AStore + QStringLiteral("=%1").arg(stockID) : QString())
            + (locationID > 0 ? QStringLiteral(" AND sr1.LOCATION_ID=%1").arg(locationID) : QString())
            + (package.isEmpty() ? QString() : QStringLiteral(" AND sr1.PACKAGE LIKE '%1'").arg(LikeLiteral(package)));
    };
    // The columns that make up a lot. The window over the receipts and the grouping of the issues
    // both use them, and they must match the join of tb1 and tb2 below; a column added in one
    // place only would split or merge lots on one side.
    const auto batchKeyIn = [](const QString &AStore) {
        return QStringLiteral("sr1.ITEM_ID, sr1.PACKAGE, ") + AStore + QStringLiteral(", sr1.LOCATION_ID");
    };
    const QString batchKey = batchKeyIn(received);
    // Every receipt line with the values of its lot's first line: a lot received on several
    // lines takes its price, expiry and voucher from the first. A line is worth its quantity at
    // its unit cost, which holds what the purchase spread onto it (the header's discount, the
    // import tax, the transport), where its amount is the goods' price alone.
    const QString firstOf = QStringLiteral("FIRST_VALUE(%1) OVER (PARTITION BY ") + batchKey
        + QStringLiteral(" ORDER BY hd.POSTEDDATE, hd.ID, sr1.ID)");
    // Quantities and prices are brought to base units by RATE, and a line without a conversion row
    // counts at 1. Two boxes of 12 at 60 a box give BASEQTY 24, AMOUNT 120 and UNITCOST 5. The
    // receipts are chosen by their debit account, the issues further down by their credit account,
    // so a transfer line can count in both.
    const QString receiptLines =
        QStringLiteral("SELECT sr1.ITEM_ID, sr1.PACKAGE, ") + received
        + QStringLiteral(" AS STOCK_ID, sr1.LOCATION_ID, ROUND(sr1.QTY * sr1.UNITCOST, %1) AS AMOUNT, "
                         "sr1.QTY * ifnull(uc.RATE, 1) AS BASEQTY, ")
              .arg(CostAmountDecimals)
        + firstOf.arg(QStringLiteral("sr1.EXPIREDDATE")) + QStringLiteral(" AS EXPIREDDATE, ")
        + firstOf.arg(QStringLiteral("sr1.UNITCOST / ifnull(uc.RATE, 1)")) + QStringLiteral(" AS UNITCOST, ")
        + firstOf.arg(QStringLiteral("sr1.SALEPRICE / ifnull(uc.RATE, 1)")) + QStringLiteral(" AS SALEPRICE, ")
        + firstOf.arg(QStringLiteral("uc.UNIT_ID")) + QStringLiteral(" AS UNIT_ID, ")
        + firstOf.arg(QStringLiteral("sr1.INVOICEHEADER_ID")) + QStringLiteral(" AS INVOICEHEADER_ID") + kCrLf
        + QStringLiteral("  FROM tblstockreceive sr1") + kCrLf
        + QStringLiteral("  INNER JOIN tblinvoiceheader hd ON sr1.INVOICEHEADER_ID = hd.ID") + kCrLf
        + QStringLiteral("  LEFT JOIN tblaccount dr ON sr1.DEBITACCOUNT_ID = dr.ID") + kCrLf
        + QStringLiteral("  LEFT JOIN tblunitcalc uc ON sr1.ITEM_ID = uc.ITEM_ID AND sr1.UNIT_ID = uc.UNIT2_ID")
        + kCrLf + QStringLiteral("  WHERE ") + conditionsIn(received) + QStringLiteral(" AND ")
        + GetInventoryAccountCatFilter(QStringLiteral("dr.ACCOUNTCAT_ID"));
    // MAX does not look for the highest price here: FIRST_VALUE has put the same value on each
    // line of the lot, and MAX only satisfies the grouping. A lot of 10 at 5 and then 30 at 7 has
    // UNITCOST 5 from its first line, LOTAMOUNT 260, QTY 40 and the weighted UNITCOST2 6.5.
    const QString tb1 =
        QStringLiteral("SELECT ITEM_ID, PACKAGE, STOCK_ID, LOCATION_ID, MAX(EXPIREDDATE) AS EXPIREDDATE, "
                       "MAX(UNITCOST) AS UNITCOST, MAX(SALEPRICE) AS SALEPRICE, sum(BASEQTY) AS QTY, "
                       "sum(ifnull(AMOUNT, 0)) AS LOTAMOUNT, sum(AMOUNT) / sum(BASEQTY) AS UNITCOST2, "
                       "MAX(UNIT_ID) AS UNIT_ID, MAX(INVOICEHEADER_ID) AS INVOICEHEADER_ID")
        + kCrLf + QStringLiteral("  FROM (") + receiptLines + QStringLiteral(") rl") + kCrLf
        + QStringLiteral("  GROUP BY ITEM_ID, PACKAGE, STOCK_ID, LOCATION_ID");
    // The issues are summed per lot before the join. Joined line by line, a lot would come back
    // once for each of its issues, and its quantity would enter the running sums several times.
    const QString tb2 = QStringLiteral("SELECT sr1.ITEM_ID, sr1.PACKAGE, ") + issued
        + QStringLiteral(" AS STOCK_ID, sr1.LOCATION_ID, sum(sr1.QTY * ifnull(uc.RATE, 1)) AS QTY") + kCrLf
        + QStringLiteral("  FROM tblstockreceive sr1") + kCrLf
        + QStringLiteral("  LEFT JOIN tblinvoiceheader hd ON sr1.INVOICEHEADER_ID = hd.ID") + kCrLf
        + QStringLiteral("  LEFT JOIN tblaccount cr ON sr1.CREDITACCOUNT_ID = cr.ID") + kCrLf
        + QStringLiteral("  LEFT JOIN tblunitcalc uc ON sr1.ITEM_ID = uc.ITEM_ID AND sr1.UNIT_ID = uc.UNIT2_ID")
        + kCrLf + QStringLiteral("  WHERE ") + conditionsIn(issued) + QStringLiteral(" AND ")
        + GetInventoryAccountCatFilter(QStringLiteral("cr.ACCOUNTCAT_ID")) + kCrLf + QStringLiteral("  GROUP BY ")
        + batchKeyIn(issued);
    // A lot without issues finds no row in tb2, and the ifnull keeps its full quantity instead of
    // turning the difference into NULL.
    const QString left = QStringLiteral("tb1.QTY - ifnull(tb2.QTY, 0)");
    // This order drives the running sums and must agree with the final ORDER BY, or the limit on
    // acQTY0 would drop lots that come up early. Package, store and location settle ties between
    // equal expiry dates, so that the sums do not depend on the order the server happens to read.
    const QString order =
        QStringLiteral("ORDER BY tb1.EXPIREDDATE IS NULL, tb1.EXPIREDDATE, tb1.PACKAGE, tb1.STOCK_ID, tb1.LOCATION_ID");
    // acQTY0 is what the lots before this one hold, AC_QTY the same with this lot included. The
    // first lot has no rows before it, so its sum is NULL and is read as 0. Used-up lots are
    // filtered out before the window runs and add nothing. The <=> in the join lets lots without a
    // package or store meet their issues, which = would not do for NULL.
    const QString ib = QStringLiteral("SELECT tb1.*, ") + left + QStringLiteral(" AS QTY_BALANCE, ")
        + QStringLiteral("ifnull(SUM(") + left + QStringLiteral(") OVER (") + order
        + QStringLiteral(" ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS acQTY0, ")
        + QStringLiteral("SUM(") + left + QStringLiteral(") OVER (") + order
        + QStringLiteral(" ROWS UNBOUNDED PRECEDING) AS AC_QTY") + kCrLf + QStringLiteral("  FROM (") + tb1
        + QStringLiteral(") tb1") + kCrLf + QStringLiteral("  LEFT JOIN (") + tb2 + QStringLiteral(") tb2") + kCrLf
        + QStringLiteral("  ON tb1.ITEM_ID = tb2.ITEM_ID AND tb1.PACKAGE <=> tb2.PACKAGE AND tb1.STOCK_ID <=> "
                         "tb2.STOCK_ID AND ifnull(tb1.LOCATION_ID,0) = ifnull(tb2.LOCATION_ID,0)")
        + kCrLf + QStringLiteral("  WHERE ") + left + QStringLiteral(" > 0");
    // The limit on acQTY0 needs this outer level, since a window result cannot be tested in the
    // WHERE of its own SELECT. With 5, 8 and 20 left in three lots and 10 needed, acQTY0 is 0, 5
    // and 13: the first two lots pass and cover the 10. A needed quantity of 0 or less drops the
    // limit and answers each lot with stock.
    return QStringLiteral("SELECT IB.ITEM_ID, IB.UNIT_ID, IB.PACKAGE, IB.EXPIREDDATE, IB.LOCATION_ID, ")
        + QStringLiteral("ifnull(round(IB.QTY_BALANCE,%1), 0) AS BALANCE, round(AC_QTY,%1) AS AC_QTY, ").arg(d)
        + QStringLiteral("INV.MIN_IN_STOCK, INV.MAXRECEIVE, datediff(adddate(IB.EXPIREDDATE, INV.DAYBEFOREXPIRED), "
                         "now()) AS DATEEXPIRE, IB.SALEPRICE, IB.UNITCOST, round(IB.UNITCOST2,9) AS UNITCOST2, "
                         "IB.INVOICEHEADER_ID, IB.LOTAMOUNT, IB.QTY AS LOTQTY")
        + kCrLf + QStringLiteral("FROM (") + ib + QStringLiteral(") IB") + kCrLf
        + QStringLiteral("LEFT JOIN tblinventory INV ON INV.ID = IB.ITEM_ID") + kCrLf
        + QStringLiteral("WHERE IB.ITEM_ID = %1 ").arg(itemID)
        + (needed.Sign() > 0 ? QStringLiteral(" AND round(IB.acQTY0,%1) <").arg(d) + needed.ToString() : QString())
        + kCrLf + QStringLiteral("ORDER BY INV.NAME, IB.EXPIREDDATE IS NULL, IB.EXPIREDDATE, IB.PACKAGE, IB.STOCK_ID, "
                         "IB.LOCATION_ID");
}

void packageBatches(TQorConnection &cnn, int periodID, const QDateTime &date, int itemID, int stockID,
                    int locationID, const QString &package, TCostCover &cover)
{
    const std::unique_ptr<dac::DataSet> rows = cnn.Native().Query(
        packageBatchesSql(periodID, date, itemID, cover.Needed(), stockID, locationID, package));
    const int cInvoice = Column(*rows, "INVOICEHEADER_ID"), cItem = Column(*rows, "ITEM_ID"),
              cBalance = Column(*rows, "BALANCE"), cAmount = Column(*rows, "LOTAMOUNT"),
              cLotQty = Column(*rows, "LOTQTY"), cSale = Column(*rows, "SALEPRICE"), cPackage = Column(*rows, "PACKAGE"),
              cExpire = Column(*rows, "EXPIREDDATE"), cLocation = Column(*rows, "LOCATION_ID");
    // The rows arrive in expiry order, so the cover takes the earliest lots first. The query
    // limits by rounded sums, or not at all when nothing is needed, so Done has to end the loop.
    for (int r = 0; r < rows->RecordCount() && !cover.Done(); ++r) {
        TCostLayer l;
        l.InvoiceID = IntAt(*rows, r, cInvoice);
        l.ItemID = IntAt(*rows, r, cItem);
        l.Qty = l.Balance = DecimalCell(*rows, r, cBalance);
        // The whole lot as one line: its amount over its base quantity is the weighted cost,
        // and a part of it is valued with a single rounding.
        l.UnitCost = DecimalCell(*rows, r, cAmount);
        // Rate is the quantity the lot received, not what is left of it, because UnitCost holds
        // the amount of the whole lot. A lot of 40 bought for 260 with 15 left still costs 260 /
        // 40 = 6.5 a unit; dividing by the balance would raise the cost with each issue.
        l.Rate = DecimalCell(*rows, r, cLotQty);
        l.SalePrice = DecimalCell(*rows, r, cSale);
        l.Package = rows->Cell(r, cPackage).toString();
        l.ExpireDate = DateTimeAt(*rows, r, cExpire);
        l.LocationID = IntAt(*rows, r, cLocation);
        cover.Take(l);
    }
}

} // namespace

void GetCostItems(TQorConnection &AConnection, int APeriodID, int AInvoiceID, const QDateTime &APostedDate,
                  int ACostMethod, int AItemID, const TQorDecimal &AQty, TQorDecimal &ATotal, int &ACount,
                  int AStockID, int ALocationID, const QString &APackage, TCostItemInfoArray &AItems)
{
    // The results are cleared first, so a method outside 1 to 4 answers a zero total and no
    // batches instead of values from an earlier call.
    ATotal = TQorDecimal();
    ACount = 0;
    AItems.clear();
    if (ACostMethod == 1) {
        // Method 1 uses neither AQty nor the store, location and package; it is also the only one
        // that looks at AInvoiceID.
        movingAverageBatch(AConnection, APeriodID, AInvoiceID, APostedDate, AItemID, AItems, ATotal);
    } else if (ACostMethod >= 2 && ACostMethod <= 4) {
        TCostCover cover(AQty);
        // Location and package matter to method 4 alone. Methods 2 and 3 differ only in the end
        // they take from: 3 starts with the newest layer.
        if (ACostMethod == 4)
            packageBatches(AConnection, APeriodID, APostedDate, AItemID, AStockID, ALocationID, APackage, cover);
        else
            receiptBatches(AConnection, APeriodID, APostedDate, ACostMethod == 3, AItemID, AStockID, cover);
        // The total is read before the batches are moved out, as the cover gives up its array in
        // the next step.
        ATotal = cover.Total();
        AItems = std::move(cover.Batches());
    }
    ACount = int(AItems.size());
}

int InsertCostItems(TQorConnection &AConnection, int AInvoiceID, int ALineID, const QDateTime &APostedDate,
                    int AItemID, const TQorDecimal &ADefaultQty, const TCostItemInfoArray &AItems, int ACount,
                    bool ADeleteFirst)
{
    // DeleteCostItems also removes rows of later vouchers and lines of the item, so a caller that
    // sets ADeleteFirst has to work out the costs after this line again. A line without an ID
    // deletes nothing.
    if (ADeleteFirst && ALineID > 0)
        DeleteCostItems(AConnection, AInvoiceID, AItemID, APostedDate, ALineID);
    // ACount may ask for fewer batches than the array holds, and a larger one is cut to its size.
    // With none left the function ends here, since an INSERT needs at least one row.
    const int count = std::min(ACount, int(AItems.size()));
    if (count <= 0)
        return 0;
    QStringList rows;
    for (int i = 0; i < count; ++i) {
        const TCostItemInfo &b = AItems[size_t(i)];
        // A batch with quantity 0, which method 1 gives when the stock is empty, is written with
        // ADefaultQty. Only an exact zero is replaced; a negative quantity is stored as it is.
        rows << CostItemRow(b.FROM_INVOICEHEADER_ID, AItemID, b.QTY.IsZero() ? ADefaultQty : b.QTY, b.COST, AInvoiceID,
                            ALineID);
    }
    TQorQuery q;
    q.SetSQLConnection(&AConnection);
    q.SQL.SetText(InsertCostItemsSql(rows));
    return q.ExecSQL();
}

int DeleteCostItems(TQorConnection &AConnection, int AInvoiceID, int AItemID, const QDateTime &APostedDate,
                    int ALineID)
{
    // The limits apply together: date, voucher ID and line ID must each be at or above the given
    // one. From 5 March and voucher 100, a row of voucher 120 on 7 March goes, while one of
    // voucher 90 on that day stays. Only tblcositems is named before FROM, so the joined headers
    // are not deleted. An ALineID of 0 or less drops the line limit.
    const QString sql = QStringLiteral("DELETE `tblcositems` FROM `tblcositems` INNER JOIN tblinvoiceheader ih")
        + QStringLiteral("  ON `tblcositems`.INVOICEHEADER_ID = ih.ID") + kCrLf + QStringLiteral("WHERE ih.COMPANY_ID = ")
        + QString::number(CurrentCompanyID) + QStringLiteral(" AND ih.POSTEDDATE >= ") + DateLiteral(APostedDate)
        + QStringLiteral(" AND `tblcositems`.INVOICEHEADER_ID >= ") + QString::number(AInvoiceID)
        + QStringLiteral(" AND `tblcositems`.ITEM_ID = ") + IntToSqlStr(quint32(AItemID), false)
        + (ALineID > 0 ? QStringLiteral("  AND `tblcositems`.STOCKRECEIVE_ID >= %1").arg(ALineID) : QString());
    return AConnection.ExecuteDirect(sql);
}

QString GetLastCostBalance(TQorConnection &AConnection, int APeriodID, const QDateTime &APostedDate, int AItemID)
{
    Q_UNUSED(AConnection);
    const int width = 11;
    // The running balance is read from the line that holds the latest key of its item, not from
    // whichever line of the group the server happens to take.
    const QString latest = QStringLiteral("SELECT sr.ITEM_ID, max(concat(ifnull(ih.BILLDATE, ''), lpad(ih.ID,%1,\"0\"), "
                                          "lpad(sr.ID,%1,\"0\"))) AS MIXID")
                               .arg(width)
        + kCrLf + QStringLiteral("FROM tblstockreceive sr") + kCrLf
        + QStringLiteral("INNER JOIN tblinvoiceheader ih ON sr.INVOICEHEADER_ID = ih.ID") + kCrLf
        + QStringLiteral("INNER JOIN tblinventory it ON sr.ITEM_ID = it.ID") + kCrLf
        + GetAccountJoinSql(QStringLiteral("sr.DEBITACCOUNT_ID"), QStringLiteral("LEFT"), QStringLiteral("dr"),
                            QStringLiteral("catdr"))
        + kCrLf + QStringLiteral("WHERE") + kCrLf
        // Periods are shared by the companies of a database: the working company's lines alone.
        + QStringLiteral("  ih.COMPANY_ID = %1 AND").arg(CurrentCompanyID) + kCrLf
        + (APeriodID > 0 ? QStringLiteral("  ih.PERIOD_ID = %1 AND").arg(APeriodID) + kCrLf : QString())
        + QStringLiteral("  ih.POSTEDDATE <= ") + DateLiteral(APostedDate) + QStringLiteral(" AND") + kCrLf
        + QStringLiteral("  sr.FLAT IS NULL AND ") + kCrLf
        + (AItemID > 0 ? QStringLiteral("  sr.ITEM_ID = %1 AND").arg(AItemID) + kCrLf : QString())
        + QStringLiteral("  ") + GetInventoryAccountCatFilter(QStringLiteral("dr.ACCOUNTCAT_ID")) + kCrLf
        + QStringLiteral("GROUP BY") + kCrLf + QStringLiteral("  sr.ITEM_ID");
    return QStringLiteral("SELECT lb.ITEM_ID,lsr.QTY_BALANCE, lsr.COST_BALANCE, lb.MIXID") + kCrLf
        + QStringLiteral("FROM (") + latest + QStringLiteral(") lb") + kCrLf
        + QStringLiteral("INNER JOIN tblstockreceive lsr ON lsr.ID = CAST(RIGHT(lb.MIXID, %1) AS UNSIGNED)").arg(width);
}
