#include "db/QorRecordGuards.h"

#include "db/QorDBUtils.h"
#include "db/QorRights.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

namespace {

// One row per group of the record's creator.
const QString CreatorSql = QStringLiteral(
    "SELECT DISTINCT hd.USER_ID\r\n"
    "     , emp.DEPARTMENT_ID\r\n"
    "     , ug.GROUP_ID\r\n"
    "     , hd.CREATEDTIME\r\n"
    "     , hd.ACCESSTIME\r\n"
    "FROM\r\n"
    "  %s hd\r\n"
    "INNER JOIN tblusergroup ug\r\n"
    "ON hd.USER_ID = ug.USER_ID\r\n"
    "INNER JOIN tbluser ur\r\n"
    "ON hd.USER_ID = ur.ID\r\n"
    "INNER JOIN tblemployee emp\r\n"
    "ON ur.EMPLOYEE_ID = emp.ID\r\n"
    "WHERE\r\n"
    "  hd.ID = %d;");

// The creator himself, or the leader of his department (a creator without a department has no
// leader).
bool isCreatorOrLeader(TQorQuery &creator, const TQorUserDetails &user)
{
    for (creator.First(); !creator.Eof(); creator.Next()) {
        if (creator.FieldByName(QStringLiteral("USER_ID")).AsInteger() == user.UserID)
            return true;
        const int department = creator.FieldByName(QStringLiteral("DEPARTMENT_ID")).AsInteger();
        if (user.IsLeader && department != 0 && department == user.DepartmentID)
            return true;
    }
    return false;
}

bool sharesGroupWith(TQorQuery &creator, const TQorUserDetails &user)
{
    for (creator.First(); !creator.Eof(); creator.Next()) {
        if (UserInGroup(creator.FieldByName(QStringLiteral("GROUP_ID")).AsInteger(), user))
            return true;
    }
    return false;
}

// Server times carry no zone: both are read the same way and compared as plain clock readings.
QDateTime clockReading(const QDateTime &t) { return QDateTime(t.date(), t.time(), Qt::UTC); }

bool withinTimeLock(TQorConnection &cnn, TQorQuery &creator, int lockMinutes)
{
    creator.First();
    const dac::Field created = creator.FieldByName(QStringLiteral("CREATEDTIME"));
    if (created.IsNull())
        return false;
    const QDateTime now = ExecuteOrRaise(cnn, QStringLiteral("SELECT NOW()"))->Fields(0).AsDateTime();
    const qint64 minutes = clockReading(created.AsDateTime()).secsTo(clockReading(now)) / 60;
    return minutes <= lockMinutes;
}

} // namespace

bool CanChangeRecord(TQorConnection &AConnection, const TQorCardDetails &ACardDetails, int ARecordID)
{
    if (UserDetails.IsAdmin)
        return true;
    const TQorRightDetails &rights = ACardDetails.RightDetails;
    if (!rights.EDIT)
        return false;

    std::unique_ptr<TQorQuery> creator = ExecuteOrRaise(
        AConnection, FormatSql(CreatorSql, {SqlIdent(ACardDetails.TABLENAME), ARecordID}));
    if (creator->IsEmpty())
        return false;

    bool allowed = isCreatorOrLeader(*creator, ACardDetails.UserDetails);
    if (!allowed && rights.ALLOWCHANGETRANSOTHERCGROUP)
        allowed = !sharesGroupWith(*creator, ACardDetails.UserDetails);
    if (allowed && rights.TIMETOLOCKTRANS >= 0)
        allowed = withinTimeLock(AConnection, *creator, rights.TIMETOLOCKTRANS);
    return allowed;
}

QString GetAuditSetClause(bool AForUpdate, bool AWithPeriod, bool AWithUser, int ARowCompanyID, int ARowPeriodID)
{
    const QString user = IntToSqlStr(quint32(UserDetails.UserID), false);
    const QString company = IntToSqlStr(quint32(CurrentCompanyID), false);
    const QString period = IntToSqlStr(quint32(CurrentPeriodID), false);
    const QString times = QStringLiteral(",MODIFYTIME = CURRENT_TIMESTAMP,ACCESSTIME = CURRENT_TIMESTAMP");

    QString clause;
    if (AForUpdate) {
        clause = times;
        if (ARowCompanyID <= 0)
            clause += QStringLiteral(",COMPANY_ID = ") + company;
        if (ARowPeriodID <= 0 && AWithPeriod)
            clause += QStringLiteral(",PERIOD_ID = ") + period;
        if (AWithUser)
            clause += QStringLiteral(",USER_ID = ") + user;
    } else {
        clause = QStringLiteral(",USER_ID = ") + user + QStringLiteral(",COMPANY_ID = ") + company + times;
        if (AWithPeriod)
            clause += QStringLiteral(",PERIOD_ID = ") + period;
    }
    return clause;
}

bool IsRecordPeriodLocked(TQorConnection &AConnection, int ARecordID, const QString &ATable)
{
    std::unique_ptr<TQorQuery> q = ExecuteOrRaise(
        AConnection, QStringLiteral("SELECT tbl1.ISLOCKED AS ISLOCKED1, tbl2.ISLOCKED AS ISLOCKED2 FROM ") + SqlIdent(ATable)
                         + QStringLiteral(" AS tbl1 INNER JOIN tblperiod AS tbl2 ON tbl1.PERIOD_ID = tbl2.ID ")
                         + QStringLiteral(" WHERE tbl1.ID = ") + QString::number(ARecordID) + QStringLiteral(";"));
    if (q->IsEmpty())
        return false;
    return q->FieldByName(QStringLiteral("ISLOCKED1")).AsInteger() == 1
           || q->FieldByName(QStringLiteral("ISLOCKED2")).AsInteger() == 1;
}
