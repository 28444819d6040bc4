// Goods sent back to their supplier from a purchase that had a header discount cost less than
// their price: the discount lowered the cost of every line of the purchase by its share. The
// return takes that share back with the units, so that the supplier is debited what it billed
// for them after the discount, the VAT given back is that on the discounted value, and the goods
// leave the stock at the value they came in at. Nor can more go back than the store still holds.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "db/QorDBUtils.h"
#include "util/SqlGuards.h"

#include <QStringList>

qint64 TfrmPurchaseInvoice::ReturnedPurchase(int ARow) const
{
    // As the save stores it: the line's own source, else the voucher's.
    const qint64 own = CardID(icOrder, ARow);
    return own > 0 ? own : ebtOrderID->SQLLookup()->ID();
}

void TfrmPurchaseInvoice::ProposeWhatIsLeft(int ARow)
{
    TQorItemInfo *info = LineInfo(ARow);
    if (!info || info->ItemID <= 0)
        return;
    const TQorDecimal taken = -Cell(icQty, ARow);
    const TQorDecimal left = std::max(TQorDecimal(), RoundDecimal(TQorDecimal::FromDouble(ItemBalance(info, ARow)),
                                                                  Decimals().Of(icQty)));
    if (taken <= left)
        return;
    SetCell(icQty, ARow, -left);
    DoUpdateGrid(icQty, ARow, false);
}

bool TfrmPurchaseInvoice::TakesPurchaseDiscount() const
{
    if (!IsReturn() || !FKind.IsPurchase || FIsService || FIsOrder || FIsQuote || !grdTK)
        return false;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (LineFilled(row) && ReturnedPurchase(row) > 0)
            return true;
    return false;
}

TQorDecimal TfrmPurchaseInvoice::PurchaseDiscountShare(int ARow) const
{
    if (!LineFilled(ARow))
        return {};
    const auto purchase = FPurchaseDiscounts.constFind(ReturnedPurchase(ARow));
    if (purchase == FPurchaseDiscounts.constEnd() || purchase->first.IsZero() || purchase->second.IsZero())
        return {};
    return RoundDecimal(TQorDecimal::MulDiv(Cell(icAmount, ARow), purchase->first, purchase->second), FCurrInfo.DEC);
}

void TfrmPurchaseInvoice::TakePurchaseDiscount()
{
    if (!TakesPurchaseDiscount() || !Connection())
        return;
    QStringList unread;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        const qint64 purchase = LineFilled(row) ? ReturnedPurchase(row) : 0;
        if (purchase > 0 && !FPurchaseDiscounts.contains(purchase) && !unread.contains(QString::number(purchase)))
            unread << QString::number(purchase);
    }
    if (!unread.isEmpty()) {
        for (const QString &id : std::as_const(unread))
            FPurchaseDiscounts.insert(id.toLongLong(), {});
        // Both are stored in the book currency: their ratio is the same in every currency.
        const auto rows = ExecuteOrRaise(*Connection(),
                                         QStringLiteral("SELECT ID, DISCOUNTING, ITEMSAMOUNT FROM tblinvoiceheader WHERE ID IN "
                                                        "(%1) AND SCREENTYPE_ID = 1 AND INVOICETYPE_ID <> %2")
                                             .arg(SqlIdList(unread.join(u',')))
                                             .arg(kReturnInvoiceType));
        for (rows->First(); !rows->Eof(); rows->Next())
            FPurchaseDiscounts.insert(rows->Fields(0).AsInteger(),
                                      {TQorDecimal::FromVariant(rows->Fields(1).Value()),
                                       TQorDecimal::FromVariant(rows->Fields(2).Value())});
    }
    // A stored return shows the discount it was saved with until it is edited or saved again; a
    // discount the user typed stays his.
    if (IsLoading || FReturnDiscountTyped)
        return;
    SetAmount(edtDISCOUNTING, ProposedReturnDiscount());
}

TQorDecimal TfrmPurchaseInvoice::ProposedReturnDiscount() const
{
    TQorDecimal discount;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        discount += PurchaseDiscountShare(row);
    return discount;
}

bool TfrmPurchaseInvoice::TakesPurchaseShares() const
{
    return TakesPurchaseDiscount() && !FReturnDiscountTyped;
}

void TfrmPurchaseInvoice::ReturnDiscountTyped()
{
    if (!TakesPurchaseDiscount()) {
        FReturnDiscountTyped = false;
        return;
    }
    // The purchases' shares are proposed; another amount typed over them is kept, spread over the
    // lines by their amounts as any header discount is.
    const TQorDecimal typed = Amount(edtDISCOUNTING);
    FReturnDiscountTyped = false;
    TakePurchaseDiscount();
    FReturnDiscountTyped = typed != ProposedReturnDiscount();
    SetAmount(edtDISCOUNTING, typed);
}
