/*
 * Finds an unused name by asking the table about one candidate after another, and gives a group
 * new column settings by deleting its rows and inserting copies.
 */
#include "db/QorCopies.h"

#include "db/QorDBUtils.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

QString GetUniqueName(TQorConnection &AConnection, const QString &AName, const QString &ATable)
{
    const QString select = QStringLiteral("SELECT ID FROM ") + SqlIdent(ATable) + QStringLiteral(" WHERE strcmp(NAME,'%s')=0");
    QString name = AName;
    for (int i = 1;; ++i) {
        // The name is looked up, not reserved, so another client can still take it before the
        // caller saves.
        if (ExecuteOrRaise(AConnection, FormatSql(select, {SqlEscape(name)}))->IsEmpty())
            return name;
        name += QString::number(i);
    }
}

int CopyGroupVoucherColumns(TQorConnection &AConnection, int ASourceGroupID, int ATargetGroupID)
{
    // With equal groups the DELETE would remove the rows the INSERT is to copy.
    if (ASourceGroupID == ATargetGroupID || ASourceGroupID == 0)
        return 0;
    return AConnection.ExecuteDirect(FormatSql(
        QStringLiteral("DELETE FROM tbltranstypecolumns WHERE GROUP_ID=%d;"
                       "INSERT INTO tbltranstypecolumns (TRANSTYPE_ID, COLUMN_ID, VIEW, READONLY, GROUP_ID) "
                       "SELECT TRANSTYPE_ID, COLUMN_ID, VIEW, READONLY, %d FROM tbltranstypecolumns WHERE GROUP_ID=%d;"),
        {ATargetGroupID, ATargetGroupID, ASourceGroupID}));
}
