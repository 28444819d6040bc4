/*
 * Judges whether a stored record may still be changed and builds the audit part of a SET clause.
 * ChangeableRecords does the judging: one query fetches the creator's rows of all asked records,
 * they are grouped by record ID, and small predicates test each group by person, then department,
 * then group, then age. CanChangeRecord is the same path with a single ID. Administrator rights
 * come from the global UserDetails, while the creator tests use the user details inside
 * ACardDetails, so both must be filled before a call.
 */
#include "db/QorRecordGuards.h"

#include "db/QorDBUtils.h"
#include "db/QorRights.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QHash>

namespace {

// One row per group of each record's creator.
const QString CreatorSql = QStringLiteral(
    "SELECT DISTINCT hd.ID\r\n"
    "     , hd.USER_ID\r\n"
    "     , emp.DEPARTMENT_ID\r\n"
    "     , ug.GROUP_ID\r\n"
    "     , hd.CREATEDTIME\r\n"
    "FROM\r\n"
    "  `%1` hd\r\n"
    "INNER JOIN tblusergroup ug\r\n"
    "ON hd.USER_ID = ug.USER_ID\r\n"
    "INNER JOIN tbluser ur\r\n"
    "ON hd.USER_ID = ur.ID\r\n"
    "INNER JOIN tblemployee emp\r\n"
    "ON ur.EMPLOYEE_ID = emp.ID\r\n"
    "WHERE\r\n"
    "  hd.ID IN (%2);");

// One result row of CreatorSql. A creator in three groups gives three of these for the same
// record, with user and creation time repeated.
struct CreatorRow
{
    int User = 0;
    int Department = 0;
    int Group = 0;
    QDateTime Created;
    bool HasCreated = false;
};

// The creator himself, or the leader of his department (a creator without a department has no
// leader).
bool isCreatorOrLeader(const QList<CreatorRow> &creator, const TQorUserDetails &user)
{
    for (const CreatorRow &row : creator) {
        if (row.User == user.UserID)
            return true;
        if (user.IsLeader && row.Department != 0 && row.Department == user.DepartmentID)
            return true;
    }
    return false;
}

// One common group is enough: a creator in groups 2 and 5 shares with a user who is in 5 only.
bool sharesGroupWith(const QList<CreatorRow> &creator, const TQorUserDetails &user)
{
    for (const CreatorRow &row : creator) {
        if (UserInGroup(row.Group, user))
            return true;
    }
    return false;
}

// Server times carry no zone: both are read the same way and compared as plain clock readings.
QDateTime clockReading(const QDateTime &t) { return QDateTime(t.date(), t.time(), Qt::UTC); }

// Seconds are cut to whole minutes before the comparison, so with a lock of 30 a record aged 30
// min 59 s (1859 / 60 = 30) still passes and one aged 31 min does not. A record without a creation
// time counts as too old. The list must not be empty; its first row speaks for the record.
bool withinTimeLock(const QDateTime &now, const QList<CreatorRow> &creator, int lockMinutes)
{
    if (!creator.first().HasCreated)
        return false;
    const qint64 minutes = clockReading(creator.first().Created).secsTo(clockReading(now)) / 60;
    return minutes <= lockMinutes;
}

} // namespace

bool CanChangeRecord(TQorConnection &AConnection, const TQorCardDetails &ACardDetails, int ARecordID)
{
    return ChangeableRecords(AConnection, ACardDetails, {ARecordID}).contains(ARecordID);
}

QSet<qint64> ChangeableRecords(TQorConnection &AConnection, const TQorCardDetails &ACardDetails, const QList<qint64> &AIDs)
{
    QSet<qint64> changeable;
    // An empty list would give "IN ()", which the server refuses as a syntax error.
    if (AIDs.isEmpty())
        return changeable;
    // No statement is sent here, so the time lock does not apply and IDs without a stored row are
    // answered too.
    if (UserDetails.IsAdmin) {
        for (const qint64 id : AIDs)
            changeable.insert(id);
        return changeable;
    }
    const TQorRightDetails &rights = ACardDetails.RightDetails;
    if (!rights.EDIT)
        return changeable;

    QStringList ids;
    for (const qint64 id : AIDs)
        ids << QString::number(id);
    std::unique_ptr<TQorQuery> rows =
        ExecuteOrRaise(AConnection, CreatorSql.arg(SqlIdent(ACardDetails.TABLENAME), ids.join(u',')));
    // The inner joins give no row for a record whose creator cannot be traced, so such an ID gets
    // no key here and stays out of the answer.
    QHash<qint64, QList<CreatorRow>> creators;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        CreatorRow row;
        row.User = rows->Fields(1).AsInteger();
        row.Department = rows->Fields(2).AsInteger();
        row.Group = rows->Fields(3).AsInteger();
        row.HasCreated = !rows->Fields(4).IsNull();
        if (row.HasCreated)
            row.Created = rows->Fields(4).AsDateTime();
        creators[rows->Fields(0).AsLargeInt()].append(row);
    }
    QDateTime now;
    // The server's clock is read once, so all records are measured against the same moment. A
    // negative TIMETOLOCKTRANS means no time lock and spares the statement.
    if (rights.TIMETOLOCKTRANS >= 0 && !creators.isEmpty())
        now = ExecuteOrRaise(AConnection, QStringLiteral("SELECT NOW()"))->Fields(0).AsDateTime();
    for (auto it = creators.constBegin(); it != creators.constEnd(); ++it) {
        bool allowed = isCreatorOrLeader(*it, ACardDetails.UserDetails);
        if (!allowed && rights.ALLOWCHANGETRANSOTHERCGROUP)
            allowed = !sharesGroupWith(*it, ACardDetails.UserDetails);
        // The age can only take permission away, and it does so for the creator and the leader as
        // well.
        if (allowed && rights.TIMETOLOCKTRANS >= 0)
            allowed = withinTimeLock(now, *it, rights.TIMETOLOCKTRANS);
        if (allowed)
            changeable.insert(it.key());
    }
    return changeable;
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
        // An update only fills a gap: a row with company 0 and period 4 gets the working company
        // but keeps period 4.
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
    // A row whose PERIOD_ID is NULL or names no period is lost in the join and counts as unlocked.
    if (q->IsEmpty())
        return false;
    return q->FieldByName(QStringLiteral("ISLOCKED1")).AsInteger() == 1
           || q->FieldByName(QStringLiteral("ISLOCKED2")).AsInteger() == 1;
}
