/*
 * Builds the SQL pieces that the financial reports share. FinanceLineUnion reads the voucher lines
 * of two detail tables as one set, AccountSides writes the debit and credit tests, and
 * AccountLinesBeforeSQL and AccountMovementsSQL combine the two into the opening and the period's
 * rows. Conditions apply at two levels, inside the union on the tables and outside on its result,
 * and both call the lines DT. A column that an outer test or sum needs must therefore be selected
 * by the union.
 */
#include "reports/engine/finance/QorFinanceSql.h"

#include "controls/QorCatalogSql.h"
#include "db/QorStoreSides.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportStores.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "db/QorDBUtils.h"
#include "shell/QorAccountServices.h"

QString FinanceObjectCondition(const TQorReportVars &AVars)
{
    // Objects wins as soon as it holds an ID or a list; CardDetails1 is only the fallback. Within
    // the card a list goes before the single ID, which counts only when Found is set.
    const TQorCardDetails &card =
        AVars.Objects.ID != 0 || !AVars.Objects.ListIDs.isEmpty() ? AVars.Objects : AVars.CardDetails1;
    QString ids = card.ListIDs;
    if (ids.isEmpty() && card.Found)
        ids = QString::number(card.ID);
    if (ids.isEmpty())
        return QString();
    // Customers and suppliers share OBJECT_ID, so their kind is tested too, while employees have a
    // column of their own. Another kind adds no condition, and the report then covers all objects.
    switch (CardTypeToObjectType(card.CardType)) {
    case otCustomer:
    case otSupplier:
        return QStringLiteral(" AND DT.OBJECT_ID IN (") + SqlInList(ids) + QStringLiteral(") AND DT.OBJECTTYPE_ID = ")
            + QString::number(int(CardTypeToObjectType(card.CardType))) + QStringLiteral(" ");
    case otEmployee:
        return QStringLiteral(" AND DT.EMPLOYEE_ID IN (") + SqlInList(ids) + QStringLiteral(") ");
    default:
        return QString();
    }
}

QString FinanceLineUnion(const TQorReportVars &AVars, const QString &AWhereHead, const QString &AWhereTail,
                         bool AWithDates, bool ALedger)
{
    // A store transfer's line is kept where either of its stores is one of the report's; which of
    // its sides counts is the sides' own test (AccountSides).
    TQorReportVars vars = AVars;
    vars.StoresFilteredApart = true;
    // An empty test means that the report is not limited by store, and the issuing side is then
    // left out as well.
    const QString received = ReportStoreTest(AVars, ReceivingStoreSql(QStringLiteral("DT"), QStringLiteral("HD")), true);
    const QString stores = received.isEmpty()
        ? QString()
        : QStringLiteral(" AND (") + received + QStringLiteral(" OR ")
            + ReportStoreTest(AVars, IssuingStoreSql(QStringLiteral("DT"), QStringLiteral("HD")), true) + QStringLiteral(") ");
    // AWhereHead stands directly before the common conditions, so it is empty or ends in AND;
    // AWhereTail follows them and begins with AND. Both branches list the same columns in the same
    // order, as a union matches them by position. For a ledger an empty line name becomes NULL and
    // falls back to the voucher's name.
    QStringList parts;
    for (const QString &table : {QStringLiteral("tbljournaldetails"), QStringLiteral("tblstockreceive")}) {
        parts << rptsql::Lines({
            QStringLiteral("SELECT DT.INVOICEHEADER_ID, DT.DEBITACCOUNT_ID, DT.CREDITACCOUNT_ID, DT.AMOUNT, HD.POSTEDDATE,"
                           " HD.BILLDATE, ")
                + (ALedger ? QStringLiteral("COALESCE(NULLIF(DT.NAME, ''), HD.NAME) AS NAME") : QStringLiteral("HD.NAME"))
                + QStringLiteral(", HD.SCREENTYPE_ID, HD.TRANSTYPE_ID, HD.ID, HD.CODE, DT.STOCK_ID, DT.STOCKISSUE_ID"),
            QStringLiteral("FROM ") + GetReportFromSQL(AVars, QStringLiteral("tblinvoiceheader"), table, QStringLiteral("HD"),
                                                       QStringLiteral("DT"), false, !ALedger,
                                                       QStringLiteral("INVOICEHEADER_ID")),
            QStringLiteral("WHERE ") + AWhereHead
                + GetReportWhereSQL(vars, QStringLiteral("HD"), QStringLiteral("DT"), AWithDates, AWithDates, true, true) + stores,
            AWhereTail,
        });
    }
    // UNION ALL, since a plain UNION would merge lines that are equal in all selected columns: two
    // lines of 100 on one voucher would count as 100 instead of 200.
    return parts.join(QStringLiteral("\r\n           UNION ALL\r\n"));
}

QString SplitBalanceColumns(const QString &ADebits, const QString &ACredits)
{
    // Bracketed because it is also negated: debits 100 and credits 130 give TDNO 0 and TDCO 30. A
    // NULL balance gives 0 in both columns.
    const QString balance = QStringLiteral("(") + ADebits + QStringLiteral(" - ") + ACredits + u')';
    return QStringLiteral("SELECT CASE WHEN ") + balance + QStringLiteral(" > 0 THEN ") + balance
        + QStringLiteral(" ELSE 0 END AS TDNO\r\n, CASE WHEN ") + balance + QStringLiteral(" <= 0 THEN -") + balance
        + QStringLiteral(" ELSE 0 END AS TDCO");
}

// The voucher's ID and the reciprocal account settle ties within one date and code, so a running
// balance comes out the same each time.
const QString AccountPostingOrder = QStringLiteral("d.POSTEDDATE, d.CODE, d.ID, d.RECIPORCALACCOUNT");

TAccountSides AccountSides(const QString &AList, const TQorReportVars &AVars)
{
    TAccountSides s;
    s.Debit = QStringLiteral("DT.DEBITACCOUNT_ID IN (") + AList + u')';
    s.Credit = QStringLiteral("DT.CREDITACCOUNT_ID IN (") + AList + u')';
    // Taken before the store tests are added to Debit and Credit: this is the plain account test
    // for use inside the union, while Touches below carries the stores as well.
    s.AccountsTouched = QStringLiteral("\r\n  (") + s.Debit + QStringLiteral("\r\n  OR ") + s.Credit + QStringLiteral(")\r\n");
    // A debit counts for the store the goods come into, a credit for the one they leave: a
    // transfer between two stores is one line with both.
    const QString received = ReportStoreTest(AVars, ReceivingStoreSql(QStringLiteral("DT"), QStringLiteral("DT")), true);
    if (!received.isEmpty()) {
        s.Debit = u'(' + s.Debit + QStringLiteral(" AND ") + received + u')';
        s.Credit = u'(' + s.Credit + QStringLiteral(" AND ")
            + ReportStoreTest(AVars, IssuingStoreSql(QStringLiteral("DT"), QStringLiteral("DT")), true) + u')';
    }
    // For a transfer from store 1 to store 2, a report on store 2 keeps the line in the union. If
    // the account is only on its credit side, the credit belongs to store 1, and Touches drops the
    // line, which would otherwise appear as a row of zeros.
    s.Touches = QStringLiteral("\r\n  (") + s.Debit + QStringLiteral("\r\n  OR ") + s.Credit + QStringLiteral(")\r\n");
    s.Debits = QStringLiteral("sum(CASE WHEN ") + s.Debit + QStringLiteral(" THEN DT.AMOUNT ELSE 0 END)");
    s.Credits = QStringLiteral("sum(CASE WHEN ") + s.Credit + QStringLiteral(" THEN DT.AMOUNT ELSE 0 END)");
    return s;
}

QString AccountLinesBeforeSQL(const TQorReportVars &AVars, const TAccountSides &ASides, const QString &AObject,
                              bool ALedger)
{
    const QString date1 = DateToSqlStr(AVars.Date1, true);
    // The text starts at FROM, so the caller puts its own SELECT before it. The union gets no
    // period dates, since the lines wanted lie before Date1.
    return rptsql::Lines({
        QStringLiteral("FROM ("),
        FinanceLineUnion(AVars, ASides.AccountsTouched + AObject + QStringLiteral(" AND "),
                         QStringLiteral("             AND HD.POSTEDDATE < ") + date1, false, ALedger),
        QStringLiteral(") DT"),
        QStringLiteral("WHERE ") + ASides.Touches + QStringLiteral("  AND DT.POSTEDDATE < ") + date1,
    });
}

QString AccountMovementsSQL(const TQorReportVars &AVars, const TAccountSides &ASides, const QString &AObject,
                            bool ALedger)
{
    // When both accounts of a line pass their tests, the debit is tested first and the credited
    // account is shown, with the amount in both TKNO and TKCO. Grouping by that account gives a
    // voucher one row for each reciprocal account.
    return rptsql::Lines({
        QStringLiteral("(SELECT DT.POSTEDDATE, DT.CODE, DT.BILLDATE, DT.NAME, DT.ID, DT.SCREENTYPE_ID AS SCREENTYPE,"
                       " DT.TRANSTYPE_ID AS TRANSTYPE_ID"),
        QStringLiteral(", CASE WHEN ") + ASides.Debit + QStringLiteral(" THEN dtcr.CODE ELSE CASE WHEN ") + ASides.Credit
            + QStringLiteral(" THEN dtdr.CODE END END AS RECIPORCALACCOUNT"),
        QStringLiteral(", ") + ASides.Debits + QStringLiteral(" AS TKNO"),
        QStringLiteral(", ") + ASides.Credits + QStringLiteral(" AS TKCO"),
        QStringLiteral("FROM ("),
        FinanceLineUnion(AVars, ASides.AccountsTouched + AObject + QStringLiteral(" AND "), QString(), true, ALedger),
        QStringLiteral(") DT"),
        QStringLiteral("LEFT JOIN tblaccount AS dtdr ON DT.DEBITACCOUNT_ID = dtdr.ID"),
        QStringLiteral("LEFT JOIN tblaccount AS dtcr ON DT.CREDITACCOUNT_ID = dtcr.ID"),
        QStringLiteral("WHERE ") + ASides.Touches + QStringLiteral("  AND DT.POSTEDDATE >= ") + DateToSqlStr(AVars.Date1, true)
            + QStringLiteral("  AND DT.POSTEDDATE <= ") + DateToSqlStr(AVars.Date2, true),
        QStringLiteral("GROUP BY DT.ID, DT.CODE, RECIPORCALACCOUNT)"),
    });
}
