// Goods given back from an invoice that had a header discount were billed for less than their
// price: the discount lowered every line of that invoice by its share. The return takes that
// share back with the units, on either side of the trade: goods sent back to their supplier
// debit him what he billed for them after the discount and leave the stock at the value they
// came in at; goods a customer brings back credit him what he was billed for them after the
// discount. Either way the VAT given back is that on the discounted value. Nor can more go back
// to a supplier than the store still holds, nor at another rate than the invoice's.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "util/QorFormat.h"
#include "util/QorMessageTypes.h"
#include "util/QorMoneyFormat.h"
#include "util/SqlGuards.h"

#include <QStringList>

qint64 TfrmPurchaseInvoice::ReturnedInvoice(int ARow) const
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

bool TfrmPurchaseInvoice::TakesSourceDiscount() const
{
    if (!IsReturn() || FIsService || FIsOrder || FIsQuote || !grdTK)
        return false;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (LineFilled(row) && ReturnedInvoice(row) > 0)
            return true;
    return false;
}

TQorDecimal TfrmPurchaseInvoice::SourceDiscountShare(int ARow) const
{
    if (!LineFilled(ARow))
        return {};
    const auto source = FSourceDiscounts.constFind(ReturnedInvoice(ARow));
    if (source == FSourceDiscounts.constEnd() || source->first.IsZero() || source->second.IsZero())
        return {};
    return RoundDecimal(TQorDecimal::MulDiv(Cell(icAmount, ARow), source->first, source->second), FCurrInfo.DEC);
}

void TfrmPurchaseInvoice::TakeSourceDiscount()
{
    if (!TakesSourceDiscount() || !Connection())
        return;
    QStringList unread;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        const qint64 source = LineFilled(row) ? ReturnedInvoice(row) : 0;
        if (source > 0 && !FSourceDiscounts.contains(source) && !unread.contains(QString::number(source)))
            unread << QString::number(source);
    }
    if (!unread.isEmpty()) {
        for (const QString &id : std::as_const(unread))
            FSourceDiscounts.insert(id.toLongLong(), {});
        // Both are stored in the book currency: their ratio is the same in every currency. Only
        // invoices of the return's own side count: a purchase's discount is not a sale's.
        const auto rows = ExecuteOrRaise(*Connection(),
                                         QStringLiteral("SELECT ID, DISCOUNTING, ITEMSAMOUNT FROM tblinvoiceheader WHERE ID IN "
                                                        "(%1) AND SCREENTYPE_ID = %3 AND INVOICETYPE_ID <> %2")
                                             .arg(SqlIdList(unread.join(u',')))
                                             .arg(kReturnInvoiceType)
                                             .arg(FKind.ScreenType));
        for (rows->First(); !rows->Eof(); rows->Next())
            FSourceDiscounts.insert(rows->Fields(0).AsInteger(),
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
        discount += SourceDiscountShare(row);
    return discount;
}

bool TfrmPurchaseInvoice::TakesSourceShares() const
{
    return TakesSourceDiscount() && !FReturnDiscountTyped;
}

void TfrmPurchaseInvoice::ReturnDiscountTyped()
{
    if (!TakesSourceDiscount()) {
        FReturnDiscountTyped = false;
        return;
    }
    // The invoices' shares are proposed; another amount typed over them is kept, spread over the
    // lines by their amounts as any header discount is.
    const TQorDecimal typed = Amount(edtDISCOUNTING);
    FReturnDiscountTyped = false;
    TakeSourceDiscount();
    FReturnDiscountTyped = typed != ProposedReturnDiscount();
    SetAmount(edtDISCOUNTING, typed);
}

bool TfrmPurchaseInvoice::RefuseReturnAtAnotherRate()
{
    if (!IsReturn() || FIsOrder || FIsQuote || !grdTK || !Connection())
        return false;
    QStringList sources;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        const qint64 source = LineFilled(row) ? ReturnedInvoice(row) : 0;
        if (source > 0 && !sources.contains(QString::number(source)))
            sources << QString::number(source);
    }
    if (sources.isEmpty())
        return false;
    // The invoice's debt stands at its rate and its goods at what they cost: a return at another
    // rate would book the same goods at other figures and leave the debt owing in đồng with
    // nothing owed in the currency.
    const auto rows = ExecuteOrRaise(*Connection(),
                                     QStringLiteral("SELECT ih.CODE, ih.CURRENCY_ID, ih.RATE, c.NAME FROM tblinvoiceheader ih LEFT JOIN "
                                                    "tblcurrency c ON c.ID = ih.CURRENCY_ID WHERE ih.ID IN (%1) AND "
                                                    "ih.SCREENTYPE_ID = %2 AND IFNULL(ih.INVOICETYPE_ID, 0) <> %3 ORDER BY ih.BILLDATE, ih.CODE")
                                         .arg(SqlIdList(sources.join(u',')))
                                         .arg(FKind.ScreenType)
                                         .arg(kReturnInvoiceType));
    const auto shown = [](const TQorDecimal &ARate) {
        return Format(FloatFormatStr(RoundDecimal(ARate, 0) == ARate ? 0 : 4, false), {ARate.ToDouble()});
    };
    const qint64 currency = ebtCURRENCY_ID->SQLLookup()->ID();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const TQorDecimal rate = TQorDecimal::FromVariant(rows->Fields(2).Value());
        if (rows->Fields(1).AsLargeInt() == currency && (rate.IsZero() || rate == FCurrInfo.RATE))
            continue;
        MsgBox(QStringLiteral("Hàng trả lại của hóa đơn %1 phải ghi bằng %2 theo tỷ giá %3 của hóa đơn đó, để công nợ và giá trị "
                              "hàng trả lại giảm đúng như hóa đơn đã ghi sổ; phiếu đang ghi tỷ giá %4. Chứng từ chưa được lưu.")
                   .arg(rows->Fields(0).AsString(), rows->Fields(3).AsString(), shown(rate), shown(FCurrInfo.RATE)),
               MsgType::kError);
        return true;
    }
    return false;
}
