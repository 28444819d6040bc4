#include "shell/QorLoginLookups.h"

#include "db/QorDBUtils.h"

int GetUserEmployee(TQorConnection &AConnection, int AUserID, QString &AName)
{
    AName.clear();
    const auto query = ExecuteOrRaise(
        AConnection, QStringLiteral("SELECT emp.ID, concat(emp.LASTNAME,' ',emp.NAME) AS NAME FROM   tblemployee emp "
                                    "INNER JOIN tbluser usr ON emp.ID = usr.EMPLOYEE_ID WHERE   usr.ID = ")
                         + QString::number(AUserID));
    if (query->Eof())
        return 0;
    AName = query->FieldByName(QStringLiteral("NAME")).AsString();
    return query->FieldByName(QStringLiteral("ID")).AsInteger();
}

bool SetCompanyPeriod(TQorConnection &AConnection, int APeriodID)
{
    // Each company keeps its own working period: one company's change or carry-over must not move
    // the others, which may still be closing their books.
    return AConnection.ExecuteDirect(QStringLiteral("UPDATE tblcompany SET PERIOD_ID = %1 WHERE ID = %2")
                                         .arg(APeriodID)
                                         .arg(CurrentCompanyID))
           > 0;
}
