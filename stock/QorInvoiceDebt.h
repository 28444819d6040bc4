#pragma once
// What a partner owes or has paid ahead, read from the journal: the lines that raise or lower the
// debt on the partner's debt accounts and the payments that name what they settle. In another
// currency the debt is a set of open items, each at its own book rate, and every road that
// settles money in that currency (the payment against invoices, the cash receipt and payment)
// spreads it over them by one rule, so that nothing owed in the currency leaves nothing in đồng.
#include "util/QorDecimal.h"

#include <QList>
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

// A partner's debt in a currency, on one side: its receivable (a customer's) or its payable (a
// supplier's), counted without the voucher OwnVoucher (the one being saved), in the period.
struct TDebtPartner
{
    bool Receivable = true;
    int ObjectType = 0;
    qint64 Object = 0;
    qint64 Currency = 0;
    qint64 OwnVoucher = 0;
    int Period = 0;
};

// One open item of that debt: a voucher in the currency whose own lines raised or lowered it (an
// invoice, a return that names no invoice of the period, an opening voucher's debt, an advance, a
// refund beyond an advance), less what the vouchers naming it (payments, returns of it, a cash
// voucher made with it) took off. Book in the book currency, Currency in the item's currency,
// both above 0 for what is owed, below 0 for what was paid ahead; Rate, the item's book rate.
struct TDebtItem
{
    qint64 Header = 0;
    TQorDecimal Rate;
    TQorDecimal Currency;
    TQorDecimal Book;
};

// The statement listing the partner's items with what is left of each in the book currency:
// columns ITEM, RATE, BILLDATE, CODE, BOOK, oldest first.
QString OpenDebtItemsSql(const TDebtPartner &APartner);

// The partner's items in the currency (ADecimals: its decimals), oldest first, with what each
// still owes or holds paid ahead. An item whose book balance is less than the currency's smallest
// unit at its rate (a đồng left by a hand entry) owes nothing in the currency: no money meets it.
QList<TDebtItem> OpenDebtItems(TQorConnection &AConnection, const TDebtPartner &APartner, int ADecimals);

// The share of a payment (or of money given back) that relieves one item (Item 0: beyond every
// item): its amount in the currency, the debt it moves (Book, at the item's book rate, or at the
// day's rate beyond every item), the money it is (at the day's rate), and how the money is posted:
// Posted against the debt account, Cut more of the debt moved by the rate's difference (635 for
// money received, 515 for money given; on the debt account, naming the item).
struct TDebtPart
{
    qint64 Item = 0;
    TQorDecimal Currency;
    TQorDecimal Book;
    TQorDecimal Money;
    TQorDecimal Posted;
    TQorDecimal Cut;
};

// A payment (APays) or a refund spread over the items: the parts in the order they are relieved,
// and Excess, the money beyond the debt all parts move (515 for money received, 635 for money
// given; on the cash side).
struct TDebtSettlement
{
    QList<TDebtPart> Parts;
    TQorDecimal Excess;
    TQorDecimal Moved() const;
};

// The one rule by which money in a currency settles a partner's debt, whatever road it takes:
// AAmount (> 0, in the currency) paid towards the debt (APays) relieves the items that owe, or
// given back relieves those paid ahead; the item ANamed first when it is one of them, then the
// oldest first; each at its own book rate, an item relieved whole by all it stands at. What is
// paid beyond every item is an advance at the day's rate ADayRate, kept as an item of the voucher
// ANewItem; what is given back beyond every advance opens the named item's debt again at its own
// rate, or with none named is a new debt at the day's rate, an item of ANewItem. The rate's differences of a line are netted: money
// beyond the debt moved is Excess; less money cuts the last items relieved. AItems is left as the
// settlement leaves it, so that the voucher's next line meets what this one left. ABookDecimals:
// the book currency's.
TDebtSettlement SettleDebt(QList<TDebtItem> &AItems, qint64 ANamed, const TQorDecimal &AAmount, bool APays,
                           const TQorDecimal &ADayRate, int ABookDecimals, qint64 ANewItem);
