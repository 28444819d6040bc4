/*
 * Works out stock, cost and price for the goods lines of a voucher grid, and builds the stock
 * messages shown to the user. The engine keeps a line's facts in the TQorItemInfo attached to its
 * item cell: LoadItemInfo fills it from the goods card, LoadLotBalance or ApplyPickedRow adds the
 * lot's cost, price and balance, and CalcLineIssueCost derives the cost of the issued quantity,
 * splitting the line when several batches supply it. LoadItemInfo has to come first, because the
 * lot steps read the costing method and the second unit it stores. Connection must be set before
 * the engine's database steps, which dereference it unchecked. The free functions keep no state
 * and take all they need as arguments.
 */
#include "catalogs/vouchers/QorVoucherLines.h"

#include "shell/QorLookupBalances.h"
#include <QHash>

#include "controls/QorGridLookupLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorCardDetailsCopy.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "util/SqlGuards.h"
#include "util/QorUtilsDates.h"

// AOld is the quantity this line already holds in stored data, so it is added back to the balance
// before comparing. On hand 10, old 0, minimum 5 and quantity 8 give Over = -2 and ShortBy = 8 - 5
// = 3. Over is negative while stock remains, so only a value above 0 means an over-issue.
TIssueCheck CheckIssueQuantity(double AQty, double AOnHand, double AOld, double AMinimum)
{
    TIssueCheck check;
    check.Over = AQty - (AOnHand + AOld);
    // The two warnings exclude each other: ShortBy is worked out only when the stock covers the
    // issue. Issuing exactly what is there gives Over = 0 and still comes through here.
    if (check.Over <= 0) {
        const double floor = AOnHand - AMinimum + AOld;
        check.ShortBy = AQty > floor ? AQty - floor : 0;
    }
    return check;
}

// Lines drawing on the same item, package and store list share one balance, so two lines that each
// fit can still be short together. With 10 on hand and two lines of 6 at rate 1, the first passes
// at 6 and the second is reported at 12, over by 2. The search stops at the first line that
// crosses the balance.
TShortIssuedLine FindShortIssuedLine(TQorConnection &AConnection, int APeriodID, const QDateTime &ADate,
                                     const std::vector<TIssuedLine> &ALines)
{
    // Running totals of one group, in the unit of the balance: Issued grows by quantity times
    // rate, Stored by what the lines already had saved.
    struct Group
    {
        double OnHand = 0;
        double Issued = 0;
        double Stored = 0;
    };
    QHash<QString, Group> groups;
    for (const TIssuedLine &line : ALines) {
        if (line.ItemID <= 0)
            continue;
        // The package and store texts go in through one two-argument arg call, so a percent sign
        // inside a package name is not taken for a placeholder.
        const QString key = QStringLiteral("%1|%2|%3").arg(line.ItemID).arg(line.Package, line.StockIDs);
        auto group = groups.find(key);
        if (group == groups.end()) {
            // The balance is read once, when a group first appears; later lines of the group reuse
            // it and cost no further query. An invalid date is passed as a null pointer.
            Group fresh;
            fresh.OnHand = GetItemBalanceQty(AConnection, APeriodID, line.ItemID, ADate.isValid() ? &ADate : nullptr, 0,
                                             line.Package, line.StockIDs);
            group = groups.insert(key, fresh);
        }
        // A line without a rate counts as rate 1, which also keeps the division below from
        // dividing by zero.
        const double rate = line.Rate != 0 ? line.Rate : 1;
        group->Issued += line.Qty * rate;
        group->Stored += line.StoredBase;
        // Only the lines up to this one are counted, so the result depends on line order as well
        // as on the totals.
        const double over = group->Issued - (group->OnHand + group->Stored);
        // The small tolerance keeps rounding in sums such as 0.1 + 0.2 from counting as a
        // shortage. The excess goes back into the line's own unit: 20 on hand and 2 boxes of 12 is
        // over by 4, reported as 4 / 12 of a box.
        if (over > 1e-9)
            return {line.Row, over / rate};
    }
    return {};
}

// Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads 0.3, and trailing zeros are
// dropped. The decimal sign is a point whatever the locale, and very large or very small values
// switch to exponent form.
QString StockNumberText(double AValue)
{
    return QString::number(AValue, 'g', 15);
}

// AOver is printed as given, next to AUnit, with no conversion, so the caller must pass it already
// in that unit. The same holds for the other texts below that take a unit.
QString OverIssueQuestion(double AOver, const QString &AUnit)
{
    return QStringLiteral("Bạn đã xuất vượt số tồn kho là: ") + StockNumberText(AOver) + u' ' + AUnit +
           QStringLiteral("\r\nNếu bạn vẫn muốn thực hiện, giá vốn của bạn có thể bị sai và bạn cần làm phiếu nhập kho bổ "
                          "sung với ngày nhập phải <= ngày xuất kho của chứng từ này.\r\n(*) Bạn phải nhập số lượng <= số "
                          "tồn.");
}

QString OverIssueComment(double AOver, const QString &AUnit)
{
    return QStringLiteral("Vượt tồn kho là: ") + StockNumberText(AOver) + u' ' + AUnit +
           QStringLiteral("\r\nXuất âm sẽ làm giá vốn tính sai.");
}

// The bare statement, kept apart so that SafetyStockMessage can add its advice to the same
// wording.
QString SafetyStockText(double AShortBy, const QString &AUnit)
{
    return QStringLiteral("Số lượng tồn kho thấp hơn quy định là: ") + StockNumberText(AShortBy) + u' ' + AUnit;
}

QString SafetyStockMessage(double AShortBy, const QString &AUnit)
{
    return SafetyStockText(AShortBy, AUnit) +
           QStringLiteral("\r\nBạn nên đặt hàng thêm để đảm bảo số lượng cho lần xuất tiếp theo.");
}

// ARoom is the room left below the maximum and is negative once that is exceeded; the sign is
// dropped because the sentence already says the order is over.
QString MaximumStockQuestion(double ARoom, const QString &AUnit)
{
    return QStringLiteral("Bạn đã đặt hàng vượt số tồn kho tối đa là: ") + StockNumberText(std::abs(ARoom)) + u' ' +
           AUnit + QStringLiteral("\r\nBạn có muốn nhập lại không?");
}

QString StockOnHandComment(double AQty)
{
    QString text = QStringLiteral("Tồn kho là: ") + StockNumberText(AQty);
    // A zero balance may only mean that no store or date has been chosen yet, so the text adds
    // that hint.
    if (AQty == 0)
        text += QStringLiteral("\r\nSố lượng Tồn kho phụ thuộc vào việc chọn Kho và Ngày CT.");
    return text;
}

// A scanned text is the code, a hyphen, then the batch: "SP01-L05" gives "SP01" here and "L05"
// from ScannedBatch. Without a hyphen the whole text is the code and the batch is empty. Anything
// after a second hyphen is ignored by both.
QString ScannedCode(const QString &AText)
{
    return AText.section(u'-', 0, 0);
}

QString ScannedBatch(const QString &AText)
{
    return AText.section(u'-', 1, 1);
}

void SetUpBarcodeLookup(TQorSQLLookup &ALookup, TQorConnection *AConnection, const TQorCardDetails &AGoods,
                        bool ABatchList)
{
    ALookup.SetConnection(AConnection);
    ALookup.SetCardType(ctInventory);
    // The copy replaces the whole of CardDetails, so the card type has to be set again after it,
    // and the batch list settings must follow it too.
    ALookup.CardDetails = CopyCardDetails(AGoods, false);
    ALookup.CardDetails.CardType = ctInventory;
    if (ABatchList) {
        ALookup.CardDetails.CardColumns = {};
        ALookup.CardDetails.ListViewColIndexes = QStringLiteral("2,3,4,6,7,8,9");
        // Asks for the picked row to come back as a list of values; TakePickedValues ignores
        // ArrayResult unless this flag is set.
        ALookup.CardDetails.HasArrayResult = true;
    }
    ALookup.SetSQL(GoodsLookupSql(AConnection, true));
    ALookup.CodeFieldIndex = 1;
    ALookup.DisplayFieldIndex = 1;
    // Scanners read the maker's barcode printed on the goods, unless the company labels its goods
    // with their own codes.
    ALookup.BarcodeFieldName = SessionFlag(lrBarcodeIsCode) ? QString() : QStringLiteral("CODEMAKER");
    ALookup.UsedBarCode = true;
    ALookup.UpdateItemsLater = true;
    ALookup.EnableCheck = true;
    ALookup.SetEnableSQLLookup(true);
}

// ------------------------------------------------------------------------------------------------

TVoucherLineEngine::TVoucherLineEngine(TQorItemsGrid *AGrid, const TVoucherLineColumns &AColumns, bool &ALoading,
                                       std::function<void(int ACol, int ARow, const QString &AText)> ASetComment)
    : SetComment(std::move(ASetComment))
    , FGrid(AGrid)
    , FCols(AColumns)
    , FLoading(ALoading)
{
}

// A cell whose content can't be read as a number counts as 0, so sums and cost steps carry on
// instead of failing on half-typed text.
double TVoucherLineEngine::Number(int ACol, int ARow) const
{
    try {
        return FGrid->Floats(ACol, ARow);
    } catch (...) {
        return 0;
    }
}

void TVoucherLineEngine::SetNumber(int ACol, int ARow, double AValue) const
{
    FGrid->SetDecimals(ACol, ARow, TQorDecimal::FromDouble(AValue));
}

// Returns 0 for a cell without a card, so callers can test for a chosen card with > 0.
int TVoucherLineEngine::CardID(int ACol, int ARow) const
{
    const TQorCardDetails *card = FGrid->GetCellCardDetails(ACol, ARow);
    return card ? card->ID : 0;
}

// The comment sits on the item cell of the line. AText, when given, replaces the usual balance
// text, and without a SetComment callback nothing happens.
void TVoucherLineEngine::ShowStockComment(int ARow, double AQty, const QString &AText) const
{
    if (SetComment)
        SetComment(FCols.Item, ARow, AText.isEmpty() ? StockOnHandComment(AQty) : AText);
}

// Returns 0 when no cost was taken, otherwise the quantity costed: the converted quantity from
// UnitCalc, or the sum of the quantity cells when the line was split. Outside an issue only method
// 1 goes on to look up a cost.
double TVoucherLineEngine::CalcLineIssueCost(int ARow, int AMethod, TQorItemInfo *AInfo, const TLineCostContext &AContext)
{
    TQorConnection &cnn = *Connection;
    const double qty = Number(FCols.Qty, ARow);
    // Refreshes QTY and RATE for the unit and quantity now in the grid; the stock tests and cost
    // conversions below rely on them.
    GetUnitCalcInfo(cnn, AInfo->ItemID, CardID(FCols.Unit, ARow), qty, AInfo->UnitCalc);
    if (!AContext.Issue && AMethod != 1)
        return 0;
    // With SplitWhenShort, a method 4 line that its own balance covers keeps its lot and cost, and
    // no batches are fetched.
    if (AMethod == 4 && AContext.SplitWhenShort && AInfo->UnitCalc.QTY <= AInfo->QTY_ONHAND)
        return 0;
    const int location = FCols.Location >= 0 ? CardID(FCols.Location, ARow) : 0;
    TQorDecimal total;
    int count = 0;
    TCostItemInfoArray batches;
    // The voucher's ID is passed only while editing; a new voucher passes 0. The quantity is the
    // converted one, so the total that comes back covers the whole line.
    GetCostItems(cnn, CurrentPeriodID, AContext.IsEdit ? AContext.VoucherID : 0, AContext.Date, AMethod, AInfo->ItemID,
                 TQorDecimal::FromDouble(AInfo->UnitCalc.QTY), total, count, AContext.StockID, location, QString(), batches);
    if (count <= 0 || batches.empty())
        return 0;
    if (AMethod == 4 && (!AContext.SplitWhenShort || AInfo->UnitCalc.QTY > AInfo->QTY_ONHAND))
        return SplitLineByBatches(ARow, batches, SessionFlag(lrPackageMethod));
    // Method 1 takes the first batch's cost and scales it to the line's unit: 10 a piece at rate
    // 12 becomes 120 a box.
    if (AMethod == 1) {
        AInfo->UnitCost = batches.front().COST.ToDouble() * AInfo->UnitCalc.RATE;
        AInfo->QTY_BALANCE = batches.front().QTY.ToDouble();
        // While editing, a cost already held is kept, and only a cost of 0 is filled in; a new
        // voucher is costed afresh each time.
        SetNumber(FCols.UnitCost, ARow, AInfo->UnitCost);
    } else if (AInfo->UnitCost == 0 || !AContext.IsEdit) {
        // Dividing by the quantity as typed gives the cost per line unit: 2 boxes with a total of
        // 240 cost 120 each. With quantity 0 the total itself is used, to avoid dividing by zero.
        AInfo->UnitCost = qty != 0 ? total.ToDouble() / qty : total.ToDouble();
        AInfo->TotalCost = total.ToDouble();
        SetNumber(FCols.UnitCost, ARow, AInfo->UnitCost);
    }
    return AInfo->UnitCalc.QTY;
}

// The first batch goes on ARow itself and each later one on a copy of it in the rows below, so
// three batches fill ARow to ARow + 2. Returns the sum of the quantity cells of the rows written.
double TVoucherLineEngine::SplitLineByBatches(int ARow, const TCostItemInfoArray &ABatches, bool APackageMethod)
{
    // Marks the grid as loading while the cells are written. The earlier value is restored at the
    // end rather than false, so a split made during a load doesn't end that load's state.
    const bool loading = std::exchange(FLoading, true);
    double sum = 0;
    for (std::size_t n = 0; n < ABatches.size(); ++n) {
        const int target = ARow + int(n);
        // The copy is taken after ARow has received the first batch, so a cell that a later batch
        // does not write keeps the value ARow has by then.
        if (n > 0)
            FGrid->CopyRow(ARow, target, true);
        TQorItemInfo *info = FGrid->CellData<TQorItemInfo>(FCols.Item, target);
        if (!info)
            continue;
        const TCostItemInfo &batch = ABatches[n];
        const double rate = info->UnitCalc.RATE;
        info->UnitCost = batch.COST.ToDouble() * rate;
        info->QTY_BALANCE = batch.QTY.ToDouble();
        info->QTY_ONHAND = batch.ONHAND.ToDouble();
        // The batch quantity is divided by the rate to suit the line's unit: 24 pieces at rate 12
        // make 2 boxes. Without the package method the quantity cell is left alone.
        if (APackageMethod && rate != 0)
            SetNumber(FCols.Qty, target, batch.QTY.ToDouble() / rate);
        // A batch without a sale price of its own leaves the line's price as it was.
        if (batch.SALEPRICE.ToDouble() != 0)
            SetNumber(FCols.SplitPrice, target, batch.SALEPRICE.ToDouble() * rate);
        SetNumber(FCols.UnitCost, target, batch.COST.ToDouble() * rate);
        if (FCols.Package >= 0)
            FGrid->SetCells(FCols.Package, target, batch.PACKAGE);
        if (FCols.ExpiredDate >= 0)
            FGrid->SetCells(FCols.ExpiredDate, target, CellDateText(batch.EXPIREDATE.date()));
        // The location is written only when the grid has that column, the batch names a location
        // and the link that resolves the card has been set.
        if (FCols.Location >= 0 && batch.LOCATION_ID > 0 && LocationLink)
            FGrid->SetCellCardDetailsID(FCols.Location, target, LocationLink, batch.LOCATION_ID);
        if (SetComment)
            SetComment(FCols.Item, target, QStringLiteral("Tồn kho là: ") + StockNumberText(info->QTY_ONHAND));
        sum += Number(FCols.Qty, target);
        // Called once the row is complete, but with the loading flag still on.
        if (AfterSplitRow)
            AfterSplitRow(target);
    }
    FLoading = loading;
    return sum;
}

// Searches from the bottom up, so a repeated scan finds the lowest matching line. The batch is
// compared, ignoring case, only if the grid has a package column and the scan named a batch;
// otherwise the item alone decides. Returns -1 when no line matches.
int TVoucherLineEngine::ScannedLineRow(int AItemID, const QString &APackage) const
{
    const bool byBatch = FCols.Package >= 0 && !APackage.isEmpty();
    for (int row = FGrid->LastDataRow(); row >= FGrid->FixedRows(); --row) {
        if (CardID(FCols.Item, row) != AItemID)
            continue;
        if (!byBatch || FGrid->Cells(FCols.Package, row).trimmed().compare(APackage, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

// Reads the goods card with the receipt or the issue query and resets the line's facts for a new
// item. AQuery is left open, so the caller can read the names, units and account codes that are
// not copied into AInfo.
void TVoucherLineEngine::LoadItemInfo(TQorItemInfo *AInfo, bool ANewInfo, bool AReceipt, TQorQuery &AQuery) const
{
    // A receipt takes its unit from the purchase unit, debits the purchase account and credits the
    // cost account. The issue query turns the two accounts round, takes the stock unit as IUNIT
    // and reads its rate for the sale unit.
    const QString receipt = QStringLiteral(
        "SELECT tblinventory.NAME , SPECIFICATION, POSITION, tblinventory.CODE, tblunit.ID AS IUNIT, tblunit.NAME AS NUNIT, "
        "COS_ID, MIN_IN_STOCK, MAXRECEIVE, TAX_ID, tblinventory.PURCHASEPRICE, SALEPRICE, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, "
        "INCOMEACCOUNT_ID, SALERETURNACCOUNT_ID, IMPORTTAX_ID, EXCISETAX_ID, tblaccount_1.ID AS ICREDIT, tblaccount.ID AS "
        "IDEBIT, tblaccount.CODE AS NDEBIT, tblaccount_1.CODE AS NCREDIT , tblinventory.UNIT_ID, tblinventory.UNIT2_ID, "
        "tblinventory.PURCHASEUNIT_ID, tblinventory.LOCATION_ID, uc.RATE, uc2.RATE AS RATE2 FROM tblinventory LEFT OUTER "
        "JOIN tblunit ON tblinventory.PURCHASEUNIT_ID = tblunit.ID LEFT OUTER JOIN tblaccount ON "
        "tblinventory.PURCHASEACCOUNT_ID = tblaccount.ID LEFT OUTER JOIN tblaccount tblaccount_1 ON "
        "tblinventory.COSACCOUNNT_ID = tblaccount_1.ID  LEFT OUTER JOIN tblunitcalc uc  ON tblinventory.ID = uc.ITEM_ID AND "
        "tblinventory.UNIT_ID = uc.UNIT_ID AND tblinventory.PURCHASEUNIT_ID = uc.UNIT2_ID  LEFT OUTER JOIN tblunitcalc uc2  "
        "ON tblinventory.ID = uc2.ITEM_ID AND tblinventory.UNIT_ID = uc2.UNIT_ID AND tblinventory.UNIT2_ID = uc2.UNIT2_ID "
        "WHERE tblinventory.ID = ");
    const QString issue = QStringLiteral(
        "SELECT tblinventory.NAME , SPECIFICATION, POSITION, tblinventory.CODE, tblunit.ID AS IUNIT, tblunit.NAME AS NUNIT, "
        "COS_ID, TAX_ID, IMPORTTAX_ID, EXCISETAX_ID, MIN_IN_STOCK, MAXRECEIVE, tblinventory.PURCHASEPRICE, SALEPRICE, "
        "RETAILPRICE, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, SALERETURNACCOUNT_ID, tblaccount_1.ID AS ICREDIT, "
        "tblaccount.ID AS IDEBIT, tblaccount.CODE AS NDEBIT, tblaccount_1.CODE AS NCREDIT , tblinventory.UNIT_ID, "
        "tblinventory.UNIT2_ID, tblinventory.SALEUNIT_ID, tblinventory.LOCATION_ID, uc.RATE, uc2.RATE AS RATE2 FROM "
        "tblinventory LEFT OUTER JOIN tblunit ON tblinventory.UNIT_ID = tblunit.ID LEFT OUTER JOIN tblunit tblunit_1 ON "
        "tblinventory.SALEUNIT_ID = tblunit_1.ID LEFT OUTER JOIN tblaccount ON tblinventory.COSACCOUNNT_ID = tblaccount.ID "
        "LEFT OUTER JOIN tblaccount tblaccount_1 ON tblinventory.PURCHASEACCOUNT_ID = tblaccount_1.ID  LEFT OUTER JOIN "
        "tblaccount tblaccount_2 ON tblinventory.INCOMEACCOUNT_ID = tblaccount_2.ID LEFT OUTER JOIN tblunitcalc uc  ON "
        "tblinventory.ID = uc.ITEM_ID AND tblinventory.UNIT_ID = uc.UNIT_ID AND tblinventory.SALEUNIT_ID = uc.UNIT2_ID  LEFT "
        "OUTER JOIN tblunitcalc uc2  ON tblinventory.ID = uc2.ITEM_ID AND tblinventory.UNIT_ID = uc2.UNIT_ID AND "
        "tblinventory.UNIT2_ID = uc2.UNIT2_ID WHERE tblinventory.ID = ");
    AQuery.SQL = ((AReceipt ? receipt : issue) + IntToSqlStr(quint32(AInfo->ItemID), false));
    AQuery.Open();
    // The same item chosen again keeps its cost, old quantity and taxes. The query has to run
    // before this return, since the caller is still handed an open AQuery. PrevItem is only read
    // here, not updated.
    if (!ANewInfo && AInfo->ItemID == AInfo->PrevItem)
        return;
    const auto integer = [&AQuery](const char *name) { return AQuery.FieldByName(QString::fromLatin1(name)).AsInteger(); };
    AInfo->CostAccountID = integer("COSACCOUNNT_ID");
    AInfo->SalesAccountID = integer("INCOMEACCOUNT_ID");
    AInfo->PurchaseAccountID = integer("PURCHASEACCOUNT_ID");
    AInfo->SalesReturnAccountID = integer("SALERETURNACCOUNT_ID");
    AInfo->UNIT_ID = integer("UNIT_ID");
    AInfo->UNIT2_ID = integer("UNIT2_ID");
    AInfo->COS_ID = integer("COS_ID");
    AInfo->MIN_IN_STOCK = AQuery.FieldByName(QStringLiteral("MIN_IN_STOCK")).AsFloat();
    AInfo->MAX_IN_STOCK = AQuery.FieldByName(QStringLiteral("MAXRECEIVE")).AsFloat();
    // Each tax is replaced by a fresh record before its ID is set; otherwise an item without that
    // tax would keep the previous item's details, because GetTaxInfo is called only for IDs above
    // 0.
    AInfo->Tax = TQorTaxInfo();
    AInfo->Tax.TaxID = integer("TAX_ID");
    AInfo->ImportTax = TQorTaxInfo();
    // The goods card's import tax is what the goods are bought with; a sale does not owe it, and a
    // sale's import-tax column stays empty unless the user chooses a tax there.
    AInfo->ImportTax.TaxID = AReceipt ? integer("IMPORTTAX_ID") : 0;
    AInfo->ExciseTax = TQorTaxInfo();
    AInfo->ExciseTax.TaxID = integer("EXCISETAX_ID");
    for (TQorTaxInfo *tax : {&AInfo->Tax, &AInfo->ImportTax, &AInfo->ExciseTax})
        if (tax->TaxID > 0)
            GetTaxInfo(*Connection, *tax);
    AInfo->UnitCalc.Item_ID = AInfo->ItemID;
    AInfo->UnitCalc.RATE = AQuery.FieldByName(QStringLiteral("RATE")).AsFloat();
    AInfo->UnitCalc.Unit_ID = AInfo->UNIT_ID;
    // Each query selects only one of these two columns, so the name must follow the same AReceipt
    // choice as the SQL.
    AInfo->UnitCalc.Unit2_ID = integer(AReceipt ? "PURCHASEUNIT_ID" : "SALEUNIT_ID");
    // A cost of 0 is also what lets CalcLineIssueCost fill in a cost while a voucher is being
    // edited.
    AInfo->UnitCost = 0;
    AInfo->TotalCost = 0;
    AInfo->QTY_OLD = 0;
}


// Gives the line the cost, price, expiry and balance of its lot. When the balance query runs and
// finds nothing, the line is left untouched; when it is not run at all, the cost and price already
// in AInfo are still written to the grid.
void TVoucherLineEngine::LoadLotBalance(int ARow, const QString &APackage, TQorItemInfo *AInfo,
                                        const TLineBatchContext &AContext)
{
    TQorConnection &cnn = *Connection;
    std::unique_ptr<TQorQuery> rows;
    // Goods costed by lot leave from the lot their line names, whether the company keeps lots or
    // not: that lot gives the line its cost and expiry, also while negative stock is allowed.
    const bool byLot = AInfo->COS_ID == 4;
    const QString package = SessionFlag(lrPackageMethod) || byLot ? APackage : QString();
    // Balances matter when negative stock is forbidden; where it is allowed, the query runs only
    // for lot-costed goods whose lot is named.
    const bool run = !SessionFlag(lrAllowNegative) || (byLot && !package.isEmpty());
    if (run) {
        const QDateTime &date = AContext.Date;
        const int decimals = SessionInfo[lrCurrencyDecimals].toInt();
        QString sql = QStringLiteral(
            "SELECT tblinventory.ID\r\n     , tblinventory.CODE\r\n     , tblinventory.NAME\r\n     , u.NAME AS UNITNAME\r\n"
            "     , tblinventorycat.NAME AS CAT\r\n     , tbllocation.NAME\r\n     , IB.PACKAGE AS PACKAGE\r\n"
            "     , IB.EXPIREDDATE\r\n     , IB.LOCATION_ID\r\n     , IB.LOCATION\r\n"
            "     , round(ifnull(IB.QTY_BALANCE,0),%1) AS BALANCE\r\n     , MIN_IN_STOCK AS `TỒN AN TOÀN`\r\n"
            "     , tblinventory.MAXRECEIVE\r\n     , datediff(adddate(IB.EXPIREDDATE,tblinventory.DAYBEFOREXPIRED),now())\r\n"
            "     , IB.SALEPRICE\r\n     , IB.UNITCOST\r\n FROM\r\n  tblinventory\r\n"
            "LEFT JOIN tblunit ON tblinventory.PURCHASEUNIT_ID = tblunit.ID\r\n"
            "LEFT OUTER JOIN tblinventorycat ON tblinventory.INVENTORYCAT_ID = tblinventorycat.ID\r\n"
            "LEFT OUTER JOIN tbllocation ON tblinventory.LOCATION_ID = tbllocation.ID\r\n")
                          .arg(decimals);
        // Each piece of SQL fills its own placeholders before it is appended, so a percent sign in
        // the balance query or the package name is never taken for one. The right join keeps the
        // balance rows as the leading side.
        sql += QStringLiteral("RIGHT JOIN (") +
               GetStockBalanceSQL(cnn, CurrentPeriodID, AInfo->ItemID, date.isValid() ? &date : nullptr, AContext.StockIDs,
                                  package) +
               QStringLiteral(") AS IB\r\n");
        sql += QStringLiteral("ON tblinventory.ID = IB.ITEM_ID\r\nLEFT OUTER JOIN tblunit u ON IB.UNIT_ID = u.ID\r\nWHERE "
                              "IB.ITEM_ID = %1\r\n")
                   .arg(AInfo->ItemID);
        // Only the first row is read below, so this order decides the lot when none is named: the
        // earliest expiry date, with MySQL sorting a missing date ahead of the others.
        sql += QStringLiteral("\r\n") +
               (package.isEmpty() ? QString() : QStringLiteral(" AND IB.PACKAGE='%1'").arg(SqlEscape(package))) +
               QStringLiteral("\r\nORDER BY tblinventory.NAME,IB.EXPIREDDATE,IB.PACKAGE");
        rows = ExecuteOrRaise(cnn, sql);
    }
    const bool hasRow = rows && !rows->Eof();
    if (!hasRow && run)
        return;
    if (AInfo->COS_ID == 4) {
        AInfo->UnitCalc.RATE = 1;
        if (hasRow)
            AInfo->UnitCost = rows->FieldByName(QStringLiteral("UNITCOST")).AsFloat();
        // AInfo keeps the cost as read, with rate 1, while the cell gets it converted for the
        // line's second unit.
        SetNumber(FCols.UnitCost, ARow, ConvertByUnitRateChecked(cnn, AInfo->ItemID, AInfo->UnitCalc.Unit2_ID, AInfo->UnitCost, true));
    }
    if (hasRow && AContext.TakePrice)
        AInfo->UnitPrice = rows->FieldByName(QStringLiteral("SALEPRICE")).AsFloat();
    // A price of 0 leaves the cell as it was. This does not depend on a row, so a price already
    // held is written even when no query ran.
    if (AContext.TakePrice && AInfo->UnitPrice != 0)
        SetNumber(AContext.PriceColumn, ARow, ConvertByUnitRateChecked(cnn, AInfo->ItemID, AInfo->UnitCalc.Unit2_ID, AInfo->UnitPrice, true));
    // The line already names its lot, so only the expiry date is filled in; with FillBatch the
    // block below writes package and date together.
    if (hasRow && byLot && !package.isEmpty() && !AContext.FillBatch) {
        const QDateTime expiry = rows->FieldByName(QStringLiteral("EXPIREDDATE")).AsDateTime();
        FGrid->SetCells(FCols.ExpiredDate, ARow, CellDateText(expiry.date()));
    }
    if (AContext.FillBatch && hasRow) {
        if (SessionFlag(lrPackageMethod) || byLot) {
            FGrid->SetCells(FCols.Package, ARow, rows->FieldByName(QStringLiteral("PACKAGE")).AsString());
            const QDateTime expiry = rows->FieldByName(QStringLiteral("EXPIREDDATE")).AsDateTime();
            FGrid->SetCells(FCols.ExpiredDate, ARow, CellDateText(expiry.date()));
        }
        if (SessionFlag(lrAllowLocation) && rows->FieldByName(QStringLiteral("LOCATION_ID")).AsInteger() > 0)
            FGrid->SetCellCardDetailsID(FCols.Location, ARow, LocationLink, rows->FieldByName(QStringLiteral("LOCATION_ID")).AsInteger());
    }
    // Without a row the balance from earlier stays in AInfo, and the comment shows that figure.
    if (hasRow)
        AInfo->QTY_ONHAND = rows->FieldByName(QStringLiteral("BALANCE")).AsFloat();
    ShowStockComment(ARow, AInfo->QTY_ONHAND);
}


// Does for a row picked from the batch list what LoadLotBalance does from the database. A name
// absent from AValues reads as empty text, so its number is 0.
void TVoucherLineEngine::ApplyPickedRow(int ARow, TQorItemInfo *AInfo, const QStringList &AValues, int APriceColumn,
                                        bool AKeepPriceWhenNone) const
{
    TQorConnection &cnn = *Connection;
    const int itemID = AInfo->ItemID;
    QHash<QString, QString> values;
    // Splits at the first equals sign only: "PACKAGE=A=1" gives the name PACKAGE and the value
    // "A=1". If a name occurs twice, the later value wins.
    for (const QString &pair : AValues)
        values.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    const auto value = [&values](const char *name) { return values.value(QString::fromLatin1(name)); };
    if (AInfo->COS_ID == 4) {
        AInfo->UnitCalc.RATE = 1;
        AInfo->UnitCost = value("UNITCOST").toDouble();
        SetNumber(FCols.UnitCost, ARow, ConvertByUnitRateChecked(cnn, itemID, AInfo->UnitCalc.Unit2_ID, AInfo->UnitCost, true));
    }
    const double sale = value("SALEPRICE").toDouble();
    // With AKeepPriceWhenNone a batch without a sale price leaves the price cell alone; otherwise
    // the cell is set to 0.
    if (sale != 0 || !AKeepPriceWhenNone)
        SetNumber(APriceColumn, ARow, sale);
    AInfo->UnitPrice = ConvertByUnitRate(cnn, itemID, AInfo->UnitCalc.Unit2_ID, sale, true);
    if (SessionFlag(lrPackageMethod) || AInfo->COS_ID == 4) {
        FGrid->SetCells(FCols.Package, ARow, value("PACKAGE"));
        FGrid->SetCells(FCols.ExpiredDate, ARow, value("EXPIREDDATE"));
    }
    if (SessionFlag(lrAllowLocation) && value("LOCATION_ID").toInt() > 0)
        FGrid->SetCellCardDetailsID(FCols.Location, ARow, LocationLink, value("LOCATION_ID").toInt());
    AInfo->QTY_ONHAND = value("BALANCE").toDouble();
    ShowStockComment(ARow, AInfo->QTY_ONHAND);
}

// Hands over the picked values once. The cell's own result comes first, and the remembered values
// serve only if they belong to ARow.
QStringList TakePickedValues(TQorCardDetails &AItemCell, int ARow, int &APickedRow, QStringList &APickedValues)
{
    QStringList values = AItemCell.HasArrayResult ? AItemCell.ArrayResult : QStringList();
    if (values.isEmpty() && APickedRow == ARow)
        values = APickedValues;
    // Both sources are cleared whichever was used, so a second call returns an empty list. Values
    // remembered for row 3 are dropped as well when row 5 asks, which keeps an old pick from
    // reaching a later line.
    APickedRow = -1;
    APickedValues.clear();
    AItemCell.ArrayResult.clear();
    AItemCell.HasArrayResult = false;
    return values;
}
