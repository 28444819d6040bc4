// What the invoice's header does when the user chooses or types in it, and the voucher's totals.
#include "sales/invoice/QorPurchaseInvoice.h"

#include "controls/QorCheckBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMemo.h"
#include "db/QorCodes.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "reports/engine/vouchers/QorAmountWords.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "catalogs/vouchers/QorVoucherRate.h"

#include <QEvent>
#include <QSet>
#include <QLabel>

namespace {

const QString kNumberPrefix = QStringLiteral(" Số : [");

} // namespace

// The box's double is rounded to the currency's DEC before it is used, so sums are made from
// amounts with the currency's own decimals: with DEC 2, 12.344 counts as 12.34.
TQorDecimal TfrmPurchaseInvoice::Amount(const TQorEdit *AEdit) const
{
    return RoundDecimal(TQorDecimal::FromDouble(AEdit->FloatValue()), FCurrInfo.DEC);
}

// The precision is set again with each value, because FCurrInfo.DEC changes with the currency and
// a box may still hold the decimals of the one before.
void TfrmPurchaseInvoice::SetAmount(TQorEdit *AEdit, TQorDecimal AValue) const
{
    AEdit->SetPrecision(FCurrInfo.DEC);
    AEdit->SetFloatValue(AValue.ToDouble());
}

// A missing connection, a missing tax row and a NULL rate all give zero, so callers can pass the
// ID of an empty tax cell without testing it first.
TQorDecimal TfrmPurchaseInvoice::TaxRate(qint64 ATaxID) const
{
    if (!Connection())
        return {};
    // A negative ID is raised to 0 before the cast, since -1 as a quint32 would become 4294967295
    // and ask for another row.
    const QVariant rate = GetSqlValue(*Connection(), QStringLiteral("select RATE from tbltax where ID = ") +
                                                         IntToSqlStr(quint32(std::max<qint64>(ATaxID, 0)), false));
    return rate.isValid() && !rate.isNull() ? TQorDecimal::FromVariant(rate) : TQorDecimal();
}

void TfrmPurchaseInvoice::SetColumnCard(int ACol, TQorEditBtnEditLink *ALink, qint64 AID)
{
    // The guard lasts until the method returns, so filling the column does not set off the form's
    // handling of edits typed by the user.
    TQorEventsOff off(FEnableEvents);
    grdTK->SetColumnValue(icItem, ACol, ALink, AID);
}

// Picks the account for the voucher's direction, purchase or sale, and gives 0 when the kind has
// none. Connection() is dereferenced untested here, so a caller must check it first, as both
// payment kind handlers do.
int TfrmPurchaseInvoice::PaymentKindAccount(qint64 AKindID) const
{
    const QVariant account = GetSqlValue(
        *Connection(),
        QStringLiteral("select PURCHASEACCOUNT_ID, SALEACCOUNT_ID from tblpaymentkind where ID = %1").arg(AKindID),
        FKind.IsPurchase ? QStringLiteral("PURCHASEACCOUNT_ID") : QStringLiteral("SALEACCOUNT_ID"));
    return account.isValid() && !account.isNull() ? account.toInt() : 0;
}

// Gives an empty text when there is no connection or when the voucher kind has a CashNumberType of
// 0. The callers ask for a number only while the box is empty.
QString TfrmPurchaseInvoice::NextCashNumber() const
{
    if (!Connection() || FKind.CashNumberType == 0)
        return {};
    return GetNewVoucherCode(*Connection(), CurrentPeriodID, FKind.CashNumberType, CardDetails().TABLENAME, QString(),
                             QStringLiteral("CODE"), QString(), 8);
}

// ------------------------------------------------------------------------------------------------
// The partner

// A new voucher of a supplier or customer kept in a currency starts in that currency at its rate,
// before any line is typed in the one shown; a partner kept in no currency of its own deals in
// the book currency. A voucher that hides its currency keeps it.
static void ProposePartnerCurrency(TfrmPurchaseInvoice &AForm, TQorCardType APartnerType, qint64 APartner)
{
    // isHidden() is true only for a box hidden explicitly; isVisible() would also be false while
    // the form itself is not yet on screen.
    if (AForm.IsEdit() || AForm.ebtCURRENCY_ID->isHidden() || (APartnerType != ctSupplier && APartnerType != ctCustomer))
        return;
    // One filled line is enough to keep the currency, because its prices were typed in the one
    // shown.
    for (int row = AForm.grdTK->FixedRows(); row <= AForm.grdTK->LastDataRow(); ++row)
        if (AForm.LineFilled(row))
            return;
    // A missing row or a NULL currency converts to 0, which leads to the session's currency below.
    qint64 currency = GetSqlValue(*AForm.Connection(), QStringLiteral("SELECT CURRENCY_ID FROM %1 WHERE ID = %2")
                                                           .arg(CardTableNames[APartnerType].toString())
                                                           .arg(APartner))
                          .toLongLong();
    if (currency <= 0)
        currency = SessionInfo[lrCurrencyID].toLongLong();
    // Choosing a partner of the same currency stops here; going on would put the currency table's
    // rate over one the user may have typed.
    if (currency <= 0 || currency == AForm.ebtCURRENCY_ID->SQLLookup()->ID())
        return;
    // The ID is set first because ebtCURRENCY_IDFound reads it back from the lookup to load the
    // rate and decimals.
    AForm.ebtCURRENCY_ID->SQLLookup()->SetID(currency);
    AForm.ebtCURRENCY_IDFound(true);
}

// A failed search clears the partner's name, address and tax code but leaves the voucher's
// description, currency and lines alone. A found partner fills these boxes from its row, may
// change the currency, and is then passed on to the lines.
void TfrmPurchaseInvoice::ebtOBJECT_IDFound(bool AFound)
{
    if (!AFound) {
        ebtOBJECT_ID->setToolTip(kPartnerHint);
        memOBJECTNAME->clear();
        memADDRESS->clear();
        edtTAXCODE->clear();
        return;
    }
    // While a voucher is loading, the name and address already in the boxes must not be replaced
    // by those on the partner's card.
    if (IsLoading || IsDestroying() || !Connection())
        return;
    TQorSQLLookup &lookup = *ebtOBJECT_ID->SQLLookup();
    // The table is the partner kind's own, never a typed text.
    QString table = lookup.CardDetails.TABLENAME;
    if (table.isEmpty() || table.compare(CardTableNames[lookup.CardType()].toString(), Qt::CaseInsensitive) != 0)
        table = CardTableNames[lookup.CardType()].toString();
    auto row = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT %1.NAME , %1.CODE , %1.ADDRESS , %1.TAXCODE FROM %1 "
                                                            "WHERE %1.ID = %2")
                                                 .arg(table, IntToSqlStr(quint32(lookup.ID()), false)));
    const QString display = lookup.CardDetails.TextDisplay.isEmpty() ? ebtOBJECT_ID->text() : lookup.CardDetails.TextDisplay;
    memOBJECTNAME->setPlainText(display);
    if (!row->Eof()) {
        edtTAXCODE->setText(row->FieldByName(QStringLiteral("TAXCODE")).AsString());
        memADDRESS->setPlainText(row->FieldByName(QStringLiteral("ADDRESS")).AsString());
        edtOrderAddress->setPlainText(memADDRESS->toPlainText());
    }
    // A new voucher's description follows each partner chosen; a stored voucher's is replaced only
    // when empty, so wording already saved survives a change of partner.
    if (!IsEdit() || memNAME->toPlainText().isEmpty())
        memNAME->setPlainText(display);
    ProposePartnerCurrency(*this, lookup.CardType(), lookup.ID());
    mmImportIssueDesc->setPlainText(memOBJECTNAME->toPlainText());
    mmReceivePaymentDesc->setPlainText(memOBJECTNAME->toPlainText());
    // The grid's partner editor takes over the header's card kind and query, so a search in a cell
    // looks through the same list as the header.
    TQorSQLLookup &cells = *edlOBJECT->SQLLookup();
    cells.CardDetails = lookup.CardDetails;
    cells.SetCardType(lookup.CardType());
    cells.SetSQL(lookup.SQL());
    {
        TQorEventsOff off(FEnableEvents);
        grdTK->SetColCardDetails(icItem, icObject, lookup.CardDetails);
        grdTK->SetColumnValue(icItem, icObject, edlOBJECT, lookup.ID());
    }
    ebtOBJECT_ID->setToolTip(display);
}

// Exactly one of the two boxes is shown: the card search or the free text. The search may stay
// empty only while the name is typed freely. Switching hides a box without clearing what it holds.
void TfrmPurchaseInvoice::chbSearchInCardClick()
{
    const bool card = chbSearchInCard->isChecked();
    ebtOBJECT_ID->setVisible(card);
    memOBJECTNAME->setVisible(!card);
    ebtOBJECT_ID->SetAllowEmpty(!card);
    lblObject->setBuddy(card ? static_cast<QWidget *>(ebtOBJECT_ID) : memOBJECTNAME);
}

// ------------------------------------------------------------------------------------------------
// Currency and payment

void TfrmPurchaseInvoice::ebtCURRENCY_IDFound(bool AFound)
{
    // When nothing is found, the previous currency's name, rate and decimals stay in force.
    if (!AFound || !Connection())
        return;
    auto row = ExecuteOrRaise(*Connection(),
                              QStringLiteral("select ID,NAME,CODE,RATE,`DEC`,0 AS `BALANCE`, NAME2 from `tblcurrency` "
                                             "where ID = ") +
                                  QString::number(ebtCURRENCY_ID->SQLLookup()->ID()));
    if (!row->Eof()) {
        FCurrInfo.NAME = row->FieldByName(QStringLiteral("NAME")).AsString();
        FCurrInfo.NAME2 = row->FieldByName(QStringLiteral("NAME2")).AsString();
        FCurrInfo.RATE = TQorDecimal::FromDouble(row->FieldByName(QStringLiteral("RATE")).AsFloat());
        // DEC is used as a rounding and display precision everywhere in the totals, so it is held
        // to 0 to 9: a stored 12 counts as 9, and -1 as 0.
        FCurrInfo.DEC = std::clamp(row->FieldByName(QStringLiteral("DEC")).AsInteger(), 0, 9);
    }
    // A currency without a rate counts at 1, as a rate typed as 0 does.
    if (FCurrInfo.RATE.IsZero())
        FCurrInfo.RATE = 1;
    // DoUpdateTotal writes the total boxes again through SetAmount, which gives them the new
    // decimals. The lines' prices are not converted at the new rate.
    edtRATE->SetFloatValue(FCurrInfo.RATE.ToDouble());
    DoUpdateTotal();
}

void TfrmPurchaseInvoice::ebtTAX_IDFound(bool)
{
    // The header's tax is the other costs' only: the goods lines keep their own.
    if (!IsLoading && !IsDestroying() && Connection())
        DoUpdateTotal();
}

void TfrmPurchaseInvoice::edtRATEExit()
{
    // A rate no bank quotes (0, negative, beyond what the columns hold) is refused where it is
    // typed; the invoice keeps the rate it had.
    TakeTypedRate(edtRATE, FCurrInfo.RATE);
}

void TfrmPurchaseInvoice::ebtPAYMENTKIND_IDFound(bool AFound)
{
    // Cleared before the lookup, so a failed search cannot leave the account of the kind chosen
    // before.
    FPaymentAccountID = 0;
    if (AFound && Connection()) {
        FPaymentAccountID = PaymentKindAccount(ebtPAYMENTKIND_ID->SQLLookup()->ID());
        // A purchase puts the payment account on the lines' credit side, a sale on the debit side.
        // An account of 0 is passed on as well.
        if (FKind.IsPurchase)
            SetColumnCard(icCredit, edlCreat, FPaymentAccountID);
        else
            SetColumnCard(icDebit, edlDebit, FPaymentAccountID);
        // Only an empty box gets a proposed number; one already there is kept when the payment
        // kind changes.
        if (edtReceivePaymentCODE->text().isEmpty())
            edtReceivePaymentCODE->setText(NextCashNumber());
    }
    // Category 0 stands for no account, and PaymentModeOfCategory still sets all three flags from
    // it, so none is left over from the former kind.
    const int category = FPaymentAccountID > 0 && Connection() ? GetAccountCatID(*Connection(), FPaymentAccountID) : 0;
    const TPaymentMode mode = PaymentModeOfCategory(category);
    FIsCredit = mode.IsCredit;
    FIsMoney = mode.IsMoney;
    FIsAdvancePayment = mode.IsAdvancePayment;
    const TQorDecimal payment = Amount(edtPayment);
    // On credit nothing is paid and everything remains; otherwise everything is paid. A payment of
    // 500 gives 0 paid and 500 remaining on credit, or 500 and 0 if not.
    SetAmount(edtPaymented, FIsCredit ? TQorDecimal() : payment);
    SetAmount(edtTotal, FIsCredit ? payment : TQorDecimal());
    ShowHideInvoiceAuto();
}

// The second kind supplies only its account and, if needed, a cash number. Unlike the first, it
// changes neither the lines' accounts, the credit flags nor the paid amount.
void TfrmPurchaseInvoice::ebtPAYMENTKIND2_IDFound(bool AFound)
{
    FPaymentAccountID2 = 0;
    if (AFound && Connection()) {
        FPaymentAccountID2 = PaymentKindAccount(ebtPAYMENTKIND2_ID->SQLLookup()->ID());
        if (edtReceivePaymentCODE->text().isEmpty())
            edtReceivePaymentCODE->setText(NextCashNumber());
    }
    ShowHideInvoiceAuto();
}

// ------------------------------------------------------------------------------------------------
// Stock, number, dates

void TfrmPurchaseInvoice::ebtStockIssueFound(bool AFound, bool AStockChosen)
{
    TQorSQLLookup &stock = *ebtStockIssue->SQLLookup();
    lblStockIssue->setText(stock.ID() > 0 ? stock.CardDetails.NAME : QString());
    // The label above follows every search, but the lines take the stock only when AStockChosen
    // says so and no voucher is loading; otherwise stocks set line by line would be overwritten.
    if (AStockChosen && AFound && stock.ID() > 0 && !IsLoading) {
        SetColumnCard(icStock, edlStock, stock.ID());
        SetColumnCard(icStockIssue, edlStock, stock.ID());
    }
    ebtInvBarcode->SQLLookup()->CardDetails.CardListCaption = edlInventory->SQLLookup()->CardDetails.CardListCaption;
}

void TfrmPurchaseInvoice::edtCODEExit()
{
    // The description is passed along with a flag that is true for a new voucher or an empty text,
    // so VoucherDescription can tell these from wording already stored.
    const QString current = memNAME->toPlainText();
    memNAME->setPlainText(VoucherDescription(FsName, current, edtCODE->text(), !IsEdit() || current.isEmpty(),
                                             kNumberPrefix));
}

// ------------------------------------------------------------------------------------------------
// Amounts

void TfrmPurchaseInvoice::edtDISCOUNTINGExit()
{
    // The rounded amount is written back first, so the box shows the very figure used in the
    // totals.
    SetAmount(edtDISCOUNTING, Amount(edtDISCOUNTING));
    ReturnDiscountTyped();
    DoUpdateTotal();
}

void TfrmPurchaseInvoice::edtORTHEREXPENSESExit()
{
    std::vector<std::pair<TQorDecimal, bool>> prices;
    const int first = grdTK->FixedRows();
    // Empty lines are pushed too, marked as not filled, so that index i always means row first +
    // i: with first at 1, index 2 is row 3.
    for (int row = first; row <= grdTK->LastDataRow(); ++row)
        prices.push_back({Cell(icPrice, row), LineFilled(row)});
    const auto spread = SpreadOtherCosts(prices, Amount(edtORTHEREXPENSES), FCurrInfo.DEC);
    {
        TQorEventsOff off(FEnableEvents);
        for (std::size_t i = 0; i < spread.size(); ++i) {
            // A line without a share, or whose share is unchanged, is left alone, so merely
            // leaving the box does not mark the grid as changed.
            if (!spread[i] || *spread[i] == Cell(icOtherCosts, first + int(i)))
                continue;
            SetCell(icOtherCosts, first + int(i), *spread[i]);
            // The lines are written again: a stored purchase whose other costs alone changed
            // would keep the shares it was saved with.
            grdTK->SetIsDirty(true);
        }
    }
    DoUpdateTotal();
}

void TfrmPurchaseInvoice::edtPaymentedChange()
{
    if (IsLoading)
        return;
    // The remainder may be negative when more is paid than due: 500 less 600 gives -100.
    SetAmount(edtTotal, Amount(edtPayment) - Amount(edtPaymented));
}

void TfrmPurchaseInvoice::edtPaymentedDblClick()
{
    SetAmount(edtPaymented, Amount(edtPayment));
    SetAmount(edtTotal, TQorDecimal());
    edtTotal->setReadOnly(true);
}

void TfrmPurchaseInvoice::edtPaymentedExit()
{
    SetAmount(edtPaymented, Amount(edtPaymented));
    edtPaymentedChange();
    // The remainder can be edited only when it is negative; at zero or above it is locked.
    edtTotal->setReadOnly(Amount(edtTotal).Sign() >= 0);
    ShowHideInvoiceAuto();
}

bool TfrmPurchaseInvoice::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The event is not consumed here: it goes on to the base class, so the box still does its
    // usual double-click handling.
    if (AWatched == edtPaymented && AEvent->type() == QEvent::MouseButtonDblClick)
        edtPaymentedDblClick();
    if (ShowCellCommentTip(grdTK, AWatched, AEvent, [this](int ACol, int ARow) { return CellComment(ACol, ARow); }))
        return true;
    return TfrmCustomInvoice::eventFilter(AWatched, AEvent);
}

// Converts the filled lines' prices between with and without tax, each at its own line's rate,
// with events off so that the totals are worked out once, at the end.
void TfrmPurchaseInvoice::chbISINCLUDETAXClick()
{
    const bool include = chbISINCLUDETAX->isChecked();
    {
        TQorEventsOff off(FEnableEvents);
        for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
            if (!LineFilled(row))
                continue;
            const TQorCardDetails *tax = grdTK->GetCellCardDetails(icTax, row);
            const TQorDecimal rate = TaxRate(tax ? tax->ID : 0);
            // A blank price stays blank; converting it would write a figure into a cell nobody
            // filled.
            for (int col : {int(icPrice), int(icPrice2)})
                if (!grdTK->Cells(col, row).trimmed().isEmpty())
                    SetCell(col, row, PriceWithTax(Cell(col, row), rate, include, Decimals().Of(col)));
            // The amounts stay; their VAT is worked out again from them.
            TInvoiceRow line = ReadRow(row, LineInfo(row));
            UpdateInvoiceRowTax(line, RowRules(LineInfo(row)));
            if (line.HasTax)
                SetCell(icTaxAmount, row, line[icTaxAmount]);
        }
    }
    DoUpdateTotal();
}

// ------------------------------------------------------------------------------------------------
// Totals

TQorDecimal TfrmPurchaseInvoice::LineAmounts() const
{
    TQorDecimal amounts;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row)
        if (LineFilled(row))
            amounts += Cell(icAmount, row);
    return amounts;
}

// Shares the header discount in proportion to the line's amount: a discount of 100 over lines
// totalling 1000 gives a line of 250 a share of 25. Shares taken from a source voucher come first.
// A caller looping over rows passes AAmounts, so the sum is not made again for each row; a zero
// sum gives no share rather than a division by zero.
TQorDecimal TfrmPurchaseInvoice::HeaderDiscountShare(int ARow, const TQorDecimal *AAmounts) const
{
    if (TakesSourceShares())
        return SourceDiscountShare(ARow);
    const TQorDecimal discount = Amount(edtDISCOUNTING);
    if (discount.IsZero() || !LineFilled(ARow))
        return {};
    const TQorDecimal amounts = AAmounts ? *AAmounts : LineAmounts();
    return amounts.IsZero() ? TQorDecimal() : TQorDecimal::MulDiv(discount, Cell(icAmount, ARow), amounts);
}

void TfrmPurchaseInvoice::TaxAfterHeaderDiscount()
{
    // FTaxDiscounted remembers that the VAT was last worked out with a discount. When the discount
    // goes from 100 to 0 the loop therefore runs once more, putting back the VAT without it; after
    // that, calls return early.
    const bool discounted = !Amount(edtDISCOUNTING).IsZero();
    // Without a discount, a VAT the user typed stays.
    if (IsLoading || (!discounted && !FTaxDiscounted))
        return;
    TQorEventsOff off(FEnableEvents);
    const TQorDecimal amounts = LineAmounts();
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        const TQorItemInfo *info = LineInfo(row);
        if (!LineFilled(row) || !info)
            continue;
        TInvoiceRow line = ReadRow(row, info);
        // The share must be in the row before UpdateInvoiceRowTax runs, as the VAT is worked out
        // from what the row holds.
        line.HeaderDiscountShare = HeaderDiscountShare(row, &amounts);
        UpdateInvoiceRowTax(line, RowRules(info));
        if (line.HasTax && line[icTaxAmount] != Cell(icTaxAmount, row)) {
            SetCell(icTaxAmount, row, line[icTaxAmount]);
            // The line's VAT is written again with the lines: a stored invoice whose discount
            // alone changed would keep the VAT it was saved with.
            grdTK->SetIsDirty(true);
        }
    }
    FTaxDiscounted = discounted;
}

void TfrmPurchaseInvoice::DoUpdateTotal()
{
    // Handlers may call this while data is loading or before the grid exists, when there is
    // nothing complete to add up.
    if (FIsLoadData || !grdTK)
        return;
    // The order matters: the discount is settled first, the lines' VAT is then adjusted to it, and
    // only then are the cells read into the totals.
    TakeSourceDiscount();
    TaxAfterHeaderDiscount();
    TInvoiceTotalsInput in;
    QSet<QString> units;
    for (int row = grdTK->FixedRows(); row <= grdTK->LastDataRow(); ++row) {
        if (!LineFilled(row))
            continue;
        // Units are compared without outer spaces or case, so "Kg " and "kg" are one unit, while a
        // blank unit beside a named one counts as a second.
        units.insert(grdTK->Cells(icUnit, row).trimmed().toLower());
        TInvoiceRow line;
        // Only the columns the totals need are copied.
        for (int col : {icQty, icUnitCost, icAmount, icImportTaxAmount, icExciseTax, icEnvironmentTax, icInsurance,
                        icTaxAmount, icTransport, icOtherCosts})
            line[col] = Cell(col, row);
        line.VatToCustoms = ImportLine(row);
        in.Rows.push_back(line);
    }
    in.HeaderTaxRate = TaxRate(ebtTAX_ID->SQLLookup()->ID());
    in.Discount = Amount(edtDISCOUNTING);
    in.Paid = Amount(edtPaymented);
    in.IsCredit = FIsCredit;
    in.MoneyDecimals = FCurrInfo.DEC;
    const TInvoiceTotals t = InvoiceTotals(in);
    SetAmount(edtItemsAmount, t.ItemsAmount);
    SetAmount(edtImportTax, t.ImportTax);
    SetAmount(edtEXCISETAX, t.ExciseTax);
    SetAmount(edtENVIRONMENTALTAX, t.EnvironmentTax);
    SetAmount(edtINSURANCE, t.Insurance);
    SetAmount(edtTRANSPORTAMOUNT, t.Transport);
    SetAmount(edtORTHEREXPENSES, t.OtherCosts);
    SetAmount(edtTax, t.Tax);
    SetAmount(edtTotalCOS, t.TotalCost);
    SetAmount(edtPayment, t.Payment);
    // On credit the paid box keeps what the user typed, which has already gone into the totals as
    // in.Paid.
    if (!FIsCredit)
        SetAmount(edtPaymented, t.Paid);
    SetAmount(edtTotal, t.Remaining);
    edtTotalQty->SetPrecision(QuantityDecimals);
    // Quantities of different units (sacks and kilograms) add up to nothing: the box is left
    // blank, and says why, rather than showing their sum.
    if (units.size() > 1) {
        edtTotalQty->clear();
        edtTotalQty->setToolTip(QStringLiteral("Các dòng có đơn vị tính khác nhau, không cộng số lượng"));
    } else {
        edtTotalQty->SetFloatValue(t.TotalQty.ToDouble());
        edtTotalQty->setToolTip(QStringLiteral("Tổng số lượng chưa quy đổi"));
    }
    const double payment = t.Payment.ToDouble();
    lblCurrency->setText(SessionInfo[lrNumToWordsLang].toInt() == 1
                             ? VND(payment, 3, FCurrInfo.NAME, FCurrInfo.NAME2, 1, true)
                             : USD(payment, FCurrInfo.NAME, FCurrInfo.NAME2, 1, true));
}
