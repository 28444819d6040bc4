// Checking and saving the invoice: its own header with the stock and cash vouchers made with it,
// its lines as a difference against the stored ones, the costs of goods issued, the catalog
// prices still empty, the journal lines and the approval status, in the save's one transaction.
#include "sales/invoice/QorInvoiceJournal.h"
#include "catalogs/vouchers/QorVoucherRecord.h"
#include "catalogs/vouchers/QorVoucherSetOff.h"
#include "catalogs/vouchers/QorVoucherSqlValues.h"
#include "sales/invoice/QorPurchaseInvoice.h"
#include "util/QorMessageTypes.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "catalogs/vouchers/QorVoucherLines.h"
#include "catalogs/vouchers/QorVoucherRate.h"
#include "catalogs/vouchers/QorVoucherLineStores.h"
#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "db/QorCodes.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "framework/QorRecordFrame.h"
#include "platform/core/QorError.h"
#include "reports/engine/vouchers/QorVoucherPrint.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStockBalances.h"
#include "shell/QorTransStamps.h"
#include "util/SqlGuards.h"

#include <QGroupBox>
#include <QHash>
#include <QLabel>

namespace {

using voucherSql::id;
using voucherSql::quoted;
using namespace MsgType;

// A decimal goes into the SQL as its own text, without a detour through a double that could change
// its last digits. The overload below serves costs that are doubles already, so the argument's
// type picks the way it is written.
QString invSaveNum(TQorDecimal AValue)
{
    return AValue.ToString();
}

QString invSaveNum(double AValue)
{
    return VoucherSqlNumber(AValue);
}

// A row the save updates was removed by another user meanwhile.
const QString kVoucherGoneText = QStringLiteral(
    "Chứng từ \"%1\" đã bị thay đổi hoặc xóa bởi người dùng khác. Chứng từ chưa được lưu, bạn hãy mở lại chứng từ.");

} // namespace

// What a stored line held, to tell whether the user changed it.
struct TInvStoredLine
{
    // Signed as the grid shows it: ReadStoredLines puts the sign back that the stored quantity was
    // saved without.
    TQorDecimal Qty;
    TQorDecimal Price;
    int Unit = 0;
    QDateTime Date;
};

// ------------------------------------------------------------------------------------------------
// Checks

void TfrmPurchaseInvoice::CheckCanEdit(bool &AllowEdit)
{
    ApproverMayEdit(AllowEdit, IsEdit(), cbInvoiceStatus, CardDetails().RightDetails);
}

// True means the save must stop, the reverse of what CheckTypedCode answers. It serves the stock
// and the cash voucher, each with its own transaction type.
bool TfrmPurchaseInvoice::NumberTaken(TQorEdit *AEdit, const QString &AOldCode, int ATransType)
{
    TQorCodeCheck check;
    check.Control = AEdit;
    // An edited invoice may have had no linked voucher so far. Its old number is then empty, and
    // the number typed now is checked as that of a new voucher.
    check.IsEdit = IsEdit() && !AOldCode.isEmpty();
    check.OldCode = AOldCode;
    check.ReuseText =
        QStringLiteral("Số chứng từ \"%1\" đã có trong CSDL, chương trình sử dụng lại số chứng từ cũ là \"%2\".");
    check.NewText = QStringLiteral("Số chứng từ \"%1\" đã có trong CSDL, chương trình tạo số chứng từ mới là \"%2\".");
    return !CheckTypedCode(check, [&](const QString &ATyped) {
        return GetNewVoucherCode(*Connection(), CurrentPeriodID, ATransType, CardDetails().TABLENAME, ATyped,
                                 QStringLiteral("CODE"), QString(), 8);
    });
}

// The first check that fails ends the save with false. The defaults are filled in before the
// checks, so that the numbers and the description tested are those the save will write.
bool TfrmPurchaseInvoice::DoCheckData()
{
    if (mmReceivePaymentDesc->toPlainText().isEmpty())
        mmReceivePaymentDesc->setPlainText(memNAME->toPlainText());
    const bool orderLike = FIsOrder || FIsQuote;
    // A linked voucher without a number gets the next one.
    for (TQorEdit *number : {edtImportIssueCODE, edtReceivePaymentCODE})
        if (number->text().trimmed().isEmpty())
            number->setText(QStringLiteral("#AutoCode"));
    // A hidden group's number is not checked. isHidden asks about the group itself, whereas
    // isVisible would also be false whenever one of its parents is not on screen.
    if (!orderLike && !grImportIssue->isHidden() &&
        NumberTaken(edtImportIssueCODE, ImportIssueOldCode, FKind.IsPurchase ? 2 : 5))
        return false;
    if (!orderLike && !grReceivePayment->isHidden() && NumberTaken(edtReceivePaymentCODE, ReceivePaymentOldCode, TransTypeID))
        return false;
    if (!TfrmCustomInvoice::DoCheckData())
        return false;
    // Each line of goods names the store they enter or leave.
    if (!orderLike && !FIsService && RefuseLineWithoutStore(*grdTK, icItem, {{icStock, QStringLiteral("kho")}}))
        return false;
    // The return's rate is compared after the inherited checks and the store check, since it needs
    // a query over the invoices the lines come from.
    if (RefuseReturnAtAnotherRate())
        return false;
    return CheckVoucherPostable(*Connection(), TransTypeID, FIsInactive, edtCODE->text(), dedBILLDATE);
}

// Gathers the lines with known goods first and has them judged in one call, so that several lines
// drawing on the same goods are seen together. The result is a grid row, or a negative number when
// nothing is short. With ASelect the cursor also goes to the short quantity and a comment there
// tells the excess.
int TfrmPurchaseInvoice::FindFirstShortRow(bool ASelect)
{
    std::vector<TIssuedLine> issued;
    const qint64 headerStock = ebtStockIssue->SQLLookup()->ID();
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        TQorItemInfo *info = LineInfo(row);
        if (!LineFilled(row) || !info || info->ItemID <= 0)
            continue;
        TIssuedLine line;
        line.Row = row;
        line.ItemID = info->ItemID;
        line.Package = LineLot(row, info);
        // The line's own store comes before the header's. With neither, the text stays empty
        // rather than naming store 0.
        const qint64 stock = HasCard(icStock, row) ? CardID(icStock, row) : headerStock;
        line.StockIDs = stock > 0 ? QString::number(stock) : QString();
        // A purchase return's lines hold what leaves as negative quantities; a stored return's
        // line gives back what it took before it takes again.
        line.Qty = Cell(icQty, row).ToDouble() * (FKind.IsPurchase ? -1 : 1);
        // A copy, so that working out the rate for this check leaves the line's own UnitCalc as it
        // was.
        TQorUnitCalcInfo unit = info->UnitCalc;
        GetUnitCalcInfo(*Connection(), info->ItemID, CardID(icUnit, row), line.Qty, unit);
        // A unit without a rate counts as the base unit itself, which keeps a zero out of the
        // later conversion.
        line.Rate = unit.RATE != 0 ? unit.RATE : 1;
        // What the stored line already took, as a positive number. A stored purchase return with a
        // QTY_OLD of -5 gives 5, and one not stored yet gives 0, because its DetailID is 0.
        line.StoredBase = !FKind.IsPurchase ? info->QTY_OLD : info->DetailID > 0 ? -info->QTY_OLD : 0;
        issued.push_back(line);
    }
    const TShortIssuedLine shortLine = FindShortIssuedLine(*Connection(), CurrentPeriodID, VoucherDate(), issued);
    if (shortLine.Row >= 0 && ASelect) {
        grdTK->GotoCell(icQty, shortLine.Row);
        SetCellComment(icQty, shortLine.Row, OverIssueComment(shortLine.Over, grdTK->Cells(icUnit, shortLine.Row)));
    }
    return shortLine.Row;
}

// Gives the cost of one unit as the line counts it, in the book currency for a purchase. A sale
// takes the cost in the grid when COS_ID is 4 and the one kept in AInfo otherwise.
double TfrmPurchaseInvoice::GetCostAmount(const TQorItemInfo &AInfo, int ARow) const
{
    if (!FKind.IsPurchase)
        return AInfo.COS_ID == 4 ? Cell(icUnitCost, ARow).ToDouble() : AInfo.UnitCost;
    // Everything the goods cost to get into the store: their amount, the taxes not refunded, and
    // what their transport, insurance and other costs added.
    TQorDecimal sum;
    for (int col : {icAmount, icImportTaxAmount, icExciseTax, icInsurance, icEnvironmentTax, icTransport, icOtherCosts})
        sum += Cell(col, ARow);
    // The line's share of a trade discount on the invoice lowers what its goods cost.
    const TQorDecimal cost = InBook(sum) - CostDiscountInBook(ARow);
    // At a rate of 1, an amount of 1000 with 100 of transport and a discount share of 50 comes to
    // 1050, so 10 units cost 105 each. A quantity of zero cannot be divided by, and the whole cost
    // is returned instead.
    const TQorDecimal qty = Cell(icQty, ARow);
    return (qty.IsZero() ? cost : TQorDecimal::Div(cost, qty)).ToDouble();
}

// ------------------------------------------------------------------------------------------------
// Saving

QStringList TfrmPurchaseInvoice::HeaderSet(int APass, qint64 AInvoiceID, const QString &ACode, const QString &AInvoiceCode, int AObjectType,
                                           int AFlat) const
{
    // Builds the assignments for one of the three header rows kept in the same table: pass 0 is
    // the invoice, pass 1 its stock voucher and pass 2 its cash voucher. Nothing is written here.
    // Amounts go through timesRate unless they are in the book currency already.
    const TQorDecimal rate = BookRate();
    const auto timesRate = [&](const TQorDecimal &AValue) { return invSaveNum(InBook(AValue)); };
    // The descriptions of the linked vouchers may hold the placeholder for a number still to be
    // drawn, so the invoice's number has to be known before either of them is built.
    const auto linked = [&](QString AText) { return AText.replace(QStringLiteral("#AutoCode"), AInvoiceCode); };
    QString name = memNAME->toPlainText();
    QString codeDoc = edtCODEDOC->text();
    QString symbol = edtSYMBOL->text();
    int transType = TransTypeID;
    int screen = FKind.ScreenType;
    if (APass == 1) {
        name = linked(mmImportIssueDesc->toPlainText());
        codeDoc = edtImportIssueDoc->text();
        symbol = edtImportIssueSymbol->text();
        transType = FKind.ImportIssueType;
        screen = FKind.ImportIssueScreenType;
    } else if (APass == 2) {
        name = linked(mmReceivePaymentDesc->toPlainText());
        codeDoc = edtReceivePaymentDoc->text();
        symbol.clear();
        transType = FKind.ReceivePaymentType;
        screen = FKind.ReceivePaymentScreenType;
    }
    const qint64 stock = ebtStockIssue->SQLLookup()->ID();
    // INVOICELINK_ID ties passes 1 and 2 to the invoice, whose ID must therefore exist by then.
    // The four kinds of other expenses are added up before they are converted. REFUND takes the
    // total with its sign turned, so a total of 500 is stored as -500 at a rate of 1.
    QStringList set{
        QStringLiteral("NAME = ") + quoted(name),
        QStringLiteral("CODE = ") + quoted(ACode),
        QStringLiteral("CODEDOC = ") + quoted(codeDoc),
        QStringLiteral("INVOICETYPE_ID = ") + id(InvoiceTypeID()),
        QStringLiteral("INVOICELINK_ID = ") + (APass == 0 ? QStringLiteral("NULL") : id(AInvoiceID)),
        QStringLiteral("TRANSTYPE_ID = ") + id(transType),
        QStringLiteral("SYMBOL = ") + quoted(symbol),
        QStringLiteral("BILLDATE = ") + VoucherSqlDate(dedBILLDATE->Value()),
        QStringLiteral("OBJECTTYPE_ID = ") + id(AObjectType),
        QStringLiteral("OBJECT_ID = ") + id(ebtOBJECT_ID->SQLLookup()->ID()),
        QStringLiteral("OBJECTNAME = ") + quoted(memOBJECTNAME->toPlainText()),
        QStringLiteral("TAXCODE = ") + quoted(edtTAXCODE->text()),
        QStringLiteral("ADDRESS = ") + quoted(memADDRESS->toPlainText()),
        QStringLiteral("TEL = ") + quoted(edtTel->text()),
        QStringLiteral("STOCK_ID = ") + id(stock),
        QStringLiteral("STOCKISSUE_ID = ") + id(stock),
        QStringLiteral("SHIPADDRESS = ") + quoted(edtOrderAddress->toPlainText()),
        QStringLiteral("DEBITACCOUNT_ID = ") + id(FPaymentAccountID),
        QStringLiteral("CREDITACCOUNT_ID = ") + id(FPaymentAccountID),
        QStringLiteral("CURRENCY_ID = ") + id(ebtCURRENCY_ID->SQLLookup()->ID()),
        QStringLiteral("RATE = ") + invSaveNum(rate),
        QStringLiteral("S_P_PERSON_ID = ") + id(ebtS_P_PERSON_ID->SQLLookup()->ID()),
        QStringLiteral("TAX_ID = ") + id(ebtTAX_ID->SQLLookup()->ID()),
        QStringLiteral("ISINCLUDETAX = ") + (chbISINCLUDETAX->isChecked() ? QStringLiteral("1") : QStringLiteral("0")),
        QStringLiteral("ORTHEREXPENSES = ") + timesRate(Amount(edtORTHEREXPENSES) + Amount(edtENVIRONMENTALTAX) +
                                                        Amount(edtINSURANCE) + Amount(edtTRANSPORTAMOUNT)),
        QStringLiteral("DISCOUNTING = ") + timesRate(Amount(edtDISCOUNTING)),
        QStringLiteral("PAYMENT = ") + timesRate(Amount(edtPayment)),
        QStringLiteral("PAYMENTED = ") + timesRate(Amount(edtPaymented)),
        QStringLiteral("REFUND = ") + timesRate(-Amount(edtTotal))};
    // The tax stands on the invoice in either trade, but on the linked vouchers only for a
    // purchase.
    if (APass == 0 || FKind.IsPurchase)
        set << QStringLiteral("TAXAMOUNT = ") + invSaveNum(HeaderTaxInBook())
            << QStringLiteral("IMPORTTAXAMOUNT = ") + timesRate(Amount(edtImportTax));
    // The same column means something else in each pass. The invoice and a purchase's stock
    // voucher hold the goods amount, a sale's stock voucher holds the total cost, and the cash
    // voucher holds what was paid. The total cost is not multiplied by the rate, unlike the other
    // two.
    if (APass == 0 || (APass == 1 && FKind.IsPurchase))
        set << QStringLiteral("ITEMSAMOUNT = ") + timesRate(Amount(edtItemsAmount));
    else if (APass == 1)
        set << QStringLiteral("ITEMSAMOUNT = ") + invSaveNum(Amount(edtTotalCOS));
    else
        set << QStringLiteral("ITEMSAMOUNT = ") + timesRate(Amount(edtPaymented));
    // An invoice on credit has a separate payment kind for the cash paid at once, and its cash
    // voucher takes that one.
    const qint64 paymentKind = APass == 2 && FIsCredit ? ebtPAYMENTKIND2_ID->SQLLookup()->ID()
                                                      : ebtPAYMENTKIND_ID->SQLLookup()->ID();
    // INDEX is a reserved word in MySQL and needs its backquotes. It takes the pass, which tells
    // the three headers apart.
    set << QStringLiteral("PROMISEDATE = ") + VoucherSqlDate(dedPROMISEDATE->Value())
        << QStringLiteral("POSTEDDATE = ") + VoucherSqlDate(dedPOSTEDDATE->Value())
        << QStringLiteral("PAYMENTKIND_ID = ") + id(paymentKind)
        << QStringLiteral("`INDEX` = ") + id(APass)
        << QStringLiteral("SCREENTYPE_ID = ") + id(screen)
        << QStringLiteral("ORDERHEADER_ID = ") + id(ebtOrderID->SQLLookup()->ID())
        << QStringLiteral("CONTRACT_ID = ") + id(ebtContract->SQLLookup()->ID())
        << QStringLiteral("S_P_PERSON = ") + quoted(edtS_P_PERSON->text());
    if (APass == 0)
        set << QStringLiteral("FLAT = ") + id(AFlat);
    else
        set << QStringLiteral("REF_BILL_TEXT = ") + quoted(AInvoiceCode);
    return set;
}

// Writes up to three headers and gives each the chosen status. With AStatusOnly no header is
// written and only the status is set. False means that the user has been told why and that the
// caller must give up the save.
bool TfrmPurchaseInvoice::WriteInvoiceHeaders(bool AStored, bool AStatusOnly, QString &AInvoiceCode, bool &AStatusShown)
{
    TQorConnection &cnn = *Connection();
    const bool orderLike = FIsOrder || FIsQuote;
    const QString table = SqlIdent(CardDetails().TABLENAME);
    // Only a placeholder draws a new number; a number the user typed is kept as it is.
    const auto draw = [&](const QString &ATyped, int AType) {
        return IsAutoCode(ATyped) ? GetNewVoucherCode(cnn, CurrentPeriodID, AType, CardDetails().TABLENAME, QString(),
                                                      QStringLiteral("CODE"), QString(), 8)
                                  : ATyped;
    };
    // Goods come in on a purchase that is not a return and on a sale that is one. Comparing the
    // two flags covers both cases: the number is then drawn for type 2, otherwise for type 5.
    const bool goodsIn = FKind.IsPurchase != IsReturn();
    const QString stockCode = orderLike ? QString() : draw(edtImportIssueCODE->text(), goodsIn ? 2 : 5);
    const QString cashCode = orderLike ? QString() : draw(edtReceivePaymentCODE->text(), FKind.CashNumberType);
    // DoRecordData works out the same value for the lines. The two expressions must stay alike, or
    // the header and its lines would disagree on how the goods are booked.
    const int flat = !orderLike && !SessionFlag(lrImportIssueAuto) ? 3 : 0;
    int objectType = 0;
    // A partner typed by hand has no card: the ID is cleared, so that none picked earlier is saved
    // beside the typed name.
    if (chbSearchInCard->isChecked())
        objectType = CardTypeToObjectType(ebtOBJECT_ID->SQLLookup()->CardType());
    else
        ebtOBJECT_ID->SQLLookup()->SetID(0);
    const int status = int(cbInvoiceStatus->SQLLookup()->ID());
    bool statusChanged = false;
    // An order or a quote has only its own header. The invoice goes first, since the two linked
    // vouchers store its ID.
    for (int pass = 0; pass < (orderLike ? 1 : 3); ++pass) {
        // Points at the form's own member, so that the ID of a voucher inserted below is known to
        // the journal and to the next save.
        int *linkedID = pass == 1 ? &ImportIssueID : pass == 2 ? &ReceivePaymentID : nullptr;
        if (!AStatusOnly) {
            // Goods leave on a sale and on a return to the supplier.
            const bool goodsLeave = FKind.IsPurchase == IsReturn();
            // Looked at before this save writes its first header. A grid unchanged since the last
            // save skips the query, as its quantities were judged when they were entered.
            if (pass == 0 && goodsLeave && GoodsInvoice() && !SessionFlag(lrAllowNegative) && grdTK->IsDirty()) {
                // A refusal says why: which goods (and lot) and what the store holds of them.
                if (const int shortRow = FindFirstShortRow(true); shortRow >= 0) {
                    MsgBox(ShortLineText(shortRow), kError);
                    return false;
                }
            }
            // Skipping the pass here also skips the status below: a stock voucher that is not made
            // with the invoice is left alone.
            if (pass == 1 && (grImportIssue->isHidden() || FIsService || !SessionFlag(lrImportIssueAuto)))
                continue;
            if (pass == 2 && grReceivePayment->isHidden()) {
                // The cash voucher goes when the invoice is no longer paid.
                if (AStored && ReceivePaymentID > 0) {
                    // ReceivePaymentID is kept for now, because the deletion is not committed yet.
                    // The flag tells the later steps that the voucher is gone, and DoAfterRecord
                    // clears the ID.
                    cnn.ExecuteDirect(QStringLiteral("DELETE FROM %1 WHERE ID=%2").arg(table).arg(ReceivePaymentID));
                    FReceivePaymentDeleted = true;
                }
                continue;
            }
            const QString code = pass == 0 ? AInvoiceCode : pass == 1 ? stockCode : cashCode;
            const qint64 rowID = pass == 0 ? (AStored ? GetCardID() : 0) : *linkedID;
            // Inside a stored invoice a linked voucher can still be new. Its ID is then 0 and it
            // is inserted, while the invoice's own row is updated.
            const bool update = AStored && rowID > 0;
            if (!WriteVoucherHeader(cnn, table, HeaderSet(pass, GetCardID(), code, AInvoiceCode, objectType, flat), update, rowID,
                                    [this](QString &ASql) { DoChangeHeaderSQL(ASql); })) {
                MsgBox(kVoucherGoneText.arg(code), kError);
                return false;
            }
            if (!update) {
                // Must be read before anything else is inserted on this connection, or it would be
                // the ID of another row.
                const qint64 newID = GetLastInsertID(cnn);
                if (pass == 0)
                    SetCardID(newID);
                else
                    *linkedID = int(newID);
            }
        } else if (pass > 0 && *linkedID <= 0) {
            continue;
        }
        const int rowID = pass == 0 ? int(GetCardID()) : *linkedID;
        // SetTransStatus stands first in the condition on purpose: it has to run for the linked
        // vouchers too, though only the invoice's result counts. With the operands swapped, passes
        // 1 and 2 would keep their old status.
        if (SetTransStatus(cnn, CardDetails(), rowID, status, !orderLike) && pass == 0)
            statusChanged = true;
    }
    AStatusShown = AStatusOnly && statusChanged;
    return true;
}

// The order matters: the headers give the ID the lines need, the lines give the IDs the journal
// needs, and the set-off and the cost recalculation work on what has been written. False follows a
// message already shown; other failures leave as an exception. What must hold only after the
// commit waits for DoAfterRecord.
bool TfrmPurchaseInvoice::DoRecordData()
{
    TQorConnection &cnn = *Connection();
    FPrintAfterCommit = 0;
    FStatusOnlyShown = false;
    try {
        const bool stored = IsEdit() && GetCardID() > 0;
        // A user without the right to edit may still move a stored voucher's status, and nothing
        // else of it is written.
        const bool statusOnly = stored && !CardDetails().RightDetails.EDIT;
        const bool orderLike = FIsOrder || FIsQuote;
        FSavedLineIDs.clear();
        FReceivePaymentDeleted = false;
        // A rate no bank quotes, typed and saved at once, is refused here as where it is typed.
        if (!statusOnly && !TakeTypedRate(edtRATE, FCurrInfo.RATE))
            return false;
        // A return takes back the discounts of its invoices as they stand when it is saved.
        if (!statusOnly && TakesSourceDiscount()) {
            // Emptied first, because TakeSourceDiscount reads from the database only the invoices
            // it does not find here.
            FSourceDiscounts.clear();
            DoUpdateTotal();
        }
        QString code = statusOnly ? edtCODE->text() : DrawVoucherNumber(*this, edtCODE->text());
        if (!statusOnly)
            InvoiceCODE = code;
        bool statusShown = false;
        // A goods purchase's discount is part of its lines' cost: when it alone changed, the lines
        // are written again with the cost it leaves them.
        const bool discountMoved =
            stored && !statusOnly && GoodsDiscountOnCost() &&
            TQorDecimal::FromVariant(GetSqlValue(cnn, QStringLiteral("SELECT DISCOUNTING FROM tblinvoiceheader WHERE ID = %1")
                                                          .arg(GetCardID()))) != InBook(Amount(edtDISCOUNTING));
        // The stored discount had to be compared before this call, which overwrites the
        // DISCOUNTING it was compared with.
        if (!WriteInvoiceHeaders(stored, statusOnly, code, statusShown))
            return false;
        // A change of status ends here; the lines, journal and costs stay as stored.
        if (statusOnly) {
            FStatusOnlyShown = statusShown;
            return true;
        }
        // Read after the headers are written: for a new invoice the ID exists only from then on.
        const qint64 voucher = GetCardID();
        if (!stored)
            DoSaveInvoiceInfo();
        const int flat = !orderLike && !SessionFlag(lrImportIssueAuto) ? 3 : 0;
        TInvoiceJournalWriter journal(*this, cnn, voucher, !stored);
        int lastLine = 0;
        // A disabled grid does not count as changed. The lines are written all the same when the
        // invoice is new, when its flat value differs from the stored one or when the discount
        // moved, since each of these alters what the lines hold.
        if (!stored || FStoredFlat != flat || discountMoved || (grdTK->isEnabled() && grdTK->IsDirty())) {
            if (!WriteInvoiceLines(voucher, !stored, flat, journal, lastLine))
                return false;
        } else {
            // The lines stay, but the header's journal entries still need the number of the last
            // line, so the filled rows are counted.
            for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
                lastLine += LineFilled(row) ? 1 : 0;
        }
        // The header's own amounts: also when only they changed and the lines stayed.
        if (!orderLike) {
            // The old entry is deleted whether or not a new one follows. An amount that has become
            // zero thus loses its entry, and a second save does not double it.
            const auto header = [&](int AKind, qint64 AHeader, bool AWrite, TQorDecimal AAmount) {
                journal.DeleteHeaderKind(AHeader, AKind);
                if (AWrite)
                    journal.AddHeader(AKind, AAmount, AHeader, lastLine);
            };
            header(11, voucher, !FIsCredit && Amount(edtPaymented) != Amount(edtPayment), -Amount(edtTotal));
            journal.DeleteOtherCostsTax(voucher);
            const qint64 headerTax = ebtTAX_ID->SQLLookup()->ID();
            journal.AddOtherCostsTax(int(headerTax), OtherCostsTax(Amount(edtORTHEREXPENSES), TaxRate(headerTax), FCurrInfo.DEC),
                                     voucher, lastLine);
            // A discount that lowers the goods' cost is booked through the writer's own method,
            // any other as a plain header entry. Kind 7 is cleared on both ways, so an invoice
            // that moves from one to the other keeps no stale entry.
            if (GoodsDiscountOnCost()) {
                journal.DeleteHeaderKind(voucher, 7);
                journal.AddGoodsDiscount(voucher, lastLine);
            } else {
                header(7, voucher, !Amount(edtDISCOUNTING).IsZero(), Amount(edtDISCOUNTING));
            }
            // A cash voucher deleted in this save still has its ID here, and the flag keeps a new
            // entry from being attached to it.
            if (ReceivePaymentID > 0 && !FReceivePaymentDeleted)
                header(12, ReceivePaymentID, FIsCredit && !Amount(edtPaymented).IsZero(), Amount(edtPaymented));
        }
        // The set-off and the recalculation below get only the voucher's ID and read the rest from
        // the database, so the journal has to be there first.
        journal.Flush();
        // What the partner paid ahead in the invoice's currency is set against it.
        if (!orderLike)
            RunVoucherSetOff(cnn, voucher);
        // The goods and the date of the last save go along with the present date, so that goods
        // taken off the voucher, or a date it was moved from, can be worked out again too.
        if (GoodsInvoice() && flat == 0)
            RecalcVoucherItems(cnn, voucher, tblDetail, FoldItemIDs, FStoredDate, VoucherDate());
        FStoredFlat = flat;
        FPrintAfterCommit = CopiesOnSaving(cnn, TransTypeID, stored);
        return true;
    } catch (const std::exception &error) {
        // The caller meets one type of error carrying only the message. Nothing is undone here;
        // that is left to whoever holds the transaction.
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

// What one save of the lines writes with: the voucher, how its lines are costed, and the stored
// lines it compares against.
struct TfrmPurchaseInvoice::TLineWrite
{
    qint64 ID = 0;
    bool New = false;
    // With 0 the goods are costed by this save; with 3 their costs are left out and the lines are
    // marked accordingly.
    int Flat = 0;
    bool OrderLike = false;
    bool Goods = false;
    bool SaleGoods = false;
    bool ImportIssueAuto = false;
    QString Lines;
    QString ItemField;
    // Keyed by line ID and goods ID together. A line whose goods were exchanged finds no entry
    // under its old ID, and is inserted as a new line instead of updated.
    QHash<QPair<int, int>, TInvStoredLine> Stored;
    QDateTime Date;
    bool DateEdited = false;
};

// How one line's goods are costed: its quantities in the base unit and the cost layers it takes.
struct TfrmPurchaseInvoice::TLineCost
{
    bool Costed = false;
    // True for a COS_ID of 2 or 3, the methods that record which cost layers an issue took.
    bool Fifo = false;
    // Goods a customer brings back enter the stock at the cost they left with: the sale's line
    // cost when they were taken from it, else what an issue would cost at this date.
    bool ComesBack = false;
    // Signed and in the line's unit, whereas BaseQty has no sign and is in the base unit. Two
    // packs of 12 taken back give a Qty of -2, a BaseQty of 24 and a UnitRate of 12.
    double Qty = 0;
    double BaseQty = 0;
    double UnitRate = 1;
    // Per the line's unit, not the base unit, since it is multiplied by Qty to get the line's
    // cost.
    double UnitCost = 0;
    TCostItemInfoArray Layers;
    int Count = 0;
};

// Removes what left the grid, reads what is still stored, then writes row by row. ALastLine is set
// only when each row has been written, so it means nothing after false.
bool TfrmPurchaseInvoice::WriteInvoiceLines(qint64 AID, bool ANew, int AFlat, TInvoiceJournalWriter &AJournal,
                                            int &ALastLine)
{
    TLineWrite write = LineWriteOf(AID, ANew, AFlat);
    QStringList items;
    QStringList details;
    ListGridLines(items, details);
    const QString itemList = SqlIdList(items.join(u','));
    const QString detailList = SqlIdList(details.join(u','));
    if (!ANew)
        DeleteRemovedLines(write, items.isEmpty(), itemList, detailList);
    // Read after the removal, so that a line just deleted is not taken for one to update. An empty
    // grid has nothing to look up, and an empty IN list would not be valid SQL.
    if (!ANew && !items.isEmpty())
        write.Stored = ReadStoredLines(write, itemList);
    write.Date = VoucherDate();
    // Only the day counts: saving at another hour of the same date does not make the lines be
    // costed again. A missing date on either side counts as no change.
    write.DateEdited = !ANew && FStoredDate.isValid() && write.Date.isValid() && FStoredDate.date() != write.Date.date();
    int line = 0;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (!LineFilled(row) || !grdTK->GetCellCardDetails(icItem, row))
            continue;
        TQorItemInfo *info = LineInfo(row);
        if (!CheckLineToWrite(info, row))
            return false;
        // Numbers the lines written, not the grid rows: with the second of three rows empty, the
        // others become 1 and 2.
        ++line;
        if (!WriteInvoiceLine(write, *info, row, line, AJournal))
            return false;
    }
    ALastLine = line;
    return true;
}

TfrmPurchaseInvoice::TLineWrite TfrmPurchaseInvoice::LineWriteOf(qint64 AID, bool ANew, int AFlat) const
{
    TLineWrite write;
    write.ID = AID;
    write.New = ANew;
    write.Flat = AFlat;
    write.OrderLike = FIsOrder || FIsQuote;
    write.Goods = GoodsInvoice();
    write.SaleGoods = write.Goods && !FKind.IsPurchase;
    write.ImportIssueAuto = SessionFlag(lrImportIssueAuto);
    write.Lines = SqlIdent(tblDetail);
    write.ItemField = FIsService ? QStringLiteral("SERVICE_ID") : QStringLiteral("ITEM_ID");
    return write;
}

// Both lists get one entry per row. A line not stored yet adds the ID 0, which matches no stored
// row but keeps the list from being empty when the goods list is not.
void TfrmPurchaseInvoice::ListGridLines(QStringList &AItems, QStringList &ADetails) const
{
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (!LineFilled(row) || CardID(icItem, row) <= 0)
            continue;
        AItems << QString::number(CardID(icItem, row));
        const TQorItemInfo *info = LineInfo(row);
        ADetails << QString::number(info ? info->DetailID : 0);
    }
}

// What depends on a line goes before the line itself, as the conditions below look the lines up
// while they still exist.
void TfrmPurchaseInvoice::DeleteRemovedLines(const TLineWrite &AWrite, bool AEmptied, const QString &AItemList,
                                             const QString &ADetailList)
{
    TQorConnection &cnn = *Connection();
    const QString &lines = AWrite.Lines;
    const qint64 AID = AWrite.ID;
    // Lines no longer on the grid go with their journal lines and the costs their issues
    // took; an emptied grid empties the voucher.
    if (FIsService) {
        // The IDs are collected first, since rows that point at a removed line through
        // STOCKRECEIVE_ID have to go with it. Services numbered 12 or lower are not touched. The
        // join on a derived table is there because MySQL refuses a delete whose subquery reads the
        // same table directly.
        QStringList gone;
        const auto rows = ExecuteOrRaise(
            cnn, QStringLiteral("SELECT ID\r\nFROM\r\n  `%1`\r\nWHERE\r\n  INVOICEHEADER_ID = %2\r\n  AND STOCKRECEIVE_ID IS "
                                "NULL\r\n  AND SERVICE_ID > 12%3")
                     .arg(lines)
                     .arg(AID)
                     .arg(AEmptied ? QString()
                                   : QStringLiteral(" AND (SERVICE_ID NOT IN (%1) OR ID NOT IN (%2))")
                                         .arg(AItemList, ADetailList)));
        for (rows->First(); !rows->Eof(); rows->Next())
            gone << QString::number(rows->Fields(0).AsInteger());
        if (!gone.isEmpty())
            cnn.ExecuteDirect(QStringLiteral("DELETE `%1` FROM `%1` INNER JOIN (SELECT ID FROM `%1`  WHERE ID IN (%2) OR "
                                             "STOCKRECEIVE_ID IN (%2)) IDD ON `%1`.ID = IDD.ID")
                                  .arg(lines, gone.join(u',')));
        return;
    }
    const QString gone = AEmptied ? QStringLiteral("INVOICEHEADER_ID=%1").arg(AID)
                                  : QStringLiteral("INVOICEHEADER_ID=%1 AND (ITEM_ID NOT IN (%2) OR ID NOT IN (%3))")
                                        .arg(AID)
                                        .arg(AItemList, ADetailList);
    if (!AWrite.OrderLike) {
        // The subquery reads the lines, so this must run before they are deleted at the end.
        cnn.ExecuteDirect(QStringLiteral("DELETE FROM tblcositems WHERE INVOICEHEADER_ID=%1 AND STOCKRECEIVE_ID IN "
                                         "(SELECT ID FROM `%2` WHERE %3)")
                              .arg(AID)
                              .arg(lines, gone));
        // Journal entries of the header have no STOCKRECEIVE_ID and survive either form: the first
        // asks for it, and in the second a NULL compared by NOT IN is not true, so the row is not
        // deleted.
        cnn.ExecuteDirect(AEmptied ? QStringLiteral("DELETE FROM `tbljournaldetails` WHERE INVOICEHEADER_ID=%1 AND "
                                                    "STOCKRECEIVE_ID IS NOT NULL")
                                         .arg(AID)
                                   : QStringLiteral("DELETE FROM `tbljournaldetails` WHERE INVOICEHEADER_ID=%1 AND "
                                                    "(STOCKRECEIVE_ID NOT IN (%2))")
                                         .arg(AID)
                                         .arg(ADetailList));
    }
    cnn.ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE %2").arg(lines, gone));
}

QHash<QPair<int, int>, TInvStoredLine> TfrmPurchaseInvoice::ReadStoredLines(const TLineWrite &AWrite,
                                                                             const QString &AItemList) const
{
    QHash<QPair<int, int>, TInvStoredLine> storedLines;
    const auto rows = ExecuteOrRaise(*Connection(), QStringLiteral("select * from `%1` where INVOICEHEADER_ID=%2 AND %3 IN (%4)")
                                                        .arg(AWrite.Lines)
                                                        .arg(AWrite.ID)
                                                        .arg(AWrite.ItemField, AItemList));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const auto f = [&rows](const char *AName) { return rows->FieldByName(QString::fromLatin1(AName)); };
        TInvStoredLine line;
        // A line saved with an ABS of -1 and a QTY of 3 is read back as -3, the way the grid holds
        // it. Without the sign, an untouched return line would look changed at each save.
        const int sign = f("ABS").AsInteger() < 0 ? -1 : 1;
        line.Qty = TQorDecimal::FromVariant(f("QTY").Value());
        if (sign < 0)
            line.Qty = -line.Qty;
        line.Price = TQorDecimal::FromVariant(f("ITEMSAMOUNT").Value());
        line.Unit = f("UNIT_ID").AsInteger();
        storedLines.insert({f("ID").AsInteger(), f(FIsService ? "SERVICE_ID" : "ITEM_ID").AsInteger()}, line);
    }
    return storedLines;
}

// Called between writes, when the headers and earlier lines have already gone to the database. The
// false must therefore travel up through WriteInvoiceLines and DoRecordData, so that the whole
// save is given up.
bool TfrmPurchaseInvoice::CheckLineToWrite(const TQorItemInfo *AInfo, int ARow)
{
    // Also catches a row with text in its goods cell that led to no goods.
    if (!AInfo || AInfo->ItemID <= 0) {
        MsgBox(QStringLiteral("Lỗi tại mã hàng \"%1\". Bạn hãy kiểm tra lại.").arg(grdTK->Cells(icItem, ARow).trimmed()),
               kError);
        return false;
    }
    if (SessionFlag(lrRequestJob) && CardID(icJob, ARow) <= 0) {
        MsgBox(QStringLiteral("Hệ thống yêu cầu nhập mã vụ việc."), kError);
        return false;
    }
    return true;
}

bool TfrmPurchaseInvoice::WriteInvoiceLine(const TLineWrite &AWrite, TQorItemInfo &AInfo, int row, int ALine,
                                           TInvoiceJournalWriter &AJournal)
{
    TQorConnection &cnn = *Connection();
    const qint64 AID = AWrite.ID;
    const int item = AInfo.ItemID;
    const auto stored = AWrite.Stored.constFind({AInfo.DetailID, item});
    const bool update = stored != AWrite.Stored.constEnd();
    // A stored line counts as changed when what its cost depends on changed.
    const bool changed = !update || AWrite.DateEdited || stored->Qty != Cell(icQty, row) ||
                         stored->Price != Cell(icPrice, row) || stored->Unit != CardID(icUnit, row);
    int debit = 0;
    int credit = 0;
    // The sign comes first, as the costing and the stored quantities depend on it.
    const int sign = LineAccountsToWrite(AWrite, AInfo, row, debit, credit);
    TLineCost cost = CostLine(AWrite, AInfo, row, update, changed, sign);
    TLineObject object;
    QString sql = VoucherRowSql(AWrite.Lines, update,
                                LineAssignments(AWrite, AInfo, row, ALine, cost, debit, credit, sign, object));
    if (update)
        sql += QStringLiteral("\r\nWHERE INVOICEHEADER_ID=%1 AND ID=%2").arg(AID).arg(AInfo.DetailID);
    sql += u';';
    // Handed over complete, with its WHERE and closing semicolon, so a form built on this one can
    // still change the statement.
    DoChangeDetailSQL(int(AID), row, sql);
    // A line that reaches no row (removed by another user meanwhile) fails the whole save.
    const int written = cnn.ExecuteDirect(sql);
    // MySQL may report no affected rows for an update that sets the values already there. The
    // matched rows tell such a line from one that is really gone.
    if (std::max(written, cnn.RowsMatched()) <= 0) {
        MsgBox(kVoucherGoneText.arg(edtCODE->text()), kError);
        return false;
    }
    // Taken before the cost layers, prices and journal are written, since another insert would
    // replace the last ID.
    const qint64 lineID = update ? AInfo.DetailID : GetLastInsertID(cnn);
    // The layers refer to the line and can be stored only once it has an ID. An unchanged line
    // keeps the layers it has, which CostLine left in place for the same reason.
    if (cost.Costed && !FKind.IsPurchase && cost.Fifo && changed && !cost.ComesBack)
        InsertCostItems(cnn, int(AID), int(lineID), AWrite.Date, item, TQorDecimal::FromDouble(cost.BaseQty), cost.Layers,
                        cost.Count, false);
    if (cost.Costed && !IsReturn())
        FillEmptyCatalogPrices(item, row);
    if (!AWrite.OrderLike)
        AJournal.AddRow(row, lineID, ALine, object.Type, object.ID, !update);
    // Kept aside until the commit. Put into the line at once, the ID would stay there after a
    // failed save and point at a row that does not exist.
    FSavedLineIDs.append({row, int(lineID)});
    return true;
}

// Fills in the two accounts the line is stored with and returns its sign, -1 for a negative amount
// and 1 otherwise, zero included.
int TfrmPurchaseInvoice::LineAccountsToWrite(const TLineWrite &AWrite, const TQorItemInfo &AInfo, int row, int &ADebit,
                                             int &ACredit) const
{
    ADebit = CardID(icDebit, row);
    ACredit = CardID(icCredit, row);
    // The line of a goods sale books the goods leaving at cost, so it takes the cost and stock
    // side accounts in place of those shown in the grid.
    if (AWrite.SaleGoods) {
        ADebit = AInfo.CostAccountID;
        ACredit = AInfo.PurchaseAccountID;
    }
    // When the stock voucher is not made with the invoice, the side on which the goods would enter
    // or leave stays empty: the debit of a purchase, the credit of a sale.
    if (!AWrite.OrderLike && !AWrite.ImportIssueAuto) {
        if (FKind.IsPurchase)
            ADebit = 0;
        else
            ACredit = 0;
    }
    // Tests the grid's cells rather than the two results, because one of those may have just been
    // emptied on purpose.
    if (!AWrite.OrderLike && (!HasCard(icDebit, row) || !HasCard(icCredit, row)))
        throw qor::Error(
            QStringLiteral("Thiếu thông tin tài khoản tại mã hàng \"%1\".").arg(grdTK->Cells(icItem, row).trimmed()));
    const int sign = Cell(icAmount, row).Sign() < 0 ? -1 : 1;
    // A line of -3 that would debit A and credit B is stored as 3, debiting B and crediting A. The
    // sign is moved into the accounts, and the quantity and amount lose it later.
    if (sign < 0)
        std::swap(ADebit, ACredit);
    return sign;
}

// Starts from the cost known to the form and replaces it only where a costed line changed. The
// layers found are returned for WriteInvoiceLine to store, as the line may not have its ID yet.
TfrmPurchaseInvoice::TLineCost TfrmPurchaseInvoice::CostLine(const TLineWrite &AWrite, TQorItemInfo &AInfo, int row,
                                                             bool AUpdate, bool AChanged, int ASign)
{
    TQorConnection &cnn = *Connection();
    const int item = AInfo.ItemID;
    TLineCost cost;
    cost.Costed = AWrite.Goods && AWrite.Flat == 0;
    TQorUnitCalcInfo unit = AInfo.UnitCalc;
    cost.Qty = Cell(icQty, row).ToDouble();
    GetUnitCalcInfo(cnn, item, CardID(icUnit, row), cost.Qty, unit);
    cost.BaseQty = std::abs(unit.QTY);
    cost.UnitRate = unit.RATE != 0 ? unit.RATE : 1;
    cost.UnitCost = GetCostAmount(AInfo, row);
    cost.Fifo = AInfo.COS_ID == 2 || AInfo.COS_ID == 3;
    cost.ComesBack = AWrite.SaleGoods && ASign < 0;
    // Orders, services and goods booked elsewhere still get their quantities and unit cost, but no
    // layers are looked up for them.
    if (!cost.Costed)
        return cost;
    if (AWrite.SaleGoods && !cost.ComesBack)
        cost.UnitCost = SavedLotCost(row, AInfo, cost.UnitCost);
    // The stored line's layers are released before new ones are taken; otherwise a changed line
    // would end up holding both sets.
    if (cost.Fifo && !AWrite.New && AUpdate && AChanged)
        DeleteCostItems(cnn, int(AWrite.ID), item, AWrite.Date, AInfo.DetailID);
    // A sale's cost; the moving-average balances every line leaves are the recalculation's, run
    // once the lines are written.
    if (AChanged && !FKind.IsPurchase && AInfo.COS_ID != 4) {
        TQorDecimal total;
        GetCostItems(cnn, CurrentPeriodID, int(AWrite.ID), AWrite.Date, AInfo.COS_ID, item,
                     TQorDecimal::FromDouble(cost.BaseQty), total, cost.Count, int(CardID(icStock, row)), 0, QString(),
                     cost.Layers);
        // Goods brought back at the cost of their own sale keep that cost, whatever an issue at
        // this date would cost.
        const bool engineCost = !(cost.ComesBack && AInfo.CostFromSale);
        // The layers' total is shared over the line's quantity, without the sign: 240 for -2 packs
        // gives 120 a pack. With a COS_ID of 1 the first layer holds a cost per base unit, so 10
        // becomes 120 for a pack of 12.
        if (engineCost && cost.Fifo)
            AInfo.UnitCost = cost.Qty != 0 ? std::abs(total.ToDouble() / cost.Qty) : total.ToDouble();
        else if (engineCost && AInfo.COS_ID == 1 && cost.Count > 0)
            AInfo.UnitCost = cost.Layers.front().COST.ToDouble() * cost.UnitRate;
        // Left in AInfo as well, so that GetCostAmount starts from it the next time an unchanged
        // line is saved.
        cost.UnitCost = AInfo.UnitCost;
    }
    return cost;
}

// The same assignments serve an insert and an update. Besides the list it returns, it fills
// AObject, which the journal entry of the line then uses, so both name the same partner.
QStringList TfrmPurchaseInvoice::LineAssignments(const TLineWrite &AWrite, const TQorItemInfo &AInfo, int row, int ALine,
                                                 const TLineCost &ACost, int ADebit, int ACredit, int ASign,
                                                 TLineObject &AObject)
{
    const int item = AInfo.ItemID;
    const auto cell = [&](int ACol, int ARow) { return invSaveNum(Cell(ACol, ARow)); };
    const auto timesRate = [&](int ACol, int ARow) { return invSaveNum(InBook(Cell(ACol, ARow))); };
    QStringList set{QStringLiteral("LINE = ") + QString::number(ALine), AWrite.ItemField + QStringLiteral(" = ") + id(item),
                    QStringLiteral("NAME = ") + quoted(grdTK->Cells(icName, row).trimmed()),
                    QStringLiteral("UNIT_ID = ") + id(CardID(icUnit, row))};
    // Multiplying by the sign makes a returned quantity positive: -3 times -1 is stored as 3.
    TQorDecimal savedQty = TQorDecimal::Mul(Cell(icQty, row), TQorDecimal(ASign));
    // A service billed without a quantity counts as one.
    if (FIsService && savedQty.IsZero())
        savedQty = 1;
    set << QStringLiteral("QTY = ") + invSaveNum(savedQty);
    if (!FIsService && HasCard(icUnit2, row))
        set << QStringLiteral("UNIT2_ID = ") + id(CardID(icUnit2, row)) << QStringLiteral("RATEQTY = ") + cell(icRateQty, row)
            << QStringLiteral("ACTQTY = ") + invSaveNum(TQorDecimal::Mul(Cell(icActQty, row), TQorDecimal(ASign)));
    set << LineAmountAssignments(AWrite, AInfo, row, ACost, ASign);
    set << QStringLiteral("DEBITACCOUNT_ID = ") + id(ADebit) << QStringLiteral("CREDITACCOUNT_ID = ") + id(ACredit);
    if (!FIsService)
        set << QStringLiteral("STOCK_ID = ") + id(CardID(icStock, row))
            << QStringLiteral("STOCKISSUE_ID = ") + id(CardID(icStockIssue, row))
            << QStringLiteral("TAXIMPORT_ID = ") + id(CardID(icImportTax, row))
            << QStringLiteral("LOCATION_ID = ") + id(CardID(icLocation, row));
    AObject.Type = chbSearchInCard->isChecked() ? CardTypeToObjectType(ebtOBJECT_ID->SQLLookup()->CardType()) : 0;
    AObject.ID = ebtOBJECT_ID->SQLLookup()->ID();
    // A partner named on the line comes before the one in the header.
    if (const TQorCardDetails *object = grdTK->GetCellCardDetails(icObject, row); object && object->ID > 0) {
        AObject.Type = CardTypeToObjectType(object->CardType);
        AObject.ID = object->ID;
    }
    // ReturnedInvoice follows the same rule, the line's source and else the voucher's; a change
    // here has to be made there too.
    const qint64 order = CardID(icOrder, row) > 0 ? CardID(icOrder, row) : ebtOrderID->SQLLookup()->ID();
    const qint64 AID = AWrite.ID;
    // Money is stored in the book currency, while percentages and lost quantities go in as typed.
    // ABS keeps the sign taken out of the quantity, which ReadStoredLines needs to restore it. A
    // voucher's flat of 3 becomes 2 on its lines, and any other value becomes 0.
    set << QStringLiteral("VEHICLE_ID = ") + id(CardID(icVehicle, row))
        << QStringLiteral("EMPLOYEE_ID = ") + id(ebtS_P_PERSON_ID->SQLLookup()->ID())
        << QStringLiteral("OBJECTTYPE_ID = ") + id(AObject.Type) << QStringLiteral("OBJECT_ID = ") + id(AObject.ID)
        << QStringLiteral("JOB_ID = ") + id(CardID(icJob, row))
        << QStringLiteral("EXPENSESOBJECT_ID = ") + id(CardID(icExpenseObject, row))
        << QStringLiteral("DISCOUNTPERCENT = ") + cell(icDiscountPercent, row)
        << QStringLiteral("DISCOUNTUNIT = ") + timesRate(icDiscountUnit, row)
        << QStringLiteral("DISCOUNTAMOUNT = ") + timesRate(icDiscount, row)
        << QStringLiteral("TAX_ID = ") + id(CardID(icTax, row))
        << QStringLiteral("TAXAMOUNT = ") + invSaveNum(TaxInBook(row))
        << QStringLiteral("IMPORTTAXAMOUNT = ") + timesRate(icImportTaxAmount, row)
        << QStringLiteral("OTHEREXPENSES = ") + timesRate(icOtherCosts, row)
        << QStringLiteral("QTY_LOSS = ") + cell(icQtyLoss, row)
        << QStringLiteral("BILLDATE = ") + VoucherSqlCellDate(grdTK->Cells(icBillDate, row))
        << QStringLiteral("PACKAGE = ") + StrToSqlStr(grdTK->Cells(icPackage, row).trimmed(), true)
        << QStringLiteral("EXPIREDDATE = ") + VoucherSqlCellDate(grdTK->Cells(icExpiredDate, row))
        << QStringLiteral("NOTEITEM = ") + StrToSqlStr(grdTK->Cells(icNote, row).trimmed(), true)
        << QStringLiteral("`ABS` = ") + QString::number(ASign)
        << QStringLiteral("STOCKRECEIVE_ID = ") + id(AWrite.OrderLike ? 0 : AInfo.STOCKRECEIVE_ID)
        << QStringLiteral("ORDERHEADER_ID = ") + id(order)
        << QStringLiteral("INVOICEHEADER2_ID = ") + (FIsCredit ? QStringLiteral("NULL") : id(AID))
        << QStringLiteral("INVOICEHEADER_ID = ") + id(AID) << QStringLiteral("FLAT = ") + id(AWrite.Flat == 3 ? 2 : 0);
    return set;
}

// Not a const method, because a sale's freshly worked out unit cost is also put back into the grid
// for the user to see.
QStringList TfrmPurchaseInvoice::LineAmountAssignments(const TLineWrite &AWrite, const TQorItemInfo &AInfo, int row,
                                                       const TLineCost &ACost, int ASign)
{
    const auto timesRate = [&](int ACol, int ARow) { return invSaveNum(InBook(Cell(ACol, ARow))); };
    QStringList set;
    if (AWrite.SaleGoods) {
        // Quantity and sign cancel out: -3 at a cost of 40 with a sign of -1 gives 120, to go with
        // the swapped accounts.
        const QString cost = invSaveNum(ACost.Qty * ACost.UnitCost * ASign);
        // The cost comes from the cost engine, already in the book currency.
        if (ACost.Costed && AInfo.COS_ID != 4)
            SetCell(icUnitCost, row, TQorDecimal::FromDouble(ACost.UnitCost));
        // For a sale AMOUNT is the cost of the goods, and the selling price is found in
        // ITEMSAMOUNT. Neither cost figure passes through timesRate.
        set << QStringLiteral("UNITCOST = ") + invSaveNum(ACost.UnitCost)
            << QStringLiteral("ITEMSAMOUNT = ") + timesRate(icPrice, row)
            << QStringLiteral("ITEMSAMOUNT2 = ") + timesRate(icPrice2, row) << QStringLiteral("AMOUNT = ") + cost
            << QStringLiteral("AMOUNT2 = ") + cost;
        return set;
    }
    // The sign is taken out here as it is for the quantity, so a returned amount of -500 is stored
    // as 500 at a rate of 1.
    const QString amount = invSaveNum(InBook(TQorDecimal::Mul(Cell(icAmount, row), TQorDecimal(ASign))));
    set << QStringLiteral("UNITCOST = ") + invSaveNum(ACost.UnitCost)
        << QStringLiteral("ITEMSAMOUNT = ") + timesRate(icPrice, row)
        << QStringLiteral("SALEPRICE = ") + timesRate(icSalePrice, row) << QStringLiteral("AMOUNT = ") + amount;
    if (!FIsService)
        set << QStringLiteral("ITEMSAMOUNT2 = ") + timesRate(icPrice2, row) << QStringLiteral("AMOUNT2 = ") + amount;
    return set;
}

void TfrmPurchaseInvoice::FillEmptyCatalogPrices(int AItem, int row)
{
    TQorConnection &cnn = *Connection();
    // The line's price is per the line's unit; the card keeps its price per the unit the card buys
    // or sells in, which the next line proposes from: a price per pack is brought to that unit
    // through the base unit.
    const QString lineUnitRate = QStringLiteral("IFNULL((SELECT uc.RATE FROM tblunitcalc uc WHERE uc.ITEM_ID = %1 AND "
                                                "uc.UNIT2_ID = %2 AND uc.RATE <> 0 LIMIT 1), 1)")
                                     .arg(AItem)
                                     .arg(CardID(icUnit, row));
    // The update asks for a price of 0, so one already on the card is not overwritten. A price of
    // 120 per pack of 12, for a card that counts in single pieces, becomes 120 * 1 / 12 = 10. A
    // unit without a rate counts as 1 on either side.
    const auto fill = [&](const char *AField, const char *AUnitField, int ACol) {
        if (!Cell(ACol, row).IsZero())
            cnn.ExecuteDirect(QStringLiteral("UPDATE tblinventory SET %1 = ROUND(%2 * IFNULL((SELECT uc.RATE FROM tblunitcalc uc "
                                             "WHERE uc.ITEM_ID = tblinventory.ID AND uc.UNIT2_ID = tblinventory.%3 AND "
                                             "uc.RATE <> 0 LIMIT 1), 1) / %4, 4) WHERE ID = %5 AND %1 = 0")
                                  .arg(QString::fromLatin1(AField), invSaveNum(InBook(Cell(ACol, row))),
                                       QString::fromLatin1(AUnitField), lineUnitRate)
                                  .arg(AItem));
    };
    // A purchase can fill three prices, the sale and the retail price from the same cell. A sale
    // fills one, chosen by the command the form was opened with, and other commands fill none.
    if (FKind.IsPurchase) {
        fill("PURCHASEPRICE", "PURCHASEUNIT_ID", icPrice);
        fill("SALEPRICE", "SALEUNIT_ID", icSalePrice);
        fill("RETAILPRICE", "SALEUNIT_ID", icSalePrice);
    } else if (CardDetails().CommandInfo.COMMAND_ID == 45) {
        fill("SALEPRICE", "SALEUNIT_ID", icPrice);
    } else if (CardDetails().CommandInfo.COMMAND_ID == 205) {
        fill("RETAILPRICE", "SALEUNIT_ID", icPrice);
    }
}

void TfrmPurchaseInvoice::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    // What is committed is what the next save of this form compares against.
    for (const auto &[row, lineID] : std::as_const(FSavedLineIDs)) {
        // With its new ID the line is found among the stored ones at the next save and updated;
        // without it, the same line would be inserted again.
        if (TQorItemInfo *info = LineInfo(row)) {
            info->DetailID = info->OldDetailID = lineID;
            info->OldItemID = info->ItemID;
            KeepJournalAmounts(row);
        }
    }
    FSavedLineIDs.clear();
    if (FReceivePaymentDeleted) {
        // Paid again later, the invoice gets a new cash voucher.
        ReceivePaymentID = 0;
        ReceivePaymentOldCode.clear();
        FReceivePaymentDeleted = false;
    }
    QStringList items;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (LineFilled(row) && CardID(icItem, row) > 0)
            items << QString::number(CardID(icItem, row));
    // Remembered together with the date for the next save, whose recalculation has to reach goods
    // removed from the voucher by then.
    FoldItemIDs = items.join(u',');
    FStoredDate = VoucherDate();
    // From here on only a new change in the grid makes a later save write the lines again for
    // their own sake.
    grdTK->SetIsDirty(false);
    // Printing follows the commit: a failed print never takes the voucher back.
    VoucherAfterCommit(FStatusOnlyShown, cbInvoiceStatus->Text(), FPrintAfterCommit, [this](int ACopies) {
        PrintStockNote(Connection(), CardDetails(), FInvoiceKind, apPrint, TransTypeID, int(GetCardID()), FIsService,
                       ACopies);
    });
    TfrmCustomInvoice::DoAfterRecord(ASender, ACardDetails);
}
