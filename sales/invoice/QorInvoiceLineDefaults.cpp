// What a line takes without being typed: the row the goods list handed back with the goods (a
// batch in stock with its price and cost), and on a new voucher what the line above it holds.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorSQLLookup.h"
#include "shell/QorSessionInfo.h"

namespace {

// The goods of a row the goods list handed back ("ID=..." among its values); 0 for none.
qint64 PickedGoods(const QStringList &AValues)
{
    for (const QString &value : AValues)
        if (value.startsWith(QStringLiteral("ID=")))
            return value.mid(3).toLongLong();
    return 0;
}

} // namespace

void TfrmPurchaseInvoice::edlInventoryFound(bool AFound)
{
    TQorSQLLookup *lookup = edlInventory->EditLookup();
    // Several goods chosen at once are lines already (the list's choice put them there).
    if (AFound)
        KeepLineUnderGoodsEditor(edlInventory, grdTK, icItem);
    if (!lookup || !AFound || !lookup->CardDetails.HasArrayResult || lookup->CardDetails.ArrayResult.isEmpty()) {
        // The editor finds its goods again as it closes, without the row: the lot picked for
        // this line's goods still waits for the line. Other goods, or another line, drop it.
        if (!lookup || !AFound || FPickedRow != grdTK->Row() || lookup->CardDetails.ID != PickedGoods(FPickedValues)) {
            FPickedRow = -1;
            FPickedValues.clear();
        }
        return;
    }
    // The cell takes the chosen card without the row when the editor closes: the row waits here
    // for the line's goods to be entered.
    FPickedRow = grdTK->Row();
    FPickedValues = lookup->CardDetails.ArrayResult;
    lookup->CardDetails.ArrayResult.clear();
}

bool TfrmPurchaseInvoice::TakePickedRow(int ARow, TQorItemInfo *AInfo)
{
    TQorCardDetails *card = grdTK->GetCellCardDetails(icItem, ARow);
    if (!card)
        return false;
    const QStringList picked = TakePickedValues(*card, ARow, FPickedRow, FPickedValues);
    if (!picked.isEmpty() && !FKind.IsPurchase && GoodsInvoice())
        Lines().ApplyPickedRow(ARow, AInfo, picked, icPrice, true);
    return !picked.isEmpty();
}

void TfrmPurchaseInvoice::RowAboveDefaults(int ARow)
{
    if (ARow <= grdTK->FixedRows())
        return;
    const int above = ARow - 1;
    if (!HasCard(icJob, ARow) && CardID(icJob, above) > 0)
        grdTK->SetCellCardDetailsID(icJob, ARow, edlJob, CardID(icJob, above));
    if (IsEdit())
        return;
    // A tanker's next line goes on the same vehicle with the same load.
    if (!HasCard(icVehicle, ARow) && CardID(icVehicle, above) > 0) {
        grdTK->SetCellCardDetailsID(icVehicle, ARow, edlVehicle, CardID(icVehicle, above));
        grdTK->SetCells(icQty, ARow, grdTK->Cells(icQty, above));
    }
    const std::pair<int, TQorEditBtnEditLink *> copied[] = {{icObject, edlOBJECT}, {icOrder, edlOrderID}};
    for (const auto &[col, link] : copied)
        if (!HasCard(col, ARow) && CardID(col, above) > 0)
            grdTK->SetCellCardDetailsID(col, ARow, link, CardID(col, above));
    if (!HasCard(icExpenseObject, ARow) && CardID(icExpenseObject, above) > 0
        && grdTK->Cells(icNote, ARow).trimmed().isEmpty())
        grdTK->SetCells(icNote, ARow, grdTK->Cells(icNote, above));
}
