/*
 * Builds the SQL fragments that cost recalculation shares and turns their rows into cost layers
 * and running balances. For layered costing, LayersSelect writes a query of what came into stock,
 * TLayerReader turns each row into a layer with the quantities taken from its voucher, and
 * LayTakenByVoucher settles those quantities into balances; ReadLayers runs the three in that
 * order. For moving average, ReadRunningBalance finds the last line that meets a condition and
 * RunningBalanceAt works out its balance. Cost items go back to the database through CostItemRow
 * and InsertCostItemsSql, whose texts must agree on column order. The small condition builders
 * return text that starts with AND, or nothing, so they can be appended to a WHERE that already
 * has a condition.
 */
#include "db/QorCostSql.h"
#include "util/QorMessageTypes.h"

#include "db/QorDBUtils.h"
#include "db/QorStoreSides.h"
#include "platform/core/QorError.h"
#include "util/SqlGuards.h"

#include <map>
#include <tuple>

namespace qorcost {

namespace {


} // namespace

// Gives no condition while approval is switched off, so vouchers of whatever status then count.
QString ApprovedOnly(const QString &AHeader)
{
    return UseTransApproval ? QStringLiteral(" AND %1.STATUS_ID = 3").arg(AHeader) : QString();
}

// The wildcards are escaped before SqlEscape prepares the text for a string literal; the other way
// round, the backslashes SqlEscape may add would be escaped again as if they were part of the
// text. The backslash is escaped too, or one typed by the user would join with the next character.
// So 5%_a becomes 5\%\_a before SqlEscape sees it.
QString LikeLiteral(const QString &AText)
{
    QString pattern;
    pattern.reserve(AText.size() + 4);
    for (const QChar c : AText) {
        if (c == u'\\' || c == u'%' || c == u'_')
            pattern += u'\\';
        pattern += c;
    }
    return SqlEscape(pattern);
}

// A period of 0 or less means no limit by period, not a search for vouchers without one.
QString InPeriod(const QString &AHeader, int APeriodID)
{
    return APeriodID > 0 ? QStringLiteral(" AND %1.PERIOD_ID = %2").arg(AHeader).arg(APeriodID) : QString();
}

QString DateLiteral(const QDateTime &ADate) { return DateToSqlStr(ADate, true); }

// An ID of 0 or less drops the condition altogether, so this cannot be used to find rows whose
// column is 0 or NULL.
QString IdEquals(const QString &AColumn, int AID)
{
    return AID > 0 ? QStringLiteral(" AND %1 = %2").arg(AColumn).arg(AID) : QString();
}

// The outer parentheses let callers put AND or NOT in front of the whole test. A NULL sign reads
// as 1 and a NULL amount as 0, so neither makes a line a return.
QString ReturnedToSupplier(const QString &AHeader, const QString &ALine)
{
    // The purchase invoice's own row, whose lines taken back carry the sign -1; or a stock issue
    // of goods given back to the supplier (type 3) at a price.
    return QStringLiteral("((%1.SCREENTYPE_ID = 1 AND ifnull(%2.`ABS`, 1) < 0) OR (%1.SCREENTYPE_ID = 6 AND "
                          "%1.TRANSTYPE_ID = 3 AND ifnull(%2.ITEMSAMOUNT, 0) <> 0))")
        .arg(AHeader, ALine);
}

// LayersSelect compares this value with a layer's SOURCE_ID by plain equality, so a return whose
// ORDERHEADER_ID is NULL matches no purchase and shows only in the total taken.
QString ReturnedPurchaseSql(const QString &AHeader, const QString &ALine)
{
    // A stock voucher's line names an order there, never a purchase.
    return QStringLiteral("IF(%1.SCREENTYPE_ID = 1, %2.ORDERHEADER_ID, 0)").arg(AHeader, ALine);
}

// NULL becomes 0, which the callers' ID conditions treat as none. The value is narrowed to int, so
// the column has to hold numbers that fit.
int IntAt(const dac::DataSet &ARows, int ARow, int ACol)
{
    const QVariant &v = ARows.Cell(ARow, ACol);
    return v.isNull() ? 0 : int(v.toLongLong());
}

// NULL gives an invalid QDateTime, and a column that holds a date without a time is read as
// midnight of that day.
QDateTime DateTimeAt(const dac::DataSet &ARows, int ARow, int ACol)
{
    const QVariant &v = ARows.Cell(ARow, ACol);
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

// Throws on a missing column, so a SELECT changed without its reader stops the calculation instead
// of filling a field from the wrong place.
int Column(const dac::DataSet &ARows, const char *AName)
{
    const int i = ARows.FindFieldIndex(QString::fromLatin1(AName));
    if (i < 0)
        throw qor::Error(QStringLiteral("Kết quả truy vấn giá vốn thiếu cột %1.").arg(QString::fromLatin1(AName)));
    return i;
}

// Returns the query in parts so that the caller can add its own paging or scratch table around
// them. The quantities taken are summed per voucher, item and store, then joined to each layer, so
// they repeat: with lines of 10 and 5 on one voucher and 12 taken, both rows say TAKEN 12. They
// must therefore be spread by LayTakenByVoucher, never subtracted row by row.
TSelectParts LayersSelect(const TLayerQuery &AQuery)
{
    // The caller's condition is reused in the subqueries on cost items by swapping the table name
    // in its text, so its item column has to be written with the tblstockreceive. prefix; an alias
    // would not be found there.
    QString takenItem = AQuery.ItemCondition;
    takenItem.replace(QStringLiteral("tblstockreceive."), QStringLiteral("tblcositems."));
    // The credit account is left joined and may be missing, which can make the filter NULL. NOT
    // NULL is still NULL and would drop the receipt; with ifnull it becomes NOT 0 and the receipt
    // stays. The negated test also keeps the two halves of the union apart, since a line credited
    // to an inventory account belongs to the transfers.
    const QString isInventory = QStringLiteral("ifnull(%1, 0)");
    // A line left out here neither takes from a layer nor, when it is a transfer, brings one to
    // the receiving store. Both uses must stay together, or goods would be in two stores or in
    // none.
    const auto leaveOut = [&](const QString &AHeader, const QString &ALine) {
        return AQuery.LeaveOutTakenBy ? QStringLiteral(" AND NOT (") + AQuery.LeaveOutTakenBy(AHeader, ALine) + u')'
                                      : QString();
    };
    // What the counted issues already took, per receipt voucher, item and the store the issue
    // took its goods from: an issue line that no longer counts (set aside, not approved) gives
    // its goods back; a transfer takes from the store it moves the goods out of. The returns to
    // the supplier among them, also per purchase they name, in a second table.
    const auto takenBy = [&](const QString &AColumn, const QString &ACondition) {
        // The GROUP BY names the store by its position, 3, and the extra column by 4. AColumn must
        // therefore be one column ending in a comma, and a column added before the store would
        // change the grouping. The company and period are tested on the receipt's voucher, while
        // approval and leaving out are tested on the issue's.
        return QStringLiteral("SELECT tblcositems.FROM_INVOICEHEADER_ID, tblcositems.ITEM_ID, ")
            + IssuingStoreSql(QStringLiteral("sr"), QStringLiteral("ihs")) + QStringLiteral(" AS STOCK_ID, ") + AColumn
            + QStringLiteral("SUM(tblcositems.QTY) AS QTY") + kCrLf + QStringLiteral("  FROM tblcositems") + kCrLf
            + QStringLiteral("  INNER JOIN tblinvoiceheader ON tblinvoiceheader.ID = tblcositems.FROM_INVOICEHEADER_ID")
            + kCrLf + QStringLiteral("  INNER JOIN tblstockreceive sr ON sr.ID = tblcositems.STOCKRECEIVE_ID") + kCrLf
            + QStringLiteral("  INNER JOIN tblinvoiceheader ihs ON ihs.ID = sr.INVOICEHEADER_ID") + kCrLf
            + QStringLiteral("  WHERE tblinvoiceheader.COMPANY_ID = %1").arg(CurrentCompanyID)
            + InPeriod(QStringLiteral("tblinvoiceheader"), AQuery.PeriodID) + takenItem
            + QStringLiteral(" AND sr.FLAT IS NULL") + ApprovedOnly(QStringLiteral("ihs"))
            + leaveOut(QStringLiteral("ihs"), QStringLiteral("sr")) + ACondition + kCrLf
            + QStringLiteral("  GROUP BY tblcositems.FROM_INVOICEHEADER_ID, tblcositems.ITEM_ID, 3")
            + (AColumn.isEmpty() ? QString() : QStringLiteral(", 4"));
    };
    // The returns in takenBack are also part of this total, so the two must not be added up. If 7
    // units were taken and 2 of them went back naming purchase 40, TAKEN is 7, and TAKENBACK is 2
    // on the layers whose SOURCE_ID is 40.
    const QString taken = takenBy(QString(), QString());
    const QString takenBack =
        takenBy(ReturnedPurchaseSql(QStringLiteral("ihs"), QStringLiteral("sr")) + QStringLiteral(" AS SOURCE_ID, "),
                QStringLiteral(" AND ") + ReturnedToSupplier(QStringLiteral("ihs"), QStringLiteral("sr")));
    // The condition on inv.COS_ID below needs this join, so both hang on the same flag.
    const QString layeredJoin = AQuery.LayeredItemsOnly
        ? QStringLiteral("  INNER JOIN tblinventory inv ON inv.ID = tblstockreceive.ITEM_ID") + kCrLf
        : QString();
    // Shared by both halves of the union, which is why each of them must use these two table names
    // without an alias.
    const QString counted = QStringLiteral("  WHERE tblinvoiceheader.COMPANY_ID = %1").arg(CurrentCompanyID)
        + InPeriod(QStringLiteral("tblinvoiceheader"), AQuery.PeriodID) + AQuery.ItemCondition
        + (AQuery.LayeredItemsOnly ? QStringLiteral(" AND inv.COS_ID IN (2,3)") : QString())
        + QStringLiteral(" AND tblstockreceive.FLAT IS NULL") + ApprovedOnly(QStringLiteral("tblinvoiceheader"));
    // A union matches columns by position, so both halves are built from the same pieces in the
    // same order; the two places stand for the source voucher and the store, which each half works
    // out its own way.
    const QString lineColumns = QStringLiteral("tblstockreceive.ID, tblstockreceive.INVOICEHEADER_ID, %1 AS SOURCE_ID, "
                                               "tblstockreceive.ITEM_ID, %2 AS STOCK_ID, tblinvoiceheader.POSTEDDATE, ");
    // An opening line the carry-over wrote names the purchase its layer came with.
    const QString receiptSource =
        QStringLiteral("IF(tblinvoiceheader.TRANSTYPE_ID = 9 AND tblstockreceive.ORDERHEADER_ID > 0, "
                       "tblstockreceive.ORDERHEADER_ID, tblstockreceive.INVOICEHEADER_ID)");
    // QTY is in base units in both halves, but UNITCOST goes with RATE. A receipt of 3 boxes of 12
    // at 120 a box gives QTY 36, UNITCOST 120 and RATE 12; the same goods moved by a transfer give
    // QTY 36, UNITCOST 10 and RATE 1. PART is 0 for receipts and tells apart the pieces of one
    // transfer line.
    const QString lotColumns = QStringLiteral("tblstockreceive.PACKAGE AS PACKAGE, tblstockreceive.EXPIREDDATE, "
                                              "tblstockreceive.LOCATION_ID, tblstockreceive.SALEPRICE, ");
    // The receipts, in their own store.
    const QString receipts = QStringLiteral("  SELECT ")
        + (AQuery.ReceiptsFromLines ? QStringLiteral("STRAIGHT_JOIN ") : QString())
        + lineColumns.arg(receiptSource, QStringLiteral("tblstockreceive.STOCK_ID"))
        + QStringLiteral("tblstockreceive.QTY*ifnull(uc.RATE,1) AS QTY, tblstockreceive.UNITCOST, ") + lotColumns
        + QStringLiteral("ifnull(uc.RATE,1) AS RATE, 0 AS PART") + kCrLf + QStringLiteral("  FROM tblstockreceive") + kCrLf
        + QStringLiteral("  INNER JOIN tblinvoiceheader ON tblinvoiceheader.ID = tblstockreceive.INVOICEHEADER_ID")
        + kCrLf + layeredJoin
        + QStringLiteral("  LEFT JOIN tblunitcalc AS uc ON tblstockreceive.ITEM_ID = uc.ITEM_ID AND "
                         "tblstockreceive.UNIT_ID = uc.UNIT2_ID")
        + kCrLf + QStringLiteral("  ") + GetAccountJoinSql(QStringLiteral("tblstockreceive.DEBITACCOUNT_ID"), QStringLiteral("LEFT"))
        + kCrLf + QStringLiteral("  LEFT JOIN tblaccount rcr ON rcr.ID = tblstockreceive.CREDITACCOUNT_ID") + kCrLf + counted
        + QStringLiteral(" AND tblaccountcat.ID >= 23 AND tblaccountcat.ID <= 26 AND NOT ")
        + isInventory.arg(GetInventoryAccountCatFilter(QStringLiteral("rcr.ACCOUNTCAT_ID")));
    // What the transfers brought, in the store they brought it to: each part at the quantity
    // and cost per base unit it left its store with.
    const QString transfers = QStringLiteral("  SELECT ")
        + lineColumns.arg(QStringLiteral("tblstockreceive.INVOICEHEADER_ID"),
                          ReceivingStoreSql(QStringLiteral("tblstockreceive"), QStringLiteral("tblinvoiceheader")))
        + QStringLiteral("moved.QTY, moved.UNITCOST, ") + lotColumns + QStringLiteral("1 AS RATE, moved.ID AS PART") + kCrLf
        + QStringLiteral("  FROM tblcositems moved") + kCrLf
        + QStringLiteral("  INNER JOIN tblstockreceive ON tblstockreceive.ID = moved.STOCKRECEIVE_ID") + kCrLf
        + QStringLiteral("  INNER JOIN tblinvoiceheader ON tblinvoiceheader.ID = tblstockreceive.INVOICEHEADER_ID")
        + kCrLf + layeredJoin + QStringLiteral("  INNER JOIN tblaccount tdr ON tdr.ID = tblstockreceive.DEBITACCOUNT_ID")
        + kCrLf + QStringLiteral("  INNER JOIN tblaccount tcr ON tcr.ID = tblstockreceive.CREDITACCOUNT_ID") + kCrLf + counted
        + QStringLiteral(" AND ") + GetInventoryAccountCatFilter(QStringLiteral("tdr.ACCOUNTCAT_ID"))
        + QStringLiteral(" AND ") + GetInventoryAccountCatFilter(QStringLiteral("tcr.ACCOUNTCAT_ID"))
        + leaveOut(QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"));
    // TLayerReader looks these columns up by name, so a renamed one must be changed there too. A
    // layer nothing was taken from has no joined row, hence the IFNULL.
    TSelectParts parts;
    parts.Columns = QStringLiteral("L.ID, L.INVOICEHEADER_ID, L.SOURCE_ID, L.ITEM_ID, L.STOCK_ID, L.POSTEDDATE, L.QTY, "
                                   "L.UNITCOST, L.PACKAGE, L.EXPIREDDATE, L.LOCATION_ID, L.SALEPRICE, L.RATE, "
                                   "IFNULL(TCOST.QTY, 0) AS TAKEN, IFNULL(TBACK.QTY, 0) AS TAKENBACK");
    // Stores are compared with <=> because either side may be NULL; with plain = the goods taken
    // from a layer without a store would be missed and the layer would look full. The store filter
    // stands outside the union because a transfer's store is computed inside it.
    parts.FromWhere = QStringLiteral("FROM (") + kCrLf + receipts + kCrLf + QStringLiteral("  UNION ALL") + kCrLf
        + transfers + kCrLf + QStringLiteral(") L") + kCrLf + QStringLiteral("LEFT OUTER JOIN (") + taken
        + QStringLiteral(") TCOST ON L.INVOICEHEADER_ID = TCOST.FROM_INVOICEHEADER_ID AND L.ITEM_ID = TCOST.ITEM_ID "
                         "AND L.STOCK_ID <=> TCOST.STOCK_ID")
        + kCrLf + QStringLiteral("LEFT OUTER JOIN (") + takenBack
        + QStringLiteral(") TBACK ON L.INVOICEHEADER_ID = TBACK.FROM_INVOICEHEADER_ID AND L.ITEM_ID = TBACK.ITEM_ID "
                         "AND L.STOCK_ID <=> TBACK.STOCK_ID AND L.SOURCE_ID = TBACK.SOURCE_ID")
        + (AQuery.StockID > 0 ? kCrLf + QStringLiteral("WHERE L.STOCK_ID = %1").arg(AQuery.StockID) : QString());
    // One item's layers come together, oldest first, and the IDs and PART settle ties, so that
    // equal dates give the same order on each run. LayTakenByVoucher depends on this order.
    parts.Order = QStringLiteral("L.ITEM_ID, L.POSTEDDATE, L.INVOICEHEADER_ID, L.ID, L.PART");
    return parts;
}

// Finds the positions once instead of for each row. The reader fits only row sets with the same
// column layout: a page TCostRows reads from its scratch table starts with the extra column N,
// which moves the others by one.
TLayerReader::TLayerReader(const dac::DataSet &ARows)
    : FID(Column(ARows, "ID")), FInvoice(Column(ARows, "INVOICEHEADER_ID")), FSource(Column(ARows, "SOURCE_ID")),
      FItem(Column(ARows, "ITEM_ID")), FStock(Column(ARows, "STOCK_ID")), FDate(Column(ARows, "POSTEDDATE")),
      FQty(Column(ARows, "QTY")),
      FCost(Column(ARows, "UNITCOST")), FPackage(Column(ARows, "PACKAGE")), FExpire(Column(ARows, "EXPIREDDATE")),
      FLocation(Column(ARows, "LOCATION_ID")), FSale(Column(ARows, "SALEPRICE")), FRate(Column(ARows, "RATE")),
      FTaken(Column(ARows, "TAKEN")), FTakenBack(Column(ARows, "TAKENBACK"))
{
}

// Leaves Balance unset: it is known only after LayTakenByVoucher has seen the voucher's other
// layers.
TCostLayer TLayerReader::Read(const dac::DataSet &ARows, int ARow, TLayerTaken &ATaken) const
{
    TCostLayer l;
    l.LineID = IntAt(ARows, ARow, FID);
    l.InvoiceID = IntAt(ARows, ARow, FInvoice);
    l.SourceID = IntAt(ARows, ARow, FSource);
    l.ItemID = IntAt(ARows, ARow, FItem);
    l.StockID = IntAt(ARows, ARow, FStock);
    l.PostedDate = DateTimeAt(ARows, ARow, FDate);
    l.Qty = DecimalCell(ARows, ARow, FQty);
    l.UnitCost = DecimalCell(ARows, ARow, FCost);
    l.Package = ARows.Cell(ARow, FPackage).toString();
    l.ExpireDate = DateTimeAt(ARows, ARow, FExpire);
    l.LocationID = IntAt(ARows, ARow, FLocation);
    l.SalePrice = DecimalCell(ARows, ARow, FSale);
    l.Rate = DecimalCell(ARows, ARow, FRate);
    // These two figures belong to the voucher, item and store as a whole, not to this one line.
    ATaken.All = DecimalCell(ARows, ARow, FTaken);
    ATaken.Back = DecimalCell(ARows, ARow, FTakenBack);
    return l;
}

// ATaken[i] belongs to ALayers[i], so the two must run in parallel, and the layers must already be
// in posting order. Of the layers, only Balance is changed.
void LayTakenByVoucher(std::span<TCostLayer> ALayers, std::span<const TLayerTaken> ATaken, bool AFromNewest)
{
    // The layers of one voucher, item and store, in posting order; the lines of a voucher may
    // alternate between stores.
    std::map<std::tuple<int, int, int>, std::vector<size_t>> groups;
    // Indices are pushed in ascending order, so each group keeps the posting order. Lines of one
    // voucher and item in stores 1, 2, 1 give the groups {0, 2} and {1}. A layer without a store
    // was read as store 0 and forms a group of its own.
    for (size_t i = 0; i < ALayers.size(); ++i)
        groups[{ALayers[i].InvoiceID, ALayers[i].ItemID, ALayers[i].StockID}].push_back(i);
    for (const auto &[key, indices] : groups) {
        // LayTakenOnVoucher works on one unbroken run, while the group's layers may lie scattered,
        // so they are copied together and the balances are copied back by index.
        std::vector<TCostLayer> run;
        std::vector<TLayerTaken> taken;
        run.reserve(indices.size());
        taken.reserve(indices.size());
        for (size_t i : indices) {
            run.push_back(ALayers[i]);
            taken.push_back(ATaken[i]);
        }
        LayTakenOnVoucher(run, taken, AFromNewest);
        for (size_t k = 0; k < indices.size(); ++k)
            ALayers[indices[k]].Balance = run[k].Balance;
    }
}

// Holds the whole result in memory, so the query should be narrowed by item, period or store where
// the stock is large. AFromNewest is passed on to the spreading and does not change the order of
// the layers returned.
std::vector<TCostLayer> ReadLayers(TQorConnection &AConnection, const TLayerQuery &AQuery, bool AFromNewest)
{
    const TSelectParts parts = LayersSelect(AQuery);
    const std::unique_ptr<dac::DataSet> rows = AConnection.Native().Query(
        QStringLiteral("SELECT ") + parts.Columns + kCrLf + parts.FromWhere + kCrLf + QStringLiteral("ORDER BY ")
        + parts.Order);
    const TLayerReader reader(*rows);
    std::vector<TCostLayer> layers;
    std::vector<TLayerTaken> taken;
    for (int r = 0; r < rows->RecordCount(); ++r) {
        // The entry is added first because Read fills it in place; growing both lists in step
        // keeps their indices paired.
        taken.emplace_back();
        layers.push_back(reader.Read(*rows, r, taken.back()));
    }
    LayTakenByVoucher(layers, taken, AFromNewest);
    return layers;
}

// Takes the balance stored on the line or, where that is NULL, starts from the line alone,
// converted to base units: QTY 2, UNITCOST 60 and RATE 12 give 24 units at 5. Quantity and cost
// fall back separately, and a stored 0 is a real balance, not a missing one.
TAverageState RunningBalanceAt(const dac::DataSet &ARows, int ARow)
{
    const TQorDecimal rate = DecimalCell(ARows, ARow, Column(ARows, "RATE"));
    // The rate divides the cost below, so 0 is replaced by 1.
    const TQorDecimal r = rate.IsZero() ? TQorDecimal(1) : rate;
    const int cQtyBalance = Column(ARows, "QTY_BALANCE"), cCostBalance = Column(ARows, "COST_BALANCE");
    const TQorDecimal qty = ARows.Cell(ARow, cQtyBalance).isNull()
        ? TQorDecimal::Mul(DecimalCell(ARows, ARow, Column(ARows, "QTY")), r)
        : DecimalCell(ARows, ARow, cQtyBalance);
    const TQorDecimal cost = ARows.Cell(ARow, cCostBalance).isNull()
        ? TQorDecimal::Div(DecimalCell(ARows, ARow, Column(ARows, "UNITCOST")), r)
        : DecimalCell(ARows, ARow, cCostBalance);
    return TAverageState{qty, cost};
}

// AConditions is the whole WHERE, written on the aliases ih and i without a leading AND, and must
// not be empty. When no line matches, the answer is false and the output arguments keep the values
// the caller gave them.
bool ReadRunningBalance(TQorConnection &AConnection, const QString &AConditions, TQorDecimal &AQty,
                        TQorDecimal &ACost, int &AInvoiceID)
{
    // The descending sort makes the latest line the first row. On equal dates the higher
    // SCREENTYPE_ID counts as later, then the higher voucher and line ID; a walk that goes on from
    // this balance has to post in the same order, or it would start from the wrong line.
    const QString sql =
        QStringLiteral("SELECT STRAIGHT_JOIN ih.POSTEDDATE, i.INVOICEHEADER_ID, i.ID, i.ITEM_ID, i.QTY, i.UNITCOST, "
                       "ifnull(uc.RATE, 1) AS RATE, i.QTY_BALANCE, i.COST_BALANCE")
        + kCrLf + QStringLiteral("FROM tblstockreceive i") + kCrLf
        + QStringLiteral("INNER JOIN tblinvoiceheader ih ON i.INVOICEHEADER_ID = ih.ID") + kCrLf
        + QStringLiteral("LEFT JOIN tblunitcalc AS uc ON i.ITEM_ID = uc.ITEM_ID AND i.UNIT_ID = uc.UNIT2_ID") + kCrLf
        + QStringLiteral("WHERE ") + AConditions + kCrLf
        + QStringLiteral("ORDER BY ih.POSTEDDATE DESC, ih.SCREENTYPE_ID DESC, i.INVOICEHEADER_ID DESC, i.ID DESC")
        + kCrLf + QStringLiteral("LIMIT 0, 1");
    const std::unique_ptr<dac::DataSet> rows = AConnection.Native().Query(sql);
    if (rows->IsEmpty())
        return false;
    const TAverageState o = RunningBalanceAt(*rows, 0);
    AQty = o.Qty;
    ACost = o.Cost;
    AInvoiceID = IntAt(*rows, 0, Column(*rows, "INVOICEHEADER_ID"));
    return true;
}

// The values follow the column list of InsertCostItemsSql, so the two change together.
// LayersSelect reads a transfer's cost items back with RATE 1, so quantity and cost must be given
// per base unit. The IDs are cast to unsigned and must not be negative.
QString CostItemRow(int AFromInvoiceID, int AItemID, const TQorDecimal &AQty, const TQorDecimal &ACost,
                    int AInvoiceID, int ALineID)
{
    return u'(' + IntToSqlStr(quint32(AFromInvoiceID), false) + u',' + IntToSqlStr(quint32(AItemID), false) + u','
        + AQty.ToString() + u',' + ACost.ToString() + u',' + IntToSqlStr(quint32(AInvoiceID), false) + u','
        + IntToSqlStr(quint32(ALineID), false) + u')';
}

// Needs at least one row from CostItemRow, since VALUES with nothing after it is not valid SQL.
// The rows go in as one statement, so the caller decides how long it gets.
QString InsertCostItemsSql(const QStringList &ARows)
{
    return QStringLiteral("INSERT INTO `%1` (`FROM_INVOICEHEADER_ID`, `ITEM_ID`, `QTY`, `UNITCOST`, "
                          "`INVOICEHEADER_ID`, `STOCKRECEIVE_ID`) VALUES %2")
        .arg(QStringLiteral("tblcositems"), ARows.join(u','));
}

} // namespace qorcost
