// A sale line of goods costed by lot goes out of the lot it names: that lot's cost, in the
// line's unit, and its expiry, whether the lot was typed before or after the quantity, picked in
// the goods list or left on the line when it was saved.
#include "sales/invoice/QorInvoiceNamedLot.h"
#include "sales/invoice/QorPurchaseInvoice.h"

#include "catalogs/vouchers/QorVoucherLines.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "util/QorUtilsDates.h"

TNamedLot FindNamedLot(TQorConnection &AConnection, int AItemID, const QString &ALot, int AStockID, int ALocationID,
                       const QDateTime &ADate)
{
    TNamedLot lot;
    if (ALot.trimmed().isEmpty())
        return lot;
    // An issue of nothing hands back the lot itself: its cost per base unit and what is left.
    TQorDecimal total;
    int count = 0;
    TCostItemInfoArray batches;
    GetCostItems(AConnection, CurrentPeriodID, 0, ADate, 4, AItemID, TQorDecimal(), total, count, AStockID, ALocationID,
                 ALot.trimmed(), batches);
    if (count <= 0 || batches.empty())
        return lot;
    lot.Found = true;
    lot.BaseCost = batches.front().COST;
    lot.OnHand = batches.front().ONHAND;
    lot.Expiry = batches.front().EXPIREDATE;
    return lot;
}

QString TfrmPurchaseInvoice::LineLot(int ARow, const TQorItemInfo *AInfo) const
{
    // Goods costed by lot leave from the lot their line names, whether the company shows lots or not.
    const bool lots = SessionFlag(lrPackageMethod) || (AInfo && AInfo->COS_ID == 4);
    return lots ? grdTK->Cells(icPackage, ARow).trimmed() : QString();
}

QString TfrmPurchaseInvoice::ShortLineText(int ARow)
{
    TQorItemInfo *info = LineInfo(ARow);
    const QString code = grdTK->Cells(icItem, ARow).trimmed();
    const QString unit = grdTK->Cells(icUnit, ARow).trimmed();
    const QString lot = LineLot(ARow, info);
    const QString qty = StockNumberText(std::abs(Cell(icQty, ARow).ToDouble()));
    const QString store = StockNumberText(info ? ItemBalance(info, ARow, true) : 0);
    if (lot.isEmpty())
        return QStringLiteral("Mã hàng \"%1\" xuất %2 %3 nhưng kho chỉ còn %4 %3. Chứng từ chưa được ghi sổ.")
            .arg(code, qty, unit, store);
    return QStringLiteral("Mã hàng \"%1\" xuất %2 %3 từ lô \"%4\" nhưng lô này chỉ còn %5 %3, cả kho còn %6 %3. "
                          "Chứng từ chưa được ghi sổ.")
        .arg(code, qty, unit, lot, StockNumberText(ItemBalance(info, ARow)), store);
}

bool TfrmPurchaseInvoice::CompanyHasLotGoods() const
{
    return Connection() &&
           GetSqlValue(*Connection(), QStringLiteral("SELECT COUNT(*) FROM tblinventory WHERE COS_ID = 4")).toInt() > 0;
}

int TfrmPurchaseInvoice::LineStore(int ARow) const
{
    const int own = CardID(icStock, ARow);
    return own > 0 ? own : int(ebtStockIssue->SQLLookup()->ID());
}

TfrmPurchaseInvoice::TLotCosting TfrmPurchaseInvoice::CostFromNamedLot(int ARow, TQorItemInfo *AInfo,
                                                                       bool AOnlyWhenCovered)
{
    const QString name = LineLot(ARow, AInfo);
    // Goods coming back (a return, a negative line) come at the cost they left with, not a lot's.
    const bool issue = !FKind.IsPurchase && GoodsInvoice() && !IsReturn() && Cell(icQty, ARow).Sign() >= 0;
    if (!AInfo || AInfo->COS_ID != 4 || !issue || name.isEmpty())
        return TLotCosting::NoLot;
    TQorConnection &cnn = *Connection();
    GetUnitCalcInfo(cnn, AInfo->ItemID, CardID(icUnit, ARow), Cell(icQty, ARow).ToDouble(), AInfo->UnitCalc);
    const TNamedLot lot = FindNamedLot(cnn, AInfo->ItemID, name, LineStore(ARow), CardID(icLocation, ARow), VoucherDate());
    if (!lot.Found)
        return TLotCosting::Missing;
    // What the stored line issued comes back to the lot before the line issues again.
    const TQorDecimal held = lot.OnHand + TQorDecimal::FromDouble(AInfo->QTY_OLD);
    const bool covered = TQorDecimal::FromDouble(AInfo->UnitCalc.QTY) <= held;
    if (AOnlyWhenCovered && !covered)
        return TLotCosting::Short;
    const TQorDecimal rate = AInfo->UnitCalc.RATE != 0 ? TQorDecimal::FromDouble(AInfo->UnitCalc.RATE) : TQorDecimal(1);
    const TQorDecimal lineCost = TQorDecimal::Mul(lot.BaseCost, rate);
    AInfo->UnitCost = lot.BaseCost.ToDouble();
    AInfo->TotalCost = TQorDecimal::Mul(lineCost, Cell(icQty, ARow)).ToDouble();
    SetCell(icUnitCost, ARow, lineCost);
    if (lot.Expiry.isValid())
        grdTK->SetCells(icExpiredDate, ARow, CellDateText(lot.Expiry.date()));
    return covered ? TLotCosting::Covered : TLotCosting::Short;
}

double TfrmPurchaseInvoice::SavedLotCost(int ARow, TQorItemInfo &AInfo, double AShown)
{
    // Another clerk's voucher may have changed the lot since the line showed its cost.
    if (CostFromNamedLot(ARow, &AInfo, false) == TLotCosting::NoLot)
        return AShown;
    return Cell(icUnitCost, ARow).ToDouble();
}
