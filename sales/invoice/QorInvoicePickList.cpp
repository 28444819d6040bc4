// Several goods ticked in the goods list become as many invoice lines.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorDBGrid2.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "framework/QorCoreCardList.h"
#include "catalogs/vouchers/QorListInventory.h"
#include "shell/QorSessionInfo.h"


// The launcher gets two callbacks: the first readies the goods list before it is used, the second
// takes the ticked rows over when the user is done. Both capture this form, so the launcher must
// not outlive it.
void TfrmPurchaseInvoice::InstallGoodsPicker()
{
    edlInventory->SQLLookup()->CardListForm = new TVoucherGoodsLauncher(
        this, [this](TfrmQorForm *AList) { PrepareGoodsPicker(AList); },
        [this](TfrmCoreCardList *AList) { DoAfterSelect(AList); });
}

void TfrmPurchaseInvoice::PrepareGoodsPicker(TfrmQorForm *AList)
{
    // A list of another kind is left as it came.
    auto *goods = qobject_cast<TfrmListInventory *>(AList);
    if (!goods)
        return;
    // A sale picks goods in stock and brings the chosen row's values with it.
    const bool stockView = !FKind.IsPurchase && !FIsOrder && !FIsQuote;
    TQorCardDetails details = goods->CardDetails();
    details.Tag = stockView ? -2 : -1;
    details.HasArrayResult = stockView;
    // The list takes its title from its details when it is built, which comes after this.
    details.CardListCaption = QStringLiteral("DANH MỤC V. LIỆU S. PHẨM H. HÓA - [KHO: %1]").arg(ebtStockIssue->SQLLookup()->CardDetails.CODE);
    goods->SetCardDetails(details);
    goods->setWindowTitle(details.CardListCaption);
    // The last second of the posted day, so that a limit taken from it covers the whole day.
    goods->SetDate2(QDateTime(dedPOSTEDDATE->Value(), QTime(23, 59, 59)));
    // Without a store the filter is an empty text rather than "0", which would name a store.
    const qint64 stock = ebtStockIssue->SQLLookup()->ID();
    goods->ListStockIDs = stock > 0 ? QString::number(stock) : QString();
}

void TfrmPurchaseInvoice::DoAfterSelect(TfrmCoreCardList *AList)
{
    // The counts and totals are refreshed once, after the ticked rows are in.
    if (PutTickedGoods(AList, grdTK, FIndex, FPickStart, FSelectInForm,
                       [this](TQorDBGrid *AGrid, int ARow) { GetCheckRow(AGrid, ARow); }) > 0) {
        DoUpdateCountCodes();
        DoUpdateTotal();
    }
}

void TfrmPurchaseInvoice::GetCheckRow(TQorDBGrid *AGrid, int ARow)
{
    const auto value = [AGrid, ARow](const char *AField) { return PickedValue(AGrid, ARow, AField); };
    PutPickedGoodsLine(grdTK, AGrid, ARow, FIndex, FPickStart, icLine, icItem, icName, edlInventory, FEnableEvents);
    EditCellDone(grdTK, icItem, FIndex, true);
    // A line starts with a quantity of 1. A purchase, or a sale without the lrPackageMethod
    // setting, stops there; otherwise the picked row's place, unit and lot follow.
    SetCell(icQty, FIndex, 1);
    if (FKind.IsPurchase || !SessionFlag(lrPackageMethod)) {
        DoUpdateGrid(icQty, FIndex, false);
        return;
    }
    if (const int location = value("LOCATION_ID").toInt(); location > 0)
        grdTK->SetCellCardDetailsID(icLocation, FIndex, edlLocation, location);
    if (const int unit = value("UNIT_ID").toInt(); unit > 0)
        grdTK->SetCellCardDetailsID(icUnit, FIndex, edlUnit, unit);
    // The whole balance replaces the 1: a picked row with a BALANCE of 12 gives a line of 12,
    // which the user can lower.
    SetCell(icQty, FIndex, TQorDecimal::FromVariant(value("BALANCE")));
    grdTK->SetCells(icPackage, FIndex, value("PACKAGE").toString());
    EditCellDone(grdTK, icPackage, FIndex, true);
    DoUpdateGrid(icQty, FIndex, false);
}
