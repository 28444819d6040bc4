// The open-invoice list of the payment against invoices: what each invoice of the chosen object
// amounts to on its debt accounts, what has been paid on it and what it still owes.
#include "stock/QorSalePayment.h"
#include "stock/QorInvoiceDebt.h"

#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"

namespace {

// Fills "%N:s" and "%N:d" of a list text; the values are numbers and texts of our own.
QString fill(QString AText, const QStringList &AValues)
{
    for (int i = 0; i < AValues.size(); ++i) {
        AText.replace(QStringLiteral("%%1:s").arg(i), AValues.at(i));
        AText.replace(QStringLiteral("%%1:d").arg(i), AValues.at(i));
    }
    return AText;
}

const QString nl = QStringLiteral("\r\n");

} // namespace

// What an invoice still owes is read from two sources. Payments against invoices name the invoice
// they pay: what they take off its debt, less what they put back (a refund), is paid on it. Plain
// receipts, payments and journal lines on the object's debt account name no invoice; what they
// took off is counted from the object's balance on those accounts in the period, the balance the
// ledger shows: when the invoices owe more than the object does, the difference has paid the
// oldest invoices first. So invoices never owe more together than their object, and a debt paid
// by a plain receipt is not offered for collection again. A voucher being edited counts none of
// its own lines, so its rows show what was owed before it.
QString TfrmSalePayment::GetInvoiceListSQL(qint64 AID, bool AOwnLines)
{
    TQorSQLLookup &objectLookup = *ebtOBJECT_ID->SQLLookup();
    const TQorObjectType objectType = CardTypeToObjectType(objectLookup.CardType());
    const bool oneObject = objectType != otUnknown;
    const QString objectFilter = oneObject ? QStringLiteral(" AND (jd.OBJECTTYPE_ID = %1 AND jd.OBJECT_ID = %2)")
                                                 .arg(int(objectType))
                                                 .arg(objectLookup.ID())
                                           : QString();
    // C0: a line that raises the debt; C1: one that lowers it.
    const TDebtSides sides = DebtSides(FIsReceive);
    const QString c0 = sides.Raises;
    const QString c1 = sides.Lowers;
    const QString si = FIsReceive ? QStringLiteral("5") : QStringLiteral("1");
    // The payments that name the invoice they settle: the payment against invoices, and a cash
    // voucher giving an invoice's advance back.
    const QString sp = SettlingScreens(FIsReceive);
    const QString period = QString::number(CurrentPeriodID);
    const qint64 ownVoucher = AOwnLines ? AID : (IsEdit() ? GetCardID() : 0);
    const QString notOwn = ownVoucher > 0 ? QStringLiteral(" AND hd.ID <> %1").arg(ownVoucher) : QString();

    // The journal and stock lines of the object in the period, of one screen type or of all.
    const auto lines = [&](const QString &AScreenType, const QString &AExtra) {
        const QString head = QStringList{QStringLiteral("SELECT jd.INVOICEHEADER_ID"),
                                         QStringLiteral("     , jd.INVOICEHEADER2_ID"),
                                         QStringLiteral("     , jd.DEBITACCOUNT_ID"),
                                         QStringLiteral("     , jd.CREDITACCOUNT_ID"),
                                         QStringLiteral("     , jd.OBJECTTYPE_ID"),
                                         QStringLiteral("     , jd.OBJECT_ID"),
                                         QStringLiteral("     , jd.AMOUNT"),
                                         QStringLiteral("FROM")}
                                 .join(nl);
        const QString tail =
            QStringList{QStringLiteral("  INNER JOIN tblinvoiceheader hd"), QStringLiteral("  ON jd.INVOICEHEADER_ID = hd.ID"),
                        QStringLiteral("WHERE"), QStringLiteral("  hd.PERIOD_ID = ") + period,
                        AScreenType.isEmpty() ? QString() : QStringLiteral("  AND hd.SCREENTYPE_ID IN (%1)").arg(AScreenType),
                        QStringLiteral("  ") + AExtra + u' ', objectFilter}
                .join(nl);
        return QStringList{head, QStringLiteral("  tbljournaldetails jd"), tail, QStringLiteral("UNION ALL"), head,
                           QStringLiteral("  tblstockreceive jd"), tail}
            .join(nl);
    };
    const QString accounts = DebtLineAccounts();
    // Each invoice: its amount, what the payments naming it paid, and what that leaves.
    const QString named = fill(QStringList{QStringLiteral("SELECT tbl1.ID"),
                                           QStringLiteral("     , hd.CODE"),
                                           QStringLiteral("     , hd.BILLDATE"),
                                           QStringLiteral("     , hd.OBJECTTYPE_ID AS OWNERTYPE_ID"),
                                           QStringLiteral("     , hd.OBJECT_ID AS OWNER_ID"),
                                           QStringLiteral("     , tbl1.AMOUNT AS AMOUNT"),
                                           QStringLiteral("     , (ifnull(tbl1.AMOUNT, 0) - ifnull(tbl2.AMOUNT, 0)) AS OWED"),
                                           QStringLiteral("FROM"),
                                           QStringLiteral("  ("),
                                           QStringLiteral("  SELECT hd.ID"),
                                           QStringLiteral("       , sum(if(%0:s, jd.AMOUNT, 0)) - sum(if(%1:s, jd.AMOUNT, 0)) AS AMOUNT"),
                                           QStringLiteral("  FROM"),
                                           QStringLiteral("    (%2:s) jd"),
                                           QStringLiteral("  INNER JOIN tblinvoiceheader hd"),
                                           QStringLiteral("  ON jd.INVOICEHEADER_ID = hd.ID"),
                                           accounts,
                                           QStringLiteral("  WHERE"),
                                           QStringLiteral("    (%0:s"),
                                           QStringLiteral("    OR %1:s)"),
                                           // What the invoice amounts to leaves out the lines that
                                           // set another voucher's item against it.
                                           QStringLiteral("    AND NOT (IFNULL(jd.INVOICEHEADER2_ID, 0) > 0 AND "
                                                          "jd.INVOICEHEADER2_ID <> jd.INVOICEHEADER_ID)"),
                                           QStringLiteral("  GROUP BY"),
                                           QStringLiteral("    hd.ID) tbl1"),
                                           QStringLiteral("LEFT JOIN"),
                                           QStringLiteral("("),
                                           QStringLiteral("SELECT jd.INVOICEHEADER2_ID AS ID"),
                                           QStringLiteral("     , sum(if(%1:s, jd.AMOUNT, 0)) - sum(if(%0:s, jd.AMOUNT, 0)) AS AMOUNT"),
                                           QStringLiteral("FROM"),
                                           QStringLiteral("  (%3:s) jd"),
                                           accounts,
                                           QStringLiteral("WHERE"),
                                           QStringLiteral("  (%0:s"),
                                           QStringLiteral("  OR %1:s)"),
                                           QStringLiteral("GROUP BY"),
                                           QStringLiteral("  jd.INVOICEHEADER2_ID) tbl2"),
                                           QStringLiteral("ON tbl1.ID = tbl2.ID"),
                                           QStringLiteral("INNER JOIN tblinvoiceheader hd"),
                                           QStringLiteral("ON tbl1.ID = hd.ID")}
                                   .join(nl),
                               {c0, c1, lines(si, QString()), lines(sp, notOwn)});
    // What the object owes on its debt accounts in the period, every voucher counted.
    const QString objectOwes = oneObject ? fill(QStringList{QStringLiteral("(SELECT GREATEST(0, IFNULL(sum(if(%0:s, jd.AMOUNT, 0)) - "
                                                                           "sum(if(%1:s, jd.AMOUNT, 0)), 0))"),
                                                            QStringLiteral("  FROM (%2:s) jd"), accounts, QStringLiteral(")")}
                                                    .join(nl),
                                                {c0, c1, lines(QString(), notOwn)})
                                         : QString();
    // The invoices' debt beyond the object's, spread over them oldest first.
    const QString open = QStringLiteral("GREATEST(n.OWED, 0)");
    const QString unnamed = oneObject ? QStringLiteral("GREATEST(0, sum(%1) OVER () - %2)").arg(open, objectOwes)
                                      : QStringLiteral("0");
    const QString spread = QStringList{
        QStringLiteral("SELECT n.ID, n.CODE, n.BILLDATE, n.AMOUNT, n.OWED"),
        QStringLiteral("     , ") + unnamed + QStringLiteral(" AS UNNAMED"),
        QStringLiteral("     , ifnull(sum(") + open +
            QStringLiteral(") OVER (PARTITION BY n.OWNERTYPE_ID, n.OWNER_ID ORDER BY n.BILLDATE, n.CODE, n.ID "
                           "ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS OPENBEFORE"),
        QStringLiteral("FROM (") + named + QStringLiteral(") n")}.join(nl);
    const QString balance =
        QStringLiteral("(s.OWED - LEAST(GREATEST(s.OWED, 0), GREATEST(0, s.UNNAMED - s.OPENBEFORE)))");
    // The chooser offers every invoice of the object: a refund may be made against one paid in
    // full or beyond; those that still owe come first.
    const QString filter = AID > 0 && !AOwnLines ? QStringLiteral("WHERE s.ID = %1").arg(AID) : QString();
    const QString list = QStringList{QStringLiteral("SELECT s.ID"),
                                     QStringLiteral("     , s.CODE"),
                                     QStringLiteral("     , s.BILLDATE"),
                                     QStringLiteral("     , s.AMOUNT AS AMOUNT"),
                                     QStringLiteral("     , s.AMOUNT - ") + balance + QStringLiteral(" AS PAID"),
                                     QStringLiteral("     , ") + balance + QStringLiteral(" AS BALANCEDUEDATE"),
                                     QStringLiteral("FROM (") + spread + QStringLiteral(") s"),
                                     filter}
                             .join(nl);
    if (!AOwnLines || AID <= 0)
        return list + nl + QStringLiteral("ORDER BY ") + balance + QStringLiteral(" <= 0, s.BILLDATE, s.CODE");
    // The server drops an ORDER BY inside a derived table: the line order is asked for outside.
    return QStringList{QStringLiteral("SELECT d2.*,d.*"),
                       QStringLiteral("FROM"),
                       QStringLiteral(" (") + list + QStringLiteral(") d"),
                       QStringLiteral("  INNER JOIN "),
                       QStringLiteral(" (SELECT jd.ID, jd.INVOICEHEADER2_ID"),
                       QStringLiteral("     , jd.DISCOUNTAMOUNT"),
                       // What the row paid: a line that settles its invoice posts less than that
                       // when the rate made a gain, and keeps the money in ITEMSAMOUNT.
                       QStringLiteral("     , IF(jd.ITEMSAMOUNT <> 0, jd.ITEMSAMOUNT, jd.AMOUNT) AS PAYMENT"),
                       QStringLiteral("     , jd.DEBITACCOUNT_ID"),
                       QStringLiteral("     , jd.CREDITACCOUNT_ID, jd.ABS, jd.LINE"),
                       QStringLiteral("  FROM"),
                       QStringLiteral("   tbljournaldetails jd"),
                       QStringLiteral("  WHERE"),
                       QStringLiteral("   jd.INVOICEHEADER_ID = ") + QString::number(AID) + QStringLiteral(" AND LINE > 0 "),
                       QStringLiteral(") d2"),
                       QStringLiteral("  ON d2.INVOICEHEADER2_ID=d.ID"),
                       QStringLiteral("ORDER BY d2.LINE")}
        .join(nl);
}

QString TfrmSalePayment::InvoiceCurrencySQL(qint64 AInvoice)
{
    return QStringLiteral("SELECT IFNULL(ih.CURRENCY_ID, 0) AS CURRENCY_ID, ih.RATE FROM tblinvoiceheader ih WHERE ih.ID = %1")
        .arg(AInvoice);
}

QString TfrmSalePayment::ChooserListSQL()
{
    const QString list = GetInvoiceListSQL(0, false);
    const qint64 currency = ebtCURRENCY_ID->SQLLookup()->ID();
    if (currency <= 0 || currency == SessionInfo[lrCurrencyID].toLongLong())
        return list;
    // As a chosen row shows it: an invoice made out in the voucher's currency owes what is left
    // of it as an open item, at its own rate; any other its book amounts at the voucher's rate.
    const QString dec = QString::number(FCurrInfo.DEC);
    const QString rate = BookRate().ToString();
    const QString own = QStringLiteral("(c.CURRENCY_ID = %1 AND c.IRATE > 0)").arg(currency);
    const QString amount = QStringLiteral("ROUND(IF(%1, c.AMOUNT / c.IRATE, c.AMOUNT / %2), %3)").arg(own, rate, dec);
    const QString owed =
        QStringLiteral("ROUND(IF(%1, IFNULL(c.ITEMBOOK, 0) / c.IRATE, c.BALANCEDUEDATE / %2), %3)").arg(own, rate, dec);
    const QString owedBook = QStringLiteral("IF(%1, IFNULL(c.ITEMBOOK, 0), c.BALANCEDUEDATE)").arg(own);
    return QStringList{QStringLiteral("SELECT v.ID, v.CODE, v.BILLDATE, v.AMOUNT, v.AMOUNT - v.OWED AS PAID, v.OWED AS BALANCEDUEDATE"),
                       QStringLiteral("FROM (SELECT c.ID, c.CODE, c.BILLDATE, ") + owedBook + QStringLiteral(" AS BOOKOWED"),
                       QStringLiteral("     , ") + amount + QStringLiteral(" AS AMOUNT"),
                       QStringLiteral("     , ") + owed + QStringLiteral(" AS OWED"),
                       QStringLiteral("  FROM (SELECT l.*, ih.CURRENCY_ID, ih.RATE AS IRATE, it.BOOK AS ITEMBOOK"),
                       QStringLiteral("    FROM (") + list + QStringLiteral(") l"),
                       QStringLiteral("    INNER JOIN tblinvoiceheader ih ON ih.ID = l.ID"),
                       QStringLiteral("    LEFT JOIN (") + OpenDebtItemsSql(DebtPartner()) + QStringLiteral(") it ON it.ITEM = l.ID) c) v"),
                       // The server drops the list's own order inside a derived table.
                       QStringLiteral("ORDER BY v.BOOKOWED <= 0, v.BILLDATE, v.CODE")}
        .join(nl);
}
