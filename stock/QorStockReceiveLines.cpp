// The line rules of the stock voucher: what follows the edit of a line's cell, and the item,
// stock, batch and cost lookups they run.
#include "stock/QorStockReceive.h"
#include "util/QorMessageTypes.h"

#include "controls/QorCheckBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMsgBox.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorDBUtils.h"
#include "shell/QorAccountServices.h"
#include "catalogs/vouchers/QorStockLineAccounts.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "shell/QorUnitRateGrid.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "util/SqlGuards.h"

namespace {

// The two parts share no bits, so the OR gives 21, one flags value for the question in
// QuantityChanged.
constexpr std::uint32_t kRetryCancelError = 16 | 5;
using namespace MsgType;
// The answer QuantityChanged takes as a refusal; with another answer it reopens the quantity cell.
constexpr int kCancel = 2;

// Any nonzero number counts as on, so a stored -1 turns a setting on just as 1 does.
bool option(int ASlot)
{
    return SessionInfo[ASlot].toInt() != 0;
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Grid helpers

TQorItemInfo *TfrmStockReceive::LineInfo(int ARow) const
{
    // The info hangs on the goods cell as cell data. It is null until EditCellDone or FillLineInfo
    // attaches one, so callers test the result before using it.
    return grdTK->CellData<TQorItemInfo>(scItem, ARow);
}

// A card with ID 0 counts as no card, which lets the defaulting steps of ItemEntered fill cells
// whose card is absent or blank.
bool TfrmStockReceive::HasCard(int ACol, int ARow) const
{
    const TQorCardDetails *card = grdTK->GetCellCardDetails(ACol, ARow);
    return card && card->ID > 0;
}

int TfrmStockReceive::CardID(int ACol, int ARow) const
{
    return LineCardID(grdTK, ACol, ARow);
}

void TfrmStockReceive::PutCard(int ACol, int ARow, TQorGridLookupLink *ALink, qint64 AID)
{
    grdTK->SetCellCardDetailsID(ACol, ARow, ALink, AID);
}

// The caller chooses the text apart from the card: goods are shown by code, units by name.
void TfrmStockReceive::PutCard(int ACol, int ARow, const TQorCardDetails &ACard, const QString &AText)
{
    grdTK->SetCellCardDetails(ACol, ARow, ACard);
    grdTK->SetCells(ACol, ARow, AText);
}

double TfrmStockReceive::Number(int ACol, int ARow) const
{
    return LineNumber(grdTK, ACol, ARow);
}

void TfrmStockReceive::SetNumber(int ACol, int ARow, double AValue)
{
    SetLineNumber(grdTK, ACol, ARow, AValue);
}

// Gives midnight of the bill date, not of the posted date. An empty box gives an invalid
// QDateTime, which ItemBalance turns into a null date.
QDateTime TfrmStockReceive::VoucherDate() const
{
    const QDate date = dedBILLDATE->Value();
    return date.isValid() && date != TQorDateEdit::NullDate() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

// Returns text because the stock lookups take a list of stores. The header adds one store at most,
// and an unchosen store gives an empty list.
QString TfrmStockReceive::HeaderStockIDs() const
{
    const qint64 id = ebtStock->SQLLookup()->ID();
    return id > 0 ? QString::number(id) : QString();
}

// Text without a card, or a card left behind by cleared text, does not make a filled line. The
// card's ID is not tested here; WriteLines tests it as well.
bool TfrmStockReceive::LineFilled(int ARow) const
{
    return !grdTK->Cells(scItem, ARow).trimmed().isEmpty() && grdTK->GetCellCardDetails(scItem, ARow);
}

QString TfrmStockReceive::LineText(int ARow) const
{
    return grdTK->Cells(scItem, ARow).trimmed();
}

// The balance is asked for in the unit held in AInfo->UnitCalc.Unit2_ID, so a changed unit must be
// put there first, as RefreshLineStock does. With AByPackage false the package passed is ignored.
double TfrmStockReceive::ItemBalance(TQorItemInfo *AInfo, const QString &APackage, bool AByPackage)
{
    const QDateTime date = VoucherDate();
    return GetItemBalanceQty(*Connection(), CurrentPeriodID, AInfo->ItemID, date.isValid() ? &date : nullptr,
                             AInfo->UnitCalc.Unit2_ID, AByPackage ? APackage : QString(), HeaderStockIDs());
}

// Row 0 is the heading row: with a count of 3 the key column is headed MÃ HÀNG[3].
void TfrmStockReceive::UpdateCodeCountCaption()
{
    grdTK->SetCells(grdTK->KeyColumn(), 0, QStringLiteral("MÃ HÀNG[%1]").arg(grdTK->CountValues()));
}

// ------------------------------------------------------------------------------------------------
// The line rules

bool TfrmStockReceive::EditCellDone(QObject *, int ACol, int ARow, bool ADisableEvent, bool AUpdateTotal)
{
    // A false result refuses the edit and comes from QuantityChanged, when the user cancels an
    // over-issue. ADisableEvent keeps the cursor where it is, which loading an order needs;
    // AUpdateTotal also sums the header totals.
    bool result = true;
    // TQorEventsOff clears FEnableEvent while a rule writes amounts or asks a question, so an edit
    // raised meanwhile ends here instead of running the rules inside themselves.
    if (IsLoading || IsDestroying() || !FEnableEvent || !grdTK->IsDataRow(ARow) ||
        !grdTK->GetCellCardDetails(scItem, ARow))
        return result;
    TQorItemInfo *info = LineInfo(ARow);
    // Only the goods column may go on without an info, because that branch creates it; the other
    // branches read the line's goods from it.
    if (!info && ACol != scItem)
        return result;
    // DoCheckData and DoRecordData skip the stock checks and the writing of lines while this flag
    // is off.
    grdTK->SetIsDirty(true);
    try {
        switch (ACol) {
        case scItem:
            if (!LineText(ARow).isEmpty()) {
                // Must be read before SetCellData, after which info no longer tells a new line
                // from an old one.
                const bool isNew = info == nullptr;
                if (isNew)
                    info = grdTK->SetCellData<TQorItemInfo>(scItem, ARow);
                result = ItemEntered(ARow, isNew, ADisableEvent, info);
            }
            break;
        case scUnit:
        case scUnit2:
            // Balance and cost are stated per unit, so a change of unit refreshes the stock even
            // when unit rates are switched off.
            if (option(lrAllowUnitCalc))
                UpdateGridUnitRate(*Connection(), grdTK, info, scUnit, scUnit2, scQty, scRateQty, scActQty, ARow, true);
            RefreshLineStock(ARow, info);
            break;
        case scQty:
            // Leaving here also skips the amount step below, so a refused quantity does not change
            // the amount.
            if (!QuantityChanged(ARow, info))
                return false;
            break;
        case scPrice:
            if (ARow != grdTK->FixedRows()) {
                // RecalcLineAmount prefers scPrice2 whenever it is nonzero, so it is cleared here;
                // otherwise the price just typed would not affect the amount.
                if (Number(scPrice, ARow) != 1)
                    SetNumber(scPrice2, ARow, 0);
                if (grdTK->Row() == grdTK->LastDataRow())
                    grdTK->AddRow();
            }
            break;
        case scRateQty:
            // A quantity of 3 at a rate of 12 gives 36.
            SetNumber(scActQty, ARow, Number(scQty, ARow) * Number(scRateQty, ARow));
            break;
        case scAmount: {
            // With AUpdateTotal true the same value also goes in as AKeepAmount, so this call
            // keeps the typed amount and just sums the totals. With false it computes the amount
            // from price and quantity.
            TQorEventsOff off(FEnableEvent);
            RecalcLineAmount(ARow, AUpdateTotal, AUpdateTotal);
            break;
        }
        case scVehicle:
            // The vehicle's capacity fills a zero quantity and never replaces a typed one; a
            // vehicle without a capacity leaves the line as it was.
            if (Number(scQty, ARow) == 0 && CardID(scVehicle, ARow) > 0) {
                const QVariant capacity = GetSqlValue(*Connection(),
                    QStringLiteral("SELECT EMPLOYEE_ID, CAPACITY FROM tblvehicle WHERE ID=%1").arg(CardID(scVehicle, ARow)),
                    QStringLiteral("CAPACITY"));
                if (capacity.isValid() && !capacity.isNull()) {
                    SetNumber(scQty, ARow, capacity.toDouble());
                    SetNumber(scActQty, ARow, capacity.toDouble());
                }
            }
            break;
        case scPackage:
        case scLocation:
            // On an issue the lot is looked up before the stock refresh, because the refresh shows
            // AInfo->UnitCost as the cost of goods with COS_ID 4.
            if (!FStockRecevie) {
                LoadLineBatchInfo(ARow, grdTK->Cells(scPackage, ARow).trimmed(), false, false, info);
                RefreshLineStock(ARow, info);
            }
            if (ACol == scPackage && grdTK->Cells(scPackage, ARow).trimmed().isEmpty() && !ADisableEvent)
                grdTK->GotoCell(scLocation, ARow);
            break;
        default:
            break;
        }
    } catch (const std::exception &error) {
        // A rule that fails leaves the line as far as it got; the save checks the line again.
        qWarning("Stock voucher line %d, column %d: %s", ARow, ACol, error.what());
        // Turns the rules back on whatever state the failed rule left the flag in. The amount step
        // below is skipped for this edit.
        FEnableEvent = true;
        return result;
    }
    // These are column positions, not named constants, so renumbering the grid's columns means
    // changing this list too.
    static const QList<int> amountColumns{1, 3, 4, 5, 6, 9, 10, 11, 13, 14, 15, 19, 20, 25, 29, 31};
    if (amountColumns.contains(ACol) && !LineText(ARow).isEmpty()) {
        TQorEventsOff off(FEnableEvent);
        RecalcLineAmount(ARow, AUpdateTotal, false);
    }
    if (ACol == grdTK->KeyColumn() && AUpdateTotal)
        UpdateCodeCountCaption();
    return result;
}

// Most cells are filled only where they hold no card, so a user's own choice survives. The unit,
// lot and quantity steps come before the cost and balance steps, which read them.
bool TfrmStockReceive::ItemEntered(int ARow, bool ANewInfo, bool ADisableEvent, TQorItemInfo *AInfo)
{
    TQorConnection &cnn = *Connection();
    TQorCardDetails *card = grdTK->GetCellCardDetails(scItem, ARow);
    const int itemID = card->ID;
    // PrevItem is the goods last handled on this line, OldItemID the goods it was stored with. A
    // line stored with item 5 and changed to 8 is not sameItem; entering 8 once more is.
    const bool sameItem = !ANewInfo && AInfo->PrevItem == itemID;
    TQorQuery query;
    query.SetSQLConnection(&cnn);
    AInfo->ItemID = itemID;
    LoadLineItemInfo(ARow, ANewInfo, AInfo, query);
    // The unit goes in early because RefreshLineStock reads it back from the cell.
    if (!HasCard(scUnit, ARow) && AInfo->UnitCalc.Unit2_ID > 0)
        PutCard(scUnit, ARow, edlUnit, AInfo->UnitCalc.Unit2_ID);

    // Values the goods list handed back with the item (a batch picked on an issue), on the cell
    // or kept from the goods editor's choice for this line.
    const QStringList pickedValues = TakePickedValues(*card, ARow, FPickedRow, FPickedValues);
    const bool picked = !pickedValues.isEmpty();
    if (picked && !FStockRecevie)
        ApplyPickedRow(ARow, AInfo, pickedValues);

    // On an issue the lookup is skipped only when the line names a lot, has a unit cost and came
    // with picked values.
    if (!FStockRecevie && (grdTK->Cells(scPackage, ARow).trimmed().isEmpty() || AInfo->UnitCost == 0 || !picked))
        LoadLineBatchInfo(ARow, grdTK->Cells(scPackage, ARow).trimmed(), ANewInfo, picked, AInfo);
    // Repeats the unit step for changed goods, whose cell may still hold the unit of the goods
    // before.
    if (!(HasCard(scUnit, ARow) && sameItem) && AInfo->UnitCalc.Unit2_ID > 0)
        PutCard(scUnit, ARow, edlUnit, AInfo->UnitCalc.Unit2_ID);
    if (!FStockRecevie && (Number(scQty, ARow) != 0 || AInfo->COS_ID != 4))
        RefreshLineStock(ARow, AInfo);
    // Keeps the stored row when the goods are again the stored ones. If row 71 holds item 5,
    // entering 8 gives 0, so saving inserts a new row; going back to 5 gives 71 and updates it.
    if (IsEdit())
        AInfo->DetailID = AInfo->OldItemID == itemID ? AInfo->OldDetailID : 0;

    QString name = query.FieldByName(QStringLiteral("NAME")).AsString();
    const QString spec = query.FieldByName(QStringLiteral("SPECIFICATION")).AsString();
    if (option(lrItemNameAndSpec) && !spec.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral(" - ")) + spec;
    grdTK->SetCells(scName, ARow, name);
    // Re-entering the goods the line was stored with keeps a nonzero price; changed goods bring
    // their own price.
    if (Number(scPrice, ARow) == 0 || itemID != AInfo->OldItemID) {
        // Goods arriving from another store come at their cost, not at a purchase price; goods
        // given back to the supplier go at the price it sold them at.
        if ((FStockRecevie && !MovesBetweenStores()) || ReturnsPurchase())
            SetNumber(scPrice, ARow, query.FieldByName(QStringLiteral("PURCHASEPRICE")).AsFloat());
        else if (!FIsInternal)
            SetNumber(scPrice, ARow, query.FieldByName(QStringLiteral("SALEPRICE")).AsFloat());
    }
    if (!(HasCard(scUnit2, ARow) && sameItem) && AInfo->UNIT2_ID > 0)
        PutCard(scUnit2, ARow, edlUnit, AInfo->UNIT2_ID);
    if (option(lrAllowUnitCalc))
        UpdateGridUnitRate(cnn, grdTK, AInfo, scUnit, scUnit2, scQty, scRateQty, scActQty, ARow, true);
    if (!HasCard(scDebit, ARow))
        PutCard(scDebit, ARow, edlDebit, PartnerSideAccount(query.FieldByName(QStringLiteral("IDEBIT")).AsInteger(), false));
    // An internal receipt gets no default credit account. LineAssignments throws when either
    // account is missing, so it has to be chosen before saving.
    if (!HasCard(scCredit, ARow) && !ReceivesInternally())
        PutCard(scCredit, ARow, edlCreat, PartnerSideAccount(query.FieldByName(QStringLiteral("ICREDIT")).AsInteger(), true));
    if (MovesBetweenStores() && !sameItem)
        PutTransferAccounts(ARow);
    if (!HasCard(scLocation, ARow) && query.FieldByName(QStringLiteral("LOCATION_ID")).AsInteger() > 0)
        PutCard(scLocation, ARow, edlLocation, query.FieldByName(QStringLiteral("LOCATION_ID")).AsInteger());

    // Tests the text and not the number, so a typed 0 is not replaced by 1.
    if (grdTK->Cells(scQty, ARow).trimmed().isEmpty())
        SetNumber(scQty, ARow, 1);
    const int above = ARow - 1;
    // The first data row has only the heading above it, so nothing may be copied down to it.
    if (ARow > grdTK->FixedRows()) {
        for (int col : {int(scPackage), int(scExpiredDate)})
            if (grdTK->Cells(col, ARow).trimmed().isEmpty())
                grdTK->SetCells(col, ARow, grdTK->Cells(col, above));
    }
    SetLineStocksOf(ARow);
    // The line's object follows the header's unless the line names its own.
    if (!HasCard(scObject, ARow) && ebtOBJECT_ID->SQLLookup()->ID() > 0 && chbSearchInCard->isChecked()) {
        // PutCard hands this link over together with the ID, so the link takes the header's card
        // type and query first; otherwise the ID would be sought among cards of another kind.
        edlOBJECT->SQLLookup()->SetCardType(ebtOBJECT_ID->SQLLookup()->CardType());
        edlOBJECT->SQLLookup()->CardDetails.CardType = ebtOBJECT_ID->SQLLookup()->CardType();
        edlOBJECT->SQLLookup()->SetSQL(ebtOBJECT_ID->SQLLookup()->SQL());
        PutCard(scObject, ARow, edlOBJECT, ebtOBJECT_ID->SQLLookup()->ID());
    }
    if (!HasCard(scOrder, ARow) && ebtOrderID->SQLLookup()->ID() > 0)
        PutCard(scOrder, ARow, edlOrderID, ebtOrderID->SQLLookup()->ID());
    // Runs after the header's object and order were put in, so those win over the line above.
    if (ARow > grdTK->FixedRows()) {
        const std::pair<int, TQorEditBtnEditLink *> copied[] = {
            {scJob, edlJob}, {scExpenseObject, edlExpenseObject}, {scObject, edlOBJECT}, {scOrder, edlOrderID}};
        for (const auto &[col, link] : copied)
            if (!HasCard(col, ARow) && CardID(col, above) > 0)
                PutCard(col, ARow, *grdTK->GetCellCardDetails(col, above), grdTK->Cells(col, above));
        // A copied vehicle brings its line's quantity along, replacing the quantity this line had.
        if (CardID(scVehicle, above) > 0 && !HasCard(scVehicle, ARow)) {
            PutCard(scVehicle, ARow, *grdTK->GetCellCardDetails(scVehicle, above), grdTK->Cells(scVehicle, above));
            SetNumber(scQty, ARow, Number(scQty, above));
        }
    }

    if ((!FStockRecevie || AInfo->COS_ID == 1 || AInfo->UnitCost == 0) && AInfo->COS_ID != 4 && !option(lrQtyOnly))
        CalcLineIssueCost(ARow, AInfo->COS_ID, AInfo, false);
    // QTY_ONHAND may be the balance of one lot, QTY_ONHANDTOTAL ignores lots. QuantityChanged
    // tests the over-issue against the first and the minimum stock against the second.
    if (!FStockRecevie && !option(lrAllowNegative)) {
        AInfo->QTY_ONHAND = ItemBalance(AInfo, grdTK->Cells(scPackage, ARow).trimmed(),
                                        option(lrPackageMethod) || AInfo->COS_ID == 4);
        AInfo->QTY_ONHANDTOTAL = ItemBalance(AInfo, QString(), false);
        ShowStockComment(ARow, AInfo->QTY_ONHAND);
    }
    if (!FSelectInForm && ANewInfo && !ADisableEvent)
        grdTK->GotoCell(scQty, ARow);
    // Set last: if a step above throws, entering the same goods again still counts as a change and
    // runs the steps in full.
    AInfo->PrevItem = itemID;
    return true;
}

void TfrmStockReceive::SetLineStocksOf(int ARow)
{
    // A voucher without a second store (no transfer) keeps its one store on both sides of its
    // lines, as the header does.
    const qint64 store = ebtStock->SQLLookup()->ID();
    const qint64 second = ebtStockIssue->isHidden() ? store : ebtStockIssue->SQLLookup()->ID();
    // ebtStock is the voucher's own store, so its column depends on the direction. With ebtStock 2
    // and ebtStockIssue 7, a receipt puts 2 in scStock and 7 in scStockIssue, an issue the
    // reverse.
    PutCard(scStock, ARow, edlStock, FStockRecevie ? store : second);
    PutCard(scStockIssue, ARow, edlStock, FStockRecevie ? second : store);
}

// ACredit names the side asked for: a purchase changes its credit side, a purchase return its
// debit side. The default also stands when no payable account is found.
int TfrmStockReceive::PartnerSideAccount(int AGoodsDefault, bool ACredit)
{
    // The goods' cost account (632) is what goods brought back by a customer credit and goods
    // issued debit; goods bought are owed to the supplier on 331, and given back they come off it.
    if (!(ACredit ? ReceivesPurchase() : ReturnsPurchase()))
        return AGoodsDefault;
    const int payable = SupplierPayableAccount(*Connection());
    return payable > 0 ? payable : AGoodsDefault;
}

// Debit and credit take the same account, so a transfer does not change that account's balance.
// Goods without a purchase account keep the accounts already on the line.
void TfrmStockReceive::PutTransferAccounts(int ARow)
{
    const TQorItemInfo *info = LineInfo(ARow);
    if (!info || info->PurchaseAccountID <= 0)
        return;
    PutCard(scDebit, ARow, edlDebit, info->PurchaseAccountID);
    PutCard(scCredit, ARow, edlCreat, info->PurchaseAccountID);
}

bool TfrmStockReceive::QuantityChanged(int ARow, TQorItemInfo *AInfo)
{
    TQorConnection &cnn = *Connection();
    const double qty = Number(scQty, ARow);
    const QString unitName = grdTK->Cells(scUnit, ARow);
    if (!FStockRecevie && AInfo) {
        // What the stored line took counts as available again: with 10 on hand and 4 stored,
        // typing 15 gives an excess of 1. Both figures are converted to the line's unit first.
        const double old = ConvertByUnitRateChecked(cnn, AInfo->ItemID, AInfo->UnitCalc.Unit2_ID, AInfo->QTY_OLD, false);
        const double minimum =
            ConvertByUnitRateChecked(cnn, AInfo->ItemID, AInfo->UnitCalc.Unit2_ID, AInfo->MIN_IN_STOCK, false);
        const double over = qty - (AInfo->QTY_ONHAND + old);
        // FindOverloadRow looks for a positive value here when the voucher is saved.
        AInfo->OverloadQTY = over;
        const bool negativeAllowed = option(lrAllowNegative);
        if (over > 0 && !negativeAllowed) {
            if (DisplayAlert) {
                int answer = 0;
                {
                    TQorEventsOff off(FEnableEvent);
                    answer = MsgBox(OverIssueQuestion(over, unitName), kRetryCancelError);
                }
                if (answer == kCancel)
                    return false;
                // Retry reopens the cell; cost and scActQty wait for the next quantity.
                grdTK->EditCell(scQty, ARow);
                return true;
            }
            SetCellComment(scQty, ARow, OverIssueComment(over, unitName));
        }
        if (over <= 0)
            SetCellComment(scQty, ARow, QString());
        // Warns without refusing, when the stock suffices but falls below the minimum. With 100 on
        // hand, a minimum of 20 and nothing stored, typing 90 passes 80, so the message reports
        // 10.
        if (!negativeAllowed && qty - (AInfo->QTY_ONHANDTOTAL + old) <= 0 &&
            qty > AInfo->QTY_ONHANDTOTAL - minimum + old && DisplayAlert) {
            TQorEventsOff off(FEnableEvent);
            const double shortBy = qty - (AInfo->QTY_ONHANDTOTAL - minimum + old);
            MsgBox(SafetyStockMessage(shortBy, unitName), kWarning);
            SetCellComment(scQty, ARow, SafetyStockText(shortBy, unitName));
        }
    }
    if (AInfo && AInfo->COS_ID != 1 && !option(lrQtyOnly))
        CalcLineIssueCost(ARow, AInfo->COS_ID, AInfo, true);
    // A rate of 0 would turn a quantity of 5 into an scActQty of 0.
    if (Number(scRateQty, ARow) == 0)
        SetNumber(scRateQty, ARow, 1);
    SetNumber(scActQty, ARow, Number(scQty, ARow) * Number(scRateQty, ARow));
    return true;
}

void TfrmStockReceive::ApplyPickedRow(int ARow, TQorItemInfo *AInfo, const QStringList &AValues)
{
    // FLines serves several lookups, so each caller sets the connection and links its own call
    // needs and does not rely on an earlier one.
    FLines->Connection = Connection();
    FLines->LocationLink = edlLocation;
    FLines->ApplyPickedRow(ARow, AInfo, AValues, scPrice, false);
}

// Row 0 skips the line part and leaves only the totals to sum. While FIsLoadData is on nothing is
// computed, so stored amounts are not overwritten during loading.
void TfrmStockReceive::RecalcLineAmount(int ARow, bool AUpdateTotal, bool AKeepAmount)
{
    if (FIsLoadData || (ARow > 0 && !grdTK->GetCellCardDetails(scItem, ARow)))
        return;
    try {
        if (!AKeepAmount && ARow > 0 && !LineText(ARow).isEmpty()) {
            // The loss comes off the quantity first. With scPrice2 at 5, scActQty 36 and a loss of
            // 1 the amount is 175; with scPrice2 at 0, a price of 60 and a quantity of 3 without
            // loss it is 180.
            const double loss = Number(scQtyLoss, ARow);
            const double price2 = Number(scPrice2, ARow);
            const bool priced = FStockRecevie || ReturnedAtPrice(ARow);
            const double amount = price2 != 0 ? price2 * (Number(scActQty, ARow) - loss)
                                              : Number(priced ? scPrice : scUnitCost, ARow) * (Number(scQty, ARow) - loss);
            SetNumber(scAmount, ARow, amount);
        }
        if (AUpdateTotal) {
            TQorDecimal total;
            TQorDecimal qty;
            for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
                if (!LineFilled(row))
                    continue;
                total += grdTK->Decimals(scAmount, row);
                qty += grdTK->Decimals(scQty, row);
            }
            edtTotal->SetFloatValue(total.ToDouble());
            edtTotalQty->SetFloatValue(qty.ToDouble());
        }
    } catch (...) {
        // A cell that holds no number leaves the totals as they were.
    }
}

// ------------------------------------------------------------------------------------------------
// Item, stock, batch and cost lookups

void TfrmStockReceive::LoadLineItemInfo(int, bool ANewInfo, TQorItemInfo *AInfo, TQorQuery &AQuery)
{
    FLines->Connection = Connection();
    FLines->LoadItemInfo(AInfo, ANewInfo, FStockRecevie, AQuery);
}

void TfrmStockReceive::LoadLineBatchInfo(int ARow, const QString &APackage, bool ANewInfo, bool, TQorItemInfo *AInfo)
{
    TLineBatchContext context;
    context.Date = VoucherDate();
    context.StockIDs = HeaderStockIDs();
    // The lot is filled in for a line whose info was just created, and not while FSelectInForm is
    // on.
    context.FillBatch = ANewInfo && !FSelectInForm;
    context.TakePrice = true;
    context.PriceColumn = scPrice;
    FLines->Connection = Connection();
    FLines->LocationLink = edlLocation;
    FLines->LoadLotBalance(ARow, APackage, AInfo, context);
}

void TfrmStockReceive::RefreshLineStock(int ARow, TQorItemInfo *AInfo)
{
    if (!AInfo)
        return;
    // Goods costed by lot count the lot their line names, whether the company keeps lots or not.
    const QString package =
        option(lrPackageMethod) || AInfo->COS_ID == 4 ? grdTK->Cells(scPackage, ARow).trimmed() : QString();
    // Comes before the balance, which is asked for in this unit.
    if (HasCard(scUnit, ARow))
        AInfo->UnitCalc.Unit2_ID = CardID(scUnit, ARow);
    if (!FStockRecevie && !option(lrAllowNegative)) {
        AInfo->QTY_ONHAND = ItemBalance(AInfo, package, true);
        ShowStockComment(ARow, AInfo->QTY_ONHAND);
    }
    // The last argument is true for a cost, where QuantityChanged passes false for its quantities.
    if (AInfo->COS_ID == 4)
        SetNumber(scUnitCost, ARow,
                  ConvertByUnitRateChecked(*Connection(), AInfo->ItemID, AInfo->UnitCalc.Unit2_ID, AInfo->UnitCost, true));
    else if (!option(lrQtyOnly))
        CalcLineIssueCost(ARow, AInfo->COS_ID, AInfo, false);
}

double TfrmStockReceive::CalcLineIssueCost(int ARow, int AMethod, TQorItemInfo *AInfo, bool AUpdateTotal)
{
    FLines->Connection = Connection();
    FLines->LocationLink = edlLocation;
    TLineCostContext context;
    // The receipt side of a transfer takes its goods out of the other store, at their cost there.
    const bool arrives = FStockRecevie && MovesBetweenStores();
    context.Issue = !FStockRecevie || arrives;
    context.IsEdit = IsEdit();
    context.VoucherID = IsEdit() ? int(GetCardID()) : 0;
    context.Date = VoucherDate();
    context.StockID = int((arrives ? ebtStockIssue : ebtStock)->SQLLookup()->ID());
    // A line of goods costed by batch splits only when its own batch does not cover it.
    context.SplitWhenShort = true;
    const double covered = FLines->CalcLineIssueCost(ARow, AMethod, AInfo, context);
    // The price follows the cost just written to the line, so RecalcLineAmount, which reads
    // scPrice on a receipt, values the transfer at cost.
    if (arrives)
        SetNumber(scPrice, ARow, Number(scUnitCost, ARow));
    if (AMethod == 4 && covered > 0 && AUpdateTotal)
        grdTK->ReOrderValue(-1);
    return covered;
}

void TfrmStockReceive::ShowStockComment(int ARow, double AQty, const QString &AText)
{
    FLines->ShowStockComment(ARow, AQty, AText);
}
