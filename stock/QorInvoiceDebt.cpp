#include "stock/QorInvoiceDebt.h"

#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"

#include <QStringList>

namespace {

const QString nl = QStringLiteral("\r\n");

} // namespace

TDebtSides DebtSides(bool AReceivable)
{
    const QString categories = AReceivable ? QStringLiteral("10,13,15") : QStringLiteral("9,14,16");
    const QString debit = QStringLiteral("ac_dr.ACCOUNTCAT_ID IN (%1)").arg(categories);
    const QString credit = QStringLiteral("ac_cr.ACCOUNTCAT_ID IN (%1)").arg(categories);
    return AReceivable ? TDebtSides{debit, credit} : TDebtSides{credit, debit};
}

QString DebtLineAccounts()
{
    return QStringList{QStringLiteral("  LEFT JOIN tblaccount ac_dr"), QStringLiteral("  ON jd.DEBITACCOUNT_ID=ac_dr.ID "),
                       QStringLiteral("  LEFT JOIN tblaccount ac_cr"), QStringLiteral("  ON jd.CREDITACCOUNT_ID=ac_cr.ID")}
        .join(nl);
}

QString SettlingScreens(bool AReceivable)
{
    return AReceivable ? QStringLiteral("22,3,4") : QStringLiteral("23,3,4");
}

QString InvoiceCurrencyColumnsSql(bool AReceivable, qint64 AOwnVoucher, int APeriod)
{
    const TDebtSides sides = DebtSides(AReceivable);
    const QString lines = QStringList{QStringLiteral("  FROM tbljournaldetails jd"),
                                      QStringLiteral("  INNER JOIN tblinvoiceheader hd ON hd.ID = jd.INVOICEHEADER_ID"),
                                      DebtLineAccounts(),
                                      QStringLiteral("  WHERE jd.INVOICEHEADER2_ID = ih.ID AND hd.CURRENCY_ID = ih.CURRENCY_ID"),
                                      QStringLiteral("    AND hd.SCREENTYPE_ID IN (%1) AND hd.PERIOD_ID = %2 AND hd.ID <> %3")
                                          .arg(SettlingScreens(AReceivable))
                                          .arg(APeriod)
                                          .arg(AOwnVoucher)}
                              .join(nl);
    // A row of the payment against invoices pays with its sign (a refund below 0) and its
    // discount; a cash voucher's line names an invoice only to give its advance back, and pays
    // by the side of the debt it stands on.
    const QString paidSign = QStringLiteral("IF(hd.SCREENTYPE_ID IN (22, 23), IF(jd.`ABS` < 0, -1, 1), IF(%1, 1, -1))")
                                 .arg(sides.Lowers);
    return QStringList{
        QStringLiteral("  , (SELECT IFNULL(SUM(IF(%1, jd.AMOUNT, 0)) - SUM(IF(%2, jd.AMOUNT, 0)), 0)").arg(sides.Lowers, sides.Raises),
        lines, QStringLiteral("    ) AS CURRENCYCLOSED"),
        QStringLiteral("  , (SELECT IFNULL(SUM((%1 * IF(jd.ITEMSAMOUNT <> 0, jd.ITEMSAMOUNT, jd.AMOUNT) + "
                       "IFNULL(jd.DISCOUNTAMOUNT, 0)) / hd.RATE), 0)")
            .arg(paidSign),
        lines, QStringLiteral("    AND jd.LINE > 0) AS CURRENCYPAID")}
        .join(nl);
}

TQorDecimal DebtMoved(const TDebtOwed &ADebt, const TQorDecimal &ASettled, const TQorDecimal &AMoneyRate)
{
    const TQorDecimal owed = ADebt.Owed;
    if (ASettled > TQorDecimal()) {
        if (owed <= TQorDecimal())
            return TQorDecimal::Mul(ASettled, AMoneyRate);
        if (ASettled < owed)
            return TQorDecimal::Mul(ASettled, ADebt.Rate);
        return ADebt.Book + TQorDecimal::Mul(ASettled - owed, AMoneyRate);
    }
    const TQorDecimal refund = -ASettled;
    const TQorDecimal advance = -owed;
    if (advance <= TQorDecimal())
        return TQorDecimal::Mul(ASettled, ADebt.Rate);
    if (refund < advance)
        return TQorDecimal::MulDiv(ADebt.Book, refund, advance);
    return ADebt.Book - TQorDecimal::Mul(refund - advance, ADebt.Rate);
}

TInvoiceDebt FindInvoiceDebt(TQorConnection &AConnection, bool AReceivable, int AObjectType, qint64 AObject,
                             qint64 ACurrency, qint64 AOwnVoucher, int APeriod, int ADecimals, bool AAdvance)
{
    const TDebtSides sides = DebtSides(AReceivable);
    const QString object = QStringLiteral("jd.OBJECTTYPE_ID = %1 AND jd.OBJECT_ID = %2").arg(AObjectType).arg(AObject);
    // What the invoice raised on the object's debt, from both line tables.
    const auto own = [&](const char *ATable) {
        return QStringLiteral("SELECT IFNULL(SUM(IF(%1, jd.AMOUNT, 0)) - SUM(IF(%2, jd.AMOUNT, 0)), 0) FROM %3 jd %4 WHERE "
                              "jd.INVOICEHEADER_ID = ih.ID AND %5")
            .arg(sides.Raises, sides.Lowers, QString::fromLatin1(ATable), DebtLineAccounts(), object);
    };
    const QString sql =
        QStringList{
            QStringLiteral("SELECT ih.ID, ih.RATE"),
            QStringLiteral("  , (") + own("tbljournaldetails") + QStringLiteral(") + (") + own("tblstockreceive") +
                QStringLiteral(") AS RAISED"),
            // What the payments naming it took off, refunds less.
            QStringLiteral("  , (SELECT IFNULL(SUM(IF(%1, jd.AMOUNT, 0)) - SUM(IF(%2, jd.AMOUNT, 0)), 0) FROM tbljournaldetails jd "
                           "INNER JOIN tblinvoiceheader hd ON hd.ID = jd.INVOICEHEADER_ID %3 WHERE jd.INVOICEHEADER2_ID = ih.ID "
                           "AND hd.SCREENTYPE_ID IN (%4) AND hd.PERIOD_ID = %5 AND hd.ID <> %6) AS SETTLED")
                .arg(sides.Lowers, sides.Raises, DebtLineAccounts(), SettlingScreens(AReceivable))
                .arg(APeriod)
                .arg(AOwnVoucher),
            InvoiceCurrencyColumnsSql(AReceivable, AOwnVoucher, APeriod),
            QStringLiteral("FROM tblinvoiceheader ih"),
            QStringLiteral("WHERE ih.SCREENTYPE_ID = %1 AND ih.CURRENCY_ID = %2 AND ih.RATE > 0 AND ih.PERIOD_ID = %3 AND "
                           "ih.OBJECTTYPE_ID = %4 AND ih.OBJECT_ID = %5 AND ih.ID <> %6")
                .arg(AReceivable ? 5 : 1)
                .arg(ACurrency)
                .arg(APeriod)
                .arg(AObjectType)
                .arg(AObject)
                .arg(AOwnVoucher),
            QStringLiteral("ORDER BY ih.BILLDATE, ih.CODE, ih.ID")}
            .join(nl);
    const auto rows = ExecuteOrRaise(AConnection, sql);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const auto dec = [&rows](const char *AName) {
            return TQorDecimal::FromVariant(rows->FieldByName(QString::fromLatin1(AName)).Value());
        };
        TInvoiceDebt debt;
        debt.Invoice = rows->FieldByName(QStringLiteral("ID")).AsLargeInt();
        debt.Rate = dec("RATE");
        debt.Book = dec("RAISED") - dec("SETTLED");
        // As the payment against invoices counts it: the dollars still owed are (balance + what
        // the payments in its currency took) / its rate - what they paid.
        debt.Currency =
            RoundDecimal(TQorDecimal::Div(debt.Book + dec("CURRENCYCLOSED"), debt.Rate) - dec("CURRENCYPAID"), ADecimals);
        const bool advance = debt.Currency < TQorDecimal() && debt.Book < TQorDecimal();
        const bool owing = debt.Currency > TQorDecimal() && debt.Book > TQorDecimal();
        if (AAdvance ? advance : owing)
            return debt;
    }
    return {};
}

TInvoiceAdvance FindInvoiceAdvance(TQorConnection &AConnection, bool AReceivable, int AObjectType, qint64 AObject,
                                   qint64 ACurrency, qint64 AOwnVoucher, int APeriod, int ADecimals)
{
    const TInvoiceDebt debt =
        FindInvoiceDebt(AConnection, AReceivable, AObjectType, AObject, ACurrency, AOwnVoucher, APeriod, ADecimals, true);
    TInvoiceAdvance advance;
    if (debt.Invoice <= 0)
        return advance;
    advance.Invoice = debt.Invoice;
    advance.Rate = debt.Rate;
    advance.Currency = -debt.Currency;
    advance.Book = -debt.Book;
    return advance;
}

TQorDecimal AdvanceRefundMoved(const TInvoiceAdvance &AAdvance, const TQorDecimal &ARefund)
{
    return -DebtMoved({-AAdvance.Book, -AAdvance.Currency, AAdvance.Rate}, -ARefund, AAdvance.Rate);
}
