#include "reports/engine/finance/QorFinanceSql.h"

#include "controls/QorCatalogSql.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "shell/QorAccountServices.h"

QString FinanceObjectCondition(const TQorReportVars &AVars)
{
    const TQorCardDetails &card =
        AVars.Objects.ID != 0 || !AVars.Objects.ListIDs.isEmpty() ? AVars.Objects : AVars.CardDetails1;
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

QString FinanceLineUnion(const TQorReportVars &AVars, const QString &AWhereHead, const QString &AWhereTail,
                         bool AWithDates, bool ALedger)
{
    QStringList parts;
    for (const QString &table : {QStringLiteral("tbljournaldetails"), QStringLiteral("tblstockreceive")}) {
        parts << rptsql::Lines({
            QStringLiteral("SELECT DT.INVOICEHEADER_ID, DT.DEBITACCOUNT_ID, DT.CREDITACCOUNT_ID, DT.AMOUNT, HD.POSTEDDATE,"
                           " HD.BILLDATE, ")
                + (ALedger ? QStringLiteral("DT.NAME") : QStringLiteral("HD.NAME"))
                + QStringLiteral(", HD.SCREENTYPE_ID, HD.TRANSTYPE_ID, HD.ID, HD.CODE"),
            QStringLiteral("FROM ") + GetReportFromSQL(AVars, QStringLiteral("tblinvoiceheader"), table, QStringLiteral("HD"),
                                                       QStringLiteral("DT"), false, !ALedger,
                                                       QStringLiteral("INVOICEHEADER_ID")),
            QStringLiteral("WHERE ") + AWhereHead
                + GetReportWhereSQL(AVars, QStringLiteral("HD"), QStringLiteral("DT"), AWithDates, AWithDates, true, true),
            AWhereTail,
        });
    }
    return parts.join(QStringLiteral("\r\n           UNION ALL\r\n"));
}

QString SplitBalanceColumns(const QString &ADebits, const QString &ACredits)
{
    const QString balance = QStringLiteral("(") + ADebits + QStringLiteral(" - ") + ACredits + u')';
    return QStringLiteral("SELECT CASE WHEN ") + balance + QStringLiteral(" > 0 THEN ") + balance
        + QStringLiteral(" ELSE 0 END AS TDNO\r\n, CASE WHEN ") + balance + QStringLiteral(" <= 0 THEN -") + balance
        + QStringLiteral(" ELSE 0 END AS TDCO");
}
