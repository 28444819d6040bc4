#include "reports/engine/finance/QorCashBookReport.h"

#include "controls/QorCatalogSql.h"
#include "db/QorDBUtils.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "reports/engine/sql/QorRunningBalanceSql.h"
#include "shell/QorAccountServices.h"
#include "util/QorFormat.h"

namespace {

// The object's condition over the lines, beginning with " AND"; empty without an object.
QString ObjectCondition(const TQorReportVars &v)
{
    const TQorCardDetails &card = v.Objects.ID != 0 || !v.Objects.ListIDs.isEmpty() ? v.Objects : v.CardDetails1;
    QString ids = card.ListIDs;
    if (ids.isEmpty() && card.Found)
        ids = QString::number(card.ID);
    if (ids.isEmpty())
        return QString();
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

// The journal lines and the stock lines of the filter, each with its header's columns.
QString LineUnion(const TQorReportVars &v, const QString &AWhereTail, bool AWithDates)
{
    QStringList parts;
    for (const QString &table : {QStringLiteral("tbljournaldetails"), QStringLiteral("tblstockreceive")}) {
        parts << rptsql::Lines({
            QStringLiteral("SELECT DT.INVOICEHEADER_ID, DT.DEBITACCOUNT_ID, DT.CREDITACCOUNT_ID, DT.AMOUNT, HD.POSTEDDATE,"
                           " HD.BILLDATE, HD.NAME, HD.SCREENTYPE_ID, HD.TRANSTYPE_ID, HD.ID, HD.CODE"),
            QStringLiteral("FROM ") + GetReportFromSQL(v, QStringLiteral("tblinvoiceheader"), table, QStringLiteral("HD"),
                                                       QStringLiteral("DT"), false, true,
                                                       QStringLiteral("INVOICEHEADER_ID")),
            QStringLiteral("WHERE ") + GetReportWhereSQL(v, QStringLiteral("HD"), QStringLiteral("DT"), AWithDates, AWithDates, true, true),
            AWhereTail,
        });
    }
    return parts.join(QStringLiteral("\r\n           UNION ALL\r\n"));
}

const QString kAccountJoins = QStringLiteral(
    "LEFT JOIN tblaccount AS dr ON DT.DEBITACCOUNT_ID = dr.ID\r\nLEFT JOIN tblaccount AS cr ON DT.CREDITACCOUNT_ID = cr.ID");

} // namespace

QString GetCashBookSQL(const TQorReportVars &AVars, bool AIsOpening, const QString &AOpeningBalance)
{
    QString receipt, payment;
    if (!AVars.Account.ListIDs.isEmpty()) {
        const QString list = SqlInList(AVars.Account.ListIDs);
        receipt = QStringLiteral("DT.DEBITACCOUNT_ID IN (") + list + u')';
        payment = QStringLiteral("DT.CREDITACCOUNT_ID IN (") + list + u')';
    } else {
        receipt = QStringLiteral("dr.ACCOUNTCAT_ID IN (11,12)");
        payment = QStringLiteral("cr.ACCOUNTCAT_ID IN (11,12)");
    }
    const QString moves = QStringLiteral("             AND (") + receipt + QStringLiteral(" OR ") + payment + u')'
        + ObjectCondition(AVars);
    const QString date1 = DateToSqlStr(AVars.Date1, true);
    if (AIsOpening) {
        return rptsql::Lines({
            QStringLiteral("SELECT sum(CASE WHEN ") + receipt + QStringLiteral(" THEN DT.AMOUNT ELSE 0 END) - sum(CASE WHEN ")
                + payment + QStringLiteral(" THEN DT.AMOUNT ELSE 0 END) AS TD FROM ("),
            LineUnion(AVars, QStringLiteral("             AND HD.POSTEDDATE < ") + date1 + moves, false),
            QStringLiteral(") DT"), kAccountJoins, QStringLiteral("WHERE DT.POSTEDDATE < ") + date1,
        });
    }
    const QString decimals = QString::number(qMax(2, FormatSettings().CurrencyDecimals));
    // One row per voucher and reciprocal account: two vouchers that share a code stay apart.
    const QString inner = rptsql::Lines({
        QStringLiteral("(SELECT DT.ID, DT.POSTEDDATE, DT.CODE, DT.BILLDATE, DT.NAME"),
        QStringLiteral(", CASE WHEN ") + receipt + QStringLiteral(" THEN cr.CODE ELSE CASE WHEN ") + payment
            + QStringLiteral(" THEN dr.CODE END END AS RECIPORCALACCOUNT"),
        QStringLiteral(", ROUND(sum(CASE WHEN ") + receipt + QStringLiteral(" THEN DT.AMOUNT ELSE 0 END),") + decimals
            + QStringLiteral(") AS THU"),
        QStringLiteral(", ROUND(sum(CASE WHEN ") + payment + QStringLiteral(" THEN DT.AMOUNT ELSE 0 END),") + decimals
            + QStringLiteral(") AS CHI"),
        QStringLiteral(" , DT.SCREENTYPE_ID AS SCREENTYPE"), QStringLiteral(" , DT.TRANSTYPE_ID AS TRANSTYPE_ID"),
        QStringLiteral("FROM ("), LineUnion(AVars, moves, true), QStringLiteral(") DT"), kAccountJoins,
        QStringLiteral("WHERE DT.POSTEDDATE >= ") + date1 + QStringLiteral(" AND DT.POSTEDDATE <= ")
            + DateToSqlStr(AVars.Date2, true),
        QStringLiteral("GROUP BY DT.ID, DT.CODE, RECIPORCALACCOUNT)"),
    });
    const QString running = RunningBalanceSQL(
        inner, QStringLiteral("d.POSTEDDATE, d.CODE, d.ID, d.RECIPORCALACCOUNT"),
        {{QStringLiteral("TON"), AOpeningBalance, QStringLiteral("d.THU - d.CHI"), decimals.toInt()}});
    return rptsql::Lines({
        QStringLiteral("SELECT a.ID, a.STT, a.POSTEDDATE, a.CODE, a.BILLDATE, a.NAME, a.RECIPORCALACCOUNT, a.THU, a.CHI, a.TON,"
                       " a.SCREENTYPE, a.TRANSTYPE_ID"),
        QStringLiteral("FROM ") + running + QStringLiteral(" a"), QStringLiteral("ORDER BY a.STT"),
    });
}
