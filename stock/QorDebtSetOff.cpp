#include "stock/QorDebtSetOff.h"

#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "db/QorTypes.h"
#include "shell/QorSessionInfo.h"
#include "stock/QorExchangeAccounts.h"
#include "stock/QorInvoiceDebt.h"

#include <QStringList>

namespace {

using voucherSql::id;
using voucherSql::quoted;

// The voucher whose item is set off, as its header stands once its lines are written.
struct TSetOffVoucher
{
    qint64 ID = 0;
    TDebtPartner Partner;
    qint64 Store = 0;
    int Decimals = 2;
};

bool readVoucher(TQorConnection &AConnection, qint64 AVoucher, TSetOffVoucher &AOut)
{
    const auto head = ExecuteOrRaise(
        AConnection, QStringLiteral("SELECT hd.SCREENTYPE_ID, hd.OBJECTTYPE_ID, hd.OBJECT_ID, IFNULL(hd.CURRENCY_ID, 0) AS CURRENCY_ID,"
                                    " hd.RATE, hd.PERIOD_ID, IFNULL(hd.STOCK_ID, 0) AS STOCK_ID, IFNULL(c.`DEC`, 2) AS DECIMALS"
                                    " FROM tblinvoiceheader hd LEFT JOIN tblcurrency c ON c.ID = hd.CURRENCY_ID WHERE hd.ID = %1")
                         .arg(AVoucher));
    if (head->Eof())
        return false;
    const auto field = [&head](const char *AName) { return head->FieldByName(QString::fromLatin1(AName)); };
    const int screen = field("SCREENTYPE_ID").AsInteger();
    AOut.ID = AVoucher;
    AOut.Partner.Receivable = screen == 5;
    AOut.Partner.ObjectType = field("OBJECTTYPE_ID").AsInteger();
    AOut.Partner.Object = field("OBJECT_ID").AsLargeInt();
    AOut.Partner.Currency = field("CURRENCY_ID").AsLargeInt();
    AOut.Partner.Period = field("PERIOD_ID").AsInteger();
    AOut.Store = field("STOCK_ID").AsLargeInt();
    AOut.Decimals = field("DECIMALS").AsInteger();
    const TQorDecimal rate = TQorDecimal::FromVariant(field("RATE").Value());
    const int customerOrSupplier = AOut.Partner.Receivable ? otCustomer : otSupplier;
    return (screen == 1 || screen == 5) && AOut.Partner.ObjectType == customerOrSupplier && AOut.Partner.Object > 0 &&
           AOut.Partner.Currency > 0 && AOut.Partner.Currency != SessionInfo[lrCurrencyID].toLongLong() &&
           rate > TQorDecimal();
}

// The account the voucher's own debt stands on: the partner's receivable or payable its lines use.
qint64 debtAccount(TQorConnection &AConnection, const TSetOffVoucher &AVoucher)
{
    const TDebtSides sides = DebtSides(AVoucher.Partner.Receivable);
    const QString onDebit = AVoucher.Partner.Receivable ? sides.Raises : sides.Lowers;
    const auto lines = [&](const char *ATable) {
        return QStringList{QStringLiteral("SELECT IF(%1, jd.DEBITACCOUNT_ID, jd.CREDITACCOUNT_ID) AS ACCOUNT, jd.AMOUNT")
                               .arg(onDebit),
                           QStringLiteral("FROM %1 jd").arg(QString::fromLatin1(ATable)), DebtLineAccounts(),
                           QStringLiteral("WHERE jd.INVOICEHEADER_ID = %1 AND jd.OBJECTTYPE_ID = %2 AND jd.OBJECT_ID = %3 AND (%4 "
                                          "OR %5)")
                               .arg(AVoucher.ID)
                               .arg(AVoucher.Partner.ObjectType)
                               .arg(AVoucher.Partner.Object)
                               .arg(sides.Raises, sides.Lowers)}
            .join(QStringLiteral("\r\n"));
    };
    return GetSqlValue(AConnection, QStringLiteral("SELECT ACCOUNT FROM (%1\r\nUNION ALL\r\n%2) d ORDER BY AMOUNT DESC LIMIT 1")
                                        .arg(lines("tbljournaldetails"), lines("tblstockreceive")))
        .toLongLong();
}

} // namespace

void SetOffOpenItems(TQorConnection &AConnection, qint64 AVoucher)
{
    TSetOffVoucher voucher;
    const bool setsOff = readVoucher(AConnection, AVoucher, voucher);
    // A set-off line is the voucher's only line without a number that names another voucher.
    AConnection.ExecuteDirect(QStringLiteral("DELETE FROM tbljournaldetails WHERE INVOICEHEADER_ID = %1 AND LINE IS NULL AND "
                                             "INVOICEHEADER2_ID > 0 AND INVOICEHEADER2_ID <> %1")
                                  .arg(AVoucher));
    if (!setsOff)
        return;
    QList<TDebtItem> items = OpenDebtItems(AConnection, voucher.Partner, voucher.Decimals);
    TDebtItem own;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).Header == AVoucher)
            own = items.takeAt(i--);
    if (own.Header == 0 || own.Currency.IsZero())
        return;
    // An item that owes meets those paid ahead, as money given back would relieve them; one paid
    // ahead meets those that owe, as money paid would.
    const bool owes = own.Currency > TQorDecimal();
    const TQorDecimal sign(owes ? 1 : -1);
    TQorDecimal across;
    for (const TDebtItem &item : std::as_const(items))
        if (TQorDecimal::Mul(item.Currency, sign) < TQorDecimal())
            across -= TQorDecimal::Mul(item.Currency, sign);
    const TQorDecimal owned = TQorDecimal::Mul(own.Currency, sign);
    const TQorDecimal amount = std::min(owned, across);
    if (amount <= TQorDecimal())
        return;
    const int bookDecimals = std::max(0, SessionInfo[lrCurrencyDecimals].toInt());
    const TDebtSettlement met = SettleDebt(items, 0, amount, !owes, own.Rate, bookDecimals, AVoucher);
    // The voucher's own part of each, at its own rate; relieved whole, by all it stands at.
    TQorDecimal ownLeft = amount == owned ? TQorDecimal::Mul(own.Book, sign)
                                          : RoundDecimal(TQorDecimal::Mul(amount, own.Rate), bookDecimals);
    TQorDecimal currencyLeft = amount;
    const qint64 debt = debtAccount(AConnection, voucher);
    const QString object = QStringLiteral("OBJECTTYPE_ID = %1, OBJECT_ID = %2").arg(voucher.Partner.ObjectType).arg(voucher.Partner.Object);
    const auto write = [&](qint64 ADebit, qint64 ACredit, const TQorDecimal &AAmount, int ASign, qint64 AItem,
                           const QString &AName) {
        AConnection.ExecuteDirect(
            QStringLiteral("INSERT INTO tbljournaldetails SET INVOICEHEADER_ID = %1, INVOICEHEADER2_ID = %2, DEBITACCOUNT_ID = %3, "
                           "CREDITACCOUNT_ID = %4, AMOUNT = %5, AMOUNT2 = %5, ITEMSAMOUNT = %5, `ABS` = %6, NAME = %7, "
                           "STOCK_ID = %8, STOCKISSUE_ID = %8, %9")
                .arg(id(AVoucher), id(AItem), id(ADebit), id(ACredit), AAmount.ToString())
                .arg(ASign)
                .arg(quoted(AName), id(voucher.Store), object));
    };
    for (const TDebtPart &part : met.Parts) {
        const TQorDecimal share = part.Currency == currencyLeft
                                      ? ownLeft
                                      : RoundDecimal(TQorDecimal::Mul(part.Currency, own.Rate), bookDecimals);
        ownLeft -= share;
        currencyLeft -= part.Currency;
        // The voucher's part moves onto the item met: raising it when it was paid ahead.
        write(debt, debt, share, owes ? 1 : -1, part.Item, QStringLiteral("Bù trừ công nợ"));
        // The item met is relieved by what it stands at, not by the voucher's part: the rest moves
        // it back, on the rate's gain or loss. Raising a receivable or lowering a payable is a
        // gain.
        const TQorDecimal raise = owes ? part.Book - share : share - part.Book;
        if (raise.IsZero())
            continue;
        const bool gain = (raise > TQorDecimal()) == voucher.Partner.Receivable;
        const qint64 exchange = ExchangeDifferenceAccount(AConnection, gain);
        write(gain ? debt : exchange, gain ? exchange : debt, TQorDecimal::Mul(raise, TQorDecimal(raise.Sign())), 1, part.Item,
              gain ? QStringLiteral("Lãi chênh lệch tỷ giá") : QStringLiteral("Lỗ chênh lệch tỷ giá"));
    }
}
