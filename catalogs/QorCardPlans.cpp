/*
 * Supplies the SQL and the year behind the day-plan grids of a job or department card. One class
 * serves both, since a TQorPlanTable carries the table, the key column and the label. The single
 * amount per day is series 1: V1 in the reading statements and AValues[1] in the writing ones.
 * Statement heads and rows are built apart, so that many rows can share one statement.
 */
#include "catalogs/QorCardPlans.h"

#include "shell/QorSessionInfo.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QDate>

TQorPlanTable JobPlanTable()
{
    return {QStringLiteral("tbljobplan"), QStringLiteral("JOB_ID"), QStringLiteral("LÊN KẾ HOẠCH THỰC HIỆN VỤ VIỆC")};
}

TQorPlanTable DepartmentPlanTable()
{
    return {QStringLiteral("tblplan"), QStringLiteral("DEPARTMENT_ID"), QStringLiteral("LÊN KẾ HOẠCH THỰC HIỆN")};
}

TfrmCardPlans::TfrmCardPlans(TfrmQorForm *AHost, const TQorPlanTable &ATable)
    : TfrmDayPlans(AHost, ATable.Label, {QStringLiteral("CHỈ TIÊU")})
    , FTable(ATable)
{
    setObjectName(QStringLiteral("frmCardPlans"));
    setWindowTitle(QStringLiteral("KẾ HOẠCH THỰC HIỆN"));
    // Set before ShowMonth(1), so that the first month is already shown under this flag. ShowMonth
    // runs in this constructor's body, where the overrides below are in force.
    FStoredUnderUnsetDays = true;
    ShowMonth(1);
}

int TfrmCardPlans::Year() const
{
    const QDate end = SessionInfo[lrPeriodEnd].toDate();
    return end.isValid() ? end.year() : QDate::currentDate().year();
}

QString TfrmCardPlans::NumberError() const { return QStringLiteral("Giá trị nhập phải là kiểu số thực!"); }

qint64 TfrmCardPlans::Key() const { return const_cast<TfrmCardPlans *>(this)->GetCardID(); }

QString TfrmCardPlans::StoredDaysSQL() const
{
    return QStringLiteral("SELECT MONTH AS M, DAY AS D, AMOUNT AS V1\r\nFROM %1 \r\nWHERE %2= %3 ")
        .arg(SqlIdent(FTable.Table), SqlIdent(FTable.KeyColumn))
        .arg(Key());
}

QString TfrmCardPlans::MonthSumsSQL() const
{
    return QStringLiteral("SELECT MONTH AS M, SUM(AMOUNT) AS V1\r\nFROM %1 \r\nWHERE %2= %3 \r\nGROUP BY MONTH")
        .arg(SqlIdent(FTable.Table), SqlIdent(FTable.KeyColumn))
        .arg(Key());
}

QString TfrmCardPlans::InsertRow(int AMonth, int ADay, const double *AValues) const
{
    // Format 'f' with nine decimals gives a '.' and no exponent whatever the locale: card 12,
    // month 3, day 5 and 1500.5 become (12, 3, 5, 1500.500000000).
    return FormatSql(QStringLiteral("(%d, %d, %d, %s)"), {Key(), AMonth, ADay, QString::number(AValues[1], 'f', 9)});
}

QString TfrmCardPlans::InsertHead() const
{
    return QStringLiteral("INSERT INTO `%1` (%2, MONTH, DAY, AMOUNT) VALUES").arg(SqlIdent(FTable.Table), SqlIdent(FTable.KeyColumn));
}

QString TfrmCardPlans::UpdateStatement(int AMonth, int ADay, const double *AValues) const
{
    return FormatSql(QStringLiteral("UPDATE `%s` SET `AMOUNT` = %s\r\nWHERE `MONTH` = %d\r\nAND `DAY` = %d\r\nAND `%s` = %d"),
                     {SqlIdent(FTable.Table), QString::number(AValues[1], 'f', 9), AMonth, ADay,
                      SqlIdent(FTable.KeyColumn), Key()});
}

QString TfrmCardPlans::DeleteKey(int AMonth, int ADay) const
{
    return FormatSql(QStringLiteral("(%d, %d, %d)"), {Key(), AMonth, ADay});
}

QString TfrmCardPlans::DeleteHead() const
{
    // Ends in an open parenthesis: the DeleteKey triples, such as (12, 3, 5), follow it and the
    // caller has to close it.
    return QStringLiteral("DELETE FROM `%1` WHERE (%2, MONTH, DAY) IN (").arg(SqlIdent(FTable.Table), SqlIdent(FTable.KeyColumn));
}
