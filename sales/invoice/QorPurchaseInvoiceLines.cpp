// The invoice's line rules: what follows the edit of a line's cell (the goods' values, units,
// prices, stock checks, issue costs, discounts and taxes) and the line's amounts.
#include "sales/invoice/QorPurchaseInvoice.h"
#include "util/QorMessageTypes.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "catalogs/vouchers/QorVoucherLines.h"
#include "controls/QorCheckBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMsgBox.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "shell/QorUnitRateGrid.h"

#include <QApplication>
#include <QLabel>

namespace {

// The style of the over-issue question in QuantityChanged, whose answer is compared with kCancel.
// The other questions here use kinds from MsgType.
constexpr std::uint32_t kRetryCancelError = 16 | 5;
using namespace MsgType;
constexpr int kCancel = 2;

} // namespace

// The info hangs on the line's goods cell and is null until EditCellDone creates it on the first
// entry of goods, so callers have to test for null.
TQorItemInfo *TfrmPurchaseInvoice::LineInfo(int ARow) const
{
    return grdTK->CellData<TQorItemInfo>(icItem, ARow);
}

// A cell can hold a card whose ID is 0. That counts as nothing chosen, so the default rules may
// fill the cell.
bool TfrmPurchaseInvoice::HasCard(int ACol, int ARow) const
{
    const TQorCardDetails *card = grdTK->GetCellCardDetails(ACol, ARow);
    return card && card->ID > 0;
}

// Returns 0 both for a missing card and for a card with nothing chosen, so a caller needs one
// test, ID > 0.
int TfrmPurchaseInvoice::CardID(int ACol, int ARow) const
{
    const TQorCardDetails *card = grdTK->GetCellCardDetails(ACol, ARow);
    return card ? card->ID : 0;
}

// The engine is built on the first call and kept in FLines. Its callbacks capture this form, so it
// must not outlive it. Use this method rather than FLines itself, because the connection and the
// location link are set again on each call.
TVoucherLineEngine &TfrmPurchaseInvoice::Lines()
{
    if (!FLines) {
        FLines = std::make_unique<TVoucherLineEngine>(
            grdTK, TVoucherLineColumns{icItem, icUnit, icQty, icUnitCost, icPrice, icPackage, icExpiredDate, icLocation},
            IsLoading, [this](int ACol, int ARow, const QString &AText) { SetCellComment(ACol, ARow, AText); });
        // A row handed to this hook gets its amounts worked out as if its price had just been
        // typed. The totals are left to the caller, so a split over several rows does not sum the
        // voucher each time.
        FLines->AfterSplitRow = [this](int ARow) { DoUpdateGrid(icPrice, ARow, false); };
    }
    FLines->Connection = Connection();
    FLines->LocationLink = edlLocation;
    return *FLines;
}

// Gives midnight of the voucher's day, or an invalid QDateTime when the box is empty or holds
// NullDate. ItemBalance turns the invalid value into a null date pointer.
QDateTime TfrmPurchaseInvoice::VoucherDate() const
{
    const QDate date = dedBILLDATE->Value();
    return date.isValid() && date != TQorDateEdit::NullDate() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

// Asks for the balance in the line's own unit, falling back to the goods' Unit2_ID while no unit
// is chosen, so the result compares directly with the typed quantity. AAnyLot leaves the line's
// lot out of the question; QuantityChanged needs that for goods that may be split over lots.
double TfrmPurchaseInvoice::ItemBalance(TQorItemInfo *AInfo, int ARow, bool AAnyLot)
{
    const QDateTime date = VoucherDate();
    const qint64 stock = ebtStockIssue->SQLLookup()->ID();
    const int unit = HasCard(icUnit, ARow) ? CardID(icUnit, ARow) : AInfo->UnitCalc.Unit2_ID;
    const QString batch = AAnyLot ? QString() : LineLot(ARow, AInfo);
    return GetItemBalanceQty(*Connection(), CurrentPeriodID, AInfo->ItemID, date.isValid() ? &date : nullptr, unit, batch,
                             stock > 0 ? QString::number(stock) : QString());
}

// A return passes this test too, so callers that treat returns differently also ask IsReturn().
bool TfrmPurchaseInvoice::GoodsInvoice() const
{
    return !FIsOrder && !FIsQuote && !FIsService;
}

// ------------------------------------------------------------------------------------------------

bool TfrmPurchaseInvoice::EditCellDone(QObject *, int ACol, int ARow, bool ADisableEvent)
{
    // Returning true accepts the edit without applying a rule. The FEnableEvents test is what
    // stops re-entry: code that writes cells under TQorEventsOff gets no rules run for those
    // writes.
    if (IsLoading || IsDestroying() || !FEnableEvents || !grdTK->IsDataRow(ARow) ||
        !grdTK->GetCellCardDetails(icItem, ARow))
        return true;
    // Only the goods column may go on without an info, since entering goods is what creates it.
    // The other cases below can therefore use info without a null test.
    TQorItemInfo *info = LineInfo(ARow);
    if (!info && ACol != icItem)
        return true;
    // Set before the rules run, so the grid counts as changed even when a rule throws halfway.
    grdTK->SetIsDirty(true);
    try {
        switch (ACol) {
        case icItem:
            if (!grdTK->Cells(icItem, ARow).trimmed().isEmpty()) {
                const bool isNew = info == nullptr;
                if (isNew)
                    info = grdTK->SetCellData<TQorItemInfo>(icItem, ARow);
                ItemEntered(ARow, isNew, ADisableEvent, info);
            }
            break;
        case icUnit:
        case icUnit2:
            // The unit rate is brought up to date first, then the price and cost. Passing false to
            // RefreshSaleRow makes a sale's price be converted again even when one is already
            // there, as the old one was for another unit.
            if (SessionFlag(lrAllowUnitCalc))
                UpdateGridUnitRate(*Connection(), grdTK, info, icUnit, icUnit2, icQty, icRateQty, icActQty, ARow, true);
            RefreshSaleRow(ARow, info, false);
            break;
        case icQty:
            // False comes back when the user cancels the over-issue question. It is passed on at
            // once, so the amounts and totals are not worked out for a refused quantity.
            if (!QuantityChanged(ARow, ADisableEvent, info))
                return false;
            break;
        case icRateQty:
            // The actual quantity follows from the other two: 2 units at a rate of 12 give 24.
            SetCell(icActQty, ARow, TQorDecimal::Mul(Cell(icQty, ARow), Cell(icRateQty, ARow)));
            break;
        case icActQty:
            // The rate is made 1 before it is used as a divisor. With an actual quantity of 24, a
            // rate of 12 and no quantity, the quantity becomes 2; a quantity already typed is
            // kept.
            if (Cell(icRateQty, ARow).IsZero())
                SetCell(icRateQty, ARow, 1);
            if (Cell(icQty, ARow).IsZero())
                SetCell(icQty, ARow, TQorDecimal::Div(Cell(icActQty, ARow), Cell(icRateQty, ARow)));
            break;
        case icPrice:
            // A line carries one of the two prices: a value in icPrice clears icPrice2, and the
            // icPrice2 case does the reverse. A zero clears nothing, so the two cases do not wipe
            // each other out.
            if (!Cell(icPrice, ARow).IsZero())
                SetCell(icPrice2, ARow, 0);
            // Pricing the last line opens an empty one below it. The first data row is excepted,
            // so a voucher with a single line does not grow here.
            if (ARow != grdTK->FixedRows() && ARow == grdTK->LastDataRow())
                grdTK->AddRow();
            // Fuel is sold by its quantity at 15 degrees, typed next.
            if (!ADisableEvent && SessionFlag(lrPetrol) && !grdTK->isColumnHidden(icActQty) && grdTK->columnWidth(icActQty) > 0)
                grdTK->GotoCell(icActQty, ARow);
            break;
        case icPrice2:
            if (!Cell(icPrice2, ARow).IsZero())
                SetCell(icPrice, ARow, 0);
            break;
        case icAmount: {
            // Works backwards from the typed amount to a price on a copy of the row, and writes
            // back just the price. The rest of the copy is dropped.
            TInvoiceRow row = ReadRow(ARow, info);
            PriceFromTypedAmount(row, RowRules(info));
            SetCell(icPrice, ARow, row[icPrice]);
            break;
        }
        case icTax:
            ReadLineTax(ARow, info);
            if (!ADisableEvent)
                grdTK->GotoCell(icAmount, ARow);
            break;
        case icImportTax:
            info->ImportTax = TQorTaxInfo();
            info->ImportTax.TaxID = CardID(icImportTax, ARow);
            // The tax is the line's amount times the rate over 100: an amount of 2,000 at a rate
            // of 10 gives 200. With no tax chosen, or one that cannot be read, the amount is set
            // to 0 so that no former tax stays behind.
            if (info->ImportTax.TaxID > 0 && GetTaxInfo(*Connection(), info->ImportTax))
                SetCell(icImportTaxAmount, ARow,
                        TQorDecimal::MulDiv(Cell(icAmount, ARow), TQorDecimal::FromDouble(info->ImportTax.RATE), 100));
            else
                SetCell(icImportTaxAmount, ARow, 0);
            break;
        case icVehicle:
            // The vehicle's capacity is a default for a line without a quantity; a typed quantity
            // is kept. The capacity goes to both the quantity and the actual quantity, and a null
            // capacity leaves both alone.
            if (Cell(icQty, ARow).IsZero() && CardID(icVehicle, ARow) > 0) {
                const QVariant capacity = GetSqlValue(
                    *Connection(),
                    QStringLiteral("SELECT EMPLOYEE_ID, CAPACITY FROM tblvehicle WHERE ID=%1").arg(CardID(icVehicle, ARow)),
                    QStringLiteral("CAPACITY"));
                if (capacity.isValid() && !capacity.isNull()) {
                    SetCell(icQty, ARow, TQorDecimal::FromVariant(capacity));
                    SetCell(icActQty, ARow, Cell(icQty, ARow));
                }
            }
            break;
        case icPackage:
        case icLocation:
            // The lot and the location matter to a sale's stock and cost, and only once there is a
            // quantity. Passing true keeps a price already on the line, because goods and unit are
            // the same.
            if (Cell(icQty, ARow).Sign() > 0 && !FKind.IsPurchase && (SessionFlag(lrPackageMethod) || info->COS_ID == 4))
                RefreshSaleRow(ARow, info, true);
            if (ACol == icPackage && grdTK->Cells(icPackage, ARow).trimmed().isEmpty() && !ADisableEvent)
                grdTK->GotoCell(icLocation, ARow);
            break;
        default:
            break;
        }
    } catch (const std::exception &error) {
        // A rule that fails leaves the line as far as it got; the save checks the line again.
        qWarning("Invoice line %d, column %d: %s", ARow, ACol, error.what());
        // Events are switched on again so that later edits still reach the rules. The return skips
        // the amount and total steps below for this edit.
        FEnableEvents = true;
        return true;
    }
    // These are plain column numbers, not the ic names, so a change to the grid's column order has
    // to be carried over here by hand. A column missing from the list gets no new amounts or
    // totals after an edit.
    static const QList<int> amountColumns{1, 3, 4, 6, 9, 10, 11, 13, 14, 15, 16, 17, 20, 21, 22, 23, 24, 25, 29, 30, 31, 33, 35, 37};
    if (amountColumns.contains(ACol) && LineFilled(ARow)) {
        DoUpdateGrid(ACol, ARow, false);
        DoUpdateTotal();
    }
    if (ACol == icItem)
        DoUpdateCountCodes();
    return true;
}

// Loads the goods' data into AInfo, then fills the line in order: unit, taxes, stores, price,
// quantity, accounts, and last cost and stock. The later steps read cells set by the earlier ones,
// so the order matters. ADisableEvent is true for lines entered by code and holds back the cursor
// moves.
void TfrmPurchaseInvoice::ItemEntered(int ARow, bool ANewInfo, bool ADisableEvent, TQorItemInfo *AInfo)
{
    TQorConnection &cnn = *Connection();
    TQorCardDetails *card = grdTK->GetCellCardDetails(icItem, ARow);
    const int itemID = card->ID;
    // True for a new line or for other goods than at the last entry. Much of what follows
    // overwrites a cell only when this is true or the cell is empty, which is how the user's own
    // choices survive the same code typed again.
    const bool changed = ANewInfo || AInfo->PrevItem != itemID;
    if (changed) {
        // The returned quantity, discount and charges belong to the former goods. Left in place,
        // DoUpdateGrid would give the new goods a share of them.
        AInfo->ReturnedQty = AInfo->ReturnedDiscount = TQorDecimal();
        AInfo->ReturnedCharges = {};
    }
    const bool sale = !FKind.IsPurchase;
    // The rate divides the catalog price below, so a missing rate counts as 1. A price of 250,000
    // at a rate of 25,000 becomes 10.
    const double rate = FCurrInfo.RATE.IsZero() ? 1 : FCurrInfo.RATE.ToDouble();
    TQorQuery query;
    query.SetSQLConnection(&cnn);
    AInfo->ItemID = itemID;
    QString name;
    double catalogPrice = 0;
    if (FIsService) {
        query.SQL = QStringLiteral("SELECT NAME , CODE, UNIT_ID AS IUNIT, TAX_ID, RATE, PRICE, PURCHASEACCOUNT_ID, "
                                   "SALEACCOUNT_ID FROM tblservice WHERE ID = ") +
                    IntToSqlStr(quint32(itemID), false);
        query.Open();
        if (changed || AInfo->OldItemID != itemID) {
            AInfo->PurchaseAccountID = query.FieldByName(QStringLiteral("PURCHASEACCOUNT_ID")).AsInteger();
            AInfo->SalesAccountID = query.FieldByName(QStringLiteral("SALEACCOUNT_ID")).AsInteger();
            AInfo->Tax = TQorTaxInfo();
            AInfo->Tax.TaxID = query.FieldByName(QStringLiteral("TAX_ID")).AsInteger();
            if (AInfo->Tax.TaxID > 0)
                GetTaxInfo(cnn, AInfo->Tax);
            AInfo->UnitCalc.Unit_ID = AInfo->UnitCalc.Unit2_ID = query.FieldByName(QStringLiteral("IUNIT")).AsInteger();
        }
        name = card->NAME.isEmpty() ? query.FieldByName(QStringLiteral("NAME")).AsString() : card->NAME;
        catalogPrice = query.FieldByName(QStringLiteral("PRICE")).AsFloat();
    } else {
        // The query is handed over to be opened there and is read again below for the price, name
        // and specification, so it must stay on this record until then.
        Lines().LoadItemInfo(AInfo, ANewInfo, FKind.IsPurchase, query);
        const bool picked = TakePickedRow(ARow, AInfo);
        if (changed && sale && !picked)
            AInfo->UnitPrice = ConvertByUnitRate(cnn, itemID, AInfo->UnitCalc.Unit2_ID,
                                                 query.FieldByName(FKind.SalePriceField).AsFloat(), true);
        // A sale takes the stock on hand, and for a new line its first batch in stock.
        if (sale && (grdTK->Cells(icPackage, ARow).trimmed().isEmpty() || AInfo->UnitCost == 0 || !picked)) {
            TLineBatchContext context;
            context.Date = VoucherDate();
            context.StockIDs = ebtStockIssue->SQLLookup()->ID() > 0 ? QString::number(ebtStockIssue->SQLLookup()->ID()) : QString();
            // The batch is filled in for a line typed by hand; lines coming from the selection
            // form are left without one. Likewise the batch's price is taken only on a new
            // voucher, not while editing a saved one.
            context.FillBatch = ANewInfo && !FSelectInForm;
            context.TakePrice = !IsEdit();
            context.PriceColumn = icPrice;
            Lines().LoadLotBalance(ARow, grdTK->Cells(icPackage, ARow).trimmed(), AInfo, context);
        }
        name = query.FieldByName(QStringLiteral("NAME")).AsString();
        const QString spec = query.FieldByName(QStringLiteral("SPECIFICATION")).AsString();
        // Goods named "Bolt" with the specification "M8" read "Bolt - M8"; without a name the
        // specification stands alone, with no dash.
        if (SessionFlag(lrItemNameAndSpec) && !spec.isEmpty())
            name += (name.isEmpty() ? QString() : QStringLiteral(" - ")) + spec;
        catalogPrice = query.FieldByName(FKind.IsPurchase ? QStringLiteral("PURCHASEPRICE") : FKind.SalePriceField).AsFloat();
    }
    // The same goods again keep the unit, accounts and price the user chose; other goods reset them.
    if ((changed || !HasCard(icUnit, ARow)) && AInfo->UnitCalc.Unit2_ID > 0)
        grdTK->SetCellCardDetailsID(icUnit, ARow, edlUnit, AInfo->UnitCalc.Unit2_ID);
    if (IsEdit())
        AInfo->DetailID = AInfo->OldItemID == itemID ? AInfo->OldDetailID : 0;
    grdTK->SetCells(icName, ARow, name);
    if (!FIsService) {
        if ((changed || !HasCard(icUnit2, ARow)) && AInfo->UNIT2_ID > 0)
            grdTK->SetCellCardDetailsID(icUnit2, ARow, edlUnit, AInfo->UNIT2_ID);
        if (SessionFlag(lrAllowUnitCalc))
            UpdateGridUnitRate(cnn, grdTK, AInfo, icUnit, icUnit2, icQty, icRateQty, icActQty, ARow, true);
    }
    if ((changed || !HasCard(icTax, ARow)) && AInfo->Tax.TaxID > 0)
        grdTK->SetCellCardDetailsID(icTax, ARow, edlTax, AInfo->Tax.TaxID);
    if (!FIsService) {
        if ((changed || !HasCard(icImportTax, ARow)) && AInfo->ImportTax.TaxID > 0)
            grdTK->SetCellCardDetailsID(icImportTax, ARow, edlImportTax, AInfo->ImportTax.TaxID);
        // A new voucher's line takes the stores of the line above, else the header's.
        for (const int col : {int(icStock), int(icStockIssue)}) {
            const int above = !IsEdit() && ARow > grdTK->FixedRows() ? CardID(col, ARow - 1) : 0;
            const qint64 stock = above > 0 ? above : ebtStockIssue->SQLLookup()->ID();
            if (!HasCard(col, ARow) && stock > 0)
                grdTK->SetCellCardDetailsID(col, ARow, edlStock, stock);
        }
    }
    // The catalog price, in the voucher's currency and the line's unit, for new goods on the line.
    // A new line of a sale keeps the price of the batch it took.
    const bool batchPriced = sale && !FIsService && ANewInfo && !Cell(icPrice, ARow).IsZero();
    // While editing, unchanged goods keep their price even if it is zero; on a new voucher a zero
    // price is filled from the catalog. Changed goods get the catalog price in both cases, unless
    // a batch has priced the line.
    if ((Cell(icPrice, ARow).IsZero() || changed) && (!IsEdit() || changed) && !batchPriced) {
        const int unit = HasCard(icUnit, ARow) ? CardID(icUnit, ARow) : AInfo->UnitCalc.Unit2_ID;
        const double price = catalogPrice / rate;
        // UnitPrice is kept in step with the price shown, because RefreshSaleRow starts from it
        // when the unit changes later.
        if (!FIsService)
            AInfo->UnitPrice = ConvertByUnitRate(cnn, itemID, unit, price, true);
        SetCell(icPrice, ARow, TQorDecimal::FromDouble(price));
    }
    // The default of 1 has to come before the cost and stock steps at the end, which run only for
    // a quantity above zero. A typed 0 is not blank and stays, except for services and lines
    // entered by code, handled further down.
    if (grdTK->Cells(icQty, ARow).trimmed().isEmpty())
        SetCell(icQty, ARow, 1);
    const int above = ARow - 1;
    if (ARow > grdTK->FixedRows()) {
        for (int col : {int(icPackage), int(icExpiredDate)})
            if (grdTK->Cells(col, ARow).trimmed().isEmpty())
                grdTK->SetCells(col, ARow, grdTK->Cells(col, above));
    }
    // Accounts: the goods' purchase account and the payment account, or the payment account and
    // the goods' sales account.
    if (changed || !HasCard(icDebit, ARow))
        grdTK->SetCellCardDetailsID(icDebit, ARow, edlDebit, FKind.IsPurchase ? AInfo->PurchaseAccountID : FPaymentAccountID);
    if (changed || !HasCard(icCredit, ARow)) {
        const int credit = FKind.IsPurchase && FPaymentAccountID > 0 ? FPaymentAccountID : AInfo->SalesAccountID;
        grdTK->SetCellCardDetailsID(icCredit, ARow, edlCreat, credit);
    }
    RowAboveDefaults(ARow);
    if (!HasCard(icObject, ARow) && ebtOBJECT_ID->SQLLookup()->ID() > 0 && chbSearchInCard->isChecked())
        grdTK->SetCellCardDetailsID(icObject, ARow, edlOBJECT, ebtOBJECT_ID->SQLLookup()->ID());

    if ((FIsService || ADisableEvent) && Cell(icQty, ARow).IsZero())
        SetCell(icQty, ARow, 1);
    // Typing goes on at the amount for a service and at the quantity for goods. Lines filled by
    // code or by the selection form leave the cursor where it is.
    if (ANewInfo && !ADisableEvent && !FSelectInForm)
        grdTK->GotoCell(FIsService ? icAmount : icQty, ARow);
    if (GoodsInvoice() && Cell(icQty, ARow).Sign() > 0) {
        // Goods with COS_ID 1 are costed here because QuantityChanged passes them over. Those with
        // COS_ID 4 are costed by lot and wait for the quantity, which decides how many lots are
        // needed. Other goods on a purchase are costed here only while they have no unit cost.
        if ((sale || AInfo->COS_ID == 1 || AInfo->UnitCost == 0) && AInfo->COS_ID != 4 && !SessionFlag(lrQtyOnly))
            UpdateRowCost(ARow, AInfo);
        if (sale && !SessionFlag(lrAllowNegative)) {
            // Stored on the info because QuantityChanged later compares the typed quantity with
            // this figure instead of asking again.
            AInfo->QTY_ONHAND = ItemBalance(AInfo, ARow);
            Lines().ShowStockComment(ARow, AInfo->QTY_ONHAND);
        }
    }
    // Set last on purpose of order: if a step above throws, the former goods are still recorded
    // here, and entering the new code again counts as a change.
    AInfo->PrevItem = itemID;
}

// Refreshes stock and price for a sale, then the unit cost, and that second half runs for
// purchases too. AItemUnchanged tells whether a price already on the line may stay; a zero price
// is replaced in any case.
void TfrmPurchaseInvoice::RefreshSaleRow(int ARow, TQorItemInfo *AInfo, bool AItemUnchanged)
{
    if (!AInfo || FIsService)
        return;
    if (!FKind.IsPurchase) {
        if (!SessionFlag(lrAllowNegative)) {
            AInfo->QTY_ONHAND = ItemBalance(AInfo, ARow);
            Lines().ShowStockComment(ARow, AInfo->QTY_ONHAND);
        }
        if (Cell(icPrice, ARow).IsZero() || !AItemUnchanged) {
            const int unit = HasCard(icUnit, ARow) ? CardID(icUnit, ARow) : AInfo->UnitCalc.Unit2_ID;
            SetCell(icPrice, ARow,
                    TQorDecimal::FromDouble(ConvertByUnitRateChecked(*Connection(), AInfo->ItemID, unit, AInfo->UnitPrice, true)));
            // The amount belonged to the former price, so it is cleared along with it.
            SetCell(icAmount, ARow, 0);
        }
    }
    if (AInfo->COS_ID == 4) {
        // A lot typed on the line after its quantity stays, whether it holds the quantity or
        // not (the stock check says so); a lot with nothing in the store has no cost to give.
        const TLotCosting lot = CostFromNamedLot(ARow, AInfo, false);
        if (lot == TLotCosting::Missing)
            SetCell(icUnitCost, ARow, 0);
        if (lot != TLotCosting::NoLot)
            return;
        // Reached only when the line names no lot: the cost is then the info's unit cost,
        // converted to the line's unit.
        const int unit = HasCard(icUnit, ARow) ? CardID(icUnit, ARow) : AInfo->UnitCalc.Unit2_ID;
        SetCell(icUnitCost, ARow,
                TQorDecimal::FromDouble(ConvertByUnitRateChecked(*Connection(), AInfo->ItemID, unit, AInfo->UnitCost, true)));
    } else if (!SessionFlag(lrQtyOnly)) {
        UpdateRowCost(ARow, AInfo);
    }
}

// Costs the line from its named lot if that covers the quantity, and otherwise through the line
// engine. Orders, quotes and returns are left without a cost here.
void TfrmPurchaseInvoice::UpdateRowCost(int ARow, TQorItemInfo *AInfo)
{
    if (FIsOrder || FIsQuote || IsReturn() || !AInfo)
        return;
    // A line that names a lot holding its quantity keeps it; one that names none, or a lot too
    // small, is split over the lots by expiry.
    if (CostFromNamedLot(ARow, AInfo, true) == TLotCosting::Covered)
        return;
    TLineCostContext context;
    context.Issue = !FKind.IsPurchase;
    context.IsEdit = IsEdit();
    // A new voucher has no ID yet and passes 0; a saved one passes its own.
    context.VoucherID = IsEdit() ? int(GetCardID()) : 0;
    context.Date = VoucherDate();
    context.StockID = int(ebtStockIssue->SQLLookup()->ID());
    if (Lines().CalcLineIssueCost(ARow, AInfo->COS_ID, AInfo, context) > 0 && AInfo->COS_ID == 4) {
        // Costing by lot may have split the line into several rows, so the line numbers and the
        // count of codes are brought up to date.
        grdTK->ReOrderValue(-1);
        DoUpdateCountCodes();
    }
}

// Checks the typed quantity against stock, then updates cost and actual quantity. Returns false
// only when the user cancels the over-issue question. ADisableEvent skips the sign rules and the
// cursor moves, but the stock checks still run; whether they ask or just leave a comment depends
// on FDisplayAlert.
bool TfrmPurchaseInvoice::QuantityChanged(int ARow, bool ADisableEvent, TQorItemInfo *AInfo)
{
    TQorConnection &cnn = *Connection();
    if (!ADisableEvent) {
        // A return is kept in negative quantities: 5 typed becomes -5, and -5 typed stays as it
        // is.
        if (IsReturn() && Cell(icQty, ARow).Sign() > 0)
            SetCell(icQty, ARow, -Cell(icQty, ARow));
        // A negative quantity on an ordinary invoice names goods coming back: the line is left to
        // the return lookup, without stock checks.
        if (GoodsInvoice() && !IsReturn() && Cell(icQty, ARow).Sign() < 0) {
            DoUpdateItemReturned(grdTK, ARow);
            return true;
        }
    }
    // Removes the warning left by the previous quantity before the new one is judged.
    SetCellComment(icQty, ARow, QString());
    const double qty = Cell(icQty, ARow).ToDouble();
    const QString unitName = grdTK->Cells(icUnit, ARow);
    bool overLots = false;
    const int unit = HasCard(icUnit, ARow) ? CardID(icUnit, ARow) : AInfo->UnitCalc.Unit2_ID;
    if (!GoodsInvoice() || IsReturn()) {
        if (FIsOrder && FKind.IsPurchase && AInfo->MAX_IN_STOCK > 0) {
            // The room left under the maximum, negative when the order exceeds it. With a maximum
            // of 100 and 120 typed, room is -20, and answering yes sets the quantity to 120 - 20 =
            // 100. Any other answer keeps 120.
            const double room = ConvertByUnitRateChecked(cnn, AInfo->ItemID, unit, AInfo->MAX_IN_STOCK, false) - qty;
            if (room < 0 && FDisplayAlert) {
                int answer = 0;
                {
                    // Events stay off while the box is open, so the grid cannot start the same
                    // rules again underneath it. The inner block ends before the answer is acted
                    // on, so the steps after it run with events restored.
                    TQorEventsOff off(FEnableEvents);
                    answer = MsgBox(MaximumStockQuestion(room, unitName), kYesNoWarning);
                }
                if (answer == kYes) {
                    SetCell(icQty, ARow, TQorDecimal::FromDouble(qty + room));
                    grdTK->GotoCell(icQty, ARow);
                    return true;
                }
            }
        }
    } else if (!FKind.IsPurchase && !SessionFlag(lrAllowNegative)) {
        // The old quantity and the minimum stock are converted to the line's unit, because the
        // typed quantity and the balance are in that unit as well.
        const double old = ConvertByUnitRateChecked(cnn, AInfo->ItemID, unit, AInfo->QTY_OLD, false);
        const double minimum = ConvertByUnitRateChecked(cnn, AInfo->ItemID, unit, AInfo->MIN_IN_STOCK, false);
        // Goods costed by lot take a lot too small for the line and then the next lots by
        // expiry: what counts is what the store holds of all of them.
        const bool splitsOverLots = AInfo->COS_ID == 4 && !LineLot(ARow, AInfo).isEmpty();
        const double onHand = splitsOverLots ? ItemBalance(AInfo, ARow, true) : AInfo->QTY_ONHAND;
        const TIssueCheck check = CheckIssueQuantity(qty, onHand, old, minimum);
        AInfo->OverloadQTY = check.Over;
        overLots = splitsOverLots && check.Over > 0;
        if (check.Over > 0) {
            if (!FDisplayAlert) {
                // Without alerts the excess is noted on the cell and the line goes on. With alerts
                // the user either cancels or is put back into the cell, and the cost and actual
                // quantity wait for the next entry.
                SetCellComment(icQty, ARow, OverIssueComment(check.Over, unitName));
            } else {
                int answer = 0;
                {
                    TQorEventsOff off(FEnableEvents);
                    answer = MsgBox(OverIssueQuestion(check.Over, unitName), kRetryCancelError);
                }
                if (answer == kCancel)
                    return false;
                grdTK->EditCell(icQty, ARow);
                return true;
            }
        } else if (check.ShortBy > 0 && FDisplayAlert) {
            {
                TQorEventsOff off(FEnableEvents);
                // Falling below the safety stock is a warning, not a refusal: the quantity stands
                // and the rest of the rules run.
                MsgBox(SafetyStockMessage(check.ShortBy, unitName), kWarning);
            }
            SetCellComment(icQty, ARow, SafetyStockText(check.ShortBy, unitName));
        }
    }
    // Goods costed by lot more than the store's lots hold are not split over them: the line
    // stays as typed, and the save refuses it.
    if (GoodsInvoice() && AInfo->COS_ID != 1 && !SessionFlag(lrQtyOnly) && !(overLots && AInfo->COS_ID == 4))
        UpdateRowCost(ARow, AInfo);
    // A missing rate counts as 1, so 5 units give an actual quantity of 5 rather than 0.
    if (Cell(icRateQty, ARow).IsZero())
        SetCell(icRateQty, ARow, 1);
    SetCell(icActQty, ARow, TQorDecimal::Mul(Cell(icQty, ARow), Cell(icRateQty, ARow)));
    if (!ADisableEvent) {
        if (SessionFlag(lrPetrol)) {
            if (Cell(icActQty, ARow).IsZero())
                grdTK->GotoCell(icActQty, ARow);
        } else if (Cell(icPrice, ARow).IsZero()) {
            grdTK->GotoCell(icPrice, ARow);
        }
    }
    return true;
}

void TfrmPurchaseInvoice::ReadLineTax(int ARow, TQorItemInfo *AInfo)
{
    // Starts from a blank tax so that nothing of the former one remains when the cell has been
    // cleared. ReadRow takes the rate from here, and CanEditCell the ID.
    AInfo->Tax = TQorTaxInfo();
    AInfo->Tax.TaxID = CardID(icTax, ARow);
    if (AInfo->Tax.TaxID > 0)
        GetTaxInfo(*Connection(), AInfo->Tax);
}

// ------------------------------------------------------------------------------------------------
// The line's amounts

TInvoiceRowRules TfrmPurchaseInvoice::RowRules(const TQorItemInfo *AInfo) const
{
    // All the rules come from the voucher, none from the line's goods, so the result is the same
    // for each line of one invoice.
    TInvoiceRowRules rules;
    rules.Decimals = Decimals();
    rules.IsNew = !IsEdit();
    rules.PricesIncludeTax = chbISINCLUDETAX->isChecked();
    rules.IsService = FIsService;
    Q_UNUSED(AInfo);
    return rules;
}

// Takes a copy of the line's figures for the amount rules to work on without touching the grid.
// Columns outside the numeric set, apart from the discount percent and the rate, keep their
// default in the copy. Without an info the tax rates stay at their defaults too.
TInvoiceRow TfrmPurchaseInvoice::ReadRow(int ARow, const TQorItemInfo *AInfo) const
{
    TInvoiceRow row;
    for (int col = 0; col < icColumnCount; ++col)
        if (grdTK->FFloatCols.test(std::size_t(col)) || col == icDiscountPercent || col == icRateQty)
            row[col] = Cell(col, ARow);
    // Any card in the cell sets this flag, even one with ID 0, unlike HasCard.
    row.HasTax = grdTK->GetCellCardDetails(icTax, ARow) != nullptr;
    row.HasImportTax = grdTK->GetCellCardDetails(icImportTax, ARow) != nullptr;
    if (AInfo) {
        row.TaxRate = TQorDecimal::FromDouble(AInfo->Tax.RATE);
        row.ImportTaxRate = TQorDecimal::FromDouble(AInfo->ImportTax.RATE);
        row.ExciseTaxRate = TQorDecimal::FromDouble(AInfo->ExciseTax.RATE);
        row.ItemReplaced = AInfo->OldItemID != AInfo->ItemID;
    }
    return row;
}

// Copies the line, lets UpdateInvoiceRow work out the amounts, then writes the results back. ACol
// names the edited cell, and the rules depend on it, so pass the column that really changed. A
// line without goods or info is left alone, but the totals are still summed when asked for.
void TfrmPurchaseInvoice::DoUpdateGrid(int ACol, int ARow, bool AUpdateTotal)
{
    TQorItemInfo *info = LineInfo(ARow);
    if (grdTK->GetCellCardDetails(icItem, ARow) && LineFilled(ARow) && info) {
        TInvoiceRow row = ReadRow(ARow, info);
        // Units taken back take their share of the discount of the line they came from, and of
        // its transport, insurance, environmental tax and other costs: the supplier refunds
        // those with the goods, pro rata, and the goods leave at the cost they came in at.
        const bool takenBack = ACol == icQty && !info->ReturnedQty.IsZero();
        if (takenBack) {
            // With 10 units returned, a discount of 100 on them and 3 units on the line, the line
            // takes 100 x 3 / 10 = 30. This comes before UpdateInvoiceRow, so that the amounts are
            // worked out from the reduced discount and charges.
            row[icDiscount] = Decimals().Round(
                icDiscount, TQorDecimal::MulDiv(info->ReturnedDiscount, row[icQty], info->ReturnedQty));
            for (std::size_t i = 0; i < kReturnedChargeColumns.size(); ++i)
                row[kReturnedChargeColumns[i]] = Decimals().Round(
                    kReturnedChargeColumns[i], TQorDecimal::MulDiv(info->ReturnedCharges[i], row[icQty], info->ReturnedQty));
        }
        UpdateInvoiceRow(row, ACol, RowRules(info));
        // The results are written with events off; otherwise each one would count as an edit and
        // run the rules again.
        TQorEventsOff off(FEnableEvents);
        if (takenBack)
            for (int col : kReturnedChargeColumns)
                if (row[col] != Cell(col, ARow))
                    SetCell(col, ARow, row[col]);
        for (int col : {icDiscountUnit, icDiscount, icAmount, icAmount2, icImportTaxAmount, icExciseTax, icTaxAmount})
            if (row[col] != Cell(col, ARow) || !grdTK->Cells(col, ARow).trimmed().isEmpty() || !row[col].IsZero())
                SetCell(col, ARow, row[col]);
    }
    if (AUpdateTotal)
        DoUpdateTotal();
}

// ------------------------------------------------------------------------------------------------
// Barcode entry

void TfrmPurchaseInvoice::SetupBarcodeBox()
{
    SetUpBarcodeLookup(*ebtInvBarcode->SQLLookup(), Connection(), edlInventory->SQLLookup()->CardDetails,
                       !FKind.IsPurchase && SessionFlag(lrPackageMethod));
    ebtInvBarcode->OnBeforeFind = [this](QObject *, QString &AText) {
        // The batch must be read first, because the next line replaces the scanned text with the
        // bare goods code that the lookup searches for.
        FPackage = ScannedBatch(AText);
        AText = ScannedCode(AText);
    };
    ebtInvBarcode->OnFound = [this](QObject *, bool AFound) { ebtInvBarcodeFound(AFound); };
    ebtInvBarcode->OnKeyEnter = [this](QObject *) { ebtInvBarcodeKeyEnter(); };
    lbInvName->clear();
}

void TfrmPurchaseInvoice::ebtInvBarcodeFound(bool AFound)
{
    QPalette palette = lbInvName->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    if (AFound) {
        lbInvName->setText(ebtInvBarcode->SQLLookup()->CardDetails.NAME);
    } else if (!ebtInvBarcode->text().isEmpty()) {
        lbInvName->setText(QStringLiteral("Không tìm thấy hàng"));
        palette.setColor(QPalette::WindowText, Qt::red);
        // The batch of a failed scan is dropped so that it cannot end up on a line of other goods.
        FPackage.clear();
    } else {
        lbInvName->clear();
    }
    lbInvName->setPalette(palette);
}

// Adds the scanned goods to the voucher: one more on an existing line or a new line through
// PutCode, then the quantity rules, the amounts and the totals. It relies on the lookup having
// already found the goods.
void TfrmPurchaseInvoice::ebtInvBarcodeKeyEnter()
{
    TQorSQLLookup &lookup = *ebtInvBarcode->SQLLookup();
    const int itemID = lookup.CardDetails.Found ? int(lookup.CardDetails.ID) : 0;
    if (itemID <= 0) {
        QApplication::beep();
        // The failed code stays selected, so the next scan overwrites it.
        ebtInvBarcode->selectAll();
        return;
    }
    if (!grdTK->isEnabled())
        return;
    // An open cell editor is closed before code changes the rows.
    if (grdTK->EditMode())
        grdTK->HideInplaceEdit();
    FPackage = ScannedBatch(ebtInvBarcode->text()).toUpper();
    // A scan of goods already on the voucher counts one more on their last line, whatever batch
    // it names; goods not on it yet get a line of the scanned batch.
    int row = Lines().ScannedLineRow(itemID, QString());
    if (row < 0) {
        row = PutCode(itemID, 1);
    } else {
        // The count goes up with events off, and this block must end before EditCellDone is
        // called, since that returns at once while events are off.
        TQorEventsOff off(FEnableEvents);
        SetCell(icQty, row, Cell(icQty, row) + 1);
    }
    EditCellDone(grdTK, icQty, row, true);
    DoUpdateGrid(icQty, row, true);
    grdTK->GotoCell(icQty, row);
    // The lookup is emptied and the focus goes back to the box, ready for the next scan.
    lookup.SetID(0);
    ebtInvBarcode->setFocus(Qt::OtherFocusReason);
}

// Puts goods on the row after the last one that has any and returns that row. The batch comes from
// FPackage, so the caller sets it beforehand.
int TfrmPurchaseInvoice::PutCode(int AItemID, double AQty)
{
    const int row = grdTK->GetLastRow(icItem) + 1;
    if (grdTK->LastDataRow() < row)
        grdTK->SetRowCount(grdTK->RowCount() + row - grdTK->LastDataRow());
    grdTK->SetCells(icLine, row, QString::number(row - grdTK->FixedRows() + 1));
    grdTK->SetCellCardDetailsID(icItem, row, edlInventory, AItemID);
    if (SessionFlag(lrPackageMethod))
        grdTK->SetCells(icPackage, row, FPackage);
    EditCellDone(grdTK, icItem, row, true);
    // Written after the goods, because ItemEntered puts its own default of 1 into an empty
    // quantity.
    SetCell(icQty, row, TQorDecimal::FromDouble(AQty));
    DoUpdateGrid(icItem, row, true);
    return row;
}

// A line without goods takes only its goods; the tax amounts only where the line has that tax;
// columns the user's groups may not change never.
void TfrmPurchaseInvoice::CanEditCell(int ARow, int ACol, bool &ACanEdit) const
{
    // Comes first, so that no later rule can open a column closed to the user. The index is tested
    // against the list's size, and a column beyond it is not closed here.
    if (ACol >= 0 && ACol < int(DisableColumns.size()) && DisableColumns[std::size_t(ACol)]) {
        ACanEdit = false;
        return;
    }
    if (!grdTK->IsDataRow(ARow))
        return;
    const TQorCardDetails *card = grdTK->GetCellCardDetails(icItem, ARow);
    if (!LineFilled(ARow) || !card || card->ID == 0) {
        ACanEdit = ACol == icItem;
        return;
    }
    const TQorItemInfo *info = LineInfo(ARow);
    if (!info)
        return;
    // The test is on the tax's ID, not its rate, so a tax of 0 percent still leaves its amount
    // open. Columns not named here keep whatever the caller passed in.
    if (ACol == icImportTaxAmount)
        ACanEdit = info->ImportTax.TaxID > 0;
    else if (ACol == icExciseTax)
        ACanEdit = info->ExciseTax.TaxID > 0;
    else if (ACol == icTaxAmount)
        ACanEdit = info->Tax.TaxID > 0;
}
