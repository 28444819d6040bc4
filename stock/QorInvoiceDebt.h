#pragma once
// What a partner's invoice owes, read from the journal: the lines that raise or lower the debt on
// the partner's debt accounts, the payments that name the invoice they settle (the payment
// against invoices, and the cash vouchers that give an advance back), and for an invoice in
// another currency what those payments paid in it. The payment against invoices lists invoices
// by it; the cash voucher finds by it the advance a refund gives back.
#include "util/QorDecimal.h"

#include <QString>

class TQorConnection;

// The conditions on a line of the partner's debt accounts (a receivable, AReceivable, or a
// payable), over the line's accounts joined as ac_dr and ac_cr (DebtLineAccounts): Raises holds for
// a line that raises the debt (a debit of a receivable, a credit of a payable), Lowers for one
// that lowers it.
struct TDebtSides
{
    QString Raises;
    QString Lowers;
};
TDebtSides DebtSides(bool AReceivable);
// The joins of a line jd's accounts as ac_dr and ac_cr.
QString DebtLineAccounts();
// The screen types whose lines name (INVOICEHEADER2_ID) the invoice they settle: the payment
// against invoices of the side and the cash receipts and payments.
QString SettlingScreens(bool AReceivable);

// The columns CURRENCYCLOSED and CURRENCYPAID of an invoice ih in another currency, over the
// settling lines of the period APeriod that name it, in its currency, but those of the voucher
// AOwnVoucher (0: none): what they took off its debt in the book currency, and what they paid in
// its currency (refunds less) at the rates of their vouchers.
QString InvoiceCurrencyColumnsSql(bool AReceivable, qint64 AOwnVoucher, int APeriod);

// What a debt stands at as a payment in a currency meets it: Book in the book currency, Owed in
// the payment's currency (both below 0 for what was paid beyond it, an advance), and Rate, what
// one unit of Owed is carried at: the invoice's own rate when the money is in the invoice's
// currency, else the payment's rate.
struct TDebtOwed
{
    TQorDecimal Book;
    TQorDecimal Owed;
    TQorDecimal Rate;
};

// The one rule by which money in a currency moves a partner's debt, whatever form takes it (the
// payment against invoices, a cash receipt or payment): the debt (book currency, signed as
// ASettled) that ASettled of the payment's currency moves, the payment made at AMoneyRate. Paid
// towards the debt: less than owed moves it at the rate it is carried at; all of it closes it
// to the last đồng, and what is paid beyond is an advance at the payment's rate; nothing owed,
// all of it is an advance. Given back (ASettled below 0): the advance first, at the rate it was
// paid at, then the debt opens again at the rate it is carried at. The difference between the
// money and what it moves is a rate's gain or loss.
TQorDecimal DebtMoved(const TDebtOwed &ADebt, const TQorDecimal &ASettled, const TQorDecimal &AMoneyRate);

// An invoice in another currency and what it owes: in the invoice's currency (Currency) and in
// the book currency (Book), both below 0 when it was paid beyond (an advance).
struct TInvoiceDebt
{
    qint64 Invoice = 0;
    TQorDecimal Rate; // the invoice's own rate
    TQorDecimal Currency;
    TQorDecimal Book;
};

// The oldest invoice of the object (AObjectType, AObject) in the currency ACurrency, of the
// period, on its debt account (a receivable for AReceivable), counted without the voucher
// AOwnVoucher, that still owes (AAdvance false) or holds an advance (AAdvance true); Invoice 0
// when none does. ADecimals: of the currency.
TInvoiceDebt FindInvoiceDebt(TQorConnection &AConnection, bool AReceivable, int AObjectType, qint64 AObject,
                             qint64 ACurrency, qint64 AOwnVoucher, int APeriod, int ADecimals, bool AAdvance);

// The advance an invoice in another currency holds: paid beyond it, in the invoice's currency
// (Currency) and at what it was booked at (Book), both above 0.
struct TInvoiceAdvance
{
    qint64 Invoice = 0;
    TQorDecimal Rate;     // the invoice's own rate
    TQorDecimal Currency; // in the invoice's currency
    TQorDecimal Book;     // in the book currency
};

// The oldest invoice of the object (AObjectType, AObject) in the currency ACurrency, of the period,
// that holds an advance on its debt account (a receivable for AReceivable), counted without the
// voucher AOwnVoucher; Invoice 0 when none does. ADecimals: of the currency.
TInvoiceAdvance FindInvoiceAdvance(TQorConnection &AConnection, bool AReceivable, int AObjectType, qint64 AObject,
                                   qint64 ACurrency, qint64 AOwnVoucher, int APeriod, int ADecimals);

// The debt (in the book currency) that giving ARefund of the invoice's currency back moves, by
// DebtMoved: the advance first, at the rate it was paid at (its share of Book), then beyond it at
// the invoice's own rate.
TQorDecimal AdvanceRefundMoved(const TInvoiceAdvance &AAdvance, const TQorDecimal &ARefund);
