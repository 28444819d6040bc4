/*
 * Builds the SQL text that marks who wrote a row and when, and writes approval statuses with their
 * history. The stamp functions only return text, taken from the session record and the
 * program-wide user, company and period values, so nothing reaches the server until the caller
 * runs its own statement. The status functions run theirs at once on the connection given: first
 * the voucher's row, then its history. None of them opens a transaction, so a failure between two
 * statements leaves the earlier ones for the caller to roll back.
 */
#include "shell/QorTransStamps.h"

#include "db/QorAuditColumns.h"
#include "db/QorDBUtils.h"
#include "shell/QorSessionInfo.h"
#include "util/SqlGuards.h"

namespace {

// An ID of 0 comes out as NULL, the stamp's way of saying that nothing is chosen. The cast is
// unsigned, so -1 would arrive as 4294967295; pass 0 for no choice.
QString idOrNull(int AID)
{
    return IntToSqlStr(quint32(AID), false);
}

// Rows an UPDATE found: setting what a row already holds is no failure.
int rowsFound(TQorConnection &cnn, int changed)
{
    // MySQL can report 0 changed rows for a row that was found. Setting status 3 on a voucher that
    // already has 3 gives changed 0 and matched 1, so the answer is 1. The matched count must be
    // read before another statement runs on the connection.
    return qMax(changed, cnn.RowsMatched());
}

} // namespace

QString GetTransStampSQL(bool AIsEdit)
{
    static const QString times = QStringLiteral(",MODIFYTIME = CURRENT_TIMESTAMP,ACCESSTIME = CURRENT_TIMESTAMP");
    if (AIsEdit)
        return times;
    // A session without a shift reads as 0, which is written as NULL below.
    const int shift = SessionInfo[lrShiftID].toInt();
    // With period 5, user 7, no shift and company 2 the text is ",PERIOD_ID = 5,USER_ID =
    // 7,SHIFT_ID = NULL", then the two times, then ",VERSION = 1,COMPANY_ID = 2". User and company
    // come from the session record here, while GetRowStampSQL takes them from UserDetails and
    // CurrentCompanyID.
    return QStringLiteral(",PERIOD_ID = %1,USER_ID = %2,SHIFT_ID = %3")
               .arg(CurrentPeriodID)
               .arg(SessionInfo[lrUserID].toInt())
               .arg(shift == 0 ? QStringLiteral("NULL") : QString::number(shift))
        + times + QStringLiteral(",VERSION = 1,COMPANY_ID = %1").arg(SessionInfo[lrCompanyID].toInt());
}

bool SetTransStatus(TQorConnection &AConnection, const TQorCardDetails &ACardDetails, int AID, int AStatusID,
                    bool AIsInvoice)
{
    const int changed = AConnection.ExecuteDirect(QStringLiteral("UPDATE %1 SET STATUS_ID=%2 WHERE ID=%3")
                                                      .arg(SqlIdent(ACardDetails.TABLENAME))
                                                      .arg(AStatusID)
                                                      .arg(AID));
    // Stopping here keeps a history row from being written for a voucher that does not exist.
    if (rowsFound(AConnection, changed) <= 0)
        return false;
    const QString column = AIsInvoice ? QStringLiteral("INVOICEHEADER_ID") : QStringLiteral("ORDERHEADER_ID");
    TQorArrayVariant found;
    const bool exists = GetFieldValues(AConnection, QStringLiteral("tblinvoicestatus"), QStringLiteral("ID"),
                                       QStringLiteral("%1=%2 AND STATUS_ID=%3").arg(column).arg(AID).arg(AStatusID),
                                       found, true);
    // MySQL accepts the SET form for INSERT as well as UPDATE, so both cases share the column list
    // below and only the UPDATE gets a WHERE.
    QString sql = exists ? QStringLiteral("UPDATE tblinvoicestatus ") : QStringLiteral("INSERT INTO tblinvoicestatus ");
    sql += QStringLiteral("SET %1=%2, STATUS_ID=%3, USER_ID=%4, MODIFYTIME=now() ")
               .arg(column)
               .arg(AID)
               .arg(AStatusID)
               .arg(UserDetails.UserID);
    if (exists)
        sql += QStringLiteral(" WHERE ID = ") + QString::number(found.value(0).toLongLong());
    // The argument is evaluated first, so the statement has run by the time rowsFound asks for the
    // matched rows.
    return rowsFound(AConnection, AConnection.ExecuteDirect(sql)) > 0;
}

int SetTransStatuses(TQorConnection &AConnection, const TQorCardDetails &ACardDetails, const QList<qint64> &AIDs,
                     int AStatusID, bool AIsInvoice)
{
    // An empty list would give "IN ()", which MySQL rejects as a syntax error.
    if (AIDs.isEmpty())
        return 0;
    QStringList list;
    for (const qint64 id : AIDs)
        list << QString::number(id);
    const QString ids = list.join(u',');
    const QString header = SqlIdent(ACardDetails.TABLENAME);
    const QString column = AIsInvoice ? QStringLiteral("INVOICEHEADER_ID") : QStringLiteral("ORDERHEADER_ID");
    const QString user = QString::number(UserDetails.UserID);
    // The statuses, then each voucher's history row for the status: the first one it has is
    // refreshed, or one is added, in the order the vouchers were given (so their IDs follow it).
    AConnection.ExecuteDirect(QStringLiteral("UPDATE %1 SET STATUS_ID=%2 WHERE ID IN (%3)").arg(header).arg(AStatusID).arg(ids));
    // MIN with GROUP BY picks one row per voucher: if voucher 5 has history rows 10 and 14 for the
    // status, only 10 is refreshed. The choice sits in a derived table because MySQL does not let
    // an UPDATE read its own target in a plain subquery.
    AConnection.ExecuteDirect(
        QStringLiteral("UPDATE tblinvoicestatus s INNER JOIN (SELECT MIN(x.ID) AS ID FROM tblinvoicestatus x INNER JOIN %1 h ON "
                       "h.ID = x.%2 WHERE x.%2 IN (%3) AND x.STATUS_ID=%4 GROUP BY x.%2) f ON f.ID = s.ID SET s.USER_ID=%5, "
                       "s.MODIFYTIME=now()")
            .arg(header, column, ids)
            .arg(AStatusID)
            .arg(user));
    // The select runs over the header table, so an ID given twice adds one row and an ID without a
    // voucher adds none. FIELD gives the position in the list: for "9,4" voucher 9 sorts as 1 and
    // 4 as 2, so 9 is inserted first.
    AConnection.ExecuteDirect(
        QStringLiteral("INSERT INTO tblinvoicestatus (%1, STATUS_ID, USER_ID, MODIFYTIME) SELECT h.ID, %2, %3, now() FROM %4 h "
                       "WHERE h.ID IN (%5) AND NOT EXISTS (SELECT 1 FROM tblinvoicestatus x WHERE x.%1 = h.ID AND "
                       "x.STATUS_ID=%2) ORDER BY FIELD(h.ID, %5)")
            .arg(column)
            .arg(AStatusID)
            .arg(user, header, ids));
    return int(AIDs.size());
}

bool CanApprove(const TQorCardDetails &ACardDetails)
{
    // The right is read from the card details handed in, so the caller must have filled
    // RightDetails for the form's command first.
    return UserDetails.IsAdmin || ACardDetails.RightDetails.APPROVAL;
}

QString GetRowStampSQL(const TQorCardDetails &ACardDetails)
{
    Q_UNUSED(ACardDetails);
    // The pieces are joined with plus instead of placeholders, so a "%1" inside the company code
    // stays plain text.
    return QStringLiteral(",USER_ID = ") + idOrNull(UserDetails.UserID) + QStringLiteral(",COMPANY_ID = ")
        + idOrNull(CurrentCompanyID) + QStringLiteral(",STOCK_ID = ") + idOrNull(UserDetails.ActiveStockID)
        + QStringLiteral(",PERIOD_ID = ") + idOrNull(CurrentPeriodID) + QStringLiteral(",DEPARTMENT_ID = ")
        + idOrNull(UserDetails.DepartmentID) + QStringLiteral(",DBKEY = ")
        + StrToSqlStr(SessionInfo[lrCompanyCode].toString(), true);
}

bool HasRowStamp(const QString &ATableName)
{
    // Lowered before comparing, since the two names below are written in lower case and the
    // comparison is exact.
    const QString table = ATableName.toLower();
    // The approval history and the capital payments carry the stamp without the lock column.
    return AuditColumnTables().contains(table) || table == QLatin1String("tblinvoicestatus") ||
           table == QLatin1String("tblcapitalpayment");
}
