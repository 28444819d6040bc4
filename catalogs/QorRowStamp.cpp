#include "catalogs/QorRowStamp.h"

#include "db/QorAuditColumns.h"
#include "db/QorRecordGuards.h"
#include "platform/dac/DataSet.h"

bool HasRowStamp(const QString &ATableName)
{
    const QString table = ATableName.toLower();
    // The approval history and the capital payments carry the stamp without the lock column.
    return AuditColumnTables().contains(table) || table == QLatin1String("tblinvoicestatus") ||
           table == QLatin1String("tblcapitalpayment");
}

QString CardRowStamp(bool AIsEdit, dac::DataSet *AStoredRow)
{
    bool withUser = false;
    if (AIsEdit && AStoredRow && AStoredRow->Active() && !AStoredRow->IsEmpty() &&
        AStoredRow->HasField(QStringLiteral("USER_ID")))
        withUser = AStoredRow->FieldByName(QStringLiteral("USER_ID")).IsNull();
    // Company and period 0: a stored row is stamped with the working company and period too.
    return GetAuditSetClause(AIsEdit, true, withUser, 0, 0);
}
