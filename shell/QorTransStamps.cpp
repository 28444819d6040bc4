#include "shell/QorTransStamps.h"

#include "db/QorAuditColumns.h"
#include "db/QorDBUtils.h"
#include "shell/QorSessionInfo.h"
#include "util/SqlGuards.h"

namespace {

QString idOrNull(int AID)
{
    return IntToSqlStr(quint32(AID), false);
}

// Rows an UPDATE found: setting what a row already holds is no failure.
int rowsFound(TQorConnection &cnn, int changed)
{
    return qMax(changed, cnn.RowsMatched());
}

} // namespace

QString GetTransStampSQL(bool AIsEdit)
{
    static const QString times = QStringLiteral(",MODIFYTIME = CURRENT_TIMESTAMP,ACCESSTIME = CURRENT_TIMESTAMP");
    if (AIsEdit)
        return times;
    const int shift = SessionInfo[lrShiftID].toInt();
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
    if (rowsFound(AConnection, changed) <= 0)
        return false;
    const QString column = AIsInvoice ? QStringLiteral("INVOICEHEADER_ID") : QStringLiteral("ORDERHEADER_ID");
    TQorArrayVariant found;
    const bool exists = GetFieldValues(AConnection, QStringLiteral("tblinvoicestatus"), QStringLiteral("ID"),
                                       QStringLiteral("%1=%2 AND STATUS_ID=%3").arg(column).arg(AID).arg(AStatusID),
                                       found, true);
    QString sql = exists ? QStringLiteral("UPDATE tblinvoicestatus ") : QStringLiteral("INSERT INTO tblinvoicestatus ");
    sql += QStringLiteral("SET %1=%2, STATUS_ID=%3, USER_ID=%4, MODIFYTIME=now() ")
               .arg(column)
               .arg(AID)
               .arg(AStatusID)
               .arg(UserDetails.UserID);
    if (exists)
        sql += QStringLiteral(" WHERE ID = ") + QString::number(found.value(0).toLongLong());
    return rowsFound(AConnection, AConnection.ExecuteDirect(sql)) > 0;
}

bool CanApprove(const TQorCardDetails &ACardDetails)
{
    return UserDetails.IsAdmin || ACardDetails.RightDetails.APPROVAL;
}

QString GetRowStampSQL(const TQorCardDetails &ACardDetails)
{
    Q_UNUSED(ACardDetails);
    return QStringLiteral(",USER_ID = ") + idOrNull(UserDetails.UserID) + QStringLiteral(",COMPANY_ID = ")
        + idOrNull(CurrentCompanyID) + QStringLiteral(",STOCK_ID = ") + idOrNull(UserDetails.ActiveStockID)
        + QStringLiteral(",PERIOD_ID = ") + idOrNull(CurrentPeriodID) + QStringLiteral(",DEPARTMENT_ID = ")
        + idOrNull(UserDetails.DepartmentID) + QStringLiteral(",DBKEY = ")
        + StrToSqlStr(SessionInfo[lrCompanyCode].toString(), true);
}

bool HasRowStamp(const QString &ATableName)
{
    const QString table = ATableName.toLower();
    // The approval history and the capital payments carry the stamp without the lock column.
    return AuditColumnTables().contains(table) || table == QLatin1String("tblinvoicestatus")
           || table == QLatin1String("tblcapitalpayment");
}
