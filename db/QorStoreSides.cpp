/*
 * Builds SQL expressions as text and runs nothing; aliases are pasted in as given.
 */
#include "db/QorStoreSides.h"

QString ReceivingStoreSql(const QString &ALine, const QString &AHeader)
{
    return QStringLiteral("(CASE WHEN %2.TRANSTYPE_ID = 10 THEN %1.STOCKISSUE_ID ELSE %1.STOCK_ID END)").arg(ALine, AHeader);
}

QString IssuingStoreSql(const QString &ALine, const QString &AHeader)
{
    return QStringLiteral("(CASE WHEN %2.TRANSTYPE_ID = 15 THEN %1.STOCKISSUE_ID ELSE %1.STOCK_ID END)").arg(ALine, AHeader);
}

QString StoreSidesJoinSql(const QString &ASides)
{
    return QStringLiteral("CROSS JOIN (SELECT 1 AS SIDE UNION ALL SELECT 2 AS SIDE) %1").arg(ASides);
}

// For a type 10 line with STOCK_ID 3 and STOCKISSUE_ID 7, side 1 gives 7 and side 2 gives 3; for
// type 15 the two swap.
QString SideStoreSql(const QString &ASides, const QString &ALine, const QString &AHeader)
{
    return QStringLiteral("(CASE WHEN %1.SIDE = 1 THEN ").arg(ASides) + ReceivingStoreSql(ALine, AHeader)
        + QStringLiteral(" ELSE ") + IssuingStoreSql(ALine, AHeader) + QStringLiteral(" END)");
}
