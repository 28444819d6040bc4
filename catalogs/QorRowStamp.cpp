#include "catalogs/QorRowStamp.h"

#include "db/QorAuditColumns.h"
#include "db/QorRecordGuards.h"
#include "platform/dac/DataSet.h"

QString CardRowStamp(bool AIsEdit, dac::DataSet *AStoredRow)
{
    bool withUser = false;
    if (AIsEdit && AStoredRow && AStoredRow->Active() && !AStoredRow->IsEmpty() &&
        AStoredRow->HasField(QStringLiteral("USER_ID")))
        withUser = AStoredRow->FieldByName(QStringLiteral("USER_ID")).IsNull();
    // Company and period 0: a stored row is stamped with the working company and period too.
    return GetAuditSetClause(AIsEdit, true, withUser, 0, 0);
}
